#pragma once

#include "gui/lib/sharedicon.h"

#include <QAction>
#include <QIcon>
#include <QString>

// An action of a window's menus and tool bar, its icon (a file under ":icons/32x32/", or
// none, shared by every window) shown in the menus too, with its status tip and tool tip when
// they are given.
inline QAction *makeWindowAction(QObject *parent, const char *icon, const QString &text,
                                 const QString &statusTip = QString(), const QString &toolTip = QString()) {
  auto *action = icon != nullptr
                     ? new QAction(sharedIcon(QStringLiteral(":icons/32x32/") + QLatin1String(icon)), text, parent)
                     : new QAction(text, parent);
  action->setIconVisibleInMenu(true);
  if (!statusTip.isNull())
    action->setStatusTip(statusTip);
  if (!toolTip.isNull())
    action->setToolTip(toolTip);
  return action;
}
