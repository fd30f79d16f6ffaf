#pragma once
// The Qt views of the two screen families. A view builds the parameter panel
// from its screen's declarations (one widget per declared field, named as the
// field), the standard buttons with their hints and the hint line
// `lblComentário`; it maps widgets to parameters before each run and back
// after "&Limpar", shows hints on focus, handles F1 (help), F2 (F2Lookup) and
// Esc (stops a print run) at window level, and records itself in
// ScreenHandover when activated.
//
// A screen's view is usually just:
//   class frmConRecPos : public QueryScreenView {
//   public: explicit frmConRecPos(QWidget* parent = nullptr)
//       : QueryScreenView(std::make_unique<ConRecPos>(LedgerSide::receivable()), parent) {}
//   };
// Widgets of its own go into panelLayout() and are registered with addField().
#include "pickers/DialogConventions.h"
#include "queries/ScreenDefinition.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <memory>
#include <utility>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace fin {

class Grid;
class QueryScreen;
class ScreenLogic;

class ScreenView : public QWidget, public LookupSource {
    Q_OBJECT
public:
    ~ScreenView() override;

    ScreenLogic& logic() const { return *m_logic; }

    // The widget of a declared field (a range end, txtMoeda, txtInicial, a
    // text field; check and option groups as "chkTipoRec(0)", "optData(1)").
    QWidget* field(const QString& name) const;
    QLabel* hintLine() const { return m_hint; }
    QLabel* basisLabel() const { return m_basisLabel; }   // lblDataInicial; nullptr without a period

    // Widgets to parameters, and back.
    void readFields();
    void writeFields();
    // The parameters as the widgets hold them now.
    ScreenParams fieldValues() const;

    // Registers a screen's own widget: its hint on focus, window-level keys, and
    // (when `parameter` is true) its text mapped to the parameter of its object name.
    void addField(QWidget* widget, const QString& hint, bool parameter = true);

    // Window-level keys; true when handled (F1, F2, Esc while printing).
    bool handleKey(int key);

    std::optional<CodeLookup> codeLookup(const QString& fieldKey) const override;
    std::optional<SecondLookup> secondLookup(const QString& fieldKey) const override;

    // "&Limpar" and "&Imprimir" of both families.
    void clearScreen();
    void printScreen();
    // After a check's message: the cursor in the field it named, its text selected.
    void focusFailedField();

protected:
    ScreenView(std::unique_ptr<ScreenLogic> logic, QWidget* parent);
    // Where screens add their own widgets: the panel's grid (rows below the declared fields).
    QGridLayout* panelLayout() const { return m_panel; }
    QVBoxLayout* mainLayout() const { return m_main; }
    QHBoxLayout* buttonLayout() const { return m_buttons; }
    QPushButton* addButton(const QString& name, const QString& text, const QString& hint);
    // The hint of a field, current (date hints follow the chosen basis).
    QString hintFor(QWidget* widget) const;
    // Called after writeFields / a basis change: lblDataInicial and whatever a screen shows.
    virtual void refreshLabels();
    void followOption(const QString& group);
    bool m_writingFields = false;

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildPanel();
    void watch(QWidget* widget);
    void checkOnLeave(QWidget* widget);
    static void selectField(QWidget* widget);
    // The check box whose hint follows the panel (CheckGroup::boxHint), with its index; none: {nullptr, -1}.
    std::pair<const CheckGroup*, int> followingBox(const QWidget* widget) const;
    bool followsPanel(const QWidget* widget) const { return followingBox(widget).first != nullptr; }
    void tick(const QString& group, int index, bool on);
    void closeWindow();

    std::unique_ptr<ScreenLogic> m_logic;
    QVBoxLayout* m_main;
    QGridLayout* m_panel;
    QVBoxLayout* m_side;      // option and check groups, beside the range fields
    QHBoxLayout* m_buttons;
    QLabel* m_hint;
    QLabel* m_basisLabel = nullptr;
    QHash<QString, QWidget*> m_fields;
    QHash<QWidget*, QString> m_hints;
    QHash<QWidget*, QString> m_rangeOf;   // a range field: its pair's stem
    QHash<QString, QLabel*> m_rangeLabels; // a pair's caption, by stem
    QWidget* m_firstField = nullptr;      // where the window opens
    QList<QWidget*> m_ownParams;
    bool m_activated = false;

    friend class QueryScreenView;
    friend class ReportScreenView;
};

class QueryScreenView : public ScreenView {
    Q_OBJECT
public:
    QueryScreenView(std::unique_ptr<QueryScreen> logic, QWidget* parent = nullptr);

    QueryScreen& queryLogic() const;
    Grid* grid() const { return m_grid; }
    QLabel* totalLabel(int index) const { return m_totalLabels.value(index); }
    // grdConsultaT when the screen declares a totals grid; nullptr otherwise.
    Grid* totalsGrid() const { return m_totalsGrid; }
    // The grid widget of a named grid; the label of a figure.
    Grid* namedGrid(const QString& name) const { return m_namedGrids.value(name); }
    QLabel* figureLabel(const QString& field) const { return m_figureLabels.value(field); }

    // The button handlers.
    void runQuery();
    void exportGrid();

protected:
    void refreshLabels() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTotalsGrid();
    void refreshSorting();

    Grid* m_grid;
    Grid* m_totalsGrid = nullptr;
    QList<QLabel*> m_totalLabels;
    QHash<QString, Grid*> m_namedGrids;
    QHash<QString, QLabel*> m_figureLabels;
};

} // namespace fin
