#include "app/forms.h"

#include "air/register.h"
#include "core/mdiform.h"
#include "core/placeholder.h"
#include "menu/F1_TelaPrincipal.h"
#include "request/register.h"

void registerAllForms() {
    registerCoreForms();
    registerMenuForms();
    registerRequestForms();
    registerAirForms();
    // Windows of the sequence still to be built.
    registerPlaceholder(QStringLiteral("frmVTQCadast"), QStringLiteral("Informações Cadastrais"));
    registerPlaceholder(QStringLiteral("frmMateriaPrimaConsl"), QStringLiteral("Matérias-Primas"));
    registerPlaceholder(QStringLiteral("frmResduConsl"), QStringLiteral("Resíduos"));
    registerPlaceholder(QStringLiteral("frmCombustivelConsl"), QStringLiteral("Combustível"));
    registerPlaceholder(QStringLiteral("frmBalancHidrc"), QStringLiteral("Balanço Hídrico"));
    registerPlaceholder(QStringLiteral("frmEntrg"), QStringLiteral("Entrega do Dossivar"));
}
