#pragma once
// The agency's paper request form "Solicitação de", drawn in millimetres on a drawing target from
// the data of one memorial: its header and enterprise blocks, the responsible, authorization,
// inspection and purpose blocks, the agency-use blocks, and the memorial's filled-in values.
#include "platform/dao.h"
#include "request_form/alvo.h"

#include <QString>

namespace request_form {

// What the form prints of a memorial, read from EMPRS, MUNCP, EMPRSQUEST and EMPRSINVNT. A
// column without a value gives an empty text.
struct DadosFormulario {
    QString razaoSocial, cadastro, logradouro, numero, complemento, bairro, cep, telefone, municipio;
    bool microEmpresa = false;
    QString objeto; // the object text under the title ("" for an object outside the table)
    bool renovacao = false;
    bool novoEstabelecimento = false, edificioExistente = false, ampliacao = false, reforma = false,
         novosEquipamentos = false;
    QString responsavel, telefoneResponsavel, email;
};

// The object text of a stored DOBJTO.
QString Texto_Objeto(const QString& dobjto);

// Reads the four rows of memorial (nmuncp, nseqnc); a missing row raises "No current record.".
DadosFormulario Ler_Dados(dao::Database& banco, qint32 nmuncp, double nseqnc);

// Draws the whole form on a started target.
void Desenhar_Formulario(AlvoDesenho& alvo, const DadosFormulario& dados);

// One pass: reads the memorial of the export key (texts of the export list, read as numbers),
// then starts the target, draws and ends the document (a target without one is fine). Nothing
// touches the target when the data cannot be read; a failure while drawing abandons the pass.
// Errors pass on to the caller.
void Solicitacaode(AlvoDesenho& alvo, dao::Database& banco, const vtq::Value& nmuncp, const vtq::Value& nseqnc);

} // namespace request_form
