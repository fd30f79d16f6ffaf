/*
 * Shows the log of changes to and deletions of documents (table LOGTITULO), joined with the
 * partner's name, as a grid and as printed entries of two lines each. ConLogTitDefinition
 * describes the fields, checks and columns, and the constructor hands it to QueryScreen.
 * statement() turns the user's ranges and ticks into one SELECT, and the printing methods read the
 * same parameters for the headings and the filled grid for the rows. The tick names, the range
 * stems and the column order tie these parts together, so a change to one of them must be made in
 * all the methods that use it.
 */
#include "queries/partners/ConLogTit.h"

#include "platform/Grid.h"
#include "queries/partners/PartnerKit.h"
#include "services/SessionParams.h"

namespace fin {

using namespace partners;

namespace {

// These four names are the keys of the tick groups: the definition registers them, and its checks,
// statement() and printTitle() look them up. chkAberto and chkConcluido stand here for changes and
// deletions, whatever the words suggest.
const QString kOrigin = QStringLiteral("chkCRB");
const QString kOriginPayable = QStringLiteral("chkCPG");
const QString kChanges = QStringLiteral("chkAberto");
const QString kDeletions = QStringLiteral("chkConcluido");
// The width of the operation as the log's writers pad it (the field's width).
constexpr int kOperationWidth = 30;

// Shown columns, in the order of the grid.
enum Col { ColRegistro, ColUnidade, ColTipo, ColEmpresa, ColNome, ColDocumento, ColSerie, ColNumero, ColParcela,
           ColOperacao, ColOriginal, ColNovo, ColMatricula };

RangePair pair(const QString& stem, const QString& caption, int width, const QString& message,
               const QString& lowerHint, const QString& upperHint, const QString& printLabel)
{
    return RangePair::standard(stem, caption, width, message, lowerHint, upperHint, printLabel);
}

} // namespace

// Builds each range from a shared preset or from pair(), then adjusts hints, labels and defaults.
// d.ranges takes copies, so an adjustment made after that assignment would not reach the screen.
ScreenDefinition ConLogTitDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmConLogTit");
    d.title = QStringLiteral("Consulta Log de Titulos");
    d.reportTitle = QStringLiteral("CONSULTA LOG DE TITULOS ");
    d.noMovementRow = true;
    d.gridHint = QStringLiteral(
        "Consultando conforme parâmetros solicitados. Selecione a coluna para ordenação. F2-Copia seleção");

    RangePair unit = ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final."));
    unit.upperHint = QStringLiteral("Informe o Código da Unidade Final. F2 para Consultar Unidades.");
    unit.printLabel = QStringLiteral("UNIDADE DE: ");
    RangePair type = ranges::partnerType(QStringLiteral("T"),
                                         QStringLiteral("Tipo da Empresa inicial deve ser menor ou igual a final."));
    type.caption = QStringLiteral("Tipo");
    RangePair code = ranges::partnerCode(QStringLiteral("Código da Empresa inicial deve ser menor ou igual a final."));
    RangePair document = ranges::documentType(QStringLiteral("Tipo de Documento inicial deve ser menor ou igual ao final."));
    document.lowerHint = QStringLiteral(
        "Informe o Tipo de Documento inicial. F2 - Consultar Documentos com Log. F3 - Consulta Documentos");
    document.upperHint = QStringLiteral(
        "Informe o Tipo de Documento final. F2 - Consultar Documentos com Log. F3 - Consulta Documentos");
    document.printLabel = QStringLiteral("DOCUMENTO DE: ");
    RangePair number = ranges::documentNumber(QStringLiteral("Número inicial deve ser menor ou igual ao final."));
    number.lowerHint = QStringLiteral("Informe o número do documento inicial.");
    number.upperHint = QStringLiteral("Informe o número do documento final.");
    number.printLabel = QStringLiteral("NÚMERO DE: ");
    RangePair user = pair(QStringLiteral("Matricula"), QStringLiteral("Matrícula"), 15,
                          QStringLiteral("Matrícula inicial deverá ser menor ou igual a final. Verifique e corrija."),
                          QStringLiteral("Informe a Sigla do Usuário inicial. F2 - Consulta Matrículas"),
                          QStringLiteral("Informe a Sigla do Usuário final. F2 - Consulta Matrículas"),
                          QStringLiteral("MATRÍCULA DE: "));
    // The width of 30 must stay equal to kOperationWidth, to the width given to the range
    // condition in statement() and to the 30 positions the operation takes in printRow().
    RangePair operation = pair(QStringLiteral("Operacao"), QStringLiteral("Operação"), 30,
                               QStringLiteral("Operação inicial deverá ser menor ou igual a final. Verifique e corrija."),
                               QStringLiteral("Informe a operação inicial. F2 - Consulta Operações"),
                               QStringLiteral("Informe a operação final. F2 - Consulta Operações"),
                               QStringLiteral("OPERAÇÃO DE: "));
    // The field starts with 29 "Z"; compared, it stands for the open end (30 "Z").
    operation.upperDefault = QString(29, u'Z');
    operation.code = false;
    d.ranges = {unit, type, code, document, number, user, operation};

    PeriodParam period;
    period.frameCaption = QStringLiteral("Registro");
    d.period = period;

    // Four groups of one box each, so every box is read by its own name. As first opened, both
    // origins and the changes are ticked and the deletions are not, so a run with these defaults
    // leaves deletions out.
    d.checks << CheckGroup{kOrigin, {}, {QStringLiteral("CRB")}, {true}, {}, {}}
             << CheckGroup{kOriginPayable, {}, {QStringLiteral("CPG")}, {true}, {}, {}}
             << CheckGroup{kChanges, QStringLiteral("Operação de"), {QStringLiteral("Alteração")}, {true}, {}, {}}
             << CheckGroup{kDeletions, {}, {QStringLiteral("Exclusão")}, {false}, {}, {}};

    // The ranges come first, then the period, then the two tick rules. The steps refer to the
    // ranges by stem, taken from the local variables so that the two cannot drift apart.
    d.checkOrder = {CheckStep::range(unit.stem), CheckStep::range(type.stem), CheckStep::range(code.stem),
                    CheckStep::range(document.stem), CheckStep::range(number.stem), CheckStep::range(user.stem),
                    CheckStep::range(operation.stem), CheckStep::period(),
                    CheckStep::customCheck([](const ScreenParams& p) {
                        // An empty string means the check passed; any other text is the message.
                        // statement() adds no origin condition when neither box is ticked, so
                        // without this check such a run would list both origins.
                        return p.checked(kOrigin) || p.checked(kOriginPayable)
                            ? QString()
                            : QStringLiteral("Pelo menos um tipo de origem deve ser escolhido");
                    }),
                    CheckStep::customCheck([](const ScreenParams& p) {
                        // The same rule for the kind of operation: with neither box ticked,
                        // statement() would not filter on it and would return changes and
                        // deletions together.
                        return p.checked(kChanges) || p.checked(kDeletions) ? QString() : framemsg::NoType;
                    })};

    using C = ScreenColumn;
    ColumnTable& t = d.columns;
    ScreenColumn registered = C::date(QStringLiteral("REGISTRO"), QStringLiteral("Registro"),
                                      QStringLiteral("LOGTITULO.DATALOG"));
    // Starts as a date column and is widened to show the time. The mask gives 16 characters, which
    // is the width passed to at() below, and both settings must be made before the column is added
    // to the table.
    registered.kind = CellKind::DateTime;
    registered.mask = QStringLiteral("DD/MM/YYYY HH:MM");
    t.add(registered.at(0, 16));
    // Hidden, and therefore absent from the enum Col: UNIDADE is the third column added, yet
    // ColUnidade is 1. Adding or moving a shown column means changing the enum in step, because
    // printRow() reads cells through it.
    t.add(C::hiddenText(QStringLiteral("SEQUENCIA"), QStringLiteral("SEQUENCIA"), QStringLiteral("LOGTITULO.SEQUENCIA")));
    t.add(C::text(QStringLiteral("UNIDADE"), QStringLiteral("Unidade"), QStringLiteral("LOGTITULO.CODIGOUNIDADE")).at(17, 8));
    t.add(C::text(QStringLiteral("TIPOEMPRESA"), QStringLiteral("Tipo"), QStringLiteral("LOGTITULO.TIPOEMPRESA")).at(26, 1));
    t.add(C::text(QStringLiteral("CODIGOEMPRESA"), QStringLiteral("Empresa"), QStringLiteral("LOGTITULO.CODIGOEMPRESA"))
              .at(28, 5));
    t.add(C::text(QStringLiteral("NOME"), QStringLiteral("Nome"), QStringLiteral("SUPAEMPR.AEMPR_RAZAO_SOCIAL")).at(34, 46));
    t.add(C::text(QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), QStringLiteral("LOGTITULO.CODIGODOCUMENTO"))
              .at(81, 10));
    t.add(C::text(QStringLiteral("SERIE"), QStringLiteral("Série"), QStringLiteral("LOGTITULO.SERIE")).at(92, 3));
    t.add(C::text(QStringLiteral("NUMERO"), QStringLiteral("Número"), QStringLiteral("LOGTITULO.NUMERO")).at(96, 8));
    t.add(C::text(QStringLiteral("PARCELA"), QStringLiteral("Parc."), QStringLiteral("LOGTITULO.PARCELA")).at(105, 2));
    // This column and the next two have no print position because they go on the second line of an
    // entry, whose positions are set in printRow().
    t.add(C::text(QStringLiteral("OPERACAO"), QStringLiteral("Operação"), QStringLiteral("LOGTITULO.OPERACAO")));
    t.add(C::text(QStringLiteral("ORIGINAL"), QStringLiteral("Dado Original"), QStringLiteral("LOGTITULO.ORIGINAL")));
    t.add(C::text(QStringLiteral("NOVO"), QStringLiteral("Novo"), QStringLiteral("LOGTITULO.NOVO")));
    t.add(C::text(QStringLiteral("MATRICULA"), QStringLiteral("Matrícula"), QStringLiteral("LOGTITULO.CODIGOMATRICULA"))
              .at(108, 15));
    d.orientation = PageOrientation::Landscape;
    return d;
}

ConLogTitScreen::ConLogTitScreen() : QueryScreen(ConLogTitDefinition()) {}

QueryContext ConLogTitScreen::contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& now) const
{
    return QueryContext{definition(), params, dialect, now, {}};
}

// Joins the conditions with AND. SUPAEMPR is an inner join on partner type and code, so an entry
// whose partner has no row there is not listed, even when it meets every range.
QString ConLogTitScreen::statement(const QueryContext& c) const
{
    const ScreenParams& p = c.params;
    const Dialect& d = c.dialect;
    QStringList where;
    where << QStringLiteral("LOGTITULO.CODIGOEMP = ") + c.text(Padded(session().CompanyCode, 2))
          << c.period(QStringLiteral("LOGTITULO.DATALOG"))
          << c.range(QStringLiteral("Unidade"), QStringLiteral("LOGTITULO.CODIGOUNIDADE"))
          << PartnerRange(definition(), p, QStringLiteral("LOGTITULO"), d)
          << c.range(QStringLiteral("Documento"), QStringLiteral("LOGTITULO.CODIGODOCUMENTO"))
          << c.range(QStringLiteral("Número"), QStringLiteral("LOGTITULO.NUMERO"))
          << c.range(QStringLiteral("Matricula"), QStringLiteral("LOGTITULO.CODIGOMATRICULA"));
    // The operation's upper end at the field's start value is the open end.
    QString upperOperation = c.upper(QStringLiteral("Operacao"));
    // Only the untouched default of exactly 29 "Z" is widened. An end typed as "ZZZ" is used as it
    // is. The swap has to come before the condition is built, which is why the operation does not
    // go through c.range() like the other fields.
    if (upperOperation == QString(29, u'Z'))
        upperOperation = QString(30, u'Z');
    where << RangeCondition::code(QStringLiteral("LOGTITULO.OPERACAO"), c.lower(QStringLiteral("Operacao")),
                                  upperOperation, 30)
                 .sql(d)
          << QStringLiteral("LOGTITULO.TIPOEMPRESA = SUPAEMPR.AEMPR_TIPO")
          << QStringLiteral("LOGTITULO.CODIGOEMPRESA = SUPAEMPR.AEMPR_CODIGO");
    // With both origins ticked there is no condition, so entries whose document type is missing
    // from DOCUMENTO are listed too. With only one ticked, the type must exist for the same
    // company with SINAL '1' for receivable or '2' for payable.
    const bool receivable = p.checked(kOrigin), payable = p.checked(kOriginPayable);
    if (receivable != payable)
        where << QStringLiteral("EXISTS (SELECT 1 FROM DOCUMENTO WHERE DOCUMENTO.CODIGOEMP = LOGTITULO.CODIGOEMP AND "
                                "DOCUMENTO.CODIGO = LOGTITULO.CODIGODOCUMENTO AND DOCUMENTO.SINAL = ")
                     + (receivable ? QStringLiteral("'1')") : QStringLiteral("'2')"));
    // A deletion is stored padded to the column's width by some programs, as typed by others.
    const bool changes = p.checked(kChanges), deletions = p.checked(kDeletions);
    // Changes are whatever is not a deletion; there is no list of change operations. Both
    // spellings of a deletion must therefore be excluded with AND, while deletions alone accept
    // either with OR, in parentheses because the result is joined to the other conditions with
    // AND.
    if (changes != deletions) {
        const QString padded = c.text(Padded(DeletionOperation, kOperationWidth));
        const QString bare = c.text(DeletionOperation);
        where << (changes ? QStringLiteral("LOGTITULO.OPERACAO <> ") + padded + QStringLiteral(" AND LOGTITULO.OPERACAO <> ")
                                + bare
                          : QStringLiteral("(LOGTITULO.OPERACAO = ") + padded + QStringLiteral(" OR LOGTITULO.OPERACAO = ")
                                + bare + u')');
    }
    // The ORDER BY numbers are positions in the select list, so adding, removing or moving a
    // selected column can change the sort and they must be checked again.
    return QStringLiteral("SELECT ") + selectList(c) + QStringLiteral(" FROM LOGTITULO, SUPAEMPR WHERE ")
        + andJoin(where) + QStringLiteral(" ORDER BY 1,2,3,4,5,7,8,9");
}

// The last branch of each choice also catches the case of no tick, which the checks of the
// definition refuse beforehand. With the default ticks the result is "CONSULTA LOG DE TITULOS -
// CRB E CPG - ALTERAÇÕES"; the pieces carry their own trailing spaces.
QString ConLogTitScreen::printTitle(const ScreenParams& p) const
{
    const bool rec = p.checked(kOrigin), pay = p.checked(kOriginPayable);
    const bool changes = p.checked(kChanges), deletions = p.checked(kDeletions);
    return definition().reportTitle
        + (rec && pay ? QStringLiteral("- CRB E CPG ") : pay ? QStringLiteral("- CPG ") : QStringLiteral("- CRB "))
        + (changes && deletions ? QStringLiteral("- ALTERAÇÕES E EXCLUSÕES")
           : deletions          ? QStringLiteral("- EXCLUSÕES")
                                : QStringLiteral("- ALTERAÇÕES"));
}

// Either end of the period may be missing, and each of the four combinations has its own wording.
// Partner type and code share one line, so the seven ranges and the period give seven lines.
QStringList ConLogTitScreen::parameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& d = definition();
    const QDate lower = p.date(QStringLiteral("txtInicial")), upper = p.date(QStringLiteral("txtFinal"));
    QString period;
    if (lower.isValid() && upper.isValid())
        period = QStringLiteral("REGISTRO DE: ") + lower.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ATÉ ")
            + upper.toString(QStringLiteral("dd/MM/yyyy"));
    else if (lower.isValid())
        period = QStringLiteral("REGISTRO A PARTIR DE: ") + lower.toString(QStringLiteral("dd/MM/yyyy"));
    else if (upper.isValid())
        period = QStringLiteral("REGISTRO ATÉ: ") + upper.toString(QStringLiteral("dd/MM/yyyy"));
    else
        period = QStringLiteral("TODOS OS REGISTRO");
    return {period,
            RangePrintLine(d, p, QStringLiteral("Unidade")),
            QStringLiteral("EMPRESA   DE: ") + PartnerRangeText(d, p),
            RangePrintLine(d, p, QStringLiteral("Documento")),
            RangePrintLine(d, p, QStringLiteral("Número")),
            RangePrintLine(d, p, QStringLiteral("Matricula")),
            RangePrintLine(d, p, QStringLiteral("Operacao"))};
}

// The spacing is fixed by hand to match printRow(): UNIDADE starts at 17 and EMPRESA at 26, like
// the cells below them. Moving a cell there means moving its heading here.
QStringList ConLogTitScreen::columnHeadings(const ScreenParams&) const
{
    return {QStringLiteral("REGISTRO         UNIDADE  EMPRESA                                                        "
                           "DOCUMENTO  SÉR NÚMERO   PC MATRÍCULA                              "),
            QStringLiteral("                                 OPERAÇÃO                       DADO ANTERIOR                  "
                           "NOVO                                                        ")};
}

// Total rows and rows without a registration date print nothing. Type, code and name are written
// as one text from position 26: with a code of five characters the name begins at 34, and a
// shorter code pulls it to the left.
void ConLogTitScreen::printRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    if (m.isTotalRow(row) || m.cellText(row, ColRegistro).isEmpty())
        return;
    // Two lines an entry, under the two heading lines.
    context.keep(2);
    PrintLine first;
    first.at(0, Fit(m.cellText(row, ColRegistro), 16))
        .at(17, Fit(m.cellText(row, ColUnidade), 8))
        .at(26, m.cellText(row, ColTipo) + u'-' + m.cellText(row, ColEmpresa) + u' ' + m.cellText(row, ColNome))
        .at(81, Fit(m.cellText(row, ColDocumento), 10))
        .at(92, Fit(m.cellText(row, ColSerie), 3))
        .at(96, Fit(m.cellText(row, ColNumero), 8))
        .at(105, Fit(m.cellText(row, ColParcela), 2))
        .at(108, Fit(m.cellText(row, ColMatricula), 15));
    context.line(first);
    PrintLine second;
    // The operation fills 33 to 62 and the old value 64 to 93, leaving one blank after each. The
    // new value comes last and is not passed through Fit, so no width is set for it here.
    second.at(33, Fit(m.cellText(row, ColOperacao), 30))
        .at(64, Fit(m.cellText(row, ColOriginal), 30))
        .at(95, m.cellText(row, ColNovo));
    context.line(second);
}

} // namespace fin
