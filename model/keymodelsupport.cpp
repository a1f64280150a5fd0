#include "keymodelsupport.h"

#include <QObject>

#include <ace/Log_Msg.h>

#include <exception>

namespace {

// The permission rows translate their labels in the QObject context; the lists stand outside
// KeyModelSupport so that the catalogue files their keys under that context too.
const std::vector<KeyModelSupport::Permission> &documentPermissionList() {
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

std::vector<const char *> activeHeaderKeys() {
  return {QT_TR_NOOP("Active"),    QT_TR_NOOP("January"),   QT_TR_NOOP("February"), QT_TR_NOOP("March"),
          QT_TR_NOOP("April"),     QT_TR_NOOP("May"),       QT_TR_NOOP("June"),     QT_TR_NOOP("July"),
          QT_TR_NOOP("August"),    QT_TR_NOOP("September"), QT_TR_NOOP("October"),  QT_TR_NOOP("November"),
          QT_TR_NOOP("December"),  QT_TR_NOOP("Sunday"),    QT_TR_NOOP("Monday"),   QT_TR_NOOP("Tuesday"),
          QT_TR_NOOP("Wednesday"), QT_TR_NOOP("Thursday"),  QT_TR_NOOP("Friday"),   QT_TR_NOOP("Saturday")};
}

int checkState(bool set) { return set ? Qt::Checked : Qt::Unchecked; }

bool isChecked(const QVariant &value) {
  bool isNumber = false;
  const int state = value.toInt(&isNumber);
  return value.isValid() && isNumber && state == Qt::Checked;
}

QString fromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), int(text.size())); }

QStringList permissionTexts(const std::vector<Permission> &permissions) {
  QStringList texts{QObject::tr("Permissions")};
  for (const Permission &permission : permissions)
    texts << QObject::tr(permission.labelKey);
  return texts;
}

void appendPermissionRows(TreeItem *row, const QStringList &texts, Qt::ItemFlags permissionsFlags,
                          Qt::ItemFlags permissionFlags) {
  auto *heading = new TreeItem;
  row->appendChild(heading);
  heading->appendColumn(
      {ItemData{Qt::DisplayRole, texts.value(0)}, ItemData{TreeItem::FlagsRole, int(permissionsFlags)}});
  for (int label = 1; label < texts.size(); ++label) {
    auto *check = new TreeItem;
    heading->appendChild(check);
    ItemDataList cell{ItemData{Qt::CheckStateRole, checkState(false)}, ItemData{Qt::DisplayRole, texts.at(label)}};
    if (permissionFlags)
      cell.append(ItemData{TreeItem::FlagsRole, int(permissionFlags)});
    check->appendColumn(cell);
  }
}

TreeItem *newKeyRow(int columnCount, int firstCheck, int endCheck) {
  auto *row = new TreeItem;
  for (int column = 0; column < columnCount; ++column) {
    // Room for the roles a filled cell gets (its flags, its text or check state, one more),
    // so that filling it allocates nothing more.
    ItemDataList cell;
    cell.reserve(3);
    if (column >= firstCheck && column < endCheck)
      cell.append(ItemData{Qt::CheckStateRole, checkState(false)});
    row->appendColumn(cell);
  }
  return row;
}

TreeItem *permissionsRow(TreeItem *row) { return row->child(0); }

const TreeItem *permissionsRow(const TreeItem *row) { return row->child(0); }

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
