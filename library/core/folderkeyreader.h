#pragma once

#include "keyreadersupport.h"
#include "securitydescriptorbits.h"

#include "folderkey.pb.h"

#include <cstddef>
#include <cstdint>
#include <string>

class FolderKeyWriter;

// A read view over a folder key the caller keeps alive. Absent fields and an absent
// descriptor read as their defaults; the date and hours texts throw the date library's
// exceptions for texts that are not dates or times.
class FolderKeyReader : public FolderKeyProxy {
public:
  explicit FolderKeyReader(const FolderKey &key);
  ~FolderKeyReader() override;

  std::uint32_t folderId() const;
  std::uint32_t userId() const;
  std::string userLastName() const;
  std::string userFirstName() const;
  std::string userMiddleName() const;
  std::string userFullName() const;
  std::string userNameLastFirst() const;
  std::string description() const;
  std::string creationDateText() const;
  std::string folderName() const;

  bool isActive() const;
  bool isActiveInJanuary() const;
  bool isActiveInFebruary() const;
  bool isActiveInMarch() const;
  bool isActiveInApril() const;
  bool isActiveInMay() const;
  bool isActiveInJune() const;
  bool isActiveInJuly() const;
  bool isActiveInAugust() const;
  bool isActiveInSeptember() const;
  bool isActiveInOctober() const;
  bool isActiveInNovember() const;
  bool isActiveInDecember() const;
  bool isActiveOnSunday() const;
  bool isActiveOnMonday() const;
  bool isActiveOnTuesday() const;
  bool isActiveOnWednesday() const;
  bool isActiveOnThursday() const;
  bool isActiveOnFriday() const;
  bool isActiveOnSaturday() const;
  bool isActiveInAnyMonth() const;
  bool isActiveOnAnyDay() const;

  std::string activeFrom() const;
  std::string activeTo() const;
  std::string activeRegion() const;
  std::string activeHoursText() const;
  std::string sessionDate() const;
  std::uint32_t sessionDuration() const;
  std::string sessionDurationText() const;
  std::string expirationDate() const;
  std::string expirationDateText() const;  // "%m/%d/%y"
  std::string password() const;

  // A FolderPermission bit; bits 32 to 63 read clear, 64 and up throw std::out_of_range.
  bool hasPermission(std::size_t bit) const;
  // True when bits 0 to 6 are all clear.
  bool hasNoPermissions() const;

  // Whether two keys are the same for editing purposes (the key's properties, creation
  // date, session date, audits and expiration actions are not compared).
  static bool equals(const FolderKeyReader &a, const FolderKeyReader &b);

private:
  friend class FolderKeyWriter;

  const SecurityDescriptor &descriptor() const;
  bool activeBit(unsigned bit) const;

  const FolderKey *m_key;
};

bool operator!=(const FolderKeyReader &a, const FolderKeyReader &b);
