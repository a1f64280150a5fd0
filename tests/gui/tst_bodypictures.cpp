// The pictures of a body from the server or another user, in every widget that shows one: the
// document editor window, the message reader window, the message viewer with the document the
// toolkit gives it (the editor's chain of earlier messages), and the revision dialog. A body
// decides nothing about local files: only a program resource or a "pictures:" name of a
// bounded regular file inside the picture directories shows; devices, FIFOs, paths, URLs and
// escapes show as the missing picture and are never opened.
//
// A picture file is outside input as well: it is read as a raster format only (an SVG drawing
// never opens what it names), refused from its header when it declares too many pixels,
// decoded once per document however often the document is laid out and painted, and reached
// beneath its directory without a link at any level, also when a directory on its path is
// swapped for a link while the picture is being loaded. A picture whose decoding would cost far
// more than its pixels (a progressive JPEG of many scans, a PNG or GIF whose data unpacks to more
// than it should) is refused as one past the pixel bound is.

#include "costlypictures.h"
#include "picturesources.h"

#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "editor/texteditor.h"
#include "gui/dialog/documentrevisiondialog.h"
#include "gui/lib/prompter.h"
#include "gui/widgets/textdocument.h"
#include "gui/widgets/picturebudget.h"
#include "gui/widgets/textreader.h"
#include "network/registry.h"
#include "view/documenteditorview.h"
#include "view/messagereaderview.h"
#include "view/messageviewer.h"

#include "document.pb.h"
#include "message.pb.h"
#include "selectmessagechainreply.pb.h"
#include "selectuserreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QTextCursor>
#include <QtTest>

#include <memory>

namespace {

constexpr std::uint32_t Me = 100001;

enum Surface { EditorWindow, ReaderWindow, ChainViewer, RevisionDialog };

Document documentWithBody(const QString &body) {
  Document document;
  document.set_document_id(42);
  document.set_document_user_id(Me);
  document.set_document_name("Plan");
  document.set_document_body(body.toStdString());
  SecurityDescriptor *descriptor = document.mutable_document_security_descriptor();
  descriptor->set_active(0xfffff);
  descriptor->set_permissions(0xfff);
  return document;
}

vorn::Message messageWithBody(const QString &body) {
  vorn::Message message;
  message.set_message_id(30);
  message.set_message_user_id(Me + 1);
  message.set_message_user_first_name("Ann");
  message.set_message_user_last_name("Able");
  message.set_message_subject("Pictures");
  message.set_message_creation_date("2026-01-02 03:04:05.000000000000");
  message.set_message_body(body.toStdString());
  message.mutable_message_security_descriptor()->set_permissions(0xfff);
  return message;
}

void putBigEndian(QByteArray *bytes, int at, quint32 value, int size) {
  for (int i = 0; i < size; ++i)
    (*bytes)[at + i] = static_cast<char>((value >> (8 * (size - 1 - i))) & 0xffU);
}

void putLittleEndian(QByteArray *bytes, int at, quint32 value, int size) {
  for (int i = 0; i < size; ++i)
    (*bytes)[at + i] = static_cast<char>((value >> (8 * i)) & 0xffU);
}

QByteArray savedPicture(const char *format) {
  QImage image(1, 1, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// A small picture file whose header declares width x height pixels: a real 1 x 1 picture with
// its header rewritten, so that every check before the pixels passes.
QByteArray pictureDeclaring(const QByteArray &format, quint32 width, quint32 height) {
  QByteArray bytes;
  if (format == "png") {
    bytes = savedPicture("PNG");
    // The signature, then IHDR: length, type, width, height, ..., CRC over type and data.
    putBigEndian(&bytes, 16, width, 4);
    putBigEndian(&bytes, 20, height, 4);
    putBigEndian(&bytes, 29, CostlyPictures::pngCrc(bytes.mid(12, 17)), 4);
  } else if (format == "jpeg") {
    bytes = savedPicture("JPEG");
    const int frame = bytes.indexOf("\xff\xc0");
    putBigEndian(&bytes, frame + 5, height, 2);
    putBigEndian(&bytes, frame + 7, width, 2);
  } else if (format == "bmp") {
    bytes = savedPicture("BMP");
    putLittleEndian(&bytes, 18, width, 4);
    putLittleEndian(&bytes, 22, height, 4);
  } else if (format == "gif") {
    // The logical screen, then the first frame's descriptor.
    bytes = PictureFolder::goodGif();
    putLittleEndian(&bytes, 6, width, 2);
    putLittleEndian(&bytes, 8, height, 2);
    putLittleEndian(&bytes, 24, width, 2);
    putLittleEndian(&bytes, 26, height, 2);
  } else if (format == "gif frame") {
    // No logical screen: the toolkit takes the first frame's size instead.
    bytes = PictureFolder::goodGif();
    putLittleEndian(&bytes, 6, 0, 2);
    putLittleEndian(&bytes, 8, 0, 2);
    putLittleEndian(&bytes, 24, width, 2);
    putLittleEndian(&bytes, 26, height, 2);
  }
  return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QImage documentPicture(QTextDocument *document, const QString &source) {
  return document->resource(QTextDocument::ImageResource, QUrl(source)).value<QImage>();
}

bool isMissing(const QImage &image) {
  return image.convertToFormat(QImage::Format_ARGB32) ==
         BodyPictures::missingPicture().convertToFormat(QImage::Format_ARGB32);
}

// Restores the picture search path and the loader's test seams when a test ends.
class PictureSeams {
public:
  PictureSeams() : m_paths(QDir::searchPaths(QStringLiteral("pictures"))) {}
  ~PictureSeams() {
    QDir::setSearchPaths(QStringLiteral("pictures"), m_paths);
    BodyPictures::Testing::setNameWalk(false);
    BodyPictures::Testing::setBeforeResolve({});
  }

private:
  QStringList m_paths;
};

}  // namespace

class TestBodyPictures : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void picturesOfBodies_data();
  void picturesOfBodies();
  void picturesDecodedOncePerDocument_data();
  void picturesDecodedOncePerDocument();
  void picturesDeclaringTooManyPixels_data();
  void picturesDeclaringTooManyPixels();
  void documentPixelBudget_data();
  void documentPixelBudget();
  void documentDecodeBudget_data();
  void documentDecodeBudget();
  void decodeBudget_data();
  void decodeBudget();
  void linkedDirectories_data();
  void linkedDirectories();

private:
  std::unique_ptr<TemporaryHome> m_home;
  std::unique_ptr<PictureFolder> m_folder;
  std::unique_ptr<DirectServer> m_server;
};

void TestBodyPictures::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  m_folder = std::make_unique<PictureFolder>();
  QVERIFY(m_folder->isValid());
  // A relative name must not be found in the working folder either.
  QVERIFY(QDir::setCurrent(m_folder->pictures()));
}

void TestBodyPictures::init() {
  Prompter::setScripted(true);
  registry()->setUserId(Me);
  // The viewer's chain select answers no earlier message, its recipient selects one user.
  m_server = std::make_unique<DirectServer>([](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    if (request.majorOpcode == common::SelectUser) {
      SelectUserReply users;
      users.add_user()->set_user_id(Me);
      reply.body = users.SerializeAsString();
    } else {
      reply.body = vorn::SelectMessageChainReply().SerializeAsString();
    }
    return reply;
  });
}

void TestBodyPictures::cleanup() {
  m_server.reset();
  Prompter::setScripted(false);
}

void TestBodyPictures::picturesOfBodies_data() {
  QTest::addColumn<int>("surface");
  QTest::addColumn<QString>("source");
  QTest::addColumn<int>("shown");
  const std::pair<Surface, const char *> surfaces[] = {{EditorWindow, "document editor"},
                                                       {ReaderWindow, "message reader"},
                                                       {ChainViewer, "message viewer"},
                                                       {RevisionDialog, "revision dialog"}};
  for (const auto &[surface, name] : surfaces) {
    for (const PictureSource &each : pictureSources(*m_folder))
      QTest::addRow("%s: %s", name, each.name) << int(surface) << each.source << int(each.shown);
  }
}

void TestBodyPictures::picturesOfBodies() {
  QFETCH(int, surface);
  QFETCH(QString, source);
  QFETCH(int, shown);
  const QString body = bodyWithPicture(source);
  const FifoWatch fifo(m_folder->fifo());

  std::unique_ptr<QWidget> window;
  const QTextDocument *document = nullptr;
  std::unique_ptr<MessageViewer> viewer;
  switch (surface) {
  case EditorWindow: {
    auto *editorWindow = new DocumentEditorView(documentWithBody(body));
    window.reset(editorWindow);
    auto *editor = editorWindow->findChild<DocumentEditor *>();
    QVERIFY(editor != nullptr);
    document = editor->document();
    break;
  }
  case ReaderWindow: {
    auto *readerWindow = new MessageReaderView(messageWithBody(body));
    window.reset(readerWindow);
    document = readerWindow->reader()->document();
    break;
  }
  case ChainViewer:
    viewer = std::make_unique<MessageViewer>();
    viewer->showMessage(messageWithBody(body), false, false, false, false);
    document = viewer->reader()->document();
    break;
  case RevisionDialog: {
    auto *dialog =
        new DocumentRevisionDialog(QStringLiteral("Plan"), QStringLiteral("2026-01-02 03:04:05.000000000000"), body);
    window.reset(dialog);
    document = dialog->findChild<QTextEdit *>()->document();
    break;
  }
  }
  QVERIFY(document != nullptr);
  QWidget *shownWidget = window != nullptr ? window.get() : viewer->reader();
  settleBodies(*shownWidget);
  QVERIFY2(document->toPlainText().contains(QStringLiteral("before")), qPrintable(document->toPlainText()));
  // Laid out and painted, as a user sees it.
  shownWidget->show();
  QVERIFY(QTest::qWaitForWindowExposed(shownWidget));
  QVERIFY(showsExpectedPicture(document, source, static_cast<Shown>(shown)));
  QVERIFY2(!fifo.opened(), "the FIFO was opened");
}

void TestBodyPictures::picturesDecodedOncePerDocument_data() {
  QTest::addColumn<int>("surface");
  // The editor window's document keeps its pictures itself; the reader window's is the
  // toolkit's, whose widget keeps them for it.
  QTest::newRow("document editor") << int(EditorWindow);
  QTest::newRow("message reader") << int(ReaderWindow);
}

void TestBodyPictures::picturesDecodedOncePerDocument() {
  QFETCH(int, surface);
  QString body = QStringLiteral("<html><body><p>before");
  for (int i = 0; i < 4; ++i)
    body += QStringLiteral("<img src=\"pictures:good.png\"><img src=\"pictures:none.png\">");
  body += QStringLiteral("</p><table><tr><td><img src=\"pictures:good.png\"></td></tr></table></body></html>");

  const quint64 lookups = BodyPictures::Testing::lookups();
  const quint64 decodes = BodyPictures::Testing::decodes();
  std::unique_ptr<QWidget> window;
  QTextEdit *edit = nullptr;
  if (surface == EditorWindow) {
    window = std::make_unique<DocumentEditorView>(documentWithBody(body));
    edit = window->findChild<DocumentEditor *>();
  } else {
    auto *reader = new MessageReaderView(messageWithBody(body));
    window.reset(reader);
    edit = reader->reader();
  }
  QVERIFY(edit != nullptr);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  // Laid out and painted again and again, as a user resizing and scrolling the window does.
  for (int width : {500, 900, 300, 700}) {
    window->resize(width, 400);
    edit->document()->setTextWidth(width);
    window->grab();
  }
  edit->document()->markContentsDirty(0, edit->document()->characterCount());
  window->grab();

  QVERIFY(!isMissing(documentPicture(edit->document(), QStringLiteral("pictures:good.png"))));
  QVERIFY(isMissing(documentPicture(edit->document(), QStringLiteral("pictures:none.png"))));
  QCOMPARE(BodyPictures::Testing::decodes() - decodes, quint64(1));
  // The missing picture is kept as well: each name is looked for once.
  QCOMPARE(BodyPictures::Testing::lookups() - lookups, quint64(2));
}

void TestBodyPictures::picturesDeclaringTooManyPixels_data() {
  QTest::addColumn<QByteArray>("format");
  QTest::addColumn<quint32>("width");
  QTest::addColumn<quint32>("height");
  QTest::newRow("PNG of 20,000 x 20,000") << QByteArray("png") << 20000U << 20000U;
  QTest::newRow("PNG one row past the bound") << QByteArray("png") << 4096U << 4097U;
  QTest::newRow("PNG of 2^31-1 x 2^31-1") << QByteArray("png") << 0x7fffffffU << 0x7fffffffU;
  QTest::newRow("JPEG of 20,000 x 20,000") << QByteArray("jpeg") << 20000U << 20000U;
  QTest::newRow("BMP of 16,384 x 16,384") << QByteArray("bmp") << 16384U << 16384U;
  QTest::newRow("GIF of 65,535 x 65,535") << QByteArray("gif") << 65535U << 65535U;
  QTest::newRow("GIF without a screen, frame of 65,535 x 65,535") << QByteArray("gif frame") << 65535U << 65535U;
}

void TestBodyPictures::picturesDeclaringTooManyPixels() {
  QFETCH(QByteArray, format);
  QFETCH(quint32, width);
  QFETCH(quint32, height);
  const QByteArray bytes = pictureDeclaring(format, width, height);
  QVERIFY(bytes.size() < 4096);
  QVERIFY(writeFile(m_folder->pictures() + QStringLiteral("/declared.pic"), bytes));
  // The toolkit itself believes the header.
  if (width <= 65535 && height <= 65535) {
    QBuffer buffer;
    buffer.setData(bytes);
    QCOMPARE(QImageReader(&buffer, format.split(' ').constFirst()).size(), QSize(int(width), int(height)));
  }

  const quint64 decodes = BodyPictures::Testing::decodes();
  TextDocument document;
  document.setHtml(bodyWithPicture(QStringLiteral("pictures:declared.pic")));
  QVERIFY(isMissing(documentPicture(&document, QStringLiteral("pictures:declared.pic"))));
  // Refused from the header: the decoder, the only place its pixels would be allocated, never ran.
  QCOMPARE(BodyPictures::Testing::decodes(), decodes);
}

void TestBodyPictures::documentPixelBudget_data() {
  QTest::addColumn<bool>("toolkitDocument");
  QTest::newRow("text document") << false;
  QTest::newRow("toolkit document of a reader") << true;
}

void TestBodyPictures::documentPixelBudget() {
  QFETCH(bool, toolkitDocument);
  // Three pictures at the bound of one picture; one body may show two of them.
  const QString first = m_folder->pictures() + QStringLiteral("/largest1.png");
  if (!QFile::exists(first)) {
    QImage largest(4096, 4096, QImage::Format_RGB32);
    largest.fill(Qt::blue);
    QVERIFY(largest.save(first));
  }
  for (const char *copy : {"/largest2.png", "/largest3.png"}) {
    if (!QFile::exists(m_folder->pictures() + QLatin1String(copy)))
      QVERIFY(QFile::copy(first, m_folder->pictures() + QLatin1String(copy)));
  }
  const QStringList names = {QStringLiteral("pictures:largest1.png"), QStringLiteral("pictures:largest2.png"),
                             QStringLiteral("pictures:largest3.png")};

  TextReader reader;
  TextDocument textDocument;
  QTextDocument *document = toolkitDocument ? reader.document() : &textDocument;
  const auto setBody = [&](const QString &body) {
    if (toolkitDocument)
      reader.setHtml(body);
    else
      textDocument.setHtml(body);
  };
  setBody(bodyWithPicture(names[0]) + bodyWithPicture(names[1]) + bodyWithPicture(names[2]));
  const quint64 decodes = BodyPictures::Testing::decodes();
  QCOMPARE(documentPicture(document, names[0]).size(), QSize(4096, 4096));
  QCOMPARE(documentPicture(document, names[1]).size(), QSize(4096, 4096));
  QVERIFY(isMissing(documentPicture(document, names[2])));
  QCOMPARE(BodyPictures::Testing::decodes() - decodes, quint64(2));

  // An edit that deletes a character gives the body no new budget: the third picture stays
  // refused. (A document tells its changes once it has a layout, as a shown one has.)
  QVERIFY(document->documentLayout() != nullptr);
  QTextCursor(document).deleteChar();
  QVERIFY(!document->isEmpty());
  QVERIFY(isMissing(documentPicture(document, names[2])));
  QCOMPARE(BodyPictures::Testing::decodes() - decodes, quint64(2));

  // The budget is the body's: the next body shown in the same document has its own.
  setBody(bodyWithPicture(names[2]));
  QCOMPARE(documentPicture(document, names[2]).size(), QSize(4096, 4096));
  QCOMPARE(BodyPictures::Testing::decodes() - decodes, quint64(3));
}

void TestBodyPictures::documentDecodeBudget_data() {
  QTest::addColumn<int>("side");     // of each square picture
  QTest::addColumn<int>("scans");    // of each JPEG; 0 for a PNG
  QTest::addColumn<int>("count");    // pictures the body names
  QTest::addColumn<int>("decoded");  // the first so many show, the others are missing
  // Each within the bounds of one picture (pixels, scans), and the first two within the body's
  // pixels: it is the work of decoding them together that is bounded.
  QTest::newRow("progressive JPEGs of 4,096 x 4,096, 64 scans") << 4096 << 64 << 2 << 0;
  QTest::newRow("progressive JPEGs of 4,096 x 4,096, 10 scans") << 4096 << 10 << 2 << 1;
  QTest::newRow("progressive JPEGs of 1,024 x 1,024, 64 scans") << 1024 << 64 << 4 << 3;
  QTest::newRow("JPEGs of 1,024 x 1,024, one scan") << 1024 << 1 << 4 << 4;
}

// The body's pictures share a budget of the work of decoding them: a picture past what is left of
// it is refused before the decoder runs, so that decoding a body's pictures stays within about a
// second however they are made.
void TestBodyPictures::documentDecodeBudget() {
  QFETCH(int, side);
  QFETCH(int, scans);
  QFETCH(int, count);
  QFETCH(int, decoded);
  QImage image(side, side, QImage::Format_RGB32);
  for (int y = 0; y < side; ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < side; ++x)
      line[x] = qRgb(x / 16, y / 16, (x + y) / 32);
  }
  QByteArray bytes;
  if (scans == 0) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));
  } else if (scans == 1) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "JPEG"));
  } else {
    bytes = CostlyPictures::jpegWithScans(image, scans, std::numeric_limits<int>::max());
  }
  QVERIFY(BodyPictures::withinDecodeBudget(bytes, scans == 0 ? "png" : "jpeg"));
  QString body;
  QStringList names;
  for (int picture = 0; picture < count; ++picture) {
    names += QStringLiteral("pictures:budget%1.pic").arg(picture);
    QVERIFY(writeFile(m_folder->pictures() + QStringLiteral("/budget%1.pic").arg(picture), bytes));
    body += bodyWithPicture(names.last());
  }

  const quint64 decodes = BodyPictures::Testing::decodes();
  TextDocument document;
  document.setHtml(body);
  for (int picture = 0; picture < count; ++picture)
    QCOMPARE(isMissing(documentPicture(&document, names[picture])), picture >= decoded);
  QCOMPARE(BodyPictures::Testing::decodes() - decodes, quint64(decoded));
}

void TestBodyPictures::decodeBudget_data() {
  using namespace CostlyPictures;
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("shown");
  const int scans = BodyPictures::MaximumJpegScans;
  QTest::newRow("progressive JPEG") << jpegWithScans(10) << true;
  QTest::newRow("JPEG at the bound of scans") << jpegWithScans(scans) << true;
  QTest::newRow("JPEG one scan past the bound") << jpegWithScans(scans + 1) << false;
  QTest::newRow("JPEG of ten thousand scans") << jpegWithScans(10000) << false;

  const QByteArray rows = pngRows(6, 5, false);
  const QByteArray interlaced = pngRows(6, 5, true);
  QTest::newRow("PNG") << png(6, 5, false, rows) << true;
  QTest::newRow("PNG one byte past its rows") << png(6, 5, false, rows + '\0') << false;
  QTest::newRow("interlaced PNG") << png(6, 5, true, interlaced) << true;
  QTest::newRow("interlaced PNG one byte past its rows") << png(6, 5, true, interlaced + '\0') << false;
  QTest::newRow("PNG of one pixel unpacking to a megabyte") << pngPastItsRows(1 << 20) << false;
  const int megabyte = 1 << 20;
  QTest::newRow("PNG with a packed text") << png(6, 5, false, rows, packedTextChunk("zTXt", megabyte)) << true;
  QTest::newRow("PNG with packed texts past the budget")
      << png(6, 5, false, rows, packedTextChunk("zTXt", 5 * megabyte) + packedTextChunk("zTXt", 5 * megabyte)) << false;
  QTest::newRow("PNG with a packed international text past the budget")
      << png(6, 5, false, rows, packedTextChunk("iTXt", 9 * megabyte)) << false;
  QTest::newRow("PNG with a colour profile past the budget")
      << png(6, 5, false, rows, packedTextChunk("iCCP", 9 * megabyte)) << false;

  QTest::newRow("GIF") << PictureFolder::goodGif() << true;
  QTest::newRow("GIF of one pixel whose codes stand for one") << gifStandingFor(1) << true;
  QTest::newRow("GIF of one pixel whose codes stand for 100,000") << gifStandingFor(100000) << false;
}

void TestBodyPictures::decodeBudget() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, shown);
  QVERIFY(bytes.size() < BodyPictures::MaximumPictureBytes);
  QVERIFY(writeFile(m_folder->pictures() + QStringLiteral("/costly.pic"), bytes));
  // Each is one the toolkit itself reads, at once.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QVERIFY(!QImageReader(&buffer).read().isNull());

  const quint64 decodes = BodyPictures::Testing::decodes();
  TextDocument document;
  document.setHtml(bodyWithPicture(QStringLiteral("pictures:costly.pic")));
  const QImage picture = documentPicture(&document, QStringLiteral("pictures:costly.pic"));
  QCOMPARE(isMissing(picture), !shown);
  // Refused before the decoder ran.
  QCOMPARE(BodyPictures::Testing::decodes() - decodes, quint64(shown ? 1 : 0));
}

namespace {
enum DirectoryChange { NoChange, LinkedFromTheStart, SwappedDuringTheLoad, LinkedInsideFromTheStart };
}

void TestBodyPictures::linkedDirectories_data() {
  QTest::addColumn<bool>("walk");
  QTest::addColumn<int>("change");
  QTest::addColumn<QString>("directory");
  for (const bool walk : {false, true}) {
    const char *how = walk ? "name by name" : "openat2";
    QTest::addRow("%s: real directories", how) << walk << int(NoChange) << QString();
    for (const char *directory : {"a", "a/b"}) {
      QTest::addRow("%s: %s a link from the start", how, directory)
          << walk << int(LinkedFromTheStart) << QString::fromLatin1(directory);
      QTest::addRow("%s: %s swapped for a link during the load", how, directory)
          << walk << int(SwappedDuringTheLoad) << QString::fromLatin1(directory);
      QTest::addRow("%s: %s a link that stays inside the picture directory", how, directory)
          << walk << int(LinkedInsideFromTheStart) << QString::fromLatin1(directory);
    }
  }
}

void TestBodyPictures::linkedDirectories() {
  QFETCH(bool, walk);
  QFETCH(int, change);
  QFETCH(QString, directory);
  // pictures/a/b/good.png is red; the same path beside the picture directory is blue.
  const PictureSeams seams;
  QTemporaryDir root;
  const QString pictures = root.filePath(QStringLiteral("pictures"));
  const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
  QImage picture(5, 3, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QVERIFY(QDir().mkpath(pictures + QStringLiteral("/a/b")));
  QVERIFY(picture.save(pictures + QStringLiteral("/a/b/good.png")));
  picture.fill(Qt::blue);
  QVERIFY(QDir().mkpath(elsewhere + QStringLiteral("/a/b")));
  QVERIFY(picture.save(elsewhere + QStringLiteral("/a/b/good.png")));
  QDir::setSearchPaths(QStringLiteral("pictures"), {pictures});
  BodyPictures::Testing::setNameWalk(walk);

  // The directory moves aside and a link to the same directory beside the picture directory
  // takes its name.
  const auto swap = [&] {
    return QFile::rename(pictures + QLatin1Char('/') + directory, root.filePath(QStringLiteral("moved"))) &&
           QFile::link(elsewhere + QLatin1Char('/') + directory, pictures + QLatin1Char('/') + directory);
  };
  // The directory moves to another name beside it and a link to that name takes its place: the
  // link never leaves the picture directory, and is still not followed.
  const auto linkInside = [&] {
    const QString linked = pictures + QLatin1Char('/') + directory;
    return QFile::rename(linked, QFileInfo(linked).path() + QStringLiteral("/inside")) &&
           ::symlink("inside", QFile::encodeName(linked).constData()) == 0;
  };
  bool swapped = false;
  if (change == LinkedFromTheStart)
    QVERIFY(swap());
  if (change == LinkedInsideFromTheStart)
    QVERIFY(linkInside());
  if (change == SwappedDuringTheLoad)
    BodyPictures::Testing::setBeforeResolve([&] { swapped = swapped || swap(); });

  TextDocument document;
  const QImage shown = documentPicture(&document, QStringLiteral("pictures:a/b/good.png"));
  QVERIFY(!shown.isNull());
  if (change == SwappedDuringTheLoad)
    QVERIFY(swapped);
  if (change == NoChange) {
    QCOMPARE(shown.size(), QSize(5, 3));
    QCOMPARE(shown.pixel(0, 0), QColor(Qt::red).rgb());
  } else {
    // The file is there through the link, yet never read.
    QVERIFY(QFile::exists(pictures + QStringLiteral("/a/b/good.png")));
    QVERIFY2(isMissing(shown), "a picture was read through a link");
  }
}

QTEST_MAIN(TestBodyPictures)
#include "tst_bodypictures.moc"
