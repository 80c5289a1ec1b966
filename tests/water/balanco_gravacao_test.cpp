// Including, altering and deleting a balance: the rows written, all of them or none, and the
// sanitary lines in step with the registration.
#include "tests/water/balanco_fixture.h"

#include "core/errors.h"
#include "menu/varredura.h"
#include "platform/system.h"
#include "transfer/exportacao.h"
#include "transfer/formato.h"

namespace balancotest {
namespace {

class GravacaoTest : public BalancoFixture {
  protected:
    // A balanced entry on 50 persons (sanitary use 3,50 and effluent 2,80): "Rio" 10 with its
    // complement typed in lower case, "Poço Profundo" 3,5; industrial use 10; incorporation 2,
    // losses 1; industrial effluent 7,7, other effluent 0 with its complement.
    void preencher(frmBalancHidrc* w) {
        digitar(w, 1, "10");
        complemento(w, 1, QStringLiteral("rio tietê"));
        digitar(w, 4, "3.5");
        digitar(w, 9, "10");
        digitar(w, 11, "2");
        digitar(w, 12, "1");
        digitar(w, 14, "7,7");
        digitar(w, 15, "0");
        complemento(w, 15, QStringLiteral("fossa séptica"));
    }
    // The stored complements: code, text and class.
    QStringList complementos() {
        QStringList r;
        dao::Recordset rs =
            gBanco->OpenRecordset("SELECT NRECRSHIDRC, DHIDRCCOMPM, NCLASS FROM AGUABALNCCOMPM "
                                  "WHERE NMUNCP=? AND NSEQNC=? ORDER BY NRECRSHIDRC",
                                  {kN, kS});
        for (; !rs.EOF_(); rs.MoveNext())
            r << rs.Fields(0).toString() + " " + rs.Fields(1).toString() + " " + rs.Fields(2).toString();
        return r;
    }
};

const QList<Linha> kIncluidas{{2, 10.0}, {5, 3.5},  {31, 3.5}, {32, 10.0}, {51, 2.0},
                              {52, 1.0}, {61, 2.8}, {62, 7.7}, {63, 0.0}};

TEST_F(GravacaoTest, IncluirStoresOneRowPerFlowAndOnePerComplement) {
    memorial();
    frmBalancHidrc* w = abrir();
    clicar(w->cmdInclr);
    preencher(w);
    w->Cmbdhidrccompmclass[1]->setListIndex(2);
    rec.answer(ui::vbOK);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso")});
    EXPECT_EQ(rec.shown().first().style, ui::vbInformation);

    EXPECT_EQ(linhas(), kIncluidas);
    dao::Recordset rs =
        gBanco->OpenRecordset("SELECT COUNT(*) FROM AGUABALNCHIDRC WHERE NMUNCP=? AND NSEQNC=? AND AINFRM=? "
                              "AND QCONSMMAXMA IS NULL "
                              "AND QCONSMMINMA IS NULL AND DEPOCAMAXMA='__/__' AND DEPOCAMINMA='__/__'",
                              {kN, kS, kData});
    EXPECT_EQ(rs.Fields(0).toLongLong(), kIncluidas.size());
    EXPECT_EQ(complementos(), (QStringList{"2 RIO TIETÊ 3", "63 FOSSA SÉPTICA 0"}));

    // The resting state of a stored balance.
    EXPECT_TRUE(w->mExisteBalanco);
    EXPECT_EQ(w->mModo, QStringLiteral("Confirmar"));
    EXPECT_EQ(botoes(w), std::string("0110011"));
    EXPECT_FALSE(linhasHabilitadas(w));
    EXPECT_EQ(focado(), std::string("cmdContn"));

    // Reopened, it shows what was stored.
    const std::string mostradas = medias(w);
    ui::Forms::unload(QStringLiteral("frmBalancHidrc"));
    w = abrir();
    EXPECT_EQ(medias(w), mostradas);
    EXPECT_EQ(w->Cmbdhidrccompm[1]->Text(), QStringLiteral("RIO TIETÊ"));
    EXPECT_EQ(w->Cmbdhidrccompm[15]->Text(), QStringLiteral("FOSSA SÉPTICA"));
    EXPECT_EQ(w->Cmbdhidrccompmclass[1]->Text(), QStringLiteral("3"));
    EXPECT_EQ(botoes(w), std::string("0110011"));
}

TEST_F(GravacaoTest, AlterarReplacesTheWholeBalance) {
    memorial();
    // Lines under another information date belong to the memorial as well.
    db->balanco(kN, kS, 1, 13.5, QDate(2020, 1, 1));
    db->balanco(kN, kS, 31, 3.5, kData);
    db->balanco(kN, kS, 32, 10.0, kData);
    db->balanco(kN, kS, 52, 10.7, kData);
    db->balanco(kN, kS, 61, 2.8, kData);
    db->exec(
        "INSERT INTO AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, DHIDRCCOMPM) VALUES (?,?,?,4,'X')",
        {kN, kS, QDate(2020, 1, 1)});
    frmBalancHidrc* w = abrir();
    clicar(w->cmdAltrr);
    digitar(w, 0, "");
    w->Cmbdhidrccompm[3]->setText(QString());
    preencher(w);
    digitar(w, 12, "");
    digitar(w, 11, "3");
    rec.answer(ui::vbOK);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
    EXPECT_EQ(linhas(),
              (QList<Linha>{
                  {2, 10.0}, {5, 3.5}, {31, 3.5}, {32, 10.0}, {51, 3.0}, {61, 2.8}, {62, 7.7}, {63, 0.0}}));
    EXPECT_EQ(complementos(), (QStringList{"2 RIO TIETÊ 0", "63 FOSSA SÉPTICA 0"}));
    EXPECT_EQ(db->campo("SELECT COUNT(*) FROM AGUABALNCHIDRC WHERE AINFRM<>?", {kData}).toLongLong(), 0);
    EXPECT_EQ(botoes(w), std::string("0110011"));
}

// The river's class: none picked stores 0 and shows none; a class picked is stored, shown again
// on reopening and after "Cancelar", and carried by the transfer file.
TEST_F(GravacaoTest, TheRiversClassIsStoredShownAgainAndExported) {
    memorial();
    // The water asked for by the questionnaire: the balance is on the memorial's road, exported.
    db->exec("UPDATE EMPRSQUEST SET SQUEST13=1", {});
    // The river's row line of the transfer file.
    const auto linhaDoRio = [] {
        const QStringList linhas =
            transfer::linhasDoArquivo(sys::fromCp1252(transfer::Conteudo_Arquivo(*gBanco, kN, kS)));
        const qsizetype secao = linhas.indexOf(QStringLiteral("[AGUABALNCCOMPM]"));
        return secao >= 0 && secao + 1 < linhas.size() ? linhas[secao + 1] : QString();
    };
    const struct {
        int escolhida; // list index picked, -1 for none
        QString guardada;
    } casos[] = {{-1, "0"}, {0, "1"}, {3, "4"}};
    frmBalancHidrc* w = abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardada.toStdString());
        clicar(w->mExisteBalanco ? w->cmdAltrr : w->cmdInclr);
        if (!w->mExisteBalanco) preencher(w);
        if (c.escolhida >= 0) w->Cmbdhidrccompmclass[1]->setListIndex(c.escolhida);
        rec.clear();
        rec.answer(ui::vbOK);
        clicar(w->cmdOk);
        ASSERT_EQ(rec.prompts().size(), 1) << rec.prompts().join(" | ").toStdString();
        EXPECT_EQ(complementos().first(), "2 RIO TIETÊ " + c.guardada);
        EXPECT_EQ(linhaDoRio(), QStringLiteral("150¬15¬15/03/2024¬2¬RIO TIETÊ¬%1¬").arg(c.guardada));

        ui::Forms::unload(QStringLiteral("frmBalancHidrc"));
        w = abrir();
        EXPECT_EQ(w->Cmbdhidrccompmclass[1]->ListIndex(), c.escolhida);
        EXPECT_EQ(w->Cmbdhidrccompmclass[1]->ListCount(), 4);
    }

    // Another class picked and cancelled: the stored one shows again.
    clicar(w->cmdAltrr);
    w->Cmbdhidrccompmclass[1]->setListIndex(1);
    clicar(w->cmdCancl);
    EXPECT_EQ(w->Cmbdhidrccompmclass[1]->Text(), QStringLiteral("4"));
    EXPECT_EQ(complementos().first(), "2 RIO TIETÊ 4");
}

// A description is stored in capitals as typed; one stored otherwise (imported "z") is taken back
// by the unchanged "OK" as it is, and a text typed over it is stored in capitals again.
TEST_F(GravacaoTest, AStoredDescriptionIsTakenBackAsStoredAndATypedOneInCapitals) {
    const struct {
        const char* guardada;
        const char* digitada; // nullptr: left as shown
        const char* esperada;
    } casos[] = {{"z", nullptr, "z"}, {"Rio Tietê", nullptr, "Rio Tietê"}, {"z", "lagoa azul", "LAGOA AZUL"}};
    memorial();
    frmBalancHidrc* w = abrir();
    clicar(w->cmdInclr);
    preencher(w);
    rec.answer(ui::vbOK);
    clicar(w->cmdOk);
    ASSERT_EQ(complementos(), (QStringList{"2 RIO TIETÊ 0", "63 FOSSA SÉPTICA 0"}));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.guardada) + " " + (c.digitada ? c.digitada : "-"));
        db->exec("UPDATE AGUABALNCCOMPM SET DHIDRCCOMPM=? WHERE NRECRSHIDRC=2", {QString::fromUtf8(c.guardada)});
        ui::Forms::unload(QStringLiteral("frmBalancHidrc"));
        w = abrir();
        EXPECT_EQ(w->Cmbdhidrccompm[1]->Text(), QString::fromUtf8(c.guardada));
        clicar(w->cmdAltrr);
        if (c.digitada) complemento(w, 1, QString::fromUtf8(c.digitada));
        rec.clear();
        rec.answer(ui::vbOK);
        clicar(w->cmdOk);
        EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
        EXPECT_EQ(complementos(), (QStringList{"2 " + QString::fromUtf8(c.esperada) + " 0", "63 FOSSA SÉPTICA 0"}));
    }
}

TEST_F(GravacaoTest, ExcluirAskedYesEmptiesTheFourTablesAndNoWritesNothing) {
    memorial();
    db->balanco(kN, kS, 5, 3.5, kData);
    db->balanco(kN, kS, 31, 3.5, QDate(2020, 1, 1));
    db->exec(
        "INSERT INTO AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, DHIDRCCOMPM) VALUES (?,?,?,3,'L')",
        {kN, kS, kData});
    db->exec("INSERT INTO AGUALOCALLANCM (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT) VALUES (?,?,1,1)", {kN, kS});
    db->exec("INSERT INTO AGUAPOCO (NMUNCP, NSEQNC, NPOCO) VALUES (?,?,1)", {kN, kS});
    // Another memorial keeps its balance.
    db->memorial(151, 1, QStringLiteral("Outra"), 1, 0, {}, kData);
    db->balanco(151, 1, 5, 1.0, kData);

    frmBalancHidrc* w = abrir();
    // A balance its rules refuse opens altering, to be mended: "Cancelar" leaves that first.
    EXPECT_EQ(w->mModo, QStringLiteral("Alterar"));
    clicar(w->cmdCancl);
    const std::string mostradas = medias(w);
    clicar(w->cmdExclr);
    rec.answer(ui::vbNo);
    clicar(w->cmdOk);
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_EQ(rec.shown().first().prompt,
              QStringLiteral("Confirma a Exclusão dos Dados \n\rdo Balanço Hídrico ?"));
    EXPECT_EQ(rec.shown().first().style, ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2);
    EXPECT_EQ(contar("AGUABALNCHIDRC") + contar("AGUABALNCCOMPM") + contar("AGUALOCALLANCM") +
                  contar("AGUAPOCO"),
              5);
    EXPECT_EQ(w->mModo, QStringLiteral("Confirmar"));
    EXPECT_TRUE(w->mExisteBalanco);
    EXPECT_EQ(botoes(w), std::string("0110011"));
    EXPECT_EQ(medias(w), mostradas);
    EXPECT_EQ(db->situacao(kN, kS).toLongLong(), 1) << "nothing deleted, the status stays";

    rec.clear();
    clicar(w->cmdExclr);
    rec.answer(ui::vbYes).answer(ui::vbOK);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts().last(), QStringLiteral("Excluído com Sucesso"));
    for (const char* t : {"AGUABALNCHIDRC", "AGUABALNCCOMPM", "AGUALOCALLANCM", "AGUAPOCO"})
        EXPECT_EQ(contar(t), 0) << t;
    EXPECT_EQ(db->linhas("AGUABALNCHIDRC", 151, 1), 1);
    // The status the delete leaves, written with it: the memorial is incomplete; the other keeps its own.
    EXPECT_EQ(db->situacao(kN, kS).toLongLong(), 0);
    EXPECT_EQ(db->situacao(151, 1).toLongLong(), 1);
    EXPECT_FALSE(w->mExisteBalanco);
    EXPECT_EQ(medias(w), medias(QMap<int, QString>{}));
    EXPECT_EQ(botoes(w), std::string("1000011"));
}

TEST_F(GravacaoTest, SanitaryLinesAgreeWithWhatRegistrationStored) {
    // Questions that ask for the water section, the rows every memorial needs, a stored balance.
    db->limparPerguntas();
    db->pergunta(2, false, false, true);
    memorial(10, 40, 2.8);
    db->exec("UPDATE EMPRSQUEST SET SQUEST02=1 WHERE NMUNCP=? AND NSEQNC=?", {kN, kS});
    db->basicos(kN, kS, kData);
    for (const Linha& l : QList<Linha>{{5, 13.5}, {31, 3.5}, {32, 10.0}, {61, 2.8}, {62, 10.7}})
        db->balanco(kN, kS, l.codigo, l.media.toDouble(), kData);

    // The registration saved again with 41 persons: 41 x 0.056 = 2,296 and 41 x 0.07 = 2,87.
    db->exec("UPDATE EMPRSINVNT SET QFUNCNADMNS=1, QFUNCNPRODT=40 WHERE NMUNCP=? AND NSEQNC=?", {kN, kS});
    db->exec("UPDATE AGUA SET QVAZAO=2.3, QVAZAOLANCM=2.3 WHERE NMUNCP=? AND NSEQNC=?", {kN, kS});
    db->exec("UPDATE AGUABALNCHIDRC SET QCONSMMEDIA=2.3 WHERE NMUNCP=? AND NSEQNC=? AND NRECRSHIDRC=61",
             {kN, kS});
    db->exec("UPDATE AGUABALNCHIDRC SET QCONSMMEDIA=2.87 WHERE NMUNCP=? AND NSEQNC=? AND NRECRSHIDRC=31",
             {kN, kS});

    frmBalancHidrc* w = abrir();
    EXPECT_EQ(w->txtqmedia[8]->Text(), QStringLiteral("2,87"));
    EXPECT_EQ(w->txtqmedia[13]->Text(), QStringLiteral("2,30"));
    clicar(w->cmdAltrr);
    EXPECT_EQ(w->txtqmedia[8]->Text(), QStringLiteral("2,87"));
    digitar(w, 9, "10,63"); // 2,87 + 10,63 = 13,5
    digitar(w, 14, "11,2"); // 2,3 + 11,2 = 13,5
    rec.answer(ui::vbOK);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Alterado com Sucesso")});
    EXPECT_EQ(linhas(), (QList<Linha>{{5, 13.5}, {31, 2.87}, {32, 10.63}, {61, 2.3}, {62, 11.2}}));

    // The chooser's completeness sweep finds the memorial complete and balanced.
    rec.clear();
    Trap trap;
    Verificar_Memorial(trap, QStringLiteral("150000015"), [](const QString&) {});
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();

    // An inclusion starts from the same values, not from the discharge's flow x 1.25 (2,88).
    clicar(w->cmdExclr);
    rec.answer(ui::vbYes).answer(ui::vbOK);
    clicar(w->cmdOk);
    clicar(w->cmdInclr);
    EXPECT_EQ(w->txtqmedia[8]->Text(), QStringLiteral("2,87"));
    EXPECT_EQ(w->txtqmedia[13]->Text(), QStringLiteral("2,30"));
    EXPECT_EQ(w->txtqmedia[17]->Text(), QStringLiteral("2,87"));
}

TEST_F(GravacaoTest, ARefusedWriteKeepsTheModeAndTheTypedLines) {
    memorial();
    frmBalancHidrc* w = abrir();
    clicar(w->cmdInclr);
    preencher(w);
    const std::string digitadas = medias(w);
    // Meanwhile a row for one of the lines was stored under the same key.
    db->balanco(kN, kS, 62, 1.0, kData);
    rec.answer(ui::vbOK);
    clicar(w->cmdOk);
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_TRUE(rec.shown().first().prompt.startsWith(
        QStringLiteral("Tentativa de inserir um registro já existente.")))
        << rec.shown().first().prompt.toStdString();
    EXPECT_EQ(rec.shown().first().title, QStringLiteral("VTQ"));
    EXPECT_EQ(linhas(), (QList<Linha>{{62, 1.0}}));
    EXPECT_EQ(contar("AGUABALNCCOMPM"), 0);

    EXPECT_EQ(w->mModo, QStringLiteral("Incluir"));
    EXPECT_FALSE(w->mExisteBalanco);
    EXPECT_EQ(botoes(w), std::string("0001100"));
    EXPECT_TRUE(linhasHabilitadas(w));
    EXPECT_EQ(medias(w), digitadas);
    EXPECT_EQ(w->Cmbdhidrccompm[1]->Text(), QStringLiteral("rio tietê"));
    EXPECT_FALSE(gHouveErro);

    // Corrected, the same entry is stored.
    db->exec("DELETE FROM AGUABALNCHIDRC", {});
    rec.clear();
    rec.answer(ui::vbOK);
    clicar(w->cmdOk);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso")});
    EXPECT_EQ(linhas(), kIncluidas);
}

} // namespace
} // namespace balancotest
