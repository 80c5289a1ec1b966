/*
 * Puts a notice window under a given form name: the factory handed to ui::Forms builds it, and its
 * one button unloads it and shows frmVTQ.
 */
#include "core/placeholder.h"

#include "platform/form.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
class Placeholder : public ui::Form {
public:
    Placeholder(const QString& name, const QString& caption) : ui::Form(name, true) {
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
        // Nothing after Unload touches this window; frmVTQ is reached by name through ui::Forms.
        connect(close, &QPushButton::clicked, this, [this] {
            Unload();
            ui::Forms::get(QStringLiteral("frmVTQ"))->Show();
        });
    }
    void Form_Load() override { centreChild(); }
};
} // namespace

void registerPlaceholder(const QString& name, const QString& caption) {
    // A name already registered keeps its form, so a second call with another caption changes
    // nothing.
    if (ui::Forms::isRegistered(name)) return;
    // Captured by copy, as the caller's strings may be gone when the factory runs.
    ui::Forms::registerForm(name, [name, caption] { return new Placeholder(name, caption); });
}
