#include "documentkeywriter.h"

#include "documentkeyreader.h"

DocumentKeyWriter::DocumentKeyWriter(DocumentKey &key) : m_key(&key) {}

DocumentKeyWriter::~DocumentKeyWriter() = default;

void DocumentKeyWriter::setDocumentId(std::uint32_t id) {
  if (id != 0)
    m_key->set_document_key_document_id(id);
}

void DocumentKeyWriter::setDocumentName(const std::string &name) { m_key->set_document_key_document_name(name); }

void DocumentKeyWriter::setDocumentRevision(const std::string &revision) {
  m_key->set_document_key_document_revision(revision);
}

void DocumentKeyWriter::setUserId(std::uint32_t id) {
  if (id != 0)
    m_key->set_document_key_user_id(id);
}

void DocumentKeyWriter::setUserLastName(const std::string &name) {
  if (!name.empty())
    m_key->set_document_key_user_last_name(name);
}

void DocumentKeyWriter::setUserFirstName(const std::string &name) { m_key->set_document_key_user_first_name(name); }

void DocumentKeyWriter::setUserMiddleName(const std::string &name) { m_key->set_document_key_user_middle_name(name); }

void DocumentKeyWriter::setActiveBit(unsigned bit, bool value) {
  const std::uint32_t word = BitSet::changed(m_key->document_key_security_descriptor().active(), bit, value);
  m_key->mutable_document_key_security_descriptor()->set_active(word);
}

void DocumentKeyWriter::setActive(bool value) { setActiveBit(ActiveStatus, value); }
void DocumentKeyWriter::setActiveInJanuary(bool value) { setActiveBit(January, value); }
void DocumentKeyWriter::setActiveInFebruary(bool value) { setActiveBit(February, value); }
void DocumentKeyWriter::setActiveInMarch(bool value) { setActiveBit(March, value); }
void DocumentKeyWriter::setActiveInApril(bool value) { setActiveBit(April, value); }
void DocumentKeyWriter::setActiveInMay(bool value) { setActiveBit(May, value); }
void DocumentKeyWriter::setActiveInJune(bool value) { setActiveBit(June, value); }
void DocumentKeyWriter::setActiveInJuly(bool value) { setActiveBit(July, value); }
void DocumentKeyWriter::setActiveInAugust(bool value) { setActiveBit(August, value); }
void DocumentKeyWriter::setActiveInSeptember(bool value) { setActiveBit(September, value); }
void DocumentKeyWriter::setActiveInOctober(bool value) { setActiveBit(October, value); }
void DocumentKeyWriter::setActiveInNovember(bool value) { setActiveBit(November, value); }
void DocumentKeyWriter::setActiveInDecember(bool value) { setActiveBit(December, value); }
void DocumentKeyWriter::setActiveOnSunday(bool value) { setActiveBit(Sunday, value); }
void DocumentKeyWriter::setActiveOnMonday(bool value) { setActiveBit(Monday, value); }
void DocumentKeyWriter::setActiveOnTuesday(bool value) { setActiveBit(Tuesday, value); }
void DocumentKeyWriter::setActiveOnWednesday(bool value) { setActiveBit(Wednesday, value); }
void DocumentKeyWriter::setActiveOnThursday(bool value) { setActiveBit(Thursday, value); }
void DocumentKeyWriter::setActiveOnFriday(bool value) { setActiveBit(Friday, value); }
void DocumentKeyWriter::setActiveOnSaturday(bool value) { setActiveBit(Saturday, value); }

void DocumentKeyWriter::setActiveFrom(const std::string &timeOfDay) {
  m_key->mutable_document_key_security_descriptor()->set_active_from(timeOfDay);
}

void DocumentKeyWriter::setActiveTo(const std::string &timeOfDay) {
  m_key->mutable_document_key_security_descriptor()->set_active_to(timeOfDay);
}

void DocumentKeyWriter::setActiveRegion(const std::string &region) {
  m_key->mutable_document_key_security_descriptor()->set_active_region(region);
}

void DocumentKeyWriter::setPassword(const std::string &verifier) {
  m_key->mutable_document_key_security_descriptor()->set_password(verifier);
}

void DocumentKeyWriter::setSessionDuration(std::uint32_t seconds) {
  m_key->mutable_document_key_security_descriptor()->set_session_duration(seconds);
}

void DocumentKeyWriter::setExpirationDate(const std::string &dateTime) {
  m_key->mutable_document_key_security_descriptor()->set_expiration_date(dateTime);
}

// The bit-set setters compute the new word before touching the key, so a refused bit
// leaves even an absent descriptor absent.
void DocumentKeyWriter::setPermission(std::size_t bit, bool value) {
  const std::uint32_t word = BitSet::changed(m_key->document_key_security_descriptor().permissions(), bit, value);
  m_key->mutable_document_key_security_descriptor()->set_permissions(word);
}

void DocumentKeyWriter::setAudit(std::size_t bit, bool value) {
  const std::uint32_t word = BitSet::changed(m_key->document_key_security_descriptor().audits(), bit, value);
  m_key->mutable_document_key_security_descriptor()->set_audits(word);
}

void DocumentKeyWriter::setExpirationAction(std::size_t bit, bool value) {
  const std::uint32_t word =
      BitSet::changed(m_key->document_key_security_descriptor().expiration_action(), bit, value);
  m_key->mutable_document_key_security_descriptor()->set_expiration_action(word);
}

DocumentKeyWriter &DocumentKeyWriter::assign(const DocumentKeyReader &source) {
  const DocumentKey &key = *source.m_key;
  if (key.has_document_key_document_id())
    setDocumentId(source.documentId());
  if (key.has_document_key_user_id())
    setUserId(source.userId());
  if (key.has_document_key_user_last_name())
    setUserLastName(source.userLastName());
  if (key.has_document_key_user_first_name())
    setUserFirstName(source.userFirstName());
  if (key.has_document_key_user_middle_name())
    setUserMiddleName(source.userMiddleName());
  if (key.has_document_key_description())
    m_key->set_document_key_description(source.description());
  if (key.has_document_key_document_name())
    setDocumentName(source.documentName());

  const SecurityDescriptor &descriptor = key.document_key_security_descriptor();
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
    const std::size_t order[] = {0, 2, 3, 4, 5, 9, 10, 11, 1, 8, 7, 6};
    for (std::size_t bit : order)
      setPermission(bit, source.hasPermission(bit));
  }
  if (descriptor.has_session_duration())
    setSessionDuration(source.sessionDuration());
  if (descriptor.has_expiration_date())
    setExpirationDate(source.expirationDate());
  if (key.has_document_key_document_revision())
    setDocumentRevision(source.documentRevision());
  return *this;
}
