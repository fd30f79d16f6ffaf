// The viewers the browsers open: origin documents, fiscal information (both
// sides), the withheld-tax panel, and ShowReceivableInfo / ShowPayableInfo over
// their registered openers.
#include "pickers/ViewerRegistration.h"
#include "pickers/frmConImpRet.h"
#include "pickers/frmConsRecInfoF.h"
#include "pickers/frmConsRegNf.h"
#include "platform/Grid.h"
#include "services/FiscalInfoOpeners.h"
#include "support/MessageRecorder.h"

#include "queries/tst_browsers_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

QString label(const QWidget& w, const char* name)
{
    auto* l = w.findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<none>");
}

// Gives -1 when the viewer has no grid of that name, so a test expecting 0 rows passes only if the
// grid is really there and empty.
int rows(const OriginViewer& v, const char* grid)
{
    Grid* g = v.namedGrid(QString::fromLatin1(grid));
    return g ? g->gridModel()->rowCount() : -1;
}

} // namespace

// Each test runs on its own database, filled by fillBrowsersLedger(). Viewers are built directly
// from a key and read back through the object names of their labels, grids and fields; only
// showInfoOverTheOpeners() goes through the registered openers.
class TestBrowserViewers : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> m_db;

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillBrowsersLedger(*m_db);
    }
    // Destroys the old database before the next init() builds one. The assignment in init() alone
    // would construct the new one first and have two alive at once.
    void cleanup() { m_db.reset(); }

    void originInvoice()
    {
        // Declared before the viewer, which loads in its constructor; a message raised during
        // loading would otherwise be missed by the final check.
        MessageRecorder messages;
        frmConsRegNf v(OriginKey{QStringLiteral("frmConRecRed"), QStringLiteral("01"), QStringLiteral("00000042")});
        QCOMPARE(v.hiddenValue(QStringLiteral("lblPgmChamada")), QStringLiteral("frmConRecRed"));
        QCOMPARE(label(v, "lblNatOper"), QStringLiteral("5101-Venda de produção"));
        QCOMPARE(label(v, "lblData1"), QStringLiteral("Confirmada"));
        QCOMPARE(label(v, "lblData2"), QStringLiteral("01/03/2024"));
        // A date without a value is shown as zeros, the text dateTexts() expects for both
        // "00000000" and an empty string.
        QCOMPARE(label(v, "lblData3"), QStringLiteral("00/00/0000"));
        QCOMPARE(label(v, "lblNomeRep"), QStringLiteral("REPRESENTANTE SETE LTDA"));
        // Also guards the next statement: a missing grid would give -1 and end the test here,
        // before the pointer is dereferenced.
        QCOMPARE(rows(v, "grdLinhas"), 1);
        const GridModel& lines = *v.namedGrid(QStringLiteral("grdLinhas"))->gridModel();
        QCOMPARE(lines.cellText(0, 3), QStringLiteral("2,500"));
        QCOMPARE(lines.cellText(0, 5), QStringLiteral("P77/1/2"));
        QCOMPARE(rows(v, "grdFatLinhas"), 1);
        QCOMPARE(v.namedGrid(QStringLiteral("grdFatLinhas"))->gridModel()->cellText(0, 0), QStringLiteral("31/03/2024"));
        QVERIFY(messages.texts().isEmpty());
    }

    void originOrderWithOpenEvents()
    {
        MessageRecorder messages;
        frmConsRegPed v(OriginKey{QStringLiteral("frmConRecDrp"), QStringLiteral("01"), QStringLiteral("00000077")});
        // Nothing follows the hyphen for this order, while the invoice above shows "5101-Venda de
        // produção"; the separator stays either way.
        QCOMPARE(label(v, "lblNatOper"), QStringLiteral("NOR-"));
        QCOMPARE(rows(v, "grdLinhas"), 1);
        const GridModel& lines = *v.namedGrid(QStringLiteral("grdLinhas"))->gridModel();
        QCOMPARE(lines.cellText(0, 6), QStringLiteral("150,00"));
        QCOMPARE(lines.cellText(0, 7), QStringLiteral("15,00"));
        // Every event still has the date '00000000': none listed.
        QCOMPARE(rows(v, "grdFatLinhas"), 0);
        QVERIFY(messages.texts().isEmpty());
    }

    void originReceiptWithoutFreight()
    {
        MessageRecorder messages;
        frmConsRegNrm v(OriginKey{QStringLiteral("frmConPagRed"), QStringLiteral("01"), QStringLiteral("00000300")});
        QCOMPARE(label(v, "lblData1"), QStringLiteral("02/03/2024"));
        QCOMPARE(rows(v, "grdLinhas"), 1);
        QCOMPARE(v.namedGrid(QStringLiteral("grdLinhas"))->gridModel()->cellText(0, 7), QStringLiteral("OC/555/1/1"));
        // Zero, not -1: both freight grids exist and simply hold no rows.
        QCOMPARE(rows(v, "grdConh"), 0);
        QCOMPARE(rows(v, "grdFatConh"), 0);
        QVERIFY(messages.texts().isEmpty());
    }

    // A key that matches no document leaves the viewer open with empty labels and an empty grid,
    // and raises no message.
    void originNotFound()
    {
        MessageRecorder messages;
        frmConsRegNf v(OriginKey{QStringLiteral("frmConRecRed"), QStringLiteral("01"), QStringLiteral("99999999")});
        QCOMPARE(label(v, "lblUnidade"), QString());
        QCOMPARE(label(v, "lblNatOper"), QString());
        QCOMPARE(rows(v, "grdLinhas"), 0);
        QVERIFY(messages.texts().isEmpty());
    }

    void dateTexts()
    {
        // Year, month and day are cut from "YYYYMMDD": 2024, 02, 29 becomes 29/02/2024.
        QCOMPARE(OriginDateText(QStringLiteral("20240229")), QStringLiteral("29/02/2024"));
        QCOMPARE(OriginDateText(QStringLiteral("00000000")), QStringLiteral("00/00/0000"));
        QCOMPARE(OriginDateText(QString()), QStringLiteral("00/00/0000"));
        QCOMPARE(InvoiceStatusText(QStringLiteral("C")), QStringLiteral("Cancelada"));
        // The letter X still gets a readable status here, whereas NfsStatusIndex() answers -1 for
        // the same letter.
        QCOMPARE(InvoiceStatusText(QStringLiteral("X")), QStringLiteral("A Imprimir"));
    }

    // The instalment browser lists its instalment; the document browser every instalment of the document.
    void receivableFiscalInfo_data()
    {
        // Column names and types must match the QFETCH lines of receivableFiscalInfo(), since Qt
        // resolves them only at run time.
        QTest::addColumn<QString>("caller");
        QTest::addColumn<int>("rows");
        QTest::newRow("instalment") << "frmConRecRed" << 1;
        QTest::newRow("document") << "frmConRecDrp" << 2;
    }
    void receivableFiscalInfo()
    {
        QFETCH(QString, caller);
        // This local hides the rows() helper above, so the counts below are read from the viewer
        // itself.
        QFETCH(int, rows);
        MessageRecorder messages;
        // Both data rows pass the same key, instalment 01 included, so the caller's name alone
        // decides between one row and two. The partner type and code stay empty on the receivable
        // side; the payable test fills them and leaves the instalment empty.
        frmConsRecInfoF v(FiscalKey{caller, QStringLiteral("01"), {}, {}, QStringLiteral("DUP"), QStringLiteral("1"),
                                    QStringLiteral("100"), QStringLiteral("01"), {}});
        QCOMPARE(v.model()->rowCount(), rows);
        QCOMPARE(v.rowCount(), rows);
        // Newest first, and shown in the panel.
        QCOMPARE(v.model()->cellText(0, 1), rows == 2 ? QStringLiteral("02") : QStringLiteral("01"));
        QCOMPARE(label(v, "lblObservacao"), rows == 2 ? QStringLiteral("Segunda") : QStringLiteral("Primeira"));
        if (rows == 2) {
            // With two rows the panel starts on row 0, instalment 02. The values checked next
            // belong to the older instalment, so row 1 has to be shown first.
            v.showRow(1);
            QCOMPARE(label(v, "lblPercIRRF"), QStringLiteral("1,50"));
            QCOMPARE(label(v, "lblDataIRRF"), QStringLiteral("01/03/2024"));
            QCOMPARE(v.findChild<QLineEdit*>(QStringLiteral("txtChaveDPS"))->text(), QStringLiteral("DPS1"));
        }
        QVERIFY(messages.texts().isEmpty());
    }

    void payableFiscalInfo_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("number");
        // Expected index in the status list, where -1 means nothing is selected.
        // payableFiscalInfo() also uses it to decide whether the single fields are checked.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("sent");
        QTest::newRow("retained, sent") << "00001" << "200" << 1 << "Enviada em 02/03/2024 16:45 por ADMIN";
        QTest::newRow("status outside the list, never sent") << "00002" << "201" << -1 << "";
    }
    void payableFiscalInfo()
    {
        QFETCH(QString, code);
        QFETCH(QString, number);
        QFETCH(int, status);
        QFETCH(QString, sent);
        MessageRecorder messages;
        frmConsPagInfoFP v(FiscalKey{QStringLiteral("frmConPagRed"), QStringLiteral("01"), QStringLiteral("F"), code,
                                     QStringLiteral("NF"), QStringLiteral("1"), number, {}, {}});
        QCOMPARE(v.findChild<QComboBox*>(QStringLiteral("txtStatusNFS"))->currentIndex(), status);
        QCOMPARE(label(v, "lblEnvio"), sent);
        QCOMPARE(v.findChild<QComboBox*>(QStringLiteral("txtEstado"))->itemText(0), QStringLiteral("SemUF"));
        // The field values below belong to number 200 only, the data row whose status is 1.
        if (status == 1) {
            QCOMPARE(v.fieldText(QStringLiteral("txtDataExec")), QStringLiteral("01/03/2024"));
            QCOMPARE(v.fieldText(QStringLiteral("chkSimples")), QStringLiteral("S"));
            QCOMPARE(v.fieldText(QStringLiteral("txtEstado")), QStringLiteral("SP"));
            QCOMPARE(v.fieldText(QStringLiteral("txtCodigoCNAE")), QStringLiteral("0000000"));
            QCOMPARE(label(v, "lblDescRegTrib"), QStringLiteral("Tributável"));
            QCOMPARE(v.fieldText(QStringLiteral("txtDescServFed")), QStringLiteral("Suporte técnico"));
            QCOMPARE(v.fieldText(QStringLiteral("txtValorISS")), QStringLiteral("6,00"));
        }
        QVERIFY(messages.texts().isEmpty());
    }

    // Five entries give the indexes 0 to 4, with N first and T last. An unlisted or empty letter
    // gives -1, the index at which a QComboBox shows no selection; the second row of
    // payableFiscalInfo_data() depends on that.
    void statusEntries()
    {
        QCOMPARE(NfsStatusEntries().size(), 5);
        QCOMPARE(NfsStatusIndex(QStringLiteral("N")), 0);
        QCOMPARE(NfsStatusIndex(QStringLiteral("T")), 4);
        QCOMPARE(NfsStatusIndex(QStringLiteral("X")), -1);
        QCOMPARE(NfsStatusIndex(QString()), -1);
    }

    void withheldTaxPanel()
    {
        frmConImpRet panel;
        panel.setKey(QStringLiteral("01"), QStringLiteral("DUP"), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("01"));
        // The amount goes in as a number and is read back as text with a grouping point and two
        // decimals: 1234.5 becomes "1.234,50".
        panel.setTax(QStringLiteral("txtValorIRRF"), 1234.5);
        QCOMPARE(panel.fieldText(QStringLiteral("txtValorIRRF")), QStringLiteral("1.234,50"));
        QCOMPARE(panel.fieldText(QStringLiteral("txtValorRURAL")), QString());   // not filled: empty
        QCOMPARE(panel.fieldText(QStringLiteral("txtNúmero")), QStringLiteral("100"));
        QCOMPARE(panel.fieldText(QStringLiteral("txtParcela")), QStringLiteral("01"));
    }

    // The shared routines open the registered viewers modally with the caller's name.
    void showInfoOverTheOpeners()
    {
        MessageRecorder messages;
        // Must come before the two Show calls below, which reach the viewers through their
        // registered openers.
        RegisterViewers();
        QStringList shown;
        // Must be called before each Show call. That call blocks while its window is modal, so the
        // zero timer queued here fires inside the window's event loop, notes the window and its
        // caller as "name:caller", and closes it, which lets the call return. The timer fires
        // once, so a second window needs a second call.
        auto closeModal = [&shown] {
            QTimer::singleShot(0, [&shown] {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    shown << w->objectName() + u':' + w->findChild<QLineEdit*>(QStringLiteral("txtForm"))->text();
                    w->close();
                }
            });
        };
        const QVariantMap key{{QStringLiteral("xUnidade"), QStringLiteral("01")}, {QStringLiteral("xDocumento"), QStringLiteral("DUP")},
                              {QStringLiteral("xSérie"), QStringLiteral("1")}, {QStringLiteral("xNúmero"), QStringLiteral("100")},
                              {QStringLiteral("xParcela"), QStringLiteral("01")}};
        closeModal();
        QVERIFY(ShowReceivableInfo(QStringLiteral("frmConRecRed"), key));
        // The copy keeps unit, series and instalment; insert() replaces the document type and
        // number and adds the partner that a payable key needs.
        QVariantMap pkey = key;
        pkey.insert(QStringLiteral("xTipoEmpresa"), QStringLiteral("F"));
        pkey.insert(QStringLiteral("xCodEmpresa"), QStringLiteral("00001"));
        pkey.insert(QStringLiteral("xDocumento"), QStringLiteral("NF"));
        pkey.insert(QStringLiteral("xNúmero"), QStringLiteral("200"));
        closeModal();
        QVERIFY(ShowPayableInfo(QStringLiteral("frmConPagRed"), pkey));
        // One entry per window, in opening order. A window that never became modal would leave its
        // entry out and fail here.
        QCOMPARE(shown, (QStringList{QStringLiteral("frmConsRecInfoF:frmConRecRed"), QStringLiteral("frmConsPagInfoFP:frmConPagRed")}));
        QVERIFY(messages.texts().isEmpty());
    }
};

// Supplies main() with the application object the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestBrowserViewers)
#include "tst_viewers_browsers.moc"
