// Two presses that reach an entry window in one instant, typed on the X server's keyboard and mouse
// under the window manager (one xdotool gives both, with the pointer on "&Fechar"), around a
// refused value in the windows whose "Fechar" checks the field: the refusal comes once, nothing is
// stored, and the window stays with the focus in the field. The presses come
// - with the value typed: the two of them make the refusal;
// - after the refusal, its box answered: round after round, neither shows it again;
// - with the answer to the refusal's box: the box takes the other press as well.
#include "app/forms.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "tests/display/moldura.h"
#include "tests/display/recusa.h"
#include "tests/support/percurso.h"

#include <QAbstractButton>
#include <QCursor>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>

namespace duaspressoestest {
namespace {

enum class Quando { ComOValor, AposARecusa, ComAResposta };

struct Caso {
    const char* nome;
    Quando quando;
    QStringList xdotool; // the two presses (with the answer to the box, where they answer it)
};

const QList<Caso>& casos() {
    static const QList<Caso> lista{
        {"AltOEntaoClique", Quando::ComOValor, {"key", "alt+o", "click", "1"}},
        {"CliqueEntaoAltO", Quando::ComOValor, {"click", "1", "key", "alt+o"}},
        {"TabEntaoClique", Quando::ComOValor, {"key", "Tab", "click", "1"}},
        {"CliqueEntaoTab", Quando::ComOValor, {"click", "1", "key", "Tab"}},
        {"AposARecusaAltOEntaoClique", Quando::AposARecusa, {"key", "alt+o", "click", "1"}},
        {"AposARecusaCliqueEntaoAltF", Quando::AposARecusa, {"click", "1", "key", "alt+f"}},
        {"AposARecusaAltFNoClique", Quando::AposARecusa, {"mousedown", "1", "key", "alt+f", "mouseup", "1"}},
        {"EnterEntaoClique", Quando::ComAResposta, {"key", "Return", "click", "1"}},
        {"CliqueEntaoEnter", Quando::ComAResposta, {"click", "1", "key", "Return"}},
        {"EnterEntaoAltF", Quando::ComAResposta, {"key", "Return", "key", "alt+f"}},
        {"EnterEntaoTab", Quando::ComAResposta, {"key", "Return", "key", "Tab"}},
        {"EnterNoClique", Quando::ComAResposta, {"mousedown", "1", "key", "Return", "mouseup", "1"}},
    };
    return lista;
}

// The windows whose "&Fechar" checks the field (the others have none, or leave without checking).
struct Janela : tela::Recusa {};
const QList<Janela>& janelas() {
    static const QList<Janela> lista{{tela::recusa("Efluente")}, {tela::recusa("Parametro")},
                                     {tela::recusa("Tratamento")}};
    return lista;
}

struct Parametro {
    Janela janela;
    Caso caso;
};
void PrintTo(const Parametro& p, std::ostream* os) {
    *os << p.janela.nome << ' ' << p.caso.nome;
}

// Every box the program shows, recorded as it comes up and answered on the server's keyboard once
// it holds the input focus: the first with `primeira` where given (its answer and another press in
// one instant), the rest with Enter. Past four boxes the rest are recorded without being shown,
// so that a loop of boxes ends.
class Caixas : public QObject, public tela::CaixasGravadas {
  public:
    QStringList primeira;

    Caixas() {
        anterior_ = ui::setMsgBoxHandler(nullptr);
        qApp->installEventFilter(this);
        relogio_.setInterval(10);
        QObject::connect(&relogio_, &QTimer::timeout, this, [this] { responder(); });
        relogio_.start();
    }
    ~Caixas() override {
        qApp->removeEventFilter(this);
        ui::setMsgBoxHandler(anterior_);
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* caixa = qobject_cast<QMessageBox*>(o)) {
                textos << caixa->text();
                if (textos.size() >= 4) ui::setMsgBoxHandler(this);
            }
        return false;
    }

  private:
    void responder() {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || caixa == respondida_ || !caixa->isActiveWindow() || !tela::comFoco(caixa)) return;
        respondida_ = caixa;
        const QStringList teclas = !primeira.isEmpty() ? std::exchange(primeira, {})
                                                       : QStringList{QStringLiteral("key"), QStringLiteral("Return")};
        EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), teclas), 0) << teclas.join(' ').toStdString();
    }
    QPointer<QMessageBox> respondida_;
    QTimer relogio_;
    ui::MsgBoxHandler* anterior_ = nullptr;
};

// Waits until what the presses given started has run: the program has had them (a round trip with
// the display server), a button pressed by its access key has acted, the boxes that came are
// answered. Nothing more comes of them after that.
void assentar() {
    tela::aposTeclaDeAcesso();
    (void)QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, tela::prazo(5000));
    tela::emDia();
    tela::eventos();
}

// The server's pointer on the middle of `w`.
::testing::AssertionResult apontar(const QWidget* w) {
    const QPoint p = w->mapToGlobal(w->rect().center());
    if (QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}) != 0)
        return ::testing::AssertionFailure() << "xdotool mousemove failed";
    if (!QTest::qWaitFor([&] { return QCursor::pos() == p; }, tela::prazo(5000)))
        return ::testing::AssertionFailure() << "the pointer never came to " << w->objectName().toStdString();
    return ::testing::AssertionSuccess();
}

class DuasPressoesJuntas : public tela::MemorialNaMoldura, public ::testing::WithParamInterface<Parametro> {};

TEST_P(DuasPressoesJuntas, TheRefusalComesOnce) {
    const Janela& j = GetParam().janela;
    const Caso& caso = GetParam().caso;
    const QStringList recusa{QString::fromUtf8(j.recusa)};
    tela::TecladoDoServidor teclado;
    Caixas caixas;
    QPointer<ui::Form> janela;
    QStringList antes;
    QPointer<QLineEdit> c;
    ASSERT_NO_FATAL_FAILURE(tela::digitarRecusado(moldura, j, janela, antes, c));
    QAbstractButton* fechar = testsupport::botao(janela, QStringLiteral("cmdfechr"));
    ASSERT_NE(fechar, nullptr);
    ASSERT_TRUE(apontar(fechar));
    ASSERT_TRUE(tela::esperarFoco(moldura));

    const auto pressionar = [&] {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), caso.xdotool), 0)
            << caso.xdotool.join(' ').toStdString();
    };
    switch (caso.quando) {
    case Quando::ComOValor:
        ASSERT_NO_FATAL_FAILURE(pressionar());
        assentar();
        break;
    case Quando::AposARecusa:
        tela::tecla(moldura, Qt::Key_Tab);
        assentar();
        ASSERT_EQ(caixas.textos, recusa);
        for (int rodada = 1; rodada <= 3; ++rodada) {
            ASSERT_TRUE(tela::esperarFoco(moldura)) << "round " << rodada;
            ASSERT_NO_FATAL_FAILURE(pressionar());
            assentar();
            EXPECT_EQ(caixas.textos, recusa) << "round " << rodada;
        }
        break;
    case Quando::ComAResposta:
        caixas.primeira = caso.xdotool;
        tela::tecla(moldura, Qt::Key_Tab);
        assentar();
        EXPECT_TRUE(caixas.primeira.isEmpty()) << "the box was never answered with the presses";
        break;
    }

    EXPECT_EQ(caixas.textos, recusa);
    EXPECT_EQ(ui::Forms::activeChild(), janela) << "the window was left";
    EXPECT_TRUE(janela && janela->Visible());
    // (The window's own focus: where the window manager leaves the input focus after a click given
    // with the answer is its own affair.)
    EXPECT_TRUE(janela && janela->focusWidget() == c) << "focus on "
                                                      << (janela && janela->focusWidget()
                                                              ? janela->focusWidget()->objectName().toStdString()
                                                              : std::string("nothing"));
    EXPECT_EQ(tela::linhas(QLatin1String(j.tabela)), antes);
}

QList<Parametro> parametros() {
    QList<Parametro> l;
    for (const Janela& j : janelas())
        for (const Caso& c : casos())
            l << Parametro{j, c};
    return l;
}

INSTANTIATE_TEST_SUITE_P(Ordens, DuasPressoesJuntas, ::testing::ValuesIn(parametros()),
                         [](const ::testing::TestParamInfo<Parametro>& i) {
                             return std::string(i.param.janela.nome) + "_" + i.param.caso.nome;
                         });

} // namespace
} // namespace duaspressoestest
