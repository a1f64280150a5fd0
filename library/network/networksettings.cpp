/*
 * Keeps four process-wide limits in variables that start at their defaults and can be set singly
 * or loaded together from a settings store. The setters hold the range rules, so loading only
 * turns an unreadable value into 0 and leaves it to the setter to restore the default.
 */
#include "networksettings.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace {

int g_connectTimeout = DefaultConnectTimeout;
int g_readTimeout = DefaultReadTimeout;
int g_exchangeTimeout = DefaultExchangeTimeout;
std::uint32_t g_maxPartBytes = DefaultMaxPartBytes;

// An absent key fails the conversion, as does text such as "10s"; both give 0, which the setters
// take as a request for the default.
int readMilliseconds(const QSettings &settings, const QString &key) {
  bool ok = false;
  const int value = settings.value(key).toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

int connectTimeout() { return g_connectTimeout; }

void setConnectTimeout(int milliseconds) { g_connectTimeout = milliseconds > 0 ? milliseconds : DefaultConnectTimeout; }

int readTimeout() { return g_readTimeout; }

void setReadTimeout(int milliseconds) { g_readTimeout = milliseconds > 0 ? milliseconds : DefaultReadTimeout; }

int exchangeTimeout() { return g_exchangeTimeout; }

void setExchangeTimeout(int milliseconds) {
  g_exchangeTimeout = milliseconds > 0 ? milliseconds : DefaultExchangeTimeout;
}

std::uint32_t maxPartBytes() { return g_maxPartBytes; }

void setMaxPartBytes(long long bytes) {
  constexpr long long widest = std::numeric_limits<std::uint32_t>::max();
  // The cap is applied before narrowing: 4,294,967,296 becomes 4,294,967,295, where the cast alone
  // would wrap it to 0.
  g_maxPartBytes = bytes <= 0 ? DefaultMaxPartBytes : static_cast<std::uint32_t>(std::min(bytes, widest));
}

void loadNetworkSettings(const QSettings &settings) {
  setConnectTimeout(readMilliseconds(settings, QStringLiteral("NetworkSettings/ConnectTimeout")));
  setReadTimeout(readMilliseconds(settings, QStringLiteral("NetworkSettings/ReadTimeout")));
  setExchangeTimeout(readMilliseconds(settings, QStringLiteral("NetworkSettings/ExchangeTimeout")));
  bool ok = false;
  const long long bytes = settings.value(QStringLiteral("NetworkSettings/MaxPartBytes")).toLongLong(&ok);
  setMaxPartBytes(ok ? bytes : 0);
}
