// The mean-flow fields: the keys they take, the bound and the separators checked when they are
// left, and the group totals.
#include "tests/water/balanco_fixture.h"

namespace balancotest {
namespace {

struct Vazao {
    const char* nome;
    QMap<int, QString> antes; // flows typed (and left) first
    int campo;
    QString teclas; // typed key by key into the emptied field
    bool deCodigo;  // the text is set from code instead of typed
    QString texto;  // the field's text afterwards
    QStringList mensagens;
    bool ficaFoco;             // the focus is given back to the field
    QMap<int, QString> totais; // total line index -> text
};

const QString kMaxima = QStringLiteral("Vazão Média Incorreta. Vazão Máxima Permitida: 99999999,99");

// With 50 persons the use total starts at 3,5 and the effluent total at 2,8.
const QList<Vazao> kVazoes{
    {"a full stop is typed as a comma", {}, 0, "12.5", false, "12,5", {}, false, {{7, "12,5"}}},
    {"a second separator and other keys are discarded",
     {},
     0,
     "1,2.3a\r,4",
     false,
     "1,234",
     {},
     false,
     {{7, "1,23"}}},
    {"the largest flow passes", {}, 1, "99999999,99", false, "99999999,99", {}, false, {{7, "99999999,99"}}},
    {"a larger one is refused and the total kept",
     {{0, "2,5"}},
     1,
     "100000000",
     false,
     "100000000",
     {kMaxima},
     true,
     {{7, "2,5"}}},
    {"river 10 and public network 2,5", {{0, "2,5"}}, 1, "10", false, "10", {}, false, {{7, "12,5"}}},
    {"incorporation belongs to no total",
     {{0, "2,5"}},
     11,
     "5",
     false,
     "5",
     {},
     false,
     {{7, "2,5"}, {16, "2,8"}, {17, "3,5"}}},
    {"a whole total keeps its separator", {}, 14, "7,2", false, "7,2", {}, false, {{16, "10,"}}},
    {"12,50 counts as 12,5", {}, 9, "12,50", false, "12,50", {}, false, {{17, "16,"}}},
    {"emptying the only flow of a group", {{4, "3"}}, 4, "", false, "", {}, false, {{7, ","}}},
    {"a lone comma reads as 0", {{4, "3"}}, 5, ",", false, ",", {}, false, {{7, "3,"}}},
    {"two separators set from code",
     {{0, "2,5"}},
     0,
     "1,2,3",
     true,
     "1,2,3",
     {QStringLiteral("Preenchimento Incorreto")},
     true,
     {{7, "2,5"}}},
};

using VazaoTest = BalancoFixture;

TEST_F(VazaoTest, FlowFieldsFilterKeysCheckWhenLeftAndKeepTheTotals) {
    memorial();
    for (const Vazao& c : kVazoes) {
        SCOPED_TRACE(c.nome);
        frmBalancHidrc* w = abrir();
        clicar(w->cmdInclr);
        for (auto it = c.antes.begin(); it != c.antes.end(); ++it)
            digitar(w, it.key(), it.value());
        rec.clear();
        for (int i = 0; i < c.mensagens.size(); ++i)
            rec.answer(ui::vbOK);

        ui::TextBox* campo = w->txtqmedia[c.campo];
        campo->setFocus();
        campo->setText(QString());
        if (c.deCodigo)
            campo->setText(c.teclas);
        else
            campo->typeText(c.teclas);
        w->cmdOk->setFocus();

        EXPECT_EQ(campo->Text(), c.texto);
        EXPECT_EQ(rec.prompts(), c.mensagens);
        if (c.mensagens.value(0) == kMaxima) {
            EXPECT_EQ(rec.shown().first().title, QStringLiteral("VTQ"));
            EXPECT_EQ(rec.shown().first().style, ui::vbCritical);
        }
        EXPECT_EQ(campo->hasFocus(), c.ficaFoco);
        for (auto it = c.totais.begin(); it != c.totais.end(); ++it)
            EXPECT_EQ(w->txtqmedia[it.key()]->Text(), it.value()) << "total " << it.key();
        ui::Forms::unload(QStringLiteral("frmBalancHidrc"));
    }
}

} // namespace
} // namespace balancotest
