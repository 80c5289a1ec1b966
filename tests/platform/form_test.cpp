// The form registry: load on first touch, unload and reload, MDI children and activation.
#include "platform/controls.h"
#include "platform/focusguard.h"
#include "platform/form.h"
#include "tests/support/events.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QStringList gEvents;

class Frame : public ui::Form, public ui::MdiHost {
public:
    Frame() : ui::Form("frmFrame") {
        auto* l = new QVBoxLayout(this);
        area = new QMdiArea(this);
        l->addWidget(area);
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w) childActivated(qobject_cast<ui::Form*>(w->widget()));
        });
    }
    void Form_Load() override {
        gEvents << "frame load";
        // Like the data-entry frame: its load shows the first child.
        ui::Forms::get("frmChild")->Show();
    }
    void Form_QueryUnload(int&) override {
        // Like the data-entry frame: closing it unloads its children first.
        const QStringList names = ui::Forms::loadedNames();
        for (auto it = names.crbegin(); it != names.crend(); ++it)
            if (ui::Form* f = ui::Forms::loaded(*it); f && f->isMdiChild()) f->Unload();
    }
    QMdiSubWindow* addChild(ui::Form* child) override {
        QMdiSubWindow* sub = area->addSubWindow(child);
        setSubWindow(child, sub);
        return sub;
    }
    QMdiArea* area;
};

class Child : public ui::Form {
public:
    explicit Child(const QString& name) : ui::Form(name, true) {}
    void Form_Load() override { gEvents << objectName() + " load"; }
    void Form_Activate() override { gEvents << objectName() + " activate"; }
    void Form_Unload(int& cancel) override {
        gEvents << objectName() + " unload";
        cancel = refuse;
    }
    bool refuse = false;
};

class Top : public ui::Form {
public:
    Top() : ui::Form("frmTop") {}
    void Form_Load() override { gEvents << "top load"; }
    void Form_Activate() override { gEvents << "top activate"; }
};

// A window with two boxes whose events are logged; its Load gives the focus to the second one or
// leaves it to the first in the Tab order, and its Activate writes the box that has the focus.
class Fields : public ui::Form {
public:
    Fields(const QString& name, bool mdiChild, bool focusSecond)
        : ui::Form(name, mdiChild), focusSecond(focusSecond) {
        resize(300, 200);
        first = new ui::TextBox(this, "txtFirst");
        first->setGeometry(10, 10, 150, 24);
        second = new ui::TextBox(this, "txtSecond");
        second->setGeometry(10, 50, 150, 24);
        for (ui::TextBox* box : {first, second})
            ui::FocusGuard::instance().registerField(
                box, {}, [this, box] { gEvents << objectName() + " lost " + box->objectName(); },
                [this, box] {
                    gEvents << objectName() + " got " + box->objectName();
                    box->selectAll();
                });
    }
    void Form_Load() override {
        gEvents << objectName() + " load";
        if (focusSecond) second->setFocus();
    }
    void Form_Activate() override {
        gEvents << objectName() + " activate";
        if (auto* box = qobject_cast<ui::TextBox*>(focusWidget())) box->setText("Escrito na ativação");
    }
    bool focusSecond;
    ui::TextBox* first;
    ui::TextBox* second;
};

class FormRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        gEvents.clear();
        ui::Forms::registerForm("frmFrame", [] { return new Frame; });
        ui::Forms::registerForm("frmChild", [] { return new Child("frmChild"); });
        ui::Forms::registerForm("frmOther", [] { return new Child("frmOther"); });
        ui::Forms::registerForm("frmTop", [] { return new Top; });
        ui::Forms::registerForm("frmFields", [] { return new Fields("frmFields", true, true); });
        ui::Forms::registerForm("frmTabFields", [] { return new Fields("frmTabFields", true, false); });
        ui::Forms::registerForm("frmTopFields", [] { return new Fields("frmTopFields", false, true); });
        ui::Forms::setMdiFrame("frmFrame");
    }
    void TearDown() override {
        ui::Forms::unloadAll();
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(FormRegistryTest, FirstTouchLoadsTheFrameThenTheChildOnce) {
    ui::Form* child = ui::Forms::get("frmChild");
    EXPECT_EQ(gEvents, QStringList({"frame load", "frmChild load"}));
    testsupport::processEvents();
    EXPECT_EQ(gEvents, QStringList({"frame load", "frmChild load", "frmChild activate"}));
    EXPECT_EQ(ui::Forms::get("FRMCHILD"), child); // names ignore letter case
    EXPECT_TRUE(child->Visible());
    EXPECT_TRUE(ui::Forms::loaded("frmFrame")->isVisible());
    EXPECT_EQ(gEvents.count("frmChild load"), 1);
}

TEST_F(FormRegistryTest, UnloadDestroysAndTheNextTouchReloads) {
    ui::Form* first = ui::Forms::get("frmTop");
    EXPECT_TRUE(ui::Forms::isLoaded("frmTop"));
    EXPECT_TRUE(first->Unload());
    EXPECT_FALSE(ui::Forms::isLoaded("frmTop"));
    EXPECT_EQ(ui::Forms::loaded("frmTop"), nullptr);
    ui::Forms::get("frmTop");
    EXPECT_EQ(gEvents.count("top load"), 2);
}

TEST_F(FormRegistryTest, RefusedUnloadKeepsTheWindow) {
    auto* child = static_cast<Child*>(ui::Forms::get("frmChild"));
    child->refuse = true;
    EXPECT_FALSE(child->Unload());
    EXPECT_TRUE(ui::Forms::isLoaded("frmChild"));
    child->refuse = false;
    EXPECT_TRUE(ui::Forms::unload("frmChild"));
    EXPECT_FALSE(ui::Forms::isLoaded("frmChild"));
}

TEST_F(FormRegistryTest, ActivateRunsOnlyWhenTheActiveChildChanges) {
    ui::Form* child = ui::Forms::get("frmChild");
    ui::Form* other = ui::Forms::get("frmOther");
    testsupport::processEvents();
    other->Show();
    testsupport::processEvents();
    child->Show();
    testsupport::processEvents();
    child->Show(); // already active: nothing
    testsupport::processEvents();
    EXPECT_EQ(gEvents.filter("activate"),
              QStringList({"frmChild activate", "frmOther activate", "frmChild activate"}));
    // A change undone before the event loop gets to it is no change.
    gEvents.clear();
    other->Show();
    child->Show();
    testsupport::processEvents();
    EXPECT_TRUE(gEvents.isEmpty());
}

// Activate runs after Show() has returned, once the event loop has processed the show: the
// window, and the frame holding it, are on screen when the handler runs (and asks its boxes).
TEST_F(FormRegistryTest, ActivateRunsAfterTheShowHasBeenProcessed) {
    struct Seen {
        bool frameVisible = false;
        bool childVisible = false;
        bool showReturned = false;
    };
    Seen seen;
    bool showReturned = false;
    class Watched : public Child {
    public:
        Watched(Seen& s, bool& returned) : Child("frmWatched"), seen(s), returned(returned) {}
        void Form_Activate() override {
            Child::Form_Activate();
            seen.frameVisible = ui::Forms::loaded("frmFrame")->isVisible();
            seen.childVisible = Visible() && subWindow()->isVisible();
            seen.showReturned = returned;
        }
        Seen& seen;
        bool& returned;
    };
    ui::Forms::registerForm("frmWatched", [&] { return new Watched(seen, showReturned); });
    ui::Form* frame = ui::Forms::get("frmFrame");
    testsupport::processEvents();
    frame->Hide();
    gEvents.clear();
    ui::Forms::get("frmWatched")->Show();
    showReturned = true;
    EXPECT_TRUE(gEvents.filter("activate").isEmpty());
    EXPECT_EQ(ui::Forms::activeChild(), ui::Forms::loaded("frmWatched")); // already the active one
    EXPECT_TRUE(ui::Forms::activationPending());
    testsupport::processEvents();
    EXPECT_EQ(gEvents.filter("activate"), QStringList{"frmWatched activate"});
    EXPECT_TRUE(seen.frameVisible);
    EXPECT_TRUE(seen.childVisible);
    EXPECT_TRUE(seen.showReturned);

    // A child unloaded before its activation is delivered is never activated.
    gEvents.clear();
    ui::Forms::get("frmOther")->Show();
    ui::Forms::unload("frmOther");
    testsupport::processEvents();
    EXPECT_TRUE(gEvents.filter("frmOther activate").isEmpty());

    // The same for a top-level window.
    gEvents.clear();
    ui::Forms::get("frmTop")->Show();
    EXPECT_EQ(gEvents, QStringList{"top load"});
    testsupport::processEvents();
    EXPECT_EQ(gEvents, QStringList({"top load", "top activate"}));
    ui::Forms::get("frmTop")->Show(); // still the active one
    testsupport::processEvents();
    EXPECT_EQ(gEvents.count("top activate"), 1);
}

// The active child leaving (unloaded or hidden) hands the activation to the child that was
// active before it, whose Activate runs; a child shown again after being hidden is activated
// again. While the frame closes with its children, nothing is activated.
TEST_F(FormRegistryTest, TheNextChildIsActivatedWhenTheActiveOneLeaves) {
    ui::Form* child = ui::Forms::get("frmChild");
    ui::Form* other = ui::Forms::get("frmOther");
    other->Show();
    testsupport::processEvents();

    gEvents.clear();
    other->Hide();
    testsupport::processEvents();
    EXPECT_EQ(gEvents, QStringList{"frmChild activate"});
    EXPECT_EQ(ui::Forms::activeChild(), child);
    other->Show();
    testsupport::processEvents();
    EXPECT_EQ(gEvents, QStringList({"frmChild activate", "frmOther activate"}));

    gEvents.clear();
    EXPECT_TRUE(other->Unload());
    testsupport::processEvents();
    EXPECT_EQ(gEvents, QStringList({"frmOther unload", "frmChild activate"}));
    EXPECT_EQ(ui::Forms::activeChild(), child);

    gEvents.clear();
    child->Hide(); // no other child shown: nothing to activate
    testsupport::processEvents();
    child->Show();
    testsupport::processEvents();
    EXPECT_EQ(gEvents, QStringList{"frmChild activate"});

    ui::Forms::get("frmOther")->Show();
    testsupport::processEvents();
    gEvents.clear();
    EXPECT_TRUE(ui::Forms::unload("frmFrame"));
    EXPECT_EQ(gEvents, QStringList({"frmOther unload", "frmChild unload"}));
    EXPECT_FALSE(ui::Forms::isLoaded("frmChild"));
}

// A window's first showing runs Load, then Activate, then, once, the GotFocus of the control that
// has the focus (the one Load gave it to, else the first in the Tab order): what the Activate
// writes there is what the GotFocus selects. The focus moves after it run their events as always.
TEST_F(FormRegistryTest, AFirstShowRunsLoadThenActivateThenGotFocusOnce) {
    struct Case {
        const char* window;
        const char* focus;
    };
    for (const Case& c : {Case{"frmFields", "txtSecond"}, Case{"frmTabFields", "txtFirst"},
                          Case{"frmTopFields", "txtSecond"}}) {
        SCOPED_TRACE(c.window);
        const QString name = QLatin1String(c.window);
        ui::Forms::get("frmFrame");
        testsupport::processEvents();
        gEvents.clear();
        auto* w = static_cast<Fields*>(ui::Forms::get(name));
        w->Show();
        testsupport::processEvents();
        ASSERT_TRUE(w->isActiveWindow());
        ui::TextBox* box = w->findChild<ui::TextBox*>(QLatin1String(c.focus));
        ASSERT_TRUE(box->hasFocus());
        const QString got = name + " got " + c.focus;
        EXPECT_EQ(gEvents, QStringList({name + " load", name + " activate", got}))
            << gEvents.join(", ").toStdString();
        EXPECT_EQ(box->selectedText(), "Escrito na ativação");

        // Later moves run their events; coming back from another window runs none.
        ui::TextBox* other = box == w->first ? w->second : w->first;
        other->setFocus();
        box->setFocus();
        EXPECT_EQ(gEvents.mid(3),
                  QStringList({name + " lost " + c.focus, name + " got " + other->objectName(),
                               name + " lost " + other->objectName(), got}));
        gEvents.clear();
        ui::Forms::get("frmChild")->Show();
        testsupport::processEvents();
        w->Show();
        testsupport::processEvents();
        EXPECT_TRUE(box->hasFocus());
        EXPECT_TRUE(gEvents.filter(" got ").isEmpty()) << gEvents.join(", ").toStdString();
        ui::Forms::unloadAll();
        testsupport::processEvents();
    }
}

// Keys typed in the box that has the focus as a window shows, and a Tab, all before its first
// Activate (which the event loop runs later): the box left owes its check past the Activate. It
// runs before any other at a button's press, and at the next move of the focus; its refusal puts
// the focus back in that box.
TEST_F(FormRegistryTest, AFieldTypedInAndLeftBeforeTheFirstActivateStillOwesItsCheck) {
    for (const bool porBotao : {true, false}) {
        SCOPED_TRACE(porBotao ? "a button's press" : "a move of the focus");
        ui::Forms::get("frmFrame");
        testsupport::processEvents();
        gEvents.clear();
        auto* w = static_cast<Fields*>(ui::Forms::get("frmTabFields"));
        auto* ok = new ui::CommandButton(w, "cmdOk", "Ok");
        ok->setGeometry(10, 90, 80, 24);
        ui::FocusGuard::instance().setValidate(w->first, [w] {
            gEvents << "check " + w->first->text();
            return w->first->text() != "0";
        });
        w->Show();
        QApplication::setActiveWindow(ui::Forms::get("frmFrame"));
        ASSERT_TRUE(w->first->hasFocus());
        ASSERT_TRUE(ui::Forms::activationPending());
        QTest::keyClick(w->first, Qt::Key_0);
        QTest::keyClick(w->first, Qt::Key_Tab);
        ASSERT_TRUE(w->second->hasFocus());
        ASSERT_TRUE(ui::Forms::activationPending()) << "the keys came after the Activate";
        ASSERT_EQ(w->first->text(), "0");
        testsupport::processEvents();
        ASSERT_EQ(gEvents.filter("check ").size(), 0) << gEvents.join(", ").toStdString();

        if (porBotao)
            EXPECT_FALSE(ui::runPendingValidation(ok));
        else
            ok->setFocus();
        EXPECT_EQ(gEvents.filter("check "), QStringList{"check 0"}) << gEvents.join(", ").toStdString();
        EXPECT_TRUE(w->first->hasFocus());
        // Put right, the box lets the focus go.
        w->first->setText("5");
        ok->setFocus();
        EXPECT_TRUE(ok->hasFocus());
        EXPECT_EQ(gEvents.filter("check "), (QStringList{"check 0", "check 5"}));
        ui::Forms::unloadAll();
        testsupport::processEvents();
    }
}

// While a modal window is open the other windows take no click, also when it was on screen
// before it was shown modal; once it is hidden they take clicks again.
TEST_F(FormRegistryTest, ModalShowWaitsUntilTheWindowIsHiddenAndBlocksTheOthers) {
    struct Clicks : QWidget {
        int n = 0;
        void mousePressEvent(QMouseEvent*) override { ++n; }
    } other;
    other.resize(200, 100);
    other.show();
    // A click as the window system delivers it (a modal window filters these).
    const auto click = [&] { QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50)); };
    for (bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore);
        ui::Form* top = ui::Forms::get("frmTop");
        if (shownBefore) top->Show();
        other.n = 0;
        bool returned = false;
        QTimer::singleShot(0, [&] {
            EXPECT_FALSE(returned);
            EXPECT_EQ(QApplication::activeModalWidget(), top);
            click();
            top->Hide();
        });
        top->Show(ui::vbModal);
        returned = true;
        EXPECT_FALSE(top->Visible());
        EXPECT_EQ(other.n, 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        click();
        EXPECT_EQ(other.n, 1);
    }
}

// A procedure called by name that the window does not have raises the runtime's error 438,
// naming the window and the procedure.
TEST_F(FormRegistryTest, AMissingProcedureRaisesAnErrorNamingIt) {
    ui::Form* top = ui::Forms::get("frmTop");
    try {
        top->invoke("Exibir_Cadastro");
        FAIL() << "no error";
    } catch (const vtq::Error& e) {
        EXPECT_EQ(e.number, 438);
        EXPECT_EQ(e.source, "VTQ");
        EXPECT_EQ(e.description, "Object doesn't support this property or method: frmTop.Exibir_Cadastro");
    }
}

TEST_F(FormRegistryTest, UnknownWindowRaises) { EXPECT_THROW(ui::Forms::get("frmNada"), std::runtime_error); }

// Every window draws in the program's face, also the controls of a styled frame (a style sheet
// hands its children the application's font, not the window's) and a list's drop-down.
TEST(FormFace, EveryControlOfAWindowTakesTheProgramsFace) {
    ui::Form w(QStringLiteral("frmFace"));
    auto* moldura = new QGroupBox(&w);
    moldura->setStyleSheet(QStringLiteral("QGroupBox { border: 0; }"));
    auto* rotulo = new QLabel(QStringLiteral("Código"), moldura);
    auto* lista = new QComboBox(&w);
    w.show();
    const QFontInfo programa(ui::programFont());
    EXPECT_EQ(programa.family(), QStringLiteral("Liberation Sans"));
    for (const QWidget* c : std::initializer_list<const QWidget*>{&w, moldura, rotulo, lista->view()}) {
        EXPECT_EQ(QFontInfo(c->font()).family(), programa.family()) << c->metaObject()->className();
        EXPECT_EQ(c->font().pointSize(), 8) << c->metaObject()->className();
    }
}
