#pragma once
// State the registration window and its municipality picker share with the program: what the
// save-time check prepares for the writers, the change snapshot and the picker's mode.
#include <QString>

extern bool gValidacaoOk;       // the save-time check passed
extern QString gCcgcSql;        // the CNPJ's 14 digits, or "null"
extern QString gHoraInicio;     // production hours as shown, "hh:mm"
extern QString gHoraTermino;
extern QString gCadastroEmprs;  // snapshot of the company fields
extern QString gCadastroInvnt;  // snapshot of the inventory fields
extern QString gModoPesqs;      // the picker's mode: "Carregando MUNCP" or "MUNCP OK"

inline const QString kCarregandoMuncp = QStringLiteral("Carregando MUNCP");
inline const QString kMuncpOk = QStringLiteral("MUNCP OK");

// The postal code against the municipality: its first five characters, its first four followed
// by "*" and its first three followed by "**" are looked up (by equality) among the patterns the
// CEP table lists for the municipality. dsitcacep is "" when one is listed (nregnlemprs then
// receives its regional office), "Cep Inválido" when none is (nregnlemprs unchanged). Database
// errors pass on to the caller.
void consscep(const QString& ccep, qint32 nmuncp, qint32& nregnlemprs, QString& dsitcacep);
