#pragma once
// The optional sections a memorial's questionnaire asks for, stored as the windows read them.
#include "core/globals.h"
#include "platform/dao.h"

namespace testsupport {

// Answers memorial (n, s)'s questionnaire so that its road (Estrada_Atual, core/situacao.h) asks
// for the sections of `mascara` (1 fuels, 2 air sources, 4 water): questions 2, 3 and 4 of the
// dictionary (DICNRQUEST) ask for one section each, answered yes by the bits of the mask. Written
// on the memorial's questionnaire row as stored (without one its road stays the whole road), its
// situation (NSITCA) left as it is. On the program's database (gBanco).
inline void Gravar_Secoes(qint32 n, double s, int mascara) {
    dao::Database& banco = *gBanco;
    const int perguntas[][4] = {{2, 1, 0, 0}, {3, 0, 1, 0}, {4, 0, 0, 1}};
    for (const auto& p : perguntas) {
        // A question already in the dictionary keeps its words.
        banco.Execute(QStringLiteral("INSERT INTO DICNRQUEST (NQUEST, DQUEST, SCO, SAR, SAG) VALUES (?,?,?,?,?) "
                                     "ON CONFLICT (NQUEST) DO UPDATE SET SCO=excluded.SCO, SAR=excluded.SAR, "
                                     "SAG=excluded.SAG"),
                      {p[0], QStringLiteral("Pergunta %1").arg(p[0]), bool(p[1]), bool(p[2]), bool(p[3])},
                      dao::dbFailOnError);
    }
    banco.Execute(QStringLiteral("UPDATE EMPRSQUEST SET SQUEST02=?, SQUEST03=?, SQUEST04=? WHERE NMUNCP=? AND NSEQNC=?"),
                  {(mascara & 1) != 0, (mascara & 2) != 0, (mascara & 4) != 0, n, s}, dao::dbFailOnError);
}

} // namespace testsupport
