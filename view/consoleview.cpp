#include "consoleview.h"

ConsoleView::ConsoleView(QWidget *parent) : PlaceholderViewWindow(parent) {}

ConsoleView::~ConsoleView() = default;
