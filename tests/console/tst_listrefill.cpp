#include "ui/listbox.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>

#include <memory>

using namespace orlenza;

namespace {

QStringList numbered(int n, const QString &tag = {})
{
    QStringList texts;
    for (int i = 1; i <= n; ++i)
        texts << QStringLiteral("%1号 选手%1%2 %3分").arg(i).arg(tag).arg(i * 7 % 300);
    return texts;
}

// What an operator sees of a list: its items, the highlight and the scroll
// position.
struct Seen
{
    QStringList texts;
    int current = -1;
    QList<int> selected;
    int vertical = 0;
    int horizontal = 0;
    int horizontalRange = 0;
    QList<QRect> places; // of every item
};

Seen seen(ListBox &list)
{
    QCoreApplication::processEvents();
    Seen s;
    for (int i = 0; i < list.count(); ++i)
        s.texts << list.item(i)->text();
    s.current = list.currentRow();
    for (const QListWidgetItem *item : list.selectedItems())
        s.selected << list.row(item);
    s.vertical = list.verticalScrollBar()->value();
    s.horizontal = list.horizontalScrollBar()->value();
    s.horizontalRange = list.horizontalScrollBar()->maximum();
    for (int i = 0; i < list.count(); ++i)
        s.places << list.visualItemRect(list.item(i));
    return s;
}

// A list as the console's refill leaves it: every item removed, the new
// ones added, the remembered position selected again.
void refillWhole(ListBox &list, const QStringList &texts, int position)
{
    list.clear();
    list.addItems(texts);
    list.setSelection(position);
}

} // namespace

// Refilling a list by changing only the items whose text changed leaves it
// as a whole refill does.
class TestListRefill : public QObject
{
    Q_OBJECT

private slots:
    void sameAsWholeRefill_data();
    void sameAsWholeRefill();
    void cleanup();
};

void TestListRefill::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestListRefill::sameAsWholeRefill_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("position"); // highlighted before the refill, kept by position
    QTest::addColumn<int>("scrolledTo"); // the item the operator scrolled to, -1 for none
    QTest::addColumn<int>("fontPx"); // the lists' font changed before the refill; 0: kept
    QStringList oneChanged = numbered(1000);
    oneChanged[499] = QStringLiteral("500号 选手500 9999分");
    QStringList longer = numbered(40);
    longer[3] = QStringLiteral("4号 选手的名字很长很长很长很长很长很长很长很长很长 10分");
    QTest::newRow("one score changed") << numbered(1000) << oneChanged << 499 << 499 << 0;
    QTest::newRow("nothing changed") << numbered(1000) << numbered(1000) << 10 << -1 << 0;
    QTest::newRow("scrolled away from the highlight")
        << numbered(1000) << oneChanged << 3 << 800 << 0;
    QTest::newRow("no highlight") << numbered(300) << numbered(300, "x") << -1 << 200 << 0;
    QTest::newRow("every text changed") << numbered(300) << numbered(300, "x") << 150 << 150 << 0;
    QTest::newRow("fewer items, highlight beyond the end")
        << numbered(300) << numbered(100) << 250 << 250 << 0;
    QTest::newRow("fewer items, highlight kept") << numbered(300) << numbered(100) << 20 << 20 << 0;
    QTest::newRow("more items") << numbered(100) << numbered(300) << 99 << 99 << 0;
    QTest::newRow("a wider item") << numbered(40) << longer << 3 << 3 << 0;
    QTest::newRow("down to none") << numbered(30) << QStringList() << 5 << 5 << 0;
    QTest::newRow("a larger font") << numbered(300) << oneChanged.mid(0, 300) << 150 << 150 << 24;
    QTest::newRow("from none") << QStringList() << numbered(30) << -1 << -1 << 0;
}

void TestListRefill::sameAsWholeRefill()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, position);
    QFETCH(int, scrolledTo);
    QFETCH(int, fontPx);
    // Two lists of the console's size, shown, filled and scrolled alike; the
    // one refilled whole measures its items the toolkit's own way.
    std::unique_ptr<ListBox> lists[2]
        = { std::make_unique<ListBox>(), std::make_unique<ListBox>() };
    lists[0]->setItemDelegate(new QStyledItemDelegate(lists[0].get()));
    for (auto &list : lists) {
        list->setGeometry(0, 0, 138, 184);
        list->show();
        refillWhole(*list, before, position);
        if (scrolledTo >= 0 && scrolledTo < list->count())
            list->scrollToItem(list->item(scrolledTo), QAbstractItemView::PositionAtCenter);
    }
    QVERIFY(QTest::qWaitForWindowExposed(lists[1].get()));
    if (fontPx > 0) {
        for (auto &list : lists) {
            QFont font = list->font();
            font.setPixelSize(fontPx);
            list->setFont(font);
        }
    }
    refillWhole(*lists[0], after, position);
    lists[1]->setItemTexts(after);
    lists[1]->setSelection(position);

    const Seen whole = seen(*lists[0]);
    const Seen changed = seen(*lists[1]);
    QCOMPARE(changed.texts, whole.texts);
    QCOMPARE(changed.current, whole.current);
    QCOMPARE(changed.selected, whole.selected);
    QCOMPARE(changed.vertical, whole.vertical);
    QCOMPARE(changed.horizontal, whole.horizontal);
    QCOMPARE(changed.horizontalRange, whole.horizontalRange);
    QCOMPARE(changed.places, whole.places);
}

QTEST_MAIN(TestListRefill)
#include "tst_listrefill.moc"
