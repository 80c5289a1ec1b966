#pragma once
// What the benchmarks share: a program folder with a fresh database filled in one transaction
// (by default 1 000 memorials with rows in every memorial table), a message-box handler that
// answers every box, and the steps that open and close the program's windows around a measure.
#include "app/forms.h"
#include "core/globals.h"
#include "menu/F1_TelaPrincipal.h"
#include "platform/apppath.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "tests/menu/memoriais.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace bench {

constexpr int kMemoriais = 1000;

// Answers every box: OK, or the chosen answer to a Yes/No question; counts them and keeps the
// last prompt. A benchmark that needs other answers overrides msgBox.
class Respostas : public ui::MsgBoxHandler {
  public:
    Respostas() { previous_ = ui::setMsgBoxHandler(this); }
    ~Respostas() override { ui::setMsgBoxHandler(previous_); }
    int msgBox(const QString& prompt, int style, const QString&) override {
        ++boxes;
        ultima = prompt;
        return (style & 7) == ui::vbYesNo ? simNao : ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int simNao = ui::vbNo;
    int boxes = 0;
    QString ultima;

  private:
    ui::MsgBoxHandler* previous_;
};

inline int municipio(int i) {
    return 1 + i / 100;
}
inline int sequencia(int i) {
    return 1 + i % 100;
}

// A temporary folder made the program's folder, holding a copy of the template database into
// which `preencher` writes the benchmark's rows in one transaction.
class PastaPrograma {
  public:
    using Preencher = std::function<void(testsupport::Memoriais&)>;
    explicit PastaPrograma(const Preencher& preencher) {
        const QString arquivo = dir_.filePath(QStringLiteral("VTQ.MDB"));
        QFile::copy(QStringLiteral(VTQ_TEMPLATE_DB), arquivo);
        QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
        sys::setAppPath(dir_.path());
        sys::setInstallPath(dir_.path()); // where a benchmark puts the templates it prints with
        auto banco = dao::Database::Open(arquivo);
        testsupport::Memoriais db(banco);
        dao::DBEngine().BeginTrans();
        preencher(db);
        dao::DBEngine().CommitTrans();
        banco->Close();
    }
    QString path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
};

// Every section required (mask 7), each of the 1 000 memorials with rows in all twenty-six
// tables; every tenth lacks its delivery row. `extra` adds a benchmark's own rows after them.
class Pasta : public PastaPrograma {
  public:
    explicit Pasta(const Preencher& extra = {})
        : PastaPrograma([&extra](testsupport::Memoriais& db) {
              memoriais(db);
              if (extra) extra(db);
          }) {}
    static void memoriais(testsupport::Memoriais& db) {
        db.limparPerguntas();
        db.pergunta(2, true, false, false);
        db.pergunta(3, false, true, false);
        db.pergunta(4, false, false, true);
        for (int i = 0; i < kMemoriais; ++i)
            inserir(db, i);
    }
    static void inserir(testsupport::Memoriais& db, int i) {
        const int n = municipio(i), s = sequencia(i);
        db.completo(n, s, QStringLiteral("Empresa %1 Indústria e Comércio Ltda").arg(i), i % 3);
        db.exec(QStringLiteral(
                    "UPDATE EMPRSQUEST SET SQUEST02=1, SQUEST03=1, SQUEST04=1 WHERE NMUNCP=? AND NSEQNC=?"),
                {n, s});
        if (i % 10 == 9) db.exec(QStringLiteral("DELETE FROM ENTRG WHERE NMUNCP=? AND NSEQNC=?"), {n, s});
    }
};

// The frame shown as the chooser leaves it: the chooser itself unloaded.
inline void abrirFrame() {
    ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    ui::Forms::unload(QStringLiteral("frmVTQ"));
}

// Every window registered, and the frame shown, from fresh globals.
inline void abrirPrograma() {
    resetGlobals();
    registerAllForms();
    abrirFrame();
}

// Every window registered, and the main menu shown.
inline F1_TelaPrincipal* abrirMenu() {
    registerAllForms();
    auto* menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
    menu->Show();
    return menu;
}

// Lets posted events run, the deletions of unloaded windows too: no event loop runs here to
// carry them out as the program's does.
inline void processarEventos() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Unloads one window and lets its posted events run.
inline void descarregar(const QString& nome) {
    ui::Forms::unload(nome);
    processarEventos();
}

// Unloads every window and lets their posted events run.
inline void fechar() {
    ui::Forms::unloadAll();
    processarEventos();
}

// The end of a benchmark: every window closed, the globals reset.
inline void encerrar() {
    fechar();
    resetGlobals();
}

} // namespace bench
