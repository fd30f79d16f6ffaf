/*
 * Keeps the log of collection contacts made with a business partner, stored in HISTCOBRANCA, and
 * the screen on which it is read and edited. The window copies its widgets into the logic object's
 * m_entry, runs an operation there and copies the result back. The logic object checks the entry,
 * builds the SQL, writes it and reloads the log into a grid model that it shares with the window.
 * Checks run before an insert or update statement is built, because they also normalise what the
 * statement uses. A row's key comes from the partner of the last loaded log plus hidden values in
 * the row, so loading must precede choosing.
 */
#include "queries/followup/frmMovRecAco.h"

#include "db/LedgerRules.h"
#include "pickers/DialogConventions.h"
#include "pickers/frmGridAnexos.h"
#include "queries/ScreenDefinition.h"
#include "platform/FileDialogs.h"
#include "platform/Grid.h"
#include "platform/MaskedEdit.h"
#include "platform/Messages.h"
#include "services/ModCMDFoc.h"
#include "services/ModGrid.h"
#include "services/ModImpInt.h"
#include "services/ModSistema.h"
#include "services/ModSistemaPrint.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fin {

namespace {

const QString kTitle = QStringLiteral("Histórico de Cobrança da Empresa");
// Key under which the last attachment folder is read and saved. The trailing blank is part of the
// key, so both calls go through this constant.
const QString kUserFolderOption = QStringLiteral("CRBACOCOB ");
// A path of 255 characters passes and one of 256 is refused, both when a file is picked and when
// the entry is saved.
constexpr int kMaxAttachmentPath = 255;
const QString kLocked = QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário");
const QString kReferenced =
    QStringLiteral("Histórico de Acompanhamento da Empresa não pode ser excluído, há registros associados a ele");

// Expects the four digits that hourDigits returns, so "0930" reads as 09:30. The hour check and
// the insert share this text, so a duplicate found at either point is reported in the same words.
QString duplicateMessage(const QString& hhmm)
{
    return QStringLiteral("Já existe contato para as ") + hhmm.left(2) + u':' + hhmm.mid(2, 2)
        + QStringLiteral(". Corrija e tente novamente.");
}

// The hidden values of a log row.
const QString kKeyDate = QStringLiteral("Registro");
const QString kKeyTime = QStringLiteral("Hora");
// The bare code, because the visible status cell shows code and description joined. These names
// tie the bindings in readLog to the lookups in keyOf, choose and change, so both sides must use
// the same constant.
const QString kStatusCode = QStringLiteral("Status");
const QString kDone = QStringLiteral("Concluido");
const QString kResponsible = QStringLiteral("Matricula");
const QString kContact = QStringLiteral("Contato");
const QString kSubject = QStringLiteral("Assunto");
const QString kHistory = QStringLiteral("Historico");
const QString kAttachment = QStringLiteral("Documento");

// Yields either a finished SQL literal or the word NULL, so the insert's value list keeps its
// length whether or not the entry is concluded. The literal must already be quoted, since it goes
// into the statement as it is.
QString nullOr(const Dialect& d, bool given, const QString& literal)
{
    (void)d;
    return given ? literal : QStringLiteral("NULL");
}

} // namespace

// Starts on a model of its own, so the logic works before a window lends it one through useLog.
MovRecAco::MovRecAco() : m_ownLog(std::make_unique<GridModel>()), m_log(m_ownLog.get())
{
    // The twelve captions stand in the same order as the visible columns bound in readLog; moving
    // one means moving the other, and the column constants with it.
    m_log->setFormat(QStringLiteral("^Registro|^Hora|<Status|<Contato|<Assunto|<Histórico|<Anexo|^Concluído|"
                                    "<Responsável|<Cadastrada por|<Última Alteração|<Concluída por"));
    m_log->setColumnKind(ColRegistro, CellKind::Date);
}

MovRecAco::~MovRecAco() = default;

// Redirects the log to another model, or back to the own one when given null. The columns move
// along but the rows do not, so a readLog must follow to fill the new model. A lent model is not
// owned here and must outlive its use.
void MovRecAco::useLog(GridModel* model)
{
    // The columns are copied out before m_log is switched, because the layout set in the
    // constructor lives in the model being left.
    const QList<GridColumn> columns = [&] {
        QList<GridColumn> c;
        for (int i = 0; i < m_log->columnCount(); ++i)
            c << m_log->column(i);
        return c;
    }();
    m_log = model ? model : m_ownLog.get();
    m_log->setColumns(columns);
}

// Turns a typed hour into the four digits stored in HORA, or into an empty string when it is no
// valid time. Separators are dropped: "14:05" gives "1405", while "24:00" and "9:5" give nothing.
QString MovRecAco::hourDigits(const QString& typed)
{
    QString digits;
    for (QChar c : typed)
        if (c.isDigit())
            digits += c;
    // Three digits are taken as an hour without its leading zero: "930" becomes "0930".
    if (digits.size() == 3)
        digits.prepend(u'0');
    if (digits.size() != 4)
        return {};
    // The digits are split in the middle, so "2359" is the last time accepted and "1260" fails on
    // its minutes.
    const int h = digits.left(2).toInt(), m = digits.mid(2).toInt();
    return h <= 23 && m <= 59 ? digits : QString();
}

// Brings a partner code into the form used in keys. The check, the log, the neighbour search and
// the document list all go through here, so that they compare the same text for the same partner.
QString MovRecAco::paddedCode(const QString& typed)
{
    // Built on the first call and kept for later ones.
    static const RangePair code = ranges::partnerCode({});
    return RangeCode(code, typed);
}

// ---- checks ---------------------------------------------------------------------

EntryCheckFailure MovRecAco::checkPartner()
{
    // Cleared first, so that a failed check cannot leave the former partner's name beside a new
    // code.
    m_partnerName.clear();
    const QString type = m_entry.type.trimmed().toUpper();
    if (type.isEmpty())
        return {QStringLiteral("txtTipoEmpresa"), QStringLiteral("Tipo da Empresa inválido, não pode estar em branco")};
    // The length test is needed because contains also accepts longer pieces of the list: "CF"
    // would otherwise pass as a type.
    if (type.size() != 1 || !QStringLiteral("CFTRO").contains(type))
        return {QStringLiteral("txtTipoEmpresa"),
                QStringLiteral("Tipo da Empresa inválido, deve ser C-Cliente, F-Fornecedor, T-Transportadora, "
                               "R-Representante ou O-Outros ")};
    const QString code = paddedCode(m_entry.code);
    bool numeric = false;
    const int n = code.toInt(&numeric);
    // The limit itself is excluded, so 99998 is the highest code accepted. Text that is no number
    // fails here as well.
    if (!numeric || n <= 0 || n >= 99999)
        return {QStringLiteral("txtCódigoEmpresa"), QStringLiteral("Código de Empresa inválido. Deve ser > 0 e < 99999")};
    // Written back once both formats are valid, because the hour check and the SQL builders read
    // type and code straight from m_entry.
    m_entry.type = type;
    m_entry.code = code;
    const Dialect d = session().dialect();
    try {
        // The partner must exist and also have at least one receivable document in DOCUMENTOR. The
        // message for an empty result therefore names both causes.
        Recordset rs = session().db().query(
            QStringLiteral("SELECT AEMPR_TIPO, AEMPR_CODIGO, AEMPR_RAZAO_SOCIAL, AEMPR_STATUS FROM SUPAEMPR "
                           "WHERE AEMPR_TIPO = ") + d.sqlText(type) + QStringLiteral(" AND AEMPR_CODIGO = ")
            + d.sqlText(code)
            + QStringLiteral(" AND EXISTS (SELECT * FROM DOCUMENTOR WHERE TIPOEMPRESA = SUPAEMPR.AEMPR_TIPO "
                             "AND CODIGOEMPRESA = SUPAEMPR.AEMPR_CODIGO)"));
        if (!rs.next())
            return {QStringLiteral("txtCódigoEmpresa"),
                    QStringLiteral("Empresa não cadastrada ou sem registros de cobrança. Verifique e corrija")};
        m_partnerName = rs.text(2).trimmed();
        // An inactive partner only raises a warning; the check still succeeds and contacts can be
        // recorded.
        if (IsInactiveStatus(rs.text(3)))
            showMessage(QStringLiteral("Atenção, Empresa Inativa."), MsgIcon::Warning);
    } catch (const DbError& e) {
        // The error is shown here, so the message "-" marks a failure that callers must treat as
        // one without showing it a second time.
        ShowError(e);
        return {QStringLiteral("txtCódigoEmpresa"), QStringLiteral("-")};
    }
    return {};
}

// Builds the checks for a save as closures that read m_entry when they run, an empty text meaning
// success. The partner comes first because the hour check forms its key from the type and code
// normalised there. Several checks also write back upper-case values or look up names, so they do
// more than test.
QList<EntryCheck> MovRecAco::checks(bool change)
{
    QList<EntryCheck> list;
    // The partner check can blame the type or the code, but a list entry names just one field. The
    // real one travels through m_failedField, and checkEntry picks it up.
    list << EntryCheck{QStringLiteral("txtCódigoEmpresa"), [this] {
        const EntryCheckFailure f = checkPartner();
        m_failedField = f.field;
        return f.message;
    }};
    list << EntryCheck{QStringLiteral("txtDataIni"), [this] {
        const QDate date = QDate::fromString(m_entry.date.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid())
            return QStringLiteral("Data inválida. Corrija e tente novamente.");
        // The limit is the server's date, so a wrong clock on the workstation does not decide what
        // counts as future. Today is accepted.
        if (date > GetServerDateTime().date())
            return QStringLiteral("Data futura. Corrija e tente novamente.");
        return QString();
    }};
    // Guards the four-part key of partner type, partner code, date and hour: two contacts with one
    // partner cannot share the same minute.
    list << EntryCheck{QStringLiteral("txtInicio"), [this, change] {
        const QString hhmm = hourDigits(m_entry.time);
        if (hhmm.isEmpty())
            return QStringLiteral("Hora inválida. Corrija e tente novamente.");
        const FollowUpKey key{m_entry.type, m_entry.code,
                              QDate::fromString(m_entry.date.trimmed(), QStringLiteral("dd/MM/yyyy")), hhmm};
        // On a change, the row being edited is already in the table and would be reported as its
        // own duplicate, so an unmoved key passes without a query.
        if (change && m_chosen.chosen() && keyOf(m_chosen.row()) == key)
            return QString();
        const Dialect d = session().dialect();
        Recordset rs = session().db().query(
            QStringLiteral("SELECT HORA FROM HISTCOBRANCA WHERE TIPOEMPRESA = ") + d.sqlText(key.type)
            + QStringLiteral(" AND CODIGOEMPRESA = ") + d.sqlText(key.code) + QStringLiteral(" AND REGISTRO = ")
            + d.sqlDate(key.date) + QStringLiteral(" AND HORA = ") + d.sqlText(hhmm));
        return rs.next() ? duplicateMessage(hhmm) : QString();
    }};
    // Also fills m_statusName for the label beside the field. It is emptied first, so a rejected
    // code shows no description.
    list << EntryCheck{QStringLiteral("txtStatus"), [this] {
        m_statusName.clear();
        const QString status = m_entry.status.trimmed().toUpper();
        if (status.isEmpty())
            return QStringLiteral("Código de status inválido, não pode ser brancos.");
        m_entry.status = status;
        const Dialect d = session().dialect();
        // A status no longer active is refused, even for an older entry that already carries it
        // and is being changed.
        Recordset rs = session().db().query(QStringLiteral("SELECT DESCRICAO FROM STATUSHCOB WHERE CODIGO = ")
                                            + d.sqlText(status) + QStringLiteral(" AND ATIVO = 'S'"));
        if (!rs.next())
            return QStringLiteral("Status inválido ou inativo, verifique e corrija.");
        m_statusName = rs.text(0).trimmed();
        return QString();
    }};
    list << EntryCheck{QStringLiteral("txtResponsavel"), [this] {
        const QString user = m_entry.responsible.trimmed().toUpper();
        if (user.isEmpty())
            return QStringLiteral("Matrícula inválida. Verifique e corrija");
        // The upper-case form is stored back, since that is what the insert and update statements
        // write.
        m_entry.responsible = user;
        return IsUserActive(user) ? QString() : QStringLiteral("Matrícula não cadastrada ou inativada. Verifique e corrija");
    }};
    // The attachment is optional. When there is one, its folder is tested first, then the length,
    // then the file itself, so the message names the first thing that is wrong.
    list << EntryCheck{QStringLiteral("txtArqLog"), [this] {
        const QString path = m_entry.attachment.trimmed();
        if (path.isEmpty())
            return QString();
        if (!DirectoryExists(QFileInfo(path).absolutePath()))
            return QStringLiteral("Anexo do histórico se encontra em local inválido, verifique e corrija.");
        if (path.size() > kMaxAttachmentPath)
            return QStringLiteral("Tamanho do caminho do anexo excede o permitido. Verifique e corrija");
        if (!FileExists(path))
            return QStringLiteral("Anexo inválido. Verifique e corrija");
        return QString();
    }};
    return list;
}

// Runs the checks on m_entry, shows the message of a failure and leaves the blamed field in
// m_failedField for the window to focus. The argument tells whether a chosen row may keep its own
// key.
EntryCheckFailure MovRecAco::checkEntry(bool change)
{
    m_failedField.clear();
    EntryCheckFailure f;
    try {
        // Apart from the partner check, the checks let database errors escape, so they are caught
        // here and turned into a failure already shown.
        f = RunEntryChecks(checks(change));
    } catch (const DbError& e) {
        ShowError(e);
        return {QStringLiteral("txtCódigoEmpresa"), QStringLiteral("-")};
    }
    // With the type "X", the list reports txtCódigoEmpresa, while the partner check has noted
    // txtTipoEmpresa. The noted name wins, so the cursor goes to the type.
    if (f.failed() && f.field == u"txtCódigoEmpresa" && !m_failedField.isEmpty())
        f.field = m_failedField;
    if (f.failed() && f.message != u"-")
        showMessage(f.message, MsgIcon::Warning);
    m_failedField = f.field;
    return f;
}

// ---- statements ------------------------------------------------------------------

QString MovRecAco::logSql(const QString& type, const QString& code, const Dialect& d) const
{
    // The aliases are the names by which readLog binds its columns. The join on the status table
    // is an inner one, so an entry whose status code has no row there is not listed. The newest
    // contact comes first.
    return QStringLiteral(
               "SELECT HISTCOBRANCA.REGISTRO AS Registro, HISTCOBRANCA.HORA AS Hora, HISTCOBRANCA.STATUS AS Status, "
               "STATUSHCOB.DESCRICAO AS NomeStatus, HISTCOBRANCA.CONTATO AS Contato, HISTCOBRANCA.ASSUNTO AS Assunto, "
               "HISTCOBRANCA.HISTORICO AS Historico, HISTCOBRANCA.DOCUMENTO AS Documento, "
               "HISTCOBRANCA.CONCLUIDO AS Concluido, HISTCOBRANCA.MATRICULA AS Matricula, "
               "HISTCOBRANCA.MATRCAD AS MatrCad, HISTCOBRANCA.DATACAD AS DataCad, HISTCOBRANCA.MATRALT AS MatrAlt, "
               "HISTCOBRANCA.DATAALT AS DataAlt, HISTCOBRANCA.MATRCON AS MatrCon, HISTCOBRANCA.DATACON AS DataCon "
               "FROM HISTCOBRANCA, STATUSHCOB WHERE HISTCOBRANCA.STATUS = STATUSHCOB.CODIGO "
               "AND HISTCOBRANCA.TIPOEMPRESA = ")
        + d.sqlText(type) + QStringLiteral(" AND HISTCOBRANCA.CODIGOEMPRESA = ") + d.sqlText(code)
        + QStringLiteral(" ORDER BY HISTCOBRANCA.REGISTRO DESC, HISTCOBRANCA.HORA DESC");
}

// Builds the insert from an entry that has passed checkEntry; the date and hour are converted
// again here from their typed form. The moment is passed in, so creation and conclusion of an
// entry recorded as concluded carry the same time.
QString MovRecAco::insertSql(const Dialect& d, const QDateTime& now) const
{
    const FollowUpEntry& e = m_entry;
    const QDate date = QDate::fromString(e.date.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QString user = d.sqlText(session().UserId), at = d.sqlDateTime(now);
    // The seventeen values must follow the column list in order. The two columns for the last
    // change start as NULL, and the two for the conclusion are filled with the current user and
    // time only if the entry is concluded.
    return QStringLiteral("INSERT INTO HISTCOBRANCA (TIPOEMPRESA, CODIGOEMPRESA, REGISTRO, HORA, STATUS, CONTATO, "
                          "ASSUNTO, HISTORICO, DOCUMENTO, CONCLUIDO, MATRICULA, MATRCAD, DATACAD, MATRALT, DATAALT, "
                          "MATRCON, DATACON) VALUES (")
        + QStringList{d.sqlText(e.type), d.sqlText(e.code), d.sqlDate(date), d.sqlText(hourDigits(e.time)),
                      d.sqlText(e.status), d.sqlText(e.contact), d.sqlText(e.subject), d.sqlText(e.history),
                      d.sqlText(e.attachment.trimmed()), d.sqlText(e.concluded ? QStringLiteral("S") : QStringLiteral("N")),
                      d.sqlText(e.responsible), user, at, QStringLiteral("NULL"), QStringLiteral("NULL"),
                      nullOr(d, e.concluded, user), nullOr(d, e.concluded, at)}
              .join(QStringLiteral(", "))
        + u')';
}

namespace {

// The condition shared by update and delete, naming all four key parts so that one contact is hit.
// The hour must be in its stored form, such as "0930", without a colon.
QString keyCondition(const FollowUpKey& k, const Dialect& d)
{
    return QStringLiteral(" WHERE TIPOEMPRESA = ") + d.sqlText(k.type) + QStringLiteral(" AND CODIGOEMPRESA = ")
        + d.sqlText(k.code) + QStringLiteral(" AND REGISTRO = ") + d.sqlDate(k.date) + QStringLiteral(" AND HORA = ")
        + d.sqlText(k.time);
}

} // namespace

// Changes the row under the given key. The key columns and the two creation columns are not in the
// SET list, so they keep their values. Whether the row was concluded before has to be passed in,
// because m_entry already holds the new tick.
QString MovRecAco::updateSql(const FollowUpKey& key, bool wasConcluded, const Dialect& d, const QDateTime& now) const
{
    const FollowUpEntry& e = m_entry;
    const QString user = d.sqlText(session().UserId), at = d.sqlDateTime(now);
    QString sql = QStringLiteral("UPDATE HISTCOBRANCA SET HISTORICO = ") + d.sqlText(e.history)
        + QStringLiteral(", ASSUNTO = ") + d.sqlText(e.subject) + QStringLiteral(", CONTATO = ") + d.sqlText(e.contact)
        + QStringLiteral(", STATUS = ") + d.sqlText(e.status) + QStringLiteral(", DOCUMENTO = ")
        + d.sqlText(e.attachment.trimmed());
    // An entry concluded before keeps who concluded it and when; unticking clears both.
    if (!e.concluded)
        sql += QStringLiteral(", CONCLUIDO = 'N', MATRCON = NULL, DATACON = NULL");
    else if (wasConcluded)
        sql += QStringLiteral(", CONCLUIDO = 'S'");
    else
        sql += QStringLiteral(", CONCLUIDO = 'S', MATRCON = ") + user + QStringLiteral(", DATACON = ") + at;
    // The responsible user, the last changer and the time of change are set in all three cases
    // above, and the key condition closes the statement.
    return sql + QStringLiteral(", MATRICULA = ") + d.sqlText(e.responsible) + QStringLiteral(", MATRALT = ") + user
        + QStringLiteral(", DATAALT = ") + at + keyCondition(key, d);
}

QString MovRecAco::deleteSql(const FollowUpKey& key, const Dialect& d) const
{
    return QStringLiteral("DELETE FROM HISTCOBRANCA") + keyCondition(key, d);
}

// Finds the next or previous partner that has log entries, not the next entry. Type and code are
// compared as one text with a strict sign, so further contacts of the current partner are skipped.
// The caller takes the first row of the result.
QString MovRecAco::neighbourSql(bool forward, const QString& type, const QString& code, const Dialect& d) const
{
    QString sql = QStringLiteral("SELECT TIPOEMPRESA, CODIGOEMPRESA, REGISTRO, HORA FROM HISTCOBRANCA WHERE ");
    // A type without a code, or the reverse, counts as no current partner.
    const bool current = !type.trimmed().isEmpty() && !code.trimmed().isEmpty();
    // Without a current partner "&Próximo" starts at the first one (no comparison
    // with an empty key, which Oracle reads as NULL); "A&nterior" from "Z99999".
    if (current || !forward) {
        // With type C and code 00012 the key is "C00012"; going forward it may be followed by
        // "C00015" or, after the last C, by the first F. Text comparison gives number order only
        // when codes have equal width, hence paddedCode.
        const QString key = current ? type.trimmed() + paddedCode(code) : QStringLiteral("Z99999");
        sql += d.concatCast({{QStringLiteral("TIPOEMPRESA"), 1}, {QStringLiteral("CODIGOEMPRESA"), 5}})
            + (forward ? QStringLiteral(" > ") : QStringLiteral(" < ")) + d.sqlText(key) + QStringLiteral(" AND ");
    }
    // Backwards, each sort column needs its own DESC; otherwise the first row would not be the
    // nearest smaller partner.
    const QString dir = forward ? QString() : QStringLiteral(" DESC");
    // The same condition on receivable documents as in checkPartner, so a move does not land on a
    // partner which that check would turn down for having none.
    return sql
        + QStringLiteral("EXISTS (SELECT * FROM DOCUMENTOR WHERE TIPOEMPRESA = HISTCOBRANCA.TIPOEMPRESA "
                         "AND CODIGOEMPRESA = HISTCOBRANCA.CODIGOEMPRESA) ORDER BY TIPOEMPRESA")
        + dir + QStringLiteral(", CODIGOEMPRESA") + dir + QStringLiteral(", REGISTRO") + dir + QStringLiteral(", HORA")
        + dir;
}

// Lists the open receivable documents of the entry's partner within the session's company, one row
// per document with its installments summed. The caller runs checkPartner first, so that type and
// code are valid.
QString MovRecAco::openDocumentsSql(const Dialect& d) const
{
    const LedgerRules r(LedgerSide::receivable(), d);
    // Columns that are selected without a sum must also be grouped. These open the GROUP BY, and
    // the remaining ones are appended to it at the end.
    const QString keys = QStringLiteral("DOCUMENTOR.CodigoEmp, DOCUMENTOR.CodigoUnidade, DOCUMENTOR.TipoEmpresa, "
                                        "DOCUMENTOR.CodigoEmpresa, SUPAEMPR.AEMPR_NOME_ABREV, "
                                        "DOCUMENTOR.CodigoDocumento, DOCUMENTOR.Serie, DOCUMENTOR.Numero");
    // A copy of the shared column list, so qualifying the names below does not alter the original.
    // The tax columns, other deductions and the discount are then added into the single sum
    // Abatimento.
    QStringList deductions = LedgerSide::receivable().taxColumns;
    for (QString& c : deductions)
        c = r.inst(c);
    deductions << r.inst(QStringLiteral("ValorOutroD")) << r.inst(QStringLiteral("ValorDesconto"));
    // Parcela, DIFERENCA, Banco, Agencia and Conta are constants here, as a document's row has no
    // single value for them; the window gives these columns empty captions.
    return QStringLiteral("SELECT DOCUMENTOR.CodigoEmp AS CodigoEmp, DOCUMENTOR.CodigoUnidade AS CodigoUnidade, "
                          "DOCUMENTOR.TipoEmpresa AS TipoEmpresa, DOCUMENTOR.CodigoEmpresa AS CodigoEmpresa, "
                          "SUPAEMPR.AEMPR_NOME_ABREV AS Nome, DOCUMENTOR.CodigoDocumento AS CodigoDocumento, "
                          "DOCUMENTOR.Serie AS Serie, DOCUMENTOR.Numero AS Numero, ' ' AS Parcela, "
                          "DOCUMENTOR.Emissao AS Emissao, 0 AS DIFERENCA, DOCUMENTOR.Moeda AS Moeda, SUM(")
        + deductions.join(QStringLiteral(" + "))
        + QStringLiteral(") AS Abatimento, SUM(PARCELAR.ValorOutroC + PARCELAR.ValorJuros + PARCELAR.ValorMulta) "
                         "AS Acrescimo, SUM(PARCELAR.Valor) AS Valor, DOCUMENTOR.DocRef AS DocRef, "
                         "DOCUMENTOR.NumRef AS NumRef, ' ' AS Banco, ' ' AS Agencia, ' ' AS Conta, "
                         "DOCUMENTOR.Historico AS Historico FROM PARCELAR, DOCUMENTOR, SUPAEMPR WHERE ")
        + andJoin({QStringLiteral("DOCUMENTOR.CodigoEmp = ") + d.sqlText(session().CompanyCode), r.documentJoin(),
                   r.partnerJoin(), r.open(), QStringLiteral("DOCUMENTOR.TipoEmpresa = ") + d.sqlText(m_entry.type),
                   QStringLiteral("DOCUMENTOR.CodigoEmpresa = ") + d.sqlText(paddedCode(m_entry.code))})
        + QStringLiteral(" GROUP BY ") + keys
        + QStringLiteral(", DOCUMENTOR.Emissao, DOCUMENTOR.Moeda, DOCUMENTOR.DocRef, DOCUMENTOR.NumRef, "
                         "DOCUMENTOR.Historico ORDER BY DOCUMENTOR.CodigoEmp, DOCUMENTOR.CodigoUnidade, "
                         "DOCUMENTOR.CodigoDocumento, DOCUMENTOR.Serie, DOCUMENTOR.Numero");
}

// ---- the log -----------------------------------------------------------------------

bool MovRecAco::readLog()
{
    // The choice is a row number, so it must go before the rows are replaced, or it would point at
    // another contact.
    m_chosen.clear();
    m_log->clear();
    // Remembers which partner the rows belong to. The entry fields may be typed over afterwards,
    // while keyOf and move go on using this pair.
    m_logType = m_entry.type.trimmed().toUpper();
    m_logCode = paddedCode(m_entry.code);
    // An incomplete partner leaves an empty log, which is not an error: true is returned here as
    // well.
    if (m_logType.isEmpty() || m_logCode.isEmpty())
        return true;
    // Makes a cell writer that joins a user and a moment read by name, which is why the field
    // index goes unused. Without a valid date just the user is written, so the cell for an entry
    // not yet concluded stays empty.
    auto userAndDate = [](const char* user, const char* date) {
        return [user, date](GridModel& m, int column, const Recordset& rs, int) {
            const QString who = rs.text(QLatin1String(user)).trimmed();
            const QDateTime when = rs.dateTime(QLatin1String(date));
            m.setText(column, when.isValid() ? who + u' ' + when.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : who);
        };
    };
    // Several result fields are bound twice: once formatted for display, and once raw and hidden.
    // The hidden copies let keyOf build the key and choose refill the fields without undoing the
    // display format.
    RecordBinding b;
    b.column(QStringLiteral("Registro"), CellRead::Date)
        .column(QStringLiteral("Hora"), [](GridModel& m, int column, const Recordset& rs, int f) {
            const QString h = rs.text(f).trimmed();
            // "0930" is shown as 09:30; a stored value of another length is shown unchanged.
            m.setText(column, h.size() == 4 ? h.left(2) + u':' + h.mid(2) : h);
        })
        .column(QStringLiteral("Status"), [](GridModel& m, int column, const Recordset& rs, int f) {
            // choose cuts the description out again at this separator, so the two places must
            // agree.
            m.setText(column, rs.text(f).trimmed() + QStringLiteral(" - ") + rs.text(QStringLiteral("NomeStatus")).trimmed());
        })
        .column(QStringLiteral("Contato"), CellRead::RightTrimmed)
        .column(QStringLiteral("Assunto"), CellRead::RightTrimmed)
        .column(QStringLiteral("Historico"), CellRead::RightTrimmed)
        .column(QStringLiteral("Documento"), [](GridModel& m, int column, const Recordset& rs, int f) {
            m.setText(column, CleanPath(rs.text(f)));
        })
        .column(QStringLiteral("Concluido"), CellRead::Trimmed)
        .column(QStringLiteral("Matricula"), CellRead::Trimmed)
        .column(QStringLiteral("MatrCad"), userAndDate("MatrCad", "DataCad"))
        .column(QStringLiteral("MatrAlt"), userAndDate("MatrAlt", "DataAlt"))
        .column(QStringLiteral("MatrCon"), userAndDate("MatrCon", "DataCon"))
        .hidden(kKeyDate, QStringLiteral("Registro"), CellRead::Date)
        .hidden(kKeyTime, QStringLiteral("Hora"), CellRead::Text)
        .hidden(kStatusCode, QStringLiteral("Status"), CellRead::Trimmed)
        .hidden(kDone, QStringLiteral("Concluido"), CellRead::Trimmed)
        .hidden(kResponsible, QStringLiteral("Matricula"), CellRead::Trimmed)
        .hidden(kContact, QStringLiteral("Contato"), CellRead::RightTrimmed)
        .hidden(kSubject, QStringLiteral("Assunto"), CellRead::RightTrimmed)
        .hidden(kHistory, QStringLiteral("Historico"), CellRead::RightTrimmed)
        .hidden(kAttachment, QStringLiteral("Documento"), CellRead::Text);
    FillGridFromSql(*m_log, logSql(m_logType, m_logCode, session().dialect()), b,
                    QStringLiteral("Informação selecionada excede a capacidade da consulta, não será mostrada toda a "
                                   "informação"));
    return true;
}

// Type and code are those of the loaded log, not of the entry fields, which may have been edited
// since. The row must exist; choose sees to that for the rows it accepts.
FollowUpKey MovRecAco::keyOf(int row) const
{
    return {m_logType, m_logCode, m_log->hiddenValue(row, kKeyDate).toDateTime().date(),
            m_log->hiddenValue(row, kKeyTime).toString().trimmed()};
}

// Copies a log row into the entry and marks it as the one to change or delete. Type and code are
// left alone, since the log belongs to one partner.
void MovRecAco::choose(int row)
{
    // A click on a total row or outside the rows drops the choice, but leaves the entry's text as
    // it was.
    if (row < 0 || row >= m_log->rowCount() || m_log->isTotalRow(row)) {
        m_chosen.clear();
        return;
    }
    m_chosen.choose(row);
    const FollowUpKey key = keyOf(row);
    m_entry.date = key.date.toString(QStringLiteral("dd/MM/yyyy"));
    // hourDigits reverses this: "0930" becomes "09:30" and then "0930" again. The hour check
    // depends on it to recognise the row's own key during a change.
    m_entry.time = key.time.left(2) + u':' + key.time.mid(2);
    m_entry.status = m_log->hiddenValue(row, kStatusCode).toString();
    // Takes everything after the first separator, so "01 - Called - no answer" gives "Called - no
    // answer".
    m_statusName = m_log->cellText(row, ColStatus).section(QStringLiteral(" - "), 1);
    m_entry.contact = m_log->hiddenValue(row, kContact).toString();
    m_entry.subject = m_log->hiddenValue(row, kSubject).toString();
    m_entry.history = m_log->hiddenValue(row, kHistory).toString();
    m_entry.attachment = CleanPath(m_log->hiddenValue(row, kAttachment).toString());
    // A value other than "S", including an empty one, counts as not concluded.
    m_entry.concluded = m_log->hiddenValue(row, kDone).toString() == u"S";
    m_entry.responsible = m_log->hiddenValue(row, kResponsible).toString();
}

// Empties the entry but keeps the partner, so several contacts can be recorded one after another.
// The loaded log and the partner's name also stay.
void MovRecAco::clearEntry()
{
    const QString type = m_entry.type, code = m_entry.code;
    m_entry = FollowUpEntry{};
    m_entry.type = type;
    m_entry.code = code;
    m_statusName.clear();
    m_chosen.clear();
}

// ---- writes ------------------------------------------------------------------------

bool MovRecAco::write(const QString& sql, const EntryWriteMessages& messages)
{
    // The common end of the three writes. A write that does not succeed leaves both the entry and
    // the chosen row, so the user can correct and repeat.
    if (RunEntryWrite(sql, messages) != EntryWriteResult::Written)
        return false;
    // This drops the chosen row, so callers must have built their statement from it beforehand. It
    // takes the partner from m_entry, and the clearing that follows keeps that partner.
    readLog();
    clearEntry();
    return true;
}

bool MovRecAco::include()
{
    // With false the duplicate check has no exception, even if a row happens to be chosen.
    if (checkEntry(false).failed())
        return false;
    // Read once and after the checks, so the recorded moment is that of the insert.
    const QDateTime now = GetServerDateTime();
    const QString hhmm = hourDigits(m_entry.time);
    // The duplicate text is passed along because another user may store the same key between the
    // check and this insert.
    return write(insertSql(session().dialect(), now),
                 {kLocked, duplicateMessage(hhmm), QString(), QStringLiteral("Erro incluindo histórico de cobrança")});
}

bool MovRecAco::change()
{
    if (!m_chosen.chosen())
        return false;
    if (checkEntry(true).failed())
        return false;
    // The key is taken from the row as loaded, so the statement addresses the stored contact.
    const FollowUpKey key = keyOf(m_chosen.row());
    // Read from the loaded row, because m_entry.concluded may already carry a new tick. The
    // comparison of the two decides whether the conclusion is kept, stamped or cleared.
    const bool wasConcluded = m_log->hiddenValue(m_chosen.row(), kDone).toString() == u"S";
    return write(updateSql(key, wasConcluded, session().dialect(), GetServerDateTime()),
                 {kLocked, QString(), QString(), QStringLiteral("Erro alterando histórico de cobrança")});
}

bool MovRecAco::remove()
{
    if (!m_chosen.chosen())
        return false;
    // The entry checks are skipped, as deleting needs just the key of the chosen row; the question
    // comes before anything is built or sent.
    if (askYesNo(QStringLiteral("Confirma a exclusão do Histórico de Acompanhamento da Empresa?")) != MsgAnswer::Yes)
        return false;
    return write(deleteSql(keyOf(m_chosen.row()), session().dialect()),
                 {kLocked + u'.', QString(), kReferenced, QStringLiteral("Erro excluindo histórico de cobrança")});
}

// Steps from the partner whose log is loaded, not from what is typed in the fields. Before a first
// load that partner is empty, so forward goes to the first one and backward to the last. At either
// end it returns false and changes nothing.
bool MovRecAco::move(bool forward)
{
    try {
        Recordset rs = session().db().query(neighbourSql(forward, m_logType, m_logCode, session().dialect()));
        if (!rs.next())
            return false;
        // This keeps the old type and code, which the next two lines replace. It runs once a
        // neighbour is found, so a vain attempt costs the user no typed text.
        clearEntry();
        m_entry.type = rs.text(0).trimmed();
        m_entry.code = rs.text(1).trimmed();
    } catch (const DbError& e) {
        ShowError(e);
        return false;
    }
    // Called for the partner's name and the warning about inactive ones; the log is read whatever
    // it returns.
    checkPartner();
    return readLog();
}

// ---- the window ----------------------------------------------------------------------

frmMovRecAco::frmMovRecAco(const QVariantMap& arguments, QWidget* parent)
    : QWidget(parent), m_logic(std::make_unique<MovRecAco>())
{
    setObjectName(QStringLiteral("frmMovRecAco"));
    setWindowTitle(ScreenCaption(kTitle));
    auto* main = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    main->addLayout(form);
    int row = 0;
    auto label = [&](const QString& text, int r, int c) { form->addWidget(new QLabel(text, this), r, c); };
    auto hints = QHash<QWidget*, QString>{};

    m_type = new QComboBox(this);
    // The object names of the entry widgets are the field names that the checks return. afterCheck
    // finds the widget to focus by them, so renaming one side breaks the other.
    m_type->setObjectName(QStringLiteral("txtTipoEmpresa"));
    m_type->setEditable(true);
    m_type->addItems({QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("T"), QStringLiteral("R"), QStringLiteral("O")});
    // Starts without a type instead of the list's first item, which would look like a choice
    // already made.
    m_type->setCurrentIndex(-1);
    m_type->lineEdit()->setMaxLength(1);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("txtCódigoEmpresa"));
    m_code->setMaxLength(5);
    m_partnerName = new QLabel(this);
    m_partnerName->setObjectName(QStringLiteral("lblNomeEmpresa"));
    label(QStringLiteral("Tipo"), row, 0);
    form->addWidget(m_type, row, 1);
    label(QStringLiteral("Código"), row, 2);
    form->addWidget(m_code, row, 3);
    label(QStringLiteral("Nome"), row, 4);
    form->addWidget(m_partnerName, row++, 5, 1, 3);

    m_date = new MaskedEdit(QString::fromLatin1(kDateMask), this);
    m_date->setObjectName(QStringLiteral("txtDataIni"));
    m_time = new MaskedEdit(QString::fromLatin1(kTimeMask), this);
    m_time->setObjectName(QStringLiteral("txtInicio"));
    m_status = new QLineEdit(this);
    m_status->setObjectName(QStringLiteral("txtStatus"));
    m_status->setMaxLength(2);
    m_statusName = new QLabel(this);
    m_statusName->setObjectName(QStringLiteral("lblNomeStatus"));
    label(QStringLiteral("Registro"), row, 0);
    form->addWidget(m_date, row, 1);
    label(QStringLiteral("Hora"), row, 2);
    form->addWidget(m_time, row, 3);
    label(QStringLiteral("Status"), row, 4);
    form->addWidget(m_status, row, 5);
    form->addWidget(m_statusName, row++, 6, 1, 2);

    m_responsible = new QLineEdit(this);
    m_responsible->setObjectName(QStringLiteral("txtResponsavel"));
    m_responsible->setMaxLength(15);
    m_contact = new QLineEdit(this);
    m_contact->setObjectName(QStringLiteral("txtContato"));
    m_contact->setMaxLength(55);
    label(QStringLiteral("Responsável"), row, 0);
    form->addWidget(m_responsible, row, 1);
    label(QStringLiteral("Contato"), row, 2);
    form->addWidget(m_contact, row++, 3, 1, 5);
    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("txtAssunto"));
    m_subject->setMaxLength(55);
    label(QStringLiteral("Assunto"), row, 0);
    form->addWidget(m_subject, row++, 1, 1, 7);
    m_history = new QPlainTextEdit(this);
    m_history->setObjectName(QStringLiteral("txtHistorico"));
    m_history->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_history->setMaximumHeight(90);
    label(QStringLiteral("Histórico"), row, 0);
    form->addWidget(m_history, row++, 1, 1, 7);
    m_attachment = new QLineEdit(this);
    m_attachment->setObjectName(QStringLiteral("txtArqLog"));
    // The path is not typed: it comes from the file dialog opened by a double click, or from a
    // chosen log row.
    m_attachment->setReadOnly(true);
    m_attachment->setStyleSheet(QStringLiteral("QLineEdit { background: #d4d0c8; }"));
    m_concluded = new QCheckBox(QStringLiteral("Concluído"), this);
    m_concluded->setObjectName(QStringLiteral("chkConcluido"));
    label(QStringLiteral("Nome do Arquivo Anexo"), row, 0);
    form->addWidget(m_attachment, row, 1, 1, 6);
    form->addWidget(m_concluded, row++, 7);
    m_caller = new QLineEdit(this);
    m_caller->setObjectName(QStringLiteral("xChamada"));
    // Holds the value passed in by the opening screen, without showing it.
    m_caller->hide();

    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("grdconsulta"));
    // From here on the logic fills the grid's own model. This has to come before the first readLog
    // below, or its rows would land in the private model and stay invisible.
    m_logic->useLog(m_grid->gridModel());
    main->addWidget(m_grid, 1);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lblComentário"));
    main->addWidget(m_hint);

    auto* buttons = new QHBoxLayout;
    main->addLayout(buttons);
    // Creates a button, registers it by name for refresh and button, and notes its hint. The
    // action is copied into the connection, so it outlives this constructor, while the local
    // layout and hint map are used only during the call.
    auto addButton = [&](const QString& name, const QString& text, const QString& hint, std::function<void()> slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        hints.insert(b, hint);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [slot] { slot(); });
        m_buttons.insert(name, b);
    };
    addButton(QStringLiteral("cmdIncluir"), QStringLiteral("&Incluir"),
              QStringLiteral("Incluir um novo Histórico de Acompanhamento da Empresa"), [this] { includeEntry(); });
    addButton(QStringLiteral("cmdAlterar"), QStringLiteral("&Alterar"),
              QStringLiteral("Alterar o Histórico de Acompanhamento da Empresa"), [this] { changeEntry(); });
    addButton(QStringLiteral("cmdExcluir"), QStringLiteral("&Excluir"),
              QStringLiteral("Excluir o Histórico de Acompanhamento da Empresa"), [this] { removeEntry(); });
    addButton(QStringLiteral("cmdAnterior"), QStringLiteral("A&nterior"), QStringLiteral("Exibir o registro anterior"),
              [this] { showPrevious(); });
    addButton(QStringLiteral("cmdProximo"), QStringLiteral("&Próximo"), QStringLiteral("Exibir o próximo registro"),
              [this] { showNext(); });
    addButton(QStringLiteral("cmdLimpar"), QStringLiteral("&Limpar"), QStringLiteral("Cancelar a operação em andamento"),
              [this] { clearEntry(); });
    addButton(QStringLiteral("cmdFim"), QStringLiteral("&Fim"), QStringLiteral("Terminar a execução do programa"),
              [this] { close(); });

    hints.insert(m_type, QStringLiteral("Informe o Tipo C-Cliente, F-Fornecedor, T-Transportadora, R-Representante ou "
                                        "O-Outros"));
    hints.insert(m_code, QStringLiteral("Informe o Código da Empresa. F2- Consulta Empresa, F3 - Consulta documentos "
                                        "em aberto."));
    hints.insert(m_date, QStringLiteral("Informe a data de referência. F2 - Consulta Calendário"));
    hints.insert(m_time, QStringLiteral("Informe a hora do contato."));
    hints.insert(m_status, QStringLiteral("Informe o status do acompanhamento. F2 - Consulta Status"));
    hints.insert(m_responsible, QStringLiteral("Informe a matrícula do Responsável. F2 - Consulta Matrículas"));
    hints.insert(m_contact, QStringLiteral("Informe o nome do contato no cliente."));
    hints.insert(m_subject, QStringLiteral("Informe o assunto tratado."));
    hints.insert(m_history, QStringLiteral("Informe detalhadamente do assunto tratado."));
    hints.insert(m_attachment, QStringLiteral("Clique duas vezes para selecionar o Documento a anexar."));
    hints.insert(m_grid, QStringLiteral("Selecione o registro para alteração, selecione a coluna para ordenação, "
                                        "selecione o anexo para visualização. F2-Copia seleção"));
    // Attaches each hint to its widget as a property, which eventFilter reads when the widget gets
    // the focus. The filter is installed here too, so a widget left out of the map gets neither
    // hint nor lookup keys unless it is added separately.
    for (auto it = hints.begin(); it != hints.end(); ++it) {
        it.key()->setProperty("finHint", it.value());
        it.key()->installEventFilter(this);
    }
    // The editable list contains a line edit of its own, and events sent to that are not seen by a
    // filter on the list.
    m_type->lineEdit()->installEventFilter(this);

    // F3 on the code: the partner's open receivable documents of the company.
    setSecondLookup(m_code, SecondLookup::run([this](const LookupRequest&) {
        // The lookup works on m_entry, so what is typed has to be copied there first. A partner
        // that fails the check opens no list.
        readFields();
        if (m_logic->checkPartner().failed())
            return false;
        return DrillDown(this, QStringLiteral("frmConsTitulos"), QStringLiteral("Consulte os Documentos"),
                         m_logic->openDocumentsSql(session().dialect()),
                         QStringLiteral("<Emp|<Unidade|<Tipo|<Empresa|<Nome|<Documento|<Série|<Número|<|^Emissão|>|<Moeda|"
                                        ">Valor|>Abatimentos|>Acréscimos|<Docto. Ref|<Número Ref|<|<|<|<Histórico"));
    }));
    // A click on a row loads it into the fields; writeFields then also enables change and delete
    // and locks the key fields.
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        m_logic->choose(index.row());
        writeFields();
    });
    connect(m_grid, &Grid::rowDoubleClicked, this, [this](int row) {
        // A double click in another column does nothing further, so browsing the log does not open
        // files by accident.
        if (m_grid->currentIndex().column() == MovRecAco::ColAnexo)
            openAttachment(row);
    });
    connect(m_grid, &Grid::copyRequested, this, [this] { CopyGridSelection(this); });

    // The arguments are optional: a missing one gives an empty text, and the screen then opens
    // without a partner.
    m_logic->entry().type = arguments.value(QStringLiteral("TipoEmpresa")).toString().trimmed();
    m_logic->entry().code = arguments.value(QStringLiteral("CodigoEmpresa")).toString().trimmed();
    m_logic->setCaller(arguments.value(QStringLiteral("xChamada")).toString());
    // Opened from a screen that passes a partner, the log appears at once, without waiting for the
    // user to leave the code field.
    if (!m_logic->entry().type.isEmpty() && !m_logic->entry().code.isEmpty()) {
        m_logic->checkPartner();
        m_logic->readLog();
    }
    writeFields();
    ActivateScreen(this, objectName());
}

frmMovRecAco::~frmMovRecAco() = default;

// Returns null for a name that no button was registered under.
QPushButton* frmMovRecAco::button(const QString& name) const
{
    return m_buttons.value(name);
}

// Copies the widgets unchanged; trimming and upper-casing are left to the checks. It overwrites
// the whole entry, so an operation that alters m_entry must be followed by writeFields, or the
// next call here undoes the alteration.
void frmMovRecAco::readFields()
{
    FollowUpEntry& e = m_logic->entry();
    e.type = m_type->currentText();
    e.code = m_code->text();
    e.date = m_date->text();
    e.time = m_time->text();
    e.status = m_status->text();
    e.responsible = m_responsible->text();
    e.contact = m_contact->text();
    e.subject = m_subject->text();
    e.history = m_history->toPlainText();
    e.attachment = m_attachment->text();
    e.concluded = m_concluded->isChecked();
}

// Shows the entry after an operation, including values normalised by the checks and fields emptied
// by a successful write.
void frmMovRecAco::writeFields()
{
    const FollowUpEntry& e = m_logic->entry();
    m_type->setCurrentText(e.type);
    m_code->setText(e.code);
    m_date->setText(e.date);
    m_time->setText(e.time);
    m_status->setText(e.status);
    m_responsible->setText(e.responsible);
    m_contact->setText(e.contact);
    m_subject->setText(e.subject);
    m_history->setPlainText(e.history);
    m_attachment->setText(e.attachment);
    m_concluded->setChecked(e.concluded);
    m_caller->setText(m_logic->caller());
    refresh();
}

// Brings the labels and the enabled state in line with the logic without touching typed text, so
// it can also run after a failed write.
void frmMovRecAco::refresh()
{
    m_partnerName->setText(m_logic->partnerName());
    m_statusName->setText(m_logic->statusName());
    // Change and delete need a row to act on; without one their buttons stay disabled.
    const bool chosen = m_logic->chosen().chosen();
    m_buttons.value(QStringLiteral("cmdAlterar"))->setEnabled(chosen);
    m_buttons.value(QStringLiteral("cmdExcluir"))->setEnabled(chosen);
    // The key of a chosen row never changes.
    for (QWidget* w : {static_cast<QWidget*>(m_type), static_cast<QWidget*>(m_code), static_cast<QWidget*>(m_date),
                       static_cast<QWidget*>(m_time)})
        w->setEnabled(!chosen);
}

// Shows the normalised values before moving the cursor to the blamed field. The caller makes sure
// a field is named, since findChild without a name would return some arbitrary child.
void frmMovRecAco::afterCheck()
{
    writeFields();
    if (QWidget* w = findChild<QWidget*>(m_logic->failedField()))
        w->setFocus();
}

void frmMovRecAco::afterWrite(bool written)
{
    // After success the entry is empty apart from the partner, and the fields are redrawn from it.
    if (written)
        return writeFields();
    refresh();
    // A field is named when a check failed. If the statement itself failed, the message has been
    // shown, and the typed text simply stays.
    if (!m_logic->failedField().isEmpty())
        afterCheck();
}

void frmMovRecAco::includeEntry()
{
    readFields();
    afterWrite(m_logic->include());
}

void frmMovRecAco::changeEntry()
{
    readFields();
    afterWrite(m_logic->change());
}

void frmMovRecAco::removeEntry()
{
    readFields();
    // No check runs for a deletion, so there is no field to focus; a refused question or a failed
    // delete leaves the screen as it is.
    if (m_logic->remove())
        writeFields();
}

void frmMovRecAco::showPrevious()
{
    // With no earlier partner the fields keep what was typed.
    if (m_logic->previous())
        writeFields();
}

void frmMovRecAco::showNext()
{
    if (m_logic->next())
        writeFields();
}

void frmMovRecAco::clearEntry()
{
    // Needed first because the logic keeps the type and code it finds in m_entry, and these must
    // be the ones now on the screen.
    readFields();
    m_logic->clearEntry();
    writeFields();
}

// Lets the user pick a file, starting in the folder used last. Cancelling the dialog changes
// nothing.
void frmMovRecAco::chooseAttachment()
{
    const QString start = GetUserFolder(kUserFolderOption);
    const QString path = FileDialogs::openFile(this, QStringLiteral("Nome do Arquivo Anexo"), start,
                                               QStringLiteral("Todos os Arquivos (*.*)"));
    if (path.isEmpty())
        return;
    // Takes over the other fields, so the entry matches the screen before the path is put in. A
    // path refused below is not shown in the widget, and the next readFields brings back the
    // widget's own text.
    readFields();
    m_logic->entry().attachment = path;
    if (path.size() > kMaxAttachmentPath) {
        showMessage(QStringLiteral("Tamanho do caminho do anexo excede o permitido. Verifique e corrija"),
                    MsgIcon::Warning);
        return;
    }
    if (!FileExists(path)) {
        showMessage(QStringLiteral("Anexo inválido. Verifique e corrija"), MsgIcon::Warning);
        return;
    }
    m_attachment->setText(path);
    // The folder is remembered only for an accepted file, so a refused pick does not change where
    // the dialog opens next time.
    SaveUserFolder(QFileInfo(path).absolutePath(), kUserFolderOption, session().UserId);
}

// Returns true when the row has an attachment and it could be opened; an empty cell ends the test
// before an attempt is made.
bool frmMovRecAco::openAttachment(int row)
{
    const QString path = m_grid->gridModel()->cellText(row, MovRecAco::ColAnexo).trimmed();
    return !path.isEmpty() && OpenAttachment(path);
}

// Handles hints, the attachment dialog, loading on leaving the code, and the lookup keys. True is
// returned for the double click and for F2 and F3, which stops the widget from seeing them; focus
// events go on to it, as it needs them itself.
bool frmMovRecAco::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const QVariant hint = watched->property("finHint");
        // The type list's inner line edit is filtered but has no hint, so the text shown last
        // stays.
        if (hint.isValid())
            m_hint->setText(hint.toString());
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_attachment) {
        chooseAttachment();
        return true;
    } else if (event->type() == QEvent::FocusOut && watched == m_code) {
        // Leaving the code with a partner typed: its name and its log.
        readFields();
        // A reference, so it also shows the values that checkPartner normalises below.
        const FollowUpEntry& e = m_logic->entry();
        // With a row chosen nothing is reloaded, as that would drop the choice while the user is
        // editing it.
        if (!e.type.trimmed().isEmpty() && !e.code.trimmed().isEmpty() && !m_logic->chosen().chosen()) {
            const EntryCheckFailure f = m_logic->checkPartner();
            // The "-" of a database error falls through both branches: it has already been shown,
            // and the log is not read.
            if (f.failed() && f.message != u"-")
                showMessage(f.message, MsgIcon::Warning);
            else if (!f.failed())
                m_logic->readLog();
            // Runs after success and failure alike, so the code appears in its key form and a
            // wrong partner's name is emptied.
            writeFields();
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The type list's own line edit stands for the list.
        QWidget* field = watched == m_type->lineEdit() ? m_type : qobject_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_F2) {
            F2Lookup(this, field);
            return true;
        }
        if (key->key() == Qt::Key_F3) {
            F3Lookup(this, field);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace fin
