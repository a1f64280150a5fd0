#pragma once

// The headers of the toolkit and of the libraries beneath the tree that the test programs read,
// compiled once for each group of programs that compile alike (CMakeLists.txt,
// client_share_precompiled_headers). A module's headers come in only where the program links
// it: the toolkit's test library, for one, reads the other modules' definitions.

#ifdef QT_CORE_LIB
#include <QtCore>
#endif
#ifdef QT_GUI_LIB
#include <QtGui>
#endif
#ifdef QT_WIDGETS_LIB
#include <QtWidgets>
#endif
#ifdef QT_TESTLIB_LIB
#include <QtTest>
#endif

#include <ace/Basic_Types.h>
#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <ace/Time_Value.h>
#include <boost/date_time/gregorian/greg_date.hpp>
#include <boost/date_time/local_time/local_time.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message.h>
#include <google/protobuf/repeated_field.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>
