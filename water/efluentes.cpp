/*
 * Builds the pieces the effluent windows share and turns the texts of their fields into numbers. A
 * window asks for its memorial header, its buttons and its discharge panel while it is being
 * created and keeps the pointers it gets back; the memorial header is filled separately, from the
 * globals of the open memorial. Flow texts go through Vazoes_Dos_Textos, so the discharged flow
 * and the gross flow start from one reading of the fields, with the arithmetic left to
 * core/derivados. An own code is the first gap found by walking one ordered query.
 */
#include "water/efluentes.h"

#include "core/conversao.h"
#include "core/errors.h"
#include "core/filtros.h"
#include "core/globals.h"
#include "core/pesquisa.h"
#include "core/referencias.h"
#include "core/regras_despejo.h"
#include "platform/apppath.h"
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"

#include <QRegularExpression>

namespace efluentes {

void place(QWidget* w, int left, int top, int width, int height) {
    ui::setTwipsGeometry(w, left, top, width, height);
}

ui::TextBox* caixa(QWidget* pai, const char* nome, int left, int top, int width, int height) {
    auto* t = new ui::TextBox(pai, QLatin1String(nome));
    place(t, left, top, width, height);
    return t;
}

ui::Label* rotulo(QWidget* pai, const QString& texto, int left, int top, int width, int height) {
    auto* r = new ui::Label(pai, QString(), texto);
    place(r, left, top, width, height);
    return r;
}

// The box itself is made by the caller: at 285 twips, the default height of caixa, it fits the 300
// of the panel.
ui::PictureBox* painel(QWidget* pai, const char* nome, int left, int top, int width, bool ativo) {
    auto* p = new ui::PictureBox(pai, QLatin1String(nome));
    place(p, left, top, width, 300);
    // In Qt a disabled parent disables its children, so this one call locks whatever box the
    // caller puts in the panel, while code can still set its text.
    if (!ativo) p->setEnabled(false);
    return p;
}

// The pointers come back through the reference parameters. Call this before
// Mostrar_Cabecalho_Memorial, which needs the three boxes to exist.
void Criar_Cabecalho_Memorial(QWidget* janela, ui::Frame*& fraCbclh, ui::TextBox*& txtVTQ,
                              ui::TextBox*& txtRazaoSocil, ui::TextBox*& txtAinfrm) {
    fraCbclh = new ui::Frame(janela, QStringLiteral("fraCbclh"));
    place(fraCbclh, 120, 0, 11640, 495);
    fraCbclh->setEnabled(false);
    txtVTQ = caixa(fraCbclh, "txtVTQ", 120, 150, 1335);
    txtRazaoSocil = caixa(fraCbclh, "txtRazaoSocil", 1515, 150, 8700);
    txtAinfrm = caixa(fraCbclh, "txtAinfrm", 10275, 150, 1230);
}

void Mostrar_Cabecalho_Memorial(ui::TextBox* txtVTQ, ui::TextBox* txtRazaoSocil, ui::TextBox* txtAinfrm) {
    txtVTQ->setText(Codigo_Memorial());
    txtRazaoSocil->setText(gDrazaosocil.toString());
    txtAinfrm->setText(rt::Str(vtq::Value(gAinfrm)));
}

void Criar_Botoes(QWidget* janela, int top, ui::Frame*& fraBotoes, ui::CommandButton*& cmdOk,
                  ui::CommandButton*& cmdCancl, ui::CommandButton*& cmdfechr) {
    fraBotoes = new ui::Frame(janela, QStringLiteral("fraBotoes"));
    place(fraBotoes, 8200, top, 3465, 615);
    cmdOk = new ui::CommandButton(fraBotoes, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    place(cmdOk, 120, 150, 1035, 375);
    cmdCancl = new ui::CommandButton(fraBotoes, QStringLiteral("cmdCancl"), QStringLiteral("&Cancelar"));
    place(cmdCancl, 1215, 150, 1035, 375);
    // Leaves without checking the field left for it: what was typed is dropped.
    cmdCancl->setCausesValidation(false);
    cmdfechr = new ui::CommandButton(fraBotoes, QStringLiteral("cmdfechr"), QStringLiteral("&Fechar"));
    place(cmdfechr, 2310, 150, 1035, 375);
}

// Unload and Show share one step, so an error raised by Unload leaves the step before Show is
// reached. The pointer is put back after the trap, outside the step that may fail.
void Voltar_Ao_Navegador(ui::Form* janela) {
    Trap trap;
    ui::setMousePointer(ui::vbHourglass);
    trap([&] {
        janela->Unload();
        ui::Forms::get(QStringLiteral("frminvntaguar"))->Show();
    });
    ui::setMousePointer(ui::vbDefault);
}

void Procurar_Na_Lista(ui::TextBox* busca, ui::ListBox* lista) {
    Trap trap;
    trap([&] { Procurar_Lista(busca, lista); });
}

bool Tomar_Da_Lista(ui::ListBox* lista, QWidget* painel, ui::TextBox* descricao, ui::TextBox* codigo) {
    const int i = lista->ListIndex();
    // With no row selected the index is negative; leaving here keeps the boxes, the panel and
    // gNovoItem as they were.
    if (i < 0) return false;
    gNovoItem = 0;
    painel->setEnabled(false);
    descricao->setText(lista->List(i));
    // The code is taken from the row's ItemData, not from its visible text, so the list must have
    // been filled with both.
    codigo->setText(QString::number(lista->ItemData(i)));
    return true;
}

// One flag drives the three buttons: Fechar is the exact opposite of the other two, so a window
// with changes offers OK and Cancelar but not Fechar.
void habilitarBotoes(bool alterado, ui::CommandButton* ok, ui::CommandButton* cancelar,
                     ui::CommandButton* fechar) {
    ok->setEnabled(alterado);
    cancelar->setEnabled(alterado);
    fechar->setEnabled(!alterado);
}

void Avisar_Alteracao() {
    ui::MsgBox(QStringLiteral("Alterado com Sucesso"), ui::vbInformation, kTitulo);
}

void focar(QWidget* w) {
    if (w && w->isVisible() && w->isEnabled()) w->setFocus();
}

// Unlike Valor, which reads the locale's notation, this reading stops at a comma: "12,5" gives 12,
// while "12.5" gives 12.5.
double Numero_Inicial(const QString& texto) {
    return rt::Val(texto);
}

double Valor(const QString& texto) {
    return regras_despejo::Valor(texto);
}

bool Numerico(const QString& texto) {
    return regras_despejo::Numerico(texto);
}

QString Tratar_Nulo(const vtq::Value& v) {
    return regras_despejo::Texto_Mostrado(v);
}

void Filtro_Numerico(int& KeyAscii, const ui::TextBox* campo) {
    // Turned into a comma before the count, so that a typed point is held to the same limit: with
    // "12,5" in the box, "." becomes 44, one separator is found and the key is dropped by setting
    // it to 0.
    if (KeyAscii == 46) KeyAscii = 44;
    if (KeyAscii == 44 && Contar_Separadores(vtq::Value(campo->Text())) == 1) {
        KeyAscii = 0;
        return;
    }
    So_Numeros_Virgula(KeyAscii);
}

std::optional<std::pair<int, int>> Ler_Periodicidade(const QString& texto) {
    return regras_despejo::Ler_Periodicidade(texto);
}

QString Formatar_Periodicidade(int vezes, int dias) {
    // The widths are minimums filled with zeros: 5 and 7 give "05/007", while a number that is
    // already wider is written whole, not cut.
    return QStringLiteral("%1/%2").arg(vezes, 2, 10, QLatin1Char('0')).arg(dias, 3, 10, QLatin1Char('0'));
}

derivados::Vazoes Vazoes_Dos_Textos(const QString& continua, const QString& volume, const QString& periodicidade,
                                    const QString& recirculada) {
    return regras_despejo::Vazoes_Dos_Textos(continua, volume, periodicidade, recirculada);
}

std::optional<double> Vazao_Lancamento(const QString& continua, const QString& volume,
                                       const QString& periodicidade, const QString& recirculada,
                                       bool limite) {
    const derivados::Vazoes v = Vazoes_Dos_Textos(continua, volume, periodicidade, recirculada);
    // Tested before the flow is computed. An empty result therefore means a refusal and must not
    // be read as a flow of 0; with limite false the recirculated flow is not held against the sum.
    if (limite && !derivados::Recirculacao_Cabe(v)) return std::nullopt;
    return derivados::Vazao_Lancada_Calculada(v);
}

double Vazao_Bruta(const QString& continua, const QString& volume, const QString& periodicidade) {
    return derivados::Vazao_Bruta(Vazoes_Dos_Textos(continua, volume, periodicidade, QString()));
}

// The recirculated-flow box is the one field here that may be null, and it then counts as an empty
// text. The other three must exist in the header passed in.
derivados::Vazoes Vazoes_Do_Cabecalho(const CamposDespejo& c) {
    return Vazoes_Dos_Textos(c.txtqvazao->Text(), c.txtqdesct->Text(), c.txtnperdclancmdia->Text(),
                  c.txtqvazaorecrc ? c.txtqvazaorecrc->Text() : QString());
}

// Walks the codes in use in rising order beside a counter that starts at 901; the first code that
// differs from the counter marks a gap. With 901, 902 and 904 in use the counter stops at 903, and
// with no row at all the answer is 901.
std::optional<int> Primeiro_Codigo_Livre(const QString& tabela, const QString& coluna) {
    // Every code from 901 to 999 a row holds or names (core/referencias).
    const referencias::Consulta emUso = referencias::Codigos_Em_Uso(tabela, coluna);
    // The walk below depends on DISTINCT and ORDER BY: a repeated 901 would be compared with 902
    // and end it too early.
    gSql = QStringLiteral("SELECT DISTINCT CODIGO FROM (%1) ORDER BY CODIGO").arg(emUso.sql);
    dao::Params limites;
    // One pair of limits for each branch of the query. The lower limit has to shut out 900 itself,
    // since a row with 900 would differ from 901 and stop the walk at once.
    for (int i = 0; i < emUso.ramos; ++i)
        limites << vtq::Value(900) << vtq::Value(999);
    dao::Recordset rs = gBanco->OpenRecordset(gSql, limites, dao::dbOpenSnapshot);
    int livre = 901;
    for (; !rs.EOF_(); rs.MoveNext()) {
        if (rs.Fields(0).toLongLong() != livre) break;
        ++livre;
    }
    // With the 99 codes from 901 to 999 taken, the counter ends at 1000, outside the range.
    if (livre > 999) return std::nullopt;
    return livre;
}

std::optional<int> Pedir_Codigo_Proprio(const QString& pergunta, ui::TextBox* busca, const QString& tabela,
                                        const QString& coluna, const QString& esgotado) {
    if (ui::MsgBox(pergunta, ui::vbYesNo + ui::vbQuestion, kTitulo) != ui::vbYes) {
        focar(busca);
        return std::nullopt;
    }
    busca->setText(QString());
    // Nothing is reserved here: the code counts as used once a row that holds it is stored.
    const std::optional<int> codigo = Primeiro_Codigo_Livre(tabela, coluna);
    if (!codigo) ui::MsgBox(esgotado, ui::vbCritical, kTitulo);
    return codigo;
}

CamposDespejo Criar_Cabecalho_Despejo(QWidget* janela, int left, int top) {
    auto* pnl = new ui::PictureBox(janela, QStringLiteral("pnldespj"));
    place(pnl, left, top, 11460, 1260);
    pnl->setBorderStyle(1);
    // Locks the boxes of the panel together; the navigator still writes into them through the
    // pointers in the returned structure.
    pnl->setEnabled(false);
    rotulo(pnl, QStringLiteral("Despejo"), 60, 30, 900);
    rotulo(pnl, QStringLiteral("Código"), 60, 255, 780);
    rotulo(pnl, QStringLiteral("Ident."), 870, 255, 450);
    rotulo(pnl, QStringLiteral("Vazão (m³/d)"), 1380, 30, 1000);
    rotulo(pnl, QStringLiteral("Contínuo"), 1380, 255, 900);
    rotulo(pnl, QStringLiteral("Descontínuo"), 2400, 30, 1200);
    rotulo(pnl, QStringLiteral("met"), 2400, 255, 330);
    rotulo(pnl, QStringLiteral("Peri."), 2760, 255, 700);
    rotulo(pnl, QStringLiteral("Vol.(m³)"), 3500, 255, 800);
    rotulo(pnl, QStringLiteral("Dur.(h)"), 4340, 255, 600);
    rotulo(pnl, QStringLiteral("Disp. Final"), 5000, 30, 1200);
    rotulo(pnl, QStringLiteral("Código"), 5000, 255, 600);
    // Two lines each, over their boxes.
    rotulo(pnl, QStringLiteral("Vazão Recircul. m3/dia"), 9110, 30, 1170, 390);
    rotulo(pnl, QStringLiteral("Vazão Lançam. m³/d"), 10290, 30, 1140, 390);
    rotulo(pnl, QStringLiteral("Descrição"), 60, 810, 900);
    rotulo(pnl, QStringLiteral("Complemento"), 7700, 810, 1100);
    auto* q710 = new ui::Label(pnl, QStringLiteral("lblQ710"), QStringLiteral("Q7,10 (m³/d)"));
    q710->setVisible(false);
    auto* e = new ui::Label(pnl, QStringLiteral("lblE"), QStringLiteral("E"));
    e->setVisible(false);

    CamposDespejo c;
    c.txtnprocs = caixa(pnl, "txtnprocs", 60, 480, 780);
    c.txtnprocsident = caixa(pnl, "txtnprocsident", 870, 480, 450);
    c.txtqvazao = caixa(pnl, "txtqvazao", 1380, 480, 960);
    c.txtimetdovazao = caixa(pnl, "txtimetdovazao", 2400, 480, 330);
    c.txtnperdclancmdia = caixa(pnl, "txtnperdclancmdia", 2760, 480, 700);
    c.txtqdesct = caixa(pnl, "txtqdesct", 3500, 480, 800);
    c.txtqdescthora = caixa(pnl, "txtqdescthora", 4340, 480, 600);
    c.txtndispsfinal = caixa(pnl, "txtndispsfinal", 5000, 480, 600);
    c.txtddispsresmdfinal = caixa(pnl, "txtddispsresmdfinal", 5640, 480, 3500);
    c.txtqvazaorecrc = caixa(pnl, "txtqvazaorecrc", 9200, 480, 1080);
    c.txtqvazaolancm = caixa(pnl, "txtqvazaolancm", 10320, 480, 1080);
    c.txtdprocs = caixa(pnl, "txtdprocs", 960, 810, 6600);
    c.txtddispsfinalcompm = caixa(pnl, "txtddispsfinalcompm", 8820, 810, 2580);
    c.txtq710 = caixa(pnl, "txtq710", 0, 0, 600);
    c.txtqexpntq710 = caixa(pnl, "txtqexpntq710", 0, 0, 300);
    // Hidden, yet built and returned like the others, so code that fills a header finds both
    // pointers set.
    c.txtq710->setVisible(false);
    c.txtqexpntq710->setVisible(false);
    for (ui::TextBox* t : {c.txtnprocs, c.txtnprocsident, c.txtqvazao, c.txtnperdclancmdia, c.txtqdesct,
                           c.txtqdescthora, c.txtqvazaorecrc, c.txtqvazaolancm})
        t->setAlignment(Qt::AlignRight);
    return c;
}

} // namespace efluentes
