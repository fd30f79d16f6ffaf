#pragma once
// The view both company dashboards share: their figures are labels named
// after their fields, filled after each query and "&Limpar", a double click on
// one drills down; the bank grid below; no export.
#include "queries/FrameView.h"

#include <QHash>

class QGridLayout;

namespace fin {

class QueryScreen;

class DashboardView : public QueryScreenView {
    Q_OBJECT
public:
    QLabel* figure(const QString& field) const { return m_figures.value(field); }
    void refreshFigures();

protected:
    DashboardView(std::unique_ptr<QueryScreen> logic, QWidget* parent);
    // A figure label at a place of a block's layout.
    void addFigure(QGridLayout* layout, int row, int column, const QString& field, const QString& tooltip);
    static void addHeadings(QGridLayout* layout, int row, const QStringList& titles);
    // The blocks into the panel, the buttons wired, the grid's columns.
    void finishPanel(QWidget* blocks, const QString& gridFormat);
    virtual QString figureText(const QString& field) const = 0;
    virtual void drillFigure(const QString& field) = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QString, QLabel*> m_figures;
};

} // namespace fin
