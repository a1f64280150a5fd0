#include "messagereaderview.h"

MessageReaderView::MessageReaderView(const vorn::Message &message, QWidget *parent)
    : PlaceholderViewWindow(parent), m_message(message) {}

MessageReaderView::~MessageReaderView() = default;
