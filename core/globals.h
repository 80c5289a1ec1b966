#pragma once
// Program-wide state shared by the windows. Nothing here is saved between runs: every variable
// starts empty at each run (resetGlobals() puts them back there, for tests).
#include "core/banco.h"
#include "platform/dao.h"
#include "platform/value.h"

#include <QString>
#include <memory>

using vtq::Value;

// Database connection
extern std::shared_ptr<dao::Database> gBanco; // the shared connection of the data-entry windows
extern QString gSql;                          // the statement being built
extern dao::Engine* gAreaTrabalho;            // the engine's default workspace, taken when the frame loads

// Error and transaction state
extern bool gRetomar;   // true = the failing procedure goes on with its next statement
extern bool gHouveErro; // true once Tratar_Erro has run
extern QString gTransacao; // "inicio transacao" while a writer's transaction is open
inline const QString kInicioTransacao = QStringLiteral("inicio transacao");

// The current memorial
extern qint32 gNmuncp;
extern double gNseqnc;
extern QDate gAinfrm;
extern Value gDrazaosocil;
extern Value gModoMemorial; // "Incluir" or "Alterar"

// Facts of the request
extern Value gDobjto;
extern Value gDcnae;
extern Value gCcnae;
extern Value gCnaeW;
extern Value gSmicroepp;

// Data-entry sequence state
extern QString gModo;
extern QString gImatriprimaprodt; // "M" raw materials, "P" products
extern QString gSubModo;          // which part of an entry window the quick search feeds ("MP")
extern double gCmatriprima;       // code of the raw material or product selected in its list
extern Value gResposta;
extern Value gTipoMemorial;
extern QString gCodigoSalvo;
extern qint16 gLinhaMemorial;

// Keyword search
extern Value gTipoPesquisa;
extern qint16 gNovoItem; // -1 while a user-defined item is being registered
extern dao::Recordset gRsPesquisa;
extern dao::Recordset gRsDicionario;
extern dao::Recordset gRsUnidades; // the unit list of the raw-material entry window

// The memorial chosen outside the data-entry sequence
extern Value gNmuncpExp, gNseqncExp, gDrazaosocilExp;
// The memorial chosen for the export, as the export list read it: the export writes only into it.
extern std::optional<IdentidadeMemorial> gMemorialExp;
extern Value gNmuncpImp, gNseqncImp;
extern Value gVersao;

// Input conversion
extern Value gQtdSeparadores;

// List rows to restore
extern qint16 gLinhaMatri, gLinhaProdt, gLinhaMaqna, gLinhaResdu, gLinhaCombs, gLinhaCombsEstcg, gLinhaChamn,
    gLinhaChamnPolnt, gLinhaProcs, gLinhaProcsPolnt, gLinhaProcsEcp, gLinhaDespj, gLinhaPolnt, gLinhaTratm;

// Items just included
extern QString gUltCmatriprima, gUltCfonte, gUltNfonteident, gUltCresdu, gUltNcombs, gUltCombsEstcg,
    gUltNchamnident, gUltProcsPolnt, gUltNecp, gUltNprocs, gUltNpolnt, gUltNprocsident, gUltNtratm;

// The storage form selected in the fuel list (its storage grid's selected row)
extern Value gCestcg, gCestcgident, gDestcg, gSposcaestcg, gQcapcdnomnl;
extern QString gCsiglauniddmedda;

// Sets every list row to restore back to 0 (the chooser does it when it loads).
void zerarLinhasListas();
// Puts every program-wide variable back to its start-of-run state.
void resetGlobals();
