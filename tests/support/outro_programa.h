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
        Gravando   // BEGIN IMMEDIATE and a write: others may read, none may write
    };
    // Returns once the file is held; the test fails when it could not be taken. It is held for
    // `ms` milliseconds, then let go unchanged.
    OutroPrograma(const QString& arquivo, Modo modo, int ms);
    // Waits for the holder to end (a hang guard kills it, failing the test).
    ~OutroPrograma();
    OutroPrograma(const OutroPrograma&) = delete;
    OutroPrograma& operator=(const OutroPrograma&) = delete;

    bool segura() const { return segura_; }
    // Waits until the file is let go; true when it was, in time.
    bool esperarLiberar(int limiteMs = 30000);

  private:
    QProcess processo_;
    QByteArray saida_;
    bool segura_ = false;
};

} // namespace testsupport
