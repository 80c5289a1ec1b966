/*
 * Turns the rows of one memorial into HTML pages through page functions that Instalar_Secoes
 * installs as build steps. A page function reads its rows, registers fields and table cells, has
 * Montar_Pagina write the page from a template and then lists it in the window. The functions
 * share the window's page and line counts, check boxes and last-page numbers, and the context that
 * Impressao() returns. The company page must run first, because it sets page 1 and leaves the date
 * and name for later pages; the index must follow the sections, because it reads their boxes and
 * last pages.
 */
#include "printout/secoes_memorial.h"

#include "core/caixas.h"
#include "core/conversao.h"
#include "core/derivados.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/proprios.h"
#include "delivery/taxa.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "printout/contexto.h"
#include "printout/frmImpVtq.h"
#include "printout/motor.h"
#include "printout/paginas.h"
#include "printout/secoes.h"

#include <QDate>

namespace printout {

using vtq::Value;

namespace {

const QString kNb = QStringLiteral("&nbsp;");
const QString kTopo = QStringLiteral(" valign=\"top\" ");

// ---- data

dao::Recordset consulta(const QString& sql, const dao::Params& p = {}) {
    // The values in p are bound to the question marks by position, so a change in the order of the
    // SQL conditions needs the same change in the list.
    return Impressao().banco->OpenRecordset(sql, p);
}

// Opens a table section: the loading page, the section's template (returned), its rows, its table
// register with the page header; the line and extra-page counts start again.
QString Abrir_Secao(frmImpVtq& w, Trap& trap, const QString& modelo, const QString& tabela, int colunas,
                    dao::Recordset& rs, const QString& sql, const dao::Params& p) {
    // Each statement has its own trap, so a failed query leaves rs as the caller made it, not
    // open. That is why the section loops test isOpen() before they ask for EOF_().
    trap([&] { w.Mostrar_Carregando(); });
    const QString corpo = w.Modelo(modelo);
    trap([&] { rs = consulta(sql, p); });
    trap([&] {
        Imp_Tabela(tabela, colunas);
        w.Campos_Cabecalho();
    });
    // Lines count from 0 and double as the row index given to Imp_Celula, while the table columns
    // count from 1.
    w.linhaAtual = 0;
    w.paginasExtras = 0;
    return corpo;
}

// Puts the memorial's key first, so the SQL must ask for NMUNCP and NSEQNC before the extra
// values. Where the key stands last in the SQL, the callers write dao::Params{...} + Chave()
// instead.
dao::Params chaveMais(std::initializer_list<Value> mais) {
    dao::Params p = Chave();
    for (const Value& v : mais) p << v;
    return p;
}

// The first row's column, or Null without a row.
Value primeiro(const QString& sql, const dao::Params& p, const QString& coluna, bool* achou = nullptr) {
    // achou tells a missing row from a row whose column is Null, which the returned value alone
    // may not show. Only the first row is read, so a query that can match several takes whichever
    // the database gives first.
    dao::Recordset rs = consulta(sql, p);
    if (achou) *achou = !rs.EOF_();
    return rs.EOF_() ? Value() : rs.Fields(coluna);
}

// ---- texts

// The plain text of a value: numbers in the general form of the settings, Null empty.
QString texto(const Value& v) {
    return rt::Str(v);
}

// A database value as HTML: escaped once.
QString esc(const Value& v) {
    // The result must not go through HtmlEscapar again, or the page would show the entities
    // themselves in place of the characters.
    return HtmlEscapar(texto(v));
}

const QString kSqlSigla = QStringLiteral("SELECT CSIGLAUNIDDMEDDA from DICNRUNIDDMEDDA where CUNIDDMEDDA=?");

// The text a dictionary gives a code; a code it lacks is reported (the build goes on) and gives
// `faltando`.
QString Texto_Do_Dicionario(frmImpVtq& w, const QString& sql, const Value& codigo, const QString& coluna,
                            const QString& aviso, const QString& faltando = QString()) {
    // A row whose text is Null counts as found: it gives an empty text, without a report and
    // without faltando. Several callers pass the variable they assign to as faltando, so a missing
    // code leaves it as it was, for example a single blank.
    bool achou = false;
    const Value v = primeiro(sql, {codigo}, coluna, &achou);
    if (achou) return texto(v);
    w.Avisar_Codigo(aviso, codigo);
    return faltando;
}

// The description of an item: its dictionary's, else the memorial's own item's (the same column),
// else reported and empty.
QString Descricao_Do_Item(frmImpVtq& w, const QString& sql, const Value& codigo, const QString& coluna,
                          const QString& sqlProprio, const dao::Params& proprio, const QString& aviso) {
    // A dictionary row wins even when its text is Null. The memorial's own text is taken only when
    // it is not Null, so an own row with a Null description is reported just like a code found
    // nowhere.
    bool achou = false;
    const Value d = primeiro(sql, {codigo}, coluna, &achou);
    if (achou) return texto(d);
    const Value p = primeiro(sqlProprio, proprio, coluna);
    if (!p.isNull()) return texto(p);
    w.Avisar_Codigo(aviso, codigo);
    return QString();
}

// Takes HTML, so plain text has to be escaped before the call, as in fonte2(esc(codigo)).
QString fonte2(const QString& html) {
    return Aplicar_Fonte(Value(html), Value(2), Value(QString()));
}

// First letter upper case, the rest lower case, of a plain text (Null reads as empty).
QString capitalizado(const Value& v) {
    // Gives plain text, which the callers escape afterwards. The other order would change the case
    // of letters inside the entities.
    return Capitalizar(Value(texto(v)));
}

// Wraps a plain text at the width and escapes the pieces between the breaks.
QString quebrado(const QString& plano, int largura) {
    // Works on plain text so that the width counts the characters the reader sees and not the
    // length of entities. Quebrar_Texto changes t in place; the text is then cut at the breaks,
    // each piece is escaped and the pieces are joined again, so the breaks stay HTML while the
    // words between them are escaped.
    QString t = plano;
    int w = largura;
    Quebrar_Texto(t, w);
    // This must be exactly the break that Quebrar_Texto inserts. If the two differed, the split
    // would give one single piece and the breaks would be escaped and printed as text.
    const QString quebra = QStringLiteral("<br>") + CRLF;
    QStringList partes = t.split(quebra);
    for (QString& p : partes) p = HtmlEscapar(p);
    return partes.join(quebra);
}

// Null, empty and non-numeric values are not zero here, so callers that treat a missing value in a
// special way must test for it themselves. IsNumeric comes first so that CDbl sees numbers only.
bool ehZero(const Value& v) {
    return !v.isEmptyOrNull() && rt::IsNumeric(v) && rt::CDbl(v) == 0;
}

// Telephone: area code "0000", then the separator, then the number "0000-0000".
QString telefone(const Value& ddd, const Value& numero, const QString& separador) {
    // The result goes into a field without escaping, because the separator may itself be HTML, as
    // the two non-breaking spaces of the company page are. An area code of 11 prints as 0011.
    return rt::Format(ddd, QStringLiteral("0000")) + separador + rt::Format(numero, QStringLiteral("0000-0000"));
}

// Registers a field of the page (its name in UTF-8).
void campo(const char* nome, const QString& valor) {
    // valor goes in as HTML: text from the database must have been escaped by the caller. Numbers
    // built here, such as the employee total, can go in as they are.
    Imp_Campo(QString::fromUtf8(nome), Value(valor));
}

// A point where the build lets the window be redrawn and the window manager answered (see
// frmImpVtq::Ceder); the user's keys and clicks meanwhile are dropped.
void eventos() {
    Ceder();
}

// Registers a table and the header fields again after a page cut.
std::function<void()> tabela(const QString& nome, int colunas) {
    // The name and the column count are captured by copy, since the function is handed to
    // Nova_Pagina and must not depend on this call's arguments.
    return [nome, colunas] { Imp_Tabela(nome, colunas); };
}

void topo(const QString& tabela, int colunas, int linha) {
    for (int c = 1; c <= colunas; ++c) Imp_Atributo(tabela, Value(kTopo), c, linha);
}

// The end of a paginated section: pagination off and, when the section had data, its collected
// rows cut into pages and its last page listed; the pages are counted and `ultima` records the
// section's last page number.
void Fim_Paginado(frmImpVtq& w, Trap& trap, bool algum, const QString& cab, const QString& corpo,
                  const std::function<void()>& ultima) {
    // Pagination is switched off before the early return, so that a section without rows or a
    // stopped build does not leave it on for the next step.
    trap([] { Desligar_Paginacao(); });
    if (!algum || trap.stopped()) return;
    trap([&] { w.Campos_Cabecalho(); });
    trap([&] {
        Montar_Pagina(cab, corpo);
        w.Adicionar_Pagina();
        eventos();
    });
    trap([&] {
        // ultima must run after the addition, because the functions passed in copy paginaAtual.
        // With paginaAtual at 5 and gPaginasPaginador at 2, the section ends on page 8 and 8 is
        // what the index later reads.
        w.paginaAtual += gPaginasPaginador + 1;
        ultima();
    });
}

// ---------------------------------------------------------------- company page

void PaginaEmpresa(frmImpVtq& w, Trap& trap) {
    // The queries come first and the fields after them, nearly all in a trap of their own, so that
    // a column that cannot be read costs one field and not the page. Later pages rely on what is
    // left in c: the memorial's date and the company name.
    auto& c = Impressao();
    dao::Recordset emprs, muncp, cnae, invnt, agua;
    bool temAgua = false;
    QString descricaoDisp, complemento = QStringLiteral(" ");
    const QString corpo = w.Modelo(QStringLiteral("emprs.html"));

    QString atividade; // the activity's ten digits; empty when the memorial names none
    trap([&] { emprs = consulta(QStringLiteral("SELECT * from EMPRS") + kOndeChave, Chave()); });
    trap([&] { muncp = consulta(QStringLiteral("SELECT * from MUNCP where NMUNCP=?"), {Value(qint64(c.nmuncp))}); });
    trap([&] {
        // CIBGE holds the seven digits of the activity and the three of its sub-code; as a number
        // it loses its leading zeros, which are put back.
        atividade = Codigo_Atividade(emprs.Fields(QStringLiteral("CIBGE")));
        // Without an activity cnae stays closed; the field "w" further down tests atividade first
        // and prints empty, so no missing code is reported.
        if (atividade.isEmpty()) return;
        // The first seven digits are matched with CCNAE and the last three with NSEQNC, both as
        // numbers. For 0112345001 the query asks for CCNAE 112345 and NSEQNC 1, so the zeros put
        // back above serve only to cut the code at the right place.
        cnae = consulta(QStringLiteral("SELECT * from CNAE where NNIVEL=4 and NSEQNC=? and CCNAE=?"),
                        {Value(rt::Val(rt::Mid(atividade, 8, 3))), Value(rt::Val(rt::Left(atividade, 7)))});
    });
    trap([&] { invnt = consulta(QStringLiteral("SELECT * from EMPRSINVNT") + kOndeChave, Chave()); });
    trap([&] {
        // The first sanitary-sewage discharge, as the balance and the registration read it.
        agua = derivados::Esgotos(*Impressao().banco, Impressao().nmuncp, Impressao().nseqnc);
        // Set after the query has succeeded. If it fails, temAgua stays false and the disposal
        // field prints without a description.
        temAgua = !agua.EOF_();
    });
    trap([&] {
        if (!temAgua) return;
        complemento = esc(agua.Fields(QStringLiteral("DDISPSFINALCOMPM")));
        descricaoDisp = esc(primeiro(QStringLiteral("SELECT * from DICNRDISPSFINAL where NDISPSFINAL=?"),
                                     {agua.Fields(QStringLiteral("NDISPSFINAL"))}, QStringLiteral("DDISPSFINAL")));
    });

    // Both helpers read the current row at the moment of the call, and they are called inside the
    // traps below, so an error in reading one column is reported there.
    const auto e = [&](const char* coluna) { return emprs.Fields(QString::fromLatin1(coluna)); };
    const auto i = [&](const char* coluna) { return invnt.Fields(QString::fromLatin1(coluna)); };
    // A zero measure prints as a blank and Null as an empty text. metros does the same and adds
    // the unit to a real value only, so 7400000 prints with " m" and 0 prints without it.
    const auto area = [](const Value& v) { return ehZero(v) ? QStringLiteral(" ") : esc(v); };
    const auto metros = [](const Value& v) {
        if (v.isEmptyOrNull()) return QString();
        return ehZero(v) ? QStringLiteral(" ") : esc(v) + QStringLiteral(" m");
    };

    // Cleared before the reads, so that a failure below cannot leave an earlier date or company
    // name for the headers and the cover.
    trap([&] { c.dataMemorial = QDate(); c.razaoSocial = Value(); });
    // The header fields are registered here with the cleared date and once more when the date is
    // known. If reading AINFRM fails, the header still has its fields.
    trap([&] { w.Campos_Cabecalho(false); });
    trap([&] {
        const Value d = i("AINFRM");
        c.dataMemorial = d.isEmptyOrNull() ? QDate() : d.toDateTime().date();
        w.Campos_Cabecalho(false);
    });
    // Kept already escaped. PaginaCapa hands this value to its field as it is, so it must not be
    // stored as plain text without a change there too.
    trap([&] { c.razaoSocial = Value(esc(e("DRAZAOSOCIL"))); });
    trap([&] { campo("Razao Social", esc(e("DRAZAOSOCIL"))); });
    trap([&] { campo("Logradouro", esc(e("DLOGRD"))); });
    trap([&] { campo("n", esc(e("NLOGRD"))); });
    trap([&] { campo("Complemento", esc(e("DLOGRDCOMPM"))); });
    trap([&] { campo("Bairro", esc(e("DBAIRR"))); });
    trap([&] {
        // A set that did not open takes this branch as well, so a failed query is not mistaken for
        // a town missing from the dictionary. The report below is for an open set without rows.
        // The activity field further down follows the same pattern.
        if (!muncp.isOpen() || !muncp.EOF_())
            return campo("Município", esc(muncp.Fields(QStringLiteral("DMUNCP"))));
        w.Avisar_Codigo(QStringLiteral("Código do Município Não Cadastrado no Dicionário de Município = "),
                        Value(qint64(c.nmuncp)));
        campo("Município", QString());
    });
    trap([&] {
        const Value cep = e("CCEP");
        if (cep.isEmptyOrNull()) return campo("cep", QString());
        // The code loses a leading zero when it is kept as a number. 1234567 becomes 01234567 and
        // prints as 01234-567, while an eight-digit code loses the added zero again in Right.
        const QString t = rt::Right(QStringLiteral("0") + texto(cep), 8);
        campo("cep", HtmlEscapar(rt::Left(t, 5) + QStringLiteral("-") + rt::Right(t, 3)));
    });
    trap([&] { campo("Tel", telefone(e("NDDD"), e("NTELFN"), QStringLiteral("&nbsp;&nbsp;"))); });
    trap([&] { campo("Fax", esc(e("NTELEX"))); });
    trap([&] { campo("E-mail", esc(e("DEMAIL"))); });
    trap([&] { campo("MEEPP", rt::UCase(texto(e("SMICROEMPRS"))) == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não")); });
    trap([&] {
        const Value v = e("CCGC");
        if (v.isEmptyOrNull()) return campo("CNPJ", QString());
        // Format with "0" writes the number as plain digits, and the zeros in front make up the
        // fourteen places. 1234567000189 becomes 01234567000189 and prints as 01.234.567/0001-89.
        // The offsets given to mid count from 0.
        const QString t = rt::Right(QStringLiteral("00000000000000") + rt::Format(v, QStringLiteral("0")), 14);
        campo("CNPJ", HtmlEscapar(t.mid(0, 2) + QStringLiteral(".") + t.mid(2, 3) + QStringLiteral(".") + t.mid(5, 3) +
                                  QStringLiteral("/") + t.mid(8, 4) + QStringLiteral("-") + t.mid(12, 2)));
    });
    trap([&] { campo("Principal", esc(e("DATIVD"))); });
    trap([&] {
        // Three outcomes: no activity in the memorial prints empty, a row found prints its text,
        // and an open set without rows is reported with the ten-digit code and prints empty.
        if (atividade.isEmpty()) return campo("w", QString());
        if (!cnae.isOpen() || !cnae.EOF_()) return campo("w", esc(cnae.Fields(QStringLiteral("W"))));
        w.Avisar_Codigo(QStringLiteral("Código da Atividade Não Cadastrado no Dicionário de Atividade = "),
                        Value(atividade));
        campo("w", QString());
    });
    trap([&] { campo("Terreno", area(i("QAREATERRN"))); });
    trap([&] { campo("Construída", area(i("QAREACONST"))); });
    trap([&] { campo("Atividade ao Ar Livre", area(i("QAREAARLIVRE"))); });
    trap([&] { campo("Equipamentos", area(i("QAREAEQUPMNOVO"))); });
    trap([&] { campo("Lavra", area(i("QAREALAVRA"))); });
    // In this format nn stands for the minutes.
    trap([&] { campo("hora inicio", rt::Format(i("HINICIPRODT"), QStringLiteral("hh:nn"))); });
    trap([&] { campo("hora fim", rt::Format(i("HTERMNPRODT"), QStringLiteral("hh:nn"))); });
    trap([&] { campo("mesesproddia", esc(i("NPRODTDIA"))); });
    trap([&] { campo("mesesprodmes", esc(i("NPRODTMES"))); });
    trap([&] { campo("periodo de prod", esc(i("DPRODCSAZNL"))); });
    trap([&] { campo("Administrativo", esc(i("QFUNCNADMNS"))); });
    trap([&] { campo("produtivo", esc(i("QFUNCNPRODT"))); });
    trap([&] {
        const Value p = i("QFUNCNPRODT"), a = i("QFUNCNADMNS");
        // The total needs both counts; with one of them missing the field is empty, so that a
        // partial sum is not read as the total. Fractions are dropped before adding: 12.7 and 3
        // give 15.
        if (p.isEmptyOrNull() || a.isEmptyOrNull()) return campo("Total de funcionários", QString());
        campo("Total de funcionários", rt::Str(Value(std::floor(rt::CDbl(p)) + std::floor(rt::CDbl(a)))));
    });
    trap([&] { campo("responsavel", esc(i("DRESPN"))); });
    trap([&] { campo("tel2", telefone(i("NDDDRESPN"), i("NTELFNRESPN"), QStringLiteral("&nbsp;&nbsp;"))); });
    trap([&] { campo("end2", esc(i("DCONTT"))); });
    trap([&] { campo("fax2", telefone(i("NDDDCONTT"), i("NTELFNCONTT"), QStringLiteral("&nbsp;&nbsp;"))); });
    trap([&] { campo("email", esc(i("DEMAILCONTT"))); });
    trap([&] { campo("UTM-E", metros(e("QUTME"))); });
    trap([&] { campo("UTM-N", metros(e("QUTMN"))); });
    trap([&] { campo("fuso", area(e("IFUSO"))); });
    trap([&] { campo("Datum", esc(e("DDATUM"))); });
    trap([&] { campo("altitude", metros(e("QALTTD"))); });
    // Both parts are HTML already, escaped when they were read, or their initial values when the
    // memorial has no discharge.
    trap([&] { campo("disposição sanitario", descricaoDisp + QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;") + complemento); });
    trap([&] {
        const Value v = i("VCUSTO");
        // The label is part of the value, so that without a cost the page shows neither the label
        // nor a figure.
        if (v.isEmptyOrNull() || ehZero(v)) return campo("custo", QStringLiteral(" "));
        campo("custo", QStringLiteral("<b>Custo do Empreendimento:</b>") + rt::Format(v, QStringLiteral("########0.00")));
    });
    trap([&] {
        Montar_Pagina(w.Modelo(QStringLiteral("cab.html")), corpo);
        w.Adicionar_Pagina();
    });
    // Sets the number instead of adding to it: the later sections count on from 1, and the index
    // takes for granted that the first section after this page begins on page 2.
    trap([&] { w.paginaAtual = 1; });
    trap([&] { w.ck[0]->setValue(ui::vbChecked); });
    eventos();
}

// ---------------------------------------------------------------- raw materials and products

struct Gemeos {
    // The raw material and product pages run the same code over the same table, and this structure
    // holds what differs between them. Instalar_Secoes fills it by position, so a change in the
    // order of the fields must be made there too.
    QString tipo;          // kind letter
    QString tabela;
    QString corpo;
    // Index into the window's section boxes, 1 for raw materials and 2 for products.
    int caixa;
    // The two report texts, for a missing description and for a missing unit; Avisar_Codigo gets
    // the code along with them.
    QString semDescricao;
    QString semUnidade;
    // The window's last-page number that this section fills. PaginaIndice reads it back through
    // ultimaPagina, so it must be the one that belongs to caixa.
    int frmImpVtq::*fim;
};

// Prints one table line per row of the kind in g. The lookups of the description and the unit have
// separate traps, so when one fails the line still prints with the other.
void PaginaMateriais(frmImpVtq& w, Trap& trap, const Gemeos& g) {
    dao::Recordset rs;
    // The SQL asks for the kind before the key, so the parameter list starts with g.tipo and
    // Chave() follows.
    const QString corpo = Abrir_Secao(
        w, trap, g.corpo, g.tabela, 3, rs,
        QStringLiteral("SELECT * from MATRIPRIMAPRODT where upper(IMATRIPRIMAPRODT)=? and NMUNCP=? and NSEQNC=?"),
        dao::Params{Value(g.tipo)} + Chave());
    bool algum = false;
    // isOpen() covers a failed query, and stopped() ends the loop once the user has chosen to end
    // the build.
    for (; rs.isOpen() && !rs.EOF_() && !trap.stopped(); rs.MoveNext()) {
        algum = true;
        trap([&] { w.ck[g.caixa]->setValue(ui::vbChecked); });
        trap([&] {
            if (w.linhaAtual > 45) w.Nova_Pagina(corpo, tabela(g.tabela, 3));
        });
        const Value codigo = rs.Fields(QStringLiteral("CMATRIPRIMA"));
        QString descricao, sigla = QStringLiteral(" ");
        trap([&] {
            // The own item is searched with the kind letter too, since raw materials and products
            // share the table and a code could stand in it under either kind.
            descricao = Descricao_Do_Item(
                w, QStringLiteral("SELECT DMATRIPRIMA from DICNRMATRIPRIMA where CMATRIPRIMA=?"), codigo,
                QStringLiteral("DMATRIPRIMA"),
                QStringLiteral("SELECT DMATRIPRIMA from MATRIPRIMAPRODT where upper(IMATRIPRIMAPRODT)=? "
                               "and CMATRIPRIMA=? and NMUNCP=? and NSEQNC=?"),
                dao::Params{Value(g.tipo), codigo} + Chave(), g.semDescricao);
        });
        trap([&] {
            sigla = Texto_Do_Dicionario(w, kSqlSigla, rs.Fields(QStringLiteral("CUNIDDMEDDA")),
                                        QStringLiteral("CSIGLAUNIDDMEDDA"), g.semUnidade, sigla);
        });
        trap([&] {
            // The line is copied once, so that the three cells and their attributes are sure to
            // land on the same row.
            const int l = w.linhaAtual;
            Imp_Celula(g.tabela, codigo.isNull() ? Value() : Value(esc(codigo)), 1, l);
            Imp_Celula(g.tabela, Value(HtmlEscapar(descricao)), 2, l);
            Imp_Celula(g.tabela,
                       Value(HtmlEscapar(texto(rs.Fields(QStringLiteral("QMATRIPRIMA"))) + QStringLiteral(" ") + sigla)), 3, l);
            topo(g.tabela, 3, l);
        });
        // Outside the trap on purpose of the count: a row whose cells failed still uses up its
        // line, and the next row does not write over it.
        ++w.linhaAtual;
    }
    // The pointer to member picks the last-page number in this window. Without rows no page is
    // made and that number is left alone.
    if (algum && !trap.stopped()) trap([&] { w.Fim_Secao(corpo, &(w.*g.fim)); });
}

// ---------------------------------------------------------------- machines and equipment

void PaginaMaquinas(frmImpVtq& w, Trap& trap) {
    // The name ties the cells to the table registered in Abrir_Secao and again after a page cut,
    // so the same string must be used in all these places.
    const QString t = QStringLiteral("loop maq equip");
    dao::Recordset rs;
    const QString corpo = Abrir_Secao(w, trap, QStringLiteral("maq e equip.html"), t, 7, rs,
                                      QStringLiteral("SELECT * from MAQNAEQUPM") + kOndeChave, Chave());
    bool algum = false;
    for (; rs.isOpen() && !rs.EOF_() && !trap.stopped(); rs.MoveNext()) {
        algum = true;
        trap([&] { w.ck[3]->setValue(ui::vbChecked); });
        trap([&] {
            if (w.linhaAtual > 44) w.Nova_Pagina(corpo, tabela(t, 7));
        });
        const Value codigo = rs.Fields(QStringLiteral("CFONTE"));
        QString descricao, unidPot, unidCap;
        trap([&] {
            descricao = Descricao_Do_Item(
                w, QStringLiteral("SELECT CFONTE , DFONTE from DICNRFONTE where CFONTE=?"), codigo, QStringLiteral("DFONTE"),
                QStringLiteral("SELECT DFONTE from MAQNAEQUPM where CFONTE=? and NMUNCP=? and NSEQNC=?"),
                dao::Params{codigo} + Chave(), QStringLiteral("Código de Equipamento Não Cadastrado no Dicionário de Fonte = "));
        });
        // A unit code that is Null or zero means that no unit was given: the text stays empty and
        // nothing is reported. Other codes must be in the dictionary.
        const auto unidade = [&](const char* coluna, QString& sigla, const QString& mensagem) {
            trap([&] {
                const Value u = rs.Fields(QString::fromLatin1(coluna));
                if (u.isEmptyOrNull() || ehZero(u)) return;
                sigla = Texto_Do_Dicionario(w, kSqlSigla, u, QStringLiteral("CSIGLAUNIDDMEDDA"), mensagem, sigla);
            });
        };
        unidade("CUNIDDMEDDA", unidPot,
                QStringLiteral("Código de Unidade de Medida de Potência Não Cadastrado no Dicionário de Unidade de Medida = "));
        unidade("CUNIDDMEDDA1", unidCap,
                QStringLiteral("Código de Unidade de Medida da Capacidade Não Cadastrado no Dicionário de Unidade de Medida = "));
        const QString local = texto(rs.Fields(QStringLiteral("DLOCALRESMD")));
        // A unit called exactly N/A in the dictionary prints as nothing. The same function is
        // applied in the length test below, so that the line count agrees with what is printed.
        const auto semNA = [](const QString& u) { return u == QLatin1String("N/A") ? QString() : u; };
        const QString potencia = texto(rs.Fields(QStringLiteral("QPOTNC")));
        const QString capacidade = texto(rs.Fields(QStringLiteral("QCAPCD")));
        trap([&] {
            const int l = w.linhaAtual;
            // Passes Null on as an empty Value and not as an escaped text.
            const auto num = [&](const char* coluna) {
                const Value v = rs.Fields(QString::fromLatin1(coluna));
                return v.isNull() ? Value() : Value(esc(v));
            };
            Imp_Celula(t, num("CFONTE"), 1, l);
            Imp_Celula(t, num("NFONTEIDENT"), 2, l);
            Imp_Celula(t, Value(HtmlEscapar(Capitalizar(Value(descricao)))), 3, l);
            Imp_Celula(t, num("QFONTE"), 4, l);
            Imp_Celula(t, Value(HtmlEscapar(potencia) + kNb + QStringLiteral(" ") + HtmlEscapar(semNA(unidPot))), 5, l);
            Imp_Celula(t, Value(HtmlEscapar(capacidade) + kNb + QStringLiteral(" ") + HtmlEscapar(semNA(unidCap))), 6, l);
            Imp_Celula(t, Value(HtmlEscapar(capitalizado(Value(local)))), 7, l);
            topo(t, 7, l);
        });
        // A long text takes a second line of the page (at most one).
        if (descricao.size() > 46 || (potencia + QStringLiteral(" ") + semNA(unidPot)).size() >= 11 ||
            (capacidade + QStringLiteral(" ") + semNA(unidCap)).size() >= 11 || local.size() > 15)
            ++w.linhaAtual;
        ++w.linhaAtual;
    }
    if (algum && !trap.stopped()) trap([&] { w.Fim_Secao(corpo, &w.fimMaquinas); });
}

// ---------------------------------------------------------------- solid waste

void PaginaResiduos(frmImpVtq& w, Trap& trap) {
    // A waste fills five table rows: code and description, state with class and quantity, origin,
    // destination, and a spacer. The five rows share the columns through colspan, which is why the
    // attributes differ from row to row.
    const QString t = QStringLiteral("loop residuo");
    dao::Recordset rs;
    const QString corpo = Abrir_Secao(w, trap, QStringLiteral("residuos.html"), t, 5, rs,
                                      QStringLiteral("SELECT * from RESDU") + kOndeChave, Chave());
    // Counts the printed lines that wrapped texts add on the current page. It is kept apart from
    // w.linhaAtual, which is the row index and has to start at a multiple of five for each waste.
    int linhasExtras = 0;
    bool algum = false;
    const auto rotulo = [](const QString& r) { return Negritar(Value(r)); };
    for (; rs.isOpen() && !rs.EOF_() && !trap.stopped(); rs.MoveNext()) {
        algum = true;
        trap([&] { w.ck[4]->setValue(ui::vbChecked); });
        trap([&] {
            if (w.linhaAtual + linhasExtras > 40) {
                // Reset before the cut, so that the extra lines of the old page do not count
                // against the new one, even if Nova_Pagina fails.
                linhasExtras = 0;
                w.Nova_Pagina(corpo, tabela(t, 5));
            }
        });
        const Value codigo = rs.Fields(QStringLiteral("CRESDU"));
        const Value ident = rs.Fields(QStringLiteral("NRESDUIDENT"));
        QString descricao, estado, destino, local, sitio;
        trap([&] {
            // Both sides are put in upper case, so codes that differ only in the case of their
            // letters still match the dictionary.
            descricao = Texto_Do_Dicionario(w, QStringLiteral("SELECT * from DICNRRESDU where upper(CRESDU)=upper(?)"), codigo,
                                            QStringLiteral("DRESDU"),
                                            QStringLiteral("Código do Resíduo Não Cadastrado no Dicionário de Resíduo = "));
        });
        trap([&] {
            estado = Texto_Do_Dicionario(
                w, QStringLiteral("SELECT CESTDOFISCO,DESTDOFISCO from DICNRESTDOFISCO where upper(CESTDOFISCO)=upper(?)"),
                rs.Fields(QStringLiteral("CESTDOFISCO")), QStringLiteral("DESTDOFISCO"),
                QStringLiteral("Código da Estado Físico de Resíduo Não Cadastrado no Dicionário de Estado Físico de Resíduo = "));
        });
        trap([&] {
            // The destination is matched on the key, the identification and the code together, in
            // the order chaveMais gives them. The first row found is used.
            dao::Recordset d = consulta(QStringLiteral("SELECT * from RESDUDESTN where NMUNCP=? and NSEQNC=? and NRESDUIDENT=? "
                                                       "and upper(CRESDU)=upper(?)"),
                                        chaveMais({ident, codigo}));
            // A waste without a destination is not an error: the three texts stay empty and its
            // fourth row prints with the labels alone.
            if (d.EOF_()) return;
            local = texto(d.Fields(QStringLiteral("DLOCAL")));
            // Only the letter F, in either case, reads as outside the company. Other values, Null
            // included, read as inside.
            sitio = rt::UCase(texto(d.Fields(QStringLiteral("ISITCA")))) == QLatin1String("F") ? QStringLiteral("Fora da Empresa")
                                                                                              : QStringLiteral("na Empresa");
            destino = Texto_Do_Dicionario(
                w, QStringLiteral("SELECT * from DICNRDESTNRESDU where upper(CDESTNRESDU)=upper(?)"),
                d.Fields(QStringLiteral("CDESTNRESDU")), QStringLiteral("DDESTNRESDU"),
                QStringLiteral("Código da Destinação de Resíduo Não Cadastrado no Dicionário de Destinação de Resíduo = "));
        });
        const Value origem = rs.Fields(QStringLiteral("KRESDUORIGN"));
        trap([&] {
            // atr holds l by reference, so after l has moved to the next row the attributes go to
            // that row too. l must be advanced together with w.linhaAtual, as the steps below do,
            // before the cells of the next row are written.
            int l = w.linhaAtual;
            const auto atr = [&](int col, const char* a) { Imp_Atributo(t, Value(QString::fromLatin1(a)), col, l); };
            Imp_Celula(t, Value(fonte2(esc(codigo))), 1, l);
            atr(1, " valign=\"top\" ");
            Imp_Celula(t, Value(fonte2(esc(ident))), 2, l);
            atr(2, " valign=\"top\" ");
            Imp_Celula(t, Value(fonte2(HtmlEscapar(descricao))), 3, l);
            atr(3, " valign=\"top\" colspan=\"4\" ");
            // Whole hundreds of characters count as extra lines: a description of 250 characters
            // adds 2. The length is taken from the plain text, as entities take more characters
            // than they show.
            if (descricao.size() > 100) linhasExtras += int(descricao.size() / 100);

            l = ++w.linhaAtual;
            Imp_Celula(t, Value(QStringLiteral(" ")), 1, l);
            Imp_Celula(t, Value(fonte2(rotulo(QStringLiteral("Estado Físico: ")) + HtmlEscapar(estado))), 2, l);
            atr(2, " valign=\"top\" colspan=\"2\" ");
            Imp_Celula(t, Value(fonte2(rotulo(QStringLiteral("Classe: ")) + esc(rs.Fields(QStringLiteral("ICLASSRESDU"))))), 3, l);
            atr(3, " valign=\"top\" ");
            Imp_Celula(t, Value(fonte2(rotulo(QStringLiteral("Quantidade: ")) + esc(rs.Fields(QStringLiteral("QRESDU"))) +
                                       QStringLiteral(" t/ano"))),
                       4, l);
            atr(4, " valign=\"top\" colspan=\"2\" ");

            l = ++w.linhaAtual;
            Imp_Celula(t, Value(QStringLiteral(" ")), 1, l);
            Imp_Celula(t, Value(fonte2(rotulo(QStringLiteral("Origem: ")))), 2, l);
            atr(2, " valign=\"top\" ");
            // The origin is wrapped as plain text, then put in its font.
            const QString o = origem.isNull() ? QStringLiteral(" ") : quebrado(capitalizado(origem), 120);
            Imp_Celula(t, Value(fonte2(o)), 3, l);
            atr(3, " valign=\"top\" colspan=\"4\" ");
            if (!origem.isNull()) {
                const QString plano = texto(origem);
                // The length gives one extra line for each full 120 characters, the same width as
                // the wrapping above, and Contar_Linhas adds its own count for the text. An origin
                // of 300 characters adds 2 from its length.
                if (plano.size() > 120) linhasExtras += int(plano.size() / 120) + int(rt::Val(Contar_Linhas(plano)));
            }

            l = ++w.linhaAtual;
            Imp_Celula(t, Value(QStringLiteral(" ")), 1, l);
            Imp_Celula(t, Value(fonte2(rotulo(QStringLiteral("Destinação: ")) + HtmlEscapar(capitalizado(Value(destino))))), 2, l);
            atr(2, " valign=\"top\" colspan=\"2\" ");
            Imp_Celula(t, Value(fonte2(rotulo(QStringLiteral("Local: ")) + HtmlEscapar(capitalizado(Value(local))))), 3, l);
            atr(3, " valign=\"top\" colspan=\"2\" ");
            Imp_Celula(t, Value(Negritar(Value(fonte2(sitio)))), 4, l);
            atr(4, " valign=\"top\" width=\"100\" ");
            // The destination shares its row with two other cells, so it is counted at a narrower
            // width: 100 characters add 2 lines.
            if (destino.size() > 45) linhasExtras += int(destino.size() / 45);

            l = ++w.linhaAtual;
            Imp_Celula(t, Value(kNb), 1, l);
            atr(1, " colspan=\"5\" ");
        });
        // Five rows per waste, whatever failed above.
        w.linhaAtual = (w.linhaAtual / 5) * 5 + 5;
    }
    if (algum && !trap.stopped()) trap([&] { w.Fim_Secao(corpo, &w.fimResiduos); });
}

// ---------------------------------------------------------------- fuels

void PaginaCombustivel(frmImpVtq& w, Trap& trap) {
    // A fuel takes its own line, a blank line, one line for each storage row and a closing blank
    // line; with three storage rows that makes 2 + 3 + 1 = 6 lines.
    const QString t = QStringLiteral("loop combustivel");
    dao::Recordset rs;
    const QString corpo = Abrir_Secao(w, trap, QStringLiteral("combustivel.html"), t, 6, rs,
                                      QStringLiteral("SELECT * from COMBS") + kOndeChave, Chave());
    bool algum = false;
    // Called before each fuel and before each of its storage rows, so the storage list of a fuel
    // may go on over the next page.
    const auto quebra = [&] {
        trap([&] {
            if (w.linhaAtual > 45) w.Nova_Pagina(corpo, tabela(t, 6));
        });
    };
    // The blank is both the starting value and the fallback, so a code that is missing or a lookup
    // that fails leaves a blank where the unit would stand.
    const auto sigla = [&](const Value& u, const QString& mensagem) {
        QString s = QStringLiteral(" ");
        trap([&] { s = Texto_Do_Dicionario(w, kSqlSigla, u, QStringLiteral("CSIGLAUNIDDMEDDA"), mensagem, s); });
        return s;
    };
    for (; rs.isOpen() && !rs.EOF_() && !trap.stopped(); rs.MoveNext()) {
        algum = true;
        trap([&] { w.ck[5]->setValue(ui::vbChecked); });
        quebra();
        // Read once and kept, because the two together also select the storage rows of this fuel
        // further down.
        const Value codigo = rs.Fields(QStringLiteral("NCOMBS"));
        const Value ident = rs.Fields(QStringLiteral("NCOMBSIDENT"));
        QString descricao;
        trap([&] {
            descricao = Descricao_Do_Item(
                w, QStringLiteral("SELECT NCOMBS , DCOMBS from DICNRCOMBS where NCOMBS=?"), codigo, QStringLiteral("DCOMBS"),
                QStringLiteral("SELECT DCOMBS from COMBS where NCOMBS=? and NMUNCP=? and NSEQNC=?"),
                dao::Params{codigo} + Chave(),
                QStringLiteral("Número do Combustível Não Cadastrado no Dicionário de Combustível = "));
        });
        const QString unidade =
            sigla(rs.Fields(QStringLiteral("CUNIDDMEDDA")),
                  QStringLiteral("Código de Unidade de Medida da Quantidade de Combustível Não Cadastrado = "));
        trap([&] {
            const int l = w.linhaAtual;
            const Value teor = rs.Fields(QStringLiteral("PTEORENXFR"));
            Imp_Celula(t, Value(Negritar(Value(Centralizar(Value(esc(codigo)))))), 1, l);
            Imp_Celula(t, Value(Negritar(Value(Centralizar(Value(esc(ident)))))), 2, l);
            Imp_Celula(t, Value(Negritar(Value(HtmlEscapar(descricao)))), 3, l);
            Imp_Celula(t, Value(Negritar(Value(Centralizar(Value(teor.isNull() ? QStringLiteral(" ") : esc(teor)))))), 4, l);
            Imp_Celula(t, Value(Negritar(Value(Centralizar(
                              Value(HtmlEscapar(texto(rs.Fields(QStringLiteral("QCOMBS"))) + QStringLiteral(" ") + unidade)))))),
                       5, l);
            // The five cells have to cover the six columns of the table, so the third, the
            // description, spans two. Its attribute is given after topo has set the plain one for
            // columns 1 to 4.
            topo(t, 4, l);
            Imp_Atributo(t, Value(QStringLiteral(" valign=\"top\" colspan=\"2\" ")), 3, l);
            Imp_Atributo(t, Value(kTopo), 5, l);
            // The blank line under the fuel is written at l + 1 while the count still stands at l;
            // the step of two after the block takes in both lines.
            Imp_Celula(t, Value(kNb), 1, l + 1);
        });
        // Outside the trap, so that the storage rows start below the fuel even when writing its
        // cells has failed.
        w.linhaAtual += 2;
        dao::Recordset est;
        trap([&] {
            // Asks for the storage of this very entry: the same fuel code may stand in the
            // memorial more than once, told apart by NCOMBSIDENT.
            est = consulta(QStringLiteral("SELECT * from COMBSESTCG where NMUNCP=? and NSEQNC=? and NCOMBS=? and NCOMBSIDENT=?"),
                           chaveMais({codigo, ident}));
        });
        for (; est.isOpen() && !est.EOF_() && !trap.stopped(); est.MoveNext()) {
            quebra();
            const Value tipo = est.Fields(QStringLiteral("CESTCG"));
            QString estocagem = QStringLiteral(" ");
            trap([&] {
                // With estocagem passed as the fallback, a storage code missing from the
                // dictionary is reported and the cell keeps its blank.
                estocagem = Texto_Do_Dicionario(
                    w, QStringLiteral("SELECT CESTCG,DESTCG from DICNRESTCG where CESTCG=?"), tipo, QStringLiteral("DESTCG"),
                    QStringLiteral("Código da Estocagem de Combustível Não Cadastrado no Dicionário de Estocagem = "), estocagem);
            });
            const QString unidCap =
                sigla(est.Fields(QStringLiteral("CUNIDDMEDDA")),
                      QStringLiteral("Código de Unidade de Medida da Capacidade de Estocagem de Combustível Não Cadastrado = "));
            trap([&] {
                const int l = w.linhaAtual;
                Imp_Celula(t, Value(kNb), 1, l);
                Imp_Atributo(t, Value(kTopo), 1, l);
                Imp_Celula(t, Value(Centralizar(Value(esc(tipo)))), 2, l);
                Imp_Atributo(t, Value(QStringLiteral(" valign=\"top\" width=\"50\" ")), 2, l);
                Imp_Celula(t, Value(Alinhar_Esquerda(Value(esc(est.Fields(QStringLiteral("NCOMBSIDENT")))))), 3, l);
                Imp_Atributo(t, Value(QStringLiteral(" valign=\"top\" width=\"30\" ")), 3, l);
                Imp_Celula(t, Value(HtmlEscapar(estocagem)), 4, l);
                Imp_Atributo(t, Value(QStringLiteral(" valign=\"top\" width=\"220\" ")), 4, l);
                Imp_Celula(t, Value(DicPosição(est.Fields(QStringLiteral("IPOSCAESTCG")))), 5, l);
                Imp_Atributo(t, Value(kTopo), 5, l);
                Imp_Celula(t, Value(Centralizar(Value(HtmlEscapar(texto(est.Fields(QStringLiteral("QCAPCDNOMNL"))) +
                                                                  QStringLiteral(" ") + unidCap)))),
                           6, l);
            });
            ++w.linhaAtual;
        }
        // The blank line that parts this fuel from the next. It is written without a test of the
        // page budget, so it can fall one line past the limit.
        trap([&] { Imp_Celula(t, Value(kNb), 1, w.linhaAtual); });
        ++w.linhaAtual;
    }
    if (algum && !trap.stopped()) trap([&] { w.Fim_Secao(corpo, &w.fimCombustivel); });
}

// ---------------------------------------------------------------- air processes

void PaginaProcessos(frmImpVtq& w, Trap& trap) {
    // Each process is handed to Montar_Pagina as one block while pagination is on, and
    // Fim_Paginado cuts the collected blocks into pages and counts them. For this reason neither
    // the line count nor Nova_Pagina is used here.
    const QString t = QStringLiteral("loop processo");
    trap([&] { w.Mostrar_Carregando(); });
    const QString cab = w.Modelo(QStringLiteral("cab.html"));
    const QString corpo = w.Modelo(QStringLiteral("Processos.html"));
    // Must come before the first Montar_Pagina of the loop, as it is what makes the blocks
    // collect. The separator opens tables that the text following it has to close.
    trap([&] { Ligar_Paginacao(QStringLiteral("inicio"), QStringLiteral("fim"), kSeparadorProcessos, 34); });
    dao::Recordset rs;
    trap([&] { rs = consulta(QStringLiteral("SELECT * from AR") + kOndeChave, Chave()); });
    bool algum = false;
    for (; rs.isOpen() && !rs.EOF_() && !trap.stopped(); rs.MoveNext()) {
        algum = true;
        const auto f = [&](const char* coluna) { return rs.Fields(QString::fromLatin1(coluna)); };
        trap([&] { w.ck[6]->setValue(ui::vbChecked); });
        QString fonte, processo, unidCap = QStringLiteral(" "), material, unidMat;
        trap([&] {
            const Value c = f("CFONTE");
            // Goes by the row found and not by its text, unlike Descricao_Do_Item: a source that
            // is known but has a Null name prints empty and is not reported.
            bool achou = false;
            Value d = primeiro(QStringLiteral("SELECT CFONTE,DFONTE from DICNRFONTE where CFONTE=?"), {c}, QStringLiteral("DFONTE"), &achou);
            if (!achou)
                d = primeiro(QStringLiteral("SELECT CFONTE,DFONTE from MAQNAEQUPM where CFONTE=?"), {c}, QStringLiteral("DFONTE"), &achou);
            if (achou) fonte = texto(d);
            else w.Avisar_Codigo(QStringLiteral("Código da Fonte Não Cadastrado no Dicionário de Fonte = "), c);
        });
        trap([&] {
            const Value proprio = f("DPROCS");
            // The memorial's own description wins when it holds more than blanks; otherwise NPROCS
            // is looked up in the dictionary.
            if (!rt::Trim(texto(proprio)).isEmpty()) {
                processo = texto(proprio);
                return;
            }
            processo = Texto_Do_Dicionario(w, QStringLiteral("SELECT NPROCS , DPROCS, DPROCSRESMD from DICNRPROCS where NPROCS=?"),
                                           f("NPROCS"), QStringLiteral("DPROCS"),
                                           QStringLiteral("Processo Não Cadastrado no Dicionário de Processo = "), processo);
        });
        trap([&] {
            const Value u = f("CUNIDDMEDDA");
            // A capacity without a unit keeps the blank and is not reported as a missing code.
            if (u.isNull()) return;
            unidCap = Texto_Do_Dicionario(w, kSqlSigla, u, QStringLiteral("CSIGLAUNIDDMEDDA"),
                                          QStringLiteral("Código de Unidade de Medida da Capacidade da Fonte Não Cadastrado = "),
                                          unidCap);
        });
        trap([&] {
            const Value c = f("CMATRIPRIMA");
            bool achou = false;
            Value d = primeiro(QStringLiteral("SELECT CMATRIPRIMA,DMATRIPRIMA from DICNRMATRIPRIMA where CMATRIPRIMA=?"), {c},
                               QStringLiteral("DMATRIPRIMA"), &achou);
            // The second search takes rows of kind M of this memorial, so a product with the same
            // code cannot lend its name to a raw material.
            if (!achou)
                d = primeiro(QStringLiteral("SELECT CMATRIPRIMA,DMATRIPRIMA from MATRIPRIMAPRODT where upper(IMATRIPRIMAPRODT)='M' "
                                            "and CMATRIPRIMA=? and NMUNCP=? and NSEQNC=?"),
                             dao::Params{c} + Chave(), QStringLiteral("DMATRIPRIMA"), &achou);
            if (achou) material = texto(d);
            else w.Avisar_Codigo(QStringLiteral("Código da Matéria Prima Não Cadastrado = "), c);
        });
        trap([&] {
            const Value u = f("CUNIDDMEDDA1");
            unidMat = Texto_Do_Dicionario(
                w, kSqlSigla, u, QStringLiteral("CSIGLAUNIDDMEDDA"),
                QStringLiteral("Código de Unidade de Medida da Quantidade de Matéria Prima Não Cadastrado = "), unidMat);
        });
        trap([&] {
            // These fields belong to the block of this process; the Montar_Pagina at the end of
            // the loop body uses them, so they must be registered again for the next row.
            campo("proc", esc(f("NPROCS")));
            campo("id", esc(f("NPROCSIDENT")));
            campo("descrição", HtmlEscapar(processo));
            campo("cod01", esc(f("CFONTE")));
            campo("descrição font", HtmlEscapar(capitalizado(Value(fonte))));
            campo("processo quantidade", esc(f("QFONTE")));
            campo("capacidade", HtmlEscapar(texto(f("QCAPCD")) + QStringLiteral(" ") + unidCap));
            campo("Material", esc(f("CMATRIPRIMA")));
            campo("descrição material", HtmlEscapar(rt::Trim(material)));
            campo("quantidade ano", HtmlEscapar(texto(f("QMATRIPRIMA")) + QStringLiteral(" ") + unidMat));
            const Value teor = f("QTEORS");
            campo("teor S", ehZero(teor) ? QStringLiteral(" ") : esc(teor) + QStringLiteral(" %"));
            campo("hd", esc(f("QHORADIA")));
            campo("DA", esc(f("QDIAANO")));
        });
        // Serves as the row index of the equipment table and, after the loop, decides whether the
        // table is put on the page. It is declared outside the trap so that rows written before an
        // error still count.
        int equipamentos = 0;
        trap([&] {
            // The equipment is tied to the process, its identification and its source together, in
            // the order of the question marks.
            dao::Recordset e = consulta(QStringLiteral("SELECT * from ARECP where NMUNCP=? and NSEQNC=? and NPROCS=? and "
                                                       "NPROCSIDENT=? and CFONTE=?"),
                                        chaveMais({f("NPROCS"), f("NPROCSIDENT"), f("CFONTE")}));
            // Registered even when no equipment follows, so the name is known for each process.
            Imp_Tabela(t, 6);
            for (; !e.EOF_(); e.MoveNext()) {
                const Value necp = e.Fields(QStringLiteral("NECP"));
                QString descricao;
                // A trap inside the trap: if the description cannot be read, the error is dealt
                // with here and the other cells of the row are still written.
                trap([&] {
                    descricao = Texto_Do_Dicionario(w, QStringLiteral("SELECT NECP,DECP,DECPRESMD from DICNRECP where NECP=?"), necp,
                                                    QStringLiteral("DECP"),
                                                    QStringLiteral("Código da ECP Não Cadastrado no Dicionário de ECP = "));
                });
                const Value rep = e.Fields(QStringLiteral("SREPTCECP"));
                const int l = equipamentos;
                Imp_Celula(t, Value(kNb), 1, l);
                Imp_Celula(t, Value(fonte2(esc(necp))), 2, l);
                Imp_Celula(t, Value(fonte2(Alinhar_Esquerda(Value(esc(e.Fields(QStringLiteral("NSEQNCECP"))))))), 3, l);
                Imp_Celula(t, Value(fonte2(esc(e.Fields(QStringLiteral("QECP"))))), 4, l);
                // A Null here prints as three non-breaking spaces, which keep the centred cell
                // from being empty.
                Imp_Celula(t, Value(fonte2(Centralizar(Value(Negritar(Value(rep.isNull() ? QStringLiteral("&nbsp;&nbsp;&nbsp;") : esc(rep))))))), 5, l);
                Imp_Celula(t, Value(fonte2(HtmlEscapar(descricao))), 6, l);
                topo(t, 6, l);
                ++equipamentos;
            }
        });
        // Comes after the loop, when the number of rows is final. tmp_fontar1 carries the marker
        // of the equipment table, so the rows have a place on the page only when this field
        // receives that fragment.
        trap([&] {
            // Without equipment the table the frame would close is closed here, so that the
            // next block does not nest in it (no row end: the page budget is unchanged).
            Imp_Campo(QStringLiteral("tabelas1"),
                      Value(equipamentos > 0 ? tmp_fontar1 : QStringLiteral("</td>\r\n</table>\r\n")));
        });
        trap([&] { Montar_Pagina(cab, corpo); });
    }
    // The lambda is called after Fim_Paginado has added the pages, so it records the new page
    // number and not the one from before the section.
    Fim_Paginado(w, trap, algum, cab, corpo, [&] { w.fimProcessos = Value(w.paginaAtual); });
}

// ---------------------------------------------------------------- water balance

void PaginaBalanco(frmImpVtq& w, Trap& trap) {
    // Makes a single page from two tables: the mean flows with their totals, and the complementary
    // texts. A row in either one is enough for the page to be made.
    trap([&] { w.Mostrar_Carregando(); });
    dao::Recordset linhas, compl_;
    trap([&] { linhas = consulta(QStringLiteral("SELECT * from AGUABALNCHIDRC") + kOndeChave, Chave()); });
    trap([&] { w.Campos_Cabecalho(); });
    double captado = 0, uso = 0, efluente = 0;
    // Ties a resource code to the page field it fills and to the total it adds to. total is null
    // for codes that belong to no total, and the loop tests it before adding.
    struct Linha {
        int codigo;
        const char* campo;
        double* total;
    };
    // Codes 1 to 7 add up to the water taken in, 31 to 33 to its use and 61 to 63 to the effluent;
    // 51 and 52 are printed without being summed. Flows of 10 for code 2 and 5 for code 3 give a
    // first total of 15.
    const Linha tabelaLinhas[] = {{1, "1", &captado},           {2, "2", &captado},       {3, "3", &captado},
                                  {4, "4", &captado},           {5, "5", &captado},       {6, "6", &captado},
                                  {7, "7", &captado},           {31, "sanitario", &uso},  {32, "industrial", &uso},
                                  {33, "voutros3", &uso},       {51, "vincorp", nullptr}, {52, "vperda", nullptr},
                                  {61, "sanitário2", &efluente}, {62, "industrial2", &efluente}, {63, "voutros4", &efluente}};
    bool algum = false;
    for (; linhas.isOpen() && !linhas.EOF_() && !trap.stopped(); linhas.MoveNext()) {
        algum = true;
        trap([&] { w.ck[7]->setValue(ui::vbChecked); });
        trap([&] {
            // The code is read through its text, trimmed, so it compares as a number whether the
            // column gives a number or text.
            const int codigo = int(rt::Val(rt::Trim(texto(linhas.Fields(QStringLiteral("NRECRSHIDRC"))))));
            const Value media = linhas.Fields(QStringLiteral("QCONSMMEDIA"));
            for (const Linha& l : tabelaLinhas) {
                // A code that is not in the list fills no field and adds to no total.
                if (l.codigo != codigo) continue;
                // A mean flow not given prints blank and adds nothing.
                Imp_Campo(QString::fromUtf8(l.campo), Value(ehZero(media) ? QString() : esc(media)));
                if (l.total && !media.isEmptyOrNull()) *l.total += rt::CDbl(media);
            }
        });
    }
    // Must follow the loop, since the sums are complete only then. A group without flows prints
    // its total as 0.
    trap([&] {
        Imp_Campo(QStringLiteral("total captado"), Value(rt::Str(Value(captado))));
        Imp_Campo(QStringLiteral("total uso"), Value(rt::Str(Value(uso))));
        Imp_Campo(QStringLiteral("total ef"), Value(rt::Str(Value(efluente))));
    });
    trap([&] { compl_ = consulta(QStringLiteral("SELECT * from AGUABALNCCOMPM") + kOndeChave, Chave()); });
    // Only these codes have a place for a text on the page; the texts of other codes are passed
    // over.
    const std::pair<int, const char*> complementos[] = {{2, "rio"},     {3, "lagoa"},    {4, "outros"},
                                                        {7, "outros2"}, {33, "outros3"}, {63, "outros4"}};
    for (; compl_.isOpen() && !compl_.EOF_() && !trap.stopped(); compl_.MoveNext()) {
        algum = true;
        trap([&] { w.ck[7]->setValue(ui::vbChecked); });
        trap([&] {
            const int codigo = int(rt::Val(rt::Trim(texto(compl_.Fields(QStringLiteral("NRECRSHIDRC"))))));
            for (const auto& [c, nome] : complementos) {
                if (c != codigo) continue;
                const QString plano = capitalizado(compl_.Fields(QStringLiteral("DHIDRCCOMPM")));
                Value v(plano);
                // Sublinhar gives the opening tag (3 characters), the text, the filling and the
                // closing tag (4 characters). Only the filling is cut out: for a text of 5
                // characters and a result of 40 it starts at 8 and is 40 - 7 - 5 = 28 long.
                // Measuring on the plain text keeps entities from shortening the line.
                const QString sub = Sublinhar(v, 29);
                // Underlined and filled on the plain text; the text itself goes in escaped.
                const QString enchimento = sub.mid(3 + plano.size(), sub.size() - 7 - plano.size());
                Imp_Campo(QString::fromUtf8(nome), Value(QStringLiteral("<u>") + HtmlEscapar(plano) + enchimento + QStringLiteral("</u>")));
            }
        });
    }
    // Leaves paginaAtual as it is and the box unset when neither table had rows, so the index
    // gives this section no page.
    if (!algum || trap.stopped()) return;
    trap([&] {
        // Exactly one page is counted, which is what PaginaIndice assumes for section 7.
        ++w.paginaAtual;
        Montar_Pagina(w.Modelo(QStringLiteral("cab.html")), w.Modelo(QStringLiteral("balanço hidrico.html")));
        w.Adicionar_Pagina();
        eventos();
    });
}

// ---------------------------------------------------------------- water pollution sources

// A concentration or load: its mantissa times 10 to its signed exponent (Null when no mantissa).
Value comExpoente(const dao::Recordset& rs, const char* mantissa, const char* sinal, const char* expoente) {
    // A mantissa of 2.5 with sign "-" and exponent 3 gives 0.0025; with another sign, or none, it
    // gives 2500.
    const Value m = rs.Fields(QString::fromLatin1(mantissa));
    if (m.isEmptyOrNull()) return Value::null();
    const Value e = rs.Fields(QString::fromLatin1(expoente));
    const double n = e.isEmptyOrNull() ? 0 : rt::CDbl(e);
    // A missing or zero exponent returns the stored mantissa untouched, so it is not rewritten by
    // the rounding below.
    if (n == 0) return m;
    const bool negativo = rt::Trim(texto(rs.Fields(QString::fromLatin1(sinal)))) == QLatin1String("-");
    const double v = rt::CDbl(m) * std::pow(10.0, negativo ? -n : n);
    // Written with 15 significant digits and read back, so that the binary remainder of the
    // multiplication does not show in the printed figure.
    return Value(rt::Val(QString::number(v, 'g', 15)));
}

// Builds one block per discharge from three sources: the discharge itself, its pollutants and its
// treatment units. The fields and both tables must be registered before the Montar_Pagina that
// closes the loop body; as with the air processes, Fim_Paginado then cuts the blocks into pages.
void PaginaFontesAgua(frmImpVtq& w, Trap& trap) {
    trap([&] { w.Mostrar_Carregando(); });
    const QString cab = w.Modelo(QStringLiteral("cab.html"));
    const QString corpo = w.Modelo(QStringLiteral("fontes de poluição da agua.html"));
    trap([&] { Ligar_Paginacao(QStringLiteral("t1"), QStringLiteral("t1f"), kSeparadorFontesAgua, 34); });
    dao::Recordset rs;
    // Every discharge prints; a type or a disposal missing from its dictionary prints empty.
    trap([&] {
        // The CASE takes the memorial's own text for the codes that proprios::kDespejos covers and
        // the dictionary's for the rest, so which discharges are own is decided in one place. The
        // left joins keep a discharge whose code has no dictionary row.
        rs = consulta(QStringLiteral(
                          "SELECT A.NPROCS, A.NPROCSIDENT, CASE WHEN NOT ") +
                          proprios::kDespejos.sql(QStringLiteral("A.NPROCS")) +
                          QStringLiteral(" THEN D.DDESPJ ELSE A.DDESPJ END AS DESCR, A.QVAZAO, "
                          "A.QVAZAOLANCM, A.NDISPSFINAL, F.DDISPSFINAL, A.IMETDOVAZAO, A.NPERDCLANCMDIA, A.QDESCT, "
                          "A.QDESCTHORA, A.DDISPSFINALCOMPM, A.QVAZAORECRC, A.QQ710, A.QEXPNTQ710 "
                          "FROM AGUA A LEFT JOIN DICNRDESPJ D ON D.NDESPJ=A.NPROCS "
                          "LEFT JOIN DICNRDISPSFINAL F ON F.NDISPSFINAL=A.NDISPSFINAL "
                          "WHERE A.NMUNCP=? AND A.NSEQNC=?"),
                      Chave());
    });
    trap([&] { w.Campos_Cabecalho(); });
    bool algum = false;
    const QString tp = QStringLiteral("Loop parametros"), tt = QStringLiteral("Loop tratamentos");
    for (; rs.isOpen() && !rs.EOF_() && !trap.stopped(); rs.MoveNext()) {
        algum = true;
        const auto f = [&](const char* coluna) { return rs.Fields(QString::fromLatin1(coluna)); };
        // The unit is added inside Mov_bran, before escaping, so a flow of 12 prints with its unit
        // and a flow that is Null or zero prints as a blank with no unit at all.
        const auto mov = [&](const char* coluna, const char* unidade) {
            return fonte2(HtmlEscapar(Mov_bran(f(coluna), QString::fromUtf8(unidade))));
        };
        trap([&] { w.ck[8]->setValue(ui::vbChecked); });
        trap([&] {
            campo("codigo", fonte2(esc(f("NPROCS"))));
            campo("id", fonte2(esc(f("NPROCSIDENT"))));
            campo("descrição", HtmlEscapar(capitalizado(f("DESCR"))));
            // The same column is printed again further down as "vazão continua", there with its
            // unit.
            campo("continuo", mov("QVAZAO", ""));
            // The discontinuous flow as the discharge's derivation computes it.
            const double descontinua = derivados::Vazao_Descontinua(
                derivados::Vazoes_Do_Despejo([&](const char* coluna) { return f(coluna); }));
            campo("Descontínuo", fonte2(HtmlEscapar(Mov_bran(Value(descontinua), QString()))));
            campo("disp final", mov("NDISPSFINAL", ""));
            const QString compl_ = texto(f("DDISPSFINALCOMPM"));
            // The colon is printed only when there is a complement to follow it. The two parts are
            // escaped and put in their font separately.
            campo("Descrição2", fonte2(esc(f("DDISPSFINAL"))) +
                                    (rt::Trim(compl_).isEmpty() ? QStringLiteral(" ")
                                                                : QStringLiteral(": ") + fonte2(HtmlEscapar(compl_))));
            campo("vazão continua", mov("QVAZAO", " m³/d"));
            campo("metodo", fonte2(HtmlEscapar(dicnr_metodo(f("IMETDOVAZAO")))));
            const Value per = f("NPERDCLANCMDIA");
            // The period holds two numbers in one: the last three digits and what stands before
            // them. 5030 prints as 5/030, the second part taken from the text so that its zeros
            // stay. Missing or zero prints a blank.
            const double n = per.isEmptyOrNull() ? 0 : std::trunc(rt::CDbl(per));
            campo("Descontinuo periodo",
                  n == 0 ? QStringLiteral(" ")
                         : fonte2(HtmlEscapar(rt::Str(Value(std::trunc(n / 1000))) + QStringLiteral("/") + rt::Right(texto(per), 3))));
            campo("Descontinuo volume", mov("QDESCT", " m³"));
            campo("Descontinuo dor", mov("QDESCTHORA", " h"));
            campo("reciculação", mov("QVAZAORECRC", " m³/d"));
            campo("lançamento", mov("QVAZAOLANCM", " m³/d"));
        });
        // Kept for the two detail queries below, which both select by this pair after the
        // memorial's key.
        const Value processo = f("NPROCS"), ident = f("NPROCSIDENT");
        int parametros = 0;
        trap([&] {
            dao::Recordset p = consulta(QStringLiteral("Select * From AGUAPOLNT Where NMUNCP=? and NSEQNC=? And NPROCS=? And NPROCSIDENT=?"),
                                        chaveMais({processo, ident}));
            Imp_Tabela(tp, 8);
            for (; !p.EOF_(); p.MoveNext()) {
                const Value npolnt = p.Fields(QStringLiteral("NPOLNT"));
                QString poluente = texto(p.Fields(QStringLiteral("DPOLNT")));
                QString bruta = QStringLiteral(" "), final_ = QStringLiteral(" ");
                trap([&] {
                    // The pollutant's own text wins; the dictionary is asked only when that text
                    // is blank.
                    if (!rt::Trim(poluente).isEmpty()) return;
                    poluente = Texto_Do_Dicionario(w, QStringLiteral("Select DPOLNTRESMD From DICNRPOLNT Where NPOLNT = ?"), npolnt,
                                                   QStringLiteral("DPOLNTRESMD"),
                                                   QStringLiteral("Poluente Não Cadastrado no Dicionário de Poluente = "));
                });
                // A Null unit code keeps the blank that bruta and final_ start with and is not
                // looked up.
                const auto sigla = [&](const char* coluna, QString& s, const QString& mensagem) {
                    trap([&] {
                        const Value u = p.Fields(QString::fromLatin1(coluna));
                        if (u.isEmptyOrNull()) return;
                        s = Texto_Do_Dicionario(w, kSqlSigla, u, QStringLiteral("CSIGLAUNIDDMEDDA"), mensagem);
                    });
                };
                sigla("CUNIDDMEDDA", bruta,
                      QStringLiteral("Código da Unidade de Medida de Concentração Bruta Não Cadastrado no Dicionário de Unidade de Medida = "));
                sigla("CUNIDDMEDDA1", final_,
                      QStringLiteral("Código da Unidade de Medida de Concentração Final Não Cadastrado no Dicionário de Unidade de Medida = "));
                const int l = parametros;
                // Takes plain text, so the calls below join figure and unit first and leave
                // escaping and font to this one place.
                const auto cel = [&](int c, const QString& plano) { Imp_Celula(tp, Value(fonte2(HtmlEscapar(plano))), c, l); };
                cel(1, texto(npolnt));
                cel(2, poluente);
                cel(3, texto(p.Fields(QStringLiteral("IFORMAOBTNC"))));
                cel(4, texto(comExpoente(p, "QCONCNBRUTA", "ISINALCONCNBRUTA", "QEXPNTCONCNBRUTA")) + QStringLiteral(" ") + bruta);
                cel(5, texto(comExpoente(p, "QCARGABRUTA", "ISINALCARGABRUTA", "QEXPNTCARGABRUTA")) + QStringLiteral(" Kg/d"));
                cel(6, texto(comExpoente(p, "QCONCNFINAL", "ISINALCONCNFINAL", "QEXPNTCONCNFINAL")) + QStringLiteral(" ") + final_);
                const Value cf = comExpoente(p, "QCARGAFINAL", "ISINALCARGAFINAL", "QEXPNTCARGAFINAL");
                // The unit belongs to the figure: without a final load the cell is empty.
                cel(7, cf.isEmptyOrNull() ? QString() : texto(cf) + QStringLiteral(" Kg/d"));
                const Value ef = p.Fields(QStringLiteral("PEFICNTRATM"));
                cel(8, ef.isNull() ? QString() : texto(ef) + QStringLiteral("%"));
                topo(tp, 8, l);
                ++parametros;
            }
            w.linhaAtual = parametros;
        });
        // Decided after the pollutant loop, because the count of its rows selects the fragment.
        // tmp_fonta1 carries the marker for the rows of this table.
        trap([&] {
            // Without parameters the elements the head would close are closed here (no row end).
            Imp_Campo(QStringLiteral("tabelas1"),
                      Value(parametros > 0 ? tmp_fonta1 : QStringLiteral("</table>\r\n    </center></div>\r\n")));
        });
        int tratamentos = 0;
        trap([&] {
            // The memorial's own units (proprios::kTratamentos) with their description; every unit prints.
            dao::Recordset r = consulta(
                QStringLiteral("SELECT T.NTRATM, T.NSEQNCTRATM, T.SREPTCTRATM, CASE WHEN ") +
                    proprios::kTratamentos.sql(QStringLiteral("T.NTRATM")) +
                    QStringLiteral(" THEN T.DTRATM ELSE D.DTRATM END AS DESCR FROM AGUATRATM T LEFT JOIN DICNRTRATM D ON D.NTRATM=T.NTRATM "
                               "WHERE T.NMUNCP=? AND T.NSEQNC=? AND T.NPROCS=? AND T.NPROCSIDENT=? ORDER BY T.NSEQNCTRATM"),
                chaveMais({processo, ident}));
            Imp_Tabela(tt, 4);
            for (; !r.EOF_(); r.MoveNext()) {
                // These rows count from 0 on their own, apart from the pollutant rows, since they
                // go to the other table.
                const int l = tratamentos;
                Imp_Celula(tt, Value(fonte2(esc(r.Fields(QStringLiteral("NTRATM"))))), 1, l);
                Imp_Celula(tt, Value(fonte2(esc(r.Fields(QStringLiteral("NSEQNCTRATM"))))), 2, l);
                Imp_Celula(tt, Value(fonte2(esc(r.Fields(QStringLiteral("SREPTCTRATM"))))), 3, l);
                Imp_Celula(tt, Value(fonte2(esc(r.Fields(QStringLiteral("DESCR"))))), 4, l);
                ++tratamentos;
            }
            w.linhaAtual = tratamentos;
        });
        trap([&] {
            if (tratamentos > 0) Imp_Campo(QStringLiteral("tabelas2"), Value(tmp_fonta2));
        });
        // Once per discharge, also when it has neither pollutants nor treatment units.
        trap([&] { Montar_Pagina(cab, corpo); });
    }
    Fim_Paginado(w, trap, algum, cab, corpo, [&] { w.fimFontesAgua = w.paginaAtual; });
}

// ---------------------------------------------------------------- delivery

void PaginaEntrega(frmImpVtq& w, Trap& trap) {
    // Makes one page from the first row of ENTRG. Without a row, or when the query fails, tem
    // stays false and the step ends before the page is counted.
    trap([&] { w.Mostrar_Carregando(); });
    dao::Recordset rs;
    bool tem = false;
    trap([&] {
        rs = consulta(QStringLiteral("SELECT * from ENTRG") + kOndeChave, Chave());
        tem = !rs.EOF_();
    });
    if (!tem || trap.stopped()) return;
    QString preco, explicacao;
    // Counts the page before the header fields are registered and the box is set.
    trap([&] { ++w.paginaAtual; });
    trap([&] { w.Campos_Cabecalho(); });
    trap([&] {
        Imp_Campo(QStringLiteral("nome"), Value(esc(rs.Fields(QStringLiteral("DNOME")))));
        Imp_Campo(QStringLiteral("cargo"), Value(esc(rs.Fields(QStringLiteral("DCARGO")))));
        Imp_Campo(QStringLiteral("rg"), Value(esc(rs.Fields(QStringLiteral("NRG")))));
        Imp_Campo(QStringLiteral("tel"), Value(telefone(rs.Fields(QStringLiteral("NDDD")), rs.Fields(QStringLiteral("NTELFN")),
                                                         QStringLiteral(" "))));
        Imp_Campo(QStringLiteral("quant"), Value(esc(rs.Fields(QStringLiteral("NQUANT")))));
    });
    trap([&] {
        // The same fee as the delivery window shows.
        auto& c = Impressao();
        const delivery::Taxa taxa = delivery::Calcular_Taxa(*c.banco, c.nmuncp, c.nseqnc);
        // When no fee can be worked out, the user gets the reason in a message and the page is
        // still made, with the price and its explanation left empty.
        if (!taxa.calculada()) {
            ui::MsgBox(taxa.mensagem, ui::vbOKOnly);
            return;
        }
        preco = HtmlEscapar(taxa.valor) + QStringLiteral(" <b>") + HtmlEscapar(taxa.unidade) + QStringLiteral("</b>");
        // Kept as plain text, because quebrado below has to wrap it before it is escaped; the
        // price, in contrast, is turned into HTML at once.
        explicacao = taxa.explicacao;
    });
    trap([&] { Imp_Campo(QStringLiteral("preço"), Value(preco)); });
    trap([&] { Imp_Campo(QStringLiteral("txt"), Value(quebrado(explicacao, 90))); });
    trap([&] { w.ck[9]->setValue(ui::vbChecked); });
    trap([&] {
        Montar_Pagina(w.Modelo(QStringLiteral("cab.html")), w.Modelo(QStringLiteral("entrega.html")));
        w.Adicionar_Pagina();
        eventos();
    });
}

// ---------------------------------------------------------------- index and cover

const char* const kTitulosIndice[10] = {"", "Matéria Prima", "Produtos", "Máquinas e Equipamentos", "Resíduos",
                                        "Combustível ", "Fontes de Poluição do Ar", "Balanço Hídrico",
                                        "Fontes de Poluição da Água", "Entrega do Dossivar"};

// Fills the title with underscores up to 63 characters, so that the page numbers line up behind it
// as far as the font allows. The count is made after the conversion from UTF-8, so an accented
// letter counts as one: "Produtos" gets 55 underscores.
QString cabecalhoIndice(int secao) {
    QString t = QString::fromUtf8(kTitulosIndice[secao]);
    while (t.size() < 63) t += QLatin1Char('_');
    return QStringLiteral("<b>") + t + QStringLiteral(" </b>");
}

// The last page number each section left (0 without pages); -1 for the one-page sections.
int ultimaPagina(const frmImpVtq& w, int secao) {
    switch (secao) {
    case 1: return w.fimMateriaPrima;
    case 2: return w.fimProdutos;
    case 3: return w.fimMaquinas;
    case 4: return w.fimResiduos;
    case 5: return w.fimCombustivel;
    // This number is held as a Value, so one that was not set is turned into 0, the mark of a
    // section without pages.
    case 6: return w.fimProcessos.isEmptyOrNull() ? 0 : int(rt::CLng(w.fimProcessos));
    case 8: return w.fimFontesAgua;
    // Sections 7 and 9 come here; PaginaIndice works out their page itself and does not use the
    // -1.
    default: return -1;
    }
}

// Rebuilds the page ranges by walking the sections in order, with proxima as the page where the
// next one begins. If section 1 ends on page 3, section 2 has no pages and section 3 ends on page
// 5, the lines read 2 - 3, then a blank, then 4 - 5, and proxima goes from 2 to 4 and then to 6.
void PaginaIndice(frmImpVtq& w, Trap& trap) {
    trap([&] { w.Mostrar_Carregando(); });
    trap([&] { w.Campos_Cabecalho(); });
    trap([&] {
        int proxima = 2;
        w.lisf->Clear();
        w.lisff->Clear();
        // Entry 0 of both lists is the company page, so entry s belongs to section s, the same
        // index as its box.
        w.lisf->AddItem(QStringLiteral("1"));
        w.lisff->AddItem(QStringLiteral("1"));
        for (int s = 1; s <= 9; ++s) {
            const bool marcada = w.ck[s]->Value() == ui::vbChecked;
            const int ultima = ultimaPagina(w, s);
            QString linha;
            int primeira = proxima, fim = ultima;
            // One-page sections: the first and last page are both proxima, whatever ultimaPagina
            // returned.
            if (s == 7 || s == 9) {
                fim = proxima;
                linha = marcada ? cabecalhoIndice(s) + QString::number(proxima) + QStringLiteral("<br>") : QStringLiteral(" ");
            } else if (s == 1) {
                // The first section follows the company page directly, so it begins on page 2 and
                // its line is a single number only when it also ends there.
                primeira = 2;
                linha = marcada ? cabecalhoIndice(s) + (ultima == 2 ? QStringLiteral("2") : QStringLiteral("2 - ") + QString::number(ultima))
                                : QStringLiteral(" ");
                linha += QStringLiteral("<br>");
            } else {
                linha = marcada ? cabecalhoIndice(s) +
                                      (ultima == proxima ? QString::number(ultima)
                                                         : QString::number(proxima) + QStringLiteral(" - ") + QString::number(ultima)) +
                                      QStringLiteral("<br>")
                                : QStringLiteral(" ");
            }
            // The index template's fields are named one above the section, from "2" for section 1
            // to "10" for section 9.
            Imp_Campo(QString::number(s + 1), Value(linha));
            // An entry is added for a section without pages too; leaving it out would shift the
            // later sections to wrong indexes.
            w.lisf->AddItem(marcada ? QString::number(primeira) : QStringLiteral("-1"));
            w.lisff->AddItem(marcada ? QString::number(fim) : QStringLiteral("-1"));
            if (s == 7) {
                // Moves on by one page when the water balance was printed. The other sections move
                // to the page after their last one, a section that ended on 0 moves nothing, and
                // section 9 needs no step because it closes the list.
                if (marcada) ++proxima;
            } else if (s != 9 && ultima != 0) {
                proxima = ultima + 1;
            }
        }
    });
    trap([&] {
        Montar_Pagina(w.Modelo(QStringLiteral("cab.html")), w.Modelo(QStringLiteral("indice.html")));
        // The index takes the place of an entry that is already in ord, so it does not go through
        // Adicionar_Pagina and paginaAtual does not change; the page numbers just worked out stay
        // valid.
        w.ord->setList(1, gArquivoPagina);
        w.ord->setListIndex(1);
        eventos();
    });
}

void PaginaCapa(frmImpVtq& w, Trap& trap) {
    trap([&] { w.Mostrar_Carregando(); });
    // Relies on the company page having run, because the name printed below comes from there.
    const auto& c = Impressao();
    trap([&] {
        Imp_Campo(QStringLiteral("NMUNCP"), Value(qint64(c.nmuncp)));
        // The last digit is set off by a hyphen: 1234 prints as 123-4.
        Imp_Campo(QStringLiteral("NSEQNC"), Value(rt::Format(Value(c.nseqnc), QStringLiteral("000-0"))));
        Imp_Campo(QStringLiteral("data"), Value(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        Imp_Campo(QStringLiteral("versão"), Value(esc(gVersao)));
        // Already escaped by PaginaEmpresa, so it goes in unchanged.
        Imp_Campo(QStringLiteral("nome"), c.razaoSocial);
    });
    trap([&] {
        dao::Recordset rs = consulta(QStringLiteral("SELECT * from EMPRSQUEST") + kOndeChave, Chave());
        // A memorial without a row in EMPRSQUEST prints an empty type and still gets its cover.
        Imp_Campo(QStringLiteral("tipo"), Value(rs.EOF_() ? QString() : dic_DOBJTO(rs.Fields(QStringLiteral("DOBJTO")))));
    });
    trap([&] {
        Montar_Pagina(QString(), w.Modelo(QStringLiteral("capa.html")));
        // Replaces entry 0 with the page just written. As the cover runs after the index, entry 0
        // is the selected one once the steps are done.
        w.ord->setList(0, gArquivoPagina);
        w.ord->setListIndex(0);
        eventos();
    });
}

} // namespace

// ---------------------------------------------------------------- code-to-text functions

QString dic_DOBJTO(const Value& objeto) {
    // The codes are compared exactly, with no trimming and no change of case, unlike in the two
    // functions below that do both. A code that is not listed gives an empty text.
    if (objeto.isNull()) return QString();
    const QString o = objeto.toString();
    if (o == QLatin1String("LP")) return QStringLiteral("Licença Prévia");
    if (o == QLatin1String("LI")) return QStringLiteral("Licença de Instalação");
    if (o == QLatin1String("LO")) return QStringLiteral("Licença de Operação");
    if (o == QLatin1String("LP/LI")) return QStringLiteral("Licença Prévia e Licença de Instalação");
    // Compared as UTF-16 because the word has letters outside ASCII, which QLatin1String would
    // misread from a UTF-8 source.
    if (o == QStringLiteral("RENOVAÇÃO")) return QStringLiteral("Renovação da Licença de Operação");
    return QString();
}

// Null gives an empty text and a blank code a non-breaking space; other codes are trimmed, put in
// upper case and looked up. The column's declaration is dereferenced without a test, so
// COMBSESTCG.IPOSCAESTCG must stay declared among the boxes.
QString DicPosição(const Value& posicao) {
    if (posicao.isNull()) return QString();
    const QString p = rt::UCase(rt::Trim(posicao.toString()));
    if (p.isEmpty()) return QStringLiteral("&nbsp;");
    // The words the position's list shows in its window, from its declaration.
    return caixas::Mostrado_Do_Codigo(*caixas::Da_Coluna(QStringLiteral("COMBSESTCG"), QStringLiteral("IPOSCAESTCG")),
                                      p);
}

// Gives plain text, which callers have to escape after the unit has been added. Null, an empty
// text and a numeric zero all come back as a single blank, so that a table or field shows no lone
// unit.
QString Mov_bran(const Value& valor, const QString& unidade) {
    if (valor.isEmptyOrNull()) return QStringLiteral(" ");
    if (valor.isText() && valor.toString().isEmpty()) return QStringLiteral(" ");
    if (rt::IsNumeric(valor) && rt::CDbl(valor) == 0) return QStringLiteral(" ");
    return rt::Str(valor) + unidade;
}

QString dicnr_metodo(const Value& vMetodo) {
    // Trimmed and in upper case, so " r" is read like "R". Letters not listed below, and a missing
    // method, give an empty text.
    const QString m = rt::UCase(rt::Trim(rt::Str(vMetodo)));
    if (m == QLatin1String("R")) return QStringLiteral("Radioisótopos");
    if (m == QLatin1String("V")) return QStringLiteral("Vert. Triangular");
    if (m == QLatin1String("E")) return QStringLiteral("Estimativa");
    if (m == QLatin1String("C")) return QStringLiteral("Calha Parshall");
    if (m == QLatin1String("T")) return QStringLiteral("Vert. Retangular");
    if (m == QLatin1String("L")) return QStringLiteral("Volumétrico");
    if (m == QLatin1String("O")) return QStringLiteral("Outros");
    return QString();
}

// ---------------------------------------------------------------- fixed fragments

const QString tmp_fontar1 = QStringLiteral(
    "<table cellPadding=\"1\" width=\"100%\" border=\"0\" cellspacing=\"0\" height=\"19\">\r\n"
    "    <thead>\r\n"
    "      <tr>\r\n"
    "        <td height=\"1\" colspan=\"6\"><p align=\"left\"><strong>Equipamento de Controle de\r\n"
    "        Poluição</strong></td>\r\n"
    "      </tr>\r\n"
    "      <tr>\r\n"
    "        <td height=\"1\" width=\"4%\"></td>\r\n"
    "        <td height=\"1\" width=\"8%\" bgcolor=\"#FFFFFF\"><p align=\"left\"><strong><small>Código</small></strong></td>\r\n"
    "        <td height=\"1\" bgcolor=\"#FFFFFF\" width=\"6%\"><p align=\"left\"><small><strong>Seq.</strong></small></td>\r\n"
    "        <td height=\"1\" bgcolor=\"#FFFFFF\" width=\"6%\"><small><strong>Qtde.</strong></small></td>\r\n"
    "        <td width=\"5%\"><p align=\"center\"><strong>R&nbsp;</strong></td>\r\n"
    "        <td width=\"71%\" height=\"1\"><small><strong>Descrição</strong></small></td>\r\n"
    "      </tr>\r\n"
    "    </thead>\r\n"
    "<!--imp nome=\"loop processo\"-->\r\n"
    "    </table>\r\n"
    "    </td>\r\n"
    "  </tr>\r\n"
    "</table>\r\n");

namespace {
// The first column head is aligned left with a font size, the others are centred in small type.
// The width is plain ASCII, while the title may have accents and is read as UTF-8.
QString cabecaParametro(const char* largura, const char* titulo, bool primeira) {
    const QString p = primeira ? QStringLiteral("<p align=\"left\"><font size=\"2\"><strong>%1</strong></font>")
                               : QStringLiteral("<p align=\"center\"><small><strong>%1</strong></small>");
    // Both pieces number their placeholder 1, so each is filled before they are joined; one arg()
    // on the joined text would put the same value into both.
    return QStringLiteral("    <td valign=\"top\" height=\"15\" width=\"%1\">").arg(QLatin1String(largura)) +
           p.arg(QString::fromUtf8(titulo)) + QStringLiteral("</td>\r\n");
}
} // namespace

// Starts by closing the table and the centred block that are still open before it, which is why
// PaginaFontesAgua must close the same elements when it leaves this fragment out. The eight widths
// add up to 100 percent, and the marker must keep the name of the table registered with 8 columns.
const QString tmp_fonta1 =
    QStringLiteral("</table>\r\n"
                   "    </center></div><table cellPadding=\"1\" width=\"100%\" border=\"0\" cellspacing=\"0\" height=\"57\">\r\n"
                   "  <thead>\r\n"
                   "  <tr>\r\n"
                   "    <td colspan=\"8\" height=\"21\"><p align=\"left\"><strong>Parâmetro</strong></td>\r\n"
                   "  </tr>\r\n"
                   "  <tr>\r\n") +
    cabecaParametro("6%", "Código", true) + cabecaParametro("26%", "Descrição.", false) +
    cabecaParametro("4%", "Obt", false) + cabecaParametro("13%", "Conc.\r\nBruta", false) +
    cabecaParametro("13%", "Carga\r\nBruta", false) + cabecaParametro("13%", "Conc.\r\nFinal", false) +
    cabecaParametro("13%", "Carga\r\nFinal", false) + cabecaParametro("12%", "Eficiência", false) +
    QStringLiteral("  </tr>\r\n"
                   "  </thead>\r\n"
                   "<!--imp nome=\"Loop parametros\"-->\r\n"
                   "    </table>\r\n");

// Opens and closes its own table, so a discharge without treatment units can do without it and
// needs no closing text instead. The marker name must match the table that PaginaFontesAgua
// registers with 4 columns.
const QString tmp_fonta2 = QStringLiteral(
    "    <table cellPadding=\"1\" width=\"100%\" border=\"0\" cellspacing=\"0\" height=\"14\">\r\n"
    "  <thead>\r\n"
    "  <tr>\r\n"
    "    <td height=\"14\" colspan=\"4\"><p align=\"left\"><strong>Tratamento</strong></td>\r\n"
    "  </tr>\r\n"
    "  <tr>\r\n"
    "    <td valign=\"top\" width=\"9%\"><font size=\"2\"><strong>Código</strong></font></td>\r\n"
    "    <td valign=\"top\" width=\"15%\"><small><strong>Seqüência</strong></small></td>\r\n"
    "    <td width=\"12%\"><small><strong>Repetição</strong></small></td>\r\n"
    "    <td valign=\"top\" width=\"64%\"><small><strong>Descrição</strong></small></td>\r\n"
    "  </tr>\r\n"
    "  </thead>\r\n"
    "<!--imp nome=\"Loop tratamentos\"-->\r\n"
    "    </table>\r\n");

// Ends with two tables, a row and a cell still open: the block that follows stands inside them and
// has to close them.
const QString kSeparadorProcessos = QStringLiteral(
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" bgcolor=\"#FFFFFF\" bordercolor=\"#000000\" "
    "bordercolorlight=\"#000000\" bordercolordark=\"#000000\" width=\"699\">   <tr>    <td width=\"100%\"> <table width=\"100%\">");

// Leaves the outer table, its cell, the centred block and the inner table open. The closing tags
// at the start of tmp_fonta1, or the short text used in its place, end the inner table and the
// centred block.
const QString kSeparadorFontesAgua = QStringLiteral(
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" bgcolor=\"#FFFFFF\" bordercolor=\"#000000\" "
    "bordercolorlight=\"#000000\" bordercolordark=\"#000000\" width=\"699\"><tr><td width=\"100%\">&nbsp;"
    "<div align=\"center\"><center><table cellPadding=\"0\" width=\"100%\" border=\"0\" cellspacing=\"0\" height=\"14\">");

// ---------------------------------------------------------------- the steps

void Instalar_Secoes() {
    // Has to run before the window builds a printout, since a step without a function makes no
    // page. The order of these calls is free, because the position in the build comes from the
    // Passo value.
    Definir_Passo(PassoEmpresa, PaginaEmpresa);
    // PaginaMateriais takes a third argument that a step does not have, so a lambda supplies it.
    // The structure is a temporary that lives until the call returns, which is long enough for the
    // reference.
    Definir_Passo(PassoMateriaPrima, [](frmImpVtq& w, Trap& t) {
        PaginaMateriais(w, t, {QStringLiteral("M"), QStringLiteral("Loop matéria prima"), QStringLiteral("mat prima.html"), 1,
                               QStringLiteral("Código de Matéria Prima Não Cadastrado no Dicionário de Matéria Prima = "),
                               QStringLiteral("Código de Unidade de Medida da Quantidade de Matéria Prima Não Cadastrado = "),
                               &frmImpVtq::fimMateriaPrima});
    });
    // The same function with the letter P, box 2 and the products' last-page number; the box and
    // that number must belong to the same section for the index to be right.
    Definir_Passo(PassoProdutos, [](frmImpVtq& w, Trap& t) {
        PaginaMateriais(w, t, {QStringLiteral("P"), QStringLiteral("Loop produtos"), QStringLiteral("produtos.html"), 2,
                               QStringLiteral("Código de Produto Não Cadastrado no Dicionário de Matéria Prima/Produto = "),
                               QStringLiteral("Código de Unidade de Medida da Quantidade de Produto Não Cadastrado = "),
                               &frmImpVtq::fimProdutos});
    });
    Definir_Passo(PassoMaquinas, PaginaMaquinas);
    Definir_Passo(PassoResiduos, PaginaResiduos);
    Definir_Passo(PassoCombustivel, PaginaCombustivel);
    Definir_Passo(PassoProcessos, PaginaProcessos);
    Definir_Passo(PassoBalancoHidrico, PaginaBalanco);
    Definir_Passo(PassoFontesAgua, PaginaFontesAgua);
    Definir_Passo(PassoEntrega, PaginaEntrega);
    Definir_Passo(PassoIndice, PaginaIndice);
    Definir_Passo(PassoCapa, PaginaCapa);
}

} // namespace printout
