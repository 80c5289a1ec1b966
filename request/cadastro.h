#pragma once
// The agency registration number and the activity code of a request.
#include "core/conversao.h"
#include "core/regras_campos.h"
#include "platform/value.h"

#include <QString>
#include <optional>

namespace request {

// The registration number's rules (core/regras_campos.h), which the import applies too.
using ::Numero_Digitado;
using ::Digito_Sequencia_Valido;
using ::Municipio_Valido;

// The activity code of a CNAE row: CCNAE in 7 digits followed by NSEQNC in 3 digits.
QString Codigo_Atividade(qint64 ccnae, qint64 nseqnc);
// The activity code as stored in EMPRS.CIBGE (core/conversao.h).
using ::Codigo_Atividade;

} // namespace request
