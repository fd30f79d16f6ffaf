#pragma once
// The Qt views of report screens: the frame's parameter panel with
// "&Imprimir", "&Limpar" and "&Fim" (no grid, no export). A listing report's
// view also keeps the ordering captions in step with the date basis and the
// total captions in step with the chosen order.
#include "queries/FrameView.h"

namespace fin {

class ListingReport;
class ReportScreen;

class ReportScreenView : public ScreenView {
    Q_OBJECT
public:
    ReportScreenView(std::unique_ptr<ReportScreen> logic, QWidget* parent = nullptr);

    ReportScreen& reportLogic() const;
    // "&Imprimir": the fields to the parameters, then the report's print run.
    void printReportScreen();
};

class ListingReportView : public ReportScreenView {
    Q_OBJECT
public:
    ListingReportView(std::unique_ptr<ListingReport> logic, QWidget* parent = nullptr);

    ListingReport& listingLogic() const;

protected:
    void refreshLabels() override;
};

} // namespace fin
