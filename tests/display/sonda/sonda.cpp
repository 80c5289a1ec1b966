// What the program shows, told to the display test that runs it: a Qt plugin the test has the
// program load (QT_QPA_GENERIC_PLUGINS=vtqsonda:<socket>). On each connection to its local socket
// it writes one line per control the program shows, as the program has it when its event loop
// reads the question, then closes. A test waits on it for the window, panel or control its next
// click or key acts on, rather than for what the screen shows. It changes nothing in the program.
#include <QApplication>
#include <QGenericPlugin>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QWidget>

namespace {

// Whether a click on `janela` reaches it now: no modal window of the program stands in the way
// (a modal window blocks every window but itself and the windows opened over it).
bool livre(const QWidget* janela) {
    const QWidget* modal = QApplication::activeModalWidget();
    for (const QWidget* w = janela; modal && w; w = w->parentWidget())
        if (w == modal) return true;
    return !modal;
}

// One line per shown control, its fields separated by tabs: the X window of its top-level window,
// its object name, whether it is enabled, whether a click at its middle reaches it
// (nothing covers it there, nothing blocks its window), its place in its window (x,y,w,h) and its
// text (a window's title). An empty line ends the answer.
QByteArray mostrados() {
    QByteArray saida;
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->isVisible()) continue;
        QWidget* janela = w->window();
        const QRect lugar(w->mapTo(janela, QPoint(0, 0)), w->size());
        bool alcancado = livre(janela);
        if (w != janela) {
            const QWidget* sob = janela->childAt(lugar.center());
            alcancado = alcancado && sob && (sob == w || w->isAncestorOf(sob));
        }
        QString texto = w->isWindow() ? w->windowTitle() : w->property("text").toString();
        texto.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        texto.remove(QLatin1Char('\r'));
        const QStringList campos{QString::number(janela->internalWinId()),
                                 w->objectName(),
                                 QString::number(int(w->isEnabled())),
                                 QString::number(int(alcancado)),
                                 QStringLiteral("%1,%2,%3,%4").arg(lugar.x()).arg(lugar.y()).arg(lugar.width()).arg(lugar.height()),
                                 texto};
        saida += campos.join(QLatin1Char('\t')).toUtf8() + '\n';
    }
    return saida + '\n';
}

// The plugin's object: Qt keeps it until the application's very end. The server is the
// application's child, gone with it while the event loop's machinery is still there.
class Sonda : public QObject {
  public:
    explicit Sonda(const QString& endereco) {
        servidor_ = new QLocalServer(QCoreApplication::instance());
        servidor_->setSocketOptions(QLocalServer::UserAccessOption);
        if (!servidor_->listen(endereco)) {
            qWarning("vtqsonda: %s", qPrintable(servidor_->errorString()));
            return;
        }
        QLocalServer* servidor = servidor_;
        QObject::connect(servidor, &QLocalServer::newConnection, servidor, [servidor] {
            while (QLocalSocket* s = servidor->nextPendingConnection()) {
                QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                s->write(mostrados());
                s->flush();
                s->disconnectFromServer();
            }
        });
    }

  private:
    QPointer<QLocalServer> servidor_;
};

} // namespace

class SondaPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "sonda.json")

  public:
    QObject* create(const QString& chave, const QString& endereco) override {
        if (chave.compare(QLatin1String("vtqsonda"), Qt::CaseInsensitive) != 0 || endereco.isEmpty()) return nullptr;
        return new Sonda(endereco);
    }
};

#include "sonda.moc"
