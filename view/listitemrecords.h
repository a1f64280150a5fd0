#pragma once

#include "itemdatarole.h"
#include "itemtype.h"
#include "recordmetatypes.h"
#include "securitydescriptorbits.h"
#include "timezonedatabase.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QIcon>
#include <QListWidget>
#include <QString>

#include <cstdint>
#include <exception>
#include <string>

// The records inside the items of the document browser's lists: each item's type says which
// record rides in its data, under the matching role.
namespace ListItemRecords {

// The drag formats of a document and of a folder: the serialised record.
constexpr const char *DocumentMimeType = "vorn/proto/Document";
constexpr const char *FolderMimeType = "vorn/proto/Folder";

template <class Record>
Record recordOf(const QListWidgetItem *item, int role) {
  return qvariant_cast<Record>(item->data(role));
}

inline QString fromUtf8(const std::string &text) { return QString::fromStdString(text); }

// A user as the lists show one: "Last, First".
inline QString userText(const User &user) {
  return fromUtf8(user.user_last_name()) + QStringLiteral(", ") + fromUtf8(user.user_first_name());
}

// A new item, in no list yet, with the record inside under the role.
template <class Record>
QListWidgetItem *recordItem(const char *icon, const QString &text, int type, int role, const Record &record) {
  auto *item = new QListWidgetItem(QIcon(QStringLiteral(":icons/32x32/") + QLatin1String(icon)), text, nullptr, type);
  item->setData(role, QVariant::fromValue(record));
  return item;
}

// The first item of the list of the type whose record has the id: a folder's or document's
// id, the folder or document a key opens, a group key's group or a user's id. Null when
// there is none, or for any other type.
inline QListWidgetItem *findRecordItem(const QListWidget *list, int type, std::uint32_t id) {
  for (int row = 0; row < list->count(); ++row) {
    QListWidgetItem *each = list->item(row);
    if (each->type() != type)
      continue;
    std::uint32_t eachId = 0;
    switch (type) {
      case FolderItemType:
        eachId = recordOf<Folder>(each, FolderDataRole).folder_id();
        break;
      case FolderKeyItemType:
        eachId = recordOf<FolderKey>(each, FolderKeyDataRole).folder_key_folder_id();
        break;
      case DocumentItemType:
        eachId = recordOf<Document>(each, DocumentDataRole).document_id();
        break;
      case DocumentKeyItemType:
        eachId = recordOf<DocumentKey>(each, DocumentKeyDataRole).document_key_document_id();
        break;
      case GroupKeyItemType:
        eachId = recordOf<GroupKey>(each, GroupKeyDataRole).group_key_group_id();
        break;
      case UserItemType:
        eachId = recordOf<User>(each, UserDataRole).user_id();
        break;
      default:
        return nullptr;
    }
    if (eachId == id)
      return each;
  }
  return nullptr;
}

// A key's conditions now. A key whose dates or hours cannot be read counts as expired, so
// that it is neither listed nor kept.
template <class Validator, class Key>
std::uint32_t keyConditions(const Key &key) {
  try {
    return Validator(key, ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->database()).conditions();
  } catch (const std::exception &error) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("[%N:%l] %C\n"), error.what()));
    return KeyExpired;
  }
}

}  // namespace ListItemRecords
