#pragma once
// Measures a shown window the way the user sees it: every visible caption (labels, buttons,
// option and check boxes, frame titles, grid headings) against the box its control gives it,
// with the control's own font and the margins its style draws around the text; the glyphs of
// every caption but the headings, descenders and accents included, as the window shows them:
// none cut by the edge of its control or of a container, none under a widget drawn over it;
// every visible control against the window's edges; and the face of every control against the
// program's.
#include "platform/form.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace layouttest {

// Controls exempt by design, as "window/control": those drawn in a face of their own; (as
// "bounds:window/control") those that scroll under their window; and (as "over:window/control")
// panels that open over captions of the page beneath them.
using Excecoes = QSet<QString>;

// One line per offender: window (and the state it was measured in), control, what does not fit,
// the text's size and the box's; for lost glyphs, what hides them, how many and in which rows.
QStringList medir(ui::Form* janela, const QString& estado, const Excecoes& excecoes = {});

} // namespace layouttest
