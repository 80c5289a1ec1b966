#include "transfer/formato.h"

#include "platform/runtime.h"
#include "platform/system.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace transfer {

QString gRegistroArq;
int gPosicaoArq = 0;
QString gCampoArq;

const QStringList& tabelas() {
    static const QStringList lista = {
        QStringLiteral("EMPRS"),          QStringLiteral("EMPRSINVNT"),     QStringLiteral("EMPRSQUEST"),
        QStringLiteral("MATRIPRIMAPRODT"), QStringLiteral("MATRIPRIMAPRODTESTCG"), QStringLiteral("MAQNAEQUPM"),
        QStringLiteral("COMBS"),          QStringLiteral("COMBSESTCG"),     QStringLiteral("ARCHAMN"),
        QStringLiteral("AR"),             QStringLiteral("ARECP"),          QStringLiteral("AGUABALNCHIDRC"),
        QStringLiteral("AGUABALNCCOMPM"), QStringLiteral("AGUA"),           QStringLiteral("AGUAPOLNT"),
        QStringLiteral("AGUATRATM"),      QStringLiteral("RESDU"),          QStringLiteral("RESDUDESTN"),
        QStringLiteral("ENTRG"),          QStringLiteral("SUGESTOES")};
    return lista;
}

QString nomeArquivo(const QString& versao, const QString& razao, const QString& nmuncp, const QString& nseqnc) {
    QString empresa = razao;
    for (QChar& c : empresa) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char(' ');
    }
    QString v = versao;
    v.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("VTQ_") + v + QLatin1Char('_') + empresa + QLatin1Char('_') + nmuncp + nseqnc +
           QStringLiteral(".TXT");
}

CaractereInvalido::CaractereInvalido(const QString& tabela, const QString& coluna)
    : vtq::Error(0,
                 QStringLiteral("O campo %1 da tabela %2 contém um caractere que não pode ser gravado no arquivo "
                                "de transferência.")
                     .arg(coluna, tabela),
                 QStringLiteral("VTQ")) {}

namespace {

QString numero(double d) {
    QString t = rt::numberText(d);
    const QChar dec = sys::decimalSeparator();
    if (dec != QLatin1Char(',')) t.replace(dec, QLatin1Char(','));
    return t;
}

QString data(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (d == QDate(1899, 12, 30)) return t.toString(QStringLiteral("HH:mm:ss"));
    const QString dia = d.toString(QStringLiteral("dd/MM/yyyy"));
    if (t == QTime(0, 0)) return dia;
    return dia + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
}

bool gravavel(const QString& s) {
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u == 0xAC) return false;
        if (u >= 0x80 && u != 0xA0 && (u < 0xA0 || u > 0xFF)) {
            // Beyond Latin-1: only the characters of the bytes 0x80 to 0x9F.
            if (sys::fromCp1252(sys::toCp1252(QString(c))) != QString(c)) return false;
        }
    }
    return true;
}

} // namespace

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
    QString t = v.rawText();
    if (!gravavel(t)) return std::nullopt;
    t.replace(kQuebraLinha, QLatin1Char(' '));
    t = rt::Trim(t);
    t.replace(QLatin1String("\r\n"), QString(kQuebraLinha));
    t.replace(QLatin1Char('\r'), kQuebraLinha);
    t.replace(QLatin1Char('\n'), kQuebraLinha);
    // An empty text reads back as Null whatever is written; "Null" in letters too.
    return t;
}

// ---- Reading ----

void Proximo_Campo() {
    const int inicio = gPosicaoArq; // 0-based index of the token's first character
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

bool Sobra_Na_Linha() {
    return gPosicaoArq < gRegistroArq.size();
}

QString Restaurar_Quebras(const QString& token) {
    if (!token.contains(kQuebraLinha)) return token;
    QString t = token;
    t.replace(QString(kQuebraLinha) + QLatin1Char(' '), QStringLiteral("\r\n"));
    t.replace(kQuebraLinha, QStringLiteral("\r\n"));
    return t;
}

namespace {

std::optional<qint64> inteiro(const QString& t, qint64 min, qint64 max) {
    static const QRegularExpression re(QStringLiteral("^-?[0-9]{1,19}$"));
    if (!re.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < min || n > max) return std::nullopt;
    return n;
}

std::optional<double> real(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
    if (!re.match(t).hasMatch()) return std::nullopt;
    QString s = t;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<QDateTime> dataHora(const QString& t) {
    static const QRegularExpression re(
        QStringLiteral("^(?:([0-9]{2})/([0-9]{2})/([0-9]{4}))?(?:(?:^| )([0-9]{2}):([0-9]{2}):([0-9]{2}))?$"));
    const auto m = re.match(t);
    if (!m.hasMatch() || t.isEmpty()) return std::nullopt;
    QDate d(1899, 12, 30);
    if (m.hasCaptured(1)) {
        d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (!d.isValid()) return std::nullopt;
    }
    QTime h(0, 0);
    if (m.hasCaptured(4)) {
        h = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!h.isValid()) return std::nullopt;
    }
    return QDateTime(d, h, Qt::UTC);
}

} // namespace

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
        const bool hora = campo.name.compare(QLatin1String("HINICIPRODT"), Qt::CaseInsensitive) == 0 ||
                          campo.name.compare(QLatin1String("HTERMNPRODT"), Qt::CaseInsensitive) == 0;
        if (hora) return Value(*dt);
        return Value(dt->date());
    }
    case FieldType::Text:
    case FieldType::Memo: {
        const QString t = Restaurar_Quebras(token);
        if (campo.type == FieldType::Text && campo.size > 0 && t.size() > campo.size) return std::nullopt;
        return Value(t);
    }
    }
    return std::nullopt;
}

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
