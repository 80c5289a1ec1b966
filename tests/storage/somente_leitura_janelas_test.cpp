// Saves in every data-entry window, in the main menu's suggestion box and the chooser's way back,
// on a database the program cannot write: a read-only file, or a read-only folder (where SQLite
// cannot make its journal). The program runs as an unprivileged user in a child process (root
// ignores file permissions), opening the database itself. Each save says once, in words, that
// nothing could be saved, keeps the window with what the user typed, and leaves the file as it
// was, byte for byte. A disk that fills under a save does the same, and so does a database that
// another program holds longer than the program waits; a shorter hold passes unnoticed. Leaving a
// window that changed nothing writes nothing and says nothing. A database reached through a link
// from a read-only folder to a file that can be written is written.
#include "app/forms.h"
#include "core/globals.h"
#include "menu/F1_TelaPrincipal.h"
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/flexgrid.h"
#include "platform/focusguard.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "tests/menu/memoriais.h"
#include "tests/storage/memorial_na_pasta.h"
#include "tests/support/child_process.h"
#include "tests/support/events.h"
#include "tests/support/file_permissions.h"
#include "tests/support/maos.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/outro_programa.h"
#include "tests/support/percurso.h"
#include "tests/support/program_folder.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/exportacao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

using testsupport::botao;
using testsupport::Caixas;
using testsupport::continuar;

constexpr int kN = 350, kS = 15; // a code whose check digit is right

using namespace testsupport::maos;

// What the window holds: every box's text, every choice, every grid cell, by control.
QString valores(const QWidget* janela) {
    QStringList v;
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        QString s;
        if (auto* l = qobject_cast<const QLineEdit*>(w)) {
            if (qobject_cast<const QComboBox*>(w->parentWidget())) continue; // the combo's own
            s = l->text();
        } else if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
            s = p->toPlainText();
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            s = c->currentText();
        } else if (auto* l = qobject_cast<const QListWidget*>(w)) {
            s = QString::number(l->currentRow());
        } else if (auto* l = qobject_cast<const ui::ListBox*>(w)) {
            s = QString::number(l->currentRow());
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) {
            s = b->isChecked() ? QStringLiteral("x") : QStringLiteral("-");
        } else if (auto* t = qobject_cast<const QTableWidget*>(w)) {
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c)
                    if (const QTableWidgetItem* i = t->item(r, c)) s += i->text() + QLatin1Char('|');
        } else {
            continue;
        }
        v << w->objectName() + QLatin1Char('=') + s;
    }
    return v.join(QLatin1Char('\n'));
}

// What the user typed that the window no longer shows, "name=before → name=after". A save may fill
// a blank box with its default or with what it computes from the typed values (a load, say);
// nothing that was there may change.
QString perdido(const QString& antes, const QString& depois) {
    const QStringList a = antes.split(QLatin1Char('\n')), d = depois.split(QLatin1Char('\n'));
    if (a.size() != d.size()) return QStringLiteral("outros controles");
    QStringList r;
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != d[i] && !a[i].endsWith(QLatin1Char('='))) r << a[i] + QStringLiteral(" → ") + d[i];
    return r.join(QStringLiteral("; "));
}

// ---------------------------------------------------------------- the database

QByteArray resumo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList conteudo(const QString& arquivo) {
    return testsupport::linhasDoArquivo(arquivo);
}

// The one memorial of the tests, 350/15: its company registered, its questionnaire asking for
// every section, and in every section a row such as the windows write, with codes of the
// dictionaries; complete, but its status not yet checked (so the chooser offers no export, and
// "Tela inicial" would write it).
void prepararMemorial(const std::shared_ptr<dao::Database>& banco) {
    testsupport::Memoriais(banco).emTodasAsSecoes(kN, kS, QStringLiteral("Metalúrgica Exemplo Ltda"));
}

// ---------------------------------------------------------------- the windows

// One data-entry window's save, as the user makes it.
struct Janela {
    const char* nome;   // the window that saves
    QStringList passos; // the buttons pressed from the chooser to it, each in the window then active
    std::function<void(ui::Form*)> digitar; // what the user types into it
    const char* salvar;                     // the button that saves
    QStringList perguntas;                  // what the save asks first (answered Yes)
};

// "&Continuar" pressed `vezes` times from the chooser along the sequence: once reaches the raw
// materials, then the products, machines, wastes, fuels, air sources, water balance (7),
// effluents (8) and the delivery (9); then the buttons `depois`.
const QList<Janela>& janelas() {
    static const QList<Janela> lista{
        {"frmObjtv",
         {"cmdAlterar"},
         [](ui::Form* f) {
             clicar(campo<ui::OptionButton>(f, "optMEEPPN"));
             tecla(Qt::Key_Tab);
         },
         "cmdOk",
         {}},
        {"frmQuest",
         {"cmdAlterar", "cmdfechr"},
         [](ui::Form* f) {
             clicar(campo<ui::CheckBox>(f, "chk", 0));
             tecla(Qt::Key_Tab);
         },
         "cmdOk",
         {}},
        {"frmVTQCadast",
         {"cmdAlterar", "cmdfechr", "cmdfechr"},
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqfuncnadmns"), QStringLiteral("12")); },
         "cmkOk",
         {QStringLiteral("Confirma Alterações?")}},
        {"frmMateriaPrima",
         continuar(1, {"cmdAlterar"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqMatriPrima"), QStringLiteral("3,5")); },
         "cmdOk",
         {}},
        {"frmMaqnsEqptos",
         continuar(3, {"cmdAlterar"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqFonte"), QStringLiteral("3")); },
         "cmdOk",
         {}},
        {"frmResdu",
         continuar(4, {"cmdAlterar"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqresdu"), QStringLiteral("7,25")); },
         "cmdOk",
         {}},
        {"frmCombustivel",
         continuar(5, {"cmdAlterar"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqCombs"), QStringLiteral("150")); },
         "cmdOk",
         {}},
        {"frmFontesPolucAr",
         continuar(6, {"cmdAlterar"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqCapcdFonte"), QStringLiteral("12,5")); },
         "cmdOk",
         {}},
        {"frmBalancHidrc",
         continuar(7, {"cmdAltrr"}),
         [](ui::Form* f) {
             digitar(campo<ui::ComboBox>(f, "Cmbdhidrccompm", 1), QStringLiteral("rio pinheiros"));
         },
         "cmdOk",
         {}},
        {"frminvntagua",
         continuar(8, {"optOperacao:0", "cmdAltrr"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqvazao"), QStringLiteral("120")); },
         "cmdOk",
         {}},
        {"frminvaguap",
         continuar(8, {"optOperacao:1", "cmdAltrr"}),
         // The concentration typed again (its loads, recomputed at OK, stay what they were).
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqconcnbruta"), QStringLiteral("250,0")); },
         "cmdOk",
         {}},
        {"frminvttrat",
         continuar(8, {"optOperacao:2", "cmdAltrr"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "TXTSREPTCTRATM"), QStringLiteral("R")); },
         "cmdOk",
         {}},
        {"frmEntrg",
         continuar(9, {"cmdAlterar"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtDNOME"), QStringLiteral("Beatriz")); },
         "cmdOk",
         {}},
    };
    return lista;
}

// Names the case in test listings.
void PrintTo(const Janela& j, std::ostream* os) {
    *os << j.nome;
}

// The program's start: the data-entry frame opens the database and shows the chooser, on the
// memorial's row. The findings when it did not.
QString abrirPrograma() {
    ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    eventos();
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    eventos();
    if (!gBanco || !gBanco->isOpen()) return QStringLiteral("o banco de dados não foi aberto");
    ui::Form* escolha = ui::Forms::activeChild();
    if (!escolha || escolha->formName() != QLatin1String("frmVTQ"))
        return QStringLiteral("a lista de memoriais não está ativa");
    return QString();
}

// Walks from the chooser to the window and types into it. The findings when it could not.
QString chegar(const Janela& j, ui::Form*& janela) {
    for (const QString& passo : j.passos) {
        ui::Form* f = ui::Forms::activeChild();
        if (!f) return QStringLiteral("nenhuma janela ativa antes de ") + passo;
        QAbstractButton* b = botao(f, passo);
        if (!b) return QStringLiteral("%1 não tem o botão %2").arg(f->formName(), passo);
        if (!b->isEnabled())
            return QStringLiteral("o botão %2 de %1 está desabilitado").arg(f->formName(), passo);
        clicar(b);
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        eventos();
    }
    janela = ui::Forms::activeChild();
    if (!janela || janela->formName() != QLatin1String(j.nome))
        return QStringLiteral("a janela ativa é %1")
            .arg(janela ? janela->formName() : QStringLiteral("nenhuma"));
    j.digitar(janela);
    return QString();
}

// Makes the save of the window, once it is reached and typed into: the findings of what the
// user met that a save which cannot write must not show. `mensagem` is the one box expected.
QString salvar(const Janela& j, ui::Form* janela, Caixas& caixas, const QString& mensagem) {
    QStringList achados;
    const QString antes = valores(janela);
    QAbstractButton* b = botao(janela, QLatin1String(j.salvar));
    if (!b) return QStringLiteral("sem o botão ") + QLatin1String(j.salvar);
    if (!b->isEnabled())
        achados << QStringLiteral("o botão %1 está desabilitado").arg(QLatin1String(j.salvar));
    caixas.mostradas.clear();
    caixas.perguntas = j.perguntas;
    clicar(b);
    eventos();

    const QStringList esperadas = j.perguntas + QStringList{mensagem};
    if (caixas.textos() != esperadas)
        achados << QStringLiteral("caixas: ") + caixas.textos().join(QStringLiteral(" | "));
    else if (caixas.mostradas.last().title != QLatin1String("VTQ") ||
             caixas.mostradas.last().style != ui::vbExclamation)
        achados << QStringLiteral("título %1, estilo %2")
                       .arg(caixas.mostradas.last().title)
                       .arg(caixas.mostradas.last().style);
    if (ui::Forms::loaded(QLatin1String(j.nome)) != janela || !janela->isVisible())
        achados << QStringLiteral("a janela foi fechada");
    else if (const QString p = perdido(antes, valores(janela)); !p.isEmpty())
        achados << QStringLiteral("valores perdidos: ") + p;
    if (dao::DBEngine().transactionLevel() != 0) achados << QStringLiteral("uma transação ficou aberta");
    return achados.join(QLatin1Char('\n'));
}

QString nativo(const QString& arquivo) {
    return QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath());
}

// ---------------------------------------------------------------- read-only

struct Protecao {
    const char* nome;
    QFile::Permissions pasta, arquivo;
};

const QFile::Permissions kTudo = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                 QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                 QFile::ExeOther;
const QFile::Permissions kLeitura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions kLeituraEscrita =
    kLeitura | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
const QFile::Permissions kPastaLeitura = kLeitura | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

const Protecao kProtecoes[] = {
    {"File", kTudo, kLeitura},                  // 0444 in a folder anyone may write
    {"Folder", kPastaLeitura, kLeituraEscrita}, // 0666 in a folder only read (0555)
};

using storagetest::fecharTudo;

class GravacaoRecusada : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        registerAllForms();
        rt::setNow(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
        prepararMemorial(dao::Database::Open(pasta.databasePath()));
        dao::DBEngine().clearErrors();
    }
    void TearDown() override {
        fecharTudo();
        QFile::setPermissions(pasta.path(), kTudo);
        QFile::setPermissions(pasta.databasePath(), kLeituraEscrita);
        rt::setNow(QDateTime());
        resetGlobals();
    }

    // Runs `corpo` as the program's unprivileged user on the database protected as `p`, and
    // checks the file is as it was, with no journal beside it. The child's findings.
    QString comoUsuario(const Protecao& p, const std::function<QString()>& corpo) {
        fecharTudo();
        const QByteArray antes = resumo(pasta.databasePath());
        EXPECT_FALSE(antes.isEmpty());
        QString achados;
        {
            testsupport::PermissoesDevolvidas permissoes; // put back however the child ends
            permissoes.definir(pasta.databasePath(), p.arquivo);
            permissoes.definir(pasta.path(), p.pasta);
            permissoes.permitirLeitura(pasta.path());
            permissoes.permitirLeitura(pasta.databasePath());
            // Root ignores the permissions: the child drops to an ordinary user. Run as an
            // ordinary user already, the test keeps it.
            achados = testsupport::executarEmFilho({-1, ::geteuid() == 0}, corpo);
        }
        EXPECT_EQ(resumo(pasta.databasePath()), antes) << p.nome;
        EXPECT_FALSE(QFileInfo::exists(pasta.databasePath() + QStringLiteral("-journal"))) << p.nome;
        return achados;
    }

    QString naoGravavel() const {
        return QStringLiteral("O banco de dados %1 não pode ser gravado (o arquivo ou a sua pasta é somente "
                              "leitura). Nada foi salvo.")
            .arg(nativo(pasta.databasePath()));
    }

    testsupport::ProgramFolder pasta;
};

class SaveOnAReadOnlyDatabase : public GravacaoRecusada, public ::testing::WithParamInterface<Janela> {};

TEST_P(SaveOnAReadOnlyDatabase, SaysOnceThatNothingWasSavedKeepsTheWindowAndLeavesTheFile) {
    const Janela& j = GetParam();
    const QString mensagem = naoGravavel();
    for (const Protecao& p : kProtecoes) {
        SCOPED_TRACE(p.nome);
        const QString achados = comoUsuario(p, [&] {
            Caixas caixas;
            QString falha = abrirPrograma();
            if (!falha.isEmpty()) return falha;
            if (gBanco->Updatable()) return QStringLiteral("o banco de dados foi aberto para gravação");
            ui::Form* janela = nullptr;
            falha = chegar(j, janela);
            if (!falha.isEmpty() || !caixas.mostradas.isEmpty())
                return falha + QStringLiteral(" caixas antes de salvar: ") + caixas.textos().join(" | ");
            return salvar(j, janela, caixas, mensagem);
        });
        EXPECT_EQ(achados.toStdString(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(ReadOnly, SaveOnAReadOnlyDatabase, ::testing::ValuesIn(janelas()),
                         [](const ::testing::TestParamInfo<Janela>& info) {
                             return std::string(info.param.nome);
                         });

// The main menu's suggestion box: a comment included, altered or deleted.
TEST_F(GravacaoRecusada, ASuggestionSaysOnceThatNothingWasSavedAndKeepsTheText) {
    const struct {
        const char* nome;
        const char* guardada; // the company's stored comment ("" for none)
        const char* digitado; // typed over the box ("" to leave it as shown)
        bool excluir;         // "Excluir/Limpar" instead of "OK"
    } casos[] = {
        {"include", "", "Ótimo programa", false},
        {"alter", "Bom", "Muito bom", false},
        {"delete", "Bom", "", true},
    };
    const QString mensagem = naoGravavel();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            auto banco = dao::Database::Open(pasta.databasePath());
            banco->Execute(QStringLiteral("DELETE FROM SUGESTOES"), {}, dao::dbFailOnError);
            if (*c.guardada)
                banco->Execute(
                    QStringLiteral("INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO, COD) "
                                   "VALUES (?,?,'Metalúrgica Exemplo Ltda',?,0)"),
                    {kN, kS, QString::fromUtf8(c.guardada)}, dao::dbFailOnError);
            banco->Close();
        }
        for (const Protecao& p : kProtecoes) {
            SCOPED_TRACE(p.nome);
            const QString achados = comoUsuario(p, [&] {
                Caixas caixas;
                auto* menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
                menu->Show(); // says the memorials can only be read
                eventos();
                menu->Label13_Click(); // "Sugestões"
                menu->fgrVTQ->setRow(1);
                clicar(menu->Command2);
                if (menu->PnAviso[0]->isHidden()) return QStringLiteral("a caixa de sugestões não abriu");
                if (menu->Text1->Text() != QString::fromUtf8(c.guardada))
                    return QStringLiteral("a caixa mostra ") + menu->Text1->Text();
                if (*c.digitado) {
                    menu->Text1->setFocus();
                    menu->Text1->selectAll();
                    menu->Text1->typeText(QString::fromUtf8(c.digitado));
                }
                const QString texto = menu->Text1->Text();
                caixas.mostradas.clear();
                clicar(c.excluir ? menu->cmdExcluir : menu->cmdInsere);
                QStringList a;
                if (caixas.textos() != QStringList{mensagem})
                    a << QStringLiteral("caixas: ") + caixas.textos().join(QStringLiteral(" | "));
                else if (caixas.mostradas[0].title != QLatin1String("VTQ") ||
                         caixas.mostradas[0].style != ui::vbExclamation)
                    a << QStringLiteral("título ") + caixas.mostradas[0].title;
                if (menu->PnAviso[0]->isHidden()) a << QStringLiteral("a caixa de sugestões fechou");
                if (menu->Text1->Text() != texto) a << QStringLiteral("o texto ficou ") + menu->Text1->Text();
                return a.join(QLatin1Char('\n'));
            });
            EXPECT_EQ(achados.toStdString(), "");
        }
    }
}

// "Tela inicial" leaves the chooser: the sweep of the memorials' completeness, which would store
// the complete memorial's status, writes nothing and tells nothing about writing.
TEST_F(GravacaoRecusada, TelaInicialLeavesTheChooserWithoutABox) {
    for (const Protecao& p : kProtecoes) {
        SCOPED_TRACE(p.nome);
        const QString achados = comoUsuario(p, [&] {
            Caixas caixas;
            QString falha = abrirPrograma();
            if (!falha.isEmpty()) return falha;
            ui::Form* escolha = ui::Forms::activeChild();
            clicar(botao(escolha, QStringLiteral("cmdVoltar")));
            QStringList a;
            if (!caixas.mostradas.isEmpty())
                a << QStringLiteral("caixas: ") + caixas.textos().join(QStringLiteral(" | "));
            if (ui::Forms::isLoaded(QStringLiteral("MDIForm1")))
                a << QStringLiteral("a moldura ficou aberta");
            return a.join(QLatin1Char('\n'));
        });
        EXPECT_EQ(achados.toStdString(), "");
    }
}

// ---------------------------------------------------------------- a disk that fills

// The disk holding the database fills under a save: the same single box in the disk's words,
// the window as typed, the database value for value as before, and no journal left beside it.
TEST_F(GravacaoRecusada, ASaveOnAFullDiskSaysSoKeepsTheWindowAndLeavesTheDatabaseAsItWas) {
    const Janela& j = janelas()[3]; // raw materials: "Alterar", a quantity, "&Ok"
    ASSERT_STREQ(j.nome, "frmMateriaPrima");
    const QStringList antes = conteudo(pasta.databasePath());
    ASSERT_GT(antes.size(), 20);
    const QString diario = pasta.databasePath() + QStringLiteral("-journal");
    QString achados;
    {
        Caixas caixas;
        testsupport::CaixasComArquivo comDiario(diario); // notes whether the journal is there
        ASSERT_EQ(abrirPrograma().toStdString(), "");
        ui::Form* janela = nullptr;
        ASSERT_EQ(chegar(j, janela).toStdString(), "");
        sys::setFileWriteFailure(rt::errDiskFull);
        achados =
            salvar(j, janela, caixas,
                   QStringLiteral("Não há espaço suficiente no disco onde está o banco de dados %1. Nada foi "
                                  "salvo.")
                       .arg(nativo(pasta.databasePath())));
        sys::setFileWriteFailure(0);
        EXPECT_FALSE(comDiario.notas().join(QLatin1Char('\n')).contains(QLatin1String("[arquivo]")))
            << comDiario.notas().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(achados.toStdString(), "");
    EXPECT_FALSE(QFileInfo::exists(diario));
    fecharTudo();
    EXPECT_EQ(conteudo(pasta.databasePath()), antes);
}

// ---------------------------------------------------------------- another program holding it

// What the user does that writes, brought to the click that writes: `preparar` walks there (its
// findings when it could not), `gravar` clicks. `sucesso`: the boxes of a save that succeeds.
struct Escritor {
    const char* nome;
    std::function<QString(GravacaoRecusada&)> preparar;
    std::function<void()> gravar;
    QStringList perguntas; // answered Yes
    QStringList sucesso;
};

class GravacaoDisputada : public GravacaoRecusada, public ::testing::WithParamInterface<Escritor> {
  public:
    // The memorial ready for the export (complete and checked) and its transfer file in `origem`.
    void prepararTransferencia() {
        auto banco = dao::Database::Open(pasta.databasePath());
        banco->Execute(QStringLiteral("UPDATE EMPRS SET CSITCA = 1 WHERE NMUNCP = ? AND NSEQNC = ?"), {kN, kS},
                       dao::dbFailOnError);
        transfertest::gravar(origem.path(), QStringLiteral("VTQ_1_5_METALURGICA_35015.TXT"),
                             transfer::Conteudo_Arquivo(*banco, kN, kS));
        banco->Close();
    }
    F1_TelaPrincipal* mostrarMenu() {
        auto* menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
        menu->Show();
        eventos();
        return menu;
    }
    QTemporaryDir origem, destino;
    F1_TelaPrincipal* menu = nullptr;
    ui::Form* janela = nullptr;
};

const QList<Escritor>& escritores() {
    static const QList<Escritor> lista{
        {"WindowSave",
         [](GravacaoRecusada& t) {
             auto& d = static_cast<GravacaoDisputada&>(t);
             const QString falha = abrirPrograma();
             return falha.isEmpty() ? chegar(janelas()[3], d.janela) : falha; // raw materials
         },
         [] {
             auto* janela = ui::Forms::activeChild();
             clicar(botao(janela, QStringLiteral("cmdOk")));
         },
         {},
         {QStringLiteral("Alterado com Sucesso")}},
        {"ChooserDelete",
         [](GravacaoRecusada&) { return abrirPrograma(); },
         [] { clicar(botao(ui::Forms::activeChild(), QStringLiteral("cmdExcluir"))); },
         {QStringLiteral("Confirma a Exclusão ?")},
         {QStringLiteral("Confirma a Exclusão ?"), QStringLiteral("Excluído com Sucesso")}},
        {"Export",
         [](GravacaoRecusada& t) {
             auto& d = static_cast<GravacaoDisputada&>(t);
             d.prepararTransferencia();
             d.menu = d.mostrarMenu();
             d.menu->Label12_Click();
             d.menu->fgrVTQ->setRow(1);
             d.menu->Command2_Click();
             d.menu->Dir1->setPath(d.destino.path());
             return d.menu->cmdExportar->isEnabled() ? QString() : QStringLiteral("a exportação não abriu");
         },
         [] {
             ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"))->cmdExportar_Click();
         },
         {},
         {QStringLiteral("Exportação Concluída."),
          QStringLiteral("Deseja Imprimir o Formulário 'Solicitação de' ?")}},
        {"Import",
         [](GravacaoRecusada& t) {
             auto& d = static_cast<GravacaoDisputada&>(t);
             d.prepararTransferencia();
             d.menu = d.mostrarMenu();
             transfertest::abrirComPasta(*d.menu, d.origem.path());
             return ui::Forms::get<frmImportacao>(QStringLiteral("frmImportacao"))->cmdImprt->isEnabled()
                        ? QString()
                        : QStringLiteral("a importação não tem arquivos");
         },
         [] { ui::Forms::get<frmImportacao>(QStringLiteral("frmImportacao"))->cmdImprt_Click(); },
         {QStringLiteral("Continuar Importação?")},
         {QStringLiteral("Continuar Importação?"), QStringLiteral("Importação Concluída")}},
    };
    return lista;
}

void PrintTo(const Escritor& e, std::ostream* os) {
    *os << e.nome;
}

// Another program holds the database in the middle of a save of its own while the user saves: a
// hold let go while the save waits passes unnoticed and the save is made; one kept past the wait
// is named in words once, nothing is saved and the file is as it was, value for value.
TEST_P(GravacaoDisputada, AHoldLetGoIsWaitedForOneKeptIsNamedAndNothingIsSaved) {
    const Escritor& e = GetParam();
    const QString ocupado =
        QStringLiteral("O banco de dados %1 está sendo usado por outro programa. Feche-o e tente de novo. "
                       "Nada foi salvo.")
            .arg(nativo(pasta.databasePath()));
    const QString copia = QDir(origem.path()).filePath(QStringLiteral("copia.mdb"));
    ASSERT_TRUE(QFile::copy(pasta.databasePath(), copia));
    const struct {
        const char* nome;
        bool salvo; // the other program lets go while the save waits
    } esperas[] = {{"let go", true}, {"kept", false}};
    for (const auto& espera : esperas) {
        SCOPED_TRACE(espera.nome);
        fecharTudo();
        QFile::remove(pasta.databasePath());
        ASSERT_TRUE(QFile::copy(copia, pasta.databasePath()));
        for (const QString& f : QDir(destino.path()).entryList(QDir::Files))
            QFile::remove(QDir(destino.path()).filePath(f));
        Caixas caixas;
        caixas.perguntas = e.perguntas;
        ASSERT_EQ(e.preparar(*this).toStdString(), "");
        const QStringList antes = conteudo(pasta.databasePath());
        caixas.mostradas.clear();
        {
            testsupport::OutroPrograma outro(pasta.databasePath(), testsupport::OutroPrograma::Gravando);
            ASSERT_TRUE(outro.segura());
            if (espera.salvo) outro.liberarQuandoEsperarem();
            e.gravar();
            EXPECT_GE(outro.esperas(), 1) << "the save did not wait for the other program";
            EXPECT_TRUE(outro.liberar());
        }
        const QString mostradas = caixas.textos().join(QStringLiteral(" | "));
        if (espera.salvo) {
            EXPECT_EQ(mostradas.toStdString(), e.sucesso.join(QStringLiteral(" | ")).toStdString());
            EXPECT_TRUE(conteudo(pasta.databasePath()) != antes) << "nothing was saved";
        } else {
            EXPECT_EQ(mostradas.toStdString(), (e.perguntas + QStringList{ocupado}).join(" | ").toStdString());
            if (!caixas.mostradas.isEmpty()) {
                EXPECT_EQ(caixas.mostradas.last().title.toStdString(), "VTQ");
                EXPECT_EQ(caixas.mostradas.last().style, ui::vbExclamation);
            }
            EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
            fecharTudo();
            EXPECT_TRUE(conteudo(pasta.databasePath()) == antes) << "the database changed";
            EXPECT_FALSE(QFileInfo::exists(pasta.databasePath() + QStringLiteral("-journal")));
            EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files).isEmpty())
                << QDir(destino.path()).entryList(QDir::Files).join(' ').toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AnotherProgram, GravacaoDisputada, ::testing::ValuesIn(escritores()),
                         [](const ::testing::TestParamInfo<Escritor>& info) {
                             return std::string(info.param.nome);
                         });

// ---------------------------------------------------------------- a link to the database

// The program's folder can only be read, and VTQ.MDB there is a link to a file that can be
// written, in a folder that can be written: the program saves there as anywhere, with no box but
// its success.
TEST_F(GravacaoRecusada, ASaveThroughALinkFromAReadOnlyFolderToAWritableFileIsMade) {
    fecharTudo();
    QTemporaryDir real;
    ASSERT_TRUE(real.isValid());
    const QString arquivo = QDir(real.path()).filePath(QStringLiteral("VTQ.MDB"));
    ASSERT_TRUE(QFile::rename(pasta.databasePath(), arquivo));
    ASSERT_TRUE(QFile::link(arquivo, pasta.databasePath()));
    const QStringList antes = conteudo(arquivo);
    QString achados;
    {
        testsupport::PermissoesDevolvidas permissoes;
        permissoes.definir(real.path(), kTudo);
        permissoes.definir(arquivo, kLeituraEscrita);
        permissoes.definir(pasta.path(), kPastaLeitura);
        permissoes.permitirLeitura(real.path());
        achados = testsupport::executarEmFilho({-1, ::geteuid() == 0}, [&] {
            Caixas caixas;
            QString falha = abrirPrograma();
            if (!falha.isEmpty()) return falha;
            if (!gBanco->Updatable()) return QStringLiteral("o banco de dados não pode ser gravado");
            ui::Form* janela = nullptr;
            falha = chegar(janelas()[3], janela); // raw materials: a quantity typed
            if (!falha.isEmpty()) return falha;
            clicar(botao(janela, QStringLiteral("cmdOk")));
            return caixas.textos() == QStringList{QStringLiteral("Alterado com Sucesso")}
                       ? QString()
                       : QStringLiteral("caixas: ") + caixas.textos().join(" | ");
        });
    }
    EXPECT_EQ(achados.toStdString(), "");
    const QStringList depois = conteudo(arquivo);
    EXPECT_TRUE(depois != antes) << "nothing was saved";
    EXPECT_TRUE(depois.filter(QStringLiteral("MATRIPRIMAPRODT ")).join('\n').contains(QLatin1String("real:3.5")))
        << depois.filter(QStringLiteral("MATRIPRIMAPRODT ")).join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(arquivo + QStringLiteral("-journal")));
    QFile::remove(pasta.databasePath());
    QFile::rename(arquivo, pasta.databasePath());
}

// ---------------------------------------------------------------- leaving, having changed nothing

// A window left by the button that goes on or back, the memorial's status already what it is
// found to be: nothing is written, so a database that can only be read has nothing to refuse.
struct Saida {
    const char* nome;
    QStringList passos; // from the chooser to the window
    const char* janela;
    const char* botao;
};
void PrintTo(const Saida& s, std::ostream* os) {
    *os << s.nome;
}

class SaidaSemMudanca : public GravacaoRecusada, public ::testing::WithParamInterface<Saida> {};

TEST_P(SaidaSemMudanca, WritesNothingAndShowsNoBox) {
    const Saida& saida = GetParam();
    const struct {
        const char* nome;
        const char* comando; // makes the stored status the one the memorial has
    } estados[] = {
        {"complete, status 1", "UPDATE EMPRS SET CSITCA = 1"},
        {"incomplete, status 0", "DELETE FROM RESDUDESTN; DELETE FROM RESDU; UPDATE EMPRS SET CSITCA = 0"},
    };
    for (const auto& estado : estados) {
        SCOPED_TRACE(estado.nome);
        fecharTudo();
        {
            auto banco = dao::Database::Open(pasta.databasePath());
            banco->ExecuteScript(QString::fromUtf8(estado.comando));
            banco->Close();
        }
        for (const Protecao& p : kProtecoes) {
            SCOPED_TRACE(p.nome);
            const QString achados = comoUsuario(p, [&] {
                Caixas caixas;
                QString falha = abrirPrograma();
                if (!falha.isEmpty()) return falha;
                for (const QString& passo : saida.passos) {
                    ui::Form* f = ui::Forms::activeChild();
                    QAbstractButton* b = f ? botao(f, passo) : nullptr;
                    if (!b) return QStringLiteral("sem o botão ") + passo;
                    clicar(b);
                    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
                    eventos();
                }
                ui::Form* janela = ui::Forms::activeChild();
                if (!janela || janela->formName() != QLatin1String(saida.janela))
                    return QStringLiteral("a janela ativa é %1").arg(janela ? janela->formName() : "nenhuma");
                // The chooser offers a memorial whose status is checked for export: "No".
                const auto semOferta = [&] {
                    caixas.mostradas.removeIf([](const testsupport::ShownBox& b) {
                        return b.prompt == QLatin1String("Deseja gerar o disquete ?");
                    });
                };
                semOferta();
                if (!caixas.mostradas.isEmpty())
                    return QStringLiteral("caixas antes de sair: ") + caixas.textos().join(" | ");
                clicar(botao(janela, QLatin1String(saida.botao)));
                QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
                eventos();
                semOferta();
                QStringList a;
                if (!caixas.mostradas.isEmpty())
                    a << QStringLiteral("caixas: ") + caixas.textos().join(QStringLiteral(" | "));
                if (ui::Forms::isLoaded(QLatin1String(saida.janela)) &&
                    ui::Forms::activeChild() == ui::Forms::loaded(QLatin1String(saida.janela)))
                    a << QStringLiteral("a janela continua ativa");
                return a.join(QLatin1Char('\n'));
            });
            EXPECT_EQ(achados.toStdString(), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ReadOnly, SaidaSemMudanca,
    ::testing::Values(Saida{"DeliveryContinuar", continuar(9, {}), "frmEntrg", "cmdContinuar"},
                      Saida{"DeliveryVoltar", continuar(9, {}), "frmEntrg", "cmdVoltar"},
                      Saida{"RawMaterialsVoltar", continuar(1, {}), "frmMateriaPrimaConsl", "cmdVoltar"}),
    [](const ::testing::TestParamInfo<Saida>& info) { return std::string(info.param.nome); });

} // namespace
