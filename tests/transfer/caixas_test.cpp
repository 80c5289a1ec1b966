// One rule per box, for every box a window declares (core/caixas): values at and around its rule
// (each bound, just inside and just beyond it, zero, blank, the word "Null"), each judged three
// ways on a memorial the windows filled. Typed into the box in its own window, on a row of its
// table, then "OK": the window refuses exactly what Conferir refuses, with its message, and never
// stores a refused value; what it stores, the box's rule takes back. Written into the box's column
// of that row in the memorial's own transfer file: the import refuses it exactly when the window
// does, naming the box with the window's message. Stored into that row of the imported memorial:
// the judge names the box exactly when the window's unchanged "OK" refuses the value. A value the
// box takes may still be refused by a rule of its row that has its own home (core/regras_despejo,
// core/derivados): the window then keeps the focus in another box, and the file must be refused too.
// The box's window is the window of its declared title that holds its control (for a value chosen
// from a list or options, the one its declaration names); a box without a control, a value its list
// does not offer, or a box of a table the walk (regravacao.h) does not open, is judged through the
// file and the judge only, and its cases say so. A value the window takes, it stores as shown.
//
// The rules over several boxes of a row are typed with the other boxes they read, further below.
//
// The memorial is filled through the windows once, by the first case that needs it, and kept
// beside the template database (again once this program is rebuilt); every case works on a copy.
// A box no row of the ordinary filling uses is judged on the fullest filling (the user's own types,
// every entry of every list, the boxes some answers open), made and kept the same way; a stack's
// measures, on a stack of the user's stored into the copy (only a transfer file brings one). A box
// in use only on the row a window is about to store, or only on a row its row's rule refuses, is
// not judged here, and its cases say why.
#include "core/caixas.h"
#include "core/completude.h"
#include "core/conversao.h"
#include "core/regras_cadastro.h"
#include "core/regras_despejo.h"
#include "platform/maskedit.h"
#include "tests/transfer/janelas_fixture.h"
#include "tests/transfer/regravacao.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/exportacao.h"
#include "transfer/formato.h"
#include "transfer/importacao.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

namespace {

using caixas::Caixa;
using caixas::Tipo;
using vtq::Value;

// The tables whose rows the walk of the windows opens (regravacao.h): a box of another table is
// judged through the file and the judge only. The stacks (ARCHAMN) are not among them: the air
// list shows no stack the user could open (a memorial's stacks come from a transfer file).
const QStringList kTabelasDoCaminho = {QStringLiteral("EMPRSQUEST"),     QStringLiteral("EMPRS"),
                                       QStringLiteral("EMPRSINVNT"),     QStringLiteral("MATRIPRIMAPRODT"),
                                       QStringLiteral("MAQNAEQUPM"),     QStringLiteral("RESDU"),
                                       QStringLiteral("RESDUDESTN"),     QStringLiteral("COMBS"),
                                       QStringLiteral("COMBSESTCG"),     QStringLiteral("AR"),
                                       QStringLiteral("ARECP"),          QStringLiteral("AGUABALNCHIDRC"),
                                       QStringLiteral("AGUABALNCCOMPM"), QStringLiteral("AGUA"),
                                       QStringLiteral("AGUAPOLNT"),      QStringLiteral("AGUATRATM"),
                                       QStringLiteral("ENTRG")};

// Boxes the user types only while their row is included, locked when it is changed (an own air
// process's description comes from the words typed in its search): judged through the file and
// the judge only.
const QStringList kSoNaInclusao = {QStringLiteral("AR.DPROCS")};

struct Caso {
    int caixa = 0;    // in caixas::Todas()
    std::string nome; // window_table_column_case, ASCII
    QString texto;    // typed into the box, as the box would show it
    // The value as the transfer file writes it; none where nothing stored shows as `texto`
    // (a period that is no "nn/ddd", the word "Null", which the file reads as no value).
    std::optional<QString> token;
    bool naJanela = false; // typed in its window; otherwise judged through the file and the judge only
    // A box chosen from a list the window reads from the database (Caixa::codigos): the item picked,
    // from the first (-1 the last), its code the value (found as the window lists it).
    std::optional<int> item = std::nullopt;
    // A text with a line break or a tab, or of line breaks only, which no key types into a one-line
    // box: judged through the file and the judge only, the value the file's text as it stands.
    bool controle = false;

    const Caixa& c() const { return caixas::Todas()[caixa]; }
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// The ASCII letters and digits of a text, "_" for the rest (no two in a row).
std::string ascii(const QString& texto) {
    std::string s;
    for (const QChar ch : texto.normalized(QString::NormalizationForm_D)) {
        if (ch.unicode() < 128 && ch.isLetterOrNumber())
            s += char(ch.unicode());
        else if (ch.isSpace() || ch.isPunct() || ch.isSymbol())
            if (!s.empty() && s.back() != '_') s += '_';
    }
    while (!s.empty() && s.back() == '_')
        s.pop_back();
    return s;
}

// A number as the box shows it with `decimais` decimals, and as the file writes it.
QString numeroNaCaixa(double v, int decimais) {
    return QString::number(v, 'f', decimais).replace(QLatin1Char('.'), sys::decimalSeparator());
}
QString numeroNoArquivo(double v, int decimais) {
    return QString::number(v, 'f', decimais).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The control a box's value is typed or chosen in: its box; for a list chosen with no box typed, the
// list or options that show its values (the first of `outros`, where `mostrados` gives its texts).
// Empty for none.
QString controleDe(const Caixa& c) {
    if (*c.controle) return QLatin1String(c.controle);
    if (c.outros && ((c.tipo == Tipo::Lista && c.mostrados) || c.codigos))
        return QString::fromLatin1(c.outros).section(QLatin1Char('|'), 0, 0);
    return QString();
}
// Whether the box's value is chosen from the texts its list or options show.
bool escolhidaNaLista(const Caixa& c) {
    return !*c.controle && !controleDe(c).isEmpty();
}

// The values of a box's rule: its bounds and just inside and beyond them, zero, blank; a text, the
// word "Null" alone and amid blanks; each value of a list and one outside it; periods.
QList<Caso> casosDaCaixa(int indice) {
    const Caixa& c = caixas::Todas()[indice];
    QList<Caso> r;
    QStringList vistos;
    const auto caso = [&](const char* nome, const QString& texto, std::optional<QString> token) {
        if (vistos.contains(texto)) return; // one case per value (a minimum of 0 is the zero case too)
        vistos << texto;
        r << Caso{indice, nome, texto, std::move(token)};
    };
    // A value followed by a line break (written 0xA0 in the file) or a tab, and a line break alone.
    const auto controles = [&](const QString& valor) {
        const QString quebra(transfer::kQuebraLinha);
        r << Caso{indice, "quebraNoFim", valor + QStringLiteral("\r\n"), valor + quebra};
        r << Caso{indice, "tabulacaoNoFim", valor + QLatin1Char('\t'), valor + QLatin1Char('\t')};
        r << Caso{indice, "soUmaQuebra", QStringLiteral("\r\n"), quebra};
        for (qsizetype i = r.size() - 3; i < r.size(); ++i)
            r[i].controle = true;
    };
    switch (c.tipo) {
    case Tipo::Numero: {
        const double passo = std::pow(10.0, -c.decimais);
        const auto numero = [&](const char* nome, double v) {
            caso(nome, numeroNaCaixa(v, c.decimais), numeroNoArquivo(v, c.decimais));
        };
        numero("minimo", c.minimo);
        numero("acimaDoMinimo", c.minimo + passo);
        numero("maximo", c.maximo);
        numero("acimaDoMaximo", c.maximo + passo);
        numero("abaixoDoMinimo", c.minimo - passo);
        caso("zero", QStringLiteral("0"), QStringLiteral("0"));
        // Blank: the window stores 0 where its box shows a stored 0 as blank (vazioZero), else Null.
        caso("branco", QString(), c.vazioZero ? QStringLiteral("0") : QStringLiteral("Null"));
        break;
    }
    case Tipo::Texto: {
        const QString texto = QStringLiteral("Texto de teste 12").left(c.maximo > 0 ? int(c.maximo) : 17);
        caso("texto", texto, texto);
        caso("branco", QString(), QStringLiteral("Null"));
        caso("Null", QStringLiteral("Null"), std::nullopt);
        caso("NullEntreBrancos", QStringLiteral("  Null  "), QStringLiteral("  Null  "));
        controles(texto.left(std::max<qsizetype>(1, texto.size() - 2)));
        break;
    }
    case Tipo::Lista: {
        const QStringList valores = QString::fromUtf8(c.valores).split(QLatin1Char('|'));
        for (const QString& v : valores) {
            const std::string nome = "valor_" + ascii(v);
            if (!vistos.contains(v)) r << Caso{indice, nome, v, v};
            vistos << v;
        }
        // Outside the list: a letter, or a number past the largest where the values are numbers.
        bool numeros = true;
        double maior = 0;
        for (const QString& v : valores) {
            bool ok = false;
            maior = std::max(maior, v.toDouble(&ok));
            numeros = numeros && ok;
        }
        const QString fora = numeros ? QString::number(maior + 1) : QStringLiteral("Z");
        caso("foraDaLista", fora, fora);
        caso("branco", QString(), QStringLiteral("Null"));
        controles(valores.first());
        break;
    }
    case Tipo::Periodo:
        caso("periodo_01_001", QStringLiteral("01/001"), QStringLiteral("1001"));
        caso("periodo_00_005", QStringLiteral("00/005"), QStringLiteral("5"));
        caso("periodo_01_000", QStringLiteral("01/000"), QStringLiteral("1000"));
        caso("periodo_10", QStringLiteral("10"), std::nullopt);
        caso("branco", QString(), QStringLiteral("0")); // the window stores 0 for no period
        break;
    }
    // A list of the dictionary's descriptions (a waste's state and destination): its first and last
    // items, picked by the code the window keeps for each.
    if (c.codigos) {
        r << Caso{indice, "itemPrimeiro", {}, {}, false, 0};
        r << Caso{indice, "itemUltimo", {}, {}, false, -1};
    }
    // Typed in the window where its box is typed (`controle`), or chosen there from the list or
    // options that show its values (`outros`, with `mostrados`: a fuel's position, a waste's place,
    // a parameter's way obtained; with `codigos`: a waste's state and destination, a value its
    // dictionary lacks judged through the file and the judge alone). A value ticked (the
    // questionnaire) is judged through the file and the judge alone (the case's name says
    // "_soArquivoEJuiz").
    const bool naJanela = !controleDe(c).isEmpty() &&
                          kTabelasDoCaminho.contains(QString::fromLatin1(c.tabela).toUpper()) &&
                          !kSoNaInclusao.contains(QStringLiteral("%1.%2").arg(c.tabela, c.coluna));
    const std::string prefixo = ascii(QString::fromUtf8(c.janela)) + "_" + c.tabela + "_" + c.coluna + "_";
    for (Caso& k : r) {
        k.naJanela = naJanela && !k.controle;
        k.nome = prefixo + k.nome + (k.naJanela ? "" : "_soArquivoEJuiz");
    }
    return r;
}

std::vector<Caso> todosOsCasos() {
    std::vector<Caso> todos;
    std::set<std::string> nomes;
    for (int i = 0; i < caixas::Todas().size(); ++i) {
        // A table the transfer file does not carry (a stack's pollutants) is judged by its window and
        // the judge alone, in its area's tests.
        if (!transfer::tabelas().contains(QString::fromLatin1(caixas::Todas()[i].tabela).toUpper())) continue;
        for (Caso& k : casosDaCaixa(i)) {
            // A column declared twice keeps its cases apart by the box's place.
            if (!nomes.insert(k.nome).second) k.nome += "_" + std::to_string(i);
            nomes.insert(k.nome);
            todos.push_back(std::move(k));
        }
    }
    return todos;
}

// ---- the memorial the windows fill, made once (janelastest::memorialDasJanelas): the ordinary
// filling serves every box some row of it uses; the fullest (the user's own types, every entry of
// every list, the boxes some answers open) serves the others.
using janelastest::memorialDasJanelas;

// A stack of the user's, stored beside the memorial's stack 999 (a memorial without stacks, which
// the air window stores): no window fills one, a memorial's stacks come from a transfer file.
void guardarUmaChamine(dao::Database& banco) {
    banco.Execute(QStringLiteral("INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, QTEMPR, QVAZAO, "
                                 "QTEOROXIGN, QALTRA, QAREA, QDISTNRECPT) SELECT NMUNCP, NSEQNC, AINFRM, 1, "
                                 "120, 5000, 12.5, 15, 1.5, 2 FROM ARCHAMN WHERE NCHAMNIDENT = 999"),
                  {}, dao::dbFailOnError);
}

// The columns a window's own row answers ("JANELA:…", which a stored row never holds) that the
// box's use reads on a row that does not use it, where the box is in use only on such a row: one
// the window's columns put in use, or any row where its use asks first for the request's window or
// the parameter's include (the rules of those rows judge the window alone). None otherwise.
QStringList daJanelaQueLe(const Caixa& c, const derivados::Campo& linha) {
    QStringList lidas;
    const bool emUso = c.aplica && c.aplica([&](const char* coluna) {
        if (!QLatin1String(coluna).startsWith(QLatin1String("JANELA:"))) return linha(coluna);
        if (!lidas.contains(QLatin1String(coluna))) lidas << QLatin1String(coluna);
        return Value(true);
    });
    const bool soDaJanela = lidas.contains(QLatin1String(regras_cadastro::kLinhaDaSolicitacao)) ||
                            lidas.contains(QLatin1String(regras_despejo::kParametroIncluido));
    return emUso || soDaJanela ? lidas : QStringList();
}

// A copy of the filled memorial's database, replacing the one at `caminho`.
void copiarMemorial(const QString& memorial, const QString& caminho) {
    QFile::remove(caminho);
    QFile::copy(memorial, caminho);
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
}

// ---- the user's hands on a box

// The text of a box as its window's rule reads it: a mask's digits without its literals and
// prompts ("12345678" of "12345-678").
QString textoDe(QWidget* w) {
    if (auto* m = qobject_cast<ui::MaskEdBox*>(w)) return m->ClipText();
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text();
    if (auto* m = qobject_cast<ui::MultiLineTextBox*>(w)) return m->Text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return QString();
}

void selecionarTudo(QWidget* w) {
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->selectAll();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
        c->lineEdit()->selectAll();
}

// A box chosen among options rather than typed: the sanitary sewage's disposal, the public sewer
// (its option) or one of the other option's list, by the code the list holds for it.
bool escolhida(const QWidget* w) {
    return w->objectName() == QLatin1String("optEsgtoPublc");
}

// What a chosen box holds as its rule reads it: the code chosen, or none.
QString escolhidoEm(ui::Form* f) {
    auto* publica = f->findChild<ui::OptionButton*>(QStringLiteral("optEsgtoPublc"));
    if (publica && publica->Value()) return QString::number(regras_cadastro::kRedePublica);
    auto* outra = f->findChild<ui::OptionButton*>(QStringLiteral("optEsgtoOutro"));
    auto* lista = f->findChild<ui::ComboBox*>(QStringLiteral("cboOutraDisps"));
    if (!outra || !outra->Value() || !lista || lista->ListIndex() < 0) return QString();
    return QString::number(lista->ItemData(lista->ListIndex()));
}

// The value chosen as a user chooses it: a value the options do not offer leaves the other option
// without a choice.
void escolher(ui::Form* f, QWidget* w, const QString& texto) {
    if (texto == QString::number(regras_cadastro::kRedePublica)) {
        janelastest::clicar(w);
        return;
    }
    janelastest::clicar(f->findChild<QWidget*>(QStringLiteral("optEsgtoOutro")));
    auto* lista = f->findChild<ui::ComboBox*>(QStringLiteral("cboOutraDisps"));
    int indice = -1;
    for (int i = 0; lista && i < lista->ListCount(); ++i)
        if (QString::number(lista->ItemData(i)) == texto) indice = i;
    if (lista) lista->setListIndex(indice);
}

// Whether the window is the box's: its title (which a window may follow with its mode, " -
// Alteração"), with the box's control.
bool daCaixa(ui::Form* f, const Caixa& c) {
    if (!f) return false;
    const QString titulo = f->windowTitle(), janela = QString::fromUtf8(c.janela);
    return (titulo == janela || titulo.startsWith(janela + QStringLiteral(" - "))) &&
           f->findChild<QWidget*>(controleDe(c)) != nullptr;
}

// The box's control in its window, where the user can type into it for this row.
QWidget* controleEmUso(ui::Form* f, const Caixa& c) {
    if (!daCaixa(f, c)) return nullptr;
    for (QWidget* w : f->findChildren<QWidget*>(controleDe(c)))
        if (w->isVisible() && w->isEnabled()) return w;
    return nullptr;
}

// Whether the boxes of a window's "OK" refused: none of them says the row was saved (a question
// may come before the one that does, the registration's "Confirma Alterações?").
bool recusou(const QStringList& caixas) {
    return !caixas.isEmpty() && std::none_of(caixas.cbegin(), caixas.cend(), [](const QString& t) {
        return t.contains(QLatin1String("com Sucesso"));
    });
}

// The items of a drop-down list.
struct Itens {
    QStringList textos;
    QList<qint64> codigos; // ItemData
    int escolhido = -1;    // ListIndex
};
Itens itensDe(const ui::ComboBox& lista) {
    Itens r;
    for (int i = 0; i < lista.ListCount(); ++i) {
        r.textos << lista.List(i);
        r.codigos << lista.ItemData(i);
    }
    r.escolhido = lista.ListIndex();
    return r;
}
// The options a list box is chosen by, one for each of its values in their order (the options of
// its control's name, by their index); none for another control, or where they do not match.
QList<ui::OptionButton*> opcoesDaLista(ui::Form* f, QWidget* w, const Caixa& c) {
    if (!qobject_cast<ui::OptionButton*>(w) || escolhida(w) || c.tipo != Tipo::Lista || !c.valores) return {};
    QList<ui::OptionButton*> opcoes = f->findChildren<ui::OptionButton*>(QLatin1String(c.controle));
    std::sort(opcoes.begin(), opcoes.end(),
              [](const ui::OptionButton* a, const ui::OptionButton* b) { return a->Index() < b->Index(); });
    if (opcoes.size() != QString::fromUtf8(c.valores).split(QLatin1Char('|')).size()) return {};
    return opcoes;
}
// The value of the option checked; empty for none.
QString valorDasOpcoes(const QList<ui::OptionButton*>& opcoes, const Caixa& c) {
    const QStringList valores = QString::fromUtf8(c.valores).split(QLatin1Char('|'));
    for (int i = 0; i < opcoes.size(); ++i)
        if (opcoes[i]->Value()) return valores.value(i);
    return QString();
}

// What the window did with a value typed into the box.
struct NaJanela {
    bool alcancada = false;
    bool fora = false;          // the box's window shows it out of use on the memorial's rows
    QString janela;             // the window of the box
    QString mostrado;           // what the box showed once typed into
    QStringList caixas;         // the message boxes of the "OK"
    QStringList caminho;        // the windows the walk went through
    bool focoNaCaixa = false;   // the box kept the focus after the "OK" (its refusal, not another box's)
    QPointer<QWidget> foco;     // the control with the focus after the "OK"
    bool semItem = false;       // the box is a list that offers no item for the value
    std::optional<Itens> itens; // the box is a drop-down list: its items, the one chosen as "OK" is clicked
};

// The item of a drop-down list a user picks for a stored value: the one that shows it, that begins
// with it as its code ("T-Dado Teórico" for "T"), or that carries it as its code; -1 for none.
int itemDoValor(const Itens& itens, const QString& valor) {
    if (valor.isEmpty()) return -1;
    const std::optional<double> numero = Numero_Decimal(valor);
    for (int i = 0; i < itens.textos.size(); ++i) {
        const QString& item = itens.textos[i];
        if (item == valor || (item.size() > valor.size() && item.startsWith(valor) &&
                              !item.at(valor.size()).isLetterOrNumber()))
            return i;
        if (numero && itens.codigos[i] != 0 && double(itens.codigos[i]) == *numero) return i;
    }
    return -1;
}

// The control named `controle` of the window that a user can type into or choose from now.
QWidget* controleVisivel(ui::Form* f, const char* controle) {
    for (QWidget* w : f->findChildren<QWidget*>(QLatin1String(controle)))
        if (w->isVisible() && w->isEnabled()) return w;
    return nullptr;
}

// A box typed over as a user does: given the focus (the box before it left), selected whole and
// typed, emptied with Delete; a drop-down list's item chosen by its text. Without a text, the box
// only takes the focus.
void digitarEm(ui::Form* f, const char* controle, const std::optional<QString>& texto) {
    QWidget* w = controleVisivel(f, controle);
    ASSERT_NE(w, nullptr) << f->formName().toStdString() << " não mostra " << controle << " em uso";
    janelastest::focar(w);
    if (!texto) return;
    if (auto* lista = qobject_cast<ui::ComboBox*>(w); lista && !lista->lineEdit()) {
        janelastest::escolher(lista, *texto);
        lista->hidePopup();
        return;
    }
    selecionarTudo(w);
    if (texto->isEmpty())
        janelastest::tecla(Qt::Key_Delete);
    else
        janelastest::digitar(*texto);
}

// The walk of regravacao.h from the chooser's "&Alterar", each window left by the button that
// goes on, until a window shows the box in use on a row of its table: there the box's text is
// selected and `texto` typed over it, then the window's "OK" clicked.
// Without `texto`, the box is left as its window shows it: the unchanged "OK". `teclas`, where
// given, types the window's boxes instead (the boxes a rule of the row reads), and `naLinha` picks
// the row among those its list opens.
NaJanela digitarNaJanela(F1_TelaPrincipal& menu, const Caixa& c, const QString* texto,
                         transfertest::CaixasDaRegravacao& vistas,
                         const std::function<void(ui::Form*)>& teclas = {},
                         const std::function<bool(ui::Form*)>& naLinha = {}) {
    using namespace transfertest::regravacao;
    NaJanela r;
    const auto digitar = [&](ui::Form* f, QWidget* w, const Janela& j) {
        r.alcancada = true;
        r.fora = false;
        r.janela = f->formName();
        if (teclas) teclas(f);
        if (texto && escolhida(w)) escolher(f, w, *texto);
        if (escolhidaNaLista(c)) {
            // The text its list or options show for the value chosen; a value they show none for
            // cannot be chosen.
            const QString mostrado = caixas::Mostrado_Do_Codigo(c, texto ? *texto : QString());
            auto* l = qobject_cast<ui::ComboBox*>(w);
            // A list of descriptions: the code the window keeps for each item.
            auto* codigos = c.codigos ? f->findChild<ui::ListBox*>(QLatin1String(c.codigos)) : nullptr;
            const auto codigoDe = [&](int i) {
                return codigos && i >= 0 && i < codigos->ListCount() ? codigos->List(i).trimmed() : QString();
            };
            const QList<ui::OptionButton*> opcoes = f->findChildren<ui::OptionButton*>(controleDe(c));
            if (texto) {
                int item = -1;
                for (int i = 0; l && i < l->ListCount(); ++i)
                    if (c.codigos ? !texto->trimmed().isEmpty() && codigoDe(i) == texto->trimmed()
                                  : l->List(i) == mostrado)
                        item = i;
                ui::OptionButton* opcao = nullptr;
                for (ui::OptionButton* o : opcoes)
                    if (!l && o->text() == mostrado) opcao = o;
                if ((!c.codigos && mostrado.isEmpty()) || (item < 0 && !opcao)) {
                    r.alcancada = false;
                    r.semItem = true;
                    return;
                }
                if (l) {
                    janelastest::focar(w);
                    l->setListIndex(item);
                    l->hidePopup();
                    QCoreApplication::processEvents();
                } else {
                    janelastest::clicar(opcao);
                }
            }
            // What it shows, as the value it stands for: the text its declaration gives the
            // item (a stored value shows so too); any other text as it is (to be told so).
            QString visto;
            if (l) visto = l->ListIndex() < 0 ? l->Text() : l->List(l->ListIndex());
            for (ui::OptionButton* o : opcoes)
                if (!l && o->Value()) visto = o->text();
            QString item;
            for (const QString& m : caixas::Mostrados(c))
                if (visto == m) item = m;
            r.mostrado = Texto_Em_Branco(visto) ? QString()
                         : codigos && l && l->ListIndex() >= 0 ? codigoDe(l->ListIndex())
                         : item.isEmpty()        ? visto
                                                 : caixas::Codigo_Mostrado(c, item);
        }
        // A list: its item for the value picked, as the user picks it (a list that takes a typed
        // text is typed where it has none); a value it offers no item for cannot be chosen.
        auto* lista = escolhidaNaLista(c) ? nullptr : qobject_cast<ui::ComboBox*>(w);
        if (lista && texto) {
            const int item = itemDoValor(itensDe(*lista), *texto);
            if (item < 0 && !lista->lineEdit()) {
                r.alcancada = false;
                r.semItem = true;
                return;
            }
            if (item >= 0) {
                janelastest::focar(w);
                lista->setListIndex(item);
                lista->hidePopup();
                QCoreApplication::processEvents();
            } else {
                lista = nullptr;
            }
        } else if (lista && lista->lineEdit()) {
            lista = nullptr;
        }
        // Options, one for each value of the box's list in their order: the value's option clicked.
        const QList<ui::OptionButton*> opcoes =
            escolhidaNaLista(c) ? QList<ui::OptionButton*>() : opcoesDaLista(f, w, c);
        if (texto && !opcoes.isEmpty()) {
            const qsizetype i = QString::fromUtf8(c.valores).split(QLatin1Char('|')).indexOf(*texto);
            if (i < 0) {
                r.alcancada = false;
                r.semItem = true;
                return;
            }
            janelastest::clicar(opcoes[i]);
        }
        if (texto && !escolhida(w) && !lista && opcoes.isEmpty() && !escolhidaNaLista(c)) {
            janelastest::focar(w);
            selecionarTudo(w);
            // A mask is typed in full, as it shows a stored number ("00000-123" of the CEP 123).
            QString digitado = *texto;
            if (auto* m = qobject_cast<ui::MaskEdBox*>(w);
                m && !digitado.isEmpty() && Numero_Decimal(digitado))
                digitado = digitado.rightJustified(int(m->Mask().count(QLatin1Char('#'))), QLatin1Char('0'));
            // An empty text deletes the selection, as a user empties a box.
            if (digitado.isEmpty())
                janelastest::tecla(Qt::Key_Delete);
            else
                janelastest::digitar(digitado);
        }
        if (!escolhidaNaLista(c))
            r.mostrado = escolhida(w)        ? escolhidoEm(f)
                     : !opcoes.isEmpty() ? valorDasOpcoes(opcoes, c)
                     : texto && lista    ? *texto
                                         : textoDe(w);
        if (lista) r.itens = itensDe(*lista);
        vistas.textos.clear();
        auto* ok = f->control<ui::CommandButton>(QLatin1String(j.ok));
        if (!ok) return;
        ok->setEnabled(true); // an "OK" the change tracking keeps disabled for an unchanged value
        const QPointer<QWidget> caixa(w);
        janelastest::clicar(ok);
        r.caixas = vistas.textos;
        // A box that turns its text to capitals when left (the discharge's complement) is judged
        // as it then shows.
        if (caixa && textoDe(caixa) != r.mostrado &&
            textoDe(caixa).compare(r.mostrado, Qt::CaseInsensitive) == 0)
            r.mostrado = textoDe(caixa);
        QWidget* foco = QApplication::focusWidget();
        r.focoNaCaixa = caixa && foco && (foco == caixa || caixa->isAncestorOf(foco));
        r.foco = foco;
    };
    menu.Label3_Click();
    testsupport::processEvents();
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    testsupport::processEvents();
    if (ativa() != QLatin1String("frmVTQ")) return r;
    pressionar(ui::Forms::activeChild(), "cmdAlterar");
    for (int passos = 0; passos < 20; ++passos) {
        const QString nome = ativa();
        r.caminho << nome;
        const Janela* j = janela(nome);
        if (!j) break;
        ui::Form* f = ui::Forms::activeChild();
        if (j->grades.isEmpty()) {
            // The window of the box, put in change; any other left as it is.
            if (daCaixa(f, c)) {
                if (j->alterar) pressionar(f, j->alterar);
                if (QWidget* w = controleEmUso(f, c))
                    digitar(f, w, *j);
                else
                    r.janela = f->formName(), r.fora = true;
                return r;
            }
            pressionar(f, j->seguir);
            continue;
        }
        // A list window: each row of each grid opened as the walk opens it (a discharge's
        // parameters for every discharge), until an entry window shows the box in use.
        Busca busca{[&](ui::Form* entrada, const Janela& lista) {
            QWidget* w = controleEmUso(entrada, c);
            if (w && naLinha && !naLinha(entrada)) return false; // another row of the list
            if (w)
                digitar(entrada, w, lista);
            else if (daCaixa(entrada, c))
                // Out of use on this row (a waste's class its code sets): another row may use it.
                r.janela = entrada->formName(), r.fora = true;
            return w != nullptr;
        }};
        alterarLinhas(*j, vistas, &busca);
        if (busca.achada) return r;
        ui::Form* lf = ui::Forms::loaded(nome);
        if (!lf) break;
        lf->Show();
        testsupport::processEvents();
        pressionar(lf, j->seguir);
    }
    return r;
}

// The code of an item of a list the window reads from the database (Caixa::codigos), as the box's
// window lists it on the memorial in the program's folder: `item` from the first, -1 the last; ""
// where no window of the walk shows the list.
QString codigoDoItem(const Caixa& c, int item) {
    rt::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    resetGlobals();
    registerAllForms();
    auto* menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
    menu->Show();
    QApplication::processEvents();
    transfertest::CaixasDaRegravacao vistas;
    QString codigo;
    digitarNaJanela(*menu, c, nullptr, vistas, [&](ui::Form* f) {
        if (auto* l = f->findChild<ui::ListBox*>(QLatin1String(c.codigos)); l && l->ListCount() > 0)
            codigo = l->List(item < 0 ? l->ListCount() + item : item).trimmed();
    });
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    resetGlobals();
    rt::setNow(QDateTime());
    return codigo;
}

// The values of a column in the memorial, as a sorted list (a window may write its rows anew).
QStringList valoresDaColuna(dao::Database& banco, const char* tabela, const char* coluna) {
    dao::Recordset rs =
        banco.OpenRecordset(QStringLiteral("SELECT typeof(\"%2\") || ':' || quote(\"%2\") FROM \"%1\"")
                                .arg(QLatin1String(tabela), QLatin1String(coluna)));
    QStringList v;
    for (; !rs.EOF_(); rs.MoveNext())
        v << rs.Fields(0).toString();
    v.sort();
    return v;
}
QStringList valoresDaColuna(dao::Database& banco, const Caixa& c) {
    return valoresDaColuna(banco, c.tabela, c.coluna);
}

// ---- the memorial's file and the judge

// The filled memorial's transfer file, read as the import reads it; made once per program.
struct Exportado {
    QByteArray bytes;
    transfer::ArquivoLido lido;
};

class CaixasTest : public ::testing::TestWithParam<Caso> {
  protected:
    static void SetUpTestSuite() { memorial_ = new QString(memorialDasJanelas()); }
    static void TearDownTestSuite() {
        delete memorial_;
        memorial_ = nullptr;
    }
    void SetUp() override {
        ASSERT_FALSE(memorial_->isEmpty()) << "o memorial não foi preenchido pelas janelas";
        copiarMemorial(*memorial_, pasta.databasePath());
    }

    // Opens a copy of the filled memorial's database outside the program's folder.
    std::shared_ptr<dao::Database> copia(QTemporaryDir& dir) {
        const QString caminho = dir.filePath(QStringLiteral("VTQ.MDB"));
        copiarMemorial(escolhido_, caminho);
        return dao::Database::Open(caminho);
    }
    // The fullest memorial the windows fill, in place of the ordinary one, in the program's folder
    // too: false where it could not be filled.
    bool usarOMaximo() {
        escolhido_ = memorialDasJanelas(janelastest::Preenchimento::Maximo);
        if (escolhido_.isEmpty()) return false;
        copiarMemorial(escolhido_, pasta.databasePath());
        return true;
    }

    static QString* memorial_;
    QString escolhido_ = *memorial_; // the memorial the case works on
    testsupport::ProgramFolder pasta;
};
QString* CaixasTest::memorial_ = nullptr;

// The first row of a file's table, by upper-case field name.
QHash<QString, Value> primeiraDoArquivo(const transfer::ArquivoLido& lido, const transfer::Definicoes& defs,
                                       const QString& tabela) {
    QHash<QString, Value> l;
    const auto t = defs.constFind(tabela);
    for (const transfer::Secao& s : lido.secoes)
        if (s.tabela == tabela && !s.linhas.isEmpty() && t != defs.constEnd()) {
            for (int i = 0; i < t->fields.size(); ++i)
                l.insert(t->fields[i].name.toUpper(), s.linhas.first().value(i));
            break;
        }
    return l;
}

// A row of a file's table, by field name, with the box's value as the case gives it; past its own
// fields, the memorial's company, inventory and request rows of the file, as the import reads it.
// The same with several of its values given (by upper-case field name).
derivados::Campo campoComValores(const transfer::Tabela& t, const QList<Value>& linha,
                                 const QHash<QString, Value>& valores, const transfer::ArquivoLido& lido,
                                 const transfer::Definicoes& defs) {
    const auto indice = [&t](const char* nome) {
        for (int i = 0; i < t.fields.size(); ++i)
            if (t.fields[i].name.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    return caixas::Linha_Do_Memorial(
        [indice, linha, valores](const char* nome) {
            const auto v = valores.constFind(QString::fromLatin1(nome).toUpper());
            if (v != valores.constEnd()) return *v;
            return linha.value(indice(nome));
        },
        [indice](const char* nome) { return indice(nome) >= 0; },
        [&] {
            QList<QHash<QString, Value>> memorial;
            for (const QString& t : caixas::kLinhasDoMemorial)
                memorial << primeiraDoArquivo(lido, defs, t);
            return memorial;
        }());
}
derivados::Campo campoDaLinha(const transfer::Tabela& t, const QList<Value>& linha, const Caixa& c,
                              const Value& valor, const transfer::ArquivoLido& lido,
                              const transfer::Definicoes& defs) {
    return campoComValores(t, linha, {{QString::fromLatin1(c.coluna).toUpper(), valor}}, lido, defs);
}

// Every declaration of the box's column, in the order of the windows: a box and the rule of its
// row that joins it to another box (the two halves of a telephone), judged together.
QList<const Caixa*> daMesmaColuna(const Caixa& c) {
    QList<const Caixa*> r;
    for (const Caixa* d : caixas::Da_Tabela(QString::fromLatin1(c.tabela)))
        if (QString::fromLatin1(d->coluna).compare(QLatin1String(c.coluna), Qt::CaseInsensitive) == 0) r << d;
    return r;
}

// The column's refusal, as the window words it: the first of its declarations in use for the row
// that refuses the value (a box is refused once, as the window's "OK" stops at it).
struct Refusal {
    const Caixa* caixa = nullptr;
    QString mensagem;
};
std::optional<Refusal> recusaDaColuna(const Caixa& c,
                                      const std::function<std::optional<QString>(const Caixa&)>& conferir,
                                      const derivados::Campo& campo) {
    for (const Caixa* d : daMesmaColuna(c)) {
        if (d->aplica && !d->aplica(campo)) continue;
        if (const std::optional<QString> m = conferir(*d)) return Refusal{d, *m};
    }
    return std::nullopt;
}

// Whether the text a box shows is the stored value as the box shows it (a number by its value:
// "0,000" is 0; a box that shows a stored 0 empty shows no typed "0").
bool mesmoValor(const Caixa& c, const QString& texto, const Value& guardado) {
    const QString mostrado = caixas::Mostrar(c, guardado);
    if (c.tipo != Tipo::Numero) return texto == mostrado;
    const std::optional<double> a = Numero_Decimal(texto), b = Numero_Decimal(mostrado);
    if (a && b) return *a == *b;
    return !a && !b && Texto_Em_Branco(texto) && Texto_Em_Branco(mostrado);
}

int posicaoDe(const transfer::Tabela& t, const char* coluna) {
    for (int i = 0; i < t.fields.size(); ++i)
        if (t.fields[i].name.compare(QLatin1String(coluna), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The file with the box's column of the `indice`-th row of its table holding `token`. A column of
// the same name in the rows of another table that share the row's own key (past the memorial's)
// takes it too: the window writes that copy with it (a waste's quantity in its destination).
QByteArray comOValor(const QByteArray& bytes, const transfer::Definicoes& defs, const QString& tabela,
                     int indice, const char* coluna, const QString& token) {
    struct Linha {
        QString tabela;
        QStringList valores; // none: the section's line
    };
    QList<Linha> linhas;
    QString secao;
    for (const QString& l : transfer::linhasDoArquivo(sys::fromCp1252(bytes))) {
        if (l.startsWith(QLatin1Char('['))) {
            secao = l.mid(1, l.size() - 2);
            linhas << Linha{secao, {}};
            continue;
        }
        QStringList valores = l.split(transfer::kSeparador);
        valores.removeLast(); // after the last separator
        linhas << Linha{secao, valores};
    }
    const auto posicao = [&](const QString& t, const QString& nome) {
        return posicaoDe(*defs.constFind(t), nome.toLatin1().constData());
    };
    // The row's own key, by field name.
    QHash<QString, QString> chave;
    int n = 0;
    for (Linha& l : linhas) {
        if (l.tabela != tabela || l.valores.isEmpty() || n++ != indice) continue;
        const transfer::Tabela& t = *defs.constFind(tabela);
        for (int i : t.primaria)
            if (t.fields[i].name != QLatin1String("NMUNCP") && t.fields[i].name != QLatin1String("NSEQNC"))
                chave.insert(t.fields[i].name, l.valores.value(i));
        l.valores[posicao(tabela, QLatin1String(coluna))] = token;
    }
    for (Linha& l : linhas) {
        if (l.tabela == tabela || l.valores.isEmpty() || chave.isEmpty()) continue;
        const int i = posicao(l.tabela, QLatin1String(coluna));
        if (i < 0) continue;
        bool mesma = true;
        for (auto it = chave.cbegin(); it != chave.cend() && mesma; ++it) {
            const int j = posicao(l.tabela, it.key());
            mesma = j >= 0 && l.valores.value(j) == it.value();
        }
        if (mesma) l.valores[i] = token;
    }
    QString texto;
    for (const Linha& l : linhas)
        texto += l.valores.isEmpty()
                     ? QLatin1Char('[') + l.tabela + QStringLiteral("]\r\n")
                     : l.valores.join(transfer::kSeparador) + transfer::kSeparador + QStringLiteral("\r\n");
    return sys::toCp1252(texto);
}

// The lines of a table's section of a transfer file.
QStringList linhasDaSecao(const QByteArray& bytes, const QString& tabela) {
    QStringList r;
    bool dentro = false;
    for (const QString& l : transfer::linhasDoArquivo(sys::fromCp1252(bytes))) {
        if (l.startsWith(QLatin1Char('['))) {
            dentro = l == QLatin1Char('[') + tabela + QLatin1Char(']');
            continue;
        }
        if (dentro) r << l;
    }
    return r;
}

TEST_P(CaixasTest, TheWindowTheImportAndTheJudgeAgree) {
    Caso k = GetParam();
    const Caixa& c = k.c();
    if (k.item) {
        k.texto = codigoDoItem(c, *k.item);
        ASSERT_FALSE(k.texto.isEmpty()) << "nenhuma janela \"" << c.janela << "\" lista " << c.codigos;
        k.token = k.texto;
        copiarMemorial(*memorial_, pasta.databasePath()); // as the case found it
    }
    const QString tabela = QString::fromLatin1(c.tabela).toUpper();

    // The memorial's own export, read as the import reads it: of the ordinary memorial, else of the
    // fullest where only it has a row that uses the box.
    QTemporaryDir dirOrigem;
    std::shared_ptr<dao::Database> origem;
    transfer::Definicoes defs;
    // The boxes' rules read the reference tables (the CEP patterns, the activities) of this copy.
    std::optional<caixas::Referencias_De> referencias;
    qint32 nmuncp = 0;
    double nseqnc = 0;
    QByteArray bytes;
    transfer::ArquivoLido lido;
    // The value the file carries for the case.
    std::optional<Value> guardado;
    // The row: the first of its table in the file where the box is in use, with the value it holds
    // or the case's (a box in use once it holds a value, the seasonal period).
    const QList<Value>* linha = nullptr;
    int indiceDaLinha = 0;
    QStringList soDaJanela; // what of the window's own row the box's use reads, where no row uses it
    const auto ler = [&](bool comChamine) {
        referencias.reset();
        origem = copia(dirOrigem);
        if (comChamine) {
            ASSERT_NO_THROW(guardarUmaChamine(*origem));
        }
        defs = transfer::definicoesImportacao(*origem);
        referencias.emplace(*origem);
        dao::Recordset chave = origem->OpenRecordset(QStringLiteral("SELECT NMUNCP, NSEQNC FROM EMPRS"));
        ASSERT_FALSE(chave.EOF_());
        nmuncp = qint32(chave.Fields(0).toLongLong());
        nseqnc = rt::CDbl(chave.Fields(1));
        chave.Close();
        bytes = transfer::Conteudo_Arquivo(*origem, nmuncp, nseqnc);
        lido = transfer::lerArquivo(bytes, defs);
        ASSERT_EQ(lido.veredito, transfer::ArquivoLido::Aceito)
            << lido.tabela.toStdString() << "." << lido.campo.toStdString() << " " << lido.motivo.toStdString();
        ASSERT_TRUE(defs.contains(tabela)) << tabela.toStdString();
        const transfer::Tabela& t = *defs.constFind(tabela);
        const int coluna = posicaoDe(t, c.coluna);
        ASSERT_GE(coluna, 0) << c.coluna;
        guardado.reset();
        if (k.token) guardado = transfer::Valor_Campo_SQL(*k.token, t.fields[coluna]);
        // A character no stored text may hold (a tab): the box judges the text as it stands.
        if (k.token && !guardado && k.controle) {
            const QString lido = transfer::Restaurar_Quebras(*k.token);
            if (t.fields[coluna].size <= 0 || lido.size() <= t.fields[coluna].size) guardado = Value(lido);
        }
        linha = nullptr;
        indiceDaLinha = 0;
        for (const transfer::Secao& s : lido.secoes) {
            if (s.tabela != tabela) continue;
            for (const QList<Value>& l : s.linhas) {
                if (!c.aplica || c.aplica(campoDaLinha(t, l, c, l.value(coluna), lido, defs)) ||
                    (guardado && c.aplica(campoDaLinha(t, l, c, *guardado, lido, defs)))) {
                    linha = &l;
                    break;
                }
                for (const QString& d : daJanelaQueLe(c, campoDaLinha(t, l, c, l.value(coluna), lido, defs)))
                    if (!soDaJanela.contains(d)) soDaJanela << d;
                ++indiceDaLinha;
            }
        }
    };
    ASSERT_NO_FATAL_FAILURE(ler(false));
    if (!linha) {
        ASSERT_TRUE(usarOMaximo()) << "o memorial mais cheio não foi preenchido pelas janelas";
        ASSERT_NO_FATAL_FAILURE(ler(false));
    }
    // The stack's measures are in use on a stack of the user's, which only a transfer file brings.
    if (!linha && tabela == QLatin1String("ARCHAMN")) {
        ASSERT_NO_FATAL_FAILURE(ler(true));
    }
    if (!linha && !soDaJanela.isEmpty())
        GTEST_SKIP() << "a caixa só está em uso na linha que a janela \"" << c.janela
                     << "\" está para gravar (" << soDaJanela.join(QStringLiteral(", ")).toStdString()
                     << "), nunca numa linha guardada: o arquivo e o juiz não a julgam";
    if (!linha && c.regraDe)
        GTEST_SKIP() << "a caixa é a de uma regra da linha (lê " << c.regraDe
                     << "), em uso só numa linha que os memoriais das janelas não guardam: os casos de "
                        "Caixas/RegraDaLinhaTest a digitam com as caixas que ela lê";
    if (!linha)
        GTEST_SKIP() << "nenhuma linha de " << c.tabela
                     << " dos memoriais que as janelas preenchem (o comum e o mais cheio) usa a caixa, nem com "
                        "o valor do caso: as janelas não a preenchem em uso";
    const transfer::Tabela& t = *defs.constFind(tabela);

    // The window's message for the case's value as it shows.
    const derivados::Campo campo = campoDaLinha(t, *linha, c, guardado.value_or(Value(k.texto)), lido, defs);
    const QString onde = caixas::Linha(tabela, campo);

    // The file with the row's value changed, read as the import reads it.
    std::optional<transfer::ArquivoLido> arquivo;
    if (k.token)
        arquivo =
            transfer::lerArquivo(comOValor(bytes, defs, tabela, indiceDaLinha, c.coluna, *k.token), defs);
    // A refusal of this column by its box's rule begins so, whatever the message; a rule of the
    // row (core/regras_despejo, core/derivados) words its refusal otherwise.
    QStringList prefixos;
    for (const Caixa* d : daMesmaColuna(c))
        for (const auto& palavras : {caixas::Recusa, caixas::Recusa_No_Arquivo})
            prefixos << palavras(*d, onde, QStringLiteral("\x01")).section(QChar(1), 0, 0);
    const auto daRegraDaCaixa = [&](const QString& texto) {
        return std::any_of(prefixos.cbegin(), prefixos.cend(),
                           [&](const QString& p) { return texto.startsWith(p); });
    };

    // ---- Through the window.
    // Whether the window refused (a box of the box's rule or of another rule of the row), for a
    // text the box shows as typed: the file carrying it must be refused likewise.
    std::optional<bool> janelaRecusou;
    QString disseAJanela;
    std::optional<QByteArray> daJanela; // the file of the memorial the window's save left
    if (k.naJanela) {
        SCOPED_TRACE("na janela");
        F1_TelaPrincipal* menu = nullptr;
        const auto abrir = [&] {
            rt::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
            resetGlobals();
            registerAllForms();
            menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
            menu->Show();
            QApplication::processEvents();
        };
        const auto fechar = [&] {
            ui::Forms::unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            resetGlobals();
            rt::setNow(QDateTime());
            menu = nullptr;
        };
        abrir();
        std::optional<Value> gravado; // the value the window stored, where it stored another
        {
            transfertest::CaixasDaRegravacao vistas;
            const QStringList antes = valoresDaColuna(*menu->mBanco, c);
            const NaJanela r = digitarNaJanela(*menu, c, &k.texto, vistas);
            const QStringList depois = valoresDaColuna(*menu->mBanco, c);
            if (r.fora)
                std::cout << "[ nota     ] " << r.janela.toStdString() << " não mostra a caixa " << controleDe(c).toStdString()
                          << " em uso neste memorial: só o arquivo e o juiz a julgam\n";
            if (r.semItem)
                std::cout << "[ nota     ] a lista " << controleDe(c).toStdString() << " não oferece \""
                          << k.texto.toStdString() << "\": só o arquivo e o juiz julgam o valor\n";
            EXPECT_TRUE(r.alcancada || r.fora || r.semItem)
                << "nenhuma janela \"" << c.janela << "\" do caminho mostra a caixa " << controleDe(c).toStdString()
                << " em uso: " << r.caminho.join(QStringLiteral(" > ")).toStdString();
            if (r.alcancada) {
                bool foraDeUso = false;
                const std::optional<Refusal> recusada = recusaDaColuna(
                    c, [&](const Caixa& d) { return caixas::Conferir(d, r.mostrado, campo); }, campo);
                const std::optional<QString> m =
                    recusada ? std::optional<QString>(recusada->mensagem) : std::nullopt;
                const std::string mostrado = r.mostrado.toStdString();
                // Whether the save stored the row with another of its boxes derived from this one
                // (a capacity emptied drops its unit): the rule judges that row, which its own file
                // carries, and the import must take it.
                const auto derivada = [&] {
                    if (recusou(r.caixas) || !k.token || !guardado || !mesmoValor(c, r.mostrado, *guardado))
                        return false;
                    const QByteArray proprio = transfer::Conteudo_Arquivo(*menu->mBanco, nmuncp, nseqnc);
                    if (linhasDaSecao(proprio, tabela) ==
                        linhasDaSecao(comOValor(bytes, defs, tabela, indiceDaLinha, c.coluna, *k.token),
                                      tabela))
                        return false;
                    const transfer::ArquivoLido l = transfer::lerArquivo(proprio, defs);
                    EXPECT_EQ(l.veredito, transfer::ArquivoLido::Aceito)
                        << "o arquivo da janela: " << l.tabela.toStdString() << "." << l.campo.toStdString()
                        << " " << l.motivo.toStdString();
                    return true;
                };
                if (m && derivada()) {
                    std::cout << "[ nota     ] " << r.janela.toStdString() << " grava \"" << mostrado
                              << "\" com outra caixa da linha derivada desta\n";
                } else if (m) {
                    EXPECT_TRUE(r.caixas.contains(*m))
                        << r.janela.toStdString() << " com \"" << mostrado
                        << "\" devia dizer: " << m->toStdString()
                        << "\ndisse: " << r.caixas.join(QStringLiteral(" / ")).toStdString();
                    EXPECT_EQ(depois.join(QLatin1Char(' ')).toStdString(),
                              antes.join(QLatin1Char(' ')).toStdString())
                        << "um valor recusado foi gravado";
                } else {
                    // Refused with the focus in another box, or by a rule of the row that the file
                    // carrying the value meets too (the recirculation within the flows): not the
                    // box's rule.
                    std::optional<transfer::ArquivoLido> comoMostrado = arquivo;
                    if (!(guardado && mesmoValor(c, r.mostrado, *guardado))) {
                        // The box took another text than the case's (its length): the file carries that.
                        comoMostrado.reset();
                        if (c.tipo == Tipo::Numero && Numero_Decimal(r.mostrado))
                            comoMostrado = transfer::lerArquivo(
                                comOValor(bytes, defs, tabela, indiceDaLinha, c.coluna,
                                          QString(r.mostrado)
                                              .replace(sys::decimalSeparator(), QStringLiteral(","))),
                                defs);
                    }
                    const bool daLinha = comoMostrado &&
                                         comoMostrado->veredito != transfer::ArquivoLido::Aceito &&
                                         !daRegraDaCaixa(comoMostrado->motivo);
                    // The value leaves the box out of use on the stored row, which tells its use
                    // by the box's own value alone (the seasonal period: a stored row under "Não"
                    // holds none), while the window's row keeps it in use (under "Sim" the period is
                    // at least a blank): the window asks for it in the box's words; the file
                    // carrying it is the row without it.
                    foraDeUso = c.aplica && !c.aplica(campo) &&
                                c.aplica(campoDaLinha(t, *linha, c, linha->value(posicaoDe(t, c.coluna)), lido, defs)) &&
                                recusou(r.caixas) && r.focoNaCaixa &&
                                r.caixas.contains(QString::fromUtf8(c.mObrigatorio));
                    if (foraDeUso)
                        std::cout << "[ nota     ] " << r.janela.toStdString() << " pede a caixa com \"" << mostrado
                                  << "\", que a linha guardada com esse valor não usa: " << c.mObrigatorio << "\n";
                    EXPECT_FALSE(recusou(r.caixas) && r.focoNaCaixa && !daLinha && !foraDeUso)
                        << r.janela.toStdString() << " recusa na caixa \"" << mostrado
                        << "\", que a regra da caixa aceita: "
                        << r.caixas.join(QStringLiteral(" / ")).toStdString();
                    if (recusou(r.caixas)) {
                        EXPECT_EQ(depois.join(QLatin1Char(' ')).toStdString(),
                                  antes.join(QLatin1Char(' ')).toStdString())
                            << "um valor recusado foi gravado";
                    }
                    // What it stored its box takes back, as the judge reads it.
                    for (const QString& v : depois)
                        if (!antes.contains(v)) {
                            dao::Recordset linhaGravada = menu->mBanco->OpenRecordset(
                                QStringLiteral("SELECT \"%2\" FROM \"%1\" WHERE typeof(\"%2\") || ':' || "
                                               "quote(\"%2\") = ?")
                                    .arg(tabela, QLatin1String(c.coluna)),
                                {Value(v)});
                            if (linhaGravada.EOF_()) continue;
                            const Value g = linhaGravada.Fields(0);
                            EXPECT_EQ(
                                recusaDaColuna(
                                    c, [&](const Caixa& d) { return caixas::Conferir_Guardado(d, g, campo); },
                                    campo)
                                    .value_or(Refusal{})
                                    .mensagem.toStdString(),
                                "")
                                << "gravou " << v.toStdString() << " de \"" << mostrado << "\"";
                            gravado = g;
                        }
                }
                if (guardado && mesmoValor(c, r.mostrado, *guardado) && !foraDeUso) {
                    janelaRecusou = recusou(r.caixas);
                    disseAJanela = r.caixas.join(QStringLiteral(" / "));
                    // The memorial as the window's save left it, in its own file; a row of the
                    // table holds the value the box showed.
                    if (!*janelaRecusou) {
                        daJanela = transfer::Conteudo_Arquivo(*menu->mBanco, nmuncp, nseqnc);
                        dao::Recordset n = menu->mBanco->OpenRecordset(
                            QStringLiteral("SELECT \"%2\" FROM \"%1\"")
                                .arg(QLatin1String(c.tabela), QLatin1String(c.coluna)));
                        bool gravou = false, emOutraCaixa = false;
                        for (; !n.EOF_(); n.MoveNext()) {
                            const QString v = caixas::Mostrar(c, n.Fields(0));
                            gravou = gravou || mesmoValor(c, v, *guardado);
                            emOutraCaixa = emOutraCaixa || (c.tipo == Tipo::Texto &&
                                                            v.compare(r.mostrado, Qt::CaseInsensitive) == 0);
                        }
                        if (!gravou && emOutraCaixa)
                            // A text the window stores in capitals (the balance's complement).
                            std::cout << "[ nota     ] " << r.janela.toStdString() << " grava \"" << mostrado
                                      << "\" noutra caixa de letra\n";
                        else
                            EXPECT_TRUE(gravou) << "a janela mostrou \"" << mostrado << "\" e não o gravou: "
                                                << valoresDaColuna(*menu->mBanco, c).join(QLatin1Char(' ')).toStdString();
                    }
                }
            }
        }
        fechar();
        // What the window stored, it shows as its box shows a stored value, and its unchanged "OK"
        // takes it back rewriting nothing.
        if (gravado) {
            SCOPED_TRACE("aberta de novo");
            abrir();
            transfertest::CaixasDaRegravacao vistas;
            const QStringList antes = valoresDaColuna(*menu->mBanco, c);
            const NaJanela r = digitarNaJanela(*menu, c, nullptr, vistas);
            if (r.itens)
                // A list shows the item of the stored value.
                EXPECT_EQ(r.itens->escolhido, itemDoValor(*r.itens, caixas::Mostrar(c, *gravado)))
                    << r.itens->textos.join(QLatin1Char('|')).toStdString() << " para "
                    << caixas::Mostrar(c, *gravado).toStdString();
            else
                EXPECT_EQ(r.mostrado.toStdString(), caixas::Mostrar(c, *gravado).toStdString());
            EXPECT_FALSE(recusou(r.caixas)) << r.caixas.join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(valoresDaColuna(*menu->mBanco, c).join(QLatin1Char(' ')).toStdString(),
                      antes.join(QLatin1Char(' ')).toStdString());
            fechar();
        }
    }
    if (k.token && !guardado) {
        // A value the column cannot hold (a number past its type's range): the file carrying it is
        // refused, as the window refuses it.
        EXPECT_NE(arquivo->veredito, transfer::ArquivoLido::Aceito);
        if (janelaRecusou) {
            EXPECT_TRUE(*janelaRecusou) << "a janela aceita o que a coluna não guarda";
        }
        return;
    }
    if (!guardado) return;
    const std::optional<Refusal> esperada = recusaDaColuna(
        c, [&](const Caixa& d) { return caixas::Conferir_Guardado(d, *guardado, campo); }, campo);
    const QString recusa = esperada ? caixas::Recusa(*esperada->caixa, onde, esperada->mensagem) : QString();
    // The import speaks of the file.
    const QString doArquivo =
        esperada ? caixas::Recusa_No_Arquivo(*esperada->caixa, onde, esperada->mensagem) : QString();

    // ---- Through the import: the file with the row's value changed.
    {
        SCOPED_TRACE("na importação");
        const transfer::ArquivoLido& a = *arquivo;
        const std::string porque =
            a.tabela.toStdString() + "." + a.campo.toStdString() + " " + a.motivo.toStdString();
        const bool estaColuna =
            a.tabela == tabela && a.campo.compare(QLatin1String(c.coluna), Qt::CaseInsensitive) == 0;
        if (a.veredito == transfer::ArquivoLido::Danificado && estaColuna && esperada) {
            // A row the value leaves without its key: no table holds it, for the judge to see.
            std::cout << "[ nota     ] a linha não se grava com esse valor: " << porque << "\n";
            return;
        }
        if (a.derivado && !estaColuna) {
            // The file changed in the box alone leaves stale what the window derives from it (a
            // parameter's load): no window writes that file.
            std::cout << "[ nota     ] valor derivado do campo não refeito no arquivo: " << porque << "\n";
        } else if (janelaRecusou) {
            // A save that leaves a row of another window refused (the sanitary sewage's disposal
            // asking the complement its discharge window has) says so and which window to visit:
            // that memorial is incomplete until then, and no export writes it; its file is refused.
            const bool deixouOutraJanela =
                disseAJanela.contains(QStringLiteral("não passa mais nas regras dessa janela"));
            // A save that derives another box of the row from this one (a capacity emptied drops
            // its unit) stores another row than the file changed in the box alone: its own file
            // is what the import must take.
            const bool derivou =
                daJanela &&
                linhasDaSecao(*daJanela, tabela) !=
                    linhasDaSecao(comOValor(bytes, defs, tabela, indiceDaLinha, c.coluna, *k.token), tabela);
            if (derivou && !*janelaRecusou && a.veredito != transfer::ArquivoLido::Aceito) {
                const transfer::ArquivoLido proprio = transfer::lerArquivo(*daJanela, defs);
                EXPECT_EQ(proprio.veredito, transfer::ArquivoLido::Aceito)
                    << "o arquivo da janela: " << proprio.tabela.toStdString() << "."
                    << proprio.campo.toStdString() << " " << proprio.motivo.toStdString();
                std::cout << "[ nota     ] a janela grava a linha com outra caixa derivada desta; o arquivo "
                             "mudado só na caixa: "
                          << porque << "\n";
            } else {
                EXPECT_EQ(*janelaRecusou || deixouOutraJanela, a.veredito != transfer::ArquivoLido::Aceito)
                    << "a janela e o arquivo julgam diferente: " << porque
                    << "\na janela disse: " << disseAJanela.toStdString();
            }
        }
        if (esperada) {
            EXPECT_EQ(a.veredito, transfer::ArquivoLido::NaoAceito)
                << a.tabela.toStdString() << "." << a.campo.toStdString();
            EXPECT_EQ(a.motivo.toStdString(), doArquivo.toStdString())
                << a.tabela.toStdString() << "." << a.campo.toStdString();
        } else if (a.veredito != transfer::ArquivoLido::Aceito) {
            // Refused by another field's rule: the row's (the window, where it is typed, refuses
            // it too). A box judged through the file alone cannot tell; it is said.
            const bool estaCaixa = estaColuna && daRegraDaCaixa(a.motivo);
            EXPECT_FALSE(estaCaixa) << "o arquivo recusa o valor que a regra da caixa aceita: " << porque;
            if (!estaCaixa && !janelaRecusou)
                std::cout << "[ nota     ] recusado pela regra de outro campo: " << porque << "\n";
        }
    }

    // ---- The judge: the value stored into the row of the imported memorial.
    {
        SCOPED_TRACE("no juiz");
        transfertest::Banco importado;
        ASSERT_NO_FATAL_FAILURE(importado.importar(bytes));
        QStringList condicoes;
        QList<Value> valores{*guardado};
        QList<int> chaves = t.primaria;
        if (chaves.isEmpty()) chaves = {posicaoDe(t, "NMUNCP"), posicaoDe(t, "NSEQNC")};
        for (int i : chaves) {
            condicoes << QStringLiteral("\"%1\" = ?").arg(t.fields[i].name);
            valores << linha->value(i);
        }
        try {
            importado.db->Execute(
                QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE %3")
                    .arg(tabela, QLatin1String(c.coluna), condicoes.join(QStringLiteral(" AND "))),
                valores, dao::dbFailOnError);
        } catch (const std::exception& e) {
            // A key the row's children hold (a fuel's code) changes with them or not at all: the
            // file and the window judged it above.
            std::cout << "[ nota     ] a chave é também a das linhas filhas: " << e.what() << "\n";
            return;
        }
        const QStringList lacunas = Lacunas_Memorial(*importado.db, nmuncp, nseqnc);
        QStringList daCaixa;
        for (const QString& l : lacunas)
            if (daRegraDaCaixa(l)) daCaixa << l;
        EXPECT_EQ(daCaixa.join(QLatin1Char('\n')).toStdString(), recusa.toStdString());
    }
}

// ---- the rules of a row, typed in their window

// A rule over several boxes of a row (caixas::Caixa::regraDe) is typed with the boxes it reads: each
// case leaves the row's other boxes as the rule needs them, in the window as a user types them, and
// then "OK". The window refuses in the rule's words with the focus in the box it names and stores
// nothing, or stores the row; the memorial's file carrying the same row is refused by the import in
// those words, or taken; the judge names the box on the same row stored. A rule no window can be
// brought to (a box the window keeps hidden, a row its change cannot reach) has its case judged
// through the file and the judge only, and says why.

// A box of the window as the case leaves it: typed over (a drop-down list's item chosen by its
// text, an empty text deleted), or only given the focus (nullopt: the box before it is left).
struct Tecla {
    const char* controle;
    std::optional<QString> texto;
};
// A column of the row as the file writes it.
struct Valor {
    const char* coluna;
    QString token;
};

struct CasoDaRegra {
    std::string nome;
    // The rule: its table, the column it names and the columns it reads, as declared.
    const char* tabela;
    const char* coluna;
    const char* regraDe;
    bool recusa; // the rule refuses the row so left
    // The row: the first of its table whose `chave` (shown in the window's `controleDaChave`) holds
    // `valorDaChave`; the table's only row without one.
    const char* chave;
    const char* controleDaChave;
    double valorDaChave;
    QList<Valor> antes;              // the row as it was stored before (a memorial typed so earlier)
    QList<Tecla> teclas;             // typed in the window, in order, then "OK"
    QList<Valor> depois;             // the columns the typing changes, as the window would store them
    const char* semJanela = nullptr; // why no window types it: judged through the file and the judge
};

void PrintTo(const CasoDaRegra& k, std::ostream* os) {
    *os << k.nome;
}

const caixas::Caixa* regraDoCaso(const char* tabela, const char* coluna, const char* regraDe) {
    for (const Caixa& c : caixas::Todas())
        if (c.regraDe && qstrcmp(c.tabela, tabela) == 0 && qstrcmp(c.coluna, coluna) == 0 &&
            qstrcmp(c.regraDe, regraDe) == 0)
            return &c;
    return nullptr;
}

// The rules of a row no case types, with the reason: the window's own row is all they judge (a
// stored row never answers the window's JANELA: columns), so neither the file nor the judge can, and
// their window's tests type them (tests/request, tests/water); or the box table types the rule's own
// control (it has one).
struct SemCaso {
    const char* tabela;
    const char* coluna;
    const char* regraDe;
    const char* motivo;
};
const SemCaso kRegrasSemCaso[] = {
    {"EMPRSQUEST", "NESTBLNOVO", "DOBJTO|NEDIFCEXIST|NAMPLC|NREFRMMODFC|NEQUPMNOVO",
     "só a linha da janela de solicitação a responde: tests/request"},
    {"EMPRSQUEST", "NEDIFCEXIST", "JANELA:NOVO",
     "só a linha da janela de solicitação a responde: tests/request"},
    {"EMPRSQUEST", "NSITCA", "NAMPLC", "só a linha da janela de solicitação a responde: tests/request"},
    {"AGUAPOLNT", "IFORMAOBTNC", "JANELA:PARAMETRO_INCLUIDO",
     "só a inclusão do parâmetro a julga: tests/water"},
    {"AGUAPOLNT", "QCONCNBRUTA", "QCONCNFINAL|JANELA:PARAMETRO_INCLUIDO",
     "só a inclusão do parâmetro a julga: tests/water"},
    {"AGUA", "NDISPSFINAL", "NPROCS",
     "a disposição dos esgotos tem controle próprio (optEsgtoPublc): a tabela das caixas a escolhe"},
};

const char* const kSemLinha = nullptr; // a table of one row
// Why no window types a stored request's purposes or situation.
const char* const kFinalidadesGuardadas =
    "a janela mostra as finalidades e a situação guardadas, desabilitadas, e as grava como as mostra";

std::vector<CasoDaRegra> casosDasRegras() {
    const QList<Valor> semPosicao = {
        {"QUTMN", "0"}, {"QUTME", "0"}, {"QALTTD", "0"}, {"IFUSO", "0"}, {"DDATUM", "Null"}};
    std::vector<CasoDaRegra> r = {
        // The stored request: the purposes that exclude one another and the situation, which the
        // window shows as stored, greyed, and writes back as it shows them.
        {"edificioAConstruirEExistente",
         "EMPRSQUEST",
         "NEDIFCEXIST",
         "NESTBLNOVO",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {},
         {{"NESTBLNOVO", "1"}, {"NEDIFCEXIST", "2"}},
         kFinalidadesGuardadas},
        {"novoEstabelecimentoEAmpliacao",
         "EMPRSQUEST",
         "NAMPLC",
         "NESTBLNOVO|NEDIFCEXIST",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {},
         {{"NEDIFCEXIST", "2"}, {"NAMPLC", "3"}},
         kFinalidadesGuardadas},
        {"ampliacaoEReforma",
         "EMPRSQUEST",
         "NREFRMMODFC",
         "NESTBLNOVO|NEDIFCEXIST|NAMPLC",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {},
         {{"NAMPLC", "3"}, {"NREFRMMODFC", "4"}},
         kFinalidadesGuardadas},
        {"reformaENovosEquipamentos",
         "EMPRSQUEST",
         "NEQUPMNOVO",
         "NESTBLNOVO|NEDIFCEXIST|NREFRMMODFC",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {},
         {{"NREFRMMODFC", "4"}, {"NEQUPMNOVO", "5"}},
         kFinalidadesGuardadas},
        {"ampliacaoENovosEquipamentos",
         "EMPRSQUEST",
         "NEQUPMNOVO",
         "NESTBLNOVO|NEDIFCEXIST|NREFRMMODFC",
         false,
         kSemLinha,
         nullptr,
         0,
         {},
         {},
         {{"NAMPLC", "3"}, {"NEQUPMNOVO", "5"}},
         kFinalidadesGuardadas},
        {"situacaoForaDoInventario",
         "EMPRSQUEST",
         "NSITCA",
         "CCLASFKESTRO",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {},
         {{"NSITCA", "4"}},
         kFinalidadesGuardadas},

        // The registration, the memorial's only company row (a renewal: its CNPJ is required).
        {"cnpjDaRenovacaoVazio",
         "EMPRS",
         "CCGC",
         "DOBJTO",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"txtcCnpj", QString()}},
         {{"CCGC", "Null"}}},
        {"horariosDoSetorProdutivoVazios",
         "EMPRSINVNT",
         "HINICIPRODT",
         "HTERMNPRODT",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"mskhInicProdc", QString()}, {"mskhFimProdc", QString()}},
         {{"HINICIPRODT", "Null"}, {"HTERMNPRODT", "Null"}}},
        {"posicaoSemUtmN",
         "EMPRS",
         "QUTMN",
         "QUTME|QALTTD|IFUSO|DDATUM",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"txtqUTMN", QString()}},
         {{"QUTMN", "0"}}},
        {"posicaoSemUtmE",
         "EMPRS",
         "QUTME",
         "QUTMN|QALTTD|IFUSO|DDATUM",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"txtqUTME", QString()}},
         {{"QUTME", "0"}}},
        {"posicaoSemAltitude",
         "EMPRS",
         "QALTTD",
         "QUTMN|QUTME|IFUSO|DDATUM",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"txtqAlttd", QString()}},
         {{"QALTTD", "0"}}},
        // A memorial typed with no position: the fuse and the datum are lists a user cannot empty
        // once chosen, so a position is begun there.
        {"posicaoSemFuso",
         "EMPRS",
         "IFUSO",
         "QUTMN|QUTME|QALTTD|DDATUM",
         true,
         kSemLinha,
         nullptr,
         0,
         semPosicao,
         {{"txtqUTMN", QStringLiteral("7395000")},
          {"txtqUTME", QStringLiteral("345000")},
          {"txtqAlttd", QStringLiteral("760")}},
         {{"QUTMN", "7395000"}, {"QUTME", "345000"}, {"QALTTD", "760"}}},
        {"posicaoSemDatum",
         "EMPRS",
         "DDATUM",
         "QUTMN|QUTME|QALTTD|IFUSO",
         true,
         kSemLinha,
         nullptr,
         0,
         semPosicao,
         {{"txtqUTMN", QStringLiteral("7395000")},
          {"txtqUTME", QStringLiteral("345000")},
          {"txtqAlttd", QStringLiteral("760")},
          {"cmbIFuso", QStringLiteral("23")}},
         {{"QUTMN", "7395000"}, {"QUTME", "345000"}, {"QALTTD", "760"}, {"IFUSO", "23"}}},
        {"posicaoCompleta",
         "EMPRS",
         "DDATUM",
         "QUTMN|QUTME|QALTTD|IFUSO",
         false,
         kSemLinha,
         nullptr,
         0,
         semPosicao,
         {{"txtqUTMN", QStringLiteral("7395000")},
          {"txtqUTME", QStringLiteral("345000")},
          {"txtqAlttd", QStringLiteral("760")},
          {"cmbIFuso", QStringLiteral("23")},
          {"cmbDDatum", QStringLiteral("SAD69")}},
         {{"QUTMN", "7395000"},
          {"QUTME", "345000"},
          {"QALTTD", "760"},
          {"IFUSO", "23"},
          {"DDATUM", "SAD69"}}},

        // The CEP of the municipality chosen (350 lists 070** and 071**), told in a plain box.
        {"cepDeOutroMunicipio",
         "EMPRS",
         "CCEP",
         "NMUNCP",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"txtccep", QStringLiteral("13460000")}},
         {{"CCEP", "13460000"}}},
        {"cepDoMunicipio",
         "EMPRS",
         "CCEP",
         "NMUNCP",
         false,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"txtccep", QStringLiteral("07155000")}},
         {{"CCEP", "7155000"}}},
        {"semNumeroNemComplemento",
         "EMPRS",
         "NLOGRD",
         "DLOGRDCOMPM",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"txtnlogrd", QString()}, {"txtdlogrdcompm", QString()}},
         {{"NLOGRD", "Null"}, {"DLOGRDCOMPM", "Null"}}},
        // The telephone and its area code, the contact's fax and its area code: one given, the other
        // too.
        {"dddSemTelefone",
         "EMPRS",
         "NTELFN",
         "NDDD",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"txtntelfnemprs", QString()}},
         {{"NTELFN", "Null"}}},
        {"telefoneSemDdd",
         "EMPRS",
         "NDDD",
         "NTELFN",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"txtndddemprs", QString()}},
         {{"NDDD", "Null"}}},
        {"faxDoContatoSemDdd",
         "EMPRSINVNT",
         "NDDDCONTT",
         "NTELFNCONTT",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"txtnTelfnContt", QStringLiteral("32345678")}, {"txtnDDDContt", QString()}},
         {{"NTELFNCONTT", "32345678"}, {"NDDDCONTT", "Null"}}},
        {"dddDoContatoSemFax",
         "EMPRSINVNT",
         "NTELFNCONTT",
         "NDDDCONTT",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"txtnDDDContt", QStringLiteral("11")}, {"txtnTelfnContt", QString()}},
         {{"NDDDCONTT", "11"}, {"NTELFNCONTT", "Null"}}},
        // The areas: one besides the land's, the open-air one within the land's, a mining one only
        // for a mining activity; the staff of both sectors not zero.
        {"nenhumaAreaAlemDoTerreno",
         "EMPRSINVNT",
         "QAREATERRN",
         "QAREACONST|QAREAARLIVRE|QAREAEQUPMNOVO|QAREALAVRA",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {},
         {{"QAREACONST", "0"}, {"QAREAARLIVRE", "0"}, {"QAREAEQUPMNOVO", "0"}, {"QAREALAVRA", "0"}},
         "a janela abre as áreas de equipamentos e de lavra só para a solicitação e a atividade que as "
         "pedem: tests/registration a digita"},
        {"areaLivreAlemDoTerreno",
         "EMPRSINVNT",
         "QAREAARLIVRE",
         "QAREATERRN",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"txtqareaterrn", QStringLiteral("100")}, {"txtqareaarlivre", QStringLiteral("200")}},
         {{"QAREATERRN", "100"}, {"QAREAARLIVRE", "200"}}},
        {"lavraSemMineracao",
         "EMPRSINVNT",
         "QAREALAVRA",
         "CIBGE",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {},
         {{"QAREALAVRA", "10"}},
         "a janela abre a lavra só para uma atividade minerária: tests/registration a digita"},
        {"nenhumFuncionario",
         "EMPRSINVNT",
         "QFUNCNADMNS",
         "QFUNCNPRODT",
         true,
         kSemLinha,
         nullptr,
         0,
         {},
         {{"txtqfuncnadmns", QStringLiteral("0")}, {"txtqfuncnprodt", QStringLiteral("0")}},
         {{"QFUNCNADMNS", "0"}, {"QFUNCNPRODT", "0"}}},

        // A machine's power and capacity: a measure left 0 drops its unit as its box is left; a
        // measure typed again then asks for one.
        {"potenciaSemUnidade",
         "MAQNAEQUPM",
         "CUNIDDMEDDA",
         "QPOTNC",
         true,
         "CFONTE",
         "txtcFonte",
         101003,
         {},
         {{"txtqPotncFonte", QStringLiteral("0")},
          {"txtqFonte", std::nullopt},
          {"txtqPotncFonte", QStringLiteral("150")}},
         {{"QPOTNC", "150"}, {"CUNIDDMEDDA", "0"}}},
        {"capacidadeSemUnidade",
         "MAQNAEQUPM",
         "CUNIDDMEDDA1",
         "QCAPCD",
         true,
         "CFONTE",
         "txtcFonte",
         101003,
         {},
         {{"txtqCapcdFonte", QStringLiteral("0")},
          {"txtqFonte", std::nullopt},
          {"txtqCapcdFonte", QStringLiteral("12,5")}},
         {{"QCAPCD", "12,5"}, {"CUNIDDMEDDA1", "0"}}},

        // An air process's capacity (the process 10102), stored with neither capacity nor unit (a
        // capacity emptied drops its unit as its box is left): a capacity typed then asks for its
        // unit. A unit with no capacity the window cannot leave (emptying the capacity drops it).
        {"capacidadeDaFonteSemUnidade",
         "AR",
         "CUNIDDMEDDA",
         "QCAPCD",
         true,
         "NPROCS",
         "txtnprocs",
         10102,
         {{"QCAPCD", "Null"}, {"CUNIDDMEDDA", "Null"}},
         {{"txtqCapcdFonte", QStringLiteral("12,5")}},
         {{"QCAPCD", "12,5"}}},
        {"unidadeDaFonteSemCapacidade",
         "AR",
         "QCAPCD",
         "CUNIDDMEDDA",
         true,
         "NPROCS",
         "txtnprocs",
         10102,
         {},
         {},
         {{"QCAPCD", "Null"}},
         "a janela apaga a unidade ao esvaziar a capacidade"},

        // The discharges: 101 has a continuous flow measured "R", final disposal 89; 999001 the
        // disposal 831, which takes a complement.
        {"vazaoSemMetodo",
         "AGUA",
         "IMETDOVAZAO",
         "QVAZAO",
         true,
         "NPROCS",
         "txtnprocs",
         101,
         {},
         {{"txtimetdovazao", std::nullopt}, {"cboimetdovazao", QString()}},
         {{"IMETDOVAZAO", "Null"}}},
        {"metodoSemVazao",
         "AGUA",
         "QVAZAO",
         "IMETDOVAZAO",
         true,
         "NPROCS",
         "txtnprocs",
         101,
         {},
         {{"txtqvazao", QString()}},
         {{"QVAZAO", "0"}}},
        {"nenhumaVazao",
         "AGUA",
         "QVAZAO",
         "QDESCT",
         true,
         "NPROCS",
         "txtnprocs",
         101,
         {},
         {{"txtqvazao", QString()}, {"txtimetdovazao", std::nullopt}, {"cboimetdovazao", QString()}},
         {{"IMETDOVAZAO", "Null"}, {"QVAZAO", "0"}}},
        {"periodoEDuracaoSemVolume",
         "AGUA",
         "QDESCT",
         "NPERDCLANCMDIA|QDESCTHORA",
         true,
         "NPROCS",
         "txtnprocs",
         101,
         {},
         {{"txtnperdclancmdia", QStringLiteral("01/001")}, {"txtqdescthora", QStringLiteral("1")}},
         {{"NPERDCLANCMDIA", "1001"}, {"QDESCTHORA", "1"}}},
        {"periodoSemDuracao",
         "AGUA",
         "QDESCTHORA",
         "NPERDCLANCMDIA",
         true,
         "NPROCS",
         "txtnprocs",
         101,
         {},
         {{"txtnperdclancmdia", QStringLiteral("01/001")}, {"txtqdesct", QStringLiteral("1")}},
         {{"NPERDCLANCMDIA", "1001"}, {"QDESCT", "1"}}},
        {"volumeSemPeriodo",
         "AGUA",
         "NPERDCLANCMDIA",
         "QDESCT",
         true,
         "NPROCS",
         "txtnprocs",
         101,
         {},
         {{"txtqdesct", QStringLiteral("1")}, {"txtqdescthora", QStringLiteral("1")}},
         {{"QDESCT", "1"}, {"QDESCTHORA", "1"}}},
        {"vazaoDescontinuaCompleta",
         "AGUA",
         "NPERDCLANCMDIA",
         "QDESCT",
         false,
         "NPROCS",
         "txtnprocs",
         101,
         {},
         {{"txtnperdclancmdia", QStringLiteral("01/001")},
          {"txtqdesct", QStringLiteral("1")},
          {"txtqdescthora", QStringLiteral("1")}},
         {{"NPERDCLANCMDIA", "1001"}, {"QDESCT", "1"}, {"QDESCTHORA", "1"}}},
        {"disposicaoSemComplemento",
         "AGUA",
         "DDISPSFINALCOMPM",
         "NDISPSFINAL",
         true,
         "NPROCS",
         "txtnprocs",
         999001,
         {},
         {{"txtddispsfinalcompm", QString()}},
         {{"DDISPSFINALCOMPM", "Null"}}},
        {"recirculadaAlemDaVazao",
         "AGUA",
         "QVAZAORECRC",
         "QVAZAO|QDESCT|NPERDCLANCMDIA",
         true,
         "NPROCS",
         "txtnprocs",
         101,
         {},
         {{"txtqvazaorecrc", QStringLiteral("200")}},
         {{"QVAZAORECRC", "200"}}},
        {"recirculadaDentroDaVazao",
         "AGUA",
         "QVAZAORECRC",
         "QVAZAO|QDESCT|NPERDCLANCMDIA",
         false,
         "NPROCS",
         "txtnprocs",
         101,
         {},
         {{"txtqvazaorecrc", QStringLiteral("50")}},
         {{"QVAZAORECRC", "50"}}},
        {"q710SemDisposicaoQueATome",
         "AGUA",
         "QQ710",
         "NDISPSFINAL",
         true,
         "NPROCS",
         "txtnprocs",
         101,
         {},
         {},
         {{"QQ710", "5"}},
         "a janela mantém a Q7,10 oculta e a grava de volta"},
        {"expoenteSemQ710",
         "AGUA",
         "QEXPNTQ710",
         "QQ710",
         true,
         "NPROCS",
         "txtnprocs",
         999001,
         {},
         {},
         {{"QEXPNTQ710", "2"}},
         "a janela mantém a Q7,10 oculta e a grava de volta"},

        // A parameter of the discharge 101. Stored with no raw concentration (typed so earlier): a
        // raw concentration typed then asks for its unit.
        {"concentracaoBrutaSemUnidade",
         "AGUAPOLNT",
         "CUNIDDMEDDA",
         "QCONCNBRUTA",
         true,
         "NPOLNT",
         "txtnpolnt",
         205,
         {{"QCONCNBRUTA", "0"}, {"CUNIDDMEDDA", "Null"}, {"QCARGABRUTA", "Null"}, {"PEFICNTRATM", "Null"}},
         {{"txtqconcnbruta", QStringLiteral("1")}},
         {{"QCONCNBRUTA", "1"}}},
        {"concentracaoFinalSemUnidade",
         "AGUAPOLNT",
         "CUNIDDMEDDA1",
         "QCONCNFINAL",
         true,
         "NPOLNT",
         "txtnpolnt",
         205,
         {},
         {},
         {{"CUNIDDMEDDA1", "Null"}},
         "numa alteração a unidade final escolhida não se esvazia; na inclusão, tests/water a digita"},
        // A unit the window does not list for the parameter (the heading 9100): its list offers only
        // those it lists.
        {"unidadeBrutaQueAJanelaNaoLista",
         "AGUAPOLNT",
         "CUNIDDMEDDA",
         "NPOLNT",
         true,
         "NPOLNT",
         "txtnpolnt",
         205,
         {},
         {},
         {{"CUNIDDMEDDA", "9100"}},
         "a lista de unidades da janela só oferece as que ela lista para o parâmetro"},
        {"unidadeFinalQueAJanelaNaoLista",
         "AGUAPOLNT",
         "CUNIDDMEDDA1",
         "NPOLNT",
         true,
         "NPOLNT",
         "txtnpolnt",
         205,
         {},
         {},
         {{"CUNIDDMEDDA1", "9100"}},
         "a lista de unidades da janela só oferece as que ela lista para o parâmetro"},
        {"semConcentracaoNemUnidadeFinal",
         "AGUAPOLNT",
         "QCONCNFINAL",
         "CUNIDDMEDDA1",
         true,
         "NPOLNT",
         "txtnpolnt",
         205,
         {},
         {},
         {{"QCONCNFINAL", "0"}, {"CUNIDDMEDDA1", "Null"}, {"QCARGAFINAL", "Null"}},
         "numa alteração a unidade final escolhida não se esvazia; na inclusão, tests/water a digita"},
    };
    for (CasoDaRegra& k : r)
        if (k.semJanela) k.nome += "_soArquivoEJuiz";
    return r;
}

// The columns of the row a declaration's own check (`conferir`) reads, past its own: asked on a few
// texts, of a row that answers every column.
QStringList lidasPeloConferir(const Caixa& c) {
    QStringList lidas;
    if (!c.conferir) return lidas;
    const derivados::Campo linha = [&](const char* coluna) {
        const QString nome = QString::fromLatin1(coluna).toUpper();
        if (nome != QString::fromLatin1(c.coluna).toUpper() && !lidas.contains(nome)) lidas << nome;
        return Value(1);
    };
    for (const char* texto : {"", "0", "1", "12345678"})
        c.conferir(QString::fromLatin1(texto), linha);
    return lidas;
}

// Declarations that read other columns of the row (their own check's columns; "" for a second
// declaration of a column) and are no rule of the row declared apart, with why.
const SemCaso kConferemALinha[] = {
    {"EMPRSQUEST", "NAMPLC", "",
     "a finalidade de uma solicitação guardada (0 ou 3), que a janela mostra desabilitada: as opções da "
     "ampliação (optProcsIndstS) julgam só a linha da janela"},
    {"AGUA", "DDISPSFINALCOMPM", "NDISPSFINAL",
     "um complemento só onde a disposição o toma: os casos da caixa (CaixasTest) o digitam nos despejos 101 "
     "e 999001"},
    {"RESDU", "ICLASSRESDU", "",
     "a classe que o código do resíduo dá, na caixa desabilitada: a caixa da classe das outras linhas"},
};

// A rule over several boxes of a row, however declared, names the columns it reads (regraDe): a
// box's own check that reads other columns of the row, and a second declaration of a window's
// column with no control of its own (the rule pairing it with another box), are rules of the row.
TEST(CaixasDasRegras, EveryRuleOfARowNamesTheColumnsItReads) {
    QStringList semNome;
    for (int i = 0; i < caixas::Todas().size(); ++i) {
        const Caixa& c = caixas::Todas()[i];
        if (std::any_of(std::cbegin(kConferemALinha), std::cend(kConferemALinha), [&](const SemCaso& m) {
                return qstrcmp(m.tabela, c.tabela) == 0 && qstrcmp(m.coluna, c.coluna) == 0 &&
                       lidasPeloConferir(c).join(QLatin1Char('|')) == QLatin1String(m.regraDe);
            }))
            continue;
        if (c.regraDe) {
            const QStringList de = QString::fromLatin1(c.regraDe).toUpper().split(QLatin1Char('|'));
            for (const QString& lida : lidasPeloConferir(c))
                if (!de.contains(lida) && !caixas::kLinhasDoMemorial.contains(lida))
                    semNome << QStringLiteral("%1.%2 (de %3) lê %4")
                                   .arg(QLatin1String(c.tabela), QLatin1String(c.coluna), QLatin1String(c.regraDe), lida);
            continue;
        }
        const QStringList lidas = lidasPeloConferir(c);
        if (!lidas.isEmpty()) {
            semNome << QStringLiteral("%1.%2 lê %3").arg(QLatin1String(c.tabela), QLatin1String(c.coluna),
                                                        lidas.join(QLatin1Char('|')));
            continue;
        }
        for (int j = 0; j < i && !*c.controle; ++j) {
            const Caixa& d = caixas::Todas()[j];
            if (!d.regraDe && qstrcmp(d.tabela, c.tabela) == 0 && qstrcmp(d.coluna, c.coluna) == 0 &&
                qstrcmp(d.janela, c.janela) == 0) {
                semNome << QStringLiteral("%1.%2 declarada de novo em \"%3\"")
                               .arg(QLatin1String(c.tabela), QLatin1String(c.coluna), QString::fromUtf8(c.janela));
                break;
            }
        }
    }
    EXPECT_EQ(semNome.join(QLatin1Char('\n')).toStdString(), "");
}

// Every rule of a row has a case, or its reason for none.
TEST(CaixasDasRegras, EveryRuleOfARowHasACase) {
    const std::vector<CasoDaRegra> casos = casosDasRegras();
    for (const Caixa& c : caixas::Todas()) {
        if (!c.regraDe) continue;
        const bool comCaso = std::any_of(casos.cbegin(), casos.cend(), [&](const CasoDaRegra& k) {
            return regraDoCaso(k.tabela, k.coluna, k.regraDe) == &c;
        });
        const bool comMotivo =
            std::any_of(std::cbegin(kRegrasSemCaso), std::cend(kRegrasSemCaso),
                        [&](const SemCaso& m) { return regraDoCaso(m.tabela, m.coluna, m.regraDe) == &c; });
        EXPECT_TRUE(comCaso || comMotivo)
            << "a regra de " << c.tabela << "." << c.coluna << " (de " << c.regraDe << ") não tem caso";
    }
}

class RegraDaLinhaTest : public ::testing::TestWithParam<CasoDaRegra> {
  protected:
    static void SetUpTestSuite() { memorial_ = new QString(memorialDasJanelas()); }
    static void TearDownTestSuite() {
        delete memorial_;
        memorial_ = nullptr;
    }
    static QString* memorial_;
    testsupport::ProgramFolder pasta;
};
QString* RegraDaLinhaTest::memorial_ = nullptr;

// The row's stored values changed to `valores`, on the rows the case names.
void gravarValores(dao::Database& banco, const transfer::Tabela& t, const CasoDaRegra& k,
                   const QList<Valor>& valores) {
    for (const Valor& v : valores) {
        const int i = posicaoDe(t, v.coluna);
        ASSERT_GE(i, 0) << v.coluna;
        const QString onde =
            k.chave ? QStringLiteral(" WHERE \"%1\" = ?").arg(QLatin1String(k.chave)) : QString();
        const std::optional<Value> valor = transfer::Valor_Campo_SQL(v.token, t.fields[i]);
        ASSERT_TRUE(valor) << v.coluna << " " << v.token.toStdString();
        dao::Params p{*valor};
        if (k.chave) p << Value(k.valorDaChave);
        banco.Execute(
            QStringLiteral("UPDATE \"%1\" SET \"%2\" = ?%3").arg(t.name, QLatin1String(v.coluna), onde), p,
            dao::dbFailOnError);
    }
}

TEST_P(RegraDaLinhaTest, TheWindowTheImportAndTheJudgeAgree) {
    const CasoDaRegra& k = GetParam();
    const Caixa* regra = regraDoCaso(k.tabela, k.coluna, k.regraDe);
    ASSERT_NE(regra, nullptr) << "nenhuma regra de " << k.tabela << "." << k.coluna << " de " << k.regraDe;
    ASSERT_FALSE(memorial_->isEmpty()) << "o memorial não foi preenchido pelas janelas";
    const QString tabela = QString::fromLatin1(k.tabela);

    // The memorial as stored before the case, in the program's folder and in a copy that exports it.
    copiarMemorial(*memorial_, pasta.databasePath());
    QTemporaryDir dirOrigem;
    copiarMemorial(*memorial_, dirOrigem.filePath(QStringLiteral("VTQ.MDB")));
    std::shared_ptr<dao::Database> origem =
        dao::Database::Open(dirOrigem.filePath(QStringLiteral("VTQ.MDB")));
    const transfer::Definicoes defs = transfer::definicoesImportacao(*origem);
    ASSERT_TRUE(defs.contains(tabela));
    const transfer::Tabela& t = *defs.constFind(tabela);
    ASSERT_NO_FATAL_FAILURE(gravarValores(*origem, t, k, k.antes));
    {
        std::shared_ptr<dao::Database> doPrograma = dao::Database::Open(pasta.databasePath());
        ASSERT_NO_FATAL_FAILURE(gravarValores(*doPrograma, t, k, k.antes));
        doPrograma->Close();
    }
    const caixas::Referencias_De referencias(*origem);
    dao::Recordset chave = origem->OpenRecordset(QStringLiteral("SELECT NMUNCP, NSEQNC FROM EMPRS"));
    ASSERT_FALSE(chave.EOF_());
    const qint32 nmuncp = qint32(chave.Fields(0).toLongLong());
    const double nseqnc = rt::CDbl(chave.Fields(1));
    chave.Close();
    const QByteArray bytes = transfer::Conteudo_Arquivo(*origem, nmuncp, nseqnc);
    const transfer::ArquivoLido lido = transfer::lerArquivo(bytes, defs);
    ASSERT_EQ(lido.veredito, transfer::ArquivoLido::Aceito)
        << "o memorial de antes: " << lido.tabela.toStdString() << "." << lido.campo.toStdString() << " "
        << lido.motivo.toStdString() << (lido.derivado ? " (derivado)" : "");

    // The row in the file.
    const QList<Value>* linha = nullptr;
    int indiceDaLinha = 0;
    for (const transfer::Secao& s : lido.secoes) {
        if (s.tabela != tabela) continue;
        for (const QList<Value>& l : s.linhas) {
            if (!k.chave || l.value(posicaoDe(t, k.chave)).toDouble() == k.valorDaChave) {
                linha = &l;
                break;
            }
            ++indiceDaLinha;
        }
    }
    ASSERT_NE(linha, nullptr) << "nenhuma linha de " << k.tabela << " com " << (k.chave ? k.chave : "");

    // The row as the case leaves it, the rule's verdict on it, and the file carrying it.
    QHash<QString, Value> valores;
    QByteArray comOsValores = bytes;
    for (const Valor& v : k.depois) {
        const int i = posicaoDe(t, v.coluna);
        ASSERT_GE(i, 0) << v.coluna;
        const std::optional<Value> valor = transfer::Valor_Campo_SQL(v.token, t.fields[i]);
        ASSERT_TRUE(valor) << v.coluna << " " << v.token.toStdString();
        valores.insert(QString::fromLatin1(v.coluna).toUpper(), *valor);
        comOsValores = comOValor(comOsValores, defs, tabela, indiceDaLinha, v.coluna, v.token);
    }
    const derivados::Campo campo = campoComValores(t, *linha, valores, lido, defs);
    const std::optional<QString> mensagem = caixas::Conferir_Guardado(*regra, campo(regra->coluna), campo);
    ASSERT_EQ(mensagem.has_value(), k.recusa)
        << "a regra, na linha do caso: " << mensagem.value_or(QString()).toStdString();
    const QString onde = caixas::Linha(tabela, campo);
    const QString recusa = mensagem ? caixas::Recusa(*regra, onde, *mensagem) : QString();
    const QString doArquivo = mensagem ? caixas::Recusa_No_Arquivo(*regra, onde, *mensagem) : QString();
    const QString prefixo = caixas::Recusa(*regra, onde, QStringLiteral("\x01")).section(QChar(1), 0, 0);

    // ---- Through the window.
    bool daJanela = false; // the file is the one the window's save leaves
    if (k.semJanela) {
        std::cout << "[ nota     ] só o arquivo e o juiz julgam a regra: " << k.semJanela << "\n";
    } else {
        SCOPED_TRACE("na janela");
        // The box the window is found by: the first one typed that its declarations name.
        const Caixa* caixa = nullptr;
        for (const Tecla& tecla : k.teclas)
            for (const Caixa& c : caixas::Todas())
                if (!caixa && qstrcmp(c.controle, tecla.controle) == 0 &&
                    qstrcmp(c.janela, regra->janela) == 0)
                    caixa = &c;
        ASSERT_NE(caixa, nullptr) << "nenhuma caixa declarada entre as digitadas";
        F1_TelaPrincipal* menu = nullptr;
        const auto abrir = [&] {
            rt::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
            resetGlobals();
            registerAllForms();
            menu = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
            menu->Show();
            QApplication::processEvents();
        };
        const auto fechar = [&] {
            ui::Forms::unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            resetGlobals();
            rt::setNow(QDateTime());
            menu = nullptr;
        };
        const auto daLinha = [&](ui::Form* f) {
            if (!k.controleDaChave) return true;
            QWidget* w = f->findChild<QWidget*>(QLatin1String(k.controleDaChave));
            return w && Numero_Decimal(textoDe(w)) == std::optional<double>(k.valorDaChave);
        };
        abrir();
        QStringList antes;
        for (const Valor& v : k.depois)
            antes << valoresDaColuna(*menu->mBanco, k.tabela, v.coluna);
        transfertest::CaixasDaRegravacao vistas;
        const NaJanela r = digitarNaJanela(
            *menu, *caixa, nullptr, vistas,
            [&](ui::Form* f) {
                for (const Tecla& tecla : k.teclas)
                    digitarEm(f, tecla.controle, tecla.texto);
            },
            daLinha);
        QStringList depois;
        for (const Valor& v : k.depois)
            depois << valoresDaColuna(*menu->mBanco, k.tabela, v.coluna);
        EXPECT_TRUE(r.alcancada) << "nenhuma janela \"" << regra->janela << "\" do caminho mostra a linha: "
                                 << r.caminho.join(QStringLiteral(" > ")).toStdString();
        const std::string disse = r.caixas.join(QStringLiteral(" / ")).toStdString();
        if (r.alcancada && mensagem) {
            EXPECT_TRUE(r.caixas.contains(*mensagem))
                << "devia dizer: " << mensagem->toStdString() << "\ndisse: " << disse;
            EXPECT_EQ(depois.join(QLatin1Char(' ')).toStdString(), antes.join(QLatin1Char(' ')).toStdString())
                << "um valor recusado foi gravado";
            // The focus in the box the rule names, where the window has one for its column.
            for (const Caixa* d : daMesmaColuna(*regra)) {
                if (!*d->controle || !controleVisivel(ui::Forms::activeChild(), d->controle)) continue;
                QWidget* w = r.foco;
                while (w && w->objectName() != QLatin1String(d->controle))
                    w = w->parentWidget();
                EXPECT_NE(w, nullptr)
                    << "o foco não está em " << d->controle << " mas em "
                    << (r.foco ? r.foco->objectName().toStdString() : std::string("nenhum"));
                break;
            }
        } else if (r.alcancada) {
            EXPECT_FALSE(recusou(r.caixas)) << disse;
            EXPECT_NE(depois.join(QLatin1Char(' ')).toStdString(), antes.join(QLatin1Char(' ')).toStdString())
                << "nada foi gravado";
            // The memorial the window stored, with what it derives from the row: its own file is
            // what the import and the judge read.
            comOsValores = transfer::Conteudo_Arquivo(*menu->mBanco, nmuncp, nseqnc);
            daJanela = true;
        }
        fechar();
        if (daJanela) {
            // Opened again, the window shows what was typed, and its unchanged "OK" stores the
            // same bytes.
            SCOPED_TRACE("aberta de novo");
            abrir();
            QStringList gravados;
            for (const Valor& v : k.depois)
                gravados << valoresDaColuna(*menu->mBanco, k.tabela, v.coluna);
            QStringList mostrados, digitados;
            transfertest::CaixasDaRegravacao vistas;
            const NaJanela r = digitarNaJanela(
                *menu, *caixa, nullptr, vistas,
                [&](ui::Form* f) {
                    for (const Tecla& tecla : k.teclas) {
                        if (!tecla.texto) continue;
                        QWidget* w = controleVisivel(f, tecla.controle);
                        mostrados << QStringLiteral("%1=%2").arg(QLatin1String(tecla.controle),
                                                                 w ? textoDe(w) : QString());
                        digitados << QStringLiteral("%1=%2").arg(QLatin1String(tecla.controle), *tecla.texto);
                    }
                },
                daLinha);
            EXPECT_TRUE(r.alcancada);
            EXPECT_EQ(mostrados.join(QLatin1Char(' ')).toStdString(),
                      digitados.join(QLatin1Char(' ')).toStdString());
            EXPECT_FALSE(recusou(r.caixas)) << r.caixas.join(QStringLiteral(" / ")).toStdString();
            QStringList depoisDoOk;
            for (const Valor& v : k.depois)
                depoisDoOk << valoresDaColuna(*menu->mBanco, k.tabela, v.coluna);
            EXPECT_EQ(depoisDoOk.join(QLatin1Char(' ')).toStdString(),
                      gravados.join(QLatin1Char(' ')).toStdString());
            fechar();
        }
    }

    // ---- Through the import.
    {
        SCOPED_TRACE("na importação");
        const transfer::ArquivoLido a = transfer::lerArquivo(comOsValores, defs);
        const std::string porque =
            a.tabela.toStdString() + "." + a.campo.toStdString() + " " + a.motivo.toStdString();
        if (mensagem) {
            EXPECT_EQ(a.veredito, transfer::ArquivoLido::NaoAceito)
                << porque << (a.derivado ? " (derivado)" : "");
            EXPECT_EQ(a.motivo.toStdString(), doArquivo.toStdString()) << porque;
        } else {
            EXPECT_EQ(a.veredito, transfer::ArquivoLido::Aceito) << porque;
            // The row stored as the case says.
            for (const transfer::Secao& s : a.secoes) {
                if (s.tabela != tabela) continue;
                for (const QList<Value>& l : s.linhas) {
                    if (k.chave && l.value(posicaoDe(t, k.chave)).toDouble() != k.valorDaChave) continue;
                    for (const Valor& v : k.depois) {
                        const Value gravado = l.value(posicaoDe(t, v.coluna));
                        const Value esperado = valores.value(QString::fromLatin1(v.coluna).toUpper());
                        EXPECT_TRUE(esperado.isNumeric()
                                        ? gravado.isNumeric() && gravado.toDouble() == esperado.toDouble()
                                        : gravado.toString() == esperado.toString())
                            << v.coluna << " gravado " << gravado.toString().toStdString();
                    }
                    break;
                }
            }
        }
    }

    // ---- The judge: the row so left stored into the imported memorial.
    {
        SCOPED_TRACE("no juiz");
        transfertest::Banco importado;
        ASSERT_NO_FATAL_FAILURE(importado.importar(daJanela ? comOsValores : bytes));
        QStringList colunas;
        QList<Value> params;
        for (const Valor& v : k.depois) {
            colunas << QStringLiteral("\"%1\" = ?").arg(QLatin1String(v.coluna));
            params << valores.value(QString::fromLatin1(v.coluna).toUpper());
        }
        QStringList condicoes;
        QList<int> chaves = t.primaria;
        if (chaves.isEmpty()) chaves = {posicaoDe(t, "NMUNCP"), posicaoDe(t, "NSEQNC")};
        for (int i : chaves) {
            condicoes << QStringLiteral("\"%1\" = ?").arg(t.fields[i].name);
            params << linha->value(i);
        }
        if (!daJanela)
            importado.db->Execute(
                QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3")
                    .arg(tabela, colunas.join(QStringLiteral(", ")), condicoes.join(QStringLiteral(" AND "))),
                params, dao::dbFailOnError);
        QStringList daRegra;
        const QStringList lacunas = Lacunas_Memorial(*importado.db, nmuncp, nseqnc);
        for (const QString& l : lacunas)
            if (l.startsWith(prefixo)) daRegra << l;
        EXPECT_EQ(daRegra.join(QLatin1Char('\n')).toStdString(), recusa.toStdString())
            << "o juiz disse: " << lacunas.join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Caixas, RegraDaLinhaTest, ::testing::ValuesIn(casosDasRegras()),
                         [](const ::testing::TestParamInfo<CasoDaRegra>& info) { return info.param.nome; });

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CaixasTest);
INSTANTIATE_TEST_SUITE_P(Caixas, CaixasTest, ::testing::ValuesIn(todosOsCasos()),
                         [](const ::testing::TestParamInfo<Caso>& info) { return info.param.nome; });

} // namespace
