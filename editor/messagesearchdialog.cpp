#include "messagesearchdialog.h"

#include "gui/dialog/directselect.h"
#include "model/itemdatarole.h"
#include "messagesearcheditor.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "searchclauses.h"

#include "selectmessagereply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

namespace {

std::uint32_t loggedOnUserId() { return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->userId(); }

}  // namespace

MessageSearchDialog::MessageSearchDialog(QWidget *parent) : AbstractSearchDialog<MessageSearchTableView>(parent) {
  setWindowTitle(tr("WindowTitle"));
  setResultColumns({tr("MessageFrom"), tr("MessageSubject"), tr("CreationDate"), tr("ModificationDate")});
  connect(m_resultTable, &QTableWidget::itemSelectionChanged, this, &MessageSearchDialog::itemSelectionChanged);
  connect(m_buttonBox->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, &MessageSearchDialog::reset);
  connect(m_buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &MessageSearchDialog::search);
}

MessageSearchDialog::~MessageSearchDialog() = default;

std::string MessageSearchDialog::whereClause() const {
  std::vector<std::string> conditions;
  for (const SearchRow &row : readSearchRows(*m_searchTable->standardItemModel())) {
    switch (static_cast<MessageSearchSubject>(row.subject)) {
    case MessageSearchSubject::MessageFrom:
      conditions.push_back(messageFromSearchClause(row.text.toStdString(), row.predicate));
      break;
    case MessageSearchSubject::MessageSubject:
      conditions.push_back(messageSubjectSearchClause(row.text.toStdString(), row.predicate));
      break;
    case MessageSearchSubject::MessageContent:
      conditions.push_back(contentSearchClause(row.text.toStdString(), "message_body", row.predicate));
      break;
    case MessageSearchSubject::MessageCreationDate:
      conditions.push_back(dateSearchClause(row.date, "message_creation_date", row.predicate));
      break;
    case MessageSearchSubject::MessageModificationDate:
      conditions.push_back(dateSearchClause(row.date, "message_modification_date", row.predicate));
      break;
    }
  }
  return joinSearchConditions(conditions, allOf());
}

vorn::Messages MessageSearchDialog::selectedMessages() const {
  return selectedRecords<vorn::Messages, vorn::Message>(MessageDataRole,
                                                        [](vorn::Messages &list) { return list.add_message(); });
}

void MessageSearchDialog::search() {
  m_resultTable->setFocus();
  m_resultTable->setRowCount(0);
  searchOwnMessages();
  searchReceivedMessages();
  if (m_resultTable->rowCount() > 0)
    m_resultTable->resizeColumnsToContents();
}

void MessageSearchDialog::searchOwnMessages() {
  appendMessages(selectOwnMessagesMatching(loggedOnUserId(), whereClause()), true);
}

void MessageSearchDialog::searchReceivedMessages() {
  appendMessages(selectReceivedMessagesMatching(loggedOnUserId(), whereClause()), false);
}

void MessageSearchDialog::appendMessages(const vorn::SelectMessageRequest &request, bool ownMessages) {
  const std::uint32_t userId = loggedOnUserId();
  vorn::SelectMessageReply reply;
  if (!directSelect(common::SelectMessage, request, &reply))
    return;

  const int first = m_resultTable->rowCount();
  m_resultTable->setSortingEnabled(false);
  m_resultTable->setRowCount(first + reply.message_size());
  const DateCellReader dates;
  for (int i = 0; i < reply.message_size(); ++i) {
    const vorn::Message &message = reply.message(i);
    if (ownMessages && message.message_user_id() != userId)
      continue;
    QString creationCell, modificationCell;
    if (!dateCells(dates, message.message_creation_date(), message.message_modification_date(), &creationCell,
                   &modificationCell))
      continue;
    const int row = first + i;
    setCell(row, FromColumn,
            formatPersonName(message.message_user_first_name(), message.message_user_middle_name(),
                             message.message_user_last_name()));
    setRecordCell(row, SubjectColumn, QString::fromStdString(message.message_subject()), MessageDataRole,
                  QVariant::fromValue(message));
    setCell(row, CreationColumn, creationCell);
    setCell(row, ModificationColumn, modificationCell);
  }
  m_resultTable->setSortingEnabled(true);
}

void MessageSearchDialog::itemSelectionChanged() { AbstractSearchDialog::itemSelectionChanged(); }

void MessageSearchDialog::reset() { AbstractSearchDialog::reset(); }
