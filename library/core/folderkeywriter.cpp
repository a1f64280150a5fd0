/*
 * Writes a folder key's own fields and copies one key onto another. The copy reads through a
 * FolderKeyReader and writes mostly through the setters, so their refusals of 0 and of an empty
 * last name hold for copies too.
 */
#include "folderkeywriter.h"

#include "folderkeyreader.h"

FolderKeyWriter::FolderKeyWriter(FolderKey &key) : KeyDescriptorWriter(key) {}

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

// This merges instead of replacing: a field the source lacks keeps its present value in the
// target.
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
  // Bits are written singly, so higher permission bits in the target survive: a target of 128 and
  // a source of 1 give 129.
  assignDescriptor(source, key.folder_key_security_descriptor(), {0, 1, 2, 3, 4, 5, 6});
  return *this;
}
