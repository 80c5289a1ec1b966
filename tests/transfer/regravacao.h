#pragma once
// A memorial saved back unchanged through every window of its road: opened from the chooser's
// "&Alterar", every row of every list opened by its "Alterar" and its entry window's "OK"
// pressed, every window of one row put in change where it has to be and its "OK" pressed, and
// the window left for the next. What each save said is kept, by window and row.
#include "core/globals.h"
#include "menu/F1_TelaPrincipal.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "tests/support/events.h"

#include <QApplication>
#include <functional>
#include <gtest/gtest.h>

namespace transfertest {

// Answers Yes to the import's question and to the registration's "Confirma Alterações?", OK to a
// save's box and No to every other question (the chooser's offer of the export, a list's
// "incluir mais?"); keeps every text, and apart the central error handler's.
// `sim` picks other questions to answer Yes.
class CaixasDaRegravacao : public ui::MsgBoxHandler {
  public:
    explicit CaixasDaRegravacao(std::function<bool(const QString&)> sim = {}) : sim_(std::move(sim)) {
        anterior_ = ui::setMsgBoxHandler(this);
    }
    ~CaixasDaRegravacao() override { ui::setMsgBoxHandler(anterior_); }
    int msgBox(const QString& prompt, int estilo, const QString& titulo) override {
        textos << prompt;
        if (titulo == QStringLiteral("Atenção") || titulo.startsWith(QLatin1String("-Fonte")))
            erros << prompt;
        const int botoes = estilo & 0x7;
        if (botoes != ui::vbYesNo && botoes != ui::vbYesNoCancel) return ui::vbOK;
        const bool s = prompt == QStringLiteral("Continuar Importação?") ||
                       prompt == QStringLiteral("Confirma Alterações?") || (sim_ && sim_(prompt));
        return s ? ui::vbYes : ui::vbNo;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QStringList textos, erros;

  private:
    std::function<bool(const QString&)> sim_;
    ui::MsgBoxHandler* anterior_;
};

namespace regravacao {

// A window's button pressed, as a click presses it; an OK the window's change tracking keeps
// disabled is enabled first, as after a change the user made and undid.
inline void pressionar(ui::Form* f, const char* nome, bool habilitar = false) {
    auto* b = f ? f->control<ui::CommandButton>(QLatin1String(nome)) : nullptr;
    if (!b) {
        ADD_FAILURE() << (f ? f->formName().toStdString() : std::string("?")) << ": no button " << nome;
        return;
    }
    if (habilitar) b->setEnabled(true);
    b->click();
    testsupport::processEvents();
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    testsupport::processEvents();
}

inline QString ativa() {
    ui::Form* f = ui::Forms::activeChild();
    return f ? f->formName() : QString();
}

// A grid of a list window, made current by its option button when it has one.
struct Grade {
    const char* nome;
    const char* opcao = nullptr;
    int indice = -1;
    // A grid that lists the rows of the row current in another (a discharge's parameters and
    // treatments): walked once for every row of that grid.
    const char* mestre = nullptr;
};

// A window of the road. A list window (with grids): each row of each grid opened by `alterar`,
// saved by its entry window's `ok`. A window of one row: put in change by `alterar` where it has
// one, saved by `ok`. Either is left by `seguir` when it is still in front.
struct Janela {
    const char* nome;
    QList<Grade> grades;
    const char* alterar;
    const char* ok;
    const char* seguir;
};

inline const QList<Janela>& janelas() {
    static const QList<Janela> j = {
        {"frmObjtv", {}, nullptr, "cmdOk", "cmdfechr"},
        {"frmQuest", {}, nullptr, "cmdOk", "cmdfechr"},
        {"frmVTQCadast", {}, nullptr, "cmkOk", "cmdfechar"},
        {"frmMateriaPrimaConsl", {{"fgrProdt"}}, "cmdAlterar", "cmdOk", "cmdContinuar"},
        {"frmMaqnsEqptosConsl", {{"fgrMaqnaEqupm"}}, "cmdAlterar", "cmdOk", "cmdContinuar"},
        {"frmResduConsl", {{"fgrResdu"}}, "cmdAlterar", "cmdOk", "cmdContinuar"},
        {"frmCombustivelConsl",
         {{"fgrCombs", "optOperacao", 0}, {"fgrCombsEstcg", "optOperacao", 1}},
         "cmdAlterar",
         "cmdOk",
         "cmdContinuar"},
        {"frmFontesPolucArConsl",
         {{"fgrProces", "optOperacao", 2}, {"fgrProcesECP", "optOperacao", 4, "fgrProces"}},
         "cmdAlterar",
         "cmdOk",
         "cmdContinuar"},
        {"frmBalancHidrc", {}, "cmdAltrr", "cmdOk", "cmdContn"},
        {"frminvntaguar",
         {{"grdDespj", "optOperacao", 0},
          {"grdPolnt", "optOperacao", 1, "grdDespj"},
          {"grdTratm", "optOperacao", 2, "grdDespj"}},
         "cmdAltrr",
         "cmdOk",
         "cmdContn"},
        {"frmEntrg", {}, "cmdAlterar", "cmdOk", "cmdContinuar"},
    };
    return j;
}

inline const Janela* janela(const QString& nome) {
    for (const Janela& j : janelas())
        if (nome == QLatin1String(j.nome)) return &j;
    return nullptr;
}

inline ui::OptionButton* opcao(ui::Form* f, const Grade& g) {
    for (auto* o : f->findChildren<ui::OptionButton*>())
        if (o->objectName() == QLatin1String(g.opcao) && o->Index() == g.indice) return o;
    return nullptr;
}

// A grid's row made current, as a click makes it.
inline void selecionar(ui::FlexGrid* grade, int r) {
    grade->setRow(r);
    grade->setColSel(grade->Cols() - 1);
    testsupport::processEvents();
}

// A walk that looks for one entry window instead of saving each: `tomar` is shown every entry
// window the walk opens; true takes it from the walk (the caller does with it what it does) and
// ends the walk, false closes it unsaved.
struct Busca {
    std::function<bool(ui::Form* entrada, const Janela& lista)> tomar;
    bool achada = false;
};

// Every row of grid `g` of the list window opened by `alterar` and saved by its entry window's
// `ok` (or shown to `busca`); `antes` makes the list's other choices (the master row) before
// each. Returns the saves' boxes, by row ("grid row (its code): boxes"), each prefixed by `prefixo`.
inline QStringList alterarLinhasDaGrade(const Janela& lista, const Grade& g, CaixasDaRegravacao& caixas,
                                        const std::function<bool(ui::Form*)>& antes, const QString& prefixo,
                                        Busca* busca = nullptr) {
    const QString janela = QLatin1String(lista.nome);
    QStringList feito;
    for (int r = 1; !(busca && busca->achada); ++r) {
        // The list as its entry window left it, or shown again as the entry window's close shows it.
        ui::Form* l = ui::Forms::get(janela);
        l->Show();
        testsupport::processEvents();
        if (antes && !antes(l)) break;
        if (g.opcao) {
            ui::OptionButton* o = opcao(l, g);
            if (!o) {
                ADD_FAILURE() << janela.toStdString() << ": no option " << g.opcao << g.indice;
                break;
            }
            o->setValue(true);
            testsupport::processEvents();
        }
        auto* grade = l->control<ui::FlexGrid>(QLatin1String(g.nome));
        if (!grade) {
            ADD_FAILURE() << janela.toStdString() << ": no grid " << g.nome;
            break;
        }
        if (r >= grade->Rows()) break;
        if (grade->TextMatrix(r, 0).trimmed().isEmpty()) continue; // an empty list's blank row
        selecionar(grade, r);
        const QString linha = prefixo + QStringLiteral("%1 %2 (%3)")
                                            .arg(QLatin1String(g.nome))
                                            .arg(r)
                                            .arg(grade->TextMatrix(r, 0).trimmed());
        caixas.textos.clear();
        pressionar(l, lista.alterar);
        ui::Form* entrada = ui::Forms::activeChild();
        if (!entrada || entrada == l) {
            feito << QStringLiteral("%1: nenhuma janela (%2)")
                         .arg(linha, caixas.textos.join(QStringLiteral(" / ")));
            continue;
        }
        if (busca && busca->tomar(entrada, lista)) {
            busca->achada = true;
            break;
        }
        if (!busca) {
            pressionar(entrada, lista.ok, true);
            feito << QStringLiteral("%1: %2").arg(linha, caixas.textos.join(QStringLiteral(" / ")));
        }
        // Back to the list, however the entry window left it.
        const QString nome = entrada->formName();
        for (const char* fechar : {"cmdCancelar", "cmdCancl", "cmdfechar", "cmdfechr"}) {
            ui::Form* e = ui::Forms::loaded(nome);
            if (!e || !e->isVisible()) break;
            auto* b = e->control<ui::CommandButton>(QLatin1String(fechar));
            if (b && b->isEnabled()) pressionar(e, fechar);
        }
    }
    return feito;
}

// Every row of every grid of the list window active opened and saved (or shown to `busca`); a
// grid of a master's rows for every row of its master. Returns the saves' boxes, by row.
inline QStringList alterarLinhas(const Janela& lista, CaixasDaRegravacao& caixas, Busca* busca = nullptr) {
    const QString janela = QLatin1String(lista.nome);
    QStringList feito;
    for (const Grade& g : lista.grades) {
        if (busca && busca->achada) break;
        if (!g.mestre) {
            feito << alterarLinhasDaGrade(lista, g, caixas, {}, QString(), busca);
            continue;
        }
        for (int m = 1; !(busca && busca->achada); ++m) {
            ui::Form* l = ui::Forms::get(janela);
            l->Show();
            testsupport::processEvents();
            auto* mestre = l->control<ui::FlexGrid>(QLatin1String(g.mestre));
            if (!mestre) {
                ADD_FAILURE() << janela.toStdString() << ": no grid " << g.mestre;
                break;
            }
            if (m >= mestre->Rows()) break;
            const QString codigo = mestre->TextMatrix(m, 0).trimmed();
            if (codigo.isEmpty()) continue;
            const QString prefixo =
                QStringLiteral("%1 %2 (%3) ").arg(QLatin1String(g.mestre)).arg(m).arg(codigo);
            feito << alterarLinhasDaGrade(
                lista, g, caixas,
                [&](ui::Form* f) {
                    auto* grade = f->control<ui::FlexGrid>(QLatin1String(g.mestre));
                    if (!grade || m >= grade->Rows()) return false;
                    // The master's row is made current as a click on it does, its option first.
                    for (const Grade& outra : lista.grades)
                        if (QLatin1String(outra.nome) == QLatin1String(g.mestre) && outra.opcao)
                            if (ui::OptionButton* o = opcao(f, outra)) o->setValue(true);
                    testsupport::processEvents();
                    selecionar(grade, m);
                    return true;
                },
                prefixo, busca);
        }
    }
    return feito;
}

} // namespace regravacao

// The memorial the chooser's "&Alterar" opens walked along its road to the first window `esta`
// takes (an entry window of a list on the first row that opens one it takes, each row before it
// closed unsaved), put in change where it has to be; nullptr where the road shows none.
inline ui::Form* abrirAte(F1_TelaPrincipal& menu, CaixasDaRegravacao& caixas,
                          const std::function<bool(ui::Form*)>& esta) {
    using namespace regravacao;
    menu.Label3_Click();
    testsupport::processEvents();
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    testsupport::processEvents();
    if (ativa() != QLatin1String("frmVTQ")) return nullptr;
    pressionar(ui::Forms::activeChild(), "cmdAlterar");
    for (int passos = 0; passos < 20; ++passos) {
        const Janela* j = janela(ativa());
        if (!j) return nullptr;
        ui::Form* f = ui::Forms::activeChild();
        if (j->grades.isEmpty()) {
            if (esta(f)) {
                if (j->alterar) pressionar(f, j->alterar);
                return f;
            }
            pressionar(f, j->seguir);
            continue;
        }
        ui::Form* achada = nullptr;
        Busca busca{[&](ui::Form* entrada, const Janela&) {
            if (!esta(entrada)) return false;
            achada = entrada;
            return true;
        }};
        alterarLinhas(*j, caixas, &busca);
        if (achada) return achada;
        ui::Form* lf = ui::Forms::loaded(QLatin1String(j->nome));
        if (!lf) return nullptr;
        lf->Show();
        testsupport::processEvents();
        pressionar(lf, j->seguir);
    }
    return nullptr;
}

// The memorial the chooser's "&Alterar" opens walked through every window of its road, to the
// delivery and back to the chooser, every row of every window saved unchanged. Returns what each
// save said ("window[ grid row]: boxes"); `caminho` gets the windows reached, in order.
inline QStringList regravar(F1_TelaPrincipal& menu, CaixasDaRegravacao& caixas, QStringList& caminho) {
    using namespace regravacao;
    QStringList feito;
    menu.Label3_Click();
    testsupport::processEvents();
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    testsupport::processEvents();
    if (ativa() != QLatin1String("frmVTQ")) return {QStringLiteral("sem o escolhedor: ") + ativa()};
    pressionar(ui::Forms::activeChild(), "cmdAlterar");
    caminho << ativa();
    for (int passos = 0; passos < 20; ++passos) {
        const QString nome = ativa();
        if (nome.isEmpty() || nome == QLatin1String("frmVTQ")) break;
        const Janela* j = janela(nome);
        if (!j) {
            feito << QStringLiteral("janela inesperada: ") + nome;
            break;
        }
        caixas.textos.clear();
        if (!j->grades.isEmpty()) {
            for (const QString& s : alterarLinhas(*j, caixas))
                feito << nome + QLatin1Char(' ') + s;
            ui::Form* lf = ui::Forms::loaded(nome);
            if (!lf) break;
            lf->Show();
            testsupport::processEvents();
            pressionar(lf, j->seguir);
        } else {
            ui::Form* f = ui::Forms::activeChild();
            if (j->alterar) pressionar(f, j->alterar);
            pressionar(f, j->ok, true);
            feito << nome + QStringLiteral(": ") + caixas.textos.join(QStringLiteral(" / "));
            if (ativa() == nome) pressionar(ui::Forms::activeChild(), j->seguir);
        }
        caminho << ativa();
    }
    ui::Forms::unload(QStringLiteral("MDIForm1"));
    testsupport::processEvents();
    return feito;
}

} // namespace transfertest
