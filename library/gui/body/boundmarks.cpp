#include "boundmarks.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>
#include <QTextObjectInterface>

#include <algorithm>
#include <iterator>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace BoundMarks {

namespace {

constexpr char16_t ZeroWidthSpace = 0x200b;

// A break; the end of the first paragraph of a split one: a zero width space that carries the
// mark's name on to the paragraph separator after it; the start of joined lines, whose name ends
// in their signs; and the start of a message's header block, the name of its first character.
enum class MarkKind : char { Break = 'w', Split = 'e', JoinedLines = 'p', Header = 'h' };

// The start of every mark's name: random for each run of the program, so that no body can
// write a mark of its own; the program's layout worker is given the program's.
const QString &namePrefix() {
  static const QString prefix = [] {
    static const QRegularExpression given(QStringLiteral("^bound-[0-9a-f]{16}-$"));
    const QString inherited = qEnvironmentVariable(PrefixVariable);
    if (given.match(inherited).hasMatch())
      return inherited;
    return QStringLiteral("bound-%1-").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
  }();
  return prefix;
}

bool isMarkName(const QString &name) {
  const int prefix = namePrefix().size();
  if (!name.startsWith(namePrefix()))
    return false;
  return name.size() == prefix + 1 ||
         (name.size() == prefix + 4 && name.at(prefix) == QLatin1Char(static_cast<char>(MarkKind::JoinedLines)));
}

// The mark's kind, and the signs of joined lines (null ones for the other marks).
std::optional<std::pair<MarkKind, JoinedSigns>> nameOf(const QTextCharFormat &format) {
  if (!format.isAnchor())
    return std::nullopt;
  for (const QString &name : format.anchorNames()) {
    if (isMarkName(name)) {
      const int prefix = namePrefix().size();
      const bool joined = name.size() == prefix + 4;
      return std::make_pair(static_cast<MarkKind>(name.at(prefix).toLatin1()),
                            joined ? JoinedSigns{name.at(prefix + 1), name.at(prefix + 2), name.at(prefix + 3)}
                                   : JoinedSigns());
    }
  }
  return std::nullopt;
}

std::optional<MarkKind> kindOf(const QTextCharFormat &format) {
  const auto name = nameOf(format);
  return name ? std::optional<MarkKind>(name->first) : std::nullopt;
}

// The signs of the joined lines the paragraph begins with, as the toolkit read them from their
// HTML; null ones when it begins with none.
JoinedSigns signsOf(const QTextBlock &block) {
  const QTextBlock::iterator first = block.begin();
  if (first.atEnd() || first.fragment().position() != block.position())
    return JoinedSigns();
  const auto name = nameOf(first.fragment().charFormat());
  return name && name->first == MarkKind::JoinedLines ? name->second : JoinedSigns();
}

// The marks of a document, and the other characters that carry a mark's name.
struct Scan {
  // The marks' zero width spaces.
  std::vector<int> marks;
  std::vector<int> breaks;  // those of them that are breaks
  // Runs of characters other than the marks' own (position, length), with their format unmarked.
  std::vector<std::tuple<int, int, QTextCharFormat>> named;
  // The paragraphs whose separator carries a mark's name (their position), with its format
  // unmarked; the separators of splits.
  std::vector<std::pair<int, QTextCharFormat>> namedSeparators;
  std::vector<int> splits;
  // Marks that took the names of the body's own empty anchors before them (position, names): the
  // reader gives those to the character after the mark without it.
  std::vector<std::pair<int, QStringList>> anchors;
  // The signs of joined lines (characters of their signs in text of their format): each a
  // paragraph break of the body, or a tab.
  std::vector<int> signs;
  std::vector<int> tabs;
};

// The signs that text of the format stands for: null ones but in the text of joined lines.
JoinedSigns signsIn(const QTextCharFormat &format) {
  if (format.objectType() != JoinedLinesType)
    return JoinedSigns();
  const QString signs = format.stringProperty(JoinedSignsProperty);
  return signs.size() == 3 ? JoinedSigns{signs.at(0), signs.at(1), signs.at(2)} : JoinedSigns();
}

// Scans the paragraphs holding characters from..to (to -1: the end); stops at the first mark or
// name found when firstOnly. Text that carries the signs of joined lines counts as named: the
// outputs take their format off it.
Scan scan(const QTextDocument &document, int from, int to, bool firstOnly) {
  Scan found;
  if (to < 0)
    to = document.characterCount();
  for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
    const std::optional<MarkKind> separator = kindOf(block.charFormat());
    if (separator && block.position() > from) {
      found.namedSeparators.emplace_back(block.position(), unmarked(block.charFormat()));
      if (*separator == MarkKind::Split)
        found.splits.push_back(block.position());
      if (firstOnly)
        return found;
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // Joined lines: their signs in the text of their format, and no other character.
      // Where the fragment begins, looked up once (each lookup searches the document's fragments).
      const int begins = fragment.position();
      const JoinedSigns signs = signsIn(fragment.charFormat());
      if (!signs.isNull()) {
        const QString text = fragment.text();
        for (int i = 0; i < text.size(); ++i) {
          const int position = begins + i;
          if (position < from || position >= to)
            continue;
          if (text.at(i) == signs.lineEnd || text.at(i) == signs.emptyLine)
            found.signs.push_back(position);
          else if (text.at(i) == signs.tab)
            found.tabs.push_back(position);
        }
        if (firstOnly && (!found.signs.empty() || !found.tabs.empty()))
          return found;
      }
      const std::optional<MarkKind> kind = kindOf(fragment.charFormat());
      if (!kind) {
        const int start = std::max(from, begins);
        const int end = std::min(to, begins + fragment.length());
        if (holdsSigns(fragment.charFormat()) && start < end) {
          found.named.emplace_back(start, end - start, unmarked(fragment.charFormat()));
          if (firstOnly)
            return found;
        }
        continue;
      }
      const QString text = fragment.text();
      const QTextCharFormat format = unmarked(fragment.charFormat());
      int run = -1;
      for (int i = 0; i <= text.size(); ++i) {
        const int position = begins + i;
        const bool inside = i < text.size() && position >= from && position < to;
        const bool mark = inside && text.at(i) == ZeroWidthSpace;
        if (run >= 0 && (!inside || mark)) {
          found.named.emplace_back(run, position - run, format);
          run = -1;
        }
        if (mark) {
          found.marks.push_back(position);
          if (*kind == MarkKind::Break)
            found.breaks.push_back(position);
          if (!format.anchorNames().isEmpty())
            found.anchors.emplace_back(position, format.anchorNames());
        } else if (inside && run < 0) {
          run = position;
        }
        if (firstOnly && (!found.marks.empty() || !found.named.empty()))
          return found;
      }
    }
  }
  return found;
}

void select(QTextCursor &cursor, int position, int length) {
  cursor.setPosition(position);
  cursor.setPosition(position + length, QTextCursor::KeepAnchor);
}

// Takes the names of the marks off the characters and separators that are no mark.
void unname(QTextDocument &document, const Scan &found) {
  QTextCursor cursor(&document);
  for (const auto &[position, length, format] : found.named) {
    select(cursor, position, length);
    cursor.setCharFormat(format);
  }
  for (const auto &[position, format] : found.namedSeparators) {
    cursor.setPosition(position);
    cursor.setBlockCharFormat(format);
  }
}

// Gives the names of the body's own anchors that a mark took to the character after it that is
// no mark, as the reader gives them without the mark.
void passOnAnchors(QTextDocument &document, const Scan &found, const std::vector<int> &removed) {
  QTextCursor cursor(&document);
  for (const auto &[position, names] : found.anchors) {
    if (!std::binary_search(removed.begin(), removed.end(), position))
      continue;
    int next = position + 1;
    while (std::binary_search(found.marks.begin(), found.marks.end(), next) ||
           document.characterAt(next) == QChar::ParagraphSeparator)
      ++next;
    if (next >= document.characterCount() - 1)
      continue;
    select(cursor, next, 1);
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorNames(names + cursor.charFormat().anchorNames());
    cursor.mergeCharFormat(format);
  }
}

// Removes the characters at the positions, the last first. A paragraph separator among them
// joins its two paragraphs, as the toolkit reads the paragraph unsplit: the first one's format,
// with the space below it of the second (the toolkit gives a paragraph's space below to its
// last part).
void removeAll(QTextDocument &document, std::vector<int> positions) {
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  QTextCursor cursor(&document);
  for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
    const bool join = document.characterAt(*position) == QChar::ParagraphSeparator;
    const QTextBlockFormat second = document.findBlock(*position + 1).blockFormat();
    select(cursor, *position, 1);
    cursor.removeSelectedText();
    if (!join)
      continue;
    QTextBlockFormat joined = cursor.blockFormat();
    if (second.hasProperty(QTextFormat::BlockBottomMargin))
      joined.setBottomMargin(second.bottomMargin());
    else
      joined.clearProperty(QTextFormat::BlockBottomMargin);
    cursor.setBlockFormat(joined);
  }
}

// A sign of joined lines: where it stands and the character it stands for.
using PlacedSign = std::pair<int, QChar>;

// The signs the scan found, in the order of their positions.
std::vector<PlacedSign> signsOf(const Scan &found) {
  std::vector<PlacedSign> signs;
  signs.reserve(found.signs.size() + found.tabs.size());
  for (int position : found.signs)
    signs.emplace_back(position, QChar::LineSeparator);
  for (int position : found.tabs)
    signs.emplace_back(position, QLatin1Char('\t'));
  std::sort(signs.begin(), signs.end(), [](const PlacedSign &a, const PlacedSign &b) { return a.first < b.first; });
  return signs;
}

// Makes each sign (in the order of their positions) the character it stands for (a line break or
// a tab), one fragment of text at a time: a character for a character, so that no other position
// (nor paragraph) moves.
void replaceSigns(QTextDocument &document, const std::vector<PlacedSign> &signs) {
  QTextCursor cursor(&document);
  std::size_t next = 0;
  while (next < signs.size()) {
    const int position = signs[next].first;
    const QTextBlock block = document.findBlock(position);
    bool replaced = false;
    for (auto it = block.begin(); !it.atEnd() && !replaced; ++it) {
      const QTextFragment fragment = it.fragment();
      const int end = fragment.position() + fragment.length();
      if (position < fragment.position() || position >= end)
        continue;
      QString text = fragment.text();
      for (; next < signs.size() && signs[next].first < end; ++next)
        text[signs[next].first - fragment.position()] = signs[next].second;
      select(cursor, fragment.position(), fragment.length());
      cursor.insertText(text, fragment.charFormat());
      replaced = true;
    }
    if (!replaced)
      ++next;
  }
}

// The copy the marks are taken out of, asking the document for its resources.
std::unique_ptr<QTextDocument> cloneOf(const QTextDocument &document) {
  std::unique_ptr<QTextDocument> copy(document.clone(const_cast<QTextDocument *>(&document)));
  copy->setUndoRedoEnabled(false);
  return copy;
}

void unmark(QTextDocument &document) {
  const Scan found = scan(document, 0, -1, false);
  QTextCursor edit(&document);
  edit.beginEditBlock();
  replaceSigns(document, signsOf(found));
  unname(document, found);
  passOnAnchors(document, found, found.marks);
  std::vector<int> removed = found.marks;
  for (int paragraph : found.splits) {
    // Only the separator itself: a paragraph the user began there has another one.
    if (document.characterAt(paragraph - 1) == QChar::ParagraphSeparator)
      removed.push_back(paragraph - 1);
  }
  removeAll(document, removed);
  edit.endEditBlock();
}

// An inline object of no size that draws nothing: a place to break a line, and no character.
class EmptyObject : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

public:
  using QObject::QObject;
  QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override { return QSizeF(0, 0); }
  void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override {}
};

// A document that loads no resource: the stand-in for one that is gone.
class NoResources : public QTextDocument {
public:
  QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// The data of a selection as the toolkit offers it (plain text, HTML, OpenDocument text) without
// the marks, made when it is first asked for: the X11 selection asks for new data at every step
// of a drag of the mouse, and reads it only when someone pastes it.
class UnmarkedSelection : public QMimeData {
public:
  UnmarkedSelection(const QTextDocumentFragment &selection, const QTextDocument &resources)
      : m_selection(selection), m_resources(&resources) {}

  QStringList formats() const override {
    return {QStringLiteral("text/plain"), QStringLiteral("text/html"), odfFormat()};
  }
  bool hasFormat(const QString &mimeType) const override { return formats().contains(mimeType); }

protected:
  QVariant retrieveData(const QString &mimeType, QVariant::Type type) const override {
    if (!m_made)
      const_cast<UnmarkedSelection *>(this)->make();
    return QMimeData::retrieveData(mimeType, type);
  }

private:
  static QString odfFormat() { return QStringLiteral("application/vnd.oasis.opendocument.text"); }

  void make() {
    m_made = true;
    // The copy asks the document it was selected from for its pictures, never a file.
    NoResources gone;
    const QTextDocument &resources = m_resources ? *m_resources : gone;
    auto copy = std::make_unique<QTextDocument>(const_cast<QTextDocument *>(&resources));
    copy->setUndoRedoEnabled(false);
    // The text of joined lines keeps its format, and with it its signs.
    QTextCursor(copy.get()).insertFragment(m_selection);
    unmark(*copy);
    const QTextDocumentFragment unmarked(copy.get());
    setText(unmarked.toPlainText());
    setData(QStringLiteral("text/html"), unmarked.toHtml(QByteArrayLiteral("utf-8")).toUtf8());
    QBuffer odf;
    odf.open(QIODevice::WriteOnly);
    if (QTextDocumentWriter(&odf, QByteArrayLiteral("ODF")).write(copy.get()))
      setData(odfFormat(), odf.data());
    m_selection = QTextDocumentFragment();
  }

  QTextDocumentFragment m_selection;
  QPointer<const QTextDocument> m_resources;
  bool m_made = false;
};

}  // namespace

const QString &markNamePrefix() { return namePrefix(); }

// Each mark is an anchor around its zero width space (a text of its own, so that the text after
// it keeps its own format, a link's too).
const QString &breakHtml() {
  static const QString html =
      QStringLiteral("<a name=\"%1\">&#8203;</a>").arg(namePrefix() + QLatin1Char(static_cast<char>(MarkKind::Break)));
  return html;
}

const QString &splitHtml() {
  // The toolkit's reader begins a new paragraph at the separator, of the same format, with the
  // space below the paragraph moved to the new one, and gives the separator the format of the
  // character before it: the mark's.
  static const QString html = QStringLiteral("<a name=\"%1\">&#8203;&#8233;</a>")
                                  .arg(namePrefix() + QLatin1Char(static_cast<char>(MarkKind::Split)));
  return html;
}

QString joinedLinesHtml(JoinedSigns signs) {
  return QStringLiteral("<a name=\"%1\">&#8203;</a>")
      .arg(namePrefix() + QLatin1Char(static_cast<char>(MarkKind::JoinedLines)) + signs.lineEnd + signs.emptyLine +
           signs.tab);
}

namespace {
// The HTML of joined lines before their signs, and after them.
const QString &joinedHead() {
  static const QString head =
      QStringLiteral("<a name=\"") + namePrefix() + QLatin1Char(static_cast<char>(MarkKind::JoinedLines));
  return head;
}
const QString &joinedTail() {
  static const QString tail = QStringLiteral("\">&#8203;</a>");
  return tail;
}
}  // namespace

int joinedLinesHtmlLength() { return joinedHead().size() + 3 + joinedTail().size(); }

JoinedSigns joinedLinesSigns(const QStringRef &html) {
  const int head = joinedHead().size();
  if (!html.startsWith(joinedHead()) || html.size() < joinedLinesHtmlLength() ||
      html.mid(head + 3, joinedTail().size()) != joinedTail())
    return JoinedSigns();
  return JoinedSigns{html.at(head), html.at(head + 1), html.at(head + 2)};
}

bool isMarked(const QTextCharFormat &format) { return kindOf(format).has_value(); }

bool holdsSigns(const QTextCharFormat &format) { return format.hasProperty(JoinedSignsProperty); }

void markJoinedLines(QTextDocument &document) {
  // Read from HTML a moment ago: nothing to undo, nothing modified by this.
  const bool undo = document.isUndoRedoEnabled();
  const bool modified = document.isModified();
  document.setUndoRedoEnabled(false);
  QTextCursor cursor(&document);
  // Paragraphs of joined lines one after another with the same signs take their format at once,
  // from the mark that begins the first to the end of the last: the marks between keep theirs
  // (and take the object type, which the outputs take off any mark).
  int start = -1;
  int end = -1;
  JoinedSigns current;
  const auto markRun = [&] {
    if (start < 0)
      return;
    QTextCharFormat joined;
    joined.setObjectType(JoinedLinesType);
    joined.setProperty(JoinedSignsProperty, QString(current.lineEnd) + current.emptyLine + current.tab);
    select(cursor, start, end - start);
    cursor.mergeCharFormat(joined);
    start = -1;
  };
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const JoinedSigns signs = signsOf(block);
    const bool same = !signs.isNull() && start >= 0 && end + 1 == block.position() &&
                      signs.lineEnd == current.lineEnd && signs.emptyLine == current.emptyLine &&
                      signs.tab == current.tab;
    if (!same) {
      markRun();
      if (signs.isNull())
        continue;
      start = block.position();
      current = signs;
    }
    end = block.position() + block.length() - 1;
  }
  markRun();
  document.setUndoRedoEnabled(undo);
  document.setModified(modified);
}

void setHtml(QTextDocument &document, const QString &html) {
  document.setHtml(html);
  if (namesMark(html))
    markJoinedLines(document);
}

bool namesMark(const QString &html) { return html.contains(namePrefix()); }

const QString &headerHtml() {
  static const QString html =
      QStringLiteral("<a name=\"%1\"></a>").arg(namePrefix() + QLatin1Char(static_cast<char>(MarkKind::Header)));
  return html;
}

bool beginsHeader(const QTextBlock &block) {
  const QTextBlock::iterator first = block.begin();
  return !first.atEnd() && first.fragment().position() == block.position() &&
         kindOf(first.fragment().charFormat()) == MarkKind::Header;
}

QTextCharFormat unmarked(QTextCharFormat format) {
  // Text typed beside joined lines may have kept their signs, without their object type.
  if (format.objectType() == JoinedLinesType)
    format.clearProperty(QTextFormat::ObjectType);
  format.clearProperty(JoinedSignsProperty);
  if (!isMarked(format))
    return format;
  QStringList names = format.anchorNames();
  names.erase(std::remove_if(names.begin(), names.end(), isMarkName), names.end());
  if (!names.isEmpty())
    format.setAnchorNames(names);
  else
    format.clearProperty(QTextFormat::AnchorName);
  if (names.isEmpty() && format.anchorHref().isEmpty())
    format.clearProperty(QTextFormat::IsAnchor);
  return format;
}

bool hasMarks(const QTextDocument &document, int from, int to) {
  const Scan found = scan(document, from, to, true);
  return !found.marks.empty() || !found.named.empty() || !found.namedSeparators.empty() || !found.signs.empty() ||
         !found.tabs.empty();
}

std::unique_ptr<QTextDocument> unmarkedCopy(const QTextDocument &document) {
  if (!hasMarks(document))
    return nullptr;
  std::unique_ptr<QTextDocument> copy = cloneOf(document);
  unmark(*copy);
  return copy;
}

namespace {

// Takes the marks out of a document that holds some, as printableCopy tells.
void printable(QTextDocument &document) {
  document.documentLayout()->registerHandler(EmptyObjectType, new EmptyObject(&document));
  const Scan found = scan(document, 0, -1, false);
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  unname(document, found);
  for (int position : found.breaks) {
    select(cursor, position, 1);
    QTextCharFormat object = unmarked(cursor.charFormat());
    object.setObjectType(EmptyObjectType);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
  }
  // The parts of a split paragraph stay apart, as the layout needs them, with no space between
  // them: lines of one paragraph.
  std::vector<int> removed;
  std::set_difference(found.marks.begin(), found.marks.end(), found.breaks.begin(), found.breaks.end(),
                      std::back_inserter(removed));
  passOnAnchors(document, found, removed);
  for (auto position = removed.rbegin(); position != removed.rend(); ++position) {
    select(cursor, *position, 1);
    cursor.removeSelectedText();
  }
  cursor.endEditBlock();
}

}  // namespace

std::unique_ptr<QTextDocument> printableCopy(const QTextDocument &document) {
  if (!hasMarks(document))
    return nullptr;
  std::unique_ptr<QTextDocument> copy = cloneOf(document);
  printable(*copy);
  return copy;
}

void makePrintable(QTextDocument &document) {
  if (!hasMarks(document))
    return;
  document.setUndoRedoEnabled(false);
  printable(document);
}

int markCount(const QTextDocument &document, int from, int to) {
  const Scan found = scan(document, from, to, false);
  int count = static_cast<int>(found.marks.size());
  for (int paragraph : found.splits)
    count += document.characterAt(paragraph - 1) == QChar::ParagraphSeparator ? 1 : 0;
  return count;
}

QMimeData *unmarkedMimeData(const QTextCursor &selection) {
  return new UnmarkedSelection(selection.selection(), *selection.document());
}

QString html(const QTextDocument &document) {
  const std::unique_ptr<QTextDocument> copy = unmarkedCopy(document);
  return (copy ? *copy : document).toHtml(QByteArrayLiteral("utf-8"));
}

namespace {

// The characters of the document that its plain text leaves out, in order (each once): the marks,
// and the separator before each part of a split paragraph.
std::vector<int> leftOutOfPlainText(const QTextDocument &document, const Scan &found) {
  std::vector<int> removed = found.marks;
  for (int paragraph : found.splits) {
    if (paragraph > 0 && document.characterAt(paragraph - 1) == QChar::ParagraphSeparator)
      removed.push_back(paragraph - 1);
  }
  std::sort(removed.begin(), removed.end());
  removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
  return removed;
}

}  // namespace

QString plainText(const QTextDocument &document) {
  // As the copy without the marks would give it, from the document's own characters: each sign a
  // line break or a tab, no mark, no separator of a split; then line ends, frames' ends and
  // no-break spaces as the toolkit's plain text has them.
  const Scan found = scan(document, 0, -1, false);
  if (found.marks.empty() && found.splits.empty() && found.signs.empty() && found.tabs.empty())
    return document.toPlainText();
  QString raw = document.toRawText();
  for (int position : found.signs)
    raw[position] = QChar(QChar::LineSeparator);
  for (int position : found.tabs)
    raw[position] = QLatin1Char('\t');
  const std::vector<int> removed = leftOutOfPlainText(document, found);
  QString text;
  text.reserve(raw.size());
  auto next = removed.cbegin();
  for (int i = 0; i < raw.size(); ++i) {
    if (next != removed.cend() && *next == i) {
      ++next;
      continue;
    }
    const QChar c = raw.at(i);
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c.unicode() == 0xfdd0 || c.unicode() == 0xfdd1)
      text += QLatin1Char('\n');
    else if (c == QChar::Nbsp)
      text += QLatin1Char(' ');
    else
      text += c;
  }
  return text;
}

int plainTextSize(const QTextDocument &document) {
  // The document's characters but the last paragraph's end (as the toolkit's plain text), less
  // those left out; a sign or a tab stands for one character.
  const Scan found = scan(document, 0, -1, false);
  const int characters = std::max(0, document.characterCount() - 1);
  const std::vector<int> removed = leftOutOfPlainText(document, found);
  return characters - int(std::count_if(removed.cbegin(), removed.cend(),
                                        [characters](int position) { return position >= 0 && position < characters; }));
}

}  // namespace BoundMarks

#include "boundmarks.moc"
