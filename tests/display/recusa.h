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
    // Statements run on the memorial before the window is reached (rows the window alters).
    const char* antes = "";
    // The air window in a mode the air list has no level for: `passos` lead to the list, which
    // hands the mode and the row's fields (`campos`, "name=value") over as its "&Alterar" does.
    const char* modo = "";
    QStringList campos = {};
    // The box takes the value and "&Ok" refuses it (the window has no box that refuses a value
    // typed): Tab, then "&Ok"'s access key.
    bool aoGravar = false;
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
        // A new memorial's request: its registration number is open (a stored one's is locked).
        // The questionnaire that follows it has no entry: its answers are ticks, none refused.
        {"Solicitacao",
         {"cmdIncluir"},
         "frmObjtv",
         "txtnMuncp",
         "12",
         "Número do Cadastro na KESTRO Inválido",
         "EMPRSQUEST"},
        // The machine's place, left blank, is refused by "&Ok".
        {"Maquina",
         continuar(3, {"cmdAlterar"}),
         "frmMaqnsEqptos",
         "txtdLocalResmd",
         "",
         "Preenchimento Obrigatório do Local/Setor",
         "MAQNAEQUPM",
         "",
         "",
         {},
         true},
        // The air window's stack, its pollutant and its control equipment.
        {"Chamine",
         continuar(6, {}),
         "frmFontesPolucAr",
         "txtqTeorOxign",
         "100",
         "Teor de Oxigênio Não Pode Ser Superior a 99,9",
         "ARCHAMN",
         "",
         "Alterar_Chamine",
         {"txtnChamnIdent=1", "txtqAltra=12", "txtqArea=0,5", "txtqDistnRecpt=1,5"}},
        {"PoluenteDaChamine",
         continuar(6, {}),
         "frmFontesPolucAr",
         "txtqEmiss",
         "0",
         "Emissão Amostrada Não Deve Ser Zero",
         "ARCHAMNPOLNT",
         "INSERT INTO ARCHAMNPOLNT (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, NPOLNT, QEMISS, CUNIDDMEDDA) "
         "SELECT NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, 1, 3, 3407 FROM ARCHAMN",
         "Alterar_Poluente",
         {"txtnChamnIdent=1", "txtnpolnt=1", "txtqEmiss=3"}},
        {"EquipamentoDeControle", continuar(6, {"optOperacao:4", "cmdAlterar"}), "frmFontesPolucAr",
         "txtqECP", "0", "Quantidade de ECP não deve ser zero", "ARECP",
         "INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP, QECP) "
         "SELECT NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, 1, 1, 2 FROM AR"},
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
    for (const QString& s : QString::fromUtf8(r.antes).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        gBanco->Execute(s, {}, dao::dbFailOnError);
    if (*r.modo) {
        QPointer<ui::Form> lista = chegar(r.passos, QStringLiteral("frmFontesPolucArConsl"));
        ASSERT_NE(lista, nullptr);
        gModo = QString::fromUtf8(r.modo);
        ui::Form* entrada = ui::Forms::get(QLatin1String(r.janela));
        for (const QString& c : r.campos) {
            auto* t = entrada->findChild<QLineEdit*>(c.section(QLatin1Char('='), 0, 0));
            ASSERT_NE(t, nullptr) << c.toStdString();
            t->setText(c.section(QLatin1Char('='), 1));
        }
        lista->Unload();
        entrada->Show();
        janela = entrada;
    } else {
        janela = chegar(r.passos, QLatin1String(r.janela));
    }
    ASSERT_NE(janela, nullptr);
    ASSERT_NE(ativa(QLatin1String(r.janela)), nullptr);
    antes = linhas(QLatin1String(r.tabela));
}

// Goes to the window of `r` (chegarA) and types its refused value into its box, kept in `c`.
inline void digitarRecusado(QWidget* moldura, const Recusa& r, QPointer<ui::Form>& janela, QStringList& antes,
                            QPointer<QLineEdit>& c) {
    ASSERT_NO_FATAL_FAILURE(chegarA(r, janela, antes));
    c = caixa(janela, QLatin1String(r.campo));
    ASSERT_NE(c, nullptr) << r.campo;
    substituir(moldura, c, QString::fromUtf8(r.recusado));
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
