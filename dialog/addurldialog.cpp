/*
 * Dresses the shared two-line form as a prompt for a web address and checks the address again on
 * each user edit, so that the OK button follows the text.
 */
#include "addurldialog.h"

#include "gui/lib/url.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int UrlMaxLength = 2000;
constexpr int DescriptionMaxLength = 256;
}  // namespace

AddUrlDialog::AddUrlDialog(QWidget *parent) : TwoLineDialog(parent) {
  setWindowTitle(QCoreApplication::translate("QDialog", "AddUrlDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/compass.png")));
  m_firstLabel->setText(tr("Url:"));
  m_secondLabel->setText(tr("UrlDescription:"));
  m_okButton->setText(tr("Ok"));
  m_cancelButton->setText(tr("Cancel"));
  m_firstLineEdit->setMaxLength(UrlMaxLength);
  // setText does not emit textEdited, so the prefix runs no check; its 8 characters count toward
  // UrlMaxLength, which leaves 1992.
  m_firstLineEdit->setText(QStringLiteral("https://"));
  m_secondLineEdit->setMaxLength(DescriptionMaxLength);
  // Set by hand because urlEdited runs only once the user types.
  m_okButton->setEnabled(false);
  connect(m_firstLineEdit, &QLineEdit::textEdited, this, &AddUrlDialog::urlEdited);
}

AddUrlDialog::~AddUrlDialog() = default;

QString AddUrlDialog::url() const { return m_firstLineEdit->text(); }

QString AddUrlDialog::description() const { return m_secondLineEdit->text(); }

void AddUrlDialog::urlEdited(const QString &text) { m_okButton->setEnabled(Url(text).isSecure()); }
