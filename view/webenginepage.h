#pragma once

#include <QString>
#include <QUrl>
#include <QWebEnginePage>

class WebEngineUrlRequestInterceptor;

// The page of a web browser window, on the default profile. Every request made for it (and for
// the temporary pages of new tabs it opens) passes its own request filter, whose notices it
// passes on. Pop-up windows are refused; a new tab opens in this page. Console messages of the
// page's scripts become signals and are never logged.
class WebEnginePage : public QWebEnginePage {
  Q_OBJECT

public:
  explicit WebEnginePage(QObject *parent = nullptr);
  ~WebEnginePage() override;

signals:
  void firstPartyUrlInvalid(QUrl url);
  void firstPartyUrlInvalidScheme(QUrl url);
  void requestUrlInvalid(QUrl url);
  void requestUrlInvalidScheme(QUrl url);
  void acceptRequest(QUrl firstPartyUrl, QUrl requestUrl);
  void javaScriptInfoMessage(QString message, int lineNumber, QString sourceID);
  void javaScriptWarningMessage(QString message, int lineNumber, QString sourceID);
  void javaScriptErrorMessage(QString message, int lineNumber, QString sourceID);

public slots:
  // Loads the URL into the page.
  void goToUrl(QUrl url);

protected:
  QWebEnginePage *createWindow(WebWindowType type) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                const QString &sourceID) override;

private slots:
  void back();
  void forward();
  void reload();
  // The first URL of a new tab's page: loaded here, the tab's page then goes.
  void urlChangedWebBrowserTab(QUrl url);

private:
  WebEngineUrlRequestInterceptor *m_requestInterceptor;
};
