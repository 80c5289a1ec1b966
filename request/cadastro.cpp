/*
 * Pads both numbers with zeros: 123 and 4 give 0000123004, split again by position.
 */
#include "request/cadastro.h"

#include "platform/runtime.h"

namespace request {

QString Codigo_Atividade(qint64 ccnae, qint64 nseqnc) {
    return QStringLiteral("%1%2").arg(ccnae, 7, 10, QLatin1Char('0')).arg(nseqnc, 3, 10, QLatin1Char('0'));
}

} // namespace request
