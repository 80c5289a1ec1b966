#include "waste_fuel/comum.h"

#include "core/globals.h"
#include "platform/apppath.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"

#include <cmath>

namespace wastefuel {

void place(QWidget* w, int left, int top, int width, int height) {
    ui::setTwipsGeometry(w, left, top, width, height);
}

QString codigoMemorial() {
    return rt::Format(vtq::Value(qint64(gNmuncp)), QStringLiteral("000")) +
           rt::Format(vtq::Value(gNseqnc), QStringLiteral("000"));
}

void preencherCabecalho(ui::TextBox* txtVTQ, ui::TextBox* txtRazaoSocil, ui::TextBox* txtAinfrm) {
    txtVTQ->setText(codigoMemorial());
    txtRazaoSocil->setText(gDrazaosocil.toString());
    txtAinfrm->setText(gAinfrm.isValid() ? rt::Format(vtq::Value(gAinfrm), QStringLiteral("Short Date"))
                                         : QString());
}

void definirAjuda(ui::Form* janela, const QString& topico) {
    sys::setHelpFile(sys::AppPath() + QStringLiteral("/") + topico);
    janela->setHelpTopic(topico);
}

dao::Params chave(const dao::Params& mais) {
    dao::Params p{vtq::Value(qint64(gNmuncp)), vtq::Value(gNseqnc), vtq::Value(gAinfrm)};
    p << mais;
    return p;
}

int indiceSelecionado(const ui::FlexGrid* grade) {
    return grade->RowSel() * grade->Cols();
}

double numeroCelula(const QString& texto) {
    return rt::Val(texto);
}

QString inteiroCelula(const QString& texto) {
    return QString::number(qint64(std::trunc(rt::Val(texto))));
}

void selecionarLinha(ui::FlexGrid* grade, int linha) {
    grade->setRow(linha);
    grade->setColSel(grade->Cols() - 1);
}

void mostrar(const QString& janela) {
    ui::Forms::get(janela)->Show();
}

} // namespace wastefuel
