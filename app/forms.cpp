#include "app/forms.h"

#include "core/mdiform.h"
#include "core/placeholder.h"
#include "menu/F1_TelaPrincipal.h"
#include "registration/register.h"
#include "request/register.h"

void registerAllForms() {
    registerCoreForms();
    registerMenuForms();
    registerRequestForms();
    registerRegistrationForms();
    // Windows of the sequence still to be built.
    registerPlaceholder(QStringLiteral("frmMateriaPrimaConsl"), QStringLiteral("Matérias-Primas"));
    registerPlaceholder(QStringLiteral("frmEntrg"), QStringLiteral("Entrega"));
}
