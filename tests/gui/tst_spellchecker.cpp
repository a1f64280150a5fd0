/*
 * Checks a spell checker and its personal dictionary against Hunspell files written to a temporary
 * folder. Four small words serve the exact checks, and a file of 200000 generated words keeps a
 * background load busy long enough for the next call to meet it half done. Many tests share the
 * process-wide singleton, so it is closed after each test and the next one starts with nothing
 * loaded. Paths have to be set before a load, and the Hunspell object has to be fetched again
 * after one.
 */
#include "tests/testsupport/acelogcapture.h"
#include "dictionaryfixture.h"
#include "gui/lib/spellchecker.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <hunspell.hxx>

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

class TestSpellChecker : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanup();

  void checksAndSuggests();
  void utf8Words();
  void loadForgetsAddedWordsAndEntries();
  void personalDictionaryKeepsOneEntryPerWord();
  void entryEquality();
  void toDictionary_data();
  void toDictionary();
  void failedLoadIsReported_data();
  void failedLoadIsReported();
  void backgroundLoadIsWholeAtFirstUse_data();
  void backgroundLoadIsWholeAtFirstUse();
  void destroyedWhileBuilding();

private:
  SpellChecker *loadedChecker();
  QString writeFile(const QString &name, const QByteArray &content);

  // Holds the files the tests share, so the paths kept below stay good until the test object goes
  // and the folder goes with it.
  QTemporaryDir m_folder;
  QString m_dictionary;
  QString m_affix;
  QString m_largeDictionary;
};

namespace {

// Generated words are numbered from 0: the file holds words 0 to 199999, and word 200000 is the
// first one it lacks.
const int LargeDictionaryWords = 200000;

}  // namespace

namespace {

bool contains(const std::vector<std::string> &list, const std::string &word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

// Returns the full path, or an empty string when the file cannot be opened. The file is closed on
// return, so its content is on disk before a checker opens it.
QString TestSpellChecker::writeFile(const QString &name, const QByteArray &content) {
  QString path = m_folder.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return QString();
  file.write(content);
  return path;
}

void TestSpellChecker::initTestCase() {
  // SET makes Hunspell take words as UTF-8. TRY lists the letters it puts in when looking for
  // suggestions; the two bytes at the end are the ï that leads from "naive" to "naïve".
  m_affix = writeFile(QStringLiteral("small.aff"), "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\xc3\xaf\n");
  // The first line of a .dic file is its word count. The escape ends before "ve" because v is no
  // hexadecimal digit; a letter from a to f there would be swallowed by it.
  m_dictionary = writeFile(QStringLiteral("small.dic"), "4\nhello\nworld\nna\xc3\xafve\ncolour\n");
  QVERIFY(!m_affix.isEmpty() && !m_dictionary.isEmpty());
  m_largeDictionary = m_folder.filePath(QStringLiteral("large.dic"));
  // The extra line puts "hello" beside the generated words, so a test can look up a known word in
  // the large file too.
  QVERIFY(dictionaryfixture::writeGeneratedDictionary(m_largeDictionary, LargeDictionaryWords, "hello\n"));
}

// Deletes the singleton, so a checker pointer from one test is dead in the next, and instance()
// then makes a new checker without paths, words or entries.
void TestSpellChecker::cleanup() { ACE_Singleton<SpellChecker, ACE_Null_Mutex>::close(); }

// Gives null when the load fails, so that the caller's QVERIFY ends the test itself; a QVERIFY in
// here could only leave this helper.
SpellChecker *TestSpellChecker::loadedChecker() {
  SpellChecker *checker = ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance();
  checker->setDictionaryPath(m_dictionary.toStdString());
  checker->setAffixPath(m_affix.toStdString());
  return checker->load() ? checker : nullptr;
}

void TestSpellChecker::checksAndSuggests() {
  using SpellCheckerSingleton = ACE_Singleton<SpellChecker, ACE_Null_Mutex>;
  // Before a load there is no Hunspell object at all. After a failed load there is one, as
  // failedLoadIsReported() checks.
  QCOMPARE(SpellCheckerSingleton::instance()->hunspell(), nullptr);
  SpellChecker *checker = loadedChecker();
  QVERIFY(checker != nullptr);
  QVERIFY(checker->hunspell()->spell(std::string("hello")));
  QVERIFY(!checker->hunspell()->spell(std::string("helo")));
  QVERIFY(contains(checker->hunspell()->suggest(std::string("helo")), "hello"));
}

void TestSpellChecker::utf8Words() {
  SpellChecker *checker = loadedChecker();
  QVERIFY(checker != nullptr);
  QVERIFY(checker->hunspell()->spell(std::string("na\xc3\xafve")));
  // One letter separates the two words, and that letter is in the TRY line, so a single
  // replacement finds the suggestion.
  const std::vector<std::string> suggestions = checker->hunspell()->suggest(std::string("naive"));
  QVERIFY(contains(suggestions, "na\xc3\xafve"));
}

void TestSpellChecker::loadForgetsAddedWordsAndEntries() {
  SpellChecker *checker = loadedChecker();
  QVERIFY(checker != nullptr);
  // Hunspell's own word list and the personal entries are separate, so the word goes into both and
  // the reload has to clear both.
  checker->hunspell()->add(std::string("quorvane"));
  checker->addDictionaryEntry(DictionaryEntry("quorvane"));
  QVERIFY(checker->hunspell()->spell(std::string("quorvane")));
  QCOMPARE(checker->dictionaryEntries().size(), std::size_t(1));

  QVERIFY(checker->load());
  QVERIFY(!checker->hunspell()->spell(std::string("quorvane")));
  // A word from the file shows that the reload read the dictionary again and did not just empty
  // the checker.
  QVERIFY(checker->hunspell()->spell(std::string("world")));
  QVERIFY(checker->dictionaryEntries().empty());
}

// Entries are told apart by the word alone, with case: three are added, two remain, since the
// second "colour" counts as a duplicate of the first.
void TestSpellChecker::personalDictionaryKeepsOneEntryPerWord() {
  SpellChecker checker;
  checker.addDictionaryEntry(DictionaryEntry("colour", "", 0));
  checker.addDictionaryEntry(DictionaryEntry("colour", "British spelling", 7));
  checker.addDictionaryEntry(DictionaryEntry("Colour"));
  QCOMPARE(checker.dictionaryEntries().size(), std::size_t(2));
  // The key carries only the word. It finds the entry because equality and hash leave out
  // definition and access.
  const auto kept = checker.dictionaryEntries().find(DictionaryEntry("colour"));
  QVERIFY(kept != checker.dictionaryEntries().end());
  QCOMPARE(kept->definition(), std::string());  // the first one stays
  QCOMPARE(kept->access(), 0u);
}

void TestSpellChecker::entryEquality() {
  const DictionaryEntry a("word", "one", 1);
  const DictionaryEntry b("word", "two", 2);
  const DictionaryEntry c("Word", "one", 1);
  QVERIFY(a == b);
  QVERIFY(a != c);
  // Equal entries need equal hashes, or a hashed container could keep both or miss one in a
  // lookup.
  QCOMPARE(DictionaryEntryHash()(a), DictionaryEntryHash()(b));
}

void TestSpellChecker::toDictionary_data() {
  QTest::addColumn<QByteArray>("word");
  QTest::addColumn<QByteArray>("definition");
  QTest::addColumn<uint>("access");
  QTest::addColumn<bool>("hasWord");
  QTest::addColumn<bool>("hasDefinition");
  QTest::addColumn<bool>("hasAccess");

  // Without a word the record stays blank, even though a definition and an access of 5 were given.
  QTest::newRow("empty word") << QByteArray() << QByteArray("ignored") << 5u << false << false << false;
  // An access of 0 is still written, whereas an empty definition is left out.
  QTest::newRow("word only") << QByteArray("quorvane") << QByteArray() << 0u << true << false << true;
  QTest::newRow("with definition") << QByteArray("quorvane") << QByteArray("the product") << 3u << true << true << true;
}

void TestSpellChecker::toDictionary() {
  QFETCH(QByteArray, word);
  QFETCH(QByteArray, definition);
  QFETCH(uint, access);
  const Dictionary record = DictionaryEntry(word.toStdString(), definition.toStdString(), access).toDictionary();
  QTEST(record.has_dictionary_word(), "hasWord");
  QTEST(record.has_dictionary_definition(), "hasDefinition");
  QTEST(record.has_dictionary_access(), "hasAccess");
  QVERIFY(!record.has_dictionary_user_id());
  QVERIFY(!record.has_dictionary_description());
  if (record.has_dictionary_word()) {
    QCOMPARE(QByteArray::fromStdString(record.dictionary_word()), word);
    QCOMPARE(record.dictionary_access(), access);
  }
  if (record.has_dictionary_definition())
    QCOMPARE(QByteArray::fromStdString(record.dictionary_definition()), definition);
}

void TestSpellChecker::failedLoadIsReported_data() {
  QTest::addColumn<QString>("dictionary");
  QTest::addColumn<QString>("affix");
  QTest::addColumn<QString>("reported");

  QTest::newRow("no dictionary") << "missing.dic"
                                 << "small.aff"
                                 << "dictionary file";
  QTest::newRow("no affix") << "small.dic"
                            << "missing.aff"
                            << "affix file";
  QTest::newRow("empty dictionary") << "empty.dic"
                                    << "small.aff"
                                    << "dictionary file";
  // With both paths empty it is the dictionary that gets reported, so that is the text to look
  // for.
  QTest::newRow("no paths") << ""
                            << ""
                            << "dictionary file";
}

void TestSpellChecker::failedLoadIsReported() {
  QFETCH(QString, dictionary);
  QFETCH(QString, affix);
  QFETCH(QString, reported);
  writeFile(QStringLiteral("empty.dic"), QByteArray());

  for (const bool background : {false, true}) {
    SpellChecker checker;
    // An empty name stays an empty path; joined to the folder it would name the folder itself and
    // test another failure.
    checker.setDictionaryPath(dictionary.isEmpty() ? std::string() : m_folder.filePath(dictionary).toStdString());
    checker.setAffixPath(affix.isEmpty() ? std::string() : m_folder.filePath(affix).toStdString());
    checker.addDictionaryEntry(DictionaryEntry("pending"));
    // Made after the set-up and anew for each kind of load, so the text searched below comes from
    // this load.
    AceLogCapture log;
    // A load in the background reports before it returns, as a load does.
    QVERIFY(!(background ? checker.loadInBackground() : checker.load()));
    QVERIFY2(log.text().contains(reported), qPrintable(log.text()));
    // The checker exists all the same and the personal dictionary was emptied.
    QVERIFY(checker.hunspell() != nullptr);
    QVERIFY(checker.dictionaryEntries().empty());
  }
}

void TestSpellChecker::backgroundLoadIsWholeAtFirstUse_data() {
  QTest::addColumn<bool>("loadedBefore");  // a checker given an extra word is there already
  QTest::addColumn<QString>("then");       // what follows the background load before the first use

  // The large file makes it likely that the call named in the second column arrives while the
  // first build is still running.
  QTest::newRow("first load, then use") << false << "";
  QTest::newRow("reload, then use") << true << "";
  QTest::newRow("load while building") << true << "load";
  QTest::newRow("second background load while building") << false << "background load";
  QTest::newRow("waited for, then use") << true << "finish";
}

void TestSpellChecker::backgroundLoadIsWholeAtFirstUse() {
  QFETCH(bool, loadedBefore);
  QFETCH(QString, then);

  SpellChecker *checker = ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance();
  checker->setDictionaryPath(m_largeDictionary.toStdString());
  checker->setAffixPath(m_affix.toStdString());
  if (loadedBefore) {
    QVERIFY(checker->load());
    // Known to the old checker alone, so finding it later would mean that the old one was still
    // being used.
    checker->hunspell()->add(std::string("zorp"));
  }
  checker->addDictionaryEntry(DictionaryEntry("pending"));

  QVERIFY(checker->loadInBackground());
  // The personal dictionary is emptied before the call returns.
  QVERIFY(checker->dictionaryEntries().empty());
  if (then == QLatin1String("load"))
    QVERIFY(checker->load());
  else if (then == QLatin1String("background load"))
    QVERIFY(checker->loadInBackground());
  else if (then == QLatin1String("finish"))
    checker->finishLoading();

  // The first use sees the whole dictionary, to its last word, and nothing of the checker
  // before.
  Hunspell *hunspell = checker->hunspell();
  QVERIFY(hunspell != nullptr);
  QVERIFY(hunspell->spell(std::string("hello")));
  QVERIFY(hunspell->spell(dictionaryfixture::generatedWord(0).toStdString()));
  QVERIFY(hunspell->spell(dictionaryfixture::generatedWord(LargeDictionaryWords - 1).toStdString()));
  // The first word past the end of the file must be refused; otherwise a checker that accepts
  // everything would pass.
  QVERIFY(!hunspell->spell(dictionaryfixture::generatedWord(LargeDictionaryWords).toStdString()));
  QVERIFY(!hunspell->spell(std::string("zorp")));
  QCOMPARE(checker->hunspell(), hunspell);
}

void TestSpellChecker::destroyedWhileBuilding() {
  // The checker being built is waited for and dropped; the files may go afterwards.
  QTemporaryDir folder;
  const QString dictionary = folder.filePath(QStringLiteral("large.dic"));
  // A copy of its own, because the folder is removed below while other tests still need the shared
  // file.
  QVERIFY(QFile::copy(m_largeDictionary, dictionary));
  {
    // The scope ends right after the load is started, so the destructor meets the build without
    // hunspell() or finishLoading() having waited for it.
    SpellChecker checker;
    checker.setDictionaryPath(dictionary.toStdString());
    checker.setAffixPath(m_affix.toStdString());
    QVERIFY(checker.loadInBackground());
  }
  QVERIFY(folder.remove());
}

QTEST_MAIN(TestSpellChecker)
#include "tst_spellchecker.moc"
