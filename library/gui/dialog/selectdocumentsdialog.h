#pragma once

#include "documents.pb.h"

#include <QDialog>

#include <ace/Basic_Types.h>

class QDialogButtonBox;
class SelectDocumentsWidget;

// The modal dialog in which the user chooses documents from the folders they own. Ok is
// enabled only while at least one document is chosen.
class SelectDocumentsDialog : public QDialog {
  Q_OBJECT

public:
  explicit SelectDocumentsDialog(QWidget *parent = nullptr);
  ~SelectDocumentsDialog() override;

  // The user whose folders and documents are listed.
  void setUserId(ACE_UINT32 userId);
  // A document never offered (already attached, for instance).
  void excludeDocumentId(ACE_UINT32 documentId);

  // The chosen documents, in the list's order.
  Documents selectedDocuments() const;

public slots:
  // Lists the top level of the user's folders.
  void init();

private slots:
  // Follows the widget's modes: Ok goes off when the chosen list empties, on when it gains one.
  void setMode(int mode);

private:
  SelectDocumentsWidget *m_widget;
  QDialogButtonBox *m_buttonBox;
};
