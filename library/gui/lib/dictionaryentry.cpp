/*
 * Builds the server's record from an entry and hashes entries for unordered containers.
 */
#include "dictionaryentry.h"

#include <functional>

DictionaryEntry::DictionaryEntry(const std::string &word, const std::string &definition, std::uint32_t access)
    : m_word(word), m_definition(definition), m_access(access) {}

DictionaryEntry::~DictionaryEntry() = default;

Dictionary DictionaryEntry::toDictionary() const {
  Dictionary record;
  if (m_word.empty())
    return record;
  record.set_dictionary_word(m_word);
  if (!m_definition.empty())
    record.set_dictionary_definition(m_definition);
  record.set_dictionary_access(m_access);
  return record;
}

// Hashes the word alone because operator== compares nothing else: entries that differ only in
// definition or access must share a hash.
std::size_t DictionaryEntryHash::operator()(const DictionaryEntry &entry) const {
  return std::hash<std::string>()(entry.word());
}
