#pragma once

#include "abstractmainwindow.h"
#include "documentkeysitemmodel.h"

#include "selectdocumentkeyrequest.pb.h"

#include <QPointer>

#include <cstdint>

class DocumentKeysTreeView;
class QAction;

// The select of the unexpired document keys a user holds, each with its document's name and
// the document owner's names, oldest key first.
SelectDocumentKeyRequest selectHeldDocumentKeysRequest(std::uint32_t userId);

// The document keys the logged-on user holds ("My Document Keyring"): a read-only list, loaded
// by a direct exchange when the window is built and at each refresh, from which a document
// opens through its key. A key not opened yet is shown in bold until it is.
class DocumentKeysView : public AbstractMainWindow {
  Q_OBJECT

public:
  explicit DocumentKeysView(QWidget *parent = nullptr);
  ~DocumentKeysView() override;

  // The list's source model (behind the sort and filter proxy the tree shows).
  DocumentKeysItemModel *sourceModel() const { return m_sourceModel; }

public slots:
  void processReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), const std::string &reply = std::string()) override;
  void openDocument();
  void refresh();
  void viewMonthsToggled(bool checked);
  void viewDaysToggled(bool checked);
  void viewPermissionsToggled(bool checked);

protected:
  virtual void resetView();
  virtual void setupFileMenu();
  virtual void setupEditMenu();
  virtual void setupViewMenu();
  virtual void setupToolsMenu();
  void createToolBars() override;

  // Fills an empty source model with the held keys and puts it behind the proxy.
  void loadKeys(DocumentKeysItemModel *model);
  // Turns a row bold or back to normal when its key's unopened mark changed.
  void processUpdateDocumentKeyReply(const std::string &request);

private:
  QAction *m_openDocumentAction;
  QAction *m_refreshAction;
  QAction *m_viewMonthsAction;
  QAction *m_viewDaysAction;
  QAction *m_viewPermissionsAction;
  QAction *m_aboutAction;
  DocumentKeysItemProxyModel *m_proxyModel;
  DocumentKeysTreeView *m_treeView;
  QPointer<DocumentKeysItemModel> m_sourceModel;
};
