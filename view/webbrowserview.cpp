#include "webbrowserview.h"

WebBrowserView::WebBrowserView(QWidget *parent) : PlaceholderViewWindow(parent) {}

WebBrowserView::~WebBrowserView() = default;

QUrl WebBrowserView::url() const { return m_url; }

void WebBrowserView::setUrl(const QUrl &url) { m_url = url; }
