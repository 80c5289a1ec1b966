// A value stored in a box chosen from a fixed list (a drop-down list, options) that the list does
// not offer: its window, opened on the row as the user opens it (regravacao.h), loads whole and
// says nothing while it loads (every other control shows as it does for the memorial without the
// value); its unchanged "OK" says what the box's declaration says of the stored value: its refusal,
// in its words, with the focus in the box, nothing stored; or, where the declaration takes the
// value, the save, which stores it as it is. The memorial is the one the windows fill
// (janelas_fixture.h), the value stored into its rows.
#include "core/caixas.h"
#include "tests/transfer/janelas_fixture.h"
#include "tests/transfer/regravacao.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

using caixas::Caixa;
using janelastest::memorialDasJanelas;
using vtq::Value;

struct Caso {
    const char* nome;
    const char* janela; // the box's window, by its title
    const char* tabela;
    const char* coluna;
    Value valor;       // stored, outside the list
    const char* onde;  // the rows that take it (all of the table's where empty)
    // What its window's "OK" says of it, written out by hand apart from the declarations ("": the
    // window stores it as it is).
    const char* recusa;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

const QList<Caso>& casos() {
    static const QList<Caso> l = {
        // The sanitary sewage's disposal, as the discharge window stored it.
        {"cadastro_disposicao_do_esgoto", "Informações Cadastrais", "AGUA", "NDISPSFINAL", Value(qint64(832)),
         "NPROCS = 999901",
         "Se a região não é atendida por rede pública coletora de esgotos, selecione a forma de disposição "
         "utilizada"},
        {"cadastro_fuso", "Informações Cadastrais", "EMPRS", "IFUSO", Value(qint64(24)), "",
         "Preenchimento Incompleto dos campos de Posições Geográficas"},
        {"cadastro_datum", "Informações Cadastrais", "EMPRS", "DDATUM", Value(QStringLiteral("SIRGAS2000")), "",
         "Preenchimento Incompleto dos campos de Posições Geográficas"},
        {"parametro_forma", "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)", "AGUAPOLNT",
         "IFORMAOBTNC", Value(QStringLiteral("X")), "",
         "Preenchimento obrigatório da forma de Obtenção\rda concentração do poluente"},
        {"balanco_classe", "Balanço Hídrico", "AGUABALNCCOMPM", "NCLASS", Value(qint64(5)), "NCLASS <> 0",
         "Classe do rio inválida. Utilize 1, 2, 3 ou 4"},
        {"residuo_situacao", "Resíduo", "RESDUDESTN", "ISITCA", Value(QStringLiteral("X")), "",
         "Indicar se o Local de Destino é na Empresa ou Fora da Empresa."},
        {"combustivel_posicao", "Combustível", "COMBSESTCG", "IPOSCAESTCG", Value(QStringLiteral("X")), "",
         "Preenchimento Obrigatório da Posição de Estocagem"},
    };
    return l;
}

// Whether the window is the box's: its title (which a window may follow with its mode), showing
// one of the box's controls (the fuel window shows a storage's position, not a fuel's).
bool daCaixa(const ui::Form* f, const QString& janela, const QStringList& controles) {
    const QString titulo = f ? f->windowTitle() : QString();
    if (titulo != janela && !titulo.startsWith(janela + QStringLiteral(" - "))) return false;
    for (const QString& nome : controles)
        for (const QWidget* w : f->findChildren<QWidget*>(nome))
            if (w->isVisibleTo(f)) return true;
    return false;
}

// The declarations of the box in its window.
QList<const Caixa*> declaracoes(const Caso& k) {
    QList<const Caixa*> r;
    for (const Caixa* c : caixas::Da_Tabela(QLatin1String(k.tabela)))
        if (qstricmp(c->coluna, k.coluna) == 0 && QString::fromUtf8(c->janela) == QString::fromUtf8(k.janela))
            r << c;
    return r;
}

QStringList controlesDe(const Caso& k) {
    QStringList r;
    for (const Caixa* c : declaracoes(k))
        r << caixas::Controles(*c);
    return r;
}

// What every named control of the window shows, but the box's own: shown or not, enabled or not,
// and, shown, its text or tick.
QStringList estado(ui::Form* f, const QStringList& proprios) {
    QStringList r;
    QHash<QString, int> vezes;
    for (QWidget* w : f->findChildren<QWidget*>()) {
        // A caption's name made from its address is the same caption in every load.
        const QString nome = QString(w->objectName()).remove(QRegularExpression(QStringLiteral("[0-9a-f]{8,}$")));
        if (nome.isEmpty() || nome.startsWith(QLatin1String("qt_")) || proprios.contains(nome)) continue;
        QString s = QStringLiteral("%1[%2] %3 %4").arg(nome).arg(vezes[nome]++).arg(
            w->isVisibleTo(f) ? QStringLiteral("visível") : QStringLiteral("oculto"),
            w->isEnabledTo(f) ? QStringLiteral("habilitado") : QStringLiteral("desabilitado"));
        if (w->isVisibleTo(f)) {
            if (auto* l = qobject_cast<QLineEdit*>(w))
                s += QStringLiteral(" \"%1\"").arg(l->text());
            else if (auto* c = qobject_cast<QComboBox*>(w))
                s += QStringLiteral(" \"%1\"").arg(c->currentText());
            else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
                s += b->isChecked() ? QStringLiteral(" marcado") : QStringLiteral(" desmarcado");
            else if (auto* t = qobject_cast<QLabel*>(w))
                s += QStringLiteral(" \"%1\"").arg(t->text());
        }
        r << s;
    }
    return r;
}

// The first row of the case's rows, with the memorial's rows past its own columns, as the judge
// reads it.
caixas::Campo linhaGuardada(dao::Database& banco, const Caso& k) {
    const auto ler = [&](const QString& tabela, const QString& onde) {
        QHash<QString, Value> l;
        dao::Recordset rs = banco.OpenRecordset(QStringLiteral("SELECT * FROM %1%2 LIMIT 1")
                                                    .arg(tabela, onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde));
        if (rs.EOF_()) return l;
        for (int i = 0; i < rs.FieldCount(); ++i)
            l.insert(rs.FieldName(i).toUpper(), rs.Fields(i));
        return l;
    };
    const QHash<QString, Value> propria = ler(QLatin1String(k.tabela), QLatin1String(k.onde));
    QList<QHash<QString, Value>> memorial;
    for (const QString& t : caixas::kLinhasDoMemorial)
        memorial << ler(t, QString());
    return caixas::Linha_Do_Memorial(
        [propria](const char* nome) { return propria.value(QString::fromLatin1(nome).toUpper()); },
        [propria](const char* nome) { return propria.contains(QString::fromLatin1(nome).toUpper()); }, memorial);
}

QStringList valores(dao::Database& banco, const Caso& k) {
    dao::Recordset rs = banco.OpenRecordset(QStringLiteral("SELECT quote(%1) FROM %2%3")
                                                .arg(QLatin1String(k.coluna), QLatin1String(k.tabela),
                                                     *k.onde ? QStringLiteral(" WHERE ") + QLatin1String(k.onde)
                                                             : QString()));
    QStringList r;
    for (; !rs.EOF_(); rs.MoveNext())
        r << rs.Fields(0).toString();
    return r;
}

class ForaDaListaTest : public janelastest::ComPrograma<::testing::TestWithParam<Caso>> {
  protected:
    // The window of the box opened on the memorial in the program's folder: what it shows, and
    // the boxes said on the way.
    struct Aberta {
        QPointer<ui::Form> janela;
        QStringList estado;
        QStringList caixas;
    };
    Aberta abrirJanela(transfertest::CaixasDaRegravacao& vistas, const Caso& k) {
        vistas.textos.clear();
        Aberta a;
        a.janela = transfertest::abrirAte(*menu, vistas, [&](ui::Form* f) {
            return daCaixa(f, QString::fromUtf8(k.janela), controlesDe(k));
        });
        a.caixas = vistas.textos;
        if (a.janela) a.estado = estado(a.janela, controlesDe(k));
        return a;
    }
};

TEST_P(ForaDaListaTest, TheWindowLoadsWholeAndItsOkSaysWhatTheDeclarationSays) {
    const Caso& k = GetParam();
    ASSERT_FALSE(declaracoes(k).isEmpty()) << "nenhuma caixa " << k.tabela << "." << k.coluna;
    const QString memorial = memorialDasJanelas();
    ASSERT_FALSE(memorial.isEmpty()) << "o memorial não foi preenchido pelas janelas";
    const auto copiar = [&] {
        fecharPrograma();
        QFile::remove(pasta.databasePath());
        ASSERT_TRUE(QFile::copy(memorial, pasta.databasePath()));
        QFile::setPermissions(pasta.databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    };

    // The window as it shows the memorial without the value.
    ASSERT_NO_FATAL_FAILURE(copiar());
    abrirPrograma();
    Aberta antes;
    {
        transfertest::CaixasDaRegravacao vistas;
        antes = abrirJanela(vistas, k);
    }
    ASSERT_TRUE(antes.janela) << "nenhuma janela \"" << k.janela << "\" no caminho";

    // The value stored.
    ASSERT_NO_FATAL_FAILURE(copiar());
    std::optional<QString> esperada;
    QStringList guardados;
    {
        std::shared_ptr<dao::Database> banco = dao::Database::Open(pasta.databasePath());
        const long n = banco->Execute(QStringLiteral("UPDATE %1 SET %2 = ?%3")
                                          .arg(QLatin1String(k.tabela), QLatin1String(k.coluna),
                                               *k.onde ? QStringLiteral(" WHERE ") + QLatin1String(k.onde) : QString()),
                                      {k.valor}, dao::dbFailOnError);
        ASSERT_GT(n, 0) << "nenhuma linha " << k.tabela << " " << k.onde;
        caixas::Referencias_De referencias(*banco);
        const caixas::Campo linha = linhaGuardada(*banco, k);
        for (const Caixa* c : declaracoes(k))
            if (!esperada) esperada = caixas::Conferir_Guardado(*c, k.valor, linha);
        guardados = valores(*banco, k);
    }
    abrirPrograma();
    transfertest::CaixasDaRegravacao vistas;
    const Aberta depois = abrirJanela(vistas, k);
    ASSERT_TRUE(depois.janela) << "nenhuma janela \"" << k.janela << "\" no caminho";
    // The window as loaded, kept as a PNG in the folder VTQ_TELAS names, when it names one.
    if (const QString telas = qEnvironmentVariable("VTQ_TELAS"); !telas.isEmpty())
        depois.janela->grab().save(QDir(telas).filePath(QLatin1String(k.nome) + QStringLiteral(".png")));
    // Loaded whole, with nothing said that the walk does not say without the value.
    QStringList ditas;
    for (const QString& t : depois.caixas)
        if (!antes.caixas.contains(t)) ditas << t;
    EXPECT_EQ(ditas.join(QLatin1Char('\n')).toStdString(), "");
    QStringList diferentes;
    for (int i = 0; i < std::max(antes.estado.size(), depois.estado.size()); ++i)
        if (antes.estado.value(i) != depois.estado.value(i))
            diferentes << QStringLiteral("%1 -> %2").arg(antes.estado.value(i), depois.estado.value(i));
    EXPECT_EQ(diferentes.join(QLatin1Char('\n')).toStdString(), "");

    // The rule itself, as written out by hand: a list that took any value would refuse nothing.
    EXPECT_EQ(esperada.value_or(QString()).toStdString(), std::string(k.recusa));

    // The unchanged "OK".
    auto* botao = depois.janela->control<ui::CommandButton>(QStringLiteral("cmdOk"));
    if (!botao) botao = depois.janela->control<ui::CommandButton>(QStringLiteral("cmkOk"));
    ASSERT_NE(botao, nullptr);
    vistas.textos.clear();
    vistas.erros.clear();
    transfertest::regravacao::pressionar(depois.janela, botao->objectName().toLatin1().constData(), true);
    EXPECT_TRUE(vistas.erros.isEmpty()) << vistas.erros.join(QLatin1Char('\n')).toStdString();
    if (*k.recusa) {
        ASSERT_FALSE(vistas.textos.isEmpty()) << "nenhuma recusa; esperada: " << k.recusa;
        EXPECT_EQ(vistas.textos.first().toStdString(), std::string(k.recusa));
    }
    if (esperada) {
        ASSERT_FALSE(vistas.textos.isEmpty()) << "nenhuma recusa; esperada: " << esperada->toStdString();
        EXPECT_EQ(vistas.textos.first().toStdString(), esperada->toStdString());
        QWidget* foco = QApplication::focusWidget();
        bool naCaixa = false;
        for (const QString& nome : controlesDe(k))
            for (QWidget* w : depois.janela ? depois.janela->findChildren<QWidget*>(nome) : QList<QWidget*>())
                naCaixa = naCaixa || (foco && (foco == w || w->isAncestorOf(foco)));
        EXPECT_TRUE(naCaixa) << "foco em " << (foco ? foco->objectName().toStdString() : std::string("nenhum"));
    }
    // Nothing stored but the value as it is.
    fecharPrograma();
    std::shared_ptr<dao::Database> banco = dao::Database::Open(pasta.databasePath());
    EXPECT_EQ(valores(*banco, k).join(QLatin1Char(' ')).toStdString(), guardados.join(QLatin1Char(' ')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Listas, ForaDaListaTest, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace
