// An entry window of the sequence keeps a change the user has typed and left while another window of
// the frame comes to the front and the user clicks the entry window again: the focus goes to the box
// clicked, "&Ok" stays enabled and stores the change, "&Fechar" stays disabled and does not drop it.
// The other window comes as a user brings it: the frame's "Arquivo" menu (the chooser comes to the
// front, dragged aside), or that and then a click on the chooser, the entry window clicked between
// and after, or a message box of the program. The request window keeps what is typed in its search box. Clicks and keys on the X
// server.
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "request/frmObjtv.h"
#include "tests/display/moldura.h"
#include "tests/support/percurso.h"

#include <QAbstractButton>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

namespace reativacaotest {
namespace {

using testsupport::botao;
using testsupport::continuar;

// The chooser, active, offers the export of a complete memorial; the user answers "Não".
const QString kDisquete = QStringLiteral("Deseja gerar o disquete ?");

// The screen, saved as <nome>.png in the folder VTQ_TELAS names (nothing when it names none).
void fotografar(const QString& nome) {
    const QString pasta = qEnvironmentVariable("VTQ_TELAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    if (QScreen* s = QGuiApplication::primaryScreen())
        s->grabWindow(0).save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

// A click of the server's mouse at `p` (screen coordinates): the window system hands it to the
// window under the pointer there.
void clicarEm(QPoint p) {
    const int antes = tela::servidor::soltas().botoes;
    const QStringList args{QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                           QStringLiteral("sleep"),     QStringLiteral("0.1"),  QStringLiteral("click"),
                           QStringLiteral("1")};
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(' ').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela::servidor::soltas().botoes > antes; }, tela::prazo(10000)))
        << "the program never had the click at " << p.x() << "," << p.y();
    tela::eventos();
}

// A point of the window `f` that the user sees and that holds none of its controls (its title bar
// first, else its background): where a click brings the window to the front and nothing more.
QPoint pontoLivre(const ui::Form* f) {
    const QMdiSubWindow* sub = f->subWindow();
    if (!sub) return {};
    const int titulo = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const auto livre = [&](QPoint local) {
        const QPoint g = sub->mapToGlobal(local);
        QWidget* w = QApplication::widgetAt(g);
        if (!w || (w != sub && !sub->isAncestorOf(w))) return false;
        return w == sub || w == f || (qobject_cast<const QFrame*>(w) && !w->inherits("QAbstractScrollArea"));
    };
    for (int x = 40; x < sub->width() - 110; x += 4)
        if (livre({x, titulo / 2})) return sub->mapToGlobal(QPoint(x, titulo / 2));
    for (int y = titulo; y < sub->height() - 2; y += 4)
        for (int x = 2; x < sub->width() - 2; x += 2)
            if (livre({x, y})) return sub->mapToGlobal(QPoint(x, y));
    return {};
}

// Clicks the window `f` where nothing but the window is, and waits until it is the frame's active
// window, its Activate run.
void clicarJanela(const ui::Form* f) {
    const QPoint p = pontoLivre(f);
    ASSERT_FALSE(p.isNull()) << "nothing of " << f->formName().toStdString() << " can be seen";
    ASSERT_NO_FATAL_FAILURE(clicarEm(p));
    ASSERT_NE(tela::ativa(f->formName()), nullptr)
        << "active: "
        << (ui::Forms::activeChild() ? ui::Forms::activeChild()->formName().toStdString() : "none");
}

// A click on the box `nome` of the entry window, which the frame shows behind another window: the
// window comes to the front, its Activate run, with the focus in the box clicked.
void voltar(const ui::Form* janela, const char* nome) {
    QLineEdit* c = tela::caixa(janela, QLatin1String(nome));
    ASSERT_NE(c, nullptr) << nome;
    const QPoint p = c->mapToGlobal(c->rect().center());
    // A box just gone, or a window just moved away, leaves the box in sight once the screen is
    // redrawn.
    (void)testsupport::esperarAte([&] { return QApplication::widgetAt(p) == c; });
    ASSERT_EQ(QApplication::widgetAt(p), c) << nome << " cannot be seen";
    ASSERT_NO_FATAL_FAILURE(clicarEm(p));
    ASSERT_NE(tela::ativa(janela->formName()), nullptr);
    EXPECT_EQ(tela::focado(), QString::fromLatin1(nome)) << "the click's box lost the focus";
}

// The window `f` dragged by its title bar with the server's mouse, `delta` away: the window it
// covered shows.
void arrastar(const ui::Form* f, QPoint delta) {
    const QMdiSubWindow* sub = f->subWindow();
    ASSERT_NE(sub, nullptr);
    const QPoint de = pontoLivre(f);
    ASSERT_FALSE(de.isNull());
    const QPoint para = de + delta;
    const QPoint antes = sub->pos();
    const int soltos = tela::servidor::soltas().botoes;
    // (No --sync: the pointer may already be there, from the click that brought the window back.)
    const QStringList args{
        QStringLiteral("mousemove"), QString::number(de.x()),      QString::number(de.y()),
        QStringLiteral("sleep"),     QStringLiteral("0.1"),        QStringLiteral("mousedown"),
        QStringLiteral("1"),         QStringLiteral("sleep"),      QStringLiteral("0.1"),
        QStringLiteral("mousemove"), QString::number(de.x() + 10), QString::number(de.y() + 10),
        QStringLiteral("sleep"),     QStringLiteral("0.1"),        QStringLiteral("mousemove"),
        QString::number(para.x()),   QString::number(para.y()),    QStringLiteral("sleep"),
        QStringLiteral("0.1"),       QStringLiteral("mouseup"),    QStringLiteral("1")};
    // The program answers the pointer while the window moves.
    QProcess x;
    x.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.state() == QProcess::NotRunning; }, tela::prazo(20000)));
    ASSERT_EQ(x.exitCode(), 0) << args.join(' ').toStdString();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return tela::servidor::soltas().botoes > soltos; }, tela::prazo(10000)));
    tela::eventos();
    ASSERT_NE(sub->pos(), antes) << "the window did not move";
}

// The frame's "Arquivo" menu opened with the mouse and closed with Escape: the chooser comes to the
// front.
void menuArquivo(MDIForm1* moldura) {
    auto* barra = moldura->findChild<QMenuBar*>();
    ASSERT_NE(barra, nullptr);
    const QRect r = barra->actionGeometry(moldura->zMenuArquivo->menuAction());
    ASSERT_NO_FATAL_FAILURE(clicarEm(barra->mapToGlobal(r.center())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return moldura->zMenuArquivo->isVisible(); }, tela::prazo(5000)))
        << "no menu";
    tela::tecla(moldura, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !moldura->zMenuArquivo->isVisible(); }, tela::prazo(5000)));
    ASSERT_NE(tela::ativa(QStringLiteral("frmVTQ")), nullptr) << "the chooser did not come";
}

// Clicks the box `nome` of the window, then `End`, types `texto` and leaves the box with Tab.
void acrescentar(ui::Form* janela, const char* nome, const QString& texto) {
    QLineEdit* c = tela::caixa(janela, QLatin1String(nome));
    ASSERT_NE(c, nullptr) << nome;
    ASSERT_NO_FATAL_FAILURE(tela::servidor::clicar(c));
    ASSERT_TRUE(c->hasFocus()) << "focus on " << tela::focado().toStdString();
    tela::tecla(janela, Qt::Key_End);
    tela::digitar(janela, texto);
    tela::tecla(janela, Qt::Key_Tab);
}

struct Caso {
    const char* nome;
    const char* preparo;               // statements run first ("" none)
    QStringList passos;                // buttons clicked from the chooser to the window
    const char* janela;                // the entry window
    const char* campo;                 // the box changed and left
    const char* texto;                 // typed at its end (opened to alter)
    void (*incluir)(ui::Form* janela); // or the row typed in (opened to include), `campo` left last
    const char* consulta;              // what the change alters, of the memorial
    const char* antes;                 // stored before
    const char* depois;                // stored once "&Ok" has saved
    const char* salvo;                 // the box "&Ok" shows
};

const Caso kCasos[] = {
    // An own raw material: its description is stored only when it differs from the one the window
    // opened with.
    {"MateriaPrimaAlterar",
     "PRAGMA foreign_keys=OFF;UPDATE MATRIPRIMAPRODT SET CMATRIPRIMA=99990001, DMATRIPRIMA='Areia lavada' "
     "WHERE IMATRIPRIMAPRODT='M';PRAGMA foreign_keys=ON",
     continuar(1, {"cmdAlterar"}), "frmMateriaPrima", "txtdMatriPrima", " fina", nullptr,
     "SELECT DMATRIPRIMA FROM MATRIPRIMAPRODT WHERE NMUNCP=? AND NSEQNC=? AND IMATRIPRIMAPRODT='M'",
     "Areia lavada", "Areia lavada fina", "Alterado com Sucesso"},
    {"MaquinaAlterar", "", continuar(3, {"cmdAlterar"}), "frmMaqnsEqptos", "txtdLocalResmd", " Norte",
     nullptr, "SELECT DLOCALRESMD FROM MAQNAEQUPM WHERE NMUNCP=? AND NSEQNC=?", "Galpão", "Galpão Norte",
     "Alterado com Sucesso"},
    // A boiler found by its name.
    {"MaquinaIncluir", "", continuar(3, {"cmdIncluir"}), "frmMaqnsEqptos", "txtdLocalResmd", "",
     [](ui::Form* j) {
         ASSERT_EQ(tela::focado(), QStringLiteral("txtdMaqEquConsl"));
         tela::digitar(j, QStringLiteral("Caldeira"));
         tela::tecla(j, Qt::Key_Return);
         ASSERT_EQ(tela::focado(), QStringLiteral("txtqFonte"));
         tela::digitar(j, QStringLiteral("3"));
         acrescentar(j, "txtdLocalResmd", QStringLiteral("Patio"));
     },
     "SELECT DLOCALRESMD FROM MAQNAEQUPM WHERE NMUNCP=? AND NSEQNC=? ORDER BY rowid", "Galpão",
     "Galpão;Patio", "Incluído com Sucesso. Deseja incluir mais?"},
    {"ResiduoAlterar", "", continuar(4, {"cmdAlterar"}), "frmResdu", "txtdlocal", " 2", nullptr,
     "SELECT DLOCAL FROM RESDUDESTN WHERE NMUNCP=? AND NSEQNC=?", "Aterro Norte", "Aterro Norte 2",
     "Alterado com Sucesso"},
    {"CombustivelAlterar", "", continuar(5, {"cmdAlterar"}), "frmCombustivel", "txtqCombs", "5", nullptr,
     "SELECT QCOMBS FROM COMBS WHERE NMUNCP=? AND NSEQNC=?", "100", "1005", "Alterado com Sucesso"},
    {"EstocagemDeCombustivelAlterar", "", continuar(5, {"optOperacao:1", "cmdAlterar"}), "frmCombustivel",
     "txtqCapcdNomnl", "5", nullptr, "SELECT QCAPCDNOMNL FROM COMBSESTCG WHERE NMUNCP=? AND NSEQNC=?", "5000",
     "50005", "Alterado com Sucesso"},
    {"ProcessoDoArAlterar", "", continuar(6, {"cmdAlterar"}), "frmFontesPolucAr", "txtqFonte", "2", nullptr,
     "SELECT QFONTE FROM AR WHERE NMUNCP=? AND NSEQNC=?", "1", "12", "Alterado com Sucesso"},
    {"DespejoAlterar", "", continuar(8, {"optOperacao:0", "cmdAltrr"}), "frminvntagua", "txtqvazao", "5",
     nullptr, "SELECT QVAZAO FROM AGUA WHERE NMUNCP=? AND NSEQNC=? ORDER BY NPROCS", "100;2,8", "1005;2,8",
     "Alterado com Sucesso"},
    {"ParametroAlterar", "", continuar(8, {"optOperacao:1", "cmdAltrr"}), "frminvaguap", "txtqconcnbruta",
     "5", nullptr, "SELECT QCONCNBRUTA FROM AGUAPOLNT WHERE NMUNCP=? AND NSEQNC=?", "250", "2505",
     "Alterado com Sucesso"},
    {"TratamentoAlterar", "", continuar(8, {"optOperacao:2", "cmdAltrr"}), "frminvttrat", "TXTSREPTCTRATM",
     "R", nullptr, "SELECT SREPTCTRATM FROM AGUATRATM WHERE NMUNCP=? AND NSEQNC=?", "", "R",
     "Alterado com Sucesso"},
    // "Tanque de equalização", fifth of the sequence.
    {"TratamentoIncluir", "", continuar(8, {"optOperacao:2", "cmdInclr"}), "frminvttrat", "TXTNSEQNCTRATM",
     "",
     [](ui::Form* j) {
         ASSERT_EQ(tela::focado(), QStringLiteral("txtTrat"));
         tela::digitar(j, QStringLiteral("Tanque"));
         tela::tecla(j, Qt::Key_Down);
         tela::tecla(j, Qt::Key_Return);
         ASSERT_EQ(tela::focado(), QStringLiteral("TXTNSEQNCTRATM"));
         tela::digitar(j, QStringLiteral("5"));
         tela::tecla(j, Qt::Key_Tab);
     },
     "SELECT NSEQNCTRATM FROM AGUATRATM WHERE NMUNCP=? AND NSEQNC=? ORDER BY NSEQNCTRATM", "2", "2;5",
     "Incluído com Sucesso. Deseja incluir mais?"},
    {"EntregaAlterar", "", continuar(9, {"cmdAlterar"}), "frmEntrg", "txtDNOME", " Paula", nullptr,
     "SELECT DNOME FROM ENTRG WHERE NMUNCP=? AND NSEQNC=?", "Ana", "Ana Paula", "Alterado com Sucesso."},
};

// How the other window comes to the front: by the menu, or by the menu and then a click on it
// (the entry window clicked between and after), or a message box of the program over the entry
// window, answered with Enter.
enum class Vinda { MenuArquivo, MenuArquivoEOutraJanela, Caixa };

const char* sufixo(Vinda v) {
    switch (v) {
    case Vinda::MenuArquivo:
        return "_Arquivo";
    case Vinda::MenuArquivoEOutraJanela:
        return "_OutraJanela";
    case Vinda::Caixa:
        return "_Caixa";
    }
    return "";
}

// A box the program shows over the windows while the user works.
const QString kAviso = QStringLiteral("Aviso do programa.");

struct Param {
    Caso caso;
    Vinda vinda;
};
void PrintTo(const Param& p, std::ostream* os) {
    *os << p.caso.nome << sufixo(p.vinda);
}

// The values the query gives, one a row.
QStringList armazenado(const char* consulta) {
    QStringList v;
    dao::Recordset rs = gBanco->OpenRecordset(QString::fromUtf8(consulta), {tela::kN, tela::kS});
    for (; !rs.EOF_(); rs.MoveNext())
        v << rs.Fields(0).toString();
    return v;
}

// The window's "&Fechar" (the delivery names it cmdContinuar).
QAbstractButton* fechar(const ui::Form* janela) {
    for (const char* nome : {"cmdfechar", "cmdfechr", "cmdContinuar"})
        if (QAbstractButton* b = botao(janela, QLatin1String(nome))) return b;
    return nullptr;
}

class Reativada : public tela::MemorialNaMoldura, public ::testing::WithParamInterface<Param> {};

TEST_P(Reativada, KeepsThePendingChangeForOkAndFecharKeepsIt) {
    const Caso& c = GetParam().caso;
    const QString nome = QString::fromUtf8(c.nome) + QString::fromLatin1(sufixo(GetParam().vinda));
    for (const QString& sql : QString::fromUtf8(c.preparo).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        gBanco->Execute(sql, {}, dao::dbFailOnError);
    tela::TecladoDoServidor teclado;
    tela::CaixasNaTela caixas;
    ASSERT_NE(tela::chegar(c.passos, QLatin1String(c.janela)), nullptr);
    ui::Form* janela = tela::ativa(QLatin1String(c.janela));
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(armazenado(c.consulta), QString::fromUtf8(c.antes).split(QLatin1Char(';')));
    QAbstractButton* ok = botao(janela, QStringLiteral("cmdOk"));
    QAbstractButton* fecha = fechar(janela);
    ASSERT_TRUE(ok && fecha);

    if (c.incluir) {
        ASSERT_NO_FATAL_FAILURE(c.incluir(janela));
    } else {
        ASSERT_NO_FATAL_FAILURE(acrescentar(janela, c.campo, QString::fromUtf8(c.texto)));
    }
    ASSERT_TRUE(ok->isEnabled()) << "the change was not taken; focus on " << tela::focado().toStdString();
    ASSERT_FALSE(fecha->isEnabled());
    fotografar(nome + QStringLiteral("_1_mudada"));

    if (GetParam().vinda == Vinda::Caixa) {
        QTimer::singleShot(0, [] { ui::MsgBox(kAviso, ui::vbOKOnly | ui::vbInformation, QStringLiteral("VTQ")); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return caixas.textos.contains(kAviso); }, tela::prazo(10000)))
            << "no box";
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, tela::prazo(10000)));
        // The window manager gives the frame back its activation (and Qt its focus) before the
        // user clicks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return moldura->isActiveWindow(); }, tela::prazo(10000)));
        tela::emDia();
        tela::eventos();
        fotografar(nome + QStringLiteral("_2_caixa"));
        ASSERT_NO_FATAL_FAILURE(voltar(janela, c.campo));
    } else {
        ASSERT_NO_FATAL_FAILURE(menuArquivo(moldura));
        // The chooser covers the entry window: the user drags it down, out of the way, and clicks
        // the box again.
        ui::Form* seletor = ui::Forms::loaded(QStringLiteral("frmVTQ"));
        ASSERT_NO_FATAL_FAILURE(arrastar(seletor, QPoint(0, 450)));
        fotografar(nome + QStringLiteral("_2_seletor"));
        ASSERT_NO_FATAL_FAILURE(voltar(janela, c.campo));
    }
    if (GetParam().vinda == Vinda::MenuArquivoEOutraJanela) {
        ui::Form* seletor = ui::Forms::loaded(QStringLiteral("frmVTQ"));
        ASSERT_NO_FATAL_FAILURE(clicarJanela(seletor));
        fotografar(nome + QStringLiteral("_2b_seletor_clicado"));
        ASSERT_NO_FATAL_FAILURE(voltar(janela, c.campo));
    }
    tela::tecla(janela, Qt::Key_Tab);
    fotografar(nome + QStringLiteral("_3_de_volta"));
    EXPECT_TRUE(ok->isEnabled()) << "focus on " << tela::focado().toStdString();
    EXPECT_FALSE(fecha->isEnabled());
    // "&Fechar" leaves nothing: the window stays with its change.
    ASSERT_NO_FATAL_FAILURE(tela::servidor::clicar(fecha));
    tela::emDia();
    tela::eventos();
    ASSERT_TRUE(ui::Forms::isLoaded(QLatin1String(c.janela))) << "\"Fechar\" closed the window";
    ASSERT_EQ(ui::Forms::activeChild(), janela);
    EXPECT_EQ(armazenado(c.consulta), QString::fromUtf8(c.antes).split(QLatin1Char(';')));

    // "&Ok" stores it.
    ASSERT_NO_FATAL_FAILURE(tela::servidor::clicar(ok));
    (void)QTest::qWaitFor([&] { return caixas.textos.contains(QString::fromUtf8(c.salvo)); },
                          tela::prazo(10000));
    tela::emDia();
    tela::eventos();
    EXPECT_EQ(armazenado(c.consulta), QString::fromUtf8(c.depois).split(QLatin1Char(';')));
    QStringList vistas = caixas.textos;
    vistas.removeAll(kDisquete);
    vistas.removeAll(kAviso);
    EXPECT_EQ(vistas, QStringList{QString::fromUtf8(c.salvo)});
}

QList<Param> params() {
    QList<Param> l;
    for (const Caso& c : kCasos)
        for (Vinda v : {Vinda::MenuArquivo, Vinda::MenuArquivoEOutraJanela, Vinda::Caixa})
            l << Param{c, v};
    return l;
}

INSTANTIATE_TEST_SUITE_P(Janelas, Reativada, ::testing::ValuesIn(params()),
                         [](const ::testing::TestParamInfo<Param>& i) {
                             return std::string(i.param.caso.nome) + sufixo(i.param.vinda);
                         });

// ---------------------------------------------------------------- the request window

using SolicitacaoReativada = tela::MemorialNaMoldura;

// The chooser, Alt+A: the request window opened to alter its memorial, "Estrut" typed over the
// hint of its search box. The chooser brought by "Arquivo" and dragged aside, a click on the search
// box: it still holds "Estrut", and "Buscar" lists the activity it names.
TEST_F(SolicitacaoReativada, KeepsWhatIsTypedInItsSearchBox) {
    tela::TecladoDoServidor teclado;
    tela::CaixasNaTela caixas;
    tela::tecla(moldura, Qt::Key_A, Qt::AltModifier);
    auto* w = qobject_cast<frmObjtv*>(tela::ativa(QStringLiteral("frmObjtv")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->txtCNAEbusca->hasFocus(); }, tela::prazo(5000)));
    tela::digitar(moldura, QStringLiteral("Estrut"));
    ASSERT_EQ(w->txtCNAEbusca->text(), QStringLiteral("Estrut"));

    ASSERT_NO_FATAL_FAILURE(menuArquivo(moldura));
    ASSERT_NO_FATAL_FAILURE(arrastar(ui::Forms::loaded(QStringLiteral("frmVTQ")), QPoint(0, 450)));
    ASSERT_NO_FATAL_FAILURE(voltar(w, "txtCNAEbusca"));
    fotografar(QStringLiteral("Solicitacao_de_volta"));
    EXPECT_EQ(w->txtCNAEbusca->text(), QStringLiteral("Estrut"));

    tela::tecla(moldura, Qt::Key_Tab);
    ASSERT_EQ(tela::focado(), QStringLiteral("cmdBusca"));
    tela::tecla(moldura, Qt::Key_Space);
    (void)QTest::qWaitFor([&] { return w->cmbCNAEbusca->ListCount() > 0; }, tela::prazo(5000));
    QStringList achadas;
    for (int i = 0; i < w->cmbCNAEbusca->ListCount(); ++i)
        achadas << w->cmbCNAEbusca->List(i);
    EXPECT_EQ(achadas, QStringList{QStringLiteral("Fabricação de estruturas pré-moldadas de concreto")});
    caixas.textos.removeAll(kDisquete);
    EXPECT_EQ(caixas.textos, QStringList());
}

} // namespace
} // namespace reativacaotest
