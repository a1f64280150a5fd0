#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>

#include <QString>
#include <QStringList>

#include <vector>

// Every set field of a request, in field-number order, as "name=text": a nested message's
// fields as "name.field=text", each element of a repeated field as its own entry, numbers
// in decimal. Two requests with the same list send the same bytes.
inline QStringList setFields(const google::protobuf::Message &message, const QString &prefix = QString()) {
  using google::protobuf::FieldDescriptor;
  const google::protobuf::Reflection *reflection = message.GetReflection();
  std::vector<const FieldDescriptor *> present;
  reflection->ListFields(message, &present);
  QStringList fields;
  for (const FieldDescriptor *field : present) {
    const QString name = prefix + QString::fromStdString(field->name());
    const int count = field->is_repeated() ? reflection->FieldSize(message, field) : 1;
    for (int index = 0; index < count; ++index) {
      const bool repeated = field->is_repeated();
      switch (field->cpp_type()) {
      case FieldDescriptor::CPPTYPE_MESSAGE:
        fields += setFields(repeated ? reflection->GetRepeatedMessage(message, field, index)
                                     : reflection->GetMessage(message, field),
                            name + '.');
        break;
      case FieldDescriptor::CPPTYPE_STRING:
        fields << name + '=' +
                      QString::fromStdString(repeated ? reflection->GetRepeatedString(message, field, index)
                                                      : reflection->GetString(message, field));
        break;
      case FieldDescriptor::CPPTYPE_UINT32:
        fields << name + '=' +
                      QString::number(repeated ? reflection->GetRepeatedUInt32(message, field, index)
                                               : reflection->GetUInt32(message, field));
        break;
      default:
        fields << name + "=?";  // no request built here carries another type
      }
    }
  }
  return fields;
}
