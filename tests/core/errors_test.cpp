// The central error handler, the trap and the writers' transaction protocol.
#include "core/errors.h"
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "tests/support/child_process.h"
#include "tests/support/file_permissions.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/placeholder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using testsupport::MsgBoxRecorder;

namespace {

class ErrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        dao::DBEngine().clearErrors();
        path = dir.filePath("VTQ.MDB");
        gBanco = dao::Database::Create(path);
        gBanco->ExecuteScript(
            "CREATE TABLE MESTRE (NMUNCP INT32 NOT NULL, NSEQNC DOUBLE NOT NULL,"
            " DRAZAOSOCIL VARCHAR(10) CHECK (length(DRAZAOSOCIL) <= 10), PRIMARY KEY (NMUNCP, NSEQNC));"
            "CREATE TABLE DETALHE (NMUNCP INT32 NOT NULL, NSEQNC DOUBLE NOT NULL, NITEM INT32 NOT NULL,"
            " PRIMARY KEY (NMUNCP, NSEQNC, NITEM),"
            " FOREIGN KEY (NMUNCP, NSEQNC) REFERENCES MESTRE (NMUNCP, NSEQNC));"
            "INSERT INTO MESTRE VALUES (1, 1, 'Um');");
    }
    void TearDown() override {
        dao::DBEngine().Rollback();
        resetGlobals();
    }
    int count(const QString& table) {
        return gBanco->OpenRecordset("SELECT COUNT(*) AS N FROM " + table).Fields(0).toLongLong();
    }
    QTemporaryDir dir;
    QString path;
};

} // namespace

// A database error inside a writer: a refusal the program names in its words alone, any other
// failure with the engine's number and description; nothing of the writer written.
TEST_F(ErrorsTest, WriterDatabaseErrorsShowTheirExplanationAndWriteNothing) {
    struct Case {
        const char* name;
        QString failing;
        dao::Params params;
        QString explanation;
        bool nomeada; // a refusal the program names
    } cases[] = {
        {"duplicate key",
         "INSERT INTO MESTRE (NMUNCP, NSEQNC, DRAZAOSOCIL) VALUES (?, ?, ?)",
         {1, 1.0, "Outro"},
         "Tentativa de inserir um registro já existente.",
         true},
        // A writer's row under a row the file does not hold: that row was not found.
        {"missing master row",
         "INSERT INTO DETALHE (NMUNCP, NSEQNC, NITEM) VALUES (?, ?, ?)",
         {9, 9.0, 1},
         "Registro não encontrado. Nada foi alterado.",
         true},
        {"text too long",
         "INSERT INTO MESTRE (NMUNCP, NSEQNC, DRAZAOSOCIL) VALUES (?, ?, ?)",
         {3, 3.0, "Nome comprido demais"},
         "Ocorreu um erro não previsto de DAO.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxRecorder rec;
        rec.answer(ui::vbOK);
        const bool ok = Executar_Transacao([&] {
            Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC, DRAZAOSOCIL) VALUES (?, ?, ?)", {2, 2.0, "Dois"});
            Executar(c.failing, c.params);
            Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC, DRAZAOSOCIL) VALUES (?, ?, ?)", {4, 4.0, "Quatro"});
        });
        EXPECT_FALSE(ok);
        ASSERT_EQ(rec.shown().size(), 1);
        const auto& box = rec.shown().first();
        const dao::ErrorItem engine = dao::DBEngine().Errors().value(0);
        if (c.nomeada) {
            EXPECT_EQ(box.prompt, c.explanation);
            EXPECT_EQ(box.title, "VTQ");
        } else {
            EXPECT_EQ(box.prompt,
                      c.explanation + "\r\n\r\n" + QString::number(engine.number) + ":" + engine.description);
            EXPECT_EQ(box.title, "-Fonte : " + engine.source);
        }
        EXPECT_EQ(box.style, ui::vbExclamation);
        EXPECT_EQ(count("MESTRE"), 1); // only the row that was there before
        EXPECT_EQ(count("DETALHE"), 0);
        EXPECT_TRUE(gTransacao.isEmpty());
        EXPECT_FALSE(gRetomar);
        EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
    }
    // The text-too-long case names the field's size in the engine's description.
    EXPECT_EQ(dao::DBEngine().Errors().value(0).number, dao::errFieldTooSmall);
}

// Every box of the handler waits with no transaction open, so that another program may write the
// database meanwhile: a writer's (nested in another) is undone before the box, whatever the error;
// one that only holds what a batch already wrote is committed first, keeping it.
TEST_F(ErrorsTest, EveryBoxOfTheHandlerWaitsWithNoTransactionOpen) {
    struct NivelNaCaixa : MsgBoxRecorder {
        int msgBox(const QString& prompt, int style, const QString& title) override {
            niveis << dao::DBEngine().transactionLevel();
            return MsgBoxRecorder::msgBox(prompt, style, title);
        }
        QList<int> niveis;
    };
    const auto escritorAninhado = [&](const std::function<void()>& falha) {
        return Executar_Transacao([&] {
            Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {2, 2.0});
            Executar_Transacao([&] {
                Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {3, 3.0});
                falha();
            });
            Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {4, 4.0});
        });
    };
    const struct {
        const char* nome;
        std::function<bool()> executar; // whether it committed
        int linhas;                     // in MESTRE afterwards
    } casos[] = {
        {"a database error in a writer inside another",
         [&] {
             return escritorAninhado([] {
                 Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {1, 1.0});
             });
         },
         1},
        {"a file's failure in a writer inside another",
         [&] {
             return escritorAninhado([] {
                 throw sys::FileError(sys::FileFault::Full, 61, QStringLiteral("/tmp/x.TXT"), ENOSPC);
             });
         },
         1},
        {"another error, the user going on",
         [&] {
             return escritorAninhado(
                 [] { throw rt::RuntimeError(5, QStringLiteral("Invalid procedure call")); });
         },
         1},
        {"a database error under a batch holding a writer's rows",
         [&] {
             dao::Transaction lote(gBanco.get());
             const bool escrito = Executar_Transacao([&] {
                 Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {6, 6.0});
             });
             Trap trap;
             trap([&] { gBanco->OpenRecordset("SELECT * FROM NENHUMA"); });
             EXPECT_FALSE(lote.open());
             return escrito;
         },
         2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        gBanco->Execute("DELETE FROM MESTRE WHERE NMUNCP <> 1");
        NivelNaCaixa caixas;
        caixas.answer(ui::vbOK);
        const bool gravou = c.executar();
        EXPECT_EQ(caixas.niveis, QList<int>{0});
        EXPECT_EQ(gravou, c.linhas == 2);
        EXPECT_EQ(count("MESTRE"), c.linhas);
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        EXPECT_TRUE(gTransacao.isEmpty());
    }
}

// A writer fails inside a batch's transaction: before the box, the batch's level is committed,
// keeping what it already holds, only when the batch marked it so; unmarked, it is undone with the
// writer.
TEST_F(ErrorsTest, UnderAFailingWriterOnlyAMarkedBatchIsCommitted) {
    for (bool marcado : {true, false}) {
        SCOPED_TRACE(marcado ? "marked" : "not marked");
        gBanco->Execute("DELETE FROM MESTRE WHERE NMUNCP <> 1");
        MsgBoxRecorder rec;
        rec.answer(ui::vbOK);
        {
            dao::Transaction lote(gBanco.get());
            std::optional<LoteConfirmavel> marca;
            if (marcado) marca.emplace(lote);
            EXPECT_TRUE(Executar_Transacao([] {
                Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {6, 6.0});
            }));
            EXPECT_FALSE(Executar_Transacao([] {
                Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {1, 1.0});
            }));
            EXPECT_FALSE(lote.open());
        }
        EXPECT_EQ(rec.prompts(), QStringList{"Tentativa de inserir um registro já existente."});
        EXPECT_EQ(count("MESTRE"), marcado ? 2 : 1);
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        EXPECT_TRUE(gTransacao.isEmpty());
    }
}

TEST_F(ErrorsTest, WriterCommitsWhenEveryStatementSucceeds) {
    MsgBoxRecorder rec;
    ui::setMousePointer(ui::vbDefault);
    EXPECT_TRUE(Executar_Transacao([&] {
        EXPECT_EQ(gTransacao, kInicioTransacao);
        EXPECT_EQ(ui::mousePointer(), ui::vbHourglass);
        Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {5, 5.0});
        Executar("INSERT INTO DETALHE (NMUNCP, NSEQNC, NITEM) VALUES (?, ?, ?)", {5, 5.0, 1});
    }));
    EXPECT_TRUE(gTransacao.isEmpty());
    EXPECT_FALSE(gHouveErro);
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
    EXPECT_EQ(count("MESTRE"), 2);
    EXPECT_EQ(count("DETALHE"), 1);
}

// A non-database error inside a writer: whatever the user answers, the writer stops and
// nothing of it stays (the legacy protocol went on writing outside the transaction).
TEST_F(ErrorsTest, WriterStopsOnOtherErrorsEvenWhenTheUserGoesOn) {
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    bool after = false;
    EXPECT_FALSE(Executar_Transacao([&] {
        Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {6, 6.0});
        throw rt::RuntimeError(13, "Type mismatch");
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(count("MESTRE"), 1);
    EXPECT_EQ(rec.lastPrompt(), "Anote este Numero : <13> : Type mismatch");
    EXPECT_TRUE(gHouveErro); // until the next writer begins
    EXPECT_TRUE(gTransacao.isEmpty());
}

// An error handled inside the writer's statements (a procedure with its own trap, answered OK)
// has rolled the transaction back: nothing of the writer is written, not even what follows,
// and it is not reported as committed.
TEST_F(ErrorsTest, ErrorHandledInsideTheStatementsCommitsNothing) {
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    bool after = false;
    EXPECT_FALSE(Executar_Transacao([&] {
        Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {6, 6.0});
        Trap trap;
        trap([] { throw rt::RuntimeError(5, "Invalid procedure call"); });
        Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {7, 7.0});
        after = true;
    }));
    EXPECT_TRUE(after); // the procedure went on as the user chose
    EXPECT_EQ(count("MESTRE"), 1);
    EXPECT_TRUE(gHouveErro);
    EXPECT_TRUE(gTransacao.isEmpty());
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
}

// A writer run inside another: its failure leaves the other without a commit (it learns of it
// through gHouveErro); either way the other's transaction stays open and marked.
TEST_F(ErrorsTest, WriterInsideAnotherIsPartOfItsTransaction) {
    for (bool innerFails : {false, true}) {
        SCOPED_TRACE(innerFails ? "inner fails" : "inner succeeds");
        gBanco->Execute("DELETE FROM DETALHE");
        gBanco->Execute("DELETE FROM MESTRE WHERE NMUNCP <> 1");
        MsgBoxRecorder rec;
        if (innerFails) rec.answer(ui::vbOK);
        const bool ok = Executar_Transacao([&] {
            Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {8, 8.0});
            Executar_Transacao([&] {
                Executar("INSERT INTO DETALHE (NMUNCP, NSEQNC, NITEM) VALUES (?, ?, ?)", {8, 8.0, 1});
                if (innerFails) Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {1, 1.0});
            });
            // The outer transaction is still open, unless the inner writer failed: then both were
            // undone before the error's box, so that no lock is held while it waits.
            EXPECT_EQ(gTransacao, innerFails ? QString() : kInicioTransacao);
            EXPECT_EQ(dao::DBEngine().transactionLevel(), innerFails ? 0 : 1);
            Executar("INSERT INTO DETALHE (NMUNCP, NSEQNC, NITEM) VALUES (?, ?, ?)", {8, 8.0, 2});
        });
        EXPECT_EQ(ok, !innerFails);
        EXPECT_EQ(count("MESTRE"), innerFails ? 1 : 2);
        EXPECT_EQ(count("DETALHE"), innerFails ? 0 : 2);
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        EXPECT_TRUE(gTransacao.isEmpty());
    }
}

// The database ends the whole transaction under an inner writer (a trigger's RAISE(ROLLBACK), as
// a full disk would): the outer writer's later statements must not write on their own, outside
// any transaction, and nothing is reported as committed.
TEST_F(ErrorsTest, AfterTheDatabaseEndsTheTransactionNoWriterWritesOrCommits) {
    gBanco->Execute("CREATE TRIGGER FIM BEFORE INSERT ON DETALHE WHEN NEW.NITEM = 9 "
                    "BEGIN SELECT RAISE(ROLLBACK, 'fim'); END");
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    bool interno = true;
    const bool ok = Executar_Transacao([&] {
        Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {8, 8.0});
        interno = Executar_Transacao(
            [&] { Executar("INSERT INTO DETALHE (NMUNCP, NSEQNC, NITEM) VALUES (?, ?, ?)", {8, 8.0, 9}); });
        Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {9, 9.0});
    });
    EXPECT_FALSE(interno);
    EXPECT_FALSE(ok);
    EXPECT_EQ(rec.shown().size(), 1);
    EXPECT_EQ(count("MESTRE"), 1);
    EXPECT_EQ(count("DETALHE"), 0);
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
    EXPECT_TRUE(gTransacao.isEmpty());
    // The next writer works as usual.
    EXPECT_TRUE(Executar_Transacao([] { Executar("INSERT INTO MESTRE (NMUNCP, NSEQNC) VALUES (?, ?)", {9, 9.0}); }));
    EXPECT_EQ(count("MESTRE"), 2);
}

// A refusal the program can name is told in its words alone, in a box of the program; any other
// failure of the database keeps the engine's number and description.
TEST(TratarErro, ExplanationFollowsTheFirstMatchingWordIgnoringCase) {
    struct Case {
        long number;
        QString description;
        QString explanation;
        bool nomeada;
    } cases[] = {
        {3000, "could not update; duplicate values in the index, primary key (unique index)",
         "Tentativa de inserir um registro já existente.", true},
        {3000, "Violation of PRIMARY KEY", "Tentativa de inserir um registro já existente.", true},
        {3000, "FOREIGN KEY and UNIQUE INDEX both", "Tentativa de inserir um registro já existente.", true},
        {3000, "record is referenced: column reference",
         "Tentativa de excluir um registro que possui dependentes.", true},
        {3201,
         "You cannot add or change a record because a related record is required in table 'EMPRS'. "
         "(FOREIGN KEY constraint)",
         "Tentativa de inserir um registro que não possui um registro mestre correspondente.", true},
        {dao::errTransactionEnded,
         "The transaction was rolled back by the database after an earlier error; nothing was committed.",
         "O banco de dados desfez a gravação em andamento depois de um erro: nada dela foi salvo.", true},
        {3000, "disk I/O error", "Ocorreu um erro não previsto de DAO.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        resetGlobals();
        dao::DBEngine().setLastError({c.number, "DAO.Database", c.description});
        MsgBoxRecorder rec;
        rec.answer(ui::vbOK);
        gRetomar = true;
        Tratar_Erro({c.number, "DAO.Database", c.description});
        if (c.nomeada) {
            EXPECT_EQ(rec.lastPrompt(), c.explanation);
            EXPECT_EQ(rec.shown().first().title, "VTQ");
        } else {
            EXPECT_EQ(rec.lastPrompt(),
                      c.explanation + "\r\n\r\n" + QString::number(c.number) + ":" + c.description);
            EXPECT_EQ(rec.shown().first().title, "-Fonte : DAO.Database");
        }
        EXPECT_EQ(rec.shown().first().style, ui::vbExclamation);
        EXPECT_FALSE(gRetomar);
        EXPECT_TRUE(gHouveErro);
    }
    dao::DBEngine().clearErrors();
}

TEST(TratarErro, OtherErrorsAskWhetherToGoOn) {
    struct Case {
        long number;
        int answer;
        int style;
        bool goesOn;
        bool recommends;
    } cases[] = {
        {5, ui::vbOK, ui::vbCritical + ui::vbOKCancel, true, false},
        {5, ui::vbCancel, ui::vbCritical + ui::vbOKCancel, false, false},
        {3100, ui::vbOK, ui::vbCritical + ui::vbOKCancel, true, false},
        {3101, ui::vbYes, ui::vbCritical + ui::vbYesNo, false, true},
        {3200, ui::vbNo, ui::vbCritical + ui::vbYesNo, true, true},
        {3201, ui::vbCancel, ui::vbCritical + ui::vbOKCancel, false, false},
        {-7, ui::vbOK, ui::vbCritical + ui::vbOKCancel, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        resetGlobals();
        MsgBoxRecorder rec;
        rec.answer(c.answer);
        ui::setMousePointer(ui::vbHourglass);
        Tratar_Erro({c.number, "VTQ", "Falha"});
        ASSERT_EQ(rec.shown().size(), 1);
        const QString prefix = "Anote este Numero : <" + QString::number(c.number) + "> : Falha";
        EXPECT_TRUE(rec.lastPrompt().startsWith(prefix));
        EXPECT_EQ(rec.lastPrompt().contains("Voce deseja cancelar esta operação ?"), c.recommends);
        EXPECT_EQ(rec.shown().first().style, c.style);
        EXPECT_EQ(rec.shown().first().title, "Atenção");
        EXPECT_EQ(gRetomar, c.goesOn);
        EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
    }
}

TEST(TrapTest, GoesOnOrStopsAsTheUserAnswers) {
    resetGlobals();
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK).answer(ui::vbCancel);
    QStringList ran;
    Trap trap;
    trap([&] { ran << "1"; throw rt::RuntimeError(5, "Um"); });
    trap([&] { ran << "2"; });
    EXPECT_FALSE(trap.stopped());
    trap([&] { ran << "3"; throw rt::RuntimeError(5, "Dois"); });
    trap([&] { ran << "4"; });
    EXPECT_TRUE(trap.stopped());
    EXPECT_EQ(ran, QStringList({"1", "2", "3"}));
}

// Without a connection the failure is reported as itself, not as whatever the engine's
// collection still holds from an earlier failure.
TEST(TratarErro, ErrorRaisedWithoutTheEngineIsNotMistakenForAnEarlierOne) {
    resetGlobals();
    dao::DBEngine().setLastError({dao::errDuplicateKey, "DAO.Database", "duplicate values in the unique index"});
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    EXPECT_FALSE(Executar_Transacao([] { Executar("DELETE FROM MESTRE"); }));
    EXPECT_EQ(rec.lastPrompt(), "Ocorreu um erro não previsto de DAO.\r\n\r\n3420:Object invalid or no longer set.");
    EXPECT_EQ(rec.shown().first().title, "-Fonte : DAO.Database");
    dao::DBEngine().clearErrors();
}

TEST(TratarErro, MarkerLeftAfterCommitDoesNotFail) {
    resetGlobals();
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    gTransacao = kInicioTransacao; // no transaction is open on the engine
    Tratar_Erro({5, "VTQ", "x"});
    EXPECT_TRUE(gTransacao.isEmpty());
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
}

// A procedure called by name on a window that lacks it is an error of the calling event: the
// numbered box names the window and the procedure. A stand-in window answers the procedures it
// was registered with and no other.
TEST(TrapTest, AMissingProcedureGoesToTheCentralHandler) {
    registerPlaceholder(QStringLiteral("frmStandIn"), QStringLiteral("Stand-in"),
                        {QStringLiteral("Exibir_Cadastro")});
    ui::Form* janela = ui::Forms::get(QStringLiteral("frmStandIn"));
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    Trap trap;
    EXPECT_TRUE(trap([&] { janela->invoke(QStringLiteral("Exibir_Cadastro")); }));
    EXPECT_FALSE(trap([&] { janela->invoke(QStringLiteral("Gravar")); }));
    EXPECT_EQ(rec.prompts(),
              QStringList{"Anote este Numero : <438> : Object doesn't support this property or "
                          "method: frmStandIn.Gravar"});
    EXPECT_FALSE(trap.stopped()); // OK: the handler goes on
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// A file's failure that reaches the central handler is told in the user's words, naming the file
// and what the system said (in words of its own, else the system's text and number); the trap
// stops. What is no file's failure keeps the box to note the number.
TEST(TrapTest, AFilesFailureIsToldInWordsAndOnlyTheRestAsANumber) {
    QTemporaryDir dir;
    const QString laco = dir.filePath(QStringLiteral("laco.TXT"));
    ASSERT_TRUE(QFile::link(laco, laco));
    const struct {
        const char* nome;
        std::function<void()> passo;
        QString mensagem;
        int estilo;
    } casos[] = {
        {"a loop of links, read", [&] { sys::readWholeFile(laco, 1024); },
         QStringLiteral(
             "Não foi possível ler o arquivo \"%1\": o nome passa por links simbólicos demais (um link "
             "que aponta, direta ou indiretamente, para si mesmo).")
             .arg(laco),
         ui::vbCritical},
        {"an error without words of its own", [&] { throw sys::fileFailure(laco, EPROTO); },
         QStringLiteral("Não foi possível gravar o arquivo \"%1\": o sistema respondeu \"%2\" (erro %3).")
             .arg(laco, QString::fromLocal8Bit(std::strerror(EPROTO)))
             .arg(EPROTO),
         ui::vbCritical},
        {"no file's failure", [] { throw sys::fileError(75); },
         QStringLiteral("Anote este Numero : <75> : Path/File access error"),
         ui::vbCritical + ui::vbOKCancel},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        MsgBoxRecorder rec;
        rec.answer(ui::vbCancel);
        Trap trap;
        EXPECT_FALSE(trap(c.passo));
        EXPECT_EQ(rec.prompts().join(QLatin1Char('\n')).toStdString(), c.mensagem.toStdString());
        ASSERT_EQ(rec.shown().size(), 1);
        EXPECT_EQ(rec.shown().first().style, c.estilo);
        EXPECT_TRUE(trap.stopped());
    }
}

// The settings files (VTQ.conf, win.ini) are never chosen by the user, so their failures are told
// naming them, never in a drive's words: a folder at the name, a link loop (the link stays), a
// file the user may not touch (mode 000, as an ordinary user, in a child). The trap stops.
TEST(TrapTest, ASettingsFilesFailureIsToldInWordsNamingIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testsupport::PermissoesDevolvidas permissoes;
    permissoes.permitirLeitura(dir.path());
    const QString conf = dir.filePath(QStringLiteral("VTQ.conf"));
    const QString ini = dir.filePath(QStringLiteral("win.ini"));
    const auto gravarConf = [] {
        sys::setSetting(QStringLiteral("Impressao/Impressora"), QStringLiteral("fila"));
    };
    const auto gravarIni = [] {
        sys::setIniValue(QStringLiteral("intl"), QStringLiteral("sDecimal"), QStringLiteral(","));
    };
    const auto fechar = [](const QString& arquivo) {
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        f.write("[General]\n");
        f.close();
        QFile::setPermissions(arquivo, QFileDevice::Permissions());
    };
    const QString semPermissao =
        QStringLiteral("Não foi possível gravar o arquivo \"%1\": o seu usuário não tem "
                       "permissão para isso.");
    const struct {
        const char* nome;
        QString arquivo;
        std::function<void()> preparar;
        std::function<void()> gravar;
        bool comoNinguem;
        QString mensagem;
    } casos[] = {
        {"VTQ.conf as a folder", conf, [&] { QDir().mkpath(conf + QStringLiteral("/dentro")); }, gravarConf,
         false,
         QStringLiteral(
             "Existe uma pasta com o nome do arquivo \"%1\": o arquivo não pode ser gravado nem lido ali.")
             .arg(conf)},
        {"VTQ.conf a link loop", conf, [&] { QFile::link(conf, conf); }, gravarConf, false,
         QStringLiteral(
             "Não foi possível gravar o arquivo \"%1\": o nome passa por links simbólicos demais (um link "
             "que aponta, direta ou indiretamente, para si mesmo).")
             .arg(conf)},
        {"VTQ.conf mode 000", conf, [&] { fechar(conf); }, gravarConf, ::geteuid() == 0,
         semPermissao.arg(conf)},
        {"win.ini mode 000", ini, [&] { fechar(ini); }, gravarIni, ::geteuid() == 0, semPermissao.arg(ini)},
    };
    sys::setSettingsFile(conf);
    sys::setIniFile(ini);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        const bool link = QFileInfo(c.arquivo).isSymLink();
        const auto tentar = [&] {
            MsgBoxRecorder rec;
            rec.answer(ui::vbOK);
            Trap trap;
            trap(c.gravar);
            return rec.prompts().join(QLatin1Char('\n')) +
                   (trap.stopped() ? QString() : QStringLiteral("\n[seguiu]"));
        };
        testsupport::LimitesFilho limites;
        limites.semPrivilegios = c.comoNinguem;
        EXPECT_EQ(testsupport::executarEmFilho(limites, tentar).toStdString(), c.mensagem.toStdString());
        EXPECT_EQ(QFileInfo(c.arquivo).isSymLink(), link) << "the link was replaced";
        if (QFileInfo(c.arquivo).isDir() && !link)
            QDir(c.arquivo).removeRecursively();
        else
            QFile::remove(c.arquivo);
    }
    sys::setSettingsFile(QString());
    sys::setIniFile(QString());
}

} // namespace
