#pragma once

// The type of a list or tree item that stands for a record; the record itself rides in the
// item's data under the matching ItemDataRole.
enum ItemType : int {
  HomeFolderItemType = 2001,
  FolderItemType = 2002,
  FolderKeyItemType = 2003,
  DocumentItemType = 2004,
  DocumentKeyItemType = 2005,
  HomeGroupsItemType = 2006,
  GroupItemType = 2007,
  GroupKeyItemType = 2008,
  UserItemType = 2009,
  MessagesItemType = 2012,
  MessageFolderItemType = 2013,
  UserGroupItemType = 2014
};
