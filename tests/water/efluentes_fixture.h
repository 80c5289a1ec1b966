#pragma once
// The effluent windows over a fresh database: a memorial opened as the chooser opens it, the
// navigator shown through the registry, and helpers to store discharges, parameters and
// treatment units and to read what the windows wrote.
#include "platform/runtime.h"
#include "tests/support/frame_fixture.h"
#include "water/frminvaguap.h"
#include "water/frminvntagua.h"
#include "water/frminvntaguar.h"
#include "water/frminvttrat.h"

namespace efluentestest {

using vtq::Value;

inline const QDate kData(2024, 3, 15);

class EfluentesFixture : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        memorial(350, 1, QStringLiteral("Metalúrgica Exemplo Ltda"));
        abrirMemorial(350, 1);
    }

    void memorial(int n, int s, const QString& razao) {
        exec("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, ACADST) VALUES (?,?,?,?)", {n, s, razao, kData});
        exec("INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC, AINFRM, SINVNTAGUA) VALUES (?,?,?,0)", {n, s, kData});
    }

    // The memorial current as the chooser leaves it.
    void abrirMemorial(int n, int s) {
        gNmuncp = n;
        gNseqnc = s;
        gAinfrm = kData;
        gDrazaosocil = ler("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?", {n, s});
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

    // "&Incluir" on the navigator with one operation chosen (0 discharges, 1 parameters,
    // 2 treatment units): the entry window it opens, checked to be in mode `modo`.
    template <class W> W* incluirPeloNavegador(int operacao, const char* nome, const char* modo) {
        frminvntaguar* n = abrirNavegador();
        n->optOperacao[operacao]->setValue(true);
        n->cmdInclr->click();
        eventos();
        W* w = janela<W>(nome);
        EXPECT_NE(w, nullptr);
        EXPECT_EQ(gModo, modo);
        return w;
    }

    // "&Ok" of an entry window, answered: exactly `mensagem` is shown, and the focus ends on the
    // control named `foco` ("" where it is not checked).
    template <class W> void okRecusado(W* w, const char* mensagem, const char* foco) {
        rec.clear();
        rec.answer(ui::vbOK);
        w->cmdOk_Click();
        eventos();
        EXPECT_EQ(rec.prompts(), QStringList{QString::fromUtf8(mensagem)});
        if (*foco) {
            EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                      QLatin1String(foco))
                << mensagem;
        }
    }

    // The rows a list offers.
    static QStringList itens(const ui::ListBox* lista) {
        QStringList t;
        for (int i = 0; i < lista->ListCount(); ++i)
            t << lista->List(i);
        return t;
    }

    // Selects a row of a navigator grid as a click does.
    static void clicar(ui::FlexGrid* g, int linha) {
        g->setRow(linha);
        eventos();
    }

    qint64 contar(const QString& tabela) {
        return ler("SELECT COUNT(*) FROM " + tabela).toLongLong();
    }
};

} // namespace efluentestest
