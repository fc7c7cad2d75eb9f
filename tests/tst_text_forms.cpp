#include <QTest>

#include "text_forms.h"

using namespace ostracalc;

class TextFormsTest : public QObject {
    Q_OBJECT
private slots:
    void formsOfValue_data();
    void formsOfValue();
};

void TextFormsTest::formsOfValue_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("olp");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("dec");
    QTest::newRow("0") << qint64(0) << "00000" << "0" << "0";
    QTest::newRow("291") << qint64(291) << "00123" << "123" << "291";
    QTest::newRow("43981") << qint64(43981) << "523CD" << "ABCD" << "43981";
    QTest::newRow("-1") << qint64(-1) << "773FF" << "FFFFFFFFFFFFFFFF" << "-1";
}

void TextFormsTest::formsOfValue() {
    QFETCH(qint64, value);
    QFETCH(QString, olp);
    QFETCH(QString, hex);
    QFETCH(QString, dec);
    QCOMPARE(QString::fromStdString(FormatOlp(static_cast<std::uint16_t>(value))), olp);
    QCOMPARE(QString::fromStdString(FormatHex(value)), hex);
    QCOMPARE(QString::fromStdString(FormatDec(value)), dec);
}

QTEST_APPLESS_MAIN(TextFormsTest)
#include "tst_text_forms.moc"
