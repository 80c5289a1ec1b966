/*
 * Builds a database state and drives the air windows over it the way a user would. SetUp writes
 * the dictionaries and two memorials, then points the global current-memorial variables at the
 * first, whose key the row writers share. A test adds rows with those writers, opens the list or
 * entry window, types and clicks through the input helpers, and checks the outcome with the
 * readers of tables, grids and lists. The input helpers run pending events after moving the focus,
 * because leaving a field can open a search that takes the focus elsewhere.
 */
#pragma once
// The data-entry frame over a fresh database with small, known dictionaries of processes,
// sources, materials, units, pollutants and control equipment, a current memorial with the air
// section, and helpers to open the air windows and read what they wrote.
#include "air/comum.h"
#include "air/frmFontesPolucAr.h"
#include "air/frmFontesPolucArConsl.h"
#include "platform/focusguard.h"
#include "platform/runtime.h"
#include "tests/menu/memoriais.h"
#include "tests/support/events.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/secoes.h"

namespace airtest {

using vtq::Value;

// Part of the key of the rows written here, through AINFRM, and the same for both memorials, so
// they differ by NMUNCP only.
inline const QDate kData(2024, 3, 15);
constexpr int kN = 100, kS = 1;

class AirFixture : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        // Leaves SetUp when the base setup fails fatally, so nothing below runs on a half-built
        // frame.
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        semear();
        testsupport::Memoriais m(gBanco);
        m.memorial(kN, kS, QStringLiteral("Fundição Alfa"), 0, 0, {}, kData);
        // A second memorial beside the current one. maquina and materia write to it unless told
        // otherwise, and contar leaves its rows out.
        m.memorial(200, 1, QStringLiteral("Outra"), 0, 0, {}, kData);
        // These globals must hold the same key as kN, kS and kData; otherwise the rows of the
        // helpers would belong to another memorial than the one the windows work on.
        gNmuncp = kN;
        gNseqnc = kS;
        gAinfrm = kData;
        gDrazaosocil = QStringLiteral("Fundição Alfa");
        testsupport::Gravar_Secoes(kN, kS, 3);
        zerarLinhasListas();
    }

    void semear() {
        // Empties the dictionaries first, so that searches and lists can meet only the rows below.
        for (const char* t :
             {"DICNRPROCS", "DICNRFONTE", "DICNRMATRIPRIMA", "DICNRUNIDDMEDDA", "DICNRECP", "DICNRPOLNT"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // "sec", typed by comporProcesso, fits 'Secagem de grãos' alone; a second description with
        // those letters could change which process it picks. One description begins in lower case.
        exec("INSERT INTO DICNRPROCS (NPROCS, DPROCS, DPROCSRESMD) VALUES "
             "(1010, 'Secagem de grãos', 'Secagem'), (1020, 'Caldeira a óleo', 'Caldeira óleo'), "
             "(10, 'Britagem', 'Brit.'), (101, 'Moagem', 'Moag.'), (1030, 'fundição de ferro', 'Fundição')");
        // Holds the odd cases: 300 has no description, 400 has a percent sign, which is a wildcard
        // in LIKE, and 500 is the one row whose SFONTE is 'T'.
        exec("INSERT INTO DICNRFONTE (CFONTE, DFONTE, DFONTERESMD, SFONTE) VALUES "
             "(100, 'Caldeira aquatubular', 'Cald. aquat.', 'E'), (200, 'Forno elétrico', 'Forno elét.', "
             "'E'), "
             "(300, NULL, 'Sem descr.', 'E'), (400, 'Bomba 50% (vazão)', 'Bomba', 'E'), "
             "(500, 'Tanque', 'Tanque', 'T')");
        // 3001 is the default material of processo and the one comporProcesso finds with "cal".
        // 3002 has a null description.
        exec("INSERT INTO DICNRMATRIPRIMA (CMATRIPRIMA, DMATRIPRIMA, DMATRIPRIMARESMD) VALUES "
             "(1100, 'Areia', 'Areia res.'), (2150, 'Óleo combustível', 'Óleo res.'), "
             "(3000, 'Sucata redonda', 'Sucata'), (3001, 'Cal virgem', 'Cal'), (3002, NULL, 'Sem')");
        // processo relies on 5001 and 1001, and maquina on 3406; comporProcesso finds the first
        // two by "kcal" and "tone". 5002 has a null symbol.
        exec("INSERT INTO DICNRUNIDDMEDDA (CUNIDDMEDDA, DUNIDDMEDDA, CSIGLAUNIDDMEDDA) VALUES "
             "(1000, 'mil', 'k'), (1001, 'tonelada', 't'), (1100, 'cento', 'c'), (1201, 'quilograma', 'kg'), "
             "(1299, 'grama', 'g'), (1300, 'trezentos', 'x'), (2101, 'metro cúbico', 'm3'), (2200, "
             "'duzentos', 'd'), "
             "(3406, 'unidade', 'un'), (5000, 'cinco mil', 'cm'), (5001, 'kcal/h', 'kcal/h'), "
             "(5002, 'sem sigla', NULL), (9107, 'mg/Nm3', 'mg/Nm3'), (9108, 'ppm', 'ppm'), "
             "(9109, 'g/s', 'g/s'), (9110, 'kg/h', 'kg/h'), (2405, 'kg/dia', 'kg/d'), (2406, 'x', 'x'), "
             "(2409, 't/ano', 't/a'), (2410, 'kg/ano', 'kg/a'), (2411, 'g/h', 'g/h'), (99001, 'própria', "
             "'p')");
        exec("INSERT INTO DICNRECP (NECP, DECP, DECPRESMD) VALUES (10, 'Filtro de mangas', 'Filtro'), "
             "(20, 'ciclone', 'Ciclone'), (30, 'Lavador de gases', 'Lavador')");
        // The third row has IINVNT 2, so a query limited to 1 gives two pollutants.
        exec(
            "INSERT INTO DICNRPOLNT (NPOLNT, DPOLNT, CSIGLAPOLNT, IINVNT) VALUES (1, 'Material particulado', "
            "'MP', 1), (2, 'Dióxido de enxofre', 'SO2', 1), (3, 'DBO', 'DBO', 2)");
    }

    // A process of the current memorial under a chimney.
    void processo(int nprocs, int ident, int cfonte, int chamine = 999, const Value& capacidade = 10.5,
                  const Value& unidade = 5001, int material = 3001, const QString& dprocs = QString(),
                  int n = kN) {
        // The bound values follow the column order, not the parameter order: chamine comes after
        // material here. The stack itself is not written; chamine() does that.
        exec("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, QCAPCD, CUNIDDMEDDA, "
             "QFONTE, "
             "QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1, QTEORS, NCHAMNIDENT, DPROCS) VALUES "
             "(?,?,?,?,?,?,?,?,2,8,250,?,1200.5,1001,0,?,?)",
             {n, kS, kData, nprocs, ident, cfonte, capacidade, unidade, material, chamine, dprocs});
    }
    // A stack as the window stores it: 999 with its measures empty, another with its height, area
    // and receptor distance.
    void chamine(int numero, int n = kN) {
        const bool vazia = numero == 999;
        // For 999 height and area go in as 0 and only the distance as null; stack 1 gets 12, 0.5
        // and 1.5.
        exec("INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, QALTRA, QAREA, QDISTNRECPT) VALUES "
             "(?,?,?,?,?,?,?)",
             {n, kS, kData, numero, vazia ? 0 : 12, vazia ? 0.0 : 0.5, vazia ? Value::null() : Value(1.5)});
    }
    void ecp(int nprocs, int ident, int cfonte, int necp, int seq, int qtde = 1,
             const QString& r = QString()) {
        // Takes the same nprocs, ident and cfonte as the processo row it belongs to; seq tells
        // apart several rows of one process.
        exec("INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP, QECP, "
             "SREPTCECP) VALUES (?,?,?,?,?,?,?,?,?,?)",
             {kN, kS, kData, nprocs, ident, cfonte, necp, seq, qtde, r});
    }
    void poluente(int nprocs, int ident, int cfonte, int npolnt) {
        exec("INSERT INTO ARPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NPOLNT) VALUES "
             "(?,?,?,?,?,?,?)",
             {kN, kS, kData, nprocs, ident, cfonte, npolnt});
    }
    void maquina(int cfonte, const QString& d, int n = 200) {
        // With the quantity, units and place the machine's window requires.
        exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DFONTE, QFONTE, CUNIDDMEDDA, "
             "CUNIDDMEDDA1, DLOCALRESMD) VALUES (?,?,?,?,1,?,1,3406,3406,'Produção')",
             {n, kS, kData, cfonte, d});
    }
    void materia(int c, const QString& d, int n = 200) {
        exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, "
             "DMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA) VALUES (?,?,?,?,'M',?,10,2103)",
             {n, kS, kData, c, d});
    }

    static void processar() {
        testsupport::processEvents();
        QCoreApplication::processEvents();
    }

    frmFontesPolucArConsl* abrirLista() {
        auto* w = ui::Forms::get<frmFontesPolucArConsl>(QStringLiteral("frmFontesPolucArConsl"));
        w->Show();
        // Qt gives keyboard focus only within the active window, so the frame is activated before
        // a test relies on focus changes.
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        processar();
        return w;
    }
    // Null when no such window is loaded, so it also tells whether the list is open.
    static frmFontesPolucArConsl* lista() {
        return qobject_cast<frmFontesPolucArConsl*>(
            ui::Forms::loaded(QStringLiteral("frmFontesPolucArConsl")));
    }
    static frmFontesPolucAr* entrada() {
        return qobject_cast<frmFontesPolucAr*>(ui::Forms::loaded(QStringLiteral("frmFontesPolucAr")));
    }
    // Opens the entry window as the list does for a mode (nothing handed over).
    frmFontesPolucAr* abrirEntrada(const QString& modo) {
        // The list unloads itself before it shows the entry window.
        ui::Forms::unload(QStringLiteral("frmFontesPolucArConsl"));
        processar();
        // Set before the window is obtained and shown, so that whatever runs on opening sees this
        // mode.
        gModo = modo;
        auto* w = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
        w->Show();
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        processar();
        return w;
    }

    // Opens the entry window from the list's "&Incluir" on the processes, as the user does.
    frmFontesPolucAr* incluirProcesso() {
        // The list goes away during the click, so its pointer must not be used afterwards; the
        // entry window is looked up afresh.
        abrirLista()->cmdIncluir->click();
        processar();
        return entrada();
    }

    // Leaves the field that has the focus for another control, as a click elsewhere does.
    static void sair(QWidget* para) {
        para->setFocus();
        processar();
    }
    // Presses OK as a click does: the focus moves to the button first.
    static void clicarOk(frmFontesPolucAr* e) {
        // click() alone moves no focus, and the field being edited would never be left.
        sair(e->cmdOk);
        e->cmdOk->click();
        processar();
    }
    static void digitar(ui::TextBox* t, const QString& texto) {
        t->setFocus();
        processar();
        t->typeText(texto);
    }

    // Composes a whole process in "Incluir_Processo" the way a user does.
    frmFontesPolucAr* comporProcesso() {
        frmFontesPolucAr* e = incluirProcesso();
        // Callers get null when the entry window did not open and must check for it.
        if (!e) return nullptr;
        e->txtdProces->typeText(QStringLiteral("sec\n"));
        processar();
        e->txtdFonteConsl->typeText(QStringLiteral("forno\n"));
        processar();
        e->txtqCapcdFonte->typeText(QStringLiteral("12.5"));
        // The focus is sent to txtqFonte but ends in the unit search, which the next line checks.
        // EXPECT is used since ASSERT cannot stand in a function that returns a value.
        sair(e->txtqFonte); // the capacity's unit search opens
        EXPECT_EQ(QApplication::focusWidget(), e->txtdUniddFonte);
        e->txtdUniddFonte->typeText(QStringLiteral("kcal\n"));
        processar();
        e->txtqFonte->typeText(QStringLiteral("3"));
        sair(e->lstdProces); // the material search opens
        EXPECT_EQ(QApplication::focusWidget(), e->txtdMatrlConsl);
        e->txtdMatrlConsl->typeText(QStringLiteral("cal\n"));
        processar();
        e->txtqMatriPrima->typeText(QStringLiteral("1500,75"));
        sair(e->lstdProces); // the material unit search opens
        EXPECT_EQ(QApplication::focusWidget(), e->txtdUniddMatrl);
        e->txtdUniddMatrl->typeText(QStringLiteral("tone\n"));
        processar();
        e->txtqTeorS->typeText(QStringLiteral("1,5"));
        digitar(e->txtqPerdoFuncmHora, QStringLiteral("8"));
        digitar(e->txtqPerdoFuncmDia, QStringLiteral("250"));
        // Leaves the days field, so its leaving code runs too. Nothing is confirmed yet: clicarOk
        // does that.
        sair(e->txtqTeorS);
        return e;
    }

    // The 100 repeats kN and must change with it. Placeholders in filtro take their values from p.
    int contar(const QString& tabela, const QString& filtro = QString(), const dao::Params& p = {}) {
        return int(ler("SELECT COUNT(*) FROM " + tabela + " WHERE NMUNCP = 100" +
                           (filtro.isEmpty() ? QString() : " AND " + filtro),
                       p)
                       .toLongLong());
    }
    static QStringList linha(const ui::FlexGrid* g, int r) {
        QStringList l;
        for (int c = 0; c < g->Cols(); ++c)
            l << g->TextMatrix(r, c);
        return l;
    }
    static QStringList itens(const ui::ListBox* l) {
        QStringList s;
        for (int i = 0; i < l->ListCount(); ++i)
            s << l->List(i);
        return s;
    }
    // Same order as itens, so equal positions in both results describe one list entry.
    static QList<qint64> codigos(const ui::ListBox* l) {
        QList<qint64> s;
        for (int i = 0; i < l->ListCount(); ++i)
            s << l->ItemData(i);
        return s;
    }
    // Types text into a box as the user does and presses Enter in it.
    static void digitarEnter(ui::TextBox* t, const QString& texto) {
        t->setFocus();
        processar();
        t->typeText(texto);
        t->typeText(QStringLiteral("\r"));
        processar();
    }
};

} // namespace airtest
