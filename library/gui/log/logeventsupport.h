#pragma once

// The steps that the audit events' parse operations share: reading the bytes, checking and
// adding ids, adding texts with their labels.

#include <cstdint>
#include <string>
#include <vector>

namespace google::protobuf {
class MessageLite;
}

class ClientLogEvent;

namespace logevent {

// What an id or a text belongs to; names its labels and the warning of a missing id.
enum class Record { Document, Folder, Message, User };

enum class Direction { Incoming, Outgoing };

// Parses the bytes into the message; warns "ParseFromString failed!" when they do not parse.
bool parseMessage(google::protobuf::MessageLite &message, const std::string &bytes);

// Warns that the record's id is missing ("Invalid document id!").
void warnInvalidId(Record record);

// Adds "<key>Label" with the record's id label and "<key>" with the id; false, with the
// warning, when the id is 0.
bool addId(ClientLogEvent &event, const std::string &key, Record record, std::uint32_t id);

// Adds "<key>Label" with the label and "<key>" with the text, when the text is not empty.
void addText(ClientLogEvent &event, const std::string &key, const char *label, const std::string &text);
// The same with the record's name or subject label.
void addName(ClientLogEvent &event, Record record, const std::string &text);

// A local action on a document or message: its id, and with details the direction, the
// size ("in" or "out") and the name or subject.
bool addLocalAction(ClientLogEvent &event, Record record, std::uint32_t id, const std::string &text, std::uint32_t size,
                    Direction direction);

// One record of a delete or update: its id, and with details its name or subject.
bool addOneRecord(ClientLogEvent &event, Record record, std::uint32_t id, const std::string &text);

// A link of a message to a document or a user: both ids, no details.
bool addLink(ClientLogEvent &event, Record second, std::uint32_t messageId, std::uint32_t secondId);

// A key for a user to a document or a folder: both ids, and with details the record's name
// and the user's last, first and middle name.
bool addKey(ClientLogEvent &event, Record record, std::uint32_t id, std::uint32_t userId, const std::string &name,
            const std::string &lastName, const std::string &firstName, const std::string &middleName);

// The id the server gave a new record. A refused insert names no new record: its failure is
// still written, without the id; a success without an id is not written.
bool addNewRecordId(ClientLogEvent &event, Record record, std::uint32_t id, bool succeeded);

// The ids of a select reply, in the reply's order, joined by ", ", whatever the details. A
// reply without records is written only when the select failed.
bool addIdList(ClientLogEvent &event, Record record, const std::vector<std::uint32_t> &ids, bool succeeded);

}  // namespace logevent
