// One verdict on a memorial, wherever it is asked: after a save (the delivery's "Ok"), the status
// the save stores, the chooser's "OK" and its offer to export, the sweep of "Tela inicial", the
// export list's "A EXPORTAR" and the export itself ("Exportação Concluída.") all agree, for a
// complete memorial, one with a gap, and ones whose water rows their window would not take back
// (a discharged flow that is not what the discharge window computes, a negative one). No box
// names a column: windows, rows and boxes by their captions.
#include "core/derivados.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/transfer/janelas_fixture.h"
#include "tests/transfer/transfer_fixture.h"

#include <QRegularExpression>
#include <vector>

using namespace janelastest;

namespace {

const QString kOferta = QStringLiteral("Deseja gerar o disquete ?");
const QString kRecusado = QStringLiteral("O VTQ não poderá ser exportado por estar INCOMPLETO");

constexpr int kMunicipio = 123;
constexpr int kSequencia = 45;

struct Caso {
    const char* nome;
    std::vector<const char*> mudancas; // run on the memorial's rows before the save; none for the complete one
    bool ok;                           // the one verdict
    // A balance its window's rules refuse: the window opens altering, and its "OK" with nothing
    // changed shows this; "Cancelar" leaves it as it is.
    const char* janela = nullptr;
    // The box of the balance the refusal names, by its label.
    const char* caixa = nullptr;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// The balance's cases change the balance stored below (10 m³/d captured at the public network,
// used and let out), one rule of its window broken in each.
const Caso kCasos[] = {
    {"completo", {}, true},
    {"balancoDesigual", {"UPDATE AGUABALNCHIDRC SET QCONSMMEDIA=11 WHERE NRECRSHIDRC=1"}, false,
     "Preenchimento Incorreto. Total de Uso Difere do Total Captado", "\"Total de Uso\""},
    // 1 m³/d of industrial use, the rest of the use on the other use (described), the industrial
    // effluent turned into incorporation: the totals still close.
    {"incorporacaoAcimaDoUsoIndustrial",
     {"UPDATE AGUABALNCHIDRC SET NRECRSHIDRC=51 WHERE NRECRSHIDRC=62",
      "UPDATE AGUABALNCHIDRC SET NRECRSHIDRC=33, QCONSMMEDIA=QCONSMMEDIA-1 WHERE NRECRSHIDRC=32",
      "INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA) SELECT NMUNCP, NSEQNC, "
      "AINFRM, 32, 1 FROM AGUABALNCHIDRC WHERE NRECRSHIDRC=33",
      "INSERT INTO AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, DHIDRCCOMPM, NCLASS) SELECT NMUNCP, "
      "NSEQNC, AINFRM, 33, 'LAVAGEM', 0 FROM AGUABALNCHIDRC WHERE NRECRSHIDRC=33"},
     false,
     "Preenchimento Incorreto da Vazão Média da Incorporação de Água. Tem de ser menor que a Vazão Média de Uso "
     "Industrial",
     "\"Vazão Média (m³/dia)\" da linha \"Incorporação de Água ao Produto\""},
    {"descricaoSemVazao",
     {"INSERT INTO AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, DHIDRCCOMPM, NCLASS) SELECT NMUNCP, "
      "NSEQNC, AINFRM, 3, 'LAGOA AZUL', 0 FROM AGUABALNCHIDRC WHERE NRECRSHIDRC=1"},
     false, "Preenchimento Obrigatório da Vazão", "\"Vazão Média (m³/dia)\" vazia"},
    {"vazaoSemDescricao", {"UPDATE AGUABALNCHIDRC SET NRECRSHIDRC=2 WHERE NRECRSHIDRC=1"}, false,
     "Informar a Captação", "sem a \"Descrição\""},
    {"nadaCaptado", {"UPDATE AGUABALNCHIDRC SET QCONSMMEDIA=0 WHERE NRECRSHIDRC=1"}, false,
     "Preencher Dados de Captação", "o \"Total Captado\" é zero"},
    // No staff: the sanitary use the window derives is 0 too.
    {"semUso",
     {"UPDATE EMPRSINVNT SET QFUNCNPRODT=0, QFUNCNADMNS=0 WHERE 1=1",
      "UPDATE AGUABALNCHIDRC SET QCONSMMEDIA=0 WHERE NRECRSHIDRC IN (31, 32)"},
     false, "Preencher Dados de Uso", "nenhuma linha de \"USO\""},
    // No sewage flow: the sanitary effluent the window derives is 0 too.
    {"semEfluente",
     {"UPDATE AGUA SET QVAZAO=0, QVAZAOLANCM=0 WHERE NPROCS=999901",
      "UPDATE AGUABALNCHIDRC SET QCONSMMEDIA=0 WHERE NRECRSHIDRC IN (61, 62)"},
     false, "Preencher Dados de Efluente", "o \"Total de Efluentes\" é zero"},
    {"vazaoLancadaDesatualizada", {"UPDATE AGUA SET QVAZAOLANCM=0.5 WHERE NPROCS=999901"}, false},
    {"lancamentoNegativo", {"UPDATE AGUA SET QVAZAORECRC=0.85, QVAZAOLANCM=-0.15 WHERE NPROCS=999901"}, false},
    // A periodicity beyond the discharge window's box ("01/400"), the discharged flow derived from it.
    {"periodicidadeForaDaCaixa",
     {"UPDATE AGUA SET NPERDCLANCMDIA=1400, QDESCT=1, QDESCTHORA=1, QVAZAOLANCM=QVAZAO+0.0025 WHERE NPROCS=999901"},
     false},
};

class JulgamentoTest : public ComPrograma<::testing::TestWithParam<Caso>> {
  protected:
    // A memorial whose answers ask for water alone, every window the sequence offers it filled
    // but the delivery, stored as complete; then the case's change.
    void memorial(const Caso& c) {
        testsupport::Memoriais db(menu->mBanco);
        transfertest::memorialCompleto(db, kMunicipio, kSequencia);
        db.exec("UPDATE EMPRS SET CIBGE=2121100001, DATIVD=(SELECT DCNAE FROM CNAE WHERE NNIVEL=4 AND "
                "CCNAE=2121100 AND NSEQNC=1) WHERE NMUNCP=? AND NSEQNC=?",
                {kMunicipio, kSequencia});
        const dao::Params chave{kMunicipio, kSequencia};
        db.exec("DELETE FROM ENTRG WHERE NMUNCP=? AND NSEQNC=?", chave);
        db.exec("UPDATE EMPRSQUEST SET SQUEST02=0, SQUEST04=0, SQUEST13=1 WHERE NMUNCP=? AND NSEQNC=?", chave);
        // The balance as its window writes it: 10 m³/d captured and used, the sanitary use derived
        // from the staff and the sanitary effluent from the sewage's flow, the industrial lines
        // making up the rest.
        const double uso = derivados::Linha_Uso_Sanitario(
            derivados::Funcionarios(*menu->mBanco, kMunicipio, kSequencia).value());
        const double efluente = derivados::Linha_Efluente_Sanitario(
            derivados::Primeiro_Esgoto(*menu->mBanco, kMunicipio, kSequencia).value().second);
        db.balanco(kMunicipio, kSequencia, 1, 10);
        db.balanco(kMunicipio, kSequencia, 31, uso);
        db.balanco(kMunicipio, kSequencia, 32, 10 - uso);
        db.balanco(kMunicipio, kSequencia, 61, efluente);
        db.balanco(kMunicipio, kSequencia, 62, 10 - efluente);
        for (const char* m : c.mudancas)
            db.exec(QString::fromUtf8(m) + QStringLiteral(" AND NMUNCP=? AND NSEQNC=?"), chave);
        db.exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=? AND NSEQNC=?", chave);
    }

    int situacao() const {
        dao::Recordset rs = menu->mBanco->OpenRecordset(
            QStringLiteral("SELECT CSITCA FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?"), {kMunicipio, kSequencia});
        return rs.EOF_() || rs.Fields(0).isEmptyOrNull() ? -1 : int(rs.Fields(0).toLongLong());
    }

    void pressionar(const char* janelaAtiva, const char* botao) {
        ASSERT_EQ(ativa(), janelaAtiva);
        auto* b = ui::Forms::activeChild()->control<ui::CommandButton>(QString::fromLatin1(botao));
        ASSERT_NE(b, nullptr) << botao;
        b->click();
        testsupport::processEvents();
        ativar();
    }

    // The memorial's row of a list, by the code in its first column.
    static int linhaDe(ui::FlexGrid* grade, const std::function<bool(const QString&)>& eh) {
        for (int r = grade->FixedRows(); r < grade->Rows(); ++r)
            if (eh(grade->TextMatrix(r, 0))) return r;
        return -1;
    }

    // Every box shown, answered OK (No to the request form's question).
    static void responderTudo(testsupport::MsgBoxRecorder& rec) {
        rec.onShown = [&rec](const testsupport::ShownBox& b) {
            rec.answer(b.prompt.startsWith(QLatin1String("Deseja Imprimir")) ? ui::vbNo : ui::vbOK);
        };
    }

    // The names of the columns of the memorial's tables, which no box shows.
    QStringList colunas() const {
        QStringList nomes;
        for (const char* t : {"AGUA", "AGUAPOLNT", "AGUABALNCHIDRC", "EMPRS", "EMPRSINVNT"})
            for (const dao::FieldDef& f : menu->mBanco->GetTableDef(QLatin1String(t)).fields)
                if (f.name != QLatin1String("NMUNCP") && f.name != QLatin1String("NSEQNC")) nomes << f.name;
        return nomes;
    }
};

TEST_P(JulgamentoTest, TheStoredStatusTheListsAndTheExportGiveOneVerdict) {
    const Caso c = GetParam();
    memorial(c);

    // The chooser's "&Continuar" and the windows of the sequence, to the delivery.
    menu->Label3_Click();
    ativar();
    ASSERT_NO_FATAL_FAILURE(pressionar("frmVTQ", "cmdContinuar"));
    ASSERT_NO_FATAL_FAILURE(pressionar("frmMateriaPrimaConsl", "cmdContinuar"));
    ASSERT_NO_FATAL_FAILURE(pressionar("frmMateriaPrimaConsl", "cmdContinuar"));
    ASSERT_NO_FATAL_FAILURE(pressionar("frmMaqnsEqptosConsl", "cmdContinuar"));
    ASSERT_NO_FATAL_FAILURE(pressionar("frmResduConsl", "cmdContinuar"));
    if (c.janela) {
        // The window's own "OK", nothing changed, refuses what the judge refuses.
        caixas.esperar(QString::fromUtf8(c.janela));
        ASSERT_NO_FATAL_FAILURE(pressionar("frmBalancHidrc", "cmdOk"));
        EXPECT_TRUE(caixas.pendentes().isEmpty()) << caixas.pendentes().join('\n').toStdString();
        ASSERT_NO_FATAL_FAILURE(pressionar("frmBalancHidrc", "cmdCancl"));
    }
    ASSERT_NO_FATAL_FAILURE(pressionar("frmBalancHidrc", "cmdContn"));
    ASSERT_NO_FATAL_FAILURE(pressionar("frminvntaguar", "cmdContn"));
    ASSERT_EQ(ativa(), "frmEntrg");

    // The delivery's save stores the verdict; back in the chooser, its row shows it, and only a
    // memorial it calls "OK" is offered for export.
    auto* entrega = janela<frmEntrg>("frmEntrg");
    ASSERT_NE(entrega, nullptr);
    clicar(entrega->cmdIncluir);
    escrever(entrega->txtDNOME, QStringLiteral("ana souza"));
    escrever(entrega->txtDCARGO, QStringLiteral("diretora"));
    escrever(entrega->txtNRG, QStringLiteral("123456789"));
    escrever(entrega->txtnDDD, QStringLiteral("11"));
    escrever(entrega->txtntelfn, QStringLiteral("24681357"));
    clicar(entrega->optANEXO[1]);
    caixas.esperar(QStringLiteral("Incluído com Sucesso."));
    clicar(entrega->cmdOk);
    if (c.ok) caixas.esperar(kOferta, ui::vbNo);
    clicar(entrega->cmdContinuar);
    ativar();
    ASSERT_EQ(ativa(), "frmVTQ");
    EXPECT_TRUE(caixas.pendentes().isEmpty()) << caixas.pendentes().join('\n').toStdString();
    EXPECT_EQ(situacao(), c.ok ? 1 : 0);
    auto* chooser = janela<frmVTQ>("frmVTQ");
    ASSERT_NE(chooser, nullptr);
    const int linha = linhaDe(chooser->fgrVTQ, [](const QString& codigo) {
        return codigo == QStringLiteral("%1%2").arg(kMunicipio, 3, 10, QLatin1Char('0')).arg(kSequencia, 6, 10, QLatin1Char('0'));
    });
    ASSERT_GE(linha, 1);
    EXPECT_EQ(chooser->fgrVTQ->TextMatrix(linha, 3).toStdString(), c.ok ? "OK" : "INCOMPLETO");

    QStringList vistas; // every box of the sweep and the export
    {
        testsupport::MsgBoxRecorder rec;
        responderTudo(rec);
        // "Tela inicial": the sweep finds what the save found.
        clicar(chooser->cmdVoltar);
        testsupport::processEvents();
        EXPECT_EQ(situacao(), c.ok ? 1 : 0);
        EXPECT_EQ(rec.prompts().isEmpty(), c.ok) << rec.prompts().join('\n').toStdString();

        // "Geração do Disquete": the list shows the stored verdict, and the export follows it.
        QTemporaryDir disquete;
        menu->Label12_Click();
        const int l = linhaDe(menu->fgrVTQ, [](const QString& n) { return n.toInt() == kMunicipio; });
        ASSERT_GE(l, 1);
        EXPECT_EQ(menu->fgrVTQ->TextMatrix(l, 3).toStdString(), c.ok ? "A EXPORTAR" : "INCOMPLETO");
        menu->fgrVTQ->setRow(l);
        menu->Command2_Click();
        if (!menu->Picture6->isHidden()) {
            menu->Dir1->setPath(disquete.path());
            menu->cmdExportar_Click();
        }
        vistas = rec.prompts();
        EXPECT_EQ(vistas.contains(kExportada), c.ok) << vistas.join('\n').toStdString();
        EXPECT_EQ(vistas.contains(kRecusado), !c.ok) << vistas.join('\n').toStdString();
        // A refusal names the window to mend, by its title.
        EXPECT_EQ(vistas.filter(QStringLiteral("janela \"")).isEmpty(), c.ok) << vistas.join('\n').toStdString();
        // A balance's refusal names its window and the box.
        if (c.caixa) {
            EXPECT_FALSE(vistas.filter(QStringLiteral("janela \"Balanço Hídrico\"")).filter(QString::fromUtf8(c.caixa)).isEmpty())
                << vistas.join('\n').toStdString();
        }
        EXPECT_EQ(QDir(disquete.path()).entryList(QDir::Files).size(), c.ok ? 1 : 0);
        EXPECT_EQ(situacao(), c.ok ? 2 : 0);
    }
    for (const QString& coluna : colunas()) {
        const QRegularExpression palavra(QStringLiteral("\\b%1\\b").arg(coluna));
        for (const QString& caixa : vistas) EXPECT_FALSE(palavra.match(caixa).hasMatch()) << caixa.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, JulgamentoTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
