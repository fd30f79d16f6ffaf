/*
 * Builds the SQL conditions, check boxes and text pieces from which the partner screens put their
 * statements and printouts together. Nothing is kept between calls. The box builders register
 * their boxes under kForecast and kState, and the functions that read the typed parameters ask for
 * the same names and box positions, so the two must change together. Conditions come back as plain
 * SQL text, with an empty string standing for no condition.
 */
#include "queries/partners/PartnerKit.h"

namespace fin::partners {

CheckGroup ForecastBox()
{
    return CheckGroup{kForecast, {}, {QStringLiteral("Docto. de Previsão")}, {false}, {}, {}};
}

CheckGroup StateBoxes(const QString& frameCaption, const QString& noneMessage)
{
    return CheckGroup{kState, frameCaption, {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")}, {true, false},
                      hints::DocumentState, noneMessage, CheckGroup::Pick::AtLeastOne};
}

// Correlated with the outer query by company and document type, so documentTable must stand in
// that query's FROM list under its own name, without an alias.
QString ForecastExclusion(const QString& documentTable)
{
    return QStringLiteral("NOT EXISTS (SELECT * FROM DOCUMENTO WHERE ") + documentTable
        + QStringLiteral(".CODIGOEMP = DOCUMENTO.CODIGOEMP AND ") + documentTable
        + QStringLiteral(".CODIGODOCUMENTO = DOCUMENTO.CODIGO AND DOCUMENTO.TIPO = '6')");
}

QString ForecastExclusion(const QString& documentTable, const ScreenParams& params)
{
    return params.checked(kForecast) ? QString() : ForecastExclusion(documentTable);
}

// Open is also the answer when neither box is ticked; a caller that must refuse that case has to
// test the boxes itself.
Settlement StateChoice(const ScreenParams& params)
{
    const bool open = params.checked(kState, 0);
    const bool settled = params.checked(kState, 1);
    if (open && settled)
        return Settlement::Both;
    return settled ? Settlement::Settled : Settlement::Open;
}

QString StateSuffix(const ScreenParams& params)
{
    switch (StateChoice(params)) {
    case Settlement::Open: return QStringLiteral(" - EM ABERTO");
    case Settlement::Settled: return QStringLiteral(" - QUITADO");
    case Settlement::Both: break;
    }
    return QStringLiteral(" - EM ABERTO E QUITADO");
}

// The ends are looked up by pair name, so the screen's definition must hold both pairs under
// exactly these names, accent included.
QString PartnerRange(const ScreenDefinition& d, const ScreenParams& p, const QString& prefix, const Dialect& dialect)
{
    return RangeCondition::partner(prefix, RangeLower(d, p, QStringLiteral("TipoEmpresa")),
                                   RangeLower(d, p, QStringLiteral("CódigoEmpresa")),
                                   RangeUpper(d, p, QStringLiteral("TipoEmpresa")),
                                   RangeUpper(d, p, QStringLiteral("CódigoEmpresa")))
        .sql(dialect);
}

QString PartnerRangeText(const ScreenDefinition& d, const ScreenParams& p, const QString& separator)
{
    return RangeLower(d, p, QStringLiteral("TipoEmpresa")) + u'-' + RangeLower(d, p, QStringLiteral("CódigoEmpresa"))
        + separator + RangeUpper(d, p, QStringLiteral("TipoEmpresa")) + u'-'
        + RangeUpper(d, p, QStringLiteral("CódigoEmpresa"));
}

// Longer codes are cut to the width and shorter ones filled on the right: "C00001" at width 12
// gains six blanks.
QString Padded(const QString& code, int width)
{
    return code.leftJustified(width, u' ', true);
}

RangePair GroupCompanies(const QString& message)
{
    RangePair company = ranges::groupCompany(message);
    company.lowerDefault = QStringLiteral("00");
    company.upperDefault = QStringLiteral("99");
    company.zeroFill = true;
    company.lowerHint = QStringLiteral("Informe o código da empresa Inicial. F2 - Consulta Empresas");
    company.upperHint = QStringLiteral("Informe o código da empresa Final. F2 - Consulta Empresas");
    return company;
}

QDate DayOf(const Recordset& rs, int field, const QDate& otherwise)
{
    // Day serials count from 30 December 1899, and the cast drops the time of day: 45292.75 gives
    // 1 January 2024.
    const std::optional<double> serial = rs.daySerial(field);
    return serial ? QDate(1899, 12, 30).addDays(qint64(*serial)) : otherwise;
}

QString ObservationSql(const LedgerSide& side, const InstalmentKey& key, const Dialect& dialect)
{
    const QString O = side.observationTable;
    return QStringLiteral("SELECT ") + O + QStringLiteral(".OBSERVACAO AS OBSERVACAO FROM ") + O + QStringLiteral(" WHERE ")
        + InstalmentKeyCondition(side, O, dialect, key, KeyScope::Instalment, {O}) + QStringLiteral(" ORDER BY ") + O
        + QStringLiteral(".Linha");
}

} // namespace fin::partners
