#include "pickers/PickerDialog.h"

#include "pickers/DialogConventions.h"
#include "platform/Grid.h"
#include "services/ModCMDFoc.h"
#include "services/ModGrid.h"
#include "services/ModRemonta.h"
#include "services/ModSistema.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fin {

qsizetype GridCapacity()
{
    const qlonglong rows = ProgramSettings::value(QStringLiteral("Consulta/CapacidadeGrade"), 1'000'000).toLongLong();
    return rows > 0 ? qsizetype(rows) : 1'000'000;
}

int FillGridFromSql(GridModel& model, const QString& sql, const QStringList& aliases, const QString& capacityMessage)
{
    int added = 0;
    try {
        Recordset rs = session().db().query(sql);
        QList<int> fields;
        for (const QString& alias : aliases)
            fields << rs.fieldIndex(alias);
        while (rs.next()) {
            if (!model.beginRow()) {
                ShowError(ErrorInfo{0, capacityMessage, ProgramName()});
                break;
            }
            for (int c = 0; c < fields.size(); ++c)
                if (fields[c] >= 0 && !rs.isNull(fields[c]))
                    model.setText(c, rs.text(fields[c]));
            model.endRow();
            ++added;
        }
    } catch (const DbError& e) {
        ShowError(e);
    }
    model.flush();
    return added;
}

PickerDialog::PickerDialog(QWidget* caller, QWidget* parent)
    : QDialog(parent), m_caller(CallerForm(caller)), m_field(FocusedField(m_caller)), m_grid(new Grid(this)),
      m_status(new QLabel(this)), m_cancel(new QPushButton(QStringLiteral("&Cancelar"), this)),
      m_layout(new QVBoxLayout)
{
    setModal(true);
    m_grid->setObjectName(QString::fromLatin1(kResultGridName));
    m_status->setObjectName(QStringLiteral("lblMensagem"));
    m_cancel->setObjectName(QStringLiteral("cmdFim"));
    auto* hint = new QLabel(this);
    hint->setObjectName(QString::fromUtf8(kHintLineName));

    auto* root = new QVBoxLayout(this);
    root->addLayout(m_layout);
    root->addWidget(m_grid, 1);
    root->addWidget(m_status);
    auto* row = new QHBoxLayout;
    row->addWidget(hint, 1);
    row->addWidget(m_cancel);
    root->addLayout(row);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &Grid::rowDoubleClicked, this, [this](int r) { choose(r); });
    connect(m_grid, &Grid::copyRequested, this, [this] { CopyGridSelection(this); });
}

GridModel* PickerDialog::model() const
{
    return m_grid->gridModel();
}

int PickerDialog::loadFromHandover(const QString& gridFormat, const QStringList& aliases,
                                   const QString& capacityMessage)
{
    RescaleForm(this);
    setWindowTitle(handover().DialogCaption);
    model()->setFormat(gridFormat);
    return load(handover().DialogSql, aliases, capacityMessage);
}

int PickerDialog::load(const QString& sql, const QStringList& aliases, const QString& capacityMessage)
{
    BeginOperation(this);
    model()->clear();
    model()->setCapacity(GridCapacity());
    const int rows = FillGridFromSql(*model(), sql, aliases, capacityMessage);
    AdjustFormGrids(this);
    EndOperation(this);
    return rows;
}

bool PickerDialog::choose(int row)
{
    if (row < 0 || row >= model()->rowCount() || !writeBack(row))
        return false;
    accept();
    return true;
}

bool PickerDialog::writeBack(int row)
{
    return LookupWriteBack(m_field, model()->cellText(row, 0));
}

} // namespace fin
