#include "core/filtros.h"

#include "core/globals.h"
#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"

#include <algorithm>

namespace {
qint16 contar(const vtq::Value& valor, QChar a, QChar b) {
    qint16 n = 0;
    for (const QChar c : rt::Str(valor))
        if (c == a || c == b) ++n;
    return n;
}

bool literal(QChar c) {
    return c != QLatin1Char('@');
}
} // namespace

void So_Numeros(int& KeyAscii) {
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 13 || KeyAscii == 8) return;
    KeyAscii = 0;
}

void So_Numeros_Virgula(int& KeyAscii) {
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == ',' || KeyAscii == 8) return;
    KeyAscii = 0;
}

void Trocar_Aspas(int& KeyAscii) {
    if (KeyAscii == 39) KeyAscii = 96;
}

void Verificar_Separador(const vtq::Value& valor) {
    gQtdSeparadores = Value(int(0));
    const qint16 n = contar(valor, QLatin1Char(','), QLatin1Char('.'));
    gQtdSeparadores = Value(int(n));
    if (n > 1) ui::MsgBox(QStringLiteral("Preenchimento Incorreto"), ui::vbOKOnly);
}

qint16 Contar_Separadores(const vtq::Value& valor) {
    return contar(valor, QLatin1Char(','), QLatin1Char('.'));
}

qint16 Contar_Pontos_Barras(const vtq::Value& valor) {
    return contar(valor, QLatin1Char('.'), QLatin1Char('/'));
}

QString Tirar_Espacos(const vtq::Value& valor) {
    QString s = rt::Str(valor);
    s.remove(QLatin1Char(' '));
    return s;
}

QString Formatar_Mascara(const QString& texto, const QString& mascara) {
    // Filled from the right: each "@" takes the next character of the text from its end, or a
    // blank once the text is used up; literals are copied.
    QString resultado;
    int t = texto.size() - 1;
    for (int m = mascara.size() - 1; m >= 0; --m) {
        const QChar c = mascara.at(m);
        if (literal(c)) {
            resultado.prepend(c);
        } else {
            resultado.prepend(t >= 0 ? texto.at(t) : QLatin1Char(' '));
            --t;
        }
    }
    // Characters the mask has no room for stay in front, so nothing typed is lost.
    if (t >= 0) resultado.prepend(texto.left(t + 1));
    return rt::Trim(resultado);
}

QString Remover_Mascara(const QString& texto, const QString& mascara) {
    QString s = texto;
    for (const QChar c : mascara) {
        if (!literal(c)) continue;
        // One pass per literal: a character that moves into the position just emptied is not
        // looked at again in this pass.
        const int n = s.size();
        for (int k = 0; k < n && k < s.size(); ++k)
            if (s.at(k) == c) s.remove(k, 1);
    }
    return s;
}

void Aplicar_Mascara(ui::TextBox* caixa) {
    const QString mascara = caixa->Tag();
    const QString formatado = Formatar_Mascara(caixa->Text(), mascara);
    // MaxLength limits typing only: a longer text set here stays whole.
    caixa->setMaxLength(int(mascara.size()));
    caixa->setText(formatado);
}

void Tirar_Mascara(ui::TextBox* caixa) {
    const QString mascara = caixa->Tag();
    if (!mascara.isEmpty())
        caixa->setMaxLength(int(std::count_if(mascara.cbegin(), mascara.cend(), [](QChar c) { return !literal(c); })));
    caixa->setText(Remover_Mascara(caixa->Text(), mascara));
}
