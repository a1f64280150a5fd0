#include "documenteditorview.h"

DocumentEditorView::DocumentEditorView(const Document &document, QWidget *parent)
    : PlaceholderViewWindow(parent), m_document(document) {}

DocumentEditorView::~DocumentEditorView() = default;
