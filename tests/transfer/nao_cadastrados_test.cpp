// An imported memorial whose codes (and units) the dictionaries lack, as another installation's
// file may bring: every list shows every row, such a code reading "Não Cadastrado", and the row is
// altered and deleted as any other.
#include "materials/frmMaqnsEqptos.h"
#include "materials/frmMaqnsEqptosConsl.h"
#include "materials/frmMateriaPrima.h"
#include "materials/frmMateriaPrimaConsl.h"
#include "tests/support/frame_fixture.h"
#include "tests/transfer/transfer_fixture.h"
#include "waste_fuel/frmCombustivel.h"
#include "waste_fuel/frmCombustivelConsl.h"
#include "waste_fuel/frmResdu.h"
#include "waste_fuel/frmResduConsl.h"

#include <functional>

namespace {

using vtq::Value;

const QString kNaoCadastrado = QStringLiteral("Não Cadastrado");
const QString kExcluido = QStringLiteral("Excluído com Sucesso");
const QString kAlterado = QStringLiteral("Alterado com Sucesso");
// The memorial's key is the same in the database that writes the file and in the one that takes
// it, so the globals set after the import name the very memorial the file brought.
constexpr int kN = 350, kS = 1;
const QDate kData(2024, 3, 15);

// The import is part of SetUp, so each test starts from the same freshly imported rows: what the
// deletion test removes is there again for the test that alters.
class NaoCadastradosTest : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        // An ASSERT that fails inside a called function returns from that function alone. This
        // wrapper, here and around importar, makes such a failure end SetUp too, before the
        // globals point at a memorial that was not brought in.
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        ASSERT_NO_FATAL_FAILURE(importar());
        // The list windows are opened by name alone, with no argument saying whose rows to show;
        // these globals are set beforehand to tell them the memorial.
        gNmuncp = kN;
        gNseqnc = kS;
        gAinfrm = kData;
        gDrazaosocil = QStringLiteral("Metalúrgica Exemplo Ltda");
    }

    // A complete memorial written by another installation's windows, with codes no dictionary
    // here has, exported there and imported here through the import's reading and inserts.
    void importar() {
        // A database apart from gBanco, living only while importar runs: the unknown codes are
        // written here and can reach gBanco only through the bytes of the file.
        transfertest::Banco origem;
        testsupport::Memoriais m(origem.db);
        m.emTodasAsSecoes(kN, kS, QStringLiteral("Metalúrgica Exemplo Ltda"));
        m.comoNaImportacao(kN, kS);
        // In each statement the placeholders come in threes, in the order town, sequence, date,
        // and the loop below relies on it. Known codes are mixed with unknown ones on purpose:
        // storage 4/2 of fuel 3 has a unit of 9999 but the type the memorial already uses, so a
        // case can tell which lookup gave the missing name.
        const char* const desconhecidos[] = {
            // Wastes: a destination, a waste code.
            "UPDATE RESDUDESTN SET CDESTNRESDU='ZZZ' WHERE CRESDU='A002' AND NMUNCP=? AND NSEQNC=? AND AINFRM=?",
            "INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, ICLASSRESDU, CESTDOFISCO, "
            "CUNIDDMEDDA, CIO, KRESDUORIGN) VALUES (?,?,?,'Z999',1,1.5,2,'S',2103,'I/O','Fundição')",
            "INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, QRESDU, "
            "CUNIDDMEDDA, ISITCA) VALUES (?,?,?,'Z999',1,'M01','Aterro Sul',1.5,2103,'F')",
            // Fuels: a storage type, a storage unit; a fuel code and unit, with its storage.
            "INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, "
            "QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (?,?,?,3,1,77,1,2000,1201,'E')",
            "INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, "
            "QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (?,?,?,3,1,4,2,3000,9999,'P')",
            "INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA, PTEORENXFR) "
            "VALUES (?,?,?,55,1,80,9999,0.5)",
            "INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, "
            "QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (?,?,?,55,1,77,1,500,1201,'A'), "
            "(?,?,?,55,1,4,1,200,1201,'A')",
            // A raw material's code, a product's unit.
            "INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, QMATRIPRIMA, "
            "CUNIDDMEDDA) VALUES (?,?,?,11019999,'M',3,2103)",
            "UPDATE MATRIPRIMAPRODT SET CUNIDDMEDDA=9999 WHERE IMATRIPRIMAPRODT='P' AND NMUNCP=? AND NSEQNC=? "
            "AND AINFRM=?",
            // A machine's code and its power's unit.
            "INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, QPOTNC, CUNIDDMEDDA, "
            "CUNIDDMEDDA1, DLOCALRESMD, ISITCA) VALUES (?,?,?,101999,1,1,20,9999,3406,'Fundição','')",
        };
        for (const char* c : desconhecidos) {
            const QString sql = QString::fromUtf8(c);
            dao::Params p;
            // One key of three values is bound for each three placeholders. The storage insert for
            // fuel 55 writes two rows, so its 6 marks give i = 2 and six values; the other
            // statements have 3 marks and get one key. A new statement with a placeholder outside
            // the key would break this count.
            for (int i = sql.count(QLatin1Char('?')) / 3; i > 0; --i)
                p << kN << kS << kData;
            m.exec(sql, p);
        }
        // Complete, as the export marks a memorial it writes.
        m.exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=? AND NSEQNC=?", {kN, kS});
        // The bytes are taken after the last change to the source, so the file carries the unknown
        // codes and the status just set.
        const QByteArray bytes = transfer::Conteudo_Arquivo(*origem.db, kN, kS);

        // The definitions come from the receiving database, not from the source, and the same ones
        // serve both the reading and the inserts.
        const transfer::Definicoes defs = transfer::definicoesImportacao(*gBanco);
        const transfer::ArquivoLido a = transfer::lerArquivo(bytes, defs);
        // Acceptance is itself part of what is tested: a code absent from the dictionaries must
        // not make the reading refuse the file. On a refusal the message names the table and
        // field.
        ASSERT_EQ(a.veredito, transfer::ArquivoLido::Aceito) << a.tabela.toStdString() << " " << a.campo.toStdString();
        // The clean-up and the inserts are committed together, and the clean-up goes first so that
        // it cannot touch the rows the file brings.
        dao::Transaction transacao(gBanco.get());
        transfer::Limpar_Base(*gBanco);
        transfer::Insercao(*gBanco, defs).inserir(a);
        transacao.commit();
        // A waste without a destination row, as a database written before the window asked for one
        // may hold: the import refuses it, the lists show it.
        gBanco->Execute(QStringLiteral("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, "
                                       "ICLASSRESDU, CESTDOFISCO, CUNIDDMEDDA, CIO, KRESDUORIGN) VALUES "
                                       "(?,?,?,'A002',2,4,2,'S',2103,'I/O','Almoxarifado')"),
                        {kN, kS, kData}, dao::dbFailOnError);
    }

    // The list window shown as the sequence shows it.
    template <class T> static T* abrir(const char* nome, const QString& tipo = QStringLiteral("M")) {
        // Set before Show, because one window serves both raw materials ("M") and products ("P")
        // and learns which from this global. The other lists are opened with the default.
        gImatriprimaprodt = tipo;
        ui::Forms::get(QLatin1String(nome))->Show();
        ativar();
        return qobject_cast<T*>(ui::Forms::loaded(QLatin1String(nome)));
    }
    // Finds a window that is already loaded, without showing one: the entry window that "Alterar"
    // opened, or a list that lista() left open. It gives null when the window is not there or is
    // of another type, so callers check it before use.
    template <class T> static T* aberta(const char* nome) {
        return qobject_cast<T*>(ui::Forms::loaded(QLatin1String(nome)));
    }
    // Everything but the main frame is unloaded, so the next case opens its list anew and reads
    // the rows as the database then has them.
    static void fechar() {
        for (const QString& n : ui::Forms::loadedNames())
            if (n != QLatin1String("MDIForm1")) ui::Forms::unload(n);
        QCoreApplication::processEvents();
    }

    // The first grid row whose cells hold the texts given by column (0 when none does).
    static int linhaCom(const ui::FlexGrid* g, const QMap<int, QString>& celulas) {
        // Row 0 is the heading, which is why the search starts at 1 and why 0 is free to mean "not
        // found". Cells must match in full; columns the map does not name are not looked at, so a
        // case names just enough of them to single out its row.
        for (int r = 1; r < g->Rows(); ++r) {
            bool todas = true;
            for (auto it = celulas.cbegin(); it != celulas.cend() && todas; ++it)
                todas = g->TextMatrix(r, it.key()) == it.value();
            if (todas) return r;
        }
        return 0;
    }
    // Used in the failure message when a row is missing: one line for each row, its cells parted
    // by "|", so that the log shows what the list held instead.
    static QString linhas(const ui::FlexGrid* g) {
        QString t;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList c;
            for (int k = 0; k < g->Cols(); ++k)
                c << g->TextMatrix(r, k);
            t += c.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
        return t;
    }
    // Makes a row current, the selection stretched to the last column, as a click does.
    static void selecionar(ui::FlexGrid* g, int r) {
        g->setRow(r);
        g->setColSel(g->Cols() - 1);
        // Pending events run before the caller clicks a button, so the click finds the selection
        // settled.
        QCoreApplication::processEvents();
    }
    // "Alterar" on the grid row whose cells hold the texts given by column, the entry window then
    // active. Whether the row was listed.
    static bool alterar(ui::FlexGrid* g, ui::CommandButton* botao, const QMap<int, QString>& celulas) {
        const int r = linhaCom(g, celulas);
        // Without this return the click would act on row 0, the heading. A true result says that
        // the row was found and the button clicked, not that the entry window opened; callers
        // check that through aberta.
        if (r == 0) return false;
        selecionar(g, r);
        botao->click();
        ativar();
        return true;
    }
    // "Ok" of an entry window, every box answered OK: the boxes it showed.
    QStringList gravar(ui::CommandButton* ok) {
        // Earlier boxes are forgotten and a single OK is queued. Callers compare the whole list
        // returned with one text, so a validation message, or a second box after the success
        // notice, fails the test.
        rec.clear();
        rec.answer(ui::vbOK);
        ok->click();
        QCoreApplication::processEvents();
        return rec.prompts();
    }
    // Reads the first column of the first row, so the query may also be a sum of counts over two
    // tables, as the waste and fuel cases use.
    static qint64 contar(const QString& sql) { return ler(sql).toLongLong(); }

    // The grid of a list, and how a case's row is reached in it.
    struct Lista {
        // Despite its name it opens nothing: it returns the grid of the window lista() has already
        // opened, as it stands at the call. The window is captured by pointer, so neither this nor
        // the button may be used after fechar().
        std::function<ui::FlexGrid*()> abrir;
        ui::CommandButton* excluir = nullptr;
    };
    // Turns a case's list name into an open window. A name that matches none of the first tests
    // falls through to the fuel list, where "combustivel" takes the upper grid and the rest is
    // read as "estocagem N".
    static Lista lista(const QString& qual) {
        if (qual == QLatin1String("materia") || qual == QLatin1String("produto")) {
            auto* l = abrir<frmMateriaPrimaConsl>("frmMateriaPrimaConsl",
                                                  qual == QLatin1String("materia") ? QStringLiteral("M")
                                                                                   : QStringLiteral("P"));
            return {[l] { return l->fgrProdt; }, l->cmdExcluir};
        }
        if (qual == QLatin1String("maquina")) {
            auto* l = abrir<frmMaqnsEqptosConsl>("frmMaqnsEqptosConsl");
            return {[l] { return l->fgrMaqnaEqupm; }, l->cmdExcluir};
        }
        if (qual == QLatin1String("residuo")) {
            auto* l = abrir<frmResduConsl>("frmResduConsl");
            return {[l] { return l->fgrResdu; }, l->cmdExcluir};
        }
        auto* l = abrir<frmCombustivelConsl>("frmCombustivelConsl");
        if (qual == QLatin1String("combustivel")) return {[l] { return l->fgrCombs; }, l->cmdExcluir};
        // "estocagem N": the storage grid of fuel N.
        const QString codigo = qual.section(QLatin1Char(' '), 1);
        // For "estocagem 55" the code is "55", looked up in column 0. The fuel's row must be made
        // current first, since the storage grid shows the storage of the selected fuel.
        const int r = linhaCom(l->fgrCombs, {{0, codigo}});
        // An EXPECT, as ASSERT cannot be used in a function that returns a value.
        EXPECT_GT(r, 0) << "no fuel " << codigo.toStdString();
        selecionar(l->fgrCombs, r);
        // The fuels and their storage share one set of buttons; this option turns "Excluir" and
        // "Alterar" to the storage grid. Left out, the delete would be aimed at the fuel itself.
        l->optOperacao[1]->setValue(true);
        return {[l] { return l->fgrCombsEstcg; }, l->cmdExcluir};
    }
};

struct Caso {
    const char* nome;
    const char* lista;
    QMap<int, QString> celulas; // the row: its texts by column
    // Must count above zero before the deletion and exactly zero after it. For a waste or a fuel
    // it adds up the parent and its child rows: waste Z999 starts at 1 + 1 = 2, and a destination
    // left behind would still show as 1.
    const char* restantes;      // deleted: a count of what must be gone with the row
};

// The cases run in this order on one import, each deletion staying in force for the next. The
// storage of fuel 55 therefore comes before fuel 55 itself, whose case still finds the fuel and
// its storage 4/1, a count of 2.
const Caso kCasos[] = {
    {"raw material code", "materia", {{0, "11019999"}, {1, kNaoCadastrado}, {3, "t"}},
     "SELECT COUNT(*) FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=11019999"},
    {"product unit", "produto", {{0, "11010002"}, {3, kNaoCadastrado}},
     "SELECT COUNT(*) FROM MATRIPRIMAPRODT WHERE IMATRIPRIMAPRODT='P'"},
    {"machine code and power unit", "maquina", {{0, "101999"}, {2, kNaoCadastrado}, {5, kNaoCadastrado}},
     "SELECT COUNT(*) FROM MAQNAEQUPM WHERE CFONTE=101999"},
    {"waste destination", "residuo", {{0, "A002"}, {1, "1"}, {9, "ZZZ"}, {11, kNaoCadastrado}},
     "SELECT (SELECT COUNT(*) FROM RESDU WHERE CRESDU='A002' AND NRESDUIDENT=1) + "
     "(SELECT COUNT(*) FROM RESDUDESTN WHERE CRESDU='A002' AND NRESDUIDENT=1)"},
    {"waste code", "residuo", {{0, "Z999"}, {2, kNaoCadastrado}},
     "SELECT (SELECT COUNT(*) FROM RESDU WHERE CRESDU='Z999') + (SELECT COUNT(*) FROM RESDUDESTN WHERE CRESDU='Z999')"},
    {"waste without destination", "residuo", {{0, "A002"}, {1, "2"}, {9, ""}},
     "SELECT COUNT(*) FROM RESDU WHERE CRESDU='A002' AND NRESDUIDENT=2"},
    {"storage type", "estocagem 3", {{0, "77"}, {1, "1"}, {2, kNaoCadastrado}},
     "SELECT COUNT(*) FROM COMBSESTCG WHERE NCOMBS=3 AND CESTCG=77"},
    {"storage unit", "estocagem 3", {{0, "4"}, {1, "2"}, {5, kNaoCadastrado}},
     "SELECT COUNT(*) FROM COMBSESTCG WHERE NCOMBS=3 AND CESTCG=4 AND CESTCGIDENT=2"},
    {"storage type of a fuel the dictionary lacks", "estocagem 55", {{0, "77"}, {2, kNaoCadastrado}},
     "SELECT COUNT(*) FROM COMBSESTCG WHERE NCOMBS=55 AND CESTCG=77"},
    {"fuel code and unit", "combustivel", {{0, "55"}, {2, kNaoCadastrado}, {5, kNaoCadastrado}},
     "SELECT (SELECT COUNT(*) FROM COMBS WHERE NCOMBS=55) + (SELECT COUNT(*) FROM COMBSESTCG WHERE NCOMBS=55)"},
};

TEST_F(NaoCadastradosTest, EveryListShowsItsRowsAndDeletesThem) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        const qint64 antes = contar(QString::fromLatin1(c.restantes));
        // A count of zero here would let the check after the deletion pass without anything having
        // been deleted.
        ASSERT_GT(antes, 0) << "the import did not bring the row";
        Lista l = lista(QString::fromLatin1(c.lista));
        ui::FlexGrid* g = l.abrir();
        ASSERT_NE(g, nullptr);
        const int r = linhaCom(g, c.celulas);
        // Not fatal: a row that is missing is reported with the list's contents, the deletion is
        // skipped, and the remaining cases still run.
        EXPECT_GT(r, 0) << "not listed; the list:\n" << linhas(g).toStdString();
        if (r > 0) {
            selecionar(g, r);
            rec.clear();
            // Two boxes are expected in this order: the question, answered Yes, then the notice,
            // answered OK. The last prompt must be the notice.
            rec.answer(ui::vbYes).answer(ui::vbOK);
            l.excluir->click();
            QCoreApplication::processEvents();
            EXPECT_EQ(rec.lastPrompt(), kExcluido);
            EXPECT_EQ(contar(QString::fromLatin1(c.restantes)), 0);
            // The same window is still open, so this checks that the list refreshed itself after
            // the deletion, not merely that a reopened one lacks the row.
            EXPECT_EQ(linhaCom(l.abrir(), c.celulas), 0) << "still listed";
        }
        fechar();
    }
    // The other rows of the memorial are all still there.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=11010001"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MAQNAEQUPM WHERE CFONTE=101001"), 1);
    // Storage 4/1 differs from the deleted 4/2 by its item alone, so a deletion that matched on
    // fuel and type without the item would be caught here.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM COMBSESTCG WHERE NCOMBS=3 AND CESTCG=4 AND CESTCGIDENT=1"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM COMBS WHERE NCOMBS=3"), 1);
}

// The entry windows open on such a row with what it holds; a save stores the values, and a code
// the user picks replaces the one the dictionary lacked.
TEST_F(NaoCadastradosTest, RowsWithCodesTheDictionariesLackAreAltered) {
    {
        SCOPED_TRACE("waste destination");
        auto* l = abrir<frmResduConsl>("frmResduConsl");
        ASSERT_TRUE(alterar(l->fgrResdu, l->cmdAlterar, {{0, "A002"}, {1, "1"}}));
        auto* w = aberta<frmResdu>("frmResdu");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->txtcresdu->Text(), QStringLiteral("A002"));
        EXPECT_EQ(w->txtdlocal->Text(), QStringLiteral("Aterro Norte"));
        // ZZZ matches no entry, so the destination box opens with nothing selected while the other
        // fields of the row are filled in.
        EXPECT_EQ(w->cboRes->ListIndex(), -1);
        EXPECT_EQ(w->cbocestdofisco->Text(), QStringLiteral("Sólido"));
        // The entry is picked by its text, whatever its position. Should the text be absent,
        // nothing is selected and the stored code checked below would not be M02.
        for (int i = 0; i < w->cboRes->ListCount(); ++i)
            if (w->cboRes->List(i) == QStringLiteral("Aterro industrial de terceiros")) w->cboRes->setListIndex(i);
        // Setting the index from code moves no focus, so the handler that runs when the user
        // leaves the box is called by hand.
        w->cboRes_LostFocus();
        // A click on a disabled button does nothing; checking first tells that apart from a save
        // that failed.
        ASSERT_TRUE(w->cmdOk->isEnabled());
        EXPECT_EQ(gravar(w->cmdOk), QStringList{kAlterado});
        EXPECT_EQ(ler("SELECT CDESTNRESDU FROM RESDUDESTN WHERE CRESDU='A002' AND NRESDUIDENT=1").toString(),
                  QStringLiteral("M02"));
        fechar();
    }
    {
        SCOPED_TRACE("waste without destination");
        auto* l = abrir<frmResduConsl>("frmResduConsl");
        ASSERT_TRUE(alterar(l->fgrResdu, l->cmdAlterar, {{0, "A002"}, {1, "2"}}));
        auto* w = aberta<frmResdu>("frmResdu");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->txtkresduorign->Text(), QStringLiteral("Almoxarifado"));
        // This waste has no RESDUDESTN row to update, so the save has to create one. Destination,
        // place and situation are all supplied, and the three are read back below.
        for (int i = 0; i < w->cboRes->ListCount(); ++i)
            if (w->cboRes->List(i) == QStringLiteral("Aterro sanitário municipal")) w->cboRes->setListIndex(i);
        w->cboRes_LostFocus();
        w->txtdlocal->setText(QStringLiteral("Aterro Leste"));
        w->txtdlocal_LostFocus();
        w->optResduDestn[1]->setValue(true);
        EXPECT_EQ(gravar(w->cmdOk), QStringList{kAlterado});
        dao::Recordset d = gBanco->OpenRecordset(
            "SELECT CDESTNRESDU, DLOCAL, ISITCA FROM RESDUDESTN WHERE CRESDU='A002' AND NRESDUIDENT=2");
        ASSERT_FALSE(d.EOF_()) << "the destination was not stored";
        EXPECT_EQ(d.Fields(0).toString(), QStringLiteral("M01"));
        EXPECT_EQ(d.Fields(1).toString(), QStringLiteral("Aterro Leste"));
        EXPECT_EQ(d.Fields(2).toString(), QStringLiteral("F"));
        fechar();
    }
    {
        SCOPED_TRACE("storage type");
        // Called for what it leaves behind, not for its result: the list open, fuel 3 selected and
        // the option set to storage. The typed window is then fetched from the loaded ones.
        lista(QStringLiteral("estocagem 3"));
        auto* l = aberta<frmCombustivelConsl>("frmCombustivelConsl");
        ASSERT_TRUE(alterar(l->fgrCombsEstcg, l->cmdAlterar, {{0, "77"}}));
        auto* w = aberta<frmCombustivel>("frmCombustivel");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->txtcEstcg->Text(), QStringLiteral("77"));
        EXPECT_EQ(w->txtdEstcg->Text(), kNaoCadastrado);
        EXPECT_EQ(w->cboiPoscaEstcg->Text(), QStringLiteral("Enterrada"));
        w->txtqCapcdNomnl->setText(QStringLiteral("2500"));
        // Text set from code does not pass through the validation that leaving the field would
        // bring, so it is called here and must accept 2500 before the save.
        EXPECT_TRUE(w->txtqCapcdNomnl_Validate());
        ASSERT_TRUE(w->cmdOk->isEnabled());
        EXPECT_EQ(gravar(w->cmdOk), QStringList{kAlterado});
        EXPECT_EQ(ler("SELECT QCAPCDNOMNL FROM COMBSESTCG WHERE NCOMBS=3 AND CESTCG=77").toDouble(), 2500.0);
        fechar();
    }
    {
        SCOPED_TRACE("raw material code");
        auto* l = abrir<frmMateriaPrimaConsl>("frmMateriaPrimaConsl");
        ASSERT_TRUE(alterar(l->fgrProdt, l->cmdAlterar, {{0, "11019999"}}));
        auto* w = aberta<frmMateriaPrima>("frmMateriaPrima");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->txtcMatriprima->Text(), QStringLiteral("11019999"));
        EXPECT_EQ(w->txtdMatriPrima->Text(), kNaoCadastrado);
        EXPECT_EQ(w->txtcSiglaUnidd->Text(), QStringLiteral("t"));
        // Typed with the decimal comma, as a user would; the check after the save expects the
        // number 6.5, not 65 or 6.
        w->txtqMatriPrima->setText(QStringLiteral("6,5"));
        // Enabled by hand so that the click takes effect. This case therefore tests what is saved,
        // not when the window enables "Ok".
        w->cmdOk->setEnabled(true);
        EXPECT_EQ(gravar(w->cmdOk), QStringList{kAlterado});
        EXPECT_EQ(ler("SELECT QMATRIPRIMA FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA=11019999").toDouble(), 6.5);
        fechar();
    }
    {
        SCOPED_TRACE("machine code and power unit");
        auto* l = abrir<frmMaqnsEqptosConsl>("frmMaqnsEqptosConsl");
        ASSERT_TRUE(alterar(l->fgrMaqnaEqupm, l->cmdAlterar, {{0, "101999"}}));
        auto* w = aberta<frmMaqnsEqptos>("frmMaqnsEqptos");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->txtcFonte->Text(), QStringLiteral("101999"));
        EXPECT_EQ(w->txtdFonte->Text(), kNaoCadastrado);
        EXPECT_EQ(w->txtcUnidd->Text(), kNaoCadastrado);
        // The box shows the words while its Tag keeps the code. That is what allows a save without
        // touching the unit to leave 9999 in the row instead of losing it.
        EXPECT_EQ(w->txtcUnidd->Tag(), QStringLiteral("9999"));
        // The unit the dictionary lacks (the agency's may hold it) is taken back as it is stored.
        w->cmdOk->setEnabled(true);
        EXPECT_EQ(gravar(w->cmdOk), QStringList{kAlterado});
        EXPECT_EQ(ler("SELECT CUNIDDMEDDA FROM MAQNAEQUPM WHERE CFONTE=101999").toLongLong(), 9999);
        fechar();
    }
}

} // namespace
