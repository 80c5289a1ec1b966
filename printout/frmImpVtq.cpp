#include "printout/frmImpVtq.h"

#include "core/banco.h"
#include "core/errors.h"
#include "core/globals.h"
#include "platform/apppath.h"
#include "platform/busywork.h"
#include "platform/msgbox.h"
#include "platform/nestedloop.h"
#include "platform/runtime.h"
#include "platform/twips.h"
#include "printout/contexto.h"
#include "printout/frmImpVtqGere.h"
#include "printout/motor.h"
#include "printout/paginas.h"
#include "printout/secoes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

int gMarcando = 0;

namespace {

const QString kSecoes[10] = {
    QStringLiteral("Informações Cadastrais"), QStringLiteral("Matéria Prima"),
    QStringLiteral("Produtos"),               QStringLiteral("Máquinas e Equipamentos"),
    QStringLiteral("Resíduos"),               QStringLiteral("Combustível"),
    QStringLiteral("Fontes de Poluição do Ar"), QStringLiteral("Balanço Hídrico"),
    QStringLiteral("Fontes de Poluição da Água"), QStringLiteral("Entrega do VTQ")};

constexpr int kAlturaBarra = 600; // the button bar, twips
const QChar kNbsp(0x00A0);

void place(QWidget* w, int left, int top, int width, int height) {
    ui::setTwipsGeometry(w, left, top, width, height);
}

void eventos() {
    ui::letEventsIn();
}

// A step whose error is ignored (the end of a build, once its outcome is known).
void ignorar(const std::function<void()>& passo) {
    try {
        passo();
    } catch (...) {
    }
}

// What each step of the build makes, as its progress names it.
QString nomePasso(int passo) {
    if (passo >= 0 && passo < 10) return kSecoes[passo];
    return passo == printout::PassoIndice ? QStringLiteral("Índice") : QStringLiteral("Capa");
}

// Whether the memorial of the build is gone from the database (deleted since it was chosen). A
// failure to read says nothing here: the steps report it.
bool memorialAusente() {
    const auto& c = printout::Impressao();
    if (!c.banco) return false;
    try {
        return !Memorial_Existe(*c.banco, c.nmuncp, c.nseqnc);
    } catch (const std::exception&) {
        return false;
    }
}

frmImpVtqGere* gerenciador() {
    return ui::Forms::get<frmImpVtqGere>(QStringLiteral("frmImpVtqGere"));
}

} // namespace

frmImpVtq::frmImpVtq() : ui::Form(QStringLiteral("frmImpVtq")) {
    setWindowTitle(QStringLiteral("Impressão do Dossivar - VTQ"));
    resize(ui::twipsToPx(12000), ui::twipsToPx(8600));

    web = new ui::HtmlView(this, QStringLiteral("web"));

    SSPanel1 = new ui::PictureBox(this, QStringLiteral("SSPanel1"));
    SSPanel1->setBorderStyle(1);
    cmdop = new ui::CommandButton(SSPanel1, QStringLiteral("cmdop"), QStringLiteral("Opções de impressão"));
    place(cmdop, 120, 90, 2000, 420);
    Command1 = new ui::CommandButton(SSPanel1, QStringLiteral("Command1"), QStringLiteral("Imprimir &Somente esta página"));
    place(Command1, 2220, 90, 2700, 420);
    cmdanterior = new ui::CommandButton(SSPanel1, QStringLiteral("cmdanterior"), QStringLiteral("<<Anterior"));
    place(cmdanterior, 5020, 90, 1300, 420);
    cmdanterior->setEnabled(false);
    cmdproximo = new ui::CommandButton(SSPanel1, QStringLiteral("cmdproximo"), QStringLiteral("Próximo>>"));
    place(cmdproximo, 6420, 90, 1300, 420);
    cmdfechr = new ui::CommandButton(SSPanel1, QStringLiteral("cmdfechr"), QStringLiteral("F&echar"));
    place(cmdfechr, 7820, 90, 1200, 420);
    Label2 = new ui::Label(SSPanel1, QStringLiteral("Label2"), QStringLiteral("N° de Pag.:"));
    place(Label2, 9240, 180, 1000, 255);
    Npag_atu = new ui::Label(SSPanel1, QStringLiteral("Npag_atu"));
    place(Npag_atu, 10260, 180, 1500, 255);
    Npag_atu->setFontBold(true);
    lmontagem = new ui::Label(SSPanel1, QStringLiteral("lmontagem"));
    // In the place of the page buttons, which the build hides.
    place(lmontagem, 2220, 180, 5500, 255);
    lmontagem->setWordWrap(false);
    lmontagem->setFontBold(true);
    // Readable while the window is disabled by the build.
    lmontagem->setForeColor(lmontagem->palette().color(QPalette::Active, QPalette::WindowText));
    lmontagem->hide();
    cmdrefazer = new ui::CommandButton(SSPanel1, QStringLiteral("cmdrefazer"), QStringLiteral("&Tentar de novo"));
    place(cmdrefazer, 2220, 90, 2700, 420);
    cmdrefazer->hide();

    fr = new ui::Frame(this, QStringLiteral("fr"), QStringLiteral("Opções de Impressão"));
    fr->resize(ui::twipsToPx(4800), ui::twipsToPx(5900));
    fr->setAutoFillBackground(true);
    ccapin = new ui::CheckBox(fr, QStringLiteral("ccapin"), QStringLiteral("Capa e Índice"));
    place(ccapin, 240, 360, 3000, 285);
    bverindice = new ui::CommandButton(fr, QStringLiteral("bverindice"), QStringLiteral("Visualizar"));
    place(bverindice, 3360, 330, 1200, 330);
    for (int i = 0; i < 10; ++i) {
        ck[i] = new ui::CheckBox(fr, QStringLiteral("ck"), kSecoes[i]);
        ck[i]->setIndex(i);
        place(ck[i], 240, 720 + i * 360, 3000, 285);
        bver[i] = new ui::CommandButton(fr, QStringLiteral("bver"), QStringLiteral("Visualizar"));
        bver[i]->setIndex(i);
        place(bver[i], 3360, 690 + i * 360, 1200, 330);
    }
    chtodos = new ui::CheckBox(fr, QStringLiteral("chtodos"), QStringLiteral("Todos"));
    place(chtodos, 240, 4380, 3000, 285);
    Label1 = new ui::Label(fr, QStringLiteral("Label1"), QStringLiteral("N° de Vias:"));
    place(Label1, 240, 4860, 1100, 255);
    txtnvia = new ui::ComboBox(fr, QStringLiteral("txtnvia"), ui::vbComboDropdownList);
    place(txtnvia, 1380, 4800, 900, 330);
    Command3 = new ui::CommandButton(fr, QStringLiteral("Command3"), QStringLiteral("&Imprimir "));
    place(Command3, 240, 5280, 1300, 420);
    birpara = new ui::CommandButton(fr, QStringLiteral("birpara"), QStringLiteral("Ir &para Página..."));
    place(birpara, 1640, 5280, 1800, 420);
    cmdfechar = new ui::CommandButton(fr, QStringLiteral("cmdfechar"), QStringLiteral("Fechar"));
    place(cmdfechar, 3540, 5280, 1020, 420);
    lx = new ui::Label(fr, QStringLiteral("lx"), QStringLiteral("0"));
    ly = new ui::Label(fr, QStringLiteral("ly"), QStringLiteral("0"));
    lx->hide();
    ly->hide();

    tira_foc = new ui::Timer(this, QStringLiteral("tira_foc"));
    tira_foc->setInterval(500);
    tira_foc->setEnabled(false);

    ord = new ui::ListBox(this, QStringLiteral("ord"));
    lisf = new ui::ListBox(this, QStringLiteral("lisf"));
    lisff = new ui::ListBox(this, QStringLiteral("lisff"));
    npag = new ui::Label(this, QStringLiteral("npag"));
    for (QWidget* w : std::initializer_list<QWidget*>{ord, lisf, lisff, npag}) w->hide();

    connect(cmdop, &ui::CommandButton::Click, this, &frmImpVtq::cmdop_Click);
    connect(Command1, &ui::CommandButton::Click, this, &frmImpVtq::Command1_Click);
    connect(cmdanterior, &ui::CommandButton::Click, this, &frmImpVtq::cmdanterior_Click);
    connect(cmdproximo, &ui::CommandButton::Click, this, &frmImpVtq::cmdproximo_Click);
    connect(cmdfechr, &ui::CommandButton::Click, this, &frmImpVtq::cmdfechr_Click);
    connect(cmdrefazer, &ui::CommandButton::Click, this, &frmImpVtq::cmdrefazer_Click);
    connect(ccapin, &ui::CheckBox::Click, this, &frmImpVtq::ccapin_Click);
    connect(bverindice, &ui::CommandButton::Click, this, &frmImpVtq::bverindice_Click);
    for (int i = 0; i < 10; ++i) {
        connect(ck[i], &ui::CheckBox::Click, this, [this, i] { ck_Click(i); });
        connect(bver[i], &ui::CommandButton::Click, this, [this, i] { bver_Click(i); });
    }
    connect(chtodos, &ui::CheckBox::Click, this, &frmImpVtq::chtodos_Click);
    connect(Command3, &ui::CommandButton::Click, this, &frmImpVtq::Command3_Click);
    connect(birpara, &ui::CommandButton::Click, this, &frmImpVtq::birpara_Click);
    connect(cmdfechar, &ui::CommandButton::Click, this, &frmImpVtq::cmdfechar_Click);
    connect(tira_foc, &ui::Timer::Tick, this, &frmImpVtq::tira_foc_Timer);
    connect(web, &ui::HtmlView::GotFocus, this, &frmImpVtq::web_GotFocus);

    // The controls whose key presses run the shortcuts (the browser and bverindice do not).
    QList<QWidget*> teclas{birpara, ccapin, chtodos, cmdanterior, cmdfechar, cmdfechr, cmdop,
                           cmdproximo, Command1, Command3, txtnvia};
    for (int i = 0; i < 10; ++i) teclas << bver[i] << ck[i];
    for (QWidget* w : teclas) w->installEventFilter(this);
    fr->installEventFilter(this);
    fr->setMouseTracking(true);
}

frmImpVtq::~frmImpVtq() {
    printout::setPaginaGravada(nullptr);
    printout::setCeder(nullptr);
}

// ---------------------------------------------------------------- the build

void frmImpVtq::Form_Load() {
    setWindowState(ui::vbMaximized);
    Form_Resize();
    Construir();
}

QString frmImpVtq::Modelo(const QString& arquivo) const {
    // The templates are the program's own files, installed beside it, never looked for with the
    // user's data.
    return QDir(sys::InstallPath()).filePath(arquivo);
}

void frmImpVtq::Mostrar_Carregando() {
    const QString carregando = Modelo(QStringLiteral("carregando.html"));
    if (web->LocationURL() != carregando) web->Navigate(carregando);
    Ceder();
}

void frmImpVtq::Ceder() {
    if (!mTrabalho) return;
    // A page the build could not make stops it at once: no more pages are tried.
    if (mConstruindo && mTrap && !printout::Falha_Paginas().isEmpty()) {
        mTrap->stop();
        return;
    }
    if (!mTrabalho->due()) return;
    if (mConstruindo) Mostrar_Progresso();
    mTrabalho->pulse();
    if (!mConstruindo || !mTrap) return;
    // Closed meanwhile: the build stops at once.
    if (mTrabalho->closeAsked(this)) mFecharPedido = true;
    if (mFecharPedido) mTrap->stop();
}

void frmImpVtq::Mostrar_Progresso() {
    const int n = printout::gContPagina;
    lmontagem->setCaption(QStringLiteral("Montando: %1 — %2 %3")
                              .arg(mSecao)
                              .arg(n)
                              .arg(n == 1 ? QStringLiteral("página pronta") : QStringLiteral("páginas prontas")));
}

void frmImpVtq::Campos_Cabecalho(bool comRazaoSocial) {
    const auto& c = printout::Impressao();
    printout::Imp_Campo(QStringLiteral("NMUNCP"), vtq::Value(qint64(c.nmuncp)));
    printout::Imp_Campo(QStringLiteral("NSEQNC"), rt::Format(vtq::Value(c.nseqnc), QStringLiteral("000-0")));
    printout::Imp_Campo(QStringLiteral("data"), c.dataMemorial.isValid()
                                                    ? vtq::Value(c.dataMemorial.toString(QStringLiteral("dd/MM/yyyy")))
                                                    : vtq::Value());
    if (comRazaoSocial) printout::Imp_Campo(QStringLiteral("rs"), c.razaoSocial);
}

void frmImpVtq::Adicionar_Pagina() {
    // Listed only: the viewer keeps the loading page until the build ends.
    if (printout::gArquivoPagina.isEmpty()) return;
    ord->AddItem(printout::gArquivoPagina);
    ord->setListIndex(ord->NewIndex());
}

void frmImpVtq::Nova_Pagina(const QString& corpo, const std::function<void()>& registrar) {
    printout::Montar_Pagina(Modelo(QStringLiteral("cab.html")), corpo);
    Adicionar_Pagina();
    if (registrar) registrar();
    Campos_Cabecalho();
    ++paginasExtras;
    linhaAtual = 0;
}

void frmImpVtq::Avisar_Codigo(const QString& texto, const vtq::Value& codigo) {
    // Told once a page making for each kind of code (its text), with the first code missing: a
    // memorial of thousands of rows would otherwise show a box for each. Every row is still
    // printed as before.
    if (mAvisados.contains(texto)) return;
    mAvisados << texto;
    // What the user typed before the box is dropped now, so that it answers no box.
    if (mTrabalho) mTrabalho->pulse(true);
    ui::MsgBox(texto + codigo.toString(), ui::vbOKOnly);
}

void frmImpVtq::Fim_Secao(const QString& corpo, int* ultimaPagina, int paginas) {
    paginaAtual += paginas < 0 ? paginasExtras + 1 : paginas;
    if (ultimaPagina) *ultimaPagina = paginaAtual;
    printout::Montar_Pagina(Modelo(QStringLiteral("cab.html")), corpo);
    Adicionar_Pagina();
    Ceder();
}

void frmImpVtq::Construir() {
    const QPointer<frmImpVtq> janela(this);
    mConstruindo = true;
    mProntas = false;
    Trap trap;
    bool ausente = false;
    {
        // Long work: drawn, answering the window manager, the user's input dropped (see the
        // header). The hooks go with it, however the build ends.
        ui::BusyWork trabalho;
        mTrabalho = &trabalho;
        mTrap = &trap;
        struct Fim {
            QPointer<frmImpVtq> w;
            ~Fim() {
                printout::setCeder(nullptr);
                if (w) w->mTrabalho = nullptr, w->mTrap = nullptr;
            }
        } fim{janela};
        printout::setCeder([this] { Ceder(); });
        trap([this] { setEnabled(false); });
        trap([this] {
            fimMateriaPrima = fimProdutos = fimMaquinas = fimResiduos = fimCombustivel = fimFontesAgua = 0;
            fimProcessos = vtq::Value();
            paginaAtual = paginasExtras = linhaAtual = 0;
            mAvisados.clear();
        });
        trap([this] {
            txtnvia->Clear();
            for (int i = 1; i <= 9; ++i) txtnvia->AddItem(QString::number(i));
            txtnvia->setText(QStringLiteral("1"));
        });
        trap([] {
            // A fresh engine: empty registers, pagination off, no marker names, a new page folder.
            printout::Reiniciar_Motor();
            printout::Reiniciar_Paginas();
            printout::Apagar_Temporarios();
            printout::Nova_Pasta_Paginas();
        });
        trap([] {
            auto& c = printout::Impressao();
            c.nmuncp = qint32(rt::CLng(gNmuncpImp));
            c.nseqnc = rt::CDbl(gNseqncImp);
            c.dataMemorial = QDate();
            c.razaoSocial = vtq::Value();
        });
        trap([this] {
            ord->Clear();
            ord->AddItem(QStringLiteral("Capa"));
            ord->AddItem(QStringLiteral("indice"));
            Limpar_Indice();
        });
        trap([this] {
            // The sections' boxes start empty (a build made again after one that stopped).
            Habilitar_Paginas(true);
            Desmarcar_Secoes();
            mSecao = nomePasso(0);
            Mostrar_Progresso();
            Mostrar_Montagem(true);
        });
        trap([this] {
            printout::setPaginaGravada([this](const QString& arquivo) {
                ord->AddItem(arquivo);
                ord->setListIndex(ord->NewIndex());
            });
        });
        trap([this] {
            web->Navigate(Modelo(QStringLiteral("carregando.html")));
            Show();
            Ceder();
        });
        trap([] { printout::Abrir_Banco(); });
        // The window is checked after every step, and the memorial's key before every step: the
        // memorial deleted meanwhile (by another program) ends the build. The main menu's list
        // checks it before the build; a key that names no memorial from the start is built as it is.
        // A build made again ("Tentar de novo") checks the key as the first one did.
        const bool existia = mExistia || !memorialAusente();
        mExistia = existia;
        for (int p = 0; p < printout::kPassos && !trap.stopped() && printout::Falha_Paginas().isEmpty(); ++p) {
            if (existia && (ausente = memorialAusente())) break;
            mSecao = nomePasso(p);
            const auto& passo = printout::Passo_Construcao(p);
            if (passo) trap([&] { passo(*this, trap); });
            if (!janela) return;
            if (mFecharPedido) break;
        }
        // Nothing typed or clicked meanwhile reaches a window; a close asked of this one is
        // carried out below, those of other windows as the work ends. The input stays dropped
        // until the window can be used again (enabled, or a box up): see Terminar_Construcao.
        trabalho.finish();
        if (trabalho.closeAsked(this)) mFecharPedido = true;
        if (!janela) return;
        Terminar_Construcao(trabalho, trap, ausente);
    }
    if (!janela) return;
    mConstruindo = false;
    // Closed while the box was up.
    if (mFecharPedido) {
        mFecharPedido = false;
        Unload();
    }
}

void frmImpVtq::Terminar_Construcao(ui::BusyWork& trabalho, Trap& trap, bool ausente) {
    if (mFecharPedido) {
        // Closed while its pages were made: the build stops, and the window goes as "Fechar" does.
        mConstruindo = false;
        ui::setMousePointer(ui::vbDefault);
        Unload();
        return;
    }
    if (ausente) {
        // Nothing to print: said, and the main menu is given back.
        mConstruindo = false;
        ui::setMousePointer(ui::vbDefault);
        trabalho.ready();
        Avisar_Memorial_Ausente();
        Unload();
        return;
    }
    if (!printout::Falha_Paginas().isEmpty()) {
        // A template missing or a page the disk refused: said once, and nothing is left to print.
        ui::setMousePointer(ui::vbDefault);
        Mostrar_Progresso();
        trabalho.ready();
        ui::MsgBox(printout::Falha_Paginas(), ui::vbCritical, QStringLiteral("VTQ"));
        Interromper_Construcao();
    } else if (trap.stopped()) {
        // Stopped at an error (told by its handler): nothing is left to print.
        Interromper_Construcao();
    } else {
        Fim_Construcao(trap);
    }
    // The window usable again: input from now on is the user's.
    trabalho.ready();
}

void frmImpVtq::Fim_Construcao(Trap& trap) {
    // The numbered pages: every entry but the cover and the index.
    trap([this] {
        npag->setCaption(QString::number(qMax(0, ord->ListCount() - 2)));
        Npag_atu->setCaption(npag->Caption());
    });
    if (trap.stopped()) {
        Interromper_Construcao();
        return;
    }
    // From here on errors are ignored.
    mProntas = true;
    ignorar([] { printout::Fechar_Banco(); });
    ignorar([this] { Mostrar_Montagem(false); });
    ignorar([this] { setEnabled(true); });
    ignorar([this] { ck_todos(); });
    ignorar([this] {
        gMarcando = 1;
        ccapin->setValue(ui::vbChecked);
        gMarcando = 0;
    });
    ignorar([this] { Mostrar_Posicao(0); });
}

void frmImpVtq::Interromper_Construcao() {
    mProntas = false;
    ignorar([] {
        printout::Fechar_Banco();
        printout::Apagar_Temporarios();
    });
    ignorar([this] {
        ord->Clear();
        Limpar_Indice();
        npag->setCaption(QStringLiteral("0"));
        Npag_atu->setCaption(QString());
    });
    ignorar([this] { Habilitar_Paginas(false); });
    ignorar([this] {
        web->ShowHtml(QStringLiteral(
            "<br><br><br><p align=\"center\"><font size=\"4\" face=\"Arial\"><b>A montagem das páginas foi "
            "interrompida.</b></font></p><p align=\"center\"><font size=\"3\" face=\"Arial\">Nada pode ser "
            "impresso. Para montar as páginas de novo, use \"Tentar de novo\"; para sair, \"Fechar\".</font></p>"));
    });
    ignorar([this] { setEnabled(true); });
    ignorar([this] { cmdrefazer->setFocus(); });
    ui::setMousePointer(ui::vbDefault);
}

void frmImpVtq::Habilitar_Paginas(bool sim) {
    lmontagem->hide();
    Command1->setVisible(sim);
    cmdrefazer->setVisible(!sim);
    cmdanterior->show();
    cmdproximo->show();
    for (QWidget* c : std::initializer_list<QWidget*>{cmdop, Command1, cmdanterior, cmdproximo, ccapin, bverindice,
                                                     chtodos, txtnvia, Command3, birpara})
        c->setEnabled(sim);
    for (int i = 0; i < 10; ++i) {
        ck[i]->setEnabled(sim);
        bver[i]->setEnabled(sim);
    }
    if (sim) return;
    fr->hide();
    Desmarcar_Secoes();
    Label2->hide();
    Npag_atu->hide();
}

void frmImpVtq::Limpar_Indice() {
    lisf->Clear();
    lisff->Clear();
    for (int i = 0; i < 10; ++i) {
        lisf->AddItem(QStringLiteral("-1"));
        lisff->AddItem(QStringLiteral("-1"));
    }
}

void frmImpVtq::Desmarcar_Secoes() {
    gMarcando = 1;
    for (ui::CheckBox* c : ck) c->setValue(ui::vbUnchecked);
    ccapin->setValue(ui::vbUnchecked);
    chtodos->setValue(ui::vbUnchecked);
    gMarcando = 0;
}

void frmImpVtq::Mostrar_Montagem(bool sim) {
    lmontagem->setVisible(sim);
    for (QWidget* c : std::initializer_list<QWidget*>{Command1, cmdanterior, cmdproximo, Label2, Npag_atu})
        c->setVisible(!sim);
}

void frmImpVtq::cmdrefazer_Click() {
    if (mConstruindo || mProntas) return;
    Construir();
}

// ---------------------------------------------------------------- viewer

void frmImpVtq::Mostrar_Posicao(int p, bool botoes) {
    const QString arquivo = ord->List(p);
    web->Navigate(arquivo);
    for (int i = 0; i < ord->ListCount(); ++i)
        if (ord->List(i) == arquivo) {
            ord->setListIndex(i);
            break;
        }
    if (botoes) {
        const int s = ord->ListIndex();
        cmdanterior->setEnabled(!ord->List(s - 1).isEmpty());
        cmdproximo->setEnabled(!ord->List(s + 1).isEmpty());
    }
    Atu_pag();
}

void frmImpVtq::Atu_pag() {
    const int p = ord->ListIndex();
    if (p - 1 <= 0)
        Npag_atu->setCaption(npag->Caption());
    else
        Npag_atu->setCaption(QString::number(p - 1) + QStringLiteral(" / ") + npag->Caption());
}

void frmImpVtq::cmdproximo_Click() {
    try {
        const int s = ord->ListIndex();
        if (s < 0 || ord->List(s + 1).isEmpty()) {
            Atu_pag();
            return;
        }
        Mostrar_Posicao(s + 1);
    } catch (...) {
        Atu_pag();
    }
}

void frmImpVtq::cmdanterior_Click() {
    try {
        const int s = ord->ListIndex();
        if (s < 0 || ord->List(s - 1).isEmpty()) {
            Atu_pag();
            return;
        }
        Mostrar_Posicao(s - 1);
    } catch (...) {
        Atu_pag();
    }
}

void frmImpVtq::bver_Click(int index) {
    const QString primeira = lisf->List(index);
    if (primeira == QLatin1String("-1")) return;
    try {
        Mostrar_Posicao(int(rt::Val(primeira)) + 1);
    } catch (...) {
    }
}

void frmImpVtq::bverindice_Click() {
    Mostrar_Posicao(1);
}

void frmImpVtq::birpara_Click() {
    try {
        for (;;) {
            const QString resposta = ui::InputBox(QStringLiteral("Digite o número da página que deseja ver :"),
                                                  QStringLiteral("Ir para página..."), QStringLiteral("0"))
                                         .trimmed();
            if (resposta.isEmpty()) return;
            const vtq::Value v(resposta);
            if (!rt::IsNumeric(v) || rt::CDbl(v) < 0) continue;
            const double alvo = rt::Round(rt::CDbl(v) + 1);
            if (alvo > 32767) throw rt::RuntimeError(6, QStringLiteral("Overflow"));
            const int p = int(alvo);
            if (ord->List(p).trimmed().isEmpty()) continue;
            Mostrar_Posicao(p, false);
            return;
        }
    } catch (...) {
        Atu_pag();
    }
}

void frmImpVtq::ck_todos() {
    for (int i = 0; i < 10; ++i)
        if (ck[i]->Value() == ui::vbUnchecked) {
            ck[i]->setEnabled(false);
            bver[i]->setEnabled(false);
        }
    chtodos->setValue(ui::vbChecked);
}

void frmImpVtq::chtodos_Click() {
    if (gMarcando == 1) return;
    gMarcando = 1;
    ccapin->setValue(chtodos->Value());
    for (int i = 0; i < 10; ++i)
        if (ck[i]->isEnabled()) ck[i]->setValue(chtodos->Value());
    gMarcando = 0;
}

void frmImpVtq::ccapin_Click() {
    if (gMarcando == 0 && chtodos->Value() == ui::vbChecked) {
        gMarcando = 1;
        chtodos->setValue(ui::vbUnchecked);
        gMarcando = 0;
    }
}

void frmImpVtq::ck_Click(int) {
    ccapin_Click();
}

void frmImpVtq::cmdop_Click() {
    if (fr->isVisible()) {
        fr->hide();
    } else {
        Form_Resize();
        fr->show();
        fr->raise();
    }
}

void frmImpVtq::cmdfechar_Click() {
    fr->hide();
}

void frmImpVtq::cmdfechr_Click() {
    Unload();
}

void frmImpVtq::web_GotFocus() {
    tira_foc->setEnabled(true);
}

void frmImpVtq::tira_foc_Timer() {
    try {
        cmdop->setFocus();
    } catch (...) {
    }
    tira_foc->setEnabled(false);
}

void frmImpVtq::padrao_tecla(int& KeyCode) {
    if (!isEnabled()) return;
    // Without the pages of a completed build, only Esc (to leave) acts.
    if (!mProntas && KeyCode != ui::vbKeyEscape) return;
    const bool quadro = fr->isVisible();
    switch (KeyCode) {
    case 102: cmdproximo_Click(); break;
    case 100: cmdanterior_Click(); break;
    case 73: Command3_Click(); break;
    case 79: cmdop_Click(); break;
    case 80: birpara_Click(); break;
    case ui::vbKeyEscape:
        if (quadro) {
            fr->hide();
        } else if (ui::MsgBox(QStringLiteral("Tem certeza que deseja sair ?"), ui::vbYesNo) == ui::vbYes) {
            Unload();
        }
        break;
    case 85: {
        // The options frame, then the copies list opened as F4 would.
        fr->show();
        fr->raise();
        const QPointer<frmImpVtq> janela(this);
        Ocupar();
        eventos();
        if (!janela) break;
        Desocupar();
        txtnvia->setFocus();
        txtnvia->showPopup();
        break;
    }
    case 49:
        if (quadro) bverindice_Click();
        break;
    case 48:
        if (quadro) bver_Click(8);
        break;
    case 189:
        if (quadro) bver_Click(9);
        break;
    default:
        if (quadro && KeyCode >= 50 && KeyCode <= 57) bver_Click(KeyCode - 50);
        break;
    }
}

bool frmImpVtq::eventFilter(QObject* watched, QEvent* e) {
    if (watched == fr) {
        if (e->type() == QEvent::MouseButtonPress || (e->type() == QEvent::MouseMove && !mArrastando)) {
            const auto* m = static_cast<QMouseEvent*>(e);
            lx->setCaption(QString::number(ui::pxToTwips(m->position().toPoint().x())));
            ly->setCaption(QString::number(ui::pxToTwips(m->position().toPoint().y())));
            if (e->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) mArrastando = true;
        } else if (e->type() == QEvent::MouseButtonRelease && mArrastando) {
            mArrastando = false;
            const QPoint ponto = fr->mapTo(this, static_cast<QMouseEvent*>(e)->position().toPoint());
            ui::twipsMove(fr, ui::pxToTwips(ponto.x()) - lx->Caption().toInt(),
                          ui::pxToTwips(ponto.y()) - ly->Caption().toInt());
        }
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        int codigo = ui::keyCodeOf(static_cast<QKeyEvent*>(e));
        if (codigo != 0) padrao_tecla(codigo);
    }
    return false;
}

void frmImpVtq::Form_Resize() {
    const int w = ui::pxToTwips(width()), h = ui::pxToTwips(height());
    try {
        place(SSPanel1, 0, h - kAlturaBarra, w, kAlturaBarra);
    } catch (...) {
    }
    try {
        place(web, 0, 0, w - 120, h - kAlturaBarra - 340);
    } catch (...) {
    }
    try {
        ui::twipsMove(fr, w / 2 - ui::pxToTwips(fr->width()) / 2, h / 2 - ui::pxToTwips(fr->height()) / 2);
    } catch (...) {
    }
}

void frmImpVtq::closeEvent(QCloseEvent* e) {
    if (mConstruindo || mOcupada > 0) {
        // Closed by the user while the window works: carried out once the work allows.
        mFecharPedido = true;
        e->ignore();
        return;
    }
    ui::Form::closeEvent(e);
}

void frmImpVtq::Desocupar() {
    if (--mOcupada > 0 || !mFecharPedido) return;
    // After the handler that worked has returned: the window goes as its "Fechar" does.
    ui::Adiar(this, [this] {
        if (mConstruindo || mOcupada > 0 || !mFecharPedido) return;
        mFecharPedido = false;
        Unload();
    });
}

void frmImpVtq::Form_QueryUnload(int& cancel) {
    // No input while the pages are built, not even an unload by code; the user's close waits for
    // the build's next step (closeEvent).
    if (mConstruindo) cancel = 1;
}

void frmImpVtq::Form_Unload(int&) {
    printout::setPaginaGravada(nullptr);
    printout::Apagar_Temporarios();
    printout::Fechar_Banco();
    if (ui::Forms::isRegistered(QStringLiteral("F1_TelaPrincipal"))) {
        ui::Form* menu = ui::Forms::get(QStringLiteral("F1_TelaPrincipal"));
        menu->setEnabled(true);
        menu->setWindowState(ui::vbMaximized);
        menu->setVisible(true);
    }
}

// ---------------------------------------------------------------- printing

void frmImpVtq::coloca_pagina(int posicao) {
    QString rodape;
    if (posicao == 0 || posicao == 1)
        rodape = QStringLiteral(" ");
    else
        rodape = QStringLiteral("&b ") + QString::number(posicao - 1) + QStringLiteral(" / ") + npag->Caption() +
                 QString(11, kNbsp);
    gerenciador()->fila_pag->AddItem(rodape);
    Ceder();
}

void frmImpVtq::imp_numero_pag(int posicao) {
    frmImpVtqGere* g = gerenciador();
    g->Reter(printout::Pasta_Paginas());
    g->fila->AddItem(ord->List(posicao));
}

void frmImpVtq::imp_par(const vtq::Value& primeira, const vtq::Value& ultima) {
    const QPointer<frmImpVtq> janela(this);
    const qint64 de = rt::CLng(primeira), ate = rt::CLng(ultima);
    for (qint64 n = de; n <= ate; ++n) {
        const int p = int(n + 1);
        if (ord->List(p).isEmpty()) return;
        try {
            Ceder();
        } catch (...) {
        }
        if (!janela) return;
        try {
            coloca_pagina(p);
        } catch (...) {
        }
        if (!janela) return;
        try {
            imp_numero_pag(p);
        } catch (...) {
        }
    }
}

// The queued pages handed to the print manager, which starts printing them. The input stays dropped
// until the manager is up and this window enabled.
void frmImpVtq::Entregar_Ao_Gerenciador(ui::BusyWork& trabalho, Trap& trap) {
    mTrabalho = nullptr;
    trabalho.finish();
    trap([] {
        frmImpVtqGere* g = gerenciador();
        g->Show();
        g->tempo_imp->setEnabled(true);
    });
}

void frmImpVtq::Command1_Click() {
    if (!mProntas) return;
    Trap trap;
    int resposta = ui::vbNo;
    trap([&] { resposta = ui::MsgBox(QStringLiteral("Deseja Imprimir ?"), ui::vbYesNo); });
    if (resposta != ui::vbYes) return;
    const QPointer<frmImpVtq> janela(this);
    Ocupar();
    {
        // Queued as long work (see the header), the print manager's input held too: its queue is
        // filled whole. The input stays dropped until the print manager is up.
        ui::BusyWork trabalho(ui::BusyWork::Hold::Everything);
        mTrabalho = &trabalho;
        trap([this] {
            const int p = ord->ListIndex();
            imp_par(vtq::Value(p - 1), vtq::Value(p - 1));
        });
        if (!janela) return;
        Entregar_Ao_Gerenciador(trabalho, trap);
    }
    if (!janela) return;
    Desocupar();
}

void frmImpVtq::Command3_Click() {
    if (!mProntas) return;
    Trap trap;
    trap([this] { setEnabled(false); });
    // One queue: pages asked for while the manager prints go after those already queued. The pages
    // are queued whole, as long work (see the header): a close asked meanwhile is carried out after.
    const QPointer<frmImpVtq> janela(this);
    Ocupar();
    {
        ui::BusyWork trabalho(ui::BusyWork::Hold::Everything);
        mTrabalho = &trabalho;
        trap([this] {
            if (ccapin->Value() != ui::vbChecked) return;
            const qint64 vias = rt::CLng(vtq::Value(txtnvia->Text()));
            for (qint64 v = 1; v <= vias; ++v) {
                gerenciador()->fila_pag->AddItem(QStringLiteral("       Capa"));
                imp_numero_pag(0);
                gerenciador()->fila_pag->AddItem(QStringLiteral("       Índice"));
                imp_numero_pag(1);
            }
        });
        trap([this, &janela] {
            const qint64 vias = qint64(rt::Val(txtnvia->Text()));
            for (int i = 0; i < 10; ++i) {
                if (ck[i]->Value() != ui::vbChecked) continue;
                // A section the index gave no pages has nothing to print.
                if (rt::Val(lisf->List(i)) < 1) continue;
                for (qint64 v = 1; v <= vias; ++v) {
                    imp_par(vtq::Value(lisf->List(i)), vtq::Value(lisff->List(i)));
                    if (!janela) return;
                }
            }
        });
        if (!janela) return;
        Entregar_Ao_Gerenciador(trabalho, trap);
        trap([this] {
            ord->setListIndex(0);
            web->Navigate(ord->List(0));
            setEnabled(true);
            Atu_pag();
        });
        if (trap.stopped()) setEnabled(true);
    }
    if (!janela) return;
    Desocupar();
}
