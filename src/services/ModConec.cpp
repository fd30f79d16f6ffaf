/*
 * Derives, stores and checks password hashes, and records the program's version in DocNumero.
 * HashPassword writes the scheme, iteration count, salt and key into one text; VerifyPassword
 * takes count and salt from that text, derives the key again with Pbkdf2Sha256 and compares.
 * CheckPasswordText tests the characters of a typed password and is not called by either.
 * RecordProgramVersion stands apart and needs a session with a company code and a database.
 */
#include "services/ModConec.h"

#include "db/Schema.h"
#include "platform/Messages.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace fin {

namespace {

// Stored form: "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>".
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;   // one SHA-256 block: PBKDF2 needs a single round
static_assert(kPasswordIterations >= kMinPasswordIterations && kPasswordIterations <= kMaxPasswordIterations,
              "the hashes this program writes must verify");

// Gathers the differences of all bytes before answering, so the time taken does not tell where the
// first mismatch lies.
bool equalConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString padded(const QString& table, const QString& column, const QString& value)
{
    // A width of zero or less leaves the value unpadded.
    const int w = columnWidth(table, column);
    return w > 0 ? padCode(value, w) : value;
}

} // namespace

// Computes the first PBKDF2 block, 32 bytes. The first HMAC covers salt and block number; each
// later one covers the previous result and is XORed into the key. With iterations = 3, the key is
// u1 ^ u2 ^ u3.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // The block number 1 as four big-endian bytes, as PBKDF2 requires.
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray key = u;
    for (int i = 1; i < iterations; ++i) {
        // reset clears the message but keeps the password as the HMAC key.
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < key.size(); ++j)
            key[j] = char(key[j] ^ u[j]);
    }
    return key;
}

QString HashPassword(const QString& clear)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills whole 32-bit words, here four for 16 bytes; a salt size that is not a multiple of 4
    // would leave its last bytes uninitialised.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray key = Pbkdf2Sha256(clear.toUtf8(), salt, kPasswordIterations);
    // Because the count is stored with each hash, kPasswordIterations can change and older hashes
    // still verify, as long as their count stays within the accepted range.
    return QStringList{kScheme, QString::number(kPasswordIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(key.toBase64())}
        .join(QLatin1Char('$'));
}

bool VerifyPassword(const QString& clear, const QString& stored)
{
    // The base64 alphabet has no "$", so a well-formed value splits into exactly four parts.
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The count comes from the database: one far below what this program writes
    // would make the hash cheap to guess, one far above would hold the sign-in
    // for hours. Either is refused as a wrong password.
    if (!ok || iterations < kMinPasswordIterations || iterations > kMaxPasswordIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // fromBase64 skips invalid characters by default, so damaged text can show up as a wrong key
    // length.
    if (salt.isEmpty() || expected.size() != kKeyBytes)
        return false;
    return equalConstantTime(Pbkdf2Sha256(clear.toUtf8(), salt, iterations), expected);
}

bool CheckPasswordText(const QString& text)
{
    if (text.isEmpty()) {
        showMessage(QStringLiteral("Senha não cadastrada. Favor cadastrar a sua senha."), MsgIcon::Warning);
        return false;
    }
    for (const QChar c : text) {
        // Accepts plain A to Z and 0 to 9: "ABC123" passes, while "abc123" or "AÇO1" shows the
        // message and returns false.
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))) {
            showMessage(QStringLiteral("Verifique a senha digitada."), MsgIcon::Warning);
            return false;
        }
    }
    return true;
}

void RecordProgramVersion(const QString& programCode)
{
    const QString company = padded(QStringLiteral("DocNumero"), QStringLiteral("CodigoEmp"), session().CompanyCode);
    const QString code = padded(QStringLiteral("DocNumero"), QStringLiteral("Codigo"), programCode);
    const QString version = ProgramVersionText();
    try {
        Database& db = session().db();
        // The lookup and the write it decides on share one transaction; a DbError is caught
        // outside it and shown, so the caller is not told of a failure.
        inTransaction(db, [&] {
            const bool exists = db.query(QStringLiteral("SELECT * FROM DocNumero WHERE CodigoEmp = ? AND Codigo = ?"),
                                         {company, code})
                                    .next();
            if (exists)
                db.execute(QStringLiteral("UPDATE DocNumero SET Numero = ? WHERE CodigoEmp = ? AND Codigo = ?"),
                           {version, company, code});
            else
                db.execute(QStringLiteral("INSERT INTO DocNumero (CodigoEmp, Codigo, Numero) VALUES (?, ?, ?)"),
                           {company, code, version});
        });
    } catch (const DbError& e) {
        // Another connection holding the row is told as a lock, not only as the driver's text.
        ShowWriteError(e);
    }
}

} // namespace fin
