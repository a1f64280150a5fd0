#include "messageeditorview.h"

MessageEditorView::MessageEditorView(const vorn::Message &message, QWidget *parent)
    : PlaceholderViewWindow(parent), m_message(message) {}

MessageEditorView::~MessageEditorView() = default;
