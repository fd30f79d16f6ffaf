/*
 * Runs the handed-over statement, takes the first field of its first row and shows it as read-only
 * text. The constructor calls readHandover before it uses loadedSql, and LoadVariableText passes
 * the value through ReadableText on its way to the text area.
 */
#include "pickers/frmConsTextoVarEm.h"

#include "platform/Grid.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace fin {

QString ReadableText(const QString& text)
{
    QString t = text;
    // CR LF goes first: replacing the lone CRs before it would turn each pair into two line
    // breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    for (QChar& c : t)
        if (c.category() == QChar::Other_Control && c != u'\n' && c != u'\t')
            c = u' ';
    QStringList lines = t.split(u'\n');
    for (QString& line : lines) {
        qsizetype n = line.size();
        // Control characters are blanks by now and are trimmed too; a tab at the end of a line
        // stays.
        while (n > 0 && line.at(n - 1) == u' ')
            --n;
        line.truncate(n);
    }
    return lines.join(u'\n');
}

QString LoadVariableText(const QString& sql)
{
    try {
        Recordset rs = session().db().query(sql);
        if (rs.next() && rs.fieldCount() > 0)
            return ReadableText(rs.text(0));
    } catch (const DbError& e) {
        // A failed query is reported, then gives the same empty text as no row.
        ShowError(e);
    }
    return {};
}

frmConsTextoVarEm::frmConsTextoVarEm(QWidget* caller, QWidget* parent)
    : ResultViewer(caller, QStringLiteral("&Voltar"), false, parent), m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmConsTextoVarEm"));
    // The one text takes the place of the grid.
    grid()->hide();
    m_text->setObjectName(QStringLiteral("txtObservações"));
    m_text->setReadOnly(true);
    m_text->setToolTip(QStringLiteral(" "));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    m_text->setFont(font);
    contentLayout()->addWidget(m_text);
    readHandover();
    m_text->setPlainText(LoadVariableText(loadedSql()));
}

} // namespace fin
