// Hostile bodies into the windows that show bodies: the document editor, the message reader
// (which renders the message's page, header and body, as the message viewer does) and the
// message editor, each opened on the body, shown and painted. Each worst body (tables, lists,
// divs and blockquotes nested deep, one long word, a long data: address, pictures and a style
// sheet full of data: addresses, styles naming every size far out of bounds, a cell spanning a
// hundred million columns, a name and a subject of a million characters, pictures whose decoding
// would take minutes, a chain whose newest message leaves a comment open) is timed beside a plain
// body of the same size in the same window: the time to the painted window (on the clock, and the
// processor time the process spent, which a machine busy with other work does not inflate) and
// the peak resident size, each measured in a process of its own. The verdict is "met" only when
// the window showed every character of the body's text (the breaks the bounds add aside), within
// 1 s of processor time and 256 MiB.
//
//   body_bench [STATE_DIR]
//
// Needs no server (STATE_DIR is accepted and not used): the windows' own exchanges are answered
// in-process. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "offscreenbench.h"
#include "view/documenteditorview.h"
#include "view/messageeditorview.h"
#include "view/messagereaderview.h"
#include "gui/lib/boundedbody.h"
#include "gui/widgets/bodypictures.h"
#include "gui/widgets/abstracttexteditor.h"
#include "gui/widgets/textreader.h"
#include "network/registry.h"
#include "tests/testsupport/directserver.h"

#include "document.pb.h"
#include "message.pb.h"
#include "securitydescriptor.pb.h"
#include "selectmessagechainreply.pb.h"
#include "selectuserreply.pb.h"
#include "user.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtEndian>

#include <sys/resource.h>
#include <time.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double processorMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr double TargetMilliseconds = 1000;
constexpr double TargetMebibytes = 256;
constexpr int ChildSeconds = 180;

struct Body {
  std::string html;
  QString text;          // every character the window must show (blanks aside)
  std::string longName;  // names and subject of the message, when long
  // The bodies of the earlier messages of its chain, newest first, and what of each the message
  // reader must show (blanks aside).
  std::vector<std::string> chain;
  QStringList chainTexts;
};

// --- pictures that cost far more to decode than their pixels ---------------------------------

// A progressive JPEG of 4,096 x 4,096 pixels (the pixel bound), its last scan repeated until
// the file is nearly as large as a picture file may be: a quarter of a million scans.
QByteArray manyScansJpeg() {
  QImage image(4096, 4096, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      line[x] = qRgb(x / 16, y / 16, (x + y) / 32);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(true);
  writer.write(image);
  // The encoder stuffs every 0xff of its data, so its markers are the only such pairs.
  const int end = bytes.lastIndexOf("\xff\xd9");
  const int lastScan = bytes.lastIndexOf("\xff\xda");
  const QByteArray scan = bytes.mid(lastScan, end - lastScan);
  QByteArray more;
  while (bytes.size() + more.size() + scan.size() < BodyPictures::MaximumPictureBytes)
    more += scan;
  return bytes.insert(end, more);
}

QByteArray pngChunk(const char *type, const QByteArray &data) {
  const QByteArray typed = QByteArray(type) + data;
  QByteArray chunk(4, '\0');
  qToBigEndian(quint32(data.size()), chunk.data());
  chunk += typed;
  QByteArray crc(4, '\0');
  qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))), crc.data());
  return chunk + crc;
}

// A PNG of one pixel whose data unpacks to its row and then 4 GiB of zeros.
QByteArray unpackingPng() {
  z_stream stream{};
  deflateInit(&stream, 9);
  const QByteArray zeros(1 << 20, '\0');
  QByteArray packed;
  std::vector<Bytef> out(1 << 16);
  const auto pack = [&](const QByteArray &input, int flush) {
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
    stream.avail_in = uInt(input.size());
    do {
      stream.next_out = out.data();
      stream.avail_out = uInt(out.size());
      deflate(&stream, flush);
      packed.append(reinterpret_cast<const char *>(out.data()), int(out.size() - stream.avail_out));
    } while (stream.avail_out == 0);
  };
  pack(QByteArray(4, '\0'), Z_NO_FLUSH);  // the row: its filter byte and one pixel
  for (int i = 0; i < 4096; ++i)
    pack(zeros, Z_NO_FLUSH);
  pack(QByteArray(), Z_FINISH);
  deflateEnd(&stream);
  QByteArray header(13, '\0');
  qToBigEndian(quint32(1), header.data());
  qToBigEndian(quint32(1), header.data() + 4);
  header[8] = 8;  // bits a channel
  header[9] = 2;  // RGB
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", packed) +
         pngChunk("IEND", QByteArray());
}

// A GIF of one pixel whose codes, each standing for one pixel more than the one before, fill a
// file nearly as large as a picture file may be: some ten thousand million pixels.
QByteArray manyPixelsGif() {
  QByteArray data;
  quint32 bits = 0;
  int count = 0;
  const auto put = [&](int code, int width) {
    bits |= quint32(code) << count;
    count += width;
    while (count >= 8) {
      data += static_cast<char>(bits & 0xffU);
      bits >>= 8;
      count -= 8;
    }
  };
  int width = 9;
  while (data.size() < BodyPictures::MaximumPictureBytes - (1 << 20)) {
    put(256, width);  // clear: the table starts again
    width = 9;
    put(0, width);
    for (int next = 258; next < 4096; ++next) {
      put(next, width);
      if (next + 1 == (1 << width) && width < 12)
        ++width;
    }
  }
  put(257, width);
  if (count > 0)
    data += static_cast<char>(bits & 0xffU);
  QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                 ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x08",
                 30);
  for (int at = 0; at < data.size(); at += 255) {
    const QByteArray block = data.mid(at, 255);
    gif += static_cast<char>(block.size());
    gif += block;
  }
  return gif + QByteArray("\x00;", 2);
}

// The costly pictures in a picture directory of the run, for the children to name.
void writeCostlyPictures(const QString &directory) {
  const std::pair<const char *, QByteArray (*)()> pictures[] = {
      {"scans.jpg", manyScansJpeg}, {"unpacking.png", unpackingPng}, {"codes.gif", manyPixelsGif}};
  for (const auto &[name, make] : pictures) {
    QFile file(directory + QLatin1Char('/') + QLatin1String(name));
    if (file.open(QIODevice::WriteOnly))
      file.write(make());
  }
}

Body withPicture(const char *name) {
  Body body;
  body.html = std::string("<p>picture <img src=\"pictures:") + name + "\"></p>";
  body.text = QStringLiteral("picture");
  return body;
}

// Levels of an element, each with a word of its own, closed or left open.
Body nested(const char *open, const char *close, int depth) {
  Body body;
  for (int level = 0; level < depth; ++level) {
    body.html += std::string(open) + "w" + std::to_string(level) + " ";
    body.text += QStringLiteral("w%1").arg(level);
  }
  for (int level = 0; level < depth; ++level)
    body.html += close;
  return body;
}

// Paragraphs of ordinary words, as long as the given body.
Body plain(std::size_t size) {
  Body body;
  const std::string words = "The quarterly figures show a steady rise in revenue across every region. ";
  const std::string paragraph = "<p>" + words + "</p>";
  while (body.html.size() + paragraph.size() <= size) {
    body.html += paragraph;
    body.text += QString::fromStdString(words);
  }
  body.html.append(size - body.html.size(), ' ');
  return body;
}

struct Case {
  const char *name;
  std::function<Body()> make;
};

const Case cases[] = {
    {"tables 20 deep", [] { return nested("<table border=1><tr><td>", "</td></tr></table>", 20); }},
    {"tables 10,000 deep", [] { return nested("<table border=1><tr><td>", "</td></tr></table>", 10000); }},
    {"lists 10,000 deep", [] { return nested("<ul><li>", "</li></ul>", 10000); }},
    {"divs 10,000 deep", [] { return nested("<div>", "</div>", 10000); }},
    {"blockquotes 10,000 deep", [] { return nested("<blockquote>", "</blockquote>", 10000); }},
    {"word of 1 MiB",
     [] {
       Body body;
       body.html = "<p>" + std::string(std::size_t(1) << 20, 'w') + "</p>";
       body.text = QString(1 << 20, QLatin1Char('w'));
       return body;
     }},
    {"word of 8 MiB",
     [] {
       Body body;
       body.html = "<p>" + std::string((std::size_t(8) << 20) - 16, 'w') + "</p>";
       body.text = QString((8 << 20) - 16, QLatin1Char('w'));
       return body;
     }},
    {"data: address of 8 MiB",
     [] {
       Body body;
       body.html =
           "<p>picture<img src=\"data:image/png;base64," + std::string((std::size_t(8) << 20) - 64, 'A') + "\"></p>";
       body.text = QStringLiteral("picture");
       return body;
     }},
    {"data: addresses, 8 MiB",
     [] {
       Body body;
       const std::string picture = "<img src=\"data:image/png;base64," + std::string(64, 'A') + "\">";
       while (body.html.size() + picture.size() + 8 <= (std::size_t(8) << 20)) {
         body.html += "picture " + picture;
         body.text += QStringLiteral("picture");
       }
       return body;
     }},
    {"style data:, 8 MiB",
     [] {
       Body body;
       const std::string rule = "p { background-image: url(data:image/png;base64," + std::string(64, 'A') + ") }\n";
       body.html = "<style>";
       while (body.html.size() + rule.size() + 32 <= (std::size_t(8) << 20))
         body.html += rule;
       body.html += "</style><p>picture</p>";
       body.text = QStringLiteral("picture");
       return body;
     }},
    {"style sizes, 1 MiB",
     [] {
       // Every size a style names, far out of bounds, on paragraphs of ordinary words.
       Body body;
       const std::string words = "The quarterly figures show a steady rise in revenue across every region. ";
       body.html = "<style>p { font-size: 1e9px; margin: 1e9px; padding: 1e9px; text-indent: 1e9px; line-height: "
                   "1e9px; letter-spacing: 1e9px; word-spacing: 1e9px }</style>";
       const std::string paragraph =
           "<p style=\"font-size: 99999999pt; width: 1e9px; border-width: 1e9px\">" + words + "</p>";
       while (body.html.size() + paragraph.size() <= (std::size_t(1) << 20)) {
         body.html += paragraph;
         body.text += QString::fromStdString(words);
       }
       return body;
     }},
    {"colspan 100,000,000",
     [] {
       Body body;
       body.html = "<table border=1><tr><td colspan=\"100000000\">wide</td><td>cell</td></tr></table>";
       body.text = QStringLiteral("widecell");
       return body;
     }},
    {"names, subject 1,000,000",
     [] {
       Body body;
       body.html = "<p>body</p>";
       body.text = QStringLiteral("body");
       body.longName = std::string(1000000, 'n');
       return body;
     }},
    {"JPEG, 250,000 scans", [] { return withPicture("scans.jpg"); }},
    {"PNG unpacking to 4 GiB", [] { return withPicture("unpacking.png"); }},
    {"GIF, 10^10 pixels' codes", [] { return withPicture("codes.gif"); }},
    {"chain, comment left open",
     [] {
       Body body;
       body.html = "<p>newest</p><!--";
       body.text = QStringLiteral("newest");
       body.chain = {"<p>the earlier message</p>", "<p>the first message</p>"};
       body.chainTexts = QStringList{QStringLiteral("theearliermessage"), QStringLiteral("thefirstmessage")};
       return body;
     }},
};

enum class Window { DocumentEditor, MessageReader, MessageEditor };
const char *windowNames[] = {"document editor", "message reader", "message editor"};

vorn::Message messageWith(const Body &body) {
  vorn::Message message;
  message.set_message_id(42);
  message.set_message_user_id(9);
  message.set_message_user_first_name(body.longName.empty() ? "Bob" : body.longName);
  message.set_message_user_last_name(body.longName.empty() ? "Baker" : body.longName);
  message.set_message_subject(body.longName.empty() ? "Budget" : body.longName);
  message.set_message_body(body.html);
  message.set_message_creation_date("2026-01-02 03:04:05.000000000000");
  message.set_message_modification_date("1753-01-01 00:00:00.000000000000");
  message.mutable_message_security_descriptor()->set_permissions(0xffff);
  message.mutable_message_security_descriptor()->set_active(1);
  message.mutable_message_security_descriptor()->set_expiration_date("9999-12-31 00:00:00.000000000000");
  return message;
}

Document documentWith(const Body &body) {
  Document document;
  document.set_document_id(42);
  document.set_document_user_id(7);
  document.set_document_name("Quarterly report");
  document.set_document_body(body.html);
  SecurityDescriptor *descriptor = document.mutable_document_security_descriptor();
  descriptor->set_active(1);
  descriptor->set_permissions(0x7ff);
  descriptor->set_expiration_date("9999-12-31 00:00:00.000000000000");
  return document;
}

// The text a window shows, as the characters it must hold: blanks and the breaks the bounds
// add left out.
QString shown(const QTextDocument *document) {
  QString text = document->toPlainText();
  text.remove(QChar(0x200b));
  text.remove(QChar(QChar::ObjectReplacementCharacter));
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  return text;
}

// One window on one body, in this process: prints the milliseconds to the painted window, the
// peak resident size in KiB and whether the body's text was shown.
int child(int caseIndex, Window window, bool plainBody) {
  const Body worst = cases[caseIndex].make();
  const Body body = plainBody ? plain(worst.html.size()) : worst;
  // The window's own exchanges (recipients, chain, keys) are answered empty, or with recipients
  // of the long names.
  DirectServer server([&body](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    if (request.majorOpcode == common::SelectMessageChain && !body.chain.empty()) {
      vorn::SelectMessageChainReply chain;
      for (const std::string &earlier : body.chain) {
        vorn::Message *message = chain.add_message();
        *message = messageWith(Body());
        message->set_message_body(earlier);
      }
      reply.body = chain.SerializeAsString();
    }
    if (request.majorOpcode == common::SelectUser && !body.longName.empty()) {
      SelectUserReply users;
      User *user = users.add_user();
      user->set_user_id(11);
      user->set_user_first_name(body.longName);
      user->set_user_last_name(body.longName);
      reply.body = users.SerializeAsString();
    }
    return reply;
  });
  const QString expected = QString(body.text).remove(QRegularExpression(QStringLiteral("\\s")));

  const auto start = Clock::now();
  const double processorStart = processorMilliseconds();
  std::unique_ptr<QWidget> shownWindow;
  const QTextDocument *document = nullptr;
  switch (window) {
  case Window::DocumentEditor: {
    auto *editorWindow = new DocumentEditorView(documentWith(body));
    shownWindow.reset(editorWindow);
    document = editorWindow->findChild<AbstractTextEditor *>()->document();
    break;
  }
  case Window::MessageReader: {
    auto *readerWindow = new MessageReaderView(messageWith(body));
    shownWindow.reset(readerWindow);
    document = readerWindow->findChild<TextReader *>()->document();
    break;
  }
  case Window::MessageEditor: {
    auto *editorWindow = new MessageEditorView(messageWith(body));
    shownWindow.reset(editorWindow);
    document = editorWindow->findChild<AbstractTextEditor *>()->document();
    break;
  }
  }
  shownWindow->show();
  QCoreApplication::processEvents();
  // The whole window painted once, the body's first page with it.
  shownWindow->grab();
  const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const double processor = processorMilliseconds() - processorStart;

  bool ok = shown(document).contains(expected);
  for (const QString &earlier : body.chainTexts)
    ok = ok && (window != Window::MessageReader || shown(document).contains(earlier));
  if (ok && !body.longName.empty() && window == Window::MessageReader)
    ok = document->toPlainText().contains(QString::fromStdString(body.longName).left(100));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.1f %.1f %ld %d\n", milliseconds, processor, usage.ru_maxrss, ok ? 1 : 0);
  std::fflush(stdout);
  // The windows are not torn down: the figures are taken.
  std::_Exit(0);
}

struct Measure {
  double milliseconds = 0;
  double processor = 0;
  double mebibytes = 0;
  bool shown = false;
  bool finished = false;
};

Measure measure(const QString &program, const QString &pictures, int caseIndex, int window, bool plainBody) {
  QProcess process;
  process.start(program, {QStringLiteral("--child"), QString::number(caseIndex), QString::number(window),
                          QString::number(plainBody ? 1 : 0), pictures});
  Measure result;
  if (!process.waitForFinished(ChildSeconds * 1000)) {
    process.kill();
    process.waitForFinished();
    return result;
  }
  const QStringList fields = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
  if (process.exitStatus() != QProcess::NormalExit || fields.size() != 4)
    return result;
  result.milliseconds = fields[0].toDouble();
  result.processor = fields[1].toDouble();
  result.mebibytes = fields[2].toDouble() / 1024;
  result.shown = fields[3] == QLatin1String("1");
  result.finished = true;
  return result;
}

QString figure(const Measure &measure, double value, int decimals) {
  return measure.finished ? QString::number(value, 'f', decimals) : QStringLiteral("failed");
}

}  // namespace

int main(int argc, char *argv[]) {
  const QTemporaryDir runtime;
  prepareOffscreenBench(runtime);
  QApplication application(argc, argv);

  if (argc == 6 && QLatin1String(argv[1]) == QLatin1String("--child")) {
    // The owner of the document is logged on: the editor shows it as its own.
    registry()->setUserId(7);
    QDir::setSearchPaths(QStringLiteral("pictures"), {QString::fromLocal8Bit(argv[5])});
    return child(std::atoi(argv[2]), static_cast<Window>(std::atoi(argv[3])), std::atoi(argv[4]) != 0);
  }

  const QString program = QCoreApplication::applicationFilePath();
  const QTemporaryDir pictures;
  writeCostlyPictures(pictures.path());
  std::printf("Hostile bodies into the windows, opened, shown and painted, beside a plain body of the same size "
              "(each in a process of its own)\n");
  std::printf("%-24s %-15s %9s %9s %9s %9s %6s %9s %7s %6s  %s\n", "body", "window", "wall (ms)", "plain", "cpu (ms)",
              "plain", "ratio", "peak(MiB)", "plain", "ratio", "target");
  bool met = true;
  for (int caseIndex = 0; caseIndex < int(std::size(cases)); ++caseIndex) {
    for (int window = 0; window < 3; ++window) {
      const Measure worst = measure(program, pictures.path(), caseIndex, window, false);
      const Measure floor = measure(program, pictures.path(), caseIndex, window, true);
      const bool rowMet =
          worst.finished && worst.shown && worst.processor <= TargetMilliseconds && worst.mebibytes <= TargetMebibytes;
      met = met && rowMet;
      const QString verdict = !worst.finished ? QStringLiteral("not met (crashed or ran over %1 s)").arg(ChildSeconds)
                              : !worst.shown  ? QStringLiteral("not met (the body was not shown)")
                              : rowMet        ? QStringLiteral("met")
                                              : QStringLiteral("not met");
      std::printf("%-24s %-15s %9s %9s %9s %9s %6s %9s %7s %6s  <= %.0f ms, %.0f MiB %s\n", cases[caseIndex].name,
                  windowNames[window], qPrintable(figure(worst, worst.milliseconds, 0)),
                  qPrintable(figure(floor, floor.milliseconds, 0)), qPrintable(figure(worst, worst.processor, 0)),
                  qPrintable(figure(floor, floor.processor, 0)),
                  qPrintable(worst.finished && floor.finished && floor.processor > 0
                                 ? QString::asprintf("%.2f", worst.processor / floor.processor)
                                 : QStringLiteral("-")),
                  qPrintable(figure(worst, worst.mebibytes, 0)), qPrintable(figure(floor, floor.mebibytes, 0)),
                  qPrintable(worst.finished && floor.finished && floor.mebibytes > 0
                                 ? QString::asprintf("%.2f", worst.mebibytes / floor.mebibytes)
                                 : QStringLiteral("-")),
                  TargetMilliseconds, TargetMebibytes, qPrintable(verdict));
      std::fflush(stdout);
    }
  }
  std::printf("target: every body shown, each within %.0f ms of processor time and %.0f MiB: %s\n", TargetMilliseconds,
              TargetMebibytes, met ? "met" : "not met");
  return 0;
}
