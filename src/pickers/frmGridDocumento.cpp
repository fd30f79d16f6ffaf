/*
 * Lets the user filter a company's document types and choose one in a modal dialog, or hands the
 * request to a general code picker when the calling window and field have a lookup of their own.
 * In the dialog, a search copies the widgets into a DocumentTypeFilter, checks that the compulsory
 * box groups have a tick, builds one SELECT and fills the grid, turning stored digits into words.
 * The box enums drive the layout, the object names and partly the SQL values, so their order
 * cannot be changed freely.
 */
#include "pickers/frmGridDocumento.h"

#include "db/Schema.h"
#include "pickers/LookupCatalogue.h"
#include "pickers/PickerSupport.h"
#include "platform/Grid.h"
#include "pickers/frmGridAll.h"
#include "platform/Messages.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fin {

namespace {

using F = DocumentTypeFilter;

// Appended directly to the field hints, hence the leading space.
const QString kLikeHint = QStringLiteral(" que deseja consultar. Use % ou _ para definir filtros");

// True as soon as one of the listed chkSituacao boxes is ticked; an empty list gives false.
bool any(const F& f, std::initializer_list<int> boxes)
{
    for (int b : boxes)
        if (f.situacao[size_t(b)])
            return true;
    return false;
}

// 'S' when only the first box is ticked, 'N' when only the second; empty when both.
QString onlyOne(bool yes, bool no)
{
    return yes == no ? QString() : yes ? QStringLiteral("S") : QStringLiteral("N");
}

// Turns a stored code counted from 1 into its text: "2" with the signs list gives "Negativo".
// Blank or non-numeric text converts to 0 and, like a number beyond the list, gives an empty cell
// instead of an index out of range.
QString codeText(const QString& code, const QStringList& texts)
{
    const int i = code.trimmed().toInt();
    return i >= 1 && i <= texts.size() ? texts[i - 1] : QString();
}

} // namespace

QString checkDocumentTypeFilter(const DocumentTypeFilter& f)
{
    const bool ok = any(f, {F::Contabiliza, F::NaoContabiliza}) && any(f, {F::SeqAutomatica, F::SeqManual})
        && any(f, {F::Automatico, F::Manual, F::Ambos})
        && any(f, {F::TodosTipos, F::Generico, F::Registro, F::BaixaPgto, F::Previsao, F::MovBanco, F::MovContabil});
    return ok ? QString() : kAtLeastOneOption;
}

QString documentTypeSql(const DocumentTypeFilter& f, const Dialect& dialect)
{
    // The company code is fitted to the width of Documento.CodigoEmp before it is quoted for the
    // comparison.
    const QString company = dialect.sqlText(
        padCode(f.company, columnWidth(QStringLiteral("DOCUMENTO"), QStringLiteral("CodigoEmp"))));
    // The company condition ends this text, so the WHERE is never empty and each later filter can
    // begin with AND.
    QString sql = QStringLiteral(
        "SELECT Documento.Codigo AS CODIGO, Documento.Nome AS NOME, Documento.Sinal AS SINAL, "
        "Documento.Aplicacao AS APLICACAO, Documento.Codigohist AS CODIGOHIST, Documento.Tipo AS TIPO, "
        "Documento.Contabiliza AS CONTABILIZA, Documento.IncideImp AS INCIDEIMP, "
        "Documento.SeqAutomatica AS SEQAUTOMATICA, Documento.Compensa AS COMPENSA, Documento.CalculaSC AS CALCULASC "
        "FROM Documento WHERE Documento.CodigoEmp = ") + company;

    // The enum values 1 to 3 are themselves the codes compared with Sinal, so renumbering them
    // would change the query. No tick means no condition, while three ticks still limit the list
    // to codes 1, 2 and 3.
    QStringList signs;
    for (int t : {F::SinalPositivo, F::SinalNegativo, F::SemSinal})
        if (f.tipo[size_t(t)])
            signs << QString::number(t);
    if (!signs.isEmpty())
        sql += QStringLiteral(" AND Documento.Sinal IN ") + sqlInList(signs, dialect);

    QStringList modes;
    // The box positions are shifted to codes that start at 1: Automatico is 4 and Manual is 5, so
    // Manual gives 5 - 4 + 1 = 2. This needs the three boxes to stay adjacent and in this order.
    for (int b : {F::Automatico, F::Manual, F::Ambos})
        if (f.situacao[size_t(b)])
            modes << QString::number(b - F::Automatico + 1);
    if (!modes.isEmpty())
        sql += QStringLiteral(" AND Documento.Aplicacao IN ") + sqlInList(modes, dialect);

    if (!f.situacao[F::TodosTipos]) {
        // The box order differs from the stored codes, so a table maps them: Previsao is the
        // fourth type box but has code 6, while MovBanco has 4 and MovContabil 5. The kinds list
        // in search() has to agree with these codes.
        const std::pair<int, const char*> kinds[] = {{F::Generico, "1"}, {F::Registro, "2"}, {F::BaixaPgto, "3"},
                                                     {F::Previsao, "6"}, {F::MovBanco, "4"}, {F::MovContabil, "5"}};
        QStringList values;
        for (const auto& [box, value] : kinds)
            if (f.situacao[size_t(box)])
                values << QString::fromLatin1(value);
        // With no type ticked the condition is left out. checkDocumentTypeFilter() stops that case
        // in search(), but a direct call can still bring it here.
        if (!values.isEmpty())
            sql += QStringLiteral(" AND Documento.Tipo IN ") + sqlInList(values, dialect);
    }

    sql += likeCondition(QStringLiteral("Documento.Codigo"), f.code, dialect);
    sql += likeCondition(QStringLiteral("Documento.Nome"), f.name, dialect);
    // Each pair restricts only when exactly one box is ticked: Contabiliza alone asks for S,
    // NaoContabiliza alone for N, and both together leave the column open.
    if (const QString v = onlyOne(f.situacao[F::Contabiliza], f.situacao[F::NaoContabiliza]); !v.isEmpty())
        sql += QStringLiteral(" AND Documento.Contabiliza = ") + dialect.sqlText(v);
    if (const QString v = onlyOne(f.situacao[F::SeqAutomatica], f.situacao[F::SeqManual]); !v.isEmpty())
        sql += QStringLiteral(" AND Documento.SeqAutomatica = ") + dialect.sqlText(v);
    // The subqueries take the company from the outer Documento row, so no value has to be
    // inserted. A match in one of the document columns of either table is enough, and the outer
    // brackets keep the ORs inside this one condition.
    if (f.tipo[F::ImportacaoXml])
        sql += QStringLiteral(
            " AND (EXISTS (SELECT 1 FROM ParamCRBIXML WHERE ParamCRBIXML.CodigoEmp = Documento.CodigoEmp"
            " AND (ParamCRBIXML.CodigoDocumento = Documento.Codigo OR ParamCRBIXML.CodigoDocumento1 = Documento.Codigo))"
            " OR EXISTS (SELECT 1 FROM ParamPAGIXML WHERE ParamPAGIXML.CodigoEmp = Documento.CodigoEmp"
            " AND (ParamPAGIXML.CodigoDocumento = Documento.Codigo OR ParamPAGIXML.CodigoDocumento1 = Documento.Codigo"
            " OR ParamPAGIXML.CodigoDocumento2 = Documento.Codigo OR ParamPAGIXML.CodigoDocumento3 = Documento.Codigo"
            " OR ParamPAGIXML.CodigoDocumento4 = Documento.Codigo)))");
    if (f.tipo[F::GestaoContratos])
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM InfoContR WHERE InfoContR.CodigoEmp = Documento.CodigoEmp"
                              " AND InfoContR.CodigoDocumento = Documento.Codigo)");
    if (f.tipo[F::ServicosRps])
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM TipoNotaF WHERE TipoNotaF.CodigoEmp = Documento.CodigoEmp"
                              " AND TipoNotaF.CodigoDocumento = Documento.Codigo)");
    return sql + QStringLiteral(" ORDER BY Documento.Codigo");
}

// The field key is tested first and wins over the list of forms. For frmConPagConf, a key starting
// with TXTDOCTORECEBIMENTO gives the "(Pagamento)" title because the form name contains "Pag";
// with another key the same form gets "Selecione um Documento". Both tests are case-sensitive, and
// unlisted forms get the document-type title.
QString documentPickerTitle(const QString& formName, const QString& fieldKey)
{
    if (fieldKey.startsWith(QStringLiteral("TXTDOCTORECEBIMENTO")))
        return formName.contains(QLatin1String("Pag")) ? QStringLiteral("Selecione um Documento (Pagamento)")
                                                       : QStringLiteral("Selecione um Documento (Recebimento)");
    static const QStringList plain{QStringLiteral("frmConRecConf"), QStringLiteral("frmConPagConf"),
                                   QStringLiteral("frmRelRecCon"), QStringLiteral("frmRelPagCon"),
                                   QStringLiteral("frmRelRecRec")};
    return plain.contains(formName) ? QStringLiteral("Selecione um Documento")
                                    : QStringLiteral("Selecione um Tipo de Documento");
}

frmGridDocumento::frmGridDocumento(QWidget* caller, QWidget* parent) : PickerDialog(caller, parent)
{
    setObjectName(QStringLiteral("frmGridDocumento"));
    // A default title, which OpenDocumentTypePicker() replaces before the dialog is shown.
    setWindowTitle(kGridDocumentoTitle);
    statusLabel()->setText(kFilterPickerHint);
    grid()->setToolTip(kFilterPickerHint);
    model()->setFormat(kGridDocumentoFormat);

    auto* fields = new QGroupBox(this);
    fields->setLayout(new QGridLayout);
    m_code = addFilterField(this, fields, 0, QStringLiteral("txtCódigo"), QStringLiteral("Código"), 10,
                            QStringLiteral("Escolha o código") + kLikeHint);
    m_name = addFilterField(this, fields, 1, QStringLiteral("txtNome"), QStringLiteral("Descrição"), 30,
                            QStringLiteral("Escolha a descrição") + kLikeHint);
    // This hidden label stores the company for the filter. It starts with the session's company,
    // and setFilterValues() can replace it, so searches use the label and not the session.
    m_company = new QLabel(session().CompanyCode, this);
    m_company->setObjectName(QStringLiteral("PParamEmp"));
    m_company->hide();

    const QString sitHint = QStringLiteral("Escolha o(s) atributo(s) do Documento que deseja consultar");
    // One text per Situacao value in enum order; the type texts at the end follow the boxes, not
    // the stored codes.
    const QStringList sitTexts{"Contabiliza", "Não Contabiliza", "Sequência Automática", "Sequência Manual",
                               "Automático", "Manual", "Ambos", "Todos os tipos", "Genérico", "Registro",
                               "Baixa/Pgto", "Previsão", "Mov. Banco", "Mov. Contábil"};
    auto* select = new QGroupBox(QStringLiteral("Selecionar por"), this);
    auto* selectLayout = new QGridLayout(select);
    const DocumentTypeFilter defaults;
    for (int i = 0; i < F::SituacaoCount; ++i) {
        m_situacao[size_t(i)] = addCheck(select, QStringLiteral("chkSituacao%1").arg(i), sitTexts[i],
                                         defaults.situacao[size_t(i)], sitHint);
        // The first eight boxes fill rows 0 to 3 in two columns, and the six single types follow
        // from row 4 in three columns. Box 5 lands in row 2, column 1, and box 11 in row 5, column
        // 0.
        selectLayout->addWidget(m_situacao[size_t(i)], i < 8 ? i / 2 : 4 + (i - 8) / 3, i < 8 ? i % 2 : (i - 8) % 3);
    }
    const QString tipoHint = QStringLiteral("Escolha o tipo de Documento que deseja consultar");
    const QStringList tipoTexts{"Sinal Positivo", "Sinal Negativo", "Sem Sinal", "Importação de XML",
                                "Gestão de Contratos", "Em Serviços de RPS"};
    auto* attributes = new QGroupBox(QStringLiteral("Atributos"), this);
    auto* attrLayout = new QVBoxLayout(attributes);
    // Starts at 1 because Tipo does, leaving m_tipo[0] null; box 4 therefore takes tipoTexts[3],
    // "Importação de XML".
    for (int i = 1; i < F::TipoCount; ++i) {
        m_tipo[size_t(i)] = addCheck(attributes, QStringLiteral("CheckTipo%1").arg(i), tipoTexts[i - 1], false, tipoHint);
        attrLayout->addWidget(m_tipo[size_t(i)]);
    }

    auto* process = new QPushButton(QStringLiteral("&Processar"), this);
    process->setObjectName(QStringLiteral("cmdConsultar"));
    auto* left = new QVBoxLayout;
    left->addWidget(fields);
    left->addWidget(select);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(attributes);
    top->addWidget(process, 0, Qt::AlignTop);
    contentLayout()->addLayout(top);
    connect(process, &QPushButton::clicked, this, [this] { search(); });
}

DocumentTypeFilter frmGridDocumento::filterValues() const
{
    DocumentTypeFilter f;
    f.company = m_company->text();
    f.code = textOf(m_code);
    f.name = textOf(m_name);
    for (int i = 0; i < F::SituacaoCount; ++i)
        f.situacao[size_t(i)] = m_situacao[size_t(i)]->isChecked();
    for (int i = 1; i < F::TipoCount; ++i)
        f.tipo[size_t(i)] = m_tipo[size_t(i)]->isChecked();
    return f;
}

void frmGridDocumento::setFilterValues(const DocumentTypeFilter& f)
{
    // An empty company keeps the present one, so a caller can preset boxes with a default-built
    // filter and still search in the session's company. The other members are copied even when
    // empty or false.
    if (!f.company.isEmpty())
        m_company->setText(f.company);
    m_code->setText(f.code);
    m_name->setText(f.name);
    for (int i = 0; i < F::SituacaoCount; ++i)
        m_situacao[size_t(i)]->setChecked(f.situacao[size_t(i)]);
    for (int i = 1; i < F::TipoCount; ++i)
        m_tipo[size_t(i)]->setChecked(f.tipo[size_t(i)]);
}

// The filter is read once, so the check, the query and the history lookups all work from the same
// values. A failed check returns before the query is built.
int frmGridDocumento::search()
{
    const DocumentTypeFilter f = filterValues();
    if (const QString message = checkDocumentTypeFilter(f); !message.isEmpty()) {
        showMessage(message, MsgIcon::Information, {}, this);
        return -1;
    }
    // Caches history names for the length of one search, so a code shared by several document
    // types is looked up once. Blank codes are stored with an empty name and cause no lookup. The
    // key is the code as read, without trimming.
    QHash<QString, QString> histories;
    const QStringList signs{"Positivo", "Negativo", "Nenhum"};
    const QStringList modes{"Automático", "Manual", "Ambos"};
    // Listed by stored code 1 to 6, not by box order, which is why "Previsão" comes last here.
    const QStringList kinds{"Genérico", "Registro", "Baixa/Pgto", "Mov. Banco", "Mov. Contábil", "Previsão"};
    return fillPickerRows(*this, documentTypeSql(f, session().dialect()), [&](const Recordset& rs) {
        const QString history = rs.text(QStringLiteral("CODIGOHIST"));
        auto name = histories.constFind(history);
        if (name == histories.constEnd())
            name = histories.insert(history, history.trimmed().isEmpty() ? QString() : GetHistoryName(f.company, history));
        // The order has to match the columns of kGridDocumentoFormat. The history name sits
        // directly after its code, under the second "Descrição" heading.
        return QStringList{rs.text(QStringLiteral("CODIGO")), rs.text(QStringLiteral("NOME")),
                           codeText(rs.text(QStringLiteral("SINAL")), signs),
                           codeText(rs.text(QStringLiteral("APLICACAO")), modes),
                           codeText(rs.text(QStringLiteral("TIPO")), kinds), rs.text(QStringLiteral("CONTABILIZA")),
                           history, *name, rs.text(QStringLiteral("INCIDEIMP")),
                           rs.text(QStringLiteral("SEQAUTOMATICA")), rs.text(QStringLiteral("COMPENSA")),
                           rs.text(QStringLiteral("CALCULASC"))};
    });
}

void OpenDocumentTypePicker(const LookupRequest& request)
{
    // Caller and field may be null; a missing caller gives an empty form name, which then goes
    // through the same tests.
    const QString formName = request.caller ? request.caller->objectName() : QString();
    // Windows whose document-type fields list only the types of their own table.
    if (const std::optional<LookupChoice> choice = lookupChoiceFor(formName, request.fieldKey)) {
        const CodeLookup lookup =
            codeLookup(choice->id, lookupValuesFrom(request.caller, request.field ? request.field->objectName() : QString()));
        // OpenCodePicker() receives only the request, so the caption and SQL travel through the
        // shared handover object and have to be set before the call.
        handover().DialogCaption = choice->caption;
        handover().DialogSql = lookup.sql;
        OpenCodePicker(request);
        return;
    }
    frmGridDocumento picker(request.caller);
    // A title set on the field as the dynamic property pickerTitle takes precedence. If the field
    // or the property is missing the text is empty, and the form name and field key decide the
    // title.
    const QString title = request.field ? request.field->property("pickerTitle").toString() : QString();
    picker.setWindowTitle(title.isEmpty() ? documentPickerTitle(formName, request.fieldKey) : title);
    picker.exec();
}

} // namespace fin
