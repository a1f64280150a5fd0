// The "Permissions" branch under key and message rows, which a row makes when it is first asked
// for: a row whose branch is made late shows and reads back exactly what one made at once does,
// and filling, counting or reading a row back does not make it.
#include "keytestsupport.h"

#include "model/documentkeyitemmodel.h"
#include "model/documentkeysitemmodel.h"
#include "model/folderkeyitemmodel.h"
#include "model/folderkeysitemmodel.h"
#include "model/keymodelsupport.h"
#include "model/messageitemmodel.h"
#include "model/treeitem.h"

#include "core/securitydescriptorbits.h"
#include "network/registry.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <functional>
#include <memory>

using keytest::FixedClock;
using keytest::openDescriptor;

namespace {

// The id that initTestCase gives the registry. A message whose author has this id counts as the
// user's own in messageKind, and the data rows use 9 for somebody else.
constexpr std::uint32_t LoggedOnUser = 7;

// One kind of row: a fresh model, a fill of a row from a record whose permissions are given,
// and the record read back from the row.
struct RowKind {
  // Makes an empty model of its own on each call, so one test can hold two models of the same kind
  // side by side.
  std::function<std::unique_ptr<AbstractItemModel>()> model;
  // Writes a whole record into a row that is already in a model. It may be called again on the
  // same row, as a re-listing would.
  std::function<void(TreeItem *, unsigned permissions)> fill;
  // Gives the record as serialized bytes, so that rows of different record types can be compared
  // by the same code and a difference in a single field is enough to fail.
  std::function<std::string(const TreeItem *)> readBack;
};

// Builds a message in which just the author and the permission bits vary. The rest is fixed, so
// two rows filled with the same arguments must look and read back alike.
vorn::Message message(std::uint32_t author, unsigned permissions) {
  vorn::Message message;
  message.set_message_id(40);
  message.set_message_user_id(author);
  message.set_message_user_last_name("Lee");
  message.set_message_user_first_name("Ann");
  message.set_message_subject("Plan");
  message.set_message_creation_date("2019-05-01 12:00:00.000000000000");
  message.mutable_message_security_descriptor()->set_permissions(permissions);
  return message;
}

// Takes the shared open descriptor and replaces its permission bits, leaving its other fields as
// they were.
SecurityDescriptor descriptor(unsigned permissions) {
  SecurityDescriptor descriptor = openDescriptor();
  descriptor.set_permissions(permissions);
  return descriptor;
}

// Wraps a model's static fill and read functions, which take one record type, into the common
// RowKind form. The function pointers are captured by value, so the lambdas stay valid after this
// call returns.
template <class Model>
RowKind keyKind(TreeItem *(*fill)(TreeItem *, const DocumentKey &),
                DocumentKey &(*read)(DocumentKey &, const TreeItem *)) {
  return {[] { return std::make_unique<Model>(); },
          [fill](TreeItem *row, unsigned permissions) { fill(row, keytest::documentKey(descriptor(permissions))); },
          [read](const TreeItem *row) {
            // The reader fills the key it is handed and returns a reference to it, so the bytes
            // must be taken while this local key still exists.
            DocumentKey key;
            return read(key, row).SerializeAsString();
          }};
}

// The same wrapping for models whose rows hold a FolderKey.
template <class Model>
RowKind folderKeyKind(TreeItem *(*fill)(TreeItem *, const FolderKey &),
                      FolderKey &(*read)(FolderKey &, const TreeItem *)) {
  return {[] { return std::make_unique<Model>(); },
          [fill](TreeItem *row, unsigned permissions) { fill(row, keytest::folderKey(descriptor(permissions))); },
          [read](const TreeItem *row) {
            FolderKey key;
            return read(key, row).SerializeAsString();
          }};
}

// A message row as the message browser fills it: another user's rights are shown, never
// changed.
RowKind messageKind(std::uint32_t author) {
  return {[] { return std::make_unique<MessageItemModel>(); },
          [author](TreeItem *row, unsigned permissions) {
            // The message goes in first and the flags are cleared after it. On a row whose branch
            // is not made yet, the clearing must neither make the branch nor get lost: the
            // late-branch test checks that the row is still unmade and later compares the flags of
            // every entry.
            MessageItemModel::setMessage(row, message(author, permissions));
            if (author != LoggedOnUser)
              KeyModelSupport::setPermissionFlags(row, Qt::NoItemFlags);
          },
          [](const TreeItem *row) { return MessageItemModel::message(row).SerializeAsString(); }};
}

// Adds one row at the end of the top level and returns its item, or nullptr when the model refuses
// the insert.
TreeItem *appendRow(AbstractItemModel &model) {
  const int row = model.rootItem()->childCount();
  return model.insertRows(row, 1) ? model.rootItem()->child(row) : nullptr;
}

// Everything a view can ask of an index and the rows under it, one line per index.
void describe(const QAbstractItemModel &model, const QModelIndex &index, const QString &path, QStringList &lines) {
  // Each role is written by its number, so a line reads like "0.0 flags=... 0=text 10=2 1= 6=". A
  // value that has no text form, such as an icon, comes out empty, so such values are not told
  // apart here.
  const QList<int> roles = {Qt::DisplayRole, Qt::CheckStateRole, Qt::DecorationRole, Qt::FontRole};
  QString line = path + QStringLiteral(" flags=%1").arg(int(model.flags(index)));
  for (int role : roles)
    line += QStringLiteral(" %1=%2").arg(role).arg(model.data(index, role).toString());
  lines << line;
  // Children hang under column 0 alone, so the other columns end after their own line.
  if (index.column() != 0)
    return;
  lines << path + QStringLiteral(" rows=%1 children=%2").arg(model.rowCount(index)).arg(model.hasChildren(index));
  // The path grows by "/row.column" at each level: "0.0/0.0/1.0" is the second entry of the first
  // branch of the first row. Walking down this way asks for the children and so makes a branch
  // that was put off.
  for (int row = 0; row < model.rowCount(index); ++row) {
    for (int column = 0; column < model.columnCount(index); ++column)
      describe(model, model.index(row, column, index), path + QStringLiteral("/%1.%2").arg(row).arg(column), lines);
  }
}

// Describes a top-level row with all its columns and everything beneath. A test that needs the
// branch unmade has to check that before calling this.
QStringList describeRow(const QAbstractItemModel &model, int row) {
  QStringList lines;
  for (int column = 0; column < model.columnCount(); ++column)
    describe(model, model.index(row, column), QStringLiteral("%1.%2").arg(row).arg(column), lines);
  return lines;
}

// An item that puts off its children: it makes the given number when first asked.
class DeferringItem : public TreeItem {
public:
  // Only the number is announced here. childCount() can answer with it at once, while the children
  // wait for makeDeferredChildren.
  explicit DeferringItem(int count) : m_count(count) { deferChildren(count); }
  // Counts the runs of makeDeferredChildren, so a test can see both that nothing was made too
  // early and that nothing was made twice.
  int made = 0;

protected:
  // Called by the base class when the children are first needed. From outside, appendChild itself
  // sets off this making, so the calls to it in the loop must not start another round; the test
  // sees that in a count of exactly 1.
  void makeDeferredChildren() override {
    ++made;
    for (int row = 0; row < m_count; ++row) {
      auto *child = new TreeItem;
      child->appendColumn({ItemData{Qt::DisplayRole, QStringLiteral("made %1").arg(row)}});
      appendChild(child);
    }
  }

private:
  // The same number that was announced to the base class, so that the count given before the
  // making still holds after it.
  int m_count;
};

// Joins the texts with commas, so one comparison covers order and number: "made 0,new,made 1"
// after an insert at 1, and an empty string when no children are left.
QString childTexts(const TreeItem &item) {
  QStringList texts;
  for (const TreeItem *child : item.children())
    texts << child->data(0, Qt::DisplayRole).toString();
  return texts.join(QLatin1Char(','));
}

// The new item has no parent yet. The caller hands it to a tree item, which then becomes its
// parent.
TreeItem *namedItem(const QString &name) {
  auto *item = new TreeItem;
  item->appendColumn({ItemData{Qt::DisplayRole, name}});
  return item;
}

}  // namespace

// Lets a QVariant carry a RowKind, which addColumn and QFETCH need for the "kind" column. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(RowKind)

class TestPermissionBranches : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();
  void deferredChildren_data();
  void deferredChildren();
  void lateBranchShowsWhatAnEarlyOneDid_data();
  void lateBranchShowsWhatAnEarlyOneDid();
  void modelTesterMakesBranchesAsItGoes_data();
  void modelTesterMakesBranchesAsItGoes();
};

// Runs once before the tests and their data. The zone is fixed so that results do not follow the
// machine's own setting, and the registry learns who is logged on before any row is filled.
void TestPermissionBranches::initTestCase() {
  keytest::setLocalZone("America/New_York");
  keytest::loadedZones();
  registry()->setUserId(LoggedOnUser);
}

// Destroys the registry singleton once the last test is done, rather than leaving it to process
// exit.
void TestPermissionBranches::cleanupTestCase() { ACE_Singleton<Registry, ACE_Null_Mutex>::close(); }

// The operation names the one call that must set off the making; the other two columns give the
// children expected after it.
void TestPermissionBranches::deferredChildren_data() {
  QTest::addColumn<QString>("operation");
  QTest::addColumn<QString>("texts");
  QTest::addColumn<int>("count");
  QTest::newRow("the list of children") << "children"
                                        << "made 0,made 1" << 2;
  QTest::newRow("one child") << "child"
                             << "made 0,made 1" << 2;
  // "new" comes third because the two put-off children are made before the append takes effect.
  // Appending first would give "new,made 0,made 1".
  QTest::newRow("appended after the ones put off") << "append"
                                                   << "made 0,made 1,new" << 3;
  QTest::newRow("put in between") << "insert"
                                  << "made 0,new,made 1" << 3;
  QTest::newRow("several put in at the end") << "insertChildren"
                                             << "made 0,made 1,new" << 3;
  QTest::newRow("one taken out") << "remove"
                                 << "made 1" << 1;
  QTest::newRow("all taken out") << "removeAll"
                                 << "" << 0;
}

// Each data row starts from a fresh item with two children put off, performs one operation and
// then goes through the same closing checks.
void TestPermissionBranches::deferredChildren() {
  QFETCH(QString, operation);
  QFETCH(QString, texts);
  QFETCH(int, count);
  DeferringItem item(2);
  // The count is known while no child exists, and asking for it must not make any.
  QCOMPARE(item.childCount(), 2);
  QVERIFY(!item.childrenMade());
  QCOMPARE(item.made, 0);
  if (operation == QLatin1String("children")) {
    QCOMPARE(item.children().size(), 2);
  } else if (operation == QLatin1String("child")) {
    // Asking for the second child alone makes both, since the making is all or nothing.
    QCOMPARE(item.child(1)->data(0, Qt::DisplayRole).toString(), QStringLiteral("made 1"));
    QCOMPARE(item.child(1)->row(), 1);
  } else if (operation == QLatin1String("append")) {
    QVERIFY(item.appendChild(namedItem(QStringLiteral("new"))));
  } else if (operation == QLatin1String("insert")) {
    QVERIFY(item.insertChild(1, namedItem(QStringLiteral("new"))));
  } else if (operation == QLatin1String("insertChildren")) {
    TreeItem *added = namedItem(QStringLiteral("new"));
    // Position 2 is the end of the announced children, so it is a valid place only if both of them
    // count. The new item must then report row 2.
    QVERIFY(item.insertChildren(2, {added}));
    QCOMPARE(added->row(), 2);
  } else if (operation == QLatin1String("remove")) {
    QVERIFY(item.removeChild(0));
  } else if (operation == QLatin1String("removeAll")) {
    QVERIFY(item.removeChildren(0, 2));
  }
  QVERIFY(item.childrenMade());
  QCOMPARE(item.childCount(), count);
  QCOMPARE(childTexts(item), texts);
  // Still 1 after the operation, the count and the reading of the texts: later calls use the
  // children that are there.
  QCOMPARE(item.made, 1);
  for (int row = 0; row < item.childCount(); ++row)
    QCOMPARE(item.child(row)->parent(), &item);
}

// The rows cover six models' worth of fill and read functions and permission sets from none to
// twelve bits, so that empty, partial and full branches are all compared.
void TestPermissionBranches::lateBranchShowsWhatAnEarlyOneDid_data() {
  QTest::addColumn<RowKind>("kind");
  QTest::addColumn<unsigned>("permissions");
  // The permission enumerators are bit positions, so they are shifted into a mask before use.
  const unsigned someDocument = (1u << DocumentPermission::View) | (1u << DocumentPermission::Print);
  QTest::newRow("own message") << messageKind(LoggedOnUser) << (0x3F9u | 0x10000u);
  QTest::newRow("another user's message") << messageKind(9) << 0x105u;
  QTest::newRow("message without permissions") << messageKind(9) << 0u;
  QTest::newRow("document keyring") << keyKind<DocumentKeyItemModel>(&DocumentKeyItemModel::setDocumentKey,
                                                                     &DocumentKeyItemModel::documentKey)
                                    << someDocument;
  QTest::newRow("held document keys") << keyKind<DocumentKeysItemModel>(&DocumentKeysItemModel::setDocumentKey,
                                                                        &DocumentKeysItemModel::documentKey)
                                      << 0xFFFu;
  QTest::newRow("folder keyring") << folderKeyKind<FolderKeyItemModel>(&FolderKeyItemModel::setFolderKey,
                                                                       &FolderKeyItemModel::folderKey)
                                  << (1u << FolderPermission::Search);
  QTest::newRow("held folder keys") << folderKeyKind<FolderKeysItemModel>(&FolderKeysItemModel::setFolderKey,
                                                                          &FolderKeysItemModel::folderKey)
                                    << (1u << FolderPermission::View);
}

// Two models get the same fills. The early row's branch is made before the first fill and the late
// row's only when it is described, and from then on no view of them may differ.
void TestPermissionBranches::lateBranchShowsWhatAnEarlyOneDid() {
  QFETCH(RowKind, kind);
  QFETCH(unsigned, permissions);
  const FixedClock clock("2020-01-15 12:00:00");
  const std::unique_ptr<AbstractItemModel> early = kind.model();
  const std::unique_ptr<AbstractItemModel> late = kind.model();
  TreeItem *earlyRow = appendRow(*early);
  TreeItem *lateRow = appendRow(*late);
  QVERIFY(earlyRow->child(0) != nullptr);  // made before the fill
  // A first fill with other permissions, then the fill that counts, as a re-listing does.
  for (unsigned each : {~permissions & 0xFFFu, permissions}) {
    kind.fill(earlyRow, each);
    kind.fill(lateRow, each);
  }

  // Filling, counting and reading back leave the late branch unmade.
  QCOMPARE(kind.readBack(lateRow), kind.readBack(earlyRow));
  // The branch counts as one child row even though it is not made.
  QCOMPARE(late->rowCount(late->index(0, 0)), 1);
  QVERIFY(late->hasChildren(late->index(0, 0)));
  QCOMPARE(late->flags(late->index(0, 0)), early->flags(early->index(0, 0)));
  // Has to be checked before describeRow, which makes the branch.
  QVERIFY(!lateRow->childrenMade());

  QCOMPARE(describeRow(*late, 0), describeRow(*early, 0));
  QVERIFY(lateRow->childrenMade());
  // Asked a second time because the branch now exists, and making it must not change the record.
  QCOMPARE(kind.readBack(lateRow), kind.readBack(earlyRow));

  // A tick made in the branch reads back the same from both, and a fill resets it.
  const QModelIndex earlyCheck = early->index(0, 0, early->index(0, 0, early->index(0, 0)));
  const QModelIndex lateCheck = late->index(0, 0, late->index(0, 0, late->index(0, 0)));
  // Qt::Checked is 2 and Qt::Unchecked is 0, so a ticked entry is cleared and any other is ticked.
  // Both rows were just found equal, so the early one's state serves for both.
  const int flipped = early->data(earlyCheck, Qt::CheckStateRole).toInt() == Qt::Checked ? 0 : 2;
  QVERIFY(early->setData(earlyCheck, flipped, Qt::CheckStateRole));
  QVERIFY(late->setData(lateCheck, flipped, Qt::CheckStateRole));
  QCOMPARE(kind.readBack(lateRow), kind.readBack(earlyRow));
  // The same permissions are filled in again over the changed tick, now with both branches made.
  kind.fill(lateRow, permissions);
  kind.fill(earlyRow, permissions);
  QCOMPARE(describeRow(*late, 0), describeRow(*early, 0));
}

// Both tests fetch the same two columns, so the rows are shared.
void TestPermissionBranches::modelTesterMakesBranchesAsItGoes_data() { lateBranchShowsWhatAnEarlyOneDid_data(); }

// The model tester, attached to rows whose branches are not made, walks them all; a proxy
// fetches a branch without telling of new rows, since they were counted all along.
void TestPermissionBranches::modelTesterMakesBranchesAsItGoes() {
  QFETCH(RowKind, kind);
  QFETCH(unsigned, permissions);
  const FixedClock clock("2020-01-15 12:00:00");
  const std::unique_ptr<AbstractItemModel> model = kind.model();
  for (int row = 0; row < 3; ++row)
    kind.fill(appendRow(*model), permissions);
  // Filling alone has not made the branch, so the steps below start from an unmade one.
  QVERIFY(!model->rootItem()->child(1)->childrenMade());
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(model.get());
  proxy.sort(0, Qt::DescendingOrder);
  // A sorting proxy, as a tree view asks it of every row it lays out, says a row has children
  // without making them; fetching them (as expanding does) makes them.
  const QModelIndex shown = proxy.index(0, 0);
  // The sort decides which source row is shown first, so the item is found by mapping back instead
  // of assuming source row 0.
  TreeItem *item = model->item(proxy.mapToSource(shown));
  QVERIFY(proxy.hasChildren(shown));
  QVERIFY(proxy.canFetchMore(shown));
  QVERIFY(!item->childrenMade());
  proxy.fetchMore(shown);
  QVERIFY(item->childrenMade());
  // Once the branch is made nothing is left to fetch, and the count remains the 1 that was
  // announced.
  QVERIFY(!proxy.canFetchMore(shown));
  QCOMPARE(proxy.rowCount(shown), 1);
  const QAbstractItemModelTester::FailureReportingMode mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
  // The testers check the models when attached and again on each change they signal, so they must
  // stay alive through the edits below. Being declared after the model and the proxy, they are
  // destroyed before them.
  QAbstractItemModelTester tester(model.get(), mode);
  QAbstractItemModelTester proxyTester(&proxy, mode);
  kind.fill(appendRow(*model), permissions);
  // Row 3 is the one just appended after the first three; the index goes through its branch to the
  // second entry.
  const QModelIndex check = model->index(1, 0, model->index(0, 0, model->index(3, 0)));
  QVERIFY(check.isValid());
  model->setData(check, Qt::Checked, Qt::CheckStateRole);
  // Four rows less the first two leaves 2. The removal takes rows with their branches while both
  // testers are watching.
  model->removeRows(0, 2);
  QCOMPARE(model->rowCount(), 2);
}

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestPermissionBranches)
#include "tst_permissionbranches.moc"
