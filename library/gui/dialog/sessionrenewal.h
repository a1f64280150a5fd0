#pragma once

#include "network/buscodes.h"

#include <QString>

#include <string>

// Logging on again in place when the server no longer knows the session (it restarted, or it
// dropped its sessions): every request then comes back refused with ServiceBadSessionIdEr. The
// server refused it before doing anything, so once the same user has logged on again the
// request may go out once more under the new session without making a second record. The
// user is asked through the logon dialog, run by the Prompter (tests script it), with the
// user's name filled in and fixed; every window and its unsaved work stay as they are. When
// the user cancels, nothing changes and the request fails as it did.
//
// Both ways to the server come here: the server component for the requests of the bus and
// exchangeDirectly for the direct ones. The logon exchange itself belongs to the server
// component, which installs the new session and audits the logon; it registers as the LogOn
// while it exists.
class SessionRenewal {
public:
  // Performs the logon of a renewal.
  class LogOn {
  public:
    virtual ~LogOn();
    // Exchanges the logon request. On success the new session stands (key, session id,
    // registry) and NoEr is returned; otherwise the session of before is put back as it was
    // and the code of the failure is returned.
    virtual common::Ercode logOnAgain(const std::string &request) = 0;
  };

  // The logon of renewals; removeLogOn forgets it only when it is the one set.
  static void setLogOn(LogOn *logOn);
  static void removeLogOn(LogOn *logOn);

  // The name the logged-on user typed at logon, held in memory only for the dialog; set by the
  // console at logon, emptied at log-off. Nothing is renewed without it.
  static void setUserName(const QString &userName);
  static QString userName();

  // After an exchange of majorOpcode: when a reply arrived (answered) refusing the session as
  // unknown, asks the user to log on again and performs the logon, asking again after a
  // refused logon. True once a new session stands, so the caller sends its request once more;
  // false when nothing was refused, the user cancelled, nobody is logged on, a renewal is
  // already running or renewals are suppressed. The logon and the end of a session are never
  // renewed. Once the user cancelled the renewal of a session, the other refusals of the same
  // action (until the event loop takes its next event) ask nothing more.
  static bool renewAfter(common::Opcode majorOpcode, bool answered, common::Ercode majorErcode);

  // While one lives, no renewal is offered: ending a session does not ask to start one.
  class Suppression {
  public:
    Suppression();
    ~Suppression();
    Suppression(const Suppression &) = delete;
    Suppression &operator=(const Suppression &) = delete;
  };
};
