// The window as it is built: names, places, captions, colours, tags, tab order,
// hint and the state it starts in.
#include <QAction>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <cmath>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "form_fixture.h"

using namespace ostracalc;
using ostracalc::test::FormFixture;

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QString kHint = QStringLiteral("Alt + O,H,D,B");

// Panel3's buttons in tab order.
const QStringList kButtonPanel = {"BitBtn1",    "BitBtn2",   "BitBtn3",   "BitBtn4",  "BitBtn5",    "BitBtn6",
                                  "BitBtn7",    "BitBtn8",   "BitBtn9",   "BitBtn0",  "BitBtnA",    "BitBtnB",
                                  "BitBtnC",    "BitBtnD",   "BitBtnE",   "BitBtnF",  "BitBtnROR",  "BitBtnROL",
                                  "BitBtnAND",  "BitBtnOR",  "BitBtnXOR", "BitBtnEq", "BitBtnPlus", "BitBtnMinus",
                                  "BitBtnMult", "BitBtnDiv", "BitBtnMod"};

// The device-pixel ratio this run is made for: 1, or what the high-DPI run
// sets beside QT_SCALE_FACTOR, so that run fails if the scaling never happened.
qreal ExpectedDevicePixelRatio() {
    bool ok = false;
    const qreal ratio = qEnvironmentVariable("OSTRACALC_EXPECTED_DEVICE_PIXEL_RATIO").toDouble(&ok);
    return ok ? ratio : 1.0;
}

// Bounding box of the pixels drawn in the blue caption colour, inside the
// button's bevel. Faint ink counts too: Windows draws an 11-pixel glyph with
// so much antialiasing that few of its pixels are strongly blue.
QRect BlueInk(const QImage& image, int margin) {
    QRect ink;
    for (int y = margin; y < image.height() - margin; ++y) {
        for (int x = margin; x < image.width() - margin; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() - std::max(c.red(), c.green()) > 48) ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

}  // namespace

class FormLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void windowSettings();
    void maximisingLeavesTheWindowAsItIs();
    void sizedFromOutsideTakesItsSizeBack();
    void startState();
    void controls_data();
    void controls();
    void buttons_data();
    void buttons();
    void radioItems_data();
    void radioItems();
    void actions_data();
    void actions();
    void tabOrder();
    void tabFromButtonPanel();
    void noHintOutsideTheTypeGroup();
    void hintOnTypeGroupAndItems_data();
    void hintOnTypeGroupAndItems();
    void deviceScale();
};

// A title bar drawn by the toolkit (Qt's own, on Wayland desktops that leave
// decorations to the program) offers Maximise whatever the window's flags;
// the window has one size and stays as it is.
void FormLayoutTest::maximisingLeavesTheWindowAsItIs() {
    FormFixture f;
    QVERIFY(f.Active());
    TForm1& form = f.Form();
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    QTRY_VERIFY(!(form.windowState() & Qt::WindowMaximized));
    QVERIFY(!(form.windowHandle()->windowStates() & Qt::WindowMaximized));
    QCOMPARE(form.size(), QSize(485, 288));
    QVERIFY(form.isVisible());
}

// A compositor may size the window past the largest size it asks for (sway's
// resize command, with Qt 6.8 on Wayland); the form takes its size back.
void FormLayoutTest::sizedFromOutsideTakesItsSizeBack() {
    FormFixture f;
    QVERIFY(f.Active());
    TForm1& form = f.Form();
    form.windowHandle()->resize(700, 500);
    QTRY_COMPARE(form.size(), QSize(485, 288));
    QTRY_COMPARE(form.windowHandle()->size(), QSize(485, 288));
}

void FormLayoutTest::windowSettings() {
    FormFixture f;
    QVERIFY(f.Active());
    TForm1& form = f.Form();
    QCOMPARE(form.objectName(), QStringLiteral("TForm1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Ostra Calculator    by Pellam"));
    QCOMPARE(form.size(), QSize(485, 288));
    QCOMPARE(form.minimumSize(), QSize(485, 288));
    QCOMPARE(form.maximumSize(), QSize(485, 288));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::MSWindowsFixedSizeDialogHint);
    QVERIFY(!form.windowIcon().isNull());
    // Centred on the desktop, frame and all: the offscreen platform draws no
    // frame, Windows draws a title bar that must not push the window down.
#ifdef Q_OS_WIN
    // Read from the system itself, in its own pixels, not from Qt: the
    // frame's two edges add up to the screen's width and height, give or
    // take what rounding to Qt's device-independent pixels costs (a pixel
    // each way, scaled).
    RECT frame;
    QVERIFY(GetWindowRect(reinterpret_cast<HWND>(form.winId()), &frame));
    const qreal ratio = form.devicePixelRatio();
    QVERIFY(frame.bottom - frame.top > form.height() * ratio);
    const int slack = qCeil(2 * ratio);
    QVERIFY2(
        std::abs(frame.left + frame.right - GetSystemMetrics(SM_CXSCREEN)) <= slack &&
            std::abs(frame.top + frame.bottom - GetSystemMetrics(SM_CYSCREEN)) <= slack,
        qPrintable(
            QStringLiteral("frame (%1,%2)-(%3,%4)").arg(frame.left).arg(frame.top).arg(frame.right).arg(frame.bottom)));
#else
    QCOMPARE(form.frameGeometry().center(), form.screen()->virtualGeometry().center());
#endif
    // 11-pixel font, and a sans face wherever "MS Sans Serif" is missing.
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form.font().styleHint(), QFont::SansSerif);
    QCOMPARE(f.Find<QPushButton>("BitBtnPlus")->font().pixelSize(), 11);
}

void FormLayoutTest::startState() {
    TForm1 form;
    // Built from the description with Olp and Word selected, but no click ran:
    // a display-type click would have shown "00000" and set NewEntry.
    QCOMPARE(form.findChild<QLineEdit*>("EditNumbers")->text(), QStringLiteral("0"));
    QVERIFY(!form.Calc().State().NewEntry);
    QCOMPARE(form.Calc().State(), CalcState{});
    QCOMPARE(form.DataTypeIndex(), 0);
    QCOMPARE(form.DataSizeIndex(), 2);
    QVERIFY(form.findChild<QRadioButton*>("RadioButtonOlp")->isChecked());
    QVERIFY(form.findChild<QRadioButton*>("RadioButtonWord")->isChecked());
    QVERIFY(form.focusWidget() == nullptr);

    // FormShow puts the focus on the button panel before the window appears.
    form.show();
    QCOMPARE(form.focusWidget(), form.findChild<QWidget*>("Panel3"));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.findChild<QWidget*>("Panel3"));

    const auto buttons = form.findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 29);
    for (const QPushButton* button : buttons) {
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
    }
    const auto* display = form.findChild<QLineEdit*>("EditNumbers");
    QVERIFY(display->isReadOnly());
}

void FormLayoutTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");

    struct Row {
        const char* name;
        const char* objectName;
        const char* parent;
        QRect geometry;
    };
    const Row rows[] = {
        {"Panel1", "Panel1", "TForm1", QRect(0, 0, 485, 25)},
        {"Panel4", "Panel4", "TForm1", QRect(0, 25, 485, 32)},
        {"Panel2", "Panel2", "TForm1", QRect(0, 57, 485, 40)},
        {"Panel3", "Panel3", "TForm1", QRect(0, 97, 485, 191)},
        {"EditNumbers", "EditNumbers", "Panel1", QRect(6, 2, 473, 21)},
        {"RadioGroupDataType", "RadioGroupDataType", "Panel4", QRect(0, 0, 224, 32)},
        {"RadioGroupDataSize", "RadioGroupDataSize", "Panel4", QRect(224, 0, 261, 32)},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString(row.objectName) << QString(row.parent) << row.geometry;
}

void FormLayoutTest::controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    TForm1 form;
    const QWidget* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    QVERIFY(control->toolTip().isEmpty() || name == "RadioGroupDataType");
    if (const auto* panel = qobject_cast<const QFrame*>(control); panel && name.startsWith("Panel")) {
        // Only the button panel has a border: a raised one-pixel bevel.
        if (name == "Panel3") {
            QCOMPARE(panel->frameShape(), QFrame::Panel);
            QCOMPARE(panel->frameShadow(), QFrame::Raised);
            QCOMPARE(panel->lineWidth(), 1);
        } else {
            QCOMPARE(panel->frameShape(), QFrame::NoFrame);
        }
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(control)) QVERIFY(group->title().isEmpty());
}

void FormLayoutTest::buttons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QColor>("colour");

    struct Row {
        const char* name;
        const char* objectName;
        const char* caption;
        int tag;
        QRect geometry;
        const char* parent;
        QColor colour;
    };
    const Row rows[] = {
        {"BitBtnBackspace", "BitBtnBackspace", "Backspace", 0, QRect(320, 5, 73, 30), "Panel2", kRed},
        {"BitBtnClear", "BitBtnClear", "Clear", 0, QRect(400, 5, 73, 30), "Panel2", kRed},
        {"BitBtn1", "BitBtn1", "1", 49, QRect(240, 8, 35, 30), "Panel3", kBlue},
        {"BitBtn2", "BitBtn2", "2", 50, QRect(280, 8, 35, 30), "Panel3", kBlue},
        {"BitBtn3", "BitBtn3", "3", 51, QRect(320, 8, 35, 30), "Panel3", kBlue},
        {"BitBtn4", "BitBtn4", "4", 52, QRect(240, 44, 35, 30), "Panel3", kBlue},
        {"BitBtn5", "BitBtn5", "5", 53, QRect(280, 44, 35, 30), "Panel3", kBlue},
        {"BitBtn6", "BitBtn6", "6", 54, QRect(320, 44, 35, 30), "Panel3", kBlue},
        {"BitBtn7", "BitBtn7", "7", 55, QRect(240, 80, 35, 30), "Panel3", kBlue},
        {"BitBtn8", "BitBtn8", "8", 56, QRect(280, 80, 35, 30), "Panel3", kBlue},
        {"BitBtn9", "BitBtn9", "9", 57, QRect(320, 80, 35, 30), "Panel3", kBlue},
        {"BitBtn0", "BitBtn0", "0", 48, QRect(240, 116, 35, 30), "Panel3", kBlue},
        {"BitBtnA", "BitBtnA", "A", 65, QRect(240, 152, 35, 30), "Panel3", kBlue},
        {"BitBtnB", "BitBtnB", "B", 66, QRect(280, 152, 35, 30), "Panel3", kBlue},
        {"BitBtnC", "BitBtnC", "C", 67, QRect(320, 152, 35, 30), "Panel3", kBlue},
        {"BitBtnD", "BitBtnD", "D", 68, QRect(360, 152, 35, 30), "Panel3", kBlue},
        {"BitBtnE", "BitBtnE", "E", 69, QRect(400, 152, 35, 30), "Panel3", kBlue},
        {"BitBtnF", "BitBtnF", "F", 70, QRect(440, 152, 35, 30), "Panel3", kBlue},
        {"BitBtnROR", "BitBtnROR", "ROR", 0, QRect(360, 8, 35, 30), "Panel3", kBlue},
        {"BitBtnROL", "BitBtnROL", "ROL", 1, QRect(400, 8, 35, 30), "Panel3", kBlue},
        {"BitBtnAND", "BitBtnAND", "AND", 2, QRect(360, 44, 35, 30), "Panel3", kBlue},
        {"BitBtnOR", "BitBtnOR", "OR", 3, QRect(400, 44, 35, 30), "Panel3", kBlue},
        {"BitBtnXOR", "BitBtnXOR", "XOR", 4, QRect(440, 44, 35, 30), "Panel3", kBlue},
        {"BitBtnEq", "BitBtnEq", "=", 57, QRect(440, 116, 35, 30), "Panel3", kBlue},
        {"BitBtnPlus", "BitBtnPlus", "+", 5, QRect(360, 116, 35, 30), "Panel3", kBlue},
        {"BitBtnMinus", "BitBtnMinus", "-", 6, QRect(400, 116, 35, 30), "Panel3", kBlue},
        {"BitBtnMult", "BitBtnMult", "*", 7, QRect(360, 80, 35, 30), "Panel3", kBlue},
        {"BitBtnDiv", "BitBtnDiv", "/", 8, QRect(400, 80, 35, 30), "Panel3", kBlue},
        {"BitBtnMod", "BitBtnMod", "%", 9, QRect(440, 80, 35, 30), "Panel3", kBlue},
    };
    for (const Row& row : rows) {
        QTest::newRow(row.name) << QString(row.objectName) << QString(row.caption) << row.tag << row.geometry
                                << QString(row.parent) << row.colour;
    }
}

void FormLayoutTest::buttons() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, tag);
    QFETCH(QRect, geometry);
    QFETCH(QString, parent);
    QFETCH(QColor, colour);
    TForm1 form;
    const auto* button = form.findChild<QPushButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->property("Tag").toInt(), tag);
    QCOMPARE(button->geometry(), geometry);
    QCOMPARE(button->parentWidget()->objectName(), parent);
    QCOMPARE(button->palette().color(QPalette::Active, QPalette::ButtonText), colour);
    QCOMPARE(button->palette().color(QPalette::Inactive, QPalette::ButtonText), colour);
    // A disabled button still looks greyed, and the face is the desktop's.
    QVERIFY(button->palette().color(QPalette::Disabled, QPalette::ButtonText) != colour);
    QCOMPARE(button->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));
    QVERIFY(button->icon().isNull());
}

void FormLayoutTest::radioItems_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("captions");

    struct Row {
        const char* name;
        const char* group;
        QStringList captions;
    };
    const Row rows[] = {
        {"display type", "RadioGroupDataType", {"Olp", "Hex", "Dec", "Bin"}},
        {"data size", "RadioGroupDataSize", {"QWord", "DWord", "Word", "Byte"}},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << QString(row.group) << row.captions;
}

void FormLayoutTest::radioItems() {
    QFETCH(QString, group);
    QFETCH(QStringList, captions);
    TForm1 form;
    const auto* box = form.findChild<QGroupBox*>(group);
    const auto items = box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(items.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(items[i]->text(), captions[i]);
        // One row, left to right, inside the group.
        QVERIFY(box->rect().contains(items[i]->geometry()));
        QCOMPARE(items[i]->y(), items[0]->y());
        if (i > 0) QVERIFY(items[i]->x() >= items[i - 1]->geometry().right());
    }
}

void FormLayoutTest::actions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QKeySequence>("shortcut");

    struct Row {
        const char* name;
        const char* objectName;
        int tag;
        QKeyCombination shortcut;
    };
    static const Row rows[] = {
        {"ActionHex", "ActionHex", 1, Qt::ALT | Qt::Key_H},
        {"ActionDec", "ActionDec", 2, Qt::ALT | Qt::Key_D},
        {"ActionOlp", "ActionOlp", 0, Qt::ALT | Qt::Key_O},
        {"ActionBin", "ActionBin", 3, Qt::ALT | Qt::Key_B},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString(row.objectName) << row.tag << QKeySequence(row.shortcut);
}

void FormLayoutTest::actions() {
    QFETCH(QString, name);
    QFETCH(int, tag);
    QFETCH(QKeySequence, shortcut);
    TForm1 form;
    const auto* action = form.findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->property("Tag").toInt(), tag);
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
    QVERIFY(form.actions().contains(action));
    QCOMPARE(form.actions().size(), 4);
}

void FormLayoutTest::tabOrder() {
    FormFixture f;
    QVERIFY(f.Active());
    // Panel1, Panel2, Panel3, Panel4 and inside each by tab order; a radio group
    // is entered at its selected item.
    QStringList expected = {"EditNumbers", "BitBtnClear", "BitBtnBackspace"};
    expected += kButtonPanel;
    expected += {"RadioButtonWord", "RadioButtonOlp", "EditNumbers"};

    f.Find("EditNumbers")->setFocus();
    QStringList visited = {f.FocusName()};
    for (int i = 1; i < expected.size(); ++i) {
        f.Key(Qt::Key_Tab);
        visited << f.FocusName();
    }
    QCOMPARE(visited, expected);

    std::reverse(expected.begin(), expected.end());
    visited = {f.FocusName()};
    for (int i = 1; i < expected.size(); ++i) {
        f.Key(Qt::Key_Backtab, Qt::ShiftModifier);
        visited << f.FocusName();
    }
    QCOMPARE(visited, expected);

    // After other choices Tab enters each group at the new selection.
    f.Click("RadioButtonHex");
    f.Click("RadioButtonDWord");
    f.Find("BitBtnMod")->setFocus();
    f.Key(Qt::Key_Tab);
    QCOMPARE(f.FocusName(), QStringLiteral("RadioButtonDWord"));
    f.Key(Qt::Key_Tab);
    QCOMPARE(f.FocusName(), QStringLiteral("RadioButtonHex"));
}

void FormLayoutTest::tabFromButtonPanel() {
    FormFixture f;
    QVERIFY(f.Active());
    QCOMPARE(f.FocusName(), QStringLiteral("Panel3"));
    f.Key(Qt::Key_Tab);
    QCOMPARE(f.FocusName(), QStringLiteral("BitBtn1"));
    f.Form().FocusButtonPanel();
    f.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(f.FocusName(), QStringLiteral("BitBtnBackspace"));
}

void FormLayoutTest::noHintOutsideTheTypeGroup() {
    FormFixture f;
    QVERIFY(f.Active());
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    const QWidget* typeGroup = f.Find("RadioGroupDataType");
    for (QWidget* control : f.Form().findChildren<QWidget*>()) {
        if (control == typeGroup || typeGroup->isAncestorOf(control) || !control->isVisible()) continue;
        QVERIFY2(control->toolTip().isEmpty(), qPrintable(control->objectName()));
        QHelpEvent help(QEvent::ToolTip, control->rect().center(), control->mapToGlobal(control->rect().center()));
        QApplication::sendEvent(control, &help);
        QVERIFY2(!QToolTip::isVisible(), qPrintable(control->objectName()));
    }
}

void FormLayoutTest::hintOnTypeGroupAndItems_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"RadioGroupDataType", "RadioButtonOlp", "RadioButtonHex", "RadioButtonDec", "RadioButtonBin"}) {
        QTest::newRow(name) << name;
    }
}

void FormLayoutTest::hintOnTypeGroupAndItems() {
    QFETCH(QString, name);
    FormFixture f;
    QVERIFY(f.Active());
    QWidget* control = f.Find(name);
    // An item has no hint of its own and shows its group's.
    QCOMPARE(control->toolTip().isEmpty(), name != "RadioGroupDataType");
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), control->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(control, &help);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), kHint);
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

// The high-DPI run (tst_form_layout_dpr2) checks every geometry above in
// device-independent pixels at a device-pixel ratio of 2; this makes sure the
// window really is drawn at that ratio there, its font included.
void FormLayoutTest::deviceScale() {
    const qreal ratio = ExpectedDevicePixelRatio();
    FormFixture f;
    QVERIFY(f.Active());
    TForm1& form = f.Form();
    QCOMPARE(form.devicePixelRatio(), ratio);
    QCOMPARE(form.windowHandle()->devicePixelRatio(), ratio);
    QCOMPARE(form.size(), QSize(485, 288));
    const QPixmap window = form.grab();
    QCOMPARE(window.devicePixelRatio(), ratio);
    QCOMPARE(window.size(), QSize(485, 288) * ratio);

    // The font stays 11 pixels in device-independent terms, so the caption
    // covers ratio times the device pixels that the same font covers when
    // drawn at a ratio of 1.
    auto* eight = f.Find<QPushButton>("BitBtn8");
    QCOMPARE(QFontInfo(eight->font()).pixelSize(), 11);
    const QImage face = eight->grab().toImage();
    QCOMPARE(face.size(), QSize(35, 30) * ratio);
    QImage reference(35, 30, QImage::Format_RGB32);
    reference.fill(eight->palette().color(QPalette::Button));
    {
        QPainter painter(&reference);
        painter.setFont(eight->font());
        painter.setPen(kBlue);
        painter.drawText(reference.rect(), Qt::AlignCenter, QStringLiteral("8"));
    }
    const QRect ink = BlueInk(face, qRound(4 * ratio));
    const QRect unscaled = BlueInk(reference, 4);
    QVERIFY(!unscaled.isEmpty());
    const QString sizes = QStringLiteral("caption %1 x %2 device pixels, %3 x %4 at ratio 1")
                              .arg(ink.width())
                              .arg(ink.height())
                              .arg(unscaled.width())
                              .arg(unscaled.height());
    QVERIFY2(std::abs(ink.height() - unscaled.height() * ratio) <= 2, qPrintable(sizes));
    QVERIFY2(std::abs(ink.width() - unscaled.width() * ratio) <= 2, qPrintable(sizes));
}

QTEST_MAIN(FormLayoutTest)
#include "tst_form_layout.moc"
