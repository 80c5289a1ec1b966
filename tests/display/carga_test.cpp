// An entry window closed while it fills its list from the agency's full dictionary of 60 000 raw
// materials: the program, run as its user runs it, is closed by the window manager (Alt+F4 on the
// frame or on the main menu) or by the chooser's "Alterar", the close read by the program along with
// "Incluir" (before its press acts, and the load it starts) or once the entry window has opened. The
// list is filled in one go, never yielding, so those are the moments a close can come. Each moment
// is forced, not left to the machine's load. Whatever the moment,
// the program goes on (and then ends cleanly when its main menu is closed) or ends cleanly, and
// the database file is whole, every table holding the rows it held.
#include "platform/dao.h"
#include "tests/display/programa.h"
#include "tests/display/tela.h"
#include "tests/menu/memoriais.h"
#include "tests/support/program_folder.h"

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace cargatest {
namespace {

constexpr int kN = 350, kS = 15;   // the memorial whose lists are filled
constexpr int kDicionario = 60000; // raw materials of the agency's full dictionary
const QString kMenu = QStringLiteral("VTQ - Dossivar");
const QString kMoldura = QStringLiteral("Dossivar - [VTQ]");

// Every table of the file with its number of rows, and the file's own check of itself.
struct Estado {
    QString integridade;
    QMap<QString, qint64> linhas;
    bool operator==(const Estado&) const = default;
};
void PrintTo(const Estado& e, std::ostream* os) {
    *os << "integrity " << e.integridade.toStdString() << ";";
    for (auto it = e.linhas.cbegin(); it != e.linhas.cend(); ++it)
        *os << ' ' << it.key().toStdString() << '=' << it.value();
}

Estado estado(const QString& arquivo) {
    Estado e;
    auto banco = dao::Database::Open(arquivo);
    dao::Recordset r = banco->OpenRecordset(QStringLiteral("PRAGMA integrity_check"));
    for (; !r.EOF_(); r.MoveNext())
        e.integridade += r.Fields(0).toString();
    r.Close();
    QStringList tabelas;
    dao::Recordset t = banco->OpenRecordset(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    for (; !t.EOF_(); t.MoveNext())
        tabelas << t.Fields(0).toString();
    t.Close();
    for (const QString& tabela : tabelas) {
        dao::Recordset c = banco->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabela));
        e.linhas[tabela] = c.Fields(0).toLongLong();
        c.Close();
    }
    banco->Close();
    return e;
}

// How the entry window is closed while it loads. The keys go to the window the window manager has
// given the focus, as a user's do.
enum class Fecho { AltF4NaMoldura, AltF4NoMenu, AlterarNoSeletor };

// When the program reads the close.
enum class Momento {
    ComIncluir,      // typed with the program stopped, right behind "Incluir": read along with it
    JanelaAberta,    // once the entry window has opened and its first events have run
};

struct Caso {
    std::string nome;
    int continuar; // "&Continuar" pressed from the chooser: 1 the raw materials' list, 2 the products'
    Fecho fecho;
    Momento momento;
};
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

std::vector<Caso> casos() {
    const std::pair<const char*, int> listas[] = {{"MateriasPrimas", 1}, {"Produtos", 2}};
    const std::pair<const char*, Fecho> fechos[] = {{"AltF4NaMoldura", Fecho::AltF4NaMoldura},
                                                    {"AltF4NoMenu", Fecho::AltF4NoMenu},
                                                    {"AlterarNoSeletor", Fecho::AlterarNoSeletor}};
    const std::pair<const char*, Momento> momentos[] = {{"ComIncluir", Momento::ComIncluir},
                                                        {"JanelaAberta", Momento::JanelaAberta}};
    std::vector<Caso> v;
    for (const auto& [lista, vezes] : listas)
        for (const auto& [fecho, como] : fechos)
            for (const auto& [momento, quando] : momentos)
                v.push_back({std::string(lista) + "_" + fecho + "_" + momento, vezes, como, quando});
    return v;
}

class JanelaFechadaNaCarga : public tela::ProgramaEmExecucao<::testing::TestWithParam<Caso>> {
  protected:
    void SetUp() override {
        auto banco = dao::Database::Open(pasta.databasePath());
        testsupport::Memoriais db(banco);
        db.emTodasAsSecoes(kN, kS, QStringLiteral("Metalúrgica Exemplo Ltda"));
        banco->Execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO DICNRMATRIPRIMA (CMATRIPRIMA, DMATRIPRIMA) "
                           "SELECT 50000000 + i, 'Material de referência ' || i FROM n"),
            {kDicionario - 1}, dao::dbFailOnError);
        banco->Close();
        antes = estado(pasta.databasePath());
        ASSERT_EQ(antes.integridade, QStringLiteral("ok"));
        ASSERT_GE(antes.linhas.value(QStringLiteral("DICNRMATRIPRIMA")), kDicionario);
    }
    // Keys typed on the display's keyboard (xdotool's words), in the window that has the focus.
    void teclas(const QStringList& comandos) {
        const tela::SaidaXdotool s = tela::xdotoolNaTela(comandos);
        EXPECT_TRUE(s.ok) << "xdotool " << comandos.join(u' ').toStdString();
    }

    Estado antes;
};

TEST_P(JanelaFechadaNaCarga, TheProgramGoesOnOrEndsCleanlyAndTheFileIsWhole) {
    const Caso& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(iniciar());
    const QString menu = janela(kMenu);
    ASSERT_FALSE(menu.isEmpty()) << "no main menu";
    // "Preenchimento do Memorial", clicked where the menu shows it: the frame with the chooser, the
    // first memorial chosen and "&Continuar" in focus.
    ASSERT_TRUE(ativar(menu));
    teclas({QStringLiteral("mousemove"), QStringLiteral("--window"), menu, QStringLiteral("108"),
            QStringLiteral("214"), QStringLiteral("click"), QStringLiteral("1")});
    const QString moldura = trazida(kMoldura);
    ASSERT_FALSE(moldura.isEmpty()) << "no frame";
    ASSERT_TRUE(ativar(moldura));
    // "&Continuar" to the list, each key once the window it is meant for has opened.
    ASSERT_TRUE(emDia(moldura));
    for (int i = 0; i < c.continuar; ++i) {
        teclas({QStringLiteral("key"), QStringLiteral("alt+c")});
        ASSERT_TRUE(emDia(moldura));
    }
    // "&Incluir" there, then the close at its moment: typed right behind it while the program is
    // stopped, so that it reads both together; or once the entry window has opened.
    const QStringList incluir{QStringLiteral("key"), QStringLiteral("alt+i")};
    QStringList comandos;
    if (c.momento == Momento::JanelaAberta) {
        teclas(incluir);
        ASSERT_TRUE(emDia(moldura));
    } else {
        comandos = incluir;
    }
    switch (c.fecho) {
    case Fecho::AltF4NaMoldura:
        comandos << QStringLiteral("key") << QStringLiteral("alt+F4");
        break;
    case Fecho::AltF4NoMenu:
        comandos << QStringLiteral("windowactivate") << QStringLiteral("--sync") << menu
                 << QStringLiteral("key") << QStringLiteral("alt+F4");
        break;
    case Fecho::AlterarNoSeletor:
        // "&Arquivo" brings the chooser up (its menu closed with Esc, and Esc again to leave the
        // menu bar); "&Alterar" there opens the memorial it shows, closing the sequence's windows.
        comandos << QStringLiteral("key") << QStringLiteral("alt+a") << QStringLiteral("Escape")
                 << QStringLiteral("Escape") << QStringLiteral("alt+a");
        break;
    }
    if (c.momento == Momento::ComIncluir)
        comProgramaParado([&] { teclas(comandos); });
    else
        teclas(comandos);

    if (c.fecho != Fecho::AltF4NoMenu && vtq.state() == QProcess::Running) {
        // The program went on (the frame closed, or the chooser's memorial opened): its main menu
        // closed now ends it, once the program has dealt with the keys above and a menu they left
        // open is closed (on a busy machine the last Alt+A can find the frame's menu bar again,
        // and the Alt+F4 would go to its menu).
        if (emDia(menu)) teclar(menu, QStringLiteral("alt+F4"));
    }
    EXPECT_TRUE(terminou());
    EXPECT_EQ(estado(pasta.databasePath()), antes);
}

INSTANTIATE_TEST_SUITE_P(Fechos, JanelaFechadaNaCarga, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return i.param.nome; });

} // namespace
} // namespace cargatest
