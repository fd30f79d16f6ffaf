/*
 * Lists the bank EDI records of a title in a grid and prints them as fixed-width lines. The side,
 * payable or receivable, is settled once in the constructor and then picks the grid headings, the
 * field aliases and the printed heading, which must agree column by column. The constructor fills
 * the grid from the handed-over statement. Printing runs no query of its own: it walks the grid
 * rows and places each cell under the word of the heading that starts its column.
 */
#include "pickers/frmConsRegEDI.h"

#include "db/Database.h"
#include "pickers/DialogConventions.h"
#include "pickers/ViewerSupport.h"
#include "platform/Grid.h"
#include "services/ModCMDFoc.h"
#include "services/ModGrid.h"
#include "services/ModSistema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace fin {

namespace {

// The aliases in grid order; the credit date is the receivable side's only.
QStringList ediAliases(bool payable)
{
    // Position in this list is the grid column number, so it has to keep step with EdiListLayout
    // and with the words in printStarts: 14 entries for payables, 15 for receivables.
    QStringList a{QStringLiteral("Ocorrencia"), QStringLiteral("Emissao"), QStringLiteral("Vencimento"),
                  QStringLiteral("DataOcorrencia"), QStringLiteral("IdBancaria"), QStringLiteral("RefBancaria"),
                  QStringLiteral("BancoRec"), QStringLiteral("AgenciaRec"), QStringLiteral("ContaRec"),
                  QStringLiteral("Carteira"), QStringLiteral("TipoOperacao"), QStringLiteral("TipoPagamento")};
    if (!payable)
        a << QStringLiteral("DataCredito");
    a << QStringLiteral("Processado") << QStringLiteral("RESULTADO");
    return a;
}

// Where each printed column starts: the heading's words, in order.
QList<int> printStarts(bool payable)
{
    const QString heading = EdiPrintHeading(payable);
    // The words must stand in the order they occur in EdiPrintHeading, one for each grid column; a
    // changed heading needs the same change here.
    const QStringList words = payable
        ? QStringList{"OCORRÊNCIA", "EMISSÃO", "VENCIMENTO", "OCORRÊNCIA", "ID BANCÁRIA", "REF.BANCÁRIA", "BNC",
                      "AGÊNCIA", "CONTA", "FP", "TIPO", "OPER.PAG.", "ENV./EFET.", "VALOR BRUTO/PAGO"}
        : QStringList{"OCORRÊNCIA", "EMISSÃO", "VENCIMENTO", "OCORRÊNCIA", "ID BANCÁRIA", "REF.BANCÁRIA", "BNC",
                      "AGÊNCIA", "CONTA", "CR", "B", "DSP.CB.", "CRÉDITO", "EN./EF.", "VALOR BRUTO/PAGO"};
    QList<int> starts;
    int from = 0;
    for (const QString& w : words) {
        // Searching from the end of the previous word lets the second "OCORRÊNCIA" be found at 33
        // instead of again at 0, and keeps the short "B" from matching inside "BANCÁRIA".
        const int at = int(heading.indexOf(w, from));
        starts << at;
        from = at + int(w.size());
    }
    return starts;
}

} // namespace

QString EdiListLayout(bool payable)
{
    return payable
        ? QStringLiteral("<Ocorrência|^Emissão|^Vencimento|^Ocorrência|<Id Bancária|<Ref. Bancária|<Banco|<Agência|<Conta|"
                         "<F. Pgto.|<Tipo Operação|<Tipo Pagamento|^Enviado/Efetivado|>Valor Bruto/Pago")
        : QStringLiteral("<Ocorrência|^Emissão|^Vencimento|^Ocorrência|<Id Bancária|<Ref. Bancária|<Banco|<Agência|<Conta|"
                         "<Carteira|<Emite Boleto|>Desp. Cobrança|^Crédito|^Enviado/Efetivado|>Valor Bruto/Pago");
}

QString EdiPrintHeading(bool payable)
{
    return payable
        ? QStringLiteral("OCORRÊNCIA EMISSÃO    VENCIMENTO OCORRÊNCIA       ID BANCÁRIA        REF.BANCÁRIA BNC AGÊNCIA    "
                         "CONTA        FP TIPO OPER.PAG. ENV./EFET. VALOR BRUTO/PAGO")
        : QStringLiteral("OCORRÊNCIA EMISSÃO    VENCIMENTO OCORRÊNCIA       ID BANCÁRIA        REF.BANCÁRIA BNC AGÊNCIA    "
                         "CONTA        CR B DSP.CB. CRÉDITO EN./EF. VALOR BRUTO/PAGO");
}

frmConsRegEDI::frmConsRegEDI(QWidget* caller, QWidget* parent)
    : ResultViewer(caller, QStringLiteral("&Voltar"), true, parent)
{
    setObjectName(QStringLiteral("frmConsRegEDI"));
    // The parameter hides the method of the same name, hence this->caller(). The side is needed
    // before the layout, the aliases and the bindings below.
    m_payable = CallerName(this->caller()) == u"frmConPagRed";
    readHandover();
    setWindowTitle(ScreenCaption(QStringLiteral("Consulte os registros EDI")));
    auto* hint = new QLabel(QStringLiteral("F2-Copia seleção"), this);
    hint->setObjectName(QStringLiteral("lblComentário"));
    buttonLayout()->insertWidget(0, hint, 1);
    connect(printButton(), &QPushButton::clicked, this, [this] { print(); });

    BeginOperation(this);
    model()->setFormat(EdiListLayout(m_payable));
    const QStringList aliases = ediAliases(m_payable);
    RecordBinding b;
    for (int c = 0; c < aliases.size(); ++c) {
        const QString& a = aliases[c];
        const bool dateTime = a == u"Processado";
        const bool date = a == u"Emissao" || a == u"Vencimento" || a == u"DataOcorrencia" || a == u"DataCredito";
        if (date || dateTime) {
            model()->setColumnKind(c, dateTime ? CellKind::DateTime : CellKind::Date,
                                   dateTime ? QStringLiteral("DD/MM/YYYY HH:MM") : QStringLiteral("DD/MM/YYYY"));
            // Bindings are added in column order, one in each pass, so that the reader for an
            // alias lands on the column whose kind was just set.
            b.column(a, CellRead::Date);
        } else if (a == u"RESULTADO" || (!m_payable && a == u"TipoPagamento")) {
            // TipoPagamento sits under "Desp. Cobrança" on the receivable side and is an amount
            // there; for payables the same alias is plain text.
            model()->setColumnKind(c, CellKind::Number, QStringLiteral("#,###,###,##0.00"));
            b.column(a, CellRead::Number);
        } else {
            b.column(a, CellRead::Trimmed);
        }
    }
    model()->setCapacity(GridCapacity());
    FillGridFromSql(*model(), loadedSql(), std::move(b), kCapacityPlain);
    AdjustFormGrids(this);
    EndOperation(this);
}

QString frmConsRegEDI::printLine(int row) const
{
    const QList<int> starts = printStarts(m_payable);
    const int lineEnd = int(EdiPrintHeading(m_payable).size());
    QString line;
    const GridModel& m = *model();
    for (int c = 0; c < m.columnCount() && c < starts.size(); ++c) {
        const bool last = c == m.columnCount() - 1;
        // A column reaches to the start of the next one; the last ends where the heading ends,
        // which gives the gross amount the 16 places of "VALOR BRUTO/PAGO".
        const int gap = last ? lineEnd - starts[c] : starts[c + 1] - starts[c];
        const CellKind kind = m.column(c).kind;
        QString text = m.cellText(row, c);
        if (kind == CellKind::Date || kind == CellKind::DateTime) {
            // Dates take the whole gap up to the next column, shortened to fit it.
            const QVariant v = m.cellValue(row, c);
            const QDateTime at = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
            // Emissao has a gap of 22 - 11 = 11, enough for dd/MM/yyyy and a blank. The credit
            // date has 8 and falls to ddMMyy. Processado gets 11 for payables but 8 for
            // receivables, so its time is not printed on either side.
            const QString format = kind == CellKind::DateTime && gap >= 17 ? QStringLiteral("dd/MM/yyyy hh:mm")
                                 : gap >= 11                                ? QStringLiteral("dd/MM/yyyy")
                                 : gap >= 9                                 ? QStringLiteral("dd/MM/yy")
                                                                            : QStringLiteral("ddMMyy");
            place(line, starts[c], FitText(at.isValid() ? at.toString(format) : QString(), gap - 1));
            continue;
        }
        // One place stays blank between columns; the last has no neighbour and uses its whole
        // width.
        const int width = last ? gap : gap - 1;
        place(line, starts[c], last || kind == CellKind::Number ? FitTextRight(text, width) : FitText(text, width));
    }
    return rightTrimmed(line);
}

bool frmConsRegEDI::print()
{
    ViewerPrint p(this, QStringLiteral("CONSULTA LANÇAMENTOS EDI"), QStringLiteral("CONSTITULOS - "),
                  QStringLiteral("CONSULTA LANÇAMENTOS EDI"), {EdiPrintHeading(m_payable)});
    if (!p.begin())
        return false;
    // A stop ends the loop early, yet end() still runs and its result is what the caller gets.
    for (int row = 0; row < model()->rowCount() && !p.stopped(); ++row)
        p.line(printLine(row));
    return p.end();
}

} // namespace fin
