// Creates the demo database: finconsulta-demo PATH [--instalments N] [--seed S]
#include "demo/DemoData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <exception>

// Reads the options, has generate build the database and prints its summary. The exit code is 0 on
// success, 1 when generation throws and 2 on bad arguments.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("finconsulta-demo"));
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cria o banco de dados de demonstração."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("PATH"), QStringLiteral("Arquivo do banco de dados a criar (substituído se existir)."));
    const QCommandLineOption instalments(QStringLiteral("instalments"), QStringLiteral("Número de parcelas (padrão 3000)."),
                                         QStringLiteral("N"), QStringLiteral("3000"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Semente dos dados (padrão 20240101)."),
                                  QStringLiteral("S"), QStringLiteral("20240101"));
    parser.addOption(instalments);
    parser.addOption(seed);
    // Ends the program itself on --help or an unknown option, so the checks below only see a
    // command line that parsed.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << "Informe o arquivo do banco de dados.\n" << parser.helpText();
        return 2;
    }
    fin::demo::Options options;
    bool okCount = false, okSeed = false;
    options.instalments = parser.value(instalments).toLongLong(&okCount);
    options.seed = parser.value(seed).toULongLong(&okSeed);
    // Zero instalments passes, while -5 or abc is refused; a negative seed already fails in
    // toULongLong.
    if (!okCount || options.instalments < 0 || !okSeed) {
        err << "Valor inválido em --instalments ou --seed.\n";
        return 2;
    }
    try {
        const fin::demo::Summary summary = fin::demo::generate(args.first(), options);
        // The temporary stream flushes when it is destroyed at the end of this statement.
        QTextStream(stdout) << summary.text() << '\n';
    } catch (const std::exception& e) {   // fin::DbError included
        // The bytes from what() are read as UTF-8, which keeps accented text intact; err is
        // flushed when main returns.
        err << "Falha ao criar o banco de demonstração: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
