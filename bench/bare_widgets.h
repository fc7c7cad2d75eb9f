// The widgets of the benchmarks' bare Qt windows (the start-up floor and the
// key floor): the calculator's controls with Qt's defaults and nothing else.
// Same fixed client size, one read-only line edit, two groups of four radio
// buttons, 29 push buttons at the calculator's places; no styling.
#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>

namespace bare {

struct Widgets {
    QLineEdit* edit = nullptr;
    std::array<QRadioButton*, 4> types{};   // Olp, Hex, Dec, Bin
    std::array<QPushButton*, 6> letters{};  // A to F
};

inline std::array<QRadioButton*, 4> AddRadioGroup(QWidget* parent, const QRect& geometry,
                                                  const char* const (&captions)[4], int checked) {
    auto* group = new QGroupBox(parent);
    group->setGeometry(geometry);
    const int step = geometry.width() / 4;
    std::array<QRadioButton*, 4> items{};
    for (int i = 0; i < 4; ++i) {
        items[i] = new QRadioButton(QString::fromLatin1(captions[i]), group);
        items[i]->setGeometry(4 + i * step, 8, step - 4, 18);
        items[i]->setChecked(i == checked);
    }
    return items;
}

// `type` is the display type checked at first (0 Olp, 1 Hex, 2 Dec, 3 Bin).
inline Widgets Build(QWidget& window, int type = 0) {
    Widgets w;
    window.setFixedSize(485, 288);

    w.edit = new QLineEdit(QStringLiteral("0"), &window);
    w.edit->setReadOnly(true);
    w.edit->setGeometry(6, 2, 473, 21);

    static const char* const types[4] = {"Olp", "Hex", "Dec", "Bin"};
    static const char* const sizes[4] = {"QWord", "DWord", "Word", "Byte"};
    w.types = AddRadioGroup(&window, QRect(0, 25, 224, 32), types, type);
    AddRadioGroup(&window, QRect(224, 25, 261, 32), sizes, 2);

    auto addButton = [&window](const char* caption, int left, int top, int width) {
        auto* button = new QPushButton(QString::fromLatin1(caption), &window);
        button->setGeometry(left, top, width, 30);
        return button;
    };
    addButton("Backspace", 320, 62, 73);
    addButton("Clear", 400, 62, 73);
    // The 27 digit and operator buttons, row by row on the 40 x 36 grid; the
    // last row holds the letters.
    static const char* const grid[5][6] = {
        {"1", "2", "3", "ROR", "ROL", nullptr}, {"4", "5", "6", "AND", "OR", "XOR"}, {"7", "8", "9", "*", "/", "%"},
        {"0", nullptr, nullptr, "+", "-", "="}, {"A", "B", "C", "D", "E", "F"},
    };
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 6; ++column) {
            if (!grid[row][column]) continue;
            QPushButton* button = addButton(grid[row][column], 240 + 40 * column, 97 + 8 + 36 * row, 35);
            if (row == 4) w.letters[column] = button;
        }
    }
    return w;
}

}  // namespace bare
