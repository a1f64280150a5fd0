/*
 * Moves documents through three lists: folders on the left, candidates in the middle, chosen
 * documents on the right. Opening a folder lists its subfolders, including folders fetches their
 * documents as candidates, and add and remove carry items between candidates and chosen. These
 * steps report their outcome by emitting setMode with a number; a table built in the constructor
 * turns the buttons on or off for it, and the dialog listens to the same signal. The user id has
 * to be set before the first listing, and an excluded id before the include it should affect.
 */
#include "selectdocumentswidget.h"

#include "network/buscodes.h"
#include "core/cannedrequests.h"
#include "directselect.h"
#include "core/documentrequests.h"
#include "gui/lib/helpers.h"
#include "gui/lib/mode.h"
#include "gui/lib/prompter.h"
#include "listrecordids.h"
#include "gui/lib/directexchange.h"
#include "gui/lib/packedrecords.h"
#include "selectionlists.h"

#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectfolderreply.pb.h"
#include "selectfolderrequest.pb.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>
#include <initializer_list>

// Folders ride in the items as the item models keep them.
Q_DECLARE_METATYPE(Folder)

namespace {

// The item types and data roles shared with the item models.
constexpr int FolderItemType = 2002;
constexpr int DocumentItemType = 2004;
// Qt keeps the roles from 256 (Qt::UserRole) upward for applications, so 257 and 259 do not
// collide with its own. Code that reads an item has to use the role it was stored under.
constexpr int FolderDataRole = 257;
constexpr int DocumentDataRole = 259;

// A candidate or chosen document: its name, with its record packed inside as listed.
QListWidgetItem *documentItem(PackedRecords::ListedDocument &&listed) {
  // The record is moved from, so a caller that still needs its id has to read it before this call,
  // as includeFolder does.
  return new PackedListItem<Document>(sharedIcon(QStringLiteral(":icons/32x32/document_empty.png")), DocumentItemType,
                                      DocumentDataRole, std::move(listed));
}

// A disabled tool button that makes its row as tall as the navigation row. It is kept hidden,
// its room kept in the layout, so that it draws nothing: a transparent style-sheet background
// draws as a black square on some platforms.
QToolButton *rowFiller() {
  auto *filler = new QToolButton();
  filler->setEnabled(false);
  // sizePolicy returns a copy, so the change takes effect only once it is set back on the button.
  QSizePolicy policy = filler->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  filler->setSizePolicy(policy);
  // An explicit hide outlasts the later show of the parent, which leaves such children hidden.
  filler->hide();
  return filler;
}

}  // namespace

// The id lookup is built from the chosen list's widget, so that member has to be initialised
// before it. Member order in the class decides this, not the order written here.
SelectDocumentsWidget::SelectDocumentsWidget(QWidget *parent)
    : QWidget(parent),
      m_foldersListWidget(new QListWidget()),
      m_includeButton(listButton(QPushButton::tr("Include"), ":icons/32x32/folder_right.png", "includeButton")),
      m_backButton(new QToolButton()),
      m_homeButton(new QToolButton()),
      m_forwardButton(new QToolButton()),
      m_includeAllButton(
          listButton(QPushButton::tr("IncludeAll"), ":icons/32x32/folders_right.png", "includeAllButton")),
      m_unselectedDocumentsLabel(new QLabel(QLabel::tr("UnselectedDocuments"))),
      m_unselectedDocumentsListWidget(new QListWidget()),
      m_addButton(listButton(QPushButton::tr("Add"), ":icons/32x32/document_empty_add.png", "addButton")),
      m_addAllButton(listButton(QPushButton::tr("AddAll"), ":icons/32x32/documents_empty_add.png", "addAllButton")),
      m_selectedDocumentsLabel(new QLabel(QLabel::tr("SelectedDocuments"))),
      m_selectedDocumentsListWidget(new QListWidget()),
      m_removeButton(listButton(QPushButton::tr("Remove"), ":icons/32x32/document_empty_delete.png", "removeButton")),
      m_removeAllButton(
          listButton(QPushButton::tr("RemoveAll"), ":icons/32x32/documents_empty_delete.png", "removeAllButton")),
      m_unselectedRowFiller(rowFiller()),
      m_selectedRowFiller(rowFiller()),
      m_layout(new QHBoxLayout()),
      m_mode(new Mode(this)),
      m_selectedDocumentIds(
          new ListRecordIds(m_selectedDocumentsListWidget, recordIdOf(DocumentDataRole, &Document::document_id))) {
  m_foldersListWidget->setObjectName(QStringLiteral("foldersListWidget"));
  m_unselectedDocumentsListWidget->setObjectName(QStringLiteral("unselectedDocumentsListWidget"));
  m_selectedDocumentsListWidget->setObjectName(QStringLiteral("selectedDocumentsListWidget"));
  m_backButton->setObjectName(QStringLiteral("backButton"));
  m_homeButton->setObjectName(QStringLiteral("homeButton"));
  m_forwardButton->setObjectName(QStringLiteral("forwardButton"));

  // The table has to be filled and the mode object connected before mode 0 is emitted, or the
  // buttons would miss their initial disabled state.
  registerModes();
  connect(this, &SelectDocumentsWidget::setMode, m_mode, &Mode::setMode);
  connect(m_mode, &Mode::enterMode, this, &SelectDocumentsWidget::enterMode);
  connect(m_mode, &Mode::leaveMode, this, &SelectDocumentsWidget::leaveMode);
  emit setMode(0);

  // Multi-selection makes a plain click toggle one item, so several can be marked without a
  // modifier key. Sorting orders the items by their text, whatever order they arrive in.
  for (QListWidget *list : {m_foldersListWidget, m_unselectedDocumentsListWidget, m_selectedDocumentsListWidget}) {
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setSortingEnabled(true);
  }
  m_backButton->setArrowType(Qt::LeftArrow);
  m_forwardButton->setArrowType(Qt::RightArrow);
  m_homeButton->setIcon(QIcon(QStringLiteral(":icons/32x32/home.png")));

  connect(m_backButton, &QToolButton::clicked, this, &SelectDocumentsWidget::undoSelectFolder);
  connect(m_homeButton, &QToolButton::clicked, this, &SelectDocumentsWidget::selectHomeFolder);
  connect(m_forwardButton, &QToolButton::clicked, this, &SelectDocumentsWidget::redoSelectFolder);
  connect(m_includeButton, &QPushButton::clicked, this, &SelectDocumentsWidget::include);
  connect(m_includeAllButton, &QPushButton::clicked, this, &SelectDocumentsWidget::includeAll);
  connect(m_addButton, &QPushButton::clicked, this, &SelectDocumentsWidget::add);
  connect(m_addAllButton, &QPushButton::clicked, this, &SelectDocumentsWidget::addAll);
  connect(m_removeButton, &QPushButton::clicked, this, &SelectDocumentsWidget::remove);
  connect(m_removeAllButton, &QPushButton::clicked, this, &SelectDocumentsWidget::removeAll);
  connect(m_foldersListWidget, &QListWidget::itemDoubleClicked, this, &SelectDocumentsWidget::folderItemDoubleClicked);
  connect(m_foldersListWidget, &QListWidget::itemSelectionChanged, this,
          &SelectDocumentsWidget::foldersListWidgetItemSelectionChanged);
  connect(m_unselectedDocumentsListWidget, &QListWidget::itemSelectionChanged, this,
          &SelectDocumentsWidget::unselectedDocumentsListWidgetItemSelectionChanged);
  connect(m_selectedDocumentsListWidget, &QListWidget::itemSelectionChanged, this,
          &SelectDocumentsWidget::selectedDocumentsListWidgetItemSelectionChanged);

  // The eight stretches share the spare width equally and so centre the three buttons: 80 spare
  // pixels become 30 on the left, 10 in each gap between buttons and 30 on the right.
  auto *navigationRow = new QHBoxLayout();
  const auto stretches = [](QBoxLayout *row, int count) {
    for (int index = 0; index < count; ++index)
      row->addStretch();
  };
  stretches(navigationRow, 3);
  navigationRow->addWidget(m_backButton);
  stretches(navigationRow, 1);
  navigationRow->addWidget(m_homeButton);
  stretches(navigationRow, 1);
  navigationRow->addWidget(m_forwardButton);
  stretches(navigationRow, 3);
  auto *includeRow = new QHBoxLayout();
  includeRow->addWidget(m_includeButton);
  includeRow->addWidget(m_includeAllButton);
  auto *foldersColumn = new QVBoxLayout();
  foldersColumn->addLayout(navigationRow);
  foldersColumn->addWidget(m_foldersListWidget);
  foldersColumn->addLayout(includeRow);

  // The filler gives this label row the height of the navigation row, so that the lists of
  // neighbouring columns start level.
  auto *unselectedLabelRow = new QHBoxLayout();
  unselectedLabelRow->addWidget(m_unselectedDocumentsLabel);
  unselectedLabelRow->addWidget(m_unselectedRowFiller);
  auto *addRow = new QHBoxLayout();
  addRow->addWidget(m_addButton);
  addRow->addWidget(m_addAllButton);
  auto *candidatesColumn = new QVBoxLayout();
  candidatesColumn->addLayout(unselectedLabelRow);
  candidatesColumn->addWidget(m_unselectedDocumentsListWidget);
  candidatesColumn->addLayout(addRow);

  auto *selectedLabelRow = new QHBoxLayout();
  selectedLabelRow->addWidget(m_selectedDocumentsLabel);
  selectedLabelRow->addWidget(m_selectedRowFiller);
  auto *removeRow = new QHBoxLayout();
  removeRow->addWidget(m_removeButton);
  removeRow->addWidget(m_removeAllButton);
  auto *chosenColumn = new QVBoxLayout();
  chosenColumn->addLayout(selectedLabelRow);
  chosenColumn->addWidget(m_selectedDocumentsListWidget);
  chosenColumn->addLayout(removeRow);

  // The columns stand in the order a document passes through them. The finished layout is not
  // installed on this widget here, which is why the destructor has to deal with one that never
  // was.
  m_layout->addLayout(foldersColumn);
  m_layout->addLayout(candidatesColumn);
  m_layout->addLayout(chosenColumn);
}

// Widgets created without a parent get one only when their layout is installed. This list names
// those the constructor makes, so a new one added there belongs here too.
SelectDocumentsWidget::~SelectDocumentsWidget() {
  deleteUninstalledLayout(m_layout.data(),
                          {m_foldersListWidget, m_includeButton, m_backButton, m_homeButton, m_forwardButton,
                           m_includeAllButton, m_unselectedDocumentsLabel, m_unselectedDocumentsListWidget, m_addButton,
                           m_addAllButton, m_selectedDocumentsLabel, m_selectedDocumentsListWidget, m_removeButton,
                           m_removeAllButton, m_unselectedRowFiller, m_selectedRowFiller},
                          this);
}

// A mode sets only the buttons named for it and leaves the others as they were. That lets the
// three lists share one mode number: a change in the chosen list does not disturb the folder
// buttons.
void SelectDocumentsWidget::registerModes() {
  const auto enter = [this](int mode, QObject *button, bool enabled) {
    m_mode->registerProperty(mode, Mode::EnterPhase, button, "enabled", enabled);
  };
  // Covers each number emitted in this class; a new mode needs the upper bound raised as well as
  // its own entries.
  for (int mode = 0; mode <= 14; ++mode)
    m_mode->registerMode(mode);

  for (QObject *button : std::initializer_list<QObject *>{m_includeButton, m_includeAllButton, m_addButton,
                                                          m_addAllButton, m_removeButton, m_removeAllButton})
    enter(0, button, false);
  // Modes 1 and 2 follow a folder listing, without and with subfolders. Mode 2 also puts the add
  // buttons off, since opening a folder empties the candidates.
  enter(1, m_includeButton, false);
  enter(1, m_includeAllButton, false);
  enter(2, m_includeAllButton, true);
  enter(2, m_addButton, false);
  enter(2, m_addAllButton, false);
  // Modes 3 and 4 follow the marking of folders: Include needs at least one marked, while Include
  // All does not depend on it.
  enter(3, m_includeButton, false);
  enter(4, m_includeButton, true);
  // Modes 5 and 6 follow an include, with folders still listed or with none left.
  enter(5, m_includeButton, false);
  enter(6, m_includeButton, false);
  enter(6, m_includeAllButton, false);
  // Modes 7 and 8 tell whether there are candidates. Neither leaves Add on, since that waits for a
  // marked item in mode 10.
  enter(7, m_addButton, false);
  enter(7, m_addAllButton, false);
  enter(8, m_addButton, false);
  enter(8, m_addAllButton, true);
  enter(9, m_addButton, false);
  enter(10, m_addButton, true);
  // Modes 11 and 12 mean that the chosen list is empty or has gained a document. The dialog
  // switches Ok on these two numbers, so they have to keep their meaning.
  enter(11, m_removeButton, false);
  enter(11, m_removeAllButton, false);
  enter(12, m_removeAllButton, true);
  enter(13, m_removeButton, false);
  enter(14, m_removeButton, true);
}

// After a listing with subfolders the keyboard focus goes to the folder list, away from the
// navigation button that may have been clicked.
void SelectDocumentsWidget::enterMode(int mode) {
  if (mode == 2)
    m_foldersListWidget->setFocus(Qt::OtherFocusReason);
}

// Nothing needs undoing here, because the button states are set on entering a mode.
void SelectDocumentsWidget::leaveMode(int) {}

void SelectDocumentsWidget::setUserId(ACE_UINT32 userId) { m_userId = userId; }

// Ids only accumulate, and they are applied when documents are requested, so a candidate already
// listed is not taken out by a later call.
void SelectDocumentsWidget::excludeDocumentId(ACE_UINT32 documentId) { m_excludedDocumentIds.insert(documentId); }

// Unpacks the record kept in each item, row by row, so the result has the order shown on screen.
Documents SelectDocumentsWidget::selectedDocuments() const {
  Documents documents;
  for (int row = 0; row < m_selectedDocumentsListWidget->count(); ++row)
    *documents.add_document() = itemRecord<Document>(m_selectedDocumentsListWidget->item(row), DocumentDataRole);
  return documents;
}

// Clearing both histories first makes the top level, folder id 0, the new starting point:
// afterwards there is nothing to go back or forward to.
void SelectDocumentsWidget::init() {
  m_backHistory.clear();
  m_forwardHistory.clear();
  selectFolder(0);
}

void SelectDocumentsWidget::selectHomeFolder() { init(); }

void SelectDocumentsWidget::folderItemDoubleClicked(QListWidgetItem *item) {
  if (item == nullptr)
    return;
  selectFolder(itemRecord<Folder>(item, FolderDataRole).folder_id());
}

// The last entry of the back history is the folder now shown, so going back needs two. Both are
// popped because selectFolder records the previous one again: from 0, 5, 9 the shown 9 moves to
// the forward history, 5 is reopened, and the back history ends as 0, 5.
void SelectDocumentsWidget::undoSelectFolder() {
  if (m_backHistory.size() < 2)
    return;
  const ACE_UINT32 shown = m_backHistory.back();
  m_backHistory.pop_back();
  const ACE_UINT32 previous = m_backHistory.back();
  m_backHistory.pop_back();
  m_forwardHistory.push_back(shown);
  selectFolder(previous);
}

// The reverse of going back: with 0, 5 behind and 9 ahead, 9 is taken off the forward history and
// selectFolder appends it, giving 0, 5, 9 again.
void SelectDocumentsWidget::redoSelectFolder() {
  if (m_forwardHistory.empty())
    return;
  const ACE_UINT32 next = m_forwardHistory.back();
  m_forwardHistory.pop_back();
  selectFolder(next);
}

// Without a user id nothing is touched, neither the lists nor the mode. Otherwise the folders and
// candidates are emptied before the request, while the chosen documents stay, so a choice can be
// gathered from several folders.
void SelectDocumentsWidget::selectFolder(ACE_UINT32 parentFolderId) {
  if (m_userId == 0)
    return;
  m_unselectedDocumentsListWidget->clear();
  m_foldersListWidget->clear();

  SelectFolderReply reply;
  if (directSelect(common::SelectFolder, DocumentRequests::selectFoldersOfFolder(m_userId, parentFolderId), &reply)) {
    for (const Folder &folder : reply.folder())
      m_foldersListWidget->addItem(recordItem(QStringLiteral(":icons/32x32/folder.png"),
                                              QString::fromStdString(folder.folder_name()), FolderItemType,
                                              FolderDataRole, folder));
    // Recorded only after a successful reply, so a folder that could not be listed does not become
    // a step to return to.
    m_backHistory.push_back(parentFolderId);
  }
  // A failed request leaves the list empty and so ends in mode 1, just like a folder without
  // subfolders.
  emit setMode(m_foldersListWidget->count() > 0 ? 2 : 1);
}

std::string SelectDocumentsWidget::documentsWhereClause(ACE_UINT32 userId, const Folder &folder,
                                                        const std::set<ACE_UINT32> &excludedDocumentIds) {
  return DocumentRequests::documentsOfFolderExcept(userId, folder.folder_id(), excludedDocumentIds);
}

// Excluded documents are filtered out by the request itself, chosen ones here as the reply is
// read. The whole reply is decoded before the first insertion, so one that cannot be decoded adds
// no candidates and returns an error code.
common::Ercode SelectDocumentsWidget::includeFolder(const Folder &folder) {
  const DirectExchangeResult result =
      exchangeDirectly(common::SelectDocument, common::NoOp,
                       makeSelectDocumentRequest(documentsWhereClause(m_userId, folder, m_excludedDocumentIds),
                                                 "document_name", "vorn_document"));
  if (!result.succeeded())
    return result.ercode();
  std::optional<std::vector<PackedRecords::ListedDocument>> documents = PackedRecords::listedDocuments(result.reply);
  if (!documents)
    return common::ProtoParseFromStringEr;
  SortedInserter candidates(m_unselectedDocumentsListWidget);
  for (PackedRecords::ListedDocument &document : *documents) {
    if (!isSelectedDocument(document.id))
      candidates.insert(documentItem(std::move(document)));
  }
  return common::NoEr;
}

bool SelectDocumentsWidget::isSelectedDocument(std::uint32_t documentId) const {
  return m_selectedDocumentIds->contains(documentId);
}

// Runs for marks made by the user and by selectAll alike, so Include follows either.
void SelectDocumentsWidget::foldersListWidgetItemSelectionChanged() {
  emit setMode(m_foldersListWidget->selectedItems().isEmpty() ? 3 : 4);
}

void SelectDocumentsWidget::unselectedDocumentsListWidgetItemSelectionChanged() {
  emit setMode(m_unselectedDocumentsListWidget->selectedItems().isEmpty() ? 9 : 10);
}

void SelectDocumentsWidget::selectedDocumentsListWidgetItemSelectionChanged() {
  emit setMode(m_selectedDocumentsListWidget->selectedItems().isEmpty() ? 13 : 14);
}

// Runs includeFolder on the marked folders and collects one error code for them all.
void SelectDocumentsWidget::include() {
  const QList<QListWidgetItem *> items = m_foldersListWidget->selectedItems();
  if (items.isEmpty())
    return;
  const common::Ercode failure = includeItems(
      items, [this](QListWidgetItem *item) { return includeFolder(itemRecord<Folder>(item, FolderDataRole)); });
  // The two modes concern different buttons, so both are needed. They go out before the warning,
  // so the buttons already match the lists while the message is open.
  emit setMode(m_foldersListWidget->count() > 0 ? 5 : 6);
  emit setMode(m_unselectedDocumentsListWidget->count() > 0 ? 8 : 7);
  if (failure != common::NoEr)
    Prompter::warning(this, window()->windowTitle(), tr("IncludeFolderFailedWarning").arg(errorCodeText(failure)),
                      QMessageBox::Ok);
}

void SelectDocumentsWidget::includeAll() {
  m_foldersListWidget->selectAll();
  include();
}

// Documents already chosen are skipped, yet their items still leave the candidates, because the
// whole marked set is deleted afterwards.
void SelectDocumentsWidget::add() {
  const QList<QListWidgetItem *> items = m_unselectedDocumentsListWidget->selectedItems();
  if (items.isEmpty())
    return;
  const int chosen = m_selectedDocumentsListWidget->count();
  SortedInserter selected(m_selectedDocumentsListWidget);
  for (QListWidgetItem *item : items) {
    // An item that keeps no document stands for the empty record, whose id is 0.
    if (isSelectedDocument(recordIdIn(item, DocumentDataRole, &Document::document_id).value_or(0)))
      continue;
    // An item can belong to only one list widget, so a clone goes into the chosen list and the
    // original stays behind for deletion.
    selected.insert(item->clone());
    emit setMode(12);
  }
  deleteListItems(m_unselectedDocumentsListWidget, items);
  // Deleting took away the marked items, so Add goes off in either case, and Add All too when no
  // candidates remain.
  emit setMode(m_unselectedDocumentsListWidget->count() > 0 ? 9 : 7);
  // Compares with the count taken at the start: if each marked document was already chosen, the
  // count has not grown and mode 12 is not repeated.
  if (m_selectedDocumentsListWidget->count() > chosen)
    emit setMode(12);
}

// Marks everything and reuses add, so duplicates are skipped in the same way; with no candidates
// nothing is marked and add returns at once.
void SelectDocumentsWidget::addAll() {
  m_unselectedDocumentsListWidget->selectAll();
  add();
}

// Sends the marked documents back to the candidates whichever folder is shown, so they can be
// added again until another folder is opened and that list is emptied.
void SelectDocumentsWidget::remove() {
  const QList<QListWidgetItem *> items = m_selectedDocumentsListWidget->selectedItems();
  if (items.isEmpty())
    return;
  const int candidates = m_unselectedDocumentsListWidget->count();
  SortedInserter unselected(m_unselectedDocumentsListWidget);
  for (QListWidgetItem *item : items)
    unselected.insert(item->clone());
  deleteListItems(m_selectedDocumentsListWidget, items);
  // Mode 11 goes out once the last chosen document is gone and also puts the dialog's Ok off; mode
  // 13 leaves Ok on and only disables Remove.
  emit setMode(m_selectedDocumentsListWidget->count() > 0 ? 13 : 11);
  // The returned documents make Add All useful again, even if there were no candidates before.
  if (m_unselectedDocumentsListWidget->count() > candidates)
    emit setMode(8);
}

// With documents in the list this ends in mode 11, so Ok goes off; with none, remove returns
// before emitting a mode.
void SelectDocumentsWidget::removeAll() {
  m_selectedDocumentsListWidget->selectAll();
  remove();
}
