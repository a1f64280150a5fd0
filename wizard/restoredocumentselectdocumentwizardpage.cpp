/*
 * Lets the user find a document deleted inside a time window, pick one of its ended revisions and
 * say where it shall return to. Entering the page or changing either time runs the search and
 * refills the table; the row that becomes current then decides which revisions are listed. Ids,
 * names and raw end times travel in item data, and selectedItems() joins the two selections into
 * one consistent choice. isComplete() and validatePage() both rest on that choice, and
 * validatePage() leaves it in dynamic properties of the wizard, where the folder page reads it.
 */
#include "restoredocumentselectdocumentwizardpage.h"

#include "gui/lib/clocktime.h"
#include "gui/dialog/directselect.h"
#include "gui/dialog/documentrevisiondialog.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "gui/lib/sharedicon.h"
#include "gui/lib/sqldatetimereader.h"
#include "network/registry.h"
#include "restoredocumentwizard.h"
#include "core/revisionrequests.h"
#include "gui/lib/directexchange.h"

#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

const char *const DisplayFormat = "yyyy-MM-dd HH:mm:ss";
const char *const RestoredRevisionIcon = ":icons/32x32/clock_forward.png";

// The edits hold local time while the search takes UTC: at two hours ahead of UTC, 12:00:00 on 1
// May becomes "2024-05-01 10:00:00.000". The format has three decimals at all times, so a whole
// second still ends in ".000".
std::string utcText(const QDateTime &dateTime) {
  return dateTime.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
}

// A non-zero id under the role, or 0.
std::uint32_t idOf(const QVariant &value) {
  // A role that was never set yields an invalid QVariant, ok turns false and the result is 0.
  // Callers can therefore test a missing id and a zero id alike, as "no document".
  bool ok = false;
  const uint id = value.toUInt(&ok);
  return ok ? id : 0;
}

}  // namespace

RestoreDocumentSelectDocumentWizardPage::RestoreDocumentSelectDocumentWizardPage(QWidget *parent)
    : QWizardPage(parent),
      m_fromDateTimeEdit(new QDateTimeEdit(this)),
      m_toDateTimeEdit(new QDateTimeEdit(this)),
      m_documentsTableWidget(new QTableWidget(0, 2, this)),
      m_revisionsListWidget(new QListWidget(this)),
      m_originalFolderRadioButton(new QRadioButton(tr("OriginalFolder"), this)),
      m_selectedFolderRadioButton(new QRadioButton(tr("SelectedFolder"), this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "RestoreDocumentSelectDocumentWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "RestoreDocumentSelectDocumentWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/recycle.png")));

  // One reading of the clock serves both edits, so the window opens as exactly the last day. It is
  // also the latest time either edit accepts; fromDateTimeChanged() reads it back as its upper
  // bound.
  const QDateTime now = ClockTime::currentDateTime();
  for (QDateTimeEdit *edit : {m_fromDateTimeEdit, m_toDateTimeEdit}) {
    edit->setMaximumDateTime(now);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QLatin1String(DisplayFormat));
  }
  m_fromDateTimeEdit->setDateTime(now.addDays(-1));
  m_toDateTimeEdit->setDateTime(now);
  m_fromDateTimeEdit->setObjectName(QStringLiteral("fromDateTimeEdit"));
  m_toDateTimeEdit->setObjectName(QStringLiteral("toDateTimeEdit"));

  m_documentsTableWidget->setObjectName(QStringLiteral("documentsTableWidget"));
  m_documentsTableWidget->setHorizontalHeaderLabels({tr("TableWidgetHeader1"), tr("TableWidgetHeader2")});
  m_documentsTableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_documentsTableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Sorting stays on for the user's clicks on a header; selectDeletedDocuments() has to switch it
  // off while it fills rows by number.
  m_documentsTableWidget->setSortingEnabled(true);
  m_documentsTableWidget->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
  m_documentsTableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  m_documentsTableWidget->horizontalHeader()->show();
  m_documentsTableWidget->verticalHeader()->hide();
  m_revisionsListWidget->setObjectName(QStringLiteral("revisionsListWidget"));
  // Never narrower than a revision's row, scroll bar included, whatever the style: a sample row's
  // width, measured before any row is there.
  m_revisionsListWidget->addItem(new QListWidgetItem(sharedIcon(QLatin1String(RestoredRevisionIcon)),
                                                     localDateTimeText("2000-12-31 23:59:59.000000000000")));
  m_revisionsListWidget->setMinimumWidth(m_revisionsListWidget->sizeHintForColumn(0) +
                                         2 * m_revisionsListWidget->frameWidth() +
                                         m_revisionsListWidget->verticalScrollBar()->sizeHint().width());
  m_revisionsListWidget->clear();
  m_originalFolderRadioButton->setObjectName(QStringLiteral("originalFolderRadioButton"));
  m_selectedFolderRadioButton->setObjectName(QStringLiteral("selectedFolderRadioButton"));
  m_originalFolderRadioButton->setChecked(true);

  // No name ends in an asterisk, so QWizardPage treats none of these fields as mandatory and the
  // page's own isComplete() decides about Next. For a list widget the field's value is its current
  // row number, not the item's text or data.
  registerField(QStringLiteral("fromDateTimeEdit"), m_fromDateTimeEdit);
  registerField(QStringLiteral("toDateTimeEdit"), m_toDateTimeEdit);
  registerField(QStringLiteral("revisionsListWidget"), m_revisionsListWidget);
  registerField(QStringLiteral("originalFolderRadioButton"), m_originalFolderRadioButton);
  registerField(QStringLiteral("selectedFolderRadioButton"), m_selectedFolderRadioButton);

  // The sentence stands above the two times: beside them it makes the row wider than the
  // wizard opens.
  auto *searchGroupBox = new QGroupBox(tr("SearchGroupBox"), this);
  auto *timesRow = new QHBoxLayout;
  timesRow->addWidget(m_fromDateTimeEdit);
  timesRow->addWidget(new QLabel(tr("SearchGroupConjunctionLabel"), searchGroupBox));
  timesRow->addWidget(m_toDateTimeEdit);
  timesRow->addStretch();
  auto *searchLayout = new QVBoxLayout(searchGroupBox);
  searchLayout->addWidget(new QLabel(tr("SearchGroupLabel"), searchGroupBox));
  searchLayout->addLayout(timesRow);

  auto *documentGroupBox = new QGroupBox(tr("DocumentGroupBox"), this);
  auto *documentLayout = new QHBoxLayout(documentGroupBox);
  // Spare width is shared 7 to 3: of 1000 pixels the table gets about 700 and the revisions about
  // 300, unless the minimum width set above asks for more.
  documentLayout->addWidget(m_documentsTableWidget, 7);
  documentLayout->addWidget(m_revisionsListWidget, 3);

  auto *folderGroupBox = new QGroupBox(tr("DocumentFolderGroupBox"), this);
  auto *folderLayout = new QVBoxLayout(folderGroupBox);
  folderLayout->addWidget(m_originalFolderRadioButton);
  folderLayout->addWidget(m_selectedFolderRadioButton);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(searchGroupBox);
  layout->addWidget(documentGroupBox);
  layout->addWidget(folderGroupBox);

  // Connected after the initial times are set, so that building the page starts no search. The
  // first one comes from initializePage(), when the wizard enters the page.
  connect(m_fromDateTimeEdit, &QDateTimeEdit::dateTimeChanged, this,
          &RestoreDocumentSelectDocumentWizardPage::fromDateTimeChanged);
  connect(m_toDateTimeEdit, &QDateTimeEdit::dateTimeChanged, this,
          &RestoreDocumentSelectDocumentWizardPage::toDateTimeChanged);
  // Clicking another row reaches listRevisionsOf() twice, first through the change of the current
  // item and then through this signal; the second call returns early if the revisions are already
  // listed. Clicking the row that is already current arrives through this signal alone, which is
  // what lets a failed listing be tried again.
  connect(m_documentsTableWidget, &QTableWidget::itemClicked, this,
          &RestoreDocumentSelectDocumentWizardPage::documentsTableWidgetItemClicked);
  connect(m_documentsTableWidget, &QTableWidget::currentItemChanged, this,
          &RestoreDocumentSelectDocumentWizardPage::documentsTableWidgetCurrentItemChanged);
  // A click makes the row current before it selects it: Next follows the selection too.
  connect(m_documentsTableWidget, &QTableWidget::itemSelectionChanged, this,
          &RestoreDocumentSelectDocumentWizardPage::completeChanged);
  connect(m_revisionsListWidget, &QListWidget::itemDoubleClicked, this,
          &RestoreDocumentSelectDocumentWizardPage::revisionsListWidgetItemDoubleClicked);
}

namespace {

// What both cells of a deleted document's row tell under the page's roles.
struct DeletedDocument {
  std::uint32_t id;
  QString name;
  // 0 stands for the top level, which has no folder record to look up. isComplete() therefore
  // skips its check for 0.
  std::uint32_t folderId;
};

// A cell of a deleted document's row: its text and icon, and the document's id, name and last
// folder under the page's roles, kept beside the cell instead of stored value by value.
class DeletedDocumentCell : public QTableWidgetItem {
public:
  DeletedDocumentCell(const QIcon &icon, const QString &text, const DeletedDocument &document)
      : QTableWidgetItem(icon, text), m_document(document) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  }

  // The page's three roles are answered from m_document, and everything else, including the text
  // that sorting compares, comes from the base class. Calling setData() with one of the three
  // roles would not change what is read back here.
  QVariant data(int role) const override {
    switch (role) {
    case RestoreDocumentSelectDocumentWizardPage::DocumentIdRole:
      return uint(m_document.id);
    case RestoreDocumentSelectDocumentWizardPage::DocumentNameRole:
      return m_document.name;
    case RestoreDocumentSelectDocumentWizardPage::DocumentFolderIdRole:
      return uint(m_document.folderId);
    default:
      return QTableWidgetItem::data(role);
    }
  }

private:
  // Both cells of a row hold the same values, so it does not matter which column is clicked or
  // comes first in the selection.
  const DeletedDocument m_document;
};

}  // namespace

RestoreDocumentSelectDocumentWizardPage::~RestoreDocumentSelectDocumentWizardPage() = default;

// QWizard calls this on entering the page, and the two time slots call it as a plain reload. It
// drops the listed revisions and puts the folder choice back to the original folder, so a choice
// made for an earlier search does not carry over.
void RestoreDocumentSelectDocumentWizardPage::initializePage() {
  m_documentsTableWidget->clearContents();
  m_revisionsListWidget->clear();
  // isComplete() may have disabled this button for a document whose folder is gone; nothing there
  // enables it again.
  m_originalFolderRadioButton->setEnabled(true);
  m_originalFolderRadioButton->setChecked(true);
  m_selectedFolderRadioButton->setEnabled(true);
  selectDeletedDocuments(utcText(m_fromDateTimeEdit->dateTime()), utcText(m_toDateTimeEdit->dateTime()),
                         m_documentsTableWidget);
}

void RestoreDocumentSelectDocumentWizardPage::selectDeletedDocuments(const std::string &from, const std::string &to,
                                                                     QTableWidget *table) {
  const SelectDocumentRequest request = RevisionRequests::selectDeletedDocuments(registry()->userId(), from, to);

  WaitCursor waitCursor;
  const DirectExchangeResult result = exchangeDirectly(common::SelectDocument, common::ListRevisions, request);
  SelectDocumentReply deleted;
  // Three outcomes are folded into one code: a parsed reply is NoEr, a successful exchange whose
  // reply does not parse is ProtoParseFromStringEr, and a failed exchange keeps its own code.
  common::Ercode failure = result.parsedInto(&deleted) ? common::NoEr
                           : result.succeeded()        ? common::ProtoParseFromStringEr
                                                       : result.ercode();
  if (failure == common::NoEr) {
    // With sorting on, setItem() moves a row as soon as its sorted column is filled. The second
    // cell, set by row number, would then land in another document's row.
    table->setSortingEnabled(false);
    failure = addDeletedDocumentRows(deleted, table);
    // Sorting comes back on by the deletion, newest first: the table is sorted once.
    table->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    table->setSortingEnabled(true);
  }
  if (failure != common::NoEr)
    Prompter::warning(this, QCoreApplication::translate("QWizardPage", "RestoreDocumentSelectDocumentWizardPageTitle"),
                      tr(table->rowCount() == 0 ? QT_TR_NOOP("DeletedDocumentsNotListedWarning")
                                                : QT_TR_NOOP("DeletedDocumentsPartlyListedWarning"))
                          .arg(errorCodeText(failure)),
                      QMessageBox::Ok);
}

common::Ercode RestoreDocumentSelectDocumentWizardPage::addDeletedDocumentRows(const SelectDocumentReply &reply,
                                                                               QTableWidget *table) {
  if (reply.document_size() == 0)
    return common::NoEr;
  // Where each document was when it was deleted: its revision that ended then, all of them
  // looked up in one select.
  std::vector<std::uint32_t> ids;
  ids.reserve(std::size_t(reply.document_size()));
  for (const Document &deleted : reply.document())
    ids.push_back(deleted.document_id());
  // Serves both passes below: one call with all the ids, and after a failure one call for each id.
  // The reply counts as filled when NoEr is returned.
  const auto readPlaces = [](const std::vector<std::uint32_t> &documentIds, SelectDocumentReply *revisions) {
    const DirectExchangeResult result =
        exchangeDirectly(common::SelectDocument, common::NoOp,
                         RevisionRequests::selectPlacesOfEndedRevisions(registry()->userId(), documentIds));
    if (result.parsedInto(revisions))
      return common::NoEr;
    return result.succeeded() ? common::ProtoParseFromStringEr : result.ercode();
  };
  // Owns the replies that the map of places points into, so it must not be resized or reassigned
  // once that map is filled.
  std::vector<SelectDocumentReply> read(1);
  common::Ercode failure = readPlaces(ids, &read.front());
  // Documents whose own look-up failed: listed without a name, so that none goes missing.
  std::set<std::uint32_t> unread;
  if (failure != common::NoEr) {
    // Starts over with one empty reply per document, which also discards whatever the failed read
    // left behind. For 5 documents this path costs 5 more exchanges after the first.
    read.assign(ids.size(), SelectDocumentReply());
    common::Ercode firstFailure = common::NoEr;
    for (std::size_t at = 0; at < ids.size(); ++at) {
      const common::Ercode each = readPlaces({ids[at]}, &read[at]);
      if (each != common::NoEr) {
        unread.insert(ids[at]);
        if (firstFailure == common::NoEr)
          firstFailure = each;
      }
    }
    // If the single reads all succeed, the failure of the joint read is forgotten and the caller
    // sees NoEr.
    failure = firstFailure;
  }
  // Keyed by document and end time, because the same document may have ended revisions from
  // several moments. The end times are compared as text, so both selects must write a moment
  // alike: "10:00:00.5" would not find "10:00:00.500". Of two revisions with an equal key the
  // first one stays.
  std::map<std::pair<std::uint32_t, std::string>, const Document *> places;
  for (const SelectDocumentReply &revisions : read)
    for (const Document &revision : revisions.document())
      places.emplace(std::make_pair(revision.document_id(), revision.sys_end()), &revision);

  // A document whose last place is not found is left out; one whose place could not be read
  // shows its date alone.
  const Document unknownPlace;
  // Room for the whole reply, since setItem() needs an existing row. Skipped documents leave no
  // gap because row advances only when a row is filled: with 5 documents and 1 skipped, rows 0 to
  // 3 are filled and the count is cut to 4 at the end.
  table->setRowCount(reply.document_size());
  int row = 0;
  const SqlDateTimeReader dates;
  const QIcon documentIcon = sharedIcon(QStringLiteral(":icons/32x32/document_empty_clock_back.png"));
  const QIcon dateIcon = sharedIcon(QStringLiteral(":icons/32x32/clock_back.png"));
  // Documents deleted together share their moment: its local text is made once for them.
  const std::string *lastEnd = nullptr;
  QString lastEndText;
  for (const Document &deleted : reply.document()) {
    const auto place = places.find(std::make_pair(deleted.document_id(), deleted.sys_end()));
    const bool placeUnread = unread.count(deleted.document_id()) > 0;
    if (place == places.end() && !placeUnread)
      continue;
    // placeUnread is asked first because place may be end() in that case. The test above has ruled
    // out end() for the other branch.
    const Document &last = placeUnread ? unknownPlace : *place->second;
    const QString name = QString::fromStdString(last.document_name());
    // Compares with the previous document only, so the saving depends on equal moments standing
    // next to each other: ends A, A, B, A are converted three times. The pointer stays valid
    // because it points into reply, which outlives the loop.
    if (lastEnd == nullptr || *lastEnd != deleted.sys_end()) {
      lastEnd = &deleted.sys_end();
      lastEndText = localDateTimeText(deleted.sys_end(), dates);
    }
    // For an unread place the default Document gives an empty name and folder 0. The empty name is
    // what makes selectedItems() refuse the row.
    const DeletedDocument document{deleted.document_id(), name, last.document_folder_id()};
    table->setItem(row, 0, new DeletedDocumentCell(documentIcon, name, document));
    table->setItem(row, 1, new DeletedDocumentCell(dateIcon, lastEndText, document));
    ++row;
  }
  table->setRowCount(row);
  return failure;
}

void RestoreDocumentSelectDocumentWizardPage::documentsTableWidgetItemClicked(QTableWidgetItem *tableWidgetItem) {
  listRevisionsOf(tableWidgetItem);
}

// The keyboard moves the current row without a click: the revisions follow it.
void RestoreDocumentSelectDocumentWizardPage::documentsTableWidgetCurrentItemChanged(QTableWidgetItem *current) {
  listRevisionsOf(current);
}

// A null item, as when no row is current any more, counts as document 0: the list is emptied and
// nothing is requested.
void RestoreDocumentSelectDocumentWizardPage::listRevisionsOf(QTableWidgetItem *tableWidgetItem) {
  const std::uint32_t documentId = tableWidgetItem != nullptr ? idOf(tableWidgetItem->data(DocumentIdRole)) : 0;
  QListWidgetItem *listed = m_revisionsListWidget->item(0);
  // The first entry tells whose revisions are listed. The line that reports a failed listing
  // carries no id and reads as 0, so it never passes for a finished listing. Returning here also
  // keeps the folder choice the user has made for this document.
  if (documentId != 0 && listed != nullptr && idOf(listed->data(DocumentIdRole)) == documentId)
    return;
  // Another document may have another folder, so the restriction isComplete() set for the previous
  // one is lifted before completeChanged() has it checked again.
  m_originalFolderRadioButton->setEnabled(true);
  m_originalFolderRadioButton->setChecked(true);
  m_selectedFolderRadioButton->setEnabled(true);
  m_revisionsListWidget->clear();
  if (documentId != 0)
    selectDocumentRevisions(documentId, m_revisionsListWidget);
  emit completeChanged();
}

void RestoreDocumentSelectDocumentWizardPage::selectDocumentRevisions(std::uint32_t documentId, QListWidget *list) {
  const SelectDocumentRequest request = RevisionRequests::selectRevisionEnds(registry()->userId(), documentId);

  WaitCursor waitCursor;
  SelectDocumentReply reply;
  const common::Ercode failure = checkedSelect(common::SelectDocument, common::ListRevisions, request, &reply);
  if (failure != common::NoEr) {
    // An empty list would say the document has no revision to restore: the list says why it
    // shows none, in a line that cannot be chosen, and choosing the document reads it again.
    auto *item = new QListWidgetItem(tr("RevisionsNotListed").arg(errorCodeText(failure)), list);
    item->setFlags(Qt::NoItemFlags);
    return;
  }
  // The list keeps the order of the reply. Making the first entry current also selects it, so
  // choosing a document is enough for a complete choice without touching the list.
  addDocumentRevisionItems(reply, list);
  if (list->count() > 0)
    list->setCurrentRow(0);
}

void RestoreDocumentSelectDocumentWizardPage::addDocumentRevisionItems(const SelectDocumentReply &reply,
                                                                       QListWidget *list) {
  const SqlDateTimeReader dates;
  const QIcon icon = sharedIcon(QLatin1String(RestoredRevisionIcon));
  for (const Document &revision : reply.document()) {
    auto *item = new QListWidgetItem(icon, localDateTimeText(revision.sys_end(), dates), list);
    // The document's id on each revision lets listRevisionsOf() recognise a listing and
    // selectedItems() reject a revision of another document.
    item->setData(DocumentIdRole, uint(revision.document_id()));
    // The end time is kept exactly as the server wrote it, since the visible text is converted to
    // local time. This raw text identifies the revision when it is shown and when it is handed to
    // the wizard.
    item->setData(RevisionSysEndRole, QString::fromStdString(revision.sys_end()));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  }
}

void RestoreDocumentSelectDocumentWizardPage::revisionsListWidgetItemDoubleClicked(QListWidgetItem *item) {
  if (item == nullptr)
    return;
  const std::uint32_t documentId = idOf(item->data(DocumentIdRole));
  const QString sysEnd = item->data(RevisionSysEndRole).toString();
  // The line that reports a failed listing has neither value and ends here.
  if (documentId == 0 || sysEnd.isEmpty())
    return;

  const SelectDocumentRequest request =
      RevisionRequests::selectEndedRevision(registry()->userId(), documentId, sysEnd.toStdString());
  const DirectExchangeResult result = exchangeDirectly(common::SelectDocument, common::NoOp, request);
  SelectDocumentReply reply;
  // An id and an end time are expected to name a single revision, so the dialog opens for a reply
  // with exactly one document and otherwise nothing is shown.
  if (!result.answered || !reply.ParseFromString(result.reply) || reply.document_size() != 1)
    return;
  DocumentRevisionDialog dialog(QString::fromStdString(reply.document(0).document_name()), sysEnd,
                                QString::fromStdString(reply.document(0).document_body()), this);
  Prompter::exec(dialog);
}

// Keeps the start before the end. With the maximum at 5 May 12:00 and the end at 2 May, a start of
// 3 May 08:00 moves the end to 4 May 08:00. A start of 5 May 00:00 leaves no full day, so the
// window becomes 4 May 12:00 to 5 May 12:00.
void RestoreDocumentSelectDocumentWizardPage::fromDateTimeChanged(const QDateTime &dateTime) {
  if (!(dateTime < m_toDateTimeEdit->dateTime())) {
    const QDateTime later = dateTime.addDays(1);
    const QDateTime maximum = m_toDateTimeEdit->maximumDateTime();
    if (later < maximum) {
      m_toDateTimeEdit->setDateTime(later);
    } else {
      // setDateTime() signals at once, so this slot is entered again before the end has moved. The
      // nested call computes the same window and stops there, because setting a value that an edit
      // already holds emits nothing.
      m_fromDateTimeEdit->setDateTime(maximum.addDays(-1));
      m_toDateTimeEdit->setDateTime(maximum);
    }
  }
  initializePage();
  emit completeChanged();
}

// Mirrors the rule from the other side: an end of 2 May 09:00 at or before the start puts the
// start at 1 May 09:00. The start then lies before the end, so fromDateTimeChanged() corrects
// nothing in return.
void RestoreDocumentSelectDocumentWizardPage::toDateTimeChanged(const QDateTime &dateTime) {
  if (!(m_fromDateTimeEdit->dateTime() < dateTime))
    m_fromDateTimeEdit->setDateTime(dateTime.addDays(-1));
  initializePage();
  emit completeChanged();
}

bool RestoreDocumentSelectDocumentWizardPage::selectedItems(QTableWidgetItem **document,
                                                            QListWidgetItem **revision) const {
  // Whole rows are selected, so one row yields an item per column. Any of them will do, as they
  // carry the same document.
  const QList<QTableWidgetItem *> documents = m_documentsTableWidget->selectedItems();
  const QList<QListWidgetItem *> revisions = m_revisionsListWidget->selectedItems();
  if (documents.isEmpty() || revisions.isEmpty())
    return false;
  QTableWidgetItem *p = documents.first();
  QListWidgetItem *q = revisions.first();
  bool folderOk = false;
  // Tests whether a folder id is there, not whether it is non-zero: 0 is a valid place, and idOf()
  // could not tell it from a missing one.
  p->data(DocumentFolderIdRole).toUInt(&folderOk);
  const std::uint32_t documentId = idOf(p->data(DocumentIdRole));
  // The ids must agree because the two widgets change at different moments: while a click is
  // handled, the list may already show the new row's revisions although the old row is still
  // selected. The output pointers are written only when every test has passed.
  if (documentId == 0 || p->data(DocumentNameRole).toString().isEmpty() || !folderOk ||
      q->data(RevisionSysEndRole).toString().isEmpty() || idOf(q->data(DocumentIdRole)) != documentId)
    return false;
  *document = p;
  *revision = q;
  return true;
}

// Besides answering, this adjusts the folder choice, which const permits because the members are
// pointers to the buttons. listRevisionsOf() and initializePage() undo the adjustment.
bool RestoreDocumentSelectDocumentWizardPage::isComplete() const {
  QTableWidgetItem *document = nullptr;
  QListWidgetItem *revision = nullptr;
  if (!selectedItems(&document, &revision))
    return false;
  const std::uint32_t folderId = document->data(DocumentFolderIdRole).toUInt();
  if (folderId != 0 && findFolder(folderId).folder_id() == 0) {
    // The folder that held the document is gone: only a folder picked on the next page can
    // take it.
    m_originalFolderRadioButton->setEnabled(false);
    // The two buttons share a parent and exclude each other, so this also unchecks the original
    // folder and nextId() leads to the folder page.
    m_selectedFolderRadioButton->setChecked(true);
  }
  return true;
}

// With the original folder the folder page is skipped, since validatePage() here has already
// settled the target.
int RestoreDocumentSelectDocumentWizardPage::nextId() const {
  return m_originalFolderRadioButton->isChecked() ? RestoreDocumentWizard::ConfirmationPage
                                                  : RestoreDocumentWizard::SelectFolderPage;
}

// Clears all five properties before filling them, so that a refused choice leaves nothing of an
// earlier pass behind. The names are a contract with the folder page, whose isComplete() demands
// the id, the name and the end time.
bool RestoreDocumentSelectDocumentWizardPage::validatePage() {
  QWizard *restore = wizard();
  restore->setProperty("documentId", 0u);
  restore->setProperty("documentName", QString());
  restore->setProperty("documentSysEnd", QString());
  restore->setProperty("documentFolderId", 0u);
  restore->setProperty("documentFolderName", QString());

  QTableWidgetItem *document = nullptr;
  QListWidgetItem *revision = nullptr;
  if (!selectedItems(&document, &revision))
    return false;
  const QString name = document->data(DocumentNameRole).toString();
  restore->setProperty("documentId", document->data(DocumentIdRole).toUInt());
  restore->setProperty("documentName", name);
  restore->setProperty("documentSysEnd", revision->data(RevisionSysEndRole).toString());
  // The folder properties stay at 0 and empty here; the folder page's validatePage() takes care of
  // the target.
  if (m_selectedFolderRadioButton->isChecked())
    return true;

  return takeTargetFolder(this, restore, document->data(DocumentFolderIdRole).toUInt(), name);
}
