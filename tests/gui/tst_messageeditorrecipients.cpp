// The message editor's recipients and attachments: the changes a choice of users makes, the
// recipient dialog with its inserts and deletes, the attached documents listed, detached, opened
// and attached, and the check that every recipient holds a usable key to each attachment, with
// the keys the wizard makes for those who lack one.

#include "messageeditortestsupport.h"

#include "core/cannedrequests.h"
#include "core/clock.h"
#include "core/securitydescriptorbits.h"
#include "core/sqltext.h"
#include "gui/dialog/selectdocumentsdialog.h"
#include "gui/dialog/selectusersdialog.h"
#include "gui/dialog/selectuserswidget.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "model/itemdatarole.h"
#include "model/itemtype.h"
#include "view/messageeditorrecipients.h"
#include "wizard/createdocumentkeywizard.h"
#include "wizard/selectdocumentkeyuserwizardpage.h"

#include "deletemessagedocumentrequest.pb.h"
#include "deletemessageuserrequest.pb.h"
#include "insertdocumentkeyrequest.pb.h"
#include "insertmessagedocumentrequest.pb.h"
#include "insertmessageuserrequest.pb.h"
#include "selectdocumentkeyrequest.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectuserrequest.pb.h"
#include "updatedocumentkeyrequest.pb.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace messagetest;

namespace {

// Answers the next question with Yes and accepts the next create-key wizard, noting the users
// chosen on its user page; meanwhile runs while the wizard is open.
void acceptKeyWizard(QList<uint> *chosenUsers, const std::function<void()> &meanwhile = nullptr) {
  Prompter::setNextAnswer(QMessageBox::Yes);
  Prompter::setNextDialog([chosenUsers, meanwhile](QDialog &dialog) {
    auto *wizard = qobject_cast<CreateDocumentKeyWizard *>(&dialog);
    if (wizard == nullptr)
      return int(QDialog::Rejected);
    const Users chosen = wizard->selectDocumentKeyUserWizardPage()->selectUsersWidget()->selectedUsers();
    for (const User &each : chosen.user())
      *chosenUsers << each.user_id();
    if (meanwhile)
      meanwhile();
    return int(QDialog::Accepted);
  });
}

// A key of the holder's to the document that opens it at any hour, for viewing, until the
// expiration date.
DocumentKey viewingKey(std::uint32_t documentId, std::uint32_t holder, const char *expiration) {
  const User named = user(holder);
  DocumentKey key;
  key.set_document_key_document_id(documentId);
  key.set_document_key_user_id(holder);
  key.set_document_key_user_first_name(named.user_first_name());
  key.set_document_key_user_last_name(named.user_last_name());
  SecurityDescriptor *descriptor = key.mutable_document_key_security_descriptor();
  descriptor->set_active(0xFFFFF);
  descriptor->set_active_from("00:00:00");
  descriptor->set_active_to("00:00:00");
  descriptor->set_permissions(1u << DocumentPermission::View);
  descriptor->set_expiration_date(expiration);
  return key;
}

// What the window told in boxes: nothing ("none"), or one box of the kind ("warning",
// "information") with the line among its lines.
void verifyBox(const QString &box, const QString &line) {
  QStringList boxes;
  for (const Prompter::Prompt &prompt : Prompter::prompts()) {
    if (prompt.kind == Prompter::Kind::Warning || prompt.kind == Prompter::Kind::Information)
      boxes << prompt.text;
  }
  if (box == QLatin1String("none")) {
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('|'))));
    return;
  }
  QCOMPARE(boxes.size(), 1);
  QCOMPARE(Prompter::prompts().last().kind,
           box == QLatin1String("information") ? Prompter::Kind::Information : Prompter::Kind::Warning);
  QVERIFY2(boxes.first().split(QLatin1Char('\n')).contains(line), qPrintable(boxes.first()));
}

}  // namespace

class TestMessageEditorRecipients : public MessageEditorTest {
  Q_OBJECT

private slots:
  void recipientChanges_data();
  void recipientChanges();
  void addUsers_data();
  void addUsers();
  void choicesStartFromTheServersRecipients();
  void recipientWritesFollowTheServer_data();
  void recipientWritesFollowTheServer();
  void attachmentWritesFollowTheServer_data();
  void attachmentWritesFollowTheServer();
  void attachedDocuments_data();
  void attachedDocuments();
  void detach_data();
  void detach();
  void openDocument_data();
  void openDocument();
  void attachCancelledSendsNothing();
  void attachInsertsEachChosenDocument_data();
  void attachInsertsEachChosenDocument();
  void verifyDocumentKeys_data();
  void verifyDocumentKeys();
  void heldKeysAreJudged_data();
  void heldKeysAreJudged();
  void keyInsertsAreToldAndLostOnesReadBack_data();
  void keyInsertsAreToldAndLostOnesReadBack();
  void failedKeyReadsAreTold_data();
  void failedKeyReadsAreTold();
  void failedOpeningReadsAreTold_data();
  void failedOpeningReadsAreTold();
};

// --- recipients and attachments -------------------------------------------------------------

void TestMessageEditorRecipients::recipientChanges_data() {
  QTest::addColumn<QList<uint>>("chosen");
  QTest::addColumn<QList<uint>>("current");
  QTest::addColumn<QList<uint>>("added");
  QTest::addColumn<QList<uint>>("removed");
  QTest::newRow("same users") << QList<uint>{Carol, Bob} << QList<uint>{Bob, Carol} << QList<uint>{} << QList<uint>{};
  QTest::newRow("all removed") << QList<uint>{} << QList<uint>{Carol, Bob} << QList<uint>{} << QList<uint>{Bob, Carol};
  QTest::newRow("first choice") << QList<uint>{Eve, Bob} << QList<uint>{} << QList<uint>{Bob, Eve} << QList<uint>{};
  QTest::newRow("some kept") << QList<uint>{Eve, Carol, Dan} << QList<uint>{Carol, Bob} << QList<uint>{Dan, Eve}
                             << QList<uint>{Bob};
}

void TestMessageEditorRecipients::recipientChanges() {
  QFETCH(QList<uint>, chosen);
  QFETCH(QList<uint>, current);
  QFETCH(QList<uint>, added);
  QFETCH(QList<uint>, removed);
  const auto users = [](const QList<uint> &ids) {
    Users out;
    for (uint id : ids)
      *out.add_user() = user(id);
    return out;
  };
  const auto ids = [](const Users &list) {
    QList<uint> out;
    for (const User &each : list.user())
      out << each.user_id();
    return out;
  };
  const RecipientChanges changes = ::recipientChanges(users(chosen), users(current));
  QCOMPARE(ids(changes.added), added);
  QCOMPARE(ids(changes.removed), removed);
}

void TestMessageEditorRecipients::addUsers_data() {
  QTest::addColumn<QString>("reads");  // how the choice's read of the recipients ends: "" answered, "lost", "refused"
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QList<uint>>("chosen");  // in the dialog's order
  QTest::addColumn<QList<uint>>("inserted");
  QTest::addColumn<QList<uint>>("deleted");
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("sendEnabled");
  QTest::addColumn<QString>("told");  // the start of the warning; empty: none
  // The server lists recipients in its own order; the line shows them by name.
  const QString current = namesOf({Bob, Carol});
  QTest::newRow("rejected") << "" << false << QList<uint>{} << QList<uint>{} << QList<uint>{} << current << true
                            << QString();
  QTest::newRow("current users kept") << "" << true << QList<uint>{Carol, Bob} << QList<uint>{} << QList<uint>{}
                                      << current << true << QString();
  QTest::newRow("all removed") << "" << true << QList<uint>{} << QList<uint>{} << QList<uint>{Bob, Carol} << QString()
                               << false << QString();
  QTest::newRow("inserts before deletes") << "" << true << QList<uint>{Eve, Carol, Dan} << QList<uint>{Dan, Eve}
                                          << QList<uint>{Bob} << namesOf({Carol, Dan, Eve}) << true << QString();
  // The dialog would start from recipients that are not the server's: it does not open.
  const QString unread = QStringLiteral("The recipients could not be read from the server: ");
  QTest::newRow("read lost") << "lost" << true << QList<uint>{Eve} << QList<uint>{} << QList<uint>{} << current << true
                             << unread;
  QTest::newRow("read refused") << "refused" << true << QList<uint>{} << QList<uint>{} << QList<uint>{} << current
                                << true << unread;
}

void TestMessageEditorRecipients::addUsers() {
  QFETCH(QString, reads);
  QFETCH(bool, accepted);
  QFETCH(QList<uint>, chosen);
  QFETCH(QList<uint>, inserted);
  QFETCH(QList<uint>, deleted);
  QFETCH(QString, line);
  QFETCH(bool, sendEnabled);
  QFETCH(QString, told);
  // The server lists recipients in its own order, not by name.
  m_recipients[MessageUser::TO] = {user(Carol), user(Bob)};
  MessageEditorView *window = open(ownMessage());
  QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text(), namesOf({Bob, Carol}));
  m_recipientReads = reads;

  bool ran = false;
  QList<uint> preselected;
  Prompter::setNextDialog([&](QDialog &dialog) {
    ran = true;
    auto *select = qobject_cast<SelectUsersDialog *>(&dialog);
    if (select == nullptr)
      return int(QDialog::Rejected);
    const Users before = select->selectedUsers();
    for (const User &each : before.user())
      preselected << each.user_id();
    qDeleteAll(select->widget()->selectedUserItems());
    for (uint id : chosen)
      select->addSelectedUser(user(id));
    return int(accepted ? QDialog::Accepted : QDialog::Rejected);
  });
  child<QPushButton>(window, "toButton")->click();
  QCOMPARE(ran, reads.isEmpty());
  if (ran) {
    std::sort(preselected.begin(), preselected.end());
    QCOMPARE(preselected, (QList<uint>{Bob, Carol}));
  }

  // Inserts first, each in ascending id; kept users cause no request.
  QList<uint> insertedIds;
  QList<uint> deletedIds;
  bool deleteSeen = false;
  for (const Sent &each : m_sent) {
    if (each.major == common::InsertMessageUser) {
      QVERIFY(!deleteSeen);
      const MessageUser row = parsed<InsertMessageUserRequest>(each.request).message_user();
      QCOMPARE(row.message_user_message_id(), MessageId);
      QCOMPARE(row.message_user_message_folder_id(), 0u);
      QCOMPARE(row.message_user_field(), MessageUser::TO);
      insertedIds << row.message_user_user_id();
    } else if (each.major == common::DeleteMessageUser) {
      deleteSeen = true;
      const MessageUser row = parsed<DeleteMessageUserRequest>(each.request).message_user();
      QCOMPARE(row.message_user_message_id(), MessageId);
      QVERIFY(!row.has_message_user_field());
      deletedIds << row.message_user_user_id();
    } else {
      QFAIL("unexpected request");
    }
  }
  QCOMPARE(insertedIds, inserted);
  QCOMPARE(deletedIds, deleted);
  QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text(), line);
  QCOMPARE(child<QPushButton>(window, "sendButton")->isEnabled(), sendEnabled);
  const QStringList warnings = warningTexts();
  QCOMPARE(warnings.size(), told.isEmpty() ? 0 : 1);
  if (!told.isEmpty())
    QVERIFY2(warnings.first().startsWith(told), qPrintable(warnings.first()));
}

// Every choice starts from the recipients the server holds when it opens, which the lines then
// show, so that a change another window made is neither undone nor sent again: the choice
// writes only what differs from the server's.
void TestMessageEditorRecipients::choicesStartFromTheServersRecipients() {
  m_recipients[MessageUser::TO] = {user(Carol), user(Dan)};
  m_recipients[MessageUser::CC] = {user(Bob)};
  MessageEditorView *window = open(ownMessage());
  const int opening = directCount(common::SelectUser);
  QCOMPARE(opening, 3);
  auto *to = child<QLineEdit>(window, "toLineEdit");
  QCOMPARE(to->text(), namesOf({Carol, Dan}));

  QList<QList<uint>> preselected;
  const auto choose = [&](const char *button, const QList<uint> &chosen) {
    Prompter::setNextDialog([&preselected, chosen](QDialog &dialog) {
      auto *select = qobject_cast<SelectUsersDialog *>(&dialog);
      if (select == nullptr)
        return int(QDialog::Rejected);
      QList<uint> ids;
      const Users before = select->selectedUsers();
      for (const User &each : before.user())
        ids << each.user_id();
      std::sort(ids.begin(), ids.end());
      preselected << ids;
      qDeleteAll(select->widget()->selectedUserItems());
      for (uint id : chosen)
        select->addSelectedUser(user(id));
      return int(QDialog::Accepted);
    });
    child<QPushButton>(window, button)->click();
  };
  // Another window adds Eve and removes Dan, and moves Bob from Cc to Bcc.
  m_recipients[MessageUser::TO] = {user(Carol), user(Eve)};
  m_recipients[MessageUser::CC] = {};
  m_recipients[MessageUser::BCC] = {user(Bob)};
  choose("toButton", {Carol, Eve});
  QCOMPARE(preselected, (QList<QList<uint>>{{Carol, Eve}}));
  QCOMPARE(directCount(common::SelectUser), opening + 3);
  QVERIFY(m_sent.empty());
  QCOMPARE(to->text(), namesOf({Carol, Eve}));
  QCOMPARE(child<QLineEdit>(window, "ccLineEdit")->text(), QString());
  QCOMPARE(child<QLineEdit>(window, "bccLineEdit")->text(), nameOf(Bob));

  // Dan chosen again: his insert alone.
  choose("toButton", {Carol, Dan, Eve});
  QCOMPARE(preselected.last(), (QList<uint>{Carol, Eve}));
  QCOMPARE(int(m_sent.size()), 1);
  QCOMPARE(parsed<InsertMessageUserRequest>(m_sent.front().request).message_user().message_user_user_id(), Dan);
  QCOMPARE(to->text(), namesOf({Carol, Dan, Eve}));
  QVERIFY(Prompter::prompts().size() == 2);
  QVERIFY(warningTexts().isEmpty());
}

// A choice whose insert or delete is refused, or loses its reply: the line shows what the
// server holds, read back, and one box names the recipients not added or not removed; a lost
// reply is never told as a refusal, a change the read shows made is not told at all, and one
// refused because another window made it first is told as made already.
void TestMessageEditorRecipients::recipientWritesFollowTheServer_data() {
  QTest::addColumn<QList<uint>>("current");  // the To recipients on opening
  QTest::addColumn<QList<uint>>("chosen");
  QTest::addColumn<uint>("faulted");       // the user whose write meets the outcome
  QTest::addColumn<QString>("outcome");    // as the fixture's m_rowWrites
  QTest::addColumn<QString>("reads");      // the read back: "" answered, "lost"
  QTest::addColumn<QList<uint>>("shown");  // the line afterwards
  QTest::addColumn<QString>("box");        // "none", "warning" or "information"
  QTest::addColumn<QString>("told");       // a line of the box
  const QString bob = nameOf(Bob);
  QTest::newRow("added, reply lost after it was made")
      << QList<uint>{} << QList<uint>{Bob} << uint(Bob) << "lost after made"
      << "" << QList<uint>{Bob} << "none" << QString();
  // No reply at all, not even a failed one, is a lost reply too: read back, never a refusal.
  QTest::newRow("added, no reply at all after it was made")
      << QList<uint>{} << QList<uint>{Bob} << uint(Bob) << "unanswered after made"
      << "" << QList<uint>{Bob} << "none" << QString();
  // A stall: the server never acted, the client gave up waiting.
  QTest::newRow("added, reply lost and not made")
      << QList<uint>{} << QList<uint>{Bob} << uint(Bob) << "lost, not made"
      << "" << QList<uint>{} << "warning"
      << bob + QStringLiteral(" has not been added: no reply was received from the server, and reading it back shows "
                              "the change was not made.");
  QTest::newRow("added, refused") << QList<uint>{} << QList<uint>{Bob, Carol} << uint(Bob) << "refused"
                                  << "" << QList<uint>{Carol} << "warning"
                                  << bob + QStringLiteral(" has not been added: database error.");
  QTest::newRow("added, refused as added elsewhere")
      << QList<uint>{} << QList<uint>{Bob, Carol} << uint(Bob) << "refused, made elsewhere"
      << "" << QList<uint>{Bob, Carol} << "information" << bob + QStringLiteral(" is a recipient already.");
  QTest::newRow("added, reply and read back lost")
      << QList<uint>{} << QList<uint>{Bob, Carol} << uint(Bob) << "lost after made"
      << "lost" << QList<uint>{Carol} << "warning" << bob + QStringLiteral(" may have been added.");
  QTest::newRow("added, no reply at all, read back lost")
      << QList<uint>{} << QList<uint>{Bob} << uint(Bob) << "unanswered after made"
      << "lost" << QList<uint>{} << "warning" << bob + QStringLiteral(" may have been added.");
  QTest::newRow("removed, reply lost after it was made")
      << QList<uint>{Bob, Carol} << QList<uint>{Carol} << uint(Bob) << "lost after made"
      << "" << QList<uint>{Carol} << "none" << QString();
  QTest::newRow("removed, reply lost and not made")
      << QList<uint>{Bob, Carol} << QList<uint>{Carol} << uint(Bob) << "lost, not made"
      << "" << QList<uint>{Bob, Carol} << "warning"
      << bob + QStringLiteral(" has not been removed: no reply was received from the server, and reading it back "
                              "shows the change was not made.");
  QTest::newRow("removed, refused") << QList<uint>{Bob, Carol} << QList<uint>{Carol} << uint(Bob) << "refused"
                                    << "" << QList<uint>{Bob, Carol} << "warning"
                                    << bob + QStringLiteral(" has not been removed: database error.");
  QTest::newRow("removed, refused as removed elsewhere")
      << QList<uint>{Bob, Carol} << QList<uint>{Carol} << uint(Bob) << "refused, made elsewhere"
      << "" << QList<uint>{Carol} << "information" << bob + QStringLiteral(" had been removed already.");
  QTest::newRow("removed, reply and read back lost")
      << QList<uint>{Bob, Carol} << QList<uint>{Carol} << uint(Bob) << "lost after made"
      << "lost" << QList<uint>{Bob, Carol} << "warning" << bob + QStringLiteral(" may have been removed.");
}

void TestMessageEditorRecipients::recipientWritesFollowTheServer() {
  QFETCH(QList<uint>, current);
  QFETCH(QList<uint>, chosen);
  QFETCH(uint, faulted);
  QFETCH(QString, outcome);
  QFETCH(QString, reads);
  QFETCH(QList<uint>, shown);
  QFETCH(QString, box);
  QFETCH(QString, told);
  for (uint id : current)
    m_recipients[MessageUser::TO].push_back(user(id));
  m_rowWrites[faulted] = outcome;
  MessageEditorView *window = open(ownMessage());
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *select = qobject_cast<SelectUsersDialog *>(&dialog);
    if (select == nullptr)
      return int(QDialog::Rejected);
    qDeleteAll(select->widget()->selectedUserItems());
    for (uint id : chosen)
      select->addSelectedUser(user(id));
    // The reads after the choice's own meet the fault.
    m_recipientReads = reads;
    return int(QDialog::Accepted);
  });
  child<QPushButton>(window, "toButton")->click();

  QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text(), namesOf(shown));
  QCOMPARE(child<QPushButton>(window, "sendButton")->isEnabled(), !shown.isEmpty());
  verifyBox(box, told);
  if (QTest::currentTestFailed() || box == QLatin1String("none"))
    return;
  // Read back lost: the box says the line shows what was last confirmed.
  QCOMPARE(Prompter::prompts().last().text.contains(QStringLiteral("could not be read back")),
           reads == QLatin1String("lost"));
}

// Attaching and detaching, refused or with the reply lost: the list shows what the server
// holds, read back, and the documents not attached or not detached are named; one refused
// because another window made the change first is told as made already. The check of the
// keys that follows asks about the documents the server holds, whatever the list showed.
void TestMessageEditorRecipients::attachmentWritesFollowTheServer_data() {
  QTest::addColumn<bool>("attach");      // attach Gamma and Beta; else detach Zeta
  QTest::addColumn<QString>("outcome");  // of Gamma's insert, or of Zeta's delete
  QTest::addColumn<QString>("reads");    // the read back: "" answered, "lost"
  QTest::addColumn<QStringList>("listed");
  QTest::addColumn<QString>("box");   // "none", "warning" or "information"
  QTest::addColumn<QString>("told");  // a line of the box
  const QString notMade = QStringLiteral("no reply was received from the server, and reading it back shows the change "
                                         "was not made.");
  QTest::newRow("attached, reply lost after it was made")
      << true << "lost after made"
      << "" << QStringList{"Beta", "Gamma", "Zeta"} << "none" << QString();
  QTest::newRow("attached, no reply at all after it was made")
      << true << "unanswered after made"
      << "" << QStringList{"Beta", "Gamma", "Zeta"} << "none" << QString();
  QTest::newRow("attached, reply lost and not made") << true << "lost, not made"
                                                     << "" << QStringList{"Beta", "Zeta"} << "warning"
                                                     << QStringLiteral("\"Gamma\" has not been attached: ") + notMade;
  QTest::newRow("attached, refused") << true << "refused"
                                     << "" << QStringList{"Beta", "Zeta"} << "warning"
                                     << QStringLiteral("\"Gamma\" has not been attached: database error.");
  QTest::newRow("attached, refused as attached elsewhere")
      << true << "refused, made elsewhere"
      << "" << QStringList{"Beta", "Gamma", "Zeta"} << "information"
      << QStringLiteral("\"Gamma\" is attached already.");
  QTest::newRow("attached, reply and read back lost")
      << true << "lost after made"
      << "lost" << QStringList{"Beta", "Zeta"} << "warning" << QStringLiteral("\"Gamma\" may have been attached.");
  QTest::newRow("detached, reply lost after it was made") << false << "lost after made"
                                                          << "" << QStringList{"Alpha"} << "none" << QString();
  QTest::newRow("detached, reply lost and not made") << false << "lost, not made"
                                                     << "" << QStringList{"Alpha", "Zeta"} << "warning"
                                                     << QStringLiteral("\"Zeta\" has not been detached: ") + notMade;
  QTest::newRow("detached, refused") << false << "refused"
                                     << "" << QStringList{"Alpha", "Zeta"} << "warning"
                                     << QStringLiteral("\"Zeta\" has not been detached: database error.");
  QTest::newRow("detached, refused as detached elsewhere")
      << false << "refused, made elsewhere"
      << "" << QStringList{"Alpha"} << "information" << QStringLiteral("\"Zeta\" had been detached already.");
  QTest::newRow("detached, reply and read back lost")
      << false << "lost after made"
      << "lost" << QStringList{"Alpha", "Zeta"} << "warning" << QStringLiteral("\"Zeta\" may have been detached.");
}

void TestMessageEditorRecipients::attachmentWritesFollowTheServer() {
  QFETCH(bool, attach);
  QFETCH(QString, outcome);
  QFETCH(QString, reads);
  QFETCH(QStringList, listed);
  QFETCH(QString, box);
  QFETCH(QString, told);
  m_attached = attach ? std::vector<Document>{document(7, "Zeta")}
                      : std::vector<Document>{document(7, "Zeta"), document(8, "Alpha")};
  m_rowWrites[attach ? 10 : 7] = outcome;
  MessageEditorView *window = open(ownMessage());
  auto *list = child<QListWidget>(window, "documentList");
  if (attach) {
    Prompter::setNextDialog([&](QDialog &dialog) {
      auto *chosen = dialog.findChild<QListWidget *>(QStringLiteral("selectedDocumentsListWidget"));
      if (chosen == nullptr)
        return int(QDialog::Rejected);
      for (const Document &each : {document(10, "Gamma"), document(9, "Beta")}) {
        auto *item = new QListWidgetItem(QString::fromStdString(each.document_name()), nullptr, DocumentItemType);
        item->setData(DocumentDataRole, QVariant::fromValue(each));
        chosen->addItem(item);
      }
      m_attachmentReads = reads;
      return int(QDialog::Accepted);
    });
    child<QToolButton>(window, "addDocumentButton")->click();
  } else {
    m_attachmentReads = reads;
    list->item(1)->setSelected(true);
    child<QToolButton>(window, "removeDocumentButton")->click();
  }
  QCOMPARE(texts(list), listed);
  verifyBox(box, told);
  if (QTest::currentTestFailed())
    return;

  // The server answers again, and every recipient lacks a key: the check asks about each
  // document the server holds as attached, none other.
  m_attachmentReads.clear();
  for (const auto &[id, each] : m_library)
    m_lacking[id] = {user(Bob)};
  const int before = Prompter::prompts().size();
  child<QToolButton>(window, "verifyDocumentsButton")->click();
  QStringList asked;
  for (int index = before; index < Prompter::prompts().size(); ++index)
    asked << Prompter::prompts().at(index).informative;
  QStringList held;
  for (const Document &each : m_attached)
    held << QString::fromStdString(each.document_name());
  std::sort(held.begin(), held.end());
  QCOMPARE(asked, held);
  QCOMPARE(texts(list), held);
}

void TestMessageEditorRecipients::attachedDocuments_data() {
  QTest::addColumn<QStringList>("names");   // in the reply's order, ids from 7
  QTest::addColumn<QList<uint>>("listed");  // the ids in the list's order
  QTest::newRow("out of order") << QStringList{"Zeta", "Alpha"} << QList<uint>{8, 7};
  QTest::newRow("in order") << QStringList{"Alpha", "Beta", "Zeta"} << QList<uint>{7, 8, 9};
  QTest::newRow("in order, one out") << QStringList{"Alpha", "Gamma", "Beta", "Zeta"} << QList<uint>{7, 9, 8, 10};
  // Each goes before the ones that sort equal with it, as the sorted list puts them.
  QTest::newRow("names that sort equal") << QStringList{"Beta", "Alpha", "Beta", "Beta"} << QList<uint>{8, 10, 9, 7};
}

void TestMessageEditorRecipients::attachedDocuments() {
  QFETCH(QStringList, names);
  QFETCH(QList<uint>, listed);
  m_attached.clear();
  for (int index = 0; index < names.size(); ++index)
    m_attached.push_back(document(7 + uint(index), qPrintable(names.at(index))));
  MessageEditorView *window = open(ownMessage());
  auto *list = child<QListWidget>(window, "documentList");
  QStringList sorted = names;
  std::sort(sorted.begin(), sorted.end());
  QCOMPARE(texts(list), sorted);
  QList<uint> ids;
  for (int row = 0; row < list->count(); ++row) {
    QCOMPARE(list->item(row)->type(), int(DocumentItemType));
    ids << qvariant_cast<Document>(list->item(row)->data(DocumentDataRole)).document_id();
  }
  QCOMPARE(ids, listed);

  const std::vector<DirectServer::Request> selects = directOf(common::SelectDocument);
  QCOMPARE(int(selects.size()), 1);
  const SelectDocumentRequest expected = makeSelectDocumentRequest(
      "message_document_message_id = 42", "document_name",
      "vorn_message_document JOIN vorn_document ON message_document_document_id = document_id");
  QCOMPARE(selects.front().body, expected.SerializeAsString());
}

void TestMessageEditorRecipients::detach_data() {
  QTest::addColumn<bool>("selected");
  QTest::addColumn<bool>("refused");
  QTest::addColumn<int>("requests");
  QTest::addColumn<QStringList>("left");
  QTest::newRow("nothing selected") << false << false << 0 << QStringList{"Alpha", "Zeta"};
  QTest::newRow("detached") << true << false << 1 << QStringList{"Alpha"};
  QTest::newRow("refused") << true << true << 1 << QStringList{"Alpha", "Zeta"};
}

void TestMessageEditorRecipients::detach() {
  QFETCH(bool, selected);
  QFETCH(bool, refused);
  QFETCH(int, requests);
  QFETCH(QStringList, left);
  m_attached = {document(7, "Zeta"), document(8, "Alpha")};
  m_refuseDetach = refused;
  MessageEditorView *window = open(ownMessage());
  auto *list = child<QListWidget>(window, "documentList");
  if (selected)
    list->item(1)->setSelected(true);
  child<QToolButton>(window, "removeDocumentButton")->click();

  const std::vector<Sent> deletes = sentOf(common::DeleteMessageDocument);
  QCOMPARE(int(deletes.size()), requests);
  if (requests > 0) {
    const MessageDocument row = parsed<DeleteMessageDocumentRequest>(deletes.front().request).message_document();
    QCOMPARE(row.message_document_message_id(), MessageId);
    QCOMPARE(row.message_document_document_id(), 7u);
  }
  QCOMPARE(texts(list), left);
}

void TestMessageEditorRecipients::openDocument_data() {
  QTest::addColumn<int>("answer");    // how the select ends
  QTest::addColumn<QString>("told");  // the warning; empty: none
  const QString failed = QStringLiteral("The document \"Zeta\" could not be opened: %1.");
  QTest::newRow("opened") << int(common::NoEr) << QString();
  QTest::newRow("refused") << int(common::DatabaseEr) << failed.arg(errorCodeText(common::DatabaseEr));
  QTest::newRow("no reply") << int(common::ServiceNoReplyEr) << failed.arg(errorCodeText(common::ServiceNoReplyEr));
  // A select carries nothing out: its lost reply is one that never came.
  QTest::newRow("reply lost") << int(common::ServiceOutcomeUnknownEr)
                              << failed.arg(errorCodeText(common::ServiceNoReplyEr));
}

// An attached document opens through its select; one whose select fails is told once, over the
// window, with the reason.
void TestMessageEditorRecipients::openDocument() {
  QFETCH(int, answer);
  QFETCH(QString, told);
  m_attached = {document(7, "Zeta")};
  m_openAnswer = common::Ercode(answer);
  MessageEditorView *window = open(ownMessage());
  auto *list = child<QListWidget>(window, "documentList");
  emit list->itemDoubleClicked(list->item(0));
  QCOMPARE(warningTexts(), told.isEmpty() ? QStringList() : QStringList{told});
  if (!told.isEmpty()) {
    QCOMPARE(Prompter::prompts().constLast().title, window->windowTitle());
    QCOMPARE(Prompter::prompts().constLast().window, static_cast<const QWidget *>(window));
  }
  const std::vector<Sent> selects = sentOf(common::SelectDocument);
  QCOMPARE(int(selects.size()), 1);
  QCOMPARE(selects.front().minor, common::OpenDocument);
  const auto request = parsed<SelectDocumentRequest>(selects.front().request);
  QCOMPARE(request.table_name(0), std::string("vorn_document"));
  QCOMPARE(request.sql_clauses().where_clause(0), std::string("document_id = 7"));
  QCOMPARE(request.document_columns().document_body(), std::string("document_body"));
  QCOMPARE(request.document_columns().document_security_descriptor().expiration_action(),
           std::string("document_security_descriptor..expiration_action"));
}

void TestMessageEditorRecipients::attachCancelledSendsNothing() {
  MessageEditorView *window = open(ownMessage());
  child<QToolButton>(window, "addDocumentButton")->click();
  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(Prompter::prompts().first().kind, Prompter::Kind::Dialog);
  QVERIFY(m_sent.empty());
  QCOMPARE(child<QListWidget>(window, "documentList")->count(), 0);
}

void TestMessageEditorRecipients::attachInsertsEachChosenDocument_data() {
  QTest::addColumn<uint>("refused");
  QTest::addColumn<QStringList>("listed");
  QTest::newRow("all inserted") << 0u << QStringList{"Beta", "Gamma", "Zeta"};
  // Listed when sent, taken off when the server refuses it.
  QTest::newRow("one refused") << 10u << QStringList{"Beta", "Zeta"};
}

void TestMessageEditorRecipients::attachInsertsEachChosenDocument() {
  QFETCH(uint, refused);
  QFETCH(QStringList, listed);
  m_refusedAttachment = refused;
  m_attached = {document(7, "Zeta")};
  MessageEditorView *window = open(ownMessage());
  QList<uint> offered;
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *select = qobject_cast<SelectDocumentsDialog *>(&dialog);
    auto *chosen = dialog.findChild<QListWidget *>(QStringLiteral("selectedDocumentsListWidget"));
    if (select == nullptr || chosen == nullptr)
      return int(QDialog::Rejected);
    for (const Document &each : {document(10, "Gamma"), document(9, "Beta")}) {
      auto *item = new QListWidgetItem(QString::fromStdString(each.document_name()), nullptr, DocumentItemType);
      item->setData(DocumentDataRole, QVariant::fromValue(each));
      chosen->addItem(item);
    }
    const Documents documents = select->selectedDocuments();
    for (const Document &each : documents.document())
      offered << each.document_id();
    return int(QDialog::Accepted);
  });
  child<QToolButton>(window, "addDocumentButton")->click();

  QCOMPARE(offered.size(), 2);
  QList<uint> inserted;
  for (const Sent &each : m_sent) {
    QCOMPARE(each.major, common::InsertMessageDocument);
    const MessageDocument row = parsed<InsertMessageDocumentRequest>(each.request).message_document();
    QCOMPARE(row.message_document_message_id(), MessageId);
    inserted << row.message_document_document_id();
  }
  QCOMPARE(inserted, offered);
  QCOMPARE(texts(child<QListWidget>(window, "documentList")), listed);
}

void TestMessageEditorRecipients::verifyDocumentKeys_data() {
  QTest::addColumn<bool>("attached");
  QTest::addColumn<bool>("lacking");
  QTest::addColumn<bool>("fromClose");
  QTest::addColumn<int>("answer");  // to each question
  QTest::addColumn<bool>("wizardAccepted");
  QTest::addColumn<QStringList>("prompts");  // titles, in order
  QTest::addColumn<int>("keys");
  const QString question = QStringLiteral("Create Document Keys");
  const QString wizard = QStringLiteral("wizard");
  QTest::newRow("no attachments") << false << false << false << int(QMessageBox::Yes) << true << QStringList{} << 0;
  QTest::newRow("all hold keys, from the menu") << true << false << false << int(QMessageBox::Yes) << true
                                                << QStringList{QStringLiteral("Verify Document Keys")} << 0;
  QTest::newRow("all hold keys, on closing")
      << true << false << true << int(QMessageBox::Yes) << true << QStringList{} << 0;
  QTest::newRow("two lacking, both created")
      << true << true << false << int(QMessageBox::Yes) << true << QStringList{question, wizard, question, wizard} << 3;
  QTest::newRow("two lacking, wizard cancelled") << true << true << false << int(QMessageBox::Yes) << false
                                                 << QStringList{question, wizard, question, wizard} << 0;
  QTest::newRow("two lacking, declined") << true << true << false << int(QMessageBox::No) << true
                                         << QStringList{question, question} << 0;
  QTest::newRow("lacking, on closing") << true << true << true << int(QMessageBox::No) << true
                                       << QStringList{question, question} << 0;
}

void TestMessageEditorRecipients::verifyDocumentKeys() {
  QFETCH(bool, attached);
  QFETCH(bool, lacking);
  QFETCH(bool, fromClose);
  QFETCH(int, answer);
  QFETCH(bool, wizardAccepted);
  QFETCH(QStringList, prompts);
  QFETCH(int, keys);
  if (attached)
    m_attached = {document(7, "Zeta"), document(8, "Alpha")};
  if (lacking) {
    m_lacking[7] = {user(Bob)};
    m_lacking[8] = {user(Carol), user(Dan)};
  }
  QPointer<MessageEditorView> window = open(ownMessage());
  QList<QList<uint>> wizardUsers;
  for (int i = 0; i < 2; ++i) {
    Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
    Prompter::setNextDialog([&](QDialog &dialog) {
      auto *wizard = qobject_cast<CreateDocumentKeyWizard *>(&dialog);
      if (wizard == nullptr)
        return int(QDialog::Rejected);
      QList<uint> ids;
      const Users chosen = wizard->selectDocumentKeyUserWizardPage()->selectUsersWidget()->selectedUsers();
      for (const User &each : chosen.user())
        ids << each.user_id();
      wizardUsers << ids;
      return int(wizardAccepted ? QDialog::Accepted : QDialog::Rejected);
    });
  }
  if (fromClose)
    QVERIFY(window->close());
  else
    child<QToolButton>(window, "verifyDocumentsButton")->click();

  QStringList titles;
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    titles << (prompt.kind == Prompter::Kind::Dialog ? QStringLiteral("wizard") : prompt.title);
  QCOMPARE(titles, prompts);
  if (prompts.contains(QStringLiteral("wizard")))
    QCOMPARE(wizardUsers, (QList<QList<uint>>{{Carol, Dan}, {Bob}}));  // list order: Alpha, then Zeta
  const std::vector<Sent> inserts = sentOf(common::InsertDocumentKey);
  QCOMPARE(int(inserts.size()), keys);
  for (const Sent &each : inserts) {
    const DocumentKey key = parsed<InsertDocumentKeyRequest>(each.request).document_key();
    QVERIFY(key.document_key_document_id() == 7 || key.document_key_document_id() == 8);
  }
  int keySelects = 0;
  for (const DirectServer::Request &request : directOf(common::SelectUser)) {
    const auto select = parsed<SelectUserRequest>(request.body);
    if (select.sql_clauses().where_clause(0).find("NOT IN") == std::string::npos)
      continue;
    ++keySelects;
    const SelectUserRequest expected = makeSelectUserRequest(
        sqlFragment(
            "(%1%) AND (%2%)",
            "user_id IN (SELECT message_user_user_id FROM vorn_message_user WHERE message_user_message_id = 42)",
            "user_id NOT IN (SELECT document_key_user_id FROM vorn_document_key WHERE "
            "document_key_document_id = " +
                std::to_string(idAfter(select.sql_clauses().where_clause(0), "document_key_document_id")) + ")"),
        "user_last_name", "vorn_user");
    QCOMPARE(request.body, expected.SerializeAsString());
  }
  QCOMPARE(keySelects, attached ? 2 : 0);
}

// The check of the recipients' keys reads who lacks one and whose key opens nothing: a read
// that fails is told as failed, from the menu and on closing, and never as every key verified.
void TestMessageEditorRecipients::failedKeyReadsAreTold_data() {
  QTest::addColumn<QString>("failure");  // "lacking lost", "lacking refused", "keys lost"
  QTest::addColumn<bool>("fromClose");
  for (const char *failure : {"lacking lost", "lacking refused", "keys lost"}) {
    QTest::addRow("%s, from the menu", failure) << QString::fromLatin1(failure) << false;
    QTest::addRow("%s, on closing", failure) << QString::fromLatin1(failure) << true;
  }
}

void TestMessageEditorRecipients::failedKeyReadsAreTold() {
  QFETCH(QString, failure);
  QFETCH(bool, fromClose);
  m_attached = {document(7, "Zeta")};
  m_lacking[7] = {user(Bob)};
  QPointer<MessageEditorView> window = open(ownMessage());
  if (failure == QLatin1String("keys lost"))
    m_keyReadsLost = true;
  else
    m_lackingReads = failure.section(QLatin1Char(' '), 1);
  if (fromClose)
    QVERIFY(window->close());
  else
    child<QToolButton>(window, "verifyDocumentsButton")->click();

  QCOMPARE(Prompter::prompts().size(), 1);
  const QStringList warnings = warningTexts();
  QCOMPARE(warnings.size(), 1);
  const QString reason = failure == QLatin1String("lacking refused") ? QStringLiteral("database error")
                                                                     : errorCodeText(common::ServiceNoReplyEr);
  QVERIFY2(warnings.first().contains(QStringLiteral("have not been verified")), qPrintable(warnings.first()));
  QVERIFY2(warnings.first().endsWith(QStringLiteral("\"Zeta\": %1.").arg(reason)), qPrintable(warnings.first()));
  QVERIFY(sentOf(common::InsertDocumentKey).empty());
}

void TestMessageEditorRecipients::heldKeysAreJudged_data() {
  QTest::addColumn<QString>("state");  // of the key Eve holds for the attachment
  QTest::addColumn<bool>("verified");  // all keys verified; otherwise asked, and a new key made
  const QString usable = QStringLiteral("usable");
  QTest::newRow("usable") << usable << true;
  // Keys that open again by themselves count as held.
  QTest::newRow("outside its hours") << QStringLiteral("hours") << true;
  QTest::newRow("session ran out") << QStringLiteral("session") << true;
  // Keys that can no longer open the document count as none.
  QTest::newRow("expired") << QStringLiteral("expired") << false;
  QTest::newRow("switched off") << QStringLiteral("inactive") << false;
  QTest::newRow("without view") << QStringLiteral("noView") << false;
}

// A recipient is judged by the key they hold: one that cannot open the attachment any more is
// asked about like a missing one, and the new key replaces it (an update, as a holder has one
// key per document) while keyless recipients get theirs inserted.
void TestMessageEditorRecipients::heldKeysAreJudged() {
  QFETCH(QString, state);
  QFETCH(bool, verified);
  Clock::setFixedTime(boost::posix_time::time_from_string("2026-06-15 12:00:00"));
  m_attached = {document(8, "Alpha")};
  DocumentKey key = viewingKey(8, Eve, "9999-12-31 00:00:00.000000000000");
  SecurityDescriptor *descriptor = key.mutable_document_key_security_descriptor();
  if (state == QLatin1String("hours")) {
    descriptor->set_active_from("00:00:01");
    descriptor->set_active_to("00:00:02");
    descriptor->set_active_region("Etc/Nowhere");
  } else if (state == QLatin1String("session")) {
    descriptor->set_session_duration(60);
    descriptor->set_session_date("2026-06-15 10:00:00");
  } else if (state == QLatin1String("expired")) {
    descriptor->set_expiration_date("2026-06-01 00:00:00.000000000000");
  } else if (state == QLatin1String("inactive")) {
    descriptor->set_active(0xFFFFE);
  } else if (state == QLatin1String("noView")) {
    descriptor->set_permissions(1u << DocumentPermission::Update);
  }
  m_held[8] = {key};
  if (!verified)
    m_lacking[8] = {user(Bob)};

  QPointer<MessageEditorView> window = open(ownMessage());
  QList<uint> wizardUsers;
  acceptKeyWizard(&wizardUsers);
  child<QToolButton>(window, "verifyDocumentsButton")->click();
  Clock::setFixedTime(boost::posix_time::ptime(boost::posix_time::not_a_date_time));

  QStringList titles;
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    titles << (prompt.kind == Prompter::Kind::Dialog ? QStringLiteral("wizard") : prompt.title);
  const QStringList asked = verified ? QStringList{QStringLiteral("Verify Document Keys")}
                                     : QStringList{QStringLiteral("Create Document Keys"), QStringLiteral("wizard")};
  QCOMPARE(titles, asked);
  // The keys asked for are those of the message's recipients for this document.
  const std::vector<DirectServer::Request> keySelects = directOf(common::SelectDocumentKey);
  QCOMPARE(int(keySelects.size()), 1);
  const auto select = parsed<SelectDocumentKeyRequest>(keySelects[0].body);
  QCOMPARE(select.sql_clauses().where_clause_size(), 2);
  QCOMPARE(select.sql_clauses().where_clause(0), std::string("document_key_document_id = 8"));
  QCOMPARE(select.sql_clauses().where_clause(1),
           std::string("document_key_user_id IN (SELECT message_user_user_id FROM vorn_message_user WHERE "
                       "message_user_message_id = 42)"));

  const std::vector<Sent> inserts = sentOf(common::InsertDocumentKey);
  const std::vector<Sent> updates = sentOf(common::UpdateDocumentKey);
  if (verified) {
    QVERIFY(inserts.empty());
    QVERIFY(updates.empty());
    return;
  }
  QCOMPARE(wizardUsers, (QList<uint>{Bob, Eve}));
  QCOMPARE(int(inserts.size()), 1);
  QCOMPARE(parsed<InsertDocumentKeyRequest>(inserts[0].request).document_key().document_key_user_id(), Bob);
  QCOMPARE(int(updates.size()), 1);
  QCOMPARE(updates[0].minor, common::NoOp);
  const DocumentKey replaced = parsed<UpdateDocumentKeyRequest>(updates[0].request).document_key();
  QCOMPARE(replaced.document_key_user_id(), Eve);
  QCOMPARE(replaced.document_key_document_id(), 8u);
  // The wizard's key, not the old one: active, with view, and the wizard's own expiration date.
  const SecurityDescriptor &fresh = replaced.document_key_security_descriptor();
  QCOMPARE(fresh.active() & 1u, 1u);
  QCOMPARE(fresh.permissions() & 1u, 1u);
  QVERIFY(fresh.has_expiration_date());
  QVERIFY(fresh.expiration_date() != "2026-06-01 00:00:00.000000000000");
}

void TestMessageEditorRecipients::keyInsertsAreToldAndLostOnesReadBack_data() {
  QTest::addColumn<QStringList>("inserts");       // how the server answers Bob's, Carol's, Dan's key
  QTest::addColumn<bool>("readLost");             // the read of the keys gets no reply either
  QTest::addColumn<QString>("box");               // what the user is told: "none", "information", "warning"
  QTest::addColumn<QStringList>("told");          // the box's lines: heading, one per key, advice
  QTest::addColumn<QList<uint>>("readBack");      // the holders whose keys were read back
  QTest::addColumn<QList<uint>>("offeredAgain");  // by the next check, which makes their keys
  QTest::addColumn<QList<uint>>("replacing");     // of them, those whose unusable key the new one replaces

  const QString made = QStringLiteral("made");
  const QString lostMade = QStringLiteral("lost after made");
  const QString lostNotMade = QStringLiteral("lost, not made");
  const QString refused = QStringLiteral("refused");
  const QString readAgain = QStringLiteral(
      "No reply came back from the server for some of the document keys for the attached document \"Alpha\", so "
      "its keys were read again. As the server holds them now:");
  const QString unread = QStringLiteral(
      "No reply came back from the server for some of the document keys for the attached document \"Alpha\", and "
      "its keys could not be read again since: %1. The server may have created them:");
  const QString notAll = QStringLiteral("Not every document key for the attached document \"Alpha\" has been created:");
  const QString advice = QStringLiteral(
      "A key that may have been created is not sent again: Verify Document Keys reads the keys the server holds, and "
      "offers to create a key only for the recipients who still lack one.");
  const auto created = [](std::uint32_t id) { return nameOf(id) + QStringLiteral(": the key has been created."); };
  const auto notCreated = [](std::uint32_t id) {
    return nameOf(id) + QStringLiteral(": the key has not been created; you may create it again.");
  };
  const auto mayBe = [](std::uint32_t id) { return nameOf(id) + QStringLiteral(": the key may have been created."); };
  const auto refusedLine = [](std::uint32_t id) {
    return nameOf(id) + QStringLiteral(": the key has not been created: %1.").arg(errorCodeText(common::DatabaseEr));
  };
  // The read back is a select: without its reply it carried nothing out.
  const QString lostRead = errorCodeText(common::ServiceNoReplyEr);
  const auto replaced = [](std::uint32_t id) {
    return nameOf(id) + QStringLiteral(": the key that replaces the unusable one has been saved.");
  };
  const auto notReplaced = [](std::uint32_t id) {
    return nameOf(id) +
           QStringLiteral(": the unusable key has not been replaced; Verify Document Keys offers to replace it again.");
  };
  const auto heldOtherwise = [](std::uint32_t id) {
    return nameOf(id) + QStringLiteral(": the server holds a key other than the one sent, one that Verify Document "
                                       "Keys counts as usable and does not offer to replace; the document's keyring "
                                       "shows what it grants.");
  };
  const auto mayBeReplaced = [](std::uint32_t id) {
    return nameOf(id) + QStringLiteral(": the unusable key may have been replaced.");
  };
  const auto replaceRefused = [](std::uint32_t id) {
    return nameOf(id) + QStringLiteral(": the key that was to replace the unusable one has not been saved: %1.")
                            .arg(errorCodeText(common::DatabaseEr));
  };

  QTest::newRow("made") << QStringList{made} << false << "none" << QStringList{} << QList<uint>{} << QList<uint>{}
                        << QList<uint>{};
  QTest::newRow("reply lost after the key was made")
      << QStringList{lostMade} << false << "information" << QStringList{readAgain, created(Bob)} << QList<uint>{Bob}
      << QList<uint>{} << QList<uint>{};
  QTest::newRow("reply lost, key not made")
      << QStringList{lostNotMade} << false << "warning" << QStringList{readAgain, notCreated(Bob)} << QList<uint>{Bob}
      << QList<uint>{Bob} << QList<uint>{};
  QTest::newRow("refused") << QStringList{refused} << false << "warning" << QStringList{notAll, refusedLine(Bob)}
                           << QList<uint>{} << QList<uint>{Bob} << QList<uint>{};
  // No reply at all, not even a failed one, is a lost reply too: the insert may have been made.
  QTest::newRow("no reply at all after the key was made")
      << QStringList{QStringLiteral("unanswered after made")} << false << "information"
      << QStringList{readAgain, created(Bob)} << QList<uint>{Bob} << QList<uint>{} << QList<uint>{};
  // The read fails too: nothing tells whether the key is there, and nothing sends it again
  // until a read shows that it is not.
  QTest::newRow("reply lost, read lost, key made")
      << QStringList{lostMade} << true << "warning" << QStringList{unread.arg(lostRead), mayBe(Bob), advice}
      << QList<uint>{Bob} << QList<uint>{} << QList<uint>{};
  QTest::newRow("reply lost, read lost, key not made")
      << QStringList{lostNotMade} << true << "warning" << QStringList{unread.arg(lostRead), mayBe(Bob), advice}
      << QList<uint>{Bob} << QList<uint>{Bob} << QList<uint>{};
  QTest::newRow("several recipients, one read for the lost ones")
      << QStringList{lostMade, made, lostNotMade} << false << "warning"
      << QStringList{readAgain, created(Bob), created(Carol), notCreated(Dan)} << QList<uint>{Bob, Dan}
      << QList<uint>{Dan} << QList<uint>{};
  QTest::newRow("several recipients, all lost after made")
      << QStringList{lostMade, lostMade, lostMade} << false << "information"
      << QStringList{readAgain, created(Bob), created(Carol), created(Dan)} << QList<uint>{Bob, Carol, Dan}
      << QList<uint>{} << QList<uint>{};
  QTest::newRow("several recipients, refused and read lost")
      << QStringList{refused, lostNotMade, made} << true << "warning"
      << QStringList{unread.arg(lostRead), refusedLine(Bob), mayBe(Carol), created(Dan), advice} << QList<uint>{Carol}
      << QList<uint>{Bob, Carol} << QList<uint>{};
  QTest::newRow("several recipients, refused only")
      << QStringList{made, refused, made} << false << "warning"
      << QStringList{notAll, created(Bob), refusedLine(Carol), created(Dan)} << QList<uint>{} << QList<uint>{Carol}
      << QList<uint>{};
  // A key that replaces a recipient's unusable one is an update: a lost reply is settled by
  // whether the server holds the key as it was sent, and a replacement not made is offered again.
  QTest::newRow("replaced") << QStringList{made} << false << "none" << QStringList{} << QList<uint>{} << QList<uint>{}
                            << QList<uint>{Bob};
  QTest::newRow("replacement's reply lost after it was saved")
      << QStringList{lostMade} << false << "information" << QStringList{readAgain, replaced(Bob)} << QList<uint>{Bob}
      << QList<uint>{} << QList<uint>{Bob};
  QTest::newRow("replacement's reply lost, not saved")
      << QStringList{lostNotMade} << false << "warning" << QStringList{readAgain, notReplaced(Bob)} << QList<uint>{Bob}
      << QList<uint>{Bob} << QList<uint>{Bob};
  // The server holds a key that differs from the one sent in its document revision only: not
  // the replacement, yet one the next check counts as usable, so the box promises no new offer.
  QTest::newRow("replacement's reply lost, saved for another revision")
      << QStringList{QStringLiteral("lost after made for another revision")} << false << "warning"
      << QStringList{readAgain, heldOtherwise(Bob)} << QList<uint>{Bob} << QList<uint>{} << QList<uint>{Bob};
  QTest::newRow("replacement refused") << QStringList{refused} << false << "warning"
                                       << QStringList{notAll, replaceRefused(Bob)} << QList<uint>{} << QList<uint>{Bob}
                                       << QList<uint>{Bob};
  QTest::newRow("replacement's reply lost, read lost")
      << QStringList{lostNotMade} << true << "warning" << QStringList{unread.arg(lostRead), mayBeReplaced(Bob), advice}
      << QList<uint>{Bob} << QList<uint>{Bob} << QList<uint>{Bob};
  QTest::newRow("a new key and a replacement, both lost")
      << QStringList{lostMade, lostNotMade} << false << "warning"
      << QStringList{readAgain, created(Bob), notReplaced(Carol)} << QList<uint>{Bob, Carol} << QList<uint>{Carol}
      << QList<uint>{Carol};
}

// The keys made for recipients who lack one: when an insert is refused or its reply is lost,
// one box says what became of each; a lost one is read back from the server, never sent again,
// and the next check offers only the recipients the server shows without a key, so that no
// holder gets a second key.
void TestMessageEditorRecipients::keyInsertsAreToldAndLostOnesReadBack() {
  QFETCH(QStringList, inserts);
  QFETCH(bool, readLost);
  QFETCH(QString, box);
  QFETCH(QStringList, told);
  QFETCH(QList<uint>, readBack);
  QFETCH(QList<uint>, offeredAgain);
  QFETCH(QList<uint>, replacing);
  const std::vector<std::uint32_t> recipients = {Bob, Carol, Dan};
  m_attached = {document(8, "Alpha")};
  for (int i = 0; i < inserts.size(); ++i) {
    const std::uint32_t recipient = recipients[std::size_t(i)];
    if (replacing.contains(recipient))
      m_held[8].push_back(viewingKey(8, recipient, "2020-01-01 00:00:00.000000000000"));  // expired
    else
      m_lacking[8].push_back(user(recipient));
    m_keyInserts[recipient] = inserts[i];
  }
  QPointer<MessageEditorView> window = open(ownMessage());
  QList<uint> offered;
  const auto verify = [&] {
    offered.clear();
    // The read of the keys happens after the selects of the check.
    acceptKeyWizard(&offered, [&] { m_keyReadsLost = readLost; });
    child<QToolButton>(window, "verifyDocumentsButton")->click();
    m_keyReadsLost = false;
  };
  verify();
  QVERIFY(!window.isNull());

  // One insert or update per recipient, none sent again.
  QList<uint> inserted;
  for (const Sent &each : sentOf(common::InsertDocumentKey))
    inserted << parsed<InsertDocumentKeyRequest>(each.request).document_key().document_key_user_id();
  QList<uint> updated;
  for (const Sent &each : sentOf(common::UpdateDocumentKey))
    updated << parsed<UpdateDocumentKeyRequest>(each.request).document_key().document_key_user_id();
  QList<uint> expectedInserts;
  QList<uint> everyRecipient;
  for (int i = 0; i < inserts.size(); ++i) {
    everyRecipient << recipients[std::size_t(i)];
    if (!replacing.contains(recipients[std::size_t(i)]))
      expectedInserts << recipients[std::size_t(i)];
  }
  QCOMPARE(inserted, expectedInserts);
  QCOMPARE(updated, replacing);

  // One read of the keys of the holders whose replies were lost.
  const std::vector<DirectServer::Request> reads = directOf(common::SelectDocumentKey);
  QList<uint> read;
  int readsOfHolders = 0;
  for (const DirectServer::Request &each : reads) {
    const auto select = parsed<SelectDocumentKeyRequest>(each.body);
    const std::string &last = select.sql_clauses().where_clause(select.sql_clauses().where_clause_size() - 1);
    if (last.find("IN (SELECT") != std::string::npos)
      continue;  // the recipients' keys the check judges
    ++readsOfHolders;
    QCOMPARE(select.sql_clauses().where_clause(0), std::string("document_key_document_id = 8"));
    for (const QString &id : QString::fromStdString(last).section('(', 1).chopped(1).split(QStringLiteral(", ")))
      read << id.toUInt();
  }
  QCOMPARE(readsOfHolders, readBack.isEmpty() ? 0 : 1);
  QCOMPARE(read, readBack);

  // What the user is told, after the question and the wizard.
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), box == QLatin1String("none") ? 2 : 3);
  if (box != QLatin1String("none")) {
    const Prompter::Prompt &shown = prompts.last();
    QCOMPARE(shown.kind, box == QLatin1String("information") ? Prompter::Kind::Information : Prompter::Kind::Warning);
    QCOMPARE(shown.text.split(QLatin1Char('\n')), told);
  }

  // The next check reads the server's keys and offers only those who lack one still; each
  // recipient ends with exactly one key.
  m_keyInserts.clear();
  verify();
  QCOMPARE(offered, offeredAgain);
  for (std::uint32_t recipient : everyRecipient) {
    const std::vector<DocumentKey> &held = m_held[8];
    QCOMPARE(std::count_if(held.begin(), held.end(),
                           [recipient](const DocumentKey &key) { return key.document_key_user_id() == recipient; }),
             std::ptrdiff_t(1));
  }
}

// The recipients or the attached documents read on opening that cannot be read are told in one
// box, never shown as none: an unread line says so and Send stays offered, and Send and Verify
// Document Keys read them again before they decide anything.
void TestMessageEditorRecipients::failedOpeningReadsAreTold_data() {
  QTest::addColumn<QString>("recipientReads");   // "" answered, "lost", "refused"
  QTest::addColumn<QString>("attachmentReads");  // as above
  QTest::addColumn<QStringList>("told");         // the starts of the box's lines
  const QString recipients = QStringLiteral("The recipients could not be read from the server: ");
  const QString documents = QStringLiteral("The attached documents could not be read from the server: ");
  QTest::newRow("recipients lost") << "lost"
                                   << "" << QStringList{recipients};
  QTest::newRow("recipients refused") << "refused"
                                      << "" << QStringList{recipients};
  // The To line was read, the others not: no line shows what was read before the failure, and
  // Send goes on no guess that the others hold nobody.
  QTest::newRow("recipients lost after To") << "lost after To"
                                            << "" << QStringList{recipients};
  QTest::newRow("attachments lost") << ""
                                    << "lost" << QStringList{documents};
  QTest::newRow("attachments refused") << ""
                                       << "refused" << QStringList{documents};
  QTest::newRow("both refused") << "refused"
                                << "refused" << QStringList{recipients, documents};
}

void TestMessageEditorRecipients::failedOpeningReadsAreTold() {
  QFETCH(QString, recipientReads);
  QFETCH(QString, attachmentReads);
  QFETCH(QStringList, told);
  m_recipients[MessageUser::TO] = {user(Bob)};
  m_attached = {document(7, "Zeta")};
  m_recipientReads = recipientReads;
  m_attachmentReads = attachmentReads;
  QPointer<MessageEditorView> window = open(ownMessage());
  QCoreApplication::processEvents();
  QStringList warnings = warningTexts();
  QCOMPARE(warnings.size(), 1);
  const QStringList lines = warnings.first().split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), told.size());
  for (int index = 0; index < told.size(); ++index)
    QVERIFY2(lines.at(index).startsWith(told.at(index)), qPrintable(lines.at(index)));

  const bool recipientsUnread = !recipientReads.isEmpty();
  auto *to = child<QLineEdit>(window, "toLineEdit");
  auto *list = child<QListWidget>(window, "documentList");
  QCOMPARE(to->text(), recipientsUnread ? QString() : nameOf(Bob));
  QCOMPARE(to->placeholderText().isEmpty(), !recipientsUnread);
  QVERIFY(child<QPushButton>(window, "sendButton")->isEnabled());
  QCOMPARE(list->count(), attachmentReads.isEmpty() ? 1 : 0);

  // The server answers again: the check of the keys reads the list first.
  m_recipientReads.clear();
  m_attachmentReads.clear();
  child<QToolButton>(window, "verifyDocumentsButton")->click();
  QCOMPARE(texts(list), QStringList{QStringLiteral("Zeta")});
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.last().text, QStringLiteral("All document keys have been verified."));

  // Send reads the recipients: lines that showed none are not the ones the message goes to.
  child<QPushButton>(window, "sendButton")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(window.isNull(), !recipientsUnread);
  if (!recipientsUnread)
    return;
  QCOMPARE(to->text(), nameOf(Bob));
  QVERIFY(to->placeholderText().isEmpty());
  warnings = warningTexts();
  QVERIFY2(warnings.last().startsWith(QStringLiteral("The message has been saved but not sent: the server holds other "
                                                     "recipients")),
           qPrintable(warnings.last()));
}

QTEST_MAIN(TestMessageEditorRecipients)
#include "tst_messageeditorrecipients.moc"
