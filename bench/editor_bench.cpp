// Bodies into the document editor: the document editor window opened on a document of 1 MiB
// and of 8 MiB (the largest body) and shown, against QTextDocument::setHtml of the same text
// alone (with its decoding from UTF-8), seven rounds each; the verdict is "met" only when the
// window held the body's whole text in every round. Then the edits of much of the text that the
// layout worker tries first: the whole of the 1 MiB document given another size, and a megabyte of
// text pasted at its end, each from the command to the text laid out again, with the layout trial
// and without it (the same build), in turns.
//
//   editor_bench [STATE_DIR]
//
// Needs no server (STATE_DIR is accepted and not used). Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise; settings go to the toolkit's test store.

#include "offscreenbench.h"
#include "view/documenteditorview.h"
#include "gui/body/bodyshowing.h"
#include "gui/body/layouttrial.h"
#include "gui/widgets/abstracttexteditor.h"
#include "gui/lib/freedmemory.h"
#include "network/registry.h"

#include "document.pb.h"
#include "securitydescriptor.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const double Target = 1.2;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A body of `size` bytes as the editor saves them: a rich-text page of paragraphs with bold,
// italic and coloured runs, list items and a small table now and then, and non-ASCII letters.
std::string body(std::size_t size) {
  const std::string head = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/"
                           "strict.dtd\">\n<html><head><meta name=\"qrichtext\" content=\"1\" /><meta "
                           "http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" /></head><body "
                           "style=\" font-family:'Verdana'; font-size:10pt;\">\n";
  const std::string tail = "</body></html>";
  const std::string pieces[] = {
      "<p style=\"margin-top:0px; margin-bottom:0px;\">The quarterly figures show a steady rise in <span "
      "style=\" font-weight:600;\">revenue</span> across every region, with the caf\xc3\xa9 chain in "
      "Z\xc3\xbcrich ahead of plan.</p>\n",
      "<p style=\"margin-top:0px; margin-bottom:0px;\"><span style=\" font-style:italic;\">Note:</span> the "
      "figures are provisional until the audit closes; <span style=\" color:#aa0000;\">do not "
      "forward</span>.</p>\n",
      "<ul style=\"margin-top: 0px; margin-bottom: 0px;\"><li>Review the supplier contracts</li><li>Agree the "
      "travel budget</li><li>Plan the na\xc3\xafve user study</li></ul>\n",
      "<table border=\"1\" cellspacing=\"2\" cellpadding=\"0\"><tr><td><p>Region</p></td><td><p>Q1</p></td>"
      "<td><p>Q2</p></td></tr><tr><td><p>North</p></td><td><p>1,204</p></td><td><p>1,377</p></td></tr></table>\n",
  };
  std::string html = head;
  for (std::size_t i = 0; html.size() + tail.size() < size; ++i) {
    const std::string &piece = pieces[i % 10 == 9 ? 3 : i % 3];
    if (html.size() + piece.size() + tail.size() > size)
      break;
    html += piece;
  }
  html.append(size - html.size() - tail.size(), ' ');
  return html + tail;
}

Document documentWith(const std::string &html) {
  Document document;
  document.set_document_id(42);
  document.set_document_user_id(7);
  document.set_document_name("Quarterly report");
  document.set_document_body(html);
  SecurityDescriptor *descriptor = document.mutable_document_security_descriptor();
  descriptor->set_active(1);
  descriptor->set_permissions(0x7ff);
  descriptor->set_expiration_date("9999-12-31 00:00:00.000000000000");
  return document;
}

struct Row {
  double editor = 1e30;
  double floor = 1e30;
  bool bodyArrived = true;  // in every round the window showed the whole body
};

Row measure(std::size_t size, int rounds) {
  const std::string html = body(size);
  const Document document = documentWith(html);
  Row row;
  for (int round = 0; round < rounds; ++round) {
    QString expected;
    // Each timing starts from the same heap: what an earlier window's close left to the event
    // loop (the freed memory handed back) is done first, and the floor's freed memory is handed
    // back as well.
    const auto settle = [] {
      QCoreApplication::processEvents();
      releaseFreedMemory();
    };
    settle();
    {
      const auto start = Clock::now();
      QTextDocument text;
      text.setHtml(QString::fromUtf8(html.data(), static_cast<int>(html.size())));
      row.floor = std::min(row.floor, milliseconds(Clock::now() - start));
      expected = text.toPlainText();
    }
    settle();
    {
      const auto start = Clock::now();
      DocumentEditorView window(document);
      window.show();
      QCoreApplication::processEvents();
      // Until the body is in the window: the layout worker reads it first.
      const AbstractTextEditor *edit = window.findChild<AbstractTextEditor *>();
      const auto showing = [edit] { return edit != nullptr ? BodyShowing::of(*edit) : nullptr; };
      while (showing() != nullptr && !showing()->isShown() && !showing()->isRefused())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      row.editor = std::min(row.editor, milliseconds(Clock::now() - start));
      // Counts only when the window holds the body's text.
      row.bodyArrived = row.bodyArrived && edit != nullptr && edit->document()->toPlainText() == expected;
    }
  }
  return row;
}

enum class Edit { Size, Paste };

// One edit of the 1 MiB document in a fresh window, its body laid out first: ms from the command to
// the text laid out again.
double editOnce(const Document &document, Edit edit) {
  QCoreApplication::processEvents();
  releaseFreedMemory();
  DocumentEditorView window(document);
  window.show();
  auto *editor = window.findChild<AbstractTextEditor *>();
  const auto showing = [editor] { return BodyShowing::of(*editor); };
  while (showing() != nullptr && !showing()->isLaidOut())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QTextDocument *text = editor->document();
  text->documentLayout()->documentSize();
  if (edit == Edit::Paste) {
    auto *data = new QMimeData;
    data->setText(QStringLiteral("A line pasted from another program, of words much like these.\n").repeated(16000));
    QGuiApplication::clipboard()->setMimeData(data);
    QTextCursor end(text);
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);
  } else {
    editor->selectAll();
  }
  QCoreApplication::processEvents();
  const int characters = text->characterCount();
  const auto start = Clock::now();
  if (edit == Edit::Paste)
    editor->pasteFromClipboard();
  else
    editor->formatFontSize(QStringLiteral("12"));
  while (showing() != nullptr && showing()->isEditing())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  text->documentLayout()->documentSize();
  const double taken = milliseconds(Clock::now() - start);
  // Counts only when the edit was made.
  const bool made = edit == Edit::Paste ? text->characterCount() > characters
                                        : QTextCursor(text->lastBlock()).charFormat().fontPointSize() == 12;
  return made ? taken : 1e30;
}

}  // namespace

int main(int argc, char *argv[]) {
  const QTemporaryDir runtime;
  prepareOffscreenBench(runtime);
  QApplication application(argc, argv);
  // The owner of the document is logged on: the window shows it as its own.
  registry()->setUserId(7);

  std::printf("Bodies into the document editor window, opened and shown, against QTextDocument::setHtml alone "
              "(ms; best of rounds)\n");
  std::printf("%-10s %7s %14s %14s %7s  %s\n", "body", "rounds", "editor (ms)", "setHtml (ms)", "ratio", "target");
  bool met = true;
  const struct {
    const char *name;
    std::size_t size;
    int rounds;
  } sizes[] = {{"1 MiB", std::size_t(1) << 20, 7}, {"8 MiB", std::size_t(8) << 20, 7}};
  for (const auto &size : sizes) {
    const Row row = measure(size.size, size.rounds);
    const double ratio = row.editor / row.floor;
    const bool rowMet = row.bodyArrived && ratio <= Target;
    met = met && rowMet;
    std::printf("%-10s %7d %14.1f %14.1f %7.2f  <= %.1f %s%s\n", size.name, size.rounds, row.editor, row.floor, ratio,
                Target, rowMet ? "met" : "not met", row.bodyArrived ? "" : " (the body did not reach the window)");
  }
  std::printf("target: every ratio <= %.1f, the body in the window: %s\n", Target, met ? "met" : "not met");

  std::printf("\nEdits of the 1 MiB document, with the layout trial and without it (ms from the command to the text "
              "laid out again; median of rounds taken in turns)\n");
  std::printf("%-34s %12s %12s %7s\n", "edit", "trial (ms)", "none (ms)", "ratio");
  const Document document = documentWith(body(std::size_t(1) << 20));
  for (const auto &[name, edit] : {std::pair{"the whole text given another size", Edit::Size},
                                   std::pair{"a megabyte of text pasted", Edit::Paste}}) {
    std::vector<double> tried, untried;
    for (int round = 0; round < 7; ++round) {
      LayoutTrial::Testing::setTrials(true);
      tried.push_back(editOnce(document, edit));
      LayoutTrial::Testing::setTrials(false);
      untried.push_back(editOnce(document, edit));
    }
    LayoutTrial::Testing::setTrials(true);
    const auto median = [](std::vector<double> times) {
      std::sort(times.begin(), times.end());
      return times[times.size() / 2];
    };
    std::printf("%-34s %12.1f %12.1f %7.2f\n", name, median(tried), median(untried), median(tried) / median(untried));
  }
  return 0;
}
