#include "core/ajuda.h"

#include "platform/msgbox.h"
#include "platform/system.h"

#include <QDir>

bool Mostrar_Ajuda(const QString& topico) {
    if (sys::showHelp(topico)) return true;
    const QString pagina = sys::helpPage(sys::lastHelpRequest());
    // A page that is there but that no program opened is not reported as missing: the user is told
    // which page to open by other means.
    const QString mensagem =
        pagina.isEmpty()
            ? QStringLiteral("O manual de preenchimento não foi encontrado.")
            : QStringLiteral(
                  "Não foi possível abrir o manual de preenchimento: nenhum programa deste computador "
                  "abre a página \"%1\".")
                  .arg(QDir::toNativeSeparators(pagina));
    ui::MsgBox(mensagem, ui::vbExclamation + ui::vbOKOnly, QStringLiteral("VTQ"));
    return false;
}
