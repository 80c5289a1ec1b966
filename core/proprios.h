#pragma once
// The codes of each kind of item the user registers as his own (cadastrado pelo usuário) and the
// largest code each kind of dictionary holds, in one place: the windows, their lists and their
// rules, the keyword search, the printout and the import read them from here.
//
// A kind's own codes lie above `limite` up to `ultimo`; the dictionary's codes from 1 up to
// `limite` (a discharge type's also above `ultimo`, up to `maximo`: the sanitary sewage, 999901).
// No code of the kind lies past `maximo`, the width of its code.
#include <QString>

namespace proprios {

struct Faixa {
    qint64 limite; // own codes lie above this bound
    qint64 ultimo; // the last own code
    qint64 maximo; // the largest code of the kind (own or the dictionary's)

    // Whether a code is one of the user's own.
    constexpr bool contem(double codigo) const { return codigo > double(limite) && codigo <= double(ultimo); }
    // Whether a dictionary or an own item can have the code: a whole number from 1 to `maximo`.
    constexpr bool cabe(double codigo) const {
        return codigo >= 1 && codigo <= double(maximo) && codigo == double(qint64(codigo));
    }
    // The SQL condition on `coluna` that holds for an own code.
    QString sql(const QString& coluna) const {
        return QStringLiteral("(%1 > %2 AND %1 <= %3)").arg(coluna).arg(limite).arg(ultimo);
    }
};

// Raw materials and products (CMATRIPRIMA, 8 digits).
inline constexpr Faixa kMateriais{99990000, 99999999, 99999999};
// Machines and equipment (CFONTE, 6 digits).
inline constexpr Faixa kMaquinas{999000, 999999, 999999};
// Fuels (NCOMBS, 3 digits).
inline constexpr Faixa kCombustiveis{900, 999, 999};
// The air's processes (NPROCS of AR, 5 digits).
inline constexpr Faixa kProcessos{99000, 99999, 99999};
// Discharge types (NPROCS of AGUA, 6 digits): own from 999001 to 999899; 999901 is the sanitary
// sewage.
inline constexpr Faixa kDespejos{999000, 999899, 999999};
// A discharge's parameters (NPOLNT, 3 digits).
inline constexpr Faixa kParametros{900, 999, 999};
// A discharge's treatments (NTRATM, 3 digits).
inline constexpr Faixa kTratamentos{900, 999, 999};

} // namespace proprios
