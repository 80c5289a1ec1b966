// Every include, alteration and delete of the data-entry windows, made when the file under the
// program no longer holds the row it changes: another program removed it meanwhile, or an older
// copy that lacks it (another company's file) was put in place of VTQ.MDB. The save says in words
// that the row was not found, stores nothing (the file value for value as it was) and the window
// keeps what was typed; never a success. The same saves on the file that holds the row succeed and
// write the memorial's status.
#include "app/forms.h"
#include "core/banco.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/linhas_lidas.h"
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/focusguard.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "tests/menu/memoriais.h"
#include "tests/storage/memorial_na_pasta.h"
#include "tests/support/events.h"
#include "tests/support/maos.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/outro_programa.h"
#include "tests/support/percurso.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using testsupport::botao;
using testsupport::continuar;

using storagetest::fecharTudo;
using storagetest::MemorialNaPasta;
constexpr int kN = MemorialNaPasta::kN, kS = MemorialNaPasta::kS;

using namespace testsupport::maos;

// Every box's text of the window, by control.
QStringList textos(const QWidget* janela) {
    QStringList v;
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<const QLineEdit*>(w)) {
            if (!qobject_cast<const QComboBox*>(w->parentWidget())) v << w->objectName() + QLatin1Char('=') + l->text();
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            v << w->objectName() + QLatin1Char('=') + c->currentText();
        }
    }
    return v;
}

// What the user typed that the window no longer shows (a box filled by the save is no loss).
QString perdido(const QStringList& antes, const QStringList& depois) {
    if (antes.size() != depois.size()) return QStringLiteral("outros controles");
    QStringList r;
    for (int i = 0; i < antes.size(); ++i)
        if (antes[i] != depois[i] && !antes[i].endsWith(QLatin1Char('=')))
            r << antes[i] + QStringLiteral(" → ") + depois[i];
    return r.join(QStringLiteral("; "));
}

// Every box shown; Yes to every question but the offer to include more (or to export), OK else.
class Caixas : public ui::MsgBoxHandler {
  public:
    Caixas() { anterior_ = ui::setMsgBoxHandler(this); }
    ~Caixas() override { ui::setMsgBoxHandler(anterior_); }
    int msgBox(const QString& prompt, int style, const QString& title) override {
        const int botoes = style & 0x7;
        const bool pergunta = botoes == ui::vbYesNo || botoes == ui::vbYesNoCancel;
        if (!pergunta) avisos << testsupport::ShownBox{prompt, style, title, false};
        if (!pergunta) return ui::vbOK;
        return prompt.contains(QLatin1String("incluir mais")) || prompt.contains(QLatin1String("disquete"))
                   ? ui::vbNo
                   : resposta;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return QString(); }
    QString textos() const {
        QStringList t;
        for (const auto& c : avisos)
            t << c.prompt;
        return t.join(QStringLiteral(" | "));
    }
    QList<testsupport::ShownBox> avisos; // every box but the questions
    int resposta = ui::vbYes;            // to the other questions

  private:
    ui::MsgBoxHandler* anterior_ = nullptr;
};

// ---------------------------------------------------------------- the file

QStringList conteudo(const QString& arquivo) {
    return testsupport::linhasDoArquivo(arquivo);
}

vtq::Value situacao(const QString& arquivo) {
    auto banco = dao::Database::Open(arquivo);
    dao::Recordset rs = banco->OpenRecordset(QStringLiteral("SELECT CSITCA FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?"),
                                             {kN, kS}, dao::dbOpenSnapshot);
    const vtq::Value v = rs.EOF_() ? vtq::Value(QStringLiteral("sem memorial")) : rs.Fields(0);
    rs.Close();
    banco->Close();
    return v;
}

// The memorial's key in a statement of the cases.
QString comChave(const char* sql) {
    return QString::fromUtf8(sql).replace(QLatin1String("$K"), QStringLiteral("NMUNCP=%1 AND NSEQNC=%2").arg(kN).arg(kS));
}

// The whole memorial, as another company's file lacks it (the other program keeps foreign keys off).
const char* const kSemMemorial =
    "DELETE FROM AGUAPOLNT WHERE $K; DELETE FROM AGUATRATM WHERE $K; DELETE FROM AGUA WHERE $K; "
    "DELETE FROM AGUABALNCCOMPM WHERE $K; DELETE FROM AGUABALNCHIDRC WHERE $K; DELETE FROM ARPOLNT WHERE $K; "
    "DELETE FROM ARECP WHERE $K; DELETE FROM AR WHERE $K; DELETE FROM ARCHAMNPOLNT WHERE $K; "
    "DELETE FROM ARCHAMN WHERE $K; DELETE FROM COMBSESTCG WHERE $K; DELETE FROM COMBS WHERE $K; "
    "DELETE FROM RESDUDESTN WHERE $K; DELETE FROM RESDU WHERE $K; DELETE FROM MAQNAEQUPM WHERE $K; "
    "DELETE FROM MATRIPRIMAPRODT WHERE $K; DELETE FROM ENTRG WHERE $K; DELETE FROM EMPRSQUEST WHERE $K; "
    "DELETE FROM EMPRSINVNT WHERE $K; DELETE FROM EMPRS WHERE $K";

// ---------------------------------------------------------------- the cases

struct Caso {
    const char* nome;
    QStringList passos;                      // the buttons pressed from the chooser on
    std::function<void(ui::Form*)> digitar;  // what the user types (none for a delete)
    const char* botao;                       // the button that saves or deletes
    const char* ausente;                     // what the file lacks ($K the memorial's key)
    QString aviso;                           // what the save says then
    bool situacao = true;                    // a success writes the memorial's status
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

void caldeira(ui::Form* f) {
    digitar(campo<ui::TextBox>(f, "txtdMaqEquConsl"), QStringLiteral("Caldeira"), Qt::Key_Return);
    digitar(campo<ui::TextBox>(f, "txtqFonte"), QStringLiteral("3"));
    digitar(campo<ui::TextBox>(f, "txtdLocalResmd"), QStringLiteral("Patio"));
}

void tanque(ui::Form* f) {
    digitar(campo<ui::TextBox>(f, "txtTrat"), QStringLiteral("Tanque"), 0);
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Return);
    digitar(campo<ui::TextBox>(f, "TXTNSEQNCTRATM"), QStringLiteral("5"));
}

const QList<Caso>& casos() {
    static const QList<Caso> lista{
        // Alterations.
        {"RequestAlter", {"cmdAlterar"},
         [](ui::Form* f) {
             clicar(campo<ui::OptionButton>(f, "optMEEPPN"));
             tecla(Qt::Key_Tab);
         },
         "cmdOk", kSemMemorial, kRegistroAusente},
        {"QuestionnaireAlter", {"cmdAlterar", "cmdfechr"},
         [](ui::Form* f) {
             clicar(campo<ui::CheckBox>(f, "chk", 0));
             tecla(Qt::Key_Tab);
         },
         "cmdOk", kSemMemorial, kRegistroAusente},
        {"RegistrationAlter", {"cmdAlterar", "cmdfechr", "cmdfechr"},
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqfuncnadmns"), QStringLiteral("12")); }, "cmkOk",
         kSemMemorial, kRegistroAusente},
        {"RawMaterialAlter", continuar(1, {"cmdAlterar"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqMatriPrima"), QStringLiteral("3,5")); }, "cmdOk",
         "DELETE FROM MATRIPRIMAPRODT WHERE $K AND IMATRIPRIMAPRODT='M'", kRegistroAusente},
        {"MachineAlter", continuar(3, {"cmdAlterar"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqFonte"), QStringLiteral("3")); }, "cmdOk",
         "DELETE FROM MAQNAEQUPM WHERE $K", kRegistroAusente},
        {"WasteAlter", continuar(4, {"cmdAlterar"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqresdu"), QStringLiteral("7,25")); }, "cmdOk",
         "DELETE FROM RESDUDESTN WHERE $K; DELETE FROM RESDU WHERE $K", kRegistroAusente},
        {"FuelAlter", continuar(5, {"cmdAlterar"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqCombs"), QStringLiteral("150")); }, "cmdOk",
         "DELETE FROM COMBSESTCG WHERE $K; DELETE FROM COMBS WHERE $K", kRegistroAusente},
        {"FuelStorageAlter", continuar(5, {"optOperacao:1", "cmdAlterar"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqCapcdNomnl"), QStringLiteral("6000")); }, "cmdOk",
         "DELETE FROM COMBSESTCG WHERE $K", kRegistroAusente},
        {"AirProcessAlter", continuar(6, {"cmdAlterar"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqCapcdFonte"), QStringLiteral("12,5")); }, "cmdOk",
         "DELETE FROM ARPOLNT WHERE $K; DELETE FROM ARECP WHERE $K; DELETE FROM AR WHERE $K", kRegistroAusente},
        {"BalanceAlter", continuar(7, {"cmdAltrr"}),
         [](ui::Form* f) {
             digitar(campo<ui::ComboBox>(f, "Cmbdhidrccompm", 1), QStringLiteral("rio pinheiros"));
         },
         "cmdOk", "DELETE FROM AGUABALNCCOMPM WHERE $K; DELETE FROM AGUABALNCHIDRC WHERE $K", kRegistroAusente},
        {"DischargeAlter", continuar(8, {"optOperacao:0", "cmdAltrr"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqvazao"), QStringLiteral("120")); }, "cmdOk",
         "DELETE FROM AGUAPOLNT WHERE $K; DELETE FROM AGUATRATM WHERE $K; DELETE FROM AGUA WHERE $K AND NPROCS=101",
         kRegistroAusente},
        {"ParameterAlter", continuar(8, {"optOperacao:1", "cmdAltrr"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtqconcnbruta"), QStringLiteral("250,0")); }, "cmdOk",
         "DELETE FROM AGUAPOLNT WHERE $K", kRegistroAusente},
        {"TreatmentAlter", continuar(8, {"optOperacao:2", "cmdAltrr"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "TXTSREPTCTRATM"), QStringLiteral("R")); }, "cmdOk",
         "DELETE FROM AGUATRATM WHERE $K", kRegistroAusente},
        {"DeliveryAlter", continuar(9, {"cmdAlterar"}),
         [](ui::Form* f) { digitar(campo<ui::TextBox>(f, "txtDNOME"), QStringLiteral("Beatriz")); }, "cmdOk",
         "DELETE FROM ENTRG WHERE $K", kRegistroAusente},
        // Includes: the memorial, or the discharge the row hangs under, is not in the file.
        {"MachineInclude", continuar(3, {"cmdIncluir"}), caldeira, "cmdOk", kSemMemorial, kMemorialAusente},
        {"TreatmentInclude", continuar(8, {"optOperacao:2", "cmdInclr"}), tanque, "cmdOk",
         "DELETE FROM AGUAPOLNT WHERE $K; DELETE FROM AGUATRATM WHERE $K; DELETE FROM AGUA WHERE $K AND NPROCS=101",
         kRegistroAusente},
        // Deletes of the row the list shows.
        {"RawMaterialDelete", continuar(1, {}), nullptr, "cmdExcluir",
         "DELETE FROM MATRIPRIMAPRODT WHERE $K AND IMATRIPRIMAPRODT='M'", kRegistroAusente},
        {"MachineDelete", continuar(3, {}), nullptr, "cmdExcluir", "DELETE FROM MAQNAEQUPM WHERE $K",
         kRegistroAusente},
        {"WasteDelete", continuar(4, {}), nullptr, "cmdExcluir",
         "DELETE FROM RESDUDESTN WHERE $K; DELETE FROM RESDU WHERE $K", kRegistroAusente},
        {"FuelDelete", continuar(5, {}), nullptr, "cmdExcluir",
         "DELETE FROM COMBSESTCG WHERE $K; DELETE FROM COMBS WHERE $K", kRegistroAusente},
        {"BalanceDelete", continuar(7, {"cmdExclr"}), nullptr, "cmdOk",
         "DELETE FROM AGUABALNCCOMPM WHERE $K; DELETE FROM AGUABALNCHIDRC WHERE $K", kRegistroAusente},
        {"DeliveryDelete", continuar(9, {}), nullptr, "cmdExcluir", "DELETE FROM ENTRG WHERE $K",
         kRegistroAusente},
        {"ChooserDelete", {}, nullptr, "cmdExcluir", kSemMemorial, kRegistroAusente, /*situacao=*/false},
    };
    return lista;
}

// How the row comes to be missing from the file under the program.
enum class Falta {
    OutroPrograma, // another program removes it meanwhile
    CopiaAntiga,   // an older copy that lacks it is put in place of VTQ.MDB
};

struct Parametro {
    Caso caso;
    Falta falta;
};

void PrintTo(const Parametro& p, std::ostream* os) {
    *os << p.caso.nome << (p.falta == Falta::OutroPrograma ? "_OtherProgram" : "_OlderCopy");
}

class Janelas : public storagetest::MemorialNaPasta {
  protected:
    // The program started on the chooser, walked to the window of `c` and, for a change, typed into
    // it. The findings when it could not.
    QString chegar(const Caso& c, ui::Form*& janela) {
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        eventos();
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        eventos();
        if (!gBanco || !gBanco->isOpen()) return QStringLiteral("o banco de dados não foi aberto");
        return passar(c, c.passos, janela);
    }
    // The window of `c` opened again once it was closed, from the window its closing gave back (the
    // list it was opened from, or the chooser), and typed into as before.
    QString reabrir(const Caso& c, ui::Form*& janela) {
        ui::Form* f = ui::Forms::activeChild();
        if (!f) return QStringLiteral("nenhuma janela ativa");
        QStringList passos = c.passos;
        if (f->formName() != QLatin1String("frmVTQ")) passos = passos.mid(passos.size() - 1);
        return passar(c, passos, janela);
    }
    // The buttons `passos` pressed in turn in the active window, then the window they lead to typed
    // into as the case types.
    QString passar(const Caso& c, const QStringList& passos, ui::Form*& janela) {
        for (const QString& passo : passos) {
            ui::Form* f = ui::Forms::activeChild();
            QAbstractButton* b = f ? botao(f, passo) : nullptr;
            if (!b || !b->isEnabled()) return QStringLiteral("sem o botão %1 em %2").arg(passo, f ? f->formName() : "");
            clicar(b);
            QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
            eventos();
        }
        janela = ui::Forms::activeChild();
        if (!janela) return QStringLiteral("nenhuma janela ativa");
        if (c.digitar) c.digitar(janela);
        return QString();
    }
};

class LinhaAusente : public Janelas, public ::testing::WithParamInterface<Parametro> {};
class Gravacao : public Janelas, public ::testing::WithParamInterface<Caso> {};

// The row is missing from the file when the user saves: the words, nothing stored, the window as
// typed, no transaction left open.
TEST_P(LinhaAusente, SaysTheRowWasNotFoundStoresNothingAndKeepsTheWindow) {
    const Caso& c = GetParam().caso;
    const QString ausente = comChave(c.ausente);
    // The older copy: the file as it is, less the row.
    QTemporaryDir outra;
    const QString copia = QDir(outra.path()).filePath(QStringLiteral("VTQ.MDB"));
    if (GetParam().falta == Falta::CopiaAntiga) {
        ASSERT_TRUE(QFile::copy(pasta.databasePath(), copia));
        ASSERT_EQ(testsupport::OutroPrograma::gravar(copia, ausente).toStdString(), "");
    }
    Caixas caixas;
    ui::Form* janela = nullptr;
    ASSERT_EQ(chegar(c, janela).toStdString(), "");
    ASSERT_EQ(caixas.textos().toStdString(), "");
    const QString nome = janela->formName();
    const QStringList digitado = textos(janela);

    if (GetParam().falta == Falta::OutroPrograma) {
        ASSERT_EQ(testsupport::OutroPrograma::gravar(pasta.databasePath(), ausente).toStdString(), "");
    } else {
        QFile::remove(pasta.databasePath() + QStringLiteral(".velho"));
        ASSERT_TRUE(QFile::rename(pasta.databasePath(), pasta.databasePath() + QStringLiteral(".velho")));
        ASSERT_TRUE(QFile::rename(copia, pasta.databasePath()));
    }
    const QStringList antes = conteudo(pasta.databasePath());

    QAbstractButton* b = botao(janela, QLatin1String(c.botao));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled());
    clicar(b);

    EXPECT_EQ(caixas.textos().toStdString(), c.aviso.toStdString());
    if (caixas.avisos.size() == 1) {
        EXPECT_EQ(caixas.avisos[0].title.toStdString(), "VTQ");
        EXPECT_EQ(caixas.avisos[0].style & 0x70, ui::vbExclamation);
    }
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
    if (c.digitar) {
        ASSERT_EQ(ui::Forms::loaded(nome), janela) << "the window was closed";
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(perdido(digitado, textos(janela)).toStdString(), "");
    }
    fecharTudo();
    EXPECT_TRUE(conteudo(pasta.databasePath()) == antes) << "the file changed";
}

// The same save on the file that holds the row succeeds and writes the memorial's status: an
// exported memorial whose rows changed goes back among those to export.
TEST_P(Gravacao, OnTheFileThatHoldsTheRowSucceedsAndWritesTheStatus) {
    const Caso& c = GetParam();
    {
        auto banco = dao::Database::Open(pasta.databasePath());
        banco->Execute(QStringLiteral("UPDATE EMPRS SET CSITCA = 2 WHERE NMUNCP=? AND NSEQNC=?"), {kN, kS},
                       dao::dbFailOnError);
        banco->Close();
    }
    Caixas caixas;
    ui::Form* janela = nullptr;
    ASSERT_EQ(chegar(c, janela).toStdString(), "");
    QAbstractButton* b = botao(janela, QLatin1String(c.botao));
    ASSERT_NE(b, nullptr);
    clicar(b);
    // Some windows go on without a box; none tells a failure.
    EXPECT_FALSE(caixas.textos().contains(QLatin1String("encontrado")) || caixas.textos().contains(QLatin1String("erro")) ||
                 caixas.textos().contains(QLatin1String("Nada")))
        << caixas.textos().toStdString();
    fecharTudo();
    if (c.situacao) {
        EXPECT_NE(situacao(pasta.databasePath()).toString().toStdString(), "2");
    }
}

// The water balance saved on an older copy that holds no discharge: its sanitary effluent (line 61)
// is derived from the rows the file holds, never from the sanitary discharge the window read
// before; without it the balance no longer adds up, which the window tells, and nothing is stored.
TEST_F(Janelas, ABalanceOnACopyWithoutTheSanitaryDischargeStoresNoLineDerivedFromIt) {
    QTemporaryDir outra;
    const QString copia = QDir(outra.path()).filePath(QStringLiteral("VTQ.MDB"));
    ASSERT_TRUE(QFile::copy(pasta.databasePath(), copia));
    ASSERT_EQ(testsupport::OutroPrograma::gravar(
                  copia, comChave("DELETE FROM AGUAPOLNT WHERE $K; DELETE FROM AGUATRATM WHERE $K; "
                                  "DELETE FROM AGUA WHERE $K"))
                  .toStdString(),
              "");
    const Caso& balanco = *std::find_if(casos().begin(), casos().end(),
                                        [](const Caso& c) { return QLatin1String(c.nome) == "BalanceAlter"; });
    Caixas caixas;
    ui::Form* janela = nullptr;
    ASSERT_EQ(chegar(balanco, janela).toStdString(), "");
    auto* linha61 = campo<ui::TextBox>(janela, "txtqmedia", 13);
    ASSERT_NE(linha61, nullptr);
    ASSERT_EQ(linha61->Text().toStdString(), "2,80");
    ASSERT_TRUE(QFile::rename(pasta.databasePath(), pasta.databasePath() + QStringLiteral(".velho")));
    ASSERT_TRUE(QFile::rename(copia, pasta.databasePath()));
    const QStringList antes = conteudo(pasta.databasePath());

    clicar(botao(janela, QStringLiteral("cmdOk")));

    // The balance's own rule, on the lines the file gives: the outflow is now short of the intake.
    ASSERT_EQ(caixas.avisos.size(), 1) << caixas.textos().toStdString();
    EXPECT_FALSE(caixas.textos().contains(QLatin1String("Sucesso"))) << caixas.textos().toStdString();
    EXPECT_EQ(linha61->Text().toStdString(), "");
    EXPECT_EQ(ui::Forms::loaded(QStringLiteral("frmBalancHidrc")), janela);
    fecharTudo();
    EXPECT_TRUE(conteudo(pasta.databasePath()) == antes) << "the file changed";
}

// The memorial under the window's key is no longer the one the window read (its company row has
// another CNPJ or registration date): another company's file, or the user's own backup from before
// a CNPJ change, put in place of VTQ.MDB; or another program (another copy of this one) changed the
// CNPJ in the same file. The save is refused in words that say which happened, naming no other
// company for a backup, nothing written in either file and the window as typed; then what the words
// say to do saves: the window's file put back (a file put in place), the window closed and opened
// again (the same file changed). A backup of the memorial as the window read it is saved into.
class OutroMemorial : public Janelas, public ::testing::WithParamInterface<int> {};

TEST_P(OutroMemorial, ASaveIsRefusedInWordsThatSayWhatHappenedAndWhatTheySayToDoSaves) {
    const QString arquivo = QDir::toNativeSeparators(pasta.databasePath());
    const QString substituido =
        QStringLiteral("O arquivo \"%1\" foi substituído por outro depois que a janela leu o memorial 350000015, e no "
                       "arquivo que está agora na pasta a empresa do memorial de mesmo número tem %2. Nada foi "
                       "gravado: o que foi digitado continua na janela. Para salvar no arquivo que a janela leu, "
                       "coloque-o de volta nessa pasta e salve de novo; para trabalhar no memorial como o arquivo "
                       "da pasta o tem, feche esta janela e escolha o memorial na lista de memoriais.")
            .arg(arquivo);
    const QString alterado =
        QStringLiteral("O memorial desta janela foi alterado por outro programa depois que a janela o leu: no "
                       "arquivo \"%1\", a empresa dele tem agora %2 (outra cópia deste programa o alterou, ou outro "
                       "arquivo foi copiado por cima do VTQ.MDB). Nada foi gravado: o que foi digitado continua na "
                       "janela. Para salvar, feche esta janela e abra-a de novo: ela mostrará o memorial como o "
                       "arquivo o tem agora.")
            .arg(arquivo);
    const Caso& maquina = *std::find_if(casos().begin(), casos().end(),
                                        [](const Caso& c) { return QLatin1String(c.nome) == "MachineAlter"; });
    const Caso& cadastro = *std::find_if(casos().begin(), casos().end(),
                                         [](const Caso& c) { return QLatin1String(c.nome) == "RegistrationAlter"; });
    const char* const kOutraEmpresa =
        "UPDATE EMPRS SET DRAZAOSOCIL='Outra Empresa SA', CCGC=44555666000181, ACADST='2023-02-01' WHERE $K";
    const char* const kOutroCnpj = "UPDATE EMPRS SET CCGC=99888777000100 WHERE $K";
    enum Como {
        Copia,        // a copy of the file, `outro` written into it, put in place under the window
        OutroPrograma // `outro` written by another program into the folder's file under the window
    };
    struct Troca {
        const char* nome;
        const Caso& janela;
        Como como;
        const char* depois; // written into the folder's file after the copy is taken ("" none)
        const char* outro;  // what makes the memorial under the key another ("" none)
        QString aviso;      // the refusal ("" the save succeeds)
    };
    const Troca trocas[] = {
        {"another company's file, machine window", maquina, Copia, "", kOutraEmpresa,
         substituido.arg(QStringLiteral("outro CNPJ e outra data de cadastro"))},
        {"another company's file registered the same day, registration window", cadastro, Copia, "",
         "UPDATE EMPRS SET DRAZAOSOCIL='Outra Empresa SA', CCGC=44555666000181 WHERE $K",
         substituido.arg(QStringLiteral("outro CNPJ"))},
        {"the user's backup from before a CNPJ change, machine window", maquina, Copia, kOutroCnpj, "",
         substituido.arg(QStringLiteral("outro CNPJ"))},
        {"the user's backup from before a CNPJ change, registration window", cadastro, Copia, kOutroCnpj, "",
         substituido.arg(QStringLiteral("outro CNPJ"))},
        {"a backup of the memorial as the window read it, machine window", maquina, Copia, "", "", QString()},
        {"a backup of the memorial as the window read it, registration window", cadastro, Copia, "", "", QString()},
        {"another program changes the CNPJ, machine window", maquina, OutroPrograma, "", kOutroCnpj,
         alterado.arg(QStringLiteral("outro CNPJ"))},
        {"another program changes the CNPJ, registration window", cadastro, OutroPrograma, "", kOutroCnpj,
         alterado.arg(QStringLiteral("outro CNPJ"))},
    };
    ASSERT_LT(GetParam(), int(std::size(trocas)));
    const Troca& t = trocas[GetParam()];
    SCOPED_TRACE(t.nome);
    {
        QTemporaryDir outra;
        const QString copia = QDir(outra.path()).filePath(QStringLiteral("VTQ.MDB"));
        const QString velho = pasta.databasePath() + QStringLiteral(".velho");
        if (t.como == Copia) {
            ASSERT_TRUE(QFile::copy(pasta.databasePath(), copia));
            if (*t.outro) {
                ASSERT_EQ(testsupport::OutroPrograma::gravar(copia, comChave(t.outro)).toStdString(), "");
            }
            if (*t.depois) {
                ASSERT_EQ(testsupport::OutroPrograma::gravar(pasta.databasePath(), comChave(t.depois)).toStdString(),
                          "");
            }
        }
        {
            Caixas caixas;
            ui::Form* janela = nullptr;
            ASSERT_EQ(chegar(t.janela, janela).toStdString(), "");
            ASSERT_EQ(caixas.textos().toStdString(), "");
            const QString nome = janela->formName();
            const QStringList digitado = textos(janela);
            if (t.como == Copia) {
                QFile::remove(velho);
                ASSERT_TRUE(QFile::rename(pasta.databasePath(), velho));
                ASSERT_TRUE(QFile::rename(copia, pasta.databasePath()));
            } else {
                ASSERT_EQ(testsupport::OutroPrograma::gravar(pasta.databasePath(), comChave(t.outro)).toStdString(),
                          "");
            }
            const QStringList antesNova = conteudo(pasta.databasePath());
            const QStringList antesVelho = t.como == Copia ? conteudo(velho) : QStringList();

            clicar(botao(janela, QLatin1String(t.janela.botao)));

            EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
            if (t.aviso.isEmpty()) {
                EXPECT_TRUE(caixas.textos().contains(QLatin1String("Alterado com Sucesso")))
                    << caixas.textos().toStdString();
                fecharTudo();
                EXPECT_FALSE(conteudo(pasta.databasePath()) == antesNova) << "the backup was not saved into";
            } else {
                EXPECT_EQ(caixas.textos().toStdString(), t.aviso.toStdString());
                if (caixas.avisos.size() == 1) {
                    EXPECT_EQ(caixas.avisos[0].title.toStdString(), "VTQ");
                }
                ASSERT_EQ(ui::Forms::loaded(nome), janela) << "the window was closed";
                EXPECT_EQ(perdido(digitado, textos(janela)).toStdString(), "");
                EXPECT_TRUE(conteudo(pasta.databasePath()) == antesNova) << "the folder's file changed";
                // What the words say to do.
                caixas.avisos.clear();
                if (t.como == Copia) {
                    ASSERT_TRUE(QFile::remove(pasta.databasePath()));
                    ASSERT_TRUE(QFile::rename(velho, pasta.databasePath()));
                    clicar(botao(janela, QLatin1String(t.janela.botao)));
                } else {
                    // Closed as the user closes it, what was typed not saved: its "Cancelar" back to
                    // its list, else the frame's close.
                    caixas.resposta = ui::vbNo;
                    if (QAbstractButton* cancelar = botao(janela, QStringLiteral("cmdCancelar"));
                        cancelar && cancelar->isEnabled() && janela->formName() == QLatin1String("frmMaqnsEqptos")) {
                        clicar(cancelar);
                    } else {
                        janela->close();
                    }
                    eventos();
                    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
                    eventos();
                    caixas.resposta = ui::vbYes;
                    ASSERT_EQ(reabrir(t.janela, janela).toStdString(), "");
                    clicar(botao(janela, QLatin1String(t.janela.botao)));
                }
                EXPECT_TRUE(caixas.textos().contains(QLatin1String("Alterado com Sucesso")))
                    << caixas.textos().toStdString();
                fecharTudo();
            }
            if (t.como == Copia && QFile::exists(velho)) {
                EXPECT_TRUE(conteudo(velho) == antesVelho) << "the file taken away changed";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChange, OutroMemorial, ::testing::Range(0, 8));

// What another program saves into the row a window shows after the window read it, and how the
// file shows it kept: a box the case's typing leaves alone.
struct OutraAlteracao {
    const char* caso;
    const char* alteracao; // $K the memorial's key
    const char* mantida;   // a count of the rows that hold it
};

const OutraAlteracao kOutrasAlteracoes[] = {
    {"RequestAlter", "UPDATE EMPRSQUEST SET SENDRCALTRD=1 WHERE $K",
     "SELECT COUNT(*) FROM EMPRSQUEST WHERE $K AND SENDRCALTRD=1"},
    {"QuestionnaireAlter", "UPDATE EMPRSQUEST SET SQUEST03=0 WHERE $K",
     "SELECT COUNT(*) FROM EMPRSQUEST WHERE $K AND SQUEST03=0"},
    {"RegistrationAlter", "UPDATE EMPRS SET DBAIRR='JARDIM' WHERE $K",
     "SELECT COUNT(*) FROM EMPRS WHERE $K AND DBAIRR='JARDIM'"},
    {"RawMaterialAlter", "UPDATE MATRIPRIMAPRODT SET CUNIDDMEDDA=2101 WHERE $K AND IMATRIPRIMAPRODT='M'",
     "SELECT COUNT(*) FROM MATRIPRIMAPRODT WHERE $K AND IMATRIPRIMAPRODT='M' AND CUNIDDMEDDA=2101"},
    {"MachineAlter", "UPDATE MAQNAEQUPM SET DLOCALRESMD='Pátio 2' WHERE $K",
     "SELECT COUNT(*) FROM MAQNAEQUPM WHERE $K AND DLOCALRESMD='Pátio 2'"},
    {"WasteAlter", "UPDATE RESDUDESTN SET DLOCAL='Aterro Sul' WHERE $K",
     "SELECT COUNT(*) FROM RESDUDESTN WHERE $K AND DLOCAL='Aterro Sul'"},
    {"FuelAlter", "UPDATE COMBS SET PTEORENXFR=2.5 WHERE $K", "SELECT COUNT(*) FROM COMBS WHERE $K AND PTEORENXFR=2.5"},
    {"FuelStorageAlter", "UPDATE COMBSESTCG SET CUNIDDMEDDA=1202 WHERE $K",
     "SELECT COUNT(*) FROM COMBSESTCG WHERE $K AND CUNIDDMEDDA=1202"},
    {"AirProcessAlter", "UPDATE AR SET QHORADIA=10 WHERE $K", "SELECT COUNT(*) FROM AR WHERE $K AND QHORADIA=10"},
    {"BalanceAlter", "UPDATE AGUABALNCHIDRC SET DEPOCAMAXMA='03/24' WHERE $K AND NRECRSHIDRC=2",
     "SELECT COUNT(*) FROM AGUABALNCHIDRC WHERE $K AND NRECRSHIDRC=2 AND DEPOCAMAXMA='03/24'"},
    {"DischargeAlter", "UPDATE AGUA SET IMETDOVAZAO='C' WHERE $K AND NPROCS=101",
     "SELECT COUNT(*) FROM AGUA WHERE $K AND NPROCS=101 AND IMETDOVAZAO='C'"},
    {"ParameterAlter", "UPDATE AGUAPOLNT SET QCONCNFINAL=40 WHERE $K",
     "SELECT COUNT(*) FROM AGUAPOLNT WHERE $K AND QCONCNFINAL=40"},
    {"TreatmentAlter", "UPDATE AGUATRATM SET SREPTCTRATM='R' WHERE $K",
     "SELECT COUNT(*) FROM AGUATRATM WHERE $K AND SREPTCTRATM='R'"},
    {"DeliveryAlter", "UPDATE ENTRG SET DCARGO='Gerente' WHERE $K",
     "SELECT COUNT(*) FROM ENTRG WHERE $K AND DCARGO='Gerente'"},
};

qint64 contar(const QString& arquivo, const QString& sql) {
    auto banco = dao::Database::Open(arquivo);
    dao::Recordset rs = banco->OpenRecordset(sql, {}, dao::dbOpenSnapshot);
    const qint64 n = rs.EOF_() ? -1 : rs.Fields(0).toLongLong();
    rs.Close();
    banco->Close();
    return n;
}

void PrintTo(const OutraAlteracao& o, std::ostream* os) {
    *os << o.caso;
}

class OutroProgramaAlterou : public Janelas, public ::testing::WithParamInterface<OutraAlteracao> {};

// Another program saves into the row the window shows after the window read it: the window's save
// says so, stores nothing and keeps what was typed; the window opened again shows the file's values,
// and its save keeps what the other program saved.
TEST_P(OutroProgramaAlterou, TheSaveIsRefusedInWordsAndTheWindowOpenedAgainKeepsTheOtherProgramsChange) {
    const OutraAlteracao& o = GetParam();
    const Caso& c = *std::find_if(casos().begin(), casos().end(),
                                  [&](const Caso& k) { return qstrcmp(k.nome, o.caso) == 0; });
    {
        Caixas caixas;
        ui::Form* janela = nullptr;
        ASSERT_EQ(chegar(c, janela).toStdString(), "");
        ASSERT_EQ(caixas.textos().toStdString(), "");
        const QString nome = janela->formName();
        const QStringList digitado = textos(janela);
        ASSERT_EQ(testsupport::OutroPrograma::gravar(pasta.databasePath(), comChave(o.alteracao)).toStdString(), "");
        const QStringList antes = conteudo(pasta.databasePath());

        clicar(botao(janela, QLatin1String(c.botao)));

        EXPECT_EQ(caixas.textos().toStdString(), kRegistroAlterado.toStdString());
        if (caixas.avisos.size() == 1) {
            EXPECT_EQ(caixas.avisos[0].title.toStdString(), "VTQ");
        }
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        EXPECT_EQ(ui::Forms::loaded(nome), janela) << "the window was closed";
        if (ui::Forms::loaded(nome) == janela) EXPECT_EQ(perdido(digitado, textos(janela)).toStdString(), "");
        fecharTudo();
        EXPECT_TRUE(conteudo(pasta.databasePath()) == antes) << "the file changed";
    }
    resetGlobals();
    dao::DBEngine().clearErrors();
    {
        Caixas caixas;
        ui::Form* janela = nullptr;
        ASSERT_EQ(chegar(c, janela).toStdString(), "");
        clicar(botao(janela, QLatin1String(c.botao)));
        EXPECT_FALSE(caixas.textos().contains(QLatin1String("Nada")) || caixas.textos().contains(QLatin1String("erro")))
            << caixas.textos().toStdString();
        fecharTudo();
    }
    EXPECT_EQ(contar(pasta.databasePath(), comChave(o.mantida)), 1) << "the other program's change was undone";
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, OutroProgramaAlterou, ::testing::ValuesIn(kOutrasAlteracoes),
                         [](const ::testing::TestParamInfo<OutraAlteracao>& info) { return std::string(info.param.caso); });

// A window the program itself saved, and saves again, is not refused: its own save is what the
// window holds then, and what another program saves after it still is told.
TEST_F(Janelas, AWindowSavedTwiceIsNotRefusedAndAnotherProgramsChangeAfterItIsTold) {
    const Caso& entrega = *std::find_if(casos().begin(), casos().end(),
                                        [](const Caso& k) { return QLatin1String(k.nome) == "DeliveryAlter"; });
    Caixas caixas;
    ui::Form* janela = nullptr;
    ASSERT_EQ(chegar(entrega, janela).toStdString(), "");
    for (const char* nome : {"Beatriz", "Carla"}) {
        SCOPED_TRACE(nome);
        if (QAbstractButton* alterar = botao(janela, QStringLiteral("cmdAlterar")); alterar && alterar->isEnabled())
            clicar(alterar);
        digitar(campo<ui::TextBox>(janela, "txtDNOME"), QLatin1String(nome));
        clicar(botao(janela, QStringLiteral("cmdOk")));
        EXPECT_TRUE(caixas.textos().endsWith(QLatin1String("Alterado com Sucesso."))) << caixas.textos().toStdString();
        EXPECT_EQ(contar(pasta.databasePath(), comChave("SELECT COUNT(*) FROM ENTRG WHERE $K AND DNOME='%1'")
                                                   .arg(QLatin1String(nome))),
                  1);
    }
    ASSERT_EQ(testsupport::OutroPrograma::gravar(pasta.databasePath(), comChave("UPDATE ENTRG SET NRG=7654321 WHERE $K"))
                  .toStdString(),
              "");
    if (QAbstractButton* alterar = botao(janela, QStringLiteral("cmdAlterar")); alterar && alterar->isEnabled())
        clicar(alterar);
    digitar(campo<ui::TextBox>(janela, "txtDNOME"), QStringLiteral("Daniela"));
    clicar(botao(janela, QStringLiteral("cmdOk")));
    EXPECT_TRUE(caixas.textos().endsWith(kRegistroAlterado)) << caixas.textos().toStdString();
    fecharTudo();
    EXPECT_EQ(contar(pasta.databasePath(), comChave("SELECT COUNT(*) FROM ENTRG WHERE $K AND NRG=7654321")), 1);
}

std::vector<Parametro> parametros() {
    std::vector<Parametro> r;
    for (const Caso& c : casos())
        for (const Falta f : {Falta::OutroPrograma, Falta::CopiaAntiga})
            r.push_back({c, f});
    return r;
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, LinhaAusente, ::testing::ValuesIn(parametros()),
                         [](const ::testing::TestParamInfo<Parametro>& info) {
                             return std::string(info.param.caso.nome) +
                                    (info.param.falta == Falta::OutroPrograma ? "_OtherProgram" : "_OlderCopy");
                         });

INSTANTIATE_TEST_SUITE_P(EveryWindow, Gravacao, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

} // namespace
