#include "webengineurlrequestinterceptor.h"

#include <QWebEngineUrlRequestInfo>

namespace {

bool isPlainHttp(const QUrl &url) { return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0; }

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
  if (firstPartyGiven && isPlainHttp(firstPartyUrl)) {
    emit firstPartyUrlInvalidScheme(firstPartyUrl);
    return true;
  }
  if (requestGiven && !requestUrl.isValid()) {
    emit requestUrlInvalid(requestUrl);
    return true;
  }
  if (requestGiven && isPlainHttp(requestUrl)) {
    emit requestUrlInvalidScheme(requestUrl);
    return true;
  }
  emit acceptRequest(firstPartyUrl, requestUrl);
  return false;
}
