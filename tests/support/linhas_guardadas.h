#pragma once
// Rows stored as a window stores them, and what a window stored from a box's typed text: the
// shared steps of the tests that try each box of a window.
#include "core/caixas.h"
#include "core/conversao.h"
#include "platform/dao.h"
#include "platform/value.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>

namespace linhastest {

using Valores = QList<std::pair<const char*, vtq::Value>>;

// The INSERT of a row into `tabela`: its key columns and values, then those of `v` with the values
// of `trocas` in place of their own.
inline std::pair<QString, dao::Params> insercao(const char* tabela, QStringList colunas, dao::Params valores,
                                                Valores v, const Valores& trocas = {}) {
    for (const auto& [coluna, valor] : trocas)
        for (auto& par : v)
            if (qstrcmp(par.first, coluna) == 0) par.second = valor;
    for (const auto& [coluna, valor] : v) {
        colunas << QLatin1String(coluna);
        valores << valor;
    }
    return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(tabela), colunas.join(QLatin1Char(',')),
                     QStringList(colunas.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            valores};
}

// What the window stored of the text `digitado` its box `c` took: Null for a blank box (0 where the
// box shows a stored 0 empty), the number it reads, or the text without the blanks at its ends.
inline void esperarGuardado(const caixas::Caixa& c, const QString& digitado, const vtq::Value& v) {
    if (Texto_Em_Branco(digitado))
        EXPECT_TRUE(v.isNull() || (c.vazioZero && v.toDouble() == 0)) << v.toString().toStdString();
    else if (c.tipo == caixas::Tipo::Numero)
        EXPECT_DOUBLE_EQ(v.toDouble(), Numero_Decimal(digitado).value_or(-1));
    else
        EXPECT_EQ(v.toString(), digitado.trimmed());
}

} // namespace linhastest
