// A job handed to a real print server the test starts itself (tests/support/servidor_impressao),
// one server for the whole binary, frozen (SIGSTOP) at each step of the hand-over: once it answered
// the job's creation, once the whole document is sent, when the program cancels the job. What the
// user is told, and, once the server goes on, what became of the job: it prints at most once, and
// only where the user was told it may still print. Also the user's own paper (lpoptions), and a
// wait on a thread cut short by the program's exit.
#include "platform/printer.h"
#include "platform/printserver.h"
#include "platform/system.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/prazo.h"
#include "tests/support/program_folder.h"
#include "tests/support/servidor_impressao.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>
#include <iostream>

using testsupport::ServidorImpressao;

namespace {

class EntregaNoServidor : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { servidor = new ServidorImpressao(18); }
    static void TearDownTestSuite() {
        delete servidor;
        servidor = nullptr;
    }
    void SetUp() override {
        if (!servidor->falta().isEmpty()) GTEST_SKIP() << servidor->falta().toStdString();
        sys::setPdfOutput(QString());
        anterior = sys::setPdfFileAsker([this] {
            ++pdfsPedidos;
            return QString();
        });
        // A short document (one page of text) and a long one (a page holding a picture that does
        // not compress, far more than the connection holds while the server does not read).
        curta = pagina(QStringLiteral("curta.html"), QStringLiteral("<p>Uma folha curta</p>"));
        QImage ruido(900, 900, QImage::Format_RGB32);
        for (int y = 0; y < ruido.height(); ++y)
            for (int x = 0; x < ruido.width(); ++x) ruido.setPixel(x, y, QRandomGenerator::global()->generate());
        ruido.save(QDir(pasta.path()).filePath(QStringLiteral("ruido.png")));
        longa = pagina(QStringLiteral("longa.html"), QStringLiteral("<p>Longa</p><img src=\"ruido.png\">"));
    }
    void TearDown() override {
        servidor->descongelar();
        sys::setPrintStepHook({});
        sys::setPrintServerBound(limite);
        sys::setPdfFileAsker(anterior);
        servidor->esperarTrabalhos();
    }
    QString pagina(const QString& nome, const QString& html) {
        return testsupport::gravarPagina(pasta.path(), nome, html);
    }
    // Prints one page file as one job; the user's "Cancelar" is `cancelado`.
    void imprimir(const QString& arquivo) {
        sys::HtmlPrintJob job;
        job.setCancelCheck([this] {
            const bool sim = cancelado.load();
            if (sim) ++cancelamentosVistos;
            return sim;
        });
        ASSERT_TRUE(job.begin());
        job.printPage(arquivo, QString(), {});
        try {
            job.end();
        } catch (const sys::PrintRefused&) {
        }
    }
    // The newest job of the queue once the server settled, or -1 state when none; waits at most
    // a few seconds for a job still pending (a job left without its document stays pending).
    ServidorImpressao::Trabalho ultimo(int depoisDe) const {
        QDeadlineTimer limite(testsupport::prazo(20000));
        for (;;) {
            ServidorImpressao::Trabalho t{0, QString(), -1};
            for (const auto& j : servidor->trabalhos())
                if (j.id > depoisDe && j.id > t.id) t = j;
            const bool ativo = t.estado == IPP_JSTATE_PENDING || t.estado == IPP_JSTATE_PROCESSING ||
                               t.estado == IPP_JSTATE_HELD;
            if (!ativo || limite.hasExpired()) return t;
            QThread::msleep(100);
        }
    }
    int ultimoId() const {
        int id = 0;
        for (const auto& j : servidor->trabalhos()) id = std::max(id, j.id);
        return id;
    }

    static ServidorImpressao* servidor;
    const int limite = sys::printServerBound();
    testsupport::MsgBoxRecorder caixas;
    sys::PdfFileAsker anterior;
    int pdfsPedidos = 0;
    std::atomic<bool> cancelado{false};
    std::atomic<int> cancelamentosVistos{0}; // the waits' looks at `cancelado` that found it set
    QTemporaryDir pasta;
    QString curta, longa;
};

ServidorImpressao* EntregaNoServidor::servidor = nullptr;

// What the program says of a job the server made, and whether the job may still print.
struct Dito {
    bool podeImprimir; // the box says the job may still print
    bool nadaImpresso; // the box says nothing was printed
};
Dito lido(const QString& caixa) {
    return {caixa.contains(QStringLiteral("pode ainda ser impresso")),
            caixa.contains(QStringLiteral("nada foi impresso"), Qt::CaseInsensitive) ||
                caixa.contains(QStringLiteral("nada será impresso"), Qt::CaseInsensitive)};
}

// The server stops answering once it made the job (the short document then fits in the connection
// whole, the long one does not), once the whole document is sent, or answers again only at the
// program's cancel. The box names the printer and the job; a job that may still print is told so
// (never "nothing printed"), with the PDF offered as a copy; after the server goes on, the job
// completed at most once, only where the user was told it may, and none is left pending.
TEST_F(EntregaNoServidor, ASilenceAfterTheServerMadeTheJobIsToldAsItIs) {
    // How long the program waits for the server once it is frozen, at the run's scale. Until then
    // (the printer found, the job made, the document sent) and once it answers again, the program
    // waits with its usual bound: a server slowed by a loaded machine is still one that answers.
    const int silencio = testsupport::prazo(1500);
    const struct {
        const char* caso;
        sys::PrintStep congelarEm;
        bool longo;
        bool degelarNoCancelamento;
        int podeImprimir; // what the user must be told (-1: as the server's answer to the cancel says)
    } casos[] = {
        {"frozen once the job is made", sys::PrintStep::JobCreated, false, false, 1},
        {"frozen once the job is made, a long document", sys::PrintStep::JobCreated, true, false, 0},
        {"frozen after the document", sys::PrintStep::DocumentSent, false, false, 1},
        {"frozen after the document, answering again at the cancel", sys::PrintStep::DocumentSent, false, true,
         -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        caixas.clear();
        caixas.answer(ui::vbNo);
        const int antes = ultimoId();
        sys::setPrintStepHook([&](sys::PrintStep s) {
            if (s == c.congelarEm) {
                servidor->congelar();
                sys::setPrintServerBound(silencio);
            }
            if (s == sys::PrintStep::CancelSending && c.degelarNoCancelamento) {
                servidor->descongelar();
                sys::setPrintServerBound(limite);
            }
        });
        imprimir(c.longo ? longa : curta);
        sys::setPrintStepHook({});
        // The server answers again only a while after the program said what it knew (the user
        // reads the box): a request left with it meanwhile is still taken then.
        QThread::msleep(silencio + 500);
        sys::setPrintServerBound(limite);
        servidor->descongelar();
        const ServidorImpressao::Trabalho t = ultimo(antes);
        ASSERT_EQ(caixas.shown().size(), 1) << caixas.prompts().join(QLatin1Char('|')).toStdString();
        const QString caixa = caixas.lastPrompt();
        std::cout << "[" << c.caso << "] " << caixa.toStdString() << "\n  job " << t.id << " state " << t.estado
                  << "\n";
        const Dito d = lido(caixa);
        EXPECT_TRUE(caixa.contains(QStringLiteral("\"VTQ_PDF\"")));
        EXPECT_TRUE(caixa.contains(QStringLiteral("trabalho %1").arg(t.id))) << "the job is named";
        if (c.podeImprimir >= 0) {
            EXPECT_EQ(d.podeImprimir, c.podeImprimir == 1);
        }
        EXPECT_NE(d.podeImprimir, d.nadaImpresso);
        if (d.podeImprimir) {
            EXPECT_TRUE(caixa.contains(QStringLiteral("cópia")));
        }
        // Completed only where the user was told it may print; never left pending.
        EXPECT_TRUE(t.estado != IPP_JSTATE_COMPLETED || d.podeImprimir) << t.estado;
        EXPECT_TRUE(t.estado == IPP_JSTATE_COMPLETED || t.estado == IPP_JSTATE_CANCELED ||
                    t.estado == IPP_JSTATE_ABORTED)
            << t.estado;
    }
}

// "Cancelar" while the server does not answer (once it made the job, once the whole document is
// sent), or when the server stops answering at the cancel: the wait ends within the bounds, the
// job is cancelled (nothing told) or the box says it could not be, naming the job, and whether it
// may still print; after the server goes on the job completed only where the user was told it may,
// and none is left pending.
TEST_F(EntregaNoServidor, CancelarCancelsTheJobOrSaysItCouldNot) {
    sys::setPrintServerBound(3000);
    const struct {
        const char* caso;
        sys::PrintStep cancelarEm;
        bool congelar;             // at the step the user cancels at
        bool congelarNoCancelamento;
        bool podeImprimir;
    } casos[] = {
        // The document not sent yet: the job cannot print, whatever becomes of the cancel.
        {"frozen once the job is made", sys::PrintStep::JobCreated, true, false, false},
        {"frozen after the document", sys::PrintStep::DocumentSent, true, false, true},
        {"cancelled after the document, frozen at the cancel", sys::PrintStep::DocumentSent, false, true, true},
        {"cancelled once the job is made", sys::PrintStep::JobCreated, false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        caixas.clear();
        caixas.answer(ui::vbOK);
        cancelado = false;
        const int antes = ultimoId();
        sys::setPrintStepHook([&](sys::PrintStep s) {
            if (s == c.cancelarEm) {
                if (c.congelar) servidor->congelar();
                cancelamentosVistos = 0;
                cancelado = true;
                // The user's click reaches the wait before the hand-over goes on: the wait has
                // looked at it twice (what its first look found is taken by the second), bounded as
                // a hang. This thread is the hand-over's own: it polls, as no event loop runs here.
                const QDeadlineTimer visto(testsupport::prazo(20000));
                while (cancelamentosVistos.load() < 2 && !visto.hasExpired())
                    QThread::msleep(5);
                EXPECT_GE(cancelamentosVistos.load(), 2) << "the wait never looked at the user's cancel";
            }
            if (s == sys::PrintStep::CancelSending && c.congelarNoCancelamento) servidor->congelar();
        });
        QDeadlineTimer prazo(20000);
        imprimir(curta);
        sys::setPrintStepHook({});
        EXPECT_FALSE(prazo.hasExpired());
        servidor->descongelar();
        const ServidorImpressao::Trabalho t = ultimo(antes);
        const QString caixa = caixas.lastPrompt();
        std::cout << "[" << c.caso << "] " << caixa.toStdString() << "\n  job " << t.id << " state " << t.estado
                  << "\n";
        const Dito d = lido(caixa);
        EXPECT_EQ(d.podeImprimir, c.podeImprimir);
        if (c.congelar || c.congelarNoCancelamento) {
            EXPECT_EQ(caixas.shown().size(), 1);
            EXPECT_TRUE(caixa.contains(QStringLiteral("trabalho %1").arg(t.id))) << "the job is named";
            EXPECT_TRUE(caixa.contains(QStringLiteral("\"VTQ_PDF\"")));
        } else {
            EXPECT_TRUE(caixas.shown().isEmpty()) << caixa.toStdString();
        }
        EXPECT_EQ(pdfsPedidos, 0);
        EXPECT_TRUE(t.estado != IPP_JSTATE_COMPLETED || d.podeImprimir) << t.estado;
        EXPECT_TRUE(t.estado == IPP_JSTATE_COMPLETED || t.estado == IPP_JSTATE_CANCELED ||
                    t.estado == IPP_JSTATE_ABORTED)
            << t.estado;
    }
}

// A print server that stops answering while it still takes connections and what is sent on them, as
// a hung server does: it stands between the program and the test's server, passing everything both
// ways until it is frozen; frozen, it passes nothing more and notes the operation of every request
// it is sent. (The test's server itself, stopped, would drop what a connection closed meanwhile had
// sent it: what reaches a hung server is seen here.)
class ServidorSuspenso {
  public:
    explicit ServidorSuspenso(const QString& destino) : destino_(QFile::encodeName(destino)) {
        caminho_ = QDir(pasta_.path()).filePath(QStringLiteral("suspenso.sock"));
        escuta_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const QByteArray c = QFile::encodeName(caminho_);
        std::memcpy(a.sun_path, c.constData(), size_t(c.size()));
        if (::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(escuta_, 16) != 0)
            ADD_FAILURE() << "the stand-in server cannot listen: " << std::strerror(errno);
        ::pipe2(parar_, O_CLOEXEC);
        laco_ = std::thread([this] { correr(); });
    }
    ~ServidorSuspenso() {
        ::write(parar_[1], "x", 1);
        laco_.join();
        for (const Par& p : pares_) ::close(p.cliente), ::close(p.servidor);
        ::close(escuta_);
        ::close(parar_[0]);
        ::close(parar_[1]);
    }
    QString caminho() const { return caminho_; }
    void congelar() { congelado_ = true; }
    // The operations (ipp_op_t) of the requests sent while frozen.
    QList<int> recebidas() {
        const std::lock_guard<std::mutex> trava(m_);
        return recebidas_;
    }

  private:
    struct Par {
        int cliente, servidor;
        bool clienteFechou = false, servidorFechou = false;
        QByteArray pedido;  // what the program sent while frozen, not yet read
        qsizetype pular = 0; // of it, the rest of a request's body
    };
    void correr() {
        for (;;) {
            std::vector<pollfd> fds{{parar_[0], POLLIN, 0}, {escuta_, POLLIN, 0}};
            for (const Par& p : pares_) {
                fds.push_back({p.clienteFechou ? -1 : p.cliente, POLLIN, 0});
                fds.push_back({p.servidorFechou || congelado_ ? -1 : p.servidor, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 50) < 0 && errno != EINTR) return;
            if (fds[0].revents) return;
            if (fds[1].revents & POLLIN) {
                const int c = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
                const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_un a{};
                a.sun_family = AF_UNIX;
                std::memcpy(a.sun_path, destino_.constData(), size_t(destino_.size()));
                ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
                pares_.push_back({c, s, false, false, {}, 0});
            }
            for (size_t i = 0; 2 + 2 * i < fds.size(); ++i) {
                Par& p = pares_[i];
                char b[65536];
                if (fds[2 + 2 * i].revents) {
                    const ssize_t n = ::read(p.cliente, b, sizeof b);
                    if (n <= 0) {
                        p.clienteFechou = true;
                    } else if (congelado_) {
                        p.pedido.append(b, n);
                        notar(p);
                    } else {
                        ::write(p.servidor, b, size_t(n));
                    }
                }
                if (fds[3 + 2 * i].revents) {
                    const ssize_t n = ::read(p.servidor, b, sizeof b);
                    if (n <= 0)
                        p.servidorFechou = true;
                    else
                        ::write(p.cliente, b, size_t(n));
                }
            }
        }
    }
    // Notes the operation of each request whose header and first bytes came (its body's length
    // given by its header).
    void notar(Par& p) {
        for (;;) {
            const qsizetype pulado = std::min(p.pular, p.pedido.size());
            p.pedido.remove(0, pulado);
            p.pular -= pulado;
            if (p.pular > 0) return;
            const qsizetype fim = p.pedido.indexOf("\r\n\r\n");
            if (fim < 0 || p.pedido.size() < fim + 4 + 4) return;
            const uchar* ipp = reinterpret_cast<const uchar*>(p.pedido.constData() + fim + 4);
            {
                const std::lock_guard<std::mutex> trava(m_);
                recebidas_ << (ipp[2] << 8 | ipp[3]);
            }
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("Content-Length: (\\d+)"), QRegularExpression::CaseInsensitiveOption)
                    .match(QString::fromLatin1(p.pedido.left(fim)));
            p.pular = fim + 4 + (m.hasMatch() ? m.captured(1).toLongLong() : 0);
        }
    }

    QTemporaryDir pasta_;
    QByteArray destino_;
    QString caminho_;
    int escuta_ = -1;
    int parar_[2] = {-1, -1};
    std::vector<Par> pares_;
    std::atomic<bool> congelado_{false};
    std::mutex m_;
    QList<int> recebidas_;
    std::thread laco_;
};

// The print server hung while the program asks it for its destinations at the hand-over of a job,
// the wait then ended by its bound (the box says nothing was printed) or by "Cancelar" (no box):
// once the program has given the print up, no request for a job reaches the server.
TEST_F(EntregaNoServidor, APrintGivenUpAtTheDestinationListSendsTheServerNoJob) {
    const QByteArray cupsServer = qgetenv("CUPS_SERVER");
    const struct {
        const char* caso;
        bool cancelar;
    } casos[] = {{"the wait runs out", false}, {"Cancelar", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        caixas.clear();
        caixas.answer(ui::vbNo);
        cancelado = false;
        ServidorSuspenso suspenso(QString::fromLocal8Bit(cupsServer));
        qputenv("CUPS_SERVER", QFile::encodeName(suspenso.caminho()));
        sys::HtmlPrintJob job;
        job.setCancelCheck([this] { return cancelado.load(); });
        ASSERT_TRUE(job.begin());
        job.printPage(curta, QString(), {});
        // Only the user ends a wait with the bound far away.
        sys::setPrintServerBound(c.cancelar ? 600000 : 1500);
        suspenso.congelar();
        QTimer usuario;
        usuario.setSingleShot(true);
        QObject::connect(&usuario, &QTimer::timeout, [this] { cancelado = true; });
        if (c.cancelar) usuario.start(800);
        QDeadlineTimer prazo(20000);
        bool entregue = true;
        try {
            entregue = job.end();
        } catch (const sys::PrintRefused&) {
            entregue = false;
        }
        qputenv("CUPS_SERVER", cupsServer);
        sys::setPrintServerBound(limite);
        EXPECT_FALSE(prazo.hasExpired());
        EXPECT_FALSE(entregue);
        if (c.cancelar) {
            EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.lastPrompt().toStdString();
        } else {
            ASSERT_EQ(caixas.shown().size(), 1);
            EXPECT_TRUE(caixas.lastPrompt().contains(QStringLiteral("Nada foi impresso")))
                << caixas.lastPrompt().toStdString();
        }
        const QList<int> recebidas = suspenso.recebidas();
        std::cout << "[" << c.caso << "] requests the hung server got:";
        for (int op : recebidas) std::cout << " 0x" << std::hex << op << std::dec;
        std::cout << "\n";
        EXPECT_TRUE(recebidas.contains(IPP_OP_CUPS_GET_PRINTERS));
        for (const int op : {IPP_OP_CREATE_JOB, IPP_OP_SEND_DOCUMENT, IPP_OP_PRINT_JOB})
            EXPECT_FALSE(recebidas.contains(op)) << "operation 0x" << std::hex << op;
    }
}

// The options the server keeps for a job, "name=value" a line.
QString opcoesDoTrabalho(int id) {
    ipp_t* req = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(id);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ipp_t* r = cupsDoRequest(CUPS_HTTP_DEFAULT, req, "/");
    QStringList linhas;
    for (ipp_attribute_t* a = ippFirstAttribute(r); a; a = ippNextAttribute(r)) {
        if (!ippGetName(a)) continue;
        char valor[2048];
        ippAttributeString(a, valor, sizeof valor);
        linhas << QStringLiteral("%1=%2").arg(QString::fromUtf8(ippGetName(a)), QString::fromUtf8(valor));
    }
    ippDelete(r);
    return linhas.join(QLatin1Char('\n'));
}

// The user's own paper for the queue (~/.cups/lpoptions: the default destination's, or an
// instance's named in LPDEST): the pages are laid out on it, and the job itself names it, so that
// the server prints them on that paper (not on the queue's, scaled).
TEST_F(EntregaNoServidor, TheJobCarriesThePaperItWasLaidOutOn) {
    QTemporaryDir casa;
    QDir(casa.path()).mkpath(QStringLiteral(".cups"));
    QFile opcoes(QDir(casa.path()).filePath(QStringLiteral(".cups/lpoptions")));
    ASSERT_TRUE(opcoes.open(QIODevice::WriteOnly));
    opcoes.write("Default VTQ_PDF PageSize=Letter\nDest VTQ_PDF/carta PageSize=Letter\n");
    opcoes.close();
    const QByteArray home = qgetenv("HOME"), lpdest = qgetenv("LPDEST");
    qputenv("HOME", QFile::encodeName(casa.path()));
    for (const char* destino : {"", "VTQ_PDF/carta"}) {
        SCOPED_TRACE(*destino ? destino : "the default");
        if (*destino)
            qputenv("LPDEST", destino);
        else
            qunsetenv("LPDEST");
        const int antes = ultimoId();
        imprimir(curta);
        const ServidorImpressao::Trabalho t = ultimo(antes);
        ASSERT_GT(t.id, 0);
        const QString dele = opcoesDoTrabalho(t.id);
        std::cout << "job " << t.id << " options:\n" << dele.toStdString() << "\n";
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^(PageSize|media)=.*letter"),
                                       QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption)
                        .match(dele)
                        .hasMatch());
        const QStringList documentos = servidor->documentos(ServidorImpressao::fila());
        ASSERT_FALSE(documentos.isEmpty());
        QProcess pdfinfo;
        pdfinfo.start(QStringLiteral("pdfinfo"), {documentos.last()});
        pdfinfo.waitForFinished(30000);
        EXPECT_TRUE(QString::fromUtf8(pdfinfo.readAllStandardOutput()).contains(QStringLiteral("612 x 792")));
    }
    home.isNull() ? qunsetenv("HOME") : qputenv("HOME", home);
    lpdest.isNull() ? qunsetenv("LPDEST") : qputenv("LPDEST", lpdest);
    EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.lastPrompt().toStdString();
}

} // namespace
