#pragma once
// The nine pages of the main menu's general orientation guide: how to request the renewal of an
// operating licence, which documents to hand in, how the fee is paid, how to fill in the request
// form and how the program is organised.
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace home {

constexpr int kPaginasOrientacao = 9;

// The pieces of page n (1 to 9), in order, each with the line breaks (CR LF) that follow it; the
// page's text is the pieces joined. Empty outside 1 to 9.
QStringList Pedacos_Pagina(int n);
QString Texto_Pagina(int n);
// On page 9 the Tab-key picture is shown after this many pieces (after the TAB-key sentence).
constexpr int kPedacosAntesDaTecla = 4;
// The text on page 9 that the Tab-key picture stands in (three blanks before the full stop).
QString Lacuna_Tecla_Tab();

// The Tab key's two arrows on a transparent background, 34 x 25 pixels.
QPixmap Figura_Tecla_Tab();

} // namespace home
