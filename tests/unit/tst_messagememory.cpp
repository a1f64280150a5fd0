// What receiving and opening a reply costs in memory: a part's buffer follows the bytes that
// arrived, not the length the header announced; the authentication code is never kept; the
// body is decrypted in the code's own buffer. The program's own allocations (operator new)
// are counted here; the in-process server's bytes are Qt's and not counted.

#include "tests/testsupport/inprocessserver.h"
#include "network/message.h"
#include "network/networksettings.h"

#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

// Room before each block for its size, keeping the alignment malloc gives.
constexpr std::size_t Header = alignof(std::max_align_t);

void *countedNew(std::size_t size) {
  void *block = std::malloc(size + Header);
  if (block == nullptr) {
    return nullptr;
  }
  *static_cast<std::size_t *>(block) = size;
  const std::size_t live = g_live += size;
  std::size_t peak = g_peak.load();
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char *>(block) + Header;
}

void countedDelete(void *pointer) {
  if (pointer == nullptr) {
    return;
  }
  char *block = static_cast<char *>(pointer) - Header;
  g_live -= *reinterpret_cast<std::size_t *>(block);
  std::free(block);
}

// The most the program held at once, beyond what it held when the measure began.
class PeakMeasure {
public:
  PeakMeasure() : m_start(g_live.load()) { g_peak = m_start; }
  std::size_t peak() const { return g_peak.load() - m_start; }

private:
  std::size_t m_start;
};

const QByteArray SessionKey = QByteArray::fromHex("00112233445566778899aabbccddeeff");
constexpr qint64 MiB = qint64(1024) * 1024;

}  // namespace

void *operator new(std::size_t size) {
  if (void *block = countedNew(size)) {
    return block;
  }
  throw std::bad_alloc();
}
void *operator new[](std::size_t size) { return operator new(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return countedNew(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return countedNew(size); }
void operator delete(void *pointer) noexcept { countedDelete(pointer); }
void operator delete[](void *pointer) noexcept { countedDelete(pointer); }
void operator delete(void *pointer, std::size_t) noexcept { countedDelete(pointer); }
void operator delete[](void *pointer, std::size_t) noexcept { countedDelete(pointer); }
void operator delete(void *pointer, const std::nothrow_t &) noexcept { countedDelete(pointer); }
void operator delete[](void *pointer, const std::nothrow_t &) noexcept { countedDelete(pointer); }

using testsupport::InProcessServer;
using testsupport::WireEnvelope;

class TestMessageMemory : public QObject {
  Q_OBJECT

private slots:
  void receiveHoldsWhatArrived_data();
  void receiveHoldsWhatArrived();
  void decryptHoldsTheReplyOnce();
};

void TestMessageMemory::receiveHoldsWhatArrived_data() {
  QTest::addColumn<int>("part");          // 0 authentication code, 3 code, 4 body
  QTest::addColumn<qint64>("announced");  // the part's length in the header
  QTest::addColumn<qint64>("sent");       // the part's bytes that arrive
  QTest::addColumn<qint64>("most");       // the most the client may hold meanwhile
  // A peer that announces the largest part, sends a little and holds the connection.
  QTest::newRow("code announced at the limit, 1 MiB arrives") << 3 << qint64(DefaultMaxPartBytes) << 1 * MiB << 2 * MiB;
  QTest::newRow("body announced at the limit, 1 MiB arrives") << 4 << qint64(DefaultMaxPartBytes) << 1 * MiB << 2 * MiB;
  QTest::newRow("authentication code announced at the limit, 1 MiB arrives")
      << 0 << qint64(DefaultMaxPartBytes) << 1 * MiB << MiB / 4;
  QTest::newRow("code announced at the limit, nothing arrives")
      << 3 << qint64(DefaultMaxPartBytes) << qint64(0) << MiB / 4;
  // Whole parts: the code is kept (the growing buffer holds at most twice what arrived, the
  // old one while it is copied), the authentication code is not.
  QTest::newRow("code of 8 MiB, whole") << 3 << 8 * MiB << 8 * MiB << 13 * MiB;
  QTest::newRow("authentication code of 8 MiB, whole") << 0 << 8 * MiB << 8 * MiB << MiB / 4;
}

void TestMessageMemory::receiveHoldsWhatArrived() {
  QFETCH(int, part);
  QFETCH(qint64, announced);
  QFETCH(qint64, sent);
  QFETCH(qint64, most);
  WireEnvelope reply;
  QByteArray &bytes = part == 0 ? reply.hmac : part == 3 ? reply.code : reply.body;
  bytes = QByteArray(int(sent), 'p');
  reply.lengthOverride[part] = announced;
  const QByteArray wire = reply.encode();
  // NOLINTNEXTLINE(performance-no-automatic-move): a reference to the reply, served on every request
  InProcessServer server([&](const QByteArray &) { return wire; });

  Message message(4433, "localhost");
  QCOMPARE(message.connect(), 0);
  const PeakMeasure measure;
  QCOMPARE(message.receive(), announced == sent ? 0 : -1);
  QVERIFY2(measure.peak() <= std::size_t(most), qPrintable(QString::number(measure.peak())));
  QCOMPARE(message.MessageHmac::length(), 0u);
}

void TestMessageMemory::decryptHoldsTheReplyOnce() {
  WireEnvelope reply;
  reply.body = QByteArray(int(8 * MiB), 'b');
  reply.seal(SessionKey);
  const QByteArray wire = reply.encode();
  // NOLINTNEXTLINE(performance-no-automatic-move): a reference to the reply, served on every request
  InProcessServer server([&](const QByteArray &) { return wire; });

  Message message(4433, "localhost");
  QCOMPARE(message.connect(), 0);
  QCOMPARE(message.receive(), 0);
  const PeakMeasure measure;
  QVERIFY(message.decrypt(reinterpret_cast<const unsigned char *>(SessionKey.constData())) > 0);
  QVERIFY2(measure.peak() < std::size_t(MiB / 4), qPrintable(QString::number(measure.peak())));
  QCOMPARE(message.MessageBody::length(), quint32(8 * MiB));
  QVERIFY(message.MessageBody::text() == std::string(std::size_t(8 * MiB), 'b'));
}

QTEST_GUILESS_MAIN(TestMessageMemory)
#include "tst_messagememory.moc"
