#pragma once

#include <QIcon>
#include <QString>

// One icon per image path for the whole program: every item of one kind shows the same
// QIcon, decoded and cached once, instead of each item loading its own copy. The icons live
// as long as the application object; without one, each call makes a new icon.
QIcon sharedIcon(const QString &path);
