#include "request/cadastro.h"

#include "platform/runtime.h"

namespace request {

std::optional<qint64> Numero_Digitado(const QString& texto) {
    const QString t = rt::Trim(texto);
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    qint64 n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

QString Codigo_Atividade(qint64 ccnae, qint64 nseqnc) {
    return QStringLiteral("%1%2").arg(ccnae, 7, 10, QLatin1Char('0')).arg(nseqnc, 3, 10, QLatin1Char('0'));
}

} // namespace request
