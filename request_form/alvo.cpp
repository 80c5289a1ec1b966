#include "request_form/alvo.h"

#include "platform/printer.h"
#include "platform/runtime.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPrinter>

namespace request_form {

namespace {

QColor cor(long c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

void AlvoDesenho::EndDoc() {
    throw rt::RuntimeError(438, QStringLiteral("O objeto não aceita esta propriedade ou método"));
}

QPointF AlvoPintor::dispositivo(double xmm, double ymm) const {
    return {xmm * dpi_ / 25.4, ymm * dpi_ / 25.4};
}

void AlvoPintor::Print(const QString& texto) {
    if (texto.isEmpty()) return;
    QFont f(FontName);
    f.setPointSizeF(FontSize);
    f.setBold(FontBold);
    f.setItalic(FontItalic);
    pintor_.setFont(f);
    pintor_.setPen(cor(ForeColor));
    // The current position is the top-left corner of the text cell: the baseline lies an ascent
    // below it.
    const QFontMetricsF m(f, pintor_.device());
    const QPointF p = dispositivo(CurrentX, CurrentY);
    pintor_.drawText(QPointF(p.x(), p.y() + m.ascent()), texto);
}

void AlvoPintor::Line(double w, double h) {
    QPen caneta(Qt::black);
    caneta.setWidth(DrawWidth);
    caneta.setCosmetic(true);
    pintor_.setPen(caneta);
    pintor_.setBrush(Qt::NoBrush);
    const QPointF a = dispositivo(CurrentX, CurrentY);
    const QPointF b = dispositivo(CurrentX + w, CurrentY + h);
    if (w == 0 || h == 0) pintor_.drawLine(a, b);
    else pintor_.drawRect(QRectF(a, b));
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

std::unique_ptr<QPrinter> impressoraDoSistema() {
    auto impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!sys::setUpPrinter(*impressora)) return nullptr;
    impressora->setDocName(QStringLiteral("VTQ - Solicitação de")); // the job's name in the print queue
    return impressora;
}

FabricaImpressora& fabrica() {
    static FabricaImpressora f = impressoraDoSistema;
    return f;
}

} // namespace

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
    if (!impressora_ || !pintor_.begin(impressora_.get())) {
        if (impressora_) sys::abandonPrinter(*impressora_); // no provisional PDF is left
        throw rt::RuntimeError(482, QStringLiteral("Erro de impressora"));
    }
    dpi_ = impressora_->resolution();
}

void AlvoImpressora::EndDoc() {
    if (!pintor_.isActive()) return;
    if (!pintor_.end()) {
        sys::abandonPrinter(*impressora_);
        throw rt::RuntimeError(482, QStringLiteral("Erro de impressora"));
    }
    sys::finishPrinter(*impressora_);
}

void AlvoImpressora::Abandonar() {
    if (!pintor_.isActive()) return;
    impressora_->abort();
    pintor_.end();
    // A PDF left half-written is no print: remove it.
    sys::abandonPrinter(*impressora_);
}

void AlvoGravador::Print(const QString& texto) {
    if (texto.isEmpty()) return;
    passos << Passo{Passo::Texto, CurrentX, CurrentY, 0, 0, texto, FontSize, FontBold, FontItalic, ForeColor, FontName, 0};
}

void AlvoGravador::Line(double w, double h) {
    passos << Passo{Passo::Caixa, CurrentX, CurrentY, w, h, QString(), FontSize, FontBold, FontItalic, ForeColor, FontName,
                    DrawWidth};
}

} // namespace request_form
