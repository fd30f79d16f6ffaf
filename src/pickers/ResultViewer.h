#pragma once
// The base of the result viewers: a grid that a caller's drill-down fills
// through ScreenHandover. A viewer reads DialogCaption and DialogSql once,
// when it is created (load() from the subclass's constructor); what a caller
// does afterwards (a header replacement, a nested hand-over) never touches the
// rows already read.
#include "pickers/PickerDialog.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace fin {

class Grid;
class GridModel;

class ResultViewer : public QDialog {
    Q_OBJECT
public:
    enum class Title {
        Caption,             // DialogCaption alone
        CaptionWithSuffix,   // DialogCaption + ScreenCaptionSuffix()
    };

    // `backText`: "&Voltar", "&Cancelar" or "&Fim"; `printable` adds "&Imprimir".
    explicit ResultViewer(QWidget* caller = nullptr, const QString& backText = QStringLiteral("&Voltar"),
                          bool printable = false, QWidget* parent = nullptr);

    QWidget* caller() const { return m_caller; }
    Grid* grid() const { return m_grid; }
    GridModel* model() const;
    QPushButton* backButton() const { return m_back; }
    QPushButton* printButton() const { return m_print; }   // nullptr when not printable

    // The caption and statement this viewer read at load().
    QString loadedCaption() const { return m_caption; }
    QString loadedSql() const { return m_sql; }

    // Replaces the column titles by a grid format string; rows and their
    // formatting stay as loaded. Extra entries are ignored.
    void setHeaderFormat(const QString& format);

    // Opening with a typed key: the opener writes its own window name and the
    // key into hidden fields of the viewer (by name), and the viewer reads them
    // back from itself, never from the caller's fields.
    void setHiddenValues(const QList<std::pair<QString, QString>>& fields);
    QString hiddenValue(const QString& name) const;

    // A header of caption and value labels over the grids, and further grids
    // under their titles (the first grid, grid(), comes first).
    QLabel* addHeaderValue(const QString& name, const QString& caption);
    void setGridTitle(const QString& title);
    Grid* addGrid(const QString& name, const QString& title, const QString& format);

protected:
    // Standard loading: reads DialogCaption and DialogSql, titles the window,
    // sets the default columns from `gridFormat` and reads the rows by
    // `aliases` (null as blank). Subclasses with typed columns set them on
    // model() and call loadRows() instead.
    int load(const QString& gridFormat, const QStringList& aliases, Title title = Title::Caption,
             const QString& capacityMessage = kCapacityPartial);
    // Reads DialogCaption / DialogSql and titles the window only.
    void readHandover(Title title = Title::Caption);
    int loadRows(const QStringList& aliases, const QString& capacityMessage = kCapacityPartial);
    QVBoxLayout* contentLayout() const { return m_layout; }
    QHBoxLayout* buttonLayout() const { return m_buttons; }

private:
    QWidget* m_caller;
    Grid* m_grid;
    QPushButton* m_back;
    QPushButton* m_print = nullptr;
    QVBoxLayout* m_layout;
    QVBoxLayout* m_more;
    QHBoxLayout* m_buttons;
    QGridLayout* m_header = nullptr;
    QLabel* m_gridTitle = nullptr;
    QString m_caption;
    QString m_sql;
};

} // namespace fin
