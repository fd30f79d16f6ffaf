/*
 * Builds a title list window and fills it while the base class is being constructed: the
 * hand-over, the columns and rows, then the currency and the totals taken from the filled model.
 * The TitleListKind passed by the derived class decides which labels and buttons exist;
 * buildTotals and showTotals branch on it in the same way, so a change to one needs the other. The
 * row actions turn a row into a title key and open a viewer through DrillDown, while printing
 * reuses the loaded model and the stored totals.
 */
#include "pickers/frmConsTitulos.h"

#include "pickers/DialogConventions.h"
#include "pickers/PickerDialog.h"
#include "pickers/ViewerSupport.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"
#include "services/ModGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace fin {

namespace {

// Index 0 keeps the plain name: txtTotalB is the first row's label, txtTotalB#1 the second row's.
QString labelKey(const QString& name, int index)
{
    return index == 0 ? name : name + QStringLiteral("#") + QString::number(index);
}

// The name doubles as object name and lookup key, so it must match the text showTotals asks for.
struct TotalField {
    const char* name;
    const char16_t* caption;
};

// Each entry takes one layout column from 1 on. Líquido thus stands in column 4, where buildTotals
// also puts the net balance; a new entry before it would move them apart.
const TotalField kMainTotals[] = {
    {"txtTotalB", u"Bruto"}, {"txtTotalAbatimento", u"Abatimentos"},
    {"txtTotalAcrescimo", u"Acréscimos"}, {"txtTotalL", u"Líquido"}};
// These follow the main totals in columns 5 to 11, which leaves column 12 for the currency; in the
// other kinds the currency takes column 5.
const TotalField kCollectionTotals[] = {
    {"txtTotalDescontoC", u"Desconto"},      {"txtTotalJurosC", u"Juros"},
    {"txtTotalMultaC", u"Multa"},            {"txtTotalCalc", u"Calculado"},
    {"txtTotalDesconto", u"Desconto Vinc."}, {"txtTotalJuros", u"Juros Vinc."},
    {"txtTotalMulta", u"Multa Vinc."}};

QString amount(double value)
{
    return FormatNumber(value, kViewerAmountMask);
}

} // namespace

// The derived constructors set their object name only after this body has finished, so the load
// must not depend on that name; print reads it later.
TitleListViewer::TitleListViewer(TitleListKind kind, QWidget* caller, QWidget* parent)
    : ResultViewer(caller, QStringLiteral("&Voltar"), true, parent), m_kind(kind)
{
    auto* hint = new QLabel(this);
    hint->setObjectName(QString::fromUtf8(kHintLineName));
    contentLayout()->addWidget(hint);
    buildTotals();
    if (kind != TitleListKind::Collection) {
        m_observation = new QPushButton(QStringLiteral("&Observação"), this);
        m_observation->setObjectName(QStringLiteral("cmdObservacao"));
        m_attachment = new QPushButton(QStringLiteral("Ane&xos"), this);
        m_attachment->setObjectName(QStringLiteral("cmdAnexo"));
        // Both inserts use the index the print button had at first: the second pushes the
        // attachments button along, which gives Observação, Anexos, Imprimir.
        const int at = buttonLayout()->indexOf(printButton());
        buttonLayout()->insertWidget(at, m_attachment);
        buttonLayout()->insertWidget(at, m_observation);
        connect(m_observation, &QPushButton::clicked, this, [this] { showObservations(); });
        connect(m_attachment, &QPushButton::clicked, this, [this] { showAttachments(); });
    }
    connect(printButton(), &QPushButton::clicked, this, [this] { print(); });

    // Loading: the hand-over once, the rows, the totals' currency, the totals.
    readHandover(Title::CaptionWithSuffix);
    // The order matters from here on: rows need their columns, the currency needs the filled
    // model, and the totals need both.
    BeginOperation(this);
    SetTitleListColumns(*model(), kind);
    model()->setCapacity(GridCapacity());
    LoadTitleRows(*model(), loadedSql(), kind);
    // The constructor's parameter hides the method of the same name, hence this->caller().
    m_currency = TitleListCurrency(kind, TitleCurrencySourceOf(this->caller(), loadedCaption()), *model());
    m_totals = ComputeTitleTotals(*model(), kind, m_currency);
    showTotals();
    AdjustFormGrids(this);
    EndOperation(this);
}

void TitleListViewer::buildTotals()
{
    auto* box = new QGroupBox(QStringLiteral("Totais"), this);
    auto* layout = new QGridLayout(box);
    // The index goes into the map key only. In the mixed list both rows' labels carry the same
    // object name, so totalLabel, not a search by object name, tells them apart.
    const auto addLabel = [&](const TotalField& f, int index, int row, int column) {
        auto* value = new QLabel(box);
        value->setObjectName(QString::fromLatin1(f.name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumWidth(110);
        m_labels.insert(labelKey(value->objectName(), index), value);
        layout->addWidget(value, row, column);
    };
    int column = 1;
    for (const TotalField& f : kMainTotals) {
        layout->addWidget(new QLabel(QString::fromUtf16(f.caption), box), 0, column);
        addLabel(f, 0, 1, column);
        if (m_kind == TitleListKind::Mixed)
            addLabel(f, 1, 2, column);
        ++column;
    }
    // The balance row lies below the two totals rows and fills only the gross and net columns, 1
    // and 4. Its captions are empty because addLabel does not read them.
    if (m_kind == TitleListKind::Mixed) {
        layout->addWidget(new QLabel(QStringLiteral("Saldo"), box), 3, 0);
        addLabel({"txtSaldoBruto", u""}, 0, 3, 1);
        addLabel({"txtSaldoLiquido", u""}, 0, 3, 4);
    }
    if (m_kind == TitleListKind::Collection) {
        for (const TotalField& f : kCollectionTotals) {
            layout->addWidget(new QLabel(QString::fromUtf16(f.caption), box), 0, column);
            addLabel(f, 0, 1, column);
            ++column;
        }
    }
    layout->addWidget(new QLabel(QStringLiteral("Moeda"), box), 0, column);
    m_currencyLabel = new QLabel(box);
    m_currencyLabel->setObjectName(QStringLiteral("lblMoeda"));
    layout->addWidget(m_currencyLabel, 1, column);
    // Position 0 puts the totals ahead of the buttons. The constructor looks up the print button's
    // index after this call, so the shift is already counted.
    buttonLayout()->insertWidget(0, box);
}

void TitleListViewer::showTotals()
{
    m_currencyLabel->setText(m_currency);
    // The labels are used without a null check, so buildTotals must have run and index 1 is for
    // the mixed list alone.
    const auto put = [this](const TitleTotals& t, int index) {
        totalLabel(QStringLiteral("txtTotalB"), index)->setText(amount(t.bruto));
        totalLabel(QStringLiteral("txtTotalAbatimento"), index)->setText(amount(t.abatimentos));
        totalLabel(QStringLiteral("txtTotalAcrescimo"), index)->setText(amount(t.acrescimos));
        totalLabel(QStringLiteral("txtTotalL"), index)->setText(amount(t.liquido()));
    };
    put(m_totals.first, 0);
    if (m_kind == TitleListKind::Mixed) {
        put(m_totals.second, 1);
        const TitleTotals saldo = m_totals.balance();
        totalLabel(QStringLiteral("txtSaldoBruto"))->setText(amount(saldo.bruto));
        totalLabel(QStringLiteral("txtSaldoLiquido"))->setText(amount(saldo.liquido()));
    }
    if (m_kind == TitleListKind::Collection) {
        const TitleTotals& t = m_totals.first;
        totalLabel(QStringLiteral("txtTotalDescontoC"))->setText(amount(t.desconto));
        totalLabel(QStringLiteral("txtTotalJurosC"))->setText(amount(t.juros));
        totalLabel(QStringLiteral("txtTotalMultaC"))->setText(amount(t.multa));
        totalLabel(QStringLiteral("txtTotalCalc"))->setText(amount(t.calculado));
        totalLabel(QStringLiteral("txtTotalDesconto"))->setText(amount(t.descontoVinc));
        totalLabel(QStringLiteral("txtTotalJuros"))->setText(amount(t.jurosVinc));
        totalLabel(QStringLiteral("txtTotalMulta"))->setText(amount(t.multaVinc));
    }
}

QLabel* TitleListViewer::totalLabel(const QString& name, int index) const
{
    // An unknown key, such as index 1 outside the mixed list, gives a null pointer and adds no
    // entry.
    return m_labels.value(labelKey(name, index));
}

// Gives -1 when no row is current, the index is past the end or the row is a totals row, which
// stands for no single title. With ten rows and a totals row at 9, both 9 and 10 give -1.
int TitleListViewer::targetRow(int row) const
{
    if (row < 0)
        row = grid()->currentRow();
    return row >= 0 && row < model()->rowCount() && !model()->isTotalRow(row) ? row : -1;
}

// Without a usable row it returns false silently; without a note it shows the hand-over's message,
// if there is one, and returns false.
bool TitleListViewer::showObservations(int row)
{
    row = targetRow(row);
    if (row < 0)
        return false;
    // RowIsInstalment is asked of the model, not of the row, so one answer holds for the whole
    // list.
    const NoteHandover h = ObservationHandover(TitleKeyOfRow(*model(), row), RowIsInstalment(*model()));
    if (!h.found()) {
        if (!h.emptyMessage.isEmpty())
            showMessage(h.emptyMessage, MsgIcon::Information, {}, this);
        return false;
    }
    return DrillDown(this, QStringLiteral("frmConsHist"), h.caption, h.sql);
}

// Takes the same path as showObservations, but the title key alone selects the lines: instalments
// are not told apart.
bool TitleListViewer::showAttachments(int row)
{
    row = targetRow(row);
    if (row < 0)
        return false;
    const NoteHandover h = AttachmentHandover(TitleKeyOfRow(*model(), row));
    if (!h.found()) {
        if (!h.emptyMessage.isEmpty())
            showMessage(h.emptyMessage, MsgIcon::Information, {}, this);
        return false;
    }
    return DrillDown(this, QStringLiteral("frmConsAnexos"), h.caption, h.sql);
}

bool TitleListViewer::print()
{
    BusyOperation busy(this);
    ViewerPrint run(this, objectName(), kTitleListPrintPrefix, kTitleListPrintTitle,
                    {TitleListHeading(*model(), m_kind)});
    if (!run.begin())
        return false;
    // Totals rows of the grid are left out because the totals are printed from m_totals below.
    for (int r = 0; r < model()->rowCount(); ++r)
        if (!model()->isTotalRow(r))
            run.line(TitleListPrintRow(*model(), r, m_kind));
    // The mixed list prints its balance, not the two totals rows; the other kinds have only the
    // first set.
    const QStringList totals =
        TitleListTotalLines(m_kind == TitleListKind::Mixed ? m_totals.balance() : m_totals.first, m_currency);
    // The extra one counts the blank line before the totals: three totals lines ask for four. The
    // call has to come before any of them is written.
    run.keep(int(totals.size()) + 1);
    run.line();
    for (const QString& line : totals)
        run.line(line);
    return run.end();
}

frmConsTitulos::frmConsTitulos(QWidget* caller, QWidget* parent)
    : TitleListViewer(TitleListKind::General, caller, parent)
{
    setObjectName(QStringLiteral("frmConsTitulos"));
}

frmConsTitulosRecPag::frmConsTitulosRecPag(QWidget* caller, QWidget* parent)
    : TitleListViewer(TitleListKind::Mixed, caller, parent)
{
    setObjectName(QStringLiteral("frmConsTitulosRecPag"));
}

frmConsTitVencCob::frmConsTitVencCob(QWidget* caller, QWidget* parent)
    : TitleListViewer(TitleListKind::Collection, caller, parent)
{
    setObjectName(QStringLiteral("frmConsTitVencCob"));
}

} // namespace fin
