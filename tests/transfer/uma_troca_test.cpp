// The memorial the windows fill (the ordinary filling of janelas_fixture.h), exported, then its
// file changed one value at a time: every value of every row of the table, made 0, Null, blanks,
// led by a blank, one character past its field, negative, out of its box's range, or rounded as
// its box shows it; a text followed by a line break or a tab, or made a line break alone. Each file is imported through the main menu. It is either refused, with the
// database as it was (a value of a declared box in its window's words, not in the import's own),
// or taken: then every row of every window is opened and saved unchanged (no refusal, no row
// rewritten) and the memorial exported again is the file imported, byte for byte.
//
// Each table's columns are swept in a few cases; the memorial is filled through the windows once and kept beside the
// template database, and each case imports its files into one program folder in turn (an import
// replaces the memorial, a refused one leaves it as it was).
#include "core/caixas.h"
#include "tests/transfer/janelas_fixture.h"
#include "tests/transfer/arquivo_fixture.h"
#include "tests/transfer/regravacao.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/exportacao.h"
#include "transfer/formato.h"
#include "transfer/importacao.h"

#include <cmath>
#include <optional>

using namespace janelastest;

namespace {

const QString kArquivo = QStringLiteral("VTQ_1_5_EXEMPLO_350123.TXT");
const QString kNenhum =
    QStringLiteral("Nenhum memorial foi importado: o banco de dados continua como estava.");

// ---- the file, value by value

struct Linha {
    QString tabela;
    int posicao;         // the row line's index among the file's lines
    int numero;          // the row's number in its table (1 for the first)
    QStringList valores; // without the separator that ends each
};

QStringList linhasDe(const QByteArray& bytes) {
    return sys::fromCp1252(bytes).split(QStringLiteral("\r\n"));
}

QList<Linha> linhasDaTabela(const QStringList& linhas, const QString& tabela) {
    QList<Linha> r;
    QString secao;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        if (l.startsWith(QLatin1Char('['))) {
            secao = l.mid(1, l.size() - 2);
            continue;
        }
        if (secao != tabela || l.isEmpty()) continue;
        QStringList v = l.split(transfer::kSeparador);
        v.removeLast();
        r << Linha{secao, i, int(r.size()) + 1, v};
    }
    return r;
}

QByteArray comTroca(QStringList linhas, const Linha& l, int campo, const QString& valor) {
    QStringList v = l.valores;
    v[campo] = valor;
    linhas[l.posicao] = v.join(transfer::kSeparador) + transfer::kSeparador;
    return sys::toCp1252(linhas.join(QStringLiteral("\r\n")));
}

bool numerico(dao::FieldType t) {
    using F = dao::FieldType;
    return t == F::Byte || t == F::Integer || t == F::Long || t == F::Single || t == F::Double ||
           t == F::Currency;
}

// The values one edit of a value makes, each with its name; none equal to the value.
QList<std::pair<QString, QString>> trocas(const QString& tabela, const dao::FieldDef& f, const QString& v) {
    QList<std::pair<QString, QString>> t = {{QStringLiteral("zero"), QStringLiteral("0")},
                                            {QStringLiteral("Null"), QStringLiteral("Null")},
                                            {QStringLiteral("brancos"), QStringLiteral("   ")}};
    if (v != QLatin1String("Null")) t << std::pair{QStringLiteral("branco antes"), QLatin1Char(' ') + v};
    if (f.type == dao::FieldType::Text || f.type == dao::FieldType::Memo) {
        // A line break (0xA0 in the file) after the text or alone, a tab after it: what a one-line
        // box never holds, a multi-line box's own text, a text of blanks of another kind.
        if (v != QLatin1String("Null")) {
            t << std::pair{QStringLiteral("quebra de linha no fim"), v + transfer::kQuebraLinha};
            t << std::pair{QStringLiteral("tabulação no fim"), v + QLatin1Char('\t')};
        }
        t << std::pair{QStringLiteral("só uma quebra de linha"), QString(transfer::kQuebraLinha)};
    }
    if (f.type == dao::FieldType::Text) {
        if (f.size > 0) t << std::pair{QStringLiteral("um além do tamanho"), QString(f.size + 1, QLatin1Char('X'))};
    } else if (numerico(f.type)) {
        t << std::pair{QStringLiteral("um além do tamanho"), QStringLiteral("1") + QString(16, QLatin1Char('0'))};
        if (v != QLatin1String("Null") && v != QLatin1String("0") && !v.startsWith(QLatin1Char('-')))
            t << std::pair{QStringLiteral("negativo"), QLatin1Char('-') + v};
        const caixas::Caixa* c = caixas::Da_Coluna(tabela, f.name);
        if (c && c->tipo == caixas::Tipo::Numero && c->maximo < 1e15) {
            QString fora = rt::numberText(std::floor(c->maximo) + 1);
            fora.replace(QLatin1Char('.'), QLatin1Char(','));
            t << std::pair{QStringLiteral("fora da faixa"), fora};
        }
        // The value as its box shows it, when that is not the value.
        if (c && c->tipo == caixas::Tipo::Numero && v != QLatin1String("Null")) {
            QString num = v;
            num.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double d = num.toDouble(&ok);
            if (ok) {
                const double mostrado = std::round(d * 100) / 100;
                if (mostrado != d) {
                    QString s = QString::number(mostrado, 'f', 2);
                    while (s.endsWith(QLatin1Char('0')))
                        s.chop(1);
                    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
                    s.replace(QLatin1Char('.'), QLatin1Char(','));
                    t << std::pair{QStringLiteral("arredondado"), s};
                }
            }
        }
    }
    t.removeIf([&](const std::pair<QString, QString>& p) { return p.second == v; });
    return t;
}

// Every row of the tables of the transfer file, each value with its storage class.
QStringList tabelas(dao::Database& banco) {
    QStringList r;
    for (const QString& tabela : transfer::tabelas()) {
        QStringList valores;
        for (const dao::FieldDef& f : banco.GetTableDef(tabela).fields)
            valores << QStringLiteral("typeof(\"%1\") || ':' || quote(\"%1\")").arg(f.name);
        dao::Recordset rs =
            banco.OpenRecordset(QStringLiteral("SELECT ") + valores.join(QStringLiteral(" || '|' || ")) +
                                QStringLiteral(" FROM \"%1\" ORDER BY 1").arg(tabela));
        for (; !rs.EOF_(); rs.MoveNext())
            r << tabela + QLatin1Char(' ') + rs.Fields(0).toString();
    }
    return r;
}

// The values of two files that differ: the table, the row line and the value's place, each value as
// the first and as the second file has it.
QStringList valoresDiferentes(const QByteArray& a, const QByteArray& b) {
    const QStringList la = linhasDe(a), lb = linhasDe(b);
    QStringList d;
    QStringList sa = la, sb = lb;
    sa.sort();
    sb.sort();
    if (sa == sb) return {QStringLiteral("as mesmas linhas noutra ordem")};
    QString secao;
    for (qsizetype i = 0; i < qMax(la.size(), lb.size()); ++i) {
        if (la.value(i).startsWith(QLatin1Char('['))) secao = la.value(i);
        if (la.value(i) == lb.value(i)) continue;
        const QStringList va = la.value(i).split(transfer::kSeparador), vb = lb.value(i).split(transfer::kSeparador);
        if (va.size() != vb.size()) {
            d << QStringLiteral("%1 \"%2\" => \"%3\"").arg(secao, la.value(i), lb.value(i));
            continue;
        }
        for (qsizetype k = 0; k < va.size(); ++k)
            if (va[k] != vb[k]) d << QStringLiteral("%1 valor %2: \"%3\" => \"%4\"").arg(secao).arg(k + 1).arg(va[k], vb[k]);
    }
    return d;
}

// The lines of a listing in `a` and not in `b`.
QStringList soEm(const QStringList& a, const QStringList& b) {
    QStringList r;
    for (const QString& l : a)
        if (!b.contains(l)) r << l;
    return r;
}

// The values a window derives from others (core/derivados), each with the values it derives
// from: a file whose edit changes what one derives is refused for the derived value it carries,
// which no longer is the one derived.
struct Derivado {
    const char* tabela;
    const char* campo;
    const char* deTabela;
    QStringList de;
};
const QList<Derivado>& derivados() {
    const QStringList vazoes = {QStringLiteral("QVAZAO"), QStringLiteral("NPERDCLANCMDIA"), QStringLiteral("QDESCT"),
                                QStringLiteral("QDESCTHORA"), QStringLiteral("QVAZAORECRC")};
    const QStringList concentracoes = {
        QStringLiteral("QCONCNBRUTA"), QStringLiteral("ISINALCONCNBRUTA"), QStringLiteral("QEXPNTCONCNBRUTA"),
        QStringLiteral("CUNIDDMEDDA"), QStringLiteral("QCONCNFINAL"),      QStringLiteral("ISINALCONCNFINAL"),
        QStringLiteral("QEXPNTCONCNFINAL"), QStringLiteral("CUNIDDMEDDA1")};
    static const QList<Derivado> lista = {
        {"AGUA", "QVAZAOLANCM", "AGUA", vazoes},
        {"AGUAPOLNT", "QCARGABRUTA", "AGUAPOLNT", concentracoes},
        {"AGUAPOLNT", "QCARGAFINAL", "AGUAPOLNT", concentracoes},
        {"AGUAPOLNT", "PEFICNTRATM", "AGUAPOLNT", concentracoes},
        {"AGUAPOLNT", "QCARGABRUTA", "AGUA", vazoes},
        {"AGUAPOLNT", "QCARGAFINAL", "AGUA", vazoes},
        // The sanitary use from the staff, the sanitary effluent from the sewage's flow.
        {"AGUABALNCHIDRC", "QCONSMMEDIA", "EMPRSINVNT", {QStringLiteral("QFUNCNADMNS"), QStringLiteral("QFUNCNPRODT")}},
        {"AGUABALNCHIDRC", "QCONSMMEDIA", "AGUA", {QStringLiteral("QVAZAO")}},
        // The activity's description, written back from its code.
        {"EMPRS", "DATIVD", "EMPRS", {QStringLiteral("CIBGE")}},
    };
    return lista;
}
// Whether the value `campo` of `tabela` refused as derived is, or derives from, the value edited.
bool derivadoDe(const QString& tabela, const QString& campo, const QString& editada, const QString& editado) {
    if (tabela == editada && campo == editado) return true;
    return std::any_of(derivados().cbegin(), derivados().cend(), [&](const Derivado& d) {
        return tabela == QLatin1String(d.tabela) && campo == QLatin1String(d.campo) &&
               editada == QLatin1String(d.deTabela) && d.de.contains(editado);
    });
}

// The columns of a table are swept in kPartes cases, each of the columns whose place in the table
// leaves its part as the remainder, so that every case stays short.
constexpr int kPartes = 6;

struct Parte {
    std::string tabela;
    int parte;
};
void PrintTo(const Parte& p, std::ostream* os) {
    *os << p.tabela << "_" << p.parte + 1;
}

class UmaTrocaTest : public ComPrograma<::testing::TestWithParam<Parte>> {
  protected:
    // Filled before any program of a case is open.
    static void SetUpTestSuite() { memorial_ = new QString(memorialDasJanelas()); }
    static void TearDownTestSuite() {
        delete memorial_;
        memorial_ = nullptr;
    }
    static QString* memorial_;

    // Imports the file, whose column `campo` of `tabela` was changed (none for the file as
    // exported), then walks and exports what was taken: what went wrong, empty for none.
    QString importar(const QByteArray& bytes, const QString& tabela = {}, const QString& campo = {}) {
        QDir(disquete.path()).removeRecursively();
        QDir().mkpath(disquete.path());
        transfertest::gravar(disquete.path(), kArquivo, bytes);
        const QStringList antes = tabelas(*menu->mBanco);
        transfertest::CaixasDaRegravacao vistas;
        frmImportacao* dialogo = transfertest::abrirComPasta(*menu, disquete.path());
        dialogo->cmdImprt_Click();
        dialogo->cmdfechr_Click();
        const QStringList textos = vistas.textos;
        if (textos != QStringList{kContinuar, kConcluida}) {
            if (textos.size() != 3 || textos.value(2) != kNenhum)
                return QStringLiteral("importação: ") + textos.join(QStringLiteral(" / "));
            const QStringList depois = tabelas(*menu->mBanco);
            if (depois != antes) return QStringLiteral("recusado, mas o banco mudou: ") + textos[1];
            // A value of a declared box is refused in its window's words (the import's reading
            // says which words it gives): beside them, only what the file's format refuses (a
            // token that is no value of its field, a Null no window stores there, a file too
            // large) and a value a window derives, refused as such where it is the value edited
            // or derives from it.
            if (!caixas::Da_Coluna(tabela, campo)) return QString();
            if (!definicoes_) definicoes_.emplace(transfer::definicoesImportacao(*menu->mBanco));
            const transfer::ArquivoLido a = transfer::lerArquivo(bytes, *definicoes_);
            using V = transfer::ArquivoLido;
            const bool proprio = a.veredito == V::NaoAceito && !a.motivo.isEmpty();
            const bool formato = a.veredito == V::Danificado || a.veredito == V::GrandeDemais;
            const bool derivado = a.veredito == V::NaoAceito && a.derivado && derivadoDe(a.tabela, a.campo, tabela, campo);
            if (!proprio && !formato && !derivado)
                return QStringLiteral("recusado nas palavras da importação, não nas da janela: ") + textos[1];
            return QString();
        }
        // Taken: every row of every window saved unchanged.
        const QStringList importado = tabelas(*menu->mBanco);
        QStringList caminho;
        vistas.textos.clear();
        const QStringList feito = transfertest::regravar(*menu, vistas, caminho);
        QStringList problemas;
        if (caminho.value(caminho.size() - 1) != QLatin1String("frmVTQ"))
            problemas << QStringLiteral("o caminho parou: ") + caminho.join(QStringLiteral(" > "));
        for (const QString& f : feito) {
            const QString caixasDaLinha = f.mid(f.indexOf(QLatin1String(": ")) + 2);
            if (!caixasDaLinha.isEmpty() && !caixasDaLinha.startsWith(QLatin1String("Alterado com Sucesso")))
                problemas << QStringLiteral("recusado pela janela: ") + f;
        }
        if (!vistas.erros.isEmpty()) problemas << QStringLiteral("erros: ") + vistas.erros.join(QStringLiteral(" / "));
        const QStringList regravado = tabelas(*menu->mBanco);
        if (regravado != importado)
            problemas << QStringLiteral("regravado: ") + soEm(importado, regravado).join(QStringLiteral(" | ")) +
                             QStringLiteral(" => ") + soEm(regravado, importado).join(QStringLiteral(" | "));
        dao::Recordset empresa =
            menu->mBanco->OpenRecordset(QStringLiteral("SELECT NMUNCP, NSEQNC FROM EMPRS"));
        if (empresa.EOF_()) return problemas.join(QStringLiteral("; ")) + QStringLiteral("; sem o memorial");
        const qint64 nmuncp = empresa.Fields(0).toLongLong();
        const double nseqnc = empresa.Fields(1).toDouble();
        empresa.Close();
        QByteArray exportado;
        try {
            exportado = transfer::Conteudo_Arquivo(*menu->mBanco, nmuncp, nseqnc);
        } catch (...) {
            problemas << QStringLiteral("a exportação falhou");
        }
        if (!exportado.isEmpty() && exportado != bytes)
            problemas << QStringLiteral("exportado outro: ") + valoresDiferentes(bytes, exportado).join(QStringLiteral(" | "));
        return problemas.join(QStringLiteral("; "));
    }

    const QString kContinuar = QStringLiteral("Continuar Importação?");
    const QString kConcluida = QStringLiteral("Importação Concluída");
    QTemporaryDir disquete;
    std::optional<transfer::Definicoes> definicoes_;
};
QString* UmaTrocaTest::memorial_ = nullptr;

TEST_P(UmaTrocaTest, EveryFileIsRefusedOrTakenBackUnchanged) {
    const QString tabela = QString::fromStdString(GetParam().tabela);
    const QString memorial = *memorial_;
    ASSERT_FALSE(memorial.isEmpty()) << "o memorial não foi preenchido pelas janelas";
    QByteArray original;
    QList<dao::FieldDef> campos;
    {
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("VTQ.MDB"));
        QFile::copy(memorial, caminho);
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
        auto banco = dao::Database::Open(caminho);
        dao::Recordset empresa = banco->OpenRecordset(QStringLiteral("SELECT NMUNCP, NSEQNC FROM EMPRS"));
        ASSERT_FALSE(empresa.EOF_());
        original = transfer::Conteudo_Arquivo(*banco, empresa.Fields(0).toLongLong(), empresa.Fields(1).toDouble());
        empresa.Close();
        campos = banco->GetTableDef(tabela).fields;
        banco->Close();
    }
    // The file as exported is taken back unchanged.
    ASSERT_EQ(importar(original).toStdString(), "");

    const QStringList linhas = linhasDe(original);
    QStringList falhas;
    int arquivos = 0;
    for (const Linha& l : linhasDaTabela(linhas, tabela))
        for (int i = GetParam().parte; i < l.valores.size() && i < campos.size(); i += kPartes)
            for (const auto& [nome, valor] : trocas(tabela, campos[i], l.valores[i])) {
                ++arquivos;
                const QString r = importar(comTroca(linhas, l, i, valor), tabela, campos[i].name);
                if (!r.isEmpty())
                    falhas << QStringLiteral("%1 linha %2, %3 = \"%4\" (%5; era \"%6\"): %7")
                                  .arg(tabela)
                                  .arg(l.numero)
                                  .arg(campos[i].name, valor, nome, l.valores[i], r);
            }
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "") << falhas.size() << " de " << arquivos;
}

std::vector<Parte> partes() {
    std::vector<Parte> r;
    for (const QString& t : transfer::tabelas())
        for (int p = 0; p < kPartes; ++p)
            r.push_back({t.toStdString(), p});
    return r;
}

INSTANTIATE_TEST_SUITE_P(Tabelas, UmaTrocaTest, ::testing::ValuesIn(partes()), [](const auto& info) {
    return info.param.tabela + "_" + std::to_string(info.param.parte + 1);
});

} // namespace
