/*
 * Defines the storage behind the program-wide state and the two functions that put it back. A full
 * reset closes and drops the connection first, then clears the remaining values, zeroing the list
 * rows through the smaller function. The starting values and the reset assignments are separate
 * lists, so a new variable has to be added to both or it keeps its value across a reset.
 */
#include "core/globals.h"
#include "core/banco.h"

std::shared_ptr<dao::Database> gBanco;
QString gSql;
dao::Engine* gAreaTrabalho = nullptr;
bool gRetomar = false;
bool gHouveErro = false;
QString gTransacao;
qint32 gNmuncp = 0;
double gNseqnc = 0;
QDate gAinfrm;
Value gDrazaosocil;
Value gModoMemorial;
Value gDobjto, gDcnae, gCcnae, gCnaeW, gSmicroepp;
QString gModo;
QString gImatriprimaprodt;
QString gSubModo;
double gCmatriprima = 0;
Value gResposta;
Value gTipoMemorial;
QString gCodigoSalvo;
qint16 gLinhaMemorial = 0;
Value gTipoPesquisa;
qint16 gNovoItem = 0;
dao::Recordset gRsPesquisa;
dao::Recordset gRsDicionario;
dao::Recordset gRsUnidades;
Value gNmuncpExp, gNseqncExp, gDrazaosocilExp;
std::optional<IdentidadeMemorial> gMemorialExp;
Value gNmuncpImp, gNseqncImp;
Value gVersao;
Value gQtdSeparadores;
qint16 gLinhaMatri = 0, gLinhaProdt = 0, gLinhaMaqna = 0, gLinhaResdu = 0, gLinhaCombs = 0, gLinhaCombsEstcg = 0,
       gLinhaChamn = 0, gLinhaChamnPolnt = 0, gLinhaProcs = 0, gLinhaProcsPolnt = 0, gLinhaProcsEcp = 0,
       gLinhaDespj = 0, gLinhaPolnt = 0, gLinhaTratm = 0;
QString gUltCmatriprima, gUltCfonte, gUltNfonteident, gUltCresdu, gUltNcombs, gUltCombsEstcg, gUltNchamnident,
    gUltProcsPolnt, gUltNecp, gUltNprocs, gUltNpolnt, gUltNprocsident, gUltNtratm;
Value gCestcg, gCestcgident, gDestcg, gSposcaestcg, gQcapcdnomnl;
QString gCsiglauniddmedda;

// Leaves gLinhaMemorial alone: that row is zeroed only by resetGlobals, so it outlasts a call made
// from elsewhere.
void zerarLinhasListas() {
    gLinhaMatri = gLinhaProdt = gLinhaMaqna = gLinhaResdu = gLinhaCombs = gLinhaCombsEstcg = 0;
    gLinhaChamn = gLinhaChamnPolnt = gLinhaProcs = gLinhaProcsPolnt = gLinhaProcsEcp = 0;
    gLinhaDespj = gLinhaPolnt = gLinhaTratm = 0;
}

void resetGlobals() {
    // Closed explicitly because the pointer is shared: reset() alone gives up this reference, and
    // another holder would keep the connection open.
    if (gBanco) gBanco->Close();
    gBanco.reset();
    dao::Database::ForgetReadOnly();
    gSql.clear();
    // Only forgotten, not deleted: the frame stores here the address of what dao::DBEngine()
    // returns.
    gAreaTrabalho = nullptr;
    gRetomar = gHouveErro = false;
    gTransacao.clear();
    gNmuncp = 0;
    gNseqnc = 0;
    gAinfrm = QDate();
    Guardar_Identidade_Memorial(std::nullopt);
    gDrazaosocil = gModoMemorial = Value();
    gDobjto = gDcnae = gCcnae = gCnaeW = gSmicroepp = Value();
    gModo.clear();
    gImatriprimaprodt.clear();
    gSubModo.clear();
    gCmatriprima = 0;
    gResposta = gTipoMemorial = Value();
    gCodigoSalvo.clear();
    gLinhaMemorial = 0;
    gTipoPesquisa = Value();
    gNovoItem = 0;
    gRsPesquisa.Close();
    gRsDicionario.Close();
    gRsUnidades.Close();
    gNmuncpExp = gNseqncExp = gDrazaosocilExp = gNmuncpImp = gNseqncImp = gVersao = Value();
    gMemorialExp.reset();
    gQtdSeparadores = Value();
    zerarLinhasListas();
    gCestcg = gCestcgident = gDestcg = gSposcaestcg = gQcapcdnomnl = Value();
    gCsiglauniddmedda.clear();
    // The list holds addresses so that clear() reaches the globals themselves; a list of QString
    // values would hold copies.
    for (QString* s : {&gUltCmatriprima, &gUltCfonte, &gUltNfonteident, &gUltCresdu, &gUltNcombs, &gUltCombsEstcg,
                       &gUltNchamnident, &gUltProcsPolnt, &gUltNecp, &gUltNprocs, &gUltNpolnt, &gUltNprocsident,
                       &gUltNtratm})
        s->clear();
}
