#pragma once

#include "document.pb.h"
#include "documentkey.pb.h"
#include "folder.pb.h"
#include "selectdocumentkeyrequest.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectfolderkeyrequest.pb.h"
#include "selectgroupkeyrequest.pb.h"
#include "securitydescriptor.pb.h"
#include "selectuserrequest.pb.h"

#include <cstdint>
#include <vector>

// Requests about document, folder and group keys: the keys a user holds, the document a key
// opens, the users who already hold a key, and the key listings and keyrings of the document
// browser. Ids enter the clauses as their decimal text; the one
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

// The attributes in which a key's edited descriptor differs from the one it was listed with,
// as the edited one has them; nothing else. A keyring's update sends these with the key's
// record and holder, so that no field of a copy older than the server's (the holder's
// unopened mark above all) is written back.
SecurityDescriptor changedDescriptorAttributes(const SecurityDescriptor &listed, const SecurityDescriptor &edited);

// The select of the users who already hold a key on the document (on the folder), by last
// name.
SelectUserRequest selectDocumentKeyHolders(std::uint32_t documentId);
SelectUserRequest selectFolderKeyHolders(std::uint32_t folderId);

// The columns of a document key as a held key is shown: ids, properties, creation date,
// pinned revision, the document's name and the eight descriptor attributes a key is checked by.
void selectDocumentKeyColumns(DocumentKeyColumns *columns);

// The select of the group keys a user holds, with their groups' names, by group name.
SelectGroupKeyRequest selectGroupKeysOfHolder(std::uint32_t holderId);

// The selects of the holder's unexpired keys to an owner's top-level folders (documents), by
// the folder's (document's) name.
SelectFolderKeyRequest selectHeldKeysToTopFoldersOfUser(std::uint32_t ownerId, std::uint32_t holderId);
SelectDocumentKeyRequest selectHeldKeysToTopDocumentsOfUser(std::uint32_t ownerId, std::uint32_t holderId);

// The selects of the holder's unexpired keys to the sub-folders (documents) of a folder, by
// the folder's (document's) name.
SelectFolderKeyRequest selectHeldKeysToSubfolders(std::uint32_t folderId, std::uint32_t holderId);
SelectDocumentKeyRequest selectHeldKeysToDocumentsOfFolder(std::uint32_t folderId, std::uint32_t holderId);

// The selects of the keys granted on a document (folder), with the holders' names, by last,
// middle and first name; the request carries the document's (folder's) id and name for the
// keyring window.
SelectDocumentKeyRequest selectDocumentKeyring(const Document &document);
SelectFolderKeyRequest selectFolderKeyring(const Folder &folder);

// The keyring select narrowed to the keys of some holders: whether each holds a key on the
// document now, and which.
SelectDocumentKeyRequest selectDocumentKeysOfHolders(const Document &document,
                                                     const std::vector<std::uint32_t> &holderIds);
