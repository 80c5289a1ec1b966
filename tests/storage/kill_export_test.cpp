// A program killed in the middle of an export: a real export runs in a process of its own
// (vtq_kill_writer exportar), stops at a step (half of its provisional file written, the whole
// provisional file before it takes its name, the file in its place before the memorial is
// marked, the export committed) and is killed there with SIGKILL. The memorial is marked exported
// only with its file in place; the next export into the folder removes the provisional file the
// killed one left, and nothing else of the folder.
#include "core/globals.h"
#include "platform/apppath.h"
#include "platform/dao.h"
#include "tests/menu/memoriais.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/prazo.h"
#include "tests/support/program_folder.h"
#include "transfer/exportacao.h"
#include "transfer/formato.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

using vtq::Value;

struct Caso {
    const char* ponto;  // vtq_kill_writer's export point
    bool noLugar;       // the transfer file has its name when the export is killed
    qint64 situacao;    // the memorial's status then
};

const Caso kCasos[] = {
    {"parcial", false, 1},
    {"provisorio", false, 1},
    {"no-lugar", true, 1},
    {"concluida", true, 2},
};

void PrintTo(const Caso& caso, std::ostream* os) {
    *os << caso.ponto;
}

class KillDuringExport : public ::testing::TestWithParam<Caso> {
  protected:
    void TearDown() override { resetGlobals(); }
};

// Every entry of the folder, hidden ones, links and folders included.
QStringList entradas(const QString& pasta) {
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                 QDir::Name);
}

Value situacao(const QString& banco) {
    auto db = dao::Database::Open(banco);
    const Value v = testsupport::Memoriais(db).situacao(123, 45);
    db->Close();
    return v;
}

TEST_P(KillDuringExport, MarksTheMemorialExportedOnlyWithItsFileInPlace) {
    const Caso& caso = GetParam();
    testsupport::ProgramFolder pasta;
    QByteArray conteudo;
    {
        auto banco = dao::Database::Open(pasta.databasePath());
        testsupport::Memoriais db(banco);
        db.completo(123, 45, QStringLiteral("ALFA S/A"), 1);
        db.comoAsJanelas(123, 45);
        db.comoNaImportacao(123, 45);
        conteudo = transfer::Conteudo_Arquivo(*banco, 123, 45);
        banco->Close();
    }
    const QString nome =
        transfer::nomeArquivo(QString(), QStringLiteral("ALFA S/A"), QStringLiteral("123"), QStringLiteral("45"));
    QTemporaryDir destino;

    // The export, stopped at its step, then killed there.
    QProcess exportacao;
    exportacao.setProgram(QStringLiteral(VTQ_KILL_WRITER));
    exportacao.setArguments({pasta.path(), QStringLiteral("exportar"), QLatin1String(caso.ponto), destino.path()});
    exportacao.start();
    ASSERT_TRUE(exportacao.waitForStarted(30000)) << exportacao.errorString().toStdString();
    QByteArray saida;
    const QDeadlineTimer limite(testsupport::prazo(60000)); // hang guard only
    while (!saida.contains("PAUSA\n") && exportacao.state() == QProcess::Running && !limite.hasExpired()) {
        exportacao.waitForReadyRead(int(limite.remainingTime()));
        saida += exportacao.readAllStandardOutput();
    }
    ASSERT_TRUE(saida.contains("PAUSA\n"))
        << "the export did not reach its step: " << exportacao.readAllStandardError().toStdString();
    const pid_t morto = pid_t(exportacao.processId());
    ASSERT_EQ(::kill(morto, SIGKILL), 0);
    ASSERT_TRUE(exportacao.waitForFinished(30000));

    // The file in its place, whole, or none; a provisional file of the killed export beside it
    // until its file took its name.
    const QString provisorio = QStringLiteral("^\\.vtq-%1-[A-Za-z0-9]{6}$").arg(morto);
    const QStringList deixados = entradas(destino.path());
    EXPECT_EQ(deixados.contains(nome), caso.noLugar) << "left: " << deixados.join(' ').toStdString();
    EXPECT_EQ(deixados.filter(QRegularExpression(provisorio)).size(), caso.noLugar ? 0 : 1)
        << deixados.join(' ').toStdString();
    if (caso.noLugar) {
        QFile f(QDir(destino.path()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), conteudo);
    }
    EXPECT_EQ(situacao(pasta.databasePath()), Value(caso.situacao));

    // What the folder holds of the user's and of other runs, named like the provisional files but
    // none of a killed export: a file and a folder of other names, a link and a folder named as
    // one, and one of this process, which still runs.
    const QDir d(destino.path());
    QTemporaryDir fora;
    const QString alvo = QDir(fora.path()).filePath(QStringLiteral("alvo"));
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("do usuário");
    }
    const QStringList doUsuario = {
        QStringLiteral(".vtq-notes"),
        QStringLiteral(".vtq-%1-abcdefg").arg(morto),
        QStringLiteral(".vtq-%1-abc").arg(morto),
        QStringLiteral(".vtq-0%1-abcdef").arg(morto), // the process id as the program never writes it
        QStringLiteral(".vtq-%1-abcdef").arg(::getpid()),
    };
    for (const QString& n : doUsuario) {
        QFile f(d.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("do usuário");
    }
    ASSERT_TRUE(QFile::link(alvo, d.filePath(QStringLiteral(".vtq-%1-Link00").arg(morto))));
    ASSERT_TRUE(d.mkdir(QStringLiteral(".vtq-%1-Pasta0").arg(morto)));
    // Everything stays but the killed export's provisional file (a link and a folder of its name
    // are no file of its), and the transfer file is there.
    QStringList esperados = entradas(destino.path());
    esperados.removeIf([&](const QString& n) {
        return QRegularExpression(provisorio).match(n).hasMatch() &&
               QFileInfo(d.filePath(n)).isFile() && !QFileInfo(d.filePath(n)).isSymLink();
    });
    if (!esperados.contains(nome)) esperados << nome;
    esperados.sort();

    // The next export.
    sys::setAppPath(pasta.path());
    gNmuncpExp = Value(QStringLiteral("123"));
    gNseqncExp = Value(QStringLiteral("45"));
    gDrazaosocilExp = Value(QStringLiteral("ALFA S/A"));
    testsupport::MsgBoxRecorder caixas;
    caixas.answer(ui::vbOK);
    EXPECT_TRUE(transfer::Exportar_Dados(destino.path(), nullptr, {}));
    EXPECT_EQ(caixas.prompts().join('\n').toStdString(), "Exportação Concluída.");
    EXPECT_EQ(entradas(destino.path()).join(' ').toStdString(), esperados.join(' ').toStdString());
    for (const QString& n : doUsuario) {
        QFile f(d.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n.toStdString();
        EXPECT_EQ(f.readAll(), "do usuário") << n.toStdString();
    }
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "do usuário");
    EXPECT_EQ(situacao(pasta.databasePath()), Value(qint64(2)));
}

INSTANTIATE_TEST_SUITE_P(Kill, KillDuringExport, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             std::string nome = info.param.ponto;
                             std::erase(nome, '-');
                             return nome;
                         });

} // namespace
