#pragma once
// The agency's analysis fee of a memorial: what the agency charges for analysing its licence
// request, from the activity and its weight, the areas or the cost, the object of the request
// and the company size. A plain computation on a connection: it shows nothing and changes no
// program-wide state.
#include "platform/dao.h"

#include <QString>

namespace delivery {

struct Taxa {
    // Empty when the fee was computed; otherwise the message that stopped the computation.
    QString mensagem;
    QString valor;      // formatted "####,###,###,##0.00" with the settings' separators, trimmed
    QString categoria;  // "INDUSTRIA", "MINERARIA", ...
    QString unidade;    // "UFESP" or "Reais"
    QString explicacao;
    QString atividade;  // the seven-digit activity code
    bool calculada() const { return mensagem.isEmpty(); }
};

// The bank named in the explanation for payments after the due date (a setting).
QString Banco_Vencido();

// Computes the fee of memorial (nmuncp, nseqnc). Database errors pass on to the caller.
Taxa Calcular_Taxa(dao::Database& banco, qint32 nmuncp, double nseqnc);

} // namespace delivery
