#include "createdmessage.h"

#include "core/messagerequests.h"
#include "gui/lib/directexchange.h"
#include "gui/lib/helpers.h"

#include "selectmessagereply.pb.h"
#include "selectmessagerequest.pb.h"

#include <QCoreApplication>

namespace CreatedMessage {

Lookup find(const vorn::Message &created) {
  Lookup lookup;
  const DirectExchangeResult read =
      exchangeDirectly(common::SelectMessage, common::NoOp, selectAuthoredMessagesWhere(messagesLike(created)));
  vorn::SelectMessageReply reply;
  if (!read.parsedInto(&reply)) {
    lookup.readFailure = read.succeeded() ? common::ProtoParseFromStringEr : read.ercode();
    return lookup;
  }
  // Newest first: the one just stored, when there is one.
  lookup.held = reply.message_size() > 0 ? Held::Yes : Held::No;
  if (lookup.held == Held::Yes)
    lookup.message = reply.message(0);
  return lookup;
}

QString failureText(common::Ercode failure, const Lookup &lookup) {
  const auto text = [](const char *key) { return QCoreApplication::translate("MessageBrowserView", key); };
  if (failure != common::ServiceOutcomeUnknownEr)
    return text(QT_TRANSLATE_NOOP("MessageBrowserView", "CreateMessageRefusedWarning")).arg(errorCodeText(failure));
  if (lookup.held == Held::No)
    return text(QT_TRANSLATE_NOOP("MessageBrowserView", "CreateMessageReplyLostNotStoredWarning"));
  return text(QT_TRANSLATE_NOOP("MessageBrowserView", "CreateMessageOutcomeUnknownWarning"))
      .arg(errorCodeText(lookup.readFailure));
}

}  // namespace CreatedMessage
