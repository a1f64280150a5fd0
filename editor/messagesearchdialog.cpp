/*
 * Runs two message searches with the same criteria, first over the user's own messages and then
 * over the received ones, and puts both results in one table. search() empties the table once;
 * appendMessages() then adds each reply below the rows already there. Each filled row carries its
 * whole message in packed form in the subject cell, from which selectedMessages() rebuilds the
 * records.
 */
#include "messagesearchdialog.h"

#include "gui/lib/directexchange.h"
#include "model/itemdatarole.h"
#include "messagesearcheditor.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "searchclauses.h"

#include "selectmessagereply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <array>
#include <vector>

namespace {

std::uint32_t loggedOnUserId() { return registry()->userId(); }

}  // namespace

MessageSearchDialog::MessageSearchDialog(QWidget *parent) : AbstractSearchDialog<MessageSearchTableView>(parent) {
  setWindowTitle(tr("WindowTitle"));
  setResultColumns({tr("MessageFrom"), tr("MessageSubject"), tr("CreationDate"), tr("ModificationDate")});
  connect(m_resultTable, &QTableWidget::itemSelectionChanged, this, &MessageSearchDialog::itemSelectionChanged);
  connect(m_buttonBox->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, &MessageSearchDialog::reset);
  connect(m_buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &MessageSearchDialog::search);
}

MessageSearchDialog::~MessageSearchDialog() = default;

// Each row yields one entry according to its subject. A date row without a date yields an empty
// string, so joinSearchConditions can be given empty entries.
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

// The role must be the one under which appendMessages() stored the packed message.
vorn::Messages MessageSearchDialog::selectedMessages() const {
  return selectedRecords<vorn::Messages, vorn::Message>(MessageDataRole,
                                                        [](vorn::Messages &list) { return list.add_message(); });
}

void MessageSearchDialog::search() {
  m_resultTable->setFocus();
  // Cleared here and not in appendMessages(), which would otherwise drop the own messages when the
  // received ones arrive.
  m_resultTable->setRowCount(0);
  searchOwnMessages();
  searchReceivedMessages();
  if (m_resultTable->rowCount() > 0)
    fitResultColumns();
}

// The criteria are read from the table again for each of the two requests. The flag true makes
// appendMessages() check the author as well.
void MessageSearchDialog::searchOwnMessages() {
  appendMessages(selectOwnMessagesMatching(loggedOnUserId(), whereClause()), true);
}

void MessageSearchDialog::searchReceivedMessages() {
  appendMessages(selectReceivedMessagesMatching(loggedOnUserId(), whereClause()), false);
}

void MessageSearchDialog::appendMessages(const vorn::SelectMessageRequest &request, bool ownMessages) {
  const std::uint32_t userId = loggedOnUserId();
  const DirectExchangeResult result = exchangeDirectly(common::SelectMessage, common::NoOp, request);
  // An unanswered request adds nothing and leaves existing rows alone, so a failed first search
  // does not stop the second.
  if (!result.answered)
    return;

  // One row per message of the reply, filled unless it is left out; each message parsed once
  // and kept packed in its subject cell.
  const DateCellReader dates;
  std::vector<std::array<QTableWidgetItem *, 4>> rows;
  const bool parsed = forEachReplyRecord<vorn::Message>(
      result.reply, nullptr, [&](const vorn::Message &message, int start, int length) {
        std::array<QTableWidgetItem *, 4> cells{};
        QString creationCell, modificationCell;
        // The author test comes first, so dates are not formatted for a message it rejects. A
        // message whose dates give no cells is left out too.
        if ((!ownMessages || message.message_user_id() == userId) &&
            dateCells(dates, message.message_creation_date(), message.message_modification_date(), &creationCell,
                      &modificationCell)) {
          cells[FromColumn] = new QTableWidgetItem(formatPersonName(
              message.message_user_first_name(), message.message_user_middle_name(), message.message_user_last_name()));
          // This QByteArray constructor copies the bytes, so the cell does not depend on the
          // reply, which goes away when the method returns.
          cells[SubjectColumn] =
              packedRecordCell<vorn::Message>(QString::fromStdString(message.message_subject()), MessageDataRole,
                                              QByteArray(result.reply.data() + start, length));
          cells[CreationColumn] = new QTableWidgetItem(creationCell);
          cells[ModificationColumn] = new QTableWidgetItem(modificationCell);
        }
        // A message left out still adds four null pointers, which keeps the index in rows equal to
        // the message's position in the reply.
        rows.push_back(cells);
      });
  // Nothing has reached the table yet, so a reply that fails to parse shows no partial result. The
  // items are still owned here and must be deleted; deleting the null ones does nothing.
  if (!parsed) {
    for (const auto &cells : rows)
      qDeleteAll(cells);
    return;
  }

  // With 3 own messages already listed, first is 3 and the first received message goes into row 3.
  const int first = m_resultTable->rowCount();
  // With sorting on, setItem() could move a row as soon as its cell in the sort column is set, and
  // the remaining cells would land in other rows.
  m_resultTable->setSortingEnabled(false);
  m_resultTable->setRowCount(first + int(rows.size()));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (int column = 0; column < 4; ++column) {
      // The table takes ownership of each item set.
      if (rows[row][std::size_t(column)] != nullptr)
        m_resultTable->setItem(first + int(row), column, rows[row][std::size_t(column)]);
    }
  }
  // Turning sorting on again sorts the table at once, so own and received messages may mix from
  // here on.
  m_resultTable->setSortingEnabled(true);
}

// moc does not support Q_OBJECT in class templates, so this class declares the slots and forwards
// to the template base.
void MessageSearchDialog::itemSelectionChanged() { AbstractSearchDialog::itemSelectionChanged(); }

void MessageSearchDialog::reset() { AbstractSearchDialog::reset(); }
