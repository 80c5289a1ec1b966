#include "app/forms.h"

#include "core/mdiform.h"
#include "core/placeholder.h"
#include "materials/register.h"
#include "menu/F1_TelaPrincipal.h"
#include "request/register.h"

void registerAllForms() {
    registerCoreForms();
    registerMenuForms();
    registerRequestForms();
    registerMaterialsForms();
    // Windows of the sequence still to be built.
    registerPlaceholder(QStringLiteral("frmVTQCadast"), QStringLiteral("Informações Cadastrais"));
    registerPlaceholder(QStringLiteral("frmResduConsl"), QStringLiteral("Resíduos Sólidos"));
}
