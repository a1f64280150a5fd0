/*
 * Turns a document key into plain values and display texts. Simple accessors hand back the stored
 * field, while composed names and dates go through KeyReaderSupport and the descriptor comes from
 * the KeyDescriptorReader base. equals() combines stored fields, both composed names and
 * sameDescriptor(), and operator!= is its negation.
 */
#include "documentkeyreader.h"

DocumentKeyReader::DocumentKeyReader(const DocumentKey &key) : KeyDescriptorReader(key) {}

DocumentKeyReader::~DocumentKeyReader() = default;

std::uint32_t DocumentKeyReader::documentId() const { return m_key->document_key_document_id(); }
std::uint32_t DocumentKeyReader::userId() const { return m_key->document_key_user_id(); }
std::string DocumentKeyReader::userLastName() const { return m_key->document_key_user_last_name(); }
std::string DocumentKeyReader::userFirstName() const { return m_key->document_key_user_first_name(); }
std::string DocumentKeyReader::userMiddleName() const { return m_key->document_key_user_middle_name(); }

// Presence of the middle name is passed separately because an absent one reads as its default text
// and could not be told apart by the text alone.
std::string DocumentKeyReader::userFullName() const {
  return KeyReaderSupport::fullName(m_key->document_key_user_first_name(), m_key->document_key_user_middle_name(),
                                    m_key->document_key_user_last_name(), m_key->has_document_key_user_middle_name());
}

std::string DocumentKeyReader::userNameLastFirst() const {
  return KeyReaderSupport::nameLastFirst(m_key->document_key_user_first_name(), m_key->document_key_user_middle_name(),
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
  // The open-end text marks the current version, which has no revision date to show.
  if (revision == DateTimeText::OpenEnd)
    return std::string();
  // Cuts by position without parsing: "2024-01-02 03:04:05.123456+00" loses its "+00", and a text
  // of 26 characters or fewer comes back whole.
  return revision.substr(0, 26);
}

std::string DocumentKeyReader::expirationDateText() const {
  return KeyReaderSupport::dateText(descriptor().expiration_date(), KeyReaderSupport::IsoDateFormat);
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
  // The composed names also depend on whether a middle name is present, which the field
  // comparisons above do not see.
  if (a.userFullName() != b.userFullName() || a.userNameLastFirst() != b.userNameLastFirst())
    return false;
  if (x.document_key_description() != y.document_key_description())
    return false;
  if (x.document_key_document_name() != y.document_key_document_name())
    return false;
  if (!sameDescriptor(a, b))
    return false;
  // Compares the full stored text, not documentRevisionText(), so revisions that differ only after
  // character 26 are unequal although they display alike.
  return x.document_key_document_revision() == y.document_key_document_revision();
}

bool operator!=(const DocumentKeyReader &a, const DocumentKeyReader &b) { return !DocumentKeyReader::equals(a, b); }
