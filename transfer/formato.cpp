/*
 * Turns database values into the tokens of the transfer file and tokens back into typed values, so
 * each rule on the writing side has its counterpart on the reading side. Writing goes through
 * textoValor, one value at a time. Reading splits the text with linhasDoArquivo, takes tokens from
 * a record with Proximo_Campo and converts each with Valor_Campo_SQL by its column's definition.
 * The record, the position in it and the current token are shared globals, so only one record can
 * be read at a time. An empty optional means refused, which differs from a null value.
 */
#include "transfer/formato.h"

#include "core/conversao.h"
#include "platform/runtime.h"
#include "platform/system.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace transfer {

// The reading cursor. Whoever loads a record here must also set gPosicaoArq back to 0, since
// Proximo_Campo only moves it forward; each call leaves its token in gCampoArq.
QString gRegistroArq;
int gPosicaoArq = 0;
QString gCampoArq;

// One list, built on the first call and returned by reference.
const QStringList& tabelas() {
    static const QStringList lista = {QStringLiteral("EMPRS"),
                                      QStringLiteral("EMPRSINVNT"),
                                      QStringLiteral("EMPRSQUEST"),
                                      QStringLiteral("MATRIPRIMAPRODT"),
                                      QStringLiteral("MATRIPRIMAPRODTESTCG"),
                                      QStringLiteral("MAQNAEQUPM"),
                                      QStringLiteral("COMBS"),
                                      QStringLiteral("COMBSESTCG"),
                                      QStringLiteral("ARCHAMN"),
                                      QStringLiteral("AR"),
                                      QStringLiteral("ARECP"),
                                      QStringLiteral("AGUABALNCHIDRC"),
                                      QStringLiteral("AGUABALNCCOMPM"),
                                      QStringLiteral("AGUA"),
                                      QStringLiteral("AGUAPOLNT"),
                                      QStringLiteral("AGUATRATM"),
                                      QStringLiteral("RESDU"),
                                      QStringLiteral("RESDUDESTN"),
                                      QStringLiteral("ENTRG"),
                                      QStringLiteral("SUGESTOES")};
    return lista;
}

// With versao "1.2", razao "A/B", nmuncp "15" and nseqnc "3" the name is "VTQ_1_2_A B_153.TXT":
// the last two are joined with nothing between them.
QString nomeArquivo(const QString& versao, const QString& razao, const QString& nmuncp,
                    const QString& nseqnc) {
    QString empresa = razao;
    for (QChar& c : empresa) {
        // Control characters and those Windows forbids in file names become blanks one for one, so
        // the name keeps its length.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char(' ');
    }
    QString v = versao;
    v.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("VTQ_") + v + QLatin1Char('_') + empresa + QLatin1Char('_') + nmuncp + nseqnc +
           QStringLiteral(".TXT");
}

// The parameters come as table then column, but the sentence names the column first, hence the
// swapped arg call. Both are filled in a single pass, so a percent sign in one name is not taken
// for a placeholder.
CaractereInvalido::CaractereInvalido(const QString& tabela, const QString& coluna)
    : vtq::Error(
          0,
          QStringLiteral("O campo %1 da tabela %2 contém um caractere que não pode ser gravado no arquivo "
                         "de transferência.")
              .arg(coluna, tabela),
          QStringLiteral("VTQ")) {}

namespace {

QString numero(double d) {
    QString t = rt::numberText(d);
    const QChar dec = sys::decimalSeparator();
    // The file carries a comma whatever the system's setting, so that a file made on one machine
    // reads the same on another.
    if (dec != QLatin1Char(',')) t.replace(dec, QLatin1Char(','));
    return t;
}

QString data(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    // 30/12/1899 is day zero of OLE dates and stands for a time without a date. It is tested
    // before midnight, so that a bare midnight is written "00:00:00" and not as a day.
    if (d == QDate(1899, 12, 30)) return t.toString(QStringLiteral("HH:mm:ss"));
    const QString dia = d.toString(QStringLiteral("dd/MM/yyyy"));
    if (t == QTime(0, 0)) return dia;
    return dia + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
}

// A text as the file holds it: no-break spaces as blanks, no blank at either end.
QString aparado(const QString& texto) {
    QString t = texto;
    t.replace(kQuebraLinha, QLatin1Char(' '));
    return rt::Trim(t);
}

} // namespace

// An empty optional says that the text holds a character the file cannot carry; the caller has to
// report it, as no token exists for it.
std::optional<QString> textoValor(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null:
        return QStringLiteral("Null");
    case Value::Kind::Integer:
        return QString::number(v.rawInt());
    case Value::Kind::Double:
    case Value::Kind::Currency:
        return numero(v.rawDouble());
    case Value::Kind::Boolean:
        return v.rawInt() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Kind::Date:
        return data(v.rawDate());
    case Value::Kind::Text:
        break;
    }
    // A text of blanks of any kind (line breaks and tabs too) is no value, as every box takes it.
    if (Texto_Em_Branco(v.rawText())) return QStringLiteral("Null");
    if (!sys::transferableText(v.rawText())) return std::nullopt;
    // No-break spaces the user typed must become blanks before line breaks are encoded with that
    // same character; otherwise they would read back as breaks.
    QString t = aparado(v.rawText());
    // Nothing left: written as the import reads it back (an empty token reads as Null too, but
    // the memorial imported from it would then be exported with "Null" in its place).
    if (t.isEmpty()) return QStringLiteral("Null");
    // The pair goes first: "a\r\nb" gets one mark, while replacing each half alone would give two
    // and read back as two breaks.
    t.replace(QLatin1String("\r\n"), QString(kQuebraLinha));
    t.replace(QLatin1Char('\r'), kQuebraLinha);
    t.replace(QLatin1Char('\n'), kQuebraLinha);
    return t;
}

// Separates a true absence of value from a text spelled "Null", for which textoValor gives the
// same token.
bool semValorNoArquivo(const Value& v) {
    return v.isEmptyOrNull() || (v.isText() && Texto_Em_Branco(v.rawText()));
}

// ---- Reading ----

void Proximo_Campo() {
    const int inicio = gPosicaoArq; // 0-based index of the token's first character
    // A record with fewer fields than expected yields "Null" for each missing one. The position
    // stays one past the end, so further calls give the same result.
    if (inicio >= gRegistroArq.size()) {
        gCampoArq = QStringLiteral("Null");
        gPosicaoArq = int(gRegistroArq.size()) + 1;
        return;
    }
    int fim = int(gRegistroArq.indexOf(kSeparador, inicio));
    if (fim < 0) fim = int(gRegistroArq.size());
    gCampoArq = gRegistroArq.mid(inicio, fim - inicio);
    if (gCampoArq.isEmpty()) gCampoArq = QStringLiteral("Null");
    gPosicaoArq = fim + 1; // past the separator: the next token starts there
}

// True while characters remain after the last token taken. A single separator closing the record
// does not count, because the position then equals the size.
bool Sobra_Na_Linha() {
    return gPosicaoArq < gRegistroArq.size();
}

QString Restaurar_Quebras(const QString& token) {
    if (!token.contains(kQuebraLinha)) return token;
    QString t = token;
    // A mark followed by a blank is one break, and the blank goes with it. This must run before
    // the bare mark is replaced, or the blank would open the next line.
    t.replace(QString(kQuebraLinha) + QLatin1Char(' '), QStringLiteral("\r\n"));
    t.replace(kQuebraLinha, QStringLiteral("\r\n"));
    return t;
}

namespace {

bool digito(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Digits with an optional leading minus sign, within the range.
std::optional<qint64> inteiro(const QString& t, qint64 min, qint64 max) {
    const qsizetype inicio = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (t.size() == inicio || t.size() - inicio > 19) return std::nullopt;
    qint64 n = 0;
    for (qsizetype i = inicio; i < t.size(); ++i) {
        if (!digito(t[i])) return std::nullopt;
        n = n * 10 + (t[i].unicode() - '0');
        // Stopping here keeps the next multiplication far from overflowing. The extra 1 lets
        // 2147483648 through so that -2147483648 can be read; the range test below refuses the
        // positive one.
        if (n > std::numeric_limits<qint32>::max() + qint64(1)) return std::nullopt; // beyond every field
    }
    if (inicio) n = -n;
    if (n < min || n > max) return std::nullopt;
    return n;
}

// Digits, with "," or "." before a fraction and an optional leading minus sign.
std::optional<double> real(const QString& t) {
    const qsizetype inicio = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype ponto = -1;
    for (qsizetype i = inicio; i < t.size(); ++i) {
        if (digito(t[i])) continue;
        // Only one separator is taken, and only after a digit: "1,5" passes, while ",5" and
        // "1.234,56" are refused, as is an exponent.
        if ((t[i] == QLatin1Char(',') || t[i] == QLatin1Char('.')) && ponto < 0 && i > inicio) {
            ponto = i;
            continue;
        }
        return std::nullopt;
    }
    if (t.size() == inicio || ponto == t.size() - 1) return std::nullopt;
    // Only ASCII left: converted as C text, whatever the settings.
    std::string s(size_t(t.size()), '.');
    // The string starts filled with points, so skipping the separator's position turns "1,5" into
    // "1.5".
    for (qsizetype i = 0; i < t.size(); ++i)
        if (i != ponto) s[size_t(i)] = char(t[i].unicode());
    double d = 0;
    const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (erro != std::errc() || fim != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Two digits at position i of t.
int doisDigitos(const QString& t, qsizetype i) {
    // Gives -1 for a non-digit or a position too near the end, so callers test for a negative
    // result.
    if (i + 1 >= t.size() || !digito(t[i]) || !digito(t[i + 1])) return -1;
    return (t[i].unicode() - '0') * 10 + (t[i + 1].unicode() - '0');
}

// "dd/MM/yyyy", "dd/MM/yyyy HH:mm:ss" or "HH:mm:ss".
std::optional<QDateTime> dataHora(const QString& t) {
    QDate d(1899, 12, 30);
    qsizetype i = 0;
    if (t.size() >= 10 && t[2] == QLatin1Char('/')) {
        const int dia = doisDigitos(t, 0), mes = doisDigitos(t, 3), s1 = doisDigitos(t, 6),
                  s2 = doisDigitos(t, 8);
        if (t[5] != QLatin1Char('/') || dia < 0 || mes < 0 || s1 < 0 || s2 < 0) return std::nullopt;
        d = QDate(s1 * 100 + s2, mes, dia);
        if (!d.isValid()) return std::nullopt;
        if (t.size() == 10) return QDateTime(d, QTime(0, 0), Qt::UTC);
        if (t[10] != QLatin1Char(' ')) return std::nullopt;
        i = 11;
    }
    // The size is tested first, which keeps the indexes in range: 8 characters for a time alone,
    // 19 after a date.
    if (t.size() != i + 8 || t[i + 2] != QLatin1Char(':') || t[i + 5] != QLatin1Char(':'))
        return std::nullopt;
    const int h = doisDigitos(t, i), m = doisDigitos(t, i + 3), s = doisDigitos(t, i + 6);
    if (h < 0 || m < 0 || s < 0) return std::nullopt;
    const QTime hora(h, m, s);
    if (!hora.isValid()) return std::nullopt;
    return QDateTime(d, hora, Qt::UTC);
}

} // namespace

// "Null" is matched in exact case, before the column's type is looked at. An empty result means
// the token does not fit the column.
std::optional<Value> Valor_Campo_SQL(const QString& token, const dao::FieldDef& campo) {
    if (token.isEmpty() || token == QLatin1String("Null")) return Value::null();
    using dao::FieldType;
    switch (campo.type) {
    case FieldType::Byte:
        if (auto n = inteiro(token, 0, 255)) return Value(*n);
        return std::nullopt;
    case FieldType::Integer:
        if (auto n = inteiro(token, -32768, 32767)) return Value(*n);
        return std::nullopt;
    case FieldType::Long:
        if (auto n = inteiro(token, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()))
            return Value(*n);
        return std::nullopt;
    case FieldType::Double:
    case FieldType::Single:
        if (auto d = real(token)) return Value(*d);
        return std::nullopt;
    case FieldType::Currency:
        if (auto d = real(token)) return Value::currency(*d);
        return std::nullopt;
    case FieldType::Boolean:
        if (token.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return Value(true);
        if (token.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return Value(false);
        return std::nullopt;
    case FieldType::Date: {
        const auto dt = dataHora(token);
        if (!dt) return std::nullopt;
        // Only these two columns keep the time of day; for the others a time in the token is
        // checked and then dropped.
        const bool hora = campo.name.compare(QLatin1String("HINICIPRODT"), Qt::CaseInsensitive) == 0 ||
                          campo.name.compare(QLatin1String("HTERMNPRODT"), Qt::CaseInsensitive) == 0;
        if (hora) return Value(*dt);
        return Value(dt->date());
    }
    case FieldType::Text:
    case FieldType::Memo: {
        const QString t = Restaurar_Quebras(token);
        // Measured after the breaks are restored, each counting as two characters: "abcd", a mark
        // and "efgh" need a size of 10. Memo columns and a size of 0 have no limit here.
        if (campo.type == FieldType::Text && campo.size > 0 && t.size() > campo.size) return std::nullopt;
        if (!sys::transferableText(t)) return std::nullopt;
        return Value(t);
    }
    }
    return std::nullopt;
}

// A line ends at CR, with or without LF; a lone LF stays inside its line. "A\r\n\r\nB\r\n" gives
// "A", an empty line and "B", with no empty line after the final break.
QStringList linhasDoArquivo(const QString& texto) {
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (texto[i] != QLatin1Char('\r')) continue;
        linhas << texto.mid(inicio, i - inicio);
        if (i + 1 < n && texto[i + 1] == QLatin1Char('\n')) ++i;
        inicio = i + 1;
    }
    if (inicio < n) linhas << texto.mid(inicio);
    return linhas;
}

} // namespace transfer
