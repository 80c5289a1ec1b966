// The waste and fuel windows on a database of 1 000 memorials, one of which carries 1 000 waste
// lines and 200 fuels with three storage forms each: the lists shown, the fuel list's gate, the
// entry windows opened and one save of each kind.
#include "app/forms.h"
#include "bench/pasta_memoriais.h"
#include "core/globals.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "waste_fuel/frmCombustivel.h"
#include "waste_fuel/frmCombustivelConsl.h"
#include "waste_fuel/frmResdu.h"
#include "waste_fuel/frmResduConsl.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kResiduos = 1000;
constexpr int kCombustiveis = 200;
const QDate kData(2024, 3, 15);
// The memorial the windows show.
constexpr int kN = 900, kS = 1;

using bench::Respostas;

// The shared 1 000 memorials and one more the program takes whole, whose wastes and fuels are
// the benchmarks' waste and fuel rows; the frame open on the database and that memorial current.
class Pasta : public bench::Pasta {
  public:
    static void preencher(testsupport::Memoriais& db) {
        db.exec("INSERT OR IGNORE INTO MUNCP (NMUNCP, DMUNCP) VALUES (?, 'CIDADE DOS RESÍDUOS')", {kN});
        db.exec("INSERT OR IGNORE INTO CEP (NMUNCP, CCEP, NREGNL) VALUES (?, '070**', 1)", {kN});
        bench::memorialCompleto(db, kN, kS, QStringLiteral("Metalúrgica Exemplo Ltda"));
        for (const char* t : {"RESDUDESTN", "RESDU", "COMBSESTCG", "COMBS"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE NMUNCP=? AND NSEQNC=?").arg(QLatin1String(t)), {kN, kS});
        // 1 000 waste items over the dictionary's codes, each with one destination.
        const QStringList codigos = {"A001", "A002", "A003", "A004", "A005", "A006", "A009", "A100",
                                     "B001", "D001", "D099", "F104", "F130", "K053", "K193"};
        for (int i = 0; i < kResiduos; ++i) {
            const QString c = codigos[i % codigos.size()];
            const int item = 1 + i / int(codigos.size());
            db.exec("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, ICLASSRESDU, CESTDOFISCO, "
                    "CUNIDDMEDDA, CIO, KRESDUORIGN) VALUES (?,?,?,?,?,12.5,2,'S',2103,'I/O','Origem do resíduo')",
                    {kN, kS, kData, c, item});
            db.exec("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, QRESDU, "
                    "CUNIDDMEDDA, ISITCA) VALUES (?,?,?,?,?,'M01','Aterro',12.5,2103,'F')",
                    {kN, kS, kData, c, item});
        }
        // 200 fuel items, each with three tank storage forms.
        const QList<int> combs = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14};
        for (int i = 0; i < kCombustiveis; ++i) {
            const int c = combs[i % combs.size()];
            const int item = 1 + i / int(combs.size());
            db.exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA, PTEORENXFR, "
                    "DCOMBS) VALUES (?,?,?,?,?,100,2103,?,'')",
                    {kN, kS, kData, c, item, 0.1 * item});
            for (int e = 1; e <= 3; ++e)
                db.exec("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, "
                        "QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (?,?,?,?,?,1,?,5000,1201,?)",
                        {kN, kS, kData, c, item, e, QStringLiteral("AEP").mid(e - 1, 1)});
        }
    }
    Pasta() : bench::Pasta(preencher) {
        registerAllForms();
        // The chooser that the frame shows may offer an export: declined.
        Respostas nao;
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        QApplication::processEvents();
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        gNmuncp = kN;
        gNseqnc = kS;
        gAinfrm = kData;
        gDrazaosocil = QStringLiteral("Metalúrgica Exemplo Ltda");
    }
    ~Pasta() {
        ui::Forms::unloadAll();
        QApplication::processEvents();
        resetGlobals();
    }
};

template <class T> T* mostrar(const char* nome) {
    ui::Form* f = ui::Forms::get(QLatin1String(nome));
    f->Show();
    QApplication::processEvents();
    return qobject_cast<T*>(f);
}

void fechar(const char* nome) {
    ui::Forms::unload(QLatin1String(nome));
    QApplication::processEvents();
}

} // namespace

// The waste list loaded and shown with its 1 000 lines.
static void BM_WasteListShown(benchmark::State& state) {
    Respostas respostas;
    respostas.simNao = ui::vbYes;
    Pasta pasta;
    if (!bench::memorialAceito(state, pasta.path(), kN, kS)) return;
    for (auto _ : state) {
        auto* w = mostrar<frmResduConsl>("frmResduConsl");
        state.PauseTiming();
        if (w->fgrResdu->Rows() != kResiduos + 1) {
            bench::parar(state, QStringLiteral("lista incompleta: %1 linhas").arg(w->fgrResdu->Rows()));
            break;
        }
        fechar("frmResduConsl");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WasteListShown)->Unit(benchmark::kMillisecond);

// The fuel list loaded and shown: 200 fuels, the storage forms of the first.
static void BM_FuelListShown(benchmark::State& state) {
    Respostas respostas;
    respostas.simNao = ui::vbYes;
    Pasta pasta;
    for (auto _ : state) {
        auto* w = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
        state.PauseTiming();
        if (w->fgrCombs->Rows() != kCombustiveis + 1 || w->fgrCombsEstcg->Rows() != 4) {
            bench::parar(state, QStringLiteral("lista incompleta: %1 e %2 linhas")
                                    .arg(w->fgrCombs->Rows())
                                    .arg(w->fgrCombsEstcg->Rows()));
            break;
        }
        fechar("frmCombustivelConsl");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FuelListShown)->Unit(benchmark::kMillisecond);

// The fuel list's gate: every fuel made current in turn, its storage forms read.
static void BM_FuelGate(benchmark::State& state) {
    Respostas respostas;
    respostas.simNao = ui::vbYes;
    Pasta pasta;
    auto* w = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
    for (auto _ : state) {
        state.PauseTiming();
        w->fgrCombs->setRow(1);
        state.ResumeTiming();
        const bool passa = w->Verificar_Grade();
        state.PauseTiming();
        if (!passa || w->fgrCombs->Row() != kCombustiveis) {
            bench::parar(state, QStringLiteral("passagem recusada: ") + respostas.vistas());
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FuelGate)->Unit(benchmark::kMillisecond);

// "&Alterar" on the waste list: the entry window loaded, the line handed over, shown.
static void BM_WasteEntryOpened(benchmark::State& state) {
    Respostas respostas;
    respostas.simNao = ui::vbYes;
    Pasta pasta;
    for (auto _ : state) {
        state.PauseTiming();
        auto* lista = mostrar<frmResduConsl>("frmResduConsl");
        lista->fgrResdu->setRow(500);
        state.ResumeTiming();
        lista->cmdAlterar_Click();
        QApplication::processEvents();
        state.PauseTiming();
        if (!ui::Forms::isLoaded(QStringLiteral("frmResdu"))) {
            bench::parar(state, QStringLiteral("resíduo não aberto: ") + respostas.vistas());
            break;
        }
        fechar("frmResdu");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WasteEntryOpened)->Unit(benchmark::kMillisecond);

// "&Incluir" on the fuel list: the entry window loaded with its pick lists and shown.
static void BM_FuelEntryOpened(benchmark::State& state) {
    Respostas respostas;
    respostas.simNao = ui::vbYes;
    Pasta pasta;
    for (auto _ : state) {
        state.PauseTiming();
        auto* lista = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
        state.ResumeTiming();
        lista->cmdIncluir_Click();
        QApplication::processEvents();
        state.PauseTiming();
        auto* w = qobject_cast<frmCombustivel*>(ui::Forms::loaded(QStringLiteral("frmCombustivel")));
        if (!w || w->lstdCombs->ListCount() == 0) {
            bench::parar(state, QStringLiteral("combustível não aberto: ") + respostas.vistas());
            break;
        }
        fechar("frmCombustivel");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FuelEntryOpened)->Unit(benchmark::kMillisecond);

// "&Ok" of a new waste: ten checks, three statements in one transaction, the window cleared.
static void BM_WasteSave(benchmark::State& state) {
    Respostas respostas;
    respostas.simNao = ui::vbYes;
    Pasta pasta;
    gModo = QStringLiteral("Incluir_Resdu");
    auto* w = mostrar<frmResdu>("frmResdu");
    for (auto _ : state) {
        state.PauseTiming();
        w->lstRes->setListIndex(3);
        w->lstRes_DblClick();
        w->cbocestdofisco->hidePopup();
        w->cbocestdofisco->setListIndex(0);
        w->txtqresdu->setText(QStringLiteral("1,5"));
        w->txtkresduorign->setText(QStringLiteral("Origem"));
        w->cboRes->setListIndex(0);
        w->txtdlocal->setText(QStringLiteral("Local"));
        w->optResduDestn[0]->setValue(true);
        const QString item = w->txtnresduident->Text();
        state.ResumeTiming();
        w->cmdOk_Click();
        state.PauseTiming();
        if (!w->txtcresdu->Text().isEmpty() || item.isEmpty()) {
            bench::parar(state, QStringLiteral("resíduo não gravado: ") + respostas.vistas());
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WasteSave)->Unit(benchmark::kMillisecond);

// "&Ok" of a new storage form: its checks and the insert in one transaction.
static void BM_FuelStorageSave(benchmark::State& state) {
    Respostas respostas;
    respostas.simNao = ui::vbYes;
    Pasta pasta;
    gModo = QStringLiteral("Incluir_CombsEstcg");
    auto* w = mostrar<frmCombustivel>("frmCombustivel");
    w->txtnCombs->setText(QStringLiteral("3"));
    w->txtnCombsIdent->setText(QStringLiteral("1"));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Another storage type each round (the tank types), positions not yet used by the fuel.
        if (i >= 4) {
            gBanco->Execute(QStringLiteral("DELETE FROM COMBSESTCG WHERE NMUNCP = ? AND NSEQNC = ? AND NCOMBS = 3 "
                                           "AND NCOMBSIDENT = 1 AND CESTCG = 2"),
                            {kN, kS});
            i = 0;
        }
        for (int k = 0; k < w->lstEstcgCombs->ListCount(); ++k)
            if (w->lstEstcgCombs->ItemData(k) == 2) w->lstEstcgCombs->setListIndex(k);
        w->lstEstcgCombs_DblClick();
        w->cboiPoscaEstcg->setListIndex(1 + i);
        w->txtqCapcdNomnl->setText(QStringLiteral("1500"));
        w->txtcUnidd1->setText(QStringLiteral("1201"));
        w->txtcSiglaUnidd1->setText(QStringLiteral("m³"));
        state.ResumeTiming();
        w->cmdOk_Click();
        state.PauseTiming();
        if (!w->txtcEstcg->Text().isEmpty()) {
            bench::parar(state, QStringLiteral("armazenamento não gravado: ") + respostas.vistas());
            break;
        }
        ++i;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FuelStorageSave)->Unit(benchmark::kMillisecond);
