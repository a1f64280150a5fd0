#pragma once

#include <cstdint>

class QSettings;

// Default bound of every part length of a received envelope, a guard against a hostile server
// rather than a limit of memory (a part's buffer grows with the bytes that arrive): a select
// reply of many records, each body up to 8,388,608 bytes, stays far below it.
constexpr std::uint32_t DefaultMaxPartBytes = 1024u * 1024u * 1024u;

constexpr int DefaultConnectTimeout = 10000;    // milliseconds, connect and TLS handshake
constexpr int DefaultReadTimeout = 30000;       // milliseconds, longest silence while reading or writing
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

// The longest part of a received envelope that is read, in bytes; a longer one fails the
// exchange before any part is read. A value of 0 or less restores the default, and one past
// 4 GiB - 1 (the widest a part length can be) is read as 4 GiB - 1.
std::uint32_t maxPartBytes();
void setMaxPartBytes(long long bytes);

// Reads "NetworkSettings/ConnectTimeout", "NetworkSettings/ReadTimeout",
// "NetworkSettings/ExchangeTimeout" and "NetworkSettings/MaxPartBytes"; an absent or unusable
// value leaves the default.
void loadNetworkSettings(const QSettings &settings);
