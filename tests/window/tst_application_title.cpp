#include <QTest>

#include "application_title.h"

using ostracalc::ApplicationTitle;

class ApplicationTitleTest : public QObject {
    Q_OBJECT
private slots:
    void title_data();
    void title();
};

void ApplicationTitleTest::title_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("Windows file in capitals") << "C:\\Program Files\\Calc\\MYCALC.EXE" << "Mycalc";
    QTest::newRow("first character kept as is") << "/usr/bin/ostracalc" << "ostracalc";
    QTest::newRow("first character kept, the rest lowered") << "/opt/oSTRA" << "ostra";
    QTest::newRow("cut at the first dot") << "/home/u/OSTRA.CALC.EXE" << "Ostra";
    QTest::newRow("dot in a folder name only") << "/opt/calc.d/OstraCalc" << "Ostracalc";
    QTest::newRow("forward slashes on Windows") << "C:/Tools/MyCalc.exe" << "Mycalc";
    QTest::newRow("no folder") << "ZAP.EXE" << "Zap";
    QTest::newRow("name starting with a dot") << "/tmp/.hidden" << "";
    QTest::newRow("non-ASCII capitals") << "/opt/ÄRGER.EXE" << "Ärger";
    QTest::newRow("one character") << "/opt/X" << "X";
    QTest::newRow("empty") << "" << "";
}

void ApplicationTitleTest::title() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
}

QTEST_APPLESS_MAIN(ApplicationTitleTest)
#include "tst_application_title.moc"
