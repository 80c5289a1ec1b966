/*
 * Lets the program send an X11 client message to one of its own windows and recognise it among the
 * native events, by a type that atomo makes from a name; without xcb nothing is sent or
 * recognised.
 */
#include "platform/mensagem_propria.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace ui::x11 {

#if QT_CONFIG(xcb)
namespace {
// Null without an application, on a platform other than X11 or after a connection error. Qt owns
// the connection.
xcb_connection_t* conexao() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    return c && !xcb_connection_has_error(c) ? c : nullptr;
}
} // namespace

uint32_t atomo(const char* nome) {
    xcb_connection_t* c = conexao();
    if (!c) return XCB_ATOM_NONE;
    // Waits for the server, which creates the atom if the name is new. The reply is the caller's
    // to free, and may be null.
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(nome)), nome), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

bool enviarAoPrograma(uint32_t tipo) {
    xcb_connection_t* c = conexao();
    if (!c || tipo == XCB_ATOM_NONE) return false;
    xcb_window_t alvo = XCB_WINDOW_NONE;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->handle()) {
            alvo = xcb_window_t(w->winId());
            break;
        }
    if (alvo == XCB_WINDOW_NONE) return false;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = alvo;
    ev.type = tipo;
    // Sent to the window's own client, the program (no event mask).
    xcb_send_event(c, 0, alvo, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    // Without the flush the event could stay in the output buffer. True means sent, not received.
    xcb_flush(c);
    return true;
}

bool eMensagem(const QByteArray& tipoEvento, const void* evento, uint32_t tipo) {
    if (tipoEvento != "xcb_generic_event_t") return false;
    const auto* ev = static_cast<const xcb_generic_event_t*>(evento);
    // The top bit marks an event sent by a client: 161 & 0x7f gives 33, the client message code.
    return (ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
           reinterpret_cast<const xcb_client_message_event_t*>(ev)->type == tipo;
}
#else
uint32_t atomo(const char*) {
    return 0;
}
bool enviarAoPrograma(uint32_t) {
    return false;
}
bool eMensagem(const QByteArray&, const void*, uint32_t) {
    return false;
}
#endif

} // namespace ui::x11
