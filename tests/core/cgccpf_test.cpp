/*
 * Runs a table of texts through Validar_CGCCPF and compares each verdict with the expected one,
 * printing the row's reason when they differ. The rows pin down how length picks the document:
 * eleven characters or fewer are judged as a CPF, twelve to fourteen as a CNPJ, with short texts
 * aligned to the right.
 */
#include "core/cgccpf.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* numero;
    bool valido;
    const char* porque;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Caso;
// without it a failing row is shown as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << '"' << c.numero << '"';
}

class ValidarCgcCpf : public ::testing::TestWithParam<Caso> {};

TEST_P(ValidarCgcCpf, ChecksBothCheckDigits) {
    const Caso& c = GetParam();
    EXPECT_EQ(Validar_CGCCPF(QString::fromLatin1(c.numero)), c.valido)
        << c.porque << ": \"" << c.numero << '"';
}

// Only the arithmetic decides: for 11111111111 both weighted sums (54 and 65) leave 10 modulo 11,
// and 11 - 10 = 1 matches both check digits. In 52998224726 the first check digit is right, so
// only the second check can refuse it.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValidarCgcCpf,
    ::testing::Values(
        // CNPJ
        Caso{"11222333000181", true, "valid CNPJ"},
        Caso{"01234567000195", true, "valid CNPJ with a leading zero"},
        Caso{"11222333000191", false, "CNPJ, wrong first check digit"},
        Caso{"11222333000182", false, "CNPJ, wrong second check digit"},
        Caso{"1234567000195", true, "13 characters: right-aligned as a CNPJ"},
        Caso{"123456700043", true, "12 characters: right-aligned as a CNPJ"},
        Caso{"123456700044", false, "12 characters, wrong check digit"},
        Caso{"11.222.333/0001-81", false, "punctuation counts as zero digits"},
        Caso{"00000000000000", true, "fourteen zeros"},
        Caso{"11111111111111", false, "all-equal CNPJ fails its check digits"},
        // CPF
        Caso{"52998224725", true, "valid CPF"}, Caso{"01234567890", true, "valid CPF with a leading zero"},
        Caso{"1234567890", true, "10 characters: right-aligned as a CPF"},
        Caso{"52998224715", false, "CPF, wrong first check digit"},
        Caso{"52998224726", false, "CPF, wrong second check digit"},
        Caso{"52998224725 ", false, "a trailing blank shifts the digits"},
        Caso{"\t52998224725", false, "a tab is no blank: 12 characters, checked as a CNPJ"},
        Caso{"529.982.247-25", false, "CPF with punctuation is taken as a CNPJ"},
        Caso{"11111111111", true, "repeated digits are not rejected, only the check digits count"},
        Caso{"00000000000", true, "eleven zeros"}, Caso{"", true, "empty text is a CPF of zeros"},
        Caso{"   ", true, "blanks are a CPF of zeros"},
        Caso{"5299822472a", false, "a letter counts as zero"}));

} // namespace
