// A dictionary's machine deleted in its list on the screen takes along the noise rows that name its
// item, which no window shows, and the box that says the delete is done says so.
#include "core/globals.h"
#include "materials/frmMaqnsEqptosConsl.h"
#include "tests/display/captura.h"
#include "tests/display/moldura.h"
#include "tests/display/tela.h"
#include "tests/support/percurso.h"

#include <QMessageBox>
#include <QTimer>

namespace {

using ExclusaoNaTela = tela::MemorialNaMoldura;

TEST_F(ExclusaoNaTela, AMachineGoesWithTheNoiseRowsOfItsItemAndTheBoxSaysSo) {
    // One row in each noise table, both with CFONTE 101001, the machine deleted below; a single
    // row in each is what makes the closing message read "1 registro" twice.
    for (const char* sql : {"INSERT INTO RUIDO (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QNIVELRUIDO, DLOCAL) "
                            "VALUES (?, ?, '2024-03-15', 101001, 1, 85, 'Galpão')",
                            "INSERT INTO RUIDOECP (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, NECP, QECP) "
                            "VALUES (?, ?, '2024-03-15', 101001, 1, 1, 2)"})
        gBanco->Execute(QString::fromUtf8(sql), {tela::kN, tela::kS}, dao::dbFailOnError);
    auto* lista = qobject_cast<frmMaqnsEqptosConsl*>(
        tela::chegar(testsupport::continuar(3, {}), QStringLiteral("frmMaqnsEqptosConsl")));
    ASSERT_NE(lista, nullptr);
    // The planted rows name 101001, so the test means something only if that machine is on the
    // list's current row when "cmdExcluir" is clicked.
    ASSERT_EQ(lista->fgrMaqnaEqupm->TextMatrix(lista->fgrMaqnaEqupm->Row(), 0).trimmed().toStdString(), "101001");

    // The screen kept once the box that ends the delete is up.
    bool guardada = false;
    QTimer foto;
    // A timer takes the picture because the box runs its own event loop, inside which timeouts
    // still arrive. The confirmation is passed over by its text, and `guardada` keeps later ticks
    // from taking a second picture.
    QObject::connect(&foto, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (guardada || !caixa || !caixa->isActiveWindow() || !caixa->text().startsWith(QStringLiteral("Excluído")))
            return;
        tela::guardarTela(QStringLiteral("exclusao-maquina-com-ruido"));
        guardada = true;
    });
    foto.start(20);
    tela::CaixasNaTela caixas({Qt::Key_S});
    tela::clicar(lista->cmdExcluir);
    // Both conditions count: two texts may be recorded while the second box is still up. With
    // `>=`, a surplus box ends the wait too and fails the comparison below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return caixas.textos.size() >= 2 && !QApplication::activeModalWidget(); },
                                tela::prazo(10000)))
        << caixas.textos.join(QStringLiteral(" | ")).toStdString();
    foto.stop();
    // Joined, the texts are checked for number, order and wording at once.
    EXPECT_EQ(caixas.textos.join(QStringLiteral(" | ")).toStdString(),
              "Confirma a Exclusão? | Excluído com Sucesso. Também foram excluídos 1 registro de ruído e 1 registro "
              "de controle de ruído deste item.");
    EXPECT_TRUE(guardada);
    // Counted by CFONTE alone, so a row left under any NMUNCP or NSEQNC fails too.
    for (const char* tabela : {"MAQNAEQUPM", "RUIDO", "RUIDOECP"}) {
        dao::Recordset rs = gBanco->OpenRecordset(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CFONTE = 101001").arg(QLatin1String(tabela)));
        EXPECT_EQ(rs.Fields(0).toLongLong(), 0) << tabela;
    }
}

} // namespace
