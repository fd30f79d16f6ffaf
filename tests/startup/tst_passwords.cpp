// Password hashing, the password checks and the password change.
#include "db/Database.h"
#include "services/ModConec.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"
#include "startup/frmAltSen.h"

#include "support/Fixture.h"
#include "support/MessageRecorder.h"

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
    void initTestCase() { Database::setBusyTimeoutMs(50); }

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
    // Published PBKDF2-HMAC-SHA256 vectors ("password", "salt"), written in the stored
    // form: the algorithm is the standard one and the count is read from the form.
    void knownVectors_data()
    {
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("1") << 1 << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
        QTest::newRow("2") << 2 << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
        QTest::newRow("4096") << 4096 << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    }
    void knownVectors()
    {
        QFETCH(int, iterations);
        QFETCH(QByteArray, key);
        const QString stored = QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                                   .arg(iterations)
                                   .arg(QString::fromLatin1(QByteArray("salt").toBase64()),
                                        QString::fromLatin1(QByteArray::fromHex(key).toBase64()));
        QVERIFY(VerifyPassword(QStringLiteral("password"), stored));
        QVERIFY(!VerifyPassword(QStringLiteral("passwore"), stored));
        QVERIFY(!VerifyPassword(QStringLiteral("password"), QString(stored).replace(
            QStringLiteral("$%1$").arg(iterations), QStringLiteral("$%1$").arg(iterations + 1))));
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
};

QTEST_MAIN(tst_passwords)
#include "tst_passwords.moc"
