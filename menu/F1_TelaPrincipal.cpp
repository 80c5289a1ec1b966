#include "menu/F1_TelaPrincipal.h"
#include "platform/busywork.h"

#include "core/ajuda.h"
#include "core/banco.h"

#include "core/errors.h"
#include "core/globals.h"
#include "core/locale.h"
#include "core/mdiform.h"
#include "menu/frmVTQ.h"
#include "platform/apppath.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "request_form/formulario.h"
#include "request_form/frmSolctimp.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

MenuLabel::MenuLabel(const QString& name, const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setObjectName(name);
    setMouseTracking(true);
}

void MenuLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && isEnabled()) emit Click();
}

void MenuLabel::mouseMoveEvent(QMouseEvent* e) {
    if (isEnabled()) emit MouseMove();
    e->accept();
}

namespace {
// Keeps a dialog of the main menu above it while the dialog is open: the menu activated (clicked)
// gives the dialog the top and the focus back. It goes with the dialog.
class DialogoAcimaDoMenu : public QObject {
  public:
    DialogoAcimaDoMenu(QWidget* dialogo, QWidget* menu) : QObject(dialogo), dialogo_(dialogo), menu_(menu) {
        menu->installEventFilter(this);
    }
    ~DialogoAcimaDoMenu() override {
        if (menu_) menu_->removeEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == menu_ && e->type() == QEvent::WindowActivate && dialogo_ && dialogo_->isVisible())
            ui::Adiar(this, [this] {
                if (!dialogo_ || !dialogo_->isVisible()) return;
                dialogo_->raise();
                dialogo_->activateWindow();
            });
        return false;
    }

  private:
    QPointer<QWidget> dialogo_, menu_;
};
} // namespace

std::function<void()>& F1_TelaPrincipal::endProgram() {
    // The program's main sets how its event loop ends; without it (tests, benchmarks) nothing
    // ends: an application told to quit with no loop running would leave every later loop
    // (a modal window, a message box) ending at once.
    static std::function<void()> end = [] {};
    return end;
}

F1_TelaPrincipal::F1_TelaPrincipal() : ui::Form(QStringLiteral("F1_TelaPrincipal")) {
    // A main menu loaded again keeps the program running: an end still waiting for the last
    // window of a closed one is called off.
    ui::Forms::endWithLastWindow({});
    setWindowTitle(QStringLiteral("VTQ - Dossivar"));
    setFixedSize(800, 600);
    setMouseTracking(true);
    // F1 opens the program's help file as the windows last pointed it (the window has no topic
    // of its own).

    auto panel = [this](const QString& name, QRect r) {
        auto* p = new QFrame(this);
        p->setObjectName(name);
        p->setGeometry(r);
        p->setMouseTracking(true);
        // A picture's mouse moves are its own: the window's background rule must not run too.
        p->setAttribute(Qt::WA_NoMousePropagation);
        p->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgba(255,255,255,200); border: 1px solid #5a7d5a;"
                                        " border-radius: 6px; }").arg(name));
        p->installEventFilter(this);
        return p;
    };
    // The menu stands at the left, clear of the panels that open at 3160 twips.
    Picture1 = panel(QStringLiteral("Picture1"), QRect(6, 150, 200, 290));
    Picture7 = panel(QStringLiteral("Picture7"), QRect(6, 450, 200, 40));
    Picture8 = panel(QStringLiteral("Picture8"), QRect(6, 500, 200, 40));

    auto entry = [this](QWidget* parent, const QString& name, const QString& caption, int y) {
        auto* l = new MenuLabel(name, caption, parent);
        // Two lines where a caption is wider than the menu (the panels open right beside it).
        l->setGeometry(8, y - 4, 188, 36);
        l->setWordWrap(true);
        l->setCursor(Qt::PointingHandCursor);
        QFont f = l->font();
        f.setPointSize(10);
        f.setBold(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: #1f4d2b; background: transparent;"));
        return l;
    };
    lblOrintGerais = entry(Picture1, QStringLiteral("lblOrintGerais"), QStringLiteral("Orientações Gerais"), 10);
    Label3 = entry(Picture1, QStringLiteral("Label3"), QStringLiteral("Preenchimento do Memorial"), 50);
    Label16 = entry(Picture1, QStringLiteral("Label16"), QStringLiteral("Manual de Preenchimento"), 90);
    Label11 = entry(Picture1, QStringLiteral("Label11"), QStringLiteral("Agências Ambientais"), 130);
    Label12 = entry(Picture1, QStringLiteral("Label12"), QStringLiteral("Geração do Disquete"), 170);
    Label13 = entry(Picture1, QStringLiteral("Label13"), QStringLiteral("Sugestões"), 210);
    Label8 = entry(Picture1, QStringLiteral("Label8"), QStringLiteral("SAIR"), 250);
    lblImpressao = entry(Picture7, QStringLiteral("lblImpressao"), QStringLiteral("Impressão"), 6);
    lblImprt = entry(Picture8, QStringLiteral("lblImprt"), QStringLiteral("Importação do Memorial"), 6);

    Label20 = new MenuLabel(QStringLiteral("Label20"), QStringLiteral("VERSÃO 1.5"), this);
    Label20->setGeometry(660, 565, 120, 24);
    Label20->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

    Image1 = new MenuLabel(QStringLiteral("Image1"), QStringLiteral("Agências Ambientais"), this);
    Image1->setGeometry(560, 150, 200, 120);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setStyleSheet(QStringLiteral("color: #1f4d2b; background: rgba(255,255,255,120); border-radius: 8px;"));
    Image1->hide(); // never shown: the regional offices open from "Agências Ambientais"
    Image2 = new MenuLabel(QStringLiteral("Image2"), QStringLiteral("Visite o site da KESTRO"), this);
    Image2->setGeometry(560, 300, 200, 40);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setStyleSheet(QStringLiteral("color: white; text-decoration: underline;"));
    Image2->hide();
    criarLista();
    criarPaineis();
    criarSugestoes();
    criarExportacao();

    for (MenuLabel* l : menuLabels()) {
        connect(l, &MenuLabel::MouseMove, this, [this, l] { menuLabel_MouseMove(l); });
    }
    connect(lblOrintGerais, &MenuLabel::Click, this, &F1_TelaPrincipal::lblOrintGerais_Click);
    connect(Label3, &MenuLabel::Click, this, &F1_TelaPrincipal::Label3_Click);
    connect(Label16, &MenuLabel::Click, this, &F1_TelaPrincipal::Label16_Click);
    connect(Label11, &MenuLabel::Click, this, &F1_TelaPrincipal::Label11_Click);
    connect(Label12, &MenuLabel::Click, this, &F1_TelaPrincipal::Label12_Click);
    connect(lblImpressao, &MenuLabel::Click, this, &F1_TelaPrincipal::lblImpressao_Click);
    connect(Label13, &MenuLabel::Click, this, &F1_TelaPrincipal::Label13_Click);
    connect(lblImprt, &MenuLabel::Click, this, &F1_TelaPrincipal::lblImprt_Click);
    connect(Label8, &MenuLabel::Click, this, &F1_TelaPrincipal::Label8_Click);
    connect(Image1, &MenuLabel::Click, this, &F1_TelaPrincipal::Image1_Click);
    connect(Image2, &MenuLabel::Click, this, &F1_TelaPrincipal::Image2_Click);
}

QList<MenuLabel*> F1_TelaPrincipal::menuLabels() const {
    return {lblOrintGerais, Label3, Label16, Label11, Label12, lblImpressao, Label13, lblImprt, Label8};
}

void F1_TelaPrincipal::Form_Load() {
    Trap trap;
    trap([] { Corrigir_Data(); });
    trap([] { Corrigir_Hora(); });
    trap([] { sys::setHelpFile(sys::InstallPath() + QStringLiteral("/Manual.chm")); });
    // A missing file, a damaged one or one that is not the program's database: said once here,
    // and again by every entry that reads memorials, which then opens nothing.
    trap([this] { mBanco = Abrir_Banco_Programa(mFalhaBanco, /*verificar=*/true); });
    trap([this] {
        if (!mBanco) Relatar_Falta_Banco(mFalhaBanco);
    });
    // A database that can be read but not written: said at once, before any work is lost.
    trap([&] {
        if (mBanco && mBanco->isOpen() && !mBanco->Updatable())
            ui::MsgBox(QStringLiteral("O banco de dados %1 não pode ser gravado (o arquivo ou a sua pasta é "
                                      "somente leitura). Os memoriais podem ser consultados, mas nenhuma alteração "
                                      "poderá ser salva.")
                           .arg(QDir::toNativeSeparators(mBanco->path())),
                       ui::vbExclamation + ui::vbOKOnly, QStringLiteral("VTQ"));
    });
    trap([this] { mPagina = 1; });
    trap([this] { gVersao = rt::Trim(rt::Mid(Label20->text(), 7, 10)); });
}

void F1_TelaPrincipal::Form_Unload(int&) {
    // The frame goes with its windows, whose closing handlers run as when the frame is closed.
    ui::Forms::unload(QStringLiteral("MDIForm1"));
    if (mBanco) mBanco->Close();
    // The program ends with its main window, once no other window of it is open; a window loaded
    // but hidden does not keep it running.
    hide();
    ui::Forms::endWithLastWindow([] { endProgram()(); });
}

vtq::Value F1_TelaPrincipal::invoke(const QString& procedure, const QList<vtq::Value>& args) {
    if (procedure == QLatin1String("ativamenu")) ativamenu();
    else if (procedure == QLatin1String("desativamenu")) desativamenu();
    else if (procedure == QLatin1String("Label12_Click")) Label12_Click();
    else return ui::Form::invoke(procedure, args);
    return {};
}

void F1_TelaPrincipal::desativamenu() {
    Trap trap;
    for (MenuLabel* l : menuLabels()) trap([l] { l->setEnabled(false); });
}

void F1_TelaPrincipal::ativamenu() {
    Trap trap;
    for (MenuLabel* l : menuLabels()) trap([l] { l->setEnabled(true); });
}

void F1_TelaPrincipal::Label3_Click() {
    if (!bancoDisponivel()) return;
    // The frame already open with windows of the sequence comes to the front as it is: the sections
    // and the memorial those windows work on stay as they are.
    if (ui::Form* moldura = ui::Forms::loaded(QStringLiteral("MDIForm1")); moldura && moldura->isVisible()) {
        bool comJanelas = false;
        for (const QString& nome : ui::Forms::loadedNames())
            if (const ui::Form* f = ui::Forms::loaded(nome); f && f->isMdiChild() && f->Visible()) comJanelas = true;
        if (comJanelas) {
            if (moldura->isMinimized()) moldura->showNormal();
            moldura->raise();
            moldura->activateWindow();
            return;
        }
    }
    Trap trap;
    trap([] { gTipoMemorial = QStringLiteral("VTQ"); });
    trap([] { ui::Forms::get(QStringLiteral("frmVTQ"))->Show(); });
}

void F1_TelaPrincipal::Label16_Click() {
    Trap trap;
    trap([] { sys::setHelpFile(sys::InstallPath() + QStringLiteral("/Manual.chm")); });
    trap([] { Mostrar_Ajuda(); }); // F1: the manual the help file now names
}

void F1_TelaPrincipal::lblImprt_Click() {
    if (!ui::Forms::isRegistered(QStringLiteral("frmImportacao"))) return; // the import dialog is not built yet
    // The import replaces every memorial: it never runs on a database that cannot take them.
    if (!bancoDisponivel() || !Banco_Gravavel(banco(), QStringLiteral("Nenhum memorial pode ser importado")))
        return;
    Trap trap;
    trap([this] { PnAviso[0]->hide(); });
    trap([this] { PnAviso[1]->hide(); });
    trap([this] { Frame1->hide(); });
    trap([this] { desativamenu(); });
    trap([this] {
        ui::Form* f = ui::Forms::get(QStringLiteral("frmImportacao"));
        f->Move(3160, 1680);
        f->Show();
        new DialogoAcimaDoMenu(f, this);
    });
    trap([this] { setEnabled(false); });
}

void F1_TelaPrincipal::Label8_Click() {
    // As closing the window: a print still being made finishes (or is cancelled) first, and the
    // program ends when no other window of it is open.
    Unload();
}


void F1_TelaPrincipal::Image1_Click() { Label11_Click(); }

void F1_TelaPrincipal::Image2_Click() {
    Trap trap;
    trap([] { sys::openUrl(sys::agencyWebAddress()); });
}

void F1_TelaPrincipal::setUnderline(MenuLabel* l, bool on) {
    QFont f = l->font();
    f.setUnderline(on);
    l->setFont(f);
}

void F1_TelaPrincipal::menuLabel_MouseMove(MenuLabel* label) {
    Trap trap;
    trap([&] {
        for (MenuLabel* l : findChildren<MenuLabel*>()) setUnderline(l, false);
        setUnderline(label, true);
    });
}

void F1_TelaPrincipal::Form_MouseMove() {
    Trap trap;
    trap([this] {
        for (MenuLabel* l : {Label3, Label8, Label11, Label13, Label12, Label16, lblImprt, lblImpressao})
            setUnderline(l, false);
        Image2->hide();
        Image3->show();
    });
}

void F1_TelaPrincipal::Picture1_MouseMove() {
    Trap trap;
    trap([this] {
        for (MenuLabel* l : {lblOrintGerais, Label3, Label8, Label11, Label13, Label12, Label16}) setUnderline(l, false);
    });
}

void F1_TelaPrincipal::Picture7_MouseMove() {
    Picture1_MouseMove();
    setUnderline(lblImpressao, false);
}

void F1_TelaPrincipal::Picture8_MouseMove() {
    Picture1_MouseMove();
    setUnderline(lblImprt, false);
}

void F1_TelaPrincipal::mouseMoveEvent(QMouseEvent* e) {
    ui::Form::mouseMoveEvent(e);
    if (Image3->geometry().contains(e->position().toPoint()) || Image2->geometry().contains(e->position().toPoint()))
        return;
    Form_MouseMove();
}

bool F1_TelaPrincipal::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseMove) {
        if (o == Picture1) Picture1_MouseMove();
        else if (o == Picture7) Picture7_MouseMove();
        else if (o == Picture8) Picture8_MouseMove();
    } else if (e->type() == QEvent::MouseButtonPress && o == Picture7) {
        Picture7_MouseMove();
    }
    return ui::Form::eventFilter(o, e);
}

void F1_TelaPrincipal::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x2e, 0x6b, 0x3a));
    g.setColorAt(1, QColor(0x9c, 0xc5, 0x8f));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(40, 30, 720, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Dossivar"));
    f.setPointSize(13);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(40, 80, 720, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Memorial para Renovação da Licença de Operação"));
}

void F1_TelaPrincipal::Solicitacaode(request_form::AlvoDesenho& alvo) {
    request_form::Solicitacaode(alvo, banco(), gNmuncpExp, gNseqncExp);
}

dao::Database& F1_TelaPrincipal::banco() {
    if ((mBanco && mBanco->isOpen()) || Retomar_Banco(mBanco, mFalhaBanco, /*verificar=*/true)) return *mBanco;
    Lancar_Falta_Banco(mFalhaBanco);
}

bool F1_TelaPrincipal::bancoDisponivel() {
    if (Retomar_Banco(mBanco, mFalhaBanco, /*verificar=*/true)) return true;
    Relatar_Falta_Banco(mFalhaBanco);
    return false;
}

void registerMenuForms() {
    // The request-form preview draws through the main menu.
    request_form::setDesenhoSolicitacao([](request_form::AlvoDesenho& alvo) {
        ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"))->Solicitacaode(alvo);
    });
    ui::Forms::registerForm(QStringLiteral("F1_TelaPrincipal"), [] { return new F1_TelaPrincipal; });
    ui::Forms::registerForm("frmVTQ", []{ return new frmVTQ; });
}
