#pragma once

#include "model/folderkeysitemmodel.h"
#include "heldkeysview.h"

// The folder keys the logged-on user holds ("My Folder Keyring"). Opening a key opens a new
// document browser at that folder key, which checks the key itself.
class FolderKeysView : public HeldKeysView {
  Q_OBJECT

public:
  explicit FolderKeysView(QWidget *parent = nullptr);
  ~FolderKeysView() override;

  // The list's source model (behind the sort and filter proxy the tree shows).
  FolderKeysItemModel *sourceModel() const;

public slots:
  void openFolder();

protected:
  AbstractItemModel *loadKeys(common::Ercode *failure) override;
};
