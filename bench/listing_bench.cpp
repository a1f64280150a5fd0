// The cost of listing, each against its floor measured in the same run:
//  - a select reply of 1,000 / 10,000 / 100,000 documents into the document browser's main pane
//    (the window's own reply handling, then the events that lay out and paint the list), against
//    parsing the reply alone and against parsing it into a bare QListWidget whose items share
//    one icon;
//  - the memory that 10,000 listed documents add (peak resident size, each in a fresh process);
//  - N = 100 / 1,000 / 10,000 received messages through the server component (the select and
//    the user's own rows), against that select alone.
//
//   listing_bench [STATE_DIR]
//
// STATE_DIR (or $DEVSERVER_STATE) is the folder of a running stand-in server (ready.json), and
// $CLIENT_SETTINGS the client settings INI with its digest suffixes; without them the message
// table is left out. The messages are seeded through the server's control port.

#include "view/documentbrowserview.h"
#include "view/mainpanelistwidget.h"
#include "network/registry.h"
#include "application/servercomponent.h"
#include "network/serverrequest.h"
#include "gui/lib/sharedicon.h"
#include "tests/testsupport/standinserver.h"

#include "core/messagerequests.h"
#include "selectdocumentreply.pb.h"
#include "selectfolderreply.pb.h"
#include "selectmessagereply.pb.h"
#include "selectmessagerequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t Me = 100001;
constexpr std::uint32_t Folder = 7;
const QString DocumentIcon = QStringLiteral(":icons/32x32/document_empty.png");

double secondsOf(const std::function<void()> &work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

const char *verdict(bool met) { return met ? "met" : "NOT MET"; }

// --- documents ---------------------------------------------------------------------------------

// The reply to the main pane's select of a folder's documents, with the columns it asks for.
std::string documentReply(int count) {
  SelectDocumentReply reply;
  reply.mutable_sql_diag_rec()->set_sqlc(0);
  for (int i = 0; i < count; ++i) {
    Document *document = reply.add_document();
    document->set_document_id(static_cast<std::uint32_t>(200000 + i));
    document->set_document_user_id(Me);
    document->set_document_folder_id(Folder);
    document->set_document_name("Quarterly report " + std::to_string(i));
    document->set_document_description("Figures and notes of the quarter");
    SecurityDescriptor *descriptor = document->mutable_document_security_descriptor();
    descriptor->set_active(0xFFFFF);
    descriptor->set_active_from("00:00:00");
    descriptor->set_active_to("00:00:00");
    descriptor->set_password("");
    descriptor->set_permissions(0xFFF);
    descriptor->set_session_duration(0);
    descriptor->set_expiration_date("9999-12-31 00:00:00.000000000000");
    descriptor->set_expiration_action(1);
  }
  return reply.SerializeAsString();
}

// A document browser window, shown and active, as the user has it when a folder opens. The
// window takes only replies to its own requests, so the folder is opened through the window
// and the server below it answers at once: no subfolders, and the prepared documents.
struct Browser {
  Browser() {
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&window);
    QObject::connect(&window, &DocumentBrowserView::deliverRequest, &window,
                     [this](common::Opcode major, common::Opcode minor, const std::string &request) {
                       const std::string answer = major == common::SelectDocument ? *m_reply : m_noFolders;
                       window.receiveReply(major, minor, request, common::NoEr, common::NoEr, answer);
                     });
  }

  void clear() {
    window.mainPane()->clear();
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&window);
  }

  int fill(const std::string &reply) {
    m_reply = &reply;
    class ::Folder folder;
    folder.set_folder_id(Folder);
    folder.set_folder_user_id(Me);
    window.openFolder(folder);
    QCoreApplication::processEvents();
    return window.mainPane()->count();
  }

  DocumentBrowserView window;
  const std::string *m_reply = nullptr;
  const std::string m_noFolders = [] {
    SelectFolderReply none;
    none.mutable_sql_diag_rec()->set_sqlc(0);
    return none.SerializeAsString();
  }();
};

// The floor: a bare list of the same size, each item a name and the one shared icon.
struct BareList {
  BareList() {
    list.resize(700, 600);
    list.show();
    QCoreApplication::processEvents();
  }

  void clear() {
    list.clear();
    QCoreApplication::processEvents();
  }

  int fill(const std::string &bytes) {
    SelectDocumentReply reply;
    reply.ParseFromString(bytes);
    const QIcon icon = sharedIcon(DocumentIcon);
    for (const Document &document : reply.document())
      list.addItem(new QListWidgetItem(icon, QString::fromStdString(document.document_name())));
    QCoreApplication::processEvents();
    return list.count();
  }

  QListWidget list;
};

void documentTable() {
  std::printf("A select reply of documents into the document browser's main pane (best of 3 rounds, s)\n");
  std::printf("%10s %10s %10s %10s %12s %10s %12s\n", "documents", "parse", "bare list", "main pane", "pane / bare",
              "us / doc", "growth x10");
  Browser browser;
  BareList bare;
  double previous = 0;
  double paneAt10k = 0, bareAt10k = 0, paneAt100k = 0, worstGrowth = 0;
  for (int count : {1000, 10000, 100000}) {
    const std::string bytes = documentReply(count);
    double parse = 1e30, bareTime = 1e30, pane = 1e30;
    for (int round = 0; round < 3; ++round) {
      parse = std::min(parse, secondsOf([&] {
                         SelectDocumentReply reply;
                         reply.ParseFromString(bytes);
                       }));
      bare.clear();
      int listed = 0;
      bareTime = std::min(bareTime, secondsOf([&] { listed = bare.fill(bytes); }));
      browser.clear();
      int shown = 0;
      pane = std::min(pane, secondsOf([&] { shown = browser.fill(bytes); }));
      if (listed != count || shown != count)
        std::printf("  (round %d listed %d and %d of %d)\n", round, listed, shown, count);
    }
    const double growth = previous > 0 ? pane / previous : 0;
    worstGrowth = std::max(worstGrowth, growth);
    std::printf("%10d %10.4f %10.4f %10.4f %12.2f %10.2f %12s\n", count, parse, bareTime, pane, pane / bareTime,
                pane / count * 1e6, previous > 0 ? QByteArray::number(growth, 'f', 1).constData() : "-");
    previous = pane;
    if (count == 10000) {
      paneAt10k = pane;
      bareAt10k = bareTime;
    }
    if (count == 100000)
      paneAt100k = pane;
  }
  browser.clear();
  bare.clear();
  std::printf("target: 10,000 documents <= 2x the bare list: %.2fx, %s\n", paneAt10k / bareAt10k,
              verdict(paneAt10k <= 2 * bareAt10k));
  std::printf("target: 100,000 documents <= 3 s: %.2f s, %s\n", paneAt100k, verdict(paneAt100k <= 3));
  std::printf("target: growth linear (x10 documents <= x15 time): worst x%.1f, %s\n", worstGrowth,
              verdict(worstGrowth <= 15));
}

// --- memory ------------------------------------------------------------------------------------

long statusKib(const char *field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray &line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
  }
  return -1;
}

// In a child process: the peak resident size that filling the pane (or the bare list) adds.
int memoryChild(const QString &kind, int count) {
  const std::string bytes = documentReply(count);
  std::unique_ptr<Browser> browser;
  std::unique_ptr<BareList> bare;
  if (kind == QLatin1String("pane"))
    browser = std::make_unique<Browser>();
  else
    bare = std::make_unique<BareList>();
  const long before = statusKib("VmRSS:");
  // Resets the peak resident size to the present one.
  QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
  if (clearRefs.open(QIODevice::WriteOnly))
    clearRefs.write("5");
  clearRefs.close();
  const int listed = browser ? browser->fill(bytes) : bare->fill(bytes);
  const long peak = statusKib("VmHWM:");
  std::printf("%d %ld\n", listed, peak - before);
  return 0;
}

void memoryTable(const char *program) {
  constexpr int Count = 10000;
  auto childKib = [&](const char *kind) -> long {
    QProcess child;
    child.start(QString::fromLocal8Bit(program),
                {QStringLiteral("--memory"), QString::fromLatin1(kind), QString::number(Count)});
    if (!child.waitForFinished(300000))
      return -1;
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    return words.size() == 2 && words[0].toInt() == Count ? words[1].toLong() : -1;
  };
  const long pane = childKib("pane");
  const long bare = childKib("bare");
  std::printf("\nMemory that %d listed documents add (peak resident size, fresh process each, MiB)\n", Count);
  std::printf("%12s %12s %12s\n", "bare list", "main pane", "pane - bare");
  std::printf("%12.1f %12.1f %12.1f\n", bare / 1024.0, pane / 1024.0, (pane - bare) / 1024.0);
  std::printf("target: 10,000 listed documents add <= 25 MiB: %.1f MiB, %s\n", pane / 1024.0,
              verdict(pane >= 0 && pane <= 25L * 1024));
}

// --- received messages -------------------------------------------------------------------------

// Keeps the last reply that comes up from the server component.
class ReplyCatcher : public Component {
public:
  void receiveReply(common::Opcode, common::Opcode, const std::string &, common::Ercode majorErcode,
                    common::Ercode minorErcode, const std::string &reply) override {
    ok = majorErcode == common::NoEr && minorErcode == common::NoEr;
    bytes = reply;
  }
  bool ok = false;
  std::string bytes;
};

// The message browser's select of the messages the user received.
std::string receivedSelect(std::uint32_t userId) {
  return selectReceivedMessagesWhere(messagesReceivedBy(userId)).SerializeAsString();
}

bool seedMessages(const QJsonObject &ready, const QString &author, const QString &recipient, int count) {
  // In parts, so that each answer comes within the control port's wait.
  for (int done = 0; done < count;) {
    const int part = std::min(1000, count - done);
    if (!standin::control(ready, QStringLiteral("messages %1 %2 %3").arg(author, recipient).arg(part))
             .startsWith(QLatin1String("ok ")))
      return false;
    done += part;
  }
  return true;
}

void messageTable(const QString &stateDir) {
  qputenv("DEVSERVER_STATE", stateDir.toLocal8Bit());
  const QJsonObject ready = standin::readReadyAndTrustCa();
  if (ready.isEmpty() || !standin::resetSession()) {
    std::printf("\nno stand-in server at %s (or no client settings): received messages not measured\n",
                qPrintable(stateDir));
    return;
  }
  setServerHost("localhost");
  setServerPort(ready.value(QStringLiteral("port")).toInt());

  QString name, password;
  const QString author = standin::addUser(ready, QStringLiteral("author"), &name, &password).mid(3);
  std::printf("\nReceived messages through the server component against the select alone (median of 5, s)\n");
  std::printf("%10s %12s %12s %10s\n", "messages", "select", "component", "ratio");
  double ratioAt1000 = 0;
  for (int count : {100, 1000, 10000}) {
    const QString reader = standin::addUser(ready, QStringLiteral("reader"), &name, &password).mid(3);
    if (author.isEmpty() || reader.isEmpty() || !seedMessages(ready, author, reader, count)) {
      std::printf("%10d  the messages could not be seeded\n", count);
      continue;
    }
    ServerComponent server;
    ReplyCatcher above;
    QObject::connect(&server, &Component::deliverReply, &above, &ReplyCatcher::receiveReply);
    server.receiveRequest(common::AuthenticateUser, common::NoOp, standin::logonRequest(name, password));
    if (!above.ok) {
      std::printf("%10d  the log-on failed\n", count);
      continue;
    }
    const std::string select = receivedSelect(registry()->userId());
    std::vector<double> alone, through;
    int listed = 0;
    for (int round = 0; round < 5; ++round) {
      alone.push_back(secondsOf([&] { ServerRequest(common::SelectMessage, common::NoOp, select).execute(); }));
      through.push_back(secondsOf([&] { server.receiveRequest(common::SelectMessage, common::NoOp, select); }));
      vorn::SelectMessageReply reply;
      listed = above.ok && reply.ParseFromString(above.bytes) ? reply.message_size() : -1;
    }
    const double ratio = median(through) / median(alone);
    if (count == 1000)
      ratioAt1000 = ratio;
    std::printf("%10d %12.4f %12.4f %10.2f%s\n", count, median(alone), median(through), ratio,
                listed == count ? "" : qPrintable(QStringLiteral("  (listed %1)").arg(listed)));
  }
  std::printf("target: 1,000 received messages <= 3x the select: %.2fx, %s\n", ratioAt1000,
              verdict(ratioAt1000 > 0 && ratioAt1000 <= 3));
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication application(argc, argv);
  registry()->setUserId(Me);
  qRegisterMetaType<Document>();

  if (argc == 4 && QByteArray(argv[1]) == "--memory")
    return memoryChild(QString::fromLatin1(argv[2]), QByteArray(argv[3]).toInt());

  documentTable();
  std::fflush(stdout);
  memoryTable(argv[0]);
  std::fflush(stdout);
  const QString state = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("DEVSERVER_STATE");
  if (state.isEmpty())
    std::printf("\nno STATE_DIR or DEVSERVER_STATE: received messages not measured\n");
  else
    messageTable(state);
  return 0;
}
