#pragma once

// What the audit trail's tests share: the ACE log records and Qt warnings an action
// produced, the English texts of the audit keys, and the context of the worked examples
// (user 7 in session 19 on WS01 as user01, process 5120, port 4433 on a host at 10.0.0.5).

#include "gui/log/logevent.h"

#include <ace/Log_Msg_Callback.h>

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <cstdint>
#include <string>
#include <vector>

// One record written to the ACE log.
struct AceRecord {
  unsigned long priority;
  std::string text;
};

// Receives what is written to the ACE log while it lives, through the log's callback, instead
// of standard error or the system log.
class AceLogRecorder : public ACE_Log_Msg_Callback {
public:
  AceLogRecorder();
  ~AceLogRecorder() override;
  AceLogRecorder(const AceLogRecorder &) = delete;
  AceLogRecorder &operator=(const AceLogRecorder &) = delete;

  void log(ACE_Log_Record &record) override;

  const std::vector<AceRecord> &records() const { return m_records; }
  void clear() { m_records.clear(); }

private:
  std::vector<AceRecord> m_records;
  ACE_Log_Msg_Callback *m_previousCallback;
  unsigned long m_previousFlags;
};

// Collects the Qt warnings given while it lives, with whether they named a source position.
class WarningRecorder {
public:
  WarningRecorder();
  ~WarningRecorder();
  WarningRecorder(const WarningRecorder &) = delete;
  WarningRecorder &operator=(const WarningRecorder &) = delete;

  const QStringList &warnings() const { return m_warnings; }
  bool anyWithPosition() const { return m_withPosition; }

private:
  static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);
  QStringList m_warnings;
  bool m_withPosition = false;
  QtMessageHandler m_previous;
};

// The English texts of the audit trail's keys: the event names, the labels and the messages.
class AuditCatalogue : public QTranslator {
public:
  bool isEmpty() const override { return false; }
  QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override;
};

// Puts the worked examples' context in place (application names, identity, server, session,
// user and audit flags) and takes it away again.
// Keeps a test run out of the user's own settings file and makes every modal box take its
// scripted answer, so a window the bus opens can neither write real settings nor block.
void isolateTestRun();

class AuditContext {
public:
  static constexpr const char *ServerHost = "server.example";

  explicit AuditContext(std::uint32_t audits);
  ~AuditContext();
  AuditContext(const AuditContext &) = delete;
  AuditContext &operator=(const AuditContext &) = delete;

  static void setAudits(std::uint32_t audits);
  // How many times a server host name was looked up.
  int lookups() const;
};

// Audit flag words: the audit bit of a severity, and its detail bit.
constexpr std::uint32_t auditBit(int severity) { return 1u << severity; }
constexpr std::uint32_t detailBit(int severity) { return 1u << (severity + 10); }
constexpr std::uint32_t AllSeverities = 0x7feu;                // bits 1 to 10
constexpr std::uint32_t AllSeveritiesWithDetails = 0x1ffffeu;  // bits 1 to 20

// The extensions an event made of its records and outcome, in line order: everything but the
// context ("spid", "shost", "suser", "dpt", "dst", "duid", "externalId") and "cnt".
std::string recordExtensions(const LogEvent &event);

template <class Message>
std::string bytes(const Message &message) {
  std::string serialised;
  message.SerializeToString(&serialised);
  return serialised;
}
