// The boxes the waste window checks, against their declared rules (core/caixas_residuos.cpp): a
// value typed into a box and confirmed with "OK" is refused exactly when the box's rule refuses
// it, in the rule's words, and nothing refused is stored; a stored waste the rules take is taken
// back unchanged by the window's unchanged "OK", and one they refuse (a waste without its
// destination among them) is refused by it and by the judge of the memorial in the same words.
#include "core/caixas.h"
#include "core/caixas_residuos.h"
#include "core/conversao.h"
#include "tests/support/linhas_guardadas.h"
#include "tests/waste_fuel/waste_fuel_fixture.h"

#include <cmath>

namespace wastefueltest {
namespace {

const QString kAlterado = QStringLiteral("Alterado com Sucesso");

class CaixasResiduosTest : public WasteFuelFixture {
  protected:
    // The memorial's waste B001/1 (its class typed) and its destination, with the values the window
    // stores but those given; `semDestino` leaves the destination out.
    using Valores = linhastest::Valores;
    void guardar(const Valores& residuo, const Valores& destino, bool semDestino = false) {
        exec("DELETE FROM RESDUDESTN");
        exec("DELETE FROM RESDU");
        const auto inserir = [this](const char* tabela, Valores v, const Valores& trocas) {
            const auto [sql, p] =
                linhastest::insercao(tabela, {"NMUNCP", "NSEQNC", "AINFRM", "CRESDU", "NRESDUIDENT"},
                                     {gNmuncp, gNseqnc, kData, QStringLiteral("B001"), 1}, v, trocas);
            exec(sql, p);
        };
        inserir("RESDU",
                {{"QRESDU", 2.5},
                 {"ICLASSRESDU", 2},
                 {"CESTDOFISCO", QStringLiteral("S")},
                 {"CUNIDDMEDDA", 2103},
                 {"CIO", QStringLiteral("I/O")},
                 {"KRESDUORIGN", QStringLiteral("Ambulatório")}},
                residuo);
        if (semDestino) return;
        Valores d{{"CDESTNRESDU", QStringLiteral("M01")},
                  {"DLOCAL", QStringLiteral("Aterro Norte")},
                  {"QRESDU", 2.5},
                  {"CUNIDDMEDDA", 2103},
                  {"ISITCA", QStringLiteral("F")}};
        // The destination's quantity is the waste's, as the window writes it.
        for (const auto& [coluna, valor] : residuo)
            if (qstrcmp(coluna, "QRESDU") == 0) d[2].second = valor;
        inserir("RESDUDESTN", d, destino);
    }

    // Both rows, every column as text.
    QString guardadas() {
        QStringList l;
        for (const char* tabela : {"RESDU", "RESDUDESTN"}) {
            dao::Recordset rs =
                gBanco->OpenRecordset(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabela)));
            for (; !rs.EOF_(); rs.MoveNext())
                for (int i = 0; i < rs.FieldCount(); ++i)
                    l << rs.Fields(i).toString() + QLatin1Char('/') +
                             QString::number(int(rs.Fields(i).kind()));
        }
        return l.join(QLatin1Char('|'));
    }

    // The window opened on the stored waste with "Alterar" from the list.
    frmResdu* alterar() {
        auto* lista = mostrar<frmResduConsl>("frmResduConsl");
        if (!lista || lista->fgrResdu->Rows() < 2) return nullptr;
        linha(lista->fgrResdu, 1);
        lista->cmdAlterar->click();
        processar();
        return aberta<frmResdu>("frmResdu");
    }

    // "OK" as a click gives it: the focus moves to the button, which is pressed. An unchanged
    // window's "OK" is pressed as it would be once enabled.
    void confirmar(frmResdu* w) {
        w->cmdOk->setEnabled(true);
        w->cmdOk->setFocus();
        processar();
        w->cmdOk->setEnabled(true);
        w->cmdOk->click();
        processar();
    }

    // The judge's refusals of the memorial's wastes.
    QStringList julgar() {
        return caixas::Recusas_Do_Memorial(*gBanco, gNmuncp, gNseqnc) +
               caixas::Recusas_Dos_Residuos(*gBanco, gNmuncp, gNseqnc);
    }
};

// The row the refusals name: the waste B001/1.
const caixas::Campo kLinha = [](const char* coluna) -> Value {
    if (qstrcmp(coluna, "CRESDU") == 0) return QStringLiteral("B001");
    if (qstrcmp(coluna, "NRESDUIDENT") == 0) return 1;
    return Value::null();
};

QString texto(double n) {
    return rt::numberText(n);
}

// Around each bound, zero, blank and the word the file writes for no value; a list's values and
// others; for a text, blanks and texts the file cannot carry.
QStringList valoresDe(const caixas::Caixa& c) {
    switch (c.tipo) {
    case caixas::Tipo::Lista:
        return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),   QStringLiteral("0"),
                QStringLiteral("4"), QString(),           QStringLiteral("Null")};
    case caixas::Tipo::Texto:
        return {QStringLiteral("Caldeiraria"), QStringLiteral("  "), QString(), QStringLiteral("Null"),
                QStringLiteral(" Null ")};
    default:
        break;
    }
    const double passo = std::pow(10.0, -c.decimais);
    return {texto(c.minimo - passo), texto(c.minimo),       texto(c.minimo + passo),
            texto(c.maximo - passo), texto(c.maximo),       texto(c.maximo + passo),
            QStringLiteral("0"),     QStringLiteral("0,0"), QString(),
            QStringLiteral("Null")};
}

TEST_F(CaixasResiduosTest, EachBoxRefusesWhatItsRuleRefusesAndStoresWhatItTakes) {
    int casos = 0;
    for (const caixas::Caixa& c : caixas::Caixas_Residuos()) {
        if (!*c.controle) continue; // picked from a list or clicked: the stored rows below
        for (const QString& valor : valoresDe(c)) {
            SCOPED_TRACE(testing::Message()
                         << c.tabela << "." << c.coluna << " \"" << valor.toStdString() << "\"");
            guardar({}, {});
            const QString antes = guardadas();
            frmResdu* w = alterar();
            ASSERT_NE(w, nullptr);
            QWidget* caixa = w->findChild<QWidget*>(QLatin1String(c.controle));
            ASSERT_NE(caixa, nullptr);
            caixa->setFocus();
            processar();
            rec.clear();
            for (int i = 0; i < 4; ++i)
                rec.answer(ui::vbOK);
            QString digitado;
            if (auto* t = qobject_cast<ui::TextBox*>(caixa)) {
                t->setText(QString());
                t->typeText(valor);
                digitado = t->Text();
            } else {
                auto* m = qobject_cast<ui::MultiLineTextBox*>(caixa);
                ASSERT_NE(m, nullptr);
                m->setText(QString());
                m->typeText(valor);
                digitado = m->Text();
            }
            const std::optional<QString> recusa = caixas::Conferir(c, digitado);
            confirmar(w);
            ++casos;
            if (recusa) {
                EXPECT_EQ(rec.prompts().value(0), *recusa) << digitado.toStdString();
                EXPECT_EQ(rec.shown().value(0).style & ui::vbCritical, ui::vbCritical);
                EXPECT_FALSE(rec.prompts().contains(kAlterado));
                EXPECT_EQ(guardadas(), antes);
                EXPECT_EQ(aberta<frmResdu>("frmResdu"), w);
            } else {
                EXPECT_EQ(rec.prompts(), QStringList{kAlterado}) << digitado.toStdString();
                const Value v = ler(QStringLiteral("SELECT %1 FROM %2")
                                        .arg(QLatin1String(c.coluna), QLatin1String(c.tabela)));
                if (c.tipo == caixas::Tipo::Numero)
                    EXPECT_DOUBLE_EQ(v.toDouble(), Numero_Decimal(digitado).value_or(-1));
                else
                    EXPECT_EQ(rt::Str(v), digitado);
                // Shown again as stored, and taken back unchanged.
                const QString gravadas = guardadas();
                frmResdu* de_novo = alterar();
                ASSERT_NE(de_novo, nullptr);
                rec.clear();
                rec.answer(ui::vbOK);
                confirmar(de_novo);
                EXPECT_EQ(rec.prompts(), QStringList{kAlterado});
                EXPECT_EQ(guardadas(), gravadas);
            }
            fecharJanelas();
        }
    }
    EXPECT_GT(casos, 20);
}

// Stored wastes, each with a value at an edge its box's rule takes (or just beyond): the window's
// unchanged "OK" takes back what the rules take, rewriting nothing, and refuses what they refuse
// with the message the judge of the memorial gives.
TEST_F(CaixasResiduosTest, AStoredWasteIsTakenBackUnchangedOrRefusedAsTheJudgeRefusesIt) {
    struct Caso {
        const char* nome;
        Valores residuo, destino;
        const char* tabela = nullptr; // the box refused; nullptr: the waste is taken
        const char* coluna = nullptr;
        bool semDestino = false; // refused by the destination's rule
    };
    const Caso casos[] = {
        {"resíduo no máximo",
         {{"QRESDU", 99999999.9999999}, {"ICLASSRESDU", 3}},
         {{"ISITCA", QStringLiteral("E")}}},
        {"resíduo no mínimo", {{"QRESDU", 0.0000000001}, {"ICLASSRESDU", 2}}, {}},
        // A typed class is 2 or 3; 1 is the class the code sets, in a disabled box.
        {"classe 1 digitada", {{"ICLASSRESDU", 1}}, {}, "RESDU", "ICLASSRESDU"},
        // The state and the destination are codes their lists hold.
        {"estado físico 0", {{"CESTDOFISCO", QStringLiteral("0")}}, {}, "RESDU", "CESTDOFISCO"},
        {"estado físico fora da lista", {{"CESTDOFISCO", QStringLiteral("z")}}, {}, "RESDU", "CESTDOFISCO"},
        {"destino 0", {}, {{"CDESTNRESDU", QStringLiteral("0")}}, "RESDUDESTN", "CDESTNRESDU"},
        {"destino fora da lista", {}, {{"CDESTNRESDU", QStringLiteral("z")}}, "RESDUDESTN", "CDESTNRESDU"},
        {"quantidade zero", {{"QRESDU", 0.0}}, {}, "RESDU", "QRESDU"},
        {"quantidade de 100000000", {{"QRESDU", 100000000.0}}, {}, "RESDU", "QRESDU"},
        {"quantidade negativa", {{"QRESDU", -1.0}}, {}, "RESDU", "QRESDU"},
        {"sem quantidade", {{"QRESDU", Value::null()}}, {}, "RESDU", "QRESDU"},
        {"classe zero", {{"ICLASSRESDU", 0}}, {}, "RESDU", "ICLASSRESDU"},
        {"classe 4", {{"ICLASSRESDU", 4}}, {}, "RESDU", "ICLASSRESDU"},
        {"sem classe", {{"ICLASSRESDU", Value::null()}}, {}, "RESDU", "ICLASSRESDU"},
        {"origem em branco", {{"KRESDUORIGN", QStringLiteral("   ")}}, {}, "RESDU", "KRESDUORIGN"},
        {"origem \"Null\"", {{"KRESDUORIGN", QStringLiteral("Null")}}, {}, "RESDU", "KRESDUORIGN"},
        {"sem origem", {{"KRESDUORIGN", Value::null()}}, {}, "RESDU", "KRESDUORIGN"},
        {"local \"Null\"", {}, {{"DLOCAL", QStringLiteral("Null")}}, "RESDUDESTN", "DLOCAL"},
        {"sem local", {}, {{"DLOCAL", Value::null()}}, "RESDUDESTN", "DLOCAL"},
        {"local de outra situação", {}, {{"ISITCA", QStringLiteral("X")}}, "RESDUDESTN", "ISITCA"},
        {"sem situação do local", {}, {{"ISITCA", Value::null()}}, "RESDUDESTN", "ISITCA"},
        {"resíduo sem destino", {}, {}, nullptr, nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        guardar(c.residuo, c.destino, c.semDestino);
        const QString antes = guardadas();
        const QStringList julgamento = julgar();
        rec.clear();
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbOK);
        frmResdu* w = alterar();
        ASSERT_NE(w, nullptr);
        confirmar(w);
        EXPECT_EQ(guardadas(), antes);
        if (!c.coluna && !c.semDestino) {
            EXPECT_EQ(rec.prompts(), QStringList{kAlterado});
            EXPECT_EQ(julgamento, QStringList());
        } else {
            const caixas::Caixa* caixa =
                c.semDestino ? &caixas::Caixa_Destino()
                             : caixas::Da_Coluna(QLatin1String(c.tabela), QLatin1String(c.coluna));
            ASSERT_NE(caixa, nullptr);
            ASSERT_FALSE(rec.prompts().isEmpty());
            EXPECT_FALSE(rec.prompts().contains(kAlterado));
            EXPECT_EQ(
                julgamento.join(QLatin1Char('\n')).toStdString(),
                caixas::Recusa(*caixa, caixas::Linha(QStringLiteral("RESDU"), kLinha), rec.prompts().value(0))
                    .toStdString());
            if (c.semDestino) {
                EXPECT_EQ(julgamento, QStringList{caixas::Residuo_Sem_Destino(kLinha)});
            }
        }
        fecharJanelas();
    }
}

// The origin and the place are refused as they are left when the transfer file could not carry
// them, naming the box; an empty box is left to "OK".
TEST_F(CaixasResiduosTest, ATextTheFileCannotCarryIsRefusedWhereItIsTyped) {
    guardar({}, {});
    frmResdu* w = alterar();
    ASSERT_NE(w, nullptr);
    struct Caso {
        QWidget* caixa;
        std::function<void(const QString&)> digitar;
        const char* tabela;
        const char* coluna;
    } casos[] = {
        {w->txtkresduorign, [w](const QString& t) { w->txtkresduorign->setText(t); }, "RESDU", "KRESDUORIGN"},
        {w->txtdlocal, [w](const QString& t) { w->txtdlocal->setText(t); }, "RESDUDESTN", "DLOCAL"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        for (const QString& t : {QStringLiteral("Null"), QStringLiteral(" Null "), QString()}) {
            c.caixa->setFocus();
            processar();
            c.digitar(t);
            rec.clear();
            rec.answer(ui::vbOK);
            w->cbocestdofisco->setFocus();
            processar();
            if (t.isEmpty()) {
                EXPECT_TRUE(rec.prompts().isEmpty());
            } else {
                EXPECT_EQ(rec.prompts(), QStringList{caixas::Texto_Nao_Transferivel(*caixas::Da_Coluna(
                                             QLatin1String(c.tabela), QLatin1String(c.coluna)))});
                EXPECT_EQ(QApplication::focusWidget(), c.caixa);
            }
        }
        c.digitar(QStringLiteral("Pátio"));
    }
}

} // namespace
} // namespace wastefueltest
