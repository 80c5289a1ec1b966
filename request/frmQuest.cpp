/*
 * Shows a memorial's yes/no questions and stores the answers in EMPRSQUEST. Loading turns the
 * questions into grid rows with a check box each, ticks the stored answers and then keeps them as
 * a digit string. Later clicks, and leaving the grid, rebuild that string and compare the two to
 * switch the buttons. The memorial is the one named by gNmuncp and gNseqnc, which must be set
 * before the window loads. OK and Continuar lead on to the registration window, Cancelar back to
 * frmVTQ.
 */
#include "request/frmQuest.h"

#include "core/cadastro.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/linhas_lidas.h"
#include "core/situacao.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "request/janelas.h"
#include "request/mestre.h"
#include "request/navegacao.h"

using namespace request;

namespace {

// Doubles as state: cmdfechr_Click compares the button's caption with this text to choose where to
// go.
const QString kContinuar = QStringLiteral("Continuar");

// Pads the number to two digits: 2 gives SQUEST02, 10 gives SQUEST10. Question 1 is left out of
// the grid, so row r belongs to column r + 1 and box i to column i + 2. Load and save count by
// position and do not look at NQUEST, so the mapping relies on question numbers running from 2
// without gaps.
QString coluna(int numero) {
    return QStringLiteral("SQUEST%1").arg(numero, 2, 10, QLatin1Char('0'));
}

// Whether the memorial's company is not registered yet (its name is still the placeholder).
bool empresaProvisoria(const vtq::Value& razaoSocial) {
    return razaoSocial.toString() == Razao_Social_Provisoria();
}

} // namespace

frmQuest::frmQuest() : ui::Form(QStringLiteral("frmQuest"), /*mdiChild=*/true) {
    setWindowTitle(QStringLiteral("Questionário"));
    resize(ui::twipsToPx(11688), ui::twipsToPx(7725));

    Label1 = new ui::Label(
        this, QStringLiteral("Label1"),
        QStringLiteral("Indique se no empreendimento existem as seguintes operações ou características"));
    place(Label1, 255, 180, 10875, 255);
    grd1 = new ui::FlexGrid(this, QStringLiteral("grd1"));
    place(grd1, 255, 555, 10875, 5535);
    grd1->setFixedCols(0);

    pic1 = new ui::PictureBox(this, QStringLiteral("pic1"));
    place(pic1, 0, 840, 315, 5250);
    pic1->setVisible(false);
    picCHKS = new ui::PictureBox(pic1, QStringLiteral("picCHKS"));
    place(picCHKS, 0, 0, 300, 5250);
    chk << criarCaixa(0);
    place(chk[0], 30, -15, 195, 240);

    std::tie(Frame21, cmdOk, cmdCancl, cmdfechr) = criarBotoes(this, 7665, 6240);

    connect(grd1, &ui::FlexGrid::KeyPress, this, [this](int& k) { grd1_KeyPress(k); });
    connect(grd1, &ui::FlexGrid::RowColChange, this, [this] { grd1_RowColChange(); });
    connect(cmdOk, &ui::CommandButton::Click, this, [this] { cmdOk_Click(); });
    connect(cmdCancl, &ui::CommandButton::Click, this, [this] { cmdCancl_Click(); });
    connect(cmdfechr, &ui::CommandButton::Click, this, [this] { cmdfechr_Click(); });
    ui::FocusGuard::instance().registerField(grd1, {}, [this] { grd1_LostFocus(); });
}

ui::CheckBox* frmQuest::criarCaixa(int index) {
    auto* caixa = new ui::CheckBox(picCHKS, QStringLiteral("chk"));
    caixa->setIndex(index);
    // The box is narrower than the style's indicator; keep the whole tick visible.
    caixa->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 11px; height: 11px; }"));
    connect(caixa, &ui::CheckBox::Click, this, [this, index] { chk_Click(index); });
    return caixa;
}

// Both names are matched in any letter case and return an empty value; other names go to the base
// form.
vtq::Value frmQuest::invoke(const QString& procedure, const QList<vtq::Value>& args) {
    if (procedure.compare(QLatin1String("fAlterou"), Qt::CaseInsensitive) == 0) {
        fAlterou();
        return {};
    }
    if (procedure.compare(QLatin1String("Limpar"), Qt::CaseInsensitive) == 0) {
        Limpar();
        return {};
    }
    return ui::Form::invoke(procedure, args);
}

void frmQuest::Form_Load() {
    Trap trap;
    trap([&] {
        Move(Left(), Top(), 11808, 8150);
        centreChild(400);
    });
    trap([&] { Definir_Ajuda(this, QStringLiteral("Manual.chm::/00_questionario.HTM")); });
    trap([&] {
        grd1->setRows(1);
        grd1_RowColChange();
    });

    dao::Recordset rs;
    // Stays -1 when there are no questions, which skips the boxes and rows below. Otherwise it is
    // the index of the last box: 12 questions give 11, that is box 0 plus eleven new ones.
    int n = -1;
    trap([&] {
        gSql = QStringLiteral(
            "select NQUEST, DQUEST, SCO, SAR, SAG from DICNRQUEST where NQUEST > 1 ORDER BY NQUEST ");
        rs = gBanco->OpenRecordset(gSql);
        grd1->setRows(1);
        Limpar();
    });
    trap([&] {
        // DAO counts just the rows visited so far, so the set is run to its end before RecordCount
        // is read.
        rs.MoveLast();
        rs.MoveFirst();
        n = rs.RecordCount() - 1;
    });
    if (n >= 0) {
        trap([&] {
            cmdOk->setEnabled(true);
            cmdCancl->setEnabled(true);
            cmdfechr->setEnabled(false);
            pic1->setVisible(true);
        });
        trap([&] {
            for (int i = 1; i <= n; ++i) {
                ui::CheckBox* caixa = criarCaixa(i);
                // Each box sits 240 twips below the one before: from a nominal top of -15, box 1
                // goes to 225 and box 2 to 465.
                place(caixa, ui::twipsLeft(chk[0]), ui::twipsTop(chk[i - 1]) + 240, 195, 240);
                caixa->setVisible(true);
                chk << caixa;
                ui::setTwipsHeight(picCHKS, ui::twipsTop(caixa) + 3500);
            }
        });
        trap([&] {
            int r = 0;
            const auto marca = [](const vtq::Value& v) { return sim(v) ? QStringLiteral("X") : QString(); };
            while (!rs.EOF_()) {
                ++r;
                grd1->setRows(grd1->Rows() + 1);
                grd1->setTextMatrix(r, 0, rs.Fields(QStringLiteral("DQUEST")).toString());
                grd1->setTextMatrix(r, 1, rs.Fields(QStringLiteral("NQUEST")).toString());
                grd1->setTextMatrix(r, 2, marca(rs.Fields(QStringLiteral("SCO"))));
                grd1->setTextMatrix(r, 3, marca(rs.Fields(QStringLiteral("SAR"))));
                grd1->setTextMatrix(r, 4, marca(rs.Fields(QStringLiteral("SAG"))));
                rs.MoveNext();
            }
        });
    }
    trap([&] {
        rs.Close();
        grd1_RowColChange();
    });
    trap([&] {
        // Starts with the boxes unticked, so a memorial without an EMPRSQUEST row shows its
        // answers as no.
        for (int r = 1; r < grd1->Rows(); ++r)
            chk[r - 1]->setValue(ui::vbUnchecked);
    });
    trap([&] {
        gSql = QStringLiteral("SELECT * FROM EMPRSQUEST where NMUNCP=? and NSEQNC=?");
        dao::Recordset q = gBanco->OpenRecordset(gSql, {vtq::Value(qint64(gNmuncp)), vtq::Value(gNseqnc)});
        if (!q.EOF_()) {
            for (int r = 1; r < grd1->Rows(); ++r)
                if (sim(q.Fields(coluna(r + 1)))) chk[r - 1]->setValue(ui::vbChecked);
        }
        q.Close();
    });
    trap([&] {
        cmdOk->setEnabled(false);
        cmdCancl->setEnabled(false);
        cmdfechr->setCaption(kContinuar);
        cmdfechr->setEnabled(true);
    });
    // Must come after the stored answers are ticked; taken earlier, a window with a stored yes
    // would count as changed before the user touched it.
    trap([&] { mRespostasIniciais = Respostas(); });
    // The answers the save writes, as the file holds them now.
    trap([&] {
        QStringList colunas;
        for (int r = 1; r < grd1->Rows(); ++r)
            colunas << coluna(r + 1);
        if (!colunas.isEmpty()) Guardar_Linha_Lida(this, QStringLiteral("EMPRSQUEST"), {}, colunas);
    });
}

// Three questions with just the second ticked give "010". The bound on chk.size() matters after
// Limpar, which can leave a single box beside a grid still full of rows.
QString frmQuest::Respostas() const {
    QString s;
    for (int r = 1; r < grd1->Rows() && r - 1 < chk.size(); ++r)
        s += QString::number(chk[r - 1]->Value());
    return s;
}

// Deletes from the end and keeps box 0, which the constructor placed and from which Form_Load
// positions the others. Grid rows are left alone; Form_Load cuts them to the header before calling
// this.
void frmQuest::Limpar() {
    chk[0]->setValue(ui::vbUnchecked);
    while (chk.size() > 1)
        delete chk.takeLast();
}

void frmQuest::fAlterou() {
    Trap trap;
    trap([&] { mRespostasAtuais = Respostas(); });
    trap([&] { habilitarBotoes(mRespostasAtuais != mRespostasIniciais, cmdOk, cmdCancl, cmdfechr); });
}

void frmQuest::chk_Click(int) {
    fAlterou();
}

// Compares again on leaving the grid, so boxes toggled from the keyboard are counted whether or
// not setting a value raises Click.
void frmQuest::grd1_LostFocus() {
    fAlterou();
}

// Enter (13) or space (32) flips the box of the current row. Row 0 is the header and has no box;
// row r flips chk[r - 1].
void frmQuest::grd1_KeyPress(int& KeyAscii) {
    Trap trap;
    trap([&] {
        if (KeyAscii != 13 && KeyAscii != 32) return;
        const int r = grd1->Row();
        if (r < 1 || r > chk.size()) return;
        ui::CheckBox* caixa = chk[r - 1];
        caixa->setValue(caixa->Value() == ui::vbChecked ? ui::vbUnchecked : ui::vbChecked);
    });
}

// Form_Load also calls this directly, because the five columns must exist before rows are filled.
// Columns 1 to 4 keep the question number and the SCO, SAR and SAG marks at zero width, out of the
// user's sight.
void frmQuest::grd1_RowColChange() {
    Trap trap;
    trap([&] {
        if (grd1->Cols() != 5) grd1->setCols(5);
        grd1->setTextMatrix(0, 0, QStringLiteral("Operações ou características da empresa"));
        grd1->setColWidth(0, 9000);
        for (int c = 1; c <= 4; ++c)
            grd1->setColWidth(c, 0);
        grd1->setColAlignment(0, ui::flexAlignLeftTop);
        grd1->setColAlignment(1, ui::flexAlignLeftTop);
    });
}

void frmQuest::cmdOk_Click() {
    Trap trap;
    bool gravado = false;
    trap([&] {
        const int caixas = grd1->Rows() - 1;
        // Without questions the SET list would be empty. The return leaves just the lambda, but
        // gravado stays false, so the window remains open.
        if (caixas < 1) return;
        QStringList colunas;
        dao::Params valores;
        // Two questions give SQUEST02=?,SQUEST03=?. The values are added in the same order, and
        // the two key values must come last to match the WHERE placeholders.
        for (int i = 0; i < caixas; ++i) {
            colunas << coluna(i + 2) + QStringLiteral("=?");
            valores << vtq::Value(chk[i]->Value() == ui::vbChecked);
        }
        valores << vtq::Value(qint64(gNmuncp)) << vtq::Value(gNseqnc);
        gSql = QStringLiteral("UPDATE emprsquest set ") + colunas.join(QLatin1Char(',')) +
               QStringLiteral(" where nmuncp=? and nseqnc=?");
        // The answers decide the sections the memorial must fill: its status is judged again.
        gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] { Executar_Exigido(gSql, valores); }, false);
    });
    // Answers that were not stored stay on screen.
    if (!gravado) return;
    trap([&] {
        gSql = QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS where NMUNCP=? AND NSEQNC=?");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, {vtq::Value(qint64(gNmuncp)), vtq::Value(gNseqnc)});
        if (!rs.EOF_()) {
            mostrarCadastro();
            janelaCadastro()->setCaption(empresaProvisoria(rs.Fields(QStringLiteral("DRAZAOSOCIL")))
                                             ? QStringLiteral("Dossivar - Inclusão")
                                             : QStringLiteral("Dossivar - Alteração"));
        }
        rs.Close();
    });
    trap([&] { Exibir_Cadastro(); });
    trap([&] { Unload(); });
}

// Form_Load sets the caption to Continuar, which goes on to registration without saving; with
// another caption the button returns to frmVTQ.
void frmQuest::cmdfechr_Click() {
    Trap trap;
    if (cmdfechr->Caption() == kContinuar) {
        trap([&] {
            if (auto* atividade = janelaCadastro()->control<ui::TextBox>(QStringLiteral("txtdativd")))
                atividade->setText(gDcnae.toString());
        });
        trap([&] { mostrarCadastro(); });
        trap([&] {
            gSql = QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS where NMUNCP=? AND NSEQNC=?");
            dao::Recordset rs =
                gBanco->OpenRecordset(gSql, {vtq::Value(qint64(gNmuncp)), vtq::Value(gNseqnc)});
            // A missing company row counts as a new registration, like the provisional name. EOF
            // is tested first because there is then no field to read.
            const bool inclusao = rs.EOF_() || empresaProvisoria(rs.Fields(QStringLiteral("DRAZAOSOCIL")));
            rs.Close();
            ui::Form* cadastro = janelaCadastro();
            cadastro->setCaption(cadastro->Caption() +
                                 (inclusao ? QStringLiteral(" - Inclusão") : QStringLiteral(" - Alteração")));
        });
        trap([&] { Exibir_Cadastro(); });
    } else {
        trap([&] { mostrar(QStringLiteral("frmVTQ")); });
    }
    trap([&] { Unload(); });
}

void frmQuest::cmdCancl_Click() {
    Trap trap;
    trap([&] { Unload(); });
    trap([&] { mostrar(QStringLiteral("frmVTQ")); });
}
