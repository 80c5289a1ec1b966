// The measuring itself, on a window of its own: each kind of caption that does not fit its box or
// loses glyphs to a neighbour or a container's edge, a control outside the window and a control
// in another face are reported, naming the window, the control and what it lost; the same
// controls given room are not, nor are hidden ones.
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/twips.h"
#include "tests/layout/medida.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Caso {
    const char* caso;
    // Builds one control on the window; `apertado` gives it a box too small for its caption.
    std::function<void(ui::Form*, bool apertado)> montar;
    const char* relato; // what the offender's line says
};

const Caso kCasos[] = {
    {"label",
     [](ui::Form* f, bool a) {
         ui::setTwipsGeometry(new ui::Label(f, "lblCaso", "Complemento"), 60, 60, a ? 900 : 1500, 225);
     },
     "lblCaso: caption \"Complemento\" needs"},
    {"button bevel",
     [](ui::Form* f, bool a) {
         ui::setTwipsGeometry(new ui::CommandButton(f, "cmdCaso", "&Continuar"), 60, 60, a ? 780 : 1200, 345);
     },
     "cmdCaso: button \"Continuar\" needs"},
    {"check box indicator",
     [](ui::Form* f, bool a) {
         ui::setTwipsGeometry(new ui::CheckBox(f, "chkCaso", "Não"), 60, 60, a ? 450 : 900, 225);
     },
     "chkCaso: caption \"Não\" needs"},
    {"option button indicator",
     [](ui::Form* f, bool a) {
         ui::setTwipsGeometry(new ui::OptionButton(f, "optCaso", "Pesquisa Rápida"), 60, 60, a ? 1200 : 2000,
                              240);
     },
     "optCaso: caption \"Pesquisa Rápida\" needs"},
    {"frame title",
     [](ui::Form* f, bool a) {
         ui::setTwipsGeometry(new ui::Frame(f, "fraCaso", "Disposição dos Esgotos Sanitários"), 60, 60,
                              a ? 1500 : 3600, 600);
     },
     "fraCaso: title \"Disposição dos Esgotos Sanitários\" needs"},
    {"grid heading",
     [](ui::Form* f, bool a) {
         auto* g = new ui::FlexGrid(f, "fgrCaso");
         ui::setTwipsGeometry(g, 60, 60, 3000, 1000);
         g->setTextMatrix(0, 1, "Carga Bruta");
         g->setColWidth(1, a ? 870 : 1200);
     },
     "fgrCaso: heading of column 1 \"Carga Bruta\" needs"},
    // Glyphs lost to a neighbour or to a container's edge, though each box holds its text: a
    // frame's title whose cedilla lies under the frame nested below it (as a style sheet draws
    // frames: filled, in a colour of their own), a label's accent under the box drawn after it, a
    // check box's caption past its frame's edge, a button's text under a box.
    {"title under a nested frame",
     [](ui::Form* f, bool a) {
         f->setStyleSheet(QStringLiteral("QGroupBox { background-color: rgb(192,192,192); color: blue; "
                                         "font-weight: bold; }"));
         auto* g = new ui::Frame(f, "fraCaso", "Período de Produção");
         ui::setTwipsGeometry(g, 60, 60, 4000, 1100);
         ui::setTwipsGeometry(new ui::Frame(g, "fraDentro", "Horário"), 120, a ? 180 : 225, 2600, 540);
     },
     "fraCaso: title \"Período de Produção\" drawn over by fraDentro"},
    {"label accent under a box",
     [](ui::Form* f, bool a) {
         ui::setTwipsGeometry(new ui::Label(f, "lblCaso", "Área"), 60, 400, 900, 225);
         ui::setTwipsGeometry(new ui::TextBox(f, "txtCaso"), 60, a ? 180 : 105, 1500, 285);
     },
     "lblCaso: caption \"Área\" drawn over by txtCaso"},
    {"check box past its frame",
     [](ui::Form* f, bool a) {
         f->setStyleSheet(QStringLiteral("QCheckBox { color: palette(highlight); font-weight: bold; }"));
         auto* g = new ui::Frame(f, "fraCaso", "Sazonal");
         ui::setTwipsGeometry(g, 60, 60, a ? 1100 : 1600, 600);
         ui::setTwipsGeometry(new ui::CheckBox(g, "chkCaso", "Sazonalidade"), 60, 240, 1500, 255);
     },
     "chkCaso: caption \"Sazonalidade\" cut by the edge of fraCaso"},
    {"button text under a box",
     [](ui::Form* f, bool a) {
         ui::setTwipsGeometry(new ui::CommandButton(f, "cmdCaso", "&Voltar"), 60, 60, 1200, 360);
         ui::setTwipsGeometry(new ui::TextBox(f, "txtCaso"), a ? 780 : 1260, 60, 1500, 360);
     },
     "cmdCaso: button \"Voltar\" drawn over by txtCaso"},
    {"outside the window",
     [](ui::Form* f, bool a) {
         ui::setTwipsGeometry(new ui::TextBox(f, "txtCaso"), a ? 5700 : 60, 60, 600, 285);
     },
     "txtCaso: reaches outside the window"},
    {"another face",
     [](ui::Form* f, bool a) {
         auto* t = new ui::TextBox(f, "txtCaso");
         ui::setTwipsGeometry(t, 60, 60, 1500, 285);
         if (a) {
             QFont g = t->font();
             g.setPointSize(9);
             t->setFont(g);
         }
     },
     "txtCaso: face"},
};

TEST(Medida, ReportsEachCutCaptionStrayControlAndForeignFaceAndNothingElse) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.caso);
        for (const bool apertado : {false, true}) {
            auto f = std::make_unique<ui::Form>(QStringLiteral("frmCaso"));
            f->resize(ui::twipsToPx(6000), ui::twipsToPx(1500));
            c.montar(f.get(), apertado);
            f->show();
            const QStringList falhas = layouttest::medir(f.get(), QStringLiteral("caso"));
            if (!apertado) {
                EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
                continue;
            }
            ASSERT_EQ(falhas.size(), 1) << falhas.join('\n').toStdString();
            EXPECT_TRUE(falhas[0].startsWith(QLatin1String("frmCaso [caso] ")));
            EXPECT_TRUE(falhas[0].contains(QString::fromUtf8(c.relato))) << falhas[0].toStdString();
            // Hidden, it is not measured.
            for (QWidget* w : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                w->hide();
            EXPECT_TRUE(layouttest::medir(f.get(), QStringLiteral("caso")).isEmpty());
        }
    }
}

TEST(Medida, FacesOfTheirOwnAndScrollingControlsAreExemptByName) {
    ui::Form f(QStringLiteral("frmCaso"));
    f.resize(400, 100);
    auto* t = new ui::TextBox(&f, QStringLiteral("txtCaso"));
    t->setGeometry(380, 10, 100, 20);
    QFont g = t->font();
    g.setPointSize(9);
    t->setFont(g);
    f.show();
    EXPECT_EQ(layouttest::medir(&f, QStringLiteral("caso")).size(), 2);
    EXPECT_TRUE(
        layouttest::medir(&f, QStringLiteral("caso"),
                          {QStringLiteral("frmCaso/txtCaso"), QStringLiteral("bounds:frmCaso/txtCaso")})
            .isEmpty());
}

TEST(Medida, ACaptionPartlyUnderAPanelIsReportedUnlessThePanelOpensOverItByDesign) {
    for (const bool inteira : {false, true}) {
        SCOPED_TRACE(inteira ? "hidden whole" : "partly hidden");
        ui::Form f(QStringLiteral("frmCaso"));
        f.resize(ui::twipsToPx(6000), ui::twipsToPx(1500));
        ui::setTwipsGeometry(new ui::Label(&f, "lblCaso", "Agência Ambiental de sua região"), 60, 60, 3000,
                             225);
        auto* painel = new ui::PictureBox(&f, "picCaso");
        painel->setBackColor(Qt::yellow);
        ui::setTwipsGeometry(painel, inteira ? 0 : 1200, 0, 4000, 600);
        f.show();
        const QStringList falhas = layouttest::medir(&f, QStringLiteral("caso"));
        if (inteira) {
            // Nothing of it shows, so nothing of it is misread.
            EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(falhas.size(), 1) << falhas.join('\n').toStdString();
        EXPECT_TRUE(falhas[0].contains(
            QStringLiteral("lblCaso: caption \"Agência Ambiental de sua região\" drawn over by picCaso")))
            << falhas[0].toStdString();
        EXPECT_TRUE(layouttest::medir(&f, QStringLiteral("caso"), {QStringLiteral("over:frmCaso/picCaso")})
                        .isEmpty());
    }
}

} // namespace
