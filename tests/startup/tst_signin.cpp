// Sign-in, the start with start parameters, the program-version record and the
// sign-in window up to the shown main window.
#include "services/ModConec.h"
#include "services/ModSistema.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "shell/mdiMain.h"
#include "startup/MDIMainLog.h"
#include "startup/modGeral.h"

#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using fin::test::MessageRecorder;
using fin::test::TempDatabase;

namespace {

// Takes the sign-in from a seeded temporary database up to the shown main window. seed fills the
// tables and writes a connection file for them; the tests then enter through SignIn, through Main
// with start parameters, or by typing into the sign-in window. All these ways fill the same
// process-wide session, which is compared with the seeded rows, while a MessageRecorder collects
// the messages that tell why an entry was refused. Session, folder setting and windows outlive a
// test, so cleanup closes and resets them after every row.
const QString kGoodPassword = QStringLiteral("SENHA123");

// Two companies, a user permitted for both, one permitted for none, one permitted
// only for a company without a row, an inactive one and two that must renew; the
// connection file of the database in `folder`.
void seed(TempDatabase& t, const QString& folder)
{
    // Today's date, so that these passwords are not due on whatever day the tests run.
    const QString renewed = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    t.insert(QStringLiteral("EMPRESA"), {{"Codigo", "01"}, {"Nome", "Empresa Um Ltda"}, {"NomeAbrev", "UM"},
                                         {"MoedaPadrao", "R$"}, {"EndCobranca", "Rua A"}, {"EndPagamento", "Rua B"},
                                         {"UsaSai", "S"}, {"TipoEmpresa", "E"}, {"CodigoEmpresa", "00001"}});
    // Differs from company 01 in name, currency and sales flag, so that a test can tell which row
    // reached the session. It has no addresses.
    t.insert(QStringLiteral("EMPRESA"), {{"Codigo", "07"}, {"Nome", "Empresa Sete SA"}, {"NomeAbrev", "SETE"},
                                         {"MoedaPadrao", "US$"}, {"UsaSai", "N"}, {"TipoEmpresa", "E"},
                                         {"CodigoEmpresa", "00007"}});
    // Static, so the password is hashed once for the whole run although nearly every test row
    // seeds a new database. All users share it and differ only in renewal date, active flag and
    // permissions.
    static const QString hash = HashPassword(kGoodPassword);
    const auto user = [&](const char* id, const QString& renewal, const char* active) {
        t.insert(QStringLiteral("GRLAMATR"), {{"AMATR_MATRICULA", id}, {"AMATR_NOME", id}, {"AMATR_SENHA", hash},
                                              {"AMATR_RENOVA", renewal}, {"AMATR_STS_ATIVA", active}});
    };
    user("ANA", renewed, "S");
    user("SEMPERM", renewed, "S");
    user("INATIVO", renewed, "N");
    // Eight zeros stand for a password that must be renewed whatever the validity.
    user("RENOVA", QStringLiteral("00000000"), "S");
    // Four months is past the default validity but within the twelve months that
    // validPasswordIsNotRenewed sets.
    user("VENCIDO", QDate::currentDate().addMonths(-4).toString(QStringLiteral("yyyyMMdd")), "S");
    user("ORFAO", renewed, "S");
    // INATIVO gets a permission on purpose: its refusal must come from the inactive flag and not
    // from a missing permission. SEMPERM is left out and has none.
    for (const char* id : {"ANA", "INATIVO", "RENOVA", "VENCIDO"})
        t.insert(QStringLiteral("PERMISSAO"), {{"CodigoEmp", "07"}, {"Matricula", id}, {"Prioridade", "2"}});
    // No EMPRESA row has the code 05, so this user has a permission that leads to no company.
    t.insert(QStringLiteral("PERMISSAO"), {{"CodigoEmp", "05"}, {"Matricula", "ORFAO"}, {"Prioridade", "1"}});
    // Inserted after the permission for 07, so a list that starts with 01 cannot owe its order to
    // the order of insertion.
    t.insert(QStringLiteral("PERMISSAO"), {{"CodigoEmp", "01"}, {"Matricula", "ANA"}, {"Prioridade", "1"}});
    // The stored text has two backslashes before "logos"; the session is expected to hold one
    // there and to keep the leading pair.
    t.insert(QStringLiteral("PARAMIMP"), {{"LocalAnexo", "\\\\servidor\\\\logos"}});
    // For company 07 only, so that the same user has authorizations in one company and none in the
    // other.
    t.insert(QStringLiteral("AutorizaMatr"), {{"CodigoEmp", "07"}, {"Matricula", "ANA"}, {"Funcao", "0101"}});
    t.insert(QStringLiteral("PARAMAMB"), {{"Usuario", "ANA"}, {"AmbTelas", "S"}});
    t.insert(QStringLiteral("PARAMAMBMR"), {{"Usuario", "ANA"}, {"Modulo", moduleName()}, {"ResAjustada", "N"}});
    // The file points to the database of `t`, so a test that loads it opens a further connection
    // to the same data.
    QVERIFY(writeConnectionFile(folder + QStringLiteral("/FIN.INI"),
                                {QStringLiteral("ORACLE"), t.connectionString(), QStringLiteral("."), QString()}));
}

// The braced name of the SQLite3 ODBC driver: the system's, else one registered
// in a private odbcinst.ini in `dir`; empty when the driver is not installed.
QString sqliteOdbcDriver(const QTemporaryDir& dir)
{
    const QString lib = QStringLiteral("libsqlite3odbc.so");
    const QSettings system(QStringLiteral("/etc/odbcinst.ini"), QSettings::IniFormat);
    // Goes by the library file and not by the section name, since an installation can register the
    // driver under any name. The braces are connection-string syntax that lets the name contain
    // spaces.
    for (const QString& group : system.childGroups())
        if (system.value(group + QStringLiteral("/Driver")).toString().endsWith(lib))
            return u'{' + group + u'}';
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc/", "/usr/lib/aarch64-linux-gnu/odbc/", "/usr/lib/odbc/"}) {
        const QString library = QLatin1String(folder) + lib;
        if (!QFile::exists(library))
            continue;
        QSettings ini(dir.filePath(QStringLiteral("odbcinst.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SQLite3 ODBC Driver/Driver"), library);
        ini.sync();
        qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
        qputenv("ODBCINSTINI", "odbcinst.ini");
        return QStringLiteral("{SQLite3 ODBC Driver}");
    }
    return {};
}

// Returns null when no main window is visible. Visibility matters, because a closed window can
// stay in the list of top-level widgets until it is deleted.
mdiMain* shownMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<mdiMain*>(w); m && m->isVisible())
            return m;
    return nullptr;
}

void closeTopLevels()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    // A window that deletes itself on close only posts its deletion. No event loop runs between
    // the rows, so the posted deletions are carried out here; otherwise old windows would still be
    // found by the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class tst_signin : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void initTestCase()
    {
        // A settings file of its own, so that the user's password settings cannot change the
        // expected validity or number of attempts.
        ProgramSettings::setFilePath(m_settings.filePath(QStringLiteral("program.ini")));
    }
    void cleanup()
    {
        // Windows go first, while the session and its connection still exist; resetSession comes
        // last for the same reason. This also runs after a row that failed halfway.
        closeTopLevels();
        // Both settings that the tests write, Senha/MesesValidade and Senha/Tentativas, are under
        // this group.
        ProgramSettings::remove(QStringLiteral("Senha"));
        setConnectionsFolder(QString());
        resetSession();
    }

    void renewalRule_data()
    {
        QTest::addColumn<QString>("renewal");
        QTest::addColumn<int>("months");
        QTest::addColumn<bool>("renew");
        QTest::newRow("zeros") << "00000000" << 3 << true;
        QTest::newRow("today") << "20240615" << 3 << false;
        // Seen from 15 June 2024, three months back is 15 March. That day still passes; 14 March
        // in the next row does not.
        QTest::newRow("exactly the limit") << "20240315" << 3 << false;
        QTest::newRow("one day past the limit") << "20240314" << 3 << true;
        // With one month the limit is 15 May, so 14 May is one day too old. With three months the
        // same date would pass.
        QTest::newRow("shorter validity") << "20240514" << 1 << true;
        // A value that is not a full date counts as expired, so a damaged row leads to a renewal
        // and not to an entry.
        QTest::newRow("unreadable") << "2024" << 3 << true;
        // The blanks must be cut off before the date is read; otherwise this valid date would fall
        // under the unreadable ones.
        QTest::newRow("blank padded") << "20240601  " << 3 << false;
    }
    void renewalRule()
    {
        QFETCH(QString, renewal);
        QFETCH(int, months);
        // The reference day is passed in and fixed, so the rows hold on every day the test runs.
        QTEST(SignIn::mustRenew(renewal, QDate(2024, 6, 15), months), "renew");
    }

    void noConnectionFiles()
    {
        QTemporaryDir empty;
        setConnectionsFolder(empty.path());
        MessageRecorder rec;
        SignIn s;
        // An empty folder gives an empty list together with one message, not a failure of another
        // kind.
        QVERIFY(s.loadConnections().isEmpty());
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Não existem opções de Conexão. Contacte o Suporte do Aplicativo")});
    }

    void chooseConnection()
    {
        QTemporaryDir folder;
        TempDatabase t;
        seed(t, folder.path());
        // Drops what TempDatabase put into the session, so that SignIn starts without a
        // connection, as the next checks require.
        resetSession();
        setConnectionsFolder(folder.path());
        MessageRecorder rec;
        SignIn s;
        QCOMPARE(s.loadConnections(), QStringList{QStringLiteral("FIN.INI")});
        QVERIFY(!s.connected());
        // The result is optional: no value means that the question could not be asked, which
        // differs from an empty list of companies.
        QVERIFY(!s.companies(QStringLiteral("ANA")));
        QCOMPARE(rec.lastText(), QStringLiteral("É necessário selecionar uma conexão."));

        // A refused file must not spoil the object: the same SignIn connects with the right file
        // just below.
        QVERIFY(!s.chooseConnection(QStringLiteral("NADA.INI")));
        QCOMPARE(rec.lastText(), QStringLiteral("Arquivo inválido"));
        QStringList hints;
        // The callback receives the progress texts. Their order is checked too: first connecting,
        // with the file name, then loading.
        QVERIFY(s.chooseConnection(QStringLiteral("FIN.INI"), [&](const QString& h) { hints << h; }));
        QCOMPARE(hints, (QStringList{QStringLiteral("Conectando ao Servidor de Banco de Dados FIN.INI. Aguarde..."),
                                     QStringLiteral("Carregando programa. Aguarde...")}));
        QVERIFY(s.connected());
        QCOMPARE(session().ServerKind, QStringLiteral("ORACLE"));
        // The connection string of the temporary database has no UID, so the default user applies.
        QCOMPARE(session().DbUser, QStringLiteral("VOVU"));
        // Sorted by code: the permission for 07 was inserted first and still comes second.
        QCOMPARE(*s.companies(QStringLiteral("ANA")), (QStringList{QStringLiteral("01"), QStringLiteral("07")}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("field");
        using F = SignIn::Field;
        // Two blanks, not an empty text: the name is trimmed before it is checked.
        QTest::newRow("empty user") << "  " << kGoodPassword << "07" << QStringList{"Nome não pode estar em branco"} << int(F::User);
        QTest::newRow("empty password") << "ANA" << "" << "07"
                                        << QStringList{"Senha não cadastrada. Favor cadastrar a sua senha."} << int(F::Password);
        // The right letters in the wrong case get a message of their own, different from that for
        // a wrong password further down.
        QTest::newRow("lower-case password") << "ANA" << "senha123" << "07" << QStringList{"Verifique a senha digitada."}
                                             << int(F::Password);
        QTest::newRow("no permission") << "SEMPERM" << kGoodPassword << "07"
                                       << QStringList{"Usuário não possui permissão de acesso cadastrada."} << int(F::User);
        // The permitted range is 1 to 99. This row and the next lie just outside it, and a text
        // that is no number ends in the same message.
        QTest::newRow("company 0") << "ANA" << kGoodPassword << "0"
                                   << QStringList{"Código da empresa inválido, deve ser > 0 e < 100"} << int(F::Company);
        QTest::newRow("company 100") << "ANA" << kGoodPassword << "100"
                                     << QStringList{"Código da empresa inválido, deve ser > 0 e < 100"} << int(F::Company);
        QTest::newRow("company not a number") << "ANA" << kGoodPassword << "x"
                                              << QStringList{"Código da empresa inválido, deve ser > 0 e < 100"} << int(F::Company);
        // On this way in, permissions are looked at before the user row, so an unknown user is
        // told about a missing permission. Start parameters give another message for the same
        // case.
        QTest::newRow("unknown user") << "NINGUEM" << kGoodPassword << "07"
                                      << QStringList{"Usuário não possui permissão de acesso cadastrada."} << int(F::User);
        // This user passes the permission check and fails on the user row. The lower-case name
        // also shows that names are turned into capitals.
        QTest::newRow("inactive user") << "inativo" << kGoodPassword << "07" << QStringList{"Usuário não cadastrado"}
                                       << int(F::User);
        // Has the form of a valid password, so it gets as far as the comparison with the stored
        // hash. The blank at the end of the message is part of the expected text.
        QTest::newRow("wrong password") << "ANA" << "SENHA124" << "07" << QStringList{"Senha inválida do usuário "}
                                        << int(F::Password);
        // 5 is in range, so the refusal comes from the lookup of the company and not from the
        // check of the number.
        QTest::newRow("company not permitted") << "ANA" << kGoodPassword << "5" << QStringList{"Empresa não cadastrada"}
                                               << int(F::Company);
    }
    void refusals()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, company);
        QTemporaryDir folder;
        // The session starts with a user and a company that no row uses, so a value written too
        // early by a refused entry would show.
        TempDatabase t(QStringLiteral("OUTRO"), QStringLiteral("99"));
        seed(t, folder.path());
        MessageRecorder rec;
        SignIn s;
        // No renewal callback is needed: none of the users in these rows has a password that is
        // due.
        QCOMPARE(s.enter(user, password, company, {}), SignIn::Outcome::Refused);
        QTEST(rec.texts(), "messages");
        QTEST(int(s.failedField()), "field");
        // The session keeps its values; nothing is recorded.
        QCOMPARE(session().UserId, QStringLiteral("OUTRO"));
        QCOMPARE(session().CompanyCode, QStringLiteral("99"));
        QCOMPARE(t.count(QStringLiteral("DocNumero")), 0);
    }

    void entersAndFillsTheSession()
    {
        QTemporaryDir folder;
        TempDatabase t;
        seed(t, folder.path());
        MessageRecorder rec;
        SignIn s;
        // Input as a person might type it: the name is trimmed and turned into capitals, and "7"
        // becomes the two-digit code "07" of the tables.
        QCOMPARE(s.enter(QStringLiteral(" ana "), kGoodPassword, QStringLiteral("7"), {}), SignIn::Outcome::Entered);
        QVERIFY(rec.texts().isEmpty());
        const SessionParams& p = session();
        QCOMPARE(p.UserId, QStringLiteral("ANA"));
        QCOMPARE(p.CompanyCode, QStringLiteral("07"));
        QCOMPARE(p.CompanyName, QStringLiteral("Empresa Sete SA"));
        QCOMPARE(s.companyName(), QStringLiteral("Empresa Sete SA"));
        QCOMPARE(p.CompanyShortName, QStringLiteral("SETE"));
        QCOMPARE(p.DefaultCurrency, QStringLiteral("US$"));
        QCOMPARE(p.UsesSales, QStringLiteral("N"));
        QCOMPARE(p.OwnPartnerCode, QStringLiteral("00007"));
        // The priority from the permission row of ANA for company 07. For company 01 that row says
        // 1, so the value also shows that the right permission was read.
        QCOMPARE(p.AccessLevel, QStringLiteral("2"));
        // Stored with a doubled backslash before "logos", expected here with a single one.
        QCOMPARE(p.PrintFolder, QStringLiteral("\\\\servidor\\logos"));
        QVERIFY(p.HasAuthorizations);
        QCOMPARE(p.ArrangeScreens, QStringLiteral("S"));
        QCOMPARE(p.AdjustResolution, QStringLiteral("N"));
        // An entry also records the program version, under the company that was entered.
        QCOMPARE(t.count(QStringLiteral("DocNumero"), QStringLiteral("CodigoEmp = '07'")), 1);
    }

    void renewalBeforeEntering_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("changed");
        QTest::newRow("zeros, changed") << "RENOVA" << true;
        QTest::newRow("zeros, not changed") << "RENOVA" << false;
        QTest::newRow("expired, changed") << "VENCIDO" << true;
    }
    void renewalBeforeEntering()
    {
        QFETCH(QString, user);
        QFETCH(bool, changed);
        QTemporaryDir folder;
        TempDatabase t;
        seed(t, folder.path());
        MessageRecorder rec;
        SignIn s;
        QStringList asked;
        // The callback receives the user and returns whether the password was changed. It changes
        // nothing in the database here, so the outcome depends on its answer alone: true goes on
        // to enter without a second call, false refuses.
        const auto outcome = s.enter(user, kGoodPassword, QStringLiteral("07"), [&](const QString& u) {
            asked << u;
            return changed;
        });
        QCOMPARE(asked, QStringList{user});
        // value(0) gives an empty text when nothing was recorded, so a missing message fails the
        // comparison and does not stop the program.
        QCOMPARE(rec.texts().value(0), QStringLiteral("Senha expirou e deverá ser alterada "));
        QCOMPARE(outcome, changed ? SignIn::Outcome::Entered : SignIn::Outcome::Refused);
        // Checks both directions at once: the session holds the user exactly when the password was
        // changed.
        QCOMPARE(session().UserId == user, changed);
    }
    // The password is four months old, which is too old by default but valid under the twelve
    // months set here.
    void validPasswordIsNotRenewed()
    {
        ProgramSettings::setValue(QStringLiteral("Senha/MesesValidade"), 12);
        QTemporaryDir folder;
        TempDatabase t;
        seed(t, folder.path());
        MessageRecorder rec;
        SignIn s;
        bool asked = false;
        // The callback would answer "changed" and let the user in, so the outcome alone could not
        // show that it was called. That is why `asked` is checked as well.
        QCOMPARE(s.enter(QStringLiteral("VENCIDO"), kGoodPassword, QStringLiteral("07"), [&](const QString&) { return asked = true; }),
                 SignIn::Outcome::Entered);
        QVERIFY(!asked);
    }

    void attemptsLimit_data()
    {
        QTest::addColumn<int>("limit");
        // Zero means that no setting is written, which leaves the default of three attempts.
        QTest::newRow("default") << 0;
        QTest::newRow("five") << 5;
    }
    void attemptsLimit()
    {
        QFETCH(int, limit);
        if (limit)
            ProgramSettings::setValue(QStringLiteral("Senha/Tentativas"), limit);
        const int expected = limit ? limit : 3;
        QCOMPARE(SignIn::attemptLimit(), expected);
        QTemporaryDir folder;
        TempDatabase t;
        seed(t, folder.path());
        MessageRecorder rec;
        SignIn s;
        // Makes one failure fewer than the limit, alternating between a wrong password and an
        // inactive user. With five attempts these are ANA, INATIVO, ANA, INATIVO. The count
        // therefore belongs to the SignIn object and not to one user.
        for (int i = 1; i < expected; ++i)
            QCOMPARE(s.enter(i % 2 ? QStringLiteral("ANA") : QStringLiteral("INATIVO"), QStringLiteral("ERRADA12"),
                             QStringLiteral("07"), {}),
                     SignIn::Outcome::Refused);
        // Checks that do not reach the user row do not count.
        QCOMPARE(s.enter(QStringLiteral("ANA"), QString(), QStringLiteral("07"), {}), SignIn::Outcome::Refused);
        // The entry with the empty password was refused but not counted: with the default limit
        // this is still 2.
        QCOMPARE(s.failedAttempts(), expected - 1);
        // Forgets the earlier refusals, so that the next comparison sees only the messages of the
        // last attempt.
        rec.clear();
        // The attempt that reaches the limit first reports its own reason and then the lock, so
        // two messages are expected in this order.
        QCOMPARE(s.enter(QStringLiteral("ANA"), QStringLiteral("ERRADA12"), QStringLiteral("07"), {}), SignIn::Outcome::Locked);
        QCOMPARE(rec.texts(), (QStringList{QStringLiteral("Senha inválida do usuário "),
                                           QStringLiteral("Usuário não autorizado, número de tentativas excedido.")}));
        QCOMPARE(rec.requests().last().title, QStringLiteral("Sinto muito!!!"));
    }

    void versionRecordUpdatesItsRow()
    {
        TempDatabase t(QStringLiteral("ANA"), QStringLiteral("07"));
        MessageRecorder rec;
        RecordProgramVersion(programCode());
        // Puts an outdated text into the row, so that the second call has something to correct.
        // The count of 1 then shows that it updated the row and did not add another.
        t.db().execute(QStringLiteral("UPDATE DocNumero SET Numero = 'velha'"));
        RecordProgramVersion(programCode());
        QCOMPARE(t.count(QStringLiteral("DocNumero")), 1);
        Recordset rs = t.db().query(QStringLiteral("SELECT CodigoEmp, Codigo, Numero FROM DocNumero"));
        QVERIFY(rs.next());
        // Trimmed because columns of fixed width can return their values padded with blanks.
        QCOMPARE(rs.text(QStringLiteral("CodigoEmp")).trimmed(), QStringLiteral("07"));
        QCOMPARE(rs.text(QStringLiteral("Codigo")).trimmed(), programCode());
        QCOMPARE(rs.text(QStringLiteral("Numero")).trimmed(), ProgramVersionText());
        // The record is kept for each company: the same program code under another company adds a
        // second row.
        session().CompanyCode = QStringLiteral("01");
        RecordProgramVersion(programCode());
        QCOMPARE(t.count(QStringLiteral("DocNumero")), 2);
        QVERIFY(rec.texts().isEmpty());
    }

    // Another connection writing: the version record says the row is locked.
    void versionRecordUnderALock()
    {
        const int busy = Database::busyTimeoutMs();
        // A short wait, so that the blocked write gives up after 50 ms. It is in force while both
        // connections open and is put back right after, because the value is shared by the whole
        // process and would reach later tests.
        Database::setBusyTimeoutMs(50);
        TempDatabase t(QStringLiteral("ANA"), QStringLiteral("07"));
        auto other = Database::open(t.connectionString());
        Database::setBusyTimeoutMs(busy);
        // SQLite allows one writer at a time. The open insert therefore blocks every other write
        // to the file, although it concerns a different company and code.
        other->beginTrans();
        other->execute(QStringLiteral("INSERT INTO DocNumero (CodigoEmp, Codigo, Numero) VALUES ('99', 'OUTRO', '1')"));
        MessageRecorder rec;
        RecordProgramVersion(programCode());
        // Two messages in a fixed order: first the one about the locked record, then the error of
        // the database itself.
        QCOMPARE(rec.count(), 2);
        QCOMPARE(rec.texts().value(0), QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"));
        QVERIFY(rec.texts().value(1).contains(QStringLiteral("Error #")));
        // Ends the lock and takes the other insert back, so the count of 0 below shows that
        // neither connection left a row.
        other->rollback();
        // The failed write must not leave its own transaction open, or later writes on this
        // connection would become part of it.
        QVERIFY(!t.db().inTransaction());
        QCOMPARE(t.count(QStringLiteral("DocNumero")), 0);
    }

    void firstCompanyAndSessionParams()
    {
        QTemporaryDir folder;
        TempDatabase t(QStringLiteral("ANA"), QString());
        seed(t, folder.path());
        MessageRecorder rec;
        // The lowest permitted code for the session's user, not the first one inserted. The test
        // then sets the company itself, because LoadSessionParams works with the user and company
        // it finds in the session.
        QCOMPARE(GetFirstCompany(), QStringLiteral("01"));
        session().CompanyCode = QStringLiteral("01");
        QVERIFY(LoadSessionParams());
        QCOMPARE(session().CompanyName, QStringLiteral("Empresa Um Ltda"));
        // Not the 1 of the permission row: after LoadSessionParams alone the level is 0, whereas
        // an entry through SignIn ends with the priority of the permission.
        QCOMPARE(session().AccessLevel, QStringLiteral("0"));
        QCOMPARE(session().CollectionAddress, QStringLiteral("Rua A"));
        QCOMPARE(session().PaymentAddress, QStringLiteral("Rua B"));
        QVERIFY(!session().HasAuthorizations);   // authorised for 07 only
        // No PARAMAMB or PARAMAMBMR row: the fields stay empty.
        session().UserId = QStringLiteral("VENCIDO");
        session().CompanyCode = QStringLiteral("07");
        QVERIFY(LoadSessionParams());
        QCOMPARE(session().ArrangeScreens, QString());
        QCOMPARE(session().AdjustResolution, QString());
        // The print folder does not depend on the user, so it is filled even for one without
        // screen settings.
        QCOMPARE(session().PrintFolder, QStringLiteral("\\\\servidor\\logos"));
        session().UserId = QStringLiteral("ANA");
        // ANA has no permission for 05, and there is no such company either.
        session().CompanyCode = QStringLiteral("05");
        QVERIFY(!LoadSessionParams());
        // The recorder covers all three loads, so the two successful ones gave no message.
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Verifique parâmetros de conexão e permissão de acesso.")});
    }

    // Start by the suite's menu program: user, company and settings file.
    void startWithParameters_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("company");
        QTest::newRow("given company") << QStringList{"ANA", "7", "FIN.INI"} << QStringList{} << "07";
        // An empty company stands for the first permitted one. The lower-case name must again find
        // the user ANA.
        QTest::newRow("first company") << QStringList{"ana", "", "FIN.INI"} << QStringList{} << "01";
        QTest::newRow("missing file") << QStringList{"ANA", "07", "OUTRO.INI"} << QStringList{"Arquivo inválido"} << "";
        // Here the user row is checked before the permissions, so an unknown user is reported as
        // not registered; SignIn reports a missing permission for the same name.
        QTest::newRow("unknown user") << QStringList{"NINGUEM", "07", "FIN.INI"} << QStringList{"Usuário não cadastrado"} << "";
        QTest::newRow("inactive user") << QStringList{"INATIVO", "07", "FIN.INI"} << QStringList{"Usuário não cadastrado"} << "";
        QTest::newRow("no permission") << QStringList{"SEMPERM", "", "FIN.INI"}
                                       << QStringList{"Usuário não possui permissão de acesso cadastrada."} << "";
        QTest::newRow("company not permitted") << QStringList{"ANA", "05", "FIN.INI"}
                                               << QStringList{"Verifique parâmetros de conexão e permissão de acesso."} << "";
        // The permission alone gets this user past the search for a first company; the start then
        // fails on the missing company row. SEMPERM above already fails at the search, with a
        // different message.
        QTest::newRow("permitted only for a missing company") << QStringList{"ORFAO", "", "FIN.INI"}
                                                             << QStringList{"Verifique parâmetros de conexão e permissão de acesso."} << "";
        QTest::newRow("company out of range") << QStringList{"ANA", "100", "FIN.INI"}
                                              << QStringList{"Código da empresa inválido, deve ser > 0 e < 100"} << "";
    }
    void startWithParameters()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, messages);
        QFETCH(QString, company);
        QTemporaryDir folder;
        TempDatabase t;
        seed(t, folder.path());
        // Drops the connection that TempDatabase put into the session, so that Main has to open
        // the one named in the file.
        resetSession();
        MessageRecorder rec;
        // Prepended in reverse, so the list ends up as program name, --connections, folder, user,
        // company, file.
        args.prepend(folder.path());
        args.prepend(QStringLiteral("--connections"));
        args.prepend(QStringLiteral("finconsulta"));
        const StartParameters sp = parseStartParameters(args);
        QVERIFY(sp.given);
        const bool started = Main(sp);
        QCOMPARE(rec.texts(), messages);
        // A start succeeds exactly when the row expects no message, so the table needs no column
        // for the result.
        QCOMPARE(started, messages.isEmpty());
        mdiMain* main = shownMainWindow();
        QCOMPARE(main != nullptr, started);
        // The version is recorded only once the company row is found.
        {
            // A connection of its own, because a refused start may leave none in the session. The
            // block closes it before the windows are closed.
            const auto own = Database::open(t.connectionString());
            Recordset rs = own->query(QStringLiteral("SELECT COUNT(*) FROM DocNumero"));
            QVERIFY(rs.next());
            QCOMPARE(int(rs.number(0)), started ? 1 : 0);
        }
        if (started) {
            QCOMPARE(session().CompanyCode, company);
            QCOMPARE(session().DbUser, QStringLiteral("VOVU"));
            QVERIFY(!session().StartMode.isEmpty());
            // Narrows the count to the expected company: the one row must be recorded under the
            // company that was entered, also when it was chosen as the first.
            Recordset rs = session().db().query(QStringLiteral("SELECT COUNT(*) FROM DocNumero WHERE CodigoEmp = ?"), {company});
            QVERIFY(rs.next());
            QCOMPARE(int(rs.number(0)), 1);
        }
        // Closes the main window while the database and its folder still exist. cleanup runs only
        // after these local objects are gone.
        closeTopLevels();
    }

    // A database that cannot be opened stops start-up with the error box: no main window.
    void failedOpeningStopsStartUp()
    {
        // SQLite creates a missing file but not missing folders, so a path below "sem/pasta"
        // cannot be opened. The settings file itself is valid, which moves the failure to the
        // opening.
        QTemporaryDir folder;
        QVERIFY(writeConnectionFile(folder.filePath(QStringLiteral("FORA.INI")),
                                    {QStringLiteral("ORACLE"),
                                     QStringLiteral("Driver=SQLite3;Database=") + folder.filePath(QStringLiteral("sem/pasta/x.db")),
                                     QStringLiteral("."), QString()}));
        resetSession();
        MessageRecorder rec;
        QVERIFY(!Main(parseStartParameters({QStringLiteral("finconsulta"), QStringLiteral("--connections"), folder.path(),
                                            QStringLiteral("ANA"), QStringLiteral("07"), QStringLiteral("FORA.INI")})));
        QCOMPARE(rec.count(), 1);
        QVERIFY(rec.lastText().contains(QStringLiteral("Error #")));
        QVERIFY(!shownMainWindow());
        // A failed opening must leave no connection object behind that later code could take for
        // an open one.
        QVERIFY(!session().database);
    }

    void signInThroughOdbc()
    {
        QTemporaryDir folder;
        const QString driver = sqliteOdbcDriver(folder);
        if (driver.isEmpty())
            QSKIP("the SQLite ODBC driver is not installed (scripts/setup installs it)");
        TempDatabase t;
        seed(t, folder.path());
        // The same data as FIN.INI but reached through the ODBC driver, so what differs from the
        // other tests is the engine.
        QVERIFY(writeConnectionFile(folder.filePath(QStringLiteral("ODBC.INI")),
                                    {QStringLiteral("ORACLE"), QStringLiteral("Driver=%1;Database=%2").arg(driver, t.path()),
                                     QStringLiteral("."), QString()}));
        resetSession();
        setConnectionsFolder(folder.path());
        MessageRecorder rec;
        SignIn s;
        QVERIFY(s.chooseConnection(QStringLiteral("ODBC.INI")));
        QCOMPARE(session().db().engine(), Engine::Odbc);
        // A wrong password first, then the right one on the same object: a refusal below the limit
        // does not stand in the way of the next attempt.
        QCOMPARE(s.enter(QStringLiteral("ANA"), QStringLiteral("SENHA124"), QStringLiteral("07"), {}), SignIn::Outcome::Refused);
        QCOMPARE(s.enter(QStringLiteral("ANA"), kGoodPassword, QStringLiteral("7"), {}), SignIn::Outcome::Entered);
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Senha inválida do usuário ")});
        QCOMPARE(session().CompanyName, QStringLiteral("Empresa Sete SA"));
        QVERIFY(session().HasAuthorizations);
        {
            // The block ends the recordset before resetSession closes the connection that it reads
            // from.
            Recordset rs = session().db().query(QStringLiteral("SELECT Numero FROM DocNumero WHERE CodigoEmp = '07'"));
            QVERIFY(rs.next());
            QCOMPARE(rs.text(0).trimmed(), ProgramVersionText());
        }
        // Closes the ODBC connection here, while the database file and its folder still exist.
        resetSession();
    }

    // The sign-in window, typed through, on a demo database the generator builds.
    void demoUserReachesTheMainWindow()
    {
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("demo.db"));
        QProcess generator;
        // Builds the database with the real generator, so this test also depends on what that
        // program writes. Its error output becomes the message when it fails or takes longer than
        // two minutes.
        generator.start(QStringLiteral(FIN_BINARY_DIR "/finconsulta-demo"), {copy});
        QVERIFY2(generator.waitForFinished(120000) && generator.exitCode() == 0, generator.readAllStandardError().constData());
        QVERIFY(writeConnectionFile(folder.filePath(QStringLiteral("DEMO.INI")),
                                    {QStringLiteral("ORACLE"), QStringLiteral("Driver=SQLite3;Database=") + copy,
                                     QStringLiteral("."), QString()}));
        setConnectionsFolder(folder.path());
        resetSession();
        MessageRecorder rec;
        // Without arguments Main opens the sign-in window and returns true before anybody has
        // signed in.
        QVERIFY(Main(parseStartParameters({QStringLiteral("finconsulta")})));
        MDIMainLog* w = nullptr;
        // Main does not hand out the window, so it is looked up among the top-level widgets.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<MDIMainLog*>(top))
                w = s;
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->flConexao->count(), 1);
        // Exposed is not enough: the hints follow the keyboard focus, and a window gets the focus
        // only when it is active.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Return on the only entry of the list opens the connection before the call comes back, so
        // the session can be checked at once.
        QTest::keyClick(w->flConexao, Qt::Key_Return);
        QVERIFY(session().database);
        // Each field shows its hint while it has the focus.
        QCOMPARE(w->lblComentario->text(), QStringLiteral("Informe o seu nome/matrícula (até 15 caracteres)"));
        QTest::keyClicks(w->txtNome, QStringLiteral("admin"));
        QTest::keyClick(w->txtNome, Qt::Key_Return);
        // The typed name was in small letters; the field itself shows it in capitals once it is
        // left.
        QCOMPARE(w->txtNome->text(), QStringLiteral("ADMIN"));
        QCOMPARE(w->lblComentario->text(), QStringLiteral("Informe a sua senha (até 8 caracteres)"));
        QTest::keyClicks(w->txtSenha, QStringLiteral("ADMIN123"));   // the demo administrator (README)
        QTest::keyClick(w->txtSenha, Qt::Key_Return);
        // The companies are in the list only after name and password have been passed, so this has
        // to come before Return on the company field.
        QVERIFY(w->cboEmpresa->count() > 0);
        QCOMPARE(w->lblComentario->text(), QStringLiteral("Informe o Código da empresa (Até 2 dígitos)"));
        QTest::keyClick(w->cboEmpresa, Qt::Key_Return);
        // The only boxes on the way in are the demo user's notifications.
        for (const QString& text : rec.texts())
            QVERIFY2(!text.contains(QStringLiteral("Error #")) && !text.contains(QStringLiteral("inválid")), qPrintable(text));
        // The sign-in window is hidden but not yet deleted, which is why its fields can still be
        // read below.
        QVERIFY(!w->isVisible());
        mdiMain* main = shownMainWindow();
        QVERIFY(main);
        QCOMPARE(session().UserId, QStringLiteral("ADMIN"));
        // Nothing was picked in the list, so the first company has to be the one that is entered.
        QCOMPARE(session().CompanyCode, w->cboEmpresa->itemText(0));
        QVERIFY(!w->lblNomeEmpresa->text().isEmpty());
        // Window first, then the posted deletions, then the session: the main window must be gone
        // before its connection is closed, and all of it before the folder with the database is
        // removed.
        main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetSession();
    }
};

// A full application with widgets, since these tests show and operate real windows.
QTEST_MAIN(tst_signin)
#include "tst_signin.moc"
