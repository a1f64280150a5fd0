#pragma once

#include "document.pb.h"
#include "folder.pb.h"
#include "selectdocumentkeyrequest.pb.h"
#include "selectfolderkeyrequest.pb.h"
#include "selectgroupkeyrequest.pb.h"
#include "selectuserrequest.pb.h"

#include <cstdint>

// The selects with which the document browser lists the keys and group members it shows and
// opens keyrings (its folders and documents: documentrequests.h). Every id enters a clause as
// its decimal text; no typed text enters any clause.
namespace DocumentBrowserRequests {

// The group keys I hold.
SelectGroupKeyRequest groupKeys(std::uint32_t me);

// The active members of a group, me left out.
SelectUserRequest groupMembers(std::uint32_t groupId, std::uint32_t me);

// My unexpired keys to a user's top-level folders and documents.
SelectFolderKeyRequest userFolderKeys(std::uint32_t userId, std::uint32_t me);
SelectDocumentKeyRequest userDocumentKeys(std::uint32_t userId, std::uint32_t me);

// My unexpired keys to the sub-folders and documents of a folder reached through a key.
SelectFolderKeyRequest folderKeyFolderKeys(std::uint32_t folderId, std::uint32_t me);
SelectDocumentKeyRequest folderKeyDocumentKeys(std::uint32_t folderId, std::uint32_t me);

// The keys granted on a document or folder, with the holders' names; the request carries
// the document's or folder's id and name for the keyring window.
SelectDocumentKeyRequest documentKeyring(const Document &document);
SelectFolderKeyRequest folderKeyring(const Folder &folder);

}  // namespace DocumentBrowserRequests
