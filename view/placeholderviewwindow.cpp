/*
 * Makes closing delete the window, so it must live on the heap.
 */
#include "placeholderviewwindow.h"

PlaceholderViewWindow::PlaceholderViewWindow(QWidget *parent) : AbstractViewWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
}

PlaceholderViewWindow::~PlaceholderViewWindow() = default;
