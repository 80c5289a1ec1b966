#pragma once
// Windows of the program and the form registry.
//
// Every window is a ui::Form registered by name. Touching a window through the registry loads
// its default instance (constructs it and runs Form_Load) when it is not loaded; Unload destroys
// it and the next touch loads it anew. MDI children are hosted by the registered MDI frame,
// which the registry loads before the first child.
#include "platform/error.h"
#include "platform/value.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <stdexcept>

class QMdiSubWindow;
class QEventLoop;

namespace ui {

class CommandButton;

// Raised by Form::invoke for a procedure the window does not have: the runtime's error 438,
// naming the window and the procedure, which the caller's error handler reports.
class NoSuchProcedure : public vtq::Error {
  public:
    static constexpr long kNumber = 438;
    NoSuchProcedure(const QString& window, const QString& procedure);
};

enum { vbModeless = 0, vbModal = 1 };

// The face every window's twip layout is drawn for: the 8-point metric-compatible sans the
// program installs. Every Form takes it; a control keeps another face only where its window
// names one.
QFont programFont();
// Makes programFont() the application's font, so that every window, a control under a styled
// frame, a list's drop-down and a message box draw in it. Called once at start-up, before the
// first window, by the program and by the test and benchmark programs alike. Needs a
// QApplication.
void useProgramFont();

// The program's window a widget belongs to: the nearest Form from the widget itself outwards (also
// inside the data-entry frame), else the top-level window it lies in; null for null.
QWidget* programWindow(const QWidget* w);

enum WindowState { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

class Form : public QWidget {
    Q_OBJECT
  public:
    explicit Form(const QString& name, bool mdiChild = false);
    ~Form() override;

    QString formName() const { return objectName(); }
    bool isMdiChild() const { return mdiChild_; }

    // Legacy events. Form_Unload may set cancel to refuse the unload.
    // A window's first showing runs Load, then Activate, then the GotFocus of the control that
    // has the focus (the one Load or Activate gave it to, else the first in the Tab order): until
    // its first Activate has run, the focus guard runs no field events in the window.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(int& cancel) { (void)cancel; }
    virtual void Form_Unload(int& cancel) { (void)cancel; }
    virtual void Form_Resize() {}
    // A field of the window refused the value typed in it (its check, or a save's, kept the focus
    // there; the focus guard tells every refusal here). The refused value is a change that cannot
    // be saved: the window's "Cancelar" is enabled to drop it, also where it is the first change,
    // and its "Fechar", which would only check the field again, gives way to it.
    void fieldRefused();
    // The window's "Cancelar": its own button so read that leaves without checking the field left
    // (CausesValidation false), shown with the window; null where it has none. Esc in the window
    // presses it when enabled, where no Cancel button of the window takes the key.
    CommandButton* discardButton() const;
    // Public procedures that other windows call by name (e.g. "ativamenu"). A procedure the
    // window does not have raises NoSuchProcedure.
    virtual vtq::Value invoke(const QString& procedure, const QList<vtq::Value>& args = {});

    // Shows the window; modal runs a local event loop until it is hidden or unloaded.
    void Show(int modal = vbModeless);
    void Hide();
    // Unloads this window (runs QueryUnload/Unload; returns false when refused).
    bool Unload();
    bool Visible() const;
    // Whether the window has been unloaded (it is destroyed as soon as nothing waits on it): a
    // handler that waited on a box or let events in stops when its window is.
    bool wasUnloaded() const { return unloaded_; }
    // The same of `w` when it is one of the program's windows; false for anything else.
    static bool wasUnloaded(const QObject* w) {
        const auto* form = qobject_cast<const Form*>(w);
        return form && form->wasUnloaded();
    }

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& c) { setWindowTitle(c); }

    // Geometry in twips (for an MDI child, of its sub-window inside the frame).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int left, int top);
    void Move(int left, int top, int width, int height);
    // Centres an MDI child with the program's rule: left = (screen width - width) / 2 - 30,
    // top = (screen height - height) / 2 - topOffset, in twips.
    void centreChild(int topOffset = 400);

    int WindowState() const;
    void setWindowState(int state);

    // The window of the data-entry frame that this one took the place of when it opened (the list
    // an entry window is opened from, which unloads itself to make room). Closed by the user
    // through the window manager (its close box, Alt+F4, Ctrl+F4) rather than by its own buttons,
    // the window is unloaded and that one is shown again, as its own Cancelar does.
    void setReturnOnClose(const QString& window) { returnOnClose_ = window; }
    QString returnOnClose() const { return returnOnClose_; }

    // Help topic opened by F1 ("Manual.chm::/topic.HTM").
    QString helpTopic() const { return helpTopic_; }
    void setHelpTopic(const QString& topic) { helpTopic_ = topic; }

    // A control of this window by its legacy name.
    template <class T> T* control(const QString& name) const { return findChild<T*>(name); }

    QMdiSubWindow* subWindow() const { return sub_; }

    // Whether the window is still before its first Activate: loading or showing for the first
    // time. A window that nothing activates (one placed inside another widget, a child with no
    // frame) never is.
    bool beforeFirstActivate() const { return !activated_ && (mdiChild_ ? sub_ != nullptr : isWindow()); }
    // Runs Form_Activate (the registry calls it when the window becomes the active one); after
    // the first, the GotFocus owed to the control that has the focus.
    void activate();

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    friend class Forms;
    friend class MdiHost;
    // Before a top-level window shows: centred on its owner when it first shows (on the screen
    // when it has none and was given no place), and kept inside the usable area of the screen.
    void placeOnScreen(const QWidget* owner);
    // The active child was hidden or unloaded: the next child shown becomes active.
    void activateNextChild();
    // Whether the MDI frame is closing (its children are being unloaded with it).
    static bool frameUnloading();
    bool mdiChild_;
    bool unloading_ = false;
    bool unloaded_ = false;  // Unload went through
    bool placed_ = false;    // placed on the screen by a show already
    bool activated_ = false; // its first Activate has run
    QMdiSubWindow* sub_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
    QString helpTopic_;
    QString returnOnClose_;
};

// The MDI frame implements this so the registry can place children in it.
class MdiHost {
  public:
    virtual ~MdiHost() = default;
    virtual QMdiSubWindow* addChild(Form* child) = 0;
    // Called by the frame when a child becomes active; its Activate runs once the event loop
    // has processed the show, and only when the active child really changed by then.
    void childActivated(Form* child);

  protected:
    static void setSubWindow(Form* child, QMdiSubWindow* sub) { child->sub_ = sub; }
};

// Where F1 in a window goes (the help topic of that window).
void setHelpHandler(std::function<void(const QString&)> handler);

class Forms {
  public:
    using Factory = std::function<Form*()>;
    static void registerForm(const QString& name, Factory factory);
    static bool isRegistered(const QString& name);
    // Every registered name, in lower case (names match without regard to case).
    static QStringList registeredNames();
    // Names the MDI frame (a registered Form that is also an MdiHost).
    static void setMdiFrame(const QString& name);
    static QString mdiFrameName();

    // The default instance, loading it on first touch. Raises std::runtime_error for an
    // unregistered name.
    static Form* get(const QString& name);
    template <class T> static T* get(const QString& name) { return qobject_cast<T*>(get(name)); }
    // The instance when loaded, otherwise nullptr (never loads).
    static Form* loaded(const QString& name);
    static bool isLoaded(const QString& name) { return loaded(name) != nullptr; }
    static QStringList loadedNames();
    static bool unload(const QString& name);
    // Unloads every loaded window (last loaded first). Used by tests and program end.
    static void unloadAll();
    // Runs `end` once no window of the program is open: at once when none is shown, else when the
    // last one shown is closed or hidden. A window loaded but hidden counts for nothing. A later
    // call replaces a pending one; an empty function cancels it. `end` runs once.
    static void endWithLastWindow(std::function<void()> end);
    // The active MDI child, or nullptr.
    static Form* activeChild();
    // Whether an activation is still queued: a window's Activate runs after its Show() has
    // returned and the show has been processed by the event loop.
    static bool activationPending();

  private:
    friend class Form;
    friend class MdiHost;
    static void forget(Form* f);
};

} // namespace ui
