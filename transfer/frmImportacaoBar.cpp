/*
 * Shows the progress of an import run on one bar and passes each accepted file's rows to the
 * insertion object it is given. Preparar has to run before Avancar, since until then the bar's
 * maximum is 1.
 */
#include "transfer/frmImportacaoBar.h"

#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/twips.h"

#include <QtGlobal>

frmImportacaoBar::frmImportacaoBar() : ui::Form(QStringLiteral("frmImportacaoBar")) {
    setWindowTitle(QStringLiteral("Importando Dados..."));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setFixedSize(ui::twipsToPx(4800), ui::twipsToPx(1140));
    Label1 = new ui::Label(this, QStringLiteral("Label1"),
                           QStringLiteral("Aguarde, a operação poderá levar alguns minutos"));
    ui::setTwipsGeometry(Label1, 240, 150, 4320, 300);
    pBar1 = new ui::ProgressBar(this, QStringLiteral("pBar1"));
    ui::setTwipsGeometry(pBar1, 240, 570, 4320, 300);
    pBar1->setMax(1);
}

void frmImportacaoBar::Preparar(int arquivos) {
    pBar1->setMin(0);
    // With no files the count is taken as 1, so the maximum stays above the minimum of 0.
    pBar1->setMax(qMax(1, arquivos) * kPassos);
    pBar1->setValue(0);
}

void frmImportacaoBar::Avancar(int arquivo, double fracao) {
    // File 2 at fraction 0.5 gives 2 * 100 + 50 = 250; a fraction outside 0 to 1 is clamped first.
    const int valor = qBound(pBar1->Min(), arquivo * kPassos + int(qBound(0.0, fracao, 1.0) * kPassos), pBar1->Max());
    if (valor > pBar1->Value()) pBar1->setValue(valor);
}

void frmImportacaoBar::Importar(const transfer::ArquivoLido& arquivo, transfer::Insercao& insercao,
                                const transfer::Progresso& progresso) {
    ui::setMousePointer(ui::vbHourglass);
    insercao.inserir(arquivo, progresso);
    ui::setMousePointer(ui::vbDefault);
}
