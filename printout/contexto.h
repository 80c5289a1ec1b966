#pragma once
// What a printout build works on, kept apart from the data-entry windows: its own connection to
// the memorial database, the printed memorial's key, and the information date and company name
// that the page headers print. A build never touches gBanco, gNmuncp, gNseqnc or gCcnae.
#include "platform/dao.h"
#include "platform/printer.h"
#include "platform/value.h"

#include <QDate>
#include <memory>

namespace printout {

struct ContextoImpressao {
    std::shared_ptr<dao::Database> banco; // open for the time of a build
    qint32 nmuncp = 0;
    double nseqnc = 0;
    QDate dataMemorial;       // read by the company page, printed by every later header
    vtq::Value razaoSocial;   // likewise
};

// The build in progress (or the last one).
ContextoImpressao& Impressao();
// Opens the build's connection to the program's database.
void Abrir_Banco();
// Closes it, ignoring errors.
void Fechar_Banco();
// The printed memorial's key as bound parameters for " where NMUNCP=? and NSEQNC=?".
dao::Params Chave();
inline const QString kOndeChave = QStringLiteral(" where NMUNCP=? and NSEQNC=?");

// The print margins of each sheet, in inches: settings "Impressao/MargemEsquerda",
// "Impressao/MargemDireita", "Impressao/MargemTopo", "Impressao/MargemBaixo", defaulting to
// 0.6, 0, 0.75 and 0.75 (the printer widens any margin narrower than a quarter inch).
sys::PageMargins Margens_Impressao();

} // namespace printout
