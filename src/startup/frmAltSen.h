#pragma once
// Password change of a user: the current password, the new one with the
// suite's rules, and the update of GRLAMATR in a transaction.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QLabel;

namespace fin {

class PasswordChange {
public:
    explicit PasswordChange(const QString& user);
    // Enter in "Senha Atual": the stored password of the user must match.
    bool checkCurrent(const QString& typed);
    // Enter in "Nova Senha": the rules in their order, each with its message.
    bool checkNew(const QString& typed);
    // "&Confirma": checks both and writes the new hash and the server date as renewal.
    bool confirm(const QString& current, const QString& fresh);

private:
    QString m_user;       // padded to its width
    QString m_current;    // the current password once checked
};

class frmAltSen : public QDialog {
    Q_OBJECT
public:
    explicit frmAltSen(const QString& user, QWidget* parent = nullptr);
    QLineEdit* txtSenhaAnterior;
    QLineEdit* txtSenhaAtual;
    QPushButton* cmdConfirma;
    QPushButton* cmdFim;
    QPushButton* cmdVerSN;
    QLabel* lblComentario;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PasswordChange m_logic;
};

} // namespace fin
