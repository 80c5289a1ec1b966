// The memorial code of the header band of the waste and fuel windows.
#include "core/globals.h"
#include "waste_fuel/comum.h"

#include <gtest/gtest.h>

namespace {

TEST(CodigoMemorial, EachPartHasAtLeastThreeDigits) {
    struct Caso {
        qint32 n;
        double s;
        const char* codigo;
    };
    for (const Caso& c : {Caso{5, 12, "005012"}, Caso{5, 1234, "0051234"}, Caso{150, 15, "150015"},
                          Caso{1000, 1, "1000001"}, Caso{100, 0, "100000"}}) {
        gNmuncp = c.n;
        gNseqnc = c.s;
        EXPECT_EQ(wastefuel::codigoMemorial(), QString::fromLatin1(c.codigo)) << c.n << " " << c.s;
    }
    gNmuncp = 0;
    gNseqnc = 0;
}

} // namespace
