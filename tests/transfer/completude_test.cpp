// A memorial taken through the windows the sequence offers it, as a user takes it: from
// "Preenchimento do Memorial" and the chooser's "&Continuar" to the delivery's "&Fechar". One
// whose request names a company situation is offered the registration and the delivery only: with
// its delivery it is complete, "Tela inicial" finds nothing missing in it, and it is exported and
// imported again. One whose water balance captures 1 m³/d more than it uses is not complete, and
// the chooser does not offer to export it.
#include "tests/transfer/janelas_fixture.h"

#include "tests/transfer/transfer_fixture.h"

using namespace janelastest;

namespace {

const QString kOferta = QStringLiteral("Deseja gerar o disquete ?");

constexpr int kMunicipio = 123;
constexpr int kSequencia = 45;

struct Caso {
    const char* nome;
    int situacao;        // NSITCA of the request, 0 when it names none
    double desigualdade; // water captured beyond water used (m³/d), in a memorial of every section
    bool completo;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

const Caso kCasos[] = {
    {"situacao4", 4, 0, true},   {"situacao50", 50, 0, true}, {"situacao57", 57, 0, true},
    {"situacao58", 58, 0, true}, {"situacao59", 59, 0, true}, {"balancoDesigual", 0, 1, false},
};

class CompletudeTest : public ComPrograma<::testing::TestWithParam<Caso>> {
  protected:
    // The memorial as its request and registration left it (the registration marks it complete),
    // without its delivery. With a company situation, no row of the windows the sequence skips;
    // without one, a memorial whose answers ask for water, every section filled, the balance's
    // captured water `desigualdade` above the water used.
    void memorial(const Caso& c) {
        testsupport::Memoriais db(menu->mBanco);
        transfertest::memorialCompleto(db, kMunicipio, kSequencia);
        // An activity whose fee the delivery knows.
        db.exec("UPDATE EMPRS SET CIBGE=2121100001, DATIVD=(SELECT DCNAE FROM CNAE WHERE NNIVEL=4 AND "
                "CCNAE=2121100 AND NSEQNC=1) WHERE NMUNCP=? AND NSEQNC=?",
                {kMunicipio, kSequencia});
        const dao::Params chave{kMunicipio, kSequencia};
        db.exec("DELETE FROM ENTRG WHERE NMUNCP=? AND NSEQNC=?", chave);
        if (c.situacao != 0) {
            for (const char* tabela : {"MATRIPRIMAPRODT", "MAQNAEQUPM", "RESDUDESTN", "RESDU"})
                db.exec(
                    QStringLiteral("DELETE FROM %1 WHERE NMUNCP=? AND NSEQNC=?").arg(QLatin1String(tabela)),
                    chave);
            db.exec("UPDATE EMPRSQUEST SET NSITCA=? WHERE NMUNCP=? AND NSEQNC=?",
                    {c.situacao, kMunicipio, kSequencia});
            db.exec("UPDATE EMPRSINVNT SET CCLASFKESTRO=? WHERE NMUNCP=? AND NSEQNC=?",
                    {c.situacao, kMunicipio, kSequencia});
        } else {
            // Question 13 asks for water alone.
            db.exec("UPDATE EMPRSQUEST SET SQUEST02=0, SQUEST04=0, SQUEST13=1 WHERE NMUNCP=? AND NSEQNC=?",
                    chave);
            // The water used in industry (line 32): no sanitary line the window derives again.
            db.balanco(kMunicipio, kSequencia, 1, 10 + c.desigualdade);
            db.balanco(kMunicipio, kSequencia, 32, 10);
        }
        db.exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=? AND NSEQNC=?", chave);
    }

    int situacao() const {
        dao::Recordset rs = menu->mBanco->OpenRecordset(
            QStringLiteral("SELECT CSITCA FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?"), {kMunicipio, kSequencia});
        return rs.EOF_() || rs.Fields(0).isEmptyOrNull() ? -1 : int(rs.Fields(0).toLongLong());
    }

    // Presses a button of the active window and lets the next one come up.
    void pressionar(const char* janelaAtiva, const char* botao) {
        ASSERT_EQ(ativa(), janelaAtiva);
        ui::Form* f = ui::Forms::activeChild();
        auto* b = f->control<ui::CommandButton>(QString::fromLatin1(botao));
        ASSERT_NE(b, nullptr) << botao;
        b->click();
        testsupport::processEvents();
        ativar();
    }

    // "Entrega do Dossivar": the delivery included, then "&Fechar" (the chooser's offer, when it
    // comes, answered No).
    void entregar(bool oferta) {
        auto* w = janela<frmEntrg>("frmEntrg");
        ASSERT_NE(w, nullptr);
        clicar(w->cmdIncluir);
        escrever(w->txtDNOME, QStringLiteral("ana souza"));
        escrever(w->txtDCARGO, QStringLiteral("diretora"));
        escrever(w->txtNRG, QStringLiteral("123456789"));
        escrever(w->txtnDDD, QStringLiteral("11"));
        escrever(w->txtntelfn, QStringLiteral("24681357"));
        clicar(w->optANEXO[1]);
        caixas.esperar(QStringLiteral("Incluído com Sucesso."));
        clicar(w->cmdOk);
        if (oferta) caixas.esperar(kOferta, ui::vbNo);
        clicar(w->cmdContinuar);
        ativar();
        EXPECT_EQ(ativa(), "frmVTQ");
    }

};

TEST_P(CompletudeTest, TheSequenceTheMemorialFollowsDecidesWhetherItIsCompleteAndExported) {
    const Caso c = GetParam();
    memorial(c);

    // "Preenchimento do Memorial", the chooser's "&Continuar" and the windows it leads to.
    menu->Label3_Click();
    ativar();
    ASSERT_EQ(ativa(), "frmVTQ");
    if (c.situacao != 0) {
        ASSERT_NO_FATAL_FAILURE(pressionar("frmVTQ", "cmdContinuar"));
        ASSERT_NO_FATAL_FAILURE(pressionar("frmVTQCadast", "cmdfechar"));
    } else {
        ASSERT_NO_FATAL_FAILURE(pressionar("frmVTQ", "cmdContinuar"));
        ASSERT_NO_FATAL_FAILURE(pressionar("frmMateriaPrimaConsl", "cmdContinuar"));
        ASSERT_NO_FATAL_FAILURE(pressionar("frmMateriaPrimaConsl", "cmdContinuar"));
        ASSERT_NO_FATAL_FAILURE(pressionar("frmMaqnsEqptosConsl", "cmdContinuar"));
        ASSERT_NO_FATAL_FAILURE(pressionar("frmResduConsl", "cmdContinuar"));
        // A balance its rules refuse opens altering, to be mended: left as it is by "Cancelar".
        if (c.desigualdade) {
            ASSERT_NO_FATAL_FAILURE(pressionar("frmBalancHidrc", "cmdCancl"));
        }
        ASSERT_NO_FATAL_FAILURE(pressionar("frmBalancHidrc", "cmdContn"));
        ASSERT_NO_FATAL_FAILURE(pressionar("frminvntaguar", "cmdContn"));
    }
    ASSERT_EQ(ativa(), "frmEntrg");
    ASSERT_NO_FATAL_FAILURE(entregar(c.completo));
    EXPECT_TRUE(caixas.pendentes().isEmpty()) << caixas.pendentes().join('\n').toStdString();
    if (!c.completo) {
        EXPECT_EQ(situacao(), 0);
        return;
    }
    EXPECT_EQ(situacao(), 1);

    // "Tela inicial": nothing is missing, the status stays.
    auto* chooser = janela<frmVTQ>("frmVTQ");
    ASSERT_NE(chooser, nullptr);
    clicar(chooser->cmdVoltar);
    testsupport::processEvents();
    EXPECT_EQ(situacao(), 1);

    // "Geração do Disquete" from the main menu.
    QTemporaryDir disquete;
    menu->Label12_Click();
    int linha = 1;
    while (linha < menu->fgrVTQ->Rows() && menu->fgrVTQ->TextMatrix(linha, 0).toInt() != kMunicipio)
        ++linha;
    ASSERT_LT(linha, menu->fgrVTQ->Rows());
    EXPECT_EQ(menu->fgrVTQ->TextMatrix(linha, 3).toStdString(), "A EXPORTAR");
    menu->fgrVTQ->setRow(linha);
    menu->Command2_Click();
    ASSERT_FALSE(menu->Picture6->isHidden()) << "the export panel did not open";
    menu->Dir1->setPath(disquete.path());
    caixas.esperar(kExportada).esperar(kFormulario, ui::vbNo);
    menu->cmdExportar_Click();
    EXPECT_TRUE(caixas.pendentes().isEmpty()) << caixas.pendentes().join('\n').toStdString();
    ASSERT_EQ(QDir(disquete.path()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(situacao(), 2);

    // Its file imported into a fresh database: taken, and the memorial not incomplete there.
    fecharPrograma();
    testsupport::ProgramFolder nova;
    abrirPrograma();
    frmImportacao* dialogo = transfertest::abrirComPasta(*menu, disquete.path());
    caixas.esperar(kContinuar, ui::vbYes).esperar(kConcluida);
    dialogo->cmdImprt_Click();
    dialogo->cmdfechr_Click();
    EXPECT_TRUE(caixas.pendentes().isEmpty()) << caixas.pendentes().join('\n').toStdString();
    const int importada = situacao();
    EXPECT_TRUE(importada == 1 || importada == 2) << importada;
}

INSTANTIATE_TEST_SUITE_P(Casos, CompletudeTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
