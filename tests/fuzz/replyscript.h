#pragma once

// The input of the reply fuzzers: a selector byte that picks what the client does, then the
// outcomes of the exchanges that follow, in the order the client makes them. Each outcome is
//
//   kind     1 byte   ScriptedReply::Kind, modulo 4
//   codes    2 bytes  the reply header's major and minor error code
//   length   2 bytes  little endian, then that many reply bytes (fewer where the input ends)
//
// Every byte string is a script: an exchange past the last outcome gets no reply.

#include "network/buscodes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ScriptedReply {
  enum Kind : std::uint8_t { Answered, NoHeader, BrokenAfterHeader, CipherFailure };

  Kind kind = Answered;
  common::Ercode majorErcode = common::NoEr;
  common::Ercode minorErcode = common::NoEr;
  std::string bytes;
};

struct ReplyScript {
  unsigned selector = 0;
  std::vector<ScriptedReply> replies;

  static ReplyScript read(const std::uint8_t *data, std::size_t size);
  // The bytes that read() turns back into this script (replies longer than 65535 bytes are
  // cut).
  std::string write() const;
};
