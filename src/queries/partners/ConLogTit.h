#pragma once
// "Consulta Log de Titulos" (menu 8.1.1.8): the change and deletion entries
// that the suite's programs write into LOGTITULO for the titles of the current
// company, by date, unit, partner, document type, number, user and operation,
// receivable (DOCUMENTO.SINAL '1') and payable ('2') titles apart. Reads only.
#include "queries/QueryScreen.h"

namespace fin {

class ConLogTitScreen : public QueryScreen {
public:
    // The operation the programs record when a whole document is deleted.
    static inline const QString DeletionOperation = QStringLiteral("EXCLUSAO DE DOCUMENTO");

    ConLogTitScreen();

    QString statementFor(const QueryContext& context) const { return statement(context); }
    QueryContext contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& now) const;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;

protected:
    QString statement(const QueryContext& context) const override;
    void printRow(int row, PrintContext& context) override;
};

ScreenDefinition ConLogTitDefinition();

} // namespace fin
