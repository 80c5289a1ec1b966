/*
 * Converts between numbers typed in the locale's notation, SQL number texts and stored values, and
 * normalises codes and optional texts. Valor_SQL rewrites the separators and Valor_SQL_Numero
 * parses its result into a value that can be bound. Valor_Numerico raises an error on a text that
 * is no number, while Numero_Decimal answers with nothing, so the choice between them decides
 * whether bad input interrupts the caller.
 */
#include "core/conversao.h"

#include "platform/dao.h"
#include "platform/runtime.h"
#include "platform/system.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr long kErroSintaxe = 3075; // the engine's "Syntax error (missing operator) ..."

// One character: an empty value gives a blank, a longer one its first character.
QChar separador(const QString& chave) {
    const QString v = Ler_Ini(QStringLiteral("INTL"), chave, QStringLiteral("WIN.INI"));
    return v.isEmpty() ? QLatin1Char(' ') : v.at(0);
}
} // namespace

QString Ler_Ini(const QString& secao, const QString& chave, const QString& arquivo) {
    return sys::GetPrivateProfileString(secao, chave, QStringLiteral("&"), arquivo);
}

QString Valor_SQL(const vtq::Value& valor) {
    const QChar decimal = separador(QStringLiteral("sDecimal"));
    const QChar milhar = separador(QStringLiteral("sThousand"));

    QString texto;
    switch (valor.kind()) {
    case vtq::Value::Kind::Text:
        texto = valor.rawText();
        break;
    case vtq::Value::Kind::Integer:
    case vtq::Value::Kind::Double:
    case vtq::Value::Kind::Currency:
        texto = rt::Str(valor);
        break;
    default:
        return {}; // empty, Null, dates, yes/no
    }

    // The thousands separator goes first. With "." for thousands and "," for decimals, "1.234,5"
    // becomes "1234,5" and then "1234.5"; in the opposite order the new decimal point would be
    // removed as a thousands separator.
    texto.remove(milhar);
    const int p = texto.indexOf(decimal);
    if (p >= 0) texto.replace(p, 1, QLatin1Char('.'));
    return texto;
}

vtq::Value Valor_SQL_Numero(const vtq::Value& valor) {
    const QString texto = Valor_SQL(valor).trimmed();
    if (texto.isEmpty()) return vtq::Value::null();
    bool ok = false;
    // A text without point or exponent is tried as a 64-bit integer, which keeps whole numbers
    // above 2^53 exact; one too large for that falls through to the double.
    if (!texto.contains(QLatin1Char('.')) && !texto.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        const qint64 inteiro = texto.toLongLong(&ok);
        if (ok) return vtq::Value(inteiro);
    }
    const double numero = texto.toDouble(&ok);
    if (!ok || !std::isfinite(numero)) {
        // The statement that used such a text failed in the engine: a database error, which
        // stops the calling handler.
        const dao::DaoError erro(kErroSintaxe,
                                 QStringLiteral("Syntax error (missing operator) in query expression '") +
                                     texto + QStringLiteral("'."));
        // The engine's last error is set before the throw, so a handler that reads it there finds
        // the same number and description as in the exception.
        dao::DBEngine().setLastError({erro.number, erro.source, erro.description});
        throw erro;
    }
    return vtq::Value(numero);
}

vtq::Value Valor_Numerico(QString& texto) {
    if (rt::Trim(texto) == QLatin1String(",")) texto.clear();
    if (!texto.isEmpty()) return vtq::Value(rt::CDbl(vtq::Value(rt::Trim(texto))));
    return vtq::Value(int(0));
}

vtq::Value Valor_Numerico(const QString& texto) {
    // Works on a copy: a lone "," still gives 0, but the caller's text is not emptied.
    QString copia = texto;
    return Valor_Numerico(copia);
}

std::optional<double> Numero_Decimal(const QString& texto) {
    QString t = rt::Trim(texto);
    if (t.isEmpty()) return std::nullopt;
    const QChar decimal = sys::decimalSeparator();
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negativo = true;
        t.remove(0, 1);
    }
    QString inteira, fracao;
    bool separador = false;
    for (const QChar c : t) {
        if (c == QLatin1Char(',') || c == decimal) {
            if (separador) return std::nullopt;
            separador = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            (separador ? fracao : inteira) += c;
        } else {
            return std::nullopt;
        }
    }
    // A lone "," passes here and becomes "0", and ",5" becomes "0.5"; a "-" by itself has neither
    // digit nor separator and gives nothing.
    if (inteira.isEmpty() && fracao.isEmpty() && !separador) return std::nullopt;
    const QString numero = (inteira.isEmpty() ? QStringLiteral("0") : inteira) +
                           (fracao.isEmpty() ? QString() : QStringLiteral(".") + fracao);
    bool ok = false;
    const double v = numero.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return negativo ? -v : v;
}

QString Codigo_Atividade(const vtq::Value& cibge) {
    if (cibge.isEmptyOrNull()) return QString();
    // A numeric column gives the code as a number (its leading zeros lost); a text column as
    // it was written.
    const QString texto =
        cibge.isNumeric() ? QString::number(cibge.toLongLong()) : rt::Trim(cibge.toString());
    if (texto.isEmpty()) return QString();
    // Ten zeros go in front and the last 10 characters are kept: 12345678 becomes "0012345678",
    // and a longer code loses its leading characters.
    return rt::Right(QStringLiteral("0000000000") + texto, 10);
}

bool Texto_Em_Branco(const QString& texto) {
    return std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isSpace(); });
}

QString Sem_Brancos_Nas_Pontas(const QString& texto) {
    const auto branco = [](QChar c) { return c == QLatin1Char(' ') || c == QChar(0xA0); };
    qsizetype i = 0, f = texto.size();
    while (i < f && branco(texto[i]))
        ++i;
    while (f > i && branco(texto[f - 1]))
        --f;
    return texto.mid(i, f - i);
}

vtq::Value Texto_Opcional(const QString& texto) {
    return Texto_Em_Branco(texto) ? vtq::Value::null() : vtq::Value(Sem_Brancos_Nas_Pontas(texto));
}
