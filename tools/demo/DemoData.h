#pragma once
// The demo database: several companies with units, partners of every type,
// currencies with daily rates, banks and portfolios, documents and instalments
// in every state, users with permissions and authorisations. The content is a
// function of the options alone (the seed and the size), never of the run.
#include <QDate>
#include <QString>
#include <random>

namespace fin::demo {

struct Options {
    qint64 instalments = 3000;   // receivable and payable instalments together
    quint64 seed = 20240101;
    QDate today;                 // reference day of the data; invalid = the current date
};

struct Summary {
    qint64 companies = 0;
    qint64 partners = 0;
    qint64 rates = 0;
    qint64 receivableDocuments = 0;
    qint64 receivableInstalments = 0;
    qint64 payableDocuments = 0;
    qint64 payableInstalments = 0;
    qint64 allocationLines = 0;
    qint64 observations = 0;
    qint64 followUps = 0;
    qint64 instruments = 0;      // BORDERO, CHEQUE and CREDITOCONTA rows
    qint64 users = 0;
    QString text() const;        // one line with the counts
};

// The demo users' passwords: their clear text is part of the demo's documentation.
struct DemoUser {
    const char* id;
    const char* password;
};
inline constexpr DemoUser kAdminUser{"ADMIN", "ADMIN123"};
inline constexpr DemoUser kQueryUser{"CONSULTA", "CONSU123"};
inline constexpr DemoUser kRenewUser{"RENOVA", "RENOV123"};
inline constexpr DemoUser kInactiveUser{"INATIVO", "INATI123"};

// Builds the demo database at `path`: it is written to "<path>.tmp" and renamed
// over `path` only when complete, so that a failure leaves any former file as it was.
// Throws DbError (or std::runtime_error for file errors) with the reason.
Summary generate(const QString& path, const Options& options);

// A deterministic pseudo-random source: the standard 64-bit Mersenne Twister
// (whose output the language fixes) with its distributions written here, so
// that the same seed gives the same numbers with every standard library.
class Random {
public:
    explicit Random(quint64 seed) : m_engine(seed) {}
    quint64 next() { return m_engine(); }
    int between(int low, int high);      // inclusive, uniform
    double unit();                       // [0, 1)
    bool chance(double p) { return unit() < p; }
    double amount(double low, double high); // uniform, rounded to cents

private:
    std::mt19937_64 m_engine;
};

} // namespace fin::demo
