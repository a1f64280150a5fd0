#include "documentkeysview.h"

DocumentKeysView::DocumentKeysView(QWidget *parent) : PlaceholderViewWindow(parent) {}

DocumentKeysView::~DocumentKeysView() = default;
