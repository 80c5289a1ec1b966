/*
 * Judges the values of the program's boxes, typed or stored, against their declared rules and
 * words each refusal for the user. The declarations of the sections are gathered once in Todas and
 * indexed by table, and pointers to them are handed out from there. Typed text goes through
 * Conferir_Aviso, which the checks on leaving a box and of a whole window build on; a stored value
 * is brought to the same rules by Conferir_Guardado. Recusas_Do_Memorial and Linhas_Recusadas run
 * these rules over the rows of a memorial in the database. Shared state is the statement in gSql,
 * one observer and a reference connection per thread.
 */
#include "core/caixas.h"

#include "core/conversao.h"
#include "core/globals.h"
#include "core/regras_despejo.h"
#include "core/situacao.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "platform/system.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using vtq::Value;

namespace caixas {

namespace {

QString u8(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// The decimals a typed number holds after its separator ("12,50" 2).
int Decimais_Digitadas(const QString& texto) {
    // The system's separator is looked for first and a comma only when that one is absent. For
    // "12,50" the comma is at 2 in a text of 5, so 5 - 2 - 1 gives 2; zeros typed at the end
    // count.
    const QString t = texto.trimmed();
    const QString separador = sys::decimalSeparator();
    int i = t.lastIndexOf(separador);
    if (i < 0 && separador != QLatin1String(",")) i = t.lastIndexOf(QLatin1Char(','));
    return i < 0 ? 0 : int(t.size() - i - 1);
}

// The icon of a message box: a declared one, none for kSemIcone.
int icone(int declarado) {
    return declarado == kSemIcone ? int(ui::vbOKOnly) : declarado;
}

// The refusals of a box, each in the box its declaration gives it (Caixa::icone, zeroSemIcone,
// tituloDoPrograma).
Aviso faixa(const Caixa& c, const char* mensagem) {
    // An icon of 0 means none was declared and gives the critical one; kSemIcone is the declared
    // way to ask for no icon.
    return {u8(mensagem), c.icone ? icone(c.icone) : ui::vbCritical, c.tituloDoPrograma};
}
Aviso outra(const Caixa& c, const QString& mensagem) {
    // A declared information icon serves only the range refusal of faixa; here it falls back to
    // the critical one.
    return {mensagem, c.icone && c.icone != ui::vbInformation ? icone(c.icone) : ui::vbCritical,
            c.tituloDoPrograma};
}
Aviso zero(const Caixa& c) {
    if (c.zeroSemIcone) return {u8(c.mZero), ui::vbOKOnly, true};
    return outra(c, u8(c.mZero));
}

std::optional<QString> mensagemDe(const std::optional<Aviso>& a) {
    return a ? std::optional<QString>(a->mensagem) : std::nullopt;
}

// The rules of a number box on the number it holds, its decimals aside.
std::optional<Aviso> conferirNumero(const Caixa& c, double n) {
    // The range comes first, so a zero below the minimum gets the range message; the zero message
    // is reached only when the range itself admits 0. The box's own test, aceita, sees only
    // numbers that passed both.
    if (n < c.minimo || n > c.maximo) return faixa(c, c.mFaixa);
    if (c.zeroRecusado && n == 0) return zero(c);
    if (c.aceita && !c.aceita(n)) return faixa(c, c.mFaixa);
    return std::nullopt;
}

} // namespace

// Works on its own copy of the list and fills only number boxes with no message of their own.
// Without one, Conferir_Aviso answers a text that is no number with the range message.
QList<Caixa> Com_Incorreto(QList<Caixa> caixas) {
    for (Caixa& c : caixas)
        if (c.tipo == Tipo::Numero && !c.mIncorreto) c.mIncorreto = "Preenchimento Incorreto";
    return caixas;
}

// Built on the first call and unchanged afterwards, so the addresses of its elements can be kept.
// The order of the sections matters: it decides which declaration of a column comes first and the
// order in which a memorial's tables are judged.
const QList<Caixa>& Todas() {
    static const QList<Caixa> todas = [] {
        QList<Caixa> t;
        t << Caixas_Solicitacao() << Caixas_Cadastro() << Caixas_Materiais() << Caixas_Residuos()
          << Caixas_Combustiveis() << Caixas_Ar() << Caixas_Agua() << Caixas_Entrega();
        return t;
    }();
    return todas;
}

namespace {

// The boxes by table, then by column (upper case), looked up once per column by every caller.
const QHash<QString, QList<const Caixa*>>& Por_Tabela() {
    // Holds pointers into Todas(), not copies; within a table they keep the declared order, which
    // Da_Coluna and the refusals rely on.
    static const QHash<QString, QList<const Caixa*>> mapa = [] {
        QHash<QString, QList<const Caixa*>> m;
        for (const Caixa& c : Todas())
            m[QString::fromLatin1(c.tabela).toUpper()] << &c;
        return m;
    }();
    return mapa;
}

} // namespace

Colunas::Colunas(const QStringList& nomes) {
    for (const QString& n : nomes)
        nomes_ << n.toUpper().toLatin1();
}

// A name not found is remembered as -1 too, so it is searched only once. If a buffer at a known
// address now holds another text, the comparison fails, the search runs again and the new result
// replaces the old one.
int Colunas::operator()(const char* nome) const {
    // The address is the key; the text confirms it, for a name that is not a literal.
    if (const auto a = achadas_.constFind(nome); a != achadas_.cend() && a->second == nome) return a->first;
    int i = -1;
    for (int k = 0; k < nomes_.size() && i < 0; ++k)
        if (qstricmp(nomes_[k].constData(), nome) == 0) i = k;
    achadas_.insert(nome, {i, QByteArray(nome)});
    return i;
}

// When a column is declared more than once, the first declaration is the one returned; null when
// the column has none.
const Caixa* Da_Coluna(const QString& tabela, const QString& coluna) {
    for (const Caixa* c : Por_Tabela().value(tabela.toUpper()))
        if (coluna.compare(QLatin1String(c->coluna), Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

QList<const Caixa*> Da_Tabela(const QString& tabela) {
    return Por_Tabela().value(tabela.toUpper());
}

// Only the whole trimmed text counts, and its case matters: " Null " is refused, while "null" and
// "Null 2" pass.
bool Texto_Transferivel(const QString& texto) {
    if (!sys::transferableText(texto)) return false;
    // The file writes a text trimmed, a no-break space as a blank; "Null" would come back as none.
    QString t = texto;
    t.replace(QChar(0xA0), QLatin1Char(' '));
    return t.trimmed() != QLatin1String("Null");
}

QString Texto_Nao_Transferivel(const Caixa& c) {
    return QStringLiteral("O texto de \"%1\" não pode ser gravado no arquivo de transferência (a palavra "
                          "\"Null\" sozinha, ou um caractere que ele não aceita). Corrija-o.")
        .arg(u8(c.rotulo));
}

// Covers the control characters of Unicode (category Cc), such as a line feed or a tab; an
// ordinary or no-break space is not one.
bool Tem_Controle(const QString& texto) {
    return std::any_of(texto.cbegin(), texto.cend(), [](QChar ch) { return ch.category() == QChar::Other_Control; });
}

QString Texto_Com_Controle(const Caixa& c) {
    return QStringLiteral("O texto de \"%1\" tem uma quebra de linha, uma tabulação ou outro caractere de "
                          "controle, que esta caixa de uma só linha não aceita. Corrija-o.")
        .arg(u8(c.rotulo));
}

// The first rule that fails gives the refusal, and nullopt means accepted. Blank text is settled
// before anything else, so neither the type's rules nor the box's own conferir is ever given a
// blank.
std::optional<Aviso> Conferir_Aviso(const Caixa& c, const QString& texto, const Campo& linha) {
    const bool branco = Texto_Em_Branco(texto);
    if (branco) {
        if (c.obrigatorio) return outra(c, u8(c.mObrigatorio));
        return std::nullopt;
    }
    switch (c.tipo) {
    case Tipo::Texto:
        // A value chosen from a list (no box typed) that holds one is none the list offers: the
        // window asks for one to be chosen.
        if (!c.variasLinhas && Tem_Controle(texto))
            return outra(c, !*c.controle && c.mObrigatorio ? u8(c.mObrigatorio) : Texto_Com_Controle(c));
        if (!Texto_Transferivel(texto)) return outra(c, Texto_Nao_Transferivel(c));
        // A maximum of 0 sets no limit. The length is that of the text as typed, blanks at its
        // ends included.
        if (c.maximo > 0 && texto.size() > c.maximo) return faixa(c, c.mFaixa);
        break;
    case Tipo::Lista: {
        // A value with a control character (a line break at its end) is none its list shows.
        const QStringList valores = u8(c.valores).split(QLatin1Char('|'));
        // The comparison is with the stored codes, not with the texts shown for them, and is
        // case-sensitive; only blanks around the value are forgiven.
        if (Tem_Controle(texto) || !valores.contains(texto.trimmed())) return faixa(c, c.mFaixa);
        break;
    }
    case Tipo::Periodo: {
        if (!regras_despejo::Ler_Periodicidade(texto)) return faixa(c, c.mFaixa);
        const QString t = texto.trimmed();
        // The two halves are read by position, as in "00/030" or "12/000": either one being all
        // zeros makes the period zero, but only a box that refuses zero minds it.
        if (c.zeroRecusado && (t.left(2) == QLatin1String("00") || t.mid(3) == QLatin1String("000"))) return zero(c);
        break;
    }
    case Tipo::Numero: {
        const std::optional<double> n = Numero_Decimal(texto);
        // Three questions in order: is it a number, does it have too many decimals, does its value
        // fit. In a box of one decimal "12,50" is refused for its two typed decimals, although
        // 12.5 would fit. A missing specific message gives way to the range message.
        if (!n) return c.mIncorreto ? outra(c, u8(c.mIncorreto)) : faixa(c, c.mFaixa);
        if (Decimais_Digitadas(texto) > c.decimais) return c.mDecimais ? outra(c, u8(c.mDecimais)) : faixa(c, c.mFaixa);
        if (auto a = conferirNumero(c, *n)) return a;
        break;
    }
    }
    // Runs last, so the box's own rule can count on a text that already met the rules of its type;
    // the other fields of the row reach it through linha.
    if (c.conferir)
        if (const auto m = c.conferir(texto, linha)) return outra(c, *m);
    return std::nullopt;
}

// Refuses exactly what Conferir_Aviso refuses; only the wording, icon and title change, each on
// its own, and what aoSair leaves undeclared stays as it was.
std::optional<Aviso> Conferir_Ao_Sair(const Caixa& c, const QString& texto, const Campo& linha) {
    std::optional<Aviso> a = Conferir_Aviso(c, texto, linha);
    if (!a) return a;
    if (c.aoSair.mensagem) a->mensagem = u8(c.aoSair.mensagem);
    if (c.aoSair.icone) a->icone = icone(c.aoSair.icone);
    if (c.aoSair.tituloDoPrograma) a->tituloDoPrograma = true;
    return a;
}

// The main control comes first, then the others, separated by "|". The list is empty for a column
// declared without any control.
QStringList Controles(const Caixa& c) {
    QStringList r;
    if (*c.controle) r << QString::fromLatin1(c.controle);
    if (c.outros) r << QString::fromLatin1(c.outros).split(QLatin1Char('|'));
    return r;
}

// Without texts of their own, the codes are what the list shows. Position ties the two lists
// together: the text at index i stands for the code at index i, so both must be declared in the
// same order.
QStringList Mostrados(const Caixa& c) {
    if (c.tipo != Tipo::Lista || !c.valores) return {};
    return u8(c.mostrados ? c.mostrados : c.valores).split(QLatin1Char('|'));
}

// With codes "A|B" shown as "Um|Dois", "Dois" is at index 1 and gives "B". A text the list does
// not show gives an empty string.
QString Codigo_Mostrado(const Caixa& c, const QString& mostrado) {
    const int i = Mostrados(c).indexOf(mostrado);
    return i < 0 ? QString() : u8(c.valores).split(QLatin1Char('|')).value(i);
}

QString Codigo_Escolhido(const Caixa& c, const QString& escolhido) {
    // The membership test, rather than a test for an empty result, keeps a shown text whose code
    // is empty apart from a text not in the list, which is returned unchanged.
    return Mostrados(c).contains(escolhido) ? Codigo_Mostrado(c, escolhido) : escolhido;
}

// The reverse of Codigo_Mostrado; the code must match exactly, blanks included, or the result is
// empty.
QString Mostrado_Do_Codigo(const Caixa& c, const QString& codigo) {
    if (c.tipo != Tipo::Lista || !c.valores) return QString();
    const int i = u8(c.valores).split(QLatin1Char('|')).indexOf(codigo);
    return i < 0 ? QString() : Mostrados(c).value(i);
}

int Largura(const Caixa& c) {
    switch (c.tipo) {
    case Tipo::Texto:
        return c.maximo > 0 ? int(c.maximo) : 0;
    case Tipo::Numero: {
        // Room for the longer of the two limits: a range of -10 to 1000 with 2 decimals needs 1
        // for the sign, 4 digits and 3 for the separator and decimals, 8 in all. A result of 0
        // means no width to ask for.
        const double inteira = std::floor(std::max(std::fabs(c.minimo), std::fabs(c.maximo)));
        int digitos = 1;
        for (double n = inteira; n >= 10; n = std::floor(n / 10))
            ++digitos;
        return (c.minimo < 0 ? 1 : 0) + digitos + (c.decimais > 0 ? 1 + c.decimais : 0);
    }
    case Tipo::Lista:
    case Tipo::Periodo:
        break;
    }
    return 0;
}

void Alargar(QWidget* janela, const QList<Caixa>& caixas) {
    for (const Caixa& c : caixas) {
        if (!*c.controle) continue;
        const int largura = Largura(c);
        // Only widens: a box without a limit (0) or already wide enough is left alone, and so are
        // the additional controls of a declaration. It reaches the boxes that exist in the window
        // at the time of the call.
        for (ui::TextBox* t : janela->findChildren<ui::TextBox*>(QLatin1String(c.controle)))
            if (t->MaxLength() > 0 && t->MaxLength() < largura) t->setMaxLength(largura);
    }
}

std::optional<QString> Conferir(const Caixa& c, const QString& texto, const Campo& linha) {
    return mensagemDe(Conferir_Aviso(c, texto, linha));
}

// Gives the text a box would show, in the form Conferir_Aviso reads. A period stored as 12030
// becomes "12/030", and a zero period shows as blank. A value that is not numeric in a numeric
// column is shown as it is, so that the check refuses it instead of the conversion failing.
QString Mostrar(const Caixa& c, const Value& guardado) {
    if (guardado.isEmptyOrNull()) return QString();
    switch (c.tipo) {
    case Tipo::Numero:
        if (!rt::IsNumeric(guardado)) return rt::Str(guardado);
        if (c.vazioZero && rt::CDbl(guardado) == 0) return QString();
        return rt::numberText(rt::CDbl(guardado));
    case Tipo::Periodo:
        if (!rt::IsNumeric(guardado)) return rt::Str(guardado);
        if (rt::CDbl(guardado) == 0) return QString();
        return rt::Format(guardado, QStringLiteral("00/000"));
    case Tipo::Texto:
    case Tipo::Lista:
        break;
    }
    return rt::Str(guardado);
}

std::optional<QString> Conferir_Guardado(const Caixa& c, const Value& guardado, const Campo& linha) {
    // A box that does not apply to the row accepts whatever is stored there.
    if (c.aplica && !c.aplica(linha)) return std::nullopt;
    // A stored number shows with its 15 significant digits (rt::numberText): judged on those
    // digits, their decimals and the number they read back as, with no text made and read again
    // (the import and the judge ask this of every row).
    if (c.tipo == Tipo::Numero && !c.conferir && guardado.isNumeric()) {
        // This path needs no text, so it is closed to a box with its own conferir, which takes the
        // text. Its outcome has to follow the number case of Conferir_Aviso: a rule changed there
        // must be changed here as well.
        const double v = guardado.toDouble();
        if (std::isfinite(v)) {
            if (v == 0) {
                // A zero that shows as blank is judged as a blank: refused only where the box is
                // mandatory.
                if (c.vazioZero)
                    return c.obrigatorio ? std::optional<QString>(u8(c.mObrigatorio)) : std::nullopt;
                return mensagemDe(conferirNumero(c, 0));
            }
            char buf[40];
            // Scientific form with 14 decimals gives 15 significant digits: 12.5 is written
            // 1.25000000000000e+01. Noise past them disappears, so a stored 0.30000000000000004 is
            // judged as 0.3.
            const char* fim = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr;
            const char* inicio = buf;
            const char* e = std::find(inicio, fim, 'e');
            int digitos = int(std::count_if(inicio, e, [](char ch) { return ch >= '0' && ch <= '9'; }));
            // Takes the trailing zeros off the count, stepping over the point. The first digit of
            // a nonzero number is not zero, so at least one digit remains.
            for (const char* p = e - 1; p > inicio && (*p == '0' || *p == '.'); --p)
                if (*p == '0') --digitos;
            int expoente = 0;
            // from_chars accepts a minus sign but not a plus, which is therefore skipped.
            std::from_chars(e + 1 + (e[1] == '+'), fim, expoente);
            // The digits before the point are expoente + 1. For 12.5, 3 digits and exponent 1 give
            // 3 - 2 = 1 decimal; for 0.05, 1 digit and exponent -2 give 1 - (-1) = 2; for 1200 the
            // result is negative, so no decimals.
            if (digitos - (expoente + 1) > c.decimais) return u8(c.mDecimais ? c.mDecimais : c.mFaixa);
            double n = 0;
            // Digits beyond the largest number read back as no number, as a box's text does.
            if (std::from_chars(inicio, fim, n).ec != std::errc() || !std::isfinite(n)) return u8(c.mFaixa);
            return mensagemDe(conferirNumero(c, n));
        }
    }
    // Whatever the short path did not settle, a number that is not finite included, is judged on
    // the text the box would show.
    return Conferir(c, Mostrar(c, guardado), linha);
}

namespace {
Ao_Julgar& observador() {
    static Ao_Julgar o;
    return o;
}
} // namespace

// There is a single observer: a new one replaces the last, and an empty one turns the observing
// off. Primeira_Recusa calls it before judging.
void Observar_Julgamento(Ao_Julgar o) {
    observador() = std::move(o);
}

// A control may belong to several declarations. It is out of use only when none of those that
// apply to the row names it, so both lists are filled before they are compared; each name comes
// out once.
QStringList Fora_De_Uso(const QList<const Caixa*>& caixas, const Campo& linha) {
    QStringList emUso, fora;
    for (const Caixa* c : caixas) {
        const bool usa = !c->aplica || c->aplica(linha);
        for (const QString& n : Controles(*c))
            (usa ? emUso : fora) << n;
    }
    QStringList r;
    for (const QString& n : fora)
        if (!emUso.contains(n) && !r.contains(n)) r << n;
    return r;
}

std::optional<Recusada> Primeira_Recusa(const QList<const Caixa*>& caixas,
                                        const std::function<QString(const Caixa&)>& texto, const Campo& linha) {
    // Told once per call, before any box is judged, so the observer also hears of windows where
    // nothing is refused.
    if (observador()) observador()(caixas, linha);
    for (const Caixa* c : caixas) {
        // Boxes that do not apply are skipped before their text is asked for. The order of the
        // list decides which refusal the user sees.
        if (c->aplica && !c->aplica(linha)) continue;
        if (auto a = Conferir_Aviso(*c, texto(*c), linha)) return Recusada{c, a->mensagem, a->icone, a->tituloDoPrograma};
    }
    return std::nullopt;
}

namespace {
// One per thread, so a work that sets its own connection in one thread does not change where the
// rules of another look.
thread_local dao::Database* referencias = nullptr;
} // namespace

// The connection set by the innermost Referencias_De wins; otherwise the program's own, if open.
// Null means there is nowhere to look references up. The pointer does not pass on ownership.
dao::Database* Banco_De_Referencia() {
    if (referencias) return referencias;
    return gBanco && gBanco->isOpen() ? gBanco.get() : nullptr;
}

// Remembers the previous connection and its destructor puts it back, so uses can be nested, even
// when an error unwinds the stack. The connection must outlive the object.
Referencias_De::Referencias_De(dao::Database& banco) : anterior_(referencias) {
    referencias = &banco;
}

Referencias_De::~Referencias_De() {
    referencias = anterior_;
}

Campo Linha_Do_Memorial(const Campo& propria, const std::function<bool(const char*)>& tem,
                        const QList<QHash<QString, Value>>& memorial) {
    // The lambda keeps copies of the callables and the memorial's rows, but what those callables
    // refer to must outlive it. A column the row itself has wins even when its value is null; then
    // the first memorial row holding it answers, and an empty value if none does. Those rows are
    // keyed in upper case.
    return [=](const char* nome) -> Value {
        if (tem(nome)) return propria(nome);
        const QString coluna = QString::fromLatin1(nome).toUpper();
        for (const QHash<QString, Value>& l : memorial)
            if (const auto v = l.constFind(coluna); v != l.cend()) return *v;
        return Value();
    };
}

// Names a row by its key fields in the user's terms. A null key field leaves its place blank, and
// a table not listed here gives an empty string, which the messages then leave out.
QString Linha(const QString& tabela, const Campo& campo) {
    const auto numero = [&](const char* nome) {
        const Value v = campo(nome);
        return v.isEmptyOrNull() ? QString() : rt::Str(v);
    };
    const QString t = tabela.toUpper();
    const auto despejo = [&] {
        return QStringLiteral("despejo %1/%2").arg(numero("NPROCS"), numero("NPROCSIDENT"));
    };
    if (t == QLatin1String("AGUABALNCHIDRC") || t == QLatin1String("AGUABALNCCOMPM"))
        return QStringLiteral("linha %1").arg(numero("NRECRSHIDRC"));
    if (t == QLatin1String("AGUA") || t == QLatin1String("AGUATRATM")) return despejo();
    if (t == QLatin1String("AGUAPOLNT"))
        return QStringLiteral("parâmetro %1 do %2").arg(numero("NPOLNT"), despejo());
    if (t == QLatin1String("MATRIPRIMAPRODT"))
        return QStringLiteral("%1 %2").arg(numero("IMATRIPRIMAPRODT") == QLatin1String("P")
                                               ? QStringLiteral("produto")
                                               : QStringLiteral("matéria-prima"),
                                           numero("CMATRIPRIMA"));
    if (t == QLatin1String("MAQNAEQUPM"))
        return QStringLiteral("equipamento %1/%2").arg(numero("CFONTE"), numero("NFONTEIDENT"));
    if (t == QLatin1String("RESDU") || t == QLatin1String("RESDUDESTN"))
        return QStringLiteral("resíduo %1/%2").arg(numero("CRESDU").trimmed(), numero("NRESDUIDENT"));
    if (t == QLatin1String("COMBS"))
        return QStringLiteral("combustível %1/%2").arg(numero("NCOMBS"), numero("NCOMBSIDENT"));
    if (t == QLatin1String("COMBSESTCG"))
        return QStringLiteral("estocagem %1/%2 do combustível %3/%4")
            .arg(numero("CESTCG"), numero("CESTCGIDENT"), numero("NCOMBS"), numero("NCOMBSIDENT"));
    if (t == QLatin1String("ARCHAMN")) return QStringLiteral("chaminé %1").arg(numero("NCHAMNIDENT"));
    if (t == QLatin1String("ARCHAMNPOLNT"))
        return QStringLiteral("poluente %1 da chaminé %2").arg(numero("NPOLNT"), numero("NCHAMNIDENT"));
    if (t == QLatin1String("AR"))
        return QStringLiteral("processo %1/%2 da chaminé %3")
            .arg(numero("NPROCS"), numero("NPROCSIDENT"), numero("NCHAMNIDENT"));
    if (t == QLatin1String("ARECP"))
        return QStringLiteral("equipamento de controle %1/%2 do processo %3/%4")
            .arg(numero("NECP"), numero("NSEQNCECP"), numero("NPROCS"), numero("NPROCSIDENT"));
    return QString();
}

namespace {

// The row named after its window's title, " (despejo 101/1)"; nothing for none.
QString ondeNaJanela(const QString& linha) {
    return linha.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(linha);
}

// A message set inside a sentence: one line, without the full stop it may end with (a message that
// ends its sentence itself ends it once).
QString semPontoFinal(const QString& mensagem) {
    // Line breaks and runs of blanks become single blanks. One full stop is dropped because the
    // sentence around it adds its own.
    QString m = mensagem.simplified();
    if (m.endsWith(QLatin1Char('.'))) m.chop(1);
    return m;
}

} // namespace

QString Recusa(const Caixa& c, const QString& linha, const QString& mensagem) {
    const QString onde = ondeNaJanela(linha);
    const QString m = semPontoFinal(mensagem);
    // With refazer the value cannot simply be corrected in its box, so its words replace the usual
    // instruction. The pieces go in through a single arg call: a "%1" inside a message is then
    // left as text instead of being filled in.
    if (c.refazer)
        return QStringLiteral("A janela \"%1\"%2 não aceita o valor de \"%3\": %4. Abra-a, %5.")
            .arg(u8(c.janela), onde, u8(c.rotulo), m, u8(c.refazer));
    return QStringLiteral("A janela \"%1\"%2 não aceita o valor de \"%3\": %4. Abra-a, corrija \"%3\" e "
                          "confirme com \"OK\".")
        .arg(u8(c.janela), onde, u8(c.rotulo), m);
}

QString Recusa_No_Arquivo(const Caixa& c, const QString& linha, const QString& mensagem) {
    const QString onde = linha.isEmpty() ? QString() : linha + QStringLiteral("; ");
    return QStringLiteral("O arquivo traz em \"%1\" da janela \"%2\" (%3tabela %4, campo %5) um valor que essa "
                          "janela não aceita: %6. Nada deste arquivo foi importado.")
        .arg(u8(c.rotulo), u8(c.janela), onde, QString::fromLatin1(c.tabela).toUpper(),
             QString::fromLatin1(c.coluna).toUpper(), semPontoFinal(mensagem));
}

// Without refazer the message stays untouched. Otherwise its words become a second sentence with a
// capital: "Valor inválido." and "inclua a linha" give "Valor inválido. Inclua a linha."
QString Na_Alteracao(const Caixa& c, const QString& mensagem) {
    if (!c.refazer) return mensagem;
    const QString r = u8(c.refazer);
    return QStringLiteral("%1. %2%3.").arg(semPontoFinal(mensagem), r.left(1).toUpper(), r.mid(1));
}

// Built once and kept, since Regras_Da_Tabela and Linhas_Recusadas hand out pointers to its
// elements.
const QList<RegraDasLinhas>& Regras_Das_Linhas() {
    static const QList<RegraDasLinhas> todas = [] {
        QList<RegraDasLinhas> t;
        t << Linhas_Combustiveis();
        return t;
    }();
    return todas;
}

QList<const RegraDasLinhas*> Regras_Da_Tabela(const QString& tabela) {
    QList<const RegraDasLinhas*> r;
    for (const RegraDasLinhas& regra : Regras_Das_Linhas())
        if (tabela.compare(QLatin1String(regra.tabela), Qt::CaseInsensitive) == 0) r << &regra;
    return r;
}

std::optional<QString> Conferir_Linhas(const RegraDasLinhas& r, const Campo& linha, qint64 filhas) {
    if (r.aplica && !r.aplica(linha)) return std::nullopt;
    // Both limits are accepted: with 1 and 3, counts of 1 to 3 pass, while 0 and 4 are refused.
    if (filhas < r.minimo || filhas > r.maximo) return u8(r.mensagem);
    return std::nullopt;
}

QString Recusa_Das_Linhas(const RegraDasLinhas& r, const QString& linha, const QString& mensagem) {
    const QString onde = ondeNaJanela(linha);
    const QString m = semPontoFinal(mensagem);
    return QStringLiteral("A janela \"%1\"%2 não aceita as linhas de \"%3\" que tem: %4. Abra-a, inclua ou "
                          "exclua as linhas de \"%3\" desse item e siga com \"Continuar\".")
        .arg(u8(r.janela), onde, u8(r.rotulo), m);
}

QList<LinhasRecusadas> Linhas_Recusadas(dao::Database& banco, qint32 nmuncp, double nseqnc,
                                        const QString& tabela) {
    QList<LinhasRecusadas> recusadas;
    for (const RegraDasLinhas& r : Regras_Das_Linhas()) {
        // An empty table name asks for the rules of every table.
        if (!tabela.isEmpty() && tabela.compare(QLatin1String(r.tabela), Qt::CaseInsensitive) != 0) continue;
        // The names are the declaration's own: no value of the user's reaches the statement.
        const QStringList chave = QString::fromLatin1(r.chave).split(QLatin1Char('|'));
        QStringList ligacao;
        for (const QString& c : chave)
            ligacao << QStringLiteral("F.%1 = P.%1").arg(c);
        // Each parent row comes with the number of its child rows, matched by memorial and by the
        // key columns of the rule. The count is a subquery, so a parent without children still
        // comes, with 0, and a minimum can be enforced. Ordering by the key keeps the refusals in
        // a steady order.
        gSql = QStringLiteral("SELECT P.*, (SELECT count(*) FROM %1 F WHERE F.NMUNCP = P.NMUNCP AND "
                              "F.NSEQNC = P.NSEQNC AND %2) AS VTQ_FILHAS FROM %3 P WHERE P.NMUNCP = ? AND "
                              "P.NSEQNC = ? ORDER BY P.%4")
                   .arg(QLatin1String(r.filhas), ligacao.join(QStringLiteral(" AND ")), QLatin1String(r.tabela),
                        chave.join(QStringLiteral(", P.")));
        dao::Recordset rs =
            banco.OpenRecordset(gSql, {Value(qint64(nmuncp)), Value(nseqnc)}, dao::dbOpenSnapshot);
        // Reads the row the recordset is on at the moment of the call, so it serves only inside
        // this loop.
        const Campo campo = [&rs](const char* nome) { return rs.Fields(QLatin1String(nome)); };
        for (; !rs.EOF_(); rs.MoveNext()) {
            const auto m = Conferir_Linhas(r, campo, rs.Fields(QStringLiteral("VTQ_FILHAS")).toLongLong());
            if (!m) continue;
            LinhasRecusadas l{&r, {}, *m, Recusa_Das_Linhas(r, Linha(QLatin1String(r.tabela), campo), *m)};
            // The key values follow the order of the rule's chave, which is how a caller can find
            // the row again.
            for (const QString& c : chave)
                l.chave << rs.Fields(c);
            recusadas << l;
        }
        rs.Close();
    }
    return recusadas;
}

// Judges the stored rows of a memorial and returns one message per refused column of each row, an
// empty list when all pass. Only boxes whose window belongs to the sections in secoes take part.
// The number of child rows is not looked at here; Linhas_Recusadas does that.
QStringList Recusas_Do_Memorial(dao::Database& banco, qint32 nmuncp, double nseqnc, int secoes) {
    QStringList recusas;
    const auto naEstrada = [secoes](const Caixa& c) {
        return Na_Estrada(Secao_Da_Janela(QString::fromUtf8(c.janela)), secoes);
    };
    // The tables in the order their windows first declare a box.
    QStringList tabelas;
    for (const Caixa& c : Todas()) {
        if (!naEstrada(c)) continue;
        const QString t = QString::fromLatin1(c.tabela).toUpper();
        if (!tabelas.contains(t)) tabelas << t;
    }
    // Until the function returns, rules that look something up through Banco_De_Referencia read
    // this connection, not the one of the program.
    const Referencias_De referencias(banco);
    // The memorial's company, inventory and request rows, which every row's rules may read.
    const auto umaLinha = [&](const QString& tabela) {
        QHash<QString, Value> l;
        dao::Recordset rs = banco.OpenRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?").arg(tabela),
            {Value(qint64(nmuncp)), Value(nseqnc)}, dao::dbOpenSnapshot);
        // Without a row the map stays empty, and a rule asking for one of its columns gets an
        // empty value.
        if (!rs.EOF_())
            for (int i = 0; i < rs.FieldCount(); ++i)
                l.insert(rs.FieldName(i).toUpper(), rs.Fields(i));
        rs.Close();
        return l;
    };
    QList<QHash<QString, Value>> memorial;
    for (const QString& t : kLinhasDoMemorial)
        memorial << umaLinha(t);
    for (const QString& tabela : tabelas) {
        const QList<const Caixa*> caixasDaTabela = Da_Tabela(tabela);
        gSql = QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = ? AND NSEQNC = ?").arg(tabela);
        dao::Recordset rs =
            banco.OpenRecordset(gSql, {Value(qint64(nmuncp)), Value(nseqnc)}, dao::dbOpenSnapshot);
        // The table's fields by name, found once for the table, not once per row.
        QStringList nomes;
        for (int i = 0; i < rs.FieldCount(); ++i)
            nomes << rs.FieldName(i);
        const Colunas indices(nomes);
        // The table's own columns come before those of the memorial's rows. Both lambdas refer to
        // rs and indices, so this must not be used after the recordset is closed.
        const Campo campo = Linha_Do_Memorial(
            [&rs, &indices](const char* nome) {
                const int i = indices(nome);
                return i >= 0 ? rs.Fields(i) : Value();
            },
            [&indices](const char* nome) { return indices(nome) >= 0; }, memorial);
        // Column positions are worked out once, before the rows are read; -1 marks a column the
        // table did not return, which is then asked for by name.
        QList<std::pair<int, const Caixa*>> campos;
        for (const Caixa* c : caixasDaTabela)
            if (naEstrada(*c)) campos.append({indices(c->coluna), c});
        for (; !rs.EOF_(); rs.MoveNext()) {
            // A column declared twice (its box and the rule pairing it with another box) is
            // refused once, by the first declaration that refuses it, as the window's "OK" stops.
            QList<const char*> recusadas;
            // Unlike Primeira_Recusa, this does not stop at the first refusal: the other columns
            // of the row are still judged.
            for (const auto& [i, c] : campos) {
                const bool jaRecusada =
                    std::any_of(recusadas.cbegin(), recusadas.cend(),
                                [c = c](const char* r) { return qstricmp(r, c->coluna) == 0; });
                if (jaRecusada) continue;
                if (const auto m = Conferir_Guardado(
                        *c, i >= 0 ? rs.Fields(i) : rs.Fields(QLatin1String(c->coluna)), campo)) {
                    recusas << Recusa(*c, Linha(tabela, campo), *m);
                    recusadas << c->coluna;
                }
            }
        }
        rs.Close();
    }
    return recusas;
}

} // namespace caixas
