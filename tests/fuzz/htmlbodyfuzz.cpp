// Fuzzing of the HTML bodies of documents and messages as the editors and viewers take them:
// the bytes are decoded by the charset they name and read into the rich-text document of the
// editors and readers through the bounds (decodeHtmlBody), laid out at a reader's width (which
// loads the pictures the body names and measures its tables, lists and frames), printed to a PDF
// file at a printer's resolution as the windows print it (through the bounds of a printed body),
// written back as the editors save them (UTF-8 HTML) and read again as the next opening would.
// The input is the body's bytes.
//
// The toolkit's reader and layout carry no coverage of their own, so the fuzzer would see one
// body much like another: what the document came to hold (the kinds of blocks, frames, tables,
// lists and pictures, the format properties in use, the sizes laid out) is counted into
// libFuzzer's extra counters instead, and a body that builds something new is kept.
//
// Every body is bounded on the way in (boundBody): a document that still holds more tables
// inside one another than the bounds allow stops the run, as does a saved body that still names
// a mark of the bounds (boundmarks.h), and (in scripts/fuzz.sh and the corpus replay) a body that
// takes more than a second. fuzz_seeds writes the smallest body of each kind that took more than
// a second before the budgets bounded it (slow-*); the corpus holds those the replay takes within
// half a second. The rest (blocks of line feeds and paragraph separators, words under a margin or
// beside a wide cell, links, line breaks) take this target most of its second, as they take the
// windows, where body_bench measures them against a plain body of their size.

#include "gui/body/bodyprinting.h"
#include "gui/body/boundedbody.h"
#include "gui/body/boundmarks.h"
#include "gui/lib/helpers.h"
#include "gui/widgets/textdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void setUp() {
  static QGuiApplication *application = nullptr;
  if (application != nullptr)
    return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_htmlbody";
  static char *argv[] = {name, nullptr};
  application = new QGuiApplication(argc, argv);
}

// libFuzzer reads this section as coverage; elsewhere it is an unused array.
constexpr std::size_t FeatureCount = 4096;
__attribute__((section("__libfuzzer_extra_counters"))) std::uint8_t features[FeatureCount];

void count(std::size_t kind, std::size_t value) {
  std::uint8_t &counter = features[(kind * 131 + value) % FeatureCount];
  if (counter < 255)
    ++counter;
}

// A size in powers of two, so that larger bodies count as new only now and then.
std::size_t bucket(qreal size) {
  std::size_t bits = 0;
  for (qint64 value = static_cast<qint64>(qBound<qreal>(0, size, 1e9)); value > 0; value >>= 1)
    ++bits;
  return bits;
}

void countFormat(std::size_t kind, const QTextFormat &format) {
  count(kind, static_cast<std::size_t>(format.objectType()));
  const QMap<int, QVariant> properties = format.properties();
  for (auto property = properties.cbegin(); property != properties.cend(); ++property)
    count(kind + 1, static_cast<std::size_t>(property.key()));
}

void countFrame(QTextFrame *frame, std::size_t depth) {
  count(2, depth < 8 ? depth : 8);
  countFormat(3, frame->frameFormat());
  if (auto *table = qobject_cast<QTextTable *>(frame))
    count(5, bucket(table->rows()) * 16 + bucket(table->columns()));
  for (QTextFrame *child : frame->childFrames())
    countFrame(child, depth + 1);
}

void countDocument(const QTextDocument &document) {
  countFrame(document.rootFrame(), 0);
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    countFormat(6, block.blockFormat());
    if (QTextList *list = block.textList()) {
      // The list styles are small negative numbers: the sum is a small index.
      const int style = list->format().style() + 16;
      count(8, static_cast<std::size_t>(style));
    }
    count(9, bucket(block.layout() != nullptr ? block.layout()->lineCount() : 0));
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat format = fragment.fragment().charFormat();
      countFormat(10, format);
      if (format.isImageFormat()) {
        const QString name = format.toImageFormat().name();
        count(12, static_cast<std::size_t>(name.startsWith(QLatin1String("pictures:"))) * 4 +
                      static_cast<std::size_t>(name.startsWith(QLatin1Char(':'))) * 2 +
                      static_cast<std::size_t>(name.contains(QLatin1Char('/'))));
      }
    }
  }
  count(13, bucket(document.size().height()));
  count(14, bucket(document.pageCount()));
}

// How many tables the frame holds inside one another.
int tableDepth(QTextFrame *frame) {
  int deepest = 0;
  for (QTextFrame *child : frame->childFrames())
    deepest = std::max(deepest, tableDepth(child));
  return deepest + (qobject_cast<QTextTable *>(frame) != nullptr ? 1 : 0);
}

// Prints the document as the windows print it: as it stands, or its plain form where the bounds
// of a printed body change it, without the bounds' marks; nothing when it is too long to print.
void print(const QTextDocument &document) {
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  QPdfWriter writer(&pdf);
  writer.setResolution(1200);
  printBoundedBody(document, writer);
}

void checkBounded(const QTextDocument &document) {
  const int depth = tableDepth(document.rootFrame());
  if (depth > BodyBounds::MaximumTableDepth) {
    std::fprintf(stderr, "the body holds %d tables inside one another\n", depth);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  setUp();
  const std::string body(reinterpret_cast<const char *>(data), size);
  TextDocument document;
  decodeHtmlBody(body, document);
  checkBounded(document);
  document.setTextWidth(640);
  countDocument(document);
  print(document);
  if (BoundMarks::plainTextSize(document) != BoundMarks::plainText(document).size()) {
    std::fprintf(stderr, "the plain text's size is counted other than it is made\n");
    std::abort();
  }
  const QByteArray saved = BoundMarks::html(document).toUtf8();
  if (BoundMarks::namesMark(QString::fromUtf8(saved))) {
    std::fprintf(stderr, "the saved body holds a mark of the bounds\n");
    std::abort();
  }
  TextDocument reopened;
  decodeHtmlBody(saved.toStdString(), reopened);
  checkBounded(reopened);
  return 0;
}
