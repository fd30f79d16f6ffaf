/*
 * Lets the user choose a folder and a settings file, edit the file's four values and write them
 * back. SettingsEditor keeps the chosen path and the values last read; the window copies them into
 * its fields after a load or a save and hands the field texts to save. Passwords are masked in the
 * field, so save needs the values read earlier to put the real ones back. The folder tree fills in
 * the background, and m_folder, m_followFolder and m_revealPending together keep the chosen folder
 * in view until the user takes over the tree.
 */
#include "startup/frmConfiguracao.h"

#include "db/Database.h"
#include "platform/Messages.h"
#include "services/ModCMDFoc.h"
#include "services/ModRemonta.h"
#include "services/ModSistema.h"
#include "startup/FieldWidths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace fin {

namespace {
constexpr const char* kHint = kHintProperty;
const QString kSource = QStringLiteral("frmConfiguração");
}

// ---------------------------------------------------------------- logic

bool SettingsEditor::load(const QString& path)
{
    // Read into a local first: path and values are replaced together, so a failed load cannot pair
    // one file's path with another file's values.
    const auto read = readConnectionFile(path);
    if (!read) {
        showMessage(QStringLiteral("Arquivo inválido"), MsgIcon::Warning);
        return false;
    }
    m_path = path;
    m_values = *read;
    return true;
}

QString SettingsEditor::shownConnection() const { return maskPassword(m_values.connectionString); }

bool SettingsEditor::save(const QString& server, const QString& connectionField, const QString& decimal,
                          const QString& routines)
{
    // Built apart from m_values, which must stay untouched until the file is written: after a
    // failure the masked field still needs the old values for the next try.
    ConnectionSettings next;
    next.serverKind = server;
    // The field shows the password masked: a password left as the mask keeps its real value.
    next.connectionString = unmaskPassword(connectionField, m_values.connectionString);
    // Keeps one character at most: ",." becomes "," and an empty text stays empty.
    next.decimalSeparator = decimal.left(1);
    next.specificRoutines = routines;
    // The cleaned text serves this test alone, so a string of nothing but blanks counts as empty;
    // next keeps the text as typed for writeConnectionFile.
    if (KeepPrintableChars(next.connectionString).trimmed().isEmpty()) {
        showMessage(QStringLiteral("Informe o string de conexão para o Banco de Dados"), MsgIcon::Warning);
        return false;
    }
    // load is what sets the path, so nothing can be written before a file has been opened.
    if (m_path.isEmpty()) {
        showMessage(QStringLiteral("Arquivo inválido"), MsgIcon::Warning);
        return false;
    }
    QString error;
    if (!writeConnectionFile(m_path, next, &error)) {
        ShowError(ErrorInfo{75, error, kSource});
        return false;
    }
    // What the file now holds: the cleaned values.
    m_values = *readConnectionFile(m_path);
    return true;
}

// ---------------------------------------------------------------- window

frmConfiguracao::frmConfiguracao(QWidget* parent)
    : QDialog(parent), m_dirs(new QFileSystemModel(this)), m_files(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("frmConfiguração"));
    setWindowTitle(QStringLiteral("Configurações"));

    m_dirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_dirs->setRootPath(QDir::rootPath());
    m_files->setFilter(QDir::Files);
    m_files->setNameFilters({QStringLiteral("*.ini"), QStringLiteral("*.INI")});
    // Files that do not match the name filter are hidden; by default the model would list them
    // greyed out.
    m_files->setNameFilterDisables(false);

    DirLocal = new QTreeView;
    DirLocal->setObjectName(QStringLiteral("DirLocal"));
    DirLocal->setModel(m_dirs);
    // Column 0 holds the name; the others, such as size and date, are hidden.
    for (int c = 1; c < m_dirs->columnCount(); ++c)
        DirLocal->hideColumn(c);
    DirLocal->setHeaderHidden(true);
    DirLocal->setProperty(kHint, QStringLiteral("Selecione o caminho onde se encontra o arquivo de configurações."));
    FileLocal = new QListView;
    FileLocal->setObjectName(QStringLiteral("FileLocal"));
    FileLocal->setModel(m_files);
    FileLocal->setProperty(kHint, QStringLiteral("Clique dua vezes para selecionar o arquivo de configurações."));

    const auto field = [](const char* name, const QString& hint) {
        auto* e = new QLineEdit;
        // Decoded as UTF-8 because "txtConexão" holds an accented letter, which a Latin-1 reading
        // would garble.
        e->setObjectName(QString::fromUtf8(name));
        e->setProperty(kHint, hint);
        return e;
    };
    txtServidor = field("txtServidor", QStringLiteral("Informe o Nome Comercial do Banco de Dados."));
    txtConexao = field("txtConexão", QStringLiteral("Informe o string de conexão para o Banco de Dados."));
    txtIndicativo = field("txtIndicativo", QStringLiteral("Informe o símbolo de separação decimal do Banco de Dados."));
    // Matches save, which keeps just the first character.
    txtIndicativo->setMaxLength(1);
    txtRotEsp = field("txtRotEsp", QStringLiteral("Informe o nome da Rotina específica, se usada."));

    cmdAltera = new QPushButton(QStringLiteral("&Altera"));
    cmdAltera->setObjectName(QStringLiteral("cmdAltera"));
    // Keeps Enter in a text field from clicking a button and so writing the file or closing the
    // dialog.
    cmdAltera->setAutoDefault(false);
    cmdFim = new QPushButton(QStringLiteral("&Fim"));
    cmdFim->setObjectName(QStringLiteral("cmdFim"));
    cmdFim->setAutoDefault(false);
    lblComentario = new QLabel;
    lblComentario->setObjectName(QStringLiteral("lblComentário"));
    lblComentario->setFrameShape(QFrame::StyledPanel);

    auto* frame = new QGroupBox(QStringLiteral("Configuração "));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(new QLabel(QStringLiteral("Localização do Arquivo de Configurações:")));
    auto* lists = new QHBoxLayout;
    lists->addWidget(DirLocal, 3);
    lists->addWidget(FileLocal, 2);
    frameLayout->addLayout(lists);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Servidor de Dados SQL"), txtServidor);
    form->addRow(QStringLiteral("String de Conexão"), txtConexao);
    form->addRow(QStringLiteral("Separador Decimal"), txtIndicativo);
    form->addRow(QStringLiteral("Rotinas Específicas"), txtRotEsp);
    frameLayout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAltera);
    buttons->addWidget(cmdFim);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->addWidget(lblComentario);
    resize(640, 480);

    for (QWidget* w : {static_cast<QWidget*>(DirLocal), static_cast<QWidget*>(FileLocal),
                       static_cast<QWidget*>(txtServidor), static_cast<QWidget*>(txtConexao),
                       static_cast<QWidget*>(txtIndicativo), static_cast<QWidget*>(txtRotEsp)})
        w->installEventFilter(this);
    // A mouse click and the keyboard's Enter arrive by different signals. Opening the same folder
    // twice gives the same result, so it does no harm when both fire.
    connect(DirLocal, &QTreeView::clicked, this, [this](const QModelIndex& i) { openFolder(m_dirs->filePath(i)); });
    connect(DirLocal, &QTreeView::activated, this, [this](const QModelIndex& i) { openFolder(m_dirs->filePath(i)); });
    connect(FileLocal, &QListView::activated, this, [this](const QModelIndex& i) { openFile(m_files->filePath(i)); });
    connect(FileLocal, &QListView::doubleClicked, this, [this](const QModelIndex& i) { openFile(m_files->filePath(i)); });
    connect(cmdAltera, &QPushButton::clicked, this, &frmConfiguracao::alter);
    connect(cmdFim, &QPushButton::clicked, this, &QDialog::reject);

    // The folder tree fills in the background and sorts each folder as it
    // arrives, which pushes the opening folder out of sight: until the user
    // clicks, scrolls, types or collapses in the tree, each change brings the
    // folder back into view.
    connect(m_dirs, &QFileSystemModel::layoutChanged, this, &frmConfiguracao::revealFolderLater);
    connect(m_dirs, &QFileSystemModel::rowsInserted, this, &frmConfiguracao::revealFolderLater);
    connect(m_dirs, &QFileSystemModel::directoryLoaded, this, &frmConfiguracao::revealFolderLater);
    // From here on background changes no longer move the tree. Without the link to collapsed, the
    // next change would expand again the branch the user has just closed.
    const auto stopFollowing = [this] { m_followFolder = false; };
    connect(DirLocal, &QTreeView::collapsed, this, stopFollowing);
    // actionTriggered reports scrolling by the user. valueChanged would also fire for the scrollTo
    // in revealFolder and end the following at its first scroll.
    for (QScrollBar* bar : {DirLocal->verticalScrollBar(), DirLocal->horizontalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this, stopFollowing);
    // Mouse presses in a scrolling view reach its viewport and not the view itself, so the
    // viewport needs the filter as well.
    DirLocal->viewport()->installEventFilter(this);

    RescaleForm(this);
    // Measured in the rescaled fonts: a server kind, a connection string (a
    // driver and a database path), one character, a routine name, file and
    // folder names, and every hint.
    fitCodeField(txtServidor, 10);
    fitTextField(txtConexao, 64);
    fitCodeField(txtIndicativo, 1);
    fitTextField(txtRotEsp, 30);
    fitTextField(FileLocal, 16);
    fitTextField(DirLocal, 30);
    fitHintLine(lblComentario, this);
    const QString folder = connectionsFolder();
    // Falls back to the program's own folder when the connections folder does not exist, so the
    // dialog does not open with an error message.
    openFolder(QFileInfo(folder).isDir() ? folder : QCoreApplication::applicationDirPath());
}

bool frmConfiguracao::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport is watched for mouse presses alone and carries no hint, so it leaves before the
    // focus handling. The press is still passed on, otherwise the tree could not select.
    if (watched == DirLocal->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_followFolder = false;
        return QDialog::eventFilter(watched, event);
    }
    // No return here: the tree also has a hint, and the key must still reach it.
    if (watched == DirLocal && event->type() == QEvent::KeyPress)
        m_followFolder = false;
    if (event->type() == QEvent::FocusIn)
        ControlGotFocus(watched->property(kHint).toString(), this);
    else if (event->type() == QEvent::FocusOut)
        ControlLostFocus(this);
    return QDialog::eventFilter(watched, event);
}

void frmConfiguracao::openFolder(const QString& dir)
{
    const QFileInfo info(dir);
    // On Unix a folder needs the execute right to be entered, so being readable is not enough.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        ShowError(ErrorInfo{71, dir, kSource}, QStringLiteral("Dispositivo não esta pronto: "));
        // The click has already moved the tree's selection to the refused folder, so it goes back
        // to the last good one, whose files are still listed. On the first call there is no such
        // folder.
        if (!m_folder.isEmpty() && m_folder != dir)
            DirLocal->setCurrentIndex(m_dirs->index(m_folder));
        return;
    }
    // Set before revealFolder, which reads it. A direct call is used here, so a folder the user
    // picks is shown even after the following has stopped.
    m_folder = info.absoluteFilePath();
    revealFolder();
    // setRootPath gives the folder's index in m_files; without handing it to the list, the list
    // would go on showing the previous folder.
    FileLocal->setRootIndex(m_files->setRootPath(m_folder));
}

void frmConfiguracao::revealFolder()
{
    // Reset before the early return, otherwise one invalid index would block all later requests in
    // revealFolderLater.
    m_revealPending = false;
    const QModelIndex at = m_dirs->index(m_folder);
    if (!at.isValid())
        return;
    // Opens the ancestors from the nearest up, but not the folder itself: for /opt/app/cfg these
    // are /opt/app, /opt and /.
    for (QModelIndex up = at.parent(); up.isValid(); up = up.parent())
        DirLocal->expand(up);
    if (DirLocal->currentIndex() != at)
        DirLocal->setCurrentIndex(at);
    // Needed even when the folder is already current, since rows inserted above it may have pushed
    // it out of view.
    DirLocal->scrollTo(at);
}

void frmConfiguracao::revealFolderLater()
{
    // After the view has taken the change in; several changes give one scroll.
    if (!m_followFolder || m_revealPending || m_folder.isEmpty())
        return;
    // If three rowsInserted signals arrive before the timer fires, the first starts it and the
    // other two return above.
    m_revealPending = true;
    // The following is tested again when the timer fires, because the user may have clicked in
    // between; the flag is then cleared without scrolling. With this as context, the call is
    // dropped if the dialog is gone.
    QTimer::singleShot(0, this, [this] {
        if (m_followFolder)
            revealFolder();
        else
            m_revealPending = false;
    });
}

void frmConfiguracao::openFile(const QString& path)
{
    // After a failed load the fields keep their texts, which may include unsaved edits.
    if (m_logic.load(path))
        showValues();
}

void frmConfiguracao::alter()
{
    // Refilling the fields shows what the file now holds, and a newly typed password is handed to
    // the masking again.
    if (m_logic.save(txtServidor->text(), txtConexao->text(), txtIndicativo->text(), txtRotEsp->text()))
        showValues();
}

void frmConfiguracao::showValues()
{
    const ConnectionSettings& v = m_logic.values();
    txtServidor->setText(v.serverKind);
    // The masked form must go in here, never v.connectionString, which holds the real password.
    txtConexao->setText(m_logic.shownConnection());
    txtIndicativo->setText(v.decimalSeparator);
    txtRotEsp->setText(v.specificRoutines);
}

} // namespace fin
