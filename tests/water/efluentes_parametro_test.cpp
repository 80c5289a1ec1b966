// The parameter window driven as a user drives it: picking the pollutant and the units, the
// loads and efficiency shown, the checks of "&Ok", own parameter codes and the alteration.
#include "tests/water/efluentes_fixture.h"

#include <QTest>

namespace efluentestest {
namespace {

// Drives the parameter entry window through the boxes, lists and buttons a user meets, and
// compares what it shows with what lands in AGUAPOLNT. The tests reach the window from the
// navigator, to include or to alter, and the helpers fill it in a fixed order: pollutant, form of
// obtaining, then a concentration followed by its unit. Answers to message boxes are queued on rec
// before the click that raises them, and rec.clear() drops earlier prompts where a whole list is
// compared. Mode and selection pass between the windows in globals such as gModo and gUltNpolnt.
class ParametroTest : public EfluentesFixture {
  protected:
    // The base must run first: it creates and opens memorial 350/1, to which this discharge
    // belongs. The two flows differ on purpose, so that a load worked out on the wrong one gives a
    // different number.
    void SetUp() override {
        EfluentesFixture::SetUp();
        // Continuous flow 100, recirculated 20: discharged 80.
        despejo(101, 1, 100, 80);
    }

    // Operation 1 is the navigator's parameter option. It relies on the discharge stored in SetUp,
    // since without one the navigator answers with a message and opens no entry window.
    frminvaguap* incluir() { return incluirPeloNavegador<frminvaguap>(1, "frminvaguap", "IP"); }

    // Picks a pollutant by the beginning of its name, in any case: "dbo" and Return select 106,
    // "DBO 5 dias 20 °C". The box is emptied first because typing adds to what is already there.
    static void poluente(frminvaguap* w, const QString& inicio) {
        w->txtPol->setText(QString());
        w->txtPol->typeText(inicio);
        int enter = ui::vbKeyReturn;
        w->txtPol_KeyDown(enter, 0);
    }

    // Takes a unit from the list by double click. No target is passed: the unit goes to the
    // concentration left last, so the matching LostFocus has to run before this.
    static void unidade(frminvaguap* w, const QString& descricao) {
        w->txtUnid->setText(descricao);
        w->lstUnid_DblClick();
    }

    // Types both concentrations in mg/L, leaving each field as the user does.
    static void concentracoes(frminvaguap* w, const QString& bruta, const QString& final_) {
        // The second entry of the list is the composite sample, stored as "C".
        w->cboiformaobtnc->setListIndex(1);
        w->txtqconcnbruta->setText(QString());
        w->txtqconcnbruta->typeText(bruta);
        // Called by hand because setText and typeText do not move the focus. It must come before
        // the unit is picked, or the unit would not belong to this concentration.
        w->txtqconcnbruta_LostFocus();
        unidade(w, QStringLiteral("Miligrama por litro"));
        w->TXTQCONCNFINAL->setText(QString());
        w->TXTQCONCNFINAL->typeText(final_);
        w->TXTQCONCNFINAL_LostFocus();
        unidade(w, QStringLiteral("Miligrama por litro"));
    }
};

// The whole path of an inclusion: the discharge shown, the pollutant picked, the figures
// calculated, the row stored, the return to the navigator, and a second try with the same
// pollutant.
TEST_F(ParametroTest, IncludeShowsLoadsAndEfficiencyAndStoresWholeNumbers) {
    frminvaguap* w = incluir();
    EXPECT_EQ(w->despejo.txtnprocs->Text(), "101");
    EXPECT_EQ(w->despejo.txtqvazao->Text(), "100");
    EXPECT_EQ(w->despejo.txtqvazaolancm->Text(), "80");
    EXPECT_EQ(w->despejo.txtddispsresmdfinal->Text(), "Rede pública coletora de esgotos");
    // The units offered.
    QStringList unidades;
    for (int i = 0; i < w->lstUnid->ListCount(); ++i)
        unidades << QString::number(w->lstUnid->ItemData(i));
    // The codes are sorted as text, which is why 5301 comes before 901 in the expected list.
    unidades.sort();
    EXPECT_EQ(unidades, (QStringList{"5301", "901", "9104", "9106", "9201"})) << "9105 is never offered";

    poluente(w, QStringLiteral("dbo"));
    EXPECT_EQ(w->txtnpolnt->Text(), "106");
    EXPECT_EQ(w->txtdpolntresmd->Text(), "DBO 5 dias 20 °C");
    EXPECT_FALSE(w->cmdCadastrarParametro->isVisible());
    concentracoes(w, QStringLiteral("250"), QStringLiteral("50"));
    EXPECT_EQ(w->TXTSIGLA->Text(), "mg/L");
    EXPECT_EQ(w->TXTCUNIDDMEDDA1->Text(), "9104");
    // The raw load uses the continuous flow: 250 mg/L × 100 m³/d ÷ 1000 = 25.
    EXPECT_EQ(w->TXTQCARGABRUTA->Text(), "25");
    // The final load uses the discharged flow instead: 50 mg/L × 80 m³/d ÷ 1000 = 4.
    EXPECT_EQ(w->TXTQCARGAFINAL->Text(), "4");
    // Efficiency comes from the concentrations, (250 − 50) ÷ 250 = 80 %. Taken from the loads it
    // would be (25 − 4) ÷ 25 = 84 %, so this value tells the two apart.
    EXPECT_EQ(w->txttotalefici->Text(), "80");
    ASSERT_TRUE(w->cmdOk->isEnabled());

    // "No" to including more closes the entry and leads back to the navigator; "Yes" would keep
    // the window open for another parameter.
    rec.answer(ui::vbNo);
    w->cmdOk->click();
    eventos();
    EXPECT_EQ(rec.prompts(), QStringList{"Incluído com Sucesso. Deseja incluir mais?"});
    dao::Recordset rs = gBanco->OpenRecordset("SELECT * FROM AGUAPOLNT");
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs["NPOLNT"].toLongLong(), 106);
    // A pollutant of the dictionary is stored by its code alone; the name column is filled for own
    // codes.
    EXPECT_TRUE(rs["DPOLNT"].isNull());
    EXPECT_EQ(rs["IFORMAOBTNC"].toString(), "C");
    EXPECT_DOUBLE_EQ(rs["QCONCNBRUTA"].toDouble(), 250);
    EXPECT_DOUBLE_EQ(rs["QCARGABRUTA"].toDouble(), 25);
    EXPECT_DOUBLE_EQ(rs["QCARGAFINAL"].toDouble(), 4);
    EXPECT_DOUBLE_EQ(rs["PEFICNTRATM"].toDouble(), 80);
    EXPECT_EQ(rs["CUNIDDMEDDA"].toLongLong(), 9104);
    for (const char* s : {"ISINALCONCNBRUTA", "ISINALCONCNFINAL", "ISINALCARGABRUTA", "ISINALCARGAFINAL"})
        EXPECT_EQ(rs[s].toString(), "+") << s;
    // The loads are stored as whole values, 25 and 4, so their exponents stay at zero instead of
    // splitting 25 into 2,5 and 1.
    for (const char* e : {"QEXPNTCONCNBRUTA", "QEXPNTCONCNFINAL", "QEXPNTCARGABRUTA", "QEXPNTCARGAFINAL"})
        EXPECT_EQ(rs[e], Value(0)) << e;

    // Back in the navigator with the parameters chosen and the new one selected.
    frminvntaguar* n = navegador();
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->optOperacao[1]->Value());
    EXPECT_EQ(n->grdPolnt->TextMatrix(n->grdPolnt->Row(), 0), "106");
    // The navigator uses this key to select the new row and then empties it, so that a later
    // opening does not jump back to the same parameter.
    EXPECT_TRUE(gUltNpolnt.isEmpty());

    // The same pollutant again for this discharge is refused.
    n->cmdInclr->click();
    eventos();
    w = entradaParametro();
    poluente(w, QStringLiteral("dbo"));
    concentracoes(w, QStringLiteral("10"), QStringLiteral("5"));
    // Drops the success prompt of the first inclusion; the comparison below expects the refusal
    // alone.
    rec.clear();
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    EXPECT_EQ(rec.prompts(), QStringList{"Poluente já Cadastrado"});
    EXPECT_EQ(contar("AGUAPOLNT"), 1);
}

// The unit search opens empty for each concentration and each parameter, so the unit typed is the
// unit taken: micrograms typed after milligrams are stored as micrograms. Keys typed as the user
// types them, into the control that has the focus.
TEST_F(ParametroTest, TheUnitSearchOpensEmptyForEachConcentration) {
    frminvaguap* w = incluir();
    // Key events are sent to the focus widget, which exists only while the window is active.
    ASSERT_TRUE(w->isActiveWindow());
    // The focus widget is asked for again before the closing key, because the typed text may have
    // moved the focus.
    const auto teclar = [](const QString& texto, Qt::Key tecla) {
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QTest::keyClick(QApplication::focusWidget(), tecla);
        eventos();
    };
    const struct {
        const char *poluente, *unidade;
        qint64 npolnt, codigo;
    } parametros[] = {{"dbo", "Mili", 106, 9104}, {"dqo", "Mic", 107, 9106}};
    for (const auto& p : parametros) {
        SCOPED_TRACE(p.poluente);
        poluente(w, QLatin1String(p.poluente));
        w->cboiformaobtnc->setListIndex(1);
        w->txtqconcnbruta->setFocus();
        eventos();
        // One pass for the raw and one for the final concentration. Nothing sets the focus between
        // them, so Return in the unit search must itself move on to the final concentration for
        // the second "10" to land there.
        for (ui::TextBox* unidade : {w->TXTCUNIDDMEDDA, w->TXTCUNIDDMEDDA1}) {
            SCOPED_TRACE(unidade->objectName().toStdString());
            teclar(QStringLiteral("10"), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), w->txtUnid);
            EXPECT_EQ(w->txtUnid->Text(), QString());
            teclar(QLatin1String(p.unidade), Qt::Key_Return);
            EXPECT_EQ(unidade->Text(), QString::number(p.codigo));
        }
        rec.clear();
        // "Yes" keeps the same window open, so the second parameter meets whatever the first one
        // left in the unit search.
        rec.answer(ui::vbYes);
        w->cmdOk->click();
        eventos();
        EXPECT_EQ(rec.prompts(), QStringList{"Incluído com Sucesso. Deseja incluir mais?"});
        dao::Recordset rs =
            gBanco->OpenRecordset("SELECT CUNIDDMEDDA, CUNIDDMEDDA1 FROM AGUAPOLNT WHERE NPOLNT = ?", {p.npolnt});
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs["CUNIDDMEDDA"].toLongLong(), p.codigo);
        EXPECT_EQ(rs["CUNIDDMEDDA1"].toLongLong(), p.codigo);
    }
}

TEST_F(ParametroTest, EfficiencyShownCutAsStored) {
    // Digits are cut, not rounded: 1000 to 943,22 is 5,678 % and shows 5,67, where rounding would
    // give 5,68; 1000 to 995,44 is 0,456 % and shows 0,4. A final concentration of zero is valid
    // and gives 100.
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"6", "1", "83,333"}, {"1000", "943,22", "5,67"}, {"1000", "995,44", "0,4"}, {"10", "0", "100"},
    };
    frminvaguap* w = incluir();
    poluente(w, QStringLiteral("Sólidos susp"));
    EXPECT_EQ(w->txtnpolnt->Text(), "105");
    for (const auto& [bruta, final_, eficiencia] : casos) {
        // Emptied so that the final unit is chosen anew in this pass instead of being the one left
        // by the pass before.
        w->TXTCUNIDDMEDDA1->setText(QString());
        concentracoes(w, bruta, final_);
        EXPECT_EQ(w->txttotalefici->Text(), QLatin1String(eficiencia)) << bruta << " " << final_;
    }
    EXPECT_TRUE(rec.shown().isEmpty());
}

// Own codes run from 901 to 999. The second round gets 902 because the first one has stored 901 by
// then.
TEST_F(ParametroTest, OwnParametersTakeTheFirstFreeCodeOfTheFile) {
    frminvaguap* w = incluir();
    EXPECT_TRUE(w->cmdCadastrarParametro->isVisible());
    for (const char* esperado : {"901", "902"}) {
        rec.clear();
        rec.answer(ui::vbYes);
        w->cmdCadastrarParametro->click();
        EXPECT_EQ(w->txtnpolnt->Text(), QLatin1String(esperado));
        EXPECT_TRUE(w->pnldpolnt->isEnabled());
        concentracoes(w, QStringLiteral("3"), QStringLiteral("1"));
        // The description is still empty here, so this first "&Ok" is refused; the window keeps
        // the code and the concentrations, and the second one succeeds once the name is typed.
        rec.answer(ui::vbOK);
        w->cmdOk->click();
        EXPECT_EQ(rec.lastPrompt(), "Preenchimento obrigatório da descrição do poluente");
        w->txtdpolntresmd->typeText(QStringLiteral("Boro ") + QLatin1String(esperado));
        rec.answer(ui::vbYes);
        w->cmdOk->click();
        EXPECT_EQ(rec.lastPrompt(), "Incluído com Sucesso. Deseja incluir mais?");
        EXPECT_TRUE(w->txtnpolnt->Text().isEmpty());
    }
    EXPECT_EQ(ler("SELECT DPOLNT FROM AGUAPOLNT WHERE NPOLNT = 902").toString(), "Boro 902");

    // Every code in use: refused with its message.
    memorial(100, 1, QStringLiteral("Outra"));
    despejo(101, 1, 1, 1, 81, Value::null(), 100, 1);
    // These rows belong to another memorial, yet they use up the codes: the free code is searched
    // over the whole file. With 901 and 902 already stored, 903 to 999 leave none.
    for (int c = 903; c <= 999; ++c)
        exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT, DPOLNT) VALUES (100,1,101,1,?,'x')",
             {c});
    rec.clear();
    // Two answers are needed: the first for the question the button asks, the second for the
    // refusal.
    rec.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdCadastrarParametro->click();
    EXPECT_EQ(rec.lastPrompt(), "Superou o número de Parâmetros disponíveis para cadastro.");
    EXPECT_TRUE(w->txtnpolnt->Text().isEmpty());
}

TEST_F(ParametroTest, AnOwnParameterNameTakesNoMoreThanItsColumnHolds) {
    frminvaguap* w = incluir();
    rec.answer(ui::vbYes);
    w->cmdCadastrarParametro->click();
    concentracoes(w, QStringLiteral("3"), QStringLiteral("1"));
    // 100 characters are typed, 5 + 95, and the box must keep the first 60, 5 + 55. The cut
    // happens while typing, so what the user sees is what gets stored.
    w->txtdpolntresmd->typeText(QStringLiteral("Boro ") + QString(95, QLatin1Char('x')));
    const QString nome = QStringLiteral("Boro ") + QString(55, QLatin1Char('x')); // DPOLNT: 60
    EXPECT_EQ(w->txtdpolntresmd->Text(), nome);
    rec.clear();
    rec.answer(ui::vbNo);
    w->cmdOk->click();
    eventos();
    EXPECT_EQ(rec.prompts(), QStringList{"Incluído com Sucesso. Deseja incluir mais?"});
    EXPECT_EQ(ler("SELECT DPOLNT FROM AGUAPOLNT WHERE NPOLNT = 901").toString(), nome);
}

TEST_F(ParametroTest, EachCheckShowsItsMessageAndWritesNothing) {
    struct Caso {
        const char* mensagem;
        std::function<void(frminvaguap*)> preencher;
        const char* foco;
    };
    // The least that gets past the pollutant and form checks, so that the cases built on it reach
    // the concentration checks.
    const auto base = [](frminvaguap* w) {
        w->txtnpolnt->setText("106");
        w->cboiformaobtnc->setListIndex(0);
    };
    const Caso casos[] = {
        {"Preenchimento obrigatório do poluente", [](frminvaguap*) {}, "txtPol"},
        {"Preenchimento obrigatório da descrição do poluente",
         [](frminvaguap* w) {
             // An own code has no dictionary name to fall back on, so a description is required,
             // and one made of spaces counts as empty.
             w->txtnpolnt->setText("905");
             w->txtdpolntresmd->setText("   ");
         },
         ""},
        {"Preenchimento obrigatório da forma de Obtenção\rda concentração do poluente",
         [](frminvaguap* w) { w->txtnpolnt->setText("106"); }, "cboiformaobtnc"},
        {"Preenchimento obrigatório da concentração bruta ou final", base, "txtqconcnbruta"},
        {"Informe a Unidade de Medida",
         [base](frminvaguap* w) {
             base(w);
             w->txtqconcnbruta->setText("10");
         },
         "txtUnid"},
        {"Preenchimento obrigatório da concentração final",
         [base](frminvaguap* w) {
             base(w);
             w->txtqconcnbruta->setText("10");
             // With the raw concentration and its unit complete, the missing final one is what
             // stops the inclusion.
             w->TXTCUNIDDMEDDA->setText("9104");
         },
         "TXTQCONCNFINAL"},
        {"Informe a Unidade de Medida",
         [base](frminvaguap* w) {
             base(w);
             // A final concentration alone passes the "bruta ou final" check, and the next thing
             // missing is its unit.
             w->TXTQCONCNFINAL->setText("10");
         },
         "txtUnid"},
        // A text that is no number, in the window's own word for it.
        {"Preenchimento Incorreto",
         [base](frminvaguap* w) {
             base(w);
             // No unit is set either, yet the message is about the number: the text is judged
             // before the unit is asked for.
             w->txtqconcnbruta->setText("dez");
         },
         "txtqconcnbruta"},
    };
    for (const Caso& c : casos) {
        // A fresh window for each case, so that nothing filled in by one case can satisfy a check
        // of the next.
        frminvaguap* w = incluir();
        c.preencher(w);
        okRecusado(w, c.mensagem, c.foco);
        EXPECT_EQ(contar("AGUAPOLNT"), 0) << c.mensagem;
        w->Unload();
        eventos();
    }
}

// A concentration its own rule refuses, put in its box without that rule running (while the focus
// was elsewhere), is refused again by "&Ok", in include and alter modes: its message once, the
// focus in the box, nothing written.
TEST_F(ParametroTest, OkChecksEachConcentrationAgainWithItsOwnRule) {
    // The row the alter mode opens. The include mode uses 106 instead of 105, so the duplicate
    // check cannot answer in place of the limit; the row also serves to show that its 100 and 20
    // stay untouched.
    parametro(101, 1, 105, 100, 20, 10.0, "+", 0, 2.0);
    const std::tuple<const char*, const char*, QString> casos[] = {
        {"txtqconcnbruta", "100000", "Concentração Bruta Inválida. Valor tem de ser inferior a 100000"},
        {"TXTQCONCNFINAL", "100000", "Concentração Final Inválida. Valor tem de ser inferior a 100000"},
    };
    for (const bool inclusao : {true, false}) {
        for (const auto& [campo, texto, mensagem] : casos) {
            SCOPED_TRACE(std::string(inclusao ? "IP " : "AP ") + campo);
            frminvaguap* w = nullptr;
            if (inclusao) {
                w = incluir();
                poluente(w, QStringLiteral("dbo"));
                concentracoes(w, QStringLiteral("250"), QStringLiteral("50"));
            } else {
                frminvntaguar* n = abrirNavegador();
                n->optOperacao[1]->setValue(true);
                n->cmdAltrr->click();
                eventos();
                w = entradaParametro();
                EXPECT_EQ(gModo, "AP");
            }
            ASSERT_NE(w, nullptr);
            // With the focus parked on the button, setText below triggers no LostFocus, so the
            // value gets into the box without its rule having run. The limit itself is excluded:
            // exactly 100000 is already refused.
            w->cmdOk->setFocus();
            eventos();
            auto* caixa = w->findChild<ui::TextBox*>(QLatin1String(campo));
            caixa->setText(QLatin1String(texto));
            okRecusado(w, mensagem.toUtf8().constData(), campo);
            EXPECT_EQ(contar("AGUAPOLNT"), 1);
            EXPECT_EQ(ler("SELECT QCONCNBRUTA FROM AGUAPOLNT").toDouble(), 100);
            EXPECT_EQ(ler("SELECT QCONCNFINAL FROM AGUAPOLNT").toDouble(), 20);
            EXPECT_EQ(entradaParametro(), w);
            w->Unload();
            eventos();
        }
    }
}

// A stored parameter whose final unit the window does not list (a heading, 9100), or one it lists
// whose dictionary row cannot convert: its unchanged "OK" refuses it in the unit box's declared words
// and opens the unit list; nothing is written.
TEST_F(ParametroTest, AUnitTheWindowCannotTakeIsRefusedInItsBoxsWords) {
    struct Caso {
        const char* nome;
        const char* mudanca;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"semConversao", "UPDATE DICNRUNIDDMEDDA SET NCONVRMULTP = NULL WHERE CUNIDDMEDDA = 9106",
         "Unidade sem conversão para o cálculo das cargas. Escolha a unidade na lista"},
        {"naoListada", "UPDATE AGUAPOLNT SET CUNIDDMEDDA1 = 9100",
         "Unidade que esta janela não lista para o parâmetro. Escolha a unidade na lista"},
    };
    parametro(101, 1, 106, 250, 50);
    // Changes the final unit alone. The raw one stays at 9104, which still converts, so the
    // refusal can come only from the final unit.
    exec("UPDATE AGUAPOLNT SET CUNIDDMEDDA1 = 9106");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QString::fromUtf8(c.mudanca));
        // Read after the case's own change, so the check below compares with the unit the case put
        // there, not with the one before it.
        const Value antes = ler("SELECT CUNIDDMEDDA1 FROM AGUAPOLNT");
        frminvntaguar* n = abrirNavegador();
        n->optOperacao[1]->setValue(true);
        n->cmdAltrr->click();
        eventos();
        frminvaguap* w = entradaParametro();
        ASSERT_NE(w, nullptr);
        okRecusado(w, c.mensagem, "txtUnid");
        EXPECT_TRUE(w->pnlUnid->isVisible());
        EXPECT_EQ(ler("SELECT CUNIDDMEDDA1 FROM AGUAPOLNT").toLongLong(), antes.toLongLong());
        w->Unload();
        eventos();
    }
}

// One changed concentration has to recalculate the final load and the efficiency, and the raw
// load, though unchanged in value, is rewritten as a whole number.
TEST_F(ParametroTest, AlterWritesBackTheRowWithWholeLoads) {
    // Stored with a load in mantissa and exponent: 2,5e1.
    parametro(101, 1, 106, 250, 50, 2.5, "+", 1, 4.0);
    frminvntaguar* n = abrirNavegador();
    n->optOperacao[1]->setValue(true);
    n->cmdAltrr->click();
    eventos();
    frminvaguap* w = entradaParametro();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gModo, "AP");
    EXPECT_EQ(w->txtnpolnt->Text(), "106");
    EXPECT_EQ(w->txtdpolntresmd->Text(), "DBO 5 dias 20 °C");
    EXPECT_EQ(w->cboiformaobtnc->Text(), "C-Amostragem Composta");
    EXPECT_EQ(w->TXTSIGLA->Text(), "mg/L");
    EXPECT_EQ(w->txtqconcnbruta->Text(), "250");
    w->TXTQCONCNFINAL->setText("25");
    // The box's leave handler is run by hand, since setText does not move the focus.
    w->TXTQCONCNFINAL_LostFocus();
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    eventos();
    EXPECT_EQ(rec.prompts(), QStringList{"Alterado com Sucesso"});
    dao::Recordset rs = gBanco->OpenRecordset("SELECT * FROM AGUAPOLNT");
    EXPECT_DOUBLE_EQ(rs["QCONCNFINAL"].toDouble(), 25);
    EXPECT_DOUBLE_EQ(rs["QCARGABRUTA"].toDouble(), 25);
    // The stored 2,5 with exponent 1 comes back as 25 with exponent 0; an exponent left at 1 would
    // turn the load into 250.
    EXPECT_EQ(rs["QEXPNTCARGABRUTA"].toLongLong(), 0);
    // 25 mg/L × 80 m³/d ÷ 1000 = 2, and the efficiency is (250 − 25) ÷ 250 = 90 %.
    EXPECT_DOUBLE_EQ(rs["QCARGAFINAL"].toDouble(), 2);
    EXPECT_DOUBLE_EQ(rs["PEFICNTRATM"].toDouble(), 90);
    // An alteration does not ask about including more; after its message the navigator is back.
    EXPECT_NE(navegador(), nullptr);
}

} // namespace
} // namespace efluentestest
