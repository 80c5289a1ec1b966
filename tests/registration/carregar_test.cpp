// Opening the registration window: the set-up, what a stored memorial shows, and the change
// tracking that follows the user's edits.
#include "tests/registration/cadastro_fixture.h"

namespace cadastrotest {
namespace {

using Carregar = CadastroFixture;

// Opens a registered memorial and compares the fields with the stored row, then walks through the
// fields to show that the layouts taken off and put back do not count as edits.
TEST_F(Carregar, AStoredMemorialShowsItsValuesUnchanged) {
    registrado(350, 3);
    exec("UPDATE EMPRSINVNT SET NDDDRESPN=0 WHERE NMUNCP=350 AND NSEQNC=3"); // an old 0, shown "00"
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(w->txtdRazaoSocil->Text(), QStringLiteral("BETA LTDA"));
    EXPECT_EQ(w->txtnlogrd->Text(), QStringLiteral("500"));
    EXPECT_EQ(w->txtccep->Text(), QStringLiteral("07010-100"));
    EXPECT_EQ(w->txtdmuncp->Text(), QStringLiteral("GUARULHOS"));
    // The municipality is part of a registered key, so its frame is locked; under the provisional
    // key it is open.
    EXPECT_FALSE(w->FraMunic->isEnabled());
    EXPECT_EQ(w->txtndddemprs->Text(), QStringLiteral("11"));
    EXPECT_EQ(w->txtntelfnemprs->Text(), QStringLiteral("_234-5678")); // seven digits, right-aligned
    EXPECT_EQ(w->txtnfax->Text(), QStringLiteral("2345-6789"));
    EXPECT_EQ(w->txtcCnpj->Text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(w->txtdativd->Text(), kAtividade);
    EXPECT_EQ(w->txtnw->Text(), QStringLiteral("2,5"));
    EXPECT_EQ(w->txtqUTMN->Text(), QStringLiteral("7400000"));
    EXPECT_EQ(w->cmbIFuso->Text(), QStringLiteral("23"));
    EXPECT_EQ(w->cmbDDatum->Text(), QStringLiteral("SAD69"));
    EXPECT_EQ(w->txtqareaterrn->Text(), QStringLiteral("1500,5"));
    EXPECT_EQ(w->txtqareaarlivre->Text(), QString());
    EXPECT_EQ(w->mskhInicProdc->Text(), QStringLiteral("07:30"));
    EXPECT_EQ(w->mskhFimProdc->Text(), QStringLiteral("24:00"));
    EXPECT_EQ(w->chkSaznl[1]->Value(), ui::vbChecked);
    EXPECT_FALSE(w->txtProdcSznl->isEnabled());
    EXPECT_EQ(w->txtnDDDResps->Text(), QStringLiteral("00")); // a stored 0
    EXPECT_EQ(w->txtntelfnResps->Text(), QStringLiteral("9876-5432"));
    EXPECT_EQ(w->txtnDDDContt->Text(), QStringLiteral("19"));
    EXPECT_TRUE(w->optEsgtoOutro->Value());
    // The stored code 86 selects "não", finds its entry in the list by the code the entry carries,
    // and stays in tmpDisps.
    EXPECT_EQ(w->tmpDisps->Text(), QStringLiteral("86"));
    EXPECT_EQ(w->cboOutraDisps->Text(), QStringLiteral("Infiltração no solo"));
    EXPECT_TRUE(w->chkMEEPP->Value() == ui::vbChecked);
    EXPECT_FALSE(ui::Visible(w->Frame1));
    // The activity code is held without its sequence: the last three digits of the stored number
    // are cut off, as in 2511000001, which gives 2511000.
    EXPECT_EQ(gCcnae.toString(), QStringLiteral("2511000"));
    // Nothing changed yet: OK and Cancelar are disabled and the close button is enabled. An edit
    // turns all three round.
    EXPECT_FALSE(w->cmkOk->isEnabled());
    EXPECT_FALSE(w->cmdCancelar->isEnabled());
    EXPECT_TRUE(w->cmdfechar->isEnabled());
    EXPECT_EQ(w->cmdfechar->Caption(), QStringLiteral("Continua&r"));
    EXPECT_EQ(w->helpTopic(), QStringLiteral("Manual.chm::/01_informacoes_cadastrais.HTM"));

    // Moving through the fields changes nothing.
    for (QWidget* f : QList<QWidget*>{w->txtdLogrd, w->txtntelfnemprs, w->txtcCnpj, w->txtqareaterrn,
                                      w->mskhFimProdc, w->txtnDDDContt, w->cboOutraDisps, w->txtdemail})
        entrar(f);
    EXPECT_FALSE(w->cmkOk->isEnabled());
    EXPECT_TRUE(w->cmdfechar->isEnabled());
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
}

// Shows that 0 and Null do not read alike in every field, so one common conversion for all of them
// would break some of the expectations.
TEST_F(Carregar, NothingStoredShowsNothingAndAStoredZeroShowsWhatItMeans) {
    registrado(350, 3);
    // In this table a 0 in the postal code, area code or telephone shows as an empty box. The CNPJ
    // is filled with zeros on the left to 14 digits: 191 becomes 00000000000191, shown as
    // 00.000.000/0001-91.
    exec("UPDATE EMPRS SET CCEP=0, NDDD=0, NTELFN=0, NTELEX=Null, CCGC=191, QALTTD=Null WHERE NMUNCP=350");
    // In this table a 0 is a value: the contact's area code shows "00", the responsible's
    // telephone "____-___0" and the start hour "00:00". Null leaves the box empty. A season text
    // ticks the first box and opens the text field.
    exec("UPDATE EMPRSINVNT SET NDDDRESPN=Null, NTELFNRESPN=0, NDDDCONTT=0, NTELFNCONTT=Null, HINICIPRODT=0, "
         "DPRODCSAZNL='dezembro a março' WHERE NMUNCP=350");
    // 81 is the code that selects the public network, which also locks the list of other
    // disposals.
    exec("UPDATE AGUA SET NDISPSFINAL=81 WHERE NMUNCP=350");
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(w->txtccep->Text(), QStringLiteral("_____-___"));
    EXPECT_EQ(w->txtndddemprs->Text(), QString());
    EXPECT_EQ(w->txtntelfnemprs->Text(), QStringLiteral("____-____"));
    EXPECT_EQ(w->txtnfax->Text(), QStringLiteral("____-____"));
    EXPECT_EQ(w->txtcCnpj->Text(), QStringLiteral("00.000.000/0001-91"));
    EXPECT_EQ(w->txtqAlttd->Text(), QString());
    EXPECT_EQ(w->txtnDDDResps->Text(), QString());
    EXPECT_EQ(w->txtntelfnResps->Text(), QStringLiteral("____-___0"));
    EXPECT_EQ(w->txtnDDDContt->Text(), QStringLiteral("00"));
    EXPECT_EQ(w->txtnTelfnContt->Text(), QStringLiteral("____-____"));
    EXPECT_EQ(w->mskhInicProdc->Text(), QStringLiteral("00:00"));
    EXPECT_EQ(w->chkSaznl[0]->Value(), ui::vbChecked);
    EXPECT_EQ(w->chkSaznl[1]->Value(), ui::vbUnchecked);
    EXPECT_TRUE(w->txtProdcSznl->isEnabled());
    EXPECT_TRUE(w->optEsgtoPublc->Value());
    EXPECT_EQ(w->tmpDisps->Text(), QStringLiteral("81"));
    EXPECT_FALSE(w->cboOutraDisps->isEnabled());
}

TEST_F(Carregar, ANewMemorialOpensEmptyUnderTheProvisionalKey) {
    novo(100, 0);
    // The form is fetched directly, without abrir, so what is seen next comes from its set-up and
    // not from loading the memorial.
    frmVTQCadast* w = ui::Forms::get<frmVTQCadast>(QStringLiteral("frmVTQCadast"));
    // The set-up alone: the list of other disposals, in the order of their names, nothing chosen.
    EXPECT_TRUE(w->txtqUTMN->Text().isEmpty());
    EXPECT_EQ(w->cboOutraDisps->ListIndex(), -1);
    QStringList lista;
    for (int i = 0; i < w->cboOutraDisps->ListCount(); ++i)
        lista << w->cboOutraDisps->List(i);
    EXPECT_EQ(lista, (QStringList{"Estação de tratamento de esgotos de terceiros",
                                  "Fossa séptica seguida de filtro anaeróbio", "Fossa séptica seguida de sumidouro",
                                  "Infiltração no solo", "Irrigação de culturas", "Remoção por caminhão limpa-fossa",
                                  "Rio"}));
    // Position 6 is "Rio" in the order of names, while the code to be stored is the entry's own
    // data, 831; the two numbers are unrelated.
    EXPECT_EQ(w->cboOutraDisps->ItemData(6), 831);
    // Unloaded so that abrir starts from a new window and not from the one examined above.
    ui::Forms::unload(QStringLiteral("frmVTQCadast"));

    w = abrir(100, 0);
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(w->txtdmuncp->Text(), QString()) << "ADAMANTINA is municipality 100, but the key is provisional";
    EXPECT_TRUE(w->FraMunic->isEnabled());
    EXPECT_EQ(w->txtccep->Text(), QStringLiteral("_____-___"));
    EXPECT_EQ(w->mskhInicProdc->Text(), QStringLiteral("__:__"));
    EXPECT_EQ(w->mskhFimProdc->Text(), QStringLiteral("__:__"));
    EXPECT_EQ(w->txtnprodtmes->Text(), QString());
    EXPECT_EQ(w->txtqfuncnadmns->Text(), QString());
    EXPECT_EQ(w->txtnDDDResps->Text(), QString());
    EXPECT_FALSE(w->optEsgtoPublc->Value());
    EXPECT_FALSE(w->optEsgtoOutro->Value());
    EXPECT_EQ(w->chkMEEPP->Value(), ui::vbChecked) << "the request's answer";
    EXPECT_EQ(w->txtcCnpj->Text(), QStringLiteral(".   .   /    -"));
    EXPECT_EQ(w->cmdfechar->Caption(), QStringLiteral("Fecha&r"));
}

// The area box is locked when the request is a "RENOVAÇÃO" or has no new equipment. It stays open
// when the purpose is Null but equipment is given, and when there is no request at all.
TEST_F(Carregar, TheEquipmentAreaFollowsTheRequest) {
    struct Caso {
        const char* objeto; // nullptr: Null
        int equipamentos;
        bool comPedido;
        bool habilitada;
    };
    // "LI" with 0 is locked with a request row and open without one, so a missing row must not be
    // read as a count of 0.
    for (const Caso& c : {Caso{"RENOVAÇÃO", 5, true, false}, Caso{"LI", 0, true, false}, Caso{"LI", 5, true, true},
                          Caso{nullptr, 5, true, true}, Caso{"LI", 0, false, true}}) {
        exec("DELETE FROM EMPRSQUEST");
        if (c.comPedido)
            exec("INSERT INTO EMPRSQUEST (NMUNCP, NSEQNC, DOBJTO, NEQUPMNOVO) VALUES (350, 3, ?, ?)",
                 {c.objeto ? Value(QString::fromUtf8(c.objeto)) : Value::null(), c.equipamentos});
        // The globals carry the key to the form, so they are set before it is fetched; its set-up
        // alone decides the state of the area box.
        gNmuncp = 350;
        gNseqnc = 3;
        auto* w = ui::Forms::get<frmVTQCadast>(QStringLiteral("frmVTQCadast"));
        EXPECT_EQ(w->txtqareaequpm->isEnabled(), c.habilitada) << (c.objeto ? c.objeto : "Null") << " " << c.equipamentos;
        EXPECT_FALSE(w->FraMunic->isEnabled());
        // The next pass needs a form that is set up again with the new request.
        ui::Forms::unload(QStringLiteral("frmVTQCadast"));
    }
}

// Covers when the cost panel shows. The stored activity number joins the seven-digit code and a
// three-digit sequence: 9000099002 is code 9000099, sequence 2.
TEST_F(Carregar, TheActivityDecidesTheCostPanel) {
    // Both rows of 9000099 have 0 in W, yet sequence 1 shows the panel and sequence 2 does not, so
    // the sequence counts too. 9000000 with Null shows it, and 9099999 with 3 does not. 9000050
    // exists at level 3 but not at level 4, which is what the last part of the test needs.
    exec("INSERT INTO CNAE (NNIVEL, CCNAE, NSEQNC, DCNAE, W) VALUES (4, 9000099, 2, 'a', 0), (4, 9000099, 1, 'b', 0), "
         "(4, 9000000, 1, 'c', Null), (4, 9099999, 1, 'd', 3), (3, 9000050, 1, 'e', 0)");
    struct Caso {
        // A double, because ten-digit numbers such as 9000099002 do not fit in 32 bits; a double
        // holds whole numbers of this size exactly.
        double cibge;
        bool visivel;
    };
    for (const Caso& c : {Caso{4011800001.0, true}, Caso{4100901005.0, true}, Caso{9000099002.0, false},
                          Caso{9000099001.0, true}, Caso{9000000001.0, true}, Caso{9099999001.0, false},
                          Caso{2511000001.0, false}, Caso{123456007.0, false}}) {
        // registrado stores the same key 350/3 in each pass, so the rows of the pass before are
        // removed first.
        exec("DELETE FROM EMPRS");
        exec("DELETE FROM EMPRSQUEST");
        registrado(350, 3);
        exec("UPDATE EMPRS SET CIBGE=? WHERE NMUNCP=350", {c.cibge});
        frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
        EXPECT_EQ(ui::Visible(w->Frame1), c.visivel) << qint64(c.cibge);
        EXPECT_TRUE(rec.shown().isEmpty()) << qint64(c.cibge) << rec.prompts().join(" | ").toStdString();
        ui::Forms::unload(QStringLiteral("frmVTQCadast"));
    }

    // An activity of that range without its row of level 4: the message, and the loading ends
    // before the CNPJ mask and the snapshot.
    exec("DELETE FROM EMPRS");
    exec("DELETE FROM EMPRSQUEST");
    registrado(350, 3);
    exec("UPDATE EMPRS SET CIBGE=9000050001 WHERE NMUNCP=350");
    // A marker: a completed load would replace it with the snapshot of the memorial, so finding it
    // unchanged at the end shows that the load stopped earlier.
    gCadastroEmprs = QStringLiteral("anterior");
    rec.answer(ui::vbOK);
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    // An ASSERT, since the lines below read the first box shown and need one to exist.
    ASSERT_EQ(rec.prompts(), QStringList{QStringLiteral("Código da Atividade 9000050 Não Cadastrado")});
    EXPECT_EQ(rec.shown().first().title, ui::appTitle());
    EXPECT_EQ(rec.shown().first().style, ui::vbOKOnly);
    // Still the bare digits as stored, so the masking step was not reached.
    EXPECT_EQ(w->txtcCnpj->Text(), QStringLiteral("11222333000181"));
    EXPECT_EQ(gCadastroEmprs, QStringLiteral("anterior"));
}

// Compares the window with the snapshot taken at loading, first by leaving a field and then by
// calling fAlterou directly. Going back to the loaded values must bring the buttons back too.
TEST_F(Carregar, ChangesAreTrackedWhenAFieldIsLeft) {
    registrado(350, 3);
    exec("UPDATE EMPRSINVNT SET NDDDRESPN=0 WHERE NMUNCP=350 AND NSEQNC=3"); // an old 0, shown "00"
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    // alterado and igual each require all three buttons to agree, so they are not opposites: a
    // half-switched set of buttons satisfies neither.
    const auto alterado = [w] { return w->cmkOk->isEnabled() && w->cmdCancelar->isEnabled() && !w->cmdfechar->isEnabled(); };
    const auto igual = [w] { return !w->cmkOk->isEnabled() && !w->cmdCancelar->isEnabled() && w->cmdfechar->isEnabled(); };

    digitar(w->txtdLogrd, QStringLiteral("x"));
    EXPECT_TRUE(igual()) << "a value typed counts when its field is left";
    entrar(w->txtdbairr);
    EXPECT_TRUE(alterado());
    // Setting the text does not start the comparison; entering the street and leaving it again
    // does.
    w->txtdLogrd->setText(QStringLiteral("AV BRASIL"));
    entrar(w->txtdLogrd);
    entrar(w->txtdbairr);
    EXPECT_TRUE(igual());

    struct Caso {
        const char* caso;
        std::function<void()> mudar;
        std::function<void()> desfazer;
        bool rastreado;
    };
    // The comparison differs by field. The company's area code 011 equals 11, but the contact's
    // 019 differs from 19. For the responsible, empty equals 00. A blank equals an empty area, but
    // is a change where 1500,5 was loaded. The municipality's name alone does not count.
    const Caso casos[] = {
        {"area code 11 as 011", [w] { w->txtndddemprs->setText("011"); }, [w] { w->txtndddemprs->setText("11"); }, false},
        {"responsible area code 00 as empty", [w] { w->txtnDDDResps->setText(""); }, [w] { w->txtnDDDResps->setText("00"); }, false},
        {"contact area code 19 as 019", [w] { w->txtnDDDContt->setText("019"); }, [w] { w->txtnDDDContt->setText("19"); }, true},
        {"a blank built-area box", [w] { w->txtqareaarlivre->setText(" "); }, [w] { w->txtqareaarlivre->setText(""); }, false},
        {"a blank land-area box", [w] { w->txtqareaterrn->setText(" "); }, [w] { w->txtqareaterrn->setText("1500,5"); }, true},
        {"the municipality name alone", [w] { w->txtdmuncp->setText("X"); }, [w] { w->txtdmuncp->setText("GUARULHOS"); }, false},
        {"the disposal", [w] { w->optEsgtoPublc->setValue(true); }, [w] { w->cboOutraDisps->setText("Infiltração no solo"); }, true},
        {"seasonal", [w] { w->chkSaznl[0]->setValue(ui::vbChecked); }, [w] { w->chkSaznl[1]->setValue(ui::vbChecked); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        c.mudar();
        // Called directly, because the cases set values without moving the focus.
        w->fAlterou();
        EXPECT_EQ(alterado(), c.rastreado);
        // Each case restores what it changed, so the next one starts from the loaded state; the
        // season and disposal are undone through the controls that reset their partners.
        c.desfazer();
        w->fAlterou();
        EXPECT_TRUE(igual());
    }

    // An emptied company name leads back to the chooser.
    w->txtdRazaoSocil->setText(QString());
    w->fAlterou();
    EXPECT_EQ(w->cmdfechar->Caption(), QStringLiteral("Fecha&r"));
    EXPECT_TRUE(alterado());
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
}

} // namespace
} // namespace cadastrotest

namespace cadastrotest {
namespace {

// A memorial whose company name and street are still the new memorial's placeholder: the name box
// gives it up as the window first shows, the street box as it is entered. Leaving either without
// typing changes nothing (the close button keeps its caption and stays enabled, OK and Cancelar
// stay disabled); what is typed counts, and a box emptied again is as loaded.
TEST_F(Carregar, EnteringAndLeavingAPlaceholderChangesNothing) {
    // The no-break space that stands in the stored name and street until something is typed; tests
    // compare with it because on screen it looks like an empty box.
    const QString provisorio(QChar(0xA0));
    struct Caso {
        const char* caso;
        qint32 n;
        double s;
        const char* legenda;
    };
    // The same steps run under both kinds of key; only the caption of the close button differs,
    // and it must remain what it was at loading.
    for (const Caso& c :
         {Caso{"registered key", 350, 15, "Continua&r"}, Caso{"provisional key", 100, 0, "Fecha&r"}}) {
        SCOPED_TRACE(c.caso);
        exec("DELETE FROM EMPRS");
        exec("DELETE FROM EMPRSINVNT");
        exec("DELETE FROM EMPRSQUEST");
        novo(c.n, c.s);
        frmVTQCadast* w = abrir(c.n, c.s, c.n == 100 ? QStringLiteral("Incluir") : QStringLiteral("Alterar"));
        // The name box has the focus from the start, which is why it is already empty although
        // nothing was entered by the test.
        ASSERT_TRUE(w->txtdRazaoSocil->hasFocus());
        EXPECT_EQ(w->txtdRazaoSocil->Text(), QString());
        // The untouched state, checked after each move: the caption expected for this key, close
        // enabled, OK and Cancelar disabled.
        const auto intocada = [&] {
            EXPECT_EQ(w->cmdfechar->Caption(), QLatin1String(c.legenda));
            EXPECT_TRUE(w->cmdfechar->isEnabled());
            EXPECT_FALSE(w->cmkOk->isEnabled());
            EXPECT_FALSE(w->cmdCancelar->isEnabled());
        };
        // One move does two things: leaving the name box puts its placeholder back, and entering
        // the street empties that one.
        entrar(w->txtdLogrd);
        EXPECT_EQ(w->txtdRazaoSocil->Text(), provisorio);
        EXPECT_EQ(w->txtdLogrd->Text(), QString());
        intocada();
        entrar(w->txtnlogrd);
        EXPECT_EQ(w->txtdLogrd->Text(), provisorio);
        intocada();

        // Typed, then erased: as loaded.
        digitar(w->txtdLogrd, QStringLiteral("x"));
        // Leaving turns "x" into "X" and runs the comparison, which enables OK.
        entrar(w->txtnlogrd);
        EXPECT_EQ(w->txtdLogrd->Text(), QStringLiteral("X"));
        EXPECT_TRUE(w->cmkOk->isEnabled());
        entrar(w->txtdLogrd);
        // Emptied while it has the focus; on leaving, the placeholder returns, so the street
        // equals its loaded value and the buttons go back.
        w->txtdLogrd->setText(QString());
        entrar(w->txtnlogrd);
        EXPECT_EQ(w->txtdLogrd->Text(), provisorio);
        intocada();
        EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
        // The window is closed before the next pass deletes the rows it was loaded from.
        ui::Forms::unload(QStringLiteral("frmVTQCadast"));
    }
}

} // namespace
} // namespace cadastrotest
