// The air entry window's saves with a value a field refuses, typed with the keys of the X server
// under the window manager: whatever moved the focus since the refusal, "&Ok" (Alt+O) stores
// nothing, only the field's own message is shown and the focus stays in that field.
#include "tests/display/captura.h"
#include "tests/air/air_fixture.h"
#include "tests/display/moldura.h"
#include "tests/support/percurso.h"

#include <QLineEdit>

namespace recusasartest {
namespace {

// Every row of a table, each value with its storage class.
QStringList linhas(const QString& tabela) {
    for (const dao::TableDef& t : gBanco->TableDefs())
        if (t.name.compare(tabela, Qt::CaseInsensitive) == 0) return testsupport::linhasDaTabela(*gBanco, t);
    return {QStringLiteral("sem a tabela ") + tabela};
}

// Clicks into the box (again where leaving the box before led the focus elsewhere), selects its
// text with Ctrl+A and types `texto` over it.
void substituir(QWidget* frame, QLineEdit* c, const QString& texto) {
    for (int i = 0; i < 3 && !c->hasFocus(); ++i)
        tela::clicar(c);
    ASSERT_TRUE(c->hasFocus()) << "focus on " << tela::focado().toStdString();
    tela::tecla(frame, Qt::Key_A, Qt::ControlModifier);
    tela::digitar(frame, texto);
    ASSERT_EQ(c->text(), texto);
}

// Alt+O, and the time an access key takes to press the button once its press is drawn.
void ok(QWidget* frame) {
    tela::tecla(frame, Qt::Key_O, Qt::AltModifier);
    tela::aposTeclaDeAcesso();
}

// ---------------------------------------------------------------- a stored process altered

struct Alteracao {
    const char* nome;
    const char* campo;
    const char* valor;
    const char* mensagem;
};
void PrintTo(const Alteracao& a, std::ostream* os) {
    *os << a.nome;
}

class AlteracaoRecusada : public tela::MemorialNaMoldura, public ::testing::WithParamInterface<Alteracao> {};

// The chooser, "Continuar" to the air list, "Alterar" on its process; the refused value typed over
// the stored one, Tab (the box answered with Enter), then Alt+O.
TEST_P(AlteracaoRecusada, TabThenAltOKeepsTheFocusAndStoresNothing) {
    const Alteracao& c = GetParam();
    ui::Form* janela =
        tela::chegar(testsupport::continuar(6, {"cmdAlterar"}), QStringLiteral("frmFontesPolucAr"));
    ASSERT_NE(janela, nullptr);
    (void)QTest::qWaitFor([] { return !ui::Forms::activationPending(); }, tela::prazo(5000));
    tela::eventos();
    const QStringList antes = linhas(QStringLiteral("AR"));
    tela::TecladoDoServidor teclado;
    tela::CaixasNaTela caixas;
    QPointer<QLineEdit> campo = janela->findChild<QLineEdit*>(QLatin1String(c.campo));
    ASSERT_NE(campo, nullptr);
    ASSERT_NO_FATAL_FAILURE(substituir(moldura, campo, QString::fromLatin1(c.valor)));
    ASSERT_EQ(caixas.textos, QStringList());

    tela::tecla(moldura, Qt::Key_Tab);
    (void)QTest::qWaitFor([&] { return !caixas.textos.isEmpty() && !QApplication::activeModalWidget(); },
                          tela::prazo(5000));
    tela::eventos();
    ok(moldura);

    EXPECT_EQ(caixas.textos, QStringList{QString::fromUtf8(c.mensagem)});
    EXPECT_EQ(tela::focado(), QLatin1String(c.campo));
    EXPECT_EQ(campo ? campo->text() : QString(), QLatin1String(c.valor));
    EXPECT_EQ(ui::Forms::activeChild(), janela) << "the window was left";
    EXPECT_EQ(linhas(QStringLiteral("AR")), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Campos, AlteracaoRecusada,
    ::testing::Values(Alteracao{"Capacidade", "txtqCapcdFonte", "99999999",
                                "Preenchimento Incorreto da Capacidade (deve ser inferior a 99999999)"},
                      Alteracao{"Quantidade", "txtqFonte", "32000",
                                "Quantidade Inválida. Deve ser inferior a 32000"}),
    [](const ::testing::TestParamInfo<Alteracao>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- a process included

// The air entry window over the air fixture's dictionaries, in the frame on the screen.
class NoAr : public airtest::AirFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AirFixture::SetUp());
        chamine(999);
        moldura = ui::Forms::get(QStringLiteral("MDIForm1"));
        ASSERT_NO_FATAL_FAILURE(tela::ativar(moldura));
    }
    QWidget* moldura = nullptr;
};

struct Inclusao {
    const char* nome;
    const char* campo;
    const char* valor;
    const char* mensagem;
};
void PrintTo(const Inclusao& i, std::ostream* os) {
    *os << i.nome;
}

class InclusaoRecusada : public NoAr, public ::testing::WithParamInterface<Inclusao> {};

// A process composed, then a refused value typed over one of the boxes still open to it, Tab (its
// box answered), a click on "Capac." (whose leaving opens the capacity's unit search), then
// Alt+O: no process is included, every box shown is the field's.
TEST_P(InclusaoRecusada, AClickElsewhereThenAltOIncludesNothing) {
    const Inclusao& c = GetParam();
    frmFontesPolucAr* e = comporProcesso();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    ASSERT_TRUE(e->cmdOk->isEnabled());
    tela::TecladoDoServidor teclado;
    tela::CaixasNaTela caixas;
    auto* campo = e->findChild<QLineEdit*>(QLatin1String(c.campo));
    ASSERT_NE(campo, nullptr);
    ASSERT_NO_FATAL_FAILURE(substituir(moldura, campo, QString::fromLatin1(c.valor)));

    tela::tecla(moldura, Qt::Key_Tab);
    (void)QTest::qWaitFor([&] { return !caixas.textos.isEmpty() && !QApplication::activeModalWidget(); },
                          tela::prazo(5000));
    tela::eventos();
    tela::clicar(e->txtqCapcdFonte);
    (void)QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, tela::prazo(5000));
    tela::emDia(); // a box the click brought up, answered
    tela::eventos();
    ok(moldura);
    (void)QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, tela::prazo(5000));
    tela::eventos();

    EXPECT_EQ(contar(QStringLiteral("AR")), 0);
    ASSERT_FALSE(caixas.textos.isEmpty());
    EXPECT_EQ(caixas.textos.filter(QString::fromUtf8(c.mensagem)).size(), caixas.textos.size())
        << caixas.textos.join(" | ").toStdString();
    EXPECT_EQ(entrada(), e) << "the entry window was left";
    EXPECT_EQ(tela::focado(), QLatin1String(c.campo));
    tela::guardarTela(QStringLiteral("ar-inclusao-recusada-") + QLatin1String(c.nome));
}

INSTANTIATE_TEST_SUITE_P(
    Campos, InclusaoRecusada,
    ::testing::Values(Inclusao{"DiasAno", "txtqPerdoFuncmDia", "400", "Preenchimento Incorreto"},
                      Inclusao{"TeorEnxofre", "txtqTeorS", "15",
                               "Teor de Enxofre Inválido. Valor tem de ser inferior a 10"},
                      Inclusao{"HorasDia", "txtqPerdoFuncmHora", "25", "Preenchimento Incorreto"}),
    [](const ::testing::TestParamInfo<Inclusao>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- a stack altered

struct Medida {
    const char* nome;
    const char* campo;
    const char* valor;
    const char* mensagem;
};
void PrintTo(const Medida& m, std::ostream* os) {
    *os << m.nome;
}

class ChamineRecusada : public NoAr, public ::testing::WithParamInterface<Medida> {};

// A stored stack altered: a measure above its limit typed, Tab (its box answered), a click on the
// temperature, then Alt+O: the stack is as it was.
TEST_P(ChamineRecusada, AClickElsewhereThenAltOAltersNothing) {
    const Medida& c = GetParam();
    exec("INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, QTEMPR, QVAZAO, QTEOROXIGN, QALTRA, "
         "QAREA, "
         "QDISTNRECPT) VALUES (?,?,?,5,80,100,12,20,2.5,1.5)",
         {airtest::kN, airtest::kS, airtest::kData});
    gModo = QStringLiteral("Alterar_Chamine");
    auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
    for (auto [t, v] : {std::pair{e->txtnChamnIdent, "5"},
                        {e->txtqTempr, "80"},
                        {e->txtqvazao, "100"},
                        {e->txtqTeorOxign, "12"},
                        {e->txtqAltra, "20"},
                        {e->txtqArea, "2,5"},
                        {e->txtqDistnRecpt, "1,5"}})
        t->setText(QLatin1String(v));
    e->Show();
    processar();
    ASSERT_NO_FATAL_FAILURE(tela::ativar(moldura));
    const QStringList antes = linhas(QStringLiteral("ARCHAMN"));
    tela::TecladoDoServidor teclado;
    tela::CaixasNaTela caixas;
    // A measure the stack accepts changed first, so that the window may save.
    ASSERT_NO_FATAL_FAILURE(substituir(moldura, e->txtqTempr, QStringLiteral("90")));
    auto* campo = e->findChild<QLineEdit*>(QLatin1String(c.campo));
    ASSERT_NE(campo, nullptr);
    ASSERT_NO_FATAL_FAILURE(substituir(moldura, campo, QString::fromLatin1(c.valor)));
    ASSERT_EQ(caixas.textos, QStringList());

    tela::tecla(moldura, Qt::Key_Tab);
    (void)QTest::qWaitFor([&] { return !caixas.textos.isEmpty() && !QApplication::activeModalWidget(); },
                          tela::prazo(5000));
    tela::eventos();
    tela::clicar(e->txtqTempr);
    (void)QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, tela::prazo(5000));
    tela::emDia();
    tela::eventos();
    ok(moldura);
    (void)QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, tela::prazo(5000));
    tela::eventos();

    EXPECT_EQ(linhas(QStringLiteral("ARCHAMN")), antes);
    ASSERT_FALSE(caixas.textos.isEmpty());
    EXPECT_EQ(caixas.textos.filter(QString::fromUtf8(c.mensagem)).size(), caixas.textos.size())
        << caixas.textos.join(" | ").toStdString();
    EXPECT_EQ(entrada(), e) << "the entry window was left";
    EXPECT_EQ(tela::focado(), QLatin1String(c.campo));
    tela::guardarTela(QStringLiteral("chamine-recusada-") + QLatin1String(c.nome));
}

INSTANTIATE_TEST_SUITE_P(
    Medidas, ChamineRecusada,
    ::testing::Values(
        Medida{"Oxigenio", "txtqTeorOxign", "100", "Teor de Oxigênio Não Pode Ser Superior a 99,9"},
        Medida{"Area", "txtqArea", "100",
               "Preenchimento Incorreto da Área Interna - Valor deve ser inferior a 100"},
        Medida{"Distancia", "txtqDistnRecpt", "100",
               "Preenchimento Incorreto da Distância do Receptor - Valor deve ser inferior a 100"}),
    [](const ::testing::TestParamInfo<Medida>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace recusasartest
