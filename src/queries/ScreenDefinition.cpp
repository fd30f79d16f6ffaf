/*
 * Turns a screen's declared parameters into start values, checks and statement conditions.
 * DefaultParams fills a ScreenParams from a ScreenDefinition, CheckParams walks the screen's check
 * order over both, and RangeSql and PeriodCondition build conditions from the same two objects.
 * Typed bounds of a pair pass through RangeCode in the checks and in the conditions alike, so a
 * bound is judged in the form in which it is later compared. The condition builders do not run the
 * checks themselves, so a caller that wants the messages calls CheckParams first.
 */
#include "queries/ScreenDefinition.h"

#include "db/Schema.h"
#include "platform/MaskedEdit.h"
#include "services/ModConverte.h"
#include "services/ModFormata.h"
#include "services/ModMoeda.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <algorithm>

namespace fin {

QString OpenRangeDefaults(int width, bool digits)
{
    // A zero or negative width gives an empty text.
    return QString(qMax(width, 0), digits ? u'9' : u'Z');
}

// Derives both field names from the stem, accents included: "Número" gives "txtNúmeroInicial" and
// "txtNúmeroFinal". The lower default stays empty, and zeroFill and the option links keep their
// struct defaults; the factories below change what differs after this call.
RangePair RangePair::standard(const QString& stem, const QString& caption, int width, const QString& message,
                              const QString& lowerHint, const QString& upperHint, const QString& printLabel)
{
    RangePair p;
    p.stem = stem;
    p.caption = caption;
    p.lowerField = QStringLiteral("txt") + stem + QStringLiteral("Inicial");
    p.upperField = QStringLiteral("txt") + stem + QStringLiteral("Final");
    p.width = width;
    p.upperDefault = OpenRangeDefaults(width);
    p.lowerHint = lowerHint;
    p.upperHint = upperHint;
    p.message = message;
    p.printLabel = printLabel;
    return p;
}

// A bound in its comparable form. For a zero-filled pair of width 3, "7" becomes "007", while "A1"
// and "ZZZ" stay as they are because they are not all digits.
QString RangeCode(const RangePair& pair, const QString& typed)
{
    QString code = NormalizeInput(WithoutControlCharacters(typed), pair.code);
    // The test for an empty code is needed because all_of is true for an empty text: without it a
    // blank bound would turn into "000" and no longer mean "no bound". An entry already as long as
    // the width is left alone.
    if (pair.zeroFill && !code.isEmpty() && code.size() < pair.width
        && std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        code = code.rightJustified(pair.width, u'0');
    return code;
}

namespace ranges {

namespace {
// Rebuilds the two names from p.stem, so it must receive a pair that standard() has already
// filled. Defaults, hints and message pass through unchanged.
RangePair shortNames(RangePair p)
{
    // Portfolio and payment form end in "Ini" / "Fin".
    p.lowerField = QStringLiteral("txt") + p.stem + QStringLiteral("Ini");
    p.upperField = QStringLiteral("txt") + p.stem + QStringLiteral("Fin");
    return p;
}
} // namespace

RangePair unit(const QString& message)
{
    return RangePair::standard(QStringLiteral("Unidade"), QStringLiteral("Unidade"), 8, message,
                               QStringLiteral("Informe o Código da Unidade Inicial. F2 - Consulta Unidades."),
                               QStringLiteral("Informe o Código da Unidade Final. F2 - Consulta Unidades."),
                               QStringLiteral("UNIDADE   DE: "));
}

// The upper default is the caller's letter instead of the "Z" that standard() sets for width 1, so
// each screen decides how far the range reaches at the start.
RangePair partnerType(const QString& upperType, const QString& message)
{
    RangePair p = RangePair::standard(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo Empresa"), 1, message,
                                      QStringLiteral("Informe o tipo de Empresa Inicial"),
                                      QStringLiteral("Informe o tipo de Empresa Final"));
    p.lowerDefault = QStringLiteral("C");
    p.upperDefault = upperType;
    return p;
}

RangePair partnerCode(const QString& message)
{
    RangePair p = RangePair::standard(QStringLiteral("CódigoEmpresa"), QStringLiteral("Empresa"), 5, message,
                                      QStringLiteral("Informe o Código de Empresa inicial. F2 - Consulta Empresas"),
                                      QStringLiteral("Informe o código da Empresa Final. F2 - Consulta Empresas"));
    p.lowerDefault = QStringLiteral("00000");
    p.upperDefault = OpenRangeDefaults(5, true);
    // Bounds are compared as text, where "9" sorts after "10"; filled to "00009" and "00010" they
    // sort as numbers do.
    p.zeroFill = true;
    return p;
}

RangePair documentType(const QString& message)
{
    return RangePair::standard(QStringLiteral("Documento"), QStringLiteral("Documento"), 10, message,
                               QStringLiteral("Informe o Código do Documento Inicial. F2 - Consulta Documentos"),
                               QStringLiteral("Informe o Código do Documento Final. F2 - Consulta Documentos"));
}

RangePair documentNumber(const QString& message)
{
    return RangePair::standard(QStringLiteral("Número"), QStringLiteral("Número"), 8, message);
}

RangePair application(const QString& message)
{
    return RangePair::standard(QStringLiteral("Aplicação"), QStringLiteral("Aplicação"), 15, message,
                               QStringLiteral("Informe o Código da Aplicação inicial. F2 - Consulta Aplicações"),
                               QStringLiteral("Informe o Código da Aplicação final. F2 - Consulta Aplicações"),
                               QStringLiteral("APLICAÇÃO  DE: "));
}

RangePair category(const QString& message)
{
    return RangePair::standard(QStringLiteral("Categoria"), QStringLiteral("Categoria"), 2, message,
                               QStringLiteral("Informe o Código da Categoria inicial. F2 - Consulta Categorias"),
                               QStringLiteral("Informe o Código da Categoria final. F2 - Consulta Categorias"),
                               QStringLiteral("CATEGORIA DE: "));
}

RangePair bank(const QString& message)
{
    // Bank numbers are compared in the form "000".
    RangePair p = RangePair::standard(QStringLiteral("Banco"), QStringLiteral("Banco"), 3, message,
                                      QStringLiteral("Informe o Número do Banco inicial. F2 - Consulta Bancos."),
                                      QStringLiteral("Informe o Número do Banco final. F2 - Consulta Bancos."),
                                      QStringLiteral("BANCO    DE: "));
    // The upper default remains "ZZZ": it is not all digits, so zero filling leaves it as the open
    // end, and the empty lower default stays empty too.
    p.zeroFill = true;
    return p;
}

RangePair agency(const QString& message)
{
    return RangePair::standard(QStringLiteral("Agência"), QStringLiteral("Agência"), 10, message,
                               QStringLiteral("Informe o Número da Agência inicial. F2 - Consulta Agências."),
                               QStringLiteral("Informe o Número da Agência final. F2 - Consulta Agências."),
                               QStringLiteral("AGÊNCIA    DE: "));
}

RangePair account(const QString& message)
{
    return RangePair::standard(QStringLiteral("Conta"), QStringLiteral("Conta"), 12, message,
                               QStringLiteral("Informe o Número da Conta inicial. F2 - Consulta Contas."),
                               QStringLiteral("Informe o Número da Conta final. F2 - Consulta Contas."),
                               QStringLiteral("CONTA     DE: "));
}

RangePair portfolio(const QString& message)
{
    return shortNames(RangePair::standard(
        QStringLiteral("Carteira"), QStringLiteral("Carteira"), 2, message,
        QStringLiteral("Informe a Carteira de Cobrança Inicial. F2 - Consulta Carteiras de Cobrança"),
        QStringLiteral("Informe a Carteira de Cobrança Final. F2 - Consulta Carteiras de Cobrança"),
        QStringLiteral("CARTEIRA DE: ")));
}

RangePair paymentForm(const QString& message)
{
    return shortNames(RangePair::standard(
        QStringLiteral("FormadePag"), QStringLiteral("F.Pag."), 2, message,
        QStringLiteral("Informe a Forma de Pagamento Inicial, F2 - Consulta Formas de Pagamento"),
        QStringLiteral("Informe a Forma de Pagamento Final, F2 - Consulta Formas de Pagamento"),
        QStringLiteral("FORMA PGTO.DE: ")));
}

// Its stem differs from "TipoEmpresa" and "CódigoEmpresa", so this pair can stand on one panel
// with the partner pairs without sharing field names. With no print label passed, it has no
// printed line.
RangePair groupCompany(const QString& message)
{
    return RangePair::standard(QStringLiteral("Empresa"), QStringLiteral("Empresa"), 2, message);
}

} // namespace ranges

// ---- checks ----------------------------------------------------------------------

CheckStep CheckStep::range(const QString& stem)
{
    // Only the stem is kept; the pair is looked up when CheckParams runs the step, so the step
    // does not depend on the pair's address or position in the list.
    CheckStep s;
    s.kind = Kind::Range;
    s.stems = {stem};
    return s;
}

// The order of the stems matters: the first is the most significant part of the compared key, and
// its lower field is the one reported on failure.
CheckStep CheckStep::composite(const QStringList& stems, const QString& message)
{
    CheckStep s;
    s.kind = Kind::Composite;
    s.stems = stems;
    s.message = message;
    return s;
}

CheckStep CheckStep::period()
{
    CheckStep s;
    s.kind = Kind::Period;
    return s;
}

CheckStep CheckStep::currency()
{
    CheckStep s;
    s.kind = Kind::Currency;
    return s;
}

CheckStep CheckStep::checks(const QString& group)
{
    CheckStep s;
    s.kind = Kind::Checks;
    s.name = group;
    return s;
}

CheckStep CheckStep::options(const QString& group)
{
    CheckStep s;
    s.kind = Kind::Options;
    s.name = group;
    return s;
}

CheckStep CheckStep::date(const QString& field)
{
    CheckStep s;
    s.kind = Kind::Date;
    s.name = field;
    return s;
}

// The function sees the values only, not the definition, and signals a failure by returning a
// text. CheckParams names no field for such a step.
CheckStep CheckStep::customCheck(std::function<QString(const ScreenParams&)> check)
{
    CheckStep s;
    s.kind = Kind::Custom;
    s.custom = std::move(check);
    return s;
}

namespace hints {
// The caption goes in as it stands: "Vencimento" gives "Informe a data Vencimento inicial. ...",
// so a preposition, where wanted, has to be part of the caption.
QString lowerDate(const QString& basisCaption)
{
    return QStringLiteral("Informe a data ") + basisCaption + QStringLiteral(" inicial. F2 - Consulta Calendário.");
}
QString upperDate(const QString& basisCaption)
{
    return QStringLiteral("Informe a data ") + basisCaption + QStringLiteral(" final. F2 - Consulta Calendário.");
}
} // namespace hints

// ---- definition ----------------------------------------------------------------------

const RangePair* ScreenDefinition::range(const QString& stem) const
{
    // The first exact match wins, case included. The pointer leads into the definition's own list,
    // so it holds only while that list is neither changed nor destroyed.
    for (const RangePair& p : ranges)
        if (p.stem == stem)
            return &p;
    return nullptr;
}

const OptionGroup* ScreenDefinition::option(const QString& name) const
{
    for (const OptionGroup& g : options)
        if (g.name == name)
            return &g;
    return nullptr;
}

const CheckGroup* ScreenDefinition::check(const QString& name) const
{
    for (const CheckGroup& g : checks)
        if (g.name == name)
            return &g;
    return nullptr;
}

const DateParam* ScreenDefinition::date(const QString& field) const
{
    for (const DateParam& d : dates)
        if (d.field == field)
            return &d;
    return nullptr;
}

// Names are compared without regard to case, unlike in range() or date(), since lookup keys may
// arrive upper-cased. A field that no pair or text declares is allowed, which keeps F2 working on
// currency and date fields.
bool ScreenDefinition::lookupAllowed(const QString& field) const
{
    for (const RangePair& r : ranges)
        if (!r.lookup && (field.compare(r.lowerField, Qt::CaseInsensitive) == 0
                          || field.compare(r.upperField, Qt::CaseInsensitive) == 0))
            return false;
    for (const TextParam& t : texts)
        if (!t.lookup && field.compare(t.field, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

// An index outside the captions is refused as well, and in every refusal the values stay
// untouched.
bool TickCheck(const CheckGroup& g, ScreenParams& p, int index, bool on)
{
    if (index < 0 || index >= g.captions.size())
        return false;
    if (on) {
        // Clearing the whole group before ticking makes the result independent of the earlier
        // state: with boxes 0 and 1 on, ticking 2 leaves only 2.
        if (g.pick == CheckGroup::Pick::ExactlyOne)
            for (int i = 0; i < g.captions.size(); ++i)
                p.setChecked(g.name, i, false);
        p.setChecked(g.name, index, true);
        return true;
    }
    if (g.pick != CheckGroup::Pick::Any) {
        bool other = false;
        for (int i = 0; i < g.captions.size(); ++i)
            other = other || (i != index && p.checked(g.name, i));
        // Refused only if this box is ticked and no other is. Unticking a box that is already off
        // succeeds and changes nothing, and an ExactlyOne group that somehow has two ticked boxes
        // can be reduced to one.
        if (!other && p.checked(g.name, index))
            return false;
    }
    p.setChecked(g.name, index, false);
    return true;
}

// A declared order replaces the default one completely: a pair, date or group it leaves out is not
// checked at all.
QList<CheckStep> ScreenDefinition::effectiveCheckOrder() const
{
    if (!checkOrder.isEmpty())
        return checkOrder;
    // The default order never holds Composite or Custom steps; a screen that needs them must
    // declare its own. Pairs and groups without a message get no step, whereas the period, dates
    // and currency always do, because their messages come from the frame and their `required`
    // flags are read during the check.
    QList<CheckStep> order;
    for (const RangePair& p : ranges)
        if (!p.message.isEmpty())
            order << CheckStep::range(p.stem);
    if (period)
        order << CheckStep::period();
    for (const DateParam& date : dates)
        order << CheckStep::date(date.field);
    if (currency)
        order << CheckStep::currency();
    for (const CheckGroup& g : checks)
        if (!g.noneMessage.isEmpty())
            order << CheckStep::checks(g.name);
    for (const OptionGroup& g : options)
        if (!g.noneMessage.isEmpty())
            order << CheckStep::options(g.name);
    return order;
}

// ---- values ------------------------------------------------------------------------------

QString ScreenParams::text(const QString& field) const
{
    return m_texts.value(field);
}

void ScreenParams::setText(const QString& field, const QString& value)
{
    m_texts.insert(field, value);
}

QString ScreenParams::code(const QString& field, bool asCode) const
{
    return NormalizeInput(WithoutControlCharacters(text(field)), asCode);
}

// Blank text is answered before DateFromText is asked, so an empty field means an open end of a
// period and not a conversion to attempt.
QDate ScreenParams::date(const QString& field) const
{
    const QString t = text(field).trimmed();
    return t.isEmpty() ? QDate() : DateFromText(t);
}

// An unknown group or an index outside the stored list reads as unticked, so callers need not set
// a group before asking.
bool ScreenParams::checked(const QString& group, int index) const
{
    const QList<bool> boxes = m_checks.value(group);
    return index >= 0 && index < boxes.size() && boxes[index];
}

void ScreenParams::setChecked(const QString& group, int index, bool on)
{
    if (index < 0)
        return;
    QList<bool>& boxes = m_checks[group];
    // The list grows with unticked boxes up to the index: setting box 2 of a new group stores off,
    // off, on. Setting a box off also creates an entry, and operator== compares entries, so a
    // group stored as all off differs from one never set.
    while (boxes.size() <= index)
        boxes << false;
    boxes[index] = on;
}

int ScreenParams::option(const QString& group) const
{
    return m_options.value(group, -1);
}

void ScreenParams::setOption(const QString& group, int index)
{
    m_options.insert(group, index);
}

// Stores an entry for each declared parameter even when its value is empty, so two sets of
// defaults hold the same keys. The session currency and today's date are read at each call, so
// clearing a panel after midnight gives the new day.
ScreenParams DefaultParams(const ScreenDefinition& d)
{
    ScreenParams p;
    for (const RangePair& r : d.ranges) {
        p.setText(r.lowerField, r.lowerDefault);
        p.setText(r.upperField, r.upperDefault);
    }
    if (d.currency)
        p.setText(d.currency->field, session().DefaultCurrency.trimmed());
    if (d.period) {
        p.setText(d.period->lowerField, {});
        p.setText(d.period->upperField, {});
        // Without bases there is no option group to choose from, so no option is stored for it.
        if (!d.period->bases.isEmpty())
            p.setOption(d.period->basisGroup, d.period->defaultBasis);
    }
    for (const OptionGroup& g : d.options)
        p.setOption(g.name, g.defaultIndex);
    // A defaults list shorter than the captions is allowed: four captions with the single default
    // true start as on, off, off, off. The boxes are set directly, without the Pick rule of
    // TickCheck.
    for (const CheckGroup& g : d.checks)
        for (int i = 0; i < g.captions.size(); ++i)
            p.setChecked(g.name, i, g.defaults.value(i, false));
    for (const TextParam& t : d.texts)
        p.setText(t.field, t.defaultValue);
    for (const DateParam& date : d.dates)
        p.setText(date.field, date.today ? FormatDate(QDate::currentDate()) : QString());
    return p;
}

namespace {

// Blank passes unless the date is required; the format is tested only on text that is there.
QString checkDate(const DateParam& date, const ScreenParams& p)
{
    const QString t = p.text(date.field).trimmed();
    if (t.isEmpty())
        return date.required ? framemsg::DateBlank : QString();
    return CheckDate(t) ? QString() : framemsg::DateFormat;
}

// Equal bounds pass. In the bank pair "33" to "5" fails as "033" > "005", though the raw texts
// would pass. A blank upper bound fails against any filled lower one, while two blank bounds pass.
QString checkRange(const RangePair& r, const ScreenParams& p)
{
    return RangeCode(r, p.text(r.lowerField)) > RangeCode(r, p.text(r.upperField)) ? r.message : QString();
}

// Joins the parts into one key per side, so a later part counts only when the earlier ones are
// equal: bank 001, agency 0200 to bank 002, agency 0100 is a valid range although the agencies
// alone run backwards. RangeActive is not asked here, so disabled pairs take part.
QString checkComposite(const ScreenDefinition& d, const CheckStep& step, const ScreenParams& p)
{
    QString lower, upper;
    for (const QString& stem : step.stems) {
        const RangePair* r = d.range(stem);
        if (!r)
            continue;
        // Padding keeps the parts aligned; unpadded, "1" with "23" and "12" with "3" would both
        // read "123". An unknown stem is skipped on both sides, which keeps the keys comparable.
        lower += padCode(RangeCode(*r, p.text(r->lowerField)), r->width);
        upper += padCode(RangeCode(*r, p.text(r->upperField)), r->width);
    }
    return lower > upper ? step.message : QString();
}

// `failedField` is set before each test, so on a failure it names the end at fault. It is also set
// when the period passes, so it means something only together with a returned message.
QString checkPeriod(const PeriodParam& period, const ScreenParams& p, QString& failedField)
{
    for (const QString& field : {period.lowerField, period.upperField}) {
        // A single-date period has no upper field name; only its lower date is tested.
        if (field.isEmpty())
            continue;
        failedField = field;
        const QString t = p.text(field).trimmed();
        if (t.isEmpty()) {
            if (period.required)
                return framemsg::DateBlank;
        } else if (!CheckDate(t)) {
            return framemsg::DateFormat;
        }
    }
    failedField = period.upperField;
    const QDate lower = p.date(period.lowerField);
    const QDate upper = p.date(period.upperField);
    // Runs only with two valid dates, so a period open at one end passes, and so does a period of
    // one day.
    if (lower.isValid() && upper.isValid() && upper < lower)
        return framemsg::DateOrder;
    return {};
}

QString checkCurrency(const CurrencyParam& c, const ScreenParams& p)
{
    const QString code = p.code(c.field);
    // Blank is tested first to give its own message and to ask CurrencyExists only about a real
    // code.
    if (code.isEmpty())
        return framemsg::CurrencyBlank;
    if (!CurrencyExists(code))
        return framemsg::CurrencyUnknown;
    return {};
}

} // namespace

// Stops at the first failure. `failedField` is written only then; when all checks pass it keeps
// whatever the caller had in it.
QString CheckParams(const ScreenDefinition& d, const ScreenParams& p, QString* failedField)
{
    for (const CheckStep& step : d.effectiveCheckOrder()) {
        QString message, field;
        switch (step.kind) {
        case CheckStep::Kind::Range:
            // A step for an undeclared or currently disabled pair passes silently. value(0) gives
            // an empty stem for an empty list, where indexing would be out of range.
            if (const RangePair* r = d.range(step.stems.value(0)); r && RangeActive(d, p, r->stem)) {
                message = checkRange(*r, p);
                field = r->lowerField;
            }
            break;
        case CheckStep::Kind::Date:
            if (const DateParam* date = d.date(step.name)) {
                message = checkDate(*date, p);
                field = date->field;
            }
            break;
        case CheckStep::Kind::Composite:
            message = checkComposite(d, step, p);
            // The compared key spans several pairs, so the first pair's lower field stands for all
            // of them.
            if (const RangePair* r = d.range(step.stems.value(0)))
                field = r->lowerField;
            break;
        case CheckStep::Kind::Period:
            if (d.period)
                message = checkPeriod(*d.period, p, field);
            break;
        case CheckStep::Kind::Currency:
            if (d.currency) {
                message = checkCurrency(*d.currency, p);
                field = d.currency->field;
            }
            break;
        // Group steps leave `field` empty, since a group has no text field to name.
        case CheckStep::Kind::Checks:
            if (const CheckGroup* g = d.check(step.name)) {
                bool any = false;
                for (int i = 0; i < g->captions.size(); ++i)
                    any = any || p.checked(g->name, i);
                if (!any)
                    message = g->noneMessage;
            }
            break;
        case CheckStep::Kind::Options:
            if (const OptionGroup* g = d.option(step.name); g && p.option(g->name) < 0)
                message = g->noneMessage;
            break;
        case CheckStep::Kind::Custom:
            if (step.custom)
                message = step.custom(p);
            break;
        }
        // An empty message is what counts as passing, for every kind of step. A declared step for
        // a pair or group without its message can therefore never stop the run.
        if (!message.isEmpty()) {
            if (failedField)
                *failedField = field;
            return message;
        }
    }
    return {};
}

const DateBasis* ChosenBasis(const ScreenDefinition& d, const ScreenParams& p)
{
    if (!d.period || d.period->bases.isEmpty())
        return nullptr;
    const int i = p.option(d.period->basisGroup);
    // With no option on (-1) or an index beyond the list the first basis is taken; the test for
    // empty bases above makes at(0) valid. The result points into the definition.
    return &d.period->bases.at(i >= 0 && i < d.period->bases.size() ? i : 0);
}

// The column is the caller's; the chosen basis is not consulted here. An end without a valid date
// is treated as open, and so is the missing upper end of a single-date period.
QString PeriodCondition(const ScreenDefinition& d, const ScreenParams& p, const QString& column,
                        const Dialect& dialect)
{
    if (!d.period)
        return {};
    return RangeCondition::dates(column, p.date(d.period->lowerField), p.date(d.period->upperField))
        .sql(dialect);
}

bool RangeActive(const ScreenDefinition& d, const ScreenParams& p, const QString& stem)
{
    const RangePair* r = d.range(stem);
    if (!r)
        return false;
    if (r->enabledBy.isEmpty())
        return true;
    const int on = p.option(r->enabledBy);
    // With enabledWhen 1 and enabledAlso {3}, options 1 and 3 enable the pair and 0 or 2 disable
    // it. No option on reads as -1, which disables it too unless -1 is listed.
    return on == r->enabledWhen || r->enabledAlso.contains(on);
}

RangePair::Variant RangeShown(const ScreenDefinition& d, const ScreenParams& p, const QString& stem)
{
    const RangePair* r = d.range(stem);
    if (!r)
        return {};
    if (!r->followsOption.isEmpty()) {
        const int i = p.option(r->followsOption);
        // A variant is taken whole: a hint it leaves empty stays empty and does not fall back to
        // the pair's own. Only when no variant fits the option do the pair's caption and hints
        // apply, then with no picker.
        if (i >= 0 && i < r->variants.size())
            return r->variants[i];
    }
    return {r->caption, r->lowerHint, r->upperHint};
}

std::optional<CodeLookup> RangeLookup(const ScreenDefinition& d, const ScreenParams& p, const QString& fieldKey)
{
    for (const RangePair& r : d.ranges) {
        if (r.followsOption.isEmpty() || (fieldKey.compare(r.lowerField, Qt::CaseInsensitive) != 0
                                          && fieldKey.compare(r.upperField, Qt::CaseInsensitive) != 0))
            continue;
        const int i = p.option(r.followsOption);
        // The first option-following pair that owns the field decides, even when the answer is
        // none; later pairs are not searched.
        return i >= 0 && i < r.variants.size() ? r.variants[i].lookup : std::nullopt;
    }
    return std::nullopt;
}

// Gives the typed bound even while the pair is disabled; callers that care ask RangeActive, as
// RangeSql does.
QString RangeLower(const ScreenDefinition& d, const ScreenParams& p, const QString& stem)
{
    const RangePair* r = d.range(stem);
    return r ? RangeCode(*r, p.text(r->lowerField)) : QString();
}

QString RangeUpper(const ScreenDefinition& d, const ScreenParams& p, const QString& stem)
{
    const RangePair* r = d.range(stem);
    return r ? RangeCode(*r, p.text(r->upperField)) : QString();
}

QString RangeSql(const ScreenDefinition& d, const ScreenParams& p, const QString& stem, const QString& column,
                 const Dialect& dialect)
{
    const RangePair* r = d.range(stem);
    // Unknown and disabled pairs give an empty condition, so values left in a disabled frame do
    // not narrow the result. Callers must accept an empty text when they join conditions.
    if (!r || !RangeActive(d, p, stem))
        return {};
    return RangeCondition::code(column, RangeLower(d, p, stem), RangeUpper(d, p, stem), r->width).sql(dialect);
}

} // namespace fin
