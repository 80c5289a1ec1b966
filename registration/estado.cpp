/*
 * Holds the state shared by the registration window, its save-time check and the municipality
 * picker, and turns the result of the CEP lookup into a regional office or a message.
 */
#include "registration/estado.h"

#include "core/globals.h"
#include "core/regras_cadastro.h"
#include "platform/runtime.h"

bool gValidacaoOk = false;
QString gCcgcSql;
QString gHoraInicio;
QString gHoraTermino;
QString gCadastroEmprs;
QString gCadastroInvnt;
QString gModoPesqs;

void consscep(const QString& ccep, qint32 nmuncp, qint32& nregnlemprs, QString& dsitcacep) {
    dsitcacep.clear();
    if (const auto regional = regras_cadastro::Regional_Do_Cep(*gBanco, ccep, nmuncp))
        nregnlemprs = *regional;
    else
        dsitcacep = QStringLiteral("Cep Inválido");
}
