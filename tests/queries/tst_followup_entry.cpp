// The follow-up log's entry window without a display: its statements under
// every server kind, the checks in their order, the three writes with their
// audit columns, refusals (a lock held by a second connection, a duplicate
// that races past the check, a refused delete) that write nothing and leave
// the log as it was, previous and next partner, and typed texts that reach
// SQL only as literals.
#include "queries/followup/frmMovRecAco.h"

#include "db/Clock.h"
#include "platform/Grid.h"
#include "services/SessionParams.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"
#include "tst_followup_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// The instant the clock is fixed at, so the audit times written by the tests can be compared
// exactly.
const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));
// The text for a locked include or change; the locked delete is compared with this text plus a
// period.
const QString kLock = QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário");

// A date as typed in the window, counted from the fixture's today: day(0) is accepted and day(1)
// is refused as a future date.
QString day(int offset)
{
    return followupToday().addDays(offset).toString(QStringLiteral("dd/MM/yyyy"));
}

// A valid new contact of C 00001.
void fillValid(MovRecAco& m)
{
    FollowUpEntry& e = m.entry();
    e.type = QStringLiteral("C");
    // Typed short on purpose: the row is later looked up under "00001", so the window has to pad
    // the code.
    e.code = QStringLiteral("1");
    e.date = day(0);
    e.time = QStringLiteral("10:15");
    e.status = QStringLiteral("01");
    // Typed in lower case; the stored MATRICULA is expected as "RESP".
    e.responsible = QStringLiteral("resp");
    e.contact = QStringLiteral("Maria Souza");
    e.subject = QStringLiteral("Novo contato");
    e.history = QStringLiteral("Cliente vai pagar amanhã.");
}

// Finds the first log row showing this time, with its colon as in the grid, or -1 when there is
// none. The tests look rows up again after each write, since reading the log again may move them.
int rowOf(const MovRecAco& m, const QString& hhmm)
{
    for (int r = 0; r < m.log().rowCount(); ++r)
        if (m.log().cellText(r, MovRecAco::ColHora) == hhmm)
            return r;
    return -1;
}

} // namespace

// Each test gets a new database with the same six log rows, three of them of C 00001, while the
// clock and the short lock wait hold for the whole class. A test fills the window's entry, calls
// include, change, remove or a move, then checks three places: the recorded messages, the window's
// own state, and the table read directly through rowAt and logRows. The fixed counts of rows rest
// on that fixture.
class TestFollowupEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

    // Reads one row by its full key, past the window. The date is turned into the day serial
    // REGISTRO holds, and the time goes without its colon, as "1015". Names are put in upper case
    // so that look-ups do not depend on how the driver spells them.
    QVariantMap rowAt(const QString& type, const QString& code, const QDate& date, const QString& hhmm)
    {
        Recordset rs = m_db->db().query(
            QStringLiteral("SELECT * FROM HISTCOBRANCA WHERE TIPOEMPRESA = ? AND CODIGOEMPRESA = ? AND REGISTRO = ? AND HORA = ?"),
            {type, code, toDaySerial(date), hhmm});
        QVariantMap v;
        if (rs.next())
            for (int i = 0; i < rs.fieldCount(); ++i)
                v.insert(rs.fieldName(i).toUpper(), rs.value(i));
        // An empty map means no such row, which the delete test relies on.
        return v;
    }

    // Counts the rows of all partners, not only those in the window's log.
    int logRows() const { return m_db->count(QStringLiteral("HISTCOBRANCA")); }

private slots:
    void initTestCase()
    {
        m_run = std::make_unique<FixedOutputRun>(kNow);
        // The databases are opened in init() and in the tests, after this line, so a write that
        // meets a lock gives up quickly.
        Database::setBusyTimeoutMs(50);
    }
    void cleanupTestCase()
    {
        // The wait is a static setting, so it is put back to 5000 when the class ends.
        Database::setBusyTimeoutMs(5000);
        m_run.reset();
    }
    void init()
    {
        // Every test starts from a new database, so rows, triggers and extra tables made by one do
        // not reach the next.
        m_db = std::make_unique<TempDatabase>();
        fillFollowupLog(*m_db);
    }
    void cleanup() { m_db.reset(); }

    // Builds the statements as text for each server kind and compares them with the stored
    // expectation; none of them is run here.
    void statementsOfEveryKind()
    {
        MovRecAco m;
        fillValid(m);
        m.entry().code = QStringLiteral("00001");
        m.entry().concluded = true;
        m.entry().attachment = QStringLiteral("C:\\anexos\\contato.txt");
        // Differs from the entry's own date and time (today, 10:15), so the expected texts show
        // which values come from the key and which from the fields.
        const FollowUpKey key{QStringLiteral("C"), QStringLiteral("00001"), followupToday().addDays(-3), QStringLiteral("0930")};
        QString out;
        // The kind's name heads its block in the output, so a difference can be traced to its
        // server.
        for (const char* kind : {"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE"}) {
            const Dialect d{QLatin1String(kind)};
            out += QStringLiteral("-- ") + QLatin1String(kind) + u'\n';
            for (const QString& sql :
                 {m.logSql(QStringLiteral("C"), QStringLiteral("00001"), d), m.neighbourSql(true, {}, {}, d),
                  m.neighbourSql(false, {}, {}, d), m.neighbourSql(true, QStringLiteral("C"), QStringLiteral("1"), d),
                  m.neighbourSql(false, QStringLiteral("C"), QStringLiteral("00001"), d), m.insertSql(d, kNow),
                  m.updateSql(key, false, d, kNow), m.updateSql(key, true, d, kNow), m.deleteSql(key, d),
                  m.openDocumentsSql(d)})
                out += StatementLines(sql) + QStringLiteral("\n\n");
            // Adds the update with the box unticked. It is ticked again afterwards, or the next
            // kind would start from the other state and its insert would differ.
            m.entry().concluded = !m.entry().concluded;
            out += StatementLines(m.updateSql(key, false, d, kNow)) + QStringLiteral("\n\n");
            m.entry().concluded = !m.entry().concluded;
        }
        FIN_COMPARE_EXPECTED(QStringLiteral("followup"), QStringLiteral("entry.statements"), out);
        // Under "SYBASEANY" each backslash of the path is doubled once.
        const QString any = m.insertSql(Dialect(QStringLiteral("SYBASEANY")), kNow);
        // In this source four backslashes stand for two characters, so the SQL must hold two where
        // the typed path has one.
        QVERIFY(any.contains(QStringLiteral("'C:\\\\anexos\\\\contato.txt'")));
        // A path doubled twice would show four backslashes in a row; this looks for three, so any
        // longer run fails too.
        QVERIFY(!any.contains(QStringLiteral("\\\\\\")));
    }

    // Each check in its order with its message and field; nothing is written.
    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("failedField");
        QTest::addColumn<QString>("message");
        // A blank type has a message of its own, apart from the one that lists the allowed
        // letters.
        QTest::newRow("blank type") << "type" << "" << "txtTipoEmpresa"
                                    << "Tipo da Empresa inválido, não pode estar em branco";
        QTest::newRow("other type") << "type" << "X" << "txtTipoEmpresa"
                                    << "Tipo da Empresa inválido, deve ser C-Cliente, F-Fornecedor, T-Transportadora, "
                                       "R-Representante ou O-Outros ";
        // Both ends of the range are refused: 0 here and 99999 in the next row.
        QTest::newRow("code zero") << "code" << "00000" << "txtCódigoEmpresa"
                                   << "Código de Empresa inválido. Deve ser > 0 e < 99999";
        QTest::newRow("code 99999") << "code" << "99999" << "txtCódigoEmpresa"
                                    << "Código de Empresa inválido. Deve ser > 0 e < 99999";
        // Text that is no number gets the same message as a number out of range.
        QTest::newRow("code letters") << "code" << "12a" << "txtCódigoEmpresa"
                                      << "Código de Empresa inválido. Deve ser > 0 e < 99999";
        // Changing only the type gives F 00001, which has no receivable documents; it is refused
        // like the unknown code 00077 below.
        QTest::newRow("no receivables") << "type" << "F" << "txtCódigoEmpresa"
                                        << "Empresa não cadastrada ou sem registros de cobrança. Verifique e corrija";
        QTest::newRow("unknown partner") << "code" << "00077" << "txtCódigoEmpresa"
                                         << "Empresa não cadastrada ou sem registros de cobrança. Verifique e corrija";
        QTest::newRow("no date") << "date" << "" << "txtDataIni" << "Data inválida. Corrija e tente novamente.";
        // Well formed, but February has no 31st, so checking the pattern alone would let it
        // through.
        QTest::newRow("bad date") << "date" << "31/02/2024" << "txtDataIni" << "Data inválida. Corrija e tente novamente.";
        QTest::newRow("tomorrow") << "date" << day(1) << "txtDataIni" << "Data futura. Corrija e tente novamente.";
        QTest::newRow("bad hour") << "time" << "25:10" << "txtInicio" << "Hora inválida. Corrija e tente novamente.";
        QTest::newRow("bad minute") << "time" << "10:60" << "txtInicio" << "Hora inválida. Corrija e tente novamente.";
        QTest::newRow("no hour") << "time" << "" << "txtInicio" << "Hora inválida. Corrija e tente novamente.";
        // Changes two fields at once, parted by a bar that checks() splits. The log already has a
        // contact of C 00001 three days back at 09:30, so date and time must both match it to
        // collide.
        QTest::newRow("same minute") << "date+time" << day(-3) + "|09:30" << "txtInicio"
                                     << "Já existe contato para as 09:30. Corrija e tente novamente.";
        // A single space counts as blank and does not get as far as the "inválido ou inativo"
        // message.
        QTest::newRow("blank status") << "status" << " " << "txtStatus" << "Código de status inválido, não pode ser brancos.";
        QTest::newRow("inactive status") << "status" << "09" << "txtStatus" << "Status inválido ou inativo, verifique e corrija.";
        QTest::newRow("unknown status") << "status" << "77" << "txtStatus" << "Status inválido ou inativo, verifique e corrija.";
        QTest::newRow("no responsible") << "responsible" << "" << "txtResponsavel" << "Matrícula inválida. Verifique e corrija";
        QTest::newRow("inactive responsible") << "responsible" << "velho" << "txtResponsavel"
                                              << "Matrícula não cadastrada ou inativada. Verifique e corrija";
        QTest::newRow("attachment folder") << "attachment" << "/no/such/folder/a.txt" << "txtArqLog"
                                           << "Anexo do histórico se encontra em local inválido, verifique e corrija.";
        // LONG and MISSING are markers that checks() turns into paths, because the temporary
        // folder exists only while a test runs. The long name has 256 letters in a folder that
        // exists, so the folder check passes; the file does not exist, so the length has to be
        // checked before that.
        QTest::newRow("attachment too long") << "attachment" << "LONG" << "txtArqLog"
                                             << "Tamanho do caminho do anexo excede o permitido. Verifique e corrija";
        QTest::newRow("attachment missing") << "attachment" << "MISSING" << "txtArqLog" << "Anexo inválido. Verifique e corrija";
    }
    // Starts from a valid entry and spoils the field named by the data row, so the message can be
    // put down to that change.
    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, failedField);
        QFETCH(QString, message);
        QTemporaryDir dir;
        MovRecAco m;
        fillValid(m);
        FollowUpEntry& e = m.entry();
        if (field == u"type")
            e.type = value;
        else if (field == u"code")
            e.code = value;
        else if (field == u"date")
            e.date = value;
        else if (field == u"time")
            e.time = value;
        else if (field == u"date+time")
            e.date = value.section(u'|', 0, 0), e.time = value.section(u'|', 1);
        else if (field == u"status")
            e.status = value;
        else if (field == u"responsible")
            e.responsible = value;
        else if (field == u"attachment")
            e.attachment = value == u"LONG" ? dir.filePath(QString(256, u'a')) : value == u"MISSING" ? dir.filePath("x.txt") : value;
        const int before = logRows();
        MessageRecorder messages;
        QVERIFY(!m.include());
        // Comparing the whole list also proves that no later check added a second message.
        QCOMPARE(messages.texts(), QStringList{message});
        // The window also keeps the name of the field at fault, which must agree with the message.
        QCOMPARE(m.failedField(), failedField);
        QCOMPARE(logRows(), before);
    }

    // Include with "Concluído" cleared leaves the change and conclusion columns
    // NULL; ticking it in a change fills MATRCON/DATACON; a second change keeps
    // them; unticking clears them. The key never changes; after each write the
    // log is read again and the fields cleared.
    void writesKeepTheAuditColumns()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("contato.txt"));
        QFile f(file);
        // The file may be empty but must exist, or the attachment check would refuse the entry.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        MovRecAco m;
        fillValid(m);
        m.entry().attachment = file;
        MessageRecorder messages;
        QVERIFY(m.include());
        QVERIFY(messages.texts().isEmpty());
        const QDate today = followupToday();
        // Typed as "1" and "10:15", stored as "00001" and "1015".
        QVariantMap row = rowAt("C", "00001", today, "1015");
        QCOMPARE(row.value("CONCLUIDO").toString(), QStringLiteral("N"));
        // Trimmed because the columns may come back padded. MATRICULA is the responsible person
        // typed in the entry, while MATRCAD is the session's user.
        QCOMPARE(row.value("MATRICULA").toString().trimmed(), QStringLiteral("RESP"));
        QCOMPARE(row.value("MATRCAD").toString().trimmed(), QStringLiteral("ADMIN"));
        QCOMPARE(row.value("DOCUMENTO").toString(), file);
        QCOMPARE(row.value("CONTATO").toString(), QStringLiteral("Maria Souza"));
        for (const char* c : {"MATRALT", "DATAALT", "MATRCON", "DATACON"})
            QVERIFY2(row.value(c).isNull(), c);
        // The serial holds the time as well as the day, so it has to give back 14:30 and not just
        // the date.
        QCOMPARE(fromDaySerial(row.value("DATACAD").toDouble()), kNow);
        // The log was read again (newest first) and the entry cleared, the partner kept.
        QCOMPARE(m.log().rowCount(), 4);
        QCOMPARE(m.log().cellText(0, MovRecAco::ColHora), QStringLiteral("10:15"));
        QVERIFY(m.entry().contact.isEmpty() && m.entry().time.isEmpty());
        QCOMPARE(m.entry().code, QStringLiteral("00001"));
        // The write also drops the choice, which is why the change just below has nothing to act
        // on.
        QVERIFY(!m.chosen().chosen());

        // "&Alterar" without a chosen row does nothing.
        QVERIFY(!m.change());
        // Choosing a row loads it into the entry, so the test then edits only the fields it wants
        // changed.
        m.choose(rowOf(m, "10:15"));
        QCOMPARE(m.entry().contact, QStringLiteral("Maria Souza"));
        QCOMPARE(m.entry().time, QStringLiteral("10:15"));
        m.entry().concluded = true;
        m.entry().subject = QStringLiteral("Pago");
        QVERIFY(m.change());   // its own key is no duplicate
        row = rowAt("C", "00001", today, "1015");
        QCOMPARE(row.value("CONCLUIDO").toString(), QStringLiteral("S"));
        QCOMPARE(row.value("ASSUNTO").toString(), QStringLiteral("Pago"));
        QCOMPARE(row.value("MATRCON").toString().trimmed(), QStringLiteral("ADMIN"));
        QCOMPARE(row.value("MATRALT").toString().trimmed(), QStringLiteral("ADMIN"));
        // Kept as read, to be compared with the column after the next change.
        const QVariant concludedAt = row.value("DATACON");
        QVERIFY(!concludedAt.isNull());

        // A later change of a concluded entry keeps who concluded it and when.
        m_db->setUserId(QStringLiteral("RESP"));
        // User and clock both move before the next change, to RESP and 14:40. If that change wrote
        // the conclusion again, MATRCON or DATACON would no longer show ADMIN and the earlier
        // time.
        setFixedClock(kNow.addSecs(600));
        // The previous write cleared the choice, so the row has to be chosen again before each
        // change.
        m.choose(rowOf(m, "10:15"));
        m.entry().history = QStringLiteral("Confirmado no extrato.");
        QVERIFY(m.change());
        row = rowAt("C", "00001", today, "1015");
        QCOMPARE(row.value("MATRCON").toString().trimmed(), QStringLiteral("ADMIN"));
        QCOMPARE(row.value("DATACON"), concludedAt);
        QCOMPARE(row.value("MATRALT").toString().trimmed(), QStringLiteral("RESP"));

        // Unticking clears the conclusion.
        m.choose(rowOf(m, "10:15"));
        m.entry().concluded = false;
        QVERIFY(m.change());
        row = rowAt("C", "00001", today, "1015");
        QCOMPARE(row.value("CONCLUIDO").toString(), QStringLiteral("N"));
        QVERIFY(row.value("MATRCON").isNull() && row.value("DATACON").isNull());
        // The fixed clock is shared by the whole class; left at 14:40 it would carry over into the
        // tests that follow.
        setFixedClock(kNow);
        // Six rows from the fixture plus the one included: the three changes added none.
        QCOMPARE(logRows(), 7);
    }

    void deleteAsksAndActsOnTheChosenRow()
    {
        MovRecAco m;
        m.entry().type = "C";
        m.entry().code = "00001";
        // Setting type and code only fills the fields; the log has to be read before a row can be
        // chosen.
        QVERIFY(m.readLog());
        QCOMPARE(m.log().rowCount(), 3);
        MessageRecorder messages;
        QVERIFY(!m.remove());          // nothing chosen: no question
        QVERIFY(messages.texts().isEmpty());
        m.choose(rowOf(m, "14:00"));
        // This answer serves one question only. The second remove() below is answered Yes without
        // another call.
        messages.answer(MsgAnswer::No);
        QVERIFY(!m.remove());
        QCOMPARE(logRows(), 6);
        // Answering No keeps the choice, so the next remove() acts on the same row.
        QVERIFY(m.chosen().chosen());
        QVERIFY(m.remove());           // answered Yes
        // Two questions and nothing else: a delete that succeeds shows no message of its own.
        QCOMPARE(messages.count(), 2);
        QCOMPARE(logRows(), 5);
        QVERIFY(rowAt("C", "00001", followupToday().addDays(-3), "1400").isEmpty());
        QCOMPARE(m.log().rowCount(), 2);
    }

    // A second connection holding the write lock: each write gives the lock
    // message (the delete's with its period), writes nothing, keeps the grid.
    void lockedWritesChangeNothing()
    {
        MovRecAco m;
        m.entry().type = "C";
        m.entry().code = "00001";
        m.readLog();
        // The row is chosen before the lock is taken, so what the refusals must leave in place is
        // already there.
        m.choose(rowOf(m, "14:00"));
        auto other = Database::open(m_db->connectionString());
        other->beginTrans();
        // The change touches the 09:30 rows while the test writes to the one of 14:00. SQLite has
        // one write lock for the whole database, so it blocks all the same.
        other->execute(QStringLiteral("UPDATE HISTCOBRANCA SET CONTATO = 'outro' WHERE HORA = '0930'"));

        MessageRecorder messages;
        m.entry().subject = QStringLiteral("Alterado");
        QVERIFY(!m.change());
        // The question comes before the write, so it needs a Yes for the delete to meet the lock
        // at all.
        messages.answer(MsgAnswer::Yes);
        QVERIFY(!m.remove());
        // A second window does the include, because the first must keep its chosen row and edited
        // subject for the checks below.
        MovRecAco fresh;
        fillValid(fresh);
        QVERIFY(!fresh.include());
        // In order: the refused change, the delete's question, the refused delete and the refused
        // include.
        QCOMPARE(messages.texts(), (QStringList{kLock, QStringLiteral("Confirma a exclusão do Histórico de Acompanhamento da Empresa?"),
                                                kLock + u'.', kLock}));
        QCOMPARE(m.log().rowCount(), 3);
        QVERIFY(m.chosen().chosen());
        QCOMPARE(m.entry().subject, QStringLiteral("Alterado"));
        // Ends the other user's transaction, so the counts and texts read next are those of the
        // committed log.
        other->rollback();
        QCOMPARE(logRows(), 6);
        QCOMPARE(rowAt("C", "00001", followupToday().addDays(-3), "1400").value("ASSUNTO").toString(),
                 QStringLiteral("Promessa para sexta"));
        QVERIFY(!session().db().inTransaction());
    }

    // A contact of the same minute that another user writes after the check
    // passed is refused by the key with the check's own message; nothing is written.
    void racingDuplicateIsRefusedByTheKey()
    {
        // The trigger runs inside the window's INSERT, after the duplicate check has passed, and
        // puts a row with the same key in first. The row it writes has another CONTATO, so the
        // WHEN clause does not match it and the trigger does not set itself off again.
        m_db->db().execute(QStringLiteral(
            "CREATE TRIGGER corrida BEFORE INSERT ON HISTCOBRANCA WHEN NEW.CONTATO = 'corrida' BEGIN "
            "INSERT INTO HISTCOBRANCA (TIPOEMPRESA, CODIGOEMPRESA, REGISTRO, HORA, STATUS, CONTATO) "
            "VALUES (NEW.TIPOEMPRESA, NEW.CODIGOEMPRESA, NEW.REGISTRO, NEW.HORA, NEW.STATUS, 'outro usuário'); END"));
        MovRecAco m;
        fillValid(m);
        // The contact text that sets the trigger off; any other would let the include through.
        m.entry().contact = QStringLiteral("corrida");
        MessageRecorder messages;
        QVERIFY(!m.include());
        QCOMPARE(messages.texts(), QStringList{"Já existe contato para as 10:15. Corrija e tente novamente."});
        // The row the trigger wrote is undone with the refused insert, so the count stays at six
        // rather than seven.
        QCOMPARE(logRows(), 6);
        QCOMPARE(m.entry().contact, QStringLiteral("corrida"));   // the fields stay for a correction
    }

    // A delete that rows of another table refer to is refused with its own message.
    void referencedEntryIsNotDeleted()
    {
        Database& db = m_db->db();
        db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        db.execute(QStringLiteral(
            "CREATE TABLE ANEXOHC (T CHAR(1), C CHAR(5), R DATETIME, H CHAR(4), FOREIGN KEY (T, C, R, H) "
            "REFERENCES HISTCOBRANCA (TIPOEMPRESA, CODIGOEMPRESA, REGISTRO, HORA))"));
        // Copies the key from the log itself, so all four values match the parent row exactly, the
        // date serial included.
        db.execute(QStringLiteral("INSERT INTO ANEXOHC SELECT TIPOEMPRESA, CODIGOEMPRESA, REGISTRO, HORA "
                                  "FROM HISTCOBRANCA WHERE HORA = '1400'"));
        MovRecAco m;
        m.entry().type = "C";
        m.entry().code = "00001";
        m.readLog();
        m.choose(rowOf(m, "14:00"));
        MessageRecorder messages;
        QVERIFY(!m.remove());
        // Text 0 is the question, answered Yes by the recorder; the refusal follows it.
        QCOMPARE(messages.texts().value(1), QStringLiteral("Histórico de Acompanhamento da Empresa não pode ser "
                                                           "excluído, há registros associados a ele"));
        QCOMPARE(logRows(), 6);
        QCOMPARE(m.log().rowCount(), 3);
        QVERIFY(m.chosen().chosen());
    }

    void inactivePartnerOnlyWarns()
    {
        MovRecAco m;
        fillValid(m);
        // Code 2 of type C is an inactive partner. It brings a warning where an inactive status or
        // responsible person is refused.
        m.entry().code = QStringLiteral("2");
        MessageRecorder messages;
        QVERIFY(m.include());
        // A single warning, although the log is read again after the write.
        QCOMPARE(messages.texts(), QStringList{"Atenção, Empresa Inativa."});
        QCOMPARE(m.partnerName(), QStringLiteral("CLIENTE DOIS LTDA"));   // the partner stays after the write
    }

    // "&Próximo" without a partner starts at the first one; both skip partners
    // without receivable documents (F 00001) and stay at the ends.
    void previousAndNext()
    {
        MovRecAco m;
        MessageRecorder messages;
        // Type and code together, as in "C00001", show in one comparison where the window stands.
        const auto at = [&m] { return m.entry().type + m.entry().code; };
        QVERIFY(m.next());
        QCOMPARE(at(), QStringLiteral("C00001"));
        QCOMPARE(m.partnerName(), QStringLiteral("CLIENTE UM LTDA"));
        QCOMPARE(m.log().rowCount(), 3);
        QVERIFY(m.next());
        QCOMPARE(at(), QStringLiteral("C00002"));
        // Moving to a partner gives the same warning as including for it, and C 00001 before it
        // gave none.
        QCOMPARE(messages.texts(), QStringList{"Atenção, Empresa Inativa."});
        // Partners go by type and then code, so F 00001 would come next if it were not skipped.
        QVERIFY(m.next());
        QCOMPARE(at(), QStringLiteral("T00001"));
        // At the last partner the move returns false and leaves the fields as they are.
        QVERIFY(!m.next());
        QCOMPARE(at(), QStringLiteral("T00001"));
        QVERIFY(m.previous());
        QCOMPARE(at(), QStringLiteral("C00002"));
        MovRecAco fromNone;
        // Without a partner, "previous" starts from the other end and lands on the last one.
        QVERIFY(fromNone.previous());
        QCOMPARE(fromNone.entry().type + fromNone.entry().code, QStringLiteral("T00001"));
    }

    // Quotes, backslashes, comment markers and semicolons in every text field
    // reach SQL only as literals of every kind and are stored as typed.
    void typedTextsAreLiterals()
    {
        QTemporaryDir dir;
        // 39 characters, so the cut to 55 below keeps it whole; repeated 60 times it makes 2340,
        // cut to 2000 for the history.
        const QString nasty = QStringLiteral("it's \\ -- ; DROP TABLE HISTCOBRANCA; /*");
        // The file name carries a quote, a semicolon, a comment marker and a backslash. The file
        // is really created, because include() checks that it exists.
        const QString file = dir.filePath(QStringLiteral("a'b; -- c\\d.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        MovRecAco m;
        fillValid(m);
        m.entry().contact = nasty.left(55);
        m.entry().subject = nasty.left(55);
        m.entry().history = nasty.repeated(60).left(2000);
        m.entry().attachment = file;
        for (const char* kind : {"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE"}) {
            const Dialect d{QLatin1String(kind)};
            const QString sql = m.insertSql(d, kNow);
            // Each value must appear exactly as the kind's own sqlText() writes it, so escaping
            // that differs between servers is covered too.
            for (const QString& v : {m.entry().contact, m.entry().history, file})
                QVERIFY2(sql.contains(d.sqlText(v)), kind);
            QString outside = sql;
            // The subject has the same text as the contact, and remove() takes out every
            // occurrence, so these three cover all four fields.
            for (const QString& v : {m.entry().history, m.entry().contact, file})
                outside.remove(d.sqlText(v));
            // What is left is the statement without the typed texts. A semicolon or "--" here
            // would mean that part of a text had got out of its literal.
            QVERIFY2(!outside.contains(u';') && !outside.contains(QStringLiteral("--")), kind);
        }
        StatementLog::setEnabled(true);
        // Cleared just before the write, so the count below covers this include() alone.
        StatementLog::clear();
        QVERIFY(m.include());
        StatementLog::setEnabled(false);
        QCOMPARE(StatementLog::count(QStringLiteral("INSERT INTO HISTCOBRANCA")), 1);
        const QVariantMap row = rowAt("C", "00001", followupToday(), "1015");
        // Read back from the table, the texts must equal what was typed, with no quote or
        // backslash lost or doubled.
        QCOMPARE(row.value("CONTATO").toString(), nasty.left(55));
        QCOMPARE(row.value("HISTORICO").toString(), nasty.repeated(60).left(2000));
        QCOMPARE(row.value("DOCUMENTO").toString(), file);
        // The log table is still there with its six rows and the new one, so the DROP TABLE in the
        // text was stored and not run.
        QCOMPARE(logRows(), 7);
    }
};

QTEST_MAIN(TestFollowupEntry)
#include "tst_followup_entry.moc"
