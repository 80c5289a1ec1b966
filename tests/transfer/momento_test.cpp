// An export writes one moment of the memorial: another program that saves a change while the
// export reads the memorial's tables (a process of its own, with its own connection) waits for
// the export, as it waits for any writer, and its change lands after it. The file holds the
// memorial as it was before the change, whole, and the status is what the two writes leave in
// their order.
#include "core/globals.h"
#include "menu/exclusao.h"
#include "platform/apppath.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/outro_programa.h"
#include "tests/transfer/transfer_fixture.h"

#include <memory>

namespace {

using vtq::Value;
using namespace transfertest;

constexpr int kN = 123, kS = 45;
const QString kRazao = QStringLiteral("ALFA S/A");

// The deletion of the memorial from every one of its tables, as another program's statements.
QString exclusao() {
    QStringList comandos;
    for (const QString& t : Tabelas_Memorial())
        comandos << QStringLiteral("DELETE FROM %1 WHERE NMUNCP=%2 AND NSEQNC=%3").arg(t).arg(kN).arg(kS);
    return comandos.join(QStringLiteral("; "));
}

struct Caso {
    const char* nome;
    QString comando;       // the other program's change
    bool permanece;        // the memorial is still there after it
    qint64 situacao;       // then its status
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

const QList<Caso>& casos() {
    static const QList<Caso> lista = {
        // The address, a machine, the delivery's name and the status 0 a program writes.
        {"ChangedInEveryPart",
         QStringLiteral("UPDATE EMPRS SET DLOGRD='Rua Nova', CSITCA=0 WHERE NMUNCP=123 AND NSEQNC=45; "
                        "UPDATE MAQNAEQUPM SET DLOCALRESMD='Galpão novo' WHERE NMUNCP=123 AND NSEQNC=45; "
                        "UPDATE ENTRG SET DNOME='Outro Nome' WHERE NMUNCP=123 AND NSEQNC=45"),
         true, 0},
        {"Deleted", exclusao(), false, 0},
        // A waste and its destination.
        {"AWasteAdded",
         QStringLiteral("CREATE TEMP TABLE r AS SELECT * FROM RESDU WHERE NMUNCP=123 AND NSEQNC=45; "
                        "CREATE TEMP TABLE d AS SELECT * FROM RESDUDESTN WHERE NMUNCP=123 AND NSEQNC=45; "
                        "UPDATE r SET NRESDUIDENT=2; UPDATE d SET NRESDUIDENT=2; "
                        "INSERT INTO RESDU SELECT * FROM r; INSERT INTO RESDUDESTN SELECT * FROM d"),
         true, 2},
    };
    return lista;
}

class MomentoTest : public ::testing::TestWithParam<Caso> {
  protected:
    void SetUp() override {
        resetGlobals();
        auto banco = dao::Database::Open(pasta.databasePath());
        testsupport::Memoriais db(banco);
        db.completo(kN, kS, kRazao, 1);
        db.comoAsJanelas(kN, kS);
        db.comoNaImportacao(kN, kS);
        antes = transfer::Conteudo_Arquivo(*banco, kN, kS);
        banco->Close();
        gNmuncpExp = Value(QStringLiteral("123"));
        gNseqncExp = Value(QStringLiteral("45"));
        gDrazaosocilExp = Value(kRazao);
    }
    void TearDown() override {
        transfer::setPausaExportacao({});
        resetGlobals();
    }
    testsupport::ProgramFolder pasta;
    QTemporaryDir destino;
    QByteArray antes; // the file of the memorial as it is before the other program's change
};

TEST_P(MomentoTest, AnotherProgramsChangeWaitsForTheExportAndLandsAfterIt) {
    const Caso& caso = GetParam();
    // The other program saves its change once the export has read the company's row.
    std::unique_ptr<testsupport::OutraGravacao> outro;
    bool esperou = false;
    transfer::setPausaExportacao([&](transfer::PontoExportacao ponto, const QString& tabela) {
        if (ponto != transfer::PontoExportacao::TabelaLida || tabela != QLatin1String("EMPRS") || outro) return;
        outro = std::make_unique<testsupport::OutraGravacao>(pasta.databasePath(), caso.comando);
        esperou = outro->esperando();
    });
    testsupport::MsgBoxRecorder caixas;
    caixas.answer(ui::vbOK);
    const bool exportou = transfer::Exportar_Dados(destino.path(), nullptr, {});
    transfer::setPausaExportacao({});
    ASSERT_TRUE(outro) << "the export read no company row";
    EXPECT_TRUE(esperou) << "the other program saved its change in the middle of the export";
    EXPECT_TRUE(exportou);
    EXPECT_EQ(caixas.prompts().join('\n').toStdString(), "Exportação Concluída.");
    const QStringList arquivos = QDir(destino.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(arquivos.size(), 1) << arquivos.join(' ').toStdString();
    const QByteArray escrito = ler(QDir(destino.path()).filePath(arquivos.first()));
    // The memorial of one moment: the lines that differ, when it is not.
    if (escrito != antes) {
        const QList<QByteArray> a = antes.split('\n'), e = escrito.split('\n');
        QByteArray diferencas;
        for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i) {
            const QByteArray la = a.value(i), le = e.value(i);
            if (la != le)
                diferencas += "\n  before: " + sys::fromCp1252(la.trimmed()).toUtf8() +
                              "\n  file:   " + sys::fromCp1252(le.trimmed()).toUtf8();
        }
        ADD_FAILURE() << "the file is not the memorial before the change:" << diferencas.toStdString();
    }

    // The other program's change, saved after the export.
    EXPECT_EQ(outro->fim().toStdString(), "");
    auto banco = dao::Database::Open(pasta.databasePath());
    testsupport::Memoriais db(banco);
    EXPECT_EQ(db.linhas(QStringLiteral("EMPRS"), kN, kS), caso.permanece ? 1 : 0);
    if (caso.permanece) {
        EXPECT_EQ(db.situacao(kN, kS), Value(caso.situacao));
    }
    banco->Close();
}

INSTANTIATE_TEST_SUITE_P(Outro, MomentoTest, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

} // namespace
