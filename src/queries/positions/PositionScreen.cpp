#include "queries/positions/PositionScreen.h"

#include "db/Cents.h"
#include "db/Schema.h"
#include "pickers/LookupCatalogue.h"
#include "platform/Grid.h"
#include "queries/LedgerKit.h"
#include "services/ModFormata.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <string>
#include <string_view>

namespace fin {

namespace {

const QString kState = QStringLiteral("chkTipoRec");
const QString kDetail = QStringLiteral("chkAplicação");
const QString kBankData = QStringLiteral("OptTipoConta");
const QString kAuthorisation = QStringLiteral("chkTipoMatricula");
const QString kObservations = QStringLiteral("chkImpObservacao");
const QString kFollowUp = QStringLiteral("chkImpAcompanhamento");

// Date bases in the order of StandardDateBases.
enum Basis { Due, Issue, Settlement_, Planned, Arrival };

// Printed column headings and the columns the detail lines are placed at.
const QString kHeadPlain = QStringLiteral("EMPRESA                     UNIDADE  DOCUMENTO  SÉR NÚMERO    PC");
const QString kHeadDetail = QStringLiteral("EMPRESA                     UNIDADE  DOCUMENTO  SÉR NÚMERO    ");
const QString kHeadAmounts = QStringLiteral("ATRASO                     VALOR TÍTULO    VALOR LÍQUIDO");
const QString kHeadReference = QStringLiteral("                            DOCUMENTO DE REFERÊNCIA         HISTÓRICO");
const QString kHeadAllocation =
    QStringLiteral("                            APLICAÇÃO                              CATEGORIA");
const QString kHeadObservation = QStringLiteral("                            OBSERVAÇÃO");
const QString kHeadFollowUp = QStringLiteral(
    "           REGISTRO   HORA  ASSUNTO                                                 REGISTRADO POR CONCLUÍDO "
    "STATUS                        ATIVO           ");
constexpr int kLineWidth = 155;
constexpr int kIndent = 28;

QString padded(const QString& line, int width = kLineWidth)
{
    return line.leftJustified(width, u' ');
}

// Codes are shown without their blank padding.
QString chopped(QString text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    text.truncate(n);
    return text;
}

PositionSide makeReceivable()
{
    PositionSide s;
    s.kind = LedgerKind::Receivable;
    s.formName = QStringLiteral("frmConRecPos");
    s.menuId = QStringLiteral("8.1.3.1");
    s.title = QStringLiteral("Contas a Receber, Posição Geral");
    s.reportTitle = QStringLiteral("RELAÇÃO DE TÍTULOS DO CONTAS A RECEBER (PARAM. DIVERSOS)");
    s.stateSuffixes = {QStringLiteral("- EM ABERTO"), QStringLiteral("- QUITADO"), QStringLiteral("- EM ABERTO E QUITADO")};
    s.bankOptions = {QStringLiteral("Cobrança"), QStringLiteral("Recebimento")};
    s.bankDefault = 0;
    s.bankSuffixes = {QStringLiteral("- DADOS BANCÁRIOS DE COBRANÇA"), QStringLiteral("- DADOS BANCÁRIOS DE RECEBIMENTO")};
    s.bankTitles = {QStringLiteral("Bnc Cob."), QStringLiteral("Bnc Rec.")};
    s.bankAliases = {QStringLiteral("BancoRec"), QStringLiteral("AgenciaRec"), QStringLiteral("ContaRec")};
    s.portfolioStem = QStringLiteral("Carteira");
    s.portfolioTitle = QStringLiteral("Carteira");
    s.portfolioPicker = QStringLiteral("Selecione uma Carteira de Cobrança de Cobrança");
    s.settlingAliases = {QStringLiteral("DocumentoRec"), QStringLiteral("NumeroRec")};
    s.settlingTitle = QStringLiteral("Documento Rec.");
    s.settlementTitle = QStringLiteral("Recebimento");
    s.followUp = true;
    s.detailNet = QStringLiteral("SUM(APLICACAOR.Valor +  APLICACAOR.ValorAcrescimo - APLICACAOR.ValorDesconto )");
    s.printLabels = {QStringLiteral("UNIDADE   DE: "), QStringLiteral("EMPRESA  DE: "), QStringLiteral("APLICAÇÃO  DE: "),
                     QStringLiteral("CATEGORIA DE: "),  QStringLiteral("BANCO    DE: "), QStringLiteral("AGÊNCIA    DE: "),
                     QStringLiteral("CONTA     DE: "),  QStringLiteral("CARTEIRA DE: ")};
    s.dateHeadings = {QStringLiteral(" EMISSÃO   VENCIMENTO  RECEBTO."), QStringLiteral("PROGRAMADA VENCIMENTO  RECEBTO."),
                      QStringLiteral(" CHEGADA   VENCIMENTO  RECEBTO.")};
    s.bankHeading = QStringLiteral("                            BANCO/AGÊNCIA/CONTA       CART. DOCUMENTO DE RECBTO.");
    s.bankHeadingDetailShort = true;
    return s;
}

PositionSide makePayable()
{
    PositionSide s;
    s.kind = LedgerKind::Payable;
    s.formName = QStringLiteral("frmConPagPos");
    s.menuId = QStringLiteral("8.1.2.1");
    s.title = QStringLiteral("Contas a Pagar, Posição Geral");
    s.reportTitle = QStringLiteral("RELAÇÃO DE TÍTULOS DO CONTAS A PAGAR (PARAM. DIVERSOS) EM ");
    s.stateSuffixes = {QStringLiteral(" - EM ABERTO"), QStringLiteral(" - QUITADO"), QStringLiteral(" - EM ABERTO E QUITADO")};
    s.bankOptions = {QStringLiteral("Crédito"), QStringLiteral("Pagamento")};
    s.bankDefault = 1;
    s.bankSuffixes = {QStringLiteral(" - DADOS BANCÁRIOS DE CRÉDITO"), QStringLiteral(" - DADOS BANCÁRIOS DE PAGAMENTO")};
    s.bankTitles = {QStringLiteral("Bnc Cred."), QStringLiteral("Bnc Pag.")};
    s.bankAliases = {QStringLiteral("BancoPagamento"), QStringLiteral("AgenciaPagamento"), QStringLiteral("ContaPagamento")};
    s.portfolioStem = QStringLiteral("FormadePag");
    s.portfolioTitle = QStringLiteral("F.Pag.");
    s.portfolioPicker = QStringLiteral("Selecione uma Forma de Pagamento");
    s.settlingAliases = {QStringLiteral("DocumentoPagamento"), QStringLiteral("NumeroPagamento")};
    s.settlingTitle = QStringLiteral("Documento Pag.");
    s.settlementTitle = QStringLiteral("Pagamento");
    s.authorisation = true;
    s.detailDatesFromAllocation = true;
    s.detailNet = QStringLiteral("SUM(APLICACAOP.Valor - APLICACAOP.ValorDesconto + APLICACAOP.ValorAcrescimo)");
    s.currencyInTitle = true;
    s.printLabels = {QStringLiteral("UNIDADE   DE: "), QStringLiteral("EMPRESA    DE: "), QStringLiteral("APLICAÇÃO  DE: "),
                     QStringLiteral("CATEGORIA DE: "),  QStringLiteral("BANCO      DE: "), QStringLiteral("AGÊNCIA    DE: "),
                     QStringLiteral("CONTA     DE: "),  QStringLiteral("FORMA PGTO.DE: ")};
    s.dateHeadings = {QStringLiteral(" EMISSÃO   VENCIMENTO PAGAMENTO"), QStringLiteral("PROGRAMADA VENCIMENTO PAGAMENTO"),
                      QStringLiteral(" CHEGADA   VENCIMENTO PAGAMENTO")};
    s.bankHeading = QStringLiteral("                            BANCO/AGÊNCIA/CONTA  FORMA PAG. DOCUMENTO DE PAGTO.");
    s.pickerSuffix = QStringLiteral(" ");
    s.partnerTypeLookup = false;
    return s;
}

void setHints(RangePair& p, const QString& lower, const QString& upper)
{
    p.lowerHint = lower;
    p.upperHint = upper;
}

// The code pickers of the panel's own fields: the shared catalogue's
// statements with this screen's captions.
std::optional<CodeLookup> positionLookup(const PositionSide& side, const QString& key, const ScreenParams& p)
{
    const bool lower = key.endsWith(QStringLiteral("INICIAL")) || key.endsWith(QStringLiteral("INI"));
    const QString end = lower ? QStringLiteral("Inicial") : QStringLiteral("Final");
    auto named = [](CodeLookupId id, const QString& caption, const LookupValues& values = {}) {
        CodeLookup l = codeLookup(id, values);
        l.caption = caption;
        return l;
    };
    if (key == QStringLiteral("TXTMOEDA"))
        return named(CodeLookupId::Currency, QStringLiteral("Selecione uma Moeda"));
    if (key.startsWith(QStringLiteral("TXTUNIDADE")))
        return named(CodeLookupId::Unit, QStringLiteral("Selecione uma Unidade"));
    if (key.startsWith(QStringLiteral("TXTBANCO")))
        return named(CodeLookupId::Bank, QStringLiteral("Selecione um Banco") + side.pickerSuffix);
    // The bank typed at the same end, as the bank range compares it ("1" is "001").
    const QString bank = RangeCode(ranges::bank(), p.text(QStringLiteral("txtBanco") + end));
    if (key.startsWith(QStringLiteral("TXTAGÊNCIA")))
        return named(CodeLookupId::Agency, QStringLiteral("Selecione uma Agência") + side.pickerSuffix,
                     {{QStringLiteral("bank"), bank}});
    if (key.startsWith(QStringLiteral("TXTCONTA")))
        return named(CodeLookupId::Account, QStringLiteral("Selecione uma Conta") + side.pickerSuffix,
                     {{QStringLiteral("bank"), bank},
                      {QStringLiteral("agency"), p.code(QStringLiteral("txtAgência") + end)}});
    if (key.startsWith(QStringLiteral("TXT") + side.portfolioStem.toUpper()))
        return named(side.isPayable() ? CodeLookupId::PaymentForm : CodeLookupId::Portfolio, side.portfolioPicker);
    return std::nullopt;
}

} // namespace

const PositionSide& PositionSide::receivable()
{
    static const PositionSide side = makeReceivable();
    return side;
}

const PositionSide& PositionSide::payable()
{
    static const PositionSide side = makePayable();
    return side;
}

ScreenDefinition PositionDefinition(const PositionSide& side)
{
    const bool pay = side.isPayable();
    const QStringList& labels = side.printLabels;
    ScreenDefinition d;
    d.formName = side.formName;
    d.title = side.title;
    d.reportTitle = side.reportTitle;

    RangePair unit = ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final."));
    RangePair type = ranges::partnerType(side.ledger().partnerTypeTo,
                                         QStringLiteral("Tipo de Empresa inicial deve ser menor ou igual ao final."));
    RangePair code = ranges::partnerCode(QStringLiteral("Código de Empresa inicial deve ser menor ou igual ao final."));
    RangePair application = ranges::application(QStringLiteral("Aplicação inicial deve ser menor ou igual a final."));
    RangePair category = ranges::category(QStringLiteral("Categoria inicial deve ser menor ou igual a final."));
    RangePair bank = ranges::bank();
    RangePair agency = ranges::agency();
    RangePair account = ranges::account();
    RangePair portfolio = pay ? ranges::paymentForm(QStringLiteral("Forma de Pagamento inicial deve ser menor ou igual a final."))
                              : ranges::portfolio(QStringLiteral("Carteira inicial deve ser menor ou igual a final."));
    portfolio.caption = pay ? QStringLiteral("F.Pag.") : QStringLiteral("Carteira");
    unit.printLabel = labels[0];
    application.printLabel = labels[2];
    category.printLabel = labels[3];
    bank.printLabel = labels[4];
    agency.printLabel = labels[5];
    account.printLabel = labels[6];
    portfolio.printLabel = labels[7];
    if (pay) {
        // Each lookup key is named once in a hint.
        setHints(unit, QStringLiteral("Informe o Código da Unidade Inicial. F2 - Consulta Unidades"),
                 QStringLiteral("Informe o Código da Unidade Final, F2 - Consulta Unidades."));
        setHints(code, QStringLiteral("Informe o Código de Empresa inicial, F2 - Consulta Empresas"),
                 QStringLiteral("Informe o código da Empresa Final, F2 - Consulta Empresas"));
        const QString app = QStringLiteral("Informe o Código da Aplicação, F2 - Consulta Aplicação");
        setHints(application, app, app);
        const QString cat = QStringLiteral("Informe o Código da Categoria, F2 - Consulta Categorias");
        setHints(category, cat, cat);
        const QString bnk = QStringLiteral("Informe o Número do Banco, F2 - Consulta Bancos");
        setHints(bank, bnk, bnk);
        setHints(agency, QStringLiteral("Informe o Número da Agência. F2 - Consulta Agências"),
                 QStringLiteral("Informe o Número da Agência, F2 - Consulta Agências."));
        const QString acc = QStringLiteral("Informe o Número da Conta. F2 - Consulta Contas.");
        setHints(account, acc, acc);
    }
    d.ranges = {unit, type, code, application, category, bank, agency, account, portfolio};

    CurrencyParam currency;
    if (side.currencyInTitle)
        currency.printLabel.clear();
    d.currency = currency;

    PeriodParam period;
    period.bases = StandardDateBases(side.ledger());
    d.period = period;

    d.options = {OptionGroup{kBankData, QStringLiteral("Dados Bancários"), side.bankOptions, side.bankDefault,
                             hints::BankData, framemsg::NoAccountType}};

    d.checks << CheckGroup{kState, QStringLiteral("Tipo de Documento"),
                           {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")}, {true, false},
                           hints::DocumentState, framemsg::NoMovementType};
    if (side.authorisation)
        d.checks << CheckGroup{kAuthorisation, QStringLiteral("Autorização"),
                               {QStringLiteral("A Autorizar"), QStringLiteral("Autorizados")}, {true, true},
                               QStringLiteral("Informe a situação do documento"), framemsg::NoType};
    d.checks << CheckGroup{kDetail, {}, {QStringLiteral("Detalhamento por Aplicação/Categoria")}, {false}, {}, {}};
    d.checks << CheckGroup{kObservations, {}, {QStringLiteral("Imprime Observação da Parcela")}, {false}, {}, {}};
    if (side.followUp)
        d.checks << CheckGroup{kFollowUp, {}, {QStringLiteral("Imprime Acompanhamento do Documento")}, {false}, {}, {}};

    d.checkOrder = {CheckStep::range(unit.stem),
                    CheckStep::range(type.stem),
                    CheckStep::range(code.stem),
                    CheckStep::range(application.stem),
                    CheckStep::range(category.stem),
                    CheckStep::composite({bank.stem, agency.stem, account.stem},
                                         QStringLiteral("Banco/Agência/Conta inicial deve ser menor ou igual ao final.")),
                    CheckStep::range(portfolio.stem),
                    CheckStep::period(),
                    CheckStep::currency(),
                    CheckStep::checks(kState),
                    CheckStep::options(kBankData)};
    if (side.authorisation)
        d.checkOrder << CheckStep::checks(kAuthorisation);

    d.codeLookup = [&side](const QString& key, const ScreenParams& p) { return positionLookup(side, key, p); };
    d.totals = {TotalDef{QStringLiteral("txtTotalB"), QStringLiteral("Bruto"), 133},
                TotalDef{QStringLiteral("txtTotalL"), QStringLiteral("Liquido"), 150}};
    d.orientation = PageOrientation::Landscape;
    d.legend = OverdueLegend();
    return d;
}

// ---- the screen ---------------------------------------------------------------------------

PositionScreen::PositionScreen(const PositionSide& side)
    : QueryScreen(PositionDefinition(side)), m_side(side)
{
}

PositionScreen::~PositionScreen() = default;

bool PositionScreen::detailMode(const ScreenParams& params) const
{
    return params.checked(kDetail);
}

Settlement PositionScreen::settlement(const ScreenParams& params) const
{
    const bool open = params.checked(kState, 0);
    const bool settled = params.checked(kState, 1);
    if (open && settled)
        return Settlement::Both;
    return settled ? Settlement::Settled : Settlement::Open;
}

QueryContext PositionScreen::contextFor(const ScreenParams& params, const Dialect& dialect,
                                        const QDateTime& serverNow) const
{
    return QueryContext{definition(), params, dialect, serverNow, params.code(QStringLiteral("txtMoeda"))};
}

namespace {

int basisIndex(const ScreenParams& p)
{
    const int i = p.option(QStringLiteral("optData"));
    return i >= Due && i <= Arrival ? i : Due;
}

int bankOption(const PositionSide& side, const ScreenParams& p)
{
    const int i = p.option(kBankData);
    return i == 0 || i == 1 ? i : side.bankDefault;
}

QStringList bankColumns(const LedgerSide& ledger, int option)
{
    const QString t = ledger.instalmentTable + u'.';
    if (option == 0)
        return {t + QStringLiteral("BancoCobranca"), t + QStringLiteral("AgenciaCobranca"), t + QStringLiteral("ContaCobranca")};
    return {t + QStringLiteral("BancoRecebimento"), t + QStringLiteral("AgenciaRecebimento"),
            t + QStringLiteral("ContaRecebimento")};
}

QString as(const QString& expression, const QString& alias)
{
    return expression + QStringLiteral(" AS ") + alias;
}

} // namespace

QString PositionScreen::statement(const QueryContext& c) const
{
    const LedgerSide& L = m_side.ledger();
    const Dialect& d = c.dialect;
    const ScreenParams& p = c.params;
    const ScreenDefinition& def = definition();
    const bool detail = detailMode(p);
    const QString I = L.instalmentTable, D = L.documentTable, A = L.allocationTable;
    // The row's dates: payables in detail mode read the allocation lines' copies.
    const QString dates = detail && m_side.detailDatesFromAllocation ? A : I;
    const LedgerRules rules(L, d);
    const LedgerRules dayRules(L, d, dates);
    const Settlement which = settlement(p);
    const QString days = which == Settlement::Open      ? dayRules.daysLate()
                         : which == Settlement::Settled ? dayRules.daysSettledLate()
                                                        : dayRules.daysLateOrEarly();
    const int basis = basisIndex(p);
    const QString basisColumn = basis == Planned   ? I + QStringLiteral(".Programada")
                                : basis == Arrival ? D + QStringLiteral(".Chegada")
                                : basis == Issue   ? dates + QStringLiteral(".Emissao")
                                : basis == Due     ? dates + QStringLiteral(".Vencimento")
                                                   : dates + QStringLiteral(".Recebimento");
    const QString issueColumn = basis == Planned || basis == Arrival ? basisColumn : dates + QStringLiteral(".Emissao");
    const QString keys = detail ? A : I;
    const QStringList bank = bankColumns(L, bankOption(m_side, p));
    const QStringList bothBanks = bankColumns(L, 0) + bankColumns(L, 1);

    const QStringList select = columnTable(c).selectList();

    const QStringList tables = detail ? QStringList{D, A, I, QStringLiteral("SUPAEMPR")}
                                      : QStringList{I, D, QStringLiteral("SUPAEMPR")};

    auto code = [&](const QString& stem, const QString& column) {
        const RangePair* r = def.range(stem);
        return RangeCondition::code(column, RangeLower(def, p, stem), RangeUpper(def, p, stem), r->width).sql(d);
    };
    const QString allocation = andJoin({code(QStringLiteral("Aplicação"), A + QStringLiteral(".CodigoAplicacao")),
                                        code(QStringLiteral("Categoria"), A + QStringLiteral(".CodigoCategoria"))});
    QStringList where;
    where << rules.documentJoin() << rules.partnerJoin();
    if (detail)
        where << rules.allocationJoin();
    where << D + QStringLiteral(".CodigoEmp = ") + d.sqlText(padCode(session().CompanyCode, 2))
          << code(QStringLiteral("Unidade"), D + QStringLiteral(".CodigoUnidade"))
          << RangeCondition::partner(D, RangeLower(def, p, QStringLiteral("TipoEmpresa")),
                                     RangeLower(def, p, QStringLiteral("CódigoEmpresa")),
                                     RangeUpper(def, p, QStringLiteral("TipoEmpresa")),
                                     RangeUpper(def, p, QStringLiteral("CódigoEmpresa")))
                 .sql(d)
          << rules.inPosition(which)
          << RangeCondition::dates(basisColumn, p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal")))
                 .sql(d)
          << RangeCondition::bank(bank[0], bank[1], bank[2],
                                  {RangeLower(def, p, QStringLiteral("Banco")), RangeLower(def, p, QStringLiteral("Agência")),
                                   RangeLower(def, p, QStringLiteral("Conta"))},
                                  {RangeUpper(def, p, QStringLiteral("Banco")), RangeUpper(def, p, QStringLiteral("Agência")),
                                   RangeUpper(def, p, QStringLiteral("Conta"))})
                 .sql(d)
          << code(m_side.portfolioStem, I + QStringLiteral(".CodigoCarteira"));
    if (detail)
        where << allocation;
    else if (!allocation.isEmpty())
        // Only when a range asks for it: an instalment without allocation lines
        // stays in the untouched position.
        where << QStringLiteral("EXISTS (SELECT 1 FROM ") + A + QStringLiteral(" WHERE ") + rules.allocationJoin()
                     + QStringLiteral(" AND ") + allocation + u')';
    if (m_side.authorisation) {
        const bool toAuthorise = p.checked(kAuthorisation, 0);
        const bool authorised = p.checked(kAuthorisation, 1);
        if (toAuthorise != authorised)
            where << D + (toAuthorise ? QStringLiteral(".Autorizacao IS NULL") : QStringLiteral(".Autorizacao IS NOT NULL"));
    }

    QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + tables.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + andJoin(where);
    if (detail) {
        QStringList group;
        group << D + QStringLiteral(".TipoEmpresa") << D + QStringLiteral(".CodigoEmpresa")
              << QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV") << A + QStringLiteral(".CodigoDocumento")
              << A + QStringLiteral(".Serie") << A + QStringLiteral(".Numero") << A + QStringLiteral(".CodigoAplicacao")
              << A + QStringLiteral(".CodigoCategoria") << issueColumn << dates + QStringLiteral(".Vencimento")
              << dates + QStringLiteral(".Recebimento") << d.groupByComputed(days, QStringLiteral("DIFERENCA"))
              << D + QStringLiteral(".MOEDA") << D + QStringLiteral(".DocRef") << D + QStringLiteral(".NumRef")
              << bothBanks << I + QStringLiteral(".CodigoCarteira") << I + QStringLiteral(".DoctoRecebimento")
              << I + QStringLiteral(".NumeroRecebimento") << D + QStringLiteral(".CodigoUnidade")
              << D + QStringLiteral(".HISTORICO");
        sql += QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", "));
    }
    return sql + QStringLiteral(" ORDER BY  ") + def.period->bases.at(basis).ordering;
}

// The position's columns in the order of its SELECT list (the ordering counts
// the first eleven): the shown ones at the indexes of Col, the row's unit,
// currency and unconverted amounts kept with it.
ColumnTable PositionScreen::columnTable(const QueryContext& c) const
{
    const LedgerSide& L = m_side.ledger();
    const Dialect& d = c.dialect;
    const ScreenParams& p = c.params;
    const bool detail = detailMode(p);
    const QString I = L.instalmentTable, D = L.documentTable, A = L.allocationTable;
    // The row's dates: payables in detail mode read the allocation lines' copies.
    const QString dates = detail && m_side.detailDatesFromAllocation ? A : I;
    const LedgerRules rules(L, d);
    const LedgerRules dayRules(L, d, dates);
    const Settlement which = settlement(p);
    const QString days = which == Settlement::Open      ? dayRules.daysLate()
                         : which == Settlement::Settled ? dayRules.daysSettledLate()
                                                        : dayRules.daysLateOrEarly();
    const int basis = basisIndex(p);
    const QString issueColumn = basis == Planned   ? I + QStringLiteral(".Programada")
                                : basis == Arrival ? D + QStringLiteral(".Chegada")
                                                   : dates + QStringLiteral(".Emissao");
    const QString keys = detail ? A : I;
    const int bankChoice = bankOption(m_side, p);
    const QStringList bank = bankColumns(L, bankChoice);
    using C = ScreenColumn;

    ColumnTable t;
    t.currencyField = QStringLiteral("Moeda");
    auto shown = [&t](int index, const ScreenColumn& column) {
        const int at = t.add(column);
        Q_ASSERT(at == index);
        Q_UNUSED(at);
        Q_UNUSED(index);
    };
    shown(ColTipo, C::text(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo"), D + QStringLiteral(".TipoEmpresa")));
    shown(ColEmpresa, C::text(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), D + QStringLiteral(".CodigoEmpresa")));
    shown(ColNome, C::text(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV")));
    shown(ColDocumento, C::text(QStringLiteral("CodigoDocumento"), QStringLiteral("Documento"), keys + QStringLiteral(".CodigoDocumento")));
    shown(ColSerie, C::text(QStringLiteral("Serie"), QStringLiteral("Série"), keys + QStringLiteral(".Serie")));
    shown(ColNumero, C::text(QStringLiteral("Numero"), QStringLiteral("Número"), keys + QStringLiteral(".Numero")));
    shown(ColParcela, detail ? C::text(QStringLiteral("Parcela"), QStringLiteral("Aplicação"), A + QStringLiteral(".CodigoAplicacao"))
                             : C::text(QStringLiteral("Parcela"), QStringLiteral("Parc."), I + QStringLiteral(".Parcela")));
    shown(ColCategoria, C::text(QStringLiteral("Categoria"), QStringLiteral("Cat."),
                                detail ? A + QStringLiteral(".CodigoCategoria") : QStringLiteral("'  '")));
    shown(ColEmissao, C::date(QStringLiteral("Emissao"),
                              basis == Planned   ? QStringLiteral("Programada")
                              : basis == Arrival ? QStringLiteral("Chegada")
                                                 : QStringLiteral("Emissão"),
                              issueColumn));
    shown(ColVencimento, C::date(QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), dates + QStringLiteral(".Vencimento"))
                             .colored(OpenByDue(QStringLiteral("Recebimento"))));
    shown(ColRecebimento, C::date(QStringLiteral("Recebimento"), m_side.settlementTitle, dates + QStringLiteral(".Recebimento")));
    shown(ColDias, C::integer(QStringLiteral("DIFERENCA"), QStringLiteral("Adt/Atr"), days));
    t.add(C::hiddenText(QStringLiteral("Moeda"), HiddenCurrency, D + QStringLiteral(".MOEDA")));
    shown(ColBruto, C::amount(QStringLiteral("RESULTADO"), QStringLiteral("Valor Bruto"), 0,
                              detail ? QStringLiteral("SUM(") + A + QStringLiteral(".Valor)") : u'(' + rules.gross() + u')'));
    shown(ColLiquido, C::amount(QStringLiteral("RESULTADOL"), QStringLiteral("Valor Liq."), 1,
                                detail ? m_side.detailNet : rules.net()));
    shown(ColDocRef, C::joined(QStringLiteral("DocRef"), QStringLiteral("NumRef"), QStringLiteral("Documento Ref."),
                               D + QStringLiteral(".DocRef"), D + QStringLiteral(".NumRef")));
    shown(ColBanco, C::text(m_side.bankAliases[0], m_side.bankTitles.at(bankChoice), bank[0]));
    shown(ColAgencia, C::text(m_side.bankAliases[1], QStringLiteral("Agência"), bank[1]));
    shown(ColConta, C::text(m_side.bankAliases[2], QStringLiteral("Conta"), bank[2]));
    shown(ColCarteira, C::text(QStringLiteral("Carteira"), m_side.portfolioTitle, I + QStringLiteral(".CodigoCarteira")));
    shown(ColDocRec, C::joined(m_side.settlingAliases[0], m_side.settlingAliases[1], m_side.settlingTitle,
                               I + QStringLiteral(".DoctoRecebimento"), I + QStringLiteral(".NumeroRecebimento")));
    t.add(C::hiddenText(QStringLiteral("Unidade"), HiddenUnit, D + QStringLiteral(".CodigoUnidade")));
    shown(ColHistorico, C::text(QStringLiteral("Historico"), QStringLiteral("Histórico"), D + QStringLiteral(".HISTORICO")));
    t.add(C::hiddenAmount(QStringLiteral("RESULTADO"), HiddenGross));
    t.add(C::hiddenAmount(QStringLiteral("RESULTADOL"), HiddenNet));
    Q_ASSERT(t.gridColumns().size() == ColumnCount);
    return t;
}

// ---- drill-down --------------------------------------------------------------------------------

// The row's document (and instalment) key as conditions on `table`, values of
// the row padded to their widths; payables add the partner.
QString PositionScreen::rowKeyCondition(int row, const QString& table, bool withInstalment) const
{
    const GridModel& m = model();
    const Dialect d = session().dialect();
    QList<std::pair<QString, QString>> key{{QStringLiteral("CodigoEmp"), session().CompanyCode},
                                           {QStringLiteral("CodigoUnidade"), m.hiddenValue(row, HiddenUnit).toString()}};
    if (m_side.isPayable())
        key << std::pair{QStringLiteral("TipoEmpresa"), m.cellText(row, ColTipo)}
            << std::pair{QStringLiteral("CodigoEmpresa"), m.cellText(row, ColEmpresa)};
    key << std::pair{QStringLiteral("CodigoDocumento"), m.cellText(row, ColDocumento)}
        << std::pair{QStringLiteral("Serie"), m.cellText(row, ColSerie)}
        << std::pair{QStringLiteral("Numero"), m.cellText(row, ColNumero)};
    if (withInstalment)
        key << std::pair{QStringLiteral("Parcela"), m.cellText(row, ColParcela)};
    QStringList parts;
    for (const auto& [column, value] : key)
        parts << table + u'.' + column + QStringLiteral(" = ") + d.sqlText(padCode(value, columnWidth(table, column)));
    return parts.join(QStringLiteral(" AND "));
}

QString PositionScreen::observationSql(int row) const
{
    const LedgerSide& L = m_side.ledger();
    const QString O = L.observationTable, A = L.allocationTable;
    const bool detail = hasRun() && detailMode(captured());
    QString sql = QStringLiteral("SELECT ") + O + QStringLiteral(".OBSERVACAO AS OBSERVACAO FROM ") + O
        + QStringLiteral(" WHERE ") + rowKeyCondition(row, O, !detail);
    if (!detail)
        return sql + QStringLiteral(" ORDER BY ") + O + QStringLiteral(".Linha");
    // A detail row stands for every instalment of the document with a line of its application and category.
    const Dialect d = session().dialect();
    QStringList same;
    for (const QString& c : L.instalmentKey)
        same << A + u'.' + c + QStringLiteral(" = ") + O + u'.' + c;
    const GridModel& m = model();
    sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + A + QStringLiteral(" WHERE ") + same.join(QStringLiteral(" AND "))
        + QStringLiteral(" AND ") + A + QStringLiteral(".CodigoAplicacao = ")
        + d.sqlText(padCode(m.cellText(row, ColParcela), 15)) + QStringLiteral(" AND ") + A
        + QStringLiteral(".CodigoCategoria = ") + d.sqlText(padCode(m.cellText(row, ColCategoria), 2)) + u')';
    return sql + QStringLiteral(" ORDER BY ") + O + QStringLiteral(".Parcela, ") + O + QStringLiteral(".Linha");
}

QString PositionScreen::followUpSql(int row) const
{
    const Dialect d = session().dialect();
    const QString h = QStringLiteral("HistoricoR.HORA");
    const QString hour = d.isOracleByName()
        ? QStringLiteral("SUBSTR(%1, 1, 2) || ':' || SUBSTR(%1, 3, 2)").arg(h)
        : QStringLiteral("SUBSTRING(%1, 1, 2) + ':' + SUBSTRING(%1, 3, 2)").arg(h);
    return QStringLiteral("SELECT HistoricoR.REGISTRO AS REGISTRO, HistoricoR.HORA AS HORA1, ") + hour
        + QStringLiteral(" AS Hora, HistoricoR.CONTATO AS CONTATO, HistoricoR.ASSUNTO AS ASSUNTO, "
                         "HistoricoR.HISTORICO AS HISTORICO, STATUSHCOB.DESCRICAO AS STATUS, STATUSHCOB.ATIVO AS ATIVO, "
                         "HistoricoR.MATRICULA AS MATRICULA, HistoricoR.CONCLUIDO AS CONCLUIDO "
                         "FROM HistoricoR, STATUSHCOB WHERE ")
        + rowKeyCondition(row, QStringLiteral("HistoricoR"), false)
        + QStringLiteral(" AND HistoricoR.STATUS = STATUSHCOB.CODIGO ORDER BY 1, 2");
}

bool PositionScreen::drillDown(int row)
{
    if (row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return false;
    return DrillDown(window(), ObservationViewer, ObservationCaption, observationSql(row));
}

// ---- printing -----------------------------------------------------------------------------------

QString PositionScreen::printTitle(const ScreenParams& p) const
{
    QString title = m_side.reportTitle;
    if (m_side.currencyInTitle)
        title += p.code(QStringLiteral("txtMoeda"));
    const Settlement which = settlement(p);
    title += m_side.stateSuffixes.at(which == Settlement::Open ? 0 : which == Settlement::Settled ? 1 : 2);
    title += m_side.bankSuffixes.at(bankOption(m_side, p));
    if (m_side.authorisation && p.checked(kAuthorisation, 0) != p.checked(kAuthorisation, 1))
        title += p.checked(kAuthorisation, 0) ? QStringLiteral(" - A AUTORIZAR") : QStringLiteral(" - AUTORIZADOS");
    return title;
}

QStringList PositionScreen::parameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& def = definition();
    const DateBasis& basis = def.period->bases.at(basisIndex(p));
    QStringList lines;
    lines << PeriodPrintLine(basis.printedName, p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal")))
          << RangePrintLine(def, p, QStringLiteral("Unidade"))
          << m_side.printLabels[1] + RangeLower(def, p, QStringLiteral("TipoEmpresa")) + u'-'
                 + RangeLower(def, p, QStringLiteral("CódigoEmpresa")) + QStringLiteral(" ATÉ ")
                 + RangeUpper(def, p, QStringLiteral("TipoEmpresa")) + u'-'
                 + RangeUpper(def, p, QStringLiteral("CódigoEmpresa"));
    if (!m_side.currencyInTitle)
        lines << QStringLiteral("MOEDA : ") + p.code(QStringLiteral("txtMoeda"));
    for (const QString& stem : {QStringLiteral("Aplicação"), QStringLiteral("Categoria"), QStringLiteral("Banco"),
                                QStringLiteral("Agência"), QStringLiteral("Conta"), m_side.portfolioStem})
        lines << RangePrintLine(def, p, stem);
    return lines;
}

namespace {

// Where a print line's values stand: the first date column follows the
// document columns (two more in plain mode, for the instalment).
struct PrintColumns {
    int dates;
    int daysEnd() const { return dates + 36; }
    int grossEnd() const { return dates + 69; }
    int netEnd() const { return dates + 86; }
    static PrintColumns of(bool detail) { return {int((detail ? kHeadDetail : kHeadPlain).size())}; }
};

} // namespace

QStringList PositionScreen::columnHeadings(const ScreenParams& p) const
{
    const bool detail = detailMode(p);
    const int basis = basisIndex(p);
    const QString dates = m_side.dateHeadings.at(basis == Planned ? 1 : basis == Arrival ? 2 : 0);
    QStringList lines;
    lines << (detail ? kHeadDetail : kHeadPlain) + dates + kHeadAmounts
          << padded(m_side.bankHeading, detail && m_side.bankHeadingDetailShort ? kLineWidth - 1 : kLineWidth)
          << padded(kHeadReference);
    if (detail)
        lines << padded(kHeadAllocation);
    if (p.checked(kObservations))
        lines << padded(kHeadObservation);
    if (m_side.followUp && p.checked(kFollowUp))
        lines << kHeadFollowUp;
    return lines;
}

bool PositionScreen::printBody(PrintContext& context)
{
    m_printedDocuments.clear();
    m_names.clear();
    return QueryScreen::printBody(context);
}

void PositionScreen::printTotals(PrintContext& context)
{
    const PrintColumns at = PrintColumns::of(detailMode(context.params()));
    const QString mask = QStringLiteral("###,###,##0.00");
    PrintLine line(framemsg::GrandTotal);
    line.right(at.grossEnd(), FormatNumber(totals().value(0), mask));
    line.right(at.netEnd(), FormatNumber(totals().value(1), mask));
    context.keep(2);
    context.line();
    context.line(line);
}

void PositionScreen::printRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    const ScreenParams& p = context.params();
    const bool detail = detailMode(p);
    const PrintColumns at = PrintColumns::of(detail);
    const QString amount = QStringLiteral("###,###,##0.00");
    auto cell = [&m, row](int column) { return m.cellText(row, column); };
    auto money = [&m, row, &amount](int column) {
        return m.cellIsEmpty(row, column) ? QString() : FormatNumber(m.cellValue(row, column).toDouble(), amount);
    };

    PrintLine first;
    first.at(0, Fit(cell(ColTipo) + u'-' + cell(ColEmpresa) + u' ' + cell(ColNome), kIndent - 1))
        .at(28, Fit(m.hiddenValue(row, HiddenUnit).toString(), 8))
        .at(37, Fit(cell(ColDocumento), 10))
        .at(48, Fit(cell(ColSerie), 3))
        .at(52, Fit(cell(ColNumero), 8));
    if (!detail)
        first.at(62, Fit(cell(ColParcela), 2));
    first.at(at.dates, cell(ColEmissao)).at(at.dates + 11, cell(ColVencimento)).at(at.dates + 21, cell(ColRecebimento));
    if (!m.cellIsEmpty(row, ColDias))
        first.right(at.daysEnd(), FormatNumber(m.cellValue(row, ColDias).toDouble(), QStringLiteral("#,###,###,##0")));
    first.right(at.grossEnd(), money(ColBruto)).right(at.netEnd(), money(ColLiquido));

    const int portfolioAt = int(m_side.bankHeading.indexOf(m_side.isPayable() ? QStringLiteral("FORMA") : QStringLiteral("CART.")));
    const int settlingAt = int(m_side.bankHeading.indexOf(QStringLiteral("DOCUMENTO")));
    QStringList bank;
    for (int c : {ColBanco, ColAgencia, ColConta})
        if (!cell(c).isEmpty())
            bank << cell(c);
    PrintLine second;
    second.at(kIndent, Fit(bank.join(u'/'), portfolioAt - kIndent - 1))
        .at(portfolioAt, Fit(cell(ColCarteira), settlingAt - portfolioAt - 1))
        .at(settlingAt, cell(ColDocRec));
    const int historyAt = int(kHeadReference.indexOf(QStringLiteral("HISTÓRICO")));
    PrintLine third;
    third.at(kIndent, Fit(cell(ColDocRef), historyAt - kIndent - 1)).at(historyAt, Fit(cell(ColHistorico), kLineWidth - historyAt));

    context.keep(detail ? 4 : 3);
    context.line(first);
    context.line(second);
    context.line(third);
    if (detail) {
        const int categoryAt = int(kHeadAllocation.indexOf(QStringLiteral("CATEGORIA")));
        const QString app = cell(ColParcela), cat = cell(ColCategoria);
        auto name = [this](const QString& key, auto lookup) {
            auto it = m_names.constFind(key);
            if (it == m_names.constEnd())
                it = m_names.insert(key, lookup());
            return *it;
        };
        const QString appName = name(QStringLiteral("A:") + app, [&app] { return GetApplicationName(app); });
        const QString catName = name(QStringLiteral("C:") + cat, [&cat] { return GetCategoryName(cat); });
        context.line(PrintLine()
                         .at(kIndent, Fit(app + QStringLiteral(" - ") + appName, categoryAt - kIndent - 1))
                         .at(categoryAt, cat + QStringLiteral(" - ") + catName));
    }
    if (p.checked(kObservations))
        printObservations(row, context);
    if (m_side.followUp && p.checked(kFollowUp))
        printFollowUp(row, context);
}

void PositionScreen::printObservations(int row, PrintContext& context)
{
    Recordset rs = session().db().query(observationSql(row));
    const int text = RowFill::field(rs, QStringLiteral("OBSERVACAO"));
    while (rs.next())
        context.line(PrintLine().at(kIndent, chopped(rs.text(text))));
}

// A document's follow-up entries are printed once, under its first row.
void PositionScreen::printFollowUp(int row, PrintContext& context)
{
    const QString document = model().hiddenValue(row, HiddenUnit).toString() + u'|' + model().cellText(row, ColDocumento)
        + u'|' + model().cellText(row, ColSerie) + u'|' + model().cellText(row, ColNumero);
    if (m_printedDocuments.contains(document))
        return;
    m_printedDocuments.insert(document);
    Recordset rs = session().db().query(followUpSql(row));
    auto column = [](const QString& word) { return int(kHeadFollowUp.indexOf(word)); };
    const int fRegistro = RowFill::field(rs, QStringLiteral("REGISTRO"));
    const int fHora = RowFill::field(rs, QStringLiteral("Hora"));
    const int fContato = RowFill::field(rs, QStringLiteral("CONTATO"));
    const int fAssunto = RowFill::field(rs, QStringLiteral("ASSUNTO"));
    const int fHistorico = RowFill::field(rs, QStringLiteral("HISTORICO"));
    const int fStatus = RowFill::field(rs, QStringLiteral("STATUS"));
    const int fAtivo = RowFill::field(rs, QStringLiteral("ATIVO"));
    const int fMatricula = RowFill::field(rs, QStringLiteral("MATRICULA"));
    const int fConcluido = RowFill::field(rs, QStringLiteral("CONCLUIDO"));
    const int registro = column(QStringLiteral("REGISTRO")), hora = column(QStringLiteral("HORA")),
              assunto = column(QStringLiteral("ASSUNTO")), por = column(QStringLiteral("REGISTRADO POR")),
              concluido = column(QStringLiteral("CONCLUÍDO")), status = column(QStringLiteral("STATUS")),
              ativo = column(QStringLiteral("ATIVO"));
    while (rs.next()) {
        const QStringList history = chopped(rs.text(fHistorico)).split(u'\n');
        context.keep(2 + int(history.size()));
        context.line(PrintLine(QStringLiteral("ACOMPANHA:"))
                         .at(registro, FormatDate(rs.dateTime(fRegistro)))
                         .at(hora, chopped(rs.text(fHora)))
                         .at(assunto, Fit(chopped(rs.text(fAssunto)), por - assunto - 1))
                         .at(por, Fit(chopped(rs.text(fMatricula)), concluido - por - 1))
                         .at(concluido, Fit(chopped(rs.text(fConcluido)), status - concluido - 1))
                         .at(status, Fit(chopped(rs.text(fStatus)), ativo - status - 1))
                         .at(ativo, chopped(rs.text(fAtivo))));
        context.line(PrintLine().at(registro, QStringLiteral("CONTATO: ") + chopped(rs.text(fContato))));
        for (int i = 0; i < history.size(); ++i)
            context.line(PrintLine().at(registro, (i == 0 ? QStringLiteral("HISTÓRICO: ") : QStringLiteral("           "))
                                                     + chopped(history[i]).remove(u'\r')));
    }
}

} // namespace fin
