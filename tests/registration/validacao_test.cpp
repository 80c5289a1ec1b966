// The save-time check as the user meets it: a complete registration with one field made wrong,
// then OK. The first rule that fails shows its box and takes the focus; nothing is written.
#include "tests/registration/cadastro_fixture.h"

#include <functional>

namespace cadastrotest {
namespace {

using Validacao = CadastroFixture;

// Spoils one thing at a time in a registration, presses OK, and checks the message, focus and
// database. Two tables drive two looping tests: one holds breaches of the numbered save rules, the
// other values that a field's own rule refuses but that were put in without it running. A third
// test calls Consistir_Dados directly and reads the globals it leaves behind. Both loops unload
// the window and clear the recorded messages before each case, but the database rows are made once
// per test, so a case that wrote something would disturb the later ones.
struct Regra {
    const char* caso;
    // Runs on a form that preencher has already filled correctly, so it makes only the changes its
    // rule needs. It may also touch a global, as case 12 does with gDobjto.
    std::function<void(frmVTQCadast*)> mudar;
    QString mensagem;
    int estilo;
    std::function<QWidget*(frmVTQCadast*)> foco; // nullptr: the focus stays where it was
    // True expects the title "VTQ"; false expects ui::appTitle(), which only case 5 asks for.
    bool comTitulo = true;
};

// Qt ignores an attempt to uncheck the checked button of an auto-exclusive group, so the
// exclusivity is lifted for the change and then restored. Without that the sewage option would
// stay chosen and case 41 would test nothing.
void desmarcar(ui::OptionButton* o) {
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
}

// The messages are compared character by character, so the break has to be a lone carriage return
// and not a line feed.
const QString CR = QStringLiteral("\r");
constexpr int kStop = ui::vbCritical;
constexpr int kExcl = ui::vbExclamation;

// Gives the lambda a fixed QWidget* result, since the fields have different control types. It
// takes the window as a parameter because each case opens a new one, so a field pointer could not
// be stored in the table.
#define F(campo) [](frmVTQCadast* w) -> QWidget* { return w->campo; }

// The number that opens each name is the rule's place in the order of checking. A case has to
// satisfy the rules before its own, because exactly one box is expected and it must be the one
// listed.
const Regra kRegras[] = {
    {"1 razão social em branco", [](frmVTQCadast* w) { w->txtdRazaoSocil->setText("   "); },
     "Preenchimento Obrigatório da Razão Social", kStop, F(txtdRazaoSocil)},
    {"1 razão social provisória", [](frmVTQCadast* w) { w->txtdRazaoSocil->setText(QString(QChar(0xA0))); },
     "Preenchimento Obrigatório da Razão Social", kStop, F(txtdRazaoSocil)},
    {"2 logradouro provisório", [](frmVTQCadast* w) { w->txtdLogrd->setText(QString(QChar(0xA0))); },
     "Preenchimento Obrigatório do Nome do Logradouro", kStop, F(txtdLogrd)},
    {"3 sem número nem complemento", [](frmVTQCadast* w) { w->txtnlogrd->setText(" "); },
     "Preenchimento Obrigatório do Número do Logradouro ou do Complemento", kStop, F(txtnlogrd)},
    {"4 CEP de 7 dígitos", [](frmVTQCadast* w) { w->txtccep->setText("0701010"); },
     "Preenchimento Incorreto do CEP", kStop, F(txtccep)},
    // A plain box under the program's own title.
    {"5 CEP de outro município", [](frmVTQCadast* w) { w->txtccep->setText("13460000"); },
     "Preenchimento Incorreto do CEP para este Município", ui::vbOKOnly, F(txtccep), false},
    {"6 sem município", [](frmVTQCadast* w) { w->txtdmuncp->setText(""); },
     "Preenchimento Obrigatório do Município", kStop, F(txtdmuncp)},
    {"7 telefone de 5 dígitos", [](frmVTQCadast* w) { w->txtntelfnemprs->setText("12345"); },
     "Preenchimento Incorreto do Nº do Telefone", kStop, F(txtntelfnemprs)},
    {"7 DDD sem telefone", [](frmVTQCadast* w) { w->txtntelfnemprs->setText(""); },
     "Preenchimento Incorreto do Nº do Telefone", kStop, F(txtntelfnemprs)},
    {"8 telefone sem DDD", [](frmVTQCadast* w) { w->txtndddemprs->setText(""); },
     "Preenchimento Obrigatório do Nº de DDD", kStop, F(txtndddemprs)},
    {"9 fax de 3 dígitos", [](frmVTQCadast* w) { w->txtnfax->setText("123"); },
     "Preenchimento Incorreto do Nº do Fax", kStop, F(txtnfax)},
    {"11 dígito do CNPJ errado", [](frmVTQCadast* w) { w->txtcCnpj->setText("11.222.333/0001-82"); },
     "Preenchimento Incorreto do Código de CNPJ", kStop, F(txtcCnpj)},
    {"12 CNPJ exigido para LO",
     [](frmVTQCadast*) { gDobjto = QStringLiteral("LO"); },
     "Preenchimento Obrigatório do Código de CNPJ", kStop, F(txtcCnpj)},
    {"13 sem atividade", [](frmVTQCadast* w) { w->txtdativd->setText("  "); },
     "Preenchimento Obrigatório da Atividade Principal", kStop, F(txtdativd)},
    {"14 terreno 0", [](frmVTQCadast* w) { w->txtqareaterrn->setText("0"); },
     "Preenchimento Obrigatório da Área do Terreno", kStop, F(txtqareaterrn)},
    {"15 terreno com dois separadores", [](frmVTQCadast* w) { w->txtqareaterrn->setText("1.500,5"); },
     "Preenchimento Incorreto da Área do Terreno", kStop, F(txtqareaterrn)},
    {"16 construída com dois separadores", [](frmVTQCadast* w) { w->txtqareaconst->setText("1.234,5"); },
     "Preenchimento Incorreto da Área Construída", kStop, F(txtqareaconst)},
    {"17 livre com dois separadores", [](frmVTQCadast* w) { w->txtqareaarlivre->setText("1.234,5"); },
     "Preenchimento Incorreto da Área Livre", kStop, F(txtqareaarlivre)},
    {"18 livre maior que o terreno", [](frmVTQCadast* w) { w->txtqareaarlivre->setText("1500,51"); },
     "Preenchimento Incorreto da Área Livre - Não pode ser maior que a Área do Terreno", kStop,
     F(txtqareaarlivre)},
    {"19 equipamentos com dois separadores", [](frmVTQCadast* w) { w->txtqareaequpm->setText("1.234,5"); },
     "Preenchimento Incorreto da Área de Equipamentos", kStop, F(txtqareaequpm)},
    {"20 lavra com dois separadores, atividade minerária",
     [](frmVTQCadast* w) {
         // The activity changes along with the area: case 21 shows that under the activity
         // preencher gives, even a well-formed 0 is refused in this field. The mining code leaves
         // the two separators as the only fault.
         w->txtcibge->setText("1499999001");
         w->txtqarealavra->setText("1.234,5");
     },
     "Preenchimento Incorreto da Área da Lavra", kStop, F(txtqarealavra)},
    {"21 lavra 0 em atividade não minerária", [](frmVTQCadast* w) { w->txtqarealavra->setText("0"); },
     "Preenchimento Indevido da Área da Lavra Para Atividade Diferente de Minerária", kStop, F(txtqarealavra)},
    {"22 nenhuma área além do terreno", [](frmVTQCadast* w) { w->txtqareaconst->setText(""); },
     "Preenchimento Obrigatório de pelo menos uma das Áreas, além da Área do Terreno " + CR +
         "(Construída, Livre, para Equipamentos ou Lavra)",
     kStop, F(txtqareaterrn)},
    {"23 sem horários",
     [](frmVTQCadast* w) {
         // Both hours blank give one joint message. Cases 24 and 25 blank one hour each and expect
         // other texts, so the joint rule has to be tried before the single ones.
         w->mskhInicProdc->setText("");
         w->mskhFimProdc->setText("");
     },
     "Preenchimento Obrigatório dos Horários de Início e Término do Setor Produtivo", kStop, F(mskhInicProdc)},
    {"24 sem término", [](frmVTQCadast* w) { w->mskhFimProdc->setText(""); },
     "Preenchimento Obrigatório do Horário de Término do Setor Produtivo", kStop, F(mskhFimProdc)},
    {"25 sem início", [](frmVTQCadast* w) { w->mskhInicProdc->setText(""); },
     "Preenchimento Obrigatório do Horário de Início do Setor Produtivo", kStop, F(mskhInicProdc)},
    {"26 sem meses", [](frmVTQCadast* w) { w->txtnprodtmes->setText(" "); },
     "Preenchimento Obrigatório da " + CR + "Qtde. de Meses de Produção por Ano", kStop, F(txtnprodtmes)},
    {"27 sem dias", [](frmVTQCadast* w) { w->txtnprodtdia->setText(""); },
     "Preenchimento Obrigatório da " + CR + "Qtde. de Dias de Produção por Mês", kStop, F(txtnprodtdia)},
    {"28 sazonal sem resposta", [](frmVTQCadast* w) { w->chkSaznl[1]->setValue(ui::vbUnchecked); },
     "Seleção Obrigatória da situação de sazonal", kStop,
     [](frmVTQCadast* w) -> QWidget* { return w->chkSaznl[0]; }},
    {"29 sazonal sem período", [](frmVTQCadast* w) { w->chkSaznl[0]->setValue(ui::vbChecked); },
     "Ao assinalar a opção de Período de Produção Sazonal, o preenchimento deste campo é obrigatório", kStop,
     F(txtProdcSznl)},
    {"30 sem funcionários administrativos", [](frmVTQCadast* w) { w->txtqfuncnadmns->setText(""); },
     "Preenchimento Obrigatório da " + CR + "Qtde. de Funcionários do Setor Administrativo", kStop,
     F(txtqfuncnadmns)},
    {"31 sem funcionários produtivos", [](frmVTQCadast* w) { w->txtqfuncnprodt->setText(""); },
     "Preenchimento Obrigatório da " + CR + "Qtde. de Funcionários do Setor Produtivo", kStop, F(txtqfuncnprodt)},
    {"32 sem responsável", [](frmVTQCadast* w) { w->txtdrespn->setText(""); },
     "Preenchimento Obrigatório do Nome do Responsável", kStop, F(txtdrespn)},
    {"33 sem DDD do responsável", [](frmVTQCadast* w) { w->txtnDDDResps->setText(" "); },
     "Preenchimento Obrigatório do Nº de DDD do Responsável", kStop, F(txtnDDDResps)},
    {"34 sem telefone do responsável", [](frmVTQCadast* w) { w->txtntelfnResps->setText(""); },
     "Preenchimento Incorreto do Nº do Telefone do Responsável", kStop, F(txtntelfnResps)},
    {"35 sem endereço", [](frmVTQCadast* w) { w->txtdcontt->setText(""); },
     "Preenchimento Obrigatório do Endereço do Responsável", kStop, F(txtdcontt)},
    {"36 fax do contato de 5 dígitos", [](frmVTQCadast* w) { w->txtnTelfnContt->setText("12345"); },
     "Preenchimento Incorreto do Nº do Fax", kStop, F(txtnTelfnContt)},
    {"36 DDD do contato sem fax", [](frmVTQCadast* w) { w->txtnDDDContt->setText("19"); },
     "Preenchimento Incorreto do Nº do Fax do Contato", kStop, F(txtnTelfnContt)},
    {"37 fax do contato sem DDD", [](frmVTQCadast* w) { w->txtnTelfnContt->setText("33334444"); },
     "Preenchimento Obrigatório do Nº de DDD do Contato", kStop, F(txtnDDDContt)},
    {"38 UTM-N abaixo", [](frmVTQCadast* w) { w->txtqUTMN->setText("7189999"); },
     "Preenchimento Incorreto do UTM-N", kExcl, F(txtqUTMN)},
    {"38 UTM-N acima", [](frmVTQCadast* w) { w->txtqUTMN->setText("7850001"); },
     "Preenchimento Incorreto do UTM-N", kExcl, F(txtqUTMN)},
    {"39 UTM-E abaixo",
     [](frmVTQCadast* w) {
         // 7190000 is the lowest UTM-N accepted, one above the 7189999 refused in case 38. It has
         // to pass for the UTM-E message to be the first one shown.
         w->txtqUTMN->setText("7190000");
         w->txtqUTME->setText("49999");
     },
     "Preenchimento Incorreto do UTM-E", kExcl, F(txtqUTME)},
    {"39 UTM-E acima",
     [](frmVTQCadast* w) {
         // The upper edge in the same way: 7850000 passes while 7850001 is refused in case 38, so
         // the box shown is about the UTM-E.
         w->txtqUTMN->setText("7850000");
         w->txtqUTME->setText("850001");
     },
     "Preenchimento Incorreto do UTM-E", kExcl, F(txtqUTME)},
    {"40 só o UTM-N", [](frmVTQCadast* w) { w->txtqUTMN->setText("7400000"); },
     "Preenchimento Incompleto dos campos de Posições Geográficas", kExcl, F(txtqUTME)},
    {"40 só o datum", [](frmVTQCadast* w) { w->cmbDDatum->setText("WGS84"); },
     "Preenchimento Incompleto dos campos de Posições Geográficas", kExcl, F(txtqUTMN)},
    {"41 sem disposição dos esgotos", [](frmVTQCadast* w) { desmarcar(w->optEsgtoPublc); },
     "Se a região não é atendida por rede pública coletora de esgotos, selecione a forma de disposição utilizada",
     kStop, F(optEsgtoPublc)},
    {"42 custo de sistema público vazio",
     [](frmVTQCadast* w) {
         // The cost is demanded only while its box can be seen, so the frame is shown as well as
         // the activity changed. The last test passes with the box hidden.
         w->txtcibge->setText("4011800001");
         w->Frame1->setVisible(true);
     },
     "Preenchimento Obrigatório do Custo do Empreendimento", kStop, F(txtvcusto)},
    {"43 custo com dois separadores",
     [](frmVTQCadast* w) {
         // The activity stays as preencher left it: once the frame is visible, a malformed cost is
         // refused without the activity code of case 42.
         w->Frame1->setVisible(true);
         w->txtvcusto->setText("1.234,5");
     },
     "Preenchimento Incorreto do Custo do Empreendimento", kStop, F(txtvcusto)},
};

TEST_F(Validacao, TheFirstFailingRuleShowsItsBoxTakesTheFocusAndWritesNothing) {
    // Makes the record under the key 100/0 that every case opens. It is created once, outside the
    // loop, and must still be there after each refusal.
    novo(100, 0);
    for (const Regra& r : kRegras) {
        SCOPED_TRACE(r.caso);
        ui::Forms::unload(QStringLiteral("frmVTQCadast"));
        rec.clear();
        frmVTQCadast* w = abrir(100, 0);
        preencher(w);
        // The filled form has to be silent before it is spoiled; otherwise a box from the filling
        // would be counted as the answer to OK.
        ASSERT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
        r.mudar(w);
        // The focus stands on a field no rule names, so that a move is seen.
        entrar(w->txtdemail);
        ok(w);
        // An ASSERT because last() below needs a recorded box. When it fails the whole test ends,
        // and the remaining cases do not run.
        ASSERT_EQ(rec.shown().size(), 1) << rec.prompts().join(" | ").toStdString();
        EXPECT_EQ(rec.lastPrompt(), r.mensagem);
        EXPECT_EQ(rec.shown().last().style, r.estilo);
        EXPECT_EQ(rec.shown().last().title, r.comTitulo ? QStringLiteral("VTQ") : ui::appTitle());
        QWidget* foco = r.foco ? r.foco(w) : static_cast<QWidget*>(w->txtdemail);
        EXPECT_EQ(QApplication::focusWidget(), foco) << focado().toStdString();
        EXPECT_FALSE(gValidacaoOk);
        EXPECT_EQ(janela(), w);
        // The form is filled for municipality 350, so no row under 350/1 together with the 100/0
        // row still in place shows that the registration was not saved under a new key.
        EXPECT_EQ(linhas("EMPRS", 350, 1), 0);
        EXPECT_EQ(linhas("EMPRS", 100, 0), 1);
        // Case 12 sets this global to "LO", which makes the CNPJ compulsory. It is put back after
        // each case so that the blank CNPJ does not stop the later ones at rule 12.
        gDobjto = QStringLiteral("LP");
    }
}

// A value a field's own rule refuses, left in the field without that rule running (put there while
// the focus was elsewhere, as when another handler leads the focus on), is refused again by OK, in
// include and alter modes: the field's message once, the focus in the field, nothing written.
struct Recusa {
    const char* caso;
    std::function<QWidget*(frmVTQCadast*)> campo;
    QString texto;
    QString mensagem;
    int estilo;
};

// Several values sit just past a limit: 13 months, 32 days, 2401 for an hour, 100000 employees,
// 100000000 for an area. Months of 0 have a message of their own, different from that of 13. The
// trailing spaces in the two hour messages are part of the comparison.
const Recusa kRecusas[] = {
    {"DDD da empresa", F(txtndddemprs), "05", "Preenchimento Incorreto do Nº de DDD do Empreendimento.",
     kStop},
    {"DDD do responsável", F(txtnDDDResps), "1", "Preenchimento Incorreto do Nº de DDD do Responsável.",
     kStop},
    {"telefone do responsável", F(txtntelfnResps), "0999999", "Preenchimento Incorreto do Nº do Telefone",
     kStop},
    {"área do terreno", F(txtqareaterrn), "100000000",
     "Área do Terreno Inválida. Deve ser inferior a 100000000", ui::vbInformation},
    {"área construída", F(txtqareaconst), "100000000",
     "Área Construída Inválida. Deve ser inferior a 100000000", ui::vbInformation},
    {"área de equipamento", F(txtqareaequpm), "100000000",
     "Área de Equipamento Inválida. Deve ser inferior a 100000000", ui::vbInformation},
    {"início", F(mskhInicProdc), "2500", "Preenchimento Incorreto do Horário de Início do Setor Produtivo ",
     kStop},
    {"término", F(mskhFimProdc), "2401", "Preenchimento Incorreto do Horário de Término do Setor Produtivo ",
     kStop},
    {"meses", F(txtnprodtmes), "13", "Preenchimento Incorreto da Quantidade de Meses Produtivos por Ano",
     kStop},
    {"meses 0", F(txtnprodtmes), "0", "Preenchimento Obrigatório da Quantidade de Meses Produtivos por Ano",
     kStop},
    {"dias", F(txtnprodtdia), "32", "Preenchimento Incorreto da Quantidade de Dias Produtivos por Mês",
     kStop},
    {"administrativos", F(txtqfuncnadmns), "100000",
     "Nº de funcionários do Setor Administrativo Inválido. Deve ser inferior a 100000", ui::vbInformation},
    {"produtivos", F(txtqfuncnprodt), "100000",
     "Nº de funcionários do Setor Produtivo Inválido. Deve ser inferior a 100000", ui::vbInformation},
};

TEST_F(Validacao, OkChecksEveryStoredFieldAgainWithItsOwnRule) {
    novo(100, 0);
    // The stored registration that the "Alterar" passes open. The "Incluir" passes start from
    // 100/0 and have to be filled first.
    registrado(350, 3);
    for (const bool inclusao : {true, false}) {
        for (const Recusa& r : kRecusas) {
            SCOPED_TRACE(std::string(inclusao ? "Incluir " : "Alterar ") + r.caso);
            ui::Forms::unload(QStringLiteral("frmVTQCadast"));
            rec.clear();
            frmVTQCadast* w = inclusao ? abrir(100, 0) : abrir(350, 3, QStringLiteral("Alterar"));
            if (inclusao) preencher(w);
            // Something changed, so that the alteration is saved.
            digitar(w->txtdbairr, QStringLiteral("vila nova"));
            entrar(w->txtdemail);
            ASSERT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
            QWidget* campo = r.campo(w);
            // A masked box is emptied and then typed into, so that its mask places the digits; a
            // plain box takes the text whole.
            if (auto* m = qobject_cast<ui::MaskEdBox*>(campo)) {
                m->setText(QString());
                m->typeText(r.texto);
            } else {
                // The cast is unchecked: a field added to kRecusas must be a ui::TextBox or a
                // ui::MaskEdBox, or this is undefined behaviour.
                static_cast<ui::TextBox*>(campo)->setText(r.texto);
            }
            // If the field had the focus, leaving it for OK could run its own rule, and the
            // refusal would no longer prove that OK checks again.
            ASSERT_FALSE(campo->hasFocus());
            // Two answers are queued although one message is expected. The whole list of prompts
            // is compared, so a repeated box fails the test.
            ok(w, {ui::vbOK, ui::vbOK});
            EXPECT_EQ(rec.prompts(), QStringList{r.mensagem});
            // The EXPECT above does not stop the test, and last() on an empty list is invalid.
            if (!rec.shown().isEmpty()) {
                EXPECT_EQ(rec.shown().last().style, r.estilo);
            }
            EXPECT_EQ(QApplication::focusWidget(), campo) << focado().toStdString();
            EXPECT_EQ(janela(), w);
            EXPECT_EQ(linhas("EMPRS", 350, 1), 0);
            EXPECT_EQ(linhas("EMPRS", 100, 0), 1);
            // The district box holds the newly typed "vila nova" at this point, so "CENTRO" still
            // in the table shows that the alteration was not written.
            EXPECT_EQ(ler("SELECT DBAIRR FROM EMPRS WHERE NMUNCP=350 AND NSEQNC=3").toString(),
                      QStringLiteral("CENTRO"));
        }
    }
}

TEST_F(Validacao, WhatTheCheckLeavesForTheWriters) {
    novo(100, 0);
    frmVTQCadast* w = abrir(100, 0);
    preencher(w);
    // A blank CNPJ that the request does not require is no CNPJ; after a refused one too.
    gValidacaoOk = false;
    w->Consistir_Dados();
    EXPECT_TRUE(gValidacaoOk);
    // The word null itself, not an empty string: the global holds text in the form an SQL
    // statement takes.
    EXPECT_EQ(gCcgcSql, QStringLiteral("null"));
    EXPECT_EQ(gHoraInicio, QStringLiteral("07:30"));
    EXPECT_EQ(gHoraTermino, QStringLiteral("24:00"));
    EXPECT_EQ(gNmuncp, 350);
    EXPECT_EQ(gDrazaosocil.toString(), QStringLiteral("ALFA INDÚSTRIA LTDA"));

    // The check digits are right: the weighted sum 102 leaves 3 modulo 11, giving 8, and then 120
    // leaves 10, giving 1. Case 11 ends in 82 and is refused.
    digitar(w->txtcCnpj, QStringLiteral("11222333000181"));
    entrar(w->txtdemail);
    EXPECT_EQ(w->txtcCnpj->Text(), QStringLiteral("11.222.333/0001-81"));
    // The previous call left the flag true, so it is lowered again; otherwise a call that set
    // nothing would look like a pass.
    gValidacaoOk = false;
    w->Consistir_Dados();
    EXPECT_TRUE(gValidacaoOk);
    EXPECT_EQ(gCcgcSql, QStringLiteral("11222333000181"));

    // An open-air area equal to the land, an equipment area alone and a cost box that is hidden
    // all pass.
    w->txtqareaconst->setText(QString());
    // Emptying the built area alone is what breaks rule 22, so these 10 are what satisfies it
    // here, before any open-air area is given.
    w->txtqareaequpm->setText(QStringLiteral("10"));
    // The limit is inclusive and keeps the decimals: 1500,5 equals the land and passes, while
    // 1500,51 in case 18 is refused.
    w->txtqareaarlivre->setText(QStringLiteral("1500,5"));
    gValidacaoOk = false;
    w->Consistir_Dados();
    EXPECT_TRUE(gValidacaoOk);
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();

    // A partly typed hour is refused by "OK" as its box refuses it when left.
    w->mskhFimProdc->setText(QStringLiteral("1"));
    rec.answer(ui::vbOK);
    gValidacaoOk = false;
    w->Consistir_Dados();
    EXPECT_FALSE(gValidacaoOk);
    // One digit is called incomplete, whereas the full but impossible 2401 is called incorrect.
    // The recorder has not been cleared in this test, so the list also confirms that no earlier
    // call showed a box.
    EXPECT_EQ(rec.prompts(),
              QStringList{QStringLiteral("Preenchimento Incompleto do Horário de Término do Setor Produtivo ")});
}

} // namespace
} // namespace cadastrotest
