/*
 * Builds a dashboard's figure labels, fills them and turns a double click into a drill-down. Each
 * label's object name is also its key in m_figures, so texts and clicks are matched by field name.
 * A derived view places its figures and headings first and then calls finishPanel(); the texts and
 * the drill itself come from its figureText() and drillFigure().
 */
#include "queries/overviews/DashboardView.h"

#include "platform/Grid.h"
#include "queries/QueryScreen.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace fin {

DashboardView::DashboardView(std::unique_ptr<QueryScreen> logic, QWidget* parent) : QueryScreenView(std::move(logic), parent) {}

void DashboardView::addFigure(QGridLayout* layout, int row, int column, const QString& field, const QString& tooltip)
{
    auto* l = new QLabel;
    l->setObjectName(field);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    if (!tooltip.isEmpty())
        l->setToolTip(tooltip);
    // A QLabel has no double-click signal, so the view watches each figure's events itself in
    // eventFilter().
    l->installEventFilter(this);
    m_figures.insert(field, l);
    layout->addWidget(l, row, column);
}

void DashboardView::addHeadings(QGridLayout* layout, int row, const QStringList& titles)
{
    for (int i = 0; i < titles.size(); ++i)
        layout->addWidget(new QLabel(titles[i]), row, i);
}

void DashboardView::finishPanel(QWidget* blocks, const QString& gridFormat)
{
    panelLayout()->addWidget(blocks, panelLayout()->rowCount(), 0, 1, -1);
    for (const char* name : {"cmdConsultar", "cmdLimpar"})
        if (auto* button = findChild<QPushButton*>(QLatin1String(name)))
            connect(button, &QPushButton::clicked, this, [this] { refreshFigures(); });
    if (auto* exportButton = findChild<QPushButton*>(QStringLiteral("cmdGeraArq")))
        exportButton->hide();
    grid()->gridModel()->setFormat(gridFormat);
}

void DashboardView::refreshFigures()
{
    for (auto it = m_figures.cbegin(); it != m_figures.cend(); ++it)
        it.value()->setText(figureText(it.key()));
}

bool DashboardView::eventFilter(QObject* watched, QEvent* event)
{
    // Only labels registered by addFigure() are consumed here; other events, and double clicks on
    // other widgets, go on to the base view.
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto* l = qobject_cast<QLabel*>(watched); l && m_figures.contains(l->objectName())) {
            drillFigure(l->objectName());
            return true;
        }
    return QueryScreenView::eventFilter(watched, event);
}

} // namespace fin
