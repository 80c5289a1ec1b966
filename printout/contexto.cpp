/*
 * Holds the one context shared by a printout build, and manages its database connection, key and
 * margins.
 */
#include "printout/contexto.h"

#include "core/banco.h"
#include "platform/apppath.h"
#include "platform/system.h"

namespace printout {

ContextoImpressao& Impressao() {
    static ContextoImpressao c;
    return c;
}

void Abrir_Banco() {
    Fechar_Banco();
    Impressao().banco = Abrir_Banco_Trabalho();
}

void Fechar_Banco() {
    auto& banco = Impressao().banco;
    if (!banco) return;
    try {
        banco->Close();
    } catch (...) {
    }
    // Reached even when Close throws, so a second call finds null and returns.
    banco.reset();
}

dao::Params Chave() {
    // The order must match the placeholders in kOndeChave.
    return {vtq::Value(qint64(Impressao().nmuncp)), vtq::Value(Impressao().nseqnc)};
}

sys::PageMargins Margens_Impressao() {
    const auto margem = [](const char* nome, double padrao) {
        bool ok = false;
        const double v = sys::setting(QStringLiteral("Impressao/") + QLatin1String(nome), padrao).toDouble(&ok);
        // A setting that is not a number, or is negative such as -1, yields the default; 0 is
        // kept.
        return ok && v >= 0 ? v : padrao;
    };
    return {margem("MargemEsquerda", 0.6), margem("MargemDireita", 0.0), margem("MargemTopo", 0.75),
            margem("MargemBaixo", 0.75)};
}

} // namespace printout
