#pragma once

#include "bodybounds.h"
#include "bodystyle.h"
#include "boundmarks.h"
#include "markupcounts.h"
#include "markupreader.h"

#include <QChar>
#include <QHash>
#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace BodyMarkup {

// One open element as the reader would nest it, whether its tags are kept or not.
struct Open {
  QString name;
  Kind kind;
  bool block;        // displayed as a block
  bool table;        // displayed as a table, a row or a section of one
  bool kept;         // its tags stay (and so do those of every element under it)
  bool frame;        // a table the reader makes a frame of (-qt-table-type: frame)
  bool hidden;       // its text is not displayed (it or an element around it is not)
  int nearestBlock;  // index of the innermost block element at or around it; -1 for none
  Metrics metrics;   // how its text is laid out, as the budgets estimate it
  int columns = 0;   // of a row: the columns its cells span so far
  // How the reader reads the white space of its text, and of a table the cells opened in it
  // (where the text of the body is read).
  TextSpace textSpace = TextSpace::Normal;
  int cells = 0;
  // The elements read in it so far; which of its parent's elements it is, or the most elements
  // before one of the elements around it (StyledElement::widestIndex).
  int children = 0;
  int widestIndex = 0;
};

// How the reader takes the white space it reads next outside preformatted text: the next blank
// of a run is kept as one, or left out (at the start of a paragraph, after a blank or a line
// break).
enum class Blanks { Fold, Drop };

// Reads the HTML as the toolkit's reader does (QTextHtmlParser: the same tag, attribute, word
// and character reference rules, and the same implied closing of elements), keeps a model of the
// elements open at each point and writes the bounded HTML. Text is copied in runs; only the
// places that change are written anew, and a body that needs no change is returned as it came.
// The style sheets apply to every element of the body wherever they stand, so a first pass reads
// them alone (readSheets) and the pass that writes counts what they name into every element.
class BodyPass : private MarkupReader {
public:
  // sheets, sheetSpaces: what the style sheets of the whole body name (readSheets).
  BodyPass(const QString &html, const StyleFacts &sheets, const QHash<QString, TextSpace> &sheetSpaces = {});

  // What the style sheets of the whole body name, and of white space by element into spaces.
  static StyleFacts readSheets(const QString &html, QHash<QString, TextSpace> &spaces);

  // The text of the body as the toolkit's reader makes it, from every element however deep
  // (what a document's toRawText gives, but for the marks of an earlier pass, which it leaves
  // out, and the signs of joined lines, which it reads as the paragraph breaks they stand for):
  // its characters, U+2029 where a paragraph ends or a table's cell begins or the table ends,
  // U+2028 for a line break, U+FFFC for a picture; white space as the reader keeps it.
  // sheetSpaces: what the style sheets of the body name of white space (readSheets).
  static QString readText(const QString &html, const QHash<QString, TextSpace> &sheetSpaces);

  // The plain form as plainBody writes it, with the marks the bounds of each element put in.
  static QString markedPlainForm(const QString &html);

  // Whether the body passed a budget of the whole body, so that it is to be shown in its plain form.
  bool passedBudget() const { return m_plain; }

  BoundedBody run();

private:
  // --- writing -----------------------------------------------------------------------------

  // Replaces the input from..to by text: a mark (which the outputs take out again) or a change
  // of the body.
  void replace(int from, int to, const QString &text, bool mark = false);

  // --- text ------------------------------------------------------------------------------------

  // A character of text at position at (c as the reader resolves it): counted into the current
  // run without a break, which gets a marked zero width space before it when the run is full; a
  // paragraph past its length is split before the next word, or inside a run of white space.
  // Marks go where the reader keeps the white space around them as it keeps it without them
  // (mayMark), and, for a while, not inside a cluster of characters shown as one.
  void countText(int at, QChar c);

  // Whether a mark may go between previous and c. The reader folds a run of white space into one
  // blank, and leaves out white space at the start of a paragraph: a zero width space inside a
  // run would keep two blanks, and a split before a run would lose its blank. A split inside a
  // run leaves the run's first blank before it.
  static bool mayMark(QChar previous, QChar c, bool split);

  // Whether c, after previous, belongs to the cluster previous is part of: a mark on a letter, a
  // consonant after a virama (a conjunct), a joiner and what it joins (a sequence of emoji), an
  // emoji's skin tone.
  bool continuesCluster(QChar previous, QChar c, int at) const;

  // Splits the paragraph at position at: a marked paragraph separator, after which the text runs
  // on in a new paragraph of the same format.
  void splitParagraph(int at);

  // Where a block begins or ends: no word or paragraph runs on across it.
  void blockBoundary();

  // Writes a line break before position at, where the element that lost its tags would have ended
  // a paragraph, or begun a table's cell or ended the table: a line break of the body's own for the
  // budgets and the splits of a long paragraph (one that holds a new paragraph, in a list item,
  // would be one more item of the list).
  void writeLineBreak(int at);

  // A mark that an earlier pass put in is read as what it stands for, and stays as it is: a
  // place to break, the start of a new paragraph, or the start of joined lines (whose signs the
  // text of the body reads as paragraph breaks).
  bool ownMark();

  // --- style sheets ------------------------------------------------------------------------------

  // Text inside a style element: the reader reads it, up to the next tag other than a comment, as
  // a style sheet.
  void sheetText();

  // Where the style sheet read so far ends: it is written bounded (without what would hide text);
  // the reading pass takes what it names.
  void flushSheet(int end);

  // --- tags ------------------------------------------------------------------------------------

  void tag();

  void endTag(int start);

  void startTag(int start);

  // How the reader reads the white space of the text of an element of the name (in lower case),
  // opened now with the facts.
  TextSpace textSpaceOf(const QString &name, const ElementFacts &facts) const;

  // --- paragraphs of elements that lost their tags, and the text of the body ----------------------
  //
  // The toolkit's reader begins a paragraph where a block element begins or ends and text follows
  // (several such places in a row make one), and marks where each cell of a table begins and where
  // the table ends (a table of no cell makes none). Where an element lost its tags its text shows
  // all the same; each paragraph it would have begun begins a line (a line break), so that its text
  // keeps every line.

  // An element was opened (on top of m_open), the editor's empty paragraph when emptyParagraph.
  void opened(Open &open, bool emptyParagraph);

  // An element was closed (taken off m_open).
  void closed(const Open &open);

  // A preformatted block ends (its end tag): the line feed that ends its text is none, and the
  // empty paragraph another line feed of it began is a paragraph of the block, which the text
  // after the block does not go on in.
  void endPreformatted();

  // A paragraph of the text ends here: a cell's or a table's mark, a line feed of preformatted text.
  void textBreak();

  // Text that shows is read: a paragraph ended before it begins one.
  void textShown();

  // A rule, or an empty paragraph of the editor's: a paragraph of its own, empty.
  void textRule();

  // A tag without a name, or of an element that holds none, read for the text.
  void readVoid(const QString &name);

  // A character of text read for the text, as the reader keeps it.
  void readCharacter(QChar c);

  using Changes = std::vector<std::pair<std::pair<int, int>, QString>>;

  // What the bounds change of the attributes of an element (which holds no text, when
  // holdsNoText), and what the attributes name of its size, as kept.
  Changes attributeChanges(const std::vector<Attribute> &attributes, bool holdsNoText, ElementFacts &facts);

  // boundedStyle of a style attribute, what it names taken into facts. The first style of an
  // element is read into facts as they were made (nothing read into them yet): its outcome is
  // kept for the next element with the same style, as a body the toolkit wrote repeats a few
  // styles on every paragraph and cell.
  QString boundedAttributeStyle(const QString &css, bool keepEmptyParagraph, StyleFacts &facts, bool fresh);

  // What the attributes name of how the reader reads the white space of the element's text, and
  // whether it is an empty paragraph: no changes.
  static Changes textFacts(const std::vector<Attribute> &attributes, ElementFacts &facts);

  // A cell opened in the row on top: its column span is cut to what is left of the columns its
  // row may span (at least one), and counted into the row. The toolkit pads every row to the
  // widest, so spans adding up in one row would hold the layout however few the cells.
  void boundRowColumns(const std::vector<Attribute> &attributes, Changes &changes, ElementFacts &facts);

  // Whether what follows the start tag just read is at most a line break and the element's end
  // tag: an empty paragraph as the editor writes it, styled -qt-paragraph-type: empty, which
  // hides nothing there.
  bool holdsNoText(const QString &name) const;

  void applyChanges(const Changes &changes);

  // Leaves out the tag at start..m_pos (an end tag: up to where the reading stands); a block's tag
  // leaves a blank, so that the words on either side stay apart.
  void drop(int start, bool block) { drop(start, std::min(m_pos, m_length), block); }
  void drop(int start, int end, bool block);

  // --- the budgets for the whole body ------------------------------------------------------------

  // Counts the work of the style sheets read so far on the element of the tag read now (the reader
  // applies them to every element it reads, shown or not), and counts it among its parent's
  // elements; the element's place among its siblings goes into place (its index, and the widest of
  // those around it). False when that passes the budget.
  bool admitStyled(const QString &name, const std::vector<Attribute> &attributes, std::pair<int, int> &place);

  bool shown() const { return m_open.empty() || !m_open.back().hidden; }

  // How the text of the element open now is laid out.
  const Metrics &inherited() const { return m_open.empty() ? m_base : m_open.back().metrics; }

  // Whether the reader may keep the line feeds of the text read now, each then a block: where the
  // white space of the element open keeps them, or in any block but the body where a style sheet
  // keeps them in elements not known by their names.
  bool keepsLineFeeds() const;

  // The body passed a budget of the whole body: the pass ends here, and the body is shown in its
  // plain form (plainBody) instead.
  void startPlain() { m_plain = true; }

  // Whether the budgets are counted: in the pass that writes, but over a plain form as plainBody
  // writes it, which holds every line of its text whatever they add up to.
  bool counting() const { return !m_readingSheets && !m_readingText && !m_plainForm; }

  // --- the model of open elements ----------------------------------------------------------------

  Kind topKind() const { return m_open.empty() ? Kind::Other : m_open.back().kind; }

  // Closes what the reader closes before it opens an element of this type (QTextHtmlParser's
  // resolveParent): cells and rows outside a table get one made for them, a paragraph closes the
  // paragraph it is in with the inline elements in it, paragraphs and list items do not nest
  // directly, and rows, cells, sections, captions and definitions close what stands between them
  // and the element that may hold them. An element made for one counts into the budgets as the
  // tag read now.
  void resolveParent(ElementType type);

  void pushMade(const QString &name, ElementType type);

  // Whether an element of this kind opened now keeps its tags: inside kept elements only, within
  // the depths, and never once the body passed a budget.
  bool mayKeep(Kind kind) const;

  void push(const QString &name, ElementType type, bool kept, const Metrics &metrics, TextSpace textSpace,
            int widestIndex = 0, bool frame = false);

  // What an element of the type (of a table the reader makes a frame of, when frame) counts as in
  // the budgets: such a table, and the rows and cells in it, are no table's but blocks of a frame,
  // which the layout lays out as it lays out blocks.
  ElementType countedType(ElementType type, bool frame) const;

  void popTo(int size);

  QString m_out;
  int m_copied = 0;
  bool m_changed = false;
  int m_run = 0;
  int m_paragraph = 0;
  QChar m_previous;    // the last character of text
  int m_deferred = 0;  // characters a full run's mark has been put off for, inside a cluster
  bool m_simplified = false;
  bool m_picturesLeftOut = false;
  std::vector<Open> m_open;
  int m_topChildren = 0;  // elements read outside every other
  QHash<QString, int> m_names;
  std::array<int, static_cast<int>(Kind::Void) + 1> m_kinds{};
  int m_keptTables = 0;
  int m_pictures = 0;  // pictures shown so far
  // Whether text read now goes into a style sheet (the innermost element is a style element), the
  // sheet read so far (its text as the reader reads it) and where it began (-1: no sheet).
  bool m_inSheet = false;
  QString m_sheet;
  int m_sheetStart = -1;
  // Whether this pass only reads the style sheets, and what they name (of the whole body, when
  // the pass writes).
  bool m_readingSheets = false;
  StyleFacts m_sheets;
  QHash<QString, TextSpace> m_sheetSpaces;  // what the style sheets name of white space
  bool m_linesKeptSomewhere = false;        // in elements not known by their names
  // The style attributes bounded so far (boundedAttributeStyle), by whether they may keep an
  // empty paragraph: as many as KeptStyles of up to KeptStyleLength characters.
  struct KeptStyle {
    QString bounded;
    StyleFacts facts;
  };
  static constexpr int KeptStyles = 4096;
  static constexpr int KeptStyleLength = 1024;
  std::array<QHash<QString, KeptStyle>, 2> m_keptStyles;
  Metrics m_base;  // of text outside every element
  // What the markup counts into the budgets of the whole body so far.
  MarkupCounts m_counts;
  // Whether the body passed a budget (the pass then ends), and whether the pass reads a plain form
  // as plainBody writes it.
  bool m_plain = false;
  bool m_plainForm = false;
  // Where the tag read now begins; whether it was a block's (or a table's) tag; where the text
  // after the last tag begins.
  int m_tagStart = 0;
  bool m_lastTagBlock = false;
  int m_textNode = 0;
  // Whether an element that lost its tags began or ended a paragraph since the last text, and
  // whether the paragraph written now holds text that shows.
  bool m_pendingBreak = false;
  bool m_blockHasText = false;
  // The signs of the joined lines read now (null ones outside them).
  BoundMarks::JoinedSigns m_signs;
  // Where the text of the body is read (readText): the text so far, whether a paragraph ended
  // since its last text and whether the paragraph holds any, how the next blank is taken, and
  // whether a line feed right after <pre>, or the line break of the editor's empty paragraph,
  // is to be left out.
  bool m_readingText = false;
  QString m_text;
  bool m_textBoundary = false;
  bool m_textContent = false;
  Blanks m_blanks = Blanks::Drop;
  bool m_skipLineFeed = false;
  bool m_skipLineBreak = false;
  // Whether the paragraph read now is the empty one a line feed of preformatted text began; and
  // the last such line feed, when nothing but it has been read since (no tag nor character):
  // where the text stood before it, and how. The reader leaves out the line feed that ends the
  // text right before the end tag of a preformatted block (the block's end ends the line
  // already).
  bool m_lineFeedParagraph = false;
  struct LastLineFeed {
    int textSize = -1;  // -1: none
    bool textBoundary = false;
    bool textContent = false;
    Blanks blanks = Blanks::Drop;
    bool lineFeedParagraph = false;
  } m_lastLineFeed;
};

// Whether the body may hold a style element: a tag whose name is "style", after blanks and a
// quote as the reader allows them, or written with character references (never with named ones,
// none of which gives a letter).
bool maySheet(const QString &html);

}  // namespace BodyMarkup
