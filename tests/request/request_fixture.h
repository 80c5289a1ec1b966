#pragma once
// The data-entry frame over a fresh database with a small, known set of activities, company
// situations and questions, and helpers to read what the request windows wrote.
#include "app/forms.h"
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "request/frmObjtv.h"
#include "request/frmQuest.h"
#include "tests/support/events.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/program_folder.h"

#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace requesttest {

using vtq::Value;

inline const QDate kHoje(2024, 5, 20);

class RequestFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        // The program's windows, with its stand-ins for those still to be built.
        registerAllForms();
        rt::setNow(QDateTime(kHoje, QTime(10, 0)));
        // The frame opens the shared connection and shows the chooser.
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        testsupport::processEvents();
        ASSERT_TRUE(gBanco) << "the frame did not open the database";
        semear();
    }

    void TearDown() override {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rt::setNow(QDateTime());
        resetGlobals();
    }

    void exec(const QString& sql, const dao::Params& p = {}) { gBanco->Execute(sql, p, dao::dbFailOnError); }

    // Activities: two sharing one description, one whose class code has 6 digits (a leading zero
    // in the 7-digit code), one with an apostrophe and one with a percent sign.
    void semear() {
        exec("DELETE FROM CNAE");
        const auto cnae = [this](int nivel, int ccnae, int seq, const QString& d, bool previa,
                                 const Value& w) {
            exec("INSERT INTO CNAE (NNIVEL, CCNAE, NSEQNC, DCNAE, SPREVICONCM, W) VALUES (?,?,?,?,?,?)",
                 {nivel, ccnae, seq, d, previa, w});
        };
        cnae(4, 2511000, 2, QStringLiteral("Fabricação de estruturas metálicas"), true, Value::null());
        cnae(4, 2511000, 1, QStringLiteral("Fabricação de estruturas metálicas"), false, 2.5);
        cnae(4, 123456, 7, QStringLiteral("Cultivo de arroz irrigado"), false, 1.0);
        cnae(4, 3600601, 1, QStringLiteral("Captação d'água para abastecimento"), false, 4.0);
        cnae(4, 1091100, 1, QStringLiteral("Panificação com 50% de produção própria"), false, 3.0);
        cnae(3, 2511000, 0, QStringLiteral("Fabricação de estruturas metálicas (grupo)"), false, 9.0);

        exec("DELETE FROM SITCAEMPRS");
        for (const auto& [n, d] :
             QList<std::pair<int, QString>>{{1, QStringLiteral("Em operação")},
                                            {4, QStringLiteral("Paralisada temporariamente")},
                                            {50, QStringLiteral("Desativada")},
                                            {51, QStringLiteral("Em implantação")}})
            exec("INSERT INTO SITCAEMPRS (NSITCA, DSITCA) VALUES (?,?)", {n, d});

        exec("DELETE FROM DICNRQUEST");
        exec("INSERT INTO DICNRQUEST (NQUEST, DQUEST, SCO, SAR, SAG) VALUES "
             "(1, 'Mais de 40 funcionários', 0, 0, 0), (2, 'Utiliza combustíveis', 1, 0, 0), "
             "(3, 'Possui chaminés', 0, 1, 0), (4, 'Lança efluentes líquidos', 0, 0, 1)");
    }

    // Opens the request window as the chooser does for "&Novo" (n = 0) or "&Alterar".
    frmObjtv* abrirSolicitacao(qint32 n = 0, double s = 0) {
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        gModoMemorial = n == 0 ? QStringLiteral("Incluir") : QStringLiteral("Alterar");
        gNmuncp = n;
        gNseqnc = s;
        auto* w = ui::Forms::get<frmObjtv>(QStringLiteral("frmObjtv"));
        w->Show();
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        testsupport::processEvents();
        return w;
    }

    frmObjtv* solicitacao() const {
        return qobject_cast<frmObjtv*>(ui::Forms::loaded(QStringLiteral("frmObjtv")));
    }
    frmQuest* questionario() const {
        return qobject_cast<frmQuest*>(ui::Forms::loaded(QStringLiteral("frmQuest")));
    }

    // Searches part of a description and picks the entry at `indice` of the results.
    static void escolherAtividade(frmObjtv* w, const QString& busca, int indice = 0) {
        w->txtCNAEbusca->setText(busca);
        w->cmdBusca_Click();
        w->cmbCNAEbusca->hidePopup();
        w->cmbCNAEbusca->setListIndex(indice);
    }

    // Fills a new request the way a user does and leaves the last field (the change check).
    static void preencher(frmObjtv* w, const QString& municipio, const QString& sequencia,
                          bool microEpp = true) {
        escolherAtividade(w, QStringLiteral("estruturas"), 0);
        w->txtnMuncp->setText(municipio);
        w->txtnSeqnc->setText(sequencia);
        (microEpp ? w->optMEEPPS : w->optMEEPPN)->setValue(true);
        w->fAlterou();
    }

    // A stored memorial's master rows, as an earlier save left them.
    void memorial(int n, double s, const QString& objeto, const QDate& data = QDate(2023, 8, 1),
                  bool comPedido = true, double cibge = 2511000001.0) {
        exec("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, DLOGRD, CCEP, ACADST, SMICROEMPRS, CIBGE, "
             "DATIVD) "
             "VALUES (?,?,?,?,0,?,'N',?,?)",
             {n, s, QString(QChar(0xA0)), QString(QChar(0xA0)), data, cibge,
              QStringLiteral("Fabricação de estruturas metálicas")});
        exec("INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC, AINFRM, CCLASFKESTRO) VALUES (?,?,?,0)", {n, s, data});
        if (comPedido)
            exec("INSERT INTO EMPRSQUEST (NMUNCP, NSEQNC, AINFRM, IPOTNCPOLDR, DOBJTO, NSITCA, SMICROEPP, "
                 "SENDRCALTRD) VALUES (?,?,?,'3',?,0,0,0)",
                 {n, s, data, objeto});
    }

    // The first field of a query's first row (empty Value when there is no row).
    Value ler(const QString& sql, const dao::Params& p = {}) {
        dao::Recordset rs = gBanco->OpenRecordset(sql, p);
        return rs.EOF_() ? Value() : rs.Fields(0);
    }
    int linhas(const QString& tabela, int n, double s) {
        return int(
            ler("SELECT COUNT(*) FROM " + tabela + " WHERE NMUNCP=? AND NSEQNC=?", {n, s}).toLongLong());
    }

    testsupport::ProgramFolder folder;
    testsupport::MsgBoxRecorder rec;
};

} // namespace requesttest
