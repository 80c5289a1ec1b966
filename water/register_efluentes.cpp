#include "water/register_efluentes.h"

#include "platform/form.h"
#include "water/frminvaguap.h"
#include "water/frminvntagua.h"
#include "water/frminvntaguar.h"
#include "water/frminvttrat.h"

// An entry window opens in the place of its list, which unloads itself: closed through the window
// manager, it gives the frame back to that list as its own Cancelar does.
void registerEffluentForms() {
    ui::Forms::registerForm(QStringLiteral("frminvntaguar"), [] { return new frminvntaguar; });
    ui::Forms::registerForm(QStringLiteral("frminvntagua"), [] {
        auto* f = new frminvntagua;
        f->setReturnOnClose(QStringLiteral("frminvntaguar"));
        return f;
    });
    ui::Forms::registerForm(QStringLiteral("frminvaguap"), [] {
        auto* f = new frminvaguap;
        f->setReturnOnClose(QStringLiteral("frminvntaguar"));
        return f;
    });
    ui::Forms::registerForm(QStringLiteral("frminvttrat"), [] {
        auto* f = new frminvttrat;
        f->setReturnOnClose(QStringLiteral("frminvntaguar"));
        return f;
    });
}
