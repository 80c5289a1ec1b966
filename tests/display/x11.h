#pragma once
// The test's own connection to the X server, to see the program's windows as the window manager
// sees them: whether a window answers the window manager's ping, where it is on the screen,
// whether it holds the server's input focus (where a key typed on the server's keyboard goes), and
// a close asked through the window manager.
#include <QElapsedTimer>
#include <QRect>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace tela {

class ConexaoX {
  public:
    ConexaoX() {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) return;
        raiz_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        // A window answers a ping on the root window, to the window manager (to those listening to
        // the root's structure): listened to here too.
        const uint32_t mascara = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, raiz_, XCB_CW_EVENT_MASK, &mascara);
        protocolos_ = atomo("WM_PROTOCOLS");
        ping_ = atomo("_NET_WM_PING");
        fechar_ = atomo("_NET_CLOSE_WINDOW");
        xcb_flush(c_);
    }
    ~ConexaoX() {
        if (c_) xcb_disconnect(c_);
    }
    ConexaoX(const ConexaoX&) = delete;
    ConexaoX& operator=(const ConexaoX&) = delete;

    bool ok() const { return c_ && !xcb_connection_has_error(c_); }

    // Pings the window as the window manager does (_NET_WM_PING): the milliseconds its answer took,
    // or -1 when none came by `prazoMs`.
    int ping(quint32 janela, int prazoMs) {
        const quint32 marca = ++marca_;
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = janela;
        ev.type = protocolos_;
        ev.data.data32[0] = ping_;
        ev.data.data32[1] = marca;
        ev.data.data32[2] = janela;
        xcb_send_event(c_, 0, janela, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
        xcb_flush(c_);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < prazoMs) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                bool resposta = false;
                if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                    resposta = m->type == protocolos_ && m->data.data32[0] == ping_ && m->data.data32[1] == marca;
                }
                std::free(e);
                if (resposta) return int(t.elapsed());
            }
            QThread::msleep(5);
        }
        return -1;
    }

    // Asks the window manager to close the window, as its close button does (_NET_CLOSE_WINDOW).
    void pedirFechamento(quint32 janela) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = janela;
        ev.type = fechar_;
        ev.data.data32[1] = 2; // asked by the user
        xcb_send_event(c_, 0, raiz_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(c_);
    }

    // Whether the window is on the screen (mapped; a window gone is not).
    bool mapeada(quint32 janela) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, janela), nullptr);
        const bool sim = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return sim;
    }

    // The window holding the server's input focus (0 when none, or when the focus follows the
    // pointer).
    quint32 foco() {
        xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const quint32 janela = f && f->focus != XCB_INPUT_FOCUS_POINTER_ROOT ? f->focus : 0;
        std::free(f);
        return janela;
    }

    // Whether the server's input focus is on the window or on a window inside it: a key typed on
    // the server's keyboard now goes to it.
    bool temFoco(quint32 janela) {
        for (quint32 w = foco(); w != 0 && w != raiz_; w = pai(w))
            if (w == janela) return true;
        return false;
    }

    // Whether a client holds the keyboard (an open menu of the program does): a key typed on the
    // server's keyboard goes to it, whatever window has the focus.
    bool tecladoPreso() {
        xcb_grab_keyboard_reply_t* g = xcb_grab_keyboard_reply(
            c_, xcb_grab_keyboard(c_, 0, raiz_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        const bool preso = g && g->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
        if (g && g->status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        std::free(g);
        return preso;
    }

    // The window's frame on the screen: the window manager's frame around it (its ancestor just
    // below the root), or the window itself while it has none.
    QRect moldura(quint32 janela) {
        for (quint32 acima = pai(janela); acima != raiz_; acima = pai(janela)) {
            if (acima == 0) return {};
            janela = acima;
        }
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, janela), nullptr);
        QRect r;
        if (g) r = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
        std::free(g);
        return r;
    }

    // The inside of the window (without the window manager's frame) on the screen.
    QRect retangulo(quint32 janela) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, janela), nullptr);
        xcb_translate_coordinates_reply_t* t =
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, janela, raiz_, 0, 0), nullptr);
        QRect r;
        if (g && t) r = QRect(t->dst_x, t->dst_y, g->width, g->height);
        std::free(g);
        std::free(t);
        return r;
    }

  private:
    // The window's parent (0 when the window is gone).
    quint32 pai(quint32 janela) {
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, janela), nullptr);
        const quint32 p = t ? t->parent : 0;
        std::free(t);
        return p;
    }
    xcb_atom_t atomo(const char* nome) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(nome)), nome), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    xcb_connection_t* c_ = nullptr;
    xcb_window_t raiz_ = 0;
    xcb_atom_t protocolos_ = 0, ping_ = 0, fechar_ = 0;
    quint32 marca_ = 0;
};

} // namespace tela
