// List type-ahead, the dictionary keyword search and the registration of the user's own items.
#include "core/pesquisa.h"

#include "core/errors.h"
#include "core/globals.h"
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/system.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/program_folder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::MsgBoxRecorder;
using vtq::Value;

namespace {

// Copies the texts in display order, so one EXPECT_EQ can compare both the content and the order
// of a list.
QStringList entradas(const ui::ListBox& l) {
    QStringList r;
    for (int i = 0; i < l.ListCount(); ++i)
        r << l.List(i);
    return r;
}

// Reads the code stored with each entry, in the same order as entradas: code i belongs to text i.
QList<qint64> codigos(const ui::ListBox& l) {
    QList<qint64> r;
    for (int i = 0; i < l.ListCount(); ++i)
        r << l.ItemData(i);
    return r;
}

// ================================================================ Procurar_Lista

const QStringList kNomes = {QStringLiteral("Abacate"), QStringLiteral("abacaxi"),
                            QStringLiteral("Água Branca"), QStringLiteral("Agulha"), QStringLiteral("Bacia")};

struct Procura {
    // An index into kNomes; -1 stands for no selection, here and in depois.
    int antes; // entry selected before
    const char* texto;
    int depois; // entry selected afterwards
};

void PrintTo(const Procura& p, std::ostream* os) {
    *os << '"' << p.texto << "\" from " << p.antes;
}

class ProcurarLista : public ::testing::TestWithParam<Procura> {};

TEST_P(ProcurarLista, SelectsTheFirstEntryThatBeginsWithTheText) {
    const Procura& p = GetParam();
    ui::TextBox caixa;
    ui::ListBox lista;
    for (const QString& n : kNomes)
        lista.AddItem(n);
    // The starting selection is made before Click is connected, so that it is not counted among
    // the clicks of the search.
    lista.setListIndex(p.antes);
    int cliques = 0;
    QObject::connect(&lista, &ui::ListBox::Click, [&] { ++cliques; });

    caixa.setText(QString::fromUtf8(p.texto));
    Procurar_Lista(&caixa, &lista);
    EXPECT_EQ(lista.ListIndex(), p.depois) << '"' << p.texto << '"';
    // Click is due only when the selection moves: "" takes 4 to 0 and gives one click, while "z"
    // leaves 2 at 2 and gives none.
    EXPECT_EQ(cliques, p.antes == p.depois ? 0 : 1) << "a selection runs the list's Click";
}

INSTANTIATE_TEST_SUITE_P(Casos, ProcurarLista,
                         ::testing::Values(Procura{-1, "", 0}, // empty box: the first entry
                                           Procura{4, "", 0}, Procura{-1, "aba", 0}, // the first that matches
                                           Procura{-1, "ABACAX", 1},                 // letter case ignored
                                           Procura{-1, "ág", 2}, Procura{-1, "ÁGUA B", 2},
                                           Procura{-1, "ag", 3}, // an accent is not ignored: "Ág" is no "Ag"
                                           Procura{2, "z", 2},   // no match: the selection stays
                                           Procura{-1, "z", -1},
                                           Procura{3, "Abacatexyz", 3})); // longer than every entry

// An empty text normally selects entry 0, which does not exist here; neither that nor a letter may
// set an index in an empty list.
TEST(ProcurarListaVazia, EmptyListStaysWithoutSelection) {
    ui::TextBox caixa;
    ui::ListBox lista;
    Procurar_Lista(&caixa, &lista);
    EXPECT_EQ(lista.ListIndex(), -1);
    caixa.setText(QStringLiteral("a"));
    Procurar_Lista(&caixa, &lista);
    EXPECT_EQ(lista.ListIndex(), -1);
}

// The search follows the list as it changes between two keys: entries changed, removed and added
// are found, or no longer found, at once. An entry whose capitals are longer than itself ("ß"
// becomes "SS") or that holds a character beyond the basic plane is matched by the same rule as
// the others: its first as many characters as typed, in capitals.
TEST(ProcurarListaMudando, FollowsTheListAndKeepsTheRuleForEveryText) {
    ui::TextBox caixa;
    ui::ListBox lista;
    for (const char* n : {"Maßband", "MASSE", "Bacia", "\xF0\x90\x90\xA8x"}) // the last: Deseret small letter
        lista.AddItem(QString::fromUtf8(n));
    // Clears the selection before each search. A text without a match keeps the old selection, so
    // without this a miss would return the previous hit instead of -1.
    const auto procurar = [&](const char* t) {
        lista.setListIndex(-1);
        caixa.setText(QString::fromUtf8(t));
        Procurar_Lista(&caixa, &lista);
        return lista.ListIndex();
    };
    // Three characters were typed, so three of each entry are compared in capitals: "Maß" gives
    // "MASS", which differs from "MAS", while "MASSE" gives "MAS" and matches.
    EXPECT_EQ(procurar("mas"), 1) << "\"Maß\" in capitals is \"MASS\"";
    EXPECT_EQ(procurar("maß"), 0);
    // With four characters, entry 0 contributes "Maßb", in capitals "MASSB", so the match is again
    // entry 1.
    EXPECT_EQ(procurar("MASS"), 1);
    EXPECT_EQ(procurar("maßb"), 0);
    // QString stores this letter as a surrogate pair, two units for one character, so the pair
    // must be put into capitals as a whole.
    EXPECT_EQ(procurar("\xF0\x90\x90\x80"), 3) << "the Deseret letter in capitals";
    lista.setList(2, QStringLiteral("Cuba"));
    EXPECT_EQ(procurar("cu"), 2);
    EXPECT_EQ(procurar("ba"), -1);
    // Everything behind the removed entry moves up by one: "Cuba" goes from 2 to 1. "maß" no
    // longer matches, because the first three characters of "MASSE" give "MAS" and not "MASS".
    lista.RemoveItem(0);
    EXPECT_EQ(procurar("maß"), -1);
    EXPECT_EQ(procurar("cu"), 1);
    lista.AddItem(QStringLiteral("Abacate"), 0);
    EXPECT_EQ(procurar("ab"), 0);
    // The list is now Abacate, MASSE, Cuba and the Deseret entry, so the entry added as a batch
    // gets index 4.
    lista.AddItems({{QStringLiteral("Zinco"), 7}});
    EXPECT_EQ(procurar("zi"), 4);
    lista.Clear();
    EXPECT_EQ(procurar("a"), -1);
}

// ================================================================ Completar_Texto

// The picker's key handling: apostrophe filter, then completion of every key.
class Completar : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* n : {"Santa Maria", "Santo Ângelo", "São Paulo"})
            lista.AddItem(QString::fromUtf8(n));
        // Enter (13) and Escape (27) bypass the completion. The code goes back through k, where 0
        // tells the box that the key has been dealt with and must not be inserted as well.
        QObject::connect(&caixa, &ui::TextBox::KeyPress, [this](int& k) {
            int codigo = k;
            if (codigo != 13 && codigo != 27) Completar_Texto(codigo, &caixa, &lista);
            k = codigo;
        });
    }
    // Calls Completar_Texto without going through the box's KeyPress, so a test can see the code
    // it leaves behind. The box itself does not act on the key, so a code that comes back
    // unchanged leaves the text as it was.
    void tecla(int codigo) {
        int k = codigo;
        Completar_Texto(k, &caixa, &lista);
        ultimoCodigo = k;
    }
    QString selecionado() const { return caixa.SelText(); }

    ui::TextBox caixa;
    ui::ListBox lista;
    // -1 is neither a consumed key (0) nor a code used by these tests, so it shows that tecla has
    // not run.
    int ultimoCodigo = -1;
};

// The text before SelStart is what was typed, the selected rest is the completion, and the next
// key replaces that rest. "s" up to "sANT" stays on "Santa Maria"; the O makes "Santo Ângelo" the
// first match, and the capitals typed give way to the entry's own letters.
TEST_F(Completar, TypingCompletesWithTheEntrysOwnText) {
    caixa.typeText(QStringLiteral("s"));
    EXPECT_EQ(caixa.Text(), QStringLiteral("Santa Maria"));
    EXPECT_EQ(caixa.SelStart(), 1);
    EXPECT_EQ(selecionado(), QStringLiteral("anta Maria"));

    caixa.typeText(QStringLiteral("ANTO"));
    EXPECT_EQ(caixa.Text(), QStringLiteral("Santo Ângelo"));
    EXPECT_EQ(caixa.SelStart(), 5);
    EXPECT_EQ(selecionado(), QStringLiteral(" Ângelo"));
    EXPECT_EQ(lista.ListIndex(), 1);
}

TEST_F(Completar, KeyIsConsumed) {
    tecla('s');
    EXPECT_EQ(ultimoCodigo, 0);
    EXPECT_EQ(caixa.Text(), QStringLiteral("Santa Maria"));
}

TEST_F(Completar, ANonMatchingKeyIsLostAndTheCurrentEntryShownAgain) {
    caixa.typeText(QStringLiteral("sant"));
    caixa.typeText(QStringLiteral("x"));
    EXPECT_EQ(caixa.Text(), QStringLiteral("Santa Maria"));
    EXPECT_EQ(lista.ListIndex(), 0);
    // After "sant" the selection starts at 4. The lost x still moves it on to 5.
    EXPECT_EQ(caixa.SelStart(), 5);
}

// Without a current entry there is nothing to show again after a miss, so the box is left empty
// rather than holding the x.
TEST_F(Completar, NoCurrentEntryAndNoMatchEmptiesTheBox) {
    tecla('x');
    EXPECT_EQ(caixa.Text(), QString());
    EXPECT_EQ(lista.ListIndex(), -1);
}

// The completed rest is selected, so an ordinary Backspace would delete just that and the next
// search would bring it back. Instead the typed part is shortened, "San" to "Sa", and completed
// again, which moves SelStart from 3 to 2.
TEST_F(Completar, BackspaceTakesBackOneTypedCharacter) {
    caixa.typeText(QStringLiteral("san"));
    ASSERT_EQ(selecionado(), QStringLiteral("ta Maria"));
    tecla(8);
    EXPECT_EQ(ultimoCodigo, 0);
    EXPECT_EQ(caixa.Text(), QStringLiteral("Santa Maria"));
    EXPECT_EQ(caixa.SelStart(), 2);
    EXPECT_EQ(selecionado(), QStringLiteral("nta Maria"));
}

// With SelStart at 1 nothing typed would remain to search for, and with the whole text selected it
// is 0. In both cases the code stays 8 and the completion steps aside.
TEST_F(Completar, BackspaceOnOneTypedCharacterOrAWholeSelectionIsOrdinary) {
    caixa.typeText(QStringLiteral("s"));
    tecla(8);
    EXPECT_EQ(ultimoCodigo, 8) << "the box handles it itself";
    EXPECT_EQ(caixa.Text(), QStringLiteral("Santa Maria"));

    caixa.selectAll();
    tecla(8);
    EXPECT_EQ(ultimoCodigo, 8);
}

// ================================================================ keyword search

// A test window carrying the controls the search and the registration step use by name.
class JanelaPesquisa : public ui::Form {
  public:
    // Each control gets its name as object name and this window as parent, so Qt destroys the
    // controls with the window and no delete is needed.
    JanelaPesquisa(const QString& nome, const QStringList& caixas, const QStringList& listas,
                   const QStringList& outros)
        : ui::Form(nome) {
        for (const QString& n : caixas)
            new ui::TextBox(this, n);
        for (const QString& n : listas)
            new ui::ListBox(this, n);
        // The prefix decides the type here, and a name without "cmd" or "lbl" becomes a frame.
        // Text boxes and lists therefore have to come in through the other two arguments.
        for (const QString& n : outros) {
            if (n.startsWith(QLatin1String("cmd")))
                new ui::CommandButton(this, n);
            else if (n.startsWith(QLatin1String("lbl")))
                new ui::Label(this, n);
            else
                new ui::Frame(this, n);
        }
        // As a window shows itself while searching: boxes locked, the entry frames and the
        // confirm buttons disabled.
        for (ui::TextBox* t : findChildren<ui::TextBox*>())
            t->setLocked(true);
        // Everything not named in entrada stays enabled, among them fraPesquisa and cmdfechar. The
        // registration tests rely on this start: they check that the entry controls become enabled
        // and cmdfechar disabled.
        for (QWidget* w : findChildren<QWidget*>()) {
            const QString n = w->objectName();
            const bool entrada = (n.startsWith(QLatin1String("fra")) && n != QLatin1String("fraPesquisa")) ||
                                 n == QLatin1String("FrameIdDescr") || n == QLatin1String("cmdOk") ||
                                 n == QLatin1String("cmdCancelar");
            w->setEnabled(!entrada);
        }
    }
    ui::TextBox* caixa(const char* n) const { return control<ui::TextBox>(QLatin1String(n)); }
    ui::ListBox* lista(const char* n) const { return control<ui::ListBox>(QLatin1String(n)); }
    // Looks a control up as a plain QWidget, for checks of its enabled state where the exact type
    // does not matter.
    QWidget* widget(const char* n) const { return control<QWidget>(QLatin1String(n)); }
};

// Each kind: its window, search box, result list, code and description boxes, the controls the
// registration step hides and enables.
struct Janela {
    // Goes into gTipoPesquisa and must be spelled exactly so: the search ignores "matriprima" in
    // small letters.
    const char* tipo;
    const char* busca;
    const char* resultado;
    const char* codigo;
    const char* descricao;
    const char* ident; // item number box, or nullptr
    // Whether the item number box must be locked after a registration. It is checked only when
    // true, so false makes no statement about the lock.
    bool identTravado;
    // Visible during the search and hidden once a new item is being entered; after a refused
    // registration they must all still be visible.
    QStringList escondidos;
    // Disabled by the JanelaPesquisa constructor and enabled by the registration step.
    QStringList habilitados;
};

// The table is built at the first call and then lives until the program ends, so the references
// given out by janelaDo and the pointer kept in Registro stay valid.
const QList<Janela>& janelas() {
    static const QList<Janela> j = {
        {"MatriPrima",
         "txtPesquisa",
         "lstdMatriPrima2",
         "txtcMatriprima",
         "txtdMatriPrima",
         nullptr,
         false,
         {"txtPesquisa", "lblMsgMatriPrima", "lstdMatriPrima", "lstdMatriPrima2", "fraPesquisa"},
         {"fraMatriPrima", "fraMatriPrima1", "cmdOk", "cmdCancelar"}},
        {"MaqnsEqupm",
         "txtdMaqEquConsl",
         "lstdMaqEqu",
         "txtcFonte",
         "txtdFonte",
         "txtnFonteIdent",
         false,
         {"lblMsgMaqnaEqupm", "txtdMaqEquConsl", "lstdMaqEqu", "fraPesquisa"},
         {"FrameIdDescr", "cmdOk", "cmdCancelar"}},
        {"Combs",
         "txtPesquisa",
         "lstdcombs2",
         "txtnCombs",
         "txtdCombs",
         "txtnCombsIdent",
         true,
         {"txtPesquisa", "lblMsgCombs", "lstdCombs", "lstdcombs2", "fraPesquisa"},
         {"fraCombs", "fraCombs1", "cmdOk", "cmdCancelar"}},
        {"Fontes",
         "txtdProces",
         "lstdProces2",
         "txtnprocs",
         "txtdprocs",
         "txtnprocsident",
         true,
         {"txtdProces", "lblMsgGeral", "lstdProces", "lstdProces2", "lblProcs", "fraPesquisa"},
         {"fraProces", "cmdOk", "cmdCancelar"}},
    };
    return j;
}

// Returns a reference and so has no value for "not found"; a kind missing from the table throws,
// which fails the test at once.
const Janela& janelaDo(const QString& tipo) {
    for (const Janela& j : janelas())
        if (tipo == QLatin1String(j.tipo)) return j;
    throw std::logic_error("unknown kind");
}

// Builds a window with just the controls that the table names for one kind, sorted into boxes,
// lists and the rest.
std::unique_ptr<JanelaPesquisa> criarJanela(const Janela& j) {
    QStringList caixas = {j.busca, j.codigo, j.descricao};
    if (j.ident) caixas << j.ident;
    QStringList listas, outros;
    // cmdfechar is in neither list of the table but is checked by the registration tests, so it is
    // added for each kind.
    for (const QString& n : j.escondidos + j.habilitados + QStringList{"cmdfechar"}) {
        // The search box also stands among the hidden controls. A name already placed is skipped,
        // because two controls of the same name would make the lookup by name ambiguous.
        if (caixas.contains(n) || listas.contains(n) || outros.contains(n)) continue;
        (n.startsWith(QLatin1String("lst")) ? listas : outros) << n;
    }
    // Covers a table row whose result list is not among its hidden controls; the test needs the
    // list either way.
    if (!listas.contains(QLatin1String(j.resultado))) listas << j.resultado;
    return std::make_unique<JanelaPesquisa>(QStringLiteral("frmTeste"), caixas, listas, outros);
}

// The date shared by the ARCHAMN rows of SetUp and the rows the helpers insert, so that both carry
// the same memorial number, sequence and date.
const QDate kData(2024, 3, 15);

// Gives each test a program database with memorials 1 to 3 and an INI file in a temporary folder.
// The insert helpers are public and static because the ProximoCodigo table calls them from lambdas
// that have no fixture object. They work through the global gBanco, so they may run only after
// SetUp has opened it.
class Pesquisa : public ::testing::Test {
  public:
    void SetUp() override {
        resetGlobals();
        // The engine is shared by all tests in the process; errors left by an earlier one must not
        // be taken for errors of this one.
        dao::DBEngine().clearErrors();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its temporary folder.
        ASSERT_TRUE(ini.isValid());
        sys::setIniFile(ini.filePath(QStringLiteral("win.ini")));
        gBanco = dao::Database::Open(folder.databasePath());
        // Three memorials.
        for (int m : {1, 2, 3}) {
            exec("INSERT INTO EMPRS (NMUNCP, NSEQNC) VALUES (?, ?)", {m, 1.0});
            exec("INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT) VALUES (?, ?, ?, 1)",
                 {m, 1.0, kData});
        }
    }
    // Runs before the members are destroyed: the INI path and the globals are given up while the
    // folders behind ini and folder still exist.
    void TearDown() override {
        sys::setIniFile(QString());
        resetGlobals();
    }
    // dbFailOnError turns a failed statement into an error, so a mistake in the test data shows up
    // here and not later as a search that finds too little.
    static void exec(const char* sql, const dao::Params& p = {}) {
        gBanco->Execute(QString::fromUtf8(sql), p, dao::dbFailOnError);
    }
    // The search's data: dictionary rows and the user's own items of several memorials.
    static void dados() {
        // Four of the five contain "zqx" in some letter case; the fifth must stay out of the
        // results. Accents, a space and a percent sign are there for the ordering and matching
        // cases.
        for (auto [c, d] : {std::pair{11, "Zqxalfa de soja"},
                            {12, "ZQXBETA refinado"},
                            {13, "Zqxção ácida"},
                            {14, "Zqx 50% puro"},
                            {15, "Outro material"}})
            exec("INSERT INTO DICNRMATRIPRIMA (CMATRIPRIMA, DMATRIPRIMA) VALUES (?, ?)", {c, d});
        // Together with the dictionary a search for "zqx" lists six items: 11 to 14 from above,
        // and 99990001 and 99990002 from the memorials.
        materia(1, 99990001, "Zqxgama própria", "M");
        materia(2, 99990001, "Zqxgama própria", "P"); // the same item in another memorial
        materia(2, 99990002, "zqxalfa caseira", "M");
        materia(3, 11, "Zqx usada do dicionário", "M"); // a dictionary code: not an own item

        // A machine search lists 5001 alone of these three: 5002 has another SFONTE, and the empty
        // string of 5003 is stored as null.
        for (auto [c, d, s] :
             {std::tuple{5001, "Zqx caldeira", "E"}, {5002, "Zqx chaminé", "F"}, {5003, "Zqx forno", ""}})
            exec("INSERT INTO DICNRFONTE (CFONTE, DFONTE, SFONTE) VALUES (?, ?, ?)",
                 {c, d, *s ? Value(s) : Value::null()});
        maquina(1, 999001, "zqx prensa");
        maquina(2, 999001, "zqx prensa");
        // The description matches "zqx", but 5002 lies below the range of own machine codes, so
        // the row must not be offered.
        maquina(3, 5002, "Zqx chaminé velha");

        for (auto [c, d] : {std::pair{51, "Zqx gás natural"}, {52, "Lenha"}})
            exec("INSERT INTO DICNRCOMBS (NCOMBS, DCOMBS) VALUES (?, ?)", {c, d});
        // 901 is the first own fuel code. Its description in capitals sorts before "Zqx gás
        // natural" although its code is larger than 51.
        exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, DCOMBS) VALUES (3, 1, ?, 901, "
             "1, ?)",
             {kData, "ZQX BIOGÁS"});

        for (auto [c, d] : {std::pair{7001, "Zqx secagem"}, {7002, "Pintura"}})
            exec("INSERT INTO DICNRPROCS (NPROCS, DPROCS) VALUES (?, ?)", {c, d});
        processo(1, 99001, "Zqx moagem");
        processo(3, 99001, "Zqx moagem");
    }
    // i is the M or P mark of the row. Both marks draw their codes from one range, so a P row with
    // 99990005 makes 99990006 the next code for either.
    static void materia(int m, int codigo, const char* d, const char* i) {
        exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, "
             "DMATRIPRIMA) "
             "VALUES (?, 1, ?, ?, ?, ?)",
             {m, kData, codigo, i, d});
    }
    static void maquina(int m, int codigo, const char* d) {
        exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DFONTE) VALUES (?, 1, ?, "
             "?, 1, ?)",
             {m, kData, codigo, d});
    }
    static void combustivel(int m, int codigo) {
        exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT) VALUES (?, 1, ?, ?, 1)",
             {m, kData, codigo});
    }
    // CFONTE is 1, far below the own machine codes, so these rows do not influence the next
    // machine code.
    static void processo(int m, int codigo, const char* d = "p") {
        exec("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NCHAMNIDENT, DPROCS) "
             "VALUES (?, 1, ?, ?, 1, 1, 1, ?)",
             {m, kData, codigo, d});
    }
    // An air process of memorial m whose source and material are the codes given.
    static void processoNomeando(int m, int cfonte, int cmatriprima) {
        // NPROCS is 101, below the own process codes, so the row affects the machine and material
        // ranges but not the process range.
        exec("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NCHAMNIDENT, CMATRIPRIMA) "
             "VALUES (?, 1, ?, 101, 1, ?, 1, ?)",
             {m, kData, cfonte, cmatriprima});
    }
    // Fills a code column's range up to its last code.
    static void esgotar(const QString& tipo) {
        // The result is dereferenced without a check, so tipo must be one of the four kinds with
        // own codes. One row with the last code is enough to use up a range, because the next code
        // follows the largest one in use and gaps are not filled.
        const TipoItemProprio t = *Tipo_Item_Proprio(tipo);
        if (tipo == QLatin1String("MatriPrima")) materia(1, int(t.ultimo), "ultimo", "M");
        if (tipo == QLatin1String("MaqnsEqupm")) maquina(1, int(t.ultimo), "ultimo");
        if (tipo == QLatin1String("Combs")) combustivel(1, int(t.ultimo));
        if (tipo == QLatin1String("Fontes")) processo(1, int(t.ultimo));
    }

    QTemporaryDir ini;
    testsupport::ProgramFolder folder;
};

// ---------------------------------------------------------------- what is found

struct Busca {
    const char* tipo;
    const char* palavra;
    // Expected texts in list order; codigos below runs parallel to it, entry by entry.
    QStringList descricoes;
    QList<qint64> codigos;
};

void PrintTo(const Busca& b, std::ostream* os) {
    *os << b.tipo << " \"" << b.palavra << '"';
}

// Pesquisa already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PesquisaDicionario : public Pesquisa, public ::testing::WithParamInterface<Busca> {};

TEST_P(PesquisaDicionario, ListsDictionaryAndOwnItemsOfEveryMemorial) {
    const Busca& b = GetParam();
    dados();
    gTipoPesquisa = Value(b.tipo);
    gImatriprimaprodt = QStringLiteral("M");
    auto janela = criarJanela(janelaDo(QString::fromLatin1(b.tipo)));
    const Janela& j = janelaDo(QString::fromLatin1(b.tipo));
    ui::ListBox* lista = janela->lista(j.resultado);
    int cliques = 0;
    QObject::connect(lista, &ui::ListBox::Click, [&] { ++cliques; });
    janela->caixa(j.busca)->setText(QString::fromUtf8(b.palavra));

    // No answer is prepared for the recorder, as a question would mean that the search had found
    // nothing.
    MsgBoxRecorder rec; // nothing to ask: every case finds something
    Pesquisar_Dicionario(janela->caixa(j.busca), lista);

    EXPECT_EQ(entradas(*lista), b.descricoes);
    EXPECT_EQ(codigos(*lista), b.codigos);
    EXPECT_EQ(lista->ListIndex(), 0);
    EXPECT_EQ(cliques, 1) << "the first entry is selected as a user would";
    EXPECT_EQ(janela->caixa(j.busca)->Text(), QString::fromUtf8(b.palavra));
    // Stays 0 because an existing item was found; a registration would set it to -1.
    EXPECT_EQ(gNovoItem, 0);
}

// The list order ignores case and puts ç beside c: "Zqxção ácida" stands between "ZQXBETA
// refinado" and "Zqxgama própria", while an order by bytes would put it behind both.
INSTANTIATE_TEST_SUITE_P(
    Casos, PesquisaDicionario,
    ::testing::Values(
        // one entry for an item several memorials share; sorted by description, letter case aside
        Busca{"MatriPrima",
              "zqx",
              {"Zqx 50% puro", "zqxalfa caseira", "Zqxalfa de soja", "ZQXBETA refinado", "Zqxção ácida",
               "Zqxgama própria"},
              {14, 99990002, 11, 12, 13, 99990001}},
        Busca{"MatriPrima", "ZQXALFA", {"zqxalfa caseira", "Zqxalfa de soja"}, {99990002, 11}},
        Busca{"MatriPrima", "ÇÃO", {"Zqxção ácida"}, {13}}, // accented capitals match accented text
        Busca{"MatriPrima", "50%", {"Zqx 50% puro"}, {14}}, // "%" is a character, not a wildcard
        Busca{"MatriPrima", "própria", {"Zqxgama própria"}, {99990001}},
        // machines: only dictionary rows of kind 'E'; own items above the bound only
        Busca{"MaqnsEqupm", "Zqx", {"Zqx caldeira", "zqx prensa"}, {5001, 999001}},
        Busca{"MaqnsEqupm", "ZQX PRENSA", {"zqx prensa"}, {999001}},
        Busca{"Combs", "zqx", {"ZQX BIOGÁS", "Zqx gás natural"}, {901, 51}},
        Busca{"Combs", "x biogás", {"ZQX BIOGÁS"}, {901}},
        Busca{"Fontes", "ZQX", {"Zqx moagem", "Zqx secagem"}, {99001, 7001}}));

// A UNION read for a list comes in the order of ORDER BY 2 COLLATE PTBR, equal descriptions by
// code, with no row twice: a few rows of every kind, and a long table sorted in parts.
TEST_F(Pesquisa, AUnionIsReadInTheOrderOfItsOrderByOnTheDescription) {
    exec("CREATE TABLE T1 (C INT32, D VARCHAR(60))");
    exec("CREATE TABLE T2 (C INT32, D VARCHAR(60))");
    exec("INSERT INTO T1 VALUES (5, 'Água'), (3, 'agua'), (9, 'Óleo'), (1, 'água'), (7, 'Água'), (2, NULL), "
         "(4, 'b'), (8, '')");
    exec("INSERT INTO T2 VALUES (950, 'Água'), (5, 'Água'), (951, 'ação'), (6, 'Água')");
    // Reads the same UNION in two ways: sorted by the database with ORDER BY, and through
    // Ler_Uniao, which gets the statement without it. Each row becomes "description=code", so a
    // difference in text, code or order fails the comparison. The row count goes back to the
    // caller.
    const auto comparar = [](const QString& sql) {
        QStringList esperado, obtido;
        dao::Recordset rs = gBanco->OpenRecordset(sql + " ORDER BY 2 COLLATE PTBR");
        for (; !rs.EOF_(); rs.MoveNext())
            esperado << rs.Fields(1).toString() + "=" + rs.Fields(0).toString();
        const ui::EntryBatch lote = Ler_Uniao(sql);
        for (qsizetype i = 0; i < lote.size(); ++i)
            obtido << lote.text(i).toString() + "=" + QString::number(lote.data(i));
        EXPECT_EQ(obtido, esperado);
        return obtido.size();
    };
    // 8 rows from T1 and 4 from T2, less the pair (5, 'Água') that both hold: 11.
    EXPECT_EQ(comparar("SELECT C, D FROM T1 UNION SELECT C, D FROM T2"), 11);

    // 100003 is prime, so i from 1 to 30000 gives 30000 different codes and the UNION drops none
    // of these rows. The descriptions repeat after 5 * 37 = 185 rows, which leaves many equal ones
    // whose order depends on the code alone.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
         "INSERT INTO T1 SELECT (i * 7919) % 100003, CASE i % 5 WHEN 0 THEN 'Água ' WHEN 1 THEN 'agua ' "
         "WHEN 2 THEN 'ÁGUA ' WHEN 3 THEN 'Óleo ' ELSE 'oleo ' END || (i % 37) FROM n");
    // The 11 rows from before are still there, so the count lies above the 30000 generated ones.
    EXPECT_GT(comparar("SELECT C, D FROM T1 UNION SELECT C, D FROM T2"), 30000);
}

TEST_F(Pesquisa, EmptyBoxOrAnotherKindDoesNothing) {
    dados();
    auto janela = criarJanela(janelaDo(QStringLiteral("MatriPrima")));
    ui::TextBox* busca = janela->caixa("txtPesquisa");
    ui::ListBox* lista = janela->lista("lstdMatriPrima2");
    lista->AddItem(QStringLiteral("anterior"));
    lista->AddItem(QStringLiteral("selecionada"));
    // With the second entry selected, the checks would notice a list that was emptied and filled
    // again, or a selection moved to the first entry.
    lista->setListIndex(1);
    MsgBoxRecorder rec;

    gTipoPesquisa = Value("MatriPrima");
    // The kind is valid here and the box is empty; the loop below turns this round, with text in
    // the box and a kind the search does not serve.
    Pesquisar_Dicionario(busca, lista);
    EXPECT_EQ(entradas(*lista), (QStringList{"anterior", "selecionada"}));
    EXPECT_EQ(lista->ListIndex(), 1);

    busca->setText(QStringLiteral("zqx"));
    // Another kind, a Value without content, and a right name in the wrong letter case.
    for (const Value& outro : {Value("Resdu"), Value(), Value("matriprima")}) {
        gTipoPesquisa = outro;
        Pesquisar_Dicionario(busca, lista);
        EXPECT_EQ(entradas(*lista), (QStringList{"anterior", "selecionada"}));
        EXPECT_EQ(busca->Text(), QStringLiteral("zqx"));
    }
}

TEST_F(Pesquisa, QuotesAndPatternCharactersAreJustText) {
    dados();
    gTipoPesquisa = Value("MatriPrima");
    gImatriprimaprodt = QStringLiteral("M");
    auto janela = criarJanela(janelaDo(QStringLiteral("MatriPrima")));
    ui::TextBox* busca = janela->caixa("txtPesquisa");
    ui::ListBox* lista = janela->lista("lstdMatriPrima2");
    // Read as SQL or as a pattern, these would match or fail: the first would make the condition
    // true for all rows, and "zq_" would match "zqx". Taken as plain text they occur in no
    // description.
    for (const char* palavra : {"x' OR '1'='1", "zq_", "zqx*", "zqx%", "zqx'"}) {
        busca->setText(QString::fromUtf8(palavra));
        // A new recorder for each word, so that prompts() holds the question of this word alone.
        MsgBoxRecorder rec;
        rec.answer(ui::vbNo);
        Pesquisar_Dicionario(busca, lista);
        EXPECT_EQ(lista->ListCount(), 0) << palavra;
        // Exactly one question, the offer to register, shows that the query ran and came back
        // empty instead of failing.
        EXPECT_EQ(rec.prompts(), QStringList{Pergunta_Cadastro(QStringLiteral("MatriPrima"))}) << palavra;
    }
}

TEST_F(Pesquisa, AFailedQueryGoesToTheCentralHandlerNotToRegistration) {
    dados();
    exec("DROP TABLE DICNRCOMBS");
    gTipoPesquisa = Value("Combs");
    auto janela = criarJanela(janelaDo(QStringLiteral("Combs")));
    ui::TextBox* busca = janela->caixa("txtPesquisa");
    ui::ListBox* lista = janela->lista("lstdcombs2");
    // An entry from before the search; it must survive, so the list may not be emptied until the
    // query has succeeded.
    lista->AddItem(QStringLiteral("anterior"));
    busca->setText(QStringLiteral("zqx"));

    MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    Trap trap; // as the window's focus-loss handler traps it
    // An error must not pass for an empty result, as that would offer to register a fuel that may
    // well exist. One box appears, and it carries the error text, not the question.
    trap([&] { Pesquisar_Dicionario(busca, lista); });
    EXPECT_TRUE(trap.stopped());
    ASSERT_EQ(rec.shown().size(), 1);
    // A table of the program missing from its file: the file is told as damaged.
    EXPECT_TRUE(rec.shown()[0].prompt.contains(QStringLiteral("está danificado ou não é o banco de dados deste programa")))
        << rec.shown()[0].prompt.toStdString();
    EXPECT_EQ(entradas(*lista), QStringList{"anterior"});
    EXPECT_EQ(busca->Text(), QStringLiteral("zqx"));
    EXPECT_EQ(gNovoItem, 0);
}

// The air-source window keeps its own rows in the shared recordset while it searches
// processes; fuels and processes leave it open, materials and machines replace and close it.
TEST_F(Pesquisa, OnlyMaterialAndMachineSearchesReplaceTheSharedRecordset) {
    dados();
    for (const char* tipo : {"Fontes", "Combs", "MatriPrima", "MaqnsEqupm"}) {
        SCOPED_TRACE(tipo);
        const bool compartilhado = QByteArray(tipo) == "MatriPrima" || QByteArray(tipo) == "MaqnsEqupm";
        // Both recordsets are opened again in each round, because the material and machine
        // searches close them.
        gRsPesquisa = gBanco->OpenRecordset(QStringLiteral("SELECT NMUNCP FROM EMPRS ORDER BY NMUNCP"));
        gRsDicionario = gBanco->OpenRecordset(QStringLiteral("SELECT NMUNCP FROM EMPRS ORDER BY NMUNCP"));
        gTipoPesquisa = Value(tipo);
        gImatriprimaprodt = QStringLiteral("M");
        const Janela& j = janelaDo(QString::fromLatin1(tipo));
        auto janela = criarJanela(j);
        // Matches no description, so the search goes on to the question and, after Yes, to the
        // next own code. The recordsets must survive both steps.
        janela->caixa(j.busca)->setText(QStringLiteral("nada parecido"));
        MsgBoxRecorder rec;
        rec.answer(ui::vbYes); // nothing found: the next own code is worked out too
        Pesquisar_Dicionario(janela->caixa(j.busca), janela->lista(j.resultado));
        // A filled code box proves that the code was worked out; without it the checks below would
        // cover the search alone.
        EXPECT_FALSE(janela->caixa(j.codigo)->Text().isEmpty());
        EXPECT_EQ(gRsPesquisa.isOpen(), !compartilhado);
        EXPECT_EQ(gRsDicionario.isOpen(), !compartilhado);
        if (!compartilhado) {
            // Still open is not enough: the cursor must also stand on its first row, memorial 1.
            EXPECT_EQ(gRsPesquisa.Fields(0).toLongLong(), 1);
        }
    }
}

// ---------------------------------------------------------------- next own code

struct Codigo {
    const char* tipo;
    // Called from the test body once SetUp has opened the database. The table is built before any
    // test runs, so rows could not be inserted while it is being filled.
    std::function<void()> preparar;
    // An empty optional means that there is no code to give: the range is used up or the kind has
    // no own codes.
    std::optional<qint64> esperado;
    const char* caso;
};

void PrintTo(const Codigo& c, std::ostream* os) {
    *os << c.tipo << ", " << c.caso;
}

class ProximoCodigo : public Pesquisa, public ::testing::WithParamInterface<Codigo> {};

TEST_P(ProximoCodigo, FollowsTheLargestOwnCodeOfTheWholeFile) {
    const Codigo& c = GetParam();
    c.preparar();
    EXPECT_EQ(Proximo_Codigo(QString::fromLatin1(c.tipo)), c.esperado) << c.caso;
}

// Without an own item the first code of the range is given: 99990001, 999001, 901 or 99001.
// Otherwise it is the largest used code plus one, over all memorials: 99990007 and 99990003 give
// 99990008, and the gap between them stays.
INSTANTIATE_TEST_SUITE_P(
    Casos, ProximoCodigo,
    ::testing::Values(
        Codigo{"MatriPrima", [] {}, 99990001, "none yet"},
        Codigo{"MatriPrima", [] { Pesquisa::materia(1, 12345678, "dicionário", "M"); }, 99990001,
               "largest code a dictionary one"},
        Codigo{"MatriPrima",
               [] {
                   Pesquisa::materia(1, 99990007, "a", "M");
                   Pesquisa::materia(2, 99990003, "b", "M");
               },
               99990008, "own items in several memorials"},
        Codigo{"MatriPrima", [] { Pesquisa::materia(2, 99990005, "produto", "P"); }, 99990006,
               "products share the range"},
        Codigo{"MatriPrima", [] { Pesquisa::esgotar(QStringLiteral("MatriPrima")); }, std::nullopt,
               "range used up"},
        Codigo{"MaqnsEqupm", [] { Pesquisa::maquina(1, 998999, "dicionário"); }, 999001, "none yet"},
        Codigo{"MaqnsEqupm", [] { Pesquisa::maquina(3, 999041, "x"); }, 999042, "some"},
        Codigo{"MaqnsEqupm", [] { Pesquisa::esgotar(QStringLiteral("MaqnsEqupm")); }, std::nullopt,
               "range used up"},
        // A code an air process names, though no row holds it, is never given again.
        Codigo{"MaqnsEqupm",
               [] {
                   Pesquisa::maquina(1, 999004, "x");
                   Pesquisa::processoNomeando(2, 999009, 3001);
               },
               999010, "a machine code an air process names"},
        Codigo{"MatriPrima",
               [] {
                   Pesquisa::materia(1, 99990004, "x", "P");
                   Pesquisa::processoNomeando(2, 100, 99990009);
               },
               99990010, "an item code an air process names as its material"},
        // a dictionary fuel code beginning with 9 is no own code
        Codigo{"Combs", [] { Pesquisa::combustivel(1, 95); }, 901, "none yet, dictionary code 95"},
        Codigo{"Combs",
               [] {
                   Pesquisa::combustivel(1, 95);
                   Pesquisa::combustivel(2, 917);
               },
               918, "some"},
        Codigo{"Combs", [] { Pesquisa::esgotar(QStringLiteral("Combs")); }, std::nullopt, "range used up"},
        Codigo{"Fontes", [] { Pesquisa::processo(1, 9950); }, 99001, "none yet, dictionary code 9950"},
        Codigo{"Fontes", [] { Pesquisa::processo(2, 99010); }, 99011, "some"},
        Codigo{"Fontes", [] { Pesquisa::esgotar(QStringLiteral("Fontes")); }, std::nullopt, "range used up"},
        Codigo{"Resdu", [] {}, std::nullopt, "no own codes for this kind"}));

// ---------------------------------------------------------------- registration

struct Pergunta {
    const char* tipo;
    // Changes the wording for MatriPrima only, where "M" asks for a raw material and "P" or an
    // empty value for a product.
    const char* imatriprimaprodt;
    const char* texto;
};

void PrintTo(const Pergunta& p, std::ostream* os) {
    *os << p.tipo << " '" << p.imatriprimaprodt << "'";
}

class PerguntaCadastro : public ::testing::TestWithParam<Pergunta> {};

TEST_P(PerguntaCadastro, WordedByKind) {
    const Pergunta& p = GetParam();
    gImatriprimaprodt = QString::fromLatin1(p.imatriprimaprodt);
    EXPECT_EQ(Pergunta_Cadastro(QString::fromLatin1(p.tipo)), QString::fromUtf8(p.texto));
    // This suite has no fixture that resets the globals, so the test clears the value itself. The
    // check above is not fatal, so this line is reached even when it fails.
    gImatriprimaprodt.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PerguntaCadastro,
    ::testing::Values(
        Pergunta{"MatriPrima", "M", "Matéria Prima Inexistente Para Esta Procura. Cadastrar Matéria Prima?"},
        Pergunta{"MatriPrima", "P", "Produto Inexistente Para Esta Procura. Cadastrar Produto?"},
        Pergunta{"MatriPrima", "", "Produto Inexistente Para Esta Procura. Cadastrar Produto?"},
        Pergunta{"Combs", "M", "Combustível Inexistente Para Esta Procura. Cadastrar Combustível?"},
        Pergunta{"MaqnsEqupm", "M", "Equipamento Inexistente para esta procura. Cadastrar Equipamento?"},
        Pergunta{"Fontes", "M", "Processo Inexistente Para Esta Procura. Cadastrar Processo?"}));

// Runs each registration test once for each of the four kinds, with the window and controls that
// janelaDo gives for it.
class Registro : public Pesquisa, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        // The override replaces the base version, which has to be called by hand and first:
        // dados() inserts through the database it opens.
        Pesquisa::SetUp();
        dados();
        tipo = QString::fromLatin1(GetParam());
        gTipoPesquisa = Value(tipo);
        gImatriprimaprodt = QStringLiteral("M");
        jan = &janelaDo(tipo);
        janela = criarJanela(*jan);
        // A marker that tells the outcomes apart: Yes leaves this text in place, while No and a
        // used-up range empty the box.
        janela->caixa(jan->descricao)->setText(QStringLiteral("digitado antes"));
        janela->caixa(jan->busca)->setText(QStringLiteral("nada parecido"));
    }
    void pesquisar() { Pesquisar_Dicionario(janela->caixa(jan->busca), janela->lista(jan->resultado)); }
    // The state after a registration that did not take place: no code, the search controls still
    // shown, the window not in entry mode.
    void esperarEstadoDePesquisa() {
        EXPECT_EQ(janela->caixa(jan->codigo)->Text(), QString());
        // Two of the three callers never show the window, and Qt's isVisible() is false for
        // children of a window that is not shown. ui::Visible has to report the control's own
        // setting.
        for (const QString& n : jan->escondidos)
            EXPECT_TRUE(ui::Visible(janela->control<QWidget>(n))) << n.toStdString();
        EXPECT_FALSE(janela->widget("cmdOk")->isEnabled());
        EXPECT_TRUE(janela->widget("cmdfechar")->isEnabled());
        EXPECT_EQ(gNovoItem, 0);
    }
    QString tipo;
    // Points into the static table of janelas(); not owned.
    const Janela* jan = nullptr;
    std::unique_ptr<JanelaPesquisa> janela;
};

TEST_P(Registro, YesGivesTheNextCodeAndSwitchesTheWindowToEntry) {
    MsgBoxRecorder rec;
    rec.answer(ui::vbYes);
    pesquisar();

    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_EQ(rec.shown()[0].prompt, Pergunta_Cadastro(tipo));
    // The recorder keeps the style as one number, so buttons and icon are compared as their sum.
    EXPECT_EQ(rec.shown()[0].style, ui::vbYesNo + ui::vbQuestion);
    EXPECT_EQ(rec.shown()[0].title, QStringLiteral("VTQ"));
    EXPECT_EQ(janela->caixa(jan->busca)->Text(), QString()) << "the search box is emptied";
    EXPECT_EQ(janela->lista(jan->resultado)->ListCount(), 0);

    const TipoItemProprio item = *Tipo_Item_Proprio(tipo);
    // dados() holds own items 99990002, 999001, 901 and 99001.
    const qint64 esperado = tipo == "MatriPrima"   ? 99990003
                            : tipo == "MaqnsEqupm" ? 999002
                            : tipo == "Combs"      ? 902
                                                   : 99002;
    EXPECT_GT(esperado, item.limite);
    EXPECT_EQ(janela->caixa(jan->codigo)->Text(), QString::number(esperado));
    if (jan->ident) {
        EXPECT_EQ(janela->caixa(jan->ident)->Text(), QStringLiteral("1"));
        if (jan->identTravado) {
            EXPECT_TRUE(janela->caixa(jan->ident)->Locked());
        }
    }
    // For machines the lock of the description box is left unchecked.
    if (tipo != "MaqnsEqupm") {
        EXPECT_FALSE(janela->caixa(jan->descricao)->Locked());
    }
    EXPECT_EQ(janela->caixa(jan->descricao)->Text(), QStringLiteral("digitado antes"));
    for (const QString& n : jan->escondidos)
        EXPECT_FALSE(ui::Visible(janela->control<QWidget>(n))) << n.toStdString();
    for (const QString& n : jan->habilitados)
        EXPECT_TRUE(janela->control<QWidget>(n)->isEnabled()) << n.toStdString();
    // The close button is off while an item is being entered; cmdOk and cmdCancelar, enabled
    // above, are the ways out.
    EXPECT_FALSE(janela->widget("cmdfechar")->isEnabled());
    // -1 marks an entry in progress; it is 0 in the search state.
    EXPECT_EQ(gNovoItem, -1);
    // Nothing is stored until the window's OK.
    EXPECT_EQ(Proximo_Codigo(tipo), esperado);
}

// The description is emptied on No, so the text from before the search cannot be taken for that of
// a chosen item.
TEST_P(Registro, NoEmptiesTheDescriptionAndWritesNoCode) {
    MsgBoxRecorder rec;
    rec.answer(ui::vbNo);
    pesquisar();
    ASSERT_EQ(rec.prompts(), QStringList{Pergunta_Cadastro(tipo)});
    EXPECT_EQ(janela->caixa(jan->descricao)->Text(), QString());
    esperarEstadoDePesquisa();
}

// esgotar stores the last code beside the rows of dados(), so the next one would lie past ultimo.
// The question still comes first and the range is looked at after Yes, hence two boxes and two
// answers in that order.
TEST_P(Registro, AUsedUpRangeIsRefused) {
    esgotar(tipo);
    MsgBoxRecorder rec;
    rec.answer(ui::vbYes).answer(ui::vbOK);
    pesquisar();
    ASSERT_EQ(rec.shown().size(), 2);
    const TipoItemProprio item = *Tipo_Item_Proprio(tipo);
    // The refusal has to name the last code of the range, so the user can see which limit was
    // reached.
    EXPECT_TRUE(rec.shown()[1].prompt.contains(QString::number(item.ultimo)))
        << rec.shown()[1].prompt.toStdString();
    EXPECT_EQ(rec.shown()[1].style, ui::vbExclamation);
    EXPECT_EQ(janela->caixa(jan->descricao)->Text(), QString());
    esperarEstadoDePesquisa();
}

TEST_P(Registro, TheFocusGoesToTheDescriptionOnYesAndBackToTheSearchOnNo) {
    // A widget can take the keyboard focus only in a shown, active window. Platforms that never
    // activate it would fail for no reason of the program, so the test is skipped there.
    janela->show();
    janela->activateWindow();
    janela->caixa(jan->busca)->setFocus();
    QApplication::processEvents();
    if (!janela->caixa(jan->busca)->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
    {
        MsgBoxRecorder rec;
        rec.answer(ui::vbNo);
        pesquisar();
        QApplication::processEvents();
        // machines leave the focus where it is: on the search box
        EXPECT_TRUE(janela->caixa(jan->busca)->hasFocus());
    }
    // Text is needed again for the second round: with an empty box the search returns at once and
    // asks nothing.
    janela->caixa(jan->busca)->setText(QStringLiteral("nada parecido"));
    MsgBoxRecorder rec;
    rec.answer(ui::vbYes);
    pesquisar();
    QApplication::processEvents();
    EXPECT_TRUE(janela->caixa(jan->descricao)->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Tipos, Registro, ::testing::Values("MatriPrima", "MaqnsEqupm", "Combs", "Fontes"));

// dados() is not called, so there are no own fuels yet and the first code given is 901.
TEST_F(Pesquisa, AnOwnItemRegisteredInOneMemorialIsOfferedToTheOthers) {
    gTipoPesquisa = Value("Combs");
    auto janela = criarJanela(janelaDo(QStringLiteral("Combs")));
    ui::TextBox* busca = janela->caixa("txtPesquisa");
    ui::ListBox* lista = janela->lista("lstdcombs2");

    // Memorial 1 finds nothing and registers its fuel; its window stores it on OK.
    busca->setText(QStringLiteral("Casca de arroz"));
    {
        MsgBoxRecorder rec;
        rec.answer(ui::vbYes);
        Pesquisar_Dicionario(busca, lista);
    }
    const QString codigo = janela->caixa("txtnCombs")->Text();
    // Fatal, because the row inserted next and the codes checked at the end build on this number.
    ASSERT_EQ(codigo, QStringLiteral("901"));
    // Stands in for the window's OK, as the registration step itself stores nothing.
    exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, DCOMBS) VALUES (1, 1, ?, ?, 1, ?)",
         {kData, codigo.toInt(), "Casca de arroz"});

    // Memorial 2 searches for it.
    auto outra = criarJanela(janelaDo(QStringLiteral("Combs")));
    // A second window and a word in capitals: the item must be found through the database, not
    // through anything the first window still holds.
    outra->caixa("txtPesquisa")->setText(QStringLiteral("CASCA"));
    // No answer is prepared, as the item now exists and no question may come.
    MsgBoxRecorder rec;
    Pesquisar_Dicionario(outra->caixa("txtPesquisa"), outra->lista("lstdcombs2"));
    EXPECT_EQ(entradas(*outra->lista("lstdcombs2")), QStringList{"Casca de arroz"});
    EXPECT_EQ(codigos(*outra->lista("lstdcombs2")), QList<qint64>{901});
    // The stored 901 is now the largest own code, so the next memorial to register a fuel gets a
    // different one.
    EXPECT_EQ(Proximo_Codigo(QStringLiteral("Combs")), 902);
}

} // namespace
