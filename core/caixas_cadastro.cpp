#include "core/caixas.h"

#include "core/conversao.h"
#include "core/regras_cadastro.h"
#include "core/regras_campos.h"
#include "platform/runtime.h"

namespace caixas {

namespace {

constexpr const char* kCadastro = "Informações Cadastrais";

using vtq::Value;

bool numeroDefinido(const Value& v) {
    return !v.isEmptyOrNull() && rt::IsNumeric(v) && rt::CDbl(v) != 0;
}

bool textoPreenchido(const Value& v) {
    return !v.isEmptyOrNull() && !Texto_Em_Branco(rt::Str(v));
}

double numeroDe(const Value& v) {
    return v.isEmptyOrNull() || !rt::IsNumeric(v) ? 0 : rt::CDbl(v);
}

// The inventory row once the registration has saved it: the request leaves the responsible
// person and address empty and the months and days 0, which the save requires; a row that holds
// both of either pair is the registration's.
bool inventarioCadastrado(const Campo& linha) {
    return (textoPreenchido(linha("DRESPN")) && textoPreenchido(linha("DCONTT"))) ||
           (numeroDefinido(linha("NPRODTMES")) && numeroDefinido(linha("NPRODTDIA")));
}

// The company row once "Informações Cadastrais" has saved it: the request leaves its CEP 0 (with
// the placeholder name and street), and the save takes only a CEP of eight digits; the save
// writes the inventory row with it, which a company row read alone lacks.
bool empresaCadastrada(const Campo& linha) {
    return numeroDefinido(linha("CCEP")) || inventarioCadastrado(linha);
}

// A value given in a stored row (a number or a text, not Null nor blank).
bool dado(const Value& v) {
    return !v.isEmptyOrNull() && !rt::Str(v).trimmed().isEmpty();
}

// A box the save requires: a value given is judged in any row; an empty one (the request's
// placeholder, or its 0) once the registration is saved.
#define EXIGIDA_NA_EMPRESA(coluna, dadoNaLinha)                                                              \
    [](const Campo& linha) { return empresaCadastrada(linha) || dadoNaLinha(linha(coluna)); }
#define EXIGIDA_NO_INVENTARIO(coluna, dadoNaLinha)                                                           \
    [](const Campo& linha) { return inventarioCadastrado(linha) || dadoNaLinha(linha(coluna)); }

// The company's telephone and its area code go together (a stored 0 is none, shown empty).
bool telefoneComDDD(const Campo& linha) {
    return empresaCadastrada(linha) && numeroDefinido(linha("NDDD"));
}

bool dddComTelefone(const Campo& linha) {
    return empresaCadastrada(linha) && numeroDefinido(linha("NTELFN"));
}

// So do the contact's fax and its area code.
bool faxComDDD(const Campo& linha) {
    return inventarioCadastrado(linha) && dado(linha("NDDDCONTT"));
}

bool dddComFax(const Campo& linha) {
    return inventarioCadastrado(linha) && dado(linha("NTELFNCONTT"));
}

// The street number is required only where no complement is given.
bool numeroSemComplemento(const Campo& linha) {
    return empresaCadastrada(linha) && !textoPreenchido(linha("DLOGRDCOMPM"));
}

// The row's rules of the land area and the staff run where the row is given (the window's "OK",
// the judge, the import), not while the box alone is left.
std::optional<QString> algumaArea(const QString&, const Campo& linha) {
    if (!linha) return std::nullopt;
    for (const char* area : {"QAREACONST", "QAREAARLIVRE", "QAREAEQUPMNOVO", "QAREALAVRA"})
        if (numeroDe(linha(area)) != 0) return std::nullopt;
    return QStringLiteral("Preenchimento Obrigatório de pelo menos uma das Áreas, além da Área do Terreno \r"
                          "(Construída, Livre, para Equipamentos ou Lavra)");
}

std::optional<QString> areaLivreNoTerreno(const QString& texto, const Campo& linha) {
    if (!linha) return std::nullopt;
    if (Numero_Decimal(texto).value_or(0) > numeroDe(linha("QAREATERRN")))
        return QStringLiteral(
            "Preenchimento Incorreto da Área Livre - Não pode ser maior que a Área do Terreno");
    return std::nullopt;
}

std::optional<QString> algumFuncionario(const QString&, const Campo& linha) {
    if (!linha || numeroDe(linha("QFUNCNADMNS")) + numeroDe(linha("QFUNCNPRODT")) != 0) return std::nullopt;
    return QStringLiteral(
               "O total de funcionários (\"Administrativo\" mais \"Produtivo\" em \"Número de "
               "Funcionários / Setor\") não pode ser zero: a vazão do esgoto sanitário (despejo 999901 "
               "da janela \"%1\") é calculada dele, e essa janela não aceita um despejo sem vazão. "
               "Informe ao menos um funcionário em \"Administrativo\" ou em \"Produtivo\".")
        .arg(derivados::kJanelaDespejos);
}

// The CEP against the municipality of the row, where the municipality is listed (the window names
// it); judged where the row is given (the window's "OK", the judge, the import), not while the box
// alone is left.
std::optional<QString> cepDoMunicipio(const QString& texto, const Campo& linha) {
    // Leading zeros come from the mask alone, which holds no CEP short of its eight digits.
    const QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char('0')) && t.size() != 8) return QStringLiteral("Preenchimento Incorreto do CEP");
    if (!linha) return std::nullopt;
    dao::Database* banco = Banco_De_Referencia();
    const Value municipio = linha("NMUNCP");
    if (!banco || municipio.isEmptyOrNull() || !rt::IsNumeric(municipio)) return std::nullopt;
    const qint64 nmuncp = qint64(rt::CDbl(municipio));
    if (!regras_cadastro::Municipio_Listado(*banco, nmuncp)) return std::nullopt;
    const QString digitos = texto.trimmed().rightJustified(8, QLatin1Char('0'));
    if (regras_cadastro::Regional_Do_Cep(*banco, digitos, nmuncp)) return std::nullopt;
    return QString::fromUtf8(regras_cadastro::kCepForaDoMunicipio);
}

// A mining area only for a mining activity (the company's); judged where the row is given.
std::optional<QString> lavraDaMineracao(const QString&, const Campo& linha) {
    if (!linha || regras_cadastro::Atividade_Mineraria(linha("CIBGE"))) return std::nullopt;
    return QString::fromUtf8(regras_cadastro::kLavraIndevida);
}

bool equipamentosEmUso(const Campo& linha) {
    return regras_cadastro::Area_De_Equipamentos_Em_Uso(linha("DOBJTO"), linha("NEQUPMNOVO"));
}

// The cost where its frame shows: required once the registration is saved (the request leaves
// it 0), and judged in any row that gives one.
bool custoEmUso(const Campo& linha) {
    dao::Database* banco = Banco_De_Referencia();
    if (!banco || regras_cadastro::Quadro_Do_Custo(*banco, linha("CIBGE")) != regras_cadastro::Custo::Exibido)
        return false;
    return inventarioCadastrado(linha) || numeroDefinido(linha("VCUSTO"));
}

bool periodoSazonal(const Campo& linha) {
    return regras_cadastro::Producao_Sazonal(linha("DPRODCSAZNL"));
}

bool telefone(double numero) {
    return Telefone_Valido(numero);
}

bool ddd(double numero) {
    return DDD_Valido(numero);
}

constexpr double kArea = 99999999.99;

Caixa area(const char* coluna, const char* rotulo, const char* controle, const char* mFaixa) {
    return {.tabela = "EMPRSINVNT",
            .coluna = coluna,
            .janela = kCadastro,
            .rotulo = rotulo,
            .controle = controle,
            .minimo = 0,
            .maximo = kArea,
            .decimais = 2,
            .mFaixa = mFaixa,
            .vazioZero = true};
}

Caixa texto(const char* tabela, const char* coluna, const char* rotulo, const char* controle) {
    return {.tabela = tabela,
            .coluna = coluna,
            .janela = kCadastro,
            .rotulo = rotulo,
            .controle = controle,
            .tipo = Tipo::Texto};
}

} // namespace

// "Informações Cadastrais" (frmVTQCadast): its boxes in the order its "OK" checks them. The
// boxes the save requires are judged on a stored row once the registration has saved it: before
// that the row holds the request's placeholders, which the window shows empty.
const QList<Caixa>& Caixas_Cadastro() {
    static const QList<Caixa> lista = [] {
        QList<Caixa> l;
        // Identification
        Caixa razao = texto("EMPRS", "DRAZAOSOCIL", "Razão Social", "txtdRazaoSocil");
        razao.obrigatorio = true;
        razao.mObrigatorio = "Preenchimento Obrigatório da Razão Social";
        razao.aplica = EXIGIDA_NA_EMPRESA("DRAZAOSOCIL", textoPreenchido);
        l << razao;
        Caixa logradouro = texto("EMPRS", "DLOGRD", "Logradouro", "txtdLogrd");
        logradouro.obrigatorio = true;
        logradouro.mObrigatorio = "Preenchimento Obrigatório do Nome do Logradouro";
        logradouro.aplica = EXIGIDA_NA_EMPRESA("DLOGRD", textoPreenchido);
        l << logradouro;
        l << Caixa{.tabela = "EMPRS",
                   .coluna = "NLOGRD",
                   .janela = kCadastro,
                   .rotulo = "Número",
                   .controle = "txtnlogrd",
                   .minimo = 0,
                   .maximo = 99999,
                   .mFaixa = "Preenchimento Incorreto do Número do Logradouro"};
        l << texto("EMPRS", "DLOGRDCOMPM", "Complemento", "txtdlogrdcompm");
        // The row's rule of the number and the complement: one of them given. The number's box is
        // the one above; this declaration only judges the row.
        l << Caixa{.tabela = "EMPRS",
                   .coluna = "NLOGRD",
                   .janela = kCadastro,
                   .rotulo = "Número",
                   .controle = "",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório do Número do Logradouro ou do Complemento",
                   .minimo = 0,
                   .maximo = 99999,
                   .mFaixa = "Preenchimento Incorreto do Número do Logradouro",
                   .aplica = numeroSemComplemento};
        l << texto("EMPRS", "DBAIRR", "Bairro", "txtdbairr");
        // The mask's eight digits: an entry short of them is no CEP; a stored 0 shows empty. The
        // CEP is one of the municipality's.
        l << Caixa{.tabela = "EMPRS",
                   .coluna = "CCEP",
                   .janela = kCadastro,
                   .rotulo = "CEP",
                   .controle = "txtccep",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Incorreto do CEP",
                   .minimo = 0,
                   .maximo = 99999999,
                   .mFaixa = "Preenchimento Incorreto do CEP",
                   .vazioZero = true,
                   .aplica = empresaCadastrada,
                   .conferir = cepDoMunicipio};
        // The area codes and telephones: a stored 0 is the request's, shown empty.
        l << Caixa{.tabela = "EMPRS",
                   .coluna = "NDDD",
                   .janela = kCadastro,
                   .rotulo = "DDD do Tel.",
                   .controle = "txtndddemprs",
                   .minimo = 0,
                   .maximo = 99,
                   .mFaixa = "Preenchimento Incorreto do Nº de DDD do Empreendimento.",
                   .aceita = ddd,
                   .vazioZero = true};
        l << Caixa{.tabela = "EMPRS",
                   .coluna = "NTELFN",
                   .janela = kCadastro,
                   .rotulo = "Tel.",
                   .controle = "txtntelfnemprs",
                   .minimo = 0,
                   .maximo = 99999999,
                   .mFaixa = "Preenchimento Incorreto do Nº do Telefone",
                   .aceita = telefone,
                   .vazioZero = true};
        l << Caixa{.tabela = "EMPRS",
                   .coluna = "NTELEX",
                   .janela = kCadastro,
                   .rotulo = "Fax",
                   .controle = "txtnfax",
                   .minimo = 0,
                   .maximo = 99999999,
                   .mFaixa = "Preenchimento Incorreto do Nº do Fax",
                   .aceita = telefone,
                   .vazioZero = true};
        // The rows' rules of the telephone and its area code: one given, the other too.
        l << Caixa{.tabela = "EMPRS",
                   .coluna = "NTELFN",
                   .janela = kCadastro,
                   .rotulo = "Tel.",
                   .controle = "",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Incorreto do Nº do Telefone",
                   .minimo = 0,
                   .maximo = 99999999,
                   .mFaixa = "Preenchimento Incorreto do Nº do Telefone",
                   .aceita = telefone,
                   .vazioZero = true,
                   .aplica = telefoneComDDD};
        l << Caixa{.tabela = "EMPRS",
                   .coluna = "NDDD",
                   .janela = kCadastro,
                   .rotulo = "DDD do Tel.",
                   .controle = "",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório do Nº de DDD",
                   .minimo = 0,
                   .maximo = 99,
                   .mFaixa = "Preenchimento Incorreto do Nº de DDD do Empreendimento.",
                   .aceita = ddd,
                   .vazioZero = true,
                   .aplica = dddComTelefone};
        l << texto("EMPRS", "DEMAIL", "E-mail", "txtdemail");

        // Areas
        Caixa terreno = area("QAREATERRN", "Terreno (m²)", "txtqareaterrn",
                             "Área do Terreno Inválida. Deve ser inferior a 100000000");
        terreno.obrigatorio = true;
        terreno.mObrigatorio = "Preenchimento Obrigatório da Área do Terreno";
        terreno.zeroRecusado = true;
        terreno.mZero = "Preenchimento Obrigatório da Área do Terreno";
        terreno.aplica = EXIGIDA_NO_INVENTARIO("QAREATERRN", numeroDefinido);
        terreno.conferir = algumaArea;
        l << terreno;
        l << area("QAREACONST", "Construída (m²)", "txtqareaconst",
                  "Área Construída Inválida. Deve ser inferior a 100000000");
        Caixa livre = area("QAREAARLIVRE", "Atividade ao Ar Livre (m²)", "txtqareaarlivre",
                           "Área Livre Inválida. Deve ser inferior a 100000000");
        livre.conferir = areaLivreNoTerreno;
        l << livre;
        // Typed only where the request declares new equipment.
        Caixa equipamentos = area("QAREAEQUPMNOVO", "Equipamentos (m²)", "txtqareaequpm",
                                  "Área de Equipamento Inválida. Deve ser inferior a 100000000");
        equipamentos.aplica = equipamentosEmUso;
        l << equipamentos;
        Caixa lavra = area("QAREALAVRA", "Lavra (ha)", "txtqarealavra",
                           "Área de Lavra Inválida. Deve ser inferior a 100000000");
        lavra.conferir = lavraDaMineracao;
        l << lavra;

        // Production period and staff
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "NPRODTMES",
                   .janela = kCadastro,
                   .rotulo = "Meses Prod. / Ano",
                   .controle = "txtnprodtmes",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório da \rQtde. de Meses de Produção por Ano",
                   .minimo = 0,
                   .maximo = 12,
                   .mFaixa = "Preenchimento Incorreto da Quantidade de Meses Produtivos por Ano",
                   .zeroRecusado = true,
                   .mZero = "Preenchimento Obrigatório da Quantidade de Meses Produtivos por Ano",
                   .vazioZero = true,
                   .aplica = EXIGIDA_NO_INVENTARIO("NPRODTMES", numeroDefinido)};
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "NPRODTDIA",
                   .janela = kCadastro,
                   .rotulo = "Dias Prod. / Mês",
                   .controle = "txtnprodtdia",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório da \rQtde. de Dias de Produção por Mês",
                   .minimo = 0,
                   .maximo = 31,
                   .mFaixa = "Preenchimento Incorreto da Quantidade de Dias Produtivos por Mês",
                   .zeroRecusado = true,
                   .mZero = "Preenchimento Obrigatório da Quantidade de Dias Produtivos por Mês",
                   .vazioZero = true,
                   .aplica = EXIGIDA_NO_INVENTARIO("NPRODTDIA", numeroDefinido)};
        // Typed once "Sim" is ticked, as it is for a stored period.
        Caixa sazonal = texto("EMPRSINVNT", "DPRODCSAZNL", "Período", "txtProdcSznl");
        sazonal.aplica = periodoSazonal;
        l << sazonal;
        l << Caixa{
            .tabela = "EMPRSINVNT",
            .coluna = "QFUNCNADMNS",
            .janela = kCadastro,
            .rotulo = "Número de Funcionários / Setor: Administrativo",
            .controle = "txtqfuncnadmns",
            .obrigatorio = true,
            .mObrigatorio = "Preenchimento Obrigatório da \rQtde. de Funcionários do Setor Administrativo",
            .minimo = 0,
            .maximo = 99999,
            .mFaixa = "Nº de funcionários do Setor Administrativo Inválido. Deve ser inferior a 100000",
            .aplica = EXIGIDA_NO_INVENTARIO("QFUNCNADMNS", numeroDefinido),
            .conferir = algumFuncionario};
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "QFUNCNPRODT",
                   .janela = kCadastro,
                   .rotulo = "Número de Funcionários / Setor: Produtivo",
                   .controle = "txtqfuncnprodt",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório da \rQtde. de Funcionários do Setor Produtivo",
                   .minimo = 0,
                   .maximo = 99999,
                   .mFaixa = "Nº de funcionários do Setor Produtivo Inválido. Deve ser inferior a 100000",
                   .aplica = EXIGIDA_NO_INVENTARIO("QFUNCNPRODT", numeroDefinido)};

        // Responsible person and contact
        Caixa responsavel = texto("EMPRSINVNT", "DRESPN", "Responsável", "txtdrespn");
        responsavel.obrigatorio = true;
        responsavel.mObrigatorio = "Preenchimento Obrigatório do Nome do Responsável";
        // The box takes 30 of the column's 50 characters: a longer name would be cut when shown.
        responsavel.maximo = 30;
        responsavel.mFaixa = "O Nome do Responsável tem no máximo 30 caracteres";
        responsavel.aplica = EXIGIDA_NO_INVENTARIO("DRESPN", textoPreenchido);
        l << responsavel;
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "NDDDRESPN",
                   .janela = kCadastro,
                   .rotulo = "DDD do Telefone do Responsável",
                   .controle = "txtnDDDResps",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório do Nº de DDD do Responsável",
                   .minimo = 0,
                   .maximo = 99,
                   .mFaixa = "Preenchimento Incorreto do Nº de DDD do Responsável.",
                   .aceita = ddd,
                   .aplica = EXIGIDA_NO_INVENTARIO("NDDDRESPN", dado)};
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "NTELFNRESPN",
                   .janela = kCadastro,
                   .rotulo = "Telefone do Responsável",
                   .controle = "txtntelfnResps",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Incorreto do Nº do Telefone do Responsável",
                   .minimo = 0,
                   .maximo = 99999999,
                   .mFaixa = "Preenchimento Incorreto do Nº do Telefone",
                   .aceita = telefone,
                   .aplica = EXIGIDA_NO_INVENTARIO("NTELFNRESPN", dado)};
        Caixa endereco = texto("EMPRSINVNT", "DCONTT", "Endereço", "txtdcontt");
        endereco.obrigatorio = true;
        endereco.mObrigatorio = "Preenchimento Obrigatório do Endereço do Responsável";
        endereco.aplica = EXIGIDA_NO_INVENTARIO("DCONTT", textoPreenchido);
        l << endereco;
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "NDDDCONTT",
                   .janela = kCadastro,
                   .rotulo = "DDD do Fax do Responsável",
                   .controle = "txtnDDDContt",
                   .minimo = 0,
                   .maximo = 99,
                   .mFaixa = "Preenchimento Incorreto do Nº de DDD do Contato.",
                   .aceita = ddd};
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "NTELFNCONTT",
                   .janela = kCadastro,
                   .rotulo = "Fax do Responsável",
                   .controle = "txtnTelfnContt",
                   .minimo = 0,
                   .maximo = 99999999,
                   .mFaixa = "Preenchimento Incorreto do Nº do Fax",
                   .aceita = telefone};
        // The contact's fax and its area code: one given, the other too; the window words a fax
        // it refuses there as the contact's.
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "NTELFNCONTT",
                   .janela = kCadastro,
                   .rotulo = "Fax do Responsável",
                   .controle = "",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Incorreto do Nº do Fax do Contato",
                   .minimo = 0,
                   .maximo = 99999999,
                   .mFaixa = "Preenchimento Incorreto do Nº do Fax do Contato",
                   .aceita = telefone,
                   .aplica = faxComDDD};
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "NDDDCONTT",
                   .janela = kCadastro,
                   .rotulo = "DDD do Fax do Responsável",
                   .controle = "",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório do Nº de DDD do Contato",
                   .minimo = 0,
                   .maximo = 99,
                   .mFaixa = "Preenchimento Incorreto do Nº de DDD do Contato.",
                   .aceita = ddd,
                   .aplica = dddComFax};
        l << texto("EMPRSINVNT", "DEMAILCONTT", "E-mail do Responsável", "txtdemailcontt");

        // Geographic position: a stored 0 is no position, shown empty.
        l << Caixa{.tabela = "EMPRS",
                   .coluna = "QUTMN",
                   .janela = kCadastro,
                   .rotulo = "UTM-N (m)",
                   .controle = "txtqUTMN",
                   .minimo = 7190000,
                   .maximo = 7850000,
                   .mFaixa = "Preenchimento Incorreto do UTM-N",
                   .vazioZero = true};
        l << Caixa{.tabela = "EMPRS",
                   .coluna = "QUTME",
                   .janela = kCadastro,
                   .rotulo = "UTM-E (m)",
                   .controle = "txtqUTME",
                   .minimo = 50000,
                   .maximo = 850000,
                   .mFaixa = "Preenchimento Incorreto do UTM-E",
                   .vazioZero = true};

        // Cost: required where its frame shows (by the activity). A stored 0 shows empty, so a
        // typed 0 is refused as no cost.
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "VCUSTO",
                   .janela = kCadastro,
                   .rotulo = "Custo do Empreendimento",
                   .controle = "txtvcusto",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório do Custo do Empreendimento",
                   .minimo = 0,
                   .maximo = 9999999999.99,
                   .decimais = 2,
                   .mFaixa = "Custo do Empreendimento Inválido. Deve ser inferior a 10000000000",
                   .zeroRecusado = true,
                   .mZero = "Preenchimento Obrigatório do Custo do Empreendimento",
                   .vazioZero = true,
                   .aplica = custoEmUso};
        return l;
    }();
    return lista;
}

#undef EXIGIDA_NA_EMPRESA
#undef EXIGIDA_NO_INVENTARIO

} // namespace caixas
