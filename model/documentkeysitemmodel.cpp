/*
 * Builds the read-only list of held document keys. The layout struct tells HeldKeyRowItem which
 * columns and record fields to use, and the row makes its cells from the key it holds. Replies go
 * through takeKeys, which moves the keys into new rows, while setDocumentKey copies one key into
 * an existing row. Whether a key is usable is settled at that moment, so one that expires later
 * keeps its enabled state until its row is filled again.
 */
#include "documentkeysitemmodel.h"

#include "heldkeyrowitem.h"
#include "itemdatarole.h"
#include "keymodelsupport.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include "core/documentkeyreader.h"
#include "core/documentkeyvalidator.h"

using namespace KeyModelSupport;

namespace {

// The columns of a held document key's row (see HeldKeyRowItem).
struct DocumentKeysRowLayout {
  using Key = DocumentKey;
  using Reader = DocumentKeyReader;
  using Validator = DocumentKeyValidator;
  static constexpr int KeyRole = DocumentKeyDataRole;
  static constexpr int ColumnCount = DocumentKeysItemModel::ColumnCount;
  static constexpr int NameColumn = DocumentKeysItemModel::DocumentColumn;
  static constexpr int OwnerColumn = DocumentKeysItemModel::OwnerColumn;
  // The row finds its check bits by offset from this column, so the columns up to 22 must stay in
  // order: column 4 has offset 1 and tests month index 0 (January), column 16 has offset 13 and
  // tests weekday index 0 (Sunday).
  static constexpr int ActiveColumn = DocumentKeysItemModel::ActiveColumn;
  static constexpr int HoursColumn = DocumentKeysItemModel::HoursColumn;
  static constexpr int RegionColumn = DocumentKeysItemModel::RegionColumn;
  static constexpr int DurationColumn = DocumentKeysItemModel::DurationColumn;
  static constexpr int CreatedColumn = DocumentKeysItemModel::CreatedColumn;
  static constexpr int ExpirationColumn = DocumentKeysItemModel::ExpirationColumn;

  static const char *kind() { return "document"; }
  static const std::vector<Permission> &permissions() { return documentKeyPermissions(); }
  static const SecurityDescriptor &descriptor(const DocumentKey &key) { return key.document_key_security_descriptor(); }
  static const std::string &name(const DocumentKey &key) { return key.document_key_document_name(); }
  static const std::string &creationDate(const DocumentKey &key) { return key.document_key_creation_date(); }
  // HeldKeyTexts looks the owner up by this string and skips the reading on a match, so each name
  // part must be in it. The line breaks keep "Lee", "Ann" apart from "LeeA", "nn", and the final
  // digit tells a middle name that is absent (0) from one that is set but empty (1).
  static std::string ownerSource(const DocumentKey &key) {
    return key.document_key_user_last_name() + '\n' + key.document_key_user_first_name() + '\n' +
           key.document_key_user_middle_name() + (key.has_document_key_user_middle_name() ? "\n1" : "\n0");
  }

  // The "Version" column: the revision's text.
  static QVariant otherData(const DocumentKey &key, int column, int role) {
    if (column == DocumentKeysItemModel::VersionColumn && role == Qt::DisplayRole)
      return fromUtf8(DocumentKeyReader(key).documentRevisionText());
    return QVariant();
  }
};

using DocumentKeysRow = HeldKeyRowItem<DocumentKeysRowLayout>;

}  // namespace

DocumentKeysItemModel::DocumentKeysItemModel(QObject *parent)
    : AbstractItemModel(parent), m_permissionTexts(permissionTexts(documentKeyPermissions())) {
  appendHeaderSections({QT_TR_NOOP("Document"), QT_TR_NOOP("Owner"), QT_TR_NOOP("Version")});
  appendHeaderSections(activeHeaderKeys(), ActiveHeaderContext);
  appendHeaderSections({QT_TR_NOOP("Hours"), QT_TR_NOOP("Region"), QT_TR_NOOP("Duration"), QT_TR_NOOP("Created"),
                        QT_TR_NOOP("Expiration")});
}

DocumentKeysItemModel::~DocumentKeysItemModel() = default;

void DocumentKeysItemModel::sort(int, Qt::SortOrder) {}

TreeItem *DocumentKeysItemModel::createItem() { return new DocumentKeysRow(m_permissionTexts); }

TreeItem *DocumentKeysItemModel::setDocumentKey(TreeItem *item, const DocumentKey &key) {
  return DocumentKeysRow::fill(item, key);
}

// The list keeps its size, but its records are empty afterwards, which is why look is given the
// row's key and runs after take. look must hold a callable, as an empty std::function throws when
// called.
QList<TreeItem *> DocumentKeysItemModel::takeKeys(google::protobuf::RepeatedPtrField<DocumentKey> &keys,
                                                  const std::function<void(TreeItem *, const DocumentKey &)> &look) {
  QList<TreeItem *> rows;
  rows.reserve(keys.size());
  HeldKeyTexts texts;
  for (DocumentKey &key : keys) {
    auto *row = new DocumentKeysRow(m_permissionTexts);
    row->take(key, texts);
    look(row, row->key());
    rows << row;
  }
  return rows;
}

const DocumentKey *DocumentKeysItemModel::heldKey(const TreeItem *item) { return DocumentKeysRow::keyOf(item); }

// The item must not be null. A row not filled yet takes the second branch, where itemData gives an
// invalid QVariant and value() a default key, so key ends up empty.
DocumentKey &DocumentKeysItemModel::documentKey(DocumentKey &key, const TreeItem *item) {
  if (const DocumentKey *held = heldKey(item))
    key.CopyFrom(*held);
  else
    key.CopyFrom(item->itemData(DocumentKeyDataRole).value<DocumentKey>());
  return key;
}

DocumentKeysItemProxyModel::DocumentKeysItemProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

DocumentKeysItemProxyModel::~DocumentKeysItemProxyModel() = default;
