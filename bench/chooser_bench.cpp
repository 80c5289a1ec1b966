// The memorial chooser on a database of 1 000 memorials with rows in every memorial table:
// filling its list, deleting one memorial, and the completeness sweep of "Tela inicial".
#include "core/errors.h"
#include "core/globals.h"
#include "core/mdiform.h"
#include "core/placeholder.h"
#include "menu/F1_TelaPrincipal.h"
#include "menu/exclusao.h"
#include "menu/frmVTQ.h"
#include "platform/apppath.h"
#include "platform/msgbox.h"
#include "tests/menu/memoriais.h"
#include "tests/support/events.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kMemoriais = 1000;

// Answers every box: OK, or the chosen answer to a Yes/No question.
class Respostas : public ui::MsgBoxHandler {
  public:
    Respostas() { previous_ = ui::setMsgBoxHandler(this); }
    ~Respostas() override { ui::setMsgBoxHandler(previous_); }
    int msgBox(const QString&, int style, const QString&) override {
        ++boxes;
        return (style & 7) == ui::vbYesNo ? simNao : ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int simNao = ui::vbNo;
    int boxes = 0;

  private:
    ui::MsgBoxHandler* previous_;
};

int municipio(int i) {
    return 1 + i / 100;
}
int sequencia(int i) {
    return 1 + i % 100;
}

// A program folder whose database holds the 1 000 memorials: every section required (mask 7),
// each memorial with rows in all twenty-six tables; every tenth lacks its delivery row.
class Pasta {
  public:
    Pasta() {
        QFile::copy(QStringLiteral(VTQ_TEMPLATE_DB), dir_.filePath(QStringLiteral("VTQ.MDB")));
        QFile::setPermissions(dir_.filePath(QStringLiteral("VTQ.MDB")), QFile::ReadOwner | QFile::WriteOwner);
        sys::setAppPath(dir_.path());
        auto banco = dao::Database::Open(dir_.filePath(QStringLiteral("VTQ.MDB")));
        testsupport::Memoriais db(banco);
        dao::DBEngine().BeginTrans();
        db.limparPerguntas();
        db.pergunta(2, true, false, false);
        db.pergunta(3, false, true, false);
        db.pergunta(4, false, false, true);
        for (int i = 0; i < kMemoriais; ++i)
            inserir(db, i);
        dao::DBEngine().CommitTrans();
        banco->Close();
    }
    static void inserir(testsupport::Memoriais& db, int i) {
        const int n = municipio(i), s = sequencia(i);
        db.completo(n, s, QStringLiteral("Empresa %1 Indústria e Comércio Ltda").arg(i), i % 3);
        db.exec(QStringLiteral(
                    "UPDATE EMPRSQUEST SET SQUEST02=1, SQUEST03=1, SQUEST04=1 WHERE NMUNCP=? AND NSEQNC=?"),
                {n, s});
        if (i % 10 == 9) db.exec(QStringLiteral("DELETE FROM ENTRG WHERE NMUNCP=? AND NSEQNC=?"), {n, s});
    }

  private:
    QTemporaryDir dir_;
};

void registrar() {
    registerCoreForms();
    registerMenuForms();
    registerPlaceholder(QStringLiteral("frmObjtv"), QStringLiteral("Dossivar"));
    registerPlaceholder(QStringLiteral("frmVTQCadast"), QStringLiteral("Informações Cadastrais"));
    registerPlaceholder(QStringLiteral("frmMateriaPrimaConsl"), QStringLiteral("Matérias-Primas"));
}

// Shows the chooser and runs its activation (queued after the show).
frmVTQ* abrirEscolha() {
    auto* w = ui::Forms::get<frmVTQ>(QStringLiteral("frmVTQ"));
    w->Show();
    testsupport::processEvents();
    return w;
}

void fechar() {
    ui::Forms::unloadAll();
    QApplication::processEvents();
}

} // namespace

// Opening the chooser: its query over EMPRS, the 1 000 rows with their status texts, activation.
static void BM_ChooserFillList(benchmark::State& state) {
    Pasta pasta;
    registrar();
    Respostas respostas;
    for (auto _ : state) {
        frmVTQ* w = abrirEscolha();
        benchmark::DoNotOptimize(w->fgrVTQ->Rows());
        state.PauseTiming();
        if (w->fgrVTQ->Rows() != kMemoriais + 1) state.SkipWithError("list incomplete");
        fechar();
        state.ResumeTiming();
    }
    resetGlobals();
}
BENCHMARK(BM_ChooserFillList)->Unit(benchmark::kMillisecond);

// The 26 deletes of one memorial in their transaction.
static void BM_DeleteMemorial(benchmark::State& state) {
    Pasta pasta;
    registrar();
    Respostas respostas;
    abrirEscolha();
    testsupport::Memoriais db(gBanco);
    int i = 0;
    for (auto _ : state) {
        const int n = municipio(i), s = sequencia(i);
        const bool ok = Executar_Transacao([&] { Excluir_Memorial(n, s); }, false);
        state.PauseTiming();
        if (!ok || db.linhas(QStringLiteral("EMPRS"), n, s) != 0) state.SkipWithError("not deleted");
        Pasta::inserir(db, i); // put it back for the next rounds
        i = (i + 1) % kMemoriais;
        state.ResumeTiming();
    }
    fechar();
    resetGlobals();
}
BENCHMARK(BM_DeleteMemorial)->Unit(benchmark::kMillisecond);

// "&Excluir" as the user meets it: confirmation, the deletion, and the list filled again.
static void BM_ExcluirClick(benchmark::State& state) {
    Pasta pasta;
    registrar();
    Respostas respostas;
    frmVTQ* w = abrirEscolha();
    testsupport::Memoriais db(gBanco);
    respostas.simNao = ui::vbYes;
    for (auto _ : state) {
        state.PauseTiming();
        w->fgrVTQ->setRow(1);
        const QString codigo = w->fgrVTQ->TextMatrix(1, 0);
        state.ResumeTiming();
        w->cmdExcluir_Click();
        state.PauseTiming();
        const int n = codigo.left(3).toInt(), s = codigo.mid(3).toInt();
        if (db.linhas(QStringLiteral("EMPRS"), n, s) != 0) state.SkipWithError("not deleted");
        Pasta::inserir(db, (n - 1) * 100 + (s - 1));
        state.ResumeTiming();
    }
    fechar();
    resetGlobals();
}
BENCHMARK(BM_ExcluirClick)->Unit(benchmark::kMillisecond);

// "Tela inicial": every memorial examined, 100 gaps reported, statuses and flags written.
static void BM_CompletenessSweep(benchmark::State& state) {
    Pasta pasta;
    registrar();
    Respostas respostas;
    for (auto _ : state) {
        state.PauseTiming();
        frmVTQ* w = abrirEscolha();
        respostas.boxes = 0;
        state.ResumeTiming();
        w->cmdVoltar_Click();
        state.PauseTiming();
        if (respostas.boxes != kMemoriais / 10 || ui::Forms::isLoaded(QStringLiteral("MDIForm1")))
            state.SkipWithError("unexpected sweep");
        fechar();
        state.ResumeTiming();
    }
    resetGlobals();
}
BENCHMARK(BM_CompletenessSweep)->Unit(benchmark::kMillisecond);
