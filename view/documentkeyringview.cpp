#include "documentkeyringview.h"

DocumentKeyringView::DocumentKeyringView(std::uint32_t documentId, const QString &documentName, QWidget *parent)
    : KeyringView(parent), m_id(documentId), m_name(documentName) {}

DocumentKeyringView::~DocumentKeyringView() = default;

void DocumentKeyringView::addKeyItem(const DocumentKey &documentKey) { m_keys.push_back(documentKey); }
