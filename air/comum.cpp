#include "air/comum.h"

#include "core/errors.h"
#include "core/globals.h"
#include "core/situacao.h"
#include "platform/apppath.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"

#include <cmath>
#include <optional>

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

namespace {
// The key of the memorial whose placeholder the list stored and has not yet seen removed.
std::optional<dao::Params> provisoria;
} // namespace

void Marcar_Chamine_Provisoria() {
    provisoria = chaveMemorial();
}

namespace {
bool removerProvisoria(const dao::Params& chave) {
    // The placeholder as the list stores it: chimney 999 with its measures Null or 0, the
    // memorial's only chimney, with no process and no pollutant under it.
    const QString sql = QStringLiteral(
        "FROM ARCHAMN WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND NCHAMNIDENT = 999 "
        "AND COALESCE(QTEMPR, 0) = 0 AND COALESCE(QVAZAO, 0) = 0 AND COALESCE(QTEOROXIGN, 0) = 0 "
        "AND COALESCE(QALTRA, 0) = 0 AND COALESCE(QAREA, 0) = 0 AND COALESCE(QDISTNRECPT, 0) = 0 "
        "AND NOT EXISTS (SELECT 1 FROM AR WHERE AR.NMUNCP = ? AND AR.NSEQNC = ? AND AR.AINFRM = ? "
        "AND AR.NCHAMNIDENT = 999) "
        "AND NOT EXISTS (SELECT 1 FROM ARCHAMNPOLNT P WHERE P.NMUNCP = ? AND P.NSEQNC = ? AND P.AINFRM = ? "
        "AND P.NCHAMNIDENT = 999) "
        "AND NOT EXISTS (SELECT 1 FROM ARCHAMN O WHERE O.NMUNCP = ? AND O.NSEQNC = ? AND O.NCHAMNIDENT <> 999)");
    const dao::Params params = chave + chave + chave + dao::Params{chave[0], chave[1]};
    // Nothing to remove writes nothing: leaving never asks a read-only database to write.
    if (gBanco->OpenRecordset(QStringLiteral("SELECT 1 ") + sql, params, dao::dbOpenSnapshot).EOF_()) return true;
    const qint32 n = qint32(chave[0].toLongLong());
    const double s = chave[1].toDouble();
    return Gravar_Memorial(
        n, s, [&] { Executar(QStringLiteral("DELETE ") + sql, params); }, /*hourglass=*/true, /*dadosMudaram=*/false);
}
} // namespace

bool Remover_Chamine_Provisoria() {
    const bool removida = removerProvisoria(chaveMemorial());
    if (removida) provisoria.reset();
    return removida;
}

void Remover_Chamine_Provisoria_Ao_Sair(const ui::Form* saindo) {
    if (!provisoria) return;
    for (const char* janela : {"frmFontesPolucArConsl", "frmFontesPolucAr"}) {
        const ui::Form* f = ui::Forms::loaded(QLatin1String(janela));
        if (f && f != saindo) return; // the other window of the section takes over
    }
    if (!gBanco || !gBanco->isOpen()) return;
    Trap trap;
    trap([] {
        if (removerProvisoria(*provisoria)) provisoria.reset();
    });
}

} // namespace air
