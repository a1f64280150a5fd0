#pragma once

#include "model/itemdatarole.h"
#include "model/itemtype.h"
#include "model/recordmetatypes.h"
#include "core/securitydescriptorbits.h"
#include "gui/lib/packedrecords.h"
#include "gui/lib/sharedicon.h"
#include "core/timezonedatabase.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QListWidget>
#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

// The records inside the items of the document browser's lists: each item's type says which
// record rides in its data, under the matching role.
namespace ListItemRecords {

// The drag formats of a document and of a folder: the serialised record.
constexpr const char *DocumentMimeType = "vorn/proto/Document";
constexpr const char *FolderMimeType = "vorn/proto/Folder";

// The record an item holds under the role (a copy), whether packed or not.
template <class Record>
Record recordOf(const QListWidgetItem *item, int role) {
  return qvariant_cast<Record>(item->data(role));
}

inline QString fromUtf8(const std::string &text) { return QString::fromStdString(text); }

// A user as the lists show one: "Last, First".
inline QString userText(const User &user) {
  return fromUtf8(user.user_last_name()) + QStringLiteral(", ") + fromUtf8(user.user_first_name());
}

// A new item, in no list yet, with the record inside under the role; items of one icon share it.
template <class Record>
QListWidgetItem *recordItem(const char *icon, const QString &text, int type, int role, const Record &record) {
  const QIcon shared = sharedIcon(QStringLiteral(":icons/32x32/") + QLatin1String(icon));
  auto *item = new QListWidgetItem(shared, text, nullptr, type);
  item->setData(role, QVariant::fromValue(record));
  return item;
}

// The icon every document item shares.
inline QIcon documentIcon() { return sharedIcon(QStringLiteral(":icons/32x32/document_empty.png")); }

// A new document item, in no list yet, with its record packed inside as listed.
inline QListWidgetItem *documentItem(const QIcon &icon, PackedRecords::ListedDocument &&listed) {
  return new PackedListItem<Document>(icon, DocumentItemType, DocumentDataRole, std::move(listed));
}

// The id an item is found by: a folder's or document's id, the folder or document a key
// opens, a group key's group or a user's id. None for any other type, or when the item holds
// no record of its type. A packed item tells its id without unpacking.
inline std::optional<std::uint32_t> recordId(const QListWidgetItem *item) {
  switch (item->type()) {
  case FolderItemType:
    return recordIdIn(item, FolderDataRole, &Folder::folder_id);
  case FolderKeyItemType:
    return recordIdIn(item, FolderKeyDataRole, &FolderKey::folder_key_folder_id);
  case DocumentItemType:
    return recordIdIn(item, DocumentDataRole, &Document::document_id);
  case DocumentKeyItemType:
    return recordIdIn(item, DocumentKeyDataRole, &DocumentKey::document_key_document_id);
  case GroupKeyItemType:
    return recordIdIn(item, GroupKeyDataRole, &GroupKey::group_key_group_id);
  case UserItemType:
    return recordIdIn(item, UserDataRole, &User::user_id);
  default:
    return std::nullopt;
  }
}

// A key's conditions now. A key whose dates or hours cannot be read counts as expired, so
// that it is neither listed nor kept.
template <class Validator, class Key>
std::uint32_t keyConditions(const Key &key) {
  try {
    return Validator(key, ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->database()).conditions();
  } catch (const std::exception &error) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: %C\n"), error.what()));
    return KeyExpired;
  }
}

}  // namespace ListItemRecords
