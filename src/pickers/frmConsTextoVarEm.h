#pragma once
// One long text shown whole in a read-only text area (an e-mail's body, a
// service description): the first column of the first row of DialogSql.
// Title: DialogCaption.
#include "pickers/ResultViewer.h"

class QPlainTextEdit;

namespace fin {

// The stored text made readable in a multi-line area: every line break form
// (CR LF, CR, LF) becomes one line break, other control characters but the
// tab become blanks, and the blanks at the end of each line are dropped.
QString ReadableText(const QString& text);
// The first column of the first row of the statement, made readable; empty
// when there is no row. Errors go to ShowError.
QString LoadVariableText(const QString& sql);

class frmConsTextoVarEm : public ResultViewer {
    Q_OBJECT
public:
    explicit frmConsTextoVarEm(QWidget* caller = nullptr, QWidget* parent = nullptr);
    QPlainTextEdit* textArea() const { return m_text; }

private:
    QPlainTextEdit* m_text;
};

} // namespace fin
