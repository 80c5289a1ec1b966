#include "transfer/regras.h"

#include "core/proprios.h"
#include "core/regras_campos.h"
#include "transfer/formato.h"

#include <QStringList>

namespace transfer {

namespace {

constexpr bool kObrigatorio = true;

constexpr Regra inteiro(const char* t, const char* c, double maximo, bool obrigatorio = false,
                        double minimo = 0) {
    return {t, c, Regra::Numero, minimo, maximo, true, obrigatorio};
}
constexpr Regra decimal(const char* t, const char* c, double maximo, bool obrigatorio = false,
                        double minimo = 0) {
    return {t, c, Regra::Numero, minimo, maximo, false, obrigatorio};
}
constexpr Regra lista(const char* t, const char* c, const char* valores, bool obrigatorio = false) {
    return {t, c, Regra::Lista, 0, 0, false, obrigatorio, valores};
}
constexpr Regra data(const char* t, const char* c, bool obrigatorio = false) {
    return {t, c, Regra::Data, 0, 0, false, obrigatorio};
}
constexpr Regra preenchido(const char* t, const char* c) {
    return {t, c, Regra::Preenchido, 0, 0, false, true};
}
// A dictionary's code, or an own item's (core/proprios.h): a whole number from 1 to the largest code
// of its kind. A code the sample dictionaries lack is the agency's and is taken (the lists show it
// "Não Cadastrado"); 0, a negative code or one past its width no table holds.
constexpr Regra codigo(const char* t, const char* c, const proprios::Faixa& faixa, bool obrigatorio = false) {
    return {t, c, Regra::Numero, 1, double(faixa.maximo), true, obrigatorio};
}
// A unit's code: a whole number from 1, which the units' dictionary may hold.
constexpr Regra unidade(const char* t, const char* c, bool obrigatorio = false) {
    return {t, c, Regra::Numero, 1, kCodigo, true, obrigatorio};
}
// A whole number the window's own rule for the field takes.
constexpr Regra campo(const char* t, const char* c, bool (*aceita)(double), double maximo,
                      bool obrigatorio = false) {
    return {t, c, Regra::Numero, 0, maximo, true, obrigatorio, nullptr, aceita};
}
constexpr Regra texto(const char* t, const char* c, double maximo) {
    return {t, c, Regra::Texto, 0, maximo};
}
// A text up to its column's length, or a date or time the window stores as it is given.
constexpr Regra livre(const char* t, const char* c) {
    return {t, c, Regra::Livre};
}
// A number whose bounds, decimals and zero its window's box declares (core/caixas), which the
// import asks: here only its type, and whether the window ever leaves it Null.
constexpr Regra numeroDaCaixa(const char* t, const char* c, bool obrigatorio = false) {
    return {t, c, Regra::Numero, -1e300, 1e300, false, obrigatorio};
}
// A field no window writes anything in.
constexpr Regra nulo(const char* t, const char* c) {
    return {t, c, Regra::Lista};
}
constexpr Regra situacao(const char* t, const char* c) {
    return {t, c, Regra::Situacao, 0, 0, false, true};
}

const Regra kRegras[] = {
    // Company row: the request window and "Informações Cadastrais". The boxes of the registration
    // have their rules declared with the window's (core/caixas_cadastro.cpp), which the import
    // reads: name, street, number, complement, district, CEP, telephones, CNPJ, e-mail, activity
    // and position.
    livre("EMPRS", "DRAZAOSOCIL"),
    livre("EMPRS", "DLOGRD"),
    livre("EMPRS", "NLOGRD"),
    livre("EMPRS", "DLOGRDCOMPM"),
    livre("EMPRS", "DBAIRR"),
    livre("EMPRS", "CCEP"),
    livre("EMPRS", "NDDD"),
    livre("EMPRS", "NTELFN"),
    livre("EMPRS", "NTELEX"),
    numeroDaCaixa("EMPRS", "CCGC"),
    inteiro("EMPRS", "NBACIA", kCodigo),
    inteiro("EMPRS", "NUGRHI", kCodigo),
    numeroDaCaixa("EMPRS", "CIBGE"), // activity (7 digits) and sub-code (3), required by its box
    livre("EMPRS", "DATIVD"),        // the activity's description, required by its box
    data("EMPRS", "ACADST", kObrigatorio),                  // the chooser opens the memorial by it
    livre("EMPRS", "QUTMN"),
    livre("EMPRS", "QUTME"),
    numeroDaCaixa("EMPRS", "QALTTD"),
    numeroDaCaixa("EMPRS", "IFUSO", kObrigatorio), // 0 when none
    livre("EMPRS", "DDATUM"),
    lista("EMPRS", "SMICROEMPRS", "S|N", kObrigatorio),
    livre("EMPRS", "DEMAIL"),
    inteiro("EMPRS", "CSITCA", 2), // incomplete, complete, exported
    inteiro("EMPRS", "NRCQA", kCodigo),

    // Inventory row: "Informações Cadastrais", whose boxes (areas, staff, months and days,
    // responsible person and contact, cost) have their rules declared with the window's.
    data("EMPRSINVNT", "AINFRM", kObrigatorio),
    livre("EMPRSINVNT", "QAREATERRN"),
    livre("EMPRSINVNT", "QAREACONST"),
    livre("EMPRSINVNT", "QAREAARLIVRE"),
    livre("EMPRSINVNT", "QAREAEQUPMNOVO"),
    livre("EMPRSINVNT", "QAREALAVRA"),
    livre("EMPRSINVNT", "QFUNCNADMNS"),
    livre("EMPRSINVNT", "QFUNCNPRODT"),
    livre("EMPRSINVNT", "NPRODTMES"),
    livre("EMPRSINVNT", "NPRODTDIA"),
    livre("EMPRSINVNT", "HINICIPRODT"), // the times of day chosen; the request's 0
    livre("EMPRSINVNT", "HTERMNPRODT"),
    livre("EMPRSINVNT", "DPRODCSAZNL"),
    livre("EMPRSINVNT", "DRESPN"),
    livre("EMPRSINVNT", "DCONTT"),
    livre("EMPRSINVNT", "DEMAILCONTT"),
    livre("EMPRSINVNT", "NDDDRESPN"),
    livre("EMPRSINVNT", "NTELFNRESPN"),
    livre("EMPRSINVNT", "NDDDCONTT"),
    livre("EMPRSINVNT", "NTELFNCONTT"),
    livre("EMPRSINVNT", "VCUSTO"),
    situacao("EMPRSINVNT", "CCLASFKESTRO"),                       // the request's situation, 0 when none
    // Whether the memorial has stacks, discharges, wastes: Null until the sweep of "Tela inicial"
    // or the water window writes them.
    lista("EMPRSINVNT", "SINVNTAR", "True|False"),
    lista("EMPRSINVNT", "SINVNTAGUA", "True|False"),
    lista("EMPRSINVNT", "SINVNTRESDU", "True|False"),

    // Questionnaire row: the request window; each purpose stores its own number or 0.
    data("EMPRSQUEST", "AINFRM", kObrigatorio), // the chooser finds the row by it
    lista("EMPRSQUEST", "IPOTNCPOLDR", "3"), // the request's constant; Null in rows stored without it
    // The object: the request window selects the renewal for every memorial and writes it back, a
    // value the import derives (transfer/importacao.cpp); the status takes any stored object (the
    // delivery's fee reads them).
    livre("EMPRSQUEST", "DOBJTO"),
    // The purposes (each its own number or 0, none a purpose ticked before it excludes) and the
    // situation (the inventory's) of a stored request: their boxes' declarations
    // (core/caixas_solicitacao.cpp) judge them.
    numeroDaCaixa("EMPRSQUEST", "NESTBLNOVO", kObrigatorio),
    numeroDaCaixa("EMPRSQUEST", "NEDIFCEXIST", kObrigatorio),
    numeroDaCaixa("EMPRSQUEST", "NAMPLC", kObrigatorio),
    numeroDaCaixa("EMPRSQUEST", "NREFRMMODFC", kObrigatorio),
    numeroDaCaixa("EMPRSQUEST", "NEQUPMNOVO", kObrigatorio),
    numeroDaCaixa("EMPRSQUEST", "NSITCA", kObrigatorio),
    preenchido("EMPRSQUEST", "SMICROEPP"),
    preenchido("EMPRSQUEST", "SENDRCALTRD"),
    // Every answer of the questionnaire, yes or no.
    preenchido("EMPRSQUEST", "SQUEST01"),
    preenchido("EMPRSQUEST", "SQUEST02"),
    preenchido("EMPRSQUEST", "SQUEST03"),
    preenchido("EMPRSQUEST", "SQUEST04"),
    preenchido("EMPRSQUEST", "SQUEST05"),
    preenchido("EMPRSQUEST", "SQUEST06"),
    preenchido("EMPRSQUEST", "SQUEST07"),
    preenchido("EMPRSQUEST", "SQUEST08"),
    preenchido("EMPRSQUEST", "SQUEST09"),
    preenchido("EMPRSQUEST", "SQUEST10"),
    preenchido("EMPRSQUEST", "SQUEST11"),
    preenchido("EMPRSQUEST", "SQUEST12"),
    preenchido("EMPRSQUEST", "SQUEST13"),
    preenchido("EMPRSQUEST", "SQUEST14"),
    preenchido("EMPRSQUEST", "SQUEST15"),
    preenchido("EMPRSQUEST", "SQUEST16"),
    preenchido("EMPRSQUEST", "SQUEST17"),
    preenchido("EMPRSQUEST", "SQUEST18"),
    preenchido("EMPRSQUEST", "SQUEST19"),
    preenchido("EMPRSQUEST", "SQUEST20"),
    nulo("EMPRSQUEST", "ISITCA"), // the request writes Null

    // Raw materials and products: "Matéria Prima" and "Produtos". The boxes the window checks are
    // judged by their declared rules (core/caixas_materiais.cpp).
    data("MATRIPRIMAPRODT", "AINFRM", kObrigatorio),
    numeroDaCaixa("MATRIPRIMAPRODT", "CMATRIPRIMA"),
    lista("MATRIPRIMAPRODT", "IMATRIPRIMAPRODT", "M|P", kObrigatorio),
    livre("MATRIPRIMAPRODT", "DMATRIPRIMA"),
    livre("MATRIPRIMAPRODT", "QMATRIPRIMA"),
    numeroDaCaixa("MATRIPRIMAPRODT", "CUNIDDMEDDA"),

    // Storage of raw materials: no window writes it; its rows only follow the memorial, held as
    // the fuels' storage is.
    data("MATRIPRIMAPRODTESTCG", "AINFRM", kObrigatorio),
    inteiro("MATRIPRIMAPRODTESTCG", "CMATRIPRIMA", kCodigo),
    lista("MATRIPRIMAPRODTESTCG", "IMATRIPRIMAPRODT", "M|P", kObrigatorio),
    inteiro("MATRIPRIMAPRODTESTCG", "CESTCG", kCodigo),
    inteiro("MATRIPRIMAPRODTESTCG", "CESTCGIDENT", kCodigo),
    decimal("MATRIPRIMAPRODTESTCG", "QCAPCDNOMNL", 99999999.99),
    inteiro("MATRIPRIMAPRODTESTCG", "CUNIDDMEDDA", kCodigo),
    lista("MATRIPRIMAPRODTESTCG", "IPOSCAESTCG", "A|E|P|S|O"),

    // Machines and equipment: "Máquinas e Equipamentos", whose boxes are judged by their declared
    // rules (core/caixas_materiais.cpp).
    data("MAQNAEQUPM", "AINFRM", kObrigatorio),
    numeroDaCaixa("MAQNAEQUPM", "CFONTE"),
    inteiro("MAQNAEQUPM", "NFONTEIDENT", kCodigo),
    livre("MAQNAEQUPM", "QFONTE"),
    livre("MAQNAEQUPM", "QPOTNC"),
    // A unit's code, 3406 when none applies: its box declares it.
    numeroDaCaixa("MAQNAEQUPM", "CUNIDDMEDDA"),
    livre("MAQNAEQUPM", "QCAPCD"),
    numeroDaCaixa("MAQNAEQUPM", "CUNIDDMEDDA1"),
    livre("MAQNAEQUPM", "DLOCALRESMD"),
    livre("MAQNAEQUPM", "DFONTE"),
    nulo("MAQNAEQUPM", "ISITCA"), // the window writes it empty

    // Fuels and their storage: "Combustível", whose boxes are judged by their declared rules
    // (core/caixas_combustiveis.cpp).
    data("COMBS", "AINFRM", kObrigatorio),
    numeroDaCaixa("COMBS", "NCOMBS"),
    inteiro("COMBS", "NCOMBSIDENT", kCodigo),
    livre("COMBS", "QCOMBS"),
    numeroDaCaixa("COMBS", "CUNIDDMEDDA"),
    livre("COMBS", "PTEORENXFR"),
    livre("COMBS", "DCOMBS"),
    data("COMBSESTCG", "AINFRM", kObrigatorio),
    codigo("COMBSESTCG", "NCOMBS", proprios::kCombustiveis),
    inteiro("COMBSESTCG", "NCOMBSIDENT", kCodigo),
    inteiro("COMBSESTCG", "CESTCG", kCodigo),
    inteiro("COMBSESTCG", "CESTCGIDENT", kCodigo),
    livre("COMBSESTCG", "QCAPCDNOMNL"),
    numeroDaCaixa("COMBSESTCG", "CUNIDDMEDDA"),
    // cboiPoscaEstcg: aérea, enterrada, apoiada, semi-enterrada, outras, required of a tank: its box's
    // rule.
    livre("COMBSESTCG", "IPOSCAESTCG"),

    // Stacks, processes and control equipment: "Fontes de Poluição do Ar". The boxes the window
    // checks are judged by their declared rules (core/caixas_ar.cpp).
    data("ARCHAMN", "AINFRM", kObrigatorio),
    numeroDaCaixa("ARCHAMN", "NCHAMNIDENT"),
    livre("ARCHAMN", "QTEMPR"),
    livre("ARCHAMN", "QVAZAO"),
    livre("ARCHAMN", "QTEOROXIGN"),
    livre("ARCHAMN", "QALTRA"),
    livre("ARCHAMN", "QAREA"),
    livre("ARCHAMN", "QDISTNRECPT"),
    data("AR", "AINFRM", kObrigatorio),
    numeroDaCaixa("AR", "NPROCS"),
    inteiro("AR", "NPROCSIDENT", kCodigo),
    numeroDaCaixa("AR", "CFONTE"),
    livre("AR", "QCAPCD"),
    livre("AR", "CUNIDDMEDDA"),
    livre("AR", "QFONTE"),
    livre("AR", "QHORADIA"),
    livre("AR", "QDIAANO"),
    numeroDaCaixa("AR", "CMATRIPRIMA"),
    livre("AR", "QMATRIPRIMA"),
    numeroDaCaixa("AR", "CUNIDDMEDDA1"),
    livre("AR", "QTEORS"),
    inteiro("AR", "NCHAMNIDENT", 999),
    livre("AR", "DPROCS"),
    data("ARECP", "AINFRM", kObrigatorio),
    codigo("ARECP", "NPROCS", proprios::kProcessos),
    inteiro("ARECP", "NPROCSIDENT", kCodigo),
    codigo("ARECP", "CFONTE", proprios::kMaquinas),
    numeroDaCaixa("ARECP", "NECP"),
    livre("ARECP", "NSEQNCECP"),
    livre("ARECP", "QECP"),
    livre("ARECP", "SREPTCECP"),

    // Water balance.
    data("AGUABALNCHIDRC", "AINFRM", kObrigatorio),
    // The lines the balance window shows and writes: captures 1 to 7, uses 31 to 33,
    // incorporation 51, losses 52, effluents 61 to 63. Its save deletes the balance and writes
    // these lines alone.
    lista("AGUABALNCHIDRC", "NRECRSHIDRC", "1|2|3|4|5|6|7|31|32|33|51|52|61|62|63"),
    // The box's rule holds the typed lines; the sanitary use and effluent are derived from the staff
    // and the sewage, and checked as derived.
    numeroDaCaixa("AGUABALNCHIDRC", "QCONSMMEDIA"),
    // The window's maximum and minimum columns are hidden and never read: its save writes them
    // empty.
    nulo("AGUABALNCHIDRC", "QCONSMMAXMA"),
    nulo("AGUABALNCHIDRC", "QCONSMMINMA"),
    livre("AGUABALNCHIDRC", "DEPOCAMAXMA"),
    livre("AGUABALNCHIDRC", "DEPOCAMINMA"),
    data("AGUABALNCCOMPM", "AINFRM", kObrigatorio),
    // The lines that take a complement: river, lake, other surface and underground captures, other
    // uses, other effluents.
    lista("AGUABALNCCOMPM", "NRECRSHIDRC", "2|3|4|7|33|63"),
    livre("AGUABALNCCOMPM", "DHIDRCCOMPM"),
    // The river's class: its box's declaration (1 to 4, 0 when none) judges it; never Null (the
    // window writes 0 for none).
    numeroDaCaixa("AGUABALNCCOMPM", "NCLASS", kObrigatorio),

    // Discharges, their parameters and treatments. The sanitary-sewage discharge is dated the
    // day the registration writes it: AGUA's date is not the memorial's.
    livre("AGUA", "AINFRM"),
    codigo("AGUA", "NPROCS", proprios::kDespejos),
    inteiro("AGUA", "NPROCSIDENT", kCodigo),
    livre("AGUA", "DDESPJ"),
    // An empty flow or period is stored 0; the boxes' rules hold the rest.
    numeroDaCaixa("AGUA", "QVAZAO", kObrigatorio),
    // The method of a continuous flow: its box's list (core/caixas_agua.cpp) judges it.
    livre("AGUA", "IMETDOVAZAO"),
    numeroDaCaixa("AGUA", "NPERDCLANCMDIA", kObrigatorio), // "nn/ddd" as nn × 1000 + ddd; 0 when none
    numeroDaCaixa("AGUA", "QDESCT", kObrigatorio),
    numeroDaCaixa("AGUA", "QDESCTHORA", kObrigatorio),
    // The disposal: its boxes' declarations judge an empty one, a negative one or one past its width (the
    // sanitary sewage's is the registration's box).
    numeroDaCaixa("AGUA", "NDISPSFINAL"),
    livre("AGUA", "DDISPSFINALCOMPM"),
    numeroDaCaixa("AGUA", "QQ710", kObrigatorio),
    numeroDaCaixa("AGUA", "QEXPNTQ710", kObrigatorio),
    numeroDaCaixa("AGUA", "QVAZAORECRC", kObrigatorio),
    // The discharged flow computed: the continuous flow, plus the volume released up to 99 times a
    // day, less the recirculated flow.
    decimal("AGUA", "QVAZAOLANCM", 999999999 + 9999999 * 99.0, kObrigatorio),
    data("AGUAPOLNT", "AINFRM"),
    codigo("AGUAPOLNT", "NPROCS", proprios::kDespejos),
    inteiro("AGUAPOLNT", "NPROCSIDENT", kCodigo),
    codigo("AGUAPOLNT", "NPOLNT", proprios::kParametros),
    livre("AGUAPOLNT", "DPOLNT"),
    // cboiformaobtnc: theoretical, composite or simple sample; Null where a stored row had none.
    livre("AGUAPOLNT", "IFORMAOBTNC"),
    numeroDaCaixa("AGUAPOLNT", "QCONCNBRUTA", kObrigatorio), // 0 when empty
    lista("AGUAPOLNT", "ISINALCONCNBRUTA", "+|-", kObrigatorio),
    numeroDaCaixa("AGUAPOLNT", "QEXPNTCONCNBRUTA", kObrigatorio),
    numeroDaCaixa("AGUAPOLNT", "CUNIDDMEDDA"),
    numeroDaCaixa("AGUAPOLNT", "QCONCNFINAL", kObrigatorio),
    lista("AGUAPOLNT", "ISINALCONCNFINAL", "+|-", kObrigatorio),
    numeroDaCaixa("AGUAPOLNT", "QEXPNTCONCNFINAL", kObrigatorio),
    numeroDaCaixa("AGUAPOLNT", "CUNIDDMEDDA1"),
    decimal("AGUAPOLNT", "PEFICNTRATM", 100),   // the efficiency computed, 0 to 100
    decimal("AGUAPOLNT", "QCARGABRUTA", 1e300), // loads computed: any size, never negative
    lista("AGUAPOLNT", "ISINALCARGABRUTA", "+", kObrigatorio),
    inteiro("AGUAPOLNT", "QEXPNTCARGABRUTA", 0, kObrigatorio),
    decimal("AGUAPOLNT", "QCARGAFINAL", 1e300),
    lista("AGUAPOLNT", "ISINALCARGAFINAL", "+", kObrigatorio),
    inteiro("AGUAPOLNT", "QEXPNTCARGAFINAL", 0, kObrigatorio),
    data("AGUATRATM", "AINFRM"),
    codigo("AGUATRATM", "NPROCS", proprios::kDespejos),
    inteiro("AGUATRATM", "NPROCSIDENT", kCodigo),
    codigo("AGUATRATM", "NTRATM", proprios::kTratamentos),
    livre("AGUATRATM", "DTRATM"),
    numeroDaCaixa("AGUATRATM", "NSEQNCTRATM", kObrigatorio),
    livre("AGUATRATM", "SREPTCTRATM"),       // "R" or empty: its box's list judges it

    // Solid waste and its destination: "Resíduo". The boxes the window checks (the physical state,
    // class, quantity, origin, destination, place and whether it is the company's) are judged by
    // their declared rules (core/caixas_residuos.cpp).
    data("RESDU", "AINFRM", kObrigatorio),
    livre("RESDU", "CRESDU"),
    inteiro("RESDU", "NRESDUIDENT", 999),
    numeroDaCaixa("RESDU", "QRESDU"),
    numeroDaCaixa("RESDU", "ICLASSRESDU"),
    livre("RESDU", "CESTDOFISCO"),
    lista("RESDU", "CUNIDDMEDDA", "2103", kObrigatorio), // the window stores 2103 at every save
    lista("RESDU", "CIO", "I/O"), // the window's constant; Null in rows stored without it
    // The origin: a box of 400 characters whose line breaks the file widens, so only its column
    // limits it.
    livre("RESDU", "KRESDUORIGN"),
    nulo("RESDU", "KCOMPS"), // the window writes them empty
    nulo("RESDU", "KMETDO"),
    nulo("RESDU", "KASPCT"),
    data("RESDUDESTN", "AINFRM", kObrigatorio),
    livre("RESDUDESTN", "CRESDU"),
    inteiro("RESDUDESTN", "NRESDUIDENT", 999),
    livre("RESDUDESTN", "CDESTNRESDU"),
    livre("RESDUDESTN", "DLOCAL"),
    // The waste's quantity, copied from its RESDU row at every save (the check of the file's rows
    // compares them), in its unit 2103.
    numeroDaCaixa("RESDUDESTN", "QRESDU", kObrigatorio),
    lista("RESDUDESTN", "CUNIDDMEDDA", "2103", kObrigatorio),
    livre("RESDUDESTN", "ISITCA"),

    // Delivery: "Entrega do Dossivar", whose boxes (name, post, RG, telephone, attachments and
    // their quantity) are judged by their declared rules (core/caixas_entrega.cpp). An empty
    // quantity is stored 0.
    data("ENTRG", "AINFRM"),
    livre("ENTRG", "DNOME"),
    livre("ENTRG", "DCARGO"),
    numeroDaCaixa("ENTRG", "NRG"),
    numeroDaCaixa("ENTRG", "NDDD"),
    numeroDaCaixa("ENTRG", "NTELFN"),
    livre("ENTRG", "IANEXO"),
    numeroDaCaixa("ENTRG", "NQUANT", kObrigatorio),

    // Suggestions.
    inteiro("SUGESTOES", "COD", kCodigo, kObrigatorio),
    livre("SUGESTOES", "DRAZAOSOCIL"),
    texto("SUGESTOES", "SUGESTAO", kCaracteresSugestao), // what the box of "Sugestões" saves
};

} // namespace

const QList<Regra>& regras() {
    static const QList<Regra> lista = [] {
        // The key of every table: the municipality (three digits in the request window and in the
        // chooser's code) and the sequence (six digits; 0 is the provisional memorial's).
        static const QList<QByteArray> nomes = [] {
            QList<QByteArray> n;
            for (const QString& t : tabelas())
                n << t.toLatin1();
            return n;
        }();
        QList<Regra> r;
        for (const QByteArray& t : nomes)
            r << inteiro(t.constData(), "NMUNCP", 999, kObrigatorio, 1)
              << inteiro(t.constData(), "NSEQNC", 999999, kObrigatorio);
        for (const Regra& regra : kRegras)
            r << regra;
        return r;
    }();
    return lista;
}

const QStringList& tabelasMestras() {
    static const QStringList lista = {QStringLiteral("EMPRS"), QStringLiteral("EMPRSINVNT"),
                                      QStringLiteral("EMPRSQUEST")};
    return lista;
}

} // namespace transfer
