#pragma once
// The rules of "Informações Cadastrais" that read beyond the box: the CEP against the municipality,
// the areas and the cost that the activity and the request's answers allow. The window shows,
// enables and refuses by them; the declarations of its boxes (core/caixas_cadastro.cpp) judge a
// stored memorial by them, for the judge of the memorial and the import.
#include "platform/dao.h"
#include "platform/value.h"

#include <QString>
#include <optional>

namespace regras_cadastro {

// The CEP (its digits, or the mask's text "nnnnn-nnn") against the municipality: its first five
// characters, its first four followed by "*" and its first three followed by "**" are looked up
// among the patterns the CEP table lists for the municipality. The regional office of the first
// listed; nothing when none is. Database errors pass on.
std::optional<qint32> Regional_Do_Cep(dao::Database& banco, const QString& cep, qint64 nmuncp);
// Whether the municipality is listed (MUNCP): the window judges the CEP against a municipality
// it names only.
bool Municipio_Listado(dao::Database& banco, qint64 nmuncp);
inline constexpr const char* kCepForaDoMunicipio = "Preenchimento Incorreto do CEP para este Município";

// A stored activity (CIBGE: the activity's code times 1000 plus its sub-code): its seven-digit
// code and its sub-code, read from the last ten digits as the window reads them.
qint64 Codigo_Da_Atividade(const vtq::Value& cibge);
qint64 Subcodigo_Da_Atividade(const vtq::Value& cibge);

// A mining activity (codes 1000000 to 1499999): only it takes a mining area.
bool Atividade_Mineraria(const vtq::Value& cibge);
inline constexpr const char* kLavraIndevida =
    "Preenchimento Indevido da Área da Lavra Para Atividade Diferente de Minerária";

// The cost's frame: shown for the public systems (4011800, 4100901) and for an activity of
// 9000000 to 9099999 whose weight (CNAE, level 4) is none or 0, the collection (9000099, sub-code
// 2) excepted; hidden otherwise. NaoCadastrada: an activity of that range the CNAE table lacks
// (its frame hidden too).
enum class Custo { Oculto, Exibido, NaoCadastrada };
Custo Quadro_Do_Custo(dao::Database& banco, const vtq::Value& cibge);

// The equipment area is typed only for a request that is no renewal and declares new equipment
// (answer 5), as its questionnaire row stores them.
bool Area_De_Equipamentos_Em_Uso(const vtq::Value& dobjto, const vtq::Value& nequpmnovo);

// The seasonal period is typed once "Sim" is ticked, which the window ticks for a stored period.
bool Producao_Sazonal(const vtq::Value& periodo);

// The request's object that requires the CNPJ: the renewal (and the operating licence of older
// requests).
bool Objeto_Exige_Cnpj(const vtq::Value& dobjto);

// The disposals of the sanitary sewage the window offers: the public sewer (81) and those of its
// list, as the discharge stores them.
inline constexpr qint32 kRedePublica = 81;
inline constexpr qint32 kOutrasDisposicoes[] = {831, 810, 89, 87, 86, 82, 886};

// The column the registration window's own row answers (any value): its boxes are judged as the
// save judges them, every box the save requires required, whatever the stored row held before.
// A stored row never holds it.
inline constexpr const char* kLinhaDaJanela = "JANELA:CADASTRO";

// The same for "Motivo da Solicitação": its row answers what its options and boxes hold as it is
// about to store them, with what only the window knows (the new establishment ticked, the answers
// of its option pairs as "S", "N" or none). A stored row never holds it: the window shows every
// stored request with all of its answers given, so its rules judge the window alone.
inline constexpr const char* kLinhaDaSolicitacao = "JANELA:SOLICITACAO";
inline constexpr const char* kNovoEstabelecimento = "JANELA:NOVO";
inline constexpr const char* kAmpliacaoDaAtividadeFim = "JANELA:AMPLIACAO";
inline constexpr const char* kRenovacao = "RENOVAÇÃO";

} // namespace regras_cadastro
