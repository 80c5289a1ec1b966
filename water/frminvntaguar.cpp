#include "water/frminvntaguar.h"

#include "core/banco.h"
#include "core/caixas.h"
#include "core/conversao.h"
#include "core/derivados.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/proprios.h"
#include "core/referencias.h"
#include "core/situacao.h"
#include "core/utilitarios.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"
#include "water/efluentes.h"
#include "water/frminvaguap.h"
#include "water/frminvntagua.h"
#include "water/frminvttrat.h"

#include <QMap>
#include <cmath>

using namespace efluentes;
using vtq::Value;

namespace {

const QString kEsgoto = QStringLiteral("Esgoto Sanitário não pode ser Excluído");

// Wraps the 32-bit key parts as 64-bit values, so that the parameters of the queries share one
// integer type.
Value chave(qint64 v) {
    return Value(v);
}

// The sign-and-exponent text of a stored number ("+" and 2 give "+2"; a Null part adds nothing).
QString expoente(const Value& sinal, const Value& exp) {
    // The two parts are joined as text, not added, so that rt::Val can later read the whole as a
    // signed number: "-" and 3 become "-3", which scales a load by 0.001.
    return sinal.toString() + exp.toString();
}

// The text of a grid cell read as a whole number (blank or not a number: 0).
qint64 inteiro(const QString& texto) {
    return qint64(rt::Val(texto));
}

// Fills a grid below its header row with the first `colunas` fields of every row as text, then
// lets `completar` finish each row while its record is current, and selects the first row (the
// header row when there is none).
void preencherGrade(ui::FlexGrid* g, dao::Recordset& rs, int colunas,
                    const std::function<void(int linha)>& completar = {}) {
    // Redraw stays off until the last step, so the grid is not painted once per added row. Cutting
    // to one row drops the old records and leaves the header row standing.
    g->setRedraw(false);
    g->setRows(1);
    int r = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Row 0 is the header, so the first record lands in row 1 and needs a row count of 2; the
        // increment comes before the sum for that reason.
        g->setRows(++r + 1);
        for (int c = 0; c < colunas; ++c)
            g->setTextMatrix(r, c, rt::Str(rs.Fields(c)));
        // Called before MoveNext, so the callback can still read fields of this record that lie
        // beyond the first `colunas`; the discharge grid depends on that.
        if (completar) completar(r);
    }
    // Changing the row can raise RowColChange. The callers therefore raise preenchendo_ around
    // this function, or the handlers would take this provisional row as the user's choice and
    // overwrite the remembered one.
    g->setRow(r > 0 ? 1 : 0);
    g->setColSel(colunas - 1);
    g->setRedraw(true);
}

// Writes the column titles into a grid's header row.
void titular(ui::FlexGrid* g, const QStringList& titulos) {
    for (int c = 0; c < titulos.size(); ++c)
        g->setTextMatrix(0, c, titulos[c]);
}

} // namespace

// Builds the controls and wires their events without reading any data. The grids get their column
// widths, titles and rows in Form_Load, so nothing here may count on a selected discharge.
frminvntaguar::frminvntaguar() : ui::Form(QStringLiteral("frminvntaguar"), /*mdiChild=*/true) {
    setWindowTitle(QStringLiteral("Fontes de Poluição da Água  -  Efluentes Líquidos "));
    resize(ui::twipsToPx(11910), ui::twipsToPx(8190));

    Criar_Cabecalho_Memorial(this, fraCbclh, txtVTQ, txtRazaoSocil, txtAinfrm);

    // Creates a titled frame with a grid inside it and hands both back through the reference
    // arguments. Measures are in twips, and the grid is 315 shorter than its frame: a frame of
    // 2340 holds a grid of 2025. Whole rows are selected, since the code reads the key from the
    // current row whatever the column.
    const auto grade = [this](ui::Frame*& frame, ui::FlexGrid*& g, const char* fnome, const char* gnome,
                              const QString& titulo, int top, int altura, int cols) {
        frame = new ui::Frame(this, QLatin1String(fnome), titulo);
        place(frame, 120, top, 11640, altura);
        g = new ui::FlexGrid(frame, QLatin1String(gnome));
        place(g, 105, 225, 11430, altura - 315);
        g->setCols(cols);
        g->setRows(1);
        g->setFixedCols(0);
        g->setSelectionMode(ui::flexSelectionByRow);
        g->setFocusRect(ui::flexFocusNone);
        // Without mouse tracking Qt reports moves only while a button is held, and the column
        // hints set in grd_MouseMove would not follow the pointer. It is set on the viewport as
        // well because that is the child widget under the pointer.
        g->setMouseTracking(true);
        g->viewport()->setMouseTracking(true);
    };
    // The column counts must agree with the width tables in Form_Load, with the titles and with
    // the fields that the fill methods write: 8 for discharges, 14 for parameters, 4 for treatment
    // units.
    grade(FrameDespj, grdDespj, "FrameDespj", "grdDespj", QStringLiteral("Despejos"), 540, 2340, 8);
    grade(FramePolnt, grdPolnt, "FramePolnt", "grdPolnt", QStringLiteral("Parâmetros"), 2925, 2340, 14);
    grade(FrameTratm, grdTratm, "FrameTratm", "grdTratm", QStringLiteral("Tratamentos"), 5310, 1680, 4);

    Framemantn = new ui::Frame(this, QStringLiteral("Framemantn"));
    place(Framemantn, 120, 7035, 5085, 960);
    cmdInclr = new ui::CommandButton(Framemantn, QStringLiteral("cmdInclr"), QStringLiteral("&Incluir"));
    place(cmdInclr, 120, 180, 1035, 375);
    cmdAltrr = new ui::CommandButton(Framemantn, QStringLiteral("cmdAltrr"), QStringLiteral("&Alterar"));
    place(cmdAltrr, 1215, 180, 1035, 375);
    cmdExclr = new ui::CommandButton(Framemantn, QStringLiteral("cmdExclr"), QStringLiteral("&Excluir"));
    place(cmdExclr, 2310, 180, 1035, 375);
    const QStringList opcoes{QStringLiteral("Despejos"), QStringLiteral("Parâmetros"), QStringLiteral("Tratam.")};
    for (int i = 0; i < 3; ++i) {
        // The three options share one name and are told apart by their index, which is also the
        // argument of Habilitar_Botoes: 0 discharges, 1 parameters, 2 treatments. The handler
        // captures `i` by value, as the loop variable is gone when the click arrives.
        optOperacao[i] = new ui::OptionButton(Framemantn, QStringLiteral("optOperacao"), opcoes[i]);
        optOperacao[i]->setIndex(i);
        place(optOperacao[i], 3480, 150 + i * 255, 1500, 240);
        connect(optOperacao[i], &ui::OptionButton::Click, this, [this, i] { optOperacao_Click(i); });
    }

    Label2 = new ui::Label(this, QStringLiteral("Label2"), QStringLiteral("DBO / DQO"));
    place(Label2, 5700, 7035, 1800, 225);
    Label52 = new ui::Label(this, QStringLiteral("Label52"), QStringLiteral("      BRUTO     /    FINAL"));
    place(Label52, 5400, 7275, 2400, 225);
    FrameDBODQO = new ui::Frame(this, QStringLiteral("FrameDBODQO"));
    place(FrameDBODQO, 5400, 7470, 2400, 525);
    // The two ratios are results written by Calcular_DBODQO; disabling the frame that holds them
    // keeps the user from typing over them.
    FrameDBODQO->setEnabled(false);
    txtqdbodqobruto = caixa(FrameDBODQO, "txtqdbodqobruto", 120, 150, 1035);
    txtdbodqofinal = caixa(FrameDBODQO, "txtdbodqofinal", 1230, 150, 1035);
    txtqdbodqobruto->setAlignment(Qt::AlignRight);
    txtdbodqofinal->setAlignment(Qt::AlignRight);

    FrameOperc = new ui::Frame(this, QStringLiteral("FrameOperc"), QStringLiteral("Operação"));
    place(FrameOperc, 9300, 7035, 2460, 960);
    cmdContn = new ui::CommandButton(FrameOperc, QStringLiteral("cmdContn"), QStringLiteral("&Continuar"));
    place(cmdContn, 120, 330, 1035, 375);
    cmdVoltr = new ui::CommandButton(FrameOperc, QStringLiteral("cmdVoltr"), QStringLiteral("&Voltar"));
    place(cmdVoltr, 1275, 330, 1035, 375);

    connect(cmdInclr, &ui::CommandButton::Click, this, [this] { cmdInclr_Click(); });
    connect(cmdAltrr, &ui::CommandButton::Click, this, [this] { cmdAltrr_Click(); });
    connect(cmdExclr, &ui::CommandButton::Click, this, [this] { cmdExclr_Click(); });
    connect(cmdContn, &ui::CommandButton::Click, this, [this] { cmdContn_Click(); });
    connect(cmdVoltr, &ui::CommandButton::Click, this, [this] { cmdVoltr_Click(); });
    // A row change made by code arrives here just as one made by the user does. The handlers tell
    // them apart through preenchendo_ and by comparing the row with the remembered one.
    connect(grdDespj, &ui::FlexGrid::RowColChange, this, [this] { grdDespj_SelChange(); });
    connect(grdPolnt, &ui::FlexGrid::RowColChange, this, [this] { grdPolnt_SelChange(); });
    connect(grdTratm, &ui::FlexGrid::RowColChange, this, [this] { grdTratm_SelChange(); });
    connect(grdDespj, &ui::FlexGrid::DblClick, this, [this] { grdDespj_DblClick(); });
    connect(grdPolnt, &ui::FlexGrid::DblClick, this, [this] { grdPolnt_DblClick(); });
    connect(grdTratm, &ui::FlexGrid::DblClick, this, [this] { grdTratm_DblClick(); });
    connect(grdDespj, &ui::FlexGrid::KeyDown, this, [this](int& k, int s) { grdDespj_KeyDown(k, s); });
    const std::array<ui::FlexGrid*, 3> grades{grdDespj, grdPolnt, grdTratm};
    for (int i = 0; i < 3; ++i) {
        ui::FlexGrid* g = grades[i];
        connect(g, &ui::FlexGrid::MouseMove, this, [this, g](int, int, int, int) { grd_MouseMove(g); });
        // Leaving a grid removes its focus rectangle. Entering it selects the matching option and
        // sets the buttons for that grid, so that Alterar and Excluir follow the grid the user is
        // in.
        ui::FocusGuard::instance().registerField(
            g, {}, [g] { g->setFocusRect(ui::flexFocusNone); },
            [this, g, i] {
                // The steps are trapped one by one, so a failure in one does not keep the
                // following ones from running; the same pattern is used throughout this window.
                Trap trap;
                trap([&] { optOperacao[i]->setValue(true); });
                trap([&] { Habilitar_Botoes(i); });
                trap([&] { g->setFocusRect(ui::flexFocusLight); });
            });
    }
}

// Reduces the mode to the grid it concerns: "ID" gives D, "AP" gives P and a plain "T" gives T. An
// empty mode gives a null character, which matches none of the letters tested by the callers.
QChar frminvntaguar::letraModo() const {
    return gModo.isEmpty() ? QChar() : gModo.back();
}

// The order matters: columns are sized and titled first, then the current row is parked on the
// header with the handlers silenced, and the data is read last.
void frminvntaguar::Form_Load() {
    Trap trap;
    trap([&] { Definir_Ajuda(this, kAjudaDespejos); });
    trap([&] { centreChild(400); });
    trap([&] { Mostrar_Cabecalho_Memorial(txtVTQ, txtRazaoSocil, txtAinfrm); });
    trap([&] {
        mModos = {QStringLiteral("D"),  QStringLiteral("P"),  QStringLiteral("T"),
                  QStringLiteral("ID"), QStringLiteral("IP"), QStringLiteral("IT"),
                  QStringLiteral("AD"), QStringLiteral("AP"), QStringLiteral("AT")};
    });
    trap([&] {
        Formatar_GradeDespejos();
        const int larguras[] = {630, 390, 3210, 1170, 1425, 1410, 795, 2430};
        for (int c = 0; c < 8; ++c)
            grdDespj->setColWidth(c, larguras[c]);
        Formatar_GradeParametros();
        // The headings keep a few pixels to spare: a face rendered a little wider (other
        // hinting, a style with wider header margins) must not cut them.
        const int lp[] = {690, 2835, 885, 1050, 0, 630, 1050, 0, 1050, 630, 0, 1050, 0, 735};
        // Columns 4, 7, 10 and 12 have width 0: they hold the exponents of the concentrations and
        // loads out of sight. They must stay in the grid, because Calcular_DBODQO reads 7 and 12
        // from it.
        for (int c = 0; c < 14; ++c)
            grdPolnt->setColWidth(c, lp[c]);
        Formatar_GradeTratamentos();
        const int lt[] = {600, 870, 855, 9045};
        for (int c = 0; c < 4; ++c)
            grdTratm->setColWidth(c, lt[c]);
    });
    trap([&] {
        // Without the counter raised, parking on row 0 would reach the selection handlers and
        // replace the remembered rows with 0, losing the position to which the user should return.
        // It is a counter rather than a flag, so guarded stretches can nest.
        ++preenchendo_;
        for (ui::FlexGrid* g : {grdDespj, grdPolnt, grdTratm}) {
            g->setRow(0);
            g->setColSel(g->Cols() - 1);
        }
        --preenchendo_;
    });
    trap([&] { Atualizar_Grades(); });
}

// Puts the option and the buttons back in step with gModo when the window becomes active. A mode
// with none of the three letters leaves them as they are.
void frminvntaguar::Form_Activate() {
    Trap trap;
    trap([&] {
        const QChar l = letraModo();
        if (l == QLatin1Char('D')) {
            Habilitar_Botoes(0);
            optOperacao[0]->setValue(true);
        } else if (l == QLatin1Char('P')) {
            optOperacao[1]->setValue(true);
            Habilitar_Botoes(1);
        } else if (l == QLatin1Char('T')) {
            Habilitar_Botoes(2);
            optOperacao[2]->setValue(true);
        }
    });
}

// Reloads the three grids, discharges first, because the other two queries take their key from the
// row selected in the discharge grid.
void frminvntaguar::Atualizar_Grades() {
    Trap trap;
    trap([&] {
        // A prefixed mode such as "AP" is accepted as it stands, so that coming back from altering
        // a parameter lands on the parameters again; an unknown or empty mode falls back to the
        // discharges.
        if (!mModos.contains(gModo)) gModo = QStringLiteral("D");
    });
    // A file put in place of, or taken from, the one the connection reads is taken first, as the
    // other lists do: its state is told once and no grid shows another file's rows.
    if (!trap([&] {
            if (gBanco) Exigir_Legivel(*gBanco);
        }))
        return;
    trap([&] { Exibir_Despejos(); });
    trap([&] { Exibir_Parametros(); });
    trap([&] { Exibir_Tratamentos(); });
    trap([&] {
        // Each display method above set the buttons for its own grid, the treatments last. They
        // are set once more here for the grid that gModo names, with D as the default.
        const QChar l = letraModo();
        const int i = l == QLatin1Char('P') ? 1 : l == QLatin1Char('T') ? 2 : 0;
        optOperacao[i]->setValue(true);
        Habilitar_Botoes(i);
    });
}

std::pair<qint32, qint32> frminvntaguar::despejoSelecionado() const {
    // The pair 0, 0 stands for no selection. Callers that must not act without a discharge test
    // temDespejo() themselves instead of relying on this value.
    if (!temDespejo()) return {0, 0};
    // The key is read back from the texts in columns 0 and 1 of the current row, so these two
    // columns must keep holding the code and the identifier.
    return {qint32(inteiro(grdDespj->TextMatrix(grdDespj->Row(), 0))),
            qint32(inteiro(grdDespj->TextMatrix(grdDespj->Row(), 1)))};
}

void frminvntaguar::reselecionar(ui::FlexGrid* grade, qint16& lembrada, bool pendente,
                                 const std::function<bool(int)>& casa, const std::function<void()>& limpar,
                                 const std::function<void()>& selChange) {
    // `lembrada` refers to one of the gLinha globals, so this correction persists. Row 0 is the
    // header and cannot be a remembered record.
    if (lembrada < 1) lembrada = 1;
    // Moves the selection and then calls the handler directly, so the dependent grids follow even
    // if setRow raises no event. If it did raise one, the second call finds the row already
    // remembered and returns. The scroll is skipped when the grid has no record to bring to the
    // top.
    const auto mover = [&](int linha) {
        grade->setRow(linha);
        if (grade->Rows() > 1) grade->setTopRow(linha);
        grade->setColSel(grade->Cols() - 1);
        selChange();
    };
    // A pending key, that of a record just saved, takes precedence over the remembered row,
    // because the record may have been sorted to another place.
    if (pendente) {
        for (int r = 1; r < grade->Rows(); ++r) {
            if (casa(r)) {
                mover(r);
                break;
            }
        }
        // The pending key is dropped whether or not a row matched, so a later refill does not jump
        // back to it. With no match, the row chosen by the fill stays selected.
        limpar();
    } else if (lembrada > 1) {
        // The remembered row can lie past the end after a deletion. With 5 remembered and 4
        // records the grid has 5 rows counting the header, so min(5, 4) selects row 4. A
        // remembered row of 1 needs no move, since the fill already selected it.
        mover(std::min<int>(lembrada, grade->Rows() - 1));
    }
}

// Fills the discharge grid and restores its selection. The number of discharges is counted apart,
// in mQtdDespejos, because the buttons and the two other grids decide by it.
void frminvntaguar::Exibir_Despejos() {
    Trap trap;
    const dao::Params memorial{chave(gNmuncp), Value(gNseqnc)};
    trap([&] {
        dao::Recordset rs = gBanco->OpenRecordset(
            QStringLiteral("SELECT count(*) AS nReg FROM AGUA WHERE NMUNCP = ? AND NSEQNC = ?"), memorial,
            dao::dbOpenSnapshot);
        mQtdDespejos = int(rs.Fields(0).toLongLong());
    });
    // Eleven fields are selected and the grid takes the first eight. The fifth is a NULL that
    // keeps the place of the discontinuous flow, computed row by row; the last three are not
    // displayed and stay readable by name for that computation.
    trap([&] {
        // Every discharge: a type or final disposal its dictionary lacks (an imported memorial's)
        // reads "Não Cadastrado".
        dao::Recordset rs = gBanco->OpenRecordset(
            QStringLiteral(
                "SELECT A.NPROCS, A.NPROCSIDENT, "
                "CASE WHEN NOT ") + proprios::kDespejos.sql(QStringLiteral("A.NPROCS")) +
                QStringLiteral(" THEN COALESCE(D.DDESPJ, 'Não Cadastrado') ELSE A.DDESPJ END, "
                "A.QVAZAO, NULL, A.QVAZAOLANCM, A.NDISPSFINAL, "
                "CASE WHEN A.NDISPSFINAL IS NULL THEN NULL ELSE COALESCE(F.DDISPSFINAL, 'Não Cadastrado') END, "
                "A.QDESCT, A.NPERDCLANCMDIA, A.QVAZAORECRC "
                "FROM AGUA A LEFT JOIN DICNRDISPSFINAL F ON F.NDISPSFINAL = A.NDISPSFINAL "
                "LEFT JOIN DICNRDESPJ D ON D.NDESPJ = A.NPROCS "
                "WHERE A.NMUNCP = ? AND A.NSEQNC = ? "
                "ORDER BY A.NPROCS, A.NPROCSIDENT"),
            memorial, dao::dbOpenSnapshot);
        ++preenchendo_;
        // The discontinuous flow as the discharge's derivation computes it.
        preencherGrade(grdDespj, rs, 8, [&](int r) {
            // The derivation asks for its columns by name through this callback, which answers
            // from the current record. A column it needs must therefore be in the SELECT above.
            const double descontinua = derivados::Vazao_Descontinua(derivados::Vazoes_Do_Despejo(
                [&](const char* coluna) { return rs.Fields(QString::fromLatin1(coluna)); }));
            // Overwrites column 4, which the fill has just written from the NULL placeholder.
            grdDespj->setTextMatrix(r, 4, rt::Str(Value(descontinua)));
        });
        --preenchendo_;
    });
    trap([&] { Habilitar_Botoes(0); });
    trap([&] { Formatar_GradeDespejos(); });
    trap([&] {
        // Code and identifier are both needed to find the saved discharge, as the same type can
        // occur several times in a memorial with different identifiers. The comparison is by text,
        // so the globals must hold the numbers as the grid writes them.
        reselecionar(
            grdDespj, gLinhaDespj, !gUltNprocs.isEmpty() && !gUltNprocsident.isEmpty(),
            [&](int r) {
                return grdDespj->TextMatrix(r, 0) == gUltNprocs && grdDespj->TextMatrix(r, 1) == gUltNprocsident;
            },
            [] {
                gUltNprocs.clear();
                gUltNprocsident.clear();
            },
            [this] { grdDespj_SelChange(); });
    });
}

// Shows the parameters of the selected discharge, then recomputes the ratios from the cells just
// written. It runs on a full refresh, on a change of discharge and after a parameter is deleted.
void frminvntaguar::Exibir_Parametros() {
    Trap trap;
    const auto [codigo, ident] = despejoSelecionado();
    const dao::Params chaveDespejo{chave(gNmuncp), Value(gNseqnc), chave(codigo), chave(ident)};
    trap([&] {
        // Zeroed before the query so that, with no discharges or with a failed count, the buttons
        // do not act on the number left by the discharge shown before.
        mQtdParametros = 0;
        if (mQtdDespejos > 0) {
            dao::Recordset rs = gBanco->OpenRecordset(
                QStringLiteral("SELECT count(*) AS Nreg FROM AGUAPOLNT WHERE NMUNCP = ? AND NSEQNC = ? "
                               "AND NPROCS = ? AND NPROCSIDENT = ?"),
                chaveDespejo, dao::dbOpenSnapshot);
            mQtdParametros = int(rs.Fields(0).toLongLong());
        }
    });
    trap([&] {
        // Emptying the grid and going to the header would otherwise count as a selection change
        // and set gLinhaPolnt to 0 before reselecionar can use it.
        ++preenchendo_;
        grdPolnt->setRedraw(false);
        grdPolnt->Clear();
        grdPolnt->setRows(1);
        grdPolnt->setRow(0);
        --preenchendo_;
        // The description: the dictionary's, else the own name stored with the code in the file.
        gSql = QStringLiteral(
            "SELECT P.NPOLNT, "
            "COALESCE(D.DPOLNTRESMD, (SELECT X.DPOLNT FROM AGUAPOLNT X WHERE X.NPOLNT = P.NPOLNT "
            "  ORDER BY X.DPOLNT IS NULL LIMIT 1), P.NPOLNT), "
            "P.IFORMAOBTNC, P.QCONCNBRUTA, P.ISINALCONCNBRUTA, P.QEXPNTCONCNBRUTA, "
            "CASE WHEN U1.CUNIDDMEDDA IS NULL THEN P.CUNIDDMEDDA ELSE U1.CSIGLAUNIDDMEDDA END, "
            "P.QCARGABRUTA, P.ISINALCARGABRUTA, P.QEXPNTCARGABRUTA, P.QCONCNFINAL, "
            "CASE WHEN U2.CUNIDDMEDDA IS NULL THEN P.CUNIDDMEDDA1 ELSE U2.CSIGLAUNIDDMEDDA END, "
            "P.ISINALCONCNFINAL, P.QEXPNTCONCNFINAL, P.QCARGAFINAL, P.ISINALCARGAFINAL, P.QEXPNTCARGAFINAL, "
            "P.PEFICNTRATM "
            "FROM AGUAPOLNT P LEFT JOIN DICNRPOLNT D ON D.NPOLNT = P.NPOLNT "
            "LEFT JOIN DICNRUNIDDMEDDA U1 ON U1.CUNIDDMEDDA = P.CUNIDDMEDDA "
            "LEFT JOIN DICNRUNIDDMEDDA U2 ON U2.CUNIDDMEDDA = P.CUNIDDMEDDA1 "
            "WHERE P.NMUNCP = ? AND P.NSEQNC = ? AND P.NPROCS = ? AND P.NPROCSIDENT = ? ORDER BY P.NPOLNT");
        // The left joins keep a parameter whose code or unit is missing from the dictionaries: its
        // row still appears, with the stored unit code in place of the symbol. An inner join would
        // hide it and leave the list short of the count above.
        dao::Recordset rs = gBanco->OpenRecordset(gSql, chaveDespejo, dao::dbOpenSnapshot);
        ++preenchendo_;
        int r = 0;
        for (; !rs.EOF_(); rs.MoveNext()) {
            grdPolnt->setRows(++r + 1);
            const auto f = [&](int i) { return rs.Fields(i); };
            // Eighteen fields become fourteen cells, because the four pairs of sign and exponent
            // are each joined into one: fields 8 and 9 go to cell 7, beside the raw load in cell
            // 6. Calcular_DBODQO relies on each load having its exponent in the next cell.
            const QStringList celulas{rt::Str(f(0)),  rt::Str(f(1)),  rt::Str(f(2)),
                                      rt::Str(f(3)),  expoente(f(4), f(5)),
                                      rt::Str(f(6)),  rt::Str(f(7)),  expoente(f(8), f(9)),
                                      rt::Str(f(10)), rt::Str(f(11)), expoente(f(12), f(13)),
                                      rt::Str(f(14)), expoente(f(15), f(16)), rt::Str(f(17))};
            for (int c = 0; c < 14; ++c)
                grdPolnt->setTextMatrix(r, c, celulas[c]);
        }
        if (r > 0) {
            grdPolnt->setRow(1);
            grdPolnt->setColSel(13);
        }
        grdPolnt->setRedraw(true);
        --preenchendo_;
    });
    // Has to follow the fill, since it takes the loads from the grid and not from the database.
    trap([&] { Calcular_DBODQO(); });
    trap([&] { Habilitar_Botoes(1); });
    // The titles are written again because the grid was cleared before being filled.
    trap([&] { Formatar_GradeParametros(); });
    trap([&] {
        if (gLinhaPolnt < 1) gLinhaPolnt = 1;
        // With no parameter listed the selection is left alone, and a pending gUltNpolnt is kept
        // instead of being cleared.
        if (grdPolnt->Rows() > 1)
            reselecionar(
                grdPolnt, gLinhaPolnt, !gUltNpolnt.isEmpty(),
                [&](int r) { return grdPolnt->TextMatrix(r, 0) == gUltNpolnt; }, [] { gUltNpolnt.clear(); },
                [this] { grdPolnt_SelChange(); });
    });
}

// Works from the texts of the parameter grid: the raw loads in column 6 and the final loads in
// column 11 of codes 106 and 107. Both boxes are emptied first, so a discharge without one of
// these parameters shows no ratio left from the previous one.
void frminvntaguar::Calcular_DBODQO() {
    Trap trap;
    trap([&] {
        txtqdbodqobruto->setText(QString());
        txtdbodqofinal->setText(QString());
        double dboBruta = 0, dboFinal = 0, dqoBruta = 0, dqoFinal = 0;
        // Rebuilds a load from its mantissa in column c and its exponent in column c + 1: "1,5"
        // with "+2" gives 150. A blank exponent reads as 0 and multiplies by 1.
        const auto valor = [this](int r, int c) {
            return Valor_Numerico(grdPolnt->TextMatrix(r, c)).toDouble() *
                   std::pow(10.0, rt::Val(grdPolnt->TextMatrix(r, c + 1)));
        };
        for (int r = 1; r < grdPolnt->Rows(); ++r) {
            const QString codigo = grdPolnt->TextMatrix(r, 0);
            if (codigo == QLatin1String("106")) {
                dboBruta = valor(r, 6);
                dboFinal = valor(r, 11);
            } else if (codigo == QLatin1String("107")) {
                dqoBruta = valor(r, 6);
                dqoFinal = valor(r, 11);
            }
        }
        // Both loads must be nonzero: this avoids a division by zero when 107 is absent, and
        // leaves the box blank instead of showing 0.00 when 106 is. With 150 over 300 the box
        // shows one half, to two decimals. Since final and raw loads are tested apart, one ratio
        // can appear without the other.
        if (dboFinal != 0 && dqoFinal != 0)
            txtdbodqofinal->setText(rt::Format(Value(dboFinal / dqoFinal), QStringLiteral("#0.00")));
        if (dboBruta != 0 && dqoBruta != 0)
            txtqdbodqobruto->setText(rt::Format(Value(dboBruta / dqoBruta), QStringLiteral("#0.00")));
    });
}

// Shows the treatment units of the selected discharge in the order of their sequence number. It
// follows the same steps as the parameters: count, fill, buttons, titles, selection.
void frminvntaguar::Exibir_Tratamentos() {
    Trap trap;
    const auto [codigo, ident] = despejoSelecionado();
    const dao::Params chaveDespejo{chave(gNmuncp), Value(gNseqnc), chave(codigo), chave(ident)};
    trap([&] {
        mQtdTratamentos = 0;
        if (mQtdDespejos > 0) {
            dao::Recordset rs = gBanco->OpenRecordset(
                QStringLiteral("SELECT count(*) AS nReg FROM AGUATRATM WHERE NMUNCP = ? AND NSEQNC = ? "
                               "AND NPROCS = ? AND NPROCSIDENT = ?"),
                chaveDespejo, dao::dbOpenSnapshot);
            mQtdTratamentos = int(rs.Fields(0).toLongLong());
        }
    });
    trap([&] {
        // Every treatment unit: one its dictionary lacks reads "Não Cadastrado".
        dao::Recordset rs = gBanco->OpenRecordset(
            QStringLiteral("SELECT DISTINCT T.NTRATM, T.NSEQNCTRATM, T.SREPTCTRATM, "
                           "CASE WHEN ") + proprios::kTratamentos.sql(QStringLiteral("T.NTRATM")) +
                           QStringLiteral(" THEN T.DTRATM ELSE COALESCE(D.DTRATM, 'Não Cadastrado') END "
                           "FROM AGUATRATM T LEFT JOIN DICNRTRATM D ON D.NTRATM = T.NTRATM "
                           "WHERE T.NMUNCP = ? AND T.NSEQNC = ? AND T.NPROCS = ? AND T.NPROCSIDENT = ? "
                           "ORDER BY T.NSEQNCTRATM"),
            chaveDespejo, dao::dbOpenSnapshot);
        ++preenchendo_;
        // The four selected fields are already in column order, so no callback is needed to finish
        // the rows.
        preencherGrade(grdTratm, rs, 4);
        --preenchendo_;
    });
    trap([&] { Habilitar_Botoes(2); });
    trap([&] { Formatar_GradeTratamentos(); });
    trap([&] {
        // Matching is on the unit's code alone. If the discharge has the same unit at several
        // places in the sequence, the first of those rows is selected.
        reselecionar(
            grdTratm, gLinhaTratm, !gUltNtratm.isEmpty(),
            [&](int r) { return grdTratm->TextMatrix(r, 0) == gUltNtratm; }, [] { gUltNtratm.clear(); },
            [this] { grdTratm_SelChange(); });
    });
}

void frminvntaguar::Formatar_GradeDespejos() {
    // The titles follow the field order of the SELECT in Exibir_Despejos; moving a column means
    // changing the query, the widths and the hints in grd_MouseMove too.
    const QStringList t{QStringLiteral("Código"),           QStringLiteral("Id."),
                        QStringLiteral("Descrição"),        QStringLiteral("Contínuo(m³/d)"),
                        QStringLiteral("Descontínuo(m³/d)"), QStringLiteral("Lançamento(m³/d)"),
                        QStringLiteral("Disp.Final"),       QStringLiteral("Descrição")};
    titular(grdDespj, t);
}

void frminvntaguar::Formatar_GradeParametros() {
    const QStringList t{QStringLiteral("Código"),      QStringLiteral("Descrição"),  QStringLiteral("Obtenção"),
                        QStringLiteral("Conc.Bruta"),  QStringLiteral("Exp."),       QStringLiteral("Unid."),
                        QStringLiteral("Carga Bruta"), QStringLiteral("Exp."),       QStringLiteral("Conc.Final"),
                        QStringLiteral("Unid."),       QStringLiteral("Exp."),       QStringLiteral("Carga Final"),
                        QStringLiteral("Exp."),        QStringLiteral("Efic.(%)")};
    titular(grdPolnt, t);
}

void frminvntaguar::Formatar_GradeTratamentos() {
    const QStringList t{QStringLiteral("Código"), QStringLiteral("Seqüência"), QStringLiteral("Repetição"),
                        QStringLiteral("Descrição")};
    titular(grdTratm, t);
}

// Sets Alterar and Excluir from the stored counts, so the count must be refreshed before the call.
// It leaves gModo alone, and it leaves Incluir alone as well, because an empty list is exactly
// where a first record is added.
void frminvntaguar::Habilitar_Botoes(int Index) {
    Trap trap;
    trap([&] {
        switch (Index) {
        case 0:
            // Having a discharge also opens the two dependent grids, whose rows have no meaning
            // without one.
            if (mQtdDespejos > 0) {
                cmdAltrr->setEnabled(true);
                cmdExclr->setEnabled(true);
                grdPolnt->setEnabled(true);
                grdTratm->setEnabled(true);
            } else {
                cmdAltrr->setEnabled(false);
                cmdExclr->setEnabled(false);
            }
            break;
        case 1:
            cmdAltrr->setEnabled(mQtdParametros > 0);
            cmdExclr->setEnabled(mQtdParametros > 0);
            break;
        case 2:
            cmdAltrr->setEnabled(mQtdTratamentos > 0);
            cmdExclr->setEnabled(mQtdTratamentos > 0);
            break;
        default:
            break;
        }
    });
}

// Makes one of the three grids the current one. The mode goes back to a plain letter here, so the
// prefix left by an entry window ("AP") does not outlive the user's choice.
void frminvntaguar::optOperacao_Click(int Index) {
    Trap trap;
    trap([&] { optOperacao[Index]->setValue(true); });
    trap([&] { Definir_Ajuda(this, Index == 1 ? kAjudaParametros : Index == 2 ? kAjudaTratamentos : kAjudaDespejos); });
    trap([&] { Habilitar_Botoes(Index); });
    trap([&] { gModo = Index == 1 ? QStringLiteral("P") : Index == 2 ? QStringLiteral("T") : QStringLiteral("D"); });
    trap([&] {
        ui::FlexGrid* g = Index == 1 ? grdPolnt : Index == 2 ? grdTratm : grdDespj;
        // The focus moves last, when gModo and the buttons already describe the grid that receives
        // it.
        focar(g);
    });
}

// Reloads parameters and treatments for the newly selected discharge. It is reached from the
// grid's event and directly from reselecionar, so it has to tolerate being called twice for one
// move.
void frminvntaguar::grdDespj_SelChange() {
    if (preenchendo_ > 0) return;
    Trap trap;
    trap([&] {
        // Stops repeated calls for the same row, including a sideways move between columns, from
        // querying the database again.
        if (grdDespj->Row() == gLinhaDespj) return;
        // Stored before the reload, so that an event raised meanwhile finds the row already known
        // and returns.
        gLinhaDespj = qint16(grdDespj->Row());
        Exibir_Parametros();
        Exibir_Tratamentos();
        // The two display methods have just set the buttons by their own counts; this returns them
        // to the discharges.
        Habilitar_Botoes(0);
    });
}

void frminvntaguar::grdPolnt_SelChange() {
    if (preenchendo_ > 0) return;
    Trap trap;
    trap([&] {
        if (grdPolnt->Row() == gLinhaPolnt) return;
        // Remembers the row so that a later refill can return to it. Nothing depends on the
        // selected parameter, hence no other grid is reloaded.
        gLinhaPolnt = qint16(grdPolnt->Row());
        Habilitar_Botoes(1);
    });
}

void frminvntaguar::grdTratm_SelChange() {
    if (preenchendo_ > 0) return;
    Trap trap;
    trap([&] {
        if (grdTratm->Row() == gLinhaTratm) return;
        // As with the parameters, the row is remembered and no other grid is touched.
        gLinhaTratm = qint16(grdTratm->Row());
        Habilitar_Botoes(2);
    });
}

// Enter acts as a double click on the discharge. Delete goes through the common button handler,
// which decides by gModo and not by this grid, so it relies on the mode having been set to D when
// the grid was chosen.
void frminvntaguar::grdDespj_KeyDown(int& KeyCode, int) {
    if (KeyCode == ui::vbKeyReturn)
        grdDespj_DblClick();
    else if (KeyCode == ui::vbKeyDelete)
        cmdExclr_Click();
}

void frminvntaguar::grd_MouseMove(ui::FlexGrid* grade) {
    const int c = grade->MouseCol();
    // Starts empty and is assigned even so, which removes the hint of the previous column when the
    // pointer moves to one that needs none.
    QString dica;
    if (grade == grdDespj) {
        if (c == 1) dica = QStringLiteral("Identificador");
        if (c == 6) dica = QStringLiteral("Disposição Final");
    } else if (grade == grdPolnt) {
        static const QMap<int, QString> dicas{{3, QStringLiteral("Concentração Bruta")},
                                              {5, QStringLiteral("Unidade de Medida de Concentração Bruta")},
                                              {7, QStringLiteral("Expoente da Carga Bruta")},
                                              {8, QStringLiteral("Concentração Final")},
                                              {9, QStringLiteral("Unidade de Medida de Concentração Final")},
                                              {10, QStringLiteral("Expoente da Concentração Final")},
                                              {12, QStringLiteral("Expoente da Carga Final")},
                                              {13, QStringLiteral("Eficiência")}};
        // value() returns an empty string for a column without an entry and, unlike operator[],
        // does not insert one into the shared map.
        dica = dicas.value(c);
    } else if (c == 2) {
        dica = QStringLiteral("Repetição do Sistema de Tratamento");
    }
    grade->setToolTipText(dica);
}

// ---------------------------------------------------------------- include, alter, delete

void frminvntaguar::mostrarEntrada(const QString& janela) {
    // Looked up before Unload and kept in a local, so nothing of this window is needed afterwards.
    // Callers that filled the entry window beforehand depend on Forms::get giving back that same
    // window.
    ui::Form* entrada = ui::Forms::get(janela);
    Unload();
    entrada->Show();
}

// Opens the entry window of the current grid in insertion mode. gModo is set before the window is
// shown, so that it is in place when the window loads.
void frminvntaguar::cmdInclr_Click() {
    Trap trap;
    ui::setMousePointer(ui::vbHourglass);
    const QChar l = letraModo();
    trap([&] {
        if (l == QLatin1Char('D')) {
            gModo = QStringLiteral("ID");
            mostrarEntrada(QStringLiteral("frminvntagua"));
        } else if (l == QLatin1Char('P') || l == QLatin1Char('T')) {
            // Parameters and treatment units belong to a discharge: none listed, nothing to open.
            if (mQtdDespejos <= 0 || !temDespejo()) {
                ui::MsgBox(l == QLatin1Char('P') ? QStringLiteral("Cadastrar Despejo para Parâmetro")
                                                 : QStringLiteral("Cadastrar Despejo para Tratamento"),
                           ui::vbCritical, kTitulo);
                // Leaves just the trapped step; execution continues after it, where the mouse
                // pointer is restored.
                return;
            }
            const bool parametro = l == QLatin1Char('P');
            Definir_Ajuda(this, parametro ? kAjudaParametros : kAjudaTratamentos);
            gModo = parametro ? QStringLiteral("IP") : QStringLiteral("IT");
            const QString nome = parametro ? QStringLiteral("frminvaguap") : QStringLiteral("frminvttrat");
            // The discharge is copied while this window and its selection still exist, that is,
            // before mostrarEntrada unloads it. The cast goes from the form to the interface it
            // also implements; if it fails, Copiar_Despejo receives null and does nothing.
            Copiar_Despejo(dynamic_cast<efluentes::RecebeDespejo*>(ui::Forms::get(nome)));
            mostrarEntrada(nome);
        }
    });
    ui::setMousePointer(ui::vbDefault);
}

// Altering and double-clicking share one path, so the checks for an empty list and the setting of
// the mode live in the double-click handlers alone.
void frminvntaguar::cmdAltrr_Click() {
    const QChar l = letraModo();
    if (l == QLatin1Char('D'))
        grdDespj_DblClick();
    else if (l == QLatin1Char('P'))
        grdPolnt_DblClick();
    else if (l == QLatin1Char('T'))
        grdTratm_DblClick();
}

namespace {

// The stored values of a discharge that the grid does not show, or nothing when its row is gone.
std::optional<dao::Recordset> lerDespejo(const QString& codigo, const QString& ident) {
    // Looks the row up by its full key, because the grid may be older than the database. When a
    // record is returned, the recordset stands on it and the caller can read the fields at once.
    dao::Recordset rs = gBanco->OpenRecordset(
        QStringLiteral("SELECT IMETDOVAZAO, NPERDCLANCMDIA, QDESCT, QDESCTHORA, DDISPSFINALCOMPM, QVAZAORECRC, "
                       "QVAZAOLANCM, QQ710, QEXPNTQ710 FROM AGUA WHERE NMUNCP = ? AND NSEQNC = ? AND NPROCS = ? "
                       "AND NPROCSIDENT = ?"),
        {Value(qint64(gNmuncp)), Value(gNseqnc), Value(inteiro(codigo)), Value(inteiro(ident))},
        dao::dbOpenSnapshot);
    if (rs.EOF_()) return std::nullopt;
    return rs;
}

void escrever(ui::TextBox* campo, const QString& texto) {
    // A window that lacks one of the boxes in CamposDespejo can leave it null and is skipped, so
    // one routine serves the three entry windows.
    if (campo) campo->setText(texto);
}

} // namespace

// Writes the discharge fields in the order the entry windows expect them (the disposal code
// selects its list entry in the discharge window).
static void escreverDespejo(const dao::Recordset& rs, ui::FlexGrid* g, const efluentes::CamposDespejo& c,
                            bool comDescricaoDisposicao) {
    // The values come from two sources: those the grid does not display come from the record,
    // while code, identifier, descriptions, continuous flow and disposal come from the selected
    // row. The grid must still be on the row that was read.
    const int r = g->Row();
    // Each stored value as its box shows it, so that an unchanged "OK" takes it back as it is.
    const auto mostrado = [&](const char* coluna) {
        return regras_despejo::Mostrado_Na_Caixa(coluna, rs.Fields(QLatin1String(coluna)));
    };
    escrever(c.txtimetdovazao, mostrado("IMETDOVAZAO"));
    escrever(c.txtnperdclancmdia, mostrado("NPERDCLANCMDIA"));
    escrever(c.txtqdescthora, mostrado("QDESCTHORA"));
    escrever(c.txtddispsfinalcompm, mostrado("DDISPSFINALCOMPM"));
    escrever(c.txtqvazaorecrc, mostrado("QVAZAORECRC"));
    escrever(c.txtqvazaolancm, Tratar_Nulo(rs.Fields(QStringLiteral("QVAZAOLANCM"))));
    escrever(c.txtq710, Tratar_Nulo(rs.Fields(QStringLiteral("QQ710"))));
    escrever(c.txtqexpntq710, Tratar_Nulo(rs.Fields(QStringLiteral("QEXPNTQ710"))));
    escrever(c.txtnprocs, g->TextMatrix(r, 0));
    escrever(c.txtnprocsident, g->TextMatrix(r, 1));
    escrever(c.txtdprocs, g->TextMatrix(r, 2));
    // A continuous flow of 0 is written as an empty box, while a cell with "12" is copied as it
    // stands.
    escrever(c.txtqvazao, g->TextMatrix(r, 3) == QLatin1String("0") ? QString() : g->TextMatrix(r, 3));
    escrever(c.txtqdesct, mostrado("QDESCT"));
    escrever(c.txtndispsfinal, g->TextMatrix(r, 6));
    // The discharge window is called with false, since there the code written just before selects
    // the description; the parameter and treatment windows are called with true and receive the
    // text itself.
    if (comDescricaoDisposicao) escrever(c.txtddispsresmdfinal, g->TextMatrix(r, 7));
}

// Fills the discharge boxes of another entry window from the selected row. A null window, no
// selection or a row no longer in the database leaves the boxes untouched.
void frminvntaguar::Copiar_Despejo(efluentes::RecebeDespejo* janela) {
    Trap trap;
    trap([&] {
        if (!janela || !temDespejo()) return;
        const auto rs = lerDespejo(grdDespj->TextMatrix(grdDespj->Row(), 0), grdDespj->TextMatrix(grdDespj->Row(), 1));
        if (rs) escreverDespejo(*rs, grdDespj, janela->camposDespejo(), true);
    });
}

void frminvntaguar::grdDespj_DblClick() {
    Trap trap;
    ui::setMousePointer(ui::vbHourglass);
    // Remembered before the window unloads, so that reopening it can return to this discharge.
    trap([&] { gLinhaDespj = qint16(grdDespj->Row()); });
    trap([&] {
        // With nothing to alter, a double click begins the insertion of a discharge instead of
        // being ignored.
        if (mQtdDespejos <= 0 || !temDespejo()) {
            gModo = QStringLiteral("ID");
            mostrarEntrada(QStringLiteral("frminvntagua"));
            return;
        }
        gModo = QStringLiteral("AD");
        const auto rs = lerDespejo(grdDespj->TextMatrix(grdDespj->Row(), 0), grdDespj->TextMatrix(grdDespj->Row(), 1));
        auto* entrada = qobject_cast<frminvntagua*>(ui::Forms::get(QStringLiteral("frminvntagua")));
        if (rs && entrada) {
            escreverDespejo(*rs, grdDespj, entrada->camposDespejo(), false);
            const double codigo = Numero_Inicial(entrada->txtnprocs->Text());
            // An own type has a name typed by the user, so its description is opened for editing.
            // For the other types it comes from the dictionary and is left as the entry window set
            // it.
            if (proprios::kDespejos.contem(codigo)) {
                // The panel is enabled along with the box, because in Qt a child of a disabled
                // widget stays disabled whatever its own setting.
                entrada->pnlDPROCS->setEnabled(true);
                entrada->txtdprocs->setEnabled(true);
                focar(entrada->txtdprocs);
            }
        }
        mostrarEntrada(QStringLiteral("frminvntagua"));
    });
    ui::setMousePointer(ui::vbDefault);
}

// Opens the selected parameter for altering, or a new one when the discharge has none. Unlike the
// discharge grid, it refuses when there is no discharge, as a parameter has to belong to one.
void frminvntaguar::grdPolnt_DblClick() {
    Trap trap;
    ui::setMousePointer(ui::vbHourglass);
    trap([&] { gLinhaPolnt = qint16(grdPolnt->Row()); });
    trap([&] {
        if (mQtdDespejos <= 0 || !temDespejo()) {
            ui::MsgBox(QStringLiteral("Cadastrar Despejo para Parâmetro"), ui::vbCritical, kTitulo);
            return;
        }
        // The count and the row are both tested: even with parameters stored, row 0 is the header
        // and holds no code to look up, so that case also becomes an insertion.
        const bool incluir = mQtdParametros <= 0 || grdPolnt->Row() < 1;
        gModo = incluir ? QStringLiteral("IP") : QStringLiteral("AP");
        auto* p = qobject_cast<frminvaguap*>(ui::Forms::get(QStringLiteral("frminvaguap")));
        Copiar_Despejo(p);
        if (!incluir) {
            const QString codigo = grdPolnt->TextMatrix(grdPolnt->Row(), 0);
            // Read again from the table because the grid merges each sign with its exponent and
            // may show the unit's symbol, whereas the entry window has a separate box for each of
            // these. An own parameter takes its stored name, the rest take the dictionary's.
            dao::Recordset rs = gBanco->OpenRecordset(
                QStringLiteral("SELECT P.*, CASE WHEN ") + proprios::kParametros.sql(QStringLiteral("P.NPOLNT")) +
                    QStringLiteral(" THEN P.DPOLNT ELSE D.DPOLNTRESMD END AS DESCR, "
                               "U1.CSIGLAUNIDDMEDDA AS SIGLA, U2.CSIGLAUNIDDMEDDA AS SIGLA1 "
                               "FROM AGUAPOLNT P LEFT JOIN DICNRPOLNT D ON D.NPOLNT = P.NPOLNT "
                               "LEFT JOIN DICNRUNIDDMEDDA U1 ON U1.CUNIDDMEDDA = P.CUNIDDMEDDA "
                               "LEFT JOIN DICNRUNIDDMEDDA U2 ON U2.CUNIDDMEDDA = P.CUNIDDMEDDA1 "
                               "WHERE P.NMUNCP = ? AND P.NSEQNC = ? AND P.NPROCS = ? AND P.NPROCSIDENT = ? "
                               "AND P.NPOLNT = ?"),
                {chave(gNmuncp), Value(gNseqnc), chave(despejoSelecionado().first),
                 chave(despejoSelecionado().second), Value(inteiro(codigo))},
                dao::dbOpenSnapshot);
            if (!rs.EOF_()) {
                const auto f = [&](const char* n) { return Tratar_Nulo(rs.Fields(QLatin1String(n))); };
                p->txtnpolnt->setText(rt::Str(rs.Fields(QStringLiteral("NPOLNT"))));
                p->txtdpolntresmd->setText(rs.Fields(QStringLiteral("DESCR")).toString());
                p->txtqconcnbruta->setText(f("QCONCNBRUTA"));
                p->TXTISINALCONCNBRUTA->setText(f("ISINALCONCNBRUTA"));
                p->TXTQEXPNTCONCNBRUTA->setText(f("QEXPNTCONCNBRUTA"));
                p->TXTCUNIDDMEDDA->setText(f("CUNIDDMEDDA"));
                p->TXTCUNIDDMEDDA1->setText(f("CUNIDDMEDDA1"));
                p->TXTQCARGABRUTA->setText(f("QCARGABRUTA"));
                p->TXTISINALCARGABRUTA->setText(f("ISINALCARGABRUTA"));
                p->TXTQEXPNTCARGABRUTA->setText(f("QEXPNTCARGABRUTA"));
                p->TXTQCONCNFINAL->setText(f("QCONCNFINAL"));
                p->TXTISINALCONCNFINAL->setText(f("ISINALCONCNFINAL"));
                p->TXTQEXPNTCONCNFINAL->setText(f("QEXPNTCONCNFINAL"));
                p->TXTQCARGAFINAL->setText(f("QCARGAFINAL"));
                p->TXTISINALCARGAFINAL->setText(f("ISINALCARGAFINAL"));
                p->TXTQEXPNTCARGAFINAL->setText(f("QEXPNTCARGAFINAL"));
                p->txttotalefici->setText(f("PEFICNTRATM"));
                // The name of an own parameter is editable, so its panel and its box are opened
                // together, as is done for an own type of discharge.
                if (proprios::kParametros.contem(Numero_Inicial(p->txtnpolnt->Text()))) {
                    p->pnldpolnt->setEnabled(true);
                    p->txtdpolntresmd->setEnabled(true);
                }
                // The symbol is written only when the parameter has a unit code and the dictionary
                // has a symbol for it; otherwise the symbol box keeps what it already held.
                if (!p->TXTCUNIDDMEDDA->Text().isEmpty() && !rs.Fields(QStringLiteral("SIGLA")).toString().isEmpty())
                    p->TXTSIGLA->setText(rs.Fields(QStringLiteral("SIGLA")).toString());
                if (!p->TXTCUNIDDMEDDA1->Text().isEmpty() && !rs.Fields(QStringLiteral("SIGLA1")).toString().isEmpty())
                    p->TXTSIGLA1->setText(rs.Fields(QStringLiteral("SIGLA1")).toString());
                // The stored letter, chosen as its list shows it (a letter the list lacks as it is).
                const QString letra = rs.Fields(QStringLiteral("IFORMAOBTNC")).toString();
                const QString forma = caixas::Mostrado_Do_Codigo(frminvaguap::formaDeclarada(), letra);
                // A blank letter leaves the list without a choice from here. A letter that the
                // declaration does not know is shown raw, so the stored value stays visible
                // instead of being lost: with no text found for it, `forma` is empty and `letra`
                // is used.
                if (!Texto_Em_Branco(letra)) Mostrar_Guardado(p->cboiformaobtnc, forma.isEmpty() ? letra : forma);
            }
        }
        // Comes after the last reading of the grids; from here on the work goes through the
        // pointer to the entry window alone.
        Unload();
        Definir_Ajuda(p, kAjudaParametros);
        p->Show();
    });
    ui::setMousePointer(ui::vbDefault);
}

// Same course as for the parameters, except that the four values of a treatment unit are all in
// the grid, so no second query is made.
void frminvntaguar::grdTratm_DblClick() {
    Trap trap;
    ui::setMousePointer(ui::vbHourglass);
    trap([&] { gLinhaTratm = qint16(grdTratm->Row()); });
    trap([&] {
        if (mQtdDespejos <= 0 || !temDespejo()) {
            ui::MsgBox(QStringLiteral("Cadastrar Despejo para Tratamento"), ui::vbCritical, kTitulo);
            return;
        }
        const bool incluir = mQtdTratamentos <= 0 || grdTratm->Row() < 1;
        gModo = incluir ? QStringLiteral("IT") : QStringLiteral("AT");
        auto* t = qobject_cast<frminvttrat*>(ui::Forms::get(QStringLiteral("frminvttrat")));
        Copiar_Despejo(t);
        if (!incluir) {
            const int r = grdTratm->Row();
            t->txtNTRATM->setText(grdTratm->TextMatrix(r, 0));
            t->TXTNSEQNCTRATM->setText(grdTratm->TextMatrix(r, 1));
            t->TXTSREPTCTRATM->setText(grdTratm->TextMatrix(r, 2));
            t->txtDTRATM->setText(grdTratm->TextMatrix(r, 3));
            // For an own unit the description is the user's text, so the box and the panel around
            // it are enabled and given the focus.
            if (proprios::kTratamentos.contem(Numero_Inicial(t->txtNTRATM->Text()))) {
                t->txtDTRATM->setEnabled(true);
                t->Panel3D1->setEnabled(true);
                focar(t->txtDTRATM);
            }
        }
        Unload();
        Definir_Ajuda(t, kAjudaTratamentos);
        t->Show();
    });
    ui::setMousePointer(ui::vbDefault);
}

// Deletes the selected record of the current grid after confirmation. The checks run first and
// without messages, the sewage refusal next, then the question, the deletion and the refresh of
// whatever depended on the record.
void frminvntaguar::cmdExclr_Click() {
    Trap trap;
    const QChar l = letraModo();
    if (l != QLatin1Char('D') && l != QLatin1Char('P') && l != QLatin1Char('T')) return;
    // Nothing is selected to delete.
    if (mQtdDespejos <= 0 || !temDespejo()) return;
    // The row test excludes the header, from which no parameter code could be read.
    if (l == QLatin1Char('P') && (mQtdParametros <= 0 || grdPolnt->Row() < 1)) return;
    if (l == QLatin1Char('T') && (mQtdTratamentos <= 0 || grdTratm->Row() < 1)) return;
    ui::setMousePointer(ui::vbHourglass);
    const auto [codigo, ident] = despejoSelecionado();
    // The order of these four values must match the placeholders in `onde`, which all the
    // deletions below reuse; a further condition is appended at the end of both.
    const dao::Params chaveDespejo{chave(gNmuncp), Value(gNseqnc), chave(codigo), chave(ident)};
    const QString onde = QStringLiteral(" WHERE NMUNCP = ? AND NSEQNC = ? AND NPROCS = ? AND NPROCSIDENT = ?");
    // The sanitary sewage is refused before anything is asked.
    if (l == QLatin1Char('D') && codigo == 999901) {
        ui::MsgBox(kEsgoto, ui::vbCritical, kTitulo);
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    QString pergunta;
    if (l == QLatin1Char('D'))
        pergunta = QStringLiteral("Confirma a exclusão do Despejo selecionado,\rjuntamente com todos os seus "
                                  "Parâmetros e Tratamentos ?");
    else if (l == QLatin1Char('P'))
        pergunta = QStringLiteral("Confirma a exclusão do Parâmetro selecionado ?");
    else
        pergunta = QStringLiteral("Confirma a exclusão do Tratamento selecionado ?");
    // The second button, No, is the default, so pressing Enter by reflex does not delete anything.
    if (ui::MsgBox(pergunta, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kTitulo) != ui::vbYes) {
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    QString levados; // rows no window shows that named the discharge, gone with it
    const bool ok = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
        if (l == QLatin1Char('D')) {
            // What refers to the discharge goes before the discharge itself: first the rows no
            // window shows, then parameters and treatments. The text returned is added to the
            // final message, so the user learns what else was removed.
            levados = referencias::Excluir_Ocultos(QStringLiteral("AGUA"), gNmuncp, gNseqnc,
                                                   {{"NPROCS", chave(codigo)}, {"NPROCSIDENT", chave(ident)}});
            // A discharge without parameters or treatment units is normal, so these two use
            // Executar, whereas the selected record goes through Executar_Exigido.
            Executar(QStringLiteral("DELETE FROM AGUAPOLNT") + onde, chaveDespejo);
            Executar(QStringLiteral("DELETE FROM AGUATRATM") + onde, chaveDespejo);
            Executar_Exigido(QStringLiteral("DELETE FROM AGUA") + onde, chaveDespejo);
        } else if (l == QLatin1Char('P')) {
            Executar_Exigido(QStringLiteral("DELETE FROM AGUAPOLNT") + onde + QStringLiteral(" AND NPOLNT = ?"),
                             chaveDespejo + dao::Params{Value(inteiro(grdPolnt->TextMatrix(grdPolnt->Row(), 0)))});
        } else {
            const int r = grdTratm->Row();
            // The sequence number is part of the condition because one unit can appear more than
            // once in the same discharge; with the code alone, its other occurrences would be
            // deleted too.
            Executar_Exigido(QStringLiteral("DELETE FROM AGUATRATM") + onde +
                                 QStringLiteral(" AND NTRATM = ? AND NSEQNCTRATM = ?"),
                             chaveDespejo + dao::Params{Value(inteiro(grdTratm->TextMatrix(r, 0))),
                                                        Value(inteiro(grdTratm->TextMatrix(r, 1)))});
        }
    });
    if (!ok) return;
    ui::MsgBox(QStringLiteral("Excluído com Sucesso") + levados, ui::vbInformation, kTitulo);
    // The refresh covers what the deletion affected: another discharge becomes current, so the
    // three grids are reloaded. Removing a parameter reloads its own grid and with it the DBO/DQO
    // ratios; removing a treatment reloads just the treatments.
    if (l == QLatin1Char('D'))
        Atualizar_Grades();
    else if (l == QLatin1Char('P'))
        Exibir_Parametros();
    else
        Exibir_Tratamentos();
    ui::setMousePointer(ui::vbDefault);
}

// Goes forward to the next window of the memorial. This window is unloaded on the way, so its
// position survives only in the globals.
void frminvntaguar::cmdContn_Click() {
    Trap trap;
    ui::setMousePointer(ui::vbHourglass);
    trap([&] { mostrarEntrada(QStringLiteral("frmEntrg")); });
    ui::setMousePointer(ui::vbDefault);
}

// Goes back to the water balance window by the same route; gModo is not changed, so returning here
// opens on the same grid.
void frminvntaguar::cmdVoltr_Click() {
    Trap trap;
    ui::setMousePointer(ui::vbHourglass);
    trap([&] { mostrarEntrada(QStringLiteral("frmBalancHidrc")); });
    ui::setMousePointer(ui::vbDefault);
}
