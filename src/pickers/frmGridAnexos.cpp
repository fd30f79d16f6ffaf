/*
 * Lists the attachments of one document and opens the chosen one. The constructor copies the key
 * into hidden fields through kKeyFields and fills the grid from AttachmentsSql, whose table
 * depends on hasPartner; key() reads the fields back through the same table. A double-click runs
 * openRow, which passes the row's path to OpenAttachment.
 */
#include "pickers/frmGridAnexos.h"

#include "db/InstalmentKey.h"
#include "pickers/PickerDialog.h"
#include "pickers/ViewerSupport.h"
#include "platform/ExternalProgram.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "services/ModCMDFoc.h"
#include "services/ModGrid.h"
#include "services/ModSistema.h"
#include "services/ModSistemaPrint.h"
#include "services/SessionParams.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace fin {

namespace {

// Ties a hidden field's name to the key member it holds, so writing and reading share one list and
// cannot drift apart.
struct HiddenKeyField {
    const char16_t* name;
    QString AttachmentKey::*member;
};

const HiddenKeyField kKeyFields[] = {
    {u"xCodigoEmp", &AttachmentKey::company},      {u"xUnidade", &AttachmentKey::unit},
    {u"xDocumento", &AttachmentKey::document},     {u"xSérie", &AttachmentKey::series},
    {u"xNúmero", &AttachmentKey::number},          {u"xTipoEmpresa", &AttachmentKey::partnerType},
    {u"xCodEmpresa", &AttachmentKey::partnerCode}};

// The attachments by position: the sequence, and the stored path made usable.
RecordBinding attachmentColumns()
{
    RecordBinding b;
    b.columnAt(0, CellRead::Trimmed);
    // The path is cleaned while the grid is filled, because openRow hands the cell's text on as it
    // stands.
    b.columnAt(1, [](GridModel& m, int column, const Recordset& rs, int field) {
        m.setText(column, CleanPath(rs.text(field)));
    });
    return b;
}

} // namespace

bool AttachmentKey::hasPartner() const
{
    // Trimmed first, so a code of blanks counts as empty and " 00000 " as no partner.
    const QString code = partnerCode.trimmed();
    return !partnerType.trimmed().isEmpty() && !code.isEmpty() && code != u"00000";
}

QString AttachmentsSql(const AttachmentKey& key, const Dialect& d)
{
    // One flag picks the table and goes on to the key condition, which keeps the two in step.
    const bool payable = key.hasPartner();
    const QString table = payable ? QStringLiteral("DOCANEXOP") : QStringLiteral("DOCANEXOR");
    const InstalmentKey k{key.company, key.unit, key.partnerType, key.partnerCode, key.document, key.series, key.number, {}};
    // attachmentColumns reads by position: SEQUENCIA must stay first and DOCUMENTO second. ORDER
    // BY 1 sorts by the sequence.
    return QStringLiteral("SELECT SEQUENCIA, DOCUMENTO  FROM ") + table + QStringLiteral(" WHERE ")
        + InstalmentKeyCondition(table, d, k, payable, KeyScope::Document, {QString(), true})
        + QStringLiteral(" ORDER BY 1");
}

bool OpenAttachment(const QString& path)
{
    // Checked first so that a missing file gets its own warning; the opener is tried only for a
    // path that exists.
    if (!FileExists(path)) {
        showMessage(QStringLiteral("Arquivo não encontrado: ") + path, MsgIcon::Warning);
        return false;
    }
    if (!ExternalProgram::openDocument(path)) {
        ShowError(ErrorInfo{-1, QStringLiteral("Erro na Instalação do Aplicativo"), ProgramName()});
        return false;
    }
    return true;
}

frmGridAnexos::frmGridAnexos(const AttachmentKey& key, QWidget* caller, QWidget* parent)
    : ResultViewer(caller, QStringLiteral("&Fim"), false, parent)
{
    setObjectName(QStringLiteral("frmGridAnexos"));
    setWindowTitle(QStringLiteral("Documentos Anexos"));
    auto* heading = new QLabel(QStringLiteral("Documentos Anexos "), this);
    contentLayout()->addWidget(heading);
    auto* hint = new QLabel(QStringLiteral("Selecione o Documento que deseja visualizar. F2-Copia seleção"), this);
    hint->setObjectName(QStringLiteral("lblMensagem"));
    buttonLayout()->insertWidget(0, hint, 1);
    // The fields serve key(); the list below is loaded from the parameter itself.
    for (const HiddenKeyField& f : kKeyFields)
        addHiddenField(this, QString::fromUtf16(f.name))->setText(key.*f.member);
    connect(grid(), &Grid::rowDoubleClicked, this, [this](int row) { openRow(row); });

    BeginOperation(this);
    model()->setFormat(AttachmentListLayout);
    model()->setCapacity(GridCapacity());
    FillGridFromSql(*model(), AttachmentsSql(key, session().dialect()), attachmentColumns(), kCapacityPlain);
    AdjustFormGrids(this);
    EndOperation(this);
}

// Returns the present text of the hidden fields, so a later change to one shows here but does not
// reload the list.
AttachmentKey frmGridAnexos::key() const
{
    AttachmentKey key;
    for (const HiddenKeyField& f : kKeyFields)
        key.*f.member = CallerFieldText(this, QString::fromUtf16(f.name));
    return key;
}

bool frmGridAnexos::openRow(int row)
{
    if (row < 0 || row >= model()->rowCount())
        return false;
    return OpenAttachment(model()->cellText(row, 1));
}

} // namespace fin
