// The air entry window: its modes, the strip of pick lists, the searches and the numbering of a
// process.
#include "tests/air/air_fixture.h"

#include "platform/twips.h"

#include <QTest>

namespace airtest {
namespace {

using EntradaTest = AirFixture;

// Walks the whole entry of one process: pick the process, then the source, the capacity unit, the
// material and its unit. Each pick fills the code and name boxes, enables the next step and moves
// the focus to it, so the steps depend on their order.
TEST_F(EntradaTest, AProcessIsComposedByFirstLettersAndNumberedPerSource) {
    maquina(300, QStringLiteral("Fonte sem descrição"));
    chamine(1);
    chamine(999);
    // Items 1 and 3 of process 1010 on source 200 (one under another chimney); another memorial's
    // and another source's items do not count.
    processo(1010, 1, 200, 999);
    processo(1010, 3, 200, 1);
    processo(1010, 7, 100, 999);
    chamine(999, 200);
    processo(1010, 9, 200, 999, 1.0, 5001, 3001, QString(), 200);
    zerarLinhasListas();
    frmFontesPolucArConsl* l = abrirLista();
    l->fgrCham->setRow(1); // chimney 999
    l->cmdIncluir->click();
    processar();
    frmFontesPolucAr* e = entrada();
    ASSERT_NE(e, nullptr);
    // Chimney 1 is stored as well, so 999 here shows that the row selected in the list window
    // reached the entry window.
    EXPECT_EQ(e->txtnChamnIdent->Text(), QStringLiteral("999"));
    EXPECT_TRUE(e->fraProces1->isVisible());
    EXPECT_TRUE(e->lstdProces->isVisible());
    // While no process is chosen the window can be closed but not confirmed. Taking a process
    // swaps the two buttons, as checked again further down.
    EXPECT_FALSE(e->cmdOk->isEnabled());
    EXPECT_TRUE(e->cmdfechar->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), e->txtdProces);

    // First letters select the process; Enter takes it and leads to the sources.
    e->txtdProces->typeText(QStringLiteral("sec"));
    EXPECT_EQ(e->lstdProces->Text(), QStringLiteral("Secagem de grãos"));
    e->txtdProces->typeText(QStringLiteral("\n"));
    processar();
    EXPECT_EQ(e->txtnprocs->Text(), QStringLiteral("1010"));
    EXPECT_EQ(e->txtdprocs->Text(), QStringLiteral("Secagem de grãos"));
    EXPECT_TRUE(e->cmdOk->isEnabled());
    EXPECT_FALSE(e->cmdfechar->isEnabled());
    EXPECT_TRUE(e->lstdFonte->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), e->txtdFonteConsl);

    e->txtdFonteConsl->typeText(QStringLiteral("forno\n"));
    processar();
    // No message may have come up so far. If one did, the failure output lists the prompts, joined
    // by bars.
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(e->txtcFonte->Text(), QStringLiteral("200"));
    EXPECT_EQ(e->txtdFonte->Text(), QStringLiteral("Forno elétrico"));
    // The largest item of process 1010 on source 200 is 3, so the next is 4. Counting the rows
    // would give 3, looking only at chimney 999 would give 2, and letting in source 100 (item 7)
    // or the other memorial (item 9) would give 8 or 10.
    EXPECT_EQ(e->txtnprocsident->Text(), QStringLiteral("4"));
    EXPECT_TRUE(e->picqCapcdFonte->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), e->txtqCapcdFonte);

    // Another process after the source: numbered for the new code.
    e->lstdProces->setListIndex(itens(e->lstdProces).indexOf(QStringLiteral("Caldeira a óleo")));
    e->lstdProces_DblClick();
    EXPECT_EQ(e->txtnprocs->Text(), QStringLiteral("1020"));
    // The number is worked out again for the pair of process 1020 and source 200. The test stores
    // no item for that pair, so it starts at 1 and the earlier 4 must not stay.
    EXPECT_EQ(e->txtnprocsident->Text(), QStringLiteral("1"));

    // Capacity unit, material, material unit.
    e->txtdUniddFonte->setFocus();
    e->txtdUniddFonte->typeText(QStringLiteral("kcal\n"));
    processar();
    EXPECT_EQ(e->txtcUniddCapcdFonte->Text(), QStringLiteral("5001"));
    EXPECT_EQ(e->txtcSiglaCapcdFonte->Text(), QStringLiteral("kcal/h"));
    // The quantity areas open in turn: picqFonte with the capacity unit, picqMatriPrima with the
    // material and picqTeorS with the material unit. Taking the material closes picqFonte, and
    // taking its unit closes picqMatriPrima.
    EXPECT_TRUE(e->picqFonte->isEnabled());
    e->lstdMatrl->setListIndex(itens(e->lstdMatrl).indexOf(QStringLiteral("Cal virgem")));
    e->lstdMatrl_DblClick();
    EXPECT_EQ(e->txtcMatrl->Text(), QStringLiteral("3001"));
    EXPECT_FALSE(e->picqFonte->isEnabled());
    EXPECT_TRUE(e->picqMatriPrima->isEnabled());
    e->txtdUniddMatrl->setFocus();
    e->txtdUniddMatrl->typeText(QStringLiteral("tone\n"));
    processar();
    EXPECT_EQ(e->txtcUniddMatrl->Text(), QStringLiteral("1001"));
    EXPECT_EQ(e->txtcSiglaMatrl->Text(), QStringLiteral("t"));
    EXPECT_TRUE(e->picqTeorS->isEnabled());
    EXPECT_FALSE(e->picqMatriPrima->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), e->txtqTeorS);
}

// A source cannot be taken before a process. The double click must leave the source code empty,
// show the prompt and send the user back to the process box.
TEST_F(EntradaTest, ASourcePickWithoutAProcessAsksForIt) {
    frmFontesPolucAr* e = incluirProcesso();
    ASSERT_NE(e, nullptr);
    // The answer is set before the double click because the prompt comes up while the handler
    // runs.
    rec.answer(ui::vbOK);
    e->lstdFonte_DblClick();
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Preenchimento Obrigatório do Processo"));
    EXPECT_EQ(e->txtcFonte->Text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), e->txtdProces);
}

// The strip: the list whose selection changes, or whose box takes the focus, widens over its
// neighbour and the hint moves over it.
TEST_F(EntradaTest, TheStripFollowsTheSelectionAndTheFocus) {
    frmFontesPolucAr* e = incluirProcesso();
    ASSERT_NE(e, nullptr);
    // The later columns are shown by hand, since no process or source has been taken in this test.
    // Qt does not give the focus to a hidden widget, so the focus cases below need their boxes
    // visible.
    for (QWidget* w : std::initializer_list<QWidget*>{e->lstdFonte, e->lstdUniddFonte, e->lstdMatrl,
                                                      e->lstdUniddMatrl, e->txtdFonteConsl, e->txtdUniddFonte,
                                                      e->txtdMatrlConsl, e->txtdUniddMatrl})
        w->setVisible(true);
    // Twips as the window reads them back: whole pixels.
    const auto px = [](int t) { return ui::pxToTwips(ui::twipsToPx(t)); };
    // Where the strip ends up for the column brought forward.
    struct Faixa {
        int hint;
        QList<int> larguras; // lstdProces, lstdFonte, lstdUniddFonte, lstdMatrl, lstdUniddMatrl
        // Left edges of the last column's list, text box and label. They are kept apart because
        // they do not move by the same amount.
        int esquerdaUniddMatrl, esquerdaCaixaUniddMatrl, esquerdaRotuloUniddMatrl;
        // The one label expected to be hidden is that of the column to the right of the widened
        // one, where the list and the hint spread. The last column has no such neighbour, so all
        // five labels stay.
        QList<bool> rotulos; // lblProcs, lblFonte, lblUniFonte, lblMatrl, lblUniddMatrl
    };
    const Faixa faixaProcesso{45,   {4150, 2035, 1880, 2200, 1880}, 8385, 8400,
                              8400, {true, false, true, true, true}};
    // Here the last column's text box is expected at 8385, while the other layouts that leave that
    // column in place have it at 8400. The 15 twips between them are one pixel at 96 dpi, so the
    // check tells them apart.
    const Faixa faixaFonte{2100, {2035, 3960, 1880, 2200, 1880}, 8385, 8385,
                           8400, {true, true, false, true, true}};
    const Faixa faixaUniddFonte{4200, {2035, 2035, 4150, 2200, 1880}, 8385, 8400,
                                8400, {true, true, true, false, true}};
    const Faixa faixaMatrl{6120, {2035, 2035, 1880, 4150, 1880}, 8385, 8400,
                           8400, {true, true, true, true, false}};
    // The last column cannot spread to the right, so it grows to the left: its list starts at 8175
    // instead of 8385 and widens from 1880 to 2100. The material list gives way, narrowing from
    // 2200 to 1880.
    const Faixa faixaUniddMatrl{8175, {2035, 2035, 1880, 1880, 2100}, 8175, 8175,
                                8200, {true, true, true, true, true}};
    struct Caso {
        const char* nome;
        std::function<void()> fazer;
        // A reference to one of the layouts above, so a list and its text box are held to the very
        // same numbers.
        const Faixa& faixa;
    };
    // The strip reacts to a change of selection, so the new index must differ from the current
    // one: 0 becomes 1, and anything else, -1 included, becomes 0. The list needs at least two
    // entries for this.
    const auto outro = [](ui::ListBox* l) { return [l] { l->setListIndex(l->ListIndex() == 0 ? 1 : 0); }; };
    const auto focar = [](QWidget* w) { return [w] { w->setFocus(); }; };
    // The cases run on one window, each starting from the layout the previous one left.
    // Neighbouring cases expect different layouts, so an action that does nothing fails. Keep that
    // when adding or reordering cases.
    const Caso casos[] = {
        {"lstdProces", outro(e->lstdProces), faixaProcesso},
        {"lstdFonte", outro(e->lstdFonte), faixaFonte},
        {"lstdUniddFonte", outro(e->lstdUniddFonte), faixaUniddFonte},
        {"lstdMatrl", outro(e->lstdMatrl), faixaMatrl},
        {"lstdUniddMatrl", outro(e->lstdUniddMatrl), faixaUniddMatrl},
        {"txtdUniddFonte", focar(e->txtdUniddFonte), faixaUniddFonte},
        {"txtdUniddMatrl", focar(e->txtdUniddMatrl), faixaUniddMatrl},
        {"txtdProces", focar(e->txtdProces), faixaProcesso},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.fazer();
        const Faixa& f = c.faixa;
        processar();
        EXPECT_EQ(ui::twipsLeft(e->lblMsgGeral), px(f.hint));
        EXPECT_TRUE(e->lblMsgGeral->isVisibleTo(e));
        const QList<int> larguras{ui::twipsWidth(e->lstdProces), ui::twipsWidth(e->lstdFonte),
                                  ui::twipsWidth(e->lstdUniddFonte), ui::twipsWidth(e->lstdMatrl),
                                  ui::twipsWidth(e->lstdUniddMatrl)};
        QList<int> esperadas;
        // The expected widths go through the same pixel rounding as the measured ones. With 15
        // twips to the pixel, 2035 is not a whole number of pixels and could not be read back
        // unchanged.
        for (int t : f.larguras)
            esperadas << px(t);
        EXPECT_EQ(larguras, esperadas);
        EXPECT_EQ(ui::twipsLeft(e->lstdUniddMatrl), px(f.esquerdaUniddMatrl));
        EXPECT_EQ(ui::twipsLeft(e->txtdUniddMatrl), px(f.esquerdaCaixaUniddMatrl));
        EXPECT_EQ(ui::twipsLeft(e->lblUniddMatrl), px(f.esquerdaRotuloUniddMatrl));
        const QList<bool> rotulos{ui::Visible(e->lblProcs), ui::Visible(e->lblFonte),
                                  ui::Visible(e->lblUniFonte), ui::Visible(e->lblMatrl),
                                  ui::Visible(e->lblUniddMatrl)};
        EXPECT_EQ(rotulos, f.rotulos);
    }
    EXPECT_TRUE(e->fraPesquisa->isVisible());
    EXPECT_EQ(e->lblMsgGeral->Caption(), QStringLiteral("(Selecione com duplo clique)"));
}

// What each mode offers: units by mode, own items of every memorial, alphabetical order.
TEST_F(EntradaTest, PickListsByMode) {
    maquina(300, QStringLiteral("Fonte sem descrição"));
    // The current memorial's own machine and material are offered, the other memorial's not.
    maquina(999001, QStringLiteral("Máquina própria"), kN);
    materia(99990001, QStringLiteral("Escória própria"), kN);
    maquina(999500, QStringLiteral("Máquina da outra"));
    materia(99990500, QStringLiteral("Escória da outra"));
    chamine(999, 200);
    // The same own process is stored on two sources of memorial 200. It must still be offered, and
    // only once, although own machines and materials of another memorial are left out.
    processo(99001, 1, 100, 999, 1.0, 5001, 3001, QStringLiteral("Processo próprio"), 200);
    processo(99001, 2, 200, 999, 1.0, 5001, 3001, QStringLiteral("Processo próprio"), 200);
    // Kept in ascending order, because the codes read from the window are sorted before they are
    // compared. A new code has to be inserted in its place.
    const QList<qint64> unidadesProcesso{1001, 1201, 1299, 2101, 2405, 2406, 2409, 2410,
                                         2411, 3406, 5001, 5002, 9107, 9108, 9109, 9110};
    struct Caso {
        const char* modo;
        // Expected unit codes in lstdUniddMedda and in lstdUniddFonte. The pollutant modes fill
        // the first and leave the second empty.
        QList<qint64> medida, fonte;
        // Whether the mode loads the remaining lists. When false they must be empty, as in
        // Alterar_ProcsECP, although Incluir_ProcsECP loads them all.
        bool listas;
    };
    const Caso casos[] = {
        {"Incluir_Processo", unidadesProcesso, unidadesProcesso, true},
        {"Alterar_Processo", unidadesProcesso, unidadesProcesso, true},
        {"Incluir_ProcsECP", unidadesProcesso, unidadesProcesso, true},
        {"Incluir_Poluente", {9107, 9108, 9109}, {}, true},
        {"Alterar_Poluente", {9107, 9108, 9109}, {}, true},
        {"Incluir_ProcsPolnt", {2405, 2409, 2410, 2411}, {}, true},
        {"Alterar_ProcsPolnt", {2405, 2409, 2410, 2411}, {}, true},
        {"Incluir_Chamine", {}, {}, false},
        {"Alterar_Chamine", {}, {}, false},
        {"Alterar_ProcsECP", {}, {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        frmFontesPolucAr* e = abrirEntrada(QLatin1String(c.modo));
        // Takes its list by value and sorts the copy. The check therefore covers which units are
        // offered, and any repeated one, but not the order in which they appear.
        auto ordenados = [](QList<qint64> v) {
            std::sort(v.begin(), v.end());
            return v;
        };
        EXPECT_EQ(ordenados(codigos(e->lstdUniddMedda)), c.medida);
        EXPECT_EQ(ordenados(codigos(e->lstdUniddFonte)), c.fonte);
        if (c.listas) {
            EXPECT_EQ(ordenados(codigos(e->lstdUniddMatrl)), (QList<qint64>{1001, 1201, 1299, 2101}));
            // The order ignores letter case: "fundição de ferro" stands between "Caldeira a óleo"
            // and "Moagem", whereas plain character codes would put it after every capital.
            // "ciclone" does the same in the equipment list.
            EXPECT_EQ(itens(e->lstdProces), (QStringList{"Britagem", "Caldeira a óleo", "fundição de ferro",
                                                         "Moagem", "Processo próprio", "Secagem de grãos"}));
            EXPECT_EQ(itens(e->lstdFonte),
                      (QStringList{"Bomba 50% (vazão)", "Caldeira aquatubular", "Fonte sem descrição",
                                   "Forno elétrico", "Máquina própria"}));
            // The codes follow the alphabetical order of the names, not their own, so each name
            // must have kept its code through the sort: 400 is "Bomba 50% (vazão)" and 100 is
            // "Caldeira aquatubular".
            EXPECT_EQ(codigos(e->lstdFonte), (QList<qint64>{400, 100, 300, 200, 999001}));
            EXPECT_EQ(itens(e->lstdMatrl),
                      (QStringList{"Areia", "Cal virgem", "Escória própria", "Óleo combustível"}));
            EXPECT_EQ(itens(e->lstdPolnt), (QStringList{"Dióxido de enxofre", "Material particulado"}));
            EXPECT_EQ(itens(e->lstdECP), (QStringList{"ciclone", "Filtro de mangas", "Lavador de gases"}));
            EXPECT_EQ(e->lstdProces->ListIndex(), 0);
            EXPECT_EQ(e->lstdECP->ListIndex(), 0);
        } else {
            for (ui::ListBox* l :
                 {e->lstdProces, e->lstdFonte, e->lstdMatrl, e->lstdUniddMatrl, e->lstdECP, e->lstdPolnt})
                EXPECT_EQ(l->ListCount(), 0);
        }
        // Each mode gets a freshly opened window. The modes that expect empty lists come after
        // those that fill them, so entries left over from an earlier window would show up as
        // failures. The pointer is not used after this.
        e->Unload();
        processar();
    }
}

TEST_F(EntradaTest, KeywordSearchesMatchTheWordAsText) {
    maquina(999001, QStringLiteral("Máquina 50% própria"), kN);
    materia(99990001, QStringLiteral("Cal própria"), kN);
    // Another memorial's own items are never found.
    maquina(999500, QStringLiteral("Máquina 50% da outra"));
    materia(99990500, QStringLiteral("Cal da outra"));
    frmFontesPolucAr* e = incluirProcesso();
    ASSERT_NE(e, nullptr);
    // A process is taken first, because the source step asks for one.
    e->txtdProces->typeText(QStringLiteral("caldeira\n"));
    processar();
    ASSERT_EQ(e->txtnprocs->Text(), QStringLiteral("1020"));

    // Sources: the word anywhere, letter case ignored; pattern characters are plain text.
    e->OptPesquisaFonte[1]->setValue(true);
    EXPECT_EQ(e->lblMsgGeral->Caption(), QStringLiteral("( Digite a palavra-chave e tecle <ENTER> )"));
    struct Caso {
        const char* palavra;
        QStringList achados;
    };
    // Read as wildcards, "%" and "_" would match all four sources; as text, "%" finds the two
    // names that contain it and "_" finds none. An empty word finds everything, and "ELÉTR" shows
    // that accented capitals match small letters too.
    const Caso fontes[] = {
        {"50%", {"Bomba 50% (vazão)", "Máquina 50% própria"}},
        {"ELÉTR", {"Forno elétrico"}},
        {"", {"Bomba 50% (vazão)", "Caldeira aquatubular", "Forno elétrico", "Máquina 50% própria"}},
        {"_", {}},
        {"%", {"Bomba 50% (vazão)", "Máquina 50% própria"}},
        {"[", {}},
    };
    for (const Caso& c : fontes) {
        SCOPED_TRACE(c.palavra);
        e->txtdFonteConsl->setText(QString());
        // Only a search without results raises a prompt, and it does so on Enter, so the answer
        // has to be ready before the typing.
        if (c.achados.isEmpty()) rec.answer(ui::vbOK);
        // The words are UTF-8 in the source; read as Latin-1, the "É" of "ELÉTR" would turn into
        // two other characters and match nothing.
        e->txtdFonteConsl->typeText(QString::fromUtf8(c.palavra) + "\n");
        // After a search without results the list must be empty, not still showing the previous
        // matches.
        EXPECT_EQ(itens(e->lstdFonte), c.achados);
        if (c.achados.isEmpty()) {
            EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Fonte inexistente para esta procura"));
        } else {
            EXPECT_EQ(e->lstdFonte->ListIndex(), 0);
        }
    }
    // Back to quick search: the whole list again.
    e->OptPesquisaFonte[0]->setValue(true);
    // The three dictionary sources plus the memorial's own 999001; the other memorial's machine
    // stays out here too.
    EXPECT_EQ(e->lstdFonte->ListCount(), 4);

    // Materials: the word applies to every material offered (codes 1001 to 1299 included).
    e->OptPesquisaMatrl[1]->setValue(true);
    e->txtdMatrlConsl->typeText(QStringLiteral("cal\n"));
    EXPECT_EQ(itens(e->lstdMatrl), (QStringList{"Cal própria", "Cal virgem"}));
    rec.answer(ui::vbOK);
    e->txtdMatrlConsl->setText(QString());
    e->txtdMatrlConsl->typeText(QStringLiteral("'x\n"));
    EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Material inexistente para esta procura"));
    // A typed apostrophe is turned into a grave accent, and the box shows the changed text after
    // the search.
    EXPECT_EQ(e->txtdMatrlConsl->Text(), QStringLiteral("`x"));
    // Quick search again: dictionary materials by their short description.
    e->OptPesquisaMatrl[0]->setValue(true);
    // "Cal virgem" is now listed as "Cal", while the memorial's own material keeps its full name.
    // "Sem" appears here but not in the keyword results above.
    EXPECT_EQ(itens(e->lstdMatrl), (QStringList{"Areia res.", "Cal", "Cal própria", "Óleo res.", "Sem"}));
}

TEST_F(EntradaTest, ProcessKeywordSearchFindsOrRegistersAProcess) {
    chamine(999, 200);
    processo(99003, 1, 100, 999, 1.0, 5001, 3001, QStringLiteral("Fundição própria"), 200);
    frmFontesPolucAr* e = incluirProcesso();
    ASSERT_NE(e, nullptr);
    e->OptPesquisa[1]->setValue(true);
    // Keyword search has a process list of its own, which takes the place of the quick-search list
    // while the option is on.
    EXPECT_TRUE(e->lstdProces2->isVisible());
    EXPECT_FALSE(e->lstdProces->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), e->txtdProces);

    // Found: the dictionary's and the memorials' own processes; a double click takes one.
    e->txtdProces->typeText(QStringLiteral("FUNDI\n"));
    processar();
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(itens(e->lstdProces2), (QStringList{"fundição de ferro", "Fundição própria"}));
    EXPECT_EQ(e->lblMsgGeral->Caption(),
              QStringLiteral("( Digite a palavra-chave e tecle <ENTER> ou selecione com duplo clique )"));
    e->lstdProces2->setListIndex(1);
    e->lstdProces2_DblClick();
    processar();
    EXPECT_EQ(e->txtnprocs->Text(), QStringLiteral("99003"));
    EXPECT_EQ(e->txtdprocs->Text(), QStringLiteral("Fundição própria"));
    // The strip has brought the source column forward. 3960 twips are exactly 264 pixels of 15
    // twips, so no rounding is needed before comparing.
    EXPECT_EQ(ui::twipsWidth(e->lstdFonte), 3960);
    EXPECT_EQ(QApplication::focusWidget(), e->txtdFonteConsl);

    // Not found: registered as a new own process, numbered after the largest, named by the word.
    e->txtdProces->setFocus();
    processar();
    // The box still holds the earlier word, which would otherwise become part of the new one.
    e->txtdProces->setText(QString());
    rec.answer(ui::vbYes);
    e->txtdProces->typeText(QStringLiteral("Pintura a pó\n"));
    processar();
    EXPECT_EQ(rec.lastPrompt(),
              QStringLiteral("Processo Inexistente Para Esta Procura. Cadastrar Processo?"));
    // The largest own code is 99003, so the new one is 99004. That process belongs to memorial
    // 200, so the numbering must look beyond the current memorial.
    EXPECT_EQ(e->txtnprocs->Text(), QStringLiteral("99004"));
    EXPECT_EQ(e->txtnprocsident->Text(), QStringLiteral("1"));
    EXPECT_EQ(e->txtdprocs->Text(), QStringLiteral("Pintura a pó"));
    // A newly registered process has its description open for editing, and the focus goes there
    // instead of to the sources as it does for a process that was found.
    EXPECT_FALSE(e->txtdprocs->Locked());
    EXPECT_TRUE(e->cmdOk->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), e->txtdprocs);
    // Leaving the description leads to the sources.
    QTest::keyClick(e->txtdprocs, Qt::Key_End); // the text the program filled starts at the cursor
    e->txtdprocs->typeText(QStringLiteral(" eletrostática"));
    e->txtdFonteConsl->setFocus();
    processar();
    EXPECT_TRUE(e->lstdFonte->isVisible());
    EXPECT_EQ(e->txtdprocs->Text(), QStringLiteral("Pintura a pó eletrostática"));
}

TEST_F(EntradaTest, ALongProcessKeywordBecomesNoLongerADescriptionThanTheColumnHolds) {
    chamine(999, 200);
    frmFontesPolucAr* e = incluirProcesso();
    ASSERT_NE(e, nullptr);
    e->OptPesquisa[1]->setValue(true);
    rec.answer(ui::vbYes);
    // The word has 8 + 292 = 300 characters. The description keeps the first 100, the 8 of
    // "Pintura " and 92 of the x's, and drops the rest.
    e->txtdProces->typeText(QStringLiteral("Pintura ") + QString(292, QLatin1Char('x')) + "\n");
    processar();
    EXPECT_EQ(rec.lastPrompt(),
              QStringLiteral("Processo Inexistente Para Esta Procura. Cadastrar Processo?"));
    EXPECT_EQ(e->txtdprocs->Text(),
              QStringLiteral("Pintura ") + QString(92, QLatin1Char('x'))); // DPROCS: 100
}

TEST_F(EntradaTest, EquipmentIsPickedByFirstLetters) {
    chamine(999);
    processo(1010, 1, 100);
    frmFontesPolucArConsl* l = abrirLista();
    // The operation must be chosen before the include button is clicked, since it decides what the
    // entry window opens for: here equipment, so the focus starts in the equipment box and not in
    // the process box.
    l->optOperacao[4]->setValue(true);
    l->cmdIncluir->click();
    processar();
    frmFontesPolucAr* e = entrada();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), e->txtdECPConsl);
    EXPECT_FALSE(e->cmdOk->isEnabled());
    // Enter with an empty box picks nothing.
    e->txtdECPConsl->typeText(QStringLiteral("\n"));
    EXPECT_EQ(e->txtnECP->Text(), QString());
    e->txtdECPConsl->typeText(QStringLiteral("LAV\n"));
    processar();
    EXPECT_EQ(e->txtnECP->Text(), QStringLiteral("30"));
    EXPECT_EQ(e->txtdECP->Text(), QStringLiteral("Lavador de gases"));
    // Once the equipment is taken its pick area closes. The entry can then be confirmed or
    // cancelled, but the close button is off until one of the two is done.
    EXPECT_FALSE(e->fraECP1->isVisible());
    EXPECT_TRUE(e->cmdOk->isEnabled());
    EXPECT_TRUE(e->cmdCancelar->isEnabled());
    EXPECT_FALSE(e->cmdfechar->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), e->txtnSeqncECP);
    // "&Cancelar" drops the entry and goes back to the list.
    e->cmdCancelar->click();
    processar();
    // Cancelling must destroy the entry window, bring the list window back and leave no row in
    // ARECP, even though an equipment had already been picked.
    EXPECT_EQ(entrada(), nullptr);
    EXPECT_NE(lista(), nullptr);
    EXPECT_EQ(contar("ARECP"), 0);
}

} // namespace
} // namespace airtest
