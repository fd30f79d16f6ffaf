/*
 * Answers questions about titles, instalments and bank accounts with SELECT statements on the
 * session's connection. The yes/no checks turn a TitleKey into column and value pairs and leave
 * the statement to anyRow, while the account, balance and grid functions write their own. Key
 * values pass through padded before they are bound, so that they match codes stored at column
 * width. Database errors are caught here and shown in a box, and the caller receives false or an
 * empty optional.
 */
#include "services/ModFinanceiro.h"

#include "db/LedgerRules.h"
#include "db/Schema.h"
#include "platform/Messages.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <utility>

namespace fin {

namespace {

using Conditions = QList<std::pair<QString, QString>>;   // column, value

// Widths are looked up per table and column, so the same code may be padded differently for two
// tables. A column without a positive width gets its value unchanged.
QString padded(const QString& table, const QString& column, const QString& value)
{
    const int width = columnWidth(table, column);
    return width > 0 ? padCode(value, width) : value;
}

// True when the table has a row whose columns equal the values (codes padded to their width).
// A failed statement shows the error box with `error` and gives false.
bool anyRow(const QString& table, const Conditions& conditions, const QString& error, const QString& fixed = {})
{
    // Table and column names and `fixed` go into the statement as text and must come from
    // constants in the code; only the values are bound. `fixed` begins with " AND", so it needs at
    // least one condition before it.
    QString sql = QStringLiteral("SELECT 1 FROM ") + table;
    QVariantList binds;
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        sql += (i ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + conditions[i].first + QStringLiteral(" = ?");
        binds << padded(table, conditions[i].first, conditions[i].second);
    }
    sql += fixed;
    try {
        // One fetched row settles the answer, so the statement selects a constant and nothing is
        // counted.
        return session().db().query(sql, binds).next();
    } catch (const DbError& e) {
        // After an error the caller gets the same false as for no match; the box is the only
        // difference.
        ShowError(e.info(), error);
        return false;
    }
}

// Looks for the title in one of two roles within the grouping table. "GER" compares the plain
// columns and ignores the instalment, while "ORI" compares the columns with the R suffix and
// includes it. Partner type and code take part only for payables.
bool isGrouped(const QString& table, bool payable, const TitleKey& t, const QString& mode)
{
    Conditions c{{QStringLiteral("CODIGOEMP"), t.company}};
    if (mode == QLatin1String("GER")) {
        c << std::pair{QStringLiteral("CODIGOUNIDADE"), t.unit};
        if (payable)
            c << std::pair{QStringLiteral("TIPOEMPRESA"), t.partnerType} << std::pair{QStringLiteral("CODIGOEMPRESA"), t.partnerCode};
        c << std::pair{QStringLiteral("CODIGODOCUMENTO"), t.document} << std::pair{QStringLiteral("NUMERO"), t.number}
          << std::pair{QStringLiteral("SERIE"), t.series};
    } else if (mode == QLatin1String("ORI")) {
        c << std::pair{QStringLiteral("CODIGOUNIDADER"), t.unit};
        if (payable)
            c << std::pair{QStringLiteral("TIPOEMPRESAR"), t.partnerType} << std::pair{QStringLiteral("CODIGOEMPRESAR"), t.partnerCode};
        c << std::pair{QStringLiteral("CODIGODOCUMENTOR"), t.document} << std::pair{QStringLiteral("NUMEROR"), t.number}
          << std::pair{QStringLiteral("SERIER"), t.series} << std::pair{QStringLiteral("PARCELAR"), t.instalment};
    } else {
        // An unknown mode answers false without touching the database.
        return false;
    }
    return anyRow(table, c, {});
}

} // namespace

bool IsDdaLinked(const TitleKey& t, const QString& level)
{
    Conditions c{{QStringLiteral("CODIGOEMP"), t.company},        {QStringLiteral("ECODIGOUNIDADE"), t.unit},
                 {QStringLiteral("ETIPOEMPRESA"), t.partnerType}, {QStringLiteral("ECODIGOEMPRESA"), t.partnerCode},
                 {QStringLiteral("ECODIGODOCUMENTO"), t.document}, {QStringLiteral("ENUMERO"), t.number},
                 {QStringLiteral("ESERIE"), t.series}};
    // Any level other than "PAR" leaves the instalment out, so a link on one instalment is enough
    // for the whole document to count as linked.
    if (level == QLatin1String("PAR"))
        c << std::pair{QStringLiteral("EPARCELA"), t.instalment};
    return anyRow(QStringLiteral("RETORNOD"), c, {});
}

bool IsPayableGrouped(const TitleKey& title, const QString& mode)
{
    return isGrouped(QStringLiteral("DOCAGRUPADOP"), true, title, mode);
}

bool IsReceivableGrouped(const TitleKey& title, const QString& mode)
{
    return isGrouped(QStringLiteral("DOCAGRUPADOR"), false, title, mode);
}

// Works on the whole document: d.instalment is not used, and one instalment without a RECEBIMENTO
// value makes the answer true. A side other than "PAG" or "REC" gives false.
bool HasOpenInstalments(const QString& side, const TitleKey& d)
{
    const bool payable = side == QLatin1String("PAG");
    if (!payable && side != QLatin1String("REC"))
        return false;
    Conditions c{{QStringLiteral("CODIGOEMP"), d.company}, {QStringLiteral("CODIGOUNIDADE"), d.unit}};
    if (payable)
        c << std::pair{QStringLiteral("TIPOEMPRESA"), d.partnerType} << std::pair{QStringLiteral("CODIGOEMPRESA"), d.partnerCode};
    c << std::pair{QStringLiteral("CODIGODOCUMENTO"), d.document} << std::pair{QStringLiteral("NUMERO"), d.number}
      << std::pair{QStringLiteral("SERIE"), d.series};
    // The table name also selects the column widths for padding, so it has to be the table that is
    // queried.
    return anyRow(payable ? QStringLiteral("PARCELAP") : QStringLiteral("PARCELAR"), c, {},
                  QStringLiteral(" AND RECEBIMENTO IS NULL"));
}

QString GetDocumentStatusText(const QString& side, const QString& status)
{
    // The comparison is exact, including the blank after the C, so the status must be passed at
    // its two-character width. Any side other than "RECEBER" is read as payable.
    if (side == QLatin1String("RECEBER"))
        return status == QLatin1String("C ") ? QStringLiteral("Cancelado") : QString();
    return payableStatusText(status);
}

// Bank and agency come from the company's default account of kind "AD"; the account code is the
// partner's type followed by its code. `quiet` silences only the message about a missing default,
// and a database error is still shown.
std::optional<BankAccountKey> GetAdvanceAccount(const QString& partnerType, const QString& partnerCode, bool quiet)
{
    const QString company = session().CompanyCode;
    const auto standard = GetDefaultAccount(company, QStringLiteral("AD"));
    if (!standard) {
        if (!quiet)
            showMessage(QStringLiteral("Agência padrão de adiantamento não foi cadastrada, verifique e corrija."),
                        MsgIcon::Warning);
        return std::nullopt;
    }
    const QString table = QStringLiteral("Conta");
    try {
        // The two partner parts are trimmed before joining and the result is padded as one code:
        // type "F " and code "0012 " give "F0012".
        Recordset rs = session().db().query(
            QStringLiteral("SELECT CodigoBanco, CodigoAgencia, Codigo FROM Conta WHERE CodigoEmp = ? AND CodigoBanco = ? "
                           "AND CodigoAgencia = ? AND Codigo = ?"),
            {padded(table, QStringLiteral("CodigoEmp"), company),
             padded(table, QStringLiteral("CodigoBanco"), standard->bank),
             padded(table, QStringLiteral("CodigoAgencia"), standard->agency),
             padded(table, QStringLiteral("Codigo"), partnerType.trimmed() + partnerCode.trimmed())});
        // A partner without such an account is a normal outcome, so no message appears even when
        // `quiet` is false.
        if (!rs.next())
            return std::nullopt;
        return BankAccountKey{rs.text(0).trimmed(), rs.text(1).trimmed(), rs.text(2).trimmed()};
    } catch (const DbError& e) {
        ShowError(e.info(), QStringLiteral("Erro obtendo conta de adiantamento para empresa ") + partnerType.trimmed()
                                + QLatin1Char('-') + partnerCode.trimmed());
        return std::nullopt;
    }
}

// Adds up an account's movements by sign. An account without movements gives 0.0, whereas an empty
// optional means that the statement failed, so callers must test for it before using the value.
std::optional<double> GetAccountBalance(const QString& company, const QString& bank, const QString& agency,
                                        const QString& account, const QDate& cutOff, const QString& cutOffMode,
                                        const QString& clearing)
{
    const QString table = QStringLiteral("MOVIMENTOBANCO");
    try {
        QString sql = QStringLiteral("SELECT Sinal, SUM(Valor) AS ValorMov FROM MOVIMENTOBANCO WHERE CODIGOEMP = ? "
                                     "AND CODIGOBANCO = ? AND CODIGOAGENCIA = ? AND CODIGOCONTA = ?");
        // An inclusive cut-off counts the whole day: everything before the next day's start.
        const QString column = cutOffMode.startsWith(QLatin1String("COM")) ? QStringLiteral("COMPENSACAO")
                                                                           : QStringLiteral("DATA");
        // With cut-off 31 March, "REGINC" compares with 1 April 00:00 and "REGEXC" with 31 March
        // 00:00. Any other mode adds no date limit. In the "COM" modes movements with a null
        // COMPENSACAO drop out, since a comparison with null is never true in SQL.
        if (cutOffMode == QLatin1String("REGINC") || cutOffMode == QLatin1String("COMINC"))
            sql += QStringLiteral(" AND ") + column + QStringLiteral(" < ") + SqlDateTime(QDateTime(cutOff.addDays(1), QTime(0, 0)));
        else if (cutOffMode == QLatin1String("REGEXC") || cutOffMode == QLatin1String("COMEXC"))
            sql += QStringLiteral(" AND ") + column + QStringLiteral(" < ") + SqlDateTime(QDateTime(cutOff, QTime(0, 0)));
        // Filters by clearing independently of the cut-off; a value other than "S" or "N" keeps
        // both cleared and uncleared movements.
        if (clearing == QLatin1String("S"))
            sql += QStringLiteral(" AND COMPENSACAO IS NOT NULL");
        else if (clearing == QLatin1String("N"))
            sql += QStringLiteral(" AND COMPENSACAO IS NULL");
        // Grouping lets the database do the adding, so the loop below receives one total per sign.
        sql += QStringLiteral(" GROUP BY SINAL");
        Recordset rs = session().db().query(sql, {padded(table, QStringLiteral("CODIGOEMP"), company),
                                                  padded(table, QStringLiteral("CODIGOBANCO"), bank),
                                                  padded(table, QStringLiteral("CODIGOAGENCIA"), agency),
                                                  padded(table, QStringLiteral("CODIGOCONTA"), account)});
        double balance = 0.0;
        while (rs.next()) {
            const QString sign = rs.text(QStringLiteral("Sinal")).trimmed();
            const double value = ToNumber(rs.value(QStringLiteral("ValorMov")));
            // Sign 1 adds and sign 2 subtracts: totals of 500.00 and 120.00 give 380.00. Rows with
            // another sign don't affect the balance.
            if (sign == QLatin1String("1"))
                balance += value;
            else if (sign == QLatin1String("2"))
                balance -= value;
        }
        return balance;
    } catch (const DbError& e) {
        ShowError(e.info(), QStringLiteral("Erro calculando saldo bancário"));
        return std::nullopt;
    }
}

bool IsInDiscountPortfolio(const TitleKey& t, const QString& level)
{
    Conditions c{{QStringLiteral("CodigoEmp"), t.company},       {QStringLiteral("CodigoUnidade"), t.unit},
                 {QStringLiteral("CodigoDocumento"), t.document}, {QStringLiteral("Serie"), t.series},
                 {QStringLiteral("Numero"), t.number}};
    // Without "PAR" the check covers the document as a whole, and any of its instalments in the
    // portfolio makes it true.
    if (level == QLatin1String("PAR"))
        c << std::pair{QStringLiteral("Parcela"), t.instalment};
    return anyRow(QStringLiteral("PARCCARTDESC"), c, QStringLiteral("Erro verificando titulo em carteira de desconto"));
}

// Sets up the grid's columns and loads the document's receivable instalments for the session's
// company. True means that all rows were loaded, including the case of none; false follows a full
// grid or a database error, with the message already shown.
bool FillInstalmentGrid(GridModel& grid, const QString& unit, const QString& document, const QString& series,
                        const QString& number)
{
    enum Kind { Code, Day, Amount, Percent };
    struct Col { const char* title; const char* field; Kind kind; };
    // This one list drives the headings, the SELECT list and the cell writing, which share its
    // index. A column can be added or moved here alone, provided the field exists in PARCELAR and
    // the kind suits its data.
    static const Col columns[] = {
        {"Parc.", "Parcela", Code}, {"Vencimento", "Vencimento", Day}, {"Programada", "Programada", Day},
        {"Valor", "Valor", Amount}, {"% Descto", "PercentualDesctP", Percent}, {"Vlr Desconto", "ValorDescontoP", Amount},
        {"IRRF", "ValorIRRF", Amount}, {"INSS", "ValorINSS", Amount}, {"CSLL", "ValorCSLL", Amount},
        {"COFINS", "ValorCOFINS", Amount}, {"PIS/PASEP", "ValorPIS", Amount}, {"ISS", "ValorISS", Amount},
        {"Abatimento", "ValorOutroD", Amount}, {"%Multa", "PercentualMultaP", Percent}, {"Vlr Multa", "ValorMultaP", Amount},
        {"% Juros", "PercentualJurosP", Percent}, {"Acréscimos", "ValorOutroC", Amount},
        {"Bco Cob", "BancoCobranca", Code}, {"Agência Cob", "AgenciaCobranca", Code}, {"Conta Cob", "ContaCobranca", Code},
        {"Carteira", "CodigoCarteira", Code}, {"ID Bancária", "IDBancaria", Code}, {"Ref Bancária", "RefBancaria", Code},
        {"Recebimento", "Recebimento", Day}, {"Bco Rec", "BancoRecebimento", Code},
        {"Agência Rec", "AgenciaRecebimento", Code}, {"Conta Rec", "ContaRecebimento", Code},
        {"Doc Rec", "DoctoRecebimento", Code}, {"Num Rec", "NumeroRecebimento", Code},
        {"Vlr Principal", "ValorPrincipal", Amount}, {"Vlr Multa Rec", "ValorMulta", Amount},
        {"Vlr Juros Rec", "ValorJuros", Amount}, {"Vlr Desc Conc.", "ValorDesconto", Amount},
        {"Vlr Base Comissão", "ValorBaseComissao", Amount}, {"Movimento", "Movimento", Day},
    };
    QList<GridColumn> layout;
    QStringList fields;
    for (const Col& c : columns) {
        GridColumn g;
        // Headings contain accents and are decoded as UTF-8; the field names below are plain
        // ASCII.
        g.title = QString::fromUtf8(c.title);
        switch (c.kind) {
        case Code: break;
        case Day: g.kind = CellKind::Date; g.mask = QStringLiteral("DD/MM/YYYY"); g.alignment = Qt::AlignHCenter; break;
        case Amount: g.kind = CellKind::Number; g.mask = QStringLiteral("#,###,###,##0.00"); g.alignment = Qt::AlignRight; break;
        case Percent: g.kind = CellKind::Number; g.mask = QStringLiteral("##0.00"); g.alignment = Qt::AlignRight; break;
        }
        layout << g;
        fields << QLatin1String(c.field);
    }
    grid.setColumns(layout);

    const QString table = QStringLiteral("PARCELAR");
    try {
        Recordset rs = session().db().query(
            QStringLiteral("SELECT ") + fields.join(QStringLiteral(", "))
                + QStringLiteral(" FROM PARCELAR WHERE CODIGOEMP = ? AND CODIGOUNIDADE = ? AND CODIGODOCUMENTO = ? "
                                 "AND SERIE = ? AND NUMERO = ? ORDER BY PARCELA"),
            {padded(table, QStringLiteral("CODIGOEMP"), session().CompanyCode),
             padded(table, QStringLiteral("CODIGOUNIDADE"), unit), padded(table, QStringLiteral("CODIGODOCUMENTO"), document),
             padded(table, QStringLiteral("SERIE"), series), padded(table, QStringLiteral("NUMERO"), number)});
        while (rs.next()) {
            // A refused row means the grid is full. The rows added so far are flushed before the
            // message, and the false result tells the caller that the list is incomplete.
            if (!grid.beginRow()) {
                grid.flush();
                showMessage(QStringLiteral("Informação selecionada excede a capacidade da consulta"), MsgIcon::Warning);
                return false;
            }
            for (int i = 0; i < int(std::size(columns)); ++i) {
                switch (columns[i].kind) {
                case Code: grid.setText(i, rs.text(i)); break;
                // A null date is skipped, so an unpaid instalment gets no date written in
                // "Recebimento".
                case Day: if (!rs.isNull(i)) grid.setDate(i, rs.dateTime(i)); break;
                case Amount:
                case Percent: grid.setNumber(i, ToNumber(rs.value(i))); break;
                }
            }
            grid.endRow();
        }
        grid.flush();
        return true;
    } catch (const DbError& e) {
        // An error can come halfway through the rows, so the grid is flushed on this path too,
        // before the box opens.
        grid.flush();
        ShowError(e.info());
        return false;
    }
}

} // namespace fin
