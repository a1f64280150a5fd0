// Keeping secrets out of core dumps: the process is made non-dumpable with a zero core limit
// at start-up unless a developer asks for dumps through the environment.

#include "network/coredumps.h"

#include <QtTest>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

struct ChildState {
  bool kept = false;
  int dumpable = -1;
  rlim_t coreLimit = 0;
};

// Runs the start-up rule in a child process with the variable set to value (unset when
// null) and reports what the child ended up with; the test process itself stays as it was.
bool runInChild(const char *value, ChildState &state) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    return false;
  }
  const pid_t child = fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    // A core limit the child may lower but that shows whether it was lowered.
    struct rlimit some = {rlim_t{1024} * 1024, RLIM_INFINITY};
    setrlimit(RLIMIT_CORE, &some);
    prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    if (value != nullptr) {
      setenv(AllowCoreDumpsVariable, value, 1);
    } else {
      unsetenv(AllowCoreDumpsVariable);
    }
    ChildState result;
    result.kept = keepSecretsOutOfCoreDumps();
    result.dumpable = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
    struct rlimit limit = {};
    getrlimit(RLIMIT_CORE, &limit);
    result.coreLimit = limit.rlim_cur;
    const ssize_t written = write(pipeEnds[1], &result, sizeof result);
    _exit(written == static_cast<ssize_t>(sizeof result) ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  const ssize_t got = child > 0 ? read(pipeEnds[0], &state, sizeof state) : -1;
  ::close(pipeEnds[0]);
  int status = 0;
  if (child > 0) {
    waitpid(child, &status, 0);
  }
  return got == static_cast<ssize_t>(sizeof state) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

class TestCoreDumps : public QObject {
  Q_OBJECT

private slots:
  void startUpRule_data();
  void startUpRule();
};

void TestCoreDumps::startUpRule_data() {
  QTest::addColumn<QByteArray>("value");
  QTest::addColumn<bool>("unset");
  QTest::addColumn<bool>("dumpsAllowed");
  QTest::newRow("not set") << QByteArray() << true << false;
  QTest::newRow("set to 1") << QByteArray("1") << false << true;
  QTest::newRow("set to 0") << QByteArray("0") << false << false;
  QTest::newRow("set empty") << QByteArray("") << false << false;
  QTest::newRow("set to yes") << QByteArray("yes") << false << false;
  QTest::newRow("set to 11") << QByteArray("11") << false << false;
}

void TestCoreDumps::startUpRule() {
  QFETCH(QByteArray, value);
  QFETCH(bool, unset);
  QFETCH(bool, dumpsAllowed);
  const char *text = unset ? nullptr : value.constData();
  QCOMPARE(coreDumpsAllowed(text), dumpsAllowed);

  ChildState state;
  QVERIFY(runInChild(text, state));
  QVERIFY(state.kept);
  QCOMPARE(state.dumpable, dumpsAllowed ? 1 : 0);
  QCOMPARE(state.coreLimit, dumpsAllowed ? rlim_t(1024 * 1024) : rlim_t(0));
}

QTEST_GUILESS_MAIN(TestCoreDumps)
#include "tst_coredumps.moc"
