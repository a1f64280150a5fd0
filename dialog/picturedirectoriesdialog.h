#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// Edits the list of directories searched for "pictures:" image names. The dialog only edits
// the names on screen: its opener fills the list before running it and reads every item's
// text after it ends accepted. The list never holds two equal entries.
class PictureDirectoriesDialog : public QDialog {
  Q_OBJECT

public:
  explicit PictureDirectoriesDialog(QWidget *parent = nullptr);
  ~PictureDirectoriesDialog() override;

  // One item per directory, its text the directory's path.
  QListWidget *directoryListWidget() const { return m_directoryListWidget; }

private slots:
  // Appends a directory picked in a chooser unless the list already holds it.
  void addDirectory();
  // Renames the selected entry to a typed name that names an existing directory.
  void editDirectory();
  // Removes the selected entry.
  void removeDirectory();

private:
  // The only selected item, or null when none or several are selected.
  QListWidgetItem *selectedItem() const;
  bool isListed(const QString &directory) const;

  QListWidget *m_directoryListWidget;
  QPushButton *m_addButton;
  QPushButton *m_editButton;
  QPushButton *m_removeButton;
  QPushButton *m_okButton;
  QPushButton *m_cancelButton;
};
