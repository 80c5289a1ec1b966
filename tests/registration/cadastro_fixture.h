#pragma once
// The registration window over a fresh database: memorials as the request window leaves them,
// the window opened as the questionnaire opens it, and a user's way of filling it in.
#include "core/cadastro.h"
#include "core/filtros.h"
#include "registration/estado.h"
#include "registration/frmPesqs.h"
#include "registration/frmVTQCadast.h"
#include "tests/request/request_fixture.h"

#include <QApplication>
#include <QTimer>

namespace cadastrotest {

using requesttest::kHoje;
using vtq::Value;

inline const QString kAtividade = QStringLiteral("Fabricação de estruturas metálicas");

class CadastroFixture : public requesttest::RequestFixture {
  protected:
    // A new memorial's rows as the request window writes them (placeholder company, zeros).
    void novo(qint32 n = 100, double s = 0, const QString& objeto = QStringLiteral("LP"), int situacao = 0,
              double cibge = 2511000001.0) {
        exec("INSERT INTO EMPRSQUEST (NMUNCP, NSEQNC, AINFRM, IPOTNCPOLDR, DOBJTO, NESTBLNOVO, NEDIFCEXIST, NAMPLC, "
             "NREFRMMODFC, NEQUPMNOVO, NSITCA, SMICROEPP, SENDRCALTRD, SQUEST02, ISITCA) "
             "VALUES (?,?,?,'3',?,1,0,0,0,5,?,1,0,1,Null)",
             {n, s, QDate(2024, 5, 1), objeto, situacao});
        exec("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, DLOGRD, CCEP, ACADST, SMICROEMPRS, CIBGE, DATIVD, "
             "NRCQA) VALUES (?,?,?,?,0,?,'S',?,?,77)",
             {n, s, QString(QChar(0xA0)), QString(QChar(0xA0)), QDate(2024, 5, 1), cibge, kAtividade});
        exec("INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC, QAREATERRN, QFUNCNADMNS, QFUNCNPRODT, HINICIPRODT, "
             "HTERMNPRODT, NPRODTMES, NPRODTDIA, CCLASFKESTRO, AINFRM, SINVNTAR) "
             "VALUES (?,?,0,0,0,0,0,0,0,?,?,1)",
             {n, s, situacao, QDate(2024, 5, 1)});
    }

    // A registered memorial: the rows a first save left.
    void registrado(qint32 n, double s) {
        novo(n, s);
        exec("UPDATE EMPRS SET DRAZAOSOCIL='BETA LTDA', DLOGRD='AV BRASIL', NLOGRD=500, DBAIRR='CENTRO', "
             "CCEP=7010100, NDDD=11, NTELFN=2345678, NTELEX=23456789, CCGC=11222333000181, QUTMN=7400000, "
             "QUTME=350000, QALTTD=760, IFUSO=23, DDATUM='SAD69', DEMAIL='beta@x.com' "
             "WHERE NMUNCP=? AND NSEQNC=?",
             {n, s});
        exec("UPDATE EMPRSINVNT SET QAREATERRN=1500.5, QAREACONST=800, QFUNCNADMNS=10, QFUNCNPRODT=15, "
             "HINICIPRODT='07:30:00', HTERMNPRODT='23:59:59', NPRODTMES=12, NPRODTDIA=22, DRESPN='ANA', "
             "NDDDRESPN=11, NTELFNRESPN=98765432, DCONTT='RUA B', NDDDCONTT=19, NTELFNCONTT=33334444 "
             "WHERE NMUNCP=? AND NSEQNC=?",
             {n, s});
        exec("INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, NDISPSFINAL, "
             "QVAZAOLANCM) VALUES (?,?,?,999901,1,1.4,'E',86,1.4)",
             {n, s, QDate(2024, 5, 1)});
    }

    // Opens the window as the questionnaire's OK does.
    frmVTQCadast* abrir(qint32 n, double s, const QString& modo = QStringLiteral("Incluir")) {
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        gNmuncp = n;
        gNseqnc = s;
        gModoMemorial = modo;
        gDcnae = kAtividade;
        gCnaeW = 2.5;
        gSmicroepp = true;
        gDobjto = QStringLiteral("LP");
        auto* w = ui::Forms::get<frmVTQCadast>(QStringLiteral("frmVTQCadast"));
        w->Show();
        Aplicar_Mascara(w->txtcCnpj);
        w->setCaption(QStringLiteral("Dossivar - Inclusão"));
        Exibir_Cadastro();
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        QCoreApplication::processEvents();
        return w;
    }

    frmVTQCadast* janela() const {
        return qobject_cast<frmVTQCadast*>(ui::Forms::loaded(QStringLiteral("frmVTQCadast")));
    }

    // Puts the focus into a control as the user's click or Tab does (the field left runs its
    // check and focus-loss reaction, the field entered its own).
    static void entrar(QWidget* w) {
        w->setFocus();
        QCoreApplication::processEvents();
    }
    template <class Box> static void digitar(Box* caixa, const QString& texto) {
        entrar(caixa);
        caixa->typeText(texto);
    }

    // Clicks the municipality field and picks the first municipality whose name begins with
    // `letras`, typed into the picker's search box and confirmed with Enter.
    void escolherMunicipio(frmVTQCadast* w, const QString& letras) {
        QTimer::singleShot(0, [letras] {
            auto* p = qobject_cast<frmPesqs*>(ui::Forms::loaded(QStringLiteral("frmPesqs")));
            ASSERT_NE(p, nullptr);
            p->txt_Pesquisas->typeText(letras);
            int enter = 13;
            p->txt_Pesquisas_KeyPress(enter);
        });
        w->txtdmuncp_Click();
        // The frame is active again once the modal picker has gone.
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        QCoreApplication::processEvents();
    }

    // A complete registration, typed field by field (without the company name when it was typed
    // already).
    void preencher(frmVTQCadast* w, bool municipio = true, bool razao = true) {
        entrar(w->txtdemail);
        if (razao) digitar(w->txtdRazaoSocil, QStringLiteral("alfa indústria ltda"));
        digitar(w->txtdLogrd, QStringLiteral("rua das flores"));
        digitar(w->txtnlogrd, QStringLiteral("120"));
        digitar(w->txtdbairr, QStringLiteral("centro"));
        digitar(w->txtccep, QStringLiteral("07010100"));
        if (municipio) escolherMunicipio(w, QStringLiteral("gu"));
        digitar(w->txtndddemprs, QStringLiteral("11"));
        digitar(w->txtntelfnemprs, QStringLiteral("24681357"));
        digitar(w->txtqareaterrn, QStringLiteral("1500.5"));
        digitar(w->txtqareaconst, QStringLiteral("800"));
        digitar(w->mskhInicProdc, QStringLiteral("0730"));
        digitar(w->mskhFimProdc, QStringLiteral("2400"));
        digitar(w->txtnprodtmes, QStringLiteral("12"));
        digitar(w->txtnprodtdia, QStringLiteral("22"));
        digitar(w->txtqfuncnadmns, QStringLiteral("20"));
        digitar(w->txtqfuncnprodt, QStringLiteral("25"));
        digitar(w->txtdrespn, QStringLiteral("josé"));
        digitar(w->txtnDDDResps, QStringLiteral("11"));
        digitar(w->txtntelfnResps, QStringLiteral("99887766"));
        digitar(w->txtdcontt, QStringLiteral("rua b, 10"));
        entrar(w->optEsgtoPublc);
        w->optEsgtoPublc->setValue(true);
        entrar(w->txtdemailcontt);
    }

    // Presses OK with the answers of the boxes it is expected to show queued.
    void ok(frmVTQCadast* w, std::initializer_list<int> respostas = {ui::vbOK}) {
        for (int r : respostas)
            rec.answer(r);
        w->cmkOk->click();
        QCoreApplication::processEvents();
    }

    QString focado() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
};

} // namespace cadastrotest
