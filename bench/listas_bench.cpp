// The entry windows' lists over the sample dictionaries and over the agency's full-sized ones,
// side by side in one run: every dictionary given 60 000 rows (parameters and treatment units up
// to their 16-bit codes, fuels to 900). Each entry window opened to include and to alter (the
// alter from its list window's "Alterar", as the user opens it), a key typed in a quick search, a
// keyword search, and the program's memory with a window open.
//
// Every figure carries the entries its lists hold ("entradas"). The memory benchmarks report the
// resident memory with the window open and the text of the lists' entries; run each in a process
// of its own (--benchmark_filter) so that the figures of one do not carry the others' pages.
#include "air/frmFontesPolucAr.h"
#include "air/frmFontesPolucArConsl.h"
#include "bench/pasta_memoriais.h"
#include "materials/frmMaqnsEqptos.h"
#include "materials/frmMaqnsEqptosConsl.h"
#include "materials/frmMateriaPrima.h"
#include "materials/frmMateriaPrimaConsl.h"
#include "platform/controls.h"
#include "waste_fuel/frmResdu.h"
#include "waste_fuel/frmResduConsl.h"
#include "water/frminvntaguar.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

namespace {

using bench::Respostas;
const QDate kData(2024, 3, 15);
constexpr int kLinhas = 60000;

// Words the descriptions are made of: accents, letter case and equal beginnings, as a dictionary
// has them.
const char* const kPalavras[] = {"Óxido",  "sulfato", "Cloreto", "resina", "Fibra",   "chapa",   "Granulado",
                                 "pó",     "Pasta",   "Solução", "tinta",  "Óleo",    "arame",   "Tubo",
                                 "Água",   "ácido",   "Éter",    "zinco",  "Carvão",  "caldeira", "Forno",
                                 "Estufa", "prensa",  "Moinho",  "Secador", "Ênfase", "ímã",     "Ozônio"};
constexpr int kNumPalavras = int(sizeof kPalavras / sizeof *kPalavras);

QString descricao(const char* tipo, int i, int limite) {
    const quint32 h = quint32(i) * 2654435761u;
    QString d = QStringLiteral("%1 %2 %3 %4")
                    .arg(QString::fromUtf8(kPalavras[h % kNumPalavras]), QString::fromUtf8(tipo),
                         QString::fromUtf8(kPalavras[(h >> 8) % kNumPalavras]))
                    .arg((h >> 12) % 100000);
    return d.left(limite);
}

// Adds rows to a dictionary until it holds `total`, with codes from `proximo` that are not in
// use; `inserir` writes one row for a code.
template <class Codigo, class Inserir>
void completar(dao::Database& banco, const char* tabela, const char* coluna, int total, Codigo proximo,
               Inserir inserir) {
    QSet<QString> usados;
    dao::Recordset rs = banco.OpenRecordset(
        QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(coluna), QLatin1String(tabela)));
    for (; !rs.EOF_(); rs.MoveNext())
        usados.insert(rs.Fields(0).toString());
    rs.Close();
    int n = int(usados.size());
    for (int i = 0; n < total; ++i) {
        const vtq::Value codigo = proximo(i);
        if (codigo.isNull()) break;
        if (usados.contains(codigo.toString())) continue;
        inserir(codigo, i);
        ++n;
    }
}

// The memorial the windows open on: one the program takes whole, with a row of every kind on codes
// of the sample dictionaries.
void memorial(testsupport::Memoriais& db) {
    bench::perguntas(db);
    bench::municipios(db);
    bench::memorialCompleto(db, 1, 1, QStringLiteral("Empresa Exemplo Indústria e Comércio Ltda"));
}

void dicionarios(dao::Database& banco, testsupport::Memoriais& db) {
    using vtq::Value;
    // Inserts a row of the code, its description and its short description.
    const auto comResumo = [&db](const char* sql, const char* tipo, int limite, const char* resumo,
                                 int limiteResumo) {
        return [&db, sql, tipo, limite, resumo, limiteResumo](const Value& c, int i) {
            db.exec(QString::fromUtf8(sql), {c, descricao(tipo, i, limite), descricao(resumo, i, limiteResumo)});
        };
    };
    completar(banco, "DICNRMATRIPRIMA", "CMATRIPRIMA", kLinhas, [](int i) { return Value(50000001 + i); },
              comResumo("INSERT INTO DICNRMATRIPRIMA (CMATRIPRIMA, DMATRIPRIMA, DMATRIPRIMARESMD) VALUES (?,?,?)",
                        "material", 100, "mat", 40));
    completar(banco, "DICNRFONTE", "CFONTE", kLinhas, [](int i) { return Value(300001 + i); },
              comResumo("INSERT INTO DICNRFONTE (CFONTE, DFONTE, DFONTERESMD, SFONTE) VALUES (?,?,?,'E')",
                        "máquina", 60, "máq", 40));
    completar(banco, "DICNRRESDU", "CRESDU", kLinhas,
              [](int i) {
                  static const char digitos[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
                  const int resto = i % 46656;
                  QString c = QString(QChar(i < 46656 ? 'Y' : 'Z'));
                  c += QChar(digitos[resto / 1296]);
                  c += QChar(digitos[resto / 36 % 36]);
                  c += QChar(digitos[resto % 36]);
                  return Value(c);
              },
              comResumo("INSERT INTO DICNRRESDU (CRESDU, DRESDU, DRESDURESMD, IMATRLRESDU) VALUES (?,?,?,'S')",
                        "resíduo", 200, "res", 60));
    completar(banco, "DICNRPROCS", "NPROCS", kLinhas, [](int i) { return Value(20001 + i); },
              comResumo("INSERT INTO DICNRPROCS (NPROCS, DPROCS, DPROCSRESMD) VALUES (?,?,?)",
                        "processo", 100, "proc", 40));
    completar(banco, "DICNRECP", "NECP", kLinhas, [](int i) { return Value(1 + i); },
              comResumo("INSERT INTO DICNRECP (NECP, DECP, DECPRESMD) VALUES (?,?,?)",
                        "controle", 60, "ecp", 40));
    // Discharge types: groups (codes ending in 00), the own range 999000..999999 left free.
    completar(banco, "DICNRDESPJ", "NDESPJ", kLinhas,
              [](int i) { return Value(qint64(i + 1 + (i + 1 >= 9990 ? 10 : 0)) * 100); },
              [&](const Value& c, int i) {
                  db.exec("INSERT INTO DICNRDESPJ (NDESPJ, DDESPJ) VALUES (?,?)", {c, descricao("despejo", i, 60)});
              });
    completar(banco, "DICNRPOLNT", "NPOLNT", kLinhas,
              [](int i) { return i < 32767 ? Value(1 + i) : Value::null(); },
              [&](const Value& c, int i) {
                  db.exec("INSERT INTO DICNRPOLNT (NPOLNT, DPOLNT, DPOLNTRESMD, CSIGLAPOLNT, IINVNT) VALUES (?,?,?,?,?)",
                          {c, descricao("parâmetro", i, 60), descricao("par", i, 40), QStringLiteral("P%1").arg(i),
                           1 + i % 2});
              });
    completar(banco, "DICNRTRATM", "NTRATM", kLinhas,
              [](int i) { return i < 32767 ? Value(1 + i) : Value::null(); },
              [&](const Value& c, int i) {
                  db.exec("INSERT INTO DICNRTRATM (NTRATM, DTRATM) VALUES (?,?)", {c, descricao("tratamento", i, 60)});
              });
    completar(banco, "DICNRCOMBS", "NCOMBS", kLinhas, [](int i) { return i < 900 ? Value(1 + i) : Value::null(); },
              [&](const Value& c, int i) {
                  db.exec("INSERT INTO DICNRCOMBS (NCOMBS, DCOMBS) VALUES (?,?)", {c, descricao("combustível", i, 60)});
              });
}

// Builds each database once (sample or full dictionaries); every benchmark works on a copy.
QString base(bool completas) {
    static QTemporaryDir dir;
    static QString arquivos[2];
    QString& arquivo = arquivos[completas];
    if (arquivo.isEmpty()) {
        arquivo = dir.filePath(completas ? QStringLiteral("completas.mdb") : QStringLiteral("amostra.mdb"));
        QFile::copy(QStringLiteral(VTQ_TEMPLATE_DB), arquivo);
        QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
        auto banco = dao::Database::Open(arquivo);
        testsupport::Memoriais db(banco);
        dao::DBEngine().BeginTrans();
        memorial(db);
        if (completas) dicionarios(*banco, db);
        dao::DBEngine().CommitTrans();
        banco->Close();
    }
    return arquivo;
}

class Pasta {
  public:
    explicit Pasta(bool completas) {
        const QString arquivo = dir_.filePath(QStringLiteral("VTQ.MDB"));
        QFile::copy(base(completas), arquivo);
        QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
        sys::setAppPath(dir_.path());
        sys::setInstallPath(dir_.path());
    }
    QString path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
};

void abrir() {
    bench::abrirPrograma();
    gNmuncp = 1;
    gNseqnc = 1;
    gAinfrm = kData;
    gDrazaosocil = QStringLiteral("Empresa Exemplo Indústria e Comércio Ltda");
    gImatriprimaprodt = QStringLiteral("M");
}

// An entry window: how it is opened to include, and how its list window opens it to alter.
struct Janela {
    const char* rotulo;
    const char* entrada;
    const char* incluir; // gModo of an include
    const char* listaAlterar; // the list window that opens it to alter
    std::function<void(ui::Form*)> escolher; // selects the memorial's row on the list window
    std::function<void(ui::Form*)> alterar;  // its "Alterar"
};

template <class T> T* como(ui::Form* f) {
    return static_cast<T*>(f);
}

// The navigator of the effluents: operation k, its first row, "Alterar".
Janela efluente(const char* rotulo, const char* entrada, const char* incluir, int k) {
    return {rotulo,
            entrada,
            incluir,
            "frminvntaguar",
            [k](ui::Form* f) {
                auto* n = como<frminvntaguar>(f);
                n->optOperacao[size_t(k)]->setValue(true);
                ui::FlexGrid* g = k == 0 ? n->grdDespj : k == 1 ? n->grdPolnt : n->grdTratm;
                if (g->Rows() > 1) g->setRow(1);
            },
            [](ui::Form* f) { como<frminvntaguar>(f)->cmdAltrr_Click(); }};
}

const std::vector<Janela>& janelas() {
    static const std::vector<Janela> j = {
        {"materias", "frmMateriaPrima", "Incluir_MP", "frmMateriaPrimaConsl",
         [](ui::Form* f) {
             auto* g = como<frmMateriaPrimaConsl>(f)->fgrProdt;
             if (g->Rows() > 1) g->setRow(1);
         },
         [](ui::Form* f) { como<frmMateriaPrimaConsl>(f)->cmdAlterar_Click(); }},
        {"maquinas", "frmMaqnsEqptos", "Incluir_MaqnsEqupm", "frmMaqnsEqptosConsl",
         [](ui::Form* f) {
             auto* g = como<frmMaqnsEqptosConsl>(f)->fgrMaqnaEqupm;
             if (g->Rows() > 1) g->setRow(1);
         },
         [](ui::Form* f) { como<frmMaqnsEqptosConsl>(f)->cmdAlterar_Click(); }},
        {"residuos", "frmResdu", "Incluir_Resdu", "frmResduConsl",
         [](ui::Form* f) {
             auto* c = como<frmResduConsl>(f);
             c->optOperacao[0]->setValue(true);
             if (c->fgrResdu->Rows() > 1) c->fgrResdu->setRow(1);
         },
         [](ui::Form* f) { como<frmResduConsl>(f)->cmdAlterar_Click(); }},
        {"fontes_ar", "frmFontesPolucAr", "Incluir_Processo", "frmFontesPolucArConsl",
         [](ui::Form* f) {
             auto* c = como<frmFontesPolucArConsl>(f);
             if (c->fgrProces->Rows() > 1) c->fgrProces->setRow(1);
         },
         [](ui::Form* f) { como<frmFontesPolucArConsl>(f)->cmdAlterar_Click(); }},
        efluente("despejos", "frminvntagua", "ID", 0),
        efluente("parametros", "frminvaguap", "IP", 1),
        efluente("tratamentos", "frminvttrat", "IT", 2),
    };
    return j;
}

// The entries the window's lists hold, and the bytes of their text.
struct Conteudo {
    qint64 entradas = 0;
    qint64 bytesTexto = 0;
};
Conteudo conteudo(const ui::Form* w, bool texto) {
    Conteudo c;
    for (const ui::ListBox* l : w->findChildren<ui::ListBox*>()) {
        c.entradas += l->ListCount();
        if (texto)
            for (int i = 0; i < l->ListCount(); ++i)
                c.bytesTexto += l->List(i).size() * qint64(sizeof(QChar));
    }
    return c;
}

ui::Form* aberta(const Janela& j, const char* modo) {
    ui::Form* w = ui::Forms::loaded(QLatin1String(j.entrada));
    if (!w || !w->isVisible()) return nullptr;
    if (modo && gModo != QLatin1String(modo)) return nullptr;
    return w;
}

void descarregarTudo() {
    for (const QString& n : ui::Forms::loadedNames())
        if (n != QLatin1String("MDIForm1")) ui::Forms::unload(n);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void abrirIncluir(const Janela& j) {
    gModo = QLatin1String(j.incluir);
    ui::Forms::get(QLatin1String(j.entrada))->Show();
}

long rssKb() {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

} // namespace

// The entry window opened to include: from the mode set to the window shown with its lists.
static void BM_EntryOpenInclude(benchmark::State& state) {
    const Janela& j = janelas().at(size_t(state.range(0)));
    Pasta pasta(state.range(1) != 0);
    Respostas respostas;
    abrir();
    Conteudo c;
    for (auto _ : state) {
        abrirIncluir(j);
        state.PauseTiming();
        ui::Form* w = aberta(j, j.incluir);
        if (!w) {
            state.SkipWithError("window not open to include");
            break;
        }
        c = conteudo(w, false);
        descarregarTudo();
        state.ResumeTiming();
    }
    state.counters["entradas"] = double(c.entradas);
    state.SetLabel(std::string(j.rotulo) + (state.range(1) ? " completas" : " amostra"));
    bench::encerrar();
}

// The entry window opened to alter the memorial's row: "Alterar" on its list window.
static void BM_EntryOpenAlter(benchmark::State& state) {
    const Janela& j = janelas().at(size_t(state.range(0)));
    Pasta pasta(state.range(1) != 0);
    if (!bench::memorialAceito(state, pasta.path(), 1, 1)) return;
    Respostas respostas;
    abrir();
    Conteudo c;
    for (auto _ : state) {
        state.PauseTiming();
        if (QLatin1String(j.listaAlterar) == QLatin1String("frminvntaguar")) gModo = QStringLiteral("D");
        ui::Form* lista = ui::Forms::get(QLatin1String(j.listaAlterar));
        lista->Show();
        QCoreApplication::processEvents();
        j.escolher(lista);
        state.ResumeTiming();
        j.alterar(lista);
        state.PauseTiming();
        ui::Form* w = aberta(j, nullptr);
        if (!w || !gModo.startsWith(QLatin1Char('A'))) {
            state.SkipWithError(qPrintable(QStringLiteral("window not open to alter: ") + gModo +
                                           QStringLiteral(" / ") + respostas.ultima));
            break;
        }
        c = conteudo(w, false);
        descarregarTudo();
        state.ResumeTiming();
    }
    state.counters["entradas"] = double(c.entradas);
    state.SetLabel(std::string(j.rotulo) + (state.range(1) ? " completas" : " amostra"));
    bench::encerrar();
}

static void todasAsJanelas(benchmark::internal::Benchmark* b) {
    for (int k = 0; k < int(janelas().size()); ++k)
        for (int completas : {0, 1})
            b->Args({k, completas});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_EntryOpenInclude)->Apply(todasAsJanelas);
BENCHMARK(BM_EntryOpenAlter)->Apply(todasAsJanelas);

// One key typed in a quick search over the window's list: the raw-material search box (the
// dictionary of materials) and the process box of the air window. `texto` is typed key by key,
// over and over; it is found nowhere, so that every key goes through the whole list.
static void BM_QuickSearchKey(benchmark::State& state) {
    const bool ar = state.range(0) != 0;
    const Janela& j = janelas().at(ar ? 3 : 0);
    Pasta pasta(state.range(1) != 0);
    Respostas respostas;
    abrir();
    abrirIncluir(j);
    ui::Form* w = aberta(j, j.incluir);
    ui::TextBox* caixa =
        ar ? static_cast<frmFontesPolucAr*>(w)->txtdProces : static_cast<frmMateriaPrima*>(w)->txtPesquisa;
    const QString digitado = QStringLiteral("Xisto");
    qsizetype proxima = 0;
    for (auto _ : state) {
        QTest::keyClick(caixa, digitado.at(proxima).toLatin1());
        state.PauseTiming();
        if (++proxima == digitado.size()) {
            if (!caixa->Text().startsWith(digitado)) {
                state.SkipWithError(qPrintable(QStringLiteral("not typed: ") + caixa->Text()));
                break;
            }
            proxima = 0;
            caixa->setText(QString());
        }
        state.ResumeTiming();
    }
    state.SetLabel(std::string(ar ? "processos do ar" : "materias") + (state.range(1) ? " completas" : " amostra"));
    bench::encerrar();
}
BENCHMARK(BM_QuickSearchKey)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// The keyword search of the raw-material window: the word's entries found and listed.
static void BM_KeywordSearch(benchmark::State& state) {
    const Janela& j = janelas().at(0);
    Pasta pasta(state.range(0) != 0);
    Respostas respostas;
    abrir();
    abrirIncluir(j);
    auto* w = static_cast<frmMateriaPrima*>(aberta(j, j.incluir));
    w->OptPesquisa[1]->setValue(true);
    for (auto _ : state) {
        w->txtPesquisa->setText(QStringLiteral("óxido"));
        w->txtPesquisa_LostFocus();
        state.PauseTiming();
        if (w->lstdMatriPrima2->ListCount() < 1) {
            state.SkipWithError("nothing found");
            break;
        }
        state.counters["entradas"] = w->lstdMatriPrima2->ListCount();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) ? "completas" : "amostra");
    bench::encerrar();
}
BENCHMARK(BM_KeywordSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The program's resident memory with the window open to include, and the text its lists hold.
static void BM_MemoryWindowOpen(benchmark::State& state) {
    const Janela& j = janelas().at(size_t(state.range(0)));
    Pasta pasta(state.range(1) != 0);
    Respostas respostas;
    abrir();
    long antes = 0, aberto = 0;
    Conteudo c;
    for (auto _ : state) {
        state.PauseTiming();
        antes = rssKb();
        state.ResumeTiming();
        abrirIncluir(j);
        state.PauseTiming();
        ui::Form* w = aberta(j, j.incluir);
        if (!w) {
            state.SkipWithError("window not open");
            break;
        }
        aberto = rssKb();
        c = conteudo(w, true);
        state.ResumeTiming();
    }
    state.counters["rss_MB"] = double(aberto) / 1024;
    state.counters["rss_antes_MB"] = double(antes) / 1024;
    state.counters["texto_MB"] = double(c.bytesTexto) / (1024 * 1024);
    state.counters["entradas"] = double(c.entradas);
    state.SetLabel(std::string(j.rotulo) + (state.range(1) ? " completas" : " amostra"));
    bench::encerrar();
}
BENCHMARK(BM_MemoryWindowOpen)->Apply(todasAsJanelas)->Iterations(1);
