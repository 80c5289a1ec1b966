#include "air/register.h"

#include "air/frmFontesPolucAr.h"
#include "air/frmFontesPolucArConsl.h"
#include "platform/form.h"

void registerAirForms() {
    ui::Forms::registerForm(QStringLiteral("frmFontesPolucArConsl"),
                            [] { return new frmFontesPolucArConsl; });
    ui::Forms::registerForm(QStringLiteral("frmFontesPolucAr"), [] { return new frmFontesPolucAr; });
}
