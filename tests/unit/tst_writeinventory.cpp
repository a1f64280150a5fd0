// Every write a window can send, with how its outcome is handled: done, refused and told with
// its reason, or unknown and read back. The writes are not listed by hand: the test reads the
// server operations from buscodes.h, takes as writes those the program does not count as
// selects (isSelect), and finds every one that the sources of the windows, dialogs, wizards and
// managers name. A write named there without a row of the window's fails, and so does a row
// whose write the window no longer names; a row that says the window's failure table answers
// it fails when that table does not list it.

#include "gui/lib/directexchange.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <map>
#include <set>
#include <vector>

namespace {

// How a window learns and tells the outcome of one write.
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
  const char *window;
  const char *opcode;
  Handling handling;
  const char *how;
};

struct Window {
  const char *name;
  QStringList files;  // relative to the source folder
};

const std::vector<Window> &windows() {
  static const std::vector<Window> all = {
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
  };
  return all;
}

const std::vector<Row> &rows() {
  static const std::vector<Row> all = {
      {"ConsoleView", "AuthenticateUser", Handling::Own, "logon: a refusal or a missing reply told in the logon box"},
      {"ConsoleView", "TerminateUserSession", Handling::Own, "log-off: the session ends here whatever the reply"},
      {"ConsoleView", "InsertDictionary", Handling::Own,
       "log-off, directly: the words not stored are told and kept for the next log-off"},
      {"ConsoleView", "InsertDocument", Handling::Own,
       "restore: sent only when a read shows the document not current; a refusal told; a lost reply read back"},
      {"ConsoleView", "DeleteFolder", Handling::Follows, "another window's refused deletion, told over it"},
      {"ConsoleView", "DeleteMessageFolder", Handling::Follows, "another window's refused deletion, told over it"},
      {"ConsoleView", "DeleteMessage", Handling::Follows, "another window's refused deletion, told over it"},

      {"DocumentBrowserView", "InsertFolder", Handling::FailureTable, "new folder; a retry reads first"},
      {"DocumentBrowserView", "UpdateFolder", Handling::FailureTable, "rename and move, read back"},
      {"DocumentBrowserView", "DeleteFolder", Handling::FailureTable, "read back by id"},
      {"DocumentBrowserView", "InsertDocument", Handling::FailureTable, "new document and paste; a retry reads first"},
      {"DocumentBrowserView", "UpdateDocument", Handling::FailureTable, "rename and move, read back"},
      {"DocumentBrowserView", "DeleteDocument", Handling::FailureTable, "read back by id"},
      {"DocumentBrowserView", "UpdateDocumentKey", Handling::Follows, "a key's unopened mark cleared elsewhere"},

      {"DocumentEditorView", "UpdateDocument", Handling::FailureTable, "save, read back"},
      {"DocumentEditorView", "InsertDocumentWebpage", Handling::FailureTable, "web page added"},
      {"DocumentEditorView", "UpdateDocumentWebpage", Handling::FailureTable, "web page changed"},
      {"DocumentEditorView", "DeleteDocumentWebpage", Handling::FailureTable, "web page removed"},

      {"KeyringWindow", "InsertDocumentKey", Handling::Own,
       "KeyringWindow::receiveReply: refusals in one box, lost replies read back (KeyOutcomes)"},
      {"KeyringWindow", "UpdateDocumentKey", Handling::Own, "as the insert"},
      {"KeyringWindow", "DeleteDocumentKey", Handling::Own, "as the insert"},
      {"KeyringWindow", "InsertFolderKey", Handling::Own, "as the insert"},
      {"KeyringWindow", "UpdateFolderKey", Handling::Own, "as the insert"},
      {"KeyringWindow", "DeleteFolderKey", Handling::Own, "as the insert"},

      {"KeyOpening", "UpdateDocumentKey", Handling::Own,
       "the unopened mark cleared on opening: a lost reply read back and followed as a settled write"},

      {"MessageBrowserView", "InsertMessageFolder", Handling::FailureTable, "a retry reads first"},
      {"MessageBrowserView", "UpdateMessageFolder", Handling::FailureTable, "read back"},
      {"MessageBrowserView", "DeleteMessageFolder", Handling::FailureTable, "read back"},
      {"MessageBrowserView", "InsertMessage", Handling::FailureTable, "a retry reads first"},
      {"MessageBrowserView", "UpdateMessage", Handling::FailureTable, "move and marks, read back"},
      {"MessageBrowserView", "DeleteMessage", Handling::FailureTable, "read back"},

      {"MessageEditorView", "UpdateMessage", Handling::FailureTable, "subject and body, read back"},
      {"MessageEditorView", "DeleteMessage", Handling::FailureTable, "Discard, read back"},
      {"MessageEditorView", "InsertMessageUser", Handling::FailureTable,
       "a recipient added: the choice tells the ones not added, the line read back"},
      {"MessageEditorView", "DeleteMessageUser", Handling::FailureTable,
       "a recipient removed: the choice tells the ones not removed, the line read back"},
      {"MessageEditorView", "InsertMessageDocument", Handling::FailureTable,
       "a document attached: told with the list read back"},
      {"MessageEditorView", "DeleteMessageDocument", Handling::FailureTable,
       "a document detached: told with the list read back"},
      {"MessageEditorView", "InsertDocumentKey", Handling::FailureTable,
       "a recipient's key: told per document in one box, lost ones read back"},
      {"MessageEditorView", "UpdateDocumentKey", Handling::FailureTable, "a replacing key: as the insert"},

      {"MessageReaderView", "InsertMessage", Handling::FailureTable, "reply and forward; a retry reads first"},
      {"MessageReaderView", "UpdateDocumentKey", Handling::Follows, "its key's unopened mark, cleared by KeyOpening"},

      {"UserGroupBrowserView", "InsertUserGroup", Handling::FailureTable, "a retry reads first"},
      {"UserGroupBrowserView", "UpdateUserGroup", Handling::FailureTable, "read back"},
      {"UserGroupBrowserView", "DeleteUserGroup", Handling::FailureTable, "read back"},

      {"ResetPasswordWizard", "UpdateUser", Handling::Own,
       "directly: the wizard tells a refusal, and a lost reply as a change that may have been made"},

      {"DocumentEditorManager", "DeleteDocument", Handling::Follows, "closes the window of a deleted document"},
      {"MessageEditorManager", "DeleteMessage", Handling::Follows, "closes the window of a deleted message"},
      {"MessageReaderManager", "DeleteMessage", Handling::Follows, "closes the window of a deleted message"},

      {"SessionRenewal", "AuthenticateUser", Handling::Own, "the renewal's logon: asked again when refused"},
      {"SessionRenewal", "TerminateUserSession", Handling::Follows, "never renewed"},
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

// The server operations that change something, by name, as buscodes.h declares them.
std::set<QString> writeOpcodes() {
  const QString codes = readSource(QStringLiteral("library/network/buscodes.h"));
  const int from = codes.indexOf(QStringLiteral("// Server operations."));
  const int to = codes.indexOf(QStringLiteral("// Local requests"));
  std::set<QString> writes;
  const QRegularExpression entry(QStringLiteral("(\\w+) = (\\d+),"));
  auto matches = entry.globalMatch(codes.mid(from, to - from));
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    if (!isSelect(static_cast<common::Opcode>(match.captured(2).toInt())))
      writes.insert(match.captured(1));
  }
  return writes;
}

// Every source file of the layers that hold windows, dialogs, wizards and managers, with the
// writes it names.
std::map<QString, std::set<QString>> namedWrites() {
  const std::set<QString> writes = writeOpcodes();
  const QRegularExpression named(QStringLiteral("common::(\\w+)\\b"));
  std::map<QString, std::set<QString>> found;
  const QDir top(sourceFolder());
  for (const char *folder : {"view", "wizard", "dialog", "editor", "manager", "model", "library/gui"}) {
    QDirIterator files(top.filePath(QLatin1String(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString relative = top.relativeFilePath(files.next());
      auto matches = named.globalMatch(readSource(relative));
      while (matches.hasNext()) {
        const QString opcode = matches.next().captured(1);
        if (writes.count(opcode) != 0)
          found[relative].insert(opcode);
      }
    }
  }
  return found;
}

const Window *windowOfFile(const QString &file) {
  for (const Window &window : windows())
    if (window.files.contains(file))
      return &window;
  return nullptr;
}

// The text of every setFailureTable call in the window's files.
QString failureTables(const Window &window) {
  QString tables;
  for (const QString &file : window.files) {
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
  void writesAreFound();
  void everyNamedWriteHasARow();
  void everyRowIsAWriteTheWindowNames();
  void failureTableRowsAreInTheTable();
};

// The scan itself: the vocabulary of writes comes from buscodes.h, and it finds the writes of
// windows known to send them.
void TestWriteInventory::writesAreFound() {
  const std::set<QString> writes = writeOpcodes();
  QVERIFY(writes.count(QStringLiteral("InsertMessageUser")) == 1);
  QVERIFY(writes.count(QStringLiteral("DeleteDocumentWebpage")) == 1);
  QVERIFY(writes.count(QStringLiteral("SelectUser")) == 0);
  const std::map<QString, std::set<QString>> named = namedWrites();
  QVERIFY(named.count(QStringLiteral("view/messageeditorrecipients.cpp")) == 1);
  QVERIFY(named.at(QStringLiteral("view/messageeditorrecipients.cpp")).count(QStringLiteral("InsertMessageUser")) == 1);
}

void TestWriteInventory::everyNamedWriteHasARow() {
  QStringList missing;
  for (const auto &[file, opcodes] : namedWrites()) {
    const Window *window = windowOfFile(file);
    for (const QString &opcode : opcodes) {
      const bool listed =
          window != nullptr && std::any_of(rows().begin(), rows().end(), [&](const Row &row) {
            return QLatin1String(row.window) == QLatin1String(window->name) && QLatin1String(row.opcode) == opcode;
          });
      if (!listed)
        missing << QStringLiteral("%1 names %2 (window %3)")
                       .arg(file, opcode, window != nullptr ? QLatin1String(window->name) : QStringLiteral("unknown"));
    }
  }
  QVERIFY2(missing.isEmpty(),
           qPrintable(QStringLiteral("writes without a row of their window's:\n") + missing.join(QLatin1Char('\n'))));
}

void TestWriteInventory::everyRowIsAWriteTheWindowNames() {
  const std::map<QString, std::set<QString>> named = namedWrites();
  QStringList stale;
  for (const Row &row : rows()) {
    const auto window = std::find_if(windows().begin(), windows().end(),
                                     [&row](const Window &each) { return qstrcmp(each.name, row.window) == 0; });
    QVERIFY2(window != windows().end(), row.window);
    const bool namedThere = std::any_of(window->files.begin(), window->files.end(), [&](const QString &file) {
      const auto found = named.find(file);
      return found != named.end() && found->second.count(QLatin1String(row.opcode)) != 0;
    });
    if (!namedThere)
      stale << QStringLiteral("%1 %2").arg(QLatin1String(row.window), QLatin1String(row.opcode));
  }
  QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("rows of writes no window names:\n") + stale.join('\n')));
}

void TestWriteInventory::failureTableRowsAreInTheTable() {
  QStringList undeclared;
  for (const Row &row : rows()) {
    if (row.handling != Handling::FailureTable)
      continue;
    const auto window = std::find_if(windows().begin(), windows().end(),
                                     [&row](const Window &each) { return qstrcmp(each.name, row.window) == 0; });
    const QString tables = failureTables(*window);
    if (!tables.contains(QStringLiteral("common::%1,").arg(QLatin1String(row.opcode))))
      undeclared << QStringLiteral("%1 %2").arg(QLatin1String(row.window), QLatin1String(row.opcode));
  }
  QVERIFY2(undeclared.isEmpty(), qPrintable(QStringLiteral("writes said to be in a failure table it does not list:\n") +
                                            undeclared.join('\n')));
}

QTEST_GUILESS_MAIN(TestWriteInventory)
#include "tst_writeinventory.moc"
