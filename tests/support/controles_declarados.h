#pragma once
// The controls of a data-entry window a user can type into or choose from (text and masked boxes,
// lists, option buttons, check boxes, grids): each is a declared box (core/caixas: its control or
// one of its other controls, in its window), or one of the few of kSemValor, which store nothing,
// each with its reason. That one list serves every test that looks for undeclared controls.
#include "core/caixas.h"
#include "platform/controls.h"
#include "platform/form.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QRadioButton>
#include <QSet>
#include <QStringList>
#include <QWidget>

namespace testsupport {

// A control that stores nothing, by window and control, with why.
struct SemValor {
    const char* janela;
    const char* controle;
    const char* motivo;
};

inline const QList<SemValor> kSemValor = {
    // Searches: the words typed find an entry of the list below them; the mode options choose how.
    {"frmObjtv", "txtCNAEbusca", "procura a atividade pela palavra digitada"},
    {"frmMateriaPrima", "txtPesquisa", "procura o material"},
    {"frmMateriaPrima", "txtPesquisa_Medidas", "procura a unidade"},
    {"frmMateriaPrima", "OptPesquisa", "escolhe como a procura compara"},
    {"frmMaqnsEqptos", "txtdMaqEquConsl",
     "procura a máquina; as palavras que nada acham vão para a descrição, a caixa declarada"},
    {"frmMaqnsEqptos", "txtdUniddMedda", "procura a unidade"},
    {"frmMaqnsEqptos", "OptPesquisa", "escolhe como a procura compara"},
    {"frmResdu", "txtRes", "procura o resíduo"},
    {"frmResdu", "OptPesquisa", "escolhe como a procura compara"},
    {"frmCombustivel", "txtPesquisa", "procura o combustível"},
    {"frmCombustivel", "txtdUniddMedda", "procura a unidade"},
    {"frmCombustivel", "OptPesquisa", "escolhe como a procura compara"},
    {"frmFontesPolucAr", "txtdProces",
     "procura o processo; as palavras que nada acham vão para a descrição, a caixa declarada"},
    {"frmFontesPolucAr", "txtdFonteConsl", "procura a fonte"},
    {"frmFontesPolucAr", "txtdMatrlConsl", "procura o material"},
    {"frmFontesPolucAr", "txtdUniddFonte", "procura a unidade da capacidade"},
    {"frmFontesPolucAr", "txtdUniddMatrl", "procura a unidade do material"},
    {"frmFontesPolucAr", "txtdECPConsl", "procura o equipamento de controle"},
    {"frmFontesPolucAr", "OptPesquisa", "escolhe como a procura compara"},
    {"frmFontesPolucAr", "OptPesquisaFonte", "escolhe como a procura compara"},
    {"frmFontesPolucAr", "OptPesquisaMatrl", "escolhe como a procura compara"},
    {"frminvntagua", "txtDesp", "procura a atividade do despejo"},
    {"frminvntagua", "txtdesp1", "procura o tipo de despejo"},
    {"frminvaguap", "txtPol", "procura o parâmetro"},
    {"frminvaguap", "txtUnid", "procura a unidade"},
    {"frminvttrat", "txtTrat", "procura a unidade de tratamento"},
    // Shown, never read by the save.
    {"frmResdu", "Text1", "mostra a descrição do resíduo achado"},
    {"frmCombustivel", "txtcSiglaUnidd", "mostra a sigla da unidade escolhida; a unidade é gravada pelo código"},
    {"frmFontesPolucAr", "txtcSiglaCapcdFonte",
     "mostra a sigla da unidade escolhida; a unidade é gravada pelo código"},
    {"frmFontesPolucAr", "txtcSiglaMatrl", "mostra a sigla da unidade escolhida; a unidade é gravada pelo código"},
    {"frmFontesPolucAr", "txtdFonte", "mostra a descrição da fonte escolhida"},
    {"frmFontesPolucAr", "txtdMatrl", "mostra a descrição do material escolhido"},
    {"frmVTQCadast", "chkMEEPP", "mostra a resposta da solicitação; um clique é desfeito"},
    {"frmQuest", "grd1", "lista as perguntas; Enter ou Espaço marca a resposta da linha na caixa declarada chk"},
    // The agency's dictionary entry picked for a new row: its code is the row's key, shown in a
    // locked box, which no rule of a box judges (the list of rows names it).
    {"frmCombustivel", "lstEstcgCombs", "escolhe o tipo de estocagem, a chave da linha"},
    {"frmResdu", "lstRes", "escolhe o resíduo, a chave da linha"},
    {"frminvntagua", "lstDesp", "escolhe a atividade, que filtra lstdesp1"},
    {"frminvntagua", "lstdesp1", "escolhe o tipo de despejo, a chave da linha"},
    {"frminvaguap", "lstPol", "escolhe o parâmetro, a chave da linha"},
    {"frminvttrat", "lstTrat", "escolhe a unidade de tratamento, a chave da linha"},
    // Lists that write their choice into a declared box.
    {"frminvntagua", "cboimetdovazao", "escreve o método escolhido em txtimetdovazao, a caixa declarada"},
};

// Whether the control of the window (its form's name) is one of kSemValor.
inline bool Sem_Valor(const QString& janela, const QString& controle) {
    for (const SemValor& s : kSemValor)
        if (janela == QLatin1String(s.janela) && controle == QLatin1String(s.controle)) return true;
    return false;
}

// Whether the control can ever take the user's typing or choice as the window stands: not hidden
// by the window, not read-only nor locked. (A control disabled now may be enabled by an answer:
// it counts.)
inline bool Ao_Alcance(const QWidget* w) {
    if (w->isHidden()) return false;
    if (auto* l = qobject_cast<const QLineEdit*>(w)) return !l->isReadOnly();
    if (auto* c = qobject_cast<const ui::ComboBox*>(w)) return !c->Locked();
    if (auto* m = qobject_cast<const ui::MultiLineTextBox*>(w)) return !m->Locked();
    return true;
}

// The controls of `janela` the user can type into or choose from that neither a box of
// `declaradas` names (Controles) nor kSemValor lists.
inline QStringList Controles_Sem_Declaracao(const ui::Form* janela, const QList<caixas::Caixa>& declaradas) {
    QSet<QString> nomes;
    for (const caixas::Caixa& c : declaradas)
        for (const QString& n : caixas::Controles(c))
            nomes << n;
    QStringList faltam;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        const QString nome = w->objectName();
        if (nome.isEmpty() || nome.startsWith(QLatin1String("qt_"))) continue; // Qt's own parts
        // A combo box's own line is the combo box.
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) continue;
        const bool entrada = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractItemView*>(w) || qobject_cast<QCheckBox*>(w) ||
                             qobject_cast<QRadioButton*>(w) || qobject_cast<ui::MultiLineTextBox*>(w);
        if (!entrada || !Ao_Alcance(w) || nomes.contains(nome) || Sem_Valor(janela->formName(), nome) ||
            faltam.contains(nome))
            continue;
        faltam << nome;
    }
    return faltam;
}

// The names kSemValor lists for the window that it has no control of (a list gone stale).
inline QStringList Sem_Controle(const ui::Form* janela) {
    QStringList r;
    for (const SemValor& s : kSemValor)
        if (janela->formName() == QLatin1String(s.janela) && !janela->findChild<QWidget*>(QLatin1String(s.controle)))
            r << QLatin1String(s.controle);
    return r;
}

} // namespace testsupport
