/*
 * Declares ten parallel event types that differ only in their names and in the Kind constant each
 * one carries. An object is built from the two opcodes and the text of a request, and parse() is
 * virtual, so code that holds a RequestLogEvent pointer reaches the override of the actual type.
 * The counters are static and declared once per class, so they are shared by the objects of one
 * type and separate between types. A further action needs its own class with its own Kind, its own
 * parse() and its own counter.
 */
#pragma once

// The events of the local actions that the views announce with an audit request: copying to
// the clipboard, exporting to a file, pasting from the clipboard and printing, of a document
// or a message. Each class counts its events and carries the kind of its LogLine event.

#include "logevent.h"

#include <cstdint>
#include <string>

class CopyDocumentToClipboardLogEvent : public RequestLogEvent {
  Q_OBJECT

public:
  // A compile-time constant of the class, so a template or a switch can use the event kind without
  // an object at hand.
  static constexpr common::Evcode Kind = common::CopyDocumentToClipboardLogged;

  // The arguments describe a request only; there is no error code or reply among them. A parent,
  // when given, owns the event by the usual QObject rule and deletes it with itself.
  CopyDocumentToClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                  QObject *parent = nullptr);
  ~CopyDocumentToClipboardLogEvent() override;

  bool parse() override;

  // Static, so it is called on the class and answers for the whole type, not for one event.
  static std::uint32_t count();

private:
  // Only a declaration: the counter needs exactly one definition in a source file. It is a plain
  // 32-bit unsigned value, so it wraps from 4294967295 to 0, and it gives no protection against
  // concurrent updates.
  static std::uint32_t s_count;
};

class CopyMessageToClipboardLogEvent : public RequestLogEvent {
  Q_OBJECT

public:
  // Differs from the document constant above; a class copied from its neighbour must get its own
  // constant, or the two actions could not be told apart by kind.
  static constexpr common::Evcode Kind = common::CopyMessageToClipboardLogged;

  CopyMessageToClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                 QObject *parent = nullptr);
  ~CopyMessageToClipboardLogEvent() override;

  bool parse() override;

  static std::uint32_t count();

private:
  static std::uint32_t s_count;
};

class ExportDocumentToPdfFileLogEvent : public RequestLogEvent {
  Q_OBJECT

public:
  // The file format is part of the kind: PDF and text exports have different constants, so a
  // consumer need not look into the request to tell them apart.
  static constexpr common::Evcode Kind = common::ExportDocumentToPdfFileLogged;

  ExportDocumentToPdfFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                  QObject *parent = nullptr);
  ~ExportDocumentToPdfFileLogEvent() override;

  bool parse() override;

  static std::uint32_t count();

private:
  static std::uint32_t s_count;
};

class ExportDocumentToTextFileLogEvent : public RequestLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::ExportDocumentToTextFileLogged;

  ExportDocumentToTextFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                   QObject *parent = nullptr);
  ~ExportDocumentToTextFileLogEvent() override;

  bool parse() override;

  static std::uint32_t count();

private:
  // Separate from the PDF counter, so a total of document exports has to add the count() results
  // of both classes.
  static std::uint32_t s_count;
};

class ExportMessageToPdfFileLogEvent : public RequestLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::ExportMessageToPdfFileLogged;

  ExportMessageToPdfFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                 QObject *parent = nullptr);
  ~ExportMessageToPdfFileLogEvent() override;

  bool parse() override;

  static std::uint32_t count();

private:
  static std::uint32_t s_count;
};

class ExportMessageToTextFileLogEvent : public RequestLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::ExportMessageToTextFileLogged;

  ExportMessageToTextFileLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                  QObject *parent = nullptr);
  ~ExportMessageToTextFileLogEvent() override;

  bool parse() override;

  static std::uint32_t count();

private:
  static std::uint32_t s_count;
};

class PasteDocumentFromClipboardLogEvent : public RequestLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::PasteDocumentFromClipboardLogged;

  PasteDocumentFromClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                     QObject *parent = nullptr);
  ~PasteDocumentFromClipboardLogEvent() override;

  bool parse() override;

  static std::uint32_t count();

private:
  // Belongs to pasting documents alone; pasted messages have their own counter in the next class.
  static std::uint32_t s_count;
};

class PasteMessageFromClipboardLogEvent : public RequestLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::PasteMessageFromClipboardLogged;

  PasteMessageFromClipboardLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                    QObject *parent = nullptr);
  ~PasteMessageFromClipboardLogEvent() override;

  bool parse() override;

  static std::uint32_t count();

private:
  static std::uint32_t s_count;
};

class PrintDocumentLogEvent : public RequestLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::PrintDocumentLogged;

  PrintDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                        QObject *parent = nullptr);
  ~PrintDocumentLogEvent() override;

  bool parse() override;

  static std::uint32_t count();

private:
  static std::uint32_t s_count;
};

class PrintMessageLogEvent : public RequestLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::PrintMessageLogged;

  PrintMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                       QObject *parent = nullptr);
  ~PrintMessageLogEvent() override;

  bool parse() override;

  static std::uint32_t count();

private:
  static std::uint32_t s_count;
};
