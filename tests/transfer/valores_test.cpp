// Files changed from one export by one value each, imported through the main menu: each is
// refused by name with the database as it was, or its memorial opens in every window and prints
// every page as the exported memorial does.
#include "core/caixas.h"
#include "core/globals.h"
#include "menu/frmVTQ.h"
#include "platform/controls.h"
#include "platform/filelists.h"
#include "platform/printer.h"
#include "printout/frmImpVtq.h"
#include "request/frmObjtv.h"
#include "tests/support/events.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/menu_fixture.h"
#include "tests/transfer/arquivo_fixture.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/frmImportacao.h"
#include "transfer/frmImportacaoDir.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <limits>
#include <tuple>
#include <vector>

using namespace transfertest;

namespace {

// The row a refusal names in the memorial of the windows, where its table holds several the user
// tells apart: the first the file carries.
QString naLinha(const QString& tabela) {
    if (tabela == QLatin1String("AGUAPOLNT")) return QStringLiteral(", parâmetro 106 do despejo 101/1");
    if (tabela == QLatin1String("AGUA") || tabela == QLatin1String("AGUATRATM"))
        return QStringLiteral(", despejo 101/1");
    if (tabela == QLatin1String("AGUABALNCHIDRC")) return QStringLiteral(", linha 1");
    return {};
}

const QString kConcluida = QStringLiteral("Importação Concluída");
const QString kContinuar = QStringLiteral("Continuar Importação?");
const QString kNenhum =
    QStringLiteral("Nenhum memorial foi importado: o banco de dados continua como estava.");
const QString kArquivo = QStringLiteral("VTQ_1_5_METALURGICA_3501.TXT");

// A value refused by the rule of its box (core/caixas): the window, the box and the window's own
// message.
QString daJanela(const char* tabela, const char* coluna, const char* mensagem, const char* linha = "") {
    return QStringLiteral("O Arquivo %1 não pode ser importado. %2")
        .arg(kArquivo, caixas::Recusa_No_Arquivo(*caixas::Da_Coluna(QString::fromLatin1(tabela), QString::fromLatin1(coluna)),
                                      QString::fromUtf8(linha), QString::fromUtf8(mensagem)));
}

// Answers Yes to the import's question and No to every other box, and keeps every text and the
// boxes of the central error handler ("Atenção", "-Fonte : ...").
class Caixas : public ui::MsgBoxHandler {
  public:
    Caixas() { anterior_ = ui::setMsgBoxHandler(this); }
    ~Caixas() override { ui::setMsgBoxHandler(anterior_); }
    int msgBox(const QString& prompt, int, const QString& titulo) override {
        textos << prompt;
        if (titulo == QStringLiteral("Atenção") || titulo.startsWith(QLatin1String("-Fonte")))
            erros << prompt;
        return prompt == kContinuar ? ui::vbYes : ui::vbNo;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QStringList textos, erros;

  private:
    ui::MsgBoxHandler* anterior_;
};

// The largest value of a number type, as the file writes it.
QString maximoDoTipo(dao::FieldType tipo) {
    switch (tipo) {
    case dao::FieldType::Byte:
        return QStringLiteral("255");
    case dao::FieldType::Integer:
        return QStringLiteral("32767");
    case dao::FieldType::Long:
        return QStringLiteral("2147483647");
    case dao::FieldType::Currency:
        return QStringLiteral("922337203685477,5807");
    case dao::FieldType::Single:
    case dao::FieldType::Double:
        return QString::number(std::numeric_limits<double>::max(), 'f', 0);
    default:
        return QString();
    }
}

class ValoresTest : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        copiarModelos(folder.path());
        pdf = QDir(saida.path()).filePath(QStringLiteral("impressao.pdf"));
        sys::setPdfOutput(pdf);
        menu->Show();
        QApplication::processEvents();
    }
    void TearDown() override {
        sys::setPdfOutput(QString());
        MenuFixture::TearDown();
    }

    // Imports the folder's file through the main menu's dialog and closes the dialog.
    void importar() {
        frmImportacao* dialogo = abrirComPasta(*menu, pasta.path());
        dialogo->cmdImprt_Click();
        dialogo->cmdfechr_Click();
    }

    // Writes the file into the folder and imports it: with a refusal, that box alone and the database
    // as it was; with none, the import concluded. True when it was imported.
    bool importarArquivo(const QByteArray& bytes, const QString& recusa) {
        QFile::remove(QDir(pasta.path()).filePath(kArquivo));
        gravar(pasta.path(), kArquivo, bytes);
        const QMap<QString, QStringList> antes = conteudo(*menu->mBanco);
        Caixas caixas;
        importar();
        const QStringList esperado = recusa.isEmpty() ? QStringList{kContinuar, kConcluida}
                                                      : QStringList{kContinuar, recusa, kNenhum};
        EXPECT_EQ(caixas.textos.join(QStringLiteral(" / ")).toStdString(),
                  esperado.join(QStringLiteral(" / ")).toStdString());
        if (!recusa.isEmpty()) {
            EXPECT_TRUE(conteudo(*menu->mBanco) == antes) << "the database changed";
        }
        return recusa.isEmpty();
    }

    QStringList percorrer() { return transfertest::percorrer(*menu); }

    // The refusal of a value a window's box refuses, for the memorial's one row of the box's table.
    QString recusaDaJanela(const caixas::Caixa& c, const QString& valor) {
        dao::Recordset rs = menu->mBanco->OpenRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = 350").arg(QLatin1String(c.tabela)));
        const caixas::Campo campo = [&rs](const char* nome) { return rs.Fields(QLatin1String(nome)); };
        return QStringLiteral("O Arquivo %1 não pode ser importado. %2")
            .arg(kArquivo, caixas::Recusa_No_Arquivo(c, caixas::Linha(QLatin1String(c.tabela), campo),
                                          caixas::Conferir(c, valor).value_or(QString())));
    }
    int imprimir() { return transfertest::imprimir(*menu, pdf); }

    QTemporaryDir pasta, saida;
    QString pdf;
};

TEST_F(ValoresTest, AFileChangedByOneValueIsRefusedByNameOrOpensAndPrintsAsTheExport) {
    memorialDasJanelas(*db);
    const QByteArray exportado = transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1);
    const transfer::Definicoes defs = transfer::definicoesImportacao(*menu->mBanco);

    // The values the generated cases leave alone: the memorial's key, the keys and master-row
    // references of every table, and the CNPJ and the activity, checked on their own.
    const auto fixo = [&](const QString& tabela, const dao::FieldDef& campo) {
        const transfer::Tabela& t = defs[tabela];
        int i = 0;
        while (t.fields[i].name != campo.name)
            ++i;
        const QStringList proprios = {QStringLiteral("NMUNCP"), QStringLiteral("NSEQNC"),
                                      QStringLiteral("CCGC"), QStringLiteral("CIBGE")};
        bool fixo = proprios.contains(campo.name) || t.primaria.contains(i);
        for (const QList<int>& c : t.chaves)
            fixo = fixo || c.contains(i);
        for (const transfer::Referencia& r : t.referencias)
            fixo = fixo || r.campos.contains(i);
        return fixo;
    };
    const auto valor = [](const QString& tabela, const QString& campo) {
        return QStringLiteral(
                   "O Arquivo %1 possui um valor que este programa não aceita: tabela %2, campo %3.")
            .arg(kArquivo, tabela, campo + naLinha(tabela));
    };
    struct Caso {
        const char* nome;
        std::function<void(Arquivo&)> mudar;
        QString recusa; // the refusal; none when the file is imported
    } casos[] = {
        {"o arquivo exportado", [](Arquivo&) {}, {}},
        {"área construída negativa", [](Arquivo& a) { a.trocar("EMPRSINVNT", "QAREACONST", "-1"); },
         daJanela("EMPRSINVNT", "QAREACONST", "Área Construída Inválida. Deve ser inferior a 100000000")},
        {"telefone 2147483647 na entrega", [](Arquivo& a) { a.trocar("ENTRG", "NTELFN", "2147483647"); },
         daJanela("ENTRG", "NTELFN", "Preenchimento Incorreto do Nº do Telefone")},
        {"cada número no máximo do seu tipo, as chaves à parte",
         [&](Arquivo& a) {
             a.cada([&](const QString& t, const dao::FieldDef& c, const QString& v) {
                 const QString maximo = maximoDoTipo(c.type);
                 return maximo.isEmpty() || fixo(t, c) ? v : maximo;
             });
         },
         valor("EMPRS", "QALTTD")},
        {"empresa toda Null, ACADST também",
         [](Arquivo& a) {
             a.cada([](const QString& t, const dao::FieldDef& c, const QString& v) {
                 return t != QLatin1String("EMPRS") || c.name == QLatin1String("NMUNCP") ||
                                c.name == QLatin1String("NSEQNC")
                            ? v
                            : QStringLiteral("Null");
             });
         },
         // The activity's code and description are required by their boxes, judged once the
         // file's own format (the registration's date) is read.
         valor("EMPRS", "ACADST")},
        {"cadastro sem ACADST", [](Arquivo& a) { a.trocar("EMPRS", "ACADST", "Null"); },
         valor("EMPRS", "ACADST")},
        {"sem questionário", [](Arquivo& a) { a.semLinhas("EMPRSQUEST"); },
         QStringLiteral("O Arquivo %1 não possui um registro que este programa exige: tabela EMPRSQUEST.")
             .arg(kArquivo)},
        {"sem inventário", [](Arquivo& a) { a.semLinhas("EMPRSINVNT"); },
         QStringLiteral("O Arquivo %1 não possui um registro que este programa exige: tabela EMPRSINVNT.")
             .arg(kArquivo)},
        {"sequência 45,5", [](Arquivo& a) { a.trocar(QString(), "NSEQNC", "45,5"); }, valor("EMPRS", "NSEQNC")},
        {"cadastro noutra data que AINFRM", [](Arquivo& a) { a.trocar("EMPRS", "ACADST", "16/03/2024"); },
         valor("EMPRSINVNT", "AINFRM")},
        {"toda AINFRM noutra data", [](Arquivo& a) { a.trocar(QString(), "AINFRM", "16/03/2024"); },
         valor("EMPRSINVNT", "AINFRM")},
        {"uma AINFRM noutra data", [](Arquivo& a) { a.trocar("MAQNAEQUPM", "AINFRM", "16/03/2024"); },
         valor("MAQNAEQUPM", "AINFRM")},
        // A zone its list lacks shows empty, the other positions given.
        {"fuso fora da lista", [](Arquivo& a) { a.trocar("EMPRS", "IFUSO", "24"); },
         daJanela("EMPRS", "IFUSO", "Preenchimento Incompleto dos campos de Posições Geográficas")},
        // A power's unit 0 shows as none: refused as the window refuses a power without its unit.
        {"unidade de potência 0", [](Arquivo& a) { a.trocar("MAQNAEQUPM", "CUNIDDMEDDA", "0"); },
         QStringLiteral("O Arquivo %1 não pode ser importado. %2")
             .arg(kArquivo, caixas::Recusa_No_Arquivo(*caixas::Da_Coluna(QStringLiteral("MAQNAEQUPM"),
                                                              QStringLiteral("CUNIDDMEDDA")),
                                           QStringLiteral("equipamento 101001/1"),
                                           QStringLiteral("Preenchimento Obrigatório da Unidade de Medida da Potência")))},
        {"mês 100", [](Arquivo& a) { a.trocar("EMPRSINVNT", "NPRODTMES", "100"); },
         daJanela("EMPRSINVNT", "NPRODTMES", "Preenchimento Incorreto da Quantidade de Meses Produtivos por Ano")},
        {"entrega sem telefone", [](Arquivo& a) { a.trocar("ENTRG", "NTELFN", "Null"); },
         daJanela("ENTRG", "NTELFN", "Preenchimento Incorreto do Nº do Telefone")},
        // An empty value of a declared box is judged by its box before the import's own rules: in
        // the window's words where the window refuses the empty box (a flow whose method is
        // given); as damage where it takes it but would store 0, which no file of it carries as Null.
        {"vazão contínua em branco com o método dado",
         [](Arquivo& a) { a.trocarOnde("AGUA", "QVAZAO", "   ", "NPROCS", "101"); },
         QStringLiteral("O Arquivo %1 não pode ser importado. %2")
             .arg(kArquivo, caixas::Recusa_No_Arquivo(*caixas::Da_Coluna(QStringLiteral("AGUA"), QStringLiteral("QVAZAO")),
                                           QStringLiteral("despejo 101/1"),
                                           QStringLiteral("Preenchimento obrigatório da Vazão Contínua")))},
        {"volume descontínuo Null", [](Arquivo& a) { a.trocarOnde("AGUA", "QDESCT", "Null", "NPROCS", "101"); },
         QStringLiteral("O Arquivo %1 possui dados que não podem ser importados por este sistema, possivelmente "
                        "podem estar corrompidos: tabela AGUA, campo QDESCT, despejo 101/1.")
             .arg(kArquivo)},
        // The registration number the request asks for (of no new establishment), which is also the
        // memorial's key: judged by its boxes first (the sequence 1 has no valid check digit).
        {"número do cadastro 795 numa renovação",
         [](Arquivo& a) { a.trocar("EMPRSQUEST", "NEDIFCEXIST", "0").trocar("EMPRSQUEST", "NMUNCP", "795"); },
         daJanela("EMPRSQUEST", "NMUNCP", "Código de Cadastro Inválido")},
        {"sequência 1 numa renovação", [](Arquivo& a) { a.trocar("EMPRSQUEST", "NEDIFCEXIST", "0"); },
         daJanela("EMPRSQUEST", "NSEQNC", "Código de Cadastro Inválido")},
    };

    QSet<QString> janelasDoExportado;
    int paginasDoExportado = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Arquivo arquivo(exportado, *menu->mBanco);
        c.mudar(arquivo);
        QFile::remove(QDir(pasta.path()).filePath(kArquivo));
        gravar(pasta.path(), kArquivo, arquivo.bytes());
        const QMap<QString, QStringList> antes = conteudo(*menu->mBanco);
        Caixas caixas;
        importar();
        if (!c.recusa.isEmpty()) {
            EXPECT_EQ(caixas.textos.join(QLatin1Char('\n')).toStdString(),
                      QStringList({kContinuar, c.recusa, kNenhum}).join(QLatin1Char('\n')).toStdString());
            EXPECT_EQ(conteudo(*menu->mBanco), antes);
            continue;
        }
        ASSERT_EQ(caixas.textos.join(QLatin1Char('\n')).toStdString(),
                  QStringList({kContinuar, kConcluida}).join(QLatin1Char('\n')).toStdString());
        const QStringList janelas = percorrer();
        const int paginas = imprimir();
        EXPECT_TRUE(caixas.erros.isEmpty()) << caixas.erros.join(QLatin1Char('\n')).toStdString();
        if (janelasDoExportado.isEmpty()) {
            janelasDoExportado = QSet<QString>(janelas.cbegin(), janelas.cend());
            paginasDoExportado = paginas;
            // Every window of the road, and a page or more of every section.
            EXPECT_EQ(
                janelas.join(QStringLiteral(" > ")),
                QStringLiteral("frmMateriaPrimaConsl > frmMateriaPrimaConsl > frmMaqnsEqptosConsl > "
                               "frmResduConsl > frmCombustivelConsl > frmFontesPolucArConsl > "
                               "frmBalancHidrc > frminvntaguar > frmEntrg > frmVTQ > frmObjtv > frmQuest > "
                               "frmVTQCadast > frmMateriaPrimaConsl"));
            EXPECT_EQ(paginas, 12);
            continue;
        }
        EXPECT_EQ(QSet<QString>(janelas.cbegin(), janelas.cend()), janelasDoExportado)
            << janelas.join(QStringLiteral(" > ")).toStdString();
        EXPECT_EQ(paginas, paginasDoExportado);
    }
}

// A value a window writes back from others (the request's object, always the renewal; the
// activity's description, from its code; a parameter's loads, from its concentrations) is refused
// as derived where the file holds another, naming the value derived.
TEST_F(ValoresTest, AValueAWindowWritesBackFromOthersIsRefusedAsDerived) {
    memorialDasJanelas(*db);
    const QByteArray exportado = transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1);
    const transfer::Definicoes defs = transfer::definicoesImportacao(*menu->mBanco);
    const struct {
        const char *tabela, *campo, *valor;
        const char *recusadaTabela, *recusadoCampo;
    } casos[] = {
        {"EMPRSQUEST", "DOBJTO", "LP", "EMPRSQUEST", "DOBJTO"},
        {"EMPRSQUEST", "DOBJTO", "0", "EMPRSQUEST", "DOBJTO"},
        {"EMPRS", "DATIVD", "Outra atividade", "EMPRS", "DATIVD"},
        // A raw concentration 0 shows empty: the window stores no raw load.
        {"AGUAPOLNT", "QCONCNBRUTA", "0", "AGUAPOLNT", "QCARGABRUTA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " = " + c.valor);
        Arquivo arquivo(exportado, *menu->mBanco);
        arquivo.trocar(QLatin1String(c.tabela), QLatin1String(c.campo), QString::fromUtf8(c.valor));
        const transfer::ArquivoLido a = transfer::lerArquivo(arquivo.bytes(), defs);
        EXPECT_EQ(a.veredito, transfer::ArquivoLido::NaoAceito);
        EXPECT_TRUE(a.derivado);
        EXPECT_EQ(a.tabela.toStdString() + " " + a.campo.toStdString(),
                  std::string(c.recusadaTabela) + " " + c.recusadoCampo);
    }
}

// A row of the file that belongs to another memorial is refused alike whether its municipality or
// its sequence differs from the company row's, in the same words and with the database as it was:
// it is never moved into the file's memorial.
TEST_F(ValoresTest, ARowOfAnotherSequenceIsRefusedAsARowOfAnotherMunicipality) {
    memorialDasJanelas(*db);
    const QByteArray exportado = transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1);
    // What the import says of the file with the field changed in every row of the table.
    const auto importarCom = [&](const char* tabela, const char* campo, const char* valor) {
        Arquivo arquivo(exportado, *menu->mBanco);
        arquivo.trocar(QLatin1String(tabela), QLatin1String(campo), QLatin1String(valor));
        QFile::remove(QDir(pasta.path()).filePath(kArquivo));
        gravar(pasta.path(), kArquivo, arquivo.bytes());
        const QMap<QString, QStringList> antes = conteudo(*menu->mBanco);
        Caixas caixas;
        importar();
        EXPECT_TRUE(conteudo(*menu->mBanco) == antes) << tabela << " " << campo << " " << valor;
        return caixas.textos.join(QLatin1Char('\n'));
    };
    for (const char* tabela : {"EMPRSINVNT", "MAQNAEQUPM", "AGUAPOLNT", "RESDU", "ENTRG", "SUGESTOES"}) {
        QString esperado = importarCom(tabela, "NMUNCP", "351");
        ASSERT_TRUE(esperado.endsWith(kNenhum)) << tabela << ": " << esperado.toStdString();
        esperado.replace(QStringLiteral("campo NMUNCP"), QStringLiteral("campo NSEQNC"));
        for (const char* sequencia : {"2", "0", "-1", "0,0001"})
            EXPECT_EQ(importarCom(tabela, "NSEQNC", sequencia).toStdString(), esperado.toStdString())
                << tabela << " NSEQNC " << sequencia;
    }
}

// The values the windows check when their box is left and again at every save: a file carrying one
// no window can show and save again is refused by name with the database as it was; the largest
// and smallest values the windows take are imported.
TEST_F(ValoresTest, AFileHoldsOnlyValuesTheWindowsCanShowAndSaveAgain) {
    memorialDasJanelas(*db);
    const QByteArray exportado = transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1);
    const auto valor = [](const QString& tabela, const QString& campo) {
        return QStringLiteral(
                   "O Arquivo %1 possui um valor que este programa não aceita: tabela %2, campo %3.")
            .arg(kArquivo, tabela, campo + naLinha(tabela));
    };
    const auto danificado = [](const QString& tabela, const QString& campo) {
        return QStringLiteral("O Arquivo %1 possui dados que não podem ser importados por este sistema, "
                              "possivelmente podem estar corrompidos: tabela %2, campo %3.")
            .arg(kArquivo, tabela, campo + naLinha(tabela));
    };
    // In the words of the request's "OK": a number not given, or a wrong one.
    const auto cadastro = [](const char* coluna, const char* mensagem) {
        return daJanela("EMPRSQUEST", coluna, mensagem);
    };
    const char* const semNumero = "Preenchimento Obrigatório do Número do Cadastro na KESTRO";
    const char* const invalido = "Código de Cadastro Inválido";
    // The memorial of an establishment that is not new, under the registration number given, with
    // a CEP of its municipality where the CEP table lists one.
    const auto existente = [](const char* municipio, const char* sequencia) {
        return [=](Arquivo& a) {
            static const QHash<QString, QString> ceps{{QStringLiteral("100"), QStringLiteral("17800000")},
                                                      {QStringLiteral("150"), QStringLiteral("13460000")},
                                                      {QStringLiteral("794"), QStringLiteral("12000000")}};
            a.trocar("EMPRSQUEST", "NEDIFCEXIST", "0").trocar("EMPRSQUEST", "NESTBLNOVO", "0");
            a.trocar(QString(), "NMUNCP", municipio).trocar(QString(), "NSEQNC", sequencia);
            if (ceps.contains(QLatin1String(municipio))) a.trocar("EMPRS", "CCEP", ceps.value(QLatin1String(municipio)));
        };
    };
    const auto campos = [](std::initializer_list<std::tuple<const char*, const char*, const char*>> lista) {
        return [trocas = std::vector(lista)](Arquivo& a) {
            for (const auto& [tabela, campo, v] : trocas)
                a.trocar(tabela, campo, v);
        };
    };
    // The staff changed with the sanitary use the balance window derives from it (line 31), the
    // water captured (line 1) and the industrial effluent (line 62) following it, as the balance
    // window's totals ask (the industrial use 9,56 and the sanitary effluent 2,8 kept).
    const auto comUso = [](std::function<void(Arquivo&)> mudar, const char* uso) {
        return [=](Arquivo& a) {
            mudar(a);
            const double u = QString::fromLatin1(uso).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            const auto texto = [](double v) {
                return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
            };
            const QString captado = texto(u + 9.56), industrial = texto(u + 9.56 - 2.8);
            a.semLinhas("AGUABALNCHIDRC", "NRECRSHIDRC", "31")
                .novaLinha("AGUABALNCHIDRC", "EMPRSINVNT", {{"NRECRSHIDRC", "31"}, {"QCONSMMEDIA", uso}})
                .semLinhas("AGUABALNCHIDRC", "NRECRSHIDRC", "1")
                .novaLinha("AGUABALNCHIDRC", "EMPRSINVNT", {{"NRECRSHIDRC", "1"}, {"QCONSMMEDIA", captado}})
                .semLinhas("AGUABALNCHIDRC", "NRECRSHIDRC", "62")
                .novaLinha("AGUABALNCHIDRC", "EMPRSINVNT", {{"NRECRSHIDRC", "62"}, {"QCONSMMEDIA", industrial}});
        };
    };
    const QString meses =
        daJanela("EMPRSINVNT", "NPRODTMES", "Preenchimento Incorreto da Quantidade de Meses Produtivos por Ano");
    const QString dias =
        daJanela("EMPRSINVNT", "NPRODTDIA", "Preenchimento Incorreto da Quantidade de Dias Produtivos por Mês");
    struct Caso {
        const char* nome;
        std::function<void(Arquivo&)> mudar;
        QString recusa; // the refusal; none when the file is imported
    } casos[] = {
        // A code no table can hold (0, past the width of its kind's codes) is refused; one the
        // sample dictionaries lack is the agency's, taken.
        {"máquina de código 0", campos({{"", "CFONTE", "0"}}),
         daJanela("MAQNAEQUPM", "CFONTE", "Preenchimento Obrigatório do Equipamento", "equipamento 0/1")},
        {"combustível de código 0", campos({{"", "NCOMBS", "0"}}),
         daJanela("COMBS", "NCOMBS", "Preenchimento Obrigatório do Combustível", "combustível 0/1")},
        {"unidade 0 do combustível", campos({{"COMBS", "CUNIDDMEDDA", "0"}}),
         daJanela("COMBS", "CUNIDDMEDDA", "Preenchimento Obrigatório da Unidade", "combustível 3/1")},
        {"tratamento de código 0", campos({{"AGUATRATM", "NTRATM", "0"}}), valor("AGUATRATM", "NTRATM")},
        {"tratamento de código 1000", campos({{"AGUATRATM", "NTRATM", "1000"}}), valor("AGUATRATM", "NTRATM")},
        {"máquina de código 555555, fora da amostra", campos({{"", "CFONTE", "555555"}}), {}},
        {"unidade 9999 do combustível, fora da amostra", campos({{"COMBS", "CUNIDDMEDDA", "9999"}}), {}},
        // A blank at either end of a value, which the export never writes, is refused alike in
        // every column, a text's as a number's (the memorial could not be exported as it came): in
        // the window's words where its box refuses the value as it shows it.
        {"mês \" 12\"", campos({{"EMPRSINVNT", "NPRODTMES", " 12"}}), danificado("EMPRSINVNT", "NPRODTMES")},
        {"mês \"12 \"", campos({{"EMPRSINVNT", "NPRODTMES", "12 "}}), danificado("EMPRSINVNT", "NPRODTMES")},
        {"mês \" 13\"", campos({{"EMPRSINVNT", "NPRODTMES", " 13"}}), meses},
        {"forma de obtenção \" C\"", campos({{"AGUAPOLNT", "IFORMAOBTNC", " C"}}),
         danificado("AGUAPOLNT", "IFORMAOBTNC")},
        {"bairro \" CUMBICA\"", campos({{"EMPRS", "DBAIRR", " CUMBICA"}}), danificado("EMPRS", "DBAIRR")},
        // A number of 16 digits is judged as the box shows it, by the box's range.
        {"terreno de 16 dígitos", campos({{"EMPRSINVNT", "QAREATERRN", "1999999999999999"}}),
         daJanela("EMPRSINVNT", "QAREATERRN", "Área do Terreno Inválida. Deve ser inferior a 100000000")},
        {"mês 13", campos({{"EMPRSINVNT", "NPRODTMES", "13"}}), meses},
        {"mês 99", campos({{"EMPRSINVNT", "NPRODTMES", "99"}}), meses},
        {"dia 32", campos({{"EMPRSINVNT", "NPRODTDIA", "32"}}), dias},
        {"dia 99", campos({{"EMPRSINVNT", "NPRODTDIA", "99"}}), dias},
        {"100000 funcionários administrativos", campos({{"EMPRSINVNT", "QFUNCNADMNS", "100000"}}),
         daJanela("EMPRSINVNT", "QFUNCNADMNS",
                  "Nº de funcionários do Setor Administrativo Inválido. Deve ser inferior a 100000")},
        {"999999999 funcionários na produção", campos({{"EMPRSINVNT", "QFUNCNPRODT", "999999999"}}),
         daJanela("EMPRSINVNT", "QFUNCNPRODT",
                  "Nº de funcionários do Setor Produtivo Inválido. Deve ser inferior a 100000")},
        {"DDD 9 da empresa", campos({{"EMPRS", "NDDD", "9"}}),
         daJanela("EMPRS", "NDDD", "Preenchimento Incorreto do Nº de DDD do Empreendimento.")},
        {"DDD 0 do responsável", campos({{"EMPRSINVNT", "NDDDRESPN", "0"}}),
         daJanela("EMPRSINVNT", "NDDDRESPN", "Preenchimento Incorreto do Nº de DDD do Responsável.")},
        {"DDD 9 do contato", campos({{"EMPRSINVNT", "NDDDCONTT", "9"}}),
         daJanela("EMPRSINVNT", "NDDDCONTT", "Preenchimento Incorreto do Nº de DDD do Contato.")},
        {"DDD 9 da entrega", campos({{"ENTRG", "NDDD", "9"}}),
         daJanela("ENTRG", "NDDD", "Preenchimento Incorreto do Nº de DDD ")},
        {"telefone 999999 da empresa", campos({{"EMPRS", "NTELFN", "999999"}}),
         daJanela("EMPRS", "NTELFN", "Preenchimento Incorreto do Nº do Telefone")},
        {"fax 1 da empresa", campos({{"EMPRS", "NTELEX", "1"}}),
         daJanela("EMPRS", "NTELEX", "Preenchimento Incorreto do Nº do Fax")},
        {"telefone 0 do responsável", campos({{"EMPRSINVNT", "NTELFNRESPN", "0"}}),
         daJanela("EMPRSINVNT", "NTELFNRESPN", "Preenchimento Incorreto do Nº do Telefone")},
        {"fax 123456 do contato", campos({{"EMPRSINVNT", "NTELFNCONTT", "123456"}}),
         daJanela("EMPRSINVNT", "NTELFNCONTT", "Preenchimento Incorreto do Nº do Fax")},
        {"telefone 999999 da entrega", campos({{"ENTRG", "NTELFN", "999999"}}),
         daJanela("ENTRG", "NTELFN", "Preenchimento Incorreto do Nº do Telefone")},
        // Refused by the request's boxes for the number, in their words.
        {"município 101 de um estabelecimento existente", existente("101", "15"), cadastro("NMUNCP", semNumero)},
        {"município 149", existente("149", "15"), cadastro("NMUNCP", semNumero)},
        {"município 795", existente("795", "15"), cadastro("NMUNCP", invalido)},
        {"sequência 000016 (dígito errado)", existente("350", "16"), cadastro("NSEQNC", invalido)},
        {"sequência 0", existente("350", "0"), cadastro("NSEQNC", semNumero)},
        {"situação 1, que a solicitação não oferece", campos({{"EMPRSINVNT", "CCLASFKESTRO", "1"}}),
         valor("EMPRSINVNT", "CCLASFKESTRO")},
        // The stored request's situation is the inventory's: its box's rule, in the request's words.
        {"situação 60 no questionário", campos({{"EMPRSQUEST", "NSITCA", "60"}}),
         daJanela("EMPRSQUEST", "NSITCA", "Selecionar uma das opções para este campo")},
        {"cadastro sem resposta sobre o esgoto", [](Arquivo& a) { a.semLinhas("AGUA", "NPROCS", "999901"); },
         QStringLiteral("O Arquivo %1 não possui um registro que este programa exige: tabela AGUA.")
             .arg(kArquivo)},

        // What the windows take at their edges.
        {"os máximos das janelas",
         comUso(campos({{"EMPRSINVNT", "NPRODTMES", "12"},
                 {"EMPRSINVNT", "NPRODTDIA", "31"},
                 {"EMPRSINVNT", "QFUNCNADMNS", "99999"},
                 {"EMPRSINVNT", "QFUNCNPRODT", "99999"},
                 {"EMPRS", "NDDD", "99"},
                 {"EMPRS", "NTELFN", "99999999"},
                 {"EMPRS", "NTELEX", "99999999"},
                 {"EMPRSINVNT", "NDDDRESPN", "99"},
                 {"EMPRSINVNT", "NTELFNRESPN", "99999999"},
                 {"EMPRSINVNT", "NDDDCONTT", "99"},
                 {"EMPRSINVNT", "NTELFNCONTT", "99999999"},
                 {"ENTRG", "NDDD", "99"},
                 {"ENTRG", "NTELFN", "99999999"},
                 {"EMPRSINVNT", "CCLASFKESTRO", "59"},
                 {"EMPRSQUEST", "NSITCA", "59"}}),
                "13999,86"),
         {}},
        {"os mínimos das janelas",
         comUso(campos({{"EMPRSINVNT", "NPRODTMES", "1"},
                 {"EMPRSINVNT", "NPRODTDIA", "1"},
                 {"EMPRSINVNT", "QFUNCNADMNS", "0"},
                 {"EMPRS", "NDDD", "10"},
                 {"EMPRS", "NTELFN", "1000000"},
                 {"EMPRS", "NTELEX", "Null"},
                 {"EMPRSINVNT", "NDDDRESPN", "10"},
                 {"EMPRSINVNT", "NTELFNRESPN", "1000000"},
                 {"EMPRSINVNT", "NDDDCONTT", "Null"},
                 {"EMPRSINVNT", "NTELFNCONTT", "Null"},
                 {"ENTRG", "NDDD", "10"},
                 {"ENTRG", "NTELFN", "1000000"},
                 {"EMPRSINVNT", "CCLASFKESTRO", "4"},
                 {"EMPRSQUEST", "NSITCA", "4"}}),
                "2,1"),
         {}},
        {"os 0 da solicitação, num cadastro ainda não salvo",
         campos({{"EMPRSINVNT", "NPRODTMES", "0"},
                 {"EMPRSINVNT", "NPRODTDIA", "0"},
                 {"EMPRSINVNT", "DRESPN", "Null"},
                 {"EMPRSINVNT", "DCONTT", "Null"},
                 {"EMPRS", "NDDD", "0"},
                 {"EMPRS", "NTELFN", "0"},
                 {"EMPRS", "NTELEX", "0"}}),
         {}},
        {"município 100 com a sequência 000020", existente("100", "20"), {}},
        {"município 150 com a sequência 999993", existente("150", "999993"), {}},
        {"município 794 com a sequência 000015", existente("794", "15"), {}},
        {"estabelecimento novo sem número válido", campos({{"", "NMUNCP", "120"}, {"", "NSEQNC", "16"}}), {}},
    };

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Arquivo arquivo(exportado, *menu->mBanco);
        c.mudar(arquivo);
        importarArquivo(arquivo.bytes(), c.recusa);
    }
}

// The registration number of an establishment that is not new: typed into the request window's
// boxes, checked as each box is left, and carried by a file, both take or both refuse each one.
TEST_F(ValoresTest, TheImportTakesARegistrationNumberExactlyWhenTheRequestWindowDoes) {
    memorialDasJanelas(*db);
    const QByteArray exportado = transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1);
    const transfer::Definicoes defs = transfer::definicoesImportacao(*menu->mBanco);
    gModoMemorial = QStringLiteral("Incluir");
    gNmuncp = 0;
    gNseqnc = 0;
    auto* w = ui::Forms::get<frmObjtv>(QStringLiteral("frmObjtv"));
    w->Show();
    QApplication::processEvents();
    Caixas caixas;
    for (const char* municipio : {"99", "100", "101", "149", "150", "350", "794", "795"}) {
        for (const char* sequencia : {"0", "1", "15", "16", "20", "999993", "999994"}) {
            SCOPED_TRACE(std::string(municipio) + "/" + sequencia);
            bool municipioRecusado = false, sequenciaRecusada = false;
            w->txtnMuncp->setText(QString::fromLatin1(municipio));
            w->txtnMuncp_Validate(municipioRecusado);
            w->txtnSeqnc->setText(QString::fromLatin1(sequencia));
            w->txtnSeqnc_Validate(sequenciaRecusada);

            Arquivo arquivo(exportado, *menu->mBanco);
            arquivo.trocar("EMPRSQUEST", "NEDIFCEXIST", "0").trocar("EMPRSQUEST", "NESTBLNOVO", "0");
            arquivo.trocar(QString(), "NMUNCP", QString::fromLatin1(municipio));
            arquivo.trocar(QString(), "NSEQNC", QString::fromLatin1(sequencia));
            // A CEP of the municipality, where the CEP table lists one.
            for (const auto& [m, cep] : {std::pair{"100", "17800000"}, std::pair{"150", "13460000"},
                                         std::pair{"794", "12000000"}})
                if (qstrcmp(m, municipio) == 0) arquivo.trocar("EMPRS", "CCEP", QString::fromLatin1(cep));
            const transfer::ArquivoLido a = transfer::lerArquivo(arquivo.bytes(), defs);
            EXPECT_EQ(a.veredito == transfer::ArquivoLido::Aceito, !municipioRecusado && !sequenciaRecusada)
                << a.tabela.toStdString() << " " << a.campo.toStdString();
        }
    }
    ui::Forms::unload(QStringLiteral("frmObjtv"));
}

// A file refused for a value in a box its window keeps locked (the request's boxes, a stored
// request's "OK" disabled; the activity the request writes into the registration): the refusal
// speaks of the file, the box and
// the file's table and field that bring the value, says nothing of the file was imported, and sends
// the user to no window, whose memorial the program does not hold.
TEST_F(ValoresTest, AValueOfALockedBoxIsRefusedInWordsAboutTheFile) {
    memorialDasJanelas(*db);
    const QByteArray exportado = transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1);
    struct Caso {
        const char* nome;
        std::function<void(Arquivo&)> mudar;
        const char* recusa; // after «O Arquivo … não pode ser importado. »
    } casos[] = {
        {"número do cadastro 795 numa renovação",
         [](Arquivo& a) { a.trocar("EMPRSQUEST", "NEDIFCEXIST", "0").trocar("EMPRSQUEST", "NMUNCP", "795"); },
         "O arquivo traz em \"Nº do Cadastro na KESTRO\" da janela \"Motivo da Solicitação\" (tabela EMPRSQUEST, "
         "campo NMUNCP) um valor que essa janela não aceita: Código de Cadastro Inválido. Nada deste arquivo foi "
         "importado."},
        {"atividade da solicitação 999", [](Arquivo& a) { a.trocar("EMPRS", "CIBGE", "999"); },
         "O arquivo traz em \"Atividade\" da janela \"Motivo da Solicitação\" (tabela EMPRS, campo CIBGE) um valor "
         "que essa janela não aceita: Preencher a atividade da empresa. Nada deste arquivo foi importado."},
        {"atividade principal vazia", [](Arquivo& a) { a.trocar("EMPRS", "DATIVD", "Null"); },
         "O arquivo traz em \"Atividade Principal\" da janela \"Informações Cadastrais\" (tabela EMPRS, campo "
         "DATIVD) um valor que essa janela não aceita: Preenchimento Obrigatório da Atividade Principal. Nada deste "
         "arquivo foi importado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Arquivo arquivo(exportado, *menu->mBanco);
        c.mudar(arquivo);
        const QString recusa =
            QStringLiteral("O Arquivo %1 não pode ser importado. %2").arg(kArquivo, QString::fromUtf8(c.recusa));
        EXPECT_FALSE(importarArquivo(arquivo.bytes(), recusa));
    }
}

// A file the export would not write back the same: each is refused naming the field, with the
// database as it was (a text with a blank at an end, which the export never writes, too, in its
// window's words where its box refuses it as trimmed); one the export writes back the same is
// imported, and its memorial exported again is that file as the export writes it, which the import
// takes again. The waste codes "A01" and "A02" are added, the second made "A01 " in the
// file.
TEST_F(ValoresTest, TheImportTakesOnlyWhatItsExportWritesBackTheSame) {
    memorialDasJanelas(*db);
    for (const char* codigo : {"A01", "A02"}) {
        db->exec("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, ICLASSRESDU, CESTDOFISCO, "
                 "CUNIDDMEDDA, CIO, KRESDUORIGN) VALUES (350,1,?,?,1,1,2,'S',2103,'I/O','Corte')",
                 {QDate(2024, 3, 15), QString::fromLatin1(codigo)});
        db->exec("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, QRESDU, "
                 "CUNIDDMEDDA, ISITCA) VALUES (350,1,?,?,1,'M01','Aterro',1,2103,'E')",
                 {QDate(2024, 3, 15), QString::fromLatin1(codigo)});
    }
    const QByteArray exportado = transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1);
    const transfer::Definicoes defs = transfer::definicoesImportacao(*menu->mBanco);
    const auto valor = [](const QString& tabela, const QString& campo) {
        return QStringLiteral(
                   "O Arquivo %1 possui um valor que este programa não aceita: tabela %2, campo %3.")
            .arg(kArquivo, tabela, campo + naLinha(tabela));
    };
    const auto campo = [](const char* tabela, const char* nome, const QString& v) {
        return [=](Arquivo& a) { a.trocar(QString::fromLatin1(tabela), QString::fromLatin1(nome), v); };
    };
    const auto danificado = [](const QString& tabela, const QString& campo) {
        return QStringLiteral("O Arquivo %1 possui dados que não podem ser importados por este sistema, "
                              "possivelmente podem estar corrompidos: tabela %2, campo %3.")
            .arg(kArquivo, tabela, campo + naLinha(tabela));
    };
    // A machine's place its window refuses, in that window's words.
    const auto doLocal = [](const QString& mensagem) {
        return QStringLiteral("O Arquivo %1 não pode ser importado. O arquivo traz em \"Local / Setor\" da janela "
                              "\"Máquinas e Equipamentos\" (equipamento 101001/1; tabela MAQNAEQUPM, campo DLOCALRESMD) "
                              "um valor que essa janela não aceita: %2. Nada deste arquivo foi importado.")
            .arg(kArquivo, mensagem);
    };
    const QString comQuebra =
        daJanela("EMPRS", "DRAZAOSOCIL",
                 "O texto de \"Razão Social\" tem uma quebra de linha, uma tabulação ou outro caractere de "
                 "controle, que esta caixa de uma só linha não aceita. Corrija-o");
    const QString quebra = QString(34, QLatin1Char('a')) + QLatin1Char('\n') + QString(35, QLatin1Char('b'));
    const QString crLf = QString(34, QLatin1Char('a')) + transfer::kQuebraLinha + QString(34, QLatin1Char('b'));
    const QString sugestao = QStringLiteral("Ótimo programa.\u00A0") + QString(32767 - 17, QLatin1Char('s'));
    ASSERT_EQ(transfer::Restaurar_Quebras(sugestao).size(), 32767);
    struct Caso {
        const char* nome;
        std::function<void(Arquivo&)> mudar;
        QString recusa;                             // the refusal; none when the file is imported
        std::function<void(Arquivo&)> exportado{}; // imported: the file the export writes back
    } casos[] = {
        {"local / setor de brancos", campo("MAQNAEQUPM", "DLOCALRESMD", "   "),
         doLocal(QStringLiteral("Preenchimento Obrigatório do Local/Setor"))},
        {"local / setor \" Null\"", campo("MAQNAEQUPM", "DLOCALRESMD", " Null"),
         doLocal(QStringLiteral("O texto de \"Local / Setor\" não pode ser gravado no arquivo de transferência (a "
                                "palavra \"Null\" sozinha, ou um caractere que ele não aceita). Corrija-o"))},
        {"descrição opcional \"Null \"", campo("MAQNAEQUPM", "DFONTE", "Null "), valor("MAQNAEQUPM", "DFONTE")},
        {"atividade de um branco", campo("EMPRS", "DATIVD", " "),
         daJanela("EMPRS", "DATIVD", "Preenchimento Obrigatório da Atividade Principal")},
        {"estado físico de um branco", campo("RESDU", "CESTDOFISCO", " "),
         QStringLiteral("O Arquivo %1 não pode ser importado. %2")
             .arg(kArquivo, caixas::Recusa_No_Arquivo(*caixas::Da_Coluna(QStringLiteral("RESDU"), QStringLiteral("CESTDOFISCO")),
                                           QStringLiteral("resíduo A004/1"),
                                           QStringLiteral("Seleção Obrigatória do Estado Físico")))},
        // Blanks the export writes as no value: the destination's box refuses none.
        {"destino de brancos", campo("RESDUDESTN", "CDESTNRESDU", "  "),
         QStringLiteral("O Arquivo %1 não pode ser importado. %2")
             .arg(kArquivo, caixas::Recusa_No_Arquivo(*caixas::Da_Coluna(QStringLiteral("RESDUDESTN"), QStringLiteral("CDESTNRESDU")),
                                           QStringLiteral("resíduo A004/1"),
                                           QStringLiteral("Seleção Obrigatória da Destinação do Resíduo")))},
        {"códigos \"A01\" e \"A01 \"",
         [](Arquivo& a) {
             a.cada([](const QString& t, const dao::FieldDef& c, const QString& v) {
                 return (t == QLatin1String("RESDU") || t == QLatin1String("RESDUDESTN")) &&
                                c.name == QLatin1String("CRESDU") && v == QLatin1String("A02")
                            ? QStringLiteral("A01 ")
                            : v;
             });
         },
         valor("RESDU", "CRESDU")},
        // A line break in a one-line box, alone or as the file writes one: its box refuses it.
        {"razão social de 70 caracteres com uma quebra de linha sozinha", campo("", "DRAZAOSOCIL", quebra),
         comQuebra},
        {"razão social de 70 caracteres com uma quebra de linha CR LF", campo("", "DRAZAOSOCIL", crLf), comQuebra},
        {"sugestão de 32.768 caracteres", campo("SUGESTOES", "SUGESTAO", sugestao + QLatin1Char('s')),
         valor("SUGESTOES", "SUGESTAO")},
        {"sugestão de 40.000 caracteres", campo("SUGESTOES", "SUGESTAO", QString(40000, QLatin1Char('s'))),
         valor("SUGESTOES", "SUGESTAO")},

        {"sugestão de 32.767 caracteres", campo("SUGESTOES", "SUGESTAO", sugestao), {},
         campo("SUGESTOES", "SUGESTAO", sugestao)},
        {"textos com brancos nas pontas", [&](Arquivo& a) {
             campo("EMPRS", "DLOGRDCOMPM", QStringLiteral("  GALPÃO 2  "))(a);
             campo("MAQNAEQUPM", "DLOCALRESMD", QStringLiteral(" CALDEIRARIA"))(a);
         }, danificado("EMPRS", "DLOGRDCOMPM")},
        {"complemento de brancos", campo("EMPRS", "DLOGRDCOMPM", QStringLiteral("   ")),
         danificado("EMPRS", "DLOGRDCOMPM")},
        // A box of several lines keeps its line breaks.
        {"descrição de um resíduo com uma quebra de linha CR LF", campo("RESDU", "KRESDUORIGN", crLf), {},
         campo("RESDU", "KRESDUORIGN", crLf)},
    };

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Arquivo arquivo(exportado, *menu->mBanco);
        c.mudar(arquivo);
        if (!importarArquivo(arquivo.bytes(), c.recusa)) continue;
        Arquivo comoExportado(exportado, *menu->mBanco);
        c.exportado(comoExportado);
        const QByteArray deNovo = transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1);
        EXPECT_EQ(sys::fromCp1252(deNovo).toStdString(), sys::fromCp1252(comoExportado.bytes()).toStdString());
        const transfer::ArquivoLido lido = transfer::lerArquivo(deNovo, defs);
        EXPECT_EQ(lido.veredito, transfer::ArquivoLido::Aceito) << lido.tabela.toStdString() << " "
                                                                 << lido.campo.toStdString();
    }
}

// Every text and number field of every section, holding values a memorial may hold though no window
// writes them (stored before a window's rule held, or taken by an earlier import): the export either
// refuses the memorial, writing nothing, or writes a file whose every value its import reads back as
// the memorial holds it (a text as the format writes it: trimmed, its line breaks CR LF, one left
// empty as no value), and that file imported and exported again holds the same values. A refusal
// names the window where the user corrects the value.
TEST_F(ValoresTest, EveryValueTheExportWritesIsReadBackAndExportedAgainTheSame) {
    memorialDasJanelas(*db);
    const transfer::Definicoes defs = transfer::definicoesImportacao(*menu->mBanco);
    gNmuncpExp = Value(QStringLiteral("350"));
    gNseqncExp = Value(QStringLiteral("1"));
    gDrazaosocilExp = Value(QStringLiteral("METALÚRGICA EXEMPLO LTDA"));
    // A text as the file carries it: a no-break space a blank, the blanks at both ends gone, every
    // line break CR LF, and no value once nothing is left.
    const auto comoOArquivo = [](const Value& v) {
        if (v.kind() != Value::Kind::Text) return v;
        QString t = v.rawText();
        t.replace(QChar(0xA0), QLatin1Char(' '));
        t = t.trimmed();
        t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        return t.isEmpty() ? Value::null() : Value(t);
    };
    // The re-import reads the memorial's road in the exporting database's question dictionary.
    Banco destino;
    destino.mesmasPerguntas(*menu->mBanco);
    int exportados = 0, recusados = 0;
    for (const QString& tabela : transfer::tabelas()) {
        const transfer::Tabela& t = defs[tabela];
        QStringList chave;
        for (int i : t.primaria)
            chave << QLatin1Char('"') + t.fields[i].name + QLatin1Char('"');
        for (int i = 0; i < t.fields.size(); ++i) {
            const dao::FieldDef& f = t.fields[i];
            QList<Value> valores;
            switch (f.type) {
            case dao::FieldType::Text:
            case dao::FieldType::Memo: {
                const int n = f.type == dao::FieldType::Text ? f.size : 80;
                valores = {Value(QStringLiteral("Null")), Value(QStringLiteral(" Null ")),
                           Value(QStringLiteral("  Ação \u00A0\"pão\"")), Value(QString()), Value(QStringLiteral("   "))};
                if (n >= 3)
                    valores << Value(QString((n - 1) / 2, QLatin1Char('a')) + QLatin1Char('\n') +
                                     QString(n - 1 - (n - 1) / 2, QLatin1Char('b')));
                break;
            }
            case dao::FieldType::Byte:
            case dao::FieldType::Integer:
            case dao::FieldType::Long:
            case dao::FieldType::Single:
            case dao::FieldType::Double:
            case dao::FieldType::Currency:
                valores = {Value(-1.0), Value(1.0 / 3), Value(150000.0)};
                break;
            default:
                break;
            }
            if (f.name == QLatin1String("NMUNCP") || f.name == QLatin1String("NSEQNC")) valores.clear();
            const QString coluna = QLatin1Char('"') + f.name + QLatin1Char('"');
            const QString selecao = QStringLiteral("SELECT %1 FROM \"%2\" WHERE NMUNCP=350 ORDER BY %3")
                                        .arg(coluna, tabela, chave.isEmpty() ? QStringLiteral("rowid") : chave.join(','));
            for (const Value& v : valores) {
                SCOPED_TRACE((tabela + QLatin1Char('.') + f.name + QStringLiteral(" = \"") + v.toString() +
                              QLatin1Char('"'))
                                 .toStdString());
                db->exec(QStringLiteral("CREATE TEMP TABLE antes AS SELECT rowid AS r, %1 AS v FROM \"%2\"")
                             .arg(coluna, tabela),
                         {});
                bool mudou = false;
                try {
                    db->exec(QStringLiteral("UPDATE \"%1\" SET %2=? WHERE NMUNCP=350").arg(tabela, coluna), {v});
                    mudou = db->campo(QStringLiteral("SELECT changes()"), {}).toLongLong() > 0;
                } catch (const dao::DaoError&) {
                    // A value the database itself refuses in the field.
                }
                if (mudou) {
                    QList<Value> guardados;
                    dao::Recordset rs = menu->mBanco->OpenRecordset(selecao);
                    for (; !rs.EOF_(); rs.MoveNext())
                        guardados << comoOArquivo(rs.Fields(0));
                    rs.Close();
                    Caixas caixas;
                    const bool exportou = transfer::Exportar_Dados(pasta.path(), nullptr, {});
                    const QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
                    if (!exportou) {
                        ++recusados;
                        EXPECT_TRUE(arquivos.isEmpty()) << arquivos.join(' ').toStdString();
                        // Named where the user corrects it, unless the memorial is refused as incomplete.
                        const QString recusa = caixas.textos.join(QLatin1Char('\n'));
                        EXPECT_TRUE(recusa.contains(QLatin1String("da janela \"")) ||
                                    recusa.endsWith(QLatin1String("por estar INCOMPLETO")))
                            << recusa.toStdString();
                    } else {
                        ++exportados;
                        ASSERT_EQ(arquivos.size(), 1);
                        const QString caminho = QDir(pasta.path()).filePath(arquivos.first());
                        const QByteArray bytes = ler(caminho);
                        QFile::remove(caminho);
                        const transfer::ArquivoLido lido = transfer::lerArquivo(bytes, defs);
                        EXPECT_EQ(lido.veredito, transfer::ArquivoLido::Aceito)
                            << lido.tabela.toStdString() << " " << lido.campo.toStdString();
                        if (lido.veredito == transfer::ArquivoLido::Aceito) {
                            QList<Value> relidos;
                            for (const transfer::Secao& s : lido.secoes)
                                if (s.tabela == tabela)
                                    for (const QList<Value>& l : s.linhas)
                                        relidos << l[i];
                            EXPECT_EQ(relidos.size(), guardados.size());
                            for (qsizetype k = 0; k < relidos.size() && k < guardados.size(); ++k) {
                                if (guardados[k].kind() == Value::Kind::Text || guardados[k].isNull())
                                    EXPECT_EQ(relidos[k], guardados[k]) << k;
                                else
                                    EXPECT_EQ(transfer::textoValor(relidos[k]), transfer::textoValor(guardados[k])) << k;
                            }
                            // Exported again, the same values (an empty text may come back as no text).
                            destino.importar(bytes);
                            const transfer::ArquivoLido deNovo =
                                transfer::lerArquivo(transfer::Conteudo_Arquivo(*destino.db, 350, 1), defs);
                            ASSERT_EQ(deNovo.veredito, transfer::ArquivoLido::Aceito);
                            ASSERT_EQ(deNovo.secoes.size(), lido.secoes.size());
                            for (qsizetype k = 0; k < lido.secoes.size(); ++k)
                                EXPECT_EQ(deNovo.secoes[k].linhas, lido.secoes[k].linhas) << lido.secoes[k].tabela.toStdString();
                        }
                    }
                }
                db->exec(QStringLiteral("UPDATE \"%1\" SET %2=(SELECT v FROM antes WHERE r=\"%1\".rowid)")
                             .arg(tabela, coluna),
                         {});
                db->exec("DROP TABLE antes", {});
                db->exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=350", {});
            }
        }
    }
    // Both outcomes met: the table tried what the export writes and what it refuses.
    EXPECT_GT(exportados, 95); // most are taken; the position and the hours refuse some
    EXPECT_GT(recusados, 100);
}

// Every field of every table a transfer file carries has its rule, and every rule names a field
// there: a field added to the schema later is not taken unchecked.
TEST(ValoresRegras, EveryFieldOfTheFileHasExactlyOneRule) {
    Banco banco;
    const transfer::Definicoes defs = transfer::definicoesImportacao(*banco.db);
    ASSERT_EQ(defs.size(), transfer::tabelas().size());
    QHash<QString, int> regras;
    for (const transfer::Regra& r : transfer::regras())
        ++regras[QLatin1String(r.tabela) + QLatin1Char('.') + QLatin1String(r.campo)];
    QStringList semRegra, repetidas;
    qsizetype campos = 0;
    for (const QString& tabela : transfer::tabelas()) {
        for (const dao::FieldDef& f : defs[tabela].fields) {
            ++campos;
            const QString nome = tabela + QLatin1Char('.') + f.name;
            const int n = regras.take(nome);
            if (n == 0) semRegra << nome;
            if (n > 1) repetidas << nome;
        }
    }
    EXPECT_GT(campos, 250);
    EXPECT_TRUE(semRegra.isEmpty()) << "without a rule: " << semRegra.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(repetidas.isEmpty()) << "more than one rule: "
                                     << repetidas.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(regras.isEmpty()) << "rules of no field: "
                                  << regras.keys().join(QLatin1Char(' ')).toStdString();
}

// The indicators and flags the windows set by option buttons, lists and constants: a file holding
// a value no window writes there is refused naming its table and field, with the database as it
// was; each value a window writes (Null where a window leaves the flag unanswered) is imported.
// The memorial gains a raw material's storage row, which no window writes but stored memorials may
// hold, and a product of that raw material's code, which the row names when its type says so.
TEST_F(ValoresTest, AnIndicatorTakesOnlyTheValuesItsWindowWrites) {
    memorialDasJanelas(*db);
    db->exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, QMATRIPRIMA, "
             "CUNIDDMEDDA) VALUES (350,1,?,21010001,'P',10,2103)",
             {QDate(2024, 3, 15)});
    db->exec(
        "INSERT INTO MATRIPRIMAPRODTESTCG (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CESTCG, "
        "CESTCGIDENT, QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (350,1,?,21010001,'M',1,1,500,2103,'A')",
        {QDate(2024, 3, 15)});
    const QByteArray exportado = transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1);
    ASSERT_FALSE(exportado.isEmpty());
    struct Caso {
        const char* tabela;
        const char* campo;
        QStringList aceitos, recusados;
    } casos[] = {
        // The waste's destination: "na Empresa" or "fora da Empresa", one of them chosen.
        {"RESDUDESTN", "ISITCA", {"E", "F"}, {"X", "e", "Null"}},
        // A tank's position (the memorial's storage is a tank): one of them chosen.
        {"COMBSESTCG", "IPOSCAESTCG", {"A", "E", "P", "S", "O"}, {"X", "a", "Null"}},
        {"MATRIPRIMAPRODTESTCG", "IPOSCAESTCG", {"A", "O", "Null"}, {"X"}},
        {"MATRIPRIMAPRODTESTCG", "IMATRIPRIMAPRODT", {"M", "P"}, {"X"}},
        {"AGUAPOLNT", "IFORMAOBTNC", {"T", "C", "S", "Null"}, {"X", "c"}},
        {"AGUA", "IMETDOVAZAO", {"R", "V", "E", "C", "T", "L", "O"}, {"X", "e"}},
        {"EMPRSQUEST", "IPOTNCPOLDR", {"3", "Null"}, {"9", "0"}},
        {"EMPRSQUEST", "ISITCA", {"Null"}, {"X", "E"}},
        {"MAQNAEQUPM", "ISITCA", {"Null"}, {"X", "E"}},
        {"ARECP", "SREPTCECP", {"R", "Null"}, {"N", "X"}},
        {"AGUATRATM", "SREPTCTRATM", {"R", "Null"}, {"N", "X"}},
        {"EMPRSINVNT", "SINVNTAR", {"True", "False", "Null"}, {}},
        {"EMPRSINVNT", "SINVNTAGUA", {"True", "False", "Null"}, {}},
        {"EMPRSINVNT", "SINVNTRESDU", {"True", "False", "Null"}, {}},
        // Other indicators.
        // The request window writes the renewal alone, and shows every other object as the renewal.
        {"EMPRSQUEST", "DOBJTO", {"RENOVAÇÃO"}, {"LP", "LP/LI", "LI", "LO", "Null", "lo"}},
        // The request's answer (yes, in this memorial), which the request and the registration write.
        {"EMPRS", "SMICROEMPRS", {"S"}, {"N", "X", "Null"}},
        // The datum, with the other positions given: none is refused as the list's others are.
        {"EMPRS", "DDATUM", {"Córrego Alegre", "SAD69", "WGS84"}, {"SAD 69", "Null"}},
        {"AGUAPOLNT", "ISINALCONCNBRUTA", {"+", "-"}, {"X", "Null"}},
        {"RESDU", "CIO", {"I/O"}, {"I", "X"}},
        {"RESDU", "KCOMPS", {"Null"}, {"X"}},
        {"RESDU", "KMETDO", {"Null"}, {"X"}},
        {"RESDU", "KASPCT", {"Null"}, {"X"}},
    };
    for (const Caso& c : casos) {
        const QString tabela = QString::fromLatin1(c.tabela), campo = QString::fromLatin1(c.campo);
        for (const QString& v : c.recusados) {
            SCOPED_TRACE((tabela + QLatin1Char('.') + campo + QStringLiteral(" = ") + v).toStdString());
            Arquivo arquivo(exportado, *menu->mBanco);
            arquivo.trocar(tabela, campo, v);
            // A box its window checks on a stored row is refused in the window's words, naming the
            // row; one whose rule judges the window's row alone (the request's object) leaves the
            // value to the file's own rule.
            const caixas::Caixa* caixa = caixas::Da_Coluna(tabela, campo);
            if (caixa && caixa->aplica) {
                dao::Recordset rs = menu->mBanco->OpenRecordset(
                    QStringLiteral("SELECT * FROM %1 WHERE NMUNCP = 350").arg(tabela));
                QHash<QString, Value> linha;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    linha.insert(rs.FieldName(i).toUpper(), rs.Fields(i));
                if (!caixa->aplica([&linha](const char* nome) { return linha.value(QLatin1String(nome).toString()); }))
                    caixa = nullptr;
            }
            importarArquivo(
                arquivo.bytes(),
                caixa ? recusaDaJanela(*caixa, v)
                      : QStringLiteral("O Arquivo %1 possui um valor que este programa não aceita: tabela %2, "
                                       "campo %3.")
                            .arg(kArquivo, tabela, campo + naLinha(tabela)));
        }
        for (const QString& v : c.aceitos) {
            SCOPED_TRACE((tabela + QLatin1Char('.') + campo + QStringLiteral(" = ") + v).toStdString());
            Arquivo arquivo(exportado, *menu->mBanco);
            arquivo.trocar(tabela, campo, v);
            if (!importarArquivo(arquivo.bytes(), {})) continue;
            const Value guardado = db->campo(
                QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE NMUNCP=350").arg(campo, tabela), {});
            EXPECT_EQ(transfer::textoValor(guardado), v);
        }
    }
    // A yes/no flag holds no other value: the reader refuses it as no value of its field.
    Arquivo arquivo(exportado, *menu->mBanco);
    arquivo.trocar("EMPRSINVNT", "SINVNTAR", "X");
    importarArquivo(arquivo.bytes(),
                    QStringLiteral("O Arquivo %1 possui dados que não podem ser importados por "
                                   "este sistema, possivelmente podem estar corrompidos: tabela "
                                   "EMPRSINVNT, campo SINVNTAR.")
                        .arg(kArquivo));
}

} // namespace
