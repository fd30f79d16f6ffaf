/*
 * Supplies a working QueryScreen with fixed columns and one statement over PARCELAR and
 * DOCUMENTOR, together with the helpers that put matching rows into a temporary database. The
 * captions and control names set in the definition are the keys statement() reads the parameters
 * by, so both have to change together. Result columns are located in prepareRows() and turned into
 * grid cells and the total by readRow(); printRow() and drillDown() then work from the grid, not
 * from the recordset. FrameFixture wraps the data side: start() once, then fresh() and stop()
 * around each test.
 */
#pragma once
// A small query screen on the frame, for the frame's own tests: receivable
// instalments by unit, document type, bank/agency, period and state, one
// amount converted into txtMoeda, one total.
#include "db/LedgerRules.h"
#include "pickers/DialogConventions.h"
#include "platform/Grid.h"
#include "platform/PrintJob.h"
#include "queries/LedgerKit.h"
#include "queries/QueryScreen.h"
#include "services/ModSistema.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>

namespace fin::test {

// Holds the parts of the screen that are data. The class below supplies the columns, the statement
// and the row handling that go with them.
inline ScreenDefinition frameTestDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmTstFrame");
    d.title = QStringLiteral("Teste do Quadro");
    d.reportTitle = QStringLiteral("RELAÇÃO DE TESTE");
    d.ranges = {ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final.")),
                ranges::documentType(QStringLiteral("Documento inicial deve ser menor ou igual a final.")),
                ranges::bank(), ranges::agency()};
    d.currency = CurrencyParam{};
    PeriodParam period;
    period.bases = StandardDateBases(LedgerSide::receivable());
    d.period = period;
    // statement() reads these boxes by index: 0 is open, 1 is settled.
    d.checks = {CheckGroup{QStringLiteral("chkTipoRec"), QStringLiteral("Tipo de Documento"),
                           {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")}, {true, false},
                           hints::DocumentState, framemsg::NoMovementType}};
    // Index 0 selects the collection bank columns in statement(), any other index the receipt
    // ones.
    d.options = {OptionGroup{QStringLiteral("OptTipoConta"), QStringLiteral("Dados Bancários"),
                             {QStringLiteral("Cobrança"), QStringLiteral("Recebimento")}, 0, hints::BankData,
                             framemsg::NoAccountType}};
    // Steps name their range by caption, the same strings statement() passes to c.range(). Bank
    // and agency form one composite step with a single message, so they are not listed as separate
    // steps.
    d.checkOrder = {CheckStep::range(QStringLiteral("Unidade")), CheckStep::range(QStringLiteral("Documento")),
                    CheckStep::composite({QStringLiteral("Banco"), QStringLiteral("Agência")},
                                         QStringLiteral("Banco/Agência/Conta inicial deve ser menor ou igual ao final.")),
                    CheckStep::period(), CheckStep::currency(), CheckStep::checks(QStringLiteral("chkTipoRec")),
                    CheckStep::options(QStringLiteral("OptTipoConta"))};
    // Index 0 is the total readRow() adds to, and 59 is the print position printRow() gives the
    // amounts, so the total stands under its column.
    d.totals = {TotalDef{QStringLiteral("txtTotalB"), QStringLiteral("Bruto"), 59}};
    d.printStoppable = true;
    d.legend = OverdueLegend();
    // The key is compared in upper case, although the field itself is called txtMoeda elsewhere;
    // the comparison is case-sensitive. Any other key gives no lookup.
    d.codeLookup = [](const QString& key, const ScreenParams&) -> std::optional<CodeLookup> {
        if (key == QStringLiteral("TXTMOEDA"))
            return CodeLookup{QStringLiteral("Selecione uma Moeda"),
                              QStringLiteral("SELECT AMOED_CODIGO AS Codigo, AMOED_DESCRICAO AS Nome FROM GRLAMOED")};
        return std::nullopt;
    };
    return d;
}

class FrameTestScreen : public QueryScreen {
public:
    // A test can pass a modified definition, but statement() still asks for the same four ranges,
    // the check and option groups, the currency-independent period and its basis by name, so those
    // have to stay in it.
    explicit FrameTestScreen(ScreenDefinition definition = frameTestDefinition()) : QueryScreen(std::move(definition)) {}

    // Test hooks.
    QString sqlOverride;                       // replaces the statement when set
    // Runs inside printRow() ahead of the output, which lets a test act in the middle of a print
    // run.
    std::function<void(int)> onPrintRow;       // called before each printed row
    bool buttonsWereDisabled = false;          // cmdConsultar disabled while building

    // Opens the protected statement() to tests, which can then compare its text without running a
    // query.
    QString statementFor(const QueryContext& c) const { return statement(c); }

protected:
    // The order fixes the indexes 0 to 3 used in readRow(), printRow() and drillDown().
    // Recebimento and Moeda are selected by the statement but have no column here.
    QList<GridColumn> columns(const QueryContext&) const override
    {
        return {GridColumn{QStringLiteral("Unidade"), Qt::AlignLeft, CellKind::Text, {}},
                GridColumn{QStringLiteral("Documento"), Qt::AlignLeft, CellKind::Text, {}},
                GridColumn{QStringLiteral("Vencimento"), Qt::AlignLeft, CellKind::Date, {}},
                GridColumn{QStringLiteral("Valor"), Qt::AlignRight, CellKind::Number,
                           QStringLiteral("#,###,###,##0.00")}};
    }

    QString statement(const QueryContext& c) const override
    {
        // Records the button's state at the moment the statement is built. Without a window or a
        // button of that name the flag keeps its previous value. The cast is needed because
        // statement() is const.
        if (window())
            if (auto* b = window()->findChild<QAbstractButton*>(QStringLiteral("cmdConsultar")))
                const_cast<FrameTestScreen*>(this)->buttonsWereDisabled = !b->isEnabled();
        // Comes after the button check, so the flag is recorded for an overridden statement too.
        // prepareRows() looks up the same six column names in the override's result.
        if (!sqlOverride.isEmpty())
            return sqlOverride;
        const LedgerRules rules(LedgerSide::receivable(), c.dialect);
        // Packs the two boxes into a number: open counts 1, settled counts 2. Only open gives 1
        // and only settled gives 2; none (0) and both (3) fall through to Settlement::Both.
        const int which = c.params.checked(QStringLiteral("chkTipoRec"), 0) * 1
                          + c.params.checked(QStringLiteral("chkTipoRec"), 1) * 2;
        const Settlement s = which == 1 ? Settlement::Open : which == 2 ? Settlement::Settled : Settlement::Both;
        // One choice switches bank and agency together, so both ranges filter on the same kind of
        // account.
        const bool collection = c.params.option(QStringLiteral("OptTipoConta")) == 0;
        const QString bank = collection ? QStringLiteral("PARCELAR.BancoCobranca")
                                        : QStringLiteral("PARCELAR.BancoRecebimento");
        const QString agency = collection ? QStringLiteral("PARCELAR.AgenciaCobranca")
                                          : QStringLiteral("PARCELAR.AgenciaRecebimento");
        // The aliases are the names prepareRows() looks up; renaming one means changing both
        // places. Typed values enter through c.range() and c.period(), the company code through
        // c.text().
        return QStringLiteral("SELECT PARCELAR.CodigoUnidade AS Unidade, PARCELAR.CodigoDocumento AS Documento, "
                              "PARCELAR.Vencimento AS Vencimento, PARCELAR.Recebimento AS Recebimento, "
                              "DOCUMENTOR.Moeda AS Moeda, PARCELAR.Valor AS Valor FROM PARCELAR, DOCUMENTOR WHERE ")
            + andJoin({rules.documentJoin(), QStringLiteral("PARCELAR.CodigoEmp = ") + c.text(session().CompanyCode),
                       c.range(QStringLiteral("Unidade"), QStringLiteral("PARCELAR.CodigoUnidade")),
                       c.range(QStringLiteral("Documento"), QStringLiteral("PARCELAR.CodigoDocumento")),
                       c.range(QStringLiteral("Banco"), bank), c.range(QStringLiteral("Agência"), agency),
                       c.period(c.basis()->column), rules.settlement(s)})
            + QStringLiteral(" ORDER BY PARCELAR.Vencimento, PARCELAR.CodigoDocumento");
    }

    // Finds the field positions before rows are read, so readRow() can use plain indexes instead
    // of searching by name for every row.
    void prepareRows(const Recordset& rs, const QueryContext&) override
    {
        m_unit = RowFill::field(rs, QStringLiteral("Unidade"));
        m_doc = RowFill::field(rs, QStringLiteral("Documento"));
        m_due = RowFill::field(rs, QStringLiteral("Vencimento"));
        m_settled = RowFill::field(rs, QStringLiteral("Recebimento"));
        m_currency = RowFill::field(rs, QStringLiteral("Moeda"));
        m_value = RowFill::field(rs, QStringLiteral("Valor"));
    }

    void readRow(const Recordset& rs, RowFill& fill) override
    {
        GridModel& m = fill.model();
        m.setText(0, rs.text(m_unit));
        m.setText(1, rs.text(m_doc));
        fill.setDate(2, rs, m_due);
        const QString currency = rs.text(m_currency);
        // The result is optional: a currency may have no rate, as with EUR in addCurrencies(). The
        // same optional goes to the cell and to the total, so the two work from one conversion.
        const std::optional<double> amount = fill.convert(rs.number(m_value), currency);
        fill.setAmount(3, amount);
        fill.add(0, amount);
        // The amount cell holds the converted value, so the row keeps its original currency as a
        // hidden value.
        m.setHidden(QStringLiteral("Moeda"), currency);
        // A null settlement date means the instalment is open; settled rows are not passed to
        // colorOpen().
        if (rs.isNull(m_settled))
            fill.colorOpen(rs, m_due);
    }

    void printRow(int row, PrintContext& context) override
    {
        if (onPrintRow)
            onPrintRow(row);
        // Prints the grid's cell texts, so the amount appears on paper as it is formatted on
        // screen.
        context.line(PrintLine(model().cellText(row, 0)).at(10, model().cellText(row, 1)).right(59, model().cellText(row, 3)));
    }

public:
    // Takes the unit from the clicked row and the currency from captured(), then asks for that
    // unit's documents in any other currency. Both values pass through SqlText() to become
    // literals.
    bool drillDown(int row) override
    {
        const QString unit = model().cellText(row, 0);
        return DrillDown(window(), QStringLiteral("frmTstViewer"), QStringLiteral("Consulte a Observação da Parcela"),
                         QStringLiteral("SELECT CodigoUnidade AS A, Moeda AS B FROM DOCUMENTOR WHERE CodigoUnidade = ")
                             + SqlText(unit) + QStringLiteral(" AND Moeda <> ")
                             + SqlText(captured().code(QStringLiteral("txtMoeda"))));
    }

private:
    // -1 until prepareRows() has run, which must happen before readRow().
    int m_unit = -1, m_doc = -1, m_due = -1, m_settled = -1, m_currency = -1, m_value = -1;
};

// A named child widget of a view; the test stops when there is none.
template <class T>
T* child(QWidget& w, const QString& name)
{
    // Matches on type as well as object name, so a widget of another class with this name counts
    // as absent. qFatal() ends the program, and callers can use the result without a null check.
    T* c = w.findChild<T*>(name);
    if (!c)
        qFatal("no child %s", qPrintable(name));
    return c;
}

// Currencies R$ (rate 1), US$ (rate 5) and EUR (no rate); session currency R$.
inline void addCurrencies(TempDatabase& db)
{
    for (const char* c : {"R$", "US$", "EUR"})
        db.insert(QStringLiteral("GRLAMOED"), {{QStringLiteral("AMOED_CODIGO"), QString::fromLatin1(c)},
                                               {QStringLiteral("AMOED_DESCRICAO"), QString::fromLatin1(c)}});
    // Quote dates are text in yyyymmdd form. EUR gets no row in this table, which is what leaves
    // it without a rate.
    db.insert(QStringLiteral("GRLACOTA"), {{QStringLiteral("ACOTA_MOEDA_COTA"), QStringLiteral("R$")},
                                           {QStringLiteral("ACOTA_DATA_COTA"), QStringLiteral("20000101")},
                                           {QStringLiteral("ACOTA_VALOR_COTA"), 1.0}});
    db.insert(QStringLiteral("GRLACOTA"), {{QStringLiteral("ACOTA_MOEDA_COTA"), QStringLiteral("US$")},
                                           {QStringLiteral("ACOTA_DATA_COTA"), QStringLiteral("20000101")},
                                           {QStringLiteral("ACOTA_VALOR_COTA"), 5.0}});
    db.insert(QStringLiteral("EMPRESA"), {{QStringLiteral("Codigo"), QStringLiteral("01")},
                                          {QStringLiteral("Nome"), QStringLiteral("EMPRESA DE TESTE LTDA")},
                                          {QStringLiteral("NomeAbrev"), QStringLiteral("TESTE")}});
    // session() is shared state that outlives the database, and nothing here restores it.
    // CompanyCode is not set here, yet statement() filters on it, so it has to match the "01" of
    // the inserted rows.
    session().DefaultCurrency = QStringLiteral("R$");
    session().CompanyName = QStringLiteral("EMPRESA DE TESTE LTDA");
    session().CompanyShortName = QStringLiteral("TESTE");
}

// One instalment and its document (company 01).
inline void addInstalment(TempDatabase& db, const QString& unit, const QString& doc, const QString& number,
                          const QDateTime& due, double value, const QString& currency = QStringLiteral("R$"),
                          const QDateTime& settled = {})
{
    // Both tables receive these five fields, which ties the instalment to its document. Every call
    // inserts a new document, so a test varies the number, as with "1", "2" and "3" for the same
    // type.
    const QVariantMap key{{QStringLiteral("CodigoEmp"), QStringLiteral("01")},
                          {QStringLiteral("CodigoUnidade"), unit},
                          {QStringLiteral("CodigoDocumento"), doc},
                          {QStringLiteral("Serie"), QStringLiteral("1")},
                          {QStringLiteral("Numero"), number}};
    QVariantMap header = key;
    header.insert(QStringLiteral("TipoEmpresa"), QStringLiteral("C"));
    header.insert(QStringLiteral("CodigoEmpresa"), QStringLiteral("00001"));
    header.insert(QStringLiteral("Status"), QStringLiteral("A"));
    header.insert(QStringLiteral("Moeda"), currency);
    db.insert(QStringLiteral("DOCUMENTOR"), header);
    QVariantMap inst = key;
    inst.insert(QStringLiteral("Parcela"), QStringLiteral("01"));
    inst.insert(QStringLiteral("Vencimento"), due);
    inst.insert(QStringLiteral("Emissao"), due.addDays(-30));
    inst.insert(QStringLiteral("Valor"), value);
    // Without a valid date Recebimento is left out of the row, and readRow() treats the instalment
    // as open.
    if (settled.isValid()) {
        inst.insert(QStringLiteral("Recebimento"), settled);
        inst.insert(QStringLiteral("DoctoRecebimento"), QStringLiteral("DINHEIRO"));
    }
    db.insert(QStringLiteral("PARCELAR"), inst);
}

// The frame tests' set-up: a settings file of their own (landscape printing
// into the recorder) and, for each test, a fresh database with the currencies.
class FrameFixture {
public:
    void start()
    {
        // The path is set first, so the orientation written next goes to the temporary file and
        // not to the user's settings.
        ProgramSettings::setFilePath(m_dir.filePath(QStringLiteral("settings.ini")));
        ProgramSettings::setValue(QStringLiteral("Impressao/Orientacao"), QStringLiteral("paisagem"));
        PrintJob::setRecorderMode(true);
    }
    void fresh()
    {
        // The new database is built before the old one is released; calling stop() after each test
        // keeps two from existing at once.
        m_db = std::make_unique<TempDatabase>();
        addCurrencies(*m_db);
    }
    void stop() { m_db.reset(); }
    // Valid only between fresh() and stop(); outside that span the pointer is null.
    TempDatabase& db() { return *m_db; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TempDatabase> m_db;
};

} // namespace fin::test
