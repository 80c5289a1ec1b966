// The buttons that store, pressed with a refused value in a field of the data-entry windows: by
// their access key and by a click. Each window is reached from the
// chooser through the buttons the user presses, on a memorial whose every section holds a row such
// as the windows write. A press the click would not make is dropped: one refusal, the field keeps
// the focus and the database is as it was.
#include "app/forms.h"
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "tests/air/air_fixture.h"
#include "tests/display/moldura.h"
#include "tests/menu/memoriais.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/percurso.h"
#include "tests/support/program_folder.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRegularExpression>

namespace botoestest {
namespace {

using testsupport::botao;
using testsupport::Caixas;
using testsupport::continuar;

using tela::kN;
using tela::kS;

// The memorial 350/15: its company registered, its questionnaire asking for every section, and in
// every section a row such as the windows write, with codes of the dictionaries.
// Every row of a table, each value with its storage class.
QStringList linhas(const QString& tabela) {
    for (const dao::TableDef& t : gBanco->TableDefs())
        if (t.name.compare(tabela, Qt::CaseInsensitive) == 0) return testsupport::linhasDaTabela(*gBanco, t);
    return {QStringLiteral("sem a tabela ") + tabela};
}

// ---------------------------------------------------------------- the windows

// A field check of a data-entry window, met on the way to a save.
struct Janela {
    const char* nome;
    QStringList passos;   // buttons pressed from the chooser to the window (each in the window then active)
    const char* mudar;    // a box changed first to a value it accepts, so the window may save ("" none)
    const char* aceito;   // that value
    const char* campo;    // the box given the refused value
    const char* recusado; // the refused value
    const char* botao;    // the button that saves
    const char* recusa;   // the one box the refusal shows
    const char* tabela;   // the rows that must not change
};

const QList<Janela>& janelas() {
    static const QList<Janela> lista{
        {"frmVTQCadast",
         {"cmdAlterar", "cmdfechr", "cmdfechr"},
         "",
         "",
         "txtqfuncnadmns",
         "100000",
         "cmkOk",
         "Nº de funcionários do Setor Administrativo Inválido. Deve ser inferior a 100000",
         "EMPRSINVNT"},
        {"frmMateriaPrima", continuar(1, {"cmdAlterar"}), "txtqMatriPrima", "3,5", "txtqMatriPrima",
         "123456789", "cmdOk", "Quantidade de Matéria Prima Inválida. Valor tem de ser inferior a 100000000",
         "MATRIPRIMAPRODT"},
        {"frmMateriaPrima (produtos)", continuar(2, {"cmdAlterar"}), "txtqMatriPrima", "3,5",
         "txtqMatriPrima", "123456789", "cmdOk",
         "Quantidade de Matéria Prima Inválida. Valor tem de ser inferior a 100000000", "MATRIPRIMAPRODT"},
        {"frmResdu", continuar(4, {"cmdAlterar"}), "txtqresdu", "7,25", "txtqresdu", "1000000000", "cmdOk",
         "Quantidade Inválida. Valor tem de ser inferior a 100000000", "RESDU"},
        {"frmCombustivel", continuar(5, {"cmdAlterar"}), "txtqCombs", "150", "txtpTeorEnxfr", "15", "cmdOk",
         "Teor de Enxofre Inválido. Valor tem de ser inferior a 10", "COMBS"},
        {"frmCombustivel (quantidade)", continuar(5, {"cmdAlterar"}), "txtpTeorEnxfr", "2", "txtqCombs",
         "100000000", "cmdOk", "Quantidade de Combustível Não Pode Ser Superior a 99999999,99", "COMBS"},
        {"frmFontesPolucAr", continuar(6, {"cmdAlterar"}), "txtqPerdoFuncmHora", "10", "txtqPerdoFuncmHora",
         "25", "cmdOk", "Preenchimento Incorreto", "AR"},
        {"frmBalancHidrc", continuar(7, {"cmdAltrr"}), "", "", "txtqmedia", "123456789", "cmdOk",
         "Vazão Média Incorreta. Vazão Máxima Permitida: 99999999,99", "AGUABALNCHIDRC"},
        {"frminvntagua", continuar(8, {"optOperacao:0", "cmdAltrr"}), "txtqdescthora", "8", "txtqvazao", "123456",
         "cmdOk",
         "Vazão Contínua Inválida. Valor tem de ser inferior a 100000", "AGUA"},
        {"frminvaguap", continuar(8, {"optOperacao:1", "cmdAltrr"}), "txtqconcnbruta", "5", "txtqconcnbruta",
         "123456", "cmdOk", "Concentração Bruta Inválida. Valor tem de ser inferior a 100000", "AGUAPOLNT"},
        {"frminvttrat", continuar(8, {"optOperacao:2", "cmdAltrr"}), "TXTSREPTCTRATM", "R", "TXTSREPTCTRATM",
         "X", "cmdOk", "Preenchimento inválido. Utilize R ou deixe em branco", "AGUATRATM"},
        {"frmEntrg", continuar(9, {"cmdAlterar"}), "", "", "txtnDDD", "5", "cmdOk",
         "Preenchimento Incorreto do Nº de DDD ", "ENTRG"},
    };
    return lista;
}

// ---------------------------------------------------------------- the user's hands

// The visible box `nome` (of a control array, the first one shown).
QLineEdit* caixa(const QWidget* f, const QString& nome) {
    for (QLineEdit* c : f->findChildren<QLineEdit*>(nome))
        if (c->isVisible() && c->isEnabled()) return c;
    return nullptr;
}

// Clicks into a box (again where the box left led the focus elsewhere, to a picker say), empties
// it with the keyboard and types `texto`.
void substituir(QWidget* frame, QLineEdit* c, const QString& texto) {
    for (int i = 0; i < 3 && !c->hasFocus(); ++i)
        tela::clicar(c);
    tela::tecla(frame, Qt::Key_End);
    for (int i = c->text().size(); i > 0; --i)
        tela::tecla(frame, Qt::Key_Backspace);
    tela::digitar(frame, texto);
}

// The access key of a caption ("&Ok" → O).
Qt::Key teclaDeAcesso(const QAbstractButton* b) {
    const int i = b->text().indexOf(QLatin1Char('&'));
    return i < 0 ? Qt::Key_unknown : static_cast<Qt::Key>(b->text().at(i + 1).toUpper().unicode());
}

enum class Pressao { TeclaDeAcesso, Clique };

// One window's button, pressed one way.
struct Caso {
    Janela janela;
    Pressao como;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.janela.nome << (c.como == Pressao::TeclaDeAcesso ? " access key" : " click");
}

QList<Caso> casos() {
    QList<Caso> l;
    for (const Janela& j : janelas()) {
        l << Caso{j, Pressao::TeclaDeAcesso};
        l << Caso{j, Pressao::Clique};
    }
    return l;
}

class BotaoComCampoRecusado : public tela::MemorialNaMoldura, public ::testing::WithParamInterface<Caso> {
  protected:
    // Walks from the chooser to the window through its buttons, clicked.
    static ui::Form* chegar(const Janela& j) {
        return tela::chegar(j.passos, QString::fromLatin1(j.nome).section(QLatin1Char(' '), 0, 0));
    }
};

// A box changed to a value the window accepts (so that it may save), then a refused value typed
// into a box; the button pressed with the focus still in that box.
TEST_P(BotaoComCampoRecusado, ShowsTheRefusalOnceKeepsTheFocusInTheBoxAndStoresNothing) {
    const Janela& j = GetParam().janela;
    const Pressao como = GetParam().como;
    Caixas caixas;
    ui::Form* janela = chegar(j);
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(caixas.textos(), QStringList());
    if (*j.mudar) {
        QLineEdit* m = caixa(janela, QLatin1String(j.mudar));
        ASSERT_NE(m, nullptr) << j.mudar;
        substituir(moldura, m, QString::fromUtf8(j.aceito));
        tela::tecla(moldura, Qt::Key_Tab);
    }
    QLineEdit* c = caixa(janela, QLatin1String(j.campo));
    ASSERT_NE(c, nullptr) << j.campo;
    substituir(moldura, c, QString::fromUtf8(j.recusado));
    ASSERT_EQ(caixas.textos(), QStringList());
    const QString campo = c->objectName();
    ASSERT_EQ(tela::focado(), campo);
    QAbstractButton* b = botao(janela, QLatin1String(j.botao));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString() << " is disabled";
    const QStringList antes = linhas(QLatin1String(j.tabela));

    switch (como) {
    case Pressao::TeclaDeAcesso:
        tela::tecla(moldura, teclaDeAcesso(b), Qt::AltModifier);
        break;
    case Pressao::Clique:
        tela::clicar(b);
        break;
    }
    tela::aposTeclaDeAcesso();

    EXPECT_EQ(caixas.textos(), QStringList{QString::fromUtf8(j.recusa)});
    EXPECT_EQ(linhas(QLatin1String(j.tabela)), antes);
    EXPECT_EQ(tela::focado(), campo);
    EXPECT_EQ(ui::Forms::activeChild(), janela) << "the window was left";
}

INSTANTIATE_TEST_SUITE_P(Janelas, BotaoComCampoRecusado, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             QString n = QString::fromLatin1(info.param.janela.nome);
                             n.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
                             const Pressao c = info.param.como;
                             n += c == Pressao::TeclaDeAcesso ? QStringLiteral("_TeclaDeAcesso")
                                                              : QStringLiteral("_Clique");
                             return n.toStdString();
                         });

// ---------------------------------------------------------------- air: a process being included

// A process composed in the air entry window opened by the list's "&Incluir", every box filled
// but "Horas/Dia" 25 (and "Dias/Ano" left empty or filled): "&Ok" pressed with the focus still in
// "Horas/Dia" shows its refusal alone and includes nothing.
class InclusaoNoAr : public airtest::AirFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AirFixture::SetUp());
        chamine(999);
        moldura = ui::Forms::get(QStringLiteral("MDIForm1"));
        ASSERT_NO_FATAL_FAILURE(tela::ativar(moldura));
    }
    // The process and its equipment chosen through their searches, the quantities typed.
    frmFontesPolucAr* comporProcesso(const QString& diasAno) {
        frmFontesPolucAr* e = incluirProcesso();
        if (!e) return nullptr;
        const auto sair = [](QWidget* para) {
            para->setFocus();
            processar();
        };
        e->txtdProces->typeText(QStringLiteral("sec\n"));
        processar();
        e->txtdFonteConsl->typeText(QStringLiteral("forno\n"));
        processar();
        e->txtqCapcdFonte->typeText(QStringLiteral("12.5"));
        sair(e->txtqFonte);
        e->txtdUniddFonte->typeText(QStringLiteral("kcal\n"));
        processar();
        e->txtqFonte->typeText(QStringLiteral("3"));
        sair(e->lstdProces);
        e->txtdMatrlConsl->typeText(QStringLiteral("cal\n"));
        processar();
        e->txtqMatriPrima->typeText(QStringLiteral("1500,75"));
        sair(e->lstdProces);
        e->txtdUniddMatrl->typeText(QStringLiteral("tone\n"));
        processar();
        e->txtqTeorS->typeText(QStringLiteral("1,5"));
        sair(e->txtqPerdoFuncmDia);
        e->txtqPerdoFuncmDia->typeText(diasAno);
        sair(e->txtqTeorS);
        return e;
    }
    QWidget* moldura = nullptr;
};

TEST_F(InclusaoNoAr, OkWithTwentyFiveHoursADayShowsTheRefusalAloneAndIncludesNothing) {
    const struct {
        const char* nome;
        const char* diasAno;
        Pressao como;
    } casos[] = {
        {"access key, Dias/Ano filled", "250", Pressao::TeclaDeAcesso},
        {"access key, Dias/Ano empty", "", Pressao::TeclaDeAcesso},
        {"click, Dias/Ano filled", "250", Pressao::Clique},
        {"click, Dias/Ano empty", "", Pressao::Clique},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Caixas caixas;
        frmFontesPolucAr* e = comporProcesso(QString::fromLatin1(c.diasAno));
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(caixas.textos(), QStringList());
        ASSERT_TRUE(e->cmdOk->isEnabled());
        tela::clicar(e->txtqPerdoFuncmHora);
        ASSERT_EQ(tela::focado(), "txtqPerdoFuncmHora");
        tela::digitar(moldura, QStringLiteral("25"));

        if (c.como == Pressao::TeclaDeAcesso)
            tela::tecla(moldura, Qt::Key_O, Qt::AltModifier);
        else
            tela::clicar(e->cmdOk);
        tela::aposTeclaDeAcesso();

        EXPECT_EQ(caixas.textos(), QStringList{QStringLiteral("Preenchimento Incorreto")});
        EXPECT_EQ(contar(QStringLiteral("AR")), 0);
        EXPECT_EQ(entrada(), e) << "the entry window was left";
        EXPECT_EQ(tela::focado(), "txtqPerdoFuncmHora");
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        moldura = ui::Forms::get(QStringLiteral("MDIForm1"));
        ASSERT_NO_FATAL_FAILURE(tela::ativar(moldura));
    }
}

} // namespace
} // namespace botoestest
