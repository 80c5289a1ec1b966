// The rules over a list's rows, judged alike by the list, the import and the judge: the fuel list
// lets the user go on ("Continuar") only when every fuel but natural gas has a storage form and
// natural gas has none. On the memorial the windows filled, each case changes the fuels' rows, then
// the list's "Continuar" says the rule's message in its box (or goes on); the memorial's own
// transfer file is refused by the import in the list's words (or taken); and the judge of the
// memorial so imported names the same fuel (or finds it "OK"). A memorial the import takes and
// the judge finds "OK" is one the list lets the user leave.
#include "core/completude.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/secoes.h"
#include "tests/transfer/janelas_fixture.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/exportacao.h"
#include "transfer/importacao.h"

#include <vector>

using namespace janelastest;

namespace {

using vtq::Value;

// The fuel picked by the cases: the memorial's first one that is not natural gas.
constexpr const char* kCombustivel =
    "(SELECT NCOMBS, NCOMBSIDENT FROM COMBS WHERE NCOMBS <> 42 ORDER BY NCOMBS, NCOMBSIDENT LIMIT 1)";

struct Caso {
    const char* nome;
    std::vector<const char*> mudancas; // run on the memorial's rows
    // The fuel the rule refuses (its code and item, one row), with the list's message and the box
    // it says it in; nullptr: none is refused.
    const char* recusado = nullptr;
    const char* mensagem = nullptr;
    int estilo = 0;
    const char* titulo = nullptr;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

const std::string semEstocagem = std::string("DELETE FROM COMBSESTCG WHERE (NCOMBS, NCOMBSIDENT) = ") + kCombustivel;
const std::string recusadoSemEstocagem = std::string("SELECT * FROM ") + kCombustivel;
// Natural gas, item 9, beside the memorial's fuels; with a storage form copied from another fuel's.
constexpr const char* kGas = "INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA) "
                             "SELECT NMUNCP, NSEQNC, AINFRM, 42, 9, 1000, CUNIDDMEDDA FROM COMBS LIMIT 1";
constexpr const char* kEstocagemDoGas =
    "INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, QCAPCDNOMNL, "
    "CUNIDDMEDDA, IPOSCAESTCG) SELECT NMUNCP, NSEQNC, AINFRM, 42, 9, CESTCG, CESTCGIDENT, QCAPCDNOMNL, "
    "CUNIDDMEDDA, IPOSCAESTCG FROM COMBSESTCG LIMIT 1";

const std::vector<Caso> kCasos = {
    {"cadaCombustivelComEstocagem", {}},
    {"gasNaturalSemEstocagem", {kGas}},
    {"combustivelSemEstocagem",
     {semEstocagem.c_str()},
     recusadoSemEstocagem.c_str(),
     "Preenchimento Obrigatório da Estocagem.",
     ui::vbInformation,
     "VTQ"},
    {"gasNaturalComEstocagem",
     {kGas, kEstocagemDoGas},
     "SELECT 42, 9",
     "Para Gás Natural não é preenchida a forma de estocagem",
     ui::vbOKOnly,
     "Trelvisa"},
};

// The judge's and the import's words for the fuel `codigo`/`item` the list refuses with `mensagem`.
QString recusaDoCombustivel(qint64 codigo, qint64 item, QString mensagem) {
    if (mensagem.endsWith(QLatin1Char('.'))) mensagem.chop(1);
    return QStringLiteral("A janela \"Combustível\" (combustível %1/%2) não aceita as linhas de \"Formas de "
                          "Estocagem\" que tem: %3. Abra-a, inclua ou exclua as linhas de \"Formas de Estocagem\" "
                          "desse item e siga com \"Continuar\".")
        .arg(codigo)
        .arg(item)
        .arg(mensagem);
}

class LinhasDasListasTest : public ::testing::TestWithParam<Caso> {};

TEST_P(LinhasDasListasTest, TheListTheImportAndTheJudgeAgree) {
    const Caso& k = GetParam();
    const QString memorial = memorialDasJanelas();
    ASSERT_FALSE(memorial.isEmpty()) << "o memorial não foi preenchido pelas janelas";
    testsupport::ProgramFolder pasta;
    QFile::remove(pasta.databasePath());
    ASSERT_TRUE(QFile::copy(memorial, pasta.databasePath()));
    QFile::setPermissions(pasta.databasePath(), QFile::ReadOwner | QFile::WriteOwner);

    qint32 nmuncp = 0;
    double nseqnc = 0;
    QDate data;
    QString recusa;
    QByteArray arquivo;
    {
        std::shared_ptr<dao::Database> banco = dao::Database::Open(pasta.databasePath());
        for (const char* m : k.mudancas)
            banco->Execute(QString::fromUtf8(m), {}, dao::dbFailOnError);
        dao::Recordset rs = banco->OpenRecordset(QStringLiteral("SELECT NMUNCP, NSEQNC, ACADST FROM EMPRS"));
        ASSERT_FALSE(rs.EOF_());
        nmuncp = qint32(rs.Fields(0).toLongLong());
        nseqnc = rs.Fields(1).toDouble();
        data = rs.Fields(2).toDateTime().date();
        rs.Close();
        if (k.recusado) {
            dao::Recordset r = banco->OpenRecordset(QString::fromUtf8(k.recusado));
            ASSERT_FALSE(r.EOF_());
            recusa = recusaDoCombustivel(r.Fields(0).toLongLong(), r.Fields(1).toLongLong(),
                                         QString::fromUtf8(k.mensagem));
            r.Close();
        }
        arquivo = transfer::Conteudo_Arquivo(*banco, nmuncp, nseqnc);
        banco->Close();
    }

    // ---- The import: the memorial's own file.
    bool importado = false;
    {
        SCOPED_TRACE("na importação");
        transfertest::Banco destino;
        const transfer::Definicoes defs = transfer::definicoesImportacao(*destino.db);
        const transfer::ArquivoLido a = transfer::lerArquivo(arquivo, defs);
        if (k.recusado) {
            EXPECT_EQ(a.veredito, transfer::ArquivoLido::NaoAceito);
            EXPECT_EQ(a.motivo.toStdString(), recusa.toStdString());
        } else {
            EXPECT_EQ(a.veredito, transfer::ArquivoLido::Aceito)
                << a.tabela.toStdString() << "." << a.campo.toStdString() << " " << a.motivo.toStdString();
        }
        if (a.veredito == transfer::ArquivoLido::Aceito) {
            // Taken: the judge of the memorial so imported.
            ASSERT_NO_FATAL_FAILURE(destino.importar(arquivo));
            importado = true;
            const QStringList lacunas = Lacunas_Memorial(*destino.db, nmuncp, nseqnc);
            EXPECT_TRUE(lacunas.isEmpty()) << "importado, o memorial está INCOMPLETO: "
                                           << lacunas.join(QLatin1Char('\n')).toStdString();
        }
    }

    // ---- The judge, on the memorial as the case leaves it.
    {
        SCOPED_TRACE("no juiz");
        std::shared_ptr<dao::Database> banco = dao::Database::Open(pasta.databasePath());
        const QStringList lacunas = Lacunas_Memorial(*banco, nmuncp, nseqnc);
        banco->Close();
        if (k.recusado)
            EXPECT_EQ(lacunas, QStringList{recusa});
        else
            EXPECT_TRUE(lacunas.isEmpty()) << lacunas.join(QLatin1Char('\n')).toStdString();
    }

    // ---- The list: "Continuar" on the memorial as the case leaves it.
    {
        SCOPED_TRACE("na lista");
        testsupport::MsgBoxRecorder caixas;
        rt::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        resetGlobals();
        registerAllForms();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        ASSERT_TRUE(gBanco);
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        gNmuncp = nmuncp;
        gNseqnc = nseqnc;
        gAinfrm = data;
        // Its questionnaire asking for no section past the list: the list's "Continuar" then only
        // closes it.
        testsupport::Gravar_Secoes(nmuncp, nseqnc, 0);
        ui::Forms::get(QStringLiteral("frmCombustivelConsl"))->Show();
        QApplication::processEvents();
        auto* lista = qobject_cast<frmCombustivelConsl*>(ui::Forms::loaded(QStringLiteral("frmCombustivelConsl")));
        ASSERT_NE(lista, nullptr);
        if (k.recusado) caixas.answer(ui::vbOK);
        lista->cmdContinuar->click();
        QApplication::processEvents();
        if (k.recusado) {
            ASSERT_EQ(caixas.shown().size(), 1);
            EXPECT_EQ(caixas.shown().first().prompt.toStdString(), k.mensagem);
            EXPECT_EQ(caixas.shown().first().style, k.estilo);
            EXPECT_EQ(caixas.shown().first().title.toStdString(), k.titulo);
            EXPECT_NE(ui::Forms::loaded(QStringLiteral("frmCombustivelConsl")), nullptr) << "a lista deixou sair";
            if (importado) ADD_FAILURE() << "a importação tomou um memorial \"OK\" que a lista não deixa sair";
        } else {
            EXPECT_EQ(caixas.prompts(), QStringList());
            EXPECT_EQ(ui::Forms::loaded(QStringLiteral("frmCombustivelConsl")), nullptr) << "a lista não deixou sair";
        }
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        resetGlobals();
        rt::setNow(QDateTime());
    }
}

INSTANTIATE_TEST_SUITE_P(Listas, LinhasDasListasTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

} // namespace
