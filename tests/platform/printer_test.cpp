// The printer (HTML page files on sheets, into a PDF here), the HTML view and the progress bar.
#include "platform/controls.h"
#include "platform/htmlview.h"
#include "platform/printer.h"
#include "platform/printserver.h"
#include "platform/system.h"
#include "platform/runtime.h"
#include "tests/support/child_process.h"
#include "tests/support/events.h"
#include "tests/support/prazo.h"
#include "tests/support/program_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QThread>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Impressora : public ::testing::Test {
  protected:
    void SetUp() override { sys::setPdfOutput(pdf()); }
    void TearDown() override { sys::setPdfOutput(QString()); }
    QString pdf() const { return QDir(dir.path()).filePath(QStringLiteral("saida.pdf")); }
    QString pagina(const QString& nome, const QString& html) {
        return testsupport::gravarPagina(dir.path(), nome, html);
    }
    static QString rodar(const QString& programa, const QStringList& args) {
        QProcess p;
        p.start(programa, args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    int folhas() const {
        for (const QString& l : rodar(QStringLiteral("pdfinfo"), {pdf()}).split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("Pages:"))) return l.mid(6).trimmed().toInt();
        return -1;
    }
    QString texto(int folha) const {
        return rodar(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(folha), QStringLiteral("-l"),
                                                   QString::number(folha), pdf(), QStringLiteral("-")});
    }
    QTemporaryDir dir;
};

TEST_F(Impressora, EachPageFileGoesOnOneSheetWithItsFooterAndATallPageIsScaledNotSplit) {
    QString longa = QStringLiteral("<html><body>");
    for (int i = 1; i <= 200; ++i) longa += QStringLiteral("<p>Linha %1 da página longa</p>").arg(i);
    longa += QStringLiteral("</body></html>");
    const QString a = pagina(QStringLiteral("a.html"), QStringLiteral("<html><body><h1>Primeira página</h1></body></html>"));
    const QString b = pagina(QStringLiteral("b.html"), longa);
    sys::HtmlPrintJob job;
    ASSERT_TRUE(job.begin());
    EXPECT_EQ(job.pdfFile(), pdf());
    const sys::PageMargins m{0.6, 0, 0.75, 0.75};
    job.printPage(a, QStringLiteral(" 1 / 2") + QString(11, QChar(0x00A0)), m);
    job.printPage(b, QString(), m);
    EXPECT_THROW(job.printPage(QDir(dir.path()).filePath(QStringLiteral("falta.html")), QString(), m), rt::RuntimeError);
    job.end();
    EXPECT_EQ(job.sheets(), 2);
    EXPECT_EQ(folhas(), 2);
    EXPECT_TRUE(texto(1).contains(QStringLiteral("Primeira página")));
    EXPECT_TRUE(texto(1).contains(QRegularExpression(QStringLiteral("\\b1\\s*/\\s*2\\b"))));
    const QString segunda = texto(2);
    EXPECT_TRUE(segunda.contains(QStringLiteral("Linha 1 da página longa")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("Linha 200 da página longa")));
    EXPECT_FALSE(segunda.contains(QRegularExpression(QStringLiteral("\\b1\\s*/\\s*2\\b"))));
}

// A word's box on a sheet, from the PDF (points): left, top, right, bottom.
QRectF caixaPalavra(const QString& bbox, const QString& palavra) {
    const QRegularExpression r(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">") +
        QRegularExpression::escape(palavra) + QStringLiteral("</word>"));
    const QRegularExpressionMatch m = r.match(bbox);
    if (!m.hasMatch()) return {};
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

// A PDF job on a disk that fills part-way (the process's file-size limit, in a child process):
// ending the job is the disk-full error and leaves no file, cut or provisional; with room, the
// whole PDF takes its name.
TEST_F(Impressora, APdfTheDiskCutsIsAnErrorAndLeavesNoFile) {
    QString longa = QStringLiteral("<html><body>");
    for (int i = 1; i <= 400; ++i) longa += QStringLiteral("<p>Linha %1 da página longa</p>").arg(i);
    const QString pagina1 = pagina(QStringLiteral("a.html"), longa + QStringLiteral("</body></html>"));
    for (const long long limite : {8192LL, -1LL}) {
        const QString achado = testsupport::executarEmFilho({limite, false}, [&] {
            sys::HtmlPrintJob job;
            if (!job.begin()) return QStringLiteral("o trabalho não começou");
            try {
                job.printPage(pagina1, QString(), {});
                job.end();
                return limite < 0 ? QString() : QStringLiteral("terminou sem erro");
            } catch (const rt::RuntimeError& e) {
                return e.number == rt::errDiskFull && limite >= 0 ? QString() : QStringLiteral("erro %1").arg(e.number);
            }
        });
        EXPECT_EQ(achado.toStdString(), "") << limite;
        const QStringList arquivos = QDir(dir.path()).entryList({QStringLiteral("saida*")}, QDir::Files);
        EXPECT_EQ(arquivos, limite < 0 ? QStringList{QStringLiteral("saida.pdf")} : QStringList()) << limite;
    }
    EXPECT_EQ(folhas(), 1);
}

// The provisional PDF printed beside the user's file, the print ended by a signal (SIGTERM as at
// logout, SIGHUP, SIGINT) or killed (SIGKILL): nothing is left beside the PDF, at once or, for a
// killed run, at the next print into that folder; the user's own files of similar names stay, and
// a link is removed, never followed.
TEST_F(Impressora, NothingOfAPrintEndedBySignalIsLeftBesideThePdf) {
    const QString um = pagina(QStringLiteral("um.html"), QStringLiteral("<p>Um</p>"));
    const auto provisorios = [this] {
        return QDir(dir.path()).entryList({QStringLiteral(".vtq-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    };
    for (const int sinal : {SIGTERM, SIGHUP, SIGINT, SIGKILL}) {
        SCOPED_TRACE(sinal);
        testsupport::executarEmFilho({}, [&] {
            sys::HtmlPrintJob job;
            if (!job.begin()) return QStringLiteral("o trabalho não começou");
            job.printPage(um, QString(), {});
            ::raise(sinal);
            return QStringLiteral("the signal did not end the print");
        });
        std::cout << "after signal " << sinal << ": " << provisorios().join(QLatin1Char(' ')).toStdString() << "\n";
        if (sinal != SIGKILL) {
            EXPECT_EQ(provisorios(), QStringList());
        }
    }
    // The killed run's file goes at the next print there; the user's files, and what a link names,
    // stay.
    const QString alvo = QDir(dir.path()).filePath(QStringLiteral("alvo.txt"));
    QFile(alvo).open(QIODevice::WriteOnly);
    pid_t morto = ::fork();
    if (morto == 0) ::_exit(0);
    ::waitpid(morto, nullptr, 0);
    const QString vinculo = QStringLiteral(".vtq-%1-LnkAbc").arg(morto);
    ASSERT_TRUE(QFile::link(alvo, QDir(dir.path()).filePath(vinculo)));
    const QStringList doUsuario = {QStringLiteral(".vtq-%1-notas.txt").arg(morto), QStringLiteral(".vtq-notas"),
                                   QStringLiteral(".vtq-%1-Ab").arg(morto)};
    for (const QString& n : doUsuario) QFile(QDir(dir.path()).filePath(n)).open(QIODevice::WriteOnly);
    sys::HtmlPrintJob job;
    ASSERT_TRUE(job.begin());
    job.printPage(um, QString(), {});
    job.end();
    QStringList esperados = doUsuario;
    esperados.sort();
    EXPECT_EQ(provisorios(), esperados);
    EXPECT_TRUE(QFileInfo::exists(alvo));
    EXPECT_EQ(folhas(), 1);
}

// The clean-up of the temporary folder removes only what the program names there, of a process
// that no longer runs: a user's file of a similar name stays.
TEST(ImpressaoProvisoria, TheCleanUpRemovesOnlyTheProgramsOwnNames) {
    QTemporaryDir tmp;
    const QByteArray antes = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    pid_t morto = ::fork();
    if (morto == 0) ::_exit(0);
    ::waitpid(morto, nullptr, 0);
    const QString p = QStringLiteral("vtq-impressao-%1-").arg(morto);
    const QStringList doPrograma = {p + QStringLiteral("AbCdEf.pdf"), p + QStringLiteral("GhIjKl")};
    const QStringList doUsuario = {QStringLiteral("vtq-impressao-2023-relatorio.pdf"), p + QStringLiteral("relatorio.pdf"),
                                   p + QStringLiteral("AbCdEf.txt"), p + QStringLiteral("AbCdE.pdf"),
                                   p + QStringLiteral("AbCdEf.pdf.bak")};
    for (const QString& n : doPrograma + doUsuario) QFile(QDir(tmp.path()).filePath(n)).open(QIODevice::WriteOnly);
    QDir(tmp.path()).mkdir(p + QStringLiteral("MnOpQr"));
    sys::removeLeftoverPrintFiles();
    QStringList esperados = doUsuario;
    esperados.sort();
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), esperados);
    antes.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", antes);
}

// The clean-up takes a name only as the program writes it (the process id without a leading zero,
// the six letters of its template) and, in a pages' folder of its own, only the page files: a
// user's folder of a similar name stays whole, and so does a user's file put in the program's.
TEST(ImpressaoProvisoria, TheCleanUpLeavesAUsersFolderAndWhatAUserPutInTheProgramsFolder) {
    QTemporaryDir tmp;
    const QByteArray antes = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    pid_t morto = ::fork();
    if (morto == 0) ::_exit(0);
    ::waitpid(morto, nullptr, 0);
    const QString p = QStringLiteral("vtq-impressao-%1-").arg(morto);
    const QString zero = QStringLiteral("vtq-impressao-0%1-").arg(morto);
    struct Caso {
        QString nome;       // a folder when `dentro` names files in it, else a file
        QStringList dentro; // the files in the folder
        QStringList ficam;  // what is left of the folder ({} = the folder goes; the file: {nome})
    };
    const QList<Caso> casos = {
        {zero + QStringLiteral("abcdef"), {QStringLiteral("notas.txt")}, {QStringLiteral("notas.txt")}},
        {zero + QStringLiteral("AbCdEf.pdf"), {}, {zero + QStringLiteral("AbCdEf.pdf")}},
        {p + QStringLiteral("Ab1dEf.pdf"), {}, {p + QStringLiteral("Ab1dEf.pdf")}},
        {p + QStringLiteral("MnOpQr"),
         {QStringLiteral("~tmp0.html"), QStringLiteral("~tmp12.html"), QStringLiteral("notas.txt"),
          QStringLiteral("~tmp01.html"), QStringLiteral("~tmp3.html.bak")},
         {QStringLiteral("notas.txt"), QStringLiteral("~tmp01.html"), QStringLiteral("~tmp3.html.bak")}},
        {p + QStringLiteral("StUvWx"), {QStringLiteral("~tmp0.html"), QStringLiteral("~tmp1.html")}, {}},
    };
    const QDir d(tmp.path());
    for (const Caso& c : casos) {
        if (c.dentro.isEmpty()) {
            QFile(d.filePath(c.nome)).open(QIODevice::WriteOnly);
            continue;
        }
        ASSERT_TRUE(d.mkdir(c.nome));
        for (const QString& f : c.dentro)
            QFile(QDir(d.filePath(c.nome)).filePath(f)).open(QIODevice::WriteOnly);
    }
    sys::removeLeftoverPrintFiles();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        QStringList ficam = c.ficam, achados;
        ficam.sort();
        const QFileInfo i(d.filePath(c.nome));
        if (i.isDir())
            achados = QDir(i.filePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        else if (i.exists())
            achados = {c.nome};
        EXPECT_EQ(i.exists(), !ficam.isEmpty());
        EXPECT_EQ(achados.join(QStringLiteral(", ")).toStdString(),
                  ficam.join(QStringLiteral(", ")).toStdString());
    }
    antes.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", antes);
}

// The wait on a thread ended by the program's exit (its event loops told to end) says it did not
// see the work end (in a child: the exit ends every later wait of the process too).
TEST(EsperaEmOutraLinha, AWaitCutShortByTheProgramsExitSaysSo) {
    const QString achado = testsupport::executarEmFilho({}, [] {
        auto fim = std::make_shared<std::atomic<bool>>(false);
        auto solta = std::make_shared<std::atomic<bool>>(false);
        QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
        // The work ends only once the wait has returned (bounded as a hang).
        const sys::WaitEnd e = sys::waitOnThread(
            [fim, solta] {
                const QDeadlineTimer limite(testsupport::prazo(20000));
                while (!solta->load() && !limite.hasExpired())
                    QThread::msleep(5);
                fim->store(true);
            },
            -1);
        const bool terminou = fim->load();
        solta->store(true);
        while (!fim->load()) QThread::msleep(5);
        return e == sys::WaitEnd::Done && !terminou ? QStringLiteral("Done, though the work had not ended")
                                                    : QString();
    });
    EXPECT_EQ(achado.toStdString(), "");
}

TEST_F(Impressora, APageWiderThanTheSheetIsScaledDownEvenlyAndNothingIsCut) {
    const QString normal =
        pagina(QStringLiteral("n.html"), QStringLiteral("<html><body><p>Medida</p></body></html>"));
    const QString larga = pagina(
        QStringLiteral("l.html"),
        QStringLiteral("<html><body><table width=\"1472\"><tr><td>Medida</td><td align=\"right\">Direita</td>"
                       "</tr></table></body></html>"));
    sys::HtmlPrintJob job;
    ASSERT_TRUE(job.begin());
    const sys::PageMargins m{0.6, 0, 0.75, 0.75};
    job.printPage(normal, QString(), m);
    EXPECT_EQ(job.lastSheet().scale, 1.0);
    EXPECT_LE(job.lastSheet().width, std::ceil(job.lastSheet().printableWidth));
    job.printPage(larga, QString(), m);
    const sys::SheetLayout l = job.lastSheet();
    EXPECT_GT(l.width, 1400);
    EXPECT_NEAR(l.scale, l.printableWidth / l.width, 0.01);
    job.end();

    const QString bbox =
        rodar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf(), QStringLiteral("-")});
    const QStringList folhas = bbox.split(QStringLiteral("<page "));
    ASSERT_EQ(folhas.size(), 3);
    const QRectF a = caixaPalavra(folhas[1], QStringLiteral("Medida")),
                 b = caixaPalavra(folhas[2], QStringLiteral("Medida"));
    const QRectF direita = caixaPalavra(folhas[2], QStringLiteral("Direita"));
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    ASSERT_FALSE(direita.isNull()) << "the right end of the wide page is on the sheet";
    // On the paper, clear of the strip along its edge that printers leave unmarked (a sixth of an
    // inch), though no right margin was asked: A4 is 595.3 points wide.
    EXPECT_LE(direita.right(), 595.3 - 72.0 / 6);
    // The same word, smaller by the same factor across and down.
    EXPECT_NEAR(b.width() / a.width(), l.scale, 0.05);
    EXPECT_NEAR(b.height() / a.height(), l.scale, 0.05);
}

TEST_F(Impressora, WithoutAPrinterAJobAsksForItsPdfFileAndMayBeDeclined) {
    if (sys::hasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    sys::setPdfOutput(QString());
    int perguntas = 0;
    auto anterior = sys::setPdfFileAsker([&] {
        ++perguntas;
        return QString();
    });
    sys::HtmlPrintJob job;
    EXPECT_FALSE(job.begin());
    EXPECT_FALSE(job.active());
    EXPECT_EQ(perguntas, 1);
    sys::setPdfFileAsker(anterior);
}

// Qt's own dialog that asks for the PDF file speaks Portuguese, as the rest of the program.
TEST_F(Impressora, ThePdfFileDialogSpeaksPortuguese) {
    if (sys::hasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    sys::setPdfOutput(QString());
    auto anterior = sys::setPdfFileAsker({}); // the program's own dialog
    QStringList botoes;
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogo || !dialogo->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        for (QAbstractButton* b : dialogo->findChild<QDialogButtonBox*>()->buttons())
            botoes << b->text().remove(QLatin1Char('&'));
        dialogo->reject();
    });
    timer->start();
    sys::HtmlPrintJob job;
    EXPECT_FALSE(job.begin()); // cancelled
    sys::setPdfFileAsker(anterior);
    botoes.sort();
    EXPECT_EQ(botoes, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("Salvar")}))
        << botoes.join(QStringLiteral(", ")).toStdString();
}

// The file list of the PDF dialog speaks Portuguese too: its headings, the kinds of a folder and
// of a PDF, a file's size and its date (no English month name).
TEST_F(Impressora, ThePdfFileDialogsFileListSpeaksPortugueseKindsSizesAndDatesIncluded) {
    if (sys::hasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    sys::setPdfOutput(QString());
    // A folder and a PDF of 13 December in the home folder, where the dialog opens.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Memoriais")));
    {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("anterior.pdf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1536, 'x'));
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(10, 30)), QFileDevice::FileModificationTime));
    }
    const testsupport::HomeFolder casa(dir.path());
    auto anterior = sys::setPdfFileAsker({}); // the program's own dialog
    QStringList cabecalhos;
    QHash<QString, QStringList> linhas; // name -> its columns
    testsupport::whenModalShown([&](QWidget* d) {
        auto* lista = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!lista) {
            ADD_FAILURE() << "no file list";
            static_cast<QDialog*>(d)->reject();
            return;
        }
        const QAbstractItemModel* m = lista->model();
        const auto lidas = [&] {
            linhas.clear();
            const QModelIndex raiz = lista->rootIndex();
            for (int r = 0; r < m->rowCount(raiz); ++r) {
                QStringList colunas;
                for (int c = 0; c < m->columnCount(raiz); ++c) colunas << m->index(r, c, raiz).data().toString();
                linhas.insert(colunas.value(0), colunas);
            }
            return linhas.size() == 2 && !linhas.value(QStringLiteral("anterior.pdf")).value(3).isEmpty();
        };
        EXPECT_TRUE(QTest::qWaitFor(lidas, testsupport::prazo(20000))) << "the folder was not listed";
        for (int c = 0; c < m->columnCount(lista->rootIndex()); ++c)
            cabecalhos << m->headerData(c, Qt::Horizontal).toString();
        static_cast<QDialog*>(d)->reject();
    });
    sys::HtmlPrintJob job;
    EXPECT_FALSE(job.begin()); // cancelled
    sys::setPdfFileAsker(anterior);

    const auto mostrar = [&] {
        QString t = cabecalhos.join(QStringLiteral(" | "));
        for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
            t += QLatin1Char('\n') + it.value().join(QStringLiteral(" | "));
        return t.toStdString();
    };
    ASSERT_EQ(cabecalhos.size(), 4) << mostrar();
    for (const QString& ingles : {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                                  QStringLiteral("Kind"), QStringLiteral("Date Modified")})
        EXPECT_FALSE(cabecalhos.contains(ingles)) << mostrar();
    const QStringList pasta = linhas.value(QStringLiteral("Memoriais"));
    const QStringList pdf = linhas.value(QStringLiteral("anterior.pdf"));
    ASSERT_EQ(pasta.size(), 4) << mostrar();
    ASSERT_EQ(pdf.size(), 4) << mostrar();
    EXPECT_EQ(pasta.value(2), QStringLiteral("Pasta")) << mostrar();
    EXPECT_EQ(pdf.value(2), QStringLiteral("Documento PDF")) << mostrar();
    EXPECT_EQ(pdf.value(1), QStringLiteral("1,50 KiB")) << mostrar();
    EXPECT_TRUE(pdf.value(3).startsWith(QStringLiteral("13/12/2026 10:30"))) << mostrar();
    static const QRegularExpression mesIngles(QStringLiteral("\\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\b"));
    EXPECT_FALSE(QString::fromStdString(mostrar()).contains(mesIngles)) << mostrar();
}

TEST_F(Impressora, TheHtmlViewShowsLocalPagesAndFetchesNothingRemote) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(QDir(dir.path()).filePath(QStringLiteral("logo.png")));
    const QString p = pagina(QStringLiteral("p.html"),
                             QStringLiteral("<html><body><p>Olá</p><img src=\"logo.png\"><img src=\"http://example.com/x.png\">"
                                            "</body></html>"));
    ui::HtmlView view(nullptr, QStringLiteral("web"));
    QSignalSpy completo(&view, &ui::HtmlView::DocumentComplete);
    EXPECT_TRUE(view.Navigate(p));
    EXPECT_EQ(completo.count(), 1);
    EXPECT_EQ(view.LocationURL(), p);
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Olá")));
    const QUrl base = view.document()->baseUrl();
    EXPECT_FALSE(view.document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo.png"))).isNull());
    EXPECT_TRUE(view.document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://example.com/x.png"))).isNull());
    EXPECT_TRUE(base.isLocalFile());
    EXPECT_FALSE(view.Navigate(QDir(dir.path()).filePath(QStringLiteral("falta.html"))));
    EXPECT_TRUE(view.toPlainText().isEmpty());
    EXPECT_EQ(completo.count(), 2);
}

// The printer the user has set up, as the program tells it when the print server does not
// answer: the one LPDEST names, else PRINTER (but "lp", the system's placeholder), else the one
// the program last printed to.
TEST(ImpressoraConfigurada, TheEnvironmentNamesItElseThePrinterLastPrintedTo) {
    QTemporaryDir dir;
    sys::setSettingsFile(QDir(dir.path()).filePath(QStringLiteral("VTQ.conf")));
    const QByteArray lpdest = qgetenv("LPDEST"), printer = qgetenv("PRINTER");
    const struct {
        const char *lpdest, *printer, *lembrada, *configurada;
    } casos[] = {
        {"", "", "", ""},
        {"", "", "Sala", "Sala"},
        {"", "Escritorio", "Sala", "Escritorio"},
        {"Recepcao", "Escritorio", "Sala", "Recepcao"},
        {"", "lp", "Sala", "Sala"},
        {"Recepcao/duplex", "", "", "Recepcao/duplex"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.lpdest) + "|" + c.printer + "|" + c.lembrada);
        qputenv("LPDEST", c.lpdest);
        qputenv("PRINTER", c.printer);
        sys::removeSetting(QStringLiteral("Impressao/Impressora"));
        if (*c.lembrada) sys::rememberPrinter(QString::fromUtf8(c.lembrada));
        EXPECT_EQ(sys::configuredPrinter(), QString::fromUtf8(c.configurada));
    }
    // Put back as they were: an empty LPDEST left set would name no default printer to the print
    // library.
    lpdest.isNull() ? qunsetenv("LPDEST") : qputenv("LPDEST", lpdest);
    printer.isNull() ? qunsetenv("PRINTER") : qputenv("PRINTER", printer);
    sys::setSettingsFile(QString());
}

// Which printer a print goes to, from what the server has, what the environment names and the
// printer last printed to; a printer named that the server does not have is gone.
TEST(ImpressoraEscolhida, TheEnvironmentsElseTheDefaultElseTheLastOneAndAGoneOneIsNamed) {
    const struct {
        const char* ambiente;
        const char* padrao;
        const char* lembrada;
        const char* fila;
        const char* sumida;
    } casos[] = {
        {"", "Sala", "Recepcao", "Sala", ""},
        {"Recepcao", "Sala", "", "Recepcao", ""},
        {"Recepcao/duplex", "Sala", "", "Recepcao/duplex", ""},
        {"Sumida", "Sala", "Recepcao", "", "Sumida"},
        {"lp", "Sala", "", "lp", ""},         // a queue named "lp"
        {"lp", "", "", "", ""},               // the placeholder, no queue of that name
        {"", "", "Recepcao", "Recepcao", ""}, // no default: the one last printed to
        {"", "", "Demolida", "", "Demolida"}, // ... gone since
        {"", "", "", "", ""},
    };
    sys::PrinterList lista;
    lista.state = sys::PrinterList::Answered;
    lista.names = {QStringLiteral("Sala"), QStringLiteral("Recepcao"), QStringLiteral("Recepcao/duplex")};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ambiente) + "|" + c.padrao + "|" + c.lembrada);
        sys::PrinterList l = lista;
        l.defaultName = QString::fromUtf8(c.padrao);
        if (std::string(c.ambiente) == "lp" && *c.padrao) l.names << QStringLiteral("lp");
        const sys::PrinterPick pick =
            sys::pickPrinter(l, QString::fromUtf8(c.ambiente), QString::fromUtf8(c.lembrada));
        EXPECT_EQ(pick.queue, QString::fromUtf8(c.fila));
        EXPECT_EQ(pick.gone, QString::fromUtf8(c.sumida));
    }
}

TEST(ProgressBar, ValueStaysWithinItsRange) {
    ui::ProgressBar bar(nullptr, QStringLiteral("por"));
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Value(), 0);
    bar.setValue(100);
    bar.setMax(20); // the value follows the new maximum
    EXPECT_EQ(bar.Value(), 20);
    EXPECT_THROW(bar.setValue(21), rt::RuntimeError);
    EXPECT_THROW(bar.setValue(-1), rt::RuntimeError);
    EXPECT_THROW(bar.setMax(-5), rt::RuntimeError);
    bar.setMin(5);
    bar.setValue(5);
    EXPECT_EQ(bar.Value(), 5);
    bar.setVisible(false);
    EXPECT_FALSE(bar.Visible());
}

} // namespace
