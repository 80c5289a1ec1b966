#include "app/forms.h"

#include "core/mdiform.h"
#include "core/placeholder.h"
#include "menu/F1_TelaPrincipal.h"
#include "request/register.h"

void registerAllForms() {
    registerCoreForms();
    registerMenuForms();
    registerRequestForms();
    // Windows of the sequence still to be built.
    registerPlaceholder(QStringLiteral("frmVTQCadast"), QStringLiteral("Informações Cadastrais"),
                        {QStringLiteral("Exibir_Cadastro")});
    registerPlaceholder(QStringLiteral("frmMateriaPrimaConsl"), QStringLiteral("Matérias-Primas"));
}
