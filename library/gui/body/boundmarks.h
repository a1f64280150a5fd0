#pragma once

#include <QString>
#include <QTextFormat>

#include <memory>

class QMimeData;
class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextCursor;

// The characters the bounds put into a body only so that the toolkit can lay it out (see
// boundedbody.h): a zero width space where a long run may break, a zero width space and a
// paragraph separator where a long paragraph is split in two, and a zero width space before
// joined lines. Each is written as an anchor whose
// name no body can know (it is
// made anew for each run of the program), so that the toolkit's document tells them apart from
// the body's own characters: what is saved, copied, exported or printed is the body without
// them. The text typed next to one never takes its name (the editor sees to that), and if it
// did, the name is taken off the text on the way out.
namespace BoundMarks {

// The environment variable that gives a process of the program's (its layout worker) the
// program's names of the marks, so that it reads the marks in a body the program sends it.
constexpr const char *PrefixVariable = "QUORVANE_MARK_PREFIX";
// The start of the marks' names in this run of the program.
const QString &markNamePrefix();

// The HTML of a place to break a run, and of a paragraph split in two: the first part ends in
// the mark, and the separator after it carries the mark's name.
const QString &breakHtml();
const QString &splitHtml();

// The signs of joined lines: the characters that stand for a line's end, for each line's end
// right after another (an empty line: a character of no width, or the sign of a line's end
// again) and for a tab, in a paragraph that holds none of them otherwise.
struct JoinedSigns {
  QChar lineEnd;
  QChar emptyLine;
  QChar tab;
  bool isNull() const { return lineEnd.isNull(); }
};

// The HTML that begins a paragraph of joined lines: a paragraph whose line ends and tabs are each
// shown as a sign (the plain form of a simplified body shows its lines so past a number of them,
// where a line's end or a run of tabs would each cost the layout a line, see bodybounds.h); the
// mark itself is a zero width space, as a break is. Once the toolkit has read the HTML,
// markJoinedLines gives the text after the mark the format of joined lines (holdsSigns), and only
// in text of that format is a sign a sign: every output but printing makes each such sign the
// line's end (a line break) or the tab it stands for again, and leaves every other character as
// it is, a sign's character too.
QString joinedLinesHtml(JoinedSigns signs);
// The signs of the joined lines whose HTML (joinedLinesHtml) the text begins with, or null ones.
JoinedSigns joinedLinesSigns(const QStringRef &html);
// The length of the HTML of joined lines.
int joinedLinesHtmlLength();

// Whether the HTML names a mark: what no output of a document (its HTML) may hold.
bool namesMark(const QString &html);

// The HTML that begins a message's header block on a page of messages: an empty anchor of a name
// no body can know, which the toolkit gives to the block's first character, so that the page's
// bounds (ParsedBody::keepInPlace) draw that block as a header and no other. Like a mark's, its
// name is taken off the text on the way out.
const QString &headerHtml();
// Whether the block begins with the header of headerHtml: a message's header block.
bool beginsHeader(const QTextBlock &block);

// Gives the text of each paragraph of joined lines in the document (one the toolkit has just read
// from HTML, in which each such paragraph begins with the mark of joinedLinesHtml) the format of
// joined lines: its own format, with their signs and an object type of the bounds' own. The
// toolkit never gives that object type to text typed or pasted as text (it takes it off the
// format it types with) and no HTML can name it, so that no character the user types, pastes or
// receives is taken for a sign, wherever it stands; the editor also keeps the format of joined
// lines from the text pasted beside them, which the toolkit would give it.
void markJoinedLines(QTextDocument &document);
// Reads the HTML of a bounded body into the document (setHtml), the text of its joined lines, if
// any, marked as theirs (markJoinedLines).
void setHtml(QTextDocument &document, const QString &html);
// Whether the format carries the signs of joined lines: that of their text, or of text typed
// beside it that kept them (without the object type, so that its characters are no signs).
bool holdsSigns(const QTextCharFormat &format);

// Whether the document, or its characters from..to (to -1: the end), hold a mark.
bool hasMarks(const QTextDocument &document, int from = 0, int to = -1);

// The document without the marks, its paragraphs split by the bounds joined again: null when it
// holds none (the document is then as the body was). The copy asks the document for its
// resources.
std::unique_ptr<QTextDocument> unmarkedCopy(const QTextDocument &document);
// The document to print: its breaks are places to break that print nothing, the parts of a
// split paragraph print as lines of one paragraph, joined lines print as they are shown (each
// line's end a sign), and no character of a mark reaches the page.
// Null when the document holds no mark.
std::unique_ptr<QTextDocument> printableCopy(const QTextDocument &document);
// The same, made of the document itself where it is the caller's to change (one read only to be
// printed): its undo history goes with it.
void makePrintable(QTextDocument &document);

// The document's HTML (as the editors save it, UTF-8) and plain text without the marks.
QString html(const QTextDocument &document);
QString plainText(const QTextDocument &document);
// The characters plainText gives, counted without making the text.
int plainTextSize(const QTextDocument &document);

// The characters from..to that are marks: what the text there is longer than it leaves.
int markCount(const QTextDocument &document, int from, int to);
// The data the toolkit offers for the cursor's selection (plain text, HTML, OpenDocument text),
// without the marks; the data asks the cursor's document for pictures.
QMimeData *unmarkedMimeData(const QTextCursor &selection);

// Whether the format is that of a mark, and the format without it (nor the format of joined
// lines).
bool isMarked(const QTextCharFormat &format);
QTextCharFormat unmarked(QTextCharFormat format);

// The inline object a printable copy holds in place of a break: no size, nothing drawn.
constexpr int EmptyObjectType = QTextFormat::UserObject + 1;
// The object type of the text of joined lines (never on an object's character: text drawn as
// text), and the property of that format that holds their signs (line end, empty line, tab).
constexpr int JoinedLinesType = QTextFormat::UserObject + 2;
constexpr int JoinedSignsProperty = QTextFormat::UserProperty + 1;

}  // namespace BoundMarks
