#include "webengineurlrequestinterceptor.h"

#include <QStringList>
#include <QWebEngineUrlRequestInfo>

namespace {

// The schemes a page may use: encrypted transports, and content that the page holds itself.
bool hasAllowedScheme(const QUrl &url) {
  static const QStringList allowed{QStringLiteral("https"), QStringLiteral("wss"), QStringLiteral("data"),
                                   QStringLiteral("blob"), QStringLiteral("about")};
  return allowed.contains(url.scheme(), Qt::CaseInsensitive);
}

}  // namespace

WebEngineUrlRequestInterceptor::WebEngineUrlRequestInterceptor(QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent) {}

WebEngineUrlRequestInterceptor::~WebEngineUrlRequestInterceptor() = default;

void WebEngineUrlRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info) {
  if (blocks(info.firstPartyUrl(), info.requestUrl()))
    info.block(true);
}

bool WebEngineUrlRequestInterceptor::blocks(const QUrl &firstPartyUrl, const QUrl &requestUrl) {
  // An invalid URL has no text form of its own (QUrl::toString gives an empty text), so
  // emptiness is asked of the URL itself.
  const bool firstPartyGiven = !firstPartyUrl.isEmpty();
  const bool requestGiven = !requestUrl.isEmpty();
  if (firstPartyGiven && !firstPartyUrl.isValid()) {
    emit firstPartyUrlInvalid(firstPartyUrl);
    return true;
  }
  if (firstPartyGiven && !hasAllowedScheme(firstPartyUrl)) {
    emit firstPartyUrlInvalidScheme(firstPartyUrl);
    return true;
  }
  if (requestGiven && !requestUrl.isValid()) {
    emit requestUrlInvalid(requestUrl);
    return true;
  }
  if (requestGiven && !hasAllowedScheme(requestUrl)) {
    emit requestUrlInvalidScheme(requestUrl);
    return true;
  }
  emit acceptRequest(firstPartyUrl, requestUrl);
  return false;
}
