/*
 * Checks how RadioIndex answers a selection made from code. Each row builds a fresh group of four,
 * requests an index and compares three things: the returned changed flag, the index afterwards and
 * the number of handler calls.
 */
#include <QTest>

#include <vector>

#include "calc_window.h"

using namespace ostracalc;

// Selection of a four-item group set from code, as both the tests' window and
// the real form use it.
class RadioIndexTest : public QObject {
    Q_OBJECT
private slots:
    void set_data();
    void set();
};

void RadioIndexTest::set_data() {
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("clicks");

    struct Row {
        const char* name;
        int initial;
        int requested;
        int selected;
        bool changed;
        int clicks;
    };
    // Valid results run from -1 to 3, so 9 becomes 3 and -5 becomes -1. The flag and the click
    // count differ in one case: clearing the selection is a change but runs no click.
    static const Row rows[] = {
        {"a new item runs the click once", 2, 0, 0, true, 1},
        {"the selected item runs nothing", 2, 2, 2, false, 0},
        {"above the last clamps to the last", 0, 9, 3, true, 1},
        {"above the last when the last is selected", 3, 4, 3, false, 0},
        {"below -1 clamps to -1, no item marked", 2, -5, -1, true, 0},
        {"-1 again runs nothing", -1, -1, -1, false, 0},
        {"from no selection to an item", -1, 1, 1, true, 1},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.initial << row.requested << row.selected << row.changed << row.clicks;
}

void RadioIndexTest::set() {
    QFETCH(int, initial);
    QFETCH(int, requested);
    QFETCH(int, selected);
    QFETCH(bool, changed);
    QFETCH(int, clicks);
    RadioIndex group(4, initial);
    std::vector<int> seenInHandler;
    // The handler is attached after construction, so only Set can add entries. They are checked
    // right after Set returns, which means the handler must run inside that call.
    group.OnClick([&] { seenInHandler.push_back(group.Index()); });
    QCOMPARE(group.Set(requested), changed);
    QCOMPARE(group.Index(), selected);
    QCOMPARE(int(seenInHandler.size()), clicks);
    // Inside the handler the group already reports the new index.
    for (int index : seenInHandler) QCOMPARE(index, selected);
}

QTEST_APPLESS_MAIN(RadioIndexTest)
#include "tst_radio_index.moc"
