#pragma once

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <cstdint>

class QLabel;
class QMainWindow;

// The countdown of a key's session in its window: the time left in a status-bar label, and
// the window closed at the first clock tick that finds less than a minute left. "Now" is
// Clock::universalTime(), so tests fix it.
class SessionDuration {
public:
  explicit SessionDuration(QMainWindow *window);
  virtual ~SessionDuration();

  SessionDuration(const SessionDuration &) = delete;
  SessionDuration &operator=(const SessionDuration &) = delete;

  // Counts down from seconds; 0 stops instead.
  void start(std::uint32_t seconds);
  // No countdown: the label's text is cleared (its colour stays).
  void stop();
  // One clock tick: shows the time left, or, when under a minute is left, ends the window's
  // dialogs, menus and drag and closes it; a close already under way, waiting on a question of
  // the window's, has that question ended.
  // Once the session has ended, later ticks do nothing.
  void tick();
  // True from the tick that ended the session on: the window's close must not be refused.
  bool hasEnded() const { return m_ended; }

  static constexpr const char *LabelName = "SessionDurationLabel";

private:
  // The time left in microseconds (negative once the end has passed).
  std::int64_t timeLeft() const;
  void showTimeLeft(std::int64_t left);

  QMainWindow *m_window;
  QLabel *m_label;
  boost::posix_time::ptime m_end;
  bool m_ended = false;
};
