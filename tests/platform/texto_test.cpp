// Text set in a box from code shows from its start, in every kind of one-line box, with the
// cursor there, where the user's typing then goes; a handler that rewrites the text while the user types
// leaves the cursor at the typing point.
#include "platform/controls.h"
#include "platform/maskedit.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kLongo = QStringLiteral("Aquecimento de água por queima de óleo combustível em caldeira");

// The first character the box shows at the left edge of its text, once drawn.
int primeiroVisivel(QLineEdit* edit) {
    edit->grab(); // where the box scrolls its text to is worked out as it is drawn
    const QRect r = edit->contentsRect();
    return edit->cursorPositionAt(QPoint(r.left() + 1, r.center().y()));
}

struct Caixa {
    std::unique_ptr<QWidget> widget;
    QLineEdit* edit = nullptr;
    std::function<void(const QString&)> preencher; // the program sets the text
};

struct Caso {
    const char* nome;
    std::function<Caixa()> criar;
};
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

Caixa caixaDeTexto() {
    auto* b = new ui::TextBox;
    return {std::unique_ptr<QWidget>(b), b, [b](const QString& t) { b->setText(t); }};
}
Caixa caixaSemMascara() {
    auto* b = new ui::MaskEdBox;
    return {std::unique_ptr<QWidget>(b), b, [b](const QString& t) { b->setText(t); }};
}
Caixa combinada() {
    auto* b = new ui::ComboBox;
    return {std::unique_ptr<QWidget>(b), b->lineEdit(), [b](const QString& t) { b->setText(t); }};
}
// An editable combo's entry chosen by code: the combo shows the entry's text.
Caixa entradaEscolhida() {
    auto* b = new ui::ComboBox;
    return {std::unique_ptr<QWidget>(b), b->lineEdit(),
            [b](const QString& t) { b->setListIndex(b->AddItem(t)); }};
}

class TextoDoPrograma : public ::testing::TestWithParam<Caso> {};

// Set into a box too narrow for it, the text shows its start, the cursor before it: the user's
// keys go there, as on the desktop, and after End to the end.
TEST_P(TextoDoPrograma, ShowsFromItsStartAndTypingGoesWhereTheCursorIs) {
    Caixa c = GetParam().criar();
    c.widget->resize(120, 24);
    c.widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.widget.get()));
    c.preencher(QStringLiteral("curto"));
    c.preencher(kLongo);
    ASSERT_EQ(c.edit->text(), kLongo);
    ASSERT_GT(c.edit->fontMetrics().horizontalAdvance(kLongo), c.edit->contentsRect().width());
    EXPECT_EQ(c.edit->cursorPosition(), 0);
    EXPECT_EQ(primeiroVisivel(c.edit), 0)
        << "shows \"" << kLongo.mid(primeiroVisivel(c.edit)).toStdString() << '"';

    QTest::keyClicks(c.widget.get(), QStringLiteral("ab"));
    EXPECT_EQ(c.edit->text(), QStringLiteral("ab") + kLongo);
    EXPECT_EQ(c.edit->cursorPosition(), 2);
    QTest::keyClick(c.widget.get(), Qt::Key_End);
    QTest::keyClicks(c.widget.get(), QStringLiteral("!"));
    EXPECT_EQ(c.edit->text(), QStringLiteral("ab") + kLongo + QLatin1Char('!'));
    EXPECT_EQ(c.edit->cursorPosition(), kLongo.size() + 3);
}

INSTANTIATE_TEST_SUITE_P(Caixas, TextoDoPrograma,
                         ::testing::Values(Caso{"TextBox", caixaDeTexto},
                                           Caso{"MaskEdBoxSemMascara", caixaSemMascara},
                                           Caso{"ComboEditavel", combinada},
                                           Caso{"EntradaDoCombo", entradaEscolhida}),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// A Change handler that writes the text again in capitals while the user types, in the middle of
// the text: the cursor stays just after each character typed.
TEST(TextoDoProgramaAoDigitar, AHandlerRewritingTheTextLeavesTheCursorAtTheTypingPoint) {
    ui::TextBox box;
    QObject::connect(&box, &ui::TextBox::Change, [&] {
        if (box.Text() != box.Text().toUpper()) box.setText(box.Text().toUpper());
    });
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::keyClicks(&box, QStringLiteral("abc"));
    EXPECT_EQ(box.Text(), QStringLiteral("ABC"));
    EXPECT_EQ(box.cursorPosition(), 3);
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Right);
    QTest::keyClicks(&box, QStringLiteral("xy"));
    EXPECT_EQ(box.Text(), QStringLiteral("AXYBC"));
    EXPECT_EQ(box.cursorPosition(), 3);
    // Text set by code outside the user's typing shows from its start again.
    box.setText(QStringLiteral("de novo"));
    EXPECT_EQ(box.cursorPosition(), 0);
}

} // namespace
