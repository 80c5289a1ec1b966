// The printout window: the build, the page list, navigation, the section boxes, the keys and
// closing.
#include "tests/printout/impressao_fixture.h"

#include "menu/F1_TelaPrincipal.h"
#include "platform/flexgrid.h"
#include "platform/system.h"
#include "tests/menu/memoriais.h"
#include "tests/support/child_process.h"

using testsupport::ImpressaoTest;

namespace {

class Visualizador : public ImpressaoTest {};

// The number of the page file an entry of ord names (~tmp<n>.html).
int numero(const QString& caminho) {
    const QString n = QFileInfo(caminho).completeBaseName().mid(4);
    bool ok = false;
    const int v = n.toInt(&ok);
    return ok ? v : -1;
}

// The title of the page shown (the line above the test page's text).
QString titulo(frmImpVtq* w) {
    const QStringList linhas = w->web->document()->toPlainText().split(QLatin1Char('\n'));
    for (int i = 1; i < linhas.size(); ++i)
        if (linhas[i].startsWith(QStringLiteral("Página de teste"))) return linhas[i - 1].trimmed();
    return QString();
}

TEST_F(Visualizador, TheBuildListsEveryPageInOrderAndShowsTheCover) {
    dozePaginas();
    frmImpVtq* w = abrir();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w->Caption(), QStringLiteral("Impressão do Dossivar - VTQ"));
    ASSERT_EQ(w->ord->ListCount(), 14);
    EXPECT_EQ(w->npag->Caption(), QStringLiteral("12"));
    EXPECT_EQ(w->Npag_atu->Caption(), QStringLiteral("12"));
    EXPECT_EQ(w->ord->ListIndex(), 0);
    EXPECT_EQ(w->web->LocationURL(), w->ord->List(0));
    EXPECT_EQ(titulo(w), QStringLiteral("Capa"));
    EXPECT_FALSE(w->cmdanterior->isEnabled());
    EXPECT_TRUE(w->cmdproximo->isEnabled());
    EXPECT_TRUE(w->fr->isVisible());
    EXPECT_EQ(w->txtnvia->Text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtnvia->ListCount(), 9);
    // Pages are numbered in the order they were made: the index before the cover, both last.
    for (int p = 2; p < 14; ++p) EXPECT_EQ(numero(w->ord->List(p)), p - 2);
    EXPECT_EQ(numero(w->ord->List(1)), 12);
    EXPECT_EQ(numero(w->ord->List(0)), 13);
    EXPECT_FALSE(w->ord->List(2).startsWith(pasta.path())) << "page files stay out of the program's folder";
    // Sections with pages start checked; the one without is disabled.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(w->ck[i]->Value(), i == 5 ? 0 : 1) << i;
        EXPECT_EQ(w->ck[i]->isEnabled(), i != 5) << i;
        EXPECT_EQ(w->bver[i]->isEnabled(), i != 5) << i;
    }
    EXPECT_EQ(w->ccapin->Value(), 1);
    EXPECT_EQ(w->chtodos->Value(), 1);
    // The header names the memorial on every page but the cover.
    QFile f(w->ord->List(2));
    f.open(QIODevice::ReadOnly);
    const QString pagina1 = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(pagina1.contains(QStringLiteral("7 <!--imp nome=\"NMUNCP\"-->")));
    EXPECT_TRUE(pagina1.contains(QStringLiteral("000-1 <!--imp nome=\"NSEQNC\"-->")));
    EXPECT_TRUE(caixas.shown().isEmpty());
}

TEST_F(Visualizador, NavigationAndThePageLabel) {
    dozePaginas();
    frmImpVtq* w = abrir();
    w->cmdanterior_Click(); // on the cover: nothing but the label
    EXPECT_EQ(w->ord->ListIndex(), 0);
    w->cmdproximo_Click();
    EXPECT_EQ(titulo(w), QStringLiteral("Índice"));
    EXPECT_EQ(w->Npag_atu->Caption(), QStringLiteral("12"));
    EXPECT_TRUE(w->cmdanterior->isEnabled());
    for (int i = 0; i < 3; ++i) w->cmdproximo_Click();
    EXPECT_EQ(w->Npag_atu->Caption(), QStringLiteral("3 / 12"));
    EXPECT_EQ(titulo(w), QStringLiteral("Matéria Prima 2"));
    for (int i = 0; i < 20; ++i) w->cmdproximo_Click();
    EXPECT_EQ(w->Npag_atu->Caption(), QStringLiteral("12 / 12"));
    EXPECT_FALSE(w->cmdproximo->isEnabled());
    EXPECT_EQ(titulo(w), QStringLiteral("Entrega do VTQ 1"));

    w->bver_Click(0);
    EXPECT_EQ(w->ord->ListIndex(), 2);
    EXPECT_EQ(w->Npag_atu->Caption(), QStringLiteral("1 / 12"));
    EXPECT_TRUE(w->cmdanterior->isEnabled() && w->cmdproximo->isEnabled());
    w->bver_Click(6);
    EXPECT_EQ(titulo(w), QStringLiteral("Fontes de Poluição do Ar 1"));
    w->bver_Click(5); // no pages: nothing
    EXPECT_EQ(titulo(w), QStringLiteral("Fontes de Poluição do Ar 1"));
    w->bverindice_Click();
    EXPECT_EQ(w->ord->ListIndex(), 1);
}

TEST_F(Visualizador, GoToPageAsksUntilItGetsAPageThatExists) {
    dozePaginas();
    frmImpVtq* w = abrir();
    struct Caso {
        QStringList respostas;
        int posicao; // -1: unchanged
        QString rotulo;
    } casos[] = {
        {{"15", "abc", "-1", "3"}, 4, "3 / 12"},
        {{""}, -1, "3 / 12"},
        {{"0"}, 1, "12"},
        {{" 2,5 "}, 4, "3 / 12"}, // halves to even: 3.5 -> 4
        {{"40000"}, -1, "3 / 12"},
        {{"12"}, 13, "12 / 12"},
    };
    for (const auto& c : casos) {
        const int antes = w->ord->ListIndex();
        caixas.clear();
        for (const QString& r : c.respostas) caixas.answerInput(r);
        w->birpara_Click();
        EXPECT_EQ(caixas.pending(), 0) << c.respostas.join('|').toStdString();
        ASSERT_EQ(caixas.shown().size(), c.respostas.size());
        EXPECT_EQ(caixas.shown().first().prompt, QStringLiteral("Digite o número da página que deseja ver :"));
        EXPECT_EQ(caixas.shown().first().title, QStringLiteral("Ir para página..."));
        EXPECT_EQ(w->ord->ListIndex(), c.posicao < 0 ? antes : c.posicao) << c.respostas.join('|').toStdString();
        EXPECT_EQ(w->Npag_atu->Caption(), c.rotulo) << c.respostas.join('|').toStdString();
    }
}

TEST_F(Visualizador, TodosAndTheSectionBoxes) {
    dozePaginas();
    frmImpVtq* w = abrir();
    w->ck[1]->setValue(ui::vbUnchecked);
    EXPECT_EQ(w->chtodos->Value(), 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(w->ck[i]->Value(), (i == 1 || i == 5) ? 0 : 1) << i;
    EXPECT_EQ(w->ccapin->Value(), 1);
    w->chtodos->setValue(ui::vbUnchecked); // already unchecked: nothing
    w->chtodos->setValue(ui::vbChecked);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(w->ck[i]->Value(), i == 5 ? 0 : 1) << i;
    EXPECT_EQ(w->ccapin->Value(), 1);
    w->chtodos->setValue(ui::vbUnchecked);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(w->ck[i]->Value(), 0) << i;
    EXPECT_EQ(w->ccapin->Value(), 0);
    w->ccapin->setValue(ui::vbChecked);
    EXPECT_EQ(w->chtodos->Value(), 0);
}

TEST_F(Visualizador, KeyboardShortcuts) {
    dozePaginas();
    frmImpVtq* w = abrir();
    QWidget* foco = w->cmdop;
    w->fr->hide();
    // Keypad 6 and 4 move; the main-row digits do nothing while the frame is hidden.
    tecla(foco, Qt::Key_6, Qt::KeypadModifier, QStringLiteral("6"));
    tecla(foco, Qt::Key_6, Qt::KeypadModifier, QStringLiteral("6"));
    EXPECT_EQ(w->ord->ListIndex(), 2);
    tecla(foco, Qt::Key_4, Qt::KeypadModifier, QStringLiteral("4"));
    EXPECT_EQ(w->ord->ListIndex(), 1);
    tecla(foco, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
    EXPECT_EQ(w->ord->ListIndex(), 1);
    // O shows the frame; then the digits and the minus key show sections.
    tecla(foco, Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
    ASSERT_TRUE(w->fr->isVisible());
    struct {
        int key;
        QString texto;
        QString titulo;
    } digitos[] = {
        {Qt::Key_2, "2", "Informações Cadastrais 1"}, {Qt::Key_9, "9", "Balanço Hídrico 1"},
        {Qt::Key_0, "0", "Fontes de Poluição da Água 1"}, {Qt::Key_Minus, "-", "Entrega do VTQ 1"},
        {Qt::Key_1, "1", "Índice"}, {Qt::Key_7, "7", "Índice"}, // fuels: no pages
    };
    for (const auto& d : digitos) {
        tecla(w->ck[0], d.key, Qt::NoModifier, d.texto);
        EXPECT_EQ(titulo(w), d.titulo) << d.texto.toStdString();
    }
    // P asks for a page.
    caixas.answerInput(QString());
    tecla(foco, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
    EXPECT_EQ(caixas.lastPrompt(), QStringLiteral("Digite o número da página que deseja ver :"));
    // U shows the frame and opens the copies list.
    w->fr->hide();
    tecla(foco, Qt::Key_U, Qt::NoModifier, QStringLiteral("u"));
    EXPECT_TRUE(w->fr->isVisible());
    EXPECT_TRUE(w->txtnvia->view()->isVisible());
    w->txtnvia->hidePopup();
    // Typing 2 in the copies list selects two copies and shows the company page.
    tecla(w->txtnvia, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    EXPECT_EQ(w->txtnvia->Text(), QStringLiteral("2"));
    EXPECT_EQ(titulo(w), QStringLiteral("Informações Cadastrais 1"));
    // I prints the checked parts in the two copies chosen: cover and index, then the pages.
    tecla(foco, Qt::Key_I, Qt::NoModifier, QStringLiteral("i"));
    auto* gere = qobject_cast<frmImpVtqGere*>(ui::Forms::loaded(QStringLiteral("frmImpVtqGere")));
    ASSERT_TRUE(gere);
    EXPECT_EQ(gere->fila->ListCount(), 28);
    gere->Unload();
    // Esc hides the frame, then asks; No keeps the window.
    w->fr->show();
    tecla(foco, Qt::Key_Escape);
    EXPECT_FALSE(w->fr->isVisible());
    caixas.answer(ui::vbNo);
    tecla(foco, Qt::Key_Escape);
    ASSERT_EQ(caixas.lastPrompt(), QStringLiteral("Tem certeza que deseja sair ?"));
    EXPECT_EQ(caixas.shown().last().style, ui::vbYesNo);
    EXPECT_EQ(caixas.shown().last().title, QStringLiteral("Trelvisa"));
    EXPECT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmImpVtq")));
    caixas.answer(ui::vbYes);
    tecla(foco, Qt::Key_Escape);
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImpVtq")));
}

TEST_F(Visualizador, ClickingIntoThePageGivesTheFocusBackToTheBar) {
    dozePaginas();
    frmImpVtq* w = abrir();
    emit w->web->GotFocus();
    EXPECT_TRUE(w->tira_foc->Enabled());
    w->tira_foc_Timer();
    EXPECT_FALSE(w->tira_foc->Enabled());
}

TEST_F(Visualizador, TheOptionsFrameIsCentredAndCanBeDragged) {
    dozePaginas();
    frmImpVtq* w = abrir();
    w->resize(1000, 700);
    w->Form_Resize();
    EXPECT_EQ(w->fr->x(), 500 - w->fr->width() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), w->fr->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->fr, &press);
    const QPointF alvo = w->fr->mapFrom(w, QPoint(100, 80));
    QMouseEvent release(QEvent::MouseButtonRelease, alvo, w->fr->mapToGlobal(alvo), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w->fr, &release);
    EXPECT_EQ(w->fr->pos(), QPoint(90, 70));
}

// A missing template stops the build at its step with one box, in the user's words, naming it: no
// central handler's box, no choice to go on with pages that lack it.
TEST_F(Visualizador, AMissingTemplateStopsTheBuildWithOneBoxNamingIt) {
    // Section 1's body template is missing; it leaves pagination on when it fails.
    QString falta;
    dozePaginas();
    printout::Definir_Passo(printout::PassoMateriaPrima, [&falta](frmImpVtq& w, Trap& trap) {
        trap([&] {
            w.ck[1]->setValue(ui::vbChecked);
            printout::Ligar_Paginacao(QStringLiteral("inicio"), QStringLiteral("fim"), QString(), 34);
            printout::Imp_Campo(QStringLiteral("restos"), vtq::Value(1));
            falta = w.Modelo(QStringLiteral("falta.html"));
            printout::Montar_Pagina(w.Modelo(QStringLiteral("cab.html")), falta);
        });
        trap([&] { printout::Desligar_Paginacao(); });
    });
    caixas.clear();
    caixas.answer(ui::vbOK);
    frmImpVtq* w = abrir();
    EXPECT_EQ(QFileInfo(falta).absolutePath(), QFileInfo(sys::InstallPath() + QStringLiteral("/x")).absolutePath())
        << "the template is looked for where the program is installed";
    ASSERT_EQ(caixas.shown().size(), 1);
    EXPECT_EQ(caixas.lastPrompt(), QStringLiteral("O modelo da impressão \"%1\", um arquivo do próprio programa, não "
                                                  "foi encontrado.\n\nA montagem das páginas foi interrompida. Nada "
                                                  "foi impresso.")
                                       .arg(falta));
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->ord->ListCount(), 0) << "the pages made before the step are not offered";
    EXPECT_FALSE(w->Paginas_Prontas());
    w->cmdfechr_Click();
    EXPECT_FALSE(printout::Impressao().banco);
    // The next build starts with a fresh engine: pagination off, empty registers.
    dozePaginas();
    caixas.clear();
    w = abrir();
    EXPECT_TRUE(caixas.shown().isEmpty());
    EXPECT_EQ(w->npag->Caption(), QStringLiteral("12"));
    EXPECT_FALSE(printout::gPaginando);
    QFile f(w->ord->List(3));
    f.open(QIODevice::ReadOnly);
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Matéria Prima 1")));
}

// The page files' folder on a disk with no room for a page (the process's file-size limit, in a
// child process; the fourth section's pages outgrow it): the build stops at the first page the disk
// refuses and says so once, naming the temporary folder and saying that nothing was printed, as the
// box of a missing template does; the progress under the box counts the pages written only. The
// window can be used and closed.
TEST_F(Visualizador, APageTheDiskRefusesStopsTheBuildAndSaysSoOnce) {
    dozePaginas();
    // Three pages larger than the limit: the first is refused, and the build stops there.
    printout::Definir_Passo(printout::PassoMaquinas, [](frmImpVtq& w, Trap& trap) {
        for (int j = 1; j <= 3; ++j)
            trap([&] {
                w.Campos_Cabecalho();
                printout::Imp_Campo(QStringLiteral("titulo"), QString(100000, QLatin1Char('x')));
                printout::Montar_Pagina(w.Modelo(QStringLiteral("cab.html")), w.Modelo(QStringLiteral("secao.html")));
                w.Adicionar_Pagina();
            });
    });
    // Each box with the progress the window shows under it.
    struct ComProgresso : testsupport::MsgBoxRecorder {
        QStringList progresso;
        int msgBox(const QString& prompt, int style, const QString& title) override {
            if (auto* w = qobject_cast<frmImpVtq*>(ui::Forms::loaded(QStringLiteral("frmImpVtq"))))
                progresso << (w->lmontagem->isVisible() ? w->lmontagem->Caption() : QStringLiteral("[sem progresso]"));
            return MsgBoxRecorder::msgBox(prompt, style, title);
        }
    };
    const QString achado = testsupport::executarEmFilho({64 * 1024, false}, [&] {
        ComProgresso vistas;
        for (int i = 0; i < 20; ++i) vistas.answer(ui::vbOK);
        frmImpVtq* w = abrir();
        QStringList r;
        for (const auto& b : vistas.shown()) r << b.title + QStringLiteral(": ") + b.prompt;
        r << vistas.progresso;
        if (!w->isEnabled()) r << QStringLiteral("[janela desabilitada]");
        if (w->Paginas_Prontas()) r << QStringLiteral("[páginas prontas]");
        return r.join(QLatin1Char('\n'));
    });
    const QString esperado =
        QStringLiteral("VTQ: Não há espaço no disco da pasta temporária \"%1\", onde as páginas do memorial são "
                       "gravadas.\n\nA montagem das páginas foi interrompida. Nada foi impresso.\n"
                       "Montando: Máquinas e Equipamentos — 4 páginas prontas")
            .arg(QDir::toNativeSeparators(QDir::tempPath()));
    EXPECT_EQ(achado.toStdString(), esperado.toStdString());
}

TEST_F(Visualizador, DuringTheBuildTheWindowTakesNoInputNotEvenAClose) {
    bool fechou = true, habilitada = true;
    printout::Definir_Passo(printout::PassoEmpresa, [&](frmImpVtq& w, Trap&) {
        habilitada = w.isEnabled();
        fechou = w.Unload();
    });
    frmImpVtq* w = abrir();
    EXPECT_FALSE(habilitada);
    EXPECT_FALSE(fechou);
    EXPECT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmImpVtq")));
    EXPECT_EQ(w->npag->Caption(), QStringLiteral("0"));
}

// ---------------------------------------------------------------- from the main menu

class PelaTelaPrincipal : public ImpressaoTest {};

TEST_F(PelaTelaPrincipal, PrintingLeavesTheDataEntryMemorialAloneAndClosingGivesTheMenuBack) {
    auto* menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
    menu->Show();
    testsupport::Memoriais m(menu->mBanco);
    m.memorial(3, 5, QStringLiteral("Outra Ltda"), 0);
    m.memorial(7, 1, QStringLiteral("Impressa S/A"), 1);
    // A memorial open in the data-entry windows.
    gBanco = dao::Database::Open(sys::databaseFile());
    const auto banco = gBanco;
    gNmuncp = 3;
    gNseqnc = 5;
    gCcnae = QStringLiteral("1234567");
    // The company page reads its data through the build's own connection and key.
    QString razao;
    printout::Definir_Passo(printout::PassoEmpresa, [&](frmImpVtq& w, Trap& trap) {
        trap([&] {
            auto& c = printout::Impressao();
            dao::Recordset rs = c.banco->OpenRecordset(
                QStringLiteral("select DRAZAOSOCIL from EMPRS") + printout::kOndeChave, printout::Chave());
            razao = rs.Fields(0).toString();
        });
    });

    menu->lblImpressao_Click();
    menu->fgrVTQ->setRow(2);
    menu->Command2_Click();
    QApplication::processEvents();
    auto* w = qobject_cast<frmImpVtq*>(ui::Forms::loaded(QStringLiteral("frmImpVtq")));
    ASSERT_TRUE(w);
    EXPECT_EQ(razao, QStringLiteral("Impressa S/A"));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(gBanco, banco);
    EXPECT_TRUE(gBanco->isOpen());
    EXPECT_EQ(gNmuncp, 3);
    EXPECT_EQ(gNseqnc, 5.0);
    EXPECT_EQ(gCcnae.toString(), QStringLiteral("1234567"));
    EXPECT_FALSE(printout::Impressao().banco) << "the build's connection closes at its end";
    // A save of the data-entry memorial still writes its own rows.
    EXPECT_EQ(gBanco->Execute(QStringLiteral("update EMPRS set CSITCA=1 where NMUNCP=? and NSEQNC=?"),
                              {vtq::Value(3), vtq::Value(5.0)}, dao::dbFailOnError),
              1);

    const QString pastaPaginas = printout::Pasta_Paginas();
    w->cmdfechr_Click();
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImpVtq")));
    EXPECT_FALSE(QDir(pastaPaginas).exists()) << "no page file is left";
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(menu->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(menu->Frame1->isVisible()) << "the print list is still open";
    EXPECT_TRUE(caixas.shown().isEmpty());
}

// The memorial deleted by another program while its pages are made: the build stops before the
// next section, says so, and the main menu is given back with its list.
TEST_F(PelaTelaPrincipal, AMemorialDeletedWhileItsPagesAreMadeEndsTheBuildAndGivesTheMenuBack) {
    auto* menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
    menu->Show();
    testsupport::Memoriais m(menu->mBanco);
    m.memorial(7, 1, QStringLiteral("Impressa S/A"), 1);
    QList<int> feitos;
    for (int i = 0; i < printout::PassoIndice; ++i)
        printout::Definir_Passo(printout::Passo(i), [&feitos, i](frmImpVtq& w, Trap&) {
            feitos << i;
            w.Mostrar_Carregando();
            if (i != 1) return;
            auto outro = dao::Database::Open(sys::databaseFile());
            outro->Execute(QStringLiteral("DELETE FROM EMPRS WHERE NMUNCP=7 AND NSEQNC=1"), {}, dao::dbFailOnError);
            outro->Close();
        });

    caixas.answer(ui::vbOK);
    menu->lblImpressao_Click();
    menu->fgrVTQ->setRow(1);
    menu->Command2_Click();
    QApplication::processEvents();
    EXPECT_EQ(feitos, (QList<int>{0, 1}));
    EXPECT_EQ(caixas.prompts(), QStringList{QStringLiteral("O memorial não foi encontrado: ele pode ter sido excluído.")});
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImpVtq"))) << "the print window stays on its loading page";
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_FALSE(printout::Impressao().banco) << "the build's connection closes with the window";
}

// A build stopped (a template missing); the memorial then deleted (by another program):
// "Tentar de novo" says that the memorial is gone, as the first build does, and gives the main menu
// back. No section is made again.
TEST_F(PelaTelaPrincipal, TryingAgainAfterTheMemorialWasDeletedSaysSoAndGivesTheMenuBack) {
    auto* menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
    menu->Show();
    testsupport::Memoriais m(menu->mBanco);
    m.memorial(7, 1, QStringLiteral("Impressa S/A"), 1);
    dozePaginas();
    int feitas = 0;
    bool falta = true;
    printout::Definir_Passo(printout::PassoEmpresa, [&](frmImpVtq& w, Trap& trap) {
        ++feitas;
        trap([&] {
            auto& c = printout::Impressao();
            dao::Recordset rs = c.banco->OpenRecordset(
                QStringLiteral("select DRAZAOSOCIL from EMPRS") + printout::kOndeChave, printout::Chave());
            (void)rs.Fields(0).toString();
            printout::Montar_Pagina(w.Modelo(QStringLiteral("cab.html")),
                                    w.Modelo(falta ? QStringLiteral("falta.html") : QStringLiteral("secao.html")));
        });
    });
    caixas.answer(ui::vbOK);
    menu->lblImpressao_Click();
    menu->fgrVTQ->setRow(1);
    menu->Command2_Click();
    QApplication::processEvents();
    auto* w = qobject_cast<frmImpVtq*>(ui::Forms::loaded(QStringLiteral("frmImpVtq")));
    ASSERT_TRUE(w);
    ASSERT_EQ(caixas.shown().size(), 1);
    ASSERT_TRUE(w->cmdrefazer->isVisible());

    auto outro = dao::Database::Open(sys::databaseFile());
    outro->Execute(QStringLiteral("DELETE FROM EMPRS WHERE NMUNCP=7 AND NSEQNC=1"), {}, dao::dbFailOnError);
    outro->Close();
    falta = false;
    caixas.clear();
    caixas.answer(ui::vbOK);
    w->cmdrefazer_Click();
    QApplication::processEvents();
    EXPECT_EQ(caixas.prompts(), QStringList{QStringLiteral("O memorial não foi encontrado: ele pode ter sido excluído.")});
    EXPECT_EQ(feitas, 1) << "sections made again";
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImpVtq")));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_FALSE(printout::Impressao().banco);
}

} // namespace
