#pragma once
// The payables position by user (frmConPagPosM): the payables position with
// the signed-in user's roles in place of the bank data. A document is listed
// when one of the ticked roles (registered, authorised, last changed, last
// paid) is the user's, across the range of the group's companies the user may
// see; each row shows the date of the role chosen as date basis ("Cadastro"
// when the basis is no role) and carries its company, whose observations the
// drill-down and the print read.
#include "queries/positions/PositionScreen.h"
#include "queries/positions/PositionView.h"

namespace fin {

class UserPositionScreen : public PositionScreen {
public:
    enum Col {
        ColEm, ColUnidade, ColTipo, ColEmpresa, ColNome, ColDocumento, ColSerie, ColNumero, ColParcela, ColCategoria,
        ColEmissao, ColVencimento, ColRecebimento, ColDataMatr, ColDias, ColBruto, ColLiquido, ColDocRef, ColNumRef,
        ColMatrMov, ColHistorico, ColumnCount
    };
    // The users of the other roles, kept with the row for the print.
    static inline const QString HiddenRegistered = QStringLiteral("MatrCad");
    static inline const QString HiddenAuthorised = QStringLiteral("CodigoMatricula");
    static inline const QString HiddenPaid = QStringLiteral("MatrEfe");
    // A row whose role date is empty shows this in its place.
    static inline const QString NoMovement = QStringLiteral("Sem movimento ");

    UserPositionScreen();

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printTotals(PrintContext& context) override;

protected:
    InstalmentKey rowKey(int row) const override;
    QString rowCategory(int row) const override;
    ColumnTable columnTable(const QueryContext& context) const override;
    QString statement(const QueryContext& context) const override;
    void printRow(int row, PrintContext& context) override;
};

// "Contas a Pagar, Posição Geral na Matrícula" (menu 8.1.2.13).
class frmConPagPosM : public PositionView {
    Q_OBJECT
public:
    explicit frmConPagPosM(QWidget* parent = nullptr);
};

} // namespace fin
