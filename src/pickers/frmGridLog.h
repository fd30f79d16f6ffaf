#pragma once
// The change log of a title: DialogSql (LogListColumns, optionally preceded by
// the company column PARAM) listed newest first. Title: DialogCaption. The
// hidden field txtParamEmpresa says whether the statement starts with PARAM
// ("S") or not ("N").
#include "pickers/ResultViewer.h"

#include <QDateTime>
#include <QVariant>

namespace fin {

inline const QStringList LogListColumns{QStringLiteral("PARAM"),    QStringLiteral("Datalog"),
                                        QStringLiteral("Operacao"), QStringLiteral("Original"),
                                        QStringLiteral("Novo"),     QStringLiteral("CodigoMatricula")};
inline const QString LogListLayout = QStringLiteral("<Empresa|<Data|<Operação|<Dado Original|<Novo|<Matrícula");
inline const QString kLogListMessage = QStringLiteral("Selecione a coluna para ordenação. F2-Copia seleção");

// DialogSql ordered newest first: " ORDER BY 2 DESC " with the company column, else " ORDER BY 1 DESC ".
QString LogListSql(const QString& sql, bool withCompany);
// "S" when the statement's first selected item is PARAM, else "N".
QString LogParamEmpresaOf(const QString& sql);
// A change's moment: a date-time, a day serial, or text "YYYYMMDDhhmm[ss]".
QDateTime LogDateTime(const QVariant& value);

class frmGridLog : public ResultViewer {
    Q_OBJECT
public:
    // `paramEmpresa`: "S" or "N"; empty: read from the statement.
    explicit frmGridLog(QWidget* caller = nullptr, const QString& paramEmpresa = {}, QWidget* parent = nullptr);
};

} // namespace fin
