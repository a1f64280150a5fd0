/*
 * Builds the form for a new message as three tabs over one vorn::Message that the caller owns; the
 * dialog and its tabs hold references to it, so it must outlive them. Edits go into that record as
 * they happen, not on OK, so a cancelled dialog has still changed it. Each permission box writes
 * its own bit through MessageWriter, while the general tab only emits signals: the dialog stores
 * the subject, and both permission tabs react to the read-only box. The dialog's constructor
 * writes the starting rights itself, because the boxes are ticked before their signals are
 * connected.
 */
#include "createmessagedialog.h"

#include "core/messagewriter.h"
#include "core/securitydescriptorbits.h"

#include "message.pb.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The key serves both as object name and as source text of the caption. Because tr gets a variable
// here, callers wrap the literal in QT_TRANSLATE_NOOP with the QObject context, so that lupdate
// still finds it. The box is ticked before a caller connects it, so its starting state reaches no
// slot.
QCheckBox *permissionBox(QFormLayout *layout, const char *key, bool checked, QWidget *parent) {
  auto *box = new QCheckBox(parent);
  box->setObjectName(QLatin1String(key));
  box->setChecked(checked);
  layout->addRow(QObject::tr(key), box);
  return box;
}

QFormLayout *permissionLayout(QWidget *tab) {
  auto *layout = new QFormLayout(tab);
  layout->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return layout;
}

// Turns the int that stateChanged carries into a permission value: Qt::Checked (2) gives true,
// Qt::Unchecked (0) and a partial state (1) give false.
bool isChecked(int state) { return state == Qt::Checked; }

}  // namespace

// --- general tab ----------------------------------------------------------------------------

CreateMessageDialogGeneralTab::CreateMessageDialogGeneralTab(vorn::Message &message, QWidget *parent)
    : QWidget(parent), m_message(message), m_subjectEdit(new QLineEdit(this)), m_readOnlyCheckBox(new QCheckBox(this)) {
  m_subjectEdit->setObjectName(QStringLiteral("messageSubject"));
  // Lets the field grow past its size hint but keeps its vertical policy; with ExpandingFieldsGrow
  // below, it takes the spare width of its row.
  m_subjectEdit->setSizePolicy(QSizePolicy::MinimumExpanding, m_subjectEdit->sizePolicy().verticalPolicy());
  m_readOnlyCheckBox->setObjectName(QStringLiteral("messageReadOnly"));
  auto *layout = new QFormLayout(this);
  layout->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  layout->addRow(tr("MessageSubject"), m_subjectEdit);
  layout->addRow(tr("MessageReadOnly"), m_readOnlyCheckBox);
  // Both widget signals are passed on as signals of the tab, so the dialog can connect without
  // knowing the widgets. textEdited fires for user edits, not for setText.
  connect(m_subjectEdit, &QLineEdit::textEdited, this, &CreateMessageDialogGeneralTab::messageSubjectTextEdited);
  connect(m_readOnlyCheckBox, &QCheckBox::stateChanged, this,
          &CreateMessageDialogGeneralTab::messageReadOnlyStateChanged);
}

CreateMessageDialogGeneralTab::~CreateMessageDialogGeneralTab() = default;

// --- content permissions tab ----------------------------------------------------------------

CreateMessageDialogMessageContentPermissionsTab::CreateMessageDialogMessageContentPermissionsTab(vorn::Message &message,
                                                                                                 QWidget *parent)
    : QWidget(parent), m_message(message) {
  QFormLayout *layout = permissionLayout(this);
  // The ticks must match the starting bits that CreateMessageDialog writes: view and search on,
  // the other four off. A change on one side alone would show rights that the record does not
  // hold.
  m_viewCheckBox = permissionBox(layout, QT_TRANSLATE_NOOP("QObject", "PermissionViewMessageContents"), true, this);
  m_copyCheckBox =
      permissionBox(layout, QT_TRANSLATE_NOOP("QObject", "PermissionCopyMessageContentsToClipboard"), false, this);
  m_textFileCheckBox =
      permissionBox(layout, QT_TRANSLATE_NOOP("QObject", "PermissionExportMessageContentsToTextFile"), false, this);
  m_pdfFileCheckBox =
      permissionBox(layout, QT_TRANSLATE_NOOP("QObject", "PermissionExportMessageContentsToPdfFile"), false, this);
  m_printCheckBox = permissionBox(layout, QT_TRANSLATE_NOOP("QObject", "PermissionPrintMessageContents"), false, this);
  m_searchCheckBox = permissionBox(layout, QT_TRANSLATE_NOOP("QObject", "PermissionSearchMessageContents"), true, this);
  using Tab = CreateMessageDialogMessageContentPermissionsTab;
  connect(m_viewCheckBox, &QCheckBox::stateChanged, this, &Tab::permissionViewMessageContentsStateChanged);
  connect(m_copyCheckBox, &QCheckBox::stateChanged, this, &Tab::permissionCopyMessageContentsToClipboardStateChanged);
  connect(m_textFileCheckBox, &QCheckBox::stateChanged, this,
          &Tab::permissionExportMessageContentsToTextFileStateChanged);
  connect(m_pdfFileCheckBox, &QCheckBox::stateChanged, this,
          &Tab::permissionExportMessageContentsToPdfFileStateChanged);
  connect(m_printCheckBox, &QCheckBox::stateChanged, this, &Tab::permissionPrintMessageContentsStateChanged);
  connect(m_searchCheckBox, &QCheckBox::stateChanged, this, &Tab::permissionSearchMessageContentsStateChanged);
}

CreateMessageDialogMessageContentPermissionsTab::~CreateMessageDialogMessageContentPermissionsTab() = default;

// A short-lived writer around the shared message sets one bit; the six slots below differ only in
// the bit they pass.
void CreateMessageDialogMessageContentPermissionsTab::setPermission(std::size_t bit, int state) {
  MessageWriter(m_message).setPermission(bit, isChecked(state));
}

void CreateMessageDialogMessageContentPermissionsTab::permissionViewMessageContentsStateChanged(int state) {
  setPermission(MessagePermission::View, state);
}

void CreateMessageDialogMessageContentPermissionsTab::permissionCopyMessageContentsToClipboardStateChanged(int state) {
  setPermission(MessagePermission::CopyToClipboard, state);
}

void CreateMessageDialogMessageContentPermissionsTab::permissionExportMessageContentsToTextFileStateChanged(int state) {
  setPermission(MessagePermission::ExportToTextFile, state);
}

void CreateMessageDialogMessageContentPermissionsTab::permissionExportMessageContentsToPdfFileStateChanged(int state) {
  setPermission(MessagePermission::ExportToPdfFile, state);
}

void CreateMessageDialogMessageContentPermissionsTab::permissionPrintMessageContentsStateChanged(int state) {
  setPermission(MessagePermission::Print, state);
}

void CreateMessageDialogMessageContentPermissionsTab::permissionSearchMessageContentsStateChanged(int state) {
  setPermission(MessagePermission::Search, state);
}

// Runs when the read-only box is ticked and when it is cleared. The bits are written directly
// because a box already in its target state emits nothing; a box that does change calls its own
// slot, which writes the same value again.
void CreateMessageDialogMessageContentPermissionsTab::messageReadOnlyStateChanged(int state) {
  MessageWriter writer(m_message);
  writer.setPermission(MessagePermission::View, true);
  for (std::size_t bit : {MessagePermission::CopyToClipboard, MessagePermission::ExportToTextFile,
                          MessagePermission::ExportToPdfFile, MessagePermission::Print, MessagePermission::Search})
    writer.setPermission(bit, false);
  m_viewCheckBox->setChecked(true);
  // Only the locking depends on the state: 2 gives false and locks the boxes, 0 gives true and
  // frees them, with view alone left ticked.
  const bool enabled = !isChecked(state);
  for (QCheckBox *box : {m_copyCheckBox, m_textFileCheckBox, m_pdfFileCheckBox, m_printCheckBox, m_searchCheckBox})
    box->setChecked(false);
  for (QCheckBox *box :
       {m_viewCheckBox, m_copyCheckBox, m_textFileCheckBox, m_pdfFileCheckBox, m_printCheckBox, m_searchCheckBox})
    box->setEnabled(enabled);
}

// --- user permissions tab -------------------------------------------------------------------

CreateMessageDialogMessageUserPermissionsTab::CreateMessageDialogMessageUserPermissionsTab(vorn::Message &message,
                                                                                           QWidget *parent)
    : QWidget(parent), m_message(message) {
  QFormLayout *layout = permissionLayout(this);
  m_replyCheckBox = permissionBox(layout, QT_TRANSLATE_NOOP("QObject", "PermissionReply"), true, this);
  m_replyAllCheckBox = permissionBox(layout, QT_TRANSLATE_NOOP("QObject", "PermissionReplyAll"), true, this);
  m_forwardCheckBox = permissionBox(layout, QT_TRANSLATE_NOOP("QObject", "PermissionForward"), false, this);
  using Tab = CreateMessageDialogMessageUserPermissionsTab;
  connect(m_replyCheckBox, &QCheckBox::stateChanged, this, &Tab::permissionReplyStateChanged);
  connect(m_replyAllCheckBox, &QCheckBox::stateChanged, this, &Tab::permissionReplyToAllStateChanged);
  connect(m_forwardCheckBox, &QCheckBox::stateChanged, this, &Tab::permissionForwardToOthersStateChanged);
}

CreateMessageDialogMessageUserPermissionsTab::~CreateMessageDialogMessageUserPermissionsTab() = default;

void CreateMessageDialogMessageUserPermissionsTab::setPermission(std::size_t bit, int state) {
  MessageWriter(m_message).setPermission(bit, isChecked(state));
}

void CreateMessageDialogMessageUserPermissionsTab::permissionReplyStateChanged(int state) {
  setPermission(MessagePermission::Reply, state);
}

void CreateMessageDialogMessageUserPermissionsTab::permissionReplyToAllStateChanged(int state) {
  setPermission(MessagePermission::ReplyAll, state);
}

void CreateMessageDialogMessageUserPermissionsTab::permissionForwardToOthersStateChanged(int state) {
  setPermission(MessagePermission::Forward, state);
}

// Unlike the content tab, this one depends on the state for its rights too: 2 turns reply and
// reply-all off, 0 turns both on again. Forward is cleared either way, so a forward right ticked
// earlier is gone after any change of the read-only box.
void CreateMessageDialogMessageUserPermissionsTab::messageReadOnlyStateChanged(int state) {
  const bool readOnly = isChecked(state);
  MessageWriter writer(m_message);
  writer.setPermission(MessagePermission::Reply, !readOnly);
  writer.setPermission(MessagePermission::ReplyAll, !readOnly);
  writer.setPermission(MessagePermission::Forward, false);
  m_replyCheckBox->setChecked(!readOnly);
  m_replyAllCheckBox->setChecked(!readOnly);
  m_forwardCheckBox->setChecked(false);
  for (QCheckBox *box : {m_replyCheckBox, m_replyAllCheckBox, m_forwardCheckBox})
    box->setEnabled(!readOnly);
}

// --- dialog ---------------------------------------------------------------------------------

CreateMessageDialog::CreateMessageDialog(vorn::Message &message, QWidget *parent)
    : QDialog(parent),
      m_message(message),
      m_tabWidget(new QTabWidget(this)),
      m_buttonBox(new QDialogButtonBox(this)),
      m_generalTab(new CreateMessageDialogGeneralTab(message, this)),
      m_contentPermissionsTab(new CreateMessageDialogMessageContentPermissionsTab(message, this)),
      m_userPermissionsTab(new CreateMessageDialogMessageUserPermissionsTab(message, this)),
      m_okButton(new QPushButton(tr("Ok"), this)),
      m_cancelButton(new QPushButton(tr("Cancel"), this)) {
  setWindowTitle(QDialog::tr("CreateMessageDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/mail_add.png")));
  setMinimumWidth(480);

  // addTab makes the tab widget the parent of each page, so the pages are deleted with it and the
  // pointers kept here own nothing.
  m_tabWidget->addTab(m_generalTab, tr("GeneralTab"));
  m_tabWidget->addTab(m_contentPermissionsTab, QIcon(QStringLiteral(":icons/32x32/mail_open2.png")),
                      tr("MessageContentPermissionsTab"));
  m_tabWidget->addTab(m_userPermissionsTab, QIcon(QStringLiteral(":icons/32x32/user.png")),
                      tr("MessageUserPermissionsTab"));
  // Every tab shows its whole title: the tab bar neither scrolls nor elides, so the dialog is at
  // least as wide as its tabs.
  m_tabWidget->setUsesScrollButtons(false);
  m_tabWidget->setElideMode(Qt::ElideNone);
  m_okButton->setObjectName(QStringLiteral("ok"));
  // The subject starts empty, so OK waits for messageSubjectTextEdited to see text that is not
  // blank.
  m_okButton->setEnabled(false);
  m_cancelButton->setObjectName(QStringLiteral("cancel"));
  m_buttonBox->addButton(m_okButton, QDialogButtonBox::AcceptRole);
  m_buttonBox->addButton(m_cancelButton, QDialogButtonBox::RejectRole);

  // Both widgets must be in this layout before its minimum size is read below: tabs needing 620
  // pixels raise the 480 set above to 620, tabs needing 300 leave it at 480.
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_tabWidget);
  layout->addWidget(m_buttonBox);
  // At least as wide as the tabs' titles: a minimum of its own would otherwise stand in for the
  // layout's.
  setMinimumWidth(std::max(minimumWidth(), layout->minimumSize().width()));

  connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_generalTab, &CreateMessageDialogGeneralTab::messageSubjectTextEdited, this,
          &CreateMessageDialog::messageSubjectTextEdited);
  // One read-only signal drives both permission tabs; they write different permissions, so it does
  // not matter which runs first.
  connect(m_generalTab, &CreateMessageDialogGeneralTab::messageReadOnlyStateChanged, m_contentPermissionsTab,
          &CreateMessageDialogMessageContentPermissionsTab::messageReadOnlyStateChanged);
  connect(m_generalTab, &CreateMessageDialogGeneralTab::messageReadOnlyStateChanged, m_userPermissionsTab,
          &CreateMessageDialogMessageUserPermissionsTab::messageReadOnlyStateChanged);

  // The starting rights: view, the two bits without a box, search, reply and reply to all;
  // a descriptor that is active, all day, never expires and has no passcode or session limit.
  MessageWriter writer(m_message);
  // A range-for over a braced list needs one element type, hence std::size_t spelled out for each
  // item.
  for (std::size_t bit : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{MessagePermission::Search},
                          std::size_t{MessagePermission::Reply}, std::size_t{MessagePermission::ReplyAll}})
    writer.setPermission(bit, true);
  // Cleared explicitly because the record comes from the caller and may already carry some of
  // these bits.
  for (std::size_t bit : {MessagePermission::CopyToClipboard, MessagePermission::ExportToTextFile,
                          MessagePermission::ExportToPdfFile, MessagePermission::Print, MessagePermission::Forward})
    writer.setPermission(bit, false);
  writer.setMessageBodyFormat(0);
  writer.setMessageBody(std::string());
  writer.setActive(true);
  // Creates the descriptor if the message has none yet; the message owns it, so the pointer must
  // not be deleted.
  SecurityDescriptor *descriptor = m_message.mutable_message_security_descriptor();
  descriptor->set_active_from("00:00:00");
  descriptor->set_active_to("00:00:00");
  descriptor->set_audits(0);
  descriptor->set_password(std::string());
  descriptor->set_session_duration(0);
  // The last day that a four-digit year can hold serves as "never expires"; the field is text, so
  // the twelve decimals are part of the value.
  descriptor->set_expiration_date("9999-12-31 00:00:00.000000000000");
  descriptor->set_expiration_action(0);

  m_generalTab->subjectEdit()->setFocus();
}

CreateMessageDialog::~CreateMessageDialog() = default;

// The record gets the trimmed subject: "  Hello " is stored as "Hello". Blank text is not stored,
// so typing "Hi" and deleting it again leaves "H" in the record; OK is switched off at the same
// moment, so that leftover is not accepted.
void CreateMessageDialog::messageSubjectTextEdited(const QString &text) {
  const QString subject = text.trimmed();
  if (!subject.isEmpty())
    m_message.set_message_subject(subject.toStdString());
  m_okButton->setEnabled(!subject.isEmpty());
}
