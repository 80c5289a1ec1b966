#include "air/comum.h"

#include "core/globals.h"
#include "platform/apppath.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"

#include <cmath>

namespace air {

void prepararJanela(ui::Form* janela) {
    janela->setWindowTitle(QStringLiteral("Fontes de Poluição do Ar"));
    janela->resize(ui::twipsToPx(11715), ui::twipsToPx(7620));
}

void place(QWidget* w, int left, int top, int width, int height) {
    ui::setTwipsGeometry(w, left, top, width, height);
}

dao::Params chaveMemorial() {
    return {Value(gNmuncp), Value(gNseqnc), Value(gAinfrm)};
}

QString chaveProcesso(const QString& nprocs, const QString& nprocsident, const QString& cfonte) {
    return QString::number(numero(nprocs)) + QLatin1Char(';') + QString::number(numero(nprocsident)) +
           QLatin1Char(';') + QString::number(numero(cfonte));
}

qint64 numero(const QString& texto) {
    const double v = rt::Val(texto);
    return std::isfinite(v) ? qint64(std::trunc(v)) : 0;
}

} // namespace air
