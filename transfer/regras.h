#pragma once
// What the windows write in the tables of the transfer file (formato.h lists them): the value
// rules of the import's file check, one entry per field, all in one table (regras.cpp), the
// memorial's key of every table included. A limit is what the field's box and mask take (digits,
// range, sign) or, where no box is typed into, what the window computes or offers; a field marked
// required is never left Null by any window that writes it. Every field of every table has its
// entry, a free text or any value of its type saying so explicitly (a test walks the schema).
#include <QList>
#include <QString>
#include <QStringList>

namespace transfer {

// The limit of a dictionary's code, or of an item number a window counts: any whole number that
// is not negative.
inline constexpr double kCodigo = 2147483647;

struct Regra {
    enum Tipo {
        Numero,     // a number within [minimo, maximo]
        Lista,      // one of the values the window offers (valores, separated by "|"); none: always Null
        Data,       // the date of the memorial: the date part of its company row's ACADST
        Preenchido, // any value but Null
        Situacao,   // a company situation the request offers (core/regras_campos.h), or 0 for none
        Texto,      // a text of at most maximo characters
        Livre       // any value of the field's type: a text as long as its column (the reader
                    // checks the length), a date or time of day the window takes as given
    };
    const char* tabela;
    const char* campo;
    Tipo tipo;
    double minimo = 0;
    double maximo = 0;
    bool inteiro = false;     // Numero: whole numbers only
    bool obrigatorio = false; // never Null
    const char* valores = nullptr;
    // Numero: the rule of the window's field the value must also keep (core/regras_campos.h).
    bool (*aceita)(double) = nullptr;
};

// Every rule, by table and field.
const QList<Regra>& regras();

// The tables of the rows every memorial has and its windows read: the company, inventory and
// questionnaire rows.
const QStringList& tabelasMestras();

} // namespace transfer
