#pragma once
// The save rules of the discharge window ("Fontes de Poluição da Água - Efluentes Líquidos
// (Despejos)") over one discharge's values as its boxes show them. The window's OK, the judge of
// the memorial (derivados::Recusas_Da_Agua), the import's check and the registration's save (which
// writes the sanitary-sewage discharge) all ask Primeira_Falha.
#include "core/derivados.h"
#include "platform/msgbox.h"
#include "platform/value.h"

#include <QString>
#include <optional>
#include <utility>

namespace regras_despejo {

// The boxes of the window a rule refuses (the Q7,10 pair is hidden: its refusal points at the
// final disposal).
enum class Caixa {
    Tipo,
    Descricao,
    Vazao,
    Metodo,
    Periodicidade,
    Volume,
    Duracao,
    Disposicao,
    Complemento,
    Recirculacao
};

// A box's caption in the window, and the column of AGUA it stores (the Q7,10 pair's refusal
// points at the disposal).
QString Rotulo(Caixa c);
const char* Coluna(Caixa c);

// A discharge's values as the window's boxes show them.
struct Textos {
    QString nprocs, dprocs, vazao, metodo, periodicidade, volume, duracao, disposicao, complemento,
        recirculada, q710, expoenteQ710;
};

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

struct Falha {
    QString mensagem; // the window's own text
    Caixa caixa;
    // A rule the window checks after each box's own check on leaving (the recirculation, the Q7,10
    // pair); the others come before them.
    bool depoisDosCampos = false;
    // A box's own rule (core/caixas_agua.cpp): caixas::Recusas_Do_Memorial and the import's box
    // check report it, so the judge of the water rows does not tell it again.
    bool daCaixa = false;
    // The box the window shows it in, as the box's declaration gives it (caixas::Aviso).
    int icone = ui::vbCritical;
    bool tituloDoPrograma = false;
};
// The first rule of the window's OK that the values fail, in the window's order; nothing when the
// window takes them.
std::optional<Falha> Primeira_Falha(const Textos& t);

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
// A stored discharge row (as read by derivados::Campo) as the window shows it.
Textos Textos_Do_Despejo(const derivados::Campo& campo);

// The failure as the judge words it: the window by its title, the row, the box and what to do.
QString Recusa_Do_Despejo(qint64 nprocs, qint64 ident, const Falha& f);
// The box a save that wrote the sanitary-sewage discharge shows after it went through when that
// discharge no longer passes its window's rules (read on gBanco); nothing when it passes.
std::optional<QString> Aviso_Do_Esgoto(qint32 nmuncp, double nseqnc);

} // namespace regras_despejo
