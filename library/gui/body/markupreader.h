#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringRef>

#include <limits>
#include <vector>

// How the toolkit's HTML reader (QTextHtmlParser) reads a body: its tags, words, character
// references and white space, and which elements it lets hold which. The markup pass
// (markuppass.h) reads a body by these rules, so that it sees the elements the toolkit will make.
namespace BodyMarkup {

// The elements whose kind changes how the toolkit's reader nests them.
enum class Kind {
  Other,
  Table,
  Row,
  Cell,
  HeaderCell,
  TableSection,
  Caption,
  DefinitionList,
  Term,
  Definition,
  Body,
  Head,
  Paragraph,
  ListItem,
  Void
};

// How the toolkit's reader displays an element: blocks end a paragraph's implied close, and what
// is not displayed (the head, style sheets, the title) is no text to break.
enum class Display { Inline, Block, Table, None };

struct ElementType {
  Kind kind = Kind::Other;
  Display display = Display::Inline;
};

// The element type of a tag name (lower case) as the toolkit's reader knows it; unknown names are
// inline elements like any other.
ElementType elementType(const QString &name);

// Whether the reader lets an element of kind child sit directly in one of kind parent (else it
// closes elements until it does, or up to the top).
bool allowedIn(Kind child, Kind parent);

// Whether a run of text may break at the character: white space, or a zero width space.
bool isBreak(QChar c);

// Whether the reader folds the character into a run of white space (outside preformatted text).
bool folds(QChar c);

// The paragraph break of the text of a body.
constexpr QChar ParagraphBreak(QChar::ParagraphSeparator);

// An attribute as the reader reads it: its name in lower case, its value, and where the value
// stands (-1 for a name without a value, which the reader gives the value "1").
struct Attribute {
  QString key;
  QString value;
  int start = -1;
  int end = -1;
};

// Reads a body's markup from a place on as the toolkit's reader does: a pass over the body stands
// on m_pos, and each call reads what stands there and moves past it.
class MarkupReader {
public:
  explicit MarkupReader(const QString &html) : m_in(html), m_length(html.size()) {}

protected:
  bool at(QChar c) const { return m_pos < m_length && m_in.at(m_pos) == c; }

  // As the reader tests a prefix: the current character, with room for lookahead more.
  bool prefix(QChar c, int lookahead) const { return m_pos + lookahead < m_length && m_in.at(m_pos) == c; }

  // Reads past white space (but a paragraph separator).
  void eatSpace();

  // A character reference after "&" (m_pos past it): its text when the reader resolves it, else
  // "&" with m_pos back where it was. Named references other than the ASCII ones give a
  // replacement character (only whether the text is one of a few ASCII names or numbers matters),
  // but where the text of the body is read.
  QString entity();

  // Whether the reader knows the name as a character reference. The names are the HTML 4 set;
  // what matters to the bounds is only that a known name ends at its ";" and resolves to no ASCII
  // letter, and the text of a body (readText) has the character it stands for.
  static bool isNamedReference(const QStringRef &name);

  // The HTML 4 character references, each with the character it stands for.
  static const QHash<QString, int> &namedReferences();

  // One word as the reader reads it (quoted, or up to what ends a word), decoded; at most limit
  // characters of it are kept (the rest is read and left out), after its leading blanks when
  // skipBlanks.
  QString word(int limit = std::numeric_limits<int>::max(), bool skipBlanks = false);

  // A word read character by character, its character references resolved.
  QString decodedWord(int limit, bool skipBlanks);

  // Reads past the next c.
  void skipPast(QChar c);

  // A style is read whole (up to a length no real one reaches) to find a data: address in it; of
  // other values the start tells: a number, or an address and its scheme (after blanks).
  static constexpr int StyleLimit = 65536;
  static constexpr int ValueLimit = 4096;

  // Reads the attributes of a start tag, after its name and the white space after it.
  void readAttributes(std::vector<Attribute> &attributes);

  const QString &m_in;
  const int m_length;
  int m_pos = 0;
  // Whether a named character reference reads as the character it stands for (where the text of
  // the body is read), else as a replacement character.
  bool m_resolveReferences = false;
};

}  // namespace BodyMarkup
