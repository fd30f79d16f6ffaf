#pragma once
// Sign-in: the user picks a connection, types user and password, picks a
// company and enters the main window. `SignIn` is the logic, testable without
// a display; `MDIMainLog` is its window.
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QDate>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QComboBox;
class QListWidget;
class QPushButton;

namespace fin {

class SignIn {
public:
    enum class Field { None, Connection, User, Password, Company };
    enum class Outcome { Entered, Refused, Locked };   // Locked: attempts exhausted, the program ends

    SignIn();

    // 1. The settings files to offer; "Não existem opções de Conexão. Contacte o
    //    Suporte do Aplicativo" when there is none.
    QStringList loadConnections();
    // 2. Reads the chosen file and connects; `hint` receives the hint-line texts.
    bool chooseConnection(const QString& fileName, const std::function<void(const QString&)>& hint = {});
    bool connected() const;

    // 3. The normalised user code, or empty with "Nome não pode estar em branco".
    QString checkUser(const QString& typed);
    // 4. CheckPasswordText.
    bool checkPassword(const QString& typed);
    // 5. The user's companies; "Usuário não possui permissão de acesso cadastrada."
    //    when none (and "É necessário selecionar uma conexão." before a connection).
    std::optional<QStringList> companies(const QString& user);

    // Steps 3 to 12 for the typed values. When the password must be renewed,
    // `changePassword(user)` runs (the dialog); sign-in goes on only when it gives true.
    // On success the session is filled, the version recorded, and Entered returned.
    Outcome enter(const QString& user, const QString& password, const QString& company,
                  const std::function<bool(const QString& user)>& changePassword);

    // The field a refused step puts the focus back into.
    Field failedField() const { return m_failed; }
    int failedAttempts() const { return m_attempts; }
    // Name of the chosen company (lblNomeEmpresa) after a successful enter().
    QString companyName() const { return m_companyName; }

    static int attemptLimit();      // program setting "Senha/Tentativas", default 3
    static int monthsValid();       // program setting "Senha/MesesValidade", default 3
    // True when a stored renewal date ("YYYYMMDD") demands a new password at `today`.
    static bool mustRenew(const QString& renewal, const QDate& today, int months);

private:
    Outcome refuse(Field f, const QString& message, bool countsAsAttempt);
    Field m_failed = Field::None;
    int m_attempts = 0;
    QString m_companyName;
};

class MDIMainLog : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIMainLog(QWidget* parent = nullptr);
    SignIn& logic() { return m_logic; }

    // The connection list and fields, reachable by tests by object name too.
    QListWidget* flConexao;
    QLineEdit* txtNome;
    QLineEdit* txtSenha;
    QComboBox* cboEmpresa;
    QPushButton* cmdAlterarSenha;
    QLabel* lblNomeEmpresa;
    QLabel* lblComentario;

    // Actions of the window, as the keys and buttons trigger them.
    void connectSelected();          // double click / Enter in flConexao
    void userEntered();              // Enter in txtNome
    void passwordEntered();          // Enter in txtSenha: fills the company list
    void companyEntered();           // Enter / choice in cboEmpresa: signs in
    void changePassword();           // cmdAlterarSenha

signals:
    // The main window was shown and this window hidden.
    void entered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusField(SignIn::Field field);
    // Field and hint-line widths from what they hold (the connection names included).
    void fitFields();
    bool runPasswordDialog(const QString& user);
    void openSettingsEditor();
    SignIn m_logic;
};

} // namespace fin
