/*
 * Holds the build steps in one array made on first use; at() throws std::out_of_range for an index
 * outside 0 to kPassos - 1.
 */
#include "printout/secoes.h"

#include <array>

namespace printout {

namespace {
std::array<PassoConstrucao, kPassos>& passos() {
    static std::array<PassoConstrucao, kPassos> p;
    return p;
}
} // namespace

void Definir_Passo(Passo passo, PassoConstrucao executar) {
    passos().at(passo) = std::move(executar);
}

const PassoConstrucao& Passo_Construcao(int passo) {
    return passos().at(passo);
}

void Limpar_Passos() {
    for (auto& p : passos()) p = nullptr;
}

} // namespace printout
