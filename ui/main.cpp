#include <QApplication>
#include <string>

#include "Unit1.h"
#include "application_title.h"
#include "application_window.h"
#include "program_start.h"
#include "session.h"

int main(int argc, char* argv[]) {
    if (!ostracalc::platform::CheckDisplay()) return 1;
    ostracalc::PrepareEnvironment();
    // The program takes no command line. Qt gets the name the program was
    // started by and nothing else, so that none of Qt's own options (-style,
    // -reverse, -platform, -geometry, -qwindowtitle, ...) acts on the window.
    std::string startedAs = ostracalc::platform::StartedAs(argc, argv);
    char* qtArgv[] = {startedAs.data(), nullptr};
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    ostracalc::platform::DisplayReached();
    ostracalc::SetUpApplication();
    // Where the taskbar button belongs to a window of the application's own
    // (Windows), it is made before the form.
    ostracalc::platform::ApplicationWindow applicationWindow(ostracalc::ApplicationTitle());

    // The one window; FormCreate has run when it is made. It goes before the
    // application object does.
    ostracalc::Form1 = new ostracalc::TForm1;
    ostracalc::Form1->show();  // FormShow, then the window appears centred
    const int exitCode = app.exec();
    delete ostracalc::Form1;
    return exitCode;
}
