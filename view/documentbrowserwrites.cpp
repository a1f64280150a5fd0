// The document browser's writes, and what it does when one fails: a refusal is told with its
// reason; a write whose reply was lost is read back, and the lists follow what the server holds.

#include "documentbrowserview.h"

#include "core/documentrequests.h"
#include "gui/lib/referencedrow.h"
#include "network/registry.h"

#include "deletedocumentrequest.pb.h"
#include "deletefolderreply.pb.h"
#include "deletefolderrequest.pb.h"
#include "insertdocumentreply.pb.h"
#include "insertdocumentrequest.pb.h"
#include "insertfolderreply.pb.h"
#include "insertfolderrequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectfolderreply.pb.h"
#include "updatedocumentrequest.pb.h"
#include "updatefolderrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <string>

// Sends the browser's inserts and deals with changes that were refused or whose reply never came.
// An insert is packed as a WriteReadBack::Insert, whose callbacks read the highest id, send the
// request and look for a newer record of that name. For renames, moves and deletions the failure
// table names the item, and an unknown outcome goes to a settle method that reads the record by
// its id. A write found on the server is replayed through followSettledWrite. During a move,
// m_movedFolder and m_movedDocument must hold the item, since the request carries no name.
template <class Request>
common::Ercode DocumentBrowserView::sendForOutcome(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                   const Request &request) {
  // This starting value is what makes a missing reply recognisable: with no failed reply to take a
  // code from, it is returned unchanged.
  common::Ercode failure = common::UnsetEr;
  if (deliverOwnRequest(majorOpcode, minorOpcode, request.SerializeAsString(), nullptr, &failure))
    return common::NoEr;
  return failure;
}

// --- inserts ---------------------------------------------------------------------------------

void DocumentBrowserView::insertFolder(const InsertFolderRequest &request) {
  // Refers into the caller's request and is read only while this method fills in the key and the
  // name. The lambdas below take their own copy of the request instead.
  const Folder &sent = request.folder();
  WriteReadBack::Insert insert;
  // Joining the parent id and the name keeps equal names in different places apart: "Plans" under
  // parent 7 gives "folder/7/Plans", under parent 9 "folder/9/Plans".
  insert.key = "folder/" + std::to_string(sent.folder_parent_id()) + "/" + sent.folder_name();
  insert.name = sent.folder_name();
  insert.highestId = [](common::Ercode *failure) {
    // An empty reply counts as 0, so for a user who had no folder yet, a folder with any id above
    // 0 is taken as new by the search below.
    return WriteReadBack::highestId<SelectFolderReply>(
        common::SelectFolder, DocumentRequests::selectHighestFolderId(registry()->userId()),
        [](const SelectFolderReply &reply) { return reply.folder_size() > 0 ? reply.folder(0).folder_id() : 0u; },
        failure);
  };
  insert.send = [this, request] { return sendForOutcome(common::InsertFolder, common::NoOp, request); };
  // The name handed in is the one used by the try being checked. It is written into the copy, so
  // that the query and the replayed request both speak of the record that was really asked for.
  insert.find = [this, request](std::uint32_t highestId, const std::string &name) {
    InsertFolderRequest asked = request;
    asked.mutable_folder()->set_folder_name(name);
    InsertFolderReply found;
    const WriteReadBack::Outcome outcome = WriteReadBack::read<SelectFolderReply>(
        common::SelectFolder,
        DocumentRequests::selectFoldersNamedAfter(registry()->userId(), asked.folder().folder_parent_id(), name,
                                                  highestId),
        [&](const SelectFolderReply &reply) {
          // The id bound and the exact name are tested again on the rows. With a highest id of 40,
          // a folder "Plans" with id 38 was there before the insert and is passed over, while one
          // with id 41 is taken as its result.
          for (const Folder &folder : reply.folder())
            if (folder.folder_id() > highestId && folder.folder_name() == name) {
              *found.mutable_folder() = folder;
              return true;
            }
          return false;
        });
    // Listed as the lost reply would have listed it, here and in the other windows.
    if (outcome.settled == WriteReadBack::Settled::Done)
      followSettledWrite(common::InsertFolder, common::NoOp, asked.SerializeAsString(), found.SerializeAsString());
    return outcome;
  };
  WriteReadBack::insert(this, windowTitle(), insert);
}

// Takes the same steps as insertFolder, but the caller supplies the key and the minor opcode. That
// opcode goes into both the sending and the replay, so a pasted copy that is settled later is
// still followed as a paste and not as a plain new document.
void DocumentBrowserView::insertDocument(common::Opcode minorOpcode, const InsertDocumentRequest &request,
                                         const std::string &key) {
  WriteReadBack::Insert insert;
  insert.key = key;
  insert.name = request.document().document_name();
  insert.highestId = [](common::Ercode *failure) {
    return WriteReadBack::highestId<SelectDocumentReply>(
        common::SelectDocument, DocumentRequests::selectHighestDocumentId(registry()->userId()),
        [](const SelectDocumentReply &reply) {
          return reply.document_size() > 0 ? reply.document(0).document_id() : 0u;
        },
        failure);
  };
  insert.send = [this, minorOpcode, request] { return sendForOutcome(common::InsertDocument, minorOpcode, request); };
  insert.find = [this, minorOpcode, request](std::uint32_t highestId, const std::string &name) {
    // A retry may name its record anew (a pasted copy): the name looked for is the try's.
    InsertDocumentRequest asked = request;
    asked.mutable_document()->set_document_name(name);
    InsertDocumentReply found;
    const WriteReadBack::Outcome outcome = WriteReadBack::read<SelectDocumentReply>(
        common::SelectDocument,
        DocumentRequests::selectDocumentsNamedAfter(registry()->userId(), asked.document().document_folder_id(), name,
                                                    highestId),
        [&](const SelectDocumentReply &reply) {
          // As with folders, a document of the same name counts only if its id lies above the
          // highest one read before the insert; an older namesake in the folder must not pass for
          // the new document.
          for (const Document &document : reply.document())
            if (document.document_id() > highestId && document.document_name() == name) {
              *found.mutable_document() = document;
              return true;
            }
          return false;
        });
    if (outcome.settled == WriteReadBack::Settled::Done)
      followSettledWrite(common::InsertDocument, minorOpcode, asked.SerializeAsString(), found.SerializeAsString());
    return outcome;
  };
  WriteReadBack::insert(this, windowTitle(), insert);
}

// --- failures --------------------------------------------------------------------------------

void DocumentBrowserView::setupFailureTable() {
  // A folder's listing that failed says so, rather than leaving the list looking empty: once for
  // its two selects. The other selects of the window say nothing here: the opening of a document,
  // of a key or of a folder key tells its own failure where it is sent.
  const auto oncePerListing = [this](Failure &failure) {
    // The first failed select of an opening keeps its warning and sets the flag; the second finds
    // the flag set and loses its warning. A select with another minor opcode is silenced without
    // touching the flag.
    if (failure.minorOpcode != common::OpenFolder || m_listingFailureShown)
      failure.warning = nullptr;
    else
      m_listingFailureShown = true;
  };
  // Each warning names the folder or document as the request does.
  const auto createFolder = [](Failure &failure) {
    InsertFolderRequest sent;
    sent.ParseFromString(failure.request);
    failure.detail = QString::fromStdString(sent.folder().folder_name());
  };
  const auto createDocument = [](Failure &failure) {
    InsertDocumentRequest sent;
    sent.ParseFromString(failure.request);
    failure.detail = QString::fromStdString(sent.document().document_name());
    // A pasted copy shares the opcode and table row of a new document, so a refusal swaps in the
    // paste text here. An unknown outcome is left alone, because the find callback of
    // insertDocument settles it.
    if (failure.minorOpcode == common::CopyDocument && !failure.outcomeUnknown())
      failure.warning = QT_TR_NOOP("PasteDocumentFailedWarning");
  };
  const auto changeFolder = [this](Failure &failure) {
    UpdateFolderRequest sent;
    sent.ParseFromString(failure.request);
    failure.detail = changedName(sent.folder());
    // Renames and moves share one opcode, and the table row holds the text for a rename. A refused
    // move therefore has to replace it.
    if (failure.minorOpcode == common::MoveFolder && !failure.outcomeUnknown())
      failure.warning = QT_TR_NOOP("MoveFolderFailedWarning");
    if (failure.outcomeUnknown())
      settleLostFolderChange(failure);
  };
  const auto changeDocument = [this](Failure &failure) {
    UpdateDocumentRequest sent;
    sent.ParseFromString(failure.request);
    failure.detail = changedName(sent.document());
    if (failure.minorOpcode == common::MoveDocument && !failure.outcomeUnknown())
      failure.warning = QT_TR_NOOP("MoveDocumentFailedWarning");
    if (failure.outcomeUnknown())
      settleLostDocumentChange(failure);
  };
  const auto deleteFolder = [this](Failure &failure) {
    DeleteFolderRequest sent;
    sent.ParseFromString(failure.request);
    failure.detail = QString::fromStdString(sent.folder().folder_name());
    // A folder that is not empty: the console says so in a box of its own.
    if (failure.ercode == common::DatabaseEr && refusedByReference<DeleteFolderReply>(failure.reply))
      failure.warning = nullptr;
    if (failure.outcomeUnknown())
      settleLostFolderChange(failure);
  };
  const auto deleteDocument = [this](Failure &failure) {
    DeleteDocumentRequest sent;
    sent.ParseFromString(failure.request);
    failure.detail = QString::fromStdString(sent.document().document_name());
    if (failure.outcomeUnknown())
      settleLostDocumentChange(failure);
  };
  // The write rows have null where the select rows repeat their text: the result of a lost write
  // is told after the read-back, in words that depend on what was found. A select changes nothing
  // on the server, so one text serves both cases.
  setFailureTable(staticMetaObject,
                  {{common::SelectFolder, QT_TR_NOOP("FolderNotListedWarning"), QT_TR_NOOP("FolderNotListedWarning"),
                    oncePerListing},
                   {common::SelectDocument, QT_TR_NOOP("FolderNotListedWarning"), QT_TR_NOOP("FolderNotListedWarning"),
                    oncePerListing},
                   {common::InsertFolder, QT_TR_NOOP("CreateFolderFailedWarning"), nullptr, createFolder},
                   {common::InsertDocument, QT_TR_NOOP("CreateDocumentFailedWarning"), nullptr, createDocument},
                   {common::UpdateFolder, QT_TR_NOOP("RenameFolderFailedWarning"), nullptr, changeFolder},
                   {common::UpdateDocument, QT_TR_NOOP("RenameDocumentFailedWarning"), nullptr, changeDocument},
                   {common::DeleteFolder, QT_TR_NOOP("DeleteFolderFailedWarning"), nullptr, deleteFolder},
                   {common::DeleteDocument, QT_TR_NOOP("DeleteDocumentFailedWarning"), nullptr, deleteDocument}});
}

// Falls back on the folder kept from this window's move only if the ids match, so that the name
// from an earlier move is not put on another folder. If neither source has a name the result is
// empty, and settleLostFolderChange then takes the name from the server's record.
QString DocumentBrowserView::changedName(const Folder &sent) const {
  if (sent.has_folder_name())
    return QString::fromStdString(sent.folder_name());
  // A move carries no name: the folder as the window listed it.
  if (m_movedFolder.folder_id() == sent.folder_id())
    return QString::fromStdString(m_movedFolder.folder_name());
  return QString();
}

// Looks in the same order as the folder overload. With m_movedDocument at id 12, an update without
// a name for document 15 gives an empty string and not the name of document 12.
QString DocumentBrowserView::changedName(const Document &sent) const {
  if (sent.has_document_name())
    return QString::fromStdString(sent.document_name());
  if (m_movedDocument.document_id() == sent.document_id())
    return QString::fromStdString(m_movedDocument.document_name());
  return QString();
}

// Works out from the opcodes what was asked, reads the folder and compares it with the request.
// Only a change found to be done is replayed to the lists, while tell is called with whatever
// outcome the read gave. A request that does not parse ends the method before anything is read or
// told.
void DocumentBrowserView::settleLostFolderChange(const Failure &failure) {
  Folder sent;
  WriteReadBack::Change change = WriteReadBack::Change::Delete;
  if (failure.majorOpcode == common::DeleteFolder) {
    DeleteFolderRequest parsed;
    if (!parsed.ParseFromString(failure.request))
      return;
    sent = parsed.folder();
  } else {
    UpdateFolderRequest parsed;
    if (!parsed.ParseFromString(failure.request))
      return;
    sent = parsed.folder();
    change = failure.minorOpcode == common::MoveFolder ? WriteReadBack::Change::Move : WriteReadBack::Change::Rename;
  }
  QString item = changedName(sent);
  // The folder as it is now, by its id: gone, renamed or moved as asked, or not.
  const WriteReadBack::Outcome outcome = WriteReadBack::read<SelectFolderReply>(
      common::SelectFolder, DocumentRequests::selectFolderOfUser(registry()->userId(), sent.folder_id()),
      [&](const SelectFolderReply &reply) {
        // No row means that the folder is gone, which fulfils a deletion but neither a rename nor
        // a move.
        if (reply.folder_size() == 0)
          return change == WriteReadBack::Change::Delete;
        const Folder &now = reply.folder(0);
        // The lambda holds item by reference, so a name filled in here is the one that tell
        // receives below.
        if (item.isEmpty())
          item = QString::fromStdString(now.folder_name());
        // Only the field that was to change is compared: a move to parent 9 is done once the
        // server shows parent 9, whatever the folder is called by then. A deletion whose folder
        // still exists ends in the default case and is not done.
        switch (change) {
        case WriteReadBack::Change::Rename:
          return now.folder_name() == sent.folder_name();
        case WriteReadBack::Change::Move:
          return now.folder_parent_id() == sent.folder_parent_id();
        default:
          return false;
        }
      });
  // The lists follow as they follow the reply that was lost, here and in the other windows.
  if (outcome.settled == WriteReadBack::Settled::Done)
    followSettledWrite(failure.majorOpcode, failure.minorOpcode, failure.request);
  WriteReadBack::tell(this, windowTitle(), change, item, outcome);
}

// The counterpart of settleLostFolderChange for documents, with the same order of steps; the place
// compared after a move is document_folder_id. A change to the rules of one method usually has to
// be made in the other as well.
void DocumentBrowserView::settleLostDocumentChange(const Failure &failure) {
  Document sent;
  WriteReadBack::Change change = WriteReadBack::Change::Delete;
  if (failure.majorOpcode == common::DeleteDocument) {
    DeleteDocumentRequest parsed;
    if (!parsed.ParseFromString(failure.request))
      return;
    sent = parsed.document();
  } else {
    UpdateDocumentRequest parsed;
    if (!parsed.ParseFromString(failure.request))
      return;
    sent = parsed.document();
    change = failure.minorOpcode == common::MoveDocument ? WriteReadBack::Change::Move : WriteReadBack::Change::Rename;
  }
  QString item = changedName(sent);
  // The document as it is now, by its id: gone, renamed or moved as asked, or not.
  const WriteReadBack::Outcome outcome = WriteReadBack::read<SelectDocumentReply>(
      common::SelectDocument, DocumentRequests::selectListedDocument(registry()->userId(), sent.document_id()),
      [&](const SelectDocumentReply &reply) {
        // A missing row again confirms a deletion and nothing else.
        if (reply.document_size() == 0)
          return change == WriteReadBack::Change::Delete;
        const Document &now = reply.document(0);
        if (item.isEmpty())
          item = QString::fromStdString(now.document_name());
        switch (change) {
        case WriteReadBack::Change::Rename:
          return now.document_name() == sent.document_name();
        case WriteReadBack::Change::Move:
          return now.document_folder_id() == sent.document_folder_id();
        default:
          return false;
        }
      });
  // Replaying a change that was not confirmed would make the lists drop, rename or move a document
  // that the server still holds as it was.
  if (outcome.settled == WriteReadBack::Settled::Done)
    followSettledWrite(failure.majorOpcode, failure.minorOpcode, failure.request);
  WriteReadBack::tell(this, windowTitle(), change, item, outcome);
}
