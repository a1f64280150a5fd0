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
// exceptions for texts that are not dates or times. The descriptor accessors (active bits,
// hours, region, session, expiration, passcode and the FolderPermission bits, of which
// hasNoPermissions looks at bits 0 to 6) come from KeyDescriptorReader.
class FolderKeyReader
    : public FolderKeyProxy,
      public KeyDescriptorReader<FolderKey, &FolderKey::folder_key_security_descriptor, FolderPermission::AllBits> {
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

  std::string expirationDateText() const;  // "%m/%d/%y"

  // Whether two keys are the same for editing purposes (the key's properties, creation
  // date, session date, audits and expiration actions are not compared).
  static bool equals(const FolderKeyReader &a, const FolderKeyReader &b);

private:
  friend class FolderKeyWriter;
};

bool operator!=(const FolderKeyReader &a, const FolderKeyReader &b);
