#include "transfer/importacao.h"

#include "core/cgccpf.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "transfer/formato.h"

#include <QSet>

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

} // namespace

Definicoes definicoesImportacao(dao::Database& banco) {
    Definicoes defs;
    const QStringList& nomes = tabelas();
    for (const dao::TableDef& t : banco.TableDefs())
        if (nomes.contains(t.name)) defs.insert(t.name, t);
    return defs;
}

ArquivoLido lerArquivo(const QByteArray& bytes, const Definicoes& defs) {
    ArquivoLido a;
    a.nmuncp = a.nseqnc = a.ccgc = QStringLiteral("Null");
    const QStringList linhas = linhasDoArquivo(sys::fromCp1252(bytes));
    if (linhas.isEmpty()) {
        a.veredito = ArquivoLido::Vazio;
        return a;
    }
    bool danificado = false;
    bool temEmpresa = false;
    Value nseqncEmpresa;
    const dao::TableDef* atual = nullptr;
    for (const QString& linha : linhas) {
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
        if (!atual) {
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
            auto v = Valor_Campo_SQL(gCampoArq, f);
            if (!v) {
                danificado = true;
                break;
            }
            if (empresa && f.name == QLatin1String("CCGC")) a.ccgc = cnpj14(*v);
            if (empresa && f.name == QLatin1String("NSEQNC")) nseqncEmpresa = *v;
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
    if (!temEmpresa || a.nmuncp == QLatin1String("Null") || a.nseqnc == QLatin1String("Null")) {
        a.veredito = ArquivoLido::Danificado;
        return a;
    }
    if (a.ccgc != QLatin1String("Null") && !Validar_CGCCPF(a.ccgc)) {
        a.veredito = ArquivoLido::CnpjInvalido;
        return a;
    }
    if (danificado) {
        a.veredito = ArquivoLido::Danificado;
        return a;
    }
    // Every row of the file belongs to the company row's memorial sequence.
    for (Secao& s : a.secoes) {
        const dao::TableDef& def = defs[s.tabela];
        int indice = -1;
        for (int i = 0; i < def.fields.size(); ++i)
            if (def.fields[i].name == QLatin1String("NSEQNC")) indice = i;
        if (indice < 0) continue;
        for (QList<Value>& l : s.linhas)
            l[indice] = nseqncEmpresa;
    }
    a.veredito = ArquivoLido::Aceito;
    return a;
}

void Limpar_Base(dao::Database& banco) {
    for (const dao::TableDef& t : banco.TableDefs()) {
        if (listaManter().contains(t.name)) continue;
        QString sql;
        if (t.name == QLatin1String("DICNRDESPJ"))
            sql = QStringLiteral("DELETE FROM DICNRDESPJ WHERE NDESPJ % 100 >= 90 AND NDESPJ % 100 < 99");
        else if (t.name == QLatin1String("DICNRTRATM"))
            sql = QStringLiteral("DELETE FROM DICNRTRATM WHERE CAST(NTRATM AS TEXT) LIKE '9%'");
        else if (t.name == QLatin1String("DICNRDISPSFINAL"))
            sql = QStringLiteral("DELETE FROM DICNRDISPSFINAL WHERE CAST(NDISPSFINAL AS TEXT) LIKE '9%'");
        else
            sql = QStringLiteral("DELETE FROM ") + aspas(t.name);
        banco.Execute(sql, {}, dao::dbFailOnError);
    }
}

void Insercao::inserir(const ArquivoLido& arquivo) {
    for (const Secao& s : arquivo.secoes) {
        if (s.linhas.isEmpty()) continue;
        std::shared_ptr<dao::PreparedStatement>& cmd = comandos_[s.tabela];
        if (!cmd) {
            const dao::TableDef& def = defs_[s.tabela];
            QStringList cols, marcas;
            for (const dao::FieldDef& f : def.fields) {
                cols << aspas(f.name);
                marcas << QStringLiteral("?");
            }
            cmd = banco_.Prepare(QStringLiteral("INSERT INTO ") + aspas(def.name) + QLatin1Char('(') +
                                 cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                 marcas.join(QLatin1Char(',')) + QLatin1Char(')'));
        }
        for (const QList<Value>& l : s.linhas)
            cmd->Execute(l, dao::dbFailOnError);
    }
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
}

} // namespace transfer
