#include "folderkeysview.h"

FolderKeysView::FolderKeysView(QWidget *parent) : PlaceholderViewWindow(parent) {}

FolderKeysView::~FolderKeysView() = default;
