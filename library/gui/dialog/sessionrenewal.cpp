#include "sessionrenewal.h"

#include "logondialog.h"
#include "core/wireformat.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "gui/lib/settings.h"
#include "network/cryptographer.h"
#include "network/registry.h"
#include "network/serverrequest.h"

#include "authenticateuserrequest.pb.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cstdint>
#include <optional>

namespace {

struct State {
  SessionRenewal::LogOn *logOn = nullptr;
  QString userName;
  bool renewing = false;
  int suppressions = 0;
  // The session whose renewal the user declined: the other requests of the same action that
  // it refuses ask nothing more.
  std::optional<std::int32_t> declinedSession;
  // Counts the declines and logons, so that a mark's clearing knows whether it is still its own.
  std::uint64_t declines = 0;
};

State &state() {
  static State instance;
  return instance;
}

// Marks a renewal as running for as long as it lives: a request refused while the user is
// asked (a timer's, or one of the logon itself) is not renewed in turn.
class RenewingScope {
public:
  RenewingScope() { state().renewing = true; }
  ~RenewingScope() { state().renewing = false; }
  RenewingScope(const RenewingScope &) = delete;
  RenewingScope &operator=(const RenewingScope &) = delete;
};

// Takes the wait cursors of the exchanges in progress off the screen while the user is asked,
// and puts back as many when it goes, so that each WaitCursor still restores its own.
class CursorPause {
public:
  CursorPause() {
    while (QGuiApplication::overrideCursor() != nullptr) {
      QGuiApplication::restoreOverrideCursor();
      ++m_paused;
    }
  }
  ~CursorPause() {
    for (int i = 0; i < m_paused; ++i)
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  CursorPause(const CursorPause &) = delete;
  CursorPause &operator=(const CursorPause &) = delete;

private:
  int m_paused = 0;
};

// The logon request of the user of the session: the digests of the held name and the typed
// password. Empty when the held name is not the logged-on user's (the registry keeps the
// name's digest) or cannot be serialised.
std::string logonRequest(const QString &userName, const QString &password) {
  const std::string nameDigest = cryptographer()->userNameDigest(userName.toUtf8().toStdString());
  if (nameDigest != registry()->userName()) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the held user name is not the logged-on user's; no logon again\n")));
    return std::string();
  }
  AuthenticateUserRequest request;
  User *user = request.mutable_user();
  user->set_user_name(nameDigest);
  user->mutable_user_security_descriptor()->set_password(
      cryptographer()->passwordDigest(password.toUtf8().toStdString()));
  std::string bytes;
  if (!serializeMessage(request, bytes))
    return std::string();
  return bytes;
}

// Asks for the password until a logon succeeds (true) or the user cancels (false); each
// refused logon is told before the dialog comes back.
bool logOnAgain(SessionRenewal::LogOn *logOn, const QString &userName) {
  const CursorPause cursorPause;
  const NetworkSettings settings;
  // Every question stands over the window the user was in, also after a box has closed.
  const QPointer<QWidget> window = QApplication::activeWindow();
  for (;;) {
    LogonDialog dialog(window.data());
    dialog.initialize(QString::fromStdString(serverHost()), static_cast<unsigned int>(serverPort()),
                      settings.defaultTimeZone());
    dialog.fixUserName(userName);
    if (Prompter::exec(dialog) != QDialog::Accepted)
      return false;
    const std::string request = logonRequest(userName, dialog.password());
    if (request.empty())
      return false;
    const common::Ercode failure = logOn->logOnAgain(request);
    if (failure == common::NoEr)
      return true;
    const QString text = failure == common::ServiceBadPasswordEr
                             ? QObject::tr("AuthenticateUserServiceBadPasswordEr")
                             : LogonDialog::tr("LogOnAgainFailed").arg(errorCodeText(failure));
    Prompter::warning(window.data(), QObject::tr("AuthenticateUser"), text, QMessageBox::Ok);
  }
}

// The refusals of one action (the several requests that opening a window or a save sends) share
// the user's answer: the mark of a declined renewal goes once the event loop it was declined in
// takes its next event, which it does only after the action's code has returned. A box that
// the action shows meanwhile runs a loop of its own, deeper, in which the mark stays.
void forgetDeclineAfterTheAction(int loopLevel, std::uint64_t decline) {
  const bool deeper = QThread::currentThread()->loopLevel() > loopLevel;
  QTimer::singleShot(deeper ? 50 : 0, QCoreApplication::instance(), [loopLevel, decline] {
    if (state().declines != decline)
      return;  // a later decline or a logon took over
    if (QThread::currentThread()->loopLevel() > loopLevel)
      forgetDeclineAfterTheAction(loopLevel, decline);
    else
      state().declinedSession.reset();
  });
}

}  // namespace

SessionRenewal::LogOn::~LogOn() = default;

void SessionRenewal::setLogOn(LogOn *logOn) { state().logOn = logOn; }

void SessionRenewal::removeLogOn(LogOn *logOn) {
  if (state().logOn == logOn)
    state().logOn = nullptr;
}

void SessionRenewal::setUserName(const QString &userName) {
  state().userName = userName;
  state().declinedSession.reset();
  ++state().declines;
}

QString SessionRenewal::userName() { return state().userName; }

bool SessionRenewal::renewAfter(common::Opcode majorOpcode, bool answered, common::Ercode majorErcode) {
  if (!answered || majorErcode != common::ServiceBadSessionIdEr || majorOpcode == common::AuthenticateUser ||
      majorOpcode == common::TerminateUserSession)
    return false;
  State &renewal = state();
  if (renewal.renewing || renewal.suppressions > 0 || renewal.logOn == nullptr || renewal.userName.isEmpty() ||
      registry()->userId() == 0 || !cryptographer()->hasDigestSuffixes())
    return false;
  // One refused session asks once, however many requests of one action it refused (opening a
  // window sends several): once the user declined, the others fail as they came.
  if (renewal.declinedSession == sessionId())
    return false;
  ACE_ERROR((LM_NOTICE, ACE_TEXT("%N:%l: the server no longer knows the session; asking to log on again\n")));
  const RenewingScope renewing;
  const bool renewed = logOnAgain(renewal.logOn, renewal.userName);
  ++renewal.declines;
  if (renewed) {
    renewal.declinedSession.reset();
  } else if (QCoreApplication::instance() != nullptr) {
    renewal.declinedSession = sessionId();
    forgetDeclineAfterTheAction(QThread::currentThread()->loopLevel(), renewal.declines);
  }
  ACE_ERROR((LM_NOTICE, ACE_TEXT("%N:%l: %C\n"),
             renewed ? "logged on again; the refused request goes out once more" : "not logged on again"));
  return renewed;
}

SessionRenewal::Suppression::Suppression() { ++state().suppressions; }

SessionRenewal::Suppression::~Suppression() { --state().suppressions; }
