// Export of a result grid: the exact bytes of the file in every mode, the checks
// and their messages, the folder remembered per user, atomic writing, and the
// dialog's wiring (proposed name, file chooser, buttons).
#include "pickers/DialogConventions.h"
#include "pickers/frmTabExpGrid.h"
#include "platform/FileDialogs.h"
#include "platform/Grid.h"
#include "services/Cp1252.h"
#include "services/ModConverte.h"
#include "services/ModCMDFoc.h"
#include "services/ModImpInt.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace fin;
using fin::test::MessageRecorder;
using fin::test::TempDatabase;

namespace {

const QString kWriteFailed = QStringLiteral("Diretorio selecionado não possui permissão de gravação");
const QString kInvalidPath = QStringLiteral("Diretório ou Arquivo inválido");

GridColumn col(const QString& title, Qt::Alignment alignment = Qt::AlignLeft, CellKind kind = CellKind::Text)
{
    return {title, alignment, kind, {}};
}

// Código | Nome | Valor (right), two rows and a total row.
void fillPositions(GridModel& m)
{
    m.setColumns({col(QStringLiteral("Código")), col(QStringLiteral("Nome")),
                  col(QStringLiteral("Valor"), Qt::AlignRight, CellKind::Number)});
    m.beginRow();
    m.setText(0, QStringLiteral("1"));
    m.setText(1, QStringLiteral("Ação São Tomé"));
    m.setNumber(2, 1234.5);
    m.endRow();
    m.beginRow();
    m.setText(0, QStringLiteral("22"));
    m.setText(1, QStringLiteral("a;b \"c\""));
    m.setNumber(2, -7);
    m.endRow();
    const int total = m.appendTotalRow(QStringLiteral("Total Geral"));
    m.setCellNumber(total, 2, 1227.5);
}

// One column: a line break, a character outside Windows-1252 and the euro sign,
// and an accent written as a letter followed by its combining mark.
void fillOddTexts(GridModel& m)
{
    m.setColumns({col(QStringLiteral("T"))});
    for (const QString& t : {QStringLiteral("x\ny"), QStringLiteral("Ω€"), QStringLiteral("e\u0301")}) {
        m.beginRow();
        m.setText(0, t);
        m.endRow();
    }
}

QByteArray sp(int n) { return QByteArray(n, ' '); }

// The file as the format describes it, built the plain way, one string per
// cell: the reference for grids too large to write out by hand.
QByteArray referenceFile(const GridModel& m, const QString& fileName, const GridExportOptions& o)
{
    const auto fileText = [&](const QString& t) {
        QString n = t.normalized(QString::NormalizationForm_C);
        return decodeCp1252(encodeCp1252(o.withoutAccents ? RemoveAccents(n) : n));
    };
    QList<QStringList> table;
    QList<QList<Qt::Alignment>> alignments;
    table.append(QStringList());
    alignments.append(QList<Qt::Alignment>());
    for (int c = 0; c < m.columnCount(); ++c) {
        table[0].append(fileText(m.column(c).title));
        alignments[0].append(m.column(c).alignment);
    }
    for (int r = 0; r < m.rowCount(); ++r) {
        table.append(QStringList());
        alignments.append(QList<Qt::Alignment>());
        for (int c = 0; c < m.columnCount(); ++c) {
            table.last().append(fileText(m.cellText(r, c)));
            alignments.last().append(Qt::Alignment(m.data(m.index(r, c), Qt::TextAlignmentRole).toInt()));
        }
    }
    QString out;
    if (o.delimited) {
        const QChar d = o.delimiter.at(0);
        if (fileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
            out += QStringLiteral("sep=") + d + QStringLiteral("\r\n");
        for (QStringList line : table) {
            for (QString& cell : line)
                if (cell.contains(d) || cell.contains(u'"') || cell.contains(u'\r') || cell.contains(u'\n'))
                    cell = u'"' + cell.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
            out += line.join(d) + QStringLiteral("\r\n");
        }
        return encodeCp1252(out);
    }
    QList<qsizetype> widths(m.columnCount(), 0);
    for (QStringList& line : table)
        for (qsizetype c = 0; c < line.size(); ++c) {
            line[c].replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
            widths[c] = std::max(widths[c], line[c].size());
        }
    for (qsizetype l = 0; l < table.size(); ++l) {
        QStringList cells;
        for (qsizetype c = 0; c < table[l].size(); ++c) {
            const QString& t = table[l][c];
            const qsizetype gap = widths[c] - t.size();
            const Qt::Alignment a = alignments[l][c];
            cells << (a & Qt::AlignRight     ? QString(gap, u' ') + t
                      : a & Qt::AlignHCenter ? QString(gap / 2, u' ') + t + QString(gap - gap / 2, u' ')
                                             : t + QString(gap, u' '));
        }
        out += cells.join(u' ') + QStringLiteral("\r\n");
    }
    return encodeCp1252(out);
}

// Every character below U+0300 (Latin-1 and the extended Latin letters the
// code page holds some of) in its own cell, and beside it texts that need the
// general path: combining marks, characters beyond the code page, a pair of
// surrogates; numbers, dates, quotes, delimiters and line breaks; enough rows
// for the file to be written in several blocks.
void fillEveryCharacter(GridModel& m, int rows = 30000)
{
    m.setColumns({col(QStringLiteral("Código")), {QStringLiteral("Título"), Qt::AlignHCenter, CellKind::Text, {}},
                  col(QStringLiteral("Valor"), Qt::AlignRight, CellKind::Number),
                  col(QStringLiteral("Data"), Qt::AlignLeft, CellKind::Date)});
    const QStringList odd{QStringLiteral("e\u0301 ação"), QStringLiteral("Ω ≠ €"), QStringLiteral("a\r\nb\rc\nd"),
                          QStringLiteral("\U0001F600 x"), QStringLiteral("x;y,\"z\""), QStringLiteral("Ã\u0303")};
    for (int r = 0; r < rows; ++r) {
        m.beginRow();
        m.setText(0, QString(QChar(char16_t(r % 0x300))) + QString::number(r));
        m.setText(1, r % 7 == 0 ? odd[(r / 7) % odd.size()] : QStringLiteral("Título %1 ç").arg(r % 97));
        if (r % 5)
            m.setNumber(2, (r - 15000) * 12.345);
        m.setDate(3, QDate(2024, 1, 1).addDays(r % 400));
        m.endRow();
    }
    m.appendTotalRow(QStringLiteral("Total Geral"));
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// True when the process can create files in a folder whose write bits are off
// (root can), so that a read-only folder does not make a write fail.
// The company the dialog's title names (its server clock reads the company table).
void addCompany(const TempDatabase& db)
{
    db.insert(QStringLiteral("EMPRESA"), {{QStringLiteral("Codigo"), QStringLiteral("01")},
                                          {QStringLiteral("Nome"), QStringLiteral("Empresa Um Ltda")}});
    session().CompanyName = QStringLiteral("Empresa Um Ltda");
}

bool writesIgnorePermissions(const QString& folder)
{
    QFile probe(QDir(folder).filePath(QStringLiteral(".probe")));
    const bool ok = probe.open(QIODevice::WriteOnly);
    probe.remove();
    return ok;
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT

private slots:
    void exactBytes_data()
    {
        QTest::addColumn<bool>("odd");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("delimited");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<bool>("withoutAccents");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("lower-case .csv, delimited: sep= line, quoted cell")
            << false << "pos.csv" << true << ";" << false
            << QByteArray("sep=;\r\n"
                          "C\xF3" "digo;Nome;Valor\r\n"
                          "1;A\xE7\xE3o S\xE3o Tom\xE9;1.234,50\r\n"
                          "22;\"a;b \"\"c\"\"\";-7,00\r\n"
                          "Total Geral;;1.227,50\r\n");
        QTest::newRow(".TXT delimited: no sep= line")
            << false << "POS.TXT" << true << "\t" << false
            << QByteArray("C\xF3" "digo\tNome\tValor\r\n"
                          "1\tA\xE7\xE3o S\xE3o Tom\xE9\t1.234,50\r\n"
                          "22\t\"a;b \"\"c\"\"\"\t-7,00\r\n"
                          "Total Geral\t\t1.227,50\r\n");
        QTest::newRow("delimited without accents, comma quotes the amounts")
            << false << "pos.txt" << true << "," << true
            << QByteArray("Codigo,Nome,Valor\r\n"
                          "1,Acao Sao Tome,\"1.234,50\"\r\n"
                          "22,\"a;b \"\"c\"\"\",\"-7,00\"\r\n"
                          "Total Geral,,\"1.227,50\"\r\n");
        QTest::newRow(".CSV fixed width: no sep= line, amounts on the right")
            << false << "POS.CSV" << false << ";" << false
            << QByteArray("C\xF3" "digo" + sp(5) + " Nome" + sp(9) + "    Valor\r\n"
                          "1" + sp(10) + " A\xE7\xE3o S\xE3o Tom\xE9 1.234,50\r\n"
                          "22" + sp(9) + " a;b \"c\"" + sp(6) + "    -7,00\r\n"
                          "Total Geral " + sp(13) + " 1.227,50\r\n");
        QTest::newRow("fixed width without accents")
            << false << "pos" << false << "" << true
            << QByteArray("Codigo" + sp(5) + " Nome" + sp(9) + "    Valor\r\n"
                          "1" + sp(10) + " Acao Sao Tome 1.234,50\r\n"
                          "22" + sp(9) + " a;b \"c\"" + sp(6) + "    -7,00\r\n"
                          "Total Geral " + sp(13) + " 1.227,50\r\n");
        QTest::newRow("delimited: line break quoted, ? for what the code page lacks, composed accent")
            << true << "t.txt" << true << "|" << false
            << QByteArray("T\r\n\"x\ny\"\r\n?\x80\r\n\xE9\r\n");
        QTest::newRow("fixed width: line break as a blank")
            << true << "t.txt" << false << "" << false
            << QByteArray("T  \r\nx y\r\n?\x80 \r\n\xE9  \r\n");
    }
    void exactBytes()
    {
        QFETCH(bool, odd);
        QFETCH(QString, fileName);
        QFETCH(bool, delimited);
        QFETCH(QString, delimiter);
        QFETCH(bool, withoutAccents);
        QFETCH(QByteArray, bytes);
        GridModel model;
        odd ? fillOddTexts(model) : fillPositions(model);
        const GridExportOptions options{withoutAccents, delimited, delimiter};
        QCOMPARE(GridExportBytes(model, fileName, options), bytes);

        // The same bytes reach the file.
        TempDatabase db;
        MessageRecorder boxes;
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        QCOMPARE(GridExport(model, path, options), GridExportResult::Written);
        QCOMPARE(readAll(path), bytes);
        QCOMPARE(boxes.count(), 0);
    }

    // The written file against the format built the plain way, for every
    // mode, on a grid of every character and of several write blocks; and the
    // stream to a device holds the same bytes. A grid of 240,000 cells is read
    // by several threads, a smaller one by the calling thread alone.
    void largeGridMatchesTheFormat_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("delimited");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<bool>("withoutAccents");
        QTest::addColumn<int>("rows");
        QTest::newRow("csv ;") << "g.csv" << true << ";" << false << 30000;
        QTest::newRow("csv ;, threads") << "g.csv" << true << ";" << false << 60000;
        QTest::newRow("txt comma, without accents") << "g.txt" << true << "," << true << 30000;
        QTest::newRow("delimiter ?") << "g.txt" << true << "?" << false << 30000;
        QTest::newRow("fixed width") << "g.txt" << false << "" << false << 30000;
        QTest::newRow("fixed width without accents, threads") << "g.txt" << false << "" << true << 60000;
    }
    void largeGridMatchesTheFormat()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, delimited);
        QFETCH(QString, delimiter);
        QFETCH(bool, withoutAccents);
        QFETCH(int, rows);
        GridModel model;
        fillEveryCharacter(model, rows);
        const GridExportOptions options{withoutAccents, delimited, delimiter};
        const QByteArray expected = referenceFile(model, fileName, options);
        const QByteArray bytes = GridExportBytes(model, fileName, options);
        QCOMPARE(bytes.size(), expected.size());
        QVERIFY(bytes == expected);

        QByteArray streamed;
        QBuffer device(&streamed);
        QVERIFY(device.open(QIODevice::WriteOnly));
        QVERIFY(WriteGridExport(device, model, fileName, options));
        QVERIFY(streamed == expected);

        // Cells aligned by their content (numbers right) follow the cells; a
        // sorted grid is written in its shown order.
        model.setAlignByContent(true);
        QVERIFY(GridExportBytes(model, fileName, options) == referenceFile(model, fileName, options));
        model.sort(2, Qt::DescendingOrder);
        QVERIFY(GridExportBytes(model, fileName, options) == referenceFile(model, fileName, options));
    }

    // Cells the writer cannot take its shortcuts for (a column with more
    // distinct texts than it keeps encoded, masks whose text is not plain
    // ASCII or beyond the exact digits, numbers in a text column, a year
    // beyond four digits) are written as the grid shows them.
    void cellsBeyondTheShortcutsMatchTheFormat_data()
    {
        QTest::addColumn<bool>("delimited");
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("comma") << true << ",";
        QTest::newRow("digit") << true << "5";
        QTest::newRow("fixed width") << false << "";
    }
    void cellsBeyondTheShortcutsMatchTheFormat()
    {
        QFETCH(bool, delimited);
        QFETCH(QString, delimiter);
        GridModel model;
        model.setColumns({col(QStringLiteral("Documento")),
                          {QStringLiteral("Taxa"), Qt::AlignRight, CellKind::Number, QStringLiteral("#,##0.0000000000")},
                          {QStringLiteral("Euro"), Qt::AlignHCenter, CellKind::Number, QStringLiteral("#,##0.00 €")},
                          col(QStringLiteral("Número")),
                          {QStringLiteral("Quando"), Qt::AlignLeft, CellKind::DateTime, QStringLiteral("DD/MM/YYYY HH:MM:SS")}});
        for (int r = 0; r < 70000; ++r) {
            model.beginRow();
            model.setText(0, r % 1000 == 0 ? QStringLiteral("d;\"%1\"\n,ç Ω").arg(r) : QStringLiteral("DOC-%1").arg(r));
            model.setNumber(1, r / 7.0 - 5000);
            model.setNumber(2, r * 1.005);
            model.setNumber(3, r % 3 ? r * 0.25 : -r);
            model.setDateSerial(4, r % 500 == 0 ? 3000000.5 : 45000 + r / 86400.0);
            model.endRow();
        }
        model.appendTotalRow(QStringLiteral("Total Geral"));
        model.sort(0, Qt::DescendingOrder);
        const GridExportOptions options{false, delimited, delimiter};
        QVERIFY(GridExportBytes(model, QStringLiteral("d.txt"), options)
                == referenceFile(model, QStringLiteral("d.txt"), options));
    }

    void chosenColumnsOnly()
    {
        GridModel model;
        fillPositions(model);
        QCOMPARE(GridExportBytes(model, "x.csv", {false, true, ";"}, {2, 0}),
                 QByteArray("sep=;\r\nValor;C\xF3" "digo\r\n1.234,50;1\r\n-7,00;22\r\n1.227,50;Total Geral\r\n"));
    }

    // Checks made before anything is written: message, no file, folder not remembered.
    void refusedBeforeWriting_data()
    {
        QTest::addColumn<QString>("name");         // relative to a fresh folder, or absolute
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        const int noDelim = int(GridExportResult::NoDelimiter), bad = int(GridExportResult::BadDelimiter),
                  invalid = int(GridExportResult::InvalidPath);
        QTest::newRow("no delimiter") << "x.csv" << "" << noDelim << "Simbolo delimitador deverá ser informado";
        QTest::newRow("quote as delimiter") << "x.csv" << "\"" << bad << "Simbolo delimitador inválido";
        QTest::newRow("delimiter outside the code page") << "x.csv" << "Ω" << bad << "Simbolo delimitador inválido";
        QTest::newRow("folder missing") << "nada/x.csv" << ";" << invalid << kInvalidPath;
        QTest::newRow("no folder") << "@x.csv" << ";" << invalid << kInvalidPath;
        QTest::newRow("drive letter") << R"(@C:\Temp\x.csv)" << ";" << invalid << kInvalidPath;
        QTest::newRow("relative folder") << "@./x.csv" << ";" << invalid << kInvalidPath;
        QTest::newRow("no file name") << "sub/" << ";" << invalid << kInvalidPath;
        QTest::newRow("a folder as file name") << "sub" << ";" << invalid << kInvalidPath;
    }
    void refusedBeforeWriting()
    {
        QFETCH(QString, name);
        QFETCH(QString, delimiter);
        QFETCH(int, result);
        QFETCH(QString, message);
        TempDatabase db;
        MessageRecorder boxes;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const QString path = name.startsWith(u'@') ? name.mid(1) : dir.filePath(name);
        GridModel model;
        fillPositions(model);

        QCOMPARE(int(GridExport(model, path, {false, true, delimiter})), result);
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(db.count(QStringLiteral("PARAMIMPINT")), 0);
    }

    // A folder where no file can be created, even by an administrator.
    void unwritableFolder()
    {
        TempDatabase db;
        MessageRecorder boxes;
        GridModel model;
        fillPositions(model);
        const QString path = QStringLiteral("/proc/frmConRecPos.csv");
        QCOMPARE(GridExport(model, path, {}), GridExportResult::WriteFailed);
        QCOMPARE(boxes.texts(), QStringList{kWriteFailed});
        QVERIFY(!QFileInfo::exists(path));
    }

    void readOnlyFolderKeepsTheOldFile()
    {
        TempDatabase db;
        MessageRecorder boxes;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pos.csv"));
        writeFile(path, "old\r\n");
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        const bool skip = writesIgnorePermissions(dir.path());
        GridModel model;
        fillPositions(model);
        const GridExportResult result = skip ? GridExportResult::WriteFailed : GridExport(model, path, {});
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (skip)
            QSKIP("this user writes into read-only folders");
        QCOMPARE(result, GridExportResult::WriteFailed);
        QCOMPARE(boxes.texts(), QStringList{kWriteFailed});
        QCOMPARE(readAll(path), QByteArray("old\r\n"));
    }

    // The disk refuses the bytes halfway (a file size limit stands in for a
    // full disk): the old file stays as it was and no partial file is left.
    void failedWriteLeavesTheOldFile()
    {
        TempDatabase db;
        MessageRecorder boxes;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pos.txt"));
        writeFile(path, "old\r\n");
        // The limit leaves room for the database (which remembers the folder), not for the file.
        rlimit previous{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit small = previous;
        qint64 databaseBytes = 0;
        for (const QFileInfo& f : QFileInfo(db.path()).dir().entryInfoList(QDir::Files))
            databaseBytes += f.size();
        small.rlim_cur = rlim_t(databaseBytes + 1024 * 1024);
        GridModel model;
        fillPositions(model);
        model.beginRow();
        model.setText(1, QString(qsizetype(small.rlim_cur), u'x'));
        model.endRow();

        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const GridExportResult result = GridExport(model, path, {false, true, ";"});
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(result, GridExportResult::WriteFailed);
        QCOMPARE(boxes.texts(), QStringList{kWriteFailed});
        QCOMPARE(readAll(path), QByteArray("old\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("pos.txt")});
    }

    void existingFileIsReplaced()
    {
        TempDatabase db;
        MessageRecorder boxes;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pos.csv"));
        writeFile(path, QByteArray(4096, 'x'));
        GridModel model;
        fillOddTexts(model);
        QCOMPARE(GridExport(model, path, {false, true, "|"}), GridExportResult::Written);
        QCOMPARE(readAll(path), QByteArray("sep=|\r\nT\r\n\"x\ny\"\r\n?\x80\r\n\xE9\r\n"));
    }

    // The folder of a written file is proposed at the next opening, for any
    // screen, to the same user only.
    void dialogProposesTheRememberedFolder()
    {
        TempDatabase db(QStringLiteral("ANA"));
        MessageRecorder boxes;
        addCompany(db);
        QTemporaryDir dir;
        QWidget caller;
        caller.setObjectName(QStringLiteral("frmConRecPos"));
        new Grid(&caller);   // another grid of the screen, first in its children
        auto* grid = new Grid(&caller);
        grid->setObjectName(QStringLiteral("grdconsulta"));
        fillPositions(*grid->gridModel());
        grid->setColumnHidden(1, true);

        {
            frmTabExpGrid dialog({&caller, grid->gridModel(), QStringLiteral("frmConRecPos"), {}});
            QCOMPARE(dialog.fileField()->text(), QString());
            dialog.fileField()->setText(dir.filePath(QStringLiteral("pos.csv")));
            dialog.delimitedBox()->setChecked(true);
            dialog.delimiterField()->setText(QStringLiteral(";"));
            dialog.withoutAccentsBox()->setChecked(true);
            dialog.findChild<QPushButton*>(QStringLiteral("cmdIncluir"))->click();
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(readAll(dir.filePath(QStringLiteral("pos.csv"))),
                     QByteArray("sep=;\r\nCodigo;Valor\r\n1;1.234,50\r\n22;-7,00\r\nTotal Geral;1.227,50\r\n"));

            // "&Limpar" gives the opening state back.
            dialog.findChild<QPushButton*>(QStringLiteral("cmdLimpar"))->click();
            QCOMPARE(dialog.fileField()->text(), dir.filePath(QStringLiteral("frmConRecPos")));
            QVERIFY(!dialog.delimitedBox()->isChecked());
            QVERIFY(!dialog.withoutAccentsBox()->isChecked());
            QCOMPARE(dialog.delimiterField()->text(), QString());
        }
        // Found by name when the caller does not hand its model over.
        frmTabExpGrid other({&caller, nullptr, QStringLiteral("frmConPagPos"), {}});
        QCOMPARE(other.fileField()->text(), dir.filePath(QStringLiteral("frmConPagPos")));

        db.setUserId(QStringLiteral("BETO"));
        frmTabExpGrid someoneElse({&caller, grid->gridModel(), QStringLiteral("frmConPagPos"), {}});
        QCOMPARE(someoneElse.fileField()->text(), QString());
    }

    // Enter in the file name generates the file, as the button does.
    void enterInTheNameGenerates()
    {
        TempDatabase db(QStringLiteral("ANA"));
        MessageRecorder boxes;
        addCompany(db);
        QTemporaryDir dir;
        QWidget caller;
        caller.setObjectName(QStringLiteral("frmConRecPos"));
        auto* grid = new Grid(&caller);
        grid->setObjectName(QStringLiteral("grdconsulta"));
        fillPositions(*grid->gridModel());
        frmTabExpGrid dialog({&caller, grid->gridModel(), QStringLiteral("frmConRecPos"), {}});
        const QString path = dir.filePath(QStringLiteral("pos.txt"));
        dialog.fileField()->setText(path);
        QTest::keyClick(dialog.fileField(), Qt::Key_Return);
        QCOMPARE(boxes.count(), 0);
        QVERIFY(QFileInfo::exists(path));
    }

    void fileChooser()
    {
        TempDatabase db;
        MessageRecorder boxes;
        addCompany(db);
        QTemporaryDir dir;
        QVERIFY(SaveUserFolder(dir.path(), kUserFolderGridExport, session().UserId));
        GridModel model;
        fillPositions(model);
        frmTabExpGrid dialog({nullptr, &model, QStringLiteral("frmConRecPos"), {}});
        QVERIFY2(QRegularExpression(QStringLiteral(R"(^Gera Arquivo da Consulta - ADMIN \(Empresa Um Ltda\) - )"
                                                   R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d$)"))
                     .match(dialog.windowTitle())
                     .hasMatch(),
                 qPrintable(dialog.windowTitle()));

        QList<FileDialogRequest> asked;
        QString answer = dir.filePath(QStringLiteral("escolhido.csv"));
        FileDialogs::setHook([&](const FileDialogRequest& r) {
            asked.append(r);
            return answer;
        });
        QTest::mouseDClick(dialog.fileField(), Qt::LeftButton);
        QCOMPARE(dialog.fileField()->text(), answer);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, FileDialogRequest::SaveFile);
        QCOMPARE(asked[0].startPath, dir.filePath(QStringLiteral("frmConRecPos")));
        QVERIFY(asked[0].filter.contains(QStringLiteral("Arquivos Texto (*.txt)")));
        QVERIFY(asked[0].filter.contains(QStringLiteral("Arquivos de Troca de Dados (*.csv)")));

        // A cancelled choice leaves the name as it was and writes nothing.
        answer.clear();
        QTest::mouseDClick(dialog.fileField(), Qt::LeftButton);
        QCOMPARE(dialog.fileField()->text(), dir.filePath(QStringLiteral("escolhido.csv")));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("escolhido.csv"))));
        FileDialogs::setHook({});
        QCOMPARE(boxes.count(), 0);
    }

    // A typed name of an existing file is confirmed; a name the file chooser
    // gave is not asked again (the chooser asked). Once written, the dialog and
    // the calling window say where and how many grid rows.
    void replacingAnExistingFile_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("result");
        const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No);
        const int written = int(GridExportResult::Written), declined = int(GridExportResult::Declined);
        QTest::newRow("typed, new file") << false << false << no << false << written;
        QTest::newRow("typed, existing, Não") << true << false << no << true << declined;
        QTest::newRow("typed, existing, Sim") << true << false << yes << true << written;
        QTest::newRow("chosen, existing") << true << true << no << false << written;
    }
    void replacingAnExistingFile()
    {
        QFETCH(bool, exists);
        QFETCH(bool, chosen);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(int, result);
        TempDatabase db;
        MessageRecorder boxes;
        addCompany(db);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pos.txt"));
        if (exists)
            writeFile(path, "old\r\n");
        QWidget caller;
        auto* callerStatus = new QLabel(&caller);
        callerStatus->setObjectName(QString::fromUtf8(kHintLineName));
        GridModel model;
        fillPositions(model);
        frmTabExpGrid dialog({&caller, &model, QStringLiteral("frmConRecPos"), {}});
        if (chosen) {
            FileDialogs::setHook([&](const FileDialogRequest&) { return path; });
            dialog.chooseFile();
            FileDialogs::setHook({});
        } else {
            dialog.fileField()->setText(path);
        }
        dialog.delimitedBox()->setChecked(true);
        dialog.delimiterField()->setText(QStringLiteral(";"));

        boxes.answer(MsgAnswer(answer));
        QCOMPARE(int(dialog.generate()), result);
        if (asked) {
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.requests()[0].text,
                     QStringLiteral("O arquivo %1 já existe.\nDeseja substituí-lo?").arg(path));
            QVERIFY(boxes.requests()[0].yesNo);
        } else {
            QCOMPARE(boxes.count(), 0);
        }
        // The dialog keeps what the user typed, for another try.
        QCOMPARE(dialog.fileField()->text(), path);
        if (result == int(GridExportResult::Declined)) {
            QCOMPARE(readAll(path), QByteArray("old\r\n"));
            QCOMPARE(db.count(QStringLiteral("PARAMIMPINT")), 0);
            QCOMPARE(callerStatus->text(), QString());
            return;
        }
        QVERIFY(readAll(path).startsWith("C\xF3" "digo;Nome;Valor\r\n"));
        const QString status = QStringLiteral("Arquivo %1 gravado: 3 linhas").arg(path);
        QCOMPARE(callerStatus->text(), status);
        QCOMPARE(StatusText(&dialog), status);
    }

    void rowCountInThousands()
    {
        TempDatabase db;
        MessageRecorder boxes;
        addCompany(db);
        QTemporaryDir dir;
        GridModel model;
        model.setColumns({col(QStringLiteral("N"))});
        for (int i = 0; i < 1234; ++i) {
            model.beginRow();
            model.setText(0, QString::number(i));
            model.endRow();
        }
        frmTabExpGrid dialog({nullptr, &model, QStringLiteral("frmConRecPos"), {}});
        dialog.fileField()->setText(dir.filePath(QStringLiteral("n.txt")));
        QCOMPARE(dialog.generate(), GridExportResult::Written);
        QCOMPARE(StatusText(&dialog), QStringLiteral("Arquivo %1 gravado: 1.234 linhas").arg(dir.filePath("n.txt")));
    }

    void buttonsEnabledAfterAFailedWrite()
    {
        TempDatabase db;
        MessageRecorder boxes;
        addCompany(db);
        GridModel model;
        fillPositions(model);
        frmTabExpGrid dialog({nullptr, &model, QStringLiteral("frmConRecPos"), {}});
        dialog.fileField()->setText(QStringLiteral("/proc/pos.txt"));
        QCOMPARE(dialog.generate(), GridExportResult::WriteFailed);
        QCOMPARE(boxes.texts(), QStringList{kWriteFailed});
        for (const char* name : {"cmdIncluir", "cmdLimpar", "cmdFim"})
            QVERIFY2(dialog.findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled(), name);
    }

    void callerSide()
    {
        TempDatabase db;
        MessageRecorder boxes;
        addCompany(db);
        registerGridExport();
        QVERIFY(hasGridExporter());

        GridModel empty;
        empty.setColumns({col(QStringLiteral("Nome"))});
        empty.appendTotalRow(QStringLiteral("Total Geral"));
        QVERIFY(!ShowGridExport({nullptr, &empty, QStringLiteral("frmConRecPos"), {}}));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Dados insuficientes para gerar arquivo")});

        GridModel model;
        fillPositions(model);
        QString shown;
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                shown = w->objectName();
                w->close();
            }
        });
        QVERIFY(OpenGridExport({nullptr, &model, QStringLiteral("frmConRecPos"), {}}));
        QCOMPARE(shown, QStringLiteral("frmTabExpGrid"));
        setGridExporter({});
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
