#pragma once

#include "document.pb.h"

class AbstractViewWindow;

// Opening one of the user's own documents in an editor, the one flow of the document browser
// (its list and its search's results) and the message editor (an attached document); opening
// through a key is KeyOpening's. The select of the document with its body goes out as the
// window's own request with the purpose tag OpenDocument, and the document editor manager opens
// the editor from its reply. A select that fails opens nothing, and the window tells the user.
namespace DocumentOpening {

// Sends the select; true when it succeeded. When it was refused or no reply came (a lost reply
// counts as none: a select carries nothing out), a warning over the window names the document
// and gives the reason. The window may be gone when this returns.
bool openDocument(AbstractViewWindow *window, const Document &document);

}  // namespace DocumentOpening
