// The municipality picker, opened from the registration window's municipality field: its list,
// the type-ahead, its five ways to close and what a pick writes back.
#include "menu/F1_TelaPrincipal.h"
#include "tests/registration/cadastro_fixture.h"
#include "tests/support/events.h"

#include <QTimer>

namespace cadastrotest {
namespace {

// Drives the municipality picker from a registration window opened on the provisional key 100/0,
// whose postal code belongs to GUARULHOS. The click on the municipality field returns only once
// the picker has closed, so noSeletor queues the test's action on a zero timer first and the
// action runs inside the picker's own loop. Answers to message boxes must likewise be queued
// before noSeletor, since a box may come up before it returns. Afterwards the tests compare the
// name and number boxes, gModoPesqs, gNmuncp, mNmuncpProvisorio and the recorded prompts.
class Pesquisa : public CadastroFixture {
  protected:
    frmVTQCadast* w = nullptr;
    void SetUp() override {
        CadastroFixture::SetUp();
        novo(100, 0);
        w = abrir(100, 0);
        w->txtccep->setText(QStringLiteral("07010100")); // a GUARULHOS code
    }

    // Clicks the municipality field and acts in the picker while it is open.
    void noSeletor(std::function<void(frmPesqs*)> acao) {
        bool agiu = false;
        // Captures by reference are valid because the timer fires while txtdmuncp_Click below is
        // still waiting in this frame.
        QTimer::singleShot(0, [&] {
            auto* p = qobject_cast<frmPesqs*>(ui::Forms::loaded(QStringLiteral("frmPesqs")));
            // An ASSERT inside the lambda leaves only the lambda: agiu then stays false and the
            // check after the click reports it.
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->isVisible());
            agiu = true;
            acao(p);
            // Whatever the step left, the picker does not stay open in a test.
            if (ui::Forms::loaded(QStringLiteral("frmPesqs"))) p->Unload();
        });
        w->txtdmuncp_Click();
        EXPECT_TRUE(agiu);
        EXPECT_EQ(ui::Forms::loaded(QStringLiteral("frmPesqs")), nullptr);
    }
    // The code is taken by value so that the handler gets a variable and callers can pass plain
    // numbers: 27 is Escape, 13 Enter.
    static void tecla(frmPesqs* p, int k) {
        p->txt_Pesquisas_KeyPress(k);
    }
};

TEST_F(Pesquisa, TheListHoldsTheMunicipalitiesFrom100InAlphabeticalOrder) {
    rec.answer(ui::vbOK);
    // 99 lies just under the lower bound of 100 and would sort first if it were let in; 800 brings
    // an accented initial for the ordering check.
    exec("INSERT INTO MUNCP (NMUNCP, DMUNCP) VALUES (99, 'AAA ABAIXO DE 100'), (800, 'ÁGUAS DE LINDÓIA')");
    noSeletor([this](frmPesqs* p) {
        EXPECT_EQ(p->fraPesqs->Caption(), QStringLiteral("Informe o Município"));
        QStringList nomes;
        for (int i = 0; i < p->lstPesquisas->ListCount(); ++i)
            nomes << p->lstPesquisas->List(i);
        EXPECT_EQ(nomes.size(), 19);
        EXPECT_FALSE(nomes.contains(QStringLiteral("FORA DO ESTADO")));
        EXPECT_FALSE(nomes.contains(QStringLiteral("AAA ABAIXO DE 100")));
        // Accents do not count in the order: by character code Á would come after Z, not between
        // ADAMANTINA and AMERICANA.
        EXPECT_EQ(nomes.mid(0, 3), (QStringList{"ADAMANTINA", "ÁGUAS DE LINDÓIA", "AMERICANA"}));
        EXPECT_EQ(nomes.mid(13, 4), (QStringList{"SANTOS", "SÃO CARLOS", "SÃO JOSÉ DOS CAMPOS", "SÃO PAULO"}));
        EXPECT_EQ(p->lstPesquisas->ListIndex(), -1);
        EXPECT_EQ(p->focusWidget(), p->txt_Pesquisas);
        tecla(p, 27);
    });
    // Closed without a pick: no municipality is named, so the postal code's declared rule has none to
    // judge it against.
    EXPECT_EQ(rec.prompts(), QStringList());
}

TEST_F(Pesquisa, TypeAheadThenEnterPicksNameAndNumber) {
    // Records which box changes and when: a pick must write each box once, the name before the
    // number.
    QStringList escritos;
    QObject::connect(w->txtdmuncp, &ui::TextBox::Change, [&] { escritos << "nome"; });
    QObject::connect(w->txtnMuncp, &ui::TextBox::Change, [&] { escritos << "número"; });
    rec.answer(ui::vbOK); // the postal code is GUARULHOS's
    noSeletor([this](frmPesqs* p) {
        // The first name starting with the typed text is completed in the box with the added part
        // selected, so the next key replaces it: "S" plus "ã" drops "ANTOS" and leads to SÃO
        // CARLOS, and "o p" then moves on to SÃO PAULO.
        p->txt_Pesquisas->typeText(QStringLiteral("s"));
        EXPECT_EQ(p->lstPesquisas->Text(), QStringLiteral("SANTOS"));
        EXPECT_EQ(p->txt_Pesquisas->Text(), QStringLiteral("SANTOS"));
        EXPECT_EQ(p->txt_Pesquisas->SelText(), QStringLiteral("ANTOS"));
        p->txt_Pesquisas->typeText(QStringLiteral("ã"));
        EXPECT_EQ(p->lstPesquisas->Text(), QStringLiteral("SÃO CARLOS"));
        p->txt_Pesquisas->typeText(QStringLiteral("o p"));
        EXPECT_EQ(p->lstPesquisas->Text(), QStringLiteral("SÃO PAULO"));
        p->txt_Pesquisas->typeText(QStringLiteral("x")); // nothing continues with it
        EXPECT_EQ(p->lstPesquisas->Text(), QStringLiteral("SÃO PAULO"));
        EXPECT_EQ(p->txt_Pesquisas->Text(), QStringLiteral("SÃO PAULO"));
        tecla(p, 13);
    });
    EXPECT_EQ(w->txtdmuncp->Text(), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(w->txtnMuncp->Text(), QStringLiteral("692"));
    EXPECT_EQ(escritos, (QStringList{"nome", "número"}));
    EXPECT_EQ(gModoPesqs, kMuncpOk);
    EXPECT_EQ(gNmuncp, 692);
    // The pick moves gNmuncp to 692, so the key the memorial is still stored under has to be
    // remembered apart.
    EXPECT_EQ(w->mNmuncpProvisorio, 100);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Preenchimento Incorreto do CEP para este Município")});
}

TEST_F(Pesquisa, APickChecksThePostalCodeAgainstTheMunicipality) {
    rec.answer(ui::vbOK);
    noSeletor([](frmPesqs* p) {
        p->txt_Pesquisas->typeText(QStringLiteral("rib"));
        int enter = 13;
        p->lstPesquisas_KeyPress(enter); // Enter in the list picks too
    });
    EXPECT_EQ(w->txtnMuncp->Text(), QStringLiteral("563"));
    ASSERT_EQ(rec.prompts(), QStringList{QStringLiteral("Preenchimento Incorreto do CEP para este Município")});
    EXPECT_EQ(rec.shown().first().title, ui::appTitle());
    EXPECT_EQ(rec.shown().first().style, ui::vbOKOnly);
    EXPECT_EQ(w->focusWidget(), w->txtccep);

    // Reopened, the picker shows the municipality chosen; a double click picks another.
    rec.clear();
    noSeletor([](frmPesqs* p) {
        EXPECT_EQ(p->lstPesquisas->Text(), QStringLiteral("RIBEIRÃO PRETO"));
        // GUARULHOS stands five rows above RIBEIRÃO PRETO among the fixture's municipalities; a
        // name added between them changes this offset.
        p->lstPesquisas->setListIndex(p->lstPesquisas->ListIndex() - 5);
        EXPECT_EQ(p->lstPesquisas->Text(), QStringLiteral("GUARULHOS"));
        p->lstPesquisas_DblClick();
    });
    EXPECT_EQ(w->txtnMuncp->Text(), QStringLiteral("350"));
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(w->mNmuncpProvisorio, 100) << "kept from the first pick";
}

TEST_F(Pesquisa, ClosingWithoutAPickWritesNothing) {
    struct Caso {
        const char* caso;
        std::function<void(frmPesqs*)> fechar;
        // The value of gModoPesqs after the close: both Escapes leave kMuncpOk, the other ways
        // kCarregandoMuncp.
        QString modo;
    };
    // GUARULHOS is selected in the list in every case, yet Enter or a click in the empty search
    // box must not count as picking it. The third case follows one that ended in kMuncpOk, so it
    // also shows that the mode is set anew.
    const Caso casos[] = {
        {"Escape in the search box", [](frmPesqs* p) { tecla(p, 27); }, kMuncpOk},
        {"Escape in the list",
         [](frmPesqs* p) {
             int esc = 27;
             p->lstPesquisas_KeyPress(esc);
         },
         kMuncpOk},
        {"Enter in the empty search box", [](frmPesqs* p) { tecla(p, 13); }, kCarregandoMuncp},
        {"a click in the empty search box", [](frmPesqs* p) { p->txt_Pesquisas_Click(); }, kCarregandoMuncp},
        {"the window closed", [](frmPesqs* p) { p->close(); }, kCarregandoMuncp},
    };
    w->txtdmuncp->setText(QStringLiteral("GUARULHOS"));
    w->txtnMuncp->setText(QStringLiteral("350"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Makes each case a first opening: a 100 left from the case before would pass the last
        // check even if the click recorded nothing.
        w->mNmuncpProvisorio = 0;
        gNmuncp = 100;
        noSeletor([&](frmPesqs* p) {
            EXPECT_EQ(p->lstPesquisas->Text(), QStringLiteral("GUARULHOS"));
            c.fechar(p);
            EXPECT_EQ(ui::Forms::loaded(QStringLiteral("frmPesqs")), nullptr);
        });
        EXPECT_EQ(w->txtdmuncp->Text(), QStringLiteral("GUARULHOS"));
        EXPECT_EQ(w->txtnMuncp->Text(), QStringLiteral("350"));
        EXPECT_EQ(gModoPesqs, c.modo);
        // Set to 100 before the click, the global ends at the number standing in the box.
        EXPECT_EQ(gNmuncp, 350);
        EXPECT_EQ(w->mNmuncpProvisorio, 100) << "the picker was opened under the provisional key";
    }
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
}

// The picker is modal: while it is open neither the registration window under it nor the main
// menu takes a click.
TEST_F(Pesquisa, ThePickerKeepsTheOtherWindowsFromClicks) {
    auto* menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
    menu->Show();
    QApplication::processEvents();
    // The option must start unset, or the check after the click could not tell a blocked click
    // from one that arrived.
    ASSERT_FALSE(w->optEsgtoOutro->Value());
    rec.answer(ui::vbOK); // closed without a pick: the postal code does not match
    bool modal = false;
    noSeletor([&](frmPesqs* p) {
        // Read while the picker is open, as no modal widget is left to compare once noSeletor
        // returns.
        modal = QApplication::activeModalWidget() == p;
        testsupport::clickThroughWindow(w->optEsgtoOutro);
        testsupport::clickThroughWindow(menu->lblOrintGerais);
        tecla(p, 27);
    });
    EXPECT_TRUE(modal);
    EXPECT_FALSE(w->optEsgtoOutro->Value());
    EXPECT_TRUE(menu->picOrintGerais->isHidden());
}

TEST_F(Pesquisa, KeysOfTheMunicipalityField) {
    w->txtdmuncp->setText(QStringLiteral("GUARULHOS"));
    w->txtnMuncp->setText(QStringLiteral("350"));
    // No timer is queued for these keys: if one of them opened the picker, the call would wait in
    // its loop with nothing here to close it.
    for (int tecla : {int(ui::vbKeyReturn), int(ui::vbKeyEscape)}) {
        int k = tecla;
        w->txtdmuncp_KeyDown(k, 0);
    }
    // The same kind of letter that opens the picker when pressed alone must do nothing with Shift,
    // Ctrl or Alt held.
    for (int shift : {int(ui::vbShiftMask), int(ui::vbCtrlMask), int(ui::vbAltMask)}) {
        int k = 'A';
        w->txtdmuncp_KeyDown(k, shift);
    }
    EXPECT_EQ(ui::Forms::loaded(QStringLiteral("frmPesqs")), nullptr);
    EXPECT_EQ(w->txtdmuncp->Text(), QStringLiteral("GUARULHOS"));

    // A letter opens the picker.
    bool abriu = false;
    // noSeletor opens the picker by a click, so the opening by key needs its own timer, queued
    // before the key for the same reason.
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<frmPesqs*>(ui::Forms::loaded(QStringLiteral("frmPesqs")));
        abriu = p != nullptr;
        if (p) tecla(p, 27);
    });
    int letra = 'G';
    w->txtdmuncp_KeyDown(letra, 0);
    EXPECT_TRUE(abriu);

    // Delete empties the number along with the name, so no municipality number stays behind
    // without its name.
    int del = ui::vbKeyDelete;
    w->txtdmuncp_KeyDown(del, 0);
    EXPECT_EQ(w->txtdmuncp->Text(), QString());
    EXPECT_EQ(w->txtnMuncp->Text(), QString());
}

} // namespace
} // namespace cadastrotest
