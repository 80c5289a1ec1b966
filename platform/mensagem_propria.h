#pragma once
// A message the program sends itself through the X server. The server sends a client its events in
// order, so once the message is back every event the server sent before it (keys, clicks, focus)
// has come in. Used to learn when input given up to now has been taken.
#include <QByteArray>
#include <cstdint>

namespace ui::x11 {

// The atom of `nome` on the program's X connection; 0 without one (another platform).
uint32_t atomo(const char* nome);

// Sends the program a message of type `tipo` through the X server, to its first window the
// server knows. False when it has no X connection or no such window.
bool enviarAoPrograma(uint32_t tipo);

// Whether a native event (as a QAbstractNativeEventFilter receives it) is the program's message
// of type `tipo`.
bool eMensagem(const QByteArray& tipoEvento, const void* evento, uint32_t tipo);

} // namespace ui::x11
