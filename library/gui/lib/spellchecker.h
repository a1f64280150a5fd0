#pragma once

#include "dictionaryentry.h"

#include <future>
#include <memory>
#include <string>
#include <unordered_set>

class Hunspell;

// The process-wide spell checker: one Hunspell checker built from a dictionary and an affix
// file (UTF-8), and the personal dictionary of words the user added since logon that are not
// yet stored on the server. Reached through ACE_Singleton<SpellChecker, ACE_Null_Mutex>; tests
// start afresh with its close(). GUI thread only: a load may build the checker on a worker
// thread of its own, but nothing outside this class ever sees a checker before it is built.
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

  // As load(), but the checker is built on a worker thread and the call returns at once (the
  // files are checked, and the personal dictionary emptied, before it returns). The first
  // later call of hunspell(), load() or finishLoading() waits until the checker is built.
  bool loadInBackground();

  // Waits for a checker that a background load is still building.
  void finishLoading() const;

  // The current checker, once it is completely built; null before the first load.
  Hunspell *hunspell() const;

  // Keeps a copy of the entry unless one with the same word is already kept.
  void addDictionaryEntry(const DictionaryEntry &entry);
  const Entries &dictionaryEntries() const { return m_entries; }

private:
  std::string m_dictionaryPath;
  std::string m_affixPath;
  // The checker that a background load is building; it becomes m_hunspell when it is done.
  mutable std::future<std::unique_ptr<Hunspell>> m_pending;
  mutable std::unique_ptr<Hunspell> m_hunspell;
  Entries m_entries;
};
