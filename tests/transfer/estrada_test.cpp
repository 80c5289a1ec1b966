// A section the questionnaire takes off the road (fuels, air sources, water): its rows stay in the
// database for when the questionnaire asks for it again, and meanwhile the judge does not judge
// them, the export does not write them (the sanitary sewage's discharge, which the registration
// writes and shows, excepted) and the import does not judge them in a file that carries them. A row
// its window refuses there keeps the memorial "OK"; the same row on the road makes it
// "INCOMPLETO", naming its window.
#include "core/completude.h"
#include "core/situacao.h"
#include "tests/support/menu_fixture.h"
#include "tests/transfer/arquivo_fixture.h"
#include "transfer/exportacao.h"
#include "transfer/importacao.h"

using namespace transfertest;

namespace {

struct Caso {
    const char* nome;
    const char* pergunta; // the question (of the fixture's dictionary) that asks for the section
    const char* janela;   // the window the refused row is named in
    const char* recusa;   // the statement that makes a row of the section one its window refuses
    QStringList tabelas;  // the section's tables
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

const Caso kCasos[] = {
    {"combustiveis", "SQUEST02", "Combustível", "UPDATE COMBS SET QCOMBS = 0", {"COMBS", "COMBSESTCG"}},
    {"ar", "SQUEST03", "Fontes de Poluição do Ar", "UPDATE AR SET QHORADIA = 30", {"ARCHAMN", "AR", "ARECP"}},
    // The water used in industry 1 m³/d above the captured water.
    {"agua",
     "SQUEST04",
     "Balanço Hídrico",
     "UPDATE AGUABALNCHIDRC SET QCONSMMEDIA = 10.56 WHERE NRECRSHIDRC = 32",
     {"AGUABALNCHIDRC", "AGUAPOLNT", "AGUATRATM"}},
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
    ASSERT_EQ(Lacunas_Memorial(banco, 350, 1).join('\n').toStdString(), "");
    db->exec(QString::fromUtf8(c.recusa), {});
    // The whole file, the section and its refused row on the road.
    const QByteArray inteiro = transfer::Conteudo_Arquivo(banco, 350, 1);

    // On the road: the memorial is incomplete, its window named.
    const QStringList naEstrada = Lacunas_Memorial(banco, 350, 1);
    ASSERT_FALSE(naEstrada.isEmpty());
    EXPECT_TRUE(naEstrada.join('\n').contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.janela))))
        << naEstrada.join('\n').toStdString();

    // Off the road: "OK", the rows kept.
    db->exec(QStringLiteral("UPDATE EMPRSQUEST SET %1 = 0").arg(QLatin1String(c.pergunta)), {});
    EXPECT_EQ(Lacunas_Memorial(banco, 350, 1).join('\n').toStdString(), "");
    for (const QString& t : c.tabelas)
        EXPECT_GT(contar(banco, t), 0) << t.toStdString();
    // Not exported: the section's lines without rows; of the discharges the sanitary sewage's alone.
    const QByteArray arquivo = transfer::Conteudo_Arquivo(banco, 350, 1);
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
    EXPECT_EQ(Lacunas_Memorial(banco, 350, 1).join('\n').toStdString(), "");
    EXPECT_EQ(transfer::Conteudo_Arquivo(banco, 350, 1), arquivo);

    // A file that carries the section's rows, its window refusing one, while its questionnaire
    // leaves it off the road (as another program may write one): taken with them, "OK", exported
    // without them.
    Arquivo semPergunta(inteiro, banco);
    semPergunta.trocar(QStringLiteral("EMPRSQUEST"), QString::fromLatin1(c.pergunta), QStringLiteral("False"));
    const transfer::ArquivoLido outro = transfer::lerArquivo(semPergunta.bytes(), defs);
    ASSERT_EQ(outro.veredito, transfer::ArquivoLido::Aceito) << outro.tabela.toStdString() << " "
                                                             << outro.campo.toStdString();
    {
        transfer::Execucao execucao(banco, defs);
        execucao.limpar();
        execucao.importar(outro);
        ASSERT_TRUE(execucao.concluir());
    }
    for (const QString& t : c.tabelas)
        EXPECT_GT(contar(banco, t), 0) << t.toStdString();
    EXPECT_EQ(Lacunas_Memorial(banco, 350, 1).join('\n').toStdString(), "");
    EXPECT_EQ(transfer::Conteudo_Arquivo(banco, 350, 1), arquivo);
}

INSTANTIATE_TEST_SUITE_P(Secoes, EstradaTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
