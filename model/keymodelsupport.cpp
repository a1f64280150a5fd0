/*
 * Builds the "Permissions" branch under key and message rows and converts between check cells,
 * permission bits and translated labels. A permission is addressed by its position in the lists
 * below, and that index links label, check row and stored state. A PermissionsRowItem owns the
 * states and makes its heading and check rows late; those rows pass reads and ticks back up to it.
 * The free functions work on any row: they go to a PermissionsRowItem directly and otherwise use
 * the cells under the row's first child.
 */
#include "keymodelsupport.h"

#include <QObject>

#include <ace/Log_Msg.h>

#include <exception>

namespace {

// The permission rows translate their labels in the QObject context; the lists stand outside
// KeyModelSupport so that the catalogue files their keys under that context too.
const std::vector<KeyModelSupport::Permission> &documentPermissionList() {
  // The order matters: check row n stands for entry n, so moving an entry moves its label and its
  // bit together. The labels stay untranslated here and are looked up in permissionTexts.
  static const std::vector<KeyModelSupport::Permission> list = {
      {QT_TR_NOOP("PermissionViewDocumentContents"), DocumentPermission::View},
      {QT_TR_NOOP("PermissionUpdateDocument"), DocumentPermission::Update},
      {QT_TR_NOOP("PermissionCopyDocumentContentsFromClipboard"), DocumentPermission::CopyFromClipboard},
      {QT_TR_NOOP("PermissionCopyDocumentContentsToClipboard"), DocumentPermission::CopyToClipboard},
      {QT_TR_NOOP("PermissionExportDocumentContentsToTextFile"), DocumentPermission::ExportToTextFile},
      {QT_TR_NOOP("PermissionExportDocumentContentsToPdfFile"), DocumentPermission::ExportToPdfFile},
      {QT_TR_NOOP("PermissionPrintDocumentContentsFile"), DocumentPermission::Print},
      {QT_TR_NOOP("PermissionSearchDocumentContents"), DocumentPermission::Search}};
  return list;
}

const std::vector<KeyModelSupport::Permission> &folderPermissionList() {
  static const std::vector<KeyModelSupport::Permission> list = {
      {QT_TR_NOOP("PermissionViewFolderContents"), FolderPermission::View},
      {QT_TR_NOOP("PermissionSearchFolderContents"), FolderPermission::Search}};
  return list;
}

}  // namespace

namespace KeyModelSupport {

const std::vector<Permission> &documentKeyPermissions() { return documentPermissionList(); }

const std::vector<Permission> &folderKeyPermissions() { return folderPermissionList(); }

// In column order from the status column: index 0 is the status, 1 to 12 are the months and 13 to
// 19 the weekdays, the same offsets KeyRowItem uses to pick a bit.
std::vector<const char *> activeHeaderKeys() {
  return {QT_TR_NOOP("Active"),    QT_TR_NOOP("January"),   QT_TR_NOOP("February"), QT_TR_NOOP("March"),
          QT_TR_NOOP("April"),     QT_TR_NOOP("May"),       QT_TR_NOOP("June"),     QT_TR_NOOP("July"),
          QT_TR_NOOP("August"),    QT_TR_NOOP("September"), QT_TR_NOOP("October"),  QT_TR_NOOP("November"),
          QT_TR_NOOP("December"),  QT_TR_NOOP("Sunday"),    QT_TR_NOOP("Monday"),   QT_TR_NOOP("Tuesday"),
          QT_TR_NOOP("Wednesday"), QT_TR_NOOP("Thursday"),  QT_TR_NOOP("Friday"),   QT_TR_NOOP("Saturday")};
}

int checkState(bool set) { return set ? Qt::Checked : Qt::Unchecked; }

// A partial check (1) is not checked, nor is a bool true, which converts to 1. A value that does
// not convert to a number is not checked either.
bool isChecked(const QVariant &value) {
  bool isNumber = false;
  const int state = value.toInt(&isNumber);
  return value.isValid() && isNumber && state == Qt::Checked;
}

QString fromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), int(text.size())); }

// The heading takes index 0, so the label of permission n is at n + 1; PermissionsRowItem relies
// on this shift.
QStringList permissionTexts(const std::vector<Permission> &permissions) {
  QStringList texts{QObject::tr("Permissions")};
  for (const Permission &permission : permissions)
    texts << QObject::tr(permission.labelKey);
  return texts;
}

namespace {

// A check row of a "Permissions" branch: its check state is the one the key or message row
// above the heading keeps for it.
class PermissionCheckItem : public TreeItem {
public:
  // The row number under the heading serves as the permission index. The owner's virtual method
  // answers, so a row that keeps its states in a record is read from there.
  QVariant data(int column, int role) const override {
    if (column == 0 && role == Qt::CheckStateRole) {
      if (const PermissionsRowItem *owner = ownerRow())
        return checkState(owner->isPermissionChecked(row()));
    }
    return TreeItem::data(column, role);
  }

  void setData(const QVariant &value, int column, int role) override {
    if (column == 0 && role == Qt::CheckStateRole) {
      if (PermissionsRowItem *owner = ownerRow()) {
        owner->setPermissionChecked(row(), isChecked(value));
        // Returning here keeps the state out of this cell, so the owner's remains the only copy.
        return;
      }
    }
    TreeItem::setData(value, column, role);
  }

private:
  // Two levels up: check row, heading, owner. Null when the item is not in such a branch, and the
  // callers then treat it as a plain TreeItem.
  PermissionsRowItem *ownerRow() const {
    const TreeItem *heading = parent();
    return heading != nullptr ? dynamic_cast<PermissionsRowItem *>(heading->parent()) : nullptr;
  }
};

}  // namespace

PermissionsRowItem::PermissionsRowItem(const QStringList &texts, Qt::ItemFlags headingFlags, Qt::ItemFlags checkFlags)
    : m_texts(texts), m_headingFlags(headingFlags), m_checkFlags(checkFlags) {
  // One heading plus at most 32 labels, since m_checked has 32 bits.
  Q_ASSERT(texts.size() <= 33);
  deferChildren(texts.isEmpty() ? 0 : 1);
}

PermissionsRowItem::~PermissionsRowItem() = default;

void PermissionsRowItem::makeDeferredChildren() {
  auto *heading = new TreeItem;
  appendChild(heading);
  heading->appendColumn(
      {ItemData{Qt::DisplayRole, m_texts.value(0)}, ItemData{TreeItem::FlagsRole, int(m_headingFlags)}});
  for (int label = 1; label < m_texts.size(); ++label) {
    auto *check = new PermissionCheckItem;
    heading->appendChild(check);
    ItemDataList cell{ItemData{Qt::DisplayRole, m_texts.at(label)}};
    // Zero flags put no FlagsRole value in the cell.
    if (m_checkFlags)
      cell.append(ItemData{TreeItem::FlagsRole, int(m_checkFlags)});
    check->appendColumn(cell);
    // Flags set before the branch existed are applied explicitly, because zero flags would
    // otherwise be lost at the test above.
    if (m_checkFlagsSet)
      check->setFlags(m_checkFlags, 0);
  }
}

void PermissionsRowItem::setPermissionChecked(int index, bool checked) {
  if (index < 0 || index >= permissionCount())
    return;
  // For index 2 the bit is 4: checking turns a mask of 1 into 5, and clearing turns 5 back into 1.
  const std::uint32_t bit = 1u << index;
  m_checked = checked ? (m_checked | bit) : (m_checked & ~bit);
}

bool PermissionsRowItem::isPermissionChecked(int index) const {
  if (index < 0 || index >= permissionCount())
    return false;
  return (m_checked >> index & 1u) != 0;
}

void PermissionsRowItem::setPermissionFlags(Qt::ItemFlags flags) {
  // Existing check rows hold their own flags and must be changed one by one; before that, the
  // value is kept for makeDeferredChildren.
  if (childrenMade()) {
    const TreeItem *heading = child(0);
    for (int index = 0; heading != nullptr && index < heading->childCount(); ++index)
      const_cast<TreeItem *>(heading->child(index))->setFlags(flags, 0);
    return;
  }
  m_checkFlags = flags;
  m_checkFlagsSet = true;
}

TreeItem *permissionsRow(TreeItem *row) { return row->child(0); }

const TreeItem *permissionsRow(const TreeItem *row) { return row->child(0); }

void setPermissionChecked(TreeItem *row, int index, bool checked) {
  // Tested first so that the state goes to its owner and the branch need not be made. Other rows
  // keep it in the check cell, and an index without a check row is ignored.
  if (auto *item = dynamic_cast<PermissionsRowItem *>(row)) {
    item->setPermissionChecked(index, checked);
    return;
  }
  const TreeItem *heading = row->child(0);
  if (TreeItem *check = heading != nullptr ? const_cast<TreeItem *>(heading->child(index)) : nullptr)
    check->setData(checkState(checked), 0, Qt::CheckStateRole);
}

void setPermissionFlags(TreeItem *row, Qt::ItemFlags flags) {
  if (auto *item = dynamic_cast<PermissionsRowItem *>(row)) {
    item->setPermissionFlags(flags);
    return;
  }
  const TreeItem *heading = row->child(0);
  for (int index = 0; heading != nullptr && index < heading->childCount(); ++index)
    const_cast<TreeItem *>(heading->child(index))->setFlags(flags, 0);
}

// A missing heading or check row reads as unchecked.
bool isPermissionChecked(const TreeItem *row, int index) {
  if (const auto *item = dynamic_cast<const PermissionsRowItem *>(row))
    return item->isPermissionChecked(index);
  const TreeItem *heading = row->child(0);
  const TreeItem *check = heading != nullptr ? heading->child(index) : nullptr;
  return check != nullptr && isChecked(check->data(0, Qt::CheckStateRole));
}

// The reader runs inside the try block, so its exception ends here. On failure any earlier content
// of text is cleared too; exceptions not derived from std::exception pass through to the caller.
bool readText(QString &text, const std::function<std::string()> &read, const char *what) {
  try {
    text = fromUtf8(read());
    return true;
  } catch (const std::exception &error) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the %C of a key cannot be read: %C\n"), what, error.what()));
    text.clear();
    return false;
  }
}

void logUnevaluatedKey(const char *kind, const std::exception &error) {
  ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: a %C key cannot be evaluated: %C\n"), kind, error.what()));
}

}  // namespace KeyModelSupport
