// The memorial the windows fill (the ordinary filling of janelas_fixture.h) changed by sequences of
// saves across windows, each made as a user makes it: the chooser's "&Alterar", the windows passed
// with their button that goes on, the boxes changed, the window's "OK". After every save the
// memorial is judged as its user meets it: the road the chooser opens (every window "Continuar"
// reaches), the status and its problems, the boxes the save showed. A memorial "INCOMPLETO" names
// only windows of that road; one "OK" is saved back unchanged by every window of its road (no
// refusal, no error box), exported, and its file taken by the import into a fresh database, where it
// is "OK" and exported again byte for byte.
#include "core/completude.h"
#include "core/proprios.h"
#include "core/situacao.h"
#include "tests/transfer/arquivo_fixture.h"
#include "tests/transfer/janelas_fixture.h"
#include "tests/transfer/regravacao.h"
#include "transfer/exportacao.h"
#include "transfer/importacao.h"

#include <QLineEdit>
#include <QTemporaryDir>

using namespace janelastest;

namespace {

// ---- the user's steps

// The list window `alvo` of the memorial's road, reached from the chooser's "&Alterar" by the
// button of each window that goes on; nullptr when the road does not reach it.
ui::Form* lista(F1_TelaPrincipal& menu, const char* alvo) {
    using namespace transfertest::regravacao;
    menu.Label3_Click();
    ativar();
    if (janelastest::ativa() != "frmVTQ") return nullptr;
    pressionar(ui::Forms::activeChild(), "cmdAlterar");
    for (int passos = 0; passos < 20; ++passos) {
        const QString nome = transfertest::regravacao::ativa();
        if (nome == QLatin1String(alvo)) return ui::Forms::activeChild();
        const Janela* j = transfertest::regravacao::janela(nome);
        if (!j) return nullptr;
        pressionar(ui::Forms::activeChild(), j->seguir);
    }
    return nullptr;
}

// A window of one row of the road, put in change where it has to be; nullptr when the road does
// not reach it.
ui::Form* abrir(F1_TelaPrincipal& menu, transfertest::CaixasDaRegravacao& caixas, const char* alvo) {
    return transfertest::abrirAte(menu, caixas, [alvo](ui::Form* f) { return f->formName() == QLatin1String(alvo); });
}

// The section of the mask a window of the road needs (0: every road reaches it).
int secaoDa(const QString& janela) {
    if (janela == QLatin1String("frmCombustivelConsl")) return 1;
    if (janela == QLatin1String("frmFontesPolucArConsl")) return 2;
    if (janela == QLatin1String("frmBalancHidrc") || janela == QLatin1String("frminvntaguar")) return 4;
    return 0;
}

// The road the chooser's "&Alterar" opens: every window its buttons that go on reach, in order,
// nothing saved. A window that holds the user until its rows are mended (`parada`) ends the walk;
// the windows of the mask after it are reached once it is mended.
QStringList estrada(F1_TelaPrincipal& menu, int secoes, QString& parada) {
    using namespace transfertest::regravacao;
    QStringList caminho;
    menu.Label3_Click();
    ativar();
    if (janelastest::ativa() == "frmVTQ") {
        pressionar(ui::Forms::activeChild(), "cmdAlterar");
        for (int passos = 0; passos < 20; ++passos) {
            const QString nome = transfertest::regravacao::ativa();
            caminho << nome;
            const Janela* j = transfertest::regravacao::janela(nome);
            if (!j || nome == QLatin1String("frmVTQ")) break;
            pressionar(ui::Forms::activeChild(), j->seguir);
            // A list window shows twice (the raw materials, then the products); a third time, it
            // holds the user.
            if (transfertest::regravacao::ativa() == nome && caminho.size() >= 2 &&
                caminho[caminho.size() - 2] == nome) {
                parada = nome;
                bool depois = false;
                for (const Janela& outra : janelas()) {
                    if (depois && (secaoDa(QLatin1String(outra.nome)) & secoes) == secaoDa(QLatin1String(outra.nome)))
                        caminho << QLatin1String(outra.nome);
                    depois = depois || nome == QLatin1String(outra.nome);
                }
                caminho << QStringLiteral("frmVTQ");
                break;
            }
        }
    }
    ui::Forms::unload(QStringLiteral("MDIForm1"));
    testsupport::processEvents();
    return caminho;
}

// The text of a box replaced as a user replaces it: the box clicked, its text selected, the new one
// typed.
void substituir(ui::TextBox* caixa, const QString& texto) {
    focar(caixa);
    caixa->selectAll();
    digitar(texto);
}

// The tables of the sections the questionnaire takes off the road and brings back.
const char* const kTabelasDasSecoes[] = {"COMBS",          "COMBSESTCG", "ARCHAMN",   "AR",
                                         "ARPOLNT",        "ARECP",      "AGUABALNCHIDRC",
                                         "AGUABALNCCOMPM", "AGUA",       "AGUAPOLNT", "AGUATRATM"};

QList<qint64> linhasDasSecoes(dao::Database& banco) {
    QList<qint64> n;
    for (const char* t : kTabelasDasSecoes) {
        dao::Recordset rs = banco.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t)));
        n << rs.Fields(0).toLongLong();
    }
    return n;
}

using Vistas = transfertest::CaixasDaRegravacao;

// A step: a save made through a window. After it the memorial is "OK" (`espera` nullptr) or
// "INCOMPLETO" with a problem that holds `espera`; a box the step showed holds `caixa`, when given.
struct Passo {
    const char* nome;
    std::function<void(F1_TelaPrincipal&, Vistas&)> fazer;
    const char* espera = nullptr;
    const char* caixa = nullptr;
};

Passo com(Passo p, const char* espera, const char* caixa = nullptr) {
    p.espera = espera;
    p.caixa = caixa;
    return p;
}

// "Questionário": the questions `perguntas` ticked or unticked, "OK". No row of a section is
// deleted, whether the road leaves it or comes back to it.
Passo questoes(const char* nome, QList<int> perguntas) {
    return {nome, [perguntas](F1_TelaPrincipal& menu, Vistas& caixas) {
                const QList<qint64> antes = linhasDasSecoes(*menu.mBanco);
                auto* w = qobject_cast<frmQuest*>(abrir(menu, caixas, "frmQuest"));
                ASSERT_NE(w, nullptr);
                for (int q : perguntas)
                    clicar(w->chk[q - 2]);
                clicar(w->cmdOk);
                EXPECT_EQ(linhasDasSecoes(*menu.mBanco), antes);
            }};
}

// "Importar": the memorial's own file, exported and given other values (table, column, value as
// the file writes it), imported over it. A request names a company situation only so: the request
// window selects the renewal, whose purposes it shows greyed.
Passo importado(const char* nome, QList<std::array<const char*, 3>> valores) {
    return {nome, [valores](F1_TelaPrincipal& menu, Vistas&) {
                dao::Database& banco = *menu.mBanco;
                dao::Recordset rs = banco.OpenRecordset(QStringLiteral("SELECT NMUNCP, NSEQNC FROM EMPRS"));
                ASSERT_FALSE(rs.EOF_());
                const qint64 n = rs.Fields(0).toLongLong();
                const double s = rs.Fields(1).toDouble();
                rs.Close();
                transfertest::Arquivo arquivo(transfer::Conteudo_Arquivo(banco, n, s), banco);
                for (const auto& [tabela, coluna, valor] : valores)
                    arquivo.trocar(QLatin1String(tabela), QLatin1String(coluna), QLatin1String(valor));
                const transfer::Definicoes defs = transfer::definicoesImportacao(banco);
                const transfer::ArquivoLido lido = transfer::lerArquivo(arquivo.bytes(), defs);
                ASSERT_EQ(lido.veredito, transfer::ArquivoLido::Aceito)
                    << lido.tabela.toStdString() << " " << lido.campo.toStdString() << " " << lido.motivo.toStdString();
                transfer::Execucao execucao(banco, defs);
                execucao.limpar();
                execucao.importar(lido);
                ASSERT_TRUE(execucao.concluir());
            }};
}

// "Informações Cadastrais": the production staff typed over, "Ok".
Passo funcionarios(const char* nome, const char* producao) {
    return {nome, [producao](F1_TelaPrincipal& menu, Vistas& caixas) {
                auto* w = qobject_cast<frmVTQCadast*>(abrir(menu, caixas, "frmVTQCadast"));
                ASSERT_NE(w, nullptr);
                substituir(w->txtqfuncnprodt, QString::fromLatin1(producao));
                tab(); // the box left: the window sees the change
                clicar(w->cmkOk);
            }};
}

// "Balanço Hídrico": "&Alterar", the mean flows of some lines typed over (by the line's index in the
// window), "OK".
Passo balanco(const char* nome, QList<std::pair<int, const char*>> vazoes) {
    return {nome, [vazoes](F1_TelaPrincipal& menu, Vistas& caixas) {
                auto* w = qobject_cast<frmBalancHidrc*>(abrir(menu, caixas, "frmBalancHidrc"));
                ASSERT_NE(w, nullptr);
                for (const auto& [indice, vazao] : vazoes)
                    substituir(w->txtqmedia[indice], QString::fromLatin1(vazao));
                clicar(w->cmdOk);
            }};
}

// "Informações Cadastrais": the sanitary sewage's disposal "não" and the last of its list, "Ok".
Passo disposicaoNoCadastro(const char* nome) {
    return {nome, [](F1_TelaPrincipal& menu, Vistas& caixas) {
                auto* w = qobject_cast<frmVTQCadast*>(abrir(menu, caixas, "frmVTQCadast"));
                ASSERT_NE(w, nullptr);
                clicar(w->optEsgtoOutro);
                w->cboOutraDisps->hidePopup();
                escolher(w->cboOutraDisps, w->cboOutraDisps->List(w->cboOutraDisps->ListCount() - 1));
                w->cboOutraDisps->hidePopup();
                clicar(w->cmkOk);
            }};
}

// The navigator of the effluents: the sanitary sewage's discharge "Alterar", its "Disposição Final"
// picked by its text and the complement typed where the window lets the user, "OK".
Passo disposicaoNoDespejo(const char* nome, const char* disposicao, const char* complemento) {
    return {nome, [disposicao, complemento](F1_TelaPrincipal& menu, Vistas&) {
                auto* n = qobject_cast<frminvntaguar*>(lista(menu, "frminvntaguar"));
                ASSERT_NE(n, nullptr);
                auto* w = alterarEsgoto(n);
                ASSERT_NE(w, nullptr);
                // The sanitary sewage's disposal is the registration's box: the window leaves it to
                // the registration, and the user can pick nothing there.
                EXPECT_FALSE(w->cboddispsresmdfinal->isEnabled());
                if (w->cboddispsresmdfinal->isEnabled()) {
                    escolher(w->cboddispsresmdfinal, QString::fromUtf8(disposicao));
                    w->cboddispsresmdfinal->hidePopup();
                    substituir(w->txtddispsfinalcompm, QString::fromUtf8(complemento));
                }
                clicar(w->cmdOk);
            }};
}

// "Fontes de Poluição do Ar": a process included whose source is the user's own machine, the
// other boxes as the ordinary filling types them.
Passo processoDaMaquinaPropria(const char* nome) {
    return {nome, [](F1_TelaPrincipal& menu, Vistas&) {
                auto* l = qobject_cast<frmFontesPolucArConsl*>(lista(menu, "frmFontesPolucArConsl"));
                ASSERT_NE(l, nullptr);
                clicar(l->optOperacao[2]);
                clicar(l->cmdIncluir);
                ativar();
                auto* w = janela<frmFontesPolucAr>("frmFontesPolucAr");
                ASSERT_NE(w, nullptr);
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdProces, 4));
                int fonte = -1;
                for (int i = 0; i < w->lstdFonte->ListCount() && fonte < 0; ++i)
                    if (proprios::kMaquinas.contem(double(w->lstdFonte->ItemData(i)))) fonte = i;
                ASSERT_GE(fonte, 0) << "nenhuma máquina própria entre as fontes";
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdFonte, fonte));
                escrever(w->txtqCapcdFonte, QStringLiteral("500"));
                tab();
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdUniddFonte, 1));
                escrever(w->txtqFonte, QStringLiteral("2"));
                tab();
                int material = 0;
                while (material < w->lstdMatrl->ListCount() &&
                       proprios::kMateriais.contem(double(w->lstdMatrl->ItemData(material))))
                    ++material;
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdMatrl, material));
                escrever(w->txtqMatriPrima, QStringLiteral("120,5"));
                tab();
                ASSERT_NO_FATAL_FAILURE(escolherComEnter(w->lstdUniddMatrl, 1));
                escrever(w->txtqTeorS, QStringLiteral("1,5"));
                escrever(w->txtqPerdoFuncmHora, QStringLiteral("10"));
                escrever(w->txtqPerdoFuncmDia, QStringLiteral("250"));
                clicar(w->cmdOk);
            }};
}

// "Fontes de Poluição do Ar": the process whose source is the user's own machine "Excluir",
// confirmed.
Passo excluirProcessoDaMaquinaPropria(const char* nome) {
    return {nome, [](F1_TelaPrincipal& menu, Vistas&) {
                auto* l = qobject_cast<frmFontesPolucArConsl*>(lista(menu, "frmFontesPolucArConsl"));
                ASSERT_NE(l, nullptr);
                clicar(l->optOperacao[2]);
                int linha = 0;
                for (int r = 1; r < l->fgrProces->Rows() && !linha; ++r)
                    for (int c = 0; c < l->fgrProces->Cols(); ++c)
                        if (proprios::kMaquinas.contem(l->fgrProces->TextMatrix(r, c).toDouble())) linha = r;
                ASSERT_GT(linha, 0) << "nenhum processo sobre uma máquina própria";
                clicarLinha(l->fgrProces, linha);
                clicar(l->cmdExcluir);
            }};
}

// "Máquinas e Equipamentos": the user's own machine "Excluir", confirmed.
Passo excluirMaquinaPropria(const char* nome) {
    return {nome, [](F1_TelaPrincipal& menu, Vistas&) {
                auto* l = qobject_cast<frmMaqnsEqptosConsl*>(lista(menu, "frmMaqnsEqptosConsl"));
                ASSERT_NE(l, nullptr);
                int linha = 0;
                for (int r = 1; r < l->fgrMaqnaEqupm->Rows(); ++r)
                    if (proprios::kMaquinas.contem(l->fgrMaqnaEqupm->TextMatrix(r, 0).toDouble())) linha = r;
                ASSERT_GT(linha, 0);
                clicarLinha(l->fgrMaqnaEqupm, linha);
                clicar(l->cmdExcluir);
            }};
}

// "Máquinas e Equipamentos": a new machine of the user's own, described by a word no item holds.
Passo novaMaquinaPropria(const char* nome) {
    return {nome, [](F1_TelaPrincipal& menu, Vistas&) {
                auto* l = qobject_cast<frmMaqnsEqptosConsl*>(lista(menu, "frmMaqnsEqptosConsl"));
                ASSERT_NE(l, nullptr);
                clicar(l->cmdIncluir);
                ativar();
                auto* w = janela<frmMaqnsEqptos>("frmMaqnsEqptos");
                ASSERT_NE(w, nullptr);
                clicar(w->OptPesquisa[1]);
                escrever(w->txtdMaqEquConsl, QStringLiteral("lixadeira angular"));
                enter();
                escrever(w->txtqFonte, QStringLiteral("1"));
                escrever(w->txtdLocalResmd, QStringLiteral("s"));
                clicar(w->cmdOk);
            }};
}

struct Sequencia {
    const char* nome;
    QList<Passo> passos;
};

void PrintTo(const Sequencia& s, std::ostream* os) {
    *os << s.nome;
}

constexpr const char* kBalanco = "Balanço Hídrico";
constexpr const char* kEmUso = "Este equipamento é usado como fonte";

// The ordinary filling: 12 administrative and 30 production staff (more than 40: the registration
// answers question 1, which asks for the water), questions 2 and 5 ask for the fuels, 2 and 7 for
// the air sources, 13 ("Utiliza água no processo produtivo") and 14 ("Gera efluentes líquidos
// industriais") for the water. The balance: line 31 (index 8) the staff's sanitary use, line 32
// (index 9) the rest of the 15 m³/d captured but line 33's 1; the outflow: 51 (index 11) 2, 52
// (index 12) what leaves the 15 with the sanitary effluent, 62 and 63.
const QList<Sequencia>& sequencias() {
    static const QList<Sequencia> s = {
        // The water's questions off, then the staff that asked for it lowered to 40: the balance,
        // whose sanitary use the staff moved, leaves the road with the effluents and is named by no
        // box; the questions on again bring it back, judged, to be mended in its window (40 × 0.07
        // = 2.8 of use, 40 × 0.056 = 2.24 of sanitary effluent).
        {"agua_fora_depois_funcionarios",
         {questoes("sem as perguntas 13 e 14", {13, 14}), funcionarios("28 na produção", "28"),
          com(questoes("com a pergunta 13", {13}), kBalanco),
          balanco("uso industrial e perdas refeitos", {{9, "11,2"}, {12, "1,76"}})}},
        // The staff lowered first (the water still on the road: the balance to mend is named where
        // the road reaches it), then the questions off, the staff back, the questions on.
        {"funcionarios_depois_agua_fora",
         {com(funcionarios("28 na produção", "28"), kBalanco, kBalanco), questoes("sem as perguntas 13 e 14", {13, 14}),
          funcionarios("30 na produção", "30"), questoes("com as perguntas 13 e 14", {13, 14})}},
        // The fuels off and on again, the air kept by question 7; then the air off too, and back.
        {"combustiveis_e_ar",
         {questoes("sem as perguntas 2 e 5", {2, 5}), questoes("com a pergunta 5", {5}),
          questoes("sem as perguntas 5 e 7", {5, 7}), questoes("com as perguntas 2, 5 e 7", {2, 5, 7})}},
        // The water off the road, then the sanitary sewage's disposal one that asks for a
        // complement the discharge window has: the registration alone shows it, and the
        // complement is asked where the water comes back on the road.
        {"disposicao_no_cadastro_sem_agua",
         {questoes("sem as perguntas 13 e 14", {13, 14}), funcionarios("28 na produção", "28"),
          disposicaoNoCadastro("outra disposição"),
          com(questoes("com as perguntas 13 e 14", {13, 14}), "Fontes de Poluição da Água")}},
        // Every question off (the water still asked for by the staff, then not), the staff changed
        // meanwhile, every question on again.
        {"todas_as_secoes",
         {questoes("sem as perguntas 2, 5, 7, 13 e 14", {2, 5, 7, 13, 14}), funcionarios("20 na produção", "20"),
          funcionarios("30 na produção", "30"), questoes("com as perguntas 2, 5, 7, 13 e 14", {2, 5, 7, 13, 14})}},
        // The sanitary sewage's discharge saved in the discharge window, which leaves its disposal to
        // the registration; then the water taken off the road, the staff lowered, the water back.
        {"disposicao_no_despejo",
         {disposicaoNoDespejo("córrego", "Córrego ou ribeirão", "rio x"),
          questoes("sem as perguntas 13 e 14", {13, 14}), funcionarios("28 na produção", "28"),
          com(questoes("com as perguntas 13 e 14", {13, 14}), kBalanco)}},
        // An air process on the user's own machine: the machine's delete refused while the process
        // names it; the process deleted, the machine's delete done; a new own machine.
        {"maquina_propria_de_um_processo",
         {processoDaMaquinaPropria("processo sobre a lixadeira orbital"),
          com(excluirMaquinaPropria("lixadeira recusada"), nullptr, kEmUso),
          excluirProcessoDaMaquinaPropria("processo excluído"), excluirMaquinaPropria("lixadeira excluída"),
          novaMaquinaPropria("lixadeira angular incluída")}},
        // The same machine deleted while the air sources are off the road: no box names the window
        // the road does not reach; the air back on the road names what its process lacks there.
        {"maquina_propria_fora_da_estrada",
         {processoDaMaquinaPropria("processo sobre a lixadeira orbital"), questoes("sem as perguntas 2 e 7", {2, 7}),
          excluirMaquinaPropria("lixadeira excluída"), novaMaquinaPropria("lixadeira angular incluída"),
          com(questoes("com as perguntas 2 e 7", {2, 7}), "Fontes de Poluição do Ar")}},
        // A file whose request names a company situation: the short road reaches no window past the
        // registration but the delivery. The staff lowered there moves the balance off its rules,
        // unnamed: the memorial is judged by the registration's and the delivery's rows alone.
        {"estrada_curta",
         {importado("situação da empresa", {{{"EMPRSQUEST", "NEDIFCEXIST", "0"},
                                              {"EMPRSQUEST", "NAMPLC", "3"},
                                              {"EMPRSQUEST", "NSITCA", "50"},
                                              {"EMPRSINVNT", "CCLASFKESTRO", "50"}}}),
          funcionarios("28 na produção", "28"), funcionarios("30 na produção", "30")}},
    };
    return s;
}

// The windows of the road a message names: a window off the road can be neither reached nor
// mended there.
QStringList janelasNomeadas(const QString& texto) {
    QStringList r;
    if (texto.contains(QStringLiteral("\"Balanço Hídrico\""))) r << QStringLiteral("frmBalancHidrc");
    if (texto.contains(QStringLiteral("\"Fontes de Poluição da Água"))) r << QStringLiteral("frminvntaguar");
    if (texto.contains(QStringLiteral("\"Combustível\""))) r << QStringLiteral("frmCombustivelConsl");
    if (texto.contains(QStringLiteral("\"Fontes de Poluição do Ar\""))) r << QStringLiteral("frmFontesPolucArConsl");
    if (texto.contains(QStringLiteral("\"Matéria Prima\"")) || texto.contains(QStringLiteral("\"Produtos\"")))
        r << QStringLiteral("frmMateriaPrimaConsl");
    if (texto.contains(QStringLiteral("\"Máquinas e Equipamentos\""))) r << QStringLiteral("frmMaqnsEqptosConsl");
    if (texto.contains(QStringLiteral("\"Resíduo\""))) r << QStringLiteral("frmResduConsl");
    return r;
}

class SequenciasTest : public ComPrograma<::testing::TestWithParam<Sequencia>> {
  protected:
    void SetUp() override {
        ComPrograma::SetUp();
        const QString memorial = memorialDasJanelas();
        ASSERT_FALSE(memorial.isEmpty()) << "o memorial não foi preenchido pelas janelas";
        fecharPrograma();
        QFile::remove(pasta.databasePath());
        ASSERT_TRUE(QFile::copy(memorial, pasta.databasePath()));
        QFile::setPermissions(pasta.databasePath(), QFile::ReadOwner | QFile::WriteOwner);
        abrirPrograma();
        dao::Recordset empresa = menu->mBanco->OpenRecordset(QStringLiteral("SELECT NMUNCP, NSEQNC FROM EMPRS"));
        ASSERT_FALSE(empresa.EOF_());
        nmuncp_ = qint32(empresa.Fields(0).toLongLong());
        nseqnc_ = empresa.Fields(1).toDouble();
    }

    // What is wrong with the memorial as it stands, after a save that showed `vistas` and should
    // leave it "OK" (`espera` nullptr) or "INCOMPLETO" naming `espera`: empty for nothing.
    QStringList julgar(const QStringList& vistas, const char* espera) {
        // The road's boxes answered: no export now, no more to include.
        transfertest::CaixasDaRegravacao respostas;
        QStringList problemas;
        QString parada;
        const QStringList caminho = estrada(*menu, Calcular_Secoes(*menu->mBanco, nmuncp_, nseqnc_), parada);
        if (caminho.value(caminho.size() - 1) != QLatin1String("frmVTQ"))
            problemas << QStringLiteral("a estrada não volta ao escolhedor: ") + caminho.join(QStringLiteral(" > "));
        const auto fora = [&](const QString& texto) {
            QStringList r;
            for (const QString& j : janelasNomeadas(texto))
                if (!caminho.contains(j)) r << j;
            return r;
        };
        for (const QString& v : vistas)
            if (const QStringList f = fora(v); !f.isEmpty())
                problemas << QStringLiteral("a caixa nomeia %1, fora da estrada: %2").arg(f.join(QLatin1Char(',')), v);
        const QStringList lacunas = Lacunas_Memorial(*menu->mBanco, nmuncp_, nseqnc_);
        dao::Recordset rs = menu->mBanco->OpenRecordset(
            QStringLiteral("SELECT CSITCA FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"), {nmuncp_, nseqnc_});
        const Value guardada = rs.Fields(0);
        rs.Close();
        const bool ok = lacunas.isEmpty();
        if (guardada.isEmptyOrNull() || (guardada.toLongLong() == kIncompleto) == ok)
            problemas << QStringLiteral("situação gravada %1, o juiz diz %2")
                             .arg(rt::Str(guardada), ok ? QStringLiteral("OK") : lacunas.join(QStringLiteral(" | ")));
        for (const QString& l : lacunas)
            if (const QStringList f = fora(l); !f.isEmpty())
                problemas << QStringLiteral("INCOMPLETO nomeia %1, fora da estrada: %2").arg(f.join(QLatin1Char(',')), l);
        if (ok && espera)
            problemas << QStringLiteral("OK, esperado INCOMPLETO por \"%1\"").arg(QString::fromUtf8(espera));
        if (!ok && (!espera || !lacunas.join(QLatin1Char('\n')).contains(QString::fromUtf8(espera))))
            problemas << QStringLiteral("INCOMPLETO: ") + lacunas.join(QStringLiteral(" | "));
        if (!ok) return problemas;
        if (!parada.isEmpty()) problemas << QStringLiteral("OK, mas a janela não deixa seguir: ") + parada;

        // "OK": every window of the road takes every row back unchanged.
        transfertest::CaixasDaRegravacao caixas;
        QStringList percorrido;
        for (const QString& f : transfertest::regravar(*menu, caixas, percorrido)) {
            const QString daLinha = f.mid(f.indexOf(QLatin1String(": ")) + 2);
            if (!daLinha.isEmpty() && !daLinha.startsWith(QLatin1String("Alterado com Sucesso")))
                problemas << QStringLiteral("OK, mas a janela recusa: ") + f;
        }
        if (!caixas.erros.isEmpty()) problemas << QStringLiteral("erros: ") + caixas.erros.join(QStringLiteral(" / "));
        if (percorrido != caminho)
            problemas << QStringLiteral("regravado por outra estrada: ") + percorrido.join(QStringLiteral(" > "));
        // Exported, and taken by the import into a fresh database: "OK" there, exported the same.
        const QByteArray arquivo = transfer::Conteudo_Arquivo(*menu->mBanco, nmuncp_, nseqnc_);
        QTemporaryDir dir;
        const QString caminhoBanco = dir.filePath(QStringLiteral("VTQ.MDB"));
        QFile::copy(testsupport::templateDatabase(), caminhoBanco);
        QFile::setPermissions(caminhoBanco, QFile::ReadOwner | QFile::WriteOwner);
        auto banco = dao::Database::Open(caminhoBanco);
        const transfer::Definicoes defs = transfer::definicoesImportacao(*banco);
        const transfer::ArquivoLido lido = transfer::lerArquivo(arquivo, defs);
        if (lido.veredito != transfer::ArquivoLido::Aceito) {
            problemas << QStringLiteral("a importação recusa o arquivo: %1 %2 %3")
                             .arg(lido.tabela, lido.campo, lido.motivo);
        } else {
            {
                transfer::Execucao execucao(*banco, defs);
                execucao.limpar();
                execucao.importar(lido);
                execucao.concluir();
            }
            if (const QStringList l = Lacunas_Memorial(*banco, nmuncp_, nseqnc_); !l.isEmpty())
                problemas << QStringLiteral("importado INCOMPLETO: ") + l.join(QStringLiteral(" | "));
            if (transfer::Conteudo_Arquivo(*banco, nmuncp_, nseqnc_) != arquivo)
                problemas << QStringLiteral("importado e exportado outro arquivo");
        }
        banco->Close();
        return problemas;
    }

    qint32 nmuncp_ = 0;
    double nseqnc_ = 0;
};

TEST_P(SequenciasTest, EverySaveLeavesAMemorialItsRoadCanMend) {
    {
        SCOPED_TRACE("preenchido pelas janelas");
        EXPECT_EQ(julgar({}, nullptr).join(QLatin1Char('\n')).toStdString(), "");
    }
    for (const Passo& p : GetParam().passos) {
        SCOPED_TRACE(p.nome);
        // Deletes confirmed, an own machine registered.
        Vistas vistas([](const QString& pergunta) {
            return pergunta == QStringLiteral("Confirma Alterações?") || pergunta == QStringLiteral("Confirma a Exclusão?") ||
                   pergunta == QStringLiteral("Confirma a Exclusão do Processo") ||
                   pergunta == QStringLiteral("Equipamento Inexistente para esta procura. Cadastrar Equipamento?");
        });
        p.fazer(*menu, vistas);
        ui::Forms::unload(QStringLiteral("MDIForm1"));
        testsupport::processEvents();
        EXPECT_TRUE(vistas.erros.isEmpty()) << vistas.erros.join(QLatin1Char('\n')).toStdString();
        const QStringList caixasDoPasso = vistas.textos;
        if (p.caixa) {
            EXPECT_TRUE(caixasDoPasso.join(QLatin1Char('\n')).contains(QString::fromUtf8(p.caixa)))
                << caixasDoPasso.join(QStringLiteral(" / ")).toStdString();
        }
        EXPECT_EQ(julgar(caixasDoPasso, p.espera).join(QLatin1Char('\n')).toStdString(), "")
            << caixasDoPasso.join(QStringLiteral(" / ")).toStdString();
        // The chooser after the step, kept as a PNG in the folder VTQ_TELAS names, when it names one.
        if (const QString telas = qEnvironmentVariable("VTQ_TELAS"); !telas.isEmpty()) {
            menu->Label3_Click();
            testsupport::processEvents();
            ui::Forms::get(QStringLiteral("MDIForm1"))
                ->grab()
                .save(QDir(telas).filePath(QStringLiteral("%1_%2.png")
                                               .arg(QLatin1String(GetParam().nome))
                                               .arg(&p - GetParam().passos.data() + 1)));
            ui::Forms::unload(QStringLiteral("MDIForm1"));
            testsupport::processEvents();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequencias, SequenciasTest, ::testing::ValuesIn(sequencias()),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
