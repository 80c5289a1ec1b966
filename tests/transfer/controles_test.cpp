// Every control of a data-entry window that the user can type into or choose from is a declared
// box (core/caixas: its control or one of its other controls, in its window), or one of the few
// that store nothing (testsupport::kSemValor, each with its reason). The windows are opened as a
// user opens them: each filled in inclusion by the ordinary filling of janelas_fixture.h, then each
// row of the memorial opened in change by the walk of regravacao.h. Each time the focus moves,
// every entry window on screen is looked at, and each of its text boxes, masked boxes, lists (that
// drop down or not), check boxes and option buttons shown, enabled and not locked is kept, with the
// window's title and its mode then.
#include "core/caixas.h"
#include "platform/maskedit.h"
#include "tests/support/controles_declarados.h"
#include "tests/transfer/janelas_fixture.h"
#include "tests/transfer/regravacao.h"

#include <QAbstractSpinBox>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <optional>

using namespace janelastest;

namespace {

// The entry windows: each row the user types or chooses is saved by one of them.
const QStringList kJanelas = {
    QStringLiteral("frmObjtv"),      QStringLiteral("frmQuest"),        QStringLiteral("frmVTQCadast"),
    QStringLiteral("frmMateriaPrima"), QStringLiteral("frmMaqnsEqptos"), QStringLiteral("frmResdu"),
    QStringLiteral("frmCombustivel"), QStringLiteral("frmFontesPolucAr"), QStringLiteral("frmBalancHidrc"),
    QStringLiteral("frminvntagua"),  QStringLiteral("frminvaguap"),     QStringLiteral("frminvttrat"),
    QStringLiteral("frmEntrg")};

// Whether the user can type into the control or choose from it now.
bool digitavel(QWidget* w) {
    if (!w->isVisible() || !w->isEnabled()) return false;
    if (auto* t = qobject_cast<ui::TextBox*>(w)) return !t->Locked();
    if (auto* t = qobject_cast<ui::MultiLineTextBox*>(w)) return !t->Locked();
    if (auto* m = qobject_cast<ui::MaskEdBox*>(w)) return !m->isReadOnly();
    if (auto* c = qobject_cast<ui::ComboBox*>(w)) return !c->Locked();
    if (qobject_cast<ui::ListBox*>(w)) return true;
    if (qobject_cast<ui::CheckBox*>(w) || qobject_cast<ui::OptionButton*>(w)) return true;
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return !s->isReadOnly();
    return false;
}

// A control seen: the window's modes it was seen in.
struct Visto {
    QSet<QString> modos;
};

// Looks at every entry window on screen each time the focus moves.
class Olhar : public QObject {
  public:
    Olhar() { qApp->installEventFilter(this); }
    ~Olhar() override { qApp->removeEventFilter(this); }
    QString modo;
    QMap<QString, QMap<QString, Visto>> vistos; // window, control
    QMap<QString, QSet<QString>> titulos;       // the titles each window showed
    QMap<QString, QSet<QString>> nomes;         // every named control of each window
    QMap<QString, QSet<QString>> variasLinhas;  // its multi-line text boxes
    QSet<QString> janelasVistas;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::Show) olhar();
        return false;
    }

  private:
    void olhar() {
        for (const QString& nome : kJanelas) {
            ui::Form* f = ui::Forms::loaded(nome);
            if (!f || !f->isVisible()) continue;
            janelasVistas << nome + QLatin1Char('/') + modo;
            for (QWidget* w : f->findChildren<QWidget*>()) {
                nomes[nome] << w->objectName();
                if (qobject_cast<ui::MultiLineTextBox*>(w)) variasLinhas[nome] << w->objectName();
                if (w->objectName().isEmpty() || !digitavel(w)) continue;
                vistos[nome][w->objectName()].modos << modo;
                titulos[nome] << f->windowTitle();
            }
        }
    }
};

// Whether a declared box is the control in a window of one of these titles (a title may be
// followed by the window's mode, " - Alteração").
bool declarado(const QSet<QString>& titulos, const QString& controle) {
    for (const caixas::Caixa& c : caixas::Todas()) {
        if (!caixas::Controles(c).contains(controle)) continue;
        const QString janela = QString::fromUtf8(c.janela);
        for (const QString& titulo : titulos)
            if (titulo == janela || titulo.startsWith(janela + QLatin1Char(' '))) return true;
    }
    return false;
}

class ControlesTest : public ComPrograma<::testing::Test> {};

TEST_F(ControlesTest, EveryControlTheUserFillsIsADeclaredBox) {
    Olhar olhar;
    // Two memorials: the ordinary values, and the most every box takes (the user's own types,
    // every entry of every list, the boxes some answers open).
    std::optional<testsupport::ProgramFolder> outra;
    for (const Preenchimento p : {Preenchimento::Comum, Preenchimento::Maximo}) {
        SCOPED_TRACE(nome(p));
        if (p != Preenchimento::Comum) {
            // Each memorial alone in a program folder of its own.
            fecharPrograma();
            outra.emplace();
            abrirPrograma();
        }
        menu->Label3_Click();
        ativar();
        ASSERT_EQ(ativa(), "frmVTQ");
        olhar.modo = QStringLiteral("inclusão");
        {
            Janelas janelas(p, caixas);
            ASSERT_NO_FATAL_FAILURE(janelas.todas());
            ASSERT_TRUE(caixas.pendentes().isEmpty()) << caixas.pendentes().join('\n').toStdString();
        }
        ui::Forms::unload(QStringLiteral("MDIForm1"));
        testsupport::processEvents();
        olhar.modo = QStringLiteral("alteração");
        {
            transfertest::CaixasDaRegravacao vistas;
            QStringList caminho;
            transfertest::regravar(*menu, vistas, caminho);
        }
    }

    // Every entry window was seen in both modes.
    for (const QString& nome : kJanelas)
        for (const char* modo : {"inclusão", "alteração"})
            EXPECT_TRUE(olhar.janelasVistas.contains(nome + QLatin1Char('/') + QString::fromUtf8(modo)))
                << nome.toStdString() << " " << modo;

    QStringList soltos;
    for (auto j = olhar.vistos.cbegin(); j != olhar.vistos.cend(); ++j)
        for (auto c = j->cbegin(); c != j->cend(); ++c)
            if (!declarado(olhar.titulos[j.key()], c.key()) && !testsupport::Sem_Valor(j.key(), c.key())) {
                QStringList modos(c->modos.cbegin(), c->modos.cend());
                modos.sort();
                soltos << QStringLiteral("%1: %2 [%3]").arg(j.key(), c.key(), modos.join(QLatin1Char('/')));
            }
    EXPECT_EQ(soltos.join(QLatin1Char('\n')).toStdString(), "");

    // The list of controls that store nothing names none that its window lacks.
    QStringList semJanela;
    for (const testsupport::SemValor& s : testsupport::kSemValor)
        if (!olhar.nomes.value(QLatin1String(s.janela)).contains(QLatin1String(s.controle)))
            semJanela << QStringLiteral("%1: %2").arg(QLatin1String(s.janela), QLatin1String(s.controle));
    EXPECT_EQ(semJanela.join(QLatin1Char('\n')).toStdString(), "");

    // A declared text box takes line breaks (caixas::Caixa::variasLinhas) exactly where its control
    // is a multi-line box: a one-line box refuses them, as no key types one there.
    QStringList linhas;
    for (const caixas::Caixa& c : caixas::Todas()) {
        if (c.tipo != caixas::Tipo::Texto || !*c.controle) continue;
        const QString janela = QString::fromUtf8(c.janela);
        for (auto j = olhar.titulos.cbegin(); j != olhar.titulos.cend(); ++j) {
            const bool daJanela = std::any_of(j->cbegin(), j->cend(), [&](const QString& t) {
                return t == janela || t.startsWith(janela + QLatin1Char(' '));
            });
            if (!daJanela || !olhar.nomes.value(j.key()).contains(QLatin1String(c.controle))) continue;
            if (olhar.variasLinhas.value(j.key()).contains(QLatin1String(c.controle)) != c.variasLinhas)
                linhas << QStringLiteral("%1: %2 (%3)")
                              .arg(j.key(), QLatin1String(c.controle),
                                   c.variasLinhas ? QStringLiteral("declarada de várias linhas")
                                                  : QStringLiteral("declarada de uma linha"));
        }
    }
    EXPECT_EQ(linhas.join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
