#pragma once

#include "gui/widgets/abstractmainwindow.h"

#include <QIcon>
#include <QString>
#include <QUrl>

class QAction;
class QComboBox;
class QMenu;
class UrlToolButton;
class WebEnginePage;
class WebEngineView;

// The built-in web browser: an address box, navigation, edit and zoom commands and one web
// view. It works over https only: a typed address with another scheme is upgraded to https
// before it is loaded, and what cannot be loaded securely is refused with a status-bar notice.
class WebBrowserView : public AbstractMainWindow {
  Q_OBJECT
  Q_PROPERTY(QUrl url READ url WRITE setUrl)

public:
  explicit WebBrowserView(QWidget *parent = nullptr);
  ~WebBrowserView() override;

  // The address box's text, parsed in the tolerant mode.
  QUrl url() const;
  // Puts the address in the address box and navigates to it.
  void setUrl(const QUrl &url);

signals:
  void goToUrl(QUrl url);

public slots:
  // Acts on WebBrowserOptionsChanged only: the JavaScript options are applied again. Public,
  // as the bus wiring names it through this class.
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string()) override;

protected:
  void createToolBars() override;

private slots:
  void undoEdit();
  void redoEdit();
  void cutToClipboard();
  void copyToClipboard();
  void pasteFromClipboard();
  void selectAll();
  void findText();
  void back();
  void forward();
  void reload();
  void home();
  void copyLinkToClipboard();
  void go(int index);
  void go();
  void zoomIn();
  void zoomOut();
  void zoomTo();
  void reset();
  void options();
  void urlChanged(QUrl url);
  void titleChanged(QString title);
  void iconChanged(QIcon icon);
  void loadFinished(bool ok);
  void activated(int index);
  void returnPressed();
  void firstPartyUrlInvalid(QUrl url);
  void firstPartyUrlInvalidScheme(QUrl url);
  void requestUrlInvalid(QUrl url);
  void requestUrlInvalidScheme(QUrl url);
  void acceptRequest(QUrl firstPartyUrl, QUrl requestUrl);
  void javaScriptErrorMessage(QString message, int lineNumber, QString sourceID);

private:
  void setupMenus();
  void setupAddressBox();
  void connectPage();
  void createZoomToMenus();
  void applyJavaScriptOptions();
  void setZoomFactor(float factor);
  void showUrlNotValid(const QString &urlText);
  void showUrlNotSecure(const QString &urlText);

  QAction *m_closeAction;
  QAction *m_undoAction;
  QAction *m_redoAction;
  QAction *m_cutAction;
  QAction *m_copyAction;
  QAction *m_pasteAction;
  QAction *m_selectAllAction;
  QAction *m_findAction;
  QAction *m_backAction;
  QAction *m_forwardAction;
  QAction *m_reloadAction;
  QAction *m_homeAction;
  UrlToolButton *m_urlToolButton;
  QComboBox *m_urlComboBox;
  QAction *m_goAction;
  QAction *m_zoomInAction;
  QAction *m_zoomOutAction;
  QMenu *m_zoomToMenu;
  QAction *m_resetAction;
  QAction *m_optionsAction;
  QAction *m_aboutAction;
  WebEngineView *m_webEngineView;
  WebEnginePage *m_webEnginePage;
};
