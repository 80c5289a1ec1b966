#include "request_form/frmSolctimp.h"

#include "core/unidade.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QPainter>
#include <QProgressBar>

namespace request_form {

namespace {
// The picture is taller than the form (about 282 mm).
constexpr int kAlturaImagem = 16000;

Desenho& desenho() {
    static Desenho d;
    return d;
}

// The wait of a print, as the print manager shows it: "Imprimindo:" the form, a bar that runs while
// the print goes on, and "Cancelar", which says it is cancelling at once; closing it is "Cancelar".
class EsperaImpressao : public QWidget {
  public:
    EsperaImpressao(QWidget* dono, std::function<void()> cancelar)
        : QWidget(dono, Qt::Window | Qt::WindowStaysOnTopHint), cancelar_(std::move(cancelar)) {
        setObjectName(QStringLiteral("esperaImpressao"));
        setWindowTitle(QStringLiteral("Gerenciador de impressão "));
        setFixedSize(ui::twipsToPx(4500), ui::twipsToPx(1500));
        titulo_ = new ui::Label(this, QStringLiteral("Label1"), QStringLiteral("Imprimindo:"));
        ui::setTwipsGeometry(titulo_, 120, 120, 1100, 255);
        texto_ = new ui::Label(this, QStringLiteral("lest"), QStringLiteral("Solicitação de"));
        ui::setTwipsGeometry(texto_, 1260, 120, 3000, 255);
        texto_->setFontBold(true);
        auto* barra = new ui::ProgressBar(this, QStringLiteral("por"));
        ui::setTwipsGeometry(barra, 120, 480, 4200, 300);
        barra->QProgressBar::setRange(0, 0); // runs until the print ends
        botao_ = new ui::CommandButton(this, QStringLiteral("bcancel"), QStringLiteral("Cancelar"));
        ui::setTwipsGeometry(botao_, 1620, 900, 1200, 420);
        QObject::connect(botao_, &ui::CommandButton::Click, this, [this] { Cancelar(); });
    }
    // Centred on the window that prints, as the print manager stands on its window.
    void Mostrar() {
        show();
        if (QWidget* dono = parentWidget()) move(dono->frameGeometry().center() - frameGeometry().center() + pos());
    }
    void Cancelar() {
        if (!botao_->isEnabled()) return;
        titulo_->setCaption(QStringLiteral("Cancelando"));
        texto_->setCaption(QStringLiteral("aguarde..."));
        botao_->setEnabled(false);
        cancelar_();
    }

  protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore(); // goes when the print ends
        Cancelar();
    }

  private:
    std::function<void()> cancelar_;
    ui::Label *titulo_, *texto_;
    ui::CommandButton* botao_;
};

// A copy that could not be printed: the PDF file's failure in the user's words (a PDF its place or
// its disk refused), else that the form could not be printed.
void falhaImpressao(const QString& causa) {
    if (!causa.isEmpty())
        ui::MsgBox(causa, ui::vbCritical, QStringLiteral("VTQ"));
    else
        ui::MsgBox(QStringLiteral("Não foi possível imprimir o formulário 'Solicitação de'."), ui::vbExclamation,
                   QStringLiteral("VTQ"));
}
} // namespace

void setDesenhoSolicitacao(Desenho d) {
    desenho() = std::move(d);
}

} // namespace request_form

using namespace request_form;

void ImagemFormulario::ajustarImagem() {
    if (imagem.size() == size()) return;
    QImage nova(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    nova.fill(Qt::white);
    // 96 dots per inch, the resolution the millimetres of the drawing are laid out in.
    nova.setDotsPerMeterX(3780);
    nova.setDotsPerMeterY(3780);
    if (!imagem.isNull()) {
        QPainter p(&nova);
        p.drawImage(0, 0, imagem);
    }
    imagem = nova;
}

void ImagemFormulario::paintEvent(QPaintEvent* e) {
    ui::PictureBox::paintEvent(e);
    QPainter p(this);
    p.drawImage(0, 0, imagem);
}

frmSolctimp::frmSolctimp() : ui::Form(QStringLiteral("frmSolctimp")) {
    setWindowTitle(QStringLiteral("Impressão do Formulário 'Solicitação de' "));
    resize(ui::twipsToPx(10665), ui::twipsToPx(7905));

    ImgImp = new ImagemFormulario(this, QStringLiteral("ImgImp"));
    ImgImp->setBackColor(Qt::white);
    barraLateral = new ui::VScrollBar(this, QStringLiteral("barraLateral"));
    barraLateral->setSmallChange(240);
    barraLateral->setLargeChange(2400);
    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"));
    pnlopcao = new ui::PictureBox(this, QStringLiteral("pnlopcao"));
    pnlopcao->setBackColor(Qt::white);
    bimp1 = new ui::CommandButton(pnlopcao, QStringLiteral("bimp1"), QStringLiteral("&Imprimir 1 cópia"));
    ui::setTwipsGeometry(bimp1, 990, 45, 1560, 315);
    bimp2 = new ui::CommandButton(pnlopcao, QStringLiteral("bimp2"), QStringLiteral("&Imprimir 2 cópia"));
    ui::setTwipsGeometry(bimp2, 2655, 45, 1560, 315);
    cmdfechr = new ui::CommandButton(pnlopcao, QStringLiteral("cmdfechr"), QStringLiteral("&Fechar"));
    ui::setTwipsGeometry(cmdfechr, 9495, 45, 970, 315);

    setTabOrder(ImgImp, pnlopcao);
    setTabOrder(pnlopcao, bimp1);
    setTabOrder(bimp1, cmdfechr);
    setTabOrder(cmdfechr, barraLateral);
    setTabOrder(barraLateral, bimp2);

    connect(Timer1, &ui::Timer::Tick, this, &frmSolctimp::Timer1_Timer);
    connect(bimp1, &ui::CommandButton::Click, this, &frmSolctimp::bimp1_Click);
    connect(bimp2, &ui::CommandButton::Click, this, &frmSolctimp::bimp2_Click);
    connect(cmdfechr, &ui::CommandButton::Click, this, &frmSolctimp::cmdfechr_Click);
    connect(barraLateral, &ui::VScrollBar::Change, this, &frmSolctimp::barraLateral_Change);
}

void frmSolctimp::Form_Load() {
    // Layout steps go on whatever fails.
    try { setWindowState(ui::vbMaximized); } catch (...) {}
    try { ui::setTwipsHeight(ImgImp, kAlturaImagem); } catch (...) {}
    try { barraLateral->setMax(kAlturaImagem - 4000); } catch (...) {}
    try { ImgImp->move(0, 0); } catch (...) {}
    Timer1->setInterval(1000);
    Timer1->setEnabled(true);
}

void frmSolctimp::Form_Resize() {
    try {
        ImgImp->resize(width(), ImgImp->height());
        ImgImp->ajustarImagem();
    } catch (...) {}
    try {
        const int largura = ui::pxToTwips(barraLateral->sizeHint().width());
        ui::setTwipsGeometry(barraLateral, ui::pxToTwips(width()) - largura - 120, 0, largura,
                             ui::pxToTwips(height()) - 830);
        barraLateral->raise();
    } catch (...) {}
    try {
        ui::setTwipsGeometry(pnlopcao, 0, ui::pxToTwips(height()) - 405, ui::pxToTwips(width()), 405);
        pnlopcao->raise();
    } catch (...) {}
}

void frmSolctimp::Form_Unload(int& cancel) {
    if (mImprimindo) {
        mFecharPedido = true; // closed once the print ends
        cancel = 1;
        return;
    }
    Timer1->setEnabled(false);
}

void frmSolctimp::Timer1_Timer() {
    // A failed drawing is silent: the next tick tries again.
    if (!desenho()) return;
    ImgImp->ajustarImagem();
    AlvoImagem alvo(&ImgImp->imagem);
    try {
        desenho()(alvo);
    } catch (...) {
    }
    alvo.Concluir();
    ImgImp->update();
}

bool frmSolctimp::Imprimir_Copia() {
    try {
        if (!desenho()) throw std::runtime_error("no drawing");
        AlvoImpressora alvo;
        desenho()(alvo);
        return true;
    } catch (const sys::PrintRefused&) {
        return false; // told already, with the PDF offered
    } catch (const ImpressaoCancelada&) {
        return false; // the user's choice: nothing to tell
    } catch (const std::exception& e) {
        falhaImpressao(Mensagem_Pdf(e));
        return false;
    } catch (...) {
        falhaImpressao(QString());
        return false;
    }
}

void frmSolctimp::Imprimir(int copias) {
    if (mImprimindo) return;
    mImprimindo = true;
    mCancelado = false;
    mFecharPedido = false;
    for (ui::CommandButton* b : {bimp1, bimp2, cmdfechr})
        b->setEnabled(false);
    auto* espera = new EsperaImpressao(this, [this] { mCancelado = true; });
    mEspera = espera;
    espera->Mostrar();
    setCancelamento([this] { return mCancelado; });
    for (int i = 0; i < copias && !mCancelado && Imprimir_Copia(); ++i) {
    }
    setCancelamento({});
    delete mEspera.data();
    for (ui::CommandButton* b : {bimp1, bimp2, cmdfechr})
        b->setEnabled(true);
    mImprimindo = false;
    if (mFecharPedido) Unload();
}

void frmSolctimp::bimp1_Click() {
    Imprimir(1);
}

void frmSolctimp::bimp2_Click() {
    // Two documents, one after the other; a failed first copy stops here (one message), and so
    // does a declined one.
    Imprimir(2);
}

void frmSolctimp::cmdfechr_Click() {
    Unload();
}

void frmSolctimp::barraLateral_Change() {
    ImgImp->move(ImgImp->x(), -ui::twipsToPx(barraLateral->Value()));
}

void registerRequestFormForms() {
    ui::Forms::registerForm(QStringLiteral("frmSolctimp"), [] { return new frmSolctimp; });
}
