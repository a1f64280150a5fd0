/*
 * Turns clicks, dialogs and drops into requests about a document's web pages, and shows the
 * outcome in a sorted list. Each action exists twice under one name: the slot without arguments
 * collects the input, and the signal with a Url passes it on. The address text is the key
 * throughout: requests are built from it, and answers find their entry by it. The Add button's
 * enabled state also decides whether drops are taken.
 */
#include "urldockwidget.h"

#include "dialog/addurldialog.h"
#include "gui/lib/prompter.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtGlobal>

namespace {

// A button without text; the layout gives it its parent.
QToolButton *iconButton(const char *icon) {
  auto *button = new QToolButton;
  // The name is appended to the resource folder, so "close.png" becomes ":icons/32x32/close.png".
  button->setIcon(QIcon(QStringLiteral(":icons/32x32/") + QLatin1String(icon)));
  return button;
}

}  // namespace

UrlListWidget::UrlListWidget(QWidget *parent) : QListWidget(parent) {
  // A new item goes to its sorted place, so row numbers shift; entries are looked up by text
  // instead.
  setSortingEnabled(true);
  // With drops off here, a drag over the list goes on to the dock, which checks the addresses.
  setAcceptDrops(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

UrlListWidget::~UrlListWidget() = default;

// The comparison is exact, so addresses ending in /A and /a make two entries. A repeated address
// returns early and leaves the listed description as it was.
void UrlListWidget::addUrl(Url url) {
  const QString text = url.toString();
  if (!findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
    return;
  auto *item = new QListWidgetItem(text);
  item->setStatusTip(url.description());
  // The flags leave out editing: the text must stay the exact address, because itemOf and the
  // request slots rely on it.
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
  addItem(item);
}

UrlDockWidget::UrlDockWidget(QWidget *parent)
    : QDockWidget(parent),
      urlList(new UrlListWidget),
      descriptionLabel(new QLabel(QStringLiteral(" "))),
      loadButton(iconButton("compass.png")),
      addButton(iconButton("document_attachment_add.png")),
      editButton(iconButton("document_attachment_edit.png")),
      removeButton(iconButton("document_attachment_delete.png")),
      closeButton(iconButton("close.png")) {
  descriptionLabel->setObjectName(QStringLiteral("DescriptionLabel"));
  // A description is written by any holder of a key with the update permission: shown as typed.
  descriptionLabel->setTextFormat(Qt::PlainText);
  descriptionLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  loadButton->setObjectName(QStringLiteral("LoadButton"));
  addButton->setObjectName(QStringLiteral("AddButton"));
  editButton->setObjectName(QStringLiteral("EditButton"));
  removeButton->setObjectName(QStringLiteral("RemoveButton"));
  closeButton->setObjectName(QStringLiteral("CloseButton"));

  auto *listColumn = new QVBoxLayout;
  listColumn->addWidget(urlList);
  listColumn->addWidget(descriptionLabel);
  auto *buttonColumn = new QVBoxLayout;
  // A stretch before the first button and after each one spaces the five buttons evenly down the
  // column.
  buttonColumn->addStretch();
  for (QToolButton *button : {loadButton, addButton, editButton, removeButton, closeButton}) {
    buttonColumn->addWidget(button);
    buttonColumn->addStretch();
  }
  // The list, label and buttons were created without a parent; they become children of this widget
  // through its layouts.
  auto *content = new QWidget(this);
  auto *layout = new QHBoxLayout(content);
  layout->addLayout(listColumn);
  layout->addLayout(buttonColumn);
  setWidget(content);

  setAcceptDrops(true);
  // This is the signal with a Url, which reports a page to list; the Add button below runs the
  // slot without arguments.
  connect(this, qOverload<Url>(&UrlDockWidget::addUrl), urlList, &UrlListWidget::addUrl);
  connect(urlList, &QListWidget::itemClicked, this, &UrlDockWidget::urlClicked);
  connect(loadButton, &QToolButton::clicked, this, qOverload<>(&UrlDockWidget::loadUrl));
  connect(addButton, &QToolButton::clicked, this, qOverload<>(&UrlDockWidget::addUrl));
  connect(editButton, &QToolButton::clicked, this, qOverload<>(&UrlDockWidget::editUrl));
  connect(removeButton, &QToolButton::clicked, this, qOverload<>(&UrlDockWidget::removeUrl));
  connect(closeButton, &QToolButton::clicked, this, &QDockWidget::close);
}

UrlDockWidget::~UrlDockWidget() = default;

void UrlDockWidget::setButtonEnabled(int button, bool enabled) {
  // In the order of the Button numbers.
  QToolButton *const buttons[] = {loadButton, addButton, editButton, removeButton, closeButton};
  if (button == AllButtons) {
    for (QToolButton *each : buttons)
      each->setEnabled(enabled);
  } else if (button >= LoadButton && button <= CloseButton) {
    // The numbers start at 1 for LoadButton, so EditButton, 3, picks buttons[2]. Disabling
    // AddButton also turns drops away.
    buttons[button - LoadButton]->setEnabled(enabled);
  } else {
    qWarning("UrlDockWidget::setButtonEnabled: bad button");
  }
}

// Sends one signal for each selected page, and none when nothing is selected.
void UrlDockWidget::loadUrl() {
  for (QListWidgetItem *item : urlList->selectedItems())
    emit loadUrl(Url(item->text()));
}

void UrlDockWidget::addUrl() {
  AddUrlDialog dialog(this);
  // Until the page is listed, the dialog opens again with what was typed after a failure
  // (the window has said why); Cancel ends it.
  const QPointer<UrlDockWidget> self(this);
  while (Prompter::exec(dialog) == QDialog::Accepted && !self.isNull()) {
    Url url(dialog.url());
    // An address that is not secure ends the attempt without a request.
    if (!url.isSecure())
      return;
    url.setDescription(dialog.description());
    emit newUrl(url);
    // The window must answer within the emit: a page listed by now ends the loop, and one still
    // absent opens the dialog again. The guard is tested first, because itemOf must not run on a
    // dock that was deleted meanwhile.
    if (self.isNull() || itemOf(url) != nullptr)
      return;
  }
}

void UrlDockWidget::editUrl() {
  for (QListWidgetItem *item : urlList->selectedItems()) {
    Url url(item->text());
    QInputDialog dialog(this);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(QStringLiteral("%1 [%2]").arg(tr("EditUrlDescription"), url.toString()));
    dialog.setLabelText(tr("UrlDescription"));
    dialog.setTextValue(item->statusTip());
    // The title carries the address, so the dialog is made 200 pixels wider than the title text: a
    // title of 300 pixels gives a width of 500.
    dialog.resize(QFontMetrics(dialog.font()).horizontalAdvance(dialog.windowTitle()) + 200, dialog.height());
    if (Prompter::exec(dialog) != QDialog::Accepted)
      continue;
    const QString description = dialog.textValue();
    // An empty text, or one of 256 or more characters, sends nothing, and the loop goes on to the
    // next selected page.
    if (description.isEmpty() || description.size() > DescriptionMaxLength)
      continue;
    url.setDescription(description);
    // The item keeps its old status tip until describeUrl brings the accepted description.
    emit editUrl(url);
  }
}

void UrlDockWidget::removeUrl() {
  // Texts first: an item goes while its request is answered.
  QList<Url> selected;
  for (const QListWidgetItem *item : urlList->selectedItems())
    selected << Url(item->text());
  for (const Url &url : selected)
    emit removeUrl(url);
}

// UrlListWidget::addUrl keeps texts unique, so the first match is the only one.
QListWidgetItem *UrlDockWidget::itemOf(const Url &url) const {
  const QList<QListWidgetItem *> found = urlList->findItems(url.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  return found.isEmpty() ? nullptr : found.first();
}

void UrlDockWidget::describeUrl(const Url &url) {
  if (QListWidgetItem *item = itemOf(url)) {
    item->setStatusTip(url.description());
    descriptionLabel->setText(url.description());
  }
}

// Deleting a QListWidgetItem also removes it from its list, and for an address that is not listed
// the delete of null does nothing.
void UrlDockWidget::takeUrl(const Url &url) { delete itemOf(url); }

void UrlDockWidget::urlClicked(QListWidgetItem *item) {
  if (item != nullptr && !item->statusTip().isEmpty())
    descriptionLabel->setText(item->statusTip());
}

void UrlDockWidget::acceptSecureDrag(QDropEvent *event) {
  if (!addButton->isEnabled()) {
    event->ignore();
    return;
  }
  const QMimeData *data = event->mimeData();
  if (data == nullptr || !data->hasUrls())
    return;
  for (const QUrl &each : data->urls()) {
    // One address that is not https refuses the whole drag, even beside others that are.
    if (!Url(each).isSecure()) {
      event->ignore();
      return;
    }
  }
  // A copy leaves the dragged page with its source. accept() keeps this action, where
  // acceptProposedAction() would put the proposed one back.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void UrlDockWidget::dragEnterEvent(QDragEnterEvent *event) { acceptSecureDrag(event); }

// The test runs again on each move, so disabling Add during a drag takes effect.
void UrlDockWidget::dragMoveEvent(QDragMoveEvent *event) { acceptSecureDrag(event); }

// Checks everything again, this time address by address: each https address is sent as its own
// request, without a description, and others are passed over.
void UrlDockWidget::dropEvent(QDropEvent *event) {
  if (!addButton->isEnabled())
    return;
  const QMimeData *data = event->mimeData();
  if (data == nullptr || !data->hasUrls())
    return;
  for (const QUrl &each : data->urls()) {
    const Url url(each);
    if (url.isSecure())
      emit newUrl(url);
  }
}
