#include "sessionduration.h"

#include "core/clock.h"
#include "gui/lib/prompter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

namespace {
constexpr std::int64_t MicrosecondsPerHour = 3600000000LL;
constexpr std::int64_t MicrosecondsPerMinute = 60000000LL;
}  // namespace

SessionDuration::SessionDuration(QMainWindow *window)
    : m_window(window), m_label(new QLabel(window)), m_end(boost::posix_time::not_a_date_time) {
  m_label->setObjectName(QLatin1String(LabelName));
  m_window->statusBar()->addPermanentWidget(m_label, 0);
}

SessionDuration::~SessionDuration() = default;

void SessionDuration::start(std::uint32_t seconds) {
  if (seconds == 0) {
    stop();
    return;
  }
  m_ended = false;
  m_end = Clock::universalTime() + boost::posix_time::seconds(seconds);
  showTimeLeft(timeLeft());
}

void SessionDuration::stop() {
  m_end = boost::posix_time::ptime(boost::posix_time::not_a_date_time);
  m_label->clear();
}

void SessionDuration::tick() {
  if (m_ended || m_end.is_not_a_date_time())
    return;
  const std::int64_t left = timeLeft();
  if (left / MicrosecondsPerHour <= 0 && (left / MicrosecondsPerMinute) % 60 <= 0) {
    // Set first: the window's close may ask a question, and the clock keeps ticking meanwhile.
    m_ended = true;
    // Nothing of the window's stays on the screen once its session is over, not even while a
    // question about unsaved work waits: its dialogs (a preview, the spelling dialog, Find), its
    // menus and its drag end first. A window already inside its own close (the user's Close
    // asking whether to save) is not closed again from here: its question ends with them, and
    // the close under way goes on as the session's end. The window, and this countdown with
    // it, may be gone once its close has returned.
    const QPointer<QMainWindow> window(m_window);
    Prompter::endNestedLoops(window);
    if (!window.isNull())
      window->close();
    return;
  }
  showTimeLeft(left);
}

std::int64_t SessionDuration::timeLeft() const { return (m_end - Clock::universalTime()).total_microseconds(); }

void SessionDuration::showTimeLeft(std::int64_t left) {
  const std::int64_t hours = left / MicrosecondsPerHour;
  const std::int64_t minutes = (left / MicrosecondsPerMinute) % 60;
  m_label->setText(QCoreApplication::translate("SessionDuration", "Session Duration [%1:%2]")
                       .arg(hours, 2, 10, QLatin1Char('0'))
                       .arg(minutes, 2, 10, QLatin1Char('0')));
  m_label->setStyleSheet(hours <= 0 ? QStringLiteral("QLabel { color : red}")
                                    : QStringLiteral("QLabel { color : gray}"));
}
