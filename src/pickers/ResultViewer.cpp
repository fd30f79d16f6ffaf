/*
 * Builds a dialog that runs a handed-over statement and shows its rows in a grid, with optional
 * header values, a grid title, further grids and a print button. The constructor fixes the order
 * from top to bottom: header and title, main grid, further grids, buttons. load() copies caption
 * and statement from the shared handover, sets the columns and fills the grid. When the steps are
 * called one by one, readHandover must come before loadRows, which runs the copied statement.
 */
#include "pickers/ResultViewer.h"

#include "pickers/DialogConventions.h"
#include "pickers/ViewerSupport.h"
#include "platform/Grid.h"
#include "services/ModCMDFoc.h"
#include "services/ModGrid.h"
#include "services/ModRemonta.h"
#include "services/SessionParams.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fin {

ResultViewer::ResultViewer(QWidget* caller, const QString& backText, bool printable, QWidget* parent)
    : QDialog(parent), m_caller(CallerForm(caller)), m_grid(new Grid(this)),
      m_back(new QPushButton(backText, this)), m_layout(new QVBoxLayout), m_more(new QVBoxLayout),
      m_buttons(new QHBoxLayout)
{
    setModal(true);
    m_grid->setObjectName(QString::fromLatin1(kResultGridName));
    m_back->setObjectName(QStringLiteral("cmdFim"));
    auto* root = new QVBoxLayout(this);
    root->addLayout(m_layout);
    // Equal stretch factors share the spare height between the main grid and the further ones.
    root->addWidget(m_grid, 1);
    root->addLayout(m_more, 1);
    m_buttons->addStretch(1);
    if (printable) {
        m_print = new QPushButton(QStringLiteral("&Imprimir"), this);
        m_print->setObjectName(QStringLiteral("cmdImprimir"));
        m_buttons->addWidget(m_print);
    }
    m_buttons->addWidget(m_back);
    root->addLayout(m_buttons);
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &Grid::copyRequested, this, [this] { CopyGridSelection(this); });
}

GridModel* ResultViewer::model() const
{
    return m_grid->gridModel();
}

void ResultViewer::setHeaderFormat(const QString& format)
{
    const QList<GridColumn> titles = parseGridFormat(format);
    // A format with fewer titles than columns leaves the remaining titles as they were.
    for (int c = 0; c < titles.size() && c < model()->columnCount(); ++c)
        model()->setColumnTitle(c, titles[c].title);
}

void ResultViewer::setHiddenValues(const QList<std::pair<QString, QString>>& fields)
{
    for (const auto& [name, value] : fields) {
        // An existing field is overwritten, because a second one of the same name would stay
        // hidden behind the first in findChild.
        auto* field = findChild<QLineEdit*>(name);
        (field ? field : addHiddenField(this, name))->setText(value);
    }
}

QString ResultViewer::hiddenValue(const QString& name) const
{
    const auto* field = findChild<QLineEdit*>(name);
    // An unknown name and an empty field both read as empty text.
    return field ? field->text() : QString();
}

QLabel* ResultViewer::addHeaderValue(const QString& name, const QString& caption)
{
    // Inserting at index 0 keeps the header above the grid title even when the title was set
    // first.
    if (!m_header) {
        m_header = new QGridLayout;
        m_layout->insertLayout(0, m_header);
    }
    // Each entry adds two widgets, so half the count is the index of the new entry, and three
    // entries fill a row. The fifth entry finds 8 widgets: index 4, row 1, column 2.
    const int index = m_header->count() / 2;
    const int row = index / 3;
    const int column = (index % 3) * 2;
    m_header->addWidget(new QLabel(caption, this), row, column);
    auto* value = new QLabel(this);
    value->setObjectName(name);
    value->setFrameShape(QFrame::StyledPanel);
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    m_header->addWidget(value, row, column + 1);
    return value;
}

void ResultViewer::setGridTitle(const QString& title)
{
    if (!m_gridTitle) {
        m_gridTitle = new QLabel(this);
        m_layout->addWidget(m_gridTitle);
    }
    m_gridTitle->setText(title);
}

Grid* ResultViewer::addGrid(const QString& name, const QString& title, const QString& format)
{
    m_more->addWidget(new QLabel(title, this));
    auto* grid = new Grid(this);
    grid->setObjectName(name);
    grid->gridModel()->setFormat(format);
    connect(grid, &Grid::copyRequested, this, [this] { CopyGridSelection(this); });
    m_more->addWidget(grid, 1);
    return grid;
}

void ResultViewer::readHandover(Title title)
{
    RescaleForm(this);
    m_caption = handover().DialogCaption;
    m_sql = handover().DialogSql;
    setWindowTitle(title == Title::CaptionWithSuffix ? ScreenCaption(m_caption) : m_caption);
}

int ResultViewer::load(const QString& gridFormat, const QStringList& aliases, Title title,
                       const QString& capacityMessage)
{
    readHandover(title);
    model()->setFormat(gridFormat);
    return loadRows(aliases, capacityMessage);
}

int ResultViewer::loadRows(const QStringList& aliases, const QString& capacityMessage)
{
    BeginOperation(this);
    model()->clear();
    model()->setCapacity(GridCapacity());
    const int rows = FillGridFromSql(*model(), m_sql, aliases, capacityMessage);
    AdjustFormGrids(this);
    EndOperation(this);
    return rows;
}

} // namespace fin
