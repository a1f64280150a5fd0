#include "keymodelsupport.h"

#include <QObject>

#include <ace/Log_Msg.h>

#include <exception>

namespace KeyModelSupport {

std::vector<const char *> activeHeaderKeys() {
  return {QT_TR_NOOP("Active"),    QT_TR_NOOP("January"),  QT_TR_NOOP("February"), QT_TR_NOOP("March"),
          QT_TR_NOOP("April"),     QT_TR_NOOP("May"),      QT_TR_NOOP("June"),     QT_TR_NOOP("July"),
          QT_TR_NOOP("August"),    QT_TR_NOOP("September"), QT_TR_NOOP("October"), QT_TR_NOOP("November"),
          QT_TR_NOOP("December"),  QT_TR_NOOP("Sunday"),   QT_TR_NOOP("Monday"),   QT_TR_NOOP("Tuesday"),
          QT_TR_NOOP("Wednesday"), QT_TR_NOOP("Thursday"), QT_TR_NOOP("Friday"),   QT_TR_NOOP("Saturday")};
}

int checkState(bool set) { return set ? Qt::Checked : Qt::Unchecked; }

bool isChecked(const QVariant &value) {
  bool isNumber = false;
  const int state = value.toInt(&isNumber);
  return value.isValid() && isNumber && state == Qt::Checked;
}

QString fromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), int(text.size())); }

void appendPermissionRows(TreeItem *row, const std::vector<Permission> &permissions, Qt::ItemFlags permissionsFlags,
                          Qt::ItemFlags permissionFlags) {
  auto *heading = new TreeItem;
  row->appendChild(heading);
  heading->appendColumn({ItemData{Qt::DisplayRole, QObject::tr("Permissions")}});
  heading->setFlags(permissionsFlags, 0);
  for (const Permission &permission : permissions) {
    auto *check = new TreeItem;
    heading->appendChild(check);
    check->appendColumn({ItemData{Qt::CheckStateRole, checkState(false)},
                         ItemData{Qt::DisplayRole, QObject::tr(permission.labelKey)}});
    if (permissionFlags)
      check->setFlags(permissionFlags, 0);
  }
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

}  // namespace KeyModelSupport
