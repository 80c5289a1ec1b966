#pragma once
// A whole memorial filled through the data-entry windows as a user fills them: keys typed into
// the focused box, entries picked from the lists, buttons pressed. Each window's step takes the
// values of one of three fillings: ordinary values; the most each box takes (every digit its
// length and key filter let through, the longest texts, and blanks in the optional text boxes);
// and the least (boxes left empty where the window stores 0 or Null, the lowest values, the
// checks a window skips). Every message box must be one the step expects.
#include "air/frmFontesPolucAr.h"
#include "air/frmFontesPolucArConsl.h"
#include "app/forms.h"
#include "core/globals.h"
#include "delivery/frmEntrg.h"
#include "materials/frmMaqnsEqptos.h"
#include "materials/frmMaqnsEqptosConsl.h"
#include "materials/frmMateriaPrima.h"
#include "materials/frmMateriaPrimaConsl.h"
#include "menu/F1_TelaPrincipal.h"
#include "menu/frmVTQ.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/focusguard.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "registration/frmVTQCadast.h"
#include "request/frmObjtv.h"
#include "request/frmQuest.h"
#include "tests/support/events.h"
#include "tests/support/program_folder.h"
#include "waste_fuel/frmCombustivel.h"
#include "waste_fuel/frmCombustivelConsl.h"
#include "waste_fuel/frmResdu.h"
#include "waste_fuel/frmResduConsl.h"
#include "water/frmBalancHidrc.h"
#include "water/frminvaguap.h"
#include "water/frminvntagua.h"
#include "water/frminvntaguar.h"
#include "water/frminvttrat.h"

#include <QApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QKeyEvent>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace janelastest {

using vtq::Value;

// The boxes of an export and an import that go through.
const QString kExportada = QStringLiteral("Exportação Concluída.");
const QString kFormulario = QStringLiteral("Deseja Imprimir o Formulário 'Solicitação de' ?");
const QString kContinuar = QStringLiteral("Continuar Importação?");
const QString kConcluida = QStringLiteral("Importação Concluída");

enum class Preenchimento { Comum, Maximo, Minimo };

inline const char* nome(Preenchimento p) {
    switch (p) {
    case Preenchimento::Comum:
        return "comum";
    case Preenchimento::Maximo:
        return "maximo";
    case Preenchimento::Minimo:
        return "minimo";
    }
    return "";
}
inline void PrintTo(Preenchimento p, std::ostream* os) {
    *os << nome(p);
}

// The value of the filling.
inline QString por(Preenchimento p, const QString& comum, const QString& maximo, const QString& minimo) {
    return p == Preenchimento::Comum ? comum : p == Preenchimento::Maximo ? maximo : minimo;
}
// A text of n copies of a character.
inline QString vezes(int n, char c = ' ') {
    return QString(n, QLatin1Char(c));
}

// Answers the boxes a step expects, in order, each by its text; any other box fails the test
// (the central error handler's above all) and gets the safest answer.
class Caixas : public ui::MsgBoxHandler {
  public:
    Caixas() { anterior_ = ui::setMsgBoxHandler(this); }
    ~Caixas() override { ui::setMsgBoxHandler(anterior_); }
    Caixas& esperar(const QString& texto, int resposta = ui::vbOK) {
        esperadas_.append({texto, resposta});
        return *this;
    }
    // The boxes expected and not shown (none, once a step is over).
    QStringList pendentes() const {
        QStringList p;
        for (const auto& e : esperadas_)
            p << e.first;
        return p;
    }
    int msgBox(const QString& prompt, int style, const QString& titulo) override {
        if (esperadas_.isEmpty() || esperadas_.first().first != prompt) {
            ADD_FAILURE() << "caixa inesperada: [" << titulo.toStdString() << "] " << prompt.toStdString()
                          << (esperadas_.isEmpty() ? std::string()
                                                   : "; esperada: " + esperadas_.first().first.toStdString());
            const int botoes = style & 0x7;
            return botoes == ui::vbOKCancel || botoes == ui::vbYesNoCancel ? ui::vbCancel
                   : botoes == ui::vbYesNo                                 ? ui::vbNo
                                                                           : ui::vbOK;
        }
        return esperadas_.takeFirst().second;
    }
    QString inputBox(const QString& prompt, const QString&, const QString&) override {
        ADD_FAILURE() << "caixa de entrada inesperada: " << prompt.toStdString();
        return {};
    }

  private:
    QList<std::pair<QString, int>> esperadas_;
    ui::MsgBoxHandler* anterior_;
};

// ---- the user's hands

// The frame active and whatever the windows posted processed.
inline void ativar() {
    if (ui::Form* f = ui::Forms::loaded(QStringLiteral("MDIForm1"))) QApplication::setActiveWindow(f);
    testsupport::processEvents();
}

// A key pressed and released on the control that has the focus; then what it posted runs, unless
// more keys follow at once.
inline void tecla(int key, const QString& texto = QString(), bool processar = true) {
    testsupport::teclaNoFoco(key, texto, processar);
}
inline void enter() {
    tecla(Qt::Key_Return, QStringLiteral("\r"));
}
inline void tab() {
    tecla(Qt::Key_Tab);
}

// Text typed key by key into the focused control.
inline void digitar(const QString& texto) {
    for (const QChar c : texto)
        tecla(0, QString(c), false);
    QCoreApplication::processEvents();
}

// The control takes the focus as a click or Tab gives it (the field left runs its check).
inline void focar(QWidget* w) {
    w->setFocus();
    QCoreApplication::processEvents();
}

// A box clicked and typed into.
inline void escrever(QWidget* caixa, const QString& texto) {
    focar(caixa);
    ASSERT_TRUE(caixa->hasFocus()) << caixa->objectName().toStdString() << " não recebeu o foco";
    digitar(texto);
}

// A click: the control takes the focus, then it acts (unless a field's check kept the focus).
inline void clicar(QWidget* w) {
    w->setFocus();
    QCoreApplication::processEvents();
    if (ui::FocusGuard::instance().consumeRefused(w)) return;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
    QCoreApplication::processEvents();
    testsupport::processEvents();
}

// An entry of a list picked by its text, as a click on it picks it.
template <class L> void escolher(L* lista, const QString& texto) {
    focar(lista);
    for (int i = 0; i < lista->ListCount(); ++i)
        if (lista->List(i) == texto) {
            lista->setListIndex(i);
            QCoreApplication::processEvents();
            return;
        }
    ADD_FAILURE() << lista->objectName().toStdString() << ": nenhuma entrada " << texto.toStdString();
}

// The entry at `indice` of a list box clicked, then Enter pressed on it.
inline void escolherComEnter(ui::ListBox* lista, int indice) {
    focar(lista);
    ASSERT_LT(indice, lista->ListCount()) << lista->objectName().toStdString();
    lista->setListIndex(indice);
    QCoreApplication::processEvents();
    enter();
}

// A grid row clicked: the row made current, the selection to the last column.
inline void clicarLinha(ui::FlexGrid* grade, int linha) {
    focar(grade);
    grade->setRow(linha);
    grade->setColSel(grade->Cols() - 1);
    QCoreApplication::processEvents();
}

// In the search box that has the focus, the text of the entry at `indice` of its list typed
// (the list follows what is typed), then Enter.
inline void buscarComEnter(ui::ListBox* lista, int indice) {
    ASSERT_LT(indice, lista->ListCount()) << lista->objectName().toStdString();
    const QString texto = lista->List(indice);
    digitar(texto);
    ASSERT_EQ(lista->ListIndex(), indice) << texto.toStdString();
    enter();
}

template <class T> T* janela(const char* nome) {
    return qobject_cast<T*>(ui::Forms::loaded(QString::fromLatin1(nome)));
}

// The window that is active in the frame.
inline std::string ativa() {
    ui::Form* f = ui::Forms::activeChild();
    return f ? f->formName().toStdString() : std::string();
}

// A test over the whole program: the main menu shown over a program folder of its own, with a
// fixed clock, every box answered from `caixas`; everything unloaded at the end.
template <class Base> class ComPrograma : public Base {
  protected:
    void SetUp() override {
        rt::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        abrirPrograma();
    }
    void TearDown() override {
        fecharPrograma();
        rt::setNow(QDateTime());
    }
    void abrirPrograma() {
        resetGlobals();
        registerAllForms();
        menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
        menu->Show();
        QApplication::processEvents();
    }
    void fecharPrograma() {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        resetGlobals();
        menu = nullptr;
    }

    testsupport::ProgramFolder pasta;
    Caixas caixas;
    F1_TelaPrincipal* menu = nullptr;
};

} // namespace janelastest

namespace janelastest {

// The sanitary sewage's discharge (999901) opened with "Alterar" from the navigator of the
// effluents `n`: its window, or none (a failure said) where the navigator lacks the row.
inline frminvntagua* alterarEsgoto(frminvntaguar* n) {
    int linha = 0;
    for (int r = 1; r < n->grdDespj->Rows(); ++r)
        if (n->grdDespj->TextMatrix(r, 0) == QLatin1String("999901")) linha = r;
    EXPECT_GT(linha, 0) << "nenhum despejo 999901 no navegador";
    if (linha <= 0) return nullptr;
    clicarLinha(n->grdDespj, linha);
    clicar(n->optOperacao[0]);
    clicar(n->cmdAltrr);
    ativar();
    return janela<frminvntagua>("frminvntagua");
}

// The memorial's windows, in the order of the data-entry sequence, each step filled as `p` asks.
class Janelas {
  public:
    Janelas(Preenchimento p, Caixas& caixas) : p_(p), caixas_(caixas) {}

    // The number typed in the request window: the municipality and the sequence with its check
    // digit.
    qint32 municipio() const { return por(p_, "350", "794", "100").toInt(); }
    QString sequencia() const { return por(p_, "000123", "999993", "000015"); }

    // "&Novo" in the chooser, then "Motivo da Solicitação": the activity found by a word of its
    // description, the registration number, the two questions.
    void solicitacao() {
        auto* chooser = janela<frmVTQ>("frmVTQ");
        ASSERT_NE(chooser, nullptr);
        clicar(chooser->cmdIncluir);
        ativar();
        auto* w = janela<frmObjtv>("frmObjtv");
        ASSERT_NE(w, nullptr);
        escrever(w->txtCNAEbusca, por(p_, "papel", "argila", "arroz"));
        clicar(w->cmdBusca);
        w->cmbCNAEbusca->hidePopup();
        escolher(w->cmbCNAEbusca, por(p_, "Fabricação de papel", "Extração de argila", "Cultivo de arroz"));
        escrever(w->txtnMuncp, QString::number(municipio()));
        escrever(w->txtnSeqnc, sequencia());
        clicar(p_ == Preenchimento::Maximo ? w->optMEEPPS : w->optMEEPPN);
        clicar(p_ == Preenchimento::Comum ? w->optAltrcN : w->optAltrcS);
        clicar(w->cmdOk);
        ativar();
        EXPECT_EQ(ativa(), "frmQuest");
    }

    // "Questionário": answers that ask for every section (fuels, air, water); the most, every
    // question.
    void questionario() {
        auto* w = janela<frmQuest>("frmQuest");
        ASSERT_NE(w, nullptr);
        // chk[i] answers question i + 2: 2 asks for fuels and air, 13 for water.
        QList<int> perguntas{2, 13};
        if (p_ == Preenchimento::Comum) perguntas << 5 << 7 << 14;
        if (p_ == Preenchimento::Maximo)
            for (int q = 3; q <= 20; ++q)
                if (q != 13) perguntas << q;
        for (int q : perguntas)
            clicar(w->chk[q - 2]);
        clicar(w->cmdOk);
        ativar();
        EXPECT_EQ(ativa(), "frmVTQCadast");
    }

    // "Informações Cadastrais". The most: every box with every digit it takes, the staff counts,
    // months and days at the largest their rules accept, typed before the company name. The least:
    // every box the window lets stay empty left so.
    void cadastro() {
        auto* w = janela<frmVTQCadast>("frmVTQCadast");
        ASSERT_NE(w, nullptr);
        const bool maximo = p_ == Preenchimento::Maximo, minimo = p_ == Preenchimento::Minimo;
        if (maximo) {
            // The name's placeholder goes with the first key pressed in its box: the box emptied.
            focar(w->txtdRazaoSocil);
            tecla(Qt::Key_Backspace, QStringLiteral("\b"));
            EXPECT_EQ(w->txtdRazaoSocil->Text(), QString());
            escrever(w->txtnprodtmes, QStringLiteral("12"));
            escrever(w->txtnprodtdia, QStringLiteral("31"));
            escrever(w->txtqfuncnadmns, QStringLiteral("99999"));
            escrever(w->txtqfuncnprodt, QStringLiteral("99999"));
        }
        escrever(w->txtdRazaoSocil, por(p_, "metalúrgica exemplo ltda", vezes(70, 'M'), "m"));
        escrever(w->txtdLogrd, por(p_, "rua das indústrias", vezes(45, 'L'), "r"));
        escrever(w->txtnlogrd, por(p_, "1500", "99999", ""));
        escrever(w->txtdlogrdcompm, por(p_, "galpão 2", vezes(17), "c"));
        escrever(w->txtdbairr, por(p_, "cumbica", vezes(17), ""));
        escrever(w->txtccep, por(p_, "07180000", "12099999", "17800000"));
        if (!minimo) {
            escrever(w->txtndddemprs, por(p_, "11", "99", ""));
            escrever(w->txtntelfnemprs, por(p_, "24681357", "99999999", ""));
            escrever(w->txtnfax, por(p_, "24681358", "99999999", ""));
        }
        escrever(w->txtcCnpj, por(p_, "11222333000181", "99999999999962", "00000000000191"));
        escrever(w->txtdemail, por(p_, "contato@exemplo.com.br", vezes(50, ' '), ""));
        escrever(w->txtqareaterrn, por(p_, "5000", "99999999,99", "0,01"));
        escrever(w->txtqareaconst, por(p_, "1200,5", "99999999,99", "0,01"));
        escrever(w->txtqareaarlivre, por(p_, "300", "99999999,99", ""));
        if (w->txtqareaequpm->isEnabled()) escrever(w->txtqareaequpm, por(p_, "10", "99999999,99", ""));
        if (maximo) escrever(w->txtqarealavra, QStringLiteral("99999999,99"));
        escrever(w->mskhInicProdc, por(p_, "0700", "2359", "0000"));
        escrever(w->mskhFimProdc, por(p_, "1700", "2400", "0000"));
        if (!maximo) {
            escrever(w->txtnprodtmes, por(p_, "12", "", "1"));
            escrever(w->txtnprodtdia, por(p_, "22", "", "1"));
            escrever(w->txtqfuncnadmns, por(p_, "12", "", "0"));
            escrever(w->txtqfuncnprodt, por(p_, "30", "", "1"));
        }
        if (maximo) {
            clicar(w->chkSaznl[0]);
            escrever(w->txtProdcSznl, vezes(50, 'Z'));
        }
        escrever(w->txtdrespn, por(p_, "ana souza", vezes(30, 'R'), "a"));
        escrever(w->txtnDDDResps, por(p_, "11", "99", "10"));
        escrever(w->txtntelfnResps, por(p_, "24681357", "99999999", "1000000"));
        escrever(w->txtdcontt, por(p_, "rua das indústrias, 1500", vezes(70, 'E'), "e"));
        if (!minimo) {
            escrever(w->txtnDDDContt, por(p_, "11", "99", ""));
            escrever(w->txtnTelfnContt, por(p_, "24681358", "99999999", ""));
        }
        escrever(w->txtdemailcontt, por(p_, "ana@exemplo.com.br", vezes(50, ' '), ""));
        if (!minimo) {
            escrever(w->txtqUTMN, por(p_, "7395000", "7850000", ""));
            escrever(w->txtqUTME, por(p_, "345000", "850000", ""));
            escrever(w->txtqAlttd, por(p_, "760", "9999", ""));
            escolher(w->cmbIFuso, por(p_, "23", "22", ""));
            escolher(w->cmbDDatum, por(p_, "Córrego Alegre", "WGS84", ""));
        }
        if (p_ == Preenchimento::Comum) {
            clicar(w->optEsgtoPublc);
        } else {
            clicar(w->optEsgtoOutro);
            w->cboOutraDisps->hidePopup();
            escolher(w->cboOutraDisps,
                     w->cboOutraDisps->List(maximo ? w->cboOutraDisps->ListCount() - 1 : 0));
        }
        if (ui::Visible(w->Frame1)) escrever(w->txtvcusto, por(p_, "150000", "9999999999,99", "0"));
        caixas_.esperar(QStringLiteral("Incluído com Sucesso"));
        // The last of "Outros" takes a complement, which the discharge window has: the box after the
        // save names it (filled there, in efluentes()).
        if (maximo)
            caixas_.esperar(QStringLiteral(
                "A alteração foi gravada, mas o esgoto sanitário da janela \"Fontes de Poluição da Água  -  "
                "Efluentes Líquidos (Despejos)\" não passa mais nas regras dessa janela:\n\nO despejo 999901/1 da "
                "janela \"Fontes de Poluição da Água  -  Efluentes Líquidos (Despejos)\" não passa na regra dessa "
                "janela para \"Complemento\": Preenchimento obrigatório do Complemento da Disposição Final. Abra "
                "esse despejo nessa janela com \"Alterar\", corrija \"Complemento\" e confirme com \"OK\"."));
        clicar(w->cmkOk);
        ativar();
        EXPECT_EQ(ativa(), "frmMateriaPrimaConsl");
    }

    // "Matéria Prima", then "Produtos": items picked from the list (the most, every item of the
    // list, each with the most the quantity box takes and the units in turn, and an item of the
    // user's own with the longest description), each with its quantity and unit.
    void materias(const QString& tipo) {
        auto* l = janela<frmMateriaPrimaConsl>("frmMateriaPrimaConsl");
        ASSERT_NE(l, nullptr);
        clicar(l->cmdIncluir);
        ativar();
        auto* w = janela<frmMateriaPrima>("frmMateriaPrima");
        ASSERT_NE(w, nullptr);
        const int itens = w->lstdMatriPrima->ListCount();
        QList<int> escolhidos;
        // Every item, and every unit in turn (the units are fewer than the items).
        if (p_ == Preenchimento::Maximo)
            for (int i = 0; i < itens; ++i)
                escolhidos << i;
        else
            escolhidos << (p_ == Preenchimento::Comum ? 3 : 0)
                       << (p_ == Preenchimento::Comum ? 6 : itens - 1);
        EXPECT_LE(w->lstUniddMedda->ListCount(), itens);
        const bool proprio = p_ != Preenchimento::Minimo;
        int unidade = 0;
        for (int n = 0; n < escolhidos.size() + (proprio ? 1 : 0); ++n) {
            SCOPED_TRACE(n);
            if (n < escolhidos.size()) {
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdMatriPrima, escolhidos[n]));
            } else {
                // A word no item holds: the user's own item, described by it.
                clicar(w->OptPesquisa[1]);
                const bool m = tipo == QLatin1String("M");
                escrever(w->txtPesquisa, por(p_, m ? "escória de alto-forno" : "chapa perfurada",
                                             vezes(100, m ? 'X' : 'Y'), ""));
                caixas_.esperar(
                    tipo == QLatin1String("M")
                        ? QStringLiteral(
                              "Matéria Prima Inexistente Para Esta Procura. Cadastrar Matéria Prima?")
                        : QStringLiteral("Produto Inexistente Para Esta Procura. Cadastrar Produto?"),
                    ui::vbYes);
                enter();
                if (!m) produtoProprio_ = w->txtcMatriprima->Text().toLongLong();
                tab();
            }
            ASSERT_TRUE(w->txtqMatriPrima->hasFocus());
            digitar(por(p_, n == 0 ? "120,5" : "3", "99999999,99", "0"));
            tab();
            ASSERT_TRUE(w->txtPesquisa_Medidas->hasFocus());
            ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstUniddMedda, unidade));
            unidade = (unidade + 1) % w->lstUniddMedda->ListCount();
            const bool ultimo = n + 1 == escolhidos.size() + (proprio ? 1 : 0);
            caixas_.esperar(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                            ultimo ? ui::vbNo : ui::vbYes);
            clicar(w->cmdOk);
            ativar();
        }
        l = janela<frmMateriaPrimaConsl>("frmMateriaPrimaConsl");
        ASSERT_NE(l, nullptr);
        clicar(l->cmdContinuar);
        ativar();
    }

    // "Máquinas e Equipamentos": equipment picked from the list (the most, every item of it, with
    // quantity, power and capacity of every digit their boxes take, the units in turn, and an
    // item of the user's own; the least, no power nor capacity), each with its place.
    void maquinas() {
        auto* l = janela<frmMaqnsEqptosConsl>("frmMaqnsEqptosConsl");
        ASSERT_NE(l, nullptr);
        clicar(l->cmdIncluir);
        ativar();
        auto* w = janela<frmMaqnsEqptos>("frmMaqnsEqptos");
        ASSERT_NE(w, nullptr);
        const int itens = w->lstdMaqEqu->ListCount();
        QList<int> escolhidos;
        // Enough rows for every equipment and every unit (an equipment twice is its next item).
        const int linhas = std::max({itens, w->lstdUniddMedda->ListCount(), w->lstdUniddMedda1->ListCount()});
        if (p_ == Preenchimento::Maximo)
            for (int i = 0; i < linhas; ++i)
                escolhidos << i % itens;
        else
            escolhidos << (p_ == Preenchimento::Comum ? 2 : 0);
        const bool proprio = p_ != Preenchimento::Minimo;
        const int total = escolhidos.size() + (proprio ? 1 : 0);
        int potencia = 0, capacidade = 0;
        for (int n = 0; n < total; ++n) {
            SCOPED_TRACE(n);
            if (n < escolhidos.size()) {
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdMaqEqu, escolhidos[n]));
            } else {
                clicar(w->OptPesquisa[1]);
                escrever(w->txtdMaqEquConsl, por(p_, "lixadeira orbital", vezes(60, 'Q'), ""));
                caixas_.esperar(
                    QStringLiteral("Equipamento Inexistente para esta procura. Cadastrar Equipamento?"),
                    ui::vbYes);
                enter();
            }
            escrever(w->txtqFonte, por(p_, "2", "999999999", "1"));
            if (p_ != Preenchimento::Minimo) {
                escrever(w->txtqPotncFonte, por(p_, "150", "99999999", ""));
                focar(w->txtcUnidd);
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdUniddMedda, potencia));
                potencia = (potencia + 1) % w->lstdUniddMedda->ListCount();
                escrever(w->txtqCapcdFonte, por(p_, "12,5", "99999999", ""));
                focar(w->txtcUnidd1);
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdUniddMedda1, capacidade));
                capacidade = (capacidade + 1) % w->lstdUniddMedda1->ListCount();
            }
            escrever(w->txtdLocalResmd, por(p_, "caldeiraria", vezes(30, 'S'), "s"));
            caixas_.esperar(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                            n + 1 == total ? ui::vbNo : ui::vbYes);
            clicar(w->cmdOk);
            ativar();
        }
        l = janela<frmMaqnsEqptosConsl>("frmMaqnsEqptosConsl");
        ASSERT_NE(l, nullptr);
        clicar(l->cmdContinuar);
        ativar();
    }

    // "Resíduos Sólidos": wastes picked from the list (the most, every waste, every physical state,
    // destination and place in turn, the quantity of every digit its box takes, origin and
    // place of every character their boxes take).
    void residuos() {
        auto* l = janela<frmResduConsl>("frmResduConsl");
        ASSERT_NE(l, nullptr);
        clicar(l->cmdIncluir);
        ativar();
        auto* w = janela<frmResdu>("frmResdu");
        ASSERT_NE(w, nullptr);
        const int itens = w->lstRes->ListCount();
        QList<int> escolhidos;
        if (p_ == Preenchimento::Maximo)
            for (int i = 0; i < std::max(itens, w->cboRes->ListCount()); ++i)
                escolhidos << i % itens;
        else
            escolhidos << (p_ == Preenchimento::Comum ? 3 : 0)
                       << (p_ == Preenchimento::Comum ? 3 : itens - 1);
        for (int n = 0; n < escolhidos.size(); ++n) {
            SCOPED_TRACE(n);
            ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstRes, escolhidos[n]));
            escolher(w->cbocestdofisco, w->cbocestdofisco->List(n % w->cbocestdofisco->ListCount()));
            w->cbocestdofisco->hidePopup();
            if (w->pnlCla->isEnabled()) escrever(w->txticlassresdu, por(p_, "2", "3", "1"));
            escrever(w->txtqresdu, por(p_, "2,5", "99999999,99", "0,01"));
            escrever(w->txtkresduorign, por(p_, "Corte de chapas\r\ne dobra", vezes(400, 'O'), "o"));
            escolher(w->cboRes, w->cboRes->List(n % w->cboRes->ListCount()));
            w->cboRes->hidePopup();
            escrever(w->txtdlocal, por(p_, "Sucatas Reunidas", vezes(50, 'D'), "d"));
            clicar(w->optResduDestn[n % 2]);
            caixas_.esperar(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                            n + 1 == escolhidos.size() ? ui::vbNo : ui::vbYes);
            clicar(w->cmdOk);
            ativar();
        }
        l = janela<frmResduConsl>("frmResduConsl");
        ASSERT_NE(l, nullptr);
        clicar(l->cmdContinuar);
        ativar();
    }

    // "Combustíveis": fuels picked from the list (the most, every fuel and an own one, the sulphur
    // and the quantity of every digit their boxes take; the least, natural gas alone, which needs
    // no storage, without sulphur), then a storage form for every fuel but natural gas (every
    // type, position and unit in turn).
    void combustiveis() {
        auto* l = janela<frmCombustivelConsl>("frmCombustivelConsl");
        ASSERT_NE(l, nullptr);
        clicar(l->optOperacao[0]);
        clicar(l->cmdIncluir);
        ativar();
        auto* w = janela<frmCombustivel>("frmCombustivel");
        ASSERT_NE(w, nullptr);
        const auto indice = [&](const QString& texto) {
            for (int i = 0; i < w->lstdCombs->ListCount(); ++i)
                if (w->lstdCombs->List(i) == texto) return i;
            ADD_FAILURE() << "combustível " << texto.toStdString();
            return 0;
        };
        QList<int> escolhidos;
        if (p_ == Preenchimento::Maximo)
            for (int i = 0; i < w->lstdCombs->ListCount(); ++i)
                escolhidos << i;
        else if (p_ == Preenchimento::Comum)
            escolhidos << indice(QStringLiteral("Óleo diesel")) << indice(QStringLiteral("Gás natural"));
        else
            escolhidos << indice(QStringLiteral("Gás natural"));
        const bool proprio = p_ != Preenchimento::Minimo;
        const int total = escolhidos.size() + (proprio ? 1 : 0);
        for (int n = 0; n < total; ++n) {
            SCOPED_TRACE(n);
            if (n < escolhidos.size()) {
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdCombs, escolhidos[n]));
            } else {
                clicar(w->OptPesquisa[1]);
                escrever(w->txtPesquisa, por(p_, "casca de arroz", vezes(60, 'C'), ""));
                caixas_.esperar(
                    QStringLiteral("Combustível Inexistente Para Esta Procura. Cadastrar Combustível?"),
                    ui::vbYes);
                enter();
            }
            if (p_ != Preenchimento::Minimo) escrever(w->txtpTeorEnxfr, por(p_, "0,5", "9,9", ""));
            escrever(w->txtqCombs, por(p_, "1000", "99999999,99", "0,01"));
            tab();
            ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdUniddMedda, n % w->lstdUniddMedda->ListCount()));
            caixas_.esperar(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                            n + 1 == total ? ui::vbNo : ui::vbYes);
            clicar(w->cmdOk);
            ativar();
        }
        l = janela<frmCombustivelConsl>("frmCombustivelConsl");
        ASSERT_NE(l, nullptr);
        // The storage forms.
        int forma = 0, posicao = 0;
        for (int r = 1; r < l->fgrCombs->Rows(); ++r) {
            SCOPED_TRACE(r);
            if (l->fgrCombs->TextMatrix(r, 0) == QLatin1String("42")) continue; // natural gas
            clicarLinha(l->fgrCombs, r);
            clicar(l->optOperacao[1]);
            clicar(l->cmdIncluir);
            ativar();
            w = janela<frmCombustivel>("frmCombustivel");
            ASSERT_NE(w, nullptr);
            // The tanks first, once for each position, then the other types.
            QList<int> tanques, outras;
            for (int i = 0; i < w->lstEstcgCombs->ListCount(); ++i)
                (w->lstEstcgCombs->List(i).startsWith(QLatin1String("TANQUE")) ? tanques : outras) << i;
            const int total = tanques.size() + outras.size();
            const int tipo = forma < 5 ? tanques[forma % tanques.size()]
                                       : (tanques + outras)[(forma - 5 + tanques.size()) % total];
            ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstEstcgCombs, tipo));
            ++forma;
            if (w->cboiPoscaEstcg->isEnabled()) {
                escolher(w->cboiPoscaEstcg,
                         w->cboiPoscaEstcg->List(posicao % w->cboiPoscaEstcg->ListCount()));
                w->cboiPoscaEstcg->hidePopup();
                ++posicao;
            }
            escrever(w->txtqCapcdNomnl, por(p_, "5000", "99999999,99", "0,01"));
            tab();
            ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdUniddMedda, r % w->lstdUniddMedda->ListCount()));
            caixas_.esperar(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"), ui::vbNo);
            clicar(w->cmdOk);
            ativar();
            l = janela<frmCombustivelConsl>("frmCombustivelConsl");
            ASSERT_NE(l, nullptr);
        }
        if (p_ == Preenchimento::Maximo) {
            EXPECT_GE(forma, 10);
            EXPECT_GE(posicao, 5);
        }
        clicar(l->cmdContinuar);
        ativar();
    }

    // "Fontes de Poluição do Ar": processes composed from the five lists (the most, every entry of
    // every list in turn, an own process, every box with every digit its rules let through; the
    // least, no capacity and no sulphur), then control equipment on a process (the most, every
    // equipment of the list, every sequence digit, the largest quantity, repeated).
    void ar() {
        auto* l = janela<frmFontesPolucArConsl>("frmFontesPolucArConsl");
        ASSERT_NE(l, nullptr);
        clicar(l->optOperacao[2]);
        clicar(l->cmdIncluir);
        ativar();
        auto* w = janela<frmFontesPolucAr>("frmFontesPolucAr");
        ASSERT_NE(w, nullptr);
        const QList<ui::ListBox*> listas{w->lstdProces, w->lstdFonte, w->lstdUniddFonte, w->lstdMatrl,
                                         w->lstdUniddMatrl};
        int linhas = 1;
        if (p_ == Preenchimento::Maximo)
            for (ui::ListBox* lista : listas)
                linhas = std::max(linhas, lista->ListCount());
        else if (p_ == Preenchimento::Comum)
            linhas = 2;
        const bool proprio = p_ != Preenchimento::Minimo;
        const int total = linhas + (proprio ? 1 : 0);
        for (int n = 0; n < total; ++n) {
            SCOPED_TRACE(n);
            const auto entrada = [&](ui::ListBox* lista) {
                return p_ == Preenchimento::Comum ? n + 1 : n % lista->ListCount();
            };
            if (n < linhas) {
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdProces, entrada(w->lstdProces)));
            } else {
                clicar(w->OptPesquisa[1]);
                escrever(w->txtdProces, por(p_, "tamboreamento de peças", vezes(100, 'P'), ""));
                caixas_.esperar(QStringLiteral("Processo Inexistente Para Esta Procura. Cadastrar Processo?"),
                                ui::vbYes);
                enter();
                ASSERT_TRUE(w->txtdprocs->hasFocus()); // the description, the word in it
                tab();
            }
            ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdFonte, entrada(w->lstdFonte)));
            if (p_ != Preenchimento::Minimo) {
                escrever(w->txtqCapcdFonte, por(p_, "500", "99999998", ""));
                tab(); // leaving the capacity opens its units
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdUniddFonte, entrada(w->lstdUniddFonte)));
            }
            escrever(w->txtqFonte, por(p_, "2", "31999", "1"));
            tab(); // leaving the quantity opens the materials
            // The list offers the user's own products too, which the printout does not find as
            // the memorial's raw materials: those are left out.
            int material = entrada(w->lstdMatrl);
            if (w->lstdMatrl->ItemData(material) == produtoProprio_)
                material = (material + 1) % w->lstdMatrl->ListCount();
            ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdMatrl, material));
            escrever(w->txtqMatriPrima, por(p_, "120,5", "99999999,99", "0,01"));
            tab(); // leaving the quantity opens its units
            ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdUniddMatrl, entrada(w->lstdUniddMatrl)));
            if (p_ != Preenchimento::Minimo) escrever(w->txtqTeorS, por(p_, "1,5", "9,9", ""));
            escrever(w->txtqPerdoFuncmHora, por(p_, "10", "24", "1"));
            escrever(w->txtqPerdoFuncmDia, por(p_, "250", "366", "1"));
            caixas_.esperar(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                            n + 1 == total ? ui::vbNo : ui::vbYes);
            clicar(w->cmdOk);
            ativar();
        }
        l = janela<frmFontesPolucArConsl>("frmFontesPolucArConsl");
        ASSERT_NE(l, nullptr);
        if (p_ != Preenchimento::Minimo) {
            clicarLinha(l->fgrProces, 1);
            clicar(l->optOperacao[4]);
            clicar(l->cmdIncluir);
            ativar();
            w = janela<frmFontesPolucAr>("frmFontesPolucAr");
            ASSERT_NE(w, nullptr);
            const int equipamentos = p_ == Preenchimento::Maximo ? w->lstdECP->ListCount() : 1;
            for (int n = 0; n < equipamentos; ++n) {
                SCOPED_TRACE(n);
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdECP, n));
                ASSERT_TRUE(w->txtnSeqncECP->hasFocus());
                digitar(p_ == Preenchimento::Maximo ? QString::number(9 - n % 10) : QStringLiteral("1"));
                escrever(w->txtqECP, por(p_, "1", "9999", ""));
                if (p_ == Preenchimento::Maximo) escrever(w->txtsRecptECP, QStringLiteral("R"));
                caixas_.esperar(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                                n + 1 == equipamentos ? ui::vbNo : ui::vbYes);
                clicar(w->cmdOk);
                ativar();
            }
            l = janela<frmFontesPolucArConsl>("frmFontesPolucArConsl");
            ASSERT_NE(l, nullptr);
        }
        clicar(l->cmdContinuar);
        ativar();
    }

    // "Balanço Hídrico": a flow in every line the balance's rules let be filled together (capture
    // equal to use, the outflow equal to the capture, around the sanitary lines the window
    // derives), a complement on every line that takes one (the most, 30 characters), the
    // river's class.
    void balanco() {
        auto* w = janela<frmBalancHidrc>("frmBalancHidrc");
        ASSERT_NE(w, nullptr);
        clicar(w->cmdInclr);
        const auto valor = [&](int i) { return rt::CDbl(Value(w->txtqmedia[i]->Text())); };
        const auto texto = [](double v) { return rt::Format(Value(v), QStringLiteral("0.00")); };
        const double uso = valor(8), efluente = valor(13); // the sanitary lines
        QMap<int, QString> vazoes;
        QMap<int, QString> complementos;
        QString classe;
        if (p_ == Preenchimento::Comum) {
            vazoes = {{0, "10"}, {1, "5"},  {9, texto(15 - uso - 1)},
                      {10, "1"}, {11, "2"}, {12, texto(15 - 2 - efluente - 8 - 1)},
                      {14, "8"}, {15, "1"}};
            complementos = {{1, "rio tietê"}, {10, "rega de jardins"}, {15, "lavagem de pisos"}};
            classe = QStringLiteral("2");
        } else if (p_ == Preenchimento::Maximo) {
            const QString maior = QStringLiteral("99999999,99");
            const double captado = uso + 2 * 99999999.99;
            const double saida = captado - efluente - 2 * 99999999.99; // incorporation and losses
            vazoes = {{0, maior},
                      {1, texto(99999999.99 - 1)},
                      {2, texto(captado - 2 * 99999999.99 + 1 - 0.04)},
                      {3, "0,02"},
                      {6, "0,02"},
                      {9, maior},
                      {10, maior},
                      {11, texto(saida / 2)},
                      {12, texto(saida - rt::CDbl(Value(texto(saida / 2))))},
                      {14, maior},
                      {15, maior}};
            for (int i : {1, 2, 3, 6, 10, 15})
                complementos[i] = vezes(30, 'C');
            classe = QStringLiteral("4");
        } else {
            // The least besides the sanitary lines of the one employee.
            vazoes = {{1, texto(uso + 0.01)}, {9, "0,01"}, {14, texto(uso + 0.01 - efluente)}};
            complementos = {{1, "c"}};
            classe = QStringLiteral("1");
        }
        for (auto it = vazoes.cbegin(); it != vazoes.cend(); ++it)
            escrever(w->txtqmedia[it.key()], it.value());
        for (auto it = complementos.cbegin(); it != complementos.cend(); ++it)
            escrever(w->Cmbdhidrccompm[it.key()], it.value());
        escolher(w->Cmbdhidrccompmclass[1], classe);
        w->Cmbdhidrccompmclass[1]->hidePopup();
        caixas_.esperar(QStringLiteral("Incluído com Sucesso"));
        clicar(w->cmdOk);
        clicar(w->cmdContn);
        ativar();
    }

    // "Efluentes": discharges (the most, every type of every activity, every method and every
    // final disposal in turn, every box with every digit it takes, complements and an own type's
    // description of every character their boxes take; the least, a discontinuous discharge
    // alone), then parameters and
    // treatment units on the first discharge the navigator lists (the most, every entry of their
    // lists and an own one of each).
    void efluentes() {
        auto* n = janela<frminvntaguar>("frminvntaguar");
        ASSERT_NE(n, nullptr);
        clicar(n->optOperacao[0]);
        clicar(n->cmdInclr);
        ativar();
        ASSERT_NO_FATAL_FAILURE(despejos());
        if (p_ == Preenchimento::Maximo) {
            ASSERT_NO_FATAL_FAILURE(complementoDoEsgoto());
        }
        n = janela<frminvntaguar>("frminvntaguar");
        ASSERT_NE(n, nullptr);
        clicarLinha(n->grdDespj, 1);
        clicar(n->optOperacao[1]);
        clicar(n->cmdInclr);
        ativar();
        ASSERT_NO_FATAL_FAILURE(parametros());
        n = janela<frminvntaguar>("frminvntaguar");
        ASSERT_NE(n, nullptr);
        clicarLinha(n->grdDespj, 1);
        clicar(n->optOperacao[2]);
        clicar(n->cmdInclr);
        ativar();
        ASSERT_NO_FATAL_FAILURE(tratamentos());
        n = janela<frminvntaguar>("frminvntaguar");
        ASSERT_NE(n, nullptr);
        clicar(n->cmdContn);
        ativar();
    }

    void despejos() {
        auto* w = janela<frminvntagua>("frminvntagua");
        ASSERT_NE(w, nullptr);
        // Every type of every activity.
        QList<std::pair<int, int>> tipos;
        for (int a = 0; a < w->lstDesp->ListCount(); ++a) {
            ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstDesp, a));
            for (int t = 0; t < w->lstdesp1->ListCount(); ++t)
                tipos << std::pair{a, t};
        }
        ASSERT_FALSE(tipos.isEmpty());
        const int disposicoes = w->cboddispsresmdfinal->ListCount() - 1; // the first entry is blank
        const int metodos = w->cboimetdovazao->ListCount() - 1;
        int linhas = 1;
        if (p_ == Preenchimento::Maximo) linhas = std::max({int(tipos.size()), disposicoes, metodos});
        if (p_ == Preenchimento::Comum) linhas = 2;
        const bool proprio = p_ != Preenchimento::Minimo;
        const int total = linhas + (proprio ? 1 : 0);
        for (int k = 0; k < total; ++k) {
            SCOPED_TRACE(k);
            if (k < linhas) {
                const auto [a, t] = tipos[(p_ == Preenchimento::Comum ? k + 1 : k) % tipos.size()];
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstDesp, a));
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdesp1, t));
            } else {
                caixas_.esperar(QStringLiteral("Cadastrar Despejo?"), ui::vbYes);
                clicar(w->cmdCadastrar);
                ASSERT_TRUE(w->txtdprocs->hasFocus());
                digitar(por(p_, "lavagem de caminhões", vezes(60, 'L'), ""));
                focar(w->txtqvazao);
            }
            if (p_ != Preenchimento::Minimo) {
                escrever(w->txtqvazao, por(p_, k == 0 ? "100" : "4,5", "99999,999", ""));
                focar(w->txtimetdovazao); // its list opens
                escolher(w->cboimetdovazao, w->cboimetdovazao->List(1 + k % metodos));
                w->cboimetdovazao->hidePopup();
            }
            if (p_ != Preenchimento::Comum) {
                escrever(w->txtnperdclancmdia, por(p_, "", "99/365", "1/1"));
                escrever(w->txtqdesct, por(p_, "", "999,999", "0,001"));
                escrever(w->txtqdescthora, por(p_, "", "99,99", "0,01"));
            }
            const int disposicao = p_ == Preenchimento::Comum ? 1 + 6 * k : 1 + k % disposicoes;
            escolher(w->cboddispsresmdfinal, w->cboddispsresmdfinal->List(disposicao));
            w->cboddispsresmdfinal->hidePopup();
            const qint64 codigo = w->cboddispsresmdfinal->ItemData(disposicao);
            if (codigo == 890 || codigo == 899 || (codigo >= 831 && codigo <= 834))
                escrever(w->txtddispsfinalcompm, por(p_, "rio azul", vezes(60, 'R'), "r"));
            if (p_ == Preenchimento::Maximo) escrever(w->txtqvazaorecrc, QStringLiteral("99999,999"));
            caixas_.esperar(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                            k + 1 == total ? ui::vbNo : ui::vbYes);
            clicar(w->cmdOk);
            ativar();
        }
    }

    // The complement the registration's disposal asks for, filled in the sanitary sewage's row as
    // the box after the registration's save says.
    void complementoDoEsgoto() {
        auto* n = janela<frminvntaguar>("frminvntaguar");
        ASSERT_NE(n, nullptr);
        auto* w = alterarEsgoto(n);
        ASSERT_NE(w, nullptr);
        escrever(w->txtddispsfinalcompm, vezes(60, 'C'));
        tab(); // the box left: "OK" follows the change
        caixas_.esperar(QStringLiteral("Alterado com Sucesso"));
        clicar(w->cmdOk);
        ativar();
        EXPECT_TRUE(caixas_.pendentes().isEmpty()) << caixas_.pendentes().join('|').toStdString();
    }

    void parametros() {
        auto* w = janela<frminvaguap>("frminvaguap");
        ASSERT_NE(w, nullptr);
        int linhas = 1;
        if (p_ == Preenchimento::Maximo) linhas = std::max(w->lstPol->ListCount(), w->lstUnid->ListCount());
        const bool proprio = p_ != Preenchimento::Minimo;
        const int total = linhas + (proprio ? 1 : 0);
        for (int k = 0; k < total; ++k) {
            SCOPED_TRACE(k);
            if (k < linhas) {
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstPol, (p_ == Preenchimento::Comum ? 3 : k) %
                                                                        w->lstPol->ListCount()));
            } else {
                caixas_.esperar(QStringLiteral("Cadastrar Parâmetro?"), ui::vbYes);
                clicar(w->cmdCadastrarParametro);
                ASSERT_TRUE(w->txtdpolntresmd->hasFocus());
                digitar(por(p_, "cromo hexavalente", vezes(60, 'H'), ""));
            }
            escolher(w->cboiformaobtnc, w->cboiformaobtnc->List(k % w->cboiformaobtnc->ListCount()));
            w->cboiformaobtnc->hidePopup();
            if (p_ != Preenchimento::Minimo) {
                escrever(w->txtqconcnbruta, por(p_, "250", "99999,999", ""));
                tab(); // leaving the concentration opens the unit search
                ASSERT_TRUE(w->txtUnid->hasFocus());
                ASSERT_NO_FATAL_FAILURE(buscarComEnter(w->lstUnid, k % w->lstUnid->ListCount()));
            }
            escrever(w->TXTQCONCNFINAL, por(p_, "50", "99999,999", "0"));
            tab();
            ASSERT_TRUE(w->txtUnid->hasFocus());
            ASSERT_NO_FATAL_FAILURE(buscarComEnter(w->lstUnid, (k + 1) % w->lstUnid->ListCount()));
            caixas_.esperar(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                            k + 1 == total ? ui::vbNo : ui::vbYes);
            clicar(w->cmdOk);
            ativar();
        }
    }

    void tratamentos() {
        auto* w = janela<frminvttrat>("frminvttrat");
        ASSERT_NE(w, nullptr);
        const int linhas = p_ == Preenchimento::Maximo ? w->lstTrat->ListCount() : 1;
        const bool proprio = p_ != Preenchimento::Minimo;
        const int total = linhas + (proprio ? 1 : 0);
        for (int k = 0; k < total; ++k) {
            SCOPED_TRACE(k);
            if (k < linhas) {
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstTrat, p_ == Preenchimento::Comum ? 2 : k));
            } else {
                caixas_.esperar(QStringLiteral("Cadastrar Unidade de Tratamento?"), ui::vbYes);
                clicar(w->cmdCadastrar);
                ASSERT_TRUE(w->txtDTRATM->hasFocus());
                digitar(por(p_, "wetland", vezes(60, 'W'), ""));
            }
            escrever(w->TXTNSEQNCTRATM,
                     p_ == Preenchimento::Maximo ? QString::number(99 - k) : QString::number(k + 1));
            if (p_ == Preenchimento::Maximo) escrever(w->TXTSREPTCTRATM, QStringLiteral("R"));
            caixas_.esperar(QStringLiteral("Incluído com Sucesso. Deseja incluir mais?"),
                            k + 1 == total ? ui::vbNo : ui::vbYes);
            clicar(w->cmdOk);
            ativar();
        }
    }

    // The whole sequence, from the request to the delivery, each window as above.
    void todas() {
        ASSERT_NO_FATAL_FAILURE(solicitacao());
        ASSERT_NO_FATAL_FAILURE(questionario());
        ASSERT_NO_FATAL_FAILURE(cadastro());
        ASSERT_NO_FATAL_FAILURE(materias(QStringLiteral("M")));
        ASSERT_NO_FATAL_FAILURE(materias(QStringLiteral("P")));
        ASSERT_NO_FATAL_FAILURE(maquinas());
        ASSERT_NO_FATAL_FAILURE(residuos());
        ASSERT_NO_FATAL_FAILURE(combustiveis());
        ASSERT_NO_FATAL_FAILURE(ar());
        ASSERT_NO_FATAL_FAILURE(balanco());
        ASSERT_NO_FATAL_FAILURE(efluentes());
        ASSERT_NO_FATAL_FAILURE(entrega());
    }

    // "Entrega do Dossivar": the delivery (the most, name and post of every character their boxes
    // take, every digit of RG, area code, telephone and the number of annexes);
    // "&Fechar" then leads back to the chooser, which offers the export: not now.
    void entrega() {
        auto* w = janela<frmEntrg>("frmEntrg");
        ASSERT_NE(w, nullptr);
        clicar(w->cmdIncluir);
        escrever(w->txtDNOME, por(p_, "ana souza", vezes(50, 'N'), "n"));
        escrever(w->txtDCARGO, por(p_, "diretora", vezes(50, 'C'), "c"));
        escrever(w->txtNRG, por(p_, "123456789", "9999999999", "0"));
        escrever(w->txtnDDD, por(p_, "11", "99", "10"));
        escrever(w->txtntelfn, por(p_, "24681357", "99999999", "1000000"));
        clicar(w->optANEXO[p_ == Preenchimento::Minimo ? 1 : 0]);
        if (p_ != Preenchimento::Minimo) escrever(w->txtNQUANT, por(p_, "3", "9999", ""));
        caixas_.esperar(QStringLiteral("Incluído com Sucesso."));
        clicar(w->cmdOk);
        caixas_.esperar(QStringLiteral("Deseja gerar o disquete ?"), ui::vbNo);
        clicar(w->cmdContinuar);
        ativar();
    }

  private:
    qint64 produtoProprio_ = 0; // the code of the user's own product
    Preenchimento p_;
    Caixas& caixas_;
};

// ---- a memorial the windows fill, made once

// The memorial filled as a user fills it (`como`), copied to `destino` when the filling went
// through with no failure and no box left unanswered.
inline void preencherMemorial(const QString& destino, Preenchimento como) {
    testsupport::ProgramFolder pasta;
    Caixas caixas;
    rt::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    resetGlobals();
    registerAllForms();
    auto* menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
    menu->Show();
    QApplication::processEvents();
    menu->Label3_Click();
    ativar();
    Janelas janelas(como, caixas);
    janelas.todas();
    const bool completo = !::testing::Test::HasFailure() && caixas.pendentes().isEmpty();
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    resetGlobals();
    rt::setNow(QDateTime());
    if (completo) QFile::copy(pasta.databasePath(), destino);
}

// The database of a memorial the windows fill (`como`), kept beside the template database: made
// by the first case of this program that needs it (the cases ctest runs at once take turns
// through a lock), again once this program or the template is newer than it. Empty when the
// filling failed.
inline QString memorialDasJanelas(Preenchimento como = Preenchimento::Comum) {
    const QString arquivo = QFileInfo(testsupport::templateDatabase()).path() +
                            QStringLiteral("/janelas_%1.MDB").arg(QLatin1String(nome(como)));
    const auto atual = [&] {
        const QFileInfo feito(arquivo);
        return feito.exists() &&
               feito.lastModified() > QFileInfo(QCoreApplication::applicationFilePath()).lastModified() &&
               feito.lastModified() > QFileInfo(testsupport::templateDatabase()).lastModified();
    };
    if (atual()) return arquivo;
    QLockFile trava(arquivo + QStringLiteral(".lock"));
    trava.setStaleLockTime(0);
    if (!trava.lock()) return QString();
    if (atual()) return arquivo;
    const QString parte = QStringLiteral("%1.%2.part").arg(arquivo).arg(QCoreApplication::applicationPid());
    QFile::remove(parte);
    preencherMemorial(parte, como);
    if (!QFile::exists(parte)) return QString();
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(parte).toStdString(), QFile::encodeName(arquivo).toStdString(),
                            ec);
    return ec ? QString() : arquivo;
}

} // namespace janelastest
