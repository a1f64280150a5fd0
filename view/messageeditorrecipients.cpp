// The rows the server keeps beside a message being written: its recipients, its attached
// documents, and the document keys the recipients need to open the attachments.

#include "messageeditorrecipients.h"

#include "wizard/createdocumentkeywizard.h"
#include "gui/dialog/directselect.h"
#include "documentopening.h"
#include "core/keyrequests.h"
#include "listitemrecords.h"
#include "messageeditorview.h"
#include "core/messagerequests.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "wizard/selectdocumentkeyuserwizardpage.h"
#include "gui/dialog/selectdocumentsdialog.h"
#include "gui/dialog/selectionlists.h"
#include "gui/dialog/selectusersdialog.h"
#include "gui/dialog/selectuserswidget.h"

#include "core/keyreadersupport.h"
#include "core/documentkeyvalidator.h"
#include "gui/lib/helpers.h"
#include "keyoutcomes.h"

#include "deletemessagedocumentrequest.pb.h"
#include "deletemessageuserrequest.pb.h"
#include "insertdocumentkeyrequest.pb.h"
#include "insertmessagedocumentrequest.pb.h"
#include "insertmessageuserrequest.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentreply.pb.h"
#include "updatedocumentkeyrequest.pb.h"
#include "selectuserreply.pb.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QIcon>

#include <map>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace {

// The conditions after which a key opens nothing until its grantor changes it.
constexpr std::uint32_t LastingRefusals = KeyNotActive | KeyExpired | NoPermission;

// Whether a held key can no longer open its document: the check of the recipients' keys offers
// its holder a new key in its place.
bool isLastinglyRefused(const DocumentKey &key) {
  return (ListItemRecords::keyConditions<DocumentKeyValidator>(key) & LastingRefusals) != 0;
}

std::vector<User> sortedByUserId(const Users &users) {
  std::vector<User> sorted(users.user().begin(), users.user().end());
  std::sort(sorted.begin(), sorted.end(), lessByUserId);
  return sorted;
}

// The users of a that are not in b, both in ascending user id.
Users without(const std::vector<User> &a, const std::vector<User> &b) {
  std::vector<User> rest;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(rest), lessByUserId);
  Users users;
  for (const User &user : rest)
    *users.add_user() = user;
  return users;
}

}  // namespace

RecipientChanges recipientChanges(const Users &chosen, const Users &current) {
  const std::vector<User> chosenSorted = sortedByUserId(chosen);
  const std::vector<User> currentSorted = sortedByUserId(current);
  return RecipientChanges{without(chosenSorted, currentSorted), without(currentSorted, chosenSorted)};
}

Users selectUsersLackingDocumentKey(std::uint32_t messageId, std::uint32_t documentId, common::Ercode *failure) {
  SelectUserReply reply;
  Users users;
  *failure = checkedSelect(common::SelectUser, selectRecipientsLackingDocumentKey(messageId, documentId), &reply);
  if (*failure == common::NoEr)
    users.mutable_user()->Swap(reply.mutable_user());
  return users;
}

Users selectUsersHoldingUnusableDocumentKey(std::uint32_t messageId, const Document &document,
                                            common::Ercode *failure) {
  SelectDocumentKeyRequest request = selectDocumentKeyring(document);
  request.mutable_sql_clauses()->add_where_clause(recipientsOfMessage(messageId, "document_key_user_id"));
  SelectDocumentKeyReply reply;
  Users users;
  *failure = checkedSelect(common::SelectDocumentKey, request, &reply);
  if (*failure != common::NoEr)
    return users;
  for (const DocumentKey &key : reply.document_key()) {
    if (!isLastinglyRefused(key))
      continue;
    User *user = users.add_user();
    user->set_user_id(key.document_key_user_id());
    user->set_user_last_name(key.document_key_user_last_name());
    user->set_user_first_name(key.document_key_user_first_name());
    user->set_user_middle_name(key.document_key_user_middle_name());
  }
  return users;
}

// --- recipients -----------------------------------------------------------------------------

void MessageEditorView::addressLineEditTextChanged(const QString &) {
  m_sendButton->setEnabled(m_recipientsUnread != common::NoEr || !m_toLineEdit->text().isEmpty() ||
                           !m_ccLineEdit->text().isEmpty() || !m_bccLineEdit->text().isEmpty());
}

void MessageEditorView::addUsersTo() { addUsers(MessageUser::TO); }

void MessageEditorView::addUsersCc() { addUsers(MessageUser::CC); }

void MessageEditorView::addUsersBcc() { addUsers(MessageUser::BCC); }

QLineEdit *MessageEditorView::recipientLine(MessageUser::ufield field) const {
  return field == MessageUser::TO ? m_toLineEdit : field == MessageUser::CC ? m_ccLineEdit : m_bccLineEdit;
}

common::Ercode MessageEditorView::readRecipients(std::array<Users, 3> *recipients) {
  for (std::size_t index = 0; index < recipients->size(); ++index) {
    common::Ercode failure = common::NoEr;
    (*recipients)[index] = selectMessageUsers(m_message, MessageUser::ufield(index), false, &failure);
    if (failure != common::NoEr)
      return failure;
  }
  return common::NoEr;
}

void MessageEditorView::showRecipients(MessageUser::ufield field, Users users) {
  // One order whatever the server or the dialog gave: by the name shown, then by id.
  std::vector<std::pair<QString, User *>> named;
  named.reserve(std::size_t(users.user_size()));
  for (User &user : *users.mutable_user())
    named.emplace_back(formatPersonName(user.user_first_name(), user.user_middle_name(), user.user_last_name()), &user);
  std::sort(named.begin(), named.end(), [](const auto &a, const auto &b) {
    const int order = a.first.localeAwareCompare(b.first);
    return order != 0 ? order < 0 : a.second->user_id() < b.second->user_id();
  });
  Users sorted;
  std::set<std::uint32_t> &shown = m_shownRecipients[std::size_t(field)];
  shown.clear();
  for (const auto &each : named) {
    shown.insert(each.second->user_id());
    sorted.add_user()->Swap(each.second);
  }
  recipientLine(field)->setText(formatUserNames(sorted));
}

void MessageEditorView::showRecipientLines(std::array<Users, 3> recipients) {
  for (std::size_t index = 0; index < recipients.size(); ++index)
    showRecipients(MessageUser::ufield(index), std::move(recipients[index]));
  if (m_recipientsUnread == common::NoEr)
    return;
  m_recipientsUnread = common::NoEr;
  for (QLineEdit *line : {m_toLineEdit, m_ccLineEdit, m_bccLineEdit})
    line->setPlaceholderText(QString());
  addressLineEditTextChanged(QString());
}

void MessageEditorView::addUsers(MessageUser::ufield field) {
  // The choice starts from the recipients the server holds now, which the lines then show:
  // another window may have changed them since the lines were read. A read that fails offers
  // nothing: the dialog would start from recipients that are not the server's, and the choice
  // would add again those who are there or take back a change made elsewhere.
  const QPointer<MessageEditorView> self(this);
  std::array<Users, 3> current;
  const common::Ercode failure = readRecipients(&current);
  if (self.isNull())
    return;
  if (failure != common::NoEr) {
    Prompter::warning(this, windowTitle(), tr("RecipientsUnreadWarning").arg(errorCodeText(failure)), QMessageBox::Ok);
    return;
  }
  // The field's recipients as the server held them before the choice.
  const Users before = current[std::size_t(field)];
  showRecipientLines(current);

  SelectUsersDialog dialog(this);
  dialog.setUserId(registry()->userId(), true);
  // The dialog takes the field's users over; what the choice changed is told against before.
  for (std::size_t index = 0; index < current.size(); ++index) {
    // A user stands in one field at most: those of the other fields are not offered.
    if (index == std::size_t(field)) {
      dialog.addSelectedUsers(before);
      continue;
    }
    for (const User &user : current[index].user())
      dialog.excludeUserId(user.user_id());
  }
  dialog.init();
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return;

  Users chosen = dialog.selectedUsers();
  const RecipientChanges changes = recipientChanges(chosen, before);
  std::vector<RowWrite> writes;
  if (!insertMessageUsers(changes.added, field, &writes) || !deleteMessageUsers(changes.removed, &writes))
    return;
  if (std::all_of(writes.begin(), writes.end(), [](const RowWrite &each) { return each.failure == common::NoEr; })) {
    showRecipients(field, std::move(chosen));
    return;
  }
  // Not every change came out as chosen: the lines show what the server holds now.
  std::array<Users, 3> held;
  const common::Ercode readFailure = readRecipients(&held);
  if (self.isNull())
    return;
  std::optional<std::set<std::uint32_t>> heldIds;
  if (readFailure == common::NoEr) {
    heldIds.emplace();
    for (const User &user : held[std::size_t(field)].user())
      heldIds->insert(user.user_id());
    showRecipientLines(std::move(held));
  } else {
    // Unread, the line shows the recipients last confirmed, the changes still unknown left out.
    const auto confirmed = [&writes](std::uint32_t id, bool adds) {
      return std::any_of(writes.begin(), writes.end(), [id, adds](const RowWrite &each) {
        return each.id == id && each.adds == adds && each.failure == common::NoEr;
      });
    };
    Users shown;
    for (const User &user : before.user())
      if (!confirmed(user.user_id(), false))
        *shown.add_user() = user;
    for (const User &user : changes.added.user())
      if (confirmed(user.user_id(), true))
        *shown.add_user() = user;
    showRecipients(field, std::move(shown));
  }
  tellRowWrites(RowKind::Recipient, writes, heldIds, readFailure);
}

bool MessageEditorView::insertMessageUsers(const Users &users, MessageUser::ufield field,
                                           std::vector<RowWrite> *writes) {
  const QPointer<MessageEditorView> self(this);
  for (const User &user : users.user()) {
    InsertMessageUserRequest request;
    MessageUser *row = request.mutable_message_user();
    row->set_message_user_message_id(m_message.message_id());
    row->set_message_user_user_id(user.user_id());
    row->set_message_user_message_folder_id(0);
    row->set_message_user_field(field);
    const common::Ercode failure = sendRowWrite(common::InsertMessageUser, request);
    if (self.isNull())
      return false;
    writes->push_back({user.user_id(),
                       formatPersonName(user.user_first_name(), user.user_middle_name(), user.user_last_name()), true,
                       failure});
  }
  return true;
}

bool MessageEditorView::deleteMessageUsers(const Users &users, std::vector<RowWrite> *writes) {
  const QPointer<MessageEditorView> self(this);
  for (const User &user : users.user()) {
    DeleteMessageUserRequest request;
    MessageUser *row = request.mutable_message_user();
    row->set_message_user_message_id(m_message.message_id());
    row->set_message_user_user_id(user.user_id());
    const common::Ercode failure = sendRowWrite(common::DeleteMessageUser, request);
    if (self.isNull())
      return false;
    writes->push_back({user.user_id(),
                       formatPersonName(user.user_first_name(), user.user_middle_name(), user.user_last_name()), false,
                       failure});
  }
  return true;
}

bool MessageEditorView::recipientsConfirmedForSending() {
  const QPointer<MessageEditorView> self(this);
  std::array<Users, 3> held;
  const common::Ercode failure = readRecipients(&held);
  if (self.isNull())
    return false;
  if (failure != common::NoEr) {
    Prompter::warning(this, windowTitle(), tr("SendRecipientsUnreadWarning").arg(errorCodeText(failure)),
                      QMessageBox::Ok);
    return false;
  }
  // The recipients as sets of ids: neither the server's order nor the line's matters.
  bool same = true;
  int recipients = 0;
  for (std::size_t index = 0; index < held.size(); ++index) {
    std::set<std::uint32_t> ids;
    for (const User &user : held[index].user())
      ids.insert(user.user_id());
    same = same && ids == m_shownRecipients[index];
    recipients += held[index].user_size();
  }
  showRecipientLines(std::move(held));
  if (recipients == 0) {
    Prompter::warning(this, windowTitle(), tr("SendWithoutRecipientsWarning"), QMessageBox::Ok);
    return false;
  }
  if (!same) {
    Prompter::warning(this, windowTitle(), tr("SendRecipientsChangedWarning"), QMessageBox::Ok);
    return false;
  }
  return true;
}

common::Ercode MessageEditorView::sendRowWrite(common::Opcode majorOpcode,
                                               const google::protobuf::MessageLite &request) {
  std::string bytes;
  if (!request.SerializeToString(&bytes)) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: request %d does not serialise\n"), int(majorOpcode)));
    return common::ProtoSerializeToStringEr;
  }
  common::Ercode failure = common::UnsetEr;
  if (deliverOwnRequest(majorOpcode, common::NoOp, bytes, nullptr, &failure))
    return common::NoEr;
  // No reply reached the window at all: the request may have been carried out all the same.
  return failure == common::UnsetEr ? common::ServiceOutcomeUnknownEr : failure;
}

void MessageEditorView::tellRowWrites(RowKind kind, const std::vector<RowWrite> &writes,
                                      const std::optional<std::set<std::uint32_t>> &held, common::Ercode readFailure) {
  const bool recipient = kind == RowKind::Recipient;
  // Per kind and direction: not carried out (with the reason), perhaps carried out, and made
  // already by another window.
  const auto notDone = [recipient](bool adds) {
    return recipient ? (adds ? tr("RecipientNotAdded") : tr("RecipientNotRemoved"))
                     : (adds ? tr("DocumentNotAttached") : tr("DocumentNotDetached"));
  };
  const auto mayBeDone = [recipient](bool adds) {
    return recipient ? (adds ? tr("RecipientMayBeAdded") : tr("RecipientMayBeRemoved"))
                     : (adds ? tr("DocumentMayBeAttached") : tr("DocumentMayBeDetached"));
  };
  const auto doneAlready = [recipient](bool adds) {
    return recipient ? (adds ? tr("RecipientAddedAlready") : tr("RecipientRemovedAlready"))
                     : (adds ? tr("DocumentAttachedAlready") : tr("DocumentDetachedAlready"));
  };
  QStringList lines;
  bool anyLost = false;
  bool anyUnknown = false;
  // Whether every write told came out as chosen all the same, made by another window.
  bool allAsChosen = true;
  for (const RowWrite &each : writes) {
    if (each.failure == common::NoEr)
      continue;
    const bool heldAsChosen = held && (held->count(each.id) != 0) == each.adds;
    if (each.failure != common::ServiceOutcomeUnknownEr) {
      // A refusal of what the server holds already (a duplicate, a row gone) is no failure of
      // the choice.
      if (heldAsChosen) {
        lines << doneAlready(each.adds).arg(each.name);
      } else {
        allAsChosen = false;
        lines << notDone(each.adds).arg(each.name, errorCodeText(each.failure));
      }
      continue;
    }
    anyLost = true;
    if (!held) {
      anyUnknown = true;
      allAsChosen = false;
      lines << mayBeDone(each.adds).arg(each.name);
    } else if (!heldAsChosen) {
      allAsChosen = false;
      lines << notDone(each.adds).arg(each.name, tr("ReplyLostNotDoneReason"));
    }
  }
  if (lines.isEmpty()) {
    // Only answers went missing: the read shows every change made.
    if (anyLost)
      statusBar()->showMessage(recipient ? tr("RecipientsReplyLostButStoredStatus")
                                         : tr("DocumentsReplyLostButStoredStatus"));
    return;
  }
  // Unread, the line or list shows what was last confirmed.
  const QString heading =
      allAsChosen ? (recipient ? tr("RecipientsChangedAlreadyInformation") : tr("DocumentsChangedAlreadyInformation"))
      : held      ? (recipient ? tr("RecipientsNotChangedWarning") : tr("DocumentsNotChangedWarning"))
                  : (recipient ? tr("RecipientsNotChangedUnreadWarning") : tr("DocumentsNotChangedUnreadWarning"))
                   .arg(errorCodeText(readFailure));
  KeyOutcomes::tell(this, windowTitle(), heading, lines,
                    anyUnknown ? (recipient ? tr("RecipientsMayBeChangedAdvice") : tr("DocumentsMayBeChangedAdvice"))
                               : QString(),
                    allAsChosen);
}

// --- attached documents ---------------------------------------------------------------------

// The record rides packed in its item; the items of one fill share a pool. The inserter puts
// each where the sorted list would, looking first next to the one put before (the server
// lists them by name already).
void MessageEditorView::addDocumentItem(Document &document, RecordPool *pool, SortedInserter &inserter) {
  const QIcon icon = sharedIcon(QStringLiteral(":icons/32x32/document_attachment.png"));
  inserter.insert(new PackedListItem<Document>(icon, DocumentItemType, DocumentDataRole, document, pool));
}

common::Ercode MessageEditorView::listAttachedDocuments() {
  SelectDocumentReply reply;
  const common::Ercode failure =
      checkedSelect(common::SelectDocument, selectAttachedDocuments(m_message.message_id()), &reply);
  if (failure != common::NoEr) {
    m_attachmentsUnsettled = true;
    return failure;
  }
  m_attachmentsUnsettled = false;
  m_documentList->clear();
  RecordPool pool;
  SortedInserter inserter(m_documentList);
  for (Document &document : *reply.mutable_document())
    addDocumentItem(document, &pool, inserter);
  return common::NoEr;
}

bool MessageEditorView::rereadAttachments(const QString &title) {
  const QPointer<MessageEditorView> self(this);
  const common::Ercode failure = listAttachedDocuments();
  if (self.isNull())
    return false;
  if (failure == common::NoEr)
    return true;
  Prompter::warning(this, title, tr("DocumentsUnreadWarning").arg(errorCodeText(failure)), QMessageBox::Ok);
  return false;
}

void MessageEditorView::attachDocument() {
  // The dialog leaves out the documents the server holds as attached now, never those of a
  // list that may be out of date: an attachment whose outcome was unknown, or another window,
  // may have attached one since, and it is not sent again.
  if (!rereadAttachments(windowTitle()))
    return;
  SelectDocumentsDialog dialog(this);
  dialog.setUserId(registry()->userId());
  for (int row = 0; row < m_documentList->count(); ++row) {
    if (const std::optional<std::uint32_t> id = ListItemRecords::recordId(m_documentList->item(row)))
      dialog.excludeDocumentId(*id);
  }
  dialog.init();
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return;
  WaitCursor waitCursor;
  Documents chosen = dialog.selectedDocuments();
  const QPointer<MessageEditorView> self(this);
  std::vector<RowWrite> writes;
  // A document is listed once the server has attached it.
  std::vector<Document> attached;
  for (Document &document : *chosen.mutable_document()) {
    InsertMessageDocumentRequest request;
    MessageDocument *row = request.mutable_message_document();
    row->set_message_document_message_id(m_message.message_id());
    row->set_message_document_document_id(document.document_id());
    const common::Ercode failure = sendRowWrite(common::InsertMessageDocument, request);
    if (self.isNull())
      return;
    writes.push_back({document.document_id(), QString::fromStdString(document.document_name()), true, failure});
    if (failure == common::NoEr)
      attached.push_back(std::move(document));
  }
  SortedInserter inserter(m_documentList);
  for (Document &document : attached)
    addDocumentItem(document, nullptr, inserter);
  settleDocumentWrites(writes);
}

void MessageEditorView::detachDocument() {
  const QList<QListWidgetItem *> selected = m_documentList->selectedItems();
  if (selected.isEmpty())
    return;
  WaitCursor waitCursor;
  const Document document = ListItemRecords::recordOf<Document>(selected.first(), DocumentDataRole);
  DeleteMessageDocumentRequest request;
  MessageDocument *row = request.mutable_message_document();
  row->set_message_document_message_id(m_message.message_id());
  row->set_message_document_document_id(document.document_id());
  // The item goes when the reply succeeds (processReply).
  const QPointer<MessageEditorView> self(this);
  const common::Ercode failure = sendRowWrite(common::DeleteMessageDocument, request);
  if (self.isNull())
    return;
  settleDocumentWrites({{document.document_id(), QString::fromStdString(document.document_name()), false, failure}});
}

void MessageEditorView::settleDocumentWrites(const std::vector<RowWrite> &writes) {
  if (std::all_of(writes.begin(), writes.end(), [](const RowWrite &each) { return each.failure == common::NoEr; }))
    return;
  // The list shows what the server holds now; unread, it keeps what was confirmed, and the
  // check of the keys reads it again before it asks about any document.
  const QPointer<MessageEditorView> self(this);
  const common::Ercode readFailure = listAttachedDocuments();
  if (self.isNull())
    return;
  std::optional<std::set<std::uint32_t>> held;
  if (readFailure == common::NoEr) {
    held.emplace();
    for (int row = 0; row < m_documentList->count(); ++row)
      if (const std::optional<std::uint32_t> id = ListItemRecords::recordId(m_documentList->item(row)))
        held->insert(*id);
  }
  tellRowWrites(RowKind::Document, writes, held, readFailure);
}

void MessageEditorView::openDocument(QListWidgetItem *item) {
  if (item == nullptr)
    return;
  DocumentOpening::openDocument(this, ListItemRecords::recordOf<Document>(item, DocumentDataRole));
}

// --- document keys --------------------------------------------------------------------------

void MessageEditorView::verifyDocumentKeys() { verifyDocumentKeys(0); }

void MessageEditorView::verifyDocumentKeys(int confirmation) {
  // The question names only documents the server holds as attached: a list that was not read,
  // or whose change could not be read back, is read again first. An empty list that was not
  // read is not a message without attachments.
  if ((m_attachmentsUnsettled && !rereadAttachments(tr("AllDocumentKeysVerifiedWindowTitle"))) ||
      m_documentList->count() == 0)
    return;
  std::vector<Document> documents;
  documents.reserve(std::size_t(m_documentList->count()));
  for (int row = 0; row < m_documentList->count(); ++row)
    documents.push_back(ListItemRecords::recordOf<Document>(m_documentList->item(row), DocumentDataRole));

  const QPointer<MessageEditorView> self(this);
  bool anyLacking = false;
  // The documents whose keys could not be read: their check is told as failed, never as done.
  QStringList unread;
  for (const Document &document : documents) {
    // A key that cannot open the document is no key: its holder is asked about like the others,
    // and the new key takes the place of the old one.
    common::Ercode failure = common::NoEr;
    Users lacking = selectUsersLackingDocumentKey(m_message.message_id(), document.document_id(), &failure);
    const Users unusable = failure == common::NoEr
                               ? selectUsersHoldingUnusableDocumentKey(m_message.message_id(), document, &failure)
                               : Users();
    if (self.isNull())
      return;
    if (failure != common::NoEr) {
      unread
          << tr("DocumentKeysUnreadLine").arg(QString::fromStdString(document.document_name()), errorCodeText(failure));
      continue;
    }
    std::set<std::uint32_t> holders;
    for (const User &user : unusable.user()) {
      holders.insert(user.user_id());
      *lacking.add_user() = user;
    }
    if (lacking.user_size() == 0)
      continue;
    anyLacking = true;
    const QString name = QString::fromStdString(document.document_name());
    QMessageBox box(QMessageBox::Question, tr("CreateDocumentKeysForMessageUsersConfirmationWindowTitle"),
                    tr("CreateDocumentKeysForMessageUsersConfirmation"), QMessageBox::Yes | QMessageBox::No, this);
    box.setWindowIcon(QIcon(QStringLiteral(":icons/32x32/document_empty_keys_ok.png")));
    // The catalogue's question carries line breaks; the document's name under it is plain.
    box.setTextFormat(Qt::RichText);
    box.setInformativeText(name);
    box.setDefaultButton(QMessageBox::No);
    if (Prompter::exec(box) != QMessageBox::Yes)
      continue;
    CreateDocumentKeyWizard wizard(document.document_id(), name, this);
    for (const User &user : lacking.user())
      wizard.selectDocumentKeyUserWizardPage()->selectUsersWidget()->addSelectedUser(user);
    if (Prompter::exec(wizard) != QDialog::Accepted)
      continue;
    sendDocumentKeys(document, wizard.documentKeys(), holders);
    if (self.isNull())
      return;
  }
  if (!unread.isEmpty()) {
    Prompter::warning(this, tr("AllDocumentKeysVerifiedWindowTitle"),
                      tr("DocumentKeysUnreadWarning") + QLatin1Char('\n') + unread.join(QLatin1Char('\n')),
                      QMessageBox::Ok);
    return;
  }
  if (anyLacking || confirmation != 0)
    return;
  Prompter::information(this, tr("AllDocumentKeysVerifiedWindowTitle"), tr("AllDocumentKeysVerified"));
}

void MessageEditorView::sendDocumentKeys(const Document &document, const std::vector<DocumentKey> &keys,
                                         const std::set<std::uint32_t> &holders) {
  const QPointer<MessageEditorView> self(this);
  // Each key in the wizard's order: whether it replaces the holder's unusable key, and the code
  // of its failure (UnsetEr: carried out).
  struct Sent {
    const DocumentKey *key;
    bool replaces;
    common::Ercode failure;
  };
  std::vector<Sent> sent;
  std::vector<std::uint32_t> lostHolders;
  bool anyFailed = false;
  for (const DocumentKey &key : keys) {
    const bool replaces = holders.count(key.document_key_user_id()) != 0;
    common::Ercode failure = common::UnsetEr;
    const auto send = [&](common::Opcode opcode, auto request) {
      *request.mutable_document_key() = key;
      return deliverOwnRequest(opcode, common::NoOp, request.SerializeAsString(), nullptr, &failure);
    };
    const bool done = replaces ? send(common::UpdateDocumentKey, UpdateDocumentKeyRequest())
                               : send(common::InsertDocumentKey, InsertDocumentKeyRequest());
    if (self.isNull())
      return;
    if (done)
      failure = common::UnsetEr;
    else if (failure == common::UnsetEr)
      failure = common::ServiceOutcomeUnknownEr;  // no reply reached the window at all
    if (failure == common::ServiceOutcomeUnknownEr)
      lostHolders.push_back(key.document_key_user_id());
    anyFailed = anyFailed || !done;
    sent.push_back({&key, replaces, failure});
  }
  if (!anyFailed)
    return;

  // A lost reply is settled by reading the holders' keys back, never by sending the key again:
  // the request may have been carried out. A new key is there or not; a replacing key is there
  // when the server holds it as it was sent.
  common::Ercode readFailure = common::NoEr;
  std::map<std::uint32_t, DocumentKey> stored;
  if (!lostHolders.empty()) {
    SelectDocumentKeyReply reply;
    readFailure = checkedSelect(common::SelectDocumentKey, selectDocumentKeysOfHolders(document, lostHolders), &reply);
    if (self.isNull())
      return;
    for (DocumentKey &key : *reply.mutable_document_key())
      stored[key.document_key_user_id()].Swap(&key);
  }
  bool allDone = true;
  bool anyUnknown = false;
  QStringList lines;
  for (const Sent &each : sent) {
    const DocumentKey &key = *each.key;
    const QString holder = formatPersonName(key.document_key_user_first_name(), key.document_key_user_middle_name(),
                                            key.document_key_user_last_name());
    if (each.failure != common::UnsetEr && each.failure != common::ServiceOutcomeUnknownEr) {
      allDone = false;
      lines << (each.replaces ? tr("DocumentKeyReplaceRefused") : tr("DocumentKeyRefused"))
                   .arg(holder, errorCodeText(each.failure));
      continue;
    }
    KeyOutcomes::Settled settled = KeyOutcomes::Settled::Done;
    // The key the read found for the holder in place of the one sent, if any.
    const DocumentKey *held = nullptr;
    if (each.failure == common::ServiceOutcomeUnknownEr) {
      const auto found = stored.find(key.document_key_user_id());
      if (readFailure != common::NoEr) {
        settled = KeyOutcomes::Settled::Unknown;
      } else if (found == stored.end()) {
        settled = KeyOutcomes::Settled::NotDone;
      } else if (each.replaces && !grantsAsSent(found->second, key)) {
        settled = KeyOutcomes::Settled::NotDone;
        held = &found->second;
      }
    }
    allDone = allDone && settled == KeyOutcomes::Settled::Done;
    anyUnknown = anyUnknown || settled == KeyOutcomes::Settled::Unknown;
    if (held != nullptr && !isLastinglyRefused(*held))
      // Not the key sent, yet one the next check counts as usable: it offers nothing for it.
      lines << tr("DocumentKeyHeldOtherwise").arg(holder);
    else
      lines << (each.replaces ? replacedKeyLine(settled, holder)
                              : KeyOutcomes::line(KeyOutcomes::Change::Insert, settled, holder));
  }
  const QString name = QString::fromStdString(document.document_name());
  const QString heading = lostHolders.empty() ? tr("DocumentKeysRefused").arg(name)
                          : readFailure == common::NoEr
                              ? tr("DocumentKeysReplyLost").arg(name)
                              : tr("DocumentKeysReplyLostUnread").arg(name, errorCodeText(readFailure));
  KeyOutcomes::tell(this, windowTitle(), heading, lines, anyUnknown ? tr("DocumentKeysReplyLostAdvice") : QString(),
                    allDone);
}

// Whether the key the server holds grants what the key sent does: the same revision, hours,
// region, session, expiration, passcode and permissions (the names beside it are the server's
// own, read from other tables).
bool MessageEditorView::grantsAsSent(const DocumentKey &stored, const DocumentKey &sent) {
  return stored.document_key_document_revision() == sent.document_key_document_revision() &&
         KeyReaderSupport::sameDescriptor(stored.document_key_security_descriptor(),
                                          sent.document_key_security_descriptor(), DocumentPermission::AllBits);
}

// What became of a key that replaces a recipient's unusable one, as the read since shows it.
QString MessageEditorView::replacedKeyLine(KeyOutcomes::Settled settled, const QString &holder) {
  switch (settled) {
  case KeyOutcomes::Settled::Done:
    return tr("DocumentKeyReplaced").arg(holder);
  case KeyOutcomes::Settled::NotDone:
    return tr("DocumentKeyNotReplaced").arg(holder);
  case KeyOutcomes::Settled::Unknown:
    break;
  }
  return tr("DocumentKeyMayBeReplaced").arg(holder);
}
