// A memorial whose codes the reference tables lack (an imported one: the agency's own tables hold
// them) opens in every window as the user goes through them and prints every page. The windows
// and the printout name a missing code in their own boxes; no box comes from the central error
// handler.
#include "core/globals.h"
#include "platform/controls.h"
#include "platform/printer.h"
#include "printout/frmImpVtq.h"
#include "printout/secoes.h"
#include "printout/secoes_memorial.h"
#include "tests/menu/memoriais.h"
#include "tests/support/events.h"
#include "tests/support/frame_fixture.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// The one date of every memorial here: it goes to m.memorial() and is bound to ?2 (AINFRM) in the
// section inserts, so that all dated rows of a memorial carry the same date.
const QDate kData(2024, 3, 15);

// Answers every box No (OK where OK is all it has) and keeps it.
class Caixas : public ui::MsgBoxHandler {
  public:
    // The handler in force is swapped on construction and put back on destruction, so objects of
    // this class must be nested like scopes. The test makes one per case, and it goes at the end
    // of that case's turn.
    Caixas() { anterior_ = ui::setMsgBoxHandler(this); }
    ~Caixas() override { ui::setMsgBoxHandler(anterior_); }
    int msgBox(const QString& prompt, int estilo, const QString& titulo) override {
        ui::Form* f = ui::Forms::activeChild();
        // Kept as "form | title | prompt", with the form that was active when the box came up. The
        // form part is blank if no window was active.
        mostradas << (f ? f->formName() : QString()) + QStringLiteral(" | ") + titulo +
                         QStringLiteral(" | ") + prompt;
        // The central handler's boxes: a database error, or any other error it reports.
        if (titulo.startsWith(QLatin1String("-Fonte")) || titulo == QLatin1String("Atenção"))
            centrais << prompt;
        // The low three bits of the style hold the button set in Visual Basic's numbering, the
        // higher ones the icon and options. A Yes/No box with a question icon is 4 + 32 = 36, and
        // 36 & 7 = 4, so it gets No.
        return (estilo & 7) == ui::vbOKOnly ? ui::vbOK : ui::vbNo;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    // mostradas takes every message box and serves only to explain a failure. centrais takes the
    // prompts of those whose title marks the central handler, and the test requires it to stay
    // empty.
    QStringList mostradas, centrais;

  private:
    // Not owned, only held to be put back.
    ui::MsgBoxHandler* anterior_;
};

// A memorial as the windows store it, every section filled, with codes the reference tables hold;
// each case then puts codes they lack in some of its columns.
void memorial(testsupport::Memoriais& m, int n) {
    // The test calls this function once per case on the same database, so the questions are set up
    // anew each time before the memorial that refers to 2, 3 and 4.
    m.limparPerguntas();
    m.pergunta(2, true, false, false);
    m.pergunta(3, false, true, false);
    m.pergunta(4, false, false, true);
    // This call must come before the statements below: the first ones are UPDATEs, and an UPDATE
    // that finds no row changes nothing and gives no error. The sequence number 1 given here is
    // the literal 1 that every INSERT repeats after ?1.
    m.memorial(n, 1, QStringLiteral("Indústria Importada Ltda"), 0, 0, {2, 3, 4}, kData);
    // ?1 is the memorial's key and ?2 its date. The order matters, since rows that others hang on
    // go in first: RESDU before RESDUDESTN, COMBS before COMBSESTCG, ARCHAMN before ARCHAMNPOLNT
    // and AR, AR before ARPOLNT and ARECP, AGUA before AGUAPOLNT and AGUATRATM.
    const char* const linhas[] = {
        "UPDATE EMPRS SET CIBGE=2121100001, DATIVD='Fabricação de papel', SMICROEMPRS='N', NBACIA=11, "
        "NUGRHI=20, DLOGRD='Rua A', NLOGRD=10, DBAIRR='Centro', CCEP=17800000 WHERE NMUNCP=?1",
        "UPDATE EMPRSINVNT SET CCLASFKESTRO=0, QAREACONST=100 WHERE NMUNCP=?1",
        "UPDATE EMPRSQUEST SET DOBJTO='RENOVAÇÃO' WHERE NMUNCP=?1",
        "INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, QMATRIPRIMA, "
        "CUNIDDMEDDA) VALUES (?1,1,?2,11010001,'M',10,2103), (?1,1,?2,11010002,'P',5,2103)",
        "INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, QPOTNC, CUNIDDMEDDA, "
        "QCAPCD, CUNIDDMEDDA1, DLOCALRESMD) VALUES (?1,1,?2,101001,1,1,10,3401,5,2405,'Produção')",
        "INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, ICLASSRESDU, CESTDOFISCO, "
        "CUNIDDMEDDA, KRESDUORIGN) VALUES (?1,1,?2,'A001',1,1,2,'S',2103,'Refeitório')",
        "INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, QRESDU, "
        "CUNIDDMEDDA, ISITCA) VALUES (?1,1,?2,'A001',1,'B01','Aterro',1,2103,'F')",
        "INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA, PTEORENXFR) "
        "VALUES (?1,1,?2,1,1,100,1202,1)",
        "INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, "
        "QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (?1,1,?2,1,1,1,1,1000,1202,'A')",
        "INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, QTEMPR, QVAZAO, QALTRA, QAREA, QDISTNRECPT) "
        "VALUES (?1,1,?2,1,120,5,10,1,1.5)",
        "INSERT INTO ARCHAMNPOLNT (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, NPOLNT, QEMISS, CUNIDDMEDDA) "
        "VALUES (?1,1,?2,1,1,50,9107)",
        "INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, QCAPCD, CUNIDDMEDDA, QFONTE, "
        "QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1, QTEORS, NCHAMNIDENT) "
        "VALUES (?1,1,?2,10101,1,101001,10,3407,1,8,250,11010001,10,2103,1,1)",
        "INSERT INTO ARPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NPOLNT, "
        "QEMISSPOTNCTEORC, CUNIDDMEDDA, QEMISSPOTNCAMOST, CUNIDDMEDDA1, QEMISSREMNSTEORC, CUNIDDMEDDA2) "
        "VALUES (?1,1,?2,10101,1,101001,1,1,2405,1,2405,1,2405)",
        "INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP, QECP) "
        "VALUES (?1,1,?2,10101,1,101001,1,1,1)",
        "INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA) "
        "VALUES (?1,1,?2,2,10), (?1,1,?2,32,10), (?1,1,?2,62,10)",
        "INSERT INTO AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, DHIDRCCOMPM) "
        "VALUES (?1,1,?2,2,'Rio Tietê')",
        "INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, NPERDCLANCMDIA, "
        "QDESCT, QDESCTHORA, NDISPSFINAL, QQ710, QEXPNTQ710, QVAZAORECRC, QVAZAOLANCM) "
        "VALUES (?1,1,?2,101,1,10,'E',0,0,0,81,0,0,0,10)",
        "INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, IFORMAOBTNC, "
        "QCONCNBRUTA, ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, "
        "QEXPNTCONCNFINAL, CUNIDDMEDDA1, PEFICNTRATM, QCARGABRUTA, ISINALCARGABRUTA, QEXPNTCARGABRUTA, "
        "QCARGAFINAL, ISINALCARGAFINAL, QEXPNTCARGAFINAL) "
        "VALUES (?1,1,?2,101,1,100,'M',300,'+',0,9104,30,'+',0,9104,90,3,'+',0,0.3,'+',0)",
        "INSERT INTO AGUATRATM (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NTRATM, NSEQNCTRATM) "
        "VALUES (?1,1,?2,101,1,1,1)",
        "INSERT INTO ENTRG (NMUNCP, NSEQNC, AINFRM, DNOME, DCARGO, NRG, NDDD, NTELFN, IANEXO, NQUANT) "
        "VALUES (?1,1,?2,'Ana','Diretora',1234567,11,24681357,0,0)",
    };
    for (const char* l : linhas) {
        // The literals hold accented text such as 'Refeitório', so they are read as UTF-8 and not
        // as Latin-1.
        const QString sql = QString::fromUtf8(l);
        // The date is bound only where the statement uses ?2, so that the number of values matches
        // the placeholders. Numbered placeholders may repeat: the MATRIPRIMAPRODT insert writes
        // two rows with ?1 and ?2 in each and still takes two values.
        m.exec(sql, sql.contains(QLatin1String("?2")) ? dao::Params{n, kData} : dao::Params{n});
    }
}

// Serves both to empty the tables between cases and to count their rows. A table newly filled in
// memorial() belongs here too, or its rows escape the count and may stay for the next case, and
// three cases share the key 350. EMPRS is not in the list: the test empties it by a statement of
// its own.
const char* const kTabelas[] = {
    "EMPRSINVNT", "EMPRSQUEST", "MATRIPRIMAPRODT", "MAQNAEQUPM",     "RESDU",
    "RESDUDESTN", "COMBS",      "COMBSESTCG",      "ARCHAMN",        "ARCHAMNPOLNT",
    "AR",         "ARPOLNT",    "ARECP",           "AGUABALNCHIDRC", "AGUABALNCCOMPM",
    "AGUA",       "AGUAPOLNT",  "AGUATRATM",       "ENTRG"};

// The memorial's rows in each of its tables.
QList<long> contagem(testsupport::Memoriais& m, int n) {
    // One count per table in the order of kTabelas, so two results can be compared position by
    // position.
    QList<long> r;
    for (const char* t : kTabelas)
        r << m.linhas(QLatin1String(t), n, 1);
    return r;
}

// The test first fills a sound memorial through memorial(), then runs sql in the order given. Only
// the key is bound there, so these statements may use ?1 but not ?2.
struct Caso {
    const char* nome;
    // The key is itself a code. The first case takes 998 so that the municipality is among the
    // missing ones, without any statement having to change it; the others keep 350.
    int nmuncp;                   // the memorial's key, a municipality
    std::vector<const char*> sql; // codes the reference tables lack, put in the memorial (?1 its key)
    // The entry windows its lists open: every list shows every item, whatever codes the
    // reference tables lack.
    std::vector<const char*> entradas;
};

// The cases tell a stored zero from a code that is not in the tables, and secondary codes from
// those that identify a row. Where a code is part of a key, the same new value goes into every
// table that holds it, or the child rows would hang on nothing: 'Z999' in RESDU and RESDUDESTN,
// 10198 in AR, ARPOLNT and ARECP, 3198 in AGUA, AGUAPOLNT and AGUATRATM.
const Caso kCasos[] = {
    {"atividade, municipio, bacia, UGRHI, situacao e pergunta ausentes",
     998,
     {"UPDATE EMPRS SET CIBGE=1234567001, NBACIA=98, NUGRHI=98 WHERE NMUNCP=?1",
      "UPDATE EMPRSINVNT SET CCLASFKESTRO=98 WHERE NMUNCP=?1",
      // A question answered yes that the question dictionary lacks.
      "UPDATE EMPRSQUEST SET SQUEST08=1 WHERE NMUNCP=?1"},
     {"frmMateriaPrima", "frmMaqnsEqptos", "frmResdu", "frmCombustivel", "frmFontesPolucAr", "frminvntagua",
      "frminvaguap", "frminvttrat"}},
    {"atividade zero e codigos secundarios zero",
     350,
     {"UPDATE EMPRS SET CIBGE=0 WHERE NMUNCP=?1", "UPDATE MAQNAEQUPM SET CUNIDDMEDDA1=0 WHERE NMUNCP=?1",
      "UPDATE RESDU SET CESTDOFISCO='0' WHERE NMUNCP=?1",
      "UPDATE RESDUDESTN SET CUNIDDMEDDA=0 WHERE NMUNCP=?1",
      "UPDATE COMBSESTCG SET CUNIDDMEDDA=0 WHERE NMUNCP=?1",
      "UPDATE ARCHAMNPOLNT SET CUNIDDMEDDA=0 WHERE NMUNCP=?1",
      "UPDATE AR SET CMATRIPRIMA=0, CUNIDDMEDDA=0, CUNIDDMEDDA1=0 WHERE NMUNCP=?1",
      "UPDATE ARPOLNT SET CUNIDDMEDDA=0, CUNIDDMEDDA1=0, CUNIDDMEDDA2=0 WHERE NMUNCP=?1",
      "UPDATE AGUA SET NDISPSFINAL=0 WHERE NMUNCP=?1",
      "UPDATE AGUAPOLNT SET CUNIDDMEDDA=0, CUNIDDMEDDA1=0 WHERE NMUNCP=?1"},
     {"frmMateriaPrima", "frmMaqnsEqptos", "frmResdu", "frmCombustivel", "frmFontesPolucAr", "frminvntagua",
      "frminvaguap", "frminvttrat"}},
    {"codigos secundarios ausentes",
     350,
     {"UPDATE MAQNAEQUPM SET CUNIDDMEDDA1=9998 WHERE NMUNCP=?1",
      "UPDATE RESDU SET CESTDOFISCO='X' WHERE NMUNCP=?1",
      "UPDATE RESDUDESTN SET CUNIDDMEDDA=9998 WHERE NMUNCP=?1",
      "UPDATE COMBSESTCG SET CUNIDDMEDDA=9998 WHERE NMUNCP=?1",
      "UPDATE ARCHAMNPOLNT SET CUNIDDMEDDA=9998 WHERE NMUNCP=?1",
      "UPDATE AR SET CMATRIPRIMA=11019999, CUNIDDMEDDA=9998, CUNIDDMEDDA1=9998 WHERE NMUNCP=?1",
      "UPDATE ARPOLNT SET CUNIDDMEDDA=9998, CUNIDDMEDDA1=9998, CUNIDDMEDDA2=9998 WHERE NMUNCP=?1",
      // The discharge's parameter and treatment, which the lists show with their codes.
      "UPDATE AGUAPOLNT SET NPOLNT=98, CUNIDDMEDDA=9998, CUNIDDMEDDA1=9998 WHERE NMUNCP=?1",
      "UPDATE AGUATRATM SET NTRATM=98 WHERE NMUNCP=?1"},
     {"frmMateriaPrima", "frmMaqnsEqptos", "frmResdu", "frmCombustivel", "frmFontesPolucAr", "frminvntagua",
      "frminvaguap", "frminvttrat"}},
    {"todos os codigos ausentes",
     350,
     {"UPDATE EMPRS SET CIBGE=1234567001 WHERE NMUNCP=?1",
      "UPDATE MATRIPRIMAPRODT SET CMATRIPRIMA=11019999, CUNIDDMEDDA=9998 WHERE NMUNCP=?1",
      "UPDATE MAQNAEQUPM SET CFONTE=101999, CUNIDDMEDDA=9998, CUNIDDMEDDA1=9998 WHERE NMUNCP=?1",
      "UPDATE RESDU SET CRESDU='Z999', CESTDOFISCO='X', CUNIDDMEDDA=9998 WHERE NMUNCP=?1",
      "UPDATE RESDUDESTN SET CRESDU='Z999', CDESTNRESDU='Z99', CUNIDDMEDDA=9998 WHERE NMUNCP=?1",
      "UPDATE COMBSESTCG SET NCOMBS=98, CESTCG=98, CUNIDDMEDDA=9998 WHERE NMUNCP=?1",
      "UPDATE COMBS SET NCOMBS=98, CUNIDDMEDDA=9998 WHERE NMUNCP=?1",
      "UPDATE ARCHAMNPOLNT SET NPOLNT=98, CUNIDDMEDDA=9998 WHERE NMUNCP=?1",
      "UPDATE ARPOLNT SET NPROCS=10198, CFONTE=101999, NPOLNT=98, CUNIDDMEDDA=9998, CUNIDDMEDDA1=9998, "
      "CUNIDDMEDDA2=9998 WHERE NMUNCP=?1",
      "UPDATE ARECP SET NPROCS=10198, CFONTE=101999, NECP=98 WHERE NMUNCP=?1",
      "UPDATE AR SET NPROCS=10198, CFONTE=101999, CMATRIPRIMA=11019999, CUNIDDMEDDA=9998, "
      "CUNIDDMEDDA1=9998 WHERE NMUNCP=?1",
      "UPDATE AGUAPOLNT SET NPROCS=3198, NPOLNT=98, CUNIDDMEDDA=9998, CUNIDDMEDDA1=9998 WHERE NMUNCP=?1",
      "UPDATE AGUATRATM SET NPROCS=3198, NTRATM=98 WHERE NMUNCP=?1",
      "UPDATE AGUA SET NPROCS=3198, NDISPSFINAL=98 WHERE NMUNCP=?1",
      // Its air process under the placeholder chimney of a memorial without chimneys.
      "UPDATE ARCHAMN SET NCHAMNIDENT=999 WHERE NMUNCP=?1",
      "UPDATE ARCHAMNPOLNT SET NCHAMNIDENT=999 WHERE NMUNCP=?1",
      "UPDATE AR SET NCHAMNIDENT=999 WHERE NMUNCP=?1"},
     {"frmMateriaPrima", "frmMaqnsEqptos", "frmResdu", "frmCombustivel", "frmFontesPolucAr", "frminvntagua",
      "frminvaguap", "frminvttrat"}},
};

// Works the program through its buttons. seletor() opens the chooser, percorrer() goes from window
// to window until the chooser is back and calls visitar() on each, and visitar() opens the rows
// and leaves them through sair(). imprimir() and folhas() then give two independent page counts to
// compare.
class CodigosAusentesTest : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        // If the base fixture fails, its folder and database cannot be relied on, so the rest of
        // the set-up is left out.
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        // The steps are cleared before the sections are installed and again in TearDown, so that
        // one test's steps are not added to another's.
        printout::Limpar_Passos();
        printout::Instalar_Secoes();
        const QString modelos = testsupport::sourceDir() + QStringLiteral("/printout/templates");
        // The templates come from the source tree into the fixture's folder. QFile::copy does not
        // overwrite, so a file of the same name that is already there stays as it is.
        for (const QString& n : QDir(modelos).entryList(QDir::Files))
            QFile::copy(QDir(modelos).filePath(n), QDir(folder.path()).filePath(n));
        // The PDF goes to a directory of its own, apart from the folder that holds the templates.
        pdf = QDir(saida.path()).filePath(QStringLiteral("memorial.pdf"));
        sys::setPdfOutput(pdf);
    }
    // The settings made in SetUp are undone before the base fixture goes down. The output path is
    // withdrawn while saida still exists, since that directory is removed only with the fixture
    // object, after TearDown.
    void TearDown() override {
        sys::setPdfOutput(QString());
        printout::Limpar_Passos();
        FrameFixture::TearDown();
    }

    // Gives a blank name when no window is active, so the loops can compare names without checking
    // for null first.
    static QString ativa() {
        ui::Form* f = ui::Forms::activeChild();
        return f ? f->formName() : QString();
    }
    // The windows spell the same button in different ways, such as cmdfechar and cmdfechr. The
    // names are tried in the order given and the first one found wins, so the order is a
    // preference; null means the window has none of them.
    static ui::CommandButton* botao(ui::Form* f, std::initializer_list<const char*> nomes) {
        for (const char* n : nomes)
            if (auto* b = f->control<ui::CommandButton>(QString::fromLatin1(n))) return b;
        return nullptr;
    }
    // The button must not be null. Events run once so that the windows the click opens or closes
    // have settled before ativar(), and again so that what the activation sets off is done before
    // the caller reads ativa().
    static void apertar(ui::CommandButton* b) {
        b->click();
        testsupport::processEvents();
        ativar();
        testsupport::processEvents();
    }

    // The chooser anew, on the memorial's row.
    static ui::Form* seletor() {
        // Unloaded first, so that the chooser loads again after the test has changed the rows; a
        // window left from an earlier trip could still show the old ones.
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        testsupport::processEvents();
        ui::Form* f = ui::Forms::get(QStringLiteral("frmVTQ"));
        f->Show();
        testsupport::processEvents();
        ativar();
        return f;
    }

    // Tabs through the active entry window's fields, as the user reads them before leaving.
    static void percorrerCampos() {
        // Tab goes round the fields and comes to no end, so the count stops the loop. Thirty
        // passes may go round a small window more than once, which does no harm here.
        for (int i = 0; i < 30; ++i) {
            // Asked for again on every pass, because the Tab before it has moved the focus.
            QWidget* w = QApplication::focusWidget();
            if (!w) return;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &release);
            testsupport::processEvents();
        }
    }

    // Leaves the active entry window for its list: closing it, or first cancelling what the
    // fields started when its close button waits for that.
    static void sair(const QString& lista) {
        // Each pass presses one button. With the close button disabled, the first pass cancels,
        // the second finds it enabled and closes, and the third is to spare. If cancelling already
        // leads back to the list, the loop ends there. The caller checks that the list was
        // reached.
        for (int i = 0; i < 3 && ativa() != lista; ++i) {
            ui::Form* e = ui::Forms::activeChild();
            ui::CommandButton* fechar = botao(e, {"cmdfechar", "cmdfechr"});
            ui::CommandButton* cancelar = botao(e, {"cmdCancelar", "cmdCancl"});
            apertar(fechar && fechar->isEnabled() ? fechar : cancelar);
        }
    }

    // At every level of the active list, opens its current row for alteration and leaves the
    // entry window again.
    void visitar() {
        const QString lista = ativa();
        QList<int> niveis;
        // The levels are option buttons that share one name and differ by Index(), as in a Visual
        // Basic control array.
        for (auto* o :
             ui::Forms::activeChild()->findChildren<ui::OptionButton*>(QStringLiteral("optOperacao")))
            niveis << o->Index();
        // findChildren gives the order of the object tree, which need not be that of the levels.
        std::sort(niveis.begin(), niveis.end());
        // A list without levels gets the single entry -1: the loop below runs once and touches no
        // option button.
        if (niveis.isEmpty()) niveis << -1;
        for (int nivel : niveis) {
            SCOPED_TRACE(nivel);
            ui::Form* f = ui::Forms::activeChild();
            if (nivel >= 0)
                for (auto* o : f->findChildren<ui::OptionButton*>(QStringLiteral("optOperacao")))
                    if (o->Index() == nivel) o->setValue(true);
            testsupport::processEvents();
            ui::CommandButton* alterar = botao(f, {"cmdAlterar", "cmdAltrr"});
            // A level with nothing to alter is passed over without a failure. An entry window that
            // was never opened for this reason still shows up, because the test looks for its name
            // in abertas.
            if (!alterar || !alterar->isEnabled()) continue;
            apertar(alterar);
            // The click either opens an entry window or leaves the list itself active, ready for
            // editing in place. The name tells which: another window is tabbed through and left,
            // while the list only has its editing cancelled.
            ui::Form* e = ui::Forms::activeChild();
            ASSERT_TRUE(e);
            abertas << e->formName();
            if (e->formName() != lista) {
                percorrerCampos();
                sair(lista);
            } else if (ui::CommandButton* cancelar = botao(e, {"cmdCancelar", "cmdCancl"}))
                apertar(cancelar);
            // The next level works on whatever window is active, so the visit stops here if the
            // list has not come back.
            ASSERT_EQ(ativa(), lista);
        }
    }

    // From the active window on, "Continuar" through every window of the sequence, each list
    // visited on the way, to the chooser.
    void percorrer() {
        // The limit keeps a window that does not lead on from holding the test for ever; the check
        // after the loop then fails. The longest road expected has eleven windows, from frmObjtv
        // to frmEntrg, so twenty leaves room.
        for (int passos = 0; passos < 20 && ativa() != QLatin1String("frmVTQ"); ++passos) {
            const QString janela = ativa();
            SCOPED_TRACE(janela.toStdString());
            abertas << janela;
            ASSERT_TRUE(ui::Forms::activeChild());
            ASSERT_NO_FATAL_FAILURE(visitar());
            // The names for going on come before those for closing, so closing is used only in a
            // window that has no such button. The other way round, a window with both would be
            // closed instead of leading to the next.
            ui::CommandButton* seguir =
                botao(ui::Forms::activeChild(), {"cmdContinuar", "cmdContn", "cmdfechar", "cmdfechr"});
            ASSERT_TRUE(seguir);
            apertar(seguir);
        }
        EXPECT_EQ(ativa(), "frmVTQ");
    }

    // Builds the whole printout of the memorial and prints it: the number of pages made.
    int imprimir(int n) {
        // Without this, a print that failed would leave the PDF of the case before, and folhas()
        // would count its pages.
        QFile::remove(pdf);
        // The printout window takes no arguments: these globals tell it which memorial to print,
        // so they are set before it is fetched and shown. The sequence is the 1 that memorial()
        // writes.
        gNmuncpImp = QString::number(n);
        gNseqncImp = QStringLiteral("1");
        auto* w = ui::Forms::get<frmImpVtq>(QStringLiteral("frmImpVtq"));
        w->Show();
        QApplication::processEvents();
        // Page counts only speak for the whole printout if all ten sections are ticked from the
        // start.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(w->ck[i]->Value(), ui::vbChecked) << "secao " << i;
        // Read while the window is still loaded; it is unloaded before this function returns.
        const int paginas = w->ord->ListCount();
        w->Command3_Click();
        // Waits up to 60 seconds for the generating window to go, so that the file is complete
        // before folhas() reads it.
        testsupport::untilUnloaded(QStringLiteral("frmImpVtqGere"), 60000);
        ui::Forms::unload(QStringLiteral("frmImpVtq"));
        QApplication::processEvents();
        return paginas;
    }
    // Counts the pages in the finished file with pdfinfo, which must be on the path. A line such
    // as "Pages:          12" loses its first six characters, then its blanks, and gives 12.
    // Without such a line, as when the program or the file is absent, the result is -1, which no
    // page count equals.
    int folhas() const {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished(30000);
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("Pages:"))) return l.mid(6).trimmed().toInt();
        return -1;
    }

    QTemporaryDir saida;
    QString pdf;
    // Names of the windows seen during all three trips of a case, in order and with repeats;
    // emptied at the start of the next.
    QStringList abertas;
};

TEST_F(CodigosAusentesTest, EveryWindowOpensAndEveryPagePrints) {
    // All cases run in one test on one database, so each turn begins by removing the rows of the
    // one before.
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("DELETE FROM EMPRS"));
        for (const char* t : kTabelas)
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        testsupport::Memoriais m(gBanco);
        memorial(m, c.nmuncp);
        // The child rows change their keys before the rows they hang on.
        exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        for (const char* sql : c.sql)
            m.exec(QString::fromUtf8(sql), {c.nmuncp});
        exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        // Counted after the case's codes are in and before any window opens, so a later difference
        // can come only from the windows.
        const QList<long> linhas = contagem(m, c.nmuncp);
        Caixas caixas;
        abertas.clear();

        // "&Alterar" in the chooser: the request window, the questionnaire, the registration
        // window, then every section to the delivery window and back to the chooser.
        apertar(seletor()->control<ui::CommandButton>(QStringLiteral("cmdAlterar")));
        percorrer();
        // "&Continuar": a memorial without a company situation goes to the raw materials, one
        // with a situation to the registration window.
        for (int situacao : {0, 1}) {
            // There is no WHERE because this memorial is the only one left in the table.
            m.exec(QStringLiteral("UPDATE EMPRSQUEST SET NSITCA=?"), {situacao});
            apertar(seletor()->control<ui::CommandButton>(QStringLiteral("cmdContinuar")));
            percorrer();
        }
        std::vector<const char*> janelas = {"frmObjtv",
                                            "frmQuest",
                                            "frmVTQCadast",
                                            "frmMateriaPrimaConsl",
                                            "frmMaqnsEqptosConsl",
                                            "frmResduConsl",
                                            "frmCombustivelConsl",
                                            "frmFontesPolucArConsl",
                                            "frmBalancHidrc",
                                            "frminvntaguar",
                                            "frmEntrg"};
        janelas.insert(janelas.end(), c.entradas.begin(), c.entradas.end());
        // A window counts as opened if any of the three trips reached it, since "Continuar" skips
        // the first windows of the sequence.
        for (const char* janela : janelas)
            EXPECT_TRUE(abertas.contains(QLatin1String(janela))) << janela;

        EXPECT_EQ(contagem(m, c.nmuncp), linhas)
            << "the road through the windows writes no row and removes none";
        const int paginas = imprimir(c.nmuncp);
        // Compares the pages the printout window listed with those that reached the PDF, so a page
        // lost on the way to the printer shows.
        EXPECT_EQ(folhas(), paginas);
        // Boxes that the windows raise themselves are allowed here. On a failure all boxes are
        // listed with their form, which shows where the central one came up.
        EXPECT_TRUE(caixas.centrais.isEmpty()) << caixas.mostradas.join(QStringLiteral("\n")).toStdString();
        // The next case deletes the rows this chooser shows, so it goes first.
        ui::Forms::unload(QStringLiteral("frmVTQ"));
    }
}

} // namespace
