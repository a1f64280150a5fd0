#pragma once

#include "buscodes.h"
#include "messagechannel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class ACE_InputCDR;
class ACE_OutputCDR;

// The fixed 92-byte header of an envelope, little-endian CDR: version, session id, three
// fixed words, the opcodes, the error codes, the UTC date and time the envelope was made
// (one-second resolution), then the five part lengths (written by Message).
class MessageHeader {
public:
  static constexpr std::size_t Size = 92;

  MessageHeader();  // throws std::runtime_error when the clock cannot be read as UTC
  virtual ~MessageHeader();

  std::int32_t version() const { return m_version; }
  std::int32_t sessionId() const { return m_sessionId; }
  void setSessionId(std::int32_t sessionId);
  std::int32_t fixedWord1() const { return m_fixedWord1; }
  std::int32_t fixedWord2() const { return m_fixedWord2; }
  std::int32_t fixedWord3() const { return m_fixedWord3; }
  common::Opcode majorOpcode() const { return m_majorOpcode; }
  void setMajorOpcode(common::Opcode opcode);
  common::Opcode minorOpcode() const { return m_minorOpcode; }
  void setMinorOpcode(common::Opcode opcode);
  common::Ercode majorErcode() const { return m_majorErcode; }
  common::Ercode minorErcode() const { return m_minorErcode; }
  std::int32_t year() const { return m_year; }
  std::int32_t month() const { return m_month; }
  std::int32_t day() const { return m_day; }
  std::int64_t hours() const { return m_hours; }
  std::int64_t minutes() const { return m_minutes; }
  std::int64_t seconds() const { return m_seconds; }

protected:
  // The fields before the part lengths.
  bool encodeFields(ACE_OutputCDR &cdr) const;
  // Any version is accepted; an error code of 0 is taken as 1.
  bool decodeFields(ACE_InputCDR &cdr);

private:
  std::int32_t m_version = 1;
  std::int32_t m_sessionId = 0;
  std::int32_t m_fixedWord1 = 0;
  std::int32_t m_fixedWord2 = 1000;
  std::int32_t m_fixedWord3 = 1;
  common::Opcode m_majorOpcode = common::Opcode(0);
  common::Opcode m_minorOpcode = common::Opcode(0);
  common::Ercode m_majorErcode = common::UnsetEr;
  common::Ercode m_minorErcode = common::UnsetEr;
  std::int32_t m_year = 0;
  std::int32_t m_month = 0;
  std::int32_t m_day = 0;
  std::int64_t m_hours = 0;
  std::int64_t m_minutes = 0;
  std::int64_t m_seconds = 0;
};

// Part 1: an authentication code, never filled by the client; on receipt it is read a chunk
// at a time and dropped, never kept.
class MessageHmac {
public:
  virtual ~MessageHmac();
  const std::string &text() const { return m_text; }
  std::uint32_t length() const { return static_cast<std::uint32_t>(m_text.size()); }

protected:
  std::string m_text;
};

// Part 2: the 16-byte initialisation vector of the body cipher, zero until encryption.
class MessageIvec {
public:
  static constexpr std::size_t Size = 16;
  MessageIvec();
  virtual ~MessageIvec();
  unsigned char *data() { return m_data; }
  const unsigned char *data() const { return m_data; }
  std::uint32_t length() const { return Size; }

private:
  unsigned char m_data[Size];
};

// Part 3: the 16-byte authentication tag of the body cipher, zero until encryption.
class MessageAtag {
public:
  static constexpr std::size_t Size = 16;
  MessageAtag();
  virtual ~MessageAtag();
  unsigned char *data() { return m_data; }
  const unsigned char *data() const { return m_data; }
  std::uint32_t length() const { return Size; }

private:
  unsigned char m_data[Size];
};

// Part 4: the encrypted body.
class MessageCode {
public:
  virtual ~MessageCode();
  const std::string &text() const { return m_text; }
  void setText(const std::string &text);
  std::uint32_t length() const { return static_cast<std::uint32_t>(m_text.size()); }

protected:
  std::string m_text;
};

// Part 5: the plain body: the serialised request before encryption, the reply after it.
class MessageBody {
public:
  virtual ~MessageBody();
  const std::string &text() const { return m_text; }
  void setText(const std::string &text);
  // Moves the body out, leaving it empty.
  std::string takeText();
  std::uint32_t length() const { return static_cast<std::uint32_t>(m_text.size()); }

protected:
  std::string m_text;
};

// One envelope and the connection that carries it: construct, set the opcodes, the session
// id and the body, encrypt, connect, send, receive, decrypt. Each envelope opens its own
// connection, closed when the envelope is destroyed.
class Message : public MessageHeader,
                public MessageHmac,
                public MessageIvec,
                public MessageAtag,
                public MessageCode,
                public MessageBody,
                public MessageChannel {
public:
  Message(std::uint16_t port, const std::string &host);
  Message(std::uint16_t port, const std::string &host, std::unique_ptr<ServerTransport> transport);
  ~Message() override;

  // Body into code under the key (all zeros when none is given) and a fresh random IV.
  // An empty body is left alone and 1 returned. Returns the cipher's count.
  int encrypt(const unsigned char *key = nullptr);
  // Code into body, in the code's own buffer. An empty code is left alone (the body stays as
  // received) and 1 returned; -1 when the tag does not verify, leaving the body as received
  // and the code wiped.
  int decrypt(const unsigned char *key = nullptr);

  // The header and the five parts as the bytes send() writes.
  std::string encode() const;
  // Writes the whole envelope as one buffer: the number of bytes written, or -1.
  long send();
  // Reads a header and its parts: 0, or -1 for a short read, a time-out, an IV or tag
  // length other than 16 or a part longer than maxPartBytes() (the last two are refused
  // before any part is read). The header's fields stay as read even when a part fails. A
  // part's buffer grows with the bytes that arrive, not with the length the header announced.
  int receive();
  // The announced length of the part that the last receive() refused for the part limit, or 0.
  std::uint32_t refusedPartLength() const { return m_refusedPartLength; }

private:
  std::uint32_t m_refusedPartLength = 0;
};
