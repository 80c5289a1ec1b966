// A list box filled one entry at a time (AddItem, then ItemData) and the same list filled in one
// go (AddItems) are one list: the same entries in the same order, the same item data, NewIndex,
// selection, and the same events before and after, under the user's gestures too. Sorted lists
// follow the Portuguese collation, letter case ignored, whatever the texts.
#include "platform/controls.h"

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
