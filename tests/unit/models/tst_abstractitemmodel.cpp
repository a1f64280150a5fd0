// The tree item and the tree model under the key and message models.
#include "model/abstractitemmodel.h"
#include "model/documentkeyitemmodel.h"
#include "model/documentkeysitemmodel.h"
#include "model/folderkeyitemmodel.h"
#include "model/folderkeysitemmodel.h"
#include "model/messageitemmodel.h"
#include "model/treeitem.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// A model of three header sections whose rows have two cells and one child.
class SmallModel : public AbstractItemModel {
public:
  // Titles come from a table of 26 letters, so sections must lie between 0 and 26. The default of
  // 3 is one more than the two cells createItem gives a row, so column 2 has a title but no cell
  // behind it. Several tests use that gap.
  explicit SmallModel(int sections = 3) {
    std::vector<const char *> keys;
    keys.reserve(sections);
    // Static, and made of string literals, so the pointers collected in keys stay valid after the
    // constructor returns.
    static const char *const names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < sections; ++i)
      keys.push_back(names[i]);
    appendHeaderSections(keys);
  }

  // Makes a top-level row for insertRows and, in some tests, for insertItems. The item comes back
  // without a parent and belongs to the caller until a model accepts it. The child has a single
  // cell and no flags of its own.
  TreeItem *createItem() override {
    auto *row = new TreeItem;
    row->appendColumn({ItemData{Qt::DisplayRole, QStringLiteral("row")}});
    row->appendColumn({ItemData{Qt::CheckStateRole, 0}});
    // Flags go on after the columns are appended, because setFlags on a cell the item lacks has no
    // effect. Cell 0 ends up with 0x21 (enabled 0x20, selectable 0x1) and cell 1 with 0x31, which
    // adds user-checkable 0x10.
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable, 0);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable, 1);
    auto *child = new TreeItem;
    child->appendColumn({ItemData{Qt::DisplayRole, QStringLiteral("child")}});
    row->appendChild(child);
    return row;
  }
};

// The committed English catalogue, read from its source, as the catalogue test (catalogue_keys)
// checks a model's keys: under the context lupdate files them in, the model's class name for
// what its code marks with QT_TR_NOOP. The QObject context is left out: the catalogue holds
// some of the same words there, for the code's own QObject::tr lookups, and a model's title
// found there would pass unchecked. Each text comes back in brackets, so that a title looked
// up anywhere else shows bare.
class MarkedCatalogue : public QTranslator {
public:
  // Reads the file in one forward pass. The last context name and source text seen are remembered
  // and joined to the next translation, so a source has to come before its translation. A file
  // that cannot be opened leaves the table empty, which the test checks through isEmpty before it
  // relies on any title.
  explicit MarkedCatalogue(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      return;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    // atEnd is also true after a parse error, so malformed input ends the loop instead of
    // spinning.
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement)
        continue;
      if (xml.name() == QLatin1String("name"))
        context = xml.readElementText();
      else if (xml.name() == QLatin1String("source"))
        source = xml.readElementText();
      else if (xml.name() == QLatin1String("translation") && context != QLatin1String("QObject"))
        m_texts.insert(context + QLatin1Char('/') + source, xml.readElementText());
    }
  }

  // The base class would call itself empty, since no message file is loaded into it; the answer
  // has to come from the table.
  bool isEmpty() const override { return m_texts.isEmpty(); }
  // A source "Owner" under context "C" is looked up as "C/Owner" and comes back as "[Owner]". A
  // missing or empty text gives a null string, on which Qt falls back to the bare source text, and
  // the missing brackets then show it.
  QString translate(const char *context, const char *sourceText, const char *, int) const override {
    const auto found = m_texts.constFind(QLatin1String(context) + QLatin1Char('/') + QLatin1String(sourceText));
    return found == m_texts.constEnd() || found->isEmpty() ? QString() : QStringLiteral("[%1]").arg(*found);
  }

private:
  // Translations keyed by context, a slash and the source text. Filled in the constructor and not
  // changed afterwards.
  QHash<QString, QString> m_texts;
};

// Builds a model from its class name, so that a data row need carry no more than the name and the
// model is made inside the test, while the translator is installed. An unknown name gives null.
std::unique_ptr<AbstractItemModel> makeModel(const QByteArray &name) {
  if (name == "DocumentKeyItemModel")
    return std::make_unique<DocumentKeyItemModel>();
  if (name == "DocumentKeysItemModel")
    return std::make_unique<DocumentKeysItemModel>();
  if (name == "FolderKeyItemModel")
    return std::make_unique<FolderKeyItemModel>();
  if (name == "FolderKeysItemModel")
    return std::make_unique<FolderKeysItemModel>();
  if (name == "MessageItemModel")
    return std::make_unique<MessageItemModel>();
  return nullptr;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row.
class TestAbstractItemModel : public QObject {
  Q_OBJECT

private slots:
  void treeItemCells();
  void treeItemChildren();
  void treeItemColumns();
  void header();
  void headerTitlesComeFromTheCatalogue_data();
  void headerTitlesComeFromTheCatalogue();
  void indexes();
  void setDataAndFlags();
  void insertRows_data();
  void insertRows();
  void removeRows_data();
  void removeRows();
  void columns();
  void topLevel();
  void rowsFollowChanges_data();
  void rowsFollowChanges();
  void insertItems_data();
  void insertItems();
  void passesTheModelTester();
};

// The rules for a single item's cells: a column must exist before data or flags can be stored in
// it, a second value for the same role replaces the first, and reading outside the columns gives
// an invalid variant.
void TestAbstractItemModel::treeItemCells() {
  TreeItem item;
  item.setData(1, 0, Qt::DisplayRole);  // no column yet: nothing is created
  QCOMPARE(item.columns().size(), 0);
  QVERIFY(!item.data(0, Qt::DisplayRole).isValid());

  // Even an empty list of data makes a column, so columns 0 and 1 exist from here on and 2 is the
  // first one past the end.
  QVERIFY(item.appendColumn({}));
  QVERIFY(item.appendColumn({}));
  item.setData(QStringLiteral("a"), 0, Qt::DisplayRole);
  item.setData(QStringLiteral("b"), 0, Qt::DisplayRole);  // replaced, not appended
  item.setData(2, 0, Qt::CheckStateRole);
  // Two entries after three writes: the second display text took the place of the first, and the
  // check state was added.
  QCOMPARE(item.columns().at(0).size(), 2);
  QCOMPARE(item.data(0, Qt::DisplayRole).toString(), QStringLiteral("b"));
  QCOMPARE(item.data(0, Qt::CheckStateRole).toInt(), 2);
  QVERIFY(!item.data(-1, Qt::DisplayRole).isValid());
  QVERIFY(!item.data(2, Qt::DisplayRole).isValid());

  // Item data is addressed by role alone, without a column. A role that was not set reads as
  // invalid.
  item.setItemData(QStringLiteral("record"), 260);
  QCOMPARE(item.itemData(260).toString(), QStringLiteral("record"));
  QVERIFY(!item.itemData(258).isValid());

  item.setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable, 1);
  QCOMPARE(int(item.flags(1)), 0x21);
  // A cell's flags are stored as ordinary data under FlagsRole, so setFlags, flags and data all
  // see the same value.
  QCOMPARE(item.data(1, TreeItem::FlagsRole).toInt(), 0x21);
  QCOMPARE(int(item.flags(0)), 0);
  item.setFlags(Qt::ItemIsEnabled, 3);  // a cell the item does not have
  QCOMPARE(int(item.flags(3)), 0);
  // Text that does not convert to a number reads back as no flags.
  item.setData(QStringLiteral("text"), 0, TreeItem::FlagsRole);
  QCOMPARE(int(item.flags(0)), 0);
}

// Children belong to their parent once appendChild or insertChild returns true. A refused item
// stays with the caller, which is why second can be offered again after two refusals. The root
// sits on the stack and takes its subtree with it when the test ends.
void TestAbstractItemModel::treeItemChildren() {
  TreeItem root;
  auto *first = new TreeItem;
  auto *second = new TreeItem;
  QVERIFY(root.appendChild(first));
  QVERIFY(!root.appendChild(first));  // already has a parent
  QVERIFY(!root.insertChild(2, second));
  QVERIFY(!root.insertChild(-1, second));
  // Inserting at row 0 moves first to row 1, the row that the parentRow check on grandChild
  // expects below.
  QVERIFY(root.insertChild(0, second));
  QCOMPARE(root.child(0), second);
  QCOMPARE(root.child(1), first);
  QVERIFY(!root.child(2));
  QVERIFY(!root.child(-1));
  QCOMPARE(first->parent(), &root);

  auto *grandChild = new TreeItem;
  QVERIFY(first->appendChild(grandChild));
  QCOMPARE(grandChild->parentRow(), 1);  // first's row under the root
  QCOMPARE(first->parentRow(), -1);      // the root has no parent
  auto *greatGrandChild = new TreeItem;
  grandChild->appendChild(greatGrandChild);
  QCOMPARE(greatGrandChild->parentRow(), 0);
  QCOMPARE(root.parentRow(), -1);

  QVERIFY(!root.removeChild(2));
  // The pointers first, grandChild and greatGrandChild dangle after this line and must not be used
  // again.
  QVERIFY(root.removeChild(1));  // deletes first with its subtree
  QCOMPARE(root.childCount(), 1);
}

// A column may be inserted from 0 up to the current count. The three accepted inserts give b, then
// a b, then a b c; removing column 0 leaves b c, so column 0 reads "b" with two columns left.
void TestAbstractItemModel::treeItemColumns() {
  TreeItem item;
  QVERIFY(!item.insertColumn(1, {}));
  QVERIFY(item.insertColumn(0, {ItemData{0, QStringLiteral("b")}}));
  QVERIFY(item.insertColumn(0, {ItemData{0, QStringLiteral("a")}}));
  QVERIFY(item.insertColumn(2, {ItemData{0, QStringLiteral("c")}}));
  QCOMPARE(item.data(1, 0).toString(), QStringLiteral("b"));
  QVERIFY(!item.removeColumn(3));
  QVERIFY(item.removeColumn(0));
  QCOMPARE(item.data(0, 0).toString(), QStringLiteral("b"));
  QCOMPARE(item.columns().size(), 2);
}

// With no rows at all the model still has three columns, because the count at the top level comes
// from the header sections and not from the rows.
void TestAbstractItemModel::header() {
  SmallModel model;
  QCOMPARE(model.rowCount(), 0);
  QCOMPARE(model.columnCount(), 3);
  QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
  QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("C"));
  QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
  QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
  QCOMPARE(int(model.flags(QModelIndex())), 0);
}

void TestAbstractItemModel::headerTitlesComeFromTheCatalogue_data() {
  QTest::addColumn<QByteArray>("model");
  for (const char *name : {"DocumentKeyItemModel", "DocumentKeysItemModel", "FolderKeyItemModel", "FolderKeysItemModel",
                           "MessageItemModel"})
    QTest::newRow(name) << QByteArray(name);
}

// Each model's header titles are looked up where the catalogue holds their keys: under the
// model's own context, or KeyModelSupport's for the status, month and weekday columns.
void TestAbstractItemModel::headerTitlesComeFromTheCatalogue() {
  QFETCH(QByteArray, model);
  MarkedCatalogue catalogue(QStringLiteral(CLIENT_CATALOGUE));
  QVERIFY(!catalogue.isEmpty());
  // Installed before the model is built and removed before a title is read. A title can therefore
  // carry brackets only if the model looked it up during construction.
  QCoreApplication::installTranslator(&catalogue);
  const std::unique_ptr<AbstractItemModel> made = makeModel(model);
  QCoreApplication::removeTranslator(&catalogue);
  QVERIFY(made != nullptr);
  QVERIFY(made->columnCount() > 0);
  QStringList bare;
  for (int section = 0; section < made->columnCount(); ++section) {
    const QString title = made->headerData(section, Qt::Horizontal).toString();
    // A looked-up title has both brackets and at least one character between them, hence the
    // minimum of 3. Bare titles are gathered first, so a failure names all of them at once.
    if (title.size() < 3 || !title.startsWith(QLatin1Char('[')) || !title.endsWith(QLatin1Char(']')))
      bare << title;
  }
  QVERIFY2(bare.isEmpty(), qPrintable(QStringLiteral("not from the catalogue: ") + bare.join(QStringLiteral(", "))));
}

// Uses 26 sections over rows of two cells to show that an index may point at a cell the row does
// not have. Such an index is valid, but it has no data, flags or children.
void TestAbstractItemModel::indexes() {
  SmallModel model(26);
  QVERIFY(model.insertRows(0, 1));
  const QModelIndex row = model.index(0, 0);
  QVERIFY(row.isValid());
  QVERIFY(!model.parent(row).isValid());

  const QModelIndex cell = model.index(0, 3);
  QVERIFY(!model.index(0, 0, cell).isValid());  // children hang under column 0 only
  QCOMPARE(model.rowCount(cell), 0);
  QCOMPARE(model.columnCount(cell), 0);
  QCOMPARE(model.rowCount(row), 1);
  // Under a row, the column count is the row's own number of cells, 2 here, although its child has
  // a single cell.
  QCOMPARE(model.columnCount(row), 2);

  const QModelIndex far = model.index(0, 40);  // a cell the row does not have
  QVERIFY(far.isValid());
  QVERIFY(!model.data(far).isValid());
  QCOMPARE(int(model.flags(far)), 0);

  const QModelIndex child = model.index(0, 0, row);
  QVERIFY(child.isValid());
  // parent() must answer with column 0 of the row, the column that children hang under; otherwise
  // the comparison with row would fail.
  QCOMPARE(model.parent(child), row);
  QCOMPARE(model.data(child).toString(), QStringLiteral("child"));
  QVERIFY(!model.index(1, 0).isValid());
  QVERIFY(!model.index(-1, 0).isValid());
}

// Column 1 is a cell the row has, and column 2 has a header title but no cell. The signal count is
// followed through the test: each accepted call adds one, and a call with an invalid index adds
// none.
void TestAbstractItemModel::setDataAndFlags() {
  SmallModel model;
  model.insertRows(0, 1);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  const QModelIndex check = model.index(0, 1);
  QVERIFY(model.setData(check, 2, Qt::CheckStateRole));
  QCOMPARE(model.data(check, Qt::CheckStateRole).toInt(), 2);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(changed.at(0).at(0).toModelIndex(), check);
  QCOMPARE(changed.at(0).at(1).toModelIndex(), check);
  // An empty list of roles is Qt's way of saying that any role of the cell may have changed.
  QVERIFY(changed.at(0).at(2).value<QVector<int>>().isEmpty());

  const QModelIndex missing = model.index(0, 2);
  // The call is accepted and signalled although the row has no such cell; the value is not stored.
  QVERIFY(model.setData(missing, QStringLiteral("x")));
  QCOMPARE(changed.count(), 2);
  QVERIFY(!model.data(missing).isValid());
  QVERIFY(!model.setData(QModelIndex(), 1));
  QCOMPARE(changed.count(), 2);

  QCOMPARE(int(model.flags(check)), 0x31);
  // setFlags replaces the flags rather than adding to them: 0x31 becomes 0x1.
  QVERIFY(model.setFlags(check, Qt::ItemIsSelectable));
  QCOMPARE(int(model.flags(check)), 0x1);
  QCOMPARE(changed.count(), 3);
  QVERIFY(!model.setFlags(QModelIndex(), Qt::ItemIsEnabled));
  QVERIFY(model.setFlags(missing, Qt::ItemIsEnabled));
  QCOMPARE(int(model.flags(missing)), 0);
}

// A row may be inserted from 0 up to the number of rows present, so 3 is the end of three rows and
// 5 is refused. The last case works below a top-level row that already has its one child.
void TestAbstractItemModel::insertRows_data() {
  QTest::addColumn<int>("existing");
  QTest::addColumn<bool>("underRow");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("count");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("two at the top") << 0 << false << 0 << 2 << true;
  QTest::newRow("one at the end") << 3 << false << 3 << 1 << true;
  QTest::newRow("past the end") << 3 << false << 5 << 1 << false;
  QTest::newRow("negative row") << 3 << false << -1 << 1 << false;
  QTest::newRow("no rows") << 3 << false << 0 << 0 << false;
  QTest::newRow("under a row") << 1 << true << 0 << 1 << true;
}

void TestAbstractItemModel::insertRows() {
  QFETCH(int, existing);
  QFETCH(bool, underRow);
  QFETCH(int, row);
  QFETCH(int, count);
  QFETCH(bool, accepted);
  SmallModel model;
  if (existing)
    model.insertRows(0, existing);
  const QModelIndex parent = underRow ? model.index(0, 0) : QModelIndex();
  const int before = model.rowCount(parent);
  // The spy is made after the existing rows, so it counts the tested insert alone.
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QCOMPARE(model.insertRows(row, count, parent), accepted);
  // One signal covers the whole range: two rows at the top still give one.
  QCOMPARE(inserted.count(), accepted ? 1 : 0);
  // Under a row, before is 1 because createItem gave the row a child, so the accepted insert there
  // leads to 2.
  QCOMPARE(model.rowCount(parent), before + (accepted ? count : 0));
  if (accepted) {
    const TreeItem *item = model.item(model.index(row, 0, parent));
    // Top-level rows are made by createItem; rows below are empty items.
    QCOMPARE(item->columns().size(), underRow ? 0 : 2);
    QCOMPARE(item->childCount(), underRow ? 0 : 1);
  }
}

// A range must fit completely or it is refused as a whole: from row 1 of three, a count of 3 would
// reach 4, while a count of 2 ends exactly at 3.
void TestAbstractItemModel::removeRows_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("count");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("three from row 1 of three") << 1 << 3 << false;
  QTest::newRow("two from row 1 of three") << 1 << 2 << true;
  QTest::newRow("row 3 of three") << 3 << 1 << false;
  QTest::newRow("none") << 0 << 0 << false;
}

void TestAbstractItemModel::removeRows() {
  QFETCH(int, row);
  QFETCH(int, count);
  QFETCH(bool, accepted);
  SmallModel model;
  model.insertRows(0, 3);
  // No accepted case removes row 0, so this text must still be there at the end, whether the
  // removal went ahead or was refused.
  model.rootItem()->child(0)->setData(QStringLiteral("kept"), 0, Qt::DisplayRole);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QCOMPARE(model.removeRows(row, count), accepted);
  QCOMPARE(removed.count(), accepted ? 1 : 0);
  QCOMPARE(model.rowCount(), accepted ? 3 - count : 3);
  QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("kept"));
}

// Follows the header through its changes: A B C gains an untitled fourth section, then losing the
// first two leaves C and the untitled one. Removing two from column 1 would then need three
// sections, so it is refused.
void TestAbstractItemModel::columns() {
  SmallModel model;
  QSignalSpy inserted(&model, &QAbstractItemModel::columnsInserted);
  QVERIFY(!model.removeColumns(3, 1));
  QVERIFY(!model.insertColumns(4, 1));
  QCOMPARE(inserted.count(), 0);
  QVERIFY(model.insertColumns(3, 1));
  QCOMPARE(model.columnCount(), 4);
  QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
  QVERIFY(model.removeColumns(0, 2));
  QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("C"));
  QVERIFY(!model.removeColumns(1, 2));
}

// Builds three levels below row 1, namely the row, its child and an empty item under that child,
// and climbs back from the lowest. A top-level row is its own top level, and an invalid index
// gives -1 or an invalid index.
void TestAbstractItemModel::topLevel() {
  SmallModel model;
  model.insertRows(0, 2);
  const QModelIndex row = model.index(1, 0);
  model.insertRows(0, 1, model.index(0, 0, row));
  const QModelIndex grandChild = model.index(0, 0, model.index(0, 0, row));
  QVERIFY(grandChild.isValid());
  QCOMPARE(model.topLevelIndex(grandChild), row);
  QCOMPARE(model.topLevelRow(grandChild), 1);
  QCOMPARE(model.topLevelRow(row), 1);
  QCOMPARE(model.topLevelRow(QModelIndex()), -1);
  QVERIFY(!model.topLevelIndex(QModelIndex()).isValid());
}

// A script of changes to the root's children, one step per word: "a3" appends three, "i1:2"
// inserts two at row 1, "n1:2" inserts two at row 1 in one step, "r0:1" removes one at row 0,
// "R0:2" removes two at row 0 in one step, "?" asks every row (the children renumber lazily,
// so asking between changes and only at the end are both cases). After the script each
// item's row, and the parent index of each row's child, must match the row's position.
void TestAbstractItemModel::rowsFollowChanges_data() {
  // The rows column is the number of children the script must leave. For "a5 ? r1:1 a2 i0:1" that
  // is 5 - 1 + 2 + 1 = 7.
  QTest::addColumn<QString>("script");
  QTest::addColumn<int>("rows");
  QTest::newRow("appended") << "a4" << 4;
  QTest::newRow("appended after asking") << "a2 ? a2" << 4;
  QTest::newRow("inserted at the top after asking") << "a3 ? i0:2" << 5;
  QTest::newRow("inserted in the middle, asked between") << "a3 ? i1:1 ? i2:1 ? a1" << 6;
  QTest::newRow("removed from the top after asking") << "a5 ? r0:1 ? r0:2" << 2;
  QTest::newRow("removed and appended without asking") << "a5 ? r1:1 a2 i0:1" << 7;
  QTest::newRow("one step, in the middle") << "a4 ? n2:3" << 7;
  QTest::newRow("one step, at the end") << "a4 ? n4:3 ? n0:1" << 8;
  QTest::newRow("range removed") << "a6 ? R1:3 ? a1" << 4;
  QTest::newRow("all removed, then refilled") << "a3 ? R0:3 a2" << 2;
}

void TestAbstractItemModel::rowsFollowChanges() {
  QFETCH(QString, script);
  QFETCH(int, rows);
  SmallModel model;
  TreeItem *root = model.rootItem();
  const auto askAll = [&] {
    for (int row = 0; row < root->childCount(); ++row)
      QCOMPARE(root->child(row)->row(), row);
  };
  for (const QString &step : script.split(QLatin1Char(' '))) {
    // "i1:2" gives at 1 and count 2. "a3" has a single number, so at holds the 3 to append and
    // count is 0. "?" leaves both at 0.
    const QStringList numbers = step.mid(1).split(QLatin1Char(':'));
    const int at = numbers.value(0).toInt();
    const int count = numbers.value(1).toInt();
    switch (step.at(0).toLatin1()) {
    case 'a':
      QVERIFY(model.insertRows(root->childCount(), at));
      break;
    case 'i':
      // Each row is inserted by a call of its own, the next one below the last: "i1:2" inserts at
      // 1 and then at 2.
      for (int i = 0; i < count; ++i)
        QVERIFY(model.insertRows(at + i, 1));
      break;
    case 'n': {
      QList<TreeItem *> items;
      for (int i = 0; i < count; ++i)
        items << model.createItem();
      QVERIFY(model.insertItems(at, items));
      break;
    }
    case 'r':
      // The row number stays the same because the children below move up after each removal. This
      // goes straight to the tree item, unlike R, which goes through the model.
      for (int i = 0; i < count; ++i)
        QVERIFY(root->removeChild(at));
      break;
    case 'R':
      QVERIFY(model.removeRows(at, count));
      break;
    case '?':
      askAll();
      break;
    default:
      QFAIL("unknown step");
    }
  }
  QCOMPARE(root->childCount(), rows);
  // Asks from the last row upwards, the opposite way to askAll, so the first question after the
  // script goes to the highest row.
  for (int row = rows - 1; row >= 0; --row) {
    const QModelIndex top = model.index(row, 0);
    const QModelIndex child = model.index(0, 0, top);
    QCOMPARE(model.parent(child), top);
    QCOMPARE(model.item(child)->parentRow(), row);
    QCOMPARE(root->child(row)->row(), row);
  }
  QCOMPARE(root->row(), -1);
}

void TestAbstractItemModel::insertItems_data() {
  // The model under test has two rows, so 2 is the last row accepted and 3 is past the end. One
  // unusable item makes the whole list refused, even when a good item precedes it.
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("items");  // n new item, p an item that has a parent, 0 null, d the first one again
  QTest::addColumn<bool>("accepted");
  QTest::newRow("two at the end") << 2 << "nn" << true;
  QTest::newRow("three at the top") << 0 << "nnn" << true;
  QTest::newRow("one in between") << 1 << "n" << true;
  QTest::newRow("none") << 0 << "" << false;
  QTest::newRow("past the end") << 3 << "n" << false;
  QTest::newRow("negative row") << -1 << "n" << false;
  QTest::newRow("an item that has a parent") << 0 << "np" << false;
  QTest::newRow("a null item") << 0 << "n0" << false;
  QTest::newRow("one item twice") << 0 << "nd" << false;
}

void TestAbstractItemModel::insertItems() {
  QFETCH(int, row);
  QFETCH(QString, items);
  QFETCH(bool, accepted);
  SmallModel model;
  model.insertRows(0, 2);
  model.rootItem()->child(0)->setData(QStringLiteral("first"), 0, Qt::DisplayRole);
  model.rootItem()->child(1)->setData(QStringLiteral("second"), 0, Qt::DisplayRole);
  // Owns the child offered as "p", so that item already has a parent when it reaches the model.
  TreeItem elsewhere;
  elsewhere.appendChild(new TreeItem);
  QList<TreeItem *> list;
  // Holds the new items until the model accepts them. In the refused cases they are deleted here;
  // in the accepted ones they must be released, or they would be deleted twice.
  std::vector<std::unique_ptr<TreeItem>> owned;
  for (const QChar kind : items) {
    if (kind == QLatin1Char('n')) {
      owned.emplace_back(model.createItem());
      owned.back()->setData(QStringLiteral("new"), 0, Qt::DisplayRole);
      list << owned.back().get();
    } else if (kind == QLatin1Char('p')) {
      list << elsewhere.child(0);
    } else if (kind == QLatin1Char('0')) {
      list << nullptr;
    } else {
      // Repeats the first item, so "d" must follow another letter in the script.
      list << list.first();
    }
  }

  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QCOMPARE(model.insertItems(row, list), accepted);
  if (accepted) {
    for (auto &item : owned)
      (void)item.release();  // the model's now
  }
  QCOMPARE(inserted.count(), accepted ? 1 : 0);
  QCOMPARE(model.rowCount(), accepted ? 2 + list.size() : 2);
  QStringList texts;
  for (int i = 0; i < model.rowCount(); ++i) {
    texts << model.data(model.index(i, 0)).toString();
    // Each top-level row, old or new, has one child from createItem; asking that child for its
    // parent shows whether the row numbers below the insert were brought up to date.
    QCOMPARE(model.parent(model.index(0, 0, model.index(i, 0))).row(), i);
  }
  QStringList expected = {QStringLiteral("first"), QStringLiteral("second")};
  if (accepted) {
    // For one item at row 1 the expected texts are first, new, second.
    for (int i = 0; i < list.size(); ++i)
      expected.insert(row + i, QStringLiteral("new"));
  }
  QCOMPARE(texts, expected);
}

// The tester listens to the model's signals and reports a broken model contract as a test failure,
// so the steps need no checks of their own. It is attached while the model is empty and sees each
// change, including a removal that takes a row with an extra child along.
void TestAbstractItemModel::passesTheModelTester() {
  SmallModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  model.insertRows(0, 3);
  model.insertRows(0, 1, model.index(1, 0));
  model.setData(model.index(2, 1), 2, Qt::CheckStateRole);
  model.insertColumns(3, 1);
  model.removeRows(0, 2);
  model.removeColumns(3, 1);
}

// A QCoreApplication is enough here: the models need no window, and installTranslator needs the
// application object.
QTEST_GUILESS_MAIN(TestAbstractItemModel)
#include "tst_abstractitemmodel.moc"
