#pragma once

#include "bodybounds.h"

#include <QString>

// The plain form of a whole body from its text (a document's toPlainText or toRawText, or any
// text: paragraphs ended by U+2029 or a line feed, lines by U+2028, a table's cells and ends by
// U+FDD0 and U+FDD1, a picture U+FFFC): every character of it but pictures, white space as it stands, and
// every line's end a paragraph's; the first MaximumPlainLines lines as paragraphs and the rest as
// joined lines (boundmarks.h). It holds within the bounds of each element (their marks are put
// in) and is told simplified; the outputs give the text as it came (the ends of joined lines as
// line breaks), but printing, which prints joined lines as they are shown, once boundBody has read
// it into a document (whose signs are then marked as signs). It begins with simplifiedPartMark(),
// and where the text is of pictures alone, tells picturesLeftOut (as does boundBody of a page
// joining it with others).
BoundedBody plainBody(const QString &text);
