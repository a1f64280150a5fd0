/*
 * Turns message records into rows of a four-column list with permission check boxes, and rows back
 * into records. setMessage passes a record and its wire bytes to the row's fill, which keeps the
 * bytes, takes the display texts from a FillTexts and sets the boxes; message() parses the bytes
 * again and lays the boxes' present state over the result. Repeated texts are caught by last-value
 * caches, some inside FillTexts and some static for the process, all unlocked, so rows must be
 * filled from one thread at a time. The proxy sorts by reading the rows' texts in place.
 */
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

#include <typeinfo>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

using namespace KeyModelSupport;

namespace {

// The same list makes the captions, ticks the boxes and reads them back, so one change here
// reaches all three.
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
  // translate gives the key back when it finds no entry, so a result equal to the key means that
  // the English text is needed.
  const QString text = QCoreApplication::translate("QApplication", key);
  return text == QLatin1String(key) ? QString::fromLatin1(english) : text;
}

// A text equal to the one last put in the same column shares its memory: a list often shows
// one sender, or one time, down a column.
QString sharedText(int column, QString text) {
  // One slot per column for the whole process, indexed without a check, so column must be 0 to 3.
  // With the texts Ann, Ann, Bob, Ann the second shares the first's memory, while the fourth is
  // kept anew, as Bob has taken the slot by then.
  static QString last[MessageItemModel::ColumnCount];
  QString &previous = last[column];
  if (previous != text)
    previous = std::move(text);
  return previous;
}

// The item as a message row, or null; asked for by the sort for every comparison, which a
// dynamic cast would slow.
const MessageRowItem *messageRow(const TreeItem *item) {
  // Comparing the exact type is enough because MessageRowItem is final, and it makes the static
  // cast valid.
  return item != nullptr && typeid(*item) == typeid(MessageRowItem) ? static_cast<const MessageRowItem *>(item)
                                                                    : nullptr;
}

}  // namespace

MessageItemModel::MessageItemModel(QObject *parent)
    : AbstractItemModel(parent), m_permissionTexts(permissionTexts(permissions())) {
  appendHeaderSections({QT_TR_NOOP("From"), QT_TR_NOOP("Subject"), QT_TR_NOOP("Created"), QT_TR_NOOP("Modified")});
  const ItemDataList enabled{ItemData{TreeItem::FlagsRole, int(EnabledFlags)}};
  for (int column = 0; column < ColumnCount; ++column)
    m_cells.append(enabled);
}

MessageItemModel::~MessageItemModel() = default;

void MessageItemModel::sort(int, Qt::SortOrder) {}

TreeItem *MessageItemModel::createItem() { return new MessageRowItem(m_permissionTexts, m_cells); }

// The formats are read once here, so a catalogue installed later doesn't reach an existing object.
// The null date is compared as formatted text, so the catalogue must write it in its own date
// format.
MessageItemModel::FillTexts::FillTexts()
    : m_dateTimeFormat(applicationText("QDateTimeFormat", "yyyy-MM-dd HH:mm:ss")),
      m_dateFormat(applicationText("QDateFormat", "yyyy-MM-dd")),
      m_nullDate(applicationText("QNullDate", "1753-01-01")) {}

QString MessageItemModel::FillTexts::createdText(const std::string &text) const {
  if (!m_created.made || m_created.text != text) {
    const QDateTime utc = m_reader.read(text);
    m_created.shown = utc.isValid() ? m_reader.toLocal(utc).toString(m_dateTimeFormat) : QString();
    m_created.text = text;
    m_created.made = true;
  }
  return m_created.shown.toString();
}

QVariant MessageItemModel::FillTexts::modifiedText(const std::string &text) const {
  if (!m_modified.made || m_modified.text != text) {
    const QDateTime utc = m_reader.read(text);
    // The test uses the UTC date, before the shift to local time: five hours west, midnight of
    // 1753-01-01 would become 19:00 on 1752-12-31 and no longer match. An invalid variant, unlike
    // an empty string, tells the row that there is nothing to show.
    m_modified.shown = !utc.isValid() || utc.date().toString(m_dateFormat) == m_nullDate
                           ? QVariant()
                           : QVariant(m_reader.toLocal(utc).toString(m_dateTimeFormat));
    m_modified.text = text;
    m_modified.made = true;
  }
  return m_modified.shown;
}

QString MessageItemModel::FillTexts::senderText(const vorn::Message &message) const {
  // The names are compared too, because one id may come with different names. Without the made
  // flag, a first message with id 0 and no names would match the initial members and get an empty
  // sender.
  if (!m_senderMade || m_senderId != message.message_user_id() || m_senderName[0] != message.message_user_last_name() ||
      m_senderName[1] != message.message_user_first_name() || m_senderName[2] != message.message_user_middle_name()) {
    m_sender = message.message_user_id() == registry()->userId()
                   ? MessageItemModel::tr("Me")
                   : formatPersonName(message.message_user_first_name(), message.message_user_middle_name(),
                                      message.message_user_last_name());
    m_senderId = message.message_user_id();
    m_senderName[0] = message.message_user_last_name();
    m_senderName[1] = message.message_user_first_name();
    m_senderName[2] = message.message_user_middle_name();
    m_senderMade = true;
  }
  return m_sender;
}

TreeItem *MessageItemModel::setMessage(TreeItem *item, const vorn::Message &message) {
  return setMessage(item, message, FillTexts());
}

TreeItem *MessageItemModel::setMessage(TreeItem *item, const vorn::Message &message, const FillTexts &texts) {
  if (auto *row = dynamic_cast<MessageRowItem *>(item)) {
    const std::string bytes = message.SerializeAsString();
    row->fill(message, QByteArray(bytes.data(), int(bytes.size())), texts);
    return item;
  }
  // Any other kind of item keeps the whole record as a variant, under the role that message()
  // reads back.
  item->setItemData(QVariant::fromValue(message), MessageDataRole);
  item->setData(texts.senderText(message), FromColumn, Qt::DisplayRole);
  item->setData(fromUtf8(message.message_subject()), SubjectColumn, Qt::DisplayRole);
  item->setData(texts.createdText(message.message_creation_date()), CreatedColumn, Qt::DisplayRole);
  // A refilled row must not keep the time of an earlier copy of the message.
  item->setData(texts.modifiedText(message.message_modification_date()), ModifiedColumn, Qt::DisplayRole);

  fillPermissionCells(item, MessageReader(message), permissions());
  return item;
}

TreeItem *MessageItemModel::setMessage(TreeItem *item, const vorn::Message &message, const QByteArray &bytes,
                                       const FillTexts &texts) {
  if (auto *row = dynamic_cast<MessageRowItem *>(item)) {
    row->fill(message, bytes, texts);
    return item;
  }
  return setMessage(item, message, texts);
}

vorn::Message MessageItemModel::message(const TreeItem *item) {
  const auto *row = dynamic_cast<const MessageRowItem *>(item);
  // The item must not be null, as the second branch calls it. The result is a separate record, so
  // the check box states written into it below leave the stored message alone.
  vorn::Message message = row != nullptr ? row->record() : item->itemData(MessageDataRole).value<vorn::Message>();
  MessageWriter writer(message);
  readPermissionCells(item, writer, permissions());
  return message;
}

void MessageItemModel::setPermissionCells(TreeItem *item, const vorn::Message &message) {
  fillPermissionCells(item, MessageReader(message), permissions());
}

QModelIndex MessageItemModel::messageIndexOf(const QModelIndex &index) {
  // The deeper level is tested first: the parent of a permission row is only the Permissions
  // branch, and the message is one step further up. A message row has no parent and falls through
  // to the invalid index.
  if (index.isValid() && index.parent().parent().isValid())
    return index.parent().parent();
  if (index.isValid() && index.parent().isValid())
    return index.parent();
  return QModelIndex();
}

bool MessageItemModel::isMessageIndex(const QModelIndex &index) { return index.isValid() && !index.parent().isValid(); }

MessageRowItem::MessageRowItem(const QStringList &permissionTexts, const QList<ItemDataList> &cells)
    : PermissionsRowItem(permissionTexts, EnabledFlags, CheckableFlags) {
  setColumns(cells);
}

MessageRowItem::~MessageRowItem() = default;

vorn::Message MessageRowItem::record() const {
  vorn::Message message;
  // A failed parse can leave some fields set, so they are wiped and the caller gets a default
  // record. Each call parses afresh; the ids kept as members spare lookups that cost.
  if (m_hasMessage && !message.ParseFromArray(m_bytes.constData() + m_recordStart, m_recordSize))
    message.Clear();
  return message;
}

void MessageRowItem::fill(const vorn::Message &message, const QByteArray &bytes,
                          const MessageItemModel::FillTexts &texts) {
  fill(message, bytes, 0, bytes.size(), texts);
}

void MessageRowItem::fill(const vorn::Message &message, const QByteArray &bytes, int start, int size,
                          const MessageItemModel::FillTexts &texts) {
  // QByteArray shares its memory, so a reply of 300 bytes can serve two rows as start 0, size 100
  // and start 100, size 200. The range isn't checked here and must lie inside bytes.
  m_bytes = bytes;
  m_recordStart = start;
  m_recordSize = size;
  m_id = message.message_id();
  m_folderId = message.message_message_folder_id();
  m_hasMessage = true;
  m_texts[MessageItemModel::FromColumn] = sharedText(MessageItemModel::FromColumn, texts.senderText(message));
  m_texts[MessageItemModel::SubjectColumn] = fromUtf8(message.message_subject());
  m_texts[MessageItemModel::CreatedColumn] =
      sharedText(MessageItemModel::CreatedColumn, texts.createdText(message.message_creation_date()));
  // A refilled row must not keep the time of an earlier copy of the message.
  const QVariant modified = texts.modifiedText(message.message_modification_date());
  m_modifiedShown = modified.isValid();
  // An absent time bypasses sharedText, so it doesn't push out the column's last time: with a
  // time, none, and the same time again, the third row still shares the first's text.
  m_texts[MessageItemModel::ModifiedColumn] =
      m_modifiedShown ? sharedText(MessageItemModel::ModifiedColumn, modified.toString()) : QString();
  fillPermissionCells(this, MessageReader(message), permissions());
}

void MessageRowItem::takeMessage(MessageRowItem &other) {
  // The other row gives up its bytes and texts but keeps its sizes and ids, so it must be filled
  // again before its message is read.
  m_bytes = std::move(other.m_bytes);
  m_recordStart = other.m_recordStart;
  m_recordSize = other.m_recordSize;
  m_id = other.m_id;
  m_folderId = other.m_folderId;
  m_hasMessage = other.m_hasMessage;
  m_modifiedShown = other.m_modifiedShown;
  for (int column = 0; column < MessageItemModel::ColumnCount; ++column)
    m_texts[column] = std::move(other.m_texts[column]);
  // Copying by position needs both rows to be built from the same permission list.
  for (int index = 0; index < permissionCount(); ++index)
    setPermissionChecked(index, other.isPermissionChecked(index));
}

QVariant MessageRowItem::data(int column, int role) const {
  if (role == Qt::DisplayRole && column >= 0 && column < MessageItemModel::ColumnCount) {
    if (!m_hasMessage || (column == MessageItemModel::ModifiedColumn && !m_modifiedShown))
      return TreeItem::data(column, role);
    return m_texts[column];
  }
  if (column == 0 && role == Qt::DecorationRole)
    return m_decoration;
  if (column == MessageItemModel::ModifiedColumn && role == Qt::FontRole)
    return m_modifiedFont;
  return TreeItem::data(column, role);
}

const QString *MessageRowItem::shownText(int column) const {
  // These conditions mirror those in data(); if they drift apart, the sort no longer follows what
  // is shown. The pointer holds until the row's text changes or the row is deleted.
  if (!m_hasMessage || column < 0 || column >= MessageItemModel::ColumnCount ||
      (column == MessageItemModel::ModifiedColumn && !m_modifiedShown))
    return nullptr;
  return &m_texts[column];
}

void MessageRowItem::setData(const QVariant &value, int column, int role) {
  if (role == Qt::DisplayRole && column >= 0 && column < MessageItemModel::ColumnCount && m_hasMessage) {
    if (column == MessageItemModel::ModifiedColumn)
      m_modifiedShown = value.isValid();
    // Only the shown text changes; record() still gives the stored field.
    m_texts[column] = value.toString();
    return;
  }
  if (column == 0 && role == Qt::DecorationRole) {
    m_decoration = value;
    return;
  }
  if (column == MessageItemModel::ModifiedColumn && role == Qt::FontRole) {
    m_modifiedFont = value;
    return;
  }
  TreeItem::setData(value, column, role);
}

QVariant MessageRowItem::itemData(int role) const {
  if (role == MessageDataRole)
    return m_hasMessage ? QVariant::fromValue(record()) : QVariant();
  return TreeItem::itemData(role);
}

void MessageRowItem::setItemData(const QVariant &value, int role) {
  if (role != MessageDataRole) {
    TreeItem::setItemData(value, role);
    return;
  }
  const vorn::Message *message = recordIn<vorn::Message>(value);
  if (message == nullptr) {
    // An invalid variant also lands here and so empties the row. The texts stay in their members
    // but are no longer shown, as data() requires m_hasMessage for them.
    m_hasMessage = false;
    m_bytes.clear();
    m_recordStart = m_recordSize = 0;
    m_id = m_folderId = 0;
    return;
  }
  const std::string bytes = message->SerializeAsString();
  m_bytes = QByteArray(bytes.data(), int(bytes.size()));
  m_recordStart = 0;
  m_recordSize = m_bytes.size();
  m_id = message->message_id();
  m_folderId = message->message_message_folder_id();
  // Texts and check boxes aren't renewed here. Display texts have to be set after this, because
  // setData keeps them in the row only once it has a message.
  m_hasMessage = true;
}

MessageItemProxyModel::MessageItemProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

MessageItemProxyModel::~MessageItemProxyModel() = default;

bool MessageItemProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const {
  // What the default compares for two display texts, unless the sort is by another role or by
  // the locale's order.
  const auto *model = qobject_cast<const AbstractItemModel *>(sourceModel());
  if (model != nullptr && sortRole() == Qt::DisplayRole && !isSortLocaleAware() && left.model() == model &&
      right.model() == model) {
    const auto *leftRow = messageRow(model->item(left));
    const auto *rightRow = messageRow(model->item(right));
    const QString *leftText = leftRow != nullptr ? leftRow->shownText(left.column()) : nullptr;
    const QString *rightText = rightRow != nullptr ? rightRow->shownText(right.column()) : nullptr;
    // Times compare as text too, so they run in time order with the fallback format, which goes
    // from year to second. If either side has no text of its own, the default comparison decides.
    if (leftText != nullptr && rightText != nullptr)
      return leftText->compare(*rightText, sortCaseSensitivity()) < 0;
  }
  return QSortFilterProxyModel::lessThan(left, right);
}
