// Every write the program can send, with how its outcome is handled: done, refused and told with
// its reason, or unknown and read back. The writes are not listed by hand: the test reads the
// server operations from buscodes.h, takes as writes those the program does not count as
// selects (isSelect), and finds every place in the sources of every layer that names one, by
// its name or by its number. A place that only compares, labels, lists in a failure table or
// passes on a reply names a write without sending it; every other place sends it. Each sender
// (a window, a dialog, a component) has one row per write it sends, with the number of places
// that send it, so that a new send fails until its row counts it, a second send of a write
// already listed fails too, and a send removed leaves its row failing. In the window layers a
// write named without being sent (followed from other windows' replies) has a row as well. A
// row that says the sender's failure table answers the write fails when that table does not
// list it.

#include "gui/lib/directexchange.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

// How a sender learns and tells the outcome of one write.
enum class Handling {
  // A row of the window's failure table (AbstractViewWindow::setFailureTable): a refusal told
  // with its reason, a lost reply read back, by the row or by the code that sent the write.
  FailureTable,
  // Its own code, named in the row's text.
  Own,
  // The window does not send it: it follows the replies of other windows' writes.
  Follows,
};

struct Row {
  const char *sender;
  const char *opcode;
  int sends;  // the places in the sender's files that send it
  Handling handling;
  const char *how;
};

struct Sender {
  const char *name;
  QStringList files;  // relative to the source folder
};

// The layers scanned, from the top; the first ones hold the windows, dialogs, wizards and
// managers, where a write named without being sent needs a row too.
const QStringList &layers() {
  static const QStringList all = {
      QStringLiteral("view"),        QStringLiteral("wizard"),      QStringLiteral("dialog"),
      QStringLiteral("editor"),      QStringLiteral("manager"),     QStringLiteral("model"),
      QStringLiteral("library/gui"), QStringLiteral("application"), QStringLiteral("library/network"),
      QStringLiteral("library/core")};
  return all;
}

bool inWindowLayers(const QString &file) {
  return !file.startsWith(QLatin1String("application/")) && !file.startsWith(QLatin1String("library/network/")) &&
         !file.startsWith(QLatin1String("library/core/"));
}

const std::vector<Sender> &senders() {
  static const std::vector<Sender> all = {
      {"ConsoleView", {"view/consoleview.cpp"}},
      {"DocumentBrowserView",
       {"view/documentbrowserview.cpp", "view/documentbrowserwrites.cpp", "view/mainpanelistwidget.cpp"}},
      {"DocumentEditorView", {"view/documenteditorview.cpp"}},
      {"KeyringWindow", {"view/keyringtraits.h", "view/keyringwindow.h", "view/folderkeyringview.cpp"}},
      {"KeyOpening", {"view/keyopening.cpp", "view/documentkeysview.cpp"}},
      {"MessageBrowserView", {"view/messagebrowserview.cpp"}},
      {"MessageEditorView", {"view/messageeditorview.cpp", "view/messageeditorrecipients.cpp"}},
      {"MessageReaderView", {"view/messagereaderview.cpp"}},
      {"UserGroupBrowserView", {"view/usergroupbrowserview.cpp"}},
      {"ResetPasswordWizard", {"wizard/resetpasswordwizard.cpp"}},
      {"DocumentEditorManager", {"manager/documenteditormanager.cpp"}},
      {"MessageEditorManager", {"manager/messageeditormanager.cpp"}},
      {"MessageReaderManager", {"manager/messagereadermanager.cpp"}},
      {"SessionRenewal", {"library/gui/dialog/sessionrenewal.cpp"}},
      {"ServerComponent", {"application/servercomponent.cpp"}},
  };
  return all;
}

const std::vector<Row> &rows() {
  static const std::vector<Row> all = {
      {"ConsoleView", "AuthenticateUser", 1, Handling::Own,
       "logon: a refusal or a missing reply told in the logon box"},
      {"ConsoleView", "TerminateUserSession", 1, Handling::Own, "log-off: the session ends here whatever the reply"},
      {"ConsoleView", "InsertDictionary", 1, Handling::Own,
       "log-off, directly: the words not stored are told and kept for the next log-off"},
      {"ConsoleView", "InsertDocument", 1, Handling::Own,
       "restore: sent only when a read shows the document not current; a refusal told; a lost reply read back"},
      {"ConsoleView", "DeleteFolder", 0, Handling::Follows, "another window's refused deletion, told over it"},
      {"ConsoleView", "DeleteMessageFolder", 0, Handling::Follows, "another window's refused deletion, told over it"},
      {"ConsoleView", "DeleteMessage", 0, Handling::Follows, "another window's refused deletion, told over it"},

      {"DocumentBrowserView", "InsertFolder", 1, Handling::FailureTable, "new folder; a retry reads first"},
      {"DocumentBrowserView", "UpdateFolder", 2, Handling::FailureTable, "rename and move, read back"},
      {"DocumentBrowserView", "DeleteFolder", 1, Handling::FailureTable, "read back by id"},
      {"DocumentBrowserView", "InsertDocument", 1, Handling::FailureTable,
       "new document and paste; a retry reads first"},
      {"DocumentBrowserView", "UpdateDocument", 2, Handling::FailureTable, "rename and move, read back"},
      {"DocumentBrowserView", "DeleteDocument", 1, Handling::FailureTable, "read back by id"},
      {"DocumentBrowserView", "UpdateDocumentKey", 0, Handling::Follows, "a key's unopened mark cleared elsewhere"},

      {"DocumentEditorView", "UpdateDocument", 1, Handling::FailureTable, "save, read back"},
      {"DocumentEditorView", "InsertDocumentWebpage", 1, Handling::FailureTable,
       "web page added; one the server holds already told so"},
      {"DocumentEditorView", "UpdateDocumentWebpage", 1, Handling::FailureTable, "web page changed"},
      {"DocumentEditorView", "DeleteDocumentWebpage", 1, Handling::FailureTable, "web page removed"},

      {"KeyringWindow", "InsertDocumentKey", 1, Handling::Own,
       "KeyringWindow::receiveReply: refusals in one box, lost replies read back (KeyOutcomes)"},
      {"KeyringWindow", "UpdateDocumentKey", 1, Handling::Own, "as the insert"},
      {"KeyringWindow", "DeleteDocumentKey", 1, Handling::Own, "as the insert"},
      {"KeyringWindow", "InsertFolderKey", 1, Handling::Own, "as the insert"},
      {"KeyringWindow", "UpdateFolderKey", 1, Handling::Own, "as the insert"},
      {"KeyringWindow", "DeleteFolderKey", 1, Handling::Own, "as the insert"},

      {"KeyOpening", "UpdateDocumentKey", 1, Handling::Own,
       "the unopened mark cleared on opening: a lost reply read back and followed as a settled write"},

      {"MessageBrowserView", "InsertMessageFolder", 1, Handling::FailureTable, "a retry reads first"},
      {"MessageBrowserView", "UpdateMessageFolder", 1, Handling::FailureTable, "read back"},
      {"MessageBrowserView", "DeleteMessageFolder", 1, Handling::FailureTable, "read back"},
      {"MessageBrowserView", "InsertMessage", 1, Handling::FailureTable, "a retry reads first"},
      {"MessageBrowserView", "UpdateMessage", 4, Handling::FailureTable, "move and marks, read back"},
      {"MessageBrowserView", "DeleteMessage", 1, Handling::FailureTable, "read back"},

      {"MessageEditorView", "UpdateMessage", 2, Handling::FailureTable, "subject and body, read back"},
      {"MessageEditorView", "DeleteMessage", 1, Handling::FailureTable, "Discard, read back"},
      {"MessageEditorView", "InsertMessageUser", 1, Handling::FailureTable,
       "a recipient added: the choice tells the ones not added, the lines read back"},
      {"MessageEditorView", "DeleteMessageUser", 1, Handling::FailureTable,
       "a recipient removed: the choice tells the ones not removed, the lines read back"},
      {"MessageEditorView", "InsertMessageDocument", 1, Handling::FailureTable,
       "a document attached: told with the list read back"},
      {"MessageEditorView", "DeleteMessageDocument", 1, Handling::FailureTable,
       "a document detached: told with the list read back"},
      {"MessageEditorView", "InsertDocumentKey", 1, Handling::FailureTable,
       "a recipient's key: told per document in one box, lost ones read back"},
      {"MessageEditorView", "UpdateDocumentKey", 1, Handling::FailureTable, "a replacing key: as the insert"},

      {"MessageReaderView", "InsertMessage", 1, Handling::FailureTable, "reply and forward; a retry reads first"},
      {"MessageReaderView", "UpdateDocumentKey", 0, Handling::Follows,
       "its key's unopened mark, cleared by KeyOpening"},

      {"UserGroupBrowserView", "InsertUserGroup", 1, Handling::FailureTable, "a retry reads first"},
      {"UserGroupBrowserView", "UpdateUserGroup", 3, Handling::FailureTable, "read back"},
      {"UserGroupBrowserView", "DeleteUserGroup", 1, Handling::FailureTable, "read back"},

      {"ResetPasswordWizard", "UpdateUser", 1, Handling::Own,
       "directly: the wizard tells a refusal, and a lost reply as a change that may have been made"},

      {"DocumentEditorManager", "DeleteDocument", 0, Handling::Follows, "closes the window of a deleted document"},
      {"MessageEditorManager", "DeleteMessage", 0, Handling::Follows, "closes the window of a deleted message"},
      {"MessageReaderManager", "DeleteMessage", 0, Handling::Follows, "closes the window of a deleted message"},

      {"SessionRenewal", "AuthenticateUser", 0, Handling::Follows,
       "the renewal's logon goes through the server component; a refusal asks again"},
      {"SessionRenewal", "TerminateUserSession", 0, Handling::Follows, "never renewed"},

      {"ServerComponent", "AuthenticateUser", 1, Handling::Own,
       "the logon that renews a forgotten session: its reply goes up tagged RenewSession, and a refusal puts the "
       "old session back"},
      {"ServerComponent", "DeleteMessageUser", 1, Handling::Own,
       "a received message's deletion, for the window that asked: the user's own row; its outcome goes up as the "
       "deletion's, which the window's failure table answers"},
      {"ServerComponent", "UpdateMessageUser", 1, Handling::Own,
       "a received message's move or mark, for the window that asked: the user's own row; its outcome goes up as "
       "the update's, which the window's failure table answers"},
  };
  return all;
}

QString sourceFolder() { return QStringLiteral(CLIENT_SOURCE_DIR); }

QString readSource(const QString &relative) {
  QFile file(QDir(sourceFolder()).filePath(relative));
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromUtf8(file.readAll());
}

// The server operations that change something, by number, with their names, as buscodes.h
// declares them.
std::map<int, QString> writeOpcodes() {
  const QString codes = readSource(QStringLiteral("library/network/buscodes.h"));
  const int from = codes.indexOf(QStringLiteral("// Server operations."));
  const int to = codes.indexOf(QStringLiteral("// Local requests"));
  std::map<int, QString> writes;
  const QRegularExpression entry(QStringLiteral("(\\w+) = (\\d+),"));
  auto matches = entry.globalMatch(codes.mid(from, to - from));
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    const int number = match.captured(2).toInt();
    if (!isSelect(static_cast<common::Opcode>(number)))
      writes.emplace(number, match.captured(1));
  }
  return writes;
}

// One place of a source that names a write.
struct Mention {
  QString opcode;
  bool sends;
};

// The text without its comments, each replaced by a space (strings are left as they are).
QString withoutComments(const QString &text) {
  static const QRegularExpression comments(QStringLiteral("//[^\\n]*|/\\*.*?\\*/"),
                                           QRegularExpression::DotMatchesEverythingOption);
  QString stripped = text;
  return stripped.replace(comments, QStringLiteral(" "));
}

// Every place of the text that names a write, by name (common::InsertMessageUser) or by number
// (common::Opcode(26), static_cast<common::Opcode>(26)), and whether it sends it. A place only
// names a write when it labels a case, compares, is a row of a failure table ("{common::X,"),
// makes a number of the opcode (a log line, a menu command's data) or passes on a reply (the
// reply-side calls below); any other place sends it, so that a send of a new kind counts.
std::vector<Mention> mentionsIn(const QString &source, const std::map<int, QString> &writes) {
  // The numbers first: common::Opcode is no write, and the name alone would take its place.
  static const QRegularExpression named(
      QStringLiteral("(?:static_cast\\s*<\\s*(?:common::)?Opcode\\s*>\\s*|\\b(?:common::)?Opcode\\s*)[({]\\s*(\\d+)"
                     "\\s*[)}]|\\(\\s*(?:common::)?Opcode\\s*\\)\\s*(\\d+)|common::(\\w+)\\b"));
  static const QRegularExpression onlyNamedBefore(QStringLiteral(
      "(?:\\bcase\\s*|[=!<>]=\\s*|[^-<>]<\\s*|[^-<>]>\\s*|\\{\\s*|\\bint\\s*\\(\\s*|"
      "\\b(?:followSettledWrite|processReply|receiveReply|receiveError|deliverReply|emitLogon)\\s*\\(\\s*)$"));
  static const QRegularExpression onlyNamedAfter(QStringLiteral("^\\s*(?:[=!<>]=|<(?![<=])|>(?![>=]))"));
  std::set<QString> names;
  for (const auto &[number, name] : writes)
    names.insert(name);
  const QString text = withoutComments(source);
  std::vector<Mention> found;
  auto matches = named.globalMatch(text);
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    QString opcode;
    if (!match.captured(3).isEmpty()) {
      if (names.count(match.captured(3)) == 0)
        continue;
      opcode = match.captured(3);
    } else {
      const auto write = writes.find((match.captured(1) + match.captured(2)).toInt());
      if (write == writes.end())
        continue;
      opcode = write->second;
    }
    const QString before = text.mid(std::max(0, match.capturedStart() - 40), std::min(40, match.capturedStart()));
    const QString after = text.mid(match.capturedEnd(), 8);
    found.push_back({opcode, !onlyNamedBefore.match(before).hasMatch() && !onlyNamedAfter.match(after).hasMatch()});
  }
  return found;
}

// Every source file of the layers, with the places that name writes.
std::map<QString, std::vector<Mention>> namedWrites() {
  const std::map<int, QString> writes = writeOpcodes();
  std::map<QString, std::vector<Mention>> found;
  const QDir top(sourceFolder());
  for (const QString &layer : layers()) {
    QDirIterator files(top.filePath(layer), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString relative = top.relativeFilePath(files.next());
      // Each file once, in the layer that holds it (library/gui is not view).
      if (found.count(relative) != 0)
        continue;
      std::vector<Mention> mentions = mentionsIn(readSource(relative), writes);
      if (!mentions.empty())
        found.emplace(relative, std::move(mentions));
    }
  }
  return found;
}

const Sender *senderOfFile(const QString &file) {
  for (const Sender &sender : senders())
    if (sender.files.contains(file))
      return &sender;
  return nullptr;
}

const Sender &senderNamed(const char *name) {
  const auto sender = std::find_if(senders().begin(), senders().end(),
                                   [name](const Sender &each) { return qstrcmp(each.name, name) == 0; });
  if (sender == senders().end())
    qFatal("no sender %s", name);
  return *sender;
}

// The places of the sender's files that send the write, and whether any names it at all.
int sendsOf(const Sender &sender, const QString &opcode, const std::map<QString, std::vector<Mention>> &named,
            bool *namedThere = nullptr) {
  int sends = 0;
  if (namedThere != nullptr)
    *namedThere = false;
  for (const QString &file : sender.files) {
    const auto mentions = named.find(file);
    if (mentions == named.end())
      continue;
    for (const Mention &each : mentions->second) {
      if (each.opcode != opcode)
        continue;
      sends += each.sends ? 1 : 0;
      if (namedThere != nullptr)
        *namedThere = true;
    }
  }
  return sends;
}

const Row *rowOf(const Sender &sender, const QString &opcode) {
  const auto row = std::find_if(rows().begin(), rows().end(), [&](const Row &each) {
    return qstrcmp(each.sender, sender.name) == 0 && QLatin1String(each.opcode) == opcode;
  });
  return row != rows().end() ? &*row : nullptr;
}

// The text of every setFailureTable call in the sender's files.
QString failureTables(const Sender &sender) {
  QString tables;
  for (const QString &file : sender.files) {
    const QString text = readSource(file);
    for (int at = text.indexOf(QStringLiteral("setFailureTable(")); at >= 0;
         at = text.indexOf(QStringLiteral("setFailureTable("), at + 1)) {
      int depth = 0;
      int end = at + int(qstrlen("setFailureTable"));
      do {
        depth += text.at(end) == QLatin1Char('(') ? 1 : text.at(end) == QLatin1Char(')') ? -1 : 0;
        ++end;
      } while (depth > 0 && end < text.size());
      tables += text.mid(at, end - at);
    }
  }
  return tables;
}

}  // namespace

class TestWriteInventory : public QObject {
  Q_OBJECT

private slots:
  void placesAreTold_data();
  void placesAreTold();
  void writesAreFound();
  void everySendIsCounted();
  void everyWriteTheWindowsNameHasARow();
  void everyRowIsAWriteItsSenderNames();
  void failureTableRowsAreInTheTable();
};

// How the scan tells a place that sends a write from one that only names it.
void TestWriteInventory::placesAreTold_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<QStringList>("sent");   // the writes sent, in order
  QTest::addColumn<QStringList>("named");  // the writes named without being sent
  const QString user = QStringLiteral("InsertMessageUser");
  QTest::newRow("own request") << "deliverOwnRequest(common::InsertMessageUser, common::NoOp, bytes);"
                               << QStringList{user} << QStringList{};
  QTest::newRow("two sends") << "send(common::InsertMessageUser, a);\n  emit deliverRequest(common::InsertMessageUser);"
                             << QStringList{user, user} << QStringList{};
  QTest::newRow("by number") << "deliverOwnRequest(common::Opcode(26), common::NoOp, bytes);" << QStringList{user}
                             << QStringList{};
  QTest::newRow("by number, cast") << "exchange(static_cast<common::Opcode>(26), common::NoOp, bytes);"
                                   << QStringList{user} << QStringList{};
  QTest::newRow("by number, braces") << "deliver(common::Opcode{26}, request);" << QStringList{user} << QStringList{};
  QTest::newRow("a constant sent elsewhere")
      << "static constexpr common::Opcode InsertOpcode = common::InsertMessageUser;" << QStringList{user}
      << QStringList{};
  QTest::newRow("case label") << "case common::InsertMessageUser:" << QStringList{} << QStringList{user};
  QTest::newRow("compared") << "if (majorOpcode == common::InsertMessageUser || common::InsertMessageUser != x)"
                            << QStringList{} << QStringList{user, user};
  QTest::newRow("in a range") << "return opcode >= common::InsertMessageUser && opcode <= common::InsertMessageUser;"
                              << QStringList{} << QStringList{user, user};
  QTest::newRow("failure table row") << "setFailureTable(x, {{common::InsertMessageUser, nullptr, nullptr}});"
                                     << QStringList{} << QStringList{user};
  QTest::newRow("a number of it") << "ACE_ERROR((LM_ERROR, \"%d\", int(common::InsertMessageUser)));" << QStringList{}
                                  << QStringList{user};
  QTest::newRow("a reply passed on") << "followSettledWrite(common::InsertMessageUser, common::NoOp, request);"
                                     << QStringList{} << QStringList{user};
  QTest::newRow("a comment") << "// deliverOwnRequest(common::InsertMessageUser)\n/* common::Opcode(26) */"
                             << QStringList{} << QStringList{};
  QTest::newRow("a select") << "deliverOwnRequest(common::SelectUser, common::Opcode(42), bytes);" << QStringList{}
                            << QStringList{};
}

void TestWriteInventory::placesAreTold() {
  QFETCH(QString, source);
  QFETCH(QStringList, sent);
  QFETCH(QStringList, named);
  QStringList sentFound;
  QStringList namedFound;
  for (const Mention &each : mentionsIn(source, writeOpcodes()))
    (each.sends ? sentFound : namedFound) << each.opcode;
  QCOMPARE(sentFound, sent);
  QCOMPARE(namedFound, named);
}

// The scan itself: the vocabulary of writes comes from buscodes.h, and it finds the sends of
// senders known to send them, in the windows and below.
void TestWriteInventory::writesAreFound() {
  std::set<QString> writes;
  for (const auto &[number, name] : writeOpcodes())
    writes.insert(name);
  QVERIFY(writes.count(QStringLiteral("InsertMessageUser")) == 1);
  QVERIFY(writes.count(QStringLiteral("DeleteDocumentWebpage")) == 1);
  QVERIFY(writes.count(QStringLiteral("SelectUser")) == 0);
  const std::map<QString, std::vector<Mention>> named = namedWrites();
  QCOMPARE(sendsOf(senderNamed("MessageEditorView"), QStringLiteral("InsertMessageUser"), named), 1);
  QCOMPARE(sendsOf(senderNamed("ServerComponent"), QStringLiteral("UpdateMessageUser"), named), 1);
  QVERIFY(named.count(QStringLiteral("application/servicerouter.cpp")) == 1);
}

// Each write sent, wherever in the layers, is counted by a row of its sender; a row counts the
// places that send it, so that a second send and a send taken away both fail.
void TestWriteInventory::everySendIsCounted() {
  const std::map<QString, std::vector<Mention>> named = namedWrites();
  QStringList wrong;
  std::set<std::pair<QString, QString>> seen;
  for (const auto &[file, mentions] : named) {
    for (const Mention &each : mentions) {
      if (!each.sends)
        continue;
      const Sender *sender = senderOfFile(file);
      if (sender == nullptr) {
        wrong << QStringLiteral("%1 sends %2 (no sender lists the file)").arg(file, each.opcode);
        continue;
      }
      if (!seen.insert({QLatin1String(sender->name), each.opcode}).second)
        continue;
      const Row *row = rowOf(*sender, each.opcode);
      const int sends = sendsOf(*sender, each.opcode, named);
      if (row == nullptr || row->sends != sends)
        wrong << QStringLiteral("%1 sends %2 in %3 places, its row says %4")
                     .arg(QLatin1String(sender->name), each.opcode)
                     .arg(sends)
                     .arg(row != nullptr ? QString::number(row->sends) : QStringLiteral("nothing"));
    }
  }
  for (const Row &row : rows()) {
    const int sends = sendsOf(senderNamed(row.sender), QLatin1String(row.opcode), named);
    if (sends != row.sends && seen.count({QLatin1String(row.sender), QLatin1String(row.opcode)}) == 0)
      wrong << QStringLiteral("%1 sends %2 in %3 places, its row says %4")
                   .arg(QLatin1String(row.sender), QLatin1String(row.opcode))
                   .arg(sends)
                   .arg(row.sends);
    if ((row.handling == Handling::Follows) != (row.sends == 0))
      wrong << QStringLiteral("%1 %2: a row follows a write exactly when it sends none")
                   .arg(QLatin1String(row.sender), QLatin1String(row.opcode));
  }
  QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("sends not as their rows count them:\n") + wrong.join('\n')));
}

// In the window layers a write named at all, sent or followed, has a row of its window.
void TestWriteInventory::everyWriteTheWindowsNameHasARow() {
  QStringList missing;
  for (const auto &[file, mentions] : namedWrites()) {
    if (!inWindowLayers(file))
      continue;
    const Sender *sender = senderOfFile(file);
    for (const Mention &each : mentions) {
      if (sender == nullptr || rowOf(*sender, each.opcode) == nullptr)
        missing << QStringLiteral("%1 names %2 (sender %3)")
                       .arg(file, each.opcode,
                            sender != nullptr ? QLatin1String(sender->name) : QStringLiteral("unknown"));
    }
  }
  missing.removeDuplicates();
  QVERIFY2(missing.isEmpty(),
           qPrintable(QStringLiteral("writes without a row of their window's:\n") + missing.join(QLatin1Char('\n'))));
}

void TestWriteInventory::everyRowIsAWriteItsSenderNames() {
  const std::map<QString, std::vector<Mention>> named = namedWrites();
  QStringList stale;
  for (const Row &row : rows()) {
    bool namedThere = false;
    sendsOf(senderNamed(row.sender), QLatin1String(row.opcode), named, &namedThere);
    if (!namedThere)
      stale << QStringLiteral("%1 %2").arg(QLatin1String(row.sender), QLatin1String(row.opcode));
  }
  QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("rows of writes no sender names:\n") + stale.join('\n')));
}

void TestWriteInventory::failureTableRowsAreInTheTable() {
  QStringList undeclared;
  for (const Row &row : rows()) {
    if (row.handling != Handling::FailureTable)
      continue;
    const QString tables = failureTables(senderNamed(row.sender));
    if (!tables.contains(QStringLiteral("common::%1,").arg(QLatin1String(row.opcode))))
      undeclared << QStringLiteral("%1 %2").arg(QLatin1String(row.sender), QLatin1String(row.opcode));
  }
  QVERIFY2(undeclared.isEmpty(), qPrintable(QStringLiteral("writes said to be in a failure table it does not list:\n") +
                                            undeclared.join('\n')));
}

QTEST_GUILESS_MAIN(TestWriteInventory)
#include "tst_writeinventory.moc"
