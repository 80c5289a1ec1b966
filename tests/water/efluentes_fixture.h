#pragma once
// The effluent windows over a fresh database: a memorial opened as the chooser opens it, the
// navigator shown through the registry, and helpers to store discharges, parameters and
// treatment units and to read what the windows wrote.
#include "app/forms.h"
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/program_folder.h"
#include "water/frminvaguap.h"
#include "water/frminvntagua.h"
#include "water/frminvntaguar.h"
#include "water/frminvttrat.h"

#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace efluentestest {

using vtq::Value;

inline const QDate kData(2024, 3, 15);

class EfluentesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        registerAllForms();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        ASSERT_TRUE(gBanco) << "the frame did not open the database";
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        memorial(350, 1, QStringLiteral("Metalúrgica Exemplo Ltda"));
        abrirMemorial(350, 1);
    }

    void TearDown() override {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetGlobals();
    }

    void exec(const QString& sql, const dao::Params& p = {}) { gBanco->Execute(sql, p, dao::dbFailOnError); }

    void memorial(int n, int s, const QString& razao) {
        exec("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, ACADST) VALUES (?,?,?,?)", {n, s, razao, kData});
        exec("INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC, AINFRM, SINVNTAGUA) VALUES (?,?,?,0)", {n, s, kData});
    }

    // The memorial current as the chooser leaves it, with the water section asked for.
    void abrirMemorial(int n, int s) {
        gNmuncp = n;
        gNseqnc = s;
        gAinfrm = kData;
        gDrazaosocil = ler("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?", {n, s});
        gSecoes = 4;
        zerarLinhasListas();
    }

    // A stored discharge: continuous flow, discharged flow, disposal.
    void despejo(int nprocs, int ident, double vazao, double lancamento, int disposicao = 81,
                 const Value& descricao = Value::null(), int n = 350, int s = 1) {
        exec("INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, DDESPJ, QVAZAO, IMETDOVAZAO, "
             "NPERDCLANCMDIA, QDESCT, QDESCTHORA, NDISPSFINAL, QQ710, QEXPNTQ710, QVAZAORECRC, QVAZAOLANCM) "
             "VALUES (?,?,?,?,?,?,?,'E',0,0,0,?,0,0,?,?)",
             {n, s, kData, nprocs, ident, descricao, vazao, disposicao, vazao - lancamento, lancamento});
    }

    // A stored parameter: concentrations in mg/L (unit 9104) with their signs and exponents.
    void parametro(int nprocs, int ident, int npolnt, double bruta, double final_, const Value& cargaBruta = Value::null(),
                   const QString& sinalCarga = "+", int expCarga = 0, const Value& cargaFinal = Value::null(),
                   const QString& sinalCargaFinal = "+", int expCargaFinal = 0) {
        exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, IFORMAOBTNC, QCONCNBRUTA, "
             "ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, QEXPNTCONCNFINAL, "
             "CUNIDDMEDDA1, QCARGABRUTA, ISINALCARGABRUTA, QEXPNTCARGABRUTA, QCARGAFINAL, ISINALCARGAFINAL, "
             "QEXPNTCARGAFINAL) VALUES (350,1,?,?,?,?,'C',?,'+',0,9104,?,'+',0,9104,?,?,?,?,?,?)",
             {kData, nprocs, ident, npolnt, bruta, final_, cargaBruta, sinalCarga, expCarga, cargaFinal,
              sinalCargaFinal, expCargaFinal});
    }

    void tratamento(int nprocs, int ident, int ntratm, int seq, const Value& marca = Value::null(),
                    const Value& nome = Value::null()) {
        exec("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NTRATM, DTRATM, NSEQNCTRATM, "
             "SREPTCTRATM) VALUES (350,1,?,?,?,?,?,?,?)",
             {kData, nprocs, ident, ntratm, nome, seq, marca});
    }

    static void eventos() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    template <class T> static T* janela(const char* nome) {
        return qobject_cast<T*>(ui::Forms::loaded(QLatin1String(nome)));
    }
    static frminvntaguar* navegador() { return janela<frminvntaguar>("frminvntaguar"); }
    static frminvntagua* entradaDespejo() { return janela<frminvntagua>("frminvntagua"); }
    static frminvaguap* entradaParametro() { return janela<frminvaguap>("frminvaguap"); }
    static frminvttrat* entradaTratamento() { return janela<frminvttrat>("frminvttrat"); }

    // Shows the navigator as the water balance's "&Continuar" does.
    frminvntaguar* abrirNavegador() {
        auto* w = ui::Forms::get<frminvntaguar>(QStringLiteral("frminvntaguar"));
        w->Show();
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        eventos();
        return w;
    }

    // Selects a row of a navigator grid as a click does.
    static void clicar(ui::FlexGrid* g, int linha) {
        g->setRow(linha);
        eventos();
    }

    Value ler(const QString& sql, const dao::Params& p = {}) {
        dao::Recordset rs = gBanco->OpenRecordset(sql, p);
        return rs.EOF_() ? Value() : rs.Fields(0);
    }
    qint64 contar(const QString& tabela) {
        return ler("SELECT COUNT(*) FROM " + tabela).toLongLong();
    }

    testsupport::ProgramFolder folder;
    testsupport::MsgBoxRecorder rec;
};

} // namespace efluentestest
