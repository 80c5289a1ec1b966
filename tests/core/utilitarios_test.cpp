/*
 * Checks three helpers by their visible results: Carregar_Grade fills a grid from a query,
 * Limpar_Campos empties a window's boxes, and Codigo_Memorial joins two global numbers into a
 * code. The grid tests share a fixture that opens a database into gBanco, and they catch message
 * boxes with a recorder or a local handler, so an answer is queued before the call that shows the
 * box. The clearing tests use a small window with one text box nested in a frame. The globals
 * outlive a test, so they are put back at its end.
 */
#include "core/utilitarios.h"

#include "core/globals.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/program_folder.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::MsgBoxRecorder;
using vtq::Value;

namespace {

class CarregarGrade : public ::testing::Test {
  protected:
    // The three material rows cover a decimal quantity, a Null description and a Null quantity, so
    // one query shows how each kind of value reaches a cell. The globals are reset first because
    // gBanco is assigned here.
    void SetUp() override {
        resetGlobals();
        ASSERT_TRUE(ini.isValid());
        sys::setIniFile(ini.filePath(QStringLiteral("win.ini"))); // "," decimal, "." thousands
        gBanco = dao::Database::Open(folder.databasePath());
        gBanco->Execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (7, 1)"), {},
                        dao::dbFailOnError);
        const QString ins = QStringLiteral("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, "
                                           "CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, QMATRIPRIMA) "
                                           "VALUES (7, 1, ?, ?, 'M', ?, ?)");
        gBanco->Execute(ins, {QDate(2024, 5, 1), 10, "Areia", 12.5}, dao::dbFailOnError);
        gBanco->Execute(ins, {QDate(2024, 5, 1), 20, Value::null(), 3}, dao::dbFailOnError);
        gBanco->Execute(ins, {QDate(2024, 5, 1), 30, "Cal", Value::null()}, dao::dbFailOnError);

        // The grid starts with more rows than the query returns, so a fill that does not shrink it
        // shows up in Rows().
        grade.setCols(4);
        grade.setRows(20);
        for (int c = 0; c < 4; ++c)
            grade.setTextMatrix(0, c, QStringLiteral("T%1").arg(c));
        // Old text in each data cell: a cell the fill skips would still read "velho" and fail the
        // comparison.
        for (int r = 1; r < 20; ++r)
            for (int c = 0; c < 4; ++c)
                grade.setTextMatrix(r, c, QStringLiteral("velho"));
    }
    // Runs before the members are destroyed, so the ini setting and the globals are let go while
    // their temporary folders still exist.
    void TearDown() override {
        sys::setIniFile(QString());
        resetGlobals();
    }
    QStringList linha(int r) const {
        QStringList l;
        for (int c = 0; c < grade.Cols(); ++c)
            l << grade.TextMatrix(r, c);
        return l;
    }
    // The ORDER BY fixes which record lands in which grid row, and the field order gives the
    // columns: field 0 goes to column 0.
    const QString sql = QStringLiteral("SELECT CMATRIPRIMA, DMATRIPRIMA, QMATRIPRIMA, AINFRM FROM "
                                       "MATRIPRIMAPRODT WHERE NMUNCP = ? ORDER BY CMATRIPRIMA");

    QTemporaryDir ini;
    testsupport::ProgramFolder folder;
    ui::FlexGrid grade;
};

TEST_F(CarregarGrade, RefillsTheRowsKeepingTheHeadings) {
    MsgBoxRecorder rec; // no box
    // The 4 is the number of columns to fill and {7} supplies the query's one parameter. Three
    // records plus the heading bring the grid from 20 rows down to 4.
    Carregar_Grade(gBanco, &grade, sql, 4, {7});
    ASSERT_EQ(grade.Rows(), 4) << "headings and three data rows";
    EXPECT_EQ(linha(0), (QStringList{"T0", "T1", "T2", "T3"}));
    EXPECT_EQ(linha(1), (QStringList{"10", "Areia", "12,5", "01/05/2024"}));
    EXPECT_EQ(linha(2), (QStringList{"20", "", "3", "01/05/2024"})); // Null: an empty cell
    EXPECT_EQ(linha(3), (QStringList{"30", "Cal", "", "01/05/2024"}));
}

TEST_F(CarregarGrade, AQueryWithoutRowsLeavesTheHeadingRow) {
    MsgBoxRecorder rec;
    // No record has NMUNCP 8. The width still follows the argument, so the fourth heading goes
    // even though nothing is loaded.
    Carregar_Grade(gBanco, &grade, sql, 3, {8});
    EXPECT_EQ(grade.Rows(), 1);
    EXPECT_EQ(grade.Cols(), 3);
    EXPECT_EQ(linha(0), (QStringList{"T0", "T1", "T2"}));
}

TEST_F(CarregarGrade, AFieldBeyondTheQueryCostsOneMessagePerRow) {
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    // Five columns are asked of a four-field query, so column 4 fails once in each of the three
    // records. The fill goes on after the box and leaves that cell empty.
    Carregar_Grade(gBanco, &grade, sql, 5, {7});
    ASSERT_EQ(rec.shown().size(), 3);
    EXPECT_EQ(rec.shown()[0].prompt, QStringLiteral("Erro"));
    EXPECT_EQ(rec.shown()[0].style, ui::vbOKOnly);
    EXPECT_EQ(grade.Rows(), 4);
    EXPECT_EQ(linha(1), (QStringList{"10", "Areia", "12,5", "01/05/2024", ""}));
}

// The grid does not repaint while it fills, and repaints again however the fill ends: here an
// error escapes in the middle of it (the first "Erro" box itself fails).
TEST_F(CarregarGrade, TheGridRepaintsAgainHoweverTheFillEnds) {
    // The box is the one point where the test gets control in the middle of a fill, so the handler
    // notes there whether the grid is repainting.
    struct Caixa : ui::MsgBoxHandler {
        // The handler it replaces is kept and put back by the destructor, which also runs if the
        // test is left by an exception.
        Caixa(ui::FlexGrid* g) : grade(g) { anterior = ui::setMsgBoxHandler(this); }
        ~Caixa() override { ui::setMsgBoxHandler(anterior); }
        int msgBox(const QString&, int, const QString&) override {
            pintando << grade->Redraw();
            if (falhar) throw std::runtime_error("falha no meio do preenchimento");
            return ui::vbOK;
        }
        QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
        ui::FlexGrid* grade;
        ui::MsgBoxHandler* anterior;
        QList<bool> pintando;
        bool falhar = false;
    } caixa(&grade);
    Carregar_Grade(gBanco, &grade, sql, 5, {7});
    EXPECT_EQ(caixa.pintando, (QList<bool>{false, false, false}));
    EXPECT_TRUE(grade.Redraw());

    // The same handler now throws from the first box. Redraw must be back on although
    // Carregar_Grade is left by the exception and not by its normal end.
    caixa.falhar = true;
    EXPECT_THROW(Carregar_Grade(gBanco, &grade, sql, 5, {7}), std::runtime_error);
    EXPECT_TRUE(grade.Redraw());
    EXPECT_TRUE(grade.updatesEnabled());
}

TEST_F(CarregarGrade, AQueryThatCannotBeOpenedShowsErroOnce) {
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    // The old rows are gone here too: a failed query leaves the headings alone, not the previous
    // result.
    Carregar_Grade(gBanco, &grade, QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"), 4);
    EXPECT_EQ(rec.prompts(), QStringList{"Erro"});
    EXPECT_EQ(grade.Rows(), 1);
    EXPECT_EQ(linha(0), (QStringList{"T0", "T1", "T2", "T3"}));
}

// ---------------------------------------------------------------- Limpar_Campos

class JanelaCampos : public ui::Form {
  public:
    JanelaCampos() : ui::Form(QStringLiteral("frmCampos"), true) {
        txtA = new ui::TextBox(this, QStringLiteral("txtA"));
        fraDentro = new ui::Frame(this, QStringLiteral("fraDentro"));
        // Its parent is the frame, not the window, so clearing it means going down into
        // containers.
        txtB = new ui::TextBox(fraDentro, QStringLiteral("txtB"));
        txtObs = new ui::MultiLineTextBox(this, QStringLiteral("txtObs"));
        cboTipo = new ui::ComboBox(this, QStringLiteral("cboTipo"));
        lstItens = new ui::ListBox(this, QStringLiteral("lstItens"));
        chkSim = new ui::CheckBox(this, QStringLiteral("chkSim"));
        lblTitulo = new ui::Label(this, QStringLiteral("lblTitulo"), QStringLiteral("Título"));
    }
    void preencher() {
        txtA->setText(QStringLiteral("a"));
        txtB->setText(QStringLiteral("b"));
        txtObs->setText(QStringLiteral("linha 1\r\nlinha 2"));
        for (const char* s : {"um", "dois"}) {
            cboTipo->AddItem(QString::fromLatin1(s));
            lstItens->AddItem(QString::fromLatin1(s));
        }
        // Index 1 differs both from the cleared value, -1, and from the first item, so a changed
        // selection can be told from one left alone.
        cboTipo->setListIndex(1);
        lstItens->setListIndex(1);
        chkSim->setValue(1);
    }
    ui::Frame* fraDentro;
    ui::TextBox* txtA;
    ui::TextBox* txtB;
    ui::MultiLineTextBox* txtObs;
    ui::ComboBox* cboTipo;
    ui::ListBox* lstItens;
    ui::CheckBox* chkSim;
    ui::Label* lblTitulo;
};

TEST(LimparCampos, EmptiesTextBoxesAndCombosOnly) {
    JanelaCampos j;
    j.preencher();
    Limpar_Campos(&j);
    EXPECT_EQ(j.txtA->Text(), QString());
    EXPECT_EQ(j.txtB->Text(), QString()) << "also inside a frame";
    EXPECT_EQ(j.txtObs->Text(), QString());
    EXPECT_EQ(j.cboTipo->ListIndex(), -1);
    EXPECT_EQ(j.cboTipo->ListCount(), 2) << "the combo keeps its list";
    EXPECT_EQ(j.lstItens->ListIndex(), 1);
    EXPECT_EQ(j.chkSim->Value(), 1);
    EXPECT_EQ(j.lblTitulo->Caption(), QStringLiteral("Título"));
}

TEST(LimparCampos, KeepsTheBoxesOfTheFrameToKeep) {
    JanelaCampos j;
    j.preencher();
    // The second argument names a container to leave out: txtB inside it keeps its text while the
    // boxes outside are emptied.
    Limpar_Campos(&j, j.fraDentro);
    EXPECT_EQ(j.txtA->Text(), QString());
    EXPECT_EQ(j.txtB->Text(), QStringLiteral("b"));
    EXPECT_EQ(j.cboTipo->ListIndex(), -1);
}

// The clearing runs in one go: a close the user asked for meanwhile (waiting behind it in the
// event queue) is done once it has ended, on a window whose boxes are all empty, never under it.
TEST(LimparCampos, AClosePendingMeanwhileWaitsUntilTheClearingEnds) {
    // Made on the heap because the window is destroyed by its own close; the QPointer turns null
    // when that happens.
    auto* j = new JanelaCampos;
    j->preencher();
    const QPointer<JanelaCampos> janela(j);
    int fechamentos = 0;
    // A zero timer fires at the next turn of the event loop, so it would run inside Limpar_Campos
    // if the clearing processed events.
    QTimer::singleShot(0, j, [&] {
        ++fechamentos;
        j->Unload();
    });
    Limpar_Campos(j, j->fraDentro);
    ASSERT_TRUE(janela) << "the window went during the clearing";
    EXPECT_EQ(fechamentos, 0) << "the close ran during the clearing";
    EXPECT_EQ(j->txtA->Text(), QString());
    EXPECT_EQ(j->txtObs->Text(), QString());
    EXPECT_EQ(j->cboTipo->ListIndex(), -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !janela; }, 5000)) << "the close never ran";
    EXPECT_EQ(fechamentos, 1);
}

// The memorial code of the header bands.
TEST(CodigoMemorial, EachPartHasAtLeastThreeDigits) {
    struct Caso {
        qint32 n;
        double s;
        const char* codigo;
    };
    // Each part is padded to three digits but not cut: 5 and 12 give 005 and 012, while 1234 keeps
    // its four digits and gives 0051234.
    for (const Caso& c : {Caso{5, 12, "005012"}, Caso{5, 1234, "0051234"}, Caso{150, 15, "150015"},
                          Caso{1000, 1, "1000001"}, Caso{100, 0, "100000"}}) {
        gNmuncp = c.n;
        gNseqnc = c.s;
        EXPECT_EQ(Codigo_Memorial(), QString::fromLatin1(c.codigo)) << c.n << " " << c.s;
    }
    // This test has no fixture to reset the globals, so it does so itself.
    gNmuncp = 0;
    gNseqnc = 0;
}

} // namespace
