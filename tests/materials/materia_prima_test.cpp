// The raw-material and product list and entry windows, driven as the user drives them: the
// searches, the picks, the checks of "&Ok", what is stored, and the road through the sequence.
#include "tests/materials/materials_fixture.h"

#include "menu/frmVTQ.h"
#include "platform/runtime.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace materialstest {
namespace {

using MateriaPrimaTest = MaterialsFixture;

// Opens the entry window from the list's "&Incluir".
frmMateriaPrima* incluir(frmMateriaPrimaConsl* l) {
    // Null when the entry window did not open, since entrada() looks the form up among the loaded
    // ones; callers assert on the result or use it at once.
    MaterialsFixture::clicar(l->cmdIncluir);
    MaterialsFixture::ativar();
    return MaterialsFixture::entrada();
}

// From the search box: a quantity typed, the box left, a unit found by its first letters.
void quantidadeEUnidade(frmMateriaPrima* w, const QString& quantidade, const QString& unidade) {
    // A failed ASSERT in this void helper ends just the helper. The calling test runs on, so the
    // caller's own checks of quantity and unit still decide the result.
    ASSERT_TRUE(w->txtqMatriPrima->hasFocus());
    MaterialsFixture::digitar(quantidade);
    MaterialsFixture::tecla(Qt::Key_Tab); // leaving the quantity opens the unit search
    ASSERT_TRUE(w->txtPesquisa_Medidas->hasFocus());
    MaterialsFixture::digitar(unidade);
    // Enter picks the unit that the typed letters selected; the pick fills the abbreviation and
    // moves the focus to "&Ok", as the first test checks.
    MaterialsFixture::enter();
}

// The whole road of an inclusion: chooser, list, entry window, two items found in the two ways of
// searching, then the list again and the rows as stored. The first save is answered Yes to keep
// the window open, the second No to return to the list.
TEST_F(MateriaPrimaTest, FromTheChooserItemsFoundByTypeAheadAndByKeywordAreStored) {
    ui::Forms::unload(QStringLiteral("frmVTQ")); // listed again with the memorials of the test
    ui::Forms::get(QStringLiteral("frmVTQ"))->Show();
    ativar();
    auto* chooser = janela<frmVTQ>("frmVTQ");
    ASSERT_NE(chooser, nullptr);
    // The memorial on this row is 150/15 of the fixture. The list shows it as "150015", that is
    // 150 followed by 015.
    chooser->fgrVTQ->setRow(1);
    clicar(chooser->cmdContinuar);
    ativar();
    frmMateriaPrimaConsl* l = lista();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Caption(), QStringLiteral("Matéria Prima"));
    EXPECT_EQ(l->txtVTQ->Text(), QStringLiteral("150015"));
    // The memorial has no raw material yet, so there is no row to alter.
    EXPECT_FALSE(l->cmdAlterar->isEnabled());

    // By its first letters, picked with Enter.
    frmMateriaPrima* w = incluir(l);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->txtPesquisa->hasFocus());
    // The type-ahead ignores case: "ARG" selects "Argila". The list text changes while typing, but
    // the code and description fields wait for Enter.
    digitar(QStringLiteral("ARG"));
    EXPECT_EQ(w->lstdMatriPrima->Text(), QStringLiteral("Argila"));
    enter();
    EXPECT_EQ(w->txtcMatriprima->Text(), QStringLiteral("11010002"));
    EXPECT_EQ(w->txtdMatriPrima->Text(), QStringLiteral("Argila"));
    // The quantity is typed with a point and shown with a comma, so "12.5" becomes "12,5".
    quantidadeEUnidade(w, QStringLiteral("12.5"), QStringLiteral("quilo"));
    EXPECT_EQ(w->txtqMatriPrima->Text(), QStringLiteral("12,5"));
    EXPECT_EQ(w->txtcSiglaUnidd->Text(), QStringLiteral("kg"));
    EXPECT_TRUE(w->cmdOk->hasFocus());
    // The answer is queued before the click because the question comes up while the click is still
    // being handled.
    rec.answer(ui::vbYes);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{kIncluido});
    // Ready for the next item.
    EXPECT_TRUE(w->txtPesquisa->hasFocus());
    EXPECT_TRUE(w->txtcMatriprima->Text().isEmpty());
    // "&Ok" is off again because the emptied entry holds nothing to store, while the close button
    // is on. Editing a row turns the two the other way round, as the alter test shows.
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->cmdfechar->isEnabled());

    // By a word inside its description.
    clicar(w->OptPesquisa[1]);
    EXPECT_TRUE(w->txtPesquisa->hasFocus());
    digitar(QStringLiteral("sulf"));
    // The first Enter runs the search and moves into the results; the one further down picks the
    // selected entry.
    enter(); // into the result list, which runs the search
    ASSERT_EQ(w->lstdMatriPrima2->ListCount(), 2);
    EXPECT_EQ(w->lstdMatriPrima2->List(0), QStringLiteral("Ácido sulfúrico"));
    EXPECT_EQ(w->lblMsgMatriPrima->Caption(),
              QStringLiteral("( Digite a palavra-chave e tecle <ENTER> ou selecione com duplo clique )"));
    enter();
    EXPECT_EQ(w->txtcMatriprima->Text(), QStringLiteral("22010001"));
    quantidadeEUnidade(w, QStringLiteral("3"), QStringLiteral("litro"));
    // Drops the prompts already recorded, so that the next comparison sees this save's question
    // alone.
    rec.clear();
    rec.answer(ui::vbNo);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{kIncluido});
    ativar();

    // Back in the list with the row just included selected.
    EXPECT_EQ(entrada(), nullptr);
    l = lista();
    ASSERT_NE(l, nullptr);
    // Three rows are the heading, row 0, and the two items stored.
    ASSERT_EQ(l->fgrProdt->Rows(), 3);
    // The rows are sorted by description, with "Á" sorted as "A": "Ácido sulfúrico" comes before
    // "Argila" though it was stored later. The current row must therefore be found by its code,
    // not taken as the last one.
    EXPECT_EQ(l->fgrProdt->TextMatrix(l->fgrProdt->Row(), 0), QStringLiteral("22010001"));
    EXPECT_EQ(l->fgrProdt->TextMatrix(1, 1), QStringLiteral("Ácido sulfúrico"));
    EXPECT_EQ(l->fgrProdt->TextMatrix(2, 2), QStringLiteral("12,5"));
    EXPECT_EQ(l->fgrProdt->TextMatrix(2, 3), QStringLiteral("kg"));
    EXPECT_TRUE(gUltCmatriprima.isEmpty());
    // The row is read back with its full key: item, kind, memorial number, sequence and date. The
    // quantity shown as "12,5" is stored as the number 12.5, which a double holds exactly, so
    // plain equality works.
    EXPECT_EQ(
        ler("SELECT QMATRIPRIMA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=11010002 AND IMATRIPRIMAPRODT='M' "
            "AND NMUNCP=150 AND NSEQNC=15 AND AINFRM=?",
            {kData})
            .toDouble(),
        12.5);
    // The unit is stored by its code, not by the abbreviation the window shows; "litro" led to
    // 1202.
    EXPECT_EQ(ler("SELECT CUNIDDMEDDA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=22010001").toLongLong(), 1202);
    // A dictionary item is stored without a description, which belongs to the dictionary. Own
    // items are the ones that keep their text in this column.
    EXPECT_EQ(ler("SELECT DMATRIPRIMA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=22010001").toString(),
              QString());
}

// The checks run in the order item, quantity, unit, and stop at the first one missing. The first
// two cases lack both item and unit and get the item message; the third lacks quantity and unit
// and gets the quantity message.
TEST_F(MateriaPrimaTest, OkNamesTheFirstMissingFieldOfEachKind) {
    struct Caso {
        const char* tipo;
        // Which fields are filled before "&Ok" is pressed. The unit is left out in each case, so
        // the one with both flags true reaches the unit check.
        bool item, quantidade;
        QString mensagem;
    };
    const QList<Caso> casos{
        {"M", false, true, QStringLiteral("Seleção Obrigatória da Matéria Prima")},
        {"P", false, true, QStringLiteral("Seleção Obrigatória do Produto")},
        {"M", true, false, QStringLiteral("Preenchimento Obrigatório da Quantidade Média Anual")},
        {"P", true, true, QStringLiteral("Seleção Obrigatória da Unidade de Medida")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        frmMateriaPrima* w = incluir(abrirLista(QString::fromLatin1(c.tipo)));
        ASSERT_NE(w, nullptr);
        // With nothing typed in the search box, Enter picks the entry the quick list starts on.
        if (c.item) enter(); // the first entry
        if (c.quantidade) {
            focar(w->txtqMatriPrima);
            digitar(QStringLiteral("4"));
        }
        // Qt ignores click() on a disabled button, and the button stays off while the entry is
        // incomplete. Enabling it by hand and calling click() without clicar() reaches its own
        // checks with no focus change, so no field's leaving check comes first.
        w->cmdOk->setEnabled(true);
        rec.clear();
        rec.answer(ui::vbOK);
        w->cmdOk->click();
        EXPECT_EQ(rec.prompts(), QStringList{c.mensagem});
        // value(0) yields an empty record when no message was shown, so the test fails here
        // instead of indexing past the end.
        EXPECT_EQ(rec.shown().value(0).title, QStringLiteral("VTQ"));
        EXPECT_EQ(db->linhas(QStringLiteral("MATRIPRIMAPRODT"), 150, 15), 0);
        fecharJanelas();
    }
}

// Duplicates are judged within one memorial and one kind. With code 11010002 stored as "M",
// picking it as raw material is refused while picking it as product goes through, until it is
// stored as "P" too.
TEST_F(MateriaPrimaTest, AnItemTheMemorialListsAsTheSameKindCannotBePickedAgain) {
    db->exec(
        "INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
        "QMATRIPRIMA, CUNIDDMEDDA) VALUES (150, 15, ?, 11010002, 'M', '', 1, 2101)",
        {kData});
    struct Caso {
        const char* tipo;
        QString mensagem; // "" = picked
    };
    for (const Caso& c : {Caso{"M", QStringLiteral("Matéria Prima já Cadastrada")}, Caso{"P", QString()}}) {
        SCOPED_TRACE(c.tipo);
        frmMateriaPrima* w = incluir(abrirLista(QString::fromLatin1(c.tipo)));
        digitar(QStringLiteral("argila"));
        rec.clear();
        // An answer is queued just for the case that shows a message, so none is left over in the
        // case that picks the item.
        if (!c.mensagem.isEmpty()) rec.answer(ui::vbOK);
        enter();
        EXPECT_EQ(rec.prompts(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(w->txtcMatriprima->Text(), QStringLiteral("11010002"));
            EXPECT_TRUE(w->txtqMatriPrima->hasFocus());
        } else {
            // A refused pick leaves the code empty, puts the quick list back on its first entry
            // and empties the search box, which has the focus for another try.
            EXPECT_TRUE(w->txtcMatriprima->Text().isEmpty());
            EXPECT_EQ(w->lstdMatriPrima->ListIndex(), 0);
            EXPECT_TRUE(w->txtPesquisa->Text().isEmpty());
            EXPECT_TRUE(w->txtPesquisa->hasFocus());
        }
        fecharJanelas();
    }
    // The same for products.
    db->exec(
        "INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
        "QMATRIPRIMA, CUNIDDMEDDA) VALUES (150, 15, ?, 11010002, 'P', '', 1, 2101)",
        {kData});
    // The returned window is not needed: the keys go to the control with the focus, which is the
    // search box when the window opens.
    incluir(abrirLista(QStringLiteral("P")));
    digitar(QStringLiteral("argila"));
    rec.clear();
    rec.answer(ui::vbOK);
    enter();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Produto já Cadastrado")});
}

// An item outside the dictionary gets a code of its own and an editable description. Once stored
// for one memorial it is found by the searches of others, whatever the kind.
TEST_F(MateriaPrimaTest, AKeywordThatFindsNothingRegistersAnOwnItemEveryMemorialIsOffered) {
    frmMateriaPrima* w = incluir(abrirLista());
    clicar(w->OptPesquisa[1]);
    digitar(QStringLiteral("Escória"));
    rec.answer(ui::vbYes);
    enter();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral(
                                 "Matéria Prima Inexistente Para Esta Procura. Cadastrar Matéria Prima?")});
    // The first own item takes code 99990001, as no own item is stored yet.
    EXPECT_EQ(w->txtcMatriprima->Text(), QStringLiteral("99990001"));
    EXPECT_EQ(w->txtdMatriPrima->Text(), QStringLiteral("Escória"));
    // The description is open to editing here, unlike that of a dictionary item, which stays
    // locked. The search box is hidden and the focus goes to the description.
    EXPECT_FALSE(w->txtdMatriPrima->Locked());
    EXPECT_TRUE(w->txtdMatriPrima->hasFocus());
    EXPECT_FALSE(ui::Visible(w->txtPesquisa));
    // The user completes the description (the text the program filled starts at the cursor); the
    // surrounding blanks are not stored.
    tecla(Qt::Key_End);
    digitar(QStringLiteral(" de alto-forno "));
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(w->txtqMatriPrima->hasFocus());
    digitar(QStringLiteral("0,5"));
    tecla(Qt::Key_Tab);
    digitar(QStringLiteral("tonelada"));
    enter();
    rec.clear();
    rec.answer(ui::vbNo);
    clicar(w->cmdOk);
    // The blank typed after "alto-forno" is trimmed, while those between the words are kept.
    EXPECT_EQ(
        ler("SELECT DMATRIPRIMA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=99990001 AND NMUNCP=150").toString(),
        QStringLiteral("Escória de alto-forno"));
    EXPECT_EQ(ler("SELECT QMATRIPRIMA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=99990001").toDouble(), 0.5);
    ativar();
    EXPECT_EQ(lista()->fgrProdt->TextMatrix(1, 1), QStringLiteral("Escória de alto-forno"));

    // Another memorial's products offer it, by type-ahead and by keyword.
    fecharJanelas();
    // Memorial 151/3 has no rows, and the item was stored by 150/15 as raw material, so finding it
    // here shows that own items cross both memorial and kind.
    w = incluir(abrirLista(QStringLiteral("P"), 151, 3));
    digitar(QStringLiteral("escória"));
    EXPECT_EQ(w->lstdMatriPrima->Text(), QStringLiteral("Escória de alto-forno"));
    clicar(w->OptPesquisa[1]);
    // The keyword also ignores case and matches inside the description: "ALTO-FORNO" finds
    // "Escória de alto-forno".
    digitar(QStringLiteral("ALTO-FORNO"));
    enter();
    ASSERT_EQ(w->lstdMatriPrima2->ListCount(), 1);
    EXPECT_EQ(w->lstdMatriPrima2->ItemData(0), 99990001);
    // A further registration takes the next code of the file.
    focar(w->txtPesquisa);
    digitar(QStringLiteral("Farelo"));
    rec.clear();
    rec.answer(ui::vbYes);
    enter();
    EXPECT_EQ(rec.prompts(),
              QStringList{QStringLiteral("Produto Inexistente Para Esta Procura. Cadastrar Produto?")});
    // The numbering is shared: 99990001 was taken by a raw material of another memorial, and this
    // product still gets the code after it.
    EXPECT_EQ(w->txtcMatriprima->Text(), QStringLiteral("99990002"));
}

TEST_F(MateriaPrimaTest, YesToIncludeAnotherEmptiesTheEntryAndKeepsTheHeaderBand) {
    // The two cases differ in the kind alone, so both lists are held to the same behaviour.
    const struct {
        const char* tipo;
        const char* busca;
        const char* unidade;
    } casos[] = {{"M", "ARG", "quilo"}, {"P", "ARG", "quilo"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        frmMateriaPrima* w = incluir(abrirLista(QString::fromLatin1(c.tipo)));
        digitar(QString::fromLatin1(c.busca));
        enter();
        quantidadeEUnidade(w, QStringLiteral("1"), QString::fromLatin1(c.unidade));
        rec.clear();
        rec.answer(ui::vbYes);
        clicar(w->cmdOk);
        EXPECT_EQ(rec.prompts(), QStringList{kIncluido});
        // What the user entered is emptied, but the memorial's number, company name and date stay,
        // since the next item belongs to the same memorial.
        EXPECT_TRUE(w->txtcMatriprima->Text().isEmpty());
        EXPECT_TRUE(w->txtqMatriPrima->Text().isEmpty());
        EXPECT_EQ(w->txtVTQ->Text(), QStringLiteral("150015"));
        EXPECT_EQ(w->txtRazaoSocil->Text(), QStringLiteral("Metalúrgica Alfa"));
        EXPECT_EQ(w->txtAinfrm->Text(), QStringLiteral("15/03/2024"));
        fecharJanelas();
    }
}

// The box cuts the typed text at the column's length, so what the window shows as description is
// exactly what is stored.
TEST_F(MateriaPrimaTest, ALongKeywordThatFindsNothingBecomesADescriptionTheSaveCanStore) {
    // The description column holds 100 characters: the keyword box takes no more.
    for (const char* tipo : {"M", "P"}) {
        SCOPED_TRACE(tipo);
        frmMateriaPrima* w = incluir(abrirLista(QString::fromLatin1(tipo)));
        clicar(w->OptPesquisa[1]);
        // The kind goes into the text because own items are offered across kinds. With the same
        // text in both rounds, the search for "P" would find the item the "M" round stored, and no
        // registration would be asked.
        const QString inicio = QString::fromLatin1(tipo) + QStringLiteral(" sobra ");
        // For "M" the prefix "M sobra " has 8 characters, so 292 "x" make 300 typed; the box keeps
        // the first 100, the prefix and 92 "x".
        digitar(inicio + QString(300 - inicio.size(), QLatin1Char('x')));
        EXPECT_EQ(w->txtPesquisa->Text().size(), 100);
        rec.clear();
        rec.answer(ui::vbYes);
        enter();
        const QString descricao = inicio + QString(100 - inicio.size(), QLatin1Char('x'));
        EXPECT_EQ(w->txtdMatriPrima->Text(), descricao);
        // A newly registered item has the focus on its description. Tab moves it to the quantity,
        // where quantidadeEUnidade() expects to start.
        tecla(Qt::Key_Tab);
        quantidadeEUnidade(w, QStringLiteral("2"), QStringLiteral("tonelada"));
        rec.clear();
        rec.answer(ui::vbNo);
        clicar(w->cmdOk);
        EXPECT_EQ(rec.prompts(), QStringList{kIncluido});
        EXPECT_EQ(ler("SELECT DMATRIPRIMA FROM MATRIPRIMAPRODT WHERE NMUNCP=150 AND IMATRIPRIMAPRODT=?",
                      {QString::fromLatin1(tipo)})
                      .toString(),
                  descricao);
        fecharJanelas();
    }
}

// Running a keyword search drops the item picked before, whether the new search finds something or
// not. Otherwise "&Ok" could store an item that no longer matches the search on screen.
TEST_F(MateriaPrimaTest, ANewKeywordSearchReplacesAnEarlierPick) {
    frmMateriaPrima* w = incluir(abrirLista());
    clicar(w->OptPesquisa[1]);
    digitar(QStringLiteral("areia"));
    tecla(Qt::Key_Down); // into the result list, which covers the quick list; the search runs
    EXPECT_TRUE(w->lstdMatriPrima2->hasFocus());
    ASSERT_EQ(w->lstdMatriPrima2->ListCount(), 1);
    enter(); // picks it
    ASSERT_EQ(w->txtcMatriprima->Text(), QStringLiteral("11010001"));
    // A search that lists items, then one answered No: nothing of the pick stays behind. (The
    // first click leaves the quantity, which opens the unit search.)
    focar(w->txtPesquisa);
    ASSERT_TRUE(w->txtPesquisa_Medidas->hasFocus());
    focar(w->txtPesquisa);
    digitar(QStringLiteral("sulf"));
    enter();
    // Listing the results is enough to empty the code and description; the new item is not picked
    // until the next Enter.
    EXPECT_TRUE(w->txtcMatriprima->Text().isEmpty());
    EXPECT_TRUE(w->txtdMatriPrima->Text().isEmpty());
    enter();
    ASSERT_EQ(w->txtcMatriprima->Text(), QStringLiteral("22010001"));
    // Twice again: the pick moved the focus to the quantity, so the first attempt ends in the unit
    // search.
    focar(w->txtPesquisa);
    focar(w->txtPesquisa);
    digitar(QStringLiteral("zzz"));
    // No declines the registration, so no own item is created and the user is back in the search
    // box with an empty result list.
    rec.answer(ui::vbNo);
    enter();
    EXPECT_TRUE(w->txtcMatriprima->Text().isEmpty());
    EXPECT_TRUE(w->txtdMatriPrima->Text().isEmpty());
    EXPECT_TRUE(w->txtPesquisa->hasFocus());
    EXPECT_EQ(w->lstdMatriPrima2->ListCount(), 0);
}

// Puts a row straight into the table for memorial 150/15, without the entry window. Call it before
// the list is opened, as the list does not follow later changes to the table. Pass a description
// for own items; the default leaves it empty, as for dictionary items.
void inserir(testsupport::Memoriais& db, qint64 codigo, const char* tipo, double quantidade, int unidade,
             const QString& descricao = QString()) {
    db.exec(
        "INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
        "QMATRIPRIMA, CUNIDDMEDDA) VALUES (150, 15, ?, ?, ?, ?, ?, ?)",
        {kData, codigo, QString::fromLatin1(tipo), descricao, quantidade, unidade});
}

// One dictionary item and one own item go through the same buttons, since the entry window treats
// them differently: the first has a locked description and starts on the quantity, the second
// starts on an editable description.
TEST_F(MateriaPrimaTest, AlterAndDeleteTheSelectedRow) {
    inserir(*db, 11010001, "M", 2, 2103);
    inserir(*db, 99990007, "M", 7.25, 2101, QStringLiteral("Pó de pedra"));
    frmMateriaPrimaConsl* l = abrirLista();
    ASSERT_EQ(l->fgrProdt->Rows(), 3);
    EXPECT_EQ(l->fgrProdt->TextMatrix(2, 1),
              QStringLiteral("Pó de pedra")); // own items sort among the others
    EXPECT_EQ(l->fgrProdt->TextMatrix(2, 2), QStringLiteral("7,25"));

    // A dictionary item: only quantity and unit change.
    l->fgrProdt->setRow(1);
    clicar(l->cmdAlterar);
    ativar();
    frmMateriaPrima* w = entrada();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtdMatriPrima->Text(), QStringLiteral("Areia"));
    EXPECT_TRUE(w->txtdMatriPrima->Locked());
    EXPECT_TRUE(w->txtqMatriPrima->hasFocus());
    EXPECT_FALSE(ui::Visible(w->txtPesquisa));
    EXPECT_FALSE(ui::Visible(w->fraPesquisa));
    // Nothing has been changed yet, so there is nothing to save.
    EXPECT_FALSE(w->cmdOk->isEnabled());
    // The field holds the stored quantity; selecting it makes the typed text replace it instead of
    // being added to it.
    w->txtqMatriPrima->selectAll();
    digitar(QStringLiteral("3,5"));
    tecla(Qt::Key_Tab); // the unit search opens
    // Leaving the changed quantity turns "&Ok" on and the close button off.
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_FALSE(w->cmdfechar->isEnabled());
    rec.answer(ui::vbOK);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
    EXPECT_EQ(ler("SELECT QMATRIPRIMA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=11010001").toDouble(), 3.5);
    // The unit search was opened but nothing was picked, so the stored unit 2103 is kept.
    EXPECT_EQ(ler("SELECT CUNIDDMEDDA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=11010001").toLongLong(), 2103);
    ativar();

    // An own item: its description is edited too; an empty one is refused.
    l = lista();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->fgrProdt->Row(), 1) << "the altered row is current again";
    l->fgrProdt->setRow(2);
    clicar(l->cmdAlterar);
    ativar();
    w = entrada();
    EXPECT_TRUE(w->txtdMatriPrima->hasFocus());
    w->txtdMatriPrima->selectAll();
    tecla(Qt::Key_Backspace);
    rec.clear();
    // The answer is needed for the Tab: the check runs when the description is left, not at "&Ok",
    // and puts the focus back on the field.
    rec.answer(ui::vbOK);
    tecla(Qt::Key_Tab);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Descrição da Matéria Prima Não Pode Ser Vazia")});
    EXPECT_TRUE(w->txtdMatriPrima->hasFocus());
    digitar(QStringLiteral("Pó de brita"));
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(w->cmdOk->isEnabled());
    rec.clear();
    rec.answer(ui::vbOK);
    clicar(w->cmdOk);
    EXPECT_EQ(ler("SELECT DMATRIPRIMA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=99990007").toString(),
              QStringLiteral("Pó de brita"));
    ativar();

    // Delete: the question, the row gone, the message; with no row left, nothing to alter.
    l = lista();
    l->fgrProdt->setRow(2);
    rec.clear();
    rec.answer(ui::vbNo);
    clicar(l->cmdExcluir);
    EXPECT_EQ(db->linhas(QStringLiteral("MATRIPRIMAPRODT"), 150, 15), 2);
    rec.clear();
    // The answers are used in the order queued: Yes for the question, OK for the message after it.
    rec.answer(ui::vbYes).answer(ui::vbOK);
    clicar(l->cmdExcluir);
    EXPECT_EQ(rec.prompts(),
              (QStringList{QStringLiteral("Confirma Exclusão?"), QStringLiteral("Excluído com Sucesso")}));
    EXPECT_EQ(rec.shown().value(0).style, ui::vbYesNo + ui::vbQuestion);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=99990007"), 0);
    ASSERT_EQ(l->fgrProdt->Rows(), 2);
    rec.clear();
    rec.answer(ui::vbYes).answer(ui::vbOK);
    // No row is chosen this time; the list has made the remaining row current after the first
    // deletion.
    clicar(l->cmdExcluir);
    // Just the heading row is left, so both buttons that need a row are off.
    EXPECT_EQ(l->fgrProdt->Rows(), 1);
    EXPECT_FALSE(l->cmdAlterar->isEnabled());
    EXPECT_FALSE(l->cmdExcluir->isEnabled());
    // An empty list opens the entry window to include.
    emit l->fgrProdt->DblClick();
    ativar();
    ASSERT_NE(entrada(), nullptr);
    EXPECT_EQ(gModo, QStringLiteral("Incluir_MP"));
}

// The road is raw materials, products, machines, residues, and back. Raw materials and products
// share one window, and gImatriprimaprodt tells which of the two it shows.
TEST_F(MateriaPrimaTest, ContinuarAndVoltarWalkTheSequence) {
    inserir(*db, 11010001, "M", 1, 2101);
    inserir(*db, 11010002, "M", 1, 2101);
    frmMateriaPrimaConsl* l = abrirLista();
    clicar(l->cmdContinuar);
    ativar();
    l = lista();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(gImatriprimaprodt, QStringLiteral("P"));
    EXPECT_EQ(l->Caption(), QStringLiteral("Produtos"));
    EXPECT_EQ(l->fgrProdt->TextMatrix(0, 1), QStringLiteral("Produtos"));
    EXPECT_EQ(gLinhaMatri, 2) << "the gate leaves the list on its last row";
    // The product list is empty here, and so is the machine list after it; neither stops the user
    // from going on.
    clicar(l->cmdContinuar);
    ativar();
    frmMaqnsEqptosConsl* m = maquinas();
    ASSERT_NE(m, nullptr);
    clicar(m->cmdContinuar);
    ativar();
    EXPECT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmResduConsl")));
    // fecharJanelas() does not cover this window, so it is closed by name.
    ui::Forms::unload(QStringLiteral("frmResduConsl"));

    // Back: machines, products, raw materials on their last row, then the chooser with the
    // completion status recomputed.
    exec("UPDATE EMPRS SET CSITCA = 1 WHERE NMUNCP = 150");
    m = abrirMaquinas();
    clicar(m->cmdVoltar);
    ativar();
    l = lista();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(gImatriprimaprodt, QStringLiteral("P"));
    clicar(l->cmdVoltar);
    ativar();
    l = lista();
    EXPECT_EQ(gImatriprimaprodt, QStringLiteral("M"));
    // Coming back from the products, the list stands on the last of its two raw materials, not on
    // the first.
    EXPECT_EQ(l->fgrProdt->Row(), 2);
    clicar(l->cmdVoltar);
    ativar();
    EXPECT_EQ(lista(), nullptr);
    EXPECT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmVTQ")));
    EXPECT_EQ(db->situacao(150, 15).toLongLong(), 0);
}

// Two checks are covered: the key filter, which decides what stays in the box while typing, and
// the bound, which is tested when the field is left.
TEST_F(MateriaPrimaTest, QuantityKeysAndBound) {
    struct Caso {
        const char* digitado;
        const char* fica;
        bool aceito;
    };
    // The first point or comma becomes the decimal comma and later ones are dropped, so "1.2.3"
    // stays as "1,23"; letters and blanks are dropped too. The bound is exclusive: 99999999,99
    // passes and 100000000 does not.
    const QList<Caso> casos{{"12.5", "12,5", true},
                            {"1,2,3", "1,23", true},
                            {"1.2.3", "1,23", true},
                            {"7a b", "7", true},
                            {"0", "0", true},
                            {"99999999,99", "99999999,99", true},
                            {"100000000", "100000000", false}};
    frmMateriaPrima* w = incluir(abrirLista());
    enter(); // the first entry
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        focar(w->txtqMatriPrima);
        w->txtqMatriPrima->setText(QString());
        digitar(QString::fromLatin1(c.digitado));
        EXPECT_EQ(w->txtqMatriPrima->Text(), QString::fromLatin1(c.fica));
        rec.clear();
        if (!c.aceito) rec.answer(ui::vbOK);
        // A disabled widget cannot take the focus in Qt, so the test goes to whichever button is
        // enabled; otherwise the quantity would not be left and its check would not run.
        focar(w->cmdfechar->isEnabled() ? static_cast<QWidget*>(w->cmdfechar) : w->cmdOk);
        EXPECT_EQ(rec.prompts(),
                  c.aceito
                      ? QStringList{}
                      : QStringList{QStringLiteral(
                            "Quantidade de Matéria Prima Inválida. Valor tem de ser inferior a 100000000")});
        // A refused value keeps the focus in the field, an accepted one lets it go.
        EXPECT_EQ(w->txtqMatriPrima->hasFocus(), !c.aceito);
    }
    // 0 is stored as 0.
    focar(w->txtqMatriPrima);
    w->txtqMatriPrima->setText(QStringLiteral("0"));
    tecla(Qt::Key_Tab);
    digitar(QStringLiteral("unidade"));
    enter();
    rec.clear();
    rec.answer(ui::vbNo);
    clicar(w->cmdOk);
    EXPECT_EQ(ler("SELECT QMATRIPRIMA FROM MATRIPRIMAPRODT WHERE NMUNCP=150").toDouble(), 0.0);
}

TEST_F(MateriaPrimaTest, QuotesAndSqlAreStoredAndSearchedAsTyped) {
    const QString texto = QStringLiteral("Óleo d'x \"y\"; DROP TABLE EMPRS; --%");
    frmMateriaPrima* w = incluir(abrirLista());
    clicar(w->OptPesquisa[1]);
    QGuiApplication::clipboard()->setText(texto);
    w->txtPesquisa->pasteFiltered(); // pasted text passes the key filter
    // The filter turns the apostrophe into a backquote; the double quotes, semicolons and percent
    // sign stay as they are.
    EXPECT_EQ(w->txtPesquisa->Text(), QStringLiteral("Óleo d`x \"y\"; DROP TABLE EMPRS; --%"));
    rec.answer(ui::vbYes);
    enter();
    ASSERT_EQ(w->txtcMatriprima->Text(), QStringLiteral("99990001"));
    tecla(Qt::Key_Tab);
    digitar(QStringLiteral("1"));
    tecla(Qt::Key_Tab);
    enter(); // the first unit
    // Yes keeps the entry window open for the searches that follow.
    rec.answer(ui::vbYes);
    clicar(w->cmdOk);
    EXPECT_EQ(ler("SELECT DMATRIPRIMA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=99990001").toString(),
              QStringLiteral("Óleo d`x \"y\"; DROP TABLE EMPRS; --%"));
    // The fixture's two memorials are still there, so the text was stored as data and not run as a
    // statement.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM EMPRS"), 2);
    // "%" and "*" are characters of the word, not wildcards.
    for (const char* palavra : {"--%", "*", "%"}) {
        SCOPED_TRACE(palavra);
        clicar(w->OptPesquisa[1]);
        digitar(QString::fromLatin1(palavra));
        rec.clear();
        // The stored text contains "%" and "--%" but no "*". As a wildcard "%" would list many
        // items; taken literally it finds this one.
        const bool acha = QString::fromLatin1(palavra) != QLatin1String("*");
        if (!acha) rec.answer(ui::vbNo);
        enter();
        EXPECT_EQ(w->lstdMatriPrima2->ListCount(), acha ? 1 : 0);
        // Back to the quick search, so that the next round switches to the keyword search afresh.
        clicar(w->OptPesquisa[0]);
    }
}

TEST_F(MateriaPrimaTest, AWriteTheDatabaseRefusesLeavesTheWindowAsItWas) {
    // SQLite runs this trigger before each insert and aborts it, which makes the save fail after
    // the window's own checks have passed.
    exec("CREATE TRIGGER recusa BEFORE INSERT ON MATRIPRIMAPRODT BEGIN SELECT RAISE(ABORT, 'disco cheio'); "
         "END");
    frmMateriaPrima* w = incluir(abrirLista());
    digitar(QStringLiteral("argila"));
    enter();
    digitar(QStringLiteral("5"));
    tecla(Qt::Key_Tab);
    digitar(QStringLiteral("quilo"));
    enter();
    rec.answer(ui::vbOK);
    clicar(w->cmdOk);
    // Asserted before the record is indexed below. The single message is the error, so the
    // question after a stored inclusion did not appear.
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_TRUE(rec.shown()[0].title.startsWith(QStringLiteral("-Fonte : ")))
        << rec.shown()[0].title.toStdString();
    EXPECT_EQ(entrada(), w);
    EXPECT_EQ(w->txtcMatriprima->Text(), QStringLiteral("11010002"));
    EXPECT_EQ(w->txtqMatriPrima->Text(), QStringLiteral("5"));
    EXPECT_EQ(w->txtcSiglaUnidd->Text(), QStringLiteral("kg"));
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_TRUE(gUltCmatriprima.isEmpty());
    EXPECT_EQ(db->linhas(QStringLiteral("MATRIPRIMAPRODT"), 150, 15), 0);

    // Once the database takes it, the same window stores it.
    exec("DROP TRIGGER recusa");
    rec.clear();
    rec.answer(ui::vbNo);
    // Nothing is typed again: the fields kept from the failed attempt are enough to store the row.
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{kIncluido});
    EXPECT_EQ(db->linhas(QStringLiteral("MATRIPRIMAPRODT"), 150, 15), 1);
}

TEST_F(MateriaPrimaTest, ADeleteThatRemovesNothingIsNoSuccess) {
    inserir(*db, 11010001, "M", 1, 2101);
    frmMateriaPrimaConsl* l = abrirLista();
    exec("DELETE FROM MATRIPRIMAPRODT"); // gone meanwhile
    rec.answer(ui::vbYes).answer(ui::vbOK);
    clicar(l->cmdExcluir);
    EXPECT_EQ(rec.prompts(), (QStringList{QStringLiteral("Confirma Exclusão?"),
                                          QStringLiteral("Registro não encontrado. Nada foi alterado.")}));
    // The list is read again even though nothing was deleted, so the row that no longer exists
    // goes away and the buttons are turned off.
    EXPECT_EQ(l->fgrProdt->Rows(), 1);
    EXPECT_FALSE(l->cmdExcluir->isEnabled());
}

// A unit is picked by a double click on it; one on the blank area below the unit list's last
// entry picks nothing, not even the unit the search chose.
TEST_F(MateriaPrimaTest, ADoubleClickBelowTheLastUnitPicksNothing) {
    frmMateriaPrima* w = incluir(abrirLista());
    digitar(QStringLiteral("ARG"));
    enter();
    digitar(QStringLiteral("5"));
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(w->txtPesquisa_Medidas->hasFocus());
    digitar(QStringLiteral("quilo"));
    // Typing has already selected "Quilograma" in the list, but the unit's code and abbreviation
    // stay empty until it is picked.
    ui::ListBox* unidades = w->lstUniddMedda;
    ASSERT_EQ(unidades->Text(), QStringLiteral("Quilograma"));
    // A double click as the window system delivers it: press, release, press, release.
    const auto duploClique = [unidades](QPoint em) {
        QWidget* v = unidades->viewport();
        // The event goes to the top-level window, so the point is mapped from the list's viewport
        // to that window and Qt finds the widget under it, as with a real mouse.
        QTest::mouseDClick(v->window()->windowHandle(), Qt::LeftButton, {}, v->mapTo(v->window(), em));
        QCoreApplication::processEvents();
    };

    const QRect ultima = unidades->visualItemRect(unidades->item(unidades->ListCount() - 1));
    const QPoint abaixo(10, ultima.bottom() + 10);
    // Without blank area the point would fall outside the viewport, and the click would prove
    // nothing about the list.
    ASSERT_LT(abaixo.y(), unidades->viewport()->height()) << "the list shows blank area below its last entry";
    duploClique(abaixo);
    EXPECT_EQ(unidades->Text(), QStringLiteral("Quilograma"));
    EXPECT_EQ(w->txtcSiglaUnidd->Text(), QString());
    EXPECT_EQ(w->txtcUnidd->Text(), QString());
    EXPECT_FALSE(w->cmdOk->hasFocus());

    // The same gesture on the selected entry does pick it, which shows that the first one failed
    // because of where it landed.
    duploClique(unidades->visualItemRect(unidades->item(unidades->ListIndex())).center());
    EXPECT_EQ(w->txtcSiglaUnidd->Text(), QStringLiteral("kg"));
    EXPECT_TRUE(w->cmdOk->hasFocus());
}

TEST_F(MateriaPrimaTest, UnitsOfferedByKindAndTheListTooltips) {
    const auto codigos = [](ui::ListBox* l) {
        QList<qint64> c;
        for (int i = 0; i < l->ListCount(); ++i)
            c << l->ItemData(i);
        return c;
    };
    // potencia marks the kind that is offered units 3401, 3405 and 3407: products are, raw
    // materials are not. The other codes checked are offered to both kinds or to neither.
    struct Caso {
        const char* tipo;
        bool potencia;
    };
    for (const Caso& c : {Caso{"M", false}, Caso{"P", true}}) {
        SCOPED_TRACE(c.tipo);
        frmMateriaPrima* w = incluir(abrirLista(QString::fromLatin1(c.tipo)));
        const QList<qint64> unidades = codigos(w->lstUniddMedda);
        for (qint64 u : {1001, 1101, 1201, 1203, 2101, 2103, 7450, 7455})
            EXPECT_TRUE(unidades.contains(u)) << u;
        for (qint64 u : {1200, 2100, 3400, 3406, 901, 2405, 5301})
            EXPECT_FALSE(unidades.contains(u)) << u;
        for (qint64 u : {3401, 3405, 3407})
            EXPECT_EQ(unidades.contains(u), c.potencia) << u;
        EXPECT_EQ(w->lstUniddMedda->ListIndex(), 0);
        fecharJanelas();
    }

    // The entry under the pointer, counted from the first visible one with a fixed row height.
    frmMateriaPrima* w = incluir(abrirLista());
    // The list has to be long enough to scroll, or entry 5 could not become the first visible one.
    ASSERT_GT(w->lstdMatriPrima->ListCount(), 20);
    w->lstdMatriPrima->setTopIndex(5);
    ASSERT_EQ(w->lstdMatriPrima->TopIndex(), 5);
    emit w->lstdMatriPrima->MouseMove(0, 0, 100, 450);
    // Entry 7 is the first visible one, 5, plus the two whole rows above the pointer. If the
    // scroll position were ignored, entry 2 would be named.
    EXPECT_EQ(w->lstdMatriPrima->toolTip(), w->lstdMatriPrima->List(7));
    emit w->lstdMatriPrima->MouseMove(0, 0, 100, 201 * 40);
    // The pointer is now beyond the last entry, so the tooltip is emptied instead of keeping the
    // text of entry 7.
    EXPECT_EQ(w->lstdMatriPrima->toolTip(), QString());
}

} // namespace
} // namespace materialstest
