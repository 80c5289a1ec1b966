#pragma once
// The memorial's three master rows as the request window writes them: the request row
// (EMPRSQUEST), the company row (EMPRS) and the inventory row (EMPRSINVNT).
#include <QDate>
#include <QString>

class QObject;

namespace request {

// What the request window hands over for a save.
struct Solicitacao {
    qint32 nmuncp = 0;
    double nseqnc = 0;
    QString objeto;              // tag of the object option ("RENOVAÇÃO", ...), "" when none
    qint32 situacao = 0;         // NSITCA of the company situation, 0 when none
    QString atividade;           // the 10-digit activity code
    QString dativd;              // the activity description
    bool edifcConstruir = false; // "Edifício a Construir"
    bool edifcExistente = false; // "Edifício Existente"
    bool ampliacao = false;
    bool reforma = false;
    bool equipamentos = false;
    bool microEpp = false;
    bool alteracaoEndereco = false;
};

// The placeholder company name and street of a memorial whose company is not yet registered:
// the single character 160.
QString Razao_Social_Provisoria();

// Creates the three rows of a new memorial in one transaction: all of them or none. AINFRM of
// the request and inventory rows is the creation date, the same as ACADST of the company row.
// When the memorial being altered already holds its company and inventory rows under the key
// (a stored memorial without its request row), they are kept and completed instead of being
// inserted again, and the request row takes their date; without its company row the memorial
// being altered is not in the file, and nothing is written («Registro não encontrado. Nada foi
// alterado.»). A new company row starts with status 0 (incomplete); the memorial's status is then
// judged as after any change of its rows (Gravar_Memorial, core/situacao.h), in the same
// transaction. Returns true when committed; a failure has been reported by the central error
// handler.
bool Incluir_Solicitacao(const Solicitacao& s, bool chaveDoMemorialAlterado);

// Updates the columns the request window owns in the three rows of the key, in one transaction.
// Whatever the key came from (the typed number or the current memorial), the company row takes
// the activity's description and the micro-enterprise flag with its code, so that they never
// disagree; the memorial's status is judged again in the same transaction. Returns true when
// committed.
bool Alterar_Solicitacao(const Solicitacao& s);

// Keeps, for the request window `janela`, the columns Alterar_Solicitacao writes of the current
// memorial's rows as the file holds them now (core/linhas_lidas.h): its save then writes over no
// change another program saved since.
void Guardar_Solicitacao_Lida(const QObject* janela);

} // namespace request
