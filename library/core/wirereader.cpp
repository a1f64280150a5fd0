/*
 * Walks protobuf wire bytes without building message objects: it reads tags, varints and lengths,
 * steps into nested messages and skips whole fields. The reads share one forward-moving cursor and
 * return false on malformed or truncated input; the cursor may then stand in the middle of a
 * value, so the walk should stop there. The usual loop reads a tag and then reads or skips its
 * value, as readMessage does. readsExactly judges a message type from its descriptor alone,
 * without any bytes.
 */
#include "wirereader.h"

#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <vector>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

constexpr int MaxTagBytes = 5;
constexpr int MaxVarintBytes = 10;
constexpr int MaxLengthBytes = 5;
// The fifth byte of a length below 2^31.
constexpr std::uint8_t LengthFifthByteLimit = 0x08;

constexpr std::uint32_t WireVarint = 0;
constexpr std::uint32_t WireFixed64 = 1;
constexpr std::uint32_t WireDelimited = 2;
constexpr std::uint32_t WireStartGroup = 3;
constexpr std::uint32_t WireEndGroup = 4;
constexpr std::uint32_t WireFixed32 = 5;

// A tag that starts a field: a field number and a wire type of a value.
bool startsField(std::uint32_t tag) {
  // The low three bits are the wire type and the rest is the field number: tag 8 is field 1 as a
  // varint. An end-group tag starts no field, which is why skipGroup reads its tags with
  // readRawTag.
  const std::uint32_t wireType = tag & 7;
  return (tag >> 3) != 0 && (wireType <= WireStartGroup || wireType == WireFixed32);
}

bool readsExactly(const Descriptor &type, std::vector<const Descriptor *> &seen) {
  // A type seen before is either still being checked further up or has passed, since a failure
  // ends the whole search. Without this, a type that contains itself would recurse without end.
  if (std::find(seen.begin(), seen.end(), &type) != seen.end())
    return true;
  seen.push_back(&type);
  if (type.extension_range_count() > 0)
    return false;
  // A proto3 string must be valid UTF-8, and skipping a field does not look at its text, so such a
  // field rules the type out.
  const bool checksText = type.file()->syntax() == FileDescriptor::SYNTAX_PROTO3;
  for (int i = 0; i < type.field_count(); ++i) {
    const FieldDescriptor &field = *type.field(i);
    // Skipping fields does not notice a missing required field, nor does it look inside map
    // entries or packed elements.
    if (field.is_required() || field.is_map() || (field.is_repeated() && field.is_packable()))
      return false;
    if (checksText && field.type() == FieldDescriptor::TYPE_STRING)
      return false;
    if (field.message_type() != nullptr && !readsExactly(*field.message_type(), seen))
      return false;
  }
  return true;
}

}  // namespace

WireReader::WireReader(const char *begin, const char *end, int depth)
    : m_begin(reinterpret_cast<const std::uint8_t *>(begin)),
      m_next(m_begin),
      m_end(reinterpret_cast<const std::uint8_t *>(end)),
      m_depth(depth) {}

bool WireReader::readRawTag(std::uint32_t &tag) {
  std::uint32_t value = 0;
  for (int i = 0; i < MaxTagBytes && m_next < m_end; ++i) {
    const std::uint8_t byte = *m_next++;
    // The fifth byte's bits past the 32nd are dropped.
    value |= static_cast<std::uint32_t>(byte & 0x7f) << (7 * i);
    if (byte < 0x80) {
      tag = value;
      return true;
    }
  }
  return false;
}

bool WireReader::readTag(std::uint32_t &tag) { return readRawTag(tag) && startsField(tag); }

bool WireReader::readVarint(std::uint64_t &value) {
  std::uint64_t read = 0;
  // Seven bits per byte, lowest group first: the bytes AC 02 give 0x2C + (2 << 7) = 300. If the
  // input ends early or the tenth byte still announces another, the read fails and value stays
  // untouched.
  for (int i = 0; i < MaxVarintBytes && m_next < m_end; ++i) {
    const std::uint8_t byte = *m_next++;
    // The tenth byte's bits past the 64th are dropped.
    read |= static_cast<std::uint64_t>(byte & 0x7f) << (7 * i);
    if (byte < 0x80) {
      value = read;
      return true;
    }
  }
  return false;
}

bool WireReader::readSize(std::size_t &size) {
  std::uint32_t value = 0;
  for (int i = 0; i < MaxLengthBytes && m_next < m_end; ++i) {
    const std::uint8_t byte = *m_next++;
    // Four bytes supply 28 bits, so the fifth may add only bits 28 to 30. A value of 8 or more
    // would reach 2^31 or announce a sixth byte.
    if (i == MaxLengthBytes - 1 && byte >= LengthFifthByteLimit)
      return false;
    value |= static_cast<std::uint32_t>(byte & 0x7f) << (7 * i);
    if (byte < 0x80) {
      size = value;
      // The length must fit into what is left after it, which lets readDelimited advance without a
      // check of its own.
      return size <= static_cast<std::size_t>(m_end - m_next);
    }
  }
  return false;
}

bool WireReader::skipBytes(std::size_t count) {
  // Comparing counts avoids forming a pointer beyond the end of the buffer.
  if (count > static_cast<std::size_t>(m_end - m_next))
    return false;
  m_next += count;
  return true;
}

bool WireReader::readDelimited(const char *&data, std::size_t &size) {
  std::size_t length = 0;
  if (!readSize(length))
    return false;
  // This points into the buffer being read, without a copy, so it is valid only as long as that
  // buffer.
  data = reinterpret_cast<const char *>(m_next);
  size = length;
  m_next += length;
  return true;
}

bool WireReader::enterMessage(WireReader &message) {
  const char *data = nullptr;
  std::size_t size = 0;
  // The depth is checked first, so at the limit the cursor does not move. On success this reader
  // already stands behind the nested message, whatever becomes of the nested one.
  if (m_depth <= 0 || !readDelimited(data, size))
    return false;
  message = WireReader(data, data + size, m_depth - 1);
  return true;
}

bool WireReader::skipGroup(std::uint32_t number, const google::protobuf::Descriptor *type) {
  if (m_depth <= 0)
    return false;
  // A group has no length written ahead, so it is walked with this same reader and its depth is
  // lowered in place. Every way out of the loop leads to the matching increment below.
  --m_depth;
  bool ended = false;
  // Input that ends before the group's end tag leaves ended false, so an unclosed group fails.
  while (!ended && !atEnd()) {
    std::uint32_t tag = 0;
    if (!readRawTag(tag))
      break;
    if ((tag & 7) == WireEndGroup) {
      // Only the end of this very group ends it.
      if ((tag >> 3) != number)
        break;
      ended = true;
    } else if (!startsField(tag) || !skipField(tag, type)) {
      break;
    }
  }
  ++m_depth;
  return ended;
}

bool WireReader::skipField(std::uint32_t tag, const google::protobuf::Descriptor *type) {
  const std::uint32_t number = tag >> 3;
  // The descriptor only decides how closely the value is checked. Without a type, or for an
  // unknown number, the field is skipped by its wire type alone.
  const FieldDescriptor *field = type != nullptr ? type->FindFieldByNumber(static_cast<int>(number)) : nullptr;
  switch (tag & 7) {
  case WireVarint: {
    std::uint64_t value = 0;
    return readVarint(value);
  }
  case WireFixed64:
    return skipBytes(8);
  case WireDelimited: {
    // A known submessage is walked field by field, so malformed bytes inside it fail the skip;
    // other delimited values are checked for their length only.
    if (field != nullptr && field->type() == FieldDescriptor::TYPE_MESSAGE) {
      WireReader message;
      return enterMessage(message) && message.readMessage(field->message_type());
    }
    const char *data = nullptr;
    std::size_t size = 0;
    return readDelimited(data, size);
  }
  case WireStartGroup:
    return skipGroup(number, field != nullptr && field->type() == FieldDescriptor::TYPE_GROUP ? field->message_type()
                                                                                              : nullptr);
  case WireFixed32:
    return skipBytes(4);
  default:
    return false;
  }
}

bool WireReader::readMessage(const google::protobuf::Descriptor *type) {
  while (!atEnd()) {
    std::uint32_t tag = 0;
    // readTag refuses an end-group tag, so one that closes no open group makes the message fail.
    if (!readTag(tag) || !skipField(tag, type))
      return false;
  }
  return true;
}

bool WireReader::readsExactly(const google::protobuf::Descriptor &type) {
  std::vector<const Descriptor *> seen;
  // The leading :: picks the free function above; the plain name would find this member first.
  return ::readsExactly(type, seen);
}
