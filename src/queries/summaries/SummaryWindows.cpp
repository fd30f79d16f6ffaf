/*
 * Lists the summary screens by window name, each paired with a factory that builds its view.
 * Nothing is constructed while the list is made: a screen and its view come into being when the
 * caller runs the factory. Receivable and payable twins share one screen class and differ only in
 * the LedgerKind handed over, so a change to a class reaches both windows.
 */
#include "queries/summaries/SummaryWindows.h"

#include "queries/FrameView.h"
#include "queries/summaries/DueTotals.h"
#include "queries/summaries/GroupSummary.h"
#include "queries/summaries/ReceiptsByBank.h"

#include <memory>

namespace fin {

QList<std::pair<QString, std::function<QWidget*()>>> summaryWindows()
{
    QList<std::pair<QString, std::function<QWidget*()>>> windows;
    // The helper holds the local list by reference, so it must not be kept beyond this call; the
    // factories capture nothing and can be stored freely.
    auto registerWindow = [&windows](const QString& name, std::function<QWidget*()> factory) {
        windows.append({name, std::move(factory)});
    };
    registerWindow(QStringLiteral("frmConRecCri"), [] {   // 8.1.3.6
        // The view takes over the screen through the unique_ptr, while the view itself is returned
        // as a plain pointer without a parent, so whoever calls the factory has to take ownership.
        return new QueryScreenView(std::make_unique<DueTotalsScreen>(LedgerKind::Receivable));
    });
    registerWindow(QStringLiteral("frmConPagCri"), [] {   // 8.1.2.6
        return new QueryScreenView(std::make_unique<DueTotalsScreen>(LedgerKind::Payable));
    });
    registerWindow(QStringLiteral("frmConRclCri"), [] {   // 8.1.3.7
        return new QueryScreenView(std::make_unique<GroupSummaryScreen>(PartnerSummaryWindow(LedgerKind::Receivable)));
    });
    registerWindow(QStringLiteral("frmConPfoCri"), [] {   // 8.1.2.7
        return new QueryScreenView(std::make_unique<GroupSummaryScreen>(PartnerSummaryWindow(LedgerKind::Payable)));
    });
    registerWindow(QStringLiteral("frmConRecBcd"), [] {   // 8.1.3.16
        return new QueryScreenView(std::make_unique<GroupSummaryScreen>(BankSummaryWindow(LedgerKind::Receivable)));
    });
    registerWindow(QStringLiteral("frmConPagBcd"), [] {   // 8.1.2.14
        return new QueryScreenView(std::make_unique<GroupSummaryScreen>(BankSummaryWindow(LedgerKind::Payable)));
    });
    registerWindow(QStringLiteral("frmConRecDcr"), [] {   // 8.1.3.18
        return new QueryScreenView(std::make_unique<ReceiptsByBankScreen>(LedgerKind::Receivable));
    });
    registerWindow(QStringLiteral("frmConPagDcp"), [] {   // 8.1.2.16
        return new QueryScreenView(std::make_unique<ReceiptsByBankScreen>(LedgerKind::Payable));
    });
    return windows;
}

} // namespace fin
