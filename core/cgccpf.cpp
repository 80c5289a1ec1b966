#include "core/cgccpf.h"

#include "platform/runtime.h"

#include <array>

namespace {
// The check digit of a weighted sum: 0 when the remainder is 0 or 1, otherwise 11 - remainder.
int digitoCnpj(const std::array<int, 15>& d, int ate, const int* pesos) {
    int soma = 0;
    for (int i = 1; i <= ate; ++i)
        soma += d[i] * pesos[i - 1];
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}
} // namespace

bool Validar_CGCCPF(const QString& numero) {
    // Right-aligned in 14 positions; a longer text keeps its first 14 characters in the slots.
    const QString texto = numero.rightJustified(14, QLatin1Char(' '));
    std::array<int, 15> d{}; // slots 1..14
    for (int i = 1; i <= 14; ++i) {
        const QChar c = texto.at(i - 1);
        d[i] = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
    }

    // Only blanks count as padding here: a tab or another space character is part of the text.
    if (rt::Trim(numero).size() > 11) {
        static const int pesos1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        static const int pesos2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        if (digitoCnpj(d, 12, pesos1) != d[13]) return false;
        return digitoCnpj(d, 13, pesos2) == d[14];
    }

    // CPF: c1..c11 stand in slots 4..14.
    auto c = [&](int k) { return d[k + 3]; };
    int soma = 0;
    for (int k = 1; k <= 9; ++k)
        soma += k * c(k);
    const int dv1 = soma % 11 % 10;
    if (dv1 != c(10)) return false;
    soma = 0;
    for (int k = 2; k <= 9; ++k)
        soma += (k - 1) * c(k);
    soma += 9 * dv1;
    return soma % 11 % 10 == c(11);
}
