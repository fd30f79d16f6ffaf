// The company overviews' pass: the bank movements the dashboards and the
// realised-revenue summary read, the cost centres of the applications, the
// account attributes and documents whose partner is a group company.
#include "demo/DemoPasses.h"

#include "db/Database.h"
#include "db/Schema.h"

#include <QDateTime>
#include <QSet>
#include <cmath>

namespace fin::demo {

namespace {

constexpr quint64 kStream = 0x0E7E5u;   // this pass's own random stream

double cents(double v) { return std::round(v * 100.0) / 100.0; }
QString digits(qint64 n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); }

struct Company {
    const char* code;
    const char* partnerCode;   // the company's own partner key, type "O"
    const char* unit;
};
constexpr Company kCompanies[] = {{"01", "90001", "MATRIZ"}, {"02", "90002", "MATRIZ"}, {"03", "90003", "MATRIZ"}};

const QStringList kMovementColumns{"CodigoEmp",   "CodigoBanco", "CodigoAgencia", "CodigoConta", "CodigoDocumento",
                                   "Numero",      "Data",        "Compensacao",   "Sinal",       "Valor",
                                   "Historico",   "CodigoUnidade", "Aplicacao",   "Categoria",   "Contabilizado",
                                   "Transferencia", "Adiantamento", "CreditoCheque", "Manual"};

class Pass {
public:
    explicit Pass(const PassContext& ctx) : m_ctx(ctx), m_rnd(ctx.seed + kStream) {}

    void run()
    {
        accountAttributes();
        extraBanks();
        centres();
        settlementMovements();
        manualEntries();
        specialDocuments();
    }

private:
    const PassContext& m_ctx;
    Random m_rnd;
    QSet<QString> m_keys;   // movement keys written

    void accountAttributes()
    {
        Database& db = m_ctx.db;
        // Active external accounts by default; the second account of bank 101 is
        // internal, the account of bank 303 inactive.
        db.execute(QStringLiteral("UPDATE CONTA SET INATIVA = '0', INTERNA = '0'"));
        db.execute(QStringLiteral("UPDATE CONTA SET INTERNA = '1' WHERE CodigoBanco = '101' AND Codigo = '10002-8     '"));
        db.execute(QStringLiteral("UPDATE CONTA SET INATIVA = '1' WHERE CodigoBanco = '303'"));
        // Open payables scheduled to be paid from an account of the company (two in three).
        db.execute(QStringLiteral("UPDATE PARCELAP SET BancoRecebimento = '101', AgenciaRecebimento = '0001      ', "
                                  "ContaRecebimento = '10001-1     ' WHERE Recebimento IS NULL AND rowid % 3 = 1"));
        db.execute(QStringLiteral("UPDATE PARCELAP SET BancoRecebimento = '202', AgenciaRecebimento = '0345      ', "
                                  "ContaRecebimento = '22001-3     ' WHERE Recebimento IS NULL AND rowid % 3 = 2"));
    }

    // A bank with debits only and a bank in dollars, in every company.
    void extraBanks()
    {
        RowWriter banco(m_ctx.db, QStringLiteral("BANCO"), {"CodigoEmp", "Codigo", "Nome", "Moeda"});
        RowWriter agencia(m_ctx.db, QStringLiteral("AGENCIA"), {"CodigoEmp", "CodigoBanco", "Codigo", "Nome"});
        RowWriter conta(m_ctx.db, QStringLiteral("CONTA"), {"CodigoEmp", "CodigoBanco", "CodigoAgencia", "Codigo", "Descricao",
                                                            "CONTACONTABIL", "FLUXOCAIXA", "INATIVA", "INTERNA"});
        for (const Company& c : kCompanies) {
            banco.add({c.code, "404", QStringLiteral("Banco Tarifas S.A."), "R$"});
            agencia.add({c.code, "404", "0404", QStringLiteral("Agência 0404")});
            conta.add({c.code, "404", "0404", "40400-1", QStringLiteral("Conta tarifas 40400-1"), "1.1.1.02.404", "S", "0", "0"});
            banco.add({c.code, "505", QStringLiteral("Banco Exterior Inc."), "US$"});
            agencia.add({c.code, "505", "0505", QStringLiteral("Agência 0505")});
            conta.add({c.code, "505", "0505", "50500-9", QStringLiteral("Conta em dólar 50500-9"), "1.1.1.02.505", "S", "0", "1"});
        }
    }

    // The cost centres the application rows name.
    void centres()
    {
        Recordset rs = m_ctx.db.query(QStringLiteral(
            "SELECT DISTINCT AAPDT_EMPRESA, AAPDT_UNIDADE, AAPDT_CENTRO FROM GRLAAPDT ORDER BY 1, 2, 3"));
        QList<QStringList> rows;
        while (rs.next())
            rows << QStringList{rs.text(0).trimmed(), rs.text(1).trimmed(), rs.text(2).trimmed()};
        RowWriter w(m_ctx.db, QStringLiteral("CENTRODECUSTO"), {"CodigoEmp", "CodigoUnidade", "CodigoCentro", "Descricao"});
        for (const QStringList& r : rows)
            w.add({r[0], r[1], r[2].left(10), QStringLiteral("Centro de custo ") + r[2]});
    }

    void movement(RowWriter& w, const QVariantList& row)
    {
        const QString key = QStringList{row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString(),
                                        row[4].toString(), row[5].toString()}
                                .join(u'|');
        if (m_keys.contains(key))
            return;
        m_keys.insert(key);
        w.add(row);
    }

    // Most settlements booked in the bank account that settled them, on the
    // settlement day; some a few days later (the instalment's Movimento moves
    // with it); some without a movement (compensations).
    void settlementMovements()
    {
        Database& db = m_ctx.db;
        RowWriter w(db, QStringLiteral("MOVIMENTOBANCO"), kMovementColumns);
        QList<QVariantList> later;
        for (int side = 0; side < 2; ++side) {
            const QString table = side == 0 ? QStringLiteral("PARCELAR") : QStringLiteral("PARCELAP");
            Recordset rs = db.query(
                QStringLiteral("SELECT CodigoEmp, CodigoUnidade, BancoRecebimento, AgenciaRecebimento, ContaRecebimento, "
                               "DoctoRecebimento, NumeroRecebimento, Recebimento, SUM(Valor + ValorJuros + ValorMulta - ValorDesconto), "
                               "MIN(CodigoDocumento), MIN(Numero), MIN(Parcela) FROM ")
                + table
                + QStringLiteral(" WHERE Recebimento IS NOT NULL AND DoctoRecebimento NOT IN ('RECPARCAN ', 'PAGPARCAN ', "
                                 "'RECCAN    ', 'PAGCAN    ') AND BancoRecebimento <> '   ' "
                                 "GROUP BY CodigoEmp, CodigoUnidade, BancoRecebimento, AgenciaRecebimento, ContaRecebimento, "
                                 "DoctoRecebimento, NumeroRecebimento, Recebimento"));
            while (rs.next()) {
                if (m_rnd.chance(0.08))
                    continue;   // settled without a bank movement
                QDate day = rs.dateTime(7).date();
                const bool moved = m_rnd.chance(0.05) && day.addDays(3) <= m_ctx.today;
                if (moved) {
                    day = day.addDays(m_rnd.between(1, 3));
                    later << QVariantList{table, rs.text(0), rs.text(1), rs.text(9), rs.text(10), rs.text(11), day};
                }
                const QDate cleared = day.addDays(m_rnd.between(0, 2));
                movement(w, {rs.text(0), rs.text(2), rs.text(3), rs.text(4), rs.text(5), rs.text(6), day,
                             cleared <= m_ctx.today && m_rnd.chance(0.85) ? QVariant(cleared) : QVariant(),
                             side == 0 ? "1" : "2", cents(rs.number(8)),
                             side == 0 ? QStringLiteral("Recebimento de títulos") : QStringLiteral("Pagamento de títulos"),
                             rs.text(1), QString(), QString(), "S", "N", "N", "N", "N"});
            }
        }
        // The instalment records the later booking day (one instalment of each such settlement).
        for (const QVariantList& l : later)
            db.execute(QStringLiteral("UPDATE ") + l[0].toString()
                           + QStringLiteral(" SET Movimento = ? WHERE CodigoEmp = ? AND CodigoUnidade = ? AND "
                                            "CodigoDocumento = ? AND Numero = ? AND Parcela = ?"),
                       {dayNumber(l[6].toDate()), l[1], l[2], l[3], l[4], l[5]});
    }

    static double dayNumber(const QDate& d) { return double(QDate(1899, 12, 30).daysTo(d)); }

    // Manual credits and debits with their unit, application and category,
    // CPMF debits (and one CPMF credit), entries of neither sign, over the
    // last three months and today; a debit-only bank and a dollar bank.
    void manualEntries()
    {
        RowWriter w(m_ctx.db, QStringLiteral("MOVIMENTOBANCO"), kMovementColumns);
        struct Acc { const char* bank; const char* agency; const char* account; };
        const Acc accounts[] = {{"101", "0001", "10001-1"}, {"101", "0001", "10002-8"}, {"202", "0345", "22001-3"},
                                {"303", "1200", "98760-0"}, {"505", "0505", "50500-9"}};
        const char* applications[] = {"ADM", "VENDAS", "PRODUCAO", "PRJ-SISTEMAS"};
        const char* revenue[] = {"01", "02"};
        const char* expense[] = {"10", "11", "12"};
        const int perAccount = int(std::clamp<qint64>(m_ctx.instalments / 150, 12, 400));
        qint64 number = 0;
        for (const Company& c : kCompanies) {
            for (const Acc& a : accounts) {
                for (int i = 0; i < perAccount; ++i) {
                    const QDate day = i < 2 ? m_ctx.today : m_ctx.today.addDays(-m_rnd.between(0, 90));
                    const bool credit = m_rnd.chance(0.45);
                    const QDate cleared = day.addDays(m_rnd.between(0, 3));
                    w.add({c.code, a.bank, a.agency, a.account, "LANCMAN", digits(++number, 10), day,
                           cleared <= m_ctx.today && m_rnd.chance(0.7) ? QVariant(cleared) : QVariant(), credit ? "1" : "2",
                           m_rnd.amount(50, 9000), credit ? QStringLiteral("Crédito lançado") : QStringLiteral("Débito lançado"),
                           c.unit, applications[m_rnd.between(0, 3)],
                           credit ? revenue[m_rnd.between(0, 1)] : (m_rnd.chance(0.1) ? revenue[0] : expense[m_rnd.between(0, 2)]),
                           "N", "N", "N", "N", "S"});
                }
                // The bank's transaction tax, this month and earlier; a reversal credit now and then.
                for (int i = 0; i < 3; ++i) {
                    const QDate day = m_ctx.today.addDays(-m_rnd.between(0, 40));
                    w.add({c.code, a.bank, a.agency, a.account, "CPMF", digits(++number, 10), day, QVariant(day),
                           i == 2 ? "1" : "2", m_rnd.amount(1, 60), QStringLiteral("CPMF"), c.unit, "ADM", "12", "N", "N",
                           "N", "N", "N"});
                }
                w.add({c.code, a.bank, a.agency, a.account, "TRANSF", digits(++number, 10), m_ctx.today.addDays(-1),
                       QVariant(), "3", m_rnd.amount(100, 500), QStringLiteral("Transferência entre contas"), c.unit, "ADM",
                       "12", "N", "S", "N", "N", "S"});
            }
            // The bank with debits only: its fees.
            for (int i = 0; i < 6; ++i)
                w.add({c.code, "404", "0404", "40400-1", "LANCMAN", digits(++number, 10), m_ctx.today.addDays(-i * 9),
                       QVariant(), "2", m_rnd.amount(10, 300), QStringLiteral("Tarifa bancária"), c.unit, "ADM", "12", "N",
                       "N", "N", "N", "S"});
        }
    }

    // Some documents get a group company as their partner: the last
    // documents of each company, re-keyed in every table that holds their key
    // (the row counts stay as they are). The forecast types are the partner
    // windows' pass's (PREVR, PREVP).
    void specialDocuments()
    {
        for (const Company& c : kCompanies) {
            const Company& other = kCompanies[(&c - kCompanies + 1) % 3];
            rekey(false, c.code, 0, 4, QStringLiteral("TipoEmpresa"), QStringLiteral("O"), QString::fromLatin1(other.partnerCode));
            rekey(true, c.code, 0, 3, QStringLiteral("TipoEmpresa"), QStringLiteral("O"), QString::fromLatin1(other.partnerCode));
        }
    }

    // The documents [from, to) of a company, newest first, get a new document
    // type, or a new partner (type and code), in the header, its instalments,
    // allocation lines and notes, and the payment instruments that name them.
    void rekey(bool payable, const char* company, int from, int to, const QString& column, const QString& value,
               const QString& code)
    {
        Database& db = m_ctx.db;
        const QString header = payable ? QStringLiteral("DOCUMENTOP") : QStringLiteral("DOCUMENTOR");
        Recordset rs = db.query(QStringLiteral("SELECT CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero FROM ")
                                    + header
                                    + QStringLiteral(" WHERE CodigoEmp = ? AND Status <> 'C ' AND Status <> 'T ' "
                                                     "ORDER BY Numero DESC, CodigoDocumento, Serie"),
                                {QString::fromLatin1(company)});
        QList<QStringList> docs;
        for (int i = 0; rs.next() && i < to; ++i)
            if (i >= from)
                docs << QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4), rs.text(5)};
        QStringList tables = payable ? QStringList{"DOCUMENTOP", "PARCELAP", "APLICACAOP", "OBSERVACAOP"}
                                     : QStringList{"DOCUMENTOR", "PARCELAR", "APLICACAOR", "OBSERVACAOR", "HistoricoR"};
        if (payable && column == u"TipoEmpresa")
            tables << "BORDERO" << "CHEQUE" << "CREDITOCONTA";
        for (const QStringList& d : docs) {
            for (const QString& t : tables) {
                // The receivable partner is not part of the instalment's key.
                const bool partnerHere = payable || t == u"DOCUMENTOR";
                if (column == u"TipoEmpresa" && !partnerHere)
                    continue;
                QString set = column + QStringLiteral(" = ?");
                QVariantList binds{padCode(value, columnWidth(t, column))};
                if (column == u"TipoEmpresa") {
                    set += QStringLiteral(", CodigoEmpresa = ?");
                    binds << padCode(code, columnWidth(t, QStringLiteral("CodigoEmpresa")));
                }
                QString where = QStringLiteral(" WHERE CodigoEmp = ? AND CodigoUnidade = ? AND CodigoDocumento = ? AND Serie = ? AND Numero = ?");
                binds << QString::fromLatin1(company) << d[0] << d[3] << d[4] << d[5];
                if (payable) {
                    where += QStringLiteral(" AND TipoEmpresa = ? AND CodigoEmpresa = ?");
                    binds << d[1] << d[2];
                }
                db.execute(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + set + where, binds);
            }
        }
    }
};

} // namespace

void overviewsPass(const PassContext& ctx)
{
    Pass(ctx).run();
}

} // namespace fin::demo
