#pragma once

// The wire format read by hand, where a reader needs more than a parsed message gives (where
// each record's bytes lie, one field without the rest). It accepts exactly what the protocol
// buffer library's own parse (ParseFromString, libprotobuf 3.21) accepts, so that nothing read
// here differs from what another reader of the same bytes parses:
//
//   tag         a varint of at most 5 bytes, kept modulo 2^32 (the fifth byte's high bits are
//               dropped); a sixth byte is refused
//   varint      at most 10 bytes, kept modulo 2^64 (the tenth byte's high bits are dropped);
//               an eleventh byte is refused
//   length      at most 5 bytes, under 2^31 (a fifth byte of 8 or more is refused), and no
//               longer than what is left of the message that holds it
//   wire type   0 (varint), 1 (8 bytes), 2 (length-delimited), 3 (start of a group) and 5
//               (4 bytes) start a field; 4 ends the group of the same number and nothing else;
//               6 and 7 are refused
//   field       number 0 is refused, and so is the zero tag (it ends no message)
//   recursion   each message inside a length-delimited field, and each group, takes one level
//               of one budget of 100 for the whole input, given back where it ends
//
// Fields that a message's type declares as messages (length-delimited) or groups are read as
// messages of their type; every other field is read or skipped by its wire type alone, as the
// library reads a scalar or an unknown field. That is the whole parse for types whose fields
// need nothing more (readsExactly).

#include <cstddef>
#include <cstdint>

namespace google::protobuf {
class Descriptor;
}

class WireReader {
public:
  // The recursion budget of a parse of the whole input.
  static constexpr int RecursionLimit = 100;

  // A reader of one message, the whole of the bytes.
  WireReader(const char *data, std::size_t size) : WireReader(data, data + size, RecursionLimit) {}

  // True when every field of the message has been read.
  bool atEnd() const { return m_next >= m_end; }

  // The next field's tag. False when the bytes there hold no field's tag as the library reads
  // it: a tag that does not parse, the zero tag, an end of group, field number 0, wire type 6
  // or 7.
  bool readTag(std::uint32_t &tag);
  // The value of a varint field.
  bool readVarint(std::uint64_t &value);
  // Where the bytes of a length-delimited field lie.
  bool readDelimited(const char *&data, std::size_t &size);
  // The message inside a length-delimited field, read one recursion level deeper; false when
  // its length does not parse or the budget is spent.
  bool enterMessage(WireReader &message);
  // Reads past the value of the field whose tag was read last, as a field of a message of the
  // type (none: as an unknown field).
  bool skipField(std::uint32_t tag, const google::protobuf::Descriptor *type);
  // Reads the rest of the message as a message of the type.
  bool readMessage(const google::protobuf::Descriptor *type);

  // Where the reader's message lies.
  const char *data() const { return reinterpret_cast<const char *>(m_begin); }
  std::size_t size() const { return static_cast<std::size_t>(m_end - m_begin); }
  // The recursion levels the fields of the reader's message may still take: what the library's
  // parse of the message alone is given (CodedInputStream::SetRecursionLimit) to read it as it
  // reads it inside the whole input.
  int recursionBudget() const { return m_depth; }

  // True when the library's parse of a message of the type asks nothing of the bytes beyond
  // the rules above, in the message and in every message type it holds: no required fields,
  // no repeated numbers (which may come packed), no maps, no extensions, no text checked for
  // UTF-8. For other types this reader would accept bytes that the library refuses.
  static bool readsExactly(const google::protobuf::Descriptor &type);

  WireReader() = default;

private:
  WireReader(const char *begin, const char *end, int depth);

  bool readRawTag(std::uint32_t &tag);
  bool readSize(std::size_t &size);
  bool skipBytes(std::size_t count);
  bool skipGroup(std::uint32_t number, const google::protobuf::Descriptor *type);

  const std::uint8_t *m_begin = nullptr;
  const std::uint8_t *m_next = nullptr;
  const std::uint8_t *m_end = nullptr;
  // Recursion levels left.
  int m_depth = RecursionLimit;
};
