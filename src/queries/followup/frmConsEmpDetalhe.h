#pragma once
// "Consulta Dados Cadastrais da Empresa": one read-only sheet of everything
// the suite keeps about a business partner. No menu item: the partner
// positions, the partner cards and the partner picker open it, either with
// the partner and scope as arguments (the opener) or as a viewer that reads
// its caller's partner fields (a drill-down from frmBuscaCFT).
#include "pickers/ResultViewer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QGroupBox;
class QLabel;

namespace fin {

class Dialect;
class GridModel;

struct PartnerSheetRequest {
    QString type;
    QString code;             // padded with "0" to five digits
    bool group = false;       // every permitted company instead of the current one
};

// What a caller hands over: its arguments ("TipoEmpresa", "CodigoEmpresa",
// "Grupo"), else its own fields by its window name (frmConEmpSitu:
// txtTipoEmpresa, txtCódigoEmpresa and optOpçãoEmp; the others
// txtTipoEmpresaInicial and txtCódigoEmpresaInicial).
PartnerSheetRequest PartnerSheetRequestFrom(const QVariantMap& arguments, const QWidget* caller);

// "(##)#####-####" for 11 digits, "(##)####-####" for 10; anything else as stored.
QString FormatPhone(const QString& stored);

// The sheet's reads and values, without a display.
class PartnerSheet {
public:
    PartnerSheet();
    ~PartnerSheet();

    // The statements of a request, in the order they run (tests).
    QStringList statements(const PartnerSheetRequest& request, const Dialect& dialect) const;
    // Reads everything; missing data leaves its values empty. False after
    // ShowError when a statement failed.
    bool load(const PartnerSheetRequest& request);

    // The shown values by field name ("lblRazaoSocial", "lblRecUltRegValor" ...).
    QString value(const QString& field) const { return m_values.value(field); }
    const QHash<QString, QString>& values() const { return m_values; }
    QString receivableTitle() const;   // "Contas a Receber na Empr." / "... no Grupo"
    QString payableTitle() const;
    GridModel& addresses() const { return *m_addresses; }
    void useAddresses(GridModel* model);

private:
    void lastMovements(const PartnerSheetRequest& request, bool payable);
    QHash<QString, QString> m_values;
    bool m_group = false;
    std::unique_ptr<GridModel> m_ownAddresses;
    GridModel* m_addresses;
};

class frmConsEmpDetalhe : public ResultViewer {
    Q_OBJECT
public:
    // As a viewer: reads the caller's fields. With arguments: the partner given.
    explicit frmConsEmpDetalhe(QWidget* caller = nullptr, const QVariantMap& arguments = {}, QWidget* parent = nullptr);
    ~frmConsEmpDetalhe() override;

    PartnerSheet& sheet() const { return *m_sheet; }
    PartnerSheetRequest request() const { return m_request; }
    // The label of a field of the sheet.
    QLabel* field(const QString& name) const { return m_fields.value(name); }
    // "&Imprimir": the sheet's picture as a page.
    bool printSheet();

private:
    void build();
    void show(const QString& name, const QString& text);
    std::unique_ptr<PartnerSheet> m_sheet;
    PartnerSheetRequest m_request;
    QHash<QString, QLabel*> m_fields;
    QGroupBox* m_receivables = nullptr;
    QGroupBox* m_payables = nullptr;
};

// Registers frmConsEmpDetalhe as a viewer (drill-downs) and as an opener with arguments.
void registerPartnerSheet();

} // namespace fin
