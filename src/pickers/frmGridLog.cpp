/*
 * Lists the statement handed over by the caller, newest change first, in a grid of six fixed
 * columns. One decision steers the rest: whether the statement starts with the company column
 * PARAM. The constructor settles it once, keeps it in a hidden field, and derives both the sort
 * position and the column binding from it, so the two agree on where the date stands.
 */
#include "pickers/frmGridLog.h"

#include "db/Database.h"
#include "pickers/PickerDialog.h"
#include "pickers/ViewerSupport.h"
#include "platform/Grid.h"
#include "services/ModCMDFoc.h"
#include "services/ModGrid.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace fin {

QString LogListSql(const QString& sql, bool withCompany)
{
    // The sort goes by position: Datalog is the second selected item after PARAM and the first
    // without it.
    return sql + (withCompany ? QStringLiteral(" ORDER BY 2 DESC ") : QStringLiteral(" ORDER BY 1 DESC "));
}

QString LogParamEmpresaOf(const QString& sql)
{
    // [^,]* cannot cross a comma, so PARAM must end the first item: "SELECT E.Nome AS PARAM,
    // Datalog" gives "S", while "SELECT Datalog, PARAM, Novo" gives "N".
    static const QRegularExpression firstItemParam(QStringLiteral("^\\s*SELECT\\s+(DISTINCT\\s+)?[^,]*\\bPARAM\\s*,"),
                                                   QRegularExpression::CaseInsensitiveOption);
    return firstItemParam.match(sql).hasMatch() ? QStringLiteral("S") : QStringLiteral("N");
}

QDateTime LogDateTime(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString text = value.toString().trimmed();
    static const QRegularExpression digits(QStringLiteral("^\\d{12}(\\d{2})?$"));
    // Digit text is tested before the type, so a LongLong 202401311530 becomes 31 January 2024
    // 15:30 and not a day serial; 45000 has too few digits and goes on to the switch.
    if (digits.match(text).hasMatch())
        return QDateTime::fromString(text, text.size() == 12 ? QStringLiteral("yyyyMMddHHmm") : QStringLiteral("yyyyMMddHHmmss"));
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return fromDaySerial(value.toDouble());
    default:
        return QDateTime::fromString(text, Qt::ISODate);
    }
}

frmGridLog::frmGridLog(QWidget* caller, const QString& paramEmpresa, QWidget* parent)
    : ResultViewer(caller, QStringLiteral("&Cancelar"), false, parent)
{
    setObjectName(QStringLiteral("frmGridLog"));
    auto* message = new QLabel(kLogListMessage, this);
    message->setObjectName(QStringLiteral("lblMensagem"));
    buttonLayout()->insertWidget(0, message, 1);
    readHandover();
    QLineEdit* param = addHiddenField(this, QStringLiteral("txtParamEmpresa"));
    // A value given by the caller wins over the statement; anything but exactly "S" then counts as
    // no company column.
    param->setText(paramEmpresa.isEmpty() ? LogParamEmpresaOf(loadedSql()) : paramEmpresa);
    const bool withCompany = param->text() == u"S";

    BeginOperation(this);
    model()->setFormat(LogListLayout);
    model()->setColumnKind(1, CellKind::DateTime, QStringLiteral("DD/MM/YYYY HH:MM:SS"));
    model()->setCapacity(GridCapacity());
    RecordBinding binding;
    for (int c = 0; c < LogListColumns.size(); ++c) {
        const QString& alias = LogListColumns[c];
        // skip() takes PARAM's place, so the later aliases keep their grid columns and Datalog
        // stays in column 1, the one set up as a date-time.
        if (alias == u"PARAM" && !withCompany)
            binding.skip();
        else if (c == 1)
            binding.column(alias, [](GridModel& m, int column, const Recordset& rs, int field) {
                m.setDate(column, LogDateTime(rs.value(field)));
            });
        else
            binding.column(alias, CellRead::Trimmed);
    }
    FillGridFromSql(*model(), LogListSql(loadedSql(), withCompany), std::move(binding), kCapacityPartial);
    AdjustFormGrids(this);
    EndOperation(this);
}

} // namespace fin
