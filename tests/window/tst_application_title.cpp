#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <string>

#include "application_title.h"

using ostracalc::ApplicationTitle;

class ApplicationTitleTest : public QObject {
    Q_OBJECT
private slots:
    void title_data();
    void title();
    void startedAs_data();
    void startedAs();
};

void ApplicationTitleTest::title_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    struct Row {
        const char* name;
        const char* path;
        const char* title;
    };
    static const Row rows[] = {
        {"Windows file in capitals", "C:\\Program Files\\Calc\\MYCALC.EXE", "Mycalc"},
        {"first character kept as is", "/usr/bin/ostracalc", "ostracalc"},
        {"first character kept, the rest lowered", "/opt/oSTRA", "ostra"},
        {"cut at the first dot", "/home/u/OSTRA.CALC.EXE", "Ostra"},
        {"dot in a folder name only", "/opt/calc.d/OstraCalc", "Ostracalc"},
        {"forward slashes on Windows", "C:/Tools/MyCalc.exe", "Mycalc"},
        {"no folder", "ZAP.EXE", "Zap"},
        {"name starting with a dot", "/tmp/.hidden", ""},
        {"non-ASCII capitals", "/opt/ÄRGER.EXE", "Ärger"},
        {"one character", "/opt/X", "X"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << QString(row.path) << QString(row.title);
}

void ApplicationTitleTest::title() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
}

// This executable started under another name. In that mode it prints its
// title (see main) instead of running the tests.
namespace {

// Starts `child`, set up by the caller, in `folder` in the title-printing mode
// and checks the title it prints.
void CheckPrintedTitle(QProcess& child, const QString& folder, const QString& program, const QStringList& arguments,
                       const QString& title) {
    child.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OSTRACALC_PRINT_TITLE", "1");
#ifdef Q_OS_WIN
    // A copy finds Qt's DLLs where this executable found them.
    environment.insert("PATH", QCoreApplication::applicationDirPath() + u';' + environment.value("PATH"));
#endif
    child.setProcessEnvironment(environment);
    child.start(program, arguments);
    QVERIFY2(child.waitForFinished(30000), qPrintable(child.errorString()));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), title);
}

}  // namespace

#ifdef Q_OS_WIN
// Windows names a program by its module file, whatever its command line
// says: the rows start a copy of this executable under another file name,
// some with a command line that names yet another program.
void ApplicationTitleTest::startedAs_data() {
    QTest::addColumn<QString>("copy");         // made in a scratch folder; empty: the file itself
    QTest::addColumn<QString>("commandLine");  // empty: the file's quoted path
    QTest::addColumn<QString>("title");

    struct Row {
        const char* name;
        const char* copy;
        const char* commandLine;
        const char* title;
    };
    static const Row rows[] = {
        {"a copy named MYCALC.EXE", "MYCALC.EXE", "", "Mycalc"},
        {"in a folder with a dot", "calc.d/ZAP.Exe", "", "Zap"},
        {"two dots", "OSTRA.CALC.EXE", "", "Ostra"},
        {"the file itself", "", "", "tst_application_title"},
        {"a command line naming another program", "MYCALC.EXE", "OTHER.EXE", "Mycalc"},
        {"an empty first word", "MYCALC.EXE", "\"\" x", "Mycalc"},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString(row.copy) << QString(row.commandLine) << QString(row.title);
}

void ApplicationTitleTest::startedAs() {
    QFETCH(QString, copy);
    QFETCH(QString, commandLine);
    QFETCH(QString, title);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString file = QCoreApplication::applicationFilePath();
    QString started = file;
    if (!copy.isEmpty()) {
        started = scratch.filePath(copy);
        QVERIFY(QDir(scratch.path()).mkpath(QFileInfo(copy).path()));
        QVERIFY(QFile::copy(file, started));
    }
    QProcess child;
    if (!commandLine.isEmpty()) {
        std::wstring program = QDir::toNativeSeparators(started).toStdWString();
        std::wstring line = commandLine.toStdWString();
        child.setCreateProcessArgumentsModifier([program, line](QProcess::CreateProcessArguments* args) mutable {
            args->applicationName = program.c_str();
            args->arguments = line.data();
        });
    }
    CheckPrintedTitle(child, scratch.path(), started, {}, title);
}
#else
// Started through a link or a name of its own, as argv[0] says, or with no
// name at all (argv[0] empty).
void ApplicationTitleTest::startedAs_data() {
    QTest::addColumn<QString>("link");   // started, made in a scratch folder; none: the file itself
    QTest::addColumn<QString>("argv0");  // in the scratch folder; "file" for the executable's path
    QTest::addColumn<QString>("title");

    struct Row {
        const char* name;
        const char* link;
        const char* argv0;
        const char* title;
    };
    static const Row rows[] = {
        {"through a link named MYCALC.EXE", "MYCALC.EXE", "MYCALC.EXE", "Mycalc"},
        {"through a link in a folder with a dot", "calc.d/ZAP", "calc.d/ZAP", "Zap"},
        {"the file itself", "", "file", "tst_application_title"},
        {"no name: the file's", "MYCALC.EXE", "", "tst_application_title"},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString(row.link) << QString(row.argv0) << QString(row.title);
}

void ApplicationTitleTest::startedAs() {
    QFETCH(QString, link);
    QFETCH(QString, argv0);
    QFETCH(QString, title);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString file = QCoreApplication::applicationFilePath();
    if (!link.isEmpty()) {
        QVERIFY(QDir(scratch.path()).mkpath(QFileInfo(link).path()));
        QVERIFY(QFile::link(file, scratch.filePath(link)));
    }
    const QString started = link.isEmpty() ? file : scratch.filePath(link);
    const QString name = argv0 == "file" ? file : argv0.isEmpty() ? QString() : scratch.filePath(argv0);

    // perl's exec sets argv[0] apart from the file it starts.
    QProcess child;
    CheckPrintedTitle(child, scratch.path(), "perl", {"-e", "exec {$ARGV[0]} $ARGV[1] or exit 127", started, name},
                      title);
}
#endif

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("OSTRACALC_PRINT_TITLE")) {
        std::puts(ApplicationTitle().toUtf8().constData());
        return 0;
    }
    ApplicationTitleTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application_title.moc"
