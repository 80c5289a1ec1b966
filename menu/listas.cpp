// The main menu's memorial list panel (Frame1): one list for exporting, printing and suggestions.
#include "menu/F1_TelaPrincipal.h"

#include "core/banco.h"
#include "core/completude.h"
#include "core/errors.h"
#include "core/globals.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/twips.h"

#include <QFrame>

namespace {

const QString kTitulo = QStringLiteral("VTQ");

// The status text of a memorial in these lists (the chooser shows "OK" for 1).
QString textoSituacao(const QString& s) {
    if (s == QLatin1String("0")) return QStringLiteral("INCOMPLETO");
    if (s == QLatin1String("1")) return QStringLiteral("A EXPORTAR");
    if (s == QLatin1String("2")) return QStringLiteral("EXPORTADO");
    return s;
}

// A listed memorial's key, from the row's code and sequence columns.
std::pair<qint32, double> chaveDaLinha(ui::FlexGrid* grade, int r) {
    return {qint32(rt::CLng(Value(grade->TextMatrix(r, 0)))), rt::CDbl(Value(grade->TextMatrix(r, 2)))};
}

} // namespace

void F1_TelaPrincipal::criarLista() {
    Frame1 = new ui::PictureBox(this, QStringLiteral("Frame1"));
    Frame1->setStyleSheet(QStringLiteral("QFrame#Frame1 { background: #f0f0f0; border: 1px solid #5a7d5a; }"));
    ui::setTwipsGeometry(Frame1, 3160, 1680, 7212, 4560);
    Frame1->hide();

    lblSelecioneVTQ = new ui::Label(Frame1, QStringLiteral("lblSelecioneVTQ"));
    ui::setTwipsGeometry(lblSelecioneVTQ, 120, 90, 6972, 300);
    lblSelecioneVTQ->setFontBold(true);
    lblSelecioneVTQ->hide();

    fgrVTQ = new ui::FlexGrid(Frame1, QStringLiteral("fgrVTQ"));
    ui::setTwipsGeometry(fgrVTQ, 120, 450, 6972, 3360);
    fgrVTQ->setCols(4);
    fgrVTQ->setFixedCols(0);
    fgrVTQ->setFixedRows(1);
    fgrVTQ->setSelectionMode(ui::flexSelectionByRow);

    Command2 = new ui::CommandButton(Frame1, QStringLiteral("Command2"), QStringLiteral("OK"));
    ui::setTwipsGeometry(Command2, 3852, 3960, 1500, 420);
    Command4 = new ui::CommandButton(Frame1, QStringLiteral("Command4"), QStringLiteral("Tela inicial"));
    ui::setTwipsGeometry(Command4, 5472, 3960, 1500, 420);

    // A click only enables OK (a double click does not act as OK).
    connect(fgrVTQ, &ui::FlexGrid::Click, this, [this] { Command2->setEnabled(true); });
    connect(fgrVTQ, &ui::FlexGrid::DblClick, this, [this] { Command2->setEnabled(true); });
    connect(Command2, &ui::CommandButton::Click, this, &F1_TelaPrincipal::Command2_Click);
    connect(Command4, &ui::CommandButton::Click, this, &F1_TelaPrincipal::Command4_Click);
}

void F1_TelaPrincipal::Label12_Click() {
    // The export marks the memorial exported together with its file: never on a database that
    // cannot take the mark.
    if (!bancoDisponivel() || !Banco_Gravavel(banco(), QStringLiteral("Nenhum memorial pode ser exportado")))
        return;
    Abrir_Lista(QStringLiteral("disq"), QStringLiteral("Selecione o VTQ a ser exportado"));
}

void F1_TelaPrincipal::lblImpressao_Click() {
    Abrir_Lista(QStringLiteral("imp"), QStringLiteral("Selecione o VTQ a ser Impresso"));
}

void F1_TelaPrincipal::Abrir_Lista(const QString& modo, const QString& prompt) {
    if (!bancoDisponivel()) return;
    Trap trap;
    trap([&] {
        mModoLista = modo;
        lblSelecioneVTQ->setCaption(prompt);
    });
    trap([this] {
        PnAviso[0]->hide();
        PnAviso[1]->hide();
    });
    trap([this] {
        ui::twipsMove(Frame1, 3160, 1680);
        Frame1->show();
        desativamenu();
        lblSelecioneVTQ->show();
        Frame1->setTag(QStringLiteral("Disquete"));
        ui::twipsMove(Picture6, 3160, 1680);
    });
    if (trap.stopped()) return;
    // The same order as the chooser's list, so that a row it remembered names the same memorial.
    dao::Recordset rs;
    trap([&] {
        gSql = QStringLiteral(
            "SELECT NMUNCP, DRAZAOSOCIL, NSEQNC, CSITCA, ACADST, CCGC FROM EMPRS ORDER BY NMUNCP, NSEQNC");
        rs = banco().OpenRecordset(gSql, {}, dao::dbOpenSnapshot);
    });
    if (trap.stopped() || !rs.isOpen()) {
        // The memorials could not be read: the list closes and the menu is given back.
        Frame1->hide();
        ativamenu();
        return;
    }
    if (rs.EOF_()) {
        trap([] { ui::MsgBox(QStringLiteral("É necessário cadastrar o VTQ"), ui::vbExclamation | ui::vbOKOnly, kTitulo); });
        trap([this] { Frame1->hide(); });
        trap([this] { ativamenu(); });
        return;
    }
    trap([&] {
        mLidosLista.clear();
        fgrVTQ->setRows(1 + rs.RecordCount());
        int row = 1;
        for (; !rs.EOF_(); rs.MoveNext(), ++row) {
            fgrVTQ->setTextMatrix(row, 0, rs.Fields(0).toString());
            fgrVTQ->setTextMatrix(row, 1, rs.Fields(1).toString());
            fgrVTQ->setTextMatrix(row, 2, rs.Fields(2).toString());
            fgrVTQ->setTextMatrix(row, 3, rs.Fields(3).isNull() ? QStringLiteral("0") : rs.Fields(3).toString());
            mLidosLista << Identidade_Lida(banco(), qint32(rs.Fields(0).toLongLong()), rs.Fields(2).toDouble(),
                                           rs.Fields(4), rs.Fields(5));
        }
        // The verdict every save, sweep, import and export stores with the memorial (core/completude.h):
        // no memorial is judged again as the list opens.
        for (int r = 1; r < fgrVTQ->Rows(); ++r) fgrVTQ->setTextMatrix(r, 3, textoSituacao(fgrVTQ->TextMatrix(r, 3)));
    });
    trap([this] {
        // A row the chooser remembered; one past the end (memorials removed since) selects none.
        if (gLinhaMemorial != 0) {
            if (gLinhaMemorial < fgrVTQ->Rows()) {
                fgrVTQ->setRow(gLinhaMemorial);
                fgrVTQ->setTopRow(gLinhaMemorial);
                fgrVTQ->setColSel(fgrVTQ->Cols() - 1);
            }
            gLinhaMemorial = 0;
        }
    });
    trap([this] {
        fgrVTQ->setTextMatrix(0, 0, QStringLiteral("Código"));
        fgrVTQ->setTextMatrix(0, 1, QStringLiteral("Razão Social"));
        fgrVTQ->setTextMatrix(0, 2, QStringLiteral("Sequência"));
        fgrVTQ->setTextMatrix(0, 3, QStringLiteral("Situação"));
        fgrVTQ->setColWidth(0, 835);
        fgrVTQ->setColAlignment(0, ui::flexAlignCenterCenter);
        fgrVTQ->setColWidth(1, 3300);
        fgrVTQ->setColWidth(2, 1000);
        fgrVTQ->setColWidth(3, 1500);
    });
}

std::optional<IdentidadeMemorial> F1_TelaPrincipal::memorialDaLista(int linha) const {
    const int i = linha - fgrVTQ->FixedRows();
    if (i < 0 || i >= mLidosLista.size()) return std::nullopt;
    const auto [n, s] = chaveDaLinha(fgrVTQ, linha);
    if (mLidosLista[i].nmuncp != n || mLidosLista[i].nseqnc != s) return std::nullopt;
    return mLidosLista[i];
}

void F1_TelaPrincipal::Command2_Click() {
    Trap trap;
    const int r = fgrVTQ->Row() > 0 ? fgrVTQ->Row() : 1;
    // The export writes only into the memorial the user chose in the list: the file may hold
    // another under its key since (another program changed it, another file was put in place).
    const std::optional<IdentidadeMemorial> escolhido =
        mModoLista == QLatin1String("disq") ? memorialDaLista(r) : std::nullopt;
    if (escolhido) {
        QString mudou;
        if (!trap([&] {
                Exigir_Legivel(banco());
                mudou = Memorial_Mudou(banco(), *escolhido, ObraMemorial::Exportacao);
            }))
            return;
        if (!mudou.isEmpty()) {
            ui::MsgBox(mudou, ui::vbExclamation | ui::vbOKOnly, kTitulo);
            Command4_Click();
            return;
        }
    }
    // The memorial may have been deleted since the list was read (in the data-entry frame): said,
    // and the menu is given back, as by "Tela inicial".
    bool existe = true;
    trap([&] {
        existe = Memorial_Existe(banco(), qint32(rt::CLng(vtq::Value(fgrVTQ->TextMatrix(r, 0)))),
                                 rt::CDbl(vtq::Value(fgrVTQ->TextMatrix(r, 2))));
    });
    if (trap.stopped()) return;
    if (!existe) {
        Avisar_Memorial_Ausente();
        Frame1->hide();
        lblSelecioneVTQ->hide();
        ativamenu();
        return;
    }
    if (mModoLista == QLatin1String("imp")) {
        // The status is not tested: an incomplete memorial can be printed.
        if (!ui::Forms::isRegistered(QStringLiteral("frmImpVtq"))) return;
        trap([&] {
            gNmuncpImp = fgrVTQ->TextMatrix(r, 0);
            gNseqncImp = fgrVTQ->TextMatrix(r, 2);
        });
        trap([this] { hide(); });
        trap([this] { setEnabled(false); });
        trap([this] { setWindowState(ui::vbMinimized); });
        trap([] { ui::Forms::get(QStringLiteral("frmImpVtq"))->Show(); });
        return;
    }
    // The memorial chosen for export is judged now (another program may have changed it since the
    // list was read): one the judge refuses is refused with its messages and marked incomplete, as
    // the chooser's "Tela inicial" marks it.
    if (mModoLista == QLatin1String("disq")) {
        QStringList lacunas;
        if (!trap([&] {
                const auto [n, s] = chaveDaLinha(fgrVTQ, r);
                lacunas = Julgar_Memorial(banco(), n, s, escolhido ? &*escolhido : nullptr);
            }))
            return;
        if (!lacunas.isEmpty()) {
            trap([&] { fgrVTQ->setTextMatrix(r, 3, QStringLiteral("INCOMPLETO")); });
            trap([&] { Avisar_Lacunas(lacunas); });
        } else if (fgrVTQ->TextMatrix(r, 3) == QLatin1String("INCOMPLETO")) {
            trap([&] { fgrVTQ->setTextMatrix(r, 3, QStringLiteral("A EXPORTAR")); });
        }
    }
    // Suggestions are about the program: only the export refuses an incomplete memorial.
    if (mModoLista == QLatin1String("disq") && fgrVTQ->TextMatrix(r, 3) == QLatin1String("INCOMPLETO")) {
        trap([] {
            ui::MsgBox(QStringLiteral("O VTQ não poderá ser exportado por estar INCOMPLETO"),
                       ui::vbCritical | ui::vbOKOnly, kTitulo);
        });
        return;
    }
    trap([this] { Selecionar_Memorial(); });
}

void F1_TelaPrincipal::Command4_Click() {
    Trap trap;
    trap([this] { Frame1->hide(); });
    if (Frame1->Tag() == QLatin1String("Disquete")) trap([this] { lblSelecioneVTQ->hide(); });
    trap([this] { ativamenu(); });
}
