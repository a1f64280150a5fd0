#include "spellchecker.h"

#include <ace/Log_Msg.h>
#include <hunspell.hxx>

#include <QFile>
#include <QString>

#include <system_error>

namespace {

// Whether Hunspell will find something to read at the path.
bool readableFile(const std::string &path) {
  if (path.empty())
    return false;
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) && file.size() > 0;
}

std::unique_ptr<Hunspell> buildChecker(const std::string &affix, const std::string &dictionary) {
  return std::make_unique<Hunspell>(affix.c_str(), dictionary.c_str());
}

}  // namespace

SpellChecker::SpellChecker() = default;

SpellChecker::~SpellChecker() {
  // A checker still being built is waited for (its files must stay until then) and dropped.
  if (m_pending.valid())
    m_pending.wait();
}

void SpellChecker::setDictionaryPath(const std::string &path) {
  if (path != m_dictionaryPath)
    m_dictionaryPath = path;
}

void SpellChecker::setAffixPath(const std::string &path) {
  if (path != m_affixPath)
    m_affixPath = path;
}

bool SpellChecker::load() {
  const bool loaded = loadInBackground();
  finishLoading();
  return loaded;
}

bool SpellChecker::loadInBackground() {
  // One Hunspell object is built or destroyed at a time: a load still running ends first.
  finishLoading();
  bool loaded = true;
  if (!readableFile(m_dictionaryPath)) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the spell checker cannot read the dictionary file \"%C\"\n"),
               m_dictionaryPath.c_str()));
    loaded = false;
  }
  if (!readableFile(m_affixPath)) {
    ACE_ERROR(
        (LM_ERROR, ACE_TEXT("%N:%l: the spell checker cannot read the affix file \"%C\"\n"), m_affixPath.c_str()));
    loaded = false;
  }
  m_hunspell.reset();
  m_entries.clear();
  try {
    // The worker gets its own copies of the paths and touches nothing else of this object.
    m_pending = std::async(std::launch::async, buildChecker, m_affixPath, m_dictionaryPath);
  } catch (const std::system_error &) {
    // No thread to be had: the checker is built here and now.
    m_hunspell = buildChecker(m_affixPath, m_dictionaryPath);
  }
  return loaded;
}

void SpellChecker::finishLoading() const {
  if (m_pending.valid())
    m_hunspell = m_pending.get();
}

Hunspell *SpellChecker::hunspell() const {
  finishLoading();
  return m_hunspell.get();
}

void SpellChecker::addDictionaryEntry(const DictionaryEntry &entry) { m_entries.insert(entry); }
