#pragma once

#include "document.pb.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Records kept in their serialised form where a list holds many of them: a document's wire
// bytes take about a third of the memory of the parsed record, and the few readers (open,
// drag, a dialog) parse it again, getting the very record that was listed.
namespace PackedRecords {

// The serialised form of a record.
QByteArray pack(const google::protobuf::MessageLite &record);

// The record parsed from its serialised form; the empty record when the bytes do not parse.
template <class Record>
Record unpack(const QByteArray &bytes) {
  Record record;
  if (!record.ParseFromArray(bytes.constData(), bytes.size()))
    record.Clear();
  return record;
}

// The value of a uint32 field of a serialised record as the parsed record's getter would give
// it (the last occurrence wins, 0 when absent); none when the bytes do not parse.
std::optional<std::uint32_t> uint32Field(const QByteArray &bytes, int fieldNumber);

// The record of type Record a value holds, whether packed or as the record itself (a copy);
// the empty record when it holds neither.
template <class Record>
Record recordOf(const QVariant &value) {
  if (value.userType() == QMetaType::QByteArray)
    return unpack<Record>(*static_cast<const QByteArray *>(value.constData()));
  return qvariant_cast<Record>(value);
}

// The packed form of the record of type Record a value holds, packed or not.
template <class Record>
QByteArray packedOf(const QVariant &value) {
  if (value.userType() == QMetaType::QByteArray)
    return *static_cast<const QByteArray *>(value.constData());
  return pack(recordOf<Record>(value));
}

// A uint32 field of the record of type Record a value holds, packed (read without parsing the
// rest) or as the record itself (read in place); none when it holds neither.
template <class Record>
std::optional<std::uint32_t> uint32FieldIn(const QVariant &value, std::uint32_t (Record::*field)() const,
                                           int fieldNumber) {
  if (value.userType() == QMetaType::QByteArray)
    return uint32Field(*static_cast<const QByteArray *>(value.constData()), fieldNumber);
  if (value.userType() == qMetaTypeId<Record>())
    return (static_cast<const Record *>(value.constData())->*field)();
  return std::nullopt;
}

// A document of a listing: what its item shows and finds it by, and its packed record.
struct ListedDocument {
  std::uint32_t id = 0;
  QString name;
  QByteArray record;
};

// The documents of a select-document reply, in the reply's order, each record packed as it
// came; none when the reply does not parse as a select-document reply. Parses each record
// into one reused message instead of allocating every record's fields.
std::optional<std::vector<ListedDocument>> listedDocuments(const std::string &reply);

}  // namespace PackedRecords
