#include "materials/register.h"

#include "materials/frmMaqnsEqptos.h"
#include "materials/frmMaqnsEqptosConsl.h"
#include "materials/frmMateriaPrima.h"
#include "materials/frmMateriaPrimaConsl.h"
#include "platform/form.h"

// An entry window opens in the place of its list, which unloads itself: closed through the window
// manager, it gives the frame back to that list as its own Cancelar does.
void registerMaterialsForms() {
    ui::Forms::registerForm(QStringLiteral("frmMateriaPrimaConsl"), [] { return new frmMateriaPrimaConsl; });
    ui::Forms::registerForm(QStringLiteral("frmMateriaPrima"), [] {
        auto* f = new frmMateriaPrima;
        f->setReturnOnClose(QStringLiteral("frmMateriaPrimaConsl"));
        return f;
    });
    ui::Forms::registerForm(QStringLiteral("frmMaqnsEqptosConsl"), [] { return new frmMaqnsEqptosConsl; });
    ui::Forms::registerForm(QStringLiteral("frmMaqnsEqptos"), [] {
        auto* f = new frmMaqnsEqptos;
        f->setReturnOnClose(QStringLiteral("frmMaqnsEqptosConsl"));
        return f;
    });
}
