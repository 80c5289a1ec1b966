// The template engine: fields, tables, markers and the HTML text functions.
#include "core/unidade.h"
#include "platform/runtime.h"
#include "printout/motor.h"
#include "printout/paginas.h"

#include "platform/system.h"
#include "tests/support/child_process.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/program_folder.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace printout;
using vtq::Value;

namespace {

// The engine keeps its fields, tables, page text and page counter outside any object, so each test
// starts and ends with a reset. Tests register values with the Imp_ functions, merge a small
// template through montar and compare the page file that results.
class Motor : public ::testing::Test {
  protected:
    void SetUp() override {
        Reiniciar_Motor();
        Reiniciar_Paginas();
        Nova_Pasta_Paginas();
    }
    void TearDown() override {
        Apagar_Temporarios();
        Reiniciar_Motor();
        Reiniciar_Paginas();
    }
    // A template file of the test's folder with these lines.
    QString modelo(const QString& nome, const QStringList& linhas) {
        // The file closes when f goes out of scope on return, so the whole text is on disk before
        // the engine opens it. Writing the same name again replaces the earlier template.
        const QString caminho = QDir(pasta.path()).filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(linhas.join(QStringLiteral("\n")).toUtf8());
        return caminho;
    }
    // Merges the body template and returns the page file written.
    QString montar(const QStringList& corpo) {
        // The empty first argument means no header template, so the page holds the body alone.
        // gArquivoPagina then gives the path of the page just written.
        Montar_Pagina(QString(), modelo(QStringLiteral("corpo.html"), corpo));
        QFile f(gArquivoPagina);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << gArquivoPagina.toStdString();
        return QString::fromUtf8(f.readAll());
    }
    // The marker is an HTML comment that stays in the page after the merge, with the value placed
    // in front of it. That is why the expected texts below still contain it.
    static QString marca(const QString& n) { return QStringLiteral("<!--imp nome=\"%1\"-->").arg(n); }

    testsupport::ProgramFolder pasta;
    testsupport::MsgBoxRecorder caixas;
};

// Null, unset and empty values all become a non-breaking space, while zero stays a visible 0.
// Decimals take a comma and markup passes through unescaped.
TEST_F(Motor, FieldValuesAndTheirTextForms) {
    struct Caso {
        Value valor;
        QString texto;
    } casos[] = {
        {Value::null(), QStringLiteral("&nbsp;")}, {Value(), QStringLiteral("&nbsp;")},
        {Value(QString()), QStringLiteral("&nbsp;")}, {Value(0), QStringLiteral("0")},
        {Value(2.5), QStringLiteral("2,5")},       {Value(QStringLiteral("<b>x</b>")), QStringLiteral("<b>x</b>")},
    };
    for (const auto& c : casos) {
        Imp_Campo(QStringLiteral("f"), Value(QStringLiteral("antes")));
        Imp_Campo(QStringLiteral("f"), c.valor); // set twice: the last value
        // The x keeps the marker away from the first character, where it would receive nothing.
        // For the value 0 the page reads x0, a space, the marker, a space and two line ends.
        EXPECT_EQ(montar({QStringLiteral("x") + marca(QStringLiteral("f"))}),
                  QStringLiteral("x") + c.texto + QStringLiteral(" ") + marca(QStringLiteral("f")) +
                      QStringLiteral(" \r\n\r\n"))
            << c.texto.toStdString();
    }
}

TEST_F(Motor, MarkersMatchNamesWithoutCaseOnlyTheFirstAndNeverAtTheFirstCharacter) {
    // "Data" and "data" are two fields; both go to the first marker named data in any case.
    Imp_Campo(QStringLiteral("Data"), Value(QStringLiteral("A")));
    // The second field finds the same marker, still there after the first one was placed. A goes
    // in front of it, then B goes between A and the marker, giving A B in the order of
    // registration. Each placement also adds a space after the marker, hence the two spaces before
    // the closing tag.
    Imp_Campo(QStringLiteral("data"), Value(QStringLiteral("B")));
    Imp_Campo(QStringLiteral("topo"), Value(QStringLiteral("T")));
    const QString p = montar({marca(QStringLiteral("topo")) + QStringLiteral("<p>") + marca(QStringLiteral("DATA")) +
                                  QStringLiteral("</p>"),
                              QStringLiteral("<i>") + marca(QStringLiteral("data")) + QStringLiteral("</i>")});
    EXPECT_TRUE(p.startsWith(marca(QStringLiteral("topo")))) << "a marker at the first character receives nothing";
    EXPECT_TRUE(p.contains(QStringLiteral("<p>A B ") + marca(QStringLiteral("DATA")) + QStringLiteral("  </p>")))
        << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("<i>") + marca(QStringLiteral("data")) + QStringLiteral("</i>")))
        << "the second marker stays empty";
}

// Rows count from 0 and columns from 1. A single empty first cell does not stop the table, but two
// in a row do: with rows 0, 1 and 4 set, rows 2 and 3 end it and row 4 is never reached. With rows
// 2 and 3 set, the table ends before its first filled row.
TEST_F(Motor, TableRowsEndAtTwoEmptyFirstCells) {
    struct Caso {
        const char* nome;
        QList<int> linhas; // rows whose first cell is set
        QList<int> esperadas;
    } casos[] = {
        {"rows 0 and 1 empty", {2, 3}, {}},
        {"row 0 empty", {1, 2, 3}, {1, 2, 3}},
        {"one gap", {0, 1, 2, 3, 5}, {0, 1, 2, 3, 5}},
        {"gap of two", {0, 1, 4}, {0, 1}},
    };
    for (const auto& c : casos) {
        Imp_Tabela(QStringLiteral("Loop matéria prima"), 2);
        for (int l : c.linhas) {
            Imp_Celula(QStringLiteral("Loop matéria prima"), Value(QStringLiteral("c%1").arg(l)), 1, l);
            // The second column is stored under the name in capitals, so the match must ignore
            // case for accented letters too.
            Imp_Celula(QStringLiteral("LOOP MATÉRIA PRIMA"), Value(QStringLiteral("d%1").arg(l)), 2, l);
        }
        const QString p = montar({QStringLiteral("<table>") + marca(QStringLiteral("loop matéria prima")) +
                                  QStringLiteral("</table>")});
        QList<int> vistas;
        // Looks for the first-column text with its closing tag. The search runs to row 7, past the
        // highest row used, so an unexpected extra row would also show up.
        for (int l = 0; l < 8; ++l)
            if (p.contains(QStringLiteral(">c%1</TD>").arg(l))) vistas << l;
        EXPECT_EQ(vistas, c.esperadas) << c.nome;
        Reiniciar_Motor(); // cells left unrendered stay stored otherwise
    }
}

TEST_F(Motor, RowsRenderWithAttributesAndClearWhatTheyRendered) {
    Imp_Tabela(QStringLiteral("T"), 3);
    // T and t are one table here, unlike fields, whose names keep their case. The count of 3
    // stands, so column 4 is stored below but not rendered.
    Imp_Tabela(QStringLiteral("t"), 5); // the first count stays
    // A null first cell still counts as filled: row 0 is rendered although row 1 is empty. It
    // comes out as one space, whereas column 3, never set, comes out with nothing between its
    // tags.
    Imp_Celula(QStringLiteral("t"), Value::null(), 1, 0);
    Imp_Celula(QStringLiteral("t"), Value(12), 2, 0);
    // The attribute text goes between the tag name and the closing bracket with its own spaces
    // kept, which explains the double spaces in the expected row.
    Imp_Atributo(QStringLiteral("t"), Value(QStringLiteral(" valign=\"top\" ")), 2, 0);
    Imp_Celula(QStringLiteral("t"), Value(QStringLiteral("fora")), 4, 0);
    const QString p = montar({QStringLiteral("<table>") + marca(QStringLiteral("T")) + QStringLiteral("</table>")});
    EXPECT_TRUE(p.contains(QStringLiteral("<table><TR>\r\n<TD  > </TD>\r\n<TD  valign=\"top\"  >12</TD>\r\n<TD  >"
                                          "</TD>\r\n</TR>\r\n ")))
        << p.toStdString();
    EXPECT_FALSE(p.contains(QStringLiteral("fora")));
    // Cells are read back by table slot, column and row. Rendering empties what it used and frees
    // the table's name.
    EXPECT_EQ(Celula(0, 2, 0), QString());
    EXPECT_EQ(Celula(0, 4, 0), QStringLiteral("fora")) << "a column past the count stays stored";
    EXPECT_EQ(Nome_Tabela(0), QString());
    EXPECT_EQ(Nome_Campo(0), QString());
}

// This works only if fields are merged before tables: the marker named linhas does not exist in
// the page until the value of bloco has been placed.
TEST_F(Motor, AFieldMayCarryTableMarkers) {
    Imp_Campo(QStringLiteral("bloco"), Value(QStringLiteral("<table>") + marca(QStringLiteral("linhas")) +
                                             QStringLiteral("</table>")));
    Imp_Tabela(QStringLiteral("linhas"), 1);
    Imp_Celula(QStringLiteral("linhas"), Value(QStringLiteral("dentro")), 1, 0);
    const QString p = montar({QStringLiteral("<div>") + marca(QStringLiteral("bloco")) + QStringLiteral("</div>")});
    EXPECT_TRUE(p.contains(QStringLiteral("<div><table><TR>\r\n<TD  >dentro</TD>")));
}

TEST_F(Motor, LimitsAndShortPagesAreReported) {
    // Filling exactly kSlots entries must show no box; the complete list of prompts compared
    // further down would reveal an extra one.
    for (int i = 0; i < kSlots; ++i) Imp_Campo(QStringLiteral("c%1").arg(i), Value(i));
    // The reply is queued before the call that opens the box.
    caixas.answer(ui::vbOK);
    Imp_Campo(QStringLiteral("demais"), Value(1));
    EXPECT_EQ(caixas.lastPrompt(), QStringLiteral("Limite de campos!"));
    Reiniciar_Motor();
    for (int i = 0; i < kSlots; ++i) Imp_Tabela(QStringLiteral("t%1").arg(i), 1);
    caixas.answer(ui::vbOK);
    Imp_Tabela(QStringLiteral("demais"), 1);
    EXPECT_EQ(caixas.lastPrompt(), QStringLiteral("Limite de campos!"));
    Reiniciar_Motor();
    // A one-character page: "Erro!!!" once per field placed.
    Imp_Campo(QStringLiteral("a"), Value(1));
    Imp_Campo(QStringLiteral("b"), Value(2));
    caixas.answer(ui::vbOK).answer(ui::vbOK);
    // The page text is set directly and Trocar_Marca called by hand, so no template or page file
    // takes part in this check.
    gTextoPagina() = QStringLiteral("x");
    Trocar_Marca(QStringLiteral("a"), QStringLiteral("1"));
    Trocar_Marca(QStringLiteral("b"), QStringLiteral("2"));
    EXPECT_EQ(caixas.prompts(), QStringList({QStringLiteral("Limite de campos!"), QStringLiteral("Limite de campos!"),
                                             QStringLiteral("Erro!!!"), QStringLiteral("Erro!!!")}));
    // Each call breaks one bound only: column 51 with a valid row, then row 1001 with a valid
    // column.
    EXPECT_THROW(Imp_Celula(QStringLiteral("x"), Value(1), 51, 0), rt::RuntimeError);
    EXPECT_THROW(Imp_Celula(QStringLiteral("x"), Value(1), 1, 1001), rt::RuntimeError);
}

// A missing template: no page is written, and the build is left the words that name it (the first
// failure only), in place of the central handler's "File not found".
TEST_F(Motor, AMissingTemplateWritesNoPageAndLeavesTheBuildWordsNamingIt) {
    const QString cab = modelo(QStringLiteral("cab.html"), {QStringLiteral("cabeçalho")});
    const QString falta = QDir(pasta.path()).filePath(QStringLiteral("falta.html"));
    Imp_Campo(QStringLiteral("f"), Value(1));
    const int antes = gContPagina;
    EXPECT_NO_THROW(Montar_Pagina(cab, falta));
    // The header was read before the body was found missing, so its text remains in the page
    // buffer, with a line end added to it.
    EXPECT_EQ(gTextoPagina(), QStringLiteral("cabeçalho\r\n"));
    EXPECT_EQ(Nome_Campo(0), QStringLiteral("f")) << "the registers are not emptied";
    EXPECT_EQ(gContPagina, antes);
    EXPECT_TRUE(gArquivoPagina.isEmpty());
    const QString palavras = QStringLiteral("O modelo da impressão \"%1\", um arquivo do próprio programa, não foi "
                                            "encontrado.\n\nA montagem das páginas foi interrompida. Nada foi impresso.")
                                 .arg(falta);
    EXPECT_EQ(Falha_Paginas().toStdString(), palavras.toStdString());
    // Here the header is the missing one. The stored words must still name falta.html, not
    // outro.html.
    EXPECT_NO_THROW(Montar_Pagina(QDir(pasta.path()).filePath(QStringLiteral("outro.html")), cab));
    EXPECT_EQ(Falha_Paginas().toStdString(), palavras.toStdString()) << "the first failure is the one told";
}

// A template that is no template file is refused in words naming it: a pipe (without waiting on
// it), a file far larger than any template (2 GB, sparse: without reading it whole). The build is
// left those words, as for a missing one. In a child with a deadline and little memory to spare, so that a wait
// or a whole read fails the test instead of hanging it or taking the machine's memory.
TEST_F(Motor, ATemplateThatIsNoTemplateFileIsRefusedNamingIt) {
    const QString modelo = QDir(pasta.path()).filePath(QStringLiteral("modelo.html"));
    const QString citado = QLatin1Char('"') + modelo + QLatin1Char('"');
    const struct {
        const char* nome;
        std::function<bool()> preparar;
        QString mensagem;
    } casos[] = {
        {"pipe", [&] { return ::mkfifo(QFile::encodeName(modelo).constData(), 0666) == 0; },
         citado + QStringLiteral(
                      " não é um arquivo comum (é um dispositivo, um canal ou outro objeto do sistema) e "
                      "não pode ser lido nem gravado.")},
        {"2 GB",
         [&] {
             // Resizing extends the file without writing its contents. The cast comes before the
             // shift because 2 shifted by 30 is 2147483648, one more than a 32-bit int holds.
             QFile f(modelo);
             return f.open(QIODevice::WriteOnly) && f.resize(qint64(2) << 30);
         },
         QStringLiteral(
             "O arquivo %1 não foi lido: tem 2,0 GB, mais do que um arquivo desse tipo pode ter (até "
             "4,0 MB).")
             .arg(citado)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both cases use one path. A pipe left by the first case would make the second block when
        // opening it for writing, and mkfifo fails on a name that exists.
        QFile::remove(modelo);
        ASSERT_TRUE(c.preparar());
        testsupport::LimitesFilho limites;
        limites.segundos = 20;
        // 512 MB is a quarter of the big file, so reading it whole cannot succeed within the
        // allowance.
        limites.memoriaLivre = qint64(512) << 20;
        const QString achado = testsupport::executarEmFilho(limites, [&]() -> QString {
            try {
                Montar_Pagina(QString(), modelo);
                // The failure words are stored in the child's memory, so they are read there and
                // returned as text. Acceptance and exceptions get texts of their own, which tells
                // the three outcomes apart in the parent.
                return Falha_Paginas().isEmpty() ? QStringLiteral("read as a template") : Falha_Paginas();
            } catch (const std::exception& e) {
                return QStringLiteral("raised: ") + QString::fromUtf8(e.what());
            }
        });
        EXPECT_EQ(achado.toStdString(),
                  (QStringLiteral("O modelo da impressão %1, um arquivo do próprio programa, não pôde ser lido. ")
                       .arg(citado) +
                   c.mensagem + QStringLiteral("\n\nA montagem das páginas foi interrompida. Nada foi impresso."))
                      .toStdString());
    }
}

TEST_F(Motor, HtmlTextFunctions) {
    EXPECT_EQ(Centralizar(Value(QStringLiteral("a"))), QStringLiteral("<center>a</center>"));
    // Alignment and bold treat null as empty text, while Capitalizar and Sublinhar raise an error
    // on it.
    EXPECT_EQ(Alinhar_Esquerda(Value::null()), QStringLiteral("<p align=\"left\"></p>"));
    EXPECT_EQ(Aplicar_Fonte(Value(QStringLiteral("t")), Value(2), Value(QStringLiteral("Arial"))),
              QStringLiteral("<font size=2 face=\"Arial\" >t</font>"));
    EXPECT_EQ(Negritar(Value::null()), QStringLiteral("<b></b>"));
    // The first letter is raised and all the others lowered, accented ones included.
    EXPECT_EQ(Capitalizar(Value(QStringLiteral("éDIFÍCIO alto"))), QStringLiteral("Édifício alto"));
    EXPECT_EQ(Capitalizar(Value(QString())), QString());
    EXPECT_THROW(Capitalizar(Value::null()), rt::RuntimeError);

    Value s(QStringLiteral("abc"));
    // Padding adds the width minus the length plus one: width 5 with three letters gives 3 spaces,
    // and width 3 still gives 1. Text longer than the width, as in the next case, gets none and
    // keeps its outer spaces.
    EXPECT_EQ(Sublinhar(s, 5), QStringLiteral("<u>abc&nbsp;&nbsp;&nbsp;</u>"));
    EXPECT_EQ(s.toString(), QStringLiteral("abc&nbsp;&nbsp;&nbsp;")) << "the caller's text is padded";
    Value longo(QStringLiteral(" abcdef "));
    EXPECT_EQ(Sublinhar(longo, 3), QStringLiteral("<u> abcdef </u>"));
    Value igual(QStringLiteral("abc"));
    EXPECT_EQ(Sublinhar(igual, 3), QStringLiteral("<u>abc&nbsp;</u>"));
    Value nulo = Value::null();
    EXPECT_THROW(Sublinhar(nulo, 3), rt::RuntimeError);

    struct {
        QString texto;
        QString linhas;
    } contagens[] = {{QString(), QStringLiteral("1")},
                     {QStringLiteral("a"), QStringLiteral("1")},
                     {QStringLiteral("a\r\nb\r\nc"), QStringLiteral("3")},
                     {QStringLiteral("\r\nb"), QStringLiteral("1")}};
    // The count is returned as text. A line break at the very start is not counted, so the last
    // case gives 1 although its text has two lines.
    for (const auto& c : contagens) EXPECT_EQ(Contar_Linhas(c.texto), c.linhas) << c.texto.toStdString();
}

// Existing line breaks become spaces before the text is broken. The expected breaks do not fill
// each line: at width 10, aaaa bbbb would fit with nine characters, yet the break follows aaaa.
// When the first word is longer than the width, no break is made, even at a later space.
TEST_F(Motor, LineBreaking) {
    struct Caso {
        QString texto;
        int largura;
        QString resultado;
    } casos[] = {
        {QStringLiteral("curto\r\ntexto"), 40, QStringLiteral("curto texto")},
        {QStringLiteral("aaa bbb ccc ddd"), 5, QStringLiteral("aaa<br>\r\nbbb ccc ddd")},
        {QStringLiteral("aaaa bbbb cccc dddd eeee"), 10,
         QStringLiteral("aaaa<br>\r\nbbbb<br>\r\ncccc<br>\r\ndddd eeee")},
        {QStringLiteral("semespaco longo"), 4, QStringLiteral("semespaco longo")},
    };
    // Each case is copied because the call rewrites its text in place, which is then compared with
    // the same expected result.
    for (auto c : casos) {
        int largura = c.largura;
        EXPECT_EQ(Quebrar_Texto(c.texto, largura), c.resultado) << c.resultado.toStdString();
        EXPECT_EQ(c.texto, c.resultado) << "the caller's text changes too";
    }
}

} // namespace
