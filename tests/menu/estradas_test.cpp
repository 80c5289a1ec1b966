// Every word the program says of a memorial can be followed on its road: a memorial whose rows
// every optional window refuses, walked on each road (a section of the questionnaire off in turn,
// the short road of a request naming a company situation, every section on). The status words
// (the judge's problems, the chooser's sweep) and the registration's, the balance's and the
// sanitary sewage's refusals and warnings name the windows the road reaches, each of them, and no
// other. The sanitary sewage, which the export sends on every road, is judged on every road; the
// registration lowering the staff below its recirculation is refused where the discharge window
// is on the road, and elsewhere derived so that nothing holds the memorial back.
#include "core/completude.h"
#include "core/derivados.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/regras_despejo.h"
#include "core/situacao.h"
#include "menu/varredura.h"
#include "tests/menu/memoriais.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/percurso.h"

#include <QRegularExpression>
#include <QSet>

namespace {

struct Estrada {
    const char* nome;
    const char* pedido; // the request as stored for this road
    int estrada;        // the road it gives: 1 fuels, 2 air, 4 water, 8 the inventory
};

void PrintTo(const Estrada& e, std::ostream* os) {
    *os << e.nome;
}

const Estrada kEstradas[] = {
    {"todas", "NSITCA=0", 1 | 2 | 4 | 8},
    {"sem_combustiveis", "SQUEST02=0", 2 | 4 | 8},
    {"sem_ar", "SQUEST03=0", 1 | 4 | 8},
    {"sem_agua", "SQUEST04=0", 1 | 2 | 8},
    // An enlargement not of the core activity, the company's situation 50 (the inventory's
    // classification the same, as the request window stores it).
    {"curta", "NESTBLNOVO=0, NEDIFCEXIST=0, NAMPLC=3, NSITCA=50", 0},
};

// A row each optional window refuses: fuels, air sources, the balance (the industrial use 0,56 m³/d
// above the captured water), the sanitary sewage's discharge (a recirculation of 2 m³/d, within its
// 2,8 m³/d, its discharged flow not derived again), the machines.
const char* const kRecusadas[] = {
    "UPDATE COMBS SET QCOMBS = 0",
    "UPDATE AR SET QHORADIA = 30",
    "UPDATE AGUABALNCHIDRC SET QCONSMMEDIA = 10.56 WHERE NRECRSHIDRC = 32",
    "UPDATE AGUA SET QVAZAORECRC = 2 WHERE NPROCS = 999901",
    "UPDATE MAQNAEQUPM SET QFONTE = 0",
};

class EstradasTest : public testsupport::FrameFixture, public ::testing::WithParamInterface<Estrada> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        testsupport::Memoriais memoriais(gBanco);
        memoriais.deTodasAsSecoes();
        memoriais.comoAsJanelas(350, 1);
        memoriais.comoNaImportacao(350, 1);
        gNmuncp = 350;
        gNseqnc = 1;
    }
};

TEST_P(EstradasTest, EveryWindowNamedIsOnTheRoad) {
    const Estrada& e = GetParam();
    ASSERT_EQ(Lacunas_Memorial(*gBanco, 350, 1).join('\n').toStdString(), "");
    for (const char* sql : kRecusadas)
        exec(QString::fromUtf8(sql));
    exec(QStringLiteral("UPDATE EMPRSQUEST SET %1 WHERE NMUNCP = 350").arg(QLatin1String(e.pedido)));
    exec("UPDATE EMPRSINVNT SET CCLASFKESTRO = (SELECT NSITCA FROM EMPRSQUEST q WHERE q.NMUNCP = 350) "
         "WHERE NMUNCP = 350");
    ASSERT_EQ(Secoes_Da_Estrada(*gBanco, 350, 1), e.estrada);

    QStringList palavras = Lacunas_Memorial(*gBanco, 350, 1);
    {
        // The chooser's sweep: its boxes and the status it shows.
        testsupport::Caixas caixas;
        Trap trap;
        Verificar_Memorial(trap, QStringLiteral("350000001"), [&](const QString& s) { palavras << s; });
        palavras << caixas.textos();
    }
    // The registration's save lowering the staff to 5 (a sewage flow of 0,28 m³/d) and its warnings.
    const std::optional<QString> recusa = derivados::Recusa_Do_Esgoto(350, 1, 5);
    for (const std::optional<QString>& p :
         {recusa, derivados::Aviso_Do_Balanco(350, 1), regras_despejo::Aviso_Do_Esgoto(350, 1)})
        if (p) palavras << *p;

    static const QRegularExpression titulo(QStringLiteral("janela \"([^\"]+)\""));
    QSet<int> nomeadas;
    for (const QString& p : palavras) {
        for (const QRegularExpressionMatch& m : titulo.globalMatch(p)) {
            const int secao = Secao_Da_Janela(m.captured(1));
            EXPECT_TRUE(Na_Estrada(secao, e.estrada)) << p.toStdString();
            nomeadas << secao;
        }
    }
    // Each refused window on the road is named, its refused rows holding the memorial back.
    for (int secao : {1, 2, 4, 8})
        EXPECT_EQ(nomeadas.contains(secao), Na_Estrada(secao, e.estrada)) << secao;
    EXPECT_EQ(recusa.has_value(), Na_Estrada(4, e.estrada));
    // The sanitary sewage is sent on every road, and so judged on every road: its discharged flow,
    // not derived again, holds the memorial back, named where the road can mend it.
    const QStringList lacunas = Lacunas_Memorial(*gBanco, 350, 1);
    EXPECT_EQ(lacunas.filter(QStringLiteral("999901/1")).size(), 1) << lacunas.join(QLatin1Char('\n')).toStdString();

    // The staff lowered to 5 where the save goes through (off the discharge window's road): the
    // discharge derived again as the registration's save derives it, within the new flow, is one the
    // judge takes; on the short road nothing else holds the memorial back.
    if (recusa) return;
    ASSERT_TRUE(Gravar_Memorial(350, 1, [] {
        Executar(QStringLiteral("UPDATE EMPRSINVNT SET QFUNCNADMNS = 0, QFUNCNPRODT = 5"));
        Executar(QStringLiteral("UPDATE AGUA SET QVAZAO = 0.28 WHERE NPROCS = 999901"));
        derivados::Derivar_Memorial(350, 1);
    }));
    EXPECT_EQ(ler("SELECT QVAZAOLANCM FROM AGUA WHERE NPROCS = 999901").toDouble(), 0);
    const QStringList depois = Lacunas_Memorial(*gBanco, 350, 1);
    EXPECT_TRUE(depois.filter(QStringLiteral("999901")).isEmpty()) << depois.join(QLatin1Char('\n')).toStdString();
    if (Estrada_Curta(e.estrada)) EXPECT_EQ(depois.join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Estradas, EstradasTest, ::testing::ValuesIn(kEstradas),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
