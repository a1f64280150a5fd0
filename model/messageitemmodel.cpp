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

}  // namespace

MessageItemModel::MessageItemModel(QObject *parent)
    : AbstractItemModel(parent), m_permissionTexts(permissionTexts(permissions())) {
  appendHeaderSections({QT_TR_NOOP("From"), QT_TR_NOOP("Subject"), QT_TR_NOOP("Created"), QT_TR_NOOP("Modified")});
}

MessageItemModel::~MessageItemModel() = default;

void MessageItemModel::sort(int, Qt::SortOrder) {}

TreeItem *MessageItemModel::createItem() {
  auto *row = new PermissionsRowItem(m_permissionTexts, EnabledFlags, CheckableFlags);
  // The cells start out sharing one list; each gets its own with its first text.
  static const ItemDataList enabled{ItemData{TreeItem::FlagsRole, int(EnabledFlags)}};
  for (int column = 0; column < ColumnCount; ++column)
    row->appendColumn(enabled);
  return row;
}

MessageItemModel::Dates::Dates()
    : m_dateTimeFormat(applicationText("QDateTimeFormat", "yyyy-MM-dd HH:mm:ss")),
      m_dateFormat(applicationText("QDateFormat", "yyyy-MM-dd")),
      m_nullDate(applicationText("QNullDate", "1753-01-01")) {}

QString MessageItemModel::Dates::createdText(const std::string &text) const {
  const QDateTime utc = m_reader.read(text);
  return utc.isValid() ? m_reader.toLocal(utc).toString(m_dateTimeFormat) : QString();
}

QVariant MessageItemModel::Dates::modifiedText(const std::string &text) const {
  const QDateTime utc = m_reader.read(text);
  if (!utc.isValid() || utc.date().toString(m_dateFormat) == m_nullDate)
    return QVariant();
  return m_reader.toLocal(utc).toString(m_dateTimeFormat);
}

TreeItem *MessageItemModel::setMessage(TreeItem *item, const vorn::Message &message) {
  return setMessage(item, message, Dates());
}

TreeItem *MessageItemModel::setMessage(TreeItem *item, const vorn::Message &message, const Dates &dates) {
  const QString sender = message.message_user_id() == ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->userId()
                             ? tr("Me")
                             : formatPersonName(message.message_user_first_name(), message.message_user_middle_name(),
                                                message.message_user_last_name());
  item->setItemData(QVariant::fromValue(message), MessageDataRole);
  item->setData(sender, FromColumn, Qt::DisplayRole);
  item->setData(fromUtf8(message.message_subject()), SubjectColumn, Qt::DisplayRole);
  item->setData(dates.createdText(message.message_creation_date()), CreatedColumn, Qt::DisplayRole);
  // A refilled row must not keep the time of an earlier copy of the message.
  item->setData(dates.modifiedText(message.message_modification_date()), ModifiedColumn, Qt::DisplayRole);

  fillPermissionCells(item, MessageReader(message), permissions());
  return item;
}

vorn::Message MessageItemModel::message(const TreeItem *item) {
  vorn::Message message = item->itemData(MessageDataRole).value<vorn::Message>();
  MessageWriter writer(message);
  readPermissionCells(item, writer, permissions());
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
