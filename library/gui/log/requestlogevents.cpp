/*
 * Builds log events for actions on the user's own machine: copying, exporting, pasting and
 * printing documents or messages. A constructor sets the signature id, name and severity and
 * numbers the event in the "cnt" extension from a counter kept per class. parse() then decodes the
 * serialized request held in m_request and hands the record's kind, id, title, size and direction
 * to addLocalAction. Counting happens at construction, before the request is decoded, so an event
 * whose parse() fails has still used up its number.
 */
#include "requestlogevents.h"

#include "logeventsupport.h"

#include "logeventcopydocumenttoclipboardrequest.pb.h"
#include "logeventcopymessagetoclipboardrequest.pb.h"
#include "logeventexportdocumenttopdffilerequest.pb.h"
#include "logeventexportdocumenttotextfilerequest.pb.h"
#include "logeventexportmessagetopdffilerequest.pb.h"
#include "logeventexportmessagetotextfilerequest.pb.h"
#include "logeventpastedocumentfromclipboardrequest.pb.h"
#include "logeventpastemessagefromclipboardrequest.pb.h"
#include "logeventprintdocumentrequest.pb.h"
#include "logeventprintmessagerequest.pb.h"

using logevent::addLocalAction;
using logevent::Direction;
using logevent::parseMessage;
using logevent::Record;

// Constant-initialized, so count() gives 0 until the first event of this class exists, even when
// called during program start-up.
std::uint32_t CopyDocumentToClipboardLogEvent::s_count = 0;

// The members set in the body belong to the base class, and a derived class cannot name them in
// its initializer list. They are therefore assigned once the base constructor has run.
CopyDocumentToClipboardLogEvent::CopyDocumentToClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                                 const std::string &request, QObject *parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent) {
  m_signatureId = 4;
  // The class is the translation context, so the same source text can be translated differently
  // for each event. The text is fixed at construction: a language loaded later does not change it.
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 7;
  // Increments first, so numbering starts at 1: with s_count at 2, the new event gets cnt 3 and
  // count() returns 3. The increment is not atomic and relies on events of this class being built
  // by one thread at a time.
  addExtension("cnt", ++s_count);
}

// Leaves the counter alone, so count() tells how many events were made and not how many still
// exist.
CopyDocumentToClipboardLogEvent::~CopyDocumentToClipboardLogEvent() = default;

std::uint32_t CopyDocumentToClipboardLogEvent::count() { return s_count; }

// The && stops at a request that cannot be decoded: addLocalAction is not called, no values from a
// partly read message reach the event, and the result is false. Otherwise the result is that of
// addLocalAction.
bool CopyDocumentToClipboardLogEvent::parse() {
  // If the request carries no document, protobuf's document() returns a default instance, so id
  // and name arrive as default values instead of through a null pointer. The size is a field of
  // the request itself and not of the document.
  LogEventCopyDocumentToClipboardRequest message;
  return parseMessage(message, m_request) &&
         addLocalAction(*this, Record::Document, message.document().document_id(), message.document().document_name(),
                        message.size(), Direction::Outgoing);
}

std::uint32_t CopyMessageToClipboardLogEvent::s_count = 0;

CopyMessageToClipboardLogEvent::CopyMessageToClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                               const std::string &request, QObject *parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent) {
  // The signature ids in this file are all different; a copied block needs a new one, or two kinds
  // of event share an id.
  m_signatureId = 5;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 7;
  addExtension("cnt", ++s_count);
}

CopyMessageToClipboardLogEvent::~CopyMessageToClipboardLogEvent() = default;

std::uint32_t CopyMessageToClipboardLogEvent::count() { return s_count; }

bool CopyMessageToClipboardLogEvent::parse() {
  // The message requests live in namespace vorn, while the document requests are named without a
  // qualifier.
  vorn::LogEventCopyMessageToClipboardRequest message;
  // The subject takes the place that a document's name has in the other calls, and Record::Message
  // tells addLocalAction which kind of record the id belongs to.
  return parseMessage(message, m_request) &&
         addLocalAction(*this, Record::Message, message.message().message_id(), message.message().message_subject(),
                        message.size(), Direction::Outgoing);
}

std::uint32_t ExportDocumentToPdfFileLogEvent::s_count = 0;

ExportDocumentToPdfFileLogEvent::ExportDocumentToPdfFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                                 const std::string &request, QObject *parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent) {
  m_signatureId = 19;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 7;
  addExtension("cnt", ++s_count);
}

ExportDocumentToPdfFileLogEvent::~ExportDocumentToPdfFileLogEvent() = default;

std::uint32_t ExportDocumentToPdfFileLogEvent::count() { return s_count; }

// The file format is not passed on: the arguments are the same as for a text export. Only what the
// constructor set, such as id 19 here against 20 there, tells the two apart.
bool ExportDocumentToPdfFileLogEvent::parse() {
  LogEventExportDocumentToPdfFileRequest message;
  return parseMessage(message, m_request) &&
         addLocalAction(*this, Record::Document, message.document().document_id(), message.document().document_name(),
                        message.size(), Direction::Outgoing);
}

// Separate from the PDF counter, so one export of each kind gives two events that both carry cnt
// 1.
std::uint32_t ExportDocumentToTextFileLogEvent::s_count = 0;

ExportDocumentToTextFileLogEvent::ExportDocumentToTextFileLogEvent(common::Opcode majorOpcode,
                                                                   common::Opcode minorOpcode,
                                                                   const std::string &request, QObject *parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent) {
  m_signatureId = 20;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 7;
  addExtension("cnt", ++s_count);
}

ExportDocumentToTextFileLogEvent::~ExportDocumentToTextFileLogEvent() = default;

std::uint32_t ExportDocumentToTextFileLogEvent::count() { return s_count; }

bool ExportDocumentToTextFileLogEvent::parse() {
  LogEventExportDocumentToTextFileRequest message;
  return parseMessage(message, m_request) &&
         addLocalAction(*this, Record::Document, message.document().document_id(), message.document().document_name(),
                        message.size(), Direction::Outgoing);
}

std::uint32_t ExportMessageToPdfFileLogEvent::s_count = 0;

ExportMessageToPdfFileLogEvent::ExportMessageToPdfFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                               const std::string &request, QObject *parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent) {
  m_signatureId = 21;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 7;
  addExtension("cnt", ++s_count);
}

ExportMessageToPdfFileLogEvent::~ExportMessageToPdfFileLogEvent() = default;

std::uint32_t ExportMessageToPdfFileLogEvent::count() { return s_count; }

// Matches the document export except for the record kind and the subject used as title; the
// direction stays Outgoing because the content leaves the application.
bool ExportMessageToPdfFileLogEvent::parse() {
  vorn::LogEventExportMessageToPdfFileRequest message;
  return parseMessage(message, m_request) &&
         addLocalAction(*this, Record::Message, message.message().message_id(), message.message().message_subject(),
                        message.size(), Direction::Outgoing);
}

std::uint32_t ExportMessageToTextFileLogEvent::s_count = 0;

ExportMessageToTextFileLogEvent::ExportMessageToTextFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                                 const std::string &request, QObject *parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent) {
  m_signatureId = 22;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 7;
  addExtension("cnt", ++s_count);
}

ExportMessageToTextFileLogEvent::~ExportMessageToTextFileLogEvent() = default;

std::uint32_t ExportMessageToTextFileLogEvent::count() { return s_count; }

// The decoded message is a local that lives until the return, so the values read from it are valid
// for the whole addLocalAction call.
bool ExportMessageToTextFileLogEvent::parse() {
  vorn::LogEventExportMessageToTextFileRequest message;
  return parseMessage(message, m_request) &&
         addLocalAction(*this, Record::Message, message.message().message_id(), message.message().message_subject(),
                        message.size(), Direction::Outgoing);
}

std::uint32_t PasteDocumentFromClipboardLogEvent::s_count = 0;

PasteDocumentFromClipboardLogEvent::PasteDocumentFromClipboardLogEvent(common::Opcode majorOpcode,
                                                                       common::Opcode minorOpcode,
                                                                       const std::string &request, QObject *parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent) {
  m_signatureId = 36;
  m_name = tr("Name").toUtf8().toStdString();
  // Both paste events use 2, while the copy, export and print events use 7.
  m_severity = 2;
  addExtension("cnt", ++s_count);
}

PasteDocumentFromClipboardLogEvent::~PasteDocumentFromClipboardLogEvent() = default;

std::uint32_t PasteDocumentFromClipboardLogEvent::count() { return s_count; }

// Pasting brings content in, so the direction is Incoming, the reverse of the copy event that
// otherwise passes the same fields.
bool PasteDocumentFromClipboardLogEvent::parse() {
  LogEventPasteDocumentFromClipboardRequest message;
  return parseMessage(message, m_request) &&
         addLocalAction(*this, Record::Document, message.document().document_id(), message.document().document_name(),
                        message.size(), Direction::Incoming);
}

std::uint32_t PasteMessageFromClipboardLogEvent::s_count = 0;

PasteMessageFromClipboardLogEvent::PasteMessageFromClipboardLogEvent(common::Opcode majorOpcode,
                                                                     common::Opcode minorOpcode,
                                                                     const std::string &request, QObject *parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent) {
  // Has its own id beside 36 for a pasted document, so the record kind can already be told from
  // the signature id.
  m_signatureId = 37;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 2;
  addExtension("cnt", ++s_count);
}

PasteMessageFromClipboardLogEvent::~PasteMessageFromClipboardLogEvent() = default;

std::uint32_t PasteMessageFromClipboardLogEvent::count() { return s_count; }

// Incoming has to agree with the paste constructor above; a block copied from a copy or print
// event would carry Outgoing and the other severity.
bool PasteMessageFromClipboardLogEvent::parse() {
  vorn::LogEventPasteMessageFromClipboardRequest message;
  return parseMessage(message, m_request) &&
         addLocalAction(*this, Record::Message, message.message().message_id(), message.message().message_subject(),
                        message.size(), Direction::Incoming);
}

std::uint32_t PrintDocumentLogEvent::s_count = 0;

PrintDocumentLogEvent::PrintDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                             const std::string &request, QObject *parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent) {
  m_signatureId = 38;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 7;
  addExtension("cnt", ++s_count);
}

PrintDocumentLogEvent::~PrintDocumentLogEvent() = default;

std::uint32_t PrintDocumentLogEvent::count() { return s_count; }

// Printing is logged like an export: Outgoing, with the size taken from the request.
bool PrintDocumentLogEvent::parse() {
  LogEventPrintDocumentRequest message;
  return parseMessage(message, m_request) &&
         addLocalAction(*this, Record::Document, message.document().document_id(), message.document().document_name(),
                        message.size(), Direction::Outgoing);
}

std::uint32_t PrintMessageLogEvent::s_count = 0;

PrintMessageLogEvent::PrintMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                           const std::string &request, QObject *parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent) {
  m_signatureId = 39;
  m_name = tr("Name").toUtf8().toStdString();
  m_severity = 7;
  addExtension("cnt", ++s_count);
}

PrintMessageLogEvent::~PrintMessageLogEvent() = default;

std::uint32_t PrintMessageLogEvent::count() { return s_count; }

// A failed decode returns false here too, yet the event keeps the id, name, severity and cnt from
// its constructor.
bool PrintMessageLogEvent::parse() {
  vorn::LogEventPrintMessageRequest message;
  return parseMessage(message, m_request) &&
         addLocalAction(*this, Record::Message, message.message().message_id(), message.message().message_subject(),
                        message.size(), Direction::Outgoing);
}
