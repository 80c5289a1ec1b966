#pragma once
// The controls of a data-entry window a user can type into or choose from (text and masked boxes,
// lists, option buttons, check boxes, grids) that no declared box (core/caixas) names and that a
// window's short list of controls storing nothing of their own (each with its reason) leaves out.
#include "core/caixas.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QStringList>
#include <QWidget>

namespace testsupport {

inline QStringList Controles_Sem_Declaracao(const QWidget* janela, const QList<caixas::Caixa>& declaradas,
                                            const QHash<QString, QString>& semDeclaracao) {
    QSet<QString> nomes;
    for (const caixas::Caixa& c : declaradas)
        if (*c.controle) nomes << QString::fromLatin1(c.controle);
    QStringList faltam;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        const QString nome = w->objectName();
        if (nome.isEmpty() || nome.startsWith(QLatin1String("qt_"))) continue; // Qt's own parts
        // A combo box's own line is the combo box.
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) continue;
        const bool entrada = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractItemView*>(w) || qobject_cast<QCheckBox*>(w) ||
                             qobject_cast<QRadioButton*>(w);
        if (!entrada || nomes.contains(nome) || semDeclaracao.contains(nome) || faltam.contains(nome)) continue;
        faltam << nome;
    }
    return faltam;
}

// The names of the short list that the window has no control of (a list gone stale).
inline QStringList Sem_Controle(const QWidget* janela, const QHash<QString, QString>& semDeclaracao) {
    QStringList r;
    for (auto it = semDeclaracao.cbegin(); it != semDeclaracao.cend(); ++it)
        if (!janela->findChild<QWidget*>(it.key())) r << it.key();
    return r;
}

} // namespace testsupport
