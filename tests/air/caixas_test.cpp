// The boxes the air entry window checks, against their declared rules (core/caixas_ar.cpp): a
// value typed into a box and confirmed with "OK" is refused exactly when the box's rule refuses
// it, in the rule's words, and nothing refused is stored; a stored row the rules take is taken
// back unchanged by the window's unchanged "OK", and a row they refuse is refused by it and by the
// judge of the memorial in the same words.
#include "core/caixas.h"
#include "core/conversao.h"
#include "tests/air/air_fixture.h"
#include "tests/support/linhas_guardadas.h"

#include <cmath>

namespace airtest {
namespace {

const QString kAlterado = QStringLiteral("Alterado com Sucesso");

class CaixasArTest : public AirFixture {
  protected:
    void SetUp() override {
        AirFixture::SetUp();
        if (HasFatalFailure()) return;
        guardar({}, {}, {});
    }

    // The memorial's stack 5 with its pollutant 1, its process 1010/1 on source 100 and that
    // process's equipment 10/1, each with the values the window stores, but those given.
    using Valores = linhastest::Valores;
    void guardar(const Valores& chamine, const Valores& processo, const Valores& equipamento,
                 const Valores& poluente = {}) {
        for (const char* t : {"ARECP", "AR", "ARCHAMNPOLNT", "ARCHAMN"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        const auto inserir = [this](const char* tabela, Valores v, const Valores& trocas) {
            const auto [sql, p] =
                linhastest::insercao(tabela, {"NMUNCP", "NSEQNC", "AINFRM"}, {kN, kS, kData}, v, trocas);
            exec(sql, p);
        };
        inserir("ARCHAMN",
                {{"NCHAMNIDENT", 5},
                 {"QTEMPR", 80},
                 {"QVAZAO", 100},
                 {"QTEOROXIGN", 12.5},
                 {"QALTRA", 20},
                 {"QAREA", 2.5},
                 {"QDISTNRECPT", 1.5}},
                chamine);
        inserir("ARCHAMNPOLNT", {{"NCHAMNIDENT", 5}, {"NPOLNT", 1}, {"QEMISS", 3.5}, {"CUNIDDMEDDA", 9107}},
                poluente);
        inserir("AR",
                {{"NPROCS", 1010},
                 {"NPROCSIDENT", 1},
                 {"CFONTE", 100},
                 {"QCAPCD", 10.5},
                 {"CUNIDDMEDDA", 5001},
                 {"QFONTE", 2},
                 {"QHORADIA", 8},
                 {"QDIAANO", 250},
                 {"CMATRIPRIMA", 3001},
                 {"QMATRIPRIMA", 1200.5},
                 {"CUNIDDMEDDA1", 1001},
                 {"QTEORS", 0.0},
                 {"NCHAMNIDENT", 5}},
                processo);
        inserir("ARECP",
                {{"NPROCS", 1010},
                 {"NPROCSIDENT", 1},
                 {"CFONTE", 100},
                 {"NECP", 10},
                 {"NSEQNCECP", 1},
                 {"QECP", 2},
                 {"SREPTCECP", Value::null()}},
                equipamento);
    }

    // The stored row of a table, every column as text.
    QString guardada(const QString& tabela) {
        dao::Recordset rs = gBanco->OpenRecordset(QStringLiteral("SELECT * FROM %1").arg(tabela));
        QStringList l;
        for (int i = 0; !rs.EOF_() && i < rs.FieldCount(); ++i)
            l << rs.Fields(i).toString() + QLatin1Char('/') + QString::number(int(rs.Fields(i).kind()));
        return l.join(QLatin1Char('|'));
    }

    // The box of the window that shows a declared box: its control, or the box a pick from a list
    // writes the code in (a stack pollutant and its unit).
    static ui::TextBox* caixaDe(frmFontesPolucAr* e, const caixas::Caixa& c) {
        if (*c.controle) return e->findChild<ui::TextBox*>(QLatin1String(c.controle));
        if (qstrcmp(c.tabela, "ARCHAMNPOLNT") == 0)
            return qstrcmp(c.coluna, "NPOLNT") == 0 ? e->txtnpolnt : e->txtcUnidd;
        return nullptr;
    }

    // The window opened on the stored row of the table as it is altered: the process and the
    // equipment from the list, the stack and its pollutant with their boxes showing the stored
    // values as the boxes show them.
    frmFontesPolucAr* alterar(const QString& tabela) {
        if (tabela == QLatin1String("ARCHAMN") || tabela == QLatin1String("ARCHAMNPOLNT")) {
            ui::Forms::unload(QStringLiteral("frmFontesPolucArConsl"));
            gModo = tabela == QLatin1String("ARCHAMN") ? QStringLiteral("Alterar_Chamine")
                                                       : QStringLiteral("Alterar_Poluente");
            auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
            e->txtnChamnIdent->setText(QStringLiteral("5"));
            dao::Recordset rs = gBanco->OpenRecordset(QStringLiteral("SELECT * FROM %1").arg(tabela));
            for (const caixas::Caixa* c : caixas::Da_Tabela(tabela))
                caixaDe(e, *c)->setText(caixas::Mostrar(*c, rs.Fields(QLatin1String(c->coluna))));
            e->Show();
            QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
            processar();
            e->fraChamn->setEnabled(true);
            return e;
        }
        frmFontesPolucArConsl* l = abrirLista();
        if (tabela == QLatin1String("ARECP")) {
            l->fgrProcesECP->setRow(1);
            l->fgrProcesECP_Click();
        }
        l->cmdAlterar->click();
        processar();
        frmFontesPolucAr* e = entrada();
        // The panels as the picks leave them open.
        if (e)
            for (QWidget* p : {e->picqCapcdFonte, e->picqFonte, e->picqMatriPrima, e->picqTeorS})
                p->setEnabled(true);
        return e;
    }

    // "OK" as a click gives it: the focus moves to the button, which is pressed. An unchanged
    // window's "OK" is pressed as it would be once enabled.
    void confirmar(frmFontesPolucAr* e) {
        e->cmdOk->setEnabled(true);
        e->cmdOk->setFocus();
        processar();
        e->cmdOk->setEnabled(true);
        e->cmdOk->click();
        processar();
    }

    void fechar() {
        ui::Forms::unloadAll();
        processar();
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    }
};

// The text of a number as the box would hold it.
QString texto(double n) {
    return rt::numberText(n);
}

// Around each bound, zero, blank and the word the file writes for no value; a list's values and
// others for a list.
QStringList valoresDe(const caixas::Caixa& c) {
    if (c.tipo == caixas::Tipo::Lista)
        return {QStringLiteral("R"), QStringLiteral("r"), QStringLiteral("X"), {}, QStringLiteral("Null")};
    const double passo = std::pow(10.0, -c.decimais);
    return {texto(c.minimo - passo), texto(c.minimo), texto(c.minimo + passo),
            texto(c.maximo - passo), texto(c.maximo), texto(c.maximo + passo),
            QStringLiteral("0"),     QString(),       QStringLiteral("Null")};
}

TEST_F(CaixasArTest, EachBoxRefusesWhatItsRuleRefusesAndStoresWhatItTakes) {
    int casos = 0;
    for (const caixas::Caixa& c : caixas::Caixas_Ar()) {
        const QString tabela = QLatin1String(c.tabela);
        // An own process's description is typed in the search strip as the process is included, and
        // the equipment's sequence as the equipment is: an alteration does not change them.
        // The capacity's unit is picked, not typed: the pair's rules are those of the stored rows below.
        // The codes of the process, its source, its material and the equipment are picked as the row
        // is included and identify it, as the stack's number identifies the stack: an alteration does
        // not change them (the stored rows below; the stack's number as a stack is included, further
        // down).
        static const QStringList kCodigos = {QStringLiteral("NPROCS"), QStringLiteral("CFONTE"),
                                             QStringLiteral("CMATRIPRIMA"), QStringLiteral("NECP"),
                                             QStringLiteral("NCHAMNIDENT")};
        if (QLatin1String(c.coluna) == QLatin1String("DPROCS") ||
            QLatin1String(c.coluna) == QLatin1String("NSEQNCECP") || !*c.controle ||
            kCodigos.contains(QLatin1String(c.coluna)))
            continue;
        for (const QString& valor : valoresDe(c)) {
            SCOPED_TRACE(testing::Message()
                         << c.tabela << "." << c.coluna << " \"" << valor.toStdString() << "\"");
            guardar({}, {}, {});
            const QString antes = guardada(tabela);
            frmFontesPolucAr* e = alterar(tabela);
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
            // Emptying the capacity dropped its unit: the user picks it again.
            if (caixa == e->txtqCapcdFonte && !Texto_Em_Branco(digitado))
                e->txtcUniddCapcdFonte->setText(QStringLiteral("5001"));
            const std::optional<QString> recusa = caixas::Conferir(c, digitado);
            confirmar(e);
            ++casos;
            if (recusa) {
                EXPECT_EQ(rec.prompts().value(0), *recusa) << digitado.toStdString();
                EXPECT_EQ(rec.shown().value(0).style, ui::vbCritical + ui::vbOKOnly);
                EXPECT_FALSE(rec.prompts().contains(kAlterado));
                EXPECT_EQ(guardada(tabela), antes);
                EXPECT_EQ(entrada(), e);
            } else {
                EXPECT_EQ(rec.prompts(), QStringList{kAlterado}) << digitado.toStdString();
                const Value v = ler(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(c.coluna), tabela));
                linhastest::esperarGuardado(c, digitado, v);
            }
            fechar();
        }
    }
    EXPECT_GT(casos, 100);
}

// The stack's number, typed as a stack is included (its measures filled as its rules take them):
// "OK" refuses exactly what the number's rule refuses, in its words, with the focus in the number
// and nothing stored; a number it takes is stored.
TEST_F(CaixasArTest, TheStackNumberIsRefusedAsItsRuleRefusesIt) {
    const caixas::Caixa& c = *caixas::Da_Coluna(QStringLiteral("ARCHAMN"), QStringLiteral("NCHAMNIDENT"));
    ASSERT_EQ(QLatin1String(c.controle), QLatin1String("txtnChamnIdent"));
    const QStringList valores = valoresDe(c) << QStringLiteral("00");
    for (const QString& valor : valores) {
        SCOPED_TRACE(valor.toStdString());
        guardar({}, {}, {});
        frmFontesPolucAr* e = abrirEntrada(QStringLiteral("Incluir_Chamine"));
        ASSERT_EQ(QApplication::focusWidget(), e->txtnChamnIdent);
        for (auto [caixa, texto] : {std::pair{e->txtqAltra, "20"}, {e->txtqArea, "2,5"}, {e->txtqDistnRecpt, "1,5"}})
            caixa->setText(QLatin1String(texto));
        rec.clear();
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbOK);
        e->txtnChamnIdent->typeText(valor);
        const QString digitado = e->txtnChamnIdent->Text();
        const std::optional<QString> recusa = caixas::Conferir(c, digitado);
        confirmar(e);
        if (recusa) {
            EXPECT_EQ(rec.prompts().value(0), *recusa) << digitado.toStdString();
            EXPECT_EQ(rec.shown().value(0).style, ui::vbCritical + ui::vbOKOnly);
            EXPECT_EQ(QApplication::focusWidget(), e->txtnChamnIdent);
            EXPECT_EQ(contar(QStringLiteral("ARCHAMN")), 1);
        } else {
            EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso. Deseja incluir mais?")})
                << digitado.toStdString();
            EXPECT_EQ(contar(QStringLiteral("ARCHAMN"), QStringLiteral("NCHAMNIDENT = ?"),
                             {Value(Numero_Decimal(digitado).value_or(-1))}),
                      1);
        }
        fechar();
    }
}

// Stored rows, each with the boxes of one table at the edges their rules take (or just beyond):
// the window's unchanged "OK" takes back what the rules take, rewriting nothing, and refuses what
// they refuse with the message the judge of the memorial gives.
TEST_F(CaixasArTest, AStoredRowIsTakenBackUnchangedOrRefusedAsTheJudgeRefusesIt) {
    struct Caso {
        const char* nome;
        const char* tabela;
        Valores valores;
        const char* coluna; // the box refused first; nullptr: the row is taken
    };
    const Caso casos[] = {
        {"processo no máximo",
         "AR",
         {{"QCAPCD", 99999998.0},
          {"QFONTE", 31999},
          {"QHORADIA", 24},
          {"QDIAANO", 366},
          {"QMATRIPRIMA", 99999999.99},
          {"QTEORS", 9.9}},
         nullptr},
        {"processo no mínimo",
         "AR",
         {{"QCAPCD", Value::null()},
          {"CUNIDDMEDDA", Value::null()},
          {"QFONTE", 1},
          {"QHORADIA", 1},
          {"QDIAANO", 1},
          {"QMATRIPRIMA", 0.01},
          {"QTEORS", 0.01}},
         nullptr},
        // No sulphur content shows as a 0 does, empty: kept as stored either way.
        {"processo sem teor de enxofre", "AR", {{"QTEORS", Value::null()}}, nullptr},
        {"25 horas por dia", "AR", {{"QHORADIA", 25}}, "QHORADIA"},
        {"30 horas por dia", "AR", {{"QHORADIA", 30}}, "QHORADIA"},
        {"400 dias por ano", "AR", {{"QDIAANO", 400}}, "QDIAANO"},
        {"sem horas", "AR", {{"QHORADIA", Value::null()}}, "QHORADIA"},
        {"quantidade de material zero", "AR", {{"QMATRIPRIMA", 0.0}}, "QMATRIPRIMA"},
        {"capacidade zero", "AR", {{"QCAPCD", 0.0}}, "QCAPCD"},
        // A code picked from a list: 0 is one no table holds.
        {"material 0", "AR", {{"CMATRIPRIMA", 0}}, "CMATRIPRIMA"},
        {"capacidade acima do limite", "AR", {{"QCAPCD", 99999999.0}}, "QCAPCD"},
        {"capacidade sem unidade", "AR", {{"CUNIDDMEDDA", Value::null()}}, "CUNIDDMEDDA"},
        // The material's unit, picked from its list: a code a unit's table can hold.
        {"material sem unidade", "AR", {{"CUNIDDMEDDA1", Value::null()}}, "CUNIDDMEDDA1"},
        {"unidade do material 0", "AR", {{"CUNIDDMEDDA1", 0}}, "CUNIDDMEDDA1"},
        {"unidade do material que a amostra não tem", "AR", {{"CUNIDDMEDDA1", 2199}}, nullptr},
        {"unidade sem capacidade", "AR", {{"QCAPCD", Value::null()}}, "QCAPCD"},
        {"fontes fracionadas", "AR", {{"QFONTE", 2.5}}, "QFONTE"},
        {"teor de enxofre 10", "AR", {{"QTEORS", 10.0}}, "QTEORS"},
        {"equipamento no máximo", "ARECP", {{"QECP", 9999}, {"SREPTCECP", QStringLiteral("R")}}, nullptr},
        {"equipamento zero", "ARECP", {{"QECP", 0}}, "QECP"},
        {"equipamento sem quantidade", "ARECP", {{"QECP", Value::null()}}, "QECP"},
        {"repetição X", "ARECP", {{"SREPTCECP", QStringLiteral("X")}}, "SREPTCECP"},
        {"chaminé no máximo",
         "ARCHAMN",
         {{"QTEMPR", 999},
          {"QVAZAO", 999999},
          {"QTEOROXIGN", 99.9},
          {"QALTRA", 999},
          {"QAREA", 99.99999},
          {"QDISTNRECPT", 99.999}},
         nullptr},
        {"chaminé sem as medidas livres",
         "ARCHAMN",
         {{"QTEMPR", Value::null()}, {"QVAZAO", Value::null()}, {"QTEOROXIGN", Value::null()}},
         nullptr},
        {"chaminé sem distância", "ARCHAMN", {{"QDISTNRECPT", Value::null()}}, "QDISTNRECPT"},
        {"chaminé de área 100", "ARCHAMN", {{"QAREA", 100.0}}, "QAREA"},
        {"chaminé de altura zero", "ARCHAMN", {{"QALTRA", 0}}, "QALTRA"},
        // A stack's pollutant: its emission and the unit picked from its list.
        {"poluente no máximo", "ARCHAMNPOLNT", {{"QEMISS", 9999999.99}, {"CUNIDDMEDDA", 9109}}, nullptr},
        {"emissão mínima", "ARCHAMNPOLNT", {{"QEMISS", 0.000000001}}, nullptr},
        {"emissão zero", "ARCHAMNPOLNT", {{"QEMISS", 0.0}}, "QEMISS"},
        {"emissão sem valor", "ARCHAMNPOLNT", {{"QEMISS", Value::null()}}, "QEMISS"},
        {"emissão acima do limite", "ARCHAMNPOLNT", {{"QEMISS", 10000000.0}}, "QEMISS"},
        {"emissão negativa", "ARCHAMNPOLNT", {{"QEMISS", -1.0}}, "QEMISS"},
        {"emissão com 10 casas", "ARCHAMNPOLNT", {{"QEMISS", 0.0000000001}}, "QEMISS"},
        {"unidade negativa", "ARCHAMNPOLNT", {{"CUNIDDMEDDA", -9107}}, "CUNIDDMEDDA"},
        {"unidade 0", "ARCHAMNPOLNT", {{"CUNIDDMEDDA", 0}}, "CUNIDDMEDDA"},
        {"sem unidade", "ARCHAMNPOLNT", {{"CUNIDDMEDDA", Value::null()}}, "CUNIDDMEDDA"},
        {"poluente 0", "ARCHAMNPOLNT", {{"NPOLNT", 0}}, "NPOLNT"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString tabela = QLatin1String(c.tabela);
        guardar(tabela == QLatin1String("ARCHAMN") ? c.valores : Valores{},
                tabela == QLatin1String("AR") ? c.valores : Valores{},
                tabela == QLatin1String("ARECP") ? c.valores : Valores{},
                tabela == QLatin1String("ARCHAMNPOLNT") ? c.valores : Valores{});
        const QString antes = guardada(tabela);
        const QStringList julgamento = caixas::Recusas_Do_Memorial(*gBanco, kN, kS);
        rec.clear();
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbOK);
        frmFontesPolucAr* e = alterar(tabela); // a repetition that is no "R" is refused as it shows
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
            // The window's message, ended by one full stop.
            QString mensagem = rec.prompts().value(0);
            // A code the alteration keeps: the window adds the way out, which the judge gives too.
            if (caixa->refazer) {
                const QString saida = QString::fromUtf8(caixa->refazer);
                EXPECT_TRUE(julgamento[0].endsWith(QStringLiteral("Abra-a, %1.").arg(saida)))
                    << julgamento[0].toStdString();
                mensagem = mensagem.section(QStringLiteral(". "), 0, 0);
            }
            if (!mensagem.endsWith(QLatin1Char('.'))) mensagem += QLatin1Char('.');
            EXPECT_TRUE(julgamento[0].contains(
                QStringLiteral("\"%1\": %2 ").arg(QString::fromUtf8(caixa->rotulo), mensagem)))
                << julgamento[0].toStdString() << " / " << rec.prompts().value(0).toStdString();
        }
        fechar();
    }
}

// A stack pollutant stored, opened and confirmed unchanged: its unit a code a unit's table can
// hold, also one the sample dictionary lacks; its emission is taken up to the bound its message
// states; what the window refuses, the judge refuses in the same words, naming the row.
TEST_F(CaixasArTest, AStackPollutantIsTakenBackOrRefusedAsTheJudgeRefusesIt) {
    struct Caso {
        const char* nome;
        Value emissao, unidade;
        bool foraDaAmostra;  // the unit missing from the sample dictionary
        const char* recusa;  // the window's message; nullptr: taken
    };
    const Caso casos[] = {
        {"unidade 0", 3.5, 0, false, "Unidade não Cadastrada"},
        {"unidade que a amostra não tem", 3.5, 9108, true, nullptr},
        {"emissão no limite da mensagem", 9999999.99, 9107, false, nullptr},
        {"emissão zero", 0.0, 9107, false, "Emissão Amostrada Não Deve Ser Zero"},
        {"sem unidade", 3.5, Value::null(), false, "Preenchimento Obrigatório da Unidade de Medida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        guardar({}, {}, {}, {{"QEMISS", c.emissao}, {"CUNIDDMEDDA", c.unidade}});
        if (c.foraDaAmostra) exec("DELETE FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ?", {c.unidade});
        const QString antes = guardada(QStringLiteral("ARCHAMNPOLNT"));
        const QStringList julgamento = caixas::Recusas_Do_Memorial(*gBanco, kN, kS);
        ui::Forms::unload(QStringLiteral("frmFontesPolucArConsl"));
        gModo = QStringLiteral("Alterar_Poluente");
        auto* e = ui::Forms::get<frmFontesPolucAr>(QStringLiteral("frmFontesPolucAr"));
        e->txtnChamnIdent->setText(QStringLiteral("5"));
        e->txtnpolnt->setText(QStringLiteral("1"));
        e->txtqEmiss->setText(c.emissao.isNull() ? QString() : rt::numberText(c.emissao.toDouble()));
        e->txtcUnidd->setText(c.unidade.isNull() ? QString() : c.unidade.toString());
        e->Show();
        QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
        processar();
        rec.clear();
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbOK);
        confirmar(e);
        EXPECT_EQ(guardada(QStringLiteral("ARCHAMNPOLNT")), antes);
        if (!c.recusa) {
            EXPECT_EQ(rec.prompts(), QStringList{kAlterado});
            EXPECT_EQ(julgamento, QStringList());
        } else {
            EXPECT_EQ(rec.prompts(), QStringList{QString::fromUtf8(c.recusa)});
            EXPECT_EQ(julgamento.size(), 1);
            const QString julgada = julgamento.value(0);
            EXPECT_TRUE(julgada.contains(QStringLiteral("(poluente 1 da chaminé 5)"))) << julgada.toStdString();
            EXPECT_TRUE(julgada.contains(QString::fromUtf8(c.recusa))) << julgada.toStdString();
        }
        fechar();
        semear();
    }
}

// A value typed over a box's selected text is taken whole where its rule takes it (the box is as
// wide as the widest value its rule takes) and stored as it shows; a text that is no number is
// told in the window's words, not its range's, and nothing is stored.
TEST_F(CaixasArTest, ABoxTakesWholeWhatItsRuleTakesAndTellsATextThatIsNoNumberInItsOwnWords) {
    struct Caso {
        const char* controle;
        const char* coluna;
        QString texto;
        bool digitado;     // typed over the box's selected text; otherwise put in whole (a paste)
        double guardado;   // as the column holds it
        const char* recusa; // the window's message; nullptr: taken
    };
    const Caso casos[] = {
        {"txtqTeorS", "QTEORS", QStringLiteral("0,02"), true, 0.02, nullptr},
        {"txtqTeorS", "QTEORS", QStringLiteral("1,2,3"), false, 0, "Preenchimento Incorreto"},
        {"txtqMatriPrima", "QMATRIPRIMA", QStringLiteral("1.234,5"), false, 0, "Preenchimento Incorreto"},
        {"txtqMatriPrima", "QMATRIPRIMA", QStringLiteral("0,0000000001"), true, 0.0000000001, nullptr},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.coluna << " \"" << k.texto.toStdString() << "\"");
        guardar({}, {{"QTEORS", 1.5}}, {});
        const QString antes = guardada(QStringLiteral("AR"));
        frmFontesPolucAr* e = alterar(QStringLiteral("AR"));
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
        if (k.recusa) {
            EXPECT_EQ(rec.prompts().value(0), QString::fromUtf8(k.recusa));
            EXPECT_EQ(guardada(QStringLiteral("AR")), antes);
        } else {
            EXPECT_EQ(rec.prompts(), QStringList{kAlterado});
            EXPECT_DOUBLE_EQ(ler(QStringLiteral("SELECT %1 FROM AR").arg(QLatin1String(k.coluna))).toDouble(),
                             k.guardado);
        }
        fechar();
    }
}

// An own process's description is typed as a keyword of the search strip: a text the transfer
// file cannot carry is refused as it is left, naming the box, and the include stores nothing.
TEST_F(CaixasArTest, AnOwnProcessDescriptionTheFileCannotCarryIsRefusedWhereItIsTyped) {
    frmFontesPolucAr* e = incluirProcesso();
    ASSERT_NE(e, nullptr);
    e->OptPesquisa[1]->setValue(true);
    processar();
    for (const QString& descricao : {QStringLiteral("Null"), QStringLiteral(" Null ")}) {
        SCOPED_TRACE(descricao.toStdString());
        e->txtdProces->setFocus();
        processar();
        e->txtdProces->setText(descricao);
        rec.clear();
        rec.answer(ui::vbOK);
        e->lstdProces2->setFocus();
        processar();
        EXPECT_EQ(rec.prompts(), QStringList{caixas::Texto_Nao_Transferivel(
                                     *caixas::Da_Coluna(QStringLiteral("AR"), QStringLiteral("DPROCS")))});
        EXPECT_EQ(QApplication::focusWidget(), e->txtdProces);
    }
    EXPECT_EQ(contar(QStringLiteral("AR")), 1);
}

} // namespace
} // namespace airtest
