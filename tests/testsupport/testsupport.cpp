/*
 * Converts byte strings to hexadecimal text and back through QByteArray, with explicit lengths so
 * that zero bytes survive.
 */
#include "testsupport.h"

namespace testsupport {

QByteArray hex(const std::string &bytes) {
  return QByteArray(bytes.data(), static_cast<int>(bytes.size())).toHex().toUpper();
}

std::string fromHex(const QByteArray &hexText) {
  const QByteArray bytes = QByteArray::fromHex(hexText);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace testsupport
