#include "usergroupbrowserview.h"

UserGroupBrowserView::UserGroupBrowserView(QWidget *parent) : PlaceholderViewWindow(parent) {}

UserGroupBrowserView::~UserGroupBrowserView() = default;
