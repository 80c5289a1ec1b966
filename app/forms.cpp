/*
 * Fills the form registry by running the registration function of each window group in turn; main
 * calls it before it gets F1_TelaPrincipal from that registry by name.
 */
#include "app/forms.h"

#include "air/register.h"
#include "core/mdiform.h"
#include "delivery/frmEntrg.h"
#include "materials/register.h"
#include "menu/F1_TelaPrincipal.h"
#include "printout/register.h"
#include "registration/register.h"
#include "request/register.h"
#include "request_form/frmSolctimp.h"
#include "transfer/register.h"
#include "waste_fuel/register.h"
#include "water/register_balanco.h"
#include "water/register_efluentes.h"

// A window group added to the program needs its call in this list.
void registerAllForms() {
    registerCoreForms();
    registerMenuForms();
    registerRequestForms();
    registerRegistrationForms();
    registerRequestFormForms();
    registerMaterialsForms();
    registerWasteFuelForms();
    registerDeliveryForms();
    registerWaterBalanceForms();
    registerEffluentForms();
    registerPrintoutForms();
    registerAirForms();
    registerTransferForms();
}
