/*
 * Fills a list with the document keys of the logged-on user, opens a document through the current
 * row's key and keeps the bold rows in step with later updates. loadKeys builds a new model from
 * one select; afterwards the update sent when a key is opened reaches processReply, which changes
 * the matching row in place. Both paths take the font from the UnopenedMark bit of the key's
 * properties. The row index belongs to one model and is made again when the model is another.
 */
#include "documentkeysview.h"

#include "core/securitydescriptorbits.h"
#include "gui/dialog/directselect.h"
#include "model/documentkeysitemmodel.h"
#include "keyopening.h"
#include "core/keyrequests.h"
#include "keytreeviews.h"
#include "network/registry.h"
#include "gui/lib/settings.h"
#include "gui/lib/sharedicon.h"
#include "model/itemdatarole.h"
#include "model/recordmetatypes.h"
#include "model/rowindex.h"
#include "model/treeitem.h"

#include "selectdocumentkeyreply.pb.h"
#include "updatedocumentkeyrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QFont>
#include <QIcon>

#include <cstdint>
#include <optional>

namespace {

// The document of the key a row holds; none for a row without a key.
std::optional<std::uint32_t> documentOf(const TreeItem *item) {
  // A row without a key gives nullopt and not 0, so it can't pass for a document numbered 0.
  const DocumentKey *key = DocumentKeysItemModel::heldKey(item);
  return key != nullptr ? std::optional<std::uint32_t>(key->document_key_document_id()) : std::nullopt;
}

// Bold for a key not opened yet.
QFont keyFont(std::uint32_t properties) {
  QFont font;
  // The UnopenedMark bit alone decides; other property bits have no effect on the weight.
  font.setWeight((properties & UnopenedMark) != 0 ? QFont::Bold : QFont::Normal);
  return font;
}

}  // namespace

DocumentKeysView::DocumentKeysView(QWidget *parent)
    : HeldKeysView({"DocumentKeysView", "OpenDocument", "DocumentKeysViewTitle", ":icons/32x32/document_text_lock.png",
                    DocumentKeysItemModel::ActiveColumn, DocumentKeysItemModel::CreatedColumn},
                   new DocumentKeysTreeView(), new DocumentKeysItemProxyModel(), parent) {
  connect(m_openAction, &QAction::triggered, this, &DocumentKeysView::openDocument);
  setupHeldKeysWindow();
}

DocumentKeysView::~DocumentKeysView() {
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

DocumentKeysItemModel *DocumentKeysView::sourceModel() const {
  // The cast holds because loadKeys makes the model as this type. A null model stays null, which
  // processUpdateDocumentKeyReply checks for.
  return static_cast<DocumentKeysItemModel *>(heldKeysModel());
}

AbstractItemModel *DocumentKeysView::loadKeys(common::Ercode *failure) {
  // The model is returned even when the select fails; it is then empty and *failure tells the
  // caller why.
  auto *model = new DocumentKeysItemModel(this);
  const std::uint32_t userId = registry()->userId();
  SelectDocumentKeyReply reply;
  *failure =
      checkedSelect(common::SelectDocumentKey, common::OpenDocumentKeys, selectHeldDocumentKeysRequest(userId), &reply);
  if (*failure == common::NoEr) {
    // One icon and one bold font for all rows.
    const QVariant icon = sharedIcon(QStringLiteral(":icons/32x32/key.png"));
    const QVariant bold = keyFont(UnopenedMark);
    const QList<TreeItem *> rows =
        model->takeKeys(*reply.mutable_document_key(), [&](TreeItem *item, const DocumentKey &key) {
          item->setData(icon, 0, Qt::DecorationRole);
          // Rows of opened keys get no font of their own here and show in the view's font.
          if ((key.document_key_properties() & UnopenedMark) != 0)
            item->setData(bold, 0, Qt::FontRole);
        });
    if (!rows.isEmpty())
      model->insertItems(0, rows);
  }
  return model;
}

void DocumentKeysView::processReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                    const std::string &) {
  // The new properties are read from the request, which carries the key as it was sent, so the
  // reply's bytes are not used.
  if (majorOpcode == common::UpdateDocumentKey && minorOpcode == common::OpenDocumentKey)
    processUpdateDocumentKeyReply(request);
}

// The row of the key's document takes the new properties when they differ (the user holds at
// most one key per document). The rows are found through an index of their documents, made at
// the first such reply and kept beside the model.
void DocumentKeysView::processUpdateDocumentKeyReply(const std::string &request) {
  UpdateDocumentKeyRequest updateRequest;
  DocumentKeysItemModel *model = sourceModel();
  if (!updateRequest.ParseFromString(request) || model == nullptr)
    return;
  // As a child of its model the index dies with it and the QPointer then reads null. The parent
  // check covers the other case, an old model that is still alive after a new one took its place.
  if (m_documentRows == nullptr || m_documentRows->parent() != model)
    m_documentRows = new TreeItemIndex(model, &documentOf, model);
  const DocumentKey &updated = updateRequest.document_key();
  const int row = m_documentRows->row(updated.document_key_document_id());
  // A negative row means that the list holds no key for this document, so there is nothing to
  // update.
  if (row < 0)
    return;
  const QModelIndex cell = model->index(row, 0);
  TreeItem *item = model->item(cell);
  DocumentKey stored;
  DocumentKeysItemModel::documentKey(stored, item);
  // An update that changes no property leaves the row alone and spares the views a repaint.
  if (stored.document_key_properties() == updated.document_key_properties())
    return;
  // The font and the stored key must change together: the comparison above reads the stored
  // properties, and stale ones would make it misjudge the next reply.
  item->setData(keyFont(updated.document_key_properties()), 0, Qt::FontRole);
  stored.set_document_key_properties(updated.document_key_properties());
  DocumentKeysItemModel::setDocumentKey(item, stored);
  emit model->dataChanged(cell, cell);
}

void DocumentKeysView::openDocument() {
  const TreeItem *item = currentKeyItem();
  if (item == nullptr)
    return;
  // The key is copied out of the row, so the opening works on its own record and not on an item of
  // the model.
  DocumentKey key;
  DocumentKeysItemModel::documentKey(key, item);
  KeyOpening::openDocumentKey(this, key);
}
