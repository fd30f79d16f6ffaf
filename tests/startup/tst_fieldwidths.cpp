// The start-up windows show their codes, names and hints whole.
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "startup/FieldWidths.h"
#include "startup/MDIMainLog.h"
#include "startup/frmAltSen.h"
#include "startup/frmConfiguracao.h"
#include "startup/modGeral.h"

#include "support/MessageRecorder.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace fin;
using fin::test::MessageRecorder;

namespace {

const QString kLongConnection = QStringLiteral("FINANCEIRO_MATRIZ.INI");

std::unique_ptr<QWidget> makeWindow(const QString& kind)
{
    if (kind == QLatin1String("sign-in"))
        return std::make_unique<MDIMainLog>();
    if (kind == QLatin1String("password"))
        return std::make_unique<frmAltSen>(QStringLiteral("ANA"));
    return std::make_unique<frmConfiguracao>();
}

// The room a line edit or combo box gives its text, the frame and Qt's inner margins taken off.
int textRoom(QWidget* w)
{
    const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
    int room = w->width() - 2 * frame - 4;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        room = combo->lineEdit()->width() - 4;
    else if (auto* label = qobject_cast<QLabel*>(w))
        room = label->contentsRect().width() - 2 * label->margin();
    return room;
}

} // namespace

class tst_fieldwidths : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        ProgramSettings::setFilePath(m_dir.filePath(QStringLiteral("program.ini")));
        QFile(m_dir.filePath(kLongConnection)).open(QIODevice::WriteOnly);
        setConnectionsFolder(m_dir.path());
    }
    void cleanupTestCase() { setConnectionsFolder(QString()); }

    void contentIsShownWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("content");
        QTest::newRow("user code") << "sign-in" << "txtNome" << QString(15, QLatin1Char('W'));
        QTest::newRow("password") << "sign-in" << "txtSenha" << QString(8, QLatin1Char('W'));
        QTest::newRow("company code") << "sign-in" << "cboEmpresa" << "99";
        QTest::newRow("company name") << "sign-in" << "lblNomeEmpresa"
                                      << "Companhia Brasileira de Comércio Exterior e Distribuição Ltda";
        QTest::newRow("connecting hint") << "sign-in" << "lblComentário"
                                         << "Conectando ao Servidor de Banco de Dados " + kLongConnection + ". Aguarde...";
        QTest::newRow("user hint") << "sign-in" << "lblComentário" << "Informe o seu nome/matrícula (até 15 caracteres)";
        QTest::newRow("current password") << "password" << "txtSenhaAnterior" << QString(8, QLatin1Char('W'));
        QTest::newRow("new password") << "password" << "txtSenhaAtual" << QString(8, QLatin1Char('W'));
        QTest::newRow("password hint") << "password" << "lblComentário" << "Informe a Senha atual do Usuário ";
        QTest::newRow("server kind") << "editor" << "txtServidor" << "SYBASEANY";
        QTest::newRow("connection string") << "editor" << "txtConexão"
                                           << "Driver=SQLite3;Database=/home/financeiro/dados/financeiro.db";
        QTest::newRow("decimal separator") << "editor" << "txtIndicativo" << "W";
        QTest::newRow("folder hint") << "editor" << "lblComentário"
                                     << "Selecione o caminho onde se encontra o arquivo de configurações.";
        QTest::newRow("decimal hint") << "editor" << "lblComentário"
                                      << "Informe o símbolo de separação decimal do Banco de Dados.";
    }
    void contentIsShownWhole()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, content);
        resetSession();
        MessageRecorder rec;
        const std::unique_ptr<QWidget> w = makeWindow(window);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* target = w->findChild<QWidget*>(field);
        QVERIFY(target);
        const int needed = target->fontMetrics().horizontalAdvance(content);
        QVERIFY2(textRoom(target) >= needed, qPrintable(QStringLiteral("%1 < %2").arg(textRoom(target)).arg(needed)));
    }
};

QTEST_MAIN(tst_fieldwidths)
#include "tst_fieldwidths.moc"
