#include "boundedbody.h"

#include "boundmarks.h"
#include "gui/widgets/textdocument.h"
#include "layouttrial.h"
#include "markuppass.h"
#include "parsedbody.h"
#include "plainform.h"

#include <QTextDocument>

namespace {

using namespace BodyMarkup;

// The markup pass alone. The style sheets are read first, when the body may hold one.
BoundedBody bound(const QString &html) {
  QHash<QString, TextSpace> sheetSpaces;
  const StyleFacts sheets = maySheet(html) ? BodyPass::readSheets(html, sheetSpaces) : StyleFacts();
  BodyPass pass(html, sheets, sheetSpaces);
  const BoundedBody body = pass.run();
  if (!pass.passedBudget())
    return body;
  return plainBody(BodyPass::readText(html, sheetSpaces));
}

// boundBody, the body as the toolkit read it first held to keep (when given): nothing when keep
// refuses it, neither walked nor its layout waited for (which is then given up).
std::optional<BoundedBody> boundRead(const QString &html, QTextDocument &document,
                                     const std::function<bool(const QTextDocument &)> &keep) {
  const BoundedBody marked = bound(html);
  // The body is laid out in the worker while it is read and walked here; a plain form, whose cost
  // its text alone bounds, needs no trial, nor a document that is only written out again (a part
  // of a page, which is tried as a whole).
  std::optional<LayoutTrial::Trial> trial;
  const auto *ownKind = qobject_cast<const TextDocument *>(&document);
  if (!marked.plain && (ownKind == nullptr || ownKind->readsPictures()))
    trial.emplace(LayoutTrial::Request{marked.html, document.defaultFont(), ReferenceWidth, QSizeF(), 0, 0});
  BoundMarks::setHtml(document, marked.html);
  if (keep && !keep(document))
    return std::nullopt;
  const bool within = ParsedBody::withinBudgets(ParsedBody::measure(document, ReferenceWidth));
  const bool inTime = !within || !trial || trial->ended();
  if (within && inTime)
    return marked;
  BoundedBody plain = plainBody(BoundMarks::plainText(document));
  plain.laidOutTooSlowly = !inTime;
  BoundMarks::setHtml(document, plain.html);
  return plain;
}

}  // namespace

BoundedBody boundBody(const QString &html, QTextDocument &document) { return *boundRead(html, document, {}); }

BoundedBody boundBody(const QString &html) {
  TextDocument document;
  return boundBody(html, document);
}

QString boundedBodyHtml(const QString &html) { return boundBody(html).html; }

std::optional<BoundedBody> boundPage(const QString &html, QTextDocument &document,
                                     const std::function<bool(const QTextDocument &)> &keep) {
  std::optional<BoundedBody> page = boundRead(html, document, keep);
  if (page && ParsedBody::keepInPlace(document))
    page->simplified = true;
  return page;
}

BoundedBody boundPage(const QString &html, QTextDocument &document) { return *boundPage(html, document, {}); }

BoundedBody boundMarkup(const QString &html) { return bound(html); }

QString boundedHeaderText(const QString &text) {
  if (text.size() <= BodyBounds::MaximumHeaderLength)
    return text;
  int length = BodyBounds::MaximumHeaderLength;
  // A character outside the basic plane is cut whole.
  if (text.at(length - 1).isHighSurrogate())
    --length;
  return text.left(length) + QChar(0x2026);
}
