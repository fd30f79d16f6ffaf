#pragma once
// The Qt view of a record browser: the key fields (line edits, or a drop-down
// for a field with choices) with their hints, the shown values as read-only
// labels in their groups, the multi-line boxes, the grids with their titles,
// "&Anterior", "&Próximo", the browser's own buttons, "&Imprimir", "&Limpar"
// and "&Fim", and the hint line. It maps widgets to the logic: a field left is
// checked (its message, the focus back), the last key field left with a value
// (or Enter in any key field) loads, a step writes the loaded key back. The
// buttons that act on the record are disabled until one is loaded.
#include "queries/RecordBrowser.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace fin {

class Grid;

class RecordBrowserView : public QWidget {
    Q_OBJECT
public:
    explicit RecordBrowserView(std::unique_ptr<RecordBrowser> logic, QWidget* parent = nullptr);
    ~RecordBrowserView() override;

    RecordBrowser& browser() const { return *m_logic; }

    // The key as the fields hold it now.
    QStringList screenKey() const;
    void setScreenKey(const QStringList& key);
    QWidget* keyWidget(int index) const { return m_keys.value(index); }
    QLabel* shownLabel(const QString& name) const { return m_labels.value(name); }
    Grid* browserGrid(const QString& name) const { return m_grids.value(name); }
    QPushButton* button(const QString& name) const;

    // The button handlers.
    bool loadTyped();
    bool stepTo(StepDirection direction);
    void clearAll();
    void printSheet();

signals:
    // After a load or step changed the record, and after a clear.
    void recordChanged();

protected:
    // A browser button was pressed (only while a record is loaded).
    virtual void buttonPressed(const QString& name) {}
    // Enables the record buttons; subclasses refine (a button that needs rows).
    virtual void refreshButtons();
    void refresh();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void leaveField(int index);
    QString keyText(int index) const;
    void setKeyText(int index, const QString& text);

    std::unique_ptr<RecordBrowser> m_logic;
    QList<QWidget*> m_keys;
    QHash<QWidget*, QString> m_hints;
    QHash<QString, QLabel*> m_labels;
    QHash<QString, QPlainTextEdit*> m_boxes;
    QHash<QString, Grid*> m_grids;
    QHash<QString, QPushButton*> m_buttons;
    QStringList m_recordButtons;
    QLabel* m_hint = nullptr;
    bool m_activated = false;
    bool m_busy = false;
};

} // namespace fin
