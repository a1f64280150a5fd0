/*
 * Fills a user choice after excluding those who cannot be chosen, and words the message for a
 * failed read.
 */
#include "keyholderselection.h"

#include "gui/lib/helpers.h"
#include "network/registry.h"
#include "gui/dialog/selectuserswidget.h"
#include "gui/lib/directexchange.h"

#include "selectuserreply.pb.h"

#include <QCoreApplication>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

common::Ercode prepareKeyUserSelection(SelectUsersWidget &widget, const SelectUserRequest &holders) {
  common::Ercode failure = common::NoEr;
  {
    // The block ends the wait cursor before the widget is filled.
    WaitCursor waitCursor;
    const DirectExchangeResult result = exchangeDirectly(common::SelectUser, common::NoOp, holders);
    SelectUserReply reply;
    if (result.parsedInto(&reply)) {
      for (const User &user : reply.user())
        widget.excludeUserId(user.user_id());
    } else {
      // An exchange that succeeded but did not parse has no error code of its own, so it gets the
      // parse error.
      failure = result.succeeded() ? common::ProtoParseFromStringEr : result.ercode();
    }
  }
  // Exclusions come before init(), which also runs after a failure.
  widget.setUserId(registry()->userId(), true);
  widget.init();
  return failure;
}

QString keyHoldersUnreadText(common::Ercode failure) {
  return QCoreApplication::translate("QWizardPage", "KeyHoldersUnreadSubTitle").arg(errorCodeText(failure));
}

bool keyUserChoiceMayHaveChanged(int mode) { return mode == 1 || mode == 2 || mode == 11 || mode == 12; }
