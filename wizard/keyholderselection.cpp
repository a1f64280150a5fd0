#include "keyholderselection.h"

#include "cannedrequests.h"
#include "helpers.h"
#include "registry.h"
#include "selectuserswidget.h"
#include "sqltext.h"
#include "wizardexchange.h"

#include "selectuserreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

const KeyHolderTable DocumentKeyHolders = {"vorn_document_key", "document_key_user_id", "document_key_document_id"};
const KeyHolderTable FolderKeyHolders = {"vorn_folder_key", "folder_key_user_id", "folder_key_folder_id"};

void prepareKeyUserSelection(SelectUsersWidget &widget, const KeyHolderTable &table, std::uint32_t objectId) {
  const std::string condition = sqlFragment("(%1% IN (SELECT %2% FROM %3% WHERE %4% = %5%))", "user_id",
                                            table.userColumn, table.tableName, table.objectColumn,
                                            formatInteger(objectId));
  const SelectUserRequest request = makeSelectUserRequest(condition, "user_last_name", "vorn_user");
  {
    WaitCursor waitCursor;
    const WizardExchangeResult result = exchangeRequest(common::SelectUser, common::NoOp, request);
    SelectUserReply reply;
    if (result.answered && reply.ParseFromString(result.reply)) {
      for (const User &user : reply.user())
        widget.excludeUserId(user.user_id());
    }
  }
  widget.setUserId(ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->userId(), true);
  widget.init();
}

bool keyUserChoiceMayHaveChanged(int mode) { return mode == 1 || mode == 2 || mode == 11 || mode == 12; }
