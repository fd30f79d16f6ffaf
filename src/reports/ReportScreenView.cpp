/*
 * Builds the buttons of a report window and, for listing reports, keeps the captions of the
 * ordering options and total boxes matching the current choices. A print click first copies the
 * fields into the parameters and then starts the logic's run, so the run works on what the window
 * shows. In the listing view a newly chosen ordering option leads to refreshLabels(), which takes
 * the field values again and asks the report for the texts.
 */
#include "reports/ReportScreenView.h"

#include "reports/ListingReport.h"
#include "reports/ReportScreen.h"

#include <QAbstractButton>
#include <QPushButton>

namespace fin {

namespace {

QString indexed(const QString& name, int i)
{
    return name + u'(' + QString::number(i) + u')';
}

} // namespace

ReportScreenView::ReportScreenView(std::unique_ptr<ReportScreen> logic, QWidget* parent)
    : ScreenView(std::move(logic), parent)
{
    connect(addButton(QStringLiteral("cmdImprimir"), QStringLiteral("&Imprimir"), hints::ReportPrint),
            &QPushButton::clicked, this, &ReportScreenView::printReportScreen);
    connect(addButton(QStringLiteral("cmdLimpar"), QStringLiteral("&Limpar"), hints::Clear), &QPushButton::clicked,
            this, &ScreenView::clearScreen);
    connect(addButton(QStringLiteral("cmdFim"), QStringLiteral("&Fim"), hints::ReportClose), &QPushButton::clicked,
            this, &ScreenView::closeWindow);
}

ReportScreen& ReportScreenView::reportLogic() const
{
    // The cast is unchecked; it holds because the constructor accepts nothing but a ReportScreen.
    return static_cast<ReportScreen&>(logic());
}

void ReportScreenView::printReportScreen()
{
    readFields();
    reportLogic().printReport();
}

ListingReportView::ListingReportView(std::unique_ptr<ListingReport> logic, QWidget* parent)
    : ReportScreenView(std::move(logic), parent)
{
    const ListingReport& report = listingLogic();
    const ScreenDefinition& d = report.definition();
    // A new order renames the total boxes.
    for (const OptionGroup& g : d.options) {
        if (g.name != QStringLiteral("optOrdem") && !g.name.startsWith(QStringLiteral("Combo")))
            continue;
        for (int i = 0; i < g.captions.size(); ++i)
            if (auto* option = qobject_cast<QAbstractButton*>(field(indexed(g.name, i))))
                connect(option, &QAbstractButton::toggled, this, [this](bool on) {
                    // Where options exclude each other, one choice toggles two buttons, one off
                    // and one on; reacting to the second alone refreshes once.
                    if (on)
                        refreshLabels();
                });
    }
    const QStringList hints = report.orderHints();
    for (int i = 0; i < hints.size(); ++i)
        if (QWidget* option = field(indexed(QStringLiteral("optOrdem"), i)))
            addField(option, hints[i], false);
    // A refresh made while the base class was under construction could not reach this override, so
    // the first captions are set here.
    refreshLabels();
}

ListingReport& ListingReportView::listingLogic() const
{
    return static_cast<ListingReport&>(logic());
}

void ListingReportView::refreshLabels()
{
    ScreenView::refreshLabels();
    const ListingReport& report = listingLogic();
    const ScreenParams p = fieldValues();
    const QStringList orders = report.orderCaptions(p);
    for (int i = 0; i < orders.size(); ++i)
        if (auto* option = qobject_cast<QAbstractButton*>(field(indexed(QStringLiteral("optOrdem"), i))))
            option->setText(orders[i]);
    const QStringList totals = report.totalCaptions(p);
    for (int i = 0; i < totals.size(); ++i)
        if (auto* box = qobject_cast<QAbstractButton*>(field(indexed(QStringLiteral("chkTotal"), i)))) {
            box->setText(totals[i]);
            // A position without a caption has no level to total, so its box cannot be ticked.
            box->setEnabled(!totals[i].isEmpty());
            addField(box, report.totalHint(p, i), false);
        }
}

} // namespace fin
