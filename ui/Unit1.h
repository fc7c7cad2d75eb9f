#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string_view>

#include "calc_window.h"
#include "calculator.h"
#include "ui_Unit1.h"

namespace ostracalc {

class Announcer;
class DialogKeys;
class KeyReleaseHook;
class RadioGroup;

// The calculator's one window. Its controls come from Unit1.ui under the names
// used throughout (EditNumbers, Panel3, BitBtnPlus, ...); each handler turns
// one event into one call on the calculator.
class TForm1 : public QWidget, public CalcWindow, private Ui::TForm1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    const Calculator& Calc() const { return calc_; }

    // Handlers.
    void FormCreate();
    void ApplicationEvents1Message(int virtualKey);
    void ButtonCyphClick(const QObject* sender);
    void BitBtnClearClick();
    void RadioGroupDataSizeClick();
    void RadioGroupDataTypeClick();
    void BitBtnOperClick(const QObject* sender);
    void BitBtnEqClick();
    void ActionHexExecute(const QObject* sender);
    void BitBtnBackspaceClick();
    void FormShow();

    // CalcWindow.
    void SetDisplayText(std::string_view text) override;
    int DataTypeIndex() const override;
    int DataSizeIndex() const override;
    void SetDataSizeIndex(int index) override;
    void SetDigitButtonsEnabled(bool twoToNine, bool aToF) override;
    void FocusButtonPanel() override;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // The steps of the construction, in this order.
    void BuildControls();
    void KeepDisplayLineOnWindowColour();
    void WireHandlers();
    void WatchDialogKeys();

    // Runs one handler; a division by zero ends it there and is reported in the error box.
    template <typename Handler>
    void Guarded(Handler&& handler);
    void ShowError(const std::exception& error);
    void KeepOneSize();
    // BitBtn0 to BitBtn9, then BitBtnA to BitBtnF.
    std::array<QPushButton*, 16> DigitButtons() const;

    Calculator calc_;
    RadioGroup* dataType_ = nullptr;
    RadioGroup* dataSize_ = nullptr;
    KeyReleaseHook* ApplicationEvents1 = nullptr;
    DialogKeys* dialogKeys_ = nullptr;
    std::unique_ptr<Announcer> announcer_;
    bool placed_ = false;
    bool shown_ = false;
};

// The program's one window, made by the program's start and deleted when the
// message loop ends; null outside that time. Forms that tests and benchmarks
// make for themselves do not set it.
extern TForm1* Form1;

}  // namespace ostracalc
