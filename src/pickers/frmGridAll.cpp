/*
 * Both pickers load their rows from the hand-over while being constructed. The alias list follows
 * the order of the titles in the grid format, so the two must change together.
 */
#include "pickers/frmGridAll.h"

#include "platform/Grid.h"

#include <QLabel>

namespace fin {

frmGridAll::frmGridAll(QWidget* caller, QWidget* parent) : PickerDialog(caller, parent)
{
    setObjectName(QStringLiteral("frmGridAll"));
    statusLabel()->setText(kGridAllMessage);
    loadFromHandover(kGridAllFormat, {QStringLiteral("Codigo"), QStringLiteral("Nome")});
}

frmGridallCC::frmGridallCC(QWidget* caller, QWidget* parent) : PickerDialog(caller, parent)
{
    setObjectName(QStringLiteral("frmGridallCC"));
    statusLabel()->setText(kGridAllMessage);
    loadFromHandover(kGridAllCCFormat, {QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Unidade")});
}

void OpenCodePicker(const LookupRequest& request)
{
    // exec blocks until the picker closes, so a local object lives long enough.
    frmGridAll picker(request.caller);
    picker.exec();
}

} // namespace fin
