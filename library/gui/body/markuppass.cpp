#include "markuppass.h"

#include <algorithm>
#include <limits>

namespace BodyMarkup {

namespace {

using namespace BodyBounds;

}  // namespace

BodyPass::BodyPass(const QString &html, const StyleFacts &sheets, const QHash<QString, TextSpace> &sheetSpaces)
    : MarkupReader(html),
      m_sheets(sheets),
      m_sheetSpaces(sheetSpaces),
      m_linesKeptSomewhere(sheetSpaces.contains(SomeSelector)),
      m_counts(sheets) {
  m_base.apply(m_sheets, false);
}

StyleFacts BodyPass::readSheets(const QString &html, QHash<QString, TextSpace> &spaces) {
  BodyPass pass(html, StyleFacts());
  pass.m_readingSheets = true;
  pass.run();
  spaces = pass.m_sheetSpaces;
  return pass.m_sheets;
}

QString BodyPass::readText(const QString &html, const QHash<QString, TextSpace> &sheetSpaces) {
  BodyPass pass(html, StyleFacts(), sheetSpaces);
  pass.m_readingText = true;
  pass.m_resolveReferences = true;
  pass.m_text.reserve(html.size());
  pass.run();
  return pass.m_text;
}

QString BodyPass::markedPlainForm(const QString &html) {
  BodyPass pass(html, StyleFacts());
  pass.m_plainForm = true;
  return pass.run().html;
}

BoundedBody BodyPass::run() {
  while (m_pos < m_length && !m_plain) {
    const QChar c = m_in.at(m_pos);
    if (c == QLatin1Char('<')) {
      tag();
    } else if (m_inSheet) {
      sheetText();
    } else if (c == QLatin1Char('&')) {
      const int start = m_pos++;
      const QString resolved = entity();
      if (m_readingText) {
        for (QChar character : resolved)
          readCharacter(character);
      } else {
        countText(start, resolved.size() == 1 ? resolved.at(0) : QChar(QChar::ReplacementCharacter));
      }
    } else {
      if (m_readingText)
        readCharacter(c);
      else
        countText(m_pos, c);
      ++m_pos;
    }
  }
  flushSheet(m_length);
  // The tables left open end with the body.
  if (m_readingText)
    popTo(0);
  BoundedBody body;
  body.simplified = m_plain || m_simplified;
  body.picturesLeftOut = !m_plain && m_picturesLeftOut;
  if (!m_changed) {
    body.html = m_in;
  } else {
    m_out += m_in.midRef(m_copied);
    body.html = m_out;
  }
  return body;
}

// --- writing -----------------------------------------------------------------------------

void BodyPass::replace(int from, int to, const QString &text, bool mark) {
  if (m_readingSheets || m_readingText)
    return;
  if (!m_changed)
    m_out.reserve(m_length + m_length / 64 + 16);
  m_changed = true;
  // A replacement by the same text changes nothing the body holds.
  m_simplified = m_simplified || (!mark && m_in.midRef(from, to - from) != text);
  m_out += m_in.midRef(m_copied, from - m_copied);
  m_out += text;
  m_copied = to;
}

// --- text ------------------------------------------------------------------------------------

void BodyPass::countText(int at, QChar c) {
  if (m_readingSheets || (!m_open.empty() && m_open.back().hidden))
    return;
  if (counting() && !m_counts.admitCharacter(c, inherited(), keepsLineFeeds())) {
    startPlain();
    return;
  }
  // A paragraph separator of the text begins a paragraph, as a block's start does.
  if (c == ParagraphBreak) {
    blockBoundary();
    m_previous = c;
    return;
  }
  // Where an element that lost its tags ended or began a paragraph, the text after it goes on on a
  // line of its own.
  if (m_pendingBreak && !folds(c)) {
    m_pendingBreak = false;
    if (m_blockHasText)
      writeLineBreak(at);
    if (m_plain)
      return;
  }
  if (!folds(c))
    m_blockHasText = true;
  const QChar previous = m_previous;
  m_previous = c;
  const bool longParagraph = m_paragraph >= MaximumParagraphLength;
  if (isBreak(c)) {
    if (longParagraph && mayMark(previous, c, true))
      splitParagraph(at);
    m_run = 0;
    m_deferred = 0;
    // The breaks this pass puts in do not count, so that a second pass counts as the first.
    if (c.unicode() != 0x200b)
      ++m_paragraph;
    return;
  }
  // A paragraph without a break to split it at is split anywhere a character begins.
  const bool due =
      m_run >= MaximumWordLength || m_paragraph >= 2 * MaximumParagraphLength || (longParagraph && m_run == 0);
  if (due && !c.isLowSurrogate() && mayMark(previous, c, longParagraph)) {
    if (m_deferred < MaximumClusterLength && continuesCluster(previous, c, at)) {
      ++m_deferred;
    } else {
      if (longParagraph)
        splitParagraph(at);
      else
        replace(at, at, BoundMarks::breakHtml(), true);
      m_run = 0;
      m_deferred = 0;
    }
  }
  ++m_paragraph;
  ++m_run;
}

bool BodyPass::mayMark(QChar previous, QChar c, bool split) {
  if (!folds(c))
    return true;
  return split ? folds(previous) : !folds(previous);
}

bool BodyPass::continuesCluster(QChar previous, QChar c, int at) const {
  constexpr char16_t Joiner = 0x200d;
  if (c.isMark() || c == QChar(Joiner) || previous == QChar(Joiner) || (previous.combiningClass() == 9 && c.isLetter()))
    return true;
  // Skin tones (U+1F3FB to U+1F3FF), written as they are.
  return c.unicode() == 0xd83c && at + 1 < m_length && m_in.at(at).unicode() == 0xd83c &&
         m_in.at(at + 1).unicode() >= 0xdffb && m_in.at(at + 1).unicode() <= 0xdfff;
}

void BodyPass::splitParagraph(int at) {
  replace(at, at, BoundMarks::splitHtml(), true);
  blockBoundary();
}

void BodyPass::blockBoundary() {
  m_run = 0;
  m_paragraph = 0;
  m_counts.blockBoundary();
  m_blockHasText = false;
  m_pendingBreak = false;
}

void BodyPass::writeLineBreak(int at) {
  if (counting() && !m_counts.admitVoid(QStringLiteral("br"), ElementFacts(), inherited())) {
    startPlain();
    return;
  }
  if (m_paragraph + 1 >= MaximumParagraphLength)
    splitParagraph(at);
  replace(at, at, QStringLiteral("<br>"));
  m_run = 0;
  ++m_paragraph;
  m_previous = QChar(QChar::LineSeparator);
  m_blockHasText = false;
  m_pendingBreak = false;
}

bool BodyPass::ownMark() {
  const BoundMarks::JoinedSigns signs =
      BoundMarks::joinedLinesSigns(m_in.midRef(m_pos, BoundMarks::joinedLinesHtmlLength()));
  if (!signs.isNull()) {
    m_pos += BoundMarks::joinedLinesHtmlLength();
    m_run = 0;
    m_signs = signs;
    return true;
  }
  for (const QString *mark : {&BoundMarks::splitHtml(), &BoundMarks::breakHtml()}) {
    if (m_in.midRef(m_pos, mark->size()) != *mark)
      continue;
    m_pos += mark->size();
    if (mark == &BoundMarks::splitHtml()) {
      blockBoundary();
      // Joined lines begin each part of a split paragraph anew.
      m_signs = BoundMarks::JoinedSigns();
    }
    m_run = 0;
    return true;
  }
  return false;
}

// --- style sheets ------------------------------------------------------------------------------

void BodyPass::sheetText() {
  if (m_sheetStart < 0)
    m_sheetStart = m_pos;
  if (m_in.at(m_pos) == QLatin1Char('&')) {
    ++m_pos;
    m_sheet += entity();
  } else {
    m_sheet += m_in.at(m_pos++);
  }
}

void BodyPass::flushSheet(int end) {
  if (m_sheetStart < 0)
    return;
  if (m_readingSheets) {
    StyleFacts facts;
    boundedStyle(m_sheet, false, &facts);
    m_sheets.take(facts);
    readTextSpaces(m_sheet, m_sheetSpaces);
  } else {
    const QString bounded = boundedStyle(m_sheet, false);
    const QString text = bounded.isNull() ? m_in.mid(m_sheetStart, end - m_sheetStart) : bounded.toHtmlEscaped();
    replace(m_sheetStart, end, text);
    if (counting())
      m_counts.takeSheet(bounded.isNull() ? m_sheet : bounded);
  }
  m_sheetStart = -1;
  m_sheet.clear();
}

// --- tags ------------------------------------------------------------------------------------

void BodyPass::tag() {
  if (!m_inSheet && ownMark()) {
    m_lastLineFeed.textSize = -1;
    return;
  }
  m_tagStart = m_pos;
  const int start = m_pos++;
  eatSpace();
  if (at(QLatin1Char('!'))) {
    // A comment or a declaration: no element.
    ++m_pos;
    if (prefix(QLatin1Char('-'), 1) && prefix(QLatin1Char('-'), 2)) {
      m_pos += 3;
      const int end = m_in.indexOf(QLatin1String("-->"), m_pos);
      m_pos = end >= 0 ? end + 3 : m_length;
      // A page joining bodies each bounded on its own holds one that was simplified, and a
      // plain form begins so.
      if (!m_readingSheets && m_in.midRef(start, m_pos - start) == simplifiedPartMark())
        m_simplified = true;
      if (!m_readingSheets && m_in.midRef(start, m_pos - start) == picturesLeftOutMark())
        m_picturesLeftOut = true;
    } else {
      skipPast(QLatin1Char('>'));
    }
    return;
  }
  flushSheet(start);
  if (at(QLatin1Char('/')))
    endTag(start);
  else
    startTag(start);
  m_textNode = m_pos;
}

void BodyPass::endTag(int start) {
  ++m_pos;
  const QString name = word().toLower().trimmed();
  skipPast(QLatin1Char('>'));
  const auto count = m_names.constFind(name);
  m_lastTagBlock = false;
  if (count == m_names.cend() || *count == 0) {
    // The reader finds no element to close: it ignores the tag, and so do the bounds.
    return;
  }
  int index = static_cast<int>(m_open.size()) - 1;
  while (m_open[static_cast<std::size_t>(index)].name != name)
    --index;
  const bool kept = m_open[static_cast<std::size_t>(index)].kept;
  const bool block = m_open[static_cast<std::size_t>(index)].block || m_open[static_cast<std::size_t>(index)].table;
  m_lastTagBlock = block;
  if (m_readingText && m_open[static_cast<std::size_t>(index)].block &&
      m_open[static_cast<std::size_t>(index)].textSpace != TextSpace::Normal)
    endPreformatted();
  // A line feed before an end tag the reader matches ends no text of a block closed after it.
  m_lastLineFeed.textSize = -1;
  popTo(index);
  // A kept block's end ends its paragraph; a left-out one leaves a blank in the paragraph.
  if (kept && block)
    blockBoundary();
  if (!kept)
    drop(start, block);
}

void BodyPass::startTag(int start) {
  m_lastLineFeed.textSize = -1;
  const QString name = word().toLower();
  const ElementType type = elementType(name);
  // Attributes are read only after white space, as the reader reads them.
  std::vector<Attribute> attributes;
  if (m_pos < m_length && m_in.at(m_pos).isSpace())
    readAttributes(attributes);
  bool closed = false;
  while (m_pos < m_length && m_in.at(m_pos) != QLatin1Char('>')) {
    if (m_in.at(m_pos) == QLatin1Char('/'))
      closed = true;
    ++m_pos;
  }
  ++m_pos;
  const int end = std::min(m_pos, m_length);
  ElementFacts facts;
  const bool empty = holdsNoText(name);
  // The text of the body needs only what the attributes name of white space and empty paragraphs.
  Changes changes = m_readingText ? textFacts(attributes, facts) : attributeChanges(attributes, empty, facts);
  m_lastTagBlock = type.display != Display::Inline && !name.isEmpty();

  // A tag without a name makes no element that could hold another.
  if (name.isEmpty() || type.kind == Kind::Void) {
    if (m_readingText) {
      readVoid(name);
      return;
    }
    if (type.display == Display::Block)
      blockBoundary();
    std::pair<int, int> place;
    if (counting() &&
        ((shown() && !m_counts.admitVoid(name, facts, inherited())) || !admitStyled(name, attributes, place))) {
      startPlain();
      return;
    }
    // A picture or a line break is text of the paragraph: one that an element which lost its
    // tags ended goes on in a new one.
    if ((name == QLatin1String("img") || name == QLatin1String("br")) && shown() && !m_readingSheets) {
      if (m_pendingBreak && m_blockHasText)
        writeLineBreak(start);
      m_pendingBreak = false;
      m_blockHasText = true;
      if (m_plain)
        return;
    }
    if (name == QLatin1String("img") && shown()) {
      if (m_pictures == MaximumPictures) {
        drop(start, end, false);
        return;
      }
      ++m_pictures;
      // A picture weighs as a word of the longest length; a paragraph it would overfill is
      // split before it.
      if (m_paragraph + MaximumWordLength > MaximumParagraphLength)
        splitParagraph(start);
      m_paragraph += MaximumWordLength;
      m_run = 0;
      m_previous = QChar(QChar::ObjectReplacementCharacter);
    }
    // A line break is a place to split a long paragraph at (before it, so that a second pass
    // finds the split already there).
    if (name == QLatin1String("br") && shown()) {
      if (m_paragraph + 1 >= MaximumParagraphLength)
        splitParagraph(start);
      m_run = 0;
      ++m_paragraph;
      m_previous = QChar(QChar::LineSeparator);
    }
    applyChanges(changes);
    return;
  }
  // Where a long paragraph was split (splitParagraph's empty division) counts into no budget, so
  // that a second pass counts and splits as the first did.
  if (!m_readingSheets && !m_readingText && shown() && m_in.midRef(start, 11) == QLatin1String("<div></div>")) {
    m_pos = start + 11;
    blockBoundary();
    return;
  }
  resolveParent(type);
  if (m_plain)
    return;
  // A block nested past MaximumDepth would hold its paragraphs in a column of the deepest
  // indent: such a body is shown in its plain form, which keeps every paragraph of it.
  if (counting() && shown() && type.display != Display::Inline && type.display != Display::None && !m_open.empty() &&
      m_open.back().kept && static_cast<int>(m_open.size()) >= MaximumDepth) {
    startPlain();
    return;
  }
  const bool frame = type.kind == Kind::Table && facts.style.frame;
  const ElementType counted = countedType(type, frame);
  bool kept = mayKeep(counted.kind);
  if (kept && (type.kind == Kind::Cell || type.kind == Kind::HeaderCell))
    boundRowColumns(attributes, changes, facts);
  const Metrics metrics = kept ? metricsOf(name, facts, inherited(), m_sheets) : inherited();
  std::pair<int, int> place;
  if (kept && counting() &&
      ((shown() && !m_counts.admit(counted, facts, metrics, m_keptTables)) || !admitStyled(name, attributes, place))) {
    startPlain();
    return;
  }
  if (!closed) {
    if (kept && counting() && shown() && (name == QLatin1String("ul") || name == QLatin1String("ol")))
      m_counts.listOpened(static_cast<int>(m_open.size()));
    push(name, type, kept, metrics, textSpaceOf(name, facts), place.second, frame);
    opened(m_open.back(), facts.style.emptyParagraph && empty);
    if (m_plain)
      return;
  }
  // A kept block begins a new paragraph: no word or paragraph runs on across it.
  if (kept && (type.display == Display::Block || type.display == Display::Table))
    blockBoundary();
  if (kept)
    applyChanges(changes);
  else
    drop(start, end, type.display == Display::Block || type.display == Display::Table);
}

TextSpace BodyPass::textSpaceOf(const QString &name, const ElementFacts &facts) const {
  TextSpace space = m_open.empty() ? TextSpace::Normal : m_open.back().textSpace;
  if (name == QLatin1String("pre"))
    space = TextSpace::Pre;
  const auto rule = m_sheetSpaces.constFind(name);
  if (rule != m_sheetSpaces.cend())
    space = *rule;
  else if (m_sheetSpaces.contains(QStringLiteral("*")))
    space = m_sheetSpaces.value(QStringLiteral("*"));
  if (facts.noWrap)
    space = TextSpace::Normal;
  if (facts.style.textSpace != TextSpace::Unset)
    space = facts.style.textSpace;
  return space;
}

// --- paragraphs of elements that lost their tags, and the text of the body ----------------------
//
// The toolkit's reader begins a paragraph where a block element begins or ends and text follows
// (several such places in a row make one), and marks where each cell of a table begins and where
// the table ends (a table of no cell makes none). Where an element lost its tags its text shows
// all the same; each paragraph it would have begun begins a line (a line break), so that its text
// keeps every line.

void BodyPass::opened(Open &open, bool emptyParagraph) {
  if (open.hidden || m_readingSheets)
    return;
  const bool cell = open.kind == Kind::Cell || open.kind == Kind::HeaderCell;
  if (cell) {
    for (auto around = m_open.rbegin() + 1; around != m_open.rend(); ++around) {
      if (around->kind == Kind::Table) {
        ++around->cells;
        break;
      }
    }
  }
  if (m_readingText) {
    if (cell) {
      textBreak();
    } else if (open.block) {
      m_textBoundary = true;
      m_blanks = Blanks::Drop;
      m_signs = BoundMarks::JoinedSigns();
    }
    if (emptyParagraph) {
      textRule();
      m_skipLineBreak = true;
    }
    m_skipLineFeed = open.name == QLatin1String("pre");
    return;
  }
  if (open.kept)
    return;
  if (cell) {
    writeLineBreak(m_tagStart);
    m_pendingBreak = false;
  } else if (open.block) {
    m_pendingBreak = true;
  }
}

void BodyPass::closed(const Open &open) {
  if (open.hidden || m_readingSheets)
    return;
  if (m_readingText) {
    if (open.kind == Kind::Table && open.cells > 0) {
      // The table's end is followed by a paragraph of its own, which a block after it ends.
      textBreak();
      m_textContent = true;
    } else if (open.block)
      m_textBoundary = true;
    if (open.block)
      m_signs = BoundMarks::JoinedSigns();
    m_skipLineBreak = false;
    return;
  }
  if (open.kept)
    return;
  if (open.kind == Kind::Table && open.cells > 0) {
    writeLineBreak(m_tagStart);
    m_pendingBreak = false;
  } else if (open.block) {
    m_pendingBreak = true;
  }
}

void BodyPass::endPreformatted() {
  if (m_lastLineFeed.textSize >= 0) {
    m_text.truncate(m_lastLineFeed.textSize);
    m_textBoundary = m_lastLineFeed.textBoundary;
    m_textContent = m_lastLineFeed.textContent;
    m_blanks = m_lastLineFeed.blanks;
    m_lineFeedParagraph = m_lastLineFeed.lineFeedParagraph;
  }
  if (m_lineFeedParagraph) {
    m_textContent = true;
    m_lineFeedParagraph = false;
  }
}

void BodyPass::textBreak() {
  m_text += ParagraphBreak;
  m_textContent = false;
  m_textBoundary = false;
  m_blanks = Blanks::Drop;
  m_signs = BoundMarks::JoinedSigns();
  m_lineFeedParagraph = false;
}

void BodyPass::textShown() {
  if (m_textBoundary && m_textContent)
    textBreak();
  m_textBoundary = false;
  m_textContent = true;
  m_skipLineBreak = false;
  m_skipLineFeed = false;
  m_lineFeedParagraph = false;
}

void BodyPass::textRule() {
  if (m_textContent)
    textBreak();
  m_textContent = true;
  m_textBoundary = true;
  m_blanks = Blanks::Drop;
}

void BodyPass::readVoid(const QString &name) {
  if (!shown())
    return;
  if (name == QLatin1String("br")) {
    if (m_skipLineBreak) {
      m_skipLineBreak = false;
      return;
    }
    textShown();
    m_text += QChar(QChar::LineSeparator);
    m_blanks = Blanks::Drop;
  } else if (name == QLatin1String("img")) {
    textShown();
    m_text += QChar(QChar::ObjectReplacementCharacter);
    m_blanks = Blanks::Fold;
  } else if (name == QLatin1String("hr")) {
    textRule();
  }
}

void BodyPass::readCharacter(QChar c) {
  // The carriage return of a line's end goes with its line feed.
  if (c != QLatin1Char('\r') || m_pos + 1 >= m_length || m_in.at(m_pos + 1) != QLatin1Char('\n'))
    m_lastLineFeed.textSize = -1;
  if (!shown())
    return;
  const TextSpace space = m_open.empty() ? TextSpace::Normal : m_open.back().textSpace;
  if (!m_signs.isNull() && (c == m_signs.lineEnd || c == m_signs.emptyLine)) {
    // The sign of a line's end in joined lines: a paragraph break, within the same joined lines.
    const BoundMarks::JoinedSigns signs = m_signs;
    textShown();
    textBreak();
    m_signs = signs;
    return;
  }
  if (!m_signs.isNull() && c == m_signs.tab)
    c = QLatin1Char('\t');
  if (c == ParagraphBreak || c.unicode() == 0xfdd0 || c.unicode() == 0xfdd1) {
    textBreak();
    return;
  }
  const bool skipLineFeed = m_skipLineFeed;
  m_skipLineFeed = false;
  const bool lineEnd = c == QLatin1Char('\n') || c == QLatin1Char('\r');
  if (space != TextSpace::Normal && lineEnd) {
    // A line feed of preformatted text begins a paragraph (but the one right after <pre>); a
    // carriage return is none (the reader leaves it out).
    if ((skipLineFeed && c == QLatin1Char('\n')) || c == QLatin1Char('\r'))
      return;
    m_lastLineFeed = {static_cast<int>(m_text.size()), m_textBoundary, m_textContent, m_blanks, m_lineFeedParagraph};
    if (m_textBoundary && m_textContent)
      textBreak();
    textBreak();
    m_lineFeedParagraph = true;
    return;
  }
  if (folds(c) && space != TextSpace::Pre) {
    // Blanks: one of each run, none at the start of a paragraph, none between the rows of a
    // table, nor a lone one between a block's tag and the next tag.
    const bool lone =
        m_lastTagBlock && m_pos == m_textNode && (m_pos + 1 == m_length || m_in.at(m_pos + 1) == QLatin1Char('<'));
    if (m_blanks == Blanks::Drop || lone || (!m_open.empty() && m_open.back().table))
      return;
    m_text += QLatin1Char(' ');
    m_blanks = Blanks::Drop;
    return;
  }
  textShown();
  m_text += c;
  m_blanks = Blanks::Fold;
}

BodyPass::Changes BodyPass::attributeChanges(const std::vector<Attribute> &attributes, bool holdsNoText,
                                             ElementFacts &facts) {
  Changes changes;
  bool firstStyle = true;
  for (const Attribute &attribute : attributes) {
    const QString &key = attribute.key;
    const QString &value = attribute.value;
    const bool style = key == QLatin1String("style");
    QString replacement;
    if (attribute.start >= 0) {
      if (key == QLatin1String("colspan") || key == QLatin1String("rowspan"))
        replacement = boundedSpan(value);
      else if (key == QLatin1String("width") || key == QLatin1String("height"))
        replacement = boundedSize(value);
      else if (key == QLatin1String("cellpadding") || key == QLatin1String("cellspacing") ||
               key == QLatin1String("border"))
        replacement = boundedSize(value, MaximumTableSpacing);
      if (replacement.isEmpty() && !value.isEmpty() &&
          (namesDataAddress(value) || (style && value.size() >= StyleLimit)))
        replacement = QStringLiteral("\"\"");  // an empty value: the reader drops the attribute
      if (replacement.isEmpty() && style) {
        const QString bounded = boundedAttributeStyle(value, holdsNoText, facts.style, firstStyle);
        firstStyle = false;
        if (!bounded.isNull())
          replacement = QLatin1Char('"') + bounded.toHtmlEscaped() + QLatin1Char('"');
      }
      if (!replacement.isEmpty())
        changes.push_back({{attribute.start, attribute.end}, replacement});
    }
    // What the reader reads of the value as kept (an empty value it drops).
    const QString kept = replacement.isEmpty() ? value : replacement == QLatin1String("\"\"") ? QString() : replacement;
    if (key == QLatin1String("height"))
      facts.height = sizeValue(kept);
    else if (key == QLatin1String("width"))
      facts.width = sizeValue(kept);
    else if (key == QLatin1String("colspan") || key == QLatin1String("rowspan"))
      (key == QLatin1String("colspan") ? facts.colspan : facts.rowspan) =
          std::clamp(kept.trimmed().toInt(), 1, MaximumCellSpan);
    else if (key == QLatin1String("cellpadding"))
      facts.cellPadding = std::max(0.0, sizeValue(kept));
    else if (key == QLatin1String("cellspacing"))
      facts.cellSpacing = std::max(0.0, sizeValue(kept));
    else if (key == QLatin1String("border"))
      facts.border = std::max(0.0, sizeValue(kept));
    else if (key == QLatin1String("nowrap"))
      facts.noWrap = true;
    else if (key == QLatin1String("size"))
      facts.fontSize = !kept.isEmpty();
    else if (key == QLatin1String("align"))
      facts.alignedSide = kept.trimmed().compare(QLatin1String("left"), Qt::CaseInsensitive) == 0 ||
                          kept.trimmed().compare(QLatin1String("right"), Qt::CaseInsensitive) == 0;
  }
  return changes;
}

QString BodyPass::boundedAttributeStyle(const QString &css, bool keepEmptyParagraph, StyleFacts &facts, bool fresh) {
  if (!fresh || css.size() > KeptStyleLength)
    return boundedStyle(css, keepEmptyParagraph, &facts);
  QHash<QString, KeptStyle> &kept = m_keptStyles[keepEmptyParagraph ? 1 : 0];
  const auto found = kept.constFind(css);
  if (found != kept.constEnd()) {
    facts = found->facts;
    return found->bounded;
  }
  const QString bounded = boundedStyle(css, keepEmptyParagraph, &facts);
  if (kept.size() < KeptStyles)
    kept.insert(css, {bounded, facts});
  return bounded;
}

BodyPass::Changes BodyPass::textFacts(const std::vector<Attribute> &attributes, ElementFacts &facts) {
  for (const Attribute &attribute : attributes) {
    if (attribute.key == QLatin1String("nowrap")) {
      facts.noWrap = true;
    } else if (attribute.key == QLatin1String("style") &&
               (attribute.value.contains(QLatin1String("white-space"), Qt::CaseInsensitive) ||
                attribute.value.contains(QLatin1String("paragraph-type"), Qt::CaseInsensitive) ||
                attribute.value.contains(QLatin1Char('\\')))) {
      boundedStyle(attribute.value, true, &facts.style);
    }
  }
  return Changes();
}

void BodyPass::boundRowColumns(const std::vector<Attribute> &attributes, Changes &changes, ElementFacts &facts) {
  if (m_open.empty() || m_open.back().kind != Kind::Row)
    return;
  int &columns = m_open.back().columns;
  const int left = std::max(1, MaximumCellSpan - columns);
  if (facts.colspan > left) {
    // The span the reader takes is the last one written.
    const auto span = std::find_if(attributes.rbegin(), attributes.rend(), [](const Attribute &attribute) {
      return attribute.start >= 0 && attribute.key == QLatin1String("colspan");
    });
    if (span != attributes.rend()) {
      // In the place of the span's own change if it has one: the changes stand in their order.
      const auto at = std::lower_bound(changes.begin(), changes.end(), span->start,
                                       [](const auto &change, int start) { return change.first.first < start; });
      const std::pair<std::pair<int, int>, QString> change{{span->start, span->end}, QString::number(left)};
      if (at != changes.end() && at->first.first == span->start)
        *at = change;
      else
        changes.insert(at, change);
      facts.colspan = left;
    }
  }
  columns += facts.colspan;
}

bool BodyPass::holdsNoText(const QString &name) const {
  int i = m_pos;
  const auto blanks = [&] {
    while (i < m_length && isBreak(m_in.at(i)) && m_in.at(i).unicode() != 0x200b)
      ++i;
  };
  blanks();
  if (m_in.midRef(i, 3).compare(QLatin1String("<br"), Qt::CaseInsensitive) == 0) {
    int j = i + 3;
    while (j < m_length && m_in.at(j) == QLatin1Char(' '))
      ++j;
    if (j < m_length && m_in.at(j) == QLatin1Char('/'))
      ++j;
    if (j < m_length && m_in.at(j) == QLatin1Char('>')) {
      i = j + 1;
      blanks();
    }
  }
  const QString end = QStringLiteral("</") + name + QLatin1Char('>');
  return !name.isEmpty() && m_in.midRef(i, end.size()).compare(end, Qt::CaseInsensitive) == 0;
}

void BodyPass::applyChanges(const Changes &changes) {
  for (const auto &[range, text] : changes)
    replace(range.first, range.second, text);
}

void BodyPass::drop(int start, int end, bool block) {
  replace(start, end, block ? QStringLiteral(" ") : QString());
  if (block) {
    m_run = 0;
    m_previous = QLatin1Char(' ');
  }
}

// --- the budgets for the whole body ------------------------------------------------------------

bool BodyPass::admitStyled(const QString &name, const std::vector<Attribute> &attributes, std::pair<int, int> &place) {
  int &children = m_open.empty() ? m_topChildren : m_open.back().children;
  const int around = m_open.empty() ? 0 : m_open.back().widestIndex;
  place = {children, std::max(children, around)};
  ++children;
  return m_counts.admitStyled({name, attributes, static_cast<int>(m_open.size()) + 1, place.first, place.second});
}

bool BodyPass::keepsLineFeeds() const {
  if (m_open.empty())
    return false;
  const Open &open = m_open.back();
  if (open.textSpace != TextSpace::Normal)
    return true;
  return m_linesKeptSomewhere && open.nearestBlock >= 0 &&
         m_open[static_cast<std::size_t>(open.nearestBlock)].kind != Kind::Body;
}

// --- the model of open elements ----------------------------------------------------------------

void BodyPass::resolveParent(ElementType type) {
  if (type.kind == Kind::Cell && m_kinds[static_cast<int>(Kind::Row)] == 0) {
    pushMade(QStringLiteral("table"), {Kind::Table, Display::Table});
    pushMade(QStringLiteral("tr"), {Kind::Row, Display::Table});
    return;
  }
  if (type.kind == Kind::Row && m_kinds[static_cast<int>(Kind::Table)] == 0) {
    pushMade(QStringLiteral("table"), {Kind::Table, Display::Table});
    return;
  }
  if (type.kind == Kind::Paragraph && !m_open.empty()) {
    const int block = m_open.back().nearestBlock;
    if (block >= 0 && m_open[static_cast<std::size_t>(block)].kind == Kind::Paragraph)
      popTo(block + 1);
  }
  if ((type.kind == Kind::Paragraph || type.kind == Kind::ListItem) && topKind() == type.kind)
    popTo(static_cast<int>(m_open.size()) - 1);
  while (!m_open.empty() && !allowedIn(type.kind, m_open.back().kind))
    popTo(static_cast<int>(m_open.size()) - 1);
}

void BodyPass::pushMade(const QString &name, ElementType type) {
  bool kept = mayKeep(type.kind);
  const Metrics metrics = kept ? metricsOf(name, ElementFacts(), inherited(), m_sheets) : inherited();
  if (kept && counting() && shown() && !m_counts.admit(type, ElementFacts(), metrics, m_keptTables)) {
    startPlain();
    kept = false;
  }
  push(name, type, kept, metrics, m_open.empty() ? TextSpace::Normal : m_open.back().textSpace);
  opened(m_open.back(), false);
}

bool BodyPass::mayKeep(Kind kind) const {
  if (m_plain || (!m_open.empty() && !m_open.back().kept))
    return false;
  if (static_cast<int>(m_open.size()) >= MaximumDepth)
    return false;
  return kind != Kind::Table || m_keptTables < MaximumTableDepth;
}

ElementType BodyPass::countedType(ElementType type, bool frame) const {
  if (frame)
    return {Kind::Other, Display::Block};
  switch (type.kind) {
  case Kind::Row:
  case Kind::Cell:
  case Kind::HeaderCell:
  case Kind::TableSection:
  case Kind::Caption:
    for (auto around = m_open.rbegin(); around != m_open.rend(); ++around)
      if (around->kind == Kind::Table)
        return around->frame ? ElementType{Kind::Other, type.display} : type;
    return type;
  default:
    return type;
  }
}

void BodyPass::push(const QString &name, ElementType type, bool kept, const Metrics &metrics, TextSpace textSpace,
                    int widestIndex, bool frame) {
  const bool block = type.display == Display::Block;
  const int index = static_cast<int>(m_open.size());
  const int around = m_open.empty() ? -1 : m_open.back().nearestBlock;
  // An element that loses its tags shows its text whatever it was, but for the text of the body,
  // which is what the reader would show of it.
  const bool hidden =
      ((kept || m_readingText) && type.display == Display::None) || (!m_open.empty() && m_open.back().hidden);
  m_open.push_back(Open{name, type.kind, block, type.display == Display::Table, kept, frame, hidden,
                        block ? index : around, metrics, 0, textSpace, 0, 0, widestIndex});
  ++m_names[name];
  ++m_kinds[static_cast<int>(type.kind)];
  m_inSheet = kept && name == QLatin1String("style");
  if (kept && type.kind == Kind::Table && !frame)
    ++m_keptTables;
}

void BodyPass::popTo(int size) {
  while (static_cast<int>(m_open.size()) > size) {
    const Open &open = m_open.back();
    closed(open);
    m_counts.elementClosed(static_cast<int>(m_open.size()) - 1);
    --m_names[open.name];
    --m_kinds[static_cast<int>(open.kind)];
    if (open.kept && open.kind == Kind::Table && !open.frame) {
      --m_keptTables;
      m_counts.tableClosed(m_keptTables);
    }
    m_open.pop_back();
  }
  m_inSheet = !m_open.empty() && m_open.back().kept && m_open.back().name == QLatin1String("style");
}

bool maySheet(const QString &html) {
  if (html.contains(QLatin1String("&#")))
    return true;
  const int length = html.size();
  for (int at = html.indexOf(QLatin1Char('<')); at >= 0; at = html.indexOf(QLatin1Char('<'), at + 1)) {
    int name = at + 1;
    while (name < length && (html.at(name).isSpace() || html.at(name) == QLatin1Char('/')))
      ++name;
    if (name < length && (html.at(name) == QLatin1Char('"') || html.at(name) == QLatin1Char('\'')))
      ++name;
    if (html.midRef(name, 5).compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

}  // namespace BodyMarkup
