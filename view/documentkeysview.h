#pragma once

#include "model/documentkeysitemmodel.h"
#include "heldkeysview.h"

#include <QPointer>

class TreeItemIndex;

// The document keys the logged-on user holds ("My Document Keyring"), from which a document
// opens through its key. A key not opened yet is shown in bold until it is.
class DocumentKeysView : public HeldKeysView {
  Q_OBJECT

public:
  explicit DocumentKeysView(QWidget *parent = nullptr);
  ~DocumentKeysView() override;

  // The list's source model (behind the sort and filter proxy the tree shows).
  DocumentKeysItemModel *sourceModel() const;

public slots:
  void processReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), const std::string &reply = std::string()) override;
  void openDocument();

protected:
  AbstractItemModel *loadKeys(common::Ercode *failure) override;
  // Turns a row bold or back to normal when its key's unopened mark changed.
  void processUpdateDocumentKeyReply(const std::string &request);

private:
  // The rows by their key's document, made when first needed; a child of the model it indexes.
  QPointer<TreeItemIndex> m_documentRows;
};
