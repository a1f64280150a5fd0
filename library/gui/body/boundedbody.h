#pragma once

#include "bodybounds.h"

#include <QString>

#include <functional>
#include <optional>

class QTextDocument;

// A body as every window shows it. First one linear pass that reads tags as the toolkit's reader
// does: inline elements nested past MaximumDepth, and tables past MaximumTableDepth, lose their
// tags (with the tags of what they hold), their text staying where it was; runs of text longer
// than MaximumWordLength without a break get a zero width space, and paragraphs longer than
// MaximumParagraphLength (pictures counted in) are split, both as marks that the outputs take out
// again (boundmarks.h), never before a character of white space; pictures past MaximumPictures
// lose their tags; cell spans, widths, heights, cell padding and spacing and borders out of
// bounds are set to the bound (a column span to what is left of its row's columns), and so are
// the sizes a style attribute or a style sheet names; an attribute whose value is a data:
// address, and a style attribute or style sheet naming one, lose their value; a style that would
// hide the text it styles (-qt-paragraph-type: empty, anywhere but on an element holding at most
// a line break) loses that declaration. Where an element that lost its tags would have begun a
// paragraph, or a table's cell, the text goes on on a new line (a line break). Where the markup
// would pass a budget for the whole body, or nests a block past MaximumDepth, the body is shown in
// its plain form: plainBody of its text as the toolkit's reader makes it, read from every element
// however deep. Then the toolkit reads what the pass let through into document (which must not be
// laid out yet: a new TextDocument, or one no window shows), and the document is walked
// (parsedbody.h), while the worker lays what the pass let through out (layouttrial.h; not for a
// TextDocument that reads no pictures, which is only written out again); past a budget for the
// whole body, or where that layout did not end in its time, the document is given the plain form
// of its own text instead (plainBody of its text without the marks). simplified is set whenever the body
// shown is not the body as it came; everything else is kept as it is, so a body within the bounds
// comes back unchanged (the same text) and document holds it as setHtml would have read it, the
// text of its joined lines, if any, marked as theirs (BoundMarks::markJoinedLines). Applying it
// twice changes nothing more.
BoundedBody boundBody(const QString &html, QTextDocument &document);

// The same, read into a document of the windows' kind (TextDocument) that the caller does not
// get: for a caller that hands the HTML on (a page joining bodies, a text edit of its own).
BoundedBody boundBody(const QString &html);

// The same for a part of a page, read to be written out again: where the markup pass gives the
// body's plain form, that form alone, not read (document is left as it was), as the caller hands
// its HTML on as it stands.
BoundedBody boundPart(const QString &html, QTextDocument &document);

// A page that joins messages' header blocks and bodies in one text, read into document as
// boundBody reads a body, and then drawn only in its own places: every value of it that would
// draw a body over a header line, its own message's or another's, or out of sight is bounded
// (ParsedBody::keepInPlace). Where that changed anything, the page is told simplified: the form
// shown is not the bodies as they came. html is what the toolkit read, before those bounds; the
// page's text is the same with them as without.
BoundedBody boundPage(const QString &html, QTextDocument &document);
// The same, the page held to keep as the toolkit first read it (before it is walked or its layout
// waited for): nothing when keep refuses it, and the layout tried for it is then given up.
std::optional<BoundedBody> boundPage(const QString &html, QTextDocument &document,
                                     const std::function<bool(const QTextDocument &)> &keep);

// The plain form of a body from its markup alone (the text the toolkit's reader would make of it,
// read by the markup pass): for a body that was not read, its reading given up as slow.
BoundedBody plainMarkupBody(const QString &html);

// The HTML of boundBody.
QString boundedBodyHtml(const QString &html);

// The markup pass of boundBody alone (the body is not read by the toolkit nor walked): the bounds
// of each element, and the plain form where the markup passes a budget of the whole body (without
// plainForm, only that it passed one: plain, and no HTML).
BoundedBody boundMarkup(const QString &html, bool plainForm = true);

// A name or subject as a message's header block shows it: cut to MaximumHeaderLength characters
// with an ellipsis after it when longer, otherwise unchanged.
QString boundedHeaderText(const QString &text);
