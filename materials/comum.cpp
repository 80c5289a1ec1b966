/*
 * Gives a group of windows their common building blocks: placing controls in twips, building the
 * header band and button frames, moving from one window to the next, reading typed numbers and
 * finding the tooltip of a list row. The builders create each control as a child of its frame and
 * hand the pointers back through reference parameters, so a window can connect its own handlers.
 * The number helpers work on the text alone and keep no state between calls.
 */
#include "materials/comum.h"

#include "core/errors.h"
#include "core/globals.h"
#include "platform/apppath.h"
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"

#include <cmath>

namespace materiais {

void place(QWidget* w, int left, int top, int width, int height) {
    ui::setTwipsGeometry(w, left, top, width, height);
}

void Dimensionar(ui::Form* janela, int largura, int altura) {
    janela->resize(ui::twipsToPx(largura), ui::twipsToPx(altura));
}

// The three boxes are children of the new frame, so their positions count from the frame's corner,
// not from the window's. The caller's pointers are overwritten.
ui::Frame* Criar_Cabecalho(QWidget* janela, ui::TextBox*& txtVTQ, ui::TextBox*& txtRazaoSocil,
                           ui::TextBox*& txtAinfrm) {
    auto* fraCbclh = new ui::Frame(janela, QStringLiteral("fraCbclh"));
    place(fraCbclh, 120, 0, 9690, 615);
    txtVTQ = new ui::TextBox(fraCbclh, QStringLiteral("txtVTQ"));
    place(txtVTQ, 120, 210, 1095, 315);
    txtRazaoSocil = new ui::TextBox(fraCbclh, QStringLiteral("txtRazaoSocil"));
    place(txtRazaoSocil, 1320, 210, 6855, 315);
    txtAinfrm = new ui::TextBox(fraCbclh, QStringLiteral("txtAinfrm"));
    place(txtAinfrm, 8280, 210, 1275, 315);
    return fraCbclh;
}

void Preparar_Grade_Lista(ui::FlexGrid* grade, int colunas) {
    grade->setCols(colunas);
    grade->setFixedRows(1);
    grade->setFixedCols(0);
    grade->setSelectionMode(ui::flexSelectionByRow);
    grade->setFocusRect(ui::flexFocusNone);
}

void Criar_Botoes_Lista(ui::Frame* Frame3, ui::CommandButton*& cmdIncluir, ui::CommandButton*& cmdAlterar,
                        ui::CommandButton*& cmdExcluir) {
    cmdIncluir = new ui::CommandButton(Frame3, QStringLiteral("cmdIncluir"), QStringLiteral("&Incluir"));
    place(cmdIncluir, 240, 300, 1455, 420);
    cmdAlterar = new ui::CommandButton(Frame3, QStringLiteral("cmdAlterar"), QStringLiteral("&Alterar"));
    place(cmdAlterar, 1860, 300, 1455, 420);
    cmdExcluir = new ui::CommandButton(Frame3, QStringLiteral("cmdExcluir"), QStringLiteral("&Excluir"));
    place(cmdExcluir, 3480, 300, 1455, 420);
}

ui::Frame* Criar_Operacao(QWidget* janela, ui::CommandButton*& cmdContinuar, ui::CommandButton*& cmdVoltar) {
    auto* Frame4 = new ui::Frame(janela, QStringLiteral("Frame4"), QStringLiteral("Operação"));
    place(Frame4, 5400, 5325, 4410, 855);
    cmdContinuar = new ui::CommandButton(Frame4, QStringLiteral("cmdContinuar"), QStringLiteral("&Continuar"));
    place(cmdContinuar, 240, 300, 1935, 420);
    cmdVoltar = new ui::CommandButton(Frame4, QStringLiteral("cmdVoltar"), QStringLiteral("&Voltar"));
    place(cmdVoltar, 2280, 300, 1935, 420);
    return Frame4;
}

ui::Frame* Criar_Botoes_Gravar(QWidget* janela, int topo, ui::CommandButton*& cmdOk,
                               ui::CommandButton*& cmdCancelar, ui::CommandButton*& cmdfechar) {
    auto* Frame1 = new ui::Frame(janela, QStringLiteral("Frame1"));
    place(Frame1, 5880, topo, 3930, 735);
    cmdOk = new ui::CommandButton(Frame1, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    place(cmdOk, 120, 210, 1155, 405);
    cmdOk->setEnabled(false);
    cmdCancelar = new ui::CommandButton(Frame1, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    place(cmdCancelar, 1380, 210, 1155, 405);
    cmdCancelar->setEnabled(false);
    // Leaves without checking the field left for it: what was typed is dropped.
    cmdCancelar->setCausesValidation(false);
    cmdfechar = new ui::CommandButton(Frame1, QStringLiteral("cmdfechar"), QStringLiteral("&Fechar"));
    place(cmdfechar, 2640, 210, 1155, 405);
    return Frame1;
}

// The values come from the globals of the current memorial, so those must be set before this call.
// An information date that is not set shows as an empty box.
void Preencher_Cabecalho(ui::TextBox* txtVTQ, ui::TextBox* txtRazaoSocil, ui::TextBox* txtAinfrm) {
    txtVTQ->setText(Codigo_Memorial());
    txtRazaoSocil->setText(gDrazaosocil.toString());
    txtAinfrm->setText(gAinfrm.isValid() ? rt::Str(vtq::Value(gAinfrm)) : QString());
}

void Mostrar(const QString& janela) {
    ui::Forms::get(janela)->Show();
}

// The order matters: the window is unloaded before the next one is shown, and janela is not used
// again after its Unload. The pointer is put back last, once the next window has been asked for.
void Fechar_e_Mostrar(ui::Form* janela, const QString& proxima) {
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    trap([janela] { janela->Unload(); });
    trap([&proxima] { Mostrar(proxima); });
    trap([] { ui::setMousePointer(ui::vbDefault); });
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
        // The error is recorded as the engine's last error as well as thrown, so code that looks
        // at either one finds it. Its message quotes the text as typed, not the converted one.
        dao::DBEngine().setLastError({erro.number, erro.source, erro.description});
        throw erro;
    }
    return vtq::Value(v);
}

// Takes the digits up to the first separator and skips other characters: "12,75" gives 12 and ",5"
// gives 0. A minus sign is skipped too, so "-5" gives 5.
double Parte_Inteira(const QString& texto) {
    QString digitos;
    for (const QChar c : texto) {
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) break;
        if (c.isDigit()) digitos += c;
    }
    return digitos.isEmpty() ? 0 : digitos.toDouble();
}

// With altura 201, y 450 and first visible entry 3, floor(450 / 201) is 2 and the entry is number
// 5. altura must not be 0. The range test covers the blank space below the last entry.
QString Dica_Lista(const ui::ListBox* lista, int yTwips, double altura) {
    const int n = lista->TopIndex() + int(std::floor(yTwips / altura));
    return n >= 0 && n < lista->ListCount() ? lista->List(n) : QString();
}

} // namespace materiais
