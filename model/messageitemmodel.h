#pragma once

#include "abstractitemmodel.h"
#include "keymodelsupport.h"

#include <QStringList>

#include "gui/lib/sqldatetimereader.h"

#include "message.pb.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <QSortFilterProxyModel>

#include <cstdint>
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

  // How the rows of one fill make their texts: the local time zone and the catalogue's date
  // and time formats are looked up once, when it is made, and serve every row of the fill; a
  // sender or date equal to the row's before is not made again, and the rows share its text.
  class FillTexts {
  public:
    FillTexts();
    // A server date-time (UTC) as local time in "QDateTimeFormat"; empty when unreadable.
    QString createdText(const std::string &text) const;
    // The same, but nothing for a message never modified (the "QNullDate" date, or an
    // unreadable text).
    QVariant modifiedText(const std::string &text) const;
    // What the From column shows: "Me" for the logged-on user's own message, else the
    // author's name.
    QString senderText(const vorn::Message &message) const;

  private:
    // The last text read and what it gave.
    struct Last {
      std::string text;
      QVariant shown;
      bool made = false;
    };

    SqlDateTimeReader m_reader;
    QString m_dateTimeFormat;
    QString m_dateFormat;
    QString m_nullDate;
    mutable Last m_created;
    mutable Last m_modified;
    mutable std::uint32_t m_senderId = 0;
    mutable std::string m_senderName[3];  // last, first, middle
    mutable QString m_sender;
    mutable bool m_senderMade = false;
  };

  // Fills a row built by createItem; a never-modified message leaves "Modified" empty,
  // clearing the time an earlier fill put there. A fill of many rows passes one FillTexts for all,
  // and, when it has them, the message's wire bytes, which the row then keeps as they are.
  static TreeItem *setMessage(TreeItem *item, const vorn::Message &message);
  static TreeItem *setMessage(TreeItem *item, const vorn::Message &message, const FillTexts &texts);
  static TreeItem *setMessage(TreeItem *item, const vorn::Message &message, const QByteArray &bytes,
                              const FillTexts &texts);
  // The stored message with the permission bits of the row's check boxes.
  static vorn::Message message(const TreeItem *item);
  // Ticks the row's check boxes as the message's permission bits say; the stored message stays.
  static void setPermissionCells(TreeItem *item, const vorn::Message &message);
  // For a permissions row or a permission row, its message row; otherwise invalid.
  static QModelIndex messageIndexOf(const QModelIndex &index);
  static bool isMessageIndex(const QModelIndex &index);

private:
  // The translated texts of the permission rows, looked up once.
  QStringList m_permissionTexts;
  // The cells every new row starts with (enabled, nothing else), shared by all.
  QList<ItemDataList> m_cells;
};

// A row of the message list. It keeps its message packed (the record's wire bytes, read back
// whole from itemData under MessageDataRole), the fields the list finds and files it by apart,
// and its four texts, which it gives as the cells' display values; the row's icon and the
// font of its Modified cell are kept by the row too, any other value in the cells, as by any
// item. A list of many messages so holds about what a plain view of the same texts does.
class MessageRowItem final : public KeyModelSupport::PermissionsRowItem {
public:
  MessageRowItem(const QStringList &permissionTexts, const QList<ItemDataList> &cells);
  ~MessageRowItem() override;

  // The message's id, author and folder, read when the row was filled.
  bool hasMessage() const { return m_hasMessage; }
  std::uint32_t messageId() const { return m_id; }
  std::uint32_t messageFolderId() const { return m_folderId; }
  // The stored record.
  vorn::Message record() const;
  // Fills the row from a message and its wire bytes (which must be the message's own): all of
  // bytes, or the size bytes from start, where bytes hold the records of many rows (a reply),
  // which the rows then share.
  void fill(const vorn::Message &message, const QByteArray &bytes, const MessageItemModel::FillTexts &texts);
  void fill(const vorn::Message &message, const QByteArray &bytes, int start, int size,
            const MessageItemModel::FillTexts &texts);
  // Takes the message, texts and permission states of another row (its icon, font and flags
  // stay as they are).
  void takeMessage(MessageRowItem &other);

  QVariant data(int column, int role) const override;
  // The text the row shows in a column, as data() gives it under the display role, read in
  // place; null where data() gives none of the row's own.
  const QString *shownText(int column) const;
  void setData(const QVariant &value, int column, int role) override;
  QVariant itemData(int role) const override;
  void setItemData(const QVariant &value, int role) override;

private:
  QString m_texts[MessageItemModel::ColumnCount];
  // The record's wire bytes: the size bytes from start of m_bytes.
  QByteArray m_bytes;
  int m_recordStart = 0;
  int m_recordSize = 0;
  QVariant m_decoration;
  QVariant m_modifiedFont;
  std::uint32_t m_id = 0;
  std::uint32_t m_folderId = 0;
  bool m_hasMessage = false;
  bool m_modifiedShown = false;  // the Modified cell shows a time
};

// Sorts and filters the message list by the toolkit's defaults (display texts). Two message
// rows are compared by the texts they keep, without a variant for each side of each comparison.
class MessageItemProxyModel : public QSortFilterProxyModel {
  Q_OBJECT

public:
  explicit MessageItemProxyModel(QObject *parent = nullptr);
  ~MessageItemProxyModel() override;

protected:
  bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
