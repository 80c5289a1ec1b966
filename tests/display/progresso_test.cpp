// Long work under the window manager, the program run as its user runs it: "Importação do
// Memorial" of a folder of large transfer files draws its progress window, with its words and a
// bar that moves through each file, and answers the window manager's pings all along; the import
// dialog closed meanwhile through the window manager closes once the import has ended, and the
// import is whole. "Geração do Disquete" of a memorial as large as a transfer file may be answers
// the pings while it writes the file.
#include "platform/dao.h"
#include "tests/display/programa.h"
#include "tests/display/x11.h"
#include "tests/menu/memoriais.h"
#include "tests/support/outro_programa.h"
#include "tests/support/program_folder.h"
#include "transfer/exportacao.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace progressotest {
namespace {

constexpr int kArquivos = 8; // transfer files in the folder
// Raw materials and products of each one's memorial: an ordinary build imports them in a few
// seconds, long enough for the bar to be grabbed at many places in each file. A slower build (the
// run's scale) is given fewer, so that its import still ends well within the case's time limit on
// a busy machine.
inline int itens() {
    return 60000 / tela::escala();
}
constexpr int kN = 700, kS = 15;
const QString kMenu = QStringLiteral("VTQ - Dossivar");
const QString kDialogo = QStringLiteral("Cadastro das Empresas Selecionadas");
const QString kProgresso = QStringLiteral("Importando Dados...");

// The memorial of itens() items exported once, then written as kArquivos files, each under a
// municipality of its own (each row line's first value is its municipality).
void escreverArquivos(const QString& pasta) {
    QTemporaryDir trabalho;
    const QString arquivo = QDir(trabalho.path()).filePath(QStringLiteral("VTQ.MDB"));
    ASSERT_TRUE(QFile::copy(testsupport::templateDatabase(), arquivo));
    QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
    auto banco = dao::Database::Open(arquivo);
    testsupport::Memoriais db(banco);
    db.comMuitosItens(kN, kS, itens());
    // The renewal of a new establishment, whose registration number the request window does not
    // check.
    db.exec(QStringLiteral("UPDATE EMPRSQUEST SET DOBJTO = 'RENOVAÇÃO', NESTBLNOVO = 1 WHERE NMUNCP = ?"), {kN});
    const QByteArray conteudo = transfer::Conteudo_Arquivo(*banco, kN, kS);
    banco->Close();
    for (int i = 0; i < kArquivos; ++i) {
        QByteArray bytes = conteudo;
        bytes.replace(QByteArray("\r\n") + QByteArray::number(kN) + "\xac",
                      QByteArray("\r\n") + QByteArray::number(kN + i) + "\xac");
        QFile f(QDir(pasta).filePath(QStringLiteral("VTQ_1_5_Grande_%1.txt").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
}

// What a grab of the progress window shows: whether its words are drawn (dark strokes on the
// window's plain face, the face plain between the words and the bar), and how much of the bar
// is filled (its middle row, in the highlight's blue).
struct Quadro {
    bool palavras = false;
    double barra = 0;
};

Quadro ler(const QImage& janela) {
    Quadro q;
    // The words (Label1) and the bar (pBar1) where the window draws them, in pixels.
    const QRect palavras(16, 10, 288, 20), entre(16, 32, 288, 4), barra(18, 38, 284, 20);
    const QColor face = janela.pixelColor(4, janela.height() - 4);
    int escuros = 0;
    for (int y = palavras.top(); y <= palavras.bottom(); ++y)
        for (int x = palavras.left(); x <= palavras.right(); ++x)
            if (qGray(janela.pixel(x, y)) < 100) ++escuros;
    bool plano = true;
    for (int y = entre.top(); y <= entre.bottom(); ++y)
        for (int x = entre.left(); x <= entre.right(); ++x)
            plano = plano && janela.pixelColor(x, y) == face;
    q.palavras = escuros > 60 && plano;
    // The filled part ends at the last blue pixel of the bar's middle row.
    int fim = barra.left() - 1;
    const int meio = barra.center().y();
    for (int x = barra.left(); x <= barra.right(); ++x) {
        const QColor c = janela.pixelColor(x, meio);
        if (c.blue() - c.red() > 60) fim = x;
    }
    q.barra = double(fim - barra.left() + 1) / barra.width();
    return q;
}

class TrabalhoLongoNaTela : public tela::ProgramaEmExecucao<> {
  protected:
    int memoriais() {
        auto banco = dao::Database::Open(pasta.databasePath());
        dao::Recordset rs = banco->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM EMPRS"));
        const int n = int(rs.Fields(0).toLongLong());
        rs.Close();
        banco->Close();
        return n;
    }
};

TEST_F(TrabalhoLongoNaTela, TheProgressWindowIsDrawnMovesThroughEachFileAndAnswersTheWindowManager) {
    tela::ConexaoX x;
    ASSERT_TRUE(x.ok());
    QTemporaryDir arquivos;
    ASSERT_NO_FATAL_FAILURE(escreverArquivos(arquivos.path()));
    // The folder lists open on the program's current folder: the files' own.
    vtq.setWorkingDirectory(arquivos.path());
    ASSERT_NO_FATAL_FAILURE(iniciar());
    const QString menu = janela(kMenu);
    ASSERT_FALSE(menu.isEmpty());
    ASSERT_GE(x.ping(menu.toUInt(), tela::prazoDoPing()), 0) << "the ping of an idle window went unanswered";

    // "Importação do Memorial", "Procurar TXTs", "Abrir", "Importar", and "Sim" to go on.
    ASSERT_TRUE(clicar(menu, QStringLiteral("lblImprt")));
    const QString dialogo = janela(kDialogo);
    ASSERT_FALSE(dialogo.isEmpty());
    ASSERT_TRUE(clicar(dialogo, QStringLiteral("cmdProcr")));
    const QString pastas = janela(QStringLiteral("Importação dos Dados"));
    ASSERT_FALSE(pastas.isEmpty());
    tela::guardarTela(QStringLiteral("pastas"));
    ASSERT_TRUE(clicar(pastas, QStringLiteral("cmdProcr")));
    const bool fechou = QTest::qWaitFor(
        [&] { return aberta(QStringLiteral("Importação dos Dados")).isEmpty(); }, tela::prazo(10000));
    tela::guardarTela(QStringLiteral("abrir"));
    ASSERT_TRUE(fechou);
    // "Importar" takes a click once the files found are listed.
    ASSERT_TRUE(clicar(dialogo, QStringLiteral("cmdImprt")));
    const QString pergunta = janela(QStringLiteral("Importação"));
    ASSERT_FALSE(pergunta.isEmpty());
    teclar(pergunta, QStringLiteral("Return"));

    // While the files are imported: the window manager's ping answered, the window grabbed.
    const QString progresso = janela(kProgresso);
    ASSERT_FALSE(progresso.isEmpty()) << "the progress window never came";
    const QString telas = qEnvironmentVariable("VTQ_TELAS"); // a folder to keep the grabs in
    QList<Quadro> quadros;
    QList<int> respostas;
    bool fechamentoPedido = false;
    QElapsedTimer relogio;
    relogio.start();
    const auto trabalhando = [&] { return x.mapeada(progresso.toUInt()); };
    // Grabbed until the import ends: how far the bar gets depends on how far the import got, so
    // the grabs stop early only when the import is held hung.
    const QDeadlineTimer limite(tela::prazo(200000));
    while (trabalhando()) {
        ASSERT_FALSE(limite.hasExpired())
            << "the import never ended; the bar read " << (quadros.isEmpty() ? 0 : quadros.last().barra);
        const int ms = x.ping(progresso.toUInt(), tela::prazoDoPing());
        if (!trabalhando()) break;
        const QRect r = x.retangulo(progresso.toUInt());
        const QImage imagem =
            QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
        if (!telas.isEmpty())
            imagem.save(QDir(telas).filePath(QStringLiteral("importando-%1.png").arg(quadros.size() + 1, 3, 10,
                                                                                         QLatin1Char('0'))));
        if (!trabalhando()) break;
        quadros << ler(imagem);
        respostas << ms;
        ASSERT_GE(ms, 0) << "no answer to the window manager's ping in " << tela::prazoDoPing() << " ms, "
                         << relogio.elapsed() << " ms into the import; the window "
                         << (quadros.last().palavras ? "showed" : "lacked") << " its words";
        // Once the bar has moved, the dialog is closed through the window manager, which pings it.
        if (!fechamentoPedido && quadros.last().palavras && quadros.last().barra > 0) {
            x.pedirFechamento(dialogo.toUInt());
            fechamentoPedido = true;
        }
        // The pace of the grabs while the import runs (its end is what the loop waits for).
        QTest::qWait(20);
    }
    tela::guardarTela(QStringLiteral("depois"));
    ASSERT_TRUE(fechamentoPedido) << "the bar never moved";

    // Every grab shows the words; the bar only moves on, and through each file, not only from one
    // file to the next (more positions than the files' ends and middles). The grabs that fall
    // between the window's mapping and its first paint (on a busy machine, more than one) show no
    // bar of the window: from its first paint on, every grab shows the words.
    QStringList vistos;
    for (const Quadro& q : quadros)
        vistos << QStringLiteral("%1%2").arg(q.palavras ? "" : "(sem palavras) ").arg(q.barra, 0, 'f', 2);
    const std::string relato = vistos.join(QStringLiteral(", ")).toStdString();
    EXPECT_GE(quadros.size(), 5) << relato;
    const auto desenhada =
        std::find_if(quadros.cbegin(), quadros.cend(), [](const Quadro& q) { return q.palavras; });
    ASSERT_NE(desenhada, quadros.cend()) << "the window was never drawn: " << relato;
    EXPECT_TRUE(std::all_of(desenhada, quadros.cend(), [](const Quadro& q) { return q.palavras; })) << relato;
    QList<double> posicoes;
    for (auto q = desenhada; q != quadros.cend(); ++q)
        if (posicoes.isEmpty() || q->barra != posicoes.last()) posicoes << q->barra;
    EXPECT_TRUE(std::is_sorted(posicoes.cbegin(), posicoes.cend())) << relato;
    EXPECT_GT(posicoes.size(), 2 * kArquivos + 1) << relato;

    // The import ends whole: its box, then the dialog closed as asked, every memorial imported.
    const QString concluida = janela(QStringLiteral("VTQ"));
    ASSERT_FALSE(concluida.isEmpty());
    teclar(concluida, QStringLiteral("Return"));
    const bool fechado = QTest::qWaitFor([&] { return aberta(kDialogo).isEmpty(); }, tela::prazo(10000));
    tela::guardarTela(QStringLiteral("final"));
    EXPECT_TRUE(fechado)
        << "the dialog closed during the import is still open";
    EXPECT_EQ(memoriais(), kArquivos);
    // The main menu is given back: Alt+F4 on it ends the program.
    EXPECT_TRUE(encerrarPeloMenu(menu));
}

TEST_F(TrabalhoLongoNaTela, TheExportOfALargeMemorialAnswersTheWindowManagerWhileItMakesTheFile) {
    tela::ConexaoX x;
    ASSERT_TRUE(x.ok());
    {
        auto banco = dao::Database::Open(pasta.databasePath());
        testsupport::Memoriais db(banco);
        dao::DBEngine().BeginTrans();
        db.emTodasAsSecoes(kN, kS, QStringLiteral("Grande Indústria S/A"));
        auto ins = banco->Prepare(QStringLiteral(
            "INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
            "QMATRIPRIMA, CUNIDDMEDDA) VALUES (?,?,?,?,?,?,?,?)"));
        for (int i = 0; i < 90000; ++i)
            ins->Execute({kN, kS, QDate(2024, 3, 15), 30000000 + i / 2, QString(QLatin1Char(i % 2 ? 'P' : 'M')),
                          QStringLiteral("Item número %1 da lista").arg(i), 1234.5 + i, 2103});
        ins.reset();
        dao::DBEngine().CommitTrans();
        banco->Close();
    }
    // The export's folder list opens on the program's current folder.
    QTemporaryDir saida;
    vtq.setWorkingDirectory(saida.path());
    ASSERT_NO_FATAL_FAILURE(iniciar());
    const QString menu = janela(kMenu);
    ASSERT_FALSE(menu.isEmpty());
    // "Geração do Disquete", the memorial's "OK" on the list, then "Exportar" on the export panel.
    ASSERT_TRUE(clicar(menu, QStringLiteral("Label12")));
    ASSERT_TRUE(clicar(menu, QStringLiteral("Command2")));
    ASSERT_FALSE(esperarControle(menu, QStringLiteral("cmdExportar")).lugar.isEmpty());
    tela::guardarTela(QStringLiteral("exportar"));
    ASSERT_TRUE(clicar(menu, QStringLiteral("cmdExportar")));

    // Until the program says the export is done: the menu's pings answered, its bar grabbed.
    const QRect menuNaTela = x.retangulo(menu.toUInt());
    const QRect barra(menuNaTela.x() + 219, menuNaTela.y() + 352, 464, 16);
    QList<int> respostas;
    QList<int> cheias;
    QElapsedTimer relogio;
    relogio.start();
    const auto terminada = [&] { return !aberta(QStringLiteral("VTQ")).isEmpty(); };
    while (!terminada() && relogio.elapsed() < tela::prazo(180000)) {
        const QImage imagem =
            QGuiApplication::primaryScreen()->grabWindow(0, barra.x(), barra.y(), barra.width(), barra.height()).toImage();
        int fim = -1;
        for (int xb = 0; xb < imagem.width(); ++xb) {
            const QColor c = imagem.pixelColor(xb, imagem.height() / 2);
            if (c.blue() - c.red() > 60) fim = xb;
        }
        cheias << fim + 1;
        respostas << x.ping(menu.toUInt(), tela::prazoDoPing());
    }
    tela::guardarTela(QStringLiteral("exportado"));
    std::string relato;
    for (qsizetype i = 0; i < respostas.size(); ++i)
        relato += std::to_string(respostas[i]) + " ms (bar " + std::to_string(cheias[i]) + " px) ";
    ASSERT_TRUE(terminada()) << "the export never ended: " << relato;
    // The pings answered while the file was made (a program that lets no event in answers one, once
    // it is done; how soon they are answered is measured in the benchmarks), and the bar moving on.
    EXPECT_GE(respostas.size(), 3) << relato;
    EXPECT_EQ(respostas.count(-1), 0) << "pings unanswered in " << tela::prazoDoPing() << " ms: " << relato;
    EXPECT_TRUE(std::is_sorted(cheias.cbegin(), cheias.cend())) << relato;
    EXPECT_GT(cheias.last(), 0) << relato;
    const QStringList arquivos = QDir(saida.path()).entryList({QStringLiteral("VTQ_*.txt")}, QDir::Files);
    EXPECT_EQ(arquivos.size(), 1);
}

// "Exportar" clicked while another program holds the database: while the program waits for it,
// the menu says so at its foot and answers the window manager's pings; once the other program lets
// go the export is done.
TEST_F(TrabalhoLongoNaTela, AWaitForAnotherProgramAtTheDatabaseSaysSoAndAnswersTheWindowManager) {
    tela::ConexaoX x;
    ASSERT_TRUE(x.ok());
    {
        auto banco = dao::Database::Open(pasta.databasePath());
        testsupport::Memoriais db(banco);
        db.emTodasAsSecoes(kN, kS, QStringLiteral("Grande Indústria S/A"));
        banco->Close();
    }
    QTemporaryDir saida;
    vtq.setWorkingDirectory(saida.path());
    ASSERT_NO_FATAL_FAILURE(iniciar());
    const QString menu = janela(kMenu);
    ASSERT_FALSE(menu.isEmpty());
    // "Geração do Disquete", the memorial's "OK" on the list; once the export panel is there, the
    // other program takes the database and "Exportar" is clicked.
    ASSERT_TRUE(clicar(menu, QStringLiteral("Label12")));
    ASSERT_TRUE(clicar(menu, QStringLiteral("Command2")));
    ASSERT_FALSE(esperarControle(menu, QStringLiteral("cmdExportar")).lugar.isEmpty());
    testsupport::OutroPrograma outro(pasta.databasePath(), testsupport::OutroPrograma::Gravando);
    ASSERT_TRUE(outro.segura());
    ASSERT_TRUE(clicar(menu, QStringLiteral("cmdExportar")));

    // The note at the menu's foot, shown while the program waits (the program tells it, between
    // two steps of its wait).
    EXPECT_FALSE(esperarControle(menu, QStringLiteral("lblAguardandoBanco"), tela::Para::Ver,
                                 QStringLiteral("Aguardando o outro programa"))
                     .lugar.isEmpty())
        << "the menu did not say that it waits";
    EXPECT_NE(x.ping(menu.toUInt(), tela::prazoDoPing()), -1);
    tela::guardarTela(QStringLiteral("aguardando"));
    EXPECT_TRUE(aberta(QStringLiteral("VTQ")).isEmpty()) << "a box opened while the other program held the database";
    EXPECT_TRUE(outro.liberar());

    const QDeadlineTimer fim(tela::prazo(60000));
    while (aberta(QStringLiteral("VTQ")).isEmpty() && !fim.hasExpired())
        QTest::qWait(50);
    tela::guardarTela(QStringLiteral("exportado"));
    const QStringList arquivos = QDir(saida.path()).entryList({QStringLiteral("VTQ_*.txt")}, QDir::Files);
    EXPECT_EQ(arquivos.size(), 1);
}

} // namespace
} // namespace progressotest
