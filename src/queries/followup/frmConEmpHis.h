#pragma once
// "Histórico de Empresas" (menu 8.1.1.5): the collection follow-up log over a
// range of partners, statuses and dates, with text filters on contact,
// subject and history; printed as "ACOMPANHAMENTO DE EMPRESA".
#include "queries/FrameView.h"
#include "queries/QueryScreen.h"

namespace fin {

class ConEmpHis : public QueryScreen {
public:
    ConEmpHis();

    // Shown columns of the grid, in order.
    enum Column { ColTipo, ColCodigo, ColNome, ColRegistro, ColHora, ColAssunto, ColStatus, ColAtivo,
                  ColConcluido, ColAnexo, ColContato, ColResponsavel, ColHistorico };

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;

    // The statement of a run's parameters under a dialect (tests, benchmark).
    static QString statementFor(const ScreenDefinition& definition, const ScreenParams& params, const Dialect& dialect);

protected:
    QString statement(const QueryContext& context) const override;
    void prepareRows(const Recordset& rs, const QueryContext& context) override;
    void readRow(const Recordset& rs, RowFill& fill) override;
    bool printBody(PrintContext& context) override;
    void printRow(int row, PrintContext& context) override;

private:
    int m_hora = -1;
    int m_documento = -1;
    QString m_printedPartner;   // the partner whose "EMPRESA" line the print run wrote last
};

class frmConEmpHis : public QueryScreenView {
    Q_OBJECT
public:
    explicit frmConEmpHis(QWidget* parent = nullptr);
};

// A long text cut into lines of at most `width` characters, at blanks where it
// can, at its own line breaks always; nothing of the text is dropped but the
// blanks where a line was broken.
QStringList WrapText(const QString& text, int width);

} // namespace fin
