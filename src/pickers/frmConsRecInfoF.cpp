/*
 * Shows the tax data stored for a fiscal document in two read-only windows: receivables from
 * InfoFiscalR, as a grid of records with a panel detailing one of them, and payables from
 * InfoFiscalP, as a form of single fields. A FiscalKey names the document. Each constructor builds
 * its widgets, keeps the key in hidden values or fields, reads it back from there and queries with
 * SQL built by the free functions. The widgets are then filled by object name, so the names given
 * in the constructors must match those used by showRow and load, and loading must come after the
 * widgets exist.
 */
#include "pickers/frmConsRecInfoF.h"

#include "db/Database.h"
#include "db/InstalmentKey.h"
#include "db/Schema.h"
#include "pickers/DialogConventions.h"
#include "pickers/ViewerSupport.h"
#include "platform/Grid.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"
#include "services/ModGrid.h"
#include "services/ModRemonta.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fin {

namespace {

// Mask shared by amounts and percentages alike: two decimals, with a zero shown as a digit rather
// than blank.
const QString kAmount = QStringLiteral("###,###,##0.00");

// Turns a database date into display text whatever type the driver returned: day serial, date, or
// text. Null gives an empty string, and text that is not a number comes back trimmed but otherwise
// unchanged.
QString dayText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    bool ok = false;
    const double serial = v.toDouble(&ok);
    // A string is held back here even when it parses as a number; it passes the date test below
    // and is settled in the last line.
    if (ok && v.typeId() != QMetaType::QString)
        return FormatDate(fromDaySerial(serial));
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return FormatDate(v.toDateTime());
    const QString t = v.toString().trimmed();
    return ok ? FormatDate(fromDaySerial(serial)) : t;
}

// Joins the company to the key in the positional order of InstalmentKey. The caller's name and the
// issue date are left out, so they never take part in the SQL condition.
InstalmentKey keyOf(const QString& company, const FiscalKey& k)
{
    return {company, k.unit, k.partnerType, k.partnerCode, k.document, k.series, k.number, k.instalment};
}

} // namespace

// Packs the key under the argument names that from() reads back. The two must use the same nine
// names, accents included, or a field silently arrives empty.
QVariantMap FiscalKey::arguments() const
{
    return {{QStringLiteral("txtForm"), callerName},     {QStringLiteral("xUnidade"), unit},
            {QStringLiteral("xTipoEmpresa"), partnerType}, {QStringLiteral("xCodEmpresa"), partnerCode},
            {QStringLiteral("xDocumento"), document},    {QStringLiteral("xSérie"), series},
            {QStringLiteral("xNúmero"), number},         {QStringLiteral("xParcela"), instalment},
            {QStringLiteral("xEmissao"), issue}};
}

// Inverse of arguments(). A name absent from the map gives an empty string, not an error. The
// result is filled by position, so this order must follow the member order of FiscalKey.
FiscalKey FiscalKey::from(const QVariantMap& a)
{
    auto v = [&a](const char16_t* name) { return a.value(QString::fromUtf16(name)).toString(); };
    return {v(u"txtForm"), v(u"xUnidade"), v(u"xTipoEmpresa"), v(u"xCodEmpresa"), v(u"xDocumento"),
            v(u"xSérie"),  v(u"xNúmero"),  v(u"xParcela"),     v(u"xEmissao")};
}

// The tax names are also the suffixes of database columns (PERC + IRRF) and of the panel labels
// (lblPerc + IRRF). Their order sets the panel rows and the grid's column groups, so the caption
// and title lists in the constructor must keep the same order.
const QStringList& FiscalTaxes()
{
    static const QStringList taxes{QStringLiteral("IRRF"), QStringLiteral("INSS"), QStringLiteral("CSLL"),
                                   QStringLiteral("COFINS"), QStringLiteral("PIS"), QStringLiteral("ISS")};
    return taxes;
}

// Sorts by DATAATU descending, so the first row, which the window shows on opening, is the latest
// record.
QString ReceivableInfoSql(const QString& company, const FiscalKey& key, const Dialect& d)
{
    // From the instalment browser the instalment; from the document browser the whole document.
    const bool instalment = key.callerName == u"frmConRecRed";
    return QStringLiteral("SELECT * FROM InfoFiscalR WHERE ")
        + InstalmentKeyCondition(QStringLiteral("InfoFiscalR"), d, keyOf(company, key), false,
                                 instalment ? KeyScope::Instalment : KeyScope::Document)
        + QStringLiteral(" ORDER BY DATAATU DESC");
}

// Builds one of the four queries of the payables window, chosen by role. "estados" ignores the
// key, "unidade" uses only its unit, and a role that is not recognised falls through to
// InfoFiscalP, which is how "info" gets there.
QString PayableInfoSql(const QString& role, const QString& company, const FiscalKey& key, const Dialect& d)
{
    if (role == u"estados")
        return QStringLiteral("SELECT UNIDADE_FEDERACAO, DESCRICAO_UF FROM GRLAUFED ORDER BY UNIDADE_FEDERACAO");
    if (role == u"unidade")
        return QStringLiteral("SELECT Estado, Cidade FROM UNIDADE WHERE CodigoEmp = ") + d.sqlText(company)
            + QStringLiteral(" AND Codigo = ") + d.sqlText(padCode(key.unit.trimmed(), 8));
    // The sending record and the tax record share the same key condition, always for the whole
    // document; only the table and the columns differ.
    const QString table = role == u"envio" ? QStringLiteral("DocEnvioNFSP") : QStringLiteral("InfoFiscalP");
    const QString columns = role == u"envio" ? QStringLiteral("ENVIO, MATRENVIO") : QStringLiteral("*");
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
        + InstalmentKeyCondition(table, d, keyOf(company, key), true, KeyScope::Document);
}

// The leading letter of each entry is the code stored in STATUSNFS, and NfsStatusIndex depends on
// it being followed by a space. Keep that form when adding an entry.
const QStringList& NfsStatusEntries()
{
    static const QStringList entries{
        QStringLiteral("N - (NORMAL) Notas normal (a responsabilidade do imposto é do prestador do serviço)"),
        QStringLiteral("R - (RETIDA) Imposto retido (a responsabilidade do imposto é do contratante do serviço)"),
        QStringLiteral("S - (SUBSTITUTO) Declara retenção de imposto de terceiros (a responsabilidade do declarante)"),
        QStringLiteral("C - (CANCELADA) Notas canceladas (Não há imposto)"),
        QStringLiteral("T - (TOMADOR) Notas tomadas (referente as notas de serviços contratados pela empresa)")};
    return entries;
}

// Maps a stored status code to its position in the list: " R " is trimmed to "R" and gives 1, "T"
// gives 4. Blank, longer or unknown codes give -1, which leaves the combo box without a selection.
// Case matters.
int NfsStatusIndex(const QString& code)
{
    const QString c = code.trimmed();
    if (c.size() != 1)
        return -1;
    // The added space ties the match to the code at the start of the entry, so "C" finds "C -
    // (CANCELADA)..." at index 3.
    for (int i = 0; i < NfsStatusEntries().size(); ++i)
        if (NfsStatusEntries()[i].startsWith(c + u' '))
            return i;
    return -1;
}

// ---- receivables -------------------------------------------------------------------

frmConsRecInfoF::frmConsRecInfoF(const FiscalKey& key, QWidget* caller, QWidget* parent)
    : ResultViewer(caller, QStringLiteral("&Voltar"), false, parent)
{
    setObjectName(QStringLiteral("frmConsRecInfoF"));
    setWindowTitle(QStringLiteral("Informações sobre Impostos Retidos"));
    // The instalment is kept only when the caller is frmConRecRed, the same test ReceivableInfoSql
    // uses to pick its scope. The partner's type and code are not kept at all.
    setHiddenValues({{QStringLiteral("txtForm"), key.callerName}, {QStringLiteral("xUnidade"), key.unit},
                     {QStringLiteral("xDocumento"), key.document}, {QStringLiteral("xSérie"), key.series},
                     {QStringLiteral("xNúmero"), key.number},
                     {QStringLiteral("xParcela"), key.callerName == u"frmConRecRed" ? key.instalment : QString()}});
    auto* hint = new QLabel(QStringLiteral("F2-Copia seleção"), this);
    hint->setObjectName(QStringLiteral("lblComentário"));
    buttonLayout()->insertWidget(0, hint, 1);

    // The panel: one row per tax.
    auto* panel = new QGridLayout;
    const QStringList heads{QStringLiteral("Imposto"), QStringLiteral("%"), QStringLiteral("Valor Base para Cálculo"),
                            QStringLiteral("Imp. Retido prévio ao cálculo"), QStringLiteral("Data Base"),
                            QStringLiteral("Valor do Imposto")};
    for (int c = 0; c < heads.size(); ++c)
        panel->addWidget(new QLabel(heads[c], this), 0, c);
    // Separate from FiscalTaxes() because the text on screen may differ from the column suffix, as
    // with "PIS/PASEP" against PIS. Both lists are read with the same index.
    const QStringList captions{QStringLiteral("IRRF"), QStringLiteral("INSS"), QStringLiteral("CSLL"),
                               QStringLiteral("COFINS"), QStringLiteral("PIS/PASEP"), QStringLiteral("ISS")};
    for (int t = 0; t < FiscalTaxes().size(); ++t) {
        panel->addWidget(new QLabel(captions[t], this), t + 1, 0);
        const QString tax = FiscalTaxes()[t];
        const QStringList parts{QStringLiteral("lblPerc"), QStringLiteral("lblBase"), QStringLiteral("lblRet"),
                                QStringLiteral("lblData"), QStringLiteral("lblValor")};
        // Each label gets a name such as "lblBaseINSS", by which showRow finds it later. Part 3 is
        // the date and is centred; the others are numbers and align right.
        for (int p = 0; p < parts.size(); ++p) {
            auto* label = new QLabel(this);
            label->setObjectName(parts[p] + tax);
            label->setFrameShape(QFrame::StyledPanel);
            label->setAlignment(p == 3 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            panel->addWidget(label, t + 1, p + 1);
        }
    }
    contentLayout()->addLayout(panel);
    for (const auto& [name, caption] : {std::pair{QStringLiteral("txtChaveDPS"), QStringLiteral("Código de Verificação da DPS")},
                                        std::pair{QStringLiteral("txtChaveNFSE"), QStringLiteral("Código de Verificação da NFS-e")}}) {
        contentLayout()->addWidget(new QLabel(caption, this));
        auto* field = new QLineEdit(this);
        field->setObjectName(name);
        field->setReadOnly(true);
        field->setMaxLength(44);
        contentLayout()->addWidget(field);
    }
    auto* observation = new QLabel(this);
    observation->setObjectName(QStringLiteral("lblObservacao"));
    contentLayout()->addWidget(observation);

    // The headings must line up one for one with the binding below: 2 leading columns, 6 taxes of
    // 5 columns each, then 4 closing ones, 36 in all.
    QStringList format{QStringLiteral("^Data"), QStringLiteral("^Parc.")};
    const QStringList taxTitles{QStringLiteral("IRRF %"), QStringLiteral("INSS %"), QStringLiteral("CSLL %"),
                                QStringLiteral("Cofins %"), QStringLiteral("PIS/Pasep %"), QStringLiteral("ISS %")};
    for (const QString& t : taxTitles)
        format << u'>' + t << QStringLiteral(">Vlr. Base Calc.") << QStringLiteral(">Imp. Retido prévio ao calc.")
               << QStringLiteral("^Data Base") << QStringLiteral(">Vlr. Imposto");
    format << QStringLiteral("<Observação") << QStringLiteral("<Matrícula") << QStringLiteral("<Chave DPS")
           << QStringLiteral("<Chave NFS-e");
    model()->setFormat(format.join(u'|'));
    // showRow compares the text of this column with a date formatted by the same mask. If the mask
    // changes here, it must change there too.
    model()->setColumnKind(0, CellKind::DateTime, QStringLiteral("DD/MM/YYYY HH:MM"));
    RecordBinding b;
    b.column(QStringLiteral("Dataatu"), CellRead::Date).column(QStringLiteral("PARCELA"), CellRead::Trimmed);
    // Tax columns start after the date and instalment. Tax t and part p land in column 2 + 5t + p,
    // so the base date of COFINS (t = 3, p = 3) is column 20.
    int column = 2;
    for (const QString& tax : FiscalTaxes()) {
        for (const QString& prefix : {QStringLiteral("PERC"), QStringLiteral("ValorB"), QStringLiteral("ValorRet"),
                                      QStringLiteral("DataB"), QStringLiteral("Valor")}) {
            const bool date = prefix == u"DataB";
            model()->setColumnKind(column, date ? CellKind::Date : CellKind::Number, date ? QStringLiteral("DD/MM/YYYY") : kAmount);
            b.column(prefix + tax, date ? CellRead::Date : CellRead::Number);
            ++column;
        }
    }
    b.column(QStringLiteral("Observacao"), CellRead::Trimmed).column(QStringLiteral("CodigoMatricula"), CellRead::Trimmed)
        .column(QStringLiteral("ChaveDPS"), CellRead::Trimmed).column(QStringLiteral("ChaveNFse"), CellRead::Trimmed);

    // The query key is rebuilt from the hidden values rather than from the constructor's argument.
    // Partner type, partner code and issue date stay empty.
    const FiscalKey own{hiddenValue(QStringLiteral("txtForm")), hiddenValue(QStringLiteral("xUnidade")), {}, {},
                        hiddenValue(QStringLiteral("xDocumento")), hiddenValue(QStringLiteral("xSérie")),
                        hiddenValue(QStringLiteral("xNúmero")), hiddenValue(QStringLiteral("xParcela")), {}};
    // Paired with EndOperation below. The DbError is caught in between, so the closing call is
    // reached after a failed query as well.
    BeginOperation(this);
    // The capacity has to be set before the first beginRow, which uses it to refuse further rows.
    model()->setCapacity(GridCapacity());
    const QString sql = ReceivableInfoSql(session().CompanyCode, own, session().dialect());
    try {
        Recordset rs = session().db().query(sql);
        b.bind(rs);
        while (rs.next()) {
            // When the grid is full the user is told and reading stops; the rows already read stay
            // on view.
            if (!model()->beginRow()) {
                ReportGridCapacity(kCapacityPlain);
                break;
            }
            b.read(*model(), rs);
            model()->endRow();
            // A full copy of the record is kept beside the grid for the panel. It is added only
            // after endRow, so m_rows gains one entry for each completed grid row, in reading
            // order.
            QHash<QString, QVariant> row;
            // Field names are put in upper case so that showRow can look them up the same way
            // whatever case the driver reports.
            for (int i = 0; i < rs.fieldCount(); ++i)
                row.insert(rs.fieldName(i).toUpper(), rs.value(i));
            m_rows << row;
        }
        model()->flush();
    } catch (const DbError& e) {
        // Rows read before the error remain in m_rows, so the panel can still show them.
        ShowError(e);
    }
    AdjustFormGrids(this);
    EndOperation(this);
    connect(grid(), &Grid::rowDoubleClicked, this, [this](int row) { showRow(row); });
    // Opens on the first record. With no records showRow returns at once and the panel stays
    // blank.
    showRow(0);
}

// Copies one stored record into the panel above the grid. A row out of range changes nothing.
void frmConsRecInfoF::showRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // The grid may be sorted: find the stored row by its moment and instalment.
    const QHash<QString, QVariant>* r = &m_rows[row];
    // The search runs only while grid and stored rows agree in number. Otherwise, or when nothing
    // matches, the record at the same position is used.
    if (model()->rowCount() == m_rows.size()) {
        const QString when = model()->cellText(row, 0);
        const QString instalment = model()->cellText(row, 1);
        for (const auto& candidate : m_rows)
            if (FormatDate(fromDaySerial(candidate.value(QStringLiteral("DATAATU")).toDouble()), QStringLiteral("DD/MM/YYYY HH:MM")) == when
                && candidate.value(QStringLiteral("PARCELA")).toString().trimmed() == instalment) {
                r = &candidate;
                break;
            }
    }
    for (const QString& tax : FiscalTaxes()) {
        // A label that is not found is skipped without error, so a misspelt name shows up only as
        // an empty cell.
        auto set = [this](const QString& name, const QString& text) {
            if (auto* label = findChild<QLabel*>(name))
                label->setText(text);
        };
        set(QStringLiteral("lblPerc") + tax, FormatNumber(ToNumber(r->value(QStringLiteral("PERC") + tax)), kAmount));
        set(QStringLiteral("lblBase") + tax, FormatNumber(ToNumber(r->value(QStringLiteral("VALORB") + tax)), kAmount));
        set(QStringLiteral("lblRet") + tax, FormatNumber(ToNumber(r->value(QStringLiteral("VALORRET") + tax)), kAmount));
        set(QStringLiteral("lblData") + tax, dayText(r->value(QStringLiteral("DATAB") + tax)));
        set(QStringLiteral("lblValor") + tax, FormatNumber(ToNumber(r->value(QStringLiteral("VALOR") + tax)), kAmount));
    }
    // These three are used without a null test, so the constructor must go on creating them under
    // exactly these names.
    findChild<QLineEdit*>(QStringLiteral("txtChaveDPS"))->setText(r->value(QStringLiteral("CHAVEDPS")).toString().trimmed());
    findChild<QLineEdit*>(QStringLiteral("txtChaveNFSE"))->setText(r->value(QStringLiteral("CHAVENFSE")).toString().trimmed());
    findChild<QLabel*>(QStringLiteral("lblObservacao"))->setText(r->value(QStringLiteral("OBSERVACAO")).toString().trimmed());
}

// ---- payables ----------------------------------------------------------------------

namespace {

// Describes one line of the payables form; the constructor builds the widgets from it and load
// fills them from it.
struct InfoField {
    const char* name;
    // An empty caption marks the second half of a pair, placed on the same grid row as the entry
    // before it.
    const char* caption;
    // Column of InfoFiscalP. A null pointer means load skips the field in its copy loop and fills
    // it from a lookup instead.
    const char* column;
    // Becomes the maximum length of the QLineEdit, which cuts longer text. It must leave room for
    // the formatted value: COMPETENCIA has 8 digits but needs 10 with its slashes.
    int width;
};

// The order is the order on screen. txtDescServFed and txtDescServMun must come directly after
// their codes, because the constructor does not move to a new row between the two.
const InfoField kInfoFields[] = {
    {"txtDataExec", "Data de Competência", "COMPETENCIA", 10},
    {"txtCidade", "Município da Prestação do Serviço", "CIDADESERVPREST", 30},
    {"txtCodigoCNAE", "Código CNAE", "CODIGOCNAE", 7},
    {"txtRegTrib", "Tipo de Tributação de Serviços", "TIPOTRIBSERV", 2},
    {"txtCodBeneficio", "Código de Benefício para Tipo de Trib. de Serviços Isenta/Imune", "CODBENEFICIO", 3},
    {"txtCodigoObra", "Código da Obra", "CODIGOOBRA", 15},
    {"txtRespTecnica", "Anotação de Resp. Técnica", "RESPTECNICA", 15},
    {"txtChaveNFSE", "Código de Verificação da NFS-e", "CHAVENFSE", 44},
    {"txtCodServFed", "Código do Serviço Federal", "CODSERVFED", 5},
    {"txtDescServFed", "", nullptr, 60},
    {"txtCodServMun", "Código do Serviço Municipal", "CODSERVMUN", 8},
    {"txtDescServMun", "", nullptr, 60},
    {"txtPercISS", "% de ISS", "ALIQUOTA", 13},
    {"txtValorServico", "Valor dos Serviços", "VALORSERVICO", 23},
    {"txtValorDeducao", "Valor de Dedução", "VALORDEDUCAO", 23},
    {"txtValorISS", "Valor do ISS", "VALORISS", 23},
};

// Returns the named column of the first row, trimmed, or an empty string when there is no row. It
// catches nothing itself, so a DbError reaches the handler in load.
QString firstText(const QString& sql, const QString& alias)
{
    Recordset rs = session().db().query(sql);
    return rs.next() ? rs.text(alias).trimmed() : QString();
}

} // namespace

frmConsPagInfoFP::frmConsPagInfoFP(const FiscalKey& key, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConsPagInfoFP"));
    setWindowTitle(QStringLiteral("Informações Fiscais"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Informações Fiscais sobre Serviços "), this));
    const QVariantMap args = key.arguments();
    // The key travels through hidden fields named as in arguments(); load reads them back by those
    // names.
    for (auto it = args.cbegin(); it != args.cend(); ++it)
        addHiddenField(this, it.key())->setText(it.value().toString());
    auto* grid = new QGridLayout;
    int row = 0;
    // Puts the caption in the given column and the field in the next. It uses the current row but
    // does not advance it, which is left to the caller.
    auto addEdit = [&](const QString& name, const QString& caption, int width, int column) {
        if (!caption.isEmpty())
            grid->addWidget(new QLabel(caption, this), row, column);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setMaxLength(width);
        grid->addWidget(edit, row, column + 1);
        return edit;
    };
    auto* simples = new QCheckBox(QStringLiteral("Optante pelo Simples Nacional (Recolhimento pelo DAS)."), this);
    simples->setObjectName(QStringLiteral("chkSimples"));
    simples->setEnabled(false);
    grid->addWidget(simples, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("UF e Município da Prestação do Serviço"), this), row, 0);
    m_state = new QComboBox(this);
    m_state->setObjectName(QStringLiteral("txtEstado"));
    m_state->setEnabled(false);
    grid->addWidget(m_state, row++, 1);
    for (const InfoField& f : kInfoFields) {
        // The description of a pair goes to column 2 without a caption, so its field sits in
        // column 3, beside the code in column 1.
        const bool pairPart = f.caption[0] == '\0';
        addEdit(QString::fromLatin1(f.name), QString::fromUtf8(f.caption), f.width, pairPart ? 2 : 0);
        if (!pairPart && (qstrcmp(f.name, "txtCodServFed") == 0 || qstrcmp(f.name, "txtCodServMun") == 0))
            continue;   // its description follows on the same row
        // These two codes get a label in column 2 for the description that load looks up.
        if (qstrcmp(f.name, "txtRegTrib") == 0 || qstrcmp(f.name, "txtCodBeneficio") == 0) {
            auto* desc = new QLabel(this);
            desc->setObjectName(qstrcmp(f.name, "txtRegTrib") == 0 ? QStringLiteral("lblDescRegTrib")
                                                                  : QStringLiteral("lblDescBeneficio"));
            grid->addWidget(desc, row, 2);
        }
        ++row;
    }
    grid->addWidget(new QLabel(QStringLiteral("Descrição do Serviço"), this), row, 0);
    auto* description = new QPlainTextEdit(this);
    description->setObjectName(QStringLiteral("txtDescServico"));
    description->setReadOnly(true);
    grid->addWidget(description, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Status da NFS-e"), this), row, 0);
    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("txtStatusNFS"));
    m_status->addItems(NfsStatusEntries());
    // Adding items to an empty combo box selects the first one. Clearing the selection keeps "N"
    // from showing when the document has no tax record.
    m_status->setCurrentIndex(-1);
    m_status->setEnabled(false);
    grid->addWidget(m_status, row++, 1, 1, 3);
    auto* sending = new QLabel(this);
    sending->setObjectName(QStringLiteral("lblEnvio"));
    grid->addWidget(sending, row++, 0, 1, 4);
    root->addLayout(grid);
    auto* back = new QPushButton(QStringLiteral("&Voltar"), this);
    back->setObjectName(QStringLiteral("cmdFim"));
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    root->addWidget(back, 0, Qt::AlignRight);
    RescaleForm(this);
    // Must stay last: load writes to the widgets created above, including m_state and m_status.
    load();
}

// Gives any field's content as text. The multi-line text and the check box are handled here, the
// latter as "S" or "N", the letters of the SIMPLES column; other names go to CallerFieldText.
QString frmConsPagInfoFP::fieldText(const QString& name) const
{
    if (auto* text = findChild<QPlainTextEdit*>(name))
        return text->toPlainText();
    if (auto* check = findChild<QCheckBox*>(name))
        return check->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    return CallerFieldText(this, name);
}

// Runs the queries in turn: states, unit, sending record, tax record, then the description
// lookups. One handler covers them all, so after an error the fields already filled keep their
// values and the rest stay as they were.
void frmConsPagInfoFP::load()
{
    auto hidden = [this](const char16_t* name) { return CallerFieldText(this, QString::fromUtf16(name)); };
    // The instalment is left empty because the payable queries work on the whole document.
    const FiscalKey key{hidden(u"txtForm"), hidden(u"xUnidade"), hidden(u"xTipoEmpresa"), hidden(u"xCodEmpresa"),
                        hidden(u"xDocumento"), hidden(u"xSérie"), hidden(u"xNúmero"), {}, hidden(u"xEmissao")};
    const QString company = session().CompanyCode;
    const Dialect d = session().dialect();
    auto set = [this](const QString& name, const QString& text) {
        if (auto* edit = findChild<QLineEdit*>(name))
            edit->setText(text);
        else if (auto* label = findChild<QLabel*>(name))
            label->setText(text);
    };
    BeginOperation(this);
    try {
        // Index 0 is the entry for "no state"; the selection falls back to it when the document's
        // state is not in the list.
        m_state->addItem(QStringLiteral("SemUF"));
        Recordset states = session().db().query(PayableInfoSql(QStringLiteral("estados"), company, key, d));
        while (states.next())
            m_state->addItem(states.text(0).trimmed());
        m_state->setCurrentIndex(0);

        // The unit's state and city locate the service codes.
        Recordset unit = session().db().query(PayableInfoSql(QStringLiteral("unidade"), company, key, d));
        QString unitState, unitCity;
        if (unit.next()) {
            unitState = unit.text(QStringLiteral("Estado")).trimmed();
            unitCity = unit.text(QStringLiteral("Cidade")).trimmed();
        }

        Recordset sent = session().db().query(PayableInfoSql(QStringLiteral("envio"), company, key, d));
        // The line about sending appears only when a record exists and its ENVIO holds a valid
        // date; otherwise the label stays empty.
        if (sent.next() && sent.dateTime(QStringLiteral("ENVIO")).isValid())
            set(QStringLiteral("lblEnvio"), QStringLiteral("Enviada em ")
                    + FormatDate(sent.dateTime(QStringLiteral("ENVIO")), QStringLiteral("DD/MM/YYYY HH:MM"))
                    + QStringLiteral(" por ") + sent.text(QStringLiteral("MATRENVIO")).trimmed());

        Recordset info = session().db().query(PayableInfoSql(QStringLiteral("info"), company, key, d));
        if (info.next()) {
            for (const InfoField& f : kInfoFields) {
                if (!f.column)
                    continue;
                const QString column = QString::fromLatin1(f.column);
                QString text = info.text(column).trimmed();
                // Inserts the slashes in an eight-digit value: "01022024" becomes "01/02/2024".
                // Any other length is shown as stored. The later branches fill in defaults, so a
                // blank CNAE reads "0000000", benefit "7" reads "007" and a null rate reads "0";
                // columns starting with VALOR get the amount mask.
                if (column == u"COMPETENCIA" && text.size() == 8)
                    text = text.left(2) + u'/' + text.mid(2, 2) + u'/' + text.mid(4);
                else if (column == u"CODIGOCNAE" && text.isEmpty())
                    text = QStringLiteral("0000000");
                else if (column == u"CODBENEFICIO" && !text.isEmpty())
                    text = text.rightJustified(3, u'0');
                else if (column == u"ALIQUOTA")
                    text = info.isNull(column) ? QStringLiteral("0") : FormatNumber(info.number(column), kAmount);
                else if (column.startsWith(u"VALOR"))
                    text = FormatNumber(info.number(column), kAmount);
                set(QString::fromLatin1(f.name), text);
            }
            findChild<QCheckBox*>(QStringLiteral("chkSimples"))->setChecked(info.text(QStringLiteral("SIMPLES")).trimmed() == u"S");
            findChild<QPlainTextEdit*>(QStringLiteral("txtDescServico"))->setPlainText(info.text(QStringLiteral("DESCSERVICO")).trimmed());
            // An unknown or blank status gives -1 and leaves the box without a selection.
            m_status->setCurrentIndex(NfsStatusIndex(info.text(QStringLiteral("STATUSNFS"))));
            // The state and city of the service come from the document alone.
            const QString state = info.text(QStringLiteral("UFSERVPREST")).trimmed();
            // findText returns -1 for a state missing from the list, which the next line turns
            // into entry 0.
            const int at = m_state->findText(state);
            m_state->setCurrentIndex(at >= 0 ? at : 0);

            const QString taxation = info.text(QStringLiteral("TIPOTRIBSERV")).trimmed();
            // The raw code is read again and padded with zeros in the lookup as it was for
            // display, so "7" is searched as "007". A blank code runs no query.
            const QString benefit = info.text(QStringLiteral("CODBENEFICIO")).trimmed();
            set(QStringLiteral("lblDescRegTrib"),
                firstText(QStringLiteral("SELECT Descricao FROM CodTTribServ WHERE CODIGO = ") + d.sqlText(padCode(taxation, 2)),
                          QStringLiteral("Descricao")));
            set(QStringLiteral("lblDescBeneficio"),
                benefit.isEmpty() ? QString()
                                  : firstText(QStringLiteral("SELECT Descricao FROM CodTBeneficio WHERE CODIGO = ")
                                                  + d.sqlText(padCode(benefit.rightJustified(3, u'0'), 3)),
                                              QStringLiteral("Descricao")));
            // Finds a service description by the unit's state and city plus the code. A blank code
            // gives an empty text without a query. The widths passed below, 5 and 8, equal those
            // of the two code fields in kInfoFields.
            auto service = [&](const QString& table, const QString& code, int width) {
                return code.isEmpty() ? QString()
                    : firstText(QStringLiteral("SELECT Descricao FROM ") + table + QStringLiteral(" WHERE ESTADO = ")
                                    + d.sqlText(padCode(unitState, 2)) + QStringLiteral(" AND CIDADE = ") + d.sqlText(unitCity)
                                    + QStringLiteral(" AND CODNFSE = ") + d.sqlText(padCode(code, width))
                                    + QStringLiteral(" ORDER BY ESTADO, CIDADE"),
                                QStringLiteral("Descricao"));
            };
            set(QStringLiteral("txtDescServFed"), service(QStringLiteral("CODSERVFED"), info.text(QStringLiteral("CODSERVFED")).trimmed(), 5));
            set(QStringLiteral("txtDescServMun"), service(QStringLiteral("CODRECMUN"), info.text(QStringLiteral("CODSERVMUN")).trimmed(), 8));
        } else {
            set(QStringLiteral("txtCodigoCNAE"), QStringLiteral("0000000"));
            set(QStringLiteral("txtPercISS"), QStringLiteral("0"));
        }
    } catch (const DbError& e) {
        // The error is shown and not passed on, so the constructor finishes and the window can
        // still open with what was loaded.
        ShowError(e);
    }
    EndOperation(this);
}

} // namespace fin
