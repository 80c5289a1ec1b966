// The words that send the user to the air sources window can be followed there: a box whose refusal
// says "corrija" is one the list's "Alterar" opens for typing; a code the alteration keeps (the
// process's source and material) is refused with the way out the window does offer (exclude the
// process and include it again), and doing so makes the memorial complete. The lists of the entry
// window offer only what its "OK" takes: with two memorials in the file, the own machines and
// materials of the current one, never the other's.
#include "core/caixas.h"
#include "core/completude.h"
#include "core/referencias.h"
#include "tests/air/air_fixture.h"

#include <functional>

namespace airtest {
namespace {

const QString kIncluirMais = QStringLiteral("Incluído com Sucesso. Deseja incluir mais?");

// A list of texts as a failure prints it, one a line.
std::string texto(const QStringList& l) {
    return l.join(QLatin1Char('\n')).toStdString();
}

class PalavrasTest : public AirFixture {
  protected:
    void fechar() {
        ui::Forms::unloadAll();
        processar();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    }
};

// Every typed box of the rows the list's "Alterar" opens (a process, a control equipment) whose
// refusal tells the user to correct it is open for typing in that alteration.
TEST_F(PalavrasTest, EveryBoxARefusalSaysToCorrectIsOpenInTheAlteration) {
    chamine(5);
    processo(1010, 1, 100, 5);
    ecp(1010, 1, 100, 10, 1);
    for (const QString& tabela : {QStringLiteral("AR"), QStringLiteral("ARECP")}) {
        SCOPED_TRACE(tabela.toStdString());
        frmFontesPolucArConsl* l = abrirLista();
        if (tabela == QLatin1String("ARECP")) {
            l->fgrProcesECP->setRow(1);
            l->fgrProcesECP_Click();
        }
        l->cmdAlterar->click();
        processar();
        frmFontesPolucAr* e = entrada();
        ASSERT_NE(e, nullptr);
        int corrigidas = 0;
        for (const caixas::Caixa* c : caixas::Da_Tabela(tabela)) {
            if (!*c->controle) continue;
            const QString recusa = caixas::Recusa(*c, QStringLiteral("linha"), QStringLiteral("mensagem"));
            if (!recusa.contains(QStringLiteral("corrija"))) continue;
            ++corrigidas;
            auto* t = e->findChild<ui::TextBox*>(QLatin1String(c->controle));
            ASSERT_NE(t, nullptr) << c->controle;
            EXPECT_TRUE(t->isEnabled() && t->isVisibleTo(e) && !t->Locked())
                << c->coluna << " (" << c->controle << "): \"" << recusa.toStdString()
                << "\" but the box is not open in " << gModo.toStdString();
        }
        EXPECT_GT(corrigidas, 0);
        fechar();
    }
}

// A process on an own raw material that is gone (deleted while the air section was off the road):
// the judge, the window's alteration and the material's own delete refusal send the user to
// exclude the process and include it again; doing that in the windows makes the memorial "OK".
TEST_F(PalavrasTest, AProcessOnAGoneMaterialIsIncludedAgainAsTheWordsSay) {
    testsupport::Memoriais m(gBanco);
    m.emTodasAsSecoes(150, 15, QStringLiteral("Fundição Beta"), kData);
    exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
         "QMATRIPRIMA, CUNIDDMEDDA) VALUES (150, 15, ?, 99990001, 'M', 'escória própria', 1, 2103)",
         {kData});
    exec("UPDATE AR SET CMATRIPRIMA = 99990001 WHERE NMUNCP = 150");
    gNmuncp = 150;
    gNseqnc = 15;
    exec("UPDATE EMPRS SET CCEP = 13460100 WHERE NMUNCP = 150"); // a CEP of its municipality
    ASSERT_EQ(texto(Lacunas_Memorial(*gBanco, 150, 15)), "");

    // The material's delete names the process and what to do with it.
    EXPECT_EQ(
        referencias::Exclusao_Recusada(
            *gBanco, QStringLiteral("MATRIPRIMAPRODT"), 150, 15,
            {{"CMATRIPRIMA", Value(99990001)}, {"IMATRIPRIMAPRODT", Value(QStringLiteral("M"))}})
            .value_or(QString())
            .toStdString(),
        QStringLiteral("Esta matéria-prima é usada como material do processo 10101/1 da chaminé 1, na janela "
                       "\"Fontes de Poluição do Ar\". Exclua esse processo antes.")
            .toStdString());

    exec("DELETE FROM MATRIPRIMAPRODT WHERE NMUNCP = 150 AND CMATRIPRIMA = 99990001");
    const QString material =
        QStringLiteral("Material não Cadastrado em \"Matéria Prima\" nem em \"Produtos\" (código 99990001)");
    EXPECT_EQ(
        texto(Lacunas_Memorial(*gBanco, 150, 15)),
        texto({QStringLiteral("A janela \"Fontes de Poluição do Ar\" (processo 10101/1 da chaminé 1) não "
                              "aceita o valor de \"Material\": ") +
               material +
               QStringLiteral(". Abra-a, exclua esse processo e inclua-o de novo com outro "
                              "material.")}));

    // Its alteration cannot change the material: its "OK" says the way out.
    frmFontesPolucArConsl* l = abrirLista();
    l->cmdAlterar->click();
    processar();
    frmFontesPolucAr* e = entrada();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->txtcMatrl->isEnabled());
    rec.clear();
    rec.answer(ui::vbOK);
    e->cmdOk->setEnabled(true);
    clicarOk(e);
    EXPECT_EQ(
        texto(rec.prompts()),
        texto({material + QStringLiteral(". Exclua esse processo e inclua-o de novo com outro material.")}));
    e->cmdCancelar->setEnabled(true);
    e->cmdCancelar->click();
    processar();

    // Excluded in the list ...
    l = lista();
    ASSERT_NE(l, nullptr);
    rec.clear();
    rec.answer(ui::vbYes).answer(ui::vbOK);
    l->cmdExcluir->click();
    processar();
    EXPECT_EQ(texto(rec.prompts()), texto({QStringLiteral("Confirma a Exclusão do Processo"),
                                           QStringLiteral("Excluído com Sucesso")}));
    // ... and included again with a material of the dictionary.
    rec.clear();
    e = comporProcesso();
    ASSERT_NE(e, nullptr);
    rec.answer(ui::vbNo);
    clicarOk(e);
    EXPECT_EQ(texto(rec.prompts()), texto({kIncluirMais}));
    EXPECT_EQ(texto(Lacunas_Memorial(*gBanco, 150, 15)), "");
}

// Two memorials, each with its own machine and raw material: every item the lists of the process
// offer, picked, is taken by "OK" (the other memorial's own items are not offered).
TEST_F(PalavrasTest, EveryItemTheProcessListsOfferIsTakenByOk) {
    chamine(999);
    maquina(999001, QStringLiteral("prensa nossa"), kN);
    maquina(999500, QStringLiteral("prensa da outra"), 200);
    materia(99990001, QStringLiteral("escória nossa"), kN);
    materia(99990500, QStringLiteral("escória da outra"), 200);
    // An own process of the other memorial: held by its own row, any memorial may take it.
    chamine(999, 200);
    processo(99001, 1, 100, 999, 10.5, 5001, 3001, QStringLiteral("moagem da outra"), 200);

    struct Lista {
        const char* nome;
        // Fills the list as the user does once the process is composed (nothing: as loaded).
        std::function<void(frmFontesPolucAr*)> encher;
        std::function<ui::ListBox*(frmFontesPolucAr*)> lista;
        std::function<void(frmFontesPolucAr*)> escolher; // the pick (a double click)
    };
    const Lista listas[] = {
        {"processos", {}, [](auto* e) { return e->lstdProces; }, [](auto* e) { e->lstdProces_DblClick(); }},
        {"fontes", {}, [](auto* e) { return e->lstdFonte; }, [](auto* e) { e->lstdFonte_DblClick(); }},
        {"fontes por palavra",
         [](auto* e) {
             e->OptPesquisaFonte[1]->setValue(true);
             e->txtdFonteConsl->setText(QStringLiteral("prensa"));
             e->Pesquisar_Fonte();
         },
         [](auto* e) { return e->lstdFonte; }, [](auto* e) { e->lstdFonte_DblClick(); }},
        {"unidades da fonte",
         {},
         [](auto* e) { return e->lstdUniddFonte; },
         [](auto* e) { e->lstdUniddFonte_DblClick(); }},
        {"materiais", {}, [](auto* e) { return e->lstdMatrl; }, [](auto* e) { e->lstdMatrl_DblClick(); }},
        {"materiais por palavra",
         [](auto* e) {
             e->OptPesquisaMatrl[1]->setValue(true);
             e->txtdMatrlConsl->setText(QStringLiteral("escória"));
             e->Pesquisar_Material();
         },
         [](auto* e) { return e->lstdMatrl; }, [](auto* e) { e->lstdMatrl_DblClick(); }},
        {"unidades do material",
         {},
         [](auto* e) { return e->lstdUniddMatrl; },
         [](auto* e) { e->lstdUniddMatrl_DblClick(); }},
    };
    for (const Lista& lst : listas) {
        for (int i = 0;; ++i) {
            rec.clear();
            frmFontesPolucAr* e = comporProcesso();
            ASSERT_NE(e, nullptr);
            if (lst.encher) lst.encher(e);
            ui::ListBox* lista = lst.lista(e);
            if (i >= lista->ListCount()) {
                EXPECT_GT(i, 0) << lst.nome << " offers nothing";
                fechar();
                break;
            }
            SCOPED_TRACE(testing::Message() << lst.nome << ": " << lista->List(i).toStdString());
            lista->setListIndex(i);
            lst.escolher(e);
            processar();
            rec.clear();
            rec.answer(ui::vbNo);
            e->cmdOk->setEnabled(true);
            clicarOk(e);
            EXPECT_EQ(texto(rec.prompts()), texto({kIncluirMais}));
            fechar();
        }
    }
}

} // namespace
} // namespace airtest
