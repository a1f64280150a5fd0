#include "folderkeywriter.h"

#include "folderkeyreader.h"

FolderKeyWriter::FolderKeyWriter(FolderKey &key) : m_key(&key) {}

FolderKeyWriter::~FolderKeyWriter() = default;

void FolderKeyWriter::setFolderId(std::uint32_t id) {
  if (id != 0)
    m_key->set_folder_key_folder_id(id);
}

void FolderKeyWriter::setFolderName(const std::string &name) { m_key->set_folder_key_folder_name(name); }

void FolderKeyWriter::setUserId(std::uint32_t id) {
  if (id != 0)
    m_key->set_folder_key_user_id(id);
}

void FolderKeyWriter::setUserLastName(const std::string &name) {
  if (!name.empty())
    m_key->set_folder_key_user_last_name(name);
}

void FolderKeyWriter::setUserFirstName(const std::string &name) { m_key->set_folder_key_user_first_name(name); }

void FolderKeyWriter::setUserMiddleName(const std::string &name) { m_key->set_folder_key_user_middle_name(name); }

void FolderKeyWriter::setActiveBit(unsigned bit, bool value) {
  const std::uint32_t word = BitSet::changed(m_key->folder_key_security_descriptor().active(), bit, value);
  m_key->mutable_folder_key_security_descriptor()->set_active(word);
}

void FolderKeyWriter::setActive(bool value) { setActiveBit(ActiveStatus, value); }
void FolderKeyWriter::setActiveInJanuary(bool value) { setActiveBit(January, value); }
void FolderKeyWriter::setActiveInFebruary(bool value) { setActiveBit(February, value); }
void FolderKeyWriter::setActiveInMarch(bool value) { setActiveBit(March, value); }
void FolderKeyWriter::setActiveInApril(bool value) { setActiveBit(April, value); }
void FolderKeyWriter::setActiveInMay(bool value) { setActiveBit(May, value); }
void FolderKeyWriter::setActiveInJune(bool value) { setActiveBit(June, value); }
void FolderKeyWriter::setActiveInJuly(bool value) { setActiveBit(July, value); }
void FolderKeyWriter::setActiveInAugust(bool value) { setActiveBit(August, value); }
void FolderKeyWriter::setActiveInSeptember(bool value) { setActiveBit(September, value); }
void FolderKeyWriter::setActiveInOctober(bool value) { setActiveBit(October, value); }
void FolderKeyWriter::setActiveInNovember(bool value) { setActiveBit(November, value); }
void FolderKeyWriter::setActiveInDecember(bool value) { setActiveBit(December, value); }
void FolderKeyWriter::setActiveOnSunday(bool value) { setActiveBit(Sunday, value); }
void FolderKeyWriter::setActiveOnMonday(bool value) { setActiveBit(Monday, value); }
void FolderKeyWriter::setActiveOnTuesday(bool value) { setActiveBit(Tuesday, value); }
void FolderKeyWriter::setActiveOnWednesday(bool value) { setActiveBit(Wednesday, value); }
void FolderKeyWriter::setActiveOnThursday(bool value) { setActiveBit(Thursday, value); }
void FolderKeyWriter::setActiveOnFriday(bool value) { setActiveBit(Friday, value); }
void FolderKeyWriter::setActiveOnSaturday(bool value) { setActiveBit(Saturday, value); }

void FolderKeyWriter::setActiveFrom(const std::string &timeOfDay) {
  m_key->mutable_folder_key_security_descriptor()->set_active_from(timeOfDay);
}

void FolderKeyWriter::setActiveTo(const std::string &timeOfDay) {
  m_key->mutable_folder_key_security_descriptor()->set_active_to(timeOfDay);
}

void FolderKeyWriter::setActiveRegion(const std::string &region) {
  m_key->mutable_folder_key_security_descriptor()->set_active_region(region);
}

void FolderKeyWriter::setPassword(const std::string &verifier) {
  m_key->mutable_folder_key_security_descriptor()->set_password(verifier);
}

void FolderKeyWriter::setSessionDuration(std::uint32_t seconds) {
  m_key->mutable_folder_key_security_descriptor()->set_session_duration(seconds);
}

void FolderKeyWriter::setExpirationDate(const std::string &dateTime) {
  m_key->mutable_folder_key_security_descriptor()->set_expiration_date(dateTime);
}

// The bit-set setters compute the new word before touching the key, so a refused bit
// leaves even an absent descriptor absent.
void FolderKeyWriter::setPermission(std::size_t bit, bool value) {
  const std::uint32_t word = BitSet::changed(m_key->folder_key_security_descriptor().permissions(), bit, value);
  m_key->mutable_folder_key_security_descriptor()->set_permissions(word);
}

void FolderKeyWriter::setAudit(std::size_t bit, bool value) {
  const std::uint32_t word = BitSet::changed(m_key->folder_key_security_descriptor().audits(), bit, value);
  m_key->mutable_folder_key_security_descriptor()->set_audits(word);
}

void FolderKeyWriter::setExpirationAction(std::size_t bit, bool value) {
  const std::uint32_t word =
      BitSet::changed(m_key->folder_key_security_descriptor().expiration_action(), bit, value);
  m_key->mutable_folder_key_security_descriptor()->set_expiration_action(word);
}

FolderKeyWriter &FolderKeyWriter::assign(const FolderKeyReader &source) {
  const FolderKey &key = *source.m_key;
  if (key.has_folder_key_folder_id())
    setFolderId(source.folderId());
  if (key.has_folder_key_user_id())
    setUserId(source.userId());
  if (key.has_folder_key_user_last_name())
    setUserLastName(source.userLastName());
  if (key.has_folder_key_user_first_name())
    setUserFirstName(source.userFirstName());
  if (key.has_folder_key_user_middle_name())
    setUserMiddleName(source.userMiddleName());
  if (key.has_folder_key_description())
    m_key->set_folder_key_description(source.description());
  if (key.has_folder_key_folder_name())
    setFolderName(source.folderName());

  const SecurityDescriptor &descriptor = key.folder_key_security_descriptor();
  if (descriptor.has_active()) {
    setActive(source.isActive());
    setActiveOnSunday(source.isActiveOnSunday());
    setActiveOnMonday(source.isActiveOnMonday());
    setActiveOnTuesday(source.isActiveOnTuesday());
    setActiveOnWednesday(source.isActiveOnWednesday());
    setActiveOnThursday(source.isActiveOnThursday());
    setActiveOnFriday(source.isActiveOnFriday());
    setActiveOnSaturday(source.isActiveOnSaturday());
    setActiveInJanuary(source.isActiveInJanuary());
    setActiveInFebruary(source.isActiveInFebruary());
    setActiveInMarch(source.isActiveInMarch());
    setActiveInApril(source.isActiveInApril());
    setActiveInMay(source.isActiveInMay());
    setActiveInJune(source.isActiveInJune());
    setActiveInJuly(source.isActiveInJuly());
    setActiveInAugust(source.isActiveInAugust());
    setActiveInSeptember(source.isActiveInSeptember());
    setActiveInOctober(source.isActiveInOctober());
    setActiveInNovember(source.isActiveInNovember());
    setActiveInDecember(source.isActiveInDecember());
  }
  if (descriptor.has_active_from())
    setActiveFrom(source.activeFrom());
  if (descriptor.has_active_to())
    setActiveTo(source.activeTo());
  if (descriptor.has_active_region())
    setActiveRegion(source.activeRegion());
  if (descriptor.has_password())
    setPassword(source.password());
  if (descriptor.has_permissions()) {
    for (std::size_t bit = 0; bit < FolderPermission::AllBits; ++bit)
      setPermission(bit, source.hasPermission(bit));
  }
  if (descriptor.has_session_duration())
    setSessionDuration(source.sessionDuration());
  if (descriptor.has_expiration_date())
    setExpirationDate(source.expirationDate());
  return *this;
}
