#pragma once

#include "dictionary.pb.h"

#include <cstddef>
#include <cstdint>
#include <string>

// One word of the user's personal dictionary. Entries are equal when their words are equal
// byte for byte; definition and access take no part, so a set holds one entry per word.
class DictionaryEntry {
public:
  DictionaryEntry(const std::string &word, const std::string &definition = std::string(), std::uint32_t access = 0);
  virtual ~DictionaryEntry();

  DictionaryEntry(const DictionaryEntry &) = default;
  DictionaryEntry &operator=(const DictionaryEntry &) = default;

  const std::string &word() const { return m_word; }
  const std::string &definition() const { return m_definition; }
  std::uint32_t access() const { return m_access; }

  bool operator==(const DictionaryEntry &other) const { return m_word == other.m_word; }
  bool operator!=(const DictionaryEntry &other) const { return !(*this == other); }

  // The server's record: word, definition (only when not empty) and access; nothing at all
  // for an empty word. The owner's id is set by whoever stores it.
  Dictionary toDictionary() const;

private:
  std::string m_word;
  std::string m_definition;
  std::uint32_t m_access;
};

struct DictionaryEntryHash {
  std::size_t operator()(const DictionaryEntry &entry) const;
};
