// The completion status a delete or a save in the material and machine windows leaves the
// memorial, written with the change and shown by the chooser: incomplete after the change, 0;
// complete, 1 even when it had been exported; no change (a declined delete), the status stays.
#include "tests/materials/materials_fixture.h"

#include "menu/frmVTQ.h"
#include "platform/flexgrid.h"

namespace materialstest {
namespace {

class SituacaoTest : public MaterialsFixture {
  protected:
    // Memorial 150/15 complete (its questionnaire asks for no section): a raw material, a
    // product, `maquinas` machines, a solid waste and the delivery, with status `situacao`.
    void completo(const Value& situacao, int maquinas) {
        for (const auto& [codigo, tipo] : {std::pair{11010001, "M"}, std::pair{11010002, "P"}})
            db->exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, "
                     "QMATRIPRIMA, CUNIDDMEDDA) VALUES (150, 15, ?, ?, ?, 1, 2101)",
                     {kData, codigo, QString::fromLatin1(tipo)});
        for (int i = 0; i < maquinas; ++i)
            db->exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, "
                     "CUNIDDMEDDA, CUNIDDMEDDA1, DLOCALRESMD, ISITCA) VALUES (150, 15, ?, ?, 1, 1, 3406, "
                     "3406, 'Galpão', '')",
                     {kData, 101001 + i});
        db->residuo(150, 15, kData);
        db->entrega(150, 15);
        exec("UPDATE EMPRS SET CSITCA = ? WHERE NMUNCP = 150 AND NSEQNC = 15", {situacao});
    }

    // CSITCA of a memorial as stored: its number, or "Null".
    std::string situacao(int n, int s) {
        const Value v = db->situacao(n, s);
        return v.isEmptyOrNull() ? "Null" : std::to_string(v.toLongLong());
    }

    // The chooser shown, as "&Voltar" reaches it: the "Situação" cell of memorial 150/15. A
    // complete memorial is offered for export there, which is declined.
    std::string noEscolhedor(bool completo) {
        fecharJanelas();
        rec.clear();
        if (completo) rec.answer(ui::vbNo);
        ui::Forms::get(QStringLiteral("frmVTQ"))->Show();
        ativar();
        EXPECT_EQ(rec.prompts().join(QLatin1String(" | ")).toStdString(),
                  completo ? "Deseja gerar o disquete ?" : "");
        auto* w = janela<frmVTQ>("frmVTQ");
        if (!w) return "(no chooser)";
        for (int r = 1; r < w->fgrVTQ->Rows(); ++r)
            if (w->fgrVTQ->TextMatrix(r, 0) == QLatin1String("150000015"))
                return w->fgrVTQ->TextMatrix(r, 3).toStdString();
        return "(not listed)";
    }
};

// The machine list's delete: the memorial's only machine, one of two, or a delete declined.
TEST_F(SituacaoTest, AMachineDeletedMarksTheStatusTheMemorialIsLeftWith) {
    const struct {
        const char* nome;
        Value antes;
        int maquinas;
        bool confirma;
        qint64 depois;
        const char* escolhedor;
    } casos[] = {
        {"the only machine of a complete memorial", 1, 1, true, 0, "INCOMPLETO"},
        {"the only machine of an exported memorial", 2, 1, true, 0, "INCOMPLETO"},
        {"one of two machines of an exported memorial", 2, 2, true, 1, "OK"},
        {"one of two machines of a memorial without status", Value::null(), 2, true, 1, "OK"},
        {"a delete declined: nothing changed", 2, 2, false, 2, "EXPORTADO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("DELETE FROM MATRIPRIMAPRODT");
        exec("DELETE FROM MAQNAEQUPM");
        exec("DELETE FROM RESDU");
        exec("DELETE FROM ENTRG");
        completo(c.antes, c.maquinas);
        frmMaqnsEqptosConsl* l = abrirMaquinas();
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(l->fgrMaqnaEqupm->Rows(), c.maquinas + 1);
        rec.clear();
        if (c.confirma)
            rec.answer(ui::vbYes).answer(ui::vbOK);
        else
            rec.answer(ui::vbNo);
        clicar(l->cmdExcluir);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM MAQNAEQUPM"), c.maquinas - (c.confirma ? 1 : 0));
        EXPECT_EQ(situacao(150, 15), std::to_string(c.depois));
        EXPECT_EQ(noEscolhedor(c.depois == 1), c.escolhedor);
        EXPECT_EQ(situacao(151, 3), "0") << "the other memorial is not judged";
        ui::Forms::unload(QStringLiteral("frmVTQ"));
    }
}

// The raw-material list's delete and the machine entry's save, on an exported memorial.
TEST_F(SituacaoTest, ARawMaterialDeletedOrAMachineSavedMarksTheExportedMemorialAgain) {
    // The only raw material: incomplete.
    completo(2, 1);
    frmMateriaPrimaConsl* l = abrirLista();
    ASSERT_EQ(l->fgrProdt->Rows(), 2);
    rec.answer(ui::vbYes).answer(ui::vbOK);
    clicar(l->cmdExcluir);
    EXPECT_EQ(db->linhas(QStringLiteral("MATRIPRIMAPRODT"), 150, 15), 1);
    EXPECT_EQ(situacao(150, 15), "0");
    fecharJanelas();

    // A machine's quantity altered on a complete, exported memorial: back among those to export.
    db->materia(150, 15, 'M', kData);
    exec("UPDATE EMPRS SET CSITCA = 2 WHERE NMUNCP = 150");
    frmMaqnsEqptosConsl* m = abrirMaquinas();
    clicar(m->cmdAlterar);
    ativar();
    frmMaqnsEqptos* w = maquina();
    ASSERT_NE(w, nullptr);
    w->txtqFonte->setText(QStringLiteral("3"));
    w->cmdOk->setEnabled(true);
    rec.clear();
    rec.answer(ui::vbOK);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
    EXPECT_EQ(ler("SELECT QFONTE FROM MAQNAEQUPM WHERE NMUNCP = 150").toLongLong(), 3);
    EXPECT_EQ(situacao(150, 15), "1");
    EXPECT_EQ(noEscolhedor(true), "OK");
}

} // namespace
} // namespace materialstest
