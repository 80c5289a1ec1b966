// The main menu's export list and export panel: choosing a memorial, its transfer file, the
// status it gets and the request-form question; failures of the target leave everything as it was.
#include "core/derivados.h"
#include "core/unidade.h"
#include "platform/controls.h"
#include "platform/filelists.h"
#include "platform/flexgrid.h"
#include "platform/system.h"
#include "tests/support/child_process.h"
#include "tests/support/events.h"
#include "tests/support/file_permissions.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/outro_programa.h"
#include "transfer/exportacao.h"
#include "transfer/importacao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <climits>
#include <gtest/gtest.h>
#include <iostream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using vtq::Value;

namespace {

const QString kArquivo = QStringLiteral("VTQ_1_5_ALFA S A_12345.TXT");
const QString kPergunta = QStringLiteral("Deseja Imprimir o Formulário 'Solicitação de' ?");

// Takes the request-form preview's place: records that it was shown and closes itself.
int previasMostradas = 0;
class PreviaTeste : public ui::Form {
  public:
    PreviaTeste() : ui::Form(QStringLiteral("frmSolctimp")) {}
    void Form_Load() override {
        ++previasMostradas;
        QTimer::singleShot(0, this, [this] { Unload(); });
    }
};

class ExportacaoTest : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The preview stands aside: this test only sees that it is shown.
        ui::Forms::registerForm(QStringLiteral("frmSolctimp"), [] { return new PreviaTeste; });
        previasMostradas = 0;
        menu->Show();
        QApplication::processEvents();
        db->completo(123, 45, QStringLiteral("ALFA S/A"), 1);
        db->comoAsJanelas(123, 45);
        db->comoNaImportacao(123, 45);
        // Its questionnaire asks for the fuels, the air sources (question 2 of the dictionary) and
        // the water (question 13), whose rows it holds: every window is on its road.
        db->exec("UPDATE EMPRSQUEST SET SQUEST02=1, SQUEST13=1 WHERE NMUNCP=123 AND NSEQNC=45", {});
        db->memorial(124, 1, QStringLiteral("BETA Ltda"), Value::null());
    }
    void TearDown() override {
        sys::setFileWriteFailure(0);
        MenuFixture::TearDown();
    }
    // Opens the export list, chooses the row and the target folder.
    void escolher(int linha) {
        menu->Label12_Click();
        menu->fgrVTQ->setRow(linha);
        menu->Command2_Click();
        menu->Dir1->setPath(destino.path());
    }
    QStringList arquivosNoDestino() const {
        return QDir(destino.path()).entryList(QDir::Files | QDir::Hidden);
    }
    // "Exportar" pressed, OK and Não answered: the boxes' texts, and what else the user met.
    QString exportarEVer() {
        rec.clear();
        rec.answer(ui::vbOK).answer(ui::vbNo);
        menu->cmdExportar_Click();
        QString visto = rec.prompts().join(QLatin1Char('\n'));
        if (!menuHabilitado()) visto += QStringLiteral("\n[menu desabilitado]");
        if (previasMostradas != 0) visto += QStringLiteral("\n[formulário oferecido]");
        return visto;
    }

    QTemporaryDir destino;
};

TEST_F(ExportacaoTest, TheListRefusesAnIncompleteMemorialAndOpensThePanelForAComplete) {
    menu->Label12_Click();
    ASSERT_FALSE(menu->Frame1->isHidden());
    EXPECT_FALSE(menuHabilitado());
    ASSERT_EQ(menu->fgrVTQ->Rows(), 3);
    EXPECT_EQ(menu->fgrVTQ->TextMatrix(1, 3), "A EXPORTAR");
    EXPECT_EQ(menu->fgrVTQ->TextMatrix(2, 3), "INCOMPLETO");

    // Refused with each gap the rule finds, then the refusal itself.
    for (int i = 0; i < 6; ++i)
        rec.answer(ui::vbOK);
    menu->fgrVTQ->setRow(2);
    menu->Command2_Click();
    EXPECT_EQ(rec.prompts().size(), 6);
    EXPECT_EQ(rec.prompts().first(), "Preenchimento Obrigatório da Matéria Prima para 124000001");
    EXPECT_EQ(rec.lastPrompt(), "O VTQ não poderá ser exportado por estar INCOMPLETO");
    EXPECT_FALSE(menu->Frame1->isHidden());
    EXPECT_TRUE(menu->Picture6->isHidden());

    menu->pBar1->setValue(9); // left by an earlier export
    menu->fgrVTQ->setRow(1);
    menu->Command2_Click();
    EXPECT_TRUE(menu->Frame1->isHidden());
    EXPECT_TRUE(menu->lblSelecioneVTQ->isHidden());
    EXPECT_FALSE(menu->Picture6->isHidden());
    EXPECT_TRUE(menu->cmdExportar->isEnabled());
    EXPECT_TRUE(menu->Command3->isEnabled());
    EXPECT_EQ(menu->pBar1->Value(), 0);
    EXPECT_EQ(gNmuncpExp.toString(), "123");
    EXPECT_EQ(gNseqncExp.toString(), "45");

    menu->Command3_Click();
    EXPECT_TRUE(menu->Picture6->isHidden());
    EXPECT_TRUE(menuHabilitado());
}

// A memorial is judged by its rows when it is exported, not by the status stored for it. Its fuels
// deleted after it was chosen (as the fuel list deletes them, the stored status left as it was),
// "Exportar" refuses it with the rule's own message, marks it incomplete as the "Tela inicial"
// sweep does and writes no file. The list shows the verdict stored with each memorial (it judges
// none as it opens): another memorial whose fuels went without a save that judged it still shows
// its stored "A EXPORTAR", and its OK judges it now and refuses it the same way.
TEST_F(ExportacaoTest, AMemorialWhoseRowsNoLongerMakeItCompleteIsRefusedAndMarkedIncomplete) {
    const auto semCombustiveis = [this](int n) {
        db->exec("DELETE FROM COMBSESTCG WHERE NMUNCP=?", {n});
        db->exec("DELETE FROM COMBS WHERE NMUNCP=?", {n});
    };
    db->completo(125, 7, QStringLiteral("GAMA Ltda"), 1);
    db->comoAsJanelas(125, 7);
    // Question 2 asks for fuels and stacks: both memorials answer it.
    db->exec("UPDATE EMPRSQUEST SET SQUEST02=1 WHERE NMUNCP IN (123, 125)", {});
    semCombustiveis(125);

    escolher(1);
    ASSERT_FALSE(menu->Picture6->isHidden());
    semCombustiveis(123);
    rec.clear();
    rec.answer(ui::vbOK).answer(ui::vbOK);
    menu->cmdExportar_Click();
    const QString recusa = QStringLiteral("O VTQ não poderá ser exportado por estar INCOMPLETO");
    EXPECT_EQ(rec.prompts().join(QLatin1Char('\n')).toStdString(),
              (QStringList{QStringLiteral("Preenchimento Obrigatório de Combustíveis para 123000045"), recusa})
                  .join(QLatin1Char('\n'))
                  .toStdString());
    EXPECT_EQ(arquivosNoDestino(), QStringList());
    EXPECT_EQ(db->situacao(123, 45), Value(qint64(0)));
    EXPECT_TRUE(menu->Picture6->isHidden());
    EXPECT_TRUE(menuHabilitado());

    menu->Label12_Click();
    ASSERT_EQ(menu->fgrVTQ->Rows(), 4);
    EXPECT_EQ(menu->fgrVTQ->TextMatrix(3, 0), "125");
    EXPECT_EQ(menu->fgrVTQ->TextMatrix(3, 3), "A EXPORTAR");
    rec.clear();
    rec.answer(ui::vbOK).answer(ui::vbOK);
    menu->fgrVTQ->setRow(3);
    menu->Command2_Click();
    EXPECT_EQ(rec.prompts().join(QLatin1Char('\n')).toStdString(),
              (QStringList{QStringLiteral("Preenchimento Obrigatório de Combustíveis para 125000007"), recusa})
                  .join(QLatin1Char('\n'))
                  .toStdString());
    EXPECT_EQ(db->situacao(125, 7), Value(qint64(0)));
    EXPECT_EQ(menu->fgrVTQ->TextMatrix(3, 3), "INCOMPLETO");
    EXPECT_FALSE(menu->Frame1->isHidden());
    EXPECT_TRUE(menu->Picture6->isHidden());
}

// The export never writes a file its own import refuses: a memorial whose file would pass the
// import's limit (a suggestion of 8.6 million characters, stored before the box took a bounded
// text) is refused in words, before anything is written, with its status kept.
TEST_F(ExportacaoTest, AFileLargerThanTheImportTakesIsNotWritten) {
    db->exec("UPDATE SUGESTOES SET SUGESTAO=? WHERE NMUNCP=123", {QString(8600000, QLatin1Char('s'))});
    escolher(1);
    const QString visto = exportarEVer();
    const QString caminho = QDir(destino.path()).filePath(kArquivo);
    EXPECT_EQ(visto.toStdString(),
              QStringLiteral("O arquivo \"%1\" não foi gravado: teria 8,2 MB, mais do que um arquivo desse tipo "
                             "pode ter (até 8,0 MB).")
                  .arg(caminho)
                  .toStdString());
    EXPECT_EQ(arquivosNoDestino(), QStringList());
    EXPECT_EQ(db->situacao(123, 45), Value(qint64(1)));
    EXPECT_TRUE(menuHabilitado());
}

TEST_F(ExportacaoTest, ExportWritesTheFileMarksTheMemorialAndOffersTheRequestForm) {
    escolher(1);
    EXPECT_FALSE(menu->lblAvisoExportacao->isVisible());
    rec.answer(ui::vbOK).answer(ui::vbYes);
    menu->cmdExportar_Click();
    EXPECT_EQ(rec.prompts(), (QStringList{QStringLiteral("Exportação Concluída."), kPergunta}));
    EXPECT_EQ(arquivosNoDestino(), QStringList{kArquivo});
    ASSERT_EQ(menu->File1->ListCount(), 1);
    EXPECT_EQ(menu->File1->List(0), kArquivo);
    EXPECT_EQ(db->situacao(123, 45), Value(qint64(2)));
    EXPECT_EQ(previasMostradas, 1);
    EXPECT_TRUE(menu->Picture6->isHidden());
    EXPECT_TRUE(menu->Frame1->isHidden());
    EXPECT_TRUE(menuHabilitado());
    EXPECT_EQ(menu->pBar1->Value(), 21); // twenty tables and the file

    menu->Label12_Click();
    EXPECT_EQ(menu->fgrVTQ->TextMatrix(1, 3), "EXPORTADO");
    menu->Command4_Click();

    // Exported again: the notice and the bar of the first export are gone until "Exportar"; the
    // file is replaced; "No" leaves the main menu as it is.
    escolher(1);
    ASSERT_TRUE(menu->Picture6->isVisible());
    EXPECT_FALSE(menu->lblAvisoExportacao->isVisible());
    EXPECT_FALSE(menu->pBar1->isVisible());
    rec.clear();
    rec.answer(ui::vbOK).answer(ui::vbNo);
    menu->cmdExportar_Click();
    EXPECT_EQ(rec.prompts().size(), 2);
    EXPECT_EQ(arquivosNoDestino(), QStringList{kArquivo});
    EXPECT_EQ(previasMostradas, 1);
}

// Another program renames the company and is still saving when "Exportar" is clicked: the export
// waits for it, and its file is named from the company it holds, the new name.
TEST_F(ExportacaoTest, TheFileIsNamedFromTheCompanyItHoldsAfterAnotherProgramRenamedIt) {
    escolher(1);
    testsupport::OutroPrograma outro(
        folder.databasePath(),
        QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL='Nome Novo Ltda' WHERE NMUNCP=123 AND NSEQNC=45"));
    ASSERT_TRUE(outro.segura());
    outro.liberarQuandoEsperarem();
    EXPECT_EQ(exportarEVer(), QStringLiteral("Exportação Concluída.\n") + kPergunta);
    EXPECT_EQ(outro.esperas(), 1);
    const QStringList arquivos = arquivosNoDestino();
    ASSERT_EQ(arquivos.size(), 1) << arquivos.join(' ').toStdString();
    EXPECT_EQ(arquivos.first().toStdString(), "VTQ_1_5_Nome Novo Ltda_12345.TXT");
    QFile arquivo(QDir(destino.path()).filePath(arquivos.first()));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.readAll().contains("Nome Novo Ltda"));
}

// The request-form preview the export offers is modal: while it is open a click on the main
// menu's "Orientações Gerais" opens nothing under it; once it is closed the same click does.
TEST_F(ExportacaoTest, TheRequestFormPreviewKeepsTheMainMenuFromClicks) {
    registerAllForms(); // the program's own preview
    escolher(1);
    rec.answer(ui::vbOK).answer(ui::vbYes);
    bool modal = false;
    bool orientacao = true;
    testsupport::whenShown(QStringLiteral("frmSolctimp"), [&](ui::Form* previa) {
        modal = QApplication::activeModalWidget() == previa;
        testsupport::clickThroughWindow(menu->lblOrintGerais);
        orientacao = !menu->picOrintGerais->isHidden();
        previa->Unload();
    });
    menu->cmdExportar_Click();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(orientacao);
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmSolctimp")));
    testsupport::clickThroughWindow(menu->lblOrintGerais);
    EXPECT_FALSE(menu->picOrintGerais->isHidden());
}

TEST_F(ExportacaoTest, AFailingTargetShowsItsMessageAndChangesNothing) {
    struct Caso {
        int numero;
        QString mensagem;
    } casos[] = {
        {71, QStringLiteral("Disquete não está na unidade especificada.")},
        {61, QStringLiteral("Espaço na unidade especificada como destino é insuficiente.")},
        {70, QStringLiteral("Disquete protegido contra gravação.")},
    };
    for (const Caso& c : casos) {
        const QString anterior = QDir(destino.path()).filePath(kArquivo);
        {
            QFile f(anterior);
            f.open(QIODevice::WriteOnly);
            f.write("anterior");
        }
        escolher(1);
        sys::setFileWriteFailure(c.numero);
        rec.clear();
        rec.answer(ui::vbOK);
        menu->cmdExportar_Click();
        sys::setFileWriteFailure(0);
        EXPECT_EQ(rec.prompts(), QStringList{c.mensagem}) << c.numero;
        EXPECT_EQ(rec.shown().last().style, ui::vbCritical);
        EXPECT_EQ(arquivosNoDestino(), QStringList{kArquivo}) << c.numero;
        QFile f(anterior);
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), "anterior") << c.numero;
        EXPECT_EQ(db->situacao(123, 45), Value(qint64(1))) << c.numero;
        EXPECT_TRUE(menu->Picture6->isHidden());
        EXPECT_TRUE(menuHabilitado());
        EXPECT_EQ(previasMostradas, 0);
        // Twenty tables were read; only the full disk puts the bar back.
        EXPECT_EQ(menu->pBar1->Value(), c.numero == 61 ? 0 : 20) << c.numero;
    }
}

// Disks that really fill (the process's file-size limit, in a child process): the transfer
// file's folder with no room at all or room for only part of the file, and the database's disk
// full when the memorial is marked exported, once the file has its name. No "Exportação
// Concluída.", no cut or provisional file in the folder (the whole file only where it took its
// name), the memorial's status as it was and no journal beside the database when the box is shown;
// the box in the user's words.
TEST_F(ExportacaoTest, ADiskThatFillsLeavesTheStatusAsItWasAndNoFileButAWholeOne) {
    const QString banco = QFileInfo(menu->mBanco->path()).absoluteFilePath();
    const QString diario = banco + QStringLiteral("-journal");
    db->exec("INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO) VALUES (123, 45, 'ALFA S/A', ?)",
             {QString(3000, QLatin1Char('s'))});
    const qint64 tamanho = transfer::Conteudo_Arquivo(*menu->mBanco, 123, 45).size();
    ASSERT_GT(tamanho, 4096); // more than the room of the second case
    ASSERT_LT(tamanho, 8192); // less than the journal of the status change needs
    const QString destinoCheio =
        QStringLiteral("Espaço na unidade especificada como destino é insuficiente.");
    const struct {
        const char* nome;
        long long limite;
        QString mensagem;
        QStringList arquivos;
    } casos[] = {
        {"no room", 0, destinoCheio, {}},
        {"room for part of the file", 4096, destinoCheio, {}},
        {"the database's disk", tamanho + 512,
         QStringLiteral("O arquivo de transferência foi gravado na pasta escolhida, mas o memorial não pôde ser "
                        "marcado como exportado. O banco de dados %1 atingiu o maior tamanho de arquivo que o "
                        "sistema permite. Exporte o memorial novamente.")
             .arg(QDir::toNativeSeparators(banco)),
         {kArquivo}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        escolher(1);
        const QString achado = testsupport::executarEmFilho({c.limite, false}, [&] {
            testsupport::CaixasComArquivo caixas(diario);
            rec.clear();
            rec.answer(ui::vbOK);
            menu->cmdExportar_Click();
            return caixas.notas().join(QLatin1Char('\n'));
        });
        EXPECT_EQ(achado.toStdString(), c.mensagem.toStdString());
        EXPECT_EQ(arquivosNoDestino().join(' ').toStdString(), c.arquivos.join(' ').toStdString());
        if (!c.arquivos.isEmpty()) {
            QFile f(QDir(destino.path()).filePath(kArquivo));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.size(), tamanho);
            f.close();
            f.remove();
        }
        EXPECT_FALSE(QFileInfo::exists(diario));
        EXPECT_EQ(db->situacao(123, 45), Value(qint64(1)));
    }
}

// A value stored before the boxes refused such characters: the export is refused, naming the
// window and the field where the user typed it.
TEST_F(ExportacaoTest, AValueTheFileCannotCarryRefusesTheExport) {
    const struct {
        const char* sql;
        const char* janela;
        const char* campo;
    } casos[] = {
        {"UPDATE MATRIPRIMAPRODT SET DMATRIPRIMA='Papel 中文' WHERE NMUNCP=123 AND IMATRIPRIMAPRODT='P'",
         "Produtos", "Descrição"},
        {"UPDATE MATRIPRIMAPRODT SET DMATRIPRIMA='Celulose π' WHERE NMUNCP=123 AND IMATRIPRIMAPRODT='M'",
         "Matéria Prima", "Descrição"},
    };
    const QString salvo = db->campo("SELECT DNOME FROM ENTRG WHERE NMUNCP=123", {}).toString();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        db->exec("UPDATE ENTRG SET DNOME=? WHERE NMUNCP=123", {salvo});
        db->exec("UPDATE MATRIPRIMAPRODT SET DMATRIPRIMA='Papel' WHERE NMUNCP=123", {});
        db->exec(c.sql, {});
        escolher(1);
        rec.clear();
        rec.answer(ui::vbOK);
        menu->cmdExportar_Click();
        EXPECT_EQ(
            rec.prompts(),
            QStringList{QStringLiteral("O campo \"%1\" da janela \"%2\" contém um caractere que não pode ser "
                                       "gravado no arquivo de transferência. Corrija-o antes de exportar.")
                            .arg(QString::fromUtf8(c.campo), QString::fromUtf8(c.janela))});
        EXPECT_EQ(rec.shown().last().style, ui::vbCritical);
        EXPECT_TRUE(arquivosNoDestino().isEmpty());
        EXPECT_EQ(db->situacao(123, 45), Value(qint64(1)));
        EXPECT_TRUE(menuHabilitado());
    }
}

// A value its own import would refuse or read back as another, stored before a window's rule held
// or taken by an earlier import: the export is refused before anything is written, naming the
// window and the field where the user corrects it, and the status is kept. The word "Null" is the
// format's own for no value, whatever the field; a line break in a one-line box is its box's refusal.
TEST_F(ExportacaoTest, AValueItsImportWouldRefuseOrReadBackOtherwiseRefusesTheExport) {
    const QString dado = QStringLiteral("2024-03-15");
    const QString quebra = QString(35, QLatin1Char('a')) + QLatin1Char('\n') + QString(34, QLatin1Char('b'));
    const struct {
        const char* mudar;
        dao::Params valores;
        const char* desfazer;
        const char* janela;
        const char* campo;
        bool falta = false; // a row the memorial lacks rather than a value
        // A value its window's box refuses (core/caixas): the judge calls the memorial INCOMPLETO
        // with the window's message as it is chosen for export.
        const char* mensagem = nullptr;
        const char* linha = nullptr; // the row the refusal names, where the window lists several
    } casos[] = {
        {"UPDATE EMPRSINVNT SET NDDDRESPN=0", {}, "UPDATE EMPRSINVNT SET NDDDRESPN=NULL", "Informações Cadastrais",
         "DDD do Telefone do Responsável", false, "Preenchimento Incorreto do Nº de DDD do Responsável."},
        {"UPDATE EMPRSINVNT SET NDDDRESPN=11, NTELFNRESPN=123456", {},
         "UPDATE EMPRSINVNT SET NDDDRESPN=NULL, NTELFNRESPN=NULL", "Informações Cadastrais",
         "Telefone do Responsável", false, "Preenchimento Incorreto do Nº do Telefone"},
        {"UPDATE EMPRSINVNT SET QFUNCNADMNS=150000", {}, "UPDATE EMPRSINVNT SET QFUNCNADMNS=0",
         "Informações Cadastrais", "Número de Funcionários / Setor: Administrativo", false,
         "Nº de funcionários do Setor Administrativo Inválido. Deve ser inferior a 100000"},
        {"UPDATE EMPRSINVNT SET NPRODTMES=13", {}, "UPDATE EMPRSINVNT SET NPRODTMES=0", "Informações Cadastrais",
         "Meses Prod. / Ano", false, "Preenchimento Incorreto da Quantidade de Meses Produtivos por Ano"},
        {"UPDATE EMPRSQUEST SET NESTBLNOVO=0, NAMPLC=3", {}, "UPDATE EMPRSQUEST SET NESTBLNOVO=1, NAMPLC=0",
         "Motivo da Solicitação", "Nº do Cadastro na KESTRO"},
        {"UPDATE AGUA SET NPROCS=999902 WHERE NPROCS=999901", {}, "UPDATE AGUA SET NPROCS=999901 WHERE NPROCS=999902",
         "Informações Cadastrais", "Disposição dos Esgotos Sanitários", true},
        {"UPDATE MAQNAEQUPM SET DLOCALRESMD='Null'", {}, "UPDATE MAQNAEQUPM SET DLOCALRESMD='Produção'",
         "Máquinas e Equipamentos", "Local / Setor", false,
         "O texto de \"Local / Setor\" não pode ser gravado no arquivo de transferência (a palavra \"Null\" "
         "sozinha, ou um caractere que ele não aceita). Corrija-o.",
         "equipamento 1/1"},
        {"UPDATE MAQNAEQUPM SET DLOCALRESMD='   '", {}, "UPDATE MAQNAEQUPM SET DLOCALRESMD='Produção'",
         "Máquinas e Equipamentos", "Local / Setor", false, "Preenchimento Obrigatório do Local/Setor",
         "equipamento 1/1"},
        {"UPDATE MAQNAEQUPM SET DFONTE=' Null '", {}, "UPDATE MAQNAEQUPM SET DFONTE=NULL", "Máquinas e Equipamentos",
         "Descrição"},
        {"UPDATE MATRIPRIMAPRODT SET DMATRIPRIMA='Null' WHERE IMATRIPRIMAPRODT='P'", {},
         "UPDATE MATRIPRIMAPRODT SET DMATRIPRIMA=NULL", "Produtos", "Descrição"},
        {"UPDATE RESDU SET KRESDUORIGN='Null'", {}, "UPDATE RESDU SET KRESDUORIGN='Produção'", "Resíduo",
         "Descrição / Origem do Resíduo", false,
         "O texto de \"Descrição / Origem do Resíduo\" não pode ser gravado no arquivo de transferência (a palavra \"Null\" sozinha, "
         "ou um caractere que ele não aceita). Corrija-o.",
         "resíduo A001/1"},
        {"UPDATE ENTRG SET DNOME='Null'", {}, "UPDATE ENTRG SET DNOME='Ana'", "Entrega do Dossivar", "Nome", false,
         "O texto de \"Nome\" não pode ser gravado no arquivo de transferência (a palavra \"Null\" sozinha, "
         "ou um caractere que ele não aceita). Corrija-o."},
        {"UPDATE ENTRG SET DNOME='Preço ¬ taxa'", {}, "UPDATE ENTRG SET DNOME='Ana'", "Entrega do Dossivar", "Nome",
         false, "O texto de \"Nome\" não pode ser gravado no arquivo de transferência (a palavra \"Null\" sozinha, "
         "ou um caractere que ele não aceita). Corrija-o."},
        {"UPDATE EMPRS SET DLOGRD='Null'", {}, "UPDATE EMPRS SET DLOGRD=NULL", "Informações Cadastrais",
         "Logradouro", false,
         "O texto de \"Logradouro\" não pode ser gravado no arquivo de transferência (a palavra \"Null\" sozinha, "
         "ou um caractere que ele não aceita). Corrija-o."},
        // Boxes named by their labels, never by their columns.
        {"UPDATE COMBS SET PTEORENXFR=12", {}, "UPDATE COMBS SET PTEORENXFR=NULL", "Combustível", "Teor S %", false,
         "Teor de Enxofre Inválido. Valor tem de ser inferior a 10", "combustível 1/1"},
        {"UPDATE RESDU SET QRESDU=123456789", {}, "UPDATE RESDU SET QRESDU=1", "Resíduo", "Qtde gerada (t/ano)",
         false, "Quantidade Inválida. Valor tem de ser inferior a 100000000", "resíduo A001/1"},
        // A CNPJ its box refuses, in the box's words.
        {"UPDATE EMPRS SET CCGC=11222333000182", {}, "UPDATE EMPRS SET CCGC=NULL", "Informações Cadastrais",
         "CNPJ", false, "Preenchimento Incorreto do Código de CNPJ"},
        // A line break in a one-line box: its box refuses it, as the judge does.
        {"UPDATE EMPRSINVNT SET DCONTT=?", {quebra}, "UPDATE EMPRSINVNT SET DCONTT=NULL", "Informações Cadastrais",
         "Endereço", false,
         "O texto de \"Endereço\" tem uma quebra de linha, uma tabulação ou outro caractere de controle, que esta "
         "caixa de uma só linha não aceita. Corrija-o."},
        // Two waste codes that the file, which trims them, would carry as one.
        {"INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, ICLASSRESDU, CESTDOFISCO, "
         "CUNIDDMEDDA, CIO, KRESDUORIGN) VALUES (123,45,?,'B01',1,1,2,'S',2103,'I/O','Corte'), "
         "(123,45,?,'B01 ',1,1,2,'S',2103,'I/O','Corte')",
         {dado, dado}, "DELETE FROM RESDU WHERE CRESDU LIKE 'B01%'", "Resíduo", "Código"},
    };
    // The balance as its window keeps it after a change of the staff: the sanitary use (line 31)
    // derived from it, the water captured (line 2, the river) and the industrial effluent (line 62) following
    // it beside the industrial use of 10.
    const auto balancoDoPessoal = [this] {
        const double uso =
            derivados::Linha_Uso_Sanitario(derivados::Funcionarios(*menu->mBanco, 123, 45).value());
        db->exec("UPDATE AGUABALNCHIDRC SET QCONSMMEDIA=? WHERE NMUNCP=123 AND NRECRSHIDRC=31", {uso});
        db->exec("UPDATE AGUABALNCHIDRC SET QCONSMMEDIA=? WHERE NMUNCP=123 AND NRECRSHIDRC IN (2, 62)", {uso + 10});
    };
    // A waste a case adds takes its destination, and loses it with the waste, as its window stores it.
    const auto destinos = [this] {
        db->exec("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, QRESDU, "
                 "CUNIDDMEDDA, ISITCA) SELECT NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, 'M01', 'Aterro', QRESDU, "
                 "2103, 'E' FROM RESDU r WHERE NOT EXISTS (SELECT 1 FROM RESDUDESTN d WHERE d.NMUNCP = r.NMUNCP "
                 "AND d.NSEQNC = r.NSEQNC AND d.CRESDU = r.CRESDU AND d.NRESDUIDENT = r.NRESDUIDENT)",
                 {});
        db->exec("DELETE FROM RESDUDESTN WHERE NOT EXISTS (SELECT 1 FROM RESDU r WHERE r.NMUNCP = RESDUDESTN.NMUNCP "
                 "AND r.NSEQNC = RESDUDESTN.NSEQNC AND r.CRESDU = RESDUDESTN.CRESDU "
                 "AND r.NRESDUIDENT = RESDUDESTN.NRESDUIDENT)",
                 {});
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mudar);
        db->exec(QString::fromUtf8(c.mudar), c.valores);
        destinos();
        balancoDoPessoal();
        if (c.mensagem) {
            rec.clear();
            rec.answer(ui::vbOK).answer(ui::vbOK);
            escolher(1);
            // The window's message as one sentence of the refusal.
            QString frase = QString::fromUtf8(c.mensagem);
            if (frase.endsWith(QLatin1Char('.'))) frase.chop(1);
            const QString linha = c.linha ? QStringLiteral(" (%1)").arg(QString::fromUtf8(c.linha)) : QString();
            const QString recusa = QStringLiteral("A janela \"%1\"%4 não aceita o valor de \"%2\": %3. Abra-a, "
                                                  "corrija \"%2\" e confirme com \"OK\".")
                                       .arg(QString::fromUtf8(c.janela), QString::fromUtf8(c.campo), frase, linha);
            EXPECT_EQ(rec.prompts().join(QLatin1Char('\n')).toStdString(),
                      (QStringList{recusa, QStringLiteral("O VTQ não poderá ser exportado por estar INCOMPLETO")})
                          .join(QLatin1Char('\n'))
                          .toStdString());
            EXPECT_TRUE(arquivosNoDestino().isEmpty());
            EXPECT_EQ(db->situacao(123, 45), Value(qint64(0)));
            db->exec(QString::fromUtf8(c.desfazer), {});
            destinos();
            balancoDoPessoal();
            db->exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=123", {});
            continue;
        }
        escolher(1);
        rec.clear();
        rec.answer(ui::vbOK);
        menu->cmdExportar_Click();
        const QString esperado =
            c.falta ? QStringLiteral("O campo \"%1\" da janela \"%2\" não foi preenchido. Preencha-o antes de exportar.")
                    : QStringLiteral("O campo \"%1\" da janela \"%2\" contém um valor que não pode ser gravado no "
                                     "arquivo de transferência. Corrija-o antes de exportar.");
        EXPECT_EQ(rec.prompts().join(QLatin1Char('\n')).toStdString(),
                  esperado.arg(QString::fromUtf8(c.campo), QString::fromUtf8(c.janela)).toStdString());
        EXPECT_TRUE(arquivosNoDestino().isEmpty());
        EXPECT_EQ(db->situacao(123, 45), Value(qint64(1)));
        EXPECT_TRUE(menuHabilitado());
        db->exec(QString::fromUtf8(c.desfazer), {});
        destinos();
        balancoDoPessoal();
        db->exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=123", {});
    }
    // Undone, the memorial is exported.
    escolher(1);
    EXPECT_EQ(exportarEVer(), QStringLiteral("Exportação Concluída.\n") + kPergunta);
    EXPECT_EQ(arquivosNoDestino(), QStringList{kArquivo});
}

// A file within the limit that its import, exporting it again, would make larger than the limit:
// 2,001 machines without a description (an empty text, written as nothing and read back as no value,
// which the export writes "Null") and raw materials enough to come near the limit. The export
// checks the size its import checks, and writes nothing.
TEST_F(ExportacaoTest, AFileItsImportWouldExportAgainPastTheLimitIsNotWritten) {
    db->exec("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 2002) "
             "INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DFONTE, QFONTE, CUNIDDMEDDA, "
             "CUNIDDMEDDA1, DLOCALRESMD) SELECT 123, 45, '2024-03-15', i, 1, '', 1, 3406, 3406, 'Produção' FROM n",
             {});
    const qint64 limite = transfer::kLimiteArquivo;
    const auto tamanhoAgora = [&] { return transfer::Conteudo_Arquivo(*menu->mBanco, 123, 45).size(); };
    const qint64 semMaterias = tamanhoAgora();
    const auto materias = [&](qint64 ate) {
        db->exec("DELETE FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA >= 1000000", {});
        db->exec("WITH RECURSIVE n(i) AS (SELECT 1000000 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                 "INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, QMATRIPRIMA, "
                 "CUNIDDMEDDA) SELECT 123, 45, '2024-03-15', i, 'M', 10, 2103 FROM n",
                 {ate});
    };
    // Every raw material's line is as long as the first (codes of seven digits, the same values):
    // the large file's size follows from the first line's, without writing that file here too.
    // One line past the limit once each empty description is written "Null", as its import reads
    // it and would export it again; within it were they written as nothing.
    materias(1000000);
    const qint64 porLinha = tamanhoAgora() - semMaterias;
    const qint64 linhas = (limite - semMaterias) / porLinha + 1;
    materias(1000000 + linhas - 1);
    const qint64 exportadoDeNovo = semMaterias + linhas * porLinha;
    ASSERT_GT(exportadoDeNovo, limite);
    ASSERT_LE(exportadoDeNovo - 2001 * 4, limite);

    escolher(1);
    const auto [teria, ate] = Tamanho_E_Limite(exportadoDeNovo, limite);
    EXPECT_EQ(exportarEVer().toStdString(),
              QStringLiteral("O arquivo \"%1\" não foi gravado: teria %2, mais do que um arquivo desse tipo pode ter "
                             "(até %3).")
                  .arg(QDir(destino.path()).filePath(kArquivo), teria, ate)
                  .toStdString());
    EXPECT_EQ(arquivosNoDestino(), QStringList());
    EXPECT_EQ(db->situacao(123, 45), Value(qint64(1)));
}

} // namespace

namespace {

// The commit of the export fails: a trigger on the status change leaves a row whose master row
// is missing, which the database checks only at commit.
// The status cannot be written once the file has its name: the database refuses the change, or
// its commit. The file stays in its place, the status as it was, and the box says so; the cause
// follows in the central handler's words.
TEST_F(ExportacaoTest, AStatusThatCannotBeWrittenLeavesTheFileInPlaceAndTheStatusAsItWas) {
    const QString naoMarcado = QStringLiteral(
        "O arquivo de transferência foi gravado na pasta escolhida, mas o memorial não pôde ser marcado como "
        "exportado. Exporte o memorial novamente.");
    const struct {
        const char* nome;
        const char* gatilho; // what refuses the status
        QString causa;       // the central handler's box
    } casos[] = {
        {"its commit",
         "CREATE TRIGGER FALHA AFTER UPDATE OF CSITCA ON EMPRS BEGIN INSERT INTO FILHO VALUES (1); END",
         QStringLiteral("Tentativa de inserir um registro que não possui um registro mestre correspondente.")},
        {"the change",
         "CREATE TRIGGER FALHA BEFORE UPDATE OF CSITCA ON EMPRS WHEN NEW.CSITCA = 2 "
         "BEGIN SELECT RAISE(ABORT, 'recusada'); END",
         QStringLiteral("Ocorreu um erro não previsto de DAO.\r\n\r\n3000:recusada")},
    };
    db->exec("CREATE TABLE PAI (ID INT32 PRIMARY KEY)", {});
    db->exec("CREATE TABLE FILHO (ID INT32 REFERENCES PAI (ID) DEFERRABLE INITIALLY DEFERRED)", {});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db->exec("DROP TRIGGER IF EXISTS FALHA", {});
        db->exec(QString::fromUtf8(c.gatilho), {});
        escolher(1);
        rec.clear();
        rec.answer(ui::vbOK).answer(ui::vbOK);
        menu->cmdExportar_Click();
        EXPECT_EQ(rec.prompts().join('\n').toStdString(), (naoMarcado + QLatin1Char('\n') + c.causa).toStdString());
        if (!rec.shown().isEmpty()) {
            EXPECT_EQ(rec.shown().first().title, "VTQ");
        }
        EXPECT_EQ(arquivosNoDestino(), QStringList{kArquivo});
        EXPECT_EQ(db->situacao(123, 45), Value(qint64(1)));
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        EXPECT_EQ(previasMostradas, 0);
        EXPECT_TRUE(menuHabilitado());
        QFile::remove(QDir(destino.path()).filePath(kArquivo));
    }
}

} // namespace

namespace {

// The file cannot take its name (a folder of that name is in the way): no file is left and the
// status is as it was.
TEST_F(ExportacaoTest, AFileThatCannotTakeItsNameLeavesNoFileAndTheStatusAsItWas) {
    ASSERT_TRUE(QDir(destino.path()).mkpath(kArquivo + QStringLiteral("/dentro")));
    escolher(1);
    rec.answer(ui::vbOK);
    menu->cmdExportar_Click();
    EXPECT_EQ(rec.prompts().join('\n').toStdString(),
              QStringLiteral("Existe uma pasta com o nome do arquivo \"%1\": o arquivo não pode ser gravado nem "
                             "lido ali.")
                  .arg(QDir(destino.path()).filePath(kArquivo))
                  .toStdString());
    EXPECT_TRUE(arquivosNoDestino().isEmpty()) << arquivosNoDestino().join(' ').toStdString();
    EXPECT_EQ(db->situacao(123, 45), Value(qint64(1)));
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
    EXPECT_EQ(previasMostradas, 0);
    EXPECT_TRUE(menuHabilitado());
}

} // namespace

namespace {

// The file's permission bits as the system keeps them (Qt's "user" bits follow whoever asks).
int modo(const QString& caminho) {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Targets the user cannot use, each named in the user's words: a file the user protected
// (written as an ordinary user, in a folder that user may write, so only the file's own
// protection stands in the way), and a folder whose path leaves no room for the file's name. No
// "Exportação Concluída.", the memorial's status as it was, what stood at the name as it was and
// nothing else in the folder.
TEST_F(ExportacaoTest, ATargetTheUserCannotUseIsNamedAndChangesNothing) {
    testsupport::PermissoesDevolvidas permissoes;
    const QFileDevice::Permissions todos(0x7777);
    QFile::setPermissions(folder.path(), todos);
    QFile::setPermissions(folder.databasePath(), QFileDevice::Permissions(0x6666));
    permissoes.permitirLeitura(folder.path());
    QFile::setPermissions(destino.path(), todos);
    permissoes.permitirLeitura(destino.path());
    const QString protegido = QDir(destino.path()).filePath(kArquivo);
    {
        QFile f(protegido);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(protegido).constData(), 0444), 0);
    // A folder as deep as the system allows, but no deeper than its name leaves room for.
    const qsizetype tamanho = PATH_MAX - 1 - kArquivo.size() / 2;
    QString funda = QDir(destino.path()).filePath(QStringLiteral("funda"));
    while (funda.size() + 201 <= tamanho - 50)
        funda += QLatin1Char('/') + QString(200, QLatin1Char('f'));
    funda += QLatin1Char('/') + QString(tamanho - funda.size() - 1, QLatin1Char('g'));
    ASSERT_EQ(funda.size(), tamanho);
    ASSERT_TRUE(QDir().mkpath(funda));
    const struct {
        const char* nome;
        QString pasta;
        bool comoNinguem;
        QString mensagem;
    } casos[] = {
        {"protected file", destino.path(), ::geteuid() == 0,
         QStringLiteral("Disquete protegido contra gravação.")},
        {"path too long", funda, false,
         QStringLiteral(
             "O caminho do arquivo \"%1\" é longo demais para o sistema. Escolha uma pasta de caminho "
             "mais curto.")
             .arg(kArquivo)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        escolher(1);
        menu->Dir1->setPath(c.pasta);
        ASSERT_EQ(menu->Dir1->Path(), c.pasta);
        const auto exportar = [&] { return exportarEVer(); };
        const QString achado =
            c.comoNinguem ? testsupport::executarEmFilho({-1, true}, exportar) : exportar();
        EXPECT_EQ(achado.toStdString(), c.mensagem.toStdString());
        EXPECT_EQ(db->situacao(123, 45), Value(qint64(1)));
    }
    EXPECT_EQ(arquivosNoDestino(), QStringList{kArquivo});
    EXPECT_EQ(modo(protegido), 0444);
    QFile f(protegido);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "anterior");
    EXPECT_TRUE(QDir(funda).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A pipe that no program reads stands at the transfer file's name (opened to be written, it would
// wait for a reader for ever): the export never waits on it and refuses it in words naming the
// file; the memorial's status and the pipe are as they were, and nothing else is left in the
// folder. In a child with a deadline, so that a wait fails the test.
TEST_F(ExportacaoTest, APipeAtTheFilesNameIsRefusedInWordsWithoutWaiting) {
    const QString canal = QDir(destino.path()).filePath(kArquivo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(canal).constData(), 0666), 0);
    escolher(1);
    const QString achado = testsupport::executarEmFilho({-1, false, 60}, [&] { return exportarEVer(); });
    EXPECT_EQ(
        achado.toStdString(),
        (QLatin1Char('"') + canal +
         QStringLiteral("\" não é um arquivo comum (é um dispositivo, um canal ou outro objeto do sistema) e "
                        "não pode ser lido nem gravado."))
            .toStdString());
    EXPECT_EQ(db->situacao(123, 45), Value(qint64(1)));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(canal).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(
        QDir(destino.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".vtq-")).isEmpty());
}

// The transfer file's name is a symbolic link into another folder: the export writes the file
// the link names, keeping its mode, and the link stays a link.
TEST_F(ExportacaoTest, AnExportThroughALinkWritesTheFileTheLinkNames) {
    QTemporaryDir outra;
    const QString alvo = QDir(outra.path()).filePath(kArquivo);
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0640), 0);
    const QString link = QDir(destino.path()).filePath(kArquivo);
    ASSERT_TRUE(QFile::link(alvo, link));
    const QByteArray conteudo = transfer::Conteudo_Arquivo(*menu->mBanco, 123, 45);
    escolher(1);
    rec.answer(ui::vbOK).answer(ui::vbNo);
    menu->cmdExportar_Click();
    EXPECT_EQ(rec.prompts(), (QStringList{QStringLiteral("Exportação Concluída."), kPergunta}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), alvo);
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), conteudo);
    EXPECT_EQ(modo(alvo), 0640);
    EXPECT_EQ(QDir(outra.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kArquivo});
    EXPECT_EQ(arquivosNoDestino(), QStringList{kArquivo});
    EXPECT_EQ(db->situacao(123, 45), Value(qint64(2)));
}

} // namespace

namespace {

// Another user of the machine, neither the superuser nor "nobody", who owns the link put in the way.
constexpr uid_t kOutroUsuario = 4242;

// Targets another local user or the system spoils, exported as the user "nobody": a symbolic link
// another user made with the transfer file's name, in a folder open to all with the sticky bit (the
// superuser's, mode 1777, as /tmp), naming the user's own copy of the database; a loop of links;
// a name the system holds busy (a file mounted over it). Each is told in the user's words, naming
// the file; the file the link names is as it was byte for byte and the memorial's status too.
TEST_F(ExportacaoTest, ALinkAnotherUserPlantedOrAFailingNameIsToldAndChangesNothing) {
    testsupport::PermissoesDevolvidas permissoes;
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
    QFile::setPermissions(folder.databasePath(), QFileDevice::Permissions(0x6666));
    permissoes.permitirLeitura(folder.path());
    permissoes.permitirLeitura(destino.path());
    const passwd* ninguem = ::getpwnam("nobody");
    ASSERT_NE(ninguem, nullptr);
    const auto pasta = [&](const char* nome, uid_t dono, mode_t modo) {
        return testsupport::pastaDe(destino.path(), QString::fromUtf8(nome), dono,
                                    dono == 0 ? 0 : ninguem->pw_gid, modo);
    };
    const auto arquivo = [](const QString& caminho, const QByteArray& conteudo) {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    };
    const QString meus = pasta("meus", ninguem->pw_uid, 0755);
    const QString banco = meus + QStringLiteral("/VTQ.MDB");
    arquivo(banco, "banco do usuário");
    ASSERT_EQ(::chown(QFile::encodeName(banco).constData(), ninguem->pw_uid, ninguem->pw_gid), 0);
    const QString aberta = pasta("aberta", 0, 01777);
    testsupport::linkDe(banco, aberta + QLatin1Char('/') + kArquivo, kOutroUsuario);
    const QString laco = pasta("laco", ninguem->pw_uid, 0755);
    testsupport::linkDe(laco + QLatin1Char('/') + kArquivo, laco + QLatin1Char('/') + kArquivo,
                        ninguem->pw_uid);
    const QString ocupada = pasta("ocupada", 0, 0777);
    arquivo(ocupada + QLatin1Char('/') + kArquivo, "anterior");
    arquivo(meus + QStringLiteral("/montado.TXT"), "montado");
    const auto citado = [](const QString& p) {
        return QLatin1Char('"') + p + QLatin1Char('/') + kArquivo + QLatin1Char('"');
    };
    const struct {
        const char* nome;
        QString pasta;
        bool comoNinguem;
        bool montar;
        QString mensagem;
    } casos[] = {
        {"another user's link in a folder open to all", aberta, true, false,
         QStringLiteral(
             "O arquivo %1 é um link simbólico que outro usuário criou numa pasta aberta a todos. Por "
             "segurança, o link não foi seguido e nada foi gravado. Escolha outra pasta.")
             .arg(citado(aberta))},
        {"a loop of links", laco, true, false,
         QStringLiteral(
             "Não foi possível gravar o arquivo %1: o nome passa por links simbólicos demais (um link "
             "que aponta, direta ou indiretamente, para si mesmo).")
             .arg(citado(laco))},
        {"a name the system holds busy", ocupada, false, true,
         QStringLiteral(
             "Não foi possível gravar o arquivo %1: o arquivo ou o disco está ocupado pelo sistema.")
             .arg(citado(ocupada))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case on its own: the user's file and the memorial's status as they were.
        arquivo(banco, "banco do usuário");
        db->exec("UPDATE EMPRS SET CSITCA = 1 WHERE NMUNCP = 123 AND NSEQNC = 45", {});
        escolher(1);
        menu->Dir1->setPath(c.pasta);
        ASSERT_EQ(menu->Dir1->Path(), c.pasta);
        const auto exportar = [&] {
            if (c.montar) {
                const QString montado = testsupport::montarNoFilho(meus + QStringLiteral("/montado.TXT"),
                                                                   c.pasta + QLatin1Char('/') + kArquivo);
                if (!montado.isEmpty()) return montado;
            }
            return exportarEVer();
        };
        const QString achado = testsupport::executarEmFilho({-1, c.comoNinguem}, exportar);
        if (achado.startsWith(testsupport::kSemMontagem)) {
            std::cout << "[ skipped ] " << c.nome << ": " << achado.toStdString() << '\n';
            continue;
        }
        EXPECT_EQ(achado.toStdString(), c.mensagem.toStdString());
        EXPECT_EQ(db->situacao(123, 45), Value(qint64(1)));
        QFile f(banco);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().left(40).toStdString(), "banco do usuário");
        QFile g(ocupada + QLatin1Char('/') + kArquivo);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        EXPECT_EQ(g.readAll().left(40).toStdString(), "anterior");
        for (const QString& p : {meus, aberta, laco, ocupada})
            EXPECT_TRUE(
                QDir(p).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".vtq-")).isEmpty());
    }
}

} // namespace
