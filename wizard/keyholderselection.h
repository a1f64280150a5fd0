#pragma once

#include "network/buscodes.h"

#include "selectuserrequest.pb.h"

#include <QString>

class SelectUsersWidget;

// Prepares the user choice of a new key on the document or folder: asks the server, outside
// the bus, which users already hold such a key (holders: selectDocumentKeyHolders or
// selectFolderKeyHolders) and leaves them out, leaves out the logged-on user, then lists the
// home groups. NoEr, or the code of a read that failed, was refused or did not parse: the
// holders are then unknown, and the page says so (keyHoldersUnreadText) and lets nobody be
// chosen, since a holder offered again would only have the new key refused.
common::Ercode prepareKeyUserSelection(SelectUsersWidget &widget, const SelectUserRequest &holders);
// What a user page says in place of its subtitle when the holders could not be read.
QString keyHoldersUnreadText(common::Ercode failure);

// Whether a mode the user choice reports (1, 2, 11 or 12) means the chosen users may have
// changed, so that a user page asks again whether it is complete.
bool keyUserChoiceMayHaveChanged(int mode);
