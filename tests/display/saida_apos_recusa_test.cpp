// Every data-entry window left after a refusal, typed on the X server's keyboard and mouse under the
// window manager, the boxes answered on the screen:
// - the refused value as the first change, Tab (its box answered), then "Cancelar" by a click, by
//   its access key, by Esc, or "Fechar" clicked first: the window drops the change (it is left, or
//   shows its row again), nothing is stored, and the refusal is not shown again.
#include "app/forms.h"
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "tests/display/captura.h"
#include "tests/display/moldura.h"
#include "tests/display/recusa.h"
#include "tests/support/percurso.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace saidaaposrecusatest {
namespace {

using testsupport::continuar;

// An entry window, the value one of its boxes refuses, and how it is left.
struct Janela : tela::Recusa {
    const char* fechar;   // the button that leaves checking the field ("" where the window has none)
    bool comTecla = true; // its "Cancelar" has an access key (the water balance's, the request's have none)
};

const QList<Janela>& janelas() {
    static const QList<Janela> lista{
        {tela::recusa("Cadastro"), "cmdfechar"},
        {tela::recusa("MateriaPrima"), "cmdfechar"},
        {tela::recusa("Produto"), "cmdfechar"},
        {tela::recusa("Residuo"), "cmdfechar"},
        {tela::recusa("Combustivel"), "cmdfechar"},
        {tela::recusa("Estocagem"), "cmdfechar"},
        {tela::recusa("Ar"), "cmdfechar"},
        {tela::recusa("Balanco"), "", false},
        {tela::recusa("Efluente"), "cmdfechr"},
        {tela::recusa("Parametro"), "cmdfechr"},
        {tela::recusa("Tratamento"), "cmdfechr"},
        {tela::recusa("Entrega"), "cmdContinuar"},
        {tela::recusa("Solicitacao"), "cmdfechr", false},
        {tela::recusa("Maquina"), "cmdfechar"},
        {tela::recusa("Chamine"), "cmdfechar"},
        {tela::recusa("PoluenteDaChamine"), "cmdfechar"},
        {tela::recusa("EquipamentoDeControle"), "cmdfechar"},
    };
    return lista;
}

// ---------------------------------------------------------------- a refused first change, then out

enum class Saida { Clique, AltC, Esc, Fechar };
struct Caso {
    Janela janela;
    Saida saida;
};
const char* nomeDaSaida(Saida s) {
    static const char* const nomes[] = {"Clique", "AltC", "Esc", "Fechar"};
    return nomes[int(s)];
}
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.janela.nome << ' ' << nomeDaSaida(c.saida);
}

QList<Caso> casos() {
    QList<Caso> l;
    for (const Janela& j : janelas())
        for (Saida s : {Saida::Clique, Saida::AltC, Saida::Esc, Saida::Fechar})
            if ((s != Saida::Fechar || *j.fechar) && (s != Saida::AltC || j.comTecla)) l << Caso{j, s};
    return l;
}

class SaidaAposRecusa : public tela::MemorialNaMoldura, public ::testing::WithParamInterface<Caso> {};

TEST_P(SaidaAposRecusa, TheChangeIsDroppedNothingIsStoredAndTheRefusalComesOnce) {
    const Janela& j = GetParam().janela;
    const Saida saida = GetParam().saida;
    const QStringList recusa{QString::fromUtf8(j.recusa)};
    tela::TecladoDoServidor teclado;
    tela::CaixasNaTela caixas;
    QPointer<ui::Form> janela;
    QStringList antes;
    QPointer<QLineEdit> c;
    ASSERT_NO_FATAL_FAILURE(tela::digitarRecusado(moldura, j, janela, antes, c));
    tela::tecla(moldura, Qt::Key_Tab);
    if (j.aoGravar) tela::tecla(moldura, Qt::Key_O, Qt::AltModifier);
    tela::assentar(caixas, 0);
    ASSERT_EQ(caixas.textos, recusa);
    ASSERT_EQ(tela::focado(), QLatin1String(j.campo));
    QPointer<QAbstractButton> sair = tela::cancelar(janela);
    ASSERT_NE(sair, nullptr);
    if (saida == Saida::Clique) tela::guardarTela(QStringLiteral("recusa-") + QLatin1String(j.nome));
    EXPECT_TRUE(sair->isEnabled()) << "the refused change left Cancelar disabled";

    switch (saida) {
    case Saida::Clique:
        tela::servidor::clicar(sair);
        tela::aposTeclaDeAcesso();
        break;
    case Saida::AltC:
        tela::tecla(moldura, Qt::Key_C, Qt::AltModifier);
        tela::aposTeclaDeAcesso();
        break;
    case Saida::Esc:
        tela::tecla(moldura, Qt::Key_Escape);
        tela::aposTeclaDeAcesso();
        break;
    case Saida::Fechar: {
        QAbstractButton* fechar = testsupport::botao(janela, QLatin1String(j.fechar));
        ASSERT_NE(fechar, nullptr) << j.fechar;
        tela::servidor::clicar(fechar);
        tela::assentar(caixas, 1);
        EXPECT_EQ(caixas.textos, recusa) << "\"Fechar\" showed the refusal again";
        EXPECT_EQ(ui::Forms::activeChild(), janela) << "\"Fechar\" left with the refused value";
        if (!janela || !sair) break;
        tela::servidor::clicar(sair);
        tela::aposTeclaDeAcesso();
        break;
    }
    }
    // Left, or (the delivery and the water balance, whose Cancelar ends the alteration) the row
    // shown again, without the refused value.
    const auto largada = [&] {
        return !janela || !janela->Visible() ||
               (sair && !sair->isEnabled() && c && c->text() != QString::fromUtf8(j.recusado));
    };
    (void)QTest::qWaitFor(largada, tela::prazo(5000));
    tela::emDia();
    tela::eventos();
    EXPECT_TRUE(largada()) << "the change was not dropped; focus on " << tela::focado().toStdString();
    EXPECT_EQ(caixas.textos, recusa) << "no further box";
    EXPECT_EQ(tela::linhas(QLatin1String(j.tabela)), antes);
}

INSTANTIATE_TEST_SUITE_P(Janelas, SaidaAposRecusa, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             return std::string(i.param.janela.nome) + "_" + nomeDaSaida(i.param.saida);
                         });

} // namespace
} // namespace saidaaposrecusatest
