#pragma once
// The data-entry frame over a fresh database with one current memorial whose questionnaire
// answers give a chosen section mask, and helpers that store wastes and fuels as earlier saves
// left them and read back what the windows wrote.
#include "app/forms.h"
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/program_folder.h"
#include "tests/support/secoes.h"
#include "waste_fuel/frmCombustivel.h"
#include "waste_fuel/frmCombustivelConsl.h"
#include "waste_fuel/frmResdu.h"
#include "waste_fuel/frmResduConsl.h"

#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace wastefueltest {

using vtq::Value;

inline const QDate kData(2024, 3, 15);
// The header band of the current memorial: its code, company and date.
inline const QStringList kCabecalho{QStringLiteral("150015"), QStringLiteral("Metalúrgica Exemplo Ltda"),
                                    QStringLiteral("15/03/2024")};
template <class Janela> QStringList cabecalho(const Janela* w) {
    return {w->txtVTQ->Text(), w->txtRazaoSocil->Text(), w->txtAinfrm->Text()};
}

class WasteFuelFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        registerAllForms();
        rt::setNow(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        ASSERT_TRUE(gBanco) << "the frame did not open the database";
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        // Question 2 asks for fuels, 3 for air sources, 4 for water.
        exec("DELETE FROM DICNRQUEST");
        exec("INSERT INTO DICNRQUEST (NQUEST, DQUEST, SCO, SAR, SAG) VALUES "
             "(1, 'Mais de 40 funcionários', 0, 0, 0), (2, 'Utiliza combustíveis', 1, 0, 0), "
             "(3, 'Possui chaminés', 0, 1, 0), (4, 'Lança efluentes líquidos', 0, 0, 1)");
        // The memorials' activity, which the delivery window's fee reads.
        exec("DELETE FROM CNAE WHERE NNIVEL = 4 AND CCNAE = 2511000");
        exec("INSERT INTO CNAE (NNIVEL, CCNAE, NSEQNC, DCNAE, W) VALUES "
             "(4, 2511000, 1, 'Fabricação de estruturas metálicas', 2.5)");
        memorial(150, 15, 1);
        usar(150, 15);
    }

    void TearDown() override {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rt::setNow(QDateTime());
        resetGlobals();
    }

    void exec(const QString& sql, const dao::Params& p = {}) { gBanco->Execute(sql, p, dao::dbFailOnError); }

    // A memorial whose answers give the section mask.
    void memorial(int n, int s, int mascara) {
        exec("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, ACADST, CIBGE) VALUES (?,?,?,?,?)",
             {n, s, QStringLiteral("Metalúrgica Exemplo Ltda"), kData, 2511000001.0});
        exec("INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC, AINFRM) VALUES (?,?,?)", {n, s, kData});
        exec("INSERT INTO EMPRSQUEST (NMUNCP, NSEQNC, AINFRM, NSITCA, SMICROEPP, SQUEST02, SQUEST03, SQUEST04) "
             "VALUES (?,?,?,0,0,?,?,?)",
             {n, s, kData, bool(mascara & 1), bool(mascara & 2), bool(mascara & 4)});
    }
    // The current memorial's answers, for the sections of `mascara`.
    static void respostas(int mascara) { testsupport::Gravar_Secoes(gNmuncp, gNseqnc, mascara); }
    // Makes a memorial the current one, as the chooser does.
    static void usar(int n, int s) {
        gNmuncp = n;
        gNseqnc = s;
        gAinfrm = kData;
        gDrazaosocil = QStringLiteral("Metalúrgica Exemplo Ltda");
    }

    // A stored waste item with one destination row.
    void residuo(const QString& codigo, int item, const QString& destino = QStringLiteral("M01"), int unidade = 2103,
                 const QString& local = QStringLiteral("Aterro Norte")) {
        exec("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, ICLASSRESDU, CESTDOFISCO, "
             "CUNIDDMEDDA, CIO, KRESDUORIGN, KCOMPS, KMETDO, KASPCT) VALUES (?,?,?,?,?,2.5,2,'S',?,'I/O',"
             "'Corte de chapas','composição','método','aspecto')",
             {gNmuncp, gNseqnc, kData, codigo, item, unidade});
        destinoResiduo(codigo, item, destino, local);
    }
    void destinoResiduo(const QString& codigo, int item, const QString& destino,
                        const QString& local = QStringLiteral("Aterro Norte")) {
        exec("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, QRESDU, "
             "CUNIDDMEDDA, ISITCA) VALUES (?,?,?,?,?,?,?,2.5,2103,'F')",
             {gNmuncp, gNseqnc, kData, codigo, item, destino, local});
    }
    void combustivel(int codigo, int item, const Value& teor = 1.5, const QString& descricao = QString()) {
        exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA, PTEORENXFR, DCOMBS) "
             "VALUES (?,?,?,?,?,100,2103,?,?)",
             {gNmuncp, gNseqnc, kData, codigo, item, teor, descricao});
    }
    void estocagem(int codigo, int item, int tipo, int tipoItem, const QString& posicao = QStringLiteral("A")) {
        exec("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, QCAPCDNOMNL, "
             "CUNIDDMEDDA, IPOSCAESTCG) VALUES (?,?,?,?,?,?,?,5000,1201,?)",
             {gNmuncp, gNseqnc, kData, codigo, item, tipo, tipoItem, posicao});
    }

    Value ler(const QString& sql, const dao::Params& p = {}) {
        dao::Recordset rs = gBanco->OpenRecordset(sql, p);
        return rs.EOF_() ? Value() : rs.Fields(0);
    }
    int contar(const QString& tabela) {
        return int(ler("SELECT COUNT(*) FROM " + tabela + " WHERE NMUNCP = ? AND NSEQNC = ?", {gNmuncp, gNseqnc})
                       .toLongLong());
    }

  public:
    static void processar() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    template <class T> static T* aberta(const char* nome) {
        return qobject_cast<T*>(ui::Forms::loaded(QLatin1String(nome)));
    }
    // The window shown through the registry, as another window of the sequence shows it.
    template <class T> static T* mostrar(const char* nome) {
        ui::Forms::get(QLatin1String(nome))->Show();
        processar();
        return aberta<T>(nome);
    }
    // The child windows that are loaded and shown.
    static QStringList visiveis() {
        QStringList v;
        for (const QString& n : ui::Forms::loadedNames()) {
            ui::Form* f = ui::Forms::loaded(n);
            if (f && f->isMdiChild() && f->Visible()) v << n;
        }
        return v;
    }
    // Makes a grid row current, the selection stretched to the last column, as a click does.
    static void linha(ui::FlexGrid* grade, int r) {
        grade->setRow(r);
        grade->setColSel(grade->Cols() - 1);
    }
    // Unloads the windows of the sequence, leaving the frame open.
    static void fecharJanelas() {
        for (const QString& n : ui::Forms::loadedNames())
            if (n != QLatin1String("MDIForm1")) ui::Forms::unload(n);
        processar();
    }
    // Selects the entry of a list box or combo box by its text.
    template <class L> static void escolher(L* lista, const QString& texto) {
        for (int i = 0; i < lista->ListCount(); ++i)
            if (lista->List(i) == texto) {
                lista->setListIndex(i);
                return;
            }
        ADD_FAILURE() << "no entry " << texto.toStdString();
    }

  protected:
    testsupport::ProgramFolder folder;
    testsupport::MsgBoxRecorder rec;
};

} // namespace wastefueltest
