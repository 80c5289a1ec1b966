#pragma once
// What the rules of the discharge window ("Fontes de Poluição da Água - Efluentes Líquidos
// (Despejos)") compute: its boxes' numbers and periods, the disposals that take a complement or a
// Q7,10, the flows of its boxes. The rules themselves are the window's declarations
// (core/caixas_agua.cpp), which its OK, the judge, the import and the registration's save ask.
#include "core/derivados.h"
#include "platform/msgbox.h"
#include "platform/value.h"

#include <QString>
#include <optional>
#include <utility>

namespace regras_despejo {

// The window's messages that the box declarations (core/caixas_agua.cpp) and the rules here share.
inline constexpr const char* kFormatoPeriodo = "Periodicidade de descarte inválida. Formato tem de ser nn/ddd";
inline constexpr const char* kPeriodoZero = "Período não pode ser zero";
inline constexpr const char* kSemComplemento = "Disposição Final não exige complemento";
inline constexpr const char* kQ710SemDisposicao =
    "Preencher campo Q7,10(m³/d), \rsomente para Disposição Final entre 831 e 834";
inline constexpr const char* kExpoenteSemQ710 =
    "Preencher valor do expoente, \rsomente quando o campo Q7,10(m³/d) estiver preenchido";
extern const QString kRecirculacao;
// The column the parameter window's row answers (with a value) while its parameter is included:
// the declarations that only its include asks (core/caixas_agua.cpp) read it.
inline constexpr const char* kParametroIncluido = "JANELA:PARAMETRO_INCLUIDO";

// The number a box's text stands for (locale notation; empty 0). Raises 13 for a text that is not
// a number.
double Valor(const QString& texto);
// Whether a box's text reads as a number (an empty text does).
bool Numerico(const QString& texto);

// The final disposals that take a complement, and those that take a Q7,10.
bool Disposicao_Com_Complemento(double disposicao);
bool Disposicao_Com_Q710(double disposicao);

// A periodicity "nn/ddd": 1 or 2 digits, "/", 1 to 3 digits; nothing for any other text.
std::optional<std::pair<int, int>> Ler_Periodicidade(const QString& texto);
// The flows of the boxes' texts, as the discharge's row stores them. Raises 13 for a text that is
// not a number.
derivados::Vazoes Vazoes_Dos_Textos(const QString& continua, const QString& volume,
                                    const QString& periodicidade, const QString& recirculada);
// A stored value as the window's box shows it: "" for Null, a number 0 or a text reading as 0.
QString Texto_Mostrado(const vtq::Value& v);
// A stored value of a discharge's column as its box shows it: by the box's declaration
// (caixas::Mostrar) where the column has one, else as Texto_Mostrado.
QString Mostrado_Na_Caixa(const char* coluna, const vtq::Value& v);
// The box a save that wrote the sanitary-sewage discharge shows after it went through when that
// discharge no longer passes its window's rules (read on gBanco); nothing when it passes.
std::optional<QString> Aviso_Do_Esgoto(qint32 nmuncp, double nseqnc);

} // namespace regras_despejo
