#pragma once
// The longest stretch of a piece of work during which no events were let in. Every pass of the
// event dispatcher is a moment where the windows are repainted and answer the window manager (its
// pings: the longest stretch is how long the slowest of them waited); the start and the end of
// the work bound the first and the last stretch.
#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QObject>
#include <algorithm>

namespace bench {

class Pausas {
  public:
    Pausas() {
        auto* d = QAbstractEventDispatcher::instance();
        QObject::connect(d, &QAbstractEventDispatcher::awake, &contexto_, [this] { passagem(); });
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, &contexto_, [this] { passagem(); });
    }
    void iniciar() {
        relogio_.start();
        ultima_ = 0;
        medindo_ = true;
    }
    void terminar() {
        marcar();
        medindo_ = false;
    }
    double maiorMs() const { return double(maior_) / 1e6; }
    int passagens = 0;

  private:
    void passagem() {
        if (!medindo_) return;
        marcar();
        ++passagens;
    }
    void marcar() {
        const qint64 t = relogio_.nsecsElapsed();
        maior_ = std::max(maior_, t - ultima_);
        ultima_ = t;
    }
    QObject contexto_;
    QElapsedTimer relogio_;
    qint64 ultima_ = 0, maior_ = 0;
    bool medindo_ = false;
};

} // namespace bench
