#include "app/forms.h"

#include "air/register.h"
#include "core/mdiform.h"
#include "core/placeholder.h"
#include "delivery/frmEntrg.h"
#include "materials/register.h"
#include "menu/F1_TelaPrincipal.h"
#include "printout/register.h"
#include "registration/register.h"
#include "request/register.h"
#include "request_form/frmSolctimp.h"
#include "transfer/register.h"
#include "water/register_balanco.h"
#include "water/register_efluentes.h"

void registerAllForms() {
    registerCoreForms();
    registerMenuForms();
    registerRequestForms();
    registerRegistrationForms();
    registerRequestFormForms();
    registerMaterialsForms();
    registerDeliveryForms();
    registerWaterBalanceForms();
    registerEffluentForms();
    registerPrintoutForms();
    registerAirForms();
    registerTransferForms();
    // Windows of the sequence still to be built.
    registerPlaceholder(QStringLiteral("frmResduConsl"), QStringLiteral("Resíduos Sólidos"));
    registerPlaceholder(QStringLiteral("frmCombustivelConsl"), QStringLiteral("Combustíveis"));
}
