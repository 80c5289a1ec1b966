/*
 * Registers a plain window under a given name, for a step of the form filling that has no window
 * of its own: it shows a notice and a button that leads back to frmVTQ. The window also accepts
 * calls to a given list of procedures, doing nothing, so that callers can go on as usual.
 */
#include "tests/support/placeholder.h"

#include "platform/form.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
class Placeholder : public ui::Form {
public:
    Placeholder(const QString& name, const QString& caption, const QStringList& procedures)
        : ui::Form(name, true), procedures_(procedures) {
        setWindowTitle(caption);
        resize(480, 160);
        auto* layout = new QVBoxLayout(this);
        auto* msg = new QLabel(QStringLiteral("Esta etapa do preenchimento ainda não está disponível nesta versão."), this);
        msg->setWordWrap(true);
        msg->setObjectName(QStringLiteral("lblAviso"));
        layout->addWidget(msg);
        auto* close = new QPushButton(QStringLiteral("Fecha&r"), this);
        close->setObjectName(QStringLiteral("cmdFechar"));
        layout->addWidget(close, 0, Qt::AlignRight);
        // Nothing of this window is used after Unload(); the next window comes from the registry
        // by name.
        connect(close, &QPushButton::clicked, this, [this] {
            Unload();
            ui::Forms::get(QStringLiteral("frmVTQ"))->Show();
        });
    }
    void Form_Load() override { centreChild(); }
    // A listed procedure, matched without regard to case, gives an empty Value whatever its
    // arguments; other names go to the base form.
    vtq::Value invoke(const QString& procedure, const QList<vtq::Value>& args) override {
        if (procedures_.contains(procedure, Qt::CaseInsensitive)) return {};
        return ui::Form::invoke(procedure, args);
    }

private:
    QStringList procedures_;
};
} // namespace

void registerPlaceholder(const QString& name, const QString& caption, const QStringList& procedures) {
    // A name already taken keeps its window, so this call never replaces one registered earlier.
    if (ui::Forms::isRegistered(name)) return;
    // The factory holds copies of the three arguments, since it can run after the caller's own are
    // gone.
    ui::Forms::registerForm(
        name, [name, caption, procedures] { return new Placeholder(name, caption, procedures); });
}
