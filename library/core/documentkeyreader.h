#pragma once

#include "keyreadersupport.h"
#include "securitydescriptorbits.h"

#include "documentkey.pb.h"

#include <cstddef>
#include <cstdint>
#include <string>

class DocumentKeyWriter;

// A read view over a document key the caller keeps alive. Absent fields and an absent
// descriptor read as their defaults; the date and hours texts throw the date library's
// exceptions for texts that are not dates or times. The descriptor accessors (active bits,
// hours, region, session, expiration, passcode and the DocumentPermission bits, of which
// hasNoPermissions looks at bits 0 to 11) come from KeyDescriptorReader.
class DocumentKeyReader : public DocumentKeyProxy,
                          public KeyDescriptorReader<DocumentKey, &DocumentKey::document_key_security_descriptor,
                                                     DocumentPermission::AllBits> {
public:
  explicit DocumentKeyReader(const DocumentKey &key);
  ~DocumentKeyReader() override;

  std::uint32_t documentId() const;
  std::uint32_t userId() const;
  std::string userLastName() const;
  std::string userFirstName() const;
  std::string userMiddleName() const;
  std::string userFullName() const;
  std::string userNameLastFirst() const;
  std::string description() const;
  std::string creationDateText() const;
  std::string documentName() const;
  std::string documentRevision() const;
  // Empty for the current version; otherwise the first 26 characters of the revision.
  std::string documentRevisionText() const;

  std::string expirationDateText() const;  // "%Y-%m-%d"

  // Whether two keys are the same for editing purposes (the key's properties, creation
  // date, session date, audits and expiration actions are not compared).
  static bool equals(const DocumentKeyReader &a, const DocumentKeyReader &b);

private:
  friend class DocumentKeyWriter;
};

bool operator!=(const DocumentKeyReader &a, const DocumentKeyReader &b);
