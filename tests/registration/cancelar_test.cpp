// "&Cancelar" of the registration window leaves it whatever a field's check says: pressed while a
// field holds the focus after its refusal (the postal code after the municipality pick, a postal
// code left incomplete, an area code of one digit), by a click or by its access key, it shows no
// further box, stores nothing and goes back to the memorial chooser.
#include "tests/registration/cadastro_fixture.h"

#include "tests/support/events.h"

#include <QTest>

namespace cadastrotest {
namespace {

class Cancelar : public CadastroFixture {};

TEST_F(Cancelar, LeavesAfterARefusedFieldWithoutCheckingItAgainAndStoresNothing) {
    struct Recusa {
        const char* nome;
        bool provisorio; // the new memorial under the provisional key (else a registered one)
        std::function<void(frmVTQCadast*)> recusar;
        const char* caixa;   // the refusal's message
        const char* campo;   // the field that keeps the focus
    };
    const Recusa recusas[] = {
        {"postal code after the municipality pick", true,
         [this](frmVTQCadast* w) { escolherMunicipio(w, QStringLiteral("rib")); },
         "Preenchimento Incorreto do CEP", "txtccep"},
        {"postal code left incomplete (masked box)", false,
         [](frmVTQCadast* w) {
             digitar(w->txtdbairr, QStringLiteral("outro"));
             entrar(w->txtccep);
             w->txtccep->setText(QString());
             w->txtccep->typeText(QStringLiteral("0701"));
             entrar(w->txtndddemprs);
         },
         "Preenchimento Incorreto do CEP", "txtccep"},
        {"area code of one digit (text box)", false,
         [](frmVTQCadast* w) {
             digitar(w->txtdbairr, QStringLiteral("outro"));
             entrar(w->txtndddemprs);
             w->txtndddemprs->setText(QString());
             w->txtndddemprs->typeText(QStringLiteral("1"));
             entrar(w->txtntelfnemprs);
         },
         "Preenchimento Incorreto do Nº de DDD do Empreendimento.", "txtndddemprs"},
    };
    struct Pressao {
        const char* nome;
        std::function<void(frmVTQCadast*)> apertar;
    };
    const Pressao pressoes[] = {
        {"click", [](frmVTQCadast* w) { testsupport::clickThroughWindow(w->cmdCancelar); }},
        {"Alt+C",
         [](frmVTQCadast* w) { QTest::keyClick(w->window()->windowHandle(), Qt::Key_C, Qt::AltModifier); }},
    };
    for (const Recusa& r : recusas)
        for (const Pressao& p : pressoes) {
            SCOPED_TRACE(std::string(r.nome) + ", " + p.nome);
            exec("DELETE FROM EMPRS");
            exec("DELETE FROM EMPRSINVNT");
            exec("DELETE FROM EMPRSQUEST");
            if (r.provisorio)
                novo(100, 0);
            else
                registrado(350, 3);
            const QString antes = ler("SELECT COUNT(*) || '|' || MAX(NMUNCP) || '|' || MAX(DBAIRR) || '|' || "
                                      "MAX(CCEP) || '|' || MAX(NDDD) FROM EMPRS")
                                      .toString();
            frmVTQCadast* w = r.provisorio ? abrir(100, 0) : abrir(350, 3, QStringLiteral("Alterar"));
            ASSERT_NE(w, nullptr);
            rec.clear();
            rec.answer(ui::vbOK);
            r.recusar(w);
            ASSERT_EQ(rec.prompts(), QStringList{QString::fromUtf8(r.caixa)});
            ASSERT_EQ(focado(), QLatin1String(r.campo));
            ASSERT_TRUE(w->cmdCancelar->isEnabled());

            rec.clear();
            p.apertar(w);
            testsupport::aposPressao();
            (void)testsupport::esperarAte([this] { return janela() == nullptr; });
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(rec.prompts(), QStringList()) << "no box comes again";
            EXPECT_EQ(janela(), nullptr) << "the window is still open, the focus in " << focado().toStdString();
            EXPECT_NE(ui::Forms::loaded(QStringLiteral("frmVTQ")), nullptr) << "back to the chooser";
            EXPECT_EQ(ler("SELECT COUNT(*) || '|' || MAX(NMUNCP) || '|' || MAX(DBAIRR) || '|' || MAX(CCEP) || "
                          "'|' || MAX(NDDD) FROM EMPRS")
                          .toString(),
                      antes)
                << "nothing stored";
            ui::Forms::unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
            testsupport::processEvents();
        }
}

// OK still checks the field first: after the refusal, "&Ok" shows the field's own message again,
// keeps the window and stores nothing.
TEST_F(Cancelar, OkStillChecksTheRefusedFieldFirst) {
    registrado(350, 3);
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    rec.answer(ui::vbOK);
    digitar(w->txtdbairr, QStringLiteral("outro"));
    entrar(w->txtccep);
    w->txtccep->setText(QString());
    w->txtccep->typeText(QStringLiteral("0701"));
    entrar(w->txtndddemprs);
    ASSERT_EQ(rec.prompts(), QStringList{QStringLiteral("Preenchimento Incorreto do CEP")});
    rec.clear();
    rec.answer(ui::vbOK);
    testsupport::clickThroughWindow(w->cmkOk);
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Preenchimento Incorreto do CEP")});
    EXPECT_EQ(janela(), w);
    EXPECT_EQ(focado(), QStringLiteral("txtccep"));
    EXPECT_EQ(ler("SELECT DBAIRR FROM EMPRS WHERE NMUNCP=350").toString(), QStringLiteral("CENTRO"));
}

} // namespace
} // namespace cadastrotest
