// A program killed in the middle of a save leaves a sound database: a real writer runs in a
// process of its own (vtq_kill_writer), stops at a point inside its transaction (or just after
// its commit) and is killed there with SIGKILL. The files it leaves (the database with its
// journal, or its WAL and shared-memory files) are copied together, as a crash leaves them, and
// the copy is opened as the program opens it.
#include "app/forms.h"
#include "core/globals.h"
#include "menu/exclusao.h"
#include "menu/frmVTQ.h"
#include "platform/apppath.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "tests/menu/memoriais.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/prazo.h"
#include "tests/support/program_folder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using vtq::Value;

// The memorial the writer creates or deletes, and one beside it that must stay as it is.
constexpr int kN = 150, kS = 15;
constexpr int kOutraN = 151, kOutraS = 1;

struct Caso {
    const char* nome;
    const char* escritor; // vtq_kill_writer's writer
    const char* ponto;    // and its pause point
    bool gravado;         // killed after the commit returned
};

const Caso kCasos[] = {
    {"NewMemorialAfterItsFirstRow", "incluir", "comando:1", false},
    {"NewMemorialAfterItsSecondRow", "incluir", "comando:2", false},
    {"NewMemorialBeforeItsCommit", "incluir", "commit", false},
    {"NewMemorialAfterItsCommit", "incluir", "gravado", true},
    {"DeletionHalfWay", "excluir", "comando:13", false},
    {"DeletionBeforeItsCommit", "excluir", "commit", false},
    {"DeletionAfterItsCommit", "excluir", "gravado", true},
};

// Names the case in test listings.
void PrintTo(const Caso& caso, std::ostream* os) {
    *os << caso.nome;
}

using Contagem = QMap<QString, long>; // rows of one memorial, per memorial table

Contagem contar(testsupport::Memoriais& db, int n, int s) {
    Contagem c;
    for (const QString& tabela : Tabelas_Memorial())
        c[tabela] = db.linhas(tabela, n, s);
    return c;
}

Contagem vazio() {
    Contagem c;
    for (const QString& tabela : Tabelas_Memorial())
        c[tabela] = 0;
    return c;
}

// The database and the files SQLite keeps beside it ("VTQ.MDB-journal", "-wal", "-shm").
QStringList arquivosDoBanco(const QString& pasta) {
    return QDir(pasta).entryList({QStringLiteral("VTQ.MDB*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

class KillDuringSave : public ::testing::TestWithParam<Caso> {
  protected:
    void TearDown() override {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetGlobals();
    }
};

TEST_P(KillDuringSave, LeavesTheMemorialWholeOrAbsent) {
    const Caso& caso = GetParam();
    const bool inclusao = QLatin1String(caso.escritor) == QLatin1String("incluir");

    // A copy of the template holding a memorial with rows in every table beside the one the
    // writer works on (which exists, with rows in every table too, when it is deleted).
    testsupport::ProgramFolder pasta;
    Contagem antes, outraAntes;
    {
        auto banco = dao::Database::Open(pasta.databasePath());
        testsupport::Memoriais db(banco);
        db.completo(kOutraN, kOutraS, QStringLiteral("Vizinha Ltda"), 0);
        if (!inclusao) db.completo(kN, kS, QStringLiteral("Metalúrgica Ltda"), 0);
        antes = contar(db, kN, kS);
        outraAntes = contar(db, kOutraN, kOutraS);
        banco->Close();
    }
    if (!inclusao) {
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            ASSERT_GT(it.value(), 0) << "no row to delete in " << it.key().toStdString();
    }

    // The writer, stopped at its point, then killed there.
    QProcess escritor;
    escritor.setProgram(QStringLiteral(VTQ_KILL_WRITER));
    escritor.setArguments({pasta.path(), QLatin1String(caso.escritor), QLatin1String(caso.ponto)});
    escritor.start();
    ASSERT_TRUE(escritor.waitForStarted(30000)) << escritor.errorString().toStdString();
    QByteArray saida;
    // Hang guard only: the writer reaches its point in well under a second.
    const QDeadlineTimer limite(testsupport::prazo(60000));
    while (!saida.contains("PAUSA\n") && escritor.state() == QProcess::Running && !limite.hasExpired()) {
        escritor.waitForReadyRead(int(limite.remainingTime()));
        saida += escritor.readAllStandardOutput();
    }
    ASSERT_TRUE(saida.contains("PAUSA\n"))
        << "the writer did not reach its point: " << escritor.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(pid_t(escritor.processId()), SIGKILL), 0);
    ASSERT_TRUE(escritor.waitForFinished(30000));
    EXPECT_EQ(escritor.exitStatus(), QProcess::CrashExit);

    // Inside the transaction the kill leaves the journal (or the WAL) that undoes or holds the
    // half-done save; every file goes along with the database.
    const QStringList deixados = arquivosDoBanco(pasta.path());
    if (!caso.gravado) {
        EXPECT_TRUE(deixados.contains(QStringLiteral("VTQ.MDB-journal")) ||
                    deixados.contains(QStringLiteral("VTQ.MDB-wal")))
            << deixados.join(QLatin1Char(' ')).toStdString();
    }
    QTemporaryDir copia;
    for (const QString& arquivo : deixados)
        ASSERT_TRUE(QFile::copy(QDir(pasta.path()).filePath(arquivo), QDir(copia.path()).filePath(arquivo)));

    {
        auto banco = dao::Database::Open(QDir(copia.path()).filePath(QStringLiteral("VTQ.MDB")));
        dao::Recordset integridade = banco->OpenRecordset(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_EQ(integridade.RecordCount(), 1);
        EXPECT_EQ(integridade.Fields(0).toString(), QStringLiteral("ok"));
        EXPECT_EQ(banco->OpenRecordset(QStringLiteral("PRAGMA foreign_key_check")).RecordCount(), 0);

        // All of the memorial or none of it, whatever table is counted.
        testsupport::Memoriais db(banco);
        Contagem esperado = antes;
        if (inclusao && caso.gravado) {
            esperado = vazio();
            for (const char* mestre : {"EMPRSQUEST", "EMPRS", "EMPRSINVNT"})
                esperado[QLatin1String(mestre)] = 1;
        } else if (!inclusao && caso.gravado) {
            esperado = vazio();
        }
        EXPECT_EQ(contar(db, kN, kS), esperado);
        EXPECT_EQ(contar(db, kOutraN, kOutraS), outraAntes);
        banco->Close();
    }

    // The program opens it again and its chooser lists what is there.
    testsupport::MsgBoxRecorder caixas;
    const QString anterior = sys::AppPath();
    sys::setAppPath(copia.path());
    registerAllForms();
    ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    QApplication::processEvents();
    auto* escolha = qobject_cast<frmVTQ*>(ui::Forms::loaded(QStringLiteral("frmVTQ")));
    ASSERT_NE(escolha, nullptr) << caixas.prompts().join(QLatin1String(" | ")).toStdString();
    QStringList listados;
    for (int i = 1; i < escolha->fgrVTQ->Rows(); ++i)
        listados << escolha->fgrVTQ->TextMatrix(i, 0) + QLatin1Char('|') + escolha->fgrVTQ->TextMatrix(i, 1);
    const bool presente = inclusao == caso.gravado;
    QStringList esperados;
    if (presente)
        esperados << QStringLiteral("150000015|") +
                         (inclusao ? QString(QChar(0xA0)) : QStringLiteral("Metalúrgica Ltda"));
    esperados << QStringLiteral("151000001|Vizinha Ltda");
    EXPECT_EQ(listados, esperados);
    EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.prompts().join(QLatin1String(" | ")).toStdString();
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sys::setAppPath(anterior);
}

INSTANTIATE_TEST_SUITE_P(Kill, KillDuringSave, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

} // namespace
