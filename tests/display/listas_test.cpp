// The single-choice lists of the program's windows keep their choice: a user's gesture that would
// leave the list without one (a click below the entries, Ctrl+click or Ctrl+Space on the chosen
// entry) changes nothing, runs no Click, and the window goes
// on showing the chosen entry's data.
#include "tests/display/areas.h"
#include "tests/display/tela.h"
#include "tests/waste_fuel/waste_fuel_fixture.h"
#include "tests/water/efluentes_fixture.h"

#include <functional>

namespace listastest {
namespace {

// A list with an entry chosen by a click, and what the window shows of that entry.
struct Lista {
    ui::ListBox* lista = nullptr;
    QString escolhida;
    std::function<QStringList()> mostrado;
};

// The waste window's pick list, narrowed to the wastes of a keyword so that it ends above its
// bottom; the chosen waste's description is shown beside it.
class Residuos : public tela::Area<wastefueltest::WasteFuelFixture> {
  public:
    Lista residuos() {
        mostrar<frmResduConsl>("frmResduConsl")->cmdIncluir->click();
        processar();
        auto* w = aberta<frmResdu>("frmResdu");
        if (!w) return {};
        QWidget* frame = ui::Forms::get(QStringLiteral("MDIForm1"));
        tela::ativar(frame);
        tela::clicar(w->OptPesquisa[1]);
        tela::clicar(w->txtRes);
        tela::digitar(frame, QStringLiteral("sucata"));
        tela::tecla(frame, Qt::Key_Return);
        return {w->lstRes, QStringLiteral("Sucata de metais não ferrosos"),
                [w] { return QStringList{w->Text1->Text()}; }};
    }
};

// The discharge window's activities; the chosen activity's discharge types are offered.
class Despejos : public tela::Area<efluentestest::EfluentesFixture> {
  public:
    Lista atividades() {
        auto* w = incluirPeloNavegador<frminvntagua>(0, "frminvntagua", "ID");
        if (!w) return {};
        return {w->lstDesp, QStringLiteral("Galvanoplastia"), [w] { return itens(w->lstdesp1); }};
    }
};

template <class A> Lista abrir(tela::AreaAberta& area, Lista (A::*qual)()) {
    auto* a = new A;
    area.reset(a);
    return (a->*qual)();
}

// Below the last entry of the list, inside it, in the frame's window.
QPoint abaixoDasEntradas(ui::ListBox* l) {
    const QRect ultima = l->visualItemRect(l->item(l->count() - 1));
    const QPoint p(ultima.center().x(), ultima.bottom() + (l->viewport()->height() - ultima.bottom()) / 2);
    EXPECT_GT(l->viewport()->height() - ultima.bottom(), 8) << "the list has no room below its entries";
    return tela::naJanela(l->viewport(), p);
}

struct Gesto {
    const char* nome;
    void (*fazer)(ui::ListBox* lista, const QString& escolhida);
};

const Gesto kGestos[] = {
    {"CliqueAbaixoDasEntradas",
     [](ui::ListBox* l, const QString&) {
         QTest::mouseClick(tela::nativa(l), Qt::LeftButton, {}, abaixoDasEntradas(l));
     }},
    {"CtrlCliqueNaEscolhida",
     [](ui::ListBox* l, const QString& e) {
         QTest::mouseClick(tela::nativa(l), Qt::LeftButton, Qt::ControlModifier, tela::entrada(l, e));
     }},
    {"CtrlEspacoNaEscolhida",
     [](ui::ListBox* l, const QString&) {
         // Typed on the list once it holds the focus the click on its entry gave it, whatever that
         // click started having run: the keys go to the list, not to where the focus was before.
         testsupport::processarAteMarcador();
         ASSERT_TRUE(testsupport::esperarAte([l] { return l->hasFocus(); }))
             << "the list never held the focus; it is on " << tela::focado().toStdString();
         tela::tecla(l, Qt::Key_Space, Qt::ControlModifier);
     }},
};

struct Caso {
    std::string nome;
    std::function<Lista(tela::AreaAberta&)> abrir;
    Gesto gesto;
};
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

std::vector<Caso> casos() {
    const std::pair<const char*, std::function<Lista(tela::AreaAberta&)>> listas[] = {
        {"Residuos", [](tela::AreaAberta& a) { return abrir(a, &Residuos::residuos); }},
        {"AtividadesDeDespejo", [](tela::AreaAberta& a) { return abrir(a, &Despejos::atividades); }},
    };
    std::vector<Caso> v;
    for (const auto& [lista, abrirLista] : listas)
        for (const Gesto& g : kGestos)
            v.push_back({std::string(lista) + "_" + g.nome, abrirLista, g});
    return v;
}

class EscolhaTest : public ::testing::TestWithParam<Caso> {};

TEST_P(EscolhaTest, AGestureThatWouldLeaveNoChoiceChangesNothing) {
    const Caso& c = GetParam();
    tela::AreaAberta area;
    const Lista l = c.abrir(area);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(l.lista, nullptr) << "the window did not open";
    ASSERT_NO_FATAL_FAILURE(tela::ativar(ui::Forms::get(QStringLiteral("MDIForm1"))));
    tela::clicarEntrada(l.lista, l.escolhida);
    ASSERT_EQ(l.lista->Text(), l.escolhida);
    const int indice = l.lista->ListIndex();
    const QStringList mostrado = l.mostrado();
    int cliques = 0;
    QObject::connect(l.lista, &ui::ListBox::Click, l.lista, [&] { ++cliques; });

    c.gesto.fazer(l.lista, l.escolhida);
    ASSERT_FALSE(HasFatalFailure());
    // What the gesture posted has run: nothing it would change is left to come.
    testsupport::processarAteMarcador();
    EXPECT_EQ(l.lista->ListIndex(), indice);
    EXPECT_EQ(l.lista->Text(), l.escolhida);
    EXPECT_TRUE(l.lista->item(indice)->isSelected());
    EXPECT_EQ(l.mostrado(), mostrado);
    EXPECT_EQ(cliques, 0) << "Click ran";

    // Another entry is still chosen with a click.
    const QString outra = l.lista->List(indice == 0 ? 1 : 0);
    tela::clicarEntrada(l.lista, outra);
    EXPECT_EQ(l.lista->Text(), outra);
    EXPECT_EQ(cliques, 1);
    EXPECT_NE(l.mostrado(), mostrado);
}

INSTANTIATE_TEST_SUITE_P(Listas, EscolhaTest, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return i.param.nome; });

} // namespace
} // namespace listastest
