#include "water/register_efluentes.h"

#include "platform/form.h"
#include "water/frminvaguap.h"
#include "water/frminvntagua.h"
#include "water/frminvntaguar.h"
#include "water/frminvttrat.h"

void registerEffluentForms() {
    ui::Forms::registerForm(QStringLiteral("frminvntaguar"), [] { return new frminvntaguar; });
    ui::Forms::registerForm(QStringLiteral("frminvntagua"), [] { return new frminvntagua; });
    ui::Forms::registerForm(QStringLiteral("frminvaguap"), [] { return new frminvaguap; });
    ui::Forms::registerForm(QStringLiteral("frminvttrat"), [] { return new frminvttrat; });
}
