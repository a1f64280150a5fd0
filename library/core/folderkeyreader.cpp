#include "folderkeyreader.h"

FolderKeyReader::FolderKeyReader(const FolderKey &key) : m_key(&key) {}

FolderKeyReader::~FolderKeyReader() = default;

const SecurityDescriptor &FolderKeyReader::descriptor() const { return m_key->folder_key_security_descriptor(); }

bool FolderKeyReader::activeBit(unsigned bit) const { return BitSet::test(descriptor().active(), bit); }

std::uint32_t FolderKeyReader::folderId() const { return m_key->folder_key_folder_id(); }
std::uint32_t FolderKeyReader::userId() const { return m_key->folder_key_user_id(); }
std::string FolderKeyReader::userLastName() const { return m_key->folder_key_user_last_name(); }
std::string FolderKeyReader::userFirstName() const { return m_key->folder_key_user_first_name(); }
std::string FolderKeyReader::userMiddleName() const { return m_key->folder_key_user_middle_name(); }

std::string FolderKeyReader::userFullName() const {
  return KeyReaderSupport::fullName(m_key->folder_key_user_first_name(), m_key->folder_key_user_middle_name(),
                                    m_key->folder_key_user_last_name(), m_key->has_folder_key_user_middle_name());
}

std::string FolderKeyReader::userNameLastFirst() const {
  return KeyReaderSupport::nameLastFirst(m_key->folder_key_user_first_name(),
                                         m_key->folder_key_user_middle_name(),
                                         m_key->folder_key_user_last_name(),
                                         m_key->has_folder_key_user_middle_name());
}

std::string FolderKeyReader::description() const { return m_key->folder_key_description(); }

std::string FolderKeyReader::creationDateText() const {
  return KeyReaderSupport::dateText(m_key->folder_key_creation_date(), KeyReaderSupport::IsoDateFormat);
}

std::string FolderKeyReader::folderName() const { return m_key->folder_key_folder_name(); }

bool FolderKeyReader::isActive() const { return activeBit(ActiveStatus); }
bool FolderKeyReader::isActiveInJanuary() const { return activeBit(January); }
bool FolderKeyReader::isActiveInFebruary() const { return activeBit(February); }
bool FolderKeyReader::isActiveInMarch() const { return activeBit(March); }
bool FolderKeyReader::isActiveInApril() const { return activeBit(April); }
bool FolderKeyReader::isActiveInMay() const { return activeBit(May); }
bool FolderKeyReader::isActiveInJune() const { return activeBit(June); }
bool FolderKeyReader::isActiveInJuly() const { return activeBit(July); }
bool FolderKeyReader::isActiveInAugust() const { return activeBit(August); }
bool FolderKeyReader::isActiveInSeptember() const { return activeBit(September); }
bool FolderKeyReader::isActiveInOctober() const { return activeBit(October); }
bool FolderKeyReader::isActiveInNovember() const { return activeBit(November); }
bool FolderKeyReader::isActiveInDecember() const { return activeBit(December); }
bool FolderKeyReader::isActiveOnSunday() const { return activeBit(Sunday); }
bool FolderKeyReader::isActiveOnMonday() const { return activeBit(Monday); }
bool FolderKeyReader::isActiveOnTuesday() const { return activeBit(Tuesday); }
bool FolderKeyReader::isActiveOnWednesday() const { return activeBit(Wednesday); }
bool FolderKeyReader::isActiveOnThursday() const { return activeBit(Thursday); }
bool FolderKeyReader::isActiveOnFriday() const { return activeBit(Friday); }
bool FolderKeyReader::isActiveOnSaturday() const { return activeBit(Saturday); }

bool FolderKeyReader::isActiveInAnyMonth() const {
  for (unsigned bit = January; bit <= December; ++bit)
    if (activeBit(bit))
      return true;
  return false;
}

bool FolderKeyReader::isActiveOnAnyDay() const {
  for (unsigned bit = Sunday; bit <= Saturday; ++bit)
    if (activeBit(bit))
      return true;
  return false;
}

std::string FolderKeyReader::activeFrom() const { return descriptor().active_from(); }
std::string FolderKeyReader::activeTo() const { return descriptor().active_to(); }
std::string FolderKeyReader::activeRegion() const { return descriptor().active_region(); }
std::string FolderKeyReader::activeHoursText() const { return KeyReaderSupport::activeHoursText(descriptor()); }
std::string FolderKeyReader::sessionDate() const { return descriptor().session_date(); }
std::uint32_t FolderKeyReader::sessionDuration() const { return descriptor().session_duration(); }

std::string FolderKeyReader::sessionDurationText() const {
  return KeyReaderSupport::sessionDurationText(descriptor().session_duration());
}

std::string FolderKeyReader::expirationDate() const { return descriptor().expiration_date(); }

std::string FolderKeyReader::expirationDateText() const {
  return KeyReaderSupport::dateText(descriptor().expiration_date(), KeyReaderSupport::ShortDateFormat);
}

std::string FolderKeyReader::password() const { return descriptor().password(); }

bool FolderKeyReader::hasPermission(std::size_t bit) const { return BitSet::test(descriptor().permissions(), bit); }

bool FolderKeyReader::hasNoPermissions() const {
  for (std::size_t bit = 0; bit < FolderPermission::AllBits; ++bit)
    if (hasPermission(bit))
      return false;
  return true;
}

bool FolderKeyReader::equals(const FolderKeyReader &a, const FolderKeyReader &b) {
  const FolderKey &x = *a.m_key;
  const FolderKey &y = *b.m_key;
  if (x.folder_key_folder_id() != y.folder_key_folder_id() ||
      x.folder_key_user_id() != y.folder_key_user_id())
    return false;
  if (x.folder_key_user_last_name() != y.folder_key_user_last_name() ||
      x.folder_key_user_first_name() != y.folder_key_user_first_name() ||
      x.folder_key_user_middle_name() != y.folder_key_user_middle_name())
    return false;
  if (a.userFullName() != b.userFullName() || a.userNameLastFirst() != b.userNameLastFirst())
    return false;
  if (x.folder_key_description() != y.folder_key_description())
    return false;
  if (x.folder_key_folder_name() != y.folder_key_folder_name())
    return false;
  return KeyReaderSupport::sameDescriptor(a.descriptor(), b.descriptor(), FolderPermission::AllBits);
}

bool operator!=(const FolderKeyReader &a, const FolderKeyReader &b) { return !FolderKeyReader::equals(a, b); }
