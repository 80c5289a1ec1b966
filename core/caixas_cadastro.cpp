#include "core/caixas.h"

#include "core/cgccpf.h"
#include "core/conversao.h"
#include "core/regras_cadastro.h"
#include "core/regras_campos.h"
#include "platform/runtime.h"
#include "platform/msgbox.h"

#include <QRegularExpression>
#include <cmath>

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

// The window's own row (regras_cadastro::kLinhaDaJanela): what its save is about to store.
bool naJanela(const Campo& linha) {
    return !linha(regras_cadastro::kLinhaDaJanela).isEmptyOrNull();
}

// The inventory row once the registration has saved it: the request leaves the responsible
// person and address empty and the months and days 0, which the save requires; a row that holds
// both of either pair is the registration's. The window's row is the one its save stores.
bool inventarioCadastrado(const Campo& linha) {
    return naJanela(linha) || (textoPreenchido(linha("DRESPN")) && textoPreenchido(linha("DCONTT"))) ||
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

// The CEP's eight digits: leading zeros come from the mask alone, which holds no CEP short of them.
std::optional<QString> cepCompleto(const QString& texto, const Campo&) {
    const QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char('0')) && t.size() != 8) return QStringLiteral("Preenchimento Incorreto do CEP");
    return std::nullopt;
}

// The CEP against the municipality of the row, where the municipality is listed (the window names
// it); judged where the row is given (the window's "OK", the judge, the import), not while the box
// alone is left.
std::optional<QString> cepDoMunicipio(const QString& texto, const Campo& linha) {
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

// The cost: judged in any row that gives one (the window shows and stores it back, its frame shown
// or not); required where its frame shows, once the registration is saved (the request leaves it 0).
bool custoEmUso(const Campo& linha) {
    const Value custo = linha("VCUSTO");
    if (dado(custo) && !(rt::IsNumeric(custo) && rt::CDbl(custo) == 0)) return true;
    dao::Database* banco = Banco_De_Referencia();
    return banco && regras_cadastro::Quadro_Do_Custo(*banco, linha("CIBGE")) == regras_cadastro::Custo::Exibido &&
           inventarioCadastrado(linha);
}

// The CNPJ: its fourteen digits (leading zeros from the box's width) with their check digits; a
// CNPJ of zeros is none. A stored number shows without its leading zeros.
constexpr const char* kCnpjIncorreto = "Preenchimento Incorreto do Código de CNPJ";

std::optional<QString> cnpjValido(const QString& texto, const Campo&) {
    const QString t = texto.trimmed();
    if (t.size() > 14) return QString::fromUtf8(kCnpjIncorreto);
    const QString digitos = t.rightJustified(14, QLatin1Char('0'));
    for (QChar c : digitos)
        if (!c.isDigit()) return QString::fromUtf8(kCnpjIncorreto);
    if (digitos == QString(14, QLatin1Char('0')) || !Validar_CGCCPF(digitos)) return QString::fromUtf8(kCnpjIncorreto);
    return std::nullopt;
}

// Required for the request's object that asks it, once the registration is saved.
bool cnpjExigido(const Campo& linha) {
    return regras_cadastro::Objeto_Exige_Cnpj(linha("DOBJTO")) && empresaCadastrada(linha);
}

// The production hours, as the mask shows them ("hh:mm"), as stored ("hh:mm:ss", a time of the
// day, the request's 0), or as the mask's digits ("hhmm"): the hour and its minutes, nothing when
// it is none of them (a mask left short of its digits).
struct Hora {
    int h = 0, m = 0, s = 0;
};
std::optional<Hora> lerHora(const QString& texto) {
    const QString t = texto.trimmed();
    static const QRegularExpression hms(QStringLiteral("(?:^|\\s)(\\d{2}):(\\d{2})(?::(\\d{2}))?$"));
    static const QRegularExpression digitos(QStringLiteral("^(\\d{2})(\\d{2})$"));
    if (const auto m = hms.match(t); m.hasMatch())
        return Hora{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    if (const auto m = digitos.match(t); m.hasMatch()) return Hora{m.captured(1).toInt(), m.captured(2).toInt(), 0};
    // A time stored as a fraction of the day (the request's 0).
    if (const auto n = Numero_Decimal(t); n && *n >= 0 && *n < 1) {
        const int segundos = int(std::lround(*n * 86400));
        return Hora{segundos / 3600, segundos / 60 % 60, segundos % 60};
    }
    return std::nullopt;
}

// The hour as the mask takes it: its four digits, the minutes under 60, the start before 24:00 and
// the end at 24:00 at most (stored 23:59:59). A stored time's seconds are not shown.
std::optional<QString> hora(const QString& texto, bool termino) {
    const QString qual = termino ? QStringLiteral("Término") : QStringLiteral("Início");
    const std::optional<Hora> h = lerHora(texto);
    if (!h) return QStringLiteral("Preenchimento Incompleto do Horário de %1 do Setor Produtivo ").arg(qual);
    const bool errado = h->m >= 60 || (termino ? (h->h > 24 || (h->h == 24 && h->m > 0)) : h->h >= 24);
    if (errado) return QStringLiteral("Preenchimento Incorreto do Horário de %1 do Setor Produtivo ").arg(qual);
    return std::nullopt;
}

std::optional<QString> horaInicio(const QString& texto, const Campo&) {
    return hora(texto, false);
}

std::optional<QString> horaTermino(const QString& texto, const Campo&) {
    return hora(texto, true);
}

// Neither hour given: one message for both, in the start's box.
bool semHorario(const Campo& linha) {
    return inventarioCadastrado(linha) && !dado(linha("HTERMNPRODT"));
}

// The geographic position: all of its boxes or none (a stored 0 is none, shown empty).
constexpr const char* kPosicoes[] = {"QUTMN", "QUTME", "QALTTD", "IFUSO", "DDATUM"};
constexpr const char* kPosicaoIncompleta = "Preenchimento Incompleto dos campos de Posições Geográficas";

bool posicaoDada(const Value& v) {
    if (v.isEmptyOrNull() || Texto_Em_Branco(rt::Str(v))) return false;
    return !rt::IsNumeric(v) || rt::CDbl(v) != 0;
}

// Judged once the registration is saved, as the boxes it requires are.
bool outraPosicaoDada(const Campo& linha, const char* coluna) {
    if (!empresaCadastrada(linha)) return false;
    for (const char* c : kPosicoes)
        if (qstrcmp(c, coluna) != 0 && posicaoDada(linha(c))) return true;
    return false;
}

#define POSICAO_EXIGIDA(coluna) [](const Campo& linha) { return outraPosicaoDada(linha, coluna); }

bool fuso(double n) {
    return n == 22 || n == 23;
}

// The seasonal option and its period: the window's row answers the period as ticked (Null under
// "Não", the text, at least a blank, under "Sim"); a stored row ticks "Sim" for a stored period.
bool opcaoSazonal(const Campo& linha) {
    return naJanela(linha);
}

// The sanitary discharge (999901), whose disposal the window chooses: the public sewer or one of
// its list.
bool esgotoSanitario(const Campo& linha) {
    const Value n = linha("NPROCS");
    return !n.isEmptyOrNull() && rt::IsNumeric(n) && rt::CDbl(n) == derivados::kEsgoto;
}

const char* disposicoes() {
    static const QByteArray valores = [] {
        QStringList v{QString::number(regras_cadastro::kRedePublica)};
        for (qint32 d : regras_cadastro::kOutrasDisposicoes)
            v << QString::number(d);
        return v.join(QLatin1Char('|')).toLatin1();
    }();
    return valores.constData();
}

// The municipality, chosen in the window (a stored row holds its key).
bool municipioNaJanela(const Campo& linha) {
    return naJanela(linha);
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

constexpr const char* kDuasCasas = "Digitar apenas 2 casas decimais";

Caixa area(const char* coluna, const char* rotulo, const char* controle, const char* mFaixa,
           const char* mIncorreto) {
    return {.tabela = "EMPRSINVNT",
            .coluna = coluna,
            .janela = kCadastro,
            .rotulo = rotulo,
            .controle = controle,
            .minimo = 0,
            .maximo = kArea,
            .decimais = 2,
            .mFaixa = mFaixa,
            .vazioZero = true,
            .mIncorreto = mIncorreto,
            .mDecimais = kDuasCasas,
            .icone = ui::vbInformation};
}

// A rule of the row over a box and others, declared apart from the box (its copy, with no control):
// judged where the box's own rules pass, in the box's words, by `conferir` on the row's columns `de`.
Caixa regraDaLinha(const Caixa& caixa, std::optional<QString> (*conferir)(const QString&, const Campo&),
                   const char* de) {
    Caixa r = caixa;
    r.controle = "";
    r.obrigatorio = false;
    r.zeroRecusado = false;
    r.conferir = conferir;
    r.regraDe = de;
    return r;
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

// The sanitary sewage's disposal (its discharge 999901): the public sewer, or one of the list
// where the region has none.
const Caixa& Disposicao_Do_Esgoto() {
    static const Caixa c{.tabela = "AGUA",
                         .coluna = "NDISPSFINAL",
                         .janela = kCadastro,
                         .rotulo = "Disposição dos Esgotos Sanitários",
                         .controle = "optEsgtoPublc",
                         .tipo = Tipo::Lista,
                         .obrigatorio = true,
                         .mObrigatorio = "Se a região não é atendida por rede pública coletora de esgotos, "
                                         "selecione a forma de disposição utilizada",
                         .mFaixa = "Se a região não é atendida por rede pública coletora de esgotos, selecione "
                                   "a forma de disposição utilizada",
                         .valores = disposicoes(),
                         .aplica = esgotoSanitario,
                         .regraDe = "NPROCS",
                         .outros = "optEsgtoOutro|cboOutraDisps"}; // the other option, and its list by code
    return c;
}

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
                   .aplica = numeroSemComplemento,
                   .regraDe = "DLOGRDCOMPM"};
        l << texto("EMPRS", "DBAIRR", "Bairro", "txtdbairr");
        // The mask's eight digits: an entry short of them is no CEP; a stored 0 shows empty.
        const Caixa cep{.tabela = "EMPRS",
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
                        .conferir = cepCompleto};
        l << cep;
        // The row's rule of the CEP and the municipality: a CEP of the municipality chosen, told in a
        // plain box under the program's own title.
        Caixa cepDaCidade = regraDaLinha(cep, cepDoMunicipio, "NMUNCP");
        cepDaCidade.icone = kSemIcone;
        cepDaCidade.tituloDoPrograma = true;
        l << cepDaCidade;
        // The municipality, chosen in its picker: a stored row holds it as its key.
        Caixa municipio = texto("EMPRS", "NMUNCP", "Município", "txtdmuncp");
        municipio.obrigatorio = true;
        municipio.mObrigatorio = "Preenchimento Obrigatório do Município";
        municipio.aplica = municipioNaJanela;
        l << municipio;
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
                   .aplica = telefoneComDDD,
                   .regraDe = "NDDD"};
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
                   .aplica = dddComTelefone,
                   .regraDe = "NTELFN"};
        // The CNPJ, typed in digits (the box shows them in its mask once left): fourteen with
        // their check digits; none of zeros. A stored 0 shows as its zeros and is refused so.
        const Caixa cnpj{.tabela = "EMPRS",
                         .coluna = "CCGC",
                         .janela = kCadastro,
                         .rotulo = "CNPJ",
                         .controle = "txtcCnpj",
                         .minimo = 0,
                         .maximo = 99999999999999,
                         .mFaixa = kCnpjIncorreto,
                         .mIncorreto = kCnpjIncorreto,
                         .conferir = cnpjValido};
        l << cnpj;
        // Required for a renewal.
        Caixa cnpjDaRenovacao = cnpj;
        cnpjDaRenovacao.controle = "";
        cnpjDaRenovacao.obrigatorio = true;
        cnpjDaRenovacao.mObrigatorio = "Preenchimento Obrigatório do Código de CNPJ";
        cnpjDaRenovacao.aplica = cnpjExigido;
        cnpjDaRenovacao.regraDe = "DOBJTO";
        l << cnpjDaRenovacao;
        l << texto("EMPRS", "DEMAIL", "E-mail", "txtdemail");
        // The activity chosen in the request window, shown by its description.
        Caixa atividade = texto("EMPRS", "DATIVD", "Atividade Principal", "txtdativd");
        atividade.obrigatorio = true;
        atividade.mObrigatorio = "Preenchimento Obrigatório da Atividade Principal";
        atividade.aplica = EXIGIDA_NA_EMPRESA("DATIVD", textoPreenchido);
        l << atividade;

        // Areas
        Caixa terreno = area("QAREATERRN", "Terreno (m²)", "txtqareaterrn",
                             "Área do Terreno Inválida. Deve ser inferior a 100000000",
                             "Preenchimento Incorreto da Área do Terreno");
        terreno.obrigatorio = true;
        terreno.mObrigatorio = "Preenchimento Obrigatório da Área do Terreno";
        terreno.zeroRecusado = true;
        terreno.mZero = "Preenchimento Obrigatório da Área do Terreno";
        terreno.aplica = EXIGIDA_NO_INVENTARIO("QAREATERRN", numeroDefinido);
        // One of the other areas given, judged with the land area.
        l << terreno << regraDaLinha(terreno, algumaArea, "QAREACONST|QAREAARLIVRE|QAREAEQUPMNOVO|QAREALAVRA");
        l << area("QAREACONST", "Construída (m²)", "txtqareaconst",
                  "Área Construída Inválida. Deve ser inferior a 100000000",
                  "Preenchimento Incorreto da Área Construída");
        Caixa livre = area("QAREAARLIVRE", "Atividade ao Ar Livre (m²)", "txtqareaarlivre",
                           "Área Livre Inválida. Deve ser inferior a 100000000",
                           "Preenchimento Incorreto da Área Livre");
        l << livre << regraDaLinha(livre, areaLivreNoTerreno, "QAREATERRN");
        // Typed only where the request declares new equipment; shown, and stored back, always.
        l << area("QAREAEQUPMNOVO", "Equipamentos (m²)", "txtqareaequpm",
                  "Área de Equipamento Inválida. Deve ser inferior a 100000000",
                  "Preenchimento Incorreto da Área de Equipamentos");
        Caixa lavra = area("QAREALAVRA", "Lavra (ha)", "txtqarealavra",
                           "Área de Lavra Inválida. Deve ser inferior a 100000000",
                           "Preenchimento Incorreto da Área da Lavra");
        l << lavra << regraDaLinha(lavra, lavraDaMineracao, "CIBGE");

        // The productive sector's hours: both required, neither given told at once.
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "HINICIPRODT",
                   .janela = kCadastro,
                   .rotulo = "Início",
                   .controle = "",
                   .tipo = Tipo::Texto,
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório dos Horários de Início e Término do Setor Produtivo",
                   .aplica = semHorario,
                   .conferir = horaInicio,
                   .regraDe = "HTERMNPRODT"};
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "HINICIPRODT",
                   .janela = kCadastro,
                   .rotulo = "Início",
                   .controle = "mskhInicProdc",
                   .tipo = Tipo::Texto,
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório do Horário de Início do Setor Produtivo",
                   .aplica = EXIGIDA_NO_INVENTARIO("HINICIPRODT", dado),
                   .conferir = horaInicio};
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "HTERMNPRODT",
                   .janela = kCadastro,
                   .rotulo = "Fim",
                   .controle = "mskhFimProdc",
                   .tipo = Tipo::Texto,
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório do Horário de Término do Setor Produtivo",
                   .aplica = EXIGIDA_NO_INVENTARIO("HTERMNPRODT", dado),
                   .conferir = horaTermino};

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
        // "Sim" or "Não", one of them ticked; a stored row ticks "Sim" for a stored period.
        l << Caixa{.tabela = "EMPRSINVNT",
                   .coluna = "DPRODCSAZNL",
                   .janela = kCadastro,
                   .rotulo = "Sazonal",
                   .controle = "chkSaznl",
                   .tipo = Tipo::Lista,
                   .obrigatorio = true,
                   .mObrigatorio = "Seleção Obrigatória da situação de sazonal",
                   .mFaixa = "Seleção Obrigatória da situação de sazonal",
                   .valores = "Sim|Não",
                   .aplica = opcaoSazonal};
        // Typed, and required, once "Sim" is ticked, as it is for a stored period.
        Caixa sazonal = texto("EMPRSINVNT", "DPRODCSAZNL", "Período", "txtProdcSznl");
        sazonal.obrigatorio = true;
        sazonal.mObrigatorio =
            "Ao assinalar a opção de Período de Produção Sazonal, o preenchimento deste campo é obrigatório";
        sazonal.aplica = periodoSazonal;
        l << sazonal;
        const Caixa administrativo{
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
            .icone = ui::vbInformation};
        // The staff of both sectors not zero, judged with the administrative one.
        l << administrativo << regraDaLinha(administrativo, algumFuncionario, "QFUNCNPRODT");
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
                   .aplica = EXIGIDA_NO_INVENTARIO("QFUNCNPRODT", numeroDefinido),
                   .icone = ui::vbInformation};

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
                   .aplica = faxComDDD,
                   .regraDe = "NDDDCONTT"};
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
                   .aplica = dddComFax,
                   .regraDe = "NTELFNCONTT"};
        l << texto("EMPRSINVNT", "DEMAILCONTT", "E-mail do Responsável", "txtdemailcontt");

        // Geographic position: a stored 0 is no position, shown empty, so a typed 0 is refused
        // where it is typed. A zone or datum the lists lack shows empty.
        QList<Caixa> posicao;
        posicao << Caixa{.tabela = "EMPRS",
                         .coluna = "QUTMN",
                         .janela = kCadastro,
                         .rotulo = "UTM-N (m)",
                         .controle = "txtqUTMN",
                         .minimo = 7190000,
                         .maximo = 7850000,
                         .mFaixa = "Preenchimento Incorreto do UTM-N",
                         .vazioZero = true,
                         .icone = ui::vbExclamation};
        posicao << Caixa{.tabela = "EMPRS",
                         .coluna = "QUTME",
                         .janela = kCadastro,
                         .rotulo = "UTM-E (m)",
                         .controle = "txtqUTME",
                         .minimo = 50000,
                         .maximo = 850000,
                         .mFaixa = "Preenchimento Incorreto do UTM-E",
                         .vazioZero = true,
                         .icone = ui::vbExclamation};
        posicao << Caixa{.tabela = "EMPRS",
                         .coluna = "QALTTD",
                         .janela = kCadastro,
                         .rotulo = "Altitude (m)",
                         .controle = "txtqAlttd",
                         .minimo = 0,
                         .maximo = 9999,
                         .mFaixa = "Preenchimento Incorreto da Altitude",
                         .zeroRecusado = true,
                         .mZero = "Preenchimento Incorreto da Altitude",
                         .vazioZero = true,
                         .icone = ui::vbExclamation};
        posicao << Caixa{.tabela = "EMPRS",
                         .coluna = "IFUSO",
                         .janela = kCadastro,
                         .rotulo = "Fuso",
                         .controle = "cmbIFuso",
                         .minimo = 22,
                         .maximo = 23,
                         .mFaixa = kPosicaoIncompleta,
                         .aceita = fuso,
                         .vazioZero = true,
                         .icone = ui::vbExclamation};
        posicao << Caixa{.tabela = "EMPRS",
                         .coluna = "DDATUM",
                         .janela = kCadastro,
                         .rotulo = "Datum",
                         .controle = "cmbDDatum",
                         .tipo = Tipo::Lista,
                         .mFaixa = kPosicaoIncompleta,
                         .valores = "Córrego Alegre|SAD69|WGS84",
                         .icone = ui::vbExclamation};
        l << posicao;
        // All of them or none: the first empty box named while another is given.
        using Aplica = bool (*)(const Campo&);
        const Aplica exigida[] = {POSICAO_EXIGIDA("QUTMN"), POSICAO_EXIGIDA("QUTME"), POSICAO_EXIGIDA("QALTTD"),
                                  POSICAO_EXIGIDA("IFUSO"), POSICAO_EXIGIDA("DDATUM")};
        const char* const outras[] = {"QUTME|QALTTD|IFUSO|DDATUM", "QUTMN|QALTTD|IFUSO|DDATUM",
                                      "QUTMN|QUTME|IFUSO|DDATUM", "QUTMN|QUTME|QALTTD|DDATUM",
                                      "QUTMN|QUTME|QALTTD|IFUSO"};
        for (int i = 0; i < posicao.size(); ++i) {
            Caixa regra = posicao[i];
            regra.controle = "";
            regra.obrigatorio = true;
            regra.mObrigatorio = kPosicaoIncompleta;
            regra.aplica = exigida[i];
            regra.regraDe = outras[i];
            l << regra;
        }

        l << Disposicao_Do_Esgoto();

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
                   .mIncorreto = "Preenchimento Incorreto do Custo do Empreendimento",
                   .mDecimais = kDuasCasas,
                   .aplica = custoEmUso,
                   .icone = ui::vbInformation};
        return l;
    }();
    return lista;
}

#undef EXIGIDA_NA_EMPRESA
#undef EXIGIDA_NO_INVENTARIO
#undef POSICAO_EXIGIDA

} // namespace caixas
