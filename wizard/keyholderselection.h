#pragma once

#include "selectuserrequest.pb.h"

class SelectUsersWidget;

// Prepares the user choice of a new key on the document or folder: asks the server, outside
// the bus, which users already hold such a key (holders: selectDocumentKeyHolders or
// selectFolderKeyHolders) and leaves them out, leaves out the logged-on user, then lists the
// home groups. When the exchange fails nothing more than the logged-on user is left out.
void prepareKeyUserSelection(SelectUsersWidget &widget, const SelectUserRequest &holders);

// Whether a mode the user choice reports (1, 2, 11 or 12) means the chosen users may have
// changed, so that a user page asks again whether it is complete.
bool keyUserChoiceMayHaveChanged(int mode);
