#include "keyopening.h"

#include "core/securitydescriptorbits.h"
#include "gui/widgets/abstractviewwindow.h"
#include "network/cryptographer.h"
#include "core/documentkeyreader.h"
#include "core/documentkeyvalidator.h"
#include "core/folderkeyreader.h"
#include "core/folderkeyvalidator.h"
#include "gui/dialog/directselect.h"
#include "gui/lib/helpers.h"
#include "core/keyrequests.h"
#include "dialog/passcodedialog.h"
#include "gui/lib/prompter.h"
#include "core/timezonedatabase.h"

#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentreply.pb.h"
#include "updatedocumentkeyrequest.pb.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <exception>
#include <memory>

namespace {

boost::local_time::tz_database &timeZones() {
  return ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->database();
}

// The update that clears a key's unopened mark went out and no reply came back: the key is
// read back by its document and holder, and when the server holds it without the mark, the
// windows follow as they follow the update's reply. While the read cannot tell, or when the
// mark is still there, the key stays shown as not opened.
void settleLostUnopenedMark(AbstractViewWindow *window, const DocumentKey &key, const std::string &update) {
  Document document;
  document.set_document_id(key.document_key_document_id());
  SelectDocumentKeyReply stored;
  if (checkedSelect(common::SelectDocumentKey, selectDocumentKeysOfHolders(document, {key.document_key_user_id()}),
                    &stored) != common::NoEr)
    return;
  for (const DocumentKey &held : stored.document_key())
    if (held.document_key_document_id() == key.document_key_document_id() &&
        held.document_key_user_id() == key.document_key_user_id() &&
        (held.document_key_properties() & UnopenedMark) == 0) {
      window->followSettledWrite(common::UpdateDocumentKey, common::OpenDocumentKey, update);
      return;
    }
}

}  // namespace

namespace KeyOpening {

bool acceptConditions(QWidget *parent, std::uint32_t conditions) {
  // A session that ran out only means that a new one begins; every other condition stands.
  conditions &= ~static_cast<std::uint32_t>(SessionExpired);
  if (conditions == 0)
    return true;
  // The first refusal that applies, in this order.
  const struct {
    std::uint32_t flag;
    const char *text;
  } refusals[] = {
      {KeyNotActive, QT_TRANSLATE_NOOP("QObject", "ConditionKeyNotActive")},
      {MonthNotActive, QT_TRANSLATE_NOOP("QObject", "ConditionKeyNotActiveMonth")},
      {DayNotActive, QT_TRANSLATE_NOOP("QObject", "ConditionKeyNotActiveDay")},
      {OutsideActiveHours, QT_TRANSLATE_NOOP("QObject", "ConditionKeyNotActiveNow")},
      {KeyExpired, QT_TRANSLATE_NOOP("QObject", "ConditionKeyHasExpiredDate")},
      {NoPermission, QT_TRANSLATE_NOOP("QObject", "ConditionKeyViewPermissionDenied")},
  };
  for (const auto &refusal : refusals) {
    if ((conditions & refusal.flag) != 0) {
      Prompter::warning(parent, QObject::tr("AccessDenied"), QObject::tr(refusal.text), QMessageBox::Ok);
      return false;
    }
  }
  return false;
}

bool acceptPasscode(QWidget *parent, const std::string &verifier) {
  if (verifier.empty())
    return true;
  PasscodeDialog dialog(parent);
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return false;
  const Cryptographer *cryptographer = ::cryptographer();
  const std::string digest = cryptographer->passwordDigest(dialog.passcode().toStdString());
  if (!cryptographer->checkVerifier(digest, verifier)) {
    Prompter::warning(parent, PasscodeDialog::tr("PasscodeDialog"), QDialog::tr("IncorrectPassword"), QMessageBox::Ok);
    return false;
  }
  return true;
}

bool mayOpenDocumentKey(QWidget *parent, const DocumentKey &key) {
  const DocumentKeyValidator validator(key, timeZones());
  if (!acceptConditions(parent, validator.conditions()))
    return false;
  return acceptPasscode(parent, DocumentKeyReader(key).password());
}

bool mayOpenFolderKey(QWidget *parent, const FolderKey &key) {
  const FolderKeyValidator validator(key, timeZones());
  if (!acceptConditions(parent, validator.conditions()))
    return false;
  return acceptPasscode(parent, FolderKeyReader(key).password());
}

void openDocumentKey(AbstractViewWindow *window, const DocumentKey &key, bool waitCursor) {
  if (!guarded(window, [&] { return mayOpenDocumentKey(window, key); }))
    return;
  std::unique_ptr<WaitCursor> cursor;
  if (waitCursor)
    cursor = std::make_unique<WaitCursor>();
  // The replies are handled before the emission returns; the window may be gone by then.
  const QPointer<AbstractViewWindow> sender(window);
  std::string reply;
  common::Ercode failure = common::UnsetEr;
  const bool selected = window->deliverOwnRequest(common::SelectDocument, common::OpenDocumentKey,
                                                  selectDocumentOfKey(key).SerializeAsString(), &reply, &failure);
  // The key counts as opened only when its document came: a refused or unanswered select, or
  // one that found no document, leaves the mark, and the user is told why nothing opened.
  SelectDocumentReply documents;
  const bool arrived = selected && documents.ParseFromString(reply) && documents.document_size() > 0;
  if (!arrived && sender) {
    cursor.reset();
    reportUnopenedDocument(window, selected, failure);
    return;
  }
  if (arrived && sender && (key.document_key_properties() & UnopenedMark) != 0) {
    // The key (its document and holder) and the mark alone: the window's copy of the rest of
    // the key may be older than the server's.
    UpdateDocumentKeyRequest update;
    DocumentKey *opened = update.mutable_document_key();
    opened->set_document_key_document_id(key.document_key_document_id());
    opened->set_document_key_user_id(key.document_key_user_id());
    opened->set_document_key_properties(key.document_key_properties() & ~UnopenedMark);
    const std::string bytes = update.SerializeAsString();
    common::Ercode markFailure = common::UnsetEr;
    if (!window->deliverOwnRequest(common::UpdateDocumentKey, common::OpenDocumentKey, bytes, nullptr, &markFailure) &&
        sender && markFailure == common::ServiceOutcomeUnknownEr)
      settleLostUnopenedMark(window, *opened, bytes);
  }
}

void reportUnopenedDocument(QWidget *parent, bool selected, common::Ercode failure) {
  QString reason;
  if (selected)
    reason = QObject::tr("OpenDocumentKeyNoDocument");
  else
    reason = errorCodeText(failure != common::UnsetEr ? failure : common::ServiceNoReplyEr);
  Prompter::warning(parent, parent->windowTitle(), QObject::tr("OpenDocumentKeyFailed").arg(reason), QMessageBox::Ok);
}

void reportUnopenedFolder(QWidget *parent, common::Ercode failure) {
  Prompter::warning(parent, parent->windowTitle(), QObject::tr("OpenFolderKeyFailed").arg(errorCodeText(failure)),
                    QMessageBox::Ok);
}

bool guarded(QWidget *parent, const std::function<bool()> &checks) {
  try {
    return checks();
  } catch (const std::exception &error) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: a key cannot be opened: %C\n"), error.what()));
  }
  Prompter::warning(parent, QObject::tr("AccessDenied"), QObject::tr("ConditionKeyUnreadable"), QMessageBox::Ok);
  return false;
}

}  // namespace KeyOpening
