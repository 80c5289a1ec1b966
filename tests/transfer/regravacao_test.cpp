// Files changed from the export of a memorial the windows write, imported through the main menu:
// each is refused naming its table and field, or its memorial is walked through every window of
// its road with "Alterar" and "OK" on every row of every list and "OK" in every window of one row,
// and exported again byte for byte as it was imported.
#include "core/globals.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "tests/support/events.h"
#include "tests/support/menu_fixture.h"
#include "tests/transfer/arquivo_fixture.h"
#include "tests/transfer/regravacao.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/frmImportacao.h"

#include <QApplication>
#include <functional>
#include <tuple>

using namespace transfertest;

namespace {

const QString kArquivo = QStringLiteral("VTQ_1_5_METALURGICA_3501.TXT");
const QString kContinuar = QStringLiteral("Continuar Importação?");
const QString kConcluida = QStringLiteral("Importação Concluída");
const QString kNenhum =
    QStringLiteral("Nenhum memorial foi importado: o banco de dados continua como estava.");

struct Caso {
    const char* nome;
    std::function<void(Arquivo&)> mudar;
    const char* tabela = nullptr; // the refusal's table and field; none when the file is taken
    const char* campo = nullptr;  // with the row, where the table has several the user tells apart
    bool semDestino = false; // a waste without its destination row
    // A balance its window's rules refuse: the import's refusal names the window and this box.
    const char* balanco = nullptr;
    // A value a window's box refuses: the import's refusal names the window and gives its message.
    const char* caixa = nullptr;
    // The refusal of tabela and campo is the format's: a Null where the window stores a value.
    bool danificado = false;
    // A load or efficiency the parameter window computes otherwise: the import's refusal names the
    // window, and this box of this row.
    const char* calculado = nullptr;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// The memorial of an establishment that is not new, under a registration number the request
// window takes, with the purposes given.
std::function<void(Arquivo&)> finalidades(std::initializer_list<std::pair<const char*, const char*>> trocas) {
    return [t = QList<std::pair<const char*, const char*>>(trocas)](Arquivo& a) {
        a.trocar("EMPRSQUEST", "NEDIFCEXIST", "0").trocar(QString(), "NSEQNC", "15");
        for (const auto& [campo, valor] : t)
            a.trocar("EMPRSQUEST", campo, valor);
    };
}

// Fields changed in every row of their tables.
std::function<void(Arquivo&)>
campos(std::initializer_list<std::tuple<const char*, const char*, const char*>> trocas) {
    return [t = QList<std::tuple<const char*, const char*, const char*>>(trocas)](Arquivo& a) {
        for (const auto& [tabela, campo, valor] : t)
            a.trocar(tabela, campo, valor);
    };
}

// The water captured from the river (line 2) instead of line 1, with the complement rows given.
using Complemento = QHash<QString, QString>;
std::function<void(Arquivo&)> rio(const Complemento& doRio, const Complemento& outro = {}) {
    return [c = QList<Complemento>{doRio, outro}](Arquivo& a) {
        a.cada([](const QString& t, const dao::FieldDef& f, const QString& v) {
            return t == QLatin1String("AGUABALNCHIDRC") && f.name == QLatin1String("NRECRSHIDRC") &&
                           v == QLatin1String("1")
                       ? QStringLiteral("2")
                       : v;
        });
        for (const Complemento& linha : c)
            if (!linha.isEmpty()) a.novaLinha("AGUABALNCCOMPM", "AGUABALNCHIDRC", linha);
    };
}

const Caso kCasos[] = {
    {"o memorial das janelas", [](Arquivo&) {}},
    // The largest values the rules take, table by table.
    {"matérias-primas e produtos no máximo", campos({{"MATRIPRIMAPRODT", "QMATRIPRIMA", "99999999,99"}})},
    {"máquinas no máximo",
     campos({{"MAQNAEQUPM", "QFONTE", "999999999"}, {"MAQNAEQUPM", "QPOTNC", "99999999"}})},
    {"resíduo no máximo", campos({{"RESDU", "QRESDU", "99999999,99"},
                                  {"RESDUDESTN", "QRESDU", "99999999,99"},
                                  {"RESDU", "ICLASSRESDU", "3"}})},
    {"combustível no máximo", campos({{"COMBS", "QCOMBS", "99999999,99"},
                                      {"COMBS", "PTEORENXFR", "9,9"},
                                      {"COMBSESTCG", "QCAPCDNOMNL", "99999999,99"}})},
    {"máquina de quantidade zero", campos({{"MAQNAEQUPM", "QFONTE", "0"}}), nullptr, nullptr, false, nullptr,
     "\"Qtde.\": Preenchimento Obrigatório da Quantidade."},
    {"combustível de quantidade zero", campos({{"COMBS", "QCOMBS", "0"}}), nullptr, nullptr, false, nullptr,
     "\"Qtde. Média Ano\": Preenchimento Obrigatório da Quantidade."},
    {"ar no máximo", campos({{"AR", "QFONTE", "31999"},
                             {"AR", "QHORADIA", "24"},
                             {"AR", "QDIAANO", "366"},
                             {"ARECP", "QECP", "9999"}})},
    {"32000 fontes de um processo", campos({{"AR", "QFONTE", "32000"}}), nullptr, nullptr, false, nullptr,
     "\"Qtde.\": Quantidade Inválida. Deve ser inferior a 32000."},
    {"25 horas por dia", campos({{"AR", "QHORADIA", "25"}}), nullptr, nullptr, false, nullptr,
     "\"Horas/Dia\": Preenchimento Incorreto."},
    {"30 horas por dia", campos({{"AR", "QHORADIA", "30"}}), nullptr, nullptr, false, nullptr,
     "\"Horas/Dia\": Preenchimento Incorreto."},
    {"400 dias por ano", campos({{"AR", "QDIAANO", "400"}}), nullptr, nullptr, false, nullptr,
     "\"Dias/Ano\": Preenchimento Incorreto."},
    {"quantidade de material zero", campos({{"AR", "QMATRIPRIMA", "0"}}), nullptr, nullptr, false, nullptr,
     "\"Qtd.ano\": Quantidade do Material não pode ser zero."},
    {"equipamento de controle zero", campos({{"ARECP", "QECP", "0"}}), nullptr, nullptr, false, nullptr,
     "\"Qtde.\": Quantidade de ECP não deve ser zero."},
    {"capacidade sem unidade", campos({{"AR", "CUNIDDMEDDA", "Null"}}), nullptr, nullptr, false, nullptr,
     "\"Unidade\": Preenchimento Obrigatório da Unidade da Capacidade da Fonte."},
    {"tratamento no máximo", campos({{"AGUATRATM", "NSEQNCTRATM", "99"}})},
    {"entrega no máximo", campos({{"ENTRG", "NRG", "9999999999"}, {"ENTRG", "NQUANT", "9999"}})},
    {"cadastro no máximo", campos({{"EMPRSINVNT", "QAREATERRN", "99999999,99"},
                                   {"EMPRSINVNT", "NPRODTDIA", "31"},
                                   {"EMPRS", "QALTTD", "9999"}})},
    // Water balance: the lines the window shows, the columns it writes.
    {"balanço com a linha 40, 1,0 m³/d",
     [](Arquivo& a) {
         a.outraLinha("AGUABALNCHIDRC", {{"NRECRSHIDRC", "40"}, {"QCONSMMEDIA", "1"}});
     },
     "AGUABALNCHIDRC", "NRECRSHIDRC, linha 40"},
    {"balanço com a linha 8",
     [](Arquivo& a) {
         a.outraLinha("AGUABALNCHIDRC", {{"NRECRSHIDRC", "8"}, {"QCONSMMEDIA", "0"}});
     },
     "AGUABALNCHIDRC", "NRECRSHIDRC, linha 8"},
    {"balanço com a linha 64",
     [](Arquivo& a) {
         a.outraLinha("AGUABALNCHIDRC", {{"NRECRSHIDRC", "64"}, {"QCONSMMEDIA", "0"}});
     },
     "AGUABALNCHIDRC", "NRECRSHIDRC, linha 64"},
    {"balanço com os períodos vazios",
     campos({{"AGUABALNCHIDRC", "DEPOCAMAXMA", "Null"}, {"AGUABALNCHIDRC", "DEPOCAMINMA", "Null"}})},
    {"vazão máxima numa linha", [](Arquivo& a) { a.trocar("AGUABALNCHIDRC", "QCONSMMAXMA", "15"); },
     "AGUABALNCHIDRC", "QCONSMMAXMA, linha 1"},
    // The sanitary lines the window derives: the use from the staff, the effluent from the sewage.
    {"uso sanitário que não é o dos funcionários",
     [](Arquivo& a) {
         a.semLinhas("AGUABALNCHIDRC", "NRECRSHIDRC", "31")
             .outraLinha("AGUABALNCHIDRC", {{"NRECRSHIDRC", "31"}, {"QCONSMMEDIA", "2,95"}});
     },
     "AGUABALNCHIDRC", "QCONSMMEDIA, linha 31"},
    {"efluente sanitário que não é o do esgoto",
     [](Arquivo& a) {
         a.semLinhas("AGUABALNCHIDRC", "NRECRSHIDRC", "61")
             .outraLinha("AGUABALNCHIDRC", {{"NRECRSHIDRC", "61"}, {"QCONSMMEDIA", "2,7"}});
     },
     "AGUABALNCHIDRC", "QCONSMMEDIA, linha 61"},
    // A discharge's parameter: the loads and the efficiency its window computes again on OK from
    // the concentrations and the discharge's flows (250 and 50 mg/L, 100 and 80 m³/d); pH and the
    // like (100 to 103) have none, which the window stores.
    {"carga bruta que a janela não calcula", campos({{"AGUAPOLNT", "QCARGABRUTA", "26"}}), nullptr, nullptr,
     false, nullptr, nullptr, false, "A carga bruta (\"Carga\", linha \"Bruto\") do parâmetro 106 do despejo 101/1"},
    {"carga final que a janela não calcula", campos({{"AGUAPOLNT", "QCARGAFINAL", "4,01"}}), nullptr, nullptr,
     false, nullptr, nullptr, false, "A carga final (\"Carga\", linha \"Final\") do parâmetro 106 do despejo 101/1"},
    {"eficiência que a janela não calcula", campos({{"AGUAPOLNT", "PEFICNTRATM", "79,99"}}), nullptr, nullptr,
     false, nullptr, nullptr, false, "A eficiência (\"Eficiência %\") do parâmetro 106 do despejo 101/1"},
    {"carga de um parâmetro que a janela não calcula",
     campos({{"AGUAPOLNT", "NPOLNT", "100"}, {"AGUAPOLNT", "QCARGABRUTA", "26"}}), nullptr, nullptr, false, nullptr,
     nullptr, false, "A carga bruta (\"Carga\", linha \"Bruto\") do parâmetro 100 do despejo 101/1"},
    // The complements: the river's class only on the river captured (line 2, the water captured
    // taken from the river instead of line 1's source).
    {"classe do rio captado", rio({{"NRECRSHIDRC", "2"}, {"DHIDRCCOMPM", "RIO TIETÊ"}, {"NCLASS", "3"}})},
    // No class: the window stores 0 for none, never Null.
    {"rio captado sem classe", rio({{"NRECRSHIDRC", "2"}, {"DHIDRCCOMPM", "RIO TIETÊ"}}), "AGUABALNCCOMPM",
     "NCLASS, linha 2", false, nullptr, nullptr, true},
    {"classe num complemento sem classe",
     rio({{"NRECRSHIDRC", "2"}, {"DHIDRCCOMPM", "RIO TIETÊ"}, {"NCLASS", "3"}},
         {{"NRECRSHIDRC", "7"}, {"DHIDRCCOMPM", "OUTRA"}, {"NCLASS", "2"}}),
     "AGUABALNCCOMPM", "NCLASS, linha 7"},
    // The balance's own rules, as its window's "OK" applies them.
    {"incorporação acima do uso industrial",
     [](Arquivo& a) {
         a.cada([](const QString& t, const dao::FieldDef& f, const QString& v) {
             return t == QLatin1String("AGUABALNCHIDRC") && f.name == QLatin1String("NRECRSHIDRC") &&
                            v == QLatin1String("62")
                        ? QStringLiteral("51")
                        : v;
         });
     },
     nullptr, nullptr, false, "\"Vazão Média (m³/dia)\" da linha \"Incorporação de Água ao Produto\" (9,7)"},
    {"descrição sem vazão",
     [](Arquivo& a) {
         a.novaLinha("AGUABALNCCOMPM", "AGUABALNCHIDRC",
                     {{"NRECRSHIDRC", "3"}, {"DHIDRCCOMPM", "LAGOA AZUL"}, {"NCLASS", "0"}});
     },
     nullptr, nullptr, false, "a linha \"Lagoa\" de \"Águas Superficiais\" tem a \"Descrição\" \"LAGOA AZUL\""},
    {"rio captado sem descrição", rio({}), nullptr, nullptr, false,
     "a linha \"Rio\" de \"Águas Superficiais\" tem a \"Vazão Média (m³/dia)\" (12,5) sem a \"Descrição\""},
    {"nada captado", [](Arquivo& a) { a.semLinhas("AGUABALNCHIDRC", "NRECRSHIDRC", "1"); }, nullptr, nullptr,
     false, "o \"Total Captado\" é zero"},
    // Values beyond a water window's box: refused in that box's words.
    {"vazão contínua de 100000", campos({{"AGUA", "QVAZAO", "100000"}}), nullptr, nullptr, false, nullptr,
     "Vazão Contínua Inválida. Valor tem de ser inferior a 100000"},
    {"vazão contínua de 150000", campos({{"AGUA", "QVAZAO", "150000"}}), nullptr, nullptr, false, nullptr,
     "Vazão Contínua Inválida. Valor tem de ser inferior a 100000"},
    {"periodicidade 01/000", campos({{"AGUA", "NPERDCLANCMDIA", "1000"}}), nullptr, nullptr, false, nullptr,
     "Período não pode ser zero"},
    {"periodicidade 01/999", campos({{"AGUA", "NPERDCLANCMDIA", "1999"}}), nullptr, nullptr, false, nullptr,
     "Periodicidade de descarte inválida. Formato tem de ser nn/ddd"},
    {"periodicidade 00/005", campos({{"AGUA", "NPERDCLANCMDIA", "5"}}), nullptr, nullptr, false, nullptr,
     "Período não pode ser zero"},
    {"periodicidade 10", campos({{"AGUA", "NPERDCLANCMDIA", "10"}}), nullptr, nullptr, false, nullptr,
     "Período não pode ser zero"},
    {"periodicidade 1400", campos({{"AGUA", "NPERDCLANCMDIA", "1400"}}), nullptr, nullptr, false, nullptr,
     "Periodicidade de descarte inválida. Formato tem de ser nn/ddd"},
    {"volume de 1000", campos({{"AGUA", "QDESCT", "1000"}}), nullptr, nullptr, false, nullptr,
     "Vazão Descontínua Incorreta. (Vazão Descontínua Máxima Permitida: 999,999)"},
    {"duração de 100", campos({{"AGUA", "QDESCTHORA", "100"}}), nullptr, nullptr, false, nullptr,
     "Duração Incorreta. (Duração Máxima Permitida: 99,99)"},
    {"concentração bruta de 150000", campos({{"AGUAPOLNT", "QCONCNBRUTA", "150000"}}), nullptr, nullptr, false,
     nullptr, "Concentração Bruta Inválida. Valor tem de ser inferior a 100000"},
    {"linha do balanço de 120000000", campos({{"AGUABALNCHIDRC", "QCONSMMEDIA", "120000000"}}), nullptr, nullptr,
     false, nullptr, "Vazão Média Incorreta. Vazão Máxima Permitida: 99999999,99"},
    {"parâmetro sem concentração final nem unidade",
     campos({{"AGUAPOLNT", "QCONCNFINAL", "0"}, {"AGUAPOLNT", "CUNIDDMEDDA1", "Null"}}), nullptr, nullptr, false,
     nullptr, "Preenchimento obrigatório da concentração final"},
    {"complemento que a disposição não pede", campos({{"AGUA", "DDISPSFINALCOMPM", "0"}}), nullptr, nullptr, false,
     nullptr, "Disposição Final não exige complemento"},
    // Wastes and their destinations.
    // A waste's and the delivery's values their windows refuse: refused in the window's words.
    {"resíduo sem destino", [](Arquivo& a) { a.semLinhas("RESDUDESTN"); }, nullptr, nullptr, false, nullptr,
     "(resíduo A004/1) não aceita o valor de \"Descrição / Destinação do Resíduo\": Seleção Obrigatória da "
     "Destinação do Resíduo."},
    {"quantidade de resíduo zero", campos({{"RESDU", "QRESDU", "0"}, {"RESDUDESTN", "QRESDU", "0"}}), nullptr,
     nullptr, false, nullptr, "\"Qtde gerada (t/ano)\": Quantidade Gerada Deve Ser Diferente de Zero."},
    {"classe de resíduo zero", campos({{"RESDU", "ICLASSRESDU", "0"}}), nullptr, nullptr, false, nullptr,
     "\"Classe\": Preenchimento Incorreto da Classe do Resíduo."},
    {"origem do resíduo Null", campos({{"RESDU", "KRESDUORIGN", "Null"}}), nullptr, nullptr, false, nullptr,
     "\"Descrição / Origem do Resíduo\": Preenchimento Obrigatório da Descrição/Origem do Resíduo."},
    {"anexos sem quantidade", campos({{"ENTRG", "NQUANT", "0"}}), nullptr, nullptr,
     false, nullptr, "\"Quantidade\": Preenchimento obrigatório da quantidade de anexos."},
    {"nome da entrega Null", campos({{"ENTRG", "DNOME", "Null"}}), nullptr, nullptr, false, nullptr,
     "\"Nome\": Preenchimento obrigatório do Nome."},
    {"resíduo com dois destinos",
     [](Arquivo& a) {
         a.outraLinha("RESDUDESTN", {{"CDESTNRESDU", "B01"}});
     },
     "RESDUDESTN", "NRESDUIDENT"},
    {"destino com outra quantidade", [](Arquivo& a) { a.trocar("RESDUDESTN", "QRESDU", "3"); }, "RESDUDESTN",
     "QRESDU"},
    {"destino noutra unidade", [](Arquivo& a) { a.trocar("RESDUDESTN", "CUNIDDMEDDA", "2104"); },
     "RESDUDESTN", "CUNIDDMEDDA"},
    {"resíduo noutra unidade", [](Arquivo& a) { a.trocar("RESDU", "CUNIDDMEDDA", "2104"); }, "RESDU",
     "CUNIDDMEDDA"},
    {"resíduo sem o indicador de entrada e saída", campos({{"RESDU", "CIO", "Null"}})},
    // The company row as the request window writes it back.
    {"outra atividade", [](Arquivo& a) { a.trocar("EMPRS", "DATIVD", "Fabricação de estruturas metálicas"); },
     "EMPRS", "DATIVD"},
    {"microempresa noutra resposta", [](Arquivo& a) { a.trocar("EMPRS", "SMICROEMPRS", "N"); }, "EMPRS",
     "SMICROEMPRS"},
    // The request's object and purposes.
    {"objeto LO", [](Arquivo& a) { a.trocar("EMPRSQUEST", "DOBJTO", "LO"); }, "EMPRSQUEST", "DOBJTO"},
    {"sem objeto", [](Arquivo& a) { a.trocar("EMPRSQUEST", "DOBJTO", "Null"); }, "EMPRSQUEST", "DOBJTO"},
    {"novo estabelecimento a construir",
     [](Arquivo& a) { a.trocar("EMPRSQUEST", "NEDIFCEXIST", "0").trocar("EMPRSQUEST", "NESTBLNOVO", "1"); }},
    // The purposes the window unticks as it loads them, and a situation other than the inventory's:
    // the rules of the stored request's boxes, in the request window's words.
    {"novo estabelecimento nas duas edificações",
     [](Arquivo& a) { a.trocar("EMPRSQUEST", "NESTBLNOVO", "1"); }, nullptr, nullptr, false, nullptr,
     "\"Edifício Existente\": Selecionar uma das opções para Novo Estabelecimento."},
    {"novo estabelecimento e ampliação", [](Arquivo& a) { a.trocar("EMPRSQUEST", "NAMPLC", "3"); }, nullptr,
     nullptr, false, nullptr, "\"Ampliação\": Novo Estabelecimento e Reforma ou Modificação não se marcam com outra "
     "finalidade."},
    {"ampliação de um estabelecimento existente", finalidades({{"NAMPLC", "3"}})},
    {"ampliação e equipamentos novos", finalidades({{"NAMPLC", "3"}, {"NEQUPMNOVO", "5"}})},
    {"reforma", finalidades({{"NREFRMMODFC", "4"}})},
    {"ampliação e reforma", finalidades({{"NAMPLC", "3"}, {"NREFRMMODFC", "4"}}), nullptr, nullptr, false,
     nullptr, "\"Reforma ou Modificação\": Novo Estabelecimento e Reforma ou Modificação não se marcam com outra "
     "finalidade."},
    {"reforma e equipamentos novos", finalidades({{"NREFRMMODFC", "4"}, {"NEQUPMNOVO", "5"}}), nullptr,
     nullptr, false, nullptr, "\"Novos Equipamentos\": Novo Estabelecimento e Reforma ou Modificação não se marcam com outra "
     "finalidade."},
    {"situação que o inventário não tem", finalidades({{"NAMPLC", "3"}, {"NSITCA", "50"}}), nullptr, nullptr,
     false, nullptr, "\"Finalidade\": Selecionar uma das opções para este campo."},
};

class RegravacaoTest : public testsupport::MenuFixture, public ::testing::WithParamInterface<Caso> {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        menu->Show();
        QApplication::processEvents();
    }
    QTemporaryDir pasta;
};

TEST_P(RegravacaoTest, AFileTheImportTakesIsSavedBackUnchangedByEveryWindow) {
    const Caso& c = GetParam();
    memorialDasJanelas(*db);
    // The balance as its window writes it: the sanitary lines derived from the staff (42) and the
    // sanitary discharge, captured water equal to the water used and to the water let out, every
    // line with the empty period boxes.
    db->exec("DELETE FROM AGUABALNCHIDRC", {});
    for (const auto& [linha, vazao] : {std::pair{1, 12.5}, {31, 2.94}, {32, 9.56}, {61, 2.8}, {62, 9.7}})
        db->exec("INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA, DEPOCAMAXMA, "
                 "DEPOCAMINMA) VALUES (350, 1, ?, ?, ?, '__/__', '__/__')",
                 {QDate(2024, 3, 15), linha, vazao});
    Arquivo arquivo(transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1), *menu->mBanco);
    c.mudar(arquivo);
    const QByteArray bytes = arquivo.bytes();
    gravar(pasta.path(), kArquivo, bytes);

    CaixasDaRegravacao caixas;
    frmImportacao* dialogo = abrirComPasta(*menu, pasta.path());
    dialogo->cmdImprt_Click();
    dialogo->cmdfechr_Click();
    if (c.balanco) {
        // Refused in the balance window's words, nothing imported.
        ASSERT_EQ(caixas.textos.size(), 3) << caixas.textos.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(caixas.textos[0], kContinuar);
        EXPECT_TRUE(caixas.textos[1].startsWith(QStringLiteral("O Arquivo %1 não pode ser importado. Na janela "
                                                               "\"Balanço Hídrico\"")
                                                    .arg(kArquivo)))
            << caixas.textos[1].toStdString();
        EXPECT_TRUE(caixas.textos[1].contains(QString::fromUtf8(c.balanco))) << caixas.textos[1].toStdString();
        EXPECT_EQ(caixas.textos[2], kNenhum);
        return;
    }
    if (c.caixa) {
        // Refused with the box's window's message, nothing imported: a box's value in words about
        // the file (its caption, then the message), a rule over the rows as the list words it.
        ASSERT_EQ(caixas.textos.size(), 3) << caixas.textos.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(caixas.textos[0], kContinuar);
        EXPECT_TRUE(caixas.textos[1].startsWith(QStringLiteral("O Arquivo %1 não pode ser importado. ").arg(kArquivo)))
            << caixas.textos[1].toStdString();
        const QString caixa = QString::fromUtf8(c.caixa);
        const qsizetype fim = caixa.indexOf(QStringLiteral("\": "));
        EXPECT_TRUE(caixas.textos[1].contains(caixa) ||
                    (fim >= 0 && caixas.textos[1].contains(QStringLiteral("O arquivo traz em ") + caixa.left(fim + 1)) &&
                     caixas.textos[1].contains(caixa.mid(fim + 3))))
            << caixas.textos[1].toStdString();
        EXPECT_EQ(caixas.textos[2], kNenhum);
        return;
    }
    if (c.calculado) {
        // Refused in the parameter window's words, nothing imported.
        const QString recusa =
            QStringLiteral("O Arquivo %1 não pode ser importado. %2 da janela \"Fontes de Poluição da Água  -  "
                           "Efluentes Líquidos (Parâmetros)\" não é a que essa janela calcula das concentrações do "
                           "parâmetro e das vazões do despejo. Abra esse parâmetro nessa janela com \"Alterar\" e "
                           "confirme com \"OK\": a janela grava os valores calculados.")
                .arg(kArquivo, QString::fromUtf8(c.calculado));
        EXPECT_EQ(caixas.textos.join(QLatin1Char('\n')).toStdString(),
                  QStringList({kContinuar, recusa, kNenhum}).join(QLatin1Char('\n')).toStdString());
        return;
    }
    if (c.tabela) {
        const QString recusa =
            (c.danificado ? QStringLiteral("O Arquivo %1 possui dados que não podem ser importados por este sistema, "
                                           "possivelmente podem estar corrompidos: tabela %2, campo %3.")
                          : QStringLiteral("O Arquivo %1 possui um valor que este programa não aceita: tabela %2, "
                                           "campo %3."))
                .arg(kArquivo, QLatin1String(c.tabela), QString::fromUtf8(c.campo));
        EXPECT_EQ(caixas.textos.join(QLatin1Char('\n')).toStdString(),
                  QStringList({kContinuar, recusa, kNenhum}).join(QLatin1Char('\n')).toStdString());
        return;
    }
    ASSERT_EQ(caixas.textos.join(QLatin1Char('\n')).toStdString(),
              QStringList({kContinuar, kConcluida}).join(QLatin1Char('\n')).toStdString());

    QStringList caminho;
    const QStringList feito = regravar(*menu, caixas, caminho);
    EXPECT_TRUE(caixas.erros.isEmpty()) << caixas.erros.join(QLatin1Char('\n')).toStdString();
    // Every window of the road, every list's rows altered.
    EXPECT_EQ(caminho.join(QStringLiteral(" > ")).toStdString(),
              "frmObjtv > frmQuest > frmVTQCadast > frmMateriaPrimaConsl > frmMateriaPrimaConsl > "
              "frmMaqnsEqptosConsl > frmResduConsl > frmCombustivelConsl > frmFontesPolucArConsl > "
              "frmBalancHidrc > frminvntaguar > frmEntrg > frmVTQ");
    // Each save stored its row; a waste without a destination asks for one, which the user picks.
    for (const QString& f : feito)
        EXPECT_TRUE(
            f.contains(QLatin1String("Alterado com Sucesso")) || f.endsWith(QLatin1String(": ")) ||
            (c.semDestino && f.contains(QStringLiteral("Seleção Obrigatória da Destinação do Resíduo"))))
            << f.toStdString();
    dao::Recordset empresa = menu->mBanco->OpenRecordset(QStringLiteral("SELECT NSEQNC FROM EMPRS"));
    ASSERT_FALSE(empresa.EOF_());
    const double sequencia = empresa.Fields(0).toDouble();
    empresa.Close();
    const QByteArray exportado = transfer::Conteudo_Arquivo(*menu->mBanco, 350, sequencia);
    // The lines that differ, each as imported and as exported.
    const QStringList diferencas =
        linhasDiferentes(bytes, exportado, QStringLiteral("importada: "), QStringLiteral("exportada: "));
    EXPECT_TRUE(exportado == bytes) << diferencas.join(QLatin1Char('\n')).toStdString() << "\n"
                                    << feito.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, RegravacaoTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return nomeDoCaso(info.param.nome); });

} // namespace
