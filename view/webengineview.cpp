/*
 * Builds one find dialog along with the view and shows that same instance on every request.
 */
#include "webengineview.h"

#include "findtextdialog.h"
#include "gui/lib/prompter.h"

WebEngineView::WebEngineView(QWidget *parent) : QWebEngineView(parent), m_findTextDialog(new FindTextDialog(this)) {}

WebEngineView::~WebEngineView() = default;

void WebEngineView::showFindTextDialog() { Prompter::exec(*m_findTextDialog); }
