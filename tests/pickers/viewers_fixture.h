/*
 * Fills a temporary database and the session parameters with a fixed ledger, then lets a test add
 * titles and open viewers over it. Code that opens a viewer by name gets a spy once that name has
 * been passed to the spy method; the spy copies its contents into a shared list and cancels
 * itself. Spies must be set after the world is built, because the constructor registers the
 * ordinary viewers again.
 */
#pragma once
// A small ledger for the viewer tests: one company with two currencies,
// partners, receivable and payable titles, bank entries; caller windows; and
// nested viewers that record what they were handed and close themselves.
#include "pickers/DialogConventions.h"
#include "pickers/ResultViewer.h"
#include "pickers/ViewerRegistration.h"
#include "platform/Grid.h"
#include "services/ModMoeda.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace fin::test {

// A viewer as it was when shown: what it read and what the grid holds.
struct ShownViewer {
    QString name;
    QString caption;          // DialogCaption it read
    QString sql;              // DialogSql it read
    QString windowTitle;
    QStringList titles;       // grid column titles (after any header replacement)
    QList<QStringList> rows;  // cell texts
    QString currency;         // filled by the inspector of a title list
};

class ViewerWorld {
public:
    ViewerWorld()
    {
        // The temporary directory already exists here, since members are initialised before the
        // constructor body runs.
        ProgramSettings::setFilePath(m_settings.filePath(QStringLiteral("settings.ini")));
        db = std::make_unique<TempDatabase>();
        SessionParams& s = session();
        s.DefaultCurrency = QStringLiteral("R$");
        s.CompanyName = QStringLiteral("EMPRESA TESTE");
        s.CompanyShortName = QStringLiteral("TESTE");
        s.AdjustResolution = QStringLiteral("N");
        ins("EMPRESA", {{"Codigo", "01"}, {"Nome", "EMPRESA TESTE"}, {"NomeAbrev", "TESTE"}, {"MoedaPadrao", "R$"}});
        ins("PERMISSAO", {{"CodigoEmp", "01"}, {"Matricula", "ADMIN"}});
        for (const char* c : {"R$", "USD"})
            ins("GRLAMOED", {{"AMOED_CODIGO", c}, {"AMOED_DESCRICAO", c}});
        ins("GRLACOTA", {{"ACOTA_MOEDA_COTA", "R$"}, {"ACOTA_DATA_COTA", "20000101"}, {"ACOTA_VALOR_COTA", 1.0}});
        // The two USD rates differ, so a converted amount shows which date was used: 5.0 from
        // January or 6.0 from February.
        ins("GRLACOTA", {{"ACOTA_MOEDA_COTA", "USD"}, {"ACOTA_DATA_COTA", "20240101"}, {"ACOTA_VALOR_COTA", 5.0}});
        ins("GRLACOTA", {{"ACOTA_MOEDA_COTA", "USD"}, {"ACOTA_DATA_COTA", "20240201"}, {"ACOTA_VALOR_COTA", 6.0}});
        ins("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00001"}, {"AEMPR_NOME_ABREV", "CLIENTE UM"}});
        ins("SUPAEMPR", {{"AEMPR_TIPO", "F"}, {"AEMPR_CODIGO", "00002"}, {"AEMPR_NOME_ABREV", "FORNECEDOR"}});
        // Bank 237 goes in before 001, so a list sorted by code can be told from one in insertion
        // order.
        ins("BANCO", {{"CodigoEmp", "01"}, {"Codigo", "237"}, {"Nome", "BANCO DOIS"}, {"Moeda", "USD"}});
        ins("BANCO", {{"CodigoEmp", "01"}, {"Codigo", "001"}, {"Nome", "BANCO UM"}, {"Moeda", "R$"}});
        // Rates cached under an earlier world must not answer for the rows just inserted.
        ClearRateCache();
        RegisterViewers();
    }
    ~ViewerWorld()
    {
        // The body runs while the database member is still alive. Spies hold this world's address,
        // so the ordinary viewers are registered again before it becomes invalid.
        ClearRateCache();
        RegisterViewers();
    }

    void ins(const char* table, const QVariantMap& values) const { db->insert(QString::fromLatin1(table), values); }

    // A receivable (side "R") or payable ("P") document with one instalment.
    void title(char side, const QString& number, const QString& partnerType, const QString& partnerCode,
               const QString& currency, double value, const QDate& due, const QVariantMap& instalment = {},
               const QString& status = QStringLiteral("A ")) const
    {
        // Any side other than P is treated as receivable.
        const bool pay = side == 'P';
        // The issue date is derived from the due date: due 31 March gives issue on 1 March.
        QVariantMap doc{{"CodigoEmp", "01"},       {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                        {"Serie", "1"},             {"Numero", number},          {"TipoEmpresa", partnerType},
                        {"CodigoEmpresa", partnerCode}, {"Status", status},      {"Emissao", due.addDays(-30)},
                        {"Moeda", currency},        {"Historico", "HIST " + number}};
        db->insert(pay ? QStringLiteral("DOCUMENTOP") : QStringLiteral("DOCUMENTOR"), doc);
        QVariantMap inst{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                         {"Serie", "1"},       {"Numero", number},          {"Parcela", "01"},
                         {"Vencimento", due},  {"Valor", value}};
        // A payable instalment carries the partner's type and code itself; a receivable one has
        // them only on its document.
        if (pay) {
            inst.insert("TipoEmpresa", partnerType);
            inst.insert("CodigoEmpresa", partnerCode);
        }
        // Applied last, so a caller's value replaces a default, such as Parcela 02 for 01. The
        // document row is not touched, so overriding a shared field such as Numero makes the two
        // rows disagree.
        for (auto it = instalment.begin(); it != instalment.end(); ++it)
            inst.insert(it.key(), it.value());
        db->insert(pay ? QStringLiteral("PARCELAP") : QStringLiteral("PARCELAR"), inst);
    }

    // A caller window: its name and its txtMoeda.
    static std::unique_ptr<QWidget> caller(const QString& name, const QString& currency = QStringLiteral("R$"))
    {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(name);
        // The window owns the field and deletes it.
        auto* moeda = new QLineEdit(currency, w.get());
        moeda->setObjectName(QStringLiteral("txtMoeda"));
        return w;
    }

    // Replaces the viewer `name` by one that records what it shows and closes itself.
    template <class Viewer>
    void spy(const QString& name, std::function<void(Viewer*, ShownViewer&)> inspect = {})
    {
        registerViewer(name, [this, name, inspect](QWidget* c) -> ResultViewer* {
            auto* v = new Viewer(c);
            // The zero timer fires only when an event loop runs, after this factory has returned
            // the viewer. With the viewer as context, the call is dropped if the viewer is
            // destroyed first.
            QTimer::singleShot(0, v, [this, v, name, inspect] {
                ShownViewer s{name, v->loadedCaption(), v->loadedSql(), v->windowTitle(), {}, {}, {}};
                for (int col = 0; col < v->model()->columnCount(); ++col)
                    s.titles << v->model()->column(col).title;
                for (int r = 0; r < v->model()->rowCount(); ++r) {
                    QStringList cells;
                    for (int col = 0; col < v->model()->columnCount(); ++col)
                        cells << v->model()->cellText(r, col);
                    s.rows << cells;
                }
                // Runs after the grid is copied and before the record is stored, so the inspector
                // can still change the record. An empty function would throw if called.
                if (inspect)
                    inspect(v, s);
                shown << s;
                // Closes as a cancel, after the record is stored, so the opener resumes with the
                // entry already in the list.
                v->reject();
            });
            return v;
        });
    }

    std::unique_ptr<TempDatabase> db;
    // In order of closing, and it accumulates until the test clears it.
    QList<ShownViewer> shown;

private:
    QTemporaryDir m_settings;
};

} // namespace fin::test
