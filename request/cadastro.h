#pragma once
// The agency registration number and the activity code of a request.
#include "core/conversao.h"
#include "core/regras_campos.h"
#include "platform/value.h"

#include <QString>
#include <optional>

namespace request {

// The number a box holds when its text, blanks at the ends aside, is made of digits only
// (at most 9 of them); nothing otherwise. An empty box holds no number either.
std::optional<qint64> Numero_Digitado(const QString& texto);

// The registration number's rules (core/regras_campos.h), which the import applies too.
using ::Digito_Sequencia_Valido;
using ::Municipio_Valido;

// The activity code of a CNAE row: CCNAE in 7 digits followed by NSEQNC in 3 digits.
QString Codigo_Atividade(qint64 ccnae, qint64 nseqnc);
// The activity code as stored in EMPRS.CIBGE (core/conversao.h).
using ::Codigo_Atividade;

} // namespace request
