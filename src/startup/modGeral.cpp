/*
 * Takes the program from its command line to an open window. parseStartParameters turns the
 * arguments into StartParameters, and Main either opens the sign-in window or hands them to
 * startWithParameters, which loads a settings file, opens the database, checks user and company
 * and shows the main window. The steps share the object returned by session(): LoadConnectionFile
 * stores the connection string that OpenSessionDatabase reads, and the later queries need the open
 * database and the user and company codes already set there. A step that stops start-up shows its
 * message before it returns false.
 */
#include "startup/modGeral.h"

#include "db/Schema.h"
#include "platform/AppLocale.h"
#include "platform/ButtonKeys.h"
#include "platform/Messages.h"
#include "services/Cp1252.h"
#include "services/ModCMDFoc.h"
#include "services/ModConec.h"
#include "services/ModSistema.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "shell/mdiMain.h"
#include "startup/MDIMainLog.h"
#include "startup/frmSplash.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTranslator>

namespace fin {

namespace {

// Hands out a reference, so setConnectionsFolder assigns through it and connectionsFolder reads
// the same string. Empty means that no folder was set.
QString& folderOverride()
{
    static QString dir;
    return dir;
}

void warn(const QString& text) { showMessage(text, MsgIcon::Warning); }

} // namespace

// ---------------------------------------------------------------- settings lines

QString KeepPrintableChars(const QString& text)
{
    // Characters are dropped, not replaced: "São" becomes "So". Tabs and carriage returns go too,
    // which removes the "\r" that parseConnectionSettings leaves at the end of a CRLF line when it
    // splits on "\n".
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
            out.append(c);
    return out;
}

QString GetSettingValue(const QString& line)
{
    // Only the first "=" separates key and value, so a connection string keeps its own: "String de
    // Conexão=DSN=x;UID=u" gives "DSN=x;UID=u". A line without "=" gives an empty value.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : KeepPrintableChars(line.mid(eq + 1));
}

ConnectionSettings parseConnectionSettings(const QByteArray& content)
{
    ConnectionSettings s;
    const QString text = decodeSettingsText(content);
    // The key is matched on the decoded line before cleaning, so that its
    // accented letters count; the value is then cleaned.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq);
        // The comparison respects case and blanks, so a blank before the "=" makes the line count
        // for no key. A key that never appears leaves its field empty, and LoadConnectionFile
        // relies on that to refuse a file without a connection string.
        if (key == kKeyServer)
            s.serverKind = GetSettingValue(line);
        else if (key == kKeyConnection)
            s.connectionString = GetSettingValue(line);
        else if (key == kKeyDecimal)
            s.decimalSeparator = GetSettingValue(line);
        else if (key == kKeyRoutines)
            s.specificRoutines = GetSettingValue(line);
    }
    return s;
}

std::optional<ConnectionSettings> readConnectionFile(const QString& path)
{
    // Only a regular file is opened: a device ("/dev/zero") would be read
    // without end and a pipe would block. The size is checked again on the
    // bytes read, since the file may grow between the check and the read.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxConnectionFileBytes)
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than the limit is asked for: a file of exactly 1048576 bytes passes, while
    // 1048577 bytes read prove that it is too large. An empty file is no failure here and gives
    // four empty settings.
    const QByteArray content = f.read(kMaxConnectionFileBytes + 1);
    if (content.size() > kMaxConnectionFileBytes || f.error() != QFileDevice::NoError)
        return std::nullopt;
    return parseConnectionSettings(content);
}

bool writeConnectionFile(const QString& path, const ConnectionSettings& s, QString* error)
{
    // Cleaning removes line breaks from the value, so a value cannot begin a line of its own. The
    // key is written as it is: cleaned, "Conexão" would lose its "ã" and parseConnectionSettings
    // would no longer match it.
    const auto line = [](const QString& key, const QString& value) {
        return key + QLatin1Char('=') + KeepPrintableChars(value) + QStringLiteral("\r\n");
    };
    const QString text = line(kKeyServer, s.serverKind) + line(kKeyConnection, s.connectionString)
        + line(kKeyDecimal, s.decimalSeparator) + line(kKeyRoutines, s.specificRoutines);
    const QByteArray bytes = encodeCp1252(text);
    QSaveFile f(path);
    // Unbuffered, each write reaches the system and a refusal (a full disk)
    // comes back with the system's reason. A short write is written on until
    // the rest goes or is refused: commit() would otherwise replace the old file
    // with whatever part reached the disk.
    bool written = f.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // If 200 of 300 bytes are taken, the next round starts at byte 200 with 100 left. A result of
    // 0 counts as a refusal like -1, because the loop would otherwise never advance.
    for (qint64 done = 0; written && done < bytes.size();) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        written = n > 0;
        done += n;
    }
    // The order matters: after a failed write or flush the && chain never reaches commit(), and
    // QSaveFile then drops its temporary file and leaves the old one in place.
    written = written && f.flush() && f.commit();
    if (!written && error)
        *error = f.errorString().isEmpty() ? QStringLiteral("Falha na gravação de ") + path : f.errorString();
    return written;
}

QString dbUserOf(const QString& connectionString)
{
    const qsizetype at = connectionString.indexOf(QLatin1String("UID="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return ProgramSettings::value(QStringLiteral("Conexao/UsuarioPadrao"), QStringLiteral("VOVU")).toString();
    // The 4 skips "UID=". In "DSN=x;uid=ana;PWD=p" the match is at 6, the name starts at 10 and
    // the ";" is at 13, which gives "ana". Without a later ";" the length -1 takes the rest.
    // "UID=;" gives an empty user, not the default.
    const qsizetype from = at + 4;
    const qsizetype end = connectionString.indexOf(QLatin1Char(';'), from);
    return connectionString.mid(from, end < 0 ? -1 : end - from);
}

// ---------------------------------------------------------------- settings files

QString connectionsFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    const QString set = ProgramSettings::value(QStringLiteral("Pastas/Conexoes")).toString();
    return set.isEmpty() ? QCoreApplication::applicationDirPath() : set;
}

void setConnectionsFolder(const QString& dir) { folderOverride() = dir; }

QStringList connectionFiles()
{
    // The list holds bare file names, which connectionFilePath completes with the same folder. A
    // folder that does not exist gives an empty list.
    QDir dir(connectionsFolder());
    dir.setNameFilters({QStringLiteral("*.INI")});   // name filters ignore case by default
    return dir.entryList(QDir::Files | QDir::Readable, QDir::Name);
}

QString connectionFilePath(const QString& fileName)
{
    // An absolute name bypasses the connections folder, so the start parameters can name a file
    // anywhere.
    return QFileInfo(fileName).isAbsolute() ? fileName : QDir(connectionsFolder()).filePath(fileName);
}

bool LoadConnectionFile(const QString& fileName)
{
    const auto s = readConnectionFile(connectionFilePath(fileName));
    // Without a connection string there is nothing to open: the file is not a connection.
    if (!s || s->connectionString.trimmed().isEmpty()) {
        warn(QStringLiteral("Arquivo inválido"));
        return false;
    }
    SessionParams& p = session();
    // The name is kept as it was given, not as a full path, so a relative one has to go through
    // connectionFilePath again before the file is opened.
    p.ConnectionFile = fileName;
    p.ServerKind = s->serverKind;
    p.ConnectionString = s->connectionString;
    // Derived from the connection string, so the two must change together.
    p.DbUser = dbUserOf(s->connectionString);
    p.DecimalSeparator = s->decimalSeparator;
    p.SpecificRoutines = s->specificRoutines;
    return true;
}

bool OpenSessionDatabase()
{
    // The new connection is held here until it has opened. When opening fails, the session keeps
    // whatever database it had.
    std::unique_ptr<Database> db;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        db = Database::open(session().ConnectionString);
        QApplication::restoreOverrideCursor();
    } catch (const DbError& e) {
        // Override cursors are stacked, so both paths must take off the one set above. Here it
        // happens before ShowError, or the error box would appear under the busy pointer.
        QApplication::restoreOverrideCursor();
        ShowError(e);
        return false;
    }
    session().setDatabase(std::move(db));
    return true;
}

// ---------------------------------------------------------------- session

QString companyRowSql(bool byCompany, bool withPriority)
{
    // The column aliases are the names that FillCompanyFields and GetFirstCompany read. The first
    // "?" is the user and the optional second one the company, so the binds must come in that
    // order.
    QString sql = QStringLiteral(
        "SELECT Permissao.CodigoEmp AS CODIGO, %1 AS NIVEL, Empresa.Nome AS NOME, Empresa.NomeAbrev AS NOMEABREV, "
        "Empresa.MOEDAPADRAO, Empresa.ENDCOBRANCA, Empresa.ENDPAGAMENTO, Empresa.USASAI, "
        "Empresa.TipoEmpresa, Empresa.CodigoEmpresa "
        "FROM Permissao, Empresa WHERE Permissao.CodigoEmp = Empresa.Codigo AND Permissao.Matricula = ?")
        .arg(withPriority ? QStringLiteral("Permissao.Prioridade") : QStringLiteral("'0'"));
    // Column 1 is CODIGO, so without a company filter the lowest code comes first, and
    // GetFirstCompany needs to read just one row.
    sql += byCompany ? QStringLiteral(" AND Permissao.CodigoEmp = ?") : QStringLiteral(" ORDER BY 1");
    return sql;
}

QString GetFirstCompany()
{
    try {
        Recordset rs = session().db().query(companyRowSql(false, false), {storedCode("PERMISSAO", "Matricula", session().UserId)});
        // The select joins Empresa, so a permission whose company has no row there is not found.
        // The result is empty both then and after a database error, which has already been shown.
        return rs.next() ? rs.text(QStringLiteral("CODIGO")).trimmed() : QString();
    } catch (const DbError& e) {
        ShowError(e);
        return {};
    }
}

void LoadUserParams()
{
    // Needs UserId, CompanyCode and the open database in the session. A missing row empties its
    // field, so no value of an earlier user stays behind. A DbError passes through to
    // LoadSessionParams, which shows it.
    SessionParams& p = session();
    Database& db = p.db();
    {
        Recordset rs = db.query(QStringLiteral("SELECT LOCALANEXO FROM PARAMIMP"));
        p.PrintFolder = rs.next() ? CleanPath(rs.text(QStringLiteral("LocalAnexo")).trimmed()) : QString();
    }
    // Only the existence of a row counts here; its content is not read.
    p.HasAuthorizations = db.query(QStringLiteral("SELECT Matricula FROM AutorizaMatr WHERE CodigoEmp = ? AND Matricula = ?"),
                                   {storedCode("AutorizaMatr", "CodigoEmp", p.CompanyCode), storedCode("AutorizaMatr", "Matricula", p.UserId)})
                              .next();
    {
        Recordset rs = db.query(QStringLiteral("SELECT AMBTELAS FROM PARAMAMB WHERE USUARIO = ?"),
                                {storedCode("PARAMAMB", "USUARIO", p.UserId)});
        p.ArrangeScreens = rs.next() ? rs.text(QStringLiteral("AmbTelas")).trimmed() : QString();
    }
    {
        Recordset rs = db.query(QStringLiteral("SELECT RESAJUSTADA FROM PARAMAMBMR WHERE USUARIO = ? AND MODULO = ?"),
                                {storedCode("PARAMAMBMR", "USUARIO", p.UserId), storedCode("PARAMAMBMR", "MODULO", moduleName())});
        p.AdjustResolution = rs.next() ? rs.text(QStringLiteral("ResAjustada")).trimmed() : QString();
    }
}

void FillCompanyFields(SessionParams& p, const Recordset& rs)
{
    // `rs` must already stand on a row. Field names are found in any case, so "Nome" reads the
    // alias NOME.
    p.CompanyName = rs.text(QStringLiteral("Nome")).trimmed();
    p.CompanyShortName = rs.text(QStringLiteral("NomeAbrev")).trimmed();
    p.DefaultCurrency = rs.text(QStringLiteral("MoedaPadrao")).trimmed();
    p.CollectionAddress = rs.text(QStringLiteral("EndCobranca")).trimmed();
    p.PaymentAddress = rs.text(QStringLiteral("EndPagamento")).trimmed();
    p.OwnPartnerType = rs.text(QStringLiteral("TipoEmpresa")).trimmed();
    p.OwnPartnerCode = rs.text(QStringLiteral("CodigoEmpresa")).trimmed();
    p.UsesSales = rs.text(QStringLiteral("UsaSai")).trimmed();
    p.AccessLevel = rs.text(QStringLiteral("Nivel")).trimmed();
}

bool LoadSessionParams()
{
    SessionParams& p = session();
    try {
        // With `withPriority` false NIVEL is the constant '0', so AccessLevel becomes "0" here. An
        // unknown company and a missing permission both give no row, hence the one message for the
        // two.
        Recordset rs = p.db().query(companyRowSql(true, false), {storedCode("PERMISSAO", "Matricula", p.UserId), storedCode("PERMISSAO", "CodigoEmp", p.CompanyCode)});
        if (!rs.next()) {
            warn(QStringLiteral("Verifique parâmetros de conexão e permissão de acesso."));
            return false;
        }
        FillCompanyFields(p, rs);
        // Comes after the company fields are filled: if it throws, the function returns false with
        // those fields already replaced.
        LoadUserParams();
        return true;
    } catch (const DbError& e) {
        ShowError(e);
        return false;
    }
}

QString storedCode(const char* table, const char* column, const QString& value)
{
    // The embedded engine compares text exactly, so a bound code must carry the blanks of the
    // stored one: "CONSULTA" in a column of width 15 gets seven blanks. A width of 0 or less
    // leaves the value as it is.
    const int w = columnWidth(QLatin1String(table), QLatin1String(column));
    return w > 0 ? padCode(value, w) : value;
}

QString programCode() { return QStringLiteral("FINCONS"); }

QString moduleName() { return ProgramName(); }

QString checkCompanyCode(const QString& typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    // Text that is no number, an empty code, "0" and "100" all end here. "7", "07" and " 7 " pass
    // and become "07" below.
    if (!ok || n <= 0 || n >= 100) {
        warn(QStringLiteral("Código da empresa inválido, deve ser > 0 e < 100"));
        return {};
    }
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool isActiveUser(const QString& userId)
{
    // Does not catch DbError; the caller must, as startWithParameters does.
    return session().db()
        .query(QStringLiteral("SELECT AMATR_MATRICULA FROM GRLAMATR WHERE AMATR_MATRICULA = ? AND AMATR_STS_ATIVA = 'S'"),
               {storedCode("GRLAMATR", "AMATR_MATRICULA", userId)})
        .next();
}

QStringList permittedCompanies(const QString& userId)
{
    QStringList out;
    // Reads PERMISSAO alone, without the join of companyRowSql. A list that is not empty therefore
    // does not promise that GetFirstCompany finds a company.
    Recordset rs = session().db().query(
        QStringLiteral("SELECT CodigoEmp FROM PERMISSAO WHERE Matricula = ? ORDER BY CodigoEmp"),
        {storedCode("PERMISSAO", "Matricula", userId)});
    while (rs.next())
        out << rs.text(0).trimmed();
    return out;
}

// ---------------------------------------------------------------- start

StartParameters parseStartParameters(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "%1\n\nSem argumentos abre a janela de identificação do usuário.\n"
        "Chamado pelo menu do sistema: USUARIO EMPRESA ARQUIVO (a empresa pode ser \"\": "
        "a primeira empresa permitida ao usuário).").arg(programTitle()));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption connections(QStringLiteral("connections"),
                                         QStringLiteral("Pasta dos arquivos de conexão (*.INI)."), QStringLiteral("DIR"));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Arquivo de configurações do programa."), QStringLiteral("FILE"));
    parser.addOption(connections);
    parser.addOption(settings);
    // The brackets are spread over the three names so that the usage line shows them as one
    // optional group: all three or none.
    parser.addPositionalArgument(QStringLiteral("usuario"), QStringLiteral("Matrícula do usuário."), QStringLiteral("[USUARIO"));
    parser.addPositionalArgument(QStringLiteral("empresa"), QStringLiteral("Código da empresa (01 a 99)."), QStringLiteral("EMPRESA"));
    parser.addPositionalArgument(QStringLiteral("arquivo"), QStringLiteral("Arquivo de conexão."), QStringLiteral("ARQUIVO]"));

    StartParameters sp;
    // parse() only reports, where process() would print and end the program itself. That is why
    // the error, help and version cases are handled by hand below.
    if (!parser.parse(arguments)) {
        sp.error = parser.errorText() + QLatin1Char('\n') + parser.helpText();
        return sp;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))
        || parser.isSet(QStringLiteral("version"))) {
        sp.output = parser.isSet(QStringLiteral("version")) ? programTitle() + QLatin1Char(' ') + ProgramVersionText()
                                                            : parser.helpText();
        return sp;
    }
    // Both options take effect at once, with or without start parameters, so the folder and
    // settings file are in place before Main looks for them.
    if (parser.isSet(connections))
        setConnectionsFolder(parser.value(connections));
    if (parser.isSet(settings))
        ProgramSettings::setFilePath(parser.value(settings));
    const QStringList pos = parser.positionalArguments();
    if (pos.isEmpty())
        return sp;
    // An empty company still has to be passed as an argument of its own: USER "" FILE counts as
    // three, USER FILE as two and is refused.
    if (pos.size() != 3) {
        sp.error = QStringLiteral("Informe usuário, empresa e arquivo de conexão.\n") + parser.helpText();
        return sp;
    }
    sp.given = true;
    sp.user = pos[0].trimmed().toUpper();
    sp.company = pos[1].trimmed();
    sp.connectionFile = pos[2];
    return sp;
}

void describeProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("finconsulta"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(FIN_VERSION_MAJOR).arg(FIN_VERSION_MINOR).arg(FIN_VERSION_REVISION));
}

bool loadQtTranslations()
{
    // The QPointer turns null when the application deletes the translator it owns, so a later
    // application in the same process loads it again, while a second call for the same one
    // installs nothing twice.
    static QPointer<QTranslator> loaded;   // goes with the application
    if (loaded)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    loaded = translator;
    return true;
}

void prepareApplication()
{
    describeProgram();
    installProgramLocale();
    loadQtTranslations();   // without them Qt's few own texts stay in English
    installEnterPressesButtons();
    installFocusReturnsToOpener();
}

namespace {

// Start by the suite's menu program: user, company and settings file given.
bool startWithParameters(const StartParameters& sp, frmSplash& splash)
{
    SessionParams& p = session();
    // Stored before anything is loaded because the later steps take user and company from the
    // session. With an empty company StartMode holds two blanks in a row between user and file.
    p.UserId = sp.user;
    p.CompanyCode = sp.company;
    p.StartMode = QStringList{sp.user, sp.company, sp.connectionFile}.join(QLatin1Char(' '));
    // Runs before the splash is shown, so a bad settings file brings up only its message.
    if (!LoadConnectionFile(sp.connectionFile))
        return false;
    splash.showNow();
    if (!OpenSessionDatabase())
        return false;
    try {
        if (!isActiveUser(p.UserId)) {
            warn(QStringLiteral("Usuário não cadastrado"));
            return false;
        }
        if (permittedCompanies(p.UserId).isEmpty()) {
            warn(QStringLiteral("Usuário não possui permissão de acesso cadastrada."));
            return false;
        }
    } catch (const DbError& e) {
        ShowError(e);
        return false;
    }
    if (p.CompanyCode.isEmpty()) {
        p.CompanyCode = GetFirstCompany();
        // Permissions only for companies without a company row.
        if (p.CompanyCode.isEmpty()) {
            warn(QStringLiteral("Verifique parâmetros de conexão e permissão de acesso."));
            return false;
        }
    }
    // Also brings a code that came from the database into the two-digit form, "1" to "01", before
    // LoadSessionParams binds it.
    p.CompanyCode = checkCompanyCode(p.CompanyCode);
    if (p.CompanyCode.isEmpty() || !LoadSessionParams())
        return false;
    RecordProgramVersion(programCode());
    // Created only after every check has passed, so no failing path has a window to remove. It
    // deletes itself when closed, and no pointer to it is kept here.
    auto* main = new mdiMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->showMaximized();
    main->activate();
    // finish() waits for the given window to appear before it closes the splash, so it has to
    // follow the show call.
    splash.finish(main);
    return true;
}

} // namespace

bool Main(const StartParameters& sp)
{
    // Lives on the stack: when start-up stops, leaving the function takes the splash off the
    // screen.
    frmSplash splash;
    if (sp.given)
        return startWithParameters(sp, splash);
    // No start parameters: the sign-in window chooses the settings file.
    splash.showNow();
    auto* signIn = new MDIMainLog;
    signIn->setAttribute(Qt::WA_DeleteOnClose);
    signIn->show();
    splash.finish(signIn);
    return true;
}

} // namespace fin
