// The transfer file format: names, value texts, the reader's tokens and a memorial's whole file
// against its golden copy, through an export, an import and a second export.
#include "tests/transfer/transfer_fixture.h"

#include <gtest/gtest.h>

using namespace transfertest;
using transfer::ArquivoLido;

namespace {

const QByteArray kSep("\xAC");

QByteArray cp(const QString& s) {
    return sys::toCp1252(s);
}

} // namespace

TEST(TransferFormat, FileNameBlanksEveryReservedCharacter) {
    struct Caso {
        QString razao, esperado;
    } casos[] = {
        {QStringLiteral("ALFA S/A"), QStringLiteral("VTQ_1_5_ALFA S A_12345.TXT")},
        {QStringLiteral("Ação & Cia. Ltda"), QStringLiteral("VTQ_1_5_Ação & Cia. Ltda_12345.TXT")},
        {QStringLiteral("A/B\\C:D*E?F\"G<H>I|J"), QStringLiteral("VTQ_1_5_A B C D E F G H I J_12345.TXT")},
        {QStringLiteral("X\tY\nZ"), QStringLiteral("VTQ_1_5_X Y Z_12345.TXT")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(transfer::nomeArquivo(QStringLiteral("1.5"), c.razao, QStringLiteral("123"),
                                        QStringLiteral("45")),
                  c.esperado);
}

TEST(TransferFormat, ValueTextsAreFixedWhateverTheSettings) {
    QTemporaryDir dir;
    sys::setIniFile(dir.filePath(QStringLiteral("win.ini")));
    struct Caso {
        Value v;
        QString esperado;
    } casos[] = {
        {Value::null(), QStringLiteral("Null")},
        {Value(qint64(-123)), QStringLiteral("-123")},
        {Value(1234.5), QStringLiteral("1234,5")},
        {Value(45.0), QStringLiteral("45")},
        {Value::currency(0.25), QStringLiteral("0,25")},
        {Value(true), QStringLiteral("True")},
        {Value(false), QStringLiteral("False")},
        {Value(QDate(2008, 3, 5)), QStringLiteral("05/03/2008")},
        {Value(QDateTime(QDate(2008, 3, 5), QTime(9, 8, 7))), QStringLiteral("05/03/2008 09:08:07")},
        {Value(QTime(7, 30)), QStringLiteral("07:30:00")},
        {Value(QStringLiteral("  ALFA S/A ")), QStringLiteral("ALFA S/A")},
        {Value(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a\u00A0b\u00A0c\u00A0d")},
        {Value(QStringLiteral("x\u00A0y")), QStringLiteral("x y")},
        {Value(QString()), QString()},
    };
    for (const char* decimal : {",", "."}) {
        sys::setIniValue(QStringLiteral("intl"), QStringLiteral("sDecimal"), QString::fromLatin1(decimal));
        sys::setIniValue(QStringLiteral("intl"), QStringLiteral("sThousand"),
                         QString::fromLatin1(*decimal == ',' ? "." : ","));
        for (const Caso& c : casos) {
            const auto t = transfer::textoValor(c.v);
            ASSERT_TRUE(t.has_value());
            EXPECT_EQ(*t, c.esperado) << decimal;
        }
    }
    for (const QString& recusado : {QStringLiteral("a¬b"), QStringLiteral("π"), QStringLiteral("😀")})
        EXPECT_FALSE(transfer::textoValor(Value(recusado)).has_value()) << recusado.toStdString();
    EXPECT_EQ(transfer::textoValor(Value(QStringLiteral("€ “ok” — ß"))), QStringLiteral("€ “ok” — ß"));
    sys::setIniFile(QString());
}

TEST(TransferFormat, TokensAreParsedStrictlyByTheFieldsTypeAndSize) {
    using dao::FieldType;
    auto campo = [](FieldType t, int size = 0, const QString& nome = QStringLiteral("CAMPO")) {
        return dao::FieldDef{nome, t, size};
    };
    struct Caso {
        QString token;
        dao::FieldDef f;
        std::optional<Value> esperado;
    } casos[] = {
        {QStringLiteral("Null"), campo(FieldType::Long), Value::null()},
        {QString(), campo(FieldType::Text, 5), Value::null()},
        {QStringLiteral("-2147483648"), campo(FieldType::Long), Value(qint64(-2147483648LL))},
        {QStringLiteral("2147483648"), campo(FieldType::Long), std::nullopt},
        {QStringLiteral("32768"), campo(FieldType::Integer), std::nullopt},
        {QStringLiteral("12a"), campo(FieldType::Integer), std::nullopt},
        {QStringLiteral("1234,5"), campo(FieldType::Double), Value(1234.5)},
        {QStringLiteral("1234.5"), campo(FieldType::Double), Value(1234.5)},
        {QStringLiteral("1.234,5"), campo(FieldType::Double), std::nullopt},
        {QStringLiteral("abc"), campo(FieldType::Double), std::nullopt},
        {QStringLiteral("0,25"), campo(FieldType::Currency), Value::currency(0.25)},
        {QStringLiteral("True"), campo(FieldType::Boolean), Value(true)},
        {QStringLiteral("Sim"), campo(FieldType::Boolean), std::nullopt},
        {QStringLiteral("25/12/2007"), campo(FieldType::Date), Value(QDate(2007, 12, 25))},
        {QStringLiteral("05/03/2008 10:20:30"), campo(FieldType::Date), Value(QDate(2008, 3, 5))},
        {QStringLiteral("31/02/2008"), campo(FieldType::Date), std::nullopt},
        {QStringLiteral("07:30:00"), campo(FieldType::Date, 0, QStringLiteral("HINICIPRODT")),
         Value(QTime(7, 30))},
        {QStringLiteral("abcde"), campo(FieldType::Text, 5), Value(QStringLiteral("abcde"))},
        {QStringLiteral("abcdef"), campo(FieldType::Text, 5), std::nullopt},
        {QStringLiteral("primeira\u00A0segunda"), campo(FieldType::Memo),
         Value(QStringLiteral("primeira\r\nsegunda"))},
        {QStringLiteral("primeira\u00A0 segunda"), campo(FieldType::Memo),
         Value(QStringLiteral("primeira\r\nsegunda"))},
    };
    for (const Caso& c : casos) {
        const auto v = transfer::Valor_Campo_SQL(c.token, c.f);
        ASSERT_EQ(v.has_value(), c.esperado.has_value()) << c.token.toStdString();
        if (v) EXPECT_EQ(*v, *c.esperado) << c.token.toStdString();
    }
}

TEST(TransferFormat, ProximoCampoCutsTokensWithoutALengthLimit) {
    const QString longo(5000, QLatin1Char('x'));
    transfer::gRegistroArq = QStringLiteral("a\u00AC\u00AC") + longo + QStringLiteral("\u00ACb");
    transfer::gPosicaoArq = 0;
    QStringList tokens;
    for (int i = 0; i < 5; ++i) {
        transfer::Proximo_Campo();
        tokens << transfer::gCampoArq;
    }
    EXPECT_EQ(tokens, (QStringList{QStringLiteral("a"), QStringLiteral("Null"), longo, QStringLiteral("b"),
                                   QStringLiteral("Null")}));
    EXPECT_EQ(transfer::linhasDoArquivo(QStringLiteral("a\r\nb\rc\r\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST(TransferFormat, DamagedFilesAreRefused) {
    Banco b;
    const transfer::Definicoes defs = transfer::definicoesImportacao(*b.db);
    const int campos = int(defs[QStringLiteral("EMPRS")].fields.size());
    auto empresa = [&](const QString& nseqnc, const QString& ccgc, int extra = 0) {
        QStringList v;
        for (const dao::FieldDef& f : defs[QStringLiteral("EMPRS")].fields) {
            if (f.name == QLatin1String("NMUNCP"))
                v << QStringLiteral("7");
            else if (f.name == QLatin1String("NSEQNC"))
                v << nseqnc;
            else if (f.name == QLatin1String("CCGC"))
                v << ccgc;
            else
                v << QStringLiteral("Null");
        }
        for (int i = 0; i < extra; ++i)
            v << QStringLiteral("9");
        return QStringLiteral("[EMPRS]\r\n") + v.join(QChar(0xAC)) + QChar(0xAC) + QStringLiteral("\r\n");
    };
    const QString cnpj = QStringLiteral("11222333000181");
    struct Caso {
        const char* nome;
        QString texto;
        ArquivoLido::Veredito esperado;
    } casos[] = {
        {"aceito", empresa(QStringLiteral("1"), cnpj), ArquivoLido::Aceito},
        {"CNPJ vazio", empresa(QStringLiteral("1"), QStringLiteral("Null")), ArquivoLido::Aceito},
        {"vazio", QString(), ArquivoLido::Vazio},
        {"sem empresa", QStringLiteral("[EMPRS]\r\n[COMBS]\r\n"), ArquivoLido::Danificado},
        {"NSEQNC vazio", empresa(QString(), cnpj), ArquivoLido::Danificado},
        {"CNPJ errado", empresa(QStringLiteral("1"), QStringLiteral("11222333000182")),
         ArquivoLido::CnpjInvalido},
        {"secao desconhecida", empresa(QStringLiteral("1"), cnpj) + QStringLiteral("[RUIDO]\r\n"),
         ArquivoLido::Danificado},
        {"texto em numero", empresa(QStringLiteral("x1"), cnpj), ArquivoLido::Danificado},
        {"valor a mais", empresa(QStringLiteral("1"), cnpj, 1), ArquivoLido::Danificado},
        {"linha fora de secao", QStringLiteral("1\u00AC\r\n") + empresa(QStringLiteral("1"), cnpj),
         ArquivoLido::Danificado},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(transfer::lerArquivo(cp(c.texto), defs).veredito, c.esperado) << c.nome;

    // Fewer values than fields read as Null; every row takes the company row's NSEQNC.
    const QString curto =
        empresa(QStringLiteral("45"), cnpj) + QStringLiteral("[ENTRG]\r\n7\u00AC99\u00AC\r\n");
    const ArquivoLido a = transfer::lerArquivo(cp(curto), defs);
    ASSERT_EQ(a.veredito, ArquivoLido::Aceito);
    ASSERT_EQ(a.secoes.size(), 2);
    const QList<Value>& entrega = a.secoes[1].linhas.at(0);
    EXPECT_EQ(entrega[1], Value(45.0));
    EXPECT_TRUE(entrega.last().isNull());
    EXPECT_EQ(entrega.size(), defs[QStringLiteral("ENTRG")].fields.size());
    EXPECT_EQ(campos, defs[QStringLiteral("EMPRS")].fields.size());
}

TEST(TransferFormat, MemorialFileMatchesItsGoldenCopyThroughAnImportAndASecondExport) {
    Banco origem;
    testsupport::Memoriais db(origem.db);
    memorialCompleto(db);
    const QByteArray primeira = transfer::Conteudo_Arquivo(*origem.db, 123, 45);

    const QString golden = testsupport::sourceDir() + QStringLiteral("/tests/transfer/golden/memorial.txt");
    if (qEnvironmentVariableIsSet("VTQ_UPDATE_GOLDEN"))
        gravar(QFileInfo(golden).absolutePath(), QStringLiteral("memorial.txt"), primeira);
    EXPECT_EQ(primeira, ler(golden)) << "the first export differs from " << golden.toStdString();
    EXPECT_TRUE(primeira.contains("[COMBS]\r\n[COMBSESTCG]\r\n"));
    EXPECT_TRUE(primeira.contains("primeira\xA0segunda\xAC"));
    EXPECT_TRUE(primeira.contains("Null\xAC\r\n[EMPRSINVNT]"));

    Banco destino;
    destino.importar(primeira);
    const QByteArray segunda = transfer::Conteudo_Arquivo(*destino.db, 123, 45);
    QByteArray esperada = primeira;
    esperada.replace("15/03/2024 10:20:30", "15/03/2024"); // a date keeps no time of day
    EXPECT_EQ(segunda, esperada);
}
