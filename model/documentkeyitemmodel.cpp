/*
 * Puts document keys into editable rows and reads them back. The layout struct adapts KeyRowItem
 * to document keys and supplies the version column. Keys go in through setDocumentKey or
 * setSharedKey, stay in the row while boxes are ticked, and come out through heldKey, sharedKey or
 * documentKey. The model itself adds only the header and the permission texts it hands to each row
 * it creates.
 */
#include "documentkeyitemmodel.h"

#include "itemdatarole.h"
#include "keymodelsupport.h"
#include "keyrowitem.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include "core/documentkeyreader.h"
#include "core/documentkeywriter.h"

using namespace KeyModelSupport;

namespace {

// The columns of a document key row (see KeyRowItem).
struct DocumentKeyRowLayout : KeyRowColumns<DocumentKeyItemModel, DocumentKey, DocumentKeyReader, DocumentKeyWriter,
                                            DocumentKeyDataRole, DocumentKeyItemModel::ActiveColumn> {
  static const std::vector<Permission> &permissions() { return documentKeyPermissions(); }

  // The "Version" column: the revision's text, and the revision itself as its auxiliary value.
  static QVariant otherData(const DocumentKey &key, int column, int role) {
    if (column != DocumentKeyItemModel::VersionColumn)
      return QVariant();
    if (role == Qt::DisplayRole)
      return fromUtf8(DocumentKeyReader(key).documentRevisionText());
    if (role == AuxiliaryDataRole)
      return fromUtf8(key.document_key_document_revision());
    return QVariant();
  }
};

using DocumentKeyRow = KeyRowItem<DocumentKeyRowLayout>;

}  // namespace

DocumentKeyItemModel::DocumentKeyItemModel(QObject *parent)
    : AbstractItemModel(parent), m_permissionTexts(permissionTexts(documentKeyPermissions())) {
  // Sections are numbered in the order they are appended, so these calls must follow the Column
  // enum: User and Version take 0 and 1, the shared keys have to fill 2 to 21, and Hours then
  // lands on 22.
  appendHeaderSections({QT_TR_NOOP("User"), QT_TR_NOOP("Version")});
  appendHeaderSections(activeHeaderKeys(), ActiveHeaderContext);
  appendHeaderSections({QT_TR_NOOP("Hours"), QT_TR_NOOP("Region"), QT_TR_NOOP("Duration"), QT_TR_NOOP("Expiration")});
}

DocumentKeyItemModel::~DocumentKeyItemModel() = default;

void DocumentKeyItemModel::sort(int, Qt::SortOrder) {}

TreeItem *DocumentKeyItemModel::createItem() { return new DocumentKeyRow(m_permissionTexts); }

// The copy gets a shared_ptr of its own, so the caller's record stays apart from later ticks.
TreeItem *DocumentKeyItemModel::setDocumentKey(TreeItem *item, const DocumentKey &key) {
  return DocumentKeyRow::fill(item, std::make_shared<DocumentKey>(key));
}

TreeItem *DocumentKeyItemModel::setSharedKey(TreeItem *item, std::shared_ptr<DocumentKey> key) {
  return DocumentKeyRow::fill(item, std::move(key));
}

const DocumentKey *DocumentKeyItemModel::heldKey(const TreeItem *item) { return DocumentKeyRow::keyOf(item); }

std::shared_ptr<DocumentKey> DocumentKeyItemModel::sharedKey(const TreeItem *item) {
  return DocumentKeyRow::sharedKeyOf(item);
}

// The revision is rewritten from key's own field, so that step has to come after readBack, which
// fills key.
DocumentKey &DocumentKeyItemModel::documentKey(DocumentKey &key, const TreeItem *item) {
  DocumentKeyRow::readBack(key, item);
  // A key read back names its version even when it had none.
  DocumentKeyWriter(key).setDocumentRevision(fromUtf8(key.document_key_document_revision()).toStdString());
  return key;
}
