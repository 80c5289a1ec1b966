#pragma once
// The water-balance window over a fresh database: one memorial (150/15) with its staff and its
// sanitary-sewage discharge, the window opened as the section lists open it, and helpers that
// type into it as a user does.
#include "platform/runtime.h"
#include "tests/menu/memoriais.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/secoes.h"
#include "water/frmBalancHidrc.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMap>
#include <memory>

// Readable failures for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(", ").toStdString() << '}';
}

namespace balancotest {

using vtq::Value;

inline const QDate kData(2024, 3, 15);
constexpr int kN = 150;
constexpr int kS = 15;

// One stored balance line.
struct Linha {
    int codigo;
    Value media;
    bool operator==(const Linha& o) const { return codigo == o.codigo && media == o.media; }
};
inline void PrintTo(const Linha& l, std::ostream* os) {
    *os << "{" << l.codigo << ", " << l.media.toString().toStdString() << "}";
}

class BalancoFixture : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        db = std::make_unique<testsupport::Memoriais>(gBanco);
    }

    // The memorial with its staff and, when `vazao` is not empty, its sanitary-sewage discharge as
    // the registration writes it (estimated, to the public network).
    void memorial(int administrativos = 10, int producao = 40, const Value& vazao = 2.8) {
        db->memorial(kN, kS, QStringLiteral("Metalúrgica Exemplo Ltda"), 1, 0, {}, kData);
        db->exec("UPDATE EMPRSINVNT SET QFUNCNADMNS=?, QFUNCNPRODT=? WHERE NMUNCP=? AND NSEQNC=?",
                 {administrativos, producao, kN, kS});
        if (!vazao.isEmpty())
            db->exec("INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, NDISPSFINAL, "
                     "QVAZAOLANCM) VALUES (?,?,?,999901,1,?,'E',81,?)",
                     {kN, kS, kData, vazao, vazao});
    }

    // Opens the window for the memorial as a section list does: the current memorial set, its
    // questionnaire answered for the sections `secoes`, the window shown through the registry.
    frmBalancHidrc* abrir(int secoes = 4) {
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        gNmuncp = kN;
        gNseqnc = kS;
        gAinfrm = kData;
        gDrazaosocil = QStringLiteral("Metalúrgica Exemplo Ltda");
        testsupport::Gravar_Secoes(kN, kS, secoes);
        auto* w = ui::Forms::get<frmBalancHidrc>(QStringLiteral("frmBalancHidrc"));
        w->Show();
        ativar();
        return w;
    }
    frmBalancHidrc* janela() const {
        return qobject_cast<frmBalancHidrc*>(ui::Forms::loaded(QStringLiteral("frmBalancHidrc")));
    }

    // Types a flow into an emptied field and leaves it for `destino` (the OK button when none).
    static void digitar(frmBalancHidrc* w, int index, const QString& texto, QWidget* destino = nullptr) {
        ui::TextBox* campo = w->txtqmedia[index];
        campo->setFocus();
        campo->setText(QString());
        campo->typeText(texto);
        (destino ? destino : static_cast<QWidget*>(w->cmdOk))->setFocus();
    }

    // Presses a button as the mouse does: the focus moves to it, then it is clicked.
    static void clicar(QAbstractButton* botao) {
        botao->setFocus();
        botao->click();
    }

    // Types a complement key by key and leaves the field for the OK button.
    static void complemento(frmBalancHidrc* w, int index, const QString& texto) {
        ui::ComboBox* campo = w->Cmbdhidrccompm[index];
        campo->setFocus();
        campo->setText(QString());
        teclar(campo, texto);
        w->cmdOk->setFocus();
    }

    // Key presses of each character of a text, as the keyboard sends them to the field.
    static void teclar(ui::ComboBox* campo, const QString& texto) {
        for (const QChar c : texto) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(campo, &press);
        }
    }

    // The memorial's stored balance lines (code and mean flow), by code.
    QList<Linha> linhas() {
        QList<Linha> r;
        dao::Recordset rs = gBanco->OpenRecordset("SELECT NRECRSHIDRC, QCONSMMEDIA FROM AGUABALNCHIDRC WHERE "
                                                  "NMUNCP=? AND NSEQNC=? ORDER BY NRECRSHIDRC",
                                                  {kN, kS});
        for (; !rs.EOF_(); rs.MoveNext())
            r << Linha{int(rs.Fields(0).toLongLong()), rs.Fields(1)};
        return r;
    }
    long contar(const QString& tabela) { return db->linhas(tabela, kN, kS); }

    // The texts of the mean flows, line index 0 to 17, joined by "|".
    static std::string medias(frmBalancHidrc* w) {
        QStringList r;
        for (ui::TextBox* t : w->txtqmedia)
            r << t->Text();
        return r.join(QLatin1Char('|')).toStdString();
    }
    // The same from the texts of some lines, the others empty.
    static std::string medias(const QMap<int, QString>& textos) {
        QStringList r(frmBalancHidrc::kLinhas);
        for (auto it = textos.begin(); it != textos.end(); ++it)
            r[it.key()] = it.value();
        return r.join(QLatin1Char('|')).toStdString();
    }

    // Enabled state of Incluir, Alterar, Excluir, Cancelar, OK, Voltar, Continuar as "1"/"0".
    static std::string botoes(frmBalancHidrc* w) {
        QString r;
        for (QWidget* b :
             {w->cmdInclr, w->cmdAltrr, w->cmdExclr, w->cmdCancl, w->cmdOk, w->cmdVoltr, w->cmdContn})
            r += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return r.toStdString();
    }
    // Whether the rows can be typed into.
    static bool linhasHabilitadas(frmBalancHidrc* w) {
        bool todas = w->Frame1->isEnabled();
        for (ui::Frame* f : w->Framevazao)
            todas = todas && f->isEnabled();
        for (ui::Frame* f : w->Framecompl)
            todas = todas && f->isEnabled();
        return todas;
    }

    static std::string focado() {
        QWidget* f = QApplication::focusWidget();
        if (!f) return "nothing";
        if (auto* c = qobject_cast<ui::ComboBox*>(f->parentWidget())) f = c;
        const auto* p = dynamic_cast<const ui::ControlProps*>(f);
        return (f->objectName() + (p && p->Index() >= 0 ? QStringLiteral("(%1)").arg(p->Index()) : QString()))
            .toStdString();
    }

    std::unique_ptr<testsupport::Memoriais> db;
};

} // namespace balancotest
