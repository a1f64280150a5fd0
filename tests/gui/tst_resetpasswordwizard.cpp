// The reset-password wizard: the second authentication against what the logon left in the
// registry, the light and requirement boxes while the new password is typed, the refusals of
// the commit, and the commit itself, which sends only a verifier of the new password's
// digest and keeps it in the registry on success. The update is answered in-process.

#include "network/cryptographer.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "wizard/resetpasswordwizard.h"

#include "updateuserrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// The text a button shows: a single "&" only marks the shortcut key, "&&" shows one "&".
QString shownButtonText(const QString &text) {
  // Builds the text one character at a time, leaving out each ampersand that is only a marker:
  // "&Next" gives "Next" and "a && b" gives "a & b".
  QString shown;
  for (int at = 0; at < text.size(); ++at) {
    // The increment runs only on an ampersand and moves on to the character after it, which is
    // then taken as it stands, even if it is another ampersand. A single ampersand at the very end
    // has nothing after it, so the loop stops before reading past the text.
    if (text.at(at) == QLatin1Char('&') && ++at == text.size())
      break;
    shown += text.at(at);
  }
  return shown;
}

// init() writes this id into the registry, and the commit test expects the same one in the update
// request.
constexpr std::uint32_t UserId = 4242;
const char *const UserName = "alice";
const char *const CurrentPassword = "Old-pass1";
// Nine characters from all four classes, so the light turns green, the confirmation field opens
// and the confirmation page must speak of 9 characters. It must also differ from CurrentPassword,
// or the commit is refused.
const char *const NewPassword = "New-pass2";

const char *const Red = ":icons/32x32/trafficlight_red.png";
const char *const Yellow = ":icons/32x32/trafficlight_yellow.png";
const char *const Green = ":icons/32x32/trafficlight_green.png";

}  // namespace

// Drives a real wizard through its pages by object names and button actions. Qt Test calls init()
// and cleanup() around each data row, so every row starts with the same user in the registry and a
// new in-process server. wizardOn() brings a wizard to the page under test, and the tests then
// read the outcome from the current page, the recorded warnings, the requests the server received
// and the registry.
class TestResetPasswordWizard : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void authenticate_data();
  void authenticate();
  void malformedStoredVerifier();
  void indicator_data();
  void indicator();
  void shorteningEmptiesTheConfirmation();
  void commitRefused_data();
  void commitRefused();
  void commitStoresTheVerifier();
  void updateFailureKeepsThePage_data();
  void updateFailureKeepsThePage();

private:
  // A wizard shown on the given page, the pages before it passed.
  std::unique_ptr<ResetPasswordWizard> wizardOn(int pageId, const QString &password = CurrentPassword);
  QLineEdit *edit(QWizard &wizard, const char *name) const;
  QString light(QWizard &wizard) const;
  QStringList warnings() const;

  std::unique_ptr<TemporaryHome> m_home;
  // Has to live as long as it is installed, because the application does not take ownership of it.
  QTranslator m_translator;
  // Made anew in init(), so the request counts in a test cover that test's own wizard only.
  std::unique_ptr<DirectServer> m_server;
};

void TestResetPasswordWizard::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  // The tests compare warnings and labels with English text, so the catalogue must be installed
  // before any wizard is built.
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
}

// Puts the registry into the state a logged-on user has. The digest suffixes are set before the
// digests are made, because a digest cannot be made without its suffix. Setting them for each row
// also restores them after the row that closes the cryptographer.
void TestResetPasswordWizard::init() {
  Prompter::setScripted(true);
  QVERIFY(cryptographer()->setPasswordDigestSuffix("5AD91CD99721CFE06995294A189883E1"));
  QVERIFY(cryptographer()->setUserNameDigestSuffix("C3B1E8F02A4D6C9E1B3F5A7D9C0E2B46"));
  registry()->setUserId(UserId);
  registry()->setUserName(cryptographer()->userNameDigest(UserName));
  // A verifier is salted, so two verifiers of the same digest differ. It can be tested with
  // checkVerifier() but not by comparing it with a newly made one.
  registry()->setPassword(cryptographer()->makeVerifier(cryptographer()->passwordDigest(CurrentPassword)));
  m_server = std::make_unique<DirectServer>();
}

void TestResetPasswordWizard::cleanup() {
  m_server.reset();
  // Deletes the registry singleton, so a verifier stored by one test is not carried over into the
  // next.
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  Prompter::setScripted(false);
}

QLineEdit *TestResetPasswordWizard::edit(QWizard &wizard, const char *name) const {
  // The lookup goes by object name and gives null when no line edit has it, so the names used in
  // the tests must follow those set in the wizard.
  return wizard.findChild<QLineEdit *>(QLatin1String(name));
}

// Walks from the start page by calling next(), relying on the page ids rising in the order of the
// pages. It does not promise to arrive: with a password that is refused the wizard is returned
// still on the authentication page, so callers check currentId() where it matters.
std::unique_ptr<ResetPasswordWizard> TestResetPasswordWizard::wizardOn(int pageId, const QString &password) {
  auto wizard = std::make_unique<ResetPasswordWizard>();
  // A QWizard enters its start page when it is first shown, so this must come before next().
  wizard->show();
  if (pageId >= ResetPasswordWizard::AuthenticatePage)
    wizard->next();
  if (pageId >= ResetPasswordWizard::ReinitializePage) {
    // The name is the right one in every call, so a refusal on this path comes from the password
    // or from the stored verifier.
    edit(*wizard, "userName")->setText(UserName);
    edit(*wizard, "currentPassword")->setText(password);
    wizard->next();
  }
  return wizard;
}

// The logo of the new-password page, as one of the three lights.
QString TestResetPasswordWizard::light(QWizard &wizard) const {
  // The page offers no state to ask for, so the shown picture is compared pixel by pixel with the
  // three files.
  const QImage logo = wizard.page(ResetPasswordWizard::ReinitializePage)->pixmap(QWizard::LogoPixmap).toImage();
  for (const char *path : {Red, Yellow, Green}) {
    if (logo == QPixmap(QLatin1String(path)).toImage())
      return QLatin1String(path);
  }
  // No light matched; the empty result equals none of the paths, so a comparison in a test fails.
  return QString();
}

// Gives the warnings in the order they were raised, each as "title: text". Other kinds of prompt
// are left out, and a test that expects no warning checks for an empty list.
QStringList TestResetPasswordWizard::warnings() const {
  QStringList out;
  for (const Prompter::Prompt &prompt : Prompter::prompts()) {
    if (prompt.kind == Prompter::Kind::Warning)
      out << prompt.title + QStringLiteral(": ") + prompt.text;
  }
  return out;
}

void TestResetPasswordWizard::authenticate_data() {
  QTest::addColumn<QString>("userName");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("warning");  // empty: the page is left

  // With both fields empty only the name is complained about, which fixes the order of the two
  // checks.
  QTest::newRow("both empty") << ""
                              << ""
                              << "Your user name must be entered.";
  QTest::newRow("password empty") << UserName << ""
                                  << "Your current password must be entered.";
  // The name differs from the stored one only in its first letter, so this row shows that upper
  // and lower case count.
  QTest::newRow("name in other letter case") << "Alice" << CurrentPassword << "An invalid user name has been entered.";
  QTest::newRow("another user") << "bob" << CurrentPassword << "An invalid user name has been entered.";
  // Again only the case of the first letter is wrong, this time in the password.
  QTest::newRow("wrong password") << UserName << "old-pass1"
                                  << "An invalid password has been entered.";
  QTest::newRow("correct") << UserName << CurrentPassword << "";
  // Spaces and tabs at either end must be gone before the digests are made, or " alice " would not
  // match the stored digest of "alice".
  QTest::newRow("blanks around, as the logon takes them") << " alice "
                                                          << " Old-pass1\t"
                                                          << "";
}

void TestResetPasswordWizard::authenticate() {
  QFETCH(QString, userName);
  QFETCH(QString, password);
  QFETCH(QString, warning);

  auto wizard = wizardOn(ResetPasswordWizard::AuthenticatePage);
  QCOMPARE(wizard->currentId(), int(ResetPasswordWizard::AuthenticatePage));
  edit(*wizard, "userName")->setText(userName);
  edit(*wizard, "currentPassword")->setText(password);
  // Leaving the page runs the check, so the page the wizard is on afterwards tells whether it was
  // passed.
  wizard->next();

  if (warning.isEmpty()) {
    QVERIFY(warnings().isEmpty());
    QCOMPARE(wizard->currentId(), int(ResetPasswordWizard::ReinitializePage));
  } else {
    QCOMPARE(warnings(), QStringList(QStringLiteral("Reset Password Authentication: ") + warning));
    QCOMPARE(wizard->currentId(), int(ResetPasswordWizard::AuthenticatePage));
    // A refusal leaves the name as it was typed, so it can be corrected.
    QCOMPARE(edit(*wizard, "userName")->text(), userName);
  }
  // The check is local: nothing goes to the server.
  QVERIFY(m_server->requests().empty());
}

// A verifier of the wrong length in the registry cannot be checked: the password is refused
// like a wrong one instead of the check's exception escaping into the event loop.
void TestResetPasswordWizard::malformedStoredVerifier() {
  // Ten characters, where a verifier made by the cryptographer has 64. The name and password typed
  // by wizardOn() are right, so only the stored value can cause the refusal.
  registry()->setPassword(std::string(10, 'A'));
  auto wizard = wizardOn(ResetPasswordWizard::ReinitializePage);
  QCOMPARE(wizard->currentId(), int(ResetPasswordWizard::AuthenticatePage));
  QCOMPARE(warnings(), QStringList("Reset Password Authentication: An invalid password has been entered."));
}

// The rows follow one rule: under 6 characters is red, 6 or more with fewer than three classes is
// yellow, and 6 or more with at least three classes is green. The confirmation is open only on
// green. Once three classes are present the missing one is worded as optional, and with all four
// present all four are.
void TestResetPasswordWizard::indicator_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("light");
  QTest::addColumn<QString>("checked");   // l(ength), a (lower), A (upper), 1 (digit), ! (symbol)
  QTest::addColumn<QString>("optional");  // the class boxes worded as optional
  QTest::addColumn<bool>("confirmEnabled");

  QTest::newRow("empty") << "" << Red << ""
                         << "" << false;
  // The classes are judged apart from the length: all four are ticked and worded as optional, yet
  // five characters keep the light red.
  QTest::newRow("five characters of all four classes") << "aB1!e" << Red << "aA1!"
                                                       << "aA1!" << false;
  QTest::newRow("six lowercase") << "abcdef" << Yellow << "la"
                                 << "" << false;
  QTest::newRow("two classes") << "abcdef12" << Yellow << "la1"
                               << "" << false;
  // Six characters with lowercase, uppercase and a digit make three classes, so the light is green
  // and only the symbol, which is still missing, becomes optional.
  QTest::newRow("three classes") << "abcDE1" << Green << "laA1"
                                 << "!" << true;
  QTest::newRow("three classes with a symbol") << "abc~E#" << Green << "laA!"
                                               << "1" << true;
  QTest::newRow("all four classes") << "abcDE1!" << Green << "laA1!"
                                    << "aA1!" << true;
  QTest::newRow("grave accent and backslash are symbols") << "ab`C\\x" << Green << "laA!"
                                                          << "1" << true;
  // Six characters satisfy the length, but umlauts count as neither lowercase nor uppercase and
  // quotes are not symbols, so no class box is ticked.
  QTest::newRow("letters outside a-z, quotes") << "\u00e4\u00f6\u00fc\u00c4\"'" << Yellow << "l"
                                               << "" << false;
  QTest::newRow("quotes are no symbols") << "abcDEF\"'" << Yellow << "laA"
                                         << "" << false;
}

void TestResetPasswordWizard::indicator() {
  QFETCH(QString, text);
  // This local variable hides the method of the same name, which is why the method is called
  // through this-> below.
  QFETCH(QString, light);
  QFETCH(QString, checked);
  QFETCH(QString, optional);
  QFETCH(bool, confirmEnabled);

  auto wizard = wizardOn(ResetPasswordWizard::ReinitializePage);
  QCOMPARE(wizard->currentId(), int(ResetPasswordWizard::ReinitializePage));
  // A page that has just been entered shows red before anything is typed.
  QCOMPARE(this->light(*wizard), QString::fromLatin1(Red));
  // From all four classes back to the text under test: the words follow the new text.
  edit(*wizard, "enterNewPassword")->setText(QStringLiteral("xY7$xY7$"));
  edit(*wizard, "enterNewPassword")->setText(text);

  QCOMPARE(this->light(*wizard), light);
  // One entry for each box: the object name, the letter that stands for it in the data columns,
  // and its two wordings. The length has no optional wording, so no row may list "l" as optional.
  const struct {
    const char *name;
    QChar mark;
    const char *required;
    const char *optionalText;
  } boxes[] = {
      {"lengthRequirement", 'l', "The new password must have a length of at least 6 characters", nullptr},
      {"lowercaseRequirement", 'a', "The new password must contain at least 1 lowercase character",
       "Password must contain at least 1 lowercase character (optional)"},
      {"uppercaseRequirement", 'A', "The new password must contain at least 1 uppercase character",
       "Password must contain at least 1 uppercase character (optional)"},
      {"numberRequirement", '1', "The new password must contain at least 1 digit",
       "Password must contain at least 1 digit (optional)"},
      {"symbolRequirement", '!', "The new password must contain at least 1 of the following symbols:",
       "Password must contain at least 1 symbol (optional)"},
  };
  for (const auto &box : boxes) {
    auto *checkBox = wizard->findChild<QCheckBox *>(QLatin1String(box.name));
    // The boxes only report on the password and must not be open to clicks.
    QVERIFY2(!checkBox->isEnabled(), box.name);
    QCOMPARE(checkBox->isChecked(), checked.contains(box.mark));
    const bool worded = optional.contains(box.mark);
    // The list of symbols contains an ampersand, which a button's text has to hold doubled, so the
    // comparison uses the text as it is shown.
    const QString shown = shownButtonText(checkBox->text());
    // Only the start is compared, because the symbol box goes on with its list after the required
    // wording.
    QVERIFY2(shown.startsWith(QLatin1String(worded ? box.optionalText : box.required)), qPrintable(shown));
    // The list of symbols shows every one of them, the ampersand too.
    if (box.mark == QLatin1Char('!') && !worded)
      QVERIFY2(shown.endsWith(QStringLiteral("!  #  $  %  &  (  )  *  +  ,  -  .  /  :  ;  <  =  >  ?  @  [  \\  ]  ^  "
                                             "_  {  |  }  ~  `")),
               qPrintable(shown));
  }
  QCOMPARE(edit(*wizard, "confirmNewPassword")->isEnabled(), confirmEnabled);
}

// A confirmation typed for an accepted password must not survive a change that makes the password
// unacceptable. Two ways out of green are tried, one to yellow and one to red.
void TestResetPasswordWizard::shorteningEmptiesTheConfirmation() {
  auto wizard = wizardOn(ResetPasswordWizard::ReinitializePage);
  QLineEdit *password = edit(*wizard, "enterNewPassword");
  QLineEdit *confirmation = edit(*wizard, "confirmNewPassword");
  password->setText(QStringLiteral("abcDE1"));
  confirmation->setText(QStringLiteral("abcDE1"));
  password->setText(QStringLiteral("abcDEf"));  // two classes: yellow
  QCOMPARE(confirmation->text(), QString());
  QVERIFY(!confirmation->isEnabled());

  // Refills both fields, because the step before emptied the confirmation. The next text, "abcD1",
  // still has three classes but only five characters.
  password->setText(QStringLiteral("abcDE1"));
  confirmation->setText(QStringLiteral("abcDE1"));
  password->setText(QStringLiteral("abcD1"));  // too short: red
  QCOMPARE(this->light(*wizard), QString::fromLatin1(Red));
  QCOMPARE(confirmation->text(), QString());
  QVERIFY(!confirmation->isEnabled());
  // Green again: the confirmation opens, still empty.
  password->setText(QStringLiteral("abcD1!"));
  QVERIFY(confirmation->isEnabled());
  QCOMPARE(confirmation->text(), QString());
}

// The rows follow the order of the checks: empty, too short, too few classes, same as the current
// password, then the confirmation. Each row breaks the rule it names and passes those before it,
// so "aB1!e" has all four classes and fails by its length alone.
void TestResetPasswordWizard::commitRefused_data() {
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("confirmation");
  QTest::addColumn<QString>("warning");

  QTest::newRow("empty") << ""
                         << ""
                         << "A new password has not been specified.";
  QTest::newRow("five characters") << "aB1!e"
                                   << "aB1!e"
                                   << "A new password must have a length of at least 6 characters.";
  QTest::newRow("two classes") << "abcdef12"
                               << "abcdef12"
                               << "A new password must satisfy at least 3 of the optional requirements.";
  // The current password is refused before the confirmation is looked at.
  QTest::newRow("the current password") << CurrentPassword << ""
                                        << "Your new password must be different from your current password.";
  QTest::newRow("no confirmation") << NewPassword << ""
                                   << "You must confirm your new password.";
  QTest::newRow("confirmation differs") << NewPassword << "New-pass3"
                                        << "The text entered in the confirmation field is not equal to the new "
                                           "password.";
}

void TestResetPasswordWizard::commitRefused() {
  QFETCH(QString, password);
  QFETCH(QString, confirmation);
  QFETCH(QString, warning);

  // Kept to show afterwards that the registry was not written. A new verifier, even of the same
  // password, would be a different string.
  const std::string verifier = registry()->password();
  auto wizard = wizardOn(ResetPasswordWizard::ReinitializePage);
  edit(*wizard, "enterNewPassword")->setText(password);
  // setText() also fills a disabled field, so the rows that never reach green can still have a
  // matching confirmation and be refused for the password itself.
  edit(*wizard, "confirmNewPassword")->setText(confirmation);
  // On this page next() is the commit.
  wizard->next();

  QCOMPARE(warnings(), QStringList(QStringLiteral("Reset Password Settings: ") + warning));
  QCOMPARE(wizard->currentId(), int(ResetPasswordWizard::ReinitializePage));
  QVERIFY(m_server->requests().empty());
  QCOMPARE(registry()->password(), verifier);
}

void TestResetPasswordWizard::commitStoresTheVerifier() {
  auto wizard = wizardOn(ResetPasswordWizard::ReinitializePage);
  edit(*wizard, "enterNewPassword")->setText(NewPassword);
  edit(*wizard, "confirmNewPassword")->setText(NewPassword);
  wizard->next();

  QVERIFY(warnings().isEmpty());
  QCOMPARE(wizard->currentId(), int(ResetPasswordWizard::ConfirmationPage));
  // One update carrying only the user id and a verifier of the new password's digest.
  QCOMPARE(m_server->requests().size(), std::size_t{1});
  const DirectServer::Request &sent = m_server->requests().front();
  QCOMPARE(sent.majorOpcode, int(common::UpdateUser));
  QCOMPARE(sent.minorOpcode, int(common::NoOp));
  UpdateUserRequest update;
  QVERIFY(update.ParseFromString(sent.body));
  // Taken from the request as sent, then used below for the check, for the expected message and
  // for the comparison with the registry.
  const std::string verifier = update.user().user_security_descriptor().password();
  QCOMPARE(verifier.size(), std::size_t{64});
  // Because of the salt the expected value cannot be computed here, so the verifier is checked
  // against the digest of the new password.
  QVERIFY(cryptographer()->checkVerifier(cryptographer()->passwordDigest(NewPassword), verifier));
  // Rebuilds the message from the two fields that may be set, with the verifier that was sent.
  // Equal bytes then prove that no other field was filled in.
  UpdateUserRequest expected;
  expected.mutable_user()->set_user_id(UserId);
  expected.mutable_user()->mutable_user_security_descriptor()->set_password(verifier);
  QVERIFY(update.SerializeAsString() == expected.SerializeAsString());
  QVERIFY(sent.body.find(NewPassword) == std::string::npos);
  // The registry must hold the very string that was sent, not a second verifier made for local
  // use.
  QCOMPARE(registry()->password(), verifier);

  // The confirmation: the length and the classes present, in order; no way back, no Cancel.
  const QString text = wizard->findChild<QTextEdit *>(QStringLiteral("confirmation"))->toPlainText();
  QVERIFY2(text.startsWith(QLatin1String("The length of your new password is 9 characters.")), qPrintable(text));
  const int lower = text.indexOf(QLatin1String("Password must contain at least 1 lowercase character"));
  const int upper = text.indexOf(QLatin1String("Password must contain at least 1 uppercase character"));
  const int digit = text.indexOf(QLatin1String("Password must contain at least 1 digit"));
  const int symbol = text.indexOf(QLatin1String("Password must contain at least 1 symbol"));
  // indexOf() gives -1 for a missing line. Asking for a first position above 0 and rising ones
  // after it therefore proves that all four lines are present as well as in order.
  QVERIFY(lower > 0 && lower < upper && upper < digit && digit < symbol);
  QVERIFY(!text.contains(QLatin1String("length of at least")));
  // The password has already been changed at this point, so there is nothing left to go back to or
  // to cancel.
  QVERIFY(!wizard->button(QWizard::BackButton)->isEnabled());
  QVERIFY(!wizard->button(QWizard::CancelButton)->isVisible());

  // A new run of the wizard takes the new password as the current one, and not the old.
  auto again = wizardOn(ResetPasswordWizard::ReinitializePage, CurrentPassword);
  QCOMPARE(again->currentId(), int(ResetPasswordWizard::AuthenticatePage));
  // The list was empty up to the commit, so its last entry comes from this second wizard.
  QCOMPARE(warnings().last(), QStringLiteral("Reset Password Authentication: An invalid password has been entered."));
  auto third = wizardOn(ResetPasswordWizard::ReinitializePage, NewPassword);
  QCOMPARE(third->currentId(), int(ResetPasswordWizard::ReinitializePage));
}

void TestResetPasswordWizard::updateFailureKeepsThePage_data() {
  QTest::addColumn<bool>("unreachable");
  QTest::addColumn<bool>("randomFails");  // no salt for the verifier
  QTest::addColumn<bool>("digestFails");  // no digest suffix on this computer
  QTest::addColumn<QString>("said");      // why, in the warning
  QTest::addColumn<bool>("lost");         // the update went out and its reply was lost
  // The text is the one for the error code that the handler in the test returns.
  QTest::newRow("refused by the server") << false << false << false << "service bad password error" << false;
  QTest::newRow("server unreachable") << true << false << false << "no reply was received from the server" << false;
  // The two local failures happen before anything is sent and share one general message.
  QTest::newRow("random generator fails") << false << true << false << "unknown error" << false;
  QTest::newRow("digest cannot be made") << false << false << true << "unknown error" << false;
  // No read can tell whether the password changed: never "not changed".
  QTest::newRow("reply lost") << false << false << false << QString() << true;
}

void TestResetPasswordWizard::updateFailureKeepsThePage() {
  QFETCH(bool, unreachable);
  QFETCH(bool, randomFails);
  QFETCH(bool, digestFails);
  QFETCH(QString, said);
  QFETCH(bool, lost);
  QList<bool> waiting;  // whether the wait cursor showed during each exchange
  // The handler runs inside next(), while the exchange is under way, so it is the place from which
  // the cursor can be seen.
  m_server->setHandler([&waiting, lost](const DirectServer::Request &) {
    waiting << (QGuiApplication::overrideCursor() != nullptr &&
                QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    // The same refusal is given in every row. With the last field set the request still counts as
    // received, but the wizard gets no reply.
    return DirectServer::Reply{int(common::ServiceBadPasswordEr), int(common::NoEr), std::string(), lost};
  });
  // In that row the handler is never reached, so the list of cursor samples stays empty.
  m_server->setRefuseConnections(unreachable);

  const std::string verifier = registry()->password();
  auto wizard = wizardOn(ResetPasswordWizard::ReinitializePage);
  edit(*wizard, "enterNewPassword")->setText(NewPassword);
  edit(*wizard, "confirmNewPassword")->setText(NewPassword);
  {
    // Set up only around the commit, because the wizard has to pass the authentication first. The
    // failure ends with this block.
    std::unique_ptr<testsupport::FailingRandom> failing;
    if (randomFails)
      failing = std::make_unique<testsupport::FailingRandom>();
    // Closed after the authentication, which needs a digest itself. The next use creates a
    // cryptographer without the suffixes, and init() sets them again for the row that follows.
    if (digestFails)
      ACE_Singleton<Cryptographer, ACE_Null_Mutex>::close();
    wizard->next();
  }
  // The page stays and says why; the wait cursor showed during the exchange and is gone.
  QCOMPARE(wizard->currentId(), int(ResetPasswordWizard::ReinitializePage));
  QCOMPARE(
      warnings(),
      QStringList(
          lost ? QStringLiteral("Reset Password Settings: Your password may have been changed: no reply was received "
                                "from the server, which may have carried out the change, and the server cannot be "
                                "asked whether it did. Commit again to set the new password once more (this is "
                                "safe). Otherwise log on with the new password next time; if it is refused, use "
                                "your old one.")
               : QStringLiteral("Reset Password Settings: Your password has not been changed: %1.").arg(said)));
  // A lost reply counts as sent, since the request did reach the server.
  const bool sent = !unreachable && !randomFails && !digestFails;
  QCOMPARE(waiting, sent ? QList<bool>{true} : QList<bool>());
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  // Even when the reply was lost the old verifier stays, because nothing confirmed the change.
  QCOMPARE(registry()->password(), verifier);
  // Green shows that the typed password is still in its field, ready for another try.
  QCOMPARE(this->light(*wizard), QString::fromLatin1(Green));
  QCOMPARE(m_server->requests().size(), std::size_t{sent ? 1u : 0u});

  // Committing again sends a fresh verifier.
  if (sent) {
    // The handler is still in place, so this attempt fails too. The bodies differ although user
    // and password are the same, because each commit makes a verifier with a new salt.
    wizard->next();
    QCOMPARE(m_server->requests().size(), std::size_t{2});
    QVERIFY(m_server->requests()[0].body != m_server->requests()[1].body);
  }
}

QTEST_MAIN(TestResetPasswordWizard)
#include "tst_resetpasswordwizard.moc"
