// A window never lets the user change a box its declarations do not judge for the row it shows:
// each time a window judges the row it is about to store (its "OK", caixas::Primeira_Recusa),
// every control of the declarations it judges by that none of them puts in use for the row
// (`aplica`; caixas::Fora_De_Uso) is out of the user's reach: hidden, disabled or locked. The rows
// are every row of the memorials the windows fill (the ordinary and the fullest), each opened by
// its list's "Alterar" and saved unchanged through its window (regravacao.h).
#include "core/caixas.h"
#include "platform/maskedit.h"
#include "tests/transfer/janelas_fixture.h"
#include "tests/transfer/regravacao.h"
#include "water/frminvntagua.h"

#include <QMap>
#include <QSet>

namespace {

using caixas::Caixa;
using janelastest::Preenchimento;

// Whether the user can type into the control or choose from it now.
bool digitavel(const QWidget* w) {
    if (!w->isVisible() || !w->isEnabled()) return false;
    if (auto* t = qobject_cast<const ui::TextBox*>(w)) return !t->Locked();
    if (auto* t = qobject_cast<const ui::MultiLineTextBox*>(w)) return !t->Locked();
    if (auto* m = qobject_cast<const ui::MaskEdBox*>(w)) return !m->isReadOnly();
    if (auto* c = qobject_cast<const ui::ComboBox*>(w)) return !c->Locked();
    return true;
}

// What the windows judged: by window, the controls in the user's reach that the declarations
// judged by leave out of use for the row, with the rows.
class Julgamentos {
  public:
    Julgamentos() {
        caixas::Observar_Julgamento([this](const QList<const Caixa*>& declaradas, const caixas::Campo& linha) {
            julgar(declaradas, linha);
        });
    }
    ~Julgamentos() { caixas::Observar_Julgamento(nullptr); }
    QMap<QString, QSet<QString>> soltos; // "window: control" → the rows
    QSet<QString> janelas;               // the windows that judged a row
    QSet<QString> foraDeUso;             // "window: control" the declarations left out of use for a row

  private:
    void julgar(const QList<const Caixa*>& declaradas, const caixas::Campo& linha) {
        if (declaradas.isEmpty()) return;
        const Caixa& primeira = *declaradas.first();
        // The window judging is the one in front (its title may be its mode's, "Produto").
        ui::Form* f = ui::Forms::activeChild();
        if (!f) {
            soltos[QStringLiteral("\"%1\": janela não encontrada").arg(QString::fromUtf8(primeira.janela))]
                << QString();
            return;
        }
        janelas << f->formName();
        // The controls the window's other declarations name (another table's boxes in the same
        // window) are judged with their own rows.
        QSet<QString> tabelas, deOutras;
        for (const Caixa* c : declaradas)
            tabelas << QString::fromLatin1(c->tabela).toUpper();
        for (const Caixa& c : caixas::Todas())
            if (qstrcmp(c.janela, primeira.janela) == 0 && !tabelas.contains(QString::fromLatin1(c.tabela).toUpper()))
                for (const QString& n : caixas::Controles(c))
                    deOutras << n;
        for (const QString& nome : caixas::Fora_De_Uso(declaradas, linha)) {
            if (deOutras.contains(nome)) continue;
            foraDeUso << QStringLiteral("%1: %2").arg(f->formName(), nome);
            for (const QWidget* w : f->findChildren<QWidget*>(nome))
                if (digitavel(w))
                    soltos[QStringLiteral("%1: %2").arg(f->formName(), nome)]
                        << caixas::Linha(QString::fromLatin1(primeira.tabela), linha);
        }
    }
};

template <class Base> class ComMemorial : public janelastest::ComPrograma<Base> {
  protected:
    // The memorial the windows fill (`p`) in the program's folder, the program opened on it.
    void comMemorial(Preenchimento p = Preenchimento::Comum) {
        const QString memorial = janelastest::memorialDasJanelas(p);
        ASSERT_FALSE(memorial.isEmpty()) << "o memorial não foi preenchido pelas janelas";
        this->fecharPrograma();
        QFile::remove(this->pasta.databasePath());
        ASSERT_TRUE(QFile::copy(memorial, this->pasta.databasePath()));
        QFile::setPermissions(this->pasta.databasePath(), QFile::ReadOwner | QFile::WriteOwner);
        this->abrirPrograma();
    }
    QString disposicaoDoEsgoto() {
        std::shared_ptr<dao::Database> banco = dao::Database::Open(this->pasta.databasePath());
        dao::Recordset rs = banco->OpenRecordset(QStringLiteral("SELECT NDISPSFINAL FROM AGUA WHERE NPROCS = 999901"));
        return rs.EOF_() ? QString() : rs.Fields(0).toString();
    }
    // What the judge says of the memorial.
    QString recusas() {
        std::shared_ptr<dao::Database> banco = dao::Database::Open(this->pasta.databasePath());
        dao::Recordset rs = banco->OpenRecordset(QStringLiteral("SELECT NMUNCP, NSEQNC FROM EMPRS WHERE NSEQNC <> 0"));
        if (rs.EOF_()) return QStringLiteral("nenhum memorial");
        caixas::Referencias_De referencias(*banco);
        return caixas::Recusas_Do_Memorial(*banco, qint32(rs.Fields(0).toLongLong()), rs.Fields(1).toDouble())
            .join(QLatin1Char('\n'));
    }
};
using EmUsoTest = ComMemorial<::testing::Test>;
// Each memorial walked in a case of its own.
class EmUsoDasJanelasTest : public ComMemorial<::testing::TestWithParam<Preenchimento>> {};

// The sanitary sewage's disposal is the registration's box: the discharge window, opened on the
// sanitary discharge from the navigator, shows it and keeps its list from the user; the memorial
// stays as the registration left it, and judged whole.
TEST_F(EmUsoTest, TheSanitaryDischargesDisposalIsLeftToTheRegistration) {
    ASSERT_NO_FATAL_FAILURE(comMemorial());
    const QString antes = disposicaoDoEsgoto();
    ASSERT_FALSE(antes.isEmpty());
    transfertest::CaixasDaRegravacao vistas;
    auto* w = qobject_cast<frminvntagua*>(transfertest::abrirAte(*menu, vistas, [](ui::Form* f) {
        auto* d = qobject_cast<frminvntagua*>(f);
        return d && d->txtnprocs->Text() == QLatin1String("999901");
    }));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtndispsfinal->Text(), antes);
    EXPECT_FALSE(digitavel(w->cboddispsresmdfinal)) << "a lista da disposição está ao alcance do usuário";
    EXPECT_FALSE(digitavel(w->txtndispsfinal));
    if (digitavel(w->cboddispsresmdfinal)) {
        // What a user then does: another disposal, its complement, "Ok".
        janelastest::escolher(w->cboddispsresmdfinal, QStringLiteral("Córrego ou ribeirão"));
        w->cboddispsresmdfinal->hidePopup();
        janelastest::escrever(w->txtddispsfinalcompm, QStringLiteral("rio x"));
        janelastest::tab();
        vistas.textos.clear();
        transfertest::regravacao::pressionar(w, "cmdOk");
        ADD_FAILURE() << "\"Ok\" disse: " << vistas.textos.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(disposicaoDoEsgoto(), antes);
    fecharPrograma();
    EXPECT_EQ(recusas().toStdString(), "");
}

TEST_P(EmUsoDasJanelasTest, NoWindowLetsTheUserChangeABoxItsDeclarationsSkipForTheRow) {
    Julgamentos julgados;
    ASSERT_NO_FATAL_FAILURE(comMemorial(GetParam()));
    {
        transfertest::CaixasDaRegravacao vistas;
        QStringList caminho;
        transfertest::regravar(*menu, vistas, caminho);
    }
    // Every entry window judged rows.
    for (const char* nome : {"frmObjtv", "frmVTQCadast", "frmMateriaPrima", "frmMaqnsEqptos", "frmResdu",
                             "frmCombustivel", "frmFontesPolucAr", "frminvntagua", "frminvaguap", "frminvttrat",
                             "frmEntrg"})
        EXPECT_TRUE(julgados.janelas.contains(QLatin1String(nome))) << nome;
    QStringList soltos;
    for (auto it = julgados.soltos.cbegin(); it != julgados.soltos.cend(); ++it) {
        QStringList linhas(it->cbegin(), it->cend());
        linhas.sort();
        soltos << QStringLiteral("%1 (%2)").arg(it.key(), linhas.join(QStringLiteral(", ")));
    }
    EXPECT_EQ(soltos.join(QLatin1Char('\n')).toStdString(), "");
    // Written out by hand, apart from the declarations: controls of several windows that the rules
    // of these memorials' rows leave out of use (a dictionary item's description, the sanitary
    // sewage's disposal that the registration owns, the cost only some requests ask): judged out
    // of use there, and so (above) out of the user's reach.
    for (const char* controle : {"frmMateriaPrima: txtdMatriPrima", "frmMaqnsEqptos: txtdFonte",
                                 "frmResdu: txticlassresdu", "frmVTQCadast: txtvcusto",
                                 "frminvntagua: cboddispsresmdfinal", "frminvttrat: txtDTRATM",
                                 "frmObjtv: chkamplc"})
        EXPECT_TRUE(julgados.foraDeUso.contains(QLatin1String(controle))) << controle << " em uso";
}

INSTANTIATE_TEST_SUITE_P(Memoriais, EmUsoDasJanelasTest,
                         ::testing::Values(Preenchimento::Comum, Preenchimento::Maximo),
                         [](const ::testing::TestParamInfo<Preenchimento>& i) {
                             return std::string(janelastest::nome(i.param));
                         });

} // namespace
