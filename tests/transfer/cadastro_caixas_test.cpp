// A registration the window of "Informações Cadastrais" would refuse at its unchanged "OK": the
// judge calls the memorial INCOMPLETO in the window's words, and the import refuses its file with
// the window's message in words about the file (core/caixas_cadastro.cpp); a memorial whose
// registration is not saved yet is judged by neither.
#include "core/caixas.h"
#include "core/completude.h"
#include "core/conversao.h"
#include "tests/transfer/arquivo_fixture.h"
#include "tests/transfer/transfer_fixture.h"

#include <vector>

using namespace transfertest;

namespace {

class CadastroCaixas : public ::testing::Test {
  protected:
    Banco banco;
    testsupport::Memoriais db{banco.db};
};

struct Caso {
    const char* nome;
    std::vector<std::tuple<const char*, const char*, const char*>> valores; // table, field, value in the file
    const char* coluna;                                                     // the box refused
    const char* mensagem;                                                   // the window's message
    const char* linha = "";                                                 // the row, where the window lists several
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// The refusal the judge and the import word: the window, the box by its caption, the message.
// A case's table, with the rows it changes where it names them ("AGUA:NPROCS=999901"): the table,
// the field and its value; empty field for every row.
struct Onde {
    QString tabela, campo, valor;
};
Onde onde(const char* tabela) {
    const QString t = QString::fromLatin1(tabela);
    const QString filtro = t.section(QLatin1Char(':'), 1);
    return {t.section(QLatin1Char(':'), 0, 0), filtro.section(QLatin1Char('='), 0, 0),
            filtro.section(QLatin1Char('='), 1)};
}

// The refusal in the words of the judge (caixas::Recusa) or of the import (caixas::Recusa_No_Arquivo).
QString recusa(const Caso& c, QString (*palavras)(const caixas::Caixa&, const QString&, const QString&)) {
    for (const auto& [tabela, campo, valor] : c.valores)
        if (QLatin1String(campo) == QLatin1String(c.coluna))
            if (const caixas::Caixa* d = caixas::Da_Coluna(onde(tabela).tabela, QLatin1String(c.coluna)))
                return palavras(*d, QString::fromUtf8(c.linha), QString::fromUtf8(c.mensagem));
    for (const caixas::Caixa& d : caixas::Caixas_Cadastro())
        if (QLatin1String(d.coluna) == QLatin1String(c.coluna))
            return palavras(d, QString::fromUtf8(c.linha), QString::fromUtf8(c.mensagem));
    return {};
}

const Caso kCasos[] = {
    {"razaoSocialNull",
     {{"EMPRS", "DRAZAOSOCIL", "Null"}},
     "DRAZAOSOCIL",
     "Preenchimento Obrigatório da Razão Social"},
    {"logradouroNull",
     {{"EMPRS", "DLOGRD", "Null"}},
     "DLOGRD",
     "Preenchimento Obrigatório do Nome do Logradouro"},
    {"semNumeroNemComplemento",
     {{"EMPRS", "NLOGRD", "Null"}, {"EMPRS", "DLOGRDCOMPM", "Null"}},
     "NLOGRD",
     "Preenchimento Obrigatório do Número do Logradouro ou do Complemento"},
    {"terrenoZero",
     {{"EMPRSINVNT", "QAREATERRN", "0"}},
     "QAREATERRN",
     "Preenchimento Obrigatório da Área do Terreno"},
    {"utmN5000000", {{"EMPRS", "QUTMN", "5000000"}}, "QUTMN", "Preenchimento Incorreto do UTM-N"},
    {"emailTomado", {{"EMPRS", "DEMAIL", "Nul"}}, nullptr, nullptr},
    {"mesesZero",
     {{"EMPRSINVNT", "NPRODTMES", "0"}},
     "NPRODTMES",
     "Preenchimento Obrigatório da \rQtde. de Meses de Produção por Ano"},
    {"responsavelCom31Letras",
     {{"EMPRSINVNT", "DRESPN", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE"}},
     "DRESPN",
     "O Nome do Responsável tem no máximo 30 caracteres"},
    {"livreMaiorQueOTerreno",
     {{"EMPRSINVNT", "QAREAARLIVRE", "5000,01"}},
     "QAREAARLIVRE",
     "Preenchimento Incorreto da Área Livre - Não pode ser maior que a Área do Terreno"},
    // The CEP against the municipality (350 lists 070** and 071**).
    {"cepDeOutroMunicipio",
     {{"EMPRS", "CCEP", "1310100"}},
     "CCEP",
     "Preenchimento Incorreto do CEP para este Município"},
    {"cepZero", {{"EMPRS", "CCEP", "0"}}, "CCEP", "Preenchimento Incorreto do CEP"},
    // The mining area, by the company's activity.
    {"lavraSemMineracao",
     {{"EMPRSINVNT", "QAREALAVRA", "10"}},
     "QAREALAVRA",
     "Preenchimento Indevido da Área da Lavra Para Atividade Diferente de Minerária"},
    {"lavraNaMineracao",
     {{"EMPRS", "CIBGE", "1410900001"},
      {"EMPRS", "DATIVD", "Extração de areia e cascalho"},
      {"EMPRSINVNT", "QAREALAVRA", "10"}},
     nullptr,
     nullptr},
    // The equipment area, typed only where the request declares new equipment and no renewal, is
    // shown and stored back in every memorial: the window's "OK" judges it in every one.
    {"equipamentosNaRenovacao",
     {{"EMPRSINVNT", "QAREAEQUPMNOVO", "100000000"}},
     "QAREAEQUPMNOVO",
     "Área de Equipamento Inválida. Deve ser inferior a 100000000"},
    {"equipamentosNegativos",
     {{"EMPRSINVNT", "QAREAEQUPMNOVO", "-1"}},
     "QAREAEQUPMNOVO",
     "Área de Equipamento Inválida. Deve ser inferior a 100000000"},
    {"equipamentosDeQuatroCasas",
     {{"EMPRSINVNT", "QAREAEQUPMNOVO", "0,0001"}},
     "QAREAEQUPMNOVO",
     "Digitar apenas 2 casas decimais"},
    // The cost, stored back where its frame is hidden too.
    {"custoDeQuatroCasas", {{"EMPRSINVNT", "VCUSTO", "0,0001"}}, "VCUSTO", "Digitar apenas 2 casas decimais"},
    // The CNPJ, required for a renewal; a stored 0 shows as its zeros, which its box refuses.
    {"cnpjZeroNaRenovacao", {{"EMPRS", "CCGC", "0"}}, "CCGC", "Preenchimento Incorreto do Código de CNPJ"},
    {"cnpjZeroForaDaRenovacao",
     {{"EMPRSQUEST", "DOBJTO", "LP"}, {"EMPRS", "CCGC", "0"}},
     "CCGC",
     "Preenchimento Incorreto do Código de CNPJ"},
    {"cnpjNullNaRenovacao", {{"EMPRS", "CCGC", "Null"}}, "CCGC", "Preenchimento Obrigatório do Código de CNPJ"},
    // The position, all or none: a stored 0 is none, told in the first box left empty.
    {"altitudeZero",
     {{"EMPRS", "QALTTD", "0"}},
     "QALTTD",
     "Preenchimento Incompleto dos campos de Posições Geográficas"},
    {"utmNZero", {{"EMPRS", "QUTMN", "0"}}, "QUTMN", "Preenchimento Incompleto dos campos de Posições Geográficas"},
    {"fusoZero", {{"EMPRS", "IFUSO", "0"}}, "IFUSO", "Preenchimento Incompleto dos campos de Posições Geográficas"},
    {"fusoForaDaLista", {{"EMPRS", "IFUSO", "5"}}, "IFUSO", "Preenchimento Incompleto dos campos de Posições Geográficas"},
    {"datumNull", {{"EMPRS", "DDATUM", "Null"}}, "DDATUM", "Preenchimento Incompleto dos campos de Posições Geográficas"},
    {"datumForaDaLista",
     {{"EMPRS", "DDATUM", "SIRGAS"}},
     "DDATUM",
     "Preenchimento Incompleto dos campos de Posições Geográficas"},
    {"semPosicao",
     {{"EMPRS", "QUTMN", "0"}, {"EMPRS", "QUTME", "0"}, {"EMPRS", "QALTTD", "0"}, {"EMPRS", "IFUSO", "0"},
      {"EMPRS", "DDATUM", "Null"}},
     nullptr,
     nullptr},
    // The area codes (10 to 99) and telephones (seven or eight digits) by their own rule, whatever
    // the range of their boxes takes.
    {"dddDaEmpresa9",
     {{"EMPRS", "NDDD", "9"}},
     "NDDD",
     "Preenchimento Incorreto do Nº de DDD do Empreendimento."},
    {"dddDaEmpresa10", {{"EMPRS", "NDDD", "10"}}, nullptr, nullptr},
    {"dddDoResponsavel9",
     {{"EMPRSINVNT", "NDDDRESPN", "9"}},
     "NDDDRESPN",
     "Preenchimento Incorreto do Nº de DDD do Responsável."},
    {"telefoneDaEmpresaDeSeisDigitos",
     {{"EMPRS", "NTELFN", "999999"}},
     "NTELFN",
     "Preenchimento Incorreto do Nº do Telefone"},
    {"telefoneDaEmpresaDeSeteDigitos", {{"EMPRS", "NTELFN", "1000000"}}, nullptr, nullptr},
    // The productive sector's hours.
    {"semInicio",
     {{"EMPRSINVNT", "HINICIPRODT", "Null"}},
     "HINICIPRODT",
     "Preenchimento Obrigatório do Horário de Início do Setor Produtivo"},
    {"semTermino",
     {{"EMPRSINVNT", "HTERMNPRODT", "Null"}},
     "HTERMNPRODT",
     "Preenchimento Obrigatório do Horário de Término do Setor Produtivo"},
    {"semHorarios",
     {{"EMPRSINVNT", "HINICIPRODT", "Null"}, {"EMPRSINVNT", "HTERMNPRODT", "Null"}},
     "HINICIPRODT",
     "Preenchimento Obrigatório dos Horários de Início e Término do Setor Produtivo"},
    // The activity: a code no table holds.
    {"atividadeZero", {{"EMPRS", "CIBGE", "0"}}, "CIBGE", "Preencher a atividade da empresa"},
    {"atividadeNegativa", {{"EMPRS", "CIBGE", "-2121100001"}}, "CIBGE", "Preencher a atividade da empresa"},
    {"atividadeDeOnzeDigitos", {{"EMPRS", "CIBGE", "21211000001"}}, "CIBGE", "Preencher a atividade da empresa"},
    // The sanitary sewage's disposal, none where the region has no public sewer.
    {"esgotoSemDisposicao",
     {{"AGUA:NPROCS=999901", "NDISPSFINAL", "0"}},
     "NDISPSFINAL",
     "Se a região não é atendida por rede pública coletora de esgotos, selecione a forma de disposição "
     "utilizada",
     "despejo 999901/1"},
    // The delivery's telephone, which its mask cannot show with a sign.
    {"telefoneDaEntregaNegativo",
     {{"ENTRG", "NTELFN", "-24681357"}},
     "NTELFN",
     "Preenchimento Incorreto do Nº do Telefone"},
    {"equipamentosNovos",
     {{"EMPRSQUEST", "DOBJTO", "Null"},
      {"EMPRSQUEST", "NEDIFCEXIST", "0"},
      {"EMPRSQUEST", "NEQUPMNOVO", "5"},
      {"EMPRSINVNT", "QAREAEQUPMNOVO", "100000000"}},
     "QAREAEQUPMNOVO",
     "Área de Equipamento Inválida. Deve ser inferior a 100000000"},
    // The cost, shown and required for some activities only.
    {"semCustoDeSistemaPublico",
     {{"EMPRS", "CIBGE", "4011800001"}, {"EMPRS", "DATIVD", "Produção e distribuição de energia elétrica"}},
     "VCUSTO",
     "Preenchimento Obrigatório do Custo do Empreendimento"},
    {"semCustoDaColeta",
     {{"EMPRS", "CIBGE", "9000099002"}, {"EMPRS", "DATIVD", "Serviço de coleta e transporte de resíduos"}},
     nullptr,
     nullptr},
};

class Refused : public CadastroCaixas, public ::testing::WithParamInterface<Caso> {};

// The file changed, and the same values stored: the import and the judge refuse both, naming the
// window, the box and the window's message, or take both; the file exported from the memorial of
// the windows is taken and that memorial has no gap.
TEST_P(Refused, TheImportAndTheJudgeSayWhatTheWindowSays) {
    const Caso& c = GetParam();
    memorialDasJanelas(db);
    ASSERT_EQ(Lacunas_Memorial(*banco.db, 350, 1), QStringList());
    const QByteArray exportado = transfer::Conteudo_Arquivo(*banco.db, 350, 1);
    const transfer::Definicoes defs = transfer::definicoesImportacao(*banco.db);
    ASSERT_EQ(transfer::lerArquivo(exportado, defs).veredito, transfer::ArquivoLido::Aceito);

    Arquivo arquivo(exportado, *banco.db);
    for (const auto& [tabela, campo, valor] : c.valores) {
        const Onde o = onde(tabela);
        if (o.campo.isEmpty())
            arquivo.trocar(o.tabela, QString::fromLatin1(campo), QString::fromUtf8(valor));
        else
            arquivo.trocarOnde(o.tabela, QString::fromLatin1(campo), QString::fromUtf8(valor), o.campo, o.valor);
    }
    const transfer::ArquivoLido lido = transfer::lerArquivo(arquivo.bytes(), defs);
    for (const auto& [tabela, campo, valor] : c.valores) {
        const QString v = QString::fromUtf8(valor);
        const Onde o = onde(tabela);
        db.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE NMUNCP=350%3")
                    .arg(o.tabela, QLatin1String(campo),
                         o.campo.isEmpty() ? QString() : QStringLiteral(" AND %1=%2").arg(o.campo, o.valor)),
                {v == QLatin1String("Null") ? Value::null()
                 : Numero_Decimal(v)        ? Value(*Numero_Decimal(v))
                                            : Value(v)});
    }
    const QStringList lacunas = Lacunas_Memorial(*banco.db, 350, 1);
    if (!c.coluna) {
        // A control case: a value the window takes (or a box it does not show) is taken.
        EXPECT_EQ(lido.veredito, transfer::ArquivoLido::Aceito)
            << lido.tabela.toStdString() << " " << lido.campo.toStdString() << " " << lido.motivo.toStdString();
        EXPECT_EQ(lacunas.join(QLatin1Char('\n')).toStdString(), "");
        return;
    }
    ASSERT_EQ(lido.veredito, transfer::ArquivoLido::NaoAceito);
    EXPECT_EQ(lido.campo, QString::fromLatin1(c.coluna));
    EXPECT_EQ(lido.motivo.toStdString(), recusa(c, caixas::Recusa_No_Arquivo).toStdString());

    ASSERT_FALSE(lacunas.isEmpty());
    EXPECT_EQ(lacunas.first().toStdString(), recusa(c, caixas::Recusa).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cadastro, Refused, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// A memorial whose registration is not saved yet holds the request's placeholders (the name and
// street, CEP, areas, staff, months and days 0), which the registration shows empty: neither the
// judge nor the import holds them against it.
TEST_F(CadastroCaixas, TheRequestsPlaceholdersAreNoRefusal) {
    memorialDasJanelas(db);
    db.exec("UPDATE EMPRS SET DRAZAOSOCIL=?, DLOGRD=?, NLOGRD=NULL, DLOGRDCOMPM=NULL, DBAIRR=NULL, CCEP=0, "
            "NDDD=0, "
            "NTELFN=0, NTELEX=0, QUTMN=0, QUTME=0, QALTTD=NULL, IFUSO=0, DDATUM=NULL WHERE NMUNCP=350",
            {QString(QChar(0xA0)), QString(QChar(0xA0))});
    db.exec("UPDATE EMPRSINVNT SET QAREATERRN=0, QAREACONST=0, QAREAARLIVRE=0, NPRODTMES=0, NPRODTDIA=0, "
            "DRESPN=NULL, NDDDRESPN=NULL, NTELFNRESPN=NULL, DCONTT=NULL, NDDDCONTT=NULL, NTELFNCONTT=NULL "
            "WHERE NMUNCP=350",
            {});
    EXPECT_EQ(Lacunas_Memorial(*banco.db, 350, 1), QStringList());
    const transfer::Definicoes defs = transfer::definicoesImportacao(*banco.db);
    const transfer::ArquivoLido lido =
        transfer::lerArquivo(transfer::Conteudo_Arquivo(*banco.db, 350, 1), defs);
    EXPECT_EQ(lido.veredito, transfer::ArquivoLido::Aceito)
        << lido.tabela.toStdString() << " " << lido.campo.toStdString() << " " << lido.motivo.toStdString();
}

} // namespace
