#pragma once
// What the listing reports by document share: the "Documento de" option and
// the document range that follows it, the order words of their titles, and
// their printed range lines.
#include "db/LedgerRules.h"
#include "queries/QueryScreen.h"

namespace fin {

// "OptTipoDocumento" in the frame "Documento de": "Referência", "Emissão"
// (default), "Recebimento" / "Pagamento".
OptionGroup documentKindOption(const LedgerSide& side);
// txtDocumentoInicial/Final (10), captioned "Doc.Referência", "Doc.Emissão" or
// "Doc.Recebimento" / "Doc.Pagamento" as the option says.
RangePair documentRange(const LedgerSide& side, const QString& message);
// The document range on the column the option names: the header's reference
// document, its document type, or the instalment's settling document, each
// bound padded to its column's width.
QString documentCondition(const LedgerSide& side, const QueryContext& c);
// "- REFERÊNCIA", "- EMISSÃO", "- RECEBIMENTO"; payables "- DOC. REFERÊNCIA",
// "- DOC. EMISSÃO", "- DOC. PAGAMENTO" (plain: "- REFERÊNCIA", "- EMISSÃO", "- PAGAMENTO").
QString documentKindSuffix(const LedgerSide& side, const ScreenParams& p, bool payablesWithDoc = true);

// The chosen order of the three levels in words, with the basis word:
// "UNIDADE, EMPRESA E VENCIMENTO", "VENCIMENTO, EMPRESA E UNIDADE", ...
QString OrderWords(int option, const QString& basisWord);

// label + lower + " ATÉ " + upper of a declared pair, and of the partner type and code joined.
QString RangeLine(const ScreenDefinition& d, const ScreenParams& p, const QString& label, const QString& stem);
QString PartnerRangeLine(const ScreenDefinition& d, const ScreenParams& p, const QString& label);

// Where the amounts of a printed line end: each label found in `heading` (in
// order, from left to right) gives the end column of its amount (index `second`
// of the pair) when the heading starts at column `start`; -1 for a label not found.
QList<int> HeadingEnds(const QString& heading, const QList<std::pair<QString, int>>& labels, int start, int count);

// The calendar day of a date field of the current row (none for NULL), without
// the time of day and without any time-zone lookup; and its "DD/MM/YYYY" text.
std::optional<QDate> RowDay(const Recordset& rs, int field);
QString RowDayText(const Recordset& rs, int field);

// The trimmed text of one field read row after row in key order: while the
// field's bytes repeat the previous row's, the previous string is given again
// (no conversion, no new string).
class RepeatedText {
public:
    const QString& read(const Recordset& rs, int field);
    // Whether the last read gave the previous row's string again.
    bool repeated() const { return m_repeated; }
    void clear();

private:
    QByteArray m_bytes;
    QString m_text;
    bool m_kept = false;
    bool m_repeated = false;
};

} // namespace fin
