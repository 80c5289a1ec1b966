// The air list's placeholder chimney: stored by "&Incluir" on a memorial without chimneys, it
// fills no section and goes however the user leaves the sequence; a stack left without processes
// fills none either. The chooser, its "Tela inicial", the export list and the export agree.
#include "air/frmFontesPolucAr.h"
#include "air/frmFontesPolucArConsl.h"
#include "core/completude.h"
#include "core/mdiform.h"
#include "core/situacao.h"
#include "menu/frmVTQ.h"
#include "platform/flexgrid.h"
#include "tests/support/events.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/percurso.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QTemporaryDir>
#include <functional>

using vtq::Value;

namespace {

constexpr int kN = 123, kS = 45;
const QString kCodigo = QStringLiteral("123000045");
const QString kLacunaAr = QStringLiteral("Preenchimento Obrigatório de Emissões Atmosféricas para 123000045");
const QString kRecusa = QStringLiteral("O VTQ não poderá ser exportado por estar INCOMPLETO");

class ChaminePlaceholderTest : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        menu->Show();
        testsupport::processEvents();
        // Complete but for the air section its questionnaire asks for (question 2: fuels and
        // stacks), never exported.
        db->completo(kN, kS, QStringLiteral("ALFA S/A"), 0);
        for (const char* t : {"ARECP", "ARPOLNT", "AR", "ARCHAMNPOLNT", "ARCHAMN"})
            db->exec(QStringLiteral("DELETE FROM %1 WHERE NMUNCP=?").arg(QLatin1String(t)), {kN});
        db->exec("UPDATE EMPRSQUEST SET SQUEST02=1 WHERE NMUNCP=?", {kN});
    }

    static ui::Form* moldura() { return ui::Forms::loaded(QStringLiteral("MDIForm1")); }
    static frmVTQ* escolhedor() { return qobject_cast<frmVTQ*>(ui::Forms::loaded(QStringLiteral("frmVTQ"))); }
    static frmFontesPolucArConsl* lista() {
        return qobject_cast<frmFontesPolucArConsl*>(ui::Forms::loaded(QStringLiteral("frmFontesPolucArConsl")));
    }
    static frmFontesPolucAr* entrada() {
        return qobject_cast<frmFontesPolucAr*>(ui::Forms::loaded(QStringLiteral("frmFontesPolucAr")));
    }
    static void processar() {
        testsupport::processEvents();
        if (ui::Form* f = moldura()) QApplication::setActiveWindow(f);
        testsupport::processEvents();
    }
    static int linhaDe(const ui::FlexGrid* g, const QString& codigo) {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 0) == codigo) return r;
        return -1;
    }

    // "Preenchimento do Memorial", the memorial opened as the chooser opens it, its air list and
    // "&Incluir": the entry window over the placeholder chimney.
    void incluirNaListaDoAr() {
        menu->Label3_Click();
        processar();
        ASSERT_NE(escolhedor(), nullptr);
        gNmuncp = kN;
        gNseqnc = kS;
        gAinfrm = QDate(2024, 3, 15);
        gDrazaosocil = QStringLiteral("ALFA S/A");
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        ui::Forms::get(QStringLiteral("frmFontesPolucArConsl"))->Show();
        processar();
        ASSERT_NE(lista(), nullptr);
        lista()->cmdIncluir->click();
        processar();
        ASSERT_NE(entrada(), nullptr);
        ASSERT_EQ(db->campo("SELECT NCHAMNIDENT FROM ARCHAMN WHERE NMUNCP=?", {kN}).toLongLong(), 999);
    }

    // The frame's "Arquivo" menu: the chooser in front.
    static frmVTQ* arquivo() {
        qobject_cast<MDIForm1*>(moldura())->zMenuArquivo_Click();
        processar();
        return escolhedor();
    }
    static void fecharProcesso() {
        entrada()->cmdfechar->click();
        processar();
    }
    static void fecharSubjanela(ui::Form* f) {
        qobject_cast<QMdiSubWindow*>(f->parentWidget())->close();
        processar();
    }

    // What the program then says of the memorial: its chooser row's status, and what the export
    // list's OK shows (the export panel open or the boxes of its refusal).
    QString situacaoNoEscolhedor() {
        menu->Label3_Click();
        processar();
        frmVTQ* w = escolhedor();
        const int r = w ? linhaDe(w->fgrVTQ, kCodigo) : -1;
        const QString texto = r < 0 ? QStringLiteral("(não listado)") : w->fgrVTQ->TextMatrix(r, 3);
        ui::Forms::unload(QStringLiteral("MDIForm1"));
        processar();
        return texto;
    }
    QString exportacao(testsupport::Caixas& caixas) {
        menu->Label12_Click();
        const int r = linhaDe(menu->fgrVTQ, QString::number(kN));
        if (r < 0) return QStringLiteral("(não listado)");
        caixas.mostradas.clear();
        menu->fgrVTQ->setRow(r);
        menu->Command2_Click();
        const bool aberto = !menu->Picture6->isHidden();
        const QString visto = aberto ? QStringLiteral("[exportação aberta]") : caixas.textos().join(QLatin1Char('\n'));
        if (aberto)
            menu->Command3_Click();
        else
            menu->Command4_Click();
        return visto;
    }
};

// Each way out of the sequence, from the entry window the include opened.
TEST_F(ChaminePlaceholderTest, ThePlaceholderGoesHoweverTheSequenceIsLeftAndNeverFillsTheSection) {
    const struct Caso {
        const char* nome;
        std::function<void(testsupport::Caixas&)> sair;
        bool listaVolta = false; // the entry window gives its place back to the list
    } casos[] = {
        {"Fechar, Arquivo, Tela inicial",
         [](auto&) {
             fecharProcesso();
             arquivo()->cmdVoltar->click();
         }},
        {"Arquivo over the entry window, Tela inicial", [](auto&) { arquivo()->cmdVoltar->click(); }},
        {"Fechar, Arquivo, Novo",
         [](auto&) {
             fecharProcesso();
             arquivo()->cmdIncluir->click();
         }},
        {"Fechar, Arquivo, Alterar",
         [](auto&) {
             fecharProcesso();
             arquivo()->cmdAlterar->click();
         }},
        {"Fechar, Arquivo, Continuar",
         [](auto&) {
             fecharProcesso();
             arquivo()->cmdContinuar->click();
         }},
        {"Fechar, Arquivo, Excluir of another memorial",
         [](testsupport::Caixas& caixas) {
             fecharProcesso();
             frmVTQ* w = arquivo();
             w->fgrVTQ->setRow(linhaDe(w->fgrVTQ, QStringLiteral("124000001")));
             caixas.perguntas << QStringLiteral("Confirma a Exclusão ?");
             w->cmdExcluir->click();
         }},
        {"Fechar, the list's Voltar",
         [](auto&) {
             fecharProcesso();
             lista()->cmdVoltar->click();
         }},
        {"Fechar, the list's Continuar",
         [](auto&) {
             fecharProcesso();
             lista()->cmdContinuar->click();
         }},
        {"Fechar, the list's close box",
         [](auto&) {
             fecharProcesso();
             fecharSubjanela(lista());
         }},
        {"the entry window's close box", [](auto&) { fecharSubjanela(entrada()); }, true},
        {"Ctrl+F4 on the entry window",
         [](auto&) {
             auto* area = qobject_cast<MDIForm1*>(moldura())->mdiArea();
             area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(entrada()->parentWidget()));
             for (QShortcut* s : moldura()->findChildren<QShortcut*>())
                 if (s->key() == QKeySequence(Qt::CTRL | Qt::Key_F4)) emit s->activated();
         },
         true},
        {"Arquivo, Sair over the entry window",
         [](auto&) { qobject_cast<MDIForm1*>(moldura())->zMenuSair_Click(); }},
        {"the frame's close box over the entry window", [](auto&) { moldura()->close(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case from the same start: no chimney, incomplete, the other memorial there.
        db->exec("DELETE FROM ARCHAMN WHERE NMUNCP=?", {kN});
        db->exec("UPDATE EMPRS SET CSITCA=0 WHERE NMUNCP=?", {kN});
        db->exec("UPDATE EMPRSINVNT SET SINVNTAR=0 WHERE NMUNCP=?", {kN});
        if (db->linhas(QStringLiteral("EMPRS"), 124, 1) == 0)
            db->memorial(124, 1, QStringLiteral("BETA Ltda"), Value::null());
        testsupport::Caixas caixas;
        ASSERT_NO_FATAL_FAILURE(incluirNaListaDoAr());
        // The placeholder's own insert leaves the memorial incomplete.
        EXPECT_EQ(db->situacao(kN, kS), Value(qint64(0)));
        c.sair(caixas);
        processar();
        EXPECT_EQ(entrada(), nullptr);
        EXPECT_EQ(lista() != nullptr, c.listaVolta);
        EXPECT_EQ(db->linhas(QStringLiteral("ARCHAMN"), kN, kS), 0);
        EXPECT_EQ(db->situacao(kN, kS), Value(qint64(0)));
        // No flag of the inventory says the memorial has air sources.
        EXPECT_FALSE(db->campo(QStringLiteral("SELECT SINVNTAR FROM EMPRSINVNT WHERE NMUNCP=?"), {kN}).toBool());
        ui::Forms::unload(QStringLiteral("MDIForm1"));
        processar();

        EXPECT_EQ(situacaoNoEscolhedor().toStdString(), "INCOMPLETO");
        EXPECT_EQ(exportacao(caixas).toStdString(), (kLacunaAr + QLatin1Char('\n') + kRecusa).toStdString());
        EXPECT_EQ(db->situacao(kN, kS), Value(qint64(0)));
    }
}

// A stack whose only process was deleted stays, listing nothing: it fills no section. The delete
// marks the memorial incomplete, and the chooser, "Tela inicial" and the export list say so.
TEST_F(ChaminePlaceholderTest, AStackLeftWithoutProcessesDoesNotFillTheAirSection) {
    db->exec("INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, QALTRA, QAREA, QDISTNRECPT) VALUES "
             "(?,?,?,5,12,0.5,1.5)",
             {kN, kS, QDate(2024, 3, 15)});
    db->exec("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NCHAMNIDENT, QFONTE, QHORADIA, "
             "QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1) VALUES (?,?,?,1,1,1,5,1,8,250,11010001,10,2103)",
             {kN, kS, QDate(2024, 3, 15)});
    db->exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=?", {kN});
    ASSERT_EQ(Lacunas_Memorial(*menu->mBanco, kN, kS), QStringList());

    testsupport::Caixas caixas;
    caixas.perguntas << QStringLiteral("Confirma a Exclusão do Processo");
    menu->Label3_Click();
    processar();
    gNmuncp = kN;
    gNseqnc = kS;
    gAinfrm = QDate(2024, 3, 15);
    ui::Forms::unload(QStringLiteral("frmVTQ"));
    ui::Forms::get(QStringLiteral("frmFontesPolucArConsl"))->Show();
    processar();
    frmFontesPolucArConsl* w = lista();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->fgrProces->Rows(), 2);
    w->fgrProces->setRow(1);
    caixas.mostradas.clear();
    w->cmdExcluir->click();
    processar();
    EXPECT_EQ(caixas.textos().join(QLatin1Char('\n')).toStdString(),
              "Confirma a Exclusão do Processo\nExcluído com Sucesso");
    EXPECT_EQ(w->fgrProces->Rows(), 1);
    EXPECT_EQ(db->linhas(QStringLiteral("ARCHAMN"), kN, kS), 1);
    EXPECT_EQ(db->situacao(kN, kS), Value(qint64(0)));

    // "Tela inicial" from the chooser: the sweep finds the air section missing.
    caixas.mostradas.clear();
    qobject_cast<MDIForm1*>(moldura())->zMenuArquivo_Click();
    processar();
    ASSERT_NE(escolhedor(), nullptr);
    const int r = linhaDe(escolhedor()->fgrVTQ, kCodigo);
    ASSERT_GT(r, 0);
    EXPECT_EQ(escolhedor()->fgrVTQ->TextMatrix(r, 3).toStdString(), "INCOMPLETO");
    escolhedor()->cmdVoltar->click();
    processar();
    EXPECT_TRUE(caixas.textos().contains(kLacunaAr)) << caixas.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(db->situacao(kN, kS), Value(qint64(0)));
    EXPECT_EQ(db->linhas(QStringLiteral("ARCHAMN"), kN, kS), 1) << "a stack the user entered stays";
    EXPECT_EQ(exportacao(caixas).toStdString(), (kLacunaAr + QLatin1Char('\n') + kRecusa).toStdString());
}

} // namespace
