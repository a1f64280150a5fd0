#pragma once

#include <cstddef>
#include <cstdint>

// The encoding shared by every security descriptor: the bits of the active word, the
// permission numbering of each record kind, the key condition flags, and the 64-bit bit-set
// rules under which permissions, audits and expiration actions are tested and changed.

// Bit numbers of the active word: status, months (January is bit 1) and weekdays
// (Sunday is bit 13, Saturday bit 19).
enum ActiveBit : unsigned {
  ActiveStatus = 0,
  January = 1,
  February,
  March,
  April,
  May,
  June,
  July,
  August,
  September,
  October,
  November,
  December,
  Sunday = 13,
  Monday,
  Tuesday,
  Wednesday,
  Thursday,
  Friday,
  Saturday
};

// Permission bit numbers of documents and document keys.
namespace DocumentPermission {
enum : unsigned {
  View = 0,
  Update = 1,
  Search = 6,
  CopyFromClipboard = 7,
  CopyToClipboard = 8,
  ExportToTextFile = 9,
  ExportToPdfFile = 10,
  Print = 11
};
constexpr unsigned AllBits = 12;  // bits 0 to 11 taken as a whole
}  // namespace DocumentPermission

// Permission bit numbers of folders and folder keys.
namespace FolderPermission {
enum : unsigned { View = 0, Search = 6 };
constexpr unsigned AllBits = 7;  // bits 0 to 6 taken as a whole
}  // namespace FolderPermission

// Permission bit numbers of messages.
namespace MessagePermission {
enum : unsigned {
  View = 0,
  CopyToClipboard = 3,
  ExportToTextFile = 4,
  ExportToPdfFile = 5,
  Print = 6,
  Search = 7,
  Reply = 8,
  ReplyAll = 9,
  Forward = 10
};
}

// What a key validator finds against a key; 0 means usable now.
enum KeyCondition : unsigned {
  KeyNotActive = 0x1,
  MonthNotActive = 0x2,
  DayNotActive = 0x4,
  OutsideActiveHours = 0x8,
  SessionExpired = 0x10,
  KeyExpired = 0x20,
  NoPermission = 0x40
};

// The translation key (context QObject) of a permission's label, or nullptr for a bit
// that has no name.
const char *documentPermissionLabelKey(unsigned bit);
const char *folderPermissionLabelKey(unsigned bit);
const char *messagePermissionLabelKey(unsigned bit);

// A stored 32-bit word handled as a 64-bit bit set.
//  - a bit number of 64 or more throws std::out_of_range("invalid bitset<N> position");
//  - bits 32 to 63 always test clear;
//  - setting a bit from 32 to 63 throws std::overflow_error("bitset<N> overflow").
namespace BitSet {
bool test(std::uint32_t word, std::size_t bit);
// Returns the word with the bit set or cleared; throws before returning anything.
std::uint32_t changed(std::uint32_t word, std::size_t bit, bool value);
}  // namespace BitSet

// The month bit of month m (1 to 12) and the weekday bit of day-of-week d (Sunday 0).
constexpr unsigned monthBit(unsigned month) { return month; }
constexpr unsigned weekdayBit(unsigned dayOfWeek) { return Sunday + dayOfWeek; }

// Empty polymorphic roots of the key views: the reader and the writer of one key kind
// share one root.
class DocumentKeyProxy {
public:
  virtual ~DocumentKeyProxy();
};

class FolderKeyProxy {
public:
  virtual ~FolderKeyProxy();
};

// Date-time sentinels of the server's text form.
// The properties word of a message and of a document key: bit 0, the unopened mark, stays set
// until the message's receiver (the key's holder) first opens it.
constexpr std::uint32_t UnopenedMark = 0x1;

namespace DateTimeText {
constexpr const char *OpenEnd = "9999-12-31 00:00:00.000000000000";
constexpr const char *Earliest = "1753-01-01 00:00:00.000000000000";
constexpr const char *Midnight = "00:00:00";
}  // namespace DateTimeText
