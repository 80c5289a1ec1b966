#pragma once
// The agency registration number and the activity code of a request.
#include "core/conversao.h"
#include "platform/value.h"

#include <QString>
#include <optional>

namespace request {

// The number a box holds when its text, blanks at the ends aside, is made of digits only
// (at most 9 of them); nothing otherwise. An empty box holds no number either.
std::optional<qint64> Numero_Digitado(const QString& texto);

// Municipality part of a registration number: 100 or 150 to 794.
bool Municipio_Valido(qint64 municipio);

// Check digit of the sequence part: six digits d1..d6 (a shorter text is read with leading
// zeros) are valid when (1*d1 + 2*d2 + 3*d3 + 4*d4 + 5*d5) mod 11, 10 counting as 0, equals d6
// and the sequence is not 0. A text that is not made of digits is never valid.
bool Digito_Sequencia_Valido(const QString& sequencia);

// The activity code of a CNAE row: CCNAE in 7 digits followed by NSEQNC in 3 digits.
QString Codigo_Atividade(qint64 ccnae, qint64 nseqnc);
// The activity code as stored in EMPRS.CIBGE (core/conversao.h).
using ::Codigo_Atividade;

} // namespace request
