#pragma once
// The two dialog families share how they load: a statement's rows read by
// fixed aliases into a grid, up to the grid's capacity (FillGridFromSql,
// services/ModGrid.h). PickerDialog is the
// base of the pickers: a list `grdconsulta`, "&Cancelar" (`cmdFim`), a status
// label, and a double-click that writes the chosen value into the caller.
//
// Every picker works by keyboard the same way: it opens on its first filter
// field (the list when it has none); Enter in a filter field runs the search
// ("&Processar", `cmdConsultar`) and a search that lists rows hands the focus
// to the list on its first row; Enter on a row chooses it as a double-click
// does; Enter on a button presses it; Esc cancels. Tab goes through the
// filter fields, then the list, then the buttons, "&Cancelar" last. The
// focused field's hint shows in the hint line `lblComentário`.
#include "services/ModGrid.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QKeyEvent;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace fin {

class Grid;
class GridModel;

class PickerDialog : public QDialog {
    Q_OBJECT
public:
    // `caller`: the CallerForm (explicit; else the main window's active child).
    // The field to fill is the caller's focused control at this moment.
    explicit PickerDialog(QWidget* caller = nullptr, QWidget* parent = nullptr);

    QWidget* caller() const { return m_caller; }
    QWidget* callerField() const { return m_field; }
    Grid* grid() const { return m_grid; }
    GridModel* model() const;
    QLabel* statusLabel() const { return m_status; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Standard loading from the hand-over: title = DialogCaption, grid titles
    // from `gridFormat`, rows of DialogSql by `aliases`, columns fitted.
    int loadFromHandover(const QString& gridFormat, const QStringList& aliases,
                         const QString& capacityMessage = kCapacityPartial);
    // Loading of a picker that builds its own statement ("&Processar").
    int load(const QString& sql, const QStringList& aliases, const QString& capacityMessage = kCapacityNarrow);

    // Chooses the row as a double-click does: writeBack(), then closes. False
    // (and stays open) when the write-back failed.
    bool choose(int row);

    // The picker's search button "&Processar"; nullptr for the generic picker.
    QPushButton* searchButton() const;
    // The filter controls in tab order (fields, check boxes, option buttons).
    QList<QWidget*> filterControls() const;

    // Before the first showing: keyboard order and hints, widths from the
    // content (fields from their lengths, columns from their titles and first
    // rows, the hint line from the longest hint), the window sized to show its
    // list's columns within the screen.
    void setVisible(bool visible) override;

protected:
    // Writes the row's value into the caller. Default: the text of the first
    // column into callerField() (LookupWriteBack).
    virtual bool writeBack(int row);
    // Where subclasses put their filter frames and buttons (above the grid).
    QVBoxLayout* contentLayout() const { return m_layout; }

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepareKeyboard();
    void fitToContent();
    // The list takes the focus on its first row (when it has rows).
    void focusList();

    QWidget* m_caller;
    QWidget* m_field;
    Grid* m_grid;
    QLabel* m_status;
    QPushButton* m_cancel;
    QLabel* m_hint;
    QVBoxLayout* m_layout;
    QList<QWidget*> m_filters;
    bool m_prepared = false;
};

} // namespace fin
