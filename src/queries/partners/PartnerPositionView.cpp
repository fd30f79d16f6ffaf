/*
 * Builds the window around a PartnerPositionScreen, which holds the parameters, statements and
 * results, while this code adds the buttons, the partner's name and the mouse handling. Button
 * clicks and double clicks are passed to that screen object, which decides what to print, list or
 * open. Labels flow the other way: refreshLabels copies the name and the balance captions from the
 * screen object. By CNPJ/CPF, the two document fields also get a second lookup, limited to the
 * partner type typed in the window.
 */
#include "queries/partners/PartnerPositionView.h"

#include "platform/Grid.h"
#include "services/SessionParams.h"
#include "services/WindowOpeners.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace fin {

namespace {

// Finds a label by its current text, skipping those with an object name. It works only while the
// label still shows its original wording, so the constructor calls it before refreshLabels can
// replace that text. A null result is allowed: refreshLabels then leaves that caption alone.
QLabel* captionBeside(QWidget* window, const QString& text)
{
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->text() == text && l->objectName().isEmpty())
            return l;
    return nullptr;
}

} // namespace

PartnerPositionView::PartnerPositionView(bool byCnpj, QWidget* parent)
    : QueryScreenView(std::make_unique<PartnerPositionScreen>(byCnpj), parent)
{
    // The window prints and shows; it exports nothing.
    if (auto* exportButton = findChild<QPushButton*>(QStringLiteral("cmdGeraArq")))
        exportButton->hide();
    connect(addButton(QStringLiteral("cmdImprimirAdt"), QStringLiteral("Imprimir &Adt."), {}), &QPushButton::clicked, this,
            [this] { position().printOut(PartnerPositionScreen::Printout::Advance); });
    connect(addButton(QStringLiteral("cmdImprimirCanc"), QStringLiteral("Imprimir Ca&nc."), {}), &QPushButton::clicked, this,
            [this] { position().printOut(PartnerPositionScreen::Printout::Cancelled); });
    connect(addButton(QStringLiteral("cmdDadosCadastrais"), QStringLiteral("&Dados Cadastrais"), {}), &QPushButton::clicked,
            this, [this] {
                // The fields are read first so that the type, code and group option below are
                // those now on screen, not those of the last run.
                readFields();
                const ScreenParams& p = position().params();
                QString code = p.code(QStringLiteral("txtCódigoEmpresaInicial"));
                // A typed code wins only in the by-code window; by CNPJ/CPF, or with the field
                // blank, the partner found by the last check is used.
                if (position().byCnpj() || code.isEmpty())
                    code = position().partnerCode();
                // The code is padded to five digits, so 42 is sent as 00042; a longer code passes
                // unchanged.
                OpenWindow(QStringLiteral("frmConsEmpDetalhe"),
                           {{QStringLiteral("TipoEmpresa"), p.code(QStringLiteral("txtTipoEmpresaInicial"))},
                            {QStringLiteral("CodigoEmpresa"), code.rightJustified(5, u'0')},
                            {QStringLiteral("Grupo"), p.option(QStringLiteral("optOpçãoEmp")) == 0}});
            });
    connect(addButton(QStringLiteral("cmdAnexos"), QStringLiteral("Ane&xos"),
                      QStringLiteral("Consulte os anexos do Documento selecionado")),
            &QPushButton::clicked, this, [this] {
                if (const auto key = position().attachmentKey(grid()->currentIndex().row())) {
                    frmGridAnexos attachments(*key, this);
                    attachments.exec();
                }
            });
    if (Grid* cancelled = namedGrid(PartnerPositionScreen::Cancelled))
        connect(cancelled, &Grid::rowDoubleClicked, this, [this](int row) { position().cancelledDrillDown(row); });
    auto* caption = new QLabel(QStringLiteral("Razão Social"), this);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("LBLEmpresa"));
    // The row count is taken before either widget is added, so caption and name share one new row
    // below the existing panel.
    const int row = panelLayout()->rowCount();
    panelLayout()->addWidget(caption, row, 0);
    panelLayout()->addWidget(m_name, row, 1, 1, 3);
    // The enum order matters here: values 0 (RecOverdue) to 11 (PaySettled) come before QueryTotal
    // and get the double click, while the totals and balances after them do not.
    for (int f = 0; f < PartnerPositionScreen::QueryTotal; ++f)
        if (QLabel* figure = totalLabel(f)) {
            figure->installEventFilter(this);
            m_figures.insert(figure, f);
        }
    m_balance = captionBeside(this, QStringLiteral("Saldo Receber/Pagar"));
    m_withAdvance = captionBeside(this, QStringLiteral("Saldo com Adto."));
    refreshLabels();
}

PartnerPositionScreen& PartnerPositionView::position() const
{
    // The cast holds because the constructor hands the base class a PartnerPositionScreen.
    return static_cast<PartnerPositionScreen&>(logic());
}

std::optional<SecondLookup> PartnerPositionView::secondLookup(const QString& fieldKey) const
{
    if (!position().byCnpj())
        return std::nullopt;
    const bool cnpj = fieldKey == u"TXTCGC";
    if (!cnpj && fieldKey != u"TXTCPF")
        return std::nullopt;
    SecondLookup lookup;
    lookup.kind = LookupKind::CodeName;
    // The lambda runs when a lookup is requested, so it reads the partner type at that moment and
    // follows later changes to the field.
    lookup.code = [this, cnpj](const LookupRequest&) -> std::optional<CodeLookup> {
        const ScreenParams values = fieldValues();
        const QString type = session().dialect().sqlText(values.code(QStringLiteral("txtTipoEmpresaInicial")));
        // The stored CNPJ has 15 characters; taking 14 from the second drops the leading one, so
        // 012345678000195 is offered as 12345678000195. Partners whose number is all zeros are
        // left out.
        if (cnpj)
            return CodeLookup{QStringLiteral("Selecione uma Empresa atraves do CNPJ"),
                              QStringLiteral("SELECT ") + session().dialect().substring(QStringLiteral("AEMPR_CGC"), 2, 14)
                                  + QStringLiteral(" AS Codigo, AEMPR_RAZAO_SOCIAL AS Nome FROM SUPAEMPR WHERE AEMPR_TIPO = ")
                                  + type + QStringLiteral(" AND AEMPR_CGC <> '000000000000000' ORDER BY AEMPR_RAZAO_SOCIAL")};
        return CodeLookup{QStringLiteral("Selecione uma Empresa atraves do CPF"),
                          QStringLiteral("SELECT AEMPR_CPF AS Codigo, AEMPR_RAZAO_SOCIAL AS Nome FROM SUPAEMPR WHERE AEMPR_TIPO = ")
                              + type + QStringLiteral(" AND AEMPR_CPF <> '00000000000' ORDER BY AEMPR_RAZAO_SOCIAL")};
    };
    return lookup;
}

bool PartnerPositionView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && m_figures.contains(watched)) {
        if (const auto list = position().panelList(PartnerPositionScreen::Figure(m_figures.value(watched))))
            position().openDrill(*list);
        // The double click is consumed even when the figure has no list to open.
        return true;
    }
    return QueryScreenView::eventFilter(watched, event);
}

void PartnerPositionView::refreshLabels()
{
    // The base labels are refreshed first, then this window's own, which need the name label to
    // exist.
    QueryScreenView::refreshLabels();
    if (!m_name)
        return;
    m_name->setText(position().partnerName());
    if (m_balance)
        m_balance->setText(position().balanceCaption());
    if (m_withAdvance)
        m_withAdvance->setText(position().balanceWithAdvanceCaption());
}

} // namespace fin
