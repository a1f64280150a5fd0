#pragma once

#include "searchpredicates.h"

#include "selectdocumentkeyrequest.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectmessagerequest.pb.h"

#include <cstdint>
#include <string>
#include <vector>

// The SQL conditions of search criteria rows and the selects of the document and message
// searches. A typed value enters a condition only as an SQL string literal (sqlLiteral); LIKE
// wildcards pass through as the user wrote them. A condition that a row cannot make is the
// empty text. Texts are UTF-8; predicates are the codes of searchpredicates.h.

// The conditions joined by " AND " (allOf) or " OR ", empty ones skipped, in one outer pair
// of parentheses; the empty text when none is left.
std::string joinSearchConditions(const std::vector<std::string> &conditions, bool allOf);

// (document_name = 'v') and the like, by SearchTextPredicate.
std::string documentNameSearchClause(const std::string &text, int predicate);
// ((CONTAINS(column, 'v') = 1)) for a non-empty text and the Contains predicate.
std::string contentSearchClause(const std::string &text, const std::string &column, int predicate);
// One calendar day on a UTC date-time column, by SearchDatePredicate: the day runs from the
// date-time text dayStart up to, not including, nextDayStart (both written by the program, in
// the server's date-time form).
std::string dayRangeSearchClause(const std::string &column, const std::string &dayStart,
                                 const std::string &nextDayStart, int predicate);
// The author's three names: any of them matches (Equal, Like), none of them does (the negations).
std::string messageFromSearchClause(const std::string &text, int predicate);
// (message_subject = 'v') and the like, by SearchTextPredicate.
std::string messageSubjectSearchClause(const std::string &text, int predicate);

// A message search select: every message column, the sender's names and the nine descriptor
// attributes; no table name and no clauses.
vorn::SelectMessageRequest makeMessageSearchRequest();
// The user's own messages that match the rows clause, newest first.
vorn::SelectMessageRequest selectOwnMessagesMatching(std::uint32_t userId, const std::string &rowsClause);
// The messages the user received and may find by searching that match the rows clause, newest first.
vorn::SelectMessageRequest selectReceivedMessagesMatching(std::uint32_t userId, const std::string &rowsClause);
// The user's documents that match the rows clause, by name: those of the folder alone, or
// with subfolders those of the folder and of every folder below it, found through the
// vorn_cte walk (for the home folder 0, the walk starts at the top-level folders).
SelectDocumentRequest selectFolderDocumentsMatching(std::uint32_t userId, std::uint32_t folderId, bool subfolders,
                                                    const std::string &rowsClause);
// The user's unexpired keys that allow searching, to the documents of the folder that match
// the rows clause, by document name.
SelectDocumentKeyRequest selectFolderKeyDocumentsMatching(std::uint32_t userId, std::uint32_t folderId,
                                                          const std::string &rowsClause);
