// The clock: a tick event between StartClock and StopClock, once per interval.

#include "tests/testsupport/busrecorder.h"
#include "application/clockcomponent.h"

#include <QtTest>

class TestClockComponent : public QObject {
  Q_OBJECT

private slots:
  void defaultsToOneMinute();
  void startStopAndOtherRequests_data();
  void startStopAndOtherRequests();
  void restartMovesTheNextTick();
  void ticksWhileRunning();
};

void TestClockComponent::defaultsToOneMinute() {
  ClockComponent clock;
  QCOMPARE(clock.interval(), 60000);
  QVERIFY(!clock.isRunning());
}

void TestClockComponent::startStopAndOtherRequests_data() {
  QTest::addColumn<QList<int>>("requests");
  QTest::addColumn<bool>("running");

  QTest::newRow("nothing") << QList<int>{} << false;
  QTest::newRow("start") << QList<int>{common::StartClock} << true;
  QTest::newRow("start, stop") << QList<int>{common::StartClock, common::StopClock} << false;
  QTest::newRow("stop, start") << QList<int>{common::StopClock, common::StartClock} << true;
  QTest::newRow("stop while stopped") << QList<int>{common::StopClock} << false;
  QTest::newRow("server request passing by") << QList<int>{common::SelectDocument} << false;
  QTest::newRow("running, then other requests")
      << QList<int>{common::StartClock, common::SelectDocument, common::OpenMessage, common::NoOp} << true;
}

void TestClockComponent::startStopAndOtherRequests() {
  QFETCH(QList<int>, requests);
  QFETCH(bool, running);
  ClockComponent clock;
  BusRecorder above(QStringLiteral("above"));
  QObject::connect(&clock, &Component::deliverEvent, &above, &BusRecorder::receiveEvent);
  QObject::connect(&clock, &Component::deliverReply, &above, &BusRecorder::receiveReply);
  QObject::connect(&clock, &Component::deliverRequest, &above, &BusRecorder::receiveRequest);

  for (int request : requests) {
    // Minor opcode and payload play no part.
    clock.receiveRequest(static_cast<common::Opcode>(request), common::OpenDocument, "payload");
  }

  QCOMPARE(clock.isRunning(), running);
  QVERIFY(above.journal().empty());  // no tick before a full interval, nothing else ever
}

void TestClockComponent::restartMovesTheNextTick() {
  // The timer may move a timeout by 5% of its interval; the margins allow for it. Under load a
  // fixed wait may outlast the whole interval (the next one has begun): the remainder is read
  // until it has fallen.
  ClockComponent clock(nullptr, 1000);
  clock.receiveRequest(common::StartClock);
  QTRY_VERIFY2(clock.remainingTime() < 800, qPrintable(QString::number(clock.remainingTime())));
  clock.receiveRequest(common::StartClock);
  // The next tick is a full interval from the second start.
  QVERIFY2(clock.remainingTime() > 900, qPrintable(QString::number(clock.remainingTime())));
}

void TestClockComponent::ticksWhileRunning() {
  ClockComponent clock(nullptr, 20);
  BusRecorder above(QStringLiteral("above"));
  QObject::connect(&clock, &Component::deliverEvent, &above, &BusRecorder::receiveEvent);

  clock.receiveRequest(common::StartClock);
  QTRY_VERIFY(above.journal().size() >= 2);
  clock.receiveRequest(common::StopClock);
  const std::size_t ticks = above.journal().size();
  for (const BusRecord &record : above.journal()) {
    QVERIFY(record == eventRecord(QStringLiteral("above"), common::ClockTick, common::NoEv, ""));
  }
  QTest::qWait(100);
  QCOMPARE(above.journal().size(), ticks);  // stopped: no more ticks
}

QTEST_MAIN(TestClockComponent)
#include "tst_clockcomponent.moc"
