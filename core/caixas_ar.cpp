#include "core/caixas.h"

namespace caixas {

const QList<Caixa>& Caixas_Ar() {
    static const QList<Caixa> lista = {};
    return lista;
}

} // namespace caixas
