/*
 * Changes a user's password: PasswordChange does the checks and the database write, and frmAltSen
 * is the modal dialog that feeds it the typed texts. Enter in a field runs that field's check and
 * moves the focus on, while the confirm button runs both checks again before it writes, so the
 * result does not depend on Enter having been pressed. The verified current password stays in
 * m_current for the comparison with the new one, so checkCurrent has to run before checkNew. The
 * dialog is accepted only after the commit.
 */
#include "startup/frmAltSen.h"

#include "platform/Messages.h"
#include "services/ModCMDFoc.h"
#include "services/ModConec.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"
#include "startup/FieldWidths.h"
#include "startup/modGeral.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace fin {

namespace {

void warn(const QString& text) { showMessage(text, MsgIcon::Warning); }

// Stops at the first character of text that occurs in chars; an empty text gives false.
bool containsAny(const QString& text, QLatin1String chars)
{
    for (const QChar c : text)
        if (QLatin1String(chars).contains(c))
            return true;
    return false;
}

constexpr const char* kHint = kHintProperty;

} // namespace

// ---------------------------------------------------------------- logic

PasswordChange::PasswordChange(const QString& user) : m_user(storedCode("GRLAMATR", "AMATR_MATRICULA", user)) {}

bool PasswordChange::checkCurrent(const QString& typed)
{
    // Cleared first, so that a failed check does not leave an earlier password for checkNew to
    // compare with.
    m_current.clear();
    try {
        Recordset rs = session().db().query(
            QStringLiteral("SELECT AMATR_SENHA FROM GRLAMATR WHERE AMATR_MATRICULA = ? ORDER BY AMATR_MATRICULA"), {m_user});
        if (!rs.next()) {
            warn(QStringLiteral("Matrícula não cadastrada, verifique e corrija."));
            return false;
        }
        // confirm writes HashPassword's result to this same column, so the two functions must keep
        // agreeing on the stored form.
        if (!VerifyPassword(typed, rs.text(QStringLiteral("AMATR_SENHA")))) {
            warn(QStringLiteral("Senha atual não confere"));
            return false;
        }
    } catch (const DbError& e) {
        // The read that precedes the change: a lock held by another user is told as such.
        ShowWriteError(e);
        return false;
    }
    m_current = typed;
    return true;
}

// Stops at the first broken rule, so the user gets one message at a time. "abcdefg1" fails for
// want of a capital letter, "ABCDEFGH" for want of a digit and "1ABCDEFG" at its first position;
// "ABCDEFG1" gets as far as CheckPasswordText.
bool PasswordChange::checkNew(const QString& typed)
{
    // Exactly eight, so nine characters are refused too. This test also makes typed[0] below a
    // valid index.
    if (typed.size() != 8) {
        warn(QStringLiteral("A senha deverá ser de 8 posições."));
        return false;
    }
    if (!containsAny(typed, QLatin1String("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))) {
        warn(QStringLiteral("A senha deverá pelo menos um caráter alfabético."));
        return false;
    }
    if (!containsAny(typed, QLatin1String("0123456789"))) {
        warn(QStringLiteral("A senha deverá pelo menos um caráter numérico."));
        return false;
    }
    if (!(typed[0] >= QLatin1Char('A') && typed[0] <= QLatin1Char('Z'))) {
        warn(QStringLiteral("A primeira posição deverá ser alfabética e maiúscula."));
        return false;
    }
    if (!CheckPasswordText(typed)) {
        warn(QStringLiteral("Senha inválida, favor informe a senha de oito(8) posições usando "
                            "(ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890)"));
        return false;
    }
    // m_current is empty until checkCurrent has succeeded, and an empty text never equals eight
    // characters, so this rule only has effect after that call.
    if (typed == m_current) {
        warn(QStringLiteral("A nova senha deverá ser diferente a atual, verifique e corrija"));
        return false;
    }
    return true;
}

bool PasswordChange::confirm(const QString& current, const QString& fresh)
{
    // The order matters: checkCurrent fills m_current, which checkNew reads, and a wrong current
    // password ends here without a second message.
    if (!checkCurrent(current) || !checkNew(fresh))
        return false;
    // Read before the transaction starts, so that a missing date leaves nothing to roll back. The
    // date comes from the server, so the workstation's clock has no say in the renewal.
    const QDateTime now = GetServerDateTime();
    if (!now.isValid())
        return false;
    SessionParams& p = session();
    // Two levels of try: an error from BeginTrans goes straight to the outer handler, while one
    // from the update or the commit is rolled back first.
    try {
        p.workspace.BeginTrans();
        try {
            // Hash and date go in one statement, so neither can change without the other. 5 March
            // 2024 is stored as "20240305".
            p.db().execute(QStringLiteral("UPDATE GRLAMATR SET AMATR_SENHA = ?, AMATR_RENOVA = ? WHERE AMATR_MATRICULA = ?"),
                           {HashPassword(fresh), now.toString(QStringLiteral("yyyyMMdd")), m_user});
            p.workspace.CommitTrans();
        } catch (const DbError&) {
            // An error of the rollback itself is swallowed, so that the rethrow below still
            // carries the original error to the user.
            try { p.workspace.Rollback(); } catch (const DbError&) {}
            throw;
        }
    } catch (const DbError& e) {
        ShowWriteError(e);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- window

frmAltSen::frmAltSen(const QString& user, QWidget* parent) : QDialog(parent), m_logic(user)
{
    setObjectName(QStringLiteral("frmAltSen"));
    setWindowTitle(QStringLiteral("Alterar Senha"));
    setModal(true);

    const auto passwordField = [](const char* name, const QString& hint) {
        auto* e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        // The same eight positions that checkNew demands.
        e->setMaxLength(8);
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // "*" per character
        e->setProperty(kHint, hint);
        return e;
    };
    txtSenhaAnterior = passwordField("txtSenhaAnterior", QStringLiteral("Informe a Senha atual do Usuário "));
    txtSenhaAtual = passwordField("txtSenhaAtual", QStringLiteral("Informe a nova senha"));
    cmdConfirma = new QPushButton(QStringLiteral("&Confirma"));
    cmdConfirma->setObjectName(QStringLiteral("cmdConfirma"));
    cmdConfirma->setProperty(kHint, QStringLiteral("Alterar senha do usuário"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would then
    // click one of them as well as run the field's check.
    cmdConfirma->setAutoDefault(false);
    cmdFim = new QPushButton(QStringLiteral("&Fim"));
    cmdFim->setObjectName(QStringLiteral("cmdFim"));
    cmdFim->setAutoDefault(false);
    cmdVerSN = new QPushButton;
    cmdVerSN->setObjectName(QStringLiteral("cmdVerSN"));
    cmdVerSN->setCheckable(true);
    cmdVerSN->setAutoDefault(false);
    cmdVerSN->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    lblComentario = new QLabel;
    lblComentario->setObjectName(QStringLiteral("lblComentário"));
    lblComentario->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout;
    auto* newRow = new QHBoxLayout;
    newRow->addWidget(txtSenhaAtual);
    newRow->addWidget(cmdVerSN);
    form->addRow(QStringLiteral("Senha Atual"), txtSenhaAnterior);
    form->addRow(QStringLiteral("Nova Senha"), newRow);
    auto* rules = new QLabel(QStringLiteral("A senha deverá:\n- Possuir caráteres alfabéticos e numéricos\n"
                                            "- Ter o mínimo de oito posições"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdConfirma);
    buttons->addWidget(cmdFim);
    // Built on the dialog, this layout makes it the parent of the widgets created above without
    // one, so Qt deletes them with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(rules);
    layout->addLayout(buttons);
    layout->addWidget(lblComentario);

    fitCodeField(txtSenhaAnterior, 8);
    fitCodeField(txtSenhaAtual, 8);
    fitHintLine(lblComentario, this);

    // Just the widgets that carry a hint are watched. The casts give the list a single element
    // type.
    for (QWidget* w : {static_cast<QWidget*>(txtSenhaAnterior), static_cast<QWidget*>(txtSenhaAtual),
                       static_cast<QWidget*>(cmdConfirma)})
        w->installEventFilter(this);
    connect(txtSenhaAnterior, &QLineEdit::returnPressed, this, [this] {
        if (m_logic.checkCurrent(txtSenhaAnterior->text()))
            txtSenhaAtual->setFocus();
        else
            txtSenhaAnterior->selectAll();
    });
    connect(txtSenhaAtual, &QLineEdit::returnPressed, this, [this] {
        if (m_logic.checkNew(txtSenhaAtual->text()))
            cmdConfirma->setFocus();
        else
            txtSenhaAtual->selectAll();
    });
    // After a refusal the dialog stays open with its texts, ready for correction.
    connect(cmdConfirma, &QPushButton::clicked, this, [this] {
        if (m_logic.confirm(txtSenhaAnterior->text(), txtSenhaAtual->text()))
            accept();
    });
    connect(cmdFim, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdVerSN, &QPushButton::toggled, this, [this](bool shown) {
        const auto mode = shown ? QLineEdit::Normal : QLineEdit::Password;
        txtSenhaAnterior->setEchoMode(mode);
        txtSenhaAtual->setEchoMode(mode);
    });
}

bool frmAltSen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        ControlGotFocus(watched->property(kHint).toString(), this);
    else if (event->type() == QEvent::FocusOut)
        ControlLostFocus(this);
    // The base class result lets the focus event go on to the widget.
    return QDialog::eventFilter(watched, event);
}

} // namespace fin
