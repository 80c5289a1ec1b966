// The balance's declared boxes through its window: a mean flow and a line's description put in
// their boxes (just inside, at and just beyond the bound, zero, blank, "Null", a character the
// transfer file cannot write) are refused when left exactly as the declaration (caixas::Conferir)
// refuses them, with its message; a stored balance whose lines pass the rule is taken back
// unchanged by the window's unchanged "OK".
#include "core/caixas.h"
#include "core/conversao.h"
#include "core/derivados.h"
#include "tests/water/balanco_fixture.h"

#include <cmath>

namespace balancotest {
namespace {

using BalancoCaixasTest = BalancoFixture;

const caixas::Caixa& caixaDe(const char* tabela, const char* coluna) {
    const caixas::Caixa* c = caixas::Da_Coluna(QLatin1String(tabela), QLatin1String(coluna));
    EXPECT_NE(c, nullptr) << coluna;
    return *c;
}

TEST_F(BalancoCaixasTest, EachBoxRefusesWhenLeftWhatItsDeclarationRefuses) {
    memorial();
    const caixas::Caixa& vazao = caixaDe("AGUABALNCHIDRC", "QCONSMMEDIA");
    const caixas::Caixa& descricao = caixaDe("AGUABALNCCOMPM", "DHIDRCCOMPM");
    const QStringList vazoes{"", "Null", "0", "0,01", "99999999,98", "99999999,99", "100000000", "99999999,991",
                             "-0,01", "dez", "10,000000000000001", "10,1234567"};
    const QStringList descricoes{"", "Null", " Null ", "0", "LAGOA AZUL", QString(30, QLatin1Char('L')),
                                 QString(31, QLatin1Char('L')), QString::fromUtf8("LAGOA \xe6\xbc\xa2")};
    const struct {
        const caixas::Caixa& caixa;
        const QStringList& textos;
        int linha; // the line index in the window
    } casos[] = {{vazao, vazoes, 0}, {descricao, descricoes, 2}};
    for (const auto& c : casos) {
        for (const QString& texto : c.textos) {
            SCOPED_TRACE((QLatin1String(c.caixa.coluna) + QStringLiteral(" \"") + texto + QLatin1Char('"')).toStdString());
            frmBalancHidrc* w = abrir();
            clicar(w->cmdInclr);
            const std::optional<QString> esperada = caixas::Conferir(c.caixa, texto);
            rec.clear();
            if (esperada) rec.answer(ui::vbOK);
            // Put in the box as a paste puts it, then left for "OK".
            QWidget* caixa = nullptr;
            if (&c.caixa == &vazao) {
                caixa = w->txtqmedia[c.linha];
                caixa->setFocus();
                w->txtqmedia[c.linha]->setText(texto);
            } else {
                caixa = w->Cmbdhidrccompm[c.linha];
                caixa->setFocus();
                w->Cmbdhidrccompm[c.linha]->setText(texto);
            }
            w->cmdOk->setFocus();
            EXPECT_EQ(rec.prompts(), esperada ? QStringList{*esperada} : QStringList{});
            EXPECT_EQ(caixa->hasFocus(), esperada.has_value());
            EXPECT_EQ(contar(QStringLiteral("AGUABALNCHIDRC")), 0);
            ui::Forms::unload(QStringLiteral("frmBalancHidrc"));
        }
    }
}

// What a water box takes it stores as the number it shows back: the longest texts a box's rule
// takes (every digit of its largest whole part and of its decimals, the smallest fraction, a
// balance line typed to the last decimal) show again as typed.
TEST(CaixasDaAguaTest, WhatABoxTakesItShowsBackAsTyped) {
    for (const caixas::Caixa& c : caixas::Caixas_Agua()) {
        if (c.tipo != caixas::Tipo::Numero || c.regraDe) continue;
        const QString inteiros = QString::number(std::floor(c.maximo), 'f', 0);
        QStringList textos{QStringLiteral("10,000000000000001"), QStringLiteral("1,") + QString(c.decimais, '1'),
                           QStringLiteral("0,") + QString(std::max(c.decimais - 1, 0), '0') + QLatin1Char('1')};
        if (c.decimais > 0) textos << QString(inteiros.size(), '1') + QLatin1Char(',') + QString(c.decimais, '1');
        for (const QString& texto : textos) {
            SCOPED_TRACE((QLatin1String(c.tabela) + QLatin1Char('.') + QLatin1String(c.coluna) +
                          QStringLiteral(" \"") + texto + QLatin1Char('"'))
                             .toStdString());
            if (caixas::Conferir(c, texto, [](const char*) { return vtq::Value(); })) continue;
            const vtq::Value guardado(*Numero_Decimal(texto));
            EXPECT_EQ(Numero_Decimal(caixas::Mostrar(c, guardado)), guardado.toDouble())
                << caixas::Mostrar(c, guardado).toStdString();
        }
    }
}

TEST_F(BalancoCaixasTest, AStoredLineThatPassesItsBoxIsTakenBackUnchanged) {
    memorial();
    // 50 persons: sanitary use 3,5 and sanitary effluent 2,8; the industrial lines make up the rest.
    for (const double captado : {3.5, 10.004, 99999999.98, 99999999.99}) {
        SCOPED_TRACE(captado);
        db->exec("DELETE FROM AGUABALNCHIDRC", {});
        // Each line as a window stores it: to its decimals, never a binary difference's tail.
        const auto casas = [](double v) { return QString::number(v, 'f', 3).toDouble(); };
        for (const auto& [linha, valor] : {std::pair{1, captado}, std::pair{31, 3.5}, std::pair{32, casas(captado - 3.5)},
                                           std::pair{61, 2.8}, std::pair{62, casas(captado - 2.8)}})
            db->balanco(kN, kS, linha, valor, kData);
        ASSERT_TRUE(derivados::Recusas_Do_Balanco(*gBanco, kN, kS).isEmpty())
            << derivados::Recusas_Do_Balanco(*gBanco, kN, kS).join('\n').toStdString();
        const QList<Linha> antes = linhas();
        frmBalancHidrc* w = abrir();
        clicar(w->cmdAltrr);
        rec.clear();
        rec.answer(ui::vbOK);
        clicar(w->cmdOk);
        EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
        EXPECT_EQ(linhas(), antes);
        ui::Forms::unload(QStringLiteral("frmBalancHidrc"));
    }
}

} // namespace
} // namespace balancotest
