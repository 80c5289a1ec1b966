// A window off the road, a section the questionnaire takes off it (fuels, air sources, water) or
// every window past the registration but the delivery on the short road of a request naming a
// company situation: its rows stay in the database for when the answers ask for it again, and
// meanwhile the judge does not judge them, the export does not write them (the sanitary sewage's
// discharge, which the registration writes and shows, excepted) and the import does not judge them
// in a file that carries them. A row its window refuses there keeps the memorial "OK"; the same row
// on the road makes it "INCOMPLETO", naming its window.
#include "core/completude.h"
#include "core/situacao.h"
#include "tests/support/menu_fixture.h"
#include "tests/transfer/arquivo_fixture.h"
#include "transfer/exportacao.h"
#include "transfer/importacao.h"

using namespace transfertest;

namespace {

// Every table of the windows past the registration.
const QStringList kInventario = {"MATRIPRIMAPRODT", "MAQNAEQUPM", "RESDU", "RESDUDESTN",
                                 "COMBS", "COMBSESTCG", "ARCHAMN", "AR", "ARECP", "AGUABALNCHIDRC",
                                 "AGUAPOLNT", "AGUATRATM"};

struct Caso {
    const char* nome;
    QList<Valor> fora;   // what takes the windows off the road
    const char* janela;  // the window the refused row is named in
    const char* recusa;  // the statement that makes a row of the section one its window refuses
    QStringList tabelas; // the tables off the road
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

const Caso kCasos[] = {
    {"combustiveis",
     {{"EMPRSQUEST", "SQUEST02", "0", "False"}},
     "Combustível",
     "UPDATE COMBS SET QCOMBS = 0",
     {"COMBS", "COMBSESTCG"}},
    {"ar",
     {{"EMPRSQUEST", "SQUEST03", "0", "False"}},
     "Fontes de Poluição do Ar",
     "UPDATE AR SET QHORADIA = 30",
     {"ARCHAMN", "AR", "ARECP"}},
    // The water used in industry 1 m³/d above the captured water.
    {"agua",
     {{"EMPRSQUEST", "SQUEST04", "0", "False"}},
     "Balanço Hídrico",
     "UPDATE AGUABALNCHIDRC SET QCONSMMEDIA = 10.56 WHERE NRECRSHIDRC = 32",
     {"AGUABALNCHIDRC", "AGUAPOLNT", "AGUATRATM"}},
    {"curta_maquinas", kEstradaCurta, "Máquinas e Equipamentos", "UPDATE MAQNAEQUPM SET QFONTE = 0", kInventario},
    {"curta_materiais", kEstradaCurta, "Matéria Prima",
     "UPDATE MATRIPRIMAPRODT SET QMATRIPRIMA = 100000000 WHERE IMATRIPRIMAPRODT = 'M'", kInventario},
    {"curta_residuos", kEstradaCurta, "Resíduo", "DELETE FROM RESDUDESTN", kInventario},
    {"curta_ar", kEstradaCurta, "Fontes de Poluição do Ar", "UPDATE AR SET QHORADIA = 30", kInventario},
    {"curta_agua", kEstradaCurta, "Balanço Hídrico",
     "UPDATE AGUABALNCHIDRC SET QCONSMMEDIA = 10.56 WHERE NRECRSHIDRC = 32", kInventario},
};

// The row lines a file carries of a table.
QStringList linhasDe(const QByteArray& arquivo, const QString& tabela) {
    QStringList r;
    QString secao;
    for (const QString& l : transfer::linhasDoArquivo(sys::fromCp1252(arquivo))) {
        if (l.startsWith(QLatin1Char('[')))
            secao = l.mid(1, l.size() - 2);
        else if (secao == tabela)
            r << l;
    }
    return r;
}

qint64 contar(dao::Database& banco, const QString& tabela) {
    dao::Recordset rs = banco.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela));
    return rs.Fields(0).toLongLong();
}

class EstradaTest : public testsupport::MenuFixture, public ::testing::WithParamInterface<Caso> {};

TEST_P(EstradaTest, ASectionOffTheRoadIsKeptButNeitherJudgedNorExported) {
    const Caso& c = GetParam();
    dao::Database& banco = *menu->mBanco;
    memorialDasJanelas(*db);
    numerar(banco);
    ASSERT_EQ(Lacunas_Memorial(banco, 350, kSequencia).join('\n').toStdString(), "");
    db->exec(QString::fromUtf8(c.recusa), {});
    const auto linhas = [&] {
        QList<qint64> n;
        for (const QString& t : c.tabelas)
            n << contar(banco, t);
        return n;
    };
    const QList<qint64> guardadas = linhas();
    // The whole file, the section and its refused row on the road.
    const QByteArray inteiro = transfer::Conteudo_Arquivo(banco, 350, kSequencia);

    // On the road: the memorial is incomplete, its window named.
    const QStringList naEstrada = Lacunas_Memorial(banco, 350, kSequencia);
    ASSERT_FALSE(naEstrada.isEmpty());
    EXPECT_TRUE(naEstrada.join('\n').contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.janela))))
        << naEstrada.join('\n').toStdString();

    // Off the road: "OK", the rows kept.
    for (const Valor& v : c.fora)
        db->exec(QStringLiteral("UPDATE %1 SET %2 = %3")
                     .arg(QLatin1String(v.tabela), QLatin1String(v.coluna), QLatin1String(v.guardado)),
                 {});
    EXPECT_EQ(Lacunas_Memorial(banco, 350, kSequencia).join('\n').toStdString(), "");
    EXPECT_EQ(linhas(), guardadas);
    // Not exported: the section's lines without rows; of the discharges the sanitary sewage's alone.
    const QByteArray arquivo = transfer::Conteudo_Arquivo(banco, 350, kSequencia);
    for (const QString& t : c.tabelas)
        EXPECT_EQ(linhasDe(arquivo, t).join('\n').toStdString(), "") << t.toStdString();
    const QStringList despejos = linhasDe(arquivo, QStringLiteral("AGUA"));
    EXPECT_EQ(despejos.size(), c.tabelas.contains(QStringLiteral("AGUABALNCHIDRC")) ? 1 : 2);
    EXPECT_TRUE(despejos.filter(QStringLiteral("999901")).size() == 1) << despejos.join('\n').toStdString();

    // The file the export writes is one the import takes: "OK", exported again the same.
    const transfer::Definicoes defs = transfer::definicoesImportacao(banco);
    const transfer::ArquivoLido lido = transfer::lerArquivo(arquivo, defs);
    ASSERT_EQ(lido.veredito, transfer::ArquivoLido::Aceito) << lido.tabela.toStdString() << " "
                                                            << lido.campo.toStdString() << " "
                                                            << lido.motivo.toStdString();
    {
        transfer::Execucao execucao(banco, defs);
        execucao.limpar();
        execucao.importar(lido);
        ASSERT_TRUE(execucao.concluir());
    }
    EXPECT_EQ(Lacunas_Memorial(banco, 350, kSequencia).join('\n').toStdString(), "");
    EXPECT_EQ(transfer::Conteudo_Arquivo(banco, 350, kSequencia), arquivo);

    // A file that carries the section's rows, its window refusing one, while its answers leave it
    // off the road (as another program may write one): taken with them, "OK", exported without them.
    Arquivo semPergunta(inteiro, banco);
    for (const Valor& v : c.fora)
        semPergunta.trocar(QString::fromLatin1(v.tabela), QString::fromLatin1(v.coluna),
                           QString::fromLatin1(v.noArquivo));
    const transfer::ArquivoLido outro = transfer::lerArquivo(semPergunta.bytes(), defs);
    ASSERT_EQ(outro.veredito, transfer::ArquivoLido::Aceito) << outro.tabela.toStdString() << " "
                                                             << outro.campo.toStdString();
    {
        transfer::Execucao execucao(banco, defs);
        execucao.limpar();
        execucao.importar(outro);
        ASSERT_TRUE(execucao.concluir());
    }
    EXPECT_EQ(linhas(), guardadas);
    EXPECT_EQ(Lacunas_Memorial(banco, 350, kSequencia).join('\n').toStdString(), "");
    EXPECT_EQ(transfer::Conteudo_Arquivo(banco, 350, kSequencia), arquivo);
}

INSTANTIATE_TEST_SUITE_P(Secoes, EstradaTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
