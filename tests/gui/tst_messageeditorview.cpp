// The message editor window: opening (recipient lines, the parent's reader pane), saving at the
// body size limit, the subject, updates of the message from this and other windows, Send,
// Discard and a refused deletion, and closing with unsaved changes, against a stand-in bus and
// an in-process server for its direct selects.

#include "longrunbodies.h"
#include "messageeditortestsupport.h"
#include "writtenorder.h"

#include "core/cannedrequests.h"
#include "gui/body/bodybounds.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "gui/widgets/simplifiedbodynotice.h"
#include "gui/widgets/textdocument.h"

#include "deletemessagereply.pb.h"
#include "deletemessagerequest.pb.h"
#include "selectmessagerequest.pb.h"
#include "updatemessagerequest.pb.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using namespace messagetest;

namespace {

// A subject as the window's title shows it: isolated from the server's name and the mark.
QString isolated(const QString &text) { return QChar(0x2068) + text + QChar(0x2069); }

}  // namespace

// Qt Test calls each private slot once per row of the matching _data slot, so a new test has to be
// declared here in both forms to run with rows. The inherited m_ members tell the bus and the
// server how to answer. A test sets the ones that matter for opening before open(), and those that
// matter for a later step just before that step. A failed QCOMPARE or QVERIFY returns from the
// function, and later lines rely on that when they index a list whose size was just checked.
class TestMessageEditorView : public MessageEditorTest {
  Q_OBJECT

private slots:
  void opening_data();
  void opening();
  void readerPane_data();
  void readerPane();
  void sendFollowsRecipientLines_data();
  void sendFollowsRecipientLines();
  void saveAtTheSizeLimit_data();
  void saveAtTheSizeLimit();
  void draftIsSavedAsItCame_data();
  void draftIsSavedAsItCame();
  void simplifiedDraftAsksBeforeSaving_data();
  void simplifiedDraftAsksBeforeSaving();
  void parentPaneGivesTheParentAsItCame_data();
  void parentPaneGivesTheParentAsItCame();
  void subject_data();
  void subject();
  void lostUpdates_data();
  void lostUpdates();
  void updateReplies_data();
  void updateReplies();
  void updatesFromElsewhereAreTakenOver_data();
  void updatesFromElsewhereAreTakenOver();
  void subjectsAndNamesShownAsTyped_data();
  void subjectsAndNamesShownAsTyped();
  void send_data();
  void send();
  void sendConfirmsRecipients_data();
  void sendConfirmsRecipients();
  void closing_data();
  void closing();
  void discard_data();
  void discard();
  void refusedDeletionShowsOnlyInTheSendingWindow_data();
  void refusedDeletionShowsOnlyInTheSendingWindow();
};

// --- opening --------------------------------------------------------------------------------

void TestMessageEditorView::opening_data() {
  QTest::addColumn<QString>("subject");
  QTest::addColumn<QString>("title");
  QTest::newRow("plain subject") << QStringLiteral("Plans")
                                 << isolated(QStringLiteral("Plans")) + QStringLiteral(" [localhost]");
  // If the title were built by chained arg() calls, a %1 inside the subject would be taken for a
  // place marker and replaced by the next argument, so this row expects the subject back letter
  // for letter.
  QTest::newRow("subject with markers") << QStringLiteral("50% of %1")
                                        << isolated(QStringLiteral("50% of %1")) + QStringLiteral(" [localhost]");
  // The override ends with the subject: the server's name beside it reads as written.
  QTest::newRow("subject with a right-to-left override")
      << QStringLiteral("Plans\u202e") << isolated(QStringLiteral("Plans\u202e")) + QStringLiteral(" [localhost]");
}

void TestMessageEditorView::opening() {
  QFETCH(QString, subject);
  QFETCH(QString, title);
  // The recipients are set before open(), because the window fills its lines while opening. Cc
  // gets no entry, which is why its line is expected to be empty below.
  m_recipients[MessageUser::TO] = {user(Bob), user(Carol)};
  m_recipients[MessageUser::BCC] = {user(Dan)};
  // The body is given as UTF-8 bytes together with the meta tag that names the charset. The
  // literal is split before the final e because a hex escape swallows all hex digits that follow:
  // \x9fe would be one escape too large for a char.
  vorn::Message message = ownMessage(0, "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                        "charset=utf-8\" /></head><body><p>Gr\xc3\xbc\xc3\x9f"
                                        "e</p></body></html>");
  message.set_message_subject(subject.toStdString());
  MessageEditorView *window = open(message);

  QCOMPARE(window->windowTitle(), title);
  // Comparing the string does not show how it reads on screen: a right-to-left override inside the
  // subject could reorder the server's name after it. This checks the order of the part after the
  // subject.
  QVERIFY(writtenorder::inWrittenOrder(window->windowTitle(), QStringLiteral(" [localhost]")));
  QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text(), namesOf({Bob, Carol}));
  QCOMPARE(child<QLineEdit>(window, "ccLineEdit")->text(), QString());
  QCOMPARE(child<QLineEdit>(window, "bccLineEdit")->text(), nameOf(Dan));
  QCOMPARE(child<QLineEdit>(window, "subjectLineEdit")->text(), subject);
  // The lines only display: the subject, for one, changes through the prompt behind subjectButton,
  // so typing into a line would show text the message does not hold.
  for (const char *line : {"toLineEdit", "ccLineEdit", "bccLineEdit", "subjectLineEdit"})
    QVERIFY(child<QLineEdit>(window, line)->isReadOnly());
  // The declared charset decodes the body; an unchanged body is not modified.
  QCOMPARE(editorOf(window)->toPlainText(), QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                                              "e"));
  // Loading the body must not count as an edit, or closing an untouched window would ask about
  // unsaved changes.
  QVERIFY(!editorOf(window)->document()->isModified());
  // The View menu is hidden; Attach comes first in the File menu, before Save.
  bool viewShown = false;
  // The menu is found by its translated text, in the same translation context the main window
  // class uses. The flag stays false both when the View menu is hidden and when there is none.
  for (QAction *menu : window->menuBar()->actions())
    viewShown =
        viewShown || (menu->isVisible() && menu->text() == QCoreApplication::translate("AbstractMainWindow", "View"));
  QVERIFY(!viewShown);
  // The File menu is found by position, as the first on the menu bar, so a menu put before it
  // breaks the checks that follow.
  QMenu *fileMenu = window->menuBar()->actions().first()->menu();
  QVERIFY(fileMenu != nullptr);
  const QList<QAction *> fileActions = fileMenu->actions();
  // Checked before the at() calls below, which need indexes 0 to 2 to exist.
  QVERIFY(fileActions.size() > 3);
  QVERIFY(fileActions.at(0)->menu() != nullptr);
  QCOMPARE(fileActions.at(0)->menu()->title(), QStringLiteral("Attach"));
  QCOMPARE(fileActions.at(0)->menu()->actions().first()->text(), QStringLiteral("Document..."));
  QVERIFY(fileActions.at(1)->isSeparator());
  // Compares the action objects themselves, so a second action with the same text would not pass
  // for Save.
  QCOMPARE(fileActions.at(2), action(window, "Save"));
  // Nothing was asked of the bus while opening.
  QVERIFY(m_sent.empty());
}

void TestMessageEditorView::readerPane_data() {
  QTest::addColumn<int>("parentId");
  QTest::addColumn<bool>("cached");
  // The number of parent rows the server answers with, whatever the message's own parent id is.
  QTest::addColumn<int>("parentsServed");
  QTest::addColumn<bool>("paneShown");
  QTest::addColumn<QString>("paneText");  // a part of the pane's text, or empty for an empty pane
  QTest::addColumn<int>("parentSelects");
  // The server has a parent to give here too, so the hidden pane and the zero selects come from
  // the parent id 0 and not from an empty answer.
  QTest::newRow("no parent") << 0 << false << 1 << false << QString() << 0;
  QTest::newRow("parent fetched") << int(ParentId) << false << 1 << true << QStringLiteral("Earlier plans") << 1;
  // The server would answer with "Earlier plans", so finding "Cached chain" together with zero
  // selects proves that the cache was used and the server was not asked.
  QTest::newRow("chain cached by the browser")
      << int(ParentId) << true << 1 << true << QStringLiteral("Cached chain") << 0;
  // With a parent id but no single matching row, as here and in the next row, the pane is still
  // shown and stays empty. The parent is asked for once and not again.
  QTest::newRow("parent not found") << int(ParentId) << false << 0 << true << QString() << 1;
  QTest::newRow("two parents returned") << int(ParentId) << false << 2 << true << QString() << 1;
}

void TestMessageEditorView::readerPane() {
  QFETCH(int, parentId);
  QFETCH(bool, cached);
  QFETCH(int, parentsServed);
  QFETCH(bool, paneShown);
  QFETCH(QString, paneText);
  QFETCH(int, parentSelects);
  for (int i = 0; i < parentsServed; ++i)
    m_parents.push_back(parentMessage("Earlier plans"));
  vorn::Message message = ownMessage(std::uint32_t(parentId));
  // The field is left unset otherwise, and the window then has to fetch the parent itself.
  if (cached)
    message.set_message_parent_chain_cache("<p>Cached chain</p>");
  MessageEditorView *window = open(message);

  // isHidden() reports the widget's own hidden state, while isVisible() would also be false if a
  // parent widget were not on screen. The pane, its filter label and the printed check box have to
  // appear and disappear together.
  QCOMPARE(!readerOf(window)->isHidden(), paneShown);
  QCOMPARE(!window->filterLabel()->isHidden(), paneShown);
  QCOMPARE(!window->printedCheckBox()->isHidden(), paneShown);
  if (paneText.isEmpty())
    QCOMPARE(readerOf(window)->toPlainText(), QString());
  else
    QVERIFY2(readerOf(window)->toPlainText().contains(paneText), qPrintable(readerOf(window)->toPlainText()));
  // The cached chain never travels back with an update.
  QVERIFY(!window->message().has_message_parent_chain_cache());
  // Only the direct selects for messages are taken, so other reads made while opening do not
  // disturb the count.
  const std::vector<DirectServer::Request> selects = directOf(common::SelectMessage);
  QCOMPARE(int(selects.size()), parentSelects);
  // The 41 written in the clause has to match ParentId; changing that constant means changing this
  // text. The comparison is on serialized bytes, so a different column, join or condition fails
  // it.
  const std::string expected = makeSelectMessageRequest("message_id = 41", "message_subject",
                                                        "vorn_message JOIN vorn_user ON message_user_id = user_id")
                                   .SerializeAsString();
  // This loop passes trivially when there were no selects, so the count compared above is what
  // catches a missing one.
  for (const DirectServer::Request &request : selects)
    QCOMPARE(request.body, expected);
}

void TestMessageEditorView::sendFollowsRecipientLines_data() {
  // Holds a MessageUser field used as the index into m_recipients, with -1 for a message that has
  // no recipients at all.
  QTest::addColumn<int>("field");  // -1: nobody
  QTest::addColumn<bool>("enabled");
  QTest::newRow("no recipients") << -1 << false;
  QTest::newRow("To only") << int(MessageUser::TO) << true;
  QTest::newRow("Cc only") << int(MessageUser::CC) << true;
  QTest::newRow("Bcc only") << int(MessageUser::BCC) << true;
}

void TestMessageEditorView::sendFollowsRecipientLines() {
  QFETCH(int, field);
  QFETCH(bool, enabled);
  // One recipient in a single field is enough: Send has to look at To, Cc and Bcc alike, and not
  // at To alone.
  if (field >= 0)
    m_recipients[field] = {user(Bob)};
  MessageEditorView *window = open(ownMessage());
  QCOMPARE(child<QPushButton>(window, "sendButton")->isEnabled(), enabled);
}

// --- body, subject, sending -----------------------------------------------------------------

void TestMessageEditorView::saveAtTheSizeLimit_data() {
  // Zero and one are the two sides of the border: a body of exactly MaximumBodyBytes is still
  // saved, and a single byte more is refused.
  QTest::addColumn<int>("extra");  // bytes over the limit
  QTest::newRow("exactly the limit") << 0;
  QTest::newRow("one byte more") << 1;
}

void TestMessageEditorView::saveAtTheSizeLimit() {
  QFETCH(int, extra);
  MessageEditorView *window = open(ownMessage());
  QTextDocument *body = editorOf(window)->document();
  // Measures the body as the save does, as UTF-8 HTML. The limit counts those bytes, markup
  // included, and not the letters on the screen.
  const auto htmlSize = [body] { return body->toHtml(QByteArrayLiteral("utf-8")).toUtf8().size(); };
  // Paragraphs of plain letters: one more letter is one more byte of HTML.
  constexpr int Paragraphs = 1024;
  // 1024 paragraphs of 8000 letters make 8,192,000 letters. That comes close enough to the limit
  // for the last paragraph alone to make up the rest.
  constexpr int Letters = 8000;
  const QString line = QString(Letters, QLatin1Char('x'));
  QStringList lines;
  for (int i = 0; i < Paragraphs; ++i)
    lines << line;
  body->setPlainText(lines.join(QLatin1Char('\n')));
  // The overhead is all the HTML that is not a letter. It depends on the number of paragraphs and
  // not on their length, so it stays the same when the last line is resized below.
  const int overhead = htmlSize() - Paragraphs * Letters;
  // Guards the arithmetic below: while the first filling is under the limit, the last line comes
  // out longer than 8000 letters, so its length cannot be negative. Lowering the limit under this
  // size requires smaller constants.
  QVERIFY(Paragraphs * Letters + overhead < MessageEditorView::MaximumBodyBytes);
  // The other 1023 paragraphs hold 8,184,000 letters. The last one takes what remains of the limit
  // after those and the overhead, plus the extra byte in the second row.
  lines.last() =
      QString(MessageEditorView::MaximumBodyBytes + extra - overhead - (Paragraphs - 1) * Letters, QLatin1Char('x'));
  body->setPlainText(lines.join(QLatin1Char('\n')));
  // Confirms that the computed body has the intended size before anything is concluded from how
  // the save treats it.
  QCOMPARE(htmlSize(), MessageEditorView::MaximumBodyBytes + extra);
  // Set by hand so that the outcome does not depend on what setPlainText() leaves: the accepted
  // save has to clear this mark and the refused one has to keep it.
  body->setModified(true);

  action(window, "Save")->trigger();

  const std::vector<Sent> updates = sentOf(common::UpdateMessage);
  if (extra == 0) {
    // The count is compared first because front() on an empty vector is undefined.
    QCOMPARE(int(updates.size()), 1);
    QCOMPARE(int(parsed<vorn::UpdateMessageRequest>(updates.front().request).message().message_body().size()),
             MessageEditorView::MaximumBodyBytes);
    QVERIFY(Prompter::prompts().isEmpty());
    QVERIFY(!body->isModified());
  } else {
    // An oversized body is stopped in the window, before the bus sees it. The user gets one prompt
    // naming the excess, here 1, and both the modified mark and the asterisk in the title remain.
    QVERIFY(updates.empty());
    QCOMPARE(Prompter::prompts().size(), 1);
    QVERIFY2(Prompter::prompts().first().text.startsWith(QStringLiteral("The message contains 1 excess characters.")),
             qPrintable(Prompter::prompts().first().text));
    // The prompt belongs to this editor window, so with several open the user sees which message
    // is meant.
    QCOMPARE(Prompter::prompts().first().window, static_cast<const QWidget *>(window));
    QVERIFY(body->isModified());
    QVERIFY(window->windowTitle().startsWith(isolated(QStringLiteral("Plans")) + QLatin1Char('*')));
  }
}

void TestMessageEditorView::draftIsSavedAsItCame_data() {
  QTest::addColumn<QString>("html");
  // The bodies come from the shared list in longrunbodies, so a body added there is tested here
  // and in the parent pane test as well.
  for (const longrunbodies::Body &body : longrunbodies::bodies())
    QTest::newRow(body.name) << body.html;
}

// A draft the bounds broke up for the layout, edited elsewhere and saved, is stored as the editor
// stores the body itself with that edit.
void TestMessageEditorView::draftIsSavedAsItCame() {
  QFETCH(QString, html);
  vorn::Message message = ownMessage();
  message.set_message_body(html.toStdString());
  MessageEditorView *window = open(message);
  // The edit goes to the very end and leaves the rest of the body alone, so any difference found
  // in the rest comes from loading or saving and not from typing.
  QTextCursor cursor(editorOf(window)->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QStringLiteral(" more"));
  action(window, "Save")->trigger();

  const std::vector<messagetest::Sent> updates = sentOf(common::UpdateMessage);
  QCOMPARE(updates.size(), std::size_t(1));
  vorn::UpdateMessageRequest request;
  QVERIFY(request.ParseFromString(updates[0].request));
  // The reference takes the same HTML and the same edit but does not go through the window. Both
  // sides are written out by toHtml() with the same charset, so ordinary rewriting of the HTML
  // cancels out.
  TextDocument expected;
  expected.setHtml(html);
  QTextCursor same(&expected);
  same.movePosition(QTextCursor::End);
  same.insertText(QStringLiteral(" more"));
  // The whole HTML is compared and not just the text, so a break or mark left over from the
  // display would show.
  QCOMPARE(QString::fromStdString(request.message().message_body()), expected.toHtml(QByteArrayLiteral("utf-8")));
  QVERIFY(!editorOf(window)->document()->isModified());
  QVERIFY(Prompter::prompts().isEmpty());
}

void TestMessageEditorView::simplifiedDraftAsksBeforeSaving_data() {
  // Stored as int because a test column needs a type known to the meta-type system; the test casts
  // it back to a StandardButton.
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("saved");
  QTest::newRow("saved simplified") << int(QMessageBox::Save) << true;
  QTest::newRow("not saved") << int(QMessageBox::Cancel) << false;
}

// A draft shown simplified (tables past the bound) says so, and Save and Send ask before the
// simplified form is stored; without it nothing is stored and Send keeps the window open.
void TestMessageEditorView::simplifiedDraftAsksBeforeSaving() {
  QFETCH(int, answer);
  QFETCH(bool, saved);
  m_recipients[MessageUser::TO] = {user(Bob)};
  vorn::Message message = ownMessage();
  // One table more than the bound allows is the smallest excess that makes the window simplify the
  // draft.
  message.set_message_body(
      longrunbodies::repeated(QStringLiteral("<table><tr><td>cell"), BodyBounds::MaximumTableDepth + 1).toStdString());
  // The window may delete itself after a successful Send. QPointer turns null when that happens,
  // which makes the closing testable without touching a dead object.
  QPointer<MessageEditorView> window = open(message);
  // Dereferences the window without checking it, so it may be called only while the window is
  // open: before Send, and afterwards in the branch that was not saved.
  const auto noticeShown = [&window] {
    const auto *notice = window->findChild<SimplifiedBodyNotice *>();
    return notice != nullptr && !notice->isHidden();
  };
  QVERIFY(noticeShown());
  // Without an edit Send would store nothing, and there would be no simplified form to ask about.
  QTextCursor(editorOf(window)->document()).insertText(QStringLiteral("Edited "));
  // The answer has to be in place before the click, because the prompt is asked and answered
  // within it.
  Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
  child<QPushButton>(window, "sendButton")->click();

  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(Prompter::prompts().at(0).kind, Prompter::Kind::Question);
  QCOMPARE(int(sentOf(common::UpdateMessage).size()), saved ? 1 : 0);
  // An object passed to deleteLater() lives until its DeferredDelete event is handled. The test
  // runs no event loop here, so it delivers those events itself before looking at the QPointer.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(window.isNull(), saved);
  if (!saved) {
    // After Cancel the edit is still unsaved and the notice still stands, so the user can save
    // later and will know what that would store.
    QVERIFY(editorOf(window)->document()->isModified());
    QVERIFY(noticeShown());
  }
}

void TestMessageEditorView::parentPaneGivesTheParentAsItCame_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<bool>("cached");
  for (const longrunbodies::Body &body : longrunbodies::bodies()) {
    // addRow() formats the name like printf, which gives each body two distinct rows: one fetched
    // from the server, one from the cached chain.
    QTest::addRow("%s, fetched", body.name) << body.html << false;
    QTest::addRow("%s, as the browser rendered it", body.name) << body.html << true;
  }
}

// The parent a reply or a forward shows in its pane, copied out, is the parent's own text: the
// bounds' marks stay on the screen, also in a chain the message browser rendered (bounded) once.
void TestMessageEditorView::parentPaneGivesTheParentAsItCame() {
  QFETCH(QString, html);
  QFETCH(bool, cached);
  // The parent is served in both kinds of row. In the cached one the chain set below should be
  // used instead, as the reader pane test establishes.
  m_parents.push_back(parentMessage("Earlier plans"));
  m_parents.back().set_message_body(html.toStdString());
  vorn::Message message = ownMessage(ParentId);
  if (cached)
    message.set_message_parent_chain_cache(decodeHtmlBytes(html.toStdString()).toStdString());
  MessageEditorView *window = open(message);
  TextReader *pane = readerOf(window);
  // The text is made selectable first, and then everything goes through the pane's own copy
  // function, since the copied text is what has to be free of display marks.
  pane->setTextInteractionFlags(Qt::TextSelectableByMouse);
  pane->selectAll();
  pane->copyToClipboard();

  TextDocument parent;
  parent.setHtml(html);
  const QString copied = QGuiApplication::clipboard()->text();
  // The pane may show more than the body, such as the parent's subject, so the body's text is
  // looked for inside the copy. The failure message is cut to 200 characters because the bodies
  // can be long.
  QVERIFY2(copied.contains(parent.toPlainText()), qPrintable(copied.left(200)));
  // U+200B is the zero-width space, which a body may contain itself. The counts are therefore
  // compared instead of demanding none: a higher count in the copy means that breaks added for the
  // display leaked out.
  QCOMPARE(copied.count(QChar(0x200b)), parent.toPlainText().count(QChar(0x200b)));
}

void TestMessageEditorView::subject_data() {
  QTest::addColumn<QString>("entered");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<bool>("refused");
  // An empty string can stand for "nothing sent" because an entry that trims to nothing is not
  // sent in any case.
  QTest::addColumn<QString>("sent");  // empty: nothing sent
  QTest::addColumn<QString>("shown");
  QTest::newRow("cancelled") << QStringLiteral("New") << false << false << QString() << QStringLiteral("Plans");
  // The prompt is accepted, but the three blanks trim to an empty subject, so the message keeps
  // its old one and no update goes out.
  QTest::newRow("blanks only") << QStringLiteral("   ") << true << false << QString() << QStringLiteral("Plans");
  QTest::newRow("trimmed") << QStringLiteral("  New plans \t") << true << false << QStringLiteral("New plans")
                           << QStringLiteral("New plans");
  // The update does go out here, unlike in the first two rows, but the refusal leaves the old
  // subject in the line and the title.
  QTest::newRow("refused update") << QStringLiteral("New plans") << true << true << QStringLiteral("New plans")
                                  << QStringLiteral("Plans");
}

void TestMessageEditorView::subject() {
  QFETCH(QString, entered);
  QFETCH(bool, accepted);
  QFETCH(bool, refused);
  QFETCH(QString, sent);
  QFETCH(QString, shown);
  m_refuseUpdates = refused;
  MessageEditorView *window = open(ownMessage());
  // Queues both the text typed and whether the prompt is confirmed. Text with a false flag is the
  // user typing and then cancelling.
  Prompter::setNextText(entered, accepted);
  child<QPushButton>(window, "subjectButton")->click();

  // A refused subject says so.
  QCOMPARE(Prompter::prompts().size(), refused ? 2 : 1);
  QCOMPARE(Prompter::prompts().first().title, QStringLiteral("Edit Message"));
  QCOMPARE(Prompter::prompts().first().text, QStringLiteral("Message subject:"));
  QCOMPARE(warningTexts(), refused ? QStringList(QStringLiteral("The subject has not been changed: database error. The "
                                                                "message keeps the subject \"Plans\"; the next change "
                                                                "of subject offers what you typed."))
                                   : QStringList());
  const std::vector<Sent> updates = sentOf(common::UpdateMessage);
  if (sent.isEmpty()) {
    QVERIFY(updates.empty());
  } else {
    QCOMPARE(int(updates.size()), 1);
    // The message named, and its new subject alone.
    vorn::Message expected;
    // Serialized bytes are compared below, so any further field set in the update, such as the
    // body or the folder, makes the test fail.
    expected.set_message_id(MessageId);
    expected.set_message_user_id(ownMessage().message_user_id());
    expected.set_message_subject(sent.toStdString());
    QCOMPARE(parsed<vorn::UpdateMessageRequest>(updates.front().request).message().SerializeAsString(),
             expected.SerializeAsString());
  }
  // The line and the title follow the reply only.
  QCOMPARE(child<QLineEdit>(window, "subjectLineEdit")->text(), shown);
  QCOMPARE(window->windowTitle(), isolated(shown) + QStringLiteral(" [localhost]"));
  // The next save carries the body alone, never a subject, refused or not.
  m_refuseUpdates = false;
  // The edit gives Save something to store, and updates are accepted again so that this save goes
  // through whatever the row did before.
  QTextCursor(editorOf(window)->document()).insertText(QStringLiteral("Body "));
  action(window, "Save")->trigger();
  // back() is the save just made. After a trimmed or refused subject it is the second update,
  // after a cancelled one the first.
  QVERIFY(!parsed<vorn::UpdateMessageRequest>(sentOf(common::UpdateMessage).back().request)
               .message()
               .has_message_subject());
  // The window's record has to agree with the line on the screen, so a refused subject must not
  // linger in it.
  QCOMPARE(window->message().message_subject(), shown.toStdString());
}

void TestMessageEditorView::lostUpdates_data() {
  QTest::addColumn<bool>("subjectChange");  // a new subject rather than a saved body
  // Tells the server below what to answer when the message is read back: the value sent, the
  // original, or nothing at all.
  QTest::addColumn<int>("held");            // 0: the change arrived, 1: it did not, 2: the read fails too
  QTest::addColumn<QString>("shown");       // the subject line afterwards
  QTest::addColumn<bool>("marked");         // the body still marked unsaved
  QTest::addColumn<QString>("warning");
  QTest::addColumn<QString>("status");

  const QString none;
  QTest::newRow("body arrived") << false << 0 << "Plans" << false << none
                                << "Saved: the server's reply was lost, and reading the message back shows the server "
                                   "holds the body as saved.";
  QTest::newRow("body did not arrive")
      << false << 1 << "Plans" << true
      << "The message has not been saved: no reply was received from the server, which still holds the earlier text."
      << none;
  QTest::newRow("body unknown") << false << 2 << "Plans" << true
                                << "The message may have been saved: no reply was received from the server, and "
                                   "reading the message back failed: no reply was received from the server. Your "
                                   "changes stay on the screen, marked as unsaved; saving them again is safe."
                                << none;
  // The mark stays although the change arrived: the test edits the body beforehand, and a subject
  // change does not save it.
  QTest::newRow("subject arrived") << true << 0 << "New plans" << true << none
                                   << "Subject changed: the server's reply was lost, and reading the message back "
                                      "shows the server holds the new subject.";
  QTest::newRow("subject did not arrive")
      << true << 1 << "Plans" << true
      << "The subject has not been changed: no reply was received from the server, which still holds the earlier "
         "text. The message keeps the subject \"Plans\"; the next change of subject offers what you typed."
      << none;
  QTest::newRow("subject unknown") << true << 2 << "Plans" << true
                                   << "The subject may have been changed: no reply was received from the server, and "
                                      "reading the message back failed: no reply was received from the server. The "
                                      "field shows the subject last confirmed; changing it again is safe."
                                   << none;
}

// A change whose reply was lost is never told as refused: the message is read back, and what
// the server holds decides what the window shows and says.
void TestMessageEditorView::lostUpdates() {
  QFETCH(bool, subjectChange);
  QFETCH(int, held);
  QFETCH(QString, shown);
  QFETCH(bool, marked);
  QFETCH(QString, warning);
  QFETCH(QString, status);

  // The update is recorded as sent but gets no reply, which leaves the window unable to tell
  // whether it was stored.
  m_loseUpdateReplies = true;
  MessageEditorView *window = open(ownMessage());
  // The unsaved edit is made in the subject rows as well, to show that settling the subject leaves
  // the body and its mark alone.
  QTextCursor(editorOf(window)->document()).insertText(QStringLiteral("Edited "));
  // What the server holds when the window reads the message back.
  m_server->setHandler([this, subjectChange, held](const DirectServer::Request &request) {
    // The new handler replaces the old one after the window has opened, so it only has to serve
    // the read-back; other requests get a default reply.
    DirectServer::Reply reply;
    if (request.majorOpcode != common::SelectMessage)
      return reply;
    // Silence makes the read-back fail for want of a reply too, and the window must then claim
    // neither success nor failure.
    if (held == 2) {
      reply.silent = true;
      return reply;
    }
    vorn::Message stored = ownMessage();
    if (held == 0) {
      // Takes the value from the update that was actually recorded, so the server holds exactly
      // what the window sent and the comparison in the window can succeed.
      const vorn::Message sent =
          parsed<vorn::UpdateMessageRequest>(sentOf(common::UpdateMessage).back().request).message();
      // Only the changed field is copied over. An update carries the subject or the body but not
      // both, and copying the other would blank it in the stored message.
      if (subjectChange)
        stored.set_message_subject(sent.message_subject());
      else
        stored.set_message_body(sent.message_body());
    }
    vorn::SelectMessageReply messages;
    *messages.add_message() = stored;
    reply.body = messages.SerializeAsString();
    return reply;
  });
  if (subjectChange) {
    Prompter::setNextText(QStringLiteral("New plans"));
    child<QPushButton>(window, "subjectButton")->click();
  } else {
    action(window, "Save")->trigger();
  }

  // One update and one read: the window finds out what happened by reading, and does not send the
  // change a second time.
  QCOMPARE(int(sentOf(common::UpdateMessage).size()), 1);
  QCOMPARE(directCount(common::SelectMessage), 1);
  QCOMPARE(child<QLineEdit>(window, "subjectLineEdit")->text(), shown);
  QCOMPARE(window->message().message_subject(), shown.toStdString());
  QCOMPARE(editorOf(window)->document()->isModified(), marked);
  QCOMPARE(warningTexts(), warning.isEmpty() ? QStringList() : QStringList(warning));
  QCOMPARE(window->statusBar()->currentMessage(), status);
  // Whatever was learnt from the server, the text typed by the user is not replaced by the text
  // read back.
  QVERIFY(editorOf(window)->toPlainText().startsWith(QStringLiteral("Edited ")));
}

void TestMessageEditorView::updateReplies_data() {
  // Names the way the update comes about; the test body branches on this string, so a new row
  // needs a branch or has to fit the last one.
  QTest::addColumn<QString>("sender");
  QTest::addColumn<bool>("modifiedAfter");
  QTest::newRow("own save") << QStringLiteral("save") << false;
  QTest::newRow("another window sends the body shown") << QStringLiteral("same body") << false;
  QTest::newRow("subject change before the body is saved") << QStringLiteral("subject") << true;
  QTest::newRow("another window sends an older body") << QStringLiteral("older body") << true;
  QTest::newRow("update of another message") << QStringLiteral("other message") << true;
}

void TestMessageEditorView::updateReplies() {
  QFETCH(QString, sender);
  QFETCH(bool, modifiedAfter);
  MessageEditorView *window = open(ownMessage());
  QTextDocument *body = editorOf(window)->document();
  QTextCursor(body).insertText(QStringLiteral("Edited "));
  QVERIFY(body->isModified());
  QVERIFY(window->windowTitle().startsWith(isolated(QStringLiteral("Plans")) + QLatin1Char('*')));

  // The request starts from the window's record, which still holds the body from before the edit.
  // That is why the "older body" row needs no branch: sent unchanged, its body differs from the
  // one on the screen.
  vorn::UpdateMessageRequest request;
  *request.mutable_message() = window->message();
  if (sender == QLatin1String("save")) {
    action(window, "Save")->trigger();
  } else if (sender == QLatin1String("subject")) {
    Prompter::setNextText(QStringLiteral("Renamed"));
    // Calls the slot directly instead of clicking the button. The body has not been saved by this,
    // so the mark must survive the reply.
    window->editSubject();
    QCOMPARE(child<QLineEdit>(window, "subjectLineEdit")->text(), QStringLiteral("Renamed"));
  } else {
    // The body now equals what the editor shows, so the server holds the text on the screen and
    // the mark may go, although another window sent it.
    if (sender == QLatin1String("same body"))
      request.mutable_message()->set_message_body(body->toHtml(QByteArrayLiteral("utf-8")).toUtf8().toStdString());
    if (sender == QLatin1String("other message"))
      request.mutable_message()->set_message_id(MessageId + 1);
    // Hands the window an update reply with no error, as the bus delivers one for a request that
    // this window did not send.
    window->receiveReply(common::UpdateMessage, common::NoOp, request.SerializeAsString(), common::NoEr, common::NoEr,
                         std::string());
  }
  QCOMPARE(body->isModified(), modifiedAfter);
  QCOMPARE(window->windowTitle().contains(QLatin1Char('*')), modifiedAfter);
}

void TestMessageEditorView::updatesFromElsewhereAreTakenOver_data() {
  QTest::addColumn<int>("minor");
  QTest::addColumn<uint>("folder");
  QTest::addColumn<uint>("permissions");
  QTest::addColumn<uint>("properties");
  // Each row changes one value against the other two rows: the folder to 9 here, then the
  // permissions to 0x3F, then the properties to 0. A value that is not taken over shows up in its
  // own row.
  QTest::newRow("moved by the message browser") << int(common::MoveMessage) << 9u << 0x7Fu << 1u;
  QTest::newRow("permissions saved by the message browser") << int(common::NoOp) << 0u << 0x3Fu << 1u;
  QTest::newRow("unopened mark cleared by the message browser") << int(common::NoOp) << 0u << 0x7Fu << 0u;
}

// The window's record takes over what the other window stored, and its next save carries the
// body alone, so that it can never put an older folder, permission or mark back; the subject
// and body stay this window's.
void TestMessageEditorView::updatesFromElsewhereAreTakenOver() {
  QFETCH(int, minor);
  QFETCH(uint, folder);
  QFETCH(uint, permissions);
  QFETCH(uint, properties);
  vorn::Message opened = ownMessage();
  // Folder 0 and properties 1 are set explicitly, so that folder 9 and properties 0 in the rows
  // are real changes.
  opened.set_message_message_folder_id(0);
  opened.set_message_properties(1);
  MessageEditorView *window = open(opened);

  vorn::UpdateMessageRequest elsewhere;
  *elsewhere.mutable_message() = opened;
  // The subject and the body are made different on purpose. If the window took over the whole
  // message, these two would appear in its record or its next save.
  elsewhere.mutable_message()->set_message_subject("Stale subject");
  elsewhere.mutable_message()->set_message_body("<p>Stale body</p>");
  elsewhere.mutable_message()->set_message_message_folder_id(folder);
  elsewhere.mutable_message()->mutable_message_security_descriptor()->set_permissions(permissions);
  elsewhere.mutable_message()->set_message_properties(properties);
  window->receiveReply(common::UpdateMessage, common::Opcode(minor), elsewhere.SerializeAsString(), common::NoEr,
                       common::NoEr, std::string());

  // The edit follows the foreign update, so the save below is made from the record as that update
  // left it.
  QTextCursor(editorOf(window)->document()).insertText(QStringLiteral("Edited "));
  action(window, "Save")->trigger();
  const std::vector<Sent> updates = sentOf(common::UpdateMessage);
  QCOMPARE(updates.size(), std::size_t{1});
  const vorn::Message saved = parsed<vorn::UpdateMessageRequest>(updates.front().request).message();
  // Built from the opened message's ids and the body that was sent. Folder, permissions and
  // properties are absent, so a save that carried any of them would differ.
  vorn::Message expected;
  expected.set_message_id(opened.message_id());
  expected.set_message_user_id(opened.message_user_id());
  expected.set_message_body(saved.message_body());
  QCOMPARE(saved.SerializeAsString(), expected.SerializeAsString());
  // The expected message borrows the saved body, so that comparison says nothing about its
  // content; this check does.
  QVERIFY(saved.message_body().find("Edited") != std::string::npos);
  QCOMPARE(window->message().message_message_folder_id(), folder);
  QCOMPARE(window->message().message_security_descriptor().permissions(), permissions);
  QCOMPARE(window->message().message_properties(), properties);
  QCOMPARE(window->message().message_subject(), std::string("Plans"));
  QCOMPARE(child<QLineEdit>(window, "subjectLineEdit")->text(), QStringLiteral("Plans"));
}

void TestMessageEditorView::send_data() {
  QTest::addColumn<bool>("edited");
  QTest::addColumn<bool>("refused");
  QTest::addColumn<int>("updates");
  QTest::addColumn<bool>("closed");
  // With no edit there is nothing to store, so Send closes the window without an update.
  QTest::newRow("unchanged body") << false << false << 0 << true;
  QTest::newRow("saved body") << true << false << 1 << true;
  QTest::newRow("refused save") << true << true << 1 << false;
}

void TestMessageEditorView::send() {
  QFETCH(bool, edited);
  QFETCH(bool, refused);
  QFETCH(int, updates);
  QFETCH(bool, closed);
  // Send stays disabled without a recipient, and clicking a disabled button does nothing.
  m_recipients[MessageUser::TO] = {user(Bob)};
  m_refuseUpdates = refused;
  QPointer<MessageEditorView> window = open(ownMessage());
  if (edited)
    QTextCursor(editorOf(window)->document()).insertText(QStringLiteral("More "));
  child<QPushButton>(window, "sendButton")->click();
  QCOMPARE(int(sentOf(common::UpdateMessage).size()), updates);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(window.isNull(), closed);
  // The window that stays open says why.
  QCOMPARE(warningTexts(),
           refused ? QStringList(QStringLiteral("The message has not been saved: database error.")) : QStringList());
  // Past this point the window is used again, so the rows in which it was deleted have to leave
  // here.
  if (closed)
    return;
  QVERIFY(editorOf(window)->document()->isModified());
  // Another window's refused update of the message is not this window's to report.
  vorn::UpdateMessageRequest elsewhere;
  *elsewhere.mutable_message() = window->message();
  // The content is this message's own, but the error answers a request from elsewhere. The count
  // below therefore stays at the one warning from the refused save.
  window->receiveReply(common::UpdateMessage, common::NoOp, elsewhere.SerializeAsString(), common::DatabaseEr,
                       common::NoEr, std::string());
  QCOMPARE(warningTexts().size(), 1);
}

// Send reads the recipients the server holds before the window closes: a message with no
// recipient row, or others than the lines show, is not sent without a word, nor is one whose
// recipients cannot be read; the lines then show the server's. The recipients are compared as
// sets: the order the server lists them in is no change.
void TestMessageEditorView::sendConfirmsRecipients_data() {
  QTest::addColumn<QList<uint>>("opening");  // the To recipients on opening, in the server's order
  QTest::addColumn<QList<uint>>("held");     // the To recipients the server holds at Send, in its order
  // Passed to m_recipientReads after opening; it makes the read at Send fail in one of two ways,
  // both of which must keep the window open.
  QTest::addColumn<QString>("reads");        // "" answered, "lost", "refused"
  QTest::addColumn<bool>("closed");
  QTest::addColumn<QString>("told");  // the start of the warning; empty: none
  QTest::newRow("as shown") << QList<uint>{Bob} << QList<uint>{Bob} << "" << true << QString();
  // Opened as Carol, Bob and read back as Bob, Carol: the same two people, so the message counts
  // as unchanged and is sent.
  QTest::newRow("as shown, listed in another order")
      << QList<uint>{Carol, Bob} << QList<uint>{Bob, Carol} << "" << true << QString();
  QTest::newRow("no recipient row") << QList<uint>{Bob} << QList<uint>{} << "" << false
                                    << QStringLiteral("The message has been saved but not sent: the server holds no "
                                                      "recipient");
  QTest::newRow("other recipients") << QList<uint>{Bob} << QList<uint>{Carol} << "" << false
                                    << QStringLiteral("The message has been saved but not sent: the server holds "
                                                      "other recipients");
  // Carol and Bob are both still there, but Dan has been added. A check that merely looked for the
  // shown recipients among those held would miss this.
  QTest::newRow("one more recipient") << QList<uint>{Carol, Bob} << QList<uint>{Bob, Dan, Carol} << "" << false
                                      << QStringLiteral("The message has been saved but not sent: the server holds "
                                                        "other recipients");
  QTest::newRow("recipients unread") << QList<uint>{Bob} << QList<uint>{Bob} << "lost" << false
                                     << QStringLiteral("The message has been saved but not sent: its recipients could "
                                                       "not be read");
  QTest::newRow("recipients read refused") << QList<uint>{Bob} << QList<uint>{Bob} << "refused" << false
                                           << QStringLiteral("The message has been saved but not sent: its "
                                                             "recipients could not be read");
}

void TestMessageEditorView::sendConfirmsRecipients() {
  QFETCH(QList<uint>, opening);
  QFETCH(QList<uint>, held);
  QFETCH(QString, reads);
  QFETCH(bool, closed);
  QFETCH(QString, told);
  // Clears the list before filling it, so the second call replaces the recipients instead of
  // adding to them. An empty list leaves the message without any To recipient.
  const auto hold = [this](const QList<uint> &ids) {
    m_recipients[MessageUser::TO].clear();
    for (uint id : ids)
      m_recipients[MessageUser::TO].push_back(user(id));
  };
  hold(opening);
  QPointer<MessageEditorView> window = open(ownMessage());
  // Changed between opening and Send, as if someone else had edited the recipients while the
  // window was open. The failure mode is also set only now, so that opening itself can read them.
  hold(held);
  m_recipientReads = reads;
  child<QPushButton>(window, "sendButton")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(window.isNull(), closed);
  const QStringList warnings = warningTexts();
  // Checked before first() below, which needs a warning to exist; a window that stays open has to
  // say why exactly once.
  QCOMPARE(warnings.size(), told.isEmpty() ? 0 : 1);
  if (closed)
    return;
  QVERIFY2(warnings.first().startsWith(told), qPrintable(warnings.first()));
  // When the read failed the window learnt nothing new, so the lines are checked only in the rows
  // where the server answered.
  if (reads.isEmpty()) {
    // By name, whatever the server's order (the users' ids sort as their names).
    QList<uint> byName = held;
    // For held recipients Bob, Dan, Carol the line is expected to read Bob, Carol, Dan.
    std::sort(byName.begin(), byName.end());
    QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text(), namesOf(byName));
    // The button follows the recipients just read: with none held it is disabled, otherwise it can
    // be pressed again.
    QCOMPARE(child<QPushButton>(window, "sendButton")->isEnabled(), !held.isEmpty());
  }
}

void TestMessageEditorView::closing_data() {
  QTest::addColumn<bool>("edited");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("refused");
  QTest::addColumn<int>("updates");
  QTest::addColumn<bool>("closed");
  // The queued answer is Cancel, which would keep the window open if a question were asked, so
  // closing shows that none was.
  QTest::newRow("unchanged: no question") << false << int(QMessageBox::Cancel) << false << 0 << true;
  QTest::newRow("save") << true << int(QMessageBox::Save) << false << 1 << true;
  // The save is attempted and refused, and the window must stay or the edit would be lost.
  QTest::newRow("save refused") << true << int(QMessageBox::Save) << true << 1 << false;
  QTest::newRow("discard") << true << int(QMessageBox::Discard) << false << 0 << true;
  QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << false << 0 << false;
}

void TestMessageEditorView::closing() {
  QFETCH(bool, edited);
  QFETCH(int, answer);
  QFETCH(bool, refused);
  QFETCH(int, updates);
  QFETCH(bool, closed);
  m_refuseUpdates = refused;
  QPointer<MessageEditorView> window = open(ownMessage());
  if (edited)
    QTextCursor(editorOf(window)->document()).insertText(QStringLiteral("More "));
  Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
  // close() returns whether the window accepted the close event, so the decision is known at once;
  // the deletion itself is checked further down.
  QCOMPARE(window->close(), closed);

  // A question for an edited body and a warning for a refused save: "save refused" gives 1 + 1 = 2
  // prompts, an unchanged body none.
  QCOMPARE(Prompter::prompts().size(), (edited ? 1 : 0) + (refused ? 1 : 0));
  if (edited)
    QCOMPARE(Prompter::prompts().first().text, QStringLiteral("Do you want to save changes you made to Plans?"));
  if (refused)
    QCOMPARE(warningTexts(), QStringList(QStringLiteral("The message has not been saved: database error.")));
  QCOMPARE(int(sentOf(common::UpdateMessage).size()), updates);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(window.isNull(), closed);
}

void TestMessageEditorView::discard_data() {
  QTest::addColumn<QString>("body");
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("questions");
  QTest::addColumn<bool>("deleted");
  // Cancel is queued here as well, so a question asked by mistake would prevent the deletion and
  // fail the row.
  QTest::newRow("empty body: no question") << QString() << int(QMessageBox::Cancel) << 0 << true;
  QTest::newRow("confirmed") << QStringLiteral("Draft") << int(QMessageBox::Ok) << 1 << true;
  QTest::newRow("cancelled") << QStringLiteral("Draft") << int(QMessageBox::Cancel) << 1 << false;
}

void TestMessageEditorView::discard() {
  QFETCH(QString, body);
  QFETCH(int, answer);
  QFETCH(int, questions);
  QFETCH(bool, deleted);
  // Opened with an empty body, so the row's text alone decides whether there is anything to ask
  // about.
  MessageEditorView *window = open(ownMessage(0, ""));
  QTextDocument *document = editorOf(window)->document();
  if (!body.isEmpty())
    QTextCursor(document).insertText(body);
  Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
  child<QPushButton>(window, "discardButton")->click();

  QCOMPARE(Prompter::prompts().size(), questions);
  if (questions > 0) {
    QCOMPARE(Prompter::prompts().first().title, QStringLiteral("Delete Message"));
    QCOMPARE(Prompter::prompts().first().text, QStringLiteral("Are you sure you want to delete this message?"));
  }
  const std::vector<Sent> deletes = sentOf(common::DeleteMessage);
  QCOMPARE(int(deletes.size()), deleted ? 1 : 0);
  if (deleted) {
    QCOMPARE(parsed<vorn::DeleteMessageRequest>(deletes.front().request).message().message_id(), MessageId);
    // Clearing the mark keeps the closing window from asking about changes to a message just
    // deleted. The document belongs to the window's editor, so it is read before any deferred
    // deletion is handled.
    QVERIFY(!document->isModified());
  } else {
    QVERIFY(document->isModified());
  }
}

void TestMessageEditorView::subjectsAndNamesShownAsTyped_data() {
  QTest::addColumn<QString>("place");
  // Holds the text after rendering, not the raw string: markup in the subject or name has to
  // appear as the characters typed, not as formatting.
  QTest::addColumn<QString>("shown");             // the question as seen
  QTest::addColumn<QString>("shownInformative");  // the text under it as seen
  QTest::newRow("discarding") << "discard" << QStringLiteral("Are you sure you want to delete this message?")
                              << HostileText;
  // Here the subject stands inside the question itself, while the other two places put the hostile
  // text in the informative part below.
  QTest::newRow("closing with unsaved changes")
      << "close" << QStringLiteral("Do you want to save changes you made to %1?").arg(HostileText) << QString();
  // The catalogue's question is rich on purpose; the document's name under it is not.
  QTest::newRow("creating keys for an attached document")
      << "keys"
      << QCoreApplication::translate("MessageEditorView", "CreateDocumentKeysForMessageUsersConfirmation")
             .replace(QStringLiteral("<br>"), QStringLiteral("\n"))
      << HostileText;
}

void TestMessageEditorView::subjectsAndNamesShownAsTyped() {
  QFETCH(QString, place);
  const std::string hostile = HostileText.toStdString();
  // The document and the entry under it share the id 7: Bob lacks something for exactly this
  // document, which is what brings up the question about creating keys.
  m_attached = {document(7, hostile.c_str())};
  m_lacking[7] = {user(Bob)};
  vorn::Message opened = ownMessage();
  opened.set_message_subject(hostile);
  MessageEditorView *window = open(opened);
  // The edit serves two of the places: closing asks only about a changed body, and discarding asks
  // only when the body is not empty.
  QTextCursor(editorOf(window)->document()).insertText(QStringLiteral("Draft "));
  // Each place gets the answer that declines, so nothing is deleted, closed or created and the
  // prompt can be examined afterwards.
  Prompter::setNextAnswer(place == QLatin1String("keys") ? QMessageBox::No : QMessageBox::Cancel);
  if (place == QLatin1String("discard"))
    child<QPushButton>(window, "discardButton")->click();
  else if (place == QLatin1String("close"))
    QVERIFY(!window->close());
  else
    child<QToolButton>(window, "verifyDocumentsButton")->click();

  QVERIFY(!Prompter::prompts().isEmpty());
  // The last prompt is the one raised by the step just taken, whatever was asked before it.
  const Prompter::Prompt asked = Prompter::prompts().last();
  // QTEST fetches the expected value from the named column itself, which is why these two columns
  // have no QFETCH. The prompt's text format goes in too, because the same string reads
  // differently as rich and as plain text.
  QTEST(shownText(asked.text, asked.textFormat), "shown");
  QTEST(shownText(asked.informative, asked.informativeFormat), "shownInformative");
}

void TestMessageEditorView::refusedDeletionShowsOnlyInTheSendingWindow_data() {
  // The state decides where the refusal is told: one goes to the status bar, the other to a
  // warning box, and neither row expects both.
  QTest::addColumn<QString>("sqlState");
  QTest::addColumn<QString>("shown");    // in the status bar
  QTest::addColumn<QString>("warning");  // in a box over the window
  // The console tells it in a box of its own besides.
  QTest::newRow("part of a chain") << QStringLiteral("23504")
                                   << QStringLiteral(
                                          "This message is part of a message chain and cannot be deleted at this time.")
                                   << QString();
  QTest::newRow("other refusal") << QStringLiteral("57011") << QString()
                                 << QStringLiteral("The message \"Plans\" has not been deleted: database error.");
}

void TestMessageEditorView::refusedDeletionShowsOnlyInTheSendingWindow() {
  QFETCH(QString, sqlState);
  QFETCH(QString, shown);
  QFETCH(QString, warning);
  m_deleteSqlState = sqlState.toStdString();
  // The empty body lets discard() go ahead without a question, so the prompt count below covers
  // the warning alone.
  MessageEditorView *sender = open(ownMessage(0, ""));
  vorn::Message other = ownMessage(0, "");
  // A different id makes this a window for another message, which must stay silent while the first
  // one reports its refusal.
  other.set_message_id(MessageId + 1);
  MessageEditorView *bystander = open(other);

  sender->discard();
  QCOMPARE(sender->statusBar()->currentMessage(), shown);
  QCOMPARE(bystander->statusBar()->currentMessage(), QString());
  QCOMPARE(warningTexts(), warning.isEmpty() ? QStringList() : QStringList{warning});
  QCOMPARE(Prompter::prompts().size(), warning.isEmpty() ? 0 : 1);

  // A later refusal of someone else's deletion is not this window's to report.
  vorn::DeleteMessageReply refusal;
  // Uses the state that does put a text in the status bar when the window's own deletion is
  // refused, so an empty bar below means that the reply was ignored.
  refusal.mutable_sql_diag_rec()->set_sqls("23504");
  // Removes the text of the first refusal, which would otherwise be mistaken for a reaction to the
  // second.
  sender->statusBar()->clearMessage();
  sender->receiveReply(common::DeleteMessage, common::NoOp, std::string(), common::DatabaseEr, common::NoEr,
                       refusal.SerializeAsString());
  QCOMPARE(sender->statusBar()->currentMessage(), QString());
}

// Supplies main() with an application object and runs the slots of the class. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMessageEditorView)
#include "tst_messageeditorview.moc"
