#include "messageitemmodel.h"

#include "itemdatarole.h"
#include "keymodelsupport.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include "gui/lib/helpers.h"
#include "core/messagereader.h"
#include "core/messagewriter.h"
#include "core/securitydescriptorbits.h"
#include "network/registry.h"

#include <QCoreApplication>
#include <QDateTime>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

using namespace KeyModelSupport;

namespace {

const std::vector<Permission> &permissions() {
  static const std::vector<Permission> list = {
      {QT_TR_NOOP("PermissionViewMessageContents"), MessagePermission::View},
      {QT_TR_NOOP("PermissionCopyMessageContentsToClipboard"), MessagePermission::CopyToClipboard},
      {QT_TR_NOOP("PermissionExportMessageContentsToTextFile"), MessagePermission::ExportToTextFile},
      {QT_TR_NOOP("PermissionExportMessageContentsToPdfFile"), MessagePermission::ExportToPdfFile},
      {QT_TR_NOOP("PermissionPrintMessageContents"), MessagePermission::Print},
      {QT_TR_NOOP("PermissionSearchMessageContents"), MessagePermission::Search},
      {QT_TR_NOOP("PermissionReply"), MessagePermission::Reply},
      {QT_TR_NOOP("PermissionReplyAll"), MessagePermission::ReplyAll},
      {QT_TR_NOOP("PermissionForward"), MessagePermission::Forward}};
  return list;
}

// A date or time format of the catalogue; its English text while no catalogue is installed.
QString applicationText(const char *key, const char *english) {
  const QString text = QCoreApplication::translate("QApplication", key);
  return text == QLatin1String(key) ? QString::fromLatin1(english) : text;
}

QString dateTimeFormat() { return applicationText("QDateTimeFormat", "yyyy-MM-dd HH:mm:ss"); }

// A server date-time text read in the given time spec: its leading characters in the length
// of the date-time format. The date and the time are read apart: read together they are
// taken as a local time first, and a time the local clock skips (the hour of the change to
// daylight saving time) would not read at all.
QDateTime parseDateTime(const std::string &text, Qt::TimeSpec spec) {
  const QString format = dateTimeFormat();
  const int split = format.indexOf(QLatin1Char(' '));
  const QString head = fromUtf8(text).left(format.size());
  if (split <= 0 || head.size() != format.size() || head.at(split) != QLatin1Char(' '))
    return parseSqlDateTime(text, spec);
  const QDate date = QDate::fromString(head.left(split), format.left(split));
  const QTime time = QTime::fromString(head.mid(split + 1), format.mid(split + 1));
  if (!date.isValid() || !time.isValid())
    return QDateTime();
  return QDateTime(date, time, spec);
}

}  // namespace

MessageItemModel::MessageItemModel(QObject *parent) : AbstractItemModel(parent) {
  appendHeaderSections({QT_TR_NOOP("From"), QT_TR_NOOP("Subject"), QT_TR_NOOP("Created"), QT_TR_NOOP("Modified")});
}

MessageItemModel::~MessageItemModel() = default;

void MessageItemModel::sort(int, Qt::SortOrder) {}

TreeItem *MessageItemModel::createItem() {
  auto *row = new TreeItem;
  for (int column = 0; column < ColumnCount; ++column)
    row->appendColumn(ItemDataList());
  for (int column = 0; column < ColumnCount; ++column)
    row->setFlags(EnabledFlags, column);
  appendPermissionRows(row, permissions(), EnabledFlags, CheckableFlags);
  return row;
}

TreeItem *MessageItemModel::setMessage(TreeItem *item, const vorn::Message &message) {
  const QString sender =
      message.message_user_id() == ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->userId()
          ? tr("Me")
          : formatPersonName(message.message_user_first_name(), message.message_user_middle_name(),
                             message.message_user_last_name());
  const QString format = dateTimeFormat();
  const QDateTime created = parseDateTime(message.message_creation_date(), Qt::UTC);
  const QString createdText = created.isValid() ? created.toLocalTime().toString(format) : QString();

  item->setItemData(QVariant::fromValue(message), MessageDataRole);
  item->setData(sender, FromColumn, Qt::DisplayRole);
  item->setData(fromUtf8(message.message_subject()), SubjectColumn, Qt::DisplayRole);
  item->setData(createdText, CreatedColumn, Qt::DisplayRole);

  const QDateTime modified = parseDateTime(message.message_modification_date(), Qt::UTC);
  const bool neverModified = !modified.isValid() || modified.date().toString(applicationText("QDateFormat", "yyyy-MM-dd")) ==
                                                        applicationText("QNullDate", "1753-01-01");
  // A refilled row must not keep the time of an earlier copy of the message.
  item->setData(neverModified ? QVariant() : QVariant(modified.toLocalTime().toString(format)),
                ModifiedColumn, Qt::DisplayRole);

  const MessageReader reader(message);
  TreeItem *checks = permissionsRow(item);
  int row = 0;
  for (const Permission &permission : permissions())
    checks->child(row++)->setData(checkState(reader.hasPermission(permission.bit)), 0, Qt::CheckStateRole);
  return item;
}

vorn::Message MessageItemModel::message(const TreeItem *item) {
  vorn::Message message = item->itemData(MessageDataRole).value<vorn::Message>();
  MessageWriter writer(message);
  const TreeItem *checks = permissionsRow(item);
  int row = 0;
  for (const Permission &permission : permissions())
    writer.setPermission(permission.bit, isChecked(checks->child(row++)->data(0, Qt::CheckStateRole)));
  return message;
}

QModelIndex MessageItemModel::messageIndexOf(const QModelIndex &index) {
  if (index.isValid() && index.parent().parent().isValid())
    return index.parent().parent();
  if (index.isValid() && index.parent().isValid())
    return index.parent();
  return QModelIndex();
}

bool MessageItemModel::isMessageIndex(const QModelIndex &index) { return index.isValid() && !index.parent().isValid(); }

MessageItemProxyModel::MessageItemProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

MessageItemProxyModel::~MessageItemProxyModel() = default;
