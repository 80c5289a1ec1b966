/*
 * Writes the date and time formats into the system's locale settings, posting a change notice
 * after each successful write and showing a message when one fails.
 */
#include "core/locale.h"

#include "platform/msgbox.h"
#include "platform/system.h"

namespace {
enum { LOCALE_SSHORTDATE = 31, LOCALE_S1159 = 40, LOCALE_S2359 = 41, LOCALE_STIMEFORMAT = 4099 };

void falhou() {
    ui::MsgBox(QStringLiteral("Não foi possível completar a operação!"), ui::vbInformation, QStringLiteral("Erro"));
}
} // namespace

void Corrigir_Data() {
    if (sys::setLocaleInfo(LOCALE_SSHORTDATE, QStringLiteral("dd/MM/yyyy")))
        sys::postSettingChange();
    else
        falhou();
}

void Corrigir_Hora() {
    const struct { int type; const char* value; } passos[] = {
        {LOCALE_S1159, ""}, {LOCALE_S2359, ""}, {LOCALE_STIMEFORMAT, "HH:mm:ss"}};
    for (const auto& p : passos) {
        // Stops at the first failure without undoing earlier steps: if the third fails, two
        // settings stay written.
        if (!sys::setLocaleInfo(p.type, QString::fromLatin1(p.value))) {
            falhou();
            return;
        }
        sys::postSettingChange();
    }
}
