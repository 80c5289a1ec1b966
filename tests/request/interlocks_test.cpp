// The interlocks of the request window's object options, purposes and company situation.
#include "tests/request/request_fixture.h"

#include "platform/controls.h"

#include <functional>

namespace requesttest {
namespace {

// What the purpose rules leave on screen, in one readable line:
// purposes (novo amplc equpm refrm), building question, core-activity question with its answer,
// situation list with its choice, and whether the number boxes are enabled.
QString estado(frmObjtv* w) {
    const auto v = [](ui::CheckBox* c) { return QString::number(c->Value()); };
    const auto vis = [](QWidget* x) { return ui::Visible(x) ? QStringLiteral("+") : QStringLiteral("-"); };
    // The Sim button alone stands for the visibility of the building question. The answer letters
    // come from the values whether or not the buttons are visible, so an answer left behind a
    // hidden question would still show, as in "-S".
    QString edif = vis(w->optEdifcExistS);
    if (w->optEdifcExistS->Value()) edif += QStringLiteral("S");
    if (w->optEdifcExistN->Value()) edif += QStringLiteral("N");
    // The three signs are the label, Sim and Não in that order, so "+++N" is a visible question
    // answered Não and "---" a hidden one with no answer left.
    QString ativ = vis(w->lblProcsIndst) + vis(w->optProcsIndstS) + vis(w->optProcsIndstN);
    if (w->optProcsIndstS->Value()) ativ += QStringLiteral("S");
    if (w->optProcsIndstN->Value()) ativ += QStringLiteral("N");
    // All nine texts go into one arg call, which fills the places in a single pass, so a percent
    // sign inside a text could not be taken for a place. The list's text is printed even when the
    // list is hidden, which exposes a choice that was not cleared. "off" means that at least one
    // of the two number boxes is disabled.
    return QStringLiteral("fin=%1%2%3%4 edif=%5 ativ=%6 lista=%7%8 cad=%9")
        .arg(v(w->chknovoestbl), v(w->chkamplc), v(w->chkequpm), v(w->chkrefrmmodfc), edif, ativ,
             vis(w->cmbProcsIndstN), w->cmbProcsIndstN->Text(),
             ui::Enabled(w->txtnMuncp) && ui::Enabled(w->txtnSeqnc) ? QStringLiteral("on")
                                                                    : QStringLiteral("off"));
}

// Which object options are selected ("*") and enabled ("e"), plus the frames they switch.
QString objeto(frmObjtv* w) {
    QString s;
    // Each option gives two characters in index order: ".d *e .d .d .e" means that option 1 is
    // selected and that only options 1 and 4 are enabled.
    for (ui::OptionButton* o : w->optobjto)
        s += (o->Value() ? QStringLiteral("*") : QStringLiteral(".")) +
             (ui::Enabled(o) ? QStringLiteral("e ") : QStringLiteral("d "));
    s += ui::Enabled(w->framefinld) ? QStringLiteral("fin:on ") : QStringLiteral("fin:off ");
    s += ui::Enabled(w->frameAltrc) ? QStringLiteral("altrc:on") : QStringLiteral("altrc:off");
    if (w->optAltrcN->Value()) s += QStringLiteral(" N");
    return s;
}

using Acao = std::function<void(frmObjtv*)>;
// The steps are built before any window exists, so they hold a pointer to the member and find the
// box only when run on a window. The default ticks the box; 0 unticks it.
Acao marcar(ui::CheckBox* frmObjtv::*c, int v = 1) {
    return [c, v](frmObjtv* w) { (w->*c)->setValue(v); };
}
Acao escolher(ui::OptionButton* frmObjtv::*o) {
    return [o](frmObjtv* w) { (w->*o)->setValue(true); };
}
// The text has to match a description that semear puts into SITCAEMPRS, such as "Desativada".
Acao situacao(const QString& texto) {
    return [texto](frmObjtv* w) { w->cmbProcsIndstN->setText(texto); };
}

class InterlocksTest : public RequestFixture {
  protected:
    // A new request whose object is "Licença de Operação": the purpose frame is open, and the
    // number box holds a typed municipality so that emptying shows.
    frmObjtv* janelaComFinalidades() {
        // Called without a key, abrirSolicitacao opens the window in "Incluir" mode.
        frmObjtv* w = abrirSolicitacao();
        w->optobjto[3]->setValue(true);
        w->txtnMuncp->setText(QStringLiteral("15"));
        return w;
    }
};

TEST_F(InterlocksTest, PurposeRulesFromAnyStateTheyLeave) {
    const auto novo = &frmObjtv::chknovoestbl;
    const auto amplc = &frmObjtv::chkamplc;
    const auto equpm = &frmObjtv::chkequpm;
    const auto refrm = &frmObjtv::chkrefrmmodfc;
    struct Caso {
        const char* nome;
        // The steps run in list order, and the order matters. Ampliação and then Novos
        // Equipamentos keeps the core-activity question with its answer, while the reverse order
        // never shows it, although both end with fin=0110.
        QList<Acao> acoes;
        QString esperado;
    } casos[] = {
        {"tick Novo Estabelecimento", {marcar(novo)}, "fin=1000 edif=+ ativ=--- lista=- cad=off"},
        {"tick Ampliação", {marcar(amplc)}, "fin=0100 edif=- ativ=+++ lista=- cad=on"},
        {"tick Ampliação while Novos Equipamentos",
         {marcar(equpm), marcar(amplc)},
         "fin=0110 edif=- ativ=--- lista=- cad=on"},
        {"Ampliação after Novo Estabelecimento",
         {marcar(novo), escolher(&frmObjtv::optEdifcExistS), marcar(amplc)},
         "fin=0100 edif=- ativ=+++ lista=- cad=on"},
        {"Novo Estabelecimento after Ampliação answered",
         {marcar(amplc), escolher(&frmObjtv::optProcsIndstN), situacao("Desativada"), marcar(novo)},
         "fin=1000 edif=+ ativ=--- lista=- cad=off"},
        {"Novos Equipamentos keeps the core-activity answer",
         {marcar(amplc), escolher(&frmObjtv::optProcsIndstN), situacao("Desativada"), marcar(equpm)},
         "fin=0110 edif=- ativ=+++N lista=+Desativada cad=on"},
        {"Novos Equipamentos after Novo Estabelecimento",
         {marcar(novo), marcar(equpm)},
         "fin=0010 edif=- ativ=--- lista=- cad=on"},
        {"Reforma excludes Ampliação",
         {marcar(amplc), escolher(&frmObjtv::optProcsIndstS), marcar(refrm)},
         "fin=0001 edif=- ativ=--- lista=- cad=on"},
        {"Reforma excludes Novo Estabelecimento and Novos Equipamentos",
         {marcar(novo), marcar(refrm)},
         "fin=0001 edif=- ativ=--- lista=- cad=on"},
        {"untick Ampliação clears its question and situation",
         {marcar(amplc), escolher(&frmObjtv::optProcsIndstN), situacao("Desativada"), marcar(amplc, 0)},
         "fin=0000 edif=- ativ=--- lista=- cad=on"},
        {"untick Novos Equipamentos leaving only Ampliação",
         {marcar(equpm), marcar(amplc), marcar(equpm, 0)},
         "fin=0100 edif=- ativ=+++ lista=- cad=on"},
        {"untick Novo Estabelecimento",
         {marcar(novo), escolher(&frmObjtv::optEdifcExistN), marcar(novo, 0)},
         "fin=0000 edif=- ativ=--- lista=- cad=on"},
        {"Não shows the situation list, Sim hides and clears it",
         {marcar(amplc), escolher(&frmObjtv::optProcsIndstN), situacao("Em implantação"),
          escolher(&frmObjtv::optProcsIndstS)},
         "fin=0100 edif=- ativ=+++S lista=- cad=on"},
    };
    for (const Caso& c : casos) {
        // All cases fail on the same line below, so the trace is what names the one that broke.
        SCOPED_TRACE(c.nome);
        frmObjtv* w = janelaComFinalidades();
        // No events are processed between steps, so each rule has to take effect within setValue
        // or setText itself.
        for (const Acao& a : c.acoes)
            a(w);
        EXPECT_EQ(estado(w), c.esperado);
        // Without this the next case would get the same window, with the ticks of this one still
        // set.
        ui::Forms::unload(QStringLiteral("frmObjtv"));
    }
    // The recorder lives as long as the test, so this covers all the cases at once: no rule may
    // put up a message box.
    EXPECT_TRUE(rec.shown().isEmpty());
}

TEST_F(InterlocksTest, NewEstablishmentEmptiesOnlyUnlockedNumberBoxes) {
    frmObjtv* w = janelaComFinalidades();
    w->txtnSeqnc->setText(QStringLiteral("000015"));
    w->chknovoestbl->setValue(1);
    EXPECT_EQ(w->txtnMuncp->Text(), QString());
    EXPECT_EQ(w->txtnSeqnc->Text(), QString());
    ui::Forms::unload(QStringLiteral("frmObjtv"));

    w = janelaComFinalidades();
    w->txtnMuncp->setText(QStringLiteral("150"));
    w->txtnSeqnc->setText(QStringLiteral("000015"));
    // A locked box keeps its text when Novo Estabelecimento is ticked, but it is still disabled
    // like an unlocked one. Locking and enabling are separate states.
    w->txtnMuncp->setLocked(true);
    w->chknovoestbl->setValue(1);
    EXPECT_EQ(w->txtnMuncp->Text(), QStringLiteral("150"));
    EXPECT_FALSE(ui::Enabled(w->txtnMuncp));
    w->chknovoestbl->setValue(0);
    EXPECT_TRUE(ui::Enabled(w->txtnMuncp)); // enabled again, still locked
    EXPECT_TRUE(w->txtnMuncp->Locked());
}

TEST_F(InterlocksTest, ObjectRulesAndTheSituationList) {
    struct Caso {
        const char* nome;
        QList<Acao> acoes;
        // Read with objeto: five options, the two frames, and a final N when optAltrcN is
        // selected. In the renewal case optAltrcS was chosen first, so the N shows that renewal
        // turned that answer back.
        QString esperado;
    } casos[] = {
        {"renewal clears every purpose and answer",
         {marcar(&frmObjtv::chkamplc), escolher(&frmObjtv::optProcsIndstN), situacao("Desativada"),
          escolher(&frmObjtv::optAltrcS), [](frmObjtv* w) { w->optobjto[4]->setValue(true); }},
         ".d .e .d .d *e fin:off altrc:on N"},
        {"a situation moves Licença Prévia to the combined licence",
         {[](frmObjtv* w) {
              // Replaces the option 3 chosen by janelaComFinalidades. The situation then moves the
              // selection from option 0 to option 1 and disables 0, whereas in the next case
              // option 3 stays selected.
              w->optobjto[0]->setEnabled(true);
              w->optobjto[0]->setValue(true);
          },
          marcar(&frmObjtv::chkamplc), escolher(&frmObjtv::optProcsIndstN), situacao("Desativada")},
         ".d *e .d .d .e fin:on altrc:off N"},
        {"a situation keeps Licença de Operação",
         {marcar(&frmObjtv::chkamplc), escolher(&frmObjtv::optProcsIndstN), situacao("Desativada")},
         ".d .e .d *d .e fin:on altrc:off N"},
        {"Sim falls back from the combined licence the activity does not need",
         {[](frmObjtv* w) {
              // Option 0 is selected, "Desativada" moves the selection to 1, and Sim takes the
              // reason for it away: the selection returns to 0, options 0 and 2 are enabled again
              // and 1 is disabled.
              w->optobjto[0]->setEnabled(true);
              w->optobjto[0]->setValue(true);
          },
          marcar(&frmObjtv::chkamplc), escolher(&frmObjtv::optProcsIndstN), situacao("Desativada"),
          escolher(&frmObjtv::optProcsIndstS)},
         "*e .d .e .d .e fin:on altrc:off N"},
        {"unticking Ampliação falls back as well",
         {[](frmObjtv* w) {
              // Starts from option 2 but ends on option 0: the fallback goes to a fixed option and
              // does not restore the earlier choice.
              w->optobjto[2]->setEnabled(true);
              w->optobjto[2]->setValue(true);
          },
          marcar(&frmObjtv::chkamplc), escolher(&frmObjtv::optProcsIndstN), situacao("Desativada"),
          marcar(&frmObjtv::chkamplc, 0)},
         "*e .d .e .d .e fin:on altrc:off N"},
        {"an activity with the combined licence keeps it",
         {[](frmObjtv* w) {
              // Same path as the Sim case above, except that mSpreviconcm is set to "S" just
              // before Sim. It is written straight to the window, which spares searching for an
              // activity, and option 1 then stays selected.
              w->optobjto[0]->setEnabled(true);
              w->optobjto[0]->setValue(true);
          },
          marcar(&frmObjtv::chkamplc), escolher(&frmObjtv::optProcsIndstN), situacao("Desativada"),
          [](frmObjtv* w) { w->mSpreviconcm = QStringLiteral("S"); }, escolher(&frmObjtv::optProcsIndstS)},
         ".d *e .d .d .e fin:on altrc:off N"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        frmObjtv* w = janelaComFinalidades();
        for (const Acao& a : c.acoes)
            a(w);
        // Only the final state is compared; a selection that moved and came back on the way is not
        // seen here.
        EXPECT_EQ(objeto(w), c.esperado);
        ui::Forms::unload(QStringLiteral("frmObjtv"));
    }
}

TEST_F(InterlocksTest, RenewalLeavesTheSituationListShownWhenAmpliacaoWasNotTicked) {
    frmObjtv* w = janelaComFinalidades();
    // Shown by hand, because without Ampliação and the answer Não no rule would bring the list up.
    w->cmbProcsIndstN->setVisible(true);
    w->cmbProcsIndstN->setText(QStringLiteral("Desativada"));
    w->optobjto[4]->setValue(true);
    EXPECT_TRUE(ui::Visible(w->cmbProcsIndstN));
    // -1 means no entry is chosen: renewal drops the choice even though the list stays on screen.
    EXPECT_EQ(w->cmbProcsIndstN->ListIndex(), -1);
}

} // namespace
} // namespace requesttest
