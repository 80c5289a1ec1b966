#include "app/forms.h"

#include "core/mdiform.h"
#include "core/placeholder.h"
#include "menu/F1_TelaPrincipal.h"
#include "request/register.h"
#include "water/register_balanco.h"

void registerAllForms() {
    registerCoreForms();
    registerMenuForms();
    registerRequestForms();
    registerWaterBalanceForms();
    // Windows of the sequence still to be built.
    registerPlaceholder(QStringLiteral("frmVTQCadast"), QStringLiteral("Informações Cadastrais"));
    registerPlaceholder(QStringLiteral("frmMateriaPrimaConsl"), QStringLiteral("Matérias-Primas"));
    registerPlaceholder(QStringLiteral("frmResduConsl"), QStringLiteral("Resíduos"));
    registerPlaceholder(QStringLiteral("frmCombustivelConsl"), QStringLiteral("Combustível"));
    registerPlaceholder(QStringLiteral("frmFontesPolucArConsl"), QStringLiteral("Fontes de Poluição do Ar"));
    registerPlaceholder(QStringLiteral("frminvntaguar"),
                        QStringLiteral("Fontes de Poluição da Água - Efluentes Líquidos"));
}
