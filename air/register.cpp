#include "air/register.h"

#include "air/frmFontesPolucAr.h"
#include "air/frmFontesPolucArConsl.h"
#include "platform/form.h"

// An entry window opens in the place of its list, which unloads itself: closed through the window
// manager, it gives the frame back to that list as its own Cancelar does.
void registerAirForms() {
    ui::Forms::registerForm(QStringLiteral("frmFontesPolucArConsl"),
                            [] { return new frmFontesPolucArConsl; });
    ui::Forms::registerForm(QStringLiteral("frmFontesPolucAr"), [] {
        auto* f = new frmFontesPolucAr;
        f->setReturnOnClose(QStringLiteral("frmFontesPolucArConsl"));
        return f;
    });
}
