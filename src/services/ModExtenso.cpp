/*
 * Turns an amount into words by rounding it once to whole centavos and working on integers from
 * then on. AmountInWords checks the range, cuts the reais into millions, thousands and units, and
 * has groupInWords spell each group that isn't zero. joinerBefore chooses the link before the last
 * group, and the currency words and centavos follow.
 */
#include "services/ModExtenso.h"

#include "platform/Messages.h"

#include <QStringList>
#include <cmath>

namespace fin {

namespace {

// Index 0 is a placeholder that keeps digit and index equal; groupInWords skips a zero digit.
const char* const kUnits[] = {"", "Um", "Dois", "Tres", "Quatro", "Cinco", "Seis", "Sete", "Oito", "Nove"};
const char* const kTeens[] = {"Dez", "Onze", "Doze", "Treze", "Quatorze", "Quinze",
                              "Dezesseis", "Dezessete", "Dezoito", "Dezenove"};
// The first two entries are never read, because 10 to 19 come from kTeens and smaller values from
// kUnits.
const char* const kTens[] = {"", "", "Vinte", "Trinta", "Quarenta", "Cinquenta",
                             "Sessenta", "Setenta", "Oitenta", "Noventa"};
const char* const kHundreds[] = {"", "Cento", "Duzentos", "Trezentos", "Quatrocentos", "Quinhentos",
                                 "Seiscentos", "Setecentos", "Oitocentos", "Novecentos"};

// One group of three digits (1 to 999): hundreds, tens and units joined by " e ".
QString groupInWords(int n)
{
    // Exactly 100 has its own word; 101 to 199 use "Cento", so 101 gives "Cento e Um".
    if (n == 100)
        return QStringLiteral("Cem");
    QStringList parts;
    if (n >= 100)
        parts << QLatin1String(kHundreds[n / 100]);
    const int rest = n % 100;
    if (rest >= 10 && rest < 20) {
        parts << QLatin1String(kTeens[rest - 10]);
    } else {
        if (rest >= 20)
            parts << QLatin1String(kTens[rest / 10]);
        if (rest % 10)
            parts << QLatin1String(kUnits[rest % 10]);
    }
    return parts.join(QStringLiteral(" e "));
}

// The last group joins with " e " when it reads as one word group ("Mil e
// Cem", "Mil e Vinte"), with ", " otherwise ("Mil, Duzentos e Trinta").
QString joinerBefore(int lastGroup)
{
    return (lastGroup < 100 || lastGroup % 100 == 0) ? QStringLiteral(" e ") : QStringLiteral(", ");
}

} // namespace

QString AmountInWords(double amount)
{
    // Twelve positions: millions, thousands and units of reais, then centavos.
    const double cents = std::round(amount * 100.0);
    // The finite test is needed because NaN passes both comparisons. The limits apply after
    // rounding, so 0.004 is refused as 0 centavos, and the cast below stays in range.
    if (!std::isfinite(amount) || cents < 1.0 || cents > 99999999999.0) {
        showMessage(QStringLiteral("Valor inválido para escrita por extenso: deve estar entre 0,01 e 999.999.999,99"),
                    MsgIcon::Warning);
        return {};
    }
    // 1234567.89 becomes 123456789 centavos: millions 1, thousands 234, units 567, centavos 89.
    const qint64 total = static_cast<qint64>(cents);
    const qint64 reais = total / 100;
    const int centavos = int(total % 100);
    const int millions = int(reais / 1000000);
    const int thousands = int(reais / 1000 % 1000);
    const int units = int(reais % 1000);

    QString text;
    struct Group { int value; QString words; };
    QList<Group> groups;
    if (millions)
        groups.append({millions, groupInWords(millions) + (millions == 1 ? QStringLiteral(" Milhao") : QStringLiteral(" Milhoes"))});
    if (thousands)
        groups.append({thousands, thousands == 1 ? QStringLiteral("Mil") : groupInWords(thousands) + QStringLiteral(" Mil")});
    if (units)
        groups.append({units, groupInWords(units)});
    for (qsizetype i = 0; i < groups.size(); ++i) {
        // Just the last group gets the special link: 1234100 reads "Um Milhao, Duzentos e Trinta e
        // Quatro Mil e Cem Reais".
        if (i > 0)
            text += i == groups.size() - 1 ? joinerBefore(groups[i].value) : QStringLiteral(", ");
        text += groups[i].words;
    }

    // Round millions take "de", as in "Dois Milhoes de Reais"; below one real no currency word is
    // written here, so 0.50 gives just "Cinquenta Centavos".
    if (reais > 0) {
        if (reais == 1)
            text += QStringLiteral(" Real");
        else if (millions && !thousands && !units)
            text += QStringLiteral(" de Reais");
        else
            text += QStringLiteral(" Reais");
    }
    if (centavos) {
        if (reais > 0)
            text += QStringLiteral(" e ");
        text += groupInWords(centavos) + (centavos == 1 ? QStringLiteral(" Centavo") : QStringLiteral(" Centavos"));
    }
    return text;
}

} // namespace fin
