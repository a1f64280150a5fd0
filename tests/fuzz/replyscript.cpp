/*
 * Turns a byte string into a script of replies and back, both ways in one layout of a five-byte
 * head and a body. Reading rejects nothing: fewer than five bytes left end the script, and a
 * length past the end gives the bytes that remain.
 */
#include "replyscript.h"

#include <algorithm>

ReplyScript ReplyScript::read(const std::uint8_t *data, std::size_t size) {
  ReplyScript script;
  if (size == 0)
    return script;
  script.selector = data[0];
  std::size_t offset = 1;
  while (offset + 5 <= size) {
    ScriptedReply reply;
    reply.kind = static_cast<ScriptedReply::Kind>(data[offset] % 4);
    reply.majorErcode = static_cast<common::Ercode>(data[offset + 1]);
    reply.minorErcode = static_cast<common::Ercode>(data[offset + 2]);
    const std::size_t length = data[offset + 3] | (std::size_t{data[offset + 4]} << 8);
    offset += 5;
    const std::size_t taken = std::min(length, size - offset);
    reply.bytes.assign(reinterpret_cast<const char *>(data + offset), taken);
    offset += taken;
    script.replies.push_back(std::move(reply));
  }
  return script;
}

std::string ReplyScript::write() const {
  std::string out(1, static_cast<char>(selector));
  for (const ScriptedReply &reply : replies) {
    // The head holds a two-byte length, so the body is cut to match; otherwise the next head would
    // be read from the wrong place.
    const std::size_t length = std::min<std::size_t>(reply.bytes.size(), 0xffff);
    out += static_cast<char>(reply.kind);
    out += static_cast<char>(reply.majorErcode);
    out += static_cast<char>(reply.minorErcode);
    out += static_cast<char>(length & 0xff);
    out += static_cast<char>(length >> 8);
    out.append(reply.bytes, 0, length);
  }
  return out;
}
