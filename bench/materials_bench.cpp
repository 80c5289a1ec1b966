// The raw-material and machine windows on the 1 000-memorial database, with 10 000 dictionary
// materials, 5 000 dictionary machines and own items in many memorials: a list of 500 rows, the
// entry window opened to include, a keyword search, a pick and a save. The entry window also over
// the agency's full dictionary of 60 000 materials: opened to include, and a key typed in its
// quick search.
#include "bench/pasta_memoriais.h"
#include "materials/frmMaqnsEqptos.h"
#include "materials/frmMaqnsEqptosConsl.h"
#include "materials/frmMateriaPrima.h"
#include "materials/frmMateriaPrimaConsl.h"

#include <QTest>
#include <benchmark/benchmark.h>

namespace {

constexpr int kMaterias = 10000;
constexpr int kDicionarioCompleto = 60000;
constexpr int kMaquinas = 5000;
constexpr int kLinhas = 500;
const QDate kData(2024, 3, 15);

const char* const kPalavras[] = {"Óxido", "Sulfato", "Cloreto", "Resina", "Fibra", "Chapa", "Granulado",
                                 "Pó",    "Pasta",   "Solução", "Tinta",  "Óleo",  "Arame", "Tubo"};
QString descricao(const char* tipo, int i) {
    return QStringLiteral("%1 %2 tipo %3")
        .arg(QString::fromUtf8(kPalavras[i % 14]), QString::fromLatin1(tipo))
        .arg(i);
}

// The shared 1 000 memorials, and: the dictionaries (`materias` materials); own materials and
// machines in every fifth memorial; memorial 1/1 with 500 raw materials and 500 machines (its
// own one of each and 499 more).
struct Pasta : bench::Pasta {
    explicit Pasta(int materias = kMaterias)
        : bench::Pasta([materias](testsupport::Memoriais& db) { preencher(db, materias); }) {}
    static void preencher(testsupport::Memoriais& db, int materias) {
        for (int i = 0; i < materias; ++i)
            db.exec("INSERT INTO DICNRMATRIPRIMA (CMATRIPRIMA, DMATRIPRIMA) VALUES (?,?)",
                    {50000000 + i, descricao("material", i)});
        for (int i = 0; i < kMaquinas; ++i)
            db.exec("INSERT INTO DICNRFONTE (CFONTE, DFONTE, SFONTE) VALUES (?,?,'E')",
                    {300000 + i, descricao("máquina", i)});
        int proprio = 0;
        for (int i = 0; i < bench::kMemoriais; i += 5) {
            const int n = bench::municipio(i), s = bench::sequencia(i);
            for (int k = 0; k < 5; ++k, ++proprio) {
                db.exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, "
                        "DMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA) VALUES (?,?,?,?,'P',?,1,2101)",
                        {n, s, kData, 99990001 + proprio, descricao("próprio", proprio)});
                db.exec(
                    "INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, "
                    "CUNIDDMEDDA, "
                    "CUNIDDMEDDA1, DLOCALRESMD, DFONTE, ISITCA) VALUES (?,?,?,?,1,1,3406,3406,'Setor',?,'')",
                    {n, s, kData, 999001 + proprio % 900, descricao("própria", proprio)});
            }
        }
        for (int i = 0; i < kLinhas - 1; ++i) {
            db.exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, "
                    "DMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA) VALUES (1,1,?,?,'M','',12.5,2101)",
                    {kData, 50000000 + i * 7});
            db.exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, QPOTNC, "
                    "CUNIDDMEDDA, QCAPCD, CUNIDDMEDDA1, DLOCALRESMD, DFONTE, ISITCA) "
                    "VALUES (1,1,?,?,1,2,15,3401,Null,3406,'Setor','','')",
                    {kData, 300000 + i * 3});
        }
    }
};

// Answers Yes to every question (include more), OK to every other box.
struct Respostas : bench::Respostas {
    Respostas() { simNao = ui::vbYes; }
};

// The frame open on memorial 1/1, as the chooser leaves it.
void abrir() {
    bench::abrirPrograma();
    gNmuncp = 1;
    gNseqnc = 1;
    gAinfrm = kData;
    gDrazaosocil = QStringLiteral("Empresa 0 Indústria e Comércio Ltda");
    gImatriprimaprodt = QStringLiteral("M");
}

template <class T> T* mostrar(const char* nome) {
    auto* w = qobject_cast<T*>(ui::Forms::get(QString::fromLatin1(nome)));
    w->Show();
    return w;
}

void descarregar(const char* nome) {
    ui::Forms::unload(QString::fromLatin1(nome));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The raw-material list: query, 500 rows, headings, reselection.
static void BM_RawMaterialList500(benchmark::State& state) {
    Pasta pasta;
    abrir();
    Respostas respostas;
    for (auto _ : state) {
        auto* l = mostrar<frmMateriaPrimaConsl>("frmMateriaPrimaConsl");
        state.PauseTiming();
        if (l->fgrProdt->Rows() != kLinhas + 1) {
            bench::parar(state, QStringLiteral("lista incompleta: %1 linhas").arg(l->fgrProdt->Rows()));
            break;
        }
        descarregar("frmMateriaPrimaConsl");
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_RawMaterialList500)->Unit(benchmark::kMillisecond);

// The machine list: query, 500 rows of nine columns.
static void BM_MachineList500(benchmark::State& state) {
    Pasta pasta;
    abrir();
    Respostas respostas;
    for (auto _ : state) {
        auto* l = mostrar<frmMaqnsEqptosConsl>("frmMaqnsEqptosConsl");
        state.PauseTiming();
        if (l->fgrMaqnaEqupm->Rows() < kLinhas + 1) {
            bench::parar(state, QStringLiteral("lista incompleta: %1 linhas").arg(l->fgrMaqnaEqupm->Rows()));
            break;
        }
        descarregar("frmMaqnsEqptosConsl");
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_MachineList500)->Unit(benchmark::kMillisecond);

// The raw-material entry window opened to include: the whole dictionary and every own item.
static void BM_RawMaterialOpenInclude(benchmark::State& state) {
    Pasta pasta;
    abrir();
    Respostas respostas;
    gModo = QStringLiteral("Incluir_MP");
    for (auto _ : state) {
        auto* w = mostrar<frmMateriaPrima>("frmMateriaPrima");
        state.PauseTiming();
        if (w->lstdMatriPrima->ListCount() < kMaterias) {
            state.SkipWithError("list incomplete");
            break;
        }
        descarregar("frmMateriaPrima");
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_RawMaterialOpenInclude)->Unit(benchmark::kMillisecond);

// The raw-material entry window opened to include over the full dictionary of 60 000 materials
// (and the own items of every memorial): the time from "Incluir" to the window ready.
static void BM_RawMaterialOpenInclude60k(benchmark::State& state) {
    Pasta pasta(kDicionarioCompleto);
    abrir();
    Respostas respostas;
    gModo = QStringLiteral("Incluir_MP");
    for (auto _ : state) {
        auto* w = mostrar<frmMateriaPrima>("frmMateriaPrima");
        state.PauseTiming();
        if (w->lstdMatriPrima->ListCount() < kDicionarioCompleto) {
            state.SkipWithError("list incomplete");
            break;
        }
        descarregar("frmMateriaPrima");
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_RawMaterialOpenInclude60k)->Unit(benchmark::kMillisecond);

// One key typed in the quick search of the entry window over the full dictionary: the key's
// handlers and the search of the list for the text typed so far. `texto` is typed key by key, over
// and over; "Tubo material tipo 59989" is found near the end of the list, "Xisto" nowhere (every
// key goes through the whole list).
static void BM_RawMaterialQuickSearchKey60k(benchmark::State& state, const char* texto) {
    Pasta pasta(kDicionarioCompleto);
    abrir();
    Respostas respostas;
    gModo = QStringLiteral("Incluir_MP");
    auto* w = mostrar<frmMateriaPrima>("frmMateriaPrima");
    const QString digitado = QString::fromUtf8(texto);
    qsizetype proxima = 0;
    for (auto _ : state) {
        QTest::keyClick(w->txtPesquisa, digitado.at(proxima).toLatin1());
        state.PauseTiming();
        if (++proxima == digitado.size()) {
            if (w->txtPesquisa->Text() != digitado) {
                state.SkipWithError("not typed");
                break;
            }
            proxima = 0;
            w->txtPesquisa->setText(QString());
        }
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK_CAPTURE(BM_RawMaterialQuickSearchKey60k, found_late, "Tubo material tipo 59989")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawMaterialQuickSearchKey60k, not_found, "Xisto")->Unit(benchmark::kMillisecond);

// The first key typed in the quick search once the window has opened over the full dictionary:
// the search meets the freshly filled list.
static void BM_RawMaterialQuickSearchFirstKey60k(benchmark::State& state) {
    Pasta pasta(kDicionarioCompleto);
    abrir();
    Respostas respostas;
    gModo = QStringLiteral("Incluir_MP");
    for (auto _ : state) {
        state.PauseTiming();
        auto* w = mostrar<frmMateriaPrima>("frmMateriaPrima");
        state.ResumeTiming();
        QTest::keyClick(w->txtPesquisa, 'X');
        state.PauseTiming();
        if (w->txtPesquisa->Text() != QLatin1String("X")) {
            state.SkipWithError("not typed");
            break;
        }
        descarregar("frmMateriaPrima");
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_RawMaterialQuickSearchFirstKey60k)->Unit(benchmark::kMillisecond);

// The machine entry window opened to include.
static void BM_MachineOpenInclude(benchmark::State& state) {
    Pasta pasta;
    abrir();
    Respostas respostas;
    gModo = QStringLiteral("Incluir_MaqnsEqupm");
    for (auto _ : state) {
        auto* w = mostrar<frmMaqnsEqptos>("frmMaqnsEqptos");
        state.PauseTiming();
        if (w->lstdMaqEqu->ListCount() < kMaquinas) {
            state.SkipWithError("list incomplete");
            break;
        }
        descarregar("frmMaqnsEqptos");
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_MachineOpenInclude)->Unit(benchmark::kMillisecond);

// A keyword search over the dictionary and the own items of every memorial.
static void BM_RawMaterialKeywordSearch(benchmark::State& state) {
    Pasta pasta;
    abrir();
    Respostas respostas;
    gModo = QStringLiteral("Incluir_MP");
    auto* w = mostrar<frmMateriaPrima>("frmMateriaPrima");
    w->OptPesquisa[1]->setValue(true);
    for (auto _ : state) {
        w->txtPesquisa->setText(QStringLiteral("sulfato"));
        w->txtPesquisa_LostFocus();
        state.PauseTiming();
        if (w->lstdMatriPrima2->ListCount() < kMaterias / 14) {
            state.SkipWithError("nothing found");
            break;
        }
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_RawMaterialKeywordSearch)->Unit(benchmark::kMillisecond);

static void BM_MachineKeywordSearch(benchmark::State& state) {
    Pasta pasta;
    abrir();
    Respostas respostas;
    gModo = QStringLiteral("Incluir_MaqnsEqupm");
    auto* w = mostrar<frmMaqnsEqptos>("frmMaqnsEqptos");
    w->OptPesquisa[1]->setValue(true);
    for (auto _ : state) {
        w->txtdMaqEquConsl->setText(QStringLiteral("resina"));
        w->txtdMaqEquConsl_LostFocus();
        state.PauseTiming();
        if (w->lstdMaqEqu->ListCount() < kMaquinas / 14) {
            state.SkipWithError("nothing found");
            break;
        }
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_MachineKeywordSearch)->Unit(benchmark::kMillisecond);

// A pick: the duplicate check and the fields filled.
static void BM_RawMaterialPick(benchmark::State& state) {
    Pasta pasta;
    abrir();
    Respostas respostas;
    gModo = QStringLiteral("Incluir_MP");
    auto* w = mostrar<frmMateriaPrima>("frmMateriaPrima");
    w->lstdMatriPrima->setListIndex(w->lstdMatriPrima->ListCount() / 2);
    for (auto _ : state) {
        w->lstdMatriPrima_DblClick();
        state.PauseTiming();
        if (w->txtcMatriprima->Text().isEmpty()) {
            state.SkipWithError("not picked");
            break;
        }
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_RawMaterialPick)->Unit(benchmark::kMillisecond);

// A pick: the item number of the machine in the memorial.
static void BM_MachinePick(benchmark::State& state) {
    Pasta pasta;
    abrir();
    Respostas respostas;
    gModo = QStringLiteral("Incluir_MaqnsEqupm");
    auto* w = mostrar<frmMaqnsEqptos>("frmMaqnsEqptos");
    w->lstdMaqEqu->setListIndex(w->lstdMaqEqu->ListCount() / 2);
    for (auto _ : state) {
        w->lstdMaqEqu_DblClick();
        state.PauseTiming();
        if (w->txtnFonteIdent->Text().isEmpty()) {
            state.SkipWithError("not picked");
            break;
        }
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_MachinePick)->Unit(benchmark::kMillisecond);

// "&Ok" of an include: the checks, the insert in its transaction, the window emptied for the
// next item (answer Yes).
static void BM_RawMaterialSave(benchmark::State& state) {
    Pasta pasta;
    abrir();
    Respostas respostas;
    gModo = QStringLiteral("Incluir_MP");
    auto* w = mostrar<frmMateriaPrima>("frmMateriaPrima");
    for (auto _ : state) {
        state.PauseTiming();
        gBanco->Execute(
            QStringLiteral("DELETE FROM MATRIPRIMAPRODT WHERE NMUNCP=1 AND NSEQNC=1 AND CMATRIPRIMA=?"),
            {59999});
        w->txtcMatriprima->setText(QStringLiteral("59999"));
        w->txtqMatriPrima->setText(QStringLiteral("12,5"));
        w->txtcUnidd->setText(QStringLiteral("2101"));
        state.ResumeTiming();
        w->cmdOk_Click();
        state.PauseTiming();
        if (!w->txtcMatriprima->Text().isEmpty()) {
            state.SkipWithError("not saved");
            break;
        }
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_RawMaterialSave)->Unit(benchmark::kMillisecond);

static void BM_MachineSave(benchmark::State& state) {
    Pasta pasta;
    abrir();
    Respostas respostas;
    gModo = QStringLiteral("Incluir_MaqnsEqupm");
    auto* w = mostrar<frmMaqnsEqptos>("frmMaqnsEqptos");
    for (auto _ : state) {
        state.PauseTiming();
        gBanco->Execute(
            QStringLiteral("DELETE FROM MAQNAEQUPM WHERE NMUNCP=1 AND NSEQNC=1 AND CFONTE=101001"));
        w->txtcFonte->setText(QStringLiteral("101001"));
        w->txtnFonteIdent->setText(QStringLiteral("1"));
        w->txtqFonte->setText(QStringLiteral("2"));
        w->txtqPotncFonte->setText(QStringLiteral("15,5"));
        w->txtcUnidd->setText(QStringLiteral("kW"));
        w->txtcUnidd->setTag(QStringLiteral("3401"));
        w->txtdLocalResmd->setText(QStringLiteral("Caldeiraria"));
        state.ResumeTiming();
        w->cmdOk_Click();
        state.PauseTiming();
        if (!w->txtcFonte->Text().isEmpty()) {
            state.SkipWithError("not saved");
            break;
        }
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_MachineSave)->Unit(benchmark::kMillisecond);
