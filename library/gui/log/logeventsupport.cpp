/*
 * Turns ids, names and id lists into labelled extensions of a ClientLogEvent and reports whether
 * the event has the data it needs. A record kind selects a set of labels, and an id or text goes
 * out as a pair: the key plus "Label", then the key itself. A needed id of 0 gives a warning and
 * false, which callers pass on as their own result. Names are optional, so empty ones are skipped
 * silently, and the composite steps add them only with details enabled.
 */
#include "logeventsupport.h"

#include "logevent.h"

#include <google/protobuf/message_lite.h>

#include <QtGlobal>

namespace logevent {

namespace {

// The label texts of one record kind and the warning for its missing id. name is null for users,
// whose name is split over three separate labels, so addName must not be given Record::User.
struct RecordLabels {
  const char *id;
  const char *name;
  const char *idList;
  const char *invalidId;
};

// The tables are static, so the returned reference stays valid after the call. QT_TRANSLATE_NOOP
// only marks a text for extraction and leaves it untranslated. With no default case, a compiler
// can warn when a new Record value is not handled.
const RecordLabels &labels(Record record) {
  static const RecordLabels document{QT_TRANSLATE_NOOP("ClientLogEvent", "documentId"),
                                     QT_TRANSLATE_NOOP("ClientLogEvent", "documentName"),
                                     QT_TRANSLATE_NOOP("ClientLogEvent", "documentIdList"), "Invalid document id!"};
  static const RecordLabels folder{QT_TRANSLATE_NOOP("ClientLogEvent", "folderId"),
                                   QT_TRANSLATE_NOOP("ClientLogEvent", "folderName"),
                                   QT_TRANSLATE_NOOP("ClientLogEvent", "folderIdList"), "Invalid folder id!"};
  static const RecordLabels message{QT_TRANSLATE_NOOP("ClientLogEvent", "messageId"),
                                    QT_TRANSLATE_NOOP("ClientLogEvent", "messageSubject"),
                                    QT_TRANSLATE_NOOP("ClientLogEvent", "messageIdList"), "Invalid message id!"};
  static const RecordLabels user{QT_TRANSLATE_NOOP("ClientLogEvent", "userId"), nullptr,
                                 QT_TRANSLATE_NOOP("ClientLogEvent", "userIdList"), "Invalid user id!"};
  switch (record) {
  case Record::Document:
    return document;
  case Record::Folder:
    return folder;
  case Record::Message:
    return message;
  case Record::User:
    break;
  }
  return user;
}

const char *const UserLastNameLabel = QT_TRANSLATE_NOOP("ClientLogEvent", "userLastName");
const char *const UserFirstNameLabel = QT_TRANSLATE_NOOP("ClientLogEvent", "userFirstName");
const char *const UserMiddleNameLabel = QT_TRANSLATE_NOOP("ClientLogEvent", "userMiddleName");

// The toolkit's warnings, without a source position.
void warn(const char *text) { QMessageLogger().warning("%s", text); }

}  // namespace

// ParseFromString clears the message first and also fails when a required field is absent. Empty
// bytes do parse for a message without required fields, which leaves the ids at 0 for the later
// checks.
bool parseMessage(google::protobuf::MessageLite &message, const std::string &bytes) {
  if (message.ParseFromString(bytes))
    return true;
  warn("ParseFromString failed!");
  return false;
}

void warnInvalidId(Record record) { warn(labels(record).invalidId); }

bool addId(ClientLogEvent &event, const std::string &key, Record record, std::uint32_t id) {
  if (id == 0) {
    warnInvalidId(record);
    return false;
  }
  event.addExtension(key + "Label", ClientLogEvent::labelText(labels(record).id));
  event.addExtension(key, id);
  return true;
}

void addText(ClientLogEvent &event, const std::string &key, const char *label, const std::string &text) {
  if (text.empty())
    return;
  event.addExtension(key + "Label", ClientLogEvent::labelText(label));
  event.addExtension(key, text);
}

void addName(ClientLogEvent &event, Record record, const std::string &text) {
  addText(event, "cs1", labels(record).name, text);
}

// The id is checked before anything is added, so false leaves the event as it was. With details,
// an outgoing action of size 2048 adds deviceDirection 1 and out 2048, an incoming one
// deviceDirection 0 and in 2048.
bool addLocalAction(ClientLogEvent &event, Record record, std::uint32_t id, const std::string &text, std::uint32_t size,
                    Direction direction) {
  if (!addId(event, "cn1", record, id))
    return false;
  if (event.isDetailEnabled()) {
    const bool outgoing = direction == Direction::Outgoing;
    event.addExtension("deviceDirection", std::int32_t{outgoing ? 1 : 0});
    event.addExtension(outgoing ? "out" : "in", size);
    addName(event, record, text);
  }
  return true;
}

bool addOneRecord(ClientLogEvent &event, Record record, std::uint32_t id, const std::string &text) {
  if (!addId(event, "cn1", record, id))
    return false;
  if (event.isDetailEnabled())
    addName(event, record, text);
  return true;
}

bool addLink(ClientLogEvent &event, Record second, std::uint32_t messageId, std::uint32_t secondId) {
  // Both ids are checked before either is written.
  if (messageId == 0) {
    // When both ids are 0, this is the only warning given.
    warnInvalidId(Record::Message);
    return false;
  }
  if (secondId == 0) {
    warnInvalidId(second);
    return false;
  }
  return addId(event, "cn1", Record::Message, messageId) && addId(event, "cn2", second, secondId);
}

bool addKey(ClientLogEvent &event, Record record, std::uint32_t id, std::uint32_t userId, const std::string &name,
            const std::string &lastName, const std::string &firstName, const std::string &middleName) {
  if (id == 0) {
    warnInvalidId(record);
    return false;
  }
  if (userId == 0) {
    warnInvalidId(Record::User);
    return false;
  }
  // The results can be ignored because both ids are known to be nonzero here.
  addId(event, "cn1", record, id);
  addId(event, "cn2", Record::User, userId);
  if (event.isDetailEnabled()) {
    addText(event, "cs1", labels(record).name, name);
    addText(event, "cs2", UserLastNameLabel, lastName);
    addText(event, "cs3", UserFirstNameLabel, firstName);
    addText(event, "cs4", UserMiddleNameLabel, middleName);
  }
  return true;
}

// A nonzero id is added even when the insert failed; only the pair of id 0 and failure skips
// addId.
bool addNewRecordId(ClientLogEvent &event, Record record, std::uint32_t id, bool succeeded) {
  if (id == 0 && !succeeded)
    return true;
  return addId(event, "cn1", record, id);
}

bool addIdList(ClientLogEvent &event, Record record, const std::vector<std::uint32_t> &ids, bool succeeded) {
  if (ids.empty())
    return !succeeded;
  std::string list;
  // Ids 7, 12 and 7 give "7, 12, 7": duplicates stay, and a 0 would be listed without a warning.
  for (const std::uint32_t id : ids) {
    if (!list.empty())
      list += ", ";
    list += std::to_string(id);
  }
  addText(event, "cs1", labels(record).idList, list);
  return true;
}

}  // namespace logevent
