/*
 * Builds, fills and leaves the parts that the waste and fuel windows have in common, as free
 * functions with no state of their own. The header band is built by criarCabecalho, which hands
 * its three boxes back through reference parameters, and is filled later by preencherCabecalho
 * from the current memorial's globals. The key that chave returns comes from globals too, so a
 * window's queries follow whichever memorial is current at the call.
 */
#include "waste_fuel/comum.h"

#include "core/errors.h"
#include "core/globals.h"
#include "platform/apppath.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"

#include <cmath>

namespace wastefuel {

void place(QWidget* w, int left, int top, int width, int height) {
    ui::setTwipsGeometry(w, left, top, width, height);
}

ui::Frame* criarCabecalho(QWidget* janela, ui::TextBox*& txtVTQ, ui::TextBox*& txtRazaoSocil,
                          ui::TextBox*& txtAinfrm) {
    auto* fraCbclh = new ui::Frame(janela, QStringLiteral("fraCbclh"));
    place(fraCbclh, 922, 0, 9870, 270);
    fraCbclh->setFlat(true);
    fraCbclh->setEnabled(false);
    txtVTQ = new ui::TextBox(fraCbclh, QStringLiteral("txtVTQ"));
    place(txtVTQ, 0, 0, 1080, 240);
    txtRazaoSocil = new ui::TextBox(fraCbclh, QStringLiteral("txtRazaoSocil"));
    place(txtRazaoSocil, 1100, 0, 7470, 240);
    txtAinfrm = new ui::TextBox(fraCbclh, QStringLiteral("txtAinfrm"));
    place(txtAinfrm, 8600, 0, 1155, 240);
    return fraCbclh;
}

ui::Frame* criarOperacao(QWidget* janela, const QString& nome, ui::CommandButton*& cmdVoltar,
                         ui::CommandButton*& cmdContinuar) {
    auto* frame = new ui::Frame(janela, nome, QStringLiteral("Operação"));
    place(frame, 9225, 6600, 2400, 780);
    cmdVoltar = new ui::CommandButton(frame, QStringLiteral("cmdVoltar"), QStringLiteral("&Voltar"));
    place(cmdVoltar, 200, 300, 870, 345);
    cmdContinuar = new ui::CommandButton(frame, QStringLiteral("cmdContinuar"), QStringLiteral("&Continuar"));
    place(cmdContinuar, 1305, 300, 870, 345);
    return frame;
}

void preencherCabecalho(ui::TextBox* txtVTQ, ui::TextBox* txtRazaoSocil, ui::TextBox* txtAinfrm) {
    txtVTQ->setText(Codigo_Memorial());
    txtRazaoSocil->setText(gDrazaosocil.toString());
    txtAinfrm->setText(gAinfrm.isValid() ? rt::Format(vtq::Value(gAinfrm), QStringLiteral("Short Date"))
                                         : QString());
}

// The three key values come first, so the SQL must have the placeholders of NMUNCP, NSEQNC and
// AINFRM, in that order, before those that `mais` fills.
dao::Params chave(const dao::Params& mais) {
    dao::Params p{vtq::Value(qint64(gNmuncp)), vtq::Value(gNseqnc), vtq::Value(gAinfrm)};
    p << mais;
    return p;
}

// Selected row 3 of a grid of 5 columns gives 15, the position of that row's first cell; add a
// column's number to reach its cell.
int indiceSelecionado(const ui::FlexGrid* grade) {
    return grade->RowSel() * grade->Cols();
}

double numeroCelula(const QString& texto) {
    return rt::Val(texto);
}

// Truncates towards zero: "12.9" gives "12" and an empty text gives "0".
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

void fecharEMostrar(ui::Form* janela, const QString& proxima) {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] { janela->Unload(); });
    trap([&] { mostrar(proxima); });
    ui::setMousePointer(ui::vbDefault);
}

} // namespace wastefuel
