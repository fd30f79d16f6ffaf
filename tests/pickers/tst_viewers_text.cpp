// The text, attachment and change-log viewers: note lines, one long text,
// the attachments of a document opened only after an existence check, and
// the change log newest first in both statement forms.
#include "pickers/frmConsAnexos.h"
#include "pickers/frmConsHist.h"
#include "pickers/frmConsTextoVarEm.h"
#include "pickers/frmGridAnexos.h"
#include "pickers/frmGridLog.h"
#include "pickers/PickerDialog.h"
#include "support/LaunchRecorder.h"
#include "support/MessageRecorder.h"
#include "viewers_fixture.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QtTest>

using namespace fin;
using fin::test::LaunchRecorder;
using fin::test::MessageRecorder;
using fin::test::ViewerWorld;

namespace {

// Lists one column from top to bottom, so a single comparison checks the number of rows, their
// order and their text.
QStringList columnTexts(const GridModel& m, int c)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cellText(r, c);
    return out;
}

} // namespace

// Each test gets a new ViewerWorld. The viewers for notes, long text and the log take their
// caption and statement from the shared handover(), so a test must write both before it constructs
// the viewer; the attachment viewer takes an AttachmentKey instead.
class TestTextViewers : public QObject {
    Q_OBJECT

    std::unique_ptr<ViewerWorld> w;
    // Belongs to the test object and so lasts for the whole run, unlike the world; Qt removes the
    // directory when the object is destroyed.
    QTemporaryDir files;

    // Stores one attachment of document MATRIZ/NF/1/00000077, the key the viewers below are opened
    // with. The table and the flag must agree: DOCANEXOP has the two partner columns and needs
    // true, DOCANEXOR takes false.
    void attachment(const char* table, int sequence, const QString& path, bool payable)
    {
        QVariantMap row{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "NF"}, {"Serie", "1"},
                        {"Numero", "00000077"}, {"Sequencia", sequence}, {"Documento", path}};
        if (payable) {
            row.insert("TipoEmpresa", "F");
            row.insert("CodigoEmpresa", "00002");
        }
        w->ins(table, row);
    }

    // Written as the suite writes it: a date-time, or "YYYYMMDDhhmm" text in older rows.
    void log(const QVariant& when, const QString& operation)
    {
        // The moment is bound as a parameter, so a number stays a number and text stays text.
        // Company and instalment are fixed at 01 because the statement in changeLog() filters on
        // them.
        w->db->db().execute(QStringLiteral("INSERT INTO LOGTITULO (CodigoEmp, Parcela, Datalog, Operacao, Original, Novo,"
                                           " CodigoMatricula) VALUES ('01', '01', ?, ?, 'A', 'B', 'ADMIN')"),
                            {when, operation});
    }

private slots:
    void init() { w = std::make_unique<ViewerWorld>(); }
    void cleanup() { w.reset(); }

    void noteLines()
    {
        handover().DialogCaption = QStringLiteral("Consulte os anexos do Documento");
        // Each branch gives one line per row of EMPRESA, so the four lines expected rest on that
        // table having a single row. The second column exists only to fix the order.
        handover().DialogSql = QStringLiteral(
            "SELECT 'PRIMEIRA' AS Observacao, 1 AS L FROM EMPRESA UNION ALL SELECT NULL, 2 FROM EMPRESA"
            " UNION ALL SELECT '', 3 FROM EMPRESA UNION ALL SELECT 'ÚLTIMA', 4 FROM EMPRESA ORDER BY 2");
        frmConsAnexos v;
        QCOMPARE(v.objectName(), QStringLiteral("frmConsAnexos"));
        QCOMPARE(v.windowTitle(), QStringLiteral("Consulte os anexos do Documento"));
        // The ordering column L is not shown; the list has the note text alone.
        QCOMPARE(v.model()->columnCount(), 1);
        // NULL and '' both become an empty line and keep their place between the others.
        QCOMPARE(columnTexts(*v.model(), 0), (QStringList{"PRIMEIRA", "", "", "ÚLTIMA"}));
    }

    void noteCapacity()
    {
        // Set before the viewer is built, because the rows are loaded in its constructor.
        ProgramSettings::setValue(QStringLiteral("Consulta/CapacidadeGrade"), 1);
        handover().DialogCaption = QStringLiteral("Consulte a Observação da Parcela");
        // Two rows against a capacity of one. The statement has no ORDER BY, so the test checks
        // how many rows are kept and not which.
        handover().DialogSql = QStringLiteral("SELECT 'A' AS Observacao FROM EMPRESA UNION ALL SELECT 'B' FROM EMPRESA");
        MessageRecorder boxes;
        frmConsHist v;
        QCOMPARE(v.model()->rowCount(), 1);
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.lastText().contains(kCapacityPartial));
    }

    void readableText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR LF") << "linha 1\r\nlinha 2" << "linha 1\nlinha 2";
        QTest::newRow("lone CR and LF") << "a\rb\nc" << "a\nb\nc";
        // The literal is split in two because a \x escape takes every hex digit that follows, and
        // the b would become part of it. The control character turns into a space, while the tab
        // is kept.
        QTest::newRow("control characters") << QStringLiteral("a\x01" "b\tc") << "a b\tc";
        // Blanks are stripped at the end of each line, not just at the end of the whole text.
        QTest::newRow("padding") << "texto   \r\nfim     " << "texto\nfim";
        // A CR LF pair counts as one break, so two pairs give two line feeds; counting CR and LF
        // separately would give four.
        QTest::newRow("empty lines kept") << "a\r\n\r\nb" << "a\n\nb";
    }

    void readableText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(ReadableText(stored), shown);
    }

    void variableText()
    {
        handover().DialogCaption = QStringLiteral("Consulte a Descrição do Serviço");
        // The database joins in the CR LF itself, so the text passes through the same clean-up as
        // stored text: the blank before the break disappears and one line feed remains.
        handover().DialogSql = QStringLiteral("SELECT 'Serviço de ' || CHAR(13) || CHAR(10) || 'manutenção' AS Texto FROM EMPRESA");
        frmConsTextoVarEm v;
        QCOMPARE(v.windowTitle(), QStringLiteral("Consulte a Descrição do Serviço"));
        QVERIFY(v.textArea()->isReadOnly());
        QCOMPARE(v.textArea()->objectName(), QStringLiteral("txtObservações"));
        QCOMPARE(v.textArea()->toPlainText(), QStringLiteral("Serviço de\nmanutenção"));
        // A statement without rows must give an empty text area. The first viewer has already
        // loaded, so a second one is built to read the new statement.
        handover().DialogSql = QStringLiteral("SELECT Nome FROM EMPRESA WHERE 1 = 0");
        QCOMPARE(frmConsTextoVarEm().textArea()->toPlainText(), QString());
    }

    void attachmentsOfADocument_data()
    {
        QTest::addColumn<QString>("partnerType");
        QTest::addColumn<QString>("partnerCode");
        QTest::addColumn<QStringList>("references");
        QTest::newRow("receivable") << "" << "" << QStringList{"1", "2"};
        // A partner code of zeros counts as no partner: the key still leads to the receivable
        // attachments.
        QTest::newRow("receivable with zero partner") << "C" << "00000" << QStringList{"1", "2"};
        QTest::newRow("payable") << "F" << "00002" << QStringList{"5"};
    }

    void attachmentsOfADocument()
    {
        QFETCH(QString, partnerType);
        QFETCH(QString, partnerCode);
        QFETCH(QStringList, references);
        // Sequence 2 is stored before 1, so the expected order 1, 2 has to come from the viewer's
        // sorting.
        attachment("DOCANEXOR", 2, QStringLiteral("/arquivos/b.pdf"), false);
        // Without the C++ escapes the stored path is \\servidor\docs\\a.pdf, with a doubled
        // separator before the file name.
        attachment("DOCANEXOR", 1, QStringLiteral("\\\\servidor\\docs\\\\a.pdf"), false);
        // Stored for every data row, so receivable and payable attachments exist side by side
        // under the same document number and only the partner in the key separates them.
        attachment("DOCANEXOP", 5, QStringLiteral("/arquivos/p.pdf"), true);
        const AttachmentKey key{QStringLiteral("01"), QStringLiteral("MATRIZ"), QStringLiteral("NF"), QStringLiteral("1"),
                                QStringLiteral("00000077"), partnerType, partnerCode};
        frmGridAnexos v(key);
        QCOMPARE(v.windowTitle(), QStringLiteral("Documentos Anexos"));
        QCOMPARE(columnTexts(*v.model(), 0), references);
        // The key is kept as it was passed: "00000" is not turned into an empty code.
        QCOMPARE(v.key().partnerCode, partnerCode);
        QCOMPARE(v.key().number, QStringLiteral("00000077"));
        if (references.size() == 2)   // doubled backslashes made single, the network prefix kept
            QCOMPARE(v.model()->cellText(0, 1), QStringLiteral("\\\\servidor\\docs\\a.pdf"));
    }

    void attachmentStatement()
    {
        // The quote in the number checks escaping and padding together. O'77 has four characters
        // and is filled with four blanks to eight; the doubled quote in the statement does not
        // count towards the width. The unit is also filled to eight, the document type to ten and
        // the series to three.
        const AttachmentKey key{QStringLiteral("01"), QStringLiteral("MATRIZ"), QStringLiteral("NF"), QStringLiteral("1"),
                                QStringLiteral("O'77"), QStringLiteral("F"), QStringLiteral("00002")};
        QCOMPARE(AttachmentsSql(key, Dialect(QStringLiteral("SYBASEANY"))),
                 QStringLiteral("SELECT SEQUENCIA, DOCUMENTO  FROM DOCANEXOP WHERE CODIGOEMP = '01' AND CODIGOUNIDADE = "
                                "'MATRIZ  ' AND TIPOEMPRESA = 'F' AND CODIGOEMPRESA = '00002' AND CODIGODOCUMENTO = "
                                "'NF        ' AND SERIE = '1  ' AND NUMERO = 'O''77    ' ORDER BY 1"));
    }

    void openingAnAttachment()
    {
        const QString existing = files.filePath(QStringLiteral("contrato.pdf"));
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
        f.close();
        attachment("DOCANEXOR", 1, existing, false);
        // This file is never created, so the row points to a path that does not exist.
        attachment("DOCANEXOR", 2, files.filePath(QStringLiteral("sumiu.pdf")), false);
        // Text shaped like a command line; it names no existing file and must be refused just like
        // the missing one.
        attachment("DOCANEXOR", 3, QStringLiteral("rm -rf x; echo"), false);
        frmGridAnexos v({QStringLiteral("01"), QStringLiteral("MATRIZ"), QStringLiteral("NF"), QStringLiteral("1"),
                         QStringLiteral("00000077"), {}, {}});
        // In place before the first openRow(), so that every launch request of the test ends up in
        // it.
        LaunchRecorder launches;
        MessageRecorder boxes;
        QVERIFY(v.openRow(0));
        QCOMPARE(launches.launches().size(), 1);
        QCOMPARE(launches.launches().first().kind, LaunchRequest::Document);
        // The whole path travels as one value of a Document request with no arguments, so nothing
        // in it is split into a command and parameters.
        QCOMPARE(launches.launches().first().program, existing);
        QVERIFY(launches.launches().first().arguments.isEmpty());
        // Missing files and anything else are never handed to the opener.
        QVERIFY(!v.openRow(1));
        QVERIFY(!v.openRow(2));
        QCOMPARE(launches.launches().size(), 1);
        // One box for each of the two refused rows, and none for the row that opened.
        QCOMPARE(boxes.count(), 2);
        QVERIFY(boxes.texts().first().startsWith(QStringLiteral("Arquivo não encontrado: ")));
        // Makes the opener report failure. Row 0, which opened before, now returns false and shows
        // the error box, so a failed launch is told apart from a missing file.
        launches.setResult(false);
        QVERIFY(!v.openRow(0));
        QVERIFY(boxes.lastText().contains(QStringLiteral("Erro na Instalação do Aplicativo")));
    }

    void attachmentCapacity()
    {
        ProgramSettings::setValue(QStringLiteral("Consulta/CapacidadeGrade"), 1);
        attachment("DOCANEXOR", 1, QStringLiteral("/a"), false);
        attachment("DOCANEXOR", 2, QStringLiteral("/b"), false);
        MessageRecorder boxes;
        frmGridAnexos v({QStringLiteral("01"), QStringLiteral("MATRIZ"), QStringLiteral("NF"), QStringLiteral("1"),
                         QStringLiteral("00000077"), {}, {}});
        QCOMPARE(v.model()->rowCount(), 1);
        // Attachments use the plain capacity message, while the note list in noteCapacity() uses
        // the partial one; the next check makes sure they are not mixed up.
        QVERIFY(boxes.lastText().contains(kCapacityPlain));
        QVERIFY(!boxes.lastText().contains(kCapacityPartial));
    }

    void changeLog_data()
    {
        QTest::addColumn<bool>("withCompany");
        QTest::addColumn<bool>("textDates");
        QTest::newRow("plain, date-times") << false << false;
        QTest::newRow("with company, date-times") << true << false;
        QTest::newRow("plain, stored as text") << false << true;
    }

    void changeLog()
    {
        QFETCH(bool, withCompany);
        QFETCH(bool, textDates);
        // Gives the same moment in either stored form: 01/03/2024 10:30 is the text "202403011030"
        // or a day serial number.
        const auto when = [&](const QDateTime& dt) -> QVariant {
            return textDates ? QVariant(dt.toString(QStringLiteral("yyyyMMddHHmm"))) : QVariant(toDaySerial(dt));
        };
        // The oldest change is stored first, so a list with the newest first cannot come from
        // insertion order.
        log(when(QDateTime(QDate(2024, 3, 1), QTime(10, 30))), QStringLiteral("VENCIMENTO"));
        log(when(QDateTime(QDate(2024, 5, 2), QTime(8, 15))), QStringLiteral("VALOR"));
        log(when(QDateTime(QDate(2024, 5, 2), QTime(8, 15))), QStringLiteral("BANCO"));
        handover().DialogCaption = QStringLiteral("Log de Alterações no Título");
        const QString columns = QStringLiteral("Datalog, Operacao, Original, Novo, CodigoMatricula FROM LOGTITULO"
                                               " WHERE CODIGOEMP = '01' AND PARCELA = '01'");
        // The alias PARAM on the first column is what marks the form with company; the viewer
        // reports the form it found as S or N in txtParamEmpresa.
        handover().DialogSql = QStringLiteral("SELECT ") + (withCompany ? QStringLiteral("CodigoEmp AS PARAM, ") : QString()) + columns;
        frmGridLog v;
        QCOMPARE(v.windowTitle(), QStringLiteral("Log de Alterações no Título"));
        QCOMPARE(v.findChild<QLineEdit*>(QStringLiteral("txtParamEmpresa"))->text(),
                 withCompany ? QStringLiteral("S") : QStringLiteral("N"));
        QCOMPARE(v.model()->column(3).title, QStringLiteral("Dado Original"));
        QCOMPARE(v.model()->rowCount(), 3);
        // Newest first; the two changes of the same moment both listed.
        QCOMPARE(columnTexts(*v.model(), 1),
                 (QStringList{"02/05/2024 08:15:00", "02/05/2024 08:15:00", "01/03/2024 10:30:00"}));
        // Only the last operation is checked, because VALOR and BANCO share one moment and their
        // order is not fixed.
        QCOMPARE(columnTexts(*v.model(), 2).last(), QStringLiteral("VENCIMENTO"));
        // Column 0 is kept for the company and stays empty in the plain form, so the date is in
        // column 1 either way.
        QCOMPARE(v.model()->cellText(0, 0), withCompany ? QStringLiteral("01") : QString());
        QCOMPARE(v.model()->cellText(0, 5), QStringLiteral("ADMIN"));
    }

    void logStatementForms()
    {
        // The sort column is given by position: 2 when the company comes first, 1 when the date
        // does.
        QCOMPARE(LogListSql(QStringLiteral("SELECT PARAM, Datalog FROM X"), true),
                 QStringLiteral("SELECT PARAM, Datalog FROM X ORDER BY 2 DESC "));
        QCOMPARE(LogListSql(QStringLiteral("SELECT Datalog FROM X"), false), QStringLiteral("SELECT Datalog FROM X ORDER BY 1 DESC "));
        // The form is recognised despite the leading blank, lower case, DISTINCT, a table prefix
        // and an alias without AS. What counts is that PARAM names the first column; in the next
        // case it is second and the answer is N.
        QCOMPARE(LogParamEmpresaOf(QStringLiteral(" select distinct l.CodigoEmp param , Datalog FROM X")), QStringLiteral("S"));
        QCOMPARE(LogParamEmpresaOf(QStringLiteral("SELECT Datalog, PARAM FROM X")), QStringLiteral("N"));
        QCOMPARE(LogDateTime(QStringLiteral("20240102131415")), QDateTime(QDate(2024, 1, 2), QTime(13, 14, 15)));
        // Twelve digits carry no seconds, fourteen do. The number is too large for a 32-bit int,
        // hence the qlonglong.
        QCOMPARE(LogDateTime(qlonglong(202401021314)), QDateTime(QDate(2024, 1, 2), QTime(13, 14)));
        QVERIFY(!LogDateTime(QVariant()).isValid());
    }

    void viewersRegisteredForDrillDown()
    {
        // QVERIFY2 prints the name being checked; in a loop a plain QVERIFY would not tell which
        // viewer is not registered.
        for (const char* name : {"frmConsTitulos", "frmConsTitulosRecPag", "frmConsTitVencCob", "frmConsLancBanco",
                                 "frmConsHist", "frmConsAnexos", "frmConsTextoVarEm", "frmGridLog"})
            QVERIFY2(hasViewer(QString::fromLatin1(name)), name);
    }
};

QTEST_MAIN(TestTextViewers)
#include "tst_viewers_text.moc"
