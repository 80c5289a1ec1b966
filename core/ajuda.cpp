#include "core/ajuda.h"

#include "platform/msgbox.h"
#include "platform/system.h"

bool Mostrar_Ajuda(const QString& topico) {
    if (sys::showHelp(topico)) return true;
    // A page that exists but that the desktop would not open is not reported as missing.
    if (sys::helpPage(sys::lastHelpRequest()).isEmpty())
        ui::MsgBox(QStringLiteral("O manual de preenchimento não foi encontrado."),
                   ui::vbExclamation + ui::vbOKOnly, QStringLiteral("VTQ"));
    return false;
}
