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
        if (titulo == QStringLiteral("Atenção") || titulo.startsWith(QLatin1String("-Fonte"))) erros << prompt;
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
         {{"fgrProces", "optOperacao", 2}, {"fgrProcesECP", "optOperacao", 4}},
         "cmdAlterar",
         "cmdOk",
         "cmdContinuar"},
        {"frmBalancHidrc", {}, "cmdAltrr", "cmdOk", "cmdContn"},
        {"frminvntaguar",
         {{"grdDespj", "optOperacao", 0}, {"grdPolnt", "optOperacao", 1}, {"grdTratm", "optOperacao", 2}},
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

// Every row of every grid of the list window active opened and saved. Returns the saves' boxes,
// by row ("grid row (its code): boxes").
inline QStringList alterarLinhas(const Janela& lista, CaixasDaRegravacao& caixas) {
    const QString janela = QLatin1String(lista.nome);
    QStringList feito;
    for (const Grade& g : lista.grades) {
        // Discharges: the parameters and treatments listed are those of the discharge current in
        // the first grid.
        for (int r = 1;; ++r) {
            // The list as its entry window left it, or shown again as the entry window's close shows it.
            ui::Form* l = ui::Forms::get(janela);
            l->Show();
            testsupport::processEvents();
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
            grade->setRow(r);
            grade->setColSel(grade->Cols() - 1);
            testsupport::processEvents();
            const QString linha =
                QStringLiteral("%1 %2 (%3)").arg(QLatin1String(g.nome)).arg(r).arg(grade->TextMatrix(r, 0).trimmed());
            caixas.textos.clear();
            pressionar(l, lista.alterar);
            ui::Form* entrada = ui::Forms::activeChild();
            if (!entrada || entrada == l) {
                feito << QStringLiteral("%1: nenhuma janela (%2)").arg(linha, caixas.textos.join(QStringLiteral(" / ")));
                continue;
            }
            pressionar(entrada, lista.ok, true);
            feito << QStringLiteral("%1: %2").arg(linha, caixas.textos.join(QStringLiteral(" / ")));
            // Back to the list, however the entry window left it.
            const QString nome = entrada->formName();
            for (const char* fechar : {"cmdCancelar", "cmdCancl", "cmdfechar", "cmdfechr"}) {
                ui::Form* e = ui::Forms::loaded(nome);
                if (!e || !e->isVisible()) break;
                auto* b = e->control<ui::CommandButton>(QLatin1String(fechar));
                if (b && b->isEnabled()) pressionar(e, fechar);
            }
        }
    }
    return feito;
}

} // namespace regravacao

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
