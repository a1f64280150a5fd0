/*
 * Searches the page of a web view for the text typed, with the direction and the case rule taken
 * from two pairs of radio buttons. The constructor lays out the controls and sets the defaults;
 * find() hands the text and findFlags() to the web engine and returns at once. The result arrives
 * later in a callback, which speaks up only when nothing was found. The view is the dialog's
 * parent, so Qt deletes the dialog with it.
 */
#include "findtextdialog.h"

#include "gui/lib/prompter.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWebEngineView>

FindTextDialog::FindTextDialog(QWebEngineView *view)
    : QDialog(view),
      m_view(view),
      m_lineEdit(new QLineEdit(this)),
      m_searchForwardButton(new QRadioButton(tr("SearchForward"), this)),
      m_searchBackwardButton(new QRadioButton(tr("SearchBackward"), this)),
      m_caseSensitiveButton(new QRadioButton(tr("CaseSensitive"), this)),
      m_caseInsensitiveButton(new QRadioButton(tr("CaseInsensitive"), this)),
      m_findButton(new QPushButton(tr("Find"), this)),
      m_closeButton(new QPushButton(tr("Close"), this)) {
  setWindowTitle(tr("FindDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/magnifying_glass.png")));
  setMinimumWidth(320);
  // The object names let the controls be reached with findChild, as the members are private.
  m_lineEdit->setObjectName(QStringLiteral("findText"));
  m_searchForwardButton->setObjectName(QStringLiteral("searchForward"));
  m_searchBackwardButton->setObjectName(QStringLiteral("searchBackward"));
  m_caseSensitiveButton->setObjectName(QStringLiteral("caseSensitive"));
  m_caseInsensitiveButton->setObjectName(QStringLiteral("caseInsensitive"));
  m_findButton->setObjectName(QStringLiteral("find"));
  m_closeButton->setObjectName(QStringLiteral("close"));

  auto *textFrame = new QFrame(this);
  textFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  auto *textLayout = new QHBoxLayout(textFrame);
  textLayout->addWidget(m_lineEdit);
  textLayout->addWidget(m_findButton);

  const QString groupStyle = QStringLiteral("QGroupBox { border: 1px solid gray; }");
  // Radio buttons exclude one another among the children of one parent. They start as children of
  // the dialog, and the layout of each group box moves its two under that box. Without the two
  // boxes, choosing backward would clear the case choice.
  auto *directionBox = new QGroupBox(this);
  directionBox->setStyleSheet(groupStyle);
  auto *directionLayout = new QVBoxLayout(directionBox);
  directionLayout->addWidget(m_searchForwardButton);
  directionLayout->addWidget(m_searchBackwardButton);
  auto *caseBox = new QGroupBox(this);
  caseBox->setStyleSheet(groupStyle);
  auto *caseLayout = new QVBoxLayout(caseBox);
  caseLayout->addWidget(m_caseInsensitiveButton);
  caseLayout->addWidget(m_caseSensitiveButton);
  // Made without a parent; addLayout below hands it to the dialog's layout, which then owns it.
  auto *optionsLayout = new QHBoxLayout;
  optionsLayout->addWidget(directionBox);
  optionsLayout->addWidget(caseBox);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(textFrame);
  layout->addLayout(optionsLayout);
  layout->addWidget(m_closeButton, 0, Qt::AlignRight);

  // Checked only after the pairs are apart: while all four buttons shared one parent, checking the
  // second would have unchecked the first.
  m_searchForwardButton->setChecked(true);
  m_caseInsensitiveButton->setChecked(true);
  // Return in the line edit then starts a search.
  m_findButton->setDefault(true);
  connect(m_findButton, &QPushButton::clicked, this, &FindTextDialog::find);
  // accept() hides the dialog without deleting it by itself, so an answer can still arrive while
  // it is closed.
  connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

FindTextDialog::~FindTextDialog() = default;

// Forward and without case are the engine's defaults and need no flag, so the initial choice gives
// an empty set. Backward with case gives FindBackward | FindCaseSensitively.
QWebEnginePage::FindFlags FindTextDialog::findFlags() const {
  QWebEnginePage::FindFlags flags;
  if (m_searchBackwardButton->isChecked())
    flags |= QWebEnginePage::FindBackward;
  if (m_caseSensitiveButton->isChecked())
    flags |= QWebEnginePage::FindCaseSensitively;
  return flags;
}

void FindTextDialog::find() {
  // The engine answers later: the box stands over this dialog while it is open, else over the
  // window searched, and says nothing once the dialog is gone.
  m_view->page()->findText(m_lineEdit->text(), findFlags(), [self = QPointer<FindTextDialog>(this)](bool found) {
    if (found || self.isNull())
      return;
    QWidget *over = self->isVisible() ? static_cast<QWidget *>(self.data()) : self->m_view->window();
    Prompter::information(over, QString(), FindTextDialog::tr("TextNotFound"), QMessageBox::Ok);
  });
}
