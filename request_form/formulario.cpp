/*
 * Puts the request form of one memorial on a drawing target. Solicitacaode reads the rows into a
 * DadosFormulario, starts the target, and has static tables of steps, in millimetres, played onto
 * it. For each step desenhar sets position, font and colour on the target and then calls Print or
 * Line. Apart from the object and the micro-enterprise mark, the memorial's values are drawn after
 * the fixed layout, each under a condition looked up by name. All reading is done before the
 * target starts, so a missing row raises with no print document open.
 */
#include "request_form/formulario.h"

#include "platform/runtime.h"

#include <vector>

namespace request_form {

namespace {

// One drawing step: position from the form's origin (the margins are added unless semMargem),
// effective font ("16B", "8I", "8BI", "10"; "" for boxes and lines, which keep the state), grey
// or black text, and what is drawn.
enum class Tipo { Texto, Caixa, Valor };
// The two pointers are kept, not copied, so they must point to string literals or to something
// else that lives as long as the static tables. texto is null for a box, and desenhar returns
// before it would be read.
struct Etapa {
    double x, y;
    const char* fonte;
    Tipo tipo;
    const char* texto; // the text, or the name of a form value
    double w = 0, h = 0;
    bool cinza = false;
    bool semMargem = false;
};

// The tables count from the form's own corner: a rule from x 0 with width 188 runs from 14 to 202
// mm on the target.
constexpr double kMargemX = 14;
constexpr double kMargemY = 5;

// Black text with the top-left corner of its cell at x, y, before the margins are added.
Etapa T(double x, double y, const char* fonte, const char* texto) {
    return {x, y, fonte, Tipo::Texto, texto};
}
// Same as T but in grey, used for captions such as the process number and for the stamp text.
Etapa G(double x, double y, const char* fonte, const char* texto) {
    Etapa e = T(x, y, fonte, texto);
    e.cinza = true;
    return e;
}
// With both sizes set it is an outline, such as the 3 by 3 tick squares. A height of 0 makes a
// horizontal rule and a width of 0 a vertical one.
Etapa B(double x, double y, double w, double h) {
    return {x, y, "", Tipo::Caixa, nullptr, w, h};
}
// Holds the name of a value, not the value, because the tables are built once and serve every
// memorial. The name is resolved by valor, except "marcaMicro", which desenhar handles itself.
Etapa V(double x, double y, const char* fonte, const char* valor) {
    return {x, y, fonte, Tipo::Valor, valor};
}

// Header and enterprise identification.
const std::vector<Etapa>& cabecalho() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The lambda is there because one step is changed after the list is made.
    static const std::vector<Etapa> etapas = [] {
        std::vector<Etapa> e = {
            T(151, 4, "8B", "USO KESTRO"),
            T(1, 2, "16B", "KESTRO"),
            T(26, 2, "16B", "08"),
            T(60, 2, "16B", "Solicitação de"),
            G(133, 2, "8I", "Número SD"),
            G(157, 2, "8I", "Data de Entrada"),
            T(26, 11, "8I", "Objeto(Código)"),
            V(60, 14, "12B", "objeto"),
            G(153, 11, "8I", "Processo N.º"),
            G(153, 24, "8I", "Código Parecer Técnico"),
            T(2, 21, "8B", "FINALIDADE"),
            T(2, 40, "8B", "IDENTIFICAÇÃO DO EMPREENDIMENTO"),
            T(2, 43, "8I", "Nome"),
            T(149, 43, "8I", "Cadastro na KESTRO"),
            T(2, 51, "8I", "Logradouro"),
            T(119, 51, "8I", "Número"),
            T(149, 51, "8I", "Complemento"),
            T(2, 58, "8I", "Bairro"),
            T(67, 58, "8I", "CEP"),
            T(97, 58, "8I", "Município"),
            T(149, 58, "8I", "Fone"),
            T(2, 66, "8I", "Porte do Empreendimento"),
            T(2, 69, "8", "O Empreendimento é classificado como Micro Empresa ou Empresa de Pequeno Porte - EPP ?"),
            B(130, 69, 3, 3),
            T(134, 69, "8B", "Sim"),
            B(145, 69, 3, 3),
            T(149, 69, "8B", "Não"),
            V(0, 69, "10B", "marcaMicro"),
        };
        // This relies on "USO KESTRO" being the first entry; a step put before it would lose its
        // margin instead. Only the top margin is dropped: the text lands at x 165, y 4.
        e.front().semMargem = true; // "USO KESTRO" stands 4 mm from the target's top edge
        return e;
    }();
    return etapas;
}

// Responsible, authorization, inspection and declaration, deadline notice, and the horizontal
// rules and purpose boxes.
const std::vector<Etapa>& meio() {
    // Each X in preenchimentos repeats the corner of a purpose box in this table, for example (43,
    // 34) for the box of "Reforma ou Modificação". Moving a box means moving its mark as well.
    static const std::vector<Etapa> etapas = {
        T(2, 73, "8B", "IDENTIFICAÇÃO DO RESPONSÁVEL PELO EMPREENDIMENTO"),
        T(2, 77, "8I", "Nome"),
        T(2, 84, "8I", "E-Mail"),
        T(64, 84, "8I", "RG"),
        T(126, 84, "8I", "Fone"),
        T(2, 91, "8B", "AUTORIZAÇÃO"),
        T(25, 91, "8", "(Funcionário do Empreendimento)"),
        T(2, 94, "8I", "Nome"),
        T(150, 94, "8I", "RG"),
        T(2, 102, "8I", "Cargo"),
        T(75, 102, "8I", "E-Mail"),
        T(150, 102, "8I", "Fone"),
        T(2, 111, "10", "Autorizo a pessoa acima a representar-me perante a KESTRO, para fins de"),
        T(2, 115, "10", "obtenção do solicitado."),
        T(130, 116, "10I", "Deverá ser apresentado à KESTRO o"),
        T(130, 120, "10I", "original do documento de identidade"),
        T(130, 124, "10I", "do responsável pela firma ou cópia"),
        T(130, 128, "10I", "autenticada."),
        T(8, 133, "8I", "Assinatura do Representante"),
        T(76, 133, "8I", "Assinatura do Responsável"),
        T(2, 138, "8B", "VISTORIA"),
        T(16, 138, "8", "(só para Licença de Operação)"),
        T(96, 138, "8BI", "DECLARAÇÂO"),
        T(96, 145, "10", "Declaramos, sob as penas da lei, que as informações"),
        T(96, 149, "10", "aqui contidas são expressão da verdade."),
        T(2, 150, "10", "Solicito a realização a partir de"),
        T(76, 150, "10", ", quando o"),
        T(2, 154, "10", "empreendimento estará em condições de ser vistoriado."),
        T(104, 159, "10", "/"),
        T(114, 159, "10", "/"),
        T(136, 163, "8I", "Assinatura do Responsável"),
        T(34, 200, "9I",
          "No caso da KESTRO necessitar de dados complementares, a decisão ocorrerá até                dias após o"),
        T(34, 204, "9I",
          "recebimento do solicitado. A não apresentação dos dados no prazo estipulado implicará no arquivamento"),
        T(34, 208, "9I", "do processo."),
        B(153, 203, 12, 0),
        B(25, 10, 163, 0),
        B(0, 20, 188, 0),
        B(2, 26, 3, 3),
        T(6, 26, "7", "Novo Estabelecimento (21)"),
        B(2, 34, 3, 3),
        T(6, 34, "7", "Novos Equipamentos (25)"),
        B(43, 26, 3, 3),
        T(47, 26, "7", "Edifício Existente (22)"),
        B(43, 34, 3, 3),
        T(47, 34, "7", "Reforma ou Modificação (24)"),
        B(88, 26, 3, 3),
        T(92, 26, "7", "Ampliação (23)"),
        B(88, 34, 3, 3),
        T(92, 34, "7", "Transporte de Lodo (26)"),
        B(126, 26, 3, 3),
        T(130, 26, "7", "Renovação (10)"),
        B(0, 39, 188, 0),
        B(0, 51, 188, 0),
        B(0, 58, 188, 0),
        B(0, 65, 188, 0),
        B(0, 73, 188, 0),
        B(0, 84, 188, 0),
        B(0, 91, 188, 0),
        B(0, 102, 188, 0),
        B(0, 110, 188, 0),
        B(2, 133, 60, 0),
        B(68, 133, 60, 0),
        B(0, 137, 188, 0),
        B(55, 153, 20, 0),
        B(96, 163, 8, 0),
        B(106, 163, 8, 0),
        B(116, 163, 8, 0),
        B(127, 163, 57, 0),
        B(0, 167, 188, 0),
        B(48, 192, 138, 0),
    };
    return etapas;
}

// The agency-use blocks and the vertical rules of the whole form.
const std::vector<Etapa>& usoDaAgencia() {
    // The single steps are listed first; the repeated rows and the vertical rules are then
    // appended by loops.
    static const std::vector<Etapa> etapas = [] {
        std::vector<Etapa> e = {
            T(22, 171, "16B", "OS CAMPOS ABAIXO SÃO DE USO DA KESTRO"),
            T(2, 179, "8B", "VERIFICAÇÃO DA DOCUMENTAÇÃO E PRAZO PARA DECISÃO"),
            B(2, 184, 3, 3),
            T(6, 184, "8", "Completa"),
            B(48, 184, 3, 3),
            B(2, 193, 3, 3),
            T(6, 193, "8", "Sujeito a Complementação"),
            T(2, 198, "8BI", "Decisão até"),
            B(0, 198, 188, 0),
            B(4, 211, 8, 0),
            T(12, 208, "8", "/"),
            B(13, 211, 8, 0),
            T(21, 208, "8", "/"),
            B(22, 211, 8, 0),
            B(0, 215, 188, 0),
            T(2, 217, "8B", "RECEBIMENTO"),
            T(62, 217, "8B", "RETIRADA DA DOCUMENTAÇÃO "),
            T(108, 217, "8", "(Apresentar 2ª via desta Solicitação)"),
        };
        // Withdrawal list: seven rows at a pitch of 6 mm; five with a label.
        const char* rotulos[] = {"Lic. Prévia N.º", "Lic. Inst. N.º", "Lic. Oper. N.º", "Parecer Téc. N.º",
                                 "Vias de Plantas"};
        // The squares stand at y 223, 229 and so on to 259. rotulos has five entries, so the test
        // on k also keeps the index inside the array.
        for (int k = 0; k < 7; ++k) {
            e.push_back(B(62, 223 + 6 * k, 3, 3));
            if (k < 5) e.push_back(T(66, 223 + 6 * k, "8I", rotulos[k]));
        }
        e.push_back(B(2, 246, 56, 0));
        e.push_back(T(16, 247, "8I", "Rubrica do Funcionário"));
        // The writing rules lie 3 mm below the top of the row, level with the foot of its square.
        // They begin at x 90 after a label and at 66 where there is none, and both kinds end at
        // 116.
        for (int k = 0; k < 5; ++k) e.push_back(B(90, 226 + 6 * k, 26, 0));
        for (int k = 5; k < 7; ++k) e.push_back(B(66, 226 + 6 * k, 50, 0));
        // Date and signature cells; their slashes are italic, as the labels before them.
        for (int k = 0; k < 7; ++k) {
            // Three cells of 5 mm for day, month and year, at x 120, 126 and 132, with a slash
            // starting where each of the first two ends.
            e.push_back(B(120, 226 + 6 * k, 5, 0));
            e.push_back(T(125, 223 + 6 * k, "8I", "/"));
            e.push_back(B(126, 226 + 6 * k, 5, 0));
            e.push_back(T(131, 223 + 6 * k, "8I", "/"));
            e.push_back(B(132, 226 + 6 * k, 5, 0));
            e.push_back(T(140, 223 + 6 * k, "8I", "Ass."));
        }
        for (int k = 0; k < 7; ++k) e.push_back(B(145, 226 + 6 * k, 40, 0));
        e.push_back(B(0, 264, 188, 0));
        // Vertical rules: the left edge block by block and the inner rules; none at X 188.
        const double verticais[][3] = {{0, 0, 20},   {25, 0, 20},   {35, 0, 10},   {132, 0, 10},  {156, 3, 7},
                                       {152, 10, 10}, {152, 26, 13}, {0, 26, 13},   {0, 45, 28},   {118, 51, 7},
                                       {66, 58, 7},  {96, 58, 7},   {148, 45, 20}, {0, 77, 14},   {63, 84, 7},
                                       {125, 84, 7}, {0, 95, 42},   {74, 102, 8},  {149, 95, 15}, {129, 110, 27},
                                       {0, 138, 29}, {95, 138, 29}, {0, 183, 32},  {33, 198, 17}, {0, 220, 44},
                                       {60, 220, 44}};
        // An entry is x, top and length: {25, 0, 20} is a rule at x 25 from y 0 down to 20.
        for (const auto& v : verticais) e.push_back(B(v[0], v[1], 0, v[2]));
        return e;
    }();
    return etapas;
}

// The memorial's values and marks, drawn last; each with the condition under which it is drawn.
struct Preenchimento {
    // quando is a key that condicao understands. Several keys are spelled like EMPRSQUEST columns,
    // but the test looks at the fields of DadosFormulario, not at the database.
    Etapa etapa;
    const char* quando;
};

// A value stands 3 or 4 mm below its caption in cabecalho or meio: "Nome" is at y 43 and
// razaoSocial at 47. When a caption moves, its value has to follow.
const std::vector<Preenchimento>& preenchimentos() {
    static const std::vector<Preenchimento> p = {
        {T(2, 26, "10B", "X"), "NESTBLNOVO"},
        {T(43, 26, "10B", "X"), "NEDIFCEXIST"},
        {T(88, 26, "10B", "X"), "NAMPLC"},
        {T(43, 34, "10B", "X"), "NREFRMMODFC"},
        {T(2, 34, "10B", "X"), "NEQUPMNOVO"},
        {T(126, 26, "10B", "X"), "RENOVACAO"},
        {V(2, 47, "10B", "razaoSocial"), "sempre"},
        {V(149, 47, "10B", "cadastro"), "CADASTRO"},
        {V(2, 54, "10B", "logradouro"), "sempre"},
        {V(119, 54, "10B", "numero"), "sempre"},
        {V(149, 54, "10B", "complemento"), "sempre"},
        {V(2, 61, "10B", "bairro"), "sempre"},
        {V(67, 61, "10B", "cep"), "sempre"},
        {V(97, 61, "10B", "municipio"), "sempre"},
        {V(149, 61, "10B", "telefone"), "sempre"},
        {V(2, 80, "10B", "responsavel"), "sempre"},
        {V(2, 87, "10B", "email"), "sempre"},
        {V(126, 87, "10B", "telefoneResponsavel"), "sempre"},
        {G(14, 226, "10B", "CARIMBO DA KESTRO"), "sempre"},
    };
    return p;
}

bool condicao(const char* quando, const DadosFormulario& d) {
    const QLatin1String q(quando);
    if (q == QLatin1String("sempre")) return true;
    if (q == QLatin1String("NESTBLNOVO")) return d.novoEstabelecimento;
    if (q == QLatin1String("NEDIFCEXIST")) return d.edificioExistente;
    if (q == QLatin1String("NAMPLC")) return d.ampliacao;
    if (q == QLatin1String("NREFRMMODFC")) return d.reforma;
    if (q == QLatin1String("NEQUPMNOVO")) return d.novosEquipamentos;
    if (q == QLatin1String("RENOVACAO")) return d.renovacao;
    // The registration number is printed only for an enlargement or new equipment; otherwise the
    // space under its caption stays blank.
    if (q == QLatin1String("CADASTRO")) return d.ampliacao || d.novosEquipamentos;
    // An unknown key drops the step without raising, so a misspelt one shows only as something
    // absent from the page.
    return false;
}

QString valor(const char* nome, const DadosFormulario& d) {
    const QLatin1String n(nome);
    if (n == QLatin1String("objeto")) return d.objeto;
    if (n == QLatin1String("razaoSocial")) return d.razaoSocial;
    if (n == QLatin1String("cadastro")) return d.cadastro;
    if (n == QLatin1String("logradouro")) return d.logradouro;
    if (n == QLatin1String("numero")) return d.numero;
    if (n == QLatin1String("complemento")) return d.complemento;
    if (n == QLatin1String("bairro")) return d.bairro;
    if (n == QLatin1String("cep")) return d.cep;
    if (n == QLatin1String("municipio")) return d.municipio;
    if (n == QLatin1String("telefone")) return d.telefone;
    if (n == QLatin1String("responsavel")) return d.responsavel;
    if (n == QLatin1String("email")) return d.email;
    if (n == QLatin1String("telefoneResponsavel")) return d.telefoneResponsavel;
    // An unknown name gives empty text, for which Print draws nothing.
    return {};
}

// The leading digits and dots are the size and the letters after them the style: "8BI" is 8
// points, bold and italic, and "10" is 10 points with neither. Both flags are set on every call,
// so no style carries over from the step before.
void aplicarFonte(AlvoDesenho& a, const char* fonte) {
    const QString f = QString::fromLatin1(fonte);
    int i = 0;
    while (i < f.size() && (f[i].isDigit() || f[i] == QLatin1Char('.'))) ++i;
    a.FontSize = f.left(i).toDouble();
    a.FontBold = f.mid(i).contains(QLatin1Char('B'));
    a.FontItalic = f.mid(i).contains(QLatin1Char('I'));
}

void desenhar(AlvoDesenho& a, const Etapa& e, const DadosFormulario& d) {
    a.CurrentX = e.x + kMargemX;
    a.CurrentY = e.semMargem ? e.y : e.y + kMargemY;
    // Boxes must leave before aplicarFonte: their font string is empty and would set the size to
    // 0.
    if (e.tipo == Tipo::Caixa) {
        a.ForeColor = kPreto;
        a.Line(e.w, e.h);
        return;
    }
    aplicarFonte(a, e.fonte);
    a.ForeColor = e.cinza ? kCinza : kPreto;
    if (e.tipo == Tipo::Texto) {
        // The table texts hold accented letters in UTF-8; read as Latin-1, each of those would
        // print as two characters.
        a.Print(QString::fromUtf8(e.texto));
    } else if (QLatin1String(e.texto) == QLatin1String("marcaMicro")) {
        // The x of 0 in the table is replaced here: 130 is the "Sim" square and 145 the "Não" one,
        // so with the margin the X goes to 144 or 159. One of the two is marked on every form.
        a.CurrentX = (d.microEmpresa ? 130 : 145) + kMargemX;
        a.Print(QStringLiteral("X"));
    } else {
        a.Print(valor(e.texto, d));
    }
    // Grey does not outlast its step, whatever is drawn next on the target.
    a.ForeColor = kPreto;
}

// "000", "00000-0" ... of a column; a column without a value gives "".
QString formato(const vtq::Value& v, const QString& padrao) {
    // A stored 0 is a value and goes through the pattern; a new company row, for instance, is
    // created with CCEP 0.
    return v.isEmptyOrNull() ? QString() : rt::Format(v, padrao);
}

// The test comes first so that a column without a value leaves its place on the form blank.
QString texto(const vtq::Value& v) {
    return v.isEmptyOrNull() ? QString() : rt::Str(v);
}

// Only the parts that exist are joined, so a lone area code or a lone number has no stray space,
// and with neither the result is empty.
QString telefone(const vtq::Value& ddd, const vtq::Value& numero) {
    QStringList partes;
    if (!ddd.isEmptyOrNull()) partes << rt::Format(ddd, QStringLiteral("00"));
    if (!numero.isEmptyOrNull()) partes << rt::Format(numero, QStringLiteral("0000-0000"));
    return partes.join(QLatin1Char(' '));
}

// The purpose columns hold their own number when chosen, as finalidades writes them, so any value
// but 0 counts: NAMPLC is 3, not 1. Null counts as not chosen.
bool escolhida(const vtq::Value& v) {
    return !v.isEmptyOrNull() && v.toDouble() != 0;
}

// For rows the form cannot do without: an empty result raises 3021 before any field is read. The
// recordset is returned open on its first record, and closing it is left to the caller.
dao::Recordset primeira(dao::Database& banco, const QString& sql, const dao::Params& p) {
    dao::Recordset rs = banco.OpenRecordset(sql, p);
    if (rs.EOF_()) throw dao::DaoError(3021, QStringLiteral("No current record."));
    return rs;
}

} // namespace

QString Texto_Objeto(const QString& dobjto) {
    if (dobjto == QLatin1String("LP")) return QStringLiteral("Licença Prévia (35)");
    if (dobjto == QLatin1String("LP/LI")) return QStringLiteral("Licença Prévia/Licença de Instalação (36)");
    if (dobjto == QLatin1String("LI")) return QStringLiteral("Licença de Instalação (01)");
    // QStringLiteral is needed for this tag because QLatin1String would compare the UTF-8 bytes of
    // the accented letters one by one. The comparisons are exact, and a tag that matches none
    // gives empty text.
    if (dobjto == QStringLiteral("RENOVAÇÃO")) return QStringLiteral("Licença de Operação - Renovação (02)");
    return {};
}

DadosFormulario Ler_Dados(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    // One parameter list serves the three queries on the memorial's rows, each of which asks for
    // NMUNCP first and NSEQNC second.
    const dao::Params chave{vtq::Value(qint64(nmuncp)), vtq::Value(nseqnc)};
    DadosFormulario d;
    dao::Recordset rs = primeira(banco, QStringLiteral("SELECT * FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?"), chave);
    d.razaoSocial = texto(rs.Fields(QStringLiteral("DRAZAOSOCIL")));
    // Composed from the key columns of the row itself, so it is filled for every memorial; whether
    // it is printed is decided by the "CADASTRO" condition.
    d.cadastro = rt::Format(rs.Fields(QStringLiteral("NMUNCP")), QStringLiteral("000")) + QStringLiteral("-") +
                 rt::Format(rs.Fields(QStringLiteral("NSEQNC")), QStringLiteral("00000-0"));
    d.logradouro = texto(rs.Fields(QStringLiteral("DLOGRD")));
    d.numero = texto(rs.Fields(QStringLiteral("NLOGRD")));
    d.complemento = texto(rs.Fields(QStringLiteral("DLOGRDCOMPM")));
    d.bairro = texto(rs.Fields(QStringLiteral("DBAIRR")));
    d.cep = formato(rs.Fields(QStringLiteral("CCEP")), QStringLiteral("00000-000"));
    d.telefone = telefone(rs.Fields(QStringLiteral("NDDD")), rs.Fields(QStringLiteral("NTELFN")));
    // Only an exact "S", as simNao writes it, counts as yes. The mark follows the company row, not
    // SMICROEPP of the request row.
    d.microEmpresa = rs.Fields(QStringLiteral("SMICROEMPRS")).toString() == QLatin1String("S");
    rs.Close();

    // A municipality the table lacks (an imported memorial's) leaves its name blank.
    rs = banco.OpenRecordset(QStringLiteral("SELECT DMUNCP FROM MUNCP WHERE NMUNCP=?"),
                             {vtq::Value(qint64(nmuncp))});
    // The row is optional, so the recordset was opened without primeira, which would have raised
    // and stopped the whole form.
    if (!rs.EOF_()) d.municipio = texto(rs.Fields(QStringLiteral("DMUNCP")));
    rs.Close();

    rs = primeira(banco, QStringLiteral("SELECT * FROM EMPRSQUEST WHERE NMUNCP=? AND NSEQNC=?"), chave);
    const QString dobjto = rs.Fields(QStringLiteral("DOBJTO")).toString();
    d.objeto = Texto_Objeto(dobjto);
    // Renewal has no numeric column of its own: the same tag that gives the object text also ticks
    // the "Renovação (10)" box.
    d.renovacao = dobjto == QStringLiteral("RENOVAÇÃO");
    d.novoEstabelecimento = escolhida(rs.Fields(QStringLiteral("NESTBLNOVO")));
    d.edificioExistente = escolhida(rs.Fields(QStringLiteral("NEDIFCEXIST")));
    d.ampliacao = escolhida(rs.Fields(QStringLiteral("NAMPLC")));
    d.reforma = escolhida(rs.Fields(QStringLiteral("NREFRMMODFC")));
    d.novosEquipamentos = escolhida(rs.Fields(QStringLiteral("NEQUPMNOVO")));
    rs.Close();

    rs = primeira(banco, QStringLiteral("SELECT * FROM EMPRSINVNT WHERE NMUNCP=? AND NSEQNC=?"), chave);
    d.responsavel = texto(rs.Fields(QStringLiteral("DRESPN")));
    d.telefoneResponsavel = telefone(rs.Fields(QStringLiteral("NDDDRESPN")), rs.Fields(QStringLiteral("NTELFNRESPN")));
    d.email = texto(rs.Fields(QStringLiteral("DEMAILCONTT")));
    rs.Close();
    return d;
}

// Sets the state that the single steps leave alone: pen width 2 and Arial hold for the whole form,
// whatever the target was used for before. Size, style and colour are set again step by step.
void Desenhar_Formulario(AlvoDesenho& a, const DadosFormulario& d) {
    a.ScaleMode = 6;
    a.DrawWidth = 2;
    a.FontName = QStringLiteral("Arial");
    a.ForeColor = kPreto;
    a.FontBold = true;
    a.FontItalic = false;
    for (const auto* bloco : {&cabecalho(), &meio(), &usoDaAgencia()})
        for (const Etapa& e : *bloco) desenhar(a, e, d);
    // Runs after the three blocks so that the marks and values go over the boxes and captions
    // already there.
    for (const Preenchimento& p : preenchimentos())
        if (condicao(p.quando, d)) desenhar(a, p.etapa, d);
}

void Solicitacaode(AlvoDesenho& alvo, dao::Database& banco, const vtq::Value& nmuncp, const vtq::Value& nseqnc) {
    const DadosFormulario dados = Ler_Dados(banco, qint32(rt::CLng(nmuncp)), rt::CDbl(nseqnc));
    // Stands outside the try: when the start itself raises, there is no pass for Abandonar to give
    // up.
    alvo.Iniciar();
    try {
        Desenhar_Formulario(alvo, dados);
    } catch (...) {
        // Whatever was thrown, the target gives up its pass first, so that a half-drawn form is
        // not printed; the same exception then goes on to the caller.
        alvo.Abandonar();
        throw;
    }
    // A separate try, so that a failure in ending the document does not lead to Abandonar.
    // ImpressaoCancelada is no vtq::Error and passes this handler untouched, which lets the caller
    // tell a declined print from a failed one.
    try {
        alvo.EndDoc();
    } catch (const vtq::Error& e) {
        // A target without a print document (the preview) ends here; a print that could not be
        // finished (a PDF the disk refused) is reported.
        if (e.number != 438) throw;
    }
}

} // namespace request_form
