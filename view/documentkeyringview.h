#pragma once

#include "keyringview.h"

#include "documentkey.pb.h"

#include <QModelIndex>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class DocumentKeyItemModel;
class DocumentKeyringPaneTreeView;
struct DocumentKeyringTraits;
template <class Traits>
class KeyringRows;

// The keyring window of one document: the keys its owner granted on it.
class DocumentKeyringView : public KeyringView {
  Q_OBJECT

public:
  DocumentKeyringView(std::uint32_t documentId, const QString &documentName, QWidget *parent = nullptr);
  ~DocumentKeyringView() override;

  std::uint32_t id() const override { return m_documentId; }
  QString name() const { return m_documentName; }
  AbstractItemModel *itemModel() const override;

  // Keeps a copy of the key and appends a row for it.
  void addKeyItem(const DocumentKey &documentKey);
  // The current keys of the rows, in row order.
  std::vector<DocumentKey> keys() const;
  bool hasUnsavedKeys() const override;

  // Brings a row's icon and colour up to its current key.
  void refreshKeyItem(int row);
  void refreshKeyItem(const QModelIndex &index);

  // What the document version wizard hands back.
  struct DocumentVersionChoice {
    bool currentVersion = true;
    QString revisionSysStart;
  };

  // The second half of the set actions: the wizard's results written into the selected row's
  // key, which then shows as edited. Nothing is sent; Save sends the key.
  void changeActiveHours(const ActiveHoursChoice &choice);
  void changeSessionDuration(const SessionDurationChoice &choice);
  void changeExpirationDate(const ExpirationDateChoice &choice);
  void changePasscode(const PasscodeChoice &choice);
  void changeDocumentVersion(const DocumentVersionChoice &choice);
  // The second half of New: one insert request per key the create wizard made.
  void insertKeys(const std::vector<DocumentKey> &documentKeys);

public slots:
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  void newKey();
  void closeKeyring();
  void saveKey() override;
  void saveAllKeys() override;
  void revertKey() override;
  void revertAllKeys() override;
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
  void setDocumentVersion();

protected:
  KeyTreeView *treeView() const override;
  virtual void setupWindow();
  void setupFileMenu() override;
  void setupEditMenu() override;
  void setupViewMenu() override;
  void setupToolsMenu() override;
  void createToolBars() override;

private:

  std::uint32_t m_documentId;
  QString m_documentName;
  DocumentKeyItemModel *m_itemModel;
  DocumentKeyringPaneTreeView *m_treeView;
  QAction *m_newAction;
  QAction *m_setDocumentVersionAction;
  std::unique_ptr<KeyringRows<DocumentKeyringTraits>> m_rows;
};
