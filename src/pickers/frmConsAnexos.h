#pragma once
// The attachment paths of a document, as the title lists hand them over
// ("SELECT DOCUMENTO AS OBSERVACAO FROM DOCANEXOR ..."): frmConsHist's window
// under its own name.
#include "pickers/frmConsHist.h"

namespace fin {

class frmConsAnexos : public frmConsHist {
    Q_OBJECT
public:
    explicit frmConsAnexos(QWidget* caller = nullptr, QWidget* parent = nullptr);
};

} // namespace fin
