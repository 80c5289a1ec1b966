// A refused value in the data-entry windows, then the window left, typed on the X server's keyboard
// under the window manager with the boxes answered on the screen:
// - "&Cancelar"'s access key and "&Ok"'s (or Tab) given at once, in both orders: the refusal's box
//   comes at most once, the program lives, nothing is stored, and "&Cancelar" then leaves;
// - a refused value as the first change: "&Cancelar" (and Esc where the window has it) leaves,
//   nothing stored.
#include "app/forms.h"
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "tests/display/moldura.h"
#include "tests/display/recusa.h"
#include "tests/support/percurso.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>

namespace recusaesaidatest {
namespace {

using testsupport::botao;
using testsupport::continuar;

// A window whose box refuses a value and whose "&Cancelar" has its access key (the water balance's
// "Cancelar" has none).
struct Janela : tela::Recusa {
    const char* mudar;  // a box changed first to a value it accepts, so that Cancelar is enabled
    const char* aceito; // that value
};
void PrintTo(const Janela& j, std::ostream* os) {
    *os << j.nome;
}

std::string nomeDoCaso(const char* nome) {
    QString n = QString::fromLatin1(nome);
    n.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")));
    return n.toStdString();
}

// ---------------------------------------------------------------- Cancelar and Ok at once

// How the other key follows "&Cancelar"'s: "&Ok"'s access key or Tab, before or after it.
struct Par {
    Janela janela;
    const char* outra; // "alt+o" or "Tab"
    bool cancelarPrimeiro;
};
void PrintTo(const Par& p, std::ostream* os) {
    PrintTo(p.janela, os);
    *os << ' ' << p.outra << (p.cancelarPrimeiro ? " after alt+c" : " before alt+c");
}

const QList<Janela>& janelasQueRecusam() {
    static const QList<Janela> lista{
        {tela::recusa("Cadastro"), "txtdlogrdcompm", "SALA 2"},
        {tela::recusa("MateriaPrima"), "txtqMatriPrima", "3,5"},
        {tela::recusa("Produto"), "txtqMatriPrima", "3,5"},
        {tela::recusa("Residuo"), "txtqresdu", "7,25"},
        {tela::recusa("Combustivel"), "txtqCombs", "150"},
        {tela::recusa("Ar"), "txtqPerdoFuncmHora", "10"},
        {tela::recusa("Efluente"), "txtqdescthora", "8"},
        {tela::recusa("Parametro", "Poluente"), "txtqconcnbruta", "5"},
        {tela::recusa("Tratamento"), "TXTSREPTCTRATM", "R"},
        {tela::recusa("Entrega"), "", ""},
    };
    return lista;
}

QList<Par> pares() {
    QList<Par> l;
    for (const Janela& j : janelasQueRecusam())
        for (const char* outra : {"alt+o", "Tab"})
            for (bool primeiro : {true, false})
                l << Par{j, outra, primeiro};
    return l;
}

class CancelarEOkJuntos : public tela::MemorialNaMoldura, public ::testing::WithParamInterface<Par> {};

// A box changed to a value it accepts ("&Cancelar" enabled), a refused value typed into a box, then
// Alt+C and the other key 40 ms apart in one go, the boxes answered with Enter. The access key
// presses its button a moment after the key: a box come up meanwhile takes that press.
TEST_P(CancelarEOkJuntos, TheRefusalComesOnceNothingIsStoredAndCancelarThenLeaves) {
    const Par& p = GetParam();
    const Janela& j = p.janela;
    tela::TecladoDoServidor teclado;
    tela::CaixasNaTela caixas;
    QPointer<ui::Form> janela;
    QStringList antes;
    ASSERT_NO_FATAL_FAILURE(tela::chegarA(j, janela, antes));
    if (*j.mudar) {
        QLineEdit* m = tela::caixa(janela, QLatin1String(j.mudar));
        ASSERT_NE(m, nullptr) << j.mudar;
        ASSERT_NO_FATAL_FAILURE(tela::substituir(moldura, m, QString::fromUtf8(j.aceito)));
        tela::tecla(moldura, Qt::Key_Tab);
        tela::emDia();
    }
    QLineEdit* c = tela::caixa(janela, QLatin1String(j.campo));
    ASSERT_NE(c, nullptr) << j.campo;
    ASSERT_NO_FATAL_FAILURE(tela::substituir(moldura, c, QString::fromUtf8(j.recusado)));
    ASSERT_EQ(caixas.textos, QStringList());
    QPointer<QAbstractButton> sair = tela::cancelar(janela);
    ASSERT_NE(sair, nullptr);
    ASSERT_TRUE(sair->isEnabled());

    const QString cancelarTecla = QStringLiteral("alt+c");
    const QString outra = QLatin1String(p.outra);
    tela::servidor::enviar({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"),
                            p.cancelarPrimeiro ? cancelarTecla : outra,
                            p.cancelarPrimeiro ? outra : cancelarTecla},
                           moldura);
    tela::assentar(caixas, 0);

    // At most the refusal, once (none where Tab from "&Cancelar" reached no check before its press
    // left the window); nothing stored.
    EXPECT_EQ(caixas.textos.filter(QString::fromUtf8(j.recusa)).size(), caixas.textos.size())
        << caixas.textos.join(" | ").toStdString();
    EXPECT_LE(caixas.textos.size(), 1) << caixas.textos.join(" | ").toStdString();
    EXPECT_EQ(tela::linhas(QLatin1String(j.tabela)), antes);

    // The window, still there, drops the change by "&Cancelar" (clicked: in the delivery window
    // "&Continuar" shares its letter): it is left, or (the delivery window) shows its row again.
    if (janela && janela->Visible()) {
        const int vistas = caixas.textos.size();
        ASSERT_FALSE(sair.isNull());
        tela::servidor::clicar(sair);
        tela::aposTeclaDeAcesso();
        const auto largada = [&] { return !janela || !janela->Visible() || !sair || !sair->isEnabled(); };
        (void)QTest::qWaitFor(largada, tela::prazo(5000));
        EXPECT_TRUE(largada()) << "Cancelar did not drop the change; focus on "
                               << tela::focado().toStdString();
        EXPECT_EQ(caixas.textos.size(), vistas) << caixas.textos.join(" | ").toStdString();
    }
    EXPECT_EQ(tela::linhas(QLatin1String(j.tabela)), antes);
}

INSTANTIATE_TEST_SUITE_P(Janelas, CancelarEOkJuntos, ::testing::ValuesIn(pares()),
                         [](const ::testing::TestParamInfo<Par>& i) {
                             return nomeDoCaso(i.param.janela.nome) +
                                    (QLatin1String(i.param.outra) == QLatin1String("Tab") ? "_Tab"
                                                                                          : "_AltO") +
                                    (i.param.cancelarPrimeiro ? "_CancelarPrimeiro" : "_CancelarDepois");
                         });

// ---------------------------------------------------------------- a refused first change

enum class Saida { AltC, Esc };
struct Primeira {
    Janela janela;
    Saida saida;
};
void PrintTo(const Primeira& p, std::ostream* os) {
    PrintTo(p.janela, os);
    *os << (p.saida == Saida::AltC ? " alt+c" : " Escape");
}

QList<Primeira> primeiras() {
    // The windows opened to alter whose "&Ok" and "&Cancelar" wait for a change; Esc where
    // "&Cancelar" is the window's Cancel button.
    QList<Primeira> l;
    for (const Janela& j : janelasQueRecusam()) {
        const QString n = QLatin1String(j.nome);
        if (n != QLatin1String("MateriaPrima") && n != QLatin1String("Residuo") && n != QLatin1String("Ar") &&
            n != QLatin1String("Combustivel"))
            continue;
        l << Primeira{j, Saida::AltC};
        if (n == QLatin1String("MateriaPrima") || n == QLatin1String("Combustivel"))
            l << Primeira{j, Saida::Esc};
    }
    return l;
}

class PrimeiraMudancaRecusada : public tela::MemorialNaMoldura,
                                public ::testing::WithParamInterface<Primeira> {};

// The refused value typed over the stored one as the first change, Tab (its box answered), then
// Alt+C or Esc: the window is left and nothing is stored.
TEST_P(PrimeiraMudancaRecusada, CancelarLeavesAndNothingIsStored) {
    const Janela& j = GetParam().janela;
    tela::TecladoDoServidor teclado;
    tela::CaixasNaTela caixas;
    QPointer<ui::Form> janela;
    QStringList antes;
    QPointer<QLineEdit> c;
    ASSERT_NO_FATAL_FAILURE(tela::digitarRecusado(moldura, j, janela, antes, c));
    tela::tecla(moldura, Qt::Key_Tab);
    tela::assentar(caixas, 0);
    ASSERT_EQ(caixas.textos, QStringList{QString::fromUtf8(j.recusa)});
    ASSERT_EQ(tela::focado(), QLatin1String(j.campo));
    const bool porEsc = GetParam().saida == Saida::Esc;
    if (janela && !porEsc) tela::guardarTela(QStringLiteral("recusa-primeira-") + QLatin1String(j.nome));

    if (porEsc) {
        tela::tecla(moldura, Qt::Key_Escape);
        tela::emDia();
    } else {
        tela::tecla(moldura, Qt::Key_C, Qt::AltModifier);
        tela::aposTeclaDeAcesso();
    }
    (void)QTest::qWaitFor([&] { return !janela || !janela->Visible(); }, tela::prazo(5000));
    tela::eventos();

    EXPECT_TRUE(!janela || !janela->Visible())
        << "the window was not left; focus on " << tela::focado().toStdString();
    EXPECT_EQ(caixas.textos, QStringList{QString::fromUtf8(j.recusa)}) << "no further box";
    EXPECT_EQ(tela::linhas(QLatin1String(j.tabela)), antes);
}

INSTANTIATE_TEST_SUITE_P(Janelas, PrimeiraMudancaRecusada, ::testing::ValuesIn(primeiras()),
                         [](const ::testing::TestParamInfo<Primeira>& i) {
                             return nomeDoCaso(i.param.janela.nome) +
                                    (i.param.saida == Saida::AltC ? "_AltC" : "_Esc");
                         });

} // namespace
} // namespace recusaesaidatest
