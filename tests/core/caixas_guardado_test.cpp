// A stored number is judged as its box shows it: the judge and the import read a number box's
// stored value by its digits, never by a text made and read back, and must give the verdict the
// box gives the text it shows (rt::numberText) for every value and every kind of rule.
#include "core/caixas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using caixas::Caixa;
using vtq::Value;

TEST(CaixasGuardadas, AStoredNumberIsJudgedAsTheTextItsBoxShows) {
    const Caixa base{.tabela = "T", .coluna = "C", .janela = "J", .rotulo = "R", .controle = ""};
    QList<Caixa> caixasDeTeste;
    for (int decimais : {0, 1, 2, 3, 7, 10})
        for (bool zero : {false, true})
            for (bool vazio : {false, true}) {
                Caixa c = base;
                c.obrigatorio = vazio;
                c.mObrigatorio = "obrigatório";
                c.minimo = zero ? 0 : -100;
                c.maximo = decimais == 2 ? 99999999.99 : 999;
                c.decimais = decimais;
                c.mFaixa = "faixa";
                c.zeroRecusado = zero;
                c.mZero = "zero";
                c.vazioZero = vazio;
                caixasDeTeste << c;
            }
    const double valores[] = {0.0,
                              -0.0,
                              1,
                              -5.25,
                              0.1 + 0.2,
                              1.0 / 3,
                              1234.5,
                              999,
                              999.0000000001,
                              999.1,
                              99999999.99,
                              99999999.990000001,
                              99999999.991,
                              100000000,
                              -100,
                              -100.5,
                              2.5e-5,
                              1e-7,
                              0.1234567,
                              0.12345678,
                              123456789012345678.0,
                              std::numeric_limits<double>::max()};
    for (const Caixa& c : caixasDeTeste)
        for (double v : valores)
            for (const Value& guardado : {Value(v), Value(qint64(std::trunc(std::fmod(v, 1e15))))}) {
                const auto mostrado = caixas::Conferir(c, caixas::Mostrar(c, guardado));
                EXPECT_EQ(caixas::Conferir_Guardado(c, guardado, {}), mostrado)
                    << "valor " << caixas::Mostrar(c, guardado).toStdString() << ", " << c.decimais
                    << " decimais, máximo " << c.maximo << (c.zeroRecusado ? ", zero recusado" : "")
                    << (c.vazioZero ? ", zero vazio" : "");
            }
}

} // namespace
