#pragma once

#include <cstdint>

class SelectUsersWidget;

// The key table whose holders a user page of the create-key wizards leaves out.
struct KeyHolderTable {
  const char *tableName;     // "vorn_document_key"
  const char *userColumn;    // "document_key_user_id"
  const char *objectColumn;  // "document_key_document_id"
};

extern const KeyHolderTable DocumentKeyHolders;
extern const KeyHolderTable FolderKeyHolders;

// Prepares the user choice of a new key on the document or folder: asks the server, outside
// the bus, which users already hold such a key and leaves them out, leaves out the logged-on
// user, then lists the home groups. When the exchange fails nothing more than the logged-on
// user is left out.
void prepareKeyUserSelection(SelectUsersWidget &widget, const KeyHolderTable &table, std::uint32_t objectId);

// Whether a mode the user choice reports (1, 2, 11 or 12) means the chosen users may have
// changed, so that a user page asks again whether it is complete.
bool keyUserChoiceMayHaveChanged(int mode);
