/*
 * Settles what became of a message insert whose reply was lost, by direct selects of the author's
 * messages. The caller takes readBound before sending; find then accepts only ids above that
 * bound. findEarlier and findLost both go through find and share the session's UnsettledInserts:
 * findLost adds a try that could not be settled, and findEarlier removes it once a read gives a
 * definite answer.
 */
#include "createdmessage.h"

#include "core/messagerequests.h"
#include "gui/lib/directexchange.h"
#include "gui/lib/helpers.h"
#include "writereadback.h"

#include "selectmessagereply.pb.h"
#include "selectmessagerequest.pb.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace CreatedMessage {

Bound readBound(std::uint32_t authorId) {
  Bound bound;
  const DirectExchangeResult read =
      exchangeDirectly(common::SelectMessage, common::NoOp, selectHighestMessageIdOf(authorId));
  vorn::SelectMessageReply reply;
  if (!read.parsedInto(&reply)) {
    // A reply that came but could not be parsed counts as a failed read, under its own code, and
    // read stays false.
    bound.readFailure = read.succeeded() ? common::ProtoParseFromStringEr : read.ercode();
    return bound;
  }
  bound.read = true;
  // An author without messages has no highest id: every id the server gives is above 0.
  for (const vorn::Message &each : reply.message())
    bound.storedAfterId = std::max(bound.storedAfterId, each.message_id());
  return bound;
}

std::string key(const vorn::Message &created) {
  // The subject stands last because it is free text: slashes in it cannot shift the numbers.
  // Author 7, folder 3, parent 0, relation 1 and subject a/b give message/7/3/0/1/a/b.
  return "message/" + std::to_string(created.message_user_id()) + "/" +
         std::to_string(created.message_message_folder_id()) + "/" + std::to_string(created.message_parent_id()) + "/" +
         std::to_string(int{created.message_parent_relation()}) + "/" + created.message_subject();
}

Lookup find(const vorn::Message &created, const Bound &bound) {
  Lookup lookup;
  if (!bound.read) {
    lookup.readFailure = bound.readFailure;
    return lookup;
  }
  const DirectExchangeResult read = exchangeDirectly(
      common::SelectMessage, common::NoOp, selectAuthoredMessagesWhere(messagesLike(created, bound.storedAfterId)));
  vorn::SelectMessageReply reply;
  if (!read.parsedInto(&reply)) {
    lookup.readFailure = read.succeeded() ? common::ProtoParseFromStringEr : read.ercode();
    return lookup;
  }
  // The select names the bound; a record at or below it is no record of this insert whatever
  // it looks like.
  const vorn::Message *first = nullptr;
  for (const vorn::Message &each : reply.message()) {
    // With a bound of 40 and ids 44, 39 and 42, 39 is passed over and 42 is taken.
    if (each.message_id() > bound.storedAfterId && (first == nullptr || each.message_id() < first->message_id()))
      first = &each;
  }
  lookup.held = first != nullptr ? Held::Yes : Held::No;
  if (first != nullptr)
    lookup.message = *first;
  return lookup;
}

Lookup findEarlier(const vorn::Message &created) {
  WriteReadBack::UnsettledInserts &unsettled = WriteReadBack::UnsettledInserts::session();
  const std::string earlier = key(created);
  const std::optional<WriteReadBack::UnsettledInserts::Unsettled> remembered = unsettled.find(earlier);
  if (!remembered) {
    Lookup none;
    none.held = Held::No;
    return none;
  }
  // The remembered bound is used, not a new one: a highest id read now could already include the
  // message sought, and find would pass over it.
  Bound bound;
  bound.read = true;
  bound.storedAfterId = remembered->storedAfterId;
  const Lookup lookup = find(created, bound);
  if (lookup.held != Held::Unknown)
    unsettled.forget(earlier);
  return lookup;
}

Lookup findLost(const vorn::Message &created, const Bound &bound) {
  const Lookup lookup = find(created, bound);
  // Without a bound that was read, 0 would be remembered, and a later search would take an old
  // look-alike for this message.
  if (lookup.held == Held::Unknown && bound.read)
    WriteReadBack::UnsettledInserts::session().remember(key(created), created.message_subject(), bound.storedAfterId);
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

QString unsentText(const Bound &bound) {
  return QCoreApplication::translate("MessageBrowserView",
                                     QT_TRANSLATE_NOOP("MessageBrowserView", "CreateMessageNotSentWarning"))
      .arg(errorCodeText(bound.readFailure));
}

}  // namespace CreatedMessage
