#include "app/forms.h"

#include "core/mdiform.h"
#include "core/placeholder.h"
#include "menu/F1_TelaPrincipal.h"
#include "request/register.h"
#include "water/register_efluentes.h"

void registerAllForms() {
    registerCoreForms();
    registerMenuForms();
    registerRequestForms();
    registerEffluentForms();
    // Windows of the sequence still to be built.
    registerPlaceholder(QStringLiteral("frmVTQCadast"), QStringLiteral("Informações Cadastrais"));
    registerPlaceholder(QStringLiteral("frmMateriaPrimaConsl"), QStringLiteral("Matérias-Primas"));
    registerPlaceholder(QStringLiteral("frmBalancHidrc"), QStringLiteral("Balanço Hídrico"));
    registerPlaceholder(QStringLiteral("frmEntrg"), QStringLiteral("Entrega"));
}
