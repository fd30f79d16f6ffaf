#pragma once
// "Histórico de Cobrança da Empresa": the window that writes the collection
// follow-up log of a partner (HISTCOBRANCA). No menu item opens it: the
// partner's credit situation card hands over the partner (and the marker
// "Consulta Situação") through the registered opener.
#include "queries/EntryWindow.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace fin {

class Dialect;
class Grid;
class GridModel;
class MaskedEdit;

// The entry fields as typed.
struct FollowUpEntry {
    QString type;             // txtTipoEmpresa
    QString code;             // txtCódigoEmpresa
    QString date;             // txtDataIni, "DD/MM/YYYY"
    QString time;             // txtInicio, "HH:MM"
    QString status;           // txtStatus
    QString responsible;      // txtResponsavel
    QString contact;          // txtContato
    QString subject;          // txtAssunto
    QString history;          // txtHistorico
    QString attachment;       // txtArqLog
    bool concluded = false;   // chkConcluido
};

// The key of a log row.
struct FollowUpKey {
    QString type, code;
    QDate date;
    QString time;             // "HHMM"
    bool operator==(const FollowUpKey&) const = default;
};

// The window's logic: its checks with their messages, statements, the log
// grid and the writes.
class MovRecAco {
public:
    MovRecAco();
    ~MovRecAco();

    // Grid columns of the log.
    enum Column { ColRegistro, ColHora, ColStatus, ColContato, ColAssunto, ColHistorico, ColAnexo, ColConcluido,
                  ColResponsavel, ColCadastro, ColAlteracao, ColConclusao };

    FollowUpEntry& entry() { return m_entry; }
    const FollowUpEntry& entry() const { return m_entry; }
    GridModel& log() const { return *m_log; }
    void useLog(GridModel* model);   // the view's grid takes the rows
    QString partnerName() const { return m_partnerName; }   // lblNomeEmpresa
    QString statusName() const { return m_statusName; }     // lblNomeStatus
    QString caller() const { return m_caller; }             // xChamada
    void setCaller(const QString& marker) { m_caller = marker; }

    // The typed hour as "HHMM"; empty when it is not a time.
    static QString hourDigits(const QString& typed);
    static QString paddedCode(const QString& typed);         // digits filled with "0" to five

    // Checks in the window's order; the first failure, its field and message
    // (the inactive partner's warning is shown and passes). `change`: the
    // duplicate check leaves out the chosen row's own key.
    EntryCheckFailure checkEntry(bool change);
    // The partner check alone (leaving the code field, a hand-over): fills
    // lblNomeEmpresa; empty message when fine.
    EntryCheckFailure checkPartner();

    // The statements (tests and the writes).
    QString logSql(const QString& type, const QString& code, const Dialect& dialect) const;
    QString insertSql(const Dialect& dialect, const QDateTime& now) const;
    QString updateSql(const FollowUpKey& key, bool wasConcluded, const Dialect& dialect, const QDateTime& now) const;
    QString deleteSql(const FollowUpKey& key, const Dialect& dialect) const;
    // The first log row of the partner before (after) the current one that has receivable documents.
    QString neighbourSql(bool forward, const QString& currentType, const QString& currentCode,
                         const Dialect& dialect) const;
    QString openDocumentsSql(const Dialect& dialect) const;   // F3 on the code

    // The partner's log into the grid; the chosen row is dropped.
    bool readLog();
    // A click on a row: its contact into the fields, the row chosen.
    void choose(int row);
    const ChosenRow& chosen() const { return m_chosen; }
    FollowUpKey keyOf(int row) const;
    // "&Limpar": the fields and the chosen row cleared (the partner stays).
    void clearEntry();

    // The buttons. Each gives true when it wrote; after a write the log is read
    // again and the entry fields cleared; a refused write leaves all as it was.
    bool include();
    bool change();
    bool remove();            // asks first
    // "A&nterior" / "&Próximo": the neighbouring partner and its log.
    bool previous() { return move(false); }
    bool next() { return move(true); }

    // The field of the last failed check (the view puts the focus there).
    QString failedField() const { return m_failedField; }

private:
    bool move(bool forward);
    bool write(const QString& sql, const EntryWriteMessages& messages);
    QList<EntryCheck> checks(bool change);

    FollowUpEntry m_entry;
    std::unique_ptr<GridModel> m_ownLog;
    GridModel* m_log;
    ChosenRow m_chosen;
    QString m_partnerName;
    QString m_statusName;
    QString m_caller;
    QString m_failedField;
    QString m_logType, m_logCode;   // the partner whose log the grid shows
};

class frmMovRecAco : public QWidget {
    Q_OBJECT
public:
    // `arguments`: "TipoEmpresa", "CodigoEmpresa" and "xChamada" of the caller.
    explicit frmMovRecAco(const QVariantMap& arguments = {}, QWidget* parent = nullptr);
    ~frmMovRecAco() override;

    MovRecAco& logic() const { return *m_logic; }
    Grid* grid() const { return m_grid; }
    QPushButton* button(const QString& name) const;
    // Widgets to the entry, and back.
    void readFields();
    void writeFields();

    void includeEntry();
    void changeEntry();
    void removeEntry();
    void showPrevious();
    void showNext();
    void clearEntry();
    // Double click on txtArqLog: the file dialog in the user's folder.
    void chooseAttachment();
    // Double click on an "Anexo" cell: the attachment through the desktop.
    bool openAttachment(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void afterCheck();
    void afterWrite(bool written);
    std::unique_ptr<MovRecAco> m_logic;
    QComboBox* m_type;
    QLineEdit* m_code;
    QLabel* m_partnerName;
    MaskedEdit* m_date;
    MaskedEdit* m_time;
    QLineEdit* m_status;
    QLabel* m_statusName;
    QLineEdit* m_responsible;
    QLineEdit* m_contact;
    QLineEdit* m_subject;
    QPlainTextEdit* m_history;
    QLineEdit* m_attachment;
    QCheckBox* m_concluded;
    QLineEdit* m_caller;
    QLabel* m_hint;
    Grid* m_grid;
    QHash<QString, QPushButton*> m_buttons;
};

} // namespace fin
