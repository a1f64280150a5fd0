#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// The request filter of a web browser page: the built-in browser works over https only, so a
// request whose first-party URL or request URL is invalid or has a scheme other than https,
// wss, data, blob and about (plain http and ws, file, ftp, ...) is blocked. Empty URLs pass.
// Each refusal and each accepted request is announced by a signal naming the URL concerned.
class WebEngineUrlRequestInterceptor : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT

public:
  explicit WebEngineUrlRequestInterceptor(QObject *parent = nullptr);
  ~WebEngineUrlRequestInterceptor() override;

  void interceptRequest(QWebEngineUrlRequestInfo &info) override;

  // The decision for one request: emits the matching signal and returns whether the request
  // is blocked. Reads nothing but its two arguments.
  bool blocks(const QUrl &firstPartyUrl, const QUrl &requestUrl);

signals:
  void firstPartyUrlInvalid(QUrl url);
  void firstPartyUrlInvalidScheme(QUrl url);
  void requestUrlInvalid(QUrl url);
  void requestUrlInvalidScheme(QUrl url);
  void acceptRequest(QUrl firstPartyUrl, QUrl requestUrl);
};
