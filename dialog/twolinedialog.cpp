/*
 * Builds a bare two-field form: the constructor creates the widgets, lays them out and wires the
 * buttons, but sets no text, so labels and buttons stay blank until a derived dialog fills them
 * through the protected pointers.
 */
#include "twolinedialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int MinimumWidth = 400;
constexpr int LineMinimumHeight = 10;
}  // namespace

TwoLineDialog::TwoLineDialog(QWidget *parent)
    : QDialog(parent),
      m_firstLabel(new QLabel(this)),
      m_secondLabel(new QLabel(this)),
      m_firstLineEdit(new QLineEdit(this)),
      m_secondLineEdit(new QLineEdit(this)),
      m_okButton(new QPushButton(this)),
      m_cancelButton(new QPushButton(this)) {
  // With a buddy set, a mnemonic in the text a label is given later ("&Name") moves the focus to
  // the line edit beside it.
  m_firstLabel->setBuddy(m_firstLineEdit);
  m_secondLabel->setBuddy(m_secondLineEdit);

  auto *grid = new QGridLayout;
  grid->addWidget(m_firstLabel, 0, 0);
  grid->addWidget(m_firstLineEdit, 0, 1);
  grid->addWidget(m_secondLabel, 1, 0);
  grid->addWidget(m_secondLineEdit, 1, 1);

  auto *line = new QFrame(this);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setMinimumHeight(LineMinimumHeight);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(m_okButton);
  buttons->addStretch();
  buttons->addWidget(m_cancelButton);

  auto *layout = new QVBoxLayout(this);
  // The grid and the button row have no parent until they are added here.
  layout->addLayout(grid);
  layout->addWidget(line);
  layout->addLayout(buttons);

  setMinimumWidth(MinimumWidth);
  connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TwoLineDialog::~TwoLineDialog() = default;
