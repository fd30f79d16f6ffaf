// Password hashing, the password checks and the password change.
#include "db/Database.h"
#include "platform/ButtonKeys.h"
#include "services/ModConec.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"
#include "startup/frmAltSen.h"

#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace fin;
using fin::test::MessageRecorder;
using fin::test::TempDatabase;

namespace {

const QString kCurrent = QStringLiteral("ATUAL123");

QString storedPassword(TempDatabase& t, const QString& user)
{
    Recordset rs = t.db().query(QStringLiteral("SELECT AMATR_SENHA, AMATR_RENOVA FROM GRLAMATR WHERE AMATR_MATRICULA = ?"),
                                {user.leftJustified(15)});
    return rs.next() ? rs.text(0) : QString();
}

QString renewalOf(TempDatabase& t, const QString& user)
{
    Recordset rs = t.db().query(QStringLiteral("SELECT AMATR_RENOVA FROM GRLAMATR WHERE AMATR_MATRICULA = ?"),
                                {user.leftJustified(15)});
    return rs.next() ? rs.text(0).trimmed() : QString();
}

void seed(TempDatabase& t)
{
    static const QString hash = HashPassword(kCurrent);
    t.insert(QStringLiteral("EMPRESA"), {{"Codigo", "01"}, {"Nome", "Empresa Um"}});
    t.insert(QStringLiteral("GRLAMATR"), {{"AMATR_MATRICULA", "ANA"}, {"AMATR_SENHA", hash},
                                          {"AMATR_RENOVA", "00000000"}, {"AMATR_STS_ATIVA", "S"}});
}

} // namespace

class tst_passwords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Database::setBusyTimeoutMs(50);
        installEnterPressesButtons();   // as the program does at start
    }

    void hashRoundTrip()
    {
        const QString a = HashPassword(kCurrent);
        const QString b = HashPassword(kCurrent);
        QVERIFY(a != b);                          // a fresh salt each time
        QVERIFY(!a.contains(kCurrent));
        QVERIFY(a.startsWith(QStringLiteral("pbkdf2-sha256$")));
        QVERIFY(VerifyPassword(kCurrent, a));
        QVERIFY(VerifyPassword(kCurrent, b));
        QVERIFY(VerifyPassword(kCurrent, a + QStringLiteral("   ")));   // CHAR padding
        QVERIFY(!VerifyPassword(QStringLiteral("ATUAL124"), a));
        QVERIFY(!VerifyPassword(QString(), a));
    }
    // Published PBKDF2-HMAC-SHA256 vectors (the first 32 bytes of the longer ones):
    // the derivation is the standard one.
    void knownVectors_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("1") << QByteArray("password") << QByteArray("salt") << 1
                           << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
        QTest::newRow("2") << QByteArray("password") << QByteArray("salt") << 2
                           << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
        QTest::newRow("4096") << QByteArray("password") << QByteArray("salt") << 4096
                              << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        QTest::newRow("80000") << QByteArray("Password") << QByteArray("NaCl") << 80000
                               << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56");
    }
    void knownVectors()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, key);
        QCOMPARE(Pbkdf2Sha256(password, salt, iterations).toHex(), key);
    }
    // The count is read from the stored form: the published vector verifies, the
    // same key under another count does not.
    void storedFormCarriesItsCount()
    {
        const auto stored = [](int iterations) {
            return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                .arg(iterations)
                .arg(QString::fromLatin1(QByteArray("NaCl").toBase64()),
                     QString::fromLatin1(QByteArray::fromHex("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56")
                                             .toBase64()));
        };
        QVERIFY(VerifyPassword(QStringLiteral("Password"), stored(80000)));
        QVERIFY(!VerifyPassword(QStringLiteral("Passwore"), stored(80000)));
        QVERIFY(!VerifyPassword(QStringLiteral("Password"), stored(80001)));
    }
    // A stored count outside the range is a wrong password, even with the right
    // key: far below it the hash is cheap to guess, far above it the sign-in
    // would hang (2,147,483,647 iterations take most of an hour).
    void iterationBounds_data()
    {
        QTest::addColumn<qint64>("iterations");
        QTest::addColumn<QByteArray>("key");   // hex; empty: derived here
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one") << qint64(1) << QByteArray() << false;
        QTest::newRow("below the lowest") << qint64(9999) << QByteArray() << false;
        QTest::newRow("the lowest") << qint64(10000) << QByteArray() << true;
        QTest::newRow("what the program writes") << qint64(kPasswordIterations) << QByteArray() << true;
        // Keys of the highest counts, derived once elsewhere (each takes a second or two).
        QTest::newRow("the highest") << qint64(1000000)
                                     << QByteArray("b1d424f21d30a6bff3d7300c60d5a460ea45520104fb248c70717d92b3482e2c") << true;
        QTest::newRow("above the highest") << qint64(1000001)
                                           << QByteArray("d42b74481563f3df05f0149e092ad844d6b631b9f245492baa100319434f4af3") << false;
        QTest::newRow("largest int") << qint64(2147483647) << QByteArray(64, '0') << false;
        QTest::newRow("beyond int") << qint64(4294967297) << QByteArray(64, '0') << false;
        QTest::newRow("zero") << qint64(0) << QByteArray(64, '0') << false;
        QTest::newRow("negative") << qint64(-60000) << QByteArray(64, '0') << false;
    }
    void iterationBounds()
    {
        QFETCH(qint64, iterations);
        QFETCH(QByteArray, key);
        const QByteArray salt("0123456789abcdef");
        const QByteArray derived = key.isEmpty() ? Pbkdf2Sha256(kCurrent.toUtf8(), salt, int(iterations)) : QByteArray::fromHex(key);
        const QString stored = QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                                   .arg(iterations)
                                   .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derived.toBase64()));
        QTEST(VerifyPassword(kCurrent, stored), "accepted");
    }
    void unusableStoredForms_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "";
        QTest::newRow("clear text") << "ATUAL123";
        QTest::newRow("other scheme") << "md5$1$abc$def";
        QTest::newRow("bad count") << "pbkdf2-sha256$x$AAAA$AAAA";
        QTest::newRow("short key") << "pbkdf2-sha256$10$AAAAAAAA$AAAA";
    }
    void unusableStoredForms()
    {
        QFETCH(QString, stored);
        QVERIFY(!VerifyPassword(kCurrent, stored));
        QVERIFY(!VerifyPassword(stored, stored));
    }

    void checkPasswordText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters and digits") << "ABC12345" << true << "";
        QTest::newRow("empty") << "" << false << "Senha não cadastrada. Favor cadastrar a sua senha.";
        QTest::newRow("lower case") << "abc12345" << false << "Verifique a senha digitada.";
        QTest::newRow("sign") << "ABC-1234" << false << "Verifique a senha digitada.";
        QTest::newRow("accent") << QStringLiteral("ÁBC12345") << false << "Verifique a senha digitada.";
    }
    void checkPasswordText()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        MessageRecorder rec;
        QTEST(CheckPasswordText(text), "ok");
        QCOMPARE(rec.lastText(), message);
    }

    void newPasswordRules_data()
    {
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("passes") << "NOVA4567" << QStringList{};
        QTest::newRow("seven characters") << "NOVA456" << QStringList{"A senha deverá ser de 8 posições."};
        QTest::newRow("nine characters") << "NOVA45678" << QStringList{"A senha deverá ser de 8 posições."};
        QTest::newRow("eight digits") << "12345678" << QStringList{"A senha deverá pelo menos um caráter alfabético."};
        QTest::newRow("lower case only") << "novasenh" << QStringList{"A senha deverá pelo menos um caráter alfabético."};
        QTest::newRow("eight letters") << "NOVASENH" << QStringList{"A senha deverá pelo menos um caráter numérico."};
        QTest::newRow("digit first") << "1NOVA456" << QStringList{"A primeira posição deverá ser alfabética e maiúscula."};
        QTest::newRow("lower case first") << "nOVA4567" << QStringList{"A primeira posição deverá ser alfabética e maiúscula."};
        const QString invalid = QStringLiteral("Senha inválida, favor informe a senha de oito(8) posições usando "
                                               "(ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890)");
        QTest::newRow("lower-case letter inside") << "NOVa4567" << QStringList{"Verifique a senha digitada.", invalid};
        QTest::newRow("sign inside") << "NOV#4567" << QStringList{"Verifique a senha digitada.", invalid};
        QTest::newRow("same as current") << kCurrent
                                         << QStringList{"A nova senha deverá ser diferente a atual, verifique e corrija"};
    }
    void newPasswordRules()
    {
        QFETCH(QString, fresh);
        QFETCH(QStringList, messages);
        TempDatabase t;
        seed(t);
        MessageRecorder rec;
        PasswordChange change(QStringLiteral("ANA"));
        QVERIFY(change.checkCurrent(kCurrent));
        QCOMPARE(change.checkNew(fresh), messages.isEmpty());
        QCOMPARE(rec.texts(), messages);
    }

    void currentPassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("right") << "ANA" << kCurrent << "";
        QTest::newRow("wrong") << "ANA" << "ATUAL124" << "Senha atual não confere";
        QTest::newRow("unknown user") << "BETO" << kCurrent << "Matrícula não cadastrada, verifique e corrija.";
    }
    void currentPassword()
    {
        QFETCH(QString, user);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TempDatabase t;
        seed(t);
        MessageRecorder rec;
        PasswordChange change(user);
        QCOMPARE(change.checkCurrent(typed), message.isEmpty());
        QCOMPARE(rec.lastText(), message);
    }

    void confirmWritesHashAndRenewal()
    {
        TempDatabase t;
        seed(t);
        MessageRecorder rec;
        PasswordChange change(QStringLiteral("ANA"));
        QVERIFY(change.confirm(kCurrent, QStringLiteral("NOVA4567")));
        QVERIFY(rec.texts().isEmpty());
        const QString stored = storedPassword(t, QStringLiteral("ANA"));
        QVERIFY(VerifyPassword(QStringLiteral("NOVA4567"), stored));
        QVERIFY(!stored.contains(QStringLiteral("NOVA4567")));
        QCOMPARE(renewalOf(t, QStringLiteral("ANA")), GetServerDateTime().toString(QStringLiteral("yyyyMMdd")));
        // A wrong current password writes nothing.
        QVERIFY(!change.confirm(kCurrent, QStringLiteral("OUTRA123")));
        QCOMPARE(storedPassword(t, QStringLiteral("ANA")), stored);
    }

    void lockedWriteRollsBack()
    {
        TempDatabase t;
        seed(t);
        const QString before = storedPassword(t, QStringLiteral("ANA"));
        auto other = Database::open(t.connectionString());
        other->beginTrans();
        other->execute(QStringLiteral("UPDATE GRLAMATR SET AMATR_NOME = 'X'"));
        MessageRecorder rec;
        PasswordChange change(QStringLiteral("ANA"));
        QVERIFY(!change.confirm(kCurrent, QStringLiteral("NOVA4567")));
        QVERIFY(rec.count() >= 2);
        QCOMPARE(rec.texts().first(), QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"));
        QVERIFY(!t.db().inTransaction());
        other->rollback();
        QCOMPARE(storedPassword(t, QStringLiteral("ANA")), before);
        QCOMPARE(renewalOf(t, QStringLiteral("ANA")), QStringLiteral("00000000"));
    }

    // A lock on the user's row, held by another connection, is reported as a lock
    // both when the current password is read and when the new one is written.
    void lockedReadIsReportedAsALock()
    {
        TempDatabase t;
        seed(t);
        // Readers wait only for an exclusive lock of a rollback-journal file: the
        // other connection, alone on the file, leaves WAL and takes that lock.
        session().setDatabase(nullptr);
        auto other = Database::open(t.connectionString());
        other->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        other->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        fin::test::openSessionOn(t.path(), QStringLiteral("ADMIN"), QStringLiteral("01"));
        MessageRecorder rec;
        PasswordChange change(QStringLiteral("ANA"));
        QVERIFY(!change.checkCurrent(kCurrent));
        QCOMPARE(rec.texts().value(0), QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"));
        QVERIFY(rec.texts().value(1).contains(QStringLiteral("Error #")));
        QCOMPARE(rec.count(), 2);
        other->execute(QStringLiteral("ROLLBACK"));
        // Free again, the same check passes.
        rec.clear();
        QVERIFY(change.checkCurrent(kCurrent));
        QVERIFY(rec.texts().isEmpty());
    }

    void dialogIsWired()
    {
        TempDatabase t;
        seed(t);
        MessageRecorder rec;
        frmAltSen dialog(QStringLiteral("ANA"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Alterar Senha"));
        QCOMPARE(dialog.txtSenhaAnterior->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.txtSenhaAtual->maxLength(), 8);
        dialog.cmdVerSN->click();
        QCOMPARE(dialog.txtSenhaAtual->echoMode(), QLineEdit::Normal);
        QTest::keyClicks(dialog.txtSenhaAnterior, kCurrent);
        QTest::keyClick(dialog.txtSenhaAnterior, Qt::Key_Return);
        QTest::keyClicks(dialog.txtSenhaAtual, QStringLiteral("NOVA4567"));
        QTest::keyClick(dialog.txtSenhaAtual, Qt::Key_Return);
        QVERIFY(rec.texts().isEmpty());
        dialog.cmdConfirma->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(VerifyPassword(QStringLiteral("NOVA4567"), storedPassword(t, QStringLiteral("ANA"))));
    }

    // The whole change by keyboard: Enter in each field, then Enter on the
    // focused "&Confirma" (or "&Fim") presses it.
    void dialogByKeyboard_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirma") << true;
        QTest::newRow("fim") << false;
    }
    void dialogByKeyboard()
    {
        QFETCH(bool, confirm);
        TempDatabase t;
        seed(t);
        const QString before = storedPassword(t, QStringLiteral("ANA"));
        MessageRecorder rec;
        frmAltSen dialog(QStringLiteral("ANA"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.txtSenhaAnterior->setFocus();
        QTest::keyClicks(dialog.txtSenhaAnterior, kCurrent);
        QTest::keyClick(dialog.txtSenhaAnterior, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog.txtSenhaAtual);
        QTest::keyClicks(dialog.txtSenhaAtual, QStringLiteral("NOVA4567"));
        QTest::keyClick(dialog.txtSenhaAtual, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog.cmdConfirma);
        QPushButton* button = confirm ? dialog.cmdConfirma : dialog.cmdFim;
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QVERIFY(rec.texts().isEmpty());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(confirm ? QDialog::Accepted : QDialog::Rejected));
        const QString after = storedPassword(t, QStringLiteral("ANA"));
        QCOMPARE(VerifyPassword(QStringLiteral("NOVA4567"), after), confirm);
        QCOMPARE(after == before, !confirm);
    }
};

QTEST_MAIN(tst_passwords)
#include "tst_passwords.moc"
