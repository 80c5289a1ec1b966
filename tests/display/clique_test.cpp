// A click puts the focus where the user clicked. A box whose value passes leads the focus on (to
// the next box, a unit search, "&Ok") when the user leaves it by the keyboard; a click on another
// box of the window wins, and what is typed there lands there and is stored there. A value the box
// refuses still holds the focus in it. Clicks and keys on the X server's mouse and keyboard, under
// the window manager, in the entry windows opened to alter a row of a complete memorial.
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "tests/display/moldura.h"
#include "tests/support/percurso.h"

#include <QLineEdit>

namespace cliquetest {
namespace {

using tela::ativa;
using tela::caixa;

using testsupport::continuar;

// The first row a query reads, its values joined by "|".
QString ler(const QString& sql) {
    dao::Recordset rs = gBanco->OpenRecordset(sql);
    if (rs.EOF_()) return QStringLiteral("nenhuma linha");
    QStringList v;
    for (int i = 0; i < rs.FieldCount(); ++i)
        v << rs.Fields(i).toString();
    return v.join(QLatin1Char('|'));
}

// A click of the server's mouse in the box, Ctrl+A, and `texto` typed over what it held.
void substituir(QWidget* moldura, QLineEdit* c, const QString& texto) {
    tela::servidor::clicar(c);
    ASSERT_TRUE(c->hasFocus()) << "the click on " << c->objectName().toStdString() << " left the focus on "
                               << tela::focado().toStdString();
    tela::tecla(moldura, Qt::Key_A, Qt::ControlModifier);
    tela::digitar(moldura, texto);
    ASSERT_EQ(c->text(), texto);
}

// Waits until no box is up (the boxes answered) and the program has handled what followed.
void semCaixas() {
    (void)QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, tela::prazo(10000));
    tela::aposTeclaDeAcesso();
    (void)QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, tela::prazo(10000));
    tela::eventos();
}

struct Janela {
    const char* nome;
    const char* antes;    // statements run on the memorial first, ";" between them
    QStringList passos;   // buttons clicked from the chooser to the window
    const char* janela;   // the window opened to alter
    const char* primeiro; // the box clicked and typed in first
    const char* valor;    // typed over its text
    const char* salto;    // where Tab out of it leads the focus, as before
    const char* segundo;  // the box clicked next
    const char* novo;     // typed over its text
    const char* consulta; // the stored values after "&Ok"
    const char* gravado;  // what they must be
    const char* recusado; // a value the first box refuses ("" where none is tried)
    const char* mensagem; // its message
};

enum class Saida { Clique, Tab, Recusa };

struct Caso {
    Janela janela;
    Saida saida;
};

const char* nomeDa(Saida s) {
    switch (s) {
    case Saida::Clique:
        return "Clique";
    case Saida::Tab:
        return "Tab";
    case Saida::Recusa:
        return "Recusa";
    }
    return "";
}

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.janela.nome << ' ' << nomeDa(c.saida);
}

const QList<Janela>& janelas() {
    static const QList<Janela> lista{
        // A waste whose class is typed (its code sets none).
        {"Residuo",
         "PRAGMA foreign_keys=OFF;UPDATE RESDU SET CRESDU='B001';UPDATE RESDUDESTN SET CRESDU='B001';"
         "PRAGMA foreign_keys=ON",
         continuar(4, {"cmdAlterar"}), "frmResdu", "txtqresdu", "7", "txtkresduorign", "txticlassresdu", "3",
         "SELECT QRESDU, ICLASSRESDU, KRESDUORIGN FROM RESDU", "7|3|Escritório", "1000000000",
         "Quantidade Inválida. Valor tem de ser inferior a 100000000"},
        {"Combustivel", "", continuar(5, {"cmdAlterar"}), "frmCombustivel", "txtqCombs", "150", "txtdUniddMedda",
         "txtpTeorEnxfr", "2", "SELECT QCOMBS, CUNIDDMEDDA, PTEORENXFR FROM COMBS", "150|2103|2", "100000000",
         "Quantidade de Combustível Não Pode Ser Superior a 99999999,99"},
        {"ProcessoDoAr", "", continuar(6, {"cmdAlterar"}), "frmFontesPolucAr", "txtqCapcdFonte", "12",
         "txtdUniddFonte", "txtqPerdoFuncmHora", "10", "SELECT QCAPCD, CUNIDDMEDDA, QHORADIA FROM AR", "12|3407|10",
         "99999999", "Preenchimento Incorreto da Capacidade (deve ser inferior a 99999999)"},
        // The repetition flag leads on to "&Ok"; the quantity clicked instead.
        {"EquipamentoDeControle",
         "INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP, QECP) "
         "SELECT NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, 1, 1, 2 FROM AR",
         continuar(6, {"optOperacao:4", "cmdAlterar"}), "frmFontesPolucAr", "txtsRecptECP", "R", "cmdOk", "txtqECP",
         "5", "SELECT QECP, SREPTCECP, NECP FROM ARECP", "5|R|1", "", ""},
        {"Parametro", "", continuar(8, {"optOperacao:1", "cmdAltrr"}), "frminvaguap", "txtqconcnbruta", "300",
         "txtUnid", "TXTQCONCNFINAL", "40", "SELECT QCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL FROM AGUAPOLNT",
         "300|9104|40", "100000", "Concentração Bruta Inválida. Valor tem de ser inferior a 100000"},
    };
    return lista;
}

QList<Caso> casos() {
    QList<Caso> l;
    for (const Janela& j : janelas())
        for (Saida s : {Saida::Clique, Saida::Tab, Saida::Recusa})
            if (s != Saida::Recusa || *j.recusado) l << Caso{j, s};
    return l;
}

class CliqueVence : public tela::MemorialNaMoldura, public ::testing::WithParamInterface<Caso> {};

TEST_P(CliqueVence, TheFocusGoesWhereTheUserClicked) {
    const Janela& j = GetParam().janela;
    for (const QString& s : QString::fromUtf8(j.antes).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        gBanco->Execute(s, {}, dao::dbFailOnError);
    ASSERT_NE(tela::chegar(j.passos, QLatin1String(j.janela)), nullptr);
    ui::Form* janela = ativa(QLatin1String(j.janela));
    ASSERT_NE(janela, nullptr);
    QLineEdit* primeiro = caixa(janela, QLatin1String(j.primeiro));
    QLineEdit* segundo = caixa(janela, QLatin1String(j.segundo));
    ASSERT_NE(primeiro, nullptr) << j.primeiro;
    ASSERT_NE(segundo, nullptr) << j.segundo;
    const QString consulta = QString::fromUtf8(j.consulta);
    const QString antes = ler(consulta);
    const QString doSegundo = segundo->text();
    tela::TecladoDoServidor teclado;
    tela::CaixasNaTela caixas;

    switch (GetParam().saida) {
    case Saida::Clique: {
        ASSERT_NO_FATAL_FAILURE(substituir(moldura, primeiro, QString::fromUtf8(j.valor)));
        tela::servidor::clicar(segundo);
        EXPECT_EQ(tela::focado(), QLatin1String(j.segundo)) << "the click on the second box";
        tela::tecla(moldura, Qt::Key_A, Qt::ControlModifier);
        tela::digitar(moldura, QString::fromUtf8(j.novo));
        EXPECT_EQ(segundo->text(), QString::fromUtf8(j.novo)) << "focus on " << tela::focado().toStdString();
        EXPECT_EQ(primeiro->text(), QString::fromUtf8(j.valor));
        tela::tecla(moldura, Qt::Key_O, Qt::AltModifier);
        semCaixas();
        EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Alterado com Sucesso")});
        EXPECT_EQ(ler(consulta), QString::fromUtf8(j.gravado)) << "stored before: " << antes.toStdString();
        break;
    }
    case Saida::Tab:
        ASSERT_NO_FATAL_FAILURE(substituir(moldura, primeiro, QString::fromUtf8(j.valor)));
        tela::tecla(moldura, Qt::Key_Tab);
        EXPECT_EQ(tela::focado(), QLatin1String(j.salto));
        EXPECT_EQ(caixas.textos, QStringList());
        break;
    case Saida::Recusa:
        ASSERT_NO_FATAL_FAILURE(substituir(moldura, primeiro, QString::fromUtf8(j.recusado)));
        tela::servidor::clicar(segundo);
        semCaixas();
        EXPECT_EQ(caixas.textos, QStringList{QString::fromUtf8(j.mensagem)});
        EXPECT_EQ(tela::focado(), QLatin1String(j.primeiro));
        // The keys go on to the refused box.
        tela::tecla(moldura, Qt::Key_Backspace);
        EXPECT_EQ(primeiro->text(), QString::fromUtf8(j.recusado).chopped(1));
        EXPECT_EQ(segundo->text(), doSegundo);
        EXPECT_EQ(ler(consulta), antes);
        break;
    }
    EXPECT_TRUE(ui::Forms::activeChild() == janela || GetParam().saida == Saida::Clique) << "the window was left";
}

INSTANTIATE_TEST_SUITE_P(Janelas, CliqueVence, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             return std::string(info.param.janela.nome) + "_" + nomeDa(info.param.saida);
                         });

} // namespace
} // namespace cliquetest
