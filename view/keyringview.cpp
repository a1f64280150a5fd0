#include "keyringview.h"

KeyringView::KeyringView(QWidget *parent) : PlaceholderViewWindow(parent) {}

KeyringView::~KeyringView() = default;
