/*
 * Sets up a result viewer as a plain list of lines: one left-aligned column without a heading,
 * stretched to the window's width.
 */
#include "pickers/frmConsHist.h"

#include "platform/Grid.h"
#include "services/ModCMDFoc.h"

#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace fin {

frmConsHist::frmConsHist(QWidget* caller, QWidget* parent) : ResultViewer(caller, QStringLiteral("&Voltar"), false, parent)
{
    setObjectName(QStringLiteral("frmConsHist"));
    grid()->horizontalHeader()->hide();
    grid()->horizontalHeader()->setStretchLastSection(true);
    auto* hint = new QLabel(this);
    hint->setObjectName(QString::fromUtf8(kHintLineName));
    buttonLayout()->insertWidget(0, hint, 1);
    // Runs last, once the grid and the hint line are in place.
    load(QStringLiteral("<"), {NoteListColumn});
}

} // namespace fin
