#pragma once
// The program walked as its user walks it: the buttons pressed from the chooser on, every box
// answered and kept, and the rows a table holds, to compare before and after.
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/msgbox.h"
#include "tests/support/msgbox_recorder.h"

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace testsupport {

// Every box shown, answered: Yes to the questions listed in `perguntas` (queued by the test), No
// to the other questions, OK to the rest.
class Caixas : public ui::MsgBoxHandler {
  public:
    Caixas() { anterior_ = ui::setMsgBoxHandler(this); }
    ~Caixas() override { ui::setMsgBoxHandler(anterior_); }
    Caixas(const Caixas&) = delete;
    Caixas& operator=(const Caixas&) = delete;
    int msgBox(const QString& prompt, int style, const QString& title) override {
        mostradas << ShownBox{prompt, style, title, false};
        const int botoes = style & 0x7;
        if (botoes == ui::vbYesNo || botoes == ui::vbYesNoCancel)
            return perguntas.contains(prompt) ? ui::vbYes : ui::vbNo;
        return ui::vbOK;
    }
    QString inputBox(const QString& prompt, const QString& title, const QString&) override {
        mostradas << ShownBox{prompt, 0, title, true};
        return QString();
    }
    QStringList textos() const {
        QStringList t;
        for (const auto& c : mostradas)
            t << c.prompt;
        return t;
    }
    QList<ShownBox> mostradas;
    QStringList perguntas; // answered Yes

  private:
    ui::MsgBoxHandler* anterior_ = nullptr;
};

// The button `nome` of a window ("nome:i" for the i-th of a control array), or the button the
// user sees captioned `nome` when it begins with "&".
inline QAbstractButton* botao(const QWidget* f, const QString& nome) {
    const bool legenda = nome.startsWith(QLatin1Char('&'));
    const QString base = nome.section(QLatin1Char(':'), 0, 0);
    const int indice = nome.contains(QLatin1Char(':')) ? nome.section(QLatin1Char(':'), 1).toInt() : -1;
    for (QAbstractButton* b : f->findChildren<QAbstractButton*>(legenda ? QString() : base)) {
        if (legenda) {
            if (b->text() == nome && b->isVisible()) return b;
            continue;
        }
        const auto* p = dynamic_cast<const ui::ControlProps*>(b);
        if (indice < 0 || (p && p->Index() == indice)) return b;
    }
    return nullptr;
}

// The steps from the chooser to a window: "&Continuar" pressed `vezes` times, then `depois`.
inline QStringList continuar(int vezes, const QStringList& depois) {
    QStringList passos;
    for (int i = 0; i < vezes; ++i)
        passos << QStringLiteral("&Continuar");
    return passos + depois;
}

// Every row of a table, each value with its storage class: the table value for value.
inline QStringList linhasDaTabela(dao::Database& banco, const dao::TableDef& t) {
    QStringList valores;
    for (const dao::FieldDef& f : t.fields)
        valores << QStringLiteral("typeof(\"%1\") || ':' || quote(\"%1\")").arg(f.name);
    QStringList linhas;
    dao::Recordset rs =
        banco.OpenRecordset(QStringLiteral("SELECT ") + valores.join(QStringLiteral(" || '|' || ")) +
                            QStringLiteral(" FROM \"%1\" ORDER BY rowid").arg(t.name));
    for (; !rs.EOF_(); rs.MoveNext())
        linhas << rs.Fields(0).toString();
    return linhas;
}

// Every row of every table of the database file `arquivo`, each value with its storage class: the
// file value for value, to compare before and after a work that must write nothing.
inline QStringList linhasDoArquivo(const QString& arquivo) {
    auto banco = dao::Database::Open(arquivo);
    QStringList linhas;
    for (const dao::TableDef& t : banco->TableDefs())
        for (const QString& linha : linhasDaTabela(*banco, t))
            linhas << t.name + QLatin1Char(' ') + linha;
    banco->Close();
    return linhas;
}

} // namespace testsupport
