#pragma once
// Money amounts in Portuguese words, without accents, in reais and centavos,
// as the receipts print them ("Cento e Vinte Reais e Cinquenta Centavos").
#include <QString>

namespace fin {

// The amount in words. Amounts it cannot write (zero, negative, not a number,
// one thousand million or more) are refused with a message and give an empty text.
QString AmountInWords(double amount);

} // namespace fin
