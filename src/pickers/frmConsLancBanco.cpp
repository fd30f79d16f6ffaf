/*
 * Lists bank entries, totals them in one currency, prints them and opens the titles settled
 * through a chosen entry. The window's constructor does the loading: it takes the handed
 * statement, fills the grid and computes the totals once, and print() later reuses both. Hidden
 * values travel with each row: Sinal decides which total it joins, Manual whether it can be
 * opened. The functions outside the class work on a GridModel or a key alone, without needing the
 * window.
 */
#include "pickers/frmConsLancBanco.h"

#include "db/LedgerRules.h"
#include "db/Schema.h"
#include "pickers/DialogConventions.h"
#include "pickers/PickerDialog.h"
#include "pickers/TitleList.h"
#include "pickers/ViewerSupport.h"
#include "platform/Grid.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"
#include "services/ModGrid.h"
#include "services/ModMoeda.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace fin {

namespace {

// The heading lines as printed; the detail lines place their fields under them.
const QString kHeading1 = QStringLiteral(
    "EM BNC AGÊNCIA    CONTA        DOCUMENTO  NÚMERO        DATA    HISTÓRICO                                                          MOEDA              VALOR");
// The print code finds its columns by searching for these words, so respacing the line moves the
// fields with it, while renaming a word means changing BankEntryPrintRow too.
const QString kHeading2 = QStringLiteral(
    "                                                     UNIDADE    APLICAÇÃO       CATEGORIA CONTABILIZADO TRANSFERÊNCIA ADIANTAMENTO CRED. AUTOMÁTICO        ");
const QString kTotalsHeading = QStringLiteral(
    "                                                                                         ENTRADAS             SAÍDAS");

// Gives the position just past the word, for right-aligning under it: "VALOR" starting at 3 ends
// at 8. The word must occur in the line, since a failed search would count as -1.
int endOf(const QString& line, const QString& word)
{
    return int(line.indexOf(word) + word.size());
}

// The titles one side's instalments settled through the entry.
QString entrySidePart(const LedgerSide& side, const BankEntryKey& e, const Dialect& d)
{
    const LedgerRules r(side, d);
    const bool pay = side.isPayable();
    const QString table = side.instalmentTable;
    // Deductions of an instalment: the other debits, each tax column this side has, and the
    // discount. The tax list comes from the side, so payables and receivables may differ here.
    QStringList abat{r.inst(QStringLiteral("ValorOutroD"))};
    for (const QString& tax : side.taxColumns)
        abat << r.inst(tax);
    abat << r.inst(QStringLiteral("ValorDesconto"));
    TitleSelect s;
    // The title list's issue-date slot carries the settlement date here.
    s.emissao = r.inst(QStringLiteral("Recebimento"));
    s.diferenca = r.daysSettledLate();
    // Payables are negated so that both sides can stand in one list: a paid instalment of 100
    // shows as -100, a received one as 100.
    s.valor = pay ? QStringLiteral("(%1 * -1)").arg(r.inst(QStringLiteral("Valor"))) : r.inst(QStringLiteral("Valor"));
    s.abatimento = u'(' + abat.join(QStringLiteral(" + ")) + u')';
    s.acrescimo = QStringLiteral("(%1 + %2 + %3)")
                      .arg(r.inst(QStringLiteral("ValorOutroC")), r.inst(QStringLiteral("ValorJuros")),
                           r.inst(QStringLiteral("ValorMulta")));
    s.docRef = r.inst(QStringLiteral("DoctoRecebimento"));
    s.numRef = r.inst(QStringLiteral("NumeroRecebimento"));
    // Pads the key part to the width the schema gives its column before comparing, because
    // BankEntryOfRow trimmed it.
    const auto eq = [&](const QString& column, const QString& value) {
        return r.inst(column) + QStringLiteral(" = ") + d.sqlText(padCode(value, columnWidth(table, column)));
    };
    // The company is matched on the document table, the bank entry's other parts on the instalment
    // table; documentJoin ties the two together.
    const QStringList where{
        r.doc(QStringLiteral("CodigoEmp")) + QStringLiteral(" = ")
            + d.sqlText(padCode(e.company, columnWidth(side.documentTable, QStringLiteral("CodigoEmp")))),
        r.documentJoin(),
        r.settled(),
        eq(QStringLiteral("BancoRecebimento"), e.bank),
        eq(QStringLiteral("AgenciaRecebimento"), e.agency),
        eq(QStringLiteral("ContaRecebimento"), e.account),
        eq(QStringLiteral("DoctoRecebimento"), e.document),
        eq(QStringLiteral("NumeroRecebimento"), e.number),
        r.partnerJoin(),
    };
    return QStringLiteral("SELECT ") + TitleListSelectList(r, s) + QStringLiteral(" FROM ") + table
        + QStringLiteral(", ") + side.documentTable + QStringLiteral(", SUPAEMPR WHERE ") + andJoin(where);
}

} // namespace

// ---- rows and totals ------------------------------------------------------------------

void SetBankEntryColumns(GridModel& model)
{
    model.setFormat(BankEntryLayout);
    model.setColumnKind(bankcol::Data, CellKind::Date, QStringLiteral("DD/MM/YYYY"));
    model.setColumnKind(bankcol::Valor, CellKind::Number, kViewerAmountMask);
    model.setColumnAlignment(bankcol::Valor, Qt::AlignRight | Qt::AlignVCenter);
}

int LoadBankEntries(GridModel& model, const QString& sql)
{
    RecordBinding binding;
    // The position in BankEntryColumns doubles as the grid column, so that list must keep the
    // order of the bankcol indexes. Only the date and the value are read as typed values; the rest
    // is text.
    for (int c = 0; c < BankEntryColumns.size(); ++c)
        binding.column(BankEntryColumns[c], c == bankcol::Data    ? CellRead::Date
                                            : c == bankcol::Valor ? CellRead::Number
                                                                  : CellRead::RightTrimmed);
    // Each hidden value is stored under its own alias, the name by which the totals and
    // BankEntryOfRow ask for Sinal and Manual.
    for (const QString& alias : BankEntryHiddenColumns)
        binding.hidden(alias, alias, CellRead::Trimmed);
    return FillGridFromSql(model, sql, std::move(binding), kCapacityPartial);
}

BankEntryTotals ComputeBankEntryTotals(const GridModel& model, const QString& currency)
{
    BankEntryTotals t;
    // Each row converts at its own date: every rate of a currency is read once.
    RateTable rates;
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.isTotalRow(r))
            continue;
        const std::optional<double> factor = rates.factor(model.cellText(r, bankcol::Moeda).trimmed(),
                                                              currency, cellDay(model, r, bankcol::Data));
        // A row without a rate to the target currency is left out of all three totals, the balance
        // included.
        if (!factor)
            continue;
        // Rounds each row before summing, so the totals add up cents: 10.00 at 5.1234 counts as
        // 51.23.
        double value = roundCents(cellNumber(model, r, bankcol::Valor) * *factor);
        const QString sign = model.hiddenValue(r, QStringLiteral("Sinal")).toString();
        // An inflow keeps its sign as handed. With "1" for 100 and "2" for 30, entradas is 100,
        // saidas -30 and saldo 70. A row with another sign reaches only saldo, so saldo need not
        // equal the sum of the other two.
        if (sign == u"1") {
            t.entradas += value;
        } else if (sign == u"2") {
            // An outflow lowers the balance whatever the sign it was handed with.
            value = -std::abs(value);
            t.saidas += value;
        }
        t.saldo += value;
    }
    return t;
}

QString BankEntryCurrency(const QWidget* caller)
{
    // The currency sits in a different field on frmGridallBanco than on the other callers; an
    // empty one falls back to the session's default.
    const QString currency = CallerName(caller) == u"frmGridallBanco"
        ? CallerFieldText(caller, QStringLiteral("ParamMoeda"))
        : CallerFieldText(caller, QStringLiteral("txtMoeda"));
    return currency.isEmpty() ? session().DefaultCurrency.trimmed() : currency;
}

BankEntryKey BankEntryOfRow(const GridModel& model, int row)
{
    const auto text = [&](int c) { return model.cellText(row, c).trimmed(); };
    // The values are positional and must follow the member order of BankEntryKey.
    return BankEntryKey{text(bankcol::Emp),       text(bankcol::Banco),  text(bankcol::Agencia),
                        text(bankcol::Conta),     text(bankcol::Documento), text(bankcol::Numero),
                        model.hiddenValue(row, QStringLiteral("Manual")).toString() == u"S"};
}

QString EntryTitlesSql(const BankEntryKey& entry, const Dialect& dialect)
{
    // UNION ALL keeps rows that happen to be identical, which UNION would merge into one title.
    // The sort uses column numbers because it applies to the combined result, so it depends on the
    // order of TitleListSelectList and may mix the two sides.
    return entrySidePart(LedgerSide::payable(), entry, dialect) + QStringLiteral(" UNION ALL ")
        + entrySidePart(LedgerSide::receivable(), entry, dialect) + QStringLiteral(" ORDER BY 1, 2, 3, 4, 6, 7, 8, 9");
}

// ---- printing -------------------------------------------------------------------------------

QStringList BankEntryHeadings()
{
    return {kHeading1, kHeading2};
}

QStringList BankEntryPrintRow(const GridModel& model, int row)
{
    const auto text = [&](int c) { return model.cellText(row, c).trimmed(); };
    QString first, second;
    // Each width leaves one blank before the next field: the agency starts at 7 with 10 characters
    // and ends before 17, and the account starts at 18. Widening a field means shifting those
    // after it, here and in kHeading1.
    place(first, 0, FitText(text(bankcol::Emp), 2));
    place(first, 3, FitText(text(bankcol::Banco), 3));
    place(first, 7, FitText(text(bankcol::Agencia), 10));
    place(first, 18, FitText(text(bankcol::Conta), 12));
    place(first, 31, FitText(text(bankcol::Documento), 10));
    place(first, 42, FitText(text(bankcol::Numero), 10));
    place(first, 53, FitText(text(bankcol::Data), 10));
    place(first, 64, FitText(text(bankcol::Historico), 66));
    place(first, 131, FitText(text(bankcol::Moeda), 5));
    const int valueEnd = endOf(kHeading1, QStringLiteral("VALOR"));
    const QString value = amountText(cellNumber(model, row, bankcol::Valor));
    // Right-aligns the amount under its heading: one of 8 characters starts 8 places before the
    // end of "VALOR".
    place(first, valueEnd - int(value.size()), value);
    const auto under = [&](const QString& word, int column, int width) {
        place(second, int(kHeading2.indexOf(word)), FitText(text(column), width));
    };
    under(QStringLiteral("UNIDADE"), bankcol::Unidade, 8);
    under(QStringLiteral("APLICAÇÃO"), bankcol::Aplicacao, 15);
    under(QStringLiteral("CATEGORIA"), bankcol::Categoria, 9);
    under(QStringLiteral("CONTABILIZADO"), bankcol::Contabilizado, 13);
    under(QStringLiteral("TRANSFERÊNCIA"), bankcol::Transferencia, 13);
    under(QStringLiteral("ADIANTAMENTO"), bankcol::Adiantamento, 12);
    under(QStringLiteral("CRED. AUTOMÁTICO"), bankcol::CreditoCheque, 16);
    // Returns two lines even when the second is blank, which print() relies on when it reserves
    // space.
    return {first, rightTrimmed(second)};
}

QStringList BankEntryTotalLines(const BankEntryTotals& totals, const QString& currency)
{
    QString values;
    const QString in = amountText(totals.entradas), out = amountText(totals.saidas);
    // Both sums end flush with the last letter of their heading; the balance appears only in the
    // window.
    place(values, endOf(kTotalsHeading, QStringLiteral("ENTRADAS")) - int(in.size()), in);
    place(values, endOf(kTotalsHeading, QStringLiteral("SAÍDAS")) - int(out.size()), out);
    return {QStringLiteral("TOTAL GERAL EM ") + currency, kTotalsHeading, values};
}

// ---- the window ------------------------------------------------------------------------------

frmConsLancBanco::frmConsLancBanco(QWidget* caller, QWidget* parent)
    : ResultViewer(caller, QStringLiteral("&Voltar"), true, parent)
{
    setObjectName(QStringLiteral("frmConsLancBanco"));
    auto* box = new QGroupBox(this);
    auto* layout = new QGridLayout(box);
    // Puts a caption in the top row and its value label beneath it in the same column; the object
    // name is what totalLabel searches by.
    const auto value = [&](const char* name, const char16_t* caption, int column) {
        layout->addWidget(new QLabel(QString::fromUtf16(caption), box), 0, column);
        auto* label = new QLabel(box);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFrameShape(QFrame::StyledPanel);
        label->setMinimumWidth(110);
        layout->addWidget(label, 1, column);
        return label;
    };
    m_entradas = value("txtTotalEntradas", u"Entradas", 0);
    m_saidas = value("txtTotalSaidas", u"Saídas", 1);
    m_saldo = value("txtTotalB", u"Saldo da Consulta", 2);
    m_currencyLabel = value("lblMoeda", u"Moeda", 3);
    m_currencyLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    buttonLayout()->insertWidget(0, box);
    connect(printButton(), &QPushButton::clicked, this, [this] { print(); });
    connect(grid(), &Grid::rowDoubleClicked, this, [this](int row) { openEntryTitles(row); });

    // From here on the order matters: the handover comes before the statement is used, the columns
    // and capacity before the rows, and the rows and currency before the totals.
    readHandover();
    setWindowTitle(kBankEntriesTitle + ScreenCaptionSuffix());
    BeginOperation(this);
    // The constructor's parameter hides the method of the same name, hence this->.
    m_currency = BankEntryCurrency(this->caller());
    m_currencyLabel->setText(m_currency);
    SetBankEntryColumns(*model());
    model()->setCapacity(GridCapacity());
    LoadBankEntries(*model(), loadedSql());
    m_totals = ComputeBankEntryTotals(*model(), m_currency);
    m_entradas->setText(amountText(m_totals.entradas));
    m_saidas->setText(amountText(m_totals.saidas));
    m_saldo->setText(amountText(m_totals.saldo));
    AdjustFormGrids(this);
    EndOperation(this);
}

QLabel* frmConsLancBanco::totalLabel(const QString& name) const
{
    // Only the three amounts can be found here; "lblMoeda" gives null.
    for (QLabel* l : {m_entradas, m_saidas, m_saldo})
        if (l->objectName() == name)
            return l;
    return nullptr;
}

bool frmConsLancBanco::openEntryTitles(int row)
{
    // The row may come from outside the grid's own signal, so its range is checked before the
    // model is read.
    if (row < 0 || row >= model()->rowCount() || model()->isTotalRow(row))
        return false;
    const BankEntryKey entry = BankEntryOfRow(*model(), row);
    // A manual entry opens no title list, and the caller gets false as for a total row.
    if (entry.manual)
        return false;
    return DrillDown(this, QStringLiteral("frmConsTitulos"), kEntryTitlesCaption,
                     EntryTitlesSql(entry, session().dialect()), kEntryTitlesLayout);
}

bool frmConsLancBanco::print()
{
    // Lives until the function returns, so the early exit ends the busy state too.
    BusyOperation busy(this);
    ViewerPrint run(this, objectName(), QStringLiteral("CONSLANCBANCO - "),
                    QStringLiteral("CONSULTA LANÇAMENTOS BANCÁRIOS EM ") + m_currency, BankEntryHeadings());
    if (!run.begin())
        return false;
    for (int r = 0; r < model()->rowCount(); ++r) {
        if (model()->isTotalRow(r))
            continue;
        // Matches the two lines of BankEntryPrintRow, so that an entry is not split; a third line
        // there needs a 3 here.
        run.keep(2);
        for (const QString& line : BankEntryPrintRow(*model(), r))
            run.line(line);
    }
    const QStringList totals = BankEntryTotalLines(m_totals, m_currency);
    // Three total lines plus the blank one before them: 4 in all.
    run.keep(int(totals.size()) + 1);
    run.line();
    for (const QString& line : totals)
        run.line(line);
    return run.end();
}

} // namespace fin
