// The boxes the fuel window checks, against their declared rules (core/caixas_combustiveis.cpp): a
// value typed into a box and confirmed with "&Ok" is refused exactly when the box's rule refuses
// it, in the rule's words, and nothing refused is stored; a stored fuel or storage form the rules
// take is taken back unchanged by the window's unchanged "&Ok", and one they refuse is refused by
// it and by the judge of the memorial in the same words.
#include "core/caixas.h"
#include "core/conversao.h"
#include "tests/support/linhas_guardadas.h"
#include "tests/waste_fuel/waste_fuel_fixture.h"

#include <cmath>

namespace wastefueltest {
namespace {

const QString kAlterado = QStringLiteral("Alterado com Sucesso");
using Valores = linhastest::Valores;

class CaixasCombustiveisTest : public WasteFuelFixture {
  protected:
    // The memorial's own fuel 901/1 and its tank 1/1, each with the values the window stores, but
    // those given.
    void guardar(const Valores& combustivel, const Valores& estocagem) {
        exec(QStringLiteral("DELETE FROM COMBSESTCG"));
        exec(QStringLiteral("DELETE FROM COMBS"));
        inserir("COMBS",
                {{"NCOMBS", 901},
                 {"NCOMBSIDENT", 1},
                 {"QCOMBS", 100.5},
                 {"CUNIDDMEDDA", 2103},
                 {"PTEORENXFR", 1.5},
                 {"DCOMBS", QStringLiteral("Sebo")}},
                combustivel);
        inserir("COMBSESTCG",
                {{"NCOMBS", 901},
                 {"NCOMBSIDENT", 1},
                 {"CESTCG", 1},
                 {"CESTCGIDENT", 1},
                 {"QCAPCDNOMNL", 5000.0},
                 {"CUNIDDMEDDA", 1201},
                 {"IPOSCAESTCG", QStringLiteral("A")}},
                estocagem);
    }
    void inserir(const char* tabela, Valores v, const Valores& trocas) {
        const auto [sql, p] = linhastest::insercao(tabela, {"NMUNCP", "NSEQNC", "AINFRM"},
                                                   {gNmuncp, gNseqnc, kData}, v, trocas);
        exec(sql, p);
    }

    // The stored row of a table, every column as text.
    static QString guardada(const QString& tabela) {
        dao::Recordset rs = gBanco->OpenRecordset(QStringLiteral("SELECT * FROM %1").arg(tabela));
        QStringList l;
        for (int i = 0; !rs.EOF_() && i < rs.FieldCount(); ++i)
            l << rs.Fields(i).toString() + QLatin1Char('/') + QString::number(int(rs.Fields(i).kind()));
        return l.join(QLatin1Char('|'));
    }

    // The window opened from the list on the stored fuel, or on its storage form, as "Alterar" opens it.
    static frmCombustivel* alterar(const QString& tabela) {
        auto* lista = mostrar<frmCombustivelConsl>("frmCombustivelConsl");
        if (tabela == QLatin1String("COMBSESTCG")) lista->optOperacao[1]->setValue(true);
        lista->cmdAlterar->click();
        processar();
        return aberta<frmCombustivel>("frmCombustivel");
    }

    // "&Ok" as a click gives it: the focus moves to the button, which is pressed. An unchanged
    // window's "&Ok" is pressed as it would be once enabled.
    static void confirmar(frmCombustivel* e) {
        e->cmdOk->setEnabled(true);
        e->cmdOk->setFocus();
        processar();
        e->cmdOk->setEnabled(true);
        e->cmdOk->click();
        processar();
    }

    // The judge's refusals of this window.
    QStringList julgar() {
        QStringList r;
        for (const QString& m : caixas::Recusas_Do_Memorial(*gBanco, gNmuncp, gNseqnc))
            if (m.startsWith(QStringLiteral("A janela \"Combustível\""))) r << m;
        return r;
    }
};

// Around each bound, zero, blank and the word the file writes for no value; for a text, one at its
// length and one beyond it, blanks, and the word "Null" alone and amid blanks.
QStringList valoresDe(const caixas::Caixa& c) {
    if (c.tipo == caixas::Tipo::Texto)
        return {QStringLiteral("Sebo bovino"),
                QString(int(c.maximo), QLatin1Char('x')),
                QString(int(c.maximo) + 1, QLatin1Char('y')),
                QString(),
                QStringLiteral("   "),
                QStringLiteral("Null"),
                QStringLiteral(" Null ")};
    const double passo = std::pow(10.0, -c.decimais);
    return {rt::numberText(c.minimo + passo),
            rt::numberText(c.maximo - passo),
            rt::numberText(c.maximo),
            rt::numberText(c.maximo + passo),
            QStringLiteral("0"),
            QString(),
            QStringLiteral("Null")};
}

TEST_F(CaixasCombustiveisTest, EachBoxRefusesWhatItsRuleRefusesAndStoresWhatItTakes) {
    int casos = 0;
    for (const caixas::Caixa& c : caixas::Caixas_Combustiveis()) {
        const QString tabela = QLatin1String(c.tabela);
        // The position, the fuel and the units are picked from their lists, not typed: their rules
        // are those of the stored rows below.
        if (c.tipo == caixas::Tipo::Lista || !*c.controle) continue;
        for (const QString& valor : valoresDe(c)) {
            SCOPED_TRACE(testing::Message() << c.coluna << " \"" << valor.toStdString() << "\"");
            guardar({}, {});
            const QString antes = guardada(tabela);
            frmCombustivel* e = alterar(tabela);
            ASSERT_NE(e, nullptr);
            auto* caixa = e->findChild<ui::TextBox*>(QLatin1String(c.controle));
            ASSERT_NE(caixa, nullptr);
            caixa->setFocus();
            processar();
            rec.clear();
            for (int i = 0; i < 4; ++i)
                rec.answer(ui::vbOK);
            caixa->setText(QString());
            caixa->typeText(valor);
            const QString digitado = caixa->Text();
            const std::optional<QString> recusa = caixas::Conferir(c, digitado);
            confirmar(e);
            ++casos;
            if (recusa) {
                EXPECT_EQ(rec.prompts().value(0), *recusa) << digitado.toStdString();
                EXPECT_FALSE(rec.prompts().contains(kAlterado));
                EXPECT_EQ(guardada(tabela), antes);
            } else {
                EXPECT_EQ(rec.prompts(), QStringList{kAlterado}) << digitado.toStdString();
                const Value v = ler(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(c.coluna), tabela));
                linhastest::esperarGuardado(c, digitado, v);
            }
            fecharJanelas();
        }
    }
    EXPECT_GT(casos, 20);
}

// What a box takes is stored as the box shows it when opened again, and the unchanged "&Ok" stores
// the same bytes: an own fuel's description without the blanks at its ends; a sulphur content
// typed over a selected one, whole (its box as wide as the widest its rule takes). A text that is
// no number is told in the window's words, not its range's, and nothing is stored.
TEST_F(CaixasCombustiveisTest, WhatABoxTakesIsStoredAsShownAndKeptByTheUnchangedOk) {
    struct Caso {
        const char* controle;
        const char* coluna;
        QString texto;
        bool digitado;           // typed over the box's selected text; otherwise put in whole (a paste)
        QString guardado;        // as the column holds it ("" when refused)
        const char* recusa;      // the window's message; nullptr: taken
    };
    const Caso casos[] = {
        {"txtdCombs", "DCOMBS", QStringLiteral("abc "), true, QStringLiteral("abc"), nullptr},
        {"txtdCombs", "DCOMBS", QStringLiteral("  Sebo  bovino "), true, QStringLiteral("Sebo  bovino"), nullptr},
        {"txtpTeorEnxfr", "PTEORENXFR", QStringLiteral("0,02"), true, QStringLiteral("0.02"), nullptr},
        {"txtpTeorEnxfr", "PTEORENXFR", QStringLiteral("9,89"), true, QStringLiteral("9.89"), nullptr},
        // «inferior a 10»: the largest value below it at the box's 2 decimals is taken, 10 is not.
        {"txtpTeorEnxfr", "PTEORENXFR", QStringLiteral("9,99"), true, QStringLiteral("9.99"), nullptr},
        {"txtpTeorEnxfr", "PTEORENXFR", QStringLiteral("10"), true, QString(),
         "Teor de Enxofre Inválido. Valor tem de ser inferior a 10"},
        {"txtpTeorEnxfr", "PTEORENXFR", QStringLiteral("1,2,3"), false, QString(), "Preenchimento Incorreto"},
        {"txtqCombs", "QCOMBS", QStringLiteral("1.234,5"), false, QString(), "Preenchimento Incorreto"},
        {"txtqCapcdNomnl", "QCAPCDNOMNL", QStringLiteral("1a"), false, QString(), "Preenchimento Incorreto"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.coluna << " \"" << k.texto.toStdString() << "\"");
        const caixas::Caixa* c = nullptr;
        for (const caixas::Caixa& d : caixas::Caixas_Combustiveis())
            if (qstrcmp(d.controle, k.controle) == 0) c = &d;
        ASSERT_NE(c, nullptr);
        const QString tabela = QLatin1String(c->tabela);
        const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(k.coluna), tabela);
        guardar({}, {});
        const QString antes = guardada(tabela);
        frmCombustivel* e = alterar(tabela);
        ASSERT_NE(e, nullptr);
        auto* caixa = e->findChild<ui::TextBox*>(QLatin1String(k.controle));
        ASSERT_NE(caixa, nullptr);
        caixa->setFocus();
        processar();
        rec.clear();
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbOK);
        caixa->selectAll();
        if (k.digitado)
            caixa->typeText(k.texto);
        else
            caixa->setText(k.texto);
        EXPECT_EQ(caixa->Text(), k.texto) << "a caixa perdeu o que foi digitado";
        confirmar(e);
        fecharJanelas();
        if (k.recusa) {
            EXPECT_EQ(rec.prompts().value(0), QString::fromUtf8(k.recusa));
            EXPECT_EQ(guardada(tabela), antes);
            continue;
        }
        EXPECT_EQ(rec.prompts(), QStringList{kAlterado});
        const Value v = ler(sql);
        EXPECT_EQ(c->tipo == caixas::Tipo::Numero ? QString::number(v.toDouble()) : v.toString(), k.guardado);
        // Opened again: the box shows what is stored, and the unchanged "&Ok" stores it again as it is.
        const QString gravada = guardada(tabela);
        rec.clear();
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbOK);
        e = alterar(tabela);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->findChild<ui::TextBox*>(QLatin1String(k.controle))->Text(), caixas::Mostrar(*c, v));
        confirmar(e);
        EXPECT_EQ(rec.prompts(), QStringList{kAlterado});
        EXPECT_EQ(guardada(tabela), gravada);
        fecharJanelas();
    }
}

// Stored rows, each with the boxes of one table at the edges their rules take (or just beyond):
// the window's unchanged "&Ok" takes back what the rules take, rewriting nothing, and refuses what
// they refuse with the message the judge of the memorial gives.
TEST_F(CaixasCombustiveisTest, AStoredRowIsTakenBackUnchangedOrRefusedAsTheJudgeRefusesIt) {
    struct Caso {
        const char* nome;
        const char* tabela;
        Valores valores;
        const char* coluna; // the box refused; nullptr: the row is taken
    };
    const Caso casos[] = {
        {"combustível no máximo", "COMBS", {{"QCOMBS", 99999999.99}, {"PTEORENXFR", 9.99}}, nullptr},
        {"combustível sem teor e sem descrição",
         "COMBS",
         {{"PTEORENXFR", Value::null()}, {"DCOMBS", Value::null()}},
         nullptr},
        {"combustível de teor zero", "COMBS", {{"PTEORENXFR", 0.0}}, nullptr},
        {"combustível de quantidade zero", "COMBS", {{"QCOMBS", 0.0}}, "QCOMBS"},
        {"combustível sem quantidade", "COMBS", {{"QCOMBS", Value::null()}}, "QCOMBS"},
        {"combustível acima do limite", "COMBS", {{"QCOMBS", 100000000.0}}, "QCOMBS"},
        {"teor de enxofre 10", "COMBS", {{"PTEORENXFR", 10.0}}, "PTEORENXFR"},
        {"combustível descrito Null", "COMBS", {{"DCOMBS", QStringLiteral("Null")}}, "DCOMBS"},
        {"estocagem no máximo", "COMBSESTCG", {{"QCAPCDNOMNL", 99999999.99}}, nullptr},
        {"tambor sem posição", "COMBSESTCG", {{"CESTCG", 4}, {"IPOSCAESTCG", Value::null()}}, nullptr},
        {"estocagem de capacidade zero", "COMBSESTCG", {{"QCAPCDNOMNL", 0.0}}, "QCAPCDNOMNL"},
        {"estocagem acima do limite", "COMBSESTCG", {{"QCAPCDNOMNL", 100000000.0}}, "QCAPCDNOMNL"},
        {"tanque sem posição", "COMBSESTCG", {{"IPOSCAESTCG", Value::null()}}, "IPOSCAESTCG"},
        // The codes picked from lists: 0 is a code no table holds.
        {"combustível de unidade 0", "COMBS", {{"CUNIDDMEDDA", 0}}, "CUNIDDMEDDA"},
        {"estocagem de unidade 0", "COMBSESTCG", {{"CUNIDDMEDDA", 0}}, "CUNIDDMEDDA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString tabela = QLatin1String(c.tabela);
        guardar(tabela == QLatin1String("COMBS") ? c.valores : Valores{},
                tabela == QLatin1String("COMBSESTCG") ? c.valores : Valores{});
        const QString antes = guardada(tabela);
        const QStringList julgamento = julgar();
        rec.clear();
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbOK);
        frmCombustivel* e = alterar(tabela);
        ASSERT_NE(e, nullptr);
        confirmar(e);
        EXPECT_EQ(guardada(tabela), antes);
        if (!c.coluna) {
            EXPECT_EQ(rec.prompts(), QStringList{kAlterado});
            EXPECT_EQ(julgamento, QStringList());
        } else {
            const caixas::Caixa* caixa = caixas::Da_Coluna(tabela, QLatin1String(c.coluna));
            ASSERT_NE(caixa, nullptr);
            ASSERT_FALSE(rec.prompts().isEmpty());
            EXPECT_FALSE(rec.prompts().contains(kAlterado));
            ASSERT_EQ(julgamento.size(), 1) << julgamento.join(QLatin1Char('\n')).toStdString();
            QString mensagem = rec.prompts().value(0);
            if (mensagem.endsWith(QLatin1Char('.'))) mensagem.chop(1);
            EXPECT_TRUE(julgamento[0].contains(
                QStringLiteral("\"%1\": %2.").arg(QString::fromUtf8(caixa->rotulo), mensagem)))
                << julgamento[0].toStdString() << " / " << rec.prompts().value(0).toStdString();
        }
        fecharJanelas();
    }
}

// Every storage type of the dictionary stored without a position: the tanks (its kind 1) are
// refused by the window's unchanged "&Ok" and by the judge alike, the other forms taken by both.
TEST_F(CaixasCombustiveisTest, EveryTankOfTheDictionaryAndOnlyATankNeedsItsPosition) {
    dao::Recordset tipos = gBanco->OpenRecordset(QStringLiteral("SELECT CESTCG, NESTCGTIPO FROM DICNRESTCG"));
    int vistos = 0;
    for (; !tipos.EOF_(); tipos.MoveNext(), ++vistos) {
        const qint64 tipo = tipos.Fields(0).toLongLong();
        const bool tanque = tipos.Fields(1).toLongLong() == 1;
        SCOPED_TRACE(tipo);
        guardar({}, {{"CESTCG", tipo}, {"IPOSCAESTCG", Value::null()}});
        const QStringList julgamento = julgar();
        rec.clear();
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbOK);
        frmCombustivel* e = alterar(QStringLiteral("COMBSESTCG"));
        ASSERT_NE(e, nullptr);
        confirmar(e);
        const QString semPosicao = QStringLiteral("Preenchimento Obrigatório da Posição de Estocagem");
        EXPECT_EQ(rec.prompts().value(0), tanque ? semPosicao : kAlterado);
        EXPECT_EQ(julgamento.size(), tanque ? 1 : 0) << julgamento.join(QLatin1Char('\n')).toStdString();
        fecharJanelas();
    }
    tipos.Close();
    EXPECT_GT(vistos, 3);
}

} // namespace
} // namespace wastefueltest
