#pragma once
// What the benchmarks share: a program folder with a fresh database (by default 1 000 memorials
// the program takes whole, built once per run and copied for each benchmark), the check that a
// memorial is one the program takes whole, a message-box handler that answers every box, the
// stop of a benchmark that cannot do its work, and the steps that open and close the program's
// windows around a measure.
#include "app/forms.h"
#include "core/completude.h"
#include "core/derivados.h"
#include "core/globals.h"
#include "menu/F1_TelaPrincipal.h"
#include "platform/apppath.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "tests/menu/memoriais.h"
#include "transfer/exportacao.h"
#include "transfer/importacao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace bench {

constexpr int kMemoriais = 1000;

// Answers every box: OK, or the chosen answer to a Yes/No question; counts them and keeps the
// last prompt and all of them. A benchmark that needs other answers overrides msgBox.
class Respostas : public ui::MsgBoxHandler {
  public:
    Respostas() { previous_ = ui::setMsgBoxHandler(this); }
    ~Respostas() override { ui::setMsgBoxHandler(previous_); }
    int msgBox(const QString& prompt, int style, const QString&) override {
        ++boxes;
        ultima = prompt;
        todas << prompt;
        return (style & 7) == ui::vbYesNo ? simNao : ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    // Every prompt since the last call, joined: what a benchmark that stops says it met.
    QString vistas() { return std::exchange(todas, {}).join(QLatin1String(" | ")); }
    int simNao = ui::vbNo;
    int boxes = 0;
    QString ultima;
    QStringList todas;

  private:
    ui::MsgBoxHandler* previous_;
};

inline int municipio(int i) {
    return 1 + i / 100;
}
inline int sequencia(int i) {
    return 1 + i % 100;
}
inline QString razaoSocial(int i) {
    return QStringLiteral("Empresa %1 Indústria e Comércio Ltda").arg(i);
}

// Stops a benchmark that cannot do its work, with its reason. Called in the measuring loop, the
// caller leaves the loop at once (break) and touches the timer no more: the library aborts the
// whole run on a pause or resume after an error.
inline void parar(benchmark::State& state, const QString& motivo) {
    state.SkipWithError(motivo.toUtf8().constData());
}

// The memorial's date in every row the benchmarks write.
inline const QDate kData(2024, 3, 15);

// A memorial the program takes whole: every section its questionnaire asks for (questions 2, 3
// and 4 answered yes) filled as the windows write it, its derived values (discharged flows,
// parameter loads, the balance's sanitary lines) those their rules give, its balance balanced
// (captured = used = outflow) and its request's renewal; besides, a row in each of the other
// memorial tables, so that the deletion of a memorial has all of them to delete. Stored complete,
// or exported with `situacao` 2. The question dictionary is the three questions' (set once, by
// perguntas).
inline void memorialCompleto(testsupport::Memoriais& db, int n, int s, const QString& razao, int situacao = 1) {
    db.memorial(n, s, razao, situacao, 0, {2, 3, 4}, kData);
    // The company and every section as the windows write them: 50 persons (the sanitary use,
    // line 31, 3,5 and the sewage's flow 2,8); captured 10 + 3,5 = used 3,5 + 10 = outflow
    // 2 + 1 + 2,8 + 7,7 + 0; the sanitary sewage to the public network and an industrial
    // discharge of 100 of which 20 are recirculated, 250 mg/L of 100 m³/h raw and 50 mg/L of
    // 80 m³/h discharged.
    db.secoesComoAsJanelas(n, s, kData);
    const char* const comandos[] = {
        "UPDATE EMPRSQUEST SET NESTBLNOVO=1 WHERE NMUNCP=? AND NSEQNC=?",
        "UPDATE MAQNAEQUPM SET ISITCA=NULL WHERE NMUNCP=? AND NSEQNC=?",
        "INSERT INTO MATRIPRIMAPRODTESTCG (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, CESTCG, "
        "CESTCGIDENT, QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (?,?,?,11010001,'M',1,1,100,2103,'A')",
        "INSERT INTO ARCHAMNPOLNT (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, NPOLNT, QEMISS, CUNIDDMEDDA) VALUES "
        "(?,?,?,1,1,3.5,9107)",
        "INSERT INTO ARPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NPOLNT) VALUES "
        "(?,?,?,10101,1,101001,1)",
        "INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP, QECP) "
        "VALUES (?,?,?,10101,1,101001,1,1,1)",
        "INSERT INTO AGUALOCALLANCM (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT) VALUES (?,?,101,1)",
        "INSERT INTO AGUAPOCO (NMUNCP, NSEQNC, NPOCO) VALUES (?,?,1)",
        "INSERT INTO RUIDO (NMUNCP, NSEQNC, CFONTE, NFONTEIDENT) VALUES (?,?,101001,1)",
        "INSERT INTO RUIDOECP (NMUNCP, NSEQNC, CFONTE, NFONTEIDENT, NECP) VALUES (?,?,101001,1,1)",
    };
    db.porMemorial(n, s, kData, comandos);
    db.exec(QStringLiteral("INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO, COD) VALUES (?,?,?,?,0)"),
            {n, s, razao, QStringLiteral("Sugestão")});
}

// The full-size memorial: memorialCompleto's with `itens` more raw materials and products, each
// with its own description of `descricao` characters or more, under municipality 700 and sequence
// 000015 (a registration number the request window takes, with its check digit).
constexpr int kNmuncpGrande = 700, kNseqncGrande = 15;
constexpr int kItens = 10000;
inline void memorialGrande(testsupport::Memoriais& db, int itens = kItens, int descricao = 0) {
    db.exec(QStringLiteral("INSERT OR IGNORE INTO MUNCP (NMUNCP, DMUNCP) VALUES (?, 'CIDADE GRANDE')"), {kNmuncpGrande});
    db.exec(QStringLiteral("INSERT OR IGNORE INTO CEP (NMUNCP, CCEP, NREGNL) VALUES (?, '070**', 1)"), {kNmuncpGrande});
    memorialCompleto(db, kNmuncpGrande, kNseqncGrande, QStringLiteral("Grande Indústria S/A"));
    // Several hundred rows a statement.
    constexpr int kPorVez = 500;
    for (int inicio = 0; inicio < itens; inicio += kPorVez) {
        QStringList valores;
        dao::Params p;
        for (int i = inicio; i < std::min(itens, inicio + kPorVez); ++i) {
            valores << QStringLiteral("(?,?,?,?,?,?,?,2103)");
            p << kNmuncpGrande << kNseqncGrande << kData << 1 + i / 2 << QString(QLatin1Char(i % 2 ? 'P' : 'M'))
              << QStringLiteral("Item número %1 da lista").arg(i).leftJustified(descricao, QLatin1Char('x'))
              << 1234.5 + i;
        }
        db.exec(QStringLiteral("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, "
                               "DMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA) VALUES ") +
                    valores.join(QLatin1Char(',')),
                p);
    }
}

// The question dictionary of the memorials above: question 2 asks for fuels, 3 for air sources,
// 4 for water.
inline void perguntas(testsupport::Memoriais& db) {
    db.limparPerguntas();
    db.pergunta(2, true, false, false);
    db.pergunta(3, false, true, false);
    db.pergunta(4, false, false, true);
}

// Municipalities 1 to 10 of the memorials (the template has 1, not with these postcodes), each
// with the postcodes of the memorials' address.
inline void municipios(testsupport::Memoriais& db) {
    for (int m = 1; m <= 10; ++m) {
        db.exec(QStringLiteral("INSERT OR IGNORE INTO MUNCP (NMUNCP, DMUNCP) VALUES (?, ?)"),
                {m, QStringLiteral("CIDADE %1").arg(m)});
        db.exec(QStringLiteral("INSERT OR IGNORE INTO CEP (NMUNCP, CCEP, NREGNL) VALUES (?, '070**', 1)"), {m});
    }
}

// What keeps memorial (n, s) of `banco` from being one the program takes whole, in the program's
// own words: the gaps its judge finds (core/completude.h), the rows its water windows would not
// take back as they are (core/derivados.h), and the refusal of its export's file by the import's
// reading and rules. Empty when there is none.
inline QString recusa(dao::Database& banco, int n, int s) {
    QStringList motivos = Lacunas_Memorial(banco, n, s) + derivados::Recusas_Da_Agua(banco, n, s);
    if (motivos.isEmpty()) {
        const transfer::ArquivoLido lido =
            transfer::lerArquivo(transfer::Conteudo_Arquivo(banco, n, s), transfer::definicoesImportacao(banco));
        static const char* const vereditos[] = {"aceito", "vazio", "danificado", "de CNPJ inválido", "não aceito",
                                                 "grande demais"};
        if (lido.veredito != transfer::ArquivoLido::Aceito)
            motivos << QStringLiteral("seu arquivo de transferência é %1 em %2.%3 %4")
                           .arg(QString::fromUtf8(vereditos[lido.veredito]), lido.tabela, lido.campo, lido.linha)
                           .trimmed();
    }
    return motivos.join(QLatin1String(" | "));
}

// The same on the program's folder `pasta`, on a connection of its own.
inline QString recusa(const QString& pasta, int n, int s) {
    auto banco = dao::Database::Open(QDir(pasta).filePath(QStringLiteral("VTQ.MDB")));
    const QString motivo = recusa(*banco, n, s);
    banco->Close();
    return motivo;
}

// Stops `state` (before its loop, or after it) when memorial (n, s) of `pasta` is not one the
// program takes whole: a benchmark measures the program's work on memorials it takes, never its
// refusals.
inline bool memorialAceito(benchmark::State& state, const QString& pasta, int n, int s) {
    const QString motivo = recusa(pasta, n, s);
    if (motivo.isEmpty()) return true;
    parar(state, QStringLiteral("memorial %1/%2 recusado: %3").arg(n).arg(s).arg(motivo));
    return false;
}

// A temporary folder made the program's folder, holding a copy of the database `base` (by default
// the template) into which `preencher` writes the benchmark's rows in one transaction.
class PastaPrograma {
  public:
    using Preencher = std::function<void(testsupport::Memoriais&)>;
    explicit PastaPrograma(const Preencher& preencher, const QString& base = QStringLiteral(VTQ_TEMPLATE_DB)) {
        const QString arquivo = dir_.filePath(QStringLiteral("VTQ.MDB"));
        QFile::copy(base, arquivo);
        QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
        sys::setAppPath(dir_.path());
        sys::setInstallPath(dir_.path()); // where a benchmark puts the templates it prints with
        if (!preencher) return;
        auto banco = dao::Database::Open(arquivo);
        testsupport::Memoriais db(banco);
        dao::DBEngine().BeginTrans();
        preencher(db);
        dao::DBEngine().CommitTrans();
        banco->Close();
    }
    QString path() const { return dir_.path(); }

    // A database built once per run by `preencher` from the template, under `nome`: the file the
    // folders of the benchmarks that share it start from.
    static QString base(const QString& nome, const Preencher& preencher) {
        static QTemporaryDir dir;
        static QHash<QString, QString> feitas;
        if (const auto f = feitas.constFind(nome); f != feitas.cend()) return *f;
        const QString arquivo = dir.filePath(nome + QStringLiteral(".MDB"));
        {
            PastaPrograma pasta(preencher);
            QFile::copy(QDir(pasta.path()).filePath(QStringLiteral("VTQ.MDB")), arquivo);
        }
        feitas.insert(nome, arquivo);
        return arquivo;
    }

  private:
    QTemporaryDir dir_;
};

// The 1 000 memorials the program takes whole, under municipalities 1 to 10 (`municipio`,
// `sequencia`); every third exported. `extra` adds a benchmark's own rows after them.
class Pasta : public PastaPrograma {
  public:
    explicit Pasta(const Preencher& extra = {}) : PastaPrograma(extra, base(QStringLiteral("memoriais"), memoriais)) {}
    static void memoriais(testsupport::Memoriais& db) {
        perguntas(db);
        municipios(db);
        for (int i = 0; i < kMemoriais; ++i)
            inserir(db, i);
    }
    static void inserir(testsupport::Memoriais& db, int i) {
        memorialCompleto(db, municipio(i), sequencia(i), razaoSocial(i), i % 3 == 2 ? 2 : 1);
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
