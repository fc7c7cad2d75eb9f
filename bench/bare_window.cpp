// The reference for the start-up benchmark: the calculator's widgets with
// Qt's defaults and nothing else. Same fixed client size, one read-only line
// edit, two groups of four radio buttons, 29 push buttons at the calculator's
// places; no state, no handlers, no key hook, no icon, no styling.
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {

void AddRadioGroup(QWidget* parent, const QRect& geometry, const char* const (&captions)[4], int checked) {
    auto* group = new QGroupBox(parent);
    group->setGeometry(geometry);
    const int step = geometry.width() / 4;
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(captions[i]), group);
        radio->setGeometry(4 + i * step, 8, step - 4, 18);
        radio->setChecked(i == checked);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare reference window"));
    window.setFixedSize(485, 288);

    auto* edit = new QLineEdit(QStringLiteral("0"), &window);
    edit->setReadOnly(true);
    edit->setGeometry(6, 2, 473, 21);

    static const char* const types[4] = {"Olp", "Hex", "Dec", "Bin"};
    static const char* const sizes[4] = {"QWord", "DWord", "Word", "Byte"};
    AddRadioGroup(&window, QRect(0, 25, 224, 32), types, 0);
    AddRadioGroup(&window, QRect(224, 25, 261, 32), sizes, 2);

    auto addButton = [&window](const char* caption, int left, int top, int width) {
        auto* button = new QPushButton(QString::fromLatin1(caption), &window);
        button->setGeometry(left, top, width, 30);
    };
    addButton("Backspace", 320, 62, 73);
    addButton("Clear", 400, 62, 73);
    // The 27 digit and operator buttons, row by row on the 40 x 36 grid.
    static const char* const grid[5][6] = {
        {"1", "2", "3", "ROR", "ROL", nullptr}, {"4", "5", "6", "AND", "OR", "XOR"}, {"7", "8", "9", "*", "/", "%"},
        {"0", nullptr, nullptr, "+", "-", "="}, {"A", "B", "C", "D", "E", "F"},
    };
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 6; ++column) {
            if (grid[row][column]) addButton(grid[row][column], 240 + 40 * column, 97 + 8 + 36 * row, 35);
        }
    }

    window.show();
    return app.exec();
}
