// Page files and the pagination of long tables.
#include "printout/motor.h"
#include "printout/paginas.h"

#include "tests/support/msgbox_recorder.h"
#include "tests/support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace printout;
using vtq::Value;

namespace {

// A page file that cannot be opened reads as an empty string, so a missing page shows up as a
// failed content check.
QString ler(const QString& caminho) {
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

class Paginacao : public ::testing::Test {
  protected:
    // The engine and the paginator keep their state in globals such as gContPagina and
    // gLinhasAcumuladas; without the two resets, numbering and collected rows would run over from
    // the previous test.
    void SetUp() override {
        Reiniciar_Motor();
        Reiniciar_Paginas();
        Nova_Pasta_Paginas();
        setPaginaGravada([this](const QString& p) { mostradas << p; });
        corpo = QDir(pasta.path()).filePath(QStringLiteral("fontes.html"));
        // The stretch between the marks "inicio" and "fim" has one row end of its own, so n table
        // rows give n + 1 row ends to cut.
        QFile f(corpo);
        f.open(QIODevice::WriteOnly);
        // The stretch begins with the row end that closes the heading row.
        f.write("<table><tr><td>Fonte</td><!--imp nome=\"inicio\"-->\n</TR><!--imp nome=\"linhas\"-->"
                "<!--imp nome=\"fim\"--></table>\n<p>rodapé</p>");
    }
    void TearDown() override {
        // The callback captures the fixture, so it is removed first and no later page can reach a
        // destroyed `mostradas`.
        setPaginaGravada(nullptr);
        Apagar_Temporarios();
        Reiniciar_Paginas();
    }
    // A paginated section of n rows (the first `comTexto` of them with text, the rest blank),
    // cut at 34 row ends per page. Returns the page files written.
    QStringList secao(int n, int comTexto, bool minusculas = false) {
        // The counter runs on across the sections of one test, so this section's files are those
        // numbered from here up to its new value.
        const int antes = gContPagina;
        Ligar_Paginacao(QStringLiteral("inicio"), QStringLiteral("fim"), QStringLiteral("<!--sep-->"), 34);
        Imp_Tabela(QStringLiteral("linhas"), 2);
        for (int i = 0; i < n; ++i) {
            // Blank rows mix a null cell with an "&nbsp;" one, so both must count as having no
            // visible text.
            Imp_Celula(QStringLiteral("linhas"), i < comTexto ? Value(QStringLiteral("L%1").arg(i + 1)) : Value::null(), 1, i);
            Imp_Celula(QStringLiteral("linhas"), i < comTexto ? Value(i) : Value(QStringLiteral("&nbsp;")), 2, i);
        }
        // The same body is assembled twice. With collecting on, the rows are only gathered; the
        // page files appear after collecting is switched off and the body is assembled again.
        Montar_Pagina(QString(), corpo);
        EXPECT_EQ(gContPagina, antes) << "no page file while collecting";
        // This has to stand between collecting and cutting, while the rows lie in
        // gLinhasAcumuladas.
        if (minusculas) gLinhasAcumuladas.replace(QStringLiteral("</TR>"), QStringLiteral("</tr>"));
        Desligar_Paginacao();
        Montar_Pagina(QString(), corpo);
        QStringList arquivos;
        for (int i = antes; i < gContPagina; ++i)
            arquivos << QDir(Pasta_Paginas()).filePath(QStringLiteral("~tmp%1.html").arg(i));
        return arquivos;
    }

    testsupport::ProgramFolder pasta;
    testsupport::MsgBoxRecorder caixas;
    QString corpo;
    QStringList mostradas;
};

// The first page takes 35 row ends: the heading row's own plus L1 to L34. So 34 rows (35 ends) fit
// one page, and 68 rows (69 ends) give a second page that opens with L35 and holds the last 34.
TEST_F(Paginacao, RowsAreCutIntoPagesAndTheCountMatchesTheFilesWritten) {
    struct Caso {
        const char* nome;
        int linhas, comTexto;
        bool minusculas;
        int paginas;       // page files of the section
        bool ultimaEscrita; // gArquivoPagina names the final page
        QList<int> primeiraLinha; // the first row shown on each page
    } casos[] = {
        {"35 row ends: one page", 34, 34, false, 1, true, {1}},
        {"69 row ends: two pages", 68, 68, false, 2, true, {1, 35}},
        {"lower-case row ends", 68, 68, true, 2, true, {1, 35}},
        {"blank remainder dropped", 68, 34, false, 1, false, {1}},
        {"nothing cut, nothing shown: the merged page", 5, 0, false, 1, true, {}},
    };
    for (const auto& c : casos) {
        mostradas.clear();
        const QStringList arquivos = secao(c.linhas, c.comTexto, c.minusculas);
        EXPECT_EQ(arquivos.size(), c.paginas) << c.nome;
        // The global holds one less than the number of pages: 0 for a single page, 1 for two.
        EXPECT_EQ(gPaginasPaginador + 1, c.paginas) << c.nome;
        // When the rows left after the last cut are blank, no final page is written and the name
        // is left empty; the one file of that case is a cut page and has already been passed to
        // the callback.
        EXPECT_EQ(gArquivoPagina.isEmpty(), !c.ultimaEscrita) << c.nome;
        EXPECT_FALSE(gPaginando);
        EXPECT_TRUE(gMarcaInicio.isEmpty() && gMarcaFim.isEmpty() && gLinhasAcumuladas.isEmpty()) << c.nome;
        // Both sizes bound the loop: the last case lists no rows to look for, and a wrong page
        // count must fail above without reading past the file list.
        for (int p = 0; p < c.primeiraLinha.size() && p < arquivos.size(); ++p) {
            const QString t = ler(arquivos[p]);
            EXPECT_TRUE(t.startsWith(QStringLiteral("<table><tr><td>Fonte</td><!--sep-->"))) << c.nome;
            EXPECT_TRUE(t.contains(QStringLiteral("<p>rodapé</p>"))) << c.nome;
            const int primeira = c.primeiraLinha[p];
            EXPECT_TRUE(t.contains(QStringLiteral(">L%1</TD>").arg(primeira))) << c.nome << " page " << p;
            // The neighbours pin the page's edges: on page 2, L35 must be there while L34 and L69
            // must not. The ">" and "</TD>" around the name keep L3 from matching L34.
            EXPECT_FALSE(t.contains(QStringLiteral(">L%1</TD>").arg(primeira - 1))) << c.nome << " page " << p;
            EXPECT_FALSE(t.contains(QStringLiteral(">L%1</TD>").arg(primeira + 34))) << c.nome << " page " << p;
        }
        // Cut pages show as they are written; the final page is the caller's to list.
        EXPECT_EQ(mostradas.size(), c.ultimaEscrita ? c.paginas - 1 : c.paginas) << c.nome;
    }
}

// A block whose rows run into a table with heading rows, cut at every few row ends: each page
// that continues the table reopens it with its headings and closes it before the tail.
TEST_F(Paginacao, AContinuedPageReopensTheTablesItsRowsStandIn) {
    // Eleven row ends: the heading row's, Bloco 1, Título, Cabeça, L1 to L5, the row around the
    // inner table, and Bloco 2. With 4 per page the first page takes five ends, up to L1. With 3
    // it would take four and stop after Cabeça, inside the headings, so the cut moves back to
    // before the table.
    const QString linhas = QStringLiteral(
        "\r\n</tr>\r\n<tr><td>Bloco 1</td>\r\n</tr>\r\n"
        "<tr><td><table><thead>\r\n<tr><td>Título</td>\r\n</tr>\r\n<tr><td>Cabeça</td>\r\n</tr>\r\n</thead>\r\n"
        "<TR><TD>L1</TD>\r\n</TR>\r\n<TR><TD>L2</TD>\r\n</TR>\r\n<TR><TD>L3</TD>\r\n</TR>\r\n"
        "<TR><TD>L4</TD>\r\n</TR>\r\n<TR><TD>L5</TD>\r\n</TR>\r\n</table></td>\r\n</tr>\r\n"
        "<tr><td>Bloco 2</td>\r\n</tr>\r\n");
    struct Caso {
        int porPagina;
        QStringList paginas; // the text each page shows
    } casos[] = {
        // A cut that would fall inside the heading rows falls before the table: its title and
        // headings open the next page with its first row. Then cuts inside the rows.
        {3,
         {"Topo Bloco 1 rodapé", "Topo Título Cabeça L1 rodapé", "Topo Título Cabeça L2 L3 L4 rodapé",
          "Topo Título Cabeça L5 Bloco 2 rodapé"}},
        // Cuts inside the rows and after the table's last row.
        {4,
         {"Topo Bloco 1 Título Cabeça L1 rodapé", "Topo Título Cabeça L2 L3 L4 L5 rodapé",
          "Topo Bloco 2 rodapé"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porPagina);
        mostradas.clear();
        const int antes = gContPagina;
        // The separator opens a bordered table, a row, a cell and an inner table; the tail of the
        // page text below closes exactly these, which the balance check on the tags relies on.
        Ligar_Paginacao(QStringLiteral("inicio"), QStringLiteral("fim"),
                        QStringLiteral("<table border=\"1\"><tr><td><table>"), c.porPagina);
        Desligar_Paginacao();
        // The rows are put in directly after collecting is off, which gives the test full control
        // over the markup being cut.
        gLinhasAcumuladas = linhas;
        gTextoPagina() = QStringLiteral(
            "<p>Topo</p><!--imp nome=\"inicio\"--><!--imp nome=\"fim\"--></table></td></tr></table>"
            "<p>rodapé</p>");
        // The cut pages are written here; the text of the final page stays in gTextoPagina() and
        // needs the separate write that follows.
        Paginar_Linhas();
        Gravar_Pagina(gTextoPagina());
        QStringList textos;
        for (int i = antes; i < gContPagina; ++i) {
            const QString html = ler(QDir(Pasta_Paginas()).filePath(QStringLiteral("~tmp%1.html").arg(i)));
            EXPECT_EQ(html.count(QRegularExpression(QStringLiteral("<table\\b"),
                                                    QRegularExpression::CaseInsensitiveOption)),
                      html.count(QStringLiteral("</table>"), Qt::CaseInsensitive))
                << html.toStdString();
            QTextDocument doc;
            doc.setHtml(html);
            textos << doc.toPlainText().simplified();
            // Every row of the table stands under its headings, inside the bordered frame.
            for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
                if (!b.text().startsWith(QLatin1Char('L'))) continue;
                QTextTable* t = QTextCursor(b).currentTable();
                ASSERT_TRUE(t) << b.text().toStdString();
                const QTextTableCell primeira = t->cellAt(0, 0);
                // Inside this loop `c` is the cursor and hides the case of the same name.
                QTextCursor c(primeira.firstCursorPosition());
                c.setPosition(primeira.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                EXPECT_EQ(c.selectedText(), QStringLiteral("Título")) << b.text().toStdString();
                QTextFrame* moldura = t;
                // Climbs from the innermost table to the outermost one; the root frame is no
                // table, so the cast ends the climb there.
                while (moldura->parentFrame() && qobject_cast<QTextTable*>(moldura->parentFrame()))
                    moldura = moldura->parentFrame();
                QTextTable* fora = qobject_cast<QTextTable*>(moldura);
                ASSERT_TRUE(fora);
                EXPECT_EQ(fora->format().border(), 1) << b.text().toStdString();
            }
        }
        EXPECT_EQ(textos.join(QLatin1Char('|')).toStdString(),
                  c.paginas.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(gPaginasPaginador + 1, c.paginas.size());
    }
}

TEST_F(Paginacao, PageFilesAreNumberedInAPrivateFolderAndDeletedByThePrintout) {
    const QString pastaPaginas = Pasta_Paginas();
    EXPECT_FALSE(pastaPaginas.startsWith(pasta.path()));
    Imp_Campo(QStringLiteral("x"), Value(1));
    Montar_Pagina(QString(), corpo);
    Gravar_Pagina(QStringLiteral("<p>b</p>"));
    EXPECT_EQ(gContPagina, 2);
    EXPECT_EQ(gArquivoPagina, QDir(pastaPaginas).filePath(QStringLiteral("~tmp1.html")));
    // Writing a page adds a line end after the text it is given.
    EXPECT_EQ(ler(gArquivoPagina), QStringLiteral("<p>b</p>\r\n"));
    QFile outro(QDir(pastaPaginas).filePath(QStringLiteral("outro.html")));
    outro.open(QIODevice::WriteOnly);
    outro.close();
    // A page file of the program's folder is not ours.
    QFile alheio(QDir(pasta.path()).filePath(QStringLiteral("~tmp0.html")));
    alheio.open(QIODevice::WriteOnly);
    alheio.close();

    Apagar_Temporarios();
    EXPECT_EQ(QDir(pastaPaginas).entryList(QDir::Files), QStringList{QStringLiteral("outro.html")});
    EXPECT_TRUE(QFile::exists(alheio.fileName()));
    // The stranger kept the folder alive, so the test removes both itself; rmdir takes only an
    // empty folder.
    QFile::remove(outro.fileName());
    QDir().rmdir(pastaPaginas);
}

TEST_F(Paginacao, AFolderBeingPrintedIsKeptUntilThePrintingEnds) {
    Gravar_Pagina(QStringLiteral("<p>a</p>"));
    const QString p = Pasta_Paginas();
    // While the folder is held, deleting the temporary files passes it over; releasing it then
    // removes the files and the folder together.
    Reter_Pasta(p);
    Apagar_Temporarios();
    EXPECT_TRUE(QFile::exists(QDir(p).filePath(QStringLiteral("~tmp0.html"))));
    Liberar_Pasta(p);
    EXPECT_FALSE(QDir(p).exists());
}

// Text counts only when it follows a tag and is more than spaces or "&nbsp;": "12" inside a cell
// does, "antes" ahead of the first tag does not.
TEST_F(Paginacao, VisibleText) {
    struct {
        QString fragmento;
        bool tem;
    } casos[] = {
        {QStringLiteral("</TR>\r\n</table>"), false},
        {QStringLiteral("<TR><TD  >&nbsp;</TD><TD> </TD></TR>"), false},
        {QStringLiteral("<TR><TD  >12</TD></TR>"), true},
        {QStringLiteral("sem marcas"), false},
        {QStringLiteral("antes<b>"), false},
    };
    for (const auto& c : casos) EXPECT_EQ(Tem_Texto(c.fragmento), c.tem) << c.fragmento.toStdString();
}

} // namespace
