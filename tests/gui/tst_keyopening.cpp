// Opening a document or folder through a key: the condition check and the refusal it shows,
// the passcode pad and its check, the document select and the update that clears the unopened
// mark, and what is sent in each case. The select's texts (current row or pinned revision) are
// checked in tst_keyrequests.

#include "gui/widgets/abstractviewwindow.h"
#include "core/clock.h"
#include "network/cryptographer.h"
#include "tests/testsupport/guitestsupport.h"
#include "view/keyopening.h"
#include "core/keyrequests.h"
#include "dialog/passcodedialog.h"
#include "gui/lib/prompter.h"
#include "model/recordmetatypes.h"
#include "core/securitydescriptorbits.h"

#include "selectdocumentreply.pb.h"
#include "updatedocumentkeyrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QApplication>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <boost/date_time/posix_time/posix_time.hpp>

namespace {

// initTestCase sets this before any data function calls verifierOf, so the verifiers stored in the
// keys and the check of the typed digits work from the same digest suffix.
const char *const PasswordSuffix = "5AD91CD99721CFE06995294A189883E1";
// Twenty bits, 1 + 12 + 7. Bit 0 is the status, so AllActiveBits & ~1u is a key that is switched
// off but keeps all its months and weekdays.
constexpr std::uint32_t AllActiveBits = 0xFFFFF;  // status, twelve months, seven weekdays

// One request as it left the window. The entries are kept in sending order, which is how the tests
// tell the select from the update that follows it.
struct Sent {
  common::Opcode major;
  common::Opcode minor;
  std::string request;
  // Read while the signal is being handled, because the override cursor is gone again by the time
  // openDocumentKey returns.
  bool waitCursor;
};

// A key that can be used on the fixed day of the tests (2026-06-15), without passcode.
DocumentKey usableDocumentKey() {
  DocumentKey key;
  key.set_document_key_document_id(41);
  key.set_document_key_user_id(7);
  // The revision used here for a key that is not pinned to an earlier version.
  key.set_document_key_document_revision(DateTimeText::OpenEnd);
  SecurityDescriptor *descriptor = key.mutable_document_key_security_descriptor();
  descriptor->set_active(AllActiveBits);
  // Equal hours set no limit: the fixed clock stands at 12:00, and a key with 00:00:00 at both
  // ends still counts as usable.
  descriptor->set_active_from("00:00:00");
  descriptor->set_active_to("00:00:00");
  // The permission enumerators are bit numbers, not masks, hence the shift. View is the one the
  // opening asks for.
  descriptor->set_permissions(1u << DocumentPermission::View);
  descriptor->set_expiration_date("2030-01-01 00:00:00.000000000000");
  return key;
}

// The folder counterpart of usableDocumentKey. A folder key gets no revision, and its View bit
// comes from FolderPermission.
FolderKey usableFolderKey() {
  FolderKey key;
  key.set_folder_key_folder_id(52);
  key.set_folder_key_user_id(7);
  SecurityDescriptor *descriptor = key.mutable_folder_key_security_descriptor();
  descriptor->set_active(AllActiveBits);
  descriptor->set_active_from("00:00:00");
  descriptor->set_active_to("00:00:00");
  descriptor->set_permissions(1u << FolderPermission::View);
  descriptor->set_expiration_date("2030-01-01 00:00:00.000000000000");
  return key;
}

// Builds the stored form of a passcode in two steps, the digest first and then a verifier over it.
// The suffix has to be set beforehand; initTestCase runs ahead of the data functions, so it is.
std::string verifierOf(const std::string &passcode) {
  return cryptographer()->makeVerifier(cryptographer()->passwordDigest(passcode));
}

// The next passcode pad gets these digits typed and Enter pressed; an empty text cancels it.
void typeNextPasscode(const QString &digits, bool *ran) {
  // The handler runs later, when the dialog opens, so digits are copied into it while ran is a
  // pointer to the caller's flag and must outlive the opening. If no dialog opens, the flag keeps
  // its value.
  Prompter::setNextDialog([digits, ran](QDialog &dialog) {
    *ran = qobject_cast<PasscodeDialog *>(&dialog) != nullptr;
    // Cancelling leaves the buttons alone and hands back Rejected, so no passcode is checked.
    if (digits.isEmpty())
      return int(QDialog::Rejected);
    // The keys are addressed by position: 1 to 9 at 0 to 8, Enter at 9 and 0 at 10. Typing "20"
    // clicks pad[1] and then pad[10]. Reordering the pad's buttons breaks this mapping.
    const QList<QPushButton *> pad = dialog.findChildren<QPushButton *>();
    for (QChar digit : digits)
      pad[digit == QLatin1Char('0') ? 10 : digit.digitValue() - 1]->click();
    pad[9]->click();
    // The result the dialog set for itself on Enter, rather than an assumed Accepted.
    return dialog.result();
  });
}

}  // namespace

// Runs KeyOpening against a window whose requests are answered by a lambda connected in init. A
// test prepares a key and, where needed, the answer fields, opens the key, then reads m_sent and
// the prompts recorded by Prompter.
class TestKeyOpening : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  // QtTest calls init and cleanup around every data row, so each row starts with a new window, no
  // recorded requests and a select that succeeds.
  void init();
  void cleanup();

  void conditions_data();
  void conditions();
  void documentKey_data();
  void documentKey();
  void waitCursorCoversBothRequests();
  void markStaysWhenTheSelectFails_data();
  void markStaysWhenTheSelectFails();
  void unreadableKeyIsRefused_data();
  void unreadableKeyIsRefused();
  void folderKey_data();
  void folderKey();

private:
  // Owned by the test: init creates it and cleanup deletes it, so it is valid only between the
  // two.
  AbstractViewWindow *m_window = nullptr;
  std::vector<Sent> m_sent;
  // Read at the moment a select is sent, so a test changes it after init and before it opens the
  // key.
  int m_selectAnswer = int(common::NoEr);
  int m_selectedDocuments = 1;  // in a successful select's reply
};

void TestKeyOpening::initTestCase() {
  // If the suffix is refused, initTestCase fails and QtTest runs none of the test functions.
  QVERIFY(cryptographer()->setPasswordDigestSuffix(PasswordSuffix));
  // Noon on a Monday in June. An expiration at midnight of the same day has passed, and a session
  // begun at 10:00 is two hours old.
  Clock::setFixedTime(boost::posix_time::ptime(boost::gregorian::date(2026, 6, 15), boost::posix_time::hours(12)));
}

void TestKeyOpening::init() {
  // Scripted mode records the prompts and lets handlers answer the dialogs, so no box waits for a
  // user.
  Prompter::setScripted(true);
  m_sent.clear();
  m_window = new AbstractViewWindow();
  m_selectAnswer = int(common::NoEr);
  m_selectedDocuments = 1;
  // The bus answers at once, the document select with m_selectAnswer (0: no reply at all) and,
  // when it succeeds, m_selectedDocuments documents.
  connect(m_window, &AbstractViewWindow::deliverRequest, this,
          [this](common::Opcode major, common::Opcode minor, const std::string &request) {
            // Sender and receiver live in one thread, so this runs inside the window's
            // deliverRequest signal and sees the cursor exactly as it was when the request went
            // out.
            m_sent.push_back(Sent{major, minor, request, QApplication::overrideCursor() != nullptr});
            // m_selectAnswer applies to the select alone; the update that clears the mark succeeds
            // whenever it is sent.
            const int answer = major == common::SelectDocument ? m_selectAnswer : int(common::NoEr);
            SelectDocumentReply documents;
            // The opcode is part of the loop condition, so the reply stays empty for any other
            // request. Document 41 is the one usableDocumentKey names.
            for (int each = 0; major == common::SelectDocument && each < m_selectedDocuments; ++each)
              documents.add_document()->set_document_id(41);
            // With 0 the signal returns without any receiveReply, which is how a request that gets
            // nothing back looks to the window. A failed answer carries an empty body.
            if (answer != 0)
              m_window->receiveReply(major, minor, request, common::Ercode(answer), common::NoEr,
                                     answer == int(common::NoEr) ? documents.SerializeAsString() : std::string());
          });
}

// Deleting the window also drops the connection made in init. QtTest calls this after a failed row
// too, so a failure does not leave its window behind.
void TestKeyOpening::cleanup() {
  delete m_window;
  Prompter::setScripted(false);
}

// The flags are given directly, without a key, so combinations can be tried that would be awkward
// to set up through dates and bits.
void TestKeyOpening::conditions_data() {
  QTest::addColumn<uint>("flags");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QString>("refusal");  // the warning's text; empty for none

  QTest::newRow("usable") << 0u << true << "";
  QTest::newRow("session expired: a new session") << uint(SessionExpired) << true << "";
  // An expired session starts a new one; it lifts none of the other refusals.
  QTest::newRow("session expired, not active")
      << uint(SessionExpired | KeyNotActive | KeyExpired) << false << "ConditionKeyNotActive";
  QTest::newRow("session expired, key expired")
      << uint(SessionExpired | KeyExpired) << false << "ConditionKeyHasExpiredDate";
  QTest::newRow("session expired, no view")
      << uint(SessionExpired | NoPermission) << false << "ConditionKeyViewPermissionDenied";
  // A flag without a text of its own still refuses, but silently: accepted is false and no warning
  // is expected.
  QTest::newRow("session expired, unnamed flag") << uint(SessionExpired | 0x80u) << false << "";
  QTest::newRow("not active") << uint(KeyNotActive) << false << "ConditionKeyNotActive";
  // Several flags give one warning, chosen by a fixed order in which the status comes before the
  // month and, two rows on, the weekday before the expiration.
  QTest::newRow("not active and month: the first only")
      << uint(KeyNotActive | MonthNotActive) << false << "ConditionKeyNotActive";
  QTest::newRow("month") << uint(MonthNotActive) << false << "ConditionKeyNotActiveMonth";
  QTest::newRow("day before expiry") << uint(DayNotActive | KeyExpired) << false << "ConditionKeyNotActiveDay";
  QTest::newRow("hours") << uint(OutsideActiveHours) << false << "ConditionKeyNotActiveNow";
  QTest::newRow("expired") << uint(KeyExpired) << false << "ConditionKeyHasExpiredDate";
  QTest::newRow("no view permission") << uint(NoPermission) << false << "ConditionKeyViewPermissionDenied";
  // 0x180 is two flags at once, 0x80 and 0x100, neither of which has a warning.
  QTest::newRow("only unnamed flags") << 0x180u << false << "";
}

void TestKeyOpening::conditions() {
  QFETCH(uint, flags);
  QFETCH(bool, accepted);
  QFETCH(QString, refusal);

  // Accepted means that no flag other than SessionExpired is set.
  QCOMPARE(KeyOpening::acceptConditions(m_window, flags), accepted);
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  if (refusal.isEmpty()) {
    // An empty refusal covers both an accepted key and one that is refused without a text.
    QVERIFY(prompts.isEmpty());
  } else {
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(prompts[0].kind, Prompter::Kind::Warning);
    QCOMPARE(prompts[0].title, QStringLiteral("AccessDenied"));
    QCOMPARE(prompts[0].text, refusal);
  }
}

void TestKeyOpening::documentKey_data() {
  QTest::addColumn<DocumentKey>("key");
  QTest::addColumn<QString>("typed");    // digits typed on the pad; "-" when no pad may open
  QTest::addColumn<int>("sent");         // requests sent: 0, 1 (select) or 2 (and update)
  QTest::addColumn<QString>("refusal");  // the warning's text; empty for none
  QTest::addColumn<uint>("updatedProperties");

  const DocumentKey usable = usableDocumentKey();
  QTest::newRow("usable, opened before") << usable << "-" << 1 << "" << 0u;

  DocumentKey unopened = usable;
  // 0x5 is 101 in binary. Bit 0 is the unopened mark, so the update must write 0x5 & ~0x1 = 0x4
  // and keep the other bit.
  unopened.set_document_key_properties(0x5);
  QTest::newRow("unopened: the mark alone is cleared") << unopened << "-" << 2 << "" << 0x4u;

  DocumentKey inactive = unopened;
  // Built from the unopened key, so a refused opening is also shown to leave the mark alone:
  // neither the select nor the update goes out.
  inactive.mutable_document_key_security_descriptor()->set_active(AllActiveBits & ~1u);
  QTest::newRow("inactive sends nothing") << inactive << "-" << 0 << "ConditionKeyNotActive" << 0u;

  DocumentKey noView = usable;
  // Holding some other permission is not enough; the opening looks for the View bit.
  noView.mutable_document_key_security_descriptor()->set_permissions(1u << DocumentPermission::Update);
  QTest::newRow("no view permission") << noView << "-" << 0 << "ConditionKeyViewPermissionDenied" << 0u;

  DocumentKey expired = usable;
  // The date counts from its first moment: midnight of the fixed day lies twelve hours before the
  // fixed noon, so the key has expired.
  expired.mutable_document_key_security_descriptor()->set_expiration_date("2026-06-15 00:00:00.000000000000");
  QTest::newRow("expires today") << expired << "-" << 0 << "ConditionKeyHasExpiredDate" << 0u;

  DocumentKey sessionOver = unopened;
  // Sixty seconds from 10:00 ended at 10:01, long before noon. The session alone is over, and the
  // rows below add one further condition each.
  sessionOver.mutable_document_key_security_descriptor()->set_session_duration(60);
  sessionOver.mutable_document_key_security_descriptor()->set_session_date("2026-06-15 10:00:00");
  QTest::newRow("expired session opens a new one") << sessionOver << "-" << 2 << "" << 0x4u;

  DocumentKey sessionOverInactive = sessionOver;
  sessionOverInactive.mutable_document_key_security_descriptor()->set_active(AllActiveBits & ~1u);
  QTest::newRow("expired session on an inactive key")
      << sessionOverInactive << "-" << 0 << "ConditionKeyNotActive" << 0u;

  DocumentKey sessionOverNoView = sessionOver;
  sessionOverNoView.mutable_document_key_security_descriptor()->set_permissions(1u << DocumentPermission::Update);
  QTest::newRow("expired session without view")
      << sessionOverNoView << "-" << 0 << "ConditionKeyViewPermissionDenied" << 0u;

  DocumentKey sessionOverExpired = sessionOver;
  sessionOverExpired.mutable_document_key_security_descriptor()->set_expiration_date(
      "2026-06-01 00:00:00.000000000000");
  QTest::newRow("expired session on an expired key")
      << sessionOverExpired << "-" << 0 << "ConditionKeyHasExpiredDate" << 0u;

  DocumentKey sessionOverLocked = sessionOver;
  // A new session does not skip the passcode: the pad opens first, then the select and the update
  // follow.
  sessionOverLocked.mutable_document_key_security_descriptor()->set_password(verifierOf("2468"));
  QTest::newRow("expired session asks the passcode") << sessionOverLocked << "2468" << 2 << "" << 0x4u;

  DocumentKey locked = usable;
  locked.mutable_document_key_security_descriptor()->set_password(verifierOf("2468"));
  QTest::newRow("passcode right") << locked << "2468" << 1 << "" << 0u;
  // One digit off is enough to be refused, and it is told as a wrong passcode, while a cancelled
  // pad in the next row tells nothing.
  QTest::newRow("passcode wrong") << locked << "2469" << 0 << "IncorrectPassword" << 0u;
  QTest::newRow("pad cancelled") << locked << "" << 0 << "" << 0u;
}

void TestKeyOpening::documentKey() {
  QFETCH(DocumentKey, key);
  QFETCH(QString, typed);
  QFETCH(int, sent);
  QFETCH(QString, refusal);
  QFETCH(uint, updatedProperties);

  bool padRan = false;
  if (typed != QLatin1String("-"))
    typeNextPasscode(typed, &padRan);

  KeyOpening::openDocumentKey(m_window, key);

  // A wrong or cancelled passcode counts as a run of the pad too; what matters is whether the pad
  // opened at all.
  QCOMPARE(padRan, typed != QLatin1String("-"));
  QCOMPARE(int(m_sent.size()), sent);
  if (sent >= 1) {
    QCOMPARE(m_sent[0].major, common::SelectDocument);
    QCOMPARE(m_sent[0].minor, common::OpenDocumentKey);
    SelectDocumentRequest select;
    QVERIFY(select.ParseFromString(m_sent[0].request));
    // The select carries the whole key unchanged, compared by its serialized bytes so that any
    // altered field shows.
    QCOMPARE(select.document_key().SerializeAsString(), key.SerializeAsString());
    QCOMPARE(m_sent[0].request, selectDocumentOfKey(key).SerializeAsString());
    // openDocumentKey was called without its third argument, and then no wait cursor is set.
    QVERIFY(!m_sent[0].waitCursor);
  }
  if (sent == 2) {
    QCOMPARE(m_sent[1].major, common::UpdateDocumentKey);
    QCOMPARE(m_sent[1].minor, common::OpenDocumentKey);
    UpdateDocumentKeyRequest update;
    QVERIFY(update.ParseFromString(m_sent[1].request));
    // The key (its document and holder) and the mark alone, never the window's copy of the rest.
    DocumentKey expected;
    expected.set_document_key_document_id(key.document_key_document_id());
    expected.set_document_key_user_id(key.document_key_user_id());
    expected.set_document_key_properties(updatedProperties);
    // Comparing the bytes also catches an extra field, such as a permission or date copied along
    // from the window, which would overwrite what the server holds.
    QCOMPARE(update.document_key().SerializeAsString(), expected.SerializeAsString());
  }
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QList<Prompter::Prompt> warnings;
  // Only warnings are counted here; prompts of any other kind are passed over.
  for (const Prompter::Prompt &prompt : prompts) {
    if (prompt.kind == Prompter::Kind::Warning)
      warnings << prompt;
  }
  if (refusal.isEmpty()) {
    QVERIFY(warnings.isEmpty());
  } else {
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings[0].text, refusal);
    // The title tells which check refused: the passcode check warns under the pad's title, the
    // condition check under AccessDenied. The texts are untranslated ids, as this test installs no
    // translator.
    QCOMPARE(warnings[0].title, refusal == QLatin1String("IncorrectPassword") ? QStringLiteral("PasscodeDialog")
                                                                              : QStringLiteral("AccessDenied"));
  }
}

void TestKeyOpening::waitCursorCoversBothRequests() {
  DocumentKey key = usableDocumentKey();
  key.set_document_key_properties(1);
  // The third argument asks for the wait cursor. It has to stay set from the select through the
  // update that the select's reply sets off.
  KeyOpening::openDocumentKey(m_window, key, true);
  QCOMPARE(int(m_sent.size()), 2);
  QVERIFY(m_sent[0].waitCursor);
  QVERIFY(m_sent[1].waitCursor);
  // overrideCursor is null only when every cursor that was set has been restored, so an unbalanced
  // call would show here.
  QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestKeyOpening::markStaysWhenTheSelectFails_data() {
  QTest::addColumn<int>("answer");     // the select's major error code; 0 when nothing comes back
  QTest::addColumn<int>("documents");  // in the reply of a select that succeeded
  QTest::addColumn<bool>("cleared");
  QTest::addColumn<QString>("told");  // why nothing opened, after "...through this key: "

  // Three different outcomes share this text: an error code for no reply, one for a lost reply,
  // and a bus that never answers.
  const QString noReply = QStringLiteral("no reply was received from the server.");
  QTest::newRow("document selected") << int(common::NoEr) << 1 << true << QString();
  QTest::newRow("select refused") << int(common::ServiceBadDocumentKeyIdEr) << 1 << false
                                  << "service bad document key id error.";
  QTest::newRow("no reply arrived") << int(common::ServiceNoReplyEr) << 1 << false << noReply;
  // A select carries nothing out: its lost reply is one that never came.
  QTest::newRow("reply lost") << int(common::ServiceOutcomeUnknownEr) << 1 << false << noReply;
  QTest::newRow("nothing comes back") << 0 << 1 << false << noReply;
  // Success with an empty document list: the error code alone does not show that a document came,
  // so the mark must stay here as well.
  QTest::newRow("selected, but no document") << int(common::NoEr) << 0 << false
                                             << "the server holds no document for this key (the document, or the "
                                                "version the key opens, may have been deleted).";
}

// The unopened mark goes only with a document that came: a failed select sends no update, and
// the user is told why nothing opened.
void TestKeyOpening::markStaysWhenTheSelectFails() {
  QFETCH(int, answer);
  QFETCH(int, documents);
  QFETCH(bool, cleared);
  QFETCH(QString, told);
  // The wording itself is checked here, so the real English translation is installed instead of
  // comparing ids.
  QTranslator translator;
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&translator);
  // init has already put the defaults back, so these two values hold for this row only.
  m_selectAnswer = answer;
  m_selectedDocuments = documents;
  // The warning takes the window's title as its own, which the check below relies on.
  m_window->setWindowTitle(QStringLiteral("Document Keys"));
  DocumentKey key = usableDocumentKey();
  key.set_document_key_properties(1);
  KeyOpening::openDocumentKey(m_window, key, true);
  // The warning's text was fixed while the translator was installed, so it can be removed before
  // the checks.
  QCoreApplication::removeTranslator(&translator);
  QCOMPARE(int(m_sent.size()), cleared ? 2 : 1);
  QCOMPARE(m_sent[0].major, common::SelectDocument);
  if (cleared)
    QCOMPARE(m_sent[1].major, common::UpdateDocumentKey);
  // The cursor has to be restored after a failed select, and also when no reply ever came.
  QVERIFY(QApplication::overrideCursor() == nullptr);
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), told.isEmpty() ? 0 : 1);
  if (!told.isEmpty()) {
    QCOMPARE(prompts[0].kind, Prompter::Kind::Warning);
    QCOMPARE(prompts[0].title, QStringLiteral("Document Keys"));
    QCOMPARE(prompts[0].text, "The document could not be opened through this key: " + told);
  }
}

void TestKeyOpening::unreadableKeyIsRefused_data() {
  QTest::addColumn<QString>("expiration");
  QTest::addColumn<QString>("sessionDate");
  QTest::addColumn<QString>("verifier");
  // Whether the opening gets as far as the passcode pad before the unreadable field stops it.
  QTest::addColumn<bool>("padRuns");

  const QString usable = QStringLiteral("2030-01-01 00:00:00.000000000000");
  QTest::newRow("unreadable expiration date") << "soon"
                                              << ""
                                              << "" << false;
  QTest::newRow("unreadable session date") << usable << "after lunch"
                                           << "" << false;
  // The dates are readable and the session date is empty, so the conditions pass; the
  // ten-character verifier is looked at only once the pad has been answered.
  QTest::newRow("verifier of the wrong size") << usable << ""
                                              << "0123456789" << true;
}

// The checks throw on such a key: the opening stops with a warning, and nothing is sent.
void TestKeyOpening::unreadableKeyIsRefused() {
  QFETCH(QString, expiration);
  QFETCH(QString, sessionDate);
  QFETCH(QString, verifier);
  QFETCH(bool, padRuns);
  DocumentKey key = usableDocumentKey();
  // With the unopened mark set, an opening that went on would send two requests, so an empty
  // m_sent is a stronger result.
  key.set_document_key_properties(1);
  SecurityDescriptor *descriptor = key.mutable_document_key_security_descriptor();
  descriptor->set_expiration_date(expiration.toStdString());
  descriptor->set_session_date(sessionDate.toStdString());
  // A session limit gives the session date a meaning; an empty date still passes, as the row that
  // reaches the pad shows.
  descriptor->set_session_duration(60);
  descriptor->set_password(verifier.toStdString());
  bool padRan = false;
  // Registered for every row, including those that must stop earlier, so that padRan can tell the
  // two apart.
  typeNextPasscode(QStringLiteral("1"), &padRan);

  // The exception must be dealt with inside openDocumentKey. One that got out is reported as a
  // failure of this row with its text.
  try {
    KeyOpening::openDocumentKey(m_window, key, true);
  } catch (const std::exception &error) {
    QFAIL(error.what());
  }
  QCOMPARE(padRan, padRuns);
  QVERIFY(m_sent.empty());
  QVERIFY(QApplication::overrideCursor() == nullptr);
  QCOMPARE(warningTexts(), QStringList{"ConditionKeyUnreadable"});
}

void TestKeyOpening::folderKey_data() {
  QTest::addColumn<FolderKey>("key");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("opens");
  QTest::addColumn<QString>("refusal");

  const FolderKey usable = usableFolderKey();
  QTest::newRow("usable") << usable << "-" << true << "";
  FolderKey noDays = usable;
  // 0x1FFF sets bits 0 to 12, the status and the twelve months, and leaves the seven weekday bits
  // 13 to 19 off, so no day can match.
  noDays.mutable_folder_key_security_descriptor()->set_active(0x1FFF);
  QTest::newRow("no weekday") << noDays << "-" << false << "ConditionKeyNotActiveDay";
  FolderKey locked = usable;
  locked.mutable_folder_key_security_descriptor()->set_password(verifierOf("13"));
  QTest::newRow("passcode right") << locked << "13" << true << "";
  QTest::newRow("passcode wrong") << locked << "31" << false << "IncorrectPassword";
  QTest::newRow("pad cancelled") << locked << "" << false << "";
  FolderKey sessionOver = usable;
  sessionOver.mutable_folder_key_security_descriptor()->set_session_duration(60);
  // Two hours before the fixed noon with a limit of sixty seconds, so the session is over while
  // everything else about the key is in order.
  sessionOver.mutable_folder_key_security_descriptor()->set_session_date("2026-06-15 10:00:00");
  QTest::newRow("expired session opens a new one") << sessionOver << "-" << true << "";
  FolderKey sessionOverInactive = sessionOver;
  sessionOverInactive.mutable_folder_key_security_descriptor()->set_active(AllActiveBits & ~1u);
  QTest::newRow("expired session on an inactive key") << sessionOverInactive << "-" << false << "ConditionKeyNotActive";
}

void TestKeyOpening::folderKey() {
  QFETCH(FolderKey, key);
  QFETCH(QString, typed);
  QFETCH(bool, opens);
  QFETCH(QString, refusal);

  bool padRan = false;
  if (typed != QLatin1String("-"))
    typeNextPasscode(typed, &padRan);
  // The folder check gives its answer as a result and sends nothing itself, as the empty m_sent at
  // the end confirms; the caller does the opening.
  QCOMPARE(KeyOpening::mayOpenFolderKey(m_window, key), opens);
  QCOMPARE(padRan, typed != QLatin1String("-"));
  QStringList warnings;
  for (const Prompter::Prompt &prompt : Prompter::prompts()) {
    if (prompt.kind == Prompter::Kind::Warning)
      warnings << prompt.text;
  }
  // The whole list is compared, so a second warning for the same refusal would fail the row.
  QCOMPARE(warnings, refusal.isEmpty() ? QStringList() : QStringList{refusal});
  QVERIFY(m_sent.empty());
}

// Supplies main with a QApplication, which the windows and dialogs need. The class is declared in
// this source file, so its moc output is included below.
QTEST_MAIN(TestKeyOpening)
#include "tst_keyopening.moc"
