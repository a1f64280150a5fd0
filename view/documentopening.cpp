#include "documentopening.h"

#include "core/documentrequests.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "gui/widgets/abstractviewwindow.h"

#include <QObject>
#include <QPointer>

namespace DocumentOpening {

bool openDocument(AbstractViewWindow *window, const Document &document) {
  // The reply is handled before the emission returns; the window may be gone by then.
  const QPointer<AbstractViewWindow> sender(window);
  common::Ercode failure = common::UnsetEr;
  if (window->deliverOwnRequest(common::SelectDocument, common::OpenDocument,
                                DocumentRequests::selectDocumentWithBody(document.document_id()).SerializeAsString(),
                                nullptr, &failure))
    return true;
  if (sender) {
    // No reply reached the window at all: as one that never came.
    const QString reason = errorCodeText(failure != common::UnsetEr ? failure : common::ServiceNoReplyEr);
    Prompter::warning(window, window->windowTitle(),
                      QObject::tr("OpenDocumentFailed").arg(reason, QString::fromStdString(document.document_name())),
                      QMessageBox::Ok);
  }
  return false;
}

}  // namespace DocumentOpening
