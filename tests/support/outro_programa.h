#pragma once
// Another program holding the database file, in a process of its own (SQLite's locks are the
// process's: a connection of the test process itself would not stand for another program).
#include <QByteArray>
#include <QProcess>
#include <QString>

namespace testsupport {

class OutroPrograma {
  public:
    enum Modo {
        Exclusivo, // BEGIN EXCLUSIVE: no other connection may even read
        Gravando,  // BEGIN IMMEDIATE and a write: others may read, none may write
        Lendo      // BEGIN and a read: others may read and write, none may commit a write
    };
    // Returns once the file is held; the test fails when it could not be taken. It is held until
    // liberar(), or until a connection of this process begins waiting for it when
    // liberarQuandoEsperarem() was called; then let go unchanged.
    OutroPrograma(const QString& arquivo, Modo modo);
    // Holds the file in the middle of saving `alteracao` (as Gravando), which it commits when it
    // lets go: a program whose save takes a while.
    OutroPrograma(const QString& arquivo, const QString& alteracao);
    // Lets the file go, if still held, and waits for the holder to end (a hang guard kills it,
    // failing the test).
    ~OutroPrograma();
    OutroPrograma(const OutroPrograma&) = delete;
    OutroPrograma& operator=(const OutroPrograma&) = delete;

    // Another program saves a statement into the file and ends: "" once it committed, else what
    // refused it (the file held past SQLite's default wait of 10 s: "database is locked").
    static QString gravar(const QString& arquivo, const QString& comando);

    bool segura() const { return segura_; }
    // Tells the holder to let go and returns once it has (true), or when it did not answer
    // within `limiteMs` (a hang guard: false).
    bool liberar(int limiteMs = 30000);
    // From now on, the first time a connection of this process begins waiting for the file, the
    // holder is told to let go, and the waiting goes on only once it has.
    void liberarQuandoEsperarem() { liberarAoEsperar_ = true; }
    // How many times connections of this process began waiting for the file while it was held.
    int esperas() const { return esperas_; }
    // Whether the holder has let the file go.
    bool liberado() const { return saida_.contains("RELEASED\n"); }

  private:
    void segurar(const QString& arquivo, const QStringList& argumentos);
    QProcess processo_;
    QByteArray saida_;
    bool segura_ = false;
    bool liberarAoEsperar_ = false;
    int esperas_ = 0;
};

// Another program saving a statement into the file, begun now and going on meanwhile: it waits for
// the file as long as SQLite's default wait of 10 s allows when this process holds it.
class OutraGravacao {
  public:
    OutraGravacao(const QString& arquivo, const QString& comando);
    // Waits for its end (a hang guard kills it, failing the test).
    ~OutraGravacao();
    OutraGravacao(const OutraGravacao&) = delete;
    OutraGravacao& operator=(const OutraGravacao&) = delete;

    // Returns once it waits for the file (true), or once it has ended without waiting (false).
    bool esperando(int limiteMs = 30000);
    // Waits for its end: "" once it committed, else what refused it.
    QString fim();

  private:
    QProcess processo_;
    QByteArray saida_;
    QString fim_;
    bool terminou_ = false;
};

} // namespace testsupport
