#pragma once

#include "group.pb.h"
#include "usergroup.pb.h"

#include <QMetaType>

// The group records that ride in list and tree items as variants, registered under their own
// names ("Group", "UserGroup") on first use.
Q_DECLARE_METATYPE(Group)
Q_DECLARE_METATYPE(UserGroup)
