// The whole road of a memorial whose questionnaire asks for every section: from the raw-material
// list, "&Continuar" through every section to the delivery window and back to the chooser, and
// "&Voltar" from the delivery window back through every section.
#include "core/globals.h"
#include "platform/controls.h"
#include "tests/menu/memoriais.h"
#include "tests/support/events.h"
#include "tests/support/frame_fixture.h"

namespace {

// Answers every box No and keeps its text: the road asks nothing but the chooser's offer.
class Perguntas : public ui::MsgBoxHandler {
  public:
    Perguntas() { anterior_ = ui::setMsgBoxHandler(this); }
    ~Perguntas() override { ui::setMsgBoxHandler(anterior_); }
    int msgBox(const QString& prompt, int, const QString&) override {
        textos << prompt;
        return ui::vbNo;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QStringList textos;

  private:
    ui::MsgBoxHandler* anterior_;
};

class PercursoTest : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        testsupport::Memoriais memoriais(gBanco);
        memoriais.deTodasAsSecoes();
        // Its rows as the windows write them (the discharge's discharged flow among them): a
        // memorial the delivery's judge takes as complete.
        memoriais.comoAsJanelas(350, 1);
        // As the registration window leaves them on its way to the raw materials.
        gNmuncp = 350;
        gNseqnc = 1;
        gAinfrm = QDate(2024, 3, 15);
        gDrazaosocil = QStringLiteral("Metalúrgica Exemplo Ltda");
        // The chooser unloads itself when it opens a memorial.
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        testsupport::processEvents();
    }
    static QString ativa() {
        ui::Form* f = ui::Forms::activeChild();
        return f ? f->formName() : QString();
    }
    // Presses a button of the active window, as the user does, and lets the next window come up.
    static void pressionar(const QString& botao) {
        ui::Form* f = ui::Forms::activeChild();
        ASSERT_TRUE(f);
        auto* b = f->control<ui::CommandButton>(botao);
        ASSERT_TRUE(b) << botao.toStdString() << " on " << f->formName().toStdString();
        b->click();
        testsupport::processEvents();
        ativar();
        testsupport::processEvents();
    }
};

TEST_F(PercursoTest, ContinuarWalksEverySectionToTheDeliveryAndTheChooser) {
    Perguntas perguntas;
    gImatriprimaprodt = QStringLiteral("M");
    ui::Forms::get(QStringLiteral("frmMateriaPrimaConsl"))->Show();
    testsupport::processEvents();
    ativar();
    struct Passo {
        const char* janela;
        const char* botao;
        const char* tipo; // raw materials or products, for the shared list
    } passos[] = {
        {"frmMateriaPrimaConsl", "cmdContinuar", "M"},
        {"frmMateriaPrimaConsl", "cmdContinuar", "P"},
        {"frmMaqnsEqptosConsl", "cmdContinuar", ""},
        {"frmResduConsl", "cmdContinuar", ""},
        {"frmCombustivelConsl", "cmdContinuar", ""},
        {"frmFontesPolucArConsl", "cmdContinuar", ""},
        {"frmBalancHidrc", "cmdContn", ""},
        {"frminvntaguar", "cmdContn", ""},
        {"frmEntrg", "cmdContinuar", ""},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.janela);
        ASSERT_EQ(ativa(), QLatin1String(p.janela));
        if (*p.tipo) {
            EXPECT_EQ(gImatriprimaprodt, QLatin1String(p.tipo));
        }
        pressionar(QString::fromLatin1(p.botao));
    }
    EXPECT_EQ(ativa(), "frmVTQ");
    EXPECT_EQ(ler("SELECT CSITCA FROM EMPRS WHERE NMUNCP=350").toLongLong(), 1);
    EXPECT_EQ(perguntas.textos, QStringList{"Deseja gerar o disquete ?"});
}

TEST_F(PercursoTest, VoltarFromTheDeliveryWalksBackThroughEverySection) {
    Perguntas perguntas;
    gImatriprimaprodt = QStringLiteral("P"); // as the road forwards left it
    ui::Forms::get(QStringLiteral("frmEntrg"))->Show();
    testsupport::processEvents();
    ativar();
    struct Passo {
        const char* janela;
        const char* botao;
    } passos[] = {
        {"frmEntrg", "cmdVoltar"},
        {"frminvntaguar", "cmdVoltr"},
        {"frmBalancHidrc", "cmdVoltr"},
        {"frmFontesPolucArConsl", "cmdVoltar"},
        {"frmCombustivelConsl", "cmdVoltar"},
        {"frmResduConsl", "cmdVoltar"},
        {"frmMaqnsEqptosConsl", "cmdVoltar"},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.janela);
        ASSERT_EQ(ativa(), QLatin1String(p.janela));
        pressionar(QString::fromLatin1(p.botao));
    }
    EXPECT_EQ(ativa(), "frmMateriaPrimaConsl");
    EXPECT_EQ(gImatriprimaprodt, "P");
    EXPECT_TRUE(perguntas.textos.isEmpty()) << perguntas.textos.join(" | ").toStdString();
}

} // namespace
