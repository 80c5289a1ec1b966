/*
 * Plain checks on values, with no window or database behind them. The text form of the sequence
 * check parses its digits first, so a text the parser refuses is simply invalid.
 */
#include "core/regras_campos.h"

#include "platform/runtime.h"

std::optional<qint64> Numero_Digitado(const QString& texto) {
    const QString t = rt::Trim(texto);
    // The limit of nine digits also keeps the sum in the loop at 999999999 at most, so it cannot
    // overflow.
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    qint64 n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

bool Municipio_Valido(qint64 municipio) {
    return municipio == 100 || (municipio >= 150 && municipio <= 794);
}

bool Digito_Sequencia_Valido(qint64 sequencia) {
    if (sequencia <= 0 || sequencia > 999999) return false;
    const QString seis = QStringLiteral("%1").arg(sequencia, 6, 10, QLatin1Char('0'));
    int soma = 0;
    for (int i = 0; i < 5; ++i)
        soma += (i + 1) * (seis.at(i).unicode() - '0');
    int digito = soma % 11;
    // Sequence 20 reads as 000020: 5*2 = 10, taken as 0, which matches its last digit.
    if (digito == 10) digito = 0;
    return digito == seis.at(5).unicode() - '0';
}

bool Digito_Sequencia_Valido(const QString& sequencia) {
    const std::optional<qint64> n = Numero_Digitado(sequencia);
    return n && Digito_Sequencia_Valido(*n);
}

bool DDD_Valido(double ddd) {
    return ddd >= 10 && ddd <= 99;
}

bool Telefone_Valido(double numero) {
    return numero > 999999 && numero <= 99999999;
}

QString Condicao_Situacoes_Oferecidas() {
    // AND binds before OR: 4, or 50 to 59. Put parentheses around it before joining another AND.
    return QStringLiteral("NSITCA=4 or NSITCA>=50 and NSITCA<60");
}
