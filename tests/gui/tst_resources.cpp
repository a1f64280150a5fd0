/*
 * Checks embedded resources by using them: path literals collected from the sources must resolve,
 * pictures and icons must draw something, and the dictionary, time zone table and translation
 * catalogue must give known answers. initTestCase() registers an external bundle that the tests
 * then read through ordinary resource paths. The only state shared between tests is a flag, set
 * before that registration, that tells whether the licence was already there. Folder tests also
 * count what they visit, so an empty or missing folder cannot pass unnoticed.
 */
#include "gui/lib/helpers.h"
#include "gui/lib/sharedicon.h"
#include "gui/lib/spellchecker.h"

#include <hunspell.hxx>

#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryFile>
#include <QTranslator>
#include <QtTest>

// The resources the program is built with: what the code names resolves, the pictures and the
// icon library render, and the data files work for their readers.
class TestResources : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();

  void licenceOnlyInTheExternalFile();
  void everyPathTheCodeNamesResolves();
  void pictures_data();
  void pictures();
  void iconLibraryLayout_data();
  void iconLibraryLayout();
  void everyLibraryIconRenders();
  void sharedIconsShowTheirFiles_data();
  void sharedIconsShowTheirFiles();
  void dictionaryChecksEnglish();
  void timeZoneTable();
  void catalogueTranslates_data();
  void catalogueTranslates();

private:
  // Starts as true so that the licence test fails unless initTestCase() has really looked.
  bool m_licenceCompiledIn = true;
};

void TestResources::initTestCase() {
  // The compiled-in bundles do not hold the licence; the external file does.
  m_licenceCompiledIn = QFile::exists(QStringLiteral(":legal/license.txt"));
  // Must come after the look for the licence, since from here on the path exists whichever bundle
  // holds the file. A bundle that cannot be loaded fails here and stops the whole run.
  QVERIFY(QResource::registerResource(QStringLiteral(CLIENT_CONTENT_RCC)));
}

void TestResources::licenceOnlyInTheExternalFile() {
  QVERIFY(!m_licenceCompiledIn);
  // The same path as before the registration now has to lead to the file.
  QFile file(QStringLiteral(":legal/license.txt"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QVERIFY(file.readAll().contains("Apache License"));
}

void TestResources::everyPathTheCodeNamesResolves() {
  // Resource paths in string literals of the program's sources; a path ending in "/" is a
  // folder that names are appended to.
  const QRegularExpression literal(
      QStringLiteral("\":/?(?:icons|images|legal|resources|translations|content)/[^\"]*\""));
  // Source folders that are searched, subfolders included. A new top-level folder has to be added
  // here, or its paths go unchecked.
  const QStringList layers = {"library", "application", "manager", "model", "view", "dialog", "editor", "wizard"};
  // A set, because the same picture may be named in several places.
  QSet<QString> paths;
  for (const QString &layer : layers) {
    QDirIterator files(QStringLiteral(CLIENT_SOURCE_DIR "/") + layer, {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      auto matches = literal.globalMatch(text);
      while (matches.hasNext()) {
        const QString quoted = matches.next().captured(0);
        // The match includes its quotation marks, which are cut off here: the ten characters of
        // ":images/" in quotes become the eight of the path.
        paths.insert(quoted.mid(1, quoted.size() - 2));
      }
    }
  }
  // Guards against a search that finds nothing. With a wrong source folder the set would be empty
  // and the test below would pass without checking a path.
  QVERIFY(paths.contains(QStringLiteral(":icons/32x32/shield_key.png")));
  QStringList missing;
  for (const QString &path : qAsConst(paths)) {
    const QFileInfo info(path);
    // The literal is looked up exactly as written, so one with a placeholder such as %1 in it
    // would be reported as missing.
    const bool found = path.endsWith(QLatin1Char('/')) ? info.isDir() : info.isFile();
    if (!found)
      missing.append(path);
  }
  // A QSet has no fixed order, so sorting keeps the message the same from run to run.
  missing.sort();
  QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

// The last column is a lower limit, so pictures can be added without touching the test. A default
// QSize is invalid and means that the size is not checked.
void TestResources::pictures_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("minimum");
  QTest::newRow("action icons") << ":icons/32x32" << QSize(32, 32) << 130;
  QTest::newRow("wizard pictures") << ":icons/256x256" << QSize(256, 256) << 4;
  QTest::newRow("logon picture") << ":images" << QSize() << 1;
}

void TestResources::pictures() {
  QFETCH(QString, folder);
  QFETCH(QSize, size);
  QFETCH(int, minimum);
  int count = 0;
  QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    if (size.isValid())
      QCOMPARE(image.size(), size);
    // Not blank: some pixel differs from the first.
    const QRgb first = image.pixel(0, 0);
    // Ends both loops at the first pixel that differs, so only a picture of a single colour is
    // read to the end.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
      for (int x = 0; x < image.width() && !drawn; ++x)
        drawn = image.pixel(x, y) != first;
    QVERIFY2(drawn, qPrintable(path));
    ++count;
  }
  // A missing folder yields no files and a count of 0, which is below every minimum.
  QVERIFY(count >= minimum);
}

void TestResources::iconLibraryLayout_data() {
  QTest::addColumn<QString>("group");
  QTest::addColumn<QList<int>>("counts");  // 18px, 24px, 36px, 48px
  // These counts are exact, unlike the minimums for the pictures. This group has 4 + 215 + 0 + 207
  // = 426 icons, and all the rows together make the 2070 that everyLibraryIconRenders() expects,
  // so adding an icon means changing both places.
  QTest::newRow("action") << "action" << QList<int>{4, 215, 0, 207};
  QTest::newRow("alert") << "alert" << QList<int>{2, 4, 2, 4};
  QTest::newRow("audiovisual") << "audiovisual" << QList<int>{3, 80, 0, 79};
  QTest::newRow("communication") << "communication" << QList<int>{0, 50, 0, 46};
  QTest::newRow("content") << "content" << QList<int>{0, 41, 0, 40};
  QTest::newRow("device") << "device" << QList<int>{40, 90, 0, 79};
  QTest::newRow("editor") << "editor" << QList<int>{52, 68, 0, 67};
  QTest::newRow("file") << "file" << QList<int>{5, 14, 0, 14};
  QTest::newRow("hardware") << "hardware" << QList<int>{0, 48, 0, 47};
  QTest::newRow("image") << "image" << QList<int>{0, 155, 0, 150};
  QTest::newRow("maps") << "maps" << QList<int>{0, 68, 0, 68};
  QTest::newRow("navigation") << "navigation" << QList<int>{20, 27, 20, 27};
  QTest::newRow("notification") << "notification" << QList<int>{3, 54, 0, 54};
  QTest::newRow("places") << "places" << QList<int>{0, 19, 0, 19};
  QTest::newRow("social") << "social" << QList<int>{12, 30, 0, 30};
  QTest::newRow("toggle") << "toggle" << QList<int>{0, 8, 0, 5};
}

void TestResources::iconLibraryLayout() {
  QFETCH(QString, group);
  QFETCH(QList<int>, counts);
  const QStringList sizes = {"18px", "24px", "36px", "48px"};
  for (int i = 0; i < sizes.size(); ++i) {
    // For "action" and "24px" the folder ends in action/svg/production/24px/. A folder that does
    // not exist lists no files, so a count of 0 holds for it as well.
    const QDir folder(QStringLiteral(":/content/icons/default/%1/svg/production/%2/").arg(group, sizes.at(i)));
    QCOMPARE(folder.entryList(QDir::Files).size(), counts.at(i));
  }
}

void TestResources::everyLibraryIconRenders() {
  // The documented examples of the stored path form.
  QVERIFY(QFile::exists(QStringLiteral(":/content/icons/default/action/svg/production/24px/ic_3d_rotation_24px.svg")));
  QVERIFY(QFile::exists(QStringLiteral(":/content/icons/default/editor/svg/production/18px/ic_attach_file_18px.svg")));
  QVERIFY(QFile::exists(QStringLiteral(":/content/icons/default/toggle/svg/production/48px/ic_star_half_48px.svg")));
  // Here the size in the file name, 26x24px, is not that of the folder, so a file name cannot
  // always be put together from its folder.
  QVERIFY(QFile::exists(
      QStringLiteral(":/content/icons/default/device/svg/production/24px/ic_signal_wifi_statusbar_null_26x24px.svg")));

  int count = 0;
  QStringList failed;
  QDirIterator files(QStringLiteral(":/content/icons"), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    QSvgRenderer renderer(path);
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. It must be cleared first, or leftovers could pass for a
    // drawing.
    image.fill(Qt::transparent);
    // An unreadable file is not painted, so its image stays transparent and the check below lists
    // it along with the icons that draw nothing.
    if (renderer.isValid()) {
      QPainter painter(&image);
      renderer.render(&painter);
    }
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
      for (int x = 0; x < image.width() && !drawn; ++x)
        drawn = qAlpha(image.pixel(x, y)) != 0;
    if (!drawn)
      failed.append(path);
    ++count;
  }
  // Equals the sum of the counts in iconLibraryLayout_data(), so a file outside those folders is
  // noticed too.
  QCOMPARE(count, 2070);
  QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char(' '))));
}

void TestResources::sharedIconsShowTheirFiles_data() {
  QTest::addColumn<QString>("path");
  QTest::newRow("picture") << QStringLiteral(":icons/32x32/user.png");
  QTest::newRow("library icon") << QStringLiteral(
      ":/content/icons/default/action/svg/production/24px/ic_3d_rotation_24px.svg");
  // No fixed result is expected for a missing file; the shared icon only has to behave as a plain
  // QIcon for the same path does.
  QTest::newRow("missing") << QStringLiteral(":icons/32x32/no_such_icon.png");
}

// A shared icon, read when first drawn, draws and answers as the icon read from its file at once.
void TestResources::sharedIconsShowTheirFiles() {
  QFETCH(QString, path);
  const QIcon read(path);
  const QIcon shared = sharedIcon(path);
  QCOMPARE(shared.isNull(), read.isNull());
  QCOMPARE(shared.availableSizes(), read.availableSizes());
  // Smaller and larger than the 32x32 picture, so that sizes which are not those of the file are
  // compared too.
  for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(48, 48)}) {
    QCOMPARE(shared.actualSize(size), read.actualSize(size));
    QCOMPARE(shared.pixmap(size).toImage(), read.pixmap(size).toImage());
    // The disabled look is derived from the normal picture and has to match as well.
    QCOMPARE(shared.pixmap(size, QIcon::Disabled).toImage(), read.pixmap(size, QIcon::Disabled).toImage());
  }
  QImage painted(24, 24, QImage::Format_ARGB32_Premultiplied);
  // The two images share their pixels only until the first write. The fill() in the loop separates
  // them, so each icon is painted on its own surface.
  QImage expected = painted;
  for (auto [icon, image] : {std::pair(shared, &painted), std::pair(read, &expected)}) {
    image->fill(Qt::transparent);
    QPainter painter(image);
    icon.paint(&painter, image->rect());
  }
  QCOMPARE(painted, expected);

  // A copy given a picture of its own leaves the one every item shares as it was.
  QIcon changed = sharedIcon(path);
  QPixmap red(8, 8);
  red.fill(Qt::red);
  // Changes only this copy. The lines below ask for the shared icon again and compare it with the
  // one read from the file; in the row for the missing file that icon must not have gained the red
  // square.
  changed.addPixmap(red);
  QVERIFY(!changed.isNull());
  QCOMPARE(sharedIcon(path).isNull(), read.isNull());
  QCOMPARE(sharedIcon(path).pixmap(24, 24).toImage(), read.pixmap(24, 24).toImage());
}

void TestResources::dictionaryChecksEnglish() {
  // Hunspell opens its files by name and cannot read Qt resource paths, so both are copied to
  // temporary files. These remove their files when destroyed, so they are declared before the
  // checker and outlive it.
  QTemporaryFile dictionary;
  QTemporaryFile affix;
  SpellChecker checker;
  checker.setDictionaryPath(readTemporaryFileText(QStringLiteral(":resources/resource.dic"), dictionary).toStdString());
  checker.setAffixPath(readTemporaryFileText(QStringLiteral(":resources/resource.aff"), affix).toStdString());
  QVERIFY(checker.load());
  QVERIFY(checker.hunspell()->spell(std::string("color")));
  QVERIFY(checker.hunspell()->spell(std::string("documents")));
  QVERIFY(!checker.hunspell()->spell(std::string("documnet")));
  // The misspelt word has two letters swapped, and the right spelling has to be among the
  // suggestions, at whatever place.
  const std::vector<std::string> suggestions = checker.hunspell()->suggest(std::string("documnet"));
  QVERIFY(std::find(suggestions.begin(), suggestions.end(), "document") != suggestions.end());
}

void TestResources::timeZoneTable() {
  QFile table(QStringLiteral(":resources/resource.tmz"));
  QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
  const QByteArray text = table.readAll();
  // The quotation marks belong to the file's format, so they are part of the text that is
  // compared.
  QVERIFY(text.startsWith("\"ID\",\"STD ABBR\""));
  QVERIFY(text.contains("\"America/New_York\""));
}

// The keys are identifiers, not English text, so a missing entry cannot pass for a translation.
// TranslationR occurs in two contexts with different texts, one for documents and one for folders,
// which shows that the context counts in the lookup.
void TestResources::catalogueTranslates_data() {
  QTest::addColumn<QByteArray>("context");
  QTest::addColumn<QByteArray>("key");
  QTest::addColumn<QString>("english");
  QTest::newRow("tool bar") << QByteArray("QToolBar") << QByteArray("StandardToolbar") << "Standard Toolbar";
  QTest::newRow("date format") << QByteArray("QApplication") << QByteArray("QDateTimeFormat") << "yyyy-MM-dd HH:mm:ss";
  QTest::newRow("italic tool tip") << QByteArray("AbstractTextEditorView") << QByteArray("FormatItalicToolTip")
                                   << "Format Italic<p><small>Make the selected text italic.</small></p>";
  QTest::newRow("document key expires tomorrow")
      << QByteArray("CreateDocumentKeyConfirmationWizardPage") << QByteArray("TranslationR")
      << "The document key's expiration date will be %1, tomorrow.<br />";
  QTest::newRow("folder key expires tomorrow")
      << QByteArray("CreateFolderKeyConfirmationWizardPage") << QByteArray("TranslationR")
      << "The folder key's expiration date will be %1, tomorrow.<br />";
  QTest::newRow("set expiration tomorrow")
      << QByteArray("SetExpirationDateConfirmationWizardPage") << QByteArray("Translation1")
      << "The expiration date of the key will be %1, tomorrow.<br />";
}

void TestResources::catalogueTranslates() {
  QFETCH(QByteArray, context);
  QFETCH(QByteArray, key);
  // Asked directly and never installed, so nothing but this catalogue can supply the answer. An
  // entry that is not found gives an empty string and fails the comparison.
  QTranslator translator;
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QTEST(translator.translate(context.constData(), key.constData()), "english");
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
