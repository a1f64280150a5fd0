#include "searchdialog.h"

#include "gui/widgets/abstracttexteditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

const char *const GroupBoxStyleSheet = "QGroupBox { border: 1px solid lightGray; }";

QFrame *sunkenLine() {
  auto *line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// A row of a label and its field (with a stretch below) beside a column of two buttons.
QHBoxLayout *fieldRow(QLabel *label, QLineEdit *field, QPushButton *first, QPushButton *second) {
  auto *fieldColumn = new QVBoxLayout;
  fieldColumn->addWidget(label);
  fieldColumn->addWidget(field);
  fieldColumn->addStretch();
  auto *buttonColumn = new QVBoxLayout;
  buttonColumn->addWidget(first);
  buttonColumn->addWidget(second);
  auto *row = new QHBoxLayout;
  row->addLayout(fieldColumn);
  row->addLayout(buttonColumn);
  return row;
}

// A group box holding two radio buttons side by side; the pair is exclusive within it.
QGroupBox *pairBox(QWidget *parent, QRadioButton *left, QRadioButton *right) {
  auto *box = new QGroupBox(parent);
  box->setStyleSheet(QString::fromLatin1(GroupBoxStyleSheet));
  auto *layout = new QHBoxLayout(box);
  layout->addWidget(left);
  layout->addWidget(right);
  return box;
}

// Everything below the top frame, which both dialogs share: the direction and case boxes, the
// whole-words box, a line and Close in the middle.
void addOptionsAndClose(QVBoxLayout *layout, QGroupBox *direction, QGroupBox *caseBox, QCheckBox *wholeWords,
                        QPushButton *close) {
  layout->addWidget(direction);
  layout->addWidget(caseBox);
  layout->addWidget(wholeWords);
  layout->addWidget(sunkenLine());
  auto *closeRow = new QHBoxLayout;
  closeRow->addStretch();
  closeRow->addWidget(close);
  closeRow->addStretch();
  layout->addLayout(closeRow);
}

QFrame *sunkenBox() {
  auto *frame = new QFrame;
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(QFrame::Sunken);
  return frame;
}

template <class W>
W *named(W *widget, const char *name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A field whose text goes into the searched text (the replacement): typing is free, but text
// from outside the keyboard (the paste keys, the menu's Paste, the middle-button selection, a
// drop) comes in only while the paste right holds, and each such entry is reported.
class GuardedLineEdit : public QLineEdit {
public:
  GuardedLineEdit(QWidget *parent, std::function<bool()> mayPaste, std::function<void(uint)> pasted)
      : QLineEdit(parent), m_mayPaste(std::move(mayPaste)), m_pasted(std::move(pasted)) {}

protected:
  void keyPressEvent(QKeyEvent *event) override {
    if (event->matches(QKeySequence::Paste)) {
      pasteFrom(QClipboard::Clipboard);
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }

  void contextMenuEvent(QContextMenuEvent *event) override {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The toolkit's Paste entry, known by its name or, where it has none, by its connection to
    // the field's paste.
    for (QAction *action : menu->actions()) {
      const bool paste = action->objectName() == QLatin1String("edit-paste") ||
                         QObject::disconnect(action, SIGNAL(triggered()), this, SLOT(paste()));
      if (!paste)
        continue;
      action->disconnect(this);
      action->setEnabled(action->isEnabled() && m_mayPaste());
      connect(action, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    }
    menu->exec(event->globalPos());
  }

  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::MiddleButton) {
      if (QGuiApplication::clipboard()->supportsSelection())
        pasteFrom(QClipboard::Selection);
      event->accept();
      return;
    }
    QLineEdit::mouseReleaseEvent(event);
  }

  void dragEnterEvent(QDragEnterEvent *event) override {
    if (m_mayPaste())
      QLineEdit::dragEnterEvent(event);
    else
      event->ignore();
  }

  void dragMoveEvent(QDragMoveEvent *event) override {
    if (m_mayPaste())
      QLineEdit::dragMoveEvent(event);
    else
      event->ignore();
  }

  void dropEvent(QDropEvent *event) override {
    const QString text = event->mimeData() != nullptr ? event->mimeData()->text() : QString();
    if (!m_mayPaste() || text.isEmpty() || isReadOnly()) {
      event->ignore();
      return;
    }
    QLineEdit::dropEvent(event);
    m_pasted(static_cast<uint>(text.size()));
  }

private:
  void pasteFrom(QClipboard::Mode mode) {
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (text.isEmpty() || isReadOnly() || !m_mayPaste())
      return;
    if (mode == QClipboard::Selection)
      deselect();
    insert(text);
    m_pasted(static_cast<uint>(text.size()));
  }

  std::function<bool()> m_mayPaste;
  std::function<void(uint)> m_pasted;
};

}  // namespace

// --- SearchDialog ----------------------------------------------------------------------------

SearchDialog::SearchDialog(QTextEdit *textEdit, QWidget *parent)
    : QDialog(parent),
      m_textEdit(textEdit),
      m_savedCursor(textEdit->textCursor()),
      m_findWhatLabel(new QLabel(tr("FindWhat"), this)),
      m_findWhatLineEdit(named(new QLineEdit(this), "findWhat")),
      m_forwardRadioButton(named(new QRadioButton(tr("SearchForward")), "forward")),
      m_backwardRadioButton(named(new QRadioButton(tr("SearchBackward")), "backward")),
      m_caseSensitiveRadioButton(named(new QRadioButton(tr("CaseSensitive")), "caseSensitive")),
      m_caseInsensitiveRadioButton(named(new QRadioButton(tr("CaseInsensitive")), "caseInsensitive")),
      m_directionGroupBox(pairBox(this, m_forwardRadioButton, m_backwardRadioButton)),
      m_caseGroupBox(pairBox(this, m_caseInsensitiveRadioButton, m_caseSensitiveRadioButton)),
      m_wholeWordsCheckBox(named(new QCheckBox(tr("MatchOnlyCompleteWords"), this), "wholeWords")),
      m_findPushButton(named(new QPushButton(tr("Find"), this), "find")),
      m_findAllPushButton(named(new QPushButton(tr("FindAll"), this), "findAll")),
      m_closePushButton(named(new QPushButton(tr("Close"), this), "close")) {
  // Find continues from the widget's cursor position (the moving end of a selection).
  m_searchCursor = QTextCursor(textEdit->document());
  m_searchCursor.setPosition(m_savedCursor.position());

  m_forwardRadioButton->setChecked(true);
  m_caseInsensitiveRadioButton->setChecked(true);
  m_findPushButton->setEnabled(false);
}

SearchDialog::~SearchDialog() {
  // The saved cursor has followed every edit made meanwhile.
  m_textEdit->setExtraSelections(QList<QTextEdit::ExtraSelection>());
  m_textEdit->setTextCursor(m_savedCursor);
}

void SearchDialog::connectSignals() {
  connect(m_findWhatLineEdit, &QLineEdit::textChanged, this, &SearchDialog::textChanged);
  connect(m_findPushButton, &QPushButton::clicked, this, &SearchDialog::find);
  connect(m_findAllPushButton, &QPushButton::clicked, this, &SearchDialog::findAll);
  connect(m_closePushButton, &QPushButton::clicked, this, &SearchDialog::close);
}

QTextDocument::FindFlags SearchDialog::forwardFindFlags() const {
  QTextDocument::FindFlags flags;
  if (m_caseSensitiveRadioButton->isChecked())
    flags |= QTextDocument::FindCaseSensitively;
  if (m_wholeWordsCheckBox->isChecked())
    flags |= QTextDocument::FindWholeWords;
  return flags;
}

QTextDocument::FindFlags SearchDialog::findFlags() const {
  QTextDocument::FindFlags flags = forwardFindFlags();
  if (m_backwardRadioButton->isChecked())
    flags |= QTextDocument::FindBackward;
  return flags;
}

void SearchDialog::textChanged(const QString &text) {
  const bool any = !text.isEmpty();
  m_forwardRadioButton->setEnabled(any);
  m_backwardRadioButton->setEnabled(any);
  m_findPushButton->setEnabled(any);
}

void SearchDialog::find() {
  const QString text = m_findWhatLineEdit->text();
  if (text.isEmpty())
    return;
  const QTextCursor match = m_textEdit->document()->find(text, m_searchCursor, findFlags());
  if (match.isNull())
    return;
  m_searchCursor = match;
  m_textEdit->setTextCursor(match);
  m_textEdit->ensureCursorVisible();
}

void SearchDialog::findAll() {
  const QString text = m_findWhatLineEdit->text();
  if (text.isEmpty())
    return;
  m_textEdit->moveCursor(QTextCursor::Start);
  QTextCharFormat highlight;
  highlight.setBackground(QBrush(Qt::lightGray, Qt::SolidPattern));
  QList<QTextEdit::ExtraSelection> highlights;
  const QTextDocument::FindFlags flags = forwardFindFlags();
  QTextCursor match = m_textEdit->document()->find(text, m_textEdit->textCursor(), flags);
  while (!match.isNull()) {
    QTextEdit::ExtraSelection selection;
    selection.cursor = match;
    selection.format = highlight;
    highlights.append(selection);
    match = m_textEdit->document()->find(text, match, flags);
  }
  // The pane shows the last match, selected, as the search ends there: moved to each on its way, it
  // took three times as long over a long text.
  if (!highlights.isEmpty()) {
    m_textEdit->setTextCursor(highlights.constLast().cursor);
    m_textEdit->ensureCursorVisible();
  }
  m_textEdit->setExtraSelections(highlights);
}

// --- FindDialog ------------------------------------------------------------------------------

FindDialog::FindDialog(QTextEdit *textEdit, QWidget *parent) : SearchDialog(textEdit, parent) {
  setupLayout();
  connectSignals();
}

FindDialog::~FindDialog() = default;

void FindDialog::setupLayout() {
  setWindowTitle(tr("FindDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/magnifying_glass.png")));
  setMinimumWidth(320);

  QFrame *top = sunkenBox();
  auto *topLayout = new QVBoxLayout(top);
  topLayout->addLayout(fieldRow(m_findWhatLabel, m_findWhatLineEdit, m_findPushButton, m_findAllPushButton));

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(top);
  addOptionsAndClose(layout, m_directionGroupBox, m_caseGroupBox, m_wholeWordsCheckBox, m_closePushButton);
}

// --- ReplaceDialog ---------------------------------------------------------------------------

ReplaceDialog::ReplaceDialog(QTextEdit *textEdit, QWidget *parent)
    : SearchDialog(textEdit, parent),
      m_replaceWithLabel(new QLabel(tr("ReplaceWith"), this)),
      m_replaceWithLineEdit(named(
          new GuardedLineEdit(
              this, [this] { return m_pasteAllowed; }, [this](uint bytesIn) { emit pasteBytesFromClipboard(bytesIn); }),
          "replaceWith")),
      m_replacePushButton(named(new QPushButton(tr("Replace"), this), "replace")),
      m_replaceAllPushButton(named(new QPushButton(tr("ReplaceAll"), this), "replaceAll")) {
  setupLayout();
  connectSignals();
  connect(m_replacePushButton, &QPushButton::clicked, this, &ReplaceDialog::replace);
  connect(m_replaceAllPushButton, &QPushButton::clicked, this, &ReplaceDialog::replaceAll);
}

ReplaceDialog::~ReplaceDialog() = default;

void ReplaceDialog::setPasteAllowed(bool allowed) { m_pasteAllowed = allowed; }

void ReplaceDialog::setupLayout() {
  setWindowTitle(tr("ReplaceDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/find_replace.png")));
  setMinimumWidth(320);

  QFrame *top = sunkenBox();
  auto *topLayout = new QVBoxLayout(top);
  topLayout->addLayout(fieldRow(m_findWhatLabel, m_findWhatLineEdit, m_findPushButton, m_findAllPushButton));
  topLayout->addWidget(sunkenLine());
  topLayout->addLayout(
      fieldRow(m_replaceWithLabel, m_replaceWithLineEdit, m_replacePushButton, m_replaceAllPushButton));

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(top);
  addOptionsAndClose(layout, m_directionGroupBox, m_caseGroupBox, m_wholeWordsCheckBox, m_closePushButton);
}

void ReplaceDialog::replace() {
  const QString text = m_findWhatLineEdit->text();
  if (text.isEmpty())
    return;
  QTextCursor cursor = m_textEdit->textCursor();
  if (cursor.isNull() || !cursor.hasSelection())
    return;
  // Only found text is replaced: the selection must be a match of the search as it is set now
  // (text, case and whole words), not whatever the user selected since.
  QTextCursor from(m_textEdit->document());
  from.setPosition(cursor.selectionStart());
  const QTextCursor match = m_textEdit->document()->find(text, from, forwardFindFlags());
  if (match.isNull() || match.selectionStart() != cursor.selectionStart() ||
      match.selectionEnd() != cursor.selectionEnd())
    return;
  cursor.insertText(m_replaceWithLineEdit->text());
  m_textEdit->setTextCursor(cursor);
}

void ReplaceDialog::replaceAll() {
  const QString text = m_findWhatLineEdit->text();
  if (text.isEmpty())
    return;
  const QString replacement = m_replaceWithLineEdit->text();
  m_textEdit->moveCursor(QTextCursor::Start);
  const QTextDocument::FindFlags flags = forwardFindFlags();
  // One edit, undone at once, and laid out once: each replacement laid out on its own lays out the
  // rest of the text again (a minute for ten thousand in a megabyte). The cursor ends after the last.
  const auto replaceAll = [text, replacement, flags](QTextCursor &cursor) {
    QTextDocument *document = cursor.document();
    cursor.beginEditBlock();
    // Each search starts just after the text inserted last, so a replacement that contains the
    // searched text is never searched again.
    QTextCursor last;
    for (QTextCursor match = document->find(text, 0, flags); !match.isNull();
         match = document->find(text, match, flags)) {
      match.insertText(replacement);
      last = match;
    }
    cursor.endEditBlock();
    if (!last.isNull())
      cursor.setPosition(last.position());
  };
  const auto shown = [pane = QPointer<QTextEdit>(m_textEdit)](QTextCursor &cursor) {
    if (!pane.isNull()) {
      pane->setTextCursor(cursor);
      pane->ensureCursorVisible();
    }
  };
  auto *editor = qobject_cast<AbstractTextEditor *>(m_textEdit);
  if (editor == nullptr) {
    QTextCursor cursor = m_textEdit->textCursor();
    replaceAll(cursor);
    shown(cursor);
    return;
  }
  // What it touches, each match and what replaces it, counted as far as the editor tells a long edit
  // by.
  int touched = 0;
  for (QTextCursor match = m_textEdit->document()->find(text, 0, flags);
       !match.isNull() && touched <= AbstractTextEditor::TriedEditCharacters;
       match = m_textEdit->document()->find(text, match, flags))
    touched += match.selectionEnd() - match.selectionStart() + replacement.size();
  editor->edit(m_textEdit->textCursor(), touched, replaceAll, shown);
}
