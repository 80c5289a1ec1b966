/*
 * Lists the processes of a memorial's chimney and the control equipment of the selected process,
 * and includes, alters or deletes them. A hidden chimney grid drives the process grid, whose
 * current row drives the equipment grid; a counter holds back the row-change handlers while a grid
 * is being filled. To include or alter, the mode goes into gModo first, then the selected row is
 * copied into the entry window's boxes, and then this window unloads and the other shows. Row
 * positions and the last keys stay in globals, so the selection can be restored on the next load.
 */
#include "air/frmFontesPolucArConsl.h"

#include "air/comum.h"
#include "air/frmFontesPolucAr.h"
#include "core/caixas.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/proprios.h"
#include "core/situacao.h"
#include "core/utilitarios.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"

#include <QFont>

#include <QEvent>

using namespace air;

namespace {

// A user-defined process has a code above this; a user-defined machine, a source code above
// kFonteLimite; a user-defined material, a material code above kMaterialLimite.
constexpr qint64 kProcessoLimite = proprios::kProcessos.limite;
constexpr qint64 kFonteLimite = proprios::kMaquinas.limite;
constexpr qint64 kMaterialLimite = proprios::kMateriais.limite;

// The descriptions of a process row: an own process (code above kProcessoLimite) its stored one,
// else the dictionary's; a machine of a memorial (source code above kFonteLimite) its description
// there, this memorial's first, else the source dictionary's. A code neither has (an imported
// memorial's) reads "Não Cadastrado", so that every process of the memorial is listed.
const QString kDescricaoProcesso = QStringLiteral(
    "CASE WHEN AR.NPROCS > %1 THEN AR.DPROCS "
    "ELSE COALESCE(DICNRPROCS.DPROCSRESMD, 'Não Cadastrado') END").arg(kProcessoLimite);
// LIMIT 1 keeps each subquery to a single value. As subqueries rather than joins, they also keep a
// machine stored for several memorials from repeating the process row.
const QString kDescricaoFonte = QStringLiteral(
    "CASE WHEN AR.CFONTE > %1 THEN COALESCE((SELECT M.DFONTE FROM MAQNAEQUPM M WHERE M.CFONTE = AR.CFONTE "
    "AND M.NMUNCP = AR.NMUNCP AND M.NSEQNC = AR.NSEQNC LIMIT 1), "
    "(SELECT M.DFONTE FROM MAQNAEQUPM M WHERE M.CFONTE = AR.CFONTE LIMIT 1), 'Não Cadastrado') "
    "ELSE COALESCE(DICNRFONTE.DFONTERESMD, 'Não Cadastrado') END").arg(kFonteLimite);
// Left joins, so a process or source code without a dictionary row stays in the result with a Null
// description, which the CASE texts above replace. An inner join would drop such processes from
// the list. The text refers to AR, so it has to follow a FROM that names it.
const QString kDicionariosProcesso = QStringLiteral(
    "LEFT JOIN DICNRPROCS ON AR.NPROCS = DICNRPROCS.NPROCS "
    "LEFT JOIN DICNRFONTE ON AR.CFONTE = DICNRFONTE.CFONTE ");

// The processes of one chimney.
QString sqlProcessos() {
    // The eight columns stand in the order of the grid's columns 0 to 7, and other methods read
    // them by position: 0, 1 and 3 (process, identifier, source) form the key of a row. ORDER BY 3
    // is the description as shown, in PTBR collation, then 2, the identifier. The parameters are
    // the memorial's three key values and then the chimney number.
    return QStringLiteral("SELECT AR.NPROCS, AR.NPROCSIDENT, ") + kDescricaoProcesso +
           QStringLiteral(" AS DPROCS, AR.CFONTE, ") + kDescricaoFonte +
           QStringLiteral(" AS DFONTE, AR.QFONTE, AR.QCAPCD, DICNRUNIDDMEDDA.CSIGLAUNIDDMEDDA FROM AR ") +
           kDicionariosProcesso +
           QStringLiteral("LEFT JOIN DICNRUNIDDMEDDA ON AR.CUNIDDMEDDA = DICNRUNIDDMEDDA.CUNIDDMEDDA "
                          "WHERE AR.NMUNCP = ? AND AR.NSEQNC = ? AND AR.AINFRM = ? AND AR.NCHAMNIDENT = ? "
                          "ORDER BY 3 COLLATE PTBR, 2");
}

// The whole process row with the descriptions of its process, source and material. A material
// neither table has (an imported memorial's code, a 0) hands the process over with an empty
// description.
QString sqlProcesso() {
    // Takes seven parameters: the memorial's three, the chimney, the process, its identifier and
    // the source. The inner join with ARCHAMN means that a process whose chimney row is gone gives
    // no row at all. The .arg below fills the %1 of its own literal; the two description texts
    // come with theirs already filled in.
    return QStringLiteral("SELECT AR.NPROCS, AR.NPROCSIDENT, ") + kDescricaoProcesso +
           QStringLiteral(" AS DPROCS, AR.CFONTE, ") + kDescricaoFonte +
           QStringLiteral(
               " AS DFONTERESMD, AR.QCAPCD, AR.CUNIDDMEDDA, AR.QFONTE, AR.CMATRIPRIMA, "
               "CASE WHEN AR.CMATRIPRIMA > %1 THEN COALESCE((SELECT P.DMATRIPRIMA FROM MATRIPRIMAPRODT P "
               "WHERE P.CMATRIPRIMA = AR.CMATRIPRIMA AND P.NMUNCP = AR.NMUNCP AND P.NSEQNC = AR.NSEQNC LIMIT 1), "
               "(SELECT P.DMATRIPRIMA FROM MATRIPRIMAPRODT P WHERE P.CMATRIPRIMA = AR.CMATRIPRIMA LIMIT 1)) "
               "ELSE DICNRMATRIPRIMA.DMATRIPRIMARESMD END AS DMATRIPRIMARESMD, "
               "AR.QMATRIPRIMA, AR.CUNIDDMEDDA1, AR.QTEORS, AR.QHORADIA, AR.QDIAANO FROM ARCHAMN INNER JOIN AR "
               "ON ARCHAMN.NMUNCP = AR.NMUNCP AND ARCHAMN.NSEQNC = AR.NSEQNC AND ARCHAMN.AINFRM = AR.AINFRM "
               "AND ARCHAMN.NCHAMNIDENT = AR.NCHAMNIDENT ")
               .arg(kMaterialLimite) +
           kDicionariosProcesso +
           QStringLiteral("LEFT JOIN DICNRMATRIPRIMA ON AR.CMATRIPRIMA = DICNRMATRIPRIMA.CMATRIPRIMA "
                          "WHERE AR.NMUNCP = ? AND AR.NSEQNC = ? AND AR.AINFRM = ? AND AR.NCHAMNIDENT = ? "
                          "AND AR.NPROCS = ? AND AR.NPROCSIDENT = ? AND AR.CFONTE = ?");
}

// A column copied to a field: its plain text ("" for Null).
// A process's stored value as its box shows it (the declared box's way where it has one), so that
// the unchanged "OK" takes it back as stored.
QString texto(const dao::Recordset& rs, const char* coluna) {
    const Value v = rs.Fields(QLatin1String(coluna));
    // The declared box is looked up under the name the column has in the query's result, so an
    // alias such as DFONTERESMD is searched as that alias. A column with no declared box falls
    // through to its plain text.
    if (const caixas::Caixa* c = caixas::Da_Coluna(QStringLiteral("AR"), QLatin1String(coluna)))
        return caixas::Mostrar(*c, v);
    return v.toString();
}

// The symbol of a unit, or nothing when the dictionary has no row for it.
std::optional<QString> siglaUnidade(const QString& codigo) {
    // Sets the shared gSql, so a caller must not count on its own text still being there
    // afterwards.
    gSql = QStringLiteral("SELECT CSIGLAUNIDDMEDDA FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ?");
    dao::Recordset rs = gBanco->OpenRecordset(gSql, {Value(numero(codigo))}, dao::dbOpenSnapshot);
    // No row is told apart from an empty symbol: on nothing the callers leave the symbol box as it
    // is, while an empty symbol is written to it.
    if (rs.EOF_()) return std::nullopt;
    return rs.Fields(0).toString();
}

} // namespace

frmFontesPolucArConsl::frmFontesPolucArConsl()
    : ui::Form(QStringLiteral("frmFontesPolucArConsl"), /*mdiChild=*/true) {
    // The controls must exist before the events are connected, since ligarEventos uses their
    // pointers directly.
    prepararJanela(this);
    criarControles();
    ligarEventos();
}

// Builds the controls at fixed places in twips. The column counts given to the grids must agree
// with the queries that fill them: eight for the processes, five for the equipment and seven for
// the chimneys.
void frmFontesPolucArConsl::criarControles() {
    fraCbclh = new ui::Frame(this, QStringLiteral("fraCbclh"));
    fraCbclh->setFlat(true);
    place(fraCbclh, 922, 0, 9870, 240);
    // The header boxes are for display: locked against typing and without a focus policy, so
    // neither Tab nor a click stops on them.
    const auto cabecalho = [this](const char* nome, int left, int width) {
        auto* t = new ui::TextBox(fraCbclh, QLatin1String(nome));
        place(t, left, 0, width, 240);
        t->setLocked(true);
        t->setFocusPolicy(Qt::NoFocus);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        t->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
        return t;
    };
    txtVTQ = cabecalho("txtVTQ", 0, 900);
    txtRazaoSocil = cabecalho("txtRazaoSocil", 1000, 7470);
    txtAinfrm = cabecalho("txtAinfrm", 8600, 1155);

    fraECP = new ui::Frame(this, QStringLiteral("fraECP"), QStringLiteral("Processos"));
    place(fraECP, 600, 405, 10500, 5000);
    // Qt sends mouse moves without a pressed button only to a widget that tracks the mouse. Both
    // this and the event filter are needed for the tooltip set in eventFilter.
    fraECP->setMouseTracking(true);
    fraECP->installEventFilter(this);
    fgrProces = new ui::FlexGrid(fraECP, QStringLiteral("fgrProces"));
    place(fgrProces, 150, 240, 10230, 2000);
    fgrProces->setCols(8);
    // The one row is the heading. With no process loaded the grid still has row 0, which is why
    // row 0 means "nothing selected" throughout this window.
    fgrProces->setRows(1);
    fgrProces->setSelectionMode(ui::flexSelectionByRow);
    Frame2 = new ui::Frame(fraECP, QStringLiteral("Frame2"),
                           QStringLiteral("Equipamento de Controle de Poluição"));
    place(Frame2, 135, 2500, 10300, 2000);
    fgrProcesECP = new ui::FlexGrid(Frame2, QStringLiteral("fgrProcesECP"));
    place(fgrProcesECP, 75, 210, 10200, 1800);
    fgrProcesECP->setCols(5);
    fgrProcesECP->setRows(1);
    fgrProcesECP->setSelectionMode(ui::flexSelectionByRow);

    // Unlike the two visible grids, this hidden one has no heading row: its row 0 is a chimney,
    // and Rows() of 0 means the memorial has none. It holds the current chimney for the queries
    // below.
    fgrCham = new ui::FlexGrid(this, QStringLiteral("fgrCham"));
    fgrCham->setFixedRows(0);
    fgrCham->setCols(7);
    fgrCham->setRows(0);
    fgrCham->setVisible(false);

    Frame3 = new ui::Frame(this, QStringLiteral("Frame3"));
    place(Frame3, 100, 6600, 3405, 780);
    // Slots 2 and 4 of the array are the ones filled. The same numbers come back from nivel() and
    // are passed to optOperacao_Click, so the three have to change together.
    optOperacao[2] = new ui::OptionButton(Frame3, QStringLiteral("optOperacao"), QStringLiteral("Processos"));
    optOperacao[2]->setIndex(2);
    place(optOperacao[2], 500, 0, 1080, 300);
    optOperacao[4] = new ui::OptionButton(Frame3, QStringLiteral("optOperacao"), QStringLiteral("ECP"));
    optOperacao[4]->setIndex(4);
    place(optOperacao[4], 2000, 0, 720, 300);
    cmdIncluir = new ui::CommandButton(Frame3, QStringLiteral("cmdIncluir"), QStringLiteral("&Incluir"));
    place(cmdIncluir, 150, 300, 870, 345);
    cmdAlterar = new ui::CommandButton(Frame3, QStringLiteral("cmdAlterar"), QStringLiteral("&Alterar"));
    place(cmdAlterar, 1260, 300, 870, 345);
    cmdExcluir = new ui::CommandButton(Frame3, QStringLiteral("cmdExcluir"), QStringLiteral("&Excluir"));
    place(cmdExcluir, 2370, 300, 870, 345);

    Frame4 = new ui::Frame(this, QStringLiteral("Frame4"), QStringLiteral("Operação"));
    place(Frame4, 9225, 6600, 2400, 780);
    cmdVoltar = new ui::CommandButton(Frame4, QStringLiteral("cmdVoltar"), QStringLiteral("&Voltar"));
    place(cmdVoltar, 200, 300, 870, 345);
    cmdContinuar =
        new ui::CommandButton(Frame4, QStringLiteral("cmdContinuar"), QStringLiteral("&Continuar"));
    place(cmdContinuar, 1305, 300, 870, 345);

    // "&Continuar" first in the tab order, "&Voltar" second.
    const QList<QWidget*> ordem{cmdContinuar,   cmdVoltar,  fgrProces,  fgrProcesECP, optOperacao[2],
                                optOperacao[4], cmdIncluir, cmdAlterar, cmdExcluir};
    // Qt builds the tab order from pairs, so the chain is set from first to last, each widget
    // following the one just placed.
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

// The equipment grid has no row-change handler because nothing else depends on its current row.
// The chimney and process grids have one, since a new row there means another list below.
void frmFontesPolucArConsl::ligarEventos() {
    for (int i : {2, 4})
        connect(optOperacao[i], &ui::OptionButton::Click, this, [this, i] { optOperacao_Click(i); });
    // The counter is tested here and not inside the handlers. A reload can therefore keep the
    // signals quiet while it fills a grid and then call the handler directly, once.
    connect(fgrCham, &ui::FlexGrid::RowColChange, this, [this] {
        if (!carregando_) fgrCham_RowColChange();
    });
    connect(fgrProces, &ui::FlexGrid::RowColChange, this, [this] {
        if (!carregando_) fgrProces_RowColChange();
    });
    connect(fgrProces, &ui::FlexGrid::Click, this, [this] { fgrProces_Click(); });
    connect(fgrProcesECP, &ui::FlexGrid::Click, this, [this] { fgrProcesECP_Click(); });
    connect(fgrProces, &ui::FlexGrid::DblClick, this, [this] { fgrProces_DblClick(); });
    connect(fgrProcesECP, &ui::FlexGrid::DblClick, this, [this] { fgrProcesECP_DblClick(); });
    connect(fgrProces, &ui::FlexGrid::MouseMove, this, [this](int, int, int, int) { fgrProces_MouseMove(); });
    connect(fgrProcesECP, &ui::FlexGrid::MouseMove, this,
            [this](int, int, int, int) { fgrProcesECP_MouseMove(); });
    connect(cmdIncluir, &ui::CommandButton::Click, this, [this] { cmdIncluir_Click(); });
    connect(cmdAlterar, &ui::CommandButton::Click, this, [this] { cmdAlterar_Click(); });
    connect(cmdExcluir, &ui::CommandButton::Click, this, [this] { cmdExcluir_Click(); });
    connect(cmdContinuar, &ui::CommandButton::Click, this, [this] { cmdContinuar_Click(); });
    connect(cmdVoltar, &ui::CommandButton::Click, this, [this] { cmdVoltar_Click(); });
}

// Sets the tooltip and passes the event on to the base class, so the frame still gets its mouse
// moves.
bool frmFontesPolucArConsl::eventFilter(QObject* watched, QEvent* e) {
    if (watched == fraECP && e->type() == QEvent::MouseMove)
        fraECP->setToolTip(QStringLiteral("Equipamento de Controle de Poluição"));
    return ui::Form::eventFilter(watched, e);
}

// Lets other windows call these procedures by name. The arguments are not used by the five known
// names, and the bool of Incluir_Chamine is dropped, so a caller by name gets an empty value
// whether or not the chimney was stored. Other names go to the base form with their arguments.
vtq::Value frmFontesPolucArConsl::invoke(const QString& procedure, const QList<vtq::Value>& args) {
    if (procedure == QLatin1String("Exibir_Chamine"))
        Exibir_Chamine();
    else if (procedure == QLatin1String("Exibir_Processo"))
        Exibir_Processo();
    else if (procedure == QLatin1String("Exibir_ProcsECP"))
        Exibir_ProcsECP();
    else if (procedure == QLatin1String("Incluir_Chamine"))
        Incluir_Chamine();
    else if (procedure == QLatin1String("Excluir_Chamine"))
        Excluir_Chamine();
    else
        return ui::Form::invoke(procedure, args);
    return {};
}

// Set gModo before the first call of an include or alteration: the entry window takes its mode
// from there as soon as it is touched.
frmFontesPolucAr* frmFontesPolucArConsl::entrada() const {
    return ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
}

// Zero exactly when the selected row is the heading, and above zero for a data row: row 2 of the
// eight-column process grid gives 16. The callers compare it with 0, so the size of the number
// does not matter.
qint64 frmFontesPolucArConsl::indiceLinha(const ui::FlexGrid* grade) {
    return qint64(grade->RowSel()) * grade->Cols();
}

// The level the buttons act on: 4 for the equipment, otherwise 2 for the processes, also when
// neither option is on.
int frmFontesPolucArConsl::nivel() const {
    return optOperacao[4]->Value() ? 4 : 2;
}

QString frmFontesPolucArConsl::celulaChamine() const {
    // An empty text stands for "no chimney" in two cases: the grid has no rows, or it has the
    // blank row that Form_Load adds for an empty memorial.
    if (fgrCham->Rows() == 0) return QString();
    return fgrCham->TextMatrix(fgrCham->RowSel(), 0);
}

QString frmFontesPolucArConsl::celulaProcesso(int coluna) const {
    // With no process listed the selected row is the heading, and this gives the column's title,
    // not an empty text. Check indiceLinha before taking the result for a key.
    return fgrProces->TextMatrix(fgrProces->RowSel(), coluna);
}

// ---------------------------------------------------------------- load and closing

void frmFontesPolucArConsl::Form_Load() {
    Trap trap;
    trap([&] { centreChild(400); });
    trap([&] {
        // Municipality and sequence numbers padded to three digits and joined: 12 and 7 show as
        // 012007.
        txtVTQ->setText(rt::Format(Value(gNmuncp), QStringLiteral("000")) +
                        rt::Format(Value(gNseqnc), QStringLiteral("000")));
        txtRazaoSocil->setText(gDrazaosocil.toString());
        txtAinfrm->setText(rt::Str(Value(gAinfrm)));
    });
    trap([&] { gTransacao.clear(); });
    trap([&] { carregarChamines(); });
    // The load above runs with the counter raised, so the row-change signals were ignored. This
    // direct call fills the process grid and, through it, the equipment grid.
    trap([&] { fgrCham_RowColChange(); });
    trap([&] {
        if (fgrCham->Rows() == 0) {
            // The blank row gives cmdIncluir_Click a place to write the placeholder's number.
            // Until then its cell is empty, so celulaChamine still reports no chimney.
            fgrCham->setRows(1);
            fgrCham->setRow(0);
        } else {
            // Moving to the remembered chimney can reload the process grid, so it has to come
            // before the process row is selected.
            fgrCham->setRow(gLinhaChamn);
        }
    });
    trap([&] { fgrCham->setColSel(fgrCham->Cols() - 1); });
    // The process comes before the equipment: selecting a process row reloads the equipment grid,
    // which would undo a selection already made there.
    trap([&] { selecionarLinha(fgrProces, kIncluirProcesso, gUltNprocs, gLinhaProcs, true); });
    trap([&] { selecionarLinha(fgrProcesECP, kIncluirECP, gUltNecp, gLinhaProcsEcp, false); });
    trap([&] {
        Frame3->resize(ui::twipsToPx(3405), Frame3->height());
        ui::setTwipsLeft(optOperacao[2], 500);
        // An option that is already on need not raise Click when set again, so its handler is
        // called directly to bring the help text and the buttons up to date.
        if (optOperacao[2]->Value())
            optOperacao_Click(2);
        else
            optOperacao[2]->setValue(true);
        ui::setTwipsLeft(optOperacao[4], 2000);
        place(fraECP, 600, 405, 10500, 5000);
        ui::setTwipsHeight(fgrProces, 2000);
        place(Frame2, 135, 2500, 10300, 2000);
        ui::setTwipsHeight(fgrProcesECP, 1800);
        ui::setTwipsWidth(fgrProcesECP, 10200);
    });
    ui::setMousePointer(ui::vbDefault);
}

void frmFontesPolucArConsl::carregarChamines() {
    // The counter is lowered by the destructor of fim, so it comes back to its former value even
    // when the query or the filling raises an error. Left raised, it would silence the row-change
    // handlers for good. Being a count and not a flag, it also allows one load inside another.
    ++carregando_;
    struct Fim {
        int& n;
        ~Fim() { --n; }
    } fim{carregando_};
    gSql = QStringLiteral("SELECT NCHAMNIDENT, QTEMPR, QVAZAO, QTEOROXIGN, QALTRA, QAREA, QDISTNRECPT "
                          "FROM ARCHAMN WHERE NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? ORDER BY NCHAMNIDENT");
    dao::Recordset rs = gBanco->OpenRecordset(gSql, chaveMemorial(), dao::dbOpenSnapshot);
    // The rows are gathered first and the grid is resized afterwards, so a query that fails leaves
    // the grid as it was.
    QList<QStringList> linhas;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList l;
        for (int i = 0; i < 7; ++i)
            l << rs.Fields(i).toString();
        linhas << l;
    }
    const int atual = fgrCham->Row();
    fgrCham->setRows(int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < 7; ++c)
            fgrCham->setTextMatrix(r, c, linhas[r][c]);
    // Keeps the current row where possible and otherwise takes the last one: with row 4 current
    // and four rows left, min(4, 3) selects row 3.
    if (!linhas.isEmpty()) fgrCham->setRow(std::min(atual, int(linhas.size()) - 1));
}

// Chooses the row a freshly loaded grid starts on: the one whose key is in ultimo after an
// include, otherwise the remembered position. The grid must be filled already, and its row 0 is
// taken to be the heading.
void frmFontesPolucArConsl::selecionarLinha(ui::FlexGrid* grade, const QString& modo, QString& ultimo,
                                            qint16 lembrada, bool porProcesso) {
    if (gModo == modo && !ultimo.isEmpty()) {
        for (int r = 1; r < grade->Rows(); ++r) {
            // A process is matched by code, identifier and source together, the source coming from
            // the hidden column 3. Equipment is matched by its code in column 0, and the first row
            // with it is taken.
            const QString chave =
                porProcesso
                    ? chaveProcesso(grade->TextMatrix(r, 0), grade->TextMatrix(r, 1), grade->TextMatrix(r, 3))
                    : grade->TextMatrix(r, 0);
            if (chave == ultimo) {
                grade->setRow(r);
                grade->setTopRow(r);
                // Extends the selection to the last column, so the whole row is highlighted.
                grade->setColSel(grade->Cols() - 1);
                // The key serves once. Cleared here, it lets the next load go by the remembered
                // row.
                ultimo.clear();
                return;
            }
        }
        // The key is not in the grid: the current row stays as it is and the key is kept.
        return;
    }
    // A grid with nothing but its heading selects row 0. A remembered 0 means the heading or no
    // position stored yet, so the first data row is taken instead.
    if (grade->Rows() == 1)
        grade->setRow(0);
    else if (lembrada == 0)
        grade->setRow(1);
    else
        grade->setRow(lembrada);
    grade->setColSel(grade->Cols() - 1);
}

void frmFontesPolucArConsl::Form_QueryUnload(int& cancel) {
    (void)cancel;
    Trap trap;
    trap([&] {
        // Stored while the grids still have their rows; Form_Load of the next opening reads these
        // positions back.
        gLinhaChamn = qint16(fgrCham->Row());
        gLinhaProcs = qint16(fgrProces->Row());
        gLinhaProcsEcp = qint16(fgrProcesECP->Row());
    });
}

void frmFontesPolucArConsl::Form_Unload(int& cancel) {
    (void)cancel;
    Remover_Chamine_Provisoria_Ao_Sair(this);
}

// ---------------------------------------------------------------- levels and grid events

void frmFontesPolucArConsl::optOperacao_Click(int index) {
    (void)index;
    // The index is ignored and the state of the options is read instead, so Form_Load and
    // cmdExcluir_Click can call this just to refresh the help and the buttons.
    Trap trap;
    trap([&] {
        if (optOperacao[2]->Value()) {
            Definir_Ajuda(this, kAjudaProcesso);
            regraBotoes(fgrProces);
        } else if (optOperacao[4]->Value()) {
            Definir_Ajuda(this, kAjudaECP);
            regraBotoes(fgrProcesECP);
        }
    });
}

void frmFontesPolucArConsl::regraBotoes(const ui::FlexGrid* grade) {
    // An include needs no selected row, while alter and delete work on one and stay disabled on
    // the heading. cmdAlterar_Click relies on this, as it does not test the row itself.
    const bool linha = indiceLinha(grade) != 0;
    cmdIncluir->setEnabled(true);
    cmdAlterar->setEnabled(linha);
    cmdExcluir->setEnabled(linha);
}

void frmFontesPolucArConsl::fgrProces_Click() {
    Trap trap;
    trap([&] {
        // Clicking a grid also chooses its level, so the shared buttons below act on the grid last
        // clicked.
        optOperacao[2]->setValue(true);
        const bool linha = indiceLinha(fgrProces) != 0;
        // Applied here as well, because setting an option that is already on may not run its
        // handler. It must come before setFocus: a disabled button cannot take the focus.
        regraBotoes(fgrProces);
        (linha ? cmdAlterar : cmdIncluir)->setFocus();
    });
}

void frmFontesPolucArConsl::fgrProcesECP_Click() {
    Trap trap;
    trap([&] {
        // Same steps as fgrProces_Click for the equipment level; from here on nivel() gives 4.
        optOperacao[4]->setValue(true);
        const bool linha = indiceLinha(fgrProcesECP) != 0;
        regraBotoes(fgrProcesECP);
        (linha ? cmdAlterar : cmdIncluir)->setFocus();
    });
}

void frmFontesPolucArConsl::fgrProces_DblClick() {
    Trap trap;
    bool linha = false;
    trap([&] {
        optOperacao[2]->setValue(true);
        linha = indiceLinha(fgrProces) != 0;
    });
    // After an error in the step above, linha would still be false and the double click would
    // start an include, so the method ends here instead.
    if (trap.stopped()) return;
    linha ? cmdAlterar_Click() : cmdIncluir_Click();
}

void frmFontesPolucArConsl::fgrProcesECP_DblClick() {
    Trap trap;
    bool linha = false;
    trap([&] {
        optOperacao[4]->setValue(true);
        linha = indiceLinha(fgrProcesECP) != 0;
    });
    if (trap.stopped()) return;
    linha ? cmdAlterar_Click() : cmdIncluir_Click();
}

void frmFontesPolucArConsl::fgrProces_MouseMove() {
    // Tips for the columns whose short titles need one. The default branch clears the text,
    // otherwise the tip of the column just left would stay over the others.
    switch (fgrProces->MouseCol()) {
    case 0:
        fgrProces->setToolTipText(QStringLiteral("Processo"));
        break;
    case 1:
        fgrProces->setToolTipText(QStringLiteral("Identificador"));
        break;
    case 5:
        fgrProces->setToolTipText(QStringLiteral("Quantidade"));
        break;
    case 7:
        fgrProces->setToolTipText(QStringLiteral("Unidade de Medida de Capacidade"));
        break;
    default:
        fgrProces->setToolTipText(QString());
    }
}

void frmFontesPolucArConsl::fgrProcesECP_MouseMove() {
    switch (fgrProcesECP->MouseCol()) {
    case 0:
        fgrProcesECP->setToolTipText(QStringLiteral("Código"));
        break;
    case 1:
        fgrProcesECP->setToolTipText(QStringLiteral("Sequência do ECP"));
        break;
    case 2:
        fgrProcesECP->setToolTipText(QStringLiteral("Quantidade"));
        break;
    case 3:
        fgrProcesECP->setToolTipText(QStringLiteral("Repetição"));
        break;
    default:
        fgrProcesECP->setToolTipText(QString());
    }
}

// ---------------------------------------------------------------- linked grids

void frmFontesPolucArConsl::fgrCham_RowColChange() {
    Trap trap;
    trap([&] {
        const qint64 chamine = numero(celulaChamine());
        gSql = sqlProcessos();
        // The parameters follow the question marks of sqlProcessos: the memorial's key first, the
        // chimney last.
        dao::Params p = chaveMemorial();
        p << Value(chamine);
        // While the grid is being filled its row changes must not each query the equipment; the
        // call at the end of this method does it once for the final row.
        ++carregando_;
        Carregar_Grade(gBanco, fgrProces, gSql, 8, p);
        --carregando_;
        // Done after the load, since it writes the titles into row 0 of the filled grid.
        layoutProcessos();
    });
    trap([&] { fgrProces_RowColChange(); });
}

void frmFontesPolucArConsl::layoutProcessos() {
    const QStringList titulos{QStringLiteral("Proc."),
                              QStringLiteral("Id."),
                              QStringLiteral("Descrição do Processo"),
                              QStringLiteral("Fonte"),
                              QStringLiteral("Descrição da Fonte"),
                              QStringLiteral("Qtde."),
                              QStringLiteral("Capacidade"),
                              QStringLiteral("Unid.")};
    // Column 3, the source code, has width 0: hidden from the user but still read as part of the
    // process key. The widths add up to 10080 of the grid's 10230 twips, so widening a column by
    // more than 150 goes past the edge.
    const int larguras[] = {795, 300, 3420, 0, 3150, 690, 1020, 705};
    for (int c = 0; c < 8; ++c) {
        fgrProces->setColWidth(c, larguras[c]);
        fgrProces->setTextMatrix(0, c, titulos[c]);
    }
}

void frmFontesPolucArConsl::layoutECP() {
    const QStringList titulos{QStringLiteral("Cód."), QStringLiteral("Seq."), QStringLiteral("Qtde."),
                              QStringLiteral("R"), QStringLiteral("Descrição")};
    const int larguras[] = {795, 405, 795, 195, 2465};
    for (int c = 0; c < 5; ++c) {
        fgrProcesECP->setColWidth(c, larguras[c]);
        fgrProcesECP->setTextMatrix(0, c, titulos[c]);
    }
}

void frmFontesPolucArConsl::fgrProces_RowColChange() {
    Trap trap;
    qint64 indice = 0;
    trap([&] { indice = indiceLinha(fgrProces); });
    trap([&] {
        ++carregando_;
        struct Fim {
            int& n;
            ~Fim() { --n; }
        } fim{carregando_};
        // Zero is the heading, meaning no process is selected: the equipment grid is then emptied
        // down to one row instead of being queried.
        if (indice > 0) {
            // The five columns stand in grid order, and Exibir_ProcsECP and the delete read them
            // by position. Equipment is found by memorial, process, identifier and source; the
            // chimney is not part of its key here.
            const QString sql = QStringLiteral(
                "SELECT ARECP.NECP, ARECP.NSEQNCECP, ARECP.QECP, ARECP.SREPTCECP, "
                "COALESCE(DICNRECP.DECPRESMD, 'Não Cadastrado') "
                "FROM ARECP LEFT JOIN DICNRECP ON DICNRECP.NECP = ARECP.NECP WHERE ARECP.NMUNCP = ? "
                "AND ARECP.NSEQNC = ? AND ARECP.AINFRM = ? AND ARECP.NPROCS = ? AND ARECP.NPROCSIDENT = ? "
                "AND ARECP.CFONTE = ? ORDER BY ARECP.NSEQNCECP, ARECP.NECP");
            dao::Params p = chaveMemorial();
            p << Value(numero(celulaProcesso(0))) << Value(numero(celulaProcesso(1)))
              << Value(numero(celulaProcesso(3)));
            Carregar_Grade(gBanco, fgrProcesECP, sql, 5, p);
        } else {
            fgrProcesECP->Clear();
            fgrProcesECP->setRows(1);
        }
    });
    // Outside the branch on purpose: Clear wipes the titles too, so they have to be written again
    // for an empty grid.
    trap([&] { layoutECP(); });
}

// ---------------------------------------------------------------- include and alter

void frmFontesPolucArConsl::cmdIncluir_Click() {
    ui::setMousePointer(ui::vbHourglass);
    Trap trap;
    // Tells a planned stop from an error. The returns below leave just the step, not the method,
    // so the last line still restores the mouse pointer after a refusal.
    bool seguir = true;
    trap([&] {
        if (nivel() == 2) {
            Definir_Ajuda(this, kAjudaProcesso);
            if (celulaChamine().isEmpty()) {
                // A memorial without chimneys gets the placeholder, stored at once; when it
                // cannot be stored the include stops here.
                if (!Incluir_Chamine()) {
                    seguir = false;
                    return;
                }
                // Marked once the row is stored. The 999 then goes into the grid so that
                // celulaChamine hands Exibir_Chamine the number that Incluir_Chamine wrote in the
                // table.
                Marcar_Chamine_Provisoria();
                fgrCham->setTextMatrix(fgrCham->RowSel(), 0, QStringLiteral("999"));
            }
            gModo = kIncluirProcesso;
            Exibir_Chamine();
        } else {
            // Equipment belongs to a process. Without one the user gets the message and is moved
            // to the process level, where it can be included.
            if (indiceLinha(fgrProces) == 0) {
                ui::MsgBox(QStringLiteral("Cadastrar Processo para o ECP"), ui::vbCritical + ui::vbOKOnly,
                           kVTQ);
                optOperacao[2]->setValue(true);
                seguir = false;
                return;
            }
            Definir_Ajuda(this, kAjudaECP);
            // The mode goes first, because Exibir_Chamine already touches the entry window. The
            // process is shown too, as the new equipment will be stored under it.
            gModo = kIncluirECP;
            Exibir_Chamine();
            Exibir_Processo();
        }
    });
    if (!trap.stopped() && seguir) {
        trap([&] {
            // Fetched before this window unloads; what follows uses just the local pointer and
            // globals.
            frmFontesPolucAr* janela = entrada();
            Unload();
            janela->Show();
            if (gModo == kIncluirECP && ui::Enabled(janela->txtdECPConsl)) janela->txtdECPConsl->setFocus();
        });
    }
    ui::setMousePointer(ui::vbDefault);
}

void frmFontesPolucArConsl::cmdAlterar_Click() {
    ui::setMousePointer(ui::vbHourglass);
    Trap trap;
    // Read once at the start, so the help, the mode and the boxes filled all follow the same
    // level.
    const bool processos = nivel() == 2;
    trap([&] { Definir_Ajuda(this, processos ? kAjudaProcesso : kAjudaECP); });
    // Has to precede the Exibir calls, which are the first to touch the entry window.
    trap([&] { gModo = processos ? kAlterarProcesso : kAlterarECP; });
    trap([&] { Exibir_Chamine(); });
    trap([&] { Exibir_Processo(); });
    if (!processos) trap([&] { Exibir_ProcsECP(); });
    trap([&] {
        frmFontesPolucAr* janela = entrada();
        Unload();
        janela->Show();
    });
    ui::setMousePointer(ui::vbDefault);
}

void frmFontesPolucArConsl::Exibir_Chamine() {
    Trap trap;
    trap([&] { entrada()->txtnChamnIdent->setText(celulaChamine()); });
}

// Reads the process again from the tables by its full key, because the grid lacks the material,
// sulphur content and working hours. A key with no row leaves the entry window's boxes as they
// were.
void frmFontesPolucArConsl::Exibir_Processo() {
    Trap trap;
    frmFontesPolucAr* e = nullptr;
    dao::Recordset rs;
    trap([&] {
        e = entrada();
        gSql = sqlProcesso();
        dao::Params p = chaveMemorial();
        p << Value(numero(celulaChamine())) << Value(numero(celulaProcesso(0)))
          << Value(numero(celulaProcesso(1))) << Value(numero(celulaProcesso(3)));
        rs = gBanco->OpenRecordset(gSql, p, dao::dbOpenSnapshot);
        // Reading a row that is not there raises "No current record.": nothing is written.
        rs.Fields(0);
    });
    // Nothing was read, so no box may be written.
    if (trap.stopped()) return;
    trap([&] { e->txtnprocs->setText(texto(rs, "NPROCS")); });
    trap([&] { e->txtnprocsident->setText(texto(rs, "NPROCSIDENT")); });
    trap([&] { e->txtdprocs->setText(texto(rs, "DPROCS")); });
    trap([&] { e->txtcFonte->setText(texto(rs, "CFONTE")); });
    trap([&] { e->txtdFonte->setText(texto(rs, "DFONTERESMD")); });
    trap([&] { e->txtqCapcdFonte->setText(texto(rs, "QCAPCD")); });
    trap([&] { e->txtcUniddCapcdFonte->setText(texto(rs, "CUNIDDMEDDA")); });
    trap([&] { e->txtqFonte->setText(texto(rs, "QFONTE")); });
    trap([&] { e->txtcMatrl->setText(texto(rs, "CMATRIPRIMA")); });
    trap([&] { e->txtcUniddMatrl->setText(texto(rs, "CUNIDDMEDDA1")); });
    trap([&] { e->txtqMatriPrima->setText(texto(rs, "QMATRIPRIMA")); });
    trap([&] { e->txtdMatrl->setText(texto(rs, "DMATRIPRIMARESMD")); });
    trap([&] { e->txtqTeorS->setText(texto(rs, "QTEORS")); });
    trap([&] { e->txtqPerdoFuncmHora->setText(texto(rs, "QHORADIA")); });
    trap([&] { e->txtqPerdoFuncmDia->setText(texto(rs, "QDIAANO")); });
    trap([&] { rs.Close(); });
    trap([&] {
        // The row holds unit codes and the window shows symbols. An empty code, or one the
        // dictionary lacks, leaves the symbol box unchanged. The material's unit below is handled
        // the same way.
        if (!rt::Trim(e->txtcUniddCapcdFonte->Text()).isEmpty())
            if (const auto sigla = siglaUnidade(e->txtcUniddCapcdFonte->Text()))
                e->txtcSiglaCapcdFonte->setText(*sigla);
    });
    trap([&] {
        if (!rt::Trim(e->txtcUniddMatrl->Text()).isEmpty())
            if (const auto sigla = siglaUnidade(e->txtcUniddMatrl->Text()))
                e->txtcSiglaMatrl->setText(*sigla);
    });
}

// Shows the equipment part of the entry window and fills it from the grid, not from the tables.
// Its values are therefore those of the last load.
void frmFontesPolucArConsl::Exibir_ProcsECP() {
    Trap trap;
    frmFontesPolucAr* e = nullptr;
    trap([&] {
        e = entrada();
        e->picECP->setVisible(true);
        e->picEmissPotnc->setVisible(false);
        e->picProcesECP->setVisible(true);
        e->picProcesECP->setEnabled(true);
        e->picECP->setEnabled(true);
        e->fraProces->setVisible(true);
        // The process is visible for reference, but its disabled frame keeps its boxes from being
        // edited while the equipment is altered.
        e->fraProces->setEnabled(false);
        e->picqCapcdFonte->setVisible(true);
        e->picqFonte->setVisible(true);
        e->picqMatriPrima->setVisible(true);
    });
    if (trap.stopped()) return;
    qint64 indice = 0;
    trap([&] { indice = indiceLinha(fgrProcesECP); });
    if (indice > 0) {
        // Columns 0 to 4 are those of the query in fgrProces_RowColChange: code, sequence,
        // quantity, repetition and description.
        const int r = fgrProcesECP->RowSel();
        trap([&] { e->txtnECP->setText(fgrProcesECP->TextMatrix(r, 0)); });
        trap([&] { e->txtnSeqncECP->setText(fgrProcesECP->TextMatrix(r, 1)); });
        trap([&] { e->txtqECP->setText(fgrProcesECP->TextMatrix(r, 2)); });
        trap([&] { e->txtsRecptECP->setText(fgrProcesECP->TextMatrix(r, 3)); });
        trap([&] { e->txtdECP->setText(fgrProcesECP->TextMatrix(r, 4)); });
    }
}

// ---------------------------------------------------------------- placeholder chimney and delete

bool frmFontesPolucArConsl::Incluir_Chamine() {
    // The placeholder fills no section: the status stays as the rule judges the memorial.
    return Gravar_Memorial(
        gNmuncp, gNseqnc,
        [] {
            // The three question marks take the memorial's key. The number 999 is fixed in the
            // statement and must stay equal to the text cmdIncluir_Click puts into the grid.
            dao::Params p = chaveMemorial();
            Executar(
                QStringLiteral("INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, QTEMPR, QVAZAO, "
                               "QTEOROXIGN, QALTRA, QAREA, QDISTNRECPT) VALUES (?, ?, ?, 999, NULL, NULL, "
                               "NULL, 0, 0, NULL)"),
                p);
        },
        /*hourglass=*/false, /*dadosMudaram=*/false);
}

// Checks that there is a row to delete, sets the mode and the wording, and leaves the question and
// the deletion to Excluir_Chamine.
void frmFontesPolucArConsl::cmdExcluir_Click() {
    Trap trap;
    bool seguir = true;
    trap([&] {
        // Kept before the reload so that the chimney can be selected again at the end.
        gLinhaChamn = qint16(fgrCham->Row());
        const QString chamine = celulaChamine();
        if (chamine.isEmpty()) {
            seguir = false;
            return;
        }
        mChamine = qint16(numero(chamine));
        if (nivel() == 2) {
            // Both tests are needed: on the heading the cell holds the title and is not empty, but
            // the row index is 0.
            if (celulaProcesso(0).isEmpty() || indiceLinha(fgrProces) == 0) {
                seguir = false;
                return;
            }
            gModo = QStringLiteral("Excluir_Processo");
            // Just the end of the question; Excluir_Chamine puts the beginning in front of it.
            mTextoExclusao = QStringLiteral("do Processo");
        } else {
            if (fgrProcesECP->TextMatrix(fgrProcesECP->RowSel(), 0).isEmpty() ||
                indiceLinha(fgrProcesECP) == 0) {
                seguir = false;
                return;
            }
            gModo = QStringLiteral("Excluir_ProcsECP");
            mTextoExclusao = QStringLiteral("do ECP do Processo");
        }
    });
    if (trap.stopped() || !seguir) return;
    trap([&] { Excluir_Chamine(); });
    // The grid may now be down to its heading, in which case alter and delete have to be disabled.
    trap([&] { optOperacao_Click(nivel()); });
    trap([&] {
        // The remembered row is used only if the reloaded grid still reaches that far.
        if (gLinhaChamn < fgrCham->Rows()) fgrCham->setRow(gLinhaChamn);
        fgrCham->setColSel(fgrCham->Cols() - 1);
    });
    ui::setMousePointer(ui::vbDefault);
}

void frmFontesPolucArConsl::Excluir_Chamine() {
    ui::setMousePointer(ui::vbHourglass);
    // Builds the question in the member itself: "do Processo" becomes "Confirma a Exclusão do
    // Processo". The ending has to be set anew before every call, or the beginning would be
    // repeated. The mode must be set as well: anything but Excluir_ProcsECP takes the branch that
    // deletes a process.
    mTextoExclusao = QStringLiteral("Confirma a Exclusão ") + mTextoExclusao;
    if (ui::MsgBox(mTextoExclusao, ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton1, kVTQ) == ui::vbNo) {
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    ui::setMousePointer(ui::vbHourglass);
    // Six values in the order of chaveSql below. Each delete adds its own at the end, so its extra
    // conditions must also come last in the statement.
    dao::Params processo = chaveMemorial();
    processo << Value(numero(celulaProcesso(0))) << Value(numero(celulaProcesso(1)))
             << Value(numero(celulaProcesso(3)));
    const QString chaveSql = QStringLiteral(
        "NMUNCP = ? AND NSEQNC = ? AND AINFRM = ? AND NPROCS = ? AND NPROCSIDENT = ? AND CFONTE = ?");
    bool gravado = false;
    if (gModo == QLatin1String("Excluir_ProcsECP")) {
        const int r = fgrProcesECP->RowSel();
        dao::Params p = processo;
        // Code and sequence together pick one piece of equipment, so another of the same code in
        // the process stays.
        p << Value(numero(fgrProcesECP->TextMatrix(r, 0))) << Value(numero(fgrProcesECP->TextMatrix(r, 1)));
        gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
            Executar_Exigido(QStringLiteral("DELETE FROM ARECP WHERE ") + chaveSql +
                                 QStringLiteral(" AND NECP = ? AND NSEQNCECP = ?"),
                             p);
        });
        if (gravado)
            ui::MsgBox(QStringLiteral("Excluído com Sucesso"), ui::vbInformation + ui::vbOKOnly, kVTQ);
        if (!gravado) return; // the central handler has reported it; no reload
        Trap trap;
        // The process itself is unchanged, so reloading the equipment grid is enough.
        trap([&] { fgrProces_RowColChange(); });
    } else {
        dao::Params p = processo;
        p << Value(mChamine);
        gravado = Gravar_Memorial(gNmuncp, gNseqnc, [&] {
            // The pollutants and equipment of the process go before the process row, so none is
            // left pointing to a deleted process. Their conditions carry no chimney; the chimney
            // number, the seventh value of p, is used for AR alone.
            Executar(QStringLiteral("DELETE FROM ARPOLNT WHERE ") + chaveSql, processo);
            Executar(QStringLiteral("DELETE FROM ARECP WHERE ") + chaveSql, processo);
            Executar_Exigido(QStringLiteral("DELETE FROM AR WHERE ") + chaveSql + QStringLiteral(" AND NCHAMNIDENT = ?"),
                             p);
        });
        if (gravado)
            ui::MsgBox(QStringLiteral("Excluído com Sucesso"), ui::vbInformation + ui::vbOKOnly, kVTQ);
        if (!gravado) return;
        Trap trap;
        // Reloads from the top: the chimneys, then the processes, which bring their equipment
        // along.
        trap([&] { carregarChamines(); });
        trap([&] { fgrCham_RowColChange(); });
    }
    ui::setMousePointer(ui::vbDefault);
}

// ---------------------------------------------------------------- leaving the section

void frmFontesPolucArConsl::cmdContinuar_Click() {
    ui::setMousePointer(ui::vbHourglass);
    Trap trap;
    bool removida = false;
    // The placeholder has to go before the road is read and another section opens. If it is not
    // removed, the window stays open.
    trap([&] { removida = Remover_Chamine_Provisoria(); });
    if (trap.stopped() || !removida) return;
    // The optional sections on the memorial's road as stored.
    int secoes = 0;
    // The inventory's bit is masked out because the comparisons below are with exact values; left
    // in, it would make them fail.
    trap([&] { secoes = Estrada_Atual() & ~kSecaoInventario; });
    if (trap.stopped()) return;
    trap([&] {
        // Going on, the lowest bit makes no difference: 2 and 3 open one window, 6 and 7, which
        // have 4 added, the other. With any other value this window just closes.
        if (secoes == 2 || secoes == 3) ui::Forms::get(QStringLiteral("frmEntrg"))->Show();
    });
    trap([&] {
        if (secoes == 6 || secoes == 7) ui::Forms::get(QStringLiteral("frmBalancHidrc"))->Show();
    });
    trap([&] { Unload(); });
    ui::setMousePointer(ui::vbDefault);
}

void frmFontesPolucArConsl::cmdVoltar_Click() {
    Trap trap;
    bool removida = false;
    trap([&] { removida = Remover_Chamine_Provisoria(); });
    if (trap.stopped() || !removida) return;
    int secoes = 0;
    trap([&] { secoes = Estrada_Atual() & ~kSecaoInventario; });
    if (trap.stopped()) return;
    trap([&] { Unload(); });
    trap([&] {
        // Going back, the lowest bit decides and the 4 does not: 2 and 6 open the residue list, 3
        // and 7 the fuel list. A memorial with 7 thus goes back to frmCombustivelConsl and on to
        // frmBalancHidrc. The value was read into a local before Unload, so this step needs
        // nothing from the closed window.
        if (secoes == 2 || secoes == 6) ui::Forms::get(QStringLiteral("frmResduConsl"))->Show();
    });
    trap([&] {
        if (secoes == 3 || secoes == 7) ui::Forms::get(QStringLiteral("frmCombustivelConsl"))->Show();
    });
}
