// The window controls: legacy click rules, the list grid, key filters, the masked box, the
// focus guard and the file lists.
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/filelists.h"
#include "platform/flexgrid.h"
#include "platform/focusguard.h"
#include "platform/form.h"
#include "platform/htmlview.h"
#include "platform/maskedit.h"
#include "platform/msgbox.h"
#include "platform/nestedloop.h"
#include "platform/printserver.h"
#include "platform/runtime.h"
#include "platform/twips.h"
#include "tests/support/events.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/outro_programa.h"
#include "tests/support/text_entry.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

// Readable failures for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(", ").toStdString() << '}';
}

using namespace ui;

namespace {

// The legacy error number an action raises (0 when it raises none).
long errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const rt::RuntimeError& e) {
        return e.number;
    }
    return 0;
}

// A shown, active top-level window for tests that need focus or real input events.
struct Window {
    QWidget w;
    Window() { w.resize(600, 400); }
    void activate() {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

// A double click as the window system delivers it: press, release, press, release. (QTest's
// double click on a widget sends the last press alone and leaves the button down for every
// later simulated mouse event of the process.)
void doubleClick(QWidget* w, QPoint at) {
    QTest::mouseDClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), at));
}

// Runs `act` on the box as soon as it is shown (the real dialogs: no handler installed).
void onBox(const std::function<void(QWidget*)>& act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(box);
    });
    timer->start();
}

template <class T> int* countClicks(T* control) {
    auto* n = new int(0);
    QObject::connect(control, &T::Click, control, [n] { ++*n; });
    QObject::connect(control, &QObject::destroyed, [n] { delete n; });
    return n;
}

} // namespace

// ---------------------------------------------------------------- twips

TEST(Twips, ConvertsAtFifteenTwipsPerPixel) {
    struct Case {
        int twips;
        int px;
    };
    for (const Case& c : {Case{0, 0}, Case{15, 1}, Case{7, 0}, Case{8, 1}, Case{-15, -1}, Case{240, 16},
                          Case{10875, 725}, Case{920, 61}}) {
        EXPECT_EQ(twipsToPx(c.twips), c.px) << c.twips;
    }
    QWidget parent;
    auto* w = new QWidget(&parent);
    setTwipsGeometry(w, 255, 555, 10875, 5535);
    EXPECT_EQ(w->geometry(), QRect(17, 37, 725, 369));
    EXPECT_EQ(twipsGeometry(w), QRect(255, 555, 10875, 5535));
    setTwipsTop(w, -15);
    EXPECT_EQ(twipsTop(w), -15);
}

// ---------------------------------------------------------------- click rules

// Each case sets values from code and counts the Click events the control ran.
TEST(ClickRules, RunWhenTheValueChangesAlsoFromCode) {
    struct Case {
        const char* name;
        std::function<int(QWidget*)> run; // returns the clicks counted
        int clicks;
    };
    const std::vector<Case> cases = {
        {"check box ticked",
         [](QWidget* p) {
             auto* c = new CheckBox(p);
             auto* n = countClicks(c);
             c->setValue(1);
             return *n;
         },
         1},
        {"check box set to its value",
         [](QWidget* p) {
             auto* c = new CheckBox(p);
             auto* n = countClicks(c);
             c->setValue(0);
             return *n;
         },
         0},
        {"check box ticked, unticked, greyed",
         [](QWidget* p) {
             auto* c = new CheckBox(p);
             auto* n = countClicks(c);
             c->setValue(1);
             c->setValue(1);
             c->setValue(0);
             c->setValue(2);
             return *n;
         },
         3},
        {"option selected twice",
         [](QWidget* p) {
             auto* o = new OptionButton(p);
             auto* n = countClicks(o);
             o->setValue(true);
             o->setValue(true);
             return *n;
         },
         1},
        {"option cleared",
         [](QWidget* p) {
             auto* o = new OptionButton(p);
             o->setValue(true);
             auto* n = countClicks(o);
             o->setValue(false);
             return *n;
         },
         0},
        {"list index set, repeated, cleared",
         [](QWidget* p) {
             auto* l = new ListBox(p);
             l->AddItem("a");
             l->AddItem("b");
             auto* n = countClicks(l);
             l->setListIndex(1);
             l->setListIndex(1);
             l->setListIndex(-1);
             return *n;
         },
         2},
        {"list structure changes",
         [](QWidget* p) {
             auto* l = new ListBox(p);
             auto* n = countClicks(l);
             l->AddItem("a");
             l->AddItem("b");
             l->setListIndex(0);
             l->RemoveItem(0);
             l->AddItem("c", 0);
             l->Clear();
             return *n;
         },
         1},
        {"combo list: adding selects nothing, index and text select",
         [](QWidget* p) {
             auto* c = new ComboBox(p, "c", vbComboDropdownList);
             auto* n = countClicks(c);
             c->AddItem("a");
             c->AddItem("b");
             if (c->ListIndex() != -1) return -1;
             c->setListIndex(0);
             c->setText("B");
             c->setText("b");
             return *n;
         },
         2},
        {"editable combo: typed over, same index again",
         [](QWidget* p) {
             auto* c = new ComboBox(p, "c", vbComboDropdown);
             c->AddItem("a");
             c->setListIndex(0);
             auto* n = countClicks(c);
             c->setText("ab"); // typed over: no entry selected, no Click
             if (c->ListIndex() != -1) return -1;
             c->setListIndex(0);
             return *n;
         },
         1},
    };
    for (const Case& c : cases) {
        QWidget parent;
        EXPECT_EQ(c.run(&parent), c.clicks) << c.name;
    }
}

TEST(ClickRules, HandlersRunAtOnceAndChainBeforeTheSetterGoesOn) {
    QWidget parent;
    auto* renewal = new OptionButton(&parent, "optRenov");
    auto* other = new OptionButton(&parent, "optOutra");
    auto* frame = new Frame(&parent, "framefinld");
    auto* expansion = new CheckBox(frame, "chkamplc");
    QStringList log;
    QObject::connect(expansion, &CheckBox::Click,
                     [&] { log << QStringLiteral("amplc=%1").arg(expansion->Value()); });
    QObject::connect(renewal, &OptionButton::Click, [&] {
        log << "renewal:start";
        expansion->setValue(0); // the box's own handler runs here, before the next line
        log << "renewal:end";
    });
    expansion->setValue(1);
    other->setValue(true);
    renewal->setValue(true);
    EXPECT_EQ(log, QStringList({"amplc=1", "renewal:start", "amplc=0", "renewal:end"}));
    EXPECT_FALSE(other->Value()) << "selecting clears the other option of the same parent";
    renewal->setValue(true);
    EXPECT_EQ(log.size(), 4) << "selecting the selected option runs nothing";
}

TEST(ClickRules, OptionButtonsExcludeEachOtherPerContainerAndByUserClick) {
    Window win;
    auto* f1 = new Frame(&win.w, "f1");
    auto* f2 = new Frame(&win.w, "f2");
    setTwipsGeometry(f1, 0, 0, 3000, 1500);
    setTwipsGeometry(f2, 3000, 0, 3000, 1500);
    auto* s1 = new OptionButton(f1, "s1", "Sim");
    auto* n1 = new OptionButton(f1, "n1", "Não");
    auto* s2 = new OptionButton(f2, "s2", "Sim");
    setTwipsGeometry(s1, 100, 300, 1200, 300);
    setTwipsGeometry(n1, 100, 700, 1200, 300);
    setTwipsGeometry(s2, 100, 300, 1200, 300);
    win.activate();
    s2->setValue(true);
    s1->setValue(true);
    const int* clicksN1 = countClicks(n1);
    QTest::mouseClick(n1, Qt::LeftButton);
    EXPECT_TRUE(n1->Value());
    EXPECT_FALSE(s1->Value());
    EXPECT_TRUE(s2->Value()) << "another frame is another group";
    QTest::mouseClick(n1, Qt::LeftButton);
    EXPECT_TRUE(n1->Value()) << "clicking the selected option keeps it selected";
    EXPECT_EQ(*clicksN1, 1);
}

// An option's Click tells the user's own choice (mouse, Space, arrow key) from a value set by code.
TEST(ClickRules, OptionClickKnowsWhetherTheUserChose) {
    Window win;
    auto* s = new OptionButton(&win.w, "s", "Sim");
    auto* n = new OptionButton(&win.w, "n", "Não");
    setTwipsGeometry(s, 100, 300, 1200, 300);
    setTwipsGeometry(n, 100, 700, 1200, 300);
    win.activate();
    QList<bool> escolhas;
    for (OptionButton* o : {s, n})
        QObject::connect(o, &OptionButton::Click, [&escolhas, o] { escolhas << o->ChosenByUser(); });
    n->setValue(true);
    QTest::mouseClick(s, Qt::LeftButton);
    n->setFocus();
    QTest::keyClick(n, Qt::Key_Space);
    QTest::keyClick(n, Qt::Key_Up);
    EXPECT_EQ(escolhas, QList<bool>({false, true, true, true}));
    EXPECT_TRUE(s->Value());
    EXPECT_FALSE(s->ChosenByUser()) << "only while its Click runs";
}

TEST(Lists, SortedListPlacesEntriesAlphabeticallyAndNewIndexFollows) {
    ListBox l;
    l.setSorted(true);
    for (const char* s : {"Óleo", "carvão", "Bagaço", "água"}) {
        l.AddItem(QString::fromUtf8(s));
        l.setItemData(l.NewIndex(), l.NewIndex() == 0 ? 1 : 0);
    }
    QStringList order;
    for (int i = 0; i < l.ListCount(); ++i)
        order << l.List(i);
    EXPECT_EQ(order, QStringList({"água", "Bagaço", "carvão", "Óleo"}));
    EXPECT_EQ(l.List(9), QString());
    EXPECT_EQ(errorOf([&] { l.setListIndex(4); }), 380);
    EXPECT_EQ(errorOf([&] { l.ItemData(4); }), 381);
    ComboBox c(nullptr, "c", vbComboDropdownList);
    c.AddItem("a");
    EXPECT_EQ(errorOf([&] { c.setText("z"); }), 383);
}

// A batch of entries lands as AddItem then ItemData for each in turn would place them: the same
// order (equal texts in the order they came, after the entries already there), the same data,
// NewIndex on the last one; the chosen entry stays chosen, and no Click runs.
TEST(Lists, AddItemsPlacesEntriesAsAddingThemOneByOne) {
    struct Caso {
        const char* nome;
        bool ordenada;
        QStringList antes; // entries already in the list
        int escolhida;     // the entry chosen before the batch (-1 none)
        QStringList lote;
    };
    const QStringList acentos = {"Óleo", "carvão", "Bagaço", "água", "Agua", "ÁGUA", "agua",
                                 "óleo", "10 kg",  "(a)",    "b",    "B",    "",     "Água"};
    const Caso casos[] = {
        {"SortedIntoAnEmptyList", true, {}, -1, acentos},
        {"SortedAmongEntriesAlreadyThere", true, {"agua", "Bagaço", "zinco", "Óleo"}, 1, acentos},
        {"SortedAllBeforeOrAllAfter", true, {"m", "n"}, 0, {"z", "a", "Z", "A"}},
        {"UnsortedAtTheEnd", false, {"z", "a"}, 0, acentos},
        {"AnEmptyBatch", true, {"a", "b"}, 1, {}},
    };
    for (const Caso& c : casos) {
        ListBox umAUm, lote;
        QList<ListEntry> entradas;
        for (ListBox* l : {&umAUm, &lote}) {
            l->setSorted(c.ordenada);
            for (const QString& t : c.antes)
                l->setItemData(l->AddItem(t), -1);
            if (c.escolhida >= 0) l->setListIndex(c.escolhida);
        }
        for (int i = 0; i < c.lote.size(); ++i) {
            entradas.append({c.lote.at(i), 100 + i});
            umAUm.setItemData(umAUm.AddItem(c.lote.at(i)), 100 + i);
        }
        const int* cliques = countClicks(&lote);
        lote.AddItems(entradas);
        ASSERT_EQ(lote.ListCount(), umAUm.ListCount()) << c.nome;
        for (int i = 0; i < lote.ListCount(); ++i) {
            EXPECT_EQ(lote.List(i), umAUm.List(i)) << c.nome << " entry " << i;
            EXPECT_EQ(lote.ItemData(i), umAUm.ItemData(i)) << c.nome << " entry " << i;
        }
        EXPECT_EQ(lote.NewIndex(), umAUm.NewIndex()) << c.nome;
        EXPECT_EQ(lote.ListIndex(), umAUm.ListIndex()) << c.nome;
        EXPECT_EQ(lote.Text(), umAUm.Text()) << c.nome;
        EXPECT_EQ(*cliques, 0) << c.nome;
    }
}

TEST(Lists, RemovingTheSelectedEntryLeavesNoneSelectedWithoutClick) {
    QWidget parent;
    auto* l = new ListBox(&parent);
    auto* c = new ComboBox(&parent, "c", vbComboDropdownList);
    for (const char* s : {"a", "b", "c"}) {
        l->AddItem(s);
        c->AddItem(s);
    }
    l->setListIndex(1);
    c->setListIndex(1);
    const int* nl = countClicks(l);
    const int* nc = countClicks(c);
    l->RemoveItem(1);
    c->RemoveItem(1);
    EXPECT_EQ(l->ListIndex(), -1);
    EXPECT_EQ(c->ListIndex(), -1);
    EXPECT_EQ(c->Text(), QString());
    EXPECT_EQ(*nl + *nc, 0);
}

// A selection the user makes runs Click once, with the new entry already selected: the mouse
// (which moves the current row before the selection), the arrow keys and the type-ahead (which
// select first).
TEST(Lists, EveryUserSelectionRunsClickOnceWithTheEntrySelected) {
    struct Case {
        const char* name;
        std::function<void(ListBox*)> select; // from "alfa" to "gama"
        QStringList clicks;                   // the entry selected at each Click
    };
    const auto clickOn = [](ListBox* l, int row, bool twice) {
        const QPoint at = l->visualItemRect(l->item(row)).center();
        if (twice)
            doubleClick(l->viewport(), at);
        else
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    };
    const std::vector<Case> cases = {
        {"click", [&](ListBox* l) { clickOn(l, 2, false); }, {"gama"}},
        {"double click", [&](ListBox* l) { clickOn(l, 2, true); }, {"gama"}},
        {"arrow keys",
         [](ListBox* l) {
             QTest::keyClick(l, Qt::Key_Down);
             QTest::keyClick(l, Qt::Key_Down);
         },
         {"beta", "gama"}},
        {"type-ahead", [](ListBox* l) { QTest::keyClicks(l, "ga"); }, {"gama"}},
    };
    for (const Case& c : cases) {
        Window win;
        auto* l = new ListBox(&win.w, "lst");
        setTwipsGeometry(l, 0, 0, 3000, 2000);
        for (const char* s : {"alfa", "beta", "gama", "delta"})
            l->AddItem(s);
        l->setListIndex(0);
        win.activate();
        l->setFocus();
        QStringList seen;
        QObject::connect(l, &ListBox::Click, [&] { seen << l->Text(); });
        c.select(l);
        EXPECT_EQ(l->ListIndex(), 2) << c.name;
        EXPECT_EQ(seen, c.clicks) << c.name << " (\"\" = a Click with nothing selected)";
    }
}

// A double click raises DblClick once, with the entry it falls on selected (also to the right of
// the entry's text, which the entry's row spans); one on the blank area below the last entry falls
// on no entry: it raises nothing and the entry chosen stays.
TEST(Lists, ADoubleClickRaisesDblClickOnlyOnAnEntry) {
    const struct {
        const char* name;
        int row; // the entry double-clicked; -1 the blank area below the last one
        bool rightOfText;
        QStringList events;
    } cases[] = {
        {"another entry", 2, false, {"Click gama", "DblClick gama"}},
        {"the chosen entry", 0, false, {"DblClick alfa"}},
        {"right of an entry's text", 1, true, {"Click beta", "DblClick beta"}},
        {"below the last entry", -1, false, {}},
    };
    for (const auto& c : cases) {
        Window win;
        auto* l = new ListBox(&win.w, "lst");
        setTwipsGeometry(l, 0, 0, 3000, 2000);
        for (const char* s : {"alfa", "beta", "gama"})
            l->AddItem(s);
        l->setListIndex(0);
        win.activate();
        l->setFocus();
        QStringList events;
        QObject::connect(l, &ListBox::Click, [&] { events << "Click " + l->Text(); });
        QObject::connect(l, &ListBox::DblClick, [&] { events << "DblClick " + l->Text(); });
        QPoint at;
        if (c.row >= 0) {
            const QRect entry = l->visualItemRect(l->item(c.row));
            at = c.rightOfText ? QPoint(l->viewport()->width() - 3, entry.center().y()) : entry.center();
        } else {
            at = QPoint(10, l->visualItemRect(l->item(2)).bottom() + 10);
            ASSERT_LT(at.y(), l->viewport()->height());
        }
        doubleClick(l->viewport(), at);
        EXPECT_EQ(events.join(", ").toStdString(), c.events.join(", ").toStdString()) << c.name;
        EXPECT_EQ(l->ListIndex(), c.row >= 0 ? c.row : 0) << c.name;
    }
}

// ---------------------------------------------------------------- FlexGrid

class Grid : public ::testing::Test {
  protected:
    FlexGrid g;
    void fill(int dataRows) {
        g.setCols(3);
        g.setRows(1);
        for (int c = 0; c < 3; ++c)
            g.setTextMatrix(0, c, QStringLiteral("H%1").arg(c));
        for (int r = 1; r <= dataRows; ++r) {
            g.setRows(g.Rows() + 1);
            for (int c = 0; c < 3; ++c)
                g.setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        }
    }
};

// A fill suspends painting and puts the previous state back however it ends: normally, through
// an error in the middle, or inside a fill that had already suspended it.
TEST_F(Grid, RedrawGuardRestoresThePaintingOnEveryPath) {
    {
        RedrawGuard pintura(&g);
        fill(2);
        EXPECT_FALSE(g.Redraw());
        EXPECT_FALSE(g.updatesEnabled());
    }
    EXPECT_TRUE(g.Redraw());
    EXPECT_TRUE(g.updatesEnabled());

    EXPECT_THROW(
        {
            RedrawGuard pintura(&g);
            g.setTextMatrix(99, 0, QStringLiteral("fora")); // beyond the rows: an error
        },
        rt::RuntimeError);
    EXPECT_TRUE(g.Redraw());
    EXPECT_TRUE(g.updatesEnabled());

    g.setRedraw(false);
    {
        RedrawGuard interna(&g);
    }
    EXPECT_FALSE(g.Redraw()); // the outer fill still runs
    g.setRedraw(true);
    RedrawGuard semGrade(nullptr); // nothing to guard
}

TEST_F(Grid, RowsAndColsTruncateAndExtendKeepingTheHeadingRow) {
    fill(20);
    ASSERT_EQ(g.Rows(), 21);
    g.setRows(4);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 2), "H2");
    EXPECT_EQ(g.TextMatrix(3, 1), "3,1");
    g.setRows(6);
    EXPECT_EQ(g.TextMatrix(4, 0), QString()) << "rows added are empty";
    EXPECT_EQ(g.TextMatrix(3, 2), "3,2");
    g.setCols(2);
    g.setCols(4);
    EXPECT_EQ(g.TextMatrix(0, 1), "H1");
    EXPECT_EQ(g.TextMatrix(0, 2), QString()) << "a column added back is empty";
    g.setRows(1);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.TextMatrix(0, 0), "H0");
    EXPECT_EQ(g.Row(), 0) << "only the heading row is left";
    EXPECT_EQ(errorOf([&] { g.setRows(0); }), flexErrInvalidRow) << "the fixed row stays";
    EXPECT_EQ(errorOf([&] { g.TextMatrix(1, 0); }), 381);
}

TEST_F(Grid, RowColChangeRunsOnceWhenTheCurrentCellReallyChanges) {
    fill(5);
    int events = 0;
    QStringList order;
    QObject::connect(&g, &FlexGrid::RowColChange, [&] {
        ++events;
        order << QStringLiteral("change %1").arg(g.Row());
    });
    QObject::connect(&g, &FlexGrid::LeaveCell, [&] { order << QStringLiteral("leave %1").arg(g.Row()); });
    g.setRow(3);
    g.setRow(3);
    EXPECT_EQ(events, 1);
    g.setCol(2);
    EXPECT_EQ(events, 2);
    g.setRows(3); // row 3 is gone: the last row becomes current
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(events, 3);
    EXPECT_EQ(order.first(), "leave 1");
    EXPECT_EQ(order.at(1), "change 3");
}

TEST_F(Grid, FirstDataRowBecomesCurrentWhenRowsAreAddedToTheHeading) {
    g.setRows(1);
    EXPECT_EQ(g.Row(), 0);
    fill(2);
    EXPECT_EQ(g.Row(), 1);
    g.setRow(0); // the heading row, made current from code
    g.setRows(5);
    EXPECT_EQ(g.Row(), 0);
}

TEST_F(Grid, ColWidthInTwipsAndZeroHidesTheColumn) {
    fill(2);
    g.setColWidth(0, 9000);
    g.setColWidth(1, 0);
    EXPECT_EQ(g.columnWidth(0), 600);
    EXPECT_TRUE(g.isColumnHidden(1));
    EXPECT_EQ(g.ColWidth(1), 0);
    EXPECT_EQ(g.TextMatrix(1, 1), "1,1") << "a hidden column keeps its values";
    g.setColWidth(1, 920);
    EXPECT_FALSE(g.isColumnHidden(1));
    EXPECT_EQ(g.columnWidth(1), 61);
    EXPECT_EQ(g.ColWidth(1), 920);
}

TEST_F(Grid, AddItemRemoveItemAndRowMajorIndex) {
    fill(0);
    g.AddItem("001000005\tEmpresa\t01/02/2024");
    g.AddItem("001000006\tOutra");
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, 1), "Empresa");
    EXPECT_EQ(g.TextMatrix(2, 2), QString());
    g.setRow(2);
    g.setColSel(g.Cols() - 1);
    const int index = g.RowSel() * g.Cols();
    EXPECT_EQ(g.TextArray(index), "001000006");
    EXPECT_EQ(g.TextArray(index + 1), "Outra");
    g.RemoveItem(1);
    EXPECT_EQ(g.TextMatrix(1, 0), "001000006");
    EXPECT_EQ(errorOf([&] { g.RemoveItem(1); }), flexErrRemoveLastRow);
    g.Clear();
    EXPECT_EQ(g.TextMatrix(0, 0), QString()) << "Clear empties the headings too";
    EXPECT_EQ(g.Rows(), 2);
}

TEST_F(Grid, SelectionByRowCoversTheWholeRow) {
    fill(3);
    g.setSelectionMode(flexSelectionByRow);
    g.setRow(2);
    const QModelIndexList sel = g.selectionModel()->selectedIndexes();
    ASSERT_EQ(sel.size(), 3);
    for (const QModelIndex& i : sel)
        EXPECT_EQ(i.row() + g.FixedRows(), 2);
    g.setRow(0); // heading row current: nothing highlighted
    EXPECT_TRUE(g.selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(Grid, FixedColumnAndSwitchingFixedRowsKeepTheTexts) {
    fill(2);
    g.setFixedCols(1);
    EXPECT_EQ(g.TextMatrix(1, 0), "1,0");
    EXPECT_EQ(g.verticalHeaderItem(0)->text(), "1,0") << "column 0 is the fixed column";
    EXPECT_EQ(g.Col(), 1);
    g.setFixedRows(0);
    g.setFixedCols(0);
    EXPECT_EQ(g.TextMatrix(0, 0), "H0");
    EXPECT_EQ(g.item(0, 0)->text(), "H0") << "row 0 is an ordinary row now";
}

TEST_F(Grid, UserMovesAndClicksRunTheCellEventsThenClick) {
    Window win;
    auto* grid = new FlexGrid(&win.w, "fgr");
    setTwipsGeometry(grid, 0, 0, 6000, 3000);
    grid->setCols(2);
    grid->setRows(4);
    win.activate();
    QStringList log;
    QObject::connect(grid, &FlexGrid::RowColChange,
                     [&] { log << QStringLiteral("rowcol %1").arg(grid->Row()); });
    QObject::connect(grid, &FlexGrid::Click, [&] { log << "click"; });
    QObject::connect(grid, &FlexGrid::DblClick, [&] { log << "dblclick"; });
    const QRect cell = grid->visualRect(grid->model()->index(2 - grid->FixedRows(), 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(log, QStringList({"rowcol 2", "click"}));
    EXPECT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
    log.clear();
    doubleClick(grid->viewport(), cell.center());
    EXPECT_TRUE(log.contains("dblclick"));
}

// A double click below the last row of a grid with rows falls on no row: it raises nothing, and
// the current row stays (the windows would act on it). On a grid that holds the heading row alone
// the whole area is the grid's: a double click there raises DblClick (the windows' include).
TEST_F(Grid, ADoubleClickBelowTheLastRowRaisesNothingUnlessTheGridHasNoRows) {
    for (const int rows : {2, 0}) {
        Window win;
        auto* grid = new FlexGrid(&win.w, "fgr");
        setTwipsGeometry(grid, 0, 0, 6000, 3000);
        grid->setCols(2);
        grid->setRows(rows + 1);
        if (rows) grid->setRow(rows);
        win.activate();
        QStringList log;
        QObject::connect(grid, &FlexGrid::DblClick,
                         [&] { log << QStringLiteral("dblclick %1").arg(grid->Row()); });
        // 20 pixels below the last row's bottom, or the viewport's top when the grid has no rows.
        const int fim = rows ? grid->rowViewportPosition(rows - 1) + grid->rowHeight(rows - 1) : 0;
        const QPoint below(20, fim + 20);
        ASSERT_LT(below.y(), grid->viewport()->height());
        doubleClick(grid->viewport(), below);
        EXPECT_EQ(log.join(", ").toStdString(), rows ? "" : "dblclick 0") << rows << " rows";
        EXPECT_EQ(grid->Row(), rows) << rows << " rows";
    }
}

TEST(GridScroll, CodeMovesDoNotScrollTopRowAndUserMovesDo) {
    Window win;
    auto* grid = new FlexGrid(&win.w, "fgr");
    setTwipsGeometry(grid, 0, 0, 6000, 3000);
    grid->setCols(2);
    grid->setRows(51);
    grid->setTopRow(20); // before the grid is shown: applied when it is
    win.activate();
    EXPECT_EQ(grid->TopRow(), 20);
    grid->setTopRow(1);
    grid->setRow(40);
    EXPECT_EQ(grid->TopRow(), 1);
    grid->setTopRow(30);
    EXPECT_EQ(grid->TopRow(), 30);
    grid->setFocus();
    grid->setRow(30);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 29);
    EXPECT_EQ(grid->TopRow(), 29);
    QList<int> keys;
    QObject::connect(grid, &FlexGrid::KeyPress, [&](int& k) { keys << k; });
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(keys, QList<int>({32, 13}));
    EXPECT_EQ(grid->Row(), 29) << "keys that type do not move the grid";
}

// Filling a thousand rows one by one, as the list windows do (its time is a benchmark:
// bench/grid_bench.cpp).
TEST(GridFill, AThousandRowsOfSixColumnsAddedOneByOne) {
    Window win;
    auto* grid = new FlexGrid(&win.w, "fgr");
    setTwipsGeometry(grid, 0, 0, 8000, 5000);
    win.activate();
    grid->setCols(6);
    grid->setRows(1);
    for (int r = 1; r <= 1000; ++r) {
        grid->setRows(grid->Rows() + 1);
        for (int c = 0; c < 6; ++c)
            grid->setTextMatrix(r, c, QStringLiteral("texto %1 %2").arg(r).arg(c));
    }
    QApplication::processEvents();
    EXPECT_EQ(grid->Rows(), 1001);
    EXPECT_EQ(grid->TextMatrix(1, 0), "texto 1 0");
    EXPECT_EQ(grid->TextMatrix(1000, 5), "texto 1000 5");
}

// ---------------------------------------------------------------- key filters

// KeyPress runs on every character that comes into a box, whichever way it comes, before the box
// takes it: 0 swallows, another code types that character instead; MaxLength limits what comes in
// (not code). Every kind of box alike; the editable combo's middle-button paste too.
TEST(KeyFilter, EveryWayInPassesKeyPressAndMaxLength) {
    auto digitsOnly = [](int& k) {
        if (!(k >= '0' && k <= '9') && k != 8 && k != 13) k = 0;
    };
    auto backquote = [](int& k) {
        if (k == '\'') k = '`';
    };
    struct Case {
        const char* name;
        std::function<void(int&)> filter;
        int maxLength;
        QString entered;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"digits", digitsOnly, 0, "1a2-3", "123"},
        {"apostrophe replaced", backquote, 0, "d'x'", "d`x`"},
        {"max length", {}, 3, "12345", "123"},
        {"max length counts the replaced characters", backquote, 4, "o'a'b", "o`a`"},
    };
    for (const Case& c : cases) {
        testsupport::TextBoxes boxes;
        for (const auto& box : boxes.boxes()) {
            box.setMaxLength(c.maxLength);
            if (c.filter) box.onKeyPress(c.filter);
            for (const testsupport::Entry how : testsupport::entries()) {
                if (how == testsupport::Entry::Dropped) continue;
                boxes.enter(box, how, c.entered);
                EXPECT_EQ(box.text(), c.expected)
                    << c.name << ", " << box.kind << ", " << testsupport::nameOf(how);
            }
        }
    }
}

// In a box with a maximum length, what comes in over a selection replaces it: only what would
// pass the maximum once the selection is gone is dropped, every kind of box and way in alike.
TEST(KeyFilter, WhatComesInOverASelectionReplacesItUpToMaxLength) {
    struct Case {
        const char* name;
        int selectFrom, selectLength; // in "1234"
        QString entered;
        QString expected;
    };
    const Case cases[] = {
        {"the whole text selected", 0, 4, "56789", "5678"},
        {"a part selected", 1, 2, "abc", "1ab4"},
    };
    const testsupport::Entry ways[] = {testsupport::Entry::Typed, testsupport::Entry::CtrlV,
                                       testsupport::Entry::Composed};
    testsupport::TextBoxes boxes;
    testsupport::MouseSelection selection;
    for (const Case& c : cases) {
        for (const auto& box : boxes.boxes()) {
            box.setMaxLength(4);
            for (const testsupport::Entry how : ways) {
                box.setText(QStringLiteral("1234"));
                box.widget->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(box.widget, Qt::Key_Home);
                for (int i = 0; i < c.selectFrom; ++i)
                    QTest::keyClick(box.widget, Qt::Key_Right);
                for (int i = 0; i < c.selectLength; ++i)
                    QTest::keyClick(box.widget, Qt::Key_Right, Qt::ShiftModifier);
                testsupport::enter(box.widget, how, c.entered, selection);
                EXPECT_EQ(box.text(), c.expected) << c.name << ", " << box.kind << ", " << testsupport::nameOf(how);
            }
        }
    }
}

// A one-line box takes a pasted text up to its first line break, as the legacy box did.
TEST(KeyFilter, OneLineBoxesEndAPastedTextAtTheFirstLineBreak) {
    testsupport::TextBoxes boxes;
    for (const auto& box : boxes.boxes()) {
        if (box.multiLine) continue;
        for (const testsupport::Entry how :
             {testsupport::Entry::CtrlV, testsupport::Entry::Menu, testsupport::Entry::MiddleButton}) {
            boxes.enter(box, how, "linha\nsegunda");
            EXPECT_EQ(box.text(), "linha") << box.kind << ", " << testsupport::nameOf(how);
        }
    }
}

// Text boxes take only what the memorial's transfer file can carry: Windows-1252 without its
// separator "¬". The rest (CJK, most symbols, emoji) is dropped typed, pasted or composed, in the
// one-line and the multi-line box alike, before KeyPress sees it.
TEST(KeyFilter, BoxesRefuseWhatTheTransferFileCannotCarry) {
    const QString texto = QStringLiteral("a中文¬€é😀\u2192b");
    TextBox linha;
    MultiLineTextBox varias;
    const QList<QWidget*> caixas{&linha, &varias};
    for (QWidget* caixa : caixas) {
        const auto conteudo = [&] { return caixa == &linha ? linha.Text() : varias.Text(); };
        const auto limpar = [&] { caixa == &linha ? linha.setText(QString()) : varias.setText(QString()); };
        QList<int> vistos;
        const auto anotar = [&](int& k) { vistos << k; };
        if (caixa == &linha)
            QObject::connect(&linha, &TextBox::KeyPress, anotar);
        else
            QObject::connect(&varias, &MultiLineTextBox::KeyPress, anotar);
        const std::function<void()> entradas[] = {
            [&] { // typed, one key event per character as the keyboard sends them
                for (int i = 0; i < texto.size(); ++i) {
                    const int n = texto.at(i).isHighSurrogate() ? 2 : 1;
                    QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, texto.mid(i, n));
                    QApplication::sendEvent(caixa, &tecla);
                    i += n - 1;
                }
            },
            [&] { // pasted
                QGuiApplication::clipboard()->setText(texto);
                QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
            },
            [&] { // composed by an input method
                QInputMethodEvent composto;
                composto.setCommitString(texto);
                QApplication::sendEvent(caixa, &composto);
            },
        };
        for (const auto& entrada : entradas) {
            limpar();
            vistos.clear();
            entrada();
            EXPECT_EQ(conteudo(), QStringLiteral("a€éb")) << caixa->metaObject()->className();
            EXPECT_EQ(vistos, (QList<int>{'a', 0x20AC, 0xE9, 'b'}));
        }
    }
}

TEST(KeyFilter, ControlKeysAreDeliveredAndChangeRunsOnEveryChange) {
    TextBox box;
    QList<int> codes;
    int changes = 0;
    QObject::connect(&box, &TextBox::KeyPress, [&](int& k) { codes << k; });
    QObject::connect(&box, &TextBox::Change, [&] { ++changes; });
    box.setMaxLength(2);
    box.setText("12345"); // code is not limited
    EXPECT_EQ(box.Text(), "12345");
    box.setText("12345");
    EXPECT_EQ(changes, 1) << "the same text again is no change";
    QTest::keyClick(&box, Qt::Key_End); // a text set by code leaves the cursor at its start
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Left); // types nothing: no KeyPress
    EXPECT_EQ(codes, QList<int>({8, 13}));
    EXPECT_EQ(box.Text(), "1234");
    EXPECT_EQ(changes, 2);
}

TEST(KeyFilter, ListKeyPressCanSwallowTheTypeAhead) {
    ListBox l;
    l.AddItem("alfa");
    l.AddItem("beta");
    bool swallow = true;
    QObject::connect(&l, &ListBox::KeyPress, [&](int& k) {
        if (swallow) k = 0;
    });
    QTest::keyClick(&l, Qt::Key_B);
    EXPECT_EQ(l.ListIndex(), -1);
    swallow = false;
    QTest::keyClick(&l, Qt::Key_B);
    EXPECT_EQ(l.ListIndex(), 1);
}

// Alt (and the logo key) with a letter that no control owns types nothing and runs no KeyPress,
// in every kind of box; AltGr's characters still type, through KeyPress (X11 reports AltGr as the
// group switch, other platforms as Ctrl+Alt).
TEST(KeyFilter, AltLettersTypeNothingAndAltGrCharactersPassKeyPress) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text; // what the keyboard layout gives for the key
        QString expected;
        std::vector<int> presses; // a std::vector: comparing two empty QLists passes memcmp a null pointer
    };
    const QString euro = QStringLiteral("€");
    const std::vector<Case> cases = {
        {"Alt+o", Qt::Key_O, Qt::AltModifier, "o", "", {}},
        {"Alt+Shift+O", Qt::Key_O, Qt::AltModifier | Qt::ShiftModifier, "O", "", {}},
        {"Alt+5", Qt::Key_5, Qt::AltModifier, "5", "", {}},
        {"logo+o", Qt::Key_O, Qt::MetaModifier, "o", "", {}},
        {"AltGr+q on X11", Qt::Key_Slash, Qt::GroupSwitchModifier, "/", "/", {'/'}},
        {"AltGr+e as Ctrl+Alt", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, euro, euro, {0x20AC}},
    };
    testsupport::TextBoxes boxes;
    std::vector<int> presses;
    for (const auto& box : boxes.boxes()) {
        box.onKeyPress([&](int& k) { presses.push_back(k); });
        for (const Case& c : cases) {
            boxes.enter(box, testsupport::Entry::Typed, QString()); // empty, with the focus
            presses.clear();
            QTest::sendKeyEvent(QTest::Click, box.widget->window()->windowHandle(), c.key, c.text, c.mods);
            EXPECT_EQ(box.text(), c.expected) << c.name << ", " << box.kind;
            EXPECT_EQ(presses, c.presses) << c.name << ", " << box.kind;
        }
    }
}

// An input method's commit that replaces the character before the cursor: the replaced character
// goes only when KeyPress (or the character filter) lets a character of the commit through; a
// commit refused whole changes nothing. Every kind of box, a masked one too.
TEST(KeyFilter, AReplacingCommitThatIsRefusedChangesNothing) {
    const auto digitsOnly = [](int& k) {
        if (!(k >= '0' && k <= '9') && k != 8 && k != 13) k = 0;
    };
    struct Case {
        QString commit;
        QString expected; // from "123", the cursor after the 3
    };
    const Case cases[] = {
        {"x", "123"},
        {QStringLiteral("中"), "123"}, // dropped before KeyPress: no stored text may hold it
        {"x4", "124"},
        {"4", "124"},
    };
    const auto replace = [](QObject* box, const QString& commit) {
        QInputMethodEvent e;
        e.setCommitString(commit, -1, 1);
        QApplication::sendEvent(box, &e);
    };
    testsupport::TextBoxes boxes;
    for (const auto& box : boxes.boxes()) {
        box.onKeyPress(digitsOnly);
        for (const Case& c : cases) {
            boxes.enter(box, testsupport::Entry::Typed, QString());
            box.setText("123");
            replace(QGuiApplication::focusObject(), c.commit);
            EXPECT_EQ(box.text(), c.expected) << c.commit.toStdString() << ", " << box.kind;
        }
    }
    // The mask refuses the letter itself, KeyPress or not.
    for (const bool filtered : {true, false}) {
        MaskEdBox masked(nullptr, "msk", "###-###");
        if (filtered) QObject::connect(&masked, &MaskEdBox::KeyPress, digitsOnly);
        int changes = 0;
        QObject::connect(&masked, &MaskEdBox::Change, [&] { ++changes; });
        for (const Case& c : cases) {
            masked.setText("123-");
            masked.setCursorPosition(3);
            changes = 0;
            replace(&masked, c.commit);
            const std::string caso = c.commit.toStdString() + (filtered ? ", masked, KeyPress" : ", masked");
            EXPECT_EQ(masked.Text(), c.expected + "-___") << caso;
            if (c.expected == "123") {
                EXPECT_EQ(changes, 0) << caso;
            }
        }
    }
}

// ---------------------------------------------------------------- MaskEdBox

TEST(MaskEdBox, TypingFillsPositionsAndSkipsLiterals) {
    struct Case {
        const char* mask;
        const char* typed;
        const char* text;
        const char* clip;
    };
    const Case cases[] = {
        {"##.###-###", "12345678", "12.345-678", "12345678"},
        {"##.###-###", "12a3", "12.3__-___", "123"},
        {"##:##", "0930", "09:30", "0930"},
        {"##:##", "09:3", "09:3_", "093"},
        {"##:##", "093456", "09:34", "0934"},
        {"(##) ####-####", "1133334444", "(11) 3333-4444", "1133334444"},
    };
    for (const Case& c : cases) {
        MaskEdBox box(nullptr, "msk", c.mask);
        QTest::keyClicks(&box, c.typed);
        EXPECT_EQ(box.Text(), c.text) << c.mask << " " << c.typed;
        EXPECT_EQ(box.ClipText(), c.clip) << c.mask << " " << c.typed;
    }
}

TEST(MaskEdBox, BackspaceEmptiesPositionsAndTextIsSetWithOrWithoutLiterals) {
    MaskEdBox box(nullptr, "mskCep", "##.###-###");
    EXPECT_EQ(box.Text(), "__.___-___");
    EXPECT_EQ(box.ClipText(), QString());
    box.setText("12.345-678");
    EXPECT_EQ(box.ClipText(), "12345678");
    box.setText("87654321");
    EXPECT_EQ(box.Text(), "87.654-321");
    box.setText("12345-6");
    EXPECT_EQ(box.Text(), "12.345-6__");
    box.setCursorPosition(8); // after the 6
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "12.345-___");
    QTest::keyClick(&box, Qt::Key_Backspace); // over the literal: empties the 5
    EXPECT_EQ(box.Text(), "12.34_-___");
    EXPECT_EQ(errorOf([&] { box.setText("1x"); }), 380);
    EXPECT_EQ(errorOf([&] { box.setText("123456789"); }), 380);
    box.setText("");
    EXPECT_EQ(box.Text(), "__.___-___");
    MaskEdBox period(nullptr, "mskPeriodo", "##/##");
    EXPECT_EQ(period.Text(), "__/__") << "an untouched box keeps its prompts";
}

TEST(MaskEdBox, TypingIntoTheMaskDropsWhatDoesNotFitAndRunsNoKeyPress) {
    struct Case {
        const char* mask;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {"##:##", "08:00:00", "08:00"},
        {"##:##", "0730", "07:30"},
        {"#####-###", "01310100", "01310-100"},
        {"#####-###", "01310-100", "01310-100"},
        {"####-####", "1234567", "1234-567_"},
        {"####-####", "0", "0___-____"},
        {"####-####", "12a34", "1234-____"},
        {"####-####", "123456789012", "1234-5678"},
        {"####-####", "", "____-____"},
    };
    for (const Case& c : cases) {
        MaskEdBox box(nullptr, "msk", c.mask);
        int presses = 0;
        QObject::connect(&box, &MaskEdBox::KeyPress, [&](int&) { ++presses; });
        box.setText("9"); // whatever the box held is replaced
        box.typeIntoMask(c.typed);
        EXPECT_EQ(box.Text(), c.text) << c.mask << " " << c.typed;
        EXPECT_EQ(presses, 0);
    }
}

// What is typed over a selection in a masked box replaces the selection: the positions selected are
// emptied and the typed character fills the first of them the mask takes ("1234-5678", "23"
// selected, "9" typed: "19_4-5678"), however the selection was made: with the keyboard, a drag of
// the mouse, a double click on a group of digits or "select all".
TEST(MaskEdBox, WhatIsTypedOverASelectionReplacesItHoweverItWasSelected) {
    enum Modo { SetasComShift, Arrasto, CliqueDuplo, Tudo };
    const struct {
        const char* mascara;
        const char* texto;
        Modo modo;
        int de, tamanho; // the selection (CliqueDuplo: the character clicked; Tudo: none)
        const char* selecionado;
        const char* digitado;
        const char* fica;
    } casos[] = {
        {"#####-###", "01310-100", SetasComShift, 0, 5, "01310", "9", "9____-100"},
        {"#####-###", "01310-100", Arrasto, 6, 3, "100", "2", "01310-2__"},
        {"#####-###", "01310-100", CliqueDuplo, 7, 0, "100", "2", "01310-2__"},
        {"####-####", "1234-5678", SetasComShift, 1, 2, "23", "9", "19_4-5678"},
        {"####-####", "1234-5678", Arrasto, 3, 3, "4-5", "0", "1230-_678"},
        {"####-####", "1234-5678", Tudo, 0, 0, "1234-5678", "98", "98__-____"},
        {"##:##", "09:30", CliqueDuplo, 3, 0, "30", "1", "09:1_"},
        {"##:##", "09:30", Tudo, 0, 0, "09:30", "1", "1_:__"},
        {"##/##", "12/34", SetasComShift, 2, 3, "/34", "5", "12/5_"},
        {"##/##", "12/34", Arrasto, 0, 2, "12", "0", "0_/34"},
        {"##.###.###/####-##", "12.345.678/0001-90", SetasComShift, 1, 3, "2.3", "7", "17._45.678/0001-90"},
        {"##.###.###/####-##", "12.345.678/0001-90", CliqueDuplo, 12, 0, "0001", "2", "12.345.678/2___-90"},
    };
    const char* const modos[] = {"shift+arrows", "mouse drag", "double click", "select all"};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mascara) + ", " + modos[c.modo] + ", \"" + c.selecionado + "\"");
        MaskEdBox box(nullptr, "msk", QString::fromLatin1(c.mascara));
        box.resize(300, 30);
        box.setText(QString::fromLatin1(c.texto));
        static_cast<QWidget&>(box).show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.setFocus(Qt::OtherFocusReason);
        // Where the cursor stands before the character at `i`, in the box.
        const auto antes = [&box](int i) {
            box.setCursorPosition(i);
            return box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        };
        switch (c.modo) {
        case SetasComShift:
            QTest::keyClick(&box, Qt::Key_Home);
            for (int i = 0; i < c.de; ++i)
                QTest::keyClick(&box, Qt::Key_Right);
            for (int i = 0; i < c.tamanho; ++i)
                QTest::keyClick(&box, Qt::Key_Right, Qt::ShiftModifier);
            break;
        case Arrasto: {
            const QPoint de = antes(c.de);
            const QPoint ate = antes(c.de + c.tamanho);
            QTest::mousePress(&box, Qt::LeftButton, {}, de);
            QTest::mouseMove(&box, (de + ate) / 2);
            QTest::mouseMove(&box, ate);
            QTest::mouseRelease(&box, Qt::LeftButton, {}, ate);
            break;
        }
        case CliqueDuplo:
            QTest::mouseDClick(&box, Qt::LeftButton, {}, (antes(c.de) + antes(c.de + 1)) / 2);
            break;
        case Tudo:
            QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
            break;
        }
        ASSERT_EQ(box.selectedText(), QString::fromLatin1(c.selecionado));
        QTest::keyClicks(&box, QString::fromLatin1(c.digitado));
        EXPECT_EQ(box.Text().toStdString(), c.fica);
    }
}

// Text is never dragged out of a box (as nothing is dropped into one): a press on the selection
// and a move of the mouse start no drag (whose event loop the program would not count), but a new
// selection from the press, as anywhere else in the box.
TEST(TextBoxes, ASelectionIsNeverDraggedOutOfABox) {
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* linha = new TextBox(&janela, "linha");
    auto* mascara = new MaskEdBox(&janela, "mascara");
    auto* varias = new MultiLineTextBox(&janela, "varias");
    auto* pagina = new HtmlView(&janela, "pagina");
    for (QWidget* w : std::initializer_list<QWidget*>{linha, mascara, varias, pagina})
        layout->addWidget(w);
    const QString texto = QStringLiteral("alfa beta gama");
    linha->setText(texto);
    mascara->setText(texto);
    varias->setText(texto);
    pagina->setPlainText(texto);
    janela.resize(400, 400);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    struct Caixa {
        const char* nome;
        QWidget* recebe;                     // the widget the mouse is given to
        std::function<QPoint(int)> antes;    // where the cursor stands before character i
        std::function<void(int, int)> marca; // selects [de, ate)
        std::function<QString()> selecionado;
    };
    const auto deLinha = [](QLineEdit* e) {
        return Caixa{e->objectName().toLatin1() == "linha" ? "one-line box" : "masked box", e,
                     [e](int i) {
                         e->setCursorPosition(i);
                         return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
                     },
                     [e](int de, int ate) { e->setSelection(de, ate - de); }, [e] { return e->selectedText(); }};
    };
    const auto deVarias = [](auto* e, const char* nome) {
        return Caixa{nome, e->viewport(),
                     [e](int i) {
                         QTextCursor c(e->document());
                         c.setPosition(i);
                         return e->cursorRect(c).center();
                     },
                     [e](int de, int ate) {
                         QTextCursor c(e->document());
                         c.setPosition(de);
                         c.setPosition(ate, QTextCursor::KeepAnchor);
                         e->setTextCursor(c);
                     },
                     [e] { return e->textCursor().selectedText(); }};
    };
    const Caixa caixas[] = {deLinha(linha), deLinha(mascara), deVarias(varias, "multi-line box"),
                            deVarias(pagina, "page view")};
    for (const Caixa& c : caixas) {
        SCOPED_TRACE(c.nome);
        c.marca(5, 9); // "beta"
        const QPoint de = c.antes(7);
        const QPoint ate = c.antes(14);
        // A drag is an object of the box's (QDrag), whose event loop runs until the button is
        // released (where the platform runs one): seen there, it is ended.
        const QList<QDrag*> antes = janela.findChildren<QDrag*>();
        const auto novoArrasto = [&] {
            const QList<QDrag*> agora = janela.findChildren<QDrag*>();
            return std::any_of(agora.cbegin(), agora.cend(), [&](QDrag* d) { return !antes.contains(d); });
        };
        bool arrastou = false;
        QTimer olhar;
        olhar.setInterval(1);
        QObject::connect(&olhar, &QTimer::timeout, [&] {
            if (arrastou || !novoArrasto()) return;
            arrastou = true;
            QTest::mouseRelease(c.recebe, Qt::LeftButton, {}, ate);
        });
        olhar.start();
        QTest::mousePress(c.recebe, Qt::LeftButton, {}, de);
        for (int passo = 1; passo <= 4; ++passo)
            QTest::mouseMove(c.recebe, de + (ate - de) * passo / 4);
        QTest::mouseRelease(c.recebe, Qt::LeftButton, {}, ate);
        olhar.stop();
        EXPECT_FALSE(arrastou || novoArrasto()) << "a drag started";
        EXPECT_EQ(c.selecionado().toStdString(), "ta gama");
    }
    EXPECT_EQ(linha->Text(), texto);
    EXPECT_EQ(varias->Text(), texto);
}

// ---------------------------------------------------------------- focus guard

class Focus : public ::testing::Test {
  protected:
    Window win;
    TextBox* a = nullptr;
    TextBox* b = nullptr;
    CommandButton* ok = nullptr;
    QStringList log;
    bool aMayLeave = false;

    void SetUp() override {
        a = new TextBox(&win.w, "txtA");
        b = new TextBox(&win.w, "txtB");
        ok = new CommandButton(&win.w, "cmdOk", "OK");
        setTwipsGeometry(a, 100, 100, 2000, 300);
        setTwipsGeometry(b, 100, 600, 2000, 300);
        setTwipsGeometry(ok, 100, 1200, 1200, 400);
        FocusGuard::instance().registerField(
            a,
            [this] {
                log << "validate A";
                return aMayLeave;
            },
            [this] { log << "lost A"; }, [this] { log << "got A"; });
        FocusGuard::instance().registerField(
            b, {}, [this] { log << "lost B"; }, [this] { log << "got B"; });
        QObject::connect(ok, &CommandButton::Click, [this] { log << "OK"; });
        win.activate();
        a->setFocus();
        log.clear();
    }
};

TEST_F(Focus, ARefusingCheckKeepsTheFocusAndRunsNoLostFocus) {
    b->setFocus();
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(log, QStringList({"validate A"}));
    log.clear();
    aMayLeave = true;
    b->setFocus();
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(log, QStringList({"validate A", "lost A", "got B"}));
}

TEST_F(Focus, AClickOnAButtonIsDroppedWhenTheFieldRefuses) {
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(log, QStringList({"validate A"}));
    log.clear();
    aMayLeave = true;
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(log, QStringList({"validate A", "lost A", "OK"}));
}

TEST_F(Focus, ButtonsPressedByKeyboardRunThePendingCheckFirst) {
    ok->setDefault(true);
    auto* cancel = new CommandButton(&win.w, "cmdCancl", "Cancelar");
    cancel->setCancel(true);
    cancel->setCausesValidation(false);
    cancel->show(); // created after the window was shown
    QObject::connect(cancel, &CommandButton::Click, [this] { log << "Cancelar"; });
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"validate A"})) << "Enter pressed OK, whose check refused";
    EXPECT_TRUE(a->hasFocus());
    log.clear();
    QTest::keyClick(a, Qt::Key_Escape);
    EXPECT_EQ(log, QStringList({"Cancelar"})) << "a button that causes no validation does not check";
    log.clear();
    aMayLeave = true;
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"validate A", "lost A", "OK"})) << "the field is left as on a click";
    EXPECT_TRUE(ok->hasFocus());
    EXPECT_TRUE(runPendingValidation(a));
}

// Escape belongs to the window's Cancel button: a box whose KeyDown and KeyPress take every key
// (a digits-only box) does not see it. Without a Cancel button that can be pressed, the box sees
// it as any other key.
TEST_F(Focus, EscapeInABoxThatTakesEveryKeyPressesTheCancelButton) {
    auto* cancel = new CommandButton(&win.w, "cmdCancl", "Cancelar");
    cancel->setCancel(true);
    cancel->setCausesValidation(false);
    cancel->show();
    QObject::connect(cancel, &CommandButton::Click, [this] { log << "Cancelar"; });
    QObject::connect(a, &TextBox::KeyDown, [this](int& k, int) { log << QStringLiteral("KeyDown %1").arg(k); });
    QObject::connect(a, &TextBox::KeyPress, [this](int& k) {
        log << QStringLiteral("KeyPress %1").arg(k);
        k = 0;
    });
    QTest::keyClick(a, Qt::Key_Escape);
    EXPECT_EQ(log, QStringList({"Cancelar"}));
    log.clear();
    cancel->setEnabled(false);
    QTest::keyClick(a, Qt::Key_Escape);
    EXPECT_EQ(log, QStringList({"KeyDown 27", "KeyPress 27"}));
    EXPECT_EQ(a->Text(), QString());
}

// A field whose LostFocus refuses with a box and takes the focus back: the button acts on no
// press a user makes, by key or by mouse, and the box is shown once. A button that causes no
// validation still acts, by its access key and by Escape alike, and the field's LostFocus (its
// box) does not run: it leaves without checks.
TEST_F(Focus, AButtonDoesNotActWhenTheFieldLeftShowsABox) {
    testsupport::MsgBoxRecorder boxes;
    aMayLeave = true;
    FocusGuard::instance().setLostFocus(a, [this] {
        log << "lost A";
        MsgBox(QStringLiteral("Preenchimento Incorreto"), vbCritical, QStringLiteral("VTQ"));
        a->setFocus();
    });
    ok->setText("&Ok");
    ok->setDefault(true);
    auto* cancel = new CommandButton(&win.w, "cmdCancl", "&Cancelar");
    setTwipsGeometry(cancel, 1500, 1200, 1200, 400);
    cancel->show();
    QObject::connect(cancel, &CommandButton::Click, [this] { log << "Cancelar"; });
    struct Press {
        const char* name;
        bool checks; // Cancelar causes validation
        std::function<void()> press;
        const char* acted; // the Click that runs ("" none)
    };
    const Press presses[] = {
        {"click", true, [this] { QTest::mouseClick(ok, Qt::LeftButton); }, ""},
        {"access key", true, [this] { QTest::keyClick(&win.w, Qt::Key_O, Qt::AltModifier); }, ""},
        {"Enter on the default button", true, [this] { QTest::keyClick(a, Qt::Key_Return); }, ""},
        {"Escape on the cancel button", true, [this] { QTest::keyClick(a, Qt::Key_Escape); }, ""},
        {"access key of a button without checks", false,
         [this] { QTest::keyClick(&win.w, Qt::Key_C, Qt::AltModifier); }, "Cancelar"},
        {"Escape on a button without checks", false, [this] { QTest::keyClick(a, Qt::Key_Escape); },
         "Cancelar"},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        cancel->setCancel(true);
        cancel->setCausesValidation(p.checks);
        a->setFocus();
        log.clear();
        boxes.clear();
        boxes.answer(vbOK).answer(vbOK);
        p.press();
        testsupport::aposPressao();
        QStringList expected;
        if (p.checks) expected << "validate A" << "lost A";
        if (*p.acted) expected << p.acted;
        (void)testsupport::esperarAte([&] { return log.size() >= expected.size(); });
        EXPECT_EQ(log, expected) << log.join(", ").toStdString();
        EXPECT_EQ(boxes.prompts().size(), expected.contains("lost A") ? 1 : 0);
        if (!*p.acted) {
            EXPECT_TRUE(a->hasFocus());
        }
    }
    // The press dropped, the next one acts once the field lets the focus go.
    FocusGuard::instance().setLostFocus(a, [this] { log << "lost A"; });
    a->setFocus();
    log.clear();
    QTest::keyClick(&win.w, Qt::Key_O, Qt::AltModifier);
    testsupport::aposPressao();
    (void)testsupport::esperarAte([this] { return log.contains("OK"); });
    EXPECT_EQ(log, QStringList({"validate A", "lost A", "OK"})) << log.join(", ").toStdString();
}

// A window's Cancelar (a button that causes no validation) pressed while a field refuses, by a
// check (a text box whose Validate refuses) or by a box of its LostFocus that takes the focus back
// (a masked box, as a postal code): by a click, by its access key or by Escape, it acts at once and
// the window goes; the field runs nothing, neither then nor once the window is gone.
TEST_F(Focus, ACancelButtonLeavesTheWindowWithoutTheChecksOfTheFieldLeft) {
    testsupport::MsgBoxRecorder boxes;
    auto* cep = new MaskEdBox(&win.w, "txtccep", "#####-###");
    setTwipsGeometry(cep, 2400, 100, 1500, 300);
    cep->QWidget::show();
    FocusGuard::instance().registerField(cep, {}, [this, cep] {
        log << "lost CEP";
        if (cep->ClipText().size() == 8) return;
        MsgBox(QStringLiteral("Preenchimento Incorreto do CEP"), vbCritical, QStringLiteral("VTQ"));
        cep->setFocus();
    });
    auto* cancel = new CommandButton(&win.w, "cmdCancelar", "&Cancelar");
    setTwipsGeometry(cancel, 1500, 1200, 1200, 400);
    cancel->setCancel(true);
    cancel->setCausesValidation(false);
    cancel->show();
    QObject::connect(cancel, &CommandButton::Click, [this] {
        log << "Cancelar";
        win.w.hide();
    });
    struct Field {
        const char* name;
        QWidget* field;
        const char* refusal; // what leaving it for another field shows
    };
    const Field fields[] = {{"a text box whose check refuses", a, "validate A"},
                            {"a masked box whose LostFocus shows a box", cep, "lost CEP"}};
    struct Press {
        const char* name;
        std::function<void()> press;
    };
    const Press presses[] = {
        {"click", [this, cancel] {
             QTest::mouseClick(win.w.windowHandle(), Qt::LeftButton, {}, cancel->mapTo(&win.w, cancel->rect().center()));
         }},
        {"access key", [this] { QTest::keyClick(win.w.windowHandle(), Qt::Key_C, Qt::AltModifier); }},
        {"Escape", [this] { QTest::keyClick(win.w.windowHandle(), Qt::Key_Escape); }},
    };
    for (const Field& f : fields)
        for (const Press& p : presses) {
            SCOPED_TRACE(std::string(f.name) + ", " + p.name);
            aMayLeave = f.field != a;
            win.activate();
            f.field->setFocus();
            log.clear();
            boxes.clear();
            boxes.answer(vbOK);
            b->setFocus(); // the user tries to leave it: refused
            ASSERT_TRUE(f.field->hasFocus());
            ASSERT_EQ(log, QStringList({f.refusal}));
            log.clear();
            boxes.clear();
            p.press();
            testsupport::aposPressao();
            (void)testsupport::esperarAte([this] { return log.contains("Cancelar"); });
            EXPECT_EQ(log, QStringList({"Cancelar"}));
            EXPECT_FALSE(win.w.isVisible());
            // The focus goes to another window: the field left owes nothing.
            QWidget other;
            other.show();
            other.activateWindow();
            (void)QTest::qWaitForWindowActive(&other);
            EXPECT_EQ(log, QStringList({"Cancelar"}));
            EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.prompts().join(" | ").toStdString();
        }
}

// The focus on a control that causes no validation only passes there: back in the field, nothing
// ran; on to another field or to OK, the field's check and LostFocus run then, as on a move from
// the field itself.
TEST_F(Focus, TheFocusOnlyPassesThroughAControlThatCausesNoValidation) {
    auto* cancel = new CommandButton(&win.w, "cmdCancelar", "&Cancelar");
    setTwipsGeometry(cancel, 1500, 1200, 1200, 400);
    cancel->setCausesValidation(false);
    cancel->show();
    FocusGuard::instance().setGotFocus(cancel, [this] { log << "got Cancelar"; });
    cancel->setFocus();
    EXPECT_TRUE(cancel->hasFocus());
    a->setFocus();
    EXPECT_EQ(log, QStringList());
    cancel->setFocus();
    b->setFocus();
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(log, QStringList({"validate A"}));
    log.clear();
    aMayLeave = true;
    cancel->setFocus();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(log, QStringList({"validate A", "lost A", "OK"}));
}

// A box on the screen, shown by the field left when the mouse pressed a button, takes the release
// made while it is up: the press is dropped, and the user's next click acts.
TEST_F(Focus, TheClickAfterOneThatABoxTookActs) {
    aMayLeave = true;
    int boxes = 0;
    FocusGuard::instance().setLostFocus(a, [&] {
        log << "lost A";
        if (boxes++ > 0) return;
        onBox([this](QWidget* box) {
            QTest::mouseRelease(ok, Qt::LeftButton); // the window is blocked: the box takes it
            QTest::keyClick(box, Qt::Key_Escape);
        });
        MsgBox(QStringLiteral("Preenchimento Incorreto"), vbCritical, QStringLiteral("VTQ"));
        a->setFocus();
    });
    QTest::mousePress(ok, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(log.mid(0, 2), QStringList({"validate A", "lost A"})) << log.join(", ").toStdString();
    EXPECT_FALSE(log.contains("OK"));
    EXPECT_TRUE(a->hasFocus());
    log.clear();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(log, QStringList({"validate A", "lost A", "OK"})) << log.join(", ").toStdString();
}

// A LostFocus that leads the focus on to another field (no box): a press by key goes on there,
// and the check owed by the field led to decides it. A click on the button wins over the lead:
// the field led to only saw the focus pass, and the button acts.
TEST_F(Focus, APressByKeyAfterTheFocusWasLedOnRunsTheCheckOfTheFieldLedTo) {
    aMayLeave = true;
    bool bMayLeave = false;
    FocusGuard::instance().setLostFocus(a, [this] {
        log << "lost A";
        b->setFocus();
    });
    FocusGuard::instance().setValidate(b, [&] {
        log << "validate B";
        return bMayLeave;
    });
    ok->setText("&Ok");
    ok->setDefault(true);
    const struct {
        const char* nome;
        std::function<void()> press;
        bool clique;
    } presses[] = {
        {"access key", [this] { QTest::keyClick(&win.w, Qt::Key_O, Qt::AltModifier); }, false},
        {"Enter", [this] { QTest::keyClick(a, Qt::Key_Return); }, false},
        {"click", [this] { QTest::mouseClick(ok, Qt::LeftButton); }, true},
    };
    for (const bool passes : {false, true}) {
        for (const auto& press : presses) {
            SCOPED_TRACE(press.nome);
            bMayLeave = true;
            a->setFocus();
            ASSERT_TRUE(a->hasFocus());
            bMayLeave = passes;
            log.clear();
            press.press();
            testsupport::aposPressao();
            QStringList expected{"validate A", "lost A"};
            if (!press.clique) expected << "validate B";
            if (passes || press.clique) expected << "OK";
            (void)testsupport::esperarAte([&] { return log.size() >= expected.size(); });
            EXPECT_EQ(log, expected) << log.join(", ").toStdString();
            if (!passes && !press.clique) {
                EXPECT_TRUE(b->hasFocus());
            }
        }
    }
}

TEST_F(Focus, TheControlReceivingTheFocusIsKnownWhileTheFieldItLeavesIsChecked) {
    QList<QWidget*> seen;
    FocusGuard::instance().setValidate(a, [&] {
        seen << FocusGuard::instance().receivingFocus();
        return true;
    });
    FocusGuard::instance().setLostFocus(a, [&] { seen << FocusGuard::instance().receivingFocus(); });
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(seen, (QList<QWidget*>{ok, ok}));
    EXPECT_EQ(FocusGuard::instance().receivingFocus(), ok) << "outside a move: the focused control";
    seen.clear();
    a->setFocus();
    b->setFocus();
    EXPECT_EQ(seen, (QList<QWidget*>{b, b}));
}

// A passing check that leads the user on (SetFocus into another field), on a move and on a button
// pressed by keyboard: its field is left, the field it led to is the one left next, and the check
// is not owed again.
TEST_F(Focus, ACheckThatLeadsTheFocusOnIsFollowed) {
    auto* c = new TextBox(&win.w, "txtC");
    setTwipsGeometry(c, 2400, 100, 2000, 300);
    c->show();
    FocusGuard::instance().registerField(c, {}, [this] { log << "lost C"; });
    FocusGuard::instance().setValidate(a, [&] {
        log << "validate A";
        c->setFocus();
        return true;
    });
    ok->setDefault(true);
    for (const bool teclado : {false, true}) {
        SCOPED_TRACE(teclado ? "Enter on the default button" : "Tab");
        a->setFocus();
        log.clear();
        QTest::keyClick(a, teclado ? Qt::Key_Return : Qt::Key_Tab);
        EXPECT_TRUE(c->hasFocus());
        EXPECT_EQ(log.mid(0, 2), QStringList({"validate A", "lost A"}));
        log.clear();
        b->setFocus();
        EXPECT_TRUE(b->hasFocus());
        EXPECT_EQ(log, QStringList({"lost C", "got B"}));
    }
}

// A check that leads the focus on elsewhere than the control the user moved to by the keyboard:
// the focus only passed through that control, which gets no focus event and owes no check; the
// control the check led to is the one left next.
TEST_F(Focus, AControlTheFocusOnlyPassedThroughOwesNothing) {
    auto* search = new QLineEdit(&win.w); // a control with no field events
    search->setGeometry(300, 10, 100, 20);
    search->show();
    FocusGuard::instance().setValidate(b, [this] {
        log << "validate B";
        return true;
    });
    FocusGuard::instance().setValidate(a, [&] {
        log << "validate A";
        search->setFocus();
        return true;
    });
    auto* button = new CommandButton(&win.w, "cmdB", "&Bx");
    setTwipsGeometry(button, 2400, 1200, 1200, 400);
    button->show();
    const std::function<void()> moves[] = {
        [this] { QTest::keyClick(a, Qt::Key_Tab); },
        // An access key to a button: the button only saw the focus pass, as it is pressed.
        [this] { QTest::keyClick(&win.w, Qt::Key_B, Qt::AltModifier); },
    };
    for (const auto& move : moves) {
        a->setFocus();
        log.clear();
        move();
        EXPECT_TRUE(search->hasFocus());
        EXPECT_EQ(log, QStringList({"validate A", "lost A"}));
        log.clear();
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(log, QStringList({"OK"})) << "leaving the control the check led to";
    }
}

// A field whose check or LostFocus leads the focus on to another control when its value passes:
// a click on another control wins over the lead. The control clicked keeps the focus, gets its
// GotFocus and is the one left next; the control led to only saw the focus pass. A lead that
// refuses (back into the field, or after a box, which takes the click) holds against the click,
// and so does a lead whose field was left by the keyboard.
TEST_F(Focus, AClickWinsOverTheLeadOfTheFieldLeft) {
    testsupport::MsgBoxRecorder boxes;
    boxes.answer(vbOK); // the one box, of the lead that shows one
    auto* c = new TextBox(&win.w, "txtC");
    setTwipsGeometry(c, 2400, 100, 2000, 300);
    c->show();
    FocusGuard::instance().registerField(c, {}, [this] { log << "lost C"; }, [this] { log << "got C"; });
    aMayLeave = true;
    const auto leadTo = [this](QWidget* w, bool box) {
        return [this, w, box] {
            if (box) MsgBox(QStringLiteral("Aviso"), vbInformation, QStringLiteral("VTQ"));
            w->setFocus();
        };
    };
    const struct {
        const char* nome;
        bool inCheck;               // the lead is made by the check (else by the LostFocus)
        std::function<void()> lead; // what the handler does
        bool click;                 // a click on B (else Tab from A, whose next control is B)
        QWidget* focus;             // where the focus ends
        QStringList log;
    } casos[] = {
        {"LostFocus, click", false, leadTo(c, false), true, b, {"validate A", "lost A", "got B"}},
        {"check, click", true, leadTo(c, false), true, b, {"validate A", "lost A", "got B"}},
        {"LostFocus, Tab", false, leadTo(c, false), false, c, {"validate A", "lost A"}},
        {"check, Tab", true, leadTo(c, false), false, c, {"validate A", "lost A"}},
        {"LostFocus back into its field, click", false, leadTo(a, false), true, a, {"validate A", "lost A"}},
        {"LostFocus with a box, click", false, leadTo(c, true), true, c, {"validate A", "lost A"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        FocusGuard::instance().setValidate(a, [this, &caso] {
            log << "validate A";
            if (caso.inCheck) caso.lead();
            return true;
        });
        FocusGuard::instance().setLostFocus(a, [this, &caso] {
            log << "lost A";
            if (!caso.inCheck) caso.lead();
        });
        a->setFocus();
        log.clear();
        if (caso.click)
            QTest::mouseClick(b, Qt::LeftButton);
        else
            QTest::keyClick(a, Qt::Key_Tab);
        testsupport::processarAteMarcador();
        (void)testsupport::esperarAte([&] { return caso.focus->hasFocus(); });
        EXPECT_TRUE(caso.focus->hasFocus()) << (QApplication::focusWidget()
                                                    ? QApplication::focusWidget()->objectName().toStdString()
                                                    : std::string("none"));
        EXPECT_EQ(log, caso.log) << log.join(", ").toStdString();
        // The field the guard follows is the one that has the focus: it is the one left next.
        if (caso.focus != a) {
            log.clear();
            ok->setFocus();
            EXPECT_EQ(log, QStringList{caso.focus == b ? "lost B" : "lost C"});
        }
    }
}

TEST_F(Focus, FocusLostToAnotherWindowRunsNothing) {
    QWidget other;
    auto* field = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    field->setFocus();
    win.w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win.w));
    EXPECT_TRUE(a->hasFocus());
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
}

TEST_F(Focus, HandlersDoNotReenterWhenTheyMoveTheFocus) {
    // A check that shows a window of its own (as a message box does) runs once.
    QWidget box;
    FocusGuard::instance().setValidate(a, [&] {
        log << "validate A";
        box.show();
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        box.hide();
        win.w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&win.w));
        return false;
    });
    b->setFocus();
    EXPECT_EQ(log, QStringList({"validate A"}));
    EXPECT_TRUE(a->hasFocus());
}

// A box belongs to the window that asks: it is centred on it and, once closed, the focus is back
// in the control that had it, without a check or focus event of that window's fields.
TEST_F(Focus, ABoxBelongsToTheWindowThatAsksAndGivesTheFocusBack) {
    aMayLeave = true;
    b->setFocus();
    log.clear();
    const std::function<void()> boxes[] = {
        [] { MsgBox(QStringLiteral("Aviso"), vbOKOnly, QStringLiteral("VTQ")); },
        [] { InputBox(QStringLiteral("Valor"), QStringLiteral("VTQ")); },
    };
    for (const auto& box : boxes) {
        QWidget* owner = nullptr;
        QPoint centre;
        onBox([&](QWidget* w) {
            owner = w->parentWidget();
            centre = w->frameGeometry().center();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        box();
        EXPECT_EQ(owner, &win.w);
        EXPECT_LE((centre - win.w.frameGeometry().center()).manhattanLength(), 2);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&win.w));
        EXPECT_TRUE(b->hasFocus());
        EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    }
}

// A button pressed by its access key acts a moment after the key. A box that comes up meanwhile
// takes that press, as it takes a click given while it is up, even once answered; a button or
// window hidden or disabled by then takes none. Otherwise the press acts.
TEST_F(Focus, AnAccessKeysPressIsDroppedWhenABoxCameOrTheWindowWentMeanwhile) {
    testsupport::MsgBoxRecorder boxes;
    aMayLeave = true;
    auto* cancel = new CommandButton(&win.w, "cmdCancelar", "&Cancelar");
    setTwipsGeometry(cancel, 1500, 1200, 1200, 400);
    cancel->setCausesValidation(false);
    cancel->show();
    QObject::connect(cancel, &CommandButton::Click, [this] { log << "Cancelar"; });
    struct Meanwhile {
        const char* name;
        std::function<void()> act;
        bool acts;
    };
    const Meanwhile cases[] = {
        {"nothing", [] {}, true},
        {"a box shown and answered",
         [] { MsgBox(QStringLiteral("Preenchimento Incorreto"), vbCritical, QStringLiteral("VTQ")); }, false},
        {"the window hidden", [this] { win.w.hide(); }, false},
        {"the window disabled", [this] { win.w.setEnabled(false); }, false},
        {"the button hidden", [cancel] { cancel->hide(); }, false},
        {"the button disabled", [cancel] { cancel->setEnabled(false); }, false},
    };
    for (const Meanwhile& c : cases) {
        SCOPED_TRACE(c.name);
        win.w.setEnabled(true);
        cancel->setEnabled(true);
        cancel->show();
        win.activate();
        a->setFocus();
        log.clear();
        boxes.clear();
        boxes.answer(vbOK);
        // The key handed to the focused field as the application hands it, with no turn of the
        // event loop in which a slow run could let the press act before `act`.
        QKeyEvent alt(QEvent::KeyPress, Qt::Key_C, Qt::AltModifier, QStringLiteral("c"));
        QApplication::sendEvent(a, &alt);
        ASSERT_TRUE(cancel->isDown()) << "the press shows before it acts";
        c.act();
        testsupport::aposPressao();
        EXPECT_EQ(log, c.acts ? QStringList{"Cancelar"} : QStringList()) << log.join(", ").toStdString();
        // A hidden button's press ends on its own timer, which must not end the next case's press.
        ASSERT_TRUE(testsupport::esperarAte([cancel] { return !cancel->isDown(); })) << "the press never ended";
    }
}

// A window unloaded while one of its boxes is up (a deferred press, a timer) stays until the box
// is closed: the handler waiting on the box comes back to a window that exists and knows it is
// unloaded; it is destroyed once that handler is done.
TEST(FormAndBox, AWindowUnloadedWhileItsBoxIsUpGoesOnlyOnceTheBoxIsClosed) {
    auto* form = new Form(QStringLiteral("frmCaixa"));
    form->resize(400, 300);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const QPointer<Form> self(form);
    bool unloadedMeanwhile = false;
    onBox([&](QWidget* box) {
        unloadedMeanwhile = form->Unload();
        // The box is answered after what the unload posted has gone round its loop.
        QMetaObject::invokeMethod(box, [box] { QTest::keyClick(box, Qt::Key_Return); }, Qt::QueuedConnection);
    });
    MsgBox(QStringLiteral("Preenchimento Incorreto"), vbCritical, QStringLiteral("VTQ"));
    ASSERT_TRUE(unloadedMeanwhile);
    ASSERT_FALSE(self.isNull()) << "the window was destroyed under the handler waiting on its box";
    EXPECT_TRUE(self->wasUnloaded());
    EXPECT_FALSE(self->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(self.isNull()) << "the window stays once nothing waits on it";
    delete self.data();
}

// A window unloaded while a handler waits inside another nested loop of the program (a modal
// window of its own, the wait for the print server, the events a long work lets in between its
// steps, the wait for another program at the database) stays, as under a box, until that loop has
// returned: what the unload left to the event loop cannot destroy it meanwhile. It goes once
// nothing waits.
TEST(FormAndBox, AWindowUnloadedWhileANestedLoopRunsGoesOnlyOnceTheLoopReturns) {
    struct Case {
        const char* name;
        // Runs a nested loop that calls `meanwhile` once inside it and returns after it.
        std::function<void(const std::function<void()>& meanwhile)> loop;
    };
    const QList<Case> cases{
        {"its modal window",
         [](const std::function<void()>& meanwhile) {
             Form modal(QStringLiteral("frmModal"));
             modal.resize(200, 100);
             QTimer::singleShot(0, &modal, [&] {
                 meanwhile();
                 modal.Hide();
             });
             modal.Show(vbModal);
         }},
        {"the wait for the print server",
         [](const std::function<void()>& meanwhile) {
             std::atomic<bool> answered{false};
             QTimer::singleShot(0, [&] {
                 meanwhile();
                 answered = true;
             });
             EXPECT_EQ(sys::waitOnThread(
                           [&] {
                               while (!answered.load())
                                   QThread::msleep(1);
                           },
                           10000),
                       sys::WaitEnd::Done);
         }},
        {"a long work's pulse (the events it lets in)",
         [](const std::function<void()>& meanwhile) {
             QMetaObject::invokeMethod(qApp, meanwhile, Qt::QueuedConnection);
             letEventsIn();
         }},
        {"the wait for another program at the database",
         [](const std::function<void()>& meanwhile) {
             QTemporaryDir pasta;
             const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("VTQ.MDB"));
             auto banco = dao::Database::Create(arquivo);
             banco->ExecuteScript(QStringLiteral("CREATE TABLE T (X INT32);"));
             testsupport::OutroPrograma outro(arquivo, testsupport::OutroPrograma::Gravando);
             ASSERT_TRUE(outro.segura());
             // From the wait's first turn (its timers and the window manager's closes are held;
             // a queued call comes in); the other program lets go then.
             QMetaObject::invokeMethod(
                 qApp,
                 [&] {
                     meanwhile();
                     EXPECT_TRUE(outro.liberar());
                 },
                 Qt::QueuedConnection);
             dao::Transaction t(banco.get());
             banco->Execute(QStringLiteral("INSERT INTO T VALUES (1)"), {}, dao::dbFailOnError);
             t.commit();
             EXPECT_EQ(outro.esperas(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* form = new Form(QStringLiteral("frmDono"));
        form->resize(400, 300);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        const QPointer<Form> self(form);
        bool unloaded = false;
        bool stayedInside = false;
        c.loop([&] {
            unloaded = form->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            stayedInside = !self.isNull();
        });
        ASSERT_TRUE(unloaded);
        EXPECT_TRUE(stayedInside) << "the window was destroyed inside the loop of a handler waiting on it";
        ASSERT_FALSE(self.isNull());
        EXPECT_TRUE(self->wasUnloaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(self.isNull()) << "the window stays once nothing waits on it";
        delete self.data();
    }
}

// ---------------------------------------------------------------- access keys

// A frame whose menu bar has "&Arquivo", holding a child window as the data-entry frame holds the
// program's windows, the focus in a box of the child; Alt+A pressed twice. A button of the child
// that owns A and can be pressed (shown and enabled) answers it before the frame's menu, as often
// as it is pressed; two of them in the child take the focus in turn, none pressed; with none, the
// menu opens.
TEST(AccessKeys, TheChildWindowInFrontAnswersItsKeysBeforeTheFramesMenu) {
    struct Button {
        const char* name;
        const char* caption;
        bool visible;
        bool enabled;
    };
    struct Case {
        const char* name;
        QList<Button> buttons;
        QStringList log; // after each press: the Click run and the control focused, or the menu opened
    };
    const Case cases[] = {
        {"one owner",
         {{"cmdAlterar", "&Alterar", true, true}, {"cmdIncluir", "&Incluir", true, true}},
         {"Click cmdAlterar", "focus cmdAlterar", "Click cmdAlterar", "focus cmdAlterar"}},
        {"two owners",
         {{"cmdAlterar", "&Alterar", true, true}, {"cmdApagar", "&Apagar", true, true}},
         {"focus cmdAlterar", "focus cmdApagar"}},
        {"two owners, one hidden",
         {{"cmdAlterar", "&Alterar", true, true}, {"cmdApagar", "&Apagar", false, true}},
         {"Click cmdAlterar", "focus cmdAlterar", "Click cmdAlterar", "focus cmdAlterar"}},
        {"two owners, one disabled",
         {{"cmdAlterar", "&Alterar", true, false}, {"cmdApagar", "&Apagar", true, true}},
         {"Click cmdApagar", "focus cmdApagar", "Click cmdApagar", "focus cmdApagar"}},
        {"the owner hidden",
         {{"cmdAlterar", "&Alterar", false, true}, {"cmdIncluir", "&Incluir", true, true}},
         {"menu", "menu"}},
        {"the owner disabled",
         {{"cmdAlterar", "&Alterar", true, false}, {"cmdIncluir", "&Incluir", true, true}},
         {"menu", "menu"}},
        {"no owner", {{"cmdIncluir", "&Incluir", true, true}}, {"menu", "menu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList log;
        QWidget frame;
        frame.resize(700, 500);
        auto* layout = new QVBoxLayout(&frame);
        auto* bar = new QMenuBar(&frame);
        QMenu* arquivo = bar->addMenu("&Arquivo");
        arquivo->addAction("&Sair");
        QObject::connect(arquivo, &QMenu::aboutToShow, [&log] { log << "menu"; });
        layout->setMenuBar(bar);
        auto* area = new QMdiArea(&frame);
        layout->addWidget(area);
        auto* child = new Form("frmLista", true);
        child->resize(500, 200);
        auto* campo = new TextBox(child, "txtCampo");
        setTwipsGeometry(campo, 100, 100, 2000, 300);
        int left = 100;
        for (const Button& b : c.buttons) {
            auto* button = new CommandButton(child, b.name, b.caption);
            setTwipsGeometry(button, left, 600, 1200, 400);
            left += 1300;
            button->setVisible(b.visible);
            button->setEnabled(b.enabled);
            QObject::connect(button, &CommandButton::Click,
                             [&log, b] { log << QStringLiteral("Click ") + b.name; });
        }
        area->addSubWindow(child)->show();
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        campo->setFocus();
        ASSERT_TRUE(campo->hasFocus());
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
            testsupport::aposPressao();
            // Both presses act alike: the second has as many clicks behind it as the case holds.
            const qsizetype clicks = c.log.filter("Click ").size() * (i + 1) / 2;
            (void)testsupport::esperarAte([&] { return log.filter("Click ").size() >= clicks; });
            if (arquivo->isVisible()) {
                arquivo->close();
                campo->setFocus();
                continue;
            }
            const QWidget* focus = QApplication::focusWidget();
            log << QStringLiteral("focus ") + (focus ? focus->objectName() : QStringLiteral("(none)"));
        }
        EXPECT_EQ(log, c.log) << log.join(", ").toStdString();
    }
}

// A refused field keeps the focus until the user acts: the focus that comes back after the box on
// the control the press moved to (as a window manager gives it back), or that a Tab nobody
// pressed moves on, returns to the field without a second check, so the refusal shows once and
// the window stays usable. A move from code still leaves the field.
TEST_F(Focus, ARefusalShowsOnceWhateverMovesTheFocusAfterItsBox) {
    for (const Qt::FocusReason why : {Qt::ActiveWindowFocusReason, Qt::TabFocusReason}) {
        SCOPED_TRACE(why);
        aMayLeave = false;
        a->setFocus();
        log.clear();
        // Every box shown is followed, once it is answered, by a move of the focus to OK.
        struct Caixa : MsgBoxHandler {
            CommandButton* ok;
            Qt::FocusReason why;
            int shown = 0;
            int msgBox(const QString&, int, const QString&) override {
                if (++shown < 20) QTimer::singleShot(0, ok, [this] { ok->setFocus(why); });
                return vbOK;
            }
            QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
        } caixa;
        caixa.ok = ok;
        caixa.why = why;
        MsgBoxHandler* anterior = setMsgBoxHandler(&caixa);
        FocusGuard::instance().setValidate(a, [this] {
            log << "validate A";
            if (aMayLeave) return true;
            MsgBox(QStringLiteral("Periodicidade inválida"), vbCritical, QStringLiteral("VTQ"));
            return false;
        });
        ok->setFocus(Qt::ShortcutFocusReason);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        setMsgBoxHandler(anterior);
        EXPECT_EQ(caixa.shown, 1);
        EXPECT_EQ(log.join(", ").toStdString(), "validate A");
        EXPECT_TRUE(a->hasFocus());
        log.clear();
        aMayLeave = true;
        ok->setFocus();
        EXPECT_TRUE(ok->hasFocus());
        EXPECT_EQ(log.join(", ").toStdString(), "validate A, lost A");
    }
}

// The control that has the focus hidden or disabled, itself or with its container, while another
// window is in front: the focus moves on to the next control of its window that can take it, and
// Enter and Space press no hidden or disabled button.
TEST_F(Focus, TheFocusOfAHiddenOrDisabledControlMovesOn) {
    const struct {
        const char* nome;
        std::function<void(QWidget* painel, CommandButton* botao)> tirar;
    } casos[] = {
        {"button hidden", [](QWidget*, CommandButton* botao) { botao->hide(); }},
        {"panel hidden", [](QWidget* painel, CommandButton*) { painel->hide(); }},
        {"button disabled", [](QWidget*, CommandButton* botao) { botao->setEnabled(false); }},
        {"panel disabled", [](QWidget* painel, CommandButton*) { painel->setEnabled(false); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto* painel = new QWidget(&win.w);
        setTwipsGeometry(painel, 2500, 100, 2000, 1200);
        auto* botao = new CommandButton(painel, "cmdExportar", "Exportar");
        setTwipsGeometry(botao, 0, 0, 1200, 400);
        win.w.setTabOrder(a, botao);
        win.w.setTabOrder(botao, b);
        int pressed = 0;
        QObject::connect(botao, &CommandButton::Click, [&] { ++pressed; });
        painel->show();
        aMayLeave = true;
        botao->setFocus();
        ASSERT_TRUE(botao->hasFocus());

        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        caso.tirar(painel, botao);
        win.w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win.w));
        EXPECT_TRUE(b->hasFocus()) << qPrintable(
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none"));
        QTest::keyClick(&win.w, Qt::Key_Return);
        QTest::keyClick(&win.w, Qt::Key_Space);
        EXPECT_EQ(pressed, 0);
        delete painel;
        a->setFocus();
    }
}

// ---------------------------------------------------------------- file lists

TEST(FileLists, FoldersAndFilesFollowThePathAndPattern) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = QDir::cleanPath(tmp.path());
    QDir(root).mkdir("sub");
    for (const char* f : {"VTQ_100_5.txt", "vtq_101_6.TXT", "outro.txt", "VTQ_sem.txt"}) {
        QFile file(root + "/" + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    DirListBox dir;
    int changes = 0;
    QObject::connect(&dir, &DirListBox::Change, [&] { ++changes; });
    dir.setPath(root);
    dir.setPath(root);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dir.List(-1), root);
    EXPECT_EQ(dir.ListCount(), 1);
    EXPECT_EQ(dir.List(0), root + "/sub");
    EXPECT_EQ(errorOf([&] { dir.setPath(root + "/nada"); }), 76);
    EXPECT_EQ(dir.Path(), root);

    FileListBox files;
    files.setPattern("VTQ_*_*.txt");
    files.setFileName(dir.Path()); // a folder name moves the list there
    EXPECT_EQ(files.Path(), root);
    QStringList names;
    for (int i = 0; i < files.ListCount(); ++i)
        names << files.List(i);
    EXPECT_EQ(names, QStringList({"VTQ_100_5.txt", "vtq_101_6.TXT"}));
    files.setFileName("VTQ_100_5.TXT");
    EXPECT_EQ(files.FileName(), "VTQ_100_5.txt");

    DriveListBox drives;
    drives.setDrive(QDir::homePath() + "/x");
    EXPECT_EQ(drives.Drive(), QDir::cleanPath(QDir::homePath()));
}

// ---------------------------------------------------------------- captions

TEST(Captions, LabelShowsAccessKeysWithoutTheAmpersand) {
    Label l(nullptr, "Label1", "&Razão && Nome");
    EXPECT_EQ(l.text(), "Razão & Nome");
    EXPECT_EQ(l.Caption(), "&Razão && Nome");
    QWidget frame;
    auto* hidden = new CheckBox(&frame);
    hidden->hide();
    auto* shown = new CheckBox(&frame);
    frame.setEnabled(false);
    EXPECT_FALSE(Visible(hidden));
    EXPECT_TRUE(Visible(shown)) << "visible by its own flag though its window is not shown";
    EXPECT_TRUE(Enabled(shown)) << "enabled by its own flag inside a disabled frame";
}

// ---------------------------------------------------------------- VScrollBar

TEST(VScrollBarTest, ChangeRunsOnEveryValueChangeAndOnlyThen) {
    ui::VScrollBar bar(nullptr, QStringLiteral("barra"));
    bar.setMin(0);
    bar.setMax(12000);
    bar.setSmallChange(240);
    bar.setLargeChange(2400);
    QList<int> mudancas;
    QObject::connect(&bar, &ui::VScrollBar::Change, [&] { mudancas << bar.Value(); });
    bar.setValue(12000);
    bar.setValue(12000); // the value it has: nothing
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(mudancas, (QList<int>{12000, 11760, 9360}));
    EXPECT_THROW(bar.setValue(12001), rt::RuntimeError);
    EXPECT_THROW(bar.setValue(-1), rt::RuntimeError);
    EXPECT_EQ(bar.Value(), 9360);
}

// ---------------------------------------------------------------- message and input boxes

namespace {

// A button by its caption as shown (its access letter's "&" left out).
QAbstractButton* buttonNamed(QWidget* box, const QString& text) {
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (QString(b->text()).remove(QLatin1Char('&')) == text) return b;
    return nullptr;
}

} // namespace

// Esc answers Cancel where the box has one (OK where OK is its only button); a box without
// Cancel (Yes/No, Abort/Retry/Ignore) ignores Esc and waits for a button.
TEST(MessageBox, EscAnswersCancelAndIsIgnoredWithoutOne) {
    struct Case {
        int style;
        int escape;         // the answer to Esc, 0 when Esc does nothing
        const char* button; // clicked when Esc does nothing
        int answer;
    } cases[] = {
        {vbOKOnly, vbOK, nullptr, 0},
        {vbOKCancel, vbCancel, nullptr, 0},
        {vbYesNoCancel + vbDefaultButton2, vbCancel, nullptr, 0},
        {vbRetryCancel, vbCancel, nullptr, 0},
        {vbYesNo + vbQuestion + vbDefaultButton2, 0, "Sim", vbYes},
        {vbAbortRetryIgnore, 0, "Ignorar", vbIgnore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        bool openAfterEsc = false;
        onBox([&](QWidget* box) {
            QTest::keyClick(box, Qt::Key_Escape);
            QApplication::processEvents();
            openAfterEsc = box->isVisible();
            if (openAfterEsc) {
                box->close(); // the title bar's close button is refused as well
                QApplication::processEvents();
                openAfterEsc = box->isVisible();
                if (QAbstractButton* b = buttonNamed(box, QString::fromUtf8(c.button))) b->click();
                else box->hide();
            }
        });
        const int got = MsgBox(QStringLiteral("Pergunta"), c.style, QStringLiteral("VTQ"));
        if (c.escape) {
            EXPECT_FALSE(openAfterEsc);
            EXPECT_EQ(got, c.escape);
        } else {
            EXPECT_TRUE(openAfterEsc);
            EXPECT_EQ(got, c.answer);
        }
    }
}

// A text that looks like markup (a company name a user typed, say) is shown as written.
TEST(MessageBox, TextIsShownAsPlainText) {
    const QString texto = QStringLiteral("<b>Indústria</b> & <i>Cia</i>");
    QStringList shown;
    QList<Qt::TextFormat> formats;
    auto read = [&](QWidget* box) {
        for (QLabel* l : box->findChildren<QLabel*>()) {
            if (l->text().isEmpty() || l->text() == QLatin1String("Valor")) continue;
            shown << l->text();
            formats << l->textFormat();
        }
        if (auto* b = buttonNamed(box, QStringLiteral("OK"))) b->click();
        else if (auto* d = qobject_cast<QDialog*>(box)) d->accept();
    };
    onBox(read);
    MsgBox(texto, vbOKOnly, QStringLiteral("VTQ"));
    onBox(read);
    InputBox(texto, QStringLiteral("VTQ"), QStringLiteral("Valor"));
    EXPECT_EQ(shown, QStringList({texto, texto}));
    EXPECT_EQ(formats, QList<Qt::TextFormat>({Qt::PlainText, Qt::PlainText}));
}
