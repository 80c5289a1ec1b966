// The boxes the raw-material, product and machine windows check, against their declared rules
// (core/caixas_materiais.cpp): a value typed into a box and confirmed with "&Ok" is refused exactly
// when the box's rule refuses it, in the rule's words, and nothing refused is stored; a stored row
// the rules take is taken back unchanged by the window's unchanged "&Ok", and a row they refuse is
// refused by it and by the judge of the memorial in the same words.
#include "core/caixas.h"
#include "core/conversao.h"
#include "platform/runtime.h"
#include "tests/materials/materials_fixture.h"
#include "tests/support/linhas_guardadas.h"

#include <cmath>

namespace materialstest {
namespace {

const QString kAlterado = QStringLiteral("Alterado com Sucesso");
using Valores = linhastest::Valores;

class CaixasMateriaisTest : public MaterialsFixture {
  protected:
    // The memorial's own raw material (or product) 99990007 and its own machine 999002/1, each with
    // the values its window stores, but those given.
    void guardar(const QString& tipo, const Valores& item, const Valores& maquina) {
        exec(QStringLiteral("DELETE FROM MATRIPRIMAPRODT"));
        exec(QStringLiteral("DELETE FROM MAQNAEQUPM"));
        inserir("MATRIPRIMAPRODT",
                {{"CMATRIPRIMA", 99990007},
                 {"IMATRIPRIMAPRODT", tipo},
                 {"DMATRIPRIMA", QStringLiteral("Pó de pedra")},
                 {"QMATRIPRIMA", 7.25},
                 {"CUNIDDMEDDA", 2101}},
                item);
        inserir("MAQNAEQUPM",
                {{"CFONTE", 999002},
                 {"NFONTEIDENT", 1},
                 {"QFONTE", 2},
                 {"QPOTNC", 15.5},
                 {"CUNIDDMEDDA", 3401},
                 {"QCAPCD", 3.0},
                 {"CUNIDDMEDDA1", 2103},
                 {"DLOCALRESMD", QStringLiteral("Galpão")},
                 {"DFONTE", QStringLiteral("Secador")},
                 {"ISITCA", Value::null()}},
                maquina);
    }
    void inserir(const char* tabela, Valores v, const Valores& trocas) {
        const auto [sql, p] =
            linhastest::insercao(tabela, {"NMUNCP", "NSEQNC", "AINFRM"}, {150, 15, kData}, v, trocas);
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

    // The entry window opened from its list on the stored row of the table, as "Alterar" opens it.
    ui::Form* alterar(const QString& tabela, const QString& tipo) {
        if (tabela == QLatin1String("MAQNAEQUPM")) {
            frmMaqnsEqptosConsl* l = abrirMaquinas();
            l->fgrMaqnaEqupm->setRow(1);
            clicar(l->cmdAlterar);
            ativar();
            return maquina();
        }
        frmMateriaPrimaConsl* l = abrirLista(tipo);
        l->fgrProdt->setRow(1);
        clicar(l->cmdAlterar);
        ativar();
        return entrada();
    }

    // "&Ok" as a click gives it: the focus moves to the button, which is pressed. An unchanged
    // window's "&Ok" is pressed as it would be once enabled.
    static void confirmar(ui::Form* e) {
        auto* ok = e->findChild<ui::CommandButton*>(QStringLiteral("cmdOk"));
        ok->setEnabled(true);
        ok->setFocus();
        QCoreApplication::processEvents();
        ok->setEnabled(true);
        ok->click();
        QCoreApplication::processEvents();
    }
};

// The kind of the rows a box is judged on: a product for the boxes of "Produtos".
QString tipoDe(const caixas::Caixa& c) {
    return QString::fromUtf8(c.janela) == QLatin1String("Produtos") ? QStringLiteral("P")
                                                                    : QStringLiteral("M");
}

// Around each bound, zero, blank and the word the file writes for no value; for a text, one at its
// length and one beyond it, blanks, and the word "Null" alone and amid blanks.
QStringList valoresDe(const caixas::Caixa& c) {
    if (c.tipo == caixas::Tipo::Texto)
        return {QStringLiteral("Pó de brita"),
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

TEST_F(CaixasMateriaisTest, EachBoxRefusesWhatItsRuleRefusesAndStoresWhatItTakes) {
    int casos = 0;
    for (const caixas::Caixa& c : caixas::Caixas_Materiais()) {
        const QString tabela = QLatin1String(c.tabela);
        // A rule of the row (a measure and its unit) or a unit picked from its list: judged on the
        // stored rows below.
        if (!*c.controle) continue;
        for (const QString& valor : valoresDe(c)) {
            SCOPED_TRACE(testing::Message()
                         << c.janela << " " << c.coluna << " \"" << valor.toStdString() << "\"");
            guardar(tipoDe(c), {}, {});
            const QString antes = guardada(tabela);
            ui::Form* e = alterar(tabela, tipoDe(c));
            ASSERT_NE(e, nullptr);
            auto* caixa = e->findChild<ui::TextBox*>(QLatin1String(c.controle));
            ASSERT_NE(caixa, nullptr);
            caixa->setFocus();
            QCoreApplication::processEvents();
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
    EXPECT_GT(casos, 50);
}

// Written out by hand, apart from the declarations: a one-line box given a tab or a line break
// (pasted: no key types one) refuses it at "&Ok" in these words, storing nothing; the same text
// without it is stored.
TEST_F(CaixasMateriaisTest, AOneLineBoxRefusesATabOrALineBreakInItsOwnWords) {
    const auto palavras = [](const char* rotulo) {
        return QStringLiteral("O texto de \"%1\" tem uma quebra de linha, uma tabulação ou outro caractere de "
                              "controle, que esta caixa de uma só linha não aceita. Corrija-o.")
            .arg(QString::fromUtf8(rotulo));
    };
    const struct {
        const char* tabela;
        const char* tipo;
        const char* controle;
        QString texto;
        QString aviso; // empty: stored
    } casos[] = {
        {"MAQNAEQUPM", "M", "txtdLocalResmd", QStringLiteral("Galpão\t2"), palavras("Local / Setor")},
        {"MAQNAEQUPM", "M", "txtdLocalResmd", QStringLiteral("Galpão 2"), QString()},
        {"MAQNAEQUPM", "M", "txtdFonte", QStringLiteral("Secador\nrotativo"), palavras("Descrição")},
        {"MATRIPRIMAPRODT", "M", "txtdMatriPrima", QStringLiteral("Pó de\r\npedra"), palavras("Descrição")},
        {"MATRIPRIMAPRODT", "P", "txtdMatriPrima", QStringLiteral("Pó de pedra\t"), palavras("Descrição")},
        {"MATRIPRIMAPRODT", "P", "txtdMatriPrima", QStringLiteral("Pó de pedra fina"), QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tabela << " " << c.tipo << " " << c.controle << " \""
                                        << c.texto.toStdString() << "\"");
        guardar(QLatin1String(c.tipo), {}, {});
        const QString tabela = QLatin1String(c.tabela);
        const QString antes = guardada(tabela);
        ui::Form* e = alterar(tabela, QLatin1String(c.tipo));
        ASSERT_NE(e, nullptr);
        auto* caixa = e->findChild<ui::TextBox*>(QLatin1String(c.controle));
        ASSERT_NE(caixa, nullptr);
        caixa->setFocus();
        QCoreApplication::processEvents();
        rec.clear();
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbOK);
        caixa->setText(c.texto);
        confirmar(e);
        if (!c.aviso.isEmpty()) {
            EXPECT_EQ(rec.prompts().value(0).toStdString(), c.aviso.toStdString());
            EXPECT_EQ(guardada(tabela), antes) << "stored";
        } else {
            EXPECT_EQ(rec.prompts(), QStringList{kAlterado});
        }
        fecharJanelas();
    }
}

// Stored rows, each with the boxes of one table at the edges their rules take (or just beyond):
// the window's unchanged "&Ok" takes back what the rules take, rewriting nothing, and refuses what
// they refuse with the message the judge of the memorial gives.
TEST_F(CaixasMateriaisTest, AStoredRowIsTakenBackUnchangedOrRefusedAsTheJudgeRefusesIt) {
    struct Caso {
        const char* nome;
        const char* tabela;
        const char* tipo;
        Valores valores;
        const char* coluna; // the box refused; nullptr: the row is taken
    };
    const QString trinta(30, QLatin1Char('L'));
    const Caso casos[] = {
        {"matéria-prima no máximo", "MATRIPRIMAPRODT", "M", {{"QMATRIPRIMA", 99999999.9999999}}, nullptr},
        {"matéria-prima de quantidade zero", "MATRIPRIMAPRODT", "M", {{"QMATRIPRIMA", 0.0}}, nullptr},
        {"matéria-prima acima do limite",
         "MATRIPRIMAPRODT",
         "M",
         {{"QMATRIPRIMA", 100000000.0}},
         "QMATRIPRIMA"},
        {"matéria-prima sem quantidade",
         "MATRIPRIMAPRODT",
         "M",
         {{"QMATRIPRIMA", Value::null()}},
         "QMATRIPRIMA"},
        {"matéria-prima própria sem descrição",
         "MATRIPRIMAPRODT",
         "M",
         {{"DMATRIPRIMA", Value::null()}},
         "DMATRIPRIMA"},
        {"matéria-prima própria descrita Null",
         "MATRIPRIMAPRODT",
         "M",
         {{"DMATRIPRIMA", QStringLiteral("Null")}},
         "DMATRIPRIMA"},
        {"produto sem quantidade", "MATRIPRIMAPRODT", "P", {{"QMATRIPRIMA", Value::null()}}, "QMATRIPRIMA"},
        {"produto próprio sem descrição",
         "MATRIPRIMAPRODT",
         "P",
         {{"DMATRIPRIMA", Value::null()}},
         "DMATRIPRIMA"},
        {"máquina no máximo",
         "MAQNAEQUPM",
         "M",
         {{"QFONTE", 999999999}, {"QPOTNC", 99999999.0}, {"QCAPCD", 99999999.0}, {"DLOCALRESMD", trinta}},
         nullptr},
        {"máquina sem potência, capacidade e descrição",
         "MAQNAEQUPM",
         "M",
         {{"QPOTNC", Value::null()},
          {"CUNIDDMEDDA", 3406},
          {"QCAPCD", Value::null()},
          {"CUNIDDMEDDA1", 3406},
          {"DFONTE", Value::null()}},
         nullptr},
        {"máquina de quantidade zero", "MAQNAEQUPM", "M", {{"QFONTE", 0}}, "QFONTE"},
        // A measure and its unit go together: a unit 0 shows as none; "N/A" (3406) is shown and taken.
        {"máquina de potência de unidade 0", "MAQNAEQUPM", "M", {{"CUNIDDMEDDA", 0}}, "CUNIDDMEDDA"},
        {"máquina de capacidade de unidade 0", "MAQNAEQUPM", "M", {{"CUNIDDMEDDA1", 0}}, "CUNIDDMEDDA1"},
        {"máquina de potência e capacidade N/A",
         "MAQNAEQUPM",
         "M",
         {{"CUNIDDMEDDA", 3406}, {"CUNIDDMEDDA1", 3406}},
         nullptr},
        // A unit beside no measure is shown and kept as stored.
        {"máquina de unidade sem potência", "MAQNAEQUPM", "M", {{"QPOTNC", Value::null()}}, nullptr},
        {"máquina de unidade e potência zero", "MAQNAEQUPM", "M", {{"QPOTNC", 0.0}}, nullptr},
        {"máquina de unidade fora da tabela sem capacidade",
         "MAQNAEQUPM",
         "M",
         {{"QCAPCD", Value::null()}, {"CUNIDDMEDDA1", 98765}},
         nullptr},
        // A unit the sample units' table lacks (the agency's may hold it) is taken back as it is.
        {"máquina de unidades fora da tabela",
         "MAQNAEQUPM",
         "M",
         {{"CUNIDDMEDDA", 3499}, {"CUNIDDMEDDA1", 98765}},
         nullptr},
        {"máquina sem quantidade", "MAQNAEQUPM", "M", {{"QFONTE", Value::null()}}, "QFONTE"},
        {"máquina de potência acima do limite", "MAQNAEQUPM", "M", {{"QPOTNC", 99999999.5}}, "QPOTNC"},
        {"máquina de capacidade acima do limite", "MAQNAEQUPM", "M", {{"QCAPCD", 100000000.0}}, "QCAPCD"},
        {"máquina sem local", "MAQNAEQUPM", "M", {{"DLOCALRESMD", Value::null()}}, "DLOCALRESMD"},
        {"máquina no local Null",
         "MAQNAEQUPM",
         "M",
         {{"DLOCALRESMD", QStringLiteral("Null")}},
         "DLOCALRESMD"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString tabela = QLatin1String(c.tabela);
        const QString tipo = QLatin1String(c.tipo);
        guardar(tipo, tabela == QLatin1String("MATRIPRIMAPRODT") ? c.valores : Valores{},
                tabela == QLatin1String("MAQNAEQUPM") ? c.valores : Valores{});
        const QString antes = guardada(tabela);
        QStringList julgamento; // the judge's refusals of these windows
        for (const QString& m : caixas::Recusas_Do_Memorial(*gBanco, 150, 15))
            for (const char* janela : {"Matéria Prima", "Produtos", "Máquinas e Equipamentos"})
                if (m.startsWith(QStringLiteral("A janela \"%1\"").arg(QString::fromUtf8(janela))))
                    julgamento << m;
        rec.clear();
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbOK);
        ui::Form* e = alterar(tabela, tipo);
        ASSERT_NE(e, nullptr);
        confirmar(e);
        EXPECT_EQ(guardada(tabela), antes);
        if (!c.coluna) {
            EXPECT_EQ(rec.prompts(), QStringList{kAlterado});
            EXPECT_EQ(julgamento, QStringList());
        } else {
            const caixas::Caixa* caixa = nullptr;
            for (const caixas::Caixa* k : caixas::Da_Tabela(tabela))
                if (QLatin1String(k->coluna) == QLatin1String(c.coluna) && tipoDe(*k) == tipo) caixa = k;
            ASSERT_NE(caixa, nullptr);
            ASSERT_FALSE(rec.prompts().isEmpty());
            EXPECT_FALSE(rec.prompts().contains(kAlterado));
            ASSERT_EQ(julgamento.size(), 1) << julgamento.join(QLatin1Char('\n')).toStdString();
            // The judge names the window by the row's kind, the box by its caption, in the window's words.
            EXPECT_TRUE(julgamento[0].startsWith(
                QStringLiteral("A janela \"%1\"").arg(QString::fromUtf8(caixa->janela))))
                << julgamento[0].toStdString();
            QString mensagem = rec.prompts().value(0);
            if (mensagem.endsWith(QLatin1Char('.'))) mensagem.chop(1);
            EXPECT_TRUE(julgamento[0].contains(
                QStringLiteral("\"%1\": %2.").arg(QString::fromUtf8(caixa->rotulo), mensagem)))
                << julgamento[0].toStdString() << " / " << rec.prompts().value(0).toStdString();
        }
        fecharJanelas();
    }
}

} // namespace
} // namespace materialstest
