#include "transfer/importacao.h"

#include "core/banco.h"
#include "core/carga_poluente.h"
#include "core/cgccpf.h"
#include "core/completude.h"
#include "core/conversao.h"
#include "core/derivados.h"
#include "core/situacao.h"
#include "core/caixas.h"
#include "core/caixas_balanco.h"
#include "core/caixas_residuos.h"
#include "core/regras_despejo.h"
#include "core/regras_campos.h"
#include "core/regras_cadastro.h"
#include "core/referencias.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "transfer/formato.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace transfer {

namespace {

QString aspas(const QString& nome) {
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// Reference tables: their rows are the agency's, not the memorials'.
const QSet<QString>& listaManter() {
    static const QSet<QString> lista = {QStringLiteral("DICNRGRUPOHIDRC"),
                                        QStringLiteral("DICNRESTDOFISCO"),
                                        QStringLiteral("DICNRESTCGTIPO"),
                                        QStringLiteral("DICNRESTCG"),
                                        QStringLiteral("DICNRCLASFKESTRO"),
                                        QStringLiteral("BACIA"),
                                        QStringLiteral("CEP"),
                                        QStringLiteral("IBGE"),
                                        QStringLiteral("MUNCP"),
                                        QStringLiteral("DICNRDESTNRESDU"),
                                        QStringLiteral("DICNRECPPOLNT"),
                                        QStringLiteral("DICNRUNIDDMEDDA"),
                                        QStringLiteral("DICNRRESDUerro"),
                                        QStringLiteral("DICNRRECRSHIDRC"),
                                        QStringLiteral("DICNRPROCSPOLNT"),
                                        QStringLiteral("MUNCPBACIA"),
                                        QStringLiteral("MUNCPCEP"),
                                        QStringLiteral("MUNCPPOCO"),
                                        QStringLiteral("MUNCPUGRHI"),
                                        QStringLiteral("REGNL"),
                                        QStringLiteral("UGRHI"),
                                        QStringLiteral("TB_VTQpMOVMN"),
                                        QStringLiteral("DICNRRESDU"),
                                        QStringLiteral("EMPRSRESDU"),
                                        QStringLiteral("DICNRMATRIPRIMA"),
                                        QStringLiteral("DICNRFONTE"),
                                        QStringLiteral("DICNRCOMBS"),
                                        QStringLiteral("DICNRPOLNT"),
                                        QStringLiteral("DICNRECP"),
                                        QStringLiteral("DICNRPROCS"),
                                        QStringLiteral("CNAE"),
                                        QStringLiteral("DICNRQUEST"),
                                        QStringLiteral("SITCAEMPRS")};
    return lista;
}

QString cnpj14(const Value& v) {
    if (v.isNull()) return QStringLiteral("Null");
    return rt::Format(Value(v.toDouble()), QStringLiteral("00000000000000"));
}

int posicao(const dao::TableDef& t, const QString& nome) {
    for (int i = 0; i < t.fields.size(); ++i)
        if (t.fields[i].name.compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// What the database makes a table's inserts respect, its primary key included.
Tabela restricoes(dao::Database& banco, const dao::TableDef& def) {
    Tabela t;
    static_cast<dao::TableDef&>(t) = def;
    QMap<qint64, int> pk;
    dao::Recordset cols = banco.OpenRecordset(
        QStringLiteral("SELECT name, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"), {def.name},
        dao::dbOpenForwardOnly);
    for (; !cols.EOF_(); cols.MoveNext()) {
        const int i = posicao(def, cols.Fields(0).toString());
        if (i < 0) continue;
        if (cols.Fields(1).toLongLong()) t.obrigatorios << i;
        if (cols.Fields(2).toLongLong() > 0) pk.insert(cols.Fields(2).toLongLong(), i);
    }
    t.primaria = pk.values();

    bool temPrimaria = false;
    QMap<qint64, QList<int>> indices;
    dao::Recordset lista = banco.OpenRecordset(
        QStringLiteral(
            "SELECT l.seq, l.origin, i.name FROM pragma_index_list(?) AS l, pragma_index_info(l.name) AS i "
            "WHERE l.\"unique\" = 1 ORDER BY l.seq, i.seqno"),
        {def.name}, dao::dbOpenForwardOnly);
    for (; !lista.EOF_(); lista.MoveNext()) {
        if (lista.Fields(1).toString() == QLatin1String("pk")) temPrimaria = true;
        indices[lista.Fields(0).toLongLong()]
            << (lista.Fields(2).isNull() ? -1 : posicao(def, lista.Fields(2).toString()));
    }
    for (const QList<int>& campos : std::as_const(indices))
        if (!campos.contains(-1)) t.chaves << campos; // an expression: left to the insert
    // A primary key that is the row id has no index of its own.
    if (!temPrimaria && !t.primaria.isEmpty()) t.chaves << t.primaria;
    return t;
}

} // namespace

Definicoes definicoesImportacao(dao::Database& banco) {
    Definicoes defs;
    for (const QString& nome : tabelas()) {
        dao::TableDef t;
        try {
            t = banco.GetTableDef(nome);
        } catch (const dao::DaoError& e) {
            if (e.number != dao::errItemNotFound) throw;
            continue; // a table this database lacks
        }
        if (t.name == nome) defs.insert(nome, restricoes(banco, t));
    }

    // Master rows: only those of the tables a file carries, which the import empties first.
    for (Tabela& t : defs) {
        dao::Recordset fks = banco.OpenRecordset(
            QStringLiteral("SELECT id, \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?) "
                           "ORDER BY id, seq"),
            {t.name}, dao::dbOpenForwardOnly);
        QMap<qint64, Referencia> porId;
        QHash<qint64, QStringList> paraMestre;
        for (; !fks.EOF_(); fks.MoveNext()) {
            Referencia& r = porId[fks.Fields(0).toLongLong()];
            r.mestre = fks.Fields(1).toString();
            r.campos << posicao(t, fks.Fields(2).toString());
            paraMestre[fks.Fields(0).toLongLong()]
                << (fks.Fields(3).isNull() ? QString() : fks.Fields(3).toString());
        }
        for (auto it = porId.begin(); it != porId.end(); ++it) {
            Referencia& r = it.value();
            QString mestre;
            for (const QString& nome : defs.keys())
                if (nome.compare(r.mestre, Qt::CaseInsensitive) == 0) mestre = nome;
            if (mestre.isEmpty()) continue; // a table the file does not carry: left to the insert
            r.mestre = mestre;
            const QStringList& para = paraMestre[it.key()];
            if (para.contains(QString())) {
                r.camposMestre = defs.constFind(mestre)->primaria;
            } else {
                for (const QString& c : para)
                    r.camposMestre << posicao(*defs.constFind(mestre), c);
            }
            if (r.campos.contains(-1) || r.camposMestre.contains(-1) ||
                r.campos.size() != r.camposMestre.size())
                continue;
            t.referencias << r;
        }
    }

    // The company situations the request offers, and 0 for none.
    QList<Value> situacoes{Value(0)};
    dao::Recordset sit = banco.OpenRecordset(QStringLiteral("SELECT NSITCA FROM SITCAEMPRS WHERE ") +
                                                 Condicao_Situacoes_Oferecidas(),
                                             {}, dao::dbOpenForwardOnly);
    for (; !sit.EOF_(); sit.MoveNext())
        situacoes << sit.Fields(0);
    sit.Close();

    // The sections the questions ask for: the road of a file's memorial.
    if (auto quest = defs.find(QStringLiteral("EMPRSQUEST")); quest != defs.end()) {
        try {
            quest->secoesDasPerguntas = Secoes_Das_Perguntas(banco);
        } catch (const dao::DaoError&) {
            // A database without the dictionary: no question asks for a section.
        }
    }

    // The units the parameter window converts the concentrations with.
    if (auto parametros = defs.find(QStringLiteral("AGUAPOLNT")); parametros != defs.end()) {
        try {
            dao::Recordset u = banco.OpenRecordset(
                QStringLiteral("SELECT CUNIDDMEDDA, NCONVRMULTP, ISINALOPERC, NEXPNT FROM DICNRUNIDDMEDDA"),
                {}, dao::dbOpenForwardOnly);
            for (; !u.EOF_(); u.MoveNext()) {
                const Value m = u.Fields(1), n = u.Fields(3);
                parametros->unidades.insert(u.Fields(0).toLongLong(),
                                            m.isEmptyOrNull() || n.isEmptyOrNull()
                                                ? std::nullopt
                                                : std::optional(carga::Unidade_Da_Linha(
                                                      m.toDouble(), u.Fields(2).toString(), n.toDouble())));
            }
        } catch (const dao::DaoError&) {
            // A database without the dictionary: the loads are left to the parameter window.
        }
    }

    // The activities the request window finds by a stored code: its description is written back.
    if (auto empresas = defs.find(QStringLiteral("EMPRS")); empresas != defs.end()) {
        empresas->bancoDeReferencia = &banco;
        try {
            dao::Recordset cnae = banco.OpenRecordset(
                QStringLiteral("SELECT CCNAE, NSEQNC, DCNAE FROM CNAE WHERE NNIVEL = 4"), {}, dao::dbOpenForwardOnly);
            for (; !cnae.EOF_(); cnae.MoveNext())
                empresas->atividades.insert(cnae.Fields(0).toLongLong() * 1000 + cnae.Fields(1).toLongLong(),
                                            cnae.Fields(2).toString().trimmed());
        } catch (const dao::DaoError&) {
            // A database without the dictionary: the activity is left to the request window.
        }
    }

    // What the windows write in each field.
    for (const Regra& r : regras()) {
        const auto it = defs.find(QLatin1String(r.tabela));
        if (it == defs.end()) continue;
        const int campo = posicao(*it, QLatin1String(r.campo));
        if (campo < 0) continue;
        RegraCampo rc{campo, r, {}};
        if (r.tipo == Regra::Situacao) rc.valores = situacoes;
        if (r.valores)
            for (const QString& v : QString::fromUtf8(r.valores).split(QLatin1Char('|')))
                if (const auto valor = Valor_Campo_SQL(v, it->fields[campo])) rc.valores << *valor;
        it->regras << rc;
    }
    // The boxes the windows type, each looked up once per column: a value is judged by its box's rule.
    for (auto it = defs.begin(); it != defs.end(); ++it)
        for (const caixas::Caixa* c : caixas::Da_Tabela(it->name)) {
            const int campo = posicao(*it, QLatin1String(c->coluna));
            if (campo >= 0) it->caixas.append({campo, c});
        }
    return defs;
}

namespace {

// Keys compare as the database compares them: a whole number equals the same number with a
// fraction; a key with a Null field is never repeated and needs no master row.
bool numerico(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Integer:
    case Value::Kind::Boolean:
    case Value::Kind::Double:
    case Value::Kind::Currency:
        return true;
    default:
        return false;
    }
}

double numero(const Value& v) {
    const double d = v.kind() == Value::Kind::Integer || v.kind() == Value::Kind::Boolean ? double(v.rawInt())
                                                                                          : v.rawDouble();
    return d == 0 ? 0.0 : d; // -0 is 0
}

bool mesmoValor(const Value& a, const Value& b) {
    if (numerico(a) || numerico(b)) return numerico(a) && numerico(b) && numero(a) == numero(b);
    if (a.kind() != b.kind()) return false;
    if (a.kind() == Value::Kind::Date) return a.rawDate() == b.rawDate();
    return a.rawText() == b.rawText();
}

bool mesmaChave(const QList<Value>& a, const QList<int>& camposA, const QList<Value>& b,
                const QList<int>& camposB) {
    for (qsizetype i = 0; i < camposA.size(); ++i)
        if (!mesmoValor(a[camposA[i]], b[camposB[i]])) return false;
    return true;
}

// The hash of a key; nullopt when a field is Null.
std::optional<size_t> hashChave(const QList<Value>& linha, const QList<int>& campos) {
    size_t h = 0;
    for (int i : campos) {
        const Value& v = linha[i];
        size_t x = 0;
        if (v.isNull() || v.kind() == Value::Kind::Empty)
            return std::nullopt;
        else if (numerico(v))
            x = qHash(numero(v));
        else if (v.kind() == Value::Kind::Date)
            x = qHash(v.rawDate().date().toJulianDay()) ^ size_t(v.rawDate().time().msecsSinceStartOfDay());
        else
            x = qHash(v.rawText());
        h ^= x + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

// The rows of a table by the hash of one of their keys.
using Indice = QMultiHash<size_t, const QList<Value>*>;

// A value, a row or a field a file is refused for: the table, the field (none for a row the
// file lacks) and the row holding it, when there is one; repetido when the row repeats the key
// of an earlier row of its table (the field is then the key's).
struct Recusa {
    QString tabela, campo;
    const QList<Value>* linha = nullptr;
    bool repetido = false;
    bool derivado = false; // a value a window derives from another's
    QString motivo = {};   // a window's own refusal, naming the window, the row and the box
    bool formato = false;  // a value the file's format never carries there (damage)
};

// The fields of a table a window's box types (by position): their empty values are judged by the
// box before any rule of the import's own (foraDasRegras).
QList<bool> declarados(const Tabela& t) {
    QList<bool> d(t.fields.size(), false);
    for (const auto& [i, c] : t.caixas)
        d[i] = true;
    return d;
}

bool vazio(const Value& v) {
    return v.isNull() || v.kind() == Value::Kind::Empty;
}

// The rows the file carries of a table, in the file's order (from every section of it).
QList<const QList<Value>*> linhasDa(const ArquivoLido& a, const QString& tabela) {
    QList<const QList<Value>*> linhas;
    for (const Secao& s : a.secoes)
        if (s.tabela == tabela)
            for (const QList<Value>& l : s.linhas)
                linhas << &l;
    return linhas;
}

// The value of a row's field by name; Null where the table has no such field.
Value campoDe(const Tabela& t, const QList<Value>& l, const char* nome) {
    const int i = posicao(t, QLatin1String(nome));
    return i >= 0 ? l[i] : Value::null();
}

// The field of a key a refusal names: its first text (a code the user types), else its last.
QString campoDaChave(const dao::TableDef& t, const QList<int>& campos) {
    for (int i : campos)
        if (t.fields[i].type == dao::FieldType::Text) return t.fields[i].name;
    return campos.isEmpty() ? QString() : t.fields[campos.last()].name;
}

// The rows read or inserted between two reports of a long step's progress.
constexpr qsizetype kLinhasPorAviso = 256;

// Counts the rows a check walks and calls `vivo` every kLinhasPorAviso of them, so that the
// window a long check runs under keeps answering.
class Pulsos {
  public:
    explicit Pulsos(const std::function<void()>& vivo) : vivo_(vivo) {}
    void operator()() {
        if (vivo_ && ++n_ % kLinhasPorAviso == 0) vivo_();
    }

  private:
    const std::function<void()>& vivo_;
    qsizetype n_ = 0;
};

// The first row the database would refuse into tables that hold nothing else, by its table and
// field: a required field Null, a second row of one key, a row whose master row the file lacks.
// With `caixasDepois`, a required field of a declared box left Null is not refused here: its box
// judges it first (foraDasRegras).
std::optional<Recusa> linhaRecusada(const ArquivoLido& a, const Definicoes& defs,
                                    const std::function<void()>& vivo, bool caixasDepois = false) {
    Pulsos pulso(vivo);
    QHash<QString, QList<Indice>> chaves; // per table, one index per key
    for (const Secao& s : a.secoes) {
        const Tabela& t = *defs.constFind(s.tabela);
        QList<Indice>& indices = chaves[s.tabela];
        indices.resize(t.chaves.size());
        for (Indice& i : indices)
            i.reserve(i.size() + s.linhas.size());
        const QList<bool> declarado = caixasDepois ? declarados(t) : QList<bool>(t.fields.size(), false);
        for (const QList<Value>& l : s.linhas) {
            pulso();
            for (int i : t.obrigatorios)
                if (vazio(l[i]) && !declarado[i]) return Recusa{s.tabela, t.fields[i].name, &l};
            for (qsizetype c = 0; c < t.chaves.size(); ++c) {
                const QList<int>& campos = t.chaves[c];
                const auto h = hashChave(l, campos);
                if (!h) continue;
                for (auto it = indices[c].constFind(*h); it != indices[c].cend() && it.key() == *h; ++it)
                    if (mesmaChave(l, campos, **it, campos))
                        return Recusa{s.tabela, campoDaChave(t, campos), &l, true};
                indices[c].insert(*h, &l);
            }
        }
    }
    QHash<QString, Indice> outros; // master rows by fields that are none of their table's keys
    for (const Secao& s : a.secoes) {
        const Tabela& t = *defs.constFind(s.tabela);
        for (const Referencia& r : t.referencias) {
            const qsizetype c = defs.constFind(r.mestre)->chaves.indexOf(r.camposMestre);
            const Indice* mestres = nullptr;
            static const Indice vazio;
            if (c >= 0) {
                const auto it = chaves.constFind(r.mestre);
                mestres = it == chaves.cend() ? &vazio : &(*it)[c];
            } else {
                QString nome = r.mestre;
                for (int i : r.camposMestre)
                    nome += QLatin1Char(' ') + QString::number(i);
                auto it = outros.find(nome);
                if (it == outros.end()) {
                    it = outros.insert(nome, {});
                    for (const Secao& sm : a.secoes) {
                        if (sm.tabela != r.mestre) continue;
                        for (const QList<Value>& l : sm.linhas)
                            if (const auto h = hashChave(l, r.camposMestre)) it->insert(*h, &l);
                    }
                }
                mestres = &*it;
            }
            for (const QList<Value>& l : s.linhas) {
                const auto h = hashChave(l, r.campos);
                if (!h) continue;
                bool achou = false;
                for (auto it = mestres->constFind(*h); it != mestres->cend() && it.key() == *h && !achou;
                     ++it)
                    achou = mesmaChave(l, r.campos, **it, r.camposMestre);
                if (!achou) return Recusa{s.tabela, campoDaChave(t, r.campos), &l};
            }
        }
    }
    return std::nullopt;
}

// Whether a value keeps its field's rule; `data` is the date of the memorial.
bool segueRegra(const RegraCampo& r, const Value& v, const QDate& data) {
    if (v.isNull() || v.kind() == Value::Kind::Empty) return !r.regra.obrigatorio;
    switch (r.regra.tipo) {
    case Regra::Numero: {
        if (!numerico(v)) return false;
        const double d = numero(v);
        if (r.regra.inteiro && std::floor(d) != d) return false;
        return d >= r.regra.minimo && d <= r.regra.maximo && (!r.regra.aceita || r.regra.aceita(d));
    }
    case Regra::Lista:
    case Regra::Situacao:
        return std::any_of(r.valores.cbegin(), r.valores.cend(),
                           [&](const Value& o) { return mesmoValor(v, o); });
    case Regra::Data:
        return v.kind() == Value::Kind::Date && v.rawDate().date() == data;
    case Regra::Preenchido:
        return true;
    case Regra::Texto:
        return v.kind() == Value::Kind::Text && v.rawText().size() <= r.regra.maximo;
    case Regra::Livre:
        return true;
    }
    return false;
}

// A row's field by name, for the rules of core/derivados.
derivados::Campo campos(const Tabela& t, const QList<Value>& l) {
    return [&t, &l](const char* nome) {
        const int i = posicao(t, QLatin1String(nome));
        if (i < 0) throw std::logic_error(std::string("coluna inexistente: ") + nome);
        return l[i];
    };
}

// A waste's destination the waste windows cannot show and save back: the windows write one
// destination row per waste, altered and deleted with it, whose quantity is the waste's. A waste
// without one is refused as the window refuses it (caixas::Residuo_Sem_Destino), on a road that
// reaches the waste windows.
std::optional<Recusa> destinosDosResiduos(const ArquivoLido& a, const Definicoes& defs, int secoes) {
    const auto residuos = defs.constFind(QStringLiteral("RESDU"));
    const auto destinos = defs.constFind(QStringLiteral("RESDUDESTN"));
    if (residuos == defs.constEnd() || destinos == defs.constEnd() ||
        !Na_Estrada(Secao_Da_Tabela(residuos->name), secoes))
        return std::nullopt;
    const QList<int> chaveResiduo{posicao(*residuos, QStringLiteral("CRESDU")),
                                  posicao(*residuos, QStringLiteral("NRESDUIDENT"))};
    const QList<int> chaveDestino{posicao(*destinos, QStringLiteral("CRESDU")),
                                  posicao(*destinos, QStringLiteral("NRESDUIDENT"))};
    const int qResiduo = posicao(*residuos, QStringLiteral("QRESDU"));
    const int qDestino = posicao(*destinos, QStringLiteral("QRESDU"));
    if (chaveResiduo.contains(-1) || chaveDestino.contains(-1) || qResiduo < 0 || qDestino < 0)
        return std::nullopt;
    // A waste's key as one text: the code and the item number (a Null one apart).
    const auto chave = [](const QList<Value>& l, const QList<int>& campos) -> std::optional<QString> {
        const Value& codigo = l[campos[0]];
        const Value& item = l[campos[1]];
        if (codigo.kind() != Value::Kind::Text || !numerico(item)) return std::nullopt;
        return codigo.rawText() + QChar(0x1F) + QString::number(numero(item), 'g', 17);
    };
    QHash<QString, const QList<Value>*> porResiduo;
    for (const QList<Value>* r : linhasDa(a, residuos->name))
        if (const auto k = chave(*r, chaveResiduo)) porResiduo.insert(*k, r);
    QSet<QString> vistos;
    for (const QList<Value>* l : linhasDa(a, destinos->name)) {
        const auto k = chave(*l, chaveDestino);
        if (!k) continue;
        if (vistos.contains(*k)) return Recusa{destinos->name, QStringLiteral("NRESDUIDENT"), l};
        vistos.insert(*k);
        if (const QList<Value>* r = porResiduo.value(*k); r && !mesmoValor((*l)[qDestino], (*r)[qResiduo]))
            return Recusa{destinos->name, QStringLiteral("QRESDU"), l};
    }
    for (const QList<Value>* r : linhasDa(a, residuos->name)) {
        const auto k = chave(*r, chaveResiduo);
        if (k && !vistos.contains(*k))
            return Recusa{residuos->name, QStringLiteral("CRESDU"), r, false, false,
                          caixas::Residuo_Sem_Destino(campos(*residuos, *r))};
    }
    return std::nullopt;
}

// The rules over a list's rows (caixas::Regras_Das_Linhas): a row the list would keep the user on
// (a fuel without a storage form, natural gas with one) is refused in the list's words.
std::optional<Recusa> linhasDasListas(const ArquivoLido& a, const Definicoes& defs, int secoes) {
    for (const caixas::RegraDasLinhas& r : caixas::Regras_Das_Linhas()) {
        if (!Na_Estrada(Secao_Da_Tabela(QLatin1String(r.tabela)), secoes)) continue;
        const auto pais = defs.constFind(QString::fromLatin1(r.tabela));
        const auto filhas = defs.constFind(QString::fromLatin1(r.filhas));
        if (pais == defs.constEnd() || filhas == defs.constEnd()) continue;
        const QStringList colunas = QString::fromLatin1(r.chave).split(QLatin1Char('|'));
        QList<int> chavePai, chaveFilha;
        for (const QString& c : colunas) {
            chavePai << posicao(*pais, c);
            chaveFilha << posicao(*filhas, c);
        }
        if (chavePai.contains(-1) || chaveFilha.contains(-1)) continue;
        // A row's key as one text: each value as a number where it is one, else as its text.
        const auto chave = [](const QList<Value>& l, const QList<int>& campos) {
            QString k;
            for (int i : campos)
                k += (numerico(l[i]) ? QString::number(numero(l[i]), 'g', 17) : l[i].toString()) + QChar(0x1F);
            return k;
        };
        QHash<QString, qint64> contadas;
        for (const QList<Value>* l : linhasDa(a, filhas->name))
            ++contadas[chave(*l, chaveFilha)];
        for (const QList<Value>* l : linhasDa(a, pais->name)) {
            const derivados::Campo campo = campos(*pais, *l);
            if (const auto m = caixas::Conferir_Linhas(r, campo, contadas.value(chave(*l, chavePai))))
                return Recusa{pais->name, colunas.first(), l, false, false,
                              caixas::Recusa_Das_Linhas(r, caixas::Linha(pais->name, campo), *m)};
        }
    }
    return std::nullopt;
}

// The discharges' flows and their parameters' loads and efficiency, which the windows derive
// (core/derivados) from the discharge's flows, the parameter's row and the units' rows: a file
// whose value differs from what the rule derives is refused. A value the rule leaves (an unknown
// unit) is kept.
std::optional<Recusa> valoresDosDespejos(const ArquivoLido& a, const Definicoes& defs, int secoes) {
    const auto despejos = defs.constFind(QStringLiteral("AGUA"));
    if (despejos == defs.constEnd()) return std::nullopt;
    const auto codigo = [](const Value& v) { return numerico(v) ? qint64(numero(v)) : 0; };
    // Off the road the file carries the sanitary sewage alone, as the registration derives it.
    if (!Na_Estrada(Secao_Da_Tabela(despejos->name), secoes)) {
        for (const QList<Value>* d : linhasDa(a, despejos->name)) {
            if (codigo(campoDe(*despejos, *d, "NPROCS")) != derivados::kEsgoto) continue;
            const derivados::Vazoes vazoes =
                derivados::Fora_Da_Janela(derivados::Vazoes_Do_Despejo(campos(*despejos, *d)));
            if (!derivados::Igual(campoDe(*despejos, *d, "QVAZAOLANCM"), Value(derivados::Vazao_Lancada(vazoes))))
                return Recusa{despejos->name, QStringLiteral("QVAZAOLANCM"), d, false, true};
        }
        return std::nullopt;
    }
    for (const QList<Value>* d : linhasDa(a, despejos->name)) {
        const derivados::Vazoes vazoes = derivados::Vazoes_Do_Despejo(campos(*despejos, *d));
        if (!derivados::Recirculacao_Cabe(vazoes))
            return Recusa{despejos->name, QStringLiteral("QVAZAORECRC"), d, false, false,
                          derivados::Recirculacao_Recusada(codigo(campoDe(*despejos, *d, "NPROCS")),
                                                           codigo(campoDe(*despejos, *d, "NPROCSIDENT")))};
        const Value lancada(derivados::Vazao_Lancada(vazoes));
        if (!derivados::Igual(campoDe(*despejos, *d, "QVAZAOLANCM"), lancada))
            return Recusa{despejos->name, QStringLiteral("QVAZAOLANCM"), d, false, true};
    }
    const auto parametros = defs.constFind(QStringLiteral("AGUAPOLNT"));
    if (parametros == defs.constEnd()) return std::nullopt;
    const Tabela& t = *parametros;
    // A unit the parameter window does not list or cannot convert is refused by its box's
    // declaration with the row, before.
    if (t.unidades.isEmpty()) return std::nullopt;
    const auto unidade = [&](qint64 codigo) {
        derivados::UnidadeLida u;
        const auto it = t.unidades.constFind(codigo);
        if (it == t.unidades.cend()) return u;
        u.existe = true;
        u.conversao = *it;
        return u;
    };
    const auto chave = [&](const Tabela& tabela, const QList<Value>& l) {
        return QString::number(numero(campoDe(tabela, l, "NPROCS")), 'g', 17) + QChar(0x1F) +
               QString::number(numero(campoDe(tabela, l, "NPROCSIDENT")), 'g', 17);
    };
    QHash<QString, const QList<Value>*> porDespejo;
    for (const QList<Value>* d : linhasDa(a, despejos->name))
        porDespejo.insert(chave(*despejos, *d), d);
    for (const QList<Value>* linha : linhasDa(a, t.name)) {
        const QList<Value>& l = *linha;
        const QList<Value>* d = porDespejo.value(chave(t, l));
        if (!d) continue;
        const derivados::Cargas c = derivados::Cargas_Do_Parametro(
            campos(t, l), derivados::Vazoes_Do_Despejo(campos(*despejos, *d)), unidade);
        for (const auto& [campo, valor] : {std::pair{"QCARGABRUTA", &c.bruta}, std::pair{"QCARGAFINAL", &c.final_},
                                           std::pair{"PEFICNTRATM", &c.eficiencia}})
            if (!derivados::Igual(campoDe(t, l, campo), *valor))
                return Recusa{t.name, QLatin1String(campo), &l, false, true,
                              derivados::Carga_Nao_Derivada(campo, codigo(campoDe(t, l, "NPROCS")),
                                                            codigo(campoDe(t, l, "NPROCSIDENT")),
                                                            codigo(campoDe(t, l, "NPOLNT")))};
    }
    return std::nullopt;
}

// The river's class of the balance's complements: the window has a class list only on the line
// of the river captured (2), which it writes back as picked, 0 when none is (a Null too); the
// other lines it writes without a class, which the table stores as 0.
std::optional<Recusa> classesDosRios(const ArquivoLido& a, const Definicoes& defs, int secoes) {
    const auto complementos = defs.constFind(QStringLiteral("AGUABALNCCOMPM"));
    if (complementos == defs.constEnd() || !Na_Estrada(Secao_Da_Tabela(complementos->name), secoes))
        return std::nullopt;
    const int linha = posicao(*complementos, QStringLiteral("NRECRSHIDRC"));
    const int classe = posicao(*complementos, QStringLiteral("NCLASS"));
    if (linha < 0 || classe < 0) return std::nullopt;
    for (const QList<Value>* p : linhasDa(a, complementos->name)) {
        const QList<Value>& l = *p;
        const bool doRio = numerico(l[linha]) && numero(l[linha]) == 2;
        if (!numerico(l[classe]) || (!doRio && numero(l[classe]) != 0))
            return Recusa{complementos->name, complementos->fields[classe].name, &l};
    }
    return std::nullopt;
}

// The sanitary lines of the water balance, which its window shows derived and saves back: the
// sanitary use (line 31) from the staff, the sanitary effluent (line 61) from the flow of the
// first sewage discharge. A line the file holds with another value is refused.
std::optional<Recusa> linhasSanitarias(const ArquivoLido& a, const Definicoes& defs, int secoes) {
    const auto balanco = defs.constFind(QStringLiteral("AGUABALNCHIDRC"));
    const auto inventarios = defs.constFind(QStringLiteral("EMPRSINVNT"));
    const auto despejos = defs.constFind(QStringLiteral("AGUA"));
    if (balanco == defs.constEnd() || inventarios == defs.constEnd() || despejos == defs.constEnd() ||
        !Na_Estrada(Secao_Da_Tabela(balanco->name), secoes))
        return std::nullopt;
    const auto valor = [](const Tabela& t, const QList<Value>& l, const char* nome) {
        const Value v = campoDe(t, l, nome);
        return numerico(v) ? std::optional<double>(numero(v)) : std::nullopt;
    };
    std::optional<double> uso, efluente, item;
    if (const QList<const QList<Value>*> i = linhasDa(a, inventarios->name); !i.isEmpty())
        uso = derivados::Linha_Uso_Sanitario(valor(*inventarios, *i.first(), "QFUNCNPRODT").value_or(0) +
                                             valor(*inventarios, *i.first(), "QFUNCNADMNS").value_or(0));
    for (const QList<Value>* d : linhasDa(a, despejos->name)) {
        const auto n = valor(*despejos, *d, "NPROCSIDENT");
        if (valor(*despejos, *d, "NPROCS") != derivados::kEsgoto || !n || (item && *item <= *n)) continue;
        item = n;
        efluente = derivados::Linha_Efluente_Sanitario(campoDe(*despejos, *d, "QVAZAO"));
    }
    const int media = posicao(*balanco, QStringLiteral("QCONSMMEDIA"));
    if (media < 0) return std::nullopt;
    QHash<int, const QList<Value>*> porLinha;
    for (const QList<Value>* l : linhasDa(a, balanco->name)) {
        const auto linha = valor(*balanco, *l, "NRECRSHIDRC");
        if (linha) porLinha.insert(int(*linha), l);
        const std::optional<double> esperado = linha == 31 ? uso : linha == 61 ? efluente : std::nullopt;
        if (esperado && !derivados::Igual((*l)[media], Value(*esperado)))
            return Recusa{balanco->name, balanco->fields[media].name, l, false, true};
    }
    // The descriptions of the lines, as the window shows them.
    QHash<int, std::pair<QString, const QList<Value>*>> complementos;
    if (const auto c = defs.constFind(QStringLiteral("AGUABALNCCOMPM")); c != defs.constEnd())
        for (const QList<Value>* l : linhasDa(a, c->name))
            if (const auto linha = valor(*c, *l, "NRECRSHIDRC"))
                complementos.insert(int(*linha), {campoDe(*c, *l, "DHIDRCCOMPM").toString(), l});
    if (porLinha.isEmpty() && complementos.isEmpty()) return std::nullopt;
    // The balance's own rules, on its lines as the window shows them (the sanitary ones derived).
    const auto vazao = [&](int linha) -> std::optional<double> {
        if (linha == 31 && uso) return *uso;
        if (linha == 61 && efluente) return *efluente;
        const QList<Value>* l = porLinha.value(linha);
        if (!l || rt::Str((*l)[media]).isEmpty()) return std::nullopt;
        return numerico((*l)[media]) ? numero((*l)[media]) : 0.0;
    };
    // The balance's declared rules; a question of the window (taken when confirmed) is no refusal.
    for (const caixas::FalhaDoBalanco& f :
         caixas::Falhas_Do_Balanco({vazao, [&](int linha) { return complementos.value(linha).first; }})) {
        if (f.pergunta) continue;
        // The row named: a line's description without its flow names the description's row; a rule
        // of one line names that line, else the first line stored of those the rule reads, in its
        // order.
        if (f.regra->numero == 2)
            return Recusa{QStringLiteral("AGUABALNCCOMPM"), QStringLiteral("DHIDRCCOMPM"),
                          complementos.value(f.linha).second, false, false, f.recusa};
        QList<int> grupo;
        if (f.regra->porLinha) grupo << f.linha;
        for (const QString& c : QString::fromLatin1(f.regra->linhas).split(QLatin1Char('|')))
            grupo << c.toInt();
        const QList<Value>* nomeada = nullptr;
        for (int c : grupo)
            if (!nomeada) nomeada = porLinha.value(c);
        if (!nomeada && !porLinha.isEmpty()) nomeada = *porLinha.cbegin();
        return Recusa{balanco->name, balanco->fields[media].name, nomeada, false, false, f.recusa};
    }
    return std::nullopt;
}

// The first row of a table the file carries, none when it carries none.
const QList<Value>* primeiraLinha(const ArquivoLido& a, const QString& tabela) {
    for (const Secao& s : a.secoes)
        if (s.tabela == tabela && !s.linhas.isEmpty()) return &s.linhas.first();
    return nullptr;
}

// The memorial's rows the boxes' rules read past a row's own columns (caixas::kLinhasDoMemorial),
// each by upper-case column.
QList<QHash<QString, Value>> memorialDe(const ArquivoLido& a, const Definicoes& defs) {
    QList<QHash<QString, Value>> memorial;
    for (const QString& tabela : caixas::kLinhasDoMemorial) {
        QHash<QString, Value> l;
        const QList<Value>* linha = primeiraLinha(a, tabela);
        const auto t = defs.constFind(tabela);
        if (linha && t != defs.constEnd())
            for (int i = 0; i < t->fields.size(); ++i)
                l.insert(t->fields[i].name.toUpper(), linha->value(i));
        memorial << l;
    }
    return memorial;
}

// A row of a table as the boxes' rules read it (caixas::Linha_Do_Memorial): its columns found once
// by name, the row the one `atual` points to.
derivados::Campo linhaDasCaixas(const caixas::Colunas& colunas, const QList<Value>* const& atual,
                                const QList<QHash<QString, Value>>& memorial) {
    return caixas::Linha_Do_Memorial(
        [&colunas, &atual](const char* nome) {
            const int i = colunas(nome);
            return i >= 0 ? (*atual)[i] : Value();
        },
        [&colunas](const char* nome) { return colunas(nome) >= 0; }, memorial);
}

caixas::Colunas colunasDe(const dao::TableDef& t) {
    QStringList nomes;
    for (const dao::FieldDef& f : t.fields)
        nomes << f.name;
    return caixas::Colunas(nomes);
}

// The first row of the file naming a row (core/referencias) that the file does not carry, on
// whatever road: the import replaces the database's memorials, so the file alone must hold what
// its rows name. Told as the file's row and what it lacks.
std::optional<Recusa> referenciasDoArquivo(const ArquivoLido& a, const Definicoes& defs) {
    for (const referencias::Referencia& r : referencias::Todas()) {
        const auto nomeia = defs.constFind(QLatin1String(r.tabela));
        const auto guarda = defs.constFind(QLatin1String(r.referida));
        if (nomeia == defs.cend() || guarda == defs.cend()) continue;
        const int coluna = posicao(*nomeia, QLatin1String(r.coluna));
        const int codigo = posicao(*guarda, QLatin1String(r.colunaReferida));
        if (coluna < 0 || codigo < 0) continue;
        // The rest of the named key (a raw material or a product), when it has one.
        const int tambemNomeia = r.tambem ? posicao(*nomeia, QLatin1String(r.tambem)) : -1;
        const int tambemGuarda = r.tambem ? posicao(*guarda, QLatin1String(r.tambem)) : -1;
        if (r.tambem && (tambemNomeia < 0 || tambemGuarda < 0)) continue;
        const auto chave = [](const QList<Value>& l, int c, int t) {
            return std::make_pair(numero(l[c]), t < 0 ? QString() : l[t].toString().trimmed());
        };
        QSet<std::pair<double, QString>> guardados;
        for (const QList<Value>* l : linhasDa(a, guarda->name))
            if (numerico((*l)[codigo])) guardados.insert(chave(*l, codigo, tambemGuarda));
        for (const QList<Value>* l : linhasDa(a, nomeia->name)) {
            const Value& v = (*l)[coluna];
            if (!numerico(v) || !r.faixa.contem(numero(v)) || guardados.contains(chave(*l, coluna, tambemNomeia)))
                continue;
            const Tabela& t = *nomeia;
            return Recusa{t.name, t.fields[coluna].name, l, false, false,
                          referencias::Recusa_Do_Arquivo(r, [&](const char* nome) { return campoDe(t, *l, nome); })};
        }
    }
    return std::nullopt;
}

// The road of the file's memorial (core/situacao.h): the short one when its request row names a
// company situation, else the inventory and the sections its questionnaire answers ask for; the
// whole road for a file without that row (refused for it later).
int secoesDoArquivo(const ArquivoLido& a, const Definicoes& defs) {
    const auto quest = defs.constFind(QStringLiteral("EMPRSQUEST"));
    if (quest == defs.constEnd()) return kEstradaInteira;
    const QList<Value>* respostas = primeiraLinha(a, quest->name);
    if (!respostas) return kEstradaInteira;
    const auto valor = [&](const QString& coluna) {
        const int i = posicao(*quest, coluna);
        return i >= 0 && i < respostas->size() ? (*respostas)[i] : Value();
    };
    return Estrada_Das_Respostas(
        [&](int n) { return valor(QStringLiteral("SQUEST%1").arg(n, 2, 10, QLatin1Char('0'))); },
        valor(QStringLiteral("NSITCA")), quest->secoesDasPerguntas);
}

// The first value of the file that no window writes, or the first memorial row it lacks.
std::optional<Recusa> foraDasRegras(const ArquivoLido& a, const Definicoes& defs,
                                    const std::function<void()>& vivo) {
    Pulsos pulso(vivo);
    // The company row: the first row of EMPRS, whose key and date the memorial's rows share.
    const Tabela& empresas = *defs.constFind(QStringLiteral("EMPRS"));
    const QList<Value>& empresa = *primeiraLinha(a, QStringLiteral("EMPRS"));
    const Value nmuncp = empresa[posicao(empresas, QStringLiteral("NMUNCP"))];
    const Value nseqnc = empresa[posicao(empresas, QStringLiteral("NSEQNC"))];
    const int cadastro = posicao(empresas, QStringLiteral("ACADST"));
    const QDate data = cadastro >= 0 && empresa[cadastro].kind() == Value::Kind::Date
                           ? empresa[cadastro].rawDate().date()
                           : QDate();

    for (const QString& t : tabelasMestras())
        if (defs.contains(t) && !primeiraLinha(a, t)) return Recusa{t, QString()};
    // The boxes' rules read, past a row's own columns, the memorial's company, inventory and
    // request rows, and the reference tables of the importing database.
    const QList<QHash<QString, Value>> memorial = memorialDe(a, defs);
    std::optional<caixas::Referencias_De> referencias;
    if (empresas.bancoDeReferencia) referencias.emplace(*empresas.bancoDeReferencia);
    // The request's row, whose boxes its window judges as typed only: the registration number it
    // asks for (not of a new establishment) is judged by its boxes before it is compared as the
    // memorial's key; the object is the renewal the window selects and writes back, whatever the
    // row stored (a value derived, as the activity's description below). Its purposes and
    // situation are judged by their boxes with the row.
    const Tabela& quest = *defs.constFind(QStringLiteral("EMPRSQUEST"));
    const QList<Value>& questionario = *primeiraLinha(a, quest.name);
    // The boxes of the windows the memorial's road reaches: the rows of a section off the road (which
    // the export does not write) are kept as the file brings them, judged when the road reaches
    // them again.
    const int secoes = secoesDoArquivo(a, defs);
    const auto naEstrada = [secoes](const caixas::Caixa* c) {
        return Na_Estrada(Secao_Da_Janela(QString::fromUtf8(c->janela)), secoes);
    };
    const auto resposta = [&](const char* campo) {
        const int i = posicao(quest, QLatin1String(campo));
        return i >= 0 && numerico(questionario[i]) ? numero(questionario[i]) : 0.0;
    };
    const auto numeroDoCadastro = [&]() -> std::optional<Recusa> {
        const caixas::Colunas colunas = colunasDe(quest);
        const QList<Value>* atual = &questionario;
        const derivados::Campo campo = linhaDasCaixas(colunas, atual, memorial);
        if (resposta("NESTBLNOVO") != 1 && resposta("NEDIFCEXIST") != 2)
            for (const auto& [i, c] : quest.caixas) {
                const QString& nome = quest.fields[i].name;
                if (c->tipo != caixas::Tipo::Numero ||
                    (nome != QLatin1String("NMUNCP") && nome != QLatin1String("NSEQNC")))
                    continue;
                if (const auto m = caixas::Conferir(*c, caixas::Mostrar(*c, questionario[i]), campo))
                    return Recusa{quest.name, nome, &questionario, false, false,
                                  caixas::Recusa_No_Arquivo(*c, caixas::Linha(quest.name, campo), *m)};
            }
        const int objeto = posicao(quest, QStringLiteral("DOBJTO"));
        if (objeto >= 0 &&
            !mesmoValor(questionario[objeto], Value(QString::fromUtf8(regras_cadastro::kRenovacao))))
            return Recusa{quest.name, quest.fields[objeto].name, &questionario, false, true};
        return std::nullopt;
    };
    for (const Secao& s : a.secoes) {
        const Tabela& t = *defs.constFind(s.tabela);
        // The memorial's key: the municipality and the sequence of every row are the company row's.
        const int chave = posicao(t, QStringLiteral("NMUNCP"));
        const int sequencia = posicao(t, QStringLiteral("NSEQNC"));
        // The row the boxes judge, made once for the table, its columns found once by name.
        const QList<Value>* atual = nullptr;
        const caixas::Colunas colunas = colunasDe(t);
        const derivados::Campo campo = linhaDasCaixas(colunas, atual, memorial);
        const QList<bool> declarado = declarados(t);
        // The fields that are never Null: the table's and the rules' required ones.
        QList<bool> semNulo(t.fields.size(), false);
        for (int i : t.obrigatorios)
            semNulo[i] = true;
        for (const RegraCampo& r : t.regras)
            semNulo[r.campo] = semNulo[r.campo] || r.regra.obrigatorio;
        // The table's boxes of the windows on the road, found once for its rows.
        QList<std::pair<int, const caixas::Caixa*>> caixasNaEstrada;
        for (const auto& [i, c] : t.caixas)
            if (naEstrada(c)) caixasNaEstrada.append({i, c});
        for (const QList<Value>& l : s.linhas) {
            pulso();
            atual = &l;
            if (&l == &questionario)
                if (const auto r = numeroDoCadastro()) return r;
            if (chave >= 0 && !mesmoValor(l[chave], nmuncp))
                return Recusa{s.tabela, t.fields[chave].name, &l};
            if (sequencia >= 0 && !mesmoValor(l[sequencia], nseqnc))
                return Recusa{s.tabela, t.fields[sequencia].name, &l};
            for (int i : t.primaria)
                if (numerico(l[i]) && std::floor(numero(l[i])) != numero(l[i]))
                    return Recusa{s.tabela, t.fields[i].name, &l};
            // An empty value of a declared box is left to its box.
            for (const RegraCampo& r : t.regras)
                if (!(declarado[r.campo] && vazio(l[r.campo])) && !segueRegra(r, l[r.campo], data))
                    return Recusa{s.tabela, t.fields[r.campo].name, &l};
            for (const auto& [i, c] : caixasNaEstrada) {
                if (const auto m = caixas::Conferir_Guardado(*c, l[i], campo))
                    return Recusa{s.tabela, t.fields[i].name, &l, false, false,
                                  caixas::Recusa_No_Arquivo(*c, caixas::Linha(s.tabela, campo), *m)};
            }
            // An empty box its window takes, where no window stores Null (it stores 0 for it, or
            // never leaves it empty): no window writes the file as it is.
            for (const auto& [i, c] : caixasNaEstrada)
                if (semNulo[i] && vazio(l[i]))
                    return Recusa{s.tabela, t.fields[i].name, &l, false, false, {}, true};
        }
    }

    // The rules over rows, for the windows on the road alone, as the judge reads them.
    if (const auto r = referenciasDoArquivo(a, defs)) return r;
    if (const auto r = destinosDosResiduos(a, defs, secoes)) return r;
    if (const auto r = linhasDasListas(a, defs, secoes)) return r;
    if (const auto r = valoresDosDespejos(a, defs, secoes)) return r;
    if (const auto r = classesDosRios(a, defs, secoes)) return r;
    if (const auto r = linhasSanitarias(a, defs, secoes)) return r;
    // What the request window writes back in the company row: the micro-enterprise answer, and the
    // description of an activity it finds (one it does not find it shows empty, to be chosen again).
    {
        const int micro = posicao(empresas, QStringLiteral("SMICROEMPRS"));
        const int epp = posicao(quest, QStringLiteral("SMICROEPP"));
        if (micro >= 0 && epp >= 0) {
            const bool sim = numerico(questionario[epp]) && numero(questionario[epp]) != 0; // a yes/no
            if (!mesmoValor(empresa[micro], Value(sim ? QStringLiteral("S") : QStringLiteral("N"))))
                return Recusa{empresas.name, empresas.fields[micro].name, &empresa};
        }
        const int codigo = posicao(empresas, QStringLiteral("CIBGE"));
        const int descricao = posicao(empresas, QStringLiteral("DATIVD"));
        if (codigo >= 0 && descricao >= 0 && numerico(empresa[codigo])) {
            const auto it = empresas.atividades.constFind(qint64(numero(empresa[codigo])));
            const Value& d = empresa[descricao];
            if (it != empresas.atividades.cend() &&
                (d.kind() != Value::Kind::Text || QString(d.rawText()).trimmed() != *it))
                return Recusa{empresas.name, empresas.fields[descricao].name, &empresa, false, true};
        }
    }
    // A saved registration (the company named) has its answer on the sanitary sewage: the
    // discharge 999901 it writes.
    const int razao = posicao(empresas, QStringLiteral("DRAZAOSOCIL"));
    if (razao >= 0 && empresa[razao].kind() == Value::Kind::Text &&
        !QString(empresa[razao].rawText()).remove(QChar(0xA0)).trimmed().isEmpty() &&
        defs.contains(QStringLiteral("AGUA"))) {
        const Tabela& agua = *defs.constFind(QStringLiteral("AGUA"));
        const int processo = posicao(agua, QStringLiteral("NPROCS"));
        bool temEsgoto = false;
        for (const Secao& s : a.secoes)
            if (s.tabela == agua.name)
                for (const QList<Value>& l : s.linhas)
                    temEsgoto = temEsgoto || (numerico(l[processo]) && numero(l[processo]) == 999901);
        if (!temEsgoto) return Recusa{agua.name, QString()};
    }
    return std::nullopt;
}

// The size of the file the export writes of what a file brings: a section line per table, each
// value as the export writes it followed by its separator, a line end after each row (one byte
// per character: every character a value holds is one of Windows-1252).
qint64 tamanhoExportado(const ArquivoLido& a, const std::function<void()>& vivo) {
    Pulsos pulso(vivo);
    qint64 n = 0;
    for (const Secao& s : a.secoes) {
        n += s.tabela.size() + 4; // "[", "]", CR LF
        for (const QList<Value>& l : s.linhas) {
            pulso();
            for (const Value& v : l) {
                const auto texto = textoValor(v);
                n += (texto ? texto->size() : 0) + 1;
            }
            n += 2;
        }
    }
    return n;
}

// The value as the export writes it back and the import reads it again, which is what the import
// keeps: the export trims a text (one of blanks is written as Null, and so read), writes
// its line breaks as CR LF and a number with 15 significant digits. nullopt when what it writes
// back reads as another value: a text that becomes the word "Null", or one a line break widens past
// its field. token is the one the value was read from.
std::optional<Value> comoReexportado(const QString& token, const Value& v, const dao::FieldDef& campo) {
    switch (v.kind()) {
    case Value::Kind::Text: {
        // Written back as read: no blank at an end, no line break, not the word "Null", no character
        // the file cannot carry (a declared box's text read for its box to judge, textoDaCaixa).
        const QString& t = v.rawText();
        if (!t.isEmpty() && t.front() != QLatin1Char(' ') && t.back() != QLatin1Char(' ') &&
            !t.contains(QLatin1Char('\r')) && !t.contains(QLatin1Char('\n')) && t != QLatin1String("Null") &&
            sys::transferableText(t))
            return v;
        break;
    }
    case Value::Kind::Double:
    case Value::Kind::Currency: {
        // Up to 15 digits come back from the 15 significant digits the export writes.
        if (std::count_if(token.cbegin(), token.cend(), [](QChar c) { return c.isDigit(); }) <= 15) return v;
        break;
    }
    default:
        return v; // written back as it was read
    }
    const auto texto = textoValor(v);
    if (!texto) return std::nullopt;
    auto relido = Valor_Campo_SQL(*texto, campo);
    if (!relido || (relido->isNull() && !semValorNoArquivo(v))) return std::nullopt;
    return relido;
}

// The text of a token that holds a character no stored text may hold (a tab, another control
// character), where a window types the column: read as it stands, for its box to refuse it in its
// window's words (foraDasRegras), or to take it as no value when it is only blanks. nullopt for
// another column, or one the text does not fit: the file is damaged.
std::optional<Value> textoDaCaixa(const QString& tabela, const QString& token, const dao::FieldDef& campo) {
    if (campo.type != dao::FieldType::Text && campo.type != dao::FieldType::Memo) return std::nullopt;
    if (!caixas::Da_Coluna(tabela, campo.name)) return std::nullopt;
    const QString t = Restaurar_Quebras(token);
    if (campo.type == dao::FieldType::Text && campo.size > 0 && t.size() > campo.size) return std::nullopt;
    return Value(t);
}

// A token without the blanks at its ends ("Null" for one of blanks only).
QString semBrancos(const QString& token) {
    qsizetype i = 0, f = token.size();
    while (i < f && token[i] == QLatin1Char(' '))
        ++i;
    while (f > i && token[f - 1] == QLatin1Char(' '))
        --f;
    return i == f ? QStringLiteral("Null") : token.mid(i, f - i);
}

// A value read from the file that its export would write back otherwise, where it stands.
struct Reescrito {
    qsizetype secao, linha;
    int campo;
    Value lido;
};

} // namespace

namespace {
ArquivoLido lerSemLinha(const QByteArray& bytes, const Definicoes& defs, const Progresso& progresso) {
    ArquivoLido a;
    a.nmuncp = a.nseqnc = a.ccgc = QStringLiteral("Null");
    const QStringList linhas = linhasDoArquivo(sys::fromCp1252(bytes));
    if (linhas.isEmpty()) {
        a.veredito = ArquivoLido::Vazio;
        return a;
    }
    // The export ends every line with its line end: a file without it was cut short.
    bool danificado = !bytes.endsWith("\r\n");
    bool temEmpresa = false;
    QList<Reescrito> reescritos;         // values kept as the export writes them back
    std::optional<Reescrito> outroValor; // the first it would write back as another value
    // The first token the export never writes: with a blank at either end, a text of blanks of
    // other kinds only (line breaks, tabs: written "Null"), a text holding a character the file
    // does not carry (textoDaCaixa). The value is judged as its box shows it (a number without the
    // blanks), then the file refused.
    std::optional<Reescrito> comBrancos;
    const dao::TableDef* atual = nullptr;
    qsizetype lidas = 0;
    for (const QString& linha : linhas) {
        if (progresso && (++lidas % kLinhasPorAviso) == 0) progresso(double(lidas) / double(linhas.size()));
        if (linha.startsWith(QLatin1Char('['))) {
            const QString nome = linha.mid(1, linha.size() - 2);
            auto it = defs.constFind(nome);
            if (!linha.endsWith(QLatin1Char(']')) || it == defs.constEnd()) {
                danificado = true;
                break;
            }
            atual = &it.value();
            a.secoes.append(Secao{nome, {}});
            continue;
        }
        if (!atual || !linha.endsWith(kSeparador)) {
            danificado = true;
            break;
        }
        const bool empresa = !temEmpresa && atual->name == QLatin1String("EMPRS");
        gRegistroArq = linha;
        gPosicaoArq = 0;
        QList<Value> valores;
        valores.reserve(atual->fields.size());
        for (const dao::FieldDef& f : atual->fields) {
            Proximo_Campo();
            if (empresa) {
                if (f.name == QLatin1String("NMUNCP"))
                    a.nmuncp = gCampoArq;
                else if (f.name == QLatin1String("NSEQNC"))
                    a.nseqnc = gCampoArq;
            }
            const bool texto = f.type == dao::FieldType::Text || f.type == dao::FieldType::Memo;
            bool brancos = gCampoArq.startsWith(QLatin1Char(' ')) || gCampoArq.endsWith(QLatin1Char(' ')) ||
                           (texto && Texto_Em_Branco(gCampoArq));
            auto v = Valor_Campo_SQL(brancos && !texto ? semBrancos(gCampoArq) : gCampoArq, f);
            // A character no stored text may hold, in a box's column: its box judges it first.
            bool paraACaixa = false;
            if (!v && texto) {
                v = textoDaCaixa(atual->name, gCampoArq, f);
                paraACaixa = brancos = true;
            }
            if (!v) {
                danificado = true;
                a.tabela = atual->name;
                a.campo = f.name;
                a.registro = valores;
                break;
            }
            const Reescrito onde{a.secoes.size() - 1, a.secoes.last().linhas.size(), int(valores.size()), *v};
            if (brancos && !comBrancos) comBrancos = onde;
            if (const auto relido = comoReexportado(gCampoArq, *v, f); !relido) {
                if (!outroValor && !paraACaixa) outroValor = onde;
            } else if (!(*relido == *v)) {
                reescritos << onde;
                v = relido;
            }
            if (empresa && f.name == QLatin1String("CCGC")) a.ccgc = cnpj14(*v);
            valores << *v;
        }
        if (danificado || Sobra_Na_Linha()) {
            danificado = true;
            break;
        }
        if (empresa) temEmpresa = true;
        a.secoes.last().linhas.append(std::move(valores));
        ++a.linhas;
    }
    gRegistroArq.clear();
    gPosicaoArq = 0;
    // The checks below walk every row again: the progress stays where the reading left it.
    const double lido = linhas.isEmpty() ? 1.0 : double(lidas) / double(linhas.size());
    std::function<void()> vivo;
    if (progresso) vivo = [&] { progresso(lido); };
    // The export writes the section of every table, also of one without rows.
    for (auto it = defs.constBegin(); it != defs.constEnd() && !danificado; ++it)
        danificado = std::none_of(a.secoes.cbegin(), a.secoes.cend(),
                                  [&](const Secao& s) { return s.tabela == it.key(); });
    if (!temEmpresa || a.nmuncp == QLatin1String("Null") || a.nseqnc == QLatin1String("Null")) {
        a.veredito = ArquivoLido::Danificado;
        return a;
    }
    // A CNPJ its box refuses is refused by the box's declared rule, in the window's words.
    if (danificado) {
        a.veredito = ArquivoLido::Danificado;
        return a;
    }
    // The rows as the file writes them: one the inserts would refuse is damage.
    const auto trocar = [&] {
        for (Reescrito& r : reescritos)
            std::swap(a.secoes[r.secao].linhas[r.linha][r.campo], r.lido);
    };
    trocar();
    auto recusada = linhaRecusada(a, defs, vivo);
    if (recusada) a.registro = *recusada->linha;
    trocar();
    if (recusada) {
        a.veredito = ArquivoLido::Danificado;
        a.tabela = recusada->tabela;
        a.campo = recusada->campo;
        a.repetido = recusada->repetido;
        return a;
    }
    // The rows as the export writes them back: two codes that are one once trimmed, a required
    // text of blanks (of a declared box: its box's verdict, below).
    if (!reescritos.isEmpty()) recusada = linhaRecusada(a, defs, vivo, true);
    if (recusada) {
        a.veredito = ArquivoLido::NaoAceito;
        a.tabela = recusada->tabela;
        a.campo = recusada->campo;
        a.registro = *recusada->linha;
        return a;
    }
    if (progresso) progresso(1.0);
    if (const auto recusa = foraDasRegras(a, defs, vivo)) {
        a.veredito = recusa->formato ? ArquivoLido::Danificado : ArquivoLido::NaoAceito;
        a.tabela = recusa->tabela;
        a.campo = recusa->campo;
        a.derivado = recusa->derivado;
        a.motivo = recusa->motivo;
        if (recusa->linha) a.registro = *recusa->linha;
        return a;
    }
    // A value the export would write back as another.
    if (outroValor) {
        const Secao& s = a.secoes[outroValor->secao];
        a.veredito = ArquivoLido::NaoAceito;
        a.tabela = s.tabela;
        a.campo = defs.constFind(s.tabela)->fields[outroValor->campo].name;
        a.registro = s.linhas[outroValor->linha];
        return a;
    }
    // A blank at either end of a value the rules took: the memorial could not be exported as it came.
    if (comBrancos) {
        const Secao& s = a.secoes[comBrancos->secao];
        a.veredito = ArquivoLido::Danificado;
        a.tabela = s.tabela;
        a.campo = defs.constFind(s.tabela)->fields[comBrancos->campo].name;
        a.registro = s.linhas[comBrancos->linha];
        return a;
    }
    if (const qint64 tamanho = tamanhoExportado(a, vivo); tamanho > kLimiteArquivo) {
        a.veredito = ArquivoLido::GrandeDemais;
        a.tamanho = tamanho;
        return a;
    }
    a.veredito = ArquivoLido::Aceito;
    return a;
}
} // namespace

QString Linha_Do_Memorial(const QString& tabela, const std::function<Value(const QString&)>& campo) {
    const auto numero = [&](const char* nome) {
        const Value v = campo(QLatin1String(nome));
        return v.isEmptyOrNull() ? QString() : rt::Str(v);
    };
    const QString despejo = QStringLiteral("despejo %1/%2").arg(numero("NPROCS"), numero("NPROCSIDENT"));
    if (tabela == QLatin1String("AGUABALNCHIDRC") || tabela == QLatin1String("AGUABALNCCOMPM"))
        return numero("NRECRSHIDRC").isEmpty() ? QString() : QStringLiteral("linha %1").arg(numero("NRECRSHIDRC"));
    if (tabela == QLatin1String("AGUA") || tabela == QLatin1String("AGUATRATM"))
        return numero("NPROCS").isEmpty() ? QString() : despejo;
    if (tabela == QLatin1String("AGUAPOLNT"))
        return numero("NPOLNT").isEmpty() ? QString()
                                          : QStringLiteral("parâmetro %1 do %2").arg(numero("NPOLNT"), despejo);
    return QString();
}

ArquivoLido lerArquivo(const QByteArray& bytes, const Definicoes& defs, const Progresso& progresso) {
    const sys::IniSnapshot separadores; // every number of the file read with the same separators
    ArquivoLido a = lerSemLinha(bytes, defs, progresso);
    if (a.registro.isEmpty()) return a;
    const auto t = defs.constFind(a.tabela);
    if (t == defs.cend()) return a;
    a.linha = Linha_Do_Memorial(a.tabela, [&](const QString& nome) {
        const int i = posicao(*t, nome);
        return i >= 0 && i < a.registro.size() ? a.registro[i] : Value::null();
    });
    return a;
}

qint64 Memoriais_Nao_Exportados(dao::Database& banco) {
    dao::Recordset rs = banco.OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM EMPRS WHERE CSITCA IS NULL OR CSITCA <> ?"), {Value(kExportado)},
        dao::dbOpenForwardOnly);
    return rs.Fields(0).toLongLong();
}

QString Aviso_Nao_Exportados(qint64 naoExportados) {
    const QString quantos = naoExportados == 1 ? QStringLiteral("1 memorial ainda não exportado")
                                               : QStringLiteral("%1 memoriais ainda não exportados").arg(naoExportados);
    return QStringLiteral("Há %1 neste banco de dados: a importação substitui todos os memoriais dele. Exporte "
                          "antes o que quiser guardar.")
        .arg(quantos);
}

void Limpar_Base(dao::Database& banco) {
    // The tables by name, as the table definitions walk them; their fields are not needed.
    QStringList nomes;
    dao::Recordset rs = banco.OpenRecordset(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                       "ESCAPE '\\' ORDER BY name COLLATE NOCASE"),
        {}, dao::dbOpenForwardOnly);
    for (; !rs.EOF_(); rs.MoveNext())
        nomes << rs.Fields(0).toString();
    for (const QString& nome : nomes) {
        if (listaManter().contains(nome)) continue;
        QString sql;
        if (nome == QLatin1String("DICNRDESPJ"))
            sql = QStringLiteral("DELETE FROM DICNRDESPJ WHERE NDESPJ % 100 >= 90 AND NDESPJ % 100 < 99");
        else if (nome == QLatin1String("DICNRTRATM"))
            sql = QStringLiteral("DELETE FROM DICNRTRATM WHERE CAST(NTRATM AS TEXT) LIKE '9%'");
        else if (nome == QLatin1String("DICNRDISPSFINAL"))
            sql = QStringLiteral("DELETE FROM DICNRDISPSFINAL WHERE CAST(NDISPSFINAL AS TEXT) LIKE '9%'");
        else
            sql = QStringLiteral("DELETE FROM ") + aspas(nome);
        banco.Execute(sql, {}, dao::dbFailOnError);
    }
}

void Insercao::inserir(const ArquivoLido& arquivo, const Progresso& progresso) {
    qsizetype feitas = 0;
    for (const Secao& s : arquivo.secoes) {
        if (s.linhas.isEmpty()) continue;
        std::shared_ptr<dao::PreparedStatement>& cmd = comandos_[s.tabela];
        if (!cmd) {
            const dao::TableDef& def = *defs_.constFind(s.tabela);
            QStringList cols, marcas;
            for (const dao::FieldDef& f : def.fields) {
                cols << aspas(f.name);
                marcas << QStringLiteral("?");
            }
            cmd = banco_.Prepare(QStringLiteral("INSERT INTO ") + aspas(def.name) + QLatin1Char('(') +
                                 cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                 marcas.join(QLatin1Char(',')) + QLatin1Char(')'));
        }
        for (const QList<Value>& l : s.linhas) {
            cmd->Execute(l, dao::dbFailOnError);
            if (progresso && (++feitas % kLinhasPorAviso) == 0)
                progresso(double(feitas) / double(qMax<qsizetype>(arquivo.linhas, feitas)));
        }
    }
    if (progresso) progresso(1.0);
    // Master rows, checked here when the connection does not enforce them row by row.
    for (const Secao& s : arquivo.secoes) {
        if (s.linhas.isEmpty()) continue;
        dao::Recordset rs =
            banco_.OpenRecordset(QStringLiteral("SELECT \"table\" FROM pragma_foreign_key_check(?) LIMIT 1"),
                                 {s.tabela}, dao::dbOpenForwardOnly);
        if (!rs.EOF_())
            throw dao::DaoError(
                dao::errNoMaster,
                QStringLiteral("You cannot add or change a record because a related record is "
                               "required in table '%1'. (FOREIGN KEY constraint)")
                    .arg(s.tabela));
    }
    if (progresso) progresso(1.0);
    // The memorial's status is what its rows make it, as the chooser's "Tela inicial" would write
    // it. A memorial the judge finds complete whose file says it is not (0, or no status) is one
    // no export writes (it judges first): refused as a value derived from the others. A file saying
    // complete of a memorial today's judge finds incomplete (a rule added since it was exported)
    // is taken, marked incomplete, for the windows to complete it.
    for (const Secao& s : arquivo.secoes) {
        if (s.tabela != QLatin1String("EMPRS") || s.linhas.isEmpty()) continue;
        const Tabela& t = *defs_.constFind(s.tabela);
        const QList<Value>& empresa = s.linhas.first();
        const qint32 n = qint32(empresa[posicao(t, QStringLiteral("NMUNCP"))].toLongLong());
        const double seq = empresa[posicao(t, QStringLiteral("NSEQNC"))].toDouble();
        // Its boxes were judged as the file was read (a row one refuses refuses the file).
        const bool incompleto = !Lacunas_Memorial(banco_, n, seq, true).isEmpty();
        const int situacao = posicao(t, QStringLiteral("CSITCA"));
        if (situacao >= 0 && Situacao_Verificada(empresa[situacao], incompleto) == kCompleto) {
            Recusado r;
            r.lido.veredito = ArquivoLido::NaoAceito;
            r.lido.tabela = s.tabela;
            r.lido.campo = t.fields[situacao].name;
            r.lido.registro = empresa;
            r.lido.derivado = true;
            throw r;
        }
        Gravar_Situacao_Verificada(banco_, n, seq, incompleto);
        break;
    }
}

namespace {
std::function<void()>& pausaImportacao() {
    static std::function<void()> pausa;
    return pausa;
}
} // namespace

void setPausaImportacao(std::function<void()> pausa) {
    pausaImportacao() = std::move(pausa);
}

namespace {
std::function<void(PontoConclusao)>& pausaConclusao() {
    static std::function<void(PontoConclusao)> pausa;
    return pausa;
}
} // namespace

void setPausaConclusao(std::function<void(PontoConclusao)> pausa) {
    pausaConclusao() = std::move(pausa);
}

Execucao::Execucao(dao::Database& banco, const Definicoes& defs) : banco_(banco), insercao_(banco, defs) {
    // The clearing empties whole tables: without row-by-row key enforcement the engine
    // truncates them at once. Master rows are checked after each file instead.
    dao::Recordset rs = banco_.OpenRecordset(QStringLiteral("PRAGMA foreign_keys"), {}, dao::dbOpenForwardOnly);
    chavesAntes_ = !rs.EOF_() && rs.Fields(0).toLongLong() != 0;
    banco_.Execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    try {
        execucao_.emplace(&banco_);
        retido_.emplace(*execucao_);
    } catch (...) {
        encerrar(); // the setting is put back however the run fails to begin
        throw;
    }
}

Execucao::~Execucao() {
    encerrar();
}

void Execucao::encerrar() noexcept {
    retido_.reset();
    execucao_.reset(); // undoes what was not committed
    // Set back once the transaction is over (inside one the setting cannot change).
    if (std::exchange(chavesAntes_, false) && banco_.isOpen()) {
        try {
            banco_.Execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        } catch (const dao::DaoError&) {
            // Only a closed or unusable connection refuses it; it enforces nothing then.
        }
    }
}

void Execucao::abandonar() noexcept {
    encerrar();
}

bool Execucao::viva() const {
    return execucao_ && execucao_->alive();
}

void Execucao::limpar() {
    try {
        Limpar_Base(banco_);
    } catch (...) {
        encerrar();
        throw;
    }
}

void Execucao::importar(const ArquivoLido& arquivo,
                        const std::function<void(const ArquivoLido&, Insercao&)>& inserir) {
    if (!viva())
        throw dao::DaoError(dao::errTransactionEnded,
                            QStringLiteral("The transaction was rolled back by the database after an earlier "
                                           "error; nothing was committed."));
    dao::Transaction transacao; // this file's, inside the run's; undone alone on an error
    if (inserir)
        inserir(arquivo, insercao_);
    else
        insercao_.inserir(arquivo);
    if (pausaImportacao()) pausaImportacao()();
    // A file gone from its folder meanwhile holds nothing the run writes: the run stops here.
    Exigir_Banco_Presente(banco_);
    transacao.commit();
    ++importados_;
}

bool Execucao::concluir() {
    if (importados_ == 0 || !viva()) {
        encerrar();
        return false;
    }
    try {
        if (pausaConclusao()) pausaConclusao()(PontoConclusao::AntesDoCommit);
        // Nothing is committed into a file that is no longer the folder's database.
        Exigir_Banco_Da_Pasta(banco_, false);
        execucao_->commit();
    } catch (...) {
        encerrar();
        throw;
    }
    encerrar();
    if (pausaConclusao()) pausaConclusao()(PontoConclusao::DepoisDoCommit);
    // The file may have left the folder between the engine's last look and its commit: the run is
    // then in that file, not in the folder's database, and is not reported done.
    Exigir_Banco_Da_Pasta(banco_, true);
    return true;
}

} // namespace transfer
