#include "documentkeyreader.h"

DocumentKeyReader::DocumentKeyReader(const DocumentKey &key) : m_key(&key) {}

DocumentKeyReader::~DocumentKeyReader() = default;

const SecurityDescriptor &DocumentKeyReader::descriptor() const { return m_key->document_key_security_descriptor(); }

bool DocumentKeyReader::activeBit(unsigned bit) const { return BitSet::test(descriptor().active(), bit); }

std::uint32_t DocumentKeyReader::documentId() const { return m_key->document_key_document_id(); }
std::uint32_t DocumentKeyReader::userId() const { return m_key->document_key_user_id(); }
std::string DocumentKeyReader::userLastName() const { return m_key->document_key_user_last_name(); }
std::string DocumentKeyReader::userFirstName() const { return m_key->document_key_user_first_name(); }
std::string DocumentKeyReader::userMiddleName() const { return m_key->document_key_user_middle_name(); }

std::string DocumentKeyReader::userFullName() const {
  return KeyReaderSupport::fullName(m_key->document_key_user_first_name(), m_key->document_key_user_middle_name(),
                                    m_key->document_key_user_last_name(), m_key->has_document_key_user_middle_name());
}

std::string DocumentKeyReader::userNameLastFirst() const {
  return KeyReaderSupport::nameLastFirst(m_key->document_key_user_first_name(),
                                         m_key->document_key_user_middle_name(),
                                         m_key->document_key_user_last_name(),
                                         m_key->has_document_key_user_middle_name());
}

std::string DocumentKeyReader::description() const { return m_key->document_key_description(); }

std::string DocumentKeyReader::creationDateText() const {
  return KeyReaderSupport::dateText(m_key->document_key_creation_date(), KeyReaderSupport::IsoDateFormat);
}

std::string DocumentKeyReader::documentName() const { return m_key->document_key_document_name(); }
std::string DocumentKeyReader::documentRevision() const { return m_key->document_key_document_revision(); }

std::string DocumentKeyReader::documentRevisionText() const {
  if (!m_key->has_document_key_document_revision())
    return std::string();
  const std::string &revision = m_key->document_key_document_revision();
  if (revision == DateTimeText::OpenEnd)
    return std::string();
  return revision.substr(0, 26);
}

bool DocumentKeyReader::isActive() const { return activeBit(ActiveStatus); }
bool DocumentKeyReader::isActiveInJanuary() const { return activeBit(January); }
bool DocumentKeyReader::isActiveInFebruary() const { return activeBit(February); }
bool DocumentKeyReader::isActiveInMarch() const { return activeBit(March); }
bool DocumentKeyReader::isActiveInApril() const { return activeBit(April); }
bool DocumentKeyReader::isActiveInMay() const { return activeBit(May); }
bool DocumentKeyReader::isActiveInJune() const { return activeBit(June); }
bool DocumentKeyReader::isActiveInJuly() const { return activeBit(July); }
bool DocumentKeyReader::isActiveInAugust() const { return activeBit(August); }
bool DocumentKeyReader::isActiveInSeptember() const { return activeBit(September); }
bool DocumentKeyReader::isActiveInOctober() const { return activeBit(October); }
bool DocumentKeyReader::isActiveInNovember() const { return activeBit(November); }
bool DocumentKeyReader::isActiveInDecember() const { return activeBit(December); }
bool DocumentKeyReader::isActiveOnSunday() const { return activeBit(Sunday); }
bool DocumentKeyReader::isActiveOnMonday() const { return activeBit(Monday); }
bool DocumentKeyReader::isActiveOnTuesday() const { return activeBit(Tuesday); }
bool DocumentKeyReader::isActiveOnWednesday() const { return activeBit(Wednesday); }
bool DocumentKeyReader::isActiveOnThursday() const { return activeBit(Thursday); }
bool DocumentKeyReader::isActiveOnFriday() const { return activeBit(Friday); }
bool DocumentKeyReader::isActiveOnSaturday() const { return activeBit(Saturday); }

bool DocumentKeyReader::isActiveInAnyMonth() const {
  for (unsigned bit = January; bit <= December; ++bit)
    if (activeBit(bit))
      return true;
  return false;
}

bool DocumentKeyReader::isActiveOnAnyDay() const {
  for (unsigned bit = Sunday; bit <= Saturday; ++bit)
    if (activeBit(bit))
      return true;
  return false;
}

std::string DocumentKeyReader::activeFrom() const { return descriptor().active_from(); }
std::string DocumentKeyReader::activeTo() const { return descriptor().active_to(); }
std::string DocumentKeyReader::activeRegion() const { return descriptor().active_region(); }
std::string DocumentKeyReader::activeHoursText() const { return KeyReaderSupport::activeHoursText(descriptor()); }
std::string DocumentKeyReader::sessionDate() const { return descriptor().session_date(); }
std::uint32_t DocumentKeyReader::sessionDuration() const { return descriptor().session_duration(); }

std::string DocumentKeyReader::sessionDurationText() const {
  return KeyReaderSupport::sessionDurationText(descriptor().session_duration());
}

std::string DocumentKeyReader::expirationDate() const { return descriptor().expiration_date(); }

std::string DocumentKeyReader::expirationDateText() const {
  return KeyReaderSupport::dateText(descriptor().expiration_date(), KeyReaderSupport::IsoDateFormat);
}

std::string DocumentKeyReader::password() const { return descriptor().password(); }

bool DocumentKeyReader::hasPermission(std::size_t bit) const { return BitSet::test(descriptor().permissions(), bit); }

bool DocumentKeyReader::hasNoPermissions() const {
  for (std::size_t bit = 0; bit < DocumentPermission::AllBits; ++bit)
    if (hasPermission(bit))
      return false;
  return true;
}

bool DocumentKeyReader::equals(const DocumentKeyReader &a, const DocumentKeyReader &b) {
  const DocumentKey &x = *a.m_key;
  const DocumentKey &y = *b.m_key;
  if (x.document_key_document_id() != y.document_key_document_id() ||
      x.document_key_user_id() != y.document_key_user_id())
    return false;
  if (x.document_key_user_last_name() != y.document_key_user_last_name() ||
      x.document_key_user_first_name() != y.document_key_user_first_name() ||
      x.document_key_user_middle_name() != y.document_key_user_middle_name())
    return false;
  if (a.userFullName() != b.userFullName() || a.userNameLastFirst() != b.userNameLastFirst())
    return false;
  if (x.document_key_description() != y.document_key_description())
    return false;
  if (x.document_key_document_name() != y.document_key_document_name())
    return false;
  if (!KeyReaderSupport::sameDescriptor(a.descriptor(), b.descriptor(), DocumentPermission::AllBits))
    return false;
  return x.document_key_document_revision() == y.document_key_document_revision();
}

bool operator!=(const DocumentKeyReader &a, const DocumentKeyReader &b) { return !DocumentKeyReader::equals(a, b); }
