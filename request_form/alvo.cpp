#include "request_form/alvo.h"

#include "platform/busywork.h"
#include "platform/printer.h"
#include "platform/runtime.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPrinter>
#include <algorithm>

namespace request_form {

namespace {

QColor cor(long c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont fonte(const QString& nome, double tamanho, bool negrito, bool italico) {
    QFont f(nome);
    f.setPointSizeF(tamanho);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

} // namespace

void AlvoDesenho::EndDoc() {
    throw rt::RuntimeError(438, QStringLiteral("O objeto não aceita esta propriedade ou método"));
}

Passo AlvoDesenho::passo(Passo::Tipo tipo, const QString& texto, double w, double h) const {
    return Passo{tipo, CurrentX, CurrentY, w, h, texto, FontSize, FontBold, FontItalic, ForeColor, FontName, DrawWidth};
}

void AlvoDesenho::Print(const QString& texto) {
    if (!texto.isEmpty()) tracar(passo(Passo::Texto, texto));
}

void AlvoDesenho::Line(double w, double h) {
    tracar(passo(Passo::Caixa, QString(), w, h));
}

QPointF AlvoPintor::dispositivo(double xmm, double ymm) const {
    return {xmm * dpi_ / 25.4, ymm * dpi_ / 25.4};
}

void AlvoPintor::desenhar(const Passo& p) {
    const QPointF a = dispositivo(p.x, p.y);
    if (p.tipo == Passo::Texto) {
        const QFont f = fonte(p.fonte, p.tamanho, p.negrito, p.italico);
        pintor_.setFont(f);
        pintor_.setPen(cor(p.cor));
        // The current position is the top-left corner of the text cell: the baseline lies an
        // ascent below it.
        const QFontMetricsF m(f, pintor_.device());
        pintor_.drawText(QPointF(a.x(), a.y() + m.ascent()), p.texto);
        return;
    }
    QPen caneta(Qt::black);
    caneta.setWidth(p.largura);
    caneta.setCosmetic(true);
    pintor_.setPen(caneta);
    pintor_.setBrush(Qt::NoBrush);
    const QPointF b = dispositivo(p.x + p.w, p.y + p.h);
    if (p.w == 0 || p.h == 0) pintor_.drawLine(a, b);
    else pintor_.drawRect(QRectF(a, b));
}

QRectF AlvoPintor::tinta(const Passo& p) const {
    const QPointF a = dispositivo(p.x, p.y);
    if (p.tipo == Passo::Texto) {
        const QFontMetricsF m(fonte(p.fonte, p.tamanho, p.negrito, p.italico), pintor_.device());
        return m.boundingRect(p.texto).translated(a.x(), a.y() + m.ascent());
    }
    const double meia = std::max(p.largura, 1) / 2.0;
    return QRectF(a, dispositivo(p.x + p.w, p.y + p.h)).normalized().adjusted(-meia, -meia, meia, meia);
}

void AlvoImagem::Iniciar() {
    if (pintor_.isActive()) pintor_.end();
    imagem_->fill(Qt::white);
    dpi_ = imagem_->dotsPerMeterX() * 0.0254;
    if (dpi_ <= 0) dpi_ = 96;
    pintor_.begin(imagem_);
    pintor_.setRenderHint(QPainter::TextAntialiasing);
}

void AlvoImagem::Concluir() {
    if (pintor_.isActive()) pintor_.end();
}

namespace {

std::function<bool()>& cancelamento() {
    static std::function<bool()> c;
    return c;
}

std::unique_ptr<QPrinter> impressoraDoSistema() {
    sys::PrinterChoice escolha = sys::choosePrinter(cancelamento());
    if (escolha.outcome == sys::PrinterChoice::Declined) throw ImpressaoCancelada();
    if (!escolha.printer) return nullptr;
    std::unique_ptr<QPrinter> impressora = std::move(escolha.printer);
    impressora->setDocName(QStringLiteral("VTQ - Solicitação de")); // the job's name in the print queue
    return impressora;
}

FabricaImpressora& fabrica() {
    static FabricaImpressora f = impressoraDoSistema;
    return f;
}

} // namespace

void setCancelamento(std::function<bool()> cancelado) {
    cancelamento() = std::move(cancelado);
}

FabricaImpressora setFabricaImpressora(FabricaImpressora nova) {
    FabricaImpressora anterior = fabrica();
    fabrica() = nova ? std::move(nova) : FabricaImpressora(impressoraDoSistema);
    return anterior;
}

std::unique_ptr<QPrinter> Nova_Impressora() {
    return fabrica()();
}

AlvoImpressora::~AlvoImpressora() {
    if (pintor_.isActive()) Abandonar();
}

void AlvoImpressora::Iniciar() {
    impressora_ = Nova_Impressora();
    if (impressora_) {
        // The form is drawn from the printable corner the printer gives; the painter starts at the
        // paper's, so that the drawing may go wherever the printer can print.
        canto_ = impressora_->pageRect(QPrinter::DevicePixel).topLeft();
        impressora_->setFullPage(true);
    }
    if (!impressora_ || !pintor_.begin(impressora_.get())) {
        if (impressora_) sys::abandonPrinter(*impressora_); // no provisional PDF is left
        throw rt::RuntimeError(482, QStringLiteral("Erro de impressora"));
    }
    dpi_ = impressora_->resolution();
    passos_.clear();
}

void AlvoImpressora::Assentar() {
    if (passos_.isEmpty()) return;
    QRectF caixa; // the drawing's ink, device pixels from the form's corner
    for (const Passo& p : passos_) caixa |= tinta(p);
    const QRectF area = sys::printableArea(*impressora_);
    const double escala = std::min({1.0, area.width() / caixa.width(), area.height() / caixa.height()});
    // Where the drawing falls from the printable corner, moved inside the area as little as needed.
    const auto dentro = [](double onde, double de, double ate) { return std::clamp(onde, de, std::max(de, ate)); };
    const QPointF lugar(dentro(canto_.x() + caixa.left(), area.left(), area.right() - caixa.width() * escala),
                        dentro(canto_.y() + caixa.top(), area.top(), area.bottom() - caixa.height() * escala));
    pintor_.translate(lugar);
    pintor_.scale(escala, escala);
    pintor_.translate(-caixa.topLeft());
    for (const Passo& p : passos_) desenhar(p);
}

void AlvoImpressora::EndDoc() {
    if (!pintor_.isActive()) return;
    bool feito = false;
    {
        // The page is made as long work: what the user typed or clicked meanwhile is dropped, not
        // carried out during the wait for the print server that follows.
        ui::BusyWork pagina;
        Assentar();
        feito = pintor_.end();
    }
    if (!feito) {
        sys::abandonPrinter(*impressora_);
        throw rt::RuntimeError(482, QStringLiteral("Erro de impressora"));
    }
    if (!sys::finishPrinter(*impressora_, cancelamento())) throw ImpressaoCancelada();
}

void AlvoImpressora::Abandonar() {
    passos_.clear();
    if (!pintor_.isActive()) return;
    impressora_->abort();
    pintor_.end();
    // A PDF left half-written is no print: remove it.
    sys::abandonPrinter(*impressora_);
}

} // namespace request_form
