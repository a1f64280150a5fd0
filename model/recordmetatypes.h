#pragma once

#include "gui/lib/packedrecords.h"

#include "folder.pb.h"
#include "folderkey.pb.h"
#include "groupkey.pb.h"
#include "message.pb.h"
#include "messagefolder.pb.h"
#include "securitydescriptor.pb.h"
#include "user.pb.h"

#include <QMetaType>
#include <QVariant>

// The records that ride in item data and signals as variants, under the names start-up
// registers them with (documents and document keys with their packed form).
Q_DECLARE_METATYPE(User)
Q_DECLARE_METATYPE(Folder)
Q_DECLARE_METATYPE(GroupKey)
Q_DECLARE_METATYPE(FolderKey)
Q_DECLARE_METATYPE(SecurityDescriptor)
Q_DECLARE_METATYPE(vorn::Message)
Q_DECLARE_METATYPE(MessageFolder)

// The record of type Record inside a value, read in place (no copy); null when the value
// holds another type. Keep the value while the pointer is used.
template <class Record>
const Record *recordIn(const QVariant &value) {
  return value.userType() == qMetaTypeId<Record>() ? static_cast<const Record *>(value.constData()) : nullptr;
}
