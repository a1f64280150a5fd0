#include "folderkeyringview.h"

FolderKeyringView::FolderKeyringView(std::uint32_t folderId, const QString &folderName, QWidget *parent)
    : KeyringView(parent), m_id(folderId), m_name(folderName) {}

FolderKeyringView::~FolderKeyringView() = default;

void FolderKeyringView::addKeyItem(const FolderKey &folderKey) { m_keys.push_back(folderKey); }
