// The completion status a delete in the waste and fuel lists leaves an exported memorial, written
// with the delete: 0 when it is left incomplete, 1 (to export again) when it stays complete.
#include "tests/waste_fuel/waste_fuel_fixture.h"

#include "platform/msgbox.h"

namespace wastefueltest {
namespace {

using SituacaoTest = WasteFuelFixture;

// Each case builds a complete memorial, marks it exported, deletes one row through the list window
// and reads the status back from EMPRS. SetUp stores the answers for mask 1, so fuels are asked
// for while air and water are not, and no rows are needed for those two.
TEST_F(SituacaoTest, ADeleteInTheListsMarksTheStatusTheMemorialIsLeftWith) {
    const struct {
        const char* nome;
        const char* janela;
        // Rows stored before the delete. With 2 fuels and 1 waste, deleting a fuel leaves one of
        // each and the status must be 1; with 1 fuel and 2 wastes no fuel is left and it must be
        // 0.
        int combustiveis, residuos;
        qint64 depois;
    } casos[] = {
        {"the only fuel", "frmCombustivelConsl", 1, 2, 0},
        {"one of two fuels", "frmCombustivelConsl", 2, 1, 1},
        {"the only waste", "frmResduConsl", 1, 1, 0},
        {"one of two wastes", "frmResduConsl", 1, 2, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database and one memorial, so the previous case's rows must go
        // before the same keys are inserted again.
        for (const char* t : {"MATRIPRIMAPRODT", "MAQNAEQUPM", "RESDU", "RESDUDESTN", "COMBS", "ENTRG"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Complete with its fuels (the questionnaire asks for them), then exported.
        for (const char* tipo : {"M", "P"})
            exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, "
                 "QMATRIPRIMA, CUNIDDMEDDA) VALUES (150, 15, ?, 1, ?, 10, 2103)",
                 {kData, QString::fromLatin1(tipo)});
        exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, CUNIDDMEDDA, "
             "CUNIDDMEDDA1, DLOCALRESMD) VALUES (150, 15, ?, 1, 1, 1, 3406, 3406, 'Produção')",
             {kData});
        exec("INSERT INTO ENTRG (NMUNCP, NSEQNC, DNOME, DCARGO, NRG, NDDD, NTELFN, IANEXO, NQUANT) VALUES "
             "(150, 15, 'Ana', 'Diretora', 1234567, 11, 24681357, 0, 0)");
        for (int i = 0; i < c.combustiveis; ++i) {
            // The second fuel differs by its code, 5 against 1, so both can be item 1.
            combustivel(i ? 5 : 1, 1);
            estocagem(i ? 5 : 1, 1, 4, 1, QString()); // a drum
        }
        for (int i = 0; i < c.residuos; ++i)
            residuo(i ? QStringLiteral("K193") : QStringLiteral("A002"), 1);
        // No case expects 2, so a delete that left the status untouched would fail the check.
        exec("UPDATE EMPRS SET CSITCA = 2 WHERE NMUNCP = 150");

        rec.clear();
        // Queued before the click, in the order the boxes appear: Yes to confirm, then OK for the
        // success message.
        rec.answer(ui::vbYes).answer(ui::vbOK);
        if (QLatin1String(c.janela) == QLatin1String("frmCombustivelConsl")) {
            auto* lista = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
            ASSERT_NE(lista, nullptr);
            lista->optOperacao[0]->setValue(true);
            linha(lista->fgrCombs, 1);
            lista->cmdExcluir->click();
            EXPECT_EQ(contar("COMBS"), c.combustiveis - 1);
        } else {
            auto* lista = mostrar<frmResduConsl>("frmResduConsl");
            ASSERT_NE(lista, nullptr);
            linha(lista->fgrResdu, 1);
            lista->cmdExcluir->click();
            EXPECT_EQ(contar("RESDU"), c.residuos - 1);
        }
        EXPECT_EQ(rec.lastPrompt(), QStringLiteral("Excluído com Sucesso"));
        EXPECT_EQ(ler("SELECT CSITCA FROM EMPRS WHERE NMUNCP = 150").toLongLong(), c.depois);
        fecharJanelas();
    }
}

} // namespace
} // namespace wastefueltest
