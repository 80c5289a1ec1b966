#include "core/regras_despejo.h"

#include "core/caixas.h"
#include "core/conversao.h"
#include "core/globals.h"
#include "core/proprios.h"
#include "platform/dao.h"
#include "platform/runtime.h"

#include <QRegularExpression>
#include <array>
#include <iterator>
#include <initializer_list>
#include <tuple>

using vtq::Value;

namespace regras_despejo {

const QString kRecirculacao = QStringLiteral(
    "Vazão de Recirculação deve ser menor ou igual a soma da Vazão Contínua com a Vazão Descontínua");

double Valor(const QString& texto) {
    return Valor_Numerico(texto).toDouble();
}

bool Numerico(const QString& texto) {
    try {
        Valor(texto);
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

// Each box's column, and its caption where no declaration (core/caixas_agua.cpp) gives it, in the
// order of Caixa.
struct DaCaixa {
    const char* rotulo;
    const char* coluna;
};
constexpr DaCaixa kCaixas[] = {
    {"Despejo", "NPROCS"},
    {nullptr, "DDESPJ"},
    {nullptr, "QVAZAO"},
    {nullptr, "IMETDOVAZAO"},
    {nullptr, "NPERDCLANCMDIA"},
    {nullptr, "QDESCT"},
    {nullptr, "QDESCTHORA"},
    {"Disposição Final", "NDISPSFINAL"},
    {nullptr, "DDISPSFINALCOMPM"},
    {nullptr, "QVAZAORECRC"},
};
static_assert(std::size(kCaixas) == size_t(Caixa::Recirculacao) + 1);

// The declared box of a window's box, looked up once; nullptr for the type and the disposal,
// which are picked from lists.
const caixas::Caixa* declarada(Caixa c) {
    static const auto todas = [] {
        std::array<const caixas::Caixa*, std::size(kCaixas)> d{};
        for (size_t i = 0; i < d.size(); ++i)
            d[i] = caixas::Da_Coluna(QStringLiteral("AGUA"), QLatin1String(kCaixas[i].coluna));
        return d;
    }();
    return todas[size_t(c)];
}

} // namespace

QString Rotulo(Caixa c) {
    if (const caixas::Caixa* d = declarada(c)) return QString::fromUtf8(d->rotulo);
    return QString::fromUtf8(kCaixas[size_t(c)].rotulo);
}

const char* Coluna(Caixa c) {
    return kCaixas[size_t(c)].coluna;
}

bool Disposicao_Com_Complemento(double d) {
    return d == 890 || d == 899 || (d >= 831 && d <= 834);
}

bool Disposicao_Com_Q710(double d) {
    return d >= 831 && d <= 834;
}

std::optional<std::pair<int, int>> Ler_Periodicidade(const QString& texto) {
    static const QRegularExpression formato(QStringLiteral("^([0-9]{1,2})/([0-9]{1,3})$"));
    const auto m = formato.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    return std::make_pair(m.captured(1).toInt(), m.captured(2).toInt());
}

derivados::Vazoes Vazoes_Dos_Textos(const QString& continua, const QString& volume,
                                    const QString& periodicidade, const QString& recirculada) {
    derivados::Vazoes v;
    v.continua = Valor(continua);
    v.volume = Valor(volume);
    if (const auto p = Ler_Periodicidade(periodicidade)) v.periodicidade = p->first * 1000 + p->second;
    v.recirculada = Valor(recirculada);
    return v;
}

std::optional<Falha> Primeira_Falha(const Textos& t) {
    const auto falha = [](const QString& m, Caixa c, bool depois = false) {
        return std::optional<Falha>(Falha{m, c, depois});
    };
    // The row's other values that a box's own check reads.
    const derivados::Campo linha = [&t](const char* coluna) -> Value {
        const QLatin1String c(coluna);
        if (c == QLatin1String("NPROCS")) return Value(t.nprocs);
        if (c == QLatin1String("NDISPSFINAL")) return Value(t.disposicao);
        if (c == QLatin1String("QQ710")) return Value(t.q710);
        return Value::null();
    };
    // A box's own rule, as declared, told with the box.
    const auto caixa = [&](Caixa c, const QString& texto) -> std::optional<Falha> {
        const caixas::Caixa* d = declarada(c);
        if (!d) return std::nullopt;
        if (const auto a = caixas::Conferir_Aviso(*d, texto, linha))
            return Falha{a->mensagem, c, false, true, a->icone, a->tituloDoPrograma};
        return std::nullopt;
    };
    if (t.nprocs.isEmpty())
        return falha(QStringLiteral("Preenchimento obrigatório do tipo de Despejo"), Caixa::Tipo);
    if (t.nprocs.trimmed().left(3) == QLatin1String("999"))
        if (auto f = caixa(Caixa::Descricao, t.dprocs)) return f;
    // Each box's own rule: a text that is no number, beyond its bounds, 0 where refused, the
    // method's letters, the periodicity's pattern.
    for (const auto& [c, texto] : {std::pair{Caixa::Vazao, &t.vazao}, std::pair{Caixa::Metodo, &t.metodo},
                                   std::pair{Caixa::Periodicidade, &t.periodicidade},
                                   std::pair{Caixa::Volume, &t.volume}, std::pair{Caixa::Duracao, &t.duracao},
                                   std::pair{Caixa::Recirculacao, &t.recirculada}})
        if (auto f = caixa(c, *texto)) return f;
    // A number the box takes but the flows cannot read is refused with the box's own message.
    for (const auto& [c, texto] : {std::pair{Caixa::Vazao, &t.vazao}, std::pair{Caixa::Volume, &t.volume},
                                   std::pair{Caixa::Duracao, &t.duracao},
                                   std::pair{Caixa::Recirculacao, &t.recirculada}})
        if (!Numerico(*texto)) return Falha{QString::fromUtf8(declarada(c)->mFaixa), c, false, true};
    const QString& vazao = t.vazao;
    const QString& metodo = t.metodo;
    const QString& periodo = t.periodicidade;
    const QString& volume = t.volume;
    const QString& duracao = t.duracao;
    if (!vazao.isEmpty() && metodo.isEmpty())
        return falha(QStringLiteral("Preenchimento obrigatório do Método de medição da Vazão"),
                     Caixa::Metodo);
    if (vazao.isEmpty() && !metodo.isEmpty())
        return falha(QStringLiteral("Preenchimento obrigatório da Vazão Contínua"), Caixa::Vazao);
    if (!periodo.isEmpty() && volume.isEmpty())
        return falha(QStringLiteral("Preenchimento obrigatório da Vazão Descontínua"), Caixa::Volume);
    if (!periodo.isEmpty() && duracao.isEmpty())
        return falha(QStringLiteral("Preenchimento obrigatório da Duração do despejo"), Caixa::Duracao);
    if (!volume.isEmpty() && periodo.isEmpty())
        return falha(QStringLiteral("Preenchimento obrigatório da Periodicidade"), Caixa::Periodicidade);
    if (!duracao.isEmpty() && volume.isEmpty())
        return falha(QStringLiteral("Preenchimento obrigatório da Vazão Descontínua"), Caixa::Volume);
    if (vazao.isEmpty() && volume.isEmpty())
        return falha(QStringLiteral("Preenchimento obrigatório da Vazão Contínua ou Descontínua"),
                     Caixa::Vazao);
    if (t.disposicao.isEmpty())
        return falha(QStringLiteral("Preenchimento obrigatório da Disposição Final"), Caixa::Disposicao);
    const double disposicao = rt::Val(t.disposicao);
    if (Disposicao_Com_Complemento(disposicao) && Texto_Em_Branco(t.complemento))
        return falha(QStringLiteral("Preenchimento obrigatório do Complemento da Disposição Final"),
                     Caixa::Complemento);
    if (auto f = caixa(Caixa::Complemento, t.complemento)) return f;
    // After each box's own check on leaving: the recirculation within the flows, then the Q7,10
    // pair, which only comes from a stored row.
    if (!derivados::Recirculacao_Cabe(Vazoes_Dos_Textos(vazao, volume, periodo, t.recirculada)))
        return falha(kRecirculacao, Caixa::Recirculacao, true);
    // The Q7,10 pair's declarations (core/caixas_agua.cpp), told at the disposal's box.
    for (const auto& [coluna, texto] : {std::pair{"QQ710", &t.q710}, std::pair{"QEXPNTQ710", &t.expoenteQ710}})
        if (const caixas::Caixa* d = caixas::Da_Coluna(QStringLiteral("AGUA"), QLatin1String(coluna)))
            if (const auto m = caixas::Conferir(*d, *texto, linha)) return Falha{*m, Caixa::Disposicao, true, true};
    return std::nullopt;
}

QString Texto_Mostrado(const Value& v) {
    if (v.isEmptyOrNull()) return QString();
    if (v.isNumeric()) return v.toDouble() == 0 ? QString() : rt::Str(v);
    if (v.isText() && rt::IsNumeric(v) && !v.rawText().trimmed().isEmpty() && rt::CDbl(v) == 0)
        return QString();
    return rt::Str(v);
}

QString Mostrado_Na_Caixa(const char* coluna, const Value& v) {
    if (const caixas::Caixa* c = caixas::Da_Coluna(QStringLiteral("AGUA"), QLatin1String(coluna)))
        return caixas::Mostrar(*c, v);
    return Texto_Mostrado(v);
}

Textos Textos_Do_Despejo(const derivados::Campo& campo) {
    const auto mostrado = [&](const char* coluna) { return Mostrado_Na_Caixa(coluna, campo(coluna)); };
    const auto texto = [&](const char* coluna) {
        const Value v = campo(coluna);
        return v.isEmptyOrNull() ? QString() : rt::Str(v);
    };
    Textos t;
    t.nprocs = texto("NPROCS");
    // The list shows an own type's stored description, any other type's from its dictionary (or
    // "Não Cadastrado"), never blank.
    const double nprocs = rt::Val(t.nprocs);
    t.dprocs = proprios::kDespejos.contem(nprocs) ? texto("DDESPJ") : QStringLiteral("Não Cadastrado");
    t.vazao = mostrado("QVAZAO");
    t.metodo = mostrado("IMETDOVAZAO");
    t.periodicidade = mostrado("NPERDCLANCMDIA");
    t.volume = mostrado("QDESCT");
    t.duracao = mostrado("QDESCTHORA");
    t.disposicao = texto("NDISPSFINAL");
    t.complemento = mostrado("DDISPSFINALCOMPM");
    t.recirculada = mostrado("QVAZAORECRC");
    t.q710 = mostrado("QQ710");
    t.expoenteQ710 = mostrado("QEXPNTQ710");
    return t;
}

QString Recusa_Do_Despejo(qint64 nprocs, qint64 ident, const Falha& f) {
    return QStringLiteral(
               "O despejo %1/%2 da janela \"%3\" não passa na regra dessa janela para \"%4\": %5. Abra "
               "esse despejo nessa janela com \"Alterar\", corrija \"%4\" e confirme com \"OK\".")
        .arg(nprocs)
        .arg(ident)
        .arg(derivados::kJanelaDespejos, Rotulo(f.caixa), f.mensagem.simplified());
}

std::optional<QString> Aviso_Do_Esgoto(qint32 nmuncp, double nseqnc) {
    dao::Recordset rs = derivados::Esgotos(*gBanco, nmuncp, nseqnc);
    QStringList r;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const derivados::Campo campo = [&rs](const char* nome) { return rs.Fields(QLatin1String(nome)); };
        if (const auto f = Primeira_Falha(Textos_Do_Despejo(campo)))
            r << Recusa_Do_Despejo(derivados::kEsgoto,
                                   qint64(rs.Fields(QStringLiteral("NPROCSIDENT")).toDouble()), *f);
    }
    if (r.isEmpty()) return std::nullopt;
    return QStringLiteral(
               "A alteração foi gravada, mas o esgoto sanitário da janela \"%1\" não passa mais nas "
               "regras dessa janela:\n\n")
               .arg(derivados::kJanelaDespejos) +
           r.join(QStringLiteral("\n\n"));
}

} // namespace regras_despejo
