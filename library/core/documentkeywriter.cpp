/*
 * Writes document key fields singly or, through assign(), copies them from a reader. Zero ids and
 * an empty last name leave the stored value alone, whereas the other name setters store an empty
 * text too.
 */
#include "documentkeywriter.h"

#include "documentkeyreader.h"

DocumentKeyWriter::DocumentKeyWriter(DocumentKey &key) : KeyDescriptorWriter(key) {}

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

// Merges instead of replacing: a field absent from the source keeps this key's value. Going
// through the setters keeps their guards, so a source id of 0 does not overwrite 42, while an
// empty first name that is present does clear the old one.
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
  // The list names each permission bit from 0 to 11 once; a new bit to be copied has to be added
  // here.
  assignDescriptor(source, key.document_key_security_descriptor(), {0, 2, 3, 4, 5, 9, 10, 11, 1, 8, 7, 6});
  if (key.has_document_key_document_revision())
    setDocumentRevision(source.documentRevision());
  return *this;
}
