#pragma once

#include "selectdocumentrequest.pb.h"
#include "selectdocumentwebpagerequest.pb.h"
#include "selectfolderrequest.pb.h"

#include <cstdint>
#include <set>
#include <string>

// The selects of a user's own folders and documents, as they are now (the history of a
// document is asked for in revisionrequests.h). Ids enter a clause as their decimal text and
// a name only as an SQL literal.
namespace DocumentRequests {

// The sub-folders of one of a user's folders (0: the home folder), by name, with the canned
// folder columns.
SelectFolderRequest selectFoldersOfFolder(std::uint32_t userId, std::uint32_t parentFolderId);

// The documents of one of a user's folders (0: the home folder), by name: the place columns
// and the descriptor, no body.
SelectDocumentRequest selectDocumentsOfFolder(std::uint32_t userId, std::uint32_t folderId);

// One of a user's folders, with the columns of a listing: a folder another window moved into
// the one shown.
SelectFolderRequest selectListedFolder(std::uint32_t userId, std::uint32_t folderId);

// One of a user's documents, with the columns of a listing (no body): a document another
// window moved into the folder shown, or one read back after a rename, move or deletion whose
// reply was lost.
SelectDocumentRequest selectListedDocument(std::uint32_t userId, std::uint32_t documentId);

// One document with its body and descriptor, for an editor window.
SelectDocumentRequest selectDocumentWithBody(std::uint32_t documentId);

// What the server holds of one document after a save whose reply was lost: its body and the
// date of its last modification.
SelectDocumentRequest selectStoredBody(std::uint32_t documentId);

// The where text of the documents of one of a user's folders, the excluded ids left out
// ("(document_user_id = U) AND (document_folder_id = F)", then "AND (document_id NOT IN (...))"
// when any id is excluded).
std::string documentsOfFolderExcept(std::uint32_t userId, std::uint32_t folderId,
                                    const std::set<std::uint32_t> &excludedDocumentIds);

// A user's folder of that id: its id, parent and name.
SelectFolderRequest selectFolderOfUser(std::uint32_t userId, std::uint32_t folderId);

// The ids of a user's current documents of that name (UTF-8) in one folder (0: the home folder).
SelectDocumentRequest selectDocumentsNamed(std::uint32_t userId, std::uint32_t folderId, const std::string &name);

// What a new folder or document is told apart by from the records stored before it: the
// highest id among the user's folders or current documents, as the one record's id (unset,
// read as 0, when the user has none), read before the insert goes out. A record stored after
// that read has a higher id.
SelectFolderRequest selectHighestFolderId(std::uint32_t userId);
SelectDocumentRequest selectHighestDocumentId(std::uint32_t userId);

// A user's folders of that name (UTF-8) in one folder (0: the home folder) with an id above
// highestId, by id, with the columns of a listing: where an insert whose reply was lost left
// its folder, if the server stored it.
SelectFolderRequest selectFoldersNamedAfter(std::uint32_t userId, std::uint32_t parentFolderId, const std::string &name,
                                            std::uint32_t highestId);
// The same of a user's current documents, with the columns of a listing.
SelectDocumentRequest selectDocumentsNamedAfter(std::uint32_t userId, std::uint32_t folderId, const std::string &name,
                                                std::uint32_t highestId);

// The web pages attached to a document: their document id, address, description and properties.
SelectDocumentWebpageRequest selectWebpagesOfDocument(std::uint32_t documentId);

}  // namespace DocumentRequests
