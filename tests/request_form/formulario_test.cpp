// The request form "Solicitação de": what is drawn for a memorial, where, and how.
#include "request_form/alvo.h"
#include "request_form/formulario.h"
#include "tests/support/menu_fixture.h"


using request_form::AlvoGravador;
using request_form::Passo;
using testsupport::Memoriais;
using vtq::Value;

namespace {

// Each test prepares the tables, lets the menu draw into a recorder, and then looks up the
// recorded steps by position or by text. No printer or page is involved.
class FormularioTest : public testsupport::MenuFixture {
  protected:
    // The base set-up comes first because the insert below needs its database. Municipality 7 gets
    // a name here, since the form prints the name and not the number.
    void SetUp() override {
        MenuFixture::SetUp();
        db->exec("INSERT INTO MUNCP (NMUNCP, DMUNCP) VALUES (7, 'VILA VERDE')", {});
    }
    // A complete memorial 7 / 1234 with every printed column filled.
    void memorial(const QString& objeto = QStringLiteral("RENOVAÇÃO"), const Value& micro = QStringLiteral("S")) {
        // The base rows must exist before the updates, which would otherwise change nothing
        // without any error.
        db->memorial(7, 1234, QStringLiteral("Metalúrgica Vila Verde Ltda"), 1);
        // CCEP is numeric and so has lost its leading zero: 1310100 has to be printed as
        // 01310-100.
        db->exec("UPDATE EMPRS SET DLOGRD='Rua das Flores', NLOGRD=120, DLOGRDCOMPM='Galpão 2', DBAIRR='Centro', "
                 "CCEP=1310100, NDDD=11, NTELFN=32345678, SMICROEMPRS=? WHERE NMUNCP=7",
                 {micro});
        db->exec("UPDATE EMPRSQUEST SET DOBJTO=? WHERE NMUNCP=7", {objeto});
        db->exec("UPDATE EMPRSINVNT SET DRESPN='Ana Souza', NDDDRESPN=19, NTELFNRESPN=987654321, "
                 "DEMAILCONTT='ana@vv.com.br' WHERE NMUNCP=7",
                 {});
        // Solicitacaode receives only the target; the memorial to draw is named by these two
        // globals, held as text.
        gNmuncpExp = QStringLiteral("7");
        gNseqncExp = QStringLiteral("1234");
    }
    AlvoGravador desenhar() {
        AlvoGravador g;
        menu->Solicitacaode(g);
        return g;
    }
    // The text drawn at a target position (millimetres), or "" when none.
    static QString em(const AlvoGravador& g, double x, double y) {
        // The first text at the position wins. qFuzzyCompare is relative and does not work against
        // zero, so positions looked up here must not be 0.
        for (const Passo& p : g.passos)
            if (p.tipo == Passo::Texto && qFuzzyCompare(p.x, x) && qFuzzyCompare(p.y, y)) return p.texto;
        return {};
    }
    // The pointer leads into the recorder's own list, so the recorder must outlive it. It is null
    // when the text was not drawn, which is why callers assert before reading a property.
    static const Passo* passo(const AlvoGravador& g, const QString& texto) {
        for (const Passo& p : g.passos)
            if (p.tipo == Passo::Texto && p.texto == texto) return &p;
        return nullptr;
    }
};

TEST_F(FormularioTest, FilledInValuesStandUnderTheirCaptions) {
    memorial();
    const AlvoGravador g = desenhar();
    EXPECT_EQ(g.iniciados, 1);
    EXPECT_EQ(g.encerrados, 1);
    // Telephones are split before their last four digits: 11 and 32345678 give "11 3234-5678",
    // while the nine digits 987654321 after 19 give "19 98765-4321".
    struct Caso {
        double x, y;
        const char* texto;
    } casos[] = {
        {74, 19, "Licença de Operação - Renovação (02)"},
        {16, 52, "Metalúrgica Vila Verde Ltda"},
        {16, 59, "Rua das Flores"},
        {133, 59, "120"},
        {163, 59, "Galpão 2"},
        {16, 66, "Centro"},
        {81, 66, "01310-100"},
        {111, 66, "VILA VERDE"},
        {163, 66, "11 3234-5678"},
        {16, 85, "Ana Souza"},
        {16, 92, "ana@vv.com.br"},
        {140, 92, "19 98765-4321"},
        {144, 74, "X"},  // micro-enterprise: "Sim"
        {140, 31, "X"},  // "Renovação (10)"
        {28, 231, "CARIMBO DA KESTRO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(em(g, c.x, c.y), QString::fromUtf8(c.texto));
    }
    // Every filled-in value is 10-point bold, upright.
    const Passo* razao = passo(g, "Metalúrgica Vila Verde Ltda");
    ASSERT_TRUE(razao);
    EXPECT_EQ(razao->tamanho, 10);
    EXPECT_TRUE(razao->negrito);
    EXPECT_FALSE(razao->italico);
    EXPECT_EQ(passo(g, "Licença de Operação - Renovação (02)")->tamanho, 12);
    // No purpose chosen: no mark in the purpose boxes, no registration number.
    for (auto [x, y] : {std::pair{16.0, 31.0}, {57.0, 31.0}, {102.0, 31.0}, {57.0, 39.0}, {16.0, 39.0}})
        EXPECT_EQ(em(g, x, y), "");
    // The memorial has a number, 1234, but the form prints it only for certain purposes, and none
    // is chosen here.
    EXPECT_EQ(em(g, 163, 52), "");
}

TEST_F(FormularioTest, ObjectTextsAndTheRenewalMark) {
    // The object is matched exactly. "LO" and the lower-case "renovação" draw no text, and only
    // "RENOVAÇÃO" in capitals also sets the renewal mark.
    struct Caso {
        const char* dobjto;
        const char* texto;
    } casos[] = {{"LP", "Licença Prévia (35)"},
                 {"LP/LI", "Licença Prévia/Licença de Instalação (36)"},
                 {"LI", "Licença de Instalação (01)"},
                 {"RENOVAÇÃO", "Licença de Operação - Renovação (02)"},
                 {"LO", ""},
                 {"renovação", ""}};
    memorial();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dobjto);
        db->exec("UPDATE EMPRSQUEST SET DOBJTO=? WHERE NMUNCP=7", {QString::fromUtf8(c.dobjto)});
        const AlvoGravador g = desenhar();
        EXPECT_EQ(em(g, 74, 19), QString::fromUtf8(c.texto));
        EXPECT_EQ(em(g, 140, 31), QString::fromUtf8(c.dobjto) == QStringLiteral("RENOVAÇÃO") ? "X" : "");
    }
}

TEST_F(FormularioTest, MicroEnterpriseAnswerMarksExactlyOneBox) {
    // Only a capital "S" marks the box at 144. "N", a small "s" and Null all mark the one at 159,
    // so an unanswered question is printed as "Não".
    struct Caso {
        Value smicroemprs;
        double x;
    } casos[] = {{QStringLiteral("S"), 144}, {QStringLiteral("N"), 159}, {QStringLiteral("s"), 159}, {Value::null(), 159}};
    memorial();
    for (const Caso& c : casos) {
        db->exec("UPDATE EMPRS SET SMICROEMPRS=? WHERE NMUNCP=7", {c.smicroemprs});
        const AlvoGravador g = desenhar();
        int marcas = 0;
        // The whole row at y 74 is scanned, not just the expected position, so that marks in both
        // boxes would be caught.
        for (const Passo& p : g.passos)
            if (p.texto == "X" && p.y == 74) {
                ++marcas;
                EXPECT_EQ(p.x, c.x);
                EXPECT_EQ(p.tamanho, 10);
            }
        EXPECT_EQ(marcas, 1);
    }
}

TEST_F(FormularioTest, PurposesAndTheRegistrationNumber) {
    // The last field tells whether the purpose also prints the registration number: only NAMPLC
    // and NEQUPMNOVO do.
    struct Caso {
        const char* coluna;
        double x, y;
        bool cadastro;
    } casos[] = {{"NESTBLNOVO", 16, 31, false}, {"NEDIFCEXIST", 57, 31, false}, {"NAMPLC", 102, 31, true},
                 {"NREFRMMODFC", 57, 39, false}, {"NEQUPMNOVO", 16, 39, true}};
    memorial();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        // Every purpose is cleared before one is set, or the marks of earlier cases would add up.
        // The column name is put into the text because SQL parameters can stand for values only.
        db->exec("UPDATE EMPRSQUEST SET NESTBLNOVO=0, NEDIFCEXIST=0, NAMPLC=0, NREFRMMODFC=0, NEQUPMNOVO=0", {});
        db->exec(QStringLiteral("UPDATE EMPRSQUEST SET %1=4").arg(QLatin1String(c.coluna)), {});
        const AlvoGravador g = desenhar();
        EXPECT_EQ(em(g, c.x, c.y), "X");
        // The municipality is padded to three digits and the sequence to six, whose last digit is
        // set apart: 7 and 001234 give 007-00123-4.
        EXPECT_EQ(em(g, 163, 52), c.cadastro ? "007-00123-4" : "");
        int marcas = 0;
        // The limit of 45 takes in both purpose rows, at 31 and 39, and leaves out the
        // micro-enterprise mark at 74.
        for (const Passo& p : g.passos)
            if (p.texto == "X" && p.y < 45) ++marcas;
        EXPECT_EQ(marcas, 2); // the purpose and the renewal
    }
}

TEST_F(FormularioTest, ColumnsWithoutValueDrawNothingAndTheRestIsComplete) {
    memorial();
    db->exec("UPDATE EMPRS SET NLOGRD=NULL, DLOGRDCOMPM=NULL, DBAIRR=NULL, CCEP=NULL, NTELFN=NULL WHERE NMUNCP=7", {});
    db->exec("UPDATE EMPRSINVNT SET DEMAILCONTT=NULL, DRESPN=NULL WHERE NMUNCP=7", {});
    // A municipality the reference table lacks (an imported memorial's) draws no name.
    db->exec("DELETE FROM MUNCP WHERE NMUNCP=7", {});
    const AlvoGravador g = desenhar();
    for (auto [x, y] : {std::pair{133.0, 59.0},
                        {163.0, 59.0},
                        {16.0, 66.0},
                        {81.0, 66.0},
                        {16.0, 92.0},
                        {16.0, 85.0},
                        {111.0, 66.0}})
        EXPECT_EQ(em(g, x, y), "");
    // Area code and number share one text, so without the number no separating blank may remain
    // behind the 11.
    EXPECT_EQ(em(g, 163, 66), "11"); // the area code alone
    EXPECT_EQ(em(g, 16, 52), "Metalúrgica Vila Verde Ltda");
    EXPECT_TRUE(passo(g, "CARIMBO DA KESTRO"));
}

// A missing row is treated differently from an empty column: the drawing throws. The recorder is
// created here, outside desenhar, so that it can still be examined after the exception.
TEST_F(FormularioTest, AMissingRowLeavesTheTargetUntouched) {
    memorial();
    db->exec("DELETE FROM EMPRSINVNT WHERE NMUNCP=7", {});
    AlvoGravador g;
    EXPECT_ANY_THROW(menu->Solicitacaode(g));
    // Nothing has been started or drawn, so the rows must be read before the target is begun.
    EXPECT_EQ(g.iniciados, 0);
    EXPECT_TRUE(g.passos.isEmpty());
}

TEST_F(FormularioTest, LayoutRulesOfTheWholeForm) {
    memorial();
    const AlvoGravador g = desenhar();
    // Exactly the four agency captions and the stamp are grey.
    QStringList cinzas;
    // The grey texts are collected in drawing order and compared as a list, so an extra one, a
    // missing one or a changed order fails.
    for (const Passo& p : g.passos)
        if (p.cor == request_form::kCinza) cinzas << p.texto;
    EXPECT_EQ(cinzas, (QStringList{"Número SD", "Data de Entrada", "Processo N.º", "Código Parecer Técnico",
                                   "CARIMBO DA KESTRO"}));
    // Every box and line is black, 2 pixels wide, within the form's area; none at the right edge.
    int caixas = 0, textos = 0;
    for (const Passo& p : g.passos) {
        if (p.tipo == Passo::Texto) {
            ++textos;
            continue;
        }
        ++caixas;
        EXPECT_EQ(p.cor, request_form::kPreto);
        EXPECT_EQ(p.largura, 2);
        EXPECT_GE(p.x, 14);
        EXPECT_LE(p.x + p.w, 202);
        EXPECT_GE(p.y, 5);
        EXPECT_LE(p.y + p.h, 269);
        // A step of width 0 is a vertical rule. Boxes may reach 202 with their right side, but no
        // separate rule may stand there.
        EXPECT_FALSE(p.w == 0 && p.x == 202) << "a rule at the right edge";
    }
    // These lower bounds keep the checks in the loop from passing merely because little or nothing
    // was drawn.
    EXPECT_GT(caixas, 100);
    EXPECT_GT(textos, 100);
    // The withdrawal date slashes are italic; those of the decision date upright.
    for (const Passo& p : g.passos) {
        if (p.texto != "/") continue;
        // Slashes are told apart by height alone: from 228 downwards they must be italic, at
        // exactly 213 upright. Those at other heights are not checked.
        if (p.y >= 228) {
            EXPECT_TRUE(p.italico) << p.x << "," << p.y;
        } else if (p.y == 213) {
            EXPECT_FALSE(p.italico) << p.x;
        }
    }
    // Texts as the form words them, blanks included; "USO KESTRO" without the top margin.
    const Passo* uso = passo(g, "USO KESTRO");
    ASSERT_TRUE(uso);
    EXPECT_EQ(uso->x, 165);
    // This text stands at 4, above the limit of 5 that applies to boxes and lines; texts are left
    // out of that range check.
    EXPECT_EQ(uso->y, 4);
    EXPECT_EQ(passo(g, "KESTRO")->y, 7);
    // The lookup compares whole texts, so the blank at the end is part of what must be drawn.
    EXPECT_TRUE(passo(g, "RETIRADA DA DOCUMENTAÇÃO "));
    EXPECT_TRUE(passo(g, "DECLARAÇÂO"));
    EXPECT_TRUE(passo(g, "O Empreendimento é classificado como Micro Empresa ou Empresa de Pequeno Porte - EPP ?"));
    const Passo* prazo = nullptr;
    for (const Passo& p : g.passos)
        if (p.texto.startsWith("No caso da KESTRO")) prazo = &p;
    ASSERT_TRUE(prazo);
    // The sixteen blanks between the two words must reach the target unchanged; collapsing or
    // trimming them would break this match.
    EXPECT_TRUE(prazo->texto.contains(QStringLiteral("até") + QString(16, ' ') + "dias"));
    EXPECT_EQ(prazo->fonte, "Arial");
}

} // namespace
