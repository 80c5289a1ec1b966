#include "app/forms.h"

#include "core/mdiform.h"
#include "core/placeholder.h"
#include "delivery/frmEntrg.h"
#include "materials/register.h"
#include "menu/F1_TelaPrincipal.h"
#include "request/register.h"
#include "request_form/frmSolctimp.h"
#include "water/register_balanco.h"
#include "water/register_efluentes.h"

void registerAllForms() {
    registerCoreForms();
    registerMenuForms();
    registerRequestForms();
    registerRequestFormForms();
    registerMaterialsForms();
    registerDeliveryForms();
    registerWaterBalanceForms();
    registerEffluentForms();
    // Windows of the sequence still to be built.
    registerPlaceholder(QStringLiteral("frmVTQCadast"), QStringLiteral("Informações Cadastrais"));
    registerPlaceholder(QStringLiteral("frmResduConsl"), QStringLiteral("Resíduos Sólidos"));
    registerPlaceholder(QStringLiteral("frmCombustivelConsl"), QStringLiteral("Combustíveis"));
    registerPlaceholder(QStringLiteral("frmFontesPolucArConsl"), QStringLiteral("Fontes de Poluição do Ar"));
}
