// The listing windows end to end, each against its floor measured in the same run: the user
// logs on through the console's dialog over TLS to the stand-in server seeded with generated
// data, and opens the window as from its menu; the time runs until the window shows all N
// rows and has painted them. The floor is the exchange(s) that carried the rows (timed inside
// the same open) plus a bare view of the same kind, filled from that reply with N rows, shown
// and painted. Memory: the resident size a window of 10,000 rows adds against the bare view's
// (and of 100,000 for the windows listed at that size too).
// Then the document folder of 100,000 is listed again five times and the window closed, with
// the resident size after each.
//
//   window_bench [STATE_DIR]
//
// $WINDOW_BENCH_MILLION, when set (to anything but 0), also seeds 1,000,000 received messages
// and times the message browser at that size, with its memory against the bare view's; the
// seeding and the open take some minutes.
// $WINDOW_BENCH_ONLY, a regular expression, times only the windows whose names it finds (as
// "keyring" or "^document search"); all are timed when it is unset. The data of all are
// seeded all the same.
// STATE_DIR (or $DEVSERVER_STATE) is the folder of a running stand-in server (ready.json), and
// $CLIENT_SETTINGS the client settings INI with its digest suffixes. The data are seeded
// through the server's control port.

#include "offscreenbench.h"
#include "application/applicationcomponent.h"
#include "application/serverexchange.h"
#include "gui/lib/prompter.h"
#include "gui/lib/sharedicon.h"
#include "gui/lib/spellchecker.h"
#include "model/messageitemmodel.h"
#include "network/networksettings.h"
#include "network/registry.h"
#include "network/serverrequest.h"
#include "core/cannedrequests.h"
#include "core/documentrequests.h"
#include "core/keyrequests.h"
#include "core/messagerequests.h"
#include "core/revisionrequests.h"
#include "core/searchrequests.h"
#include "core/usergrouprequests.h"
#include "editor/folderkeydocumentsearchdialog.h"
#include "editor/messagesearchdialog.h"
#include "gui/dialog/selectdocumentsdialog.h"
#include "gui/dialog/selectdocumentswidget.h"
#include "gui/dialog/selectusersdialog.h"
#include "gui/dialog/selectuserswidget.h"
#include "editor/folderdocumentsearchdialog.h"
#include "gui/lib/searchtableview.h"
#include "gui/widgets/abstractsearcheditor.h"
#include "tests/testsupport/standinserver.h"
#include "view/consoleview.h"
#include "view/documentbrowserview.h"
#include "view/documenteditorview.h"
#include "view/documentkeyringview.h"
#include "view/documentkeysview.h"
#include "view/folderkeyringview.h"
#include "view/folderkeysview.h"
#include "view/mainpanelistwidget.h"
#include "view/messagebrowserview.h"
#include "view/messageeditorview.h"
#include "view/messagereaderview.h"
#include "view/messagebrowsermainpanetreeview.h"
#include "view/messagebrowsersidepanetreewidget.h"
#include "view/usergroupbrowserview.h"
#include "view/usergroupmainpanelistwidget.h"
#include "view/usergroupsidepanetreewidget.h"
#include "wizard/restoredocumentwizard.h"

#include "folder.pb.h"
#include "insertfolderreply.pb.h"
#include "insertfolderrequest.pb.h"
#include "openmessagerequest.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectfolderkeyreply.pb.h"
#include "selectuserreply.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectmessagereply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QApplication>
#include <QAction>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStateMachine>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>
#include <QTreeWidget>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The resident size in KiB; with trim, after the allocator has given back what it can (to
// compare a window with its bare view), else as the process holds it.
long residentKib(bool trim = true) {
  if (trim)
    malloc_trim(0);
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray &line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return -1;
}

// Shows the widget and paints all of it, as the screen would.
void showAndPaint(QWidget *widget) {
  widget->show();
  QCoreApplication::processEvents();
  widget->grab();
}

// The server component's exchange, timed: the seconds spent in exchanges since the last
// reset, and the longest reply among them (the one that carried the rows).
class TimedExchange : public ServerExchange {
public:
  ExchangeResult execute(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request) override {
    const auto start = Clock::now();
    ExchangeResult result = m_exchange.execute(majorOpcode, minorOpcode, request);
    seconds += since(start);
    if (result.completed && result.reply.size() >= longestReply.size())
      longestReply = result.reply;
    return result;
  }

  void reset() {
    seconds = 0;
    longestReply.clear();
    longestReply.shrink_to_fit();
  }

  double seconds = 0;
  std::string longestReply;

private:
  ServerRequestExchange m_exchange;
};

// Deletes the windows of the bus but the console.
void closeWindows() {
  QList<QPointer<QWidget>> windows;
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (qobject_cast<AbstractViewWindow *>(window) != nullptr && qobject_cast<ConsoleView *>(window) == nullptr)
      windows << window;
  }
  for (const QPointer<QWidget> &window : windows)
    delete window.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The turn of the event loop that follows, as after the user closed them.
  QCoreApplication::processEvents();
}

// A participant of the bus through which the bench itself makes folders.
class BenchComponent : public Component {};

// One measured open: its time, the exchanges inside it, the floor's bare view, rows shown.
struct Result {
  double total = 0;
  double exchange = 0;
  double bare = 0;
  int shown = 0;
  int bareShown = 0;
  bool allShown = false;  // the window and the bare view showed the rows they should
  long windowKib = 0;
  long bareKib = 0;
  long beforeKib = 0;  // the resident size (trimmed) before the open
  long keptKib = -1;   // what the window or dialog still held once closed (untrimmed), -1: not measured

  double floor() const { return exchange + bare; }
  double ratio() const { return total / floor(); }
};

// A bare view of the window's kind filled from the reply that carried the rows.
using BareFill = std::function<int(const std::string &reply, std::unique_ptr<QWidget> &view)>;

// A list of one text a record, each with the icon of its kind.
template <class Reply, class Record>
int bareList(const std::string &bytes, std::unique_ptr<QWidget> &view,
             const google::protobuf::RepeatedPtrField<Record> &(Reply::*records)() const,
             const std::function<std::string(const Record &)> &text, const QString &iconPath) {
  Reply reply;
  reply.ParseFromString(bytes);
  auto *list = new QListWidget;
  view.reset(list);
  list->resize(700, 600);
  const QIcon icon = sharedIcon(iconPath);
  for (const Record &record : (reply.*records)())
    list->addItem(new QListWidgetItem(icon, QString::fromStdString(text(record))));
  showAndPaint(list);
  return list->count();
}

int bareDocumentList(const std::string &bytes, std::unique_ptr<QWidget> &view) {
  return bareList<SelectDocumentReply, Document>(
      bytes, view, &SelectDocumentReply::document, [](const Document &d) { return d.document_name(); },
      QStringLiteral(":icons/32x32/document_empty.png"));
}

int bareUserList(const std::string &bytes, std::unique_ptr<QWidget> &view) {
  return bareList<SelectUserReply, User>(
      bytes, view, &SelectUserReply::user, [](const User &u) { return u.user_first_name() + " " + u.user_last_name(); },
      QStringLiteral(":icons/32x32/user.png"));
}

// A view of rows and columns (a tree or a table), each cell the text of one field.
template <class View, class Reply, class Record>
int bareRows(const std::string &bytes, std::unique_ptr<QWidget> &view,
             const google::protobuf::RepeatedPtrField<Record> &(Reply::*records)() const,
             const std::vector<std::function<std::string(const Record &)>> &columns) {
  Reply reply;
  reply.ParseFromString(bytes);
  auto *model = new QStandardItemModel(0, int(columns.size()));
  auto *rows = new View;
  view.reset(rows);
  model->setParent(rows);
  rows->resize(1000, 600);
  QList<QStandardItem *> row;
  for (const Record &record : (reply.*records)()) {
    row.clear();
    for (const auto &column : columns)
      row << new QStandardItem(QString::fromStdString(column(record)));
    model->appendRow(row);
  }
  rows->setModel(model);
  showAndPaint(rows);
  return model->rowCount();
}

template <class Reply, class Record>
int bareTree(const std::string &bytes, std::unique_ptr<QWidget> &view,
             const google::protobuf::RepeatedPtrField<Record> &(Reply::*records)() const,
             const std::vector<std::function<std::string(const Record &)>> &columns) {
  return bareRows<QTreeView>(bytes, view, records, columns);
}

template <class Reply, class Record>
int bareTable(const std::string &bytes, std::unique_ptr<QWidget> &view,
              const google::protobuf::RepeatedPtrField<Record> &(Reply::*records)() const,
              const std::vector<std::function<std::string(const Record &)>> &columns) {
  return bareRows<QTableView>(bytes, view, records, columns);
}

// The request a window sends past the bus (a direct exchange, which the server component's
// timing does not see), made again on its own for the floor.
struct Direct {
  common::Opcode major = common::NoOp;
  common::Opcode minor = common::NoOp;
  std::function<std::string()> request;
  // A second request of the same major opcode made from the first one's reply, when the
  // window needs one; the bare view is then filled from its reply.
  std::function<std::string(const std::string &reply)> followUp = {};
};

// One window at 1,000 and 10,000 rows (and 100,000 where it is listed): what comes before
// the user opens it (untimed: the log-on of the user who has the rows), the open as the user
// makes it, returning the rows shown, the floor's bare view, and the window's direct request.
struct Series {
  const char *window;
  std::vector<int> counts;
  std::function<bool(int count)> prepare;
  std::function<int(int count)> open;
  BareFill bare;
  Direct direct = {};
  bool search = false;  // a search for every row but one: it shows N - 1 rows
  bool all = false;     // a search that every row meets: it shows N rows
  // A list that is also held at 100,000 rows to its targets at 10,000: within 2x its floor, the
  // client's own work growing at most x12 from 10,000, memory at most 2x the bare view's.
  bool longList = false;
};

// The search the user makes in a search dialog: the first criterion's subject, predicate and
// text set through its row editor, then Search pressed.
void search(QDialog *dialog, int subject, int predicate, const QString &text) {
  SearchTableView *table = dialog->findChild<SearchTableView *>();
  auto *editor = qobject_cast<AbstractSearchEditor *>(table->indexWidget(table->standardItemModel()->index(0, 0)));
  if (editor == nullptr)
    return;
  editor->setSubject(subject);
  editor->setPredicate(predicate);
  editor->setText(text);
  emit editor->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)->editingFinished();
  dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Apply)->click();
}

// A search dialog shown, searched for every row whose text is not the one given (the first
// criterion's subject, "is not"), and painted with its hits: the rows of its result table.
int searched(QDialog *dialog, int subject, const QString &text) {
  dialog->resize(900, 700);
  showAndPaint(dialog);
  search(dialog, subject, 1, text);
  showAndPaint(dialog);
  return dialog->findChild<QTableWidget *>()->rowCount();
}

int bareDocumentTable(const std::string &bytes, std::unique_ptr<QWidget> &view) {
  return bareTable<SelectDocumentReply, Document>(bytes, view, &SelectDocumentReply::document,
                                                  {[](const Document &d) { return d.document_name(); },
                                                   [](const Document &d) { return d.document_creation_date(); },
                                                   [](const Document &d) { return d.document_modification_date(); }});
}

// A folder key's folder and holder, description, creation and expiration dates.
int bareFolderKeyTree(const std::string &bytes, std::unique_ptr<QWidget> &view) {
  return bareTree<SelectFolderKeyReply, FolderKey>(
      bytes, view, &SelectFolderKeyReply::folder_key,
      {[](const FolderKey &k) { return k.folder_key_folder_name(); },
       [](const FolderKey &k) { return k.folder_key_user_last_name() + ", " + k.folder_key_user_first_name(); },
       [](const FolderKey &k) { return k.folder_key_description(); },
       [](const FolderKey &k) { return k.folder_key_creation_date(); },
       [](const FolderKey &k) { return k.folder_key_security_descriptor().expiration_date(); }});
}

class Bench {
public:
  bool setUp(const QString &stateDir);
  void run();

private:
  bool logOn(const QString &name, const QString &password);
  QString addUser(const QString &prefix, QString *name, QString *password);
  quint32 makeFolder(const QString &name);
  bool control(const QString &command, QString *answer = nullptr);
  Result measure(const std::function<int()> &open, const BareFill &bare, const Direct &direct, bool memory);
  void printRow(const char *window, int count, int expected, const Result &result, double previous);
  void relistings(quint32 folderId, int count);
  // Opens a message of that author as from the message browser: the rows of the window's
  // longest list.
  template <class Window>
  int openMessage(quint32 messageId, quint32 authorId);

  QJsonObject m_ready;
  QTemporaryDir m_files;
  std::unique_ptr<ApplicationComponent> m_app;
  ConsoleView *m_console = nullptr;
  TimedExchange *m_exchange = nullptr;
  BenchComponent m_bus;
  QString m_ownerName, m_ownerPassword;
  QString m_loggedOn;
  quint32 m_owner = 0;
};

bool Bench::control(const QString &command, QString *answer) {
  const QString reply = standin::control(m_ready, command);
  if (answer != nullptr)
    *answer = reply;
  if (!reply.startsWith(QLatin1String("ok"))) {
    std::printf("the server refused \"%s\": %s\n", qPrintable(command.section(' ', 0, 0)), qPrintable(reply));
    return false;
  }
  return true;
}

QString Bench::addUser(const QString &prefix, QString *name, QString *password) {
  const QString answer = standin::addUser(m_ready, prefix, name, password);
  return answer.startsWith(QLatin1String("ok ")) ? answer.mid(3) : QString();
}

bool Bench::setUp(const QString &stateDir) {
  qputenv("DEVSERVER_STATE", stateDir.toLocal8Bit());
  m_ready = standin::readReadyAndTrustCa();
  if (m_ready.isEmpty() || !standin::resetSession())
    return false;
  Prompter::setScripted(true);
  // A small dictionary, so that the windows that check spelling find one.
  if (!standin::useDictionary(m_files.path(), "1\nhello\n") ||
      !ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance()->load())
    return false;
  m_app = std::make_unique<ApplicationComponent>();
  auto exchange = std::make_unique<TimedExchange>();
  m_exchange = exchange.get();
  m_app->serverComponent()->setExchange(std::move(exchange));
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (auto *console = qobject_cast<ConsoleView *>(window))
      m_console = console;
  }
  if (m_console == nullptr || !m_app->attachView(&m_bus))
    return false;
  const QString owner = addUser(QStringLiteral("bench-owner-"), &m_ownerName, &m_ownerPassword);
  m_owner = owner.toUInt();
  return m_owner != 0 && control(QStringLiteral("homegroup %1 Owner Olive Bench").arg(owner));
}

bool Bench::logOn(const QString &name, const QString &password) {
  if (registry()->userId() != 0 && name == m_loggedOn)
    return true;
  // Closes the windows of the previous user first.
  if (registry()->userId() != 0) {
    closeWindows();
    m_console->logOff();
  }
  standin::answerLogOnDialog(name, password, m_ready.value(QStringLiteral("port")).toInt());
  m_console->logOn();
  m_loggedOn = registry()->userId() != 0 ? name : QString();
  return !m_loggedOn.isEmpty();
}

quint32 Bench::makeFolder(const QString &name) {
  InsertFolderRequest request;
  request.mutable_folder()->set_folder_name(name.toStdString());
  request.mutable_folder()->set_folder_parent_id(0);
  LastReply reply;
  if (!m_app->attachView(&reply))
    return 0;
  emit reply.deliverRequest(common::InsertFolder, common::NoOp, request.SerializeAsString());
  InsertFolderReply inserted;
  return reply.ok && inserted.ParseFromString(reply.bytes) ? inserted.folder().folder_id() : 0;
}

Result Bench::measure(const std::function<int()> &open, const BareFill &bare, const Direct &direct, bool memory) {
  Result result;
  const long before = memory ? residentKib() : 0;
  result.beforeKib = before;
  m_exchange->reset();
  const auto start = Clock::now();
  result.shown = open();
  result.total = since(start);
  result.exchange = m_exchange->seconds;
  if (memory)
    result.windowKib = residentKib() - before;
  std::string reply = m_exchange->longestReply;
  m_exchange->reset();
  if (direct.request) {
    ServerRequest again(direct.major, direct.minor, direct.request());
    const auto exchangeStart = Clock::now();
    again.execute();
    result.exchange += since(exchangeStart);
    reply = again.reply();
  }
  if (direct.followUp) {
    const auto exchangeStart = Clock::now();
    ServerRequest next(direct.major, common::NoOp, direct.followUp(reply));
    next.execute();
    result.exchange += since(exchangeStart);
    reply = next.reply();
  }

  std::unique_ptr<QWidget> view;
  const long bareBefore = memory ? residentKib() : 0;
  const auto bareStart = Clock::now();
  result.bareShown = bare(reply, view);
  result.bare = since(bareStart);
  if (memory)
    result.bareKib = residentKib() - bareBefore;
  return result;
}

void Bench::printRow(const char *window, int count, int expected, const Result &result, double previous) {
  const double growth = previous > 0 ? result.total / previous : 0;
  std::printf("%-32s %7d %9.3f %9.3f %9.3f %9.3f %7.2f %7s  %s\n", window, count, result.total, result.exchange,
              result.bare, result.floor(), result.ratio(),
              previous > 0 ? qPrintable(QStringLiteral("x%1").arg(growth, 0, 'f', 1)) : "-",
              result.shown == expected ? "" : qPrintable(QStringLiteral("shows %1 rows").arg(result.shown)));
}

void Bench::run() {
  std::printf("Listing windows end to end over TLS to the stand-in (s; best of 2 opens)\n");
  std::printf("%-32s %7s %9s %9s %9s %9s %7s %7s\n", "window", "rows", "window", "exchange", "bare view", "floor",
              "ratio", "growth");

  // Data: folders of documents, the keys a holder has to them, received messages.
  const std::vector<int> documentCounts = {1000, 10000, 100000};
  if (!logOn(m_ownerName, m_ownerPassword)) {
    std::printf("the owner could not log on\n");
    return;
  }
  std::map<int, quint32> folders, firstDocuments;
  for (int count : documentCounts) {
    const quint32 folder = makeFolder(QStringLiteral("Bench %1").arg(count));
    QString answer;
    if (folder == 0 || !control(QStringLiteral("documents %1 %2 %3").arg(m_owner).arg(folder).arg(count), &answer))
      return;
    folders[count] = folder;
    firstDocuments[count] = answer.section(' ', 1, 1).toUInt();
  }
  std::map<int, std::pair<QString, QString>> holders, readers;
  std::map<int, quint32> holderIds;
  QString authorName, authorPassword;
  const QString author = addUser(QStringLiteral("bench-author-"), &authorName, &authorPassword);
  control(QStringLiteral("homegroup %1 Author Ann Bench").arg(author));
  const bool million = qEnvironmentVariableIsSet("WINDOW_BENCH_MILLION") &&
                       qEnvironmentVariable("WINDOW_BENCH_MILLION") != QLatin1String("0");
  std::vector<int> messageCounts = {1000, 10000, 100000};
  if (million) {
    messageCounts.push_back(1000000);
    // The select of a million messages runs longer than the server's and the client's usual
    // bounds allow.
    if (!control(QStringLiteral("readseconds 900")))
      return;
    setReadTimeout(900000);
    setExchangeTimeout(1800000);
  }
  for (int count : messageCounts) {
    QString name, password;
    if (count >= 100000) {
      // Only the message browser lists a hundred thousand or more: received messages alone,
      // seeded a hundred thousand at a time (the most the server seeds at once).
      const QString reader = addUser(QStringLiteral("bench-reader-"), &name, &password);
      for (int done = 0; done < count; done += 100000) {
        if (!control(QStringLiteral("messages %1 %2 %3").arg(author, reader).arg(std::min(100000, count - done))))
          return;
      }
      readers[count] = {name, password};
      continue;
    }
    const QString holder = addUser(QStringLiteral("bench-holder-"), &name, &password);
    if (!control(
            QStringLiteral("documentkeys %1 %2 %3 %4").arg(m_owner).arg(holder).arg(firstDocuments[10000]).arg(count)))
      return;
    holders[count] = {name, password};
    holderIds[count] = holder.toUInt();
    const QString reader = addUser(QStringLiteral("bench-reader-"), &name, &password);
    for (int done = 0; done < count; done += 1000) {
      if (!control(QStringLiteral("messages %1 %2 %3").arg(author, reader).arg(std::min(1000, count - done))))
        return;
    }
    readers[count] = {name, password};
  }
  // The holders of one document's (one folder's) key, the members of a user group, a home
  // group's users: all from one run of users; the folders whose keys a holder has; the key to
  // a folder of documents through which a holder of their keys searches them.
  QString answer;
  if (!control(QStringLiteral("users 10000 Holder"), &answer))
    return;
  const quint32 firstUser = answer.section(' ', 1, 1).toUInt();
  const quint32 heldFoldersParent = makeFolder(QStringLiteral("Bench held folders"));
  if (heldFoldersParent == 0 ||
      !control(QStringLiteral("folders %1 %2 10000").arg(m_owner).arg(heldFoldersParent), &answer))
    return;
  const quint32 firstHeldFolder = answer.section(' ', 1, 1).toUInt();
  std::map<int, quint32> keyringDocuments, keyringFolders, userGroups, userGroupFirsts, homeGroups;
  std::map<int, quint32> attachmentMessages, recipientMessages, revised;
  std::map<int, std::pair<QString, QString>> folderHolders, choosers, restorers;
  for (int count : {1000, 10000}) {
    // Documents 1 and 2 of the smallest folder, and an empty folder, each with its own
    // holders.
    keyringDocuments[count] = firstDocuments[1000] + (count == 1000 ? 0 : 1);
    const quint32 holdersFrom = firstUser + (count == 1000 ? 5000 : 0);
    if (!control(QStringLiteral("documentholders %1 %2 %3 %4")
                     .arg(m_owner)
                     .arg(keyringDocuments[count])
                     .arg(holdersFrom)
                     .arg(count)) ||
        (keyringFolders[count] = makeFolder(QStringLiteral("Bench keyring %1").arg(count))) == 0 ||
        !control(QStringLiteral("folderholders %1 %2 %3 %4")
                     .arg(m_owner)
                     .arg(keyringFolders[count])
                     .arg(holdersFrom)
                     .arg(count)) ||
        !control(QStringLiteral("usergroup %1 %2 %3").arg(m_owner).arg(holdersFrom).arg(count), &answer))
      return;
    userGroups[count] = answer.section(' ', 1, 1).toUInt();
    userGroupFirsts[count] = holdersFrom;
    QString name, password;
    const QString folderHolder = addUser(QStringLiteral("bench-folders-"), &name, &password);
    if (!control(
            QStringLiteral("folderkeys %1 %2 %3 %4").arg(m_owner).arg(folderHolder).arg(firstHeldFolder).arg(count)))
      return;
    folderHolders[count] = {name, password};
    const QString chooser = addUser(QStringLiteral("bench-chooser-"), &name, &password);
    if (!control(QStringLiteral("homegroup %1 Chooser Cleo BenchHome%2").arg(chooser).arg(count), &answer))
      return;
    homeGroups[count] = answer.section(' ', 1, 1).toUInt();
    if (!control(QStringLiteral("homegroupusers %1 %2").arg(homeGroups[count]).arg(count)))
      return;
    choosers[count] = {name, password};
    // The holder of the keys to the documents of the folder of 10,000 gets the folder's key,
    // and a message with those documents attached.
    if (!control(QStringLiteral("folderkeys %1 %2 %3 1").arg(m_owner).arg(holderIds[count]).arg(folders[10000])) ||
        !control(QStringLiteral("attachments %1 %2 %3 %4")
                     .arg(m_owner)
                     .arg(holderIds[count])
                     .arg(firstDocuments[10000])
                     .arg(count),
                 &answer))
      return;
    attachmentMessages[count] = answer.section(' ', 1, 1).toUInt();
    // A message of the owner to that many users.
    if (!control(QStringLiteral("recipients %1 %2 %3").arg(m_owner).arg(firstUser).arg(count), &answer))
      return;
    recipientMessages[count] = answer.section(' ', 1, 1).toUInt();
    // A user who deleted that many documents today; past revisions of a document of the
    // owner's largest folder.
    const QString restorer = addUser(QStringLiteral("bench-restorer-"), &name, &password);
    if (!control(QStringLiteral("deleteddocuments %1 0 %2").arg(restorer).arg(count)))
      return;
    restorers[count] = {name, password};
    revised[count] = firstDocuments[100000] + (count == 1000 ? 0 : 1);
    if (!control(QStringLiteral("revisions %1 %2 %3").arg(m_owner).arg(revised[count]).arg(count)))
      return;
  }

  // The holders of 100,000 keys: to the documents of the largest folder, and to as many
  // folders.
  {
    QString name, password;
    const QString holder = addUser(QStringLiteral("bench-holder-"), &name, &password);
    if (!control(QStringLiteral("documentkeys %1 %2 %3 100000").arg(m_owner).arg(holder).arg(firstDocuments[100000])))
      return;
    holders[100000] = {name, password};
    const quint32 parent = makeFolder(QStringLiteral("Bench held folders 100000"));
    if (parent == 0 || !control(QStringLiteral("folders %1 %2 100000").arg(m_owner).arg(parent), &answer))
      return;
    const quint32 first = answer.section(' ', 1, 1).toUInt();
    const QString folderHolder = addUser(QStringLiteral("bench-folders-"), &name, &password);
    if (!control(QStringLiteral("folderkeys %1 %2 %3 100000").arg(m_owner).arg(folderHolder).arg(first)))
      return;
    folderHolders[100000] = {name, password};
  }
  // A message of the owner to 100,000 users of their own run.
  if (!control(QStringLiteral("users 100000 Recipient"), &answer) ||
      !control(QStringLiteral("recipients %1 %2 100000").arg(m_owner).arg(answer.section(' ', 1, 1)), &answer))
    return;
  recipientMessages[100000] = answer.section(' ', 1, 1).toUInt();

  // The window, until the memory measure closes it (a later open makes a new one); browsed
  // once one was timed.
  QPointer<DocumentBrowserView> browser;
  bool browsed = false;
  std::unique_ptr<QDialog> dialog;
  quint32 searchFolder = 0;
  int current = 0;  // the size of the open under way, for the floor's direct request
  // What comes before an open: the dialog of the last one closed, and the user of the rows
  // logged on (the users of a map by the number of rows, or the owner).
  const auto as = [&](std::map<int, std::pair<QString, QString>> &users) {
    return [&](int count) {
      dialog.reset();
      return logOn(users[count].first, users[count].second);
    };
  };
  const auto asOwner = [&](int) {
    dialog.reset();
    return logOn(m_ownerName, m_ownerPassword);
  };
  // The rows of the one window of that kind, once the user has made it show them.
  const auto topRows = [](QWidget *window) {
    if (window == nullptr)
      return 0;
    window->resize(1000, 700);
    showAndPaint(window);
    return window->findChild<QTreeView *>()->model()->rowCount();
  };
  const std::vector<Series> series = {
      {"document browser, a folder", documentCounts, [](int) { return true; },
       [&](int count) {
         if (browser == nullptr) {
           emit m_bus.deliverRequest(common::OpenDocumentBrowser, common::NoOp, std::string());
           browser = windowsOf<DocumentBrowserView>().value(0);
           if (browser == nullptr)
             return 0;
           browsed = true;
           browser->resize(1000, 700);
           showAndPaint(browser);
         }
         Folder folder;
         folder.set_folder_id(folders[count]);
         folder.set_folder_user_id(m_owner);
         folder.set_folder_name(QStringLiteral("Bench %1").arg(count).toStdString());
         browser->openFolder(folder);
         showAndPaint(browser);
         return browser->mainPane()->count();
       },
       bareDocumentList},
      {"message browser, received", messageCounts, as(readers),
       [&](int) {
         emit m_bus.deliverRequest(common::OpenMessageBrowser, common::NoOp, std::string());
         MessageBrowserView *window = windowsOf<MessageBrowserView>().value(0);
         if (window == nullptr)
           return 0;
         for (int wait = 0; wait < 100 && !window->actionMachine()->isRunning(); ++wait)
           QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
         window->resize(1000, 700);
         window->sidePane()->rootItem()->setSelected(true);
         showAndPaint(window);
         return window->mainPane()->model()->rowCount();
       },
       [](const std::string &bytes, std::unique_ptr<QWidget> &view) {
         return bareTree<vorn::SelectMessageReply, vorn::Message>(
             bytes, view, &vorn::SelectMessageReply::message,
             {[](const vorn::Message &m) { return m.message_subject(); },
              [](const vorn::Message &m) { return m.message_user_last_name() + ", " + m.message_user_first_name(); },
              [](const vorn::Message &m) { return m.message_creation_date(); },
              [](const vorn::Message &m) { return m.message_modification_date(); }});
       }},
      {"held document keys",
       {1000, 10000, 100000},
       as(holders),
       [&](int) {
         emit m_bus.deliverRequest(common::OpenDocumentKeys, common::NoOp, std::string());
         DocumentKeysView *window = windowsOf<DocumentKeysView>().value(0);
         if (window == nullptr)
           return 0;
         window->resize(1000, 700);
         showAndPaint(window);
         return window->findChild<QTreeView *>()->model()->rowCount();
       },
       [](const std::string &bytes, std::unique_ptr<QWidget> &view) {
         return bareTree<SelectDocumentKeyReply, DocumentKey>(
             bytes, view, &SelectDocumentKeyReply::document_key,
             {[](const DocumentKey &k) { return k.document_key_document_name(); },
              [](const DocumentKey &k) { return k.document_key_description(); },
              [](const DocumentKey &k) { return k.document_key_creation_date(); },
              [](const DocumentKey &k) { return k.document_key_security_descriptor().expiration_date(); }});
       },
       {common::SelectDocumentKey, common::OpenDocumentKeys,
        [] { return selectHeldDocumentKeysRequest(registry()->userId()).SerializeAsString(); }},
       false,
       false,
       true},
      // Every document of the folder but its first by name: N - 1 hits.
      {"document search, a folder",
       documentCounts,
       asOwner,
       [&](int count) {
         searchFolder = folders[count];
         Folder folder;
         folder.set_folder_id(folders[count]);
         folder.set_folder_user_id(m_owner);
         folder.set_folder_name(QStringLiteral("Bench %1").arg(count).toStdString());
         dialog = std::make_unique<FolderDocumentSearchDialog>(folder);
         return searched(dialog.get(), 0, QStringLiteral("Document 1"));
       },
       bareDocumentTable,
       {common::SelectDocument, common::NoOp,
        [&] {
          return selectFolderDocumentsMatching(registry()->userId(), searchFolder, false,
                                               documentNameSearchClause("Document 1", 1))
              .SerializeAsString();
        }},
       true},
      {"document keyring (holders)",
       {1000, 10000},
       asOwner,
       [&](int count) {
         Document document;
         document.set_document_id(keyringDocuments[count]);
         document.set_document_user_id(m_owner);
         document.set_document_name(count == 1000 ? "Document 1" : "Document 2");
         emit m_bus.deliverRequest(common::SelectDocumentKey, common::OpenDocumentKeyring,
                                   selectDocumentKeyring(document).SerializeAsString());
         return topRows(windowsOf<DocumentKeyringView>().value(0));
       },
       [](const std::string &bytes, std::unique_ptr<QWidget> &view) {
         return bareTree<SelectDocumentKeyReply, DocumentKey>(
             bytes, view, &SelectDocumentKeyReply::document_key,
             {[](const DocumentKey &k) {
                return k.document_key_user_last_name() + ", " + k.document_key_user_first_name();
              },
              [](const DocumentKey &k) { return k.document_key_description(); },
              [](const DocumentKey &k) { return k.document_key_creation_date(); },
              [](const DocumentKey &k) { return k.document_key_security_descriptor().expiration_date(); }});
       }},
      {"folder keyring (holders)",
       {1000, 10000},
       asOwner,
       [&](int count) {
         Folder folder;
         folder.set_folder_id(keyringFolders[count]);
         folder.set_folder_user_id(m_owner);
         folder.set_folder_name(QStringLiteral("Bench keyring %1").arg(count).toStdString());
         emit m_bus.deliverRequest(common::SelectFolderKey, common::OpenFolderKeyring,
                                   selectFolderKeyring(folder).SerializeAsString());
         return topRows(windowsOf<FolderKeyringView>().value(0));
       },
       bareFolderKeyTree},
      {"held folder keys",
       {1000, 10000, 100000},
       as(folderHolders),
       [&](int) {
         emit m_bus.deliverRequest(common::OpenFolderKeys, common::NoOp, std::string());
         return topRows(windowsOf<FolderKeysView>().value(0));
       },
       bareFolderKeyTree,
       {common::SelectFolderKey, common::OpenFolderKeys,
        [] { return selectHeldFolderKeysRequest(registry()->userId()).SerializeAsString(); }},
       false,
       false,
       true},
      {"user-group browser, members",
       {1000, 10000},
       asOwner,
       [&](int count) {
         current = count;
         emit m_bus.deliverRequest(common::OpenUserGroupBrowser, common::NoOp, std::string());
         UserGroupBrowserView *window = windowsOf<UserGroupBrowserView>().value(0);
         if (window == nullptr)
           return 0;
         window->resize(1000, 700);
         showAndPaint(window);
         auto *groups = window->findChild<UserGroupSidePaneTreeWidget *>();
         const QString name = QStringLiteral("Bench group %1").arg(userGroupFirsts[count]);
         const QList<QTreeWidgetItem *> found = groups->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
         if (found.isEmpty())
           return 0;
         groups->setCurrentItem(found.first());
         showAndPaint(window);
         return window->findChild<UserGroupMainPaneListWidget *>()->count();
       },
       bareUserList,
       {common::SelectUser, common::NoOp,
        [&] { return selectUserGroupMembers(userGroups[current]).SerializeAsString(); }}},
      {"user selection, a home group",
       {1000, 10000},
       as(choosers),
       [&](int count) {
         current = count;
         auto *users = new SelectUsersDialog;
         dialog.reset(users);
         users->setUserId(registry()->userId(), true);
         users->init();
         users->resize(900, 700);
         showAndPaint(users);
         auto *groups = users->findChild<QListWidget *>(QStringLiteral("userGroupsListWidget"));
         if (groups->count() == 0)
           return 0;
         groups->item(0)->setSelected(true);
         QMetaObject::invokeMethod(users->widget(), "include");
         showAndPaint(users);
         return users->findChild<QListWidget *>(QStringLiteral("unselectedUsersListWidget"))->count();
       },
       bareUserList,
       {common::SelectUser, common::NoOp,
        [&] { return selectHomeGroupMembersExcept(homeGroups[current], {registry()->userId()}).SerializeAsString(); }}},
      {"document selection, a folder",
       {1000, 10000},
       asOwner,
       [&](int count) {
         current = count;
         auto *documents = new SelectDocumentsDialog;
         dialog.reset(documents);
         documents->setUserId(registry()->userId());
         documents->init();
         documents->resize(900, 700);
         showAndPaint(documents);
         auto *list = documents->findChild<QListWidget *>(QStringLiteral("foldersListWidget"));
         const QList<QListWidgetItem *> found =
             list->findItems(QStringLiteral("Bench %1").arg(count), Qt::MatchExactly);
         if (found.isEmpty())
           return 0;
         found.first()->setSelected(true);
         QMetaObject::invokeMethod(documents->findChild<SelectDocumentsWidget *>(), "include");
         showAndPaint(documents);
         return documents->findChild<QListWidget *>(QStringLiteral("unselectedDocumentsListWidget"))->count();
       },
       bareDocumentList,
       {common::SelectDocument, common::NoOp,
        [&] {
          return makeSelectDocumentRequest(
                     DocumentRequests::documentsOfFolderExcept(registry()->userId(), folders[current], {}),
                     "document_name", "vorn_document")
              .SerializeAsString();
        }}},
      // Every received message: none has the subject "Message" alone (they are seeded a
      // thousand at a time, each thousand numbered from 1).
      {"message search, received",
       {1000, 10000},
       as(readers),
       [&](int) {
         dialog = std::make_unique<MessageSearchDialog>();
         return searched(dialog.get(), 1, QStringLiteral("Message"));
       },
       [](const std::string &bytes, std::unique_ptr<QWidget> &view) {
         return bareTable<vorn::SelectMessageReply, vorn::Message>(
             bytes, view, &vorn::SelectMessageReply::message,
             {[](const vorn::Message &m) { return m.message_user_last_name() + ", " + m.message_user_first_name(); },
              [](const vorn::Message &m) { return m.message_subject(); },
              [](const vorn::Message &m) { return m.message_creation_date(); },
              [](const vorn::Message &m) { return m.message_modification_date(); }});
       },
       {common::SelectMessage, common::NoOp,
        [] {
          return selectReceivedMessagesMatching(registry()->userId(), messageSubjectSearchClause("Message", 1))
              .SerializeAsString();
        }},
       true,
       true},
      // The held keys to the documents of a folder through the folder's key, all but the
      // first by name: N - 1 hits.
      {"document search, a folder key",
       {1000, 10000},
       as(holders),
       [&](int) {
         FolderKey key;
         key.set_folder_key_folder_id(folders[10000]);
         key.set_folder_key_user_id(registry()->userId());
         key.set_folder_key_folder_name("Bench 10000");
         dialog = std::make_unique<FolderKeyDocumentSearchDialog>(key);
         return searched(dialog.get(), 0, QStringLiteral("Document 1"));
       },
       [](const std::string &bytes, std::unique_ptr<QWidget> &view) {
         return bareTable<SelectDocumentKeyReply, DocumentKey>(
             bytes, view, &SelectDocumentKeyReply::document_key,
             {[](const DocumentKey &k) { return k.document_key_document_name(); },
              [](const DocumentKey &k) { return k.document_key_document_creation_date(); },
              [](const DocumentKey &k) { return k.document_key_document_modification_date(); }});
       },
       {common::SelectDocumentKey, common::SearchFolderKey,
        [&] {
          return selectFolderKeyDocumentsMatching(registry()->userId(), folders[10000],
                                                  documentNameSearchClause("Document 1", 1))
              .SerializeAsString();
        }},
       true},
      {"restore wizard, deleted documents",
       {1000, 10000},
       as(restorers),
       [&](int) {
         auto *wizard = new RestoreDocumentWizard;
         dialog.reset(wizard);
         wizard->resize(900, 700);
         showAndPaint(wizard);
         wizard->next();
         showAndPaint(wizard);
         return wizard->findChild<QTableWidget *>(QStringLiteral("documentsTableWidget"))->rowCount();
       },
       [](const std::string &bytes, std::unique_ptr<QWidget> &view) {
         return bareTable<SelectDocumentReply, Document>(
             bytes, view, &SelectDocumentReply::document,
             {[](const Document &d) { return d.document_name(); }, [](const Document &d) { return d.sys_end(); }});
       },
       {common::SelectDocument, common::ListRevisions,
        [] {
          const QDateTime now = QDateTime::currentDateTimeUtc();
          const auto text = [](const QDateTime &when) {
            return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
          };
          return RevisionRequests::selectDeletedDocuments(registry()->userId(), text(now.addDays(-1)), text(now))
              .SerializeAsString();
        },
        [](const std::string &bytes) {
          SelectDocumentReply deleted;
          deleted.ParseFromString(bytes);
          std::vector<std::uint32_t> ids;
          for (const Document &document : deleted.document())
            ids.push_back(document.document_id());
          return RevisionRequests::selectPlacesOfEndedRevisions(registry()->userId(), ids).SerializeAsString();
        }}},
      {"document editor, revision history",
       {1000, 10000},
       asOwner,
       [&](int count) {
         emit m_bus.deliverRequest(common::SelectDocument, common::OpenDocument,
                                   DocumentRequests::selectDocumentWithBody(revised[count]).SerializeAsString());
         DocumentEditorView *window = windowsOf<DocumentEditorView>().value(0);
         if (window == nullptr)
           return 0;
         current = count;
         window->resize(1000, 700);
         showAndPaint(window);
         auto *dock = window->findChild<QDockWidget *>(QStringLiteral("RevisionHistoryDockWidget"));
         dock->toggleViewAction()->trigger();
         showAndPaint(window);
         auto *list = qobject_cast<QListWidget *>(dock->widget());
         return list != nullptr ? list->count() : 0;
       },
       [](const std::string &bytes, std::unique_ptr<QWidget> &view) {
         return bareList<SelectDocumentReply, Document>(
             bytes, view, &SelectDocumentReply::document,
             [](const Document &d) { return d.document_name() + " " + d.document_modification_date(); },
             QStringLiteral(":icons/32x32/document_empty_clock_back.png"));
       },
       {common::SelectDocument, common::ListRevisions,
        [&] {
          return RevisionRequests::selectRevisionHistory(registry()->userId(), revised[current]).SerializeAsString();
        }}},
      {"message reader, document keys",
       {1000, 10000},
       as(holders),
       [&](int count) {
         current = count;
         return openMessage<MessageReaderView>(attachmentMessages[count], m_owner);
       },
       [](const std::string &bytes, std::unique_ptr<QWidget> &view) {
         return bareList<SelectDocumentKeyReply, DocumentKey>(
             bytes, view, &SelectDocumentKeyReply::document_key,
             [](const DocumentKey &k) { return k.document_key_document_name(); },
             QStringLiteral(":icons/32x32/document_empty_key.png"));
       },
       {common::SelectDocumentKey, common::NoOp,
        [&] {
          return makeSelectMessageDocumentKeysRequest(registry()->userId(), attachmentMessages[current])
              .SerializeAsString();
        }}},
      // The editor of a message to N users, then To pressed: the users chooser lists them.
      {"message editor, recipients (To)",
       {1000, 10000, 100000},
       asOwner,
       [&](int count) {
         current = count;
         if (openMessage<MessageEditorView>(recipientMessages[count], m_owner) < 0)
           return 0;
         MessageEditorView *window = windowsOf<MessageEditorView>().value(0);
         auto *to = window != nullptr ? window->findChild<QPushButton *>(QStringLiteral("toButton")) : nullptr;
         if (to == nullptr)
           return 0;
         int chosen = 0;
         Prompter::setNextDialog([&chosen](QDialog &users) {
           users.resize(900, 700);
           showAndPaint(&users);
           chosen = users.findChild<QListWidget *>(QStringLiteral("selectedUsersListWidget"))->count();
           return int(QDialog::Rejected);
         });
         to->click();
         return chosen;
       },
       bareUserList,
       {common::SelectUser, common::NoOp,
        [&] {
          return selectMessageRecipients(recipientMessages[current], MessageUser::TO, std::nullopt).SerializeAsString();
        }},
       false,
       false,
       true},
      {"message editor, attachments",
       {1000, 10000},
       asOwner,
       [&](int count) {
         current = count;
         return openMessage<MessageEditorView>(attachmentMessages[count], m_owner);
       },
       bareDocumentList,
       {common::SelectDocument, common::NoOp,
        [&] { return selectAttachedDocuments(attachmentMessages[current]).SerializeAsString(); }}},
  };

  struct Verdict {
    QString target;
    bool met;
  };
  std::vector<Verdict> verdicts;
  struct Memory {
    const char *window;
    int rows;
    Result result;
  };
  std::vector<Memory> memory;
  // WINDOW_BENCH_ONLY: a pattern of the windows to time (all when unset).
  const QRegularExpression only(qEnvironmentVariable("WINDOW_BENCH_ONLY"));
  for (const Series &each : series) {
    if (!only.match(QString::fromLatin1(each.window)).hasMatch())
      continue;
    double previous = 0;
    double at1000 = 0;
    double ownAt10000 = 0;
    for (int count : each.counts) {
      Result best;
      best.total = 1e30;
      const int opens = count >= 100000 ? 1 : 2;
      for (int open = 0; open < opens; ++open) {
        // A fresh window each time, except the document browser, whose folder is listed anew.
        if (std::string(each.window).rfind("document browser", 0) != 0)
          closeWindows();
        if (!each.prepare(count)) {
          std::printf("%s: the user could not log on\n", each.window);
          break;
        }
        const bool memory = (count == 10000 || count >= 100000) && open == 0;
        Result result = measure([&] { return each.open(count); }, each.bare, each.direct, memory);
        if (memory) {
          // What the window or dialog keeps once closed, as the process holds it: the bare
          // view's freed memory is given back first.
          residentKib(true);
          closeWindows();
          dialog.reset();
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          QCoreApplication::processEvents();
          result.keptKib = residentKib(false) - result.beforeKib;
        }
        if (result.total < best.total) {
          const long windowKib = best.windowKib, bareKib = best.bareKib, keptKib = best.keptKib;
          best = result;
          if (open > 0) {
            best.windowKib = windowKib;
            best.bareKib = bareKib;
            best.keptKib = keptKib;
          }
        }
      }
      const int expected = each.search && !each.all ? count - 1 : count;
      printRow(each.window, count, expected, best, previous);
      std::fflush(stdout);
      const bool shown = best.shown == expected && best.bareShown == expected;
      best.allShown = shown;
      const QString name = QString::fromLatin1(each.window);
      if (count == 1000)
        at1000 = best.total;
      if (count == 10000) {
        verdicts.push_back({QStringLiteral("%1, 10,000 rows <= 2x floor: %2x").arg(name).arg(best.ratio(), 0, 'f', 2),
                            shown && best.ratio() <= 2});
        verdicts.push_back(
            {QStringLiteral("%1, growth 1,000 -> 10,000 <= x12: x%2").arg(name).arg(best.total / at1000, 0, 'f', 1),
             shown && best.total / at1000 <= 12});
        memory.push_back({each.window, count, best});
        ownAt10000 = best.total - best.exchange;
      }
      if (count >= 100000)
        memory.push_back({each.window, count, best});
      if (count == 100000 && each.longList) {
        const double own = best.total - best.exchange;
        verdicts.push_back({QStringLiteral("%1, 100,000 rows <= 2x floor: %2x").arg(name).arg(best.ratio(), 0, 'f', 2),
                            shown && best.ratio() <= 2});
        verdicts.push_back({QStringLiteral("%1, the client's own work 10,000 -> 100,000 <= x12: x%2")
                                .arg(name)
                                .arg(own / ownAt10000, 0, 'f', 1),
                            shown && ownAt10000 > 0 && own / ownAt10000 <= 12});
      } else if (count == 100000 && each.search) {
        verdicts.push_back({QStringLiteral("%1, 99,999 hits <= 3x floor: %2x").arg(name).arg(best.ratio(), 0, 'f', 2),
                            shown && best.ratio() <= 3});
      } else if (count == 100000) {
        const double own = best.total - best.exchange;
        verdicts.push_back(
            {QStringLiteral("%1, 100,000 rows: the client's own work <= 1 s: %2 s").arg(name).arg(own, 0, 'f', 2),
             shown && own <= 1});
        verdicts.push_back({QStringLiteral("%1, 100,000 rows: the exchange (stand-in, TLS) <= the client's own work: "
                                           "%2 s against %3 s")
                                .arg(name)
                                .arg(best.exchange, 0, 'f', 2)
                                .arg(own, 0, 'f', 2),
                            shown && best.exchange <= own});
      }
      if (count == 1000000)
        std::printf("%-32s %7d the client's own work: %.3f s\n", each.window, count, best.total - best.exchange);
      if (!shown)
        verdicts.push_back({QStringLiteral("%1 shows %2 of %3 rows").arg(name).arg(best.shown).arg(expected), false});
      previous = best.total;
    }
  }

  std::printf("\nMemory that the listed rows add (resident size after the allocator's trim, MiB), and what the "
              "window or dialog keeps once closed (untrimmed)\n");
  std::printf("%-32s %7s %10s %10s %7s %10s\n", "window", "rows", "window", "bare view", "ratio", "kept");
  for (const auto &[window, rows, result] : memory) {
    const double ratio = result.bareKib > 0 ? double(result.windowKib) / result.bareKib : 0;
    std::printf("%-32s %7d %10.1f %10.1f %7.2f %10.1f\n", window, rows, result.windowKib / 1024.0,
                result.bareKib / 1024.0, ratio, result.keptKib / 1024.0);
    verdicts.push_back({QStringLiteral("%1, memory of %2 rows <= 2x the bare view's: %3x")
                            .arg(QString::fromLatin1(window))
                            .arg(rows)
                            .arg(ratio, 0, 'f', 2),
                        result.allShown && result.bareKib > 0 && ratio <= 2});
    if (result.keptKib >= 0 && result.windowKib > 0) {
      const double kept = double(result.keptKib) / double(result.windowKib);
      verdicts.push_back({QStringLiteral("%1, %2 rows: closed, it keeps <= 10% of its rows' memory: %3%")
                              .arg(QString::fromLatin1(window))
                              .arg(rows)
                              .arg(kept * 100, 0, 'f', 0),
                          result.allShown && kept <= 0.10});
    }
  }

  dialog.reset();
  if (browsed && logOn(m_ownerName, m_ownerPassword))
    relistings(folders[100000], 100000);

  std::printf("\n");
  for (const Verdict &verdict : verdicts)
    std::printf("target: %s: %s\n", qPrintable(verdict.target), verdict.met ? "met" : "not met");
}

template <class Window>
int Bench::openMessage(quint32 messageId, quint32 authorId) {
  vorn::OpenMessageRequest request;
  request.mutable_message()->set_message_id(messageId);
  request.mutable_message()->set_message_user_id(authorId);
  emit m_bus.deliverRequest(common::OpenMessage, common::NoOp, request.SerializeAsString());
  Window *window = windowsOf<Window>().value(0);
  if (window == nullptr)
    return 0;
  window->resize(1000, 700);
  showAndPaint(window);
  int rows = 0;
  for (const QListWidget *list : window->template findChildren<QListWidget *>())
    rows = std::max(rows, list->count());
  return rows;
}

// The folder of 100,000 documents listed anew five times in one document browser window,
// then the window closed: the resident size after each, as the process holds it (no trim
// from here).
void Bench::relistings(quint32 folderId, int count) {
  std::printf("\nThe folder of %d documents listed anew in one window, then the window closed (resident size, "
              "MiB)\n",
              count);
  // The start: what earlier windows freed is given back first, so that the window's own
  // listing shows.
  const long before = residentKib(true);
  std::printf("%-32s %10.1f\n", "before the window (trimmed)", before / 1024.0);
  emit m_bus.deliverRequest(common::OpenDocumentBrowser, common::NoOp, std::string());
  DocumentBrowserView *browser = windowsOf<DocumentBrowserView>().value(0);
  if (browser == nullptr)
    return;
  browser->resize(1000, 700);
  showAndPaint(browser);
  Folder folder;
  folder.set_folder_id(folderId);
  folder.set_folder_user_id(m_owner);
  std::vector<long> resident;
  bool allShown = true;
  for (int listing = 0; listing < 6; ++listing) {
    browser->openFolder(folder);
    showAndPaint(browser);
    allShown = allShown && browser->mainPane()->count() == count;
    // The timed exchange's copy of the reply is the bench's, not the window's.
    m_exchange->reset();
    resident.push_back(residentKib(false));
    std::printf("%-32s %10.1f\n", qPrintable(QStringLiteral("listing %1").arg(listing + 1)), resident.back() / 1024.0);
  }
  closeWindows();
  const long closed = residentKib(false);
  std::printf("%-32s %10.1f\n", "window closed", closed / 1024.0);
  std::printf("%-32s %10.1f\n", "(the allocator then trimmed)", residentKib(true) / 1024.0);
  const double growth = double(resident.back()) / resident.front();
  std::printf("target: five re-listings end within 10%% of the first listing's memory: x%.3f: %s\n", growth,
              allShown && growth <= 1.10 ? "met" : "not met");
  // What the closed window still holds, as a share of what its first listing took (which must
  // have taken something for the share to mean anything).
  const bool measured = resident.front() > before;
  const double kept = measured ? double(closed - before) / double(resident.front() - before) : 1;
  std::printf("target: the closed window gives back its items (keeps <= 10%% of its first listing's memory): "
              "%.0f%%: %s\n",
              kept * 100, allShown && measured && kept <= 0.10 ? "met" : "not met");
}

}  // namespace

int main(int argc, char **argv) {
  const QTemporaryDir runtime;
  prepareOffscreenBench(runtime);
  const QTemporaryDir home;
  qputenv("HOME", QFile::encodeName(home.path()));
  QApplication application(argc, argv);
  qRegisterMetaType<Document>();
  // The windows with their texts, as the program shows them.
  QTranslator catalogue;
  if (catalogue.load(QStringLiteral(":translations/client_en.qm")))
    QCoreApplication::installTranslator(&catalogue);

  const QString state = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("DEVSERVER_STATE");
  Bench bench;
  if (state.isEmpty() || !bench.setUp(state)) {
    std::printf("no stand-in server at \"%s\" (or no client settings): nothing measured\n", qPrintable(state));
    return 1;
  }
  bench.run();
  return 0;
}
