// The helpers of the selection widgets' lists: the ids kept beside a list (after every change
// to the list, what they say it holds is what a walk over the list finds) and the deleting of
// many items at once.

#include "gui/dialog/listrecordids.h"
#include "gui/dialog/selectionlists.h"

#include "document.pb.h"
#include "user.pb.h"

#include <QListWidget>
#include <QtTest>

Q_DECLARE_METATYPE(User)

namespace {

constexpr int UserRole = Qt::UserRole + 7;

User user(std::uint32_t id) {
  User record;
  record.set_user_id(id);
  return record;
}

QListWidgetItem *userItem(std::uint32_t id) {
  auto *item = new QListWidgetItem(QStringLiteral("user %1").arg(id));
  item->setData(UserRole, QVariant::fromValue(user(id)));
  return item;
}

// One step on the list: "+3" appends user 3, "^3" inserts it at the top, "-1" deletes the item
// in row 1, "~1" takes it out (and deletes it after), "=1:4" gives row 1 the record of user 4,
// "t1" renames row 1, "d1" gives row 1 a document instead of a user, "n" appends an item
// without a record, "c" clears, "s" sorts, "S" keeps the list sorted from then on.
void applyStep(QListWidget &list, const QString &step) {
  const QChar op = step.at(0);
  const QString rest = step.mid(1);
  if (op == QLatin1Char('+')) {
    list.addItem(userItem(rest.toUInt()));
  } else if (op == QLatin1Char('^')) {
    list.insertItem(0, userItem(rest.toUInt()));
  } else if (op == QLatin1Char('-')) {
    delete list.item(rest.toInt());
  } else if (op == QLatin1Char('~')) {
    delete list.takeItem(rest.toInt());
  } else if (op == QLatin1Char('=')) {
    const QStringList parts = rest.split(QLatin1Char(':'));
    list.item(parts.at(0).toInt())->setData(UserRole, QVariant::fromValue(user(parts.at(1).toUInt())));
  } else if (op == QLatin1Char('t')) {
    list.item(rest.toInt())->setText(QStringLiteral("renamed"));
  } else if (op == QLatin1Char('d')) {
    Document document;
    document.set_document_id(1);
    list.item(rest.toInt())->setData(UserRole, QVariant::fromValue(document));
  } else if (op == QLatin1Char('n')) {
    list.addItem(QStringLiteral("no record"));
  } else if (op == QLatin1Char('c')) {
    list.clear();
  } else if (op == QLatin1Char('s')) {
    list.sortItems(Qt::DescendingOrder);
  } else if (op == QLatin1Char('S')) {
    list.setSortingEnabled(true);
  } else {
    QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
  }
}

// The ids of the users the list holds, and how many items hold one, by walking it.
std::pair<QSet<std::uint32_t>, int> walk(const QListWidget &list) {
  QSet<std::uint32_t> ids;
  int items = 0;
  for (int row = 0; row < list.count(); ++row) {
    const QVariant value = list.item(row)->data(UserRole);
    if (value.userType() == qMetaTypeId<User>()) {
      ids.insert(value.value<User>().user_id());
      ++items;
    }
  }
  return {ids, items};
}

}  // namespace

class TestSelectionLists : public QObject {
  Q_OBJECT

private slots:
  void followsTheList_data();
  void followsTheList();
  void listFilledBefore();
  void deleteListItems_data();
  void deleteListItems();
  void sortedInserter_data();
  void sortedInserter();
};

void TestSelectionLists::followsTheList_data() {
  QTest::addColumn<QString>("steps");
  QTest::newRow("appended") << "+1 +2 +3";
  QTest::newRow("inserted at the top") << "+1 ^2 ^3";
  QTest::newRow("deleted") << "+1 +2 +3 -1 -0";
  QTest::newRow("taken out") << "+1 +2 ~0 +1 ~1";
  QTest::newRow("duplicates: one of two removed") << "+1 +1 +2 -0 -1";
  QTest::newRow("a record that changes its id") << "+1 +2 =0:3 =1:3 -0";
  QTest::newRow("renamed") << "+1 +2 t0 t1 -1";
  QTest::newRow("a record of another kind") << "+1 +2 d0 -1";
  QTest::newRow("items without a record") << "n +1 n -0 -1";
  QTest::newRow("cleared and filled again") << "+1 +2 c +2 +3";
  QTest::newRow("sorted") << "+3 +1 +2 s -2";
  QTest::newRow("kept sorted: items go in between") << "S +3 +1 +2 +1 t0 -1 +4";
  QString many;
  for (int i = 0; i < 60; ++i)
    many += QStringLiteral("+%1 ").arg(i % 7) + (i % 5 == 4 ? QStringLiteral("-%1 ").arg(i % 3) : QString());
  QTest::newRow("many, with removals") << many.trimmed();
}

void TestSelectionLists::followsTheList() {
  QFETCH(QString, steps);
  QListWidget list;
  const ListRecordIds *ids = new ListRecordIds(&list, recordIdOf(UserRole, &User::user_id));
  for (const QString &step : steps.split(QLatin1Char(' '))) {
    applyStep(list, step);
    const auto [walked, items] = walk(list);
    for (std::uint32_t id = 0; id < 10; ++id) {
      if (ids->contains(id) != walked.contains(id))
        QFAIL(qPrintable(QStringLiteral("after %1: id %2").arg(step).arg(id)));
    }
    QVERIFY2(ids->size() == items, qPrintable(QStringLiteral("after %1").arg(step)));
  }
}

void TestSelectionLists::listFilledBefore() {
  QListWidget list;
  list.addItem(userItem(5));
  list.addItem(QStringLiteral("no record"));
  const ListRecordIds *ids = new ListRecordIds(&list, recordIdOf(UserRole, &User::user_id));
  QVERIFY(ids->contains(5));
  QVERIFY(!ids->contains(0));
  QCOMPARE(ids->size(), 1);
}

void TestSelectionLists::deleteListItems_data() {
  QTest::addColumn<QList<int>>("doomed");  // rows of the items to delete
  QTest::addColumn<int>("current");        // the current row before; -1 for none
  QTest::addColumn<QStringList>("left");
  QTest::addColumn<QString>("currentAfter");  // empty for none

  QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4} << 2 << QStringList() << QString();
  QTest::newRow("some, current stays") << QList<int>{1, 3} << 0 << QStringList{"a", "c", "e"} << "a";
  QTest::newRow("current goes: the last before it that stays")
      << QList<int>{1, 2} << 2 << QStringList{"a", "d", "e"} << "a";
  QTest::newRow("current goes at the top: the first after it that stays")
      << QList<int>{1, 0} << 0 << QStringList{"c", "d", "e"} << "c";
  QTest::newRow("current goes at the end: the last before it")
      << QList<int>{3, 4} << 4 << QStringList{"a", "b", "c"} << "c";
  QTest::newRow("no current") << QList<int>{4, 0} << -1 << QStringList{"b", "c", "d"} << QString();
  QTest::newRow("an item twice") << QList<int>{2, 2} << -1 << QStringList{"a", "b", "d", "e"} << QString();
  QTest::newRow("none") << QList<int>() << 3 << QStringList{"a", "b", "c", "d", "e"} << "d";
}

void TestSelectionLists::deleteListItems() {
  QFETCH(QList<int>, doomed);
  QFETCH(int, current);
  QFETCH(QStringList, left);
  QFETCH(QString, currentAfter);

  QListWidget list;
  list.setSelectionMode(QAbstractItemView::MultiSelection);
  for (const char *text : {"a", "b", "c", "d", "e"})
    list.addItem(QString::fromLatin1(text));
  const ListRecordIds *ids =
      new ListRecordIds(&list, [](const QListWidgetItem *) { return std::optional<std::uint32_t>(1); });
  if (current >= 0)
    list.setCurrentRow(current, QItemSelectionModel::NoUpdate);
  QList<QListWidgetItem *> items;
  for (int row : doomed) {
    list.item(row)->setSelected(true);
    items << list.item(row);
  }
  QSignalSpy selectionChanges(&list, &QListWidget::itemSelectionChanged);

  ::deleteListItems(&list, items);

  QStringList texts;
  for (int row = 0; row < list.count(); ++row)
    texts << list.item(row)->text();
  QCOMPARE(texts, left);
  QCOMPARE(ids->size(), left.size());
  QCOMPARE(list.currentItem() != nullptr ? list.currentItem()->text() : QString(), currentAfter);
  QVERIFY(list.selectedItems().isEmpty());
  // The selection was let go of once, not once per item.
  QVERIFY(selectionChanges.count() <= 1);
}

void TestSelectionLists::sortedInserter_data() {
  QTest::addColumn<QStringList>("listed");  // in the list before, in the order added
  QTest::addColumn<QStringList>("added");
  QTest::addColumn<bool>("sorted");

  QTest::newRow("in order") << QStringList() << QStringList{"a", "b", "c", "d"} << true;
  QTest::newRow("reversed") << QStringList() << QStringList{"d", "c", "b", "a"} << true;
  QTest::newRow("mixed") << QStringList() << QStringList{"m", "c", "x", "a", "q", "b", "z"} << true;
  QTest::newRow("equal texts") << QStringList() << QStringList{"b", "a", "b", "b", "a"} << true;
  QTest::newRow("between listed ones") << QStringList{"b", "d", "f"} << QStringList{"a", "c", "e", "g"} << true;
  QTest::newRow("equal to listed ones") << QStringList{"b", "b", "c"} << QStringList{"b", "c", "a", "b"} << true;
  QTest::newRow("case and accents") << QStringList{"Émile", "anna"} << QStringList{"Bob", "émile", "Anna", "bob"}
                                    << true;
  QTest::newRow("a run that breaks off") << QStringList{"k"} << QStringList{"a", "b", "c", "z", "d", "e", "l", "m"}
                                         << true;
  QTest::newRow("unsorted list: appended") << QStringList{"z"} << QStringList{"b", "a"} << false;
}

// Items put in through the inserter stand where the list puts them one by one (each item's
// number tells equal texts apart).
void TestSelectionLists::sortedInserter() {
  QFETCH(QStringList, listed);
  QFETCH(QStringList, added);
  QFETCH(bool, sorted);

  QListWidget expected;
  QListWidget list;
  for (QListWidget *each : {&expected, &list}) {
    each->setSortingEnabled(sorted);
    for (int i = 0; i < listed.size(); ++i) {
      auto *item = new QListWidgetItem(listed.at(i));
      item->setData(Qt::UserRole, -1 - i);
      each->addItem(item);
    }
  }
  SortedInserter inserter(&list);
  for (int i = 0; i < added.size(); ++i) {
    auto *item = new QListWidgetItem(added.at(i));
    item->setData(Qt::UserRole, i);
    expected.addItem(item->clone());
    inserter.insert(item);
  }

  const auto entries = [](const QListWidget &each) {
    QStringList texts;
    for (int row = 0; row < each.count(); ++row)
      texts << each.item(row)->text() + QLatin1Char('#') + each.item(row)->data(Qt::UserRole).toString();
    return texts;
  };
  QCOMPARE(entries(list), entries(expected));
  QCOMPARE(list.isSortingEnabled(), sorted);
}

QTEST_MAIN(TestSelectionLists)
#include "tst_selectionlists.moc"
