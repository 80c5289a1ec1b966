#include "app/forms.h"

#include "core/mdiform.h"
#include "core/placeholder.h"
#include "menu/F1_TelaPrincipal.h"
#include "request/register.h"
#include "waste_fuel/register.h"

void registerAllForms() {
    registerCoreForms();
    registerMenuForms();
    registerRequestForms();
    registerWasteFuelForms();
    // Windows of the sequence still to be built.
    registerPlaceholder(QStringLiteral("frmVTQCadast"), QStringLiteral("Informações Cadastrais"));
    registerPlaceholder(QStringLiteral("frmMateriaPrimaConsl"), QStringLiteral("Matérias-Primas"));
    registerPlaceholder(QStringLiteral("frmMaqnsEqptosConsl"), QStringLiteral("Máquinas e Equipamentos"));
    registerPlaceholder(QStringLiteral("frmFontesPolucArConsl"), QStringLiteral("Fontes de Poluição do Ar"));
    registerPlaceholder(QStringLiteral("frmBalancHidrc"), QStringLiteral("Balanço Hídrico"));
    registerPlaceholder(QStringLiteral("frmEntrg"), QStringLiteral("Entrega"));
}
