// Every window the program registers, opened as its opener opens it and in each mode whose
// layout differs: with the program's face every visible caption fits its box and reads whole,
// no glyph cut by a container's edge or drawn over by a neighbour, every visible control stays
// inside its window, and every control uses the one face unless it is drawn in a face of its
// own by design.
#include "core/cadastro.h"
#include "core/filtros.h"
#include "core/globals.h"
#include "platform/controls.h"
#include "registration/frmVTQCadast.h"
#include "tests/layout/medida.h"
#include "tests/menu/memoriais.h"
#include "tests/support/events.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/menu_fixture.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <iostream>

namespace {

// Answers every box No (a notice takes any answer): the walk only looks at the windows.
class Respostas : public ui::MsgBoxHandler {
  public:
    Respostas() { anterior_ = ui::setMsgBoxHandler(this); }
    ~Respostas() override { ui::setMsgBoxHandler(anterior_); }
    int msgBox(const QString&, int, const QString&) override { return ui::vbNo; }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }

  private:
    ui::MsgBoxHandler* anterior_;
};

// The windows each walk below measures. Together they are every window the program registers:
// the registry is checked against them, so that a new window cannot go unmeasured.
const QStringList kJanelasDaEntrada = {
    "MDIForm1", "frmVTQ", "frmMateriaPrimaConsl", "frmMateriaPrima", "frmMaqnsEqptosConsl", "frmMaqnsEqptos",
    "frmResduConsl", "frmResdu", "frmCombustivelConsl", "frmCombustivel", "frmFontesPolucArConsl",
    "frmFontesPolucAr", "frmBalancHidrc", "frminvntaguar", "frminvntagua", "frminvaguap", "frminvttrat",
    "frmEntrg"};
const QStringList kJanelasDoPedido = {"frmObjtv", "frmQuest", "frmVTQCadast", "frmPesqs"};
const QStringList kJanelasDoMenu = {"F1_TelaPrincipal", "frmImportacao", "frmImportacaoDir", "frmImportacaoBar",
                                    "frmSolctimp", "frmImpVtqGere", "frmImpVtq"};

// The window states measured and every offender found in them.
class Medicoes {
  public:
    explicit Medicoes(layouttest::Excecoes excecoes) : excecoes_(std::move(excecoes)) {}
    void medir(ui::Form* f, const QString& estado) {
        estados_ << f->formName() + QLatin1String(" [") + estado + QLatin1Char(']');
        medidas_ << f->formName().toLower();
        falhas_ << layouttest::medir(f, estado, excecoes_);
    }
    QString ultimo() const { return estados_.isEmpty() ? QString() : estados_.last(); }
    // Prints the states and the offenders; fails on any offender and on any of the walk's
    // windows that was never measured.
    void relatar(const QStringList& janelas) const {
        std::cout << "Measured " << estados_.size() << " window states:\n  "
                  << estados_.join(QLatin1String("\n  ")).toStdString() << "\n";
        for (const QString& f : falhas_)
            std::cout << f.toStdString() << "\n";
        EXPECT_TRUE(falhas_.isEmpty()) << falhas_.size() << " offenders (listed above)";
        for (const QString& j : janelas)
            EXPECT_TRUE(medidas_.contains(j.toLower())) << j.toStdString() << " was never measured";
    }

  private:
    layouttest::Excecoes excecoes_;
    QStringList estados_;
    QSet<QString> medidas_;
    QStringList falhas_;
};

TEST(JanelasCobertura, EveryRegisteredWindowIsMeasuredByAWalk) {
    registerAllForms();
    QSet<QString> percorridas;
    for (const QStringList* l : {&kJanelasDaEntrada, &kJanelasDoPedido, &kJanelasDoMenu})
        for (const QString& j : *l) {
            EXPECT_TRUE(ui::Forms::isRegistered(j)) << j.toStdString() << " is walked but not registered";
            percorridas << j.toLower();
        }
    const QStringList registradas = ui::Forms::registeredNames();
    ASSERT_FALSE(registradas.isEmpty());
    for (const QString& r : registradas)
        EXPECT_TRUE(percorridas.contains(r)) << "no walk measures the registered window " << r.toStdString();
}

// ---------------------------------------------------------------- the data-entry frame

class JanelasTest : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        testsupport::Memoriais(gBanco).deTodasAsSecoes();
        // Rows the lists show, so that each of their operations opens its entry window.
        const QDate d(2024, 3, 15);
        exec("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, ICLASSRESDU, "
             "CESTDOFISCO, CUNIDDMEDDA, CIO) VALUES (350,1,?,'A002',2,2.5,2,'S',2103,'I/O')",
             {d});
        exec("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, "
             "QRESDU, CUNIDDMEDDA, ISITCA) VALUES (350,1,?,'A002',2,'M01','Aterro Norte',2.5,2103,'F')",
             {d});
        exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA, "
             "PTEORENXFR) VALUES (350,1,?,5,2,100,2103,1.5)",
             {d});
        exec("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, "
             "QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (350,1,?,5,2,4,1,5000,1201,'A')",
             {d});
        exec("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NCHAMNIDENT) "
             "VALUES (350,1,?,10101,1,101001,1)",
             {d});
        exec("INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, "
             "NPERDCLANCMDIA, QDESCT, QDESCTHORA, NDISPSFINAL, QQ710, QEXPNTQ710, QVAZAORECRC, "
             "QVAZAOLANCM) VALUES (350,1,?,101,1,100,'E',0,0,0,81,0,0,20,80)",
             {d});
        exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, IFORMAOBTNC, "
             "QCONCNBRUTA, ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, "
             "ISINALCONCNFINAL, QEXPNTCONCNFINAL, CUNIDDMEDDA1) "
             "VALUES (350,1,?,101,1,106,'C',250,'+',0,9104,50,'+',0,9104)",
             {d});
        exec("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NTRATM, NSEQNCTRATM) "
             "VALUES (350,1,?,101,1,1,2)",
             {d});
        memorialAtual();
    }
    // As the chooser leaves the globals for the memorial it opens.
    static void memorialAtual() {
        gNmuncp = 350;
        gNseqnc = 1;
        gAinfrm = QDate(2024, 3, 15);
        gDrazaosocil = QStringLiteral("Metalúrgica Exemplo Ltda");
    }
    static void processar() {
        testsupport::processEvents();
        ativar();
        testsupport::processEvents();
    }
    static QString ativa() {
        ui::Form* f = ui::Forms::activeChild();
        return f ? f->formName() : QString();
    }
    void medirAtiva(const QString& estado) {
        ui::Form* f = ui::Forms::activeChild();
        ASSERT_TRUE(f) << estado.toStdString();
        medicoes.medir(f, estado);
    }
    // An entry window as it opens, then with each of its other search options chosen.
    void medirEntrada(const QString& estado) {
        medirAtiva(estado);
        ui::Form* f = ui::Forms::activeChild();
        for (ui::OptionButton* o : f->findChildren<ui::OptionButton*>()) {
            if (!o->objectName().startsWith(QLatin1String("OptPesquisa")) || !o->isVisibleTo(f) || o->Value())
                continue;
            o->setValue(true);
            processar();
            medirAtiva(estado + QLatin1String(", ") + o->Caption());
        }
    }
    // Every child window unloaded; the frame stays.
    static void fecharFilhas() {
        const QStringList nomes = ui::Forms::loadedNames();
        for (auto it = nomes.crbegin(); it != nomes.crend(); ++it)
            if (ui::Form* f = ui::Forms::loaded(*it); f && f->isMdiChild()) f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        memorialAtual();
    }
    static ui::Form* mostrar(const QString& nome) {
        ui::Form* f = ui::Forms::get(nome);
        f->Show();
        processar();
        return f;
    }
    // A list window, and the entry window that each of its operations opens with its include
    // and its alter button.
    void lista(const QString& nome, const QString& incluir, const QString& alterar, const QString& estado,
               const std::function<void()>& preparar = {}) {
        const auto abrir = [&] {
            fecharFilhas();
            if (preparar) preparar();
            return mostrar(nome);
        };
        // The list's operations: its visible "optOperacao" buttons, in creation order.
        const auto operacoes = [](ui::Form* janela) {
            QList<ui::OptionButton*> r;
            for (ui::OptionButton* o : janela->findChildren<ui::OptionButton*>())
                if (o->objectName().startsWith(QLatin1String("optOperacao")) && o->isVisibleTo(janela))
                    r << o;
            return r;
        };
        ui::Form* l = abrir();
        medirAtiva(estado);
        const int n = std::max<int>(1, operacoes(l).size());
        for (int i = 0; i < n; ++i) {
            for (const QString& botao : {incluir, alterar}) {
                l = abrir();
                const auto ops = operacoes(l);
                if (i < ops.size()) {
                    ops.at(i)->setValue(true);
                    processar();
                }
                // A mode's layout does not depend on the row: the button acts also where the
                // list has no row to offer for this operation.
                auto* b = l->control<ui::CommandButton>(botao);
                b->setEnabled(true);
                b->click();
                processar();
                if (const QString a = ativa(); a != nome && !a.isEmpty())
                    medirEntrada(QStringLiteral("%1 %2 %3").arg(estado).arg(i).arg(botao));
            }
        }
    }

    Respostas respostas;
    // The air entry window's search help keeps a smaller face: its box cannot grow between the
    // list above it and the window's bottom edge.
    Medicoes medicoes{{QStringLiteral("frmFontesPolucAr/lblAjudaPesquisa")}};
};

TEST_F(JanelasTest, SequenceListsAndTheirEntryWindowsHoldEveryCaption) {
    medicoes.medir(ui::Forms::get(QStringLiteral("MDIForm1")), QStringLiteral("frame"));
    ui::Forms::get(QStringLiteral("frmVTQ"))->Show();
    processar();
    medirAtiva(QStringLiteral("chooser"));
    const auto tipo = [](const char* t) { return [t] { gImatriprimaprodt = QLatin1String(t); }; };
    lista(QStringLiteral("frmMateriaPrimaConsl"), QStringLiteral("cmdIncluir"), QStringLiteral("cmdAlterar"),
          QStringLiteral("raw materials"), tipo("M"));
    lista(QStringLiteral("frmMateriaPrimaConsl"), QStringLiteral("cmdIncluir"), QStringLiteral("cmdAlterar"),
          QStringLiteral("products"), tipo("P"));
    lista(QStringLiteral("frmMaqnsEqptosConsl"), QStringLiteral("cmdIncluir"), QStringLiteral("cmdAlterar"),
          QStringLiteral("machines"));
    // The machine window's item frame, disabled as the window opens, enabled as an item picked
    // leaves it.
    {
        fecharFilhas();
        mostrar(QStringLiteral("frmMaqnsEqptosConsl"))->control<ui::CommandButton>(QStringLiteral("cmdIncluir"))->click();
        processar();
        ui::Form* maq = ui::Forms::activeChild();
        ASSERT_TRUE(maq && maq->formName() == QLatin1String("frmMaqnsEqptos"));
        for (const char* f : {"FramecMaqEqu", "FrameIdDescr"})
            maq->control<QWidget>(QLatin1String(f))->setEnabled(true);
        processar();
        medirAtiva(QStringLiteral("machines, item frame enabled"));
    }
    lista(QStringLiteral("frmResduConsl"), QStringLiteral("cmdIncluir"), QStringLiteral("cmdAlterar"),
          QStringLiteral("waste"));
    lista(QStringLiteral("frmCombustivelConsl"), QStringLiteral("cmdIncluir"), QStringLiteral("cmdAlterar"),
          QStringLiteral("fuel"));
    lista(QStringLiteral("frmFontesPolucArConsl"), QStringLiteral("cmdIncluir"), QStringLiteral("cmdAlterar"),
          QStringLiteral("air"));
    lista(QStringLiteral("frmBalancHidrc"), QStringLiteral("cmdInclr"), QStringLiteral("cmdAltrr"),
          QStringLiteral("balance"));
    lista(QStringLiteral("frminvntaguar"), QStringLiteral("cmdInclr"), QStringLiteral("cmdAltrr"),
          QStringLiteral("effluents"));
    // The air entry window's stack and pollutant modes, which it opens with nothing handed over.
    for (const char* modo : {"Incluir_Chamine", "Alterar_Chamine", "Incluir_Poluente", "Alterar_Poluente"}) {
        fecharFilhas();
        gModo = QLatin1String(modo);
        mostrar(QStringLiteral("frmFontesPolucAr"));
        medirEntrada(QLatin1String(modo));
    }
    // The water balance edits in place: its include and alter states.
    for (const QString& botao : {QStringLiteral("cmdInclr"), QStringLiteral("cmdAltrr")}) {
        fecharFilhas();
        auto* b = mostrar(QStringLiteral("frmBalancHidrc"))->control<ui::CommandButton>(botao);
        b->setEnabled(true);
        b->click();
        processar();
        medirAtiva(QStringLiteral("balance ") + botao);
    }
    fecharFilhas();
    mostrar(QStringLiteral("frmEntrg"));
    medirAtiva(QStringLiteral("delivery"));
    medicoes.relatar(kJanelasDaEntrada);
}

TEST_F(JanelasTest, RequestAndRegistrationHoldEveryCaption) {
    // The request window as the chooser opens it for "&Novo" and for "&Alterar".
    for (const bool novo : {true, false}) {
        fecharFilhas();
        gModoMemorial = novo ? QStringLiteral("Incluir") : QStringLiteral("Alterar");
        if (novo) {
            gNmuncp = 0;
            gNseqnc = 0;
        }
        mostrar(QStringLiteral("frmObjtv"));
        medirAtiva(novo ? QStringLiteral("new") : QStringLiteral("alter"));
    }
    fecharFilhas();
    mostrar(QStringLiteral("frmQuest"));
    medirAtiva(QStringLiteral("questionnaire"));

    // The registration window as the questionnaire's OK opens it, under a definitive key and
    // under the provisional one, whose municipality field opens the picker.
    const QDate d(2024, 3, 15);
    exec("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, ACADST, CIBGE) VALUES (100,0,?,?,2511000001)",
         {QString(QChar(0xA0)), d});
    exec("INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC, AINFRM) VALUES (100,0,?)", {d});
    exec("INSERT INTO EMPRSQUEST (NMUNCP, NSEQNC, AINFRM, NSITCA, SMICROEPP) VALUES (100,0,?,0,0)", {d});
    for (const qint32 n : {350, 100}) {
        fecharFilhas();
        gNmuncp = n;
        gNseqnc = n == 100 ? 0 : 1;
        gModoMemorial = QStringLiteral("Alterar");
        auto* w = ui::Forms::get<frmVTQCadast>(QStringLiteral("frmVTQCadast"));
        w->Show();
        Aplicar_Mascara(w->txtcCnpj);
        w->setCaption(QStringLiteral("Dossivar - Alteração"));
        Exibir_Cadastro();
        processar();
        medirAtiva(QStringLiteral("key %1").arg(n));
        if (n == 350) {
            // The cost group, shown or hidden by the activity: measured both ways.
            w->Frame1->setVisible(!w->Frame1->isVisible());
            medirAtiva(QStringLiteral("cost group switched"));
        } else {
            QTimer::singleShot(0, [this] {
                if (ui::Form* p = ui::Forms::loaded(QStringLiteral("frmPesqs"))) {
                    medicoes.medir(p, QStringLiteral("municipality"));
                    p->Hide();
                }
            });
            w->txtdmuncp_Click();
            processar();
            EXPECT_TRUE(medicoes.ultimo().startsWith(QLatin1String("frmPesqs"))) << "the picker did not open";
        }
    }
    medicoes.relatar(kJanelasDoPedido);
}

// ---------------------------------------------------------------- the main menu

class MenuJanelasTest : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ASSERT_TRUE(menu->mBanco) << "the main menu did not open the database";
        db->completo(350, 1, QStringLiteral("Metalúrgica Exemplo Ltda"), 1);
        menu->Show();
        QApplication::setActiveWindow(menu);
        testsupport::processEvents();
    }
    void medirMenu(const QString& estado) {
        testsupport::processEvents();
        medicoes.medir(menu, estado);
    }
    // Shows a window as its opener does, measures it and unloads it.
    void medirMostrada(const QString& nome, const QString& estado) {
        ui::Form* f = ui::Forms::get(nome);
        f->Show();
        testsupport::processEvents();
        medicoes.medir(f, estado);
        f->Unload();
    }

    Respostas respostas;
    Medicoes medicoes{{
        // The menu entries, the links, the orientation guide and the suggestion box's heading
        // are drawn in faces of their own.
        QStringLiteral("F1_TelaPrincipal/lblOrintGerais"),
        QStringLiteral("F1_TelaPrincipal/Label3"),
        QStringLiteral("F1_TelaPrincipal/Label16"),
        QStringLiteral("F1_TelaPrincipal/Label11"),
        QStringLiteral("F1_TelaPrincipal/Label12"),
        QStringLiteral("F1_TelaPrincipal/Label13"),
        QStringLiteral("F1_TelaPrincipal/Label8"),
        QStringLiteral("F1_TelaPrincipal/lblImpressao"),
        QStringLiteral("F1_TelaPrincipal/lblImprt"),
        QStringLiteral("F1_TelaPrincipal/Label6"),
        QStringLiteral("F1_TelaPrincipal/Label7"),
        QStringLiteral("F1_TelaPrincipal/Label14"),
        QStringLiteral("F1_TelaPrincipal/Label2"),
        QStringLiteral("F1_TelaPrincipal/txtOrintGerais"),
        QStringLiteral("F1_TelaPrincipal/Label1"),
        // The request form's page, taller than the window, scrolls under it.
        QStringLiteral("bounds:frmSolctimp/ImgImp"),
        // The home page's panels and the orientation panel's buttons open over the page's links.
        QStringLiteral("over:F1_TelaPrincipal/picOrintGerais"),
        QStringLiteral("over:F1_TelaPrincipal/cmdOrintGerais"),
        QStringLiteral("over:F1_TelaPrincipal/cmdOrientc"),
        QStringLiteral("over:F1_TelaPrincipal/cmdOrientc2"),
        QStringLiteral("over:F1_TelaPrincipal/PnAviso_0"),
        QStringLiteral("over:F1_TelaPrincipal/PnAviso_1"),
        QStringLiteral("over:F1_TelaPrincipal/Frame1"),
        QStringLiteral("over:F1_TelaPrincipal/Picture6"),
    }};
};

TEST_F(MenuJanelasTest, MainMenuPanelsAndDialogsHoldEveryCaption) {
    medirMenu(QStringLiteral("start"));
    menu->lblOrintGerais_Click();
    medirMenu(QStringLiteral("orientation page 1"));
    for (int n = 2; n <= 9; ++n)
        menu->cmdOrientc2->click();
    medirMenu(QStringLiteral("orientation page 9"));
    menu->cmdOrintGerais_Click();
    menu->Label11_Click();
    medirMenu(QStringLiteral("regional offices"));
    menu->Command1_Click(3);
    menu->Label13_Click();
    medirMenu(QStringLiteral("suggestions"));
    menu->cmdTelaPrincipal_Click();
    menu->Label12_Click();
    medirMenu(QStringLiteral("export list"));
    menu->Command2_Click();
    medirMenu(QStringLiteral("export"));
    menu->Command3_Click();
    menu->lblImpressao_Click();
    medirMenu(QStringLiteral("print list"));
    menu->Command4_Click();

    // The import dialog as the menu opens it, the folder chooser it opens and its progress bar.
    menu->lblImprt_Click();
    testsupport::processEvents();
    medicoes.medir(ui::Forms::get(QStringLiteral("frmImportacao")), QStringLiteral("import"));
    medirMostrada(QStringLiteral("frmImportacaoDir"), QStringLiteral("import"));
    medirMostrada(QStringLiteral("frmImportacaoBar"), QStringLiteral("import"));
    ui::Forms::unload(QStringLiteral("frmImportacao"));

    // The request form's preview, the print manager and the printout viewer.
    gNmuncp = 350;
    gNseqnc = 1;
    medirMostrada(QStringLiteral("frmSolctimp"), QStringLiteral("shown"));
    medirMostrada(QStringLiteral("frmImpVtqGere"), QStringLiteral("shown"));
    gNmuncpImp = QStringLiteral("350");
    gNseqncImp = QStringLiteral("1");
    ui::Form* v = ui::Forms::get(QStringLiteral("frmImpVtq"));
    v->Show();
    testsupport::processEvents();
    medicoes.medir(v, QStringLiteral("printout"));
    medicoes.relatar(kJanelasDoMenu);
}

} // namespace
