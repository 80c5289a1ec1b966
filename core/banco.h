#pragma once
// The check of the database file at start: whole, and the program's own.
#include "platform/dao.h"

#include <QStringList>

// Every table the program uses.
const QStringList& Tabelas_Programa();

// Whether the file is whole (SQLite's integrity check of the whole file passes) and holds every
// table of the program. A check that fails itself, as on a badly damaged file, means damaged.
bool Banco_Integro(dao::Database& banco);
