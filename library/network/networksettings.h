#pragma once

#include <cstdint>

class QSettings;

// Bound of every part length of a received envelope: a document or message body alone may
// hold 8,388,608 bytes and a select reply carries several records.
constexpr std::uint32_t MaximumPartSize = 64u * 1024u * 1024u;

constexpr int DefaultConnectTimeout = 10000;  // milliseconds, connect and TLS handshake
constexpr int DefaultReadTimeout = 30000;     // milliseconds, longest silence while reading or writing
constexpr int DefaultExchangeTimeout = 120000;  // milliseconds, a whole exchange from connect to the last reply byte

// Process-wide time-outs of the server connection, in milliseconds. A value of 0 or less
// restores the default.
int connectTimeout();
void setConnectTimeout(int milliseconds);
int readTimeout();
void setReadTimeout(int milliseconds);
// Bounds the whole exchange however its bytes trickle in; passing it fails the exchange like
// a short read.
int exchangeTimeout();
void setExchangeTimeout(int milliseconds);

// Reads "NetworkSettings/ConnectTimeout", "NetworkSettings/ReadTimeout" and
// "NetworkSettings/ExchangeTimeout"; an absent or unusable value leaves the default.
void loadNetworkTimeouts(const QSettings &settings);
