// The network settings and logon dialogs: what initialize shows, what the getters return,
// the Options box and the Return key in the logon dialog's fields.

#include "gui/dialog/logondialog.h"
#include "gui/dialog/networksettingsdialog.h"
#include "core/timezonedatabase.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

using Zones = ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>;

// Builds either dialog behind the base type, so port and timeZone can put the same checks on both.
// This works because LogonDialog derives from NetworkSettingsDialog, and QObject's virtual
// destructor lets the pointer delete the derived dialog.
std::unique_ptr<NetworkSettingsDialog> makeDialog(bool logon) {
  if (logon)
    return std::make_unique<LogonDialog>();
  return std::make_unique<NetworkSettingsDialog>();
}

// Looks a child up by its objectName, at any depth, and by its type. The names passed in must
// therefore match the ones the dialogs give their widgets. A failed lookup aborts the whole test
// program through qFatal, so callers use the result without a null check.
template <class Widget>
Widget *field(QDialog &dialog, const char *name) {
  Widget *widget = dialog.findChild<Widget *>(QLatin1String(name));
  if (widget == nullptr)
    qFatal("no field %s", name);
  return widget;
}

// Region names in the order the database gives them. The order matters: timeZone compares the
// combo box with this list item by item, and the first entry is the expected fallback.
QStringList regions() {
  QStringList names;
  for (const std::string &region : Zones::instance()->database().region_list())
    names << QString::fromStdString(region);
  return names;
}

}  // namespace

class TestLogonDialogs : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();

  void port_data();
  void port();
  void timeZone_data();
  void timeZone();
  void valuesAreTrimmed_data();
  void valuesAreTrimmed();
  void networkPartFollowsServerName_data();
  void networkPartFollowsServerName();
  void optionsBoxShowsAndHidesTheNetworkPart();
  void returnMovesToTheNextField_data();
  void returnMovesToTheNextField();
  void buttonsEndTheDialog();
};

void TestLogonDialogs::initTestCase() {
  // Drops any existing singleton, so the next instance() call creates a fresh database and the
  // load starts from nothing.
  Zones::close();
  Zones::instance()->load(TIMEZONE_CSV);
  // Guards the later tests: with an empty list, first() in timeZone_data would be invalid. A
  // failure here makes QtTest skip the remaining test functions.
  QVERIFY(regions().size() > 100);
}

void TestLogonDialogs::port_data() {
  QTest::addColumn<bool>("logon");
  QTest::addColumn<uint>("stored");
  QTest::addColumn<uint>("shown");

  for (bool logon : {false, true}) {
    const char *kind = logon ? "logon" : "network settings";
    QTest::addRow("%s, nothing stored", kind) << logon << 0u << 1024u;
    // One below the spin box's minimum, so it is shown as 1024.
    QTest::addRow("%s, 1023", kind) << logon << 1023u << 1024u;
    QTest::addRow("%s, 1024", kind) << logon << 1024u << 1024u;
    QTest::addRow("%s, 8443", kind) << logon << 8443u << 8443u;
    QTest::addRow("%s, 65535", kind) << logon << 65535u << 65535u;
    // Too large a port also falls back to 1024, not to the nearest limit. A plain setValue(65536)
    // on a box with this range would give 65535, so the dialog has to check the range before it
    // fills the box.
    QTest::addRow("%s, 65536", kind) << logon << 65536u << 1024u;
  }
}

void TestLogonDialogs::port() {
  QFETCH(bool, logon);
  QFETCH(uint, stored);
  QFETCH(uint, shown);

  auto dialog = makeDialog(logon);
  dialog->initialize(QStringLiteral("server.example"), stored, QStringLiteral("Europe/Paris"));
  QCOMPARE(dialog->serverPort(), shown);
  QSpinBox *spinBox = field<QSpinBox>(*dialog, "serverPort");
  QCOMPARE(spinBox->minimum(), 1024);
  QCOMPARE(spinBox->maximum(), 65535);
}

void TestLogonDialogs::timeZone_data() {
  QTest::addColumn<bool>("logon");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("current");

  // The expected choice whenever the stored region is not in the list. Reading it here is possible
  // because QtTest runs data functions after initTestCase.
  const QString first = regions().first();
  for (bool logon : {false, true}) {
    const char *kind = logon ? "logon" : "network settings";
    QTest::addRow("%s, a region", kind) << logon << "Europe/Paris"
                                        << "Europe/Paris";
    QTest::addRow("%s, the default region", kind) << logon << "America/New_York"
                                                  << "America/New_York";
    QTest::addRow("%s, an unknown region", kind) << logon << "Atlantis/Capital" << first;
    // Region names match by exact case: "europe/paris" counts as unknown and gives the first
    // region, not Europe/Paris.
    QTest::addRow("%s, another letter case", kind) << logon << "europe/paris" << first;
    QTest::addRow("%s, empty", kind) << logon << "" << first;
  }
}

void TestLogonDialogs::timeZone() {
  QFETCH(bool, logon);
  QFETCH(QString, stored);
  QFETCH(QString, current);

  auto dialog = makeDialog(logon);
  dialog->initialize(QString(), 8443, stored);
  QCOMPARE(dialog->defaultTimeZone(), current);

  // Every region once, in the database's order; the box offers no other choice.
  QComboBox *box = field<QComboBox>(*dialog, "defaultTimeZone");
  QVERIFY(!box->isEditable());
  QStringList listed;
  for (int i = 0; i < box->count(); ++i)
    listed << box->itemText(i);
  QCOMPARE(listed, regions());
}

void TestLogonDialogs::valuesAreTrimmed_data() {
  QTest::addColumn<QString>("typedName");
  QTest::addColumn<QString>("typedPassword");
  QTest::addColumn<QString>("typedServer");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("server");

  QTest::newRow("as typed") << "alice"
                            << "s3cret"
                            << "server.example"
                            << "alice"
                            << "s3cret"
                            << "server.example";
  // The getters strip tabs as well as spaces, at both ends, and the password is treated like the
  // other two values.
  QTest::newRow("blanks around") << "  alice "
                                 << " s3cret  "
                                 << "\tserver.example "
                                 << "alice"
                                 << "s3cret"
                                 << "server.example";
  QTest::newRow("blanks inside stay") << "alice b"
                                      << "s3 cret"
                                      << "server.example"
                                      << "alice b"
                                      << "s3 cret"
                                      << "server.example";
  QTest::newRow("only blanks") << "   "
                               << "  "
                               << " "
                               << ""
                               << ""
                               << "";
}

void TestLogonDialogs::valuesAreTrimmed() {
  QFETCH(QString, typedName);
  QFETCH(QString, typedPassword);
  QFETCH(QString, typedServer);
  QFETCH(QString, name);
  QFETCH(QString, password);
  QFETCH(QString, server);

  LogonDialog logon;
  logon.initialize(QString(), 8443, QString());
  // The text goes in after initialize, as if typed by the user, so the comparisons below test the
  // trimming done by the getters and not any done on the stored values.
  field<QLineEdit>(logon, "userName")->setText(typedName);
  field<QLineEdit>(logon, "password")->setText(typedPassword);
  field<QLineEdit>(logon, "serverName")->setText(typedServer);
  QCOMPARE(logon.userName(), name);
  QCOMPARE(logon.password(), password);
  QCOMPARE(logon.serverName(), server);
  QCOMPARE(field<QLineEdit>(logon, "password")->echoMode(), QLineEdit::Password);

  NetworkSettingsDialog settings;
  settings.initialize(QString(), 8443, QString());
  field<QLineEdit>(settings, "serverName")->setText(typedServer);
  QCOMPARE(settings.serverName(), server);
}

void TestLogonDialogs::networkPartFollowsServerName_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<bool>("shown");

  QTest::newRow("a server name") << "server.example" << false;
  QTest::newRow("an address") << "127.0.0.1" << false;
  QTest::newRow("no server name") << "" << true;
  // A name made only of blanks counts as no name, so the network part opens just as it does for an
  // empty one.
  QTest::newRow("only blanks") << "   " << true;
}

void TestLogonDialogs::networkPartFollowsServerName() {
  QFETCH(QString, stored);
  QFETCH(bool, shown);

  LogonDialog dialog;
  dialog.initialize(stored, 8443, QStringLiteral("Europe/Paris"));
  // isVisible() is true only when the parents are shown too, so the dialog must be on screen
  // before any visibility check.
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));

  QCOMPARE(field<QCheckBox>(dialog, "options")->isChecked(), shown);
  for (const char *name : {"serverName", "serverPort", "defaultTimeZone"})
    QCOMPARE(field<QWidget>(dialog, name)->isVisible(), shown);
  // The labels of the network part go with their fields.
  int visibleLabels = 0;
  // Only labels with a buddy, meaning those tied to an input field, are counted. Other labels in
  // the dialog do not change the total.
  for (QLabel *label : dialog.findChildren<QLabel *>())
    visibleLabels += label->isVisible() && label->buddy() != nullptr ? 1 : 0;
  // Two labels belong to the user name and password. The server name, port and time zone add three
  // more when the network part is shown.
  QCOMPARE(visibleLabels, shown ? 5 : 2);
  QCOMPARE(QApplication::focusWidget(), field<QWidget>(dialog, "userName"));
}

void TestLogonDialogs::optionsBoxShowsAndHidesTheNetworkPart() {
  LogonDialog dialog;
  dialog.initialize(QStringLiteral("server.example"), 8443, QStringLiteral("Europe/Paris"));
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QWidget *server = field<QWidget>(dialog, "serverName");
  QCheckBox *options = field<QCheckBox>(dialog, "options");
  // Measured while the network part is hidden, as the base for both size checks below.
  const int smallHeight = dialog.height();
  QVERIFY(!server->isVisible());

  // Visibility changes within this call and is checked at once. The new height may only arrive
  // with later layout events, so it is polled with QTRY.
  options->setChecked(true);
  QVERIFY(server->isVisible());
  // The dialog's size follows its contents.
  QTRY_VERIFY(dialog.height() > smallHeight);
  // Opening the network part must not take the keyboard focus away from the user name.
  QCOMPARE(QApplication::focusWidget(), field<QWidget>(dialog, "userName"));

  options->setChecked(false);
  QVERIFY(!server->isVisible());
  // Hiding the part must bring back exactly the first height, so no empty space is left behind.
  QTRY_COMPARE(dialog.height(), smallHeight);
}

// The rows form one chain: each target is the start of the next row, from the user name down to
// the OK button.
void TestLogonDialogs::returnMovesToTheNextField_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");

  QTest::newRow("user name") << "userName"
                             << "password";
  QTest::newRow("password") << "password"
                            << "serverName";
  QTest::newRow("server name") << "serverName"
                               << "serverPort";
  QTest::newRow("server port") << "serverPort"
                               << "defaultTimeZone";
  QTest::newRow("time zone") << "defaultTimeZone"
                             << "ok";
}

void TestLogonDialogs::returnMovesToTheNextField() {
  QFETCH(QString, from);
  QFETCH(QString, to);

  LogonDialog dialog;
  // The empty server name opens the network part. With it hidden, the last three fields could not
  // take the focus.
  dialog.initialize(QString(), 8443, QStringLiteral("Europe/Paris"));
  dialog.show();
  // Waits for an active window, not just an exposed one, because keyboard focus needs activation.
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  QWidget *start = dialog.findChild<QWidget *>(from);
  start->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), start);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

  QCOMPARE(QApplication::focusWidget(), dialog.findChild<QWidget *>(to));
  // Return in a QDialog normally presses the default button. A dialog still visible shows that the
  // key only moved the focus, even in the last row, where it lands on OK without pressing it.
  QVERIFY(dialog.isVisible());
  // Rejected is also the result of a dialog that has not finished, so this line rules out an
  // accept, while the visibility check above rules out a close.
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestLogonDialogs::buttonsEndTheDialog() {
  for (const char *button : {"ok", "cancel"}) {
    // A new dialog for each button, so the result of the first pass cannot carry over into the
    // second.
    LogonDialog dialog;
    dialog.initialize(QString(), 8443, QString());
    dialog.show();
    QTest::mouseClick(field<QWidget>(dialog, button), Qt::LeftButton);
    // For Cancel this is the check that counts, since the result is Rejected even before the
    // click.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(qstrcmp(button, "ok") == 0 ? QDialog::Accepted : QDialog::Rejected));
  }
}

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestLogonDialogs)
#include "tst_logondialogs.moc"
