#pragma once

#include "documentkey.pb.h"
#include "selectdocumentkeyrequest.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectfolderkeyrequest.pb.h"
#include "selectuserrequest.pb.h"

#include <cstdint>

// Requests about document and folder keys: the keys a user holds, the document a key opens
// and the users who already hold a key. Ids enter the clauses as their decimal text; the one
// text from a record, a key's pinned revision, enters only quoted.

// The select of the unexpired document keys a user holds, each with its document's name and
// the document owner's names, oldest key first.
SelectDocumentKeyRequest selectHeldDocumentKeysRequest(std::uint32_t userId);

// The select of the unexpired folder keys a user holds, each with its folder's name and the
// folder owner's names, oldest key first.
SelectFolderKeyRequest selectHeldFolderKeysRequest(std::uint32_t userId);

// The select of the document a key opens: the current row, or the past row of the revision
// the key pins (over the whole history). The request carries a copy of the whole key.
SelectDocumentRequest selectDocumentOfKey(const DocumentKey &key);

// The select of the users who already hold a key on the document (on the folder), by last
// name.
SelectUserRequest selectDocumentKeyHolders(std::uint32_t documentId);
SelectUserRequest selectFolderKeyHolders(std::uint32_t folderId);
