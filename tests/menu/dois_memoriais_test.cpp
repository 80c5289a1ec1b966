// Two memorials in the data-entry frame: a window of one, with typing not yet saved, while the
// chooser reached by "&Arquivo" opens, creates or deletes the other. No window stays to save into a
// memorial it does not show, and the request window shows the memorial it was opened for.
#include "core/globals.h"
#include "core/mdiform.h"
#include "materials/frmMateriaPrima.h"
#include "materials/frmMateriaPrimaConsl.h"
#include "menu/frmVTQ.h"
#include "request/frmObjtv.h"
#include "tests/menu/memoriais.h"
#include "tests/support/events.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/percurso.h"

namespace {

using testsupport::Caixas;

const QDate kData(2024, 3, 15);

class DoisMemoriaisTest : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        testsupport::Memoriais db(gBanco);
        db.memorial(150, 15, QStringLiteral("Metalúrgica Alfa"), 0, 0, {}, kData); // A, row 1
        db.memorial(151, 3, QStringLiteral("Padaria Beta"), 0, 0, {}, kData);      // B, row 2
        exec("UPDATE EMPRSQUEST SET SMICROEPP=0 WHERE NMUNCP=151");
        // The chooser the frame loaded is listed again with these memorials.
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        escolha();
    }

    // "&Arquivo" in the frame: the chooser, shown over whatever windows are open.
    static frmVTQ* escolha() {
        ui::Forms::get<MDIForm1>(QStringLiteral("MDIForm1"))->zMenuArquivo_Click();
        ativar();
        testsupport::processEvents();
        return qobject_cast<frmVTQ*>(ui::Forms::loaded(QStringLiteral("frmVTQ")));
    }
    // A row of the chooser clicked, then one of its buttons.
    static void escolher(int linha, const QString& botao) {
        frmVTQ* w = qobject_cast<frmVTQ*>(ui::Forms::loaded(QStringLiteral("frmVTQ")));
        ASSERT_TRUE(w);
        w->fgrVTQ->setRow(linha);
        w->fgrVTQ_Click();
        QAbstractButton* b = testsupport::botao(w, botao);
        ASSERT_TRUE(b && b->isEnabled()) << botao.toStdString();
        b->click();
        testsupport::processEvents();
        ativar();
    }
    static void digitar(const QString& texto) {
        for (const QChar c : texto)
            testsupport::teclaNoFoco(0, QString(c));
    }
    static void enter() { testsupport::teclaNoFoco(Qt::Key_Return, QStringLiteral("\r")); }

    // Every window of the frame still loaded, the chooser included.
    static QStringList janelas() {
        QStringList n;
        for (const QString& nome : ui::Forms::loadedNames())
            if (ui::Form* f = ui::Forms::loaded(nome); f && f->isMdiChild()) n << nome;
        n.sort();
        return n;
    }
    int materias(int nmuncp, int nseqnc) {
        return int(ler("SELECT count(*) FROM MATRIPRIMAPRODT WHERE NMUNCP=? AND NSEQNC=?", {nmuncp, nseqnc})
                       .toLongLong());
    }
};

// Memorial A, "&Continuar", the raw materials' "&Incluir": "Argila", 555, "Tonelada", not saved;
// then "&Arquivo", memorial B and one of the chooser's buttons. A's windows close, their typing
// dropped: nothing reaches B (nor a deleted memorial, nor A), and what is open shows B.
TEST_F(DoisMemoriaisTest, TheChooserClosesTheWindowsOfTheMemorialItLeaves) {
    const struct {
        const char* botao;
        QStringList janelas; // loaded afterwards
        QStringList caixas;  // besides those of a save
    } casos[] = {
        {"&Alterar", {"frmObjtv"}, {}},
        {"&Continuar", {"frmMateriaPrimaConsl"}, {}},
        {"&Novo", {"frmObjtv"}, {}},
        {"&Excluir", {"frmVTQ"}, {"Confirma a Exclusão ?", "Excluído com Sucesso"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        Caixas caixas;
        caixas.perguntas << QStringLiteral("Confirma a Exclusão ?");
        escolher(1, QStringLiteral("&Continuar"));
        auto* lista = qobject_cast<frmMateriaPrimaConsl*>(ui::Forms::loaded("frmMateriaPrimaConsl"));
        ASSERT_TRUE(lista);
        ASSERT_EQ(lista->txtVTQ->Text(), "150015");
        lista->cmdIncluir->click();
        ativar();
        auto* entrada = qobject_cast<frmMateriaPrima*>(ui::Forms::loaded("frmMateriaPrima"));
        ASSERT_TRUE(entrada);
        ASSERT_TRUE(entrada->txtPesquisa->hasFocus());
        digitar(QStringLiteral("ARG"));
        enter();
        ASSERT_EQ(entrada->txtdMatriPrima->Text(), "Argila");
        digitar(QStringLiteral("555"));
        testsupport::teclaNoFoco(Qt::Key_Tab);
        digitar(QStringLiteral("Tonelada"));
        enter();
        ASSERT_EQ(entrada->txtcSiglaUnidd->Text(), "t");
        ASSERT_TRUE(entrada->cmdOk->isEnabled());

        ASSERT_TRUE(escolha());
        escolher(2, QString::fromUtf8(c.botao));
        // A's entry window, if it were still there, saved by the user.
        if (auto* ainda = qobject_cast<frmMateriaPrima*>(ui::Forms::loaded("frmMateriaPrima"))) {
            ainda->cmdOk->click();
            testsupport::processEvents();
        }
        EXPECT_EQ(janelas().join(", ").toStdString(), c.janelas.join(", ").toStdString());
        if (auto* l = qobject_cast<frmMateriaPrimaConsl*>(ui::Forms::loaded("frmMateriaPrimaConsl"))) {
            EXPECT_EQ(l->txtVTQ->Text().toStdString(), "151003");
        }
        EXPECT_EQ(caixas.textos().join(" | ").toStdString(), c.caixas.join(" | ").toStdString());
        EXPECT_EQ(materias(151, 3), 0) << "a row reached memorial B";
        EXPECT_EQ(materias(150, 15), 0);
        EXPECT_EQ(int(ler("SELECT count(*) FROM MATRIPRIMAPRODT").toLongLong()), 0);
        if (QString::fromUtf8(c.botao) == "&Excluir") {
            EXPECT_EQ(int(ler("SELECT count(*) FROM EMPRS WHERE NMUNCP=151").toLongLong()), 0);
            EXPECT_FALSE(gNmuncp == 151 && gNseqnc == 3) << "the deleted memorial is the current one";
            testsupport::Memoriais(gBanco).memorial(151, 3, QStringLiteral("Padaria Beta"), 0, 0, {}, kData);
            exec("UPDATE EMPRSQUEST SET SMICROEPP=0 WHERE NMUNCP=151");
        }
        exec("DELETE FROM MATRIPRIMAPRODT"); // each case on its own
        ui::Forms::unload(QStringLiteral("MDIForm1"));
        testsupport::processEvents();
        ASSERT_TRUE(escolha());
    }
}

// The request window opened by "&Novo" and by "&Alterar" shows the memorial chosen, not what an
// earlier request window of another memorial held ("99" typed into "Nº do Cadastro", another
// memorial's number, its ME/EPP answer).
TEST_F(DoisMemoriaisTest, TheRequestWindowShowsTheMemorialChosen) {
    const struct {
        const char* nome;
        int linhaAntes;       // A's row to alter; 0: "&Novo"
        int linhaDepois;      // B's row to alter; 0: "&Novo"
        const char* cadastro; // "Nº do Cadastro" afterwards
        const char* sequencia;
        bool meEpp, naoMeEpp; // the ME/EPP answer afterwards
    } casos[] = {
        {"Novo, 99 typed, then B altered", 0, 2, "151", "000003", false, true},
        {"A altered, then Novo", 1, 0, "", "", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Caixas caixas;
        escolher(c.linhaAntes ? c.linhaAntes : 1,
                 c.linhaAntes ? QStringLiteral("&Alterar") : QStringLiteral("&Novo"));
        auto* antes = qobject_cast<frmObjtv*>(ui::Forms::loaded("frmObjtv"));
        ASSERT_TRUE(antes);
        if (c.linhaAntes)
            ASSERT_EQ(antes->txtnMuncp->Text(), "150");
        else
            antes->txtnMuncp->setText(QStringLiteral("99"));

        ASSERT_TRUE(escolha());
        escolher(c.linhaDepois ? c.linhaDepois : 1,
                 c.linhaDepois ? QStringLiteral("&Alterar") : QStringLiteral("&Novo"));
        auto* w = qobject_cast<frmObjtv*>(ui::Forms::loaded("frmObjtv"));
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->Visible());
        EXPECT_EQ(w->txtnMuncp->Text().toStdString(), c.cadastro);
        EXPECT_EQ(w->txtnSeqnc->Text().toStdString(), c.sequencia);
        EXPECT_EQ(w->optMEEPPS->Value(), c.meEpp);
        EXPECT_EQ(w->optMEEPPN->Value(), c.naoMeEpp);
        EXPECT_EQ(gNmuncp, c.linhaDepois ? 151 : 0);
        EXPECT_TRUE(caixas.textos().isEmpty()) << caixas.textos().join(" | ").toStdString();
        ui::Forms::unload(QStringLiteral("MDIForm1"));
        testsupport::processEvents();
        ASSERT_TRUE(escolha());
    }
}

} // namespace
