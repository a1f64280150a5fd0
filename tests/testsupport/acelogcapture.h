/*
 * An object points the calling thread's ACE log at a string stream when made and puts the earlier
 * stream and flags back when destroyed, so captures on one thread must end in reverse order of
 * their start.
 */
#pragma once

#include <ace/Log_Msg.h>

#include <QString>
#include <QStringList>

#include <sstream>

// Collects what the code writes to the ACE log while it lives, instead of standard error.
class AceLogCapture {
public:
  AceLogCapture() {
    ACE_Log_Msg *log = ACE_LOG_MSG;
    m_previousStream = log->msg_ostream();
    m_previousFlags = log->flags();
    log->msg_ostream(&m_stream, false);
    log->clr_flags(ACE_Log_Msg::STDERR | ACE_Log_Msg::SYSLOG);
    log->set_flags(ACE_Log_Msg::OSTREAM);
  }
  ~AceLogCapture() {
    ACE_Log_Msg *log = ACE_LOG_MSG;
    // set_flags only adds bits, so OSTREAM is cleared first; it comes back if the saved flags had
    // it.
    log->clr_flags(ACE_Log_Msg::OSTREAM);
    log->set_flags(m_previousFlags);
    log->msg_ostream(m_previousStream, false);
  }
  AceLogCapture(const AceLogCapture &) = delete;
  AceLogCapture &operator=(const AceLogCapture &) = delete;

  QString text() const { return QString::fromStdString(m_stream.str()); }
  QStringList lines() const { return text().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
  void clear() { m_stream.str(std::string()); }

private:
  std::ostringstream m_stream;
  ACE_OSTREAM_TYPE *m_previousStream;
  unsigned long m_previousFlags;
};
