// Work that holds the database (an export, an import) lets events in while it works, and other
// windows' timers run then: the print manager, printing a memorial whose page file is gone; a
// timer whose step fails unexpectedly; a timer whose writer cannot write. None of them shows a box
// while the work's transaction is open (another program saves while each box is up), and none ends
// that transaction: the export marks its memorial, the import's replacement is whole. Their boxes
// come once the work has ended, and the print goes on then.
#include "core/errors.h"
#include "platform/apppath.h"
#include "platform/printer.h"
#include "platform/runtime.h"
#include "printout/frmImpVtqGere.h"
#include "tests/support/events.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/outro_programa.h"
#include "tests/support/prazo.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/frmImportacao.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <stdexcept>

using namespace transfertest;

namespace {

enum class Trabalho { Exportacao, Importacao };
enum class Relogio {
    GerenciadorSemPagina, // the print manager's tick, its page file gone
    ErroInesperado,       // a timer's step raising what nobody foresaw
    ErroRecomendado,      // one whose box recommends cancelling the operation (3101 to 3200)
    GravacaoRecusada,     // a timer's writer on the windows' connection, which cannot write then
};

struct Caso {
    const char* nome;
    Trabalho trabalho;
    Relogio relogio;
    const char* caixa; // the start of the box the timer brings
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

const Caso kCasos[] = {
    {"ExportWithThePrintManager", Trabalho::Exportacao, Relogio::GerenciadorSemPagina, "A página \"1 / 2\""},
    {"ExportWithAnUnexpectedError", Trabalho::Exportacao, Relogio::ErroInesperado, "Anote este Numero : <5>"},
    {"ExportWithARefusedWriter", Trabalho::Exportacao, Relogio::GravacaoRecusada, ""},
    {"ExportWithAnErrorThatRecommendsCancelling", Trabalho::Exportacao, Relogio::ErroRecomendado,
     "Anote este Numero : <3150>"},
    {"ImportWithThePrintManager", Trabalho::Importacao, Relogio::GerenciadorSemPagina, "A página \"1 / 2\""},
    {"ImportWithAnUnexpectedError", Trabalho::Importacao, Relogio::ErroInesperado, "Anote este Numero : <5>"},
    {"ImportWithARefusedWriter", Trabalho::Importacao, Relogio::GravacaoRecusada, ""},
};

const QString kExportada = QStringLiteral("Exportação Concluída.");
const QString kImportada = QStringLiteral("Importação Concluída");

class BancoRetido : public testsupport::MenuFixture, public ::testing::WithParamInterface<Caso> {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        sys::setPdfOutput(QDir(saida.path()).filePath(QStringLiteral("impressao.pdf")));
    }
    void TearDown() override {
        transfer::setPausaExportacao({});
        transfer::setPausaImportacao({});
        sys::setPdfOutput(QString());
        MenuFixture::TearDown();
    }

    // The print manager with two pages queued, the first one's file gone; it prints from now on.
    void gerenciadorSemPagina() {
        auto* g = ui::Forms::get<frmImpVtqGere>(QStringLiteral("frmImpVtqGere"));
        for (int i = 1; i <= 2; ++i) {
            const QString arquivo = QDir(saida.path()).filePath(QStringLiteral("p%1.html").arg(i));
            gravar(saida.path(), QFileInfo(arquivo).fileName(), "<html><body>Página</body></html>");
            g->fila->AddItem(arquivo);
            g->fila_pag->AddItem(QStringLiteral("&b %1 / 2").arg(i));
        }
        QFile::remove(g->fila->List(0));
        g->Show();
        QObject::connect(g->tempo_imp, &ui::Timer::Tick, g, [this] { ++tiques; });
        g->tempo_imp->setEnabled(true);
    }

    // The timer of the case, run from the events the work lets in while it holds the database: the
    // work's event pulse stands still until it has run (the manager: until it has ticked twice).
    void relogioNoTrabalho(Relogio r) {
        switch (r) {
        case Relogio::GerenciadorSemPagina:
            gerenciadorSemPagina();
            break;
        case Relogio::ErroInesperado:
            QTimer::singleShot(0, [this] {
                Trap trap;
                trap([] { throw std::runtime_error("falha do relógio"); });
                rodou = true;
            });
            break;
        case Relogio::ErroRecomendado:
            QTimer::singleShot(0, [this] {
                Trap trap;
                trap([] { throw rt::RuntimeError(3150, QStringLiteral("falha do relógio")); });
                rodou = true;
            });
            break;
        case Relogio::GravacaoRecusada:
            QTimer::singleShot(0, [this] {
                Executar_Transacao([] { Executar(QStringLiteral("UPDATE EMPRS SET DLOGRD = DLOGRD WHERE NMUNCP = 1")); });
                rodou = true;
            });
            break;
        }
        const auto pronto = [&] {
            if (r != Relogio::GerenciadorSemPagina) return rodou;
            return tiques >= 2 || !ui::Forms::isLoaded(QStringLiteral("frmImpVtqGere"));
        };
        QDeadlineTimer prazo(testsupport::prazo(20000));
        while (!pronto() && !prazo.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        noTrabalho = pronto();
    }

    // Every box: whether the engine held a transaction while it was up, and whether another program
    // could save into the database then.
    void vigiarCaixas() {
        rec.onShown = [this](const testsupport::ShownBox& b) {
            if (dao::DBEngine().transactionLevel() > 0)
                retidas << QStringLiteral("%1 (nível %2)").arg(b.prompt).arg(dao::DBEngine().transactionLevel());
            const QString falha = testsupport::OutroPrograma::gravar(
                folder.databasePath(), QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = DRAZAOSOCIL WHERE NMUNCP = -1"));
            if (!falha.isEmpty()) recusadas << b.prompt + QStringLiteral(": ") + falha;
        };
    }

    // Lets the program go on after the work until the timer's box has come (and the print manager,
    // if any, has gone).
    void aposOTrabalho(const Caso& c) {
        const auto veio = [&] {
            return rec.shown().size() >= esperadas && !ui::Forms::isLoaded(QStringLiteral("frmImpVtqGere"));
        };
        QDeadlineTimer prazo(testsupport::prazo(20000));
        while (!veio() && !prazo.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        const QStringList p = rec.prompts();
        QString dele;
        for (const QString& prompt : p)
            if (prompt.startsWith(QString::fromUtf8(c.caixa)) &&
                (c.relogio != Relogio::GravacaoRecusada || prompt.endsWith(QLatin1String("Nada foi salvo."))))
                dele = prompt;
        EXPECT_FALSE(dele.isEmpty()) << "the timer's box never came: " << p.join(" | ").toStdString();
        // Shown after the work that stopped the operation: it tells so and asks nothing.
        for (const testsupport::ShownBox& b : rec.shown()) {
            if (b.prompt != dele || c.relogio == Relogio::GerenciadorSemPagina) continue;
            EXPECT_EQ(b.style & 0x7, ui::vbOKOnly) << b.prompt.toStdString();
            EXPECT_FALSE(b.prompt.contains(QLatin1String("deseja"))) << b.prompt.toStdString();
            if (c.relogio != Relogio::GravacaoRecusada) {
                EXPECT_TRUE(b.prompt.contains(QStringLiteral("A operação foi interrompida."))) << b.prompt.toStdString();
            }
        }
    }

    QTemporaryDir saida;
    int tiques = 0;
    bool rodou = false; // the test's timer has run
    int esperadas = 0; // the boxes of the whole case
    bool noTrabalho = false;
    QStringList retidas, recusadas;
};

TEST_P(BancoRetido, NoBoxWaitsWhileTheWorkHoldsTheDatabaseAndTheWorkEndsWhole) {
    const Caso& c = GetParam();
    gBanco = menu->mBanco; // the data-entry windows' connection, the timer's writer's
    if (c.trabalho == Trabalho::Exportacao) {
        db->completo(123, 45, QStringLiteral("ALFA S/A"), 1);
        db->comoAsJanelas(123, 45);
        db->comoNaImportacao(123, 45);
        gNmuncpExp = vtq::Value(QStringLiteral("123"));
        gNseqncExp = vtq::Value(QStringLiteral("45"));
        gDrazaosocilExp = vtq::Value(QStringLiteral("ALFA S/A"));
        QTemporaryDir destino;
        transfer::setPausaExportacao([&](transfer::PontoExportacao ponto, const QString& tabela) {
            if (ponto == transfer::PontoExportacao::TabelaLida && tabela == QLatin1String("EMPRS"))
                relogioNoTrabalho(c.relogio);
        });
        esperadas = 2;
        rec.answer(ui::vbOK).answer(ui::vbOK);
        vigiarCaixas();
        const bool exportou = transfer::Exportar_Dados(destino.path(), nullptr, {});
        transfer::setPausaExportacao({});
        aposOTrabalho(c);
        EXPECT_TRUE(noTrabalho) << "the timer did not run during the export";
        EXPECT_TRUE(exportou);
        EXPECT_TRUE(rec.prompts().contains(kExportada)) << rec.prompts().join(" | ").toStdString();
        EXPECT_EQ(db->situacao(123, 45), vtq::Value(2)) << "the export's memorial is not marked exported";
        EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files).size(), 1);
    } else {
        memorialCompleto(*db, 1, 1, QStringLiteral("Primeira S/A"));
        memorialCompleto(*db, 2, 1, QStringLiteral("Segunda Ltda"));
        QTemporaryDir pasta;
        gravar(pasta.path(), QStringLiteral("VTQ_1_5_A_11.TXT"), transfer::Conteudo_Arquivo(*menu->mBanco, 1, 1));
        gravar(pasta.path(), QStringLiteral("VTQ_1_5_B_21.TXT"), transfer::Conteudo_Arquivo(*menu->mBanco, 2, 1));
        // The two memorials as an import leaves them, then the database changed since.
        rec.answer(ui::vbYes).answer(ui::vbOK);
        abrirComPasta(*menu, pasta.path())->cmdImprt_Click();
        ASSERT_EQ(rec.prompts().value(1), kImportada);
        ui::Forms::unload(QStringLiteral("frmImportacao"));
        const QMap<QString, QStringList> importado = conteudo(*menu->mBanco);
        db->exec("UPDATE EMPRS SET DRAZAOSOCIL = 'alterada' WHERE NMUNCP = 1", {});
        db->memorial(9, 9, QStringLiteral("Só no banco"), 1);
        const QMap<QString, QStringList> antes = conteudo(*menu->mBanco);
        rec.clear();

        // The timer runs with the first file inserted, the second not yet.
        bool primeiro = true;
        transfer::setPausaImportacao([&] {
            if (std::exchange(primeiro, false)) relogioNoTrabalho(c.relogio);
        });
        frmImportacao* dialogo = abrirComPasta(*menu, pasta.path());
        esperadas = 3;
        rec.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK);
        vigiarCaixas();
        dialogo->cmdImprt_Click();
        transfer::setPausaImportacao({});
        aposOTrabalho(c);
        EXPECT_TRUE(noTrabalho) << "the timer did not run during the import";
        EXPECT_TRUE(rec.prompts().contains(kImportada)) << rec.prompts().join(" | ").toStdString();
        const QMap<QString, QStringList> depois = conteudo(*menu->mBanco);
        EXPECT_TRUE(depois == importado || depois == antes)
            << "the memorials are neither the files imported whole nor as they were: "
            << depois.value(QStringLiteral("EMPRS")).join(" | ").toStdString();
    }
    EXPECT_EQ(retidas.join('\n').toStdString(), "") << "boxes shown with the database held";
    EXPECT_EQ(recusadas.join('\n').toStdString(), "") << "another program could not save while a box was up";
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
    EXPECT_EQ(rec.pending(), 0) << rec.prompts().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Relogios, BancoRetido, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

} // namespace
