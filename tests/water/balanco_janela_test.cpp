// The water-balance window: what it shows when it opens, its modes and "Cancelar", the
// complement fields and the ways on and back.
#include "tests/water/balanco_fixture.h"

#include "platform/system.h"
#include "tests/support/text_entry.h"

namespace balancotest {
namespace {

using JanelaTest = BalancoFixture;

TEST_F(JanelaTest, OpensWithNothingStoredOfferingOnlyIncluirAndTheSanitaryLines) {
    memorial(10, 40, 2.8);
    frmBalancHidrc* w = abrir();
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Balanço Hídrico"));
    EXPECT_EQ(w->txtVTQ->Text(), QStringLiteral("150015"));
    EXPECT_EQ(w->txtAinfrm->Text(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(w->txtRazaoSocil->Text(), QStringLiteral("Metalúrgica Exemplo Ltda"));
    EXPECT_EQ(w->helpTopic(), QStringLiteral("Manual.chm::/14_balanco_hidrico.htm"));

    EXPECT_EQ(botoes(w), std::string("1000011"));
    EXPECT_FALSE(w->mExisteBalanco);
    EXPECT_FALSE(linhasHabilitadas(w));
    EXPECT_EQ(focado(), std::string("cmdContn"));

    // 50 persons x 0.07 for the sanitary use, the discharge's flow for the sanitary effluent.
    EXPECT_EQ(medias(w), medias({{8, "3,50"}, {13, "2,80"}, {17, "3,5"}, {16, "2,8"}}));

    // Only description, class and mean flow are shown; the sanitary lines are never typed.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ui::Visible(w->Lblcabcl[i]), i < 3) << i;
    for (int i = 0; i < 18; ++i) {
        if (!w->txtqmaxma[i]) continue;
        EXPECT_FALSE(ui::Visible(w->txtqmaxma[i]));
        EXPECT_FALSE(ui::Visible(w->txtqminma[i]));
        EXPECT_EQ(w->txtdepocamaxma[i]->Text(), QStringLiteral("__/__"));
        EXPECT_FALSE(ui::Visible(w->txtdepocaminma[i]));
    }
    EXPECT_FALSE(ui::Enabled(w->txtqmedia[8]));
    EXPECT_FALSE(ui::Enabled(w->txtqmedia[13]));
    ui::ComboBox* classe = w->Cmbdhidrccompmclass[1];
    ASSERT_EQ(classe->ListCount(), 4);
    EXPECT_EQ(classe->List(0), QStringLiteral("1"));
    EXPECT_EQ(classe->List(3), QStringLiteral("4"));
    EXPECT_EQ(classe->ListIndex(), -1);
}

// A stored balance opens read-only; one whose stored sanitary lines are not what the staff and the
// sewage derive (a memorial stored before) opens altering, the lines shown derived, "OK" enabled; so
// does one whose outflow no longer reaches the captured water (a save elsewhere moved line 61).
TEST_F(JanelaTest, OpensAStoredBalanceWithTheSanitaryLinesDerivedAgainReadOnlyUnlessTheyChanged) {
    struct Caso {
        const char* nome;
        double uso, efluente, industrial; // stored lines 31, 61 and 62
        const char* botoes;
        bool linhas;
    } casos[] = {
        {"as derived", 3.5, 2.8, 9.7, "0110011", false},
        {"stale sanitary lines", 9.99, 9.99, 9.7, "0001100", true},
        {"stale effluent only", 3.5, 2.79, 9.7, "0001100", true},
        {"outflow below the captured water", 3.5, 2.8, 5.0, "0001100", true},
    };
    memorial(10, 40, 2.8);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db->exec("DELETE FROM AGUABALNCCOMPM", {});
        db->exec("DELETE FROM AGUABALNCHIDRC", {});
        // Lines of two information dates: the memorial key alone finds them.
        db->balanco(kN, kS, 1, 2.5, kData);
        db->balanco(kN, kS, 2, 10.0, QDate(2023, 1, 2));
        db->balanco(kN, kS, 31, c.uso, kData);
        db->balanco(kN, kS, 61, c.efluente, kData);
        db->balanco(kN, kS, 62, c.industrial, kData);
        db->balanco(kN, kS, 32, 9.0, kData);
        db->exec("INSERT INTO AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, DHIDRCCOMPM, NCLASS) "
                 "VALUES (?,?,?,2,'RIO TIETÊ',3)",
                 {kN, kS, kData});
        frmBalancHidrc* w = abrir();
        EXPECT_TRUE(w->mExisteBalanco);
        EXPECT_EQ(botoes(w), std::string(c.botoes));
        EXPECT_EQ(linhasHabilitadas(w), c.linhas);
        EXPECT_EQ(w->txtqmedia[0]->Text(), QStringLiteral("2,5"));
        EXPECT_EQ(w->txtqmedia[1]->Text(), QStringLiteral("10"));
        EXPECT_EQ(w->txtqmedia[7]->Text(), QStringLiteral("12,5"));
        EXPECT_EQ(w->txtqmedia[8]->Text(), QStringLiteral("3,50"));
        EXPECT_EQ(w->txtqmedia[13]->Text(), QStringLiteral("2,80"));
        EXPECT_EQ(w->txtqmedia[17]->Text(), QStringLiteral("12,5"));
        EXPECT_EQ(w->Cmbdhidrccompm[1]->Text(), QStringLiteral("RIO TIETÊ"));
        EXPECT_EQ(w->Cmbdhidrccompmclass[1]->Text(), QStringLiteral("3"));
        ui::Forms::unload(QStringLiteral("frmBalancHidrc"));
    }
}

TEST_F(JanelaTest, AMemorialWithoutRegistrationOrDischargeLeavesTheSanitaryLinesEmpty) {
    db->memorial(kN, kS, QStringLiteral("Metalúrgica Exemplo Ltda"), 1, 0, {}, kData);
    db->exec("DELETE FROM EMPRSINVNT", {});
    frmBalancHidrc* w = abrir();
    EXPECT_TRUE(rec.shown().isEmpty());
    EXPECT_EQ(w->txtqmedia[8]->Text(), QString());
    EXPECT_EQ(w->txtqmedia[13]->Text(), QString());
    EXPECT_EQ(w->txtqmedia[17]->Text(), QStringLiteral(","));
    EXPECT_EQ(botoes(w), std::string("1000011"));
}

TEST_F(JanelaTest, ModeButtonsAndCancelarInEachMode) {
    memorial(10, 40, 2.8);
    frmBalancHidrc* w = abrir();

    // Including: typed lines are all emptied by "Cancelar", the sanitary lines too.
    clicar(w->cmdInclr);
    EXPECT_EQ(w->mModo, QStringLiteral("Incluir"));
    EXPECT_EQ(botoes(w), std::string("0001100"));
    EXPECT_TRUE(linhasHabilitadas(w));
    EXPECT_EQ(focado(), std::string("txtqmedia(0)"));
    digitar(w, 4, QStringLiteral("7"));
    complemento(w, 2, QStringLiteral("lagoa azul"));
    w->Cmbdhidrccompmclass[1]->setListIndex(1);
    clicar(w->cmdCancl);
    EXPECT_EQ(w->Cmbdhidrccompmclass[1]->ListIndex(), -1);
    EXPECT_EQ(w->Cmbdhidrccompmclass[1]->ListCount(), 4);
    EXPECT_EQ(w->mModo, QStringLiteral("Cancelar"));
    EXPECT_EQ(medias(w), medias(QMap<int, QString>{}));
    EXPECT_EQ(w->Cmbdhidrccompm[2]->Text(), QString());
    EXPECT_EQ(botoes(w), std::string("1000011"));
    EXPECT_FALSE(linhasHabilitadas(w));
    EXPECT_EQ(focado(), std::string("cmdContn"));

    // Altering: "Cancelar" brings the stored balance back.
    db->balanco(kN, kS, 5, 3.5, kData);
    ui::Forms::unload(QStringLiteral("frmBalancHidrc"));
    w = abrir();
    const std::string guardado = medias(w);
    clicar(w->cmdAltrr);
    EXPECT_EQ(botoes(w), std::string("0001100"));
    EXPECT_TRUE(linhasHabilitadas(w));
    digitar(w, 4, QStringLiteral("8"));
    EXPECT_EQ(w->txtqmedia[7]->Text(), QStringLiteral("8,"));
    clicar(w->cmdCancl);
    EXPECT_EQ(medias(w), guardado);
    EXPECT_EQ(botoes(w), std::string("0110011"));

    // Deleting: the rows stay disabled and "Cancelar" changes no field.
    clicar(w->cmdExclr);
    EXPECT_EQ(w->mModo, QStringLiteral("Excluir"));
    EXPECT_EQ(botoes(w), std::string("0001100"));
    EXPECT_FALSE(linhasHabilitadas(w));
    EXPECT_EQ(focado(), std::string("cmdCancl"));
    clicar(w->cmdCancl);
    EXPECT_EQ(medias(w), guardado);
    EXPECT_EQ(botoes(w), std::string("0110011"));
    EXPECT_TRUE(rec.shown().isEmpty());
    EXPECT_EQ(linhas(), (QList<Linha>{{5, 3.5}}));
}

TEST_F(JanelaTest, ComplementKeysAndLength) {
    memorial();
    frmBalancHidrc* w = abrir();
    clicar(w->cmdInclr);
    complemento(w, 1, QStringLiteral("d'água|rio"));
    EXPECT_EQ(w->Cmbdhidrccompm[1]->Text().toStdString(), "d`águario");
    // An input method's commit (a dead key's "á"), and the middle button's paste, pass the same
    // keys, and the characters no stored text may hold stay out.
    testsupport::MouseSelection selecao;
    for (const auto entrada : {testsupport::Entry::Composed, testsupport::Entry::MiddleButton}) {
        w->Cmbdhidrccompm[2]->setText(QString());
        testsupport::enter(w->Cmbdhidrccompm[2], entrada, QStringLiteral("d'¬água|\t→rio"), selecao);
        EXPECT_EQ(w->Cmbdhidrccompm[2]->Text().toStdString(), "d`águario") << testsupport::nameOf(entrada);
    }
    w->Cmbdhidrccompm[2]->setText(QString());

    // Thirty characters pass; thirty-one are refused when any complement is left, and the
    // focus goes to the first too long in the order of the lines.
    complemento(w, 15, QString(30, QLatin1Char('x')));
    EXPECT_TRUE(rec.shown().isEmpty());
    w->Cmbdhidrccompm[10]->setText(QString(31, QLatin1Char('u')));
    w->Cmbdhidrccompm[6]->setText(QString(31, QLatin1Char('o')));
    rec.answer(ui::vbOK);
    complemento(w, 2, QStringLiteral("lagoa"));
    EXPECT_EQ(rec.prompts(),
              QStringList{QStringLiteral(
                  "Preenchimento Incorreto. Descrição não pode ter mais de 30 caracteres.")});
    EXPECT_EQ(rec.shown().first().style, ui::vbCritical);
    EXPECT_EQ(rec.shown().first().title, QStringLiteral("VTQ"));
    EXPECT_EQ(focado(), std::string("Cmbdhidrccompm(6)"));
}

struct Volta {
    int secoes;
    const char* janela; // "" = none
};

TEST_F(JanelaTest, VoltarFollowsTheSectionMaskAndContinuarGoesToTheEffluents) {
    memorial();
    const Volta casos[] = {{4, "frmResduConsl"},
                           {5, "frmCombustivelConsl"},
                           {6, "frmFontesPolucArConsl"},
                           {7, "frmFontesPolucArConsl"},
                           {0, ""}};
    for (const Volta& c : casos) {
        SCOPED_TRACE(c.secoes);
        frmBalancHidrc* w = abrir(c.secoes);
        clicar(w->cmdVoltr);
        QCoreApplication::processEvents();
        EXPECT_EQ(janela(), nullptr);
        for (const char* nome : {"frmResduConsl", "frmCombustivelConsl", "frmFontesPolucArConsl"}) {
            ui::Form* f = ui::Forms::loaded(QString::fromLatin1(nome));
            EXPECT_EQ(f && f->Visible(), qstrcmp(nome, c.janela) == 0) << nome;
            ui::Forms::unload(QString::fromLatin1(nome));
        }
    }
    frmBalancHidrc* w = abrir();
    clicar(w->cmdContn);
    EXPECT_EQ(janela(), nullptr);
    ui::Form* efluentes = ui::Forms::loaded(QStringLiteral("frminvntaguar"));
    ASSERT_NE(efluentes, nullptr);
    EXPECT_TRUE(efluentes->Visible());
    EXPECT_EQ(contar(QStringLiteral("AGUABALNCHIDRC")), 0);
}

} // namespace
} // namespace balancotest
