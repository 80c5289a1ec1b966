#pragma once
// Geometry in twips, the unit every window layout is written in. The program assumes 96 dpi:
// 15 twips per pixel. Positions read back are whole pixels converted to twips, as the legacy
// toolkit returned them.
#include <QRect>
#include <QWidget>

namespace ui {

constexpr int kTwipsPerPixel = 15;

// Nearest pixel; halves away from zero so that -15..15 twips map symmetrically.
constexpr int twipsToPx(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int pxToTwips(int px) {
    return px * kTwipsPerPixel;
}

inline void setTwipsGeometry(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}
inline void twipsMove(QWidget* w, int left, int top) {
    w->move(twipsToPx(left), twipsToPx(top));
}
inline void setTwipsLeft(QWidget* w, int left) {
    w->move(twipsToPx(left), w->y());
}
inline void setTwipsTop(QWidget* w, int top) {
    w->move(w->x(), twipsToPx(top));
}
inline void setTwipsWidth(QWidget* w, int width) {
    w->resize(twipsToPx(width), w->height());
}
inline void setTwipsHeight(QWidget* w, int height) {
    w->resize(w->width(), twipsToPx(height));
}

inline int twipsLeft(const QWidget* w) {
    return pxToTwips(w->x());
}
inline int twipsTop(const QWidget* w) {
    return pxToTwips(w->y());
}
inline int twipsWidth(const QWidget* w) {
    return pxToTwips(w->width());
}
inline int twipsHeight(const QWidget* w) {
    return pxToTwips(w->height());
}
// left, top, width and height in twips.
inline QRect twipsGeometry(const QWidget* w) {
    return QRect(twipsLeft(w), twipsTop(w), twipsWidth(w), twipsHeight(w));
}

} // namespace ui
