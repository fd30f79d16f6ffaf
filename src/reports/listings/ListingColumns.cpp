/*
 * Builds the parts that document listings share: the option that picks a document kind, the range
 * whose caption follows it, the SQL condition on the matching column, and the words and columns
 * used in print. The option's index ties these together: 0 is the reference document, 1 the issued
 * one, 2 the settling one, and the captions, condition and suffixes must keep that order. The row
 * helpers turn the current record's fields into days and text, and RepeatedText alone carries
 * state from one row to the next.
 */
#include "reports/listings/ListingColumns.h"

#include "db/DaySerial.h"
#include "db/Schema.h"
#include "services/ModFormata.h"

namespace fin {

namespace {
const QString kDocKind = QStringLiteral("OptTipoDocumento");
}

OptionGroup documentKindOption(const LedgerSide& side)
{
    return OptionGroup{kDocKind,
                       QStringLiteral("Documento de"),
                       {QStringLiteral("Referência"), QStringLiteral("Emissão"),
                        side.isReceivable() ? QStringLiteral("Recebimento") : QStringLiteral("Pagamento")},
                       1,
                       QStringLiteral("Escolha o tipo de documento."),
                       QStringLiteral("Um tipo de documento deverá ser escolhido")};
}

RangePair documentRange(const LedgerSide& side, const QString& message)
{
    // The issue caption set here agrees with the option's default, index 1. The variants below
    // must stand in the same order as the option's choices, and they all keep the hints of the
    // basic range.
    RangePair r = ranges::documentType(message);
    r.caption = QStringLiteral("Doc.Emissão");
    r.followsOption = kDocKind;
    for (const QString& caption : {QStringLiteral("Doc.Referência"), QStringLiteral("Doc.Emissão"),
                                   side.isReceivable() ? QStringLiteral("Doc.Recebimento") : QStringLiteral("Doc.Pagamento")})
        r.variants << RangePair::Variant{caption, r.lowerHint, r.upperHint};
    return r;
}

QString documentCondition(const LedgerSide& side, const QueryContext& c)
{
    // Kind 0 changes only the column, kind 2 changes the table as well, and any other value stays
    // on the header's CodigoDocumento.
    const int kind = c.params.option(kDocKind);
    QString table = side.documentTable, column = QStringLiteral("CodigoDocumento");
    if (kind == 0)
        column = QStringLiteral("DocRef");
    else if (kind == 2)
        table = side.instalmentTable, column = QStringLiteral("DoctoRecebimento");
    // The width is at least 10: a column of 6 gives bounds of 10, a column of 15 gives 15.
    const int width = std::max(10, columnWidth(table, column));
    return RangeCondition::code(table + u'.' + column, c.lower(QStringLiteral("Documento")),
                                c.upper(QStringLiteral("Documento")), width)
        .sql(c.dialect);
}

QString documentKindSuffix(const LedgerSide& side, const ScreenParams& p, bool payablesWithDoc)
{
    const int kind = std::max(0, p.option(kDocKind));
    static const QStringList rec = {QStringLiteral("- REFERÊNCIA"), QStringLiteral("- EMISSÃO"), QStringLiteral("- RECEBIMENTO")};
    static const QStringList payDoc = {QStringLiteral("- DOC. REFERÊNCIA"), QStringLiteral("- DOC. EMISSÃO"),
                                       QStringLiteral("- DOC. PAGAMENTO")};
    static const QStringList pay = {QStringLiteral("- REFERÊNCIA"), QStringLiteral("- EMISSÃO"), QStringLiteral("- PAGAMENTO")};
    return (side.isReceivable() ? rec : payablesWithDoc ? payDoc : pay).value(kind);
}

QString OrderWords(int option, const QString& w)
{
    // The option's number fixes the word order, which has to describe the same sequence as the
    // sort. Option 0 and any unlisted value fall to the default, unit, partner, basis.
    switch (option) {
    case 1: return QStringLiteral("UNIDADE, ") + w + QStringLiteral(" E EMPRESA");
    case 2: return QStringLiteral("EMPRESA, UNIDADE E ") + w;
    case 3: return QStringLiteral("EMPRESA, ") + w + QStringLiteral(" E UNIDADE");
    case 4: return w + QStringLiteral(", UNIDADE E EMPRESA");
    case 5: return w + QStringLiteral(", EMPRESA E UNIDADE");
    default: return QStringLiteral("UNIDADE, EMPRESA E ") + w;
    }
}

QString RangeLine(const ScreenDefinition& d, const ScreenParams& p, const QString& label, const QString& stem)
{
    return label + RangeLower(d, p, stem) + QStringLiteral(" ATÉ ") + RangeUpper(d, p, stem);
}

QString PartnerRangeLine(const ScreenDefinition& d, const ScreenParams& p, const QString& label)
{
    return label + RangeLower(d, p, QStringLiteral("TipoEmpresa")) + u'-' + RangeLower(d, p, QStringLiteral("CódigoEmpresa"))
        + QStringLiteral(" ATÉ ") + RangeUpper(d, p, QStringLiteral("TipoEmpresa")) + u'-'
        + RangeUpper(d, p, QStringLiteral("CódigoEmpresa"));
}

QList<int> HeadingEnds(const QString& heading, const QList<std::pair<QString, int>>& labels, int start, int count)
{
    // Searching on from the end of the last label found keeps a later label from matching text
    // already passed, so the labels must come in heading order. With start 85, "ATRASO" at 0 ends
    // at 91 and "JUROS MORA" at 7 ends at 102.
    QList<int> ends(count, -1);
    qsizetype from = 0;
    for (const auto& [label, index] : labels) {
        const qsizetype at = heading.indexOf(label, from);
        if (at < 0 || index < 0 || index >= count)
            continue;
        ends[index] = start + int(at + label.size());
        from = at + label.size();
    }
    return ends;
}

std::optional<QDate> RowDay(const Recordset& rs, int field)
{
    const std::optional<double> value = rs.daySerial(field);
    if (!value)
        return std::nullopt;
    return serial::split(*value).date;
}

const QString& RepeatedText::read(const Recordset& rs, int field)
{
    // Raw bytes are compared before trimming, so a field that differs only in trailing blanks is
    // converted again. An empty field never counts as repeated, because m_kept is false after it.
    const QUtf8StringView bytes = rs.utf8(field);
    m_repeated = m_kept && !bytes.isEmpty() && bytes.size() == m_bytes.size()
        && std::equal(bytes.begin(), bytes.end(), m_bytes.cbegin());
    if (m_repeated)
        return m_text;
    // NULL and empty fields keep text()'s own value (a null or an empty string).
    m_kept = !bytes.isEmpty();
    m_bytes = m_kept ? QByteArray(bytes.data(), bytes.size()) : QByteArray();
    m_text = rs.text(field).trimmed();
    return m_text;
}

// Needed before reading another recordset, so that its first row cannot be reported as a repeat of
// the last row read before.
void RepeatedText::clear()
{
    m_bytes.clear();
    m_text.clear();
    m_kept = m_repeated = false;
}

QString RowDayText(const Recordset& rs, int field)
{
    const std::optional<QDate> d = RowDay(rs, field);
    return d ? FormatDate(*d) : QString();
}

} // namespace fin
