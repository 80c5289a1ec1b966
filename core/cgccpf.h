#pragma once
// Check digits of the Brazilian company number (CNPJ, 14 digits) and taxpayer number (CPF, 11).
#include <QString>

// True when the two check digits of the number are right. A text longer than 11 characters
// (without its end blanks) is checked as a CNPJ, otherwise as a CPF; both are right-aligned
// (missing leading digits count as 0) and every character that is not a digit counts as 0.
// Only the check digits are verified: callers pass the digits alone, at the length they expect.
bool Validar_CGCCPF(const QString& numero);
