#pragma once
// The data-entry frame over a fresh database holding two memorials, with the raw-material,
// product and machine windows reached as the sequence reaches them, and helpers that drive the
// windows as a user does: keys sent to the focused control, clicks that take the focus first.
#include "materials/frmMaqnsEqptos.h"
#include "materials/frmMaqnsEqptosConsl.h"
#include "materials/frmMateriaPrima.h"
#include "materials/frmMateriaPrimaConsl.h"
#include "platform/focusguard.h"
#include "tests/menu/memoriais.h"
#include "tests/support/events.h"
#include "tests/support/frame_fixture.h"

#include <QKeyEvent>

namespace materialstest {

using vtq::Value;

inline const QDate kData(2024, 3, 15);
// The question after a stored inclusion.
inline const QString kIncluido = QStringLiteral("Incluído com Sucesso. Deseja incluir mais?");

class MaterialsFixture : public testsupport::FrameFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        db = std::make_unique<testsupport::Memoriais>(gBanco);
        db->memorial(150, 15, QStringLiteral("Metalúrgica Alfa"), 0, 0, {}, kData);
        db->memorial(151, 3, QStringLiteral("Padaria Beta"), 0, 0, {}, kData);
    }

    void TearDown() override {
        FrameFixture::TearDown();
        db.reset();
    }

    // The memorial made current as the chooser does, then the list of the kind shown.
    frmMateriaPrimaConsl* abrirLista(const QString& tipo = QStringLiteral("M"), qint32 n = 150,
                                     double s = 15) {
        abrir(QStringLiteral("frmMateriaPrimaConsl"), n, s,
              n == 150 ? QStringLiteral("Metalúrgica Alfa") : QStringLiteral("Padaria Beta"), tipo);
        return lista();
    }
    frmMaqnsEqptosConsl* abrirMaquinas(qint32 n = 150, double s = 15) {
        abrir(QStringLiteral("frmMaqnsEqptosConsl"), n, s, QStringLiteral("Metalúrgica Alfa"),
              QStringLiteral("P"));
        return maquinas();
    }

  public:
    template <class T> static T* janela(const char* nome) {
        return qobject_cast<T*>(ui::Forms::loaded(QString::fromLatin1(nome)));
    }
    static frmMateriaPrimaConsl* lista() { return janela<frmMateriaPrimaConsl>("frmMateriaPrimaConsl"); }
    static frmMateriaPrima* entrada() { return janela<frmMateriaPrima>("frmMateriaPrima"); }
    static frmMaqnsEqptosConsl* maquinas() { return janela<frmMaqnsEqptosConsl>("frmMaqnsEqptosConsl"); }
    static frmMaqnsEqptos* maquina() { return janela<frmMaqnsEqptos>("frmMaqnsEqptos"); }

    // A key pressed and released on the control that has the focus.
    static void tecla(int key, const QString& texto = QString()) { testsupport::teclaNoFoco(key, texto); }
    static void enter() { tecla(Qt::Key_Return, QStringLiteral("\r")); }

    // Text typed into the focused control, key by key.
    static void digitar(const QString& texto) {
        for (const QChar c : texto)
            tecla(0, QString(c));
    }

    // A click: the control takes the focus, then the button acts (unless a field's check kept
    // the focus, which drops the click; a handler that moves the focus elsewhere does not).
    static void clicar(QWidget* w) {
        w->setFocus();
        QCoreApplication::processEvents();
        if (ui::FocusGuard::instance().consumeRefused(w)) return;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
        QCoreApplication::processEvents();
    }
    static void focar(QWidget* w) {
        w->setFocus();
        QCoreApplication::processEvents();
    }

    // Closes the windows of this area; the frame stays open.
    static void fecharJanelas() {
        for (const char* nome :
             {"frmMateriaPrima", "frmMateriaPrimaConsl", "frmMaqnsEqptos", "frmMaqnsEqptosConsl"})
            ui::Forms::unload(QString::fromLatin1(nome));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

  protected:
    int contar(const QString& sql, const dao::Params& p = {}) { return int(ler(sql, p).toLongLong()); }

    std::unique_ptr<testsupport::Memoriais> db;

  private:
    // Makes a memorial current as the chooser does and shows the window named.
    void abrir(const QString& janela, qint32 n, double s, const QString& razao, const QString& tipo) {
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        gNmuncp = n;
        gNseqnc = s;
        gAinfrm = kData;
        gDrazaosocil = razao;
        gImatriprimaprodt = tipo;
        ui::Forms::get(janela)->Show();
        ativar();
    }
};

} // namespace materialstest
