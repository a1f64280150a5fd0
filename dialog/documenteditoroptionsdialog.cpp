/*
 * Lets the user choose where three tool bars and two dock widgets of the document editor sit and,
 * where offered, whether they are shown and start a new line. Each is a Group that pairs its
 * widgets with the settings keys and defaults behind them. The constructor loads the stored values
 * through showValues, Reset sends the defaults down the same path, and only Save writes, in
 * accepted. A null display or break key means that the group lacks that option, and loading,
 * showing and saving pass over it.
 */
#include "documenteditoroptionsdialog.h"

#include "gui/lib/settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QVariant>

namespace {

QString key(const char *name) { return QLatin1String(name); }

}  // namespace

// makeGroup runs while the members are still being set up, so it may rely on the QDialog base but
// not on m_buttonBox or a later group.
DocumentEditorOptionsDialog::DocumentEditorOptionsDialog(QWidget *parent)
    : QDialog(parent),
      m_standard(makeGroup(tr("StandardToolBarGroupBoxTitle"),
                           {StandardToolBarDisplayKey, StandardToolBarDisplayDefault, StandardToolBarAreaKey,
                            StandardToolBarAreaDefault, StandardToolBarBreakKey, StandardToolBarBreakDefault})),
      m_formatting(makeGroup(tr("FormattingToolBarGroupBoxTitle"),
                             {FormattingToolBarDisplayKey, FormattingToolBarDisplayDefault, FormattingToolBarAreaKey,
                              FormattingToolBarAreaDefault, FormattingToolBarBreakKey, FormattingToolBarBreakDefault})),
      m_icon(makeGroup(tr("IconToolBarGroupBoxTitle"),
                       {IconToolBarDisplayKey, IconToolBarDisplayDefault, IconToolBarAreaKey, IconToolBarAreaDefault,
                        IconToolBarBreakKey, IconToolBarBreakDefault})),
      m_urlAttachments(
          makeGroup(tr("UrlAttachmentsDockWidgetGroupBoxTitle"),
                    {UrlAttachmentsDockWidgetDisplayKey, UrlAttachmentsDockWidgetDisplayDefault,
                     UrlAttachmentsDockWidgetAreaKey, UrlAttachmentsDockWidgetAreaDefault, nullptr, false})),
      m_revisionHistory(makeGroup(
          tr("RevisionHistoryDockWidgetGroupBoxTitle"),
          {nullptr, false, RevisionHistoryDockWidgetAreaKey, RevisionHistoryDockWidgetAreaDefault, nullptr, false})),
      m_buttonBox(
          new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, this)) {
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
  // A null name is not looked up: the fallback comes back, and showValues drops it because the
  // group has no such widget.
  const auto stored = [&settings](const char *name, const QVariant &fallback) {
    return name != nullptr ? settings.value(key(name), fallback) : fallback;
  };
  for (const Group *group : groups()) {
    const Keys &keys = group->keys;
    // toInt gives 0 for text that is not a number, and showValues then picks the group's default
    // area.
    showValues(*group, stored(keys.display, keys.displayDefault).toBool(), stored(keys.area, keys.areaDefault).toInt(),
               stored(keys.lineBreak, keys.lineBreakDefault).toBool());
  }

  connect(m_buttonBox, &QDialogButtonBox::accepted, this, &DocumentEditorOptionsDialog::accepted);
  connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // clicked fires for Save and Cancel as well, so the slot has to filter; Reset needs it because
  // its role emits neither accepted nor rejected.
  connect(m_buttonBox, &QDialogButtonBox::clicked, this, &DocumentEditorOptionsDialog::clicked);
}

DocumentEditorOptionsDialog::~DocumentEditorOptionsDialog() = default;

DocumentEditorOptionsDialog::Group DocumentEditorOptionsDialog::makeGroup(const QString &title, const Keys &keys) {
  Group group;
  group.keys = keys;
  group.box = new QGroupBox(title, this);
  auto *layout = new QVBoxLayout(group.box);
  if (keys.display != nullptr) {
    group.display = new QCheckBox(tr("DisplayCheckBox"), group.box);
    layout->addWidget(group.display);
  }
  // The four buttons share the group box as parent, so Qt lets only one of them be checked and the
  // groups do not disturb each other.
  group.left = new QRadioButton(tr("LeftAreaRadioButton"), group.box);
  group.right = new QRadioButton(tr("RightAreaRadioButton"), group.box);
  group.top = new QRadioButton(tr("TopAreaRadioButton"), group.box);
  group.bottom = new QRadioButton(tr("BottomAreaRadioButton"), group.box);
  for (QRadioButton *button : {group.left, group.right, group.top, group.bottom})
    layout->addWidget(button);
  if (keys.lineBreak != nullptr) {
    group.lineBreak = new QCheckBox(tr("BreakCheckBox"), group.box);
    layout->addWidget(group.lineBreak);
  }
  return group;
}

// The one list that loading, saving and resetting walk through; a new group must be added here
// too. The pointers lead to members and are valid as long as the dialog lives.
std::array<const DocumentEditorOptionsDialog::Group *, 5> DocumentEditorOptionsDialog::groups() const {
  return {&m_standard, &m_formatting, &m_icon, &m_urlAttachments, &m_revisionHistory};
}

void DocumentEditorOptionsDialog::showValues(const Group &group, bool display, int area, bool lineBreak) {
  if (group.display != nullptr)
    group.display->setChecked(display);
  // The values are single bits, numbered as in Qt::ToolBarArea and Qt::DockWidgetArea. Anything
  // else, such as 0 or the sum 3, is replaced by the group's default; 8 is handled by the default
  // label.
  switch (area == 1 || area == 2 || area == 4 || area == 8 ? area : group.keys.areaDefault) {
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
  if (group.lineBreak != nullptr)
    group.lineBreak->setChecked(lineBreak);
}

// The reverse of showValues, so the two must keep the same numbers: an area of 2 checks the right
// button and is read back as 2. Bottom is what remains when the other three are not checked.
int DocumentEditorOptionsDialog::checkedArea(const Group &group) {
  if (group.left->isChecked())
    return 1;
  if (group.right->isChecked())
    return 2;
  if (group.top->isChecked())
    return 4;
  return 8;
}

// The display keys, then the areas, then the breaks.
void DocumentEditorOptionsDialog::accepted() {
  Settings settings;
  for (const Group *group : groups()) {
    if (group->display != nullptr)
      settings.setValue(key(group->keys.display), group->display->isChecked());
  }
  for (const Group *group : groups())
    settings.setValue(key(group->keys.area), checkedArea(*group));
  for (const Group *group : groups()) {
    if (group->lineBreak != nullptr)
      settings.setValue(key(group->keys.lineBreak), group->lineBreak->isChecked());
  }
  // Comes last, so the values have been handed to the settings before the dialog reports
  // acceptance.
  accept();
}

void DocumentEditorOptionsDialog::rejected() { reject(); }

void DocumentEditorOptionsDialog::clicked(QAbstractButton *button) {
  if (button != m_buttonBox->button(QDialogButtonBox::Reset))
    return;
  // Changes the widgets only: the stored values stay until Save, so Cancel after Reset leaves them
  // as they were.
  for (const Group *group : groups())
    showValues(*group, group->keys.displayDefault, group->keys.areaDefault, group->keys.lineBreakDefault);
}
