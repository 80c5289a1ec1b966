// A list box filled one entry at a time (AddItem, then ItemData) and the same list filled in one
// go (AddItems) are one list: the same entries in the same order, the same item data, NewIndex,
// selection, and the same events before and after, under the user's gestures too. Sorted lists
// follow the Portuguese collation, letter case ignored, whatever the texts.
#include "platform/controls.h"
#include "platform/dao.h"

#include <QApplication>
#include <QCollator>
#include <QLocale>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(", ").toStdString() << '}';
}

using namespace ui;

namespace {

// What a list shows and says: its entries with their data, NewIndex, the selection, and the log
// of its events (each Click with the entry selected at the time, each key event).
struct Registro {
    QStringList eventos;
    void ligar(ListBox* l) {
        QObject::connect(l, &ListBox::Click, l, [this, l] { eventos << "Click " + l->Text(); });
        QObject::connect(l, &ListBox::KeyDown, l, [this](int& k, int) { eventos << QString("KeyDown %1").arg(k); });
        QObject::connect(l, &ListBox::KeyPress, l, [this](int& k) { eventos << QString("KeyPress %1").arg(k); });
        QObject::connect(l, &ListBox::KeyUp, l, [this](int& k, int) { eventos << QString("KeyUp %1").arg(k); });
        QObject::connect(l, &ListBox::DblClick, l, [this] { eventos << "DblClick"; });
    }
};

QStringList estado(const ListBox& l) {
    QStringList s;
    for (int i = 0; i < l.ListCount(); ++i)
        s << QString("%1=%2%3").arg(l.List(i)).arg(l.ItemData(i)).arg(l.Selected(i) ? " *" : "");
    s << QString("NewIndex %1, ListIndex %2, Text %3").arg(l.NewIndex()).arg(l.ListIndex()).arg(l.Text());
    return s;
}

// Texts as dictionaries have them: ties but for case or accents, accents first and inside,
// signs, digits, equal beginnings; letters outside Latin-1 and ones that are no base letter with
// an accent (ß, æ, ø).
const QStringList kAcentos = {"Óleo",  "carvão", "Bagaço", "água",  "Agua", "ÁGUA",    "agua", "óleo",
                              "10 kg", "(a)",    "b",      "B",     "",     "Água",    "oleo", "Óleos",
                              "Ölfa",  "Açúcar", "acucar", "a-b",   "a b",  "ab",      "a.b",  "Ñandu",
                              "Zinco", "zinco",  "Éter",   "eter",  "1",    "Straße",  "Ωmega", "æter",
                              "øre",   "Ärger",  "ação",   "acao",  "Ação", "~til",    "#1",   "Ômega"};

// A dictionary of a few thousand entries in the order the database returns them, ties included.
QStringList dicionario(int n) {
    QStringList t;
    for (int i = 0; i < n; ++i)
        t << kAcentos.at((i * 7) % kAcentos.size()) + QString(" %1").arg((i * 7919) % 50);
    return t;
}

} // namespace

TEST(ListFill, OneByOneAndInOneGoGiveTheSameListAndTheSameEvents) {
    struct Caso {
        const char* nome;
        bool ordenada;
        QStringList antes; // entries already in the list
        int escolhida;     // the entry chosen before the fill (-1 none)
        QStringList lote;
    };
    QStringList ordenadoDoBanco = dicionario(300);
    QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(ordenadoDoBanco.begin(), ordenadoDoBanco.end(),
                     [&c](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
    const Caso casos[] = {
        {"SortedIntoAnEmptyList", true, {}, -1, kAcentos},
        {"SortedAmongEntriesAlreadyThereWithOneChosen", true, {"agua", "Bagaço", "zinco", "Óleo", "10 kg"}, 1, kAcentos},
        {"SortedAllAfterTheEntriesThere", true, {"(a)", "a"}, 1, {"z", "b", "Z", "B", "ç"}},
        {"SortedABigDictionary", true, {}, -1, dicionario(3000)},
        {"SortedABigDictionaryAmongEntriesThere", true, {"Água 7", "Zinco 3", "ação", "Ωmega"}, 2, dicionario(3000)},
        {"SortedAlreadyInTheDatabasesOrder", true, {}, -1, ordenadoDoBanco},
        {"UnsortedAtTheEnd", false, {"z", "a"}, 0, kAcentos},
        {"UnsortedABigDictionary", false, {}, -1, dicionario(3000)},
    };
    for (const Caso& k : casos) {
        QWidget janela;
        janela.resize(600, 400);
        auto* umAUm = new ListBox(&janela, "umAUm");
        auto* lote = new ListBox(&janela, "lote");
        umAUm->setGeometry(0, 0, 280, 300);
        lote->setGeometry(300, 0, 280, 300);
        Registro regUmAUm, regLote;
        regUmAUm.ligar(umAUm);
        regLote.ligar(lote);
        for (ListBox* l : {umAUm, lote}) {
            l->setSorted(k.ordenada);
            for (const QString& t : k.antes)
                l->setItemData(l->AddItem(t), -1);
            if (k.escolhida >= 0) l->setListIndex(k.escolhida);
        }
        QList<ListEntry> entradas;
        for (int i = 0; i < k.lote.size(); ++i) {
            entradas.append({k.lote.at(i), 100 + i});
            umAUm->AddItem(k.lote.at(i));
            umAUm->setItemData(umAUm->NewIndex(), 100 + i);
        }
        lote->AddItems(entradas);
        EXPECT_EQ(estado(*lote), estado(*umAUm)) << k.nome;
        EXPECT_EQ(regLote.eventos, regUmAUm.eventos) << k.nome << ": the fill runs no Click";

        // The user's gestures meet the same list: keys, the type-ahead, a click, a double click.
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        for (ListBox* l : {umAUm, lote}) {
            l->setFocus();
            QTest::keyClick(l, Qt::Key_Down);
            QTest::keyClick(l, Qt::Key_End);
            QTest::keyClicks(l, "ag");
            QTest::keyClick(l, Qt::Key_PageUp);
            const int linha = std::min(2, l->ListCount() - 1);
            if (linha >= 0) {
                const QPoint em = l->visualItemRect(l->item(linha)).center();
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, em);
            }
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(5, l->viewport()->height() - 2));
            l->setTopIndex(l->ListCount() / 2);
            l->setListIndex(l->ListCount() - 1);
        }
        EXPECT_EQ(estado(*lote), estado(*umAUm)) << k.nome << " after the gestures";
        EXPECT_EQ(regLote.eventos, regUmAUm.eventos) << k.nome << " after the gestures";
        EXPECT_EQ(lote->TopIndex(), umAUm->TopIndex()) << k.nome;
    }
}

// A sorted list orders its entries as the Portuguese collator does (letter case ignored), equal
// entries in the order they came, one by one and in one go alike: texts of every kind, and the
// entries that sort equal to an entry's neighbours.
TEST(ListFill, SortedListsFollowTheCollatorWhateverTheTexts) {
    QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList textos = kAcentos;
    // Every pair of the signs, digits and letters the lists meet, with and without an accent.
    const QString simbolos = QStringLiteral(" !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~ÀÁÂÃÇÉÊÍÓÔÕÚÜàáâãçéêíóôõúüßæø€Ω");
    for (const QChar a : simbolos)
        for (const QChar b : {QChar('a'), QChar('B'), QChar(' '), QChar('-'), QChar('1'), QChar(0xE1)})
            textos << QString(a) + b << QString(b) + a;
    QStringList esperado = textos;
    std::stable_sort(esperado.begin(), esperado.end(), [&c](const QString& a, const QString& b) { return c.compare(a, b) < 0; });

    ListBox umAUm, lote;
    umAUm.setSorted(true);
    lote.setSorted(true);
    QList<ListEntry> entradas;
    for (const QString& t : textos) {
        umAUm.AddItem(t);
        entradas.append({t, 0});
    }
    lote.AddItems(entradas);
    QStringList obtidoUmAUm, obtidoLote;
    for (int i = 0; i < lote.ListCount(); ++i) {
        obtidoUmAUm << umAUm.List(i);
        obtidoLote << lote.List(i);
    }
    EXPECT_EQ(obtidoLote, esperado);
    EXPECT_EQ(obtidoUmAUm, esperado);

    // Sorting a list filled unsorted gives the same order.
    ListBox depois;
    for (const QString& t : textos)
        depois.AddItem(t);
    depois.setSorted(true);
    QStringList obtidoDepois;
    for (int i = 0; i < depois.ListCount(); ++i)
        obtidoDepois << depois.List(i);
    EXPECT_EQ(obtidoDepois, esperado);
}

// Texts read from the database as UTF-8 go into a list as QString::fromUtf8 reads them: plain
// and accented text, every length around the eight-byte steps, and what the plain decoding leaves
// to Qt's (a byte order mark, malformed, overlong and truncated sequences, surrogates,
// noncharacters, characters beyond the Basic Multilingual Plane).
TEST(ListFill, TextsGivenAsUtf8ReadAsQStringReadsThem) {
    QList<QByteArray> textos = {"", "a", "Caldeira a óleo nº 2", "ÁGUA", "\xEF\xBB\xBF" "abc", "ab\xEF\xBB\xBF",
                                "a\xC3", "a\xC3(", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xEF\xBF\xBE",
                                "\xEF\xB7\x90", "\xF0\x9D\x92\x9C", "x\xF4\x90\x80\x80", "\xFF", "\x80", "€ 10"};
    for (int n = 0; n < 20; ++n)
        textos << QByteArray(n, 'x') + "ç" + QByteArray(n, 'y');
    // Random byte strings over the bytes that matter.
    const unsigned char bytes[] = {'a', 'Z', ' ', 0x00, 0x7F, 0x80, 0xBF, 0xC2, 0xC3, 0xDF, 0xE0, 0xE2,
                                   0xED, 0xEF, 0xBB, 0xB7, 0xA0, 0xF0, 0xF4, 0x90, 0xFF, 0xA9, 0xAA};
    quint32 h = 1;
    for (int k = 0; k < 3000; ++k) {
        QByteArray t;
        for (int n = int(h % 13); n > 0; --n) {
            h = h * 1103515245u + 12345u;
            t += char(bytes[(h >> 16) % sizeof bytes]);
        }
        h = h * 1103515245u + 12345u;
        textos << t;
    }
    EntryBatch lote;
    for (const QByteArray& t : textos)
        lote.appendUtf8(t, t.size());
    ASSERT_EQ(lote.size(), textos.size());
    for (qsizetype i = 0; i < textos.size(); ++i) {
        ASSERT_EQ(lote.text(i).toString(), QString::fromUtf8(textos.at(i))) << textos.at(i).toHex().toStdString();
        ASSERT_EQ(lote.data(i), textos.at(i).size());
    }
}

// A list long enough to be sorted in parts at once is in the order one sort would give: sorted
// lists as the collator orders them, into an empty list and among entries there, and the
// database's PTBR order, equal texts always in the order they came.
TEST(ListFill, LongListsSortedInPartsAreInTheOrderOfOneSort) {
    QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList textos = dicionario(30000);
    for (int i = 0; i < textos.size(); i += 7)
        textos[i] = QStringLiteral("Ωmega %1").arg(i % 11); // texts only the collator orders
    QList<ListEntry> entradas;
    for (int i = 0; i < textos.size(); ++i)
        entradas.append({textos.at(i), i});
    const auto comoLista = [](const ListBox& l) {
        QStringList s;
        for (int i = 0; i < l.ListCount(); ++i)
            s << QString("%1=%2").arg(l.List(i)).arg(l.ItemData(i));
        return s;
    };
    const auto ordenar = [](QList<ListEntry> e, const std::function<bool(const QString&, const QString&)>& antes) {
        std::stable_sort(e.begin(), e.end(), [&](const ListEntry& a, const ListEntry& b) { return antes(a.text, b.text); });
        QStringList s;
        for (const ListEntry& x : e)
            s << QString("%1=%2").arg(x.text).arg(x.data);
        return s;
    };
    const auto peloColador = [&c](const QString& a, const QString& b) { return c.compare(a, b) < 0; };

    ListBox vazia;
    vazia.setSorted(true);
    vazia.AddItems(EntryBatch(entradas));
    EXPECT_EQ(comoLista(vazia), ordenar(entradas, peloColador));

    ListBox comEntradas;
    comEntradas.setSorted(true);
    const QList<ListEntry> antes = {{"Água 7", -1}, {"Ωmega 3", -2}, {"zinco 49", -3}, {"", -4}};
    for (const ListEntry& e : antes)
        comEntradas.setItemData(comEntradas.AddItem(e.text), int(e.data));
    comEntradas.AddItems(EntryBatch(entradas));
    EXPECT_EQ(comoLista(comEntradas), ordenar(antes + entradas, peloColador));

    EntryBatch doBanco(entradas);
    sortAsPtbr(doBanco);
    ListBox naOrdemDoBanco;
    naOrdemDoBanco.AddItems(std::move(doBanco));
    QList<ListEntry> lista = entradas;
    sortAsPtbr(lista);
    const QStringList esperado = ordenar(entradas, [](const QString& a, const QString& b) {
        return dao::PtbrSortKey(a) < dao::PtbrSortKey(b);
    });
    EXPECT_EQ(comoLista(naOrdemDoBanco), esperado);
    EXPECT_EQ(ordenar(lista, [](const QString&, const QString&) { return false; }), esperado);
}
