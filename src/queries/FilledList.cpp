/*
 * Opens a list window modally with a grid the caller fills, through one template shared by the
 * unit and bank lists.
 */
#include "queries/FilledList.h"

#include "pickers/DialogConventions.h"
#include "platform/Grid.h"
#include "services/ModCMDFoc.h"
#include "services/SessionParams.h"

namespace fin {

namespace {

template <class List, class Params>
bool openList(QWidget* caller, const FilledList& list, const Params& params)
{
    handover().DrillCaption = list.caption;
    handover().DrillKind = list.kind;
    handover().DrillGridFormat = list.format;
    List window(CallerForm(caller));
    window.setParams(params);
    {
        // The scope ends the busy state before exec(), so it covers the filling only and not the
        // time the list stays open. The format goes in before the rows, since `fill` works on the
        // columns it sets.
        BusyOperation busy(caller);
        GridModel& model = *window.model();
        if (!list.format.isEmpty())
            model.setFormat(list.format);
        if (list.fill)
            list.fill(model);
        model.flush();
    }
    window.exec();
    return true;
}

} // namespace

bool OpenUnitList(QWidget* caller, const FilledList& list, const UnitTotalsParams& params)
{
    return openList<frmGridallUnidade>(caller, list, params);
}

bool OpenBankList(QWidget* caller, const FilledList& list, const BankBalanceParams& params)
{
    return openList<frmGridallBanco>(caller, list, params);
}

} // namespace fin
