#pragma once

#include "selectdocumentrequest.pb.h"

#include <cstdint>
#include <string>
#include <vector>

// The selects over the history of a user's documents. Past rows are those whose sys_end is
// not the open end; the period clause decides which rows of the history take part. Ids
// enter a clause as their decimal text, times (server texts) only as SQL literals.
namespace RevisionRequests {

// Every row of the history takes part: "system_time FROM '<earliest>' TO '<open end>'".
std::string wholeHistory();

// The past revisions of a document that were modified: id, name, modification date and
// period, the newest first (the editor's revision history).
SelectDocumentRequest selectRevisionHistory(std::uint32_t userId, std::uint32_t documentId);

// The body of the past revision of a document that started at sysStart.
SelectDocumentRequest selectRevisionBody(std::uint32_t userId, std::uint32_t documentId, const std::string &sysStart);

// The past versions of a document: id and period, the newest first (a key may be pinned to one).
SelectDocumentRequest selectPastVersions(std::uint32_t userId, std::uint32_t documentId);

// The documents that no longer exist and were deleted between from and to (UTC server
// texts): id and time of deletion ("MAX(sys_end)"), the highest id first.
SelectDocumentRequest selectDeletedDocuments(std::uint32_t userId, const std::string &from, const std::string &to);

// Every revision of a document, the current one included: id and end, the newest first.
SelectDocumentRequest selectRevisionEnds(std::uint32_t userId, std::uint32_t documentId);

// From the history table, every past revision of the documents of those ids: id, end, folder
// and name (where each was when it ended), in one select for any number of documents.
SelectDocumentRequest selectPlacesOfEndedRevisions(std::uint32_t userId, const std::vector<std::uint32_t> &documentIds);

// From the history table, the name and body of the revision of a document that ended at sysEnd.
SelectDocumentRequest selectEndedRevision(std::uint32_t userId, std::uint32_t documentId, const std::string &sysEnd);

}  // namespace RevisionRequests
