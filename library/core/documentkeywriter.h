#pragma once

#include "keyreadersupport.h"
#include "securitydescriptorbits.h"

#include "documentkey.pb.h"

#include <cstddef>
#include <cstdint>
#include <string>

class DocumentKeyReader;

// A write view over a document key the caller keeps alive. The descriptor setters (active
// bits, hours, region, passcode, session duration, expiration date and the permission,
// audit and expiration-action bits) come from KeyDescriptorWriter; each creates an absent
// descriptor first and marks the field it writes present.
class DocumentKeyWriter : public DocumentKeyProxy,
                          public KeyDescriptorWriter<DocumentKey, &DocumentKey::document_key_security_descriptor,
                                                     &DocumentKey::mutable_document_key_security_descriptor> {
public:
  explicit DocumentKeyWriter(DocumentKey &key);
  ~DocumentKeyWriter() override;

  void setDocumentId(std::uint32_t id);  // 0 is ignored
  void setDocumentName(const std::string &name);
  void setDocumentRevision(const std::string &revision);
  void setUserId(std::uint32_t id);               // 0 is ignored
  void setUserLastName(const std::string &name);  // an empty name is ignored
  void setUserFirstName(const std::string &name);
  void setUserMiddleName(const std::string &name);

  // Copies the fields the source holds (ids other than 0, a non-empty last name, the names,
  // description, document name, active bits, hours, region, passcode, permission bits 0 to
  // 11, session duration, expiration date and revision). Never copies the properties,
  // creation date, audits, session date or expiration actions.
  DocumentKeyWriter &assign(const DocumentKeyReader &source);
};
