#include "boundedbody.h"

#include "boundmarks.h"
#include "gui/widgets/textdocument.h"
#include "layouttrial.h"
#include "markuppass.h"
#include "parsedbody.h"
#include "plainform.h"

#include <QTextDocument>

#include <memory>

namespace {

using namespace BodyMarkup;

// The markup pass alone. The style sheets are read first, when the body may hold one.
BoundedBody bound(const QString &html, bool plainForm = true) {
  QHash<QString, TextSpace> sheetSpaces;
  const StyleFacts sheets = maySheet(html) ? BodyPass::readSheets(html, sheetSpaces) : StyleFacts();
  BodyPass pass(html, sheets, sheetSpaces);
  const BoundedBody body = pass.run();
  if (!pass.passedBudget())
    return body;
  if (!plainForm) {
    BoundedBody passed;
    passed.plain = true;
    passed.simplified = true;
    return passed;
  }
  return plainBody(BodyPass::readText(html, sheetSpaces));
}

// boundBody, the body as the toolkit read it first held to keep (when given): nothing when keep
// refuses it, neither walked nor its layout waited for (which is then given up). The body is read
// here once the worker has read it in time, and its layout waited for (blocking: the windows show
// bodies through BodyShowing, which never waits).
std::optional<BoundedBody> boundRead(const QString &html, QTextDocument &document,
                                     const std::function<bool(const QTextDocument &)> &keep, bool readPlain = true) {
  const BoundedBody marked = bound(html);
  if (marked.plain && !readPlain)
    return marked;
  // A plain form, whose cost its text alone bounds, needs no trial; a document that is only written
  // out again (a part of a page, whose layout is tried with the page) is only read there first.
  std::unique_ptr<LayoutTrial::Trial> trial;
  const auto *ownKind = qobject_cast<const TextDocument *>(&document);
  const bool shown = ownKind == nullptr || ownKind->readsPictures();
  if (!marked.plain)
    trial = LayoutTrial::Trial::shown({marked.html, document.defaultFont(), shown ? ReferenceWidth : 0, 0, 0, 0});
  using Stage = LayoutTrial::Trial::Stage;
  if (trial) {
    trial->waitPast(Stage::Reading);
    if (trial->stage() == Stage::Slow) {
      BoundedBody plain = plainMarkupBody(html);
      plain.laidOutTooSlowly = true;
      BoundMarks::setHtml(document, plain.html);
      return plain;
    }
  }
  BoundMarks::setHtml(document, marked.html);
  if (keep && !keep(document))
    return std::nullopt;
  const bool within = ParsedBody::withinBudgets(ParsedBody::measure(document, ReferenceWidth));
  if (within && trial && shown)
    trial->waitPast(Stage::LaidOut);
  const bool inTime = !within || !trial || trial->stage() != Stage::Slow;
  if (within && inTime)
    return marked;
  BoundedBody plain = plainBody(BoundMarks::plainText(document));
  plain.laidOutTooSlowly = !inTime;
  BoundMarks::setHtml(document, plain.html);
  return plain;
}

}  // namespace

BoundedBody boundBody(const QString &html, QTextDocument &document) { return *boundRead(html, document, {}); }

BoundedBody boundPart(const QString &html, QTextDocument &document) { return *boundRead(html, document, {}, false); }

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

BoundedBody boundMarkup(const QString &html, bool plainForm) { return bound(html, plainForm); }

BoundedBody plainMarkupBody(const QString &html) {
  QHash<QString, TextSpace> sheetSpaces;
  if (maySheet(html))
    BodyPass::readSheets(html, sheetSpaces);
  return plainBody(BodyPass::readText(html, sheetSpaces));
}

QString boundedHeaderText(const QString &text) {
  if (text.size() <= BodyBounds::MaximumHeaderLength)
    return text;
  int length = BodyBounds::MaximumHeaderLength;
  // A character outside the basic plane is cut whole.
  if (text.at(length - 1).isHighSurrogate())
    --length;
  return text.left(length) + QChar(0x2026);
}
