/*
 * Builds the registration window, fills it from the memorial's rows and writes it back.
 * Exibir_Cadastro loads the boxes and ends in Guardar_Cadastro, which keeps their joined texts as
 * a snapshot. Leaving a field calls fAlterou, which compares the boxes with that snapshot and
 * enables either Ok and Cancelar or the close button. cmkOk_Click first runs Consistir_Dados,
 * which sets gValidacaoOk and the globals the writers use, and then writes the rows in one
 * Gravar_Memorial call. Key 100/0 is the provisional memorial: saving it under a real municipality
 * copies its rows to a new key and deletes them.
 */
#include "registration/frmVTQCadast.h"

#include "core/caixas.h"
#include "core/cgccpf.h"
#include "core/conversao.h"
#include "core/errors.h"
#include "core/derivados.h"
#include "core/esgoto.h"
#include "core/filtros.h"
#include "core/globals.h"
#include "core/linhas_lidas.h"
#include "core/regras_cadastro.h"
#include "core/regras_campos.h"
#include "core/regras_despejo.h"
#include "core/situacao.h"
#include "core/utilitarios.h"
#include "platform/apppath.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"
#include "registration/estado.h"

#include <QEvent>
#include <QRegularExpression>
#include <functional>
#include <optional>

using vtq::Value;

namespace {

const QString kTitulo = QStringLiteral("VTQ");
// Both captions have r as their access key, so the keyboard shortcut is the same whichever of them
// legendaFechar shows.
const QString kContinuar = QStringLiteral("Continua&r");
const QString kFechar = QStringLiteral("Fecha&r");
// Kept as the tag of txtcCnpj. Its fourteen @ places match the box's maximum length of 14, and the
// four literals bring the masked text to 18 characters.
const QString kMascaraCnpj = QStringLiteral("@@.@@@.@@@/@@@@-@@");
const QChar kProvisorio(0xA0); // the placeholder company name and street of a new memorial
// The process number of the sanitary sewage in AGUA. The SQL of Incluir_Despejo and
// Alterar_Despejo and the row kept by Exibir_Cadastro have the same number written out, so a
// change here must be made there too.
constexpr qint64 kEsgoto = 999901;

// ---- layout

void place(QWidget* w, int l, int t, int wd, int h) {
    // All positions and sizes in this window's layout are given in twips, in the order left, top,
    // width, height.
    ui::setTwipsGeometry(w, l, t, wd, h);
}

// The label starts 45 twips below the given top and is 225 high, so that one placed with the same
// top as a 285-high box reads on the same line as it. Labels have no name of their own; the
// address in hexadecimal gives each a distinct object name.
ui::Label* rotulo(QWidget* pai, const QString& texto, int l, int t, int w) {
    auto* r = new ui::Label(pai, QString(), texto);
    r->setObjectName(QStringLiteral("lbl") + QString::number(quintptr(r), 16));
    place(r, l, t + 45, w, 225);
    r->setFontBold(true);
    return r;
}

// The name given here is more than a label: declarada and controleDe find a box's declaration and
// its control through it, and the picker finds the municipality boxes by it. Renaming a box means
// changing those places as well.
ui::TextBox* caixa(QWidget* pai, const QString& nome, int max, Qt::Alignment alinhamento, int l, int t, int w) {
    auto* c = new ui::TextBox(pai, nome);
    c->setMaxLength(max);
    c->setAlignment(alinhamento | Qt::AlignVCenter);
    place(c, l, t, w, 285);
    return c;
}

ui::MaskEdBox* mascara(QWidget* pai, const QString& nome, const QString& m, int l, int t, int w) {
    auto* c = new ui::MaskEdBox(pai, nome, m);
    place(c, l, t, w, 285);
    return c;
}

ui::Frame* grupo(QWidget* pai, const QString& nome, const QString& titulo, int l, int t, int w, int h) {
    auto* g = new ui::Frame(pai, nome, titulo);
    place(g, l, t, w, h);
    return g;
}

// ---- values

bool vazio(const QString& s) {
    return rt::Trim(s).isEmpty();
}

// A company name or street as stored: without the blanks and placeholder characters around it,
// so that a name typed next to the placeholder keeps none of it.
QString semProvisorio(const QString& s) {
    // Two indices close in on the text from both ends, and what lies between them is kept, inner
    // blanks included. A placeholder followed by "PADARIA SOL " gives "PADARIA SOL". When there is
    // nothing but blanks and placeholders, the first loop runs to the end, the second has nothing
    // left to do and the result is empty.
    const auto branco = [](QChar c) { return c == QLatin1Char(' ') || c == kProvisorio; };
    qsizetype i = 0, j = s.size();
    while (i < j && branco(s.at(i)))
        ++i;
    while (j > i && branco(s.at(j - 1)))
        --j;
    return s.mid(i, j - i);
}

// A value neither Null nor zero.
bool definido(const Value& v) {
    // Numbers and texts are judged differently: a numeric 0 counts as not given, while a text
    // counts as soon as it holds a character, so the text "0" is a value. Exibir_Cadastro uses
    // this to leave a box empty for a stored zero.
    if (v.isEmptyOrNull()) return false;
    if (v.isText()) return !v.rawText().isEmpty();
    return v.toDouble() != 0;
}

// Null becomes an empty text, so that a box can take a column without a test at each call.
QString texto(const Value& v) {
    return v.isEmptyOrNull() ? QString() : rt::Str(v);
}

// The leading number of a text (0 when it begins with none).
double numero(const QString& s) {
    return rt::Val(s);
}

// An optional text box as stored: its text without the blanks around it; Null when nothing is left.
Value opcional(const ui::TextBox* t) {
    return Texto_Opcional(rt::Trim(t->Text()));
}

// A count or code typed in digits: Null when empty, else the number.
Value inteiroOuNulo(const QString& s) {
    if (vazio(s)) return Value::null();
    // Only the leading number is read and its fraction dropped, so "12a" would give 12. What may
    // be typed is limited by the key handlers and the declared rules, not here.
    return Value(qint64(numero(s)));
}

// A count typed in digits: 0 when empty.
Value inteiroOuZero(const QString& s) {
    if (vazio(s)) return Value(qint64(0));
    return Value(qint64(numero(s)));
}

// A statement of the save that must write its row of the memorial (one, by the key): a row the
// file does not hold is told as not found, and nothing of the save is kept.
void umaLinha(const QString& sql, const dao::Params& p) {
    Executar_Exigido(sql, p);
}

// A number typed with the decimal comma, as the column stores it; an empty text gives 0.
Value decimal(const QString& s) {
    if (vazio(s)) return Value(0.0);
    // A text that is not a number must not be stored as 0, so it raises a database error. The save
    // runs these conversions inside Gravar_Memorial, and the error stops it there. The engine's
    // last error is set first, so that code which reads the engine and code which catches the
    // exception find the same number and description.
    const std::optional<double> v = Numero_Decimal(s);
    if (!v) {
        const dao::DaoError erro(3075, QStringLiteral("Data type mismatch in criteria expression: '") + s +
                                           QStringLiteral("'."));
        dao::DBEngine().setLastError({erro.number, erro.source, erro.description});
        throw erro;
    }
    return Value(*v);
}

// A stored time as the hour boxes take it: "HH:mm:ss".
QString hora(const Value& v) {
    // The column may come back as a date, as a serial number or as text, and each is brought to
    // the same form. As a serial number the time is the fraction of a day: 0.75 gives "18:00:00".
    // A text is passed on as it stands, and Null gives an empty text.
    if (v.isEmptyOrNull()) return QString();
    if (v.isDate()) return v.rawDate().time().toString(QStringLiteral("HH:mm:ss"));
    if (v.isNumeric()) return rt::fromSerial(v.toDouble()).time().toString(QStringLiteral("HH:mm:ss"));
    return v.toString();
}

// The hour as stored: "hh:mm:ss", the end of the day "24:00" as "23:59:59".
Value horaGravada(const QString& mostrada, bool termino) {
    // "24:00" is no time of day, so the end of the day is stored as its last second, and
    // Exibir_Cadastro turns it back into 24:00 when it loads. Any other hour only gains its
    // seconds: "07:30" is stored as "07:30:00".
    if (termino && mostrada == QLatin1String("24:00")) return Value(QStringLiteral("23:59:59"));
    return Value(mostrada + QStringLiteral(":00"));
}

// Spells an option button's state out for the inventory snapshot.
QString estado(bool v) {
    return v ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
}

Value chave(qint32 n) {
    return Value(qint64(n));
}

// The declared box of a control of this window (core/caixas_cadastro.cpp), looked up once.
const caixas::Caixa& declarada(const QString& controle) {
    // The index is built on the first call and keeps pointers into the list of Caixas_Cadastro, so
    // the elements of that list must stay where they are while the program runs. Declarations
    // without a control are left out. The name asked for must have a declaration, as the pointer
    // found is dereferenced at once.
    static const QHash<QString, const caixas::Caixa*> porControle = [] {
        QHash<QString, const caixas::Caixa*> h;
        for (const caixas::Caixa& c : caixas::Caixas_Cadastro())
            if (*c.controle) h.insert(QString::fromLatin1(c.controle), &c);
        return h;
    }();
    return *porControle.value(controle);
}

const caixas::Caixa& declarada(const QWidget* w) {
    return declarada(w->objectName());
}

// The box's message for what it holds; nothing when it takes it.
std::optional<QString> recusa(const QWidget* w, const QString& texto, const caixas::Campo& linha = {}) {
    // Without a row the box is judged on its text alone. A rule that depends on other columns
    // needs linha, which txtdmuncp_Click supplies from linhaDaJanela.
    return caixas::Conferir(declarada(w), texto, linha);
}

// The row's rule of the CEP and the municipality, declared apart from the CEP's box.
const caixas::Caixa& cepDoMunicipio() {
    // Searched once, then kept. It takes the first declaration for EMPRS.CCEP that has regraDe
    // set, which tells it apart from the declaration of the CEP's own box. One such declaration
    // must exist, since the pointer is dereferenced on return.
    static const caixas::Caixa* const regra = [] {
        for (const caixas::Caixa& c : caixas::Caixas_Cadastro())
            if (c.regraDe && qstrcmp(c.tabela, "EMPRS") == 0 && qstrcmp(c.coluna, "CCEP") == 0) return &c;
        return static_cast<const caixas::Caixa*>(nullptr);
    }();
    return *regra;
}

} // namespace

// ---------------------------------------------------------------- window

frmVTQCadast::frmVTQCadast() : ui::Form(QStringLiteral("frmVTQCadast"), /*mdiChild=*/true) {
    setWindowTitle(QStringLiteral("Informações Cadastrais"));
    resize(ui::twipsToPx(11715), ui::twipsToPx(7620));
    setStyleSheet(QStringLiteral(
        "frmVTQCadast, QGroupBox { background-color: rgb(192,192,192); }"
        "QGroupBox { font-weight: bold; color: rgb(0,0,255); }"
        "QGroupBox QGroupBox { color: rgb(0,0,128); }"
        "QLineEdit, QComboBox { color: rgb(0,0,255); font-weight: normal; }"
        "QLabel, QCheckBox { color: palette(highlight); font-weight: bold; }"
        "QRadioButton { color: palette(highlight); font-weight: normal; }"
        "QPushButton { font-weight: normal; }"));
    // Common left edge and width of the groups, so that they line up one under the other.
    const int L = 915, W = 9870;
    const auto dir = Qt::AlignRight;
    const auto esq = Qt::AlignLeft;

    // Identification
    fraIdentificacao = grupo(this, QStringLiteral("fraIdentificacao"), QStringLiteral("Identificação"), L, 60, W, 2010);
    auto* g = fraIdentificacao;
    rotulo(g, QStringLiteral("Razão Social"), 120, 240, 1150);
    txtdRazaoSocil = caixa(g, QStringLiteral("txtdRazaoSocil"), 70, esq, 1320, 240, 8400);
    rotulo(g, QStringLiteral("Logradouro"), 120, 600, 1150);
    txtdLogrd = caixa(g, QStringLiteral("txtdLogrd"), 45, esq, 1320, 600, 6000);
    rotulo(g, QStringLiteral("Número"), 7440, 600, 700);
    txtnlogrd = caixa(g, QStringLiteral("txtnlogrd"), 5, dir, 8160, 600, 1560);
    rotulo(g, QStringLiteral("Complemento"), 120, 960, 1150);
    txtdlogrdcompm = caixa(g, QStringLiteral("txtdlogrdcompm"), 17, esq, 1320, 960, 2400);
    rotulo(g, QStringLiteral("Bairro"), 3840, 960, 650);
    txtdbairr = caixa(g, QStringLiteral("txtdbairr"), 17, esq, 4560, 960, 2400);
    rotulo(g, QStringLiteral("CEP"), 7200, 960, 450);
    txtccep = mascara(g, QStringLiteral("txtccep"), QStringLiteral("#####-###"), 7680, 960, 1200);
    rotulo(g, QStringLiteral("Município"), 120, 1320, 1150);
    // The municipality box sits in a container of its own because Form_Load enables or disables
    // the container: in Qt a disabled parent disables its children, so the picker can be opened
    // only while the memorial is provisional.
    FraMunic = new ui::PictureBox(g, QStringLiteral("FraMunic"));
    FraMunic->setBorderStyle(0);
    place(FraMunic, 1320, 1320, 2640, 285);
    txtdmuncp = caixa(FraMunic, QStringLiteral("txtdmuncp"), 0, esq, 0, 0, 2640);
    txtdmuncp->setLocked(true);
    rotulo(g, QStringLiteral("Tel."), 4080, 1320, 360);
    txtndddemprs = caixa(g, QStringLiteral("txtndddemprs"), 2, dir, 4440, 1320, 360);
    txtntelfnemprs = mascara(g, QStringLiteral("txtntelfnemprs"), QStringLiteral("####-####"), 4840, 1320, 1000);
    rotulo(g, QStringLiteral("Fax"), 5960, 1320, 360);
    txtnfax = mascara(g, QStringLiteral("txtnfax"), QStringLiteral("####-####"), 6320, 1320, 1000);
    rotulo(g, QStringLiteral("CNPJ"), 7440, 1320, 480);
    txtcCnpj = caixa(g, QStringLiteral("txtcCnpj"), 14, dir, 7920, 1320, 1800);
    // Aplicar_Mascara and Tirar_Mascara are given only the box, so the mask travels with it as its
    // tag.
    txtcCnpj->setTag(kMascaraCnpj);
    rotulo(g, QStringLiteral("E-mail"), 120, 1680, 1150);
    txtdemail = caixa(g, QStringLiteral("txtdemail"), 50, esq, 1320, 1680, 5400);
    chkMEEPP = new ui::CheckBox(g, QStringLiteral("chkMEEPP"), QStringLiteral("ME/EPP"));
    place(chkMEEPP, 7200, 1680, 1200, 285);

    // Activity
    fraAtividade = grupo(this, QStringLiteral("fraAtividade"), QStringLiteral("Atividade"), L, 2085, W, 600);
    rotulo(fraAtividade, QStringLiteral("Principal"), 120, 240, 1150);
    txtdativd = caixa(fraAtividade, QStringLiteral("txtdativd"), 0, esq, 1320, 240, 7200);
    txtdativd->setLocked(true);
    txtdativd->setFocusPolicy(Qt::ClickFocus); // no tab stop
    rotulo(fraAtividade, QStringLiteral("w"), 8640, 240, 200);
    txtnw = caixa(fraAtividade, QStringLiteral("txtnw"), 7, esq, 8880, 240, 840);
    txtnw->setLocked(true);
    txtnw->setFocusPolicy(Qt::ClickFocus);
    // Not for the user: it carries the activity code from the loaded row to the cost panel, the
    // row given to the rules and the insert of a new company.
    txtcibge = caixa(fraAtividade, QStringLiteral("txtcibge"), 0, esq, 0, 0, 100);
    txtcibge->setVisible(false);
    txtcibge->setEnabled(false);

    // Areas
    fraArea = grupo(this, QStringLiteral("fraArea"), QStringLiteral("Área"), L, 2700, W, 720);
    const QStringList areas{QStringLiteral("Terreno (m²)"), QStringLiteral("Construída (m²)"),
                            QStringLiteral("Atividade ao Ar Livre (m²)"), QStringLiteral("Equipamentos (m²)"),
                            QStringLiteral("Lavra (ha)")};
    const QStringList nomesAreas{QStringLiteral("txtqareaterrn"), QStringLiteral("txtqareaconst"),
                                 QStringLiteral("txtqareaarlivre"), QStringLiteral("txtqareaequpm"),
                                 QStringLiteral("txtqarealavra")};
    // Each frame wide enough for its caption; its box clear of the caption's descenders.
    const int largurasArea[5] = {1700, 1700, 2400, 2060, 1540};
    QVector<ui::TextBox*> caixasArea;
    // Each frame starts 60 twips after the end of the one before, so the left edges are 120, 1880,
    // 3640, 6100 and 8220. The last frame ends at 9760, inside the group's width of 9870; a wider
    // frame has to be paid for by another. The order of the captions, the names and the widths
    // must stay the same, as one index runs through all three.
    for (int i = 0, esquerda = 120; i < 5; esquerda += largurasArea[i] + 60, ++i) {
        auto* n = grupo(fraArea, QStringLiteral("fraArea%1").arg(i), areas[i], esquerda, 180, largurasArea[i], 510);
        caixasArea << caixa(n, nomesAreas[i], 11, dir, 90, 210, largurasArea[i] - 180);
    }
    txtqareaterrn = caixasArea[0];
    txtqareaconst = caixasArea[1];
    txtqareaarlivre = caixasArea[2];
    txtqareaequpm = caixasArea[3];
    txtqarealavra = caixasArea[4];

    // Production period; the nested frames clear of the group's caption and its cedilla.
    fraPeriodo = grupo(this, QStringLiteral("fraPeriodo"), QStringLiteral("Período de Produção"), L, 3435, W, 1140);
    auto* h = grupo(fraPeriodo, QStringLiteral("fraHorario"), QStringLiteral("Horário do Setor Produtivo"), 120, 210,
                    2600, 525);
    rotulo(h, QStringLiteral("Início"), 90, 210, 520);
    mskhInicProdc = mascara(h, QStringLiteral("mskhInicProdc"), QStringLiteral("##:##"), 620, 210, 640);
    rotulo(h, QStringLiteral("Fim"), 1380, 210, 400);
    mskhFimProdc = mascara(h, QStringLiteral("mskhFimProdc"), QStringLiteral("##:##"), 1800, 210, 640);
    auto* me = grupo(fraPeriodo, QStringLiteral("fraMeses"), QStringLiteral("Meses Prod. / Ano"), 2760, 210, 1500, 525);
    rotulo(me, QStringLiteral("Qtde. Meses"), 90, 210, 990);
    txtnprodtmes = caixa(me, QStringLiteral("txtnprodtmes"), 2, Qt::AlignHCenter, 1080, 210, 360);
    auto* di = grupo(fraPeriodo, QStringLiteral("fraDias"), QStringLiteral("Dias Prod. / Mês"), 4300, 210, 1500, 525);
    rotulo(di, QStringLiteral("Qtde. Dias"), 90, 210, 990);
    txtnprodtdia = caixa(di, QStringLiteral("txtnprodtdia"), 2, Qt::AlignHCenter, 1080, 210, 360);
    auto* fu = grupo(fraPeriodo, QStringLiteral("fraFuncionarios"), QStringLiteral("Número de Funcionários / Setor"),
                     5840, 210, 3900, 525);
    rotulo(fu, QStringLiteral("Administrativo"), 90, 210, 1150);
    txtqfuncnadmns = caixa(fu, QStringLiteral("txtqfuncnadmns"), 9, dir, 1260, 210, 700);
    rotulo(fu, QStringLiteral("Produtivo"), 2060, 210, 900);
    txtqfuncnprodt = caixa(fu, QStringLiteral("txtqfuncnprodt"), 9, dir, 3060, 210, 700);
    auto* sz = grupo(fraPeriodo, QStringLiteral("fraSazonal"), QStringLiteral("Sazonal"), 120, 735, 2100, 360);
    // The two boxes share one object name and differ only by index, 0 for "Sim" and 1 for "Não". A
    // search by name cannot tell them apart, which is why controleDe and textoDeclarado treat them
    // separately.
    for (int i = 0; i < 2; ++i) {
        auto* c = new ui::CheckBox(sz, QStringLiteral("chkSaznl"), i == 0 ? QStringLiteral("Sim") : QStringLiteral("Não"));
        c->setIndex(i);
        place(c, 820 + i * 620, 105, 615, 225); // right of the frame's caption
        chkSaznl << c;
    }
    // The start is "Não", with the period box disabled to match. This runs before the signals are
    // connected, so chkSaznl_Click takes no part in it.
    chkSaznl[1]->setValue(ui::vbChecked);
    rotulo(fraPeriodo, QStringLiteral("Período"), 2250, 780, 650);
    txtProdcSznl = caixa(fraPeriodo, QStringLiteral("txtProdcSznl"), 50, esq, 2900, 780, 6840);
    txtProdcSznl->setEnabled(false);

    // Responsible person and contact
    fraNome = grupo(this, QStringLiteral("fraNome"), QStringLiteral("Nome"), L, 4590, W, 1140);
    rotulo(fraNome, QStringLiteral("Responsável"), 120, 210, 1150);
    txtdrespn = caixa(fraNome, QStringLiteral("txtdrespn"), 30, esq, 1320, 210, 4800);
    rotulo(fraNome, QStringLiteral("Telefone"), 6240, 210, 820);
    txtnDDDResps = caixa(fraNome, QStringLiteral("txtnDDDResps"), 2, dir, 7080, 210, 360);
    txtntelfnResps = mascara(fraNome, QStringLiteral("txtntelfnResps"), QStringLiteral("####-####"), 7500, 210, 1000);
    rotulo(fraNome, QStringLiteral("Endereço"), 120, 540, 1150);
    txtdcontt = caixa(fraNome, QStringLiteral("txtdcontt"), 70, esq, 1320, 540, 4800);
    rotulo(fraNome, QStringLiteral("Fax"), 6240, 540, 820);
    txtnDDDContt = caixa(fraNome, QStringLiteral("txtnDDDContt"), 2, dir, 7080, 540, 360);
    txtnTelfnContt = mascara(fraNome, QStringLiteral("txtnTelfnContt"), QStringLiteral("####-####"), 7500, 540, 1000);
    rotulo(fraNome, QStringLiteral("E-mail"), 120, 870, 1150);
    txtdemailcontt = caixa(fraNome, QStringLiteral("txtdemailcontt"), 50, esq, 1320, 870, 4800);

    // Geographic position
    fraPosicoes = grupo(this, QStringLiteral("fraPosicoes"), QStringLiteral("Posições Geográficas"), L, 5745, W, 570);
    rotulo(fraPosicoes, QStringLiteral("UTM-N (m)"), 120, 210, 860);
    txtqUTMN = caixa(fraPosicoes, QStringLiteral("txtqUTMN"), 7, esq, 1000, 210, 1000);
    rotulo(fraPosicoes, QStringLiteral("UTM-E (m)"), 2100, 210, 860);
    txtqUTME = caixa(fraPosicoes, QStringLiteral("txtqUTME"), 6, esq, 2980, 210, 900);
    rotulo(fraPosicoes, QStringLiteral("Altitude (m)"), 4000, 210, 940);
    txtqAlttd = caixa(fraPosicoes, QStringLiteral("txtqAlttd"), 4, dir, 4960, 210, 700);
    rotulo(fraPosicoes, QStringLiteral("Fuso"), 5800, 210, 420);
    // A drop-down list, so the user can choose an entry but not type one. The save stores the text
    // shown, as a number for the zone and as text for the datum.
    cmbIFuso = new ui::ComboBox(fraPosicoes, QStringLiteral("cmbIFuso"), ui::vbComboDropdownList);
    place(cmbIFuso, 6240, 195, 700, 315);
    cmbIFuso->AddItem(QStringLiteral("22"));
    cmbIFuso->AddItem(QStringLiteral("23"));
    rotulo(fraPosicoes, QStringLiteral("Datum"), 7080, 210, 540);
    cmbDDatum = new ui::ComboBox(fraPosicoes, QStringLiteral("cmbDDatum"), ui::vbComboDropdownList);
    place(cmbDDatum, 7640, 195, 2040, 315);
    cmbDDatum->AddItem(QStringLiteral("Córrego Alegre"));
    cmbDDatum->AddItem(QStringLiteral("SAD69"));
    cmbDDatum->AddItem(QStringLiteral("WGS84"));

    // Sanitary sewage
    frmDispsEsgtoSantr = grupo(this, QStringLiteral("frmDispsEsgtoSantr"),
                               QStringLiteral("Disposição dos Esgotos Sanitários"), L, 6330, W, 570);
    rotulo(frmDispsEsgtoSantr, QStringLiteral("Rede Pública de Coleta"), 120, 210, 1845);
    optEsgtoPublc = new ui::OptionButton(frmDispsEsgtoSantr, QStringLiteral("optEsgtoPublc"), QStringLiteral("sim"));
    place(optEsgtoPublc, 1980, 210, 640, 285);
    optEsgtoOutro = new ui::OptionButton(frmDispsEsgtoSantr, QStringLiteral("optEsgtoOutro"), QStringLiteral("não"));
    place(optEsgtoOutro, 2640, 210, 640, 285);
    rotulo(frmDispsEsgtoSantr, QStringLiteral("Outros (especificar)"), 3300, 210, 1800);
    cboOutraDisps = new ui::ComboBox(frmDispsEsgtoSantr, QStringLiteral("cboOutraDisps"), ui::vbComboDropdownList);
    place(cboOutraDisps, 5160, 195, 4560, 315);
    // The hidden disposal boxes are not for the user. tmpDisps holds the code that the save
    // writes; the loading and the click handlers of the sewage group keep it in step with what is
    // chosen.
    txtOutroDisps = caixa(frmDispsEsgtoSantr, QStringLiteral("txtOutroDisps"), 0, esq, 0, 0, 100);
    txtOutroDisps->setVisible(false);
    txtOutroDisps->setEnabled(false);
    tmpDisps = caixa(this, QStringLiteral("tmpDisps"), 0, esq, 0, 0, 100);
    tmpDisps->setVisible(false);

    // Cost and buttons
    Frame1 = grupo(this, QStringLiteral("Frame1"), QStringLiteral("Sistema Tratamento/Disposição"), L, 6915, 5000, 615);
    rotulo(Frame1, QStringLiteral("Custo do Empreendimento"), 120, 255, 2200);
    txtvcusto = caixa(Frame1, QStringLiteral("txtvcusto"), 13, dir, 2400, 255, 2400);
    fraBotoes = grupo(this, QStringLiteral("fraBotoes"), QString(), 6600, 6915, 4185, 615);
    cmkOk = new ui::CommandButton(fraBotoes, QStringLiteral("cmkOk"), QStringLiteral("&Ok"));
    place(cmkOk, 120, 180, 1260, 360);
    // Ok and Cancelar stay off until fAlterou finds a difference from the loaded values.
    cmkOk->setEnabled(false);
    cmdCancelar = new ui::CommandButton(fraBotoes, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    place(cmdCancelar, 1460, 180, 1260, 360);
    cmdCancelar->setEnabled(false);
    // Leaves without checking the field left for it: what was typed is dropped.
    cmdCancelar->setCausesValidation(false);
    cmdfechar = new ui::CommandButton(fraBotoes, QStringLiteral("cmdfechar"), kContinuar);
    place(cmdfechar, 2800, 180, 1260, 360);
    // Makes Esc press this button.
    cmdfechar->setCancel(true);

    // Hidden holders
    txtnMuncp = caixa(this, QStringLiteral("txtnMuncp"), 0, esq, 0, 0, 100);
    txtnSeqnc = caixa(this, QStringLiteral("txtnSeqnc"), 0, esq, 0, 0, 100);
    txtnBacia = caixa(this, QStringLiteral("txtnBacia"), 0, esq, 0, 0, 100);
    txtnUGRHI = caixa(this, QStringLiteral("txtnUGRHI"), 0, esq, 0, 0, 100);
    for (ui::TextBox* t : {txtnMuncp, txtnSeqnc, txtnBacia, txtnUGRHI}) {
        t->setLocked(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setVisible(false);
    }
    fraLocalizacao = grupo(this, QStringLiteral("fraLocalizacao"), QStringLiteral("Localização Hidrográfica"), 0, 0, 100, 100);
    auto* ba = grupo(fraLocalizacao, QStringLiteral("fraBacia"), QStringLiteral("Bacia"), 0, 0, 100, 100);
    txtdBacia = caixa(ba, QStringLiteral("txtdBacia"), 0, esq, 0, 0, 100);
    auto* ug = grupo(fraLocalizacao, QStringLiteral("fraUGRHI"), QStringLiteral("UGRHI"), 0, 0, 100, 100);
    txtdUGRHI = caixa(ug, QStringLiteral("txtdUGRHI"), 0, esq, 0, 0, 100);
    for (ui::TextBox* t : {txtdBacia, txtdUGRHI}) {
        t->setLocked(true);
        t->setEnabled(false);
    }
    fraLocalizacao->setVisible(false);

    // Tab order: the groups from the top, the ME/EPP box last.
    const QList<QWidget*> ordem{txtdRazaoSocil, txtdLogrd, txtnlogrd, txtdlogrdcompm, txtdbairr, txtccep, txtdmuncp,
                                txtndddemprs, txtntelfnemprs, txtnfax, txtcCnpj, txtdemail, txtqareaterrn,
                                txtqareaconst, txtqareaarlivre, txtqareaequpm, txtqarealavra, mskhInicProdc,
                                mskhFimProdc, txtnprodtmes, txtnprodtdia, chkSaznl[0], chkSaznl[1], txtProdcSznl,
                                txtqfuncnadmns, txtqfuncnprodt, txtdrespn, txtnDDDResps, txtntelfnResps, txtdcontt,
                                txtnDDDContt, txtnTelfnContt, txtdemailcontt, txtqUTMN, txtqUTME, txtqAlttd, cmbIFuso,
                                cmbDDatum, optEsgtoPublc, optEsgtoOutro, cboOutraDisps, txtvcusto, cmkOk, cmdCancelar,
                                cmdfechar, chkMEEPP};
    // Chains each control to the one before it, so the list above is the tab order. A new field
    // must be put in its place there.
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // ---- events
    connect(cmkOk, &ui::CommandButton::Click, this, [this] { cmkOk_Click(); });
    connect(cmdCancelar, &ui::CommandButton::Click, this, [this] { cmdCancelar_Click(); });
    connect(cmdfechar, &ui::CommandButton::Click, this, [this] { cmdfechar_Click(); });

    for (ui::TextBox* t : {txtdRazaoSocil, txtdLogrd, txtdlogrdcompm, txtdbairr, txtdemail, txtdativd, txtdrespn,
                           txtdcontt, txtdemailcontt, txtProdcSznl})
        connect(t, &ui::TextBox::KeyPress, this, [](int& k) { Trocar_Aspas(k); });
    // Qt calls slots in the order of their connection, so the quote handling above runs first on
    // the same key and this handler sees what it left, including a 0 for a key already swallowed.
    for (ui::TextBox* t : {txtdRazaoSocil, txtdLogrd})
        connect(t, &ui::TextBox::KeyPress, this, [this, t](int& k) { placeholder_KeyPress(t, k); });
    for (ui::TextBox* t : {txtnlogrd, txtndddemprs, txtnDDDResps, txtnDDDContt, txtnprodtmes, txtnprodtdia,
                           txtqfuncnadmns, txtqfuncnprodt, txtqAlttd})
        connect(t, &ui::TextBox::KeyPress, this, [](int& k) { So_Numeros(k); });
    // The first test lets only digits and Backspace (8) through, so a comma is already 0 when
    // So_Numeros_Virgula gets the key. Coordinates are whole metres here.
    for (ui::TextBox* t : {txtqUTME, txtqUTMN})
        connect(t, &ui::TextBox::KeyPress, this, [](int& k) {
            if (k != 8 && (k < '0' || k > '9')) k = 0;
            So_Numeros_Virgula(k);
        });
    connect(cboOutraDisps, &ui::ComboBox::KeyPress, this, [](int& k) { Trocar_Aspas(k); });
    connect(txtcCnpj, &ui::TextBox::KeyPress, this, [this](int& k) { txtcCnpj_KeyPress(k); });
    // Change is handled as well as KeyPress because the number of decimals can only be judged once
    // the character is in the text, and because pasted text raises no KeyPress for its characters.
    for (ui::TextBox* t : {txtqareaterrn, txtqareaconst, txtqareaarlivre, txtqareaequpm, txtqarealavra, txtvcusto}) {
        connect(t, &ui::TextBox::KeyPress, this, [this, t](int& k) { decimal_KeyPress(t, k); });
        connect(t, &ui::TextBox::Change, this, [this, t] { decimal_Change(t); });
    }
    connect(txtdmuncp, &ui::TextBox::Click, this, [this] { txtdmuncp_Click(); });
    connect(txtdmuncp, &ui::TextBox::DblClick, this, [this] { txtdmuncp_Click(); });
    connect(txtdmuncp, &ui::TextBox::KeyDown, this, [this](int& k, int s) { txtdmuncp_KeyDown(k, s); });
    for (int i = 0; i < 2; ++i)
        connect(chkSaznl[i], &ui::CheckBox::Click, this, [this, i] { chkSaznl_Click(i); });
    connect(chkMEEPP, &ui::CheckBox::Click, this, [this] { chkMEEPP_Click(); });
    connect(optEsgtoPublc, &ui::OptionButton::Click, this, [this] { optEsgtoPublc_Click(); });
    connect(optEsgtoOutro, &ui::OptionButton::Click, this, [this] { optEsgtoOutro_Click(); });
    connect(cboOutraDisps, &ui::ComboBox::Click, this, [this] { cboOutraDisps_Click(); });
    txtqfuncnadmns->installEventFilter(this);

    // The guard takes for each field a check that may hold the focus, an action for when the field
    // is left and, for some, one for when it is entered. An empty check lets the focus go at once.
    // An action on leaving ends in fAlterou, or the buttons would not follow the change.
    ui::FocusGuard& guard = ui::FocusGuard::instance();
    const auto alterou = [this] { fAlterou(); };
    const auto maiusculo = [this](ui::TextBox* t) {
        // Capitals come first, so that the comparison sees the text in the form it will keep.
        return [this, t] {
            Converter_Maiusculo(t);
            fAlterou();
        };
    };
    // A free text is checked when left only for what the transfer file cannot carry; a required one
    // left blank is refused by "OK".
    const auto textoLivre = [this](ui::TextBox* t) -> ui::FocusGuard::Validate {
        return [this, t] { return texto_Validate(t); };
    };
    // The order on leaving matters. A box still blank gets its placeholder back first; only then
    // is the text compared, otherwise merely passing through the box would look like a change and
    // enable Ok.
    for (ui::TextBox* t : {txtdRazaoSocil, txtdLogrd})
        guard.registerField(
            t, textoLivre(t),
            [this, t] {
                placeholder_LostFocus(t);
                Converter_Maiusculo(t);
                fAlterou();
            },
            [this, t] { placeholder_GotFocus(t); });
    for (ui::TextBox* t : {txtdlogrdcompm, txtdbairr, txtdrespn, txtdcontt})
        guard.registerField(t, textoLivre(t), maiusculo(t));
    for (ui::TextBox* t : {txtdemail, txtdemailcontt, txtProdcSznl})
        guard.registerField(t, textoLivre(t), alterou);
    for (QWidget* w : QList<QWidget*>{txtnlogrd, txtdativd, cboOutraDisps, optEsgtoPublc, optEsgtoOutro, cmbDDatum,
                                      cmbIFuso, txtqAlttd, txtqUTME, txtqUTMN, chkSaznl[0], chkSaznl[1], cmdCancelar})
        guard.registerField(w, {}, alterou);
    // Added separately because the loop above registers this list with only a leaving action.
    guard.setGotFocus(cboOutraDisps, [this] { cboOutraDisps_GotFocus(); });
    // A field that shows what was loaded is the memorial's own, as the save keeps it: its rule
    // checks what the user types, so a value stored before the rule (an area code 0 shown "00")
    // never holds the user in the field nor keeps the window from being left.
    const auto regra = [this](QLineEdit* c, std::function<bool()> valida) -> ui::FocusGuard::Validate {
        return [this, c, valida] {
            // Looked up when the field is left, not when it is registered, so the check follows
            // the texts of the latest Guardar_Cadastro. The declared rule runs only when the text
            // differs from the loaded one: a loaded "00" left alone passes, and so does one that
            // was changed and typed back.
            const auto it = mCarregados.constFind(c);
            return (it != mCarregados.cend() && c->text() == *it) || valida();
        };
    };
    for (ui::TextBox* t : {txtndddemprs, txtnDDDResps, txtnDDDContt})
        guard.registerField(t, regra(t, [this, t] { return ddd_Validate(t); }), alterou);
    for (ui::MaskEdBox* m : {txtntelfnemprs, txtnfax, txtntelfnResps, txtnTelfnContt})
        guard.registerField(m, regra(m, [this, m] { return telefone_Validate(m); }),
                            [this, m] { telefone_LostFocus(m); });
    for (ui::TextBox* t : {txtnprodtmes, txtnprodtdia})
        guard.registerField(t, regra(t, [this, t] { return contagem_Validate(t); }), alterou);
    // These three have no check that holds the focus. The CNPJ waits for Ok, the CEP is checked in
    // its leaving action, and the municipality is chosen in the picker rather than typed.
    guard.registerField(txtcCnpj, {}, [this] { txtcCnpj_LostFocus(); }, [this] { txtcCnpj_GotFocus(); });
    guard.registerField(txtccep, {}, [this] { txtccep_LostFocus(); });
    guard.registerField(txtdmuncp, {}, [this] { txtdmuncp_LostFocus(); });
    for (ui::TextBox* t : {txtqareaterrn, txtqareaconst, txtqareaarlivre, txtqareaequpm, txtqarealavra, txtvcusto})
        guard.registerField(t, regra(t, [this, t] { return area_Validate(t); }), alterou);
    for (ui::TextBox* t : {txtqfuncnadmns, txtqfuncnprodt})
        guard.registerField(t, regra(t, [this, t] { return funcionarios_Validate(t); }), alterou);
    for (ui::MaskEdBox* m : {mskhInicProdc, mskhFimProdc})
        guard.registerField(m, regra(m, [this, m] { return hora_Validate(m); }), alterou);
}

// A mouse press in the administrative staff box compares the window again, besides the comparison
// made when a field is left. The event itself goes on to the base class, so the box still gets its
// click.
bool frmVTQCadast::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txtqfuncnadmns && e->type() == QEvent::MouseButtonPress) fAlterou();
    return ui::Form::eventFilter(watched, e);
}

// Answers from the state at loading, not from the present key, which changes as soon as a
// municipality is chosen.
bool frmVTQCadast::provisorio() const {
    return mProvisorio;
}

// Lets other windows call these three procedures by name without knowing this class. Case does not
// matter and the arguments are not used for them. Any other name goes to the base class, so a new
// procedure to be called this way needs a branch here.
vtq::Value frmVTQCadast::invoke(const QString& procedure, const QList<vtq::Value>& args) {
    if (procedure.compare(QLatin1String("Exibir_Cadastro"), Qt::CaseInsensitive) == 0) {
        Exibir_Cadastro();
        return {};
    }
    if (procedure.compare(QLatin1String("Guardar_Cadastro"), Qt::CaseInsensitive) == 0) {
        Guardar_Cadastro();
        return {};
    }
    if (procedure.compare(QLatin1String("fAlterou"), Qt::CaseInsensitive) == 0) {
        fAlterou();
        return {};
    }
    return ui::Form::invoke(procedure, args);
}

void frmVTQCadast::Form_Load() {
    Trap trap;
    trap([&] { centreChild(400); });
    trap([&] { Definir_Ajuda(this, QStringLiteral("Manual.chm::/01_informacoes_cadastrais.HTM")); });
    // The municipality is part of the key, so it can be chosen only while the memorial has the
    // provisional one.
    trap([&] { FraMunic->setEnabled(gNmuncp == 100 && gNseqnc == 0); });
    trap([&] {
        cboOutraDisps->Clear();
        QStringList codigos;
        for (qint32 d : regras_cadastro::kOutrasDisposicoes)
            codigos << QString::number(d);
        // The codes are put straight into the text because they are the program's own integers and
        // their number sets the length of the IN list. The loop below relies on the table's column
        // order: field 0 is the code, kept as item data, and field 1 the name shown.
        gSql = QStringLiteral("SELECT * FROM DICNRDISPSFINAL where NDISPSFINAL IN (%1) order by DDISPSFINAL COLLATE PTBR")
                   .arg(codigos.join(QStringLiteral(", ")));
        dao::Recordset rs = gBanco->OpenRecordset(gSql, {}, dao::dbOpenSnapshot);
        while (!rs.EOF_()) {
            cboOutraDisps->AddItem(rs.Fields(1).toString());
            cboOutraDisps->setItemData(cboOutraDisps->NewIndex(), rt::CLng(rs.Fields(0)));
            rs.MoveNext();
        }
        rs.Close();
    });
    trap([&] {
        // Whether the equipment area may be filled in depends on the request stored in the
        // questionnaire row. Without such a row the box keeps the state it has.
        gSql = QStringLiteral("select dobjto,NEQUPMNOVO from emprsquest where nmuncp = ? and nseqnc = ?");
        dao::Recordset rs = gBanco->OpenRecordset(gSql, {chave(gNmuncp), Value(gNseqnc)}, dao::dbOpenSnapshot);
        if (!rs.EOF_())
            txtqareaequpm->setEnabled(regras_cadastro::Area_De_Equipamentos_Em_Uso(
                rs.Fields(QStringLiteral("DOBJTO")), rs.Fields(QStringLiteral("NEQUPMNOVO"))));
        rs.Close();
    });
    trap([&] {
        txtqUTMN->setText(QString());
        txtqUTME->setText(QString());
    });
    trap([&] { mNmuncpProvisorio = 0; });
}

// ---------------------------------------------------------------- loading

void frmVTQCadast::Exibir_Cadastro() {
    // The company and the inventory are read with one join on the shared key, so both rows must
    // exist for a record to come back. Column names are qualified because the key columns occur in
    // both tables.
    gSql = QStringLiteral(
        "SELECT EMPRS.NMUNCP, EMPRS.NSEQNC, EMPRS.DRAZAOSOCIL, EMPRS.DLOGRD, EMPRS.NLOGRD, EMPRS.DLOGRDCOMPM, "
        "EMPRS.DBAIRR, EMPRS.CCEP, EMPRS.NDDD, EMPRS.NTELFN, EMPRS.NTELEX, EMPRS.DEMAIL, EMPRS.CCGC, EMPRS.NRCQA, "
        "EMPRS.NBACIA, EMPRS.NUGRHI, EMPRS.CIBGE, EMPRS.DATIVD, EMPRS.QUTMN, EMPRS.QUTME, EMPRS.QALTTD, "
        "EMPRS.IFUSO, EMPRS.DDATUM, EMPRSINVNT.QAREATERRN, EMPRSINVNT.QAREACONST, EMPRSINVNT.QAREAARLIVRE, "
        "EMPRSINVNT.QAREAEQUPMNOVO, EMPRSINVNT.QAREALAVRA, EMPRSINVNT.QFUNCNADMNS, EMPRSINVNT.QFUNCNPRODT, "
        "EMPRSINVNT.HINICIPRODT, EMPRSINVNT.HTERMNPRODT, EMPRSINVNT.NPRODTMES, EMPRSINVNT.NPRODTDIA, "
        "EMPRSINVNT.DPRODCSAZNL, EMPRSINVNT.DRESPN, EMPRSINVNT.NDDDRESPN, EMPRSINVNT.NTELFNRESPN, "
        "EMPRSINVNT.DCONTT, EMPRSINVNT.NDDDCONTT, EMPRSINVNT.NTELFNCONTT, EMPRSINVNT.DEMAILCONTT, "
        "EMPRSINVNT.VCUSTO FROM EMPRS, EMPRSINVNT where (EMPRS.NSEQNC = EMPRSINVNT.NSEQNC AND EMPRS.NMUNCP = "
        "EMPRSINVNT.NMUNCP) and EMPRS.NMUNCP=? AND EMPRS.NSEQNC=?");
    dao::Recordset rs = gBanco->OpenRecordset(gSql, {chave(gNmuncp), Value(gNseqnc)}, dao::dbOpenSnapshot);
    // Reads a column of the open recordset by name. It refers to rs itself, so it can be used only
    // until rs is closed at the end of the load.
    const auto f = [&rs](const char* nome) { return rs.Fields(QLatin1String(nome)); };
    // What the save writes from the boxes, as the file holds it now: the company, the inventory and
    // the disposal of the sanitary sewage (its flow and the first answer are derived by the save).
    Guardar_Linha_Lida(this, QStringLiteral("EMPRS"), {},
                       {QStringLiteral("DRAZAOSOCIL"), QStringLiteral("DLOGRD"), QStringLiteral("NLOGRD"),
                        QStringLiteral("DLOGRDCOMPM"), QStringLiteral("DBAIRR"), QStringLiteral("CCEP"),
                        QStringLiteral("NDDD"), QStringLiteral("NTELFN"), QStringLiteral("NTELEX"),
                        QStringLiteral("CCGC"), QStringLiteral("NBACIA"), QStringLiteral("NUGRHI"),
                        QStringLiteral("DATIVD"), QStringLiteral("QUTMN"), QStringLiteral("QUTME"),
                        QStringLiteral("QALTTD"), QStringLiteral("IFUSO"), QStringLiteral("DDATUM"),
                        QStringLiteral("DEMAIL")});
    Guardar_Linha_Lida(this, QStringLiteral("EMPRSINVNT"), {},
                       {QStringLiteral("QAREATERRN"), QStringLiteral("QAREACONST"), QStringLiteral("QAREAARLIVRE"),
                        QStringLiteral("QAREAEQUPMNOVO"), QStringLiteral("QAREALAVRA"), QStringLiteral("QFUNCNADMNS"),
                        QStringLiteral("QFUNCNPRODT"), QStringLiteral("HINICIPRODT"), QStringLiteral("HTERMNPRODT"),
                        QStringLiteral("NPRODTMES"), QStringLiteral("NPRODTDIA"), QStringLiteral("DPRODCSAZNL"),
                        QStringLiteral("DRESPN"), QStringLiteral("NDDDRESPN"), QStringLiteral("NTELFNRESPN"),
                        QStringLiteral("DCONTT"), QStringLiteral("NDDDCONTT"), QStringLiteral("NTELFNCONTT"),
                        QStringLiteral("DEMAILCONTT"), QStringLiteral("VCUSTO")});
    Guardar_Linha_Lida(this, QStringLiteral("AGUA"), {{QStringLiteral("NPROCS"), Value(qint64(999901))}},
                       {QStringLiteral("NDISPSFINAL")});
    // Fixed here for as long as this load is shown. Choosing a municipality changes gNmuncp but
    // not mProvisorio, so the close button keeps leading back to the chooser until the memorial is
    // saved or loaded again. mNmuncpProvisorio starts at 0 and becomes 100 when the picker is used
    // from the provisional key.
    mNmuncpProvisorio = 0;
    mProvisorio = gNmuncp == 100 && gNseqnc == 0;
    mProvisorioLimpo.clear();

    // Key and activity
    txtcibge->setText(texto(f("CIBGE")));
    txtnMuncp->setText(QString::number(gNmuncp));
    txtnSeqnc->setText(rt::Str(Value(gNseqnc)));
    txtdativd->setText(gDcnae.toString());
    txtnw->setText(gCnaeW.toString());

    // Identification and address
    const Value razao = f("DRAZAOSOCIL");
    txtdRazaoSocil->setText(texto(razao));
    txtdLogrd->setText(texto(f("DLOGRD")));
    txtnlogrd->setText(texto(f("NLOGRD")));
    txtdlogrdcompm->setText(texto(f("DLOGRDCOMPM")));
    txtdbairr->setText(texto(f("DBAIRR")));
    // The column is a number and has lost its leading zeros. Padding to eight digits puts them
    // back: 1234567 is typed in as 01234567 and shows as 01234-567. Without it the digits would
    // fill the mask from the wrong place.
    if (definido(f("CCEP"))) txtccep->typeIntoMask(rt::Format(f("CCEP"), QStringLiteral("00000000")));
    if (definido(f("NDDD"))) txtndddemprs->setText(rt::Format(f("NDDD"), QStringLiteral("00")));
    if (definido(f("NTELFN"))) txtntelfnemprs->typeIntoMask(texto(f("NTELFN")));
    if (definido(f("NTELEX"))) txtnfax->typeIntoMask(texto(f("NTELEX")));
    txtdemail->setText(texto(f("DEMAIL")));
    // A stored CNPJ of zeros shows as such (its box refuses it), not as none.
    if (!f("CCGC").isEmptyOrNull()) txtcCnpj->setText(rt::Format(f("CCGC"), QStringLiteral("00000000000000")));
    if (definido(f("NBACIA"))) txtnBacia->setText(texto(f("NBACIA")));
    if (definido(f("NUGRHI"))) txtnUGRHI->setText(texto(f("NUGRHI")));
    // Shows the program's shared value, not a column of this query. chkMEEPP_Click puts the same
    // value back when the box is clicked.
    chkMEEPP->setValue(gSmicroepp.toBool() ? ui::vbChecked : ui::vbUnchecked);

    // Position
    if (definido(f("QUTMN"))) txtqUTMN->setText(texto(f("QUTMN")));
    if (definido(f("QUTME"))) txtqUTME->setText(texto(f("QUTME")));
    if (definido(f("QALTTD"))) txtqAlttd->setText(texto(f("QALTTD")));
    if (definido(f("IFUSO"))) Mostrar_Guardado(cmbIFuso, texto(f("IFUSO")));
    if (!f("DDATUM").isEmptyOrNull()) Mostrar_Guardado(cmbDDatum, texto(f("DDATUM")));

    // Areas and staff
    const std::pair<ui::TextBox*, const char*> numeros[] = {
        {txtqareaterrn, "QAREATERRN"},   {txtqareaconst, "QAREACONST"},   {txtqareaarlivre, "QAREAARLIVRE"},
        {txtqareaequpm, "QAREAEQUPMNOVO"}, {txtqarealavra, "QAREALAVRA"}, {txtqfuncnadmns, "QFUNCNADMNS"},
        {txtqfuncnprodt, "QFUNCNPRODT"}};
    // A stored 0 or Null leaves the box empty, because the file does not tell an area of 0 from
    // one not given. For the two staff counts the block below goes further once the company is
    // registered.
    for (const auto& [c, col] : numeros)
        if (definido(f(col))) c->setText(texto(f(col)));

    // Production: the hours only once the company is registered; so too a staff count of 0, which
    // the save took and the request's row holds before it (a box left empty is refused).
    if (!razao.isEmptyOrNull() && razao.toString() != QString(kProvisorio)) {
        for (const auto& [c, col] :
             {std::pair{txtqfuncnadmns, "QFUNCNADMNS"}, std::pair{txtqfuncnprodt, "QFUNCNPRODT"}})
            if (!f(col).isEmptyOrNull()) c->setText(texto(f(col)));
        const QString inicio = hora(f("HINICIPRODT"));
        // The zeros in front complete a time stored without its leading zero: "7:30:00" becomes
        // "07:30:00". A full one comes out unchanged, as only the last eight characters are kept.
        if (!inicio.isEmpty()) mskhInicProdc->typeIntoMask(rt::Right(QStringLiteral("00:00:00") + inicio, 8));
        QString fim = hora(f("HTERMNPRODT"));
        // Undoes what horaGravada does to the end of the day, so that 24:00 comes back as it was
        // typed.
        if (fim == QLatin1String("23:59:59")) fim = QStringLiteral("24:00:00");
        if (!fim.isEmpty()) mskhFimProdc->typeIntoMask(rt::Right(QStringLiteral("00:00:00") + fim, 8));
    }
    if (definido(f("NPRODTMES"))) txtnprodtmes->setText(texto(f("NPRODTMES")));
    if (definido(f("NPRODTDIA"))) txtnprodtdia->setText(texto(f("NPRODTDIA")));
    txtProdcSznl->setText(texto(f("DPRODCSAZNL")));
    if (regras_cadastro::Producao_Sazonal(f("DPRODCSAZNL"))) {
        chkSaznl[0]->setValue(ui::vbChecked);
        chkSaznl[1]->setValue(ui::vbUnchecked);
    } else {
        chkSaznl[1]->setValue(ui::vbChecked);
        chkSaznl[0]->setValue(ui::vbUnchecked);
    }

    // Responsible person and contact
    txtdrespn->setText(texto(f("DRESPN")));
    // A stored 0 shows "00"; nothing stored shows nothing.
    txtnDDDResps->setText(f("NDDDRESPN").isEmptyOrNull() ? QString() : rt::Format(f("NDDDRESPN"), QStringLiteral("00")));
    if (!f("NTELFNRESPN").isEmptyOrNull()) txtntelfnResps->typeIntoMask(texto(f("NTELFNRESPN")));
    txtdcontt->setText(texto(f("DCONTT")));
    txtnDDDContt->setText(f("NDDDCONTT").isEmptyOrNull() ? QString() : rt::Format(f("NDDDCONTT"), QStringLiteral("00")));
    if (!f("NTELFNCONTT").isEmptyOrNull()) txtnTelfnContt->typeIntoMask(texto(f("NTELFNCONTT")));
    txtdemailcontt->setText(texto(f("DEMAILCONTT")));
    if (definido(f("VCUSTO"))) txtvcusto->setText(texto(f("VCUSTO")));

    // Names of the municipality, basin and water-resource unit
    const Value municipio = f("NMUNCP");
    {
        // Under the provisional key the name is cleared even when the table has one for its
        // number. The empty box is what tells linhaDaJanela that no municipality has been chosen
        // yet.
        dao::Recordset m = gBanco->OpenRecordset(QStringLiteral("SELECT DMUNCP FROM MUNCP WHERE NMUNCP=?"), {municipio},
                                                 dao::dbOpenSnapshot);
        if (!m.EOF_()) txtdmuncp->setText(texto(m.Fields(0)));
        if (mProvisorio) txtdmuncp->setText(QString());
    }
    if (!f("NBACIA").isEmptyOrNull()) {
        dao::Recordset b = gBanco->OpenRecordset(QStringLiteral("SELECT DBACIA FROM BACIA WHERE NBACIA = ?"),
                                                 {f("NBACIA")}, dao::dbOpenSnapshot);
        if (!b.EOF_()) txtdBacia->setText(texto(b.Fields(0)));
    }
    if (!f("NUGRHI").isEmptyOrNull()) {
        dao::Recordset u = gBanco->OpenRecordset(QStringLiteral("SELECT DUGRHI FROM UGRHI WHERE NUGRHI = ?"),
                                                 {f("NUGRHI")}, dao::dbOpenSnapshot);
        if (!u.EOF_()) txtdUGRHI->setText(texto(u.Fields(0)));
    }

    // Telephones right-aligned
    for (ui::MaskEdBox* m : {txtntelfnemprs, txtnfax, txtntelfnResps, txtnTelfnContt}) {
        // Numbers shorter than eight digits are filled with the mask's blank from the left:
        // 1234567 shows as _123-4567. The mask filled them from the left edge, so the text is laid
        // out again here. alinharTelefone gives the same form when a field is left, so that an
        // untouched telephone compares equal.
        const QString d = m->ClipText();
        const QString t = QString(8 - d.size(), QLatin1Char('_')) + d;
        m->setText(t.left(4) + QStringLiteral("-") + t.mid(4));
    }

    // Sewage disposal
    {
        // The first sanitary-sewage discharge, as every reader takes it, with its disposal's name
        // (its code where the dictionary lacks it): the public sewer, or another disposal chosen in
        // the list, which shows a disposal it does not offer as it is stored.
        dao::Recordset esgoto = derivados::Esgotos(*gBanco, gNmuncp, gNseqnc);
        const Value codigo = esgoto.EOF_() ? Value::null() : esgoto.Fields(QStringLiteral("NDISPSFINAL"));
        if (!codigo.isEmptyOrNull() && rt::IsNumeric(codigo)) {
            // Set before the buttons, so that the stored code is kept even when the list does not
            // offer that disposal. The save takes the code from here and not from the list.
            tmpDisps->setText(texto(codigo));
            if (rt::CDbl(codigo) == regras_cadastro::kRedePublica) {
                optEsgtoPublc->setValue(true);
            } else {
                optEsgtoOutro->setValue(true);
                dao::Recordset d = gBanco->OpenRecordset(
                    QStringLiteral("SELECT DDISPSFINAL from DICNRDISPSFINAL where NDISPSFINAL=?"), {codigo},
                    dao::dbOpenSnapshot);
                Mostrar_Guardado(cboOutraDisps, d.EOF_() ? texto(codigo) : texto(d.Fields(0)),
                                 qint64(rt::CDbl(codigo)));
            }
        }
    }

    // Activity code and the cost panel
    const QString atividade = rt::Right(QStringLiteral("00") + txtcibge->Text(), 10);
    gCcnae = Value(rt::Left(atividade, 7));
    // The cost panel is shown only for an activity whose answer is Exibido. The answer for an
    // activity not in the table also brings up a message.
    const regras_cadastro::Custo custo = regras_cadastro::Quadro_Do_Custo(*gBanco, f("CIBGE"));
    Frame1->setVisible(custo == regras_cadastro::Custo::Exibido);
    if (custo == regras_cadastro::Custo::NaoCadastrada) {
        ui::MsgBox(QStringLiteral("Código da Atividade ") + gCcnae.toString() + QStringLiteral(" Não Cadastrado"));
        ui::setMousePointer(ui::vbDefault);
        return;
    }

    // A box without a stored CNPJ is laid out from its bare content, so that a mask already
    // applied by the window that opened this one is not laid into the mask again.
    if (f("CCGC").isEmptyOrNull()) txtcCnpj->setText(rt::Trim(Remover_Mascara(txtcCnpj->Text(), kMascaraCnpj)));
    Aplicar_Mascara(txtcCnpj);
    rs.Close();
    // Last, because the snapshot must hold the texts in their final form, with the CNPJ masked and
    // the telephones aligned. Taken earlier, the next fAlterou would find differences nobody had
    // typed.
    Guardar_Cadastro();
}

// ---------------------------------------------------------------- change tracking

QString frmVTQCadast::cadastroEmpresa() const {
    // Joins the company's boxes into one text to compare with the snapshot. The area code goes in
    // as a number, so a different way of writing it is no change: "05" and "5" compare equal, and
    // so do an empty box and "00". A new company field must be added here, or editing it would not
    // enable Ok.
    const auto ddd = [](const ui::TextBox* t) { return rt::Str(Value(numero(t->Text()))); };
    return txtnMuncp->Text() + txtnSeqnc->Text() + txtdRazaoSocil->Text() + txtdLogrd->Text() + txtnlogrd->Text() +
           txtdlogrdcompm->Text() + txtdbairr->Text() + txtccep->Text() + ddd(txtndddemprs) + txtntelfnemprs->Text() +
           txtnfax->Text() + txtdemail->Text() + txtcCnpj->Text() + txtnBacia->Text() + txtnUGRHI->Text() +
           txtdativd->Text() + txtqUTMN->Text() + txtqUTME->Text() + txtqAlttd->Text() + cmbIFuso->Text() +
           cmbDDatum->Text() + txtProdcSznl->Text() + QString::number(chkSaznl[0]->Value()) +
           QString::number(chkSaznl[1]->Value());
}

QString frmVTQCadast::cadastroInventario() const {
    // An empty area stands as a blank, so that moving a value from one area box to the next
    // changes the text: 5 then empty gives "5 ", empty then 5 gives " 5". The sewage answer is
    // part of this text too, through both option buttons and the list.
    const auto area = [](const ui::TextBox* t) { return t->Text().isEmpty() ? QStringLiteral(" ") : t->Text(); };
    return txtqareaterrn->Text() + area(txtqareaconst) + area(txtqareaarlivre) + area(txtqareaequpm) +
           area(txtqarealavra) + txtqfuncnadmns->Text() + txtqfuncnprodt->Text() + mskhInicProdc->Text() +
           mskhFimProdc->Text() + txtnprodtmes->Text() + txtnprodtdia->Text() + txtProdcSznl->Text() +
           txtdrespn->Text() + rt::Str(Value(numero(txtnDDDResps->Text()))) + txtntelfnResps->Text() +
           txtdcontt->Text() + txtnDDDContt->Text() + txtnTelfnContt->Text() + txtdemailcontt->Text() +
           estado(optEsgtoOutro->Value()) + estado(optEsgtoPublc->Value()) + rt::Trim(cboOutraDisps->Text()) +
           txtvcusto->Text();
}

void frmVTQCadast::legendaFechar() {
    // Under the provisional key the close button leads back to the chooser: what would be entered
    // in the sections would stay behind when the memorial takes its key.
    cmdfechar->setCaption(txtdRazaoSocil->Text().isEmpty() || mProvisorio ? kFechar : kContinuar);
}

QList<QLineEdit*> frmVTQCadast::camposComRegra() const {
    // These are the fields whose check the constructor wraps in regra, and the two must be kept in
    // step. A field missing here has no loaded text to compare with, so its rule would also run on
    // an untouched stored value and could hold the user in it.
    return {txtndddemprs,    txtntelfnemprs, txtnfax,        txtqareaterrn,  txtqareaconst,
            txtqareaarlivre, txtqareaequpm,  txtqarealavra,  mskhInicProdc,  mskhFimProdc,
            txtnprodtmes,    txtnprodtdia,   txtqfuncnadmns, txtqfuncnprodt, txtnDDDResps,
            txtntelfnResps,  txtnDDDContt,   txtnTelfnContt, txtvcusto};
}

// Makes the present contents the point of comparison for the rules and for fAlterou. The snapshots
// must be stored before the last step, which may call fAlterou and would otherwise compare with
// the values of an earlier load.
void frmVTQCadast::Guardar_Cadastro() {
    Trap trap;
    trap([&] {
        mCarregados.clear();
        for (QLineEdit* campo : camposComRegra())
            mCarregados.insert(campo, campo->text());
    });
    trap([&] { gCadastroEmprs = cadastroEmpresa(); });
    trap([&] { gCadastroInvnt = cadastroInventario(); });
    trap([&] { legendaFechar(); });
    trap([&] {
        // The provisional memorial is not asked. For another, sewage figures that no longer agree
        // with what would be derived count as a change of their own, so Ok is enabled although no
        // box was touched and the user can save to bring them up to date.
        mEsgotoDesatualizado = !provisorio() && derivados::Esgoto_Desatualizado(gNmuncp, gNseqnc);
        if (mEsgotoDesatualizado) fAlterou();
    });
}

void frmVTQCadast::fAlterou() {
    Trap trap;
    trap([&] {
        // The present texts are kept in members because cmkOk_Click compares them again after
        // calling this method.
        mCadastroEmprs = cadastroEmpresa();
        mCadastroInvnt = cadastroInventario();
    });
    trap([&] {
        // Ok and Cancelar go with a change, the close button with none. So a changed window can be
        // left by these buttons only through saving or cancelling, and no typed value is dropped
        // by closing.
        const bool alterado =
            mCadastroEmprs != gCadastroEmprs || mCadastroInvnt != gCadastroInvnt || mEsgotoDesatualizado;
        cmkOk->setEnabled(alterado);
        cmdCancelar->setEnabled(alterado);
        cmdfechar->setEnabled(!alterado);
    });
    trap([&] { legendaFechar(); });
}

// ---------------------------------------------------------------- save-time check

// The control a declaration names: its own, or for a rule of the row that names none, the box of
// its column.
QWidget* frmVTQCadast::controleDe(const caixas::Caixa& c) const {
    // Searches for a named control only when the rule gives none of its own: the first declaration
    // for the same table and column that has a control lends its name. The result is null when
    // nothing matches, and callers must allow for that. The season pair is answered by its first
    // box, as both share a name.
    QString nome = QString::fromLatin1(c.controle);
    if (nome.isEmpty())
        for (const caixas::Caixa& d : caixas::Caixas_Cadastro())
            if (*d.controle && qstrcmp(d.tabela, c.tabela) == 0 && qstrcmp(d.coluna, c.coluna) == 0) {
                nome = QString::fromLatin1(d.controle);
                break;
            }
    if (nome == QLatin1String("chkSaznl")) return chkSaznl[0];
    return nome.isEmpty() ? nullptr : findChild<QWidget*>(nome);
}

QString frmVTQCadast::textoDeclarado(const caixas::Caixa& c) const {
    // Gives what a declaration judges: the value as the save would see it, without display
    // characters. The special cases come before the general ones below, because txtcCnpj is also a
    // text box and would otherwise be returned with its mask.
    QWidget* w = controleDe(c);
    if (w == chkSaznl[0])
        return chkSaznl[0]->Value() == ui::vbChecked   ? QStringLiteral("Sim")
               : chkSaznl[1]->Value() == ui::vbChecked ? QStringLiteral("Não")
                                                       : QString();
    // The public button stands for the whole sewage question. The answer is the public sewer's
    // code, or the code behind the entry chosen in the list, or an empty text when "não" is marked
    // with nothing chosen or neither button is marked.
    if (w == optEsgtoPublc) {
        if (optEsgtoPublc->Value()) return QString::number(regras_cadastro::kRedePublica);
        const int i = cboOutraDisps->ListIndex();
        return optEsgtoOutro->Value() && i >= 0 ? QString::number(cboOutraDisps->ItemData(i)) : QString();
    }
    if (w == txtcCnpj) {
        // Its digits, without the display mask's literals and blanks.
        QString d = txtcCnpj->Text();
        d.remove(QRegularExpression(QStringLiteral("[./\\-\\s]")));
        return d;
    }
    if (auto* m = qobject_cast<ui::MaskEdBox*>(w)) {
        const QString d = m->ClipText();
        // The CEP's mask holds no number until its eight digits are typed.
        if (m == txtccep) return d.size() == 8 ? d : QString();
        // The hours keep their colon, as they are judged in the form shown; the telephones below
        // are judged on their digits alone. An hour with no digit typed counts as empty, not as a
        // mask of blanks.
        if (m == mskhInicProdc || m == mskhFimProdc) return d.isEmpty() ? QString() : m->Text();
        return d;
    }
    // For a control of any other kind, or for none, the answer is an empty text.
    if (auto* cb = qobject_cast<ui::ComboBox*>(w)) return cb->Text();
    if (auto* t = qobject_cast<ui::TextBox*>(w)) return t->Text();
    return QString();
}

// Gives the rules a row made of the window's present contents, so they can be judged before
// anything is stored. The function returned refers to this window and reads the boxes at each
// call, so it must not be kept longer than the window lives.
caixas::Campo frmVTQCadast::linhaDaJanela() const {
    return [this](const char* coluna) -> Value {
        // Column names are compared without regard to case.
        const auto e = [coluna](const char* nome) { return qstricmp(coluna, nome) == 0; };
        if (e(regras_cadastro::kLinhaDaJanela)) return Value(true);
        if (e("DOBJTO")) return gDobjto;
        if (e("NPROCS")) return Value(qint64(kEsgoto));
        // An unreadable number is given as Null rather than as 0, so that a rule does not take it
        // for a value.
        const auto numeroOuNulo = [](const QString& t) {
            const std::optional<double> n = Numero_Decimal(t);
            return n ? Value(*n) : Value::null();
        };
        if (e("CIBGE")) return numeroOuNulo(txtcibge->Text());
        // The municipality chosen; none while its box is empty.
        if (e("NMUNCP")) return vazio(txtdmuncp->Text()) ? Value::null() : numeroOuNulo(txtnMuncp->Text());
        // The period as ticked: none under "Não", at least a blank under "Sim".
        if (e("DPRODCSAZNL")) {
            // The period follows the tick and not the box. The blank under "Sim" keeps a season
            // that is ticked but not described apart from one that is not ticked.
            if (chkSaznl[0]->Value() != ui::vbChecked) return Value::null();
            return Value(txtProdcSznl->Text().isEmpty() ? QStringLiteral(" ") : txtProdcSznl->Text());
        }
        for (const caixas::Caixa& c : caixas::Caixas_Cadastro()) {
            // The first declaration of this column that has a control gives the answer; the table
            // is not compared. Columns that need more than a box's text are therefore answered
            // above this loop.
            if (!*c.controle || !e(c.coluna)) continue;
            const QString t = textoDeclarado(c);
            if (Texto_Em_Branco(t)) return Value::null();
            // Numbers are handed over as numbers, so "12,5" reaches the rule as 12.5. A text that
            // cannot be read as a number goes on as text, for the rule to refuse.
            if (c.tipo == caixas::Tipo::Numero)
                if (const auto n = Numero_Decimal(t)) return Value(*n);
            return Value(t);
        }
        // A column this window does not have gives an empty value, different from the Null given
        // for a box left blank.
        return Value();
    };
}

void frmVTQCadast::Consistir_Dados() {
    Trap trap;
    // The window's declarations, in its order: the first that refuses what the window is about to
    // store says so and takes the focus.
    std::optional<caixas::Recusada> recusa;
    trap([&] {
        static const QList<const caixas::Caixa*> declaradas = [] {
            QList<const caixas::Caixa*> l;
            for (const caixas::Caixa& c : caixas::Caixas_Cadastro())
                l << &c;
            return l;
        }();
        recusa = caixas::Primeira_Recusa(
            declaradas, [this](const caixas::Caixa& c) { return textoDeclarado(c); }, linhaDaJanela());
    });
    // gValidacaoOk was set to false by cmkOk_Click, so every return before the last step keeps the
    // save from going on.
    if (trap.stopped()) return;
    if (recusa) {
        trap([&] {
            // In the box the refusal's declaration gives it (a box's range is told for information;
            // its other refusals stop).
            ui::MsgBox(recusa->mensagem, recusa->icone, recusa->tituloDoPrograma ? QString() : kTitulo);
        });
        trap([&] {
            QWidget* foco = controleDe(*recusa->caixa);
            // A hidden or disabled control cannot take the focus, as with the cost box when its
            // panel is not shown. isVisibleTo and isEnabledTo judge it relative to this window, so
            // the window's own state does not enter into it.
            if (foco && foco->isVisibleTo(this) && foco->isEnabledTo(this)) foco->setFocus();
        });
        return;
    }
    trap([&] {
        // What the save derives: the CNPJ's fourteen digits (or none), the hours as shown.
        const QString cnpj = textoDeclarado(*caixas::Da_Coluna(QStringLiteral("EMPRS"), QStringLiteral("CCGC")));
        // Zeros are added on the left up to fourteen digits: 1234567890123 becomes 01234567890123.
        // The word null stands for no CNPJ, and both company writers test for exactly that text.
        gCcgcSql = cnpj.isEmpty() ? QStringLiteral("null") : cnpj.rightJustified(14, QLatin1Char('0'));
        gHoraInicio = mskhInicProdc->Text();
        gHoraTermino = mskhFimProdc->Text();
        gValidacaoOk = true;
        // The key now takes the municipality shown in the window, which is why cmkOk_Click notes
        // the old key before it calls this check.
        gNmuncp = qint32(rt::CLng(Value(txtnMuncp->Text())));
        gDrazaosocil = Value(txtdRazaoSocil->Text());
    });
}

// ---------------------------------------------------------------- records

void frmVTQCadast::Incluir_Empresa() {
    // Writes the company under its new key. NRCQA has no box here, so it is copied by a subquery
    // from the provisional row, which must still exist when this runs. The name comes from
    // gDrazaosocil, set by Consistir_Dados. ACADST receives today's date, which abrirSeguinte
    // later reads as the memorial's information date. The values must stay in the order of the
    // column list, as they are bound by position.
    const auto telefone = [](const ui::MaskEdBox* m) { return inteiroOuNulo(m->ClipText()); };
    const auto provisoria = QStringLiteral("(SELECT %1 FROM EMPRS WHERE NMUNCP=100 AND NSEQNC=0)");
    umaLinha(QStringLiteral("INSERT INTO EMPRS (NMUNCP,NSEQNC,DRAZAOSOCIL,DLOGRD,NLOGRD, DLOGRDCOMPM,DBAIRR,CCEP,"
                            "NDDD,NTELFN,NTELEX,CCGC, NBACIA,NUGRHI,CIBGE, DATIVD, ACADST, QUTMN, QUTME,QALTTD, "
                            "IFUSO, DDATUM, SMICROEMPRS,DEMAIL,NRCQA) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                            "?,?,?,?,") +
                 provisoria.arg(QStringLiteral("NRCQA")) + QStringLiteral(")"),
             {chave(gNmuncp), Value(gNseqnc), Value(semProvisorio(gDrazaosocil.toString())),
              Value(semProvisorio(txtdLogrd->Text())), inteiroOuNulo(txtnlogrd->Text()),
              opcional(txtdlogrdcompm), opcional(txtdbairr),
              inteiroOuNulo(txtccep->ClipText()), inteiroOuNulo(txtndddemprs->Text()), telefone(txtntelfnemprs),
              telefone(txtnfax),
              gCcgcSql == QLatin1String("null") ? Value::null() : Value(double(numero(Tirar_Espacos(Value(gCcgcSql))))),
              inteiroOuNulo(txtnBacia->Text()), inteiroOuNulo(txtnUGRHI->Text()), Value(double(numero(txtcibge->Text()))),
              Value(rt::Trim(txtdativd->Text())), Value(rt::Date()), inteiroOuZero(txtqUTMN->Text()),
              inteiroOuZero(txtqUTME->Text()), inteiroOuZero(txtqAlttd->Text()), inteiroOuZero(cmbIFuso->Text()),
              cmbDDatum->Text().isEmpty() ? Value::null() : Value(cmbDDatum->Text()),
              Value(chkMEEPP->Value() != ui::vbUnchecked ? QStringLiteral("S") : QStringLiteral("N")),
              Texto_Opcional(txtdemail->Text())});
}

void frmVTQCadast::Incluir_EmprsInvnt() {
    const auto provisoria = QStringLiteral("(SELECT %1 FROM EMPRSINVNT WHERE NMUNCP=100 AND NSEQNC=0)");
    // These four columns are not shown in the window. Each is taken over from the provisional
    // inventory row, so this insert too has to come before that row is deleted.
    QStringList herdadas;
    for (const char* c : {"CCLASFKESTRO", "SINVNTAR", "SINVNTAGUA", "SINVNTRESDU"})
        herdadas << provisoria.arg(QLatin1String(c));
    umaLinha(QStringLiteral("INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC,  QAREATERRN, QAREACONST, QAREAARLIVRE,"
                            "QAREAEQUPMNOVO,QAREALAVRA,QFUNCNADMNS,QFUNCNPRODT,HINICIPRODT,HTERMNPRODT,NPRODTMES,"
                            "NPRODTDIA,DPRODCSAZNL,DRESPN,NDDDRESPN,NTELFNRESPN,DCONTT,NDDDCONTT,NTELFNCONTT, "
                            "DEMAILCONTT,VCUSTO,AINFRM,CCLASFKESTRO,SINVNTAR,SINVNTAGUA,SINVNTRESDU) "
                            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,") +
                 herdadas.join(QLatin1Char(',')) + QStringLiteral(")"),
             {chave(gNmuncp), Value(gNseqnc), decimal(txtqareaterrn->Text()), decimal(txtqareaconst->Text()),
              decimal(txtqareaarlivre->Text()), decimal(txtqareaequpm->Text()), decimal(txtqarealavra->Text()),
              inteiroOuZero(txtqfuncnadmns->Text()), inteiroOuZero(txtqfuncnprodt->Text()),
              horaGravada(gHoraInicio, false), horaGravada(gHoraTermino, true), inteiroOuZero(txtnprodtmes->Text()),
              inteiroOuZero(txtnprodtdia->Text()), opcional(txtProdcSznl), Value(rt::Trim(txtdrespn->Text())),
              inteiroOuNulo(txtnDDDResps->Text()), inteiroOuNulo(txtntelfnResps->ClipText()),
              Value(rt::Trim(txtdcontt->Text())), inteiroOuNulo(txtnDDDContt->Text()),
              inteiroOuNulo(txtnTelfnContt->ClipText()),
              Texto_Opcional(txtdemailcontt->Text()),
              Value::currency(decimal(txtvcusto->Text()).toDouble()), Value(rt::Date())});
}

void frmVTQCadast::Alterar_Empresa() {
    // The registration date, the activity code, SMICROEMPRS and NRCQA are not in this statement
    // and keep their stored values. The row is found by the number in txtnMuncp, which
    // Consistir_Dados has just made equal to gNmuncp.
    umaLinha(QStringLiteral("UPDATE EMPRS SET  DRAZAOSOCIL = ?, DLOGRD = ?, NLOGRD = ?, DLOGRDCOMPM = ?, DBAIRR = ?, "
                            "CCEP = ?, NDDD = ?, NTELFN = ?, NTELEX = ?, CCGC = ?, NBACIA = ?, NUGRHI = ?, "
                            "DATIVD = ?, QUTMN = ?, QUTME = ?, QALTTD = ?, IFUSO = ?, DDATUM = ?, DEMAIL = ? "
                            "WHERE NMUNCP = ? AND NSEQNC = ?"),
             {Value(semProvisorio(txtdRazaoSocil->Text())), Value(semProvisorio(txtdLogrd->Text())),
              inteiroOuNulo(txtnlogrd->Text()), opcional(txtdlogrdcompm),
              opcional(txtdbairr), inteiroOuNulo(txtccep->ClipText()),
              inteiroOuNulo(txtndddemprs->Text()), inteiroOuNulo(txtntelfnemprs->ClipText()),
              inteiroOuNulo(txtnfax->ClipText()),
              gCcgcSql == QLatin1String("null") ? Value::null() : Value(double(numero(Tirar_Espacos(Value(gCcgcSql))))),
              inteiroOuNulo(txtnBacia->Text()), inteiroOuNulo(txtnUGRHI->Text()), Value(rt::Trim(txtdativd->Text())),
              inteiroOuZero(txtqUTMN->Text()), inteiroOuZero(txtqUTME->Text()), inteiroOuZero(txtqAlttd->Text()),
              inteiroOuZero(cmbIFuso->Text()), cmbDDatum->Text().isEmpty() ? Value::null() : Value(cmbDDatum->Text()),
              Texto_Opcional(txtdemail->Text()),
              Value(rt::CLng(Value(txtnMuncp->Text()))), Value(gNseqnc)});
    // The first answer of the questionnaire is derived from the staff, both sectors together: 40
    // people give false, 41 give true. Incluir_EmprsQuest applies the same limit to a new
    // memorial, so a change of it belongs in both.
    const double funcionarios = numero(txtqfuncnadmns->Text()) + numero(txtqfuncnprodt->Text());
    Executar(QStringLiteral("UPDATE EMPRSQUEST set SQUEST01=? where NMUNCP=? AND NSEQNC=?"),
             {Value(funcionarios > 40), chave(gNmuncp), Value(gNseqnc)});
}

void frmVTQCadast::Alterar_EmprsInvnt() {
    // The hours are taken from the globals set by the check, not from the boxes, so the save
    // stores exactly what was judged. AINFRM and the four columns taken over at the insert are
    // left as stored.
    umaLinha(QStringLiteral("UPDATE EMPRSINVNT SET QAREATERRN = ?,QAREACONST = ?,QAREAARLIVRE = ?,QAREAEQUPMNOVO = ?,"
                            "QAREALAVRA = ?,QFUNCNADMNS = ?,QFUNCNPRODT = ?,HINICIPRODT = ?,HTERMNPRODT = ?,"
                            "NPRODTMES = ?,NPRODTDIA = ?,DPRODCSAZNL = ?,DRESPN = ?,NDDDRESPN = ?,NTELFNRESPN = ?,"
                            "DCONTT = ?,NDDDCONTT = ?,NTELFNCONTT = ?,DEMAILCONTT = ?,VCUSTO = ? "
                            "WHERE NMUNCP = ? AND NSEQNC = ?"),
             {decimal(txtqareaterrn->Text()), decimal(txtqareaconst->Text()), decimal(txtqareaarlivre->Text()),
              decimal(txtqareaequpm->Text()), decimal(txtqarealavra->Text()), inteiroOuZero(txtqfuncnadmns->Text()),
              inteiroOuZero(txtqfuncnprodt->Text()), horaGravada(gHoraInicio, false), horaGravada(gHoraTermino, true),
              inteiroOuZero(txtnprodtmes->Text()), inteiroOuZero(txtnprodtdia->Text()),
              opcional(txtProdcSznl),
              Value(rt::Trim(txtdrespn->Text())),
              inteiroOuNulo(txtnDDDResps->Text()), inteiroOuNulo(txtntelfnResps->ClipText()),
              Value(rt::Trim(txtdcontt->Text())), inteiroOuNulo(txtnDDDContt->Text()),
              inteiroOuNulo(txtnTelfnContt->ClipText()),
              Texto_Opcional(txtdemailcontt->Text()),
              Value::currency(decimal(txtvcusto->Text()).toDouble()), chave(gNmuncp), Value(gNseqnc)});
}

void frmVTQCadast::Incluir_EmprsQuest() {
    // Makes the names squest02 to squest20, padded to two digits, for the nineteen answers copied
    // unchanged. squest01 is left out because it is computed from the staff. The same joined list
    // serves as the target and as the source columns, so the two cannot get out of order.
    QStringList respostas;
    for (int i = 2; i <= 20; ++i)
        respostas << QStringLiteral("squest%1").arg(i, 2, 10, QLatin1Char('0'));
    const QString outras = respostas.join(QStringLiteral(", "));
    const double funcionarios = numero(txtqfuncnadmns->Text()) + numero(txtqfuncnprodt->Text());
    // The new row is selected from the provisional one, with the key, the date and the first
    // answer put in its place. If that row did not exist nothing would be inserted, and umaLinha
    // turns that into a refusal of the whole save.
    umaLinha(QStringLiteral("insert into emprsquest (NMUNCP, NSEQNC, aINFRM, IPOTNCPOLDR, DOBJTO, NESTBLNOVO,"
                            "nedifcexist, namplc, nrefrmmodfc, nequpmnovo, nsitca, smicroepp, sendrcaltrd, squest01, ") +
                 outras +
                 QStringLiteral(", isitca) select ?, ?, ?, ipotncpoldr, dobjto, nestblnovo, nedifcexist, namplc, "
                                "nrefrmmodfc, nequpmnovo, nsitca, smicroepp, sendrcaltrd, ?, ") +
                 outras + QStringLiteral(", isitca from emprsquest where nmuncp=100 and nseqnc=0"),
             {chave(gNmuncp), Value(gNseqnc), Value(rt::Date()), Value(funcionarios > 40)});
}

// ---------------------------------------------------------------- sanitary-sewage discharge

namespace {
// The staff of both sectors, read from the boxes. An empty box counts as 0.
double funcionariosDe(const frmVTQCadast* w) {
    return numero(w->txtqfuncnprodt->Text()) + numero(w->txtqfuncnadmns->Text());
}
Value disposicao(const ui::TextBox* tmp) {
    // Null when no disposal was answered.
    return inteiroOuNulo(tmp->Text());
}
} // namespace

// Creates the sanitary-sewage row for a memorial that has none. The flow comes from the staff and
// the disposal from tmpDisps; releases, recirculation and the Q7,10 pair start at 0.
void frmVTQCadast::Incluir_Despejo() {
    // The discharged flow is derived by the save (Derivar_Memorial), in the same transaction.
    Executar(QStringLiteral("INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, DDESPJ, QVAZAO, IMETDOVAZAO, "
                            " NPERDCLANCMDIA, QDESCT, QDESCTHORA, NDISPSFINAL, DDISPSFINALCOMPM, QQ710, QEXPNTQ710,  "
                            "QVAZAORECRC, QVAZAOLANCM) Values (?,?,?,999901,1,NULL,?,'E',0,0,0,?,NULL,0,0,0,0)"),
             {chave(gNmuncp), Value(gNseqnc), Value(rt::Date()), Value(Vazao_Esgoto(funcionariosDe(this))),
              disposicao(tmpDisps)});
}

void frmVTQCadast::Alterar_Despejo() {
    // The staff's sewage flow and the disposal answered; the discharged flow, the loads and the
    // balance's sanitary lines are derived again from them by the save (Derivar_Memorial), the
    // discontinuous releases and the recirculation the user gave the discharge kept.
    // The complement and the Q7,10 pair go with the disposal: a disposal that takes none clears
    // them; one that takes them keeps those stored.
    const Value d = disposicao(tmpDisps);
    // A disposal not answered is judged as code 0. The two flags are bound as 1 or 0 and tested
    // inside the statement, so that the row itself supplies the values to keep and they need not
    // be read first. q710 is bound twice, once for the value and once for its exponent.
    const double codigo = d.isNull() ? 0 : d.toDouble();
    const Value complemento(qint64(regras_despejo::Disposicao_Com_Complemento(codigo)));
    const Value q710(qint64(regras_despejo::Disposicao_Com_Q710(codigo)));
    Executar(QStringLiteral("UPDATE AGUA SET QVAZAO=?,NDISPSFINAL = ?, "
                            "DDISPSFINALCOMPM = CASE WHEN ? = 1 THEN DDISPSFINALCOMPM ELSE NULL END, "
                            "QQ710 = CASE WHEN ? = 1 THEN QQ710 ELSE 0 END, "
                            "QEXPNTQ710 = CASE WHEN ? = 1 THEN QEXPNTQ710 ELSE 0 END "
                            "where NMUNCP = ? and NSEQNC = ? and nprocs = 999901 "),
             {Value(Vazao_Esgoto(funcionariosDe(this))), d, complemento, q710, q710, chave(gNmuncp),
              Value(gNseqnc)});
}

// ---------------------------------------------------------------- buttons

void frmVTQCadast::cmkOk_Click() {
    Trap trap;
    // The check overwrites gNmuncp and the save may assign a new gNseqnc, so the key is noted
    // first. When the sewage check refuses or the save fails, it is put back and the globals point
    // again at the rows that exist.
    const qint32 municipioAntes = gNmuncp;
    const double sequenciaAntes = gNseqnc;
    trap([&] {
        ui::setMousePointer(ui::vbHourglass);
        gValidacaoOk = false;
        Consistir_Dados();
    });
    // The flag was cleared just before the check, so an answer left over from an earlier click
    // cannot let this save through.
    if (trap.stopped() || !gValidacaoOk) {
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    gImatriprimaprodt = QStringLiteral("M");
    const QString modo = gModoMemorial.toString();
    // Only these two modes write anything. In any other the click ends here without a message.
    const bool inclusao = modo == QLatin1String("Incluir");
    if (!inclusao && modo != QLatin1String("Alterar")) {
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    bool novaChave;
    if (inclusao) {
        // A new key is needed in two cases: when including, as long as the sequence number is
        // still 0, and when altering, if the municipality was chosen while the memorial had the
        // provisional number 100. Otherwise the rows exist under the present key and are updated.
        novaChave = gNseqnc == 0;
    } else {
        // Compares once more with the boxes as they are now, rather than trusting the last
        // comparison made when a field was left. Without a difference there is nothing to confirm
        // or write, unless the sewage figures are out of date.
        fAlterou();
        if (mCadastroEmprs == gCadastroEmprs && mCadastroInvnt == gCadastroInvnt && !mEsgotoDesatualizado) {
            ui::setMousePointer(ui::vbDefault);
            return;
        }
        if (ui::MsgBox(QStringLiteral("Confirma Alterações?"), ui::vbYesNo + ui::vbQuestion, kTitulo) != ui::vbYes) {
            ui::setMousePointer(ui::vbDefault);
            return;
        }
        novaChave = mNmuncpProvisorio == 100;
    }

    // The sewage flow the staff gives is derived into the discharge's window: a value that window
    // refuses is never stored; the save names the row and the box to change first, and writes nothing.
    if (!inclusao && !novaChave) {
        std::optional<QString> recusa;
        // A trap of its own, so that stopped() speaks of this check alone. An error here counts
        // like a refusal: the save does not start.
        Trap conferir;
        conferir([&] { recusa = derivados::Recusa_Do_Esgoto(gNmuncp, gNseqnc, funcionariosDe(this)); });
        if (conferir.stopped() || recusa) {
            if (recusa) ui::MsgBox(*recusa, ui::vbCritical, kTitulo);
            gNmuncp = municipioAntes;
            gNseqnc = sequenciaAntes;
            ui::setMousePointer(ui::vbDefault);
            return;
        }
    }

    // The status the save leaves is judged on the rows just written, in the save's transaction
    // (Gravar_Memorial): an exported memorial whose company or inventory data changed goes back
    // among those to export.
    const bool gravado = Gravar_Memorial(
        gNmuncp, gNseqnc,
        [&] {
            // The next sequence number is found inside the transaction. When including, only
            // numbers below 15 are looked at: none stored gives 1, a highest of 13 gives 14, and a
            // highest of 14 refuses the save with the message. When altering there is no such
            // limit and the number after the highest is taken.
            if (novaChave) {
                dao::Recordset rs = gBanco->OpenRecordset(
                    inclusao ? QStringLiteral("SELECT MAX(NSEQNC) FROM EMPRS WHERE NMUNCP=? and NSEQNC<15")
                             : QStringLiteral("Select max(EMPRS.NSEQNC) as Seqnc  from EMPRS where nmuncp=?"),
                    {chave(gNmuncp)}, dao::dbOpenSnapshot);
                const Value maior = rs.Fields(0);
                rs.Close();
                if (maior.isEmptyOrNull()) {
                    gNseqnc = 1;
                } else if (!inclusao || maior.toDouble() < 14) {
                    gNseqnc = maior.toDouble() + 1;
                } else {
                    Recusar_Gravacao(
                        QStringLiteral("Não é possível cadastrar mais novos empreendimentos para este município"));
                }
                // The three inserts copy columns from the provisional rows, so those rows are
                // deleted only afterwards. Being in the same transaction, the copy and the removal
                // take effect together or not at all.
                Incluir_Empresa();
                Incluir_EmprsInvnt();
                Incluir_EmprsQuest();
                for (const char* t : {"EMPRS", "EMPRSINVNT", "EMPRSQUEST"})
                    Executar(QStringLiteral("DELETE FROM %1 where nmuncp=100 and nseqnc=0").arg(QLatin1String(t)));
            } else {
                Alterar_Empresa();
                Alterar_EmprsInvnt();
            }
            // Asked after the key is settled, as a new memorial gets its sewage row under the new
            // number. Derivar_Memorial comes last because it works from the company, inventory and
            // sewage rows written before it.
            dao::Recordset d = derivados::Esgotos(*gBanco, gNmuncp, gNseqnc);
            const bool existe = !d.EOF_();
            d.Close();
            if (existe)
                Alterar_Despejo();
            else
                Incluir_Despejo();
            derivados::Derivar_Memorial(gNmuncp, gNseqnc);
        },
        /*hourglass=*/false);

    if (!gravado) {
        // Nothing was written: the memorial stays where it was, the window keeps its values.
        gHouveErro = false;
        gNmuncp = municipioAntes;
        gNseqnc = sequenciaAntes;
        ui::setMousePointer(ui::vbDefault);
        return;
    }
    ui::MsgBox(inclusao ? QStringLiteral("Incluído com Sucesso") : QStringLiteral("Alterado com Sucesso"),
               ui::vbInformation, kTitulo);
    // The rows are stored by now. The notices and the move to the next window run in a separate
    // trap, step by step, and do not take the save back.
    Trap depois;
    // The staff moved the balance's sanitary lines: the balance window to visit, when its rules no
    // longer pass.
    depois([&] {
        if (const auto aviso = derivados::Aviso_Do_Balanco(gNmuncp, gNseqnc))
            ui::MsgBox(*aviso, ui::vbExclamation, kTitulo);
    });
    // The disposal given to the sanitary sewage may ask for a complement its window has: the
    // discharge window to visit, when the discharge no longer passes its rules.
    depois([&] {
        if (const auto aviso = regras_despejo::Aviso_Do_Esgoto(gNmuncp, gNseqnc))
            ui::MsgBox(*aviso, ui::vbExclamation, kTitulo);
    });
    depois([&] { abrirSeguinte(inclusao); });
    ui::setMousePointer(ui::vbDefault);
}

// Leaves for the next window of the sequence with the memorial's information date.
void frmVTQCadast::abrirSeguinte(bool marcarCodigo) {
    // Reads the date back from the row instead of using today's: an altered memorial keeps its
    // registration date. When the column is Null, gAinfrm keeps the value it has.
    dao::Recordset rs = gBanco->OpenRecordset(QStringLiteral("SELECT ACADST FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?"),
                                              {chave(gNmuncp), Value(gNseqnc)}, dao::dbOpenSnapshot);
    if (!rs.EOF_() && !rs.Fields(0).isEmptyOrNull()) gAinfrm = rs.Fields(0).toDate();
    rs.Close();
    // The next window of the memorial's road as stored: the delivery on the short road.
    const bool curta = Estrada_Curta(Estrada_Atual());
    if (marcarCodigo) {
        gModo.clear();
        // The code is the municipality in three digits followed by the sequence in six: 123 and 7
        // give "123000007".
        gCodigoSalvo = rt::Format(Value(qint64(gNmuncp)), QStringLiteral("000")) +
                       rt::Format(Value(gNseqnc), QStringLiteral("000000"));
    }
    gImatriprimaprodt = QStringLiteral("M");
    // This window is unloaded before the next one is shown. The road was read into a local above,
    // so the choice no longer depends on anything here.
    Unload();
    ui::Forms::get(curta ? QStringLiteral("frmEntrg") : QStringLiteral("frmMateriaPrimaConsl"))->Show();
}

// Writes nothing, as the button is enabled only without changes. Without a company name or under
// the provisional key it goes back to the chooser, the direction legendaFechar announces in the
// caption. Otherwise it goes on to the next window, and passes the memorial's code on only when
// the road is not the short one.
void frmVTQCadast::cmdfechar_Click() {
    Trap trap;
    trap([&] { ui::setMousePointer(ui::vbHourglass); });
    trap([&] {
        if (vazio(txtdRazaoSocil->Text()) || provisorio()) {
            Unload();
            ui::Forms::get(QStringLiteral("frmVTQ"))->Show();
        } else {
            abrirSeguinte(!Estrada_Curta(Estrada_Atual()));
        }
    });
    ui::setMousePointer(ui::vbDefault);
}

// Returns to the chooser without saving. The two steps are separate, so that the chooser is shown
// after the window has been dealt with.
void frmVTQCadast::cmdCancelar_Click() {
    Trap trap;
    trap([&] { Unload(); });
    trap([&] { ui::Forms::get(QStringLiteral("frmVTQ"))->Show(); });
}

// ---------------------------------------------------------------- identification, address, contacts

void frmVTQCadast::Converter_Maiusculo(ui::TextBox* c) {
    Trap trap;
    trap([&] {
        // A blank text is left alone, since setting it again would only raise another Change.
        if (!vazio(c->Text())) c->setText(rt::UCase(c->Text()));
    });
}

void frmVTQCadast::placeholder_GotFocus(ui::TextBox* c) {
    // On entering, the placeholder is removed so that typing starts in an empty box. The box is
    // remembered, because placeholder_LostFocus may put the placeholder back only where there was
    // one; a box the user emptied of a real name must stay empty.
    if (!c->Text().contains(kProvisorio)) return;
    c->setText(QString());
    mProvisorioLimpo.insert(c);
}

// The placeholder can come after the box's GotFocus (an opener filling a window already active,
// the focus in the box): the first key takes it away.
void frmVTQCadast::placeholder_KeyPress(ui::TextBox* c, int KeyAscii) {
    // A KeyAscii of 0 is a key an earlier handler swallowed and types nothing, so the placeholder
    // stays. The text must be the placeholder alone: anything more is already the user's.
    if (KeyAscii == 0 || c->Text() != QString(kProvisorio)) return;
    c->setText(QString());
    mProvisorioLimpo.insert(c);
}

// A box loaded with the placeholder and left blank holds it again: entering and leaving it
// without typing changes nothing, so the window stays as loaded (its close button, where that
// leads).
void frmVTQCadast::placeholder_LostFocus(ui::TextBox* c) {
    if (mProvisorioLimpo.contains(c) && vazio(c->Text())) c->setText(QString(kProvisorio));
}

// Digits only; the box's maximum length (14) limits them, also typed over a selection.
void frmVTQCadast::txtcCnpj_KeyPress(int& KeyAscii) {
    So_Numeros(KeyAscii);
}

void frmVTQCadast::txtcCnpj_GotFocus() {
    Trap trap;
    // Editing is done on the bare digits. The masked text has 18 characters and would not leave
    // room under the maximum length of 14.
    trap([&] { Tirar_Mascara(txtcCnpj); });
    // A box that held no CNPJ is left empty, not full of blanks that take up its length.
    trap([&] {
        if (vazio(txtcCnpj->Text())) txtcCnpj->setText(QString());
    });
}

void frmVTQCadast::txtcCnpj_LostFocus() {
    Trap trap;
    // Blanks go first, then the mask is laid on, then the window is compared. The snapshot holds
    // the masked form, so comparing before the mask would report a change where none was made.
    trap([&] { txtcCnpj->setText(Tirar_Espacos(Value(txtcCnpj->Text()))); });
    trap([&] { Aplicar_Mascara(txtcCnpj); });
    trap([&] { fAlterou(); });
}

void frmVTQCadast::txtccep_LostFocus() {
    Trap trap;
    trap([&] {
        // The mask's eight digits, or none.
        const QString d = txtccep->ClipText();
        // The CEP is checked only once a company name has been entered, so that an empty
        // registration can be walked through freely. A refused CEP takes the focus back, and the
        // comparison waits until the field is left again.
        if (!vazio(txtdRazaoSocil->Text())) {
            if (const auto m = recusa(txtccep, d.size() == 8 ? d : QString())) {
                ui::MsgBox(*m, ui::vbCritical, kTitulo);
                txtccep->setFocus();
                return;
            }
        }
        fAlterou();
    });
}

void frmVTQCadast::txtdmuncp_Click() {
    Trap trap;
    trap([&] {
        // Set before the window is shown, as the picker's Form_Load reads it. The call is modal,
        // so the step below runs only when the picker has closed and the boxes hold its answer.
        gModoPesqs = kCarregandoMuncp;
        ui::Forms::get(QStringLiteral("frmPesqs"))->Show(ui::vbModal);
    });
    trap([&] {
        // Must come before gNmuncp is replaced, or the departure from the provisional municipality
        // would be lost. cmkOk_Click reads it to decide that an altered memorial needs a new key.
        if (gNmuncp == 100) mNmuncpProvisorio = 100;
        gNmuncp = txtnMuncp->Text().isEmpty() ? 0 : qint32(rt::CLng(Value(txtnMuncp->Text())));
        // The CEP judged by its declared rule against the municipality chosen, in its words: the
        // mask's eight digits, or none.
        const QString d = txtccep->ClipText();
        const QString cep = d.size() == 8 ? d : QString();
        const caixas::Campo linha = linhaDaJanela();
        // The CEP's own rule is tried first, and the one that ties it to the municipality only
        // when that passes, so that at most one message is shown. Both see the row with the
        // municipality just chosen. The focus then goes to the CEP, the field to correct.
        std::optional<QString> m = recusa(txtccep, cep, linha);
        if (!m) m = caixas::Conferir(cepDoMunicipio(), cep, linha);
        if (m) {
            ui::MsgBox(*m);
            txtccep->setFocus();
        }
    });
}

void frmVTQCadast::txtdmuncp_KeyDown(int& KeyCode, int Shift) {
    // The name and the number are cleared together. They form one answer, and linhaDaJanela goes
    // by the name while the save goes by the number.
    if (KeyCode == ui::vbKeyDelete || KeyCode == ui::vbKeyBack) {
        txtdmuncp->setText(QString());
        txtnMuncp->setText(QString());
        return;
    }
    if (KeyCode == ui::vbKeyReturn || KeyCode == ui::vbKeyEscape) return;
    // A key pressed together with exactly one of these modifiers is left alone, so that shortcuts
    // do not open the picker.
    if (Shift == ui::vbShiftMask || Shift == ui::vbCtrlMask || Shift == ui::vbAltMask) return;
    // Leave the window's own keys (Tab and the modifier keys alone) to the window.
    if (KeyCode == ui::vbKeyTab || KeyCode == ui::vbKeyShift || KeyCode == ui::vbKeyControl ||
        KeyCode == ui::vbKeyMenu)
        return;
    // Any other key opens the picker, as the box itself is locked and takes no typing.
    txtdmuncp_Click();
}

void frmVTQCadast::txtdmuncp_LostFocus() {
    fAlterou();
}

// Shows the box's message and keeps the focus in it; true when it takes what it holds.
bool frmVTQCadast::caixa_Validate(QWidget* c, const QString& texto, int icone) {
    // Shared by the checks on leaving a field, which differ in what they let pass beforehand and
    // in the icon of the message. The text is a separate argument because some controls are judged
    // on their bare digits. False tells the focus guard to hold the field.
    const auto m = recusa(c, texto);
    if (!m) return true;
    ui::MsgBox(*m, icone, kTitulo);
    c->setFocus();
    return false;
}

bool frmVTQCadast::texto_Validate(ui::TextBox* c) {
    // A required box left blank is refused by "OK", where the user has filled the others.
    if (Texto_Em_Branco(c->Text())) return true;
    return caixa_Validate(c, c->Text(), ui::vbCritical);
}

bool frmVTQCadast::ddd_Validate(ui::TextBox* c) {
    const QString t = c->Text();
    // An empty area code lets the focus go on (with Tab, to the telephone of its row).
    if (t.isEmpty()) return true;
    if (!caixa_Validate(c, t, ui::vbCritical)) return false;
    // Rewrites the accepted code as a number without a leading zero. Done after the check, so that
    // the rule sees what was typed.
    c->setText(rt::Format(Value(numero(t)), QStringLiteral("##")));
    return true;
}

namespace {
// Lays the digits out from the right: 12345 becomes ___1-2345. At most eight digits are counted,
// so the number of blanks cannot fall below zero.
void alinharTelefone(ui::MaskEdBox* m) {
    const QString d = m->ClipText();
    const QString t = QString(8 - std::min<int>(8, d.size()), QLatin1Char('_')) + d;
    m->setText(t.left(4) + QStringLiteral("-") + t.mid(4, 4));
}
} // namespace

bool frmVTQCadast::telefone_Validate(ui::MaskEdBox* m) {
    const QString d = m->ClipText();
    // A telephone may be left out, so an empty one passes. The digits are judged before they are
    // aligned, and a refused number stays on the screen as it was typed.
    if (!d.isEmpty() && !caixa_Validate(m, d, ui::vbCritical)) return false;
    // The focus goes where the user moved it: with Tab that is the field that follows.
    alinharTelefone(m);
    return true;
}

void frmVTQCadast::telefone_LostFocus(ui::MaskEdBox* m) {
    // Aligned here as well, because regra lets a field with its loaded text go without calling
    // telefone_Validate. Aligning twice does no harm: the digits are read again without the
    // blanks.
    alinharTelefone(m);
    fAlterou();
}

bool frmVTQCadast::contagem_Validate(ui::TextBox* c) {
    // Months and days are checked only when something is typed and the company has a name. An
    // empty count does not hold the user here.
    if (vazio(txtdRazaoSocil->Text()) || vazio(c->Text())) return true;
    return caixa_Validate(c, c->Text(), ui::vbCritical);
}

// ---------------------------------------------------------------- production, areas, staff, sewage

void frmVTQCadast::decimal_KeyPress(ui::TextBox* c, int& KeyAscii) {
    // A point is taken as the decimal comma before anything else is tested, so both keys follow
    // the same path. When the text already has a separator, the second one is swallowed.
    if (KeyAscii == '.') KeyAscii = ',';
    if (KeyAscii == ',' && Contar_Separadores(Value(c->Text())) == 1) {
        KeyAscii = 0;
        return;
    }
    So_Numeros_Virgula(KeyAscii);
}

void frmVTQCadast::decimal_Change(ui::TextBox* c) {
    const QString t = c->Text();
    // p is the comma's position counted from 1, and 0 when there is none, so the size minus p is
    // the number of decimals. In "12,345" p is 3 and the size 6, which makes 3 decimals; a box
    // declared with 2 refuses it.
    const int p = int(t.indexOf(QLatin1Char(','))) + 1;
    const caixas::Caixa& caixa = declarada(c);
    if (p != 0 && t.size() - p > caixa.decimais) {
        ui::MsgBox(QString::fromUtf8(caixa.mDecimais), ui::vbCritical, kTitulo);
        // The character just typed goes again.
        if (c->cursorPosition() > 0)
            c->backspace();
        else
            c->setText(t.left(t.size() - 1));
    }
}

bool frmVTQCadast::area_Validate(ui::TextBox* c) {
    // An empty area may be left; the save stores it as 0 through decimal.
    if (c->Text().isEmpty()) return true;
    return caixa_Validate(c, c->Text(), ui::vbInformation);
}

bool frmVTQCadast::funcionarios_Validate(ui::TextBox* c) {
    // The same two exceptions as in contagem_Validate, with the information icon for the message.
    if (vazio(txtdRazaoSocil->Text()) || vazio(c->Text())) return true;
    return caixa_Validate(c, c->Text(), ui::vbInformation);
}

bool frmVTQCadast::hora_Validate(ui::MaskEdBox* m) {
    // An empty hour is told by "OK", where the user has filled the others.
    if (m->ClipText().isEmpty()) return true;
    return caixa_Validate(m, m->Text(), ui::vbCritical);
}

void frmVTQCadast::chkSaznl_Click(int index) {
    // Only the box being ticked acts. The lines below untick the other one, and if that raises its
    // own event it ends here, so the two handlers cannot set each other off.
    if (chkSaznl[index]->Value() != ui::vbChecked) return;
    if (index == 0) {
        txtProdcSznl->setEnabled(true);
        chkSaznl[1]->setValue(ui::vbUnchecked);
    } else {
        // "Não" also empties the period, so that no old description is stored with it: the save
        // then writes Null.
        txtProdcSznl->setText(QString());
        txtProdcSznl->setEnabled(false);
        chkSaznl[0]->setValue(ui::vbUnchecked);
    }
}

// The box only displays. A click is undone by putting back the value of gSmicroepp, so the user
// cannot change it in this window.
void frmVTQCadast::chkMEEPP_Click() {
    chkMEEPP->setValue(gSmicroepp.toBool() ? ui::vbChecked : ui::vbUnchecked);
}

void frmVTQCadast::optEsgtoPublc_Click() {
    // A public sewer leaves no other disposal to choose, so the list is cleared and disabled. The
    // code for this answer goes into tmpDisps, from which the save takes it.
    cboOutraDisps->setListIndex(-1);
    cboOutraDisps->setEnabled(false);
    tmpDisps->setText(QStringLiteral("81"));
}

void frmVTQCadast::optEsgtoOutro_Click() {
    // Gives no code by itself: the code comes with the entry chosen, in cboOutraDisps_Click.
    cboOutraDisps->setEnabled(true);
    // Only the user's own choice opens the list; set by the program, it is only enabled.
    if (optEsgtoOutro->ChosenByUser() && optEsgtoOutro->hasFocus()) {
        cboOutraDisps->setFocus();
        if (isVisible()) cboOutraDisps->showPopup();
    }
}

void frmVTQCadast::cboOutraDisps_Click() {
    // Clearing the selection (the public network chosen) is no choice in the list.
    if (cboOutraDisps->ListIndex() < 0) return;
    optEsgtoOutro->setValue(true);
    // The entry's item data is its disposal code, put there by Form_Load. The option button is set
    // first, so that a choice made straight in the list also answers "não" to the public sewer.
    tmpDisps->setText(QString::number(cboOutraDisps->ItemData(cboOutraDisps->ListIndex())));
}

void frmVTQCadast::cboOutraDisps_GotFocus() {
    // Entering the list already means another disposal, so the option is marked even before an
    // entry is chosen.
    optEsgtoOutro->setValue(true);
}
