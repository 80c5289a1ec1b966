// The main menu's information panels: orientation guide, regional offices, suggestion box and
// links to the agency's web pages.
#include "home/orientacao.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/system.h"
#include "tests/support/menu_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>
#include <QUrl>
#include <gtest/gtest.h>

using vtq::Value;

namespace {

// Drives the main menu's panels by calling their click handlers or clicking their buttons, then
// checks three things: the widgets, the database rows, and the messages that rec collected. The
// fixture replaces the URL opener with one that only records addresses in abertos, so no browser
// starts, and puts the previous opener back afterwards. Panels lock the menu while open, so the
// tests check both the locked state and its release. Answers to message boxes are queued on rec
// before the action that raises the box.
class PaineisTest : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // setUrlOpener hands back the opener it replaces, which TearDown needs. The lambda
        // captures this fixture, so it must not stay installed after the test ends. Returning true
        // reports the page as opened.
        anterior = sys::setUrlOpener([this](const QUrl& u) {
            abertos << u.toString();
            return true;
        });
        menu->Show();
        // Keyboard focus exists only in the active window, and the suggestion test checks
        // QApplication::focusWidget().
        QApplication::setActiveWindow(menu);
    }
    void TearDown() override {
        sys::setUrlOpener(anterior);
        MenuFixture::TearDown();
    }
    // A single enabled label makes this false, so it proves the whole menu is locked and not just
    // part of it.
    bool menuDesabilitado() const {
        for (MenuLabel* l : menu->menuLabels())
            if (l->isEnabled()) return false;
        return true;
    }
    // Counts the rows of the whole table, whatever the company, so a result of 1 also rules out a
    // stray second row.
    long sugestoes() { return db->campo("SELECT COUNT(*) FROM SUGESTOES", {}).toLongLong(); }

    QStringList abertos;
    sys::UrlOpener anterior;
};

// ---------------------------------------------------------------- orientation

TEST_F(PaineisTest, OrientationWalksNinePagesBothWaysAndLocksTheMenu) {
    menu->lblOrintGerais_Click();
    ASSERT_FALSE(menu->picOrintGerais->isHidden());
    EXPECT_EQ(menu->mPagina.toLongLong(), 1);
    EXPECT_EQ(menu->txtOrintGerais->Text(), home::Texto_Pagina(1));
    EXPECT_FALSE(menu->cmdOrientc->isEnabled());
    EXPECT_TRUE(menu->cmdOrientc2->isEnabled());
    EXPECT_TRUE(menuDesabilitado());
    // These four widgets are checked one by one, next to the menu labels. The object name in the
    // message tells which one stayed enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{menu->Label5, menu->Label2, menu->Image3, menu->Image1})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    QStringList adiante{menu->txtOrintGerais->Text()}; // each page as "&Continuar" showed it
    for (int n = 2; n <= 9; ++n) {
        menu->cmdOrientc2->click();
        EXPECT_EQ(menu->mPagina.toLongLong(), n);
        EXPECT_EQ(menu->txtOrintGerais->Text(), home::Texto_Pagina(n)) << n;
        EXPECT_TRUE(menu->cmdOrientc->isEnabled());
        // isVisible() needs every ancestor to be shown as well, so this relies on the Show() in
        // SetUp. The picture belongs to page 9 alone.
        EXPECT_EQ(menu->picTAB->isVisible(), n == 9);
        adiante << menu->txtOrintGerais->Text();
    }
    EXPECT_FALSE(menu->cmdOrientc2->isEnabled());
    // The Tab-key picture stands where the blanks of the TAB sentence fall and covers no text:
    // neither the line above nor the next paragraph.
    EXPECT_TRUE(menu->picOrintGerais->rect().contains(menu->picTAB->geometry()));
    {
        const QString lacuna = home::Lacuna_Tecla_Tab();
        QTextCursor c(menu->txtOrintGerais->document());
        // Puts the cursor on the first blank of the sentence: the sentence's start in the page
        // plus the offset of its first three spaces. With a start of 100 and an offset of 20, the
        // cursor goes to 120.
        c.setPosition(menu->txtOrintGerais->document()->toPlainText().lastIndexOf(lacuna) +
                      lacuna.indexOf(QStringLiteral("   ")));
        // cursorRect() is relative to the viewport, while picTAB's geometry is compared within
        // picOrintGerais, so the corner is mapped to that widget first. The cursor is captured by
        // reference: each call measures wherever it stands at that moment.
        const auto noTexto = [&] {
            return QRect(menu->txtOrintGerais->viewport()->mapTo(menu->picOrintGerais,
                                                                 menu->txtOrintGerais->cursorRect(c).topLeft()),
                         menu->txtOrintGerais->cursorRect(c).size());
        };
        const QRect brancos = noTexto();
        // Moves up one displayed line from the blanks, which gives the text line just above the
        // picture.
        c.movePosition(QTextCursor::Up);
        const QRect acima = noTexto();
        c.setPosition(menu->txtOrintGerais->document()->toPlainText().indexOf(QStringLiteral("Na parte inferior")));
        const QRect abaixo = noTexto();
        const QRect figura = menu->picTAB->geometry();
        EXPECT_EQ(figura.left(), brancos.left());
        EXPECT_TRUE(figura.intersects(brancos));
        // QRect::bottom() is top + height - 1, the last pixel row inside the rectangle. The strict
        // comparisons therefore mean that the picture shares no pixel row with its neighbours.
        EXPECT_GT(figura.top(), acima.bottom());
        EXPECT_LT(figura.bottom(), abaixo.top());
        // Nor the full stop after the blanks, which are drawn as wide as the picture.
        c.setPosition(menu->txtOrintGerais->document()->toPlainText().lastIndexOf(lacuna) + lacuna.size() - 1);
        const QRect ponto = noTexto();
        // The full stop must be on the same displayed line as the blanks. Had the line wrapped
        // between them, comparing horizontal positions would prove nothing.
        EXPECT_EQ(ponto.top(), brancos.top());
        EXPECT_LE(figura.right(), ponto.left());
    }

    // The regional links do nothing meanwhile.
    menu->Label7_Click();
    // With no panel open these two handlers do open pages, as the links test shows, so an empty
    // list here comes from the open guide.
    menu->Label14_Click();
    EXPECT_TRUE(abertos.isEmpty());

    // Walks back from page 9 and compares with the texts gathered on the way forward. The list
    // starts at index 0 with page 1, so page 8 is adiante[7].
    for (int n = 8; n >= 1; --n) {
        menu->cmdOrientc->click();
        EXPECT_EQ(menu->mPagina.toLongLong(), n);
        EXPECT_EQ(menu->txtOrintGerais->Text(), adiante[n - 1]) << n;
        EXPECT_FALSE(menu->picTAB->isVisible());
        EXPECT_TRUE(menu->cmdOrientc2->isEnabled());
    }
    EXPECT_FALSE(menu->cmdOrientc->isEnabled());

    // Closed on page 9, reopened: page 1 again.
    for (int n = 2; n <= 9; ++n) menu->cmdOrientc2->click();
    menu->cmdOrintGerais->click();
    EXPECT_TRUE(menu->picOrintGerais->isHidden());
    // isHidden() looks at a widget's own state, not its parent's. Hiding the panel would not be
    // enough here: each button has to be hidden itself.
    EXPECT_TRUE(menu->cmdOrientc->isHidden() && menu->cmdOrientc2->isHidden() && menu->cmdOrintGerais->isHidden());
    EXPECT_TRUE(menuHabilitado());
    for (QWidget* w : std::initializer_list<QWidget*>{menu->Label5, menu->Label2, menu->Image3, menu->Image1})
        EXPECT_TRUE(w->isEnabled());
    menu->lblOrintGerais_Click();
    EXPECT_EQ(menu->mPagina.toLongLong(), 1);
    EXPECT_EQ(menu->txtOrintGerais->Text(), home::Texto_Pagina(1));
    EXPECT_TRUE(menu->cmdOrientc2->isEnabled());
    EXPECT_FALSE(menu->picTAB->isVisible());
    // No message box may appear during the whole walk, including the reopening.
    EXPECT_TRUE(rec.shown().isEmpty());
}

TEST_F(PaineisTest, OrientationTextTakesNoInput) {
    menu->lblOrintGerais_Click();
    // Read-only text could still take the focus or a mouse selection, so the focus policy and the
    // mouse transparency are checked too.
    EXPECT_TRUE(menu->txtOrintGerais->isReadOnly());
    EXPECT_EQ(menu->txtOrintGerais->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(menu->txtOrintGerais->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(menu->txtOrintGerais->isEnabled()); // not greyed
}

// ---------------------------------------------------------------- regional offices

TEST_F(PaineisTest, RegionalOfficesListTheHeadOfficeFirstThenTheOthersInOrder) {
    // Empties the table first, so that the row counts below depend only on the offices inserted
    // here.
    db->exec("DELETE FROM REGNL", {});
    // Varies only the number, name, CEP, telephone and e-mail. The address, both area codes (11)
    // and the fax (123) are the same for each office.
    const auto regional = [this](int n, const QString& nome, const Value& cep, const Value& tel, const Value& email) {
        db->exec("INSERT INTO REGNL (NREGNL, DRESMDREGNL, DLOGRD, NLOGRD, DBAIRR, CCEP, NDDD, NTELFN, NDDDFAX, NFAX, "
                 "DEMAIL) VALUES (?,?,'Rua A',10,'Centro',?,11,?,11,123,?)",
                 {n, nome, cep, tel, email});
    };
    regional(1, "Zona Sede", 1234567, 12345678, "sede@k.br");
    regional(3, "Campinas", 13000000, 123456789, Value::null());
    // The small initial is deliberate: by plain character codes this name would come after
    // Campinas, but the list must place it between Americana and Bauru.
    regional(4, "araçatuba", 16000000, 32221111, "a@k.br");
    regional(5, "Bauru", 17000000, 32345678, "b@k.br");
    regional(6, "Americana", 13465000, 34060100, "am@k.br");
    // None of these numbers may reach the list; the row count below would exceed 6 if one did.
    for (int n : {0, 2, 8, 20, 100}) regional(n, QStringLiteral("Fora %1").arg(n), 1, 1, "x@k.br");

    menu->Label11_Click();
    ASSERT_FALSE(menu->PnAviso[1]->isHidden());
    EXPECT_TRUE(menuDesabilitado());
    ui::FlexGrid* g = menu->fgr1;
    // One heading row, the head office, and the four offices numbered 3 to 6.
    ASSERT_EQ(g->Rows(), 6);
    ASSERT_EQ(g->Cols(), 10);
    const QStringList titulos{"Agência", "Endereço", "Número", "Bairro", "CEP", "DDD", "Telefone", "DDD do Fax", "Fax",
                              "E-mail"};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(g->TextMatrix(0, c), titulos[c]);
    // Numbers are stored without leading zeros and padded for display: CEP 1234567 becomes
    // 01234-567, area code 11 becomes 011, and fax 123 becomes 0-0123. The hyphen of a telephone
    // stands before its last four digits.
    const QStringList sede{"Zona Sede", "Rua A", "10", "Centro", "01234-567", "011", "1234-5678", "011", "0-0123",
                           "sede@k.br"};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(g->TextMatrix(1, c), sede[c]) << c;
    EXPECT_EQ(g->TextMatrix(2, 0), "Americana");
    EXPECT_EQ(g->TextMatrix(3, 0), "araçatuba");
    EXPECT_EQ(g->TextMatrix(4, 0), "Bauru");
    EXPECT_EQ(g->TextMatrix(5, 0), "Campinas");
    // A nine-digit telephone keeps four digits after the hyphen, leaving five before it. The null
    // e-mail in the same row shows as an empty cell.
    EXPECT_EQ(g->TextMatrix(5, 6), "12345-6789");
    EXPECT_EQ(g->TextMatrix(5, 9), "");

    // "Agência Ambiental de sua região" reloads while the panel is open.
    db->exec("DELETE FROM REGNL WHERE NREGNL = 5", {});
    menu->Label5_Click();
    // The reload replaces the old rows instead of adding to them: six rows become five, and
    // Campinas moves up from row 5 to row 4.
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_EQ(g->TextMatrix(4, 0), "Campinas");

    menu->Command1->click();
    EXPECT_TRUE(menu->PnAviso[1]->isHidden());
    EXPECT_TRUE(menuHabilitado());
    EXPECT_TRUE(rec.shown().isEmpty());
}

TEST_F(PaineisTest, RegionalOfficesWithoutAHeadOfficeReportItAndStillClose) {
    db->exec("DELETE FROM REGNL WHERE NREGNL = 1", {});
    rec.answer(ui::vbCancel);
    menu->Label11_Click();
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_TRUE(rec.lastPrompt().contains("3021"));
    // The panel opens in spite of the error, so its close button has to work, or the menu would
    // remain locked.
    EXPECT_FALSE(menu->PnAviso[1]->isHidden());
    menu->Command1->click();
    EXPECT_TRUE(menu->PnAviso[1]->isHidden());
    EXPECT_TRUE(menuHabilitado());
}

// ---------------------------------------------------------------- suggestions

TEST_F(PaineisTest, SuggestionsWithoutAMemorialSaySo) {
    rec.answer(ui::vbOK);
    menu->Label13_Click();
    EXPECT_EQ(rec.prompts(), QStringList{"É necessário cadastrar o VTQ"});
    // With nothing to choose from, the list is not opened and the menu is not locked.
    EXPECT_TRUE(menu->Frame1->isHidden());
    EXPECT_TRUE(menuHabilitado());
}

TEST_F(PaineisTest, SuggestionIsStoredChangedAndDeletedForItsCompany) {
    // The first two arguments are the NMUNCP and NSEQNC that a suggestion row carries later. The
    // last one is 0 for this incomplete memorial and 1 for the others.
    db->memorial(7, 1, QStringLiteral("Alfa D'Ouro Ltda"), 0);
    db->memorial(7, 2, QStringLiteral("Beta"), 1);
    db->memorial(9, 4, QStringLiteral("ALFA D'OURO LTDA"), 1); // the same company, other letter case

    menu->Label13_Click();
    ASSERT_FALSE(menu->Frame1->isHidden());
    EXPECT_EQ(menu->mModoLista, "sug");
    EXPECT_EQ(menu->lblSelecioneVTQ->Caption(), "Selecione o VTQ para sugestão");
    // The heading plus three memorials. The later setRow calls rely on this order: 1 is Alfa, 2 is
    // Beta, 3 is the capital-letter Alfa.
    ASSERT_EQ(menu->fgrVTQ->Rows(), 4);
    EXPECT_EQ(menu->fgrVTQ->TextMatrix(1, 1), "Alfa D'Ouro Ltda");
    EXPECT_EQ(menu->fgrVTQ->TextMatrix(0, 3), "");
    EXPECT_TRUE(menuDesabilitado());

    // An incomplete memorial may get a comment: it is about the program.
    menu->fgrVTQ->setRow(1);
    menu->Command2->click();
    ASSERT_FALSE(menu->PnAviso[0]->isHidden());
    EXPECT_TRUE(menu->Frame1->isHidden());
    EXPECT_EQ(menu->Text1->Text(), "");
    // Nothing is stored for this company yet, so there is nothing to delete. The button becomes
    // enabled after the insert.
    EXPECT_FALSE(menu->cmdExcluir->isEnabled());

    // Empty: refused, nothing written.
    rec.answer(ui::vbOK);
    menu->cmdInsere->click();
    EXPECT_EQ(rec.prompts(), QStringList{"O campo não pode estar em branco."});
    EXPECT_EQ(sugestoes(), 0);

    // Typed and pasted, with an apostrophe and a vertical bar.
    menu->Text1->setFocus();
    menu->Text1->typeText(QStringLiteral("Ótimo'|\n"));
    QGuiApplication::clipboard()->setText(QStringLiteral("muito|bom'"));
    menu->Text1->pasteFiltered();
    // Typing and pasting go through the same changes: an apostrophe becomes a grave accent, a
    // vertical bar is dropped, and a line break is held as CR LF. So "muito|bom'" arrives as
    // "muitobom`".
    EXPECT_EQ(menu->Text1->Text(), "Ótimo`\r\nmuitobom`");
    rec.clear();
    rec.answer(ui::vbOK);
    menu->cmdInsere->click();
    ASSERT_EQ(rec.prompts(), QStringList{"Sua sugestão foi cadastrada com sucesso."});
    EXPECT_EQ(rec.shown().first().style, ui::vbExclamation);
    ASSERT_EQ(sugestoes(), 1);
    EXPECT_EQ(db->campo("SELECT NMUNCP FROM SUGESTOES", {}).toLongLong(), 7);
    EXPECT_EQ(db->campo("SELECT NSEQNC FROM SUGESTOES", {}).toLongLong(), 1);
    // The company name keeps its apostrophe; the replacement applies to the comment text only.
    EXPECT_EQ(db->campo("SELECT DRAZAOSOCIL FROM SUGESTOES", {}).toString(), "Alfa D'Ouro Ltda");
    EXPECT_EQ(db->campo("SELECT SUGESTAO FROM SUGESTOES", {}).toString(), "Ótimo`\r\nmuitobom`");
    EXPECT_EQ(db->campo("SELECT COD FROM SUGESTOES", {}).toLongLong(), 0);
    EXPECT_EQ(menu->Text1->Text(), "Ótimo`\r\nmuitobom`");
    EXPECT_TRUE(menu->cmdExcluir->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), menu->cmdTelaPrincipal);

    // The same company in another memorial shares that comment; changing it changes the one row.
    menu->cmdTelaPrincipal->click();
    EXPECT_TRUE(menuHabilitado());
    menu->Label13_Click();
    menu->fgrVTQ->setRow(3);
    menu->Command2->click();
    // Row 3 is memorial 9/4, yet it shows the comment saved from 7/1. The comment is found by
    // company name, ignoring letter case, and not by the memorial's numbers.
    EXPECT_EQ(menu->Text1->Text(), "Ótimo`\r\nmuitobom`");
    menu->Text1->setText(QStringLiteral("Mudou"));
    rec.clear();
    rec.answer(ui::vbOK);
    menu->cmdInsere->click();
    EXPECT_EQ(rec.prompts(), QStringList{"Sua sugestão foi alterada com sucesso."});
    // Saving where a comment already exists must update it. The count would be 2 if the second
    // memorial had inserted its own row.
    EXPECT_EQ(sugestoes(), 1);
    EXPECT_EQ(db->campo("SELECT SUGESTAO FROM SUGESTOES", {}).toString(), "Mudou");

    // Deleting removes it for both memorials.
    rec.clear();
    rec.answer(ui::vbOK);
    menu->cmdExcluir->click();
    EXPECT_EQ(rec.prompts(), QStringList{"Sua sugestão foi excluída com sucesso."});
    EXPECT_EQ(sugestoes(), 0);
    EXPECT_EQ(menu->Text1->Text(), "");
    EXPECT_FALSE(menu->cmdExcluir->isEnabled());

    // Another company keeps its own.
    menu->cmdTelaPrincipal->click();
    menu->Label13_Click();
    menu->fgrVTQ->setRow(2);
    menu->Command2->click();
    menu->Text1->typeText(QStringLiteral("Beta diz"));
    rec.clear();
    rec.answer(ui::vbOK);
    menu->cmdInsere->click();
    // The table was empty before this insert, so the query without a condition can only return
    // Beta's row.
    EXPECT_EQ(db->campo("SELECT DRAZAOSOCIL FROM SUGESTOES", {}).toString(), "Beta");
}

// The comment box takes a bounded text: 1.5 million characters pasted with Ctrl+V fill it up to
// its limit and no further, and what is stored is what the box shows.
TEST_F(PaineisTest, SuggestionTakesABoundedTextWhenAHugeOneIsPasted) {
    db->memorial(7, 1, QStringLiteral("Alfa"), 1);
    menu->Label13_Click();
    menu->fgrVTQ->setRow(1);
    menu->Command2->click();
    ASSERT_FALSE(menu->PnAviso[0]->isHidden());
    menu->Text1->setFocus();
    QGuiApplication::clipboard()->setText(QString(1500000, QLatin1Char('a')));
    // Sends the real key press, so the limit is tested along the user's path and not by calling
    // pasteFiltered() directly.
    QTest::keyClick(menu->Text1, Qt::Key_V, Qt::ControlModifier);
    // Measured before saving, so the comparison with the stored length would reveal any cut made
    // on the way to the database.
    const qsizetype naCaixa = menu->Text1->Text().size();
    rec.answer(ui::vbOK);
    menu->cmdInsere->click();
    EXPECT_EQ(rec.prompts(), QStringList{"Sua sugestão foi cadastrada com sucesso."});
    // Of the 1,500,000 characters, the first 32,767 stay and the remaining 1,467,233 are dropped.
    // The text is plain "a", so the QString size and the SQL length count alike.
    EXPECT_EQ(naCaixa, 32767);
    EXPECT_EQ(db->campo("SELECT length(SUGESTAO) FROM SUGESTOES", {}).toLongLong(), naCaixa);
}

TEST_F(PaineisTest, SuggestionWritesThatFindNoRowOrFailSayNoSuccess) {
    db->memorial(7, 1, QStringLiteral("Alfa"), 0);
    menu->Label13_Click();
    menu->fgrVTQ->setRow(1);
    menu->Command2->click();
    // Changed elsewhere meanwhile: the delete finds no row.
    rec.answer(ui::vbOK);
    // The handler is called directly because the button is disabled while no comment exists, and
    // click() does nothing on a disabled button.
    menu->cmdExcluir_Click();
    EXPECT_EQ(rec.prompts(), QStringList{"Registro não encontrado. Nada foi alterado."});

    // The memorial was deleted after the list was filled: the insert reports the error only.
    db->exec("DELETE FROM EMPRS WHERE NMUNCP = 7", {});
    menu->Text1->typeText(QStringLiteral("Texto"));
    rec.clear();
    rec.answer(ui::vbCancel);
    menu->cmdInsere->click();
    // Exactly one message: the error must end the save before the success message is reached.
    ASSERT_EQ(rec.shown().size(), 1);
    EXPECT_FALSE(rec.lastPrompt().contains("sucesso"));
    EXPECT_EQ(sugestoes(), 0);
}

// ---------------------------------------------------------------- links

TEST_F(PaineisTest, LinksOpenTheAgencyPages) {
    // The host is read from the program, so the expected addresses follow its setting instead of
    // repeating it here.
    const QString host = sys::agencyWebHost();
    menu->Label7_Click();
    menu->Label14_Click();
    menu->Label2_Click();
    // The comparison covers order as well as content: one address per call, and Label2 opens the
    // bare host without a path.
    EXPECT_EQ(abertos, (QStringList{"http://" + host + "/licenciamento/cep.asp",
                                    "http://" + host + "/licenciamento/municipios.asp", "http://" + host}));
    EXPECT_TRUE(menu->Label7->Caption().contains(host + "/licenciamento/cep.asp"));
    EXPECT_EQ(menu->Label2->Caption(), "http://" + host);

    // A browser that refuses the page is reported.
    sys::setUrlOpener([](const QUrl&) { return false; });
    rec.answer(ui::vbOK);
    menu->Label2_Click();
    // The opener that returns false has replaced the recording one, but anterior still holds the
    // original, so TearDown restores the right one. The message must name the address that did not
    // open.
    EXPECT_EQ(rec.shown().size(), 1);
    EXPECT_TRUE(rec.lastPrompt().contains("http://" + host));
}

} // namespace
