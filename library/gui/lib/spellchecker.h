#pragma once

#include "dictionaryentry.h"

#include <memory>
#include <string>
#include <unordered_set>

class Hunspell;

// The process-wide spell checker: one Hunspell checker built from a dictionary and an affix
// file (UTF-8), and the personal dictionary of words the user added since logon that are not
// yet stored on the server. Reached through ACE_Singleton<SpellChecker, ACE_Null_Mutex>; tests
// start afresh with its close(). GUI thread only.
class SpellChecker {
public:
  using Entries = std::unordered_set<DictionaryEntry, DictionaryEntryHash>;

  SpellChecker();
  virtual ~SpellChecker();

  SpellChecker(const SpellChecker &) = delete;
  SpellChecker &operator=(const SpellChecker &) = delete;

  void setDictionaryPath(const std::string &path);
  void setAffixPath(const std::string &path);
  const std::string &dictionaryPath() const { return m_dictionaryPath; }
  const std::string &affixPath() const { return m_affixPath; }

  // Builds a fresh checker from the two files (forgetting every word added to the previous
  // one) and empties the personal dictionary. A checker is built in every case; when either
  // file is missing, unreadable or empty the failure is logged and false is returned, since
  // the checker then knows no word.
  bool load();

  // The current checker; null before the first load.
  Hunspell *hunspell() const { return m_hunspell.get(); }

  // Keeps a copy of the entry unless one with the same word is already kept.
  void addDictionaryEntry(const DictionaryEntry &entry);
  const Entries &dictionaryEntries() const { return m_entries; }

private:
  std::string m_dictionaryPath;
  std::string m_affixPath;
  std::unique_ptr<Hunspell> m_hunspell;
  Entries m_entries;
};
