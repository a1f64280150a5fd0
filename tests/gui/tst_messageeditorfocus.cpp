// The message editor's two panes: the reader pane's focus with its filter boxes gating the
// commands, the editor's focus bringing editing back, the clipboard, export and print commands
// going to the focused pane, and the audit requests that follow them.

#include "messageeditortestsupport.h"

#include "gui/lib/prompter.h"

#include "logeventcopymessagetoclipboardrequest.pb.h"
#include "logeventexportmessagetotextfilerequest.pb.h"
#include "logeventprintmessagerequest.pb.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace messagetest;

// Tests fill the fixture's parent messages, open an editor window and emit the panes' focus
// signals by hand, so that nothing depends on the platform granting real focus. They then check
// which actions are enabled, and the requests that came out: audits in m_sent, message selects
// through directCount.
class TestMessageEditorFocus : public MessageEditorTest {
  Q_OBJECT

private slots:
  void readerFocus_data();
  void readerFocus();
  void editorFocusRestoresEditing();
  void noParentNeverLeavesTheEditor();
  void commandsGoToTheFocusedPane_data();
  void commandsGoToTheFocusedPane();
  void exportProposesAPlainFileName_data();
  void exportProposesAPlainFileName();
  void audits_data();
  void audits();
  void cutIsAuditedAsACopy();
};

// --- the reader pane and the routing of commands ---------------------------------------------

void TestMessageEditorFocus::readerFocus_data() {
  QTest::addColumn<QList<int>>("ticked");  // 0 copy, 1 text file, 2 PDF file, 3 print
  QTest::addColumn<QStringList>("enabled");
  const QStringList none;
  QTest::newRow("no box ticked") << QList<int>{} << none;
  // One box can gate several commands: copy brings Select All with it, and print brings the
  // preview.
  QTest::newRow("copy") << QList<int>{0} << QStringList{"Copy", "SelectAll"};
  QTest::newRow("text file") << QList<int>{1} << QStringList{"ExportToTextFile"};
  QTest::newRow("PDF file") << QList<int>{2} << QStringList{"ExportToPdfFile"};
  QTest::newRow("print") << QList<int>{3} << QStringList{"Print", "PrintPreview"};
  QTest::newRow("all") << QList<int>{0, 1, 2, 3}
                       << QStringList{"Copy",  "SelectAll",   "ExportToTextFile", "ExportToPdfFile",
                                      "Print", "PrintPreview"};
}

void TestMessageEditorFocus::readerFocus() {
  QFETCH(QList<int>, ticked);
  QFETCH(QStringList, enabled);
  // The parent has to be in place before open(), which is given a message that refers to it by
  // ParentId.
  m_parents = {parentMessage("Earlier plans")};
  MessageEditorView *window = open(ownMessage(ParentId));
  TextReader *reader = readerOf(window);
  // The order is fixed by the data rows, whose numbers index this list: 0 copy, 1 text file, 2 PDF
  // file, 3 print.
  const QList<QCheckBox *> boxes = {window->copiedCheckBox(), window->textFileCheckBox(), window->pdfFileCheckBox(),
                                    window->printedCheckBox()};
  // Until the reader has the focus the boxes are locked, since they have no say over the editor's
  // commands.
  for (QCheckBox *box : boxes)
    QVERIFY(!box->isEnabled());

  emit reader->focusIn(nullptr);
  for (QCheckBox *box : boxes)
    QVERIFY(box->isEnabled());
  QVERIFY(window->filterLabel()->isEnabled());
  // Counted after the focus change, so that only the selects caused by ticking are compared below:
  // with all four boxes ticked, four more.
  const int selectsBefore = directCount(common::SelectMessage);
  for (int index : ticked)
    boxes.at(index)->setChecked(true);
  // Each ticked box renders the parent again under the new filter.
  QCOMPARE(directCount(common::SelectMessage), selectsBefore + ticked.size());

  const QStringList gated = {"Copy", "SelectAll", "ExportToTextFile", "ExportToPdfFile", "Print", "PrintPreview"};
  // Equality checks both directions: in the "copy" row Copy and Select All have to be enabled and
  // the other four disabled.
  for (const QString &key : gated)
    QVERIFY2(action(window, qPrintable(key))->isEnabled() == enabled.contains(key), qPrintable(key));
  // Find does not depend on a box, whereas the editing commands in the next loop stay off whatever
  // is ticked.
  QVERIFY(action(window, "Find")->isEnabled());
  for (const char *editing : {"Cut", "Paste", "Replace", "Save", "Undo", "Bold"})
    QVERIFY2(!action(window, editing)->isEnabled(), editing);
  const bool selectable = ticked.contains(0);
  // Without the copy box the text cannot even be selected, by mouse or keyboard, so disabling the
  // Copy action is not the sole barrier.
  QCOMPARE(reader->textInteractionFlags(),
           selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard : Qt::NoTextInteraction);

  // Focus back in the reader keeps the boxes' decisions.
  emit editorOf(window)->focusIn(nullptr);
  // A round trip through the editor, which enables every one of these commands, must not carry
  // that state over to the reader.
  emit reader->focusIn(nullptr);
  for (const QString &key : gated)
    QVERIFY2(action(window, qPrintable(key))->isEnabled() == enabled.contains(key), qPrintable(key));
}

void TestMessageEditorFocus::editorFocusRestoresEditing() {
  m_parents = {parentMessage("Earlier plans")};
  MessageEditorView *window = open(ownMessage(ParentId));
  emit readerOf(window)->focusIn(nullptr);
  emit editorOf(window)->focusIn(nullptr);
  // No box has been ticked in this test, so the commands are on because of the editor's focus
  // alone.
  for (const char *key : {"Cut", "Copy", "Paste", "SelectAll", "Find", "Replace", "Save", "ExportToTextFile",
                          "ExportToPdfFile", "Print", "PrintPreview"})
    QVERIFY2(action(window, key)->isEnabled(), key);
  for (QCheckBox *box : window->findChildren<QCheckBox *>())
    QVERIFY(!box->isEnabled());
  QVERIFY(!window->filterLabel()->isEnabled());
}

void TestMessageEditorFocus::noParentNeverLeavesTheEditor() {
  // ownMessage() without an argument makes a message that answers no other, so there is no parent
  // to read or to filter.
  MessageEditorView *window = open(ownMessage());
  // The panes' focus is not wired: the editor state stays.
  emit readerOf(window)->focusIn(nullptr);
  QVERIFY(action(window, "Paste")->isEnabled());
  QVERIFY(action(window, "Print")->isEnabled());
  // Not a single select is made for a message, neither on opening nor on the reader's focus
  // signal.
  QCOMPARE(directCount(common::SelectMessage), 0);
}

void TestMessageEditorFocus::exportProposesAPlainFileName_data() {
  QTest::addColumn<QString>("key");
  QTest::newRow("text file") << "ExportToTextFile";
  QTest::newRow("PDF file") << "ExportToPdfFile";
}

// A subject never proposes a folder to write into.
void TestMessageEditorFocus::exportProposesAPlainFileName() {
  QFETCH(QString, key);
  vorn::Message message = ownMessage();
  message.set_message_subject("/etc/cron.d/job");
  MessageEditorView *window = open(message);
  // The string-based SIGNAL form lets the row pick the signal at run time. The spy is connected
  // before the trigger, or it would miss the proposal.
  QSignalSpy proposed(window, key == QLatin1String("ExportToTextFile") ? SIGNAL(exportToTextFile(QString))
                                                                       : SIGNAL(exportToPdfFile(QString)));
  action(window, key.toLatin1().constData())->trigger();
  QCOMPARE(proposed.count(), 1);
  // Each slash becomes an underscore while the dots stay, so "/etc/cron.d/job" turns into one file
  // name without a folder part.
  QCOMPARE(proposed.at(0).at(0).toString(), QStringLiteral("_etc_cron.d_job"));
}

void TestMessageEditorFocus::commandsGoToTheFocusedPane_data() {
  QTest::addColumn<bool>("readerFocused");
  QTest::newRow("editor") << false;
  QTest::newRow("reader") << true;
}

void TestMessageEditorFocus::commandsGoToTheFocusedPane() {
  QFETCH(bool, readerFocused);
  // 0x79 sets bits 0, 3, 4, 5 and 6. A parent without them would not do here, because the reader
  // row needs every one of its commands to work.
  m_parents = {parentMessage("Earlier plans", 0x79)};  // view, copy, both exports, print
  MessageEditorView *window = open(ownMessage(ParentId, "<p>My own words</p>"));
  MessageEditor *editor = editorOf(window);
  TextReader *reader = readerOf(window);
  // Focus alone leaves the reader's gated commands off, as the "no box ticked" row of readerFocus
  // shows, so each box is ticked as well.
  if (readerFocused) {
    emit reader->focusIn(nullptr);
    for (QCheckBox *box : window->findChildren<QCheckBox *>())
      box->setChecked(true);
  }
  // Both casts go to the common base class, because the two branches of the conditional need one
  // type.
  QTextEdit *focused = readerFocused ? static_cast<QTextEdit *>(reader) : static_cast<QTextEdit *>(editor);
  // The parent came after the window was made.
  settleBodies(*window);
  // Taken once the bodies have settled, since this text is the expected content of both the
  // clipboard and the exported file.
  const QString focusedText = focused->toPlainText();
  // Each pane holds different words, so a command sent to the wrong pane cannot pass unnoticed.
  QVERIFY(focusedText.contains(readerFocused ? QStringLiteral("Parent body") : QStringLiteral("My own words")));

  // Select All and Copy: the focused pane's text reaches the clipboard, and the copy is audited.
  QGuiApplication::clipboard()->clear();
  // Copy acts on the selection, so Select All has to come first.
  action(window, "SelectAll")->trigger();
  action(window, "Copy")->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), focusedText);
  std::vector<Sent> copies = sentOf(common::LogEventCopyMessageToClipboard);
  QCOMPARE(int(copies.size()), 1);
  // The audited size is the number of selected characters, counted as QString does, not the bytes
  // placed on the clipboard.
  QCOMPARE(parsed<vorn::LogEventCopyMessageToClipboardRequest>(copies.front().request).size(),
           uint(focused->textCursor().selectedText().size()));

  // Export to a text file: the subject is proposed, the focused pane's text is written.
  QSignalSpy proposed(window, &MessageEditorView::exportToTextFile);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("out.txt"));
  // The answer is queued before the trigger, because the file name is asked for while the action
  // runs.
  Prompter::setNextFileName(path);
  action(window, "ExportToTextFile")->trigger();
  QCOMPARE(proposed.size(), 1);
  // The proposal carries the message's subject, whichever pane is exported; the path really
  // written is the one queued above.
  QCOMPARE(proposed.first().first().toString(), QStringLiteral("Plans"));
  QFile written(path);
  QVERIFY(written.open(QIODevice::ReadOnly));
  // Blank space at either end is ignored, so a final line break in the file makes no difference.
  QCOMPARE(QString::fromUtf8(written.readAll()).trimmed(), focusedText.trimmed());
  const std::vector<Sent> exports = sentOf(common::LogEventExportMessageToTextFile);
  QCOMPARE(int(exports.size()), 1);
  // Unlike the copy audit, this one counts the pane's whole text, whatever is selected.
  QCOMPARE(parsed<vorn::LogEventExportMessageToTextFileRequest>(exports.front().request).size(),
           uint(focusedText.size()));

  // Paste goes to the editor only.
  QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
  const QString editorBefore = editor->toPlainText();
  if (readerFocused) {
    // Paste is disabled while the reader has the focus, and triggering a disabled action does
    // nothing. Emitting the signal directly tests the routing behind it, which has to leave the
    // editor alone.
    emit window->pasteFromClipboard();
    QCOMPARE(editor->toPlainText(), editorBefore);
    QVERIFY(sentOf(common::LogEventPasteMessageFromClipboard).empty());
  } else {
    action(window, "Paste")->trigger();
    QVERIFY(editor->toPlainText().contains(QStringLiteral("pasted")));
    QCOMPARE(int(sentOf(common::LogEventPasteMessageFromClipboard).size()), 1);
  }
}

// A cut is recorded under the copy opcode. The reader has no rows for cut and paste, as those
// signals belong to the editor.
void TestMessageEditorFocus::audits_data() {
  QTest::addColumn<bool>("fromReader");
  QTest::addColumn<QString>("signal");
  QTest::addColumn<int>("opcode");
  QTest::newRow("editor copy") << false << "copy" << int(common::LogEventCopyMessageToClipboard);
  QTest::newRow("editor cut") << false << "cut" << int(common::LogEventCopyMessageToClipboard);
  QTest::newRow("editor paste") << false << "paste" << int(common::LogEventPasteMessageFromClipboard);
  QTest::newRow("editor text file") << false << "text" << int(common::LogEventExportMessageToTextFile);
  QTest::newRow("editor PDF file") << false << "pdf" << int(common::LogEventExportMessageToPdfFile);
  QTest::newRow("editor print") << false << "print" << int(common::LogEventPrintMessage);
  QTest::newRow("reader copy") << true << "copy" << int(common::LogEventCopyMessageToClipboard);
  QTest::newRow("reader text file") << true << "text" << int(common::LogEventExportMessageToTextFile);
  QTest::newRow("reader PDF file") << true << "pdf" << int(common::LogEventExportMessageToPdfFile);
  QTest::newRow("reader print") << true << "print" << int(common::LogEventPrintMessage);
}

void TestMessageEditorFocus::audits() {
  QFETCH(bool, fromReader);
  QFETCH(QString, signal);
  QFETCH(int, opcode);
  MessageEditorView *window = open(ownMessage(ParentId));
  // Both panes share this base, which declares the copy, export and print signals, so one branch
  // per signal serves either pane.
  AbstractTextReader *pane = fromReader ? static_cast<AbstractTextReader *>(readerOf(window))
                                        : static_cast<AbstractTextReader *>(editorOf(window));
  // An arbitrary size with no tie to the text: finding it in the record proves that the emitted
  // number is passed on and not worked out again.
  constexpr uint Size = 1234;
  if (signal == QLatin1String("copy"))
    emit pane->copyBytesToClipboard(Size);
  else if (signal == QLatin1String("cut"))
    emit editorOf(window)->cutBytesToClipboard(Size);
  else if (signal == QLatin1String("paste"))
    emit editorOf(window)->pasteBytesFromClipboard(Size);
  else if (signal == QLatin1String("text"))
    emit pane->exportBytesToTextFile(Size);
  else if (signal == QLatin1String("pdf"))
    emit pane->exportBytesToPdfFile(Size);
  else
    emit pane->printBytes(Size);

  // Exactly one request in all, so opening the window has sent nothing here and no signal is
  // audited twice.
  QCOMPARE(int(m_sent.size()), 1);
  QCOMPARE(int(m_sent.front().major), opcode);
  QCOMPARE(m_sent.front().minor, common::NoOp);
  // Every audit record has the message in field 10 and the size in field 20.
  vorn::LogEventPrintMessageRequest record;
  // Protobuf data carries field numbers, not type names, so one record type can read the other
  // audits as long as they share these two fields.
  QVERIFY(record.ParseFromString(m_sent.front().request));
  QCOMPARE(record.size(), Size);
  QCOMPARE(record.message().message_id(), MessageId);
  QCOMPARE(record.message().message_subject(), std::string("Plans"));
}

void TestMessageEditorFocus::cutIsAuditedAsACopy() {
  MessageEditorView *window = open(ownMessage(0, "<p>Cut me</p>"));
  action(window, "SelectAll")->trigger();
  action(window, "Cut")->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Cut me"));
  const std::vector<Sent> copies = sentOf(common::LogEventCopyMessageToClipboard);
  QCOMPARE(int(copies.size()), 1);
  // "Cut me" is six characters; the paragraph markup around it does not count.
  QCOMPARE(parsed<vorn::LogEventCopyMessageToClipboardRequest>(copies.front().request).size(), 6u);
  // The copy audit is the sole request: the cut adds no second record of its own.
  QCOMPARE(int(m_sent.size()), 1);
}

QTEST_MAIN(TestMessageEditorFocus)
#include "tst_messageeditorfocus.moc"
