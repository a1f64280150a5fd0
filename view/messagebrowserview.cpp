#include "messagebrowserview.h"

MessageBrowserView::MessageBrowserView(QWidget *parent) : PlaceholderViewWindow(parent) {}

MessageBrowserView::~MessageBrowserView() = default;
