// The message viewer: the filter test, the rendering of a message with its chain (rules
// between the messages shown, the Cc line, dates), the recipient select and names, the reply
// subject, and the line that tells a page simplified for display. The server's chain and user
// selects are answered in-process.

#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "view/messageviewer.h"
#include "gui/body/bodybounds.h"
#include "gui/body/boundedbody.h"
#include "gui/body/boundmarks.h"
#include "gui/lib/helpers.h"
#include "gui/body/layouttrial.h"
#include "network/registry.h"
#include "gui/widgets/textdocument.h"
#include "gui/widgets/simplifiedbodynotice.h"
#include "gui/widgets/textreader.h"
#include "drawnplaces.h"
#include "writtenorder.h"

#include "message.pb.h"
#include "selectmessagechainreply.pb.h"
#include "selectmessagechainrequest.pb.h"
#include "selectuserreply.pb.h"
#include "selectuserrequest.pb.h"
#include "user.pb.h"
#include "users.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

constexpr std::uint32_t Me = 100001;

vorn::Message message(std::uint32_t id, std::uint32_t permissions, const char *subject) {
  vorn::Message m;
  m.set_message_id(id);
  m.set_message_parent_id(id - 1);
  m.set_message_user_first_name("Ann");
  m.set_message_user_last_name("Able");
  m.set_message_subject(subject);
  m.set_message_creation_date("2026-01-02 03:04:05.000000000000");
  m.set_message_modification_date("1753-01-01 00:00:00.000000000000");
  m.set_message_body(std::string("<p>") + subject + " body</p>");
  m.mutable_message_security_descriptor()->set_permissions(permissions);
  return m;
}

User user(std::uint32_t id, const char *first, const char *middle, const char *last) {
  User u;
  u.set_user_id(id);
  u.set_user_first_name(first);
  u.set_user_middle_name(middle);
  u.set_user_last_name(last);
  return u;
}

// A name or subject as the header block shows it: isolated from the text around it.
QString isolated(const QString &text) { return QChar(0x2068) + text + QChar(0x2069); }

// The field (0 To, 1 Cc, 2 Bcc) a user select asks for: the number ending its last clause.
int fieldOf(const SelectUserRequest &request) {
  const std::string &last = request.sql_clauses().where_clause(request.sql_clauses().where_clause_size() - 1);
  return last.at(last.size() - 2) - '0';
}

}  // namespace

class TestMessageViewer : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void isDisplayable_data();
  void isDisplayable();
  void chainKeepsRulesBetweenShownMessages_data();
  void chainKeepsRulesBetweenShownMessages();
  void blockLines();
  void longNamesAndSubjectsAreCut();
  void chainPartsAreClosed_data();
  void chainPartsAreClosed();
  void headerLinesKeepTheirOrder_data();
  void headerLinesKeepTheirOrder();
  void recipientSelect();
  void failedExchangesShowTheMessageAlone();
  void unreadRecipientsAreSaid_data();
  void unreadRecipientsAreSaid();
  void formatUserNames();
  void replySubject();
  void showMessageFillsTheReader();
  void simplifiedPageIsTold_data();
  void simplifiedPageIsTold();
  void pagesShownInTurnKeepOneDocument();
  void pageSlowToLayOutIsShownPlain_data();
  void pageSlowToLayOutIsShownPlain();
  void simplifiedBodyOnAPageKeepsItsText_data();
  void simplifiedBodyOnAPageKeepsItsText();
  void bodyIsDrawnInItsPlace_data();
  void bodyIsDrawnInItsPlace();
  void messageAloneKeepsItsHeader_data();
  void messageAloneKeepsItsHeader();
  void pageRefusedInAShownReader_data();
  void pageRefusedInAShownReader();

private:
  std::unique_ptr<TemporaryHome> m_home;
  QTranslator m_translator;
  std::unique_ptr<DirectServer> m_server;
  std::vector<vorn::Message> m_chain;
  std::vector<User> m_to;
  std::vector<User> m_cc;
};

namespace {

// A message shown in one viewer with its plain body, and in another with the body given.
struct ShownBeside {
  MessageViewer plain;
  MessageViewer viewer;

  ShownBeside(vorn::Message message, const QByteArray &body) {
    plain.showMessage(message, false, false, false, false);
    settleBodies(*plain.reader());
    message.set_message_body(body.toStdString());
    viewer.showMessage(message, false, false, false, false);
    settleBodies(*viewer.reader());
  }
  QTextDocument *expected() const { return plain.reader()->document(); }
  QTextDocument *page() const { return viewer.reader()->document(); }
};

}  // namespace

void TestMessageViewer::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
  qputenv("TZ", "UTC");
}

void TestMessageViewer::init() {
  registry()->setUserId(Me);
  m_chain.clear();
  m_to = {user(Me, "Ann", "", "Able")};
  m_cc.clear();
  m_server = std::make_unique<DirectServer>([this](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    if (request.majorOpcode == common::SelectMessageChain) {
      vorn::SelectMessageChainReply chain;
      for (const vorn::Message &each : m_chain)
        *chain.add_message() = each;
      reply.body = chain.SerializeAsString();
    } else if (request.majorOpcode == common::SelectUser) {
      SelectUserRequest select;
      select.ParseFromString(request.body);
      SelectUserReply users;
      for (const User &each : fieldOf(select) == 0 ? m_to : m_cc)
        *users.add_user() = each;
      reply.body = users.SerializeAsString();
    }
    return reply;
  });
}

void TestMessageViewer::cleanup() { m_server.reset(); }

void TestMessageViewer::isDisplayable_data() {
  QTest::addColumn<unsigned>("permissions");
  QTest::addColumn<int>("flag");  // -1 none, else 0 copied, 1 text file, 2 PDF file, 3 printed
  QTest::addColumn<bool>("shown");
  QTest::newRow("view only, no filter") << 0x1u << -1 << true;
  QTest::newRow("no view right") << 0x1F8u << -1 << false;
  QTest::newRow("copied needs bit 3") << 0x1u << 0 << false;
  QTest::newRow("copied with bit 3") << 0x9u << 0 << true;
  QTest::newRow("text file with bit 4") << 0x11u << 1 << true;
  QTest::newRow("PDF file needs bit 5") << 0x11u << 2 << false;
  QTest::newRow("printed with bit 6") << 0x41u << 3 << true;
  QTest::newRow("printed without view") << 0x40u << 3 << false;
}

void TestMessageViewer::isDisplayable() {
  QFETCH(unsigned, permissions);
  QFETCH(int, flag);
  QFETCH(bool, shown);
  const vorn::Message m = message(2, permissions, "x");
  QCOMPARE(MessageViewer::isDisplayable(m, flag == 0, flag == 1, flag == 2, flag == 3), shown);
}

void TestMessageViewer::chainKeepsRulesBetweenShownMessages_data() {
  QTest::addColumn<unsigned>("ownRights");
  QTest::addColumn<QList<unsigned>>("chainRights");
  QTest::addColumn<QStringList>("shown");  // subjects in page order
  const unsigned printable = 0x41;
  const unsigned viewOnly = 0x1;
  QTest::newRow("all printable") << printable << QList<unsigned>{printable, printable}
                                 << QStringList{"Own", "Earlier1", "Earlier2"};
  QTest::newRow("middle hidden") << printable << QList<unsigned>{viewOnly, printable} << QStringList{"Own", "Earlier2"};
  QTest::newRow("own hidden") << viewOnly << QList<unsigned>{printable, printable}
                              << QStringList{"Earlier1", "Earlier2"};
  QTest::newRow("last hidden") << printable << QList<unsigned>{printable, viewOnly} << QStringList{"Own", "Earlier1"};
  QTest::newRow("all hidden") << viewOnly << QList<unsigned>{viewOnly} << QStringList{};
  QTest::newRow("no chain") << printable << QList<unsigned>{} << QStringList{"Own"};
}

void TestMessageViewer::chainKeepsRulesBetweenShownMessages() {
  QFETCH(unsigned, ownRights);
  QFETCH(QList<unsigned>, chainRights);
  QFETCH(QStringList, shown);
  for (int i = 0; i < chainRights.size(); ++i)
    m_chain.push_back(message(20 + i, chainRights[i], qPrintable(QStringLiteral("Earlier%1").arg(i + 1))));
  MessageViewer viewer;
  const vorn::Message own = message(30, ownRights, "Own");
  const MessageChainHtml html = viewer.renderMessageChain(own, false, false, false, true);

  // One chain select, for the earlier messages of the message's parent.
  int chainSelects = 0;
  for (const DirectServer::Request &request : m_server->requests()) {
    if (request.majorOpcode != int(common::SelectMessageChain))
      continue;
    ++chainSelects;
    SelectMessageChainRequest chainRequest;
    QVERIFY(chainRequest.ParseFromString(request.body));
    QCOMPARE(chainRequest.message_id(), 29u);
  }
  QCOMPARE(chainSelects, 1);

  QStringList subjects;
  const QStringList blocks = html.messageHtml.split(QStringLiteral("<hr>"));
  for (const QString &block : blocks) {
    const int at = block.indexOf(QStringLiteral("<b>Subject</b>: "));
    if (at >= 0)
      subjects << block.mid(at + 16, block.indexOf(QStringLiteral("<br>"), at) - at - 16)
                      .remove(QChar(0x2068))
                      .remove(QChar(0x2069));
  }
  QCOMPARE(subjects, shown);
  // One rule between neighbours, none leading, trailing or doubled.
  QCOMPARE(html.messageHtml.count(QStringLiteral("<hr>")), std::max(0, int(shown.size()) - 1));
  QVERIFY(!html.messageHtml.startsWith(QStringLiteral("<hr>")));
  QVERIFY(!html.messageHtml.endsWith(QStringLiteral("<hr>")));
  // The chain part alone leaves the message itself out.
  QVERIFY(!html.chainHtml.contains(QStringLiteral("<b>Subject</b>: ") + isolated(QStringLiteral("Own"))));
  QVERIFY(html.messageHtml.contains(QStringLiteral("<b>Subject</b>: ") + isolated(QStringLiteral("Own"))) ==
          shown.contains(QStringLiteral("Own")));
}

void TestMessageViewer::blockLines() {
  MessageViewer viewer;
  vorn::Message m = message(5, 0x1, "Tom & <Jerry>");
  m.set_message_user_middle_name("Beth");
  m.set_message_body("<p>Hi <i>there</i></p>");
  QString block = viewer.messageHtml(m);
  // Begun with the mark of a header, which no body can write.
  const QString header =
      BoundMarks::headerHtml() + QStringLiteral("<b>From</b>: \u2068Ann Beth Able\u2069<br><b>Created</b>: 2026-01-02 "
                                                "03:04:05<br><b>Modified</b>: <br><b>Subject</b>: \u2068Tom &amp; "
                                                "&lt;Jerry&gt;\u2069<br><b>To</b>: \u2068Able, Ann\u2069<br>");
  QVERIFY2(block.startsWith(header), qPrintable(block));
  // The body follows as the toolkit writes it out, its formatting kept.
  QTextDocument body;
  body.setHtml(block.mid(header.size()));
  QCOMPARE(body.toPlainText(), QStringLiteral("Hi there"));
  QVERIFY(!QTextCursor(body.find(QStringLiteral("Hi"))).charFormat().fontItalic());
  QVERIFY(QTextCursor(body.find(QStringLiteral("there"))).charFormat().fontItalic());
  // Only To and Cc are asked for, never blind copies.
  for (const DirectServer::Request &request : m_server->requests()) {
    SelectUserRequest select;
    QVERIFY(select.ParseFromString(request.body));
    QVERIFY(fieldOf(select) == 0 || fieldOf(select) == 1);
  }

  m_cc = {user(100007, "Cy", "", "Cole"), user(100008, "Di", "Ed", "Dunn")};
  m.set_message_modification_date("2026-02-03 04:05:06.000000000000");
  block = viewer.messageHtml(m);
  QVERIFY2(block.contains(QStringLiteral("<b>Modified</b>: 2026-02-03 04:05:06<br>")), qPrintable(block));
  QVERIFY2(block.contains(QStringLiteral("<b>Cc</b>: \u2068\u2068Cole, Cy\u2069; \u2068Dunn, Di Ed\u2069\u2069<br>")),
           qPrintable(block));
}

// A name or subject of a million characters shows cut to a header's length, ending in an
// ellipsis, so that the page lays out at once; the shown part is the start of the text.
void TestMessageViewer::longNamesAndSubjectsAreCut() {
  const std::string longText(1000000, 'n');
  m_to = {user(Me, longText.c_str(), "", longText.c_str())};
  vorn::Message m = message(5, 0x1, longText.c_str());
  m.set_message_user_first_name(longText);
  m.set_message_user_last_name(longText);
  m.set_message_body("<p>body</p>");
  MessageViewer viewer;
  const QString block = viewer.messageHtml(m);
  const QString cut = QString(BodyBounds::MaximumHeaderLength, QLatin1Char('n')) + QChar(0x2026);
  QVERIFY(block.contains(QStringLiteral("<b>From</b>: ") + isolated(cut) + QStringLiteral("<br>")));
  QVERIFY(block.contains(QStringLiteral("<b>Subject</b>: ") + isolated(cut) + QStringLiteral("<br>")));
  QVERIFY(block.contains(QStringLiteral("<b>To</b>: ") + isolated(cut) + QStringLiteral("<br>")));
  QVERIFY(block.size() < 5 * BodyBounds::MaximumHeaderLength + 200);

  viewer.showMessage(m, false, false, false, false);
  settleBodies(*viewer.reader());
  // The page breaks the long run where a line may end; the characters are all there.
  QVERIFY(viewer.reader()->toPlainText().remove(QChar(0x200b)).contains(cut));
}

void TestMessageViewer::chainPartsAreClosed_data() {
  QTest::addColumn<QByteArray>("newest");  // the body of the message shown first
  QTest::newRow("comment left open") << QByteArray("<p>Newest</p><!--");
  QTest::newRow("declaration left open") << QByteArray("<p>Newest</p><!DOCTYPE");
  QTest::newRow("style sheet left open") << QByteArray("<p>Newest</p><style>");
  QTest::newRow("title left open") << QByteArray("<p>Newest</p><title>");
  QTest::newRow("head left open") << QByteArray("<p>Newest</p><head>");
  QTest::newRow("script left open") << QByteArray("<p>Newest</p><script>");
  QTest::newRow("table left open") << QByteArray("<table><tr><td>Newest");
  QTest::newRow("link left open") << QByteArray("<p><a href=\"https://example.org/\">Newest");
  QTest::newRow("font left open") << QByteArray("<p><font color=\"#ffffff\" size=\"1\">Newest");
  QTest::newRow("list left open") << QByteArray("<ul><li>Newest");
  QTest::newRow("quoted value left open") << QByteArray("<p>Newest</p><p title=\"Newest");
  QTest::newRow("tag left open") << QByteArray("<p>Newest<b");
  QTest::newRow("style sheet for what follows")
      << QByteArray("<style>p, b { color: #ffffff; font-size: 1px }</style><p>Newest</p>");
  QTest::newRow("style sheet for every span and the page")
      << QByteArray("<style>span, html, body, * { color: #ffffff; font-size: 1px; font-weight: 100 }</style>"
                    "<p>Newest</p>");
  QTest::newRow("background of the page") << QByteArray("<body bgcolor=\"#000000\"><p>Newest</p></body>");
  QTest::newRow("frame of the page") << QByteArray(
      "<table style=\"-qt-table-type: root; margin-top: 300px\"><tr><td>Newest</td></tr></table>");
  QTest::newRow("character set of the page")
      << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-16\"></head>"
                    "<body><p>Newest</p></body></html>");
}

// The page joins the bodies of a chain, the newest first: whatever the newest leaves open or
// styles, every earlier message shows, header and body, exactly as beside a plain newest body.
void TestMessageViewer::chainPartsAreClosed() {
  QFETCH(QByteArray, newest);
  m_chain = {message(20, 0x1, "Earlier1"), message(19, 0x1, "Earlier2")};
  // Each subject comes first in its header, its body after it.
  const QStringList earlier = {QStringLiteral("Earlier1"), QStringLiteral("Earlier1 body"), QStringLiteral("Earlier2"),
                               QStringLiteral("Earlier2 body")};
  vorn::Message own = message(30, 0x1, "Own");
  const ShownBeside shown(own, newest);
  QTextDocument *expected = shown.expected();
  QTextDocument *page = shown.page();
  QVERIFY(!page->find(QStringLiteral("Own")).isNull());
  for (const QString &text : earlier) {
    const QTextCursor want = expected->find(text);
    const QTextCursor got = page->find(text);
    QVERIFY2(!want.isNull(), qPrintable(text));
    QVERIFY2(!got.isNull(), qPrintable(text + QStringLiteral(" is not shown: ") + page->toPlainText()));
    QVERIFY2(got.charFormat() == want.charFormat(), qPrintable(text));
    QVERIFY2(got.blockFormat() == want.blockFormat(), qPrintable(text));
    QVERIFY2(got.currentTable() == nullptr && got.currentList() == nullptr, qPrintable(text));
  }
  QVERIFY(page->rootFrame()->frameFormat() == expected->rootFrame()->frameFormat());
  // The rules between the messages stay.
  const auto rules = [](const QTextDocument *document) {
    int count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
      count += block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) ? 1 : 0;
    return count;
  };
  QCOMPARE(rules(page), rules(expected));
}

void TestMessageViewer::headerLinesKeepTheirOrder_data() {
  QTest::addColumn<QString>("field");  // "from", "subject" or "to"
  QTest::addColumn<QString>("text");
  QTest::newRow("sender's name with an override") << "from" << QStringLiteral("Ann\u202e");
  QTest::newRow("sender's name opening an isolate, an override in it") << "from" << QStringLiteral("\u2067Ann\u202e");
  QTest::newRow("subject with an override") << "subject" << QStringLiteral("Plans\u202e");
  QTest::newRow("subject closing an isolate, then an override") << "subject" << QStringLiteral("Plans\u2069\u202e");
  QTest::newRow("subject breaking its line") << "subject" << QStringLiteral("Plans\u2029Cc: Boss\u2028To: All");
  QTest::newRow("recipient's name with an override") << "to" << QStringLiteral("Able\u202e");
}

// A name or subject holding direction controls or breaks reorders no header line after it (the
// lines of the block are lines of one paragraph), nor adds a line of its own.
void TestMessageViewer::headerLinesKeepTheirOrder() {
  QFETCH(QString, field);
  QFETCH(QString, text);
  m_cc = {user(100008, "Di", "", "Dunn")};
  const auto page = [this](const vorn::Message &shown, const QString &lastName) {
    m_to = {user(Me, "Ann", "", lastName.toUtf8().constData()), user(100007, "Cy", "", "Cole")};
    MessageViewer viewer;
    auto document = std::make_unique<TextDocument>();
    document->setHtml(viewer.renderMessageChain(shown, false, false, false, false).messageHtml);
    document->size();
    return document;
  };
  vorn::Message m = message(30, 0x1, "Plans");
  const std::unique_ptr<TextDocument> plain = page(m, QStringLiteral("Able"));
  if (field == QLatin1String("from"))
    m.set_message_user_first_name(text.toStdString());
  if (field == QLatin1String("subject"))
    m.set_message_subject(text.toStdString());
  const std::unique_ptr<TextDocument> shown = page(m, field == QLatin1String("to") ? text : QStringLiteral("Able"));

  for (const char *line :
       {"Created: 2026-01-02 03:04:05", "Modified:", "Subject:", "To:", "Cole, Cy", "Cc:", "Dunn, Di"})
    QVERIFY2(writtenorder::inWrittenOrder(shown.get(), QString::fromUtf8(line)), line);
  const auto lines = [](TextDocument *document) {
    return document->find(QStringLiteral("Subject:")).block().layout()->lineCount();
  };
  QCOMPARE(lines(shown.get()), lines(plain.get()));
}

void TestMessageViewer::recipientSelect() {
  MessageViewer viewer;
  vorn::Message m = message(77, 0x1, "x");
  const Users users = viewer.selectMessageUsers(m, MessageUser::CC, true);
  QCOMPARE(m_server->requests().size(), std::size_t{1});
  QCOMPARE(m_server->requests()[0].majorOpcode, int(common::SelectUser));
  SelectUserRequest select;
  QVERIFY(select.ParseFromString(m_server->requests()[0].body));
  QCOMPARE(select.table_name_size(), 1);
  QCOMPARE(select.table_name(0), std::string("vorn_user"));
  QCOMPARE(select.user_columns().user_middle_name(), std::string("user_middle_name"));
  QCOMPARE(select.sql_clauses().where_clause_size(), 4);
  QCOMPARE(select.sql_clauses().where_clause(0),
           std::string("(BITAND(INTEGER(user_security_descriptor..active), 1) = 1)"));
  QCOMPARE(select.sql_clauses().where_clause(1), std::string("user_id <> 100001"));
  QCOMPARE(select.sql_clauses().where_clause(2), std::string("(user_id > 99999)"));
  QCOMPARE(select.sql_clauses().where_clause(3),
           std::string("user_id IN (SELECT message_user_user_id FROM vorn_message_user WHERE "
                       "message_user_message_id = 77 AND message_user_field = 1)"));
  QCOMPARE(select.sql_clauses().order_by_clause_size(), 0);
  QCOMPARE(users.user_size(), 0);  // no Cc recipients scripted

  m_server->clearRequests();
  QCOMPARE(viewer.selectMessageUsers(m, MessageUser::TO, false).user_size(), 1);
  QVERIFY(m_server->requests()[0].body.find("user_id <> ") == std::string::npos);
}

void TestMessageViewer::failedExchangesShowTheMessageAlone() {
  m_cc = {user(100007, "Cy", "", "Cole")};
  m_chain = {message(20, 0x1, "Earlier")};
  m_server->setHandler([](const DirectServer::Request &) {
    DirectServer::Reply reply;
    reply.majorErcode = common::DatabaseEr;
    return reply;
  });
  MessageViewer viewer;
  const MessageChainHtml html = viewer.renderMessageChain(message(30, 0x1, "Own"), false, false, false, false);
  QVERIFY(html.chainHtml.isEmpty());
  QVERIFY(!html.messageHtml.contains(QStringLiteral("<hr>")));
  // The recipients that could not be read are said to be so, never shown as none.
  QVERIFY2(html.messageHtml.contains(QStringLiteral("<b>To</b>: could not be read: database error<br>")),
           qPrintable(html.messageHtml));
  QVERIFY2(html.messageHtml.contains(QStringLiteral("<b>Cc</b>: could not be read: database error<br>")),
           qPrintable(html.messageHtml));

  m_server->setRefuseConnections(true);
  QVERIFY(viewer.renderMessageChain(message(30, 0x1, "Own"), false, false, false, false)
              .messageHtml.contains(QStringLiteral("<b>Subject</b>: ") + isolated(QStringLiteral("Own")) +
                                    QStringLiteral("<br>")));
}

void TestMessageViewer::unreadRecipientsAreSaid_data() {
  QTest::addColumn<int>("failing");  // the field whose look-up fails: 0 To, 1 Cc
  QTest::addColumn<bool>("lost");    // its reply is lost; else it is refused
  QTest::addColumn<QString>("to");
  QTest::addColumn<QString>("cc");  // empty: no Cc line

  // A look-up is a select: its lost reply carried nothing out and is told as one that never came.
  const QString lost = QStringLiteral("could not be read: ") + errorCodeText(common::ServiceNoReplyEr);
  const QString refused = QStringLiteral("could not be read: database error");
  QTest::newRow("To reply lost") << 0 << true << lost << QString();
  QTest::newRow("To refused") << 0 << false << refused << QString();
  QTest::newRow("Cc reply lost") << 1 << true << isolated(QStringLiteral("Able, Ann")) << lost;
}

// A recipient look-up that fails leaves its line saying so: the preview of a message whose
// To look-up lost its reply must not read as a message sent to nobody.
void TestMessageViewer::unreadRecipientsAreSaid() {
  QFETCH(int, failing);
  QFETCH(bool, lost);
  QFETCH(QString, to);
  QFETCH(QString, cc);
  m_server->setHandler([this, failing, lost](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    SelectUserRequest select;
    if (request.majorOpcode != common::SelectUser || !select.ParseFromString(request.body))
      return reply;
    if (fieldOf(select) == failing) {
      reply.silent = lost;
      reply.majorErcode = common::DatabaseEr;
      return reply;
    }
    SelectUserReply users;
    for (const User &each : fieldOf(select) == 0 ? m_to : m_cc)
      *users.add_user() = each;
    reply.body = users.SerializeAsString();
    return reply;
  });
  MessageViewer viewer;
  const QString block = viewer.messageHtml(message(5, 0x1, "Plans"));
  QVERIFY2(block.contains(QStringLiteral("<b>To</b>: ") + to + QStringLiteral("<br>")), qPrintable(block));
  if (cc.isEmpty())
    QVERIFY2(!block.contains(QStringLiteral("<b>Cc</b>")), qPrintable(block));
  else
    QVERIFY2(block.contains(QStringLiteral("<b>Cc</b>: ") + cc + QStringLiteral("<br>")), qPrintable(block));
}

void TestMessageViewer::formatUserNames() {
  Users users;
  QCOMPARE(MessageViewer::formatUserNames(users), QString());
  *users.add_user() = user(3, "Bob", "", "Baker");
  QCOMPARE(MessageViewer::formatUserNames(users), QStringLiteral("Baker, Bob"));
  *users.add_user() = user(1, "Ann", "Beth", "Able");
  // Beside one another, each name is isolated.
  QCOMPARE(MessageViewer::formatUserNames(users),
           isolated(QStringLiteral("Baker, Bob")) + QStringLiteral("; ") + isolated(QStringLiteral("Able, Ann Beth")));
  QVERIFY(lessByUserId(users.user(1), users.user(0)));
  QVERIFY(!lessByUserId(users.user(0), users.user(1)));
}

void TestMessageViewer::replySubject() {
  vorn::Message m;
  m.set_message_subject("RE: Lunch");
  QCOMPARE(MessageViewer::replySubject(m), QStringLiteral("RE: RE: Lunch"));
}

void TestMessageViewer::showMessageFillsTheReader() {
  MessageViewer viewer;
  viewer.reader()->setPlainText(QStringLiteral("old"));
  viewer.showMessage(message(30, 0x1, "Shown"), false, false, false, false);
  settleBodies(*viewer.reader());
  QVERIFY(viewer.reader()->toPlainText().contains(QStringLiteral("Subject: ") + isolated(QStringLiteral("Shown"))));
  QVERIFY(!viewer.reader()->toPlainText().contains(QStringLiteral("old")));
  QCOMPARE(viewer.reader()->contextMenuPolicy(), Qt::CustomContextMenu);
  QCOMPARE(viewer.reader()->focusPolicy(), Qt::ClickFocus);
}

void TestMessageViewer::simplifiedPageIsTold_data() {
  QTest::addColumn<bool>("ownPastBudget");
  QTest::addColumn<bool>("earlierPastBudget");
  QTest::newRow("within the budgets") << false << false;
  QTest::newRow("the message past a budget") << true << false;
  QTest::newRow("an earlier message past a budget") << false << true;
}

// A page past a budget of the whole body is told simplified wherever it is shown: rendered, and
// shown again from the rendered page as the reader and the editor get it from the browser; the
// next page within the budgets is not.
// Each page is read into a document of its own, which the reader then shows: the page before
// goes with it, so that a browser clicked through many messages holds one page's document.
void TestMessageViewer::pagesShownInTurnKeepOneDocument() {
  m_chain.clear();
  MessageViewer viewer;
  for (std::uint32_t id = 40; id < 45; ++id)
    viewer.showMessage(message(id, 0x1, "Page"), false, false, false, false);
  settleBodies(*viewer.reader());
  QCOMPARE(viewer.reader()->findChildren<QTextDocument *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
  QVERIFY(viewer.reader()->toPlainText().contains(QStringLiteral("Page")));
}

void TestMessageViewer::pageSlowToLayOutIsShownPlain_data() {
  QTest::addColumn<bool>("chain");
  QTest::newRow("a chain") << true;
  QTest::newRow("a message alone") << false;
}

// A page whose layout does not end in its time, for a reason no count of the bounds knows (here
// the tests' slow layout), is shown in its plain form and told simplified, its text kept, its
// layout tried once (a message alone does not take the way of a chain page after it); the next
// page is laid out in time again.
void TestMessageViewer::pageSlowToLayOutIsShownPlain() {
  QFETCH(bool, chain);
  m_chain = chain ? std::vector<vorn::Message>{message(29, 0x1, "Earlier")} : std::vector<vorn::Message>{};
  MessageViewer viewer;
  const int ended = LayoutTrial::Testing::endedWorkers();
  LayoutTrial::Testing::setSlowLayout(600000);
  viewer.showMessage(message(30, 0x1, "Own"), false, false, false, false);
  settleBodies(*viewer.reader());
  LayoutTrial::Testing::setSlowLayout(0);
  QCOMPARE(LayoutTrial::Testing::endedWorkers(), ended + 1);
  QVERIFY(viewer.simplifiedNotice()->isSimplified(SimplifiedBodyNotice::Chain));
  const QString shown = viewer.reader()->toPlainText();
  QVERIFY(shown.contains(QStringLiteral("Own body")));
  QCOMPARE(shown.contains(QStringLiteral("Earlier body")), chain);

  m_chain.clear();
  viewer.showMessage(message(31, 0x1, "Next"), false, false, false, false);
  settleBodies(*viewer.reader());
  QVERIFY(!viewer.simplifiedNotice()->isSimplified(SimplifiedBodyNotice::Chain));
}

void TestMessageViewer::simplifiedPageIsTold() {
  QFETCH(bool, ownPastBudget);
  QFETCH(bool, earlierPastBudget);
  std::string tall;
  for (int picture = 0; picture < 10; ++picture)
    tall += "<p>p<img src=\"pictures:tall.png\" height=\"100000\"></p>";
  vorn::Message earlier = message(29, 0x1, "Earlier");
  if (earlierPastBudget)
    earlier.set_message_body(tall);
  m_chain = {earlier};
  vorn::Message own = message(30, 0x1, "Own");
  if (ownPastBudget)
    own.set_message_body(tall);

  // The viewer of a window that shows a page it got rendered.
  struct PageViewer : MessageViewer {
    using MessageViewer::showRenderedPage;
  };
  PageViewer viewer;
  const MessageChainHtml html = viewer.renderMessageChain(own, false, false, false, false);
  const bool simplified = ownPastBudget || earlierPastBudget;
  QCOMPARE(html.messageSimplified, simplified);
  QCOMPARE(html.chainSimplified, earlierPastBudget);
  viewer.showMessage(own, false, false, false, false);
  settleBodies(*viewer.reader());
  QCOMPARE(viewer.simplifiedNotice()->isSimplified(SimplifiedBodyNotice::Chain), simplified);
  QCOMPARE(viewer.simplifiedNotice()->text(),
           QStringLiteral("This text is too large or too complex to show in full: it is shown simplified."));
  const QString shown = viewer.reader()->toPlainText();

  PageViewer opened;
  opened.showRenderedPage(html.messageHtml.toStdString());
  settleBodies(*opened.reader());
  QCOMPARE(opened.simplifiedNotice()->isSimplified(SimplifiedBodyNotice::Chain), simplified);
  QCOMPARE(opened.reader()->toPlainText(), shown);

  m_chain.clear();
  viewer.showMessage(message(31, 0x1, "Next"), false, false, false, false);
  settleBodies(*viewer.reader());
  QVERIFY(!viewer.simplifiedNotice()->isSimplified(SimplifiedBodyNotice::Chain));
}

void TestMessageViewer::simplifiedBodyOnAPageKeepsItsText_data() {
  QTest::addColumn<bool>("own");  // the message past a budget, else an earlier one
  QTest::newRow("the message past a budget") << true;
  QTest::newRow("an earlier message past a budget") << false;
}

// A body on a page of a chain keeps its text when it is shown simplified: the page, and the chain
// a reply or forward shows below the editor, hold every line of it.
void TestMessageViewer::simplifiedBodyOnAPageKeepsItsText() {
  QFETCH(bool, own);
  std::string body = "<style>*{margin:1000px}</style>";
  QString text;
  for (int paragraph = 0; paragraph < 9000; ++paragraph) {
    body += "<p>x" + std::to_string(paragraph) + "</p>";
    text += QStringLiteral("x%1\n").arg(paragraph);
  }
  text.chop(1);
  vorn::Message earlier = message(29, 0x1, "Earlier");
  vorn::Message shown = message(30, 0x1, "Own");
  (own ? shown : earlier).set_message_body(body);
  m_chain = {earlier};
  MessageViewer viewer;
  const MessageChainHtml html = viewer.renderMessageChain(shown, false, false, false, false);
  QVERIFY(html.messageSimplified);
  TextDocument page;
  boundBody(html.messageHtml, page);
  QVERIFY(BoundMarks::plainText(page).contains(text));
  if (!own) {
    TextDocument chain;
    boundBody(html.chainHtml, chain);
    QVERIFY(BoundMarks::plainText(chain).contains(text));
  }
}

namespace {

// The lines of a page's text that hold any (a body that begins with a table is read after an
// empty line when it is closed on its own, not when it is read with its header lines).
QStringList linesOf(const QTextDocument &page) {
  return BoundMarks::plainText(page).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

void TestMessageViewer::bodyIsDrawnInItsPlace_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<bool>("bounded");  // the page is told simplified
  QTest::addColumn<int>("earlier");   // messages before the one shown: the body is the newest's, else the earlier's
  QTest::addColumn<bool>("newest");   // the body of the message shown first, else of the earlier one
  std::vector<drawnplaces::Body> bodies = drawnplaces::bodies();
  // The header lines of the message shown first, written into a body after a rule in the header
  // lines' font.
  const QFont font = TextReader().document()->defaultFont();
  bodies.push_back({"a copy of the header lines after a rule",
                    QStringLiteral("<hr><span style=\"font-family:'%1'; font-size:%2pt\">")
                            .arg(font.family())
                            .arg(font.pointSizeF())
                            .toUtf8() +
                        "<b>From</b>: \xe2\x81\xa8"
                        "Ann Able\xe2\x81\xa9<br><b>Created</b>: 2026-01-02 03:04:05<br>"
                        "<b>Modified</b>: <br><b>Subject</b>: \xe2\x81\xa8Own\xe2\x81\xa9<br><b>To</b>: \xe2\x81\xa8"
                        "Able, Ann\xe2\x81\xa9<br><b>Cc</b>: \xe2\x81\xa8"
                        "Dunn, Di\xe2\x81\xa9<br></span>",
                    false});
  for (const drawnplaces::Body &body : bodies) {
    QTest::addRow("%s, the newest", body.name) << body.html << body.bounded << 1 << true;
    QTest::addRow("%s, the earlier", body.name) << body.html << body.bounded << 1 << false;
    // A message without a chain is read with its header lines in one go.
    QTest::addRow("%s, alone", body.name) << body.html << body.boundedAlone.value_or(body.bounded) << 0 << true;
  }
  // The same copy in a body past a budget, shown in its plain form.
  QByteArray items;
  for (int item = 0; item <= BodyBounds::MaximumListItems; ++item)
    items += "<li>item</li>";
  const QByteArray pastBudget = bodies.back().html + "<ul>" + items + "</ul>";
  QTest::newRow("a copy of the header lines in a body past a budget, the newest") << pastBudget << true << 1 << true;
  QTest::newRow("a copy of the header lines in a body past a budget, the earlier") << pastBudget << true << 1 << false;
}

// A body, whatever values it holds, is drawn in its own place on the page of a chain: nothing of it
// paints over a header line (its own message's or another's), each header line is drawn as beside a
// plain body, the body's own text (and whatever it floats) stands between its header and the next,
// within the page's width, and nothing of it is drawn as a message's header lines are, though it
// copies them. Only what is shown is bounded: the page's text is the text of the bodies as they
// came.
void TestMessageViewer::bodyIsDrawnInItsPlace() {
  QFETCH(QByteArray, body);
  QFETCH(bool, bounded);
  QFETCH(int, earlier);
  QFETCH(bool, newest);
  m_cc = {user(100008, "Di", "", "Dunn")};
  vorn::Message own = message(30, 0x1, "Own");
  vorn::Message before = message(29, 0x1, "Earlier");
  m_chain = earlier > 0 ? std::vector<vorn::Message>{before} : std::vector<vorn::Message>{};
  MessageViewer plain;
  plain.showMessage(own, false, false, false, false);
  settleBodies(*plain.reader());
  (newest ? own : before).set_message_body(body.toStdString());
  m_chain = earlier > 0 ? std::vector<vorn::Message>{before} : std::vector<vorn::Message>{};
  MessageViewer viewer;
  viewer.showMessage(own, false, false, false, false);
  settleBodies(*viewer.reader());

  QVERIFY(bodyLaidOut(plain.reader()));
  QVERIFY(bodyLaidOut(viewer.reader()));
  QTextDocument *expected = plain.reader()->document();
  QTextDocument *page = viewer.reader()->document();
  expected->setTextWidth(600);
  page->setTextWidth(600);
  const std::vector<drawnplaces::DrawnLine> expectedLines = drawnplaces::headerLines(expected);
  QCOMPARE(expectedLines.size(), std::size_t(6 * (1 + earlier)));
  QVERIFY2(drawnplaces::headerLinesDrawnAlike(page, expected), qPrintable(page->toPlainText()));
  const std::vector<drawnplaces::Misplaced> misplaced = drawnplaces::misplacedParts(page);
  QVERIFY2(misplaced.empty(), qPrintable(drawnplaces::describe(misplaced)));
  QCOMPARE(drawnplaces::blocksDrawnAsHeaders(page, expected), 1 + earlier);
  QCOMPARE(viewer.simplifiedNotice()->isSimplified(SimplifiedBodyNotice::Chain), bounded);

  TextDocument read;
  boundBody(viewer.renderMessageChain(own, false, false, false, false).messageHtml, read);
  QCOMPARE(linesOf(*page), linesOf(read));
}

void TestMessageViewer::messageAloneKeepsItsHeader_data() {
  chainPartsAreClosed_data();
  // Shown in their plain form below the header lines, as the page of a chain of one.
  QByteArray items = "<ul>";
  for (int item = 0; item <= BodyBounds::MaximumListItems; ++item)
    items += "<li>Newest " + QByteArray::number(item) + "</li>";
  QTest::newRow("past a budget of its markup") << items + "</ul>";
  QByteArray margins = "<style>*{margin:1000px}</style>";
  for (int paragraph = 0; paragraph < 400; ++paragraph)
    margins += "<p>Newest " + QByteArray::number(paragraph) + "</p>";
  QTest::newRow("past a budget of what the toolkit read") << margins;
}

// A message without a chain is read at once with its header lines: whatever its body leaves open
// or styles, the header lines show exactly as beside a plain body, on the page's own frame, and
// the page holds the text the page of its body read and closed on its own holds (a body past a
// budget in its plain form).
void TestMessageViewer::messageAloneKeepsItsHeader() {
  QFETCH(QByteArray, newest);
  m_chain.clear();
  m_cc = {user(100008, "Di", "", "Dunn")};
  vorn::Message own = message(30, 0x1, "Own");
  const ShownBeside shown(own, newest);
  QTextDocument *expected = shown.expected();
  QTextDocument *page = shown.page();
  for (const QString &text : {QStringLiteral("From"), QStringLiteral("Subject"), QStringLiteral("Own"),
                              QStringLiteral("Cc"), QStringLiteral("Dunn")}) {
    const QTextCursor want = expected->find(text);
    const QTextCursor got = page->find(text);
    QVERIFY2(!want.isNull() && !got.isNull(), qPrintable(text + QStringLiteral(": ") + page->toPlainText()));
    QCOMPARE(got.position(), want.position());
    // Drawn alike: in the same font, colours and place on the line.
    const QTextCharFormat gotFormat = got.charFormat();
    const QTextCharFormat wantFormat = want.charFormat();
    QCOMPARE(gotFormat.font().resolve(page->defaultFont()).toString(),
             wantFormat.font().resolve(expected->defaultFont()).toString());
    QVERIFY2(gotFormat.foreground() == wantFormat.foreground() && gotFormat.background() == wantFormat.background() &&
                 gotFormat.verticalAlignment() == wantFormat.verticalAlignment(),
             qPrintable(text));
    QVERIFY2(got.blockFormat() == want.blockFormat(), qPrintable(text));
    QVERIFY2(got.currentTable() == nullptr && got.currentList() == nullptr, qPrintable(text));
  }
  QVERIFY(page->rootFrame()->frameFormat() == expected->rootFrame()->frameFormat());
  QVERIFY(page->metaInformation(QTextDocument::DocumentTitle).isEmpty());
  own.set_message_body(newest.toStdString());
  TextDocument closed;
  boundBody(MessageViewer().renderMessageChain(own, false, false, false, false).messageHtml, closed);
  QCOMPARE(linesOf(*page), linesOf(closed));
}

QTEST_MAIN(TestMessageViewer)
void TestMessageViewer::pageRefusedInAShownReader_data() {
  QTest::addColumn<int>("moment");
  QTest::newRow("in the moment the reader waits") << 300000;
  QTest::newRow("after it, from the event loop") << 0;
}

// A reader shown already waits its moment for a page at once. A lone message's page refused there,
// or once the moment is over, is shown as the page of a chain of one, whose body is bounded while
// the worker's answer that refused the page is still being handed on: the worker's answers to it
// are read then, and the worker is neither waited for past them nor ended.
void TestMessageViewer::pageRefusedInAShownReader() {
  QFETCH(int, moment);
  MessageViewer viewer;
  viewer.reader()->resize(640, 480);
  viewer.reader()->show();
  QVERIFY(QTest::qWaitForWindowExposed(viewer.reader()));
  vorn::Message own = message(30, 0x1, "Own");
  own.set_message_body("<body bgcolor=\"#000000\"><p>Newest</p></body>");
  const int ended = LayoutTrial::Testing::endedWorkers();
  const int before = BodyShowing::moment();
  QElapsedTimer clock;
  clock.start();
  BodyShowing::setMoment(moment);
  viewer.showMessage(own, false, false, false, false);
  BodyShowing::setMoment(before);
  QTRY_VERIFY_WITH_TIMEOUT(viewer.reader()->toPlainText().contains(QStringLiteral("Newest")), 10000);
  QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
  QVERIFY(viewer.reader()->toPlainText().contains(QStringLiteral("Subject: ") + isolated(QStringLiteral("Own"))));
  QCOMPARE(LayoutTrial::Testing::endedWorkers(), ended);
}

#include "tst_messageviewer.moc"
