// The raw-material and product list and entry windows, driven as the user drives them: the
// searches, the picks, the checks of "&Ok", what is stored, and the road through the sequence.
#include "tests/materials/materials_fixture.h"

#include "menu/frmVTQ.h"
#include "platform/runtime.h"

namespace materialstest {
namespace {

using MateriaPrimaTest = MaterialsFixture;

const QString kIncluido = QStringLiteral("Incluído com Sucesso. Deseja incluir mais?");

// Opens the entry window from the list's "&Incluir".
frmMateriaPrima* incluir(frmMateriaPrimaConsl* l) {
    MaterialsFixture::clicar(l->cmdIncluir);
    MaterialsFixture::ativar();
    return MaterialsFixture::entrada();
}

// From the search box: a quantity typed, the box left, a unit found by its first letters.
void quantidadeEUnidade(frmMateriaPrima* w, const QString& quantidade, const QString& unidade) {
    ASSERT_TRUE(w->txtqMatriPrima->hasFocus());
    MaterialsFixture::digitar(quantidade);
    MaterialsFixture::tecla(Qt::Key_Tab); // leaving the quantity opens the unit search
    ASSERT_TRUE(w->txtPesquisa_Medidas->hasFocus());
    MaterialsFixture::digitar(unidade);
    MaterialsFixture::enter();
}

TEST_F(MateriaPrimaTest, FromTheChooserItemsFoundByTypeAheadAndByKeywordAreStored) {
    ui::Forms::unload(QStringLiteral("frmVTQ")); // listed again with the memorials of the test
    ui::Forms::get(QStringLiteral("frmVTQ"))->Show();
    ativar();
    auto* chooser = janela<frmVTQ>("frmVTQ");
    ASSERT_NE(chooser, nullptr);
    chooser->fgrVTQ->setRow(1);
    clicar(chooser->cmdContinuar);
    ativar();
    frmMateriaPrimaConsl* l = lista();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Caption(), QStringLiteral("Matéria Prima"));
    EXPECT_EQ(l->txtVTQ->Text(), QStringLiteral("150015"));
    EXPECT_FALSE(l->cmdAlterar->isEnabled());

    // By its first letters, picked with Enter.
    frmMateriaPrima* w = incluir(l);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->txtPesquisa->hasFocus());
    digitar(QStringLiteral("ARG"));
    EXPECT_EQ(w->lstdMatriPrima->Text(), QStringLiteral("Argila"));
    enter();
    EXPECT_EQ(w->txtcMatriprima->Text(), QStringLiteral("11010002"));
    EXPECT_EQ(w->txtdMatriPrima->Text(), QStringLiteral("Argila"));
    quantidadeEUnidade(w, QStringLiteral("12.5"), QStringLiteral("quilo"));
    EXPECT_EQ(w->txtqMatriPrima->Text(), QStringLiteral("12,5"));
    EXPECT_EQ(w->txtcSiglaUnidd->Text(), QStringLiteral("kg"));
    EXPECT_TRUE(w->cmdOk->hasFocus());
    rec.answer(ui::vbYes);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{kIncluido});
    // Ready for the next item.
    EXPECT_TRUE(w->txtPesquisa->hasFocus());
    EXPECT_TRUE(w->txtcMatriprima->Text().isEmpty());
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->cmdfechar->isEnabled());

    // By a word inside its description.
    clicar(w->OptPesquisa[1]);
    EXPECT_TRUE(w->txtPesquisa->hasFocus());
    digitar(QStringLiteral("sulf"));
    enter(); // into the result list, which runs the search
    ASSERT_EQ(w->lstdMatriPrima2->ListCount(), 2);
    EXPECT_EQ(w->lstdMatriPrima2->List(0), QStringLiteral("Ácido sulfúrico"));
    EXPECT_EQ(w->lblMsgMatriPrima->Caption(),
              QStringLiteral("( Digite a palavra-chave e tecle <ENTER> ou selecione com duplo clique )"));
    enter();
    EXPECT_EQ(w->txtcMatriprima->Text(), QStringLiteral("22010001"));
    quantidadeEUnidade(w, QStringLiteral("3"), QStringLiteral("litro"));
    rec.clear();
    rec.answer(ui::vbNo);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{kIncluido});
    ativar();

    // Back in the list with the row just included selected.
    EXPECT_EQ(entrada(), nullptr);
    l = lista();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->fgrProdt->Rows(), 3);
    EXPECT_EQ(l->fgrProdt->TextMatrix(l->fgrProdt->Row(), 0), QStringLiteral("22010001"));
    EXPECT_EQ(l->fgrProdt->TextMatrix(1, 1), QStringLiteral("Ácido sulfúrico"));
    EXPECT_EQ(l->fgrProdt->TextMatrix(2, 2), QStringLiteral("12,5"));
    EXPECT_EQ(l->fgrProdt->TextMatrix(2, 3), QStringLiteral("kg"));
    EXPECT_TRUE(gUltCmatriprima.isEmpty());
    EXPECT_EQ(ler("SELECT QMATRIPRIMA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=11010002 AND IMATRIPRIMAPRODT='M' "
                  "AND NMUNCP=150 AND NSEQNC=15 AND AINFRM=?",
                  {kData})
                  .toDouble(),
              12.5);
    EXPECT_EQ(ler("SELECT CUNIDDMEDDA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=22010001").toLongLong(), 1202);
    EXPECT_EQ(ler("SELECT DMATRIPRIMA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=22010001").toString(), QString());
}

} // namespace
} // namespace materialstest
