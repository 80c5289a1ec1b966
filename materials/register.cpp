#include "materials/register.h"

#include "core/placeholder.h"
#include "materials/frmMaqnsEqptos.h"
#include "materials/frmMaqnsEqptosConsl.h"
#include "materials/frmMateriaPrima.h"
#include "materials/frmMateriaPrimaConsl.h"
#include "platform/form.h"

void registerMaterialsForms() {
    ui::Forms::registerForm(QStringLiteral("frmMateriaPrimaConsl"), [] { return new frmMateriaPrimaConsl; });
    ui::Forms::registerForm(QStringLiteral("frmMateriaPrima"), [] { return new frmMateriaPrima; });
    ui::Forms::registerForm(QStringLiteral("frmMaqnsEqptosConsl"), [] { return new frmMaqnsEqptosConsl; });
    ui::Forms::registerForm(QStringLiteral("frmMaqnsEqptos"), [] { return new frmMaqnsEqptos; });
    // The machine list leads on to the solid-waste list.
    registerPlaceholder(QStringLiteral("frmResduConsl"), QStringLiteral("Resíduos Sólidos"));
}
