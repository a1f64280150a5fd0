#include "messageviewer.h"

#include "gui/lib/boundedbody.h"
#include "gui/lib/directexchange.h"
#include "gui/lib/helpers.h"
#include "core/messagereader.h"
#include "core/messagerequests.h"
#include "network/registry.h"
#include "core/securitydescriptorbits.h"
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
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QTextDocument>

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

// Plain text placed in the page: names and subjects are not markup, and a long one is cut to
// what a header line shows.
std::string escaped(const QString &text) { return boundedHeaderText(text).toHtmlEscaped().toStdString(); }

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
  const MessageChainHtml html = renderMessageChain(message, copied, textFile, pdfFile, printed);
  m_reader->clear();
  m_reader->setHtml(html.messageHtml);
  m_simplifiedNotice->setSimplified(html.messageSimplified, SimplifiedBodyNotice::Chain);
}

void MessageViewer::showRenderedPage(const std::string &html) {
  const BoundedBody page = boundBody(QString::fromStdString(html));
  m_reader->clear();
  m_reader->setHtml(page.html);
  m_simplifiedNotice->setSimplified(page.simplified, SimplifiedBodyNotice::Chain);
}

MessageChainHtml MessageViewer::renderMessageChain(const vorn::Message &message, bool copied, bool textFile,
                                                   bool pdfFile, bool printed) {
  WaitCursor waitCursor;
  const std::string header =
      isDisplayable(message, copied, textFile, pdfFile, printed) ? messageHtml(message).toStdString() : std::string();

  std::string chain;
  SelectMessageChainRequest request;
  request.set_message_id(message.message_parent_id());
  vorn::SelectMessageChainReply reply;
  if (exchangeDirectly(common::SelectMessageChain, common::NoOp, request).parsedInto(&reply)) {
    for (const vorn::Message &earlier : reply.message()) {
      if (!isDisplayable(earlier, copied, textFile, pdfFile, printed))
        continue;
      if (!chain.empty())
        chain += "<hr>";
      chain += messageHtml(earlier).toStdString();
    }
  }

  std::string full;
  if (header.empty())
    full = chain;
  else if (chain.empty())
    full = header;
  else
    full = header + "<hr>" + chain;
  const BoundedBody fullPage = decodeHtmlBody(full);
  const BoundedBody chainPage = decodeHtmlBody(chain);
  return MessageChainHtml{fullPage.html, chainPage.html, fullPage.simplified, chainPage.simplified};
}

QString MessageViewer::messageHtml(const vorn::Message &message) {
  const std::string from = escaped(formatPersonFullName(
      message.message_user_first_name(), message.message_user_middle_name(), message.message_user_last_name()));
  const std::string created = createdText(message.message_creation_date()).toStdString();
  const std::string modified = modifiedText(message.message_modification_date()).toStdString();
  const std::string subject = escaped(QString::fromStdString(message.message_subject()));
  const std::string to = escaped(formatUserNames(selectMessageUsers(message, MessageUser::TO, false)));
  const std::string cc = escaped(formatUserNames(selectMessageUsers(message, MessageUser::CC, false)));
  std::string block;
  if (!cc.empty())
    block = positional("<b>From</b>: %1%<br><b>Created</b>: %2%<br><b>Modified</b>: %3%<br><b>Subject</b>: "
                       "%4%<br><b>To</b>: %5%<br><b>Cc</b>: %6%<br>%7%",
                       from, created, modified, subject, to, cc, message.message_body());
  else
    block = positional("<b>From</b>: %1%<br><b>Created</b>: %2%<br><b>Modified</b>: %3%<br><b>Subject</b>: "
                       "%4%<br><b>To</b>: %5%<br>%6%",
                       from, created, modified, subject, to, message.message_body());
  return QString::fromUtf8(block.data(), static_cast<int>(block.size()));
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

Users MessageViewer::selectMessageUsers(const vorn::Message &message, MessageUser::ufield field, bool excludeSelf) {
  const std::optional<std::uint32_t> excluded =
      excludeSelf ? std::optional<std::uint32_t>(registry()->userId()) : std::nullopt;
  const SelectUserRequest request = selectMessageRecipients(message.message_id(), field, excluded);

  Users users;
  SelectUserReply reply;
  // The parsed users are taken over, not copied.
  if (exchangeDirectly(common::SelectUser, common::NoOp, request).parsedInto(&reply))
    users.mutable_user()->Swap(reply.mutable_user());
  return users;
}

QString MessageViewer::formatUserNames(const Users &users) {
  QString names;
  for (const User &user : users.user()) {
    if (&user != &users.user(0))
      names += QLatin1String("; ");
    names += formatPersonName(user.user_first_name(), user.user_middle_name(), user.user_last_name());
  }
  return names;
}

QString MessageViewer::replySubject(const vorn::Message &message) {
  return QStringLiteral("RE: %1").arg(QString::fromStdString(message.message_subject()));
}

bool lessByUserId(const User &a, const User &b) { return a.user_id() < b.user_id(); }
