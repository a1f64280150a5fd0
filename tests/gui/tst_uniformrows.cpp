// A list whose rows are sized as one (UniformRowsDelegate) against the same list sized row by
// row: every row stands in the same rectangle and the list scrolls as far, however the names
// run (kerning, ligatures, accents, a name wider than the list, other scripts, control
// characters), and after rows come and go.

#include "gui/lib/sharedicon.h"
#include "gui/lib/uniformrowsdelegate.h"

#include <QListWidget>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

QStringList numbered(const QString &prefix, int count) {
  QStringList names;
  for (int number = 1; number <= count; ++number)
    names << prefix + QString::number(number);
  return names;
}

const QString LongName = QStringLiteral("Wolfeschlegelsteinhausenbergerdorff, Hubert Blaine Wolfeschlegel");

// A name of pairs that the list's font sets wider than their characters' advances add up to
// ("-J" in the default font, by some 6 px in 16 pairs), and a name of plain letters as wide as
// it gets below the first shaped whole, so wider than the first's advances add up to: the first
// is the widest row, though its advances alone would rank it below the second.
QStringList pairsWiderThanTheirAdvances() {
  const QFontMetricsF metrics(QListWidget().font());
  const QString pairs = QStringLiteral("-J").repeated(32);
  QString letters;
  for (const QChar letter : {QLatin1Char('x'), QLatin1Char('i'), QLatin1Char('.')}) {
    while (metrics.horizontalAdvance(letters + letter) < metrics.horizontalAdvance(pairs))
      letters += letter;
  }
  return {letters, pairs};
}

}  // namespace

class TestUniformRows : public QObject {
  Q_OBJECT

private slots:
  void rowsStandAsRowByRow_data();
  void rowsStandAsRowByRow();

private:
  // Two lists of one size, one sized row by row and one sized as one, showing the names.
  void fill(const QStringList &names);
  void add(const QString &name);
  void remove(const QString &name);
  // Every row's rectangle and the scroll ranges of the two lists, compared.
  void compare(bool sameHeights);

  std::unique_ptr<QListWidget> m_rowByRow;
  std::unique_ptr<QListWidget> m_asOne;
};

void TestUniformRows::fill(const QStringList &names) {
  m_rowByRow = std::make_unique<QListWidget>();
  m_asOne = std::make_unique<QListWidget>();
  UniformRowsDelegate::install(m_asOne.get());
  const QIcon icon = sharedIcon(QStringLiteral(":icons/32x32/user.png"));
  for (QListWidget *list : {m_rowByRow.get(), m_asOne.get()}) {
    list->setSortingEnabled(true);
    for (const QString &name : names)
      list->addItem(new QListWidgetItem(icon, name));
    list->resize(200, 200);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
  }
}

void TestUniformRows::add(const QString &name) {
  const QIcon icon = sharedIcon(QStringLiteral(":icons/32x32/user.png"));
  for (QListWidget *list : {m_rowByRow.get(), m_asOne.get()})
    list->addItem(new QListWidgetItem(icon, name));
}

void TestUniformRows::remove(const QString &name) {
  for (QListWidget *list : {m_rowByRow.get(), m_asOne.get()}) {
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    delete found.first();
  }
}

void TestUniformRows::compare(bool sameHeights) {
  for (QListWidget *list : {m_rowByRow.get(), m_asOne.get()}) {
    list->doItemsLayout();
    QCoreApplication::processEvents();
  }
  QCOMPARE(m_asOne->count(), m_rowByRow->count());
  QCOMPARE(m_asOne->horizontalScrollBar()->maximum(), m_rowByRow->horizontalScrollBar()->maximum());
  int tallest = 0;
  for (int row = 0; row < m_rowByRow->count(); ++row)
    tallest = std::max(tallest, m_rowByRow->visualItemRect(m_rowByRow->item(row)).height());
  for (int row = 0; row < m_rowByRow->count(); ++row) {
    const QRect byRow = m_rowByRow->visualItemRect(m_rowByRow->item(row));
    const QRect asOne = m_asOne->visualItemRect(m_asOne->item(row));
    const QByteArray where = m_rowByRow->item(row)->text().toUtf8();
    QVERIFY2(asOne.left() == byRow.left() && asOne.width() == byRow.width(), where.constData());
    if (sameHeights)
      QVERIFY2(asOne == byRow, where.constData());
    else
      QVERIFY2(asOne.height() == tallest, where.constData());
  }
  if (sameHeights)
    QCOMPARE(m_asOne->verticalScrollBar()->maximum(), m_rowByRow->verticalScrollBar()->maximum());
}

void TestUniformRows::rowsStandAsRowByRow_data() {
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<bool>("sameHeights");  // all rows as tall as each other row by row too
  QTest::newRow("none") << QStringList{} << true;
  QTest::newRow("one") << QStringList{QStringLiteral("Baker, Bob")} << true;
  // The bench's names: the widest stands among hundreds of names one digit shorter.
  QTest::newRow("names of nearly one length") << numbered(QStringLiteral("Bench, User "), 1200) << true;
  QTest::newRow("kerning and ligatures") << QStringList{QStringLiteral("AVAVAVAVAVAVAV"),
                                                        QStringLiteral("WAWAWAWAWAWA"),
                                                        QStringLiteral("ffi ffl fi ff"),
                                                        QStringLiteral("Ta Te To Tr Ty"),
                                                        QStringLiteral("LT LV LY L'"),
                                                        QStringLiteral("iiiiiiiiiiiiiii"),
                                                        QStringLiteral("mmmmmmmmm")}
                                         << true;
  // Kerning takes the first name's row below the second's, though its characters' advances
  // add up to more: the first is measured, and the second must be too.
  QTest::newRow("kerning hides the widest")
      << QStringList{QStringLiteral("AVAVAVAVAVAVAVAVAVAV"), QStringLiteral("mmmmmmmmmmmmm")} << true;
  QTest::newRow("pairs wider than their advances") << pairsWiderThanTheirAdvances() << true;
  QTest::newRow("a name wider than the list")
      << QStringList{QStringLiteral("Short, S"), LongName, LongName.left(40), QStringLiteral("Cole, Carol")} << true;
  QTest::newRow("accents") << QStringList{QString::fromUtf8("Ångström, Åsa"), QString::fromUtf8("Dvořák, Antonín"),
                                          QString::fromUtf8("Łukasiewicz, Jan"), QString::fromUtf8("Ærø, Øystein")}
                           << true;
  QTest::newRow("control characters") << QStringList{QStringLiteral("Tab\tin the name"), QStringLiteral("Plain name"),
                                                     QString(QChar(0x7f)) + "x"}
                                      << false;
  QTest::newRow("other scripts") << QStringList{QString::fromUtf8("山田, 太郎"),
                                                QString::fromUtf8("محمد, علي"),
                                                QString::fromUtf8("Ελένη, Παπαδοπούλου"),
                                                QString::fromUtf8("Иванов, Иван Иванович"),
                                                QStringLiteral("Baker, Bob"),
                                                QString::fromUtf8("देवनागरी, नाम")}
                                 << false;
}

void TestUniformRows::rowsStandAsRowByRow() {
  QFETCH(QStringList, names);
  QFETCH(bool, sameHeights);
  fill(names);
  compare(sameHeights);

  // The widest row goes, then a wider one comes, then the widest is back.
  QString widest;
  int width = -1;
  for (int row = 0; row < m_rowByRow->count(); ++row) {
    const int rowWidth = m_rowByRow->sizeHintForIndex(m_rowByRow->model()->index(row, 0)).width();
    if (rowWidth > width) {
      width = rowWidth;
      widest = m_rowByRow->item(row)->text();
    }
  }
  if (!widest.isEmpty()) {
    remove(widest);
    compare(sameHeights);
  }
  add(LongName + QStringLiteral(" the Second"));
  compare(sameHeights);
  if (!widest.isEmpty()) {
    add(widest);
    compare(sameHeights);
  }
}

QTEST_MAIN(TestUniformRows)
#include "tst_uniformrows.moc"
