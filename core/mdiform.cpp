#include "core/mdiform.h"
#include "platform/busywork.h"

#include "core/banco.h"
#include "core/errors.h"
#include "core/globals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractButton>
#include <QMap>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>
#include <optional>

namespace {
// The failure of the frame's last attempt to open the database, and whether the frame has just
// reported it (until the event loop moves on to the next event).
std::optional<dao::DaoError> falhaAbertura;
bool falhaRelatada = false;

// How each window of the sequence leaves toward the chooser: closed through the window manager or
// the frame (its close box, Alt+F4, Ctrl+F4), it does the same, never leaving the frame empty.
// The chooser and the lists press their own button (the chooser's "Tela inicial", a list's
// "Voltar", the delivery's "Fechar"; a disabled button keeps the window open, as pressing it
// would); the request, the questionnaire and the registration are unloaded and show the chooser,
// as their own way back does (what was typed and not saved is dropped).
const QMap<QString, QString>& botoesDeSaida() {
    static const QMap<QString, QString> botoes{
        {QStringLiteral("frmvtq"), QStringLiteral("cmdVoltar")},
        {QStringLiteral("frmmateriaprimaconsl"), QStringLiteral("cmdVoltar")},
        {QStringLiteral("frmmaqnseqptosconsl"), QStringLiteral("cmdVoltar")},
        {QStringLiteral("frmresduconsl"), QStringLiteral("cmdVoltar")},
        {QStringLiteral("frmcombustivelconsl"), QStringLiteral("cmdVoltar")},
        {QStringLiteral("frmfontespolucarconsl"), QStringLiteral("cmdVoltar")},
        {QStringLiteral("frmbalanchidrc"), QStringLiteral("cmdVoltr")},
        {QStringLiteral("frminvntaguar"), QStringLiteral("cmdVoltr")},
        {QStringLiteral("frmentrg"), QStringLiteral("cmdContinuar")},
    };
    return botoes;
}
const QStringList kVoltamAoSeletor{QStringLiteral("frmobjtv"), QStringLiteral("frmquest"),
                                   QStringLiteral("frmvtqcadast")};

// Turns the close of a window of the sequence into a press of its button.
class SaidaPeloBotao : public QObject {
  public:
    SaidaPeloBotao(QObject* pai, QString botao) : QObject(pai), botao_(std::move(botao)) {}

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Close || !o->isWidgetType()) return false;
        QPointer<QAbstractButton> b = static_cast<QWidget*>(o)->findChild<QAbstractButton*>(botao_);
        if (!b) return false;
        e->ignore();
        // Pressed once the close has returned: its handler unloads the window (and may close the
        // frame).
        ui::Adiar(b, [b] { if (b) b->click(); });
        return true;
    }

  private:
    QString botao_;
};
} // namespace

MDIForm1::MDIForm1() : ui::Form(QStringLiteral("MDIForm1")) {
    setWindowTitle(QStringLiteral("Dossivar - [VTQ]"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    zMenuArquivo = menuBar_->addMenu(QStringLiteral("&Arquivo"));
    zMenuArquivo->setObjectName(QStringLiteral("zMenuArquivo"));
    zMenuSair = zMenuArquivo->addAction(QStringLiteral("&Sair"));
    zMenuSair->setObjectName(QStringLiteral("zMenuSair"));
    mnuAjuda = menuBar_->addAction(QStringLiteral("A&juda (F1)"));
    mnuAjuda->setObjectName(QStringLiteral("mnuAjuda"));
    connect(zMenuArquivo, &QMenu::aboutToShow, this, [this] { zMenuArquivo_Click(); });
    connect(zMenuSair, &QAction::triggered, this, [this] { zMenuSair_Click(); });
    connect(mnuAjuda, &QAction::triggered, this, [this] { mnuAjuda_Click(); });
    layout->setMenuBar(menuBar_);
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("MDIClient"));
    area_->setBackground(QColor(0x80, 0x80, 0x80));
    layout->addWidget(area_);
    // Ctrl+F4 closes the active window of the frame, as its close box does (Ctrl+W too, the
    // desktop's own key).
    auto* fecharFilha = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    connect(fecharFilha, &QShortcut::activated, area_, &QMdiArea::closeActiveSubWindow);
    connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        if (w) childActivated(qobject_cast<ui::Form*>(w->widget()));
    });
    // The frame takes most of the screen so the sequence's windows fit inside it.
    QSize size(1000, 720);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.expandedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

void MDIForm1::Form_Load() {
    Trap trap;
    trap([] { gAreaTrabalho = &dao::DBEngine(); });
    trap([] {
        // The connection held before is released first: when the file cannot be used, the
        // data-entry windows find none (the chooser is not shown) instead of a stale one.
        gBanco.reset();
        gBanco = Abrir_Banco_Programa(falhaAbertura);
    });
    if (!gBanco) {
        // Reported now: not again by the chooser loaded along with the frame, but by every
        // later attempt.
        Relatar_Falta_Banco(falhaAbertura);
        falhaRelatada = true;
        ui::Adiar(QCoreApplication::instance(), [] { falhaRelatada = false; });
    }
    trap([] { ui::Forms::get(QStringLiteral("frmVTQ"))->Show(); });
}

bool Banco_Disponivel() {
    // Not tried again right after the frame's own open failed and said why.
    if (falhaRelatada) return gBanco && gBanco->isOpen();
    if (Retomar_Banco(gBanco, falhaAbertura, /*verificar=*/false)) return true;
    Relatar_Falta_Banco(falhaAbertura);
    return false;
}

bool Fechar_Janelas_Sequencia(const ui::Form* fica) {
    // A closing handler that opens another window of the sequence again is followed: that window
    // is closed in the next pass (a few at most).
    bool fechou = true;
    for (int passada = 0; fechou && passada < 4; ++passada) {
        fechou = false;
        bool recusou = false;
        const QStringList names = ui::Forms::loadedNames();
        for (auto it = names.crbegin(); it != names.crend(); ++it) {
            ui::Form* f = ui::Forms::loaded(*it);
            if (!f || f == fica || !f->isMdiChild()) continue;
            if (f->Unload())
                fechou = true;
            else
                recusou = true;
        }
        if (recusou) return false;
    }
    for (const QString& name : ui::Forms::loadedNames()) {
        const ui::Form* f = ui::Forms::loaded(name);
        if (f && f != fica && f->isMdiChild()) return false;
    }
    return true;
}

void MDIForm1::Form_QueryUnload(int&) {
    // Closing the frame closes every child window first; their own closing handlers run.
    Fechar_Janelas_Sequencia();
}

void MDIForm1::Form_Resize() {
    if (ui::Form* menu = ui::Forms::loaded(QStringLiteral("F1_TelaPrincipal"))) menu->setWindowState(WindowState());
}

void MDIForm1::changeEvent(QEvent* e) {
    ui::Form::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) Form_Resize();
}

QMdiSubWindow* MDIForm1::addChild(ui::Form* child) {
    QMdiSubWindow* sub = area_->addSubWindow(child, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWindowTitle(child->windowTitle());
    connect(child, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    setSubWindow(child, sub);
    const QString nome = child->formName().toLower();
    if (const auto botao = botoesDeSaida().constFind(nome); botao != botoesDeSaida().cend())
        child->installEventFilter(new SaidaPeloBotao(child, *botao));
    else if (kVoltamAoSeletor.contains(nome) && child->returnOnClose().isEmpty())
        child->setReturnOnClose(QStringLiteral("frmVTQ"));
    if (!child->size().isEmpty()) sub->resize(child->size() + (sub->size() - sub->contentsRect().size()));
    // The window about to load reads the memorial as the file holds it now: so do its saves.
    if (gBanco) Renovar_Identidade_Memorial(*gBanco);
    return sub;
}

void MDIForm1::zMenuArquivo_Click() { ui::Forms::get(QStringLiteral("frmVTQ"))->Show(); }

void MDIForm1::zMenuSair_Click() { Unload(); }

void MDIForm1::mnuAjuda_Click() {
    // F1 goes to the active child, or to the frame itself when it holds none.
    ui::Form* active = ui::Forms::activeChild();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(active ? static_cast<QWidget*>(active) : this, &f1);
}

void registerCoreForms() {
    ui::Forms::registerForm(QStringLiteral("MDIForm1"), [] { return new MDIForm1; });
    ui::Forms::setMdiFrame(QStringLiteral("MDIForm1"));
}
