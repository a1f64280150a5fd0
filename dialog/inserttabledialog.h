#pragma once

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;

// Collects the shape of a new table: alignment, cell padding and spacing, rows, columns and one
// width per column. The caller runs it modally and, when it was accepted, reads the widgets:
// the alignment index 0 to 3 stands for left, right, centred and justified, and each width
// item's text is a width in pixels, in column order.
class InsertTableDialog : public QDialog {
  Q_OBJECT

public:
  explicit InsertTableDialog(QWidget *parent = nullptr);
  ~InsertTableDialog() override;

  QComboBox *alignmentComboBox() const { return m_alignmentComboBox; }
  QSpinBox *cellPaddingSpinBox() const { return m_cellPaddingSpinBox; }
  QSpinBox *cellSpacingSpinBox() const { return m_cellSpacingSpinBox; }
  QSpinBox *rowsSpinBox() const { return m_rowsSpinBox; }
  QSpinBox *columnsSpinBox() const { return m_columnsSpinBox; }
  // One editable item per column; an edit goes through a spin box from 20 to 1000.
  QListWidget *columnWidthsListWidget() const { return m_columnWidthsListWidget; }

private slots:
  // Keeps one width item per column: drops the last ones, or appends "100" for each new one.
  void columnsSpinBoxValueChanged(int value);

private:
  void appendColumnWidth();

  QComboBox *const m_alignmentComboBox;
  QSpinBox *const m_cellPaddingSpinBox;
  QSpinBox *const m_cellSpacingSpinBox;
  QSpinBox *const m_rowsSpinBox;
  QSpinBox *const m_columnsSpinBox;
  QListWidget *const m_columnWidthsListWidget;
  QPushButton *const m_okPushButton;
  QPushButton *const m_cancelPushButton;
};
