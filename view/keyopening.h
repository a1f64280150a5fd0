#pragma once

#include "network/buscodes.h"

#include "documentkey.pb.h"
#include "folderkey.pb.h"

#include <cstdint>
#include <functional>
#include <string>

class AbstractViewWindow;
class QWidget;

// Opening a document or a folder of another user through a key, the one flow of the document
// browser, the document keys window and the message reader. Before anything is sent, the
// key's conditions are checked here, on the client, and a key with a passcode asks for it.
// The message boxes and the passcode pad are parented on the window that opens the key.
namespace KeyOpening {

// The condition check over a key validator's flag word: true when the opening goes on (no
// flag but an expired session, which only starts a new one). Otherwise the first refusal of
// the list is shown in an "AccessDenied" warning; a word of unnamed flags refuses silently.
bool acceptConditions(QWidget *parent, std::uint32_t conditions);

// The passcode step: true at once for a key without passcode (an empty verifier); otherwise
// runs the passcode pad and checks the typed passcode against the verifier, showing a warning
// when it does not match. A verifier that is not 64 characters long throws CryptoLengthError.
bool acceptPasscode(QWidget *parent, const std::string &verifier);

// The conditions of a document key now, then its passcode.
bool mayOpenDocumentKey(QWidget *parent, const DocumentKey &key);
// The same for a folder key.
bool mayOpenFolderKey(QWidget *parent, const FolderKey &key);

// The document-key flow: the checks (guarded, below), then the document's select and, when the
// key has not been opened before and the select brought the document, the update that clears
// its unopened mark, both sent by the window with the purpose tag OpenDocumentKey. An update
// whose reply was lost is read back, and when the server holds the key without the mark the
// windows follow as after the reply. With waitCursor the wait
// cursor shows from just before the select until the update has been sent. A select that
// brings no document is told (reportUnopenedDocument).
void openDocumentKey(AbstractViewWindow *window, const DocumentKey &key, bool waitCursor = false);

// Tells the user, over the window that opened a document key, why no document opened: the
// select was refused or got no reply (failure, UnsetEr when no reply reached the window), or
// it was answered (selected) without the document.
void reportUnopenedDocument(QWidget *parent, bool selected, common::Ercode failure);
// The same for a folder key whose listing of sub-folders or documents failed.
void reportUnopenedFolder(QWidget *parent, common::Ercode failure);

// Runs a key's checks for the window that opens it. A key whose dates or hours cannot be read,
// or whose stored verifier is malformed, makes them throw: the opening then stops there, with
// a line in the log and a warning telling the user that the key cannot be opened. True when
// the checks let the opening go on.
bool guarded(QWidget *parent, const std::function<bool()> &checks);

}  // namespace KeyOpening
