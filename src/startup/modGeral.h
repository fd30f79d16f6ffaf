#pragma once
// Start-up: the program's entry procedure, the connection settings files and
// the routines that fill SessionParams for the signed-in user and company.
//
// A connection settings file holds one "key=value" line per setting, the four
// keys written as the settings editor writes them (accents included):
// "Servidor de Dados SQL", "String de Conexão", "Separador Decimal" and
// "Rotinas Específicas". Files are read as UTF-8, else as Windows-1252.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace fin {

struct SessionParams;
class Recordset;

inline const QString kKeyServer = QStringLiteral("Servidor de Dados SQL");
inline const QString kKeyConnection = QStringLiteral("String de Conexão");
inline const QString kKeyDecimal = QStringLiteral("Separador Decimal");
inline const QString kKeyRoutines = QStringLiteral("Rotinas Específicas");

// The four values of a connection settings file.
struct ConnectionSettings {
    QString serverKind;        // "Servidor de Dados SQL"
    QString connectionString;  // "String de Conexão"
    QString decimalSeparator;  // "Separador Decimal"
    QString specificRoutines;  // "Rotinas Específicas"
    bool operator==(const ConnectionSettings&) const = default;
};

// The text with every character outside printable ASCII (" " to "~") removed.
QString KeepPrintableChars(const QString& text);
// The cleaned value of a settings line: the part after the first "=", through KeepPrintableChars.
QString GetSettingValue(const QString& line);

// Parses the content of a settings file. A line counts for a key when the text
// before its first "=" is exactly the key; a key given twice keeps the last value.
ConnectionSettings parseConnectionSettings(const QByteArray& content);
// Largest settings file read; the four lines take a few hundred bytes.
inline constexpr qint64 kMaxConnectionFileBytes = 1024 * 1024;
// Reads a settings file; nothing when it cannot be opened, is not a regular
// file or is larger than kMaxConnectionFileBytes.
std::optional<ConnectionSettings> readConnectionFile(const QString& path);
// Writes the four lines atomically (Windows-1252, CRLF) in the editor's order,
// each value cleaned. On failure the old file stays and `error` holds the reason.
bool writeConnectionFile(const QString& path, const ConnectionSettings& settings, QString* error = nullptr);

// The database user of a connection string: the text after "UID=" (any case) up
// to the next ";"; the program setting "Conexao/UsuarioPadrao" ("VOVU") when there is none.
QString dbUserOf(const QString& connectionString);

// Folder of the connection settings files: the --connections folder, else the
// program setting "Pastas/Conexoes", else the program's folder.
QString connectionsFolder();
void setConnectionsFolder(const QString& dir);   // empty restores the default
// The "*.INI" files of the folder (any case), sorted by name.
QStringList connectionFiles();
// Full path of a settings file name (a relative name is taken in connectionsFolder()).
QString connectionFilePath(const QString& fileName);

// Reads the settings file into the session (ConnectionFile, the four keys, DbUser).
// Shows "Arquivo inválido" and changes nothing when the file cannot be read or
// holds no connection string.
bool LoadConnectionFile(const QString& fileName);
// Opens the session's one connection with ConnectionString; the error box on failure.
bool OpenSessionDatabase();

// The code of the first company the session's user may see; empty when none.
QString GetFirstCompany();
// The company row select of GetFirstCompany/LoadSessionParams; `byCompany` adds the
// company filter, `withPriority` reads Permissao.Prioridade as NIVEL instead of '0'.
QString companyRowSql(bool byCompany, bool withPriority);
// Fills the company fields of the session from a row of companyRowSql().
void FillCompanyFields(SessionParams& p, const Recordset& rs);
// Fills the company, folder, authorisation and screen fields for UserId and
// CompanyCode. False (with "Verifique parâmetros de conexão e permissão de acesso.")
// when the company row is missing.
bool LoadSessionParams();
// Steps after the company row: PrintFolder, HasAuthorizations, ArrangeScreens, AdjustResolution.
void LoadUserParams();

// A code as its column stores it: blank-padded to the width of a CHAR column
// (user codes to 15), unchanged for a column without a fixed width.
QString storedCode(const char* table, const char* column, const QString& value);

// The program code under which the version row is kept in DocNumero.
QString programCode();
// The module name of PARAMAMBMR.MODULO.
QString moduleName();

// Normalises a typed company code: a number from 1 to 99 in the "00" form, else
// empty with "Código da empresa inválido, deve ser > 0 e < 100".
QString checkCompanyCode(const QString& typed);
// True when the user exists and is active (AMATR_STS_ATIVA = 'S').
bool isActiveUser(const QString& userId);
// Company codes the user may see (PERMISSAO), ascending.
QStringList permittedCompanies(const QString& userId);

// Start parameters: three positional arguments USER COMPANY FILE (the company may
// be empty: the user's first company is taken). Options: --connections DIR,
// --settings FILE.
struct StartParameters {
    bool given = false;        // user, company and file were passed
    QString user;
    QString company;
    QString connectionFile;
    QString error;             // a wrong command line: the reason and the usage text
    QString output;            // --help or --version: the text to print, nothing to start
};
StartParameters parseStartParameters(const QStringList& arguments);

// Names the program to Qt (name and version; --help and --version need no more).
void describeProgram();
// Loads Qt's own texts (standard buttons, file and print dialogs) in Brazilian
// Portuguese: qtbase_pt_BR.qm from Qt's translations folder. False when missing.
bool loadQtTranslations();
// What the program sets on the running application before its first window:
// describeProgram, the program locale, Qt's Portuguese texts and Enter pressing
// the focused button. The display name is left unset: Qt would append it to
// every window title, which already names the program where it should.
void prepareApplication();

// The program's entry. Shows the sign-in window, or, with start parameters,
// the main window for the given user and company. False when start-up stopped
// (its message already shown); true when a window is open.
bool Main(const StartParameters& parameters);

} // namespace fin
