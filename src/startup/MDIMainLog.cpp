/*
 * Signs a user in and then opens the main window. SignIn holds the rules and the database work and
 * notes in m_failed which field to correct; MDIMainLog holds the widgets, hands the typed texts
 * over and moves the focus to the field that was refused. The usual path is connection, user,
 * password, company, with Enter leading from one step to the next. enter() repeats the user,
 * password and company checks from the texts, so it does not rely on the earlier steps having run.
 * Both classes work on the shared session(), which must have a database before companies can be
 * listed.
 */
#include "startup/MDIMainLog.h"

#include "platform/Messages.h"
#include "services/ModCMDFoc.h"
#include "services/ModConec.h"
#include "services/ModConverte.h"
#include "services/ModSistema.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "shell/mdiMain.h"
#include "startup/frmAltSen.h"
#include "startup/FieldWidths.h"
#include "startup/frmConfiguracao.h"
#include "startup/modGeral.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace fin {

namespace {

void warn(const QString& text, const QString& title = {}) { showMessage(text, MsgIcon::Warning, title); }

constexpr const char* kHint = kHintProperty;

// The hint-line texts while a connection opens.
QString connectingText(const QString& fileName)
{
    // fitFields measures this same text for each connection, so the hint line is sized for what
    // will really be shown.
    return QStringLiteral("Conectando ao Servidor de Banco de Dados ") + fileName + QStringLiteral(". Aguarde...");
}
const QString kLoadingText = QStringLiteral("Carregando programa. Aguarde...");

// EMPRESA.Nome holds up to 60 characters.
constexpr int kCompanyNameLength = 60;

} // namespace

// ---------------------------------------------------------------- logic

SignIn::SignIn() = default;

// At least 1: a setting of 0, or one that is not a number, makes the first counted refusal lock
// the sign-in.
int SignIn::attemptLimit() { return qMax(1, ProgramSettings::value(QStringLiteral("Senha/Tentativas"), 3).toInt()); }

// A negative setting becomes 0, and with 0 months a password renewed today still holds while
// yesterday's has expired.
int SignIn::monthsValid() { return qMax(0, ProgramSettings::value(QStringLiteral("Senha/MesesValidade"), 3).toInt()); }

// With 3 months, a renewal exactly 3 months old still holds and one a day older has expired. Eight
// zeros ask for a renewal whatever the period.
bool SignIn::mustRenew(const QString& renewal, const QDate& today, int months)
{
    const QString r = renewal.trimmed();
    if (r == QLatin1String("00000000"))
        return true;
    const QDate d = QDate::fromString(r, QStringLiteral("yyyyMMdd"));
    // An unreadable renewal date is treated as expired: the password is renewed.
    return !d.isValid() || d < today.addMonths(-months);
}

QStringList SignIn::loadConnections()
{
    const QStringList files = connectionFiles();
    if (files.isEmpty())
        warn(QStringLiteral("Não existem opções de Conexão. Contacte o Suporte do Aplicativo"));
    return files;
}

bool SignIn::connected() const { return session().database != nullptr; }

// A file that fails to load returns before the current database is dropped. Once it has been
// dropped, a failed opening does not go back to it. `hint` may be empty; it receives the progress
// texts.
bool SignIn::chooseConnection(const QString& fileName, const std::function<void(const QString&)>& hint)
{
    const auto say = [&](const QString& text) { if (hint) hint(text); };
    if (!LoadConnectionFile(fileName)) {
        m_failed = Field::Connection;
        return false;
    }
    say(connectingText(fileName));
    // connected() goes by this pointer, so the previous connection must not linger while the new
    // one is being opened.
    session().setDatabase(nullptr);
    if (!OpenSessionDatabase()) {
        say(QString());
        m_failed = Field::Connection;
        return false;
    }
    say(kLoadingText);
    return true;
}

// An empty result means refused, with the warning shown and m_failed set. Otherwise callers go on
// with the normalised name returned here, not with the typed one.
QString SignIn::checkUser(const QString& typed)
{
    const QString user = NormalizeInput(typed);
    if (user.isEmpty()) {
        warn(QStringLiteral("Nome não pode estar em branco"));
        m_failed = Field::User;
    }
    return user;
}

bool SignIn::checkPassword(const QString& typed)
{
    if (CheckPasswordText(typed))
        return true;
    m_failed = Field::Password;
    return false;
}

// No value means refused: the message has been shown and m_failed is set, so the caller has only
// to move the focus. A list that is returned holds at least one company.
std::optional<QStringList> SignIn::companies(const QString& user)
{
    if (!connected()) {
        warn(QStringLiteral("É necessário selecionar uma conexão."));
        m_failed = Field::Connection;
        return std::nullopt;
    }
    try {
        const QStringList list = permittedCompanies(user);
        if (list.isEmpty()) {
            warn(QStringLiteral("Usuário não possui permissão de acesso cadastrada."));
            m_failed = Field::User;
            return std::nullopt;
        }
        return list;
    } catch (const DbError& e) {
        ShowError(e);
        // No field can mend a database error, so the focus stays where it is.
        m_failed = Field::None;
        return std::nullopt;
    }
}

// The way out for refusals inside enter() once its first checks have passed. An empty message
// shows nothing here. With a limit of 3 and no earlier failures, two counted refusals give Refused
// and the third gives Locked; the count runs on when another user name is typed.
SignIn::Outcome SignIn::refuse(Field f, const QString& message, bool countsAsAttempt)
{
    m_failed = f;
    if (!message.isEmpty())
        warn(message);
    if (countsAsAttempt && ++m_attempts >= attemptLimit()) {
        warn(QStringLiteral("Usuário não autorizado, número de tentativas excedido."), QStringLiteral("Sinto muito!!!"));
        return Outcome::Locked;
    }
    return Outcome::Refused;
}

// Stops at the first check that fails. Only an unknown or inactive user and a wrong password count
// as attempts; blank fields, company errors and database errors do not. `changePassword` is called
// for an expired password and tells whether it was changed.
SignIn::Outcome SignIn::enter(const QString& typedUser, const QString& password, const QString& typedCompany,
                              const std::function<bool(const QString&)>& changePassword)
{
    m_failed = Field::None;
    const QString user = checkUser(typedUser);
    if (user.isEmpty())
        return Outcome::Refused;
    if (!checkPassword(password))
        return Outcome::Refused;
    if (!companies(user))
        return Outcome::Refused;
    const QString company = checkCompanyCode(typedCompany);
    if (company.isEmpty())
        return refuse(Field::Company, {}, false);

    SessionParams& p = session();
    // Kept so that the catch below can undo a session filled only in part, for instance when
    // LoadUserParams throws after the user and company are set. The refusals by return come before
    // this method's first assignment and need no undoing.
    const SessionParams before = p;
    try {
        Database& db = p.db();
        QString stored, renewal;
        {
            // The inner block destroys this recordset before the password dialog and the company
            // query run; only the two strings outlive it.
            Recordset rs = db.query(QStringLiteral("SELECT AMATR_MATRICULA AS NOME, AMATR_SENHA AS SENHA, "
                                                   "AMATR_RENOVA AS DATARENOVA, AMATR_STS_ATIVA AS ATIVO "
                                                   "FROM GRLAMATR WHERE AMATR_MATRICULA = ?"),
                                    {storedCode("GRLAMATR", "AMATR_MATRICULA", user)});
            // An inactive user is refused as one not registered.
            if (!rs.next() || rs.text(QStringLiteral("ATIVO")).trimmed() != QLatin1String("S"))
                return refuse(Field::User, QStringLiteral("Usuário não cadastrado"), true);
            stored = rs.text(QStringLiteral("SENHA"));
            renewal = rs.text(QStringLiteral("DATARENOVA"));
        }
        // Checked before the expiry, so a wrong password counts as an attempt even when the stored
        // one has expired too.
        if (!VerifyPassword(password, stored))
            return refuse(Field::Password, QStringLiteral("Senha inválida do usuário "), true);

        const QDateTime now = GetServerDateTime();
        // Without a valid date the expiry cannot be judged, so the entry is refused, but not
        // counted.
        if (!now.isValid())
            return refuse(Field::None, {}, false);
        if (mustRenew(renewal, now.date(), monthsValid())) {
            warn(QStringLiteral("Senha expirou e deverá ser alterada "));
            // With no callback, or when it gives false, an expired password bars the entry. After
            // a change the sign-in carries on without comparing the typed password again.
            if (!changePassword || !changePassword(user))
                return refuse(Field::Password, {}, false);
        }

        // Binds both the user and the company, so a code typed into the editable box is checked
        // against the database and not merely against the list offered.
        Recordset rs = db.query(companyRowSql(true, true),
                                {storedCode("PERMISSAO", "Matricula", user), storedCode("PERMISSAO", "CodigoEmp", company)});
        if (!rs.next())
            return refuse(Field::Company, QStringLiteral("Empresa não cadastrada"), false);
        p.UserId = user;
        p.CompanyCode = company;
        FillCompanyFields(p, rs);
        LoadUserParams();
    } catch (const DbError& e) {
        p = before;
        ShowError(e);
        return refuse(Field::None, {}, false);
    }
    // Reached only when the whole try block succeeded, so a refused entry leaves the earlier name
    // in place.
    m_companyName = p.CompanyName;
    RecordProgramVersion(programCode());
    return Outcome::Entered;
}

// ---------------------------------------------------------------- window

MDIMainLog::MDIMainLog(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIMainLog"));
    setWindowTitle(programTitle() + QStringLiteral(" - Versão ") + ProgramVersionText());

    QAction* configure = menuBar()->addAction(QStringLiteral("&Configurar"));
    configure->setObjectName(QStringLiteral("mnuConfig"));
    connect(configure, &QAction::triggered, this, &MDIMainLog::openSettingsEditor);
    QAction* quit = menuBar()->addAction(QStringLiteral("&Sair"));
    quit->setObjectName(QStringLiteral("mnuSai"));
    // quit() ends the event loop outright instead of relying on this being the last window to
    // close.
    connect(quit, &QAction::triggered, this, [this] { close(); QCoreApplication::quit(); });

    auto* box = new QGroupBox(QStringLiteral("Identificação do Usuário "));
    auto* form = new QFormLayout(box);
    // These widgets are created without a parent; the form layout gives them to `box` when addRow
    // takes them.
    flConexao = new QListWidget;
    flConexao->setObjectName(QStringLiteral("flConexao"));
    flConexao->setMaximumHeight(120);
    txtNome = new QLineEdit;
    txtNome->setObjectName(QStringLiteral("txtNome"));
    txtNome->setMaxLength(15);
    txtNome->setProperty(kHint, QStringLiteral("Informe o seu nome/matrícula (até 15 caracteres)"));
    txtSenha = new QLineEdit;
    txtSenha->setObjectName(QStringLiteral("txtSenha"));
    txtSenha->setMaxLength(8);
    txtSenha->setEchoMode(QLineEdit::Password);
    txtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // "*" per character
    txtSenha->setProperty(kHint, QStringLiteral("Informe a sua senha (até 8 caracteres)"));
    cboEmpresa = new QComboBox;
    cboEmpresa->setObjectName(QStringLiteral("cboEmpresa"));
    // Must come first: a combo box has a line edit, and can take a validator, only once it is
    // editable.
    cboEmpresa->setEditable(true);
    cboEmpresa->setInsertPolicy(QComboBox::NoInsert);
    cboEmpresa->lineEdit()->setMaxLength(2);
    // Lets through nothing, one digit or two; whether the code will do is decided by
    // checkCompanyCode in enter().
    cboEmpresa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), cboEmpresa));
    cboEmpresa->setProperty(kHint, QStringLiteral("Informe o Código da empresa (Até 2 dígitos)"));
    cmdAlterarSenha = new QPushButton(QStringLiteral("Alterar Senha"));
    cmdAlterarSenha->setObjectName(QStringLiteral("cmdAlterarSenha"));
    cmdAlterarSenha->setProperty(kHint, QStringLiteral("Alterar Senha do usuário"));
    lblNomeEmpresa = new QLabel;
    lblNomeEmpresa->setObjectName(QStringLiteral("lblNomeEmpresa"));
    form->addRow(QStringLiteral("Conexão"), flConexao);
    form->addRow(QStringLiteral("Nome"), txtNome);
    form->addRow(QStringLiteral("Senha"), txtSenha);
    form->addRow(QStringLiteral("Empresa"), cboEmpresa);
    form->addRow(QString(), lblNomeEmpresa);
    form->addRow(QString(), cmdAlterarSenha);

    lblComentario = new QLabel;
    lblComentario->setObjectName(QStringLiteral("lblComentário"));
    lblComentario->setFrameShape(QFrame::StyledPanel);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(box);
    layout->addWidget(lblComentario);
    setCentralWidget(central);

    // The combo box takes the focus itself and passes its focus events to its line
    // edit directly, so the hint is watched on the combo box and Enter on the line edit.
    for (QWidget* w : {static_cast<QWidget*>(txtNome), static_cast<QWidget*>(txtSenha), static_cast<QWidget*>(cboEmpresa),
                       static_cast<QWidget*>(cboEmpresa->lineEdit()), static_cast<QWidget*>(cmdAlterarSenha)})
        w->installEventFilter(this);
    connect(flConexao, &QListWidget::itemActivated, this, &MDIMainLog::connectSelected);
    connect(txtNome, &QLineEdit::returnPressed, this, &MDIMainLog::userEntered);
    connect(txtSenha, &QLineEdit::returnPressed, this, &MDIMainLog::passwordEntered);
    // Picking an entry signs in at once, as Enter does. The signal is not sent for changes made by
    // code, so passwordEntered can fill the box without starting a sign-in.
    connect(cboEmpresa, &QComboBox::activated, this, &MDIMainLog::companyEntered);
    connect(cmdAlterarSenha, &QPushButton::clicked, this, &MDIMainLog::changePassword);

    flConexao->addItems(m_logic.loadConnections());
    // Only preselects the row; the connection is opened when the user activates it.
    if (flConexao->count() > 0)
        flConexao->setCurrentRow(0);
    fitFields();
}

// Needs the connection list filled, because each file name is part of a text the hint line may
// have to show. It runs again after the settings editor, which may have brought longer names.
void MDIMainLog::fitFields()
{
    fitCodeField(txtNome, 15);
    fitCodeField(txtSenha, 8);
    fitCodeField(cboEmpresa, 2);
    fitTextField(lblNomeEmpresa, kCompanyNameLength);
    QStringList connecting{kLoadingText};
    for (int i = 0; i < flConexao->count(); ++i)
        connecting << connectingText(flConexao->item(i)->text());
    fitHintLine(lblComentario, this, connecting);
}

bool MDIMainLog::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* w = qobject_cast<QWidget*>(watched);
    // Events of the inner line edit are treated as the combo box's, which carries the hint and
    // leads to the company step.
    QWidget* owner = (w == cboEmpresa->lineEdit()) ? cboEmpresa : w;
    if (event->type() == QEvent::FocusIn && owner)
        ControlGotFocus(owner->property(kHint).toString(), this);
    else if (event->type() == QEvent::FocusOut)
        ControlLostFocus(this);
    else if (event->type() == QEvent::KeyPress && owner == cboEmpresa) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            companyEntered();
            // Swallowed, so that the combo box does not handle the same Enter and possibly report
            // an activated entry, which would start a second sign-in. The focus events above are
            // only observed and pass on.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Selecting the refused text lets the user type over it. None moves nothing.
void MDIMainLog::focusField(SignIn::Field field)
{
    switch (field) {
    case SignIn::Field::Connection: flConexao->setFocus(); break;
    case SignIn::Field::User: txtNome->setFocus(); txtNome->selectAll(); break;
    case SignIn::Field::Password: txtSenha->setFocus(); txtSenha->selectAll(); break;
    case SignIn::Field::Company: cboEmpresa->setFocus(); cboEmpresa->lineEdit()->selectAll(); break;
    case SignIn::Field::None: break;
    }
}

void MDIMainLog::connectSelected()
{
    QListWidgetItem* item = flConexao->currentItem();
    if (!item) {
        warn(QStringLiteral("É necessário selecionar uma conexão."));
        return;
    }
    const bool ok = m_logic.chooseConnection(item->text(), [this](const QString& text) {
        lblComentario->setText(text);
        // Opening the database keeps the event loop waiting, so the text is painted now; setText
        // alone would show it only afterwards.
        lblComentario->repaint();
    });
    if (ok) {
        // The companies and the name shown came from the previous connection.
        cboEmpresa->clear();
        lblNomeEmpresa->clear();
        focusField(SignIn::Field::User);
    } else {
        focusField(SignIn::Field::Connection);
    }
}

void MDIMainLog::userEntered()
{
    const QString user = m_logic.checkUser(txtNome->text());
    if (user.isEmpty())
        return focusField(SignIn::Field::User);
    txtNome->setText(user);
    focusField(SignIn::Field::Password);
}

// Checks the name again, as Enter may be pressed here without having been pressed in the name
// field. The comparison with the stored password is made in enter(), once a company is chosen.
void MDIMainLog::passwordEntered()
{
    const QString user = m_logic.checkUser(txtNome->text());
    if (user.isEmpty())
        return focusField(SignIn::Field::User);
    if (!m_logic.checkPassword(txtSenha->text()))
        return focusField(SignIn::Field::Password);
    const auto list = m_logic.companies(user);
    if (!list)
        return focusField(m_logic.failedField());
    cboEmpresa->clear();
    cboEmpresa->addItems(*list);
    // Row 0 exists, since companies() does not return an empty list.
    cboEmpresa->setCurrentIndex(0);
    focusField(SignIn::Field::Company);
}

// Refused leaves the window open for another try, Locked ends the program, and Entered hands over
// to a new main window.
void MDIMainLog::companyEntered()
{
    const SignIn::Outcome outcome = m_logic.enter(txtNome->text(), txtSenha->text(), cboEmpresa->currentText(),
                                                  [this](const QString& user) { return runPasswordDialog(user); });
    if (outcome == SignIn::Outcome::Locked) {
        close();
        // Exit code 1 sets a locked sign-in apart from the menu's quit, which ends with 0.
        QCoreApplication::exit(1);
        return;
    }
    if (outcome == SignIn::Outcome::Refused)
        return focusField(m_logic.failedField());
    lblNomeEmpresa->setText(m_logic.companyName());
    cboEmpresa->setEditText(session().CompanyCode);
    // Has no parent and deletes itself on closing; its destruction in turn deletes this window.
    auto* main = new mdiMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    // The sign-in window stays loaded, hidden, until the main window closes.
    connect(main, &QObject::destroyed, this, &QObject::deleteLater);
    // Hidden first: the main window's activation may show the user's notifications.
    hide();
    main->showMaximized();
    // Called directly rather than left to the window system's activation event, so the caption and
    // menu authorisations are set before entered() is emitted. A later activation event simply
    // runs it again.
    main->activate();
    emit entered();
}

void MDIMainLog::changePassword()
{
    if (!m_logic.connected()) {
        warn(QStringLiteral("É necessário selecionar uma conexão."));
        return focusField(SignIn::Field::Connection);
    }
    const QString user = m_logic.checkUser(txtNome->text());
    if (user.isEmpty())
        return focusField(SignIn::Field::User);
    // The result is not needed here: changed or not, the user remains at the sign-in window.
    runPasswordDialog(user);
}

bool MDIMainLog::runPasswordDialog(const QString& user)
{
    frmAltSen dialog(user, this);
    // Only an accepted dialog counts as a change, so closing it during enter() refuses the entry.
    return dialog.exec() == QDialog::Accepted;
}

void MDIMainLog::openSettingsEditor()
{
    frmConfiguracao editor(this);
    editor.exec();
    // Remembered by name, because row numbers may shift when the list is rebuilt.
    const QString current = flConexao->currentItem() ? flConexao->currentItem()->text() : QString();
    flConexao->clear();
    // Read directly, without loadConnections(), so an empty list brings no warning here. The
    // session's open database is not touched.
    flConexao->addItems(connectionFiles());
    const auto found = flConexao->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        flConexao->setCurrentItem(found.first());
    fitFields();
}

} // namespace fin
