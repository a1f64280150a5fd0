#pragma once

#include <initializer_list>
#include <string>

#include "insertmessagerequest.pb.h"
#include "securitydescriptor.pb.h"
#include "selectdocumentkeyrequest.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectfolderrequest.pb.h"
#include "selectmessagerequest.pb.h"
#include "selectuserrequest.pb.h"

// The process-wide descriptor of new messages: active, open hours, permissions 0x307
// (view, reply, reply to all and the two bits without a control), never expiring.
// Built once, on first use, and never changed afterwards.
const SecurityDescriptor &defaultSecurityDescriptor();

// A new message: empty body, body format 0 and a copy of the default descriptor.
vorn::InsertMessageRequest makeInsertMessageRequest();

// Selects each named attribute ("active", "active_region", "active_from", "active_to",
// "audits", "password", "permissions", "session_duration", "expiration_date",
// "expiration_action") of a descriptor column as "column..attribute". Any other name is a
// mistake in the caller: std::invalid_argument, before anything is selected for it.
void selectDescriptorAttributes(SecurityDescriptorColumns *columns, const std::string &column,
                                std::initializer_list<const char *> attributes);

// The columns that identify a document and place it: id, owner, folder, name and description.
void selectDocumentPlaceColumns(DocumentColumns *columns);

// The whole message: every column, the sender's names and the nine descriptor attributes.
void selectAllMessageColumns(vorn::MessageColumns *columns);

// Select requests with fixed column lists. Each appends exactly one where element, one
// ordering element and one table element, empty texts included; callers add more.
SelectDocumentKeyRequest makeSelectDocumentKeyRequest(const std::string &where, const std::string &orderBy,
                                                      const std::string &tableName);
SelectDocumentRequest makeSelectDocumentRequest(const std::string &where, const std::string &orderBy,
                                                const std::string &tableName);
SelectFolderRequest makeSelectFolderRequest(const std::string &where, const std::string &orderBy,
                                            const std::string &tableName);
vorn::SelectMessageRequest makeSelectMessageRequest(const std::string &where, const std::string &orderBy,
                                                    const std::string &tableName);
SelectUserRequest makeSelectUserRequest(const std::string &where, const std::string &orderBy,
                                        const std::string &tableName);
