/*
 * Tests a table that sets object properties and emits signals when the current mode changes. Each
 * test builds its own table, registers modes and then property values for the enter or the leave
 * phase, calls setMode, and looks at the target objects, the signal spies or the captured log. A
 * mode must be registered before values can go under it or setMode will take it; a call that
 * breaks this is logged and changes nothing.
 */
#include "tests/testsupport/acelogcapture.h"
#include "gui/lib/mode.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

// Records the order in which properties of one object are set.
class Probe : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)
  Q_PROPERTY(bool checked READ checked WRITE setChecked)

public:
  bool enabled() const { return m_enabled; }
  // Notes every write, even one that leaves the value as it was, so the list shows the calls and
  // not just the changes.
  void setEnabled(bool on) {
    m_enabled = on;
    order.append(QStringLiteral("enabled"));
  }
  bool checked() const { return m_checked; }
  void setChecked(bool on) {
    m_checked = on;
    order.append(QStringLiteral("checked"));
  }
  QStringList order;

private:
  bool m_enabled = false;
  bool m_checked = false;
};

class TestMode : public QObject {
  Q_OBJECT

private slots:
  void firstModeEntersOnly();
  void switchingLeavesThenEnters();
  void sameModeAgainLeavesAndReenters();
  void unregisteredModeChangesNothing();
  void newestAssignmentAppliesFirst();
  void refusals_data();
  void refusals();
  void sameAssignmentUnderAnotherModeIsAccepted();
  void modeWithoutAssignments();
  void destroyedTargetIsSkipped();
};

void TestMode::firstModeEntersOnly() {
  Mode mode;
  QAction action(nullptr);
  mode.registerMode(1);
  mode.registerProperty(1, Mode::EnterPhase, &action, "enabled", false);
  QSignalSpy entered(&mode, &Mode::enterMode);
  QSignalSpy left(&mode, &Mode::leaveMode);
  mode.setMode(1);
  QVERIFY(!action.isEnabled());
  QCOMPARE(entered.count(), 1);
  QCOMPARE(entered.at(0).at(0).toInt(), 1);
  QCOMPARE(left.count(), 0);
}

void TestMode::switchingLeavesThenEnters() {
  Mode mode;
  QAction save(nullptr), remove(nullptr);
  mode.registerMode(10);
  mode.registerMode(20);
  mode.registerProperty(10, Mode::EnterPhase, &save, "enabled", false);
  mode.registerProperty(10, Mode::EnterPhase, &remove, "enabled", false);
  mode.registerProperty(20, Mode::EnterPhase, &save, "enabled", true);
  // Mode 20 has no entry for remove, so only this leave entry of mode 10 turns it back on; save is
  // turned on by the enter list of 20.
  mode.registerProperty(10, Mode::LeavePhase, &remove, "enabled", true);

  QStringList events;
  // The handlers read the actions while the signal is being emitted, so each event records what
  // was already applied by then. The bool goes through arg as 0 or 1.
  connect(&mode, &Mode::leaveMode,
          [&](int m) { events << QStringLiteral("leave %1 remove=%2").arg(m).arg(remove.isEnabled()); });
  connect(&mode, &Mode::enterMode,
          [&](int m) { events << QStringLiteral("enter %1 save=%2").arg(m).arg(save.isEnabled()); });

  mode.setMode(10);
  mode.setMode(20);
  // The leave list runs before leaveMode, the enter list before enterMode.
  QCOMPARE(events, QStringList({"enter 10 save=0", "leave 10 remove=1", "enter 20 save=1"}));
  QVERIFY(save.isEnabled());
  QVERIFY(remove.isEnabled());
}

void TestMode::sameModeAgainLeavesAndReenters() {
  Mode mode;
  QAction action(nullptr);
  mode.registerMode(3);
  mode.registerProperty(3, Mode::EnterPhase, &action, "enabled", false);
  mode.setMode(3);
  action.setEnabled(true);  // changed behind the table's back
  // The spies start after the first setMode, so they count the signals of the second call alone:
  // one leave and one enter, both for mode 3.
  QSignalSpy entered(&mode, &Mode::enterMode);
  QSignalSpy left(&mode, &Mode::leaveMode);
  mode.setMode(3);
  QCOMPARE(left.count(), 1);
  QCOMPARE(left.at(0).at(0).toInt(), 3);
  QCOMPARE(entered.count(), 1);
  QCOMPARE(entered.at(0).at(0).toInt(), 3);
  QVERIFY(!action.isEnabled());
}

void TestMode::unregisteredModeChangesNothing() {
  Mode mode;
  QAction action(nullptr);
  mode.registerMode(1);
  mode.registerMode(2);
  mode.registerProperty(1, Mode::EnterPhase, &action, "enabled", false);
  mode.registerProperty(2, Mode::EnterPhase, &action, "enabled", true);
  mode.setMode(1);

  QSignalSpy entered(&mode, &Mode::enterMode);
  QSignalSpy left(&mode, &Mode::leaveMode);
  AceLogCapture log;
  mode.setMode(99);
  QCOMPARE(entered.count(), 0);
  QCOMPARE(left.count(), 0);
  QVERIFY(!action.isEnabled());
  QVERIFY2(log.text().contains(QLatin1String("Unregistered mode.")), qPrintable(log.text()));
  QVERIFY(log.text().contains(QLatin1String("mode.cpp")));

  // The current mode is still 1: switching to 2 leaves 1.
  mode.setMode(2);
  // The spies have been counting since before the refused call, so this one leave comes from the
  // switch to 2.
  QCOMPARE(left.count(), 1);
  QCOMPARE(left.at(0).at(0).toInt(), 1);
  QVERIFY(action.isEnabled());
}

void TestMode::newestAssignmentAppliesFirst() {
  Mode mode;
  Probe probe;
  mode.registerMode(5);
  mode.registerProperty(5, Mode::EnterPhase, &probe, "enabled", true);
  mode.registerProperty(5, Mode::EnterPhase, &probe, "checked", true);
  mode.setMode(5);
  // Registered as enabled then checked, written the other way round. Where one setter depends on
  // another, the entry that must run first has to be registered last.
  QCOMPARE(probe.order, QStringList({"checked", "enabled"}));
}

void TestMode::refusals_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("nullObject");
  QTest::addColumn<QByteArray>("property");
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QString>("message");

  QTest::newRow("unregistered mode") << 8 << false << QByteArray("enabled") << QVariant(true) << "Unregistered mode.";
  QTest::newRow("null object") << 1 << true << QByteArray("enabled") << QVariant(true)
                               << "Invalid object or property value.";
  QTest::newRow("empty property") << 1 << false << QByteArray() << QVariant(true)
                                  << "Invalid object or property value.";
  QTest::newRow("invalid value") << 1 << false << QByteArray("enabled") << QVariant()
                                 << "Invalid object or property value.";
  QTest::newRow("unknown property") << 1 << false << QByteArray("colour") << QVariant(true)
                                    << "Invalid object or property value.";
  // Mode 1 already holds checked as true. This row offers false, so a duplicate is told by its
  // target and property, whatever the value.
  QTest::newRow("already registered") << 1 << false << QByteArray("checked") << QVariant(false)
                                      << "Property value already registered.";
}

void TestMode::refusals() {
  QFETCH(int, mode);
  QFETCH(bool, nullObject);
  QFETCH(QByteArray, property);
  QFETCH(QVariant, value);
  QFETCH(QString, message);

  Mode table;
  QAction action(nullptr);
  // A QAction reports checked only while it is checkable; without this the isChecked test below
  // would fail.
  action.setCheckable(true);
  table.registerMode(1);
  table.registerProperty(1, Mode::EnterPhase, &action, "checked", true);

  // Opened after the valid registration, so the single expected line belongs to the refused call.
  AceLogCapture log;
  table.registerProperty(mode, Mode::EnterPhase, nullObject ? nullptr : &action, property, value);
  QCOMPARE(log.lines().size(), 1);
  QVERIFY2(log.text().contains(message), qPrintable(log.text()));

  // The refused assignment is not applied; the first registration stands.
  action.setEnabled(false);
  table.setMode(1);
  QVERIFY(action.isChecked());
  QVERIFY(!action.isEnabled());
}

void TestMode::sameAssignmentUnderAnotherModeIsAccepted() {
  Mode mode;
  QAction action(nullptr);
  mode.registerMode(1);
  mode.registerMode(2);
  AceLogCapture log;
  mode.registerProperty(1, Mode::EnterPhase, &action, "enabled", false);
  mode.registerProperty(2, Mode::EnterPhase, &action, "enabled", false);
  // Same object and property as the first entry, but another phase: entries are compared within
  // one mode and one phase.
  mode.registerProperty(1, Mode::LeavePhase, &action, "enabled", true);
  QVERIFY2(log.text().isEmpty(), qPrintable(log.text()));

  mode.registerMode(1);
  QVERIFY(log.text().contains(QLatin1String("Mode already registered.")));
}

void TestMode::modeWithoutAssignments() {
  Mode mode;
  // Zero is an ordinary mode number, and enterMode is emitted even when the enter list is empty.
  mode.registerMode(0);
  QSignalSpy entered(&mode, &Mode::enterMode);
  mode.setMode(0);
  QCOMPARE(entered.count(), 1);
}

void TestMode::destroyedTargetIsSkipped() {
  Mode mode;
  QAction kept(nullptr);
  // On the heap and without a parent, so the test can delete it while the table still has its
  // entry.
  auto *gone = new QAction(nullptr);
  mode.registerMode(1);
  mode.registerProperty(1, Mode::EnterPhase, gone, "enabled", false);
  mode.registerProperty(1, Mode::EnterPhase, &kept, "enabled", false);
  delete gone;
  // The newest entry goes first, so kept is set before setMode comes to the entry of the deleted
  // action, which it has to pass over without using the old pointer.
  mode.setMode(1);
  QVERIFY(!kept.isEnabled());
}

// Supplies the application object and runs the private slots. The moc file is included because the
// Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestMode)
#include "tst_mode.moc"
