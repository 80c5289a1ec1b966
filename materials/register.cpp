#include "materials/register.h"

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
}
