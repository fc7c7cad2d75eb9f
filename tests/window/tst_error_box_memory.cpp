// The error box, opened and closed a few hundred times through the window's
// handlers, gives back the heap it takes: a calculator stays open all day.
#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QStyle>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "form_fixture.h"
#include "program_start.h"

using namespace ostracalc;
using ostracalc::test::FormFixture;

namespace {

#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
// Bytes in use on the heap.
qint64 HeapInUse() { return qint64(mallinfo2().uordblks); }

// glibc keeps small freed blocks in a per-thread cache, which mallinfo2
// counts as in use: over a few hundred boxes that alone moves the figure by
// more than the bound below (bench/README.md). With the cache off
// (GLIBC_TUNABLES, read at start, set by CTest) a freed block counts as free
// at once.
bool FreedBlocksCountAsFree() { return qgetenv("GLIBC_TUNABLES").contains("glibc.malloc.tcache_count=0"); }
#else
qint64 HeapInUse() { return 0; }
bool FreedBlocksCountAsFree() { return false; }
#endif

// Qt's theme for X11 desktops puts icons on dialog buttons; the offscreen
// platform's theme does not. This style says they have them.
class DialogButtonIcons final : public QProxyStyle {
public:
    explicit DialogButtonIcons(QStyle* base) : QProxyStyle(base) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Closes each error box with its OK button once the button has been painted,
// as a user sees the box before closing it. Keeps counts only, so that it
// takes nothing from the heap while the boxes come and go.
class BoxCloser : public QObject {
public:
    BoxCloser() { qApp->installEventFilter(this); }
    ~BoxCloser() override { qApp->removeEventFilter(this); }

    int closed = 0;
    int withIcon = 0;  // boxes whose OK button showed an icon
    QIcon lastIcon;    // the last one's, looked at after the rounds

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Each box lives on the handler's stack: the next one may have the same address.
        if (event->type() == QEvent::Hide && watched == closing_) closing_ = nullptr;
        if (event->type() != QEvent::Paint) return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        auto* box = button ? qobject_cast<QMessageBox*>(button->window()) : nullptr;
        if (!box || box->button(QMessageBox::Ok) != button || box == closing_) return false;
        closing_ = box;
        if (!button->icon().isNull()) ++withIcon;
        lastIcon = button->icon();
        ++closed;
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        return false;
    }

private:
    const QMessageBox* closing_ = nullptr;
};

}  // namespace

class ErrorBoxMemoryTest : public QObject {
    Q_OBJECT
public:
    // Before the QApplication exists, as the program starts.
    static void initMain() { PrepareEnvironment(); }

private slots:
    void initTestCase();
    void boxGivesBackItsHeap_data();
    void boxGivesBackItsHeap();
};

void ErrorBoxMemoryTest::initTestCase() {
    SetUpApplication();
    if (!FreedBlocksCountAsFree()) {
        QSKIP("needs glibc, started with GLIBC_TUNABLES=glibc.malloc.tcache_count=0 (as CTest starts it)");
    }
}

void ErrorBoxMemoryTest::boxGivesBackItsHeap_data() {
    QTest::addColumn<bool>("enterKey");
    QTest::addColumn<bool>("buttonIcons");

    struct Row {
        const char* name;
        bool enterKey;
        bool buttonIcons;
    };
    static const Row rows[] = {
        {"= button", false, false},
        {"= button, dialog buttons with icons", false, true},
        {"Enter key, dialog buttons with icons", true, true},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.enterKey << row.buttonIcons;
}

void ErrorBoxMemoryTest::boxGivesBackItsHeap() {
    QFETCH(bool, enterKey);
    QFETCH(bool, buttonIcons);
    // The program's own style, or the same with the X11 theme's hint.
    QStyle* style = NewProgramStyle();
    if (buttonIcons) style = new DialogButtonIcons(style);
    QApplication::setStyle(style);

    FormFixture f;
    QVERIFY(f.Active());
    BoxCloser closer;
    f.Clicks({"RadioButtonDec", "BitBtn8", "BitBtnDiv", "BitBtn0"});
    // Each "=" divides 8 by 0 again: the division stays pending after the box.
    const auto openBox = [&] {
        if (enterKey) {
            QTest::keyClick(&f.Form(), Qt::Key_Return);
        } else {
            f.Click("BitBtnEq");
        }
    };

    // Warm-up: fonts, the style's pictures, Qt's first allocations.
    constexpr int kWarmUp = 30;
    for (int i = 0; i < kWarmUp; ++i) openBox();
    QCOMPARE(closer.closed, kWarmUp);

    constexpr int kRounds = 300;
    const qint64 before = HeapInUse();
    for (int i = 0; i < kRounds; ++i) openBox();
    const qint64 grown = HeapInUse() - before;
    QCOMPARE(closer.closed, kWarmUp + kRounds);
    qInfo("heap in use after %d more boxes: %+lld bytes", kRounds, grown);

    // Each box still shows what the style gives an OK button.
    if (buttonIcons) {
        QCOMPARE(closer.withIcon, closer.closed);
        const QDialogButtonBox buttons(QDialogButtonBox::Ok);
        const QAbstractButton* ok = buttons.button(QDialogButtonBox::Ok);
        const QSize size = ok->iconSize();
        QCOMPARE(closer.lastIcon.pixmap(size).toImage(), ok->icon().pixmap(size).toImage());
    }
    QCOMPARE(f.State().PendingOp, 8);
    QVERIFY2(grown <= 4 * 1024,
             qPrintable(QStringLiteral("the heap grew by %1 bytes over %2 boxes").arg(grown).arg(kRounds)));
}

QTEST_MAIN(ErrorBoxMemoryTest)
#include "tst_error_box_memory.moc"
