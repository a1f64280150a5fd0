// The create-message dialog (what it writes into the record it is lent) and the message
// browser options dialog (its round trip through the settings store).

#include "tests/testsupport/acelogcapture.h"
#include "dialog/createmessagedialog.h"
#include "tests/testsupport/guitestsupport.h"
#include "dialog/messagebrowseroptionsdialog.h"
#include "core/messagereader.h"
#include "model/recordmetatypes.h"
#include "gui/lib/settings.h"

#include "message.pb.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// optionsDialog seeds and checks the stored mode under this key, so it has to match the key the
// dialog itself uses, letter for letter.
const char *const ModeKey = "MessageBrowser/Options/ActivationMode";

// The permission word as the list of its set bits, for readable failures.
QList<int> setBits(const vorn::Message &message) {
  QList<int> bits;
  const MessageReader reader(message);
  // Bits are gathered in ascending order, so callers compare with a sorted list: a word of 0x387
  // gives {0, 1, 2, 7, 8, 9}. All 32 are tried, so a stray bit that no check box stands for shows
  // up too.
  for (int bit = 0; bit < 32; ++bit) {
    if (reader.hasPermission(static_cast<std::size_t>(bit)))
      bits << bit;
  }
  return bits;
}

// Callers use the result without a null check. A missing box therefore ends the whole program
// through qFatal: QVERIFY returns without a value and cannot stand in a function that returns a
// pointer.
QCheckBox *box(QDialog &dialog, const char *name) {
  auto *found = dialog.findChild<QCheckBox *>(QLatin1String(name));
  if (found == nullptr)
    qFatal("no check box %s", name);
  return found;
}

// Object names, not labels: renaming a check box in the dialog breaks the lookup in box(). They
// are plain C strings so that they can also serve as QVERIFY2 messages.
const char *const ContentBoxes[] = {"PermissionViewMessageContents",
                                    "PermissionCopyMessageContentsToClipboard",
                                    "PermissionExportMessageContentsToTextFile",
                                    "PermissionExportMessageContentsToPdfFile",
                                    "PermissionPrintMessageContents",
                                    "PermissionSearchMessageContents"};
const char *const UserBoxes[] = {"PermissionReply", "PermissionReplyAll", "PermissionForward"};

}  // namespace

// Each test lends a fresh message to a fresh dialog, drives the widgets found by object name, and
// then reads the message or the settings back. The tests share just the temporary home, the
// translator and the settings store, which init() empties. A slot ending in _data feeds its rows
// to the slot of the same name.
class TestMessageDialogs : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();

  void newDialogWritesTheStartingDescriptor();
  void subjectDecidesOk_data();
  void subjectDecidesOk();
  void readOnlyLocksAndRestoresRights();
  void permissionBoxesWriteTheirBits_data();
  void permissionBoxesWriteTheirBits();

  void optionsDialog_data();
  void optionsDialog();

  void createDialogShowsEachTabWhole_data();
  void createDialogShowsEachTabWhole();

private:
  std::unique_ptr<TemporaryHome> m_home;
  // A member because installTranslator takes no ownership: the translator has to live as long as
  // the tests that compare English texts.
  QTranslator m_translator;
};

// Qt Test runs this once before the tests, and a failure here keeps them all from running.
void TestMessageDialogs::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  // Window titles and warnings are compared as English text further down, so a translation that
  // does not load has to stop the run here.
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
}

// Runs before each data row as well, so a mode saved by one row of optionsDialog cannot leak into
// a row that expects no key.
void TestMessageDialogs::init() { TemporaryHome::clearSettings(); }

void TestMessageDialogs::newDialogWritesTheStartingDescriptor() {
  vorn::Message message;
  // Both fields are filled before the dialog sees the message, to tell apart what its constructor
  // keeps (the user id) and what it resets (the body).
  message.set_message_user_id(100001);
  message.set_message_body("left over");
  CreateMessageDialog dialog(message);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Create Message"));
  // View, search, reply and reply to all are bits 0, 7, 8 and 9 in
  // permissionBoxesWriteTheirBits_data; bits 1 and 2 have no check box there.
  QCOMPARE(setBits(message), (QList<int>{0, 1, 2, 7, 8, 9}));
  const SecurityDescriptor &descriptor = message.message_security_descriptor();
  QCOMPARE(descriptor.active() & 1u, 1u);
  QCOMPARE(descriptor.active_from(), std::string("00:00:00"));
  QCOMPARE(descriptor.active_to(), std::string("00:00:00"));
  // A protobuf getter returns the default for an unset field, so comparing with 0 alone would pass
  // if the dialog had written nothing. The has_ call proves that the zero was stored.
  QVERIFY(descriptor.has_audits() && descriptor.audits() == 0);
  QVERIFY(descriptor.has_password() && descriptor.password().empty());
  QVERIFY(descriptor.has_session_duration() && descriptor.session_duration() == 0);
  QCOMPARE(descriptor.expiration_date(), std::string("9999-12-31 00:00:00.000000000000"));
  QVERIFY(descriptor.has_expiration_action() && descriptor.expiration_action() == 0);
  QVERIFY(message.has_message_body_format() && message.message_body_format() == 0);
  QVERIFY(message.message_body().empty());
  QCOMPARE(message.message_user_id(), 100001u);  // the caller's fields stay
  QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("ok"))->isEnabled());
}

void TestMessageDialogs::subjectDecidesOk_data() {
  QTest::addColumn<QStringList>("typed");  // successive texts of the line edit
  QTest::addColumn<bool>("okEnabled");
  QTest::addColumn<QString>("stored");
  QTest::newRow("subject") << QStringList{"Hello"} << true << "Hello";
  QTest::newRow("blanks around") << QStringList{"  Hello world \t"} << true << "Hello world";
  // With no subject written, the getter returns an empty string, which is what this row compares
  // with.
  QTest::newRow("blanks only") << QStringList{"   "} << false << "";
  // Erasing the text disables OK but leaves the last non-blank subject, "Hi", in the record: an
  // empty line edit is not written through.
  QTest::newRow("typed then erased") << QStringList{"Hi", ""} << false << "Hi";
  QTest::newRow("non-ASCII") << QStringList{QString::fromUtf8("Grüße")} << true << QString::fromUtf8("Grüße");
}

void TestMessageDialogs::subjectDecidesOk() {
  QFETCH(QStringList, typed);
  QFETCH(bool, okEnabled);
  QFETCH(QString, stored);
  vorn::Message message;
  CreateMessageDialog dialog(message);
  auto *subject = dialog.findChild<QLineEdit *>(QStringLiteral("messageSubject"));
  QVERIFY(subject != nullptr);
  // Texts are applied in turn to the same dialog, so a later one meets the state the earlier one
  // left.
  for (const QString &text : typed) {
    subject->setText(text);
    // setText does not emit textEdited, which Qt keeps for changes by the user, so the signal is
    // sent by hand once the new text is in place.
    emit subject->textEdited(text);  // as typing does
  }
  QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("ok"))->isEnabled(), okEnabled);
  QCOMPARE(QString::fromStdString(message.message_subject()), stored);
}

// The rights go from {0, 1, 2, 7, 8, 9} to {0, 1, 2} and then to {0, 1, 2, 8, 9}: switching
// read-only off sets a fixed choice and does not bring back what was there before.
void TestMessageDialogs::readOnlyLocksAndRestoresRights() {
  vorn::Message message;
  CreateMessageDialog dialog(message);
  QCheckBox *readOnly = box(dialog, "messageReadOnly");

  readOnly->setChecked(true);
  QCOMPARE(setBits(message), (QList<int>{0, 1, 2}));
  for (const char *name : ContentBoxes) {
    QVERIFY2(!box(dialog, name)->isEnabled(), name);
    // View stays checked although it is locked. Wrapping the name in QByteArray compares the
    // characters; two char pointers would compare addresses.
    QCOMPARE(box(dialog, name)->isChecked(), QByteArray(name) == "PermissionViewMessageContents");
  }
  for (const char *name : UserBoxes) {
    QVERIFY2(!box(dialog, name)->isEnabled(), name);
    QVERIFY2(!box(dialog, name)->isChecked(), name);
  }

  // Off again: view, reply and reply to all, not the starting search right.
  readOnly->setChecked(false);
  QCOMPARE(setBits(message), (QList<int>{0, 1, 2, 8, 9}));
  for (const char *name : ContentBoxes)
    QVERIFY2(box(dialog, name)->isEnabled(), name);
  QVERIFY(!box(dialog, "PermissionSearchMessageContents")->isChecked());
  QVERIFY(box(dialog, "PermissionReply")->isChecked());
  QVERIFY(box(dialog, "PermissionReplyAll")->isChecked());
  // Forward was off in the starting descriptor too, so unlocking grants no right that a new
  // message lacks.
  QVERIFY(!box(dialog, "PermissionForward")->isChecked());
}

// Pairs each box with its bit number in the permission word. The numbers are part of what is
// stored, so a changed one would alter the meaning of saved messages.
void TestMessageDialogs::permissionBoxesWriteTheirBits_data() {
  QTest::addColumn<QString>("boxName");
  QTest::addColumn<int>("bit");
  QTest::newRow("view") << "PermissionViewMessageContents" << 0;
  QTest::newRow("copy") << "PermissionCopyMessageContentsToClipboard" << 3;
  QTest::newRow("text file") << "PermissionExportMessageContentsToTextFile" << 4;
  QTest::newRow("PDF file") << "PermissionExportMessageContentsToPdfFile" << 5;
  QTest::newRow("print") << "PermissionPrintMessageContents" << 6;
  QTest::newRow("search") << "PermissionSearchMessageContents" << 7;
  QTest::newRow("reply") << "PermissionReply" << 8;
  QTest::newRow("reply all") << "PermissionReplyAll" << 9;
  QTest::newRow("forward") << "PermissionForward" << 10;
}

void TestMessageDialogs::permissionBoxesWriteTheirBits() {
  QFETCH(QString, boxName);
  QFETCH(int, bit);
  vorn::Message message;
  CreateMessageDialog dialog(message);
  // The temporary byte array lives until the end of this full expression, long enough for box() to
  // use the pointer.
  QCheckBox *check = box(dialog, boxName.toLatin1().constData());
  const bool before = MessageReader(message).hasPermission(static_cast<std::size_t>(bit));
  // The box has to agree with the record before it is toggled, or the flip below would prove
  // nothing.
  QCOMPARE(check->isChecked(), before);
  // Flipping from the starting state covers both directions: search (bit 7) starts set and is
  // cleared, copy (bit 3) starts clear and is set.
  check->setChecked(!before);
  QCOMPARE(MessageReader(message).hasPermission(static_cast<std::size_t>(bit)), !before);
  // Nothing else moves (unchecking view is allowed: the dialog does not protect it).
  QList<int> others = setBits(message);
  // The tested bit is taken out of both lists, leaving the untouched ones to compare. For copy,
  // {0, 1, 2, 3, 7, 8, 9} becomes {0, 1, 2, 7, 8, 9}, the starting set.
  others.removeAll(bit);
  QList<int> expected{0, 1, 2, 7, 8, 9};
  expected.removeAll(bit);
  QCOMPARE(others, expected);
}

void TestMessageDialogs::optionsDialog_data() {
  QTest::addColumn<QVariant>("stored");  // invalid: no key
  QTest::addColumn<QString>("expectedChecked");
  QTest::addColumn<bool>("warned");
  QTest::addColumn<QString>("choose");  // empty: leave the check as it is
  QTest::addColumn<bool>("accept");
  QTest::addColumn<QVariant>("after");  // invalid: still no key
  QTest::newRow("no key, OK writes 0") << QVariant() << "showAllMessages" << false << "" << true << QVariant(0);
  QTest::newRow("second button, OK writes 1")
      << QVariant(0) << "showAllMessages" << false << "showMessagesNotAssignedToFolders" << true << QVariant(1);
  QTest::newRow("stored 1 opens checked")
      << QVariant(1) << "showMessagesNotAssignedToFolders" << false << "" << true << QVariant(1);
  // An unknown mode such as 7 is shown as the first choice, but opening the dialog does not repair
  // the store: the 7 stays until OK writes 0.
  QTest::newRow("wrong value, cancel keeps it")
      << QVariant(7) << "showAllMessages" << true << "" << false << QVariant(7);
  QTest::newRow("wrong value, OK writes 0") << QVariant(7) << "showAllMessages" << true << "" << true << QVariant(0);
  QTest::newRow("cancel writes nothing") << QVariant() << "showAllMessages" << false
                                         << "showMessagesNotAssignedToFolders" << false << QVariant();
}

void TestMessageDialogs::optionsDialog() {
  QFETCH(QVariant, stored);
  QFETCH(QString, expectedChecked);
  QFETCH(bool, warned);
  QFETCH(QString, choose);
  QFETCH(bool, accept);
  QFETCH(QVariant, after);
  if (stored.isValid())
    Settings().setValue(QLatin1String(ModeKey), stored);

  // Capturing starts before the dialog is built, because the warning about a wrong value is looked
  // for right after construction.
  AceLogCapture log;
  MessageBrowserOptionsDialog dialog;
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Message Browser Options"));
  QVERIFY(dialog.findChild<QRadioButton *>(expectedChecked)->isChecked());
  const QStringList warnings =
      log.lines().filter(QStringLiteral("Activation mode value incorrect; using default value."));
  QCOMPARE(warnings.size(), warned ? 1 : 0);
  if (warned)
    QVERIFY2(warnings.first().contains(QStringLiteral("messagebrowseroptionsdialog")), qPrintable(warnings.first()));

  if (!choose.isEmpty())
    dialog.findChild<QRadioButton *>(choose)->setChecked(true);
  QTest::mouseClick(dialog.findChild<QPushButton *>(accept ? QStringLiteral("ok") : QStringLiteral("cancel")),
                    Qt::LeftButton);
  QCOMPARE(dialog.result(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
  // Presence is checked apart from the value, since a missing key also reads as 0 through toInt().
  QCOMPARE(Settings().contains(QLatin1String(ModeKey)), after.isValid());
  if (after.isValid())
    QCOMPARE(Settings().value(QLatin1String(ModeKey)).toInt(), after.toInt());
  // Read back as stored, without a range check.
  QCOMPARE(MessageBrowserOptionsDialog::activationMode(), after.isValid() ? after.toInt() : 0);
}

// At the size it opens at, the dialog shows every tab's title whole (no scroll buttons, no
// elided title) and every box and label of the tab shown whole.
void TestMessageDialogs::createDialogShowsEachTabWhole_data() {
  QTest::addColumn<int>("tab");
  QTest::newRow("general") << 0;
  QTest::newRow("content permissions") << 1;
  QTest::newRow("user permissions") << 2;
}

void TestMessageDialogs::createDialogShowsEachTabWhole() {
  QFETCH(int, tab);
  vorn::Message message;
  message.set_message_user_id(100001);
  CreateMessageDialog dialog(message);
  auto *tabs = dialog.findChild<QTabWidget *>();
  QVERIFY(tabs != nullptr);
  // The tab is chosen before the dialog is shown, so that the opening size is judged with that
  // page in front.
  tabs->setCurrentIndex(tab);
  dialog.show();
  // Widget sizes mean little until the window is shown and its layouts have run, so nothing is
  // measured before this wait.
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));

  const QTabBar *bar = tabs->tabBar();
  // The data function has one row per tab; a fourth tab needs a row of its own as well as a new
  // count here.
  QCOMPARE(bar->count(), 3);
  // A bar narrower than its size hint has to scroll or shorten its titles.
  QVERIFY2(bar->width() >= bar->sizeHint().width(),
           qPrintable(QStringLiteral("%1 < %2").arg(bar->width()).arg(bar->sizeHint().width())));
  for (int index = 0; index < bar->count(); ++index) {
    const QRect title = bar->tabRect(index);
    QVERIFY2(bar->rect().contains(title), qPrintable(bar->tabText(index)));
  }
  const QWidget *page = tabs->currentWidget();
  for (const QWidget *widget : page->findChildren<QWidget *>()) {
    // Hidden widgets are skipped, and so are containers and line edits: the check is for buttons,
    // check boxes included, and labels, whose text could be cut off.
    if (!widget->isVisible() ||
        (qobject_cast<const QAbstractButton *>(widget) == nullptr && qobject_cast<const QLabel *>(widget) == nullptr))
      continue;
    const QString text = widget->property("text").toString();
    const auto *label = qobject_cast<const QLabel *>(widget);
    // A word-wrapping label can fold its text into a narrower width than its hint, so it is spared
    // this test but still has to lie within the page.
    if (label == nullptr || !label->wordWrap())
      QVERIFY2(widget->sizeHint().width() <= widget->width(), qPrintable(text));
    // A widget's own position is relative to its direct parent, which may be a nested container,
    // so it is mapped to the page before the rectangles are compared.
    const QRect shown(widget->mapTo(page, QPoint(0, 0)), widget->size());
    QVERIFY2(page->rect().contains(shown), qPrintable(text));
  }
}

// Creates the QApplication that widgets need. The moc output is included after it because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMessageDialogs)
#include "tst_messagedialogs.moc"
