#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace testsupport {

// Hexadecimal text of bytes, upper case with no separators ("50A708"), for readable
// byte-level comparisons.
QByteArray hex(const std::string &bytes);
std::string fromHex(const QByteArray &hexText);

}  // namespace testsupport
