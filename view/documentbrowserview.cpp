#include "documentbrowserview.h"

DocumentBrowserView::DocumentBrowserView(QWidget *parent) : PlaceholderViewWindow(parent) {
  connect(this, &DocumentBrowserView::addFolderKeyShortcutItem, this, &DocumentBrowserView::keepShortcut);
}

DocumentBrowserView::~DocumentBrowserView() = default;

void DocumentBrowserView::openFolderKey(const FolderKey &folderKey) { m_openedFolderKeys.push_back(folderKey); }

void DocumentBrowserView::keepShortcut(const FolderKey &folderKey) { m_shortcutFolderKeys.push_back(folderKey); }
