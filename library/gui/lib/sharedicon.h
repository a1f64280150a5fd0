#pragma once

#include <QIcon>
#include <QString>

// One icon per image path for the whole program: every item of one kind shows the same
// QIcon, read from its file and decoded once, when it is first drawn (or asked its sizes),
// instead of each item loading its own copy as it is made. The icons live as long as the
// application object; without one, each call makes a new icon, read at once.
QIcon sharedIcon(const QString &path);
