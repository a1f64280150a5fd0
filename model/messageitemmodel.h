#pragma once

#include "abstractitemmodel.h"

#include <QStringList>

#include "gui/lib/sqldatetimereader.h"

#include "message.pb.h"

#include <QString>
#include <QVariant>

#include <QSortFilterProxyModel>

#include <string>

// The messages of one message folder: sender, subject, creation and modification time,
// and under each message a "Permissions" branch of check boxes that the user may change.
// The model never sorts itself.
class MessageItemModel : public AbstractItemModel {
  Q_OBJECT

public:
  enum Column { FromColumn = 0, SubjectColumn = 1, CreatedColumn = 2, ModifiedColumn = 3, ColumnCount = 4 };

  explicit MessageItemModel(QObject *parent = nullptr);
  ~MessageItemModel() override;

  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  TreeItem *createItem() override;

  // How the rows of one fill read their dates: the local time zone and the catalogue's date
  // and time formats are looked up once, when it is made, and serve every row of the fill.
  class Dates {
  public:
    Dates();
    // A server date-time (UTC) as local time in "QDateTimeFormat"; empty when unreadable.
    QString createdText(const std::string &text) const;
    // The same, but nothing for a message never modified (the "QNullDate" date, or an
    // unreadable text).
    QVariant modifiedText(const std::string &text) const;

  private:
    SqlDateTimeReader m_reader;
    QString m_dateTimeFormat;
    QString m_dateFormat;
    QString m_nullDate;
  };

  // Fills a row built by createItem; a never-modified message leaves "Modified" empty,
  // clearing the time an earlier fill put there. A fill of many rows passes one Dates for all.
  static TreeItem *setMessage(TreeItem *item, const vorn::Message &message);
  static TreeItem *setMessage(TreeItem *item, const vorn::Message &message, const Dates &dates);
  // The stored message with the permission bits of the row's check boxes.
  static vorn::Message message(const TreeItem *item);
  // For a permissions row or a permission row, its message row; otherwise invalid.
  static QModelIndex messageIndexOf(const QModelIndex &index);
  static bool isMessageIndex(const QModelIndex &index);

private:
  // The translated texts of the permission rows, looked up once.
  QStringList m_permissionTexts;
};

// Sorts and filters the message list by the toolkit's defaults (display texts).
class MessageItemProxyModel : public QSortFilterProxyModel {
  Q_OBJECT

public:
  explicit MessageItemProxyModel(QObject *parent = nullptr);
  ~MessageItemProxyModel() override;
};
