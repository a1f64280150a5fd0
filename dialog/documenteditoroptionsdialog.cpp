#include "documenteditoroptionsdialog.h"

#include "settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString key(const char *name) { return QLatin1String(name); }

}  // namespace

DocumentEditorOptionsDialog::DocumentEditorOptionsDialog(QWidget *parent)
    : QDialog(parent),
      m_standard(makeGroup(tr("StandardToolBarGroupBoxTitle"), true, true)),
      m_formatting(makeGroup(tr("FormattingToolBarGroupBoxTitle"), true, true)),
      m_icon(makeGroup(tr("IconToolBarGroupBoxTitle"), true, true)),
      m_urlAttachments(makeGroup(tr("UrlAttachmentsDockWidgetGroupBoxTitle"), true, false)),
      m_revisionHistory(makeGroup(tr("RevisionHistoryDockWidgetGroupBoxTitle"), false, false)),
      m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Reset,
                                       this)) {
  setWindowTitle(QCoreApplication::translate("QDialog", "DocumentEditorOptionsDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/document_text.png")));
  setMinimumWidth(400);

  auto *grid = new QGridLayout;
  grid->addWidget(m_standard.box, 0, 0);
  grid->addWidget(m_formatting.box, 0, 1);
  grid->addWidget(m_icon.box, 0, 2);
  grid->addWidget(m_urlAttachments.box, 1, 0);
  grid->addWidget(m_revisionHistory.box, 1, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(m_buttonBox);

  Settings settings;
  m_standard.display->setChecked(settings.value(key(StandardToolBarDisplayKey), StandardToolBarDisplayDefault).toBool());
  m_formatting.display->setChecked(
      settings.value(key(FormattingToolBarDisplayKey), FormattingToolBarDisplayDefault).toBool());
  m_icon.display->setChecked(settings.value(key(IconToolBarDisplayKey), IconToolBarDisplayDefault).toBool());
  m_urlAttachments.display->setChecked(
      settings.value(key(UrlAttachmentsDockWidgetDisplayKey), UrlAttachmentsDockWidgetDisplayDefault).toBool());

  showArea(m_standard, settings.value(key(StandardToolBarAreaKey), StandardToolBarAreaDefault).toInt(), 4);
  showArea(m_formatting, settings.value(key(FormattingToolBarAreaKey), FormattingToolBarAreaDefault).toInt(), 4);
  showArea(m_icon, settings.value(key(IconToolBarAreaKey), IconToolBarAreaDefault).toInt(), 4);
  showArea(m_urlAttachments,
           settings.value(key(UrlAttachmentsDockWidgetAreaKey), UrlAttachmentsDockWidgetAreaDefault).toInt(), 8);
  showArea(m_revisionHistory,
           settings.value(key(RevisionHistoryDockWidgetAreaKey), RevisionHistoryDockWidgetAreaDefault).toInt(), 1);

  m_standard.lineBreak->setChecked(settings.value(key(StandardToolBarBreakKey), StandardToolBarBreakDefault).toBool());
  m_formatting.lineBreak->setChecked(
      settings.value(key(FormattingToolBarBreakKey), FormattingToolBarBreakDefault).toBool());
  m_icon.lineBreak->setChecked(settings.value(key(IconToolBarBreakKey), IconToolBarBreakDefault).toBool());

  connect(m_buttonBox, &QDialogButtonBox::accepted, this, &DocumentEditorOptionsDialog::accepted);
  connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_buttonBox, &QDialogButtonBox::clicked, this, &DocumentEditorOptionsDialog::clicked);
}

DocumentEditorOptionsDialog::~DocumentEditorOptionsDialog() = default;

DocumentEditorOptionsDialog::Group DocumentEditorOptionsDialog::makeGroup(const QString &title, bool withDisplay,
                                                                          bool withBreak) {
  Group group;
  group.box = new QGroupBox(title, this);
  auto *layout = new QVBoxLayout(group.box);
  if (withDisplay) {
    group.display = new QCheckBox(tr("DisplayCheckBox"), group.box);
    layout->addWidget(group.display);
  }
  group.left = new QRadioButton(tr("LeftAreaRadioButton"), group.box);
  group.right = new QRadioButton(tr("RightAreaRadioButton"), group.box);
  group.top = new QRadioButton(tr("TopAreaRadioButton"), group.box);
  group.bottom = new QRadioButton(tr("BottomAreaRadioButton"), group.box);
  for (QRadioButton *button : {group.left, group.right, group.top, group.bottom})
    layout->addWidget(button);
  if (withBreak) {
    group.lineBreak = new QCheckBox(tr("BreakCheckBox"), group.box);
    layout->addWidget(group.lineBreak);
  }
  return group;
}

void DocumentEditorOptionsDialog::showArea(const Group &group, int area, int fallback) {
  switch (area == 1 || area == 2 || area == 4 || area == 8 ? area : fallback) {
  case 1:
    group.left->setChecked(true);
    break;
  case 2:
    group.right->setChecked(true);
    break;
  case 4:
    group.top->setChecked(true);
    break;
  default:
    group.bottom->setChecked(true);
    break;
  }
}

int DocumentEditorOptionsDialog::checkedArea(const Group &group) {
  if (group.left->isChecked())
    return 1;
  if (group.right->isChecked())
    return 2;
  if (group.top->isChecked())
    return 4;
  return 8;
}

void DocumentEditorOptionsDialog::showDefaults() {
  m_standard.display->setChecked(StandardToolBarDisplayDefault);
  m_formatting.display->setChecked(FormattingToolBarDisplayDefault);
  m_icon.display->setChecked(IconToolBarDisplayDefault);
  m_urlAttachments.display->setChecked(UrlAttachmentsDockWidgetDisplayDefault);
  showArea(m_standard, StandardToolBarAreaDefault, 4);
  showArea(m_formatting, FormattingToolBarAreaDefault, 4);
  showArea(m_icon, IconToolBarAreaDefault, 4);
  showArea(m_urlAttachments, UrlAttachmentsDockWidgetAreaDefault, 8);
  showArea(m_revisionHistory, RevisionHistoryDockWidgetAreaDefault, 1);
  m_standard.lineBreak->setChecked(StandardToolBarBreakDefault);
  m_formatting.lineBreak->setChecked(FormattingToolBarBreakDefault);
  m_icon.lineBreak->setChecked(IconToolBarBreakDefault);
}

void DocumentEditorOptionsDialog::accepted() {
  Settings settings;
  settings.setValue(key(StandardToolBarDisplayKey), m_standard.display->isChecked());
  settings.setValue(key(FormattingToolBarDisplayKey), m_formatting.display->isChecked());
  settings.setValue(key(IconToolBarDisplayKey), m_icon.display->isChecked());
  settings.setValue(key(UrlAttachmentsDockWidgetDisplayKey), m_urlAttachments.display->isChecked());
  settings.setValue(key(StandardToolBarAreaKey), checkedArea(m_standard));
  settings.setValue(key(FormattingToolBarAreaKey), checkedArea(m_formatting));
  settings.setValue(key(IconToolBarAreaKey), checkedArea(m_icon));
  settings.setValue(key(UrlAttachmentsDockWidgetAreaKey), checkedArea(m_urlAttachments));
  settings.setValue(key(RevisionHistoryDockWidgetAreaKey), checkedArea(m_revisionHistory));
  settings.setValue(key(StandardToolBarBreakKey), m_standard.lineBreak->isChecked());
  settings.setValue(key(FormattingToolBarBreakKey), m_formatting.lineBreak->isChecked());
  settings.setValue(key(IconToolBarBreakKey), m_icon.lineBreak->isChecked());
  accept();
}

void DocumentEditorOptionsDialog::rejected() { reject(); }

void DocumentEditorOptionsDialog::clicked(QAbstractButton *button) {
  if (button == m_buttonBox->button(QDialogButtonBox::Reset))
    showDefaults();
}
