#pragma once

#include <QString>

// A name or subject as it is shown beside other text (a message's header block, a window title,
// a list of names): inside a directional isolate (U+2068 FIRST STRONG ISOLATE ... U+2069 POP
// DIRECTIONAL ISOLATE), so that the direction controls it holds (an override such as U+202E, an
// embedding, an isolate such as U+2067 it leaves open) reach no further than its own end and
// cannot reorder the text beside it, and on one line, its line and paragraph breaks shown as
// spaces. An isolate it leaves open is closed at its end, and a closing one it has no opening
// for is left out (it would close the isolate around it). The empty text stays empty. For what
// is shown only: a record keeps its text as it is.
QString isolatedText(const QString &text);
