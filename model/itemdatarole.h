#pragma once

#include <Qt>

// Data roles under which an item or model row keeps its record as a variant; role 256
// (Qt::UserRole) holds an auxiliary value.
enum ItemDataRole : int {
  AuxiliaryDataRole = Qt::UserRole,
  FolderDataRole = 257,
  FolderKeyDataRole = 258,
  DocumentDataRole = 259,
  DocumentKeyDataRole = 260,
  GroupDataRole = 261,
  GroupKeyDataRole = 262,
  UserDataRole = 263,
  MessageDataRole = 265,
  MessageFolderDataRole = 266,
  UserGroupDataRole = 267
};
