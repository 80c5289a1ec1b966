// Every box of "Informações Cadastrais" with its declared rule (core/caixas_cadastro.cpp), as the
// user meets it: a value typed into the box, then "Ok". What the declaration refuses the window
// refuses with the same message and stores nothing; what it takes the window stores as a value the
// declaration takes back; a stored row the declarations take comes back unchanged.
#include "core/caixas.h"
#include "core/conversao.h"
#include "tests/registration/cadastro_fixture.h"
#include "tests/support/controles_declarados.h"

#include <cmath>
#include <functional>

namespace caixas {
void PrintTo(const Caixa* c, std::ostream* os) {
    *os << c->controle;
}
} // namespace caixas

namespace cadastrotest {
namespace {

const QString kAlterado = QStringLiteral("Alterado com Sucesso");

class Caixas : public CadastroFixture {
  protected:
    // Memorial 350/3 registered, as each case finds it; for the cost's box, of a public system,
    // whose cost the window shows and requires.
    void refazer(const char* coluna = "") {
        for (const char* t : {"AGUA", "EMPRSQUEST", "EMPRSINVNT", "EMPRS"})
            exec(QStringLiteral("DELETE FROM %1 WHERE NMUNCP=350 AND NSEQNC=3").arg(QLatin1String(t)));
        registrado(350, 3);
        if (QLatin1String(coluna) == QLatin1String("VCUSTO")) {
            exec("UPDATE EMPRS SET CIBGE=4011800001 WHERE NMUNCP=350 AND NSEQNC=3");
            exec("UPDATE EMPRSINVNT SET VCUSTO=1500 WHERE NMUNCP=350 AND NSEQNC=3");
        }
    }

    // The stored row of the box's table, by column.
    QHash<QString, Value> linha(const char* tabela) {
        QHash<QString, Value> l;
        dao::Recordset rs = gBanco->OpenRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE NMUNCP=350 AND NSEQNC=3").arg(QLatin1String(tabela)));
        for (int i = 0; i < rs.FieldCount(); ++i)
            l.insert(rs.FieldName(i).toUpper(), rs.Fields(i));
        rs.Close();
        return l;
    }

    static caixas::Campo campo(const QHash<QString, Value>& l) {
        return [l](const char* coluna) { return l.value(QString::fromLatin1(coluna)); };
    }

    frmVTQCadast* abrirRegistrado(const caixas::Caixa& c) {
        // The window a save went on to, and this one.
        ui::Forms::unload(QStringLiteral("frmMateriaPrimaConsl"));
        ui::Forms::unload(QStringLiteral("frmVTQCadast"));
        frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
        // The seasonal period is typed once "Sim" is ticked.
        if (QLatin1String(c.coluna) == QLatin1String("DPRODCSAZNL")) w->chkSaznl[0]->setValue(ui::vbChecked);
        return w;
    }
};

// What is typed into a box: blank, zero, "Null", a plain value, and each bound with the values
// just inside and just beyond it.
QStringList valores(const caixas::Caixa& c) {
    QStringList v{QString(), QStringLiteral("0"), QStringLiteral("Null")};
    if (c.tipo == caixas::Tipo::Texto) {
        v << QStringLiteral("SOL NASCENTE") << QStringLiteral("NULL DO SUL") << QStringLiteral("A¬B");
        if (c.maximo > 0) v << QString(int(c.maximo), QLatin1Char('A'));
        return v;
    }
    const double passo = std::pow(10.0, -c.decimais);
    for (const double limite : {c.minimo, c.maximo})
        for (const double d : {-passo, 0.0, passo})
            v << rt::numberText(limite + d);
    // A decimal more than the box takes.
    v << rt::numberText(c.minimo + 1 + passo / 10);
    return v;
}

// What the box holds after the keys, as its check reads it: a mask's digits; the CEP's mask
// holds no number until its eight digits are typed.
QString guardado(QWidget* controle) {
    if (auto* m = qobject_cast<ui::MaskEdBox*>(controle)) {
        const QString d = m->ClipText();
        return controle->objectName() == QLatin1String("txtccep") && d.size() != 8 ? QString() : d;
    }
    return static_cast<ui::TextBox*>(controle)->Text();
}

// The boxes of the window typed into, each its own case; the controls chosen (a list, an option, a
// picker, the request's activity) are edited by the cases of CadaEdicao.
std::vector<const caixas::Caixa*> caixasDigitadas() {
    const QStringList escolhidos{QStringLiteral("chkSaznl"), QStringLiteral("optEsgtoPublc"),
                                 QStringLiteral("cmbIFuso"), QStringLiteral("cmbDDatum"),
                                 QStringLiteral("txtdmuncp"), QStringLiteral("txtdativd")};
    std::vector<const caixas::Caixa*> v;
    for (const caixas::Caixa& c : caixas::Caixas_Cadastro())
        if (*c.controle && !escolhidos.contains(QLatin1String(c.controle)))
            v.push_back(&c); // a rule of the row has none
    return v;
}

class CadaCaixa : public Caixas, public ::testing::WithParamInterface<const caixas::Caixa*> {};

TEST_P(CadaCaixa, TheWindowRefusesWhatTheDeclarationRefusesAndStoresWhatItTakes) {
    const caixas::Caixa& c = *GetParam();
    int digitados = 0;
    {
        for (const QString& valor : valores(c)) {
            SCOPED_TRACE(std::string(c.controle) + " <- \"" + valor.toStdString() + "\"");
            refazer(c.coluna);
            const QHash<QString, Value> antes = linha(c.tabela);
            frmVTQCadast* w = abrirRegistrado(c);
            auto* controle = w->findChild<QWidget*>(QString::fromLatin1(c.controle));
            ASSERT_NE(controle, nullptr);
            ASSERT_TRUE(controle->isEnabled());
            ++digitados;
            rec.clear();
            // Every box answered: a refusal's OK, "Confirma Alterações?" and what follows a save.
            for (int i = 0; i < 6; ++i)
                rec.answer(ui::vbYes);
            entrar(controle);
            if (auto* m = qobject_cast<ui::MaskEdBox*>(controle)) {
                m->setText(QString());
                m->typeText(valor);
            } else {
                auto* t = static_cast<ui::TextBox*>(controle);
                t->setText(QString());
                t->typeText(valor);
            }
            // What the keys left (a key the box's filter drops, a third decimal it takes away with
            // its own box) is what its rule judges.
            const QString texto = guardado(controle);
            const int aoDigitar = int(rec.shown().size());
            QHash<QString, Value> comValor = antes;
            comValor.insert(QString::fromLatin1(c.coluna),
                            Numero_Decimal(texto) ? Value(*Numero_Decimal(texto)) : Value(texto));
            const std::optional<QString> esperado = caixas::Conferir(c, texto, campo(comValor));
            // The box left, then "Ok".
            entrar(w->txtdativd);
            w->cmkOk->click();
            QCoreApplication::processEvents();
            const QStringList vistos = rec.prompts().mid(aoDigitar);
            const QHash<QString, Value> depois = linha(c.tabela);
            if (esperado) {
                ASSERT_FALSE(vistos.isEmpty());
                EXPECT_EQ(vistos.first().toStdString(), esperado->toStdString());
                EXPECT_FALSE(vistos.contains(kAlterado)) << vistos.join(" | ").toStdString();
                EXPECT_EQ(depois, antes) << "nothing stored";
                continue;
            }
            // Taken by the box: none of its messages but a rule of the row's (declared apart, the
            // number or its complement, a telephone and its area code) refusing the row; when the
            // window saved, what it stored is taken back by the declaration.
            QStringList daLinha;
            for (const caixas::Caixa& r : caixas::Caixas_Cadastro())
                if (!*r.controle && QLatin1String(r.tabela) == QLatin1String(c.tabela))
                    if (const auto m = caixas::Conferir_Guardado(
                            r, comValor.value(QString::fromLatin1(r.coluna)), campo(comValor)))
                        daLinha << *m;
            for (const char* m : {c.mObrigatorio, c.mFaixa, c.mZero}) {
                if (m && !daLinha.contains(QString::fromUtf8(m))) {
                    EXPECT_FALSE(vistos.contains(QString::fromUtf8(m))) << vistos.join(" | ").toStdString();
                }
            }
            EXPECT_FALSE(vistos.contains(caixas::Texto_Nao_Transferivel(c)));
            if (vistos.contains(kAlterado)) {
                const Value v = depois.value(QString::fromLatin1(c.coluna));
                EXPECT_EQ(caixas::Conferir_Guardado(c, v, campo(depois)), std::nullopt)
                    << rt::Str(v).toStdString();
            } else {
                EXPECT_EQ(depois, antes) << vistos.join(" | ").toStdString();
            }
        }
    }
    EXPECT_GT(digitados, 0);
}

INSTANTIATE_TEST_SUITE_P(Cadastro, CadaCaixa, ::testing::ValuesIn(caixasDigitadas()),
                         [](const auto& info) { return std::string(info.param->controle); });

// What the window's "OK" says is what its declarations say of the row it would store, in the
// order of its boxes, the focus put in the box named; nothing is stored.
struct Edicao {
    const char* nome;
    std::function<void(frmVTQCadast*)> editar;
    const char* mensagem;
    const char* foco;
};

void PrintTo(const Edicao& e, std::ostream* os) {
    *os << e.nome;
}

template <class Box> void trocar(Box* caixa, const QString& texto) {
    caixa->setFocus();
    QCoreApplication::processEvents();
    caixa->setText(QString());
    caixa->typeText(texto);
}

const Edicao kEdicoes[] = {
    {"cnpjDeZeros", [](frmVTQCadast* w) { trocar(w->txtcCnpj, QStringLiteral("00000000000000")); },
     "Preenchimento Incorreto do Código de CNPJ", "txtcCnpj"},
    {"cnpjDeDigitoErrado", [](frmVTQCadast* w) { trocar(w->txtcCnpj, QStringLiteral("11222333000182")); },
     "Preenchimento Incorreto do Código de CNPJ", "txtcCnpj"},
    {"cnpjVazioNaRenovacao",
     [](frmVTQCadast* w) {
         gDobjto = QStringLiteral("RENOVAÇÃO");
         trocar(w->txtcCnpj, QString());
     },
     "Preenchimento Obrigatório do Código de CNPJ", "txtcCnpj"},
    {"altitudeZero", [](frmVTQCadast* w) { trocar(w->txtqAlttd, QStringLiteral("0")); },
     "Preenchimento Incorreto da Altitude", "txtqAlttd"},
    {"altitudeZeroZero", [](frmVTQCadast* w) { trocar(w->txtqAlttd, QStringLiteral("00")); },
     "Preenchimento Incorreto da Altitude", "txtqAlttd"},
    {"altitudeVazia", [](frmVTQCadast* w) { trocar(w->txtqAlttd, QString()); },
     "Preenchimento Incompleto dos campos de Posições Geográficas", "txtqAlttd"},
    {"semFuso", [](frmVTQCadast* w) { w->cmbIFuso->setListIndex(-1); },
     "Preenchimento Incompleto dos campos de Posições Geográficas", "cmbIFuso"},
    {"complementoEmBrancoSemNumero",
     [](frmVTQCadast* w) {
         trocar(w->txtnlogrd, QString());
         trocar(w->txtdlogrdcompm, QString(QChar(0xA0)));
     },
     "Preenchimento Obrigatório do Número do Logradouro ou do Complemento", "txtnlogrd"},
    {"areaQueNaoENumero", [](frmVTQCadast* w) { trocar(w->txtqareaconst, QString()); w->txtqareaconst->setText(QStringLiteral("1.234,5")); },
     "Preenchimento Incorreto da Área Construída", "txtqareaconst"},
    {"semInicio", [](frmVTQCadast* w) { trocar(w->mskhInicProdc, QString()); },
     "Preenchimento Obrigatório do Horário de Início do Setor Produtivo", "mskhInicProdc"},
    {"sazonalSemPeriodo",
     [](frmVTQCadast* w) {
         w->chkSaznl[0]->setValue(ui::vbChecked);
         w->chkSaznl_Click(0);
     },
     "Ao assinalar a opção de Período de Produção Sazonal, o preenchimento deste campo é obrigatório",
     "txtProdcSznl"},
    {"semDisposicao",
     [](frmVTQCadast* w) {
         w->optEsgtoOutro->setValue(true);
         w->cboOutraDisps->setListIndex(-1);
     },
     "Se a região não é atendida por rede pública coletora de esgotos, selecione a forma de disposição "
     "utilizada",
     "optEsgtoPublc"},
};

class CadaEdicao : public Caixas, public ::testing::WithParamInterface<Edicao> {};

TEST_P(CadaEdicao, TheOkSaysWhatTheDeclarationsSayAndStoresNothing) {
    const Edicao& e = GetParam();
    refazer();
    const QHash<QString, Value> empresa = linha("EMPRS"), inventario = linha("EMPRSINVNT"), agua = linha("AGUA");
    frmVTQCadast* w = abrirRegistrado(caixas::Caixas_Cadastro().first());
    rec.clear();
    for (int i = 0; i < 6; ++i)
        rec.answer(ui::vbYes);
    e.editar(w);
    entrar(w->txtdativd);
    w->fAlterou();
    const int antes = int(rec.shown().size());
    w->cmkOk->click();
    QCoreApplication::processEvents();
    const QStringList vistos = rec.prompts();
    ASSERT_FALSE(vistos.isEmpty());
    // Told where it was typed, or by "OK".
    EXPECT_EQ(vistos.first().toStdString(), std::string(e.mensagem)) << vistos.join(" | ").toStdString();
    EXPECT_FALSE(vistos.contains(kAlterado)) << vistos.join(" | ").toStdString();
    if (antes == 0) {
        EXPECT_EQ(focado().toStdString(), std::string(e.foco));
    }
    EXPECT_EQ(linha("EMPRS"), empresa);
    EXPECT_EQ(linha("EMPRSINVNT"), inventario);
    EXPECT_EQ(linha("AGUA"), agua);
}

INSTANTIATE_TEST_SUITE_P(Cadastro, CadaEdicao, ::testing::ValuesIn(kEdicoes),
                         [](const auto& info) { return std::string(info.param.nome); });

// A text the transfer file cannot carry is refused as its box is left, naming the box; the value
// stays in the box for the user to correct.
TEST_F(Caixas, ATextTheFileCannotCarryIsRefusedWhereItIsTyped) {
    refazer();
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    w->txtdemail->setText(QString());
    digitar(w->txtdemail, QStringLiteral("Null"));
    rec.answer(ui::vbOK);
    entrar(w->txtdativd);
    ASSERT_EQ(rec.shown().size(), 1) << focado().toStdString();
    EXPECT_TRUE(rec.lastPrompt().contains(QStringLiteral("\"E-mail\""))) << rec.lastPrompt().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), w->txtdemail);
    EXPECT_EQ(w->txtdemail->Text(), QStringLiteral("Null"));
    EXPECT_EQ(ler("SELECT DEMAIL FROM EMPRS WHERE NMUNCP=350 AND NSEQNC=3").toString(),
              QStringLiteral("beta@x.com"));
}

// Every control of the window a user can type into or choose from, in inclusion and in alteration,
// is a declared box (core/caixas_cadastro.cpp) or stores nothing, for the reason its list gives
// (tests/support/controles_declarados.h).
TEST_F(Caixas, EveryControlIsDeclaredOrStoresNothing) {
    novo(100, 0, QStringLiteral("RENOVAÇÃO"));
    refazer();
    for (const auto& [n, s, modo] : {std::tuple{100, 0.0, "Incluir"}, std::tuple{350, 3.0, "Alterar"}}) {
        SCOPED_TRACE(modo);
        ui::Forms::unload(QStringLiteral("frmVTQCadast"));
        frmVTQCadast* w = abrir(n, s, QLatin1String(modo));
        EXPECT_EQ(testsupport::Controles_Sem_Declaracao(w, caixas::Caixas_Cadastro()), QStringList());
        EXPECT_EQ(testsupport::Sem_Controle(w), QStringList());
    }
}

// A stored value that would show empty is shown as stored, and refused so: a CNPJ of zeros shows
// its zeros, and the "Ok" after an unrelated change refuses it as the typed zeros are refused, in
// its box, storing nothing (before, it showed empty and the save wrote Null over it).
TEST_F(Caixas, AStoredCnpjOfZerosIsShownAndRefusedAsTyped) {
    refazer();
    exec("UPDATE EMPRS SET CCGC=0 WHERE NMUNCP=350 AND NSEQNC=3");
    const QHash<QString, Value> empresa = linha("EMPRS");
    frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
    EXPECT_EQ(w->txtcCnpj->Text(), QStringLiteral("00.000.000/0000-00"));
    rec.clear();
    for (int i = 0; i < 4; ++i)
        rec.answer(ui::vbYes);
    w->txtdbairr->setText(QString());
    digitar(w->txtdbairr, QStringLiteral("vila nova"));
    entrar(w->txtdativd);
    w->cmkOk->click();
    QCoreApplication::processEvents();
    ASSERT_FALSE(rec.prompts().isEmpty());
    EXPECT_EQ(rec.prompts().first(), QStringLiteral("Preenchimento Incorreto do Código de CNPJ"));
    EXPECT_FALSE(rec.prompts().contains(kAlterado));
    EXPECT_EQ(focado(), QStringLiteral("txtcCnpj"));
    EXPECT_EQ(linha("EMPRS"), empresa);
}

// A position left empty is stored one way, by the inclusion and by the alteration alike, as the
// box's declaration shows it back (a number box stores 0 for none): the alteration's unchanged
// boxes rewrite nothing the inclusion stored.
TEST_F(Caixas, AnEmptyAltitudeIsStoredAlikeByTheInclusionAndTheAlteration) {
    novo(100, 0, QStringLiteral("RENOVAÇÃO"));
    frmVTQCadast* w = abrir(100, 0);
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    preencher(w);
    digitar(w->txtcCnpj, QStringLiteral("11222333000181"));
    entrar(w->txtdemail);
    ok(w);
    ASSERT_EQ(rec.prompts(), QStringList{QStringLiteral("Incluído com Sucesso")});
    const QString posicao = QStringLiteral(
        "SELECT typeof(QUTMN)||':'||quote(QUTMN)||' '||typeof(QALTTD)||':'||quote(QALTTD) FROM EMPRS "
        "WHERE NMUNCP=350 AND NSEQNC=1");
    const QString incluida = ler(posicao).toString();
    EXPECT_EQ(caixas::Mostrar(*caixas::Da_Coluna(QStringLiteral("EMPRS"), QStringLiteral("QALTTD")),
                              ler("SELECT QALTTD FROM EMPRS WHERE NMUNCP=350 AND NSEQNC=1")),
              QString());

    ui::Forms::unload(QStringLiteral("frmMateriaPrimaConsl"));
    ui::Forms::unload(QStringLiteral("frmVTQCadast"));
    w = abrir(350, 1, QStringLiteral("Alterar"));
    EXPECT_EQ(w->txtqAlttd->Text(), QString());
    rec.clear();
    for (int i = 0; i < 4; ++i)
        rec.answer(ui::vbYes);
    w->txtdbairr->setText(QString());
    digitar(w->txtdbairr, QStringLiteral("vila nova"));
    entrar(w->txtdativd);
    w->cmkOk->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(rec.prompts().contains(kAlterado)) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(ler(posicao).toString().toStdString(), incluida.toStdString());
}

// Stored rows the declarations take, the window's "Ok" after an unrelated change: every box is
// written back as it was.
TEST_F(Caixas, AStoredRowTheDeclarationsTakeComesBackUnchanged) {
    const char* const variantes[] = {
        "",
        // Optional boxes empty: the complement instead of the number, no telephones, no position.
        "UPDATE EMPRS SET NLOGRD=NULL, DLOGRDCOMPM='SALA 2', NDDD=0, NTELFN=0, NTELEX=0, QUTMN=0, QUTME=0, "
        "QALTTD=NULL, IFUSO=0, DDATUM=NULL WHERE NMUNCP=350",
        "UPDATE EMPRSINVNT SET QAREACONST=0, QAREAARLIVRE=0.25, NDDDCONTT=NULL, NTELFNCONTT=NULL WHERE "
        "NMUNCP=350",
        // The bounds.
        "UPDATE EMPRSINVNT SET QAREATERRN=99999999.99, QAREACONST=0.01, NPRODTMES=1, NPRODTDIA=31, "
        "QFUNCNADMNS=0, "
        "QFUNCNPRODT=99999, NDDDCONTT=99, NTELFNCONTT=1000000 WHERE NMUNCP=350",
        "UPDATE EMPRS SET NLOGRD=99999, QUTMN=7850000, QUTME=50000, NDDD=10, NTELFN=99999999 WHERE "
        "NMUNCP=350",
    };
    for (const char* variante : variantes) {
        SCOPED_TRACE(variante);
        ui::Forms::unload(QStringLiteral("frmMateriaPrimaConsl"));
        refazer();
        if (*variante) exec(QString::fromUtf8(variante));
        const QHash<QString, Value> empresa = linha("EMPRS"), inventario = linha("EMPRSINVNT");
        for (const caixas::Caixa& c : caixas::Caixas_Cadastro()) {
            const QHash<QString, Value>& l =
                QLatin1String(c.tabela) == QLatin1String("EMPRS") ? empresa : inventario;
            ASSERT_EQ(caixas::Conferir_Guardado(c, l.value(QString::fromLatin1(c.coluna)), campo(l)),
                      std::nullopt)
                << c.coluna;
        }
        ui::Forms::unload(QStringLiteral("frmVTQCadast"));
        frmVTQCadast* w = abrir(350, 3, QStringLiteral("Alterar"));
        rec.clear();
        for (int i = 0; i < 4; ++i)
            rec.answer(ui::vbYes);
        w->txtdbairr->setText(QString());
        digitar(w->txtdbairr, QStringLiteral("vila nova"));
        entrar(w->txtdativd);
        w->cmkOk->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(rec.prompts().contains(kAlterado))
            << rec.prompts().join(" | ").toStdString() << " " << focado().toStdString();
        const QHash<QString, Value> empresaDepois = linha("EMPRS"), inventarioDepois = linha("EMPRSINVNT");
        for (const caixas::Caixa& c : caixas::Caixas_Cadastro()) {
            if (QLatin1String(c.coluna) == QLatin1String("DBAIRR")) continue;
            const bool e = QLatin1String(c.tabela) == QLatin1String("EMPRS");
            const Value a = (e ? empresa : inventario).value(QString::fromLatin1(c.coluna));
            const Value d = (e ? empresaDepois : inventarioDepois).value(QString::fromLatin1(c.coluna));
            // The same value, whatever its storage (an empty optional box is stored 0 or Null, as before).
            EXPECT_EQ(caixas::Mostrar(c, d), caixas::Mostrar(c, a)) << c.coluna;
        }
    }
}

} // namespace
} // namespace cadastrotest
