// The database file gone under an open window (VTQ.MDB removed, or its folder renamed), with keys
// typed on the X server's keyboard under the window manager: the save says in Portuguese that the
// file was not found in its folder and that nothing was written, writes nothing, makes no file in
// its place and keeps what was typed. Once a copy of the file is back in the folder, "Ok" again in
// the same window writes into it. The chooser's "Excluir" says it at once.
#include "tests/display/captura.h"
#include "tests/display/moldura.h"
#include "platform/flexgrid.h"
#include "tests/support/percurso.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

namespace bancosumidotest {
namespace {

using testsupport::botao;
using testsupport::continuar;

struct Caso {
    const char* nome;
    QStringList passos; // buttons clicked from the chooser to the window
    const char* janela;
    const char* caixa;    // the box typed over
    const char* digitado; // what is typed there
    const char* salvar;   // the button that saves
    bool pergunta;        // the save asks first (answered "Sim")
    bool pasta;           // the file's folder renamed (else the file removed)
    const char* sucesso;  // the box of a save that wrote ("" none: the questionnaire follows)
    const char* gravado;  // counts the rows that hold what was typed
    // What else the window needs before the box is typed (a new memorial's activity and municipality).
    void (*preparar)(ui::Form*) = nullptr;
};
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// A new memorial's activity, its municipality and its size, set as the search and the options leave them.
void novoMemorial(ui::Form* f) {
    auto* busca = f->findChild<ui::TextBox*>(QStringLiteral("txtCNAEbusca"));
    auto* buscar = f->findChild<ui::CommandButton*>(QStringLiteral("cmdBusca"));
    auto* atividades = f->findChild<ui::ComboBox*>(QStringLiteral("cmbCNAEbusca"));
    auto* municipio = f->findChild<ui::TextBox*>(QStringLiteral("txtnMuncp"));
    auto* epp = f->findChild<ui::OptionButton*>(QStringLiteral("optMEEPPS"));
    ASSERT_TRUE(busca && buscar && atividades && municipio && epp);
    busca->setText(QStringLiteral("estruturas"));
    buscar->click();
    atividades->hidePopup();
    atividades->setListIndex(0);
    municipio->setText(QStringLiteral("150"));
    epp->setValue(true);
    tela::eventos();
}

const QString kSumido = QStringLiteral(
    "O arquivo VTQ.MDB, o banco de dados deste programa, não foi encontrado na pasta %1. Nada foi gravado. Coloque "
    "nessa pasta uma cópia do VTQ.MDB em bom estado (de uma cópia de segurança, por exemplo) e salve de novo: o que "
    "foi digitado continua na janela.");

// The whole screen kept (see tela::guardarTela) once, while a box whose text holds `trecho` is up.
class FotoDaCaixa : public QObject {
  public:
    FotoDaCaixa(QString trecho, QString nome) : trecho_(std::move(trecho)), nome_(std::move(nome)) {
        relogio_.setInterval(20);
        QObject::connect(&relogio_, &QTimer::timeout, [this] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible() || !caixa->text().contains(trecho_)) return;
            if (++vistas_ < 5) return; // drawn on the screen
            relogio_.stop();
            tela::guardarTela(nome_);
        });
        relogio_.start();
    }

  private:
    QString trecho_, nome_;
    int vistas_ = 0;
    QTimer relogio_;
};

class BancoSumido : public tela::MemorialNaMoldura, public ::testing::WithParamInterface<Caso> {
  protected:
    // Clicks the save button and waits until `n` boxes have been answered and none is up.
    void salvar(QAbstractButton* b, tela::CaixasNaTela& caixas, int n) {
        tela::clicar(b);
        (void)QTest::qWaitFor([&] { return caixas.textos.size() >= n && !QApplication::activeModalWidget(); },
                              tela::prazo(15000));
        tela::eventos();
    }
    qint64 contar(const char* sql) {
        auto banco = dao::Database::Open(pasta.databasePath());
        const qint64 n = banco->OpenRecordset(QString::fromUtf8(sql)).Fields(0).toLongLong();
        banco->Close();
        return n;
    }
};

TEST_P(BancoSumido, ASaveSaysTheFileIsGoneKeepsTheTextAndWritesOnceItIsBack) {
    const Caso& c = GetParam();
    tela::TecladoDoServidor teclado;
    ui::Form* janela = nullptr;
    QLineEdit* caixa = nullptr;
    {
        tela::CaixasNaTela caixas;
        ASSERT_NE(tela::chegar(c.passos, QLatin1String(c.janela)), nullptr) << caixas.textos.join(" | ").toStdString();
        janela = tela::ativa(QLatin1String(c.janela));
        ASSERT_NE(janela, nullptr);
        if (c.preparar) {
            ASSERT_NO_FATAL_FAILURE(c.preparar(janela));
        }
        caixa = tela::caixa(janela, QLatin1String(c.caixa));
        ASSERT_NE(caixa, nullptr);
        tela::clicar(caixa);
        caixa->selectAll();
        tela::digitar(moldura, QString::fromUtf8(c.digitado));
        tela::tecla(moldura, Qt::Key_Tab);
        ASSERT_EQ(caixas.textos, QStringList());
    }
    const QString digitado = caixa->text();
    ASSERT_TRUE(digitado.contains(QString::fromUtf8(c.digitado))) << digitado.toStdString();
    QAbstractButton* ok = botao(janela, QLatin1String(c.salvar));
    ASSERT_TRUE(ok && ok->isEnabled());

    // The file gone as the window waits: its copy kept, to put back.
    const QString arquivo = pasta.databasePath();
    const QString movida = pasta.path() + QStringLiteral("-movida");
    QByteArray copia;
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        copia = f.readAll();
    }
    ASSERT_TRUE(c.pasta ? QDir().rename(pasta.path(), movida) : QFile::remove(arquivo));
    {
        const QList<Qt::Key> sim = c.pergunta ? QList<Qt::Key>{Qt::Key_S} : QList<Qt::Key>{};
        tela::CaixasNaTela caixas(sim);
        FotoDaCaixa foto(QStringLiteral("não foi encontrado"), QStringLiteral("banco_sumido_") + QLatin1String(c.nome));
        salvar(ok, caixas, c.pergunta ? 2 : 1);
        EXPECT_EQ(caixas.textos.last().toStdString(),
                  kSumido.arg(QDir::toNativeSeparators(pasta.path())).toStdString())
            << caixas.textos.join(" | ").toStdString();
        EXPECT_EQ(caixas.textos.size(), c.pergunta ? 2 : 1) << caixas.textos.join(" | ").toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(arquivo)) << "a file was made in its place";
    EXPECT_EQ(c.pasta, !QFileInfo::exists(pasta.path()));
    if (c.pasta) {
        // Nor was the file written where its folder went.
        QFile f(QDir(movida).filePath(QStringLiteral("VTQ.MDB")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == copia) << "the file was written in the renamed folder";
    }
    EXPECT_EQ(ui::Forms::activeChild(), janela) << "the window was left";
    EXPECT_EQ(caixa->text(), digitado);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);

    // A copy of the file back in its folder: "Ok" again writes into it.
    ASSERT_TRUE(QDir().mkpath(pasta.path()));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(copia);
    }
    if (c.pasta) QDir(movida).removeRecursively();
    ASSERT_EQ(contar(c.gravado), 0);
    {
        const QList<Qt::Key> sim = c.pergunta ? QList<Qt::Key>{Qt::Key_S} : QList<Qt::Key>{};
        tela::CaixasNaTela caixas(sim);
        const int n = (c.pergunta ? 1 : 0) + (*c.sucesso ? 1 : 0);
        salvar(ok, caixas, n);
        if (*c.sucesso) {
            EXPECT_EQ(caixas.textos.join(" | ").toStdString(),
                      ((c.pergunta ? caixas.textos.first() + QStringLiteral(" | ") : QString()) +
                       QLatin1String(c.sucesso))
                          .toStdString());
        } else {
            EXPECT_NE(tela::ativa(QStringLiteral("frmQuest")), nullptr) << caixas.textos.join(" | ").toStdString();
        }
    }
    EXPECT_EQ(contar(c.gravado), 1);
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, BancoSumido,
    ::testing::Values(
        Caso{"InformacoesCadastrais", {"cmdAlterar", "cmdfechr", "cmdfechr"}, "frmVTQCadast", "txtdrespn", "CARLA",
             "cmkOk", true, false, "Alterado com Sucesso",
             "SELECT count(*) FROM EMPRSINVNT WHERE NMUNCP = 350 AND NSEQNC = 15 AND DRESPN = 'CARLA'"},
        Caso{"MateriaPrima", continuar(1, {"cmdAlterar"}), "frmMateriaPrima", "txtqMatriPrima", "3,5", "cmdOk",
             false, true, "Alterado com Sucesso",
             "SELECT count(*) FROM MATRIPRIMAPRODT WHERE NMUNCP = 350 AND NSEQNC = 15 AND QMATRIPRIMA = 3.5"},
        Caso{"Despejo", continuar(8, {"optOperacao:0", "cmdAltrr"}), "frminvntagua", "txtqvazao", "120", "cmdOk",
             false, false, "Alterado com Sucesso",
             "SELECT count(*) FROM AGUA WHERE NMUNCP = 350 AND NSEQNC = 15 AND QVAZAO = 120"},
        Caso{"Entrega", continuar(9, {"cmdAlterar"}), "frmEntrg", "txtDNOME", "Beatriz", "cmdOk", false, false,
             "Alterado com Sucesso.",
             "SELECT count(*) FROM ENTRG WHERE NMUNCP = 350 AND NSEQNC = 15 AND DNOME = 'Beatriz'"},
        Caso{"NovoMemorial", {"cmdIncluir"}, "frmObjtv", "txtnSeqnc", "000015", "cmdOk", false, false, "",
             "SELECT count(*) FROM EMPRSQUEST WHERE NMUNCP = 150 AND NSEQNC = 15", novoMemorial}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

using ExclusaoSemBanco = tela::MemorialNaMoldura;

// The chooser's "Excluir" with the file gone says so at once, asks nothing and keeps the memorial
// listed; with a copy back in the folder, "Excluir" deletes it from that copy.
TEST_F(ExclusaoSemBanco, ExcluirSaysAtOnceThatTheFileIsGoneThenDeletesFromItsCopy) {
    tela::TecladoDoServidor teclado;
    ui::Form* escolha = tela::ativa(QStringLiteral("frmVTQ"));
    ASSERT_NE(escolha, nullptr);
    QAbstractButton* excluir = botao(escolha, QStringLiteral("cmdExcluir"));
    ASSERT_TRUE(excluir && excluir->isEnabled());
    const QString arquivo = pasta.databasePath();
    QByteArray copia;
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        copia = f.readAll();
    }
    ASSERT_TRUE(QFile::remove(arquivo));
    const auto esperar = [](tela::CaixasNaTela& caixas, int n) {
        (void)QTest::qWaitFor([&] { return caixas.textos.size() >= n && !QApplication::activeModalWidget(); },
                              tela::prazo(15000));
        tela::eventos();
    };
    {
        tela::CaixasNaTela caixas;
        tela::clicar(excluir);
        esperar(caixas, 1);
        EXPECT_EQ(caixas.textos.join(" | ").toStdString(),
                  QStringLiteral("Nenhum memorial pode ser excluído. O arquivo VTQ.MDB, o banco de dados deste "
                                 "programa, não foi encontrado na pasta %1. Coloque nessa pasta uma cópia do VTQ.MDB "
                                 "em bom estado (de uma cópia de segurança, por exemplo) e tente de novo.")
                      .arg(QDir::toNativeSeparators(pasta.path()))
                      .toStdString());
    }
    EXPECT_FALSE(QFileInfo::exists(arquivo)) << "a file was made in its place";
    EXPECT_EQ(ui::Forms::activeChild(), escolha);
    auto* lista = escolha->findChild<ui::FlexGrid*>(QStringLiteral("fgrVTQ"));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->Rows(), 2);

    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(copia);
    }
    {
        tela::CaixasNaTela caixas({Qt::Key_S});
        tela::clicar(excluir);
        esperar(caixas, 2);
        EXPECT_EQ(caixas.textos.join(" | ").toStdString(), "Confirma a Exclusão ? | Excluído com Sucesso");
    }
    auto banco = dao::Database::Open(arquivo);
    EXPECT_EQ(banco->OpenRecordset(QStringLiteral("SELECT count(*) FROM EMPRS")).Fields(0).toLongLong(), 0);
    banco->Close();
}

} // namespace
} // namespace bancosumidotest
