#include "spellchecker.h"

#include <ace/Log_Msg.h>
#include <hunspell.hxx>

#include <QFile>
#include <QString>

namespace {

// Whether Hunspell will find something to read at the path.
bool readableFile(const std::string &path) {
  if (path.empty())
    return false;
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) && file.size() > 0;
}

}  // namespace

SpellChecker::SpellChecker() = default;

SpellChecker::~SpellChecker() = default;

void SpellChecker::setDictionaryPath(const std::string &path) {
  if (path != m_dictionaryPath)
    m_dictionaryPath = path;
}

void SpellChecker::setAffixPath(const std::string &path) {
  if (path != m_affixPath)
    m_affixPath = path;
}

bool SpellChecker::load() {
  bool loaded = true;
  if (!readableFile(m_dictionaryPath)) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("[%N:%l] spell checker: cannot read the dictionary file \"%C\"\n"),
               m_dictionaryPath.c_str()));
    loaded = false;
  }
  if (!readableFile(m_affixPath)) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("[%N:%l] spell checker: cannot read the affix file \"%C\"\n"), m_affixPath.c_str()));
    loaded = false;
  }
  m_hunspell.reset();
  m_hunspell = std::make_unique<Hunspell>(m_affixPath.c_str(), m_dictionaryPath.c_str());
  m_entries.clear();
  return loaded;
}

void SpellChecker::addDictionaryEntry(const DictionaryEntry &entry) { m_entries.insert(entry); }
