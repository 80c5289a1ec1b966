/*
 * Builds the web addresses from the one configured host at each call, and turns a failed attempt
 * to open an address into runtime error 53, with the address in its message.
 */
#include "home/enderecos.h"

#include "platform/runtime.h"
#include "platform/system.h"

namespace home {

QString Endereco_Capital() {
    return QStringLiteral("http://") + sys::agencyWebHost() + QStringLiteral("/licenciamento/cep.asp");
}

QString Endereco_Interior() {
    return QStringLiteral("http://") + sys::agencyWebHost() + QStringLiteral("/licenciamento/municipios.asp");
}

QString Endereco_Site() {
    return QStringLiteral("http://") + sys::agencyWebHost();
}

void Abrir_Endereco(const QString& endereco) {
    if (!sys::openUrl(endereco))
        throw rt::RuntimeError(53, QStringLiteral("Não foi possível abrir o endereço ") + endereco);
}

} // namespace home
