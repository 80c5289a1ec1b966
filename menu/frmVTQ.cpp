#include "menu/frmVTQ.h"

#include "core/banco.h"
#include "core/cadastro.h"
#include "core/completude.h"
#include "core/conversao.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/mdiform.h"
#include "core/situacao.h"
#include "core/utilitarios.h"
#include "menu/exclusao.h"
#include "menu/varredura.h"
#include "platform/apppath.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

const QString kPlaceholderRazao = QString(QChar(0xA0)); // company not registered yet
const QString kTitulo = QStringLiteral("VTQ");

// The key of a chooser code: 3-digit NMUNCP followed by 6-digit NSEQNC.
std::pair<qint32, double> chaveDoCodigo(const QString& codigo) {
    return {static_cast<qint32>(rt::Val(rt::Mid(codigo, 1, 3))), rt::Val(rt::Mid(codigo, 4, 6))};
}

// Whether the export takes the memorial of a chooser code as its rows are now. One whose rows
// cannot be judged (it lacks its questionnaire) is not taken either.
bool exportavel(const QString& codigo) {
    const auto [n, s] = chaveDoCodigo(codigo);
    try {
        return Lacunas_Memorial(*gBanco, n, s).isEmpty();
    } catch (const dao::DaoError&) {
        return false;
    }
}

} // namespace

frmVTQ::frmVTQ() : ui::Form(QStringLiteral("frmVTQ"), /*mdiChild=*/true) {
    setWindowTitle(QStringLiteral("Dossivar - [VTQ]"));
    setFixedSize(ui::twipsToPx(10140), ui::twipsToPx(5820));

    Frame1 =
        new ui::Frame(this, QStringLiteral("Frame1"), QStringLiteral("Situação do Preenchimento do VTQ"));
    ui::setTwipsGeometry(Frame1, 120, 60, 9900, 4680);
    fgrVTQ = new ui::FlexGrid(Frame1, QStringLiteral("fgrVTQ"));
    ui::setTwipsGeometry(fgrVTQ, 120, 300, 9660, 4260);
    fgrVTQ->setCols(4);
    fgrVTQ->setFixedCols(0);
    fgrVTQ->setFixedRows(1);
    fgrVTQ->setSelectionMode(ui::flexSelectionByRow);

    Frame17 = new ui::Frame(this, QStringLiteral("Frame17"), QStringLiteral("VTQ"));
    ui::setTwipsGeometry(Frame17, 120, 4860, 5400, 840);
    cmdExcluir = new ui::CommandButton(Frame17, QStringLiteral("cmdExcluir"), QStringLiteral("&Excluir"));
    ui::setTwipsGeometry(cmdExcluir, 240, 300, 1500, 420);
    cmdAlterar = new ui::CommandButton(Frame17, QStringLiteral("cmdAlterar"), QStringLiteral("&Alterar"));
    ui::setTwipsGeometry(cmdAlterar, 1950, 300, 1500, 420);
    cmdIncluir = new ui::CommandButton(Frame17, QStringLiteral("cmdIncluir"), QStringLiteral("&Novo"));
    ui::setTwipsGeometry(cmdIncluir, 3660, 300, 1500, 420);

    Frame4 = new ui::Frame(this, QStringLiteral("Frame4"), QStringLiteral("Operação"));
    ui::setTwipsGeometry(Frame4, 5640, 4860, 4380, 840);
    cmdContinuar =
        new ui::CommandButton(Frame4, QStringLiteral("cmdContinuar"), QStringLiteral("&Continuar"));
    ui::setTwipsGeometry(cmdContinuar, 240, 300, 1860, 420);
    cmdVoltar = new ui::CommandButton(Frame4, QStringLiteral("cmdVoltar"), QStringLiteral("Tela inicial"));
    ui::setTwipsGeometry(cmdVoltar, 2280, 300, 1860, 420);

    connect(fgrVTQ, &ui::FlexGrid::Click, this, &frmVTQ::fgrVTQ_Click);
    connect(fgrVTQ, &ui::FlexGrid::DblClick, this, &frmVTQ::fgrVTQ_DblClick);
    connect(fgrVTQ, &ui::FlexGrid::KeyUp, this,
            [this](int& keyCode, int shift) { fgrVTQ_KeyUp(keyCode, shift); });
    connect(fgrVTQ, &ui::FlexGrid::RowColChange, this, &frmVTQ::fgrVTQ_RowColChange);
    connect(cmdIncluir, &ui::CommandButton::Click, this, &frmVTQ::cmdIncluir_Click);
    connect(cmdAlterar, &ui::CommandButton::Click, this, &frmVTQ::cmdAlterar_Click);
    connect(cmdContinuar, &ui::CommandButton::Click, this, &frmVTQ::cmdContinuar_Click);
    connect(cmdExcluir, &ui::CommandButton::Click, this, &frmVTQ::cmdExcluir_Click);
    connect(cmdVoltar, &ui::CommandButton::Click, this, &frmVTQ::cmdVoltar_Click);
}

// ---------------------------------------------------------------- loading and the list

void frmVTQ::Form_Load() {
    // Without the database (the frame could not open it) the chooser is not shown: the failure
    // is reported again, unless the frame has just done so, and the frame stays empty. So too
    // when its list cannot be read.
    if (!Banco_Disponivel()) {
        Unload();
        return;
    }
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    trap([this] { Definir_Ajuda(this, QStringLiteral("Manual.chm::/00_telainicial.HTM")); });
    trap([this] { centreChild(400); });
    trap([this] {
        fgrVTQ->setColWidth(0, 920);
        fgrVTQ->setColAlignment(0, ui::flexAlignCenterCenter);
        fgrVTQ->setColWidth(1, 5875);
        fgrVTQ->setColWidth(2, 990);
        fgrVTQ->setColWidth(3, 1500);
        fgrVTQ->setColAlignment(3, ui::flexAlignLeftCenter);
    });
    if (!trap([this] { Carregar_Lista(); })) {
        // A list that cannot be read (a damaged file, or another program's) leaves nothing to
        // choose: reported, and the chooser closes as without a database.
        ui::setMousePointer(ui::vbDefault);
        Unload();
        return;
    }
    trap([this] { Limpar_Variaveis(); });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

void frmVTQ::Carregar_Lista() {
    // The same fixed order as the main menu's memorial lists, so a remembered row index means
    // the same memorial in both.
    gSql = QStringLiteral(
        "SELECT NMUNCP, NSEQNC, DRAZAOSOCIL, ACADST, CSITCA, CCGC FROM EMPRS ORDER BY NMUNCP, NSEQNC");
    mLidos.clear();
    dao::Recordset rs = gBanco->OpenRecordset(gSql, {}, dao::dbOpenSnapshot);
    {
        ui::RedrawGuard pintura(fgrVTQ); // painting resumes however the fill ends
        fgrVTQ->setRows(1 + rs.RecordCount());
        int row = 1;
        for (; !rs.EOF_(); rs.MoveNext(), ++row) {
            const QString codigo = QStringLiteral("%1%2")
                                       .arg(rs.Fields(0).toLongLong(), 3, 10, QLatin1Char('0'))
                                       .arg(rs.Fields(1).toLongLong(), 6, 10, QLatin1Char('0'));
            fgrVTQ->setTextMatrix(row, 0, codigo);
            fgrVTQ->setTextMatrix(row, 1, rs.Fields(2).toString());
            fgrVTQ->setTextMatrix(row, 2, rs.Fields(3).toString());
            fgrVTQ->setTextMatrix(row, 3, rs.Fields(4).toString());
            mLidos << Identidade_Lida(*gBanco, qint32(rs.Fields(0).toLongLong()), rs.Fields(1).toDouble(),
                                      rs.Fields(3), rs.Fields(5));
        }
        rs.Close();
    }
    Textos_Situacao();
    fgrVTQ_RowColChange();
}

void frmVTQ::Mostrar_Situacoes_Gravadas() {
    const int linha = fgrVTQ->Row();
    Trap trap;
    trap([this] { Carregar_Lista(); });
    trap([&] {
        if (!temMemorial()) return;
        fgrVTQ->setRow(std::clamp(linha, fgrVTQ->FixedRows(), fgrVTQ->Rows() - 1));
        fgrVTQ->setColSel(fgrVTQ->Cols() - 1);
        Habilitar_Continuar();
    });
    ui::setMousePointer(ui::vbDefault);
}

void frmVTQ::Textos_Situacao() {
    for (int i = 0; i < fgrVTQ->Rows(); ++i) {
        const QString s = fgrVTQ->TextMatrix(i, 3);
        if (s == QLatin1String("0"))
            fgrVTQ->setTextMatrix(i, 3, QStringLiteral("INCOMPLETO"));
        else if (s == QLatin1String("1"))
            fgrVTQ->setTextMatrix(i, 3, QStringLiteral("OK"));
        else if (s == QLatin1String("2"))
            fgrVTQ->setTextMatrix(i, 3, QStringLiteral("EXPORTADO"));
    }
}

void frmVTQ::fgrVTQ_RowColChange() {
    Trap trap;
    trap([this] {
        fgrVTQ->setTextMatrix(0, 0, QStringLiteral("Código"));
        fgrVTQ->setTextMatrix(0, 1, QStringLiteral("Razão Social"));
        fgrVTQ->setTextMatrix(0, 2, QStringLiteral("Data"));
        fgrVTQ->setTextMatrix(0, 3, QStringLiteral("Situação"));
    });
}

void frmVTQ::Limpar_Variaveis() {
    zerarLinhasListas();
}

// ---------------------------------------------------------------- activation and closing

void frmVTQ::Form_Activate() {
    Trap trap;
    if (temMemorial()) {
        if (!gCodigoSalvo.isEmpty()) {
            trap([this] {
                for (int i = fgrVTQ->FixedRows(); i < fgrVTQ->Rows(); ++i) {
                    if (fgrVTQ->TextMatrix(i, 0) == gCodigoSalvo) {
                        fgrVTQ->setRow(i);
                        fgrVTQ->setTopRow(i);
                        fgrVTQ->setColSel(fgrVTQ->Cols() - 1);
                        break;
                    }
                }
            });
            trap([] { gCodigoSalvo.clear(); });
        } else {
            trap([this] {
                if (gLinhaMemorial == 0) gLinhaMemorial = 1;
                if (gLinhaMemorial > fgrVTQ->Rows() - 1)
                    gLinhaMemorial = static_cast<qint16>(fgrVTQ->Rows() - 1);
                fgrVTQ->setRow(gLinhaMemorial);
                fgrVTQ->setTopRow(gLinhaMemorial);
                fgrVTQ->setColSel(fgrVTQ->Cols() - 1);
            });
        }
        trap([this] {
            cmdContinuar->setEnabled(fgrVTQ->TextMatrix(fgrVTQ->Row(), 1) != kPlaceholderRazao);
            if (cmdContinuar->isEnabled()) cmdContinuar->setFocus();
        });
    } else {
        trap([this] {
            cmdContinuar->setEnabled(false);
            cmdAlterar->setEnabled(false);
            cmdExcluir->setEnabled(false);
            cmdIncluir->setFocus();
            fgrVTQ->setRow(0);
            fgrVTQ->setColSel(fgrVTQ->Cols() - 1);
        });
    }
    // A complete memorial not yet exported: offer to export it, when the export takes it (its
    // status may have been written before a row it needs went).
    trap([this] {
        if (fgrVTQ->TextMatrix(fgrVTQ->Row(), 3) != QLatin1String("OK")) return;
        if (!exportavel(fgrVTQ->TextMatrix(fgrVTQ->Row(), 0))) return;
        if (ui::MsgBox(QStringLiteral("Deseja gerar o disquete ?"),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kTitulo) != ui::vbYes)
            return;
        // Closing the frame closes the chooser, which remembers its row for the export list.
        ui::Forms::unload(QStringLiteral("MDIForm1"));
        ui::Form* menu = ui::Forms::get(QStringLiteral("F1_TelaPrincipal"));
        menu->Show();
        menu->invoke(QStringLiteral("Label12_Click"));
    });
}

void frmVTQ::Form_QueryUnload(int&) {
    Trap trap;
    trap([this] { gLinhaMemorial = static_cast<qint16>(fgrVTQ->Row()); });
}

// ---------------------------------------------------------------- the list's events

void frmVTQ::Habilitar_Continuar() {
    cmdContinuar->setEnabled(temMemorial() && fgrVTQ->Row() >= fgrVTQ->FixedRows() &&
                             fgrVTQ->TextMatrix(fgrVTQ->Row(), 1) != kPlaceholderRazao);
}

void frmVTQ::fgrVTQ_Click() {
    Trap trap;
    trap([this] { Habilitar_Continuar(); });
    trap([this] {
        if (fgrVTQ->Rows() > 1)
            cmdAlterar->setFocus();
        else
            cmdIncluir->setFocus();
    });
}

void frmVTQ::fgrVTQ_DblClick() {
    if (temMemorial())
        cmdAlterar_Click();
    else
        cmdIncluir_Click();
}

void frmVTQ::fgrVTQ_KeyUp(int keyCode, int) {
    if (keyCode == ui::vbKeyReturn) fgrVTQ_DblClick();
}

// ---------------------------------------------------------------- opening a memorial

void frmVTQ::Ler_Chave_Atual() {
    const int row = fgrVTQ->Row();
    std::tie(gNmuncp, gNseqnc) = chaveDoCodigo(fgrVTQ->TextMatrix(row, 0));
    gAinfrm = rt::CDate(fgrVTQ->TextMatrix(row, 2)).date();
    // The memorial the user chose, as the list read it: every save compares it with the one the
    // file holds under its key.
    if (const std::optional<IdentidadeMemorial> lido = Memorial_Da_Linha(row))
        Guardar_Identidade_Memorial(lido);
    else if (gBanco)
        Guardar_Identidade_Memorial(*gBanco, gNmuncp, gNseqnc);
}

std::optional<IdentidadeMemorial> frmVTQ::Memorial_Da_Linha(int linha) const {
    const int i = linha - fgrVTQ->FixedRows();
    if (i < 0 || i >= mLidos.size()) return std::nullopt;
    const auto [n, s] = chaveDoCodigo(fgrVTQ->TextMatrix(linha, 0));
    if (mLidos[i].nmuncp != n || mLidos[i].nseqnc != s) return std::nullopt;
    return mLidos[i];
}

void frmVTQ::Ler_Memorial_Atual() {
    Ler_Chave_Atual();
    gDrazaosocil = rt::Trim(fgrVTQ->TextMatrix(fgrVTQ->Row(), 1));
}

bool frmVTQ::Fechar_Outras_Janelas() {
    bool fechadas = false;
    Trap trap;
    trap([&] { fechadas = Fechar_Janelas_Sequencia(this); });
    // The memorial opened next starts its lists at their first row, as when the chooser loads.
    if (fechadas) trap([this] { Limpar_Variaveis(); });
    return fechadas && !trap.stopped();
}

bool frmVTQ::Gravacao_Possivel(const QString& consequencia) {
    bool possivel = false;
    Trap trap;
    trap([&] { possivel = gBanco && Banco_Gravavel(*gBanco, consequencia); });
    return possivel;
}

void frmVTQ::cmdIncluir_Click() {
    if (!Gravacao_Possivel(QStringLiteral("Nenhum memorial pode ser incluído"))) return;
    if (!Fechar_Outras_Janelas()) return;
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    trap([] { gModoMemorial = QStringLiteral("Incluir"); });
    trap([this] { Unload(); });
    trap([] {
        gNmuncp = 0;
        gNseqnc = 0;
    });
    trap([] { ui::Forms::get(QStringLiteral("frmObjtv"))->Show(); });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

void frmVTQ::cmdAlterar_Click() {
    if (!Fechar_Outras_Janelas()) return;
    Trap trap;
    trap([] { gModoMemorial = QStringLiteral("Alterar"); });
    trap([this] { Ler_Memorial_Atual(); });
    trap([] { ui::Forms::get(QStringLiteral("frmObjtv"))->Show(); });
    trap([this] { Unload(); });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

void frmVTQ::cmdContinuar_Click() {
    if (!Fechar_Outras_Janelas()) return;
    Trap trap;
    trap([] { ui::setMousePointer(ui::vbHourglass); });
    trap([this] { Ler_Memorial_Atual(); });
    trap([] {
        gModoMemorial = QStringLiteral("Alterar");
        gImatriprimaprodt = QStringLiteral("M");
    });

    // The request row of the memorial, found by its key and its registration date.
    dao::Recordset pedido;
    trap([&] {
        gSql = QStringLiteral("SELECT NSITCA FROM EMPRSQUEST WHERE NMUNCP=? and NSEQNC=? AND AINFRM=?");
        pedido = gBanco->OpenRecordset(gSql, {gNmuncp, gNseqnc, gAinfrm}, dao::dbOpenSnapshot);
    });
    if (trap.stopped()) return;
    if (!trap.failed() && pedido.EOF_()) {
        trap([] {
            ui::MsgBox(QStringLiteral("Objeto do VTQ não cadastrado"), ui::vbCritical + ui::vbOKOnly,
                       kTitulo);
        });
        trap([] { ui::setMousePointer(ui::vbDefault); });
        return;
    }

    // The memorial's road as stored (core/situacao.h).
    bool curta = false;
    trap([&] { curta = Estrada_Curta(Estrada_Atual()); });
    if (curta) {
        // The short road of a request naming a company situation: on to the registration window.
        QString cibge;
        trap([&] {
            gSql = QStringLiteral("Select CIBGE from EMPRS where NMUNCP=? and NSEQNC=?");
            dao::Recordset rs = gBanco->OpenRecordset(gSql, {gNmuncp, gNseqnc}, dao::dbOpenSnapshot);
            // CNAE code (7 digits) and sub-code (3 digits); codes with leading zeros are padded back.
            cibge = Codigo_Atividade(rs.Fields(QStringLiteral("CIBGE")));
        });
        trap([&] {
            gSql = QStringLiteral(
                "SELECT SPREVICONCM, DCNAE, W FROM CNAE where NNIVEL=4 and CCNAE=? and NSEQNC=?");
            dao::Recordset rs = gBanco->OpenRecordset(gSql,
                                                      {static_cast<qint64>(rt::Val(rt::Left(cibge, 7))),
                                                       static_cast<qint64>(rt::Val(rt::Right(cibge, 3)))},
                                                      dao::dbOpenSnapshot);
            // An activity the table lacks (an imported memorial's) names no description and no W.
            gDcnae = rs.EOF_() ? Value(QString()) : rs.Fields(QStringLiteral("DCNAE"));
            gCnaeW = rs.EOF_() ? Value() : rs.Fields(QStringLiteral("W"));
        });
        trap([] {
            gSql = QStringLiteral("SELECT SMICROEPP from EMPRSQUEST where NMUNCP=? and NSEQNC=?");
            dao::Recordset rs = gBanco->OpenRecordset(gSql, {gNmuncp, gNseqnc}, dao::dbOpenSnapshot);
            gSmicroepp = rs.Fields(QStringLiteral("SMICROEPP"));
        });
        trap([] { ui::setMousePointer(ui::vbDefault); });
        trap([this] { Unload(); });
        trap([] { Exibir_Cadastro(); });
        trap([] { ui::Forms::get(QStringLiteral("frmVTQCadast"))->Show(); });
    } else {
        // The inventory on the road: straight to the raw-material list.
        trap([] { ui::setMousePointer(ui::vbDefault); });
        trap([this] { Unload(); });
        trap([] { ui::Forms::get(QStringLiteral("frmMateriaPrimaConsl"))->Show(); });
    }
    trap([&] { pedido.Close(); });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

// ---------------------------------------------------------------- deletion

void frmVTQ::Excluir_Dados() {
    Trap trap;
    trap([this] {
        mConfirmouExclusao =
            ui::MsgBox(QStringLiteral("Confirma a Exclusão ?"),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kTitulo) == ui::vbYes;
    });
    if (!mConfirmouExclusao || trap.stopped()) return;
    // No window stays open on the memorial, nor on another that the deletion would leave them
    // saving into.
    if (!Fechar_Outras_Janelas()) {
        mConfirmouExclusao = false;
        return;
    }
    // The row's key is read for the deletion alone: the current memorial never becomes the one
    // deleted, and stops being it when it was.
    qint32 n = 0;
    double s = 0;
    std::optional<IdentidadeMemorial> escolhido;
    trap([&] {
        std::tie(n, s) = chaveDoCodigo(fgrVTQ->TextMatrix(fgrVTQ->Row(), 0));
        escolhido = Memorial_Da_Linha(fgrVTQ->Row());
    });
    trap([&] {
        // The memorial may have gone meanwhile (an import, another copy of the file), or the file
        // may hold another under its key (another program changed it, another file was put in
        // place): nothing is removed, and that is told instead of a success.
        const bool excluiu = Executar_Transacao(
            [&] {
                if (escolhido) Conferir_Memorial_Escolhido(*gBanco, *escolhido, ObraMemorial::Exclusao);
                if (Excluir_Memorial(n, s) == 0) Recusar_Gravacao();
            },
            /*hourglass=*/false);
        if (gNmuncp == n && gNseqnc == s) {
            gNmuncp = 0;
            gNseqnc = 0;
            gAinfrm = QDate();
            Guardar_Identidade_Memorial(std::nullopt);
        }
        if (!excluiu) return;
        ui::MsgBox(QStringLiteral("Excluído com Sucesso"), ui::vbInformation + ui::vbOKOnly, kTitulo);
    });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

void frmVTQ::cmdExcluir_Click() {
    mConfirmouExclusao = false;
    if (!Gravacao_Possivel(QStringLiteral("Nenhum memorial pode ser excluído"))) return;
    Trap trap;
    trap([this] { Excluir_Dados(); });
    if (!mConfirmouExclusao) {
        trap([] { ui::setMousePointer(ui::vbDefault); });
        return;
    }
    int linha = 0;
    trap([&] { linha = fgrVTQ->Row(); });
    trap([this] { Carregar_Lista(); });
    trap([&] {
        if (linha > fgrVTQ->Rows() - 1) linha = fgrVTQ->Rows() - 1;
    });
    trap([&] { fgrVTQ->setRow(linha); });
    trap([&] {
        if (temMemorial()) {
            fgrVTQ->setTopRow(linha);
            Habilitar_Continuar(); // the row now selected decides, as a click on it does
        } else {
            cmdContinuar->setEnabled(false);
            cmdAlterar->setEnabled(false);
            cmdExcluir->setEnabled(false);
            cmdIncluir->setFocus();
            fgrVTQ->setRow(0);
        }
    });
    trap([this] { fgrVTQ->setColSel(fgrVTQ->Cols() - 1); });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}

// ---------------------------------------------------------------- "Tela inicial"

void frmVTQ::cmdVoltar_Click() {
    // The other windows of the sequence close first, as the frame's close would close them after
    // the sweep: what they leave (the air list's placeholder stack goes) is what the sweep judges.
    if (!Fechar_Outras_Janelas()) return;
    Trap trap;
    LoteVarredura lote;
    const int linhas = fgrVTQ->Rows();
    for (int i = fgrVTQ->FixedRows(); i < linhas && !trap.stopped(); ++i) {
        QString codigo;
        trap([&] { codigo = fgrVTQ->TextMatrix(i, 0); });
        Verificar_Memorial(trap, lote, codigo,
                           [this, i](const QString& texto) { fgrVTQ->setTextMatrix(i, 3, texto); });
    }
    // What was written up to here is kept, also after a stop.
    Trap gravacao;
    gravacao([&] { lote.gravar(); });
    if (gravacao.failed() || trap.stopped()) {
        // The chooser stays: its list shows each status as the file holds it, whatever of the
        // sweep the stop or a refused commit left unsaved.
        Mostrar_Situacoes_Gravadas();
        return;
    }
    trap([] { ui::Forms::unload(QStringLiteral("MDIForm1")); });
    trap([] { ui::setMousePointer(ui::vbDefault); });
}
