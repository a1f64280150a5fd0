// Fuzzing of the HTML bodies of documents and messages as the editors and viewers take them:
// the bytes are decoded by the charset they name (decodeHtmlBytes), laid into the rich-text
// document of the editors and readers, written back as the editors save them (UTF-8 HTML) and
// read again as the next opening would. The input is the body's bytes.

#include "gui/lib/helpers.h"
#include "gui/widgets/textdocument.h"

#include <QGuiApplication>

#include <cstdint>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  setUp();
  const std::string body(reinterpret_cast<const char *>(data), size);
  TextDocument document;
  document.setHtml(decodeHtmlBytes(body));
  document.toPlainText();
  const QByteArray saved = document.toHtml(QByteArrayLiteral("utf-8")).toUtf8();
  TextDocument reopened;
  reopened.setHtml(decodeHtmlBytes(saved.toStdString()));
  return 0;
}
