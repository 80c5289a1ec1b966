#pragma once
// Deletion of a whole memorial: every row that the twenty-six memorial tables hold for its key.
#include <QString>
#include <QStringList>

// The memorial tables in the order they are emptied: dependent rows first, the master rows
// EMPRSINVNT, EMPRS and EMPRSQUEST last.
const QStringList& Tabelas_Memorial();

// Runs the twenty-six deletes for the key on gBanco with fail-on-error. No transaction of its
// own: the caller runs it inside one (Executar_Transacao), so the memorial goes whole or not at all.
// Returns the memorials removed (the company rows, EMPRS): 0 when there was none of that key.
long Excluir_Memorial(qint32 nmuncp, double nseqnc);
