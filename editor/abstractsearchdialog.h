#pragma once

#include "core/replyrecords.h"
#include "gui/lib/freedmemory.h"
#include "gui/lib/helpers.h"
#include "gui/lib/packedrecords.h"
#include "gui/lib/sqldatetimereader.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A result cell that carries its row's record packed, in the wire bytes the reply carried it
// in: data() under the record's role gives the whole record back, as from a cell that holds
// the parsed record, at a third of its memory. A record of the type set under the role later
// is packed in turn.
template <class Record>
class PackedRecordCell : public QTableWidgetItem {
public:
  PackedRecordCell(const QString &text, int role, QByteArray record)
      : QTableWidgetItem(text), m_role(role), m_record(std::move(record)) {}

  QVariant data(int role) const override {
    return role == m_role ? QVariant::fromValue(PackedRecords::unpack<Record>(m_record)) : QTableWidgetItem::data(role);
  }

  void setData(int role, const QVariant &value) override {
    if (role != m_role) {
      QTableWidgetItem::setData(role, value);
      return;
    }
    if (value.userType() == qMetaTypeId<Record>())
      m_record = PackedRecords::pack(*static_cast<const Record *>(value.constData()));
  }

  QTableWidgetItem *clone() const override { return new PackedRecordCell(*this); }

private:
  int m_role;
  QByteArray m_record;
};

// The frame of a search dialog over the criteria table T: the all-of/any-of choice, the
// criteria, a result table and the buttons Search (Apply), Open (Ok), Close and Reset.
// Subclasses set the result columns, connect the buttons and run the search; Open ends the
// dialog accepted and the caller then reads the selected records.
template <typename T>
class AbstractSearchDialog : public QDialog {
public:
  explicit AbstractSearchDialog(QWidget *parent = nullptr)
      : QDialog(parent),
        m_allOfButton(new QRadioButton(QCoreApplication::translate("QDialog", "AllOfTheFollowing"))),
        m_anyOfButton(new QRadioButton(QCoreApplication::translate("QDialog", "AnyOfTheFollowing"))),
        m_resultTable(new QTableWidget(this)),
        m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Close |
                                         QDialogButtonBox::Reset)),
        m_searchTable(new T(this)),
        m_conjunctionLayout(new QHBoxLayout) {
    m_allOfButton->setChecked(true);

    QPushButton *searchButton = m_buttonBox->button(QDialogButtonBox::Apply);
    searchButton->setText(QCoreApplication::translate("QDialog", "Search"));
    QPushButton *openButton = m_buttonBox->button(QDialogButtonBox::Ok);
    openButton->setText(QCoreApplication::translate("QDialog", "Open"));
    openButton->setEnabled(false);

    QObject::connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QObject::connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);

    m_resultTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultTable->setSelectionMode(QAbstractItemView::MultiSelection);
    m_resultTable->setSortingEnabled(true);

    setMinimumWidth(640);
    setMinimumHeight(480);

    m_conjunctionLayout->addWidget(m_allOfButton);
    m_conjunctionLayout->addWidget(m_anyOfButton);
    m_conjunctionLayout->addStretch();
    auto *searchFor = new QGroupBox(QCoreApplication::translate("QDialog", "SearchFor"));
    searchFor->setLayout(m_conjunctionLayout);

    auto *layout = new QVBoxLayout;
    layout->addWidget(searchFor);
    layout->addWidget(m_searchTable);
    layout->addWidget(m_resultTable);
    layout->addWidget(m_buttonBox);
    setLayout(layout);
    // Once the button belongs to the dialog, so that the focus is the dialog's.
    searchButton->setFocus();
  }

  // The results go with the dialog; their memory is handed back to the system.
  ~AbstractSearchDialog() override { releaseFreedMemoryLater(); }

protected:
  // Open is enabled exactly while a result is selected.
  virtual void itemSelectionChanged() {
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!m_resultTable->selectedItems().isEmpty());
  }

  // One fresh criteria row and no results; the all/any choice and the subclass's own
  // controls keep their state.
  virtual void reset() {
    QStandardItemModel *rows = m_searchTable->standardItemModel();
    rows->removeRows(0, rows->rowCount());
    rows->insertRow(0);
    m_resultTable->model()->removeRows(0, m_resultTable->rowCount());
  }

  virtual void search() = 0;

  bool allOf() const { return m_allOfButton->isChecked(); }

  // The result columns, sized to their headers. The rows are ordered by the first column,
  // ascending, until the user clicks another header (the header moves its sort indicator
  // along when columns are inserted, so it is set here, after them).
  void setResultColumns(const QStringList &headers) {
    m_resultTable->setColumnCount(headers.size());
    m_resultTable->setHorizontalHeaderLabels(headers);
    m_resultTable->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    m_resultTable->sortByColumn(0, Qt::AscendingOrder);
  }

  // The result columns sized to their contents, once after a fill. Where they are wider than
  // the table, the widest give way (their texts elided) down to their titles' width, so that a
  // long name or subject leaves the dates in sight.
  void fitResultColumns() {
    QHeaderView *header = m_resultTable->horizontalHeader();
    m_resultTable->resizeColumnsToContents();
    int available = m_resultTable->maximumViewportSize().width();
    if (m_resultTable->verticalHeader()->length() > m_resultTable->maximumViewportSize().height())
      available -= m_resultTable->verticalScrollBar()->sizeHint().width();
    int excess = header->length() - available;
    std::vector<int> columns(header->count());
    std::iota(columns.begin(), columns.end(), 0);
    std::sort(columns.begin(), columns.end(),
              [header](int a, int b) { return header->sectionSize(a) > header->sectionSize(b); });
    for (int column : columns) {
      if (excess <= 0)
        break;
      const int given = std::min(excess, header->sectionSize(column) - header->sectionSizeHint(column));
      if (given <= 0)
        continue;
      header->resizeSection(column, header->sectionSize(column) - given);
      excess -= given;
    }
  }

  // What the date cells of one fill read their dates with, looked up once per fill: the
  // reader (with the local time zone), the date format and the date of a record never modified.
  // Each date is written out once per fill; its cells share the text.
  struct DateCellReader {
    SqlDateTimeReader dates;
    QString format = catalogueText("QDateFormat", "yyyy-MM-dd");
    QString neverModifiedDate = catalogueText("QNullDate", "1753-01-01");
    mutable QHash<qint64, QString> texts;  // by Julian day

    QString text(const QDate &date) const {
      const qint64 day = date.toJulianDay();
      auto found = texts.constFind(day);
      if (found == texts.constEnd())
        found = texts.insert(day, date.toString(format));
      return *found;
    }
  };

  // The result cells of a record's two server date-times, as local dates; the modification
  // cell is empty for a record never modified. False, with nothing written, unless both parse.
  static bool dateCells(const DateCellReader &reader, const std::string &created, const std::string &modified,
                        QString *creationCell, QString *modificationCell) {
    const QDateTime creation = reader.dates.read(created);
    const QDateTime modification = reader.dates.read(modified);
    if (!creation.isValid() || !modification.isValid())
      return false;
    const bool neverModified = reader.text(modification.date()) == reader.neverModifiedDate;
    *creationCell = reader.text(reader.dates.toLocal(creation).date());
    *modificationCell = neverModified ? QString() : reader.text(reader.dates.toLocal(modification).date());
    return true;
  }

  // A plain text cell; the result table has no edit triggers. The cell that carries the record
  // gets it (and any font) before it goes into the table, so the table is told of the cell once.
  void setCell(int row, int column, const QString &text) {
    m_resultTable->setItem(row, column, new QTableWidgetItem(text));
  }
  // Bold cells share one font, made from the first one's.
  void setRecordCell(int row, int column, const QString &text, int role, const QVariant &record, bool bold = false) {
    auto *item = new QTableWidgetItem(text);
    item->setData(role, record);
    if (bold) {
      if (!m_boldFont) {
        m_boldFont = item->font();
        m_boldFont->setWeight(QFont::Bold);
      }
      item->setFont(*m_boldFont);
    }
    m_resultTable->setItem(row, column, item);
  }

  // A cell that keeps a record packed, in the bytes it came in; bold as setRecordCell makes it.
  template <class Record>
  QTableWidgetItem *packedRecordCell(const QString &text, int role, QByteArray record, bool bold = false) {
    auto *item = new PackedRecordCell<Record>(text, role, std::move(record));
    if (bold) {
      if (!m_boldFont) {
        m_boldFont = item->font();
        m_boldFont->setWeight(QFont::Bold);
      }
      item->setFont(*m_boldFont);
    }
    return item;
  }

  // The selected records: one per selected row, from the cell that carries it under role.
  template <typename List, typename Record, typename Append>
  List selectedRecords(int role, Append append) const {
    List list;
    for (QTableWidgetItem *item : m_resultTable->selectedItems()) {
      const QVariant value = item->data(role);
      if (value.canConvert<Record>())
        *append(list) = value.value<Record>();
    }
    return list;
  }

  QRadioButton *m_allOfButton;
  QRadioButton *m_anyOfButton;
  QTableWidget *m_resultTable;
  QDialogButtonBox *m_buttonBox;
  T *m_searchTable;
  QHBoxLayout *m_conjunctionLayout;

private:
  std::optional<QFont> m_boldFont;

  static QString catalogueText(const char *key, const char *english) {
    const QString text = QCoreApplication::translate("QApplication", key);
    return text == QLatin1String(key) ? QString::fromLatin1(english) : text;
  }
};
