/*
 * Passes literal building on to the session's Dialect, obtains the current time, reads numbers and
 * dates from loosely written values, and composes the error box. The dialect is asked from the
 * session at each use, so a change of server kind needs no reset here. The readings answer bad
 * input with 0 or an invalid date instead of throwing, while both ShowError overloads end in the
 * text of ErrorBoxText.
 */
#include "services/ModSistema.h"

#include "db/Clock.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "platform/Messages.h"
#include "services/SessionParams.h"

namespace fin {

namespace {

Dialect dialect()
{
    return session().dialect();
}

// For these two kinds GetServerDateTime runs no query and takes the program's own clock.
bool usesWorkstationClock()
{
    const QString kind = dialect().serverKind();
    return kind == QLatin1String("SQLBASE") || kind == QLatin1String("ACCESS");
}

} // namespace

QString SqlDate(const QString& ddmmyyyy) { return dialect().sqlDate(ddmmyyyy); }
QString SqlDate(const QDate& date) { return dialect().sqlDate(date); }
QString SqlDateTime(const QString& ddmmyyyyhhmmss) { return dialect().sqlDateTime(ddmmyyyyhhmmss); }
QString SqlDateTime(const QDateTime& dateTime) { return dialect().sqlDateTime(dateTime); }
QString SqlNow() { return dialect().sqlNow(); }
// Called on the class, without the session: the numeric form is the same for every server.
QString SqlNumber(double value, int decimals) { return Dialect::sqlNumber(value, decimals); }
QString SqlText(const QString& text) { return dialect().sqlText(text); }

QDateTime GetServerDateTime()
{
    if (usesWorkstationClock()) {
        // Whole seconds, as a server clock gives them.
        const QDateTime now = clockNow();
        return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    }
    try {
        Recordset rs = session().db().query(dialect().clockQuery());
        if (rs.next()) {
            // The column is read by name, so the dialect's clock query has to call it "Agora".
            const QDateTime now = rs.dateTime(QStringLiteral("Agora"));
            if (now.isValid())
                return now;
        }
        // Reached when the query gave no row or no valid date. A DbError goes to the catch
        // instead, so a failure shows one box either way.
        ShowError(ErrorInfo{-1, QStringLiteral("Data e hora do servidor não disponíveis"),
                            QStringLiteral("GetServerDateTime")});
    } catch (const DbError& e) {
        ShowError(e);
    }
    return {};
}

double ToNumber(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    // Values that are not text are converted directly; the separator rules below concern texts
    // only.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? d : 0;
    }
    QString text = value.toString().trimmed();
    text.remove(u' ');
    if (text.isEmpty())
        return 0;
    const qsizetype comma = text.lastIndexOf(u',');
    const qsizetype dot = text.lastIndexOf(u'.');
    // The decimal separator is the last of "," and "." when both appear, or the
    // only one when it appears once; a separator repeated alone groups thousands.
    QChar decimal;
    // "1.234,56" has its comma last and gives 1234.56; "1.234.567" has no decimal separator and
    // gives 1234567. A single separator counts as decimal, so "1.234" is 1.234 and not 1234.
    if (comma >= 0 && dot >= 0)
        decimal = comma > dot ? u',' : u'.';
    else if (comma >= 0 && text.count(u',') == 1)
        decimal = u',';
    else if (dot >= 0 && text.count(u'.') == 1)
        decimal = u'.';
    QString plain;
    for (QChar c : text) {
        if (c == decimal)
            plain.append(u'.');
        else if (c != u',' && c != u'.')
            plain.append(c);
    }
    // What still is no number gives 0, like an empty field: "1.234,5,6" becomes "1234.5.6" and
    // fails here. Callers cannot tell such a text from a real zero.
    bool ok = false;
    const double d = plain.toDouble(&ok);
    return ok ? d : 0;
}

QDate DateFromText(const QString& text)
{
    const QString t = text.trimmed();
    const QStringList parts = t.split(u'/');
    if (parts.size() != 3 || parts[0].size() != 2 || parts[1].size() != 2
        || (parts[2].size() != 4 && parts[2].size() != 2))
        return {};
    // Each character is checked because toInt would accept a sign, as in "+5".
    for (const QString& p : parts)
        for (QChar c : p)
            if (c < u'0' || c > u'9')
                return {};
    int year = parts[2].toInt();
    // "89" becomes 2089 and "90" becomes 1990.
    if (parts[2].size() == 2)
        year += year >= 90 ? 1900 : 2000;
    if (year < 1)
        return {};
    // QDate itself refuses impossible days: "31/02/2024" passes the checks above and comes out
    // invalid.
    return QDate(year, parts[1].toInt(), parts[0].toInt());
}

bool CheckDate(const QString& text)
{
    return DateFromText(text).isValid();
}

QDate LastDayOfMonth(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QString ErrorBoxText(const ErrorInfo& error, const QString& context)
{
    // The description goes on a line of its own; "\n" is the line break the
    // message boxes of this platform show.
    return context + QStringLiteral("Error #  ") + QString::number(error.number) + u'\n'
        + QStringLiteral("    ") + error.description
        + QStringLiteral("    (Origem : ") + error.source + u')'
        + QStringLiteral("  (Programa : ") + ProgramName() + u')';
}

void ShowError(const ErrorInfo& error, const QString& context)
{
    showMessage(ErrorBoxText(error, context), MsgIcon::Critical);
}

void ShowError(const DbError& error, const QString& context)
{
    ShowError(error.info(), context);
}

void ShowWriteError(const DbError& error, const QString& context)
{
    // A lock refusal shows two boxes in turn, this warning and then the error box with the
    // details.
    if (error.isLocked())
        showMessage(QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"),
                    MsgIcon::Warning);
    ShowError(error, context);
}

QString ProgramName()
{
    return QStringLiteral("finconsulta");
}

QString ProgramVersionText()
{
    // Version numbers 2, 5 and 13 give "2.5 Rev. 13".
    return QString::number(FIN_VERSION_MAJOR) + u'.' + QString::number(FIN_VERSION_MINOR)
        + QStringLiteral(" Rev. ") + QString::number(FIN_VERSION_REVISION);
}

} // namespace fin
