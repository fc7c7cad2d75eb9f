// Event-path benchmark: what a key release costs from the moment the
// application hands it out to the moment the display line holds the new text,
// measured against a bare QLineEdit::setText of a text of the same length.
//
// The program's start-up steps run and the calculator's form is built as in
// the program; key releases go through QCoreApplication::sendEvent to the
// focused widget, so the application-wide hook, the key table, the core and
// the display line all run.
// On X11 the events carry the native scan code and keysym of a standard
// keyboard map, so the hook takes the same keyboard-map path as a real key.
//
// Run with bench/event_path.sh, which also gives instruction counts
// (Qt Test's -callgrind back end). The ratios() function prints the same-run
// comparison and the heap allocations of each path.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "Unit1.h"
#include "program_start.h"
#include "us_keys.h"

// Heap allocations made on the benchmark's own thread while counting is on.
// Qt's containers allocate with malloc, not operator new, so the count is
// taken at malloc: these definitions replace the C library's for the whole
// process and hand every call on to it.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

struct AllocationCount {
    long calls = 0;
    long bytes = 0;
};
thread_local bool tCounting = false;
thread_local AllocationCount tCount;

void Count(std::size_t bytes) {
    if (tCounting) {
        ++tCount.calls;
        tCount.bytes += static_cast<long>(bytes);
    }
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) noexcept {
    Count(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Count(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) noexcept {
    Count(size);
    return __libc_realloc(pointer, size);
}
void free(void* pointer) noexcept { __libc_free(pointer); }
}

namespace {

using namespace ostracalc::us_keys;

constexpr const Key& kFive = kDigits[5];

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

class EventPathBench : public QObject {
    Q_OBJECT

public:
    // Qt Test calls this before it makes the application.
    static void initMain() { ostracalc::PrepareEnvironment(); }

private slots:
    void initTestCase();
    void digitThenBackspace();
    void bareSetTextPair();
    void operatorThenEquals();
    void ratios();
    void cleanupTestCase();

private:
    // What the application does with one key: the press, then the release.
    void Press(const Key& key);
    void Release(const Key& key);
    void Type(const Key& key);
    QWidget* Target() const;
    // Clear, then `count` 5s.
    void EnterFives(int count);
    // The benchmark proper: a release of `first`, then one of `second`.
    void BenchmarkReleases(const Key& first, const Key& second);

    ostracalc::TForm1* form_ = nullptr;
    QLineEdit* display_ = nullptr;
    QWidget* panel_ = nullptr;
};

// Texts the display line shows in the benchmarks below.
const QString kFifteenFives = QStringLiteral("555555555555555");
const QString kSixteenFives = QStringLiteral("5555555555555555");
const QString kSixteenAs = QStringLiteral("AAAAAAAAAAAAAAAA");  // 5555555555555555 + 5555555555555555

QWidget* EventPathBench::Target() const {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : panel_;
}

void EventPathBench::Press(const Key& key) {
    QKeyEvent event = MakeEvent(QEvent::KeyPress, key);
    QCoreApplication::sendEvent(Target(), &event);
}

void EventPathBench::Release(const Key& key) {
    QKeyEvent event = MakeEvent(QEvent::KeyRelease, key);
    QCoreApplication::sendEvent(Target(), &event);
}

void EventPathBench::Type(const Key& key) {
    Press(key);
    Release(key);
}

void EventPathBench::EnterFives(int count) {
    Type(kEscape);
    for (int i = 0; i < count; ++i) Type(kFive);
}

void EventPathBench::BenchmarkReleases(const Key& first, const Key& second) {
    QKeyEvent firstRelease = MakeEvent(QEvent::KeyRelease, first);
    QKeyEvent secondRelease = MakeEvent(QEvent::KeyRelease, second);
    QWidget* target = Target();
    QBENCHMARK {
        QCoreApplication::sendEvent(target, &firstRelease);
        QCoreApplication::sendEvent(target, &secondRelease);
    }
}

void EventPathBench::initTestCase() {
    ostracalc::SetUpApplication();
    form_ = new ostracalc::TForm1;
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    display_ = form_->findChild<QLineEdit*>(QStringLiteral("EditNumbers"));
    panel_ = form_->findChild<QWidget*>(QStringLiteral("Panel3"));
    auto* hex = form_->findChild<QRadioButton*>(QStringLiteral("RadioButtonHex"));
    auto* qword = form_->findChild<QRadioButton*>(QStringLiteral("RadioButtonQWord"));
    QVERIFY(display_ && panel_ && hex && qword);

    // Hex and QWord: an entry of up to sixteen digits, and texts longer than
    // the fifteen characters std::string holds without the heap.
    hex->click();
    qword->click();
    panel_->setFocus();
    EnterFives(16);
    QCOMPARE(display_->text(), kSixteenFives);
    Type(kKeypadPlus);
    Release(kEnter);
    QCOMPARE(display_->text(), kSixteenAs);
}

void EventPathBench::digitThenBackspace() {
    // Each release changes the text: 15 digits, 16, 15, ...
    EnterFives(15);
    BenchmarkReleases(kFive, kBackspace);
    QCOMPARE(display_->text(), kFifteenFives);
}

void EventPathBench::bareSetTextPair() {
    QBENCHMARK {
        display_->setText(kSixteenFives);
        display_->setText(kFifteenFives);
    }
}

void EventPathBench::operatorThenEquals() {
    // Both releases per iteration, as "=" needs a pending operator; from the
    // second iteration on the value is x / x = 1, so the text is "1" each time.
    EnterFives(16);
    BenchmarkReleases(kKeypadDivide, kEnter);
    QCOMPARE(display_->text(), QStringLiteral("1"));
}

void EventPathBench::ratios() {
    // Rounds alternate the cases; every event is timed on its own, with its
    // set-up outside the figure, and every timed event changes the text:
    //   digit    15 fives shown, the release of "5" shows 16;
    //   "="      16 fives entered and "+" pending, "=" shows 16 As;
    //   bare     setText of the same text changes, on the same line edit.
    constexpr int kRounds = 41;
    constexpr int kPerRound = 100;
    QElapsedTimer timer;
    timer.start();
    auto timed = [&timer](auto&& action) {
        const qint64 start = timer.nsecsElapsed();
        action();
        return static_cast<double>(timer.nsecsElapsed() - start);
    };
    QKeyEvent five = MakeEvent(QEvent::KeyRelease, kFive);
    QKeyEvent enter = MakeEvent(QEvent::KeyRelease, kEnter);
    auto digitSetUp = [&] { EnterFives(15); };
    auto digitRun = [&] { QCoreApplication::sendEvent(Target(), &five); };
    auto equalsSetUp = [&] {
        EnterFives(16);
        Type(kKeypadPlus);
    };
    auto equalsRun = [&] { QCoreApplication::sendEvent(Target(), &enter); };
    auto bareDigitSetUp = [&] { display_->setText(kFifteenFives); };
    auto bareDigitRun = [&] { display_->setText(kSixteenFives); };
    auto bareEqualsSetUp = [&] { display_->setText(kSixteenFives); };
    auto bareEqualsRun = [&] { display_->setText(kSixteenAs); };

    std::vector<double> digit, equals, bareDigit, bareEquals, empty;
    auto roundMean = [&](auto&& setUp, auto&& run) {
        double sum = 0;
        for (int i = 0; i < kPerRound; ++i) {
            setUp();
            sum += timed(run);
        }
        return sum / kPerRound;
    };
    for (int round = 0; round < kRounds; ++round) {
        digit.push_back(roundMean(digitSetUp, digitRun));
        bareDigit.push_back(roundMean(bareDigitSetUp, bareDigitRun));
        equals.push_back(roundMean(equalsSetUp, equalsRun));
        bareEquals.push_back(roundMean(bareEqualsSetUp, bareEqualsRun));
        empty.push_back(roundMean([] {}, [] {}));
        QCoreApplication::processEvents();  // let the display line repaint between rounds
    }
    const double overhead = Median(empty);
    const double mDigit = Median(digit) - overhead;
    const double mEquals = Median(equals) - overhead;
    const double mBareDigit = Median(bareDigit) - overhead;
    const double mBareEquals = Median(bareEquals) - overhead;

    // Heap allocations of one timed event of each case.
    auto allocations = [](auto&& setUp, auto&& run) {
        setUp();
        tCount = {};
        tCounting = true;
        run();
        tCounting = false;
        return tCount;
    };
    const AllocationCount aDigit = allocations(digitSetUp, digitRun);
    QCOMPARE(display_->text(), kSixteenFives);
    const AllocationCount aEquals = allocations(equalsSetUp, equalsRun);
    QCOMPARE(display_->text(), kSixteenAs);
    const AllocationCount aBareDigit = allocations(bareDigitSetUp, bareDigitRun);
    const AllocationCount aBareEquals = allocations(bareEqualsSetUp, bareEqualsRun);
    QKeyEvent fivePress = MakeEvent(QEvent::KeyPress, kFive);
    const AllocationCount aPress = allocations([] {}, [&] { QCoreApplication::sendEvent(Target(), &fivePress); });
    Release(kFive);

    std::printf(
        "\nEvent path: %d rounds of %d events of each case, alternating; median of the round means,"
        " less the timer's own %.0f ns\n",
        kRounds, kPerRound, overhead);
    std::printf(
        "| case | ns per event | ratio to its bare setText | heap allocations | bytes |\n"
        "|---|---|---|---|---|\n");
    std::printf("| digit \"5\" release: 15 -> 16 hex digits | %.0f | %.2f | %ld | %ld |\n", mDigit, mDigit / mBareDigit,
                aDigit.calls, aDigit.bytes);
    std::printf("| bare setText: 15 -> 16 characters | %.0f | 1.00 | %ld | %ld |\n", mBareDigit, aBareDigit.calls,
                aBareDigit.bytes);
    std::printf("| \"=\" release, \"+\" pending: 16 fives -> 16 As | %.0f | %.2f | %ld | %ld |\n", mEquals,
                mEquals / mBareEquals, aEquals.calls, aEquals.bytes);
    std::printf("| bare setText: 16 -> 16 other characters | %.0f | 1.00 | %ld | %ld |\n", mBareEquals,
                aBareEquals.calls, aBareEquals.bytes);
    std::printf("| (digit \"5\" press, passed on to the window) | | | %ld | %ld |\n", aPress.calls, aPress.bytes);
    std::printf(
        "digit release / bare setText = %.2f (target <= 1.5); allocations beyond setText's: %ld (%ld bytes)\n\n",
        mDigit / mBareDigit, aDigit.calls - aBareDigit.calls, aDigit.bytes - aBareDigit.bytes);
    std::fflush(stdout);
}

void EventPathBench::cleanupTestCase() { delete form_; }

QTEST_MAIN(EventPathBench)
#include "event_path.moc"
