/*
 * Reads one folder key through protobuf accessors and turns its stored values into display texts.
 * Names and dates are formatted by KeyReaderSupport, while anything from the security descriptor
 * goes through the inherited base. The comparison combines both halves, the key's own fields first
 * and the descriptor last.
 */
#include "folderkeyreader.h"

FolderKeyReader::FolderKeyReader(const FolderKey &key) : KeyDescriptorReader(key) {}

FolderKeyReader::~FolderKeyReader() = default;

std::uint32_t FolderKeyReader::folderId() const { return m_key->folder_key_folder_id(); }
std::uint32_t FolderKeyReader::userId() const { return m_key->folder_key_user_id(); }
std::string FolderKeyReader::userLastName() const { return m_key->folder_key_user_last_name(); }
std::string FolderKeyReader::userFirstName() const { return m_key->folder_key_user_first_name(); }
std::string FolderKeyReader::userMiddleName() const { return m_key->folder_key_user_middle_name(); }

// The has_ flag, not the text, decides whether a middle name takes part.
std::string FolderKeyReader::userFullName() const {
  return KeyReaderSupport::fullName(m_key->folder_key_user_first_name(), m_key->folder_key_user_middle_name(),
                                    m_key->folder_key_user_last_name(), m_key->has_folder_key_user_middle_name());
}

std::string FolderKeyReader::userNameLastFirst() const {
  return KeyReaderSupport::nameLastFirst(m_key->folder_key_user_first_name(), m_key->folder_key_user_middle_name(),
                                         m_key->folder_key_user_last_name(), m_key->has_folder_key_user_middle_name());
}

std::string FolderKeyReader::description() const { return m_key->folder_key_description(); }

// An empty creation date throws std::invalid_argument here instead of giving an empty text.
std::string FolderKeyReader::creationDateText() const {
  return KeyReaderSupport::dateText(m_key->folder_key_creation_date(), KeyReaderSupport::IsoDateFormat);
}

std::string FolderKeyReader::folderName() const { return m_key->folder_key_folder_name(); }

std::string FolderKeyReader::expirationDateText() const {
  return KeyReaderSupport::dateText(descriptor().expiration_date(), KeyReaderSupport::ShortDateFormat);
}

bool FolderKeyReader::equals(const FolderKeyReader &a, const FolderKeyReader &b) {
  const FolderKey &x = *a.m_key;
  const FolderKey &y = *b.m_key;
  if (x.folder_key_folder_id() != y.folder_key_folder_id() || x.folder_key_user_id() != y.folder_key_user_id())
    return false;
  if (x.folder_key_user_last_name() != y.folder_key_user_last_name() ||
      x.folder_key_user_first_name() != y.folder_key_user_first_name() ||
      x.folder_key_user_middle_name() != y.folder_key_user_middle_name())
    return false;
  // The plain name comparison cannot tell an absent middle name from one set to empty. These texts
  // can, since the absent one gives "First Last" and the empty one gives two spaces between the
  // names.
  if (a.userFullName() != b.userFullName() || a.userNameLastFirst() != b.userNameLastFirst())
    return false;
  if (x.folder_key_description() != y.folder_key_description())
    return false;
  if (x.folder_key_folder_name() != y.folder_key_folder_name())
    return false;
  return sameDescriptor(a, b);
}

// Being the negation of equals, it also yields false for keys that differ only in fields equals
// skips, such as the creation date.
bool operator!=(const FolderKeyReader &a, const FolderKeyReader &b) { return !FolderKeyReader::equals(a, b); }
