#pragma once

#include "keyreadersupport.h"
#include "securitydescriptorbits.h"

#include "folderkey.pb.h"

#include <cstddef>
#include <cstdint>
#include <string>

class FolderKeyReader;

// A write view over a folder key the caller keeps alive. The descriptor setters (active
// bits, hours, region, passcode, session duration, expiration date and the permission,
// audit and expiration-action bits) come from KeyDescriptorWriter; each creates an absent
// descriptor first and marks the field it writes present.
class FolderKeyWriter : public FolderKeyProxy,
                        public KeyDescriptorWriter<FolderKey, &FolderKey::folder_key_security_descriptor,
                                                   &FolderKey::mutable_folder_key_security_descriptor> {
public:
  explicit FolderKeyWriter(FolderKey &key);
  ~FolderKeyWriter() override;

  void setFolderId(std::uint32_t id);  // 0 is ignored
  void setFolderName(const std::string &name);
  void setUserId(std::uint32_t id);               // 0 is ignored
  void setUserLastName(const std::string &name);  // an empty name is ignored
  void setUserFirstName(const std::string &name);
  void setUserMiddleName(const std::string &name);

  // Copies the fields the source holds (ids other than 0, a non-empty last name, the names,
  // description, folder name, active bits, hours, region, passcode, permission bits 0 to 6,
  // session duration and expiration date). Never copies the properties, creation date,
  // audits, session date or expiration actions.
  FolderKeyWriter &assign(const FolderKeyReader &source);
};
