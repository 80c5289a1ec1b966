/*
 * Small helpers for the request windows: placing controls in twips, reading yes/no values, and
 * building and switching the OK, Cancelar and Fechar buttons. A window calls criarBotoes while it
 * is being built, keeps the returned pointers and passes them to habilitarBotoes when its change
 * check runs.
 */
#include "request/janelas.h"

#include "platform/apppath.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/system.h"
#include "platform/twips.h"

namespace request {

void place(QWidget* w, int left, int top, int width, int height) {
    ui::setTwipsGeometry(w, left, top, width, height);
}

// Empty and null count as no and are tested first, so toBool is not asked to convert them.
bool sim(const vtq::Value& v) {
    return !v.isEmptyOrNull() && v.toBool();
}

std::tuple<ui::Frame*, ui::CommandButton*, ui::CommandButton*, ui::CommandButton*>
criarBotoes(QWidget* janela, int left, int top) {
    auto* frame = new ui::Frame(janela, QStringLiteral("Frame21"));
    place(frame, left, top, 3465, 615);
    auto* ok = new ui::CommandButton(frame, QStringLiteral("cmdOk"), QStringLiteral("OK"));
    place(ok, 120, 150, 1035, 375);
    ok->setEnabled(false);
    auto* cancelar = new ui::CommandButton(frame, QStringLiteral("cmdCancl"), QStringLiteral("Cancelar"));
    place(cancelar, 1215, 150, 1035, 375);
    cancelar->setEnabled(false);
    // Leaves without checking the field left for it: what was typed is dropped.
    cancelar->setCausesValidation(false);
    auto* fechar = new ui::CommandButton(frame, QStringLiteral("cmdfechr"), QStringLiteral("Fechar"));
    place(fechar, 2310, 150, 1035, 375);
    return {frame, ok, cancelar, fechar};
}

// While changes are pending Fechar is off, so the user has to choose between OK and Cancelar.
void habilitarBotoes(bool alterado, ui::CommandButton* ok, ui::CommandButton* cancelar,
                     ui::CommandButton* fechar) {
    ok->setEnabled(alterado);
    cancelar->setEnabled(alterado);
    fechar->setEnabled(!alterado);
}

} // namespace request
