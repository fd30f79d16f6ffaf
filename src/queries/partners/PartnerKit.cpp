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

QString Padded(const QString& code, int width)
{
    return code.leftJustified(width, u' ', true);
}

} // namespace fin::partners
