// The pages of the printed memorial, built through the viewer from fixture memorials.
#include "core/derivados.h"
#include "delivery/taxa.h"
#include "platform/htmlview.h"
#include "printout/secoes_memorial.h"
#include "tests/menu/memoriais.h"
#include "tests/printout/impressao_fixture.h"
#include "tests/support/vazoes_descontinuas.h"

#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <map>

using testsupport::ImpressaoTest;
using testsupport::Memoriais;
using vtq::Value;

namespace {

// The survey date put in the AINFRM column of the inserted rows; the page headers are expected to
// show it as 15/03/2024.
const QDate kData(2024, 3, 15);

// A filled field is printed as its value, a space and its mark. Searching for value + marca(name)
// therefore proves that the value stands in that very field and not just somewhere on the page.
QString marca(const QString& nome) {
    return QStringLiteral(" <!--imp nome=\"") + nome + QStringLiteral("\"-->");
}

// The text of a table cell of a laid-out page.
QString textoCelula(const QTextTableCell& c) {
    // A cell may hold several paragraphs, so the selection runs from its first to its last
    // position. simplified() turns paragraph breaks and non-breaking spaces into plain spaces and
    // trims the ends, so a cell with only "&nbsp;" reads as empty.
    QTextCursor k(c.firstCursorPosition());
    k.setPosition(c.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return k.selectedText().simplified();
}

// Every table of a frame, nested ones included.
void tabelas(QTextFrame* f, QList<QTextTable*>& r) {
    // childFrames() gives the direct children only, hence the recursion. It goes on through frames
    // that are not tables too, and an outer table is listed before the ones inside it.
    for (QTextFrame* c : f->childFrames()) {
        if (auto* t = qobject_cast<QTextTable*>(c)) r << t;
        tabelas(c, r);
    }
}

// Whether a row above `linha` of the table holds all these headings.
bool temCabecas(QTextTable* t, int linha, const QStringList& cabecas) {
    // Only rows strictly above `linha` are searched, and a single row has to hold the full set;
    // headings spread over two rows do not count. Cell texts are compared whole, in any column
    // order.
    for (int r = 0; r < linha; ++r) {
        QStringList textos;
        for (int c = 0; c < t->columns(); ++c)
            textos << textoCelula(t->cellAt(r, c));
        if (std::all_of(cabecas.begin(), cabecas.end(), [&](const QString& h) { return textos.contains(h); }))
            return true;
    }
    return false;
}

// For each pixel column of a rendered sheet, its longest run of dark pixels: the vertical lines.
std::vector<int> tracosVerticais(const QImage& folha) {
    // The count starts afresh in each column and falls back to 0 at a light pixel: 3 dark, 1
    // light, 5 dark gives 5. The threshold of 192 lets grey, smoothed line edges count as dark.
    std::vector<int> tracos(folha.width(), 0);
    for (int x = 0; x < folha.width(); ++x)
        for (int y = 0, seguidos = 0; y < folha.height(); ++y) {
            seguidos = qGray(folha.pixel(x, y)) < 192 ? seguidos + 1 : 0;
            tracos[x] = std::max(tracos[x], seguidos);
        }
    return tracos;
}

// Fixture for the printed memorial: a test fills the database through `db`, opens the viewer with
// abrir(), and reads the HTML files named in the list `w->ord`. Rows must be in place before
// abrir(), because the pages are made while the viewer opens.
class SecoesTest : public ImpressaoTest {
  protected:
    void SetUp() override {
        ImpressaoTest::SetUp();
        // The section builders have to be installed before a viewer is opened, or the pages would
        // have nothing to be built from.
        printout::Instalar_Secoes();
        banco = dao::Database::Open(pasta.databasePath());
        db = std::make_unique<Memoriais>(banco);
    }
    void TearDown() override {
        // `db` works on the connection, so it goes before the connection is closed. The null test
        // covers a SetUp that stopped before the database was open.
        db.reset();
        if (banco) banco->Close();
        banco.reset();
        ImpressaoTest::TearDown();
    }
    // The memorial 100/1 with its master rows only (company name "Empresa").
    void empresa(const QString& razao = QStringLiteral("Empresa")) {
        db->memorial(100, 1, razao, 1);
        exec("UPDATE EMPRS SET CIBGE=2121100001");
    }
    frmImpVtq* abrir() { return ImpressaoTest::abrir(QStringLiteral("100"), QStringLiteral("1")); }
    // Closes the printout and deletes the memorial, for the next case of a table.
    void descartar() {
        // The viewer is closed and its pending events run before the rows disappear. Only the
        // three company tables are named here; a test that loops over discharges clears the AGUA
        // tables itself.
        ui::Forms::unloadAll();
        QApplication::processEvents();
        exec("DELETE FROM EMPRSQUEST");
        exec("DELETE FROM EMPRSINVNT");
        exec("DELETE FROM EMPRS");
    }
    void exec(const char* sql, const QList<Value>& p = {}) { db->exec(sql, p); }

    // Returns an empty string for a file that cannot be opened, including the empty name that a
    // wrong list entry would give.
    static QString ler(const QString& arquivo) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) return QString();
        return QString::fromUtf8(f.readAll());
    }
    // The HTML of page n (0 the cover, 1 the index, n + 1 page n).
    QString pagina(frmImpVtq* w, int entrada) { return ler(w->ord->List(entrada)); }
    // The numbered pages made.
    static int paginas(frmImpVtq* w) { return w->ord->ListCount() - 2; }
    // Copies the entries into a plain list, so that a section's first or last pages can be
    // compared in one assertion that shows the full difference.
    static QStringList lista(ui::ListBox* l) {
        QStringList r;
        for (int i = 0; i < l->ListCount(); ++i) r << l->List(i);
        return r;
    }

    // Declared before `db`, which is built on it, so that even without TearDown the members would
    // be destroyed in the right order.
    std::shared_ptr<dao::Database> banco;
    std::unique_ptr<Memoriais> db;
};

// ---------------------------------------------------------------- company page

TEST_F(SecoesTest, CompanyPageLayouts) {
    // Each case changes one thing in a fresh memorial and looks at one field of the company page.
    // The statements have no WHERE, so they reach every memorial in the database. Numbers are
    // filled with zeros on the left before they are split: 1234567 becomes 01234-567, area code 11
    // becomes 0011, phone 2345678 becomes 0234-5678, and a CNPJ of 13 digits gets its fourteenth
    // in front.
    struct Caso {
        const char* nome;
        const char* sql; // an UPDATE of memorial 7/1
        QList<Value> valores;
        const char* campo;
        QString esperado;
    } casos[] = {
        {"cep de sete digitos", "UPDATE EMPRS SET CCEP=?", {1234567}, "cep", "01234-567"},
        {"cep de oito digitos", "UPDATE EMPRS SET CCEP=?", {13560970}, "cep", "13560-970"},
        {"telefone", "UPDATE EMPRS SET NDDD=?, NTELFN=?", {11, 34567890}, "Tel", "0011&nbsp;&nbsp;3456-7890"},
        {"telefone de sete digitos", "UPDATE EMPRS SET NDDD=?, NTELFN=?", {19, 2345678}, "Tel", "0019&nbsp;&nbsp;0234-5678"},
        {"cnpj de treze digitos", "UPDATE EMPRS SET CCGC=?", {1234567000195.0}, "CNPJ", "01.234.567/0001-95"},
        {"cnpj nulo", "UPDATE EMPRS SET CCGC=?", {Value::null()}, "CNPJ", "&nbsp;"},
        {"microempresa minuscula", "UPDATE EMPRS SET SMICROEMPRS=?", {"s"}, "MEEPP", "Sim"},
        {"microempresa nula", "UPDATE EMPRS SET SMICROEMPRS=?", {Value::null()}, "MEEPP", "Não"},
        {"area zero", "UPDATE EMPRSINVNT SET QAREATERRN=?", {0}, "Terreno", " "},
        {"area nula", "UPDATE EMPRSINVNT SET QAREATERRN=?", {Value::null()}, "Terreno", "&nbsp;"},
        {"area", "UPDATE EMPRSINVNT SET QAREACONST=?", {1250.5}, "Construída", "1250,5"},
        {"altitude nula", "UPDATE EMPRS SET QALTTD=?", {Value::null()}, "altitude", "&nbsp;"},
        {"altitude zero", "UPDATE EMPRS SET QALTTD=?", {0}, "altitude", " "},
        {"altitude", "UPDATE EMPRS SET QALTTD=?", {760}, "altitude", "760 m"},
        {"utm", "UPDATE EMPRS SET QUTME=?", {250000}, "UTM-E", "250000 m"},
        {"custo zero", "UPDATE EMPRSINVNT SET VCUSTO=?", {0}, "custo", " "},
        {"custo nulo", "UPDATE EMPRSINVNT SET VCUSTO=?", {Value::null()}, "custo", " "},
        {"custo", "UPDATE EMPRSINVNT SET VCUSTO=?", {1500}, "custo", "<b>Custo do Empreendimento:</b>1500,00"},
        {"funcionarios", "UPDATE EMPRSINVNT SET QFUNCNADMNS=?, QFUNCNPRODT=?", {12, 30}, "Total de funcionários", "42"},
        {"funcionarios nulos", "UPDATE EMPRSINVNT SET QFUNCNADMNS=?, QFUNCNPRODT=?", {12, Value::null()},
         "Total de funcionários", "&nbsp;"},
        {"fim do expediente", "UPDATE EMPRSINVNT SET HTERMNPRODT=?", {QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59))},
         "hora fim", "23:59"},
        {"atividade com zero", "UPDATE EMPRS SET CIBGE=?", {111201001.0}, "w", "1"},
        {"sem esgoto", "UPDATE EMPRS SET DBAIRR=?", {"Centro"}, "disposição sanitario", "&nbsp;&nbsp;&nbsp;&nbsp; "},
        {"esgoto", "INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NDISPSFINAL, DDISPSFINALCOMPM) VALUES (100,1,999901,1,81,?)",
         {"Sabesp"}, "disposição sanitario", "Rede pública coletora de esgotos&nbsp;&nbsp;&nbsp;&nbsp;Sabesp"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Built anew for each case because descartar() deletes it at the end; a value set by one
        // case therefore cannot leak into the next.
        empresa();
        exec(c.sql, c.valores);
        frmImpVtq* w = abrir();
        // Entry 2 of the list is page 1, the company page, since the cover and the index take
        // entries 0 and 1.
        const QString html = pagina(w, 2);
        EXPECT_TRUE(html.contains(c.esperado + marca(QString::fromUtf8(c.campo))))
            << html.mid(html.indexOf(marca(QString::fromUtf8(c.campo))) - 80, 120).toStdString();
        // The box of a section is checked once its pages exist; index 0 is the company.
        EXPECT_EQ(w->ck[0]->Value(), ui::vbChecked);
        descartar();
    }
}

TEST_F(SecoesTest, HeadersEscapeTheCompanyNameAndPageOneLeavesItOut) {
    // The name is made of HTML characters, so an unescaped copy would vanish into the page as
    // markup instead of showing as text.
    empresa(QStringLiteral("<b>A&B</b>"));
    // One raw material is enough to make a second page, the first one whose header carries the
    // company name.
    exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CUNIDDMEDDA) "
         "VALUES (100,1,?,11010001,'M',1201)",
         {kData});
    frmImpVtq* w = abrir();
    ASSERT_EQ(paginas(w), 2);
    const QString um = pagina(w, 2), dois = pagina(w, 3);
    EXPECT_TRUE(um.contains(QStringLiteral("&lt;b&gt;A&amp;B&lt;/b&gt;") + marca(QStringLiteral("Razao Social"))));
    EXPECT_TRUE(um.contains(QStringLiteral("<b><!--imp nome=\"rs\"-->")));  // page 1 leaves "rs" out
    EXPECT_TRUE(dois.contains(QStringLiteral("&lt;b&gt;A&amp;B&lt;/b&gt;") + marca(QStringLiteral("rs"))));
    EXPECT_TRUE(dois.contains(QStringLiteral("15/03/2024") + marca(QStringLiteral("data"))));
    // Sequence number 1 is printed with leading zeros and a dash before its last digit.
    EXPECT_TRUE(dois.contains(QStringLiteral("000-1") + marca(QStringLiteral("NSEQNC"))));
    EXPECT_FALSE(um.contains(QStringLiteral("<b>A&B</b>")));
}

// ---------------------------------------------------------------- page budgets

TEST_F(SecoesTest, PageCountsAtTheBudgetEdges) {
    // A case inserts `itens` rows of one kind and names the pages that section must take; the
    // company page is added in the assertion. The pairs sit on both sides of a limit, so moving a
    // page budget by one row breaks at least one of them.
    struct Caso {
        const char* nome;
        std::function<void(Memoriais&, int)> linha; // inserts item i
        int itens;
        int paginas;
    };
    // The item number goes into the material code, which keeps the rows distinct and, for these
    // ranges, within codes that raise no message box.
    const auto materia = [](Memoriais& m, int i) {
        m.exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, QMATRIPRIMA, CUNIDDMEDDA, DMATRIPRIMA) "
               "VALUES (100,1,?,?,'M',10,1201,'Item')",
               {kData, 11010000 + i});
    };
    // A function that makes the inserter for a given name length. The length is captured by value
    // because the inner function outlives this call.
    const auto maquina = [](int tamanho) {
        return [tamanho](Memoriais& m, int i) {
            m.exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DFONTE, QFONTE, DLOCALRESMD) "
                   "VALUES (100,1,?,999001,?,?,1,'Galpão')",
                   {kData, i, QString(tamanho, QLatin1Char('x'))});
        };
    };
    const auto residuo = [](Memoriais& m, int i) {
        m.exec("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CESTDOFISCO, KRESDUORIGN) "
               "VALUES (100,1,?,'A001',?,'S','Cozinha')",
               {kData, i});
    };
    // Raw materials fill 46 rows a page and waste 9 items. A machine still goes on the page while
    // fewer than 45 rows are used: the 46th one-line machine finds 45 used and moves on, but the
    // 23rd two-line one finds 44 used and stays, ending at row 46. A name of 46 characters takes
    // one line, one of 47 takes two.
    const Caso casos[] = {
        {"46 materias", materia, 46, 1}, {"47 materias", materia, 47, 2}, {"92 materias", materia, 92, 2},
        {"93 materias", materia, 93, 3}, {"45 maquinas", maquina(10), 45, 1}, {"46 maquinas", maquina(10), 46, 2},
        {"23 maquinas de duas linhas", maquina(47), 23, 1}, {"24 maquinas de duas linhas", maquina(47), 24, 2},
        {"46 caracteres numa linha", maquina(46), 45, 1}, {"9 residuos", residuo, 9, 1}, {"10 residuos", residuo, 10, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        empresa();
        for (int i = 1; i <= c.itens; ++i) c.linha(*db, i);
        frmImpVtq* w = abrir();
        EXPECT_EQ(paginas(w), 1 + c.paginas);
        // The page counter must stop on the last page made, not one past it.
        EXPECT_EQ(w->paginaAtual, 1 + c.paginas);
        // Every page, the continuation pages included, carries the header.
        for (int p = 2; p <= 1 + c.paginas; ++p)
            EXPECT_TRUE(pagina(w, p + 1).contains(QStringLiteral("Empresa") + marca(QStringLiteral("rs")))) << p;
        EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.prompts().join('|').toStdString();
        descartar();
    }
}

TEST_F(SecoesTest, AFuelStartingAtRow45KeepsItsRowAndItsStorageOpensTheNextPage) {
    empresa();
    // Fuel 1: its row, a spacer, 42 storage rows and a closing spacer take rows 0 to 44.
    exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA) VALUES (100,1,?,1,1,10,1201)", {kData});
    for (int i = 1; i <= 42; ++i)
        exec("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, QCAPCDNOMNL, "
             "CUNIDDMEDDA, IPOSCAESTCG) VALUES (100,1,?,1,1,1,?,5,1201,'a')",
             {kData, i});
    // The second fuel starts at row 45. Its own row still fits, and its storage row is the first
    // thing on the next page. The fuel's number is 7 and its storage is number 1, so a 7 found
    // there can only be the fuel's number printed again over its continued storage.
    exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA) VALUES (100,1,?,2,7,10,1201)", {kData});
    exec("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, QCAPCDNOMNL, CUNIDDMEDDA, "
         "IPOSCAESTCG) VALUES (100,1,?,2,7,2,1,9,1201,'E')",
         {kData});
    frmImpVtq* w = abrir();
    // The company page and two pages of fuels.
    ASSERT_EQ(paginas(w), 3);
    EXPECT_EQ(w->fimCombustivel, 3);
    const QString um = pagina(w, 3), dois = pagina(w, 4);
    EXPECT_TRUE(um.contains(QStringLiteral("Óleo combustível BPF")));
    // The 42 storage rows of fuel 1 carry position "a", so their count shows that none was lost or
    // moved to the next page.
    EXPECT_EQ(um.count(QStringLiteral("Aérea")), 42);
    EXPECT_FALSE(dois.contains(QStringLiteral("Óleo combustível BPF")));
    EXPECT_TRUE(dois.contains(QStringLiteral("Enterrada")));
    EXPECT_TRUE(dois.contains(QStringLiteral("<p align=\"left\">7</p>")));
}

TEST_F(SecoesTest, PaginatedSectionsCutPast34RowEnds) {
    empresa();
    // The stack comes first because the processes below refer to it by number 1 in NCHAMNIDENT.
    db->chamine(100, 1);
    // Each process block ends nine rows; four of them pass 34.
    for (int i = 1; i <= 4; ++i)
        exec("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, QCAPCD, CUNIDDMEDDA, QFONTE, QHORADIA, "
             "QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1, QTEORS, NCHAMNIDENT) VALUES (100,1,?,10101,?,101001,2,1201,1,8,"
             "250,11010001,100,1201,0,1)",
             {kData, i});
    // Gives process 1 a piece of control equipment, so that the equipment heading appears on the
    // section's first page.
    exec("INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP, QECP) "
         "VALUES (100,1,?,10101,1,101001,1,1,1)",
         {kData});
    // A discharge with 40 parameters.
    exec("INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NDISPSFINAL, QVAZAO, IMETDOVAZAO, NPERDCLANCMDIA) "
         "VALUES (100,1,100,1,81,0,'v',5030)");
    for (int i = 1; i <= 40; ++i)
        exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT, DPOLNT, QCONCNBRUTA, CUNIDDMEDDA, "
             "QCARGABRUTA, QCONCNFINAL, ISINALCONCNFINAL, QEXPNTCONCNFINAL) VALUES (100,1,100,1,?,?,1.5,1201,Null,2,'-',3)",
             {900 + i, QStringLiteral("Parâmetro %1").arg(i)});
    frmImpVtq* w = abrir();
    // Four blocks of nine rows make 36 row ends, one more than the 35 a first page takes, so the
    // processes fill pages 2 and 3. The field is not a plain integer and is compared through its
    // text.
    EXPECT_EQ(w->fimProcessos.toString(), QStringLiteral("3"));
    EXPECT_GE(w->fimFontesAgua, 5);
    // The discharges are the last section with data here, so their last page is also the last page
    // of the memorial.
    EXPECT_EQ(paginas(w), w->fimFontesAgua);
    for (int p = 2; p <= paginas(w); ++p) {
        const QString html = pagina(w, p + 1);
        // Pages 2 and 3 are the processes' and later ones the discharges'. Finding the section's
        // separator on each page shows that continuation pages reopen the right table frame.
        const QString separador = p <= 3 ? printout::kSeparadorProcessos : printout::kSeparadorFontesAgua;
        EXPECT_TRUE(html.contains(separador)) << p;
        EXPECT_TRUE(html.contains(QStringLiteral("Empresa") + marca(QStringLiteral("rs")))) << p;
    }
    // Entry 5 is page 4, the first page of the discharges. Method "v" prints as "Vert. Triangular"
    // and the value 5030 as "5/030", with the last three digits after the slash.
    const QString agua = pagina(w, 5);
    EXPECT_TRUE(agua.contains(QStringLiteral("Vert. Triangular")));
    EXPECT_TRUE(agua.contains(QStringLiteral("5/030")));
    // Concentrations with their exponent; a Null raw load shows only its unit.
    EXPECT_TRUE(agua.contains(QStringLiteral(">0,002  </font>")));
    EXPECT_TRUE(agua.contains(QStringLiteral("> Kg/d</font>")));
    EXPECT_TRUE(pagina(w, 3).contains(QStringLiteral("Equipamento de Controle de")));
}

TEST_F(SecoesTest, ANullFinalLoadLeavesItsColumnEmpty) {
    empresa();
    exec("INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NDISPSFINAL) VALUES (100,1,100,1,81)");
    // Null and zero must stay apart: Null leaves the cell empty, without even the unit, while 0
    // prints "0 Kg/d". Sign "-" with exponent 3 scales the value by a thousandth, so 2 prints as
    // 0,002.
    const struct {
        int npolnt;
        Value carga, sinal, expoente;
        QString cargaFinal; // column 7
    } casos[] = {
        {101, Value::null(), Value::null(), Value::null(), ""},
        {102, 12.5, Value::null(), Value::null(), "12,5 Kg/d"},
        {103, 2, "-", 3, "0,002 Kg/d"},
        {104, 0, Value::null(), Value::null(), "0 Kg/d"},
    };
    for (const auto& c : casos)
        exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT, QCARGABRUTA, QCARGAFINAL, "
             "ISINALCARGAFINAL, "
             "QEXPNTCARGAFINAL) VALUES (100,1,100,1,?,Null,?,?,?)",
             {c.npolnt, c.carga, c.sinal, c.expoente});
    frmImpVtq* w = abrir();
    ASSERT_EQ(paginas(w), 2);
    // The page is laid out as a document, because the point is the column a value lands in, and a
    // search in the HTML would not tell.
    QTextDocument doc;
    ASSERT_TRUE(ui::loadLocalHtml(&doc, w->ord->List(3)));
    QList<QTextTable*> ts;
    tabelas(doc.rootFrame(), ts);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.npolnt);
        QStringList linha;
        // The wanted row is the first whose leading cell is the parameter code in a table of eight
        // columns; once it is filled, isEmpty() ends the search. Should no row match, the size
        // check below stops the test before the cells are read.
        for (QTextTable* t : ts)
            for (int r = 0; r < t->rows() && linha.isEmpty(); ++r)
                if (t->columns() == 8 && textoCelula(t->cellAt(r, 0)) == QString::number(c.npolnt))
                    for (int col = 0; col < 8; ++col)
                        linha << textoCelula(t->cellAt(r, col));
        ASSERT_EQ(linha.size(), 8);
        EXPECT_EQ(linha[4].toStdString(), "Kg/d"); // a Null raw load prints its unit alone
        // Column 7 counted from one is index 6 here.
        EXPECT_EQ(linha[6].toStdString(), c.cargaFinal.toStdString());
    }
}

// The discontinuous flow of each discharge as its derivation computes it, never worked back from
// the discharged flow the window rounds to two decimals.
TEST_F(SecoesTest, TheDiscontinuousFlowIsTheDerivedOne) {
    empresa();
    // Inputs and expected texts come from a shared table, so other tests of the same derivation
    // can be held to the same numbers.
    const auto& casos = testsupport::kVazoesDescontinuas;
    int nprocs = 0;
    for (const auto& c : casos) {
        // The elements of a braced list are evaluated from left to right, so the discharges get
        // codes 100, 200 and so on. Rising codes let the printed flows be compared with the table
        // in its own order.
        exec("INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NDISPSFINAL, QVAZAO, IMETDOVAZAO, NPERDCLANCMDIA, "
             "QDESCT, QDESCTHORA, QVAZAORECRC, QVAZAOLANCM) VALUES (100,1,?,1,81,?,'E',?,?,1,?,?)",
             {nprocs += 100, c.continua, c.periodicidade, c.volume, c.recirculada, c.lancada()});
    }
    frmImpVtq* w = abrir();
    QStringList impressos;
    // Captures the text just before the field's mark. [^<]* keeps the match inside one font
    // element, so text from a neighbouring cell cannot be drawn in.
    const QRegularExpression celula(QStringLiteral(">([^<]*)</font>") +
                                    QRegularExpression::escape(marca(QStringLiteral("Descontínuo"))));
    for (int p = 2; p <= paginas(w); ++p)
        for (const QRegularExpressionMatch& m : celula.globalMatch(pagina(w, p + 1)))
            impressos << m.captured(1);
    QStringList esperados;
    for (const auto& c : casos)
        esperados << QString::fromUtf8(c.descontinua);
    // Joined into one string, a missing, extra or swapped flow shows in a single message with the
    // whole row of values.
    EXPECT_EQ(impressos.join(QLatin1Char('|')).toStdString(), esperados.join(QLatin1Char('|')).toStdString());
}

// ---------------------------------------------------------------- water balance, delivery

TEST_F(SecoesTest, WaterBalanceTotalsAndComplements) {
    empresa();
    // Code 1 with 10 and code 2 with 0 make the captured total of 10. The total of use is 5, from
    // code 31 alone: the 3 of code 51 prints in its own field but is not added. The effluent total
    // is 4, as the Null of code 61 adds nothing.
    const QList<std::pair<int, Value>> linhas = {{1, 10}, {2, 0}, {31, 5}, {51, 3}, {61, Value::null()}, {62, 4}};
    for (const auto& [codigo, media] : linhas)
        exec("INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA) VALUES (100,1,?,?,?)",
             {kData, codigo, media});
    exec("INSERT INTO AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, DHIDRCCOMPM) VALUES (100,1,?,2,'RIO TIETE')", {kData});
    exec("INSERT INTO AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, DHIDRCCOMPM) VALUES (100,1,?,5,'POCO')", {kData});
    frmImpVtq* w = abrir();
    ASSERT_EQ(paginas(w), 2);
    const QString html = pagina(w, 3);
    // A zero average prints as "&nbsp;", just like a Null one. The river's name is put in lower
    // case after its first letter and filled up to 30 places: "Rio tiete" has 9 letters, so 21
    // non-breaking spaces follow.
    struct {
        const char* campo;
        QString valor;
    } casos[] = {{"1", "10"},          {"2", "&nbsp;"},         {"sanitario", "5"}, {"vincorp", "3"},
                 {"sanitário2", "&nbsp;"}, {"industrial2", "4"},  {"total captado", "10"}, {"total uso", "5"},
                 {"total ef", "4"},    {"rio", "<u>Rio tiete" + QStringLiteral("&nbsp;").repeated(21) + "</u>"}};
    for (const auto& c : casos)
        EXPECT_TRUE(html.contains(c.valor + marca(QString::fromUtf8(c.campo)))) << c.campo;
    EXPECT_TRUE(html.contains(QStringLiteral("(subterrânea):") + marca(QStringLiteral("outros2")))); // code 5 ignored
}

TEST_F(SecoesTest, DeliveryPageShowsTheWindowsFee) {
    empresa();
    exec("UPDATE EMPRS SET CIBGE=2121100001");
    exec("UPDATE EMPRSINVNT SET QAREACONST=100");
    exec("UPDATE EMPRSQUEST SET DOBJTO='LO'");
    // The "&" in the name has to come out escaped. The quantity is 0 on purpose: this page prints
    // it as "0", unlike the zeros of the water balance, which are left blank.
    exec("INSERT INTO ENTRG (NMUNCP, NSEQNC, DNOME, DCARGO, NDDD, NTELFN, NQUANT) VALUES (100,1,'Ana & Bia','Diretora',11,34567890,0)");
    // The expected fee comes from the same calculation on the same database, so the test does not
    // depend on the amounts of a fee table. It runs after the area, activity and object are set,
    // since it reads the stored memorial.
    const delivery::Taxa taxa = delivery::Calcular_Taxa(*banco, 100, 1);
    // Without a calculated fee the comparison below would look for empty texts and prove nothing.
    ASSERT_TRUE(taxa.calculada()) << taxa.mensagem.toStdString();
    frmImpVtq* w = abrir();
    ASSERT_EQ(paginas(w), 2);
    const QString html = pagina(w, 3);
    EXPECT_TRUE(html.contains(QStringLiteral("0011 3456-7890") + marca(QStringLiteral("tel"))));
    EXPECT_TRUE(html.contains(QStringLiteral("Ana &amp; Bia") + marca(QStringLiteral("nome"))));
    EXPECT_TRUE(html.contains(QStringLiteral("0") + marca(QStringLiteral("quant"))));
    EXPECT_TRUE(html.contains(taxa.valor + QStringLiteral(" <b>") + taxa.unidade + QStringLiteral("</b>") + marca(QStringLiteral("preço"))));
    EXPECT_TRUE(html.contains(QStringLiteral("<br>\r\n")));
    // Index 9 is the delivery, the last of the ten sections.
    EXPECT_EQ(w->ck[9]->Value(), ui::vbChecked);
}

// ---------------------------------------------------------------- index and cover

TEST_F(SecoesTest, IndexRangesBlanksAndSectionPages) {
    empresa();
    // The amounts are chosen to give ranges as well as single pages: 50 raw materials at 46 a page
    // take pages 2 and 3, one product page 4, 100 machines at 45 a page take pages 5 to 7, the
    // waste page 8 and the water balance page 9.
    for (int i = 1; i <= 50; ++i)
        exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CUNIDDMEDDA, DMATRIPRIMA) VALUES (100,1,?,?,'M',1201,'Item')",
             {kData, 11010000 + i});
    exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CUNIDDMEDDA, DMATRIPRIMA) VALUES (100,1,?,1,'P',1201,'Item')",
         {kData});
    for (int i = 1; i <= 100; ++i)
        exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DLOCALRESMD) VALUES (100,1,?,101001,?,'A')",
             {kData, i});
    exec("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CESTDOFISCO) VALUES (100,1,?,'A001',1,'S')", {kData});
    db->balanco(100, 1, 1, 10);
    exec("UPDATE EMPRSQUEST SET DOBJTO=?", {QStringLiteral("RENOVAÇÃO")});
    // An inventory date unlike the other rows' date shows where the index takes its date from; the
    // cover shows the current day instead.
    exec("UPDATE EMPRSINVNT SET AINFRM=?", {QDate(2020, 1, 2)});
    frmImpVtq* w = abrir();
    // Boxes raised while the viewer opened are dropped; this test looks at pages and lists only.
    caixas.clear();
    EXPECT_EQ(paginas(w), 9);
    // `lisf` holds the first page of each section and `lisff` the last, in a fixed order of ten
    // entries. A section without data keeps its place with -1, so positions never shift.
    EXPECT_EQ(lista(w->lisf), QStringList({"1", "2", "4", "5", "8", "-1", "-1", "9", "-1", "-1"}));
    EXPECT_EQ(lista(w->lisff), QStringList({"1", "3", "4", "7", "8", "-1", "-1", "9", "-1", "-1"}));
    const QString indice = pagina(w, 1);
    // Builds the index line as printed: the title filled with underscores to 63 characters, then
    // the pages. "Produtos" has 8 letters and gets 55. The length is taken after conversion from
    // UTF-8, so an accented letter counts as one character and not as two bytes.
    const auto linha = [](const char* titulo, const char* paginas) {
        QString t = QString::fromUtf8(titulo);
        return QStringLiteral("<b>") + t + QString(63 - t.size(), QLatin1Char('_')) + QStringLiteral(" </b>") +
               QString::fromUtf8(paginas) + QStringLiteral("<br>");
    };
    // A section of one page shows a single number and a longer one shows "first - last". Absent
    // sections leave a blank in their field.
    struct {
        const char* campo;
        QString valor;
    } casos[] = {{"2", linha("Matéria Prima", "2 - 3")}, {"3", linha("Produtos", "4")},
                 {"4", linha("Máquinas e Equipamentos", "5 - 7")}, {"5", linha("Resíduos", "8")},
                 {"6", " "}, {"7", " "}, {"8", linha("Balanço Hídrico", "9")}, {"9", " "}, {"10", " "},
                 {"data", "02/01/2020"}};
    for (const auto& c : casos)
        EXPECT_TRUE(indice.contains(c.valor + marca(QString::fromUtf8(c.campo)))) << c.campo;
    const QString capa = pagina(w, 0);
    EXPECT_TRUE(capa.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + marca(QStringLiteral("data"))));
    EXPECT_TRUE(capa.contains(QStringLiteral("Renovação da Licença de Operação") + marca(QStringLiteral("tipo"))));
    EXPECT_TRUE(capa.contains(QStringLiteral("Empresa") + marca(QStringLiteral("nome"))));
    // After the build the viewer stands on the cover, whatever page was made last.
    EXPECT_EQ(w->ord->ListIndex(), 0);
}

TEST_F(SecoesTest, ACompanyOnlyAndAMemorialWithoutRawMaterials) {
    empresa();
    // The one row is a product ("P"), stored in the same table as the raw materials, so that
    // section has to stay empty although its table is not.
    exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CUNIDDMEDDA) "
         "VALUES (100,1,?,11010001,'P',1201)",
         {kData});
    db->entrega(100, 1);
    frmImpVtq* w = abrir();
    EXPECT_EQ(paginas(w), 3);
    // Company, product and delivery take pages 1 to 3 with no gap for the empty sections between
    // them.
    EXPECT_EQ(lista(w->lisf), QStringList({"1", "-1", "2", "-1", "-1", "-1", "-1", "-1", "-1", "3"}));
    const QString indice = pagina(w, 1);
    EXPECT_TRUE(indice.contains(QStringLiteral(" <br>") + marca(QStringLiteral("2"))));
    EXPECT_TRUE(indice.contains(QStringLiteral("Entrega do Dossivar")));
    // An object with no text of its own leaves the licence type on the cover as "&nbsp;".
    EXPECT_TRUE(pagina(w, 0).contains(QStringLiteral("&nbsp;") + marca(QStringLiteral("tipo"))));
}

// ---------------------------------------------------------------- bad data

TEST_F(SecoesTest, MissingDictionaryCodesShowTheirMessageAndTheBuildGoesOn) {
    empresa();
    // Four gaps in one row: an unknown material, an unknown unit, no description and no quantity.
    // The unknown code itself is still printed, while the other cells stay empty.
    exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, CUNIDDMEDDA) "
         "VALUES (100,1,?,999,'M',Null,77)",
         {kData});
    exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DLOCALRESMD, CUNIDDMEDDA) VALUES (100,1,?,999001,1,Null,0)",
         {kData});
    exec("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CESTDOFISCO) VALUES (100,1,?,'Z999',1,'S')", {kData});
    // The unknown process, disposal and treatment codes of a discharge raise no box: none of them
    // is in the list of messages expected below.
    exec("INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NDISPSFINAL) VALUES (100,1,999001,1,9999)");
    exec("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NTRATM, NSEQNCTRATM) VALUES (100,1,999001,1,555,1)");
    // The company's municipality and activity, as an imported memorial may name them.
    exec("DELETE FROM MUNCP WHERE NMUNCP=100");
    exec("UPDATE EMPRS SET CIBGE=12345001");
    // One answer is queued for each of the six boxes expected below, since nobody is there to
    // press OK.
    for (int i = 0; i < 6; ++i)
        caixas.answer(ui::vbOK);
    frmImpVtq* w = abrir();
    // The boxes come in the order the pages are made: municipality and activity of the company,
    // then raw material and its unit, machine, waste. The activity 12345001 is shown filled up to
    // ten digits.
    EXPECT_EQ(caixas.prompts(),
              QStringList({"Código do Município Não Cadastrado no Dicionário de Município = 100",
                           "Código da Atividade Não Cadastrado no Dicionário de Atividade = 0012345001",
                           "Código de Matéria Prima Não Cadastrado no Dicionário de Matéria Prima = 999",
                           "Código de Unidade de Medida da Quantidade de Matéria Prima Não Cadastrado = 77",
                           "Código de Equipamento Não Cadastrado no Dicionário de Fonte = 999001",
                           "Código do Resíduo Não Cadastrado no Dicionário de Resíduo = Z999"}));
    for (const auto& c : caixas.shown()) {
        EXPECT_EQ(c.style, ui::vbOKOnly);
        EXPECT_EQ(c.title, QStringLiteral("Trelvisa"));
    }
    EXPECT_EQ(paginas(w), 5); // every section with data, the discharge and its unknown treatment included
    EXPECT_TRUE(pagina(w, 2).contains(QStringLiteral("&nbsp;") + marca(QStringLiteral("Município"))));
    EXPECT_TRUE(pagina(w, 2).contains(QStringLiteral("&nbsp;") + marca(QStringLiteral("w"))));
    // Entry 6 is page 5, the discharge, where an unknown treatment is shown by its bare code.
    EXPECT_TRUE(pagina(w, 6).contains(QStringLiteral("555")));
    EXPECT_TRUE(pagina(w, 3).contains(QStringLiteral(" >999</TD>")));
    EXPECT_TRUE(pagina(w, 3).contains(QStringLiteral(" ></TD>")));  // the empty description
    EXPECT_TRUE(pagina(w, 3).contains(QStringLiteral(" >  </TD>"))); // no quantity, no unit
}

// Many rows with codes their dictionaries lack (raw materials over several pages, machines): each
// kind of missing code is told once a page making, with its first code, whatever the rows; every
// row is still printed, its missing text left empty. The next page making tells them again.
TEST_F(SecoesTest, EachKindOfMissingCodeIsToldOnceAPageMaking) {
    empresa();
    // At 46 rows a page the raw materials run over three pages and at 45 the machines over two, so
    // the test shows that a page change does not bring a message back.
    constexpr int kMaterias = 120, kMaquinas = 60;
    // Codes run from 900 to 1019, each missing. The units alternate between 77 and 78, both
    // missing as well, but only the first met, 77, is told: the limit is per kind of code and not
    // per code.
    for (int i = 0; i < kMaterias; ++i)
        exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, "
             "DMATRIPRIMA, "
             "CUNIDDMEDDA) VALUES (100,1,?,?,'M',Null,?)",
             {kData, 900 + i, i % 2 ? 78 : 77});
    for (int i = 1; i <= kMaquinas; ++i)
        exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DLOCALRESMD, CUNIDDMEDDA) "
             "VALUES (100,1,?,999001,?,Null,0)",
             {kData, i});
    const QStringList avisos = {
        "Código de Matéria Prima Não Cadastrado no Dicionário de Matéria Prima = 900",
        "Código de Unidade de Medida da Quantidade de Matéria Prima Não Cadastrado = 77",
        "Código de Equipamento Não Cadastrado no Dicionário de Fonte = 999001"};
    // The second round opens the viewer on the same rows. Getting the same three boxes again shows
    // that the record of what was told is cleared for each page making.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        caixas.clear();
        for (int i = 0; i < avisos.size(); ++i)
            caixas.answer(ui::vbOK);
        frmImpVtq* w = abrir();
        ASSERT_TRUE(w);
        EXPECT_EQ(caixas.prompts(), avisos);
        // Every row on its pages, the last ones too.
        QString texto;
        // Joins the pages from entry 2 on, leaving out the cover and the index, so that rows are
        // counted wherever the cuts put them.
        for (int i = 2; i < w->ord->ListCount(); ++i)
            texto += pagina(w, i);
        // 1019 is 900 + 119, the last raw material; the machines share one code, which must
        // therefore appear once for each of the 60 rows.
        EXPECT_EQ(texto.count(QStringLiteral(" >1019</TD>")), 1);
        EXPECT_EQ(texto.count(QStringLiteral(" >999001</TD>")), kMaquinas);
        // Closing the viewer makes the next abrir() build the pages anew instead of finding them
        // already made.
        ui::Forms::unloadAll();
        QApplication::processEvents();
    }
}

// ---------------------------------------------------------------- text functions

TEST(TextosImpressao, CodeToTextFunctions) {
    using printout::DicPosição;
    // The code is trimmed and its case ignored, as "a" and " E " show. An empty code gives
    // "&nbsp;", whereas a Null or unknown one gives an empty string; callers can tell the two
    // apart.
    EXPECT_EQ(DicPosição(Value("a")), QStringLiteral("Aérea"));
    EXPECT_EQ(DicPosição(Value(" E ")), QStringLiteral("Enterrada"));
    EXPECT_EQ(DicPosição(Value("P")), QStringLiteral("Apoiada"));
    EXPECT_EQ(DicPosição(Value("s")), QStringLiteral("Semi-Enterrada"));
    EXPECT_EQ(DicPosição(Value("O")), QStringLiteral("Outras"));
    EXPECT_EQ(DicPosição(Value("")), QStringLiteral("&nbsp;"));
    EXPECT_EQ(DicPosição(Value::null()), QString());
    EXPECT_EQ(DicPosição(Value("X")), QString());

    // Null, empty and zero give a single space with no unit. Other numbers are written with a
    // decimal comma, and the unit is appended exactly as passed, its leading space included.
    EXPECT_EQ(printout::Mov_bran(Value::null(), " h"), " ");
    EXPECT_EQ(printout::Mov_bran(Value(""), " h"), " ");
    EXPECT_EQ(printout::Mov_bran(Value(0.0), " h"), " ");
    EXPECT_EQ(printout::Mov_bran(Value(3), " h"), "3 h");
    EXPECT_EQ(printout::Mov_bran(Value(12.5), QStringLiteral(" m³/d")), QStringLiteral("12,5 m³/d"));

    // Trimming and case work as for the positions, but here an empty code gives an empty text and
    // not "&nbsp;".
    const std::pair<Value, QString> metodos[] = {
        {Value("R"), "Radioisótopos"}, {Value(" v"), "Vert. Triangular"}, {Value("E"), "Estimativa"},
        {Value("C"), "Calha Parshall"}, {Value("t"), "Vert. Retangular"}, {Value("L"), "Volumétrico"},
        {Value("O"), "Outros"},        {Value("X"), ""},                  {Value(""), ""},
        {Value::null(), ""}};
    for (const auto& [codigo, texto] : metodos) EXPECT_EQ(printout::dicnr_metodo(codigo), texto) << codigo.toString().toStdString();

    // These codes are compared exactly: "lp" in small letters finds nothing, and Null gives an
    // empty text.
    EXPECT_EQ(printout::dic_DOBJTO(Value("LP")), QStringLiteral("Licença Prévia"));
    EXPECT_EQ(printout::dic_DOBJTO(Value("LI")), QStringLiteral("Licença de Instalação"));
    EXPECT_EQ(printout::dic_DOBJTO(Value("LO")), QStringLiteral("Licença de Operação"));
    EXPECT_EQ(printout::dic_DOBJTO(Value("LP/LI")), QStringLiteral("Licença Prévia e Licença de Instalação"));
    EXPECT_EQ(printout::dic_DOBJTO(Value(QStringLiteral("RENOVAÇÃO"))), QStringLiteral("Renovação da Licença de Operação"));
    EXPECT_EQ(printout::dic_DOBJTO(Value("lp")), QString());
    EXPECT_EQ(printout::dic_DOBJTO(Value::null()), QString());
}

// ---------------------------------------------------------------- printed

TEST_F(SecoesTest, PrintedMemorialOneSheetPerPageWithTheNameAsTyped) {
    // On paper the name must read as it was typed: escaped in the HTML, then turned back into
    // "<b>A&B</b>" by the layout.
    empresa(QStringLiteral("<b>A&B</b>"));
    exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CUNIDDMEDDA) "
         "VALUES (100,1,?,11010001,'M',1201)",
         {kData});
    db->balanco(100, 1, 1, 10);
    frmImpVtq* w = abrir();
    ASSERT_EQ(paginas(w), 3);
    // Printing goes on after the click returns, so the sheets may be read only once
    // esperarImpressao() is done.
    w->Command3_Click();
    esperarImpressao();
    // Cover, index and three pages. Sheets count from 1 while list entries count from 0: the cover
    // is sheet 1, the index sheet 2, the company sheet 3 and the balance sheet 5.
    EXPECT_EQ(folhas(), 5);
    EXPECT_TRUE(folha(1).contains(QStringLiteral("<b>A&B</b>")));
    EXPECT_TRUE(folha(2).contains(QStringLiteral("Matéria Prima")));
    EXPECT_TRUE(folha(3).contains(QStringLiteral("<b>A&B</b>")));
    EXPECT_TRUE(folha(5).contains(QStringLiteral("BALANÇO HÍDRICO")));
}

// Tables as wide as the page (the company's, the raw materials', the machines') keep their
// right border on the paper: drawn whole, clear of the strip along the paper's edge that
// printers leave unmarked (a sixth of an inch).
TEST_F(SecoesTest, PrintedFullWidthTablesKeepTheirRightBorderOnThePaper) {
    empresa();
    // Two raw materials and three machines give each of the two tables a few rows, tall enough for
    // its borders to stand out from the text.
    for (int i = 1; i <= 3; ++i) {
        if (i < 3)
            exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CUNIDDMEDDA) "
                 "VALUES (100,1,?,?,'M',1201)",
                 {kData, 11010000 + i});
        exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, QPOTNC, QCAPCD, "
             "DLOCALRESMD) VALUES (100,1,?,101001,?,2,150,2000,'Galpão norte')",
             {kData, i});
    }
    frmImpVtq* w = abrir();
    w->Command3_Click();
    esperarImpressao();
    ASSERT_EQ(folhas(), 5);
    // Sheets 3 to 5 carry the company, the raw materials and the machines; the cover and the index
    // before them are not measured.
    for (int n = 3; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const QString base = QDir(saida.path()).filePath(QStringLiteral("folha"));
        // Draws one sheet at 96 dots per inch, the scale the pixel limits below are based on. With
        // -singlefile the image gets the base name without a page number.
        rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
                                           QString::number(n), QStringLiteral("-l"), QString::number(n),
                                           QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
        const QImage imagem(base + QStringLiteral(".png"));
        ASSERT_FALSE(imagem.isNull());
        const std::vector<int> tracos = tracosVerticais(imagem);
        // A dark run of 40 pixels, a little over 0.4 inch, is taken for a table border; strokes of
        // letters are far shorter at this scale.
        const auto esquerda = std::find_if(tracos.begin(), tracos.end(), [](int t) { return t >= 40; });
        const auto direita = std::find_if(tracos.rbegin(), tracos.rend(), [](int t) { return t >= 40; });
        ASSERT_NE(esquerda, tracos.end());
        // Turns the reverse iterator into a column. In a sheet 816 pixels wide, a line found 20
        // steps from the right gives 816 - 20 - 1 = 795, which leaves 20 pixels to the edge.
        const int xDireita = int(tracos.rend() - direita) - 1;
        // A sixth of an inch at 96 dots per inch is 16 pixels.
        EXPECT_GE(imagem.width() - 1 - xDireita, 96 / 6) << "right border at " << xDireita << " of " << imagem.width();
        // A border cut off at the margin would show up shorter than the left one; two pixels are
        // allowed for rounding.
        EXPECT_GE(*direita, *esquerda - 2) << "the right border is shorter than the left one";
    }
}

// Discharges whose rows bring a table's title or headings to the foot of the section's first
// page (its 35th row): on every sheet a table's title stands over its headings and its first row.
TEST_F(SecoesTest, PrintedTableTitlesStayWithTheirHeadingsAndFirstRow) {
    // The row counts are tuned so that the page limit falls on the title, on the headings below
    // it, or on the second kind of table. If the rows of a discharge block change, these counts
    // must be tuned again or the cases no longer reach the edge.
    const struct {
        const char* nome;
        QList<int> parametros; // of each discharge
        int tratamentos;       // of the first one
        QList<int> titulos;    // "Parâmetro" and "Tratamento" titles printed
    } casos[] = {
        {"the second discharge's parameter title at the foot", {7, 3}, 0, {2, 0}},
        {"its parameter headings at the foot", {6, 3}, 0, {2, 0}},
        {"the treatment title at the foot", {20}, 2, {1, 1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        empresa();
        for (int d = 0; d < c.parametros.size(); ++d) {
            // Discharges get codes 100, 200 and so on, and the treatments below belong to the
            // first of them.
            const int nprocs = 100 * (d + 1);
            exec("INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NDISPSFINAL, QVAZAO) VALUES (100,1,?,1,81,10)",
                 {nprocs});
            for (int i = 0; i < c.parametros[d]; ++i)
                exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT, DPOLNT, QCONCNBRUTA, "
                     "CUNIDDMEDDA) VALUES (100,1,?,1,?,?,1.5,9104)",
                     {nprocs, 901 + i, QStringLiteral("Poluente %1").arg(i + 1)});
        }
        for (int i = 1; i <= c.tratamentos; ++i)
            exec("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NTRATM, NSEQNCTRATM) "
                 "VALUES (100,1,100,1,?,?)",
                 {i, i});
        frmImpVtq* w = abrir();
        w->Command3_Click();
        esperarImpressao();
        QList<int> titulos = {0, 0};
        for (int n = 1; n <= folhas(); ++n) {
            // Blank lines are removed so that a title, its headings and its first row become
            // neighbours; this also means that at(0) below always has a character to read.
            QStringList linhas = folha(n).split(QLatin1Char('\n'));
            for (QString& l : linhas)
                l = l.simplified();
            linhas.removeAll(QString());
            for (int i = 0; i < linhas.size(); ++i) {
                // The whole line must equal the title. A heading row or a parameter's name that
                // merely contains the word gives -1 and is passed over.
                const int t = QStringList{"Parâmetro", "Tratamento"}.indexOf(linhas[i]);
                if (t < 0) continue;
                ++titulos[t];
                // The length test comes first: a title on one of the last two lines of a sheet
                // fails there, before a line past the end is read. Rows start with their code,
                // hence the digit.
                EXPECT_TRUE(i + 2 < linhas.size() && linhas[i + 1].startsWith(QStringLiteral("Código")) &&
                            linhas[i + 2].at(0).isDigit())
                    << "sheet " << n << ": " << linhas.mid(i, 3).join(QLatin1String(" | ")).toStdString();
            }
        }
        // The count matters as much as the position: a title lost at a cut, or repeated on the
        // next sheet, would pass the check above.
        EXPECT_EQ(titulos, c.titulos);
        descartar();
        // descartar() does not name these tables, and the next case uses the same discharge codes
        // again.
        exec("DELETE FROM AGUATRATM");
        exec("DELETE FROM AGUAPOLNT");
        exec("DELETE FROM AGUA");
    }
}

// The long air and water sections: processes with many pieces of control equipment, discharges
// with many parameters and treatment units, long texts. Every row's name is kept with the
// headings its table has.
class SecoesLongas : public SecoesTest {
  protected:
    // The expectation for one printed name. The same equipment or treatment may occur under
    // several processes or discharges, so a name has a count.
    struct Linhas {
        int quantas = 0;
        QStringList cabecas; // the heading row of its table
    };

    // Fills the memorial and notes, for each row inserted, the name it must print under and the
    // headings that must stand above it. Both checks, on the pages and on the printed text, are
    // driven by what is noted here.
    void montar() {
        const QStringList equipamento = {"Código", "Seq.", "Qtde.", "Descrição"};
        const QStringList parametro = {"Código",      "Descrição.",  "Obt",        "Conc. Bruta",
                                       "Carga Bruta", "Conc. Final", "Carga Final"};
        const QStringList tratamento = {"Código", "Seqüência", "Repetição", "Descrição"};
        empresa();
        db->chamine(100, 1);
        // Equipment per process, in the order they print; one process has none.
        const std::pair<int, int> processos[] = {{10101, 8}, {10102, 10}, {10103, 0}, {20101, 6}, {20102, 9}};
        // Equipment codes given out from the start of the list for each process. It has ten
        // entries, as many as the largest process above needs; a process with more would read past
        // the end.
        const int necp[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11};
        for (const auto& [processo, equipamentos] : processos) {
            exec("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, QCAPCD, CUNIDDMEDDA, "
                 "QFONTE, QHORADIA, "
                 "QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1, QTEORS, NCHAMNIDENT) VALUES "
                 "(100,1,?,?,1,101001,2500.75,1201,3,24,"
                 "365,11010001,123456.5,1201,1.5,1)",
                 {kData, processo});
            for (int e = 0; e < equipamentos; ++e) {
                exec("INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, "
                     "NSEQNCECP, QECP, SREPTCECP) "
                     "VALUES (100,1,?,?,1,101001,?,?,2,?)",
                     {kData, processo, necp[e], e + 1, e % 2 ? Value("R") : Value::null()});
                // The row stores no name, so the one to look for is read from the dictionary by
                // its code.
                linha(dicionario("SELECT DECP FROM DICNRECP WHERE NECP=?", necp[e]), equipamento);
            }
        }
        // Four discharges: 25 parameters and 3 treatment units, 10 and 2, none and 1, 6 and none.
        const struct {
            int nprocs;
            int parametros;
            QList<int> tratamentos;
        } despejos[] = {{100, 25, {1, 14, 901}}, {200, 10, {7, 17}}, {1500, 0, {8}}, {2500, 6, {}}};
        const QList<int> poluentes = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 201,
                                      202, 203, 204, 205, 206, 207, 301, 302, 401, 402};
        for (const auto& d : despejos) {
            exec("INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NDISPSFINAL, DDISPSFINALCOMPM, "
                 "QVAZAO, QVAZAOLANCM, "
                 "QVAZAORECRC, IMETDOVAZAO, NPERDCLANCMDIA, QDESCT, QDESCTHORA) VALUES "
                 "(100,1,?,1,81,?,1250.75,1300.5,12.25,'C',"
                 "12365,350.5,7.5)",
                 {d.nprocs, QStringLiteral("Coletor da avenida principal, trecho sul, após a caixa")});
            // The first 21 parameters use dictionary codes and the rest the company's own. With 25
            // parameters, i = 21 gives 901 + 21 - 21 = 901 and the last one 904.
            for (int i = 0; i < d.parametros; ++i) {
                const bool proprio = i >= poluentes.size();
                const int npolnt = proprio ? 901 + i - int(poluentes.size()) : poluentes[i];
                // An own parameter brings its name along; a dictionary one is stored with Null,
                // which forces the printout to look the name up.
                const Value nome =
                    proprio ? Value(QStringLiteral("Parâmetro próprio número %1 da empresa").arg(npolnt))
                            : Value::null();
                // Long decimals fill the columns to their widest. Every fourth parameter, from the
                // first on, has no final load, so empty cells are mixed in.
                exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT, DPOLNT, "
                     "IFORMAOBTNC, QCONCNBRUTA, "
                     "ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCARGABRUTA, QCONCNFINAL, "
                     "CUNIDDMEDDA1, QCARGAFINAL, "
                     "PEFICNTRATM) VALUES (100,1,?,1,?,?,'A',1234.5678,'-',3,9104,98765.4321,?,9104,?,99.99)",
                     {d.nprocs, npolnt, nome, 456.789 + i, i % 4 ? Value(12345.678 + i) : Value::null()});
                linha(proprio ? nome.toString()
                              : dicionario("SELECT DPOLNTRESMD FROM DICNRPOLNT WHERE NPOLNT=?", npolnt),
                      parametro);
            }
            for (int s = 0; s < d.tratamentos.size(); ++s) {
                // Codes above 900 are the company's own and carry their description; the others
                // leave it Null and take it from the dictionary.
                const int n = d.tratamentos[s];
                const Value descricao =
                    n > 900 ? Value(QStringLiteral("Tratamento próprio por oxidação avançada"))
                            : Value::null();
                exec("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NTRATM, DTRATM, "
                     "NSEQNCTRATM, SREPTCTRATM) "
                     "VALUES (100,1,?,1,?,?,?,'R')",
                     {d.nprocs, n, descricao, s + 1});
                linha(n > 900 ? descricao.toString()
                              : dicionario("SELECT DTRATM FROM DICNRTRATM WHERE NTRATM=?", n),
                      tratamento);
            }
        }
    }
    // Reads the first field of the first record, so the code asked for has to be in the
    // dictionary.
    QString dicionario(const char* sql, int codigo) {
        dao::Recordset rs = banco->OpenRecordset(QString::fromUtf8(sql), {codigo});
        return rs.Fields(0).toString();
    }
    // The entry is created with count 0 on first use. Should one name occur in two kinds of table,
    // the headings noted last would hold for both.
    void linha(const QString& nome, const QStringList& cabecas) {
        ++linhas[nome].quantas;
        linhas[nome].cabecas = cabecas;
    }

    std::map<QString, Linhas> linhas;
};

TEST_F(SecoesLongas, LongAirAndWaterSectionsPrintReadablyOnEverySheet) {
    montar();
    frmImpVtq* w = abrir();
    // The codes used are all in the dictionaries, so a box here means the data went wrong and the
    // checks below would mislead.
    ASSERT_TRUE(caixas.shown().isEmpty()) << caixas.prompts().join('|').toStdString();
    // Three pages of air processes, four of discharges, cut where they always were.
    EXPECT_EQ(lista(w->lisf).mid(6, 3), QStringList({"2", "-1", "5"}));
    // Entries 6 to 8 are the air processes on pages 2 to 4, the water balance, which is absent,
    // and the discharges on pages 5 to 8.
    EXPECT_EQ(lista(w->lisff).mid(6, 3), QStringList({"4", "-1", "8"}));

    // Each row stands in a table under its heading row, inside the section's bordered frame.
    std::map<QString, int> celulas;
    // Pages 2 to 8 cover both sections; page p is list entry p + 1.
    for (int p = 2; p <= 8; ++p) {
        QTextDocument doc;
        ASSERT_TRUE(ui::loadLocalHtml(&doc, w->ord->List(p + 1)));
        QList<QTextTable*> ts;
        tabelas(doc.rootFrame(), ts);
        for (QTextTable* t : ts)
            for (int r = 0; r < t->rows(); ++r)
                for (int c = 0; c < t->columns(); ++c) {
                    // For a position covered by a spanning cell, cellAt() returns that cell with
                    // its own row and column.
                    const QTextTableCell cel = t->cellAt(r, c);
                    if (cel.row() != r || cel.column() != c) continue; // a spanned cell, counted once
                    // The whole text of the cell has to be a noted name, so an outer cell that
                    // contains a nested table with more text in it is passed over.
                    const auto l = linhas.find(textoCelula(cel));
                    if (l == linhas.end()) continue;
                    ++celulas[l->first];
                    EXPECT_TRUE(temCabecas(t, r, l->second.cabecas))
                        << "page " << p << ": " << l->first.toStdString();
                    // Stops at the last table on the way up, because the parent is tested before
                    // each step. That also makes the static_cast below valid.
                    QTextFrame* fora = t;
                    while (qobject_cast<QTextTable*>(fora->parentFrame()))
                        fora = fora->parentFrame();
                    EXPECT_EQ(static_cast<QTextTable*>(fora)->format().border(), 1)
                        << "page " << p << ": " << l->first.toStdString();
                }
    }
    // A name that was not found gets 0 from the map, so a lost row fails here, as does one printed
    // twice because two pages overlap.
    for (const auto& [nome, l] : linhas)
        EXPECT_EQ(celulas[nome], l.quantas) << nome.toStdString();

    auto* g = ui::Forms::get<frmImpVtqGere>(QStringLiteral("frmImpVtqGere"));
    std::vector<sys::SheetLayout> folhasImpressas;
    // Connected before the click, or the first sheets would be missed. The layout is copied at
    // each signal because lastSheet() describes only the latest sheet; the locals captured by
    // reference stay alive, as the wait below ends within this function.
    QObject::connect(g, &frmImpVtqGere::paginaImpressa,
                     [&](int) { folhasImpressas.push_back(g->Trabalho().lastSheet()); });
    w->Command3_Click();
    esperarImpressao();
    ASSERT_EQ(int(folhasImpressas.size()), folhas());
    // Cover, index, company page, three pages of processes and four of discharges.
    ASSERT_EQ(folhas(), 10);
    for (size_t i = 0; i < folhasImpressas.size(); ++i) {
        const sys::SheetLayout& f = folhasImpressas[i];
        // Rounded up so that a fraction of a unit in the printable width does not count as running
        // over the margin.
        EXPECT_LE(f.width, std::ceil(f.printableWidth))
            << "sheet " << i + 1; // nothing beyond the right margin
        // A wide table may be shrunk to fit, but by no more than a tenth, which keeps the text
        // readable.
        EXPECT_GE(f.scale, 0.9) << "sheet " << i + 1;
    }
    // Every row readable in the printed text, each name as often as the memorial has it.
    // (Ligatures such as "fl" are read as their letters.)
    const QString texto =
        rodar(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")})
            .normalized(QString::NormalizationForm_KC)
            .simplified();
    for (const auto& [nome, l] : linhas) {
        // The lookarounds keep a name from being counted inside a longer word. They are used
        // instead of \b because a name may begin or end with a sign that is no letter, and the
        // Unicode option makes accented letters count as part of a word.
        const QRegularExpression r(QStringLiteral("(?<!\\w)") + QRegularExpression::escape(nome) +
                                       QStringLiteral("(?!\\w)"),
                                   QRegularExpression::UseUnicodePropertiesOption);
        // The text was simplified above, so a name broken over two lines in its cell is joined by
        // a single space and still matches.
        EXPECT_EQ(texto.count(r), l.quantas) << nome.toStdString();
    }
}

} // namespace
