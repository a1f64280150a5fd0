/*
 * Builds the form for a new table and keeps the list of column widths as long as the column count.
 * A change of the column spin box reaches columnsSpinBoxValueChanged, which trims or extends the
 * list at its end. Editing a width opens the delegate's spin box, which loads the item's text and
 * writes the number back once editing finishes. Ok and Cancel only end the dialog; the values stay
 * in the widgets.
 */
#include "inserttabledialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The width limits bind only the delegate's editor; the starting text "100" lies between them.
constexpr int MinimumColumnWidth = 20;
constexpr int MaximumColumnWidth = 1000;
constexpr int MaximumRowsOrColumns = 99;

}  // namespace

// Edits one column width with a spin box from 20 to 1000; the value is written back when the
// spin box finishes editing.
class ColumnWidthDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  explicit ColumnWidthDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}

  // The view calls this before setEditorData, so the range is already set when the value arrives
  // and clamps it: a text of "5" opens as 20.
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
    auto *spinBox = new QSpinBox(parent);
    spinBox->setMinimum(MinimumColumnWidth);
    spinBox->setMaximum(MaximumColumnWidth);
    connect(spinBox, &QSpinBox::editingFinished, this, &ColumnWidthDelegate::commitAndCloseEditor);
    return spinBox;
  }

  // A text that is no number converts to 0, which the spin box raises to 20.
  void setEditorData(QWidget *editor, const QModelIndex &index) const override {
    if (auto *spinBox = qobject_cast<QSpinBox *>(editor))
      spinBox->setValue(index.data(Qt::DisplayRole).toString().toInt());
  }

  // A list widget item keeps its edit and display roles as one value, so the number written here
  // is what text() returns afterwards.
  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
    if (auto *spinBox = qobject_cast<QSpinBox *>(editor))
      model->setData(index, spinBox->value(), Qt::EditRole);
  }

private slots:
  // The editor is found through sender(), so this works only as a slot called by the spin box's
  // signal.
  void commitAndCloseEditor() {
    auto *spinBox = qobject_cast<QSpinBox *>(sender());
    if (spinBox == nullptr)
      return;
    // Commit comes before close: closing lets the view dispose of the editor, and the value must
    // be read from it first.
    emit commitData(spinBox);
    emit closeEditor(spinBox, QAbstractItemDelegate::NoHint);
  }
};

InsertTableDialog::InsertTableDialog(QWidget *parent)
    : QDialog(parent),
      m_alignmentComboBox(new QComboBox(this)),
      m_cellPaddingSpinBox(new QSpinBox(this)),
      m_cellSpacingSpinBox(new QSpinBox(this)),
      m_rowsSpinBox(new QSpinBox(this)),
      m_columnsSpinBox(new QSpinBox(this)),
      m_columnWidthsListWidget(new QListWidget(this)),
      m_okPushButton(new QPushButton(tr("Ok"), this)),
      m_cancelPushButton(new QPushButton(tr("Cancel"), this)) {
  // The table alignments in the order the caller maps the index.
  m_alignmentComboBox->addItems(
      {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Centered"), QStringLiteral("Justified")});
  m_alignmentComboBox->setCurrentIndex(0);

  // Padding and spacing keep the spin box's default range of 0 to 99, so 0 can be chosen.
  m_cellPaddingSpinBox->setValue(1);
  m_cellSpacingSpinBox->setValue(1);
  m_rowsSpinBox->setRange(1, MaximumRowsOrColumns);
  m_rowsSpinBox->setValue(1);
  // The minimum of 1 means the width list keeps at least one item.
  m_columnsSpinBox->setRange(1, MaximumRowsOrColumns);
  m_columnsSpinBox->setValue(1);

  // The first width is added by hand, because the column count was set to 1 before its signal is
  // connected below.
  appendColumnWidth();
  // A view does not take ownership of its delegate; the list as parent deletes it.
  m_columnWidthsListWidget->setItemDelegate(new ColumnWidthDelegate(m_columnWidthsListWidget));

  connect(m_columnsSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
          &InsertTableDialog::columnsSpinBoxValueChanged);
  connect(m_okPushButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);

  setWindowTitle(tr("InsertTableDialogTitle"));

  auto *formLayout = new QFormLayout;
  formLayout->addRow(tr("Alignment"), m_alignmentComboBox);
  formLayout->addRow(tr("CellPadding"), m_cellPaddingSpinBox);
  formLayout->addRow(tr("CellSpacing"), m_cellSpacingSpinBox);
  formLayout->addRow(tr("Rows"), m_rowsSpinBox);
  formLayout->addRow(tr("Columns"), m_columnsSpinBox);

  auto *columnWidthsGroupBox = new QGroupBox(tr("ColumnWidths"), this);
  auto *columnWidthsLayout = new QVBoxLayout(columnWidthsGroupBox);
  columnWidthsLayout->addWidget(m_columnWidthsListWidget);

  auto *buttonLayout = new QHBoxLayout;
  buttonLayout->addStretch();
  buttonLayout->addWidget(m_okPushButton);
  buttonLayout->addWidget(m_cancelPushButton);

  auto *mainLayout = new QVBoxLayout(this);
  mainLayout->addLayout(formLayout);
  mainLayout->addWidget(columnWidthsGroupBox);
  mainLayout->addLayout(buttonLayout);
}

InsertTableDialog::~InsertTableDialog() = default;

// Works at the end of the list only, so the remaining columns keep their widths: 100, 250, 100 cut
// to two columns leaves 100, 250, and going up to four then appends two of 100. At most one of the
// loops runs.
void InsertTableDialog::columnsSpinBoxValueChanged(int value) {
  // takeItem hands the item over to the caller, hence the delete.
  while (m_columnWidthsListWidget->count() > value)
    delete m_columnWidthsListWidget->takeItem(m_columnWidthsListWidget->count() - 1);
  while (m_columnWidthsListWidget->count() < value)
    appendColumnWidth();
}

void InsertTableDialog::appendColumnWidth() {
  // Passing the list to the constructor already appends the item.
  auto *item = new QListWidgetItem(QStringLiteral("100"), m_columnWidthsListWidget);
  // List items are not editable by default; without this flag the view would not open the
  // delegate's editor.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
}

#include "inserttabledialog.moc"
