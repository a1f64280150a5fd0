#pragma once

#include "abstractitemmodel.h"

#include <QStringList>

#include <memory>

#include "documentkey.pb.h"

// The editable keys of one document (the document keyring): one row per key with the
// holder, the version, the status, month and weekday check boxes, the hours, region,
// session duration and expiration texts, and a "Permissions" branch of check boxes. Rows
// are read back into keys with documentKey. The model never sorts itself.
class DocumentKeyItemModel : public AbstractItemModel {
  Q_OBJECT

public:
  enum Column {
    UserColumn = 0,
    VersionColumn = 1,
    ActiveColumn = 2,  // then January (3) to December (14), Sunday (15) to Saturday (21)
    HoursColumn = 22,
    RegionColumn = 23,
    DurationColumn = 24,
    ExpirationColumn = 25,
    ColumnCount = 26
  };

  explicit DocumentKeyItemModel(QObject *parent = nullptr);
  ~DocumentKeyItemModel() override;

  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  TreeItem *createItem() override;

  // Fills a row built by createItem with a copy of the key. The row holds the key alone and
  // makes its cells from it when they are asked for; a text that cannot be read from the key is
  // logged and its cell left empty.
  static TreeItem *setDocumentKey(TreeItem *item, const DocumentKey &key);
  // The same with a key the row shares with the caller until the row changes it (a tick).
  static TreeItem *setSharedKey(TreeItem *item, std::shared_ptr<DocumentKey> key);
  // The key a row holds now, ticks included, or null (a row not filled yet or another item).
  static const DocumentKey *heldKey(const TreeItem *item);
  static std::shared_ptr<DocumentKey> sharedKey(const TreeItem *item);
  // A copy of the row's key with its version, status, month, weekday and permission fields marked
  // present.
  static DocumentKey &documentKey(DocumentKey &key, const TreeItem *item);

private:
  // The translated texts of the permission rows, looked up once.
  QStringList m_permissionTexts;
};
