// What the fields do while the user types and leaves them: key filters, the checks that keep the
// focus, layouts, and the dependent controls.
#include "tests/registration/cadastro_fixture.h"

#include <QAbstractItemView>
#include <QTest>

namespace cadastrotest {
namespace {

// Keeps one registration window open for each test, on a memorial that is stored as registered
// before the window loads it. The tests drive its controls the way a user would: entrar moves the
// focus, typeText sends characters through the key filters, and setText puts a value in directly.
// Many field checks run when the focus moves on, so a test reads a result after entering another
// field. Message boxes go to rec, which holds the answers queued for them and the prompts shown;
// an expected box needs its answer queued before the step that raises it.
class Campos : public CadastroFixture {
  protected:
    // Assigned in SetUp before the test body runs, and not deleted here; the tests use it as a
    // plain pointer to the open window.
    frmVTQCadast* w = nullptr;
    // The order matters: the base fixture is prepared first, then the memorial 350/3 is stored,
    // and the window is opened last because it shows what is stored under that key.
    void SetUp() override {
        CadastroFixture::SetUp();
        registrado(350, 3);
        w = abrir(350, 3, QStringLiteral("Alterar"));
    }

    // Types into a field and tries to leave it for the e-mail box; returns the boxes shown
    // (answered OK) and whether the focus stayed.
    template <class Box> std::pair<QStringList, bool> sair(Box* caixa, const QString& texto, int caixas = 0) {
        // The field takes the focus before it is emptied and typed into, so what entering does to
        // its text is over by the time the characters arrive.
        entrar(caixa);
        caixa->setText(QString());
        caixa->typeText(texto);
        // Clearing after the typing leaves out boxes raised by the keys themselves, so the
        // returned prompts belong to the leaving alone. The answers are queued next, because a box
        // comes up inside the focus change that follows.
        rec.clear();
        for (int i = 0; i < caixas; ++i)
            rec.answer(ui::vbOK);
        entrar(w->txtdemail);
        // The focus is read after the attempt to leave: true means that the check sent it back to
        // the field or held it there.
        return {rec.prompts(), QApplication::focusWidget() == caixa};
    }
};

// Runs one table of values through sair. A refused value must give exactly one message with its
// icon and keep the focus; an accepted one must give no message and let the focus go.
TEST_F(Campos, ChecksThatKeepTheFocusInTheField) {
    struct Caso {
        const char* caso;
        std::function<QWidget*()> campo;
        const char* texto;
        const char* mensagem; // nullptr: accepted
        // Critical is the default since the format checks use it; the rows about a value that is
        // too large override it with vbInformation.
        int icone = ui::vbCritical;
    };
    // Turns a pointer to member into a function that reads that member of w when called. The
    // return type is widened to QWidget*, so text boxes and masked boxes fit in one table.
    const auto F = [this](auto membro) { return [this, membro]() -> QWidget* { return w->*membro; }; };
    // Many rows sit on both sides of a limit: 12 months pass and 13 do not, 31 days pass and 32 do
    // not, 99999 employees pass and 100000 do not. Hour 24:00 is accepted as an end but refused as
    // a start, and 24:01 is refused even as an end. Zero months or days get the "Obrigatório"
    // message, not the "Incorreto" one. Messages are compared whole, so the blank at the end of
    // the hour messages counts.
    const Caso casos[] = {
        {"area code of one digit", F(&frmVTQCadast::txtndddemprs), "1",
         "Preenchimento Incorreto do Nº de DDD do Empreendimento."},
        {"area code below 10", F(&frmVTQCadast::txtndddemprs), "07",
         "Preenchimento Incorreto do Nº de DDD do Empreendimento."},
        {"area code 11", F(&frmVTQCadast::txtndddemprs), "11", nullptr},
        {"empty area code", F(&frmVTQCadast::txtndddemprs), "", nullptr},
        {"responsible area code of one digit", F(&frmVTQCadast::txtnDDDResps), "1",
         "Preenchimento Incorreto do Nº de DDD do Responsável."},
        {"responsible area code 07", F(&frmVTQCadast::txtnDDDResps), "07",
         "Preenchimento Incorreto do Nº de DDD do Responsável."},
        {"contact area code 07", F(&frmVTQCadast::txtnDDDContt), "07", "Preenchimento Incorreto do Nº de DDD do Contato."},
        {"contact area code of one digit", F(&frmVTQCadast::txtnDDDContt), "1",
         "Preenchimento Incorreto do Nº de DDD do Contato."},
        {"telephone of six digits", F(&frmVTQCadast::txtntelfnemprs), "123456",
         "Preenchimento Incorreto do Nº do Telefone"},
        {"telephone of seven digits from 0", F(&frmVTQCadast::txtntelfnemprs), "0123456",
         "Preenchimento Incorreto do Nº do Telefone"},
        {"telephone of seven digits", F(&frmVTQCadast::txtntelfnemprs), "1234567", nullptr},
        {"empty telephone", F(&frmVTQCadast::txtntelfnemprs), "", nullptr},
        {"fax of six digits", F(&frmVTQCadast::txtnfax), "123456", "Preenchimento Incorreto do Nº do Fax"},
        {"responsible telephone of six digits", F(&frmVTQCadast::txtntelfnResps), "123456",
         "Preenchimento Incorreto do Nº do Telefone"},
        {"contact fax of six digits", F(&frmVTQCadast::txtnTelfnContt), "123456",
         "Preenchimento Incorreto do Nº do Fax"},
        {"12 months", F(&frmVTQCadast::txtnprodtmes), "12", nullptr},
        {"13 months", F(&frmVTQCadast::txtnprodtmes), "13",
         "Preenchimento Incorreto da Quantidade de Meses Produtivos por Ano"},
        {"0 months", F(&frmVTQCadast::txtnprodtmes), "0",
         "Preenchimento Obrigatório da Quantidade de Meses Produtivos por Ano"},
        {"31 days", F(&frmVTQCadast::txtnprodtdia), "31", nullptr},
        {"32 days", F(&frmVTQCadast::txtnprodtdia), "32",
         "Preenchimento Incorreto da Quantidade de Dias Produtivos por Mês"},
        {"00 days", F(&frmVTQCadast::txtnprodtdia), "00",
         "Preenchimento Obrigatório da Quantidade de Dias Produtivos por Mês"},
        {"end 24:00", F(&frmVTQCadast::mskhFimProdc), "2400", nullptr},
        {"start 24:00", F(&frmVTQCadast::mskhInicProdc), "2400",
         "Preenchimento Incorreto do Horário de Início do Setor Produtivo "},
        {"end 24:01", F(&frmVTQCadast::mskhFimProdc), "2401",
         "Preenchimento Incorreto do Horário de Término do Setor Produtivo "},
        {"end 25:00", F(&frmVTQCadast::mskhFimProdc), "2500",
         "Preenchimento Incorreto do Horário de Término do Setor Produtivo "},
        {"end 23:60", F(&frmVTQCadast::mskhFimProdc), "2360",
         "Preenchimento Incorreto do Horário de Término do Setor Produtivo "},
        {"start typed in part", F(&frmVTQCadast::mskhInicProdc), "073",
         "Preenchimento Incompleto do Horário de Início do Setor Produtivo "},
        {"start untouched", F(&frmVTQCadast::mskhInicProdc), "", nullptr},
        {"largest land area", F(&frmVTQCadast::txtqareaterrn), "99999999,99", nullptr},
        {"land area too large", F(&frmVTQCadast::txtqareaterrn), "100000000",
         "Área do Terreno Inválida. Deve ser inferior a 100000000", ui::vbInformation},
        {"open-air area too large", F(&frmVTQCadast::txtqareaarlivre), "100000000",
         "Área Livre Inválida. Deve ser inferior a 100000000", ui::vbInformation},
        {"a lone comma reads as 0", F(&frmVTQCadast::txtqarealavra), ",", nullptr},
        {"largest cost", F(&frmVTQCadast::txtvcusto), "9999999999,99", nullptr},
        {"cost too large", F(&frmVTQCadast::txtvcusto), "10000000000",
         "Custo do Empreendimento Inválido. Deve ser inferior a 10000000000", ui::vbInformation},
        {"99999 employees", F(&frmVTQCadast::txtqfuncnadmns), "99999", nullptr},
        {"100000 employees", F(&frmVTQCadast::txtqfuncnprodt), "100000",
         "Nº de funcionários do Setor Produtivo Inválido. Deve ser inferior a 100000", ui::vbInformation},
    };
    // The panel is hidden for this memorial's activity, and Qt gives no focus to a widget that is
    // not visible, so the cost rows need it shown first.
    w->Frame1->setVisible(true);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        QWidget* campo = c.campo();
        std::pair<QStringList, bool> r;
        // The cast chooses which form of sair to use. Whatever is not a TextBox is taken as a
        // MaskEdBox by an unchecked cast, so a row with a third kind of control would need its own
        // branch here. One answer is queued when a message is expected, none otherwise.
        if (auto* t = qobject_cast<ui::TextBox*>(campo))
            r = sair(t, QString::fromUtf8(c.texto), c.mensagem ? 1 : 0);
        else
            r = sair(static_cast<ui::MaskEdBox*>(campo), QString::fromUtf8(c.texto), c.mensagem ? 1 : 0);
        if (c.mensagem) {
            EXPECT_EQ(r.first, QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(rec.shown().value(0).style, c.icone);
            EXPECT_TRUE(r.second) << "the focus stays";
            // The refusal has been judged, so it is dropped here; the check at the end of the pass
            // then covers just the release of the emptied field.
            rec.clear();
            // Emptied, the field lets the focus go (the counts and hours pass when empty).
            if (auto* t = qobject_cast<ui::TextBox*>(campo)) t->setText(QString());
            if (auto* m = qobject_cast<ui::MaskEdBox*>(campo)) m->setText(QString());
            // The focus has to get out of the refused field before the next row, or that row would
            // start with this field's check still pending.
            entrar(w->txtdemail);
        } else {
            EXPECT_TRUE(r.first.isEmpty()) << r.first.join(" | ").toStdString();
            EXPECT_FALSE(r.second);
        }
        // Serves both branches: an accepted value raised no box, and a refused field, once
        // emptied, raised no second one.
        EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
    }

    // Without a company name the counts and the staff are not checked.
    w->txtdRazaoSocil->setText(QString());
    // The 13 months refused in the table now pass, and so do 100000 employees, with nothing
    // changed but the name. No answer is queued, since no box is expected.
    EXPECT_TRUE(sair(w->txtnprodtmes, QStringLiteral("13")).first.isEmpty());
    EXPECT_TRUE(sair(w->txtqfuncnadmns, QStringLiteral("100000")).first.isEmpty());
}

// A CNPJ of 14 digits (a refused one, kept for the user to mend) is typed over: its digits
// selected with Ctrl+A or a double click, the digits typed replace them, as in every box with a
// maximum length.
TEST_F(Campos, TheDigitsTypedOverASelectedCnpjReplaceIt) {
    // Two ways to select the text, each as real input events to the box, so the selection is made
    // by the control and not set by the test.
    const std::pair<const char*, std::function<void(ui::TextBox*)>> selecoes[] = {
        {"Ctrl+A", [](ui::TextBox* t) { QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier); }},
        {"a double click", [](ui::TextBox* t) { QTest::mouseDClick(t, Qt::LeftButton, {}, t->rect().center()); }},
    };
    for (const auto& [como, selecionar] : selecoes) {
        SCOPED_TRACE(como);
        entrar(w->txtcCnpj);
        // Set after the box is entered, so the text is the bare 14 digits and not the masked
        // layout that leaving produces.
        w->txtcCnpj->setText(QStringLiteral("11222333000182"));
        selecionar(w->txtcCnpj);
        // Without a selection of all 14 digits the typing below would not test a replacement, so
        // the pass stops here if it is missing.
        ASSERT_EQ(w->txtcCnpj->SelLength(), 14);
        // Fifteen keys: the first "1" replaces the 14 selected digits and leaves one, the next 13
        // fill the box to 14, and the final "5" finds no room. A limit that counted the selected
        // digits as still present would reject the first key as well.
        QTest::keyClicks(w->txtcCnpj, QStringLiteral("112223330001815"));
        EXPECT_EQ(w->txtcCnpj->Text().toStdString(), "11222333000181") << "only the digit past the 14th is dropped";
    }
}

// Checks first what a box makes of the characters as they are typed, then what it does to its text
// on entering and leaving. The parts run in one window, so the focus left by one part is the
// starting point of the next.
TEST_F(Campos, KeyFiltersAndLayouts) {
    struct Caso {
        const char* caso;
        std::function<ui::TextBox*()> campo;
        const char* digitado;
        const char* mostrado;
    };
    const auto F = [this](auto membro) { return [this, membro] { return w->*membro; }; };
    // The UTM row types eight digits among letters and signs, of which seven remain. In "1,2,3"
    // the second comma is dropped but the 3 after it stays, giving "1,23". The CNPJ row types 15
    // digits and keeps 14.
    const Caso casos[] = {
        {"UTM takes digits only", F(&frmVTQCadast::txtqUTMN), "7a4,0.0-0000", "7400000"},
        {"areas: '.' becomes ','", F(&frmVTQCadast::txtqareaconst), "12.5", "12,5"},
        {"areas: a second separator is dropped", F(&frmVTQCadast::txtqareaconst), "1,2,3", "1,23"},
        {"counts take digits only", F(&frmVTQCadast::txtqfuncnadmns), "1a2-3", "123"},
        {"street number", F(&frmVTQCadast::txtnlogrd), "12b", "12"},
        {"an apostrophe becomes a backquote", F(&frmVTQCadast::txtdbairr), "d'oeste", "d`oeste"},
        {"the CNPJ takes 14 digits", F(&frmVTQCadast::txtcCnpj), "112223330001819", "11222333000181"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        ui::TextBox* t = c.campo();
        // Entering a field also leaves the one of the previous row, so that one's leaving check
        // runs here with the value just typed.
        entrar(t);
        t->setText(QString());
        t->typeText(QString::fromUtf8(c.digitado));
        EXPECT_EQ(t->Text(), QString::fromUtf8(c.mostrado));
    }
    // The CNPJ was the last row, so it still holds the focus, and this move is what lays it out.
    entrar(w->txtdemail);
    EXPECT_EQ(w->txtcCnpj->Text(), QStringLiteral("11.222.333/0001-81")) << "masked on leaving";
    entrar(w->txtcCnpj);
    EXPECT_EQ(w->txtcCnpj->Text(), QStringLiteral("11222333000181")) << "bare digits to edit";
    // An emptied CNPJ still shows the separators of the mask, with the blanks between them but
    // none at either end.
    w->txtcCnpj->setText(QString());
    entrar(w->txtdemail);
    EXPECT_EQ(w->txtcCnpj->Text(), QStringLiteral(".   .   /    -"));

    // A third decimal: the message, and the digit goes again.
    entrar(w->txtqareaterrn);
    w->txtqareaterrn->setText(QString());
    w->txtqareaterrn->typeText(QStringLiteral("10,25"));
    // Queued before the key, because this message comes during the typing and not when the field
    // is left.
    rec.answer(ui::vbOK);
    w->txtqareaterrn->typeText(QStringLiteral("9"));
    // rec has not been cleared since the test began, so the single prompt also shows that the
    // earlier fields were typed and left without a box.
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Digitar apenas 2 casas decimais")});
    EXPECT_EQ(w->txtqareaterrn->Text(), QStringLiteral("10,25"));

    // Upper case on leaving, accents kept; e-mails keep their case; blanks are left alone.
    rec.clear();
    // Each field is left when the next one is entered, which is when the upper case is applied;
    // reading the texts after the last move covers all three.
    digitar(w->txtdlogrdcompm, QStringLiteral("sala ção"));
    digitar(w->txtdemailcontt, QStringLiteral("Ana@X.com"));
    w->txtdcontt->setText(QStringLiteral("   "));
    entrar(w->txtdcontt);
    entrar(w->txtdemail);
    EXPECT_EQ(w->txtdlogrdcompm->Text(), QStringLiteral("SALA ÇÃO"));
    EXPECT_EQ(w->txtdemailcontt->Text(), QStringLiteral("Ana@X.com"));
    EXPECT_EQ(w->txtdcontt->Text(), QStringLiteral("   "));

    // Telephones laid out right-aligned on leaving.
    digitar(w->txtnTelfnContt, QString());
    w->txtnTelfnContt->setText(QString());
    // Seven digits in a layout of eight places: they fill it from the right, so "3456789" leaves
    // the first place as "_" and reads "_345-6789".
    w->txtnTelfnContt->typeText(QStringLiteral("3456789"));
    entrar(w->txtdemail);
    EXPECT_EQ(w->txtnTelfnContt->Text(), QStringLiteral("_345-6789"));

    // With a company name, an incomplete postal code is refused when it is left.
    rec.answer(ui::vbOK);
    digitar(w->txtccep, QString());
    // Seven of the eight digits of a postal code. The company name needed for the check comes from
    // the stored memorial.
    w->txtccep->setText(QStringLiteral("0701010"));
    entrar(w->txtdemail);
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Preenchimento Incorreto do CEP")});
    EXPECT_EQ(focado(), QStringLiteral("txtccep"));
    EXPECT_TRUE(rec.shown().size() == 1);
}

// The list of other disposals drops down only when the user chooses "não"; a value the program
// sets only enables it, wherever the focus is.
TEST_F(Campos, OnlyTheUsersChoiceOfNaoDropsTheDisposalListDown) {
    // Starts from the public network, so that selecting "não" is a real change of value.
    w->optEsgtoPublc->setValue(true);
    entrar(w->optEsgtoOutro);
    // The option already has the focus before its value is set, so a handler that judged by the
    // focus alone would mistake the call below for the user's choice.
    ASSERT_EQ(focado(), QStringLiteral("optEsgtoOutro"));
    w->optEsgtoOutro->setValue(true);
    EXPECT_TRUE(w->cboOutraDisps->isEnabled());
    EXPECT_FALSE(w->cboOutraDisps->view()->isVisible());
    EXPECT_EQ(focado(), QStringLiteral("optEsgtoOutro"));

    // Back to the public network, so that the click changes the value again, this time through the
    // mouse.
    w->optEsgtoPublc->setValue(true);
    QTest::mouseClick(w->optEsgtoOutro, Qt::LeftButton);
    EXPECT_TRUE(w->optEsgtoOutro->Value());
    EXPECT_TRUE(w->cboOutraDisps->view()->isVisible());
    // The window's own focus widget is asked, because while a drop-down is open the application's
    // focus can lie in the popup.
    EXPECT_EQ(w->window()->focusWidget(), w->cboOutraDisps); // under its drop-down
    w->cboOutraDisps->hidePopup();
}

// Follows controls that change one another: sewage options with their list, the two season boxes
// with their text, and the box and street that react to a click or to the focus.
TEST_F(Campos, DependentControls) {
    // Sewage: choosing the public network clears and locks the list.
    w->cboOutraDisps->setText(QStringLiteral("Rio"));
    EXPECT_TRUE(w->optEsgtoOutro->Value());
    EXPECT_EQ(w->tmpDisps->Text(), QStringLiteral("831"));
    w->optEsgtoPublc->setValue(true);
    EXPECT_TRUE(w->optEsgtoPublc->Value());
    EXPECT_EQ(w->cboOutraDisps->ListIndex(), -1);
    EXPECT_FALSE(w->cboOutraDisps->isEnabled());
    EXPECT_EQ(w->tmpDisps->Text(), QStringLiteral("81"));
    // "não" enables the list; entering the list selects "não".
    w->optEsgtoOutro->setValue(true);
    EXPECT_TRUE(w->cboOutraDisps->isEnabled());
    w->optEsgtoPublc->setValue(true);
    // The public network has locked the list, and a disabled widget takes no focus, so the list is
    // enabled by hand before it is entered.
    w->cboOutraDisps->setEnabled(true);
    entrar(w->cboOutraDisps);
    EXPECT_TRUE(w->optEsgtoOutro->Value());

    // Seasonal production.
    w->chkSaznl[0]->setValue(ui::vbChecked);
    EXPECT_TRUE(w->txtProdcSznl->isEnabled());
    EXPECT_EQ(w->chkSaznl[1]->Value(), ui::vbUnchecked);
    w->txtProdcSznl->setText(QStringLiteral("verão"));
    w->chkSaznl[1]->setValue(ui::vbChecked);
    EXPECT_EQ(w->txtProdcSznl->Text(), QString());
    EXPECT_FALSE(w->txtProdcSznl->isEnabled());
    EXPECT_EQ(w->chkSaznl[0]->Value(), ui::vbUnchecked);
    w->chkSaznl[1]->setValue(ui::vbUnchecked);
    EXPECT_EQ(w->chkSaznl[0]->Value(), ui::vbUnchecked) << "unticking changes nothing else";

    // The micro-enterprise box shows the request's answer whatever is clicked.
    w->chkMEEPP->click();
    EXPECT_EQ(w->chkMEEPP->Value(), ui::vbChecked);

    // Entering the company name or the street empties the placeholder.
    w->txtdLogrd->setText(QString(QChar(0xA0)));
    entrar(w->txtdLogrd);
    EXPECT_EQ(w->txtdLogrd->Text(), QString());
    EXPECT_TRUE(rec.shown().isEmpty()) << rec.prompts().join(" | ").toStdString();
}

} // namespace
} // namespace cadastrotest
