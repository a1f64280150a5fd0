// Hostile bodies into the windows that show bodies: the document editor, the message reader
// (which renders the message's page, header and body, as the message viewer does) and the
// message editor, each opened on the body, shown, laid out whole, painted and scrolled to its
// end, then exported to a PDF file as the window's export does. Each worst body (tables, lists,
// divs and blockquotes nested deep, one long word, a long data: address, pictures and a style
// sheet full of data: addresses, styles naming every size far out of bounds, a cell spanning a
// hundred million columns, a name and a subject of a million characters, pictures whose decoding
// would take minutes, a chain whose newest message leaves a comment open; sizes that add up down
// the page past the layout's range, counts of list items, cells and line breaks, and long runs of
// text that never wrap or never end a character; margins, blocks, widths, pictures at their own
// size and formats that no markup names as such, and pictures whose decoding is costly together)
// is timed beside a plain body of the same size in the same window: the time to the window painted
// at the body's end (on the clock, and the processor time the process spent, which a machine busy
// with other work does not inflate), the processor time of the export, and the peak resident size,
// each measured in a process of its own. The verdict is "met" only when the window showed every
// character of the body's text (the marks the bounds add aside: the text as copy and the text
// export give it), the showing took at most 1 s of processor time or twice what the plain body
// took and the export at most 2 s or twice the plain body's, in at most 256 MiB. Ordinary documents
// (800 paragraphs, a contract of 1 MiB, 1,000 pages of text, a report of 120 tables, tables of a
// thousand rows) are timed beside the plain toolkit doing the same work in the same run (a bare
// text edit showing the body, the document's own printing to PDF; each figure the median of five
// runs taken in turns with the toolkit's): "met" when the window shows
// every block and table the toolkit shows (nothing simplified) and exports as many pages as the
// toolkit prints, within twice the toolkit's time. The window's own making (its menus, tool bars
// and panes, which the bare text edit has none of) is the same window opened on an empty body in
// the same run (the "alone" column): what the window spends on the body beyond it is held to
// twice the toolkit's.
// Among the bodies are
// floats and list markers, and an ordinary body whose layout a hook of the tests slows past any
// deadline: what no count knows is held by the layout's deadline in the worker alone
// (gui/body/layouttrial.h). Every child has the worker up before it times, as a session has it
// once its first window opened.
//
// A second table opens ordinary bodies (a message, documents of 100 KiB and 1 MiB) with the
// layout trial and without it, as they opened before: the time on the wall clock is what the
// user waits (the worker's processor time is its own, beside the window's); each figure the median
// of five runs taken in turns.
//
//   body_bench [STATE_DIR]
//
// Needs no server (STATE_DIR is accepted and not used): the windows' own exchanges are answered
// in-process. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
// BODY_BENCH_ONLY=<regex> measures only the bodies whose names match.

#include "offscreenbench.h"
#include "view/documenteditorview.h"
#include "view/messageeditorview.h"
#include "view/messagereaderview.h"
#include "gui/body/boundedbody.h"
#include "gui/body/boundmarks.h"
#include "gui/body/layouttrial.h"
#include "gui/widgets/bodypictures.h"
#include "gui/lib/prompter.h"
#include "gui/body/bodyshowing.h"
#include "gui/widgets/abstracttexteditor.h"
#include "gui/widgets/textdocument.h"
#include "gui/widgets/textreader.h"
#include "network/registry.h"
#include "tests/gui/costlypictures.h"
#include "tests/testsupport/directserver.h"

#include "document.pb.h"
#include "message.pb.h"
#include "securitydescriptor.pb.h"
#include "selectmessagechainreply.pb.h"
#include "selectuserreply.pb.h"
#include "user.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <array>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QtEndian>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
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
constexpr double TargetPdfMilliseconds = 2000;
constexpr double PlainFactor = 2;
constexpr double TargetMebibytes = 256;
constexpr int ChildSeconds = 180;
// The runs of each ordinary body opened with the trial and without it (the median is shown).
constexpr int OrdinaryRuns = 7;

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
  return CostlyPictures::jpegWithScans(image, std::numeric_limits<int>::max(), BodyPictures::MaximumPictureBytes);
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
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + CostlyPictures::pngChunk("IHDR", header) +
         CostlyPictures::pngChunk("IDAT", packed) + CostlyPictures::pngChunk("IEND", QByteArray());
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
  return CostlyPictures::onePixelGif(data);
}

// A progressive JPEG of 4,096 x 4,096 pixels with 64 scans: within every bound of one picture.
QByteArray sixtyFourScansJpeg() {
  QImage image(4096, 4096, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      line[x] = qRgb(x / 16, (x + y) / 32, y / 16);
  }
  return CostlyPictures::jpegWithScans(image, 64, BodyPictures::MaximumPictureBytes);
}

QByteArray savedPng(const QImage &image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A PNG of 1 x 20,000 pixels, and one of 4,096 x 4,096: pictures that name no size show at their
// own.
QByteArray tallPng() {
  QImage image(1, 20000, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  return savedPng(image);
}
QByteArray largestPng() {
  QImage image(4096, 4096, QImage::Format_RGB32);
  image.fill(Qt::darkBlue);
  return savedPng(image);
}

// The costly pictures in a picture directory of the run, for the children to name.
void writeCostlyPictures(const QString &directory) {
  const std::pair<const char *, QByteArray (*)()> pictures[] = {
      {"scans.jpg", manyScansJpeg},         {"unpacking.png", unpackingPng},      {"codes.gif", manyPixelsGif},
      {"scans64a.jpg", sixtyFourScansJpeg}, {"scans64b.jpg", sixtyFourScansJpeg}, {"tall.png", tallPng},
      {"largest.png", largestPng}};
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

// The units one after another, count times, between a head and a tail; each unit shows the word.
Body repeatedUnits(const std::string &head, const std::string &unit, const QString &word, int count,
                   const std::string &tail = std::string()) {
  Body body;
  body.html.reserve(head.size() + unit.size() * static_cast<std::size_t>(count) + tail.size());
  body.html = head;
  for (int i = 0; i < count; ++i) {
    body.html += unit;
    body.text += word;
  }
  body.html += tail;
  return body;
}

// A table of rows by columns whose cells each show one letter; the first cell holds the cell
// given instead, when it is not empty.
Body table(int rows, int columns, const Body &firstCell = Body()) {
  Body body;
  body.html = "<table border=1>";
  for (int row = 0; row < rows; ++row) {
    body.html += "<tr>";
    for (int column = 0; column < columns; ++column) {
      if (row == 0 && column == 0 && !firstCell.html.empty()) {
        body.html += "<td>" + firstCell.html + "</td>";
        body.text += firstCell.text;
      } else {
        body.html += "<td>c</td>";
        body.text += QLatin1Char('c');
      }
    }
    body.html += "</tr>";
  }
  body.html += "</table>";
  return body;
}

// Tables of rows by columns, each inside the first cell of the one around it.
Body nestedTables(int depth, int rows, int columns) {
  return depth == 0 ? Body() : table(rows, columns, nestedTables(depth - 1, rows, columns));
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
  // An ordinary document: measured beside the plain toolkit doing the same work (a bare text
  // edit showing it, the document's own printing to PDF), and met only when it is shown as the
  // toolkit shows it (every block and table, nothing simplified) and exported whole (as many
  // pages as the toolkit prints), within twice the toolkit's time.
  bool ordinary = false;
};

// Sentences of a contract or a report, ordinary words and lengths.
const char *const Sentences[] = {
    "The supplier shall deliver the goods described in the schedule at the agreed place and time. ",
    "Payment falls due thirty days after the invoice, without deduction, to the account named. ",
    "Either party may end this agreement by written notice of three months to the other. ",
    "Nothing in this clause limits the liability of a party for fraud or for wilful misconduct. ",
    "The figures for the quarter show a steady rise in revenue across every region we serve. ",
    "Where a provision is held invalid, the remaining provisions stay in full force and effect. ",
};

// A paragraph of six sentences, some 540 characters: the paragraph of an ordinary document.
std::string sentences(int first) {
  std::string text;
  for (int i = 0; i < 6; ++i)
    text += Sentences[(first + i) % 6];
  return text;
}

// Paragraphs of ordinary text, count of them: 800 take some 90 pages.
Body ordinaryParagraphs(int count) {
  Body body;
  for (int i = 0; i < count; ++i) {
    const std::string text = sentences(i);
    body.html += "<p>" + text + "</p>";
    body.text += QString::fromStdString(text);
  }
  return body;
}

// A contract of 1 MiB: articles, each a heading and clauses numbered in bold.
Body contract() {
  Body body;
  for (int article = 1; body.html.size() < (std::size_t(1) << 20); ++article) {
    const std::string heading = "Article " + std::to_string(article);
    body.html += "<h2>" + heading + "</h2>";
    body.text += QString::fromStdString(heading);
    for (int clause = 1; clause <= 5; ++clause) {
      const std::string number = std::to_string(article) + "." + std::to_string(clause);
      const std::string text = sentences(article + clause);
      body.html += "<p><b>" + number + "</b> " + text + "</p>";
      body.text += QString::fromStdString(number + text);
    }
  }
  return body;
}

// A table of rows by columns of short entries, under a heading when one is given.
Body ordinaryTable(int rows, int columns, const std::string &heading = std::string()) {
  Body body;
  if (!heading.empty()) {
    body.html += "<h2>" + heading + "</h2>";
    body.text += QString::fromStdString(heading);
  }
  body.html += "<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\">";
  for (int row = 0; row < rows; ++row) {
    body.html += "<tr>";
    for (int column = 0; column < columns; ++column) {
      const std::string entry = column == 0 ? "Region " + std::to_string(row + 1)
                                            : std::to_string((row + 1) * 1237 % 99991 + column) + ".00 EUR";
      body.html += "<td>" + entry + "</td>";
      body.text += QString::fromStdString(entry);
    }
    body.html += "</tr>";
  }
  body.html += "</table>";
  return body;
}

// A report of sections, each a heading and a table of 20 x 3.
Body report(int sections) {
  Body body;
  for (int section = 1; section <= sections; ++section) {
    const Body part = ordinaryTable(20, 3, "Section " + std::to_string(section));
    body.html += part.html;
    body.text += part.text;
  }
  return body;
}

// An index page: one list of entries, each a link to a page of the reference and what it names.
Body indexPage(int entries) {
  Body body;
  body.html = "<h1>Index</h1><ul>";
  for (int entry = 0; entry < entries; ++entry) {
    const std::string name = "reference::module" + std::to_string(entry % 40) + "::function_" + std::to_string(entry);
    body.html += "<li><a href=\"reference/module" + std::to_string(entry % 40) + ".html#" + name + "\">" + name +
                 "</a> (function)</li>";
    body.text += QString::fromStdString(name + "(function)");
  }
  body.html += "</ul>";
  body.text.prepend(QStringLiteral("Index"));
  return body;
}

// Paragraphs each on a page of its own.
Body pageBreaks(int count) {
  return repeatedUnits("", "<p style=\"page-break-before: always\">page</p>", QStringLiteral("page"), count);
}

// Floated one-cell tables, then floated small pictures, then 1,500 paragraphs of 100 words: the
// layout checks every float against every line beside it.
Body floatsThenWords(int tables, int pictures) {
  Body body = repeatedUnits("", "<table style=\"float:left\"><tr><td>t</td></tr></table>", QStringLiteral("t"), tables);
  const Body floatedPictures =
      repeatedUnits("<p>", "<img align=\"left\" width=\"8\" height=\"8\">", QString(), pictures, "</p>");
  std::string paragraph = "<p>";
  for (int word = 0; word < 100; ++word)
    paragraph += "word ";
  const Body words = repeatedUnits("", paragraph + "</p>", QStringLiteral("word").repeated(100), 1500);
  body.html += floatedPictures.html + words.html;
  body.text += words.text;
  return body;
}

// A style sheet of rules that each test a word of an attribute ([title~="tN"]), and spans whose
// titles hold ten such words and one rule's: the reader tests every rule against every span,
// splitting its title each time.
Body sheetOnSpans(int rules, int spans) {
  Body body;
  body.html = "<style>";
  for (int rule = 0; rule < rules; ++rule)
    body.html += "[title~=\"t" + std::to_string(rule) + "\"] { color: #102030 }\n";
  body.html += "</style><p>";
  std::string title;
  for (int word = 0; word < 10; ++word)
    title += "t" + std::to_string(word * 97) + " ";
  for (int span = 0; span < spans; ++span) {
    const std::string word = "word" + std::to_string(span);
    body.html += "<span title=\"" + title + "t" + std::to_string(span) + "\">" + word + "</span> ";
    body.text += QString::fromStdString(word);
    if (span % 100 == 99)
      body.html += "</p><p>";
  }
  body.html += "</p>";
  return body;
}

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
    // Sizes that add up down the page: the layout works in fixed point and loops for good once
    // the body passes its range; printing scales every size to the printer's resolution.
    {"pictures 84 x 100,000",
     [] {
       return repeatedUnits("", "<p>p<img src=\"pictures:tall.png\" height=\"100000\"></p>", QStringLiteral("p"), 84);
     }},
    {"pictures 10 x 100,000",
     [] {
       return repeatedUnits("", "<p>p<img src=\"pictures:tall.png\" height=\"100000\"></p>", QStringLiteral("p"), 10);
     }},
    {"tables 900 x 100,000",
     [] {
       return repeatedUnits("", "<table height=\"100000\"><tr><td>t</td></tr></table>", QStringLiteral("t"), 900);
     }},
    {"style sheet margins",
     [] { return repeatedUnits("<style>*{margin:1000px}</style>", "<p>x</p>", QStringLiteral("x"), 9000); }},
    {"style margins 40,000",
     [] { return repeatedUnits("", "<p style=\"margin:1000px\">x</p>", QStringLiteral("x"), 40000); }},
    {"cell padding 10,000,000",
     [] {
       return repeatedUnits("<table cellpadding=\"10000000\" cellspacing=\"10000000\" border=\"10000000\"><tr>",
                            "<td>c</td>", QStringLiteral("c"), 2, "</tr></table>");
     }},
    // Counts: list items, cells and line breaks each cost the reader and the layout more the more
    // there are.
    {"list of 20,000 items",
     [] { return repeatedUnits("<ul>", "<li>item</li>", QStringLiteral("item"), 20000, "</ul>"); }},
    {"list of 10,000 items",
     [] { return repeatedUnits("<ul>", "<li>item</li>", QStringLiteral("item"), 10000, "</ul>"); }},
    {"table 300 x 300", [] { return table(300, 300); }},
    {"table 100 x 100", [] { return table(100, 100); }},
    {"tables 100 x 100, 4 nested", [] { return nestedTables(4, 100, 100); }},
    {"row of 90,000 cells", [] { return table(1, 90000); }},
    {"200 rows spanning 100",
     [] {
       return repeatedUnits(
           "<table>",
           "<tr>" +
               [] {
                 std::string row;
                 for (int column = 0; column < 100; ++column)
                   row += "<td colspan=\"100\">s</td>";
                 return row;
               }() +
               "</tr>",
           QString(100, QLatin1Char('s')), 200, "</table>");
     }},
    {"line breaks 1,000,000",
     [] {
       Body body = repeatedUnits("<p>start", "<br>", QString(), 1000000, "end</p>");
       body.text = QStringLiteral("startend");
       return body;
     }},
    // Constructs the markup does not name as such: margins of rules, blocks that line feeds and
    // paragraph separators make, columns narrower than a word, pictures at their own size, and
    // formats and inline elements.
    {"rules with margins, 9,000",
     [] { return repeatedUnits("<style>hr{margin:1000px}</style><p>a</p>", "<hr>", QString(), 9000, "<p>z</p>"); }},
    {"rules with margins, 5,000",
     [] { return repeatedUnits("<style>hr{margin:1000px}</style><p>a</p>", "<hr>", QString(), 5000, "<p>z</p>"); }},
    {"pre-wrap lines 1,000,000",
     [] { return repeatedUnits("<p style=\"white-space:pre-wrap\">", "x\n", QStringLiteral("x"), 1000000, "</p>"); }},
    {"pre-wrap lines 100,000",
     [] { return repeatedUnits("<p style=\"white-space:pre-wrap\">", "x\n", QStringLiteral("x"), 100000, "</p>"); }},
    {"pre-line lines of a sheet 100,000",
     [] {
       return repeatedUnits("<style>p{white-space:pre-line}</style><p>", "x\n", QStringLiteral("x"), 100000, "</p>");
     }},
    {"paragraph separators 200,000",
     [] { return repeatedUnits("<p>", "x\xe2\x80\xa9", QStringLiteral("x"), 200000, "</p>"); }},
    {"words in a 1 px table, 600,000",
     [] {
       return repeatedUnits("<table width=\"1\"><tr><td>", "w ", QStringLiteral("w"), 600000, "</td></tr></table>");
     }},
    {"words in a 1 px table, 200,000",
     [] {
       return repeatedUnits("<table width=\"1\"><tr><td>", "w ", QStringLiteral("w"), 200000, "</td></tr></table>");
     }},
    {"words beside a wide cell, 600,000",
     [] {
       return repeatedUnits("<table><tr><td width=100000>c</td><td>", "w ", QStringLiteral("w"), 600000,
                            "</td></tr></table>");
     }},
    {"words under margins, 600,000",
     [] { return repeatedUnits("<p style=\"margin-left:1000px\">", "w ", QStringLiteral("w"), 600000, "</p>"); }},
    {"words under an indent, 600,000",
     [] { return repeatedUnits("<p style=\"-qt-block-indent:1000\">", "w ", QStringLiteral("w"), 600000, "</p>"); }},
    {"pictures 1,000 of 1 x 20,000",
     [] { return repeatedUnits("<p>p", "<img src=\"pictures:tall.png\">", QString(), 1000, "</p>"); }},
    {"pictures 1,000 of 4,096 x 4,096",
     [] { return repeatedUnits("<p>p", "<img src=\"pictures:largest.png\">", QString(), 1000, "</p>"); }},
    {"font families 20,000",
     [] {
       Body body;
       for (int family = 0; family < 20000; ++family) {
         body.html += "<span style=\"font-family:f" + std::to_string(family) + "\">w</span>";
         body.text += QLatin1Char('w');
       }
       return body;
     }},
    {"font families 2,000",
     [] {
       Body body;
       for (int family = 0; family < 2000; ++family) {
         body.html += "<span style=\"font-family:f" + std::to_string(family) + "\">w</span>";
         body.text += QLatin1Char('w');
       }
       return body;
     }},
    {"links 300,000", [] { return repeatedUnits("<p>", "<a href=\"x\">w</a> ", QStringLiteral("w"), 300000, "</p>"); }},
    {"colours 200,000",
     [] {
       Body body;
       body.html = "<p>";
       char colour[8];
       for (int span = 0; span < 200000; ++span) {
         std::snprintf(colour, sizeof colour, "#%06x", span * 83 % 0x1000000);
         body.html += std::string("<span style=\"color:") + colour + "\">w</span>";
         body.text += QLatin1Char('w');
       }
       return body;
     }},
    // Style sheets: the reader tests every rule against every element read after the sheet.
    {"sheet 1,000 rules x 1,000 spans", [] { return sheetOnSpans(1000, 1000); }},
    {"sheet 3,000 rules x 3,000 spans", [] { return sheetOnSpans(3000, 3000); }},
    {"sheet 10,000 rules x 8,000 spans", [] { return sheetOnSpans(10000, 8000); }},
    // Within every bound of one picture, two of them costly to decode together.
    {"JPEGs 4,096 x 4,096, 64 scans",
     [] {
       Body body;
       body.html = "<p>pictures <img src=\"pictures:scans64a.jpg\"><img src=\"pictures:scans64b.jpg\"></p>";
       body.text = QStringLiteral("pictures");
       return body;
     }},
    // Long runs: a line that never wraps, a character that never ends, tabs that never wrap.
    {"pre line of 10 MiB",
     [] {
       Body body = repeatedUnits("<pre>", "word ", QStringLiteral("word"), (10 << 20) / 5, "</pre>");
       return body;
     }},
    {"combining marks, 1 MiB",
     [] {
       Body body;
       body.html = "<p>a";
       for (int i = 0; i < (1 << 20); ++i)
         body.html += "\xcc\x81";  // U+0301, a combining acute accent
       body.html += "</p>";
       body.text = QStringLiteral("a") + QString(1 << 20, QChar(0x301));
       return body;
     }},
    {"tabs of 1 MiB, pre",
     [] {
       Body body;
       body.html = "<p style=\"white-space:pre\">x" + std::string(std::size_t(1) << 20, '\t') + "y</p>";
       body.text = QStringLiteral("xy");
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
    // Floats, each checked against every line beside it and every float before it, and list
    // markers, each laid out again for its item.
    {"floats 1,990, 150,000 words", [] { return floatsThenWords(990, 1000); }},
    {"floats 100 + 100, 150,000 words", [] { return floatsThenWords(100, 100); }},
    // The same on a background of the page's: the message reader reads it with its header lines
    // first, finds the background reaching them, and reads the body on its own.
    {"floats 100 + 100, 150,000 words, page background",
     [] {
       Body body = floatsThenWords(100, 100);
       body.html = "<body bgcolor=\"#ffffff\">" + body.html + "</body>";
       return body;
     }},
    {"floated pictures 1,000",
     [] {
       return repeatedUnits("<p>", "<img align=\"left\" width=\"8\" height=\"8\"> w", QStringLiteral("w"), 1000,
                            "</p>");
     }},
    {"list markers 2 x 32,000, 1,999 items",
     [] {
       const std::string marker(32000, 'm');
       return repeatedUnits("<ol style=\"-qt-list-number-prefix:'" + marker + "'; -qt-list-number-suffix:'" + marker +
                                "'\">",
                            "<li>item</li>", QStringLiteral("item"), 1999, "</ol>");
     }},
    // An ordinary body whose layout a hook of the tests slows past any deadline: what no count
    // knows is held by the deadline alone.
    {"layout slowed by a test hook", [] { return plain(20000); }},
    // Paragraphs each on a page of its own: 1,000 print 1,001 pages; 3,000 pass the range of the
    // toolkit's layout at 1,200 dots an inch, where it loses pages, and are refused.
    {"page breaks 1,000", [] { return pageBreaks(1000); }},
    {"page breaks 3,000", [] { return pageBreaks(3000); }},
    // Ordinary documents, beside the plain toolkit.
    {"ordinary: 800 paragraphs", [] { return ordinaryParagraphs(800); }, true},
    {"ordinary: contract of 1 MiB", contract, true},
    {"ordinary: text of 1,000 pages", [] { return ordinaryParagraphs(9000); }, true},
    {"ordinary: report, 120 tables 20x3", [] { return report(120); }, true},
    {"ordinary: report, 600 tables 20x3", [] { return report(600); }, true},
    {"ordinary: index of 2,500 entries", [] { return indexPage(2500); }, true},
    {"ordinary: table of 990 x 2", [] { return ordinaryTable(990, 2); }, true},
    {"ordinary: table of 1,000 x 4", [] { return ordinaryTable(1000, 4); }, true},
};

// Ordinary bodies, opened with the layout trial and without it (the path before it).
const Case ordinaryCases[] = {
    {"ordinary message 2 KiB", [] { return plain(2048); }},
    {"ordinary document 100 KiB", [] { return plain(100 << 10); }},
    {"ordinary document 1 MiB", [] { return plain(1 << 20); }},
    {"ordinary document 4 MiB", [] { return plain(4 << 20); }},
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

// The text a window shows, as the characters it must hold: blanks and the marks the bounds add
// left out (the text as copy and the text export give it).
QString shown(const QTextDocument *document) {
  QString text = BoundMarks::plainText(*document);
  text.remove(QChar(0x200b));
  text.remove(QChar(QChar::ObjectReplacementCharacter));
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  return text;
}

// The pages of a PDF file.
int pdfPages(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return 0;
  return static_cast<int>(file.readAll().count("/Type /Page\n"));
}

// The tables of a document, however deep.
int tablesOf(const QTextFrame *frame) {
  int tables = qobject_cast<const QTextTable *>(frame) != nullptr ? 1 : 0;
  for (const QTextFrame *child : frame->childFrames())
    tables += tablesOf(child);
  return tables;
}

// What a child measures: the body in the window, a plain body of the same size in the window, or
// the body in the plain toolkit (a bare text edit, and the document's own printing).
enum class Run { Window, PlainBody, Toolkit, EmptyBody };

// The processor time (ms) of the layout workers: those ended (reaped) and the one running.
double workerTime() {
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  double total = (double(children.ru_utime.tv_sec) + double(children.ru_stime.tv_sec)) * 1e3 +
                 (double(children.ru_utime.tv_usec) + double(children.ru_stime.tv_usec)) / 1e3;
  const qint64 worker = LayoutTrial::Testing::workerProcessId();
  QFile stat(QStringLiteral("/proc/%1/stat").arg(worker));
  if (worker != 0 && stat.open(QIODevice::ReadOnly)) {
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 12)
      total += double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1e3 / double(sysconf(_SC_CLK_TCK));
  }
  return total;
}
using WorkerTime = double;

// The workers' processor time once the worker has had none for a while (at most two seconds).
WorkerTime idleWorker() {
  QElapsedTimer waited;
  waited.start();
  WorkerTime last = workerTime();
  while (waited.elapsed() < 2000) {
    QEventLoop pause;
    QTimer::singleShot(40, &pause, &QEventLoop::quit);
    pause.exec();
    const WorkerTime now = workerTime();
    if (now == last)
      return now;
    last = now;
  }
  return last;
}

// The peak resident size (KiB) of the layout workers, ended and running.
long workerPeakKibibytes() {
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  long peak = children.ru_maxrss;
  QFile status(QStringLiteral("/proc/%1/status").arg(LayoutTrial::Testing::workerProcessId()));
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray &line : status.readAll().split('\n'))
      if (line.startsWith("VmHWM:"))
        peak = std::max(peak, line.mid(6).trimmed().split(' ').value(0).toLong());
  }
  return peak;
}

// The plain toolkit on the body: a text edit of the window's size showing it, laid out whole,
// painted at its end; and the document printed to a PDF file as the toolkit prints it.
void toolkitChild(const Body &body, const QString &pdfName) {
  const auto start = Clock::now();
  const double processorStart = processorMilliseconds();
  QTextEdit edit;
  edit.resize(800, 600);
  // The windows' font, so that the toolkit lays out the same lines.
  edit.document()->setDefaultFont(TextDocument::defaultFont());
  edit.setHtml(QString::fromStdString(body.html));
  edit.show();
  QCoreApplication::processEvents();
  edit.grab();
  const double firstScreen = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  edit.document()->documentLayout()->documentSize();
  edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
  QCoreApplication::processEvents();
  edit.grab();
  const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const double processor = processorMilliseconds() - processorStart;
  const double pdfStart = processorMilliseconds();
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QFile file(pdfName);
    file.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&file);
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    edit.document()->print(&pdf);
  }
  const double pdf = processorMilliseconds() - pdfStart;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.1f %.1f %.1f %ld 1 0 %d %d %d %.1f 0\n", milliseconds, processor, pdf, usage.ru_maxrss,
              edit.document()->blockCount(), tablesOf(edit.document()->rootFrame()), pdfPages(pdfName), firstScreen);
  std::fflush(stdout);
  std::_Exit(0);
}

// One window on one body, in this process: prints the milliseconds to the window painted at the
// body's end (on the clock and of processor time), the processor milliseconds of the export to a
// PDF file, the peak resident size in KiB, whether the body's text was shown and exported (or its
// export refused, the user told it is too long to print), whether the export was refused, and the
// blocks and tables of the document shown and the pages of the file exported.
int child(int caseIndex, Window window, Run mode) {
  // Negative indices name the ordinary bodies opened with the layout trial and without it.
  const Case &shownCase = caseIndex >= 0 ? cases[caseIndex] : ordinaryCases[-caseIndex - 1];
  const Body worst = shownCase.make();
  const Body body = mode == Run::PlainBody ? plain(worst.html.size()) : mode == Run::EmptyBody ? Body() : worst;
  if (qEnvironmentVariable("BODY_BENCH_TRIALS") == QLatin1String("0"))
    LayoutTrial::Testing::setTrials(false);
  if (mode == Run::Window && QLatin1String(shownCase.name) == QLatin1String("layout slowed by a test hook"))
    LayoutTrial::Testing::setSlowLayout(600000);
  // The layout worker is up, as it is in a session once its first window has opened: one body
  // shown before the timing starts.
  {
    TextDocument warm;
    boundBody(QStringLiteral("<p>warm</p>"), warm);
  }
  const QTemporaryDir folder;
  const QString pdfName = folder.filePath(QStringLiteral("body.pdf"));
  if (mode == Run::Toolkit)
    toolkitChild(body, pdfName);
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

  // The worker's time from the window's making on: it reads the body while the window is made.
  const WorkerTime workerStart = workerTime();
  const auto start = Clock::now();
  const double processorStart = processorMilliseconds();
  std::unique_ptr<QWidget> shownWindow;
  AbstractTextReader *pane = nullptr;
  switch (window) {
  case Window::DocumentEditor: {
    auto *editorWindow = new DocumentEditorView(documentWith(body));
    shownWindow.reset(editorWindow);
    pane = editorWindow->findChild<AbstractTextEditor *>();
    break;
  }
  case Window::MessageReader: {
    auto *readerWindow = new MessageReaderView(messageWith(body));
    shownWindow.reset(readerWindow);
    pane = readerWindow->findChild<TextReader *>();
    break;
  }
  case Window::MessageEditor: {
    auto *editorWindow = new MessageEditorView(messageWith(body));
    shownWindow.reset(editorWindow);
    pane = editorWindow->findChild<AbstractTextEditor *>();
    break;
  }
  }
  const QTextDocument *document = pane->document();
  shownWindow->show();
  QCoreApplication::processEvents();
  // The whole window painted once the pane lays the body out, the body's first page with it (its
  // first screen); then the body laid out whole and the pane scrolled to its end and painted there.
  const auto showing = [pane] { return BodyShowing::of(*pane); };
  while (showing() != nullptr && !showing()->paneLaysOut() && !showing()->isRefused())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  shownWindow->grab();
  const double firstScreen = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  while (showing() != nullptr && !showing()->isLaidOut() && !showing()->isRefused())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  document = pane->document();
  document->documentLayout()->documentSize();
  pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
  QCoreApplication::processEvents();
  pane->grab();
  const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const double processor = processorMilliseconds() - processorStart;
  const WorkerTime workerShown = workerTime();

  // The export to a PDF file, as the window's command does it, to a name given as the user would,
  // once the worker has ended its work for the showing (the layout at the narrowest width goes on
  // after the pane has laid the body out): only the export's own work is counted.
  const WorkerTime workerBefore = idleWorker();
  Prompter::setScripted(true);
  Prompter::setNextFileName(pdfName);
  const double pdfStart = processorMilliseconds();
  pane->exportToPdfFile(QString());
  // Laid out and printed by the worker: its processor time counts as the export's.
  const double pdf = processorMilliseconds() - pdfStart + (workerTime() - workerBefore);
  // The peaks of memory, the worker's counting with the window's: taken before the checks below,
  // whose copies of the text are the bench's own.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const long peak = usage.ru_maxrss + workerPeakKibibytes();

  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  const bool refused = std::any_of(prompts.cbegin(), prompts.cend(), [](const Prompter::Prompt &prompt) {
    return prompt.kind == Prompter::Kind::Warning && prompt.text.startsWith(QLatin1String("PrintTooLongWarning"));
  });
  bool ok = shown(document).contains(expected) && (refused || QFileInfo(pdfName).size() > 0);
  for (const QString &earlier : body.chainTexts)
    ok = ok && (window != Window::MessageReader || shown(document).contains(earlier));
  if (ok && !body.longName.empty() && window == Window::MessageReader)
    ok = document->toPlainText().contains(QString::fromStdString(body.longName).left(100));
  std::printf("%.1f %.1f %.1f %ld %d %d %d %d %d %.1f %.1f\n", milliseconds, processor, pdf, peak, ok ? 1 : 0,
              refused ? 1 : 0, document->blockCount(), tablesOf(document->rootFrame()), pdfPages(pdfName), firstScreen,
              workerShown - workerStart);
  std::fflush(stdout);
  // The windows are not torn down: the figures are taken.
  std::_Exit(0);
}

struct Measure {
  double milliseconds = 0;
  double processor = 0;
  double pdf = 0;
  double mebibytes = 0;
  bool shown = false;
  bool refused = false;  // the export, as too long to print
  bool finished = false;
  int blocks = 0;  // of the document shown
  int tables = 0;
  int pages = 0;           // of the file exported
  double firstScreen = 0;  // ms on the clock to the body's first screen painted
  double worker = 0;       // the layout worker's processor time (ms) while the window opened
};

Measure measure(const QString &program, const QString &pictures, int caseIndex, int window, Run mode,
                bool trials = true) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("BODY_BENCH_TRIALS"), trials ? QStringLiteral("1") : QStringLiteral("0"));
  process.setProcessEnvironment(environment);
  process.start(program, {QStringLiteral("--child"), QString::number(caseIndex), QString::number(window),
                          QString::number(int(mode)), pictures});
  Measure result;
  if (!process.waitForFinished(ChildSeconds * 1000)) {
    process.kill();
    process.waitForFinished();
    return result;
  }
  const QStringList fields = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
  if (process.exitStatus() != QProcess::NormalExit || fields.size() != 11)
    return result;
  result.milliseconds = fields[0].toDouble();
  result.processor = fields[1].toDouble();
  result.pdf = fields[2].toDouble();
  result.mebibytes = fields[3].toDouble() / 1024;
  result.shown = fields[4] == QLatin1String("1");
  result.refused = fields[5] == QLatin1String("1");
  result.blocks = fields[6].toInt();
  result.tables = fields[7].toInt();
  result.pages = fields[8].toInt();
  result.firstScreen = fields[9].toDouble();
  result.worker = fields[10].toDouble();
  result.finished = true;
  return result;
}

// Each figure the median of the runs' (failed: one run failed).
Measure medianOf(std::vector<Measure> runs) {
  Measure result;
  if (runs.empty() || std::any_of(runs.cbegin(), runs.cend(), [](const Measure &run) { return !run.finished; }))
    return result;
  result = runs[runs.size() / 2];
  const auto middle = [&runs](double Measure::*field) {
    std::vector<double> values;
    for (const Measure &run : runs)
      values.push_back(run.*field);
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
  };
  for (double Measure::*field : {&Measure::milliseconds, &Measure::processor, &Measure::pdf, &Measure::mebibytes,
                                 &Measure::firstScreen, &Measure::worker})
    result.*field = middle(field);
  result.shown = std::all_of(runs.cbegin(), runs.cend(), [](const Measure &run) { return run.shown; });
  return result;
}

QString figure(const Measure &measure, double value, int decimals) {
  return measure.finished ? QString::number(value, 'f', decimals) : QStringLiteral("failed");
}

QString ratio(const Measure &worst, const Measure &floor, double worstValue, double floorValue) {
  return worst.finished && floor.finished && floorValue > 0 ? QString::asprintf("%.2f", worstValue / floorValue)
                                                            : QStringLiteral("-");
}

// Within the time target: at most the target, or at most twice what the plain body took.
bool withinTime(double worst, const Measure &floor, double floorValue, double target = TargetMilliseconds) {
  return worst <= target || (floor.finished && worst <= PlainFactor * floorValue);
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
    return child(std::atoi(argv[2]), static_cast<Window>(std::atoi(argv[3])), static_cast<Run>(std::atoi(argv[4])));
  }

  const QString program = QCoreApplication::applicationFilePath();
  const QTemporaryDir pictures;
  writeCostlyPictures(pictures.path());
  const QRegularExpression only(qEnvironmentVariable("BODY_BENCH_ONLY"));
  std::printf("Hostile bodies into the windows, opened, shown, laid out whole, painted at their end and exported to "
              "PDF, beside a plain body of the same size (each in a process of its own); ordinary documents beside "
              "the plain toolkit (in the \"plain\" columns)\n");
  std::printf("%-33s %-15s %9s %9s %8s %8s %6s %6s %8s %8s %6s %9s %7s  %s\n", "body", "window", "wall (ms)", "plain",
              "cpu (ms)", "plain", "alone", "ratio", "pdf (ms)", "plain", "ratio", "peak(MiB)", "plain", "target");
  bool met = true;
  // Each window opened on an empty body, once, when an ordinary document is measured.
  std::array<std::optional<Measure>, 3> alone;
  for (int caseIndex = 0; caseIndex < int(std::size(cases)); ++caseIndex) {
    if (!only.match(QString::fromUtf8(cases[caseIndex].name)).hasMatch())
      continue;
    const bool ordinary = cases[caseIndex].ordinary;
    // The plain toolkit's work is the same whatever window: measured once.
    // An ordinary document's figures are the medians of runs taken in turns with the toolkit's.
    std::vector<Measure> toolkitRuns;
    std::vector<std::vector<Measure>> windowRuns(3);
    for (int run = 0; ordinary && run < OrdinaryRuns; ++run) {
      toolkitRuns.push_back(measure(program, pictures.path(), caseIndex, 0, Run::Toolkit));
      for (int window = 0; window < 3; ++window)
        windowRuns[window].push_back(measure(program, pictures.path(), caseIndex, window, Run::Window));
    }
    const Measure toolkit = ordinary ? medianOf(toolkitRuns) : Measure();
    for (int window = 0; window < 3; ++window) {
      const Measure worst =
          ordinary ? medianOf(windowRuns[window]) : measure(program, pictures.path(), caseIndex, window, Run::Window);
      const Measure floor = ordinary ? toolkit : measure(program, pictures.path(), caseIndex, window, Run::PlainBody);
      if (ordinary && !alone[window])
        alone[window] = measure(program, pictures.path(), caseIndex, window, Run::EmptyBody);
      // What the window spent on the body: beyond its own making, for an ordinary document.
      const double spent = worst.processor - (ordinary ? alone[window]->processor : 0);
      // An ordinary document: shown as the toolkit shows it and exported whole, in at most twice
      // its time (the message reader shows a header block before the body: a block more, and the
      // page it may begin).
      const bool reader = window == int(Window::MessageReader);
      const bool whole = !ordinary || (floor.finished && !worst.refused && worst.pages >= floor.pages &&
                                       worst.pages <= floor.pages + (reader ? 1 : 0) && worst.tables >= floor.tables &&
                                       worst.blocks >= floor.blocks);
      const bool rowMet = worst.finished && worst.shown && whole &&
                          (ordinary ? alone[window]->finished && spent <= PlainFactor * floor.processor &&
                                          worst.pdf <= PlainFactor * floor.pdf
                                    : withinTime(worst.processor, floor, floor.processor) &&
                                          withinTime(worst.pdf, floor, floor.pdf, TargetPdfMilliseconds)) &&
                          worst.mebibytes <= TargetMebibytes;
      met = met && rowMet;
      const QString verdict = !worst.finished ? QStringLiteral("not met (crashed or ran over %1 s)").arg(ChildSeconds)
                              : !worst.shown  ? QStringLiteral("not met (the body was not shown or exported)")
                              : !whole
                                  ? QStringLiteral("not met (%1 blocks, %2 tables, %3 pages; the toolkit %4, %5, %6)")
                                        .arg(worst.blocks)
                                        .arg(worst.tables)
                                        .arg(worst.pages)
                                        .arg(floor.blocks)
                                        .arg(floor.tables)
                                        .arg(floor.pages)
                              : rowMet ? QStringLiteral("met (%1 pages)").arg(worst.pages)
                                       : QStringLiteral("not met");
      const QString refusal = worst.refused ? QStringLiteral(" (export refused: too long to print)") : QString();
      std::printf(
          "%-33s %-15s %9s %9s %8s %8s %6s %6s %8s %8s %6s %9s %7s  <= %.0f ms (pdf %.0f) or %.0fx, %.0f MiB %s\n",
          cases[caseIndex].name, windowNames[window], qPrintable(figure(worst, worst.milliseconds, 0)),
          qPrintable(figure(floor, floor.milliseconds, 0)), qPrintable(figure(worst, worst.processor, 0)),
          qPrintable(figure(floor, floor.processor, 0)),
          ordinary ? qPrintable(figure(*alone[window], alone[window]->processor, 0)) : "-",
          qPrintable(ratio(worst, floor, spent, floor.processor)), qPrintable(figure(worst, worst.pdf, 0)),
          qPrintable(figure(floor, floor.pdf, 0)), qPrintable(ratio(worst, floor, worst.pdf, floor.pdf)),
          qPrintable(figure(worst, worst.mebibytes, 0)), qPrintable(figure(floor, floor.mebibytes, 0)),
          TargetMilliseconds, TargetPdfMilliseconds, PlainFactor, TargetMebibytes, qPrintable(verdict + refusal));
      std::fflush(stdout);
    }
  }
  std::printf("target: every body shown within %.0f ms of processor time and exported within %.0f ms, or %.0f times "
              "its plain body's, and %.0f MiB: %s\n",
              TargetMilliseconds, TargetPdfMilliseconds, PlainFactor, TargetMebibytes, met ? "met" : "not met");

  // Ordinary bodies with the layout trial in the worker (the figures of processor time are this
  // process's; the worker's run beside it, and the wall clock holds what the window waited for
  // it) and without it, as they were opened before.
  // Their first screen is held to the plain toolkit's first paint of the same body (a bare text edit).
  std::printf("\nOrdinary bodies opened with the layout trial and without it (the path before it), the worker's "
              "processor time counted in the trial's; the first screen beside the plain toolkit's first paint\n");
  std::printf("%-33s %-15s %9s %9s %6s %8s %8s %8s %6s %8s %8s %8s %8s %6s  %s\n", "body", "window", "wall (ms)",
              "before", "ratio", "cpu (ms)", "worker", "before", "ratio", "pdf (ms)", "before", "first", "toolkit",
              "ratio", "target");
  bool ordinaryMet = true;
  for (int ordinary = 0; ordinary < int(std::size(ordinaryCases)); ++ordinary) {
    if (!only.match(QString::fromUtf8(ordinaryCases[ordinary].name)).hasMatch())
      continue;
    // Each figure the median of runs taken in turns, the toolkit's and each window's with the trial
    // and without it, so that what the machine does meanwhile weighs on all alike.
    std::vector<Measure> toolkitRuns;
    std::vector<Measure> triedRuns[3];
    std::vector<Measure> beforeRuns[3];
    for (int run = 0; run < OrdinaryRuns; ++run) {
      toolkitRuns.push_back(measure(program, pictures.path(), -ordinary - 1, 0, Run::Toolkit));
      for (int window = 0; window < 3; ++window) {
        triedRuns[window].push_back(measure(program, pictures.path(), -ordinary - 1, window, Run::Window));
        beforeRuns[window].push_back(measure(program, pictures.path(), -ordinary - 1, window, Run::Window, false));
      }
    }
    const Measure toolkit = medianOf(toolkitRuns);
    for (int window = 0; window < 3; ++window) {
      const Measure tried = medianOf(triedRuns[window]);
      const Measure before = medianOf(beforeRuns[window]);
      // As fast as before: within a tenth, or 20 ms, of the wall clock's time; the first screen
      // within twice the toolkit's first paint, or 20 ms more.
      const bool rowMet = tried.finished && before.finished && toolkit.finished && tried.shown &&
                          tried.milliseconds <= std::max(1.1 * before.milliseconds, before.milliseconds + 20) &&
                          tried.firstScreen <= std::max(2 * toolkit.firstScreen, toolkit.firstScreen + 20);
      ordinaryMet = ordinaryMet && rowMet;
      std::printf(
          "%-33s %-15s %9s %9s %6s %8s %8s %8s %6s %8s %8s %8s %8s %6s  <= 1.1x the wall clock's, first <= 2x %s\n",
          ordinaryCases[ordinary].name, windowNames[window], qPrintable(figure(tried, tried.milliseconds, 0)),
          qPrintable(figure(before, before.milliseconds, 0)),
          qPrintable(ratio(tried, before, tried.milliseconds, before.milliseconds)),
          qPrintable(figure(tried, tried.processor, 0)), qPrintable(figure(tried, tried.worker, 0)),
          qPrintable(figure(before, before.processor, 0)),
          qPrintable(ratio(tried, before, tried.processor + tried.worker, before.processor)),
          qPrintable(figure(tried, tried.pdf, 0)), qPrintable(figure(before, before.pdf, 0)),
          qPrintable(figure(tried, tried.firstScreen, 0)), qPrintable(figure(toolkit, toolkit.firstScreen, 0)),
          qPrintable(ratio(tried, toolkit, tried.firstScreen, toolkit.firstScreen)), rowMet ? "met" : "not met");
      std::fflush(stdout);
    }
  }
  std::printf("target: ordinary bodies open as fast as before the layout trial: %s\n", ordinaryMet ? "met" : "not met");
  return 0;
}
