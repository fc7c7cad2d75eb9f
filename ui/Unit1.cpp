#include "Unit1.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QShowEvent>
#include <QWindow>
#include <utility>

#include "accessibility.h"
#include "alt_shortcuts.h"
#include "application_title.h"
#include "application_window.h"
#include "caption_colours.h"
#include "dialog_keys.h"
#include "error_box.h"
#include "frame_handover.h"
#include "input_codes.h"
#include "key_actions.h"
#include "key_release_hook.h"
#include "operators.h"
#include "radio_group.h"
#include "window_placement.h"

namespace ostracalc {
namespace {

// Title, system menu, minimise and close; no maximise. On Windows a thin,
// fixed border (other platforms ignore the hint).
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

std::int32_t Tag(const QObject* component) { return component->property("Tag").toInt(); }
void SetTag(QObject* component, std::int32_t tag) { component->setProperty("Tag", tag); }

// 8 points at 96 dpi, 11 pixels. A .ui font has no pixel size and no fallback
// hint, and "MS Sans Serif" is rarely present outside Windows.
QFont FormFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent, kWindowFlags), calc_(*this) {
    // Answered while the controls are built, for placing the window.
    platform::PrepareToPlace();
    ReportFramesAsGroupings();
    BuildControls();
    announcer_ = std::make_unique<Announcer>(*this, *EditNumbers);
    // What an X11 taskbar button shows as its text (on Windows the
    // application's window has the button).
    setWindowIconText(ApplicationTitle());
    KeepDisplayLineOnWindowColour();
    for (QWidget* panel : {Panel2, Panel3}) KeepCaptionsReadable(*panel);
    WireHandlers();
    ApplicationEvents1 = new KeyReleaseHook([this](int virtualKey) { ApplicationEvents1Message(virtualKey); }, this);
    WatchDialogKeys();
    platform::HandOverFramesWhenIdle(*this);
    FormCreate();
}

void TForm1::BuildControls() {
    // The controls are built with the form's font already set, so each is laid
    // out once, in that font. QLineEdit also lays out its (empty) text in the
    // application's font before it takes its own: in the desktop's font that
    // is a second font to look up (fontconfig's fallbacks for a missing
    // family), load and shape for a layout never shown (bench/README.md has
    // the cost). So while the controls are built, the application's font is
    // the form's; then it is the desktop's again. (Qt counts it as the
    // program's choice from then on: a desktop font changed while the
    // calculator runs reaches the error box and tooltips at the next start.)
    setFont(FormFont());
    const QFont desktopFont = QGuiApplication::font();
    QGuiApplication::setFont(font());
    setupUi(this);
    QGuiApplication::setFont(desktopFont);
}

void TForm1::KeepDisplayLineOnWindowColour() {
    // The display line is drawn on the window colour, read-only or not. The
    // native Windows style paints a read-only line edit on a background of
    // its own unless the edit's palette sets the base colour: so it is set,
    // to the one it would take from the application. (A desktop colour
    // scheme changed while the calculator runs reaches it at the next start.)
    QPalette display = EditNumbers->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        display.setBrush(group, QPalette::Base, display.brush(group, QPalette::Base));
    }
    EditNumbers->setPalette(display);
}

void TForm1::WireHandlers() {
    dataType_ = new RadioGroup(*RadioGroupDataType, [this] { RadioGroupDataTypeClick(); });
    dataSize_ = new RadioGroup(*RadioGroupDataSize, [this] { RadioGroupDataSizeClick(); });
    // The handlers that serve several controls tell them apart by Tag. The
    // Tags they read are given here, from the codes' one definition: a digit
    // button's is the character code of its caption, an operator button's its
    // operator code, an action's the display type it selects. The Tags that
    // nothing reads (=, Clear, Backspace) stay in Unit1.ui.
    for (QPushButton* digit : DigitButtons()) {
        SetTag(digit, digit->text().at(0).toLatin1());
        connect(digit, &QPushButton::clicked, this, [this, digit] { ButtonCyphClick(digit); });
    }
    const std::pair<QPushButton*, Operator> operators[] = {
        {BitBtnROR, OpRor},   {BitBtnROL, OpRol},     {BitBtnAND, OpAnd},   {BitBtnOR, OpOr},   {BitBtnXOR, OpXor},
        {BitBtnPlus, OpPlus}, {BitBtnMinus, OpMinus}, {BitBtnMult, OpMult}, {BitBtnDiv, OpDiv}, {BitBtnMod, OpMod}};
    for (const auto& [button, code] : operators) {
        SetTag(button, code);
        connect(button, &QPushButton::clicked, this, [this, op = button] { BitBtnOperClick(op); });
    }
    connect(BitBtnEq, &QPushButton::clicked, this, [this] { BitBtnEqClick(); });
    connect(BitBtnClear, &QPushButton::clicked, this, [this] { BitBtnClearClick(); });
    connect(BitBtnBackspace, &QPushButton::clicked, this, [this] { BitBtnBackspaceClick(); });
    const std::pair<QAction*, DisplayType> actions[] = {
        {ActionHex, Hex}, {ActionDec, Dec}, {ActionOlp, Olp}, {ActionBin, Bin}};
    for (const auto& [action, type] : actions) {
        SetTag(action, type);
        connect(action, &QAction::triggered, this, [this, a = action] { ActionHexExecute(a); });
    }
    new AltShortcuts(*this, {ActionHex, ActionDec, ActionOlp, ActionBin}, this);
}

void TForm1::WatchDialogKeys() {
    // Enter and the arrows, on the panels and on every button and radio item.
    dialogKeys_ = new DialogKeys(this);
    for (QWidget* panel : {Panel1, Panel2, Panel3, Panel4}) dialogKeys_->Watch(*panel);
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) dialogKeys_->Watch(*button);
}

TForm1::~TForm1() {
    // Key releases must stop reaching the handlers before the calculator goes.
    delete ApplicationEvents1;
    if (Form1 == this) Form1 = nullptr;
}

template <typename Handler>
void TForm1::Guarded(Handler&& handler) {
    const Announcer::UserAction action(*announcer_);
    try {
        handler();
    } catch (const DivisionByZero& error) {
        ShowError(error);
    }
}

void TForm1::FormCreate() {
    Guarded([&] { calc_.FormCreate(); });
}

void TForm1::ApplicationEvents1Message(int virtualKey) {
    const KeyAction action = KeyActionFor(virtualKey);
    switch (action.kind) {
        case KeyAction::Backspace: BitBtnBackspaceClick(); break;
        case KeyAction::Equals: BitBtnEqClick(); break;
        case KeyAction::Clear: BitBtnClearClick(); break;
        // A key's digit or operator goes to the calculator as its code: the
        // code its button carries as Tag.
        case KeyAction::Digit: Guarded([&] { calc_.EnterDigit(action.code); }); break;
        case KeyAction::Operator: Guarded([&] { calc_.BitBtnOperClick(action.code); }); break;
        case KeyAction::None: break;
    }
}

void TForm1::ButtonCyphClick(const QObject* sender) {
    // Every digit button's Tag passes EnterDigit's first filter, so EnterDigit
    // itself ends by giving the focus to the button panel.
    Guarded([&] { calc_.EnterDigit(Tag(sender)); });
}

void TForm1::BitBtnClearClick() {
    Guarded([&] { calc_.BitBtnClearClick(); });
}

void TForm1::RadioGroupDataSizeClick() {
    Guarded([&] {
        announcer_->Selected(*RadioGroupDataSize);
        calc_.RadioGroupDataSizeClick();
    });
}

void TForm1::RadioGroupDataTypeClick() {
    Guarded([&] {
        announcer_->Selected(*RadioGroupDataType);
        calc_.RadioGroupDataTypeClick();
    });
}

void TForm1::BitBtnOperClick(const QObject* sender) {
    Guarded([&] { calc_.BitBtnOperClick(Tag(sender)); });
}

void TForm1::BitBtnEqClick() {
    Guarded([&] { calc_.BitBtnEqClick(); });
}

void TForm1::ActionHexExecute(const QObject* sender) {
    Guarded([&] { dataType_->Set(Tag(sender)); });
}

void TForm1::BitBtnBackspaceClick() {
    Guarded([&] { calc_.BitBtnBackspaceClick(); });
}

void TForm1::FormShow() { FocusButtonPanel(); }

void TForm1::SetDisplayText(std::string_view text) {
    // Upper case already: the display line's letters are the core's.
    EditNumbers->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    announcer_->DisplayShown();
}

int TForm1::DataTypeIndex() const { return dataType_->Index(); }

int TForm1::DataSizeIndex() const { return dataSize_->Index(); }

void TForm1::SetDataSizeIndex(int index) { dataSize_->Set(index); }

void TForm1::SetDigitButtonsEnabled(bool twoToNine, bool aToF) {
    const auto digits = DigitButtons();
    // By place in DigitButtons: 0 and 1 always, 2 to 9, then A to F. (Read
    // from the place, not each button's Tag: a type switch asks this of
    // every button twice, and a property read by name costs more than the
    // rest of the question.)
    const auto enabledAt = [&](std::size_t i) { return i < 2 || (i < 10 ? twoToNine : aToF); };
    const auto changes = [&](std::size_t i) { return digits[i]->isEnabled() != enabledAt(i); };
    // The new value and the chosen type reach the screen first; the buttons
    // a type switch greys or enables follow in a frame of their own, since
    // painting them costs as much as all the rest of the switch.
    bool anyChanges = false;
    for (std::size_t i = 2; i < digits.size() && !anyChanges; ++i) anyChanges = changes(i);
    if (isVisible() && anyChanges) EditNumbers->repaint();
    for (std::size_t i = 2; i < digits.size(); ++i) {
        QPushButton* digit = digits[i];
        const bool enabled = enabledAt(i);
        // Qt hands the focus of a button it greys on to the next button, which
        // the next Enter would press. The button panel takes it instead, where
        // Enter presses nothing and its release still runs "=".
        if (!enabled && digit == focusWidget()) FocusButtonPanel();
        digit->setEnabled(enabled);
    }
}

void TForm1::FocusButtonPanel() { Panel3->setFocus(Qt::OtherFocusReason); }

void TForm1::setVisible(bool visible) {
    // Placed once, before the first show creates the native window, so that
    // it is created where it belongs.
    if (visible && !placed_) {
        placed_ = true;
        platform::ShowCentred(*this,
                              [this] { platform::ShowMainWindow(*this, [this] { QWidget::setVisible(true); }); });
        return;
    }
    QWidget::setVisible(visible);
}

void TForm1::showEvent(QShowEvent* event) {
    // Only the first show: a window restored after minimising keeps its focus and place.
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        KeepOneSize();
        FormShow();
    }
    QWidget::showEvent(event);
}

// The window has one size, which it asks the window system to keep. Some
// compositors size it past that all the same (sway's resize command, which
// Qt 6.8 on Wayland follows); the window then takes its size back.
void TForm1::KeepOneSize() {
    QWindow* window = windowHandle();
    if (!window) return;
    const auto takeSizeBack = [this, window] {
        if (window->size() != minimumSize()) window->resize(minimumSize());
    };
    connect(window, &QWindow::widthChanged, this, takeSizeBack, Qt::QueuedConnection);
    connect(window, &QWindow::heightChanged, this, takeSizeBack, Qt::QueuedConnection);
}

bool TForm1::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    // Some of what the system sends the window belongs to the application
    // (on Windows its Minimise).
    return platform::MainWindowMessage(eventType, message, result) || QWidget::nativeEvent(eventType, message, result);
}

void TForm1::changeEvent(QEvent* event) {
    // The window has one size. A title bar that Qt draws itself (on Wayland
    // desktops that leave decorations to the program) offers Maximise
    // whatever the window's flags say; it leaves the window as it is.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        platform::MainWindowMinimized();
    QWidget::changeEvent(event);
}

void TForm1::ShowError(const std::exception& error) {
    const QString text = QString::fromLatin1(error.what()) + u'.';
    // Keys pressed in a box with a loop of its own go unseen by the
    // key-release hook. One down when the box has closed that was not held as
    // it opened was pressed there (Enter and Escape close the box as they go
    // down, so their releases are still to come; Space closes it as it comes
    // up, inside the box), and its release is the box's: it runs nothing. A
    // key held since before the box keeps its release.
    ApplicationEvents1->BoxOpens();
    if (platform::ShowErrorBox(*this, ApplicationTitle(), text) == platform::BoxLoop::System)
        ApplicationEvents1->SystemBoxClosed();
}

std::array<QPushButton*, 16> TForm1::DigitButtons() const {
    return {BitBtn0, BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7,
            BitBtn8, BitBtn9, BitBtnA, BitBtnB, BitBtnC, BitBtnD, BitBtnE, BitBtnF};
}

}  // namespace ostracalc
