#pragma once

#include "placeholderviewwindow.h"

#include "folderkey.pb.h"

#include <vector>

// The document browser: the folder tree, the documents and the keys reached through them.
class DocumentBrowserView : public PlaceholderViewWindow {
  Q_OBJECT

public:
  explicit DocumentBrowserView(QWidget *parent = nullptr);
  ~DocumentBrowserView() override;

  // The folder keys this window was given, as shortcuts and as opened keys, in order.
  const std::vector<FolderKey> &shortcutFolderKeys() const { return m_shortcutFolderKeys; }
  const std::vector<FolderKey> &openedFolderKeys() const { return m_openedFolderKeys; }

signals:
  // Adds the key's shortcut to the side pane.
  void addFolderKeyShortcutItem(const FolderKey &folderKey);

public slots:
  // Lists the folder's shared contents reached through the key.
  void openFolderKey(const FolderKey &folderKey);

private slots:
  void keepShortcut(const FolderKey &folderKey);

private:
  std::vector<FolderKey> m_shortcutFolderKeys;
  std::vector<FolderKey> m_openedFolderKeys;
};
