#pragma once

#include "abstractsearchdialog.h"
#include "messagesearchtableview.h"

#include "messages.pb.h"
#include "core/searchrequests.h"
#include "selectmessagerequest.pb.h"

#include <string>

// Searches the messages the user wrote and those the user received with the right to search
// them, by author, subject, content and dates, in one result list.
class MessageSearchDialog : public AbstractSearchDialog<MessageSearchTableView> {
  Q_OBJECT

public:
  explicit MessageSearchDialog(QWidget *parent = nullptr);
  ~MessageSearchDialog() override;

  // The criteria rows joined as the all/any choice says; empty when no row makes a condition.
  std::string whereClause() const;
  // After Open: one message per selected row.
  vorn::Messages selectedMessages() const;

  void searchOwnMessages();
  void searchReceivedMessages();

private slots:
  void itemSelectionChanged() override;
  void reset() override;
  void search() override;

private:
  enum Column { FromColumn = 0, SubjectColumn = 1, CreationColumn = 2, ModificationColumn = 3 };

  // Sends the request and appends a row for each message it finds; of the own messages only
  // those whose author is the logged-on user get their cells.
  void appendMessages(const vorn::SelectMessageRequest &request, bool ownMessages);
};
