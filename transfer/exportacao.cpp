#include "transfer/exportacao.h"

#include "core/banco.h"
#include "core/caixas.h"
#include "core/completude.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/situacao.h"
#include "core/unidade.h"
#include "platform/apppath.h"
#include "platform/busywork.h"
#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "transfer/formato.h"
#include "transfer/importacao.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <exception>
#include <optional>

namespace transfer {

namespace {

const QString kTitulo = QStringLiteral("VTQ");

QString aspas(const QString& nome) {
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// The table's primary-key columns, in key order.
QStringList chave(dao::Database& banco, const QString& tabela) {
    QStringList cols;
    dao::Recordset rs =
        banco.OpenRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"),
                            {tabela}, dao::dbOpenForwardOnly);
    for (; !rs.EOF_(); rs.MoveNext())
        cols << rs.Fields(0).rawText();
    return cols;
}

// The window and the field caption under which the user typed a stored value: where a value the
// file cannot carry, or its import would not take back the same, is named. A box a window declares
// (core/caixas) is named by its declaration; this table names the other fields and the
// memorial's key.
struct Campo {
    const char* tabela;
    const char* coluna;
    const char* janela;
    const char* rotulo;
};

const Campo kCampos[] = {
    {"AGUABALNCHIDRC", "DEPOCAMAXMA", "Balanço Hídrico", "Época (Vazão Máxima)"},
    {"AGUABALNCHIDRC", "DEPOCAMINMA", "Balanço Hídrico", "Época (Vazão Mínima)"},
    // The registration writes the discharge of the sanitary sewage with its answer.
    {"AGUA", "", "Informações Cadastrais", "Disposição dos Esgotos Sanitários"},
    {"RESDU", "CRESDU", "Resíduo", "Código"},
    {"SUGESTOES", "DRAZAOSOCIL", "Informações Cadastrais", "Razão Social"},
    {"SUGESTOES", "SUGESTAO", "Sugestões", "Sugestão"},
    {"EMPRS", "NBACIA", "Informações Cadastrais", "Bacia"},
    {"EMPRS", "NUGRHI", "Informações Cadastrais", "UGRHI"},
    {"EMPRS", "SMICROEMPRS", "Motivo da Solicitação", "É Micro Empresa (ME) ou Empresa de Pequeno Porte (EPP)?"},
    {"EMPRSINVNT", "CCLASFKESTRO", "Motivo da Solicitação", "Finalidade"},
    {"EMPRSQUEST", "DOBJTO", "Motivo da Solicitação", "Objeto da Solicitação"},
    {"EMPRSQUEST", "NESTBLNOVO", "Motivo da Solicitação", "Novo Estabelecimento"},
    {"EMPRSQUEST", "NEDIFCEXIST", "Motivo da Solicitação", "Edifício Existente"},
    {"EMPRSQUEST", "NAMPLC", "Motivo da Solicitação", "Ampliação"},
    {"EMPRSQUEST", "NREFRMMODFC", "Motivo da Solicitação", "Reforma ou Modificação"},
    {"EMPRSQUEST", "NEQUPMNOVO", "Motivo da Solicitação", "Novos Equipamentos"},
    {"EMPRSQUEST", "NSITCA", "Motivo da Solicitação", "Finalidade"},
    {"EMPRSQUEST", "SMICROEPP", "Motivo da Solicitação", "É Micro Empresa (ME) ou Empresa de Pequeno Porte (EPP)?"},
    {"MATRIPRIMAPRODT", "CMATRIPRIMA", "Matéria Prima", "Código"},
    {"MATRIPRIMAPRODT", "CUNIDDMEDDA", "Matéria Prima", "Unidade"},
    {"MAQNAEQUPM", "CFONTE", "Máquinas e Equipamentos", "Código"},
    {"MAQNAEQUPM", "NFONTEIDENT", "Máquinas e Equipamentos", "Id."},
    {"MAQNAEQUPM", "CUNIDDMEDDA", "Máquinas e Equipamentos", "Unidade da Potência"},
    {"MAQNAEQUPM", "CUNIDDMEDDA1", "Máquinas e Equipamentos", "Unidade da Capacidade"},
    {"COMBS", "NCOMBS", "Combustível", "Código"},
    {"COMBS", "NCOMBSIDENT", "Combustível", "Id."},
    {"COMBS", "CUNIDDMEDDA", "Combustível", "Unidade"},
    {"COMBSESTCG", "NCOMBS", "Combustível", "Código"},
    {"COMBSESTCG", "NCOMBSIDENT", "Combustível", "Id."},
    {"COMBSESTCG", "CESTCG", "Combustível", "Formas de Estocagem: Código"},
    {"COMBSESTCG", "CESTCGIDENT", "Combustível", "Formas de Estocagem: Id."},
    {"COMBSESTCG", "CUNIDDMEDDA", "Combustível", "Formas de Estocagem: Unidade"},
    {"AR", "NPROCS", "Fontes de Poluição do Ar", "Processo: Código"},
    {"AR", "NPROCSIDENT", "Fontes de Poluição do Ar", "Processo: Ident."},
    {"AR", "CFONTE", "Fontes de Poluição do Ar", "Fonte: Código"},
    {"AR", "CMATRIPRIMA", "Fontes de Poluição do Ar", "Material: Código"},
    {"AR", "NCHAMNIDENT", "Fontes de Poluição do Ar", "Chaminé"},
    {"ARECP", "NPROCS", "Fontes de Poluição do Ar", "Processo: Código"},
    {"ARECP", "NPROCSIDENT", "Fontes de Poluição do Ar", "Processo: Ident."},
    {"ARECP", "CFONTE", "Fontes de Poluição do Ar", "Fonte: Código"},
    {"ARECP", "NECP", "Fontes de Poluição do Ar", "Equipamento de Controle de Poluição: Código"},
    {"AGUABALNCHIDRC", "QCONSMMAXMA", "Balanço Hídrico", "Vazão Máxima (m³/dia)"},
    {"AGUABALNCHIDRC", "QCONSMMINMA", "Balanço Hídrico", "Vazão Mínima (m³/dia)"},
    {"AGUABALNCCOMPM", "NCLASS", "Balanço Hídrico", "Classe"},
    {"AGUA", "NPROCS", "Fontes de Poluição da Água  -  Efluentes Líquidos (Despejos)", "Despejo: Código"},
    {"AGUA", "NPROCSIDENT", "Fontes de Poluição da Água  -  Efluentes Líquidos (Despejos)", "Despejo: Ident."},
    {"AGUA", "QQ710", "Fontes de Poluição da Água  -  Efluentes Líquidos (Despejos)", "Q7,10(m³/d)"},
    {"AGUA", "QEXPNTQ710", "Fontes de Poluição da Água  -  Efluentes Líquidos (Despejos)", "Q7,10(m³/d): E"},
    {"AGUA", "QVAZAOLANCM", "Fontes de Poluição da Água  -  Efluentes Líquidos (Despejos)", "Lançam.(m³/d)"},
    {"AGUAPOLNT", "NPOLNT", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Parâmetro: Cód."},
    {"AGUAPOLNT", "IFORMAOBTNC", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Forma de Obtenção"},
    {"AGUAPOLNT", "ISINALCONCNBRUTA", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Concentração Bruto"},
    {"AGUAPOLNT", "QEXPNTCONCNBRUTA", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Concentração Bruto"},
    {"AGUAPOLNT", "CUNIDDMEDDA", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Unidade Bruto"},
    {"AGUAPOLNT", "ISINALCONCNFINAL", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Concentração Final"},
    {"AGUAPOLNT", "QEXPNTCONCNFINAL", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Concentração Final"},
    {"AGUAPOLNT", "CUNIDDMEDDA1", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Unidade Final"},
    {"AGUAPOLNT", "PEFICNTRATM", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Eficiência %"},
    {"AGUAPOLNT", "QCARGABRUTA", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Carga (Kg/d) Bruto"},
    {"AGUAPOLNT", "ISINALCARGABRUTA", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Carga (Kg/d) Bruto"},
    {"AGUAPOLNT", "QEXPNTCARGABRUTA", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Carga (Kg/d) Bruto"},
    {"AGUAPOLNT", "QCARGAFINAL", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Carga (Kg/d) Final"},
    {"AGUAPOLNT", "ISINALCARGAFINAL", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Carga (Kg/d) Final"},
    {"AGUAPOLNT", "QEXPNTCARGAFINAL", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "Carga (Kg/d) Final"},
    {"AGUATRATM", "NTRATM", "Fontes de Poluição da Água  -  Efluentes Líquidos (Tratamentos)", "Tratamento: Código"},
    {"AGUATRATM", "NSEQNCTRATM", "Fontes de Poluição da Água  -  Efluentes Líquidos (Tratamentos)", "SEQ"},
    {"RESDU", "NRESDUIDENT", "Resíduo", "Ident."},
    {"RESDUDESTN", "CRESDU", "Resíduo", "Código"},
    {"RESDUDESTN", "NRESDUIDENT", "Resíduo", "Ident."},
    {"RESDUDESTN", "QRESDU", "Resíduo", "Qtde gerada (t/ano)"},
};

// The window of each table's other fields, which are named by their column.
struct Janela {
    const char* tabela;
    const char* janela;
};

const Janela kJanelas[] = {
    {"EMPRS", "Informações Cadastrais"},
    {"EMPRSINVNT", "Informações Cadastrais"},
    {"EMPRSQUEST", "Motivo da Solicitação"},
    {"MATRIPRIMAPRODT", "Matéria Prima"},
    {"MAQNAEQUPM", "Máquinas e Equipamentos"},
    {"COMBS", "Combustível"},
    {"COMBSESTCG", "Combustível"},
    {"ARCHAMN", "Fontes de Poluição do Ar"},
    {"AR", "Fontes de Poluição do Ar"},
    {"ARECP", "Fontes de Poluição do Ar"},
    {"AGUABALNCHIDRC", "Balanço Hídrico"},
    {"AGUABALNCCOMPM", "Balanço Hídrico"},
    {"AGUA", "Fontes de Poluição da Água  -  Efluentes Líquidos (Despejos)"},
    {"AGUAPOLNT", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)"},
    {"AGUATRATM", "Fontes de Poluição da Água  -  Efluentes Líquidos (Tratamentos)"},
    {"RESDU", "Resíduo"},
    {"RESDUDESTN", "Resíduo"},
    {"ENTRG", "Entrega do Dossivar"},
    {"SUGESTOES", "Sugestões"},
};

// The window and the caption of a field of the row (its values by name): the field's caption (a
// questionnaire answer's, its question's number under "Questionário"), or an empty caption under
// its table's window for a value the window writes without a box (a date, a flag); none where no
// window writes the table.
std::optional<std::pair<QString, QString>> lugar(const QString& tabela, const QString& coluna,
                                                 const std::function<Value(const QString&)>& campo) {
    const auto janelaDa = [&](const char* janela) {
        // Raw materials and products share their table and their window, captioned by the half.
        if (tabela == QLatin1String("MATRIPRIMAPRODT") &&
            campo(QStringLiteral("IMATRIPRIMAPRODT")).toString() == QLatin1String("P"))
            return QStringLiteral("Produtos");
        if (tabela == QLatin1String("EMPRSQUEST") && coluna.startsWith(QLatin1String("SQUEST")))
            return QStringLiteral("Questionário");
        return QString::fromUtf8(janela);
    };
    // A box a window types is named by its declaration; the other fields by the table below. The
    // memorial's key, in any of its tables, is the registration number the request window types,
    // though the registration shows its municipality.
    const bool chave = coluna == QLatin1String("NMUNCP") || coluna == QLatin1String("NSEQNC");
    if (const caixas::Caixa* c = caixas::Da_Coluna(chave ? QStringLiteral("EMPRSQUEST") : tabela, coluna))
        return std::pair{janelaDa(c->janela), QString::fromUtf8(c->rotulo)};
    for (const Campo& c : kCampos)
        if (tabela == QLatin1String(c.tabela) && coluna == QLatin1String(c.coluna))
            return std::pair{janelaDa(c.janela), QString::fromUtf8(c.rotulo)};
    if (coluna.isEmpty()) return std::nullopt;
    if (tabela == QLatin1String("EMPRSQUEST") && coluna.startsWith(QLatin1String("SQUEST")))
        return std::pair{QStringLiteral("Questionário"), QStringLiteral("Pergunta %1").arg(coluna.mid(6).toInt())};
    for (const Janela& j : kJanelas)
        if (tabela == QLatin1String(j.tabela)) return std::pair{janelaDa(j.janela), QString()};
    return std::nullopt;
}

// The refusal of a value the file cannot carry, naming the window and the field the user knows
// (the window alone for a value it writes without a box; no table or column even where no window
// writes it).
CaractereInvalido caractereInvalido(const QString& tabela, const QString& coluna,
                                    const std::function<Value(const QString&)>& campo) {
    CaractereInvalido erro(tabela, coluna);
    const auto onde = lugar(tabela, coluna, campo);
    if (onde && !onde->second.isEmpty())
        erro.description =
            QStringLiteral("O campo \"%1\" da janela \"%2\" contém um caractere que não pode ser "
                           "gravado no arquivo de transferência. Corrija-o antes de exportar.")
                .arg(onde->second, onde->first);
    else if (onde)
        erro.description = QStringLiteral("Um valor da janela \"%1\" que não se digita em nenhuma caixa contém um "
                                          "caractere que não pode ser gravado no arquivo de transferência. Abra essa "
                                          "janela e confirme com \"OK\" para gravá-la de novo; depois exporte de "
                                          "novo.")
                               .arg(onde->first);
    else
        erro.description = QStringLiteral("O memorial guarda um valor que nenhuma janela deste programa grava e que "
                                          "contém um caractere que não pode ser gravado no arquivo de transferência.");
    return erro;
}

// The refusal of a value the import would not take back the same (coluna empty: of a row the
// memorial lacks), named as caractereInvalido names it.
ValorRecusado valorRecusado(const QString& tabela, const QString& coluna,
                            const std::function<Value(const QString&)>& campo) {
    if (tabela.isEmpty())
        return ValorRecusado(QStringLiteral("O memorial não pode ser gravado no arquivo de transferência: a "
                                            "importação deste programa não o aceitaria."));
    const auto onde = lugar(tabela, coluna, campo);
    // The row, where the window shows several of its table (a balance line, a discharge, a parameter).
    const QString linha = Linha_Do_Memorial(tabela, campo);
    const QString daLinha = linha.isEmpty() ? QString() : QStringLiteral(" (") + linha + QLatin1Char(')');
    if (coluna.isEmpty())
        return ValorRecusado(
            onde ? QStringLiteral("O campo \"%1\" da janela \"%2\" não foi preenchido. Preencha-o antes de "
                                  "exportar.")
                       .arg(onde->second, onde->first)
                 : QStringLiteral("Falta ao memorial um registro da tabela %1, sem o qual ele não pode ser "
                                  "gravado no arquivo de transferência.")
                       .arg(tabela));
    if (onde && onde->second.isEmpty())
        return ValorRecusado(QStringLiteral("Um valor da janela \"%1\"%2 que não se digita em nenhuma caixa não pode ser "
                                            "gravado no arquivo de transferência. Abra essa janela e confirme com "
                                            "\"OK\" para gravá-la de novo; depois exporte de novo.")
                                 .arg(onde->first, daLinha));
    return ValorRecusado(
        onde
            ? QStringLiteral("O campo \"%1\" da janela \"%2\"%3 contém um valor que não pode ser gravado no "
                             "arquivo de transferência. Corrija-o antes de exportar.")
                  .arg(onde->second, onde->first, daLinha)
            : QStringLiteral("O memorial guarda um valor que nenhuma janela deste programa grava e que não pode ser "
                             "gravado no arquivo de transferência."));
}

// The refusal of a value a window derives from another window's value (core/derivados) that is
// not what it derives (a memorial stored before the rule): the window, the row and what the user
// does there. Visiting the row's window and pressing "OK" writes the derived value.
ValorRecusado derivadoRecusado(const QString& tabela, const QString& coluna,
                               const std::function<Value(const QString&)>& campo) {
    const QString linha = Linha_Do_Memorial(tabela, campo);
    const auto onde = lugar(tabela, coluna, campo);
    const QString janela = onde ? onde->first : tabela;
    QString valor, acao;
    if (tabela == QLatin1String("AGUABALNCHIDRC")) {
        const bool uso = campo(QStringLiteral("NRECRSHIDRC")).toDouble() == 31;
        valor = uso ? QStringLiteral("O uso sanitário (%1)").arg(linha)
                    : QStringLiteral("O efluente sanitário (%1)").arg(linha);
        acao = uso ? QStringLiteral("calcula dos funcionários das Informações Cadastrais")
                   : QStringLiteral("calcula da vazão do esgoto sanitário");
        return ValorRecusado(QStringLiteral("%1 da janela \"%2\" não é o que essa janela %3. Abra a janela \"%2\": "
                                            "ela mostra o valor calculado e já vem em alteração; confirme com \"OK\" "
                                            "para gravá-lo e exporte de novo.")
                                 .arg(valor, janela, acao));
    }
    if (tabela == QLatin1String("AGUA"))
        return ValorRecusado(QStringLiteral("A vazão de lançamento do %1 da janela \"%2\" não é a que essa janela "
                                            "calcula das vazões do despejo. Abra esse despejo nessa janela com "
                                            "\"Alterar\" e confirme com \"OK\": a janela grava a vazão calculada. "
                                            "Depois exporte de novo.")
                                 .arg(linha, janela));
    const QString nome = coluna == QLatin1String("QCARGABRUTA")   ? QStringLiteral("A carga bruta")
                         : coluna == QLatin1String("QCARGAFINAL") ? QStringLiteral("A carga final")
                                                                  : QStringLiteral("A eficiência");
    return ValorRecusado(QStringLiteral("%1 do %2 da janela \"%3\" não é a que essa janela calcula das "
                                        "concentrações do parâmetro e das vazões do despejo. Abra esse parâmetro nessa "
                                        "janela com \"Alterar\" e confirme com \"OK\": a janela grava os valores "
                                        "calculados. Depois exporte de novo.")
                             .arg(nome, linha, janela));
}

std::function<void(PontoExportacao, const QString&)>& pausaExportacao() {
    static std::function<void(PontoExportacao, const QString&)> pausa;
    return pausa;
}

void pausar(PontoExportacao ponto, const QString& tabela = QString()) {
    if (pausaExportacao()) pausaExportacao()(ponto, tabela);
}

} // namespace

void setPausaExportacao(std::function<void(PontoExportacao, const QString&)> pausa) {
    pausaExportacao() = std::move(pausa);
}

void Anexar_Tabela(dao::Database& banco, const QString& tabela, qint64 nmuncp, double nseqnc,
                   QString& arquivo, const std::function<void()>& pulso, int secoes) {
    const dao::TableDef def = banco.GetTableDef(tabela);
    QStringList colunas;
    bool temChave = false;
    for (const dao::FieldDef& f : def.fields) {
        colunas << aspas(f.name);
        if (f.name == QLatin1String("NMUNCP")) temChave = true;
    }
    QStringList ordem;
    for (const QString& c : chave(banco, def.name))
        ordem << aspas(c);
    if (ordem.isEmpty()) ordem << QStringLiteral("rowid");
    QString sql = QStringLiteral("SELECT ") + colunas.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                  aspas(def.name);
    dao::Params params;
    if (temChave) {
        sql += QStringLiteral(" WHERE NMUNCP = ? AND NSEQNC = ?");
        params << Value(nmuncp) << Value(nseqnc);
        if (!Na_Estrada(Secao_Da_Tabela(def.name), secoes)) {
            // Off the road: only the sanitary sewage the registration writes and shows.
            if (def.name.compare(QLatin1String("AGUA"), Qt::CaseInsensitive) == 0) {
                sql += QStringLiteral(" AND NPROCS = ?");
                params << Value(qint64(999901));
            } else {
                sql += QStringLiteral(" AND 0");
            }
        }
    }
    sql += QStringLiteral(" ORDER BY ") + ordem.join(QLatin1Char(','));
    arquivo += QLatin1Char('[') + tabela + QStringLiteral("]\r\n");
    const int n = int(def.fields.size());
    // Row by row as the query steps (no copy of the table's rows first), letting events in every
    // 256 rows.
    qsizetype linha = 0;
    banco.ForEachRow(sql, params, [&](const dao::RowReader& rs) {
        if (pulso && ++linha % 256 == 0) pulso();
        // A field of the row by its name, for the message that names its window.
        const auto campo = [&](const QString& nome) {
            for (int i = 0; i < n; ++i)
                if (def.fields[i].name.compare(nome, Qt::CaseInsensitive) == 0) return rs.Field(i);
            return Value::null();
        };
        for (int i = 0; i < n; ++i) {
            const Value v = rs.Field(i);
            const auto texto = textoValor(v);
            if (!texto) throw caractereInvalido(tabela, def.fields[i].name, campo);
            // The word the format writes for no value, read as none by the import: a value other
            // than none or a blank text written so (the word typed into a box) would come back as
            // none (the whole file is read by the import before it is written).
            if (*texto == QLatin1String("Null") && !semValorNoArquivo(v) &&
                Valor_Campo_SQL(*texto, def.fields[i]).value_or(v).isNull())
                throw valorRecusado(tabela, def.fields[i].name, campo);
            arquivo += *texto;
            arquivo += kSeparador;
        }
        arquivo += QStringLiteral("\r\n");
    });
}

QByteArray Conteudo_Arquivo(dao::Database& banco, qint64 nmuncp, double nseqnc,
                            const std::function<void()>& progresso, const std::function<void()>& pulso) {
    const sys::IniSnapshot separadores; // every number of the file written with the same separators
    QSet<QString> existentes;
    for (const dao::TableDef& t : banco.TableDefs())
        existentes.insert(t.name);
    // The road of the memorial's answers; a memorial without its questionnaire row (which no file
    // can carry) is written whole.
    const int secoes = Secoes_Da_Estrada(banco, qint32(nmuncp), nseqnc);
    QString arquivo;
    for (const QString& tabela : tabelas()) {
        if (!existentes.contains(tabela)) continue; // exact name: another spelling is another table
        Anexar_Tabela(banco, tabela, nmuncp, nseqnc, arquivo, pulso, secoes);
        pausar(PontoExportacao::TabelaLida, tabela);
        if (progresso) progresso();
    }
    return sys::toCp1252(arquivo);
}

namespace {

// The memorial is no longer in the database (deleted since it was chosen).
struct MemorialAusente {};

// The database holds another memorial under the key than the one the user chose (Memorial_Mudou,
// core/banco.h): the words.
struct MemorialMudou {
    QString palavras;
};

// The transfer file took its name, but the memorial could not be marked exported: the status
// write or its commit failed (causa), and the status is as it was.
struct NaoMarcado {
    std::exception_ptr causa;
};

// The export of one moment of the memorial. One transaction holds the database for writing from
// the judgment of its rows to the status it writes: another program that wants to write waits for
// it, as for any writer (and this one waits for another program's save before it begins), so the
// tables are read as they stand at one moment and the status written is the export's. The file is
// written whole under a provisional name, takes its own name, and only then is the memorial
// marked exported and the transaction committed: a kill at any moment leaves either the file in
// place or the status as it was. The judgment is kept (committed) whatever the export meets before
// the file takes its name. Returns the memorial's gaps (nothing else done) or, with none, whether
// the export is complete; every failure is raised with the transaction ended, so that no box waits
// while the database is held.
QStringList Exportar_Momento(dao::Database& banco, const QString& pasta, qint64 nmuncp, double nseqnc,
                             const std::function<void()>& avancar, const std::function<void()>& pulso) {
    Exigir_Gravavel(banco);
    dao::Transaction momento(&banco);
    // The events the work lets in meanwhile run other windows' work: none of it ends this
    // transaction nor waits on a box while it is open (see TrabalhoLongo).
    const TrabalhoLongo retido(momento);
    if (!Memorial_Existe(banco, qint32(nmuncp), nseqnc)) throw MemorialAusente{};
    // Only the memorial the user chose is judged, exported and marked.
    if (gMemorialExp && gMemorialExp->nmuncp == qint32(nmuncp) && gMemorialExp->nseqnc == nseqnc) {
        const QString mudou = Memorial_Mudou(banco, *gMemorialExp, ObraMemorial::Exportacao);
        if (!mudou.isEmpty()) throw MemorialMudou{mudou};
    }
    // Judged now, whatever its stored status says (core/completude.h): the problems come before
    // the file is read back; a memorial the judge refuses is marked so, as the chooser's "Tela
    // inicial" marks it, and nothing is written.
    const QStringList lacunas = Lacunas_Memorial(banco, qint32(nmuncp), nseqnc);
    Gravar_Situacao_Verificada(banco, qint32(nmuncp), nseqnc, !lacunas.isEmpty());
    if (!lacunas.isEmpty()) {
        momento.commit();
        return lacunas;
    }
    // Named from the company's row of this moment, the one the file holds (another program may
    // have renamed the company since the memorial was chosen).
    gDrazaosocilExp = banco.OpenRecordset(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?"),
                                          {Value(nmuncp), Value(nseqnc)}, dao::dbOpenSnapshot)
                          .Fields(QStringLiteral("DRAZAOSOCIL"));
    const QString nome =
        nomeArquivo(gVersao.toString(), gDrazaosocilExp.toString(), gNmuncpExp.toString(), gNseqncExp.toString());
    const QString caminho = QDir(pasta).filePath(nome);
    std::optional<sys::WholeFile> arquivo;
    try {
        const QByteArray conteudo = Conteudo_Arquivo(banco, nmuncp, nseqnc, avancar, pulso);
        // Never a file its own import refuses: one past the import's limit is not written, nor one
        // its reading and rules refuse, nor one it would export again past the limit.
        const auto grandeDemais = [&](qint64 tamanho) {
            sys::FileError grande(sys::FileFault::TooLarge, rt::errPathFileAccess, caminho);
            grande.size = tamanho;
            grande.limit = kLimiteArquivo;
            return grande;
        };
        if (conteudo.size() > kLimiteArquivo) throw grandeDemais(conteudo.size());
        {
            const Definicoes defs = definicoesImportacao(banco);
            const ArquivoLido lido = lerArquivo(conteudo, defs, [&](double) { pulso(); });
            if (lido.veredito == ArquivoLido::GrandeDemais) throw grandeDemais(lido.tamanho);
            if (lido.veredito != ArquivoLido::Aceito) {
                const auto t = defs.constFind(lido.tabela);
                const auto campo = [&](const QString& nome) {
                    for (int i = 0; t != defs.cend() && i < t->fields.size() && i < lido.registro.size(); ++i)
                        if (t->fields[i].name == nome) return lido.registro[i];
                    return Value::null();
                };
                if (lido.derivado) throw derivadoRecusado(lido.tabela, lido.campo, campo);
                throw valorRecusado(lido.tabela, lido.campo, campo);
            }
        }
        arquivo.emplace(caminho);
        // What an export killed while writing left in the folder goes now.
        arquivo->removeLeftovers();
        arquivo->write(conteudo);
        pausar(PontoExportacao::ArquivoProvisorio);
        // The file takes its name only while the database it was read from is still in its folder:
        // a memorial that cannot be marked exported there is not exported.
        Exigir_Banco_Presente(banco);
        arquivo->commit();
    } catch (...) {
        // (The provisional file goes with its writer.)
        arquivo.reset();
        try {
            if (momento.alive()) momento.commit();
        } catch (...) {
            // Not kept: the judgment is made again by the next look at the memorial.
        }
        throw;
    }
    pausar(PontoExportacao::ArquivoNoLugar);
    try {
        Escrever_Situacao(qint32(nmuncp), nseqnc, kExportado, &banco);
        pausar(PontoExportacao::MarcaAntesDoCommit);
        // The mark is committed only into the folder's database.
        Exigir_Banco_Da_Pasta(banco, false);
        momento.commit();
    } catch (const BancoTrocado&) {
        momento.rollback();
        throw;
    } catch (...) {
        momento.rollback();
        throw NaoMarcado{std::current_exception()};
    }
    pausar(PontoExportacao::MarcaDepoisDoCommit);
    // The file may have left the folder between the engine's last look and its commit: the mark
    // is then in that file, not in the folder's database.
    Exigir_Banco_Da_Pasta(banco, true);
    return {};
}

} // namespace

bool Exportar_Dados(const QString& pasta, ui::ProgressBar* barra,
                    const std::function<void()>& atualizarPasta, ui::BusyWork* trabalho) {
    const auto pulso = [trabalho] {
        if (trabalho) trabalho->pulse();
    };
    auto avancar = [barra, &pulso] {
        if (barra && barra->Value() < 33) barra->setValue(barra->Value() + 1);
        pulso();
    };
    // Every message waits until the work is over: no key typed meanwhile answers it, and a close
    // asked meanwhile is kept for its end.
    const auto terminar = [trabalho] {
        if (trabalho) trabalho->finish();
    };
    pulso();
    std::shared_ptr<dao::Database> banco;
    bool concluida = false;
    // A failure's message, once the work and the transaction are over.
    const auto avisar = [&](const QString& mensagem) {
        terminar();
        ui::setMousePointer(ui::vbDefault);
        ui::MsgBox(mensagem, ui::vbCritical | ui::vbOKOnly, kTitulo);
    };
    try {
        const qint64 nmuncp = rt::CLng(Value(gNmuncpExp.toString()));
        const double nseqnc = rt::CDbl(Value(gNseqncExp.toString()));
        banco = Abrir_Banco_Trabalho();
        const QStringList lacunas = Exportar_Momento(*banco, pasta, nmuncp, nseqnc, avancar, pulso);
        if (!lacunas.isEmpty()) {
            terminar();
            banco->Close();
            banco.reset();
            ui::setMousePointer(ui::vbDefault);
            Avisar_Lacunas(lacunas);
            ui::MsgBox(QStringLiteral("O VTQ não poderá ser exportado por estar INCOMPLETO"),
                       ui::vbCritical | ui::vbOKOnly, kTitulo);
            return false;
        }
        pausar(PontoExportacao::Concluida);
        concluida = true;
    } catch (const MemorialAusente&) {
        terminar();
        ui::setMousePointer(ui::vbDefault);
        Avisar_Memorial_Ausente();
    } catch (const MemorialMudou& mudou) {
        terminar();
        ui::setMousePointer(ui::vbDefault);
        ui::MsgBox(mudou.palavras, ui::vbExclamation | ui::vbOKOnly, kTitulo);
    } catch (const CaractereInvalido& e) {
        avisar(e.description);
    } catch (const ValorRecusado& e) {
        avisar(e.description);
    } catch (const BancoTrocado& troca) {
        // The file is in its place; the folder's database does not hold its mark.
        const QString arquivo = QFileInfo(Arquivo_Banco_Programa()).fileName();
        QString mensagem = QStringLiteral("O arquivo de transferência foi gravado na pasta escolhida. ") +
                           Mensagem_Banco_Trocado(QStringLiteral("a exportação"));
        mensagem += troca.gravado ? QStringLiteral(" O memorial foi marcado como exportado no arquivo que estava na "
                                                   "pasta quando a exportação começou, e o banco de dados da pasta "
                                                   "não tem essa marca.")
                                  : QStringLiteral(" O memorial não foi marcado como exportado.");
        avisar(mensagem + QStringLiteral(" Coloque nessa pasta o %1 correto e exporte o memorial novamente.").arg(arquivo));
    } catch (const NaoMarcado& falha) {
        // The file is in its place; the memorial keeps its status. Said so, with the cause in the
        // database's words where they are known, else the central handler's message follows.
        const QString fato = QStringLiteral(
            "O arquivo de transferência foi gravado na pasta escolhida, mas o memorial não pôde ser marcado "
            "como exportado.");
        const QString deNovo = QStringLiteral(" Exporte o memorial novamente.");
        try {
            std::rethrow_exception(falha.causa);
        } catch (const dao::DaoError& e) {
            const QString causa = dao::isWriteRefused(e.number) ? Causa_Falha_Gravacao(e.number) : QString();
            if (!causa.isEmpty()) {
                avisar(fato + QLatin1Char(' ') + causa + deNovo);
            } else {
                avisar(fato + deNovo);
                Tratar_Erro(ErrorInfo::current());
            }
        } catch (...) {
            avisar(fato + deNovo);
            Tratar_Erro(ErrorInfo::current());
        }
    } catch (const vtq::Error& e) {
        terminar();
        ui::setMousePointer(ui::vbDefault);
        const QString unidade = Mensagem_Unidade(e);
        if (e.number == dao::errFileGone && e.source.contains(QLatin1String("DAO"))) {
            // The judgment's commit found the database gone from its folder: told as the export's
            // own check tells it.
            Relatar_Falta_Banco(Falta_Banco_Trabalho());
        } else if (unidade.isEmpty()) {
            // Unexpected: the central handler's message, with the cause.
            Tratar_Erro(ErrorInfo::current());
        } else {
            if (e.number == rt::errDiskFull && barra) barra->setValue(0);
            ui::MsgBox(unidade, ui::vbCritical | ui::vbOKOnly, kTitulo);
        }
    } catch (const std::exception&) {
        terminar();
        ui::setMousePointer(ui::vbDefault);
        Tratar_Erro(ErrorInfo::current());
    }
    terminar();
    if (banco) banco->Close();
    if (!concluida) return false;
    if (atualizarPasta) atualizarPasta();
    ui::setMousePointer(ui::vbDefault);
    avancar();
    ui::MsgBox(QStringLiteral("Exportação Concluída."), ui::vbOKOnly, kTitulo);
    return true;
}

} // namespace transfer
