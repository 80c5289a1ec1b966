// The boxes of the delivery window against their declared rules (core/caixas_entrega.cpp): a value
// typed into a box and confirmed with "OK" is refused exactly when the box's rule refuses it, in
// the rule's words, with nothing written; a stored row the rules take is shown as stored and
// taken back by the unchanged "OK" without a write, and one they refuse is refused by it and by
// the judge of the memorial in the same words.
#include "core/caixas.h"
#include "core/conversao.h"
#include "delivery/frmEntrg.h"
#include "platform/runtime.h"
#include "tests/menu/memoriais.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/controles_declarados.h"
#include "tests/support/linhas_guardadas.h"

#include <QApplication>
#include <cmath>

using testsupport::Memoriais;
using vtq::Value;

namespace {

const QString kJanela = QStringLiteral("A janela \"Entrega do Dossivar\"");

class CaixasEntregaTest : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        db = std::make_unique<Memoriais>(gBanco);
        db->memorial(12, 3, QStringLiteral("Papel Fino Ltda"), 0);
        db->exec("UPDATE EMPRS SET CIBGE=2121100001, SMICROEMPRS='N' WHERE NMUNCP=12", {});
        db->exec("UPDATE EMPRSINVNT SET QAREACONST=100 WHERE NMUNCP=12", {});
        gNmuncp = 12;
        gNseqnc = 3;
        gAinfrm = QDate(2024, 3, 15);
        gDrazaosocil = QStringLiteral("Papel Fino Ltda");
    }

    // The memorial's delivery row, with attachments, but for the values given.
    using Valores = linhastest::Valores;
    void guardar(const Valores& trocas) {
        db->exec("DELETE FROM ENTRG", {});
        Valores v{{"DNOME", QStringLiteral("Ana")},
                  {"DCARGO", QStringLiteral("Diretora")},
                  {"NRG", 1234567.0},
                  {"NDDD", 11},
                  {"NTELFN", 24681357},
                  {"IANEXO", true},
                  {"NQUANT", 3}};
        const auto [sql, p] = linhastest::insercao("ENTRG", {"NMUNCP", "NSEQNC", "AINFRM"},
                                                   {12, 3, QDate(2024, 3, 15)}, v, trocas);
        db->exec(sql, p);
    }
    QString guardada() {
        return db
            ->campo("SELECT quote(AINFRM)||'|'||quote(DNOME)||'|'||quote(DCARGO)||'|'||quote(NRG)||'|'||"
                    "quote(NDDD)||'|'||quote(NTELFN)||'|'||quote(IANEXO)||'|'||quote(NQUANT)||'|'||rowid "
                    "FROM ENTRG",
                    {})
            .toString();
    }
    // The window on the stored row, "Alterar" pressed.
    frmEntrg* alterar() {
        ui::Forms::unload(QStringLiteral("frmEntrg"));
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        auto* w = ui::Forms::get<frmEntrg>(QStringLiteral("frmEntrg"));
        w->Show();
        ativar();
        w->cmdAlterar->click();
        return w;
    }
    // The judge's refusals of the delivery row.
    QStringList julgar() {
        QStringList r;
        for (const QString& m : caixas::Recusas_Do_Memorial(*gBanco, 12, 3))
            if (m.startsWith(kJanela)) r << m;
        return r;
    }

    std::unique_ptr<Memoriais> db;
};

QString texto(double n) {
    return rt::numberText(n);
}

// Around each bound, zero, blank and the word the file writes for no value; for a text, blanks
// and texts the file cannot carry.
QStringList valoresDe(const caixas::Caixa& c) {
    if (c.tipo == caixas::Tipo::Texto)
        return {QStringLiteral("Beatriz"), QStringLiteral("  "), QString(), QStringLiteral("Null"),
                QStringLiteral(" Null ")};
    return {
        texto(c.minimo - 1),    texto(c.minimo),         texto(c.minimo + 1),      texto(c.maximo - 1),
        texto(c.maximo),        texto(c.maximo + 1),     QStringLiteral("0"),      QString(),
        QStringLiteral("Null"), QStringLiteral("12345"), QStringLiteral("999999"), QStringLiteral("1000000")};
}

TEST_F(CaixasEntregaTest, EachBoxRefusesWhatItsRuleRefusesAndStoresWhatItTakes) {
    int casos = 0;
    for (const caixas::Caixa& c : caixas::Caixas_Entrega()) {
        if (!*c.controle) continue; // an option clicked: the stored rows below
        for (const QString& valor : valoresDe(c)) {
            SCOPED_TRACE(testing::Message() << c.coluna << " \"" << valor.toStdString() << "\"");
            guardar({});
            const QString antes = guardada();
            frmEntrg* w = alterar();
            QWidget* caixa = w->findChild<QWidget*>(QLatin1String(c.controle));
            ASSERT_NE(caixa, nullptr);
            caixa->setFocus();
            rec.clear();
            for (int i = 0; i < 4; ++i)
                rec.answer(ui::vbOK);
            QString digitado;
            if (caixa == w->txtntelfn) {
                w->txtntelfn->setText(QString());
                w->txtntelfn->typeText(valor);
                digitado = w->Digitos_Telefone();
            } else {
                auto* t = qobject_cast<ui::TextBox*>(caixa);
                t->setText(QString());
                t->typeText(valor);
                digitado = t->Text();
            }
            const std::optional<QString> recusa = caixas::Conferir(c, digitado);
            w->cmdOk->setFocus();
            w->cmdOk->click();
            ++casos;
            if (recusa) {
                EXPECT_EQ(rec.prompts().value(0), *recusa) << digitado.toStdString();
                EXPECT_EQ(guardada(), antes);
                EXPECT_TRUE(w->cmdOk->isEnabled());
            } else {
                ASSERT_EQ(rec.prompts().value(0), QStringLiteral("Alterado com Sucesso."))
                    << digitado.toStdString();
                const Value v =
                    db->campo(QStringLiteral("SELECT %1 FROM ENTRG").arg(QLatin1String(c.coluna)), {});
                if (c.tipo == caixas::Tipo::Numero)
                    EXPECT_DOUBLE_EQ(v.toDouble(), Numero_Decimal(digitado).value_or(0));
                else
                    EXPECT_EQ(v.toString(), digitado);
                // Shown as stored: the unchanged "OK" writes nothing and says nothing.
                const QString gravada = guardada();
                w = alterar();
                rec.clear();
                w->cmdOk->click();
                EXPECT_EQ(rec.prompts(), QStringList());
                EXPECT_EQ(guardada(), gravada);
            }
        }
    }
    EXPECT_GT(casos, 40);
}

// Stored rows at an edge the rules take, or just beyond: the unchanged "OK" takes back what they
// take, writing nothing, and refuses what they refuse with the judge's message.
TEST_F(CaixasEntregaTest, AStoredRowIsTakenBackUnchangedOrRefusedAsTheJudgeRefusesIt) {
    struct Caso {
        const char* nome;
        Valores valores;
        const char* coluna; // the box refused; nullptr: the row is taken
    };
    const Caso casos[] = {
        {"no máximo", {{"NRG", 9999999999.0}, {"NDDD", 99}, {"NTELFN", 99999999}, {"NQUANT", 9999}}, nullptr},
        {"no mínimo", {{"NRG", 0.0}, {"NDDD", 10}, {"NTELFN", 1000000}, {"NQUANT", 1}}, nullptr},
        {"sem anexos", {{"IANEXO", false}, {"NQUANT", 0}}, nullptr},
        {"anexos sem quantidade", {{"NQUANT", 0}}, "NQUANT"},
        {"nome \"Null\"", {{"DNOME", QStringLiteral("Null")}}, "DNOME"},
        {"sem nome", {{"DNOME", Value::null()}}, "DNOME"},
        {"cargo em branco", {{"DCARGO", QStringLiteral("  ")}}, "DCARGO"},
        {"sem RG", {{"NRG", Value::null()}}, "NRG"},
        {"RG fracionado", {{"NRG", 12.5}}, "NRG"},
        {"DDD 5", {{"NDDD", 5}}, "NDDD"},
        {"sem DDD", {{"NDDD", Value::null()}}, "NDDD"},
        {"telefone de cinco dígitos", {{"NTELFN", 12345}}, "NTELFN"},
        {"telefone de seis dígitos", {{"NTELFN", 999999}}, "NTELFN"},
        {"sem a resposta dos anexos", {{"IANEXO", Value::null()}}, "IANEXO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        guardar(c.valores);
        const QString antes = guardada();
        const QStringList julgamento = julgar();
        frmEntrg* w = alterar();
        rec.clear();
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbOK);
        w->cmdOk->click();
        EXPECT_EQ(guardada(), antes);
        if (!c.coluna) {
            EXPECT_EQ(rec.prompts(), QStringList());
            EXPECT_EQ(julgamento, QStringList());
        } else {
            const caixas::Caixa* caixa = caixas::Da_Coluna(QStringLiteral("ENTRG"), QLatin1String(c.coluna));
            ASSERT_NE(caixa, nullptr);
            ASSERT_EQ(rec.prompts().size(), 1);
            EXPECT_EQ(julgamento, QStringList{caixas::Recusa(*caixa, QString(), rec.prompts().value(0))});
        }
    }
}

// Every control of the window a user can type into or choose from, in inclusion and in alteration,
// is a declared box (core/caixas_entrega.cpp) or stores nothing, for the reason its list gives
// (tests/support/controles_declarados.h).
TEST_F(CaixasEntregaTest, EveryControlIsDeclaredOrStoresNothing) {
    for (const bool guardada : {false, true}) {
        SCOPED_TRACE(guardada ? "alteração" : "inclusão");
        if (guardada) guardar({});
        auto* w = ui::Forms::get<frmEntrg>(QStringLiteral("frmEntrg"));
        w->Show();
        QApplication::processEvents();
        EXPECT_EQ(testsupport::Controles_Sem_Declaracao(w, caixas::Caixas_Entrega()), QStringList());
        EXPECT_EQ(testsupport::Sem_Controle(w), QStringList());
        ui::Forms::unload(QStringLiteral("frmEntrg"));
    }
}

} // namespace
