#include "core/caixas.h"

namespace caixas {

const QList<Caixa>& Caixas_Cadastro() {
    static const QList<Caixa> lista = {};
    return lista;
}

} // namespace caixas
