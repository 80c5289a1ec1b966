#include "printout/frmImpVtqGere.h"

#include "core/errors.h"
#include "core/unidade.h"
#include "platform/busywork.h"
#include "platform/msgbox.h"
#include "platform/nestedloop.h"
#include "platform/runtime.h"
#include "platform/twips.h"
#include "printout/contexto.h"
#include "printout/paginas.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QWindow>

namespace {

// A PDF its place or its disk refused is told in the user's words, as what happened to the PDF
// file; what nobody foresaw, by the central handler. Call inside the catch block.
void relatarFalha(const std::exception& e) {
    const QString mensagem = Mensagem_Pdf(e);
    if (mensagem.isEmpty())
        Tratar_Erro(ErrorInfo::current());
    else
        ui::MsgBox(mensagem, ui::vbCritical, QStringLiteral("VTQ"));
}

// While a tick waits on the print server (its own event loop), only the manager and a box shown
// meanwhile take the user's input: a click or key given to another window then is dropped, as a
// busy window drops it, so that no other work (an export clicked) starts inside the tick.
class SoOGerenciador : public QObject {
  public:
    explicit SoOGerenciador(QWidget* gerenciador)
        : gerenciador_(gerenciador), modalAntes_(QApplication::activeModalWidget()) {
        qApp->installEventFilter(this);
    }
    ~SoOGerenciador() override { qApp->removeEventFilter(this); }
    SoOGerenciador(const SoOGerenciador&) = delete;
    SoOGerenciador& operator=(const SoOGerenciador&) = delete;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!e->spontaneous() || !(e->isInputEvent() || e->type() == QEvent::ShortcutOverride)) return false;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != modalAntes_) return false; // a box of the wait takes its answer
        const QWidget* janela = o->isWidgetType() ? static_cast<QWidget*>(o)->window() : nullptr;
        if (gerenciador_ && (janela == gerenciador_ || (o->isWindowType() && o == gerenciador_->windowHandle())))
            return false;
        if (e->type() == QEvent::ShortcutOverride) e->accept();
        return true;
    }

  private:
    QPointer<QWidget> gerenciador_;
    QPointer<QWidget> modalAntes_;
};

// What a footer shows: from its third character on, no-break spaces as blanks, trimmed.
QString textoRodape(const QString& rodape) {
    QString t = rodape.mid(2);
    t.replace(QChar(0x00A0), QLatin1Char(' '));
    return t.trimmed();
}

} // namespace

frmImpVtqGere::frmImpVtqGere() : ui::Form(QStringLiteral("frmImpVtqGere")) {
    setWindowTitle(QStringLiteral("Gerenciador de impressão "));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(ui::twipsToPx(4500), ui::twipsToPx(1500));

    Label1 = new ui::Label(this, QStringLiteral("Label1"), QStringLiteral("Imprimindo:"));
    ui::setTwipsGeometry(Label1, 120, 120, 1100, 255);
    lest = new ui::Label(this, QStringLiteral("lest"), QStringLiteral("0/0"));
    ui::setTwipsGeometry(lest, 1260, 120, 3000, 255);
    lest->setFontBold(true);
    por = new ui::ProgressBar(this, QStringLiteral("por"));
    ui::setTwipsGeometry(por, 120, 480, 4200, 300);
    bcancel = new ui::CommandButton(this, QStringLiteral("bcancel"), QStringLiteral("Cancelar"));
    ui::setTwipsGeometry(bcancel, 1620, 900, 1200, 420);
    tempo_imp = new ui::Timer(this, QStringLiteral("tempo_imp"));
    tempo_imp->setInterval(100);
    tempo_imp->setEnabled(false);
    web = new ui::HtmlView(this, QStringLiteral("web"));
    CNL = new ui::Label(this, QStringLiteral("CNL"), QStringLiteral("0"));
    webC = new ui::Label(this, QStringLiteral("webC"), QStringLiteral("0"));
    lsair = new ui::Label(this, QStringLiteral("lsair"), QStringLiteral("0"));
    fila = new ui::ListBox(this, QStringLiteral("fila"));
    fila_pag = new ui::ListBox(this, QStringLiteral("fila_pag"));
    for (QWidget* w : std::initializer_list<QWidget*>{web, CNL, webC, lsair, fila, fila_pag}) w->hide();

    // It prints while the user goes on: "Cancelar" and its close answer at once, also while other
    // work (pages being made, an export) holds the other windows' input.
    ui::BusyWork::setIndependent(this);
    // "Cancelar" also ends a wait for the print server.
    mTrabalho.setCancelCheck([this] { return lsair->Caption() == QLatin1String("1"); });

    connect(tempo_imp, &ui::Timer::Tick, this, &frmImpVtqGere::tempo_imp_Timer);
    connect(bcancel, &ui::CommandButton::Click, this, &frmImpVtqGere::bcancel_Click);
    connect(web, &ui::HtmlView::DocumentComplete, this, &frmImpVtqGere::web_DocumentComplete);
}

void frmImpVtqGere::Form_Load() {
    por->setMax(100);
    por->setValue(0);
}

void frmImpVtqGere::Form_Activate() {
    try {
        lest->setCaption(textoRodape(fila_pag->List(0)));
    } catch (...) {
    }
    try {
        if (ui::Form* v = ui::Forms::loaded(QStringLiteral("frmImpVtq")))
            Move(v->Width() / 2 + v->Left() - Width() / 2, v->Height() / 2 + v->Top() - Height() / 2);
    } catch (...) {
    }
}

void frmImpVtqGere::Reter(const QString& pasta) {
    if (pasta.isEmpty() || mPastas.contains(pasta)) return;
    mPastas.append(pasta);
    printout::Reter_Pasta(pasta);
}

void frmImpVtqGere::web_DocumentComplete() {
    webC->setCaption(QStringLiteral("1"));
}

void frmImpVtqGere::bcancel_Click() {
    if (lsair->Caption() == QLatin1String("1")) return;
    lsair->setCaption(QStringLiteral("1"));
    mCorte = fila->ListCount();
    // The cancel is seen at once; a wait for the print server ends when its cancel does.
    Label1->setCaption(QStringLiteral("Cancelando"));
    lest->setCaption(QStringLiteral("aguarde..."));
    bcancel->setEnabled(false);
}

bool frmImpVtqGere::Recomecar() {
    if (fila->ListCount() <= mCorte) return false;
    mTrabalho.abort();
    for (int i = 0; i < mCorte; ++i) {
        fila->RemoveItem(0);
        if (fila_pag->ListCount() > 0) fila_pag->RemoveItem(0);
    }
    mCorte = 0;
    mConcluida = false;
    CNL->setCaption(QStringLiteral("0"));
    lsair->setCaption(QStringLiteral("0"));
    Label1->setCaption(QStringLiteral("Imprimindo:"));
    lest->setCaption(textoRodape(fila_pag->List(0)));
    bcancel->setEnabled(true);
    por->setValue(0);
    tempo_imp->setEnabled(true);
    return true;
}

void frmImpVtqGere::Pagina_Ilegivel(int i, const QString& arquivo) {
    tempo_imp->setEnabled(false);
    const bool pdf = !mTrabalho.pdfFile().isEmpty();
    mTrabalho.abort();
    ui::MsgBox(QStringLiteral("A página \"%1\" não pôde ser lida: o arquivo \"%2\" não existe mais ou não pode ser "
                              "aberto.\n\nA impressão foi interrompida. Nada foi impresso%3.")
                   .arg(textoRodape(fila_pag->List(i)), arquivo,
                        pdf ? QStringLiteral(" nem gravado") : QString()),
               ui::vbExclamation, QStringLiteral("VTQ"));
}

void frmImpVtqGere::Encerrar() {
    mEncerrando = true;
    Unload();
    mEncerrando = false;
}

void frmImpVtqGere::tempo_imp_Timer() {
    if (mNoTique) return; // a tick never starts while the previous one runs
    // Nor while another window's work ends: the events it lets in would take that work's answer
    // from the display server, and the input given before it, held by the tick, would reach that
    // window after the work instead of being dropped. It waits for the next tick.
    if (ui::BusyWork::catchingUp()) return;
    mNoTique = true;
    // The window is only unloaded by the tick itself while it runs; still, nothing of it is
    // touched once it is gone.
    const QPointer<frmImpVtqGere> janela(this);
    mEntradaRetida = false;
    Tique();
    // The user's input the tick held comes in now, outside it.
    if (!janela || mEntradaRetida) ui::BusyWork::releaseHeldInput();
    if (!janela) return;
    mNoTique = false;
    if (mFecharPedido) Encerrar();
}

void frmImpVtqGere::Tique() {
    const QPointer<frmImpVtqGere> janela(this);
    // Events let in; false once the window is gone (then nothing of it is touched again).
    // The user's input waits for the tick's end (the manager's own too: the tick is short), so that
    // no click starts other work inside it.
    const auto eventos = [this, &janela] {
        mEntradaRetida = true;
        ui::letEventsIn(QEventLoop::ExcludeUserInputEvents);
        return !janela.isNull();
    };
    // A close asked meanwhile ends the print as "Cancelar" does, whatever came after it.
    const auto parar = [this] { return mFecharPedido || lsair->Caption() != QLatin1String("1") || !Recomecar(); };

    if (lsair->Caption() == QLatin1String("1")) {
        if (mFecharPedido || !Recomecar()) Encerrar();
        return;
    }
    // While a long work holds the database (an export, an import) the print waits for its end:
    // no box and no wait for the print server inside it. "Cancelar" and the close act meanwhile.
    if (Banco_Retido()) return;
    // The user's input the previous tick held ("Cancelar", a close) is taken before the next page.
    if (ui::BusyWork::heldInputPending()) return;
    const int i = CNL->Caption().toInt();
    const QString arquivo = fila->List(i);
    if (arquivo.trimmed().isEmpty()) {
        // Every page is on the job: it goes to its printer while the window stays, so that
        // "Cancelar" still stops it while the print server is waited for.
        tempo_imp->setEnabled(false);
        if (mTrabalho.active()) {
            const SoOGerenciador espera(this);
            try {
                mTrabalho.end();
            } catch (const sys::PrintRefused&) {
                // Told already, with the PDF offered.
            } catch (const std::exception& e) {
                relatarFalha(e);
            }
        }
        if (!mFecharPedido && lsair->Caption() == QLatin1String("1") && Recomecar()) return;
        mConcluida = true;
        Encerrar();
        return;
    }
    // One job per queue: the destination is chosen at its first page.
    bool pronto = mTrabalho.active();
    if (!pronto) {
        const SoOGerenciador espera(this);
        try {
            pronto = mTrabalho.begin();
        } catch (const std::exception& e) {
            relatarFalha(e);
        }
    }
    if (!pronto) {
        if (parar()) Encerrar();
        return;
    }
    // A page file gone (or unreadable) stops the print: nothing of it is printed.
    if (!QFileInfo(arquivo).isFile() || !QFileInfo(arquivo).isReadable()) {
        Pagina_Ilegivel(i, arquivo);
        Encerrar();
        return;
    }
    if (!eventos()) return;
    if (mFecharPedido) return; // the close is carried out once the tick has ended
    Trap trap;
    bool ilegivel = false;
    QString rodape;
    trap([&] {
        const QString entrada = fila_pag->List(i);
        rodape = entrada.startsWith(QLatin1Char('&')) ? entrada : QStringLiteral(" ");
    });
    trap([&] { lest->setCaption(textoRodape(fila_pag->List(i))); });
    trap([&] {
        webC->setCaption(QStringLiteral("0"));
        web->Navigate(arquivo);
    });
    trap([&] {
        const QString texto = rodape.startsWith(QLatin1String("&b")) ? rodape.mid(2) : QString();
        try {
            mTrabalho.printPage(arquivo, texto, printout::Margens_Impressao());
        } catch (const rt::RuntimeError& e) {
            if (e.number != 53) throw;
            ilegivel = true;
        }
    });
    if (ilegivel) {
        Pagina_Ilegivel(i, arquivo);
        Encerrar();
        return;
    }
    if (trap.stopped()) {
        Encerrar();
        return;
    }
    if (!eventos()) return;
    CNL->setCaption(QString::number(i + 1));
    if (!eventos()) return;
    por->setMax(qMax(1, fila->ListCount()));
    por->setValue(qMin(i + 1, por->Max()));
    emit paginaImpressa(i + 1);
}

void frmImpVtqGere::Form_Unload(int& cancel) {
    if (mNoTique && !mEncerrando) {
        // Closed while a tick works (it lets events in while it lays out a page, or waits for the
        // print server): that is "Cancelar"; the window goes once the tick has ended.
        mFecharPedido = true;
        bcancel_Click();
        cancel = 1;
        return;
    }
    tempo_imp->setEnabled(false);
    // A job not handed over whole (cancelled, stopped by an error, closed) is abandoned.
    mTrabalho.abort();
    for (const QString& p : mPastas) printout::Liberar_Pasta(p);
    mPastas.clear();
}
