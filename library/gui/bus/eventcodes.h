#pragma once

// The event codes of the component bus. The opcodes and error codes, which also travel in the
// envelope header, come from the network layer's buscodes.h; this header brings all three.
// One number can mean different things in the three enumerations (0x7ffffffe is SaveOnClose,
// ApplicationStarted and ServiceNoReplyEr): a receiver reads a code by the signal and the
// position that carried it.

#include "network/buscodes.h"

#include <cstdint>

namespace common {

enum Evcode : std::int32_t {
  NoEv = 1,

  ApplicationStarted = 0x7ffffffe,
  ClockTick = 0x7ffffffc,
  LogLine = 0x7fffffdf,
  DocumentEditorOptionsChanged = 0x7fffffd0,
  WebBrowserOptionsChanged = 0x7fffffbf,

  // Kinds of audit line: the minor code of a LogLine event.
  AuthenticateUserLogged = 0x7ffffffd,
  CopyDocumentToClipboardLogged = 0x7ffffff9,
  CopyMessageToClipboardLogged = 0x7ffffff8,
  DeleteDocumentLogged = 0x7ffffff7,
  DeleteFolderLogged = 0x7ffffff4,
  DeleteMessageDocumentLogged = 0x7ffffff1,
  DeleteMessageLogged = 0x7ffffff0,
  DeleteMessageUserLogged = 0x7fffffef,
  ExportDocumentToPdfFileLogged = 0x7fffffed,
  ExportDocumentToTextFileLogged = 0x7fffffec,
  ExportMessageToPdfFileLogged = 0x7fffffeb,
  ExportMessageToTextFileLogged = 0x7fffffea,
  InsertDocumentLogged = 0x7fffffe9,
  InsertDocumentKeyLogged = 0x7fffffe8,
  InsertFolderLogged = 0x7fffffe7,
  InsertFolderKeyLogged = 0x7fffffe6,
  InsertMessageDocumentLogged = 0x7fffffe3,
  InsertMessageLogged = 0x7fffffe2,
  InsertMessageUserLogged = 0x7fffffe1,
  PasteDocumentFromClipboardLogged = 0x7fffffde,
  PasteMessageFromClipboardLogged = 0x7fffffdd,
  PrintDocumentLogged = 0x7fffffdc,
  PrintMessageLogged = 0x7fffffdb,
  SelectDocumentLogged = 0x7fffffda,
  SelectFolderLogged = 0x7fffffd8,
  SelectMessageLogged = 0x7fffffd4,
  SelectUserLogged = 0x7fffffd3,
  TerminateUserSessionLogged = 0x7fffffd2,
  UpdateDocumentLogged = 0x7fffffcf,
  UpdateFolderLogged = 0x7fffffcb,
  UpdateMessageLogged = 0x7fffffc3,
};

}  // namespace common
