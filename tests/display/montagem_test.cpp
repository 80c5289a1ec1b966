// The printed memorial's page making under the window manager, the program run as its user runs
// it and printing to a print server of the test's own: "Impressão" → OK on a memorial of thousands
// of raw materials, products and machines (hundreds of pages). While the pages are made the print
// window is drawn, its progress in the bottom bar moves on, and it answers the window manager's
// pings all along; keys and clicks given meanwhile (one where "Imprimir " will be) start nothing
// afterwards: no print job, no window. Closed meanwhile through the window manager, the window
// stops making its pages and goes.
#include "platform/dao.h"
#include "tests/display/programa.h"
#include "tests/display/x11.h"
#include "tests/menu/memoriais.h"
#include "tests/support/program_folder.h"
#include "tests/support/servidor_impressao.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <algorithm>

namespace montagemtest {
namespace {

constexpr int kN = 100, kS = 1;
constexpr int kMaterias = 12000, kProdutos = 12000, kMaquinas = 6000; // 46, 46 and 45 rows a page
// The memorial's printout has at least this many pages: a window that stops before it has written
// them all stopped before its pages were made.
constexpr int kPaginas = 500;
const QString kMenu = QStringLiteral("VTQ - Dossivar");
const QString kImpressao = QStringLiteral("Impressão do Dossivar - VTQ");
const QString kGerenciador = QStringLiteral("Gerenciador de impressão ");

// Where the print window draws, in pixels of its inside (w × h), as its layout places it (15
// twips a pixel): the bottom bar (600 twips high) with "Opções de impressão" at 120 twips, the
// progress of the page making from 2220 to 7720 (where the page buttons stand once the pages are
// made) and, once they are made, "N° de Pag.:" and the page count from 9240 on; "Imprimir Somente
// esta página" at 2220 in the bar; the options frame (320 × 393 pixels) centred, its "Imprimir " at
// 240, 5280 twips.
struct Lugares {
    explicit Lugares(QSize janela) : w(janela.width()), h(janela.height()) {}
    int w, h;
    QRect barra() const { return QRect(0, h - 40, w, 40); }
    QRect opcoes() const { return QRect(8, h - 40, 133, 40); }
    QRect progresso() const { return QRect(148, h - 28, 514 - 148, 17); }
    QRect contagem() const { return QRect(616, h - 28, w - 616 - 16, 17); }
    // The page shown, above the options frame.
    QRect paginas() const { return QRect(8, 8, w - 24, h / 2 - 393 / 2 - 16); }
    QPoint imprimir() const {
        return QPoint((w * 15 / 2 - 2400 + 240 + 650) / 15, (h * 15 / 2 - 2950 + 5280 + 210) / 15);
    }
    QPoint somenteEsta() const { return QPoint((2220 + 1350) / 15, h - 40 + (90 + 210) / 15); }
};

// The pixels of the area darker than `limite` (in grey).
int escuros(const QImage& imagem, const QRect& area, int limite = 100) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(imagem.pixel(x, y)) < limite) ++n;
    return n;
}

// What a grab of the print window shows: whether it is drawn (its bottom bar on the window's
// face, its buttons drawn on it, enabled or not: not black nor blank), whether the bar shows the
// progress of the page making (dark words where it stands, none where the page count is), whether
// the window is enabled (the words of "Opções de impressão" dark), and the areas of the progress
// and of the page shown.
struct Quadro {
    bool desenhada = false;
    bool montando = false;
    bool habilitada = false;
    QImage progresso;
    QImage paginas;
};

Quadro ler(const QImage& janela) {
    const Lugares l(janela.size());
    Quadro q;
    const QRect barra = l.barra();
    const QColor face = janela.pixelColor(barra.center().x(), barra.bottom() - 4);
    q.desenhada =
        qGray(face.rgb()) > 150 &&
        escuros(janela, QRect(barra.left(), barra.top(), 600, barra.height()), qGray(face.rgb()) - 30) > 500;
    q.montando = q.desenhada && escuros(janela, l.progresso()) > 20 && escuros(janela, l.contagem()) < 5;
    q.habilitada = q.desenhada && escuros(janela, l.opcoes()) > 40;
    q.progresso = janela.copy(l.progresso());
    q.paginas = janela.copy(l.paginas());
    return q;
}

class MontagemNaTela : public tela::ProgramaEmExecucao<> {
  protected:
    void SetUp() override {
        if (!servidor.falta().isEmpty()) GTEST_SKIP() << servidor.falta().toStdString();
        auto banco = dao::Database::Open(pasta.databasePath());
        testsupport::Memoriais m(banco);
        m.emTodasAsSecoes(kN, kS, QStringLiteral("Grande Indústria S/A"));
        const QDate d(2024, 3, 15);
        dao::DBEngine().BeginTrans();
        auto materia = banco->Prepare(QStringLiteral("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, "
                                                     "CMATRIPRIMA, IMATRIPRIMAPRODT, QMATRIPRIMA, "
                                                     "CUNIDDMEDDA) VALUES (?,?,?,?,?,?,2103)"));
        for (int i = 0; i < kMaterias + kProdutos; ++i)
            materia->Execute(
                {kN, kS, d, 30000000 + i, QString(QLatin1Char(i < kMaterias ? 'M' : 'P')), 10.5 + i});
        materia.reset();
        // Their codes in the materials' dictionary, as in a dictionary of thousands of entries.
        m.exec(QStringLiteral("INSERT INTO DICNRMATRIPRIMA (CMATRIPRIMA, DMATRIPRIMA) SELECT CMATRIPRIMA, "
                              "'Material de exemplo' FROM MATRIPRIMAPRODT WHERE CMATRIPRIMA >= 30000000"),
               {});
        auto maquina = banco->Prepare(QStringLiteral(
            "INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, QPOTNC, "
            "CUNIDDMEDDA, "
            "CUNIDDMEDDA1, DLOCALRESMD, ISITCA) VALUES (?,?,?,101001,?,2,15,3401,3406,'Galpão','')"));
        for (int i = 2; i <= kMaquinas + 1; ++i)
            maquina->Execute({kN, kS, d, i});
        maquina.reset();
        dao::DBEngine().CommitTrans();
        banco->Close();
    }

    // The program run, then its print window opened, which makes its pages as it opens.
    void abrirNaTela(QString& impressao) {
        ASSERT_NO_FATAL_FAILURE(iniciar());
        impressao = abrirImpressao();
        ASSERT_FALSE(impressao.isEmpty()) << "the print window never came";
    }
    // "Impressão", then the memorial's "OK": the print window, which makes its pages as it opens.
    QString abrirImpressao() {
        const QString menu = janela(kMenu);
        if (menu.isEmpty()) return {};
        if (!clicar(menu, QStringLiteral("lblImpressao")) || !clicar(menu, QStringLiteral("Command2"))) return {};
        return janela(kImpressao);
    }
    static QImage capturar(tela::ConexaoX& x, quint32 janela) {
        const QRect r = x.retangulo(janela);
        return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
    }
    // The pages the program has written so far (their files, in its temporary folder).
    int paginasEscritas() {
        int n = 0;
        QDirIterator it(servidor.temporaria(), {QStringLiteral("~tmp*.html")}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            it.next(), ++n;
        return n;
    }

    testsupport::ServidorImpressao servidor;
};

TEST_F(MontagemNaTela, ThePagesAreMadeDrawnAnsweringTheWindowManagerAndDroppingTheInputGivenMeanwhile) {
    tela::ConexaoX x;
    ASSERT_TRUE(x.ok());
    QString impressao;
    ASSERT_NO_FATAL_FAILURE(abrirNaTela(impressao));
    const quint32 id = impressao.toUInt();

    // Until the window shows its pages made: its pings answered, the window grabbed; a while in,
    // keys and clicks given to it, one where "Imprimir " will be.
    const QString telas = qEnvironmentVariable("VTQ_TELAS"); // a folder to keep the grabs in
    QList<Quadro> quadros;
    QList<int> respostas;
    std::string relato; // each grab: when, the ping's answer, what the window showed
    int dadas = -1;     // the grabs before the input was given
    Quadro pronta;
    QImage anterior;   // the last grab
    QImage carregando; // the pages' area as first drawn: the loading page
    QList<QImage> imagens;
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < tela::prazo(120000)) {
        const int ms = x.ping(id, tela::prazoDoPing());
        const QImage imagem = capturar(x, id);
        const Quadro q = ler(imagem);
        if (!telas.isEmpty()) imagens << imagem; // saved afterwards, not to slow the grabs down
        if (q.desenhada && carregando.isNull()) carregando = q.paginas;
        // Made, the window is enabled, with its page count where the progress was (made before the
        // input could be given: the test cannot judge it, and says so below).
        const auto montando = [](const Quadro& m) { return m.montando; };
        if (q.habilitada && !q.montando && (dadas >= 0 || std::any_of(quadros.cbegin(), quadros.cend(), montando))) {
            pronta = q;
            break;
        }
        quadros << q;
        respostas << ms;
        relato += std::to_string(relogio.elapsed()) + " ms: " +
                  (ms < 0 ? std::string("no answer") : "answered in " + std::to_string(ms) + " ms") + ", " +
                  (q.montando    ? "progress"
                   : q.desenhada ? "no progress"
                                 : "undrawn") +
                  (imagem == anterior ? ", the same as the last grab" : "") + "\n";
        anterior = imagem;
        // Given once three grabs have shown the progress and the window shows it still: the pages
        // are being made.
        if (dadas < 0 && std::count_if(quadros.cbegin(), quadros.cend(), montando) > 2 &&
            mostra(impressao, QStringLiteral("lmontagem"), QStringLiteral("Montando"))) {
            dadas = int(quadros.size());
            relato += "(keys i, Return, Alt+S, Alt+I; clicks at \"Imprimir \" and \"Imprimir Somente esta "
                      "página\")\n";
            const Lugares l(imagem.size());
            ativar(impressao);
            xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("i"),
                     QStringLiteral("Return"), QStringLiteral("alt+s"), QStringLiteral("alt+i")});
            clicarEm(impressao, l.imprimir());
            clicarEm(impressao, l.somenteEsta());
        }
    }
    tela::guardarTela(QStringLiteral("montada"));
    const int escritas = paginasEscritas();
    for (qsizetype i = 0; i < imagens.size(); ++i)
        imagens[i].save(
            QDir(telas).filePath(QStringLiteral("montagem-%1.png").arg(i + 1, 3, 10, QLatin1Char('0'))));

    // Every ping answered; the window drawn from its first paint on, its progress shown at every
    // grab and moving on, before and after the input was given (how many grabs fit in the page
    // making depends on the machine's speed: only the progress's moving on is judged).
    ASSERT_FALSE(pronta.progresso.isNull()) << "the pages never showed made:\n" << relato;
    ASSERT_GE(dadas, 0) << "the pages were made before three grabs showed their progress:\n" << relato;
    EXPECT_NE(pronta.paginas, carregando) << "the loading page is still shown";
    EXPECT_GE(escritas, kPaginas) << "pages written";
    EXPECT_EQ(respostas.count(-1), 0)
        << "pings unanswered in " << tela::prazoDoPing() << " ms, of " << respostas.size() << ":\n"
        << relato;
    const auto desenhada =
        std::find_if(quadros.cbegin(), quadros.cend(), [](const Quadro& q) { return q.desenhada; });
    EXPECT_LE(desenhada - quadros.cbegin(), 1) << "grabs before the window was drawn:\n" << relato;
    EXPECT_TRUE(std::all_of(desenhada, quadros.cend(), [](const Quadro& q) { return q.montando; }))
        << "grabs without the progress:\n"
        << relato;
    QList<QImage> distintas;
    int depois = 0; // progress pictures new after the input
    for (qsizetype i = 0; i < quadros.size(); ++i)
        if (quadros[i].montando && !distintas.contains(quadros[i].progresso)) {
            distintas << quadros[i].progresso;
            if (i >= dadas) ++depois;
        }
    EXPECT_GE(distintas.size(), 2) << "the progress never moved on, in " << quadros.size() << " grabs:\n"
                                   << relato;
    EXPECT_GE(depois, 1) << "the progress never moved on after the input was given:\n" << relato;

    // Once the program has dealt with it, the input given meanwhile has started nothing: the print
    // window is the program's only window (no print manager, no box), and no job reached the server.
    ASSERT_TRUE(emDia(impressao));
    tela::guardarTela(QStringLiteral("depois"));
    EXPECT_EQ(janelasAbertas(), impressao) << "the program's windows";
    EXPECT_TRUE(aberta(kGerenciador).isEmpty()) << "the print manager is open";
    EXPECT_TRUE(servidor.trabalhos().isEmpty())
        << servidor.trabalhos().size() << " jobs reached the print server";
    // The place of the click is checked on a window left as it should be.
    if (HasFailure()) return;

    // The same click now starts the print: its place was "Imprimir ", which now takes it. Closed
    // through the window manager, the print manager cancels it.
    const QPoint ondeDadas = Lugares(x.retangulo(id).size()).imprimir();
    const tela::Controle imprimir = esperarControle(impressao, QStringLiteral("Command3"));
    ASSERT_TRUE(imprimir.lugar.contains(ondeDadas))
        << "the click given meanwhile at " << ondeDadas.x() << "," << ondeDadas.y() << " was not on \"Imprimir \"";
    clicarEm(impressao, ondeDadas);
    const QString gerenciador = janela(kGerenciador);
    tela::guardarTela(QStringLiteral("imprimir"));
    ASSERT_FALSE(gerenciador.isEmpty()) << "the click at \"Imprimir \" started no print";
    x.pedirFechamento(gerenciador.toUInt());
    EXPECT_TRUE(QTest::qWaitFor([&] { return aberta(kGerenciador).isEmpty(); }, tela::prazo(10000)));
}

// Closed through the window manager while its pages are made, the print window stops making them
// (before it has made them all) and goes; its pages are deleted, nothing is printed, the main menu
// is given back and the program goes on.
TEST_F(MontagemNaTela, ThePrintWindowClosedWhileItsPagesAreMadeStopsAndGoes) {
    tela::ConexaoX x;
    ASSERT_TRUE(x.ok());
    QString impressao;
    ASSERT_NO_FATAL_FAILURE(abrirNaTela(impressao));
    const quint32 id = impressao.toUInt();
    // Asked once the window shows the progress of its page making.
    EXPECT_FALSE(
        esperarControle(impressao, QStringLiteral("lmontagem"), tela::Para::Ver, QStringLiteral("Montando")).lugar.isEmpty());
    const int aoPedir = paginasEscritas();
    x.pedirFechamento(id);
    QElapsedTimer relogio;
    relogio.start();
    int vistas = aoPedir; // the most pages seen written until the window went
    while (x.mapeada(id) && relogio.elapsed() < tela::prazo(60000))
        vistas = qMax(vistas, paginasEscritas());
    ASSERT_FALSE(x.mapeada(id)) << "the window never went";
    EXPECT_LT(vistas, kPaginas) << "the pages were all made: the close, asked at page " << aoPedir
                                << ", was not taken while they were made";
    EXPECT_TRUE(QTest::qWaitFor([&] { return paginasEscritas() == 0; }, tela::prazo(5000))) << "pages left";
    EXPECT_TRUE(servidor.trabalhos().isEmpty());
    const QString menu = janela(kMenu);
    tela::guardarTela(QStringLiteral("fechada"));
    ASSERT_FALSE(menu.isEmpty()) << "the main menu was not given back";
    EXPECT_EQ(janelasAbertas(), menu);
    // The program goes on: Alt+F4 on the menu ends it.
    EXPECT_TRUE(encerrarPeloMenu(menu));
}

} // namespace
} // namespace montagemtest
