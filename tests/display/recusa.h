#pragma once
// What the display tests of a refused value share: the rows a refusal must leave as they were, the
// refused value typed into its box, the window's "Cancelar", and the wait for the boxes to settle.
#include "core/globals.h"
#include "platform/dao.h"
#include "tests/display/moldura.h"
#include "tests/support/percurso.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>

namespace tela {

// A data-entry window and the value one of its boxes refuses.
struct Recusa {
    const char* nome;
    QStringList passos;   // buttons clicked from the chooser to the window
    const char* janela;   // the window
    const char* campo;    // the box given the refused value
    const char* recusado; // the refused value
    const char* recusa;   // the box the refusal shows
    const char* tabela;   // the rows that must not change
};

// The refusal of each data-entry window the display tests type a refused value into.
inline const QList<Recusa>& recusas() {
    using testsupport::continuar;
    static const QList<Recusa> lista{
        {"Cadastro",
         {"cmdAlterar", "cmdfechr", "cmdfechr"},
         "frmVTQCadast",
         "txtndddemprs",
         "5",
         "Preenchimento Incorreto do Nº de DDD do Empreendimento.",
         "EMPRS"},
        {"MateriaPrima", continuar(1, {"cmdAlterar"}), "frmMateriaPrima", "txtqMatriPrima", "123456789",
         "Quantidade de Matéria Prima Inválida. Valor tem de ser inferior a 100000000", "MATRIPRIMAPRODT"},
        {"Produto", continuar(2, {"cmdAlterar"}), "frmMateriaPrima", "txtqMatriPrima", "123456789",
         "Quantidade de Matéria Prima Inválida. Valor tem de ser inferior a 100000000", "MATRIPRIMAPRODT"},
        {"Residuo", continuar(4, {"cmdAlterar"}), "frmResdu", "txtqresdu", "1000000000",
         "Quantidade Inválida. Valor tem de ser inferior a 100000000", "RESDU"},
        {"Combustivel", continuar(5, {"cmdAlterar"}), "frmCombustivel", "txtpTeorEnxfr", "15",
         "Teor de Enxofre Inválido. Valor tem de ser inferior a 10", "COMBS"},
        {"Estocagem", continuar(5, {"optOperacao:1", "cmdAlterar"}), "frmCombustivel", "txtqCapcdNomnl",
         "1000000000", "Capacidade Não Pode Ser Superior a 99999999,99", "COMBSESTCG"},
        {"Ar", continuar(6, {"cmdAlterar"}), "frmFontesPolucAr", "txtqPerdoFuncmHora", "25",
         "Preenchimento Incorreto", "AR"},
        {"Balanco", continuar(7, {"cmdAltrr"}), "frmBalancHidrc", "txtqmedia", "123456789",
         "Vazão Média Incorreta. Vazão Máxima Permitida: 99999999,99", "AGUABALNCHIDRC"},
        {"Efluente", continuar(8, {"optOperacao:0", "cmdAltrr"}), "frminvntagua", "txtqvazao", "123456",
         "Vazão Contínua Inválida. Valor tem de ser inferior a 100000", "AGUA"},
        {"Parametro", continuar(8, {"optOperacao:1", "cmdAltrr"}), "frminvaguap", "txtqconcnbruta", "123456",
         "Concentração Bruta Inválida. Valor tem de ser inferior a 100000", "AGUAPOLNT"},
        {"Tratamento", continuar(8, {"optOperacao:2", "cmdAltrr"}), "frminvttrat", "TXTSREPTCTRATM", "X",
         "Preenchimento inválido. Utilize R ou deixe em branco", "AGUATRATM"},
        {"Entrega", continuar(9, {"cmdAlterar"}), "frmEntrg", "txtnDDD", "5",
         "Preenchimento Incorreto do Nº de DDD ", "ENTRG"},
    };
    return lista;
}

// The refusal of the window `chave` of recusas(), named `nome` in the test's cases where given.
inline Recusa recusa(const char* chave, const char* nome = nullptr) {
    for (const Recusa& r : recusas())
        if (qstrcmp(r.nome, chave) == 0) {
            Recusa c = r;
            if (nome) c.nome = nome;
            return c;
        }
    ADD_FAILURE() << "no refusal of " << chave;
    return {};
}

// Every row of a table, each value with its storage class.
inline QStringList linhas(const QString& tabela) {
    for (const dao::TableDef& t : gBanco->TableDefs())
        if (t.name.compare(tabela, Qt::CaseInsensitive) == 0) return testsupport::linhasDaTabela(*gBanco, t);
    return {QStringLiteral("sem a tabela ") + tabela};
}

// Clicks into a box (again where the box left led the focus elsewhere), empties it with the
// keyboard and types `texto`.
inline void substituir(QWidget* moldura, QLineEdit* c, const QString& texto) {
    for (int i = 0; i < 3 && !c->hasFocus(); ++i)
        clicar(c);
    ASSERT_TRUE(c->hasFocus()) << "focus on " << focado().toStdString();
    tecla(moldura, Qt::Key_End);
    for (int i = c->text().size(); i > 0; --i)
        tecla(moldura, Qt::Key_Backspace);
    digitar(moldura, texto);
    ASSERT_EQ(c->text(), texto);
}

// The window's visible "Cancelar" (with or without its access key).
inline QAbstractButton* cancelar(const QWidget* janela) {
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (QString(b->text()).remove(QLatin1Char('&')) == QLatin1String("Cancelar") && b->isVisible())
            return b;
    return nullptr;
}

// Goes from the chooser to the window of `r`, waits until it is the active one, and keeps the
// rows of its table in `antes`.
inline void chegarA(const Recusa& r, QPointer<ui::Form>& janela, QStringList& antes) {
    janela = chegar(r.passos, QLatin1String(r.janela));
    ASSERT_NE(janela, nullptr);
    ASSERT_NE(ativa(QLatin1String(r.janela)), nullptr);
    antes = linhas(QLatin1String(r.tabela));
}

// Waits until the boxes that came after the first `antes` have been answered and what the keys
// started has run; then a round trip with the display server, after which nothing more comes of
// the input given.
inline void assentar(const CaixasNaTela& caixas, int antes) {
    (void)QTest::qWaitFor([&] { return caixas.textos.size() > antes && !QApplication::activeModalWidget(); },
                          prazo(5000));
    aposTeclaDeAcesso();
    (void)QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, prazo(5000));
    emDia();
    eventos();
}

} // namespace tela
