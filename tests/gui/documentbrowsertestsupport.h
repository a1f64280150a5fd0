/*
 * Builds filled-in records for tests to feed to the document browser. Folders, documents and keys
 * are stamped with user 7, so a test that wants the owner itself as a record passes 7 to user().
 * The records refer to each other by plain ids that nothing here checks, so the caller keeps
 * parent, folder and key ids consistent. fixedNow() only supplies the time; setting the clock to
 * it is left to the test.
 */
#pragma once

#include "core/clock.h"
#include "model/recordmetatypes.h"
#include "core/securitydescriptorbits.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdint>
#include <string>

// Records for the document browser tests. The clock is fixed at FixedNow, so key conditions
// do not depend on the day the tests run.
namespace browsertest {

inline boost::posix_time::ptime fixedNow() { return boost::posix_time::time_from_string("2026-06-17 12:00:00"); }

// A descriptor that any key check accepts: active at all times, every permission of the
// kind, never expiring, no passcode.
inline SecurityDescriptor usableDescriptor(std::uint32_t permissions) {
  SecurityDescriptor descriptor;
  // Sets the low twenty bits. The equal midnight bounds below go with this mask to leave no hour
  // shut out.
  descriptor.set_active(0xfffff);
  descriptor.set_active_from(DateTimeText::Midnight);
  descriptor.set_active_to(DateTimeText::Midnight);
  descriptor.set_permissions(permissions);
  descriptor.set_session_duration(0);
  descriptor.set_expiration_date(DateTimeText::OpenEnd);
  return descriptor;
}

inline FolderKey folderKey(std::uint32_t folderId, const std::string &name) {
  FolderKey key;
  key.set_folder_key_folder_id(folderId);
  key.set_folder_key_user_id(7);
  key.set_folder_key_folder_name(name);
  *key.mutable_folder_key_security_descriptor() = usableDescriptor(0x7f);
  return key;
}

// The mask 0xfff sets bits 0 to 11, while a folder key's 0x7f sets only bits 0 to 6, so the two
// are not interchangeable.
inline DocumentKey documentKey(std::uint32_t documentId, const std::string &name) {
  DocumentKey key;
  key.set_document_key_document_id(documentId);
  key.set_document_key_user_id(7);
  key.set_document_key_document_name(name);
  *key.mutable_document_key_security_descriptor() = usableDescriptor(0xfff);
  return key;
}

inline Folder folder(std::uint32_t id, std::uint32_t parentId, const std::string &name) {
  Folder record;
  record.set_folder_id(id);
  record.set_folder_user_id(7);
  record.set_folder_parent_id(parentId);
  record.set_folder_name(name);
  return record;
}

inline Document document(std::uint32_t id, std::uint32_t folderId, const std::string &name) {
  Document record;
  record.set_document_id(id);
  record.set_document_user_id(7);
  record.set_document_folder_id(folderId);
  record.set_document_name(name);
  return record;
}

// Unlike the folder and document keys, this one gets no descriptor.
inline GroupKey groupKey(std::uint32_t groupId, const std::string &name) {
  GroupKey record;
  record.set_group_key_group_id(groupId);
  record.set_group_key_user_id(7);
  record.set_group_key_group_name(name);
  return record;
}

inline User user(std::uint32_t id, const std::string &last, const std::string &first) {
  User record;
  record.set_user_id(id);
  record.set_user_last_name(last);
  record.set_user_first_name(first);
  return record;
}

}  // namespace browsertest
