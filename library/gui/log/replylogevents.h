/*
 * Pairs a server reply with the request behind it as a typed log event, one ReplyLogEvent subclass
 * per operation. The classes share one shape: the constructor takes the opcodes, the error codes
 * and both message strings, Kind fixes the event code at compile time, and two static counters
 * hold totals for the type instead of the object. Where a class overrides parse(), that is a
 * separate step on a finished object, because a virtual call made while the base constructor runs
 * would not reach the override. Because the counters belong to the class, they outlast the single
 * events and can be read without one.
 */
#pragma once

// The events of the audited server operations, made from a reply and the request that came
// back with it. Each class counts its successes and failures apart and carries the kind of its
// LogLine event. Logon and log-off read nothing: their lines carry the context, the count and
// the outcome only.

#include "logevent.h"

#include <cstdint>
#include <string>

// Declares no parse() of its own, so a call to parse() on this event runs the inherited one. A
// field to be read from the logon messages would need an override here first.
class AuthenticateUserLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  // Being constexpr, the value can serve as a case label or a template argument, and generic code
  // can ask a class for its event code without building an event. It needs no definition in a
  // source file, unlike the counters below.
  static constexpr common::Evcode Kind = common::AuthenticateUserLogged;

  // Major and minor codes share a type, and so do the request and reply strings, so swapped
  // arguments still compile. The order is opcodes, request, error codes, reply, with major before
  // minor in both pairs. With the default null parent no QObject owns the event and the creator
  // must delete it; a parent deletes it along with itself.
  AuthenticateUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                           common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                           QObject *parent = nullptr);
  ~AuthenticateUserLogEvent() override;

  // Static functions cannot be virtual, so a ReplyLogEvent pointer does not select the right
  // total. The caller has to name the class whose count it wants.
  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  // Declared here without inline, so each counter needs exactly one definition in a source file; a
  // definition in this header would clash at link time once two sources include it. Being unsigned
  // and 32 bits wide, a counter goes from 4294967295 back to 0.
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// Takes the same constructor arguments as the logon event but adds parse(), so details of the
// operation can be drawn from the stored messages after construction.
class DeleteDocumentLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::DeleteDocumentLogged;

  DeleteDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                         common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                         QObject *parent = nullptr);
  ~DeleteDocumentLogEvent() override;

  // With override the compiler checks this signature against the virtual in the base class. If the
  // base signature changes, the build stops here instead of leaving an unrelated function that
  // base calls never reach. The function is not const, so it cannot be called on a const event.
  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// A type of its own instead of a flag on DeleteDocumentLogEvent, because the static counters
// belong to the type: one shared class would add folders and documents into the same totals.
class DeleteFolderLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::DeleteFolderLogged;

  DeleteFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                       common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                       QObject *parent = nullptr);
  ~DeleteFolderLogEvent() override;

  bool parse() override;

  // Returns a copy of the number at the time of the call. Success and failure are read by two
  // calls, so an event made in between can show in one figure and not in the other.
  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// Has its own Kind and counters beside DeleteMessageLogEvent and DeleteDocumentLogEvent. There is
// no inheritance between the three, so code that handles one of them does not pick up the others.
class DeleteMessageDocumentLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::DeleteMessageDocumentLogged;

  DeleteMessageDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                                QObject *parent = nullptr);
  ~DeleteMessageDocumentLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// Q_OBJECT has to stand in each of these classes. Without it the meta-object would report the base
// class, and tr() would look up texts in the base class's context.
class DeleteMessageLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::DeleteMessageLogged;

  DeleteMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                        common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                        QObject *parent = nullptr);
  ~DeleteMessageLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  // Private, with read access only through the two functions above, so outside code can neither
  // reset nor adjust the totals.
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// As a QObject the event cannot be copied, so it has to be handed on by pointer or reference.
class DeleteMessageUserLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::DeleteMessageUserLogged;

  DeleteMessageUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                            common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                            QObject *parent = nullptr);
  ~DeleteMessageUserLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// Kept apart from InsertDocumentLogEvent, with a Kind of its own, so a log consumer can tell a
// document key from the document itself.
class InsertDocumentKeyLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::InsertDocumentKeyLogged;

  // The default for parent belongs in this declaration only; repeating it in the definition would
  // not compile.
  InsertDocumentKeyLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                            common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                            QObject *parent = nullptr);
  ~InsertDocumentKeyLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// The counterpart of DeleteDocumentLogEvent with the same constructor order, so code that builds
// events from a template can treat both alike and take the event code from Kind.
class InsertDocumentLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::InsertDocumentLogged;

  InsertDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                         common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                         QObject *parent = nullptr);
  ~InsertDocumentLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// Mirrors InsertDocumentKeyLogEvent for folders. The two share no code in this header, so a change
// to one signature has to be made in the other by hand.
class InsertFolderKeyLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::InsertFolderKeyLogged;

  InsertFolderKeyLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                          common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                          QObject *parent = nullptr);
  ~InsertFolderKeyLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// A new event class modelled on this one needs its own Kind, its own pair of counters with
// definitions, and Q_OBJECT; a copied Kind would compile and label the event as the wrong
// operation.
class InsertFolderLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::InsertFolderLogged;

  InsertFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                       common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                       QObject *parent = nullptr);
  ~InsertFolderLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// Related to InsertMessageLogEvent by subject only: it derives straight from ReplyLogEvent, so a
// dynamic cast from one to the other gives null.
class InsertMessageDocumentLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::InsertMessageDocumentLogged;

  InsertMessageDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                                QObject *parent = nullptr);
  ~InsertMessageDocumentLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

class InsertMessageLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::InsertMessageLogged;

  InsertMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                        common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                        QObject *parent = nullptr);
  ~InsertMessageLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// Its Kind differs from that of InsertMessageLogEvent, so the two can have separate cases in one
// switch.
class InsertMessageUserLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::InsertMessageUserLogged;

  InsertMessageUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                            common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                            QObject *parent = nullptr);
  ~InsertMessageUserLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// Reading a document gets the same pair of outcome totals as changing one, so refused reads can be
// counted too.
class SelectDocumentLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::SelectDocumentLogged;

  SelectDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                         common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                         QObject *parent = nullptr);
  ~SelectDocumentLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

class SelectFolderLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::SelectFolderLogged;

  SelectFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                       common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                       QObject *parent = nullptr);
  ~SelectFolderLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// Selecting has one message class here, while inserting and deleting also have separate classes
// for a message's documents and users.
class SelectMessageLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::SelectMessageLogged;

  SelectMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                        common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                        QObject *parent = nullptr);
  ~SelectMessageLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// Unlike AuthenticateUserLogEvent it overrides parse(), so it can add details taken from its
// messages.
class SelectUserLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::SelectUserLogged;

  SelectUserLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                     common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                     QObject *parent = nullptr);
  ~SelectUserLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// Together with AuthenticateUserLogEvent the only class here without a parse() override, so the
// inherited function runs for it as well.
class TerminateUserSessionLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::TerminateUserSessionLogged;

  TerminateUserSessionLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                               common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                               QObject *parent = nullptr);
  ~TerminateUserSessionLogEvent() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// Updates are declared for documents, folders and messages; the key and message-user classes exist
// only in the insert and delete groups.
class UpdateDocumentLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::UpdateDocumentLogged;

  UpdateDocumentLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                         common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                         QObject *parent = nullptr);
  ~UpdateDocumentLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

class UpdateFolderLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::UpdateFolderLogged;

  UpdateFolderLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                       common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                       QObject *parent = nullptr);
  ~UpdateFolderLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};

// Its counters start and grow apart from those of InsertMessageLogEvent, so a total over all
// message operations has to be summed by the caller.
class UpdateMessageLogEvent : public ReplyLogEvent {
  Q_OBJECT

public:
  static constexpr common::Evcode Kind = common::UpdateMessageLogged;

  UpdateMessageLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                        common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                        QObject *parent = nullptr);
  ~UpdateMessageLogEvent() override;

  bool parse() override;

  static std::uint32_t successCount();
  static std::uint32_t failureCount();

private:
  static std::uint32_t s_successCount;
  static std::uint32_t s_failureCount;
};
