/*
 * Checks the helpers that filter typed keys, count separators, strip blanks and put masks on text
 * or take them off. Four of the tests run from tables: a struct holds one input with its expected
 * results, PrintTo names the row in a failure message, and the TEST_P body calls the helpers
 * directly. The separator check also reports through the global gQtdSeparadores and a message box,
 * so that test resets the globals first and records the boxes. The last test goes through a text
 * box, whose Tag carries the mask from one call to the next.
 */
#include "core/filtros.h"

#include "core/globals.h"
#include "platform/controls.h"
#include "tests/support/msgbox_recorder.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- key filters

struct Tecla {
    int codigo;
    int soNumeros;
    int soNumerosVirgula;
    int trocarAspas;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failing row would be
// printed as raw bytes.
void PrintTo(const Tecla& t, std::ostream* os) {
    *os << "key " << t.codigo;
}

class FiltrosDeTecla : public ::testing::TestWithParam<Tecla> {};

TEST_P(FiltrosDeTecla, KeepOrCancelTheKey) {
    const Tecla& t = GetParam();
    // The filters change the code in place, so k is loaded again before each call; a key cancelled
    // by So_Numeros would otherwise reach the next filter as 0.
    int k = t.codigo;
    So_Numeros(k);
    EXPECT_EQ(k, t.soNumeros) << "So_Numeros(" << t.codigo << ")";
    k = t.codigo;
    So_Numeros_Virgula(k);
    EXPECT_EQ(k, t.soNumerosVirgula) << "So_Numeros_Virgula(" << t.codigo << ")";
    k = t.codigo;
    Trocar_Aspas(k);
    EXPECT_EQ(k, t.trocarAspas) << "Trocar_Aspas(" << t.codigo << ")";
}

INSTANTIATE_TEST_SUITE_P(Teclas, FiltrosDeTecla,
                         ::testing::Values(Tecla{'0', '0', '0', '0'}, Tecla{'9', '9', '9', '9'},
                                           Tecla{13, 13, 0, 13}, // Enter: only So_Numeros lets it through
                                           Tecla{8, 8, 8, 8},    // Backspace
                                           Tecla{',', 0, ',', ','}, Tecla{'.', 0, 0, '.'},
                                           Tecla{'-', 0, 0, '-'}, Tecla{'a', 0, 0, 'a'}, Tecla{27, 0, 0, 27},
                                           Tecla{39, 0, 0, 96}, // apostrophe becomes a backquote
                                           Tecla{96, 0, 0, 96}, Tecla{0x00E7, 0, 0, 0x00E7}));

// ---------------------------------------------------------------- separators and blanks

struct Contagem {
    vtq::Value valor;
    // Commas and periods together: "1.234,5" gives 2; slash and hyphen are not counted.
    int separadores;
    // Periods and slashes together: "11.222.333/0001-81" gives 2 + 1 = 3.
    int pontosBarras;
    const char* semEspacos;
};

void PrintTo(const Contagem& c, std::ostream* os) {
    *os << '"' << c.valor.toString().toStdString() << '"';
}

class Contagens : public ::testing::TestWithParam<Contagem> {};

TEST_P(Contagens, CountTheCharacters) {
    const Contagem& c = GetParam();
    EXPECT_EQ(Contar_Separadores(c.valor), c.separadores);
    EXPECT_EQ(Contar_Pontos_Barras(c.valor), c.pontosBarras);
    EXPECT_EQ(Tirar_Espacos(c.valor), QString::fromUtf8(c.semEspacos));
}

INSTANTIATE_TEST_SUITE_P(
    Valores, Contagens,
    ::testing::Values(Contagem{vtq::Value("12,5"), 1, 0, "12,5"},
                      Contagem{vtq::Value("1.234,5"), 2, 1, "1.234,5"}, Contagem{vtq::Value(""), 0, 0, ""},
                      Contagem{vtq::Value::null(), 0, 0, ""},
                      Contagem{vtq::Value("11.222.333/0001-81"), 2, 3, "11.222.333/0001-81"},
                      Contagem{vtq::Value(" a b  c "), 0, 0, "abc"},
                      Contagem{vtq::Value("1 000 , 5"), 1, 0, "1000,5"}));

TEST(VerificarSeparador, MoreThanOneSeparatorIsRefused) {
    resetGlobals();
    {
        testsupport::MsgBoxRecorder rec; // no box expected
        Verificar_Separador(vtq::Value("12,5"));
        EXPECT_EQ(gQtdSeparadores.toLongLong(), 1);
        // An empty text after a counted one shows that each call sets the count afresh: 1 goes
        // back to 0 and is not added to.
        Verificar_Separador(vtq::Value(""));
        EXPECT_EQ(gQtdSeparadores.toLongLong(), 0);
        EXPECT_TRUE(rec.shown().isEmpty());
    }
    testsupport::MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    Verificar_Separador(vtq::Value("1.234,5"));
    EXPECT_EQ(gQtdSeparadores.toLongLong(), 2);
    // Fatal, because the next checks index the first box.
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_EQ(rec.shown()[0].prompt, QStringLiteral("Preenchimento Incorreto"));
    EXPECT_EQ(rec.shown()[0].style, ui::vbOKOnly);
}

// ---------------------------------------------------------------- masks

const QString kCnpj = QStringLiteral("@@.@@@.@@@/@@@@-@@");

struct Mascara {
    const char* texto;
    QString mascara;
    const char* formatado;
};

void PrintTo(const Mascara& m, std::ostream* os) {
    *os << '"' << m.texto << "\" by \"" << m.mascara.toStdString() << '"';
}

class FormatarMascara : public ::testing::TestWithParam<Mascara> {};

// Characters go into the @ places from the last to the first. For "12345" and kCnpj, 45 fills the
// end, 123 the four places before the hyphen with one blank left over, and the outer blanks are
// trimmed.
TEST_P(FormatarMascara, FillsFromTheRight) {
    const Mascara& m = GetParam();
    EXPECT_EQ(Formatar_Mascara(QString::fromUtf8(m.texto), m.mascara), QString::fromUtf8(m.formatado));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FormatarMascara,
    ::testing::Values(Mascara{"11222333000181", kCnpj, "11.222.333/0001-81"},
                      // fewer characters: the literals left of the text stay, blanks only trimmed at the ends
                      Mascara{"123", QStringLiteral("@@.@@@"), ".123"},
                      Mascara{"12345", kCnpj, ".   .   / 123-45"}, Mascara{"", kCnpj, ".   .   /    -"},
                      // more characters than the mask holds: the extra ones stay in front
                      Mascara{"12345", QStringLiteral("@@-@@"), "123-45"}, Mascara{"abc", QString(), "abc"}));

struct SemMascara {
    const char* texto;
    QString mascara;
    const char* limpo;
};

void PrintTo(const SemMascara& m, std::ostream* os) {
    *os << '"' << m.texto << "\" by \"" << m.mascara.toStdString() << '"';
}

class RemoverMascara : public ::testing::TestWithParam<SemMascara> {};

TEST_P(RemoverMascara, OnePassPerLiteral) {
    const SemMascara& m = GetParam();
    EXPECT_EQ(Remover_Mascara(QString::fromUtf8(m.texto), m.mascara), QString::fromUtf8(m.limpo));
}

// kCnpj has four literals and so gives four passes. A mask made of @ alone gives none, which is
// why "1.2" keeps its period.
INSTANTIATE_TEST_SUITE_P(Casos, RemoverMascara,
                         ::testing::Values(SemMascara{"11.222.333/0001-81", kCnpj, "11222333000181"},
                                           // two adjacent equal literals: one pass removes only the first
                                           SemMascara{"1..2", QStringLiteral("@.@"), "1.2"},
                                           // a second occurrence in the mask gives a second pass
                                           SemMascara{"1..2", QStringLiteral("@.@.@"), "12"},
                                           SemMascara{"1.2", QStringLiteral("@@@"), "1.2"},
                                           SemMascara{"11222333000181", kCnpj, "11222333000181"}));

TEST(MascaraDaCaixa, CnpjBoxShowsTheMaskAndGivesTheDigitsBack) {
    ui::TextBox caixa(nullptr, QStringLiteral("txtcCnpj"));
    // Both calls read the mask from Tag, so taking it off must leave Tag as it was for the next
    // round.
    caixa.setTag(kCnpj);
    caixa.setText(QStringLiteral("11222333000181"));

    Aplicar_Mascara(&caixa);
    EXPECT_EQ(caixa.Text(), QStringLiteral("11.222.333/0001-81"));
    // The mask's length: 14 places plus 4 literals.
    EXPECT_EQ(caixa.MaxLength(), 18);

    Tirar_Mascara(&caixa);
    EXPECT_EQ(caixa.Text(), QStringLiteral("11222333000181"));
    EXPECT_EQ(caixa.Tag(), kCnpj);
}

} // namespace
