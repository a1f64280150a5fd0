#pragma once

#include "keyringview.h"

#include "folderkey.pb.h"

#include <QModelIndex>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class FolderKeyItemModel;
class FolderKeyringPaneTreeView;
struct FolderKeyringTraits;
template <class Traits>
class KeyringRows;

// The keyring window of one folder: the keys its owner granted on it.
class FolderKeyringView : public KeyringView {
  Q_OBJECT

public:
  FolderKeyringView(std::uint32_t folderId, const QString &folderName, QWidget *parent = nullptr);
  ~FolderKeyringView() override;

  std::uint32_t id() const override { return m_folderId; }
  QString name() const { return m_folderName; }
  AbstractItemModel *itemModel() const override;

  // Keeps a copy of the key and appends a row for it.
  void addKeyItem(const FolderKey &folderKey);
  // The current keys of the rows, in row order.
  std::vector<FolderKey> keys() const;
  bool hasUnsavedKeys() const override;

  // Brings a row's icon and colour up to its current key.
  void refreshKeyItem(int row);
  void refreshKeyItem(const QModelIndex &index);

  // The second half of the set actions: the wizard's results written into the selected row's
  // key, which then shows as edited. Nothing is sent; Save sends the key.
  void changeActiveHours(const ActiveHoursChoice &choice);
  void changeSessionDuration(const SessionDurationChoice &choice);
  void changeExpirationDate(const ExpirationDateChoice &choice);
  void changePasscode(const PasscodeChoice &choice);
  // The second half of New: one insert request per key the create wizard made.
  void insertKeys(const std::vector<FolderKey> &folderKeys);

public slots:
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  void newKey();
  void revertKey() override;
  void revertAllKeys() override;
  void saveKey() override;
  void saveAllKeys() override;
  void deleteKey() override;
  void viewMonthsToggled(bool checked) override;
  void viewDaysToggled(bool checked) override;
  void viewPermissionsToggled(bool checked) override;
  void activated(const QModelIndex &index);
  void clicked(const QModelIndex &index);
  void expanded(const QModelIndex &index);
  void setActiveHours() override;
  void setSessionDuration() override;
  void setExpirationDate() override;
  void setPasscode() override;

protected:
  KeyTreeView *treeView() const override;
  virtual void setupWindow();
  void setupFileMenu() override;
  void setupEditMenu() override;
  void setupViewMenu() override;
  void setupToolsMenu() override;
  void createToolBars() override;

private:
  // Writes the SQL diagnostics of a failed key update to the log.
  static void logFailedUpdate(const std::string &reply);

  std::uint32_t m_folderId;
  QString m_folderName;
  FolderKeyItemModel *m_itemModel;
  FolderKeyringPaneTreeView *m_treeView;
  QAction *m_newAction;
  std::unique_ptr<KeyringRows<FolderKeyringTraits>> m_rows;
};
