#include "tests/layout/medida.h"

#include "platform/controls.h"
#include "platform/flexgrid.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTableWidget>

#include <algorithm>
#include <functional>

namespace layouttest {

namespace {

QString tamanho(const QSize& s) {
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The control's name; an unnamed one by its kind and its container's name.
QString nome(const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName();
    const QWidget* p = w->parentWidget();
    return QStringLiteral("(%1 in %2)")
        .arg(QLatin1String(w->metaObject()->className()), p ? p->objectName() : QString());
}

// The text a button shows: "&x" underlines x, "&&" is one "&".
QString semMnemonico(const QString& t) {
    QString r;
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char('&') && i + 1 < t.size()) ++i;
        r += t.at(i);
    }
    return r;
}

// Widgets that only hold other controls: their children are controls of the window too.
bool recipiente(const QWidget* w) {
    if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const ui::PictureBox*>(w)) return true;
    const char* classe = w->metaObject()->className();
    return qstrcmp(classe, "QFrame") == 0 || qstrcmp(classe, "QWidget") == 0;
}

void controles(QWidget* pai, QList<QWidget*>& saida) {
    for (QObject* o : pai->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || qobject_cast<QMdiArea*>(w)) continue;
        saida << w;
        if (recipiente(w)) controles(w, saida);
    }
}

// Room around a control for the glyphs its style draws past the control's box.
constexpr int kFolga = 24;

// Where a caption's glyphs fall, in its control's coordinates. `desenhar` draws the control the
// way its style does; it runs twice on a clear image, and what it changes between the two runs
// is the text alone (its colour, or the text against none), so that the pixels that differ are
// the glyphs themselves: descenders, accents and an access key's underline included, the
// control's bevel, indicator or frame left out. A pixel counts when it changes by at least half.
QList<QPoint> glifos(const QWidget* w, const std::function<void(QPainter&, bool segunda)>& desenhar) {
    QImage img[2];
    for (int i = 0; i < 2; ++i) {
        img[i] =
            QImage(w->width() + 2 * kFolga, w->height() + 2 * kFolga, QImage::Format_ARGB32_Premultiplied);
        img[i].fill(Qt::transparent);
        QPainter p(&img[i]);
        p.translate(kFolga, kFolga);
        p.setFont(w->font());
        desenhar(p, i == 1);
    }
    QList<QPoint> r;
    for (int y = 0; y < img[0].height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(img[0].constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(img[1].constScanLine(y));
        for (int x = 0; x < img[0].width(); ++x) {
            const int d =
                std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                          std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
            if (d >= 128) r << QPoint(x - kFolga, y - kFolga);
        }
    }
    return r;
}

// A control's palette with its text black, or white: drawing with each, only the text differs.
QPalette textoEm(const QWidget* w, QPainter& p, bool branco) {
    QPalette pal = w->palette();
    const QColor cor = branco ? QColor(Qt::white) : QColor(Qt::black);
    for (const QPalette::ColorRole papel : {QPalette::WindowText, QPalette::ButtonText, w->foregroundRole()})
        pal.setColor(papel, cor);
    p.setPen(cor);
    return pal;
}

// The widgets drawn after a control, over it: its own children, and the later siblings of the
// control and of each of its containers up to the window.
QList<const QWidget*> porCima(const QWidget* w, const QWidget* janela) {
    QList<const QWidget*> r;
    const auto visiveis = [&](const QObjectList& filhos, qsizetype desde) {
        for (qsizetype i = desde; i < filhos.size(); ++i)
            if (auto* o = qobject_cast<const QWidget*>(filhos.at(i));
                o && !o->isWindow() && o->isVisibleTo(janela))
                r << o;
    };
    visiveis(w->children(), 0);
    for (const QWidget* c = w; c != janela && c->parentWidget(); c = c->parentWidget()) {
        const QObjectList& irmaos = c->parentWidget()->children();
        visiveis(irmaos, irmaos.indexOf(const_cast<QWidget*>(c)) + 1);
    }
    return r;
}

// A button's option to draw it with its text and without: a style sheet's colour overrides the
// palette's. Drawn enabled and in black, where the palette counts, so that the text stands out
// from the bevel; neither moves a glyph.
QStyleOptionButton comTexto(const QWidget* b, const QStyleOptionButton& opt, QPainter& p, bool semTexto) {
    QStyleOptionButton o(opt);
    o.state |= QStyle::State_Enabled;
    o.palette = textoEm(b, p, false);
    o.palette.setCurrentColorGroup(QPalette::Active);
    if (semTexto) o.text.clear();
    return o;
}

struct Medidor {
    ui::Form* janela;
    QString estado;
    const Excecoes& excecoes;
    QStringList falhas;

    void falha(const QWidget* w, const QString& oque, const QString& texto, const QSize& precisa,
               const QSize& tem) {
        falhas << QStringLiteral("%1 [%2] %3: %4 \"%5\" needs %6, has %7")
                      .arg(janela->formName(), estado, nome(w), oque, texto, tamanho(precisa), tamanho(tem));
    }
    // Whether the text's size fits its box; reports it when not.
    bool caber(const QWidget* w, const QString& oque, const QString& texto, const QSize& precisa,
               const QSize& tem) {
        if (precisa.width() <= tem.width() && precisa.height() <= tem.height()) return true;
        falha(w, oque, texto, precisa, tem);
        return false;
    }

    // What a widget draws, its children included, on a clear image: a pixel it leaves clear
    // shows what lies beneath.
    QHash<const QWidget*, QImage> pinturas;
    const QImage& pintura(const QWidget* w) {
        auto it = pinturas.find(w);
        if (it == pinturas.end()) {
            QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            const_cast<QWidget*>(w)->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
            it = pinturas.insert(w, img);
        }
        return *it;
    }

    // A caption reads whole as the window shows it: none of its glyphs (`desenhar` draws them as
    // the control's style does) falls past the edge of its control or of a container, which clip
    // what they hold, nor under a widget drawn over the control. A caption hidden whole (a control
    // placed out of sight, a page's caption under a panel) shows nothing to misread. `coube` says
    // that its size was found to fit its box: a caption already reported as too big is not
    // reported again for its own edge.
    void legivel(const QWidget* w, const QString& oque, const QString& texto, bool coube,
                 const std::function<void(QPainter&, bool)>& desenhar) {
        if (texto.trimmed().isEmpty()) return;
        const QList<QPoint> pontos = glifos(w, desenhar);
        if (pontos.isEmpty()) {
            falhas << QStringLiteral("%1 [%2] %3: %4 \"%5\" draws no glyph where it was looked for")
                          .arg(janela->formName(), estado, nome(w), oque, texto);
            return;
        }
        QRect tinta;
        for (const QPoint& p : pontos)
            tinta |= QRect(p, QSize(1, 1));
        const QPoint origem = w->mapTo(janela, QPoint(0, 0));
        const auto caixa = [&](const QWidget* c) {
            return QRect(c->mapTo(janela, QPoint(0, 0)) - origem, c->size());
        };

        // What hides each glyph pixel: the innermost control or container whose edge cuts it, or
        // the widgets drawn over it.
        QList<QPair<QString, QList<QPoint>>> perdas;
        QSet<QPoint> perdidos;
        const auto perda = [&](const QString& por, const QPoint& p, bool relatar) {
            perdidos.insert(p);
            if (!relatar) return;
            auto it =
                std::find_if(perdas.begin(), perdas.end(), [&](const auto& e) { return e.first == por; });
            if (it == perdas.end()) it = perdas.insert(perdas.end(), {por, {}});
            it->second << p;
        };
        QList<QPoint> dentro;
        for (const QPoint& p : pontos) {
            const QWidget* c = w;
            while (caixa(c).contains(p) && c != janela)
                c = c->parentWidget();
            if (caixa(c).contains(p))
                dentro << p;
            else
                perda(QStringLiteral("cut by the edge of %1")
                          .arg(c == w ? QStringLiteral("its own box") : nome(c)),
                      p, c != w || coube);
        }
        for (const QWidget* a : porCima(w, janela)) {
            const QRect r = caixa(a);
            if (!r.intersects(tinta)) continue;
            // Panels that open over a page by design, as "over:window/control".
            const bool previsto = excecoes.contains(QStringLiteral("over:") + janela->formName() +
                                                    QLatin1Char('/') + a->objectName());
            const QImage& img = pintura(a);
            for (const QPoint& p : dentro)
                if (r.contains(p) && qAlpha(img.pixel(p - r.topLeft())) >= 128)
                    perda(QStringLiteral("drawn over by ") + nome(a), p, !previsto);
        }
        if (perdidos.size() == pontos.size()) return;
        for (const auto& [por, lista] : perdas) {
            int de = lista.first().y(), ate = de;
            for (const QPoint& p : lista) {
                de = std::min(de, p.y());
                ate = std::max(ate, p.y());
            }
            falhas << QStringLiteral(
                          "%1 [%2] %3: %4 \"%5\" %6: %7 of its %8 glyph pixels lost, in rows %9..%10 "
                          "of its glyphs' %11..%12")
                          .arg(janela->formName(), estado, nome(w), oque, texto, por)
                          .arg(lista.size())
                          .arg(pontos.size())
                          .arg(de)
                          .arg(ate)
                          .arg(tinta.top())
                          .arg(tinta.bottom());
        }
    }

    void rotulo(const QLabel* l) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText || !l->pixmap().isNull()) return;
        const QFontMetrics fm(l->font());
        // The text's room, as QLabel lays it out: inside the frame and the margin, less the indent
        // that a framed label keeps on its aligned sides.
        QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        int recuo = l->indent();
        if (recuo < 0 && l->frameWidth() > 0)
            recuo = fm.horizontalAdvance(QLatin1Char('x')) / 2 - l->margin();
        const Qt::Alignment a = l->alignment();
        if (recuo > 0) {
            if (a & Qt::AlignLeft) cr.setLeft(cr.left() + recuo);
            if (a & Qt::AlignRight) cr.setRight(cr.right() - recuo);
            if (a & Qt::AlignTop) cr.setTop(cr.top() + recuo);
            if (a & Qt::AlignBottom) cr.setBottom(cr.bottom() - recuo);
        }
        const int flags = int(a) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect texto = fm.boundingRect(cr, flags, l->text());
        const bool coube = caber(l, QStringLiteral("caption"), l->text(), texto.size(), cr.size());
        // As the label draws itself: an access key shows only where the label has a buddy.
        int desenho = flags;
        if (l->buddy() && l->text().contains(QLatin1Char('&'))) {
            desenho |= Qt::TextShowMnemonic;
            if (!l->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, l))
                desenho |= Qt::TextHideMnemonic;
        }
        legivel(l, QStringLiteral("caption"), l->text(), coube, [&](QPainter& p, bool branco) {
            l->style()->drawItemText(&p, cr, desenho, textoEm(l, p, branco), l->isEnabled(), l->text(),
                                     l->foregroundRole());
        });
        if (auto* g = qobject_cast<const QGroupBox*>(l->parentWidget())) cruzaMoldura(l, texto, g);
    }

    // A caption inside a frame stands clear of the frame's top edge and of its title, which
    // the frame draws over it.
    void cruzaMoldura(const QLabel* l, const QRect& texto, const QGroupBox* g) {
        // A holder whose style sheet takes its edge away draws nothing over its captions.
        static const QRegularExpression semBorda(QStringLiteral("border:\\s*(none|0)\\b"));
        if (g->styleSheet().contains(semBorda)) return;
        // A caption that fills its own background is drawn over the edge, as a frame's title.
        const bool opaca = l->autoFillBackground();
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.subControls =
            QStyle::SC_GroupBoxFrame | (g->title().isEmpty() ? QStyle::SC_None : QStyle::SC_GroupBoxLabel);
        opt.textAlignment = g->alignment();
        if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
        const QRect moldura =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, g);
        const QRect emGrupo = texto.translated(l->mapTo(g, QPoint(0, 0)));
        const QRect borda(moldura.left(), moldura.top(), moldura.width(), 2);
        QRect titulo;
        if (!g->title().isEmpty())
            titulo = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        if ((!opaca && emGrupo.intersects(borda)) || (!titulo.isNull() && emGrupo.intersects(titulo)))
            falhas << QStringLiteral("%1 [%2] %3: caption \"%4\" at %5,%6 crosses the top edge of %7 at %8")
                          .arg(janela->formName(), estado, nome(l), l->text())
                          .arg(emGrupo.x())
                          .arg(emGrupo.y())
                          .arg(nome(g))
                          .arg(moldura.top());
    }

    void botao(const QPushButton* b) {
        if (b->text().isEmpty()) return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        const QStyle* s = b->style();
        const QFontMetrics fm(b->font());
        const QString t = semMnemonico(b->text());
        // The bevel on both sides and the style's margin between the bevel and the text.
        const int moldura = 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
        const int margem = s->pixelMetric(QStyle::PM_ButtonMargin, &opt, b);
        QSize precisa;
        for (const QString& linha : t.split(QLatin1Char('\n')))
            precisa.setWidth(std::max(precisa.width(), fm.horizontalAdvance(linha) + moldura + margem));
        precisa.setHeight(int(t.count(QLatin1Char('\n')) + 1) * fm.height() + moldura);
        const bool coube = caber(b, QStringLiteral("button"), t, precisa, b->size());
        opt.text = b->text();
        opt.state |= QStyle::State_Raised;
        if (b->autoDefault() || b->isDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
        if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
        legivel(b, QStringLiteral("button"), t, coube, [&](QPainter& p, bool semTexto) {
            QStyleOptionButton o = comTexto(b, opt, p, semTexto);
            s->drawControl(QStyle::CE_PushButton, &o, &p, b);
        });
    }

    // A check box or an option button: the text stands right of the indicator.
    void marcador(const QAbstractButton* b, QStyle::SubElement conteudo, QStyle::ControlElement controle) {
        if (b->text().isEmpty()) return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.iconSize = b->iconSize();
        opt.state |= b->isChecked() ? QStyle::State_On : QStyle::State_Off;
        const QRect r = b->style()->subElementRect(conteudo, &opt, b);
        const QFontMetrics fm(b->font());
        const QString t = semMnemonico(b->text());
        const bool coube =
            caber(b, QStringLiteral("caption"), t, QSize(fm.horizontalAdvance(t), fm.height()), r.size());
        legivel(b, QStringLiteral("caption"), t, coube, [&](QPainter& p, bool semTexto) {
            QStyleOptionButton o = comTexto(b, opt, p, semTexto);
            b->style()->drawControl(controle, &o, &p, b);
        });
    }

    void moldura(const QGroupBox* g) {
        if (g->title().isEmpty()) return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.textAlignment = g->alignment();
        if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
        const QRect titulo =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // The title stands inside the frame's own box.
        const QSize precisa(titulo.right() + 1, titulo.bottom() + 1);
        const QString t = semMnemonico(g->title());
        const bool coube = caber(g, QStringLiteral("title"), t, precisa, g->size());
        // Without its title a frame draws its edge elsewhere: the title is drawn black and white.
        // The option names no title colour, which would override the palette's.
        legivel(g, QStringLiteral("title"), t, coube, [&](QPainter& p, bool branco) {
            QStyleOptionGroupBox o(opt);
            o.palette = textoEm(g, p, branco);
            g->style()->drawComplexControl(QStyle::CC_GroupBox, &o, &p, g);
        });
    }

    void grade(const ui::FlexGrid* g) {
        const QHeaderView* h = g->horizontalHeader();
        if (!h->isVisible()) return;
        const QFontMetrics fm(h->font());
        QStyleOptionHeader opt;
        opt.initFrom(h);
        const int margem = h->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, h);
        for (int c = 0; c < g->columnCount(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0) continue;
            const QTableWidgetItem* it = g->horizontalHeaderItem(c);
            const QString t = it ? it->text() : QString();
            if (t.isEmpty()) continue;
            const QSize precisa(fm.horizontalAdvance(t) + 2 * margem, fm.height());
            caber(g, QStringLiteral("heading of column %1").arg(c + g->FixedCols()), t, precisa,
                  QSize(h->sectionSize(c), h->height()));
        }
    }

    void face(const QWidget* w, const QFontInfo& programa) {
        if (excecoes.contains(janela->formName() + QLatin1Char('/') + w->objectName())) return;
        const QFontInfo fi(w->font());
        if (fi.family() != programa.family() || w->font().pointSizeF() != ui::programFont().pointSizeF())
            falhas << QStringLiteral("%1 [%2] %3: face %4 %5 pt instead of %6 %7 pt")
                          .arg(janela->formName(), estado, nome(w), fi.family())
                          .arg(w->font().pointSizeF())
                          .arg(programa.family())
                          .arg(ui::programFont().pointSizeF());
    }

    void medir() {
        const QFontInfo programa(ui::programFont());
        face(janela, programa);
        QList<QWidget*> lista;
        controles(janela, lista);
        for (QWidget* w : lista) {
            if (!w->isVisibleTo(janela) || w->size().isEmpty()) continue;
            face(w, programa);
            const QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
            if (!janela->rect().contains(r) &&
                !excecoes.contains(QStringLiteral("bounds:") + janela->formName() + QLatin1Char('/') +
                                   w->objectName()))
                falhas << QStringLiteral("%1 [%2] %3: reaches outside the window: %4,%5 %6 in %7")
                              .arg(janela->formName(), estado, nome(w))
                              .arg(r.x())
                              .arg(r.y())
                              .arg(tamanho(r.size()), tamanho(janela->size()));
            if (auto* l = qobject_cast<QLabel*>(w))
                rotulo(l);
            else if (auto* b = qobject_cast<QPushButton*>(w))
                botao(b);
            else if (auto* c = qobject_cast<QCheckBox*>(w))
                marcador(c, QStyle::SE_CheckBoxContents, QStyle::CE_CheckBox);
            else if (auto* o = qobject_cast<QRadioButton*>(w))
                marcador(o, QStyle::SE_RadioButtonContents, QStyle::CE_RadioButton);
            else if (auto* g = qobject_cast<ui::FlexGrid*>(w))
                grade(g);
            if (auto* g = qobject_cast<QGroupBox*>(w)) moldura(g);
        }
    }
};

} // namespace

QStringList medir(ui::Form* janela, const QString& estado, const Excecoes& excecoes) {
    Medidor m{janela, estado, excecoes, {}, {}};
    m.medir();
    return m.falhas;
}

} // namespace layouttest
