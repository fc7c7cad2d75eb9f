// The reference for the start-up benchmark: the calculator's widgets with
// Qt's defaults and nothing else (bare_widgets.h); no state, no handlers, no
// key hook, no icon, no styling.
#include <QApplication>
#include <QWidget>

#include "bare_widgets.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare reference window"));
    bare::Build(window);
    window.show();
    return app.exec();
}
