/*
 * Gates the create-key wizards on a passcode and an hours window that a key can actually hold.
 * passcodeVerifier reads the confirmed passcode and reports a failure only through its flag and
 * the log. The message boxes come from the other two functions, so the caller decides when the
 * user hears of a passcode failure.
 */
#include "keytemplatefields.h"

#include "network/cryptographer.h"
#include "gui/lib/prompter.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCoreApplication>

#include <exception>

namespace KeyTemplateFields {

std::string passcodeVerifier(const QWizard &wizard, bool *failed) {
  if (failed != nullptr)
    *failed = false;
  // An empty result with failed left false means a key without a passcode; only the flag tells
  // this apart from a failure.
  if (!wizard.field(QStringLiteral("passcodeIsValid")).toBool())
    return std::string();
  const Cryptographer *cryptographer = ::cryptographer();
  try {
    const std::string passcode = wizard.field(QStringLiteral("passcode")).toString().toUtf8().toStdString();
    return cryptographer->makeVerifier(cryptographer->passwordDigest(passcode));
  } catch (const std::exception &error) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the key's passcode cannot be turned into a verifier: %C\n"), error.what()));
    if (failed != nullptr)
      *failed = true;
    return std::string();
  }
}

void warnPasscodeCannotBeKept(QWizard &wizard) {
  Prompter::warning(&wizard, QCoreApplication::translate("QObject", "Warning"),
                    QCoreApplication::translate("QWizardPage", "PasscodeCannotBeKeptWarning"));
}

bool hoursCanBeKept(QWizard &wizard) {
  // The window is tested only when hours are restricted, so times left over from an earlier choice
  // cannot hold the wizard back.
  if (!wizard.field(QStringLiteral("restrictedHours")).toBool() ||
      SelectActiveHoursWizardPage::isValidWindow(wizard.field(QStringLiteral("fromTime")).toTime(),
                                                 wizard.field(QStringLiteral("toTime")).toTime(),
                                                 wizard.field(QStringLiteral("region")).toString()))
    return true;
  Prompter::warning(&wizard, QCoreApplication::translate("QObject", "Warning"),
                    QCoreApplication::translate("QWizardPage", "ActiveHoursInvalidWarning"));
  return false;
}

}  // namespace KeyTemplateFields
