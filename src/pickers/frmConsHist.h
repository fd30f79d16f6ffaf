#pragma once
// The note viewers: the observation lines of an instalment or document
// (frmConsHist) and the attachment paths of a document (frmConsAnexos), one
// grid row per line of the handed statement's single column Observacao (a
// null as an empty line). Title: DialogCaption.
#include "pickers/ResultViewer.h"

namespace fin {

inline const QString NoteListColumn = QStringLiteral("Observacao");

class frmConsHist : public ResultViewer {
    Q_OBJECT
public:
    explicit frmConsHist(QWidget* caller = nullptr, QWidget* parent = nullptr);
};

} // namespace fin
