/*
 * Builds a wizard page with two radio buttons, for the current or a previous version of a
 * document, and a list of past revisions that is visible only for the latter. Leaving the current
 * version makes toggleCurrentVersion call fillRevisionList, which queries the server and fills the
 * list. If that yields nothing, the slot switches back to the current version, so "previous" does
 * not stay chosen with an empty list. Returning to the current version empties the list, and the
 * next switch fetches it anew.
 */
#include "selectdocumentversionwizardpage.h"

#include "gui/lib/helpers.h"
#include "network/registry.h"
#include "revisionhistorylistwidget.h"
#include "core/revisionrequests.h"
#include "gui/lib/directexchange.h"

#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizard>

namespace {

const char *const DocumentVersionIcon = ":icons/32x32/document_empty_clock_back.png";
// Date, time and six fractional digits of a start of validity.
constexpr int ShownLength = 26;

}  // namespace

SelectDocumentVersionWizardPage::SelectDocumentVersionWizardPage(QWidget *parent, std::uint32_t documentId)
    : QWizardPage(parent),
      m_documentId(documentId),
      m_currentVersionRadioButton(new QRadioButton(this)),
      m_previousVersionRadioButton(new QRadioButton(this)),
      m_revisionListWidget(new RevisionHistoryListWidget(this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "SelectDocumentVersionWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SelectDocumentVersionWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(DocumentVersionIcon)));

  m_currentVersionRadioButton->setObjectName(QStringLiteral("currentVersionRadioButton"));
  m_previousVersionRadioButton->setObjectName(QStringLiteral("previousVersionRadioButton"));
  m_revisionListWidget->setObjectName(QStringLiteral("revisionListWidget"));

  m_revisionListWidget->setSelectionMode(QAbstractItemView::SingleSelection);
  m_revisionListWidget->hide();
  // Both fields come from the same list, by property name. The shown text is shortened, so the
  // exact start of validity needs a field of its own.
  registerField(QStringLiteral("revisionDateTime"), m_revisionListWidget, "revisionDateTime");
  registerField(QStringLiteral("revisionSysStart"), m_revisionListWidget, "revisionSysStart");

  m_currentVersionRadioButton->setText(QCoreApplication::translate("QWizardPage", "CurrentVersion"));
  m_previousVersionRadioButton->setText(QCoreApplication::translate("QWizardPage", "PreviousVersion"));
  m_currentVersionRadioButton->setChecked(true);
  registerField(QStringLiteral("currentVersion"), m_currentVersionRadioButton);
  registerField(QStringLiteral("previousVersion"), m_previousVersionRadioButton);

  auto *line = new QLabel(this);
  line->setFrameStyle(QFrame::HLine | QFrame::Raised);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_currentVersionRadioButton);
  layout->addWidget(m_previousVersionRadioButton);
  layout->addWidget(line);
  layout->addWidget(m_revisionListWidget);

  // One connection covers both buttons: as siblings they exclude each other, so choosing the
  // previous version unchecks the current one and arrives here as false. The initial setChecked
  // above comes before the connection and triggers nothing.
  connect(m_currentVersionRadioButton, &QRadioButton::toggled, this,
          &SelectDocumentVersionWizardPage::toggleCurrentVersion);
}

SelectDocumentVersionWizardPage::~SelectDocumentVersionWizardPage() = default;

void SelectDocumentVersionWizardPage::cleanupPage() {}

// The list owns the entry and deletes it when cleared, so the pointer must not be kept across a
// change of version. Null as long as the current version is chosen, because the list is then
// empty.
QListWidgetItem *SelectDocumentVersionWizardPage::selectedRevisionItem() const {
  const QList<QListWidgetItem *> selected = m_revisionListWidget->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

void SelectDocumentVersionWizardPage::toggleCurrentVersion(bool state) {
  if (state) {
    m_revisionListWidget->hide();
    m_revisionListWidget->clear();
    return;
  }
  if (fillRevisionList()) {
    m_revisionListWidget->show();
    m_revisionListWidget->setFocus();
    return;
  }
  // Nothing to pin the key to: back to the current version.
  m_revisionListWidget->hide();
  // This emits toggled(true) and so enters this slot a second time, within the first call. The
  // nested call takes the branch at the top and returns, which ends the recursion.
  m_currentVersionRadioButton->setChecked(true);
  m_currentVersionRadioButton->setFocus();
}

bool SelectDocumentVersionWizardPage::fillRevisionList() {
  m_revisionListWidget->clear();

  // The document's rows of the logged-on user that are no longer current.
  const SelectDocumentRequest request = RevisionRequests::selectPastVersions(registry()->userId(), m_documentId);

  DirectExchangeResult result;
  {
    // The inner block limits the wait cursor to the exchange itself.
    WaitCursor waitCursor;
    result = exchangeDirectly(common::SelectDocument, common::ListRevisions, request);
  }
  SelectDocumentReply reply;
  // An unanswered exchange, a reply that does not parse and a reply without documents all leave
  // the list empty, and the count below turns each of them into false.
  if (result.answered && reply.ParseFromString(result.reply)) {
    const QIcon icon{QLatin1String(DocumentVersionIcon)};
    for (const Document &document : reply.document()) {
      const QString sysStart = QString::fromStdString(document.sys_start());
      // Passing the list as parent appends the entry and hands over ownership. The text keeps 10
      // characters of date, a separator, 8 of time, a point and 6 digits, 26 in all; whatever
      // follows survives only in the role data.
      auto *item = new QListWidgetItem(icon, sysStart.left(ShownLength), m_revisionListWidget);
      item->setData(RevisionHistoryListWidget::SysStartRole, sysStart);
    }
  }
  if (m_revisionListWidget->count() == 0)
    return false;
  // Entries stand in the order of the reply, with no sorting here, and the first is taken as the
  // newest.
  m_revisionListWidget->scrollToTop();
  m_revisionListWidget->setCurrentRow(0);
  m_revisionListWidget->item(0)->setSelected(true);
  return true;
}
