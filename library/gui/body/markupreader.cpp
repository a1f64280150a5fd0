/*
 * Splits HTML into the small pieces a reader of tags needs: blanks, words, character references
 * and attribute lists, along with the tables that classify element names and characters. The
 * methods share one cursor, m_pos, which moves through m_in and does not pass m_length. An
 * attribute list is read key by key through word, which copies plain text at once and hands the
 * rest to decodedWord; that one calls entity for each reference it decodes. Input that breaks the
 * rules raises no error: a bad reference becomes a literal ampersand and an unclosed quote runs to
 * the end of the input.
 */
#include "markupreader.h"

#include <array>
#include <utility>

namespace BodyMarkup {

// Looks the name up exactly as given, and the keys are all lower case, so the caller has to lower
// the name first. The table is built once, on the first call.
ElementType elementType(const QString &name) {
  static const QHash<QString, ElementType> types = [] {
    QHash<QString, ElementType> table;
    // Kind::Other because allowedIn sets no nesting rule for these; only their display matters
    // here.
    for (const char *block : {"blockquote", "center", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ol", "pre", "ul"})
      table.insert(QLatin1String(block), {Kind::Other, Display::Block});
    for (const char *hidden : {"link", "script", "style", "title"})
      table.insert(QLatin1String(hidden), {Kind::Other, Display::None});
    for (const char *section : {"tbody", "tfoot", "thead"})
      table.insert(QLatin1String(section), {Kind::TableSection, Display::Table});
    table.insert(QStringLiteral("table"), {Kind::Table, Display::Table});
    table.insert(QStringLiteral("tr"), {Kind::Row, Display::Table});
    // Cells display as blocks, while tables, sections and rows display as Table.
    table.insert(QStringLiteral("td"), {Kind::Cell, Display::Block});
    table.insert(QStringLiteral("th"), {Kind::HeaderCell, Display::Block});
    table.insert(QStringLiteral("caption"), {Kind::Caption, Display::Block});
    table.insert(QStringLiteral("dl"), {Kind::DefinitionList, Display::Block});
    table.insert(QStringLiteral("dt"), {Kind::Term, Display::Block});
    table.insert(QStringLiteral("dd"), {Kind::Definition, Display::Block});
    table.insert(QStringLiteral("body"), {Kind::Body, Display::Block});
    // Shares its kind with body, so the nesting rules treat the two alike.
    table.insert(QStringLiteral("qt"), {Kind::Body, Display::Block});
    table.insert(QStringLiteral("head"), {Kind::Head, Display::None});
    table.insert(QStringLiteral("p"), {Kind::Paragraph, Display::Block});
    table.insert(QStringLiteral("li"), {Kind::ListItem, Display::Block});
    // Elements that never hold others: the reader closes them at once.
    for (const char *empty : {"br", "img"})
      table.insert(QLatin1String(empty), {Kind::Void, Display::Inline});
    // Holds nothing, like br and img, but is a block, so it is kept apart from the inline ones
    // above.
    table.insert(QStringLiteral("hr"), {Kind::Void, Display::Block});
    table.insert(QStringLiteral("meta"), {Kind::Void, Display::None});
    return table;
  }();
  // An unknown name is no error: it yields a default-constructed ElementType.
  return types.value(name);
}

// Judges one direct parent and child pair and reads no other state. A cell straight inside a table
// is refused, for example, since only a row may hold it.
bool allowedIn(Kind child, Kind parent) {
  switch (child) {
  case Kind::Definition:
    return parent == Kind::Term || parent == Kind::DefinitionList;
  case Kind::Term:
    return parent == Kind::DefinitionList;
  case Kind::Row:
    return parent == Kind::Table || parent == Kind::TableSection;
  case Kind::Cell:
  case Kind::HeaderCell:
    return parent == Kind::Row;
  case Kind::TableSection:
  case Kind::Caption:
    return parent == Kind::Table;
  case Kind::Body:
    return parent != Kind::Head;
  // Paragraphs and list items end up here too, so true does not mean that they nest freely:
  // BodyPass::resolveParent applies further rules to them.
  default:
    return true;
  }
}

// Tells where a line may break. The zero width space is listed by its code because QChar::isSpace
// does not count it as white space; the no-break space is left out on purpose, as no line breaks
// there.
bool isBreak(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
         c == QLatin1Char('\f') || c.unicode() == 0x200b;
}

// QChar::isSpace is also true for the no-break space and the paragraph separator; neither may
// vanish into a run of blanks, so both are taken out again.
bool folds(QChar c) { return c.isSpace() && c != QChar::Nbsp && c != QChar::ParagraphSeparator; }

// Unlike folds, this also passes over no-break spaces. It stops at a paragraph separator, or at
// the end of the input.
void MarkupReader::eatSpace() {
  while (m_pos < m_length && m_in.at(m_pos).isSpace() && m_in.at(m_pos) != QChar(QChar::ParagraphSeparator))
    ++m_pos;
}

// Expects m_pos just after the ampersand. On success the cursor stands after the semicolon and the
// result is one character, or two for a surrogate pair; otherwise the cursor goes back and a plain
// ampersand is returned, so that what follows is read as ordinary text.
QString MarkupReader::entity() {
  const int recover = m_pos;
  int length = 0;
  bool failed = false;
  while (m_pos < m_length) {
    const QChar c = m_in.at(m_pos++);
    // Up to eight characters and the semicolon fit: "thetasym;" takes exactly nine, and a tenth
    // character fails. Reaching the end of the input is no failure, so "amp" as the last text
    // still resolves.
    if (c.isSpace() || m_pos - recover > 9) {
      failed = true;
      break;
    }
    if (c == QLatin1Char(';'))
      break;
    ++length;
  }
  if (!failed) {
    const QStringRef name = m_in.midRef(recover, length);
    // Tried before the larger table, which lacks these names. They give their real character even
    // when m_resolveReferences is off. Case counts: "AMP" matches, "Amp" does not.
    static const std::array<std::pair<const char *, char>, 10> ascii = {{{"amp", '&'},
                                                                         {"AMP", '&'},
                                                                         {"lt", '<'},
                                                                         {"LT", '<'},
                                                                         {"gt", '>'},
                                                                         {"GT", '>'},
                                                                         {"quot", '"'},
                                                                         {"QUOT", '"'},
                                                                         {"apos", '\''},
                                                                         {"percnt", '%'}}};
    for (const auto &[text, character] : ascii)
      if (name == QLatin1String(text))
        return QString(QLatin1Char(character));
    // Without m_resolveReferences a replacement character stands in, so the length of the text is
    // the same either way. One QChar is enough, as no value in the table exceeds 0xffff.
    if (isNamedReference(name))
      return QString(
          QChar(m_resolveReferences ? namedReferences().value(name.toString()) : int(QChar::ReplacementCharacter)));
    // The length check guarantees a character after the number sign, which digits.at(0) below
    // relies on.
    if (length > 1 && name.at(0) == QLatin1Char('#')) {
      QStringRef digits = name.mid(1);
      int base = 10;
      // "#x41" leaves "41" in base 16, hence 65, the letter A. With "#x" alone nothing is left to
      // convert, ok stays false and the reference is taken as text.
      if (digits.at(0).toLower() == QLatin1Char('x')) {
        digits = digits.mid(1);
        base = 16;
      }
      bool ok = false;
      const uint code = digits.toUInt(&ok, base);
      if (ok) {
        if (code >= 0x80 && code < 0xa0)
          return QString(QChar(QChar::ReplacementCharacter));
        // "#128512" is 0x1f600, beyond one UTF-16 unit, and becomes the pair 0xd83d 0xde00.
        if (QChar::requiresSurrogates(code))
          return QString(QChar(QChar::highSurrogate(code))) + QChar(QChar::lowSurrogate(code));
        return QString(QChar(code));
      }
    }
  }
  m_pos = recover;
  return QStringLiteral("&");
}

// The checks on length and characters come first to spare building a QString for text that cannot
// be a name. No name in the table is longer than eight characters, so a longer one added there
// would not be found.
bool MarkupReader::isNamedReference(const QStringRef &name) {
  if (name.isEmpty() || name.size() > 8)
    return false;
  for (QChar c : name)
    if (!c.isLetterOrNumber() || c.unicode() > 0x7f)
      return false;
  return namedReferences().contains(name.toString());
}

// Reads a quoted or bare word and returns at most limit UTF-16 units of it. The cursor passes the
// whole word even when the text is cut, so the reading goes on at the right place.
QString MarkupReader::word(int limit, bool skipBlanks) {
  // Most words hold no character reference and begin with no blank to leave out: their text is
  // as it stands, read at once.
  const int start = m_pos;
  const QChar quote = at(QLatin1Char('"')) || at(QLatin1Char('\'')) ? m_in.at(m_pos) : QChar();
  const int begin = quote.isNull() ? m_pos : m_pos + 1;
  int end = begin;
  bool asItStands = true;
  if (!quote.isNull()) {
    while (end < m_length && m_in.at(end) != quote) {
      // Only double quotes and bare words decode references; in single quotes an ampersand is
      // plain text, as in decodedWord.
      asItStands = asItStands && !(quote == QLatin1Char('"') && m_in.at(end) == QLatin1Char('&'));
      ++end;
    }
    // A closing quote is passed over; when there is none, the word takes the rest of the input and
    // the cursor stops at its end.
    m_pos = std::min(end + 1, m_length);
  } else {
    while (end < m_length) {
      const QChar c = m_in.at(end);
      // A slash before ">" ends the word only if more input follows. With "x/>" at the very end, 1
      // + 2 < 3 is false, so the word is "x/".
      if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('=') || c.isSpace() ||
          (c == QLatin1Char('/') && end + 2 < m_length && m_in.at(end + 1) == QLatin1Char('>')))
        break;
      asItStands = asItStands && c != QLatin1Char('&');
      ++end;
    }
    m_pos = end;
  }
  if (asItStands && !(skipBlanks && begin < end && m_in.at(begin).unicode() <= 0x20))
    return m_in.mid(begin, std::min(end - begin, limit));
  // The scan above has moved the cursor, so it is set back to the opening quote or first character
  // before the word is read again.
  m_pos = start;
  return decodedWord(limit, skipBlanks);
}

// The slow path of word, character by character. It has to end words at the same places as the
// scan there, or the cursor would depend on whether a word holds a reference.
QString MarkupReader::decodedWord(int limit, bool skipBlanks) {
  QString text;
  // Once the limit is reached characters are dropped but still read. Leading blanks are tested
  // after decoding, so "&#32;x" gives "x" when skipBlanks is set.
  const auto add = [&](QChar c) {
    if (text.size() < limit && !(skipBlanks && text.isEmpty() && c.unicode() <= 0x20))
      text += c;
  };
  const auto addEntity = [&] {
    for (QChar c : entity())
      add(c);
  };
  if (at(QLatin1Char('"'))) {
    ++m_pos;
    while (m_pos < m_length) {
      const QChar c = m_in.at(m_pos++);
      if (c == QLatin1Char('"'))
        break;
      // A failed reference rewinds to just after the ampersand, so a closing quote that entity ran
      // over is still found by this loop.
      if (c == QLatin1Char('&'))
        addEntity();
      else
        add(c);
    }
  } else if (at(QLatin1Char('\''))) {
    ++m_pos;
    while (m_pos < m_length) {
      const QChar c = m_in.at(m_pos++);
      if (c == QLatin1Char('\''))
        break;
      add(c);
    }
  } else {
    while (m_pos < m_length) {
      const QChar c = m_in.at(m_pos++);
      if (c == QLatin1Char('>') || (c == QLatin1Char('/') && prefix(QLatin1Char('>'), 1)) || c == QLatin1Char('<') ||
          c == QLatin1Char('=') || c.isSpace()) {
        // Gives the ending character back, since the caller has to see the ">", "=" or blank
        // itself.
        --m_pos;
        break;
      }
      if (c == QLatin1Char('&'))
        addEntity();
      else
        add(c);
    }
  }
  return text;
}

// Leaves the cursor after the first c, or at the end of the input if there is none.
void MarkupReader::skipPast(QChar c) {
  while (m_pos < m_length && m_in.at(m_pos++) != c) {
  }
}

// Appends the attributes in the order written, repeated names included, and leaves the ">" or "/"
// that ends the list for the caller.
void MarkupReader::readAttributes(std::vector<Attribute> &attributes) {
  while (m_pos < m_length) {
    eatSpace();
    if (prefix(QLatin1Char('>'), 0) || prefix(QLatin1Char('/'), 0))
      break;
    const QString key = word(64).toLower();
    // A stray "=" or "<" gives an empty key without moving the cursor; going on would loop
    // forever.
    if (key.isEmpty())
      break;
    eatSpace();
    if (!at(QLatin1Char('='))) {
      // An attribute without "=" counts as set to "1" and is given no value range.
      attributes.push_back({key, QStringLiteral("1")});
      continue;
    }
    ++m_pos;
    eatSpace();
    // The range covers the value as written, quotes included, so that it can be replaced in the
    // input: for w="5" starting at 0 it is 2 to 5, while the value is just 5. A value cut to its
    // limit still has its full range.
    const int valueStart = m_pos;
    const QString value = word(key == QLatin1String("style") ? StyleLimit : ValueLimit, true);
    attributes.push_back({key, value, valueStart, m_pos});
  }
}

// Names are case-sensitive: "Dagger" and "dagger" are different characters. The table is built on
// first use and shared by all readers.
const QHash<QString, int> &MarkupReader::namedReferences() {
  static const QHash<QString, int> names = [] {
    // The order of the entries is free, as they go into a hash; of two with the same name the
    // later would win.
    static const std::pair<const char *, int> references[] = {
        {"AElig", 0xc6},     {"Aacute", 0xc1},   {"Acirc", 0xc2},    {"Agrave", 0xc0},   {"Alpha", 0x391},
        {"Aring", 0xc5},     {"Atilde", 0xc3},   {"Auml", 0xc4},     {"Beta", 0x392},    {"Ccedil", 0xc7},
        {"Chi", 0x3a7},      {"Dagger", 0x2021}, {"Delta", 0x394},   {"ETH", 0xd0},      {"Eacute", 0xc9},
        {"Ecirc", 0xca},     {"Egrave", 0xc8},   {"Epsilon", 0x395}, {"Eta", 0x397},     {"Euml", 0xcb},
        {"Gamma", 0x393},    {"Iacute", 0xcd},   {"Icirc", 0xce},    {"Igrave", 0xcc},   {"Iota", 0x399},
        {"Iuml", 0xcf},      {"Kappa", 0x39a},   {"Lambda", 0x39b},  {"Mu", 0x39c},      {"Ntilde", 0xd1},
        {"Nu", 0x39d},       {"OElig", 0x152},   {"Oacute", 0xd3},   {"Ocirc", 0xd4},    {"Ograve", 0xd2},
        {"Omega", 0x3a9},    {"Omicron", 0x39f}, {"Oslash", 0xd8},   {"Otilde", 0xd5},   {"Ouml", 0xd6},
        {"Phi", 0x3a6},      {"Pi", 0x3a0},      {"Prime", 0x2033},  {"Psi", 0x3a8},     {"Rho", 0x3a1},
        {"Scaron", 0x160},   {"Sigma", 0x3a3},   {"THORN", 0xde},    {"Tau", 0x3a4},     {"Theta", 0x398},
        {"Uacute", 0xda},    {"Ucirc", 0xdb},    {"Ugrave", 0xd9},   {"Upsilon", 0x3a5}, {"Uuml", 0xdc},
        {"Xi", 0x39e},       {"Yacute", 0xdd},   {"Yuml", 0x178},    {"Zeta", 0x396},    {"aacute", 0xe1},
        {"acirc", 0xe2},     {"acute", 0xb4},    {"aelig", 0xe6},    {"agrave", 0xe0},   {"alefsym", 0x2135},
        {"alpha", 0x3b1},    {"and", 0x2227},    {"ang", 0x2220},    {"aring", 0xe5},    {"asymp", 0x2248},
        {"atilde", 0xe3},    {"auml", 0xe4},     {"bdquo", 0x201e},  {"beta", 0x3b2},    {"brvbar", 0xa6},
        {"bull", 0x2022},    {"cap", 0x2229},    {"ccedil", 0xe7},   {"cedil", 0xb8},    {"cent", 0xa2},
        {"chi", 0x3c7},      {"circ", 0x2c6},    {"clubs", 0x2663},  {"cong", 0x2245},   {"copy", 0xa9},
        {"crarr", 0x21b5},   {"cup", 0x222a},    {"curren", 0xa4},   {"dArr", 0x21d3},   {"dagger", 0x2020},
        {"darr", 0x2193},    {"deg", 0xb0},      {"delta", 0x3b4},   {"diams", 0x2666},  {"divide", 0xf7},
        {"eacute", 0xe9},    {"ecirc", 0xea},    {"egrave", 0xe8},   {"empty", 0x2205},  {"emsp", 0x2003},
        {"ensp", 0x2002},    {"epsilon", 0x3b5}, {"equiv", 0x2261},  {"eta", 0x3b7},     {"eth", 0xf0},
        {"euml", 0xeb},      {"euro", 0x20ac},   {"exist", 0x2203},  {"fnof", 0x192},    {"forall", 0x2200},
        {"frac12", 0xbd},    {"frac14", 0xbc},   {"frac34", 0xbe},   {"frasl", 0x2044},  {"gamma", 0x3b3},
        {"ge", 0x2265},      {"hArr", 0x21d4},   {"harr", 0x2194},   {"hearts", 0x2665}, {"hellip", 0x2026},
        {"iacute", 0xed},    {"icirc", 0xee},    {"iexcl", 0xa1},    {"igrave", 0xec},   {"image", 0x2111},
        {"infin", 0x221e},   {"int", 0x222b},    {"iota", 0x3b9},    {"iquest", 0xbf},   {"isin", 0x2208},
        {"iuml", 0xef},      {"kappa", 0x3ba},   {"lArr", 0x21d0},   {"lambda", 0x3bb},  {"lang", 0x2329},
        {"laquo", 0xab},     {"larr", 0x2190},   {"lceil", 0x2308},  {"ldquo", 0x201c},  {"le", 0x2264},
        {"lfloor", 0x230a},  {"lowast", 0x2217}, {"loz", 0x25ca},    {"lrm", 0x200e},    {"lsaquo", 0x2039},
        {"lsquo", 0x2018},   {"macr", 0xaf},     {"mdash", 0x2014},  {"micro", 0xb5},    {"middot", 0xb7},
        {"minus", 0x2212},   {"mu", 0x3bc},      {"nabla", 0x2207},  {"nbsp", 0xa0},     {"ndash", 0x2013},
        {"ne", 0x2260},      {"ni", 0x220b},     {"not", 0xac},      {"notin", 0x2209},  {"nsub", 0x2284},
        {"ntilde", 0xf1},    {"nu", 0x3bd},      {"oacute", 0xf3},   {"ocirc", 0xf4},    {"oelig", 0x153},
        {"ograve", 0xf2},    {"oline", 0x203e},  {"omega", 0x3c9},   {"omicron", 0x3bf}, {"oplus", 0x2295},
        {"or", 0x2228},      {"ordf", 0xaa},     {"ordm", 0xba},     {"oslash", 0xf8},   {"otilde", 0xf5},
        {"otimes", 0x2297},  {"ouml", 0xf6},     {"para", 0xb6},     {"part", 0x2202},   {"permil", 0x2030},
        {"perp", 0x22a5},    {"phi", 0x3c6},     {"pi", 0x3c0},      {"piv", 0x3d6},     {"plusmn", 0xb1},
        {"pound", 0xa3},     {"prime", 0x2032},  {"prod", 0x220f},   {"prop", 0x221d},   {"psi", 0x3c8},
        {"rArr", 0x21d2},    {"radic", 0x221a},  {"rang", 0x232a},   {"raquo", 0xbb},    {"rarr", 0x2192},
        {"rceil", 0x2309},   {"rdquo", 0x201d},  {"real", 0x211c},   {"reg", 0xae},      {"rfloor", 0x230b},
        {"rho", 0x3c1},      {"rlm", 0x200f},    {"rsaquo", 0x203a}, {"rsquo", 0x2019},  {"sbquo", 0x201a},
        {"scaron", 0x161},   {"sdot", 0x22c5},   {"sect", 0xa7},     {"shy", 0xad},      {"sigma", 0x3c3},
        {"sigmaf", 0x3c2},   {"sim", 0x223c},    {"spades", 0x2660}, {"sub", 0x2282},    {"sube", 0x2286},
        {"sum", 0x2211},     {"sup", 0x2283},    {"sup1", 0xb9},     {"sup2", 0xb2},     {"sup3", 0xb3},
        {"supe", 0x2287},    {"szlig", 0xdf},    {"tau", 0x3c4},     {"there4", 0x2234}, {"theta", 0x3b8},
        {"thetasym", 0x3d1}, {"thinsp", 0x2009}, {"thorn", 0xfe},    {"tilde", 0x2dc},   {"times", 0xd7},
        {"trade", 0x2122},   {"uArr", 0x21d1},   {"uacute", 0xfa},   {"uarr", 0x2191},   {"ucirc", 0xfb},
        {"ugrave", 0xf9},    {"uml", 0xa8},      {"upsih", 0x3d2},   {"upsilon", 0x3c5}, {"uuml", 0xfc},
        {"weierp", 0x2118},  {"xi", 0x3be},      {"yacute", 0xfd},   {"yen", 0xa5},      {"yuml", 0xff},
        {"zeta", 0x3b6},     {"zwj", 0x200d},    {"zwnj", 0x200c}};
    QHash<QString, int> table;
    for (const auto &[name, character] : references)
      table.insert(QLatin1String(name), character);
    return table;
  }();
  return names;
}

}  // namespace BodyMarkup
