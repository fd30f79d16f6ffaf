// The partner windows' logic beyond their expected files: typed text reaches
// every statement only inside literals, the checks come in their order with
// their messages, and the position windows print one printout at a time.
#include "queries/FrameView.h"
#include "queries/partners/ConEmpAdt.h"
#include "queries/partners/ConEmpPoD.h"
#include "queries/partners/ConEmpPos.h"
#include "queries/partners/ConEmpPosH.h"
#include "queries/partners/ConLogTit.h"
#include "queries/partners/PartnerPosition.h"
#include "queries/partners/PartnerPositionView.h"

#include "db/Clock.h"
#include "db/Database.h"
#include "platform/PrintJob.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"
#include "tst_partners_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <tuple>

using namespace fin;
using namespace fin::test;

namespace {

// Both the test run and each statement context take this moment, so a built statement doesn't
// depend on the day the tests run.
const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));
// The quote is the bait: if a builder does not double it, the literal ends after the o, and
// "Brien" with the comment and separator marks behind it lands in the SQL itself.
const QString kEvil = QStringLiteral("o'Brien\\ -- ; /* x */");

using Make = std::function<std::unique_ptr<QueryScreen>()>;

// Gives a recipe for a loaded screen instead of the screen. Qt Test collects the _data rows before
// init() runs, so a screen built there would precede its database; the test body calls the recipe
// once the ledger is filled.
template <typename S, typename... A>
Make maker(A... args)
{
    // The arguments are captured by value because the lambda runs long after maker() has returned;
    // this is how the true of maker<PartnerPositionScreen>(true) survives in its row.
    return [=]() -> std::unique_ptr<QueryScreen> {
        auto s = std::make_unique<S>(args...);
        // Loading comes before the caller touches the parameters, so what a test types is laid
        // over the loaded state and not the other way round.
        s->load();
        return s;
    };
}

// The statement text without its literals: what the server parses as SQL.
QString withoutLiterals(const QString& sql)
{
    // A doubled quote counts as part of the literal. So X = 'o''Brien' leaves only "X = ", while
    // an undoubled X = 'o'Brien' loses just 'o' and leaves Brien' in sight.
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    // remove() edits in place, so it works on a copy and the caller can still show the full
    // statement in its failure text.
    return QString(sql).remove(literal);
}

// Every text the panel declares, typed with the hostile text.
void typeEverywhere(const ScreenDefinition& d, ScreenParams& p)
{
    // Both ends get the same text, so no range is left in reverse order by the typing.
    for (const RangePair& r : d.ranges) {
        p.setText(r.lowerField, kEvil);
        p.setText(r.upperField, kEvil);
    }
    // Texts with a list of choices are passed over: they take one of the listed values, not free
    // typing.
    for (const TextParam& t : d.texts)
        if (t.choices.isEmpty())
            p.setText(t.field, kEvil);
}

// What a screen's statement builders give for its parameters under a kind.
QStringList statementsOf(QueryScreen& screen, const QString& kind)
{
    const Dialect d(kind);
    // The builders are reached through the concrete class, so the screen is tried against each
    // type in turn. A screen class added to the data table needs a branch of its own here to have
    // its statements examined.
    if (auto* s = dynamic_cast<ConLogTitScreen*>(&screen))
        return {s->statementFor(s->contextFor(s->params(), d, kNow))};
    if (auto* s = dynamic_cast<ConEmpPosScreen*>(&screen))
        return {s->statementFor(s->contextFor(s->params(), d, kNow))};
    if (auto* s = dynamic_cast<ConEmpPoDScreen*>(&screen))
        return {s->statementFor(s->contextFor(s->params(), d, kNow))};
    // One context serves both statements, so they see the same parameters, dialect and moment.
    if (auto* s = dynamic_cast<ConEmpPosHScreen*>(&screen)) {
        const QueryContext c = s->contextFor(s->params(), d, kNow);
        return {s->statementFor(c), s->openingStatement(c)};
    }
    if (auto* s = dynamic_cast<ConEmpAdtScreen*>(&screen)) {
        const QueryContext c = s->contextFor(s->params(), d, kNow);
        return {s->statementFor(c), s->openingStatement(c), s->accountsStatement(c)};
    }
    // The result is used without a test: whatever reaches this point must be a
    // PartnerPositionScreen or derive from it.
    auto* s = dynamic_cast<PartnerPositionScreen*>(&screen);
    const QueryContext c = s->contextFor(s->params(), d, kNow);
    // Besides its main statement this screen builds document totals and one statement for each of
    // two named grids, and typed text can enter through each of the four.
    return {s->statementFor(c), s->documentTotalsStatement(c), s->namedStatementFor(PartnerPositionScreen::Cancelled, c),
            s->namedStatementFor(PartnerPositionScreen::Advance, c)};
}

// A position screen that asks for a second printout while its first one prints.
class EagerPrinter : public PartnerPositionScreen {
public:
    // False gives the window by partner code, so the test only has to fill in a code.
    EagerPrinter() : PartnerPositionScreen(false) {}
    // Starts true to ask for the nested printout, then keeps the answer. Once refused it is false,
    // so the header of a further page does not ask again and the refusal is reported a single
    // time.
    bool second = true;
    void printPageHeader(PrintContext& context) override
    {
        // The base header is written first, so the nested request arrives when the outer printout
        // is truly under way and its title is already on the page.
        PartnerPositionScreen::printPageHeader(context);
        if (second)
            second = printOut(Printout::Cancelled);
    }
};

} // namespace

// The fixed output run lasts for the whole class, while the ledger lasts for one test or one data
// row. A test may therefore insert or alter records freely, but must not count on anything an
// earlier test left behind.
class TestPartners : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

private slots:
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(kNow); }
    void cleanupTestCase() { m_run.reset(); }
    void init()
    {
        // cleanup() has already released the previous database, so two never exist at once. Tests
        // start from the records fillPartnersLedger() puts in, and their counts and sums depend on
        // them.
        m_db = std::make_unique<TempDatabase>();
        fillPartnersLedger(*m_db);
    }
    void cleanup() { m_db.reset(); }

    void typedTextIsOnlyLiteral_data()
    {
        QTest::addColumn<Make>("make");
        QTest::newRow("frmConLogTit") << maker<ConLogTitScreen>();
        QTest::newRow("frmConEmpPos") << maker<ConEmpPosScreen>();
        QTest::newRow("frmConEmpPoD") << maker<ConEmpPoDScreen>();
        QTest::newRow("frmConEmpPosH") << maker<ConEmpPosHScreen>();
        QTest::newRow("frmConEmpAdt") << maker<ConEmpAdtScreen>();
        QTest::newRow("frmConEmpPosII") << maker<PartnerPositionScreen>(false);
        QTest::newRow("frmConEmpPosIII") << maker<PartnerPositionScreen>(true);
    }

    // Works in two passes: first the statements are only built, for four server kinds, and
    // searched outside their literals; then the query really runs on the test database, and both
    // the logged statements and the messages are searched.
    void typedTextIsOnlyLiteral()
    {
        QFETCH(Make, make);
        // Built here, not in the data function, because by now init() has made and filled the
        // database.
        std::unique_ptr<QueryScreen> s = make();
        typeEverywhere(s->definition(), s->params());
        // The currency may just have been overwritten with the hostile text. A known one is put
        // back so that the currency check does not end the run before the other statements are
        // sent.
        s->params().setText(QStringLiteral("txtMoeda"), QStringLiteral("REAL"));
        // This list was skipped by typeEverywhere(), so it gets a level here by hand.
        s->params().setText(QStringLiteral("Combo1"), QStringLiteral("Empresa"));
        for (const QString& kind : {"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE"})
            for (const QString& sql : statementsOf(*s, kind)) {
                // Only what remains outside the literals is judged. The builders themselves must
                // thus write no comment or semicolon into a statement, or this test fails without
                // any typed text being at fault.
                const QString bare = withoutLiterals(sql);
                // The capital form is looked for as well, since a builder may upper-case a text
                // before it quotes it.
                for (const QString& marker : {"Brien", "BRIEN", "--", ";", "/*"})
                    QVERIFY2(!bare.contains(marker), qPrintable(kind + u' ' + marker + QStringLiteral(": ") + sql));
            }
        // On the embedded engine every statement the run sends, checks included, runs as text.
        MessageRecorder messages;
        // The log is switched on and emptied just before the query, so it holds this run's
        // statements and none from loading the screen.
        StatementLog::setEnabled(true);
        StatementLog::clear();
        // The result is left unread on purpose: a check may refuse the hostile text or the query
        // may find nothing. What counts is which statements went out and which messages came back.
        s->query();
        StatementLog::setEnabled(false);
        for (const QString& sql : StatementLog::statements())
            QVERIFY2(!withoutLiterals(sql).contains(QStringLiteral("BRIEN"), Qt::CaseInsensitive), qPrintable(sql));
        // A message that speaks of SQL or syntax is taken as the sign that the engine stumbled
        // over a statement.
        for (const QString& text : messages.texts())
            QVERIFY2(!text.contains(QStringLiteral("SQL")) && !text.contains(QStringLiteral("syntax")), qPrintable(text));
    }

    // Shows the two modes of the history fields: with option 1 the first box is a LIKE pattern,
    // with option 0 the two boxes are the ends of a range.
    void freeTextsReachTheStatementAsTyped()
    {
        ConEmpPosScreen s;
        s.load();
        s.params().setOption(QStringLiteral("OptEntre"), 1);
        // The percent signs and the mixed case must come through untouched; only the quote
        // changes, from d'Ouro to d''Ouro.
        s.params().setText(QStringLiteral("txtHistoricoInicial"), QStringLiteral("%venda d'Ouro%"));
        const QString sql = s.statementFor(s.contextFor(s.params(), Dialect(QStringLiteral("ORACLE")), kNow));
        QVERIFY(sql.contains(QStringLiteral("DOCUMENTOR.Historico LIKE '%venda d''Ouro%'")));
        // "Entre" at its start values and "Como" with nothing typed add no history condition.
        s.params().setText(QStringLiteral("txtHistoricoInicial"), QString());
        QVERIFY(!s.statementFor(s.contextFor(s.params(), Dialect(), kNow)).contains(QStringLiteral("Historico LIKE")));
        s.params().setOption(QStringLiteral("OptEntre"), 0);
        // With the first box empty and 55 letters Z in the last, the range shuts nothing out, and
        // no lower bound may appear in the statement.
        s.params().setText(QStringLiteral("txtHistoricoFinal"), QString(55, u'Z'));
        QVERIFY(!s.statementFor(s.contextFor(s.params(), Dialect(), kNow)).contains(QStringLiteral("Historico >=")));
    }

    // Some rows break two rules at once to pin the order of the checks, not only their wording.
    // The first has the units B to A and also the types T to C reversed, and expects the message
    // about the units.
    void checksInOrder_data()
    {
        QTest::addColumn<Make>("make");
        QTest::addColumn<QStringList>("fields");    // name=value; "!group(i)" unticks, "?group(i)" ticks
        QTest::addColumn<QString>("message");
        QTest::newRow("log: unit before partner") << maker<ConLogTitScreen>()
            << QStringList{"txtUnidadeInicial=B", "txtUnidadeFinal=A", "txtTipoEmpresaInicial=T", "txtTipoEmpresaFinal=C"}
            << "Unidade inicial deve ser menor ou igual a final.";
        QTest::newRow("log: user") << maker<ConLogTitScreen>()
            << QStringList{"txtMatriculaInicial=B", "txtMatriculaFinal=A"}
            << "Matrícula inicial deverá ser menor ou igual a final. Verifique e corrija.";
        // Both origin boxes are cleared, because a single one left ticked satisfies the rule.
        QTest::newRow("log: no origin") << maker<ConLogTitScreen>() << QStringList{"!chkCRB(0)", "!chkCPG(0)"}
                                        << "Pelo menos um tipo de origem deve ser escolhido";
        QTest::newRow("log: no operation") << maker<ConLogTitScreen>() << QStringList{"!chkAberto(0)"}
                                           << "Pelo menos um tipo deve ser escolhido";
        QTest::newRow("by due: currency first") << maker<ConEmpPosScreen>()
            << QStringList{"txtMoeda=", "txtUnidadeInicial=B", "txtUnidadeFinal=A"} << "Moeda inválida, não pode estar em branco";
        // The text has the right shape, but February has no 31st, so this date is refused with the
        // message for a wrong format.
        QTest::newRow("by due: dates") << maker<ConEmpPosScreen>() << QStringList{"txtInicial=31/02/2024"}
                                       << "Data inválida, formato incorreto";
        QTest::newRow("by due: no state") << maker<ConEmpPosScreen>() << QStringList{"!chkTipoRec(0)"}
                                          << "Pelo menos um tipo de movimento deve ser escolhido";
        QTest::newRow("detail: no side") << maker<ConEmpPoDScreen>()
            << QStringList{"Combo1=Empresa", "!chkReceber(0)", "!chkPagar(0)"} << "Pelo menos um tipo deve ser escolhido";
        QTest::newRow("movement: companies") << maker<ConEmpPosHScreen>()
            << QStringList{"txtEmpresaInicial=03", "txtEmpresaFinal=01"}
            << "Empresa inicial deverá ser menor ou igual a Empresa Final";
        QTest::newRow("movement: dates in order") << maker<ConEmpPosHScreen>()
            << QStringList{"txtInicial=10/03/2024", "txtFinal=01/03/2024"} << "Data final deve ser maior ou igual a data inicial";
        QTest::newRow("advance: no status") << maker<ConEmpAdtScreen>() << QStringList{"!OptAtributo(0)"}
                                            << "Pelo menos um status deverá ser escolhido";
        QTest::newRow("by code: blank code") << maker<PartnerPositionScreen>(false) << QStringList{"txtCódigoEmpresaInicial="}
                                             << "Empresa inválida, não pode estar em branco";
        // The partner is looked up before the currency. Code 1 exists in the ledger, which lets
        // the run get as far as the currency check this row is about.
        QTest::newRow("by code: unknown currency") << maker<PartnerPositionScreen>(false)
            << QStringList{"txtCódigoEmpresaInicial=1", "txtMoeda=XYZ"} << "Moeda não cadastrada. Verifique e corrija";
        QTest::newRow("by code: no state") << maker<PartnerPositionScreen>(false)
            << QStringList{"txtCódigoEmpresaInicial=1", "!chkTipoRec(0)"} << "Um tipo de movimento deve ser escolhido";
        QTest::newRow("by cnpj: both") << maker<PartnerPositionScreen>(true)
            << QStringList{"txtCGC=1", "txtCPF=2"} << "Preencha CNPJ ou CPF, não ambos.\nSó uma opção deve ser informada.";
    }

    // check() returns the message, and query() must then refuse with the same text. Calling both
    // ties the rule to what the user is shown.
    void checksInOrder()
    {
        QFETCH(Make, make);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        std::unique_ptr<QueryScreen> s = make();
        for (const QString& f : fields) {
            if (f.startsWith(u'!')) {
                // "!chkCRB(0)" is taken apart here: without the mark and up to the bracket it
                // gives the group chkCRB, and what follows the bracket, less its closing one,
                // gives the index 0.
                const QString group = f.mid(1).section(u'(', 0, 0);
                s->params().setChecked(group, f.section(u'(', 1).chopped(1).toInt(), false);
                continue;
            }
            // The value is everything behind the first equals sign, so "txtMoeda=" sets an empty
            // text.
            s->params().setText(f.section(u'=', 0, 0), f.section(u'=', 1));
        }
        QCOMPARE(s->check(), message);
        MessageRecorder messages;
        StatementLog::setEnabled(true);
        StatementLog::clear();
        QVERIFY(!s->query());
        StatementLog::setEnabled(false);
        QCOMPARE(messages.lastText(), message);
        // The first failure runs nothing but the lookups of the checks themselves.
        for (const QString& sql : StatementLog::statements())
            QVERIFY2(sql.contains(QStringLiteral("SUPAEMPR")) || sql.contains(QStringLiteral("GRLAMOED")), qPrintable(sql));
    }

    // One query fills the grids, and both printouts are then taken from them without querying
    // again.
    void printoutsOfTheOtherGrids()
    {
        MessageRecorder messages;
        PartnerPositionScreen s(false);
        s.load();
        s.params().setText(QStringLiteral("txtTipoEmpresaInicial"), QStringLiteral("F"));
        s.params().setText(QStringLiteral("txtCódigoEmpresaInicial"), QStringLiteral("1"));
        QVERIFY(s.query());
        // In recorder mode the pages are kept for reading. Each recording is turned into text
        // before the next printout starts, since lastRecording() only answers for the latest.
        PrintJob::setRecorderMode(true);
        QVERIFY(s.printOut(PartnerPositionScreen::Printout::Advance));
        const QString advance = PagesText(PrintJob::lastRecording());
        QVERIFY(s.printOut(PartnerPositionScreen::Printout::Cancelled));
        const QString cancelled = PagesText(PrintJob::lastRecording());
        PrintJob::setRecorderMode(false);
        QVERIFY(advance.contains(QStringLiteral("POSIÇÃO GERAL POR CÓDIGO - MOVIMENTO EM CONTA DE ADIANTAMENTO NA EMPRESA")));
        QVERIFY(advance.contains(QStringLiteral("MOVIMENTO 3")) || advance.contains(QStringLiteral("13/03/2024")));
        // In this pattern " +" means one or more blanks, not a plus sign, so the gap between
        // caption and amount may change with the layout. The pattern for the cancelled total works
        // alike, and the minus there belongs to the amount.
        QVERIFY(QRegularExpression(QStringLiteral("SALDO EM ADIANTAMENTO +850,00")).match(advance).hasMatch());
        QVERIFY(cancelled.contains(QStringLiteral("POSIÇÃO GERAL POR CÓDIGO - REGISTROS CANCELADOS NA EMPRESA")));
        // NF 2002 (status "T "): the partner's only cancelled record, negated.
        QVERIFY(QRegularExpression(QStringLiteral("TOTAL CANCELADOS +-400,00")).match(cancelled).hasMatch());
        QCOMPARE(messages.count(), 0);
    }

    void secondLookupsOfTheCnpjWindow()
    {
        PartnerPositionView byCnpj(true);
        PartnerPositionView byCode(false);
        // Each window answers only for its own fields: the one by code has no second lookup on the
        // CNPJ, and the other has none on the currency.
        QVERIFY(!byCode.secondLookup(QStringLiteral("TXTCGC")));
        QVERIFY(!byCnpj.secondLookup(QStringLiteral("TXTMOEDA")));
        const std::optional<SecondLookup> cnpj = byCnpj.secondLookup(QStringLiteral("TXTCGC"));
        // The lookup and the function inside it can each be absent, so both are tested before the
        // function is called.
        QVERIFY(cnpj && cnpj->code);
        const std::optional<CodeLookup> list = cnpj->code(LookupRequest{});
        QCOMPARE(list->caption, QStringLiteral("Selecione uma Empresa atraves do CNPJ"));
        QVERIFY(list->sql.contains(QStringLiteral("AEMPR_TIPO = 'C' AND AEMPR_CGC <> '000000000000000'")));
        // The list runs, by legal name, and gives the CNPJ without its leading zero.
        Recordset rs = session().db().query(list->sql);
        QVERIFY(rs.next());
        // Sorted by legal name, CLIENTE DOIS comes before CLIENTE UM, so its number is expected in
        // the first row.
        QCOMPARE(rs.text(0).trimmed(), QStringLiteral("12345678000192"));   // CLIENTE DOIS
        const std::optional<CodeLookup> cpf = byCnpj.secondLookup(QStringLiteral("TXTCPF"))->code(LookupRequest{});
        QCOMPARE(cpf->caption, QStringLiteral("Selecione uma Empresa atraves do CPF"));
    }

    void figuresEqualTheirLists_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("code");
        QTest::newRow("customer with advance, internal, discount") << "C" << "1";
        QTest::newRow("supplier overdue and unauthorised") << "F" << "1";
        QTest::newRow("customer on both ledgers") << "C" << "2";
    }

    // Checks each figure on the screen against the list that opens from it: the list's statement
    // is run, its rows are summed here by separate arithmetic, and the two must agree.
    void figuresEqualTheirLists()
    {
        QFETCH(QString, type);
        QFETCH(QString, code);
        MessageRecorder messages;
        PartnerPositionScreen s(false);
        s.load();
        s.params().setText(QStringLiteral("txtTipoEmpresaInicial"), type);
        s.params().setText(QStringLiteral("txtCódigoEmpresaInicial"), code);
        // A second state joins the one already ticked after loading, which widens the records
        // behind the figures.
        s.params().setChecked(QStringLiteral("chkTipoRec"), 1, true);
        s.params().setOption(QStringLiteral("optOpçãoEmp"), 0);
        QVERIFY(s.query());
        using F = PartnerPositionScreen::Figure;
        for (F f : {F::RecOverdue, F::RecDiscount, F::RecAdvance, F::RecInternal, F::RecSettled, F::PayOverdue,
                    F::PayUnauthorised, F::PayAdvance, F::PayInternal, F::PaySettled}) {
            const std::optional<DrillRequest> list = s.panelList(f);
            QVERIFY(list && list->viewer == u"frmConsTitulos");
            Recordset rs = session().db().query(list->sql);
            double net = 0;
            while (rs.next()) {
                // The net value is the amount less the rebate plus the addition: 100 with a rebate
                // of 10 and an addition of 5 counts as 95.
                const double value = rs.number(QStringLiteral("Valor")) - rs.number(QStringLiteral("Abatimento"))
                    + rs.number(QStringLiteral("Acrescimo"));
                // Dollar rows are converted at 5, so a net 95 in USD adds 475; rows in other
                // currencies count as they stand. The totals must have used the same rate, so a
                // change of it in the ledger has to be repeated here.
                net += rs.text(QStringLiteral("Moeda")).trimmed() == u"USD" ? value * 5 : value;
            }
            // Relies on the order of the enum: the payable figures must stay declared from
            // PayOverdue onwards, with no receivable one among them.
            const bool pay = f >= F::PayOverdue;
            // Payables are held as negative figures while their lists carry positive amounts, so a
            // list summing to 300 must match a figure of -300. The tolerance is half a cent, to
            // absorb floating-point rounding.
            QVERIFY2(qAbs((pay ? -net : net) - s.totals().value(f)) < 0.005,
                     qPrintable(QString::number(int(f)) + u' ' + QString::number(net) + u' ' + QString::number(s.totals().value(f))));
        }
        // The open totals have no list.
        QVERIFY(!s.panelList(F::RecOpen) && !s.panelList(F::PayOpen));
        QCOMPARE(messages.count(), 0);
    }

    void attachmentsOfTheSelectedDocument()
    {
        MessageRecorder messages;
        PartnerPositionScreen s(false);
        s.load();
        s.params().setText(QStringLiteral("txtTipoEmpresaInicial"), QStringLiteral("F"));
        s.params().setText(QStringLiteral("txtCódigoEmpresaInicial"), QStringLiteral("1"));
        QVERIFY(s.query());
        QStringList keys;
        for (int row = 0; row < s.model().rowCount(); ++row) {
            const AttachmentKey k = *s.attachmentKey(row);
            // An absent partner shows as empty parts, so a receivable's key ends in two slashes.
            keys << QStringList{k.company, k.unit, k.document, k.series, k.number, k.partnerType, k.partnerCode}.join(u'/');
        }
        // The receivable document has no partner in its key; the payables carry theirs.
        QCOMPARE(keys, QStringList({"01/MATRIZ/DUP/1/1004//", "01/MATRIZ/NF/1/2001/F/00001", "01/MATRIZ/NF/1/2004/F/00001"}));
        // Row -1 stands for no selection and must give no key.
        QVERIFY(!s.attachmentKey(-1));
        // A cancelled record's observations: NF 2002 of the partner, its instalment key.
        const QString notes = s.cancelledObservationSql(0);
        // The number is compared with its padding, 2002 followed by four blanks, as the literal in
        // the statement has it.
        QVERIFY2(notes.contains(QStringLiteral("OBSERVACAOP.TipoEmpresa = 'F'"))
                     && notes.contains(QStringLiteral("OBSERVACAOP.Numero = '2002    '")), qPrintable(notes));
        session().db().query(notes);
        // The partner has a single cancelled record, so row 5 lies past the end and yields no
        // statement.
        QVERIFY(s.cancelledObservationSql(5).isEmpty());
    }

    // A cancelled record whose instalment was grouped into another document
    // takes the colour of "Cancelados por Agrup."; a grouping of another
    // instalment of the document, or of the same document number of another
    // supplier, colours nothing. The grouping is tested inside the cancelled
    // statement: no statement of its own per row.
    void cancelledByGroupingTakesItsColour()
    {
        // The dates of the added instalment are counted from the ledger's own today, so it stays
        // in line with the records already there.
        const QDate t = positionsToday();
        // Receivables of C 00001: DUP 1001/04 (RECPARCAN) grouped; DUP 1003/01 (status "C ") not, its /02 is.
        for (const auto& [number, parcela] : {std::pair{"1001", "04"}, std::pair{"1003", "02"}})
            m_db->insert("DOCAGRUPADOR", {{"CODIGOEMP", "01"}, {"CODIGOUNIDADE", "MATRIZ"}, {"CODIGODOCUMENTO", "DUP"},
                                          {"NUMERO", "1010"}, {"SERIE", "1"}, {"CODIGOUNIDADER", "MATRIZ"},
                                          {"CODIGODOCUMENTOR", "DUP"}, {"NUMEROR", number}, {"SERIER", "1"},
                                          {"PARCELAR", parcela}});
        // Payables of F 00001: NF 2004/02 cancelled by PAGPARCAN and grouped; NF 2002/01 (status "T ")
        // grouped under C 00002, another partner.
        m_db->insert("PARCELAP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"},
                                  {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", "2004"},
                                  {"Parcela", "02"}, {"Emissao", t.addDays(-12)}, {"Vencimento", t.addDays(20)},
                                  {"Valor", 120.0}, {"Recebimento", t.addDays(-2)}, {"DoctoRecebimento", "PAGPARCAN"},
                                  {"NumeroRecebimento", "2020"}});
        // The first pair matches the instalment added above. The second repeats number 2002 and
        // instalment 01 of the supplier's cancelled record but under C 00002, so it must not
        // colour that record.
        for (const auto& [type, code, number, parcela] :
             {std::tuple{"F", "00001", "2004", "02"}, std::tuple{"C", "00002", "2002", "01"}})
            m_db->insert("DOCAGRUPADOP", {{"CODIGOEMP", "01"}, {"CODIGOUNIDADE", "MATRIZ"}, {"TIPOEMPRESA", type},
                                          {"CODIGOEMPRESA", code}, {"CODIGODOCUMENTO", "NF"}, {"NUMERO", "2020"},
                                          {"SERIE", "1"}, {"CODIGOUNIDADER", "MATRIZ"}, {"TIPOEMPRESAR", type},
                                          {"CODIGOEMPRESAR", code}, {"CODIGODOCUMENTOR", "NF"}, {"NUMEROR", number},
                                          {"SERIER", "1"}, {"PARCELAR", parcela}});
        // Each expected text is the document, number and instalment, then "grouped" or a dash for
        // a row without colour. They stand in alphabetical order because the rows read from the
        // grid are sorted before the comparison.
        const QList<std::pair<QString, QStringList>> partners{
            {QStringLiteral("C"), {"DUP 1001/04 grouped", "DUP 1001/08 -", "DUP 1003/01 -"}},
            {QStringLiteral("F"), {"NF 2002/01 -", "NF 2004/02 grouped"}}};
        for (const auto& [type, expected] : partners) {
            MessageRecorder messages;
            PartnerPositionScreen s(false);
            s.load();
            s.params().setText(QStringLiteral("txtTipoEmpresaInicial"), type);
            s.params().setText(QStringLiteral("txtCódigoEmpresaInicial"), QStringLiteral("1"));
            StatementLog::setEnabled(true);
            StatementLog::clear();
            QVERIFY(s.query());
            StatementLog::setEnabled(false);
            // DOCAGRUPADO is the common start of both grouping table names. A statement that
            // mentions it must also hold UNION ALL, the mark of the combined cancelled statement;
            // a lookup made for each row would lack it.
            for (const QString& sql : StatementLog::statements())
                QVERIFY2(!sql.contains(QStringLiteral("DOCAGRUPADO")) || sql.contains(QStringLiteral("UNION ALL")), qPrintable(sql));
            const GridModel& m = *s.namedGrid(PartnerPositionScreen::Cancelled);
            QStringList rows;
            for (int row = 0; row < m.rowCount(); ++row) {
                const QColor colour = m.rowColor(row);
                // An invalid colour means the row has none of its own, and the grouping colour is
                // the only other one allowed.
                QVERIFY(!colour.isValid() || colour == rowcolor::Grouped);
                rows << m.cellText(row, 2) + u' ' + m.cellText(row, 4) + u'/' + m.cellText(row, 5)
                            + (colour.isValid() ? QStringLiteral(" grouped") : QStringLiteral(" -"));
            }
            // The order of the grid is not under test, so sorting keeps a change of it from
            // failing the comparison.
            rows.sort();
            QCOMPARE(rows, expected);
            QCOMPARE(messages.count(), 0);
        }
        // The legend names the colour.
        bool named = false;
        for (const auto& [colour, caption] : PartnerPositionDefinition(false).legend)
            named = named || (caption == u"Cancelados por Agrup." && colour == rowcolor::Grouped);
        QVERIFY(named);
    }

    // "Razão Social": the legal name the partner check finds is shown from that
    // check on, even when a later check refuses the run; a partner not found,
    // or "&Limpar", leaves the label empty. By CNPJ/CPF: the first partner found.
    void legalNameShownByTheCheck_data()
    {
        QTest::addColumn<bool>("byCnpj");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("missing");
        QTest::newRow("by code") << false << "txtCódigoEmpresaInicial" << "2" << "99";
        // The eight digits also begin CLIENTE DOIS's number 12345678000192, yet CLIENTE UM LTDA is
        // expected, being the first partner found.
        QTest::newRow("by cnpj") << true << "txtCGC" << "12345678" << "99999999";
        // With no number to find, this row goes straight to the refusal and skips the parts that
        // need a name on the label.
        QTest::newRow("by cpf") << true << "txtCPF" << "" << "12345678901";
    }

    void legalNameShownByTheCheck()
    {
        QFETCH(bool, byCnpj);
        QFETCH(QString, field);
        QFETCH(QString, found);
        QFETCH(QString, missing);
        MessageRecorder messages;
        PartnerPositionView view(byCnpj);
        auto* name = view.findChild<QLabel*>(QStringLiteral("LBLEmpresa"));
        auto* edit = view.findChild<QLineEdit*>(field);
        auto* currency = view.findChild<QLineEdit*>(QStringLiteral("txtMoeda"));
        auto* query = view.findChild<QPushButton*>(QStringLiteral("cmdConsultar"));
        // The widgets are sought by object name, so a renamed one fails here instead of through a
        // null pointer further down.
        QVERIFY(name && edit && currency && query);
        QVERIFY(name->text().isEmpty());
        if (!found.isEmpty()) {
            // The partner is found, the currency is not: the name shows, nothing runs.
            edit->setText(found);
            currency->setText(QStringLiteral("XYZ"));
            query->click();
            QCOMPARE(messages.lastText(), QStringLiteral("Moeda não cadastrada. Verifique e corrija"));
            const QString expected = byCnpj ? QStringLiteral("CLIENTE UM LTDA") : QStringLiteral("CLIENTE DOIS LTDA");
            QCOMPARE(name->text(), expected);
            currency->setText(QStringLiteral("REAL"));
            // With a valid currency the same partner now runs through to the grid, and the name
            // must outlast the second check.
            query->click();
            QCOMPARE(name->text(), expected);
            QVERIFY(view.grid()->gridModel()->rowCount() > 0);
        }
        // The label may still hold the name from the step before; the failed lookup has to empty
        // it, or a wrong partner would seem confirmed.
        edit->setText(missing);
        query->click();
        QCOMPARE(messages.lastText(), byCnpj ? QStringLiteral("CNPJ ou CPF inválido, verifique")
                                             : QStringLiteral("Empresa não cadastrada. Verifique e corrija"));
        QVERIFY(name->text().isEmpty());
        // The name is brought back first, so that clearing the screen has something to remove.
        if (!found.isEmpty()) {
            edit->setText(found);
            query->click();
            QVERIFY(!name->text().isEmpty());
            view.clearScreen();
            QVERIFY(name->text().isEmpty());
        }
    }

    // The detail window's "Totalização" boxes: each hint names the level of
    // the list beside it, from the window's load on and after each change.
    void totalBoxHintsNameTheChosenLevel()
    {
        QueryScreenView view(std::make_unique<ConEmpPoDScreen>());
        view.show();
        // The hint line follows the keyboard focus, and a widget only receives that in a shown,
        // active window.
        QApplication::setActiveWindow(&view);
        const auto hintOf = [&](int box) {
            view.findChild<QCheckBox*>(QStringLiteral("chkTotal(%1)").arg(box))->setFocus();
            // Pending events are handled before the text is read, so the hint belongs to the box
            // just focused.
            QCoreApplication::processEvents();
            return view.hintLine()->text();
        };
        QCOMPARE(hintOf(0), QStringLiteral("Selecione para totalizar por "));
        auto* first = view.findChild<QComboBox*>(QStringLiteral("Combo1"));
        auto* second = view.findChild<QComboBox*>(QStringLiteral("Combo2"));
        first->setCurrentText(QStringLiteral("Categoria"));
        second->setCurrentText(QStringLiteral("Empresa"));
        // Box 0 still has the focus from the check before, so the hint must follow the change of
        // the list without a new focus event.
        QCOMPARE(hintOf(0), QStringLiteral("Selecione para totalizar por Categoria"));
        QCOMPARE(hintOf(1), QStringLiteral("Selecione para totalizar por Empresa"));
        // Each box goes with the list one number higher. The list for box 2 is still unset, so its
        // hint stops after "por ".
        QCOMPARE(hintOf(2), QStringLiteral("Selecione para totalizar por "));
        first->setCurrentText(QStringLiteral("Documento"));
        QCOMPARE(hintOf(0), QStringLiteral("Selecione para totalizar por Documento"));
        // "&Limpar" empties the lists, and the hints with them.
        view.clearScreen();
        QCOMPARE(hintOf(1), QStringLiteral("Selecione para totalizar por "));
    }

    // The page header of the documents printout asks for the cancelled one. That request must be
    // turned away with the Busy message, while the outer printout carries on and reports success.
    void oneprintoutAtATime()
    {
        MessageRecorder messages;
        EagerPrinter s;
        s.load();
        s.params().setText(QStringLiteral("txtCódigoEmpresaInicial"), QStringLiteral("1"));
        QVERIFY(s.query());
        PrintJob::setRecorderMode(true);
        QVERIFY(s.printOut(PartnerPositionScreen::Printout::Documents));
        PrintJob::setRecorderMode(false);
        // The whole list is compared, so a second refusal or any other message fails the test.
        QCOMPARE(messages.texts(), QStringList{PartnerPositionScreen::Busy});
        // The latest recording must still be the documents printout, which shows that the refused
        // request left none in its place.
        QVERIFY(PagesText(PrintJob::lastRecording()).contains(QStringLiteral("POSIÇÃO GERAL POR CÓDIGO NA EMPRESA")));
    }
};

// Supplies main() with the application object that the widget tests need. The moc file has to be
// included below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestPartners)
#include "tst_partners.moc"
