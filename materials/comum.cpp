#include "materials/comum.h"

#include "core/globals.h"
#include "platform/apppath.h"
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"

#include <cmath>

namespace materiais {

void place(QWidget* w, int left, int top, int width, int height) {
    ui::setTwipsGeometry(w, left, top, width, height);
}

QString Codigo_Memorial() {
    return rt::Format(vtq::Value(qint64(gNmuncp)), QStringLiteral("000")) +
           rt::Format(vtq::Value(gNseqnc), QStringLiteral("000"));
}

void Preencher_Cabecalho(ui::TextBox* txtVTQ, ui::TextBox* txtRazaoSocil, ui::TextBox* txtAinfrm) {
    txtVTQ->setText(Codigo_Memorial());
    txtRazaoSocil->setText(gDrazaosocil.toString());
    txtAinfrm->setText(gAinfrm.isValid() ? rt::Str(vtq::Value(gAinfrm)) : QString());
}

void Definir_Ajuda(ui::Form* janela, const QString& topico) {
    sys::setHelpFile(sys::AppPath() + QStringLiteral("/") + topico);
    janela->setHelpTopic(topico);
}

void Mostrar(const QString& janela) {
    ui::Forms::get(janela)->Show();
}

vtq::Value Numero_Virgula(const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return vtq::Value::null();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.startsWith(QLatin1Char('.'))) t.prepend(QLatin1Char('0'));
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        const dao::DaoError erro(3075,
                                 QStringLiteral("Syntax error (missing operator) in query expression '") +
                                     texto + QStringLiteral("'."));
        dao::DBEngine().setLastError({erro.number, erro.source, erro.description});
        throw erro;
    }
    return vtq::Value(v);
}

double Parte_Inteira(const QString& texto) {
    QString digitos;
    for (const QChar c : texto) {
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) break;
        if (c.isDigit()) digitos += c;
    }
    return digitos.isEmpty() ? 0 : digitos.toDouble();
}

QString Dica_Lista(const ui::ListBox* lista, int yTwips, double altura) {
    const int n = lista->TopIndex() + int(std::floor(yTwips / altura));
    return n >= 0 && n < lista->ListCount() ? lista->List(n) : QString();
}

} // namespace materiais
