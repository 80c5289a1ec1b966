// The transfer file format: names, value texts, the reader's tokens and a memorial's whole file
// against its golden copy, through an export, an import and a second export.
#include "tests/transfer/transfer_fixture.h"

#include <gtest/gtest.h>

using namespace transfertest;
using transfer::ArquivoLido;

namespace {

// Pins down, from the smallest piece to the largest, how a memorial becomes Windows-1252 text and
// back: one value written, one token parsed, one line cut, then whole files judged by the reader.
// In that text the byte 0xAC closes a value, 0xA0 stands for a line break inside one, and a table
// name in brackets opens that table's rows. The damaged files are built from the same field
// definitions the reader receives, so both agree on the order of the fields. The last two tests
// export a filled database, import the result into a second one and export again, comparing bytes
// or sizes.
const QByteArray kSep("\xAC");

// The reader takes bytes while the cases are written as Unicode, so a whole text is encoded at
// once. U+00AC and U+00A0 become the single bytes 0xAC and 0xA0, which the format depends on.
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
    // The settings are redirected to a file in the temporary directory, so that the separators
    // changed below are written there.
    sys::setIniFile(dir.filePath(QStringLiteral("win.ini")));
    // The blank cases depend on each other. A line break is written as U+00A0, with CR LF counting
    // as one break, so a U+00A0 already in the value must become a plain space or it would come
    // back as a break. Text is trimmed at both ends, and whatever is left empty is written as
    // Null.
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
        {Value(QString()), QStringLiteral("Null")},
        {Value(QStringLiteral(" \u00A0 ")), QStringLiteral("Null")},
        // Blanks of any kind: a line break, a tab.
        {Value(QStringLiteral("\r\n")), QStringLiteral("Null")},
        {Value(QStringLiteral(" \t\r\n ")), QStringLiteral("Null")},
    };
    // Both decimal separators run over the same cases, each with the other character as thousands
    // separator. The expected texts do not change between the rounds: 1234.5 is 1234,5 in both,
    // with no thousands mark.
    for (const char* decimal : {",", "."}) {
        sys::setIniValue(QStringLiteral("intl"), QStringLiteral("sDecimal"), QString::fromLatin1(decimal));
        sys::setIniValue(QStringLiteral("intl"), QStringLiteral("sThousand"),
                         QString::fromLatin1(*decimal == ',' ? "." : ","));
        for (const Caso& c : casos) {
            const auto t = transfer::textoValor(c.v);
            // Stops the test here, since the next line dereferences the optional.
            ASSERT_TRUE(t.has_value());
            EXPECT_EQ(*t, c.esperado) << decimal;
        }
    }
    // No text is returned for a value that the file could not carry: the first holds the separator
    // itself, the next two have no code in Windows-1252, and the last two hold control characters.
    // QStringLiteral keeps the embedded NUL, so that case really is three characters long.
    for (const QString& recusado : {QStringLiteral("a¬b"), QStringLiteral("π"), QStringLiteral("😀"),
                                    QStringLiteral("a\u0000b"), QStringLiteral("a\u001Bb")})
        EXPECT_FALSE(transfer::textoValor(Value(recusado)).has_value()) << recusado.toStdString();
    // These characters lie outside Latin-1, except the last, but Windows-1252 has a code for each
    // of them. An encoder limited to Latin-1 would fail here.
    EXPECT_EQ(transfer::textoValor(Value(QStringLiteral("€ “ok” — ß"))), QStringLiteral("€ “ok” — ß"));
    // Lets go of the temporary ini path before the directory is deleted at the end of the scope.
    sys::setIniFile(QString());
}

TEST(TransferFormat, TokensAreParsedStrictlyByTheFieldsTypeAndSize) {
    using dao::FieldType;
    // The size matters to the text cases, where it is the longest length accepted. The name
    // matters too: a Date field called HINICIPRODT gives a time of day, while the same type under
    // the default name gives a date.
    auto campo = [](FieldType t, int size = 0, const QString& nome = QStringLiteral("CAMPO")) {
        return dao::FieldDef{nome, t, size};
    };
    // The limits are tested at their edges: 2147483648 is one more than a 32-bit integer holds,
    // 32768 one more than a 16-bit one, and six characters one more than a text of size 5. A
    // decimal comma or point is accepted, but not a thousands mark. In a memo, U+00A0 becomes CR
    // LF and a space right after it is dropped, while a bare CR or LF stays as it is.
    struct Caso {
        QString token;
        dao::FieldDef f;
        // Two outcomes must not be confused: nullopt means the token is refused, whereas an
        // optional holding Value::null() means it was accepted as an empty value.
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
        {QStringLiteral("a\rb\nc"), campo(FieldType::Memo), Value(QStringLiteral("a\rb\nc"))},
        {QStringLiteral("a\tb"), campo(FieldType::Memo), std::nullopt},
        {QStringLiteral("a\u0000b"), campo(FieldType::Text, 5), std::nullopt},
        {QStringLiteral("a\u0007b"), campo(FieldType::Memo), std::nullopt},
        {QStringLiteral("a\u0081b"), campo(FieldType::Memo), std::nullopt},
    };
    for (const Caso& c : casos) {
        const auto v = transfer::Valor_Campo_SQL(c.token, c.f);
        // Comparing has_value first, and stopping on a difference, makes it certain that both
        // optionals hold a value when they are dereferenced below.
        ASSERT_EQ(v.has_value(), c.esperado.has_value()) << c.token.toStdString();
        if (v) {
            EXPECT_EQ(*v, *c.esperado) << c.token.toStdString();
        }
    }
}

// Proximo_Campo takes no arguments: it reads the line in gRegistroArq from gPosicaoArq on, leaves
// the token in gCampoArq and moves the position forward. The line and the position must therefore
// be set together before the first call.
TEST(TransferFormat, ProximoCampoCutsTokensWithoutALengthLimit) {
    const QString longo(5000, QLatin1Char('x'));
    transfer::gRegistroArq = QStringLiteral("a\u00AC\u00AC") + longo + QStringLiteral("\u00ACb");
    transfer::gPosicaoArq = 0;
    QStringList tokens;
    // Five calls for a line of four values. The empty second value reads as Null, the fourth is
    // ended by the end of the line instead of a separator, and the fifth call, past the end, gives
    // Null again.
    for (int i = 0; i < 5; ++i) {
        transfer::Proximo_Campo();
        tokens << transfer::gCampoArq;
    }
    EXPECT_EQ(tokens, (QStringList{QStringLiteral("a"), QStringLiteral("Null"), longo, QStringLiteral("b"),
                                   QStringLiteral("Null")}));
    // CR LF and a lone CR both end a line, and the last line end adds no empty line after it. A
    // lone LF is no line end: the case of an LF in the company name below needs it to stay inside
    // the value.
    EXPECT_EQ(transfer::linhasDoArquivo(QStringLiteral("a\r\nb\rc\r\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

// Builds one acceptable file out of small row builders, then varies a single thing per case. A
// case proves something only while the rest of its file is acceptable, so a new rule on any of
// these tables must first be met by the builders.
TEST(TransferFormat, DamagedFilesAreRefused) {
    Banco b;
    const transfer::Definicoes defs = transfer::definicoesImportacao(*b.db);
    // A row line of the table: the values named, Null in every other field, and `extra` values
    // beyond the fields.
    auto linha = [&](const QString& tabela, const QMap<QString, QString>& valores, int extra = 0) {
        QStringList v;
        // The definition drives the loop, so values land in field order however the map is filled.
        // A name that is not a field of the table is dropped without a failure, and its value
        // never reaches the file.
        for (const dao::FieldDef& f : defs[tabela].fields)
            v << valores.value(f.name, QStringLiteral("Null"));
        for (int i = 0; i < extra; ++i)
            v << QStringLiteral("9");
        // The join puts separators only between values; the one added after it closes the last
        // value, which the reader requires at the end of a row.
        return v.join(QChar(0xAC)) + QChar(0xAC) + QStringLiteral("\r\n");
    };
    // The company row with the values its windows never leave empty.
    auto empresa = [&](const QString& nseqnc, const QString& ccgc, const QString& razao = QString(),
                       int extra = 0) {
        return linha(QStringLiteral("EMPRS"),
                     {{QStringLiteral("NMUNCP"), QStringLiteral("7")},
                      {QStringLiteral("NSEQNC"), nseqnc},
                      {QStringLiteral("CCGC"), ccgc},
                      {QStringLiteral("DRAZAOSOCIL"), razao},
                      {QStringLiteral("CCEP"), QStringLiteral("0")},
                      {QStringLiteral("CIBGE"), QStringLiteral("2511000001")},
                      {QStringLiteral("DATIVD"), QStringLiteral("Atividade")},
                      {QStringLiteral("ACADST"), QStringLiteral("15/03/2024")},
                      {QStringLiteral("QUTMN"), QStringLiteral("0")},
                      {QStringLiteral("QUTME"), QStringLiteral("0")},
                      {QStringLiteral("IFUSO"), QStringLiteral("0")},
                      {QStringLiteral("SMICROEMPRS"), QStringLiteral("N")}},
                     extra);
    };
    // The memorial's inventory and questionnaire rows, every one of their required values 0 or no.
    auto mestre = [&](const QString& tabela) {
        QMap<QString, QString> valores{{QStringLiteral("NMUNCP"), QStringLiteral("7")},
                                       {QStringLiteral("NSEQNC"), QStringLiteral("1")},
                                       {QStringLiteral("AINFRM"), QStringLiteral("15/03/2024")}};
        // The renewal of a new establishment, whose number the request window does not check.
        if (tabela == QLatin1String("EMPRSQUEST")) {
            valores.insert(QStringLiteral("NESTBLNOVO"), QStringLiteral("1"));
            valores.insert(QStringLiteral("DOBJTO"), QStringLiteral("RENOVAÇÃO"));
        }
        // The registration's answer on the sanitary sewage, as it writes it for its staff: estimated,
        // to the public network.
        if (tabela == QLatin1String("AGUA"))
            valores.insert({{QStringLiteral("NPROCS"), QStringLiteral("999901")},
                            {QStringLiteral("QVAZAO"), QStringLiteral("0,7")},
                            {QStringLiteral("IMETDOVAZAO"), QStringLiteral("E")},
                            {QStringLiteral("NDISPSFINAL"), QStringLiteral("81")},
                            {QStringLiteral("QVAZAOLANCM"), QStringLiteral("0,7")}});
        // Fills only what was not set above, so the specific values win over the zeros. The
        // entries of obrigatorios are positions in the table's field list, not names.
        for (int i : defs[tabela].obrigatorios)
            if (!valores.contains(defs[tabela].fields[i].name))
                valores.insert(defs[tabela].fields[i].name, QStringLiteral("0"));
        // Adds the fields that only a rule makes compulsory. A Boolean needs its own text, because
        // the value parser knows True and False there; the other types take 0.
        for (const transfer::RegraCampo& r : defs[tabela].regras) {
            const dao::FieldDef& f = defs[tabela].fields[r.campo];
            if (r.regra.obrigatorio && !valores.contains(f.name))
                valores.insert(f.name, f.type == dao::FieldType::Boolean ? QStringLiteral("False")
                                                                         : QStringLiteral("0"));
        }
        return linha(tabela, valores);
    };
    // Every section, in the export's order, each followed by the given row lines of its table;
    // the inventory and questionnaire rows always.
    using Linhas = QList<std::pair<QString, QString>>;
    auto arquivo = [&](const Linhas& linhas) {
        QString t;
        for (const QString& tabela : transfer::tabelas()) {
            if (!defs.contains(tabela)) continue;
            t += QLatin1Char('[') + tabela + QStringLiteral("]\r\n");
            if (tabela == QLatin1String("EMPRSINVNT") || tabela == QLatin1String("EMPRSQUEST") ||
                tabela == QLatin1String("AGUA"))
                t += mestre(tabela);
            // Rows are matched to their section by table name, so the order of the list counts
            // only among rows of one table. Repeated pairs are kept, which the duplicate row case
            // needs.
            for (const auto& [de, l] : linhas)
                if (de == tabela) t += l;
        }
        return t;
    };
    // The last two digits are check digits computed from the first twelve. The weighted sums are
    // 102 and 120, leaving 3 and 10 when divided by 11, and 11 minus those gives 8 and 1. The
    // wrong number in the cases ends in 82 instead.
    const QString cnpj = QStringLiteral("11222333000181");
    const QString emprs = QStringLiteral("EMPRS"), combs = QStringLiteral("COMBS"),
                  estcg = QStringLiteral("COMBSESTCG");
    const std::pair<QString, QString> comEmpresa{emprs, empresa(QStringLiteral("1"), cnpj)};
    // A fuel of the company, and one of its tanks.
    auto combustivel = [&](const QString& nmuncp, const QString& nseqnc, const QString& ainfrm) {
        // The three key values are parameters so that a case can tie the fuel to another memorial:
        // sequence 2 or municipality 8 in place of the 1 and 7 used by the other rows.
        return std::pair<QString, QString>{
            combs, linha(combs, {{QStringLiteral("NMUNCP"), nmuncp},
                                 {QStringLiteral("NSEQNC"), nseqnc},
                                 {QStringLiteral("AINFRM"), ainfrm},
                                 {QStringLiteral("NCOMBS"), QStringLiteral("1")},
                                 {QStringLiteral("NCOMBSIDENT"), QStringLiteral("1")},
                                 {QStringLiteral("QCOMBS"), QStringLiteral("100")},
                                 {QStringLiteral("CUNIDDMEDDA"), QStringLiteral("1202")}})};
    };
    const auto fuel = combustivel(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("15/03/2024"));
    // Its first five values repeat the key of the fuel above. The tank is accepted only together
    // with that fuel; without it, it is the case of the missing master row.
    const std::pair<QString, QString> tanque{
        estcg, linha(estcg, {{QStringLiteral("NMUNCP"), QStringLiteral("7")},
                             {QStringLiteral("NSEQNC"), QStringLiteral("1")},
                             {QStringLiteral("AINFRM"), QStringLiteral("15/03/2024")},
                             {QStringLiteral("NCOMBS"), QStringLiteral("1")},
                             {QStringLiteral("NCOMBSIDENT"), QStringLiteral("1")},
                             {QStringLiteral("CESTCG"), QStringLiteral("1")},
                             {QStringLiteral("CESTCGIDENT"), QStringLiteral("1")},
                             {QStringLiteral("QCAPCDNOMNL"), QStringLiteral("1000")},
                             {QStringLiteral("CUNIDDMEDDA"), QStringLiteral("1202")},
                             {QStringLiteral("IPOSCAESTCG"), QStringLiteral("A")}})};
    const std::pair<QString, QString> sugestao{
        QStringLiteral("SUGESTOES"),
        linha(QStringLiteral("SUGESTOES"), {{QStringLiteral("NMUNCP"), QStringLiteral("7")},
                                            {QStringLiteral("NSEQNC"), QStringLiteral("1")},
                                            {QStringLiteral("SUGESTAO"), QStringLiteral("Ótimo")},
                                            {QStringLiteral("COD"), QStringLiteral("0")}})};
    const QString inteiro = arquivo({comEmpresa, fuel, tanque, sugestao});
    QString semFim = inteiro;
    // Takes off just the final CR LF, leaving everything before it whole.
    semFim.chop(2);
    QString semSecao = inteiro;
    // The section has no rows in this file, so removing its heading leaves no row behind under the
    // wrong table.
    semSecao.remove(QStringLiteral("[ENTRG]\r\n"));
    QString semSeparador = arquivo({comEmpresa});
    // Finds the end of the company row by its last value, which the builder leaves Null, and by
    // the heading that follows. If either changed, nothing would be replaced and the text would
    // stay acceptable.
    semSeparador.replace(QStringLiteral("Null\u00AC\r\n[EMPRSINVNT]"),
                         QStringLiteral("Null\r\n[EMPRSINVNT]"));
    // The two refusals differ in kind. Danificado covers the structure, the value types and the
    // keys, which no user could have typed; NaoAceito covers a well-formed value that the box of
    // its window would turn down, such as a wrong check digit.
    struct Caso {
        const char* nome;
        QString texto;
        ArquivoLido::Veredito esperado;
    } casos[] = {
        {"aceito", inteiro, ArquivoLido::Aceito},
        {"CNPJ vazio", arquivo({{emprs, empresa(QStringLiteral("1"), QStringLiteral("Null"))}}),
         ArquivoLido::Aceito},
        // A line break, a tab or another control character in the company's name, a one-line box:
        // refused by the box, in the window's words.
        {"LF num texto", arquivo({{emprs, empresa(QStringLiteral("1"), cnpj, QStringLiteral("A\nB"))}}),
         ArquivoLido::NaoAceito},
        {"TAB num texto", arquivo({{emprs, empresa(QStringLiteral("1"), cnpj, QStringLiteral("A\tB"))}}),
         ArquivoLido::NaoAceito},
        {"vazio", QString(), ArquivoLido::Vazio},
        {"sem empresa", arquivo({}), ArquivoLido::Danificado},
        {"NSEQNC vazio", arquivo({{emprs, empresa(QString(), cnpj)}}), ArquivoLido::Danificado},
        // Refused by the CNPJ's box, in the window's words.
        {"CNPJ errado", arquivo({{emprs, empresa(QStringLiteral("1"), QStringLiteral("11222333000182"))}}),
         ArquivoLido::NaoAceito},
        {"secao desconhecida", inteiro + QStringLiteral("[RUIDO]\r\n"), ArquivoLido::Danificado},
        {"texto em numero", arquivo({{emprs, empresa(QStringLiteral("x1"), cnpj)}}), ArquivoLido::Danificado},
        {"valor a mais", arquivo({{emprs, empresa(QStringLiteral("1"), cnpj, QString(), 1)}}),
         ArquivoLido::Danificado},
        {"linha fora de secao", QStringLiteral("1\u00AC\r\n") + inteiro, ArquivoLido::Danificado},
        // Cut short: inside the last row line, or just before its line end.
        {"cortado", inteiro.left(inteiro.size() - 9), ArquivoLido::Danificado},
        {"sem fim de linha", semFim, ArquivoLido::Danificado},
        {"linha sem separador final", semSeparador, ArquivoLido::Danificado},
        {"sem uma secao", semSecao, ArquivoLido::Danificado},
        {"NUL num texto", arquivo({{emprs, empresa(QStringLiteral("1"), cnpj, QStringLiteral("AB\u0000C"))}}),
         ArquivoLido::NaoAceito},
        {"controle num texto",
         arquivo({{emprs, empresa(QStringLiteral("1"), cnpj, QStringLiteral("AB\u001BC"))}}),
         ArquivoLido::NaoAceito},
        // Rows the inserts would refuse.
        {"linha repetida", arquivo({comEmpresa, fuel, fuel}), ArquivoLido::Danificado},
        {"de outra sequência",
         arquivo({comEmpresa, fuel,
                  combustivel(QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("15/03/2024"))}),
         ArquivoLido::Danificado},
        {"sem registro mestre", arquivo({comEmpresa, tanque}), ArquivoLido::Danificado},
        {"mestre de outro memorial",
         arquivo({comEmpresa,
                  combustivel(QStringLiteral("8"), QStringLiteral("1"), QStringLiteral("15/03/2024"))}),
         ArquivoLido::Danificado},
        {"obrigatorio vazio", arquivo({comEmpresa, {combs, QStringLiteral("7\u00AC1\u00AC\r\n")}}),
         ArquivoLido::Danificado},
    };
    for (const Caso& c : casos) {
        const ArquivoLido a = transfer::lerArquivo(cp(c.texto), defs);
        // The table and field reported by the reader are printed with the case name, since the
        // verdict alone does not tell which rule refused the file.
        EXPECT_EQ(a.veredito, c.esperado)
            << c.nome << ": " << a.tabela.toStdString() << " " << a.campo.toStdString();
    }

    // Fewer values than fields read as Null.
    const QString curto =
        arquivo({{emprs, empresa(QStringLiteral("1"), cnpj)},
                 {QStringLiteral("RESDU"),
                  QStringLiteral("7\u00AC1\u00AC15/03/2024\u00ACA001\u00AC1\u00AC2,5\u00AC2\u00AC"
                                 "S\u00AC2103\u00ACI/O\u00ACRefeit\u00F3rio\u00AC\r\n")},
                 {QStringLiteral("RESDUDESTN"),
                  QStringLiteral("7\u00AC1\u00AC15/03/2024\u00ACA001\u00AC1\u00ACM01\u00ACAterro\u00AC"
                                 "2,5\u00AC2103\u00ACE\u00AC\r\n")}});
    const ArquivoLido a = transfer::lerArquivo(cp(curto), defs);
    ASSERT_EQ(a.veredito, ArquivoLido::Aceito) << a.tabela.toStdString() << " " << a.campo.toStdString();
    const auto residuo = std::find_if(a.secoes.cbegin(), a.secoes.cend(), [](const transfer::Secao& s) {
        return s.tabela == QLatin1String("RESDU");
    });
    // The iterator is dereferenced next, so a missing section must end the test here.
    ASSERT_NE(residuo, a.secoes.cend());
    ASSERT_EQ(residuo->linhas.size(), 1);
    const QList<Value>& linhaResiduo = residuo->linhas.at(0);
    EXPECT_EQ(linhaResiduo[1], Value(1.0));
    // The row in the file has eleven values and the eleventh is text. A Null in last place
    // therefore shows that the reader filled up the row to the full number of fields.
    EXPECT_TRUE(linhaResiduo.last().isNull());
    EXPECT_EQ(linhaResiduo.size(), defs[QStringLiteral("RESDU")].fields.size());
}

TEST(TransferFormat, MemorialFileMatchesItsGoldenCopyThroughAnImportAndASecondExport) {
    Banco origem;
    testsupport::Memoriais db(origem.db);
    memorialCompleto(db);
    const QByteArray primeira = transfer::Conteudo_Arquivo(*origem.db, 123, 45);

    const QString golden = testsupport::sourceDir() + QStringLiteral("/tests/transfer/golden/memorial.txt");
    // With the variable set, the golden copy is rewritten from this same export before it is read,
    // so the comparison below then has nothing to catch. Any change must be judged in the golden
    // file itself.
    if (qEnvironmentVariableIsSet("VTQ_UPDATE_GOLDEN"))
        gravar(QFileInfo(golden).absolutePath(), QStringLiteral("memorial.txt"), primeira);
    EXPECT_EQ(primeira, ler(golden)) << "the first export differs from " << golden.toStdString();
    // Tables without rows still get their headings, as the reader refuses a file that lacks a
    // section.
    EXPECT_TRUE(primeira.contains("[COMBS]\r\n[COMBSESTCG]\r\n"));
    EXPECT_TRUE(primeira.contains("primeira\xA0segunda\xAC"));
    EXPECT_TRUE(primeira.contains("Null\xAC\r\n[EMPRSINVNT]"));

    Banco destino;
    destino.importar(primeira);
    const QByteArray segunda = transfer::Conteudo_Arquivo(*destino.db, 123, 45);
    // The expected text starts as the first export and receives only the changes that an import is
    // allowed to make. Any other difference between the two exports, even of one byte, fails the
    // test.
    QByteArray esperada = primeira;
    esperada.replace("15/03/2024 10:20:30", "15/03/2024"); // a date keeps no time of day
    // The file says complete, but its questionnaire asks for fuels and stacks it lacks: the import
    // marks it incomplete.
    esperada.replace("\xAC" "1\xAC" "Null\xAC\r\n[EMPRSINVNT]", "\xAC" "0\xAC" "Null\xAC\r\n[EMPRSINVNT]");
    EXPECT_EQ(segunda, esperada);
}

namespace {

// A file the import takes is written again by the export within the import's limit. A memorial's
// file as large as the import takes comes back from an import and a second export no larger. A
// file written the way the format allows but the export never writes (each Null an empty value)
// is smaller than the export writes the same memorial: the import takes it only when it can be
// exported again within the limit.
TEST(TransferFormat, AFileTheImportTakesIsExportedAgainWithinItsLimit) {
    const qint64 limite = transfer::kLimiteArquivo;
    Banco origem;
    testsupport::Memoriais db(origem.db);
    memorialCompleto(db);
    // Solid wastes enough for a file of some megabytes; the origin of one of them (a memo, which no
    // rule bounds, unlike the suggestion) fills it up to the size asked.
    db.exec("DELETE FROM RESDU", {});
    db.exec("DELETE FROM RESDUDESTN", {});
    // The quotient and remainder by 999 give each row its own code and number, with the number
    // kept between 1 and 999. Row 1 is A000 with 2, row 999 is A001 with 1, and row 15000 is A015
    // with 16.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 15000) "
            "INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, ICLASSRESDU, CESTDOFISCO, "
            "CUNIDDMEDDA, KRESDUORIGN) SELECT 123, 45, '2024-03-15', "
            "printf('A%03d', i / 999), i % 999 + 1, 2.5, 2, 'S', 2103, 'Produção' FROM n",
            {});
    // Each with its destination, as the waste window stores it.
    db.exec("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, QRESDU, "
            "CUNIDDMEDDA, ISITCA) SELECT NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, 'M01', 'Aterro', QRESDU, "
            "2103, 'E' FROM RESDU",
            {});
    // The word takes eight bytes in Windows-1252, one per letter, accents included. Taking it off
    // leaves the size of the file without the one origin text that is replaced below.
    const qint64 semSugestao = transfer::Conteudo_Arquivo(*origem.db, 123, 45).size() - 8; // "Produção"
    ASSERT_LT(semSugestao, limite - 1000);
    // Returns an export of exactly the size asked, by replacing the origin of a single waste. It
    // can be called again, because each call overwrites the text of the one before.
    const auto arquivoDe = [&](qint64 tamanho) {
        QString sugestao;
        const QString linha = QStringLiteral("Sugestão: ação, pão e café.\r\n"); // CR LF is one byte
        // The loop counts characters, but a line of 29 takes only 28 bytes in the file, so it
        // stops short and the padding makes up the rest. For 100 bytes, three lines fit (87
        // characters, 84 bytes) and 16 letters follow. The text thus ends in a letter, out of
        // reach of the trimming on export.
        while (sugestao.size() + linha.size() <= tamanho - semSugestao)
            sugestao += linha;
        sugestao += QString(int(tamanho - semSugestao - (sugestao.size() - sugestao.count(QLatin1Char('\n')))),
                            QLatin1Char('x'));
        // The key of row 1 in the insert above, so one row is changed.
        db.exec("UPDATE RESDU SET KRESDUORIGN=? WHERE NRESDUIDENT=2 AND CRESDU='A000'", {sugestao});
        return transfer::Conteudo_Arquivo(*origem.db, 123, 45);
    };

    const QByteArray primeira = arquivoDe(limite);
    // Confirms the size arithmetic and sets up the edge case: a file of exactly the limit must
    // still be imported.
    ASSERT_EQ(primeira.size(), limite);
    Banco destino;
    destino.importar(primeira);
    EXPECT_LE(transfer::Conteudo_Arquivo(*destino.db, 123, 45).size(), limite);

    // A memorial whose file is larger than the limit, written smaller.
    QByteArray curta = arquivoDe(limite + 100000);
    // Neighbouring Nulls share a separator and a replacement does not look back at it, so one pass
    // skips every second one: of three in a row it empties the first and the third. The second
    // pass takes those left over.
    curta.replace("\xAC" "Null\xAC", "\xAC\xAC");
    curta.replace("\xAC" "Null\xAC", "\xAC\xAC");
    // The bytes handed in must be within the limit, so that the verdict below can come only from
    // the size of the file as the export would write it.
    ASSERT_LE(curta.size(), limite);
    const transfer::Definicoes defs = transfer::definicoesImportacao(*destino.db);
    const ArquivoLido a = transfer::lerArquivo(curta, defs);
    EXPECT_EQ(a.veredito, ArquivoLido::GrandeDemais);
    // The reader reports the size of the future export, not of the bytes it was given. The nine
    // bytes less are the space and the eight characters of 10:20:30.
    EXPECT_EQ(a.tamanho, limite + 100000 - 9); // the date of the company row keeps no time of day
    // Runs only if the verdict expected above was not given, as that check does not stop the test.
    // It then shows whether the accepted file really grows past the limit when exported again.
    if (a.veredito == ArquivoLido::Aceito) {
        Banco outro;
        outro.importar(curta);
        EXPECT_LE(transfer::Conteudo_Arquivo(*outro.db, 123, 45).size(), limite)
            << "a file of " << curta.size() << " bytes was taken";
    }
}

} // namespace
