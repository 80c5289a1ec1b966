// The registration's field rules against the import's: the values a file may carry are those the
// window's own checks take, and a value already stored that a check refuses leaves the user free
// to go on.
#include "platform/focusguard.h"
#include "platform/maskedit.h"
#include "tests/registration/cadastro_fixture.h"
#include "transfer/exportacao.h"
#include "transfer/importacao.h"

namespace cadastrotest {
namespace {

using Regras = CadastroFixture;

// Edge values typed into each box the registration checks, against the import of a file carrying
// them: both take or both refuse each one. (A stored 0 month or day is the request's placeholder,
// shown empty: the import takes it; typed, "0" is refused as empty.)
TEST_F(Regras, TheImportTakesAValueExactlyWhenTheWindowsCheckOfItsBoxDoes) {
    registrado(350, 3);
    exec("UPDATE EMPRSINVNT SET NDDDRESPN=11 WHERE NMUNCP=350");
    // The request as the request window shows and keeps it: the renewal of a new establishment.
    exec("UPDATE EMPRSQUEST SET DOBJTO='RENOVAÇÃO', NEQUPMNOVO=0 WHERE NMUNCP=350");
    // The sewage discharge as the registration's save writes it.
    exec("UPDATE AGUA SET NPERDCLANCMDIA=0, QDESCT=0, QDESCTHORA=0, QQ710=0, QEXPNTQ710=0, QVAZAORECRC=0 WHERE "
         "NMUNCP=350");
    const transfer::Definicoes defs = transfer::definicoesImportacao(*gBanco);
    const transfer::ArquivoLido base =
        transfer::lerArquivo(transfer::Conteudo_Arquivo(*gBanco, 350, 3), defs);
    ASSERT_EQ(base.veredito, transfer::ArquivoLido::Aceito)
        << base.tabela.toStdString() << " " << base.campo.toStdString();

    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    struct Campo {
        QLineEdit* caixa;
        const char* tabela;
        const char* coluna;
        QList<qint64> valores;
    };
    // The company's 0 is the request's, shown empty: the import takes it; typed, "0" is refused.
    const QList<qint64> ddd = {0, 1, 9, 10, 11, 99}, dddEmpresa = {1, 9, 10, 11, 99};
    const QList<qint64> telefone = {0, 1, 999999, 1000000, 1234567, 99999999},
                        telefoneEmpresa = {1, 999999, 1000000, 1234567, 99999999};
    const QList<qint64> funcionarios = {0, 1, 99999, 100000, 999999999};
    const Campo campos[] = {
        {w->txtndddemprs, "EMPRS", "NDDD", dddEmpresa},
        {w->txtntelfnemprs, "EMPRS", "NTELFN", telefoneEmpresa},
        {w->txtnfax, "EMPRS", "NTELEX", telefoneEmpresa},
        {w->txtnDDDResps, "EMPRSINVNT", "NDDDRESPN", ddd},
        {w->txtntelfnResps, "EMPRSINVNT", "NTELFNRESPN", telefone},
        {w->txtnDDDContt, "EMPRSINVNT", "NDDDCONTT", ddd},
        {w->txtnTelfnContt, "EMPRSINVNT", "NTELFNCONTT", telefone},
        {w->txtnprodtmes, "EMPRSINVNT", "NPRODTMES", {1, 12, 13, 99}},
        {w->txtnprodtdia, "EMPRSINVNT", "NPRODTDIA", {1, 22, 31, 32, 99}},
        {w->txtqfuncnadmns, "EMPRSINVNT", "QFUNCNADMNS", funcionarios},
        {w->txtqfuncnprodt, "EMPRSINVNT", "QFUNCNPRODT", funcionarios},
    };
    for (const Campo& c : campos) {
        const QString antes = c.caixa->text();
        dao::Recordset rs = gBanco->OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE NMUNCP=350")
                                                      .arg(QLatin1String(c.coluna), QLatin1String(c.tabela)));
        const Value guardado = rs.Fields(0);
        rs.Close();
        for (qint64 v : c.valores) {
            SCOPED_TRACE(std::string(c.coluna) + " = " + std::to_string(v));
            // The window: the value typed into its box, checked as a save checks it.
            if (auto* m = qobject_cast<ui::MaskEdBox*>(c.caixa)) {
                m->setMask(m->Mask());
                m->typeIntoMask(QString::number(v));
            } else {
                c.caixa->setText(QString::number(v));
            }
            rec.clear();
            rec.answer(ui::vbOK);
            const bool janela = ui::recheckFields({c.caixa});
            // The import: a file carrying the value stored.
            exec(QStringLiteral("UPDATE %1 SET %2=? WHERE NMUNCP=350")
                     .arg(QLatin1String(c.tabela), QLatin1String(c.coluna)),
                 {v});
            const transfer::ArquivoLido a =
                transfer::lerArquivo(transfer::Conteudo_Arquivo(*gBanco, 350, 3), defs);
            const bool importacao = a.veredito == transfer::ArquivoLido::Aceito;
            if (!importacao) {
                EXPECT_EQ(a.veredito, transfer::ArquivoLido::NaoAceito);
                EXPECT_EQ(a.campo.toStdString(), c.coluna);
            }
            EXPECT_EQ(janela, importacao) << rec.prompts().join(" | ").toStdString();
        }
        exec(QStringLiteral("UPDATE %1 SET %2=? WHERE NMUNCP=350")
                 .arg(QLatin1String(c.tabela), QLatin1String(c.coluna)),
             {guardado});
        if (auto* m = qobject_cast<ui::MaskEdBox*>(c.caixa)) {
            m->setMask(m->Mask());
            m->typeIntoMask(antes);
        } else {
            c.caixa->setText(antes);
        }
    }
}

// A value already stored that its box's check refuses (an area code 0 shows "00"): the window
// takes it as loaded, so the user walks through it with Tab and goes on with "Continuar" (its
// "OK" refuses it, as the judge of the memorial does).
TEST_F(Regras, AStoredValueTheCheckRefusesLetsTheUserWalkOnAndContinue) {
    registrado(350, 3);
    exec("UPDATE EMPRSINVNT SET NDDDRESPN=0 WHERE NMUNCP=350 AND NSEQNC=3"); // an old 0, shown "00"
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    ASSERT_EQ(w->txtnDDDResps->Text(), QStringLiteral("00"));
    entrar(w->txtdrespn);
    entrar(w->txtnDDDResps);
    entrar(w->txtntelfnResps); // Tab
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(focado(), QStringLiteral("txtntelfnResps"));

    // Back into the field, then "Continuar" clicked.
    entrar(w->txtnDDDResps);
    ASSERT_TRUE(w->cmdfechar->isEnabled());
    w->cmdfechar->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(janela(), nullptr) << "the window is left";
}

} // namespace
} // namespace cadastrotest
