#include "transfer/frmImportacaoBar.h"

#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "transfer/importacao.h"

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

void frmImportacaoBar::Importar(const transfer::ArquivoLido& arquivo, transfer::Insercao& insercao) {
    ui::setMousePointer(ui::vbHourglass);
    insercao.inserir(arquivo);
    pBar1->setValue(pBar1->Value() + 1);
    repaint();
    ui::setMousePointer(ui::vbDefault);
}
