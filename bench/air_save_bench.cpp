// The air entry window's saves and field look-ups on a database of 1 000 memorials the program
// takes whole, with 20 more processes and 40 more control equipment rows each.
#include "air/frmFontesPolucAr.h"
#include "bench/pasta_memoriais.h"

#include <benchmark/benchmark.h>

namespace {

using bench::kMemoriais;
using bench::Respostas;
// The date in the memorials' key, bound in the inserts below and put in gAinfrm by abrir; the two
// must agree for the window to find these rows.
const QDate kData(2024, 3, 15);

// The 1 000 memorials the program takes whole, each with one more chimney holding 20 processes
// of two equipment rows each; the processes, sources and material of the dictionary (codes 1 to
// 20, and 1) besides the template's.
struct Pasta : bench::Pasta {
    Pasta() : bench::Pasta(preencher) {}
    static void preencher(testsupport::Memoriais& db) {
        // One number serves as both process and source code, so that row p of AR below can name
        // process p with source p.
        for (int p = 1; p <= 20; ++p) {
            db.exec(QStringLiteral("INSERT INTO DICNRPROCS (NPROCS, DPROCS, DPROCSRESMD) VALUES (?,?,?)"),
                    {p, QStringLiteral("Processo %1").arg(p), QStringLiteral("Processo %1").arg(p)});
            db.exec(QStringLiteral("INSERT INTO DICNRFONTE (CFONTE, DFONTE, DFONTERESMD, SFONTE) VALUES (?,?,?,'E')"),
                    {p, QStringLiteral("Fonte %1").arg(p), QStringLiteral("Fonte %1").arg(p)});
        }
        db.exec(QStringLiteral("INSERT INTO DICNRMATRIPRIMA (CMATRIPRIMA, DMATRIPRIMA, DMATRIPRIMARESMD) "
                               "VALUES (1, 'Material 1', 'Material 1')"),
                {});
        // Adds up to 1 000 chimneys, 20 000 processes and 40 000 equipment rows, so a save or
        // look-up for one memorial works on tables full of other memorials' rows. Index 449 is
        // memorial 5/50, the one abrir selects.
        for (int i = 0; i < kMemoriais; ++i) {
            const int n = bench::municipio(i), s = bench::sequencia(i);
            // Chimney 999 is the one the AR rows below refer to; the process save and the stack
            // look-up type the same number.
            db.exec(QStringLiteral("INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, QALTRA, QAREA) "
                                   "VALUES (?,?,?,999,15,0.8)"),
                    {n, s, kData});
            for (int p = 1; p <= 20; ++p) {
                db.exec(QStringLiteral("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, QFONTE, "
                                       "QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1, NCHAMNIDENT) "
                                       "VALUES (?,?,?,?,1,?,1,8,250,1,10,2103,999)"),
                        {n, s, kData, p, p});
                // Equipment code and sequence are the same number here, 1 with 1 and 2 with 2.
                // BM_AirEquipmentSave relies on sequence 3 being left free for process 3.
                for (int e = 1; e <= 2; ++e)
                    db.exec(QStringLiteral(
                                "INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, "
                                "NECP, NSEQNCECP, QECP) VALUES (?,?,?,?,1,?,?,?,1)"),
                            {n, s, kData, p, p, e, e});
            }
        }
    }
};

// Opens the entry window on memorial 5/50 in the given mode. The key globals and gModo are set
// before the window is got and shown, so it already finds them while it opens. The callers have
// their Pasta and Respostas in place first, and pass the mode that bears the name of the save
// method they go on to call, if they call one.
frmFontesPolucAr* abrir(const QString& modo) {
    bench::abrirPrograma();
    gNmuncp = 5;
    gNseqnc = 50;
    gAinfrm = kData;
    gModo = modo;
    auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
    e->Show();
    return e;
}

} // namespace

static void BM_AirProcessSave(benchmark::State& state) {
    Pasta pasta;
    if (!bench::memorialAceito(state, pasta.path(), 5, 50)) return;
    Respostas respostas;
    frmFontesPolucAr* e = abrir(QStringLiteral("Incluir_Processo"));
    // Raised before use, so the first process saved has identification 101. The rows of preencher
    // all have identification 1, and a new number in each round keeps the key from repeating.
    int item = 100;
    for (auto _ : state) {
        state.PauseTiming();
        // The boxes are filled again for each round, outside the measured time, so the save
        // doesn't depend on what the previous one left in them. Process and source 7 and material
        // 1 are codes that preencher put in the dictionaries. Numbers are typed as a user would,
        // with a decimal comma: 2,5 is two and a half.
        const QList<std::pair<ui::TextBox*, QString>> campos{{e->txtnChamnIdent, "999"},
                                                             {e->txtnprocs, "7"},
                                                             {e->txtnprocsident, QString::number(++item)},
                                                             {e->txtcFonte, "7"},
                                                             {e->txtqCapcdFonte, "2,5"},
                                                             {e->txtcUniddCapcdFonte, "1001"},
                                                             {e->txtqFonte, "2"},
                                                             {e->txtcMatrl, "1"},
                                                             {e->txtqMatriPrima, "100"},
                                                             {e->txtcUniddMatrl, "1001"},
                                                             {e->txtqTeorS, "1"},
                                                             {e->txtqPerdoFuncmHora, "8"},
                                                             {e->txtqPerdoFuncmDia, "200"}};
        for (const auto& [t, v] : campos)
            t->setText(v);
        state.ResumeTiming();
        // The save is the measured part: the timer starts just before it and stops just after.
        e->Incluir_Processo();
        state.PauseTiming();
        // Looks in the database itself for the row, since a refused save would still return and be
        // timed as if it had worked. The count must be exactly 1 for this round's identification.
        // The rows saved are left in place, so memorial 5/50 gains one process per round.
        if (testsupport::Memoriais(gBanco).campo(QStringLiteral("SELECT count(*) FROM AR WHERE NMUNCP=5 AND "
                                                               "NSEQNC=50 AND NPROCS=7 AND NPROCSIDENT=?"),
                                                {item})
                .toLongLong() != 1) {
            // The boxes the program showed go into the message, to tell why the process was
            // refused.
            bench::parar(state, QStringLiteral("processo não incluído: ") + respostas.vistas());
            break;
        }
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_AirProcessSave)->Unit(benchmark::kMillisecond);

static void BM_AirEquipmentSave(benchmark::State& state) {
    Pasta pasta;
    Respostas respostas;
    frmFontesPolucAr* e = abrir(QStringLiteral("Incluir_ProcsECP"));
    // Codes start at 101, well away from the equipment 1 and 2 that preencher gives to each
    // process.
    int necp = 100;
    for (auto _ : state) {
        state.PauseTiming();
        ++necp;
        // Process 3 with identification 1 and source 3 is a row preencher stored in AR, so the new
        // equipment goes to an existing process. Its sequence is 3 because 1 and 2 are taken
        // there.
        const QList<std::pair<ui::TextBox*, QString>> campos{{e->txtnprocs, "3"},
                                                             {e->txtnprocsident, "1"},
                                                             {e->txtcFonte, "3"},
                                                             {e->txtnECP, QString::number(necp)},
                                                             {e->txtnSeqncECP, "3"},
                                                             {e->txtqECP, "1"}};
        for (const auto& [t, v] : campos)
            t->setText(v);
        state.ResumeTiming();
        e->Incluir_ProcsECP();
        state.PauseTiming();
        // NECP alone tells this round's row from the seeded ones of process 3, so the count is 1
        // after a good save. The check runs with the timer stopped.
        if (testsupport::Memoriais(gBanco).campo(QStringLiteral("SELECT count(*) FROM ARECP WHERE NMUNCP=5 AND "
                                                               "NSEQNC=50 AND NPROCS=3 AND NECP=?"),
                                                {necp})
                .toLongLong() != 1) {
            bench::parar(state, QStringLiteral("equipamento não incluído: ") + respostas.vistas());
            break;
        }
        // The box takes one digit of sequence: the equipment goes again, so the next one is new.
        testsupport::Memoriais(gBanco).exec(
            QStringLiteral("DELETE FROM ARECP WHERE NMUNCP=5 AND NSEQNC=50 AND NPROCS=3 AND NECP=?"), {necp});
        state.ResumeTiming();
    }
    bench::encerrar();
}
BENCHMARK(BM_AirEquipmentSave)->Unit(benchmark::kMillisecond);

// The field look-ups: the stack number, the equipment code and the equipment sequence.
static void BM_AirFieldLookups(benchmark::State& state) {
    Pasta pasta;
    Respostas respostas;
    frmFontesPolucAr* e = abrir(QStringLiteral("Incluir_ProcsECP"));
    // These three boxes name a stored process and stay as they are for all the rounds; the
    // look-ups below change the other boxes.
    e->txtnprocs->setText(QStringLiteral("3"));
    e->txtnprocsident->setText(QStringLiteral("1"));
    e->txtcFonte->setText(QStringLiteral("3"));
    // One round is the three look-ups together, so the time reported is their sum, the filling of
    // the boxes included.
    for (auto _ : state) {
        e->txtnChamnIdent->setText(QStringLiteral("999"));
        // The handlers are called directly, because setting a box's text doesn't move the focus
        // out of it.
        e->txtnChamnIdent_LostFocus();
        e->txtnECP->setText(QStringLiteral("1"));
        e->txtnECP_LostFocus();
        // Equipment 1 with sequence 2 is not a pair that preencher stores: it gives equipment 1
        // sequence 1, and sequence 2 to equipment 2.
        e->txtnSeqncECP->setText(QStringLiteral("2"));
        e->txtnSeqncECP_LostFocus();
    }
    bench::encerrar();
}
BENCHMARK(BM_AirFieldLookups)->Unit(benchmark::kMillisecond);
