#pragma once

#include "gui/bus/component.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

// One call received by a recording component.
struct BusRecord {
  enum Kind { Event, Reply, Request };

  QString who;
  Kind kind;
  std::int32_t major;
  std::int32_t minor;
  std::string request;  // the request bytes, or the event payload
  std::int32_t majorErcode = common::NoEr;
  std::int32_t minorErcode = common::NoEr;
  std::string reply;

  bool operator==(const BusRecord &other) const {
    return who == other.who && kind == other.kind && major == other.major && minor == other.minor &&
           request == other.request && majorErcode == other.majorErcode && minorErcode == other.minorErcode &&
           reply == other.reply;
  }
};

using BusJournal = std::vector<BusRecord>;

// A bus participant that writes down everything it receives, in order, into a journal that
// several recorders can share. It can be wired like a component and attached like a window.
class BusRecorder : public Component {
  Q_OBJECT

public:
  BusRecorder(const QString &name, std::shared_ptr<BusJournal> journal, QObject *parent = nullptr);
  explicit BusRecorder(const QString &name, QObject *parent = nullptr);
  ~BusRecorder() override;

  const BusJournal &journal() const { return *m_journal; }
  std::shared_ptr<BusJournal> sharedJournal() const { return m_journal; }
  // The records of this recorder only.
  BusJournal mine() const;
  void clear() { m_journal->clear(); }

public slots:
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string()) override;
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;

private:
  QString m_name;
  std::shared_ptr<BusJournal> m_journal;
};

inline BusRecord eventRecord(const QString &who, std::int32_t major, std::int32_t minor, const std::string &event) {
  return BusRecord{who, BusRecord::Event, major, minor, event, common::NoEr, common::NoEr, std::string()};
}
inline BusRecord requestRecord(const QString &who, std::int32_t major, std::int32_t minor, const std::string &request) {
  return BusRecord{who, BusRecord::Request, major, minor, request, common::NoEr, common::NoEr, std::string()};
}
inline BusRecord replyRecord(const QString &who, std::int32_t major, std::int32_t minor, const std::string &request,
                             std::int32_t majorErcode, std::int32_t minorErcode, const std::string &reply) {
  return BusRecord{who, BusRecord::Reply, major, minor, request, majorErcode, minorErcode, reply};
}

// Readable output of a journal for failure messages.
QString describe(const BusJournal &journal);
