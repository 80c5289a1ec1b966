// The section road out of the waste and fuel lists, for every section mask, and back.
#include "tests/waste_fuel/waste_fuel_fixture.h"

#include "platform/msgbox.h"

namespace wastefueltest {
namespace {

using SequenciaTest = WasteFuelFixture;

// The mask adds 1 for fuels, 2 for air sources and 4 for water. Continuar opens the first section
// asked for in that order, or frmEntrg when there is none: mask 6 opens frmFontesPolucArConsl, and
// mask 5 opens frmCombustivelConsl because fuels come before water.
TEST_F(SequenciaTest, ContinuarFromTheWasteListShowsTheNextSectionOfTheStoredRoad) {
    const QString esperado[8] = {"frmEntrg",           "frmCombustivelConsl", "frmFontesPolucArConsl",
                                 "frmCombustivelConsl", "frmBalancHidrc",      "frmCombustivelConsl",
                                 "frmFontesPolucArConsl", "frmCombustivelConsl"};
    for (int mascara = 0; mascara < 8; ++mascara) {
        respostas(mascara);
        auto* lista = mostrar<frmResduConsl>("frmResduConsl");
        lista->cmdContinuar->click();
        processar();
        // Checked apart from visiveis, which would also leave out a list that was hidden but still
        // loaded.
        EXPECT_EQ(aberta<frmResduConsl>("frmResduConsl"), nullptr) << mascara;
        EXPECT_EQ(visiveis(), QStringList{esperado[mascara]}) << mascara;
        // A window left open would show up in visiveis and spoil the next mask's comparison.
        fecharJanelas();
    }
}

TEST_F(SequenciaTest, ContinuarFromTheFuelListFollowsTheStoredRoad) {
    // Even masks do not ask for fuels, so from here they lead nowhere: the list closes and no
    // child window is left showing. Mask 7 goes on to air, ahead of water.
    const char* esperado[8] = {nullptr, "frmEntrg", nullptr, "frmFontesPolucArConsl", nullptr, "frmBalancHidrc",
                               nullptr, "frmFontesPolucArConsl"};
    for (int mascara = 0; mascara < 8; ++mascara) {
        respostas(mascara);
        auto* lista = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
        lista->cmdContinuar->click();
        processar();
        EXPECT_EQ(aberta<frmCombustivelConsl>("frmCombustivelConsl"), nullptr) << mascara;
        EXPECT_EQ(visiveis(), esperado[mascara] ? QStringList{QLatin1String(esperado[mascara])} : QStringList())
            << mascara;
        fecharJanelas();
    }
}

TEST_F(SequenciaTest, VoltarWalksBackToTheMachineListRememberingTheLastLines) {
    residuo(QStringLiteral("A002"), 1);
    residuo(QStringLiteral("K193"), 1);
    combustivel(3, 1);
    estocagem(3, 1, 4, 1, QString());
    auto* combustiveis = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
    combustiveis->cmdVoltar->click();
    processar();
    auto* residuos = aberta<frmResduConsl>("frmResduConsl");
    ASSERT_NE(residuos, nullptr);
    EXPECT_EQ(visiveis(), QStringList{QStringLiteral("frmResduConsl")});
    EXPECT_EQ(residuos->fgrResdu->Row(), 1);
    residuos->cmdVoltar->click();
    processar();
    EXPECT_EQ(visiveis(), QStringList{QStringLiteral("frmMaqnsEqptosConsl")});
    // The line is kept in a global, so it outlasts the window; this 2 is also the row expected
    // below when the list is shown again.
    EXPECT_EQ(gLinhaResdu, 2);
    // Shown again, the waste list selects the line it was left on.
    fecharJanelas();
    residuos = mostrar<frmResduConsl>("frmResduConsl");
    EXPECT_EQ(residuos->fgrResdu->Row(), 2);
}

} // namespace
} // namespace wastefueltest
