#include "core/caixas.h"

namespace caixas {

const QList<Caixa>& Caixas_Entrega() {
    static const QList<Caixa> lista = {};
    return lista;
}

} // namespace caixas
