#pragma once

// The audit trail's line: one audited action becomes one line in ArcSight Common Event Format
// (CEF), written to the system log through the ACE log and handed back to be shown in the
// console window.
//
//   LogEvent          the CEF header fields and the extension map, with the escaping;
//   ClientLogEvent    the client's context, the two audit gates and the line itself;
//   RequestLogEvent   base of the events of local actions (copy, export, paste, print);
//   ReplyLogEvent     base of the events of server operations, with the outcome.
//
// An event lives for one audited request or reply: construct it, call format once, destroy it.

#include "gui/bus/eventcodes.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

// The process and the computer account the client runs as, named in every line.
struct LocalIdentity {
  std::int32_t processId = 0;
  std::optional<std::string> hostName;
  std::optional<std::string> userName;
};

class LogEvent : public QObject {
  Q_OBJECT

public:
  // Keys ordered byte-wise: "cn1" before "cn1Label", digits before letters, upper case first.
  using Extensions = std::map<std::string, std::string>;

  explicit LogEvent(QObject *parent = nullptr);
  ~LogEvent() override;

  // Enters the key with the escaped value; a key already present keeps its first value.
  void addExtension(const std::string &key, const std::string &value);
  // Enter the decimal text of the value; a negative signed value has a leading "-".
  void addExtension(const std::string &key, std::int32_t value);
  void addExtension(const std::string &key, std::uint32_t value);

  // Reads the event's request or reply and adds its extensions; false means that the event is
  // not written. This one adds nothing.
  virtual bool parse();

  const std::string &version() const { return m_version; }
  const std::string &deviceVendor() const { return m_deviceVendor; }
  const std::string &deviceProduct() const { return m_deviceProduct; }
  const std::string &deviceVersion() const { return m_deviceVersion; }
  std::int32_t signatureId() const { return m_signatureId; }
  const std::string &name() const { return m_name; }
  std::int32_t severity() const { return m_severity; }
  const Extensions &extensions() const { return m_extensions; }

  // An extension value as CEF writes it: backslash, equals sign, carriage return and line
  // feed escaped ("\\", "\=", "\r", "\n"), so that no value can end its entry or the line.
  static std::string escapeExtensionValue(const std::string &value);
  // A header field as CEF writes it: backslash and bar escaped ("\\", "\|"); a carriage
  // return or line feed, which a header cannot carry, becomes a space.
  static std::string escapeHeaderField(const std::string &field);

  // This process's id, host name and user name (getpid, gethostname, the effective user's
  // account name or else the login name), or the identity a test put in their place.
  static LocalIdentity localIdentity();
  // Replaces the system's identity in every event made afterwards; nullopt restores it.
  static void setLocalIdentity(std::optional<LocalIdentity> identity);

protected:
  std::string m_version;
  std::string m_deviceVendor;
  std::string m_deviceProduct;
  std::string m_deviceVersion;
  std::int32_t m_signatureId = 0;
  std::string m_name;
  std::int32_t m_severity = 0;
  Extensions m_extensions;
};

class ClientLogEvent : public LogEvent {
  Q_OBJECT

public:
  enum Outcome { Failure = 0, Success = 1, NoOutcome = 2 };

  // Turns a server host name into the numeric text of its address; empty when it has none.
  using AddressResolver = std::function<std::string(const std::string &hostName)>;

  // Takes the context: the application's organisation, name and version, the server's port
  // and address, the logged-on user and the session.
  explicit ClientLogEvent(QObject *parent = nullptr);
  ~ClientLogEvent() override;

  // Bit n of the registry's audit flags writes the events of severity n (1 to 10); bit n + 10
  // gives them their details. Any other severity is never written.
  bool isAuditEnabled() const;
  bool isDetailEnabled() const;
  static bool isAuditFlagSet(int bit);

  // Adds the outcome, builds the line and writes it to the ACE log at the priority of the
  // severity (none outside 1 to 10). Call once per event: each call writes one record.
  std::string formatLine(Outcome outcome);

  // The ACE log priority of a severity, 0 when the severity writes no record.
  static int logPriority(int severity);

  // The translation of a label key ("documentId") in the labels' context.
  static std::string labelText(const char *key);

  // The server's address is resolved once per host name and kept. A test sets its own
  // resolver (an empty function restores the system's); either way the kept addresses are
  // forgotten.
  static void setAddressResolver(AddressResolver resolver);
};

// The event of a local action that a view announces with an audit request.
class RequestLogEvent : public ClientLogEvent {
  Q_OBJECT

public:
  RequestLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                  QObject *parent = nullptr);
  ~RequestLogEvent() override;

  // The line, or an empty text when the audit gate is closed or parse fails.
  virtual std::string format();

  common::Opcode majorOpcode() const { return m_majorOpcode; }
  common::Opcode minorOpcode() const { return m_minorOpcode; }
  const std::string &request() const { return m_request; }

protected:
  common::Opcode m_majorOpcode;
  common::Opcode m_minorOpcode;
  std::string m_request;
};

// The event of a server operation, made from its reply and the request that came back with it.
class ReplyLogEvent : public ClientLogEvent {
  Q_OBJECT

public:
  ReplyLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                QObject *parent = nullptr);
  ~ReplyLogEvent() override;

  // The line with its outcome ("reason" and, with details, "msg" for a failure), or an empty
  // text when the audit gate is closed or parse fails.
  virtual std::string format();
  virtual std::string formatSuccess();
  virtual std::string formatFailure();

  common::Opcode majorOpcode() const { return m_majorOpcode; }
  common::Opcode minorOpcode() const { return m_minorOpcode; }
  const std::string &request() const { return m_request; }
  common::Ercode majorErcode() const { return m_majorErcode; }
  common::Ercode minorErcode() const { return m_minorErcode; }
  const std::string &reply() const { return m_reply; }

  // The message key of a major error code ("ServiceBadDocumentIdErMsg", "UnknownErMsg").
  static const char *errorMessageKey(common::Ercode majorErcode);

protected:
  common::Opcode m_majorOpcode;
  common::Opcode m_minorOpcode;
  std::string m_request;
  common::Ercode m_majorErcode;
  common::Ercode m_minorErcode;
  std::string m_reply;
};
