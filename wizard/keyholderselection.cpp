#include "keyholderselection.h"

#include "gui/lib/helpers.h"
#include "network/registry.h"
#include "gui/dialog/selectuserswidget.h"
#include "gui/lib/directexchange.h"

#include "selectuserreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

void prepareKeyUserSelection(SelectUsersWidget &widget, const SelectUserRequest &holders) {
  {
    WaitCursor waitCursor;
    const DirectExchangeResult result = exchangeDirectly(common::SelectUser, common::NoOp, holders);
    SelectUserReply reply;
    if (result.answered && reply.ParseFromString(result.reply)) {
      for (const User &user : reply.user())
        widget.excludeUserId(user.user_id());
    }
  }
  widget.setUserId(registry()->userId(), true);
  widget.init();
}

bool keyUserChoiceMayHaveChanged(int mode) { return mode == 1 || mode == 2 || mode == 11 || mode == 12; }
