#include "networksettings.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace {

int g_connectTimeout = DefaultConnectTimeout;
int g_readTimeout = DefaultReadTimeout;
int g_exchangeTimeout = DefaultExchangeTimeout;

int readMilliseconds(const QSettings &settings, const QString &key) {
  bool ok = false;
  const int value = settings.value(key).toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

int connectTimeout() { return g_connectTimeout; }

void setConnectTimeout(int milliseconds) {
  g_connectTimeout = milliseconds > 0 ? milliseconds : DefaultConnectTimeout;
}

int readTimeout() { return g_readTimeout; }

void setReadTimeout(int milliseconds) { g_readTimeout = milliseconds > 0 ? milliseconds : DefaultReadTimeout; }

int exchangeTimeout() { return g_exchangeTimeout; }

void setExchangeTimeout(int milliseconds) {
  g_exchangeTimeout = milliseconds > 0 ? milliseconds : DefaultExchangeTimeout;
}

void loadNetworkTimeouts(const QSettings &settings) {
  setConnectTimeout(readMilliseconds(settings, QStringLiteral("NetworkSettings/ConnectTimeout")));
  setReadTimeout(readMilliseconds(settings, QStringLiteral("NetworkSettings/ReadTimeout")));
  setExchangeTimeout(readMilliseconds(settings, QStringLiteral("NetworkSettings/ExchangeTimeout")));
}
