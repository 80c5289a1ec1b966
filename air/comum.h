#pragma once
// What the air-source list and entry windows share: placing controls, the memorial key as
// bound parameters, the key of a process just included, the section's help topics.
#include "core/utilitarios.h"
#include "platform/dao.h"

#include <QString>

class QWidget;
namespace ui {
class Form;
}

namespace air {

inline const QString kVTQ = QStringLiteral("VTQ");
inline const QString kAjudaProcesso = QStringLiteral("Manual.chm::/11_fontes_de_poluicao_do_ar_processo.htm");
inline const QString kAjudaECP = QStringLiteral("Manual.chm::/13_fontes_de_poluicao_do_ar_equipamentos.htm");

// The modes of the entry window, as gModo holds them.
inline const QString kIncluirProcesso = QStringLiteral("Incluir_Processo");
inline const QString kAlterarProcesso = QStringLiteral("Alterar_Processo");
inline const QString kIncluirECP = QStringLiteral("Incluir_ProcsECP");
inline const QString kAlterarECP = QStringLiteral("Alterar_ProcsECP");

inline const QString kDicaRapida = QStringLiteral("( Digite as iniciais ou selecione com duplo clique )");

// The set-up both windows of the section share: title and size.
void prepararJanela(ui::Form* janela);

// Places a control, in twips.
void place(QWidget* w, int left, int top, int width, int height);

// The current memorial's key (gNmuncp, gNseqnc, gAinfrm), in that order.
dao::Params chaveMemorial();

// The key text of a process (code, item number and source) as the entry window leaves it in
// gUltNprocs and the list window looks it up: the three numbers joined by ";", so that codes
// that read alike when written one after the other ("10"+"12", "101"+"2") stay apart.
QString chaveProcesso(const QString& nprocs, const QString& nprocsident, const QString& cfonte);

// The whole-number value of a digits-only text (its leading number, 0 when none).
qint64 numero(const QString& texto);

// The list's placeholder chimney: chimney 999, stored as the list's include begins on a memorial
// without chimneys, so that the entry window has a stack to put the process under.

// Notes that the list has just stored the current memorial's placeholder.
void Marcar_Chamine_Provisoria();

// Removes the current memorial's chimney 999 while it is still a placeholder: the memorial's only
// chimney, with no measure, no process and no pollutant (a stack with anything the user entered
// is kept). The status is written by the rule in the same transaction, as the placeholder changed
// no data the user entered. Nothing to remove writes nothing. False when the delete failed (the
// central handler has reported it).
bool Remover_Chamine_Provisoria();

// Removes the placeholder the list stored (Marcar_Chamine_Provisoria) when the section is left:
// called by either air window (`saindo`) as it unloads, it acts when the other one is not loaded,
// however the window was closed (its own buttons, the chooser, the frame, Ctrl+F4, the window
// manager). A failure is reported and the window closes all the same: the placeholder fills no
// section and goes at the next way out.
void Remover_Chamine_Provisoria_Ao_Sair(const ui::Form* saindo);

} // namespace air
