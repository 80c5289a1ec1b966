#include "tests/layout/medida.h"

#include "platform/controls.h"
#include "platform/flexgrid.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTableWidget>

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
    void caber(const QWidget* w, const QString& oque, const QString& texto, const QSize& precisa,
               const QSize& tem) {
        if (precisa.width() > tem.width() || precisa.height() > tem.height())
            falha(w, oque, texto, precisa, tem);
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
        caber(l, QStringLiteral("caption"), l->text(), texto.size(), cr.size());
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
        opt.subControls = QStyle::SC_GroupBoxFrame | (g->title().isEmpty() ? QStyle::SC_None : QStyle::SC_GroupBoxLabel);
        opt.textAlignment = g->alignment();
        if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
        const QRect moldura = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, g);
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
        caber(b, QStringLiteral("button"), t, precisa, b->size());
    }

    // A check box or an option button: the text stands right of the indicator.
    void marcador(const QAbstractButton* b, QStyle::SubElement conteudo) {
        if (b->text().isEmpty()) return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect r = b->style()->subElementRect(conteudo, &opt, b);
        const QFontMetrics fm(b->font());
        const QString t = semMnemonico(b->text());
        caber(b, QStringLiteral("caption"), t, QSize(fm.horizontalAdvance(t), fm.height()), r.size());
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
        caber(g, QStringLiteral("title"), semMnemonico(g->title()), precisa, g->size());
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
                marcador(c, QStyle::SE_CheckBoxContents);
            else if (auto* o = qobject_cast<QRadioButton*>(w))
                marcador(o, QStyle::SE_RadioButtonContents);
            else if (auto* g = qobject_cast<ui::FlexGrid*>(w))
                grade(g);
            if (auto* g = qobject_cast<QGroupBox*>(w)) moldura(g);
        }
    }
};

} // namespace

QStringList medir(ui::Form* janela, const QString& estado, const Excecoes& excecoes) {
    Medidor m{janela, estado, excecoes, {}};
    m.medir();
    return m.falhas;
}

} // namespace layouttest
