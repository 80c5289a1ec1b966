/*
 * Shows the municipalities in a sorted list and hands the chosen one to the registration window.
 * The opener sets gModoPesqs to kCarregandoMuncp before showing the window, since Form_Load fills
 * the list only in that mode. A pick, by double click or Enter, writes the name and the number
 * into two boxes of frmVTQCadast found by name, and sets the mode to kMuncpOk. Esc sets the same
 * mode but leaves both boxes alone.
 */
#include "registration/frmPesqs.h"
#include "platform/busywork.h"

#include "core/errors.h"
#include "core/filtros.h"
#include "core/globals.h"
#include "core/pesquisa.h"
#include "platform/runtime.h"
#include "platform/twips.h"
#include "registration/estado.h"

#include <QTimer>

namespace {
// The boxes are looked up by object name, so renaming txtdmuncp or txtnMuncp in frmVTQCadast must
// be matched here.
ui::TextBox* campoCadastro(const QString& nome) {
    return ui::Forms::get(QStringLiteral("frmVTQCadast"))->control<ui::TextBox>(nome);
}
} // namespace

frmPesqs::frmPesqs() : ui::Form(QStringLiteral("frmPesqs"), /*mdiChild=*/false) {
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(ui::twipsToPx(3900), ui::twipsToPx(4245));
    move(ui::twipsToPx(3075), ui::twipsToPx(1695));

    fraPesqs = new ui::Frame(this, QStringLiteral("fraPesqs"), QStringLiteral("Pesquisa"));
    ui::setTwipsGeometry(fraPesqs, 105, 45, 3705, 4080);
    fraPesqs->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; color: rgb(255,0,255); }"));
    txt_Pesquisas = new ui::TextBox(fraPesqs, QStringLiteral("txt_Pesquisas"));
    ui::setTwipsGeometry(txt_Pesquisas, 90, 345, 3500, 345);
    txt_Pesquisas->setStyleSheet(QStringLiteral("color: rgb(0,0,128);"));
    lstPesquisas = new ui::ListBox(fraPesqs, QStringLiteral("lstPesquisas"));
    ui::setTwipsGeometry(lstPesquisas, 90, 765, 3500, 3180);
    lstPesquisas->setSorted(true);
    lstPesquisas->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    setTabOrder(txt_Pesquisas, lstPesquisas);

    connect(lstPesquisas, &ui::ListBox::DblClick, this, [this] { lstPesquisas_DblClick(); });
    connect(lstPesquisas, &ui::ListBox::KeyPress, this, [this](int& k) { lstPesquisas_KeyPress(k); });
    connect(txt_Pesquisas, &ui::TextBox::Click, this, [this] { txt_Pesquisas_Click(); });
    connect(txt_Pesquisas, &ui::TextBox::KeyDown, this, [this](int& k, int s) { txt_Pesquisas_KeyDown(k, s); });
    connect(txt_Pesquisas, &ui::TextBox::KeyPress, this, [this](int& k) { txt_Pesquisas_KeyPress(k); });
}

void frmPesqs::Form_Load() {
    Trap trap;
    dao::Recordset rs;
    bool municipios = false;
    trap([&] {
        if (gModoPesqs != kCarregandoMuncp) return;
        municipios = true;
        // Already in the list's order, so that each entry goes in at its end.
        gSql = QStringLiteral("select NMUNCP,DMUNCP from MUNCP where NMUNCP >= 100 ORDER BY DMUNCP COLLATE PTBR");
        fraPesqs->setCaption(QStringLiteral("Informe o Município"));
    });
    // In any other mode gSql was not set here, so the query must not run.
    if (!municipios) return;
    trap([&] { rs = gBanco->OpenRecordset(gSql, {}, dao::dbOpenSnapshot); });
    trap([&] {
        lstPesquisas->setUpdatesEnabled(false);
        while (!rs.EOF_()) {
            lstPesquisas->AddItem(rs.Fields(QStringLiteral("DMUNCP")).toString());
            // NewIndex is the place of the entry just added, so the number lands on its own name.
            // lstPesquisas_DblClick reads it back from there.
            lstPesquisas->setItemData(lstPesquisas->NewIndex(), rt::CLng(rs.Fields(QStringLiteral("NMUNCP"))));
            rs.MoveNext();
        }
        lstPesquisas->setUpdatesEnabled(true);
    });
    trap([&] { rs.Close(); });
    trap([&] {
        // Selects the municipality the registration window already shows. The match is on the
        // exact text, and an empty box selects nothing.
        const QString atual = campoCadastro(QStringLiteral("txtdmuncp"))->Text();
        if (atual.isEmpty()) return;
        for (int i = 0; i < lstPesquisas->ListCount(); ++i)
            if (lstPesquisas->List(i) == atual) {
                lstPesquisas->setListIndex(i);
                break;
            }
    });
    trap([&] {
        // The search box has the focus once the picker is on screen.
        ui::Adiar(txt_Pesquisas, [t = txt_Pesquisas] { t->setFocus(); });
        txt_Pesquisas->setFocus();
    });
}

void frmPesqs::lstPesquisas_DblClick() {
    Trap trap;
    trap([&] {
        // With nothing selected there is no entry to hand over, and the picker stays open.
        if (lstPesquisas->Text().isEmpty()) return;
        if (gModoPesqs == kCarregandoMuncp) {
            const int i = lstPesquisas->ListIndex();
            campoCadastro(QStringLiteral("txtdmuncp"))->setText(lstPesquisas->Text());
            campoCadastro(QStringLiteral("txtnMuncp"))->setText(QString::number(lstPesquisas->ItemData(i)));
            // Set before Unload, as the opener carries on once the modal window has closed.
            gModoPesqs = kMuncpOk;
        }
        Unload();
    });
}

// Leaves without writing to the registration window, whose municipality stays as it was.
void frmPesqs::cancelar() {
    if (gModoPesqs == kCarregandoMuncp) gModoPesqs = kMuncpOk;
    Unload();
}

void frmPesqs::lstPesquisas_KeyPress(int& KeyAscii) {
    Trap trap;
    trap([&] {
        // 13 is Enter and 27 is Esc. Setting KeyAscii to 0 swallows the key, so that the control
        // does not act on it too.
        if (KeyAscii == 13) {
            KeyAscii = 0;
            lstPesquisas_DblClick();
        } else if (KeyAscii == 27) {
            KeyAscii = 0;
            cancelar();
        }
    });
}

void frmPesqs::txt_Pesquisas_Click() {
    Trap trap;
    trap([&] {
        if (rt::Trim(txt_Pesquisas->Text()).isEmpty()) Unload();
    });
}

void frmPesqs::txt_Pesquisas_KeyDown(int& KeyCode, int) {
    // Down moves from the search box into the list, where the arrows then change the selection.
    if (KeyCode == ui::vbKeyDown) lstPesquisas->setFocus();
}

void frmPesqs::txt_Pesquisas_KeyPress(int& KeyAscii) {
    Trap trap;
    trap([&] {
        Trocar_Aspas(KeyAscii);
        if (KeyAscii == 13) {
            KeyAscii = 0;
            if (txt_Pesquisas->Text().isEmpty())
                Unload();
            else
                lstPesquisas_DblClick();
            return;
        }
        if (KeyAscii == 27) {
            KeyAscii = 0;
            cancelar();
            return;
        }
        // Keys other than Enter and Esc reach the type-ahead, after Trocar_Aspas has had its turn
        // with them.
        Completar_Texto(KeyAscii, txt_Pesquisas, lstPesquisas);
    });
}
