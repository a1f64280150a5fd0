#include "writereadback.h"

#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

#include <utility>

namespace WriteReadBack {

void tell(QMainWindow *window, const QString &title, Change change, const QString &item, const Outcome &outcome) {
  // Per change: what the read shows when it was carried out, when it was not, and when the
  // read failed too.
  static const char *const Texts[5][3] = {
      {QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostButCreatedStatus"),
       QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostNotCreatedWarning"),
       QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostMayBeCreatedWarning")},
      {QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostButRenamedStatus"),
       QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostNotRenamedWarning"),
       QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostMayBeRenamedWarning")},
      {QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostButMovedStatus"),
       QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostNotMovedWarning"),
       QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostMayBeMovedWarning")},
      {QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostButChangedStatus"),
       QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostNotChangedWarning"),
       QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostMayBeChangedWarning")},
      {QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostButDeletedStatus"),
       QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostNotDeletedWarning"),
       QT_TRANSLATE_NOOP("WriteReadBack", "ReplyLostMayBeDeletedWarning")},
  };
  const QString text =
      QCoreApplication::translate("WriteReadBack", Texts[static_cast<int>(change)][static_cast<int>(outcome.settled)]);
  switch (outcome.settled) {
  case Settled::Done:
    window->statusBar()->showMessage(text.arg(item));
    break;
  case Settled::NotDone:
    Prompter::warning(window, title, text.arg(item), QMessageBox::Ok);
    break;
  case Settled::Unknown: {
    // A read that got no reply carried nothing out: it is told as a reply that never came.
    const common::Ercode failure =
        outcome.readFailure == common::ServiceOutcomeUnknownEr ? common::ServiceNoReplyEr : outcome.readFailure;
    // Both at once: a name that holds "%2" stays as it is.
    Prompter::warning(window, title, text.arg(item, errorCodeText(failure)), QMessageBox::Ok);
    break;
  }
  }
}

void UnsettledInserts::remember(const std::string &key, const QString &item, Read read) {
  m_inserts[key] = {item, std::move(read)};
}

Outcome UnsettledInserts::settle(const std::string &key, QString *item) {
  const auto found = m_inserts.find(key);
  if (found == m_inserts.end())
    return {Settled::NotDone, common::NoEr};
  *item = found->second.item;
  const Outcome outcome = found->second.read();
  if (outcome.settled != Settled::Unknown)
    m_inserts.erase(key);
  return outcome;
}

void insert(QMainWindow *window, const QString &title, const QString &item, UnsettledInserts &unsettled,
            const Insert &insert) {
  const QPointer<QMainWindow> self(window);
  // An earlier try may have stored the record unseen: never a second one unread.
  QString earlierItem;
  const Outcome earlier = unsettled.settle(insert.key, &earlierItem);
  if (earlier.settled != Settled::NotDone) {
    tell(window, title, Change::Create, earlierItem, earlier);
    return;
  }
  common::Ercode boundFailure = common::UnsetEr;
  const std::optional<std::uint32_t> highest = insert.highestId(&boundFailure);
  common::Ercode failure = insert.send();
  if (self.isNull())
    return;
  if (failure == common::UnsetEr)
    failure = common::ServiceOutcomeUnknownEr;
  if (failure != common::ServiceOutcomeUnknownEr)
    return;
  if (!highest) {
    // Without the id from before, no record can be told for this one.
    tell(window, title, Change::Create, item, {Settled::Unknown, boundFailure});
    return;
  }
  const std::function<Outcome(std::uint32_t)> find = insert.find;
  const std::uint32_t bound = *highest;
  const Outcome outcome = find(bound);
  if (self.isNull())
    return;
  if (outcome.settled == Settled::Unknown)
    unsettled.remember(insert.key, item, [find, bound] { return find(bound); });
  tell(window, title, Change::Create, item, outcome);
}

}  // namespace WriteReadBack
