#include "writereadback.h"

#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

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

UnsettledInserts &UnsettledInserts::session() {
  static UnsettledInserts inserts;
  return inserts;
}

void UnsettledInserts::remember(const std::string &key, const std::string &name, std::uint32_t storedAfterId) {
  m_inserts[key] = {name, storedAfterId};
}

std::optional<UnsettledInserts::Unsettled> UnsettledInserts::find(const std::string &key) const {
  const auto found = m_inserts.find(key);
  if (found == m_inserts.end())
    return std::nullopt;
  return found->second;
}

void UnsettledInserts::forget(const std::string &key) { m_inserts.erase(key); }

void UnsettledInserts::clear() { m_inserts.clear(); }

void insert(QMainWindow *window, const QString &title, const Insert &insert) {
  const QPointer<QMainWindow> self(window);
  UnsettledInserts &unsettled = UnsettledInserts::session();
  // An earlier try, from this window or another, may have stored the record unseen: never a
  // second one unread.
  if (const std::optional<UnsettledInserts::Unsettled> earlier = unsettled.find(insert.key)) {
    const Outcome outcome = insert.find(earlier->storedAfterId, earlier->name);
    if (outcome.settled != Settled::Unknown)
      unsettled.forget(insert.key);
    if (self.isNull())
      return;
    if (outcome.settled != Settled::NotDone) {
      tell(window, title, Change::Create, QString::fromStdString(earlier->name), outcome);
      return;
    }
  }
  const QString item = QString::fromStdString(insert.name);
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
  const Outcome outcome = insert.find(*highest, insert.name);
  if (outcome.settled == Settled::Unknown)
    unsettled.remember(insert.key, insert.name, *highest);
  if (self.isNull())
    return;
  tell(window, title, Change::Create, item, outcome);
}

}  // namespace WriteReadBack
