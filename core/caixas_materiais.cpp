#include "core/caixas.h"

namespace caixas {

const QList<Caixa>& Caixas_Materiais() {
    static const QList<Caixa> lista = {};
    return lista;
}

} // namespace caixas
