#include "pickers/frmTabExpGrid.h"

#include "pickers/DialogConventions.h"
#include "platform/FileDialogs.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "services/Cp1252.h"
#include "services/ModCMDFoc.h"
#include "services/ModConverte.h"
#include "services/ModFormata.h"
#include "services/ModImpInt.h"
#include "services/ModRemonta.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVBoxLayout>

namespace fin {

namespace {

const QString kNoDelimiter = QStringLiteral("Simbolo delimitador deverá ser informado");
const QString kBadDelimiter = QStringLiteral("Simbolo delimitador inválido");
const QString kInvalidPath = QStringLiteral("Diretório ou Arquivo inválido");
const QString kWriteFailed = QStringLiteral("Diretorio selecionado não possui permissão de gravação");
const QString kNoData = QStringLiteral("Dados insuficientes para gerar arquivo");
const QString kReplace = QStringLiteral("O arquivo %1 já existe.\nDeseja substituí-lo?");
const QString kTitle = QStringLiteral("Gera Arquivo da Consulta");
const QString kFileFilter = QStringLiteral(
    "Todos os Arquivos (*);;Arquivos Texto (*.txt);;Arquivos de Troca de Dados (*.csv)");

const QString kHintFile = QStringLiteral(
    "Clique duas vezes informar nome e local do arquivo onde deverá ser gerada a informação.");
const QString kHintDelimiter = QStringLiteral("Informe o simbolo delimitador ser usado.");
const QString kHintGenerate = QStringLiteral("Gera Arquivo da Consulta conforme parâmetro informado");
const QString kHintEnd = QStringLiteral("Terminar a execução do programa");

// A cell as it will stand in the file: composed accents (so that a letter and
// its mark count as one character), accents removed when asked, and every
// character the code page cannot hold already turned into "?", so that the
// quoting and the widths see what is written.
QString fileText(const QString& text, bool withoutAccents)
{
    QString t = text.normalized(QString::NormalizationForm_C);
    if (withoutAccents)
        t = RemoveAccents(t);
    return decodeCp1252(encodeCp1252(t));
}

bool needsQuotes(const QString& cell, QChar delimiter)
{
    return cell.contains(delimiter) || cell.contains(u'"') || cell.contains(u'\r') || cell.contains(u'\n');
}

QString quoted(QString cell)
{
    return u'"' + cell.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString padded(const QString& cell, int width, Qt::Alignment alignment)
{
    const qsizetype gap = width - cell.size();
    if (gap <= 0)
        return cell;
    if (alignment & Qt::AlignRight)
        return QString(gap, u' ') + cell;
    if (alignment & Qt::AlignHCenter)
        return QString(gap / 2, u' ') + cell + QString(gap - gap / 2, u' ');
    return cell + QString(gap, u' ');
}

// The delimiter is one character of the code page that is neither a quote nor
// a line break (a quote as delimiter would leave the quoting without meaning).
bool usableDelimiter(const QString& delimiter)
{
    if (delimiter.size() != 1)
        return false;
    const QChar d = delimiter.at(0);
    bool representable = false;
    encodeCp1252(delimiter, &representable);
    return representable && d != u'"' && d != u'\r' && d != u'\n';
}

} // namespace

QByteArray GridExportBytes(const GridModel& model, const QString& fileName, const GridExportOptions& options,
                           const QList<int>& columns)
{
    QList<int> cols = columns;
    if (cols.isEmpty())
        for (int c = 0; c < model.columnCount(); ++c)
            cols.append(c);

    // Row 0 is the header; its cells take their column's alignment.
    const int lines = model.rowCount() + 1;
    const auto text = [&](int line, int c) {
        return fileText(line == 0 ? model.column(c).title : model.cellText(line - 1, c), options.withoutAccents);
    };
    const auto alignment = [&](int line, int c) {
        const QVariant a = line == 0 ? model.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)
                                     : model.data(model.index(line - 1, c), Qt::TextAlignmentRole);
        return Qt::Alignment(a.toInt());
    };

    QByteArray out;
    const QByteArray eol("\r\n");
    if (options.delimited) {
        const QChar d = options.delimiter.isEmpty() ? QChar(u';') : options.delimiter.at(0);
        if (fileName.toUpper().endsWith(QStringLiteral(".CSV")))
            out += encodeCp1252(QStringLiteral("sep=") + d) + eol;
        for (int line = 0; line < lines; ++line) {
            QStringList cells;
            cells.reserve(cols.size());
            for (int c : cols) {
                const QString cell = text(line, c);
                cells.append(needsQuotes(cell, d) ? quoted(cell) : cell);
            }
            out += encodeCp1252(cells.join(d)) + eol;
        }
        return out;
    }

    // Fixed width: a line break inside a cell would start a new line, so it
    // is written as a blank.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n]"));
    QList<QStringList> table(lines);
    QList<int> widths(cols.size(), 0);
    for (int line = 0; line < lines; ++line) {
        table[line].reserve(cols.size());
        for (qsizetype i = 0; i < cols.size(); ++i) {
            QString cell = text(line, cols[i]).replace(lineBreak, QStringLiteral(" "));
            widths[i] = std::max(widths[i], int(cell.size()));
            table[line].append(std::move(cell));
        }
    }
    for (int line = 0; line < lines; ++line) {
        QStringList cells;
        cells.reserve(cols.size());
        for (qsizetype i = 0; i < cols.size(); ++i)
            cells.append(padded(table[line][i], widths[i], alignment(line, cols[i])));
        out += encodeCp1252(cells.join(u' ')) + eol;
    }
    return out;
}

GridExportResult GridExport(const GridModel& model, const QString& fileName, const GridExportOptions& options,
                            const QList<int>& columns, QWidget* window)
{
    if (options.delimited && options.delimiter.isEmpty()) {
        showMessage(kNoDelimiter, MsgIcon::Warning, {}, window);
        return GridExportResult::NoDelimiter;
    }
    if (options.delimited && !usableDelimiter(options.delimiter)) {
        showMessage(kBadDelimiter, MsgIcon::Warning, {}, window);
        return GridExportResult::BadDelimiter;
    }
    const QString folder = GetPathFolder(fileName);
    const QFileInfo target(fileName);
    if (!IsUsableFolder(folder) || fileName.endsWith(u'/') || target.isDir()) {
        showMessage(kInvalidPath, MsgIcon::Warning, {}, window);
        return GridExportResult::InvalidPath;
    }
    if (options.confirmReplace && target.exists()
        && askYesNo(kReplace.arg(target.absoluteFilePath()), QStringLiteral("ATENÇÃO!"), window) != MsgAnswer::Yes)
        return GridExportResult::Declined;
    // A failure to remember the folder is shown by SaveUserFolder; the export goes on.
    SaveUserFolder(folder, kUserFolderGridExport, session().UserId);

    bool written = false;
    {
        BusyOperation busy(window);
        const QByteArray bytes = GridExportBytes(model, fileName, options, columns);
        // The buffer is flushed and checked before commit(): a short write at
        // close (a full disk) would otherwise still replace the old file.
        QSaveFile file(fileName);
        written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
            && file.commit();
    }
    if (!written) {
        showMessage(kWriteFailed, MsgIcon::Warning, {}, window);
        return GridExportResult::WriteFailed;
    }
    return GridExportResult::Written;
}

QString ProposedExportFile(const QString& formName)
{
    const QString folder = GetUserFolder(kUserFolderGridExport);
    return IsUsableFolder(folder) ? QDir(folder).filePath(formName) : QString();
}

bool ShowGridExport(const GridExportRequest& request)
{
    const GridModel* model = request.model;
    if (!model) {
        QWidget* caller = CallerForm(request.caller);
        const Grid* grid = caller ? caller->findChild<Grid*>(QStringLiteral("grdconsulta")) : nullptr;
        model = grid ? grid->gridModel() : nullptr;
    }
    if (!model || model->dataRowCount() == 0) {
        showMessage(kNoData, MsgIcon::Warning, {}, request.caller);
        return false;
    }
    frmTabExpGrid dialog(request, request.caller);
    dialog.exec();
    return true;
}

void registerGridExport()
{
    setGridExporter([](const GridExportRequest& request) { ShowGridExport(request); });
}

// ---- the dialog -----------------------------------------------------------------------

frmTabExpGrid::frmTabExpGrid(const GridExportRequest& request, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTabExpGrid"));
    QWidget* caller = CallerForm(request.caller);
    const Grid* grid = nullptr;
    if (caller && request.model) {
        for (const Grid* g : caller->findChildren<Grid*>())
            if (g->gridModel() == request.model)
                grid = g;
    } else if (caller) {
        grid = caller->findChild<Grid*>(QStringLiteral("grdconsulta"));
    }
    m_model = request.model ? request.model : (grid ? grid->gridModel() : nullptr);
    m_formName = !request.formName.isEmpty() ? request.formName : (caller ? caller->objectName() : QString());
    m_caller = caller;
    if (grid)
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0)
                m_columns.append(c);

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("txtArqLog"));
    m_noAccents = new QCheckBox(QStringLiteral("Texto sem acentos"), this);
    m_noAccents->setObjectName(QStringLiteral("chkSemAcento"));
    m_delimited = new QCheckBox(QStringLiteral("Campos delimitados"), this);
    m_delimited->setObjectName(QStringLiteral("chkDelimitar"));
    m_delimiter = new QLineEdit(this);
    m_delimiter->setObjectName(QStringLiteral("txtDelimitador"));
    m_delimiter->setMaxLength(1);
    m_delimiter->setMaximumWidth(40);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QString::fromUtf8(kHintLineName));

    auto* generateButton = new QPushButton(QStringLiteral("&Gera Arquivo"), this);
    generateButton->setObjectName(QStringLiteral("cmdIncluir"));
    auto* clear = new QPushButton(QStringLiteral("&Limpar"), this);
    clear->setObjectName(QStringLiteral("cmdLimpar"));
    auto* end = new QPushButton(QStringLiteral("&Fim"), this);
    end->setObjectName(QStringLiteral("cmdFim"));
    generateButton->setAutoDefault(false);
    clear->setAutoDefault(false);
    end->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nome do Arquivo"), m_file);
    form->addRow(QString(), m_noAccents);
    form->addRow(QString(), m_delimited);
    form->addRow(QStringLiteral("Delimitador"), m_delimiter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(generateButton);
    buttons->addWidget(clear);
    buttons->addWidget(end);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_hint);
    resize(560, sizeHint().height());

    for (QWidget* w : std::initializer_list<QWidget*>{m_file, m_delimiter, generateButton, end})
        w->installEventFilter(this);
    connect(generateButton, &QPushButton::clicked, this, [this] { generate(); });
    connect(clear, &QPushButton::clicked, this, [this] { clearFields(); });
    connect(end, &QPushButton::clicked, this, &QDialog::reject);

    RescaleForm(this);
    QString title = kTitle + QStringLiteral(" - ") + session().UserId + QStringLiteral(" (")
        + session().CompanyName + u')';
    if (const QDateTime now = GetServerDateTime(); now.isValid())
        title += QStringLiteral(" - ") + FormatDate(now, QStringLiteral("DD/MM/YYYY HH:MM:SS"));
    setWindowTitle(title);
    clearFields();
}

GridExportOptions frmTabExpGrid::options() const
{
    return {m_noAccents->isChecked(), m_delimited->isChecked(), m_delimiter->text()};
}

GridExportResult frmTabExpGrid::generate()
{
    if (!m_model)
        return GridExportResult::WriteFailed;
    const QString path = m_file->text();
    GridExportOptions o = options();
    o.confirmReplace = path != m_chosenFile;
    const GridExportResult result = GridExport(*m_model, path, o, m_columns, this);
    if (result == GridExportResult::Written) {
        const int rows = m_model->rowCount();
        const QString status = QStringLiteral("Arquivo ") + QFileInfo(path).absoluteFilePath()
            + QStringLiteral(" gravado: ") + FormatNumber(rows, QStringLiteral("#,##0"))
            + (rows == 1 ? QStringLiteral(" linha") : QStringLiteral(" linhas"));
        ShowStatus(this, status);
        ShowStatus(m_caller, status);
    }
    return result;
}

void frmTabExpGrid::clearFields()
{
    m_file->setText(ProposedExportFile(m_formName));
    m_noAccents->setChecked(false);
    m_delimited->setChecked(false);
    m_delimiter->clear();
}

void frmTabExpGrid::chooseFile()
{
    const QString current = GetPathFolder(m_file->text());
    const QString start = IsUsableFolder(current) ? m_file->text()
                                                  : UserFolderOrProgramFolder(kUserFolderGridExport);
    const QString chosen = FileDialogs::saveFile(this, kTitle, start, kFileFilter);
    if (!chosen.isEmpty()) {
        m_file->setText(chosen);
        m_chosenFile = chosen;
    }
}

bool frmTabExpGrid::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (watched == m_file) {
            chooseFile();
            return true;
        }
        break;
    case QEvent::FocusIn: {
        const QString name = watched->objectName();
        const QString hint = name == QLatin1String("txtArqLog")        ? kHintFile
                             : name == QLatin1String("txtDelimitador") ? kHintDelimiter
                             : name == QLatin1String("cmdIncluir")     ? kHintGenerate
                                                                        : kHintEnd;
        ControlGotFocus(hint, this);
        break;
    }
    case QEvent::FocusOut:
        ControlLostFocus(this);
        break;
    case QEvent::KeyPress: {
        // Enter in the name or the delimiter generates the file, as "&Gera Arquivo" does.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((watched == m_file || watched == m_delimiter)
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            generate();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace fin
