/*
 * Tests and changes single bits of stored 32-bit words as if they were 64 bits wide, and maps
 * permission bit numbers to the translation keys of their labels. Both bit operations go through
 * one widening step that refuses a bit number of 64 or more, so they share the same range rule.
 * The label lookups hold no state and return string constants, or nullptr for a number without a
 * label.
 */
#include "securitydescriptorbits.h"

#include <bitset>
#include <stdexcept>

namespace {

// The wording a reader of a log or a test sees is the same whatever standard library
// built the program.
std::bitset<64> widen(std::uint32_t word, std::size_t bit) {
  // The subscript of std::bitset does not check its index, so the range has to be checked here,
  // before either caller uses it.
  if (bit >= 64)
    throw std::out_of_range("invalid bitset<N> position");
  return std::bitset<64>(word);
}

}  // namespace

namespace BitSet {

bool test(std::uint32_t word, std::size_t bit) { return widen(word, bit)[bit]; }

std::uint32_t changed(std::uint32_t word, std::size_t bit, bool value) {
  std::bitset<64> set = widen(word, bit);
  set[bit] = value;
  // Only this call can have set an upper bit, since the widened word starts with them clear.
  // Setting bit 32 would give 0x100000000, which does not fit the result; clearing bit 32 changes
  // nothing and passes.
  if ((set >> 32).any())
    throw std::overflow_error("bitset<N> overflow");
  return static_cast<std::uint32_t>(set.to_ullong());
}

}  // namespace BitSet

const char *documentPermissionLabelKey(unsigned bit) {
  switch (bit) {
  case DocumentPermission::View:
    return "PermissionViewDocumentContents";
  case DocumentPermission::Update:
    return "PermissionUpdateDocument";
  case DocumentPermission::Search:
    return "PermissionSearchDocumentContents";
  case DocumentPermission::CopyFromClipboard:
    return "PermissionCopyDocumentContentsFromClipboard";
  case DocumentPermission::CopyToClipboard:
    return "PermissionCopyDocumentContentsToClipboard";
  case DocumentPermission::ExportToTextFile:
    return "PermissionExportDocumentContentsToTextFile";
  case DocumentPermission::ExportToPdfFile:
    return "PermissionExportDocumentContentsToPdfFile";
  case DocumentPermission::Print:
    return "PermissionPrintDocumentContents";
  default:
    return nullptr;
  }
}

// Bits 1 to 5 have no label, so a loop over the bits below FolderPermission::AllBits must expect
// nullptr.
const char *folderPermissionLabelKey(unsigned bit) {
  switch (bit) {
  case FolderPermission::View:
    return "PermissionViewFolderContents";
  case FolderPermission::Search:
    return "PermissionSearchFolderContents";
  default:
    return nullptr;
  }
}

// Numbers are not shared between record kinds: 7 is Search here but CopyFromClipboard for
// documents.
const char *messagePermissionLabelKey(unsigned bit) {
  switch (bit) {
  case MessagePermission::View:
    return "PermissionViewMessageContents";
  case MessagePermission::CopyToClipboard:
    return "PermissionCopyMessageContentsToClipboard";
  case MessagePermission::ExportToTextFile:
    return "PermissionExportMessageContentsToTextFile";
  case MessagePermission::ExportToPdfFile:
    return "PermissionExportMessageContentsToPdfFile";
  case MessagePermission::Print:
    return "PermissionPrintMessageContents";
  case MessagePermission::Search:
    return "PermissionSearchMessageContents";
  case MessagePermission::Reply:
    return "PermissionReply";
  case MessagePermission::ReplyAll:
    return "PermissionReplyAll";
  case MessagePermission::Forward:
    return "PermissionForward";
  default:
    return nullptr;
  }
}

DocumentKeyProxy::~DocumentKeyProxy() = default;
FolderKeyProxy::~FolderKeyProxy() = default;
