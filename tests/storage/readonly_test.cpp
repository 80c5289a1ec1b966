// A database the program cannot write: a read-only file, or a read-only folder (where SQLite
// cannot make its journal). The program starts, says so, and still reads; a save says in words
// that nothing can be saved, writes nothing and leaves the window as it was.
#include "tests/request/request_fixture.h"

#include "menu/F1_TelaPrincipal.h"
#include "menu/frmVTQ.h"
#include "platform/system.h"
#include "tests/support/file_permissions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

using requesttest::RequestFixture;

struct Caso {
    const char* nome;
    bool pasta; // the folder read-only (else the file)
};

const Caso kCasos[] = {{"File", false}, {"Folder", true}};

// Names the case in test listings.
void PrintTo(const Caso& caso, std::ostream* os) {
    *os << caso.nome;
}

std::string nomeDoCaso(const ::testing::TestParamInfo<Caso>& info) {
    return info.param.nome;
}

QByteArray resumo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// ---------------------------------------------------------------- a save

class ReadOnlyDatabase : public RequestFixture, public ::testing::WithParamInterface<Caso> {
  protected:
    // Everything closed, as before the program starts.
    void fecharTudo() {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gBanco.reset();
    }
    QString protegido() const { return GetParam().pasta ? folder.path() : folder.databasePath(); }
};

TEST_P(ReadOnlyDatabase, SaveSaysNothingCanBeSavedWritesNothingAndKeepsTheWindow) {
    memorial(151, 1, QStringLiteral("RENOVAÇÃO"));
    fecharTudo();
    const QByteArray antes = resumo(folder.databasePath());
    ASSERT_FALSE(antes.isEmpty());
    {
        testsupport::ReadOnlyPath somenteLeitura(protegido());
        // The frame opens the database and the chooser lists what it holds.
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        QApplication::processEvents();
        ASSERT_TRUE(gBanco && gBanco->isOpen()) << rec.prompts().join(QLatin1String(" | ")).toStdString();
        EXPECT_FALSE(gBanco->Updatable());
        auto* escolha = qobject_cast<frmVTQ*>(ui::Forms::loaded(QStringLiteral("frmVTQ")));
        ASSERT_NE(escolha, nullptr);
        ASSERT_EQ(escolha->fgrVTQ->Rows(), 2);
        EXPECT_EQ(escolha->fgrVTQ->TextMatrix(1, 0), QStringLiteral("151000001"));

        // A new memorial, filled and saved.
        frmObjtv* w = abrirSolicitacao();
        preencher(w, QStringLiteral("150"), QStringLiteral("000015"));
        ASSERT_TRUE(w->cmdOk->isEnabled());
        const QString valores = w->Valores();
        rec.answer(ui::vbOK);
        w->cmdOk->click();
        ASSERT_EQ(rec.shown().size(), 1) << rec.prompts().join(QLatin1String(" | ")).toStdString();
        const testsupport::ShownBox& caixa = rec.shown().first();
        EXPECT_EQ(caixa.prompt,
                  QStringLiteral("O banco de dados %1 não pode ser gravado (o arquivo ou a sua pasta é somente "
                                 "leitura). Nada foi salvo.")
                      .arg(QDir::toNativeSeparators(QFileInfo(folder.databasePath()).absoluteFilePath())));
        EXPECT_EQ(caixa.title, QStringLiteral("VTQ"));
        EXPECT_EQ(caixa.style, ui::vbExclamation);

        // The window stays with what was typed; nothing goes on.
        EXPECT_EQ(solicitacao(), w);
        EXPECT_EQ(w->Valores(), valores);
        EXPECT_EQ(w->txtnMuncp->Text(), QStringLiteral("150"));
        EXPECT_EQ(questionario(), nullptr);
        EXPECT_EQ(gNmuncp, 0);
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        EXPECT_TRUE(gTransacao.isEmpty());
        fecharTudo();
    }
    // Nothing was written: the file is as it was, and no row of the memorial exists.
    EXPECT_EQ(resumo(folder.databasePath()), antes);
    auto banco = dao::Database::Open(folder.databasePath());
    for (const char* tabela : {"EMPRSQUEST", "EMPRS", "EMPRSINVNT"}) {
        dao::Recordset rs = banco->OpenRecordset(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(tabela) +
                                                 QStringLiteral(" WHERE NMUNCP=150 AND NSEQNC=15"));
        EXPECT_EQ(rs.Fields(0).toLongLong(), 0) << tabela;
    }
    EXPECT_TRUE(banco->Updatable());
    banco->Close();
}

// The chooser's "&Novo" and "&Excluir" say at once that nothing can be saved: no request window
// to fill in, no confirmation asked, the memorial still listed and the file as it was.
TEST_P(ReadOnlyDatabase, NovoAndExcluirSayAtOnceThatNothingCanBeSaved) {
    memorial(151, 1, QStringLiteral("RENOVAÇÃO"));
    fecharTudo();
    const QByteArray antes = resumo(folder.databasePath());
    {
        testsupport::ReadOnlyPath somenteLeitura(protegido());
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        QApplication::processEvents();
        auto* escolha = qobject_cast<frmVTQ*>(ui::Forms::loaded(QStringLiteral("frmVTQ")));
        ASSERT_NE(escolha, nullptr) << rec.prompts().join(QLatin1String(" | ")).toStdString();
        rec.answer(ui::vbOK).answer(ui::vbOK);
        escolha->cmdIncluir->click();
        escolha->cmdExcluir->click();
        const QString porque =
            QStringLiteral(": o banco de dados %1 não pode ser gravado (o arquivo ou a sua pasta é somente leitura).")
                .arg(QDir::toNativeSeparators(QFileInfo(folder.databasePath()).absoluteFilePath()));
        EXPECT_EQ(rec.prompts(), (QStringList{QStringLiteral("Nenhum memorial pode ser incluído") + porque,
                                              QStringLiteral("Nenhum memorial pode ser excluído") + porque}));
        for (const testsupport::ShownBox& caixa : rec.shown()) {
            EXPECT_EQ(caixa.style, ui::vbExclamation + ui::vbOKOnly);
            EXPECT_EQ(caixa.title, QStringLiteral("VTQ"));
        }
        EXPECT_EQ(solicitacao(), nullptr);
        EXPECT_EQ(ui::Forms::loaded(QStringLiteral("frmVTQ")), escolha);
        EXPECT_EQ(escolha->fgrVTQ->Rows(), 2);
        fecharTudo();
    }
    EXPECT_EQ(resumo(folder.databasePath()), antes);
}

INSTANTIATE_TEST_SUITE_P(ReadOnly, ReadOnlyDatabase, ::testing::ValuesIn(kCasos), nomeDoCaso);

// ---------------------------------------------------------------- start-up

class ReadOnlyStartUp : public ::testing::TestWithParam<Caso> {
  protected:
    void SetUp() override {
        resetGlobals();
        sys::resetLocaleInfo();
        registerAllForms();
    }
    void TearDown() override {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetGlobals();
        sys::resetLocaleInfo();
    }
};

TEST_P(ReadOnlyStartUp, SaysTheDatabaseCannotBeWrittenAndStillReadsIt) {
    testsupport::ProgramFolder pasta;
    {
        auto banco = dao::Database::Open(pasta.databasePath());
        banco->Execute(QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL) VALUES (151, 1, 'Vizinha Ltda')"),
                       {}, dao::dbFailOnError);
        banco->Close();
    }
    testsupport::ReadOnlyPath somenteLeitura(GetParam().pasta ? pasta.path() : pasta.databasePath());
    testsupport::MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    auto* menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
    menu->Show();
    QApplication::processEvents();
    ASSERT_EQ(rec.shown().size(), 1) << rec.prompts().join(QLatin1String(" | ")).toStdString();
    EXPECT_EQ(rec.lastPrompt(),
              QStringLiteral("O banco de dados %1 não pode ser gravado (o arquivo ou a sua pasta é somente "
                             "leitura). Os memoriais podem ser consultados, mas nenhuma alteração poderá ser "
                             "salva.")
                  .arg(QDir::toNativeSeparators(QFileInfo(pasta.databasePath()).absoluteFilePath())));
    EXPECT_EQ(rec.shown().first().style, ui::vbExclamation);
    EXPECT_TRUE(menu->isVisible());
    for (MenuLabel* l : menu->menuLabels())
        EXPECT_TRUE(l->isEnabled());

    // The import, which replaces every memorial, and the export, which marks the memorial
    // exported, say at once that they cannot run, and open nothing.
    const struct {
        void (F1_TelaPrincipal::*entrada)();
        const char* consequencia;
    } recusas[] = {{&F1_TelaPrincipal::lblImprt_Click, "Nenhum memorial pode ser importado"},
                   {&F1_TelaPrincipal::Label12_Click, "Nenhum memorial pode ser exportado"}};
    for (const auto& r : recusas) {
        rec.clear();
        rec.answer(ui::vbOK);
        (menu->*r.entrada)();
        QApplication::processEvents();
        ASSERT_EQ(rec.shown().size(), 1) << r.consequencia;
        EXPECT_EQ(rec.lastPrompt(),
                  QString::fromUtf8(r.consequencia) +
                      QStringLiteral(": o banco de dados %1 não pode ser gravado (o arquivo ou a sua pasta é "
                                     "somente leitura).")
                          .arg(QDir::toNativeSeparators(QFileInfo(pasta.databasePath()).absoluteFilePath())));
        EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImportacao")));
        EXPECT_TRUE(menu->Frame1->isHidden());
        EXPECT_TRUE(menu->isEnabled());
    }
    rec.clear();

    // The memorials can still be read: "Preenchimento do Memorial" lists them.
    menu->Label3_Click();
    QApplication::processEvents();
    auto* escolha = qobject_cast<frmVTQ*>(ui::Forms::loaded(QStringLiteral("frmVTQ")));
    ASSERT_NE(escolha, nullptr) << rec.prompts().join(QLatin1String(" | ")).toStdString();
    ASSERT_EQ(escolha->fgrVTQ->Rows(), 2);
    EXPECT_EQ(escolha->fgrVTQ->TextMatrix(1, 1), QStringLiteral("Vizinha Ltda"));
    EXPECT_TRUE(rec.shown().isEmpty());
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gBanco.reset();
}

INSTANTIATE_TEST_SUITE_P(ReadOnly, ReadOnlyStartUp, ::testing::ValuesIn(kCasos), nomeDoCaso);

} // namespace
