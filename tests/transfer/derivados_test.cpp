// A memorial that exports, changed through the windows one source at a time (the staff, a
// discharge's flows, a parameter's concentrations and units, a row deleted): whatever the windows
// derive from the value changed follows it in the same save, so the export goes through, and its
// file, imported into another program folder, exports again byte for byte.
#include "tests/support/menu_fixture.h"
#include "tests/transfer/arquivo_fixture.h"
#include "tests/transfer/janelas_fixture.h"
#include "tests/transfer/regravacao.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/exportacao.h"
#include "transfer/importacao.h"

#include <QApplication>
#include <functional>

using namespace transfertest;
using janelastest::ativar;
using janelastest::clicar;
using janelastest::escrever;
using janelastest::janela;

namespace {

const QString kExportada = QStringLiteral("Exportação Concluída.");

// Answers Yes to a save's or a deletion's confirmation and to the balance's question on a larger
// outflow, No to every other question (the chooser's offer of the export, "incluir mais?"), OK to
// the rest; keeps every text, and apart the central error handler's.
class Respostas : public transfertest::CaixasDaRegravacao {
  public:
    Respostas()
        : CaixasDaRegravacao([](const QString& prompt) {
              return prompt.startsWith(QLatin1String("Confirma")) || prompt.contains(QLatin1String("Confirma essa"));
          }) {}
};

// The memorial of the windows with its sanitary sewage as the registration writes it for its 42
// people (2,35 m³/d), a discontinuous release the user gave it (10 m³ once a day, for 2 hours) and
// two parameters: DBO with both concentrations (200 and 20 mg/L) and suspended solids with only a
// final one (20 mg/L); the balance as its window writes it, the sanitary lines derived. Every
// derived value is what the windows derive: 12,35 m³/d discharged, loads 2,47 and 0,247 kg/d.
void memorialComEsgoto(testsupport::Memoriais& m) {
    memorialDasJanelas(m);
    m.exec("UPDATE AGUA SET QVAZAO=2.35, QDESCT=10, NPERDCLANCMDIA=1001, QDESCTHORA=2, QVAZAOLANCM=12.35 "
           "WHERE NPROCS=999901",
           {});
    const char* parametro =
        "INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, IFORMAOBTNC, QCONCNBRUTA, "
        "ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, QEXPNTCONCNFINAL, "
        "CUNIDDMEDDA1, PEFICNTRATM, QCARGABRUTA, ISINALCARGABRUTA, QEXPNTCARGABRUTA, QCARGAFINAL, "
        "ISINALCARGAFINAL, QEXPNTCARGAFINAL) VALUES (350,1,?,999901,1,?,'C',?,'+',0,?,20,'+',0,9104,?,?,'+',0,"
        "0.247,'+',0)";
    const vtq::Value nulo = vtq::Value::null();
    m.exec(QString::fromLatin1(parametro), {QDate(2024, 3, 15), 106, 200, 9104, 90, 2.47});
    m.exec(QString::fromLatin1(parametro), {QDate(2024, 3, 15), 105, 0, nulo, nulo, nulo});
    m.exec("DELETE FROM AGUABALNCHIDRC", {});
    for (const auto& [linha, vazao] : {std::pair{1, 12.5}, {31, 2.94}, {32, 9.56}, {61, 2.35}, {62, 10.15}})
        m.exec("INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA, DEPOCAMAXMA, "
               "DEPOCAMINMA) VALUES (350, 1, ?, ?, ?, '__/__', '__/__')",
               {QDate(2024, 3, 15), linha, vazao});
}

class Derivados : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        rt::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        menu->Show();
        QApplication::processEvents();
        memorialComEsgoto(*db);
    }
    void TearDown() override {
        rt::setNow(QDateTime());
        MenuFixture::TearDown();
    }

  public:
    // The memorial opened from the chooser's "Alterar": the request window in front.
    void abrirMemorial() {
        menu->Label3_Click();
        ativar();
        ui::Form* escolhedor = ui::Forms::activeChild();
        ASSERT_TRUE(escolhedor && escolhedor->formName() == QLatin1String("frmVTQ"));
        clicar(escolhedor->control<ui::CommandButton>(QStringLiteral("cmdAlterar")));
        ativar();
        ASSERT_EQ(janelastest::ativa(), "frmObjtv");
    }

    // A window of the memorial's road shown as the window before it shows it.
    template <class W> W* mostrar(const char* nome) {
        abrirMemorial();
        ui::Forms::unload(QStringLiteral("frmObjtv"));
        ui::Forms::get(QLatin1String(nome))->Show();
        ativar();
        return janela<W>(nome);
    }

    // The registration window, reached by "OK" in the request and the questionnaire.
    frmVTQCadast* cadastro() {
        abrirMemorial();
        for (const char* nome : {"frmObjtv", "frmQuest"}) {
            ui::Form* f = ui::Forms::activeChild();
            auto* ok = f->control<ui::CommandButton>(QStringLiteral("cmdOk"));
            ok->setEnabled(true);
            clicar(ok);
            ativar();
            // A window whose OK saved nothing is left by "Fechar", which goes on.
            if (janelastest::ativa() == nome) {
                clicar(ui::Forms::activeChild()->control<ui::CommandButton>(QStringLiteral("cmdfechr")));
                ativar();
            }
            EXPECT_NE(janelastest::ativa(), nome);
        }
        return janela<frmVTQCadast>("frmVTQCadast");
    }

    // The navigator with the discharge's row current, and the operation's option chosen.
    frminvntaguar* navegador(int nprocs, int operacao) {
        auto* n = mostrar<frminvntaguar>("frminvntaguar");
        if (!n) return nullptr;
        for (int r = 1; r < n->grdDespj->Rows(); ++r)
            if (n->grdDespj->TextMatrix(r, 0) == QString::number(nprocs)) janelastest::clicarLinha(n->grdDespj, r);
        clicar(n->optOperacao[operacao]);
        return n;
    }

    // The discharge's window opened by the navigator's "Alterar".
    frminvntagua* despejo(int nprocs) {
        frminvntaguar* n = navegador(nprocs, 0);
        if (!n) return nullptr;
        clicar(n->cmdAltrr);
        ativar();
        return janela<frminvntagua>("frminvntagua");
    }

    // The parameter's window opened by the navigator's "Alterar" on its row.
    frminvaguap* parametro(int nprocs, int npolnt) {
        frminvntaguar* n = navegador(nprocs, 1);
        if (!n) return nullptr;
        for (int r = 1; r < n->grdPolnt->Rows(); ++r)
            if (n->grdPolnt->TextMatrix(r, 0) == QString::number(npolnt)) janelastest::clicarLinha(n->grdPolnt, r);
        clicar(n->cmdAltrr);
        ativar();
        return janela<frminvaguap>("frminvaguap");
    }

    // A stored value changed as an imported memorial may carry it.
    void gravar(const char* sql) { db->exec(QString::fromUtf8(sql), {}); }

    // A box's text replaced as the user replaces it: emptied, then typed into.
    static void trocar(ui::TextBox* caixa, const QString& texto) {
        caixa->setText(QString());
        escrever(caixa, texto);
    }

    // A concentration typed, and its unit picked from the search that leaving it opens.
    static void concentracao(frminvaguap* w, ui::TextBox* caixa, const QString& texto, const QString& unidade) {
        trocar(caixa, texto);
        janelastest::tab();
        if (unidade.isEmpty()) return;
        ASSERT_TRUE(w->txtUnid->hasFocus());
        for (int i = 0; i < w->lstUnid->ListCount(); ++i)
            if (w->lstUnid->List(i).contains(unidade)) janelastest::buscarComEnter(w->lstUnid, i);
    }

    // The memorial exported as "Geração do Disquete" exports it: the boxes shown, and the file.
    std::pair<QStringList, QByteArray> exportar() {
        ui::Forms::unload(QStringLiteral("MDIForm1"));
        QApplication::processEvents();
        gNmuncpExp = vtq::Value(QStringLiteral("350"));
        gNseqncExp = vtq::Value(QStringLiteral("1"));
        gDrazaosocilExp = vtq::Value(QStringLiteral("METALÚRGICA EXEMPLO LTDA"));
        QTemporaryDir destino;
        Respostas caixas;
        transfer::Exportar_Dados(destino.path(), nullptr, {});
        const QStringList arquivos = QDir(destino.path()).entryList(QDir::Files);
        return {caixas.textos, arquivos.isEmpty() ? QByteArray() : ler(QDir(destino.path()).filePath(arquivos.first()))};
    }
};

struct Caso {
    const char* nome;
    std::function<void(Derivados&)> mudar;
    const char* fonte = nullptr; // the source as stored after the change, and its value
    double valor = 0;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

class Fontes : public Derivados, public ::testing::WithParamInterface<Caso> {};

// The registration's "OK" with the staff or the district changed.
std::function<void(Derivados&)> noCadastro(const char* caixa, const char* texto) {
    return [=](Derivados& d) {
        frmVTQCadast* w = d.cadastro();
        ASSERT_NE(w, nullptr);
        Derivados::trocar(w->findChild<ui::TextBox*>(QLatin1String(caixa)), QString::fromUtf8(texto));
        clicar(w->cmkOk);
        ativar();
    };
}

// The registration's "OK" with several boxes retyped.
std::function<void(Derivados&)> noCadastro(QList<std::pair<const char*, const char*>> caixas) {
    return [=](Derivados& d) {
        frmVTQCadast* w = d.cadastro();
        ASSERT_NE(w, nullptr);
        for (const auto& [caixa, texto] : caixas)
            Derivados::trocar(w->findChild<ui::TextBox*>(QLatin1String(caixa)), QString::fromUtf8(texto));
        clicar(w->cmkOk);
        ativar();
    };
}

// The registration's "OK" with the sanitary sewage's disposal chosen: 81 the public network, any
// other from the list of "Outros".
std::function<void(Derivados&)> esgotoPara(qint64 disposicao) {
    return [=](Derivados& d) {
        frmVTQCadast* w = d.cadastro();
        ASSERT_NE(w, nullptr);
        if (disposicao == 81) {
            clicar(w->optEsgtoPublc);
            janelastest::tab(); // the option left: the window takes the change
        } else {
            clicar(w->optEsgtoOutro);
            w->cboOutraDisps->hidePopup();
            QString item;
            for (int i = 0; i < w->cboOutraDisps->ListCount(); ++i)
                if (w->cboOutraDisps->ItemData(i) == disposicao) item = w->cboOutraDisps->List(i);
            ASSERT_FALSE(item.isEmpty()) << disposicao;
            janelastest::escolher(w->cboOutraDisps, item);
            w->cboOutraDisps->hidePopup();
        }
        clicar(w->cmkOk);
        ativar();
    };
}

// The discharge's window: boxes retyped, then "OK".
std::function<void(Derivados&)> noDespejo(int nprocs, QList<std::pair<const char*, const char*>> caixas) {
    return [=](Derivados& d) {
        frminvntagua* w = d.despejo(nprocs);
        ASSERT_NE(w, nullptr);
        for (const auto& [caixa, texto] : caixas) {
            Derivados::trocar(w->findChild<ui::TextBox*>(QLatin1String(caixa)), QString::fromUtf8(texto));
            janelastest::tab(); // the box left: its check runs and "OK" follows the change
        }
        clicar(w->cmdOk);
        ativar();
    };
}

// The parameter's window: concentrations retyped (an empty unit: the one it had), then "OK".
struct Concentracao {
    bool final_;
    const char* texto;
    const char* unidade;
};
std::function<void(Derivados&)> noParametro(int nprocs, int npolnt, QList<Concentracao> mudancas) {
    return [=](Derivados& d) {
        frminvaguap* w = d.parametro(nprocs, npolnt);
        ASSERT_NE(w, nullptr);
        for (const Concentracao& c : mudancas) {
            const QString unidade = QString::fromUtf8(c.unidade);
            ui::TextBox* caixa = c.final_ ? w->TXTQCONCNFINAL : w->txtqconcnbruta;
            const QString antiga = (c.final_ ? w->TXTSIGLA1 : w->TXTSIGLA)->Text();
            Derivados::concentracao(w, caixa, QString::fromUtf8(c.texto),
                                 QString::fromUtf8(c.texto).isEmpty() ? QString()
                                 : unidade.isEmpty()                  ? antiga
                                                                      : unidade);
        }
        clicar(w->cmdOk);
        ativar();
    };
}

// The navigator's "Excluir" on a discharge, or on a parameter of it.
std::function<void(Derivados&)> excluir(int nprocs, int npolnt = 0) {
    return [=](Derivados& d) {
        frminvntaguar* n = d.navegador(nprocs, npolnt ? 1 : 0);
        ASSERT_NE(n, nullptr);
        if (npolnt)
            for (int r = 1; r < n->grdPolnt->Rows(); ++r)
                if (n->grdPolnt->TextMatrix(r, 0) == QString::number(npolnt)) janelastest::clicarLinha(n->grdPolnt, r);
        clicar(n->cmdExclr);
        ativar();
    };
}

// The staff changed in the registration, then the balance's industrial use made up for the new
// sanitary use, as the completeness of the balance asks (the sanitary lines the window shows).
void funcionarios(Derivados& d) {
    noCadastro("txtqfuncnprodt", "31")(d);
    ui::Forms::unload(QStringLiteral("MDIForm1"));
    auto* b = d.mostrar<frmBalancHidrc>("frmBalancHidrc");
    ASSERT_NE(b, nullptr);
    clicar(b->cmdAltrr);
    Derivados::trocar(b->txtqmedia[9], QStringLiteral("9,49"));
    clicar(b->cmdOk);
    ativar();
}

const Caso kCasos[] = {
    {"nada mudado", [](Derivados&) {}},
    // The registration: the staff, and a save that changes nothing the sewage derives from.
    {"bairro no cadastro", noCadastro("txtdbairr", "VILA NOVA"), "SELECT QDESCT FROM AGUA WHERE NPROCS=999901", 10},
    {"funcionários no cadastro", funcionarios, "SELECT QFUNCNPRODT FROM EMPRSINVNT", 31},
    // The sanitary sewage's flows.
    {"vazão do esgoto", noDespejo(999901, {{"txtqvazao", "3,5"}}), "SELECT QVAZAO FROM AGUA WHERE NPROCS=999901", 3.5},
    {"volume descontínuo do esgoto", noDespejo(999901, {{"txtqdesct", "20"}}),
     "SELECT QDESCT FROM AGUA WHERE NPROCS=999901", 20},
    {"periodicidade do esgoto", noDespejo(999901, {{"txtnperdclancmdia", "02/001"}}),
     "SELECT NPERDCLANCMDIA FROM AGUA WHERE NPROCS=999901", 2001},
    {"duração do esgoto", noDespejo(999901, {{"txtqdescthora", "3"}}),
     "SELECT QDESCTHORA FROM AGUA WHERE NPROCS=999901", 3},
    {"recirculação do esgoto", noDespejo(999901, {{"txtqvazaorecrc", "1,5"}}),
     "SELECT QVAZAORECRC FROM AGUA WHERE NPROCS=999901", 1.5},
    // Another discharge's flows.
    {"vazão contínua de um despejo", noDespejo(101, {{"txtqvazao", "80"}}), "SELECT QVAZAO FROM AGUA WHERE NPROCS=101",
     80},
    {"recirculação de um despejo", noDespejo(101, {{"txtqvazaorecrc", "10"}}),
     "SELECT QVAZAORECRC FROM AGUA WHERE NPROCS=101", 10},
    {"descarte descontínuo num despejo",
     noDespejo(101, {{"txtnperdclancmdia", "02/010"}, {"txtqdesct", "5"}, {"txtqdescthora", "1"}}),
     "SELECT QDESCT FROM AGUA WHERE NPROCS=101", 5},
    // A parameter's concentrations and units.
    {"concentração bruta", noParametro(101, 106, {{false, "300", ""}}),
     "SELECT QCONCNBRUTA FROM AGUAPOLNT WHERE NPROCS=101", 300},
    {"concentração final", noParametro(101, 106, {{true, "40", ""}}),
     "SELECT QCONCNFINAL FROM AGUAPOLNT WHERE NPROCS=101", 40},
    {"as duas concentrações", noParametro(999901, 106, {{false, "150", ""}, {true, "30", ""}}),
     "SELECT QCONCNBRUTA + QCONCNFINAL FROM AGUAPOLNT WHERE NPROCS=999901 AND NPOLNT=106", 180},
    {"unidade da concentração bruta", noParametro(101, 106, {{false, "250", "Micrograma por litro"}}),
     "SELECT CUNIDDMEDDA FROM AGUAPOLNT WHERE NPROCS=101", 9106},
    {"unidade da concentração final", noParametro(999901, 105, {{true, "20", "Micrograma por litro"}}),
     "SELECT CUNIDDMEDDA1 FROM AGUAPOLNT WHERE NPOLNT=105", 9106},
    {"concentração bruta apagada", noParametro(101, 106, {{false, "", ""}}),
     "SELECT coalesce(QCARGABRUTA, -1) + coalesce(PEFICNTRATM, -1) FROM AGUAPOLNT WHERE NPROCS=101", -2},
    {"concentração bruta num parâmetro só com a final", noParametro(999901, 105, {{false, "100", "Miligrama por litro"}}),
     "SELECT QCONCNBRUTA FROM AGUAPOLNT WHERE NPOLNT=105", 100},
    // Rows deleted.
    {"parâmetro excluído", excluir(999901, 106), "SELECT count(*) FROM AGUAPOLNT WHERE NPROCS=999901", 1},
    {"despejo excluído", excluir(101), "SELECT count(*) FROM AGUA", 1},
};

TEST_P(Fontes, EachSourceChangedThroughItsWindowKeepsTheMemorialExportableAndItsFileRoundTrips) {
    const Caso& c = GetParam();
    Respostas caixas;
    c.mudar(*this);
    EXPECT_TRUE(caixas.erros.isEmpty()) << caixas.erros.join('\n').toStdString();
    if (c.fonte) {
        EXPECT_DOUBLE_EQ(db->campo(QString::fromUtf8(c.fonte), {}).toDouble(), c.valor)
            << "the change was not saved: " << caixas.textos.join(" | ").toStdString();
    }
    const auto [boxes, arquivo] = exportar();
    ASSERT_EQ(boxes.value(boxes.size() - 1), kExportada)
        << caixas.textos.join(" | ").toStdString() << "\n" << boxes.join(" | ").toStdString();
    Banco outro;
    outro.mesmasPerguntas(*menu->mBanco);
    ASSERT_NO_FATAL_FAILURE(outro.importar(arquivo));
    const QByteArray deNovo = transfer::Conteudo_Arquivo(*outro.db, 350, 1);
    // The lines that differ, each as exported and as exported again.
    EXPECT_TRUE(deNovo == arquivo) << linhasDiferentes(arquivo, deNovo).join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, Fontes, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return nomeDoCaso(info.param.nome); });

} // namespace

namespace {

// A memorial stored before the rule: a discharged flow, balance line 61 and a parameter's final load
// are not what the windows derive. The export refuses it with every such row at once, each naming
// the window, the row, the box and what to do there; visiting the windows named and pressing their
// "OK", enabled for what they derive, mends them one by one, and the export then writes it.
TEST_F(Derivados, AStaleDerivedValueIsAChangeItsWindowSavesAndTheExportNamesWhereToMendIt) {
    db->exec("UPDATE AGUA SET QVAZAOLANCM = 79 WHERE NPROCS = 101", {});
    db->exec("UPDATE AGUABALNCHIDRC SET QCONSMMEDIA = 2 WHERE NRECRSHIDRC = 61", {});
    db->exec("UPDATE AGUAPOLNT SET QCARGAFINAL = 0.25 WHERE NPROCS = 999901 AND NPOLNT = 106", {});
    const QString vazao = QStringLiteral(
        "A vazão de lançamento (\"Lançam.\") do despejo 101/1 da janela \"Fontes de Poluição da Água  -  "
        "Efluentes Líquidos (Despejos)\" não é a que essa janela calcula das vazões do despejo. Abra esse despejo "
        "nessa janela com \"Alterar\" e confirme com \"OK\": a janela grava a vazão calculada.");
    const QString carga = QStringLiteral(
        "A carga final (\"Carga\", linha \"Final\") do parâmetro 106 do despejo 999901/1 da janela \"Fontes de "
        "Poluição da Água  -  Efluentes Líquidos (Parâmetros)\" não é a que essa janela calcula das concentrações "
        "do parâmetro e das vazões do despejo. Abra esse parâmetro nessa janela com \"Alterar\" e confirme com "
        "\"OK\": a janela grava os valores calculados.");
    const QString efluente = QStringLiteral(
        "O efluente sanitário (linha 61) da janela \"Balanço Hídrico\" não é o que essa janela calcula da vazão "
        "do esgoto sanitário. Abra a janela \"Balanço Hídrico\": ela mostra o valor calculado e já vem em "
        "alteração; confirme com \"OK\" para gravá-lo.");
    const QString incompleto = QStringLiteral("O VTQ não poderá ser exportado por estar INCOMPLETO");
    Respostas caixas;
    auto [boxes, arquivo] = exportar();
    EXPECT_TRUE(arquivo.isEmpty());
    EXPECT_EQ(boxes.join('\n').toStdString(),
              QStringList({vazao, carga, efluente, incompleto}).join('\n').toStdString());
    frminvntagua* d = despejo(101);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->txtqvazaolancm->Text(), "80") << "the flow shown is the one derived";
    EXPECT_TRUE(d->cmdOk->isEnabled());
    clicar(d->cmdOk);
    EXPECT_EQ(db->campo("SELECT QVAZAOLANCM FROM AGUA WHERE NPROCS = 101", {}).toDouble(), 80);
    ui::Forms::unload(QStringLiteral("MDIForm1"));

    std::tie(boxes, arquivo) = exportar();
    EXPECT_TRUE(arquivo.isEmpty());
    EXPECT_EQ(boxes.join('\n').toStdString(), QStringList({carga, efluente, incompleto}).join('\n').toStdString());
    frminvaguap* p = parametro(999901, 106);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->TXTQCARGAFINAL->Text(), "0,247") << "the load shown is the one derived";
    EXPECT_TRUE(p->cmdOk->isEnabled());
    clicar(p->cmdOk);
    EXPECT_EQ(db->campo("SELECT QCARGAFINAL FROM AGUAPOLNT WHERE NPROCS = 999901 AND NPOLNT = 106", {}).toDouble(),
              0.247);
    ui::Forms::unload(QStringLiteral("MDIForm1"));

    std::tie(boxes, arquivo) = exportar();
    EXPECT_TRUE(arquivo.isEmpty());
    EXPECT_EQ(boxes.join('\n').toStdString(), QStringList({efluente, incompleto}).join('\n').toStdString());
    auto* b = mostrar<frmBalancHidrc>("frmBalancHidrc");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->txtqmedia[13]->Text(), "2,35");
    EXPECT_TRUE(b->cmdOk->isEnabled());
    clicar(b->cmdOk);
    EXPECT_EQ(db->campo("SELECT QCONSMMEDIA FROM AGUABALNCHIDRC WHERE NRECRSHIDRC = 61", {}).toDouble(), 2.35);
    EXPECT_TRUE(caixas.erros.isEmpty()) << caixas.erros.join('\n').toStdString();

    std::tie(boxes, arquivo) = exportar();
    EXPECT_EQ(boxes.value(boxes.size() - 1), kExportada) << boxes.join(" | ").toStdString();
}

} // namespace

namespace {

// The windows' own rules, kept by every save that derives another window's values: a value a
// window refuses is never stored (the save names the window, the row and the box to change first),
// a save that leaves the balance off its rules goes through and names the balance window, which
// opens ready to be mended. After each case the judge of the water rows (Recusas_Da_Agua) is empty
// exactly when the export goes through, and the file exported imports and exports the same.
struct Regra {
    const char* nome;
    QList<std::function<void(Derivados&)>> passos; // each from the menu, the windows closed
    QStringList avisos;                             // parts of the boxes shown
    const char* fonte;                              // a value as stored after the steps
    double valor;
    bool exporta;
};

void PrintTo(const Regra& c, std::ostream* os) {
    *os << c.nome;
}

class Regras : public Derivados, public ::testing::WithParamInterface<Regra> {};

// The balance window, opened ready to be mended: lines retyped, then "OK".
std::function<void(Derivados&)> noBalanco(QList<std::pair<int, const char*>> linhas) {
    return [=](Derivados& d) {
        auto* b = d.mostrar<frmBalancHidrc>("frmBalancHidrc");
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->cmdOk->isEnabled()) << "the balance opens altering, to be mended";
        for (const auto& [linha, texto] : linhas)
            Derivados::trocar(b->txtqmedia[linha], QString::fromUtf8(texto));
        clicar(b->cmdOk);
        ativar();
    };
}

// The discharge window's refusal of the sewage's recirculation above its flows, as declared.
const QString kRecirculacaoRecusada =
    QStringLiteral("A janela \"Fontes de Poluição da Água  -  Efluentes Líquidos (Despejos)\" (despejo 999901/1) "
                   "não aceita o valor de \"Recirc.(m³/d)\": Vazão de Recirculação deve ser menor ou igual a soma "
                   "da Vazão Contínua com a Vazão Descontínua. Abra-a, corrija \"Recirc.(m³/d)\" e confirme com "
                   "\"OK\".");

const QString kBalancoAVisitar =
    QStringLiteral("A alteração foi gravada, mas o balanço da janela \"Balanço Hídrico\" não passa mais");

const Regra kRegras[] = {
    // The sewage's recirculation (12) within its flows: 2,35 continuous and 10 discontinuous. The
    // staff's flow below it is refused in the discharge window's declared words.
    {"funcionários baixados sob a recirculação do esgoto",
     {noDespejo(999901, {{"txtqvazaorecrc", "12"}}), noCadastro("txtqfuncnprodt", "1")},
     {QStringLiteral("Com 13 funcionários a vazão contínua do esgoto sanitário passa a 0,73 m³/d. ") +
      kRecirculacaoRecusada + QStringLiteral(" Nada foi gravado.")},
     "SELECT QFUNCNPRODT FROM EMPRSINVNT",
     30,
     true},
    {"funcionários subidos sobre a recirculação, o balanço por emendar",
     {noDespejo(999901, {{"txtqvazaorecrc", "12"}}), noCadastro("txtqfuncnprodt", "60")},
     {kBalancoAVisitar, QStringLiteral("O \"Total de Uso\" (14,6)")},
     "SELECT QVAZAOLANCM FROM AGUA WHERE NPROCS=999901",
     2.03,
     false},
    {"funcionários subidos sobre a recirculação, o balanço emendado",
     {noDespejo(999901, {{"txtqvazaorecrc", "12"}}), noCadastro("txtqfuncnprodt", "60"), noBalanco({{9, "7,46"}})},
     {kBalancoAVisitar, QStringLiteral("É Maior que o Total Captado = 12,5")},
     "SELECT QCONSMMEDIA FROM AGUABALNCHIDRC WHERE NRECRSHIDRC=32",
     7.46,
     true},
    // The registration's save derives the sewage flow from the staff again, whatever it changed.
    {"só o bairro, com a recirculação acima do esgoto dos funcionários",
     {noDespejo(999901, {{"txtqvazao", "2,8"}}), noDespejo(999901, {{"txtqvazaorecrc", "12,5"}}),
      noCadastro("txtdbairr", "VILA NOVA")},
     {QStringLiteral("Com 42 funcionários a vazão contínua do esgoto sanitário passa a 2,35 m³/d. ") +
      kRecirculacaoRecusada},
     "SELECT count(*) FROM EMPRS WHERE DBAIRR='VILA NOVA'",
     0,
     true},
    {"vazão do esgoto baixada, o balanço por emendar",
     {noDespejo(999901, {{"txtqvazao", "1"}})},
     {kBalancoAVisitar, QStringLiteral("(11,15) é menor que o \"Total Captado\" (12,5)")},
     "SELECT QCONSMMEDIA FROM AGUABALNCHIDRC WHERE NRECRSHIDRC=61",
     1,
     false},
    {"vazão do esgoto baixada, o balanço emendado",
     {noDespejo(999901, {{"txtqvazao", "1"}}), noBalanco({{14, "11,5"}})},
     {kBalancoAVisitar},
     "SELECT QCONSMMEDIA FROM AGUABALNCHIDRC WHERE NRECRSHIDRC=62",
     11.5,
     true},
    {"vazão do esgoto subida acima do captado",
     {noDespejo(999901, {{"txtqvazao", "3,5"}})},
     {},
     "SELECT QCONSMMEDIA FROM AGUABALNCHIDRC WHERE NRECRSHIDRC=61",
     3.5,
     true},
    // 0,7 + 0,1 shown as 0,8, which the binary sum is not.
    {"recirculação igual à soma mostrada",
     {noDespejo(101, {{"txtqvazaorecrc", "0,8"},
                      {"txtqvazao", "0,7"},
                      {"txtnperdclancmdia", "01/001"},
                      {"txtqdesct", "0,1"},
                      {"txtqdescthora", "1"}})},
     {},
     "SELECT QVAZAORECRC + QVAZAOLANCM FROM AGUA WHERE NPROCS=101",
     0.8,
     true},
    // The sewage flow is computed from the staff: none is refused before anything is written.
    {"nenhum funcionário",
     {noCadastro({{"txtqfuncnadmns", "0"}, {"txtqfuncnprodt", "0"}})},
     {QStringLiteral("O total de funcionários (\"Administrativo\" mais \"Produtivo\" em \"Número de "
                     "Funcionários / Setor\") não pode ser zero")},
     "SELECT QFUNCNADMNS + QFUNCNPRODT + (SELECT QVAZAO FROM AGUA WHERE NPROCS=999901) FROM EMPRSINVNT",
     44.35,
     true},
    // The complement and the Q7,10 pair go with the disposal: one that takes none clears them.
    {"disposição do esgoto sem complemento depois de uma com ele",
     {esgotoPara(831), noDespejo(999901, {{"txtddispsfinalcompm", "rio azul"}}),
      [](Derivados& d) { d.gravar("UPDATE AGUA SET QQ710 = 5, QEXPNTQ710 = 2 WHERE NPROCS = 999901"); },
      esgotoPara(81)},
     {QStringLiteral("Alterado com Sucesso")},
     "SELECT count(*) FROM AGUA WHERE NPROCS=999901 AND NDISPSFINAL=81 AND DDISPSFINALCOMPM IS NULL AND QQ710=0 AND "
     "QEXPNTQ710=0",
     1,
     true},
    {"disposição do esgoto que pede complemento, o complemento mantido",
     {esgotoPara(831), noDespejo(999901, {{"txtddispsfinalcompm", "rio azul"}}), noCadastro("txtdbairr", "VILA NOVA")},
     {QStringLiteral("Alterado com Sucesso")},
     "SELECT count(*) FROM AGUA WHERE NPROCS=999901 AND NDISPSFINAL=831 AND DDISPSFINALCOMPM='RIO AZUL'",
     1,
     true},
};

TEST_P(Regras, NoSaveStoresWhatAWindowRefusesAndTheJudgeAgreesWithTheExport) {
    const Regra& c = GetParam();
    Respostas caixas;
    for (const auto& passo : c.passos) {
        ui::Forms::unload(QStringLiteral("MDIForm1"));
        QApplication::processEvents();
        passo(*this);
    }
    const QString textos = caixas.textos.join(QStringLiteral(" | "));
    for (const QString& aviso : c.avisos)
        EXPECT_TRUE(textos.contains(aviso)) << aviso.toStdString() << "\n" << textos.toStdString();
    EXPECT_FALSE(textos.contains(QLatin1String("Anote este Numero"))) << textos.toStdString();
    EXPECT_DOUBLE_EQ(db->campo(QString::fromUtf8(c.fonte), {}).toDouble(), c.valor) << textos.toStdString();
    EXPECT_EQ(db->campo("SELECT (SELECT count(*) FROM AGUA WHERE QVAZAOLANCM < 0) + (SELECT count(*) FROM "
                        "AGUAPOLNT WHERE QCARGABRUTA < 0 OR QCARGAFINAL < 0)",
                        {})
                  .toLongLong(),
              0);

    const QStringList recusas = derivados::Recusas_Da_Agua(*menu->mBanco, 350, 1);
    const auto [boxes, arquivo] = exportar();
    const bool exportou = boxes.value(boxes.size() - 1) == kExportada;
    EXPECT_EQ(exportou, c.exporta) << boxes.join(" | ").toStdString();
    EXPECT_EQ(recusas.isEmpty(), exportou) << recusas.join('\n').toStdString() << "\n" << boxes.join(" | ").toStdString();
    if (!exportou) return;
    Banco outro;
    outro.mesmasPerguntas(*menu->mBanco);
    ASSERT_NO_FATAL_FAILURE(outro.importar(arquivo));
    const QByteArray deNovo = transfer::Conteudo_Arquivo(*outro.db, 350, 1);
    EXPECT_TRUE(deNovo == arquivo) << linhasDiferentes(arquivo, deNovo).join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, Regras, ::testing::ValuesIn(kRegras),
                         [](const auto& info) { return nomeDoCaso(info.param.nome); });

// The registration's disposal for the sanitary sewage that its discharge window fills a complement
// for: the save goes through, and a box after it names the discharge window, the row and the box
// to fill; the memorial is INCOMPLETO for the judge, the stored status and the export, which names
// the same, and the import refuses its file with that message. The discharge window's "OK" with the complement filled makes it complete again.
TEST_F(Derivados, ASewageDisposalThatTakesAComplementIsSavedAndTheComplementAskedForInItsWindow) {
    const QString janela = QStringLiteral("O despejo 999901/1 da janela \"Fontes de Poluição da Água  -  Efluentes "
                                          "Líquidos (Despejos)\" não passa na regra dessa janela para "
                                          "\"Complemento\": Preenchimento obrigatório do Complemento da "
                                          "Disposição Final.");
    // The judge and the export word it as every declared rule's refusal.
    const QString recusa = QStringLiteral("A janela \"Fontes de Poluição da Água  -  Efluentes Líquidos (Despejos)\" "
                                          "(despejo 999901/1) não aceita o valor de \"Complemento\": Preenchimento "
                                          "obrigatório do Complemento da Disposição Final.");
    const auto situacao = [&] { return db->campo("SELECT CSITCA FROM EMPRS", {}).toLongLong(); };
    ASSERT_EQ(situacao(), 1);
    {
        Respostas caixas;
        esgotoPara(831)(*this);
        const QStringList t = caixas.textos;
        const int alterado = int(t.indexOf(QStringLiteral("Alterado com Sucesso")));
        ASSERT_GE(alterado, 0) << t.join(" | ").toStdString();
        ASSERT_GT(t.size(), alterado + 1) << t.join(" | ").toStdString();
        EXPECT_TRUE(t[alterado + 1].startsWith(QStringLiteral("A alteração foi gravada, mas o esgoto sanitário")))
            << t[alterado + 1].toStdString();
        EXPECT_TRUE(t[alterado + 1].contains(janela)) << t[alterado + 1].toStdString();
    }
    EXPECT_EQ(db->campo("SELECT NDISPSFINAL FROM AGUA WHERE NPROCS = 999901", {}).toLongLong(), 831);
    EXPECT_EQ(situacao(), 0);
    EXPECT_TRUE(caixas::Recusas_Do_Memorial(*menu->mBanco, 350, 1).join('\n').contains(recusa));
    {
        // A file of it is refused by the import with the window's message, in words about the file.
        Banco outro;
        outro.mesmasPerguntas(*menu->mBanco);
        const transfer::ArquivoLido a = transfer::lerArquivo(transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1),
                                                             transfer::definicoesImportacao(*outro.db));
        EXPECT_EQ(a.veredito, transfer::ArquivoLido::NaoAceito);
        EXPECT_EQ(a.motivo.toStdString(),
                  "O arquivo traz em \"Complemento\" da janela \"Fontes de Poluição da Água  -  Efluentes Líquidos "
                  "(Despejos)\" (despejo 999901/1; tabela AGUA, campo DDISPSFINALCOMPM) um valor que essa janela "
                  "não aceita: Preenchimento obrigatório do Complemento da Disposição Final. Nada deste arquivo "
                  "foi importado.");
    }
    ui::Forms::unload(QStringLiteral("MDIForm1"));
    auto [boxes, arquivo] = exportar();
    EXPECT_TRUE(arquivo.isEmpty());
    EXPECT_TRUE(boxes.join('\n').contains(recusa)) << boxes.join(" | ").toStdString();

    Respostas caixas;
    noDespejo(999901, {{"txtddispsfinalcompm", "rio azul"}})(*this);
    EXPECT_TRUE(caixas.erros.isEmpty()) << caixas.erros.join('\n').toStdString();
    EXPECT_EQ(db->campo("SELECT DDISPSFINALCOMPM FROM AGUA WHERE NPROCS = 999901", {}).toString(), "RIO AZUL");
    EXPECT_EQ(situacao(), 1);
    ui::Forms::unload(QStringLiteral("MDIForm1"));
    std::tie(boxes, arquivo) = exportar();
    EXPECT_EQ(boxes.value(boxes.size() - 1), kExportada) << boxes.join(" | ").toStdString();
}

// pH and the like (100 to 103) have no loads and no efficiency, the coliforms (401, 402) no loads:
// the parameter window stores none. A stored row or a file that gives one (0 among them) is named by
// the judge and refused by the import in the same words; the window opens on such a row with the box
// empty as its change, and its "OK" stores none, the memorial whole again. Left as stored, the
// window's "OK" has nothing to change.
TEST_F(Derivados, ParametersWithoutLoadsStoreNoneForTheWindowTheJudgeAndTheImport) {
    // Raw and final concentrations alike: the coliforms' efficiency is 0.
    for (int npolnt : {100, 101, 102, 103, 401, 402})
        db->exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, IFORMAOBTNC, QCONCNBRUTA, "
                 "ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, QEXPNTCONCNFINAL, "
                 "CUNIDDMEDDA1, PEFICNTRATM, ISINALCARGABRUTA, QEXPNTCARGABRUTA, ISINALCARGAFINAL, QEXPNTCARGAFINAL) "
                 "VALUES (350,1,?,999901,1,?,'C',7,'+',0,9104,7,'+',0,9104,?,'+',0,'+',0)",
                 {QDate(2024, 3, 15), npolnt, npolnt > 400 ? vtq::Value(0.0) : vtq::Value::null()});
    ASSERT_EQ(derivados::Recusas_Da_Agua(*menu->mBanco, 350, 1).join('\n').toStdString(), "");
    for (int npolnt : {100, 401}) {
        Respostas caixas;
        frminvaguap* p = parametro(999901, npolnt);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->cmdOk->isEnabled()) << npolnt << ": nothing to change";
        ui::Forms::unload(QStringLiteral("MDIForm1"));
    }
    struct Caso {
        int npolnt;
        const char* coluna;
        double valor;
        const char* nome; // the box as the message names it
    };
    const char* bruta = "A carga bruta (\"Carga\", linha \"Bruto\")";
    const char* final_ = "A carga final (\"Carga\", linha \"Final\")";
    QList<Caso> casos;
    for (int npolnt : {100, 101, 102, 103}) {
        casos << Caso{npolnt, "QCARGABRUTA", 0, bruta};
        casos << Caso{npolnt, "QCARGAFINAL", 0, final_};
        casos << Caso{npolnt, "PEFICNTRATM", 0, "A eficiência (\"Eficiência %\")"};
    }
    casos << Caso{102, "QCARGAFINAL", 7.5, final_};
    casos << Caso{103, "PEFICNTRATM", 99, "A eficiência (\"Eficiência %\")"};
    casos << Caso{401, "QCARGABRUTA", 0, bruta};
    casos << Caso{401, "QCARGAFINAL", 0, final_};
    casos << Caso{402, "QCARGABRUTA", 3.5, bruta};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.npolnt) + " " + c.coluna + " = " + std::to_string(c.valor));
        db->exec(QStringLiteral("UPDATE AGUAPOLNT SET %1 = ? WHERE NPOLNT = ?").arg(QLatin1String(c.coluna)),
                 {c.valor, c.npolnt});
        const std::string recusa =
            QStringLiteral("%1 do parâmetro %2 do despejo 999901/1 da janela \"Fontes de Poluição da Água  -  "
                           "Efluentes Líquidos (Parâmetros)\" não é a que essa janela calcula das concentrações do "
                           "parâmetro e das vazões do despejo. Abra esse parâmetro nessa janela com \"Alterar\" e "
                           "confirme com \"OK\": a janela grava os valores calculados.")
                .arg(QString::fromUtf8(c.nome))
                .arg(c.npolnt)
                .toStdString();
        EXPECT_EQ(derivados::Recusas_Da_Agua(*menu->mBanco, 350, 1).join('\n').toStdString(), recusa);
        {
            Banco outro;
            outro.mesmasPerguntas(*menu->mBanco);
            const transfer::ArquivoLido a = transfer::lerArquivo(transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1),
                                                                 transfer::definicoesImportacao(*outro.db));
            EXPECT_EQ(a.veredito, transfer::ArquivoLido::NaoAceito);
            EXPECT_EQ(a.campo.toStdString(), c.coluna);
            EXPECT_EQ(a.motivo.toStdString(), recusa);
        }
        Respostas caixas;
        frminvaguap* p = parametro(999901, c.npolnt);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->cmdOk->isEnabled()) << "the box emptied is the window's change";
        const QString coluna = QLatin1String(c.coluna);
        ui::TextBox* caixa = coluna == QLatin1String("QCARGABRUTA")   ? p->TXTQCARGABRUTA
                             : coluna == QLatin1String("QCARGAFINAL") ? p->TXTQCARGAFINAL
                                                                       : p->txttotalefici;
        EXPECT_EQ(caixa->Text().toStdString(), "");
        clicar(p->cmdOk);
        ativar();
        EXPECT_TRUE(caixas.textos.contains(QStringLiteral("Alterado com Sucesso")))
            << caixas.textos.join(" | ").toStdString();
        EXPECT_TRUE(caixas.erros.isEmpty()) << caixas.erros.join('\n').toStdString();
        EXPECT_TRUE(db->campo(QStringLiteral("SELECT %1 FROM AGUAPOLNT WHERE NPOLNT = ?").arg(coluna), {c.npolnt})
                        .isNull());
        EXPECT_EQ(derivados::Recusas_Da_Agua(*menu->mBanco, 350, 1).join('\n').toStdString(), "");
        ui::Forms::unload(QStringLiteral("MDIForm1"));
    }
}

// A sewage parameter in a unit the parameter window never lists (the heading 9100, which cannot
// convert): the import refuses such a file naming the window, the row and the box, as its box's
// declaration words it, and the judge names it so too; the windows whose save derives its loads say
// so in Portuguese and store nothing.
TEST_F(Derivados, AParameterInAHeadingUnitIsRefusedByTheImportAndToldByTheSavesInPortuguese) {
    db->exec("UPDATE AGUAPOLNT SET CUNIDDMEDDA1 = 9100 WHERE NPROCS = 999901 AND NPOLNT = 106", {});
    // The unit's box declares it (core/caixas_agua.cpp): refused in its words.
    const std::string naoListada =
        "A janela \"Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)\" (parâmetro 106 do despejo "
        "999901/1) não aceita o valor de \"Unidade (Final)\": Unidade que esta janela não lista para o parâmetro. "
        "Escolha a unidade na lista. Abra-a, corrija \"Unidade (Final)\" e confirme com \"OK\".";
    {
        Banco outro;
        outro.mesmasPerguntas(*menu->mBanco);
        const transfer::ArquivoLido a = transfer::lerArquivo(transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1),
                                                             transfer::definicoesImportacao(*outro.db));
        EXPECT_EQ(a.veredito, transfer::ArquivoLido::NaoAceito);
        EXPECT_EQ(a.motivo.toStdString(),
                  "O arquivo traz em \"Unidade (Final)\" da janela \"Fontes de Poluição da Água  -  Efluentes "
                  "Líquidos (Parâmetros)\" (parâmetro 106 do despejo 999901/1; tabela AGUAPOLNT, campo "
                  "CUNIDDMEDDA1) um valor que essa janela não aceita: Unidade que esta janela não lista para o "
                  "parâmetro. Escolha a unidade na lista. Nada deste arquivo foi importado.");
    }
    EXPECT_EQ(caixas::Recusas_Do_Memorial(*menu->mBanco, 350, 1).join('\n').toStdString(), naoListada);
    EXPECT_EQ(derivados::Recusas_Da_Agua(*menu->mBanco, 350, 1), QStringList());

    const std::string semConversao =
        "A unidade (\"Unidade\") do parâmetro 106 do despejo 999901/1 da janela \"Fontes de Poluição da Água  -  "
        "Efluentes Líquidos (Parâmetros)\" não tem conversão para o cálculo das cargas. Abra esse parâmetro nessa "
        "janela com \"Alterar\" e escolha a unidade na lista. Nada foi gravado.";
    for (const auto& [nome, salvar] : {std::pair{"cadastro", noCadastro("txtqfuncnprodt", "31")},
                                       std::pair{"despejo", noDespejo(999901, {{"txtqvazao", "3"}})}}) {
        SCOPED_TRACE(nome);
        Respostas caixas;
        ui::Forms::unload(QStringLiteral("MDIForm1"));
        salvar(*this);
        EXPECT_TRUE(caixas.textos.contains(QString::fromStdString(semConversao)))
            << caixas.textos.join(" | ").toStdString();
        EXPECT_FALSE(caixas.textos.join(' ').contains(QLatin1String("Anote"))) << caixas.textos.join(" | ").toStdString();
        EXPECT_EQ(db->campo("SELECT QFUNCNPRODT FROM EMPRSINVNT", {}).toDouble(), 30);
        EXPECT_EQ(db->campo("SELECT QVAZAO FROM AGUA WHERE NPROCS = 999901", {}).toDouble(), 2.35);
    }
}

} // namespace
