/*
 * Lets the user walk through the folders and choose the one that takes the restored document. Each
 * move, whether home, back, forward or a double-click, ends in showFolder(), which lists the
 * subfolders of one folder and records its id in m_backHistory once the reply is read. The page
 * depends on the document page having stored the document in the wizard's properties.
 * validatePage() passes on the selected folder, or folder 0, the top level, when none is selected.
 */
#include "restoredocumentselectfolderwizardpage.h"

#include "core/documentrequests.h"
#include "gui/lib/helpers.h"
#include "model/itemdatarole.h"
#include "gui/lib/sharedicon.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "restoredocumentwizard.h"
#include "gui/lib/directexchange.h"

#include "selectfolderreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QHBoxLayout>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The list item type of a folder.
constexpr int FolderItemType = 2002;

}  // namespace

RestoreDocumentSelectFolderWizardPage::RestoreDocumentSelectFolderWizardPage(QWidget *parent)
    : QWizardPage(parent),
      m_folderListWidget(new QListWidget(this)),
      m_backButton(new QToolButton(this)),
      m_homeButton(new QToolButton(this)),
      m_forwardButton(new QToolButton(this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "RestoreDocumentSelectFolderWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "RestoreDocumentSelectFolderWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/folder.png")));

  m_folderListWidget->setObjectName(QStringLiteral("folderListWidget"));
  m_backButton->setObjectName(QStringLiteral("back"));
  m_homeButton->setObjectName(QStringLiteral("home"));
  m_forwardButton->setObjectName(QStringLiteral("forward"));
  m_backButton->setArrowType(Qt::LeftArrow);
  m_homeButton->setIcon(QIcon(QStringLiteral(":icons/32x32/home.png")));
  m_forwardButton->setArrowType(Qt::RightArrow);

  auto *buttons = new QHBoxLayout();
  // Three stretches on each side and one between the buttons keep them together in the middle: 800
  // spare pixels split into 300, 100, 100 and 300.
  for (int i = 0; i < 3; ++i)
    buttons->addStretch();
  buttons->addWidget(m_backButton);
  buttons->addStretch();
  buttons->addWidget(m_homeButton);
  buttons->addStretch();
  buttons->addWidget(m_forwardButton);
  for (int i = 0; i < 3; ++i)
    buttons->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(m_folderListWidget);

  connect(m_backButton, &QToolButton::clicked, this, &RestoreDocumentSelectFolderWizardPage::undoSelectFolder);
  connect(m_homeButton, &QToolButton::clicked, this, &RestoreDocumentSelectFolderWizardPage::selectHomeFolder);
  connect(m_forwardButton, &QToolButton::clicked, this, &RestoreDocumentSelectFolderWizardPage::redoSelectFolder);
  connect(m_folderListWidget, &QListWidget::itemClicked, this,
          &RestoreDocumentSelectFolderWizardPage::folderItemClicked);
  connect(m_folderListWidget, &QListWidget::itemDoubleClicked, this,
          &RestoreDocumentSelectFolderWizardPage::folderItemDoubleClicked);
}

RestoreDocumentSelectFolderWizardPage::~RestoreDocumentSelectFolderWizardPage() = default;

// Without a readable reply the list stays empty and the history gets no entry. After a failed
// selectHomeFolder() the history is thus empty, and isComplete() keeps Next off.
void RestoreDocumentSelectFolderWizardPage::showFolder(std::uint32_t folderId) {
  m_folderListWidget->clear();
  const SelectFolderRequest request = DocumentRequests::selectFoldersOfFolder(registry()->userId(), folderId);
  WaitCursor waitCursor;
  const DirectExchangeResult result = exchangeDirectly(common::SelectFolder, common::NoOp, request);
  SelectFolderReply reply;
  if (result.answered && reply.ParseFromString(result.reply)) {
    const QIcon icon = sharedIcon(QStringLiteral(":icons/32x32/folder.png"));
    for (const Folder &folder : reply.folder()) {
      auto *item =
          new QListWidgetItem(icon, QString::fromStdString(folder.folder_name()), m_folderListWidget, FolderItemType);
      // The whole record is stored, so opening or choosing a folder later needs no further
      // look-up.
      item->setData(FolderDataRole, QVariant::fromValue(folder));
    }
    m_backHistory.push_back(folderId);
  }
  // Ends the wait cursor before the signal makes the wizard call isComplete().
  waitCursor.release();
  emit completeChanged();
}

void RestoreDocumentSelectFolderWizardPage::initializePage() { selectHomeFolder(); }

void RestoreDocumentSelectFolderWizardPage::selectHomeFolder() {
  // Both histories are emptied first, so a successful listing leaves exactly one entry behind and
  // none ahead, the state isComplete() looks for.
  m_backHistory.clear();
  m_forwardHistory.clear();
  showFolder(0);
}

void RestoreDocumentSelectFolderWizardPage::folderItemDoubleClicked(QListWidgetItem *item) {
  if (item == nullptr)
    return;
  const QVariant value = item->data(FolderDataRole);
  // Without this check a failed conversion would give a default Folder with id 0 and jump to the
  // top level.
  if (!value.canConvert<Folder>())
    return;
  showFolder(value.value<Folder>().folder_id());
}

void RestoreDocumentSelectFolderWizardPage::folderItemClicked(QListWidgetItem *) { emit completeChanged(); }

// The last entry is the folder shown, so going back takes at least two. From 0, 5, 9 the 9 moves
// to the forward history and the 5 is removed as well, because showFolder() adds it again: 0, 5
// remain.
void RestoreDocumentSelectFolderWizardPage::undoSelectFolder() {
  if (m_backHistory.size() < 2)
    return;
  m_forwardHistory.push_back(m_backHistory.back());
  m_backHistory.pop_back();
  const std::uint32_t previous = m_backHistory.back();
  m_backHistory.pop_back();
  showFolder(previous);
}

// Takes the folder left last by undoSelectFolder(); showFolder() puts it back at the end of
// m_backHistory, so 0, 5 becomes 0, 5, 9 again.
void RestoreDocumentSelectFolderWizardPage::redoSelectFolder() {
  if (m_forwardHistory.empty())
    return;
  const std::uint32_t next = m_forwardHistory.back();
  m_forwardHistory.pop_back();
  showFolder(next);
}

bool RestoreDocumentSelectFolderWizardPage::isComplete() const {
  // The top level has no item to select, so opening it by home counts as choosing it. After going
  // back to it the forward history is not empty, and Next then needs a selected folder or another
  // press of home.
  const bool topLevelAfresh = m_backHistory.size() == 1 && m_forwardHistory.empty();
  if (m_folderListWidget->selectedItems().isEmpty() && !topLevelAfresh)
    return false;
  const QWizard *restore = wizard();
  if (restore == nullptr)
    return false;
  bool ok = false;
  const uint documentId = restore->property("documentId").toUInt(&ok);
  // A property that was never set fails the conversion or reads as empty, so Next stays off until
  // the document page has stored a complete choice.
  return ok && documentId != 0 && !restore->property("documentName").toString().isEmpty() &&
         !restore->property("documentSysEnd").toString().isEmpty();
}

bool RestoreDocumentSelectFolderWizardPage::validatePage() {
  QWizard *restore = wizard();
  restore->setProperty("documentFolderId", 0u);
  restore->setProperty("documentFolderName", QString());

  // Stays 0 when nothing is selected, which isComplete() admits for a freshly opened top level.
  std::uint32_t folderId = 0;
  const QList<QListWidgetItem *> selected = m_folderListWidget->selectedItems();
  if (!selected.isEmpty()) {
    const QVariant value = selected.first()->data(FolderDataRole);
    if (!value.canConvert<Folder>())
      return false;
    folderId = value.value<Folder>().folder_id();
  }
  return takeTargetFolder(this, restore, folderId, restore->property("documentName").toString());
}
