#include "queries/overviews/DashboardKit.h"

#include "db/Database.h"
#include "pickers/frmConsLancBanco.h"
#include "queries/FilledList.h"
#include "queries/RowFill.h"
#include "services/ModFormata.h"
#include "services/ModGrid.h"
#include "services/ModMoeda.h"
#include "services/SessionParams.h"

namespace fin::overview {

QString dayStart(const Dialect& d, const QDate& day)
{
    return d.sqlDateTime(QDateTime(day, QTime(0, 0, 0)));
}

QString dayEnd(const Dialect& d, const QDate& day)
{
    return d.sqlDateTime(QDateTime(day, QTime(23, 59, 59)));
}

QDate monthStart(const QDate& day)
{
    return QDate(day.year(), day.month(), 1);
}

QString intraGroup(const LedgerRules& r)
{
    return QStringLiteral("EXISTS (SELECT * FROM EMPRESA WHERE EMPRESA.TIPOEMPRESA = ") + r.doc(QStringLiteral("TIPOEMPRESA"))
        + QStringLiteral(" AND EMPRESA.CODIGOEMPRESA = ") + r.doc(QStringLiteral("CODIGOEMPRESA")) + QStringLiteral(")");
}

namespace {

const QString kBankJoin = QStringLiteral("BANCO.CODIGOEMP = MOVIMENTOBANCO.CODIGOEMP AND BANCO.CODIGO = MOVIMENTOBANCO.CODIGOBANCO");

QString kindCondition(const Dialect& d, int kind)
{
    if (kind == 0)
        return QStringLiteral("MOVIMENTOBANCO.SINAL = '1' AND MOVIMENTOBANCO.MANUAL = 'S'");
    if (kind == 1)
        return QStringLiteral("MOVIMENTOBANCO.SINAL = '2' AND MOVIMENTOBANCO.MANUAL = 'S'");
    return QStringLiteral("MOVIMENTOBANCO.SINAL = '2' AND MOVIMENTOBANCO.MANUAL = 'N' AND MOVIMENTOBANCO.CODIGODOCUMENTO = ")
        + d.sqlText(QStringLiteral("CPMF      "));
}

} // namespace

QString movementStatement(const Dialect& d, const CompanyScope& s, int kind, const QDate& first, const QDate& next)
{
    return QStringLiteral("SELECT MOVIMENTOBANCO.DATA AS Recebimento, BANCO.MOEDA as Moeda, SUM(MOVIMENTOBANCO.Valor) as Resultado "
                          "FROM MOVIMENTOBANCO, BANCO, PERMISSAO WHERE ")
        + andJoin({s.condition(QStringLiteral("MOVIMENTOBANCO.CODIGOEMP")), kBankJoin,
                   QStringLiteral("MOVIMENTOBANCO.DATA >= ") + dayStart(d, first),
                   QStringLiteral("MOVIMENTOBANCO.DATA < ") + dayStart(d, next), kindCondition(d, kind)})
        + QStringLiteral(" GROUP BY MOVIMENTOBANCO.DATA, BANCO.MOEDA");
}

BankMonth readBankMonth(const Dialect& d, const CompanyScope& s, const QDate& today, const QString& currency, RateTable& rates)
{
    BankMonth m;
    const QDate first = monthStart(today);
    for (int kind = 0; kind < 3; ++kind) {
        Recordset rs = session().db().query(movementStatement(d, s, kind, first, first.addMonths(1)));
        const int date = RowFill::field(rs, QStringLiteral("Recebimento"));
        const int from = RowFill::field(rs, QStringLiteral("Moeda"));
        const int value = RowFill::field(rs, QStringLiteral("Resultado"));
        while (rs.next()) {
            const QDate day = rs.dateTime(date).date();
            const std::optional<double> v =
                rates.convert(rs.number(value), rs.text(from), currency, FormatDate(day, QStringLiteral("YYYYMMDD")));
            if (!v)
                continue;
            (kind == 0 ? m.receivedMonth : m.paidMonth) += *v;
            if (day == today)
                (kind == 0 ? m.receivedToday : m.paidToday) += *v;
        }
    }
    return m;
}

QString bankEntriesSql(const Dialect& d, const CompanyScope& s, bool receipts, const QDate& first, const QDate& next)
{
    QStringList columns;
    for (const QString& a : BankEntryColumns + BankEntryHiddenColumns) {
        if (a == u"Moeda")
            columns << QStringLiteral("BANCO.MOEDA AS Moeda");
        else if (a == u"Valor" && !receipts)
            columns << QStringLiteral("MOVIMENTOBANCO.Valor * -1 AS Valor");
        else
            columns << QStringLiteral("MOVIMENTOBANCO.") + a + QStringLiteral(" AS ") + a;
    }
    const QString kinds = receipts ? kindCondition(d, 0)
                                   : u'(' + kindCondition(d, 1) + QStringLiteral(" OR ") + kindCondition(d, 2) + u')';
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM MOVIMENTOBANCO, PERMISSAO, BANCO WHERE ")
        + andJoin({s.condition(QStringLiteral("MOVIMENTOBANCO.CODIGOEMP")), kBankJoin,
                   QStringLiteral("MOVIMENTOBANCO.DATA >= ") + dayStart(d, first),
                   QStringLiteral("MOVIMENTOBANCO.DATA < ") + dayStart(d, next), kinds})
        + QStringLiteral(" ORDER BY 1,2,3,4,7");
}

QString unitTotalsSql(const LedgerRules& r, const CompanyScope& s, const QString& condition)
{
    const LedgerSide& side = r.side();
    const QStringList w{s.condition(r.doc(QStringLiteral("CodigoEmp"))), r.documentJoin(), r.documentValid(),
                        r.inst(QStringLiteral("CodigoEmp")) + QStringLiteral(" = EMPRESA.Codigo"),
                        r.inst(QStringLiteral("CodigoEmp")) + QStringLiteral(" = UNIDADE.CodigoEmp"),
                        r.inst(QStringLiteral("CodigoUnidade")) + QStringLiteral(" = UNIDADE.Codigo")};
    return QStringLiteral("SELECT ") + r.doc(QStringLiteral("CodigoEmp")) + QStringLiteral(" as CodigoEmp, EMPRESA.NomeAbrev AS Empresa, ")
        + r.doc(QStringLiteral("CodigoUnidade")) + QStringLiteral(" as CodigoUnidade, UNIDADE.NOMEABREV AS Unidade, ")
        + r.doc(QStringLiteral("MOEDA")) + QStringLiteral(" AS MOEDA, SUM(") + r.inst(QStringLiteral("Valor"))
        + QStringLiteral(") AS RESULTADO FROM ") + side.instalmentTable + QStringLiteral(", ") + side.documentTable
        + QStringLiteral(", EMPRESA, UNIDADE, PERMISSAO WHERE ") + andJoin(w) + u' ' + condition + QStringLiteral(" GROUP BY ")
        + r.doc(QStringLiteral("CodigoEmp")) + QStringLiteral(", EMPRESA.NomeAbrev, ") + r.doc(QStringLiteral("CodigoUnidade"))
        + QStringLiteral(", UNIDADE.NOMEABREV, ") + r.doc(QStringLiteral("MOEDA")) + QStringLiteral(" ORDER BY 1, 3, 5");
}

QString unitTotalsCaption(bool receivable, bool settled)
{
    if (receivable)
        return settled ? QStringLiteral("Consulta total recebido por Empresa/Unidade")
                       : QStringLiteral("Consulta total a receber por Empresa/Unidade");
    return settled ? QStringLiteral("Consulta total pago por Empresa/Unidade")
                   : QStringLiteral("Consulta total a pagar por Empresa/Unidade");
}

bool openUnitTotals(QWidget* window, const QString& caption, const UnitTotalsParams& params, const QString& sql)
{
    FilledList list{caption, params.side, UnitTotalsLayout, [sql](GridModel& m) {
                        FillGridFromSql(m, sql,
                                        RecordBinding::of({QStringLiteral("CodigoEmp"), QStringLiteral("Empresa"),
                                                           QStringLiteral("CodigoUnidade"), QStringLiteral("Unidade"),
                                                           QStringLiteral("MOEDA")})
                                            .column(QStringLiteral("RESULTADO"), CellRead::Number));
                    }};
    return OpenUnitList(window, list, params);
}

} // namespace fin::overview
