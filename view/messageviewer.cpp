#include "messageviewer.h"

#include "gui/body/boundedbody.h"
#include "gui/body/boundmarks.h"
#include "gui/lib/directexchange.h"
#include "gui/lib/helpers.h"
#include "gui/lib/isolatedtext.h"
#include "core/messagereader.h"
#include "core/messagerequests.h"
#include "network/registry.h"
#include "core/securitydescriptorbits.h"
#include "gui/body/bodyshowing.h"
#include "gui/widgets/simplifiedbodynotice.h"
#include "gui/widgets/textdocument.h"
#include "gui/widgets/textreader.h"

#include "message.pb.h"
#include "selectmessagechainreply.pb.h"
#include "selectmessagechainrequest.pb.h"
#include "selectuserreply.pb.h"
#include "selectuserrequest.pb.h"
#include "user.pb.h"
#include "users.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <boost/format.hpp>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>

#include <memory>

namespace {

// A date or time format of the catalogue; its English text while no catalogue is installed.
QString applicationText(const char *key, const char *english) {
  const QString text = QCoreApplication::translate("QApplication", key);
  return text == QLatin1String(key) ? QString::fromLatin1(english) : text;
}

QString dateTimeFormat() { return applicationText("QDateTimeFormat", "yyyy-MM-dd HH:mm:ss"); }

QString createdText(const std::string &text) {
  const QDateTime time = parseSqlDateTime(text, Qt::UTC);
  return time.isValid() ? time.toLocalTime().toString(dateTimeFormat()) : QString();
}

// Empty for a message never modified (the earliest date stands for none).
QString modifiedText(const std::string &text) {
  const QDateTime time = parseSqlDateTime(text, Qt::UTC);
  if (!time.isValid() ||
      time.date().toString(applicationText("QDateFormat", "yyyy-MM-dd")) == applicationText("QNullDate", "1753-01-01"))
    return QString();
  return time.toLocalTime().toString(dateTimeFormat());
}

// Fills a positional template ("%1%") with texts inserted as they are.
template <typename... Args>
std::string positional(const std::string &templateText, const Args &...args) {
  boost::format format(templateText);
  (format % ... % args);
  return format.str();
}

// Plain text placed in the page: names and subjects are not markup, a long one is cut to what a
// header line shows, and each is isolated, so that no direction control in it reorders the
// header lines around it (they are lines of one paragraph).
std::string escaped(const QString &text) { return isolatedText(boundedHeaderText(text)).toHtmlEscaped().toStdString(); }

// A body closed as a part of a page, and whether that is its plain form.
struct ClosedBody {
  QString html;
  bool plain = false;  // the body's plain form
};

// A body as one part of a page of several messages: read by the toolkit on its own (decoded by
// the charset it names, and bounded) and written out again. Whatever it leaves open (a comment, a
// style sheet, a title or head, a table, a link, a quoted value, a tag) ends with it; its style
// sheets style its own text only, each style now on the element it styles; and what the toolkit
// applies to the whole page (the background of a body, a table standing for the page's frame, the
// title) is left out. So nothing one message writes can hide or restyle the others, nor their
// header lines.
ClosedBody closedBody(const std::string &body) {
  if (body.empty())
    return {};
  // Written out again, never shown: its pictures are read where the page is shown.
  TextDocument document(nullptr, TextDocument::Pictures::Unread);
  const BoundedBody bounded = boundPart(decodeHtmlText(body), document);
  // A plain form holds its text alone and leaves nothing open; read again it would make its joined
  // lines paragraphs.
  if (bounded.plain)
    return {bounded.html, true};
  // Written out without the bounds' marks: the page is bounded again as a whole, which marks it
  // anew.
  const std::unique_ptr<QTextDocument> unmarked = BoundMarks::unmarkedCopy(document);
  QTextDocument &closed = unmarked ? *unmarked : document;
  // The page's own frame as a document without any body has it (a body's background and a table
  // of the page's frame would style the whole page).
  QTextFrameFormat page;
  page.setMargin(closed.documentMargin());
  closed.rootFrame()->setFrameFormat(page);
  closed.setMetaInformation(QTextDocument::DocumentTitle, QString());
  const QString html = closed.toHtml(QByteArrayLiteral("utf-8"));
  return {bounded.simplified ? simplifiedPartMark() + html : html};
}

// The header lines of a message that follows the body of another on a page, in a frame of its own
// as wide as the page: the layout places such a frame below whatever the body before it places to
// a side, so that a picture or table a body floats ends above the next message's header lines,
// which it neither covers nor narrows. The bodies stay in the page's own flow, which the layout
// lays out as far as it is shown.
QString belowBody(const QString &header) {
  return QStringLiteral("<table width=\"100%\" style=\"-qt-table-type: frame\"><tr><td>") + header +
         QStringLiteral("</td></tr></table>");
}

// The HTML in the font (its family, size, weight and slant) whatever the document's own.
QString inFont(const QString &html, const QFont &font) {
  const QString size = font.pointSizeF() > 0 ? QStringLiteral("%1pt").arg(font.pointSizeF())
                                             : QStringLiteral("%1px").arg(font.pixelSize());
  const QString style = QStringLiteral("font-family:'%1'; font-size:%2; font-weight:%3; font-style:%4;")
                            .arg(QString(font.family()).remove(QLatin1Char('\'')), size)
                            .arg(font.bold() ? 700 : 400)
                            .arg(font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
  return QStringLiteral("<span style=\"") + style.toHtmlEscaped() + QStringLiteral("\">") + html +
         QStringLiteral("</span>");
}

// Whether the page holds the header lines first as the header read alone makes them, on the
// frame of a page that has no body: then nothing the body holds (a style sheet, a style of the
// page, a tag left open) reached beyond its own text.
bool headerStands(const QTextDocument &page, const QString &header) {
  TextDocument alone(nullptr, TextDocument::Pictures::Unread);
  alone.setDefaultFont(page.defaultFont());
  alone.setHtml(header);
  if (page.rootFrame()->frameFormat() != alone.rootFrame()->frameFormat())
    return false;
  QTextBlock read = page.begin();
  for (QTextBlock own = alone.begin(); own.isValid(); own = own.next(), read = read.next()) {
    if (!read.isValid() || read.text() != own.text() || read.blockFormat() != own.blockFormat() ||
        read.charFormat() != own.charFormat() || read.textList() != nullptr ||
        page.frameAt(read.position()) != page.rootFrame())
      return false;
    QTextBlock::iterator readPart = read.begin();
    for (QTextBlock::iterator ownPart = own.begin(); !ownPart.atEnd(); ++ownPart, ++readPart) {
      if (readPart.atEnd() || readPart.fragment().text() != ownPart.fragment().text() ||
          readPart.fragment().charFormat() != ownPart.fragment().charFormat())
        return false;
    }
    if (!readPart.atEnd())
      return false;
  }
  return true;
}

}  // namespace

MessageViewer::MessageViewer() : m_reader(new TextReader()), m_simplifiedNotice(new SimplifiedBodyNotice()) {}

MessageViewer::~MessageViewer() {
  // A reader or line the window never laid out has no owner but the viewer.
  if (m_reader->parent() == nullptr)
    delete m_reader;
  if (m_simplifiedNotice->parent() == nullptr)
    delete m_simplifiedNotice;
}

MessageReaderMixin::MessageReaderMixin()
    : m_filterLabel(new QLabel(QObject::tr("FilterContentsLabel"))),
      m_copiedCheckBox(new QCheckBox(QObject::tr("FilterContentsCopiedToClipboard"))),
      m_textFileCheckBox(new QCheckBox(QObject::tr("FilterContentsExportedToTextFile"))),
      m_pdfFileCheckBox(new QCheckBox(QObject::tr("FilterContentsExportedToPdfFile"))),
      m_printedCheckBox(new QCheckBox(QObject::tr("FilterContentsPrinted"))) {
  m_reader->setDocument(new TextDocument(m_reader));
  m_reader->setReadOnly(true);
  m_reader->setTextInteractionFlags(Qt::NoTextInteraction);
}

MessageReaderMixin::~MessageReaderMixin() {
  // Widgets the window never laid out have no owner but the mixin.
  for (QWidget *widget : filterWidgets())
    if (widget->parent() == nullptr)
      delete widget;
}

std::array<QWidget *, 5> MessageReaderMixin::filterWidgets() const {
  return {m_filterLabel, m_copiedCheckBox, m_textFileCheckBox, m_pdfFileCheckBox, m_printedCheckBox};
}

// The label over the four boxes in two columns of two, so that the block fits a window of the
// size it opens at and each box shows its whole text.
QGridLayout *MessageReaderMixin::makeFilterRow() const {
  auto *row = new QGridLayout;
  row->addWidget(m_filterLabel, 0, 0, 1, 2);
  row->addWidget(m_copiedCheckBox, 1, 0);
  row->addWidget(m_textFileCheckBox, 1, 1);
  row->addWidget(m_pdfFileCheckBox, 2, 0);
  row->addWidget(m_printedCheckBox, 2, 1);
  row->setColumnStretch(2, 1);
  return row;
}

void MessageReaderMixin::showFilteredMessage(const vorn::Message &message) {
  showMessage(message, m_copiedCheckBox->isChecked(), m_textFileCheckBox->isChecked(), m_pdfFileCheckBox->isChecked(),
              m_printedCheckBox->isChecked());
}

MessageViewer::BegunMessage MessageReaderMixin::beginMessage(const vorn::Message &message, double width) {
  WaitCursor waitCursor;
  // The reader's document is a TextDocument, in its font.
  const QFont font = TextDocument::defaultFont();
  Composed composed;
  if (!message.message_chain_cache().empty()) {
    composed.html = QString::fromStdString(message.message_chain_cache());
    composed.rendered = true;
    composed.font = font;
  } else {
    composed = compose(message, false, false, false, false, font);
  }
  BodyShowing::Begun body = BodyShowing::begin(composed.html, optionsFor(composed), width);
  return {std::move(composed), std::move(body)};
}

void MessageReaderMixin::showBegunMessage(BegunMessage begun) {
  if (begun.composed.font == readerFont() || begun.composed.rendered)
    showComposed(std::move(begun.composed), std::move(begun.body));
  else
    showFilteredMessage(begun.composed.message);
}

void MessageReaderMixin::execReaderMenu(QWidget *window, const QPoint &pos, QAction *copy, QAction *selectAll,
                                        QAction *find) const {
  QMenu menu(window);
  menu.addAction(copy);
  menu.addSeparator();
  menu.addAction(selectAll);
  menu.addSeparator();
  menu.addAction(find);
  // The reader is a scroll area: its menu requests come in viewport coordinates.
  menu.exec(m_reader->viewport()->mapToGlobal(pos));
}

void MessageViewer::showMessage(const vorn::Message &message, bool copied, bool textFile, bool pdfFile, bool printed) {
  WaitCursor waitCursor;
  showComposed(compose(message, copied, textFile, pdfFile, printed, readerFont()));
}

MessageViewer::Composed MessageViewer::compose(const vorn::Message &message, bool copied, bool textFile, bool pdfFile,
                                               bool printed, const QFont &font) {
  Composed composed;
  composed.message = message;
  composed.font = font;
  composed.header = isDisplayable(message, copied, textFile, pdfFile, printed) ? headerHtml(message) : QString();
  const std::vector<vorn::Message> earlier = earlierMessages(message, copied, textFile, pdfFile, printed);
  if (!composed.header.isEmpty() && earlier.empty()) {
    // Read once with its header lines, bounded as the page it makes: the body in the font of the
    // windows' documents, as a body read on its own is written out in it, the header lines in the
    // reader's, as on a page of several.
    composed.alone = true;
    composed.lines = inFont(composed.header, font);
    composed.html = composed.lines + decodeHtmlText(message.message_body());
  } else {
    composed.html = composedPage(message, composed.header, earlier).messageHtml;
  }
  return composed;
}

BodyShowing::Options MessageViewer::optionsFor(const Composed &composed) {
  BodyShowing::Options options;
  options.page = true;
  if (composed.alone) {
    // Held to its header lines as soon as it is read: a page refused there is neither walked nor
    // laid out, and takes the way of a chain page, as does one past a budget (whose body's own
    // plain form keeps the header lines as they are). A body whose layout did not end in its time
    // is shown in the plain form the page of its body read on its own would end in too, without
    // trying its layout again.
    options.refusePlain = true;
    options.keep = [lines = composed.lines](const QTextDocument &read) { return headerStands(read, lines); };
  }
  return options;
}

void MessageViewer::showComposed(Composed composed, std::optional<BodyShowing::Begun> begun) {
  if (composed.alone)
    showAlone(std::move(composed), std::move(begun));
  else
    showPage(composed.html, false, std::move(begun));
}

void MessageViewer::showAlone(Composed composed, std::optional<BodyShowing::Begun> begun) {
  auto *document = new TextDocument(m_reader);
  BodyShowing *showing = begun ? BodyShowing::show(*m_reader, *document, std::move(*begun))
                               : BodyShowing::show(*m_reader, *document, composed.html, optionsFor(composed));
  if (showing->isRefused()) {
    showAsChainOfOne(composed.header, composed.message);
    return;
  }
  QObject::connect(showing, &BodyShowing::refused, m_reader,
                   [this, message = std::move(composed.message), header = std::move(composed.header)] {
                     showAsChainOfOne(header, message);
                   });
  showing->onShown(m_reader, [this, document](const BoundedBody &body) {
    // What the toolkit applies to the whole page, but its frame, is the body's own.
    document->setMetaInformation(QTextDocument::DocumentTitle, QString());
    m_simplifiedNotice->setSimplified(body.simplified, SimplifiedBodyNotice::Chain, body.picturesLeftOut);
  });
}

void MessageViewer::showAsChainOfOne(const QString &header, const vorn::Message &message) {
  // The page composedPage makes of the message alone; where its body is its plain form, the page
  // is that form below the header lines, shown as a plain form is (neither bounded again nor tried).
  const ClosedBody body = closedBody(message.message_body());
  showPage(header + body.html, body.plain);
}

QFont MessageViewer::readerFont() {
  // The font of the document the reader was made with: each page shown since is a document of its
  // own.
  if (!m_readerFont)
    m_readerFont = m_reader->document()->defaultFont();
  return *m_readerFont;
}

void MessageViewer::showRenderedPage(const std::string &html) { showPage(QString::fromStdString(html)); }

void MessageViewer::showPage(const QString &html, bool plainForm, std::optional<BodyShowing::Begun> begun) {
  // Read into a document of its own that the reader then shows, once the layout worker has read
  // it, so that the page is read, and its pictures decoded, once. Each body is drawn in its own
  // place on it, below its header lines and above the next message's.
  auto *document = new TextDocument(m_reader);
  document->setDefaultFont(readerFont());
  BodyShowing::Options options;
  options.page = true;
  options.plainForm = plainForm;
  BodyShowing *showing = begun ? BodyShowing::show(*m_reader, *document, std::move(*begun))
                               : BodyShowing::show(*m_reader, *document, html, options);
  showing->onShown(m_reader, [this](const BoundedBody &body) {
    m_simplifiedNotice->setSimplified(body.simplified, SimplifiedBodyNotice::Chain, body.picturesLeftOut);
  });
}

MessageChainHtml MessageViewer::renderMessageChain(const vorn::Message &message, bool copied, bool textFile,
                                                   bool pdfFile, bool printed) {
  WaitCursor waitCursor;
  const QString header = isDisplayable(message, copied, textFile, pdfFile, printed) ? headerHtml(message) : QString();
  return composedPage(message, header, earlierMessages(message, copied, textFile, pdfFile, printed));
}

std::vector<vorn::Message> MessageViewer::earlierMessages(const vorn::Message &message, bool copied, bool textFile,
                                                          bool pdfFile, bool printed) {
  std::vector<vorn::Message> earlier;
  SelectMessageChainRequest request;
  request.set_message_id(message.message_parent_id());
  vorn::SelectMessageChainReply reply;
  if (exchangeDirectly(common::SelectMessageChain, common::NoOp, request).parsedInto(&reply)) {
    for (const vorn::Message &one : reply.message()) {
      if (isDisplayable(one, copied, textFile, pdfFile, printed))
        earlier.push_back(one);
    }
  }
  return earlier;
}

MessageChainHtml MessageViewer::composedPage(const vorn::Message &message, const QString &header,
                                             const std::vector<vorn::Message> &earlier) {
  // Each message after another's body: a rule, then its header lines below whatever that body
  // floats.
  QString full = header.isEmpty() ? QString() : header + closedBody(message.message_body()).html;
  QString chain;
  for (const vorn::Message &one : earlier) {
    const QString lines = headerHtml(one);
    const QString body = closedBody(one.message_body()).html;
    chain += (chain.isEmpty() ? lines : QLatin1String("<hr>") + belowBody(lines)) + body;
    full += (full.isEmpty() ? lines : QLatin1String("<hr>") + belowBody(lines)) + body;
  }
  // Each body was bounded on its own; the page that holds them all is bounded where it is shown
  // (showPage), and tells then whether it is simplified as a whole.
  return MessageChainHtml{full, chain, full.contains(simplifiedPartMark()), chain.contains(simplifiedPartMark())};
}

QString MessageViewer::messageHtml(const vorn::Message &message) {
  return headerHtml(message) + closedBody(message.message_body()).html;
}

QString MessageViewer::headerHtml(const vorn::Message &message) {
  const std::string from = escaped(formatPersonFullName(
      message.message_user_first_name(), message.message_user_middle_name(), message.message_user_last_name()));
  const std::string created = createdText(message.message_creation_date()).toStdString();
  const std::string modified = modifiedText(message.message_modification_date()).toStdString();
  const std::string subject = escaped(QString::fromStdString(message.message_subject()));
  // A field whose look-up failed says so: an empty one would read as a message to nobody.
  const auto recipients = [&message](MessageUser::ufield field) {
    common::Ercode failure = common::UnsetEr;
    const Users users = selectMessageUsers(message, field, false, &failure);
    if (failure != common::NoEr)
      return QObject::tr("MessageRecipientsNotRead").arg(errorCodeText(failure)).toHtmlEscaped().toStdString();
    return escaped(formatUserNames(users));
  };
  const std::string to = recipients(MessageUser::TO);
  const std::string cc = recipients(MessageUser::CC);
  std::string block;
  if (!cc.empty())
    block = positional("<b>From</b>: %1%<br><b>Created</b>: %2%<br><b>Modified</b>: %3%<br><b>Subject</b>: "
                       "%4%<br><b>To</b>: %5%<br><b>Cc</b>: %6%<br>",
                       from, created, modified, subject, to, cc);
  else
    block = positional("<b>From</b>: %1%<br><b>Created</b>: %2%<br><b>Modified</b>: %3%<br><b>Subject</b>: "
                       "%4%<br><b>To</b>: %5%<br>",
                       from, created, modified, subject, to);
  // Begun with the header's own mark, which no body can write: the page draws this block as a
  // header, and no other.
  return BoundMarks::headerHtml() + QString::fromUtf8(block.data(), static_cast<int>(block.size()));
}

bool MessageViewer::isDisplayable(const vorn::Message &message, bool copied, bool textFile, bool pdfFile,
                                  bool printed) {
  const MessageReader reader(message);
  return reader.hasPermission(MessagePermission::View) &&
         (!copied || reader.hasPermission(MessagePermission::CopyToClipboard)) &&
         (!textFile || reader.hasPermission(MessagePermission::ExportToTextFile)) &&
         (!pdfFile || reader.hasPermission(MessagePermission::ExportToPdfFile)) &&
         (!printed || reader.hasPermission(MessagePermission::Print));
}

Users MessageViewer::selectMessageUsers(const vorn::Message &message, MessageUser::ufield field, bool excludeSelf,
                                        common::Ercode *failure) {
  const std::optional<std::uint32_t> excluded =
      excludeSelf ? std::optional<std::uint32_t>(registry()->userId()) : std::nullopt;
  const SelectUserRequest request = selectMessageRecipients(message.message_id(), field, excluded);

  Users users;
  SelectUserReply reply;
  const DirectExchangeResult read = exchangeDirectly(common::SelectUser, common::NoOp, request);
  // The parsed users are taken over, not copied.
  const bool parsed = read.parsedInto(&reply);
  if (parsed)
    users.mutable_user()->Swap(reply.mutable_user());
  if (failure != nullptr)
    *failure = parsed ? common::NoEr : read.succeeded() ? common::ProtoParseFromStringEr : read.ercode();
  return users;
}

QString MessageViewer::formatUserNames(const Users &users) {
  // Names beside one another are each isolated, so that none reorders the names after it.
  const bool several = users.user_size() > 1;
  QString names;
  for (const User &user : users.user()) {
    if (&user != &users.user(0))
      names += QLatin1String("; ");
    const QString name = formatPersonName(user.user_first_name(), user.user_middle_name(), user.user_last_name());
    names += several ? isolatedText(name) : name;
  }
  return names;
}

QString MessageViewer::replySubject(const vorn::Message &message) {
  return QStringLiteral("RE: %1").arg(QString::fromStdString(message.message_subject()));
}

bool lessByUserId(const User &a, const User &b) { return a.user_id() < b.user_id(); }
