// The filtering pickers on the generated demo database: with the boxes as
// they open, "&Processar" lists rows, and the rows read as the registration
// tables mean them (owner of an application, sign, mode and kind of a
// document type).
#include "pickers/frmBuscaCFT.h"
#include "pickers/frmGridAplicacao.h"
#include "pickers/frmGridCategoria.h"
#include "pickers/frmGridDocumento.h"
#include "platform/Grid.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QRegularExpression>
#include <QTest>

using namespace fin;

class TestPickersDemo : public QObject {
    Q_OBJECT
private slots:
    void init() { test::DemoDatabase::openSession(); }
    void cleanup() { resetSession(); }
    void applicationsListedByDefault();
    void documentTypesListedByDefault();
    void otherPickersListByDefault();
};

void TestPickersDemo::applicationsListedByDefault()
{
    test::MessageRecorder messages;
    QWidget caller;
    frmGridAplicacao picker(&caller);
    const int rows = picker.search();
    QCOMPARE(messages.texts(), QStringList{});
    // Only the open ones ("Abertas" alone is ticked at opening).
    QCOMPARE(rows, 9);
    const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    for (int r = 0; r < rows; ++r) {
        QVERIFY(!picker.model()->cellText(r, 10).isEmpty());   // the owner's legal name
        QVERIFY(date.match(picker.model()->cellText(r, 2)).hasMatch());
        QVERIFY(picker.model()->cellText(r, 5).isEmpty());     // not closed
    }
    // The closed one, and the contract filter over the receivable contracts.
    ApplicationFilter f = picker.filterValues();
    f.open = false;
    f.closed = true;
    picker.setFilterValues(f);
    QCOMPARE(picker.search(), 1);
    QVERIFY(date.match(picker.model()->cellText(0, 5)).hasMatch());
    f.open = true;
    f.permite[ApplicationFilter::ContratosProjetos] = true;
    picker.setFilterValues(f);
    QCOMPARE(picker.search(), 3);
}

void TestPickersDemo::documentTypesListedByDefault()
{
    test::MessageRecorder messages;
    QWidget caller;
    frmGridDocumento picker(&caller);
    const int rows = picker.search();
    QCOMPARE(messages.texts(), QStringList{});
    QCOMPARE(rows, 17);   // the sixteen core types and the forecast type
    for (int r = 0; r < rows; ++r)
        for (int c : {2, 3, 4})   // sign, mode and kind shown as words
            QVERIFY2(!picker.model()->cellText(r, c).isEmpty(), qPrintable(picker.model()->cellText(r, 0)));
    // Each attribute box narrows the list to some rows, never to none.
    using F = DocumentTypeFilter;
    for (int box : {int(F::SinalPositivo), int(F::SinalNegativo), int(F::SemSinal), int(F::GestaoContratos)}) {
        DocumentTypeFilter f;
        f.tipo[size_t(box)] = true;
        picker.setFilterValues(f);
        const int narrowed = picker.search();
        QVERIFY2(narrowed > 0 && narrowed < rows, qPrintable(QString::number(box)));
    }
}

void TestPickersDemo::otherPickersListByDefault()
{
    test::MessageRecorder messages;
    QWidget caller;
    frmGridCategoria categories(&caller);
    QVERIFY(categories.search() > 0);
    frmBuscaCFT partners(&caller);
    QVERIFY(partners.search() > 0);
    QCOMPARE(messages.texts(), QStringList{});
}

QTEST_MAIN(TestPickersDemo)
#include "tst_pickers_demo.moc"
