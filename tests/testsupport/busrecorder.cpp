/*
 * Turns each bus call into a BusRecord tagged with the recorder's name and appends it to a journal
 * held by shared pointer, so recorders given the same journal leave one sequence in order of
 * arrival. mine() filters that sequence by name, and describe() prints a journal one line to a
 * record.
 */
#include "busrecorder.h"

#include <QStringList>

BusRecorder::BusRecorder(const QString &name, std::shared_ptr<BusJournal> journal, QObject *parent)
    : Component(parent), m_name(name), m_journal(std::move(journal)) {}

// Without a journal the recorder starts an empty one, which sharedJournal() can hand to later
// recorders.
BusRecorder::BusRecorder(const QString &name, QObject *parent)
    : BusRecorder(name, std::make_shared<BusJournal>(), parent) {}

BusRecorder::~BusRecorder() = default;

BusJournal BusRecorder::mine() const {
  BusJournal own;
  for (const BusRecord &record : *m_journal) {
    // Recorders of equal name on one journal cannot be told apart here: each gets the records of
    // both.
    if (record.who == m_name) {
      own.push_back(record);
    }
  }
  return own;
}

void BusRecorder::receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode, const std::string &event) {
  m_journal->push_back(eventRecord(m_name, majorEvcode, minorEvcode, event));
}

void BusRecorder::receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                               common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply) {
  m_journal->push_back(replyRecord(m_name, majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply));
}

void BusRecorder::receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request) {
  m_journal->push_back(requestRecord(m_name, majorOpcode, minorOpcode, request));
}

QString describe(const BusJournal &journal) {
  // Indexed by BusRecord::Kind, so the order must follow the enum: Event 0, Reply 1, Request 2.
  static const char *const kinds[] = {"event", "reply", "request"};
  QStringList lines;
  for (const BusRecord &record : journal) {
    lines << QStringLiteral("%1 %2 (%3, %4) [%5] (%6, %7) [%8]")
                 .arg(record.who, QLatin1String(kinds[record.kind]))
                 .arg(record.major)
                 .arg(record.minor)
                 .arg(QString::fromStdString(record.request))
                 .arg(record.majorErcode)
                 .arg(record.minorErcode)
                 .arg(QString::fromStdString(record.reply));
  }
  return lines.join(QLatin1Char('\n'));
}
