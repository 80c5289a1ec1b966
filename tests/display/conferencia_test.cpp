// A save checks again every field it stores, by the field's own rule, whatever brought the value
// there: a value the field refuses, handed over from the list to a window opened to alter and
// never left by the focus (so its check never ran), is refused by the button that saves (a click,
// its access key) with the field's own message, shown once, after another box was changed; the
// focus goes to the field and the table keeps its rows. And the waste window opened to alter
// takes the user's first keys.
#include "app/forms.h"
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "tests/display/captura.h"
#include "tests/display/moldura.h"
#include "tests/support/percurso.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

namespace conferenciatest {
namespace {

using tela::ativa;
using tela::caixa;

using testsupport::botao;
using testsupport::continuar;

// Every row of a table, each value with its storage class.
QStringList linhas(const QString& tabela) {
    for (const dao::TableDef& t : gBanco->TableDefs())
        if (t.name.compare(tabela, Qt::CaseInsensitive) == 0) return testsupport::linhasDaTabela(*gBanco, t);
    return {QStringLiteral("sem a tabela ") + tabela};
}

enum class Pressao { TeclaDeAcesso, Clique };

struct Janela {
    const char* nome;
    const char* antes;  // statements that leave a stored value the field refuses
    QStringList passos; // buttons clicked from the chooser to the window
    const char* janela; // the window opened to alter
    const char* mudar;  // a box given an accepted value first, so that the window may save
    const char* aceito; // that value
    const char* campo;  // the box holding the refused value, never left by the focus
    const char* recusa; // its message
    const char* tabela; // the rows that must not change
};

struct Caso {
    Janela janela;
    Pressao como;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.janela.nome << (c.como == Pressao::TeclaDeAcesso ? " access key" : " click");
}

const QList<Janela>& janelas() {
    static const QList<Janela> lista{
        {"ResiduoClasse",
         "PRAGMA foreign_keys=OFF;UPDATE RESDU SET CRESDU='B001', ICLASSRESDU=5;"
         "UPDATE RESDUDESTN SET CRESDU='B001';PRAGMA foreign_keys=ON",
         continuar(4, {"cmdAlterar"}), "frmResdu", "txtdlocal", "Aterro Sul", "txticlassresdu",
         "Classe Resíduo deve ser 2 ou 3", "RESDUDESTN"},
        {"ResiduoQuantidade", "UPDATE RESDU SET QRESDU=1000000000", continuar(4, {"cmdAlterar"}), "frmResdu",
         "txtdlocal", "Aterro Sul", "txtqresdu",
         "Quantidade Inválida. Valor tem de ser inferior a 100000000", "RESDUDESTN"},
        {"EntregaDDD", "UPDATE ENTRG SET NDDD=5", continuar(9, {"cmdAlterar"}), "frmEntrg", "txtDNOME",
         "Beatriz", "txtnDDD", "Preenchimento Incorreto do Nº de DDD ", "ENTRG"},
        {"EntregaTelefone", "UPDATE ENTRG SET NTELFN=123456", continuar(9, {"cmdAlterar"}), "frmEntrg",
         "txtDNOME", "Beatriz", "txtntelfn", "Preenchimento Incorreto do Nº do Telefone", "ENTRG"},
        // A power stored with a unit 0, shown as none: the rule of the row names the unit, whose
        // list opens with the focus in its search box.
        {"MaquinaSemUnidade", "UPDATE MAQNAEQUPM SET CUNIDDMEDDA=0", continuar(3, {"cmdAlterar"}),
         "frmMaqnsEqptos", "txtdLocalResmd", "Galpao", "txtdUniddMedda",
         "Preenchimento Obrigatório da Unidade de Medida da Potência", "MAQNAEQUPM"},
    };
    return lista;
}

QList<Caso> casos() {
    QList<Caso> l;
    for (const Janela& j : janelas())
        for (Pressao p : {Pressao::TeclaDeAcesso, Pressao::Clique})
            l << Caso{j, p};
    return l;
}

class SalvarConfere : public tela::MemorialNaMoldura, public ::testing::WithParamInterface<Caso> {};

TEST_P(SalvarConfere, RefusesTheStoredValueTheFieldRefusesWithItsMessageOnce) {
    const Janela& j = GetParam().janela;
    for (const QString& s : QString::fromUtf8(j.antes).split(QLatin1Char(';')))
        gBanco->Execute(s, {}, dao::dbFailOnError);
    testsupport::Caixas caixas;
    ASSERT_NE(tela::chegar(j.passos, QLatin1String(j.janela)), nullptr);
    ui::Form* janela = ativa(QLatin1String(j.janela));
    ASSERT_NE(janela, nullptr);
    QLineEdit* m = caixa(janela, QLatin1String(j.mudar));
    ASSERT_NE(m, nullptr) << j.mudar;
    for (int i = 0; i < 3 && !m->hasFocus(); ++i)
        tela::clicar(m);
    tela::tecla(moldura, Qt::Key_End);
    for (int i = m->text().size(); i > 0; --i)
        tela::tecla(moldura, Qt::Key_Backspace);
    tela::digitar(moldura, QString::fromUtf8(j.aceito));
    tela::tecla(moldura, Qt::Key_Tab);
    ASSERT_EQ(caixas.textos(), QStringList());
    QAbstractButton* ok = botao(janela, QStringLiteral("cmdOk"));
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->isEnabled());
    const QStringList antes = linhas(QLatin1String(j.tabela));

    if (GetParam().como == Pressao::TeclaDeAcesso)
        tela::tecla(moldura, Qt::Key_O, Qt::AltModifier);
    else
        tela::clicar(ok);
    tela::aposTeclaDeAcesso();

    EXPECT_EQ(caixas.textos(), QStringList{QString::fromUtf8(j.recusa)});
    EXPECT_EQ(linhas(QLatin1String(j.tabela)), antes);
    EXPECT_EQ(tela::focado(), QLatin1String(j.campo));
    EXPECT_EQ(ui::Forms::activeChild(), janela) << "the window was left";
}

INSTANTIATE_TEST_SUITE_P(Janelas, SalvarConfere, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             return std::string(info.param.janela.nome) +
                                    (info.param.como == Pressao::TeclaDeAcesso ? "_TeclaDeAcesso"
                                                                               : "_Clique");
                         });

// ---------------------------------------------------------------- the waste window opened to alter

using ResiduoEmAlteracao = tela::MemorialNaMoldura;

// "Resíduos Sólidos", the row, "Alterar": "Estado Físico", the first box of the Tab order, has the
// focus; the user's first key picks the state it begins with, and Tab goes on to the quantity (the
// class of this waste follows from its code).
TEST_F(ResiduoEmAlteracao, TakesTheFirstKeysInTheFirstBox) {
    tela::CaixasNaTela caixas;
    ASSERT_NE(tela::chegar(continuar(4, {"cmdAlterar"}), QStringLiteral("frmResdu")), nullptr);
    ui::Form* janela = ativa(QStringLiteral("frmResdu"));
    ASSERT_NE(janela, nullptr);
    auto* estado = janela->findChild<QComboBox*>(QStringLiteral("cbocestdofisco"));
    ASSERT_NE(estado, nullptr);
    ASSERT_EQ(estado->currentText(), QStringLiteral("Sólido"));
    EXPECT_EQ(tela::focado(), QStringLiteral("cbocestdofisco"));

    tela::TecladoDoServidor teclado;
    tela::digitar(moldura, QStringLiteral("L"));
    EXPECT_EQ(estado->currentText(), QStringLiteral("Líquido"));
    tela::tecla(moldura, Qt::Key_Tab);
    EXPECT_EQ(tela::focado(), QStringLiteral("txtqresdu"));
    EXPECT_EQ(caixas.textos, QStringList());
}

// ---------------------------------------------------------------- a machine's unit

using MaquinaEmAlteracao = tela::MemorialNaMoldura;

// A machine whose power is stored with a unit 0 (shown as none), opened to alter and saved with Alt+O: the
// refusal comes up on the screen in the words of the row's rule (the screen is kept while it is
// up), then the unit list opens with the focus in its search box, and nothing is written.
TEST_F(MaquinaEmAlteracao, APowerWithoutItsUnitIsRefusedOnTheScreen) {
    gBanco->Execute(QStringLiteral("UPDATE MAQNAEQUPM SET CUNIDDMEDDA=0"), {}, dao::dbFailOnError);
    ASSERT_NE(tela::chegar(continuar(3, {"cmdAlterar"}), QStringLiteral("frmMaqnsEqptos")), nullptr);
    ui::Form* janela = ativa(QStringLiteral("frmMaqnsEqptos"));
    ASSERT_NE(janela, nullptr);
    QLineEdit* local = caixa(janela, QStringLiteral("txtdLocalResmd"));
    ASSERT_NE(local, nullptr);
    tela::CaixasNaTela caixas;
    for (int i = 0; i < 3 && !local->hasFocus(); ++i)
        tela::clicar(local);
    tela::tecla(moldura, Qt::Key_End);
    tela::digitar(moldura, QStringLiteral(" Sul"));
    tela::tecla(moldura, Qt::Key_Tab);
    ASSERT_EQ(caixas.textos, QStringList());
    const QStringList antes = linhas(QStringLiteral("MAQNAEQUPM"));

    // The screen kept (VTQ_TELAS) once the refusal is up, before it is answered.
    QTimer captura;
    captura.setInterval(10);
    bool capturada = false;
    QObject::connect(&captura, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (capturada || !m || !m->isVisible() || !m->windowHandle() || !m->windowHandle()->isExposed()) return;
        capturada = true;
        tela::guardarTela(QStringLiteral("maquina-sem-unidade-recusada"));
    });
    captura.start();
    tela::tecla(moldura, Qt::Key_O, Qt::AltModifier);
    tela::aposTeclaDeAcesso();
    (void)QTest::qWaitFor([&] { return !caixas.textos.isEmpty(); }, tela::prazo(5000));
    tela::eventos();
    captura.stop();

    EXPECT_TRUE(capturada);
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Preenchimento Obrigatório da Unidade de Medida da Potência")});
    EXPECT_EQ(tela::focado(), QStringLiteral("txtdUniddMedda"));
    EXPECT_EQ(linhas(QStringLiteral("MAQNAEQUPM")), antes);
    EXPECT_EQ(ui::Forms::activeChild(), janela) << "the window was left";
}

} // namespace
} // namespace conferenciatest
