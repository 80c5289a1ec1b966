#pragma once
// The users' comments on the program, one per company name (table SUGESTOES), on the main
// menu's connection. Company names compare as the legacy engine did: case ignored, accents kept.
// Every value is bound; every write fails on error (the error passes on to the caller).
#include "core/regras_campos.h"
#include "platform/dao.h"

#include <QString>
#include <optional>

namespace home {

// The most a comment may hold, in characters (a line break counts two): a few pages of text, so
// that a memorial's transfer file stays far within what the import takes.
inline constexpr int kLimiteSugestao = kCaracteresSugestao;

// The comment stored for a company name, if any.
std::optional<QString> Sugestao_Da_Empresa(dao::Database& banco, const QString& razaoSocial);
// Stores a new comment for memorial (nmuncp, nseqnc), with the company name of its EMPRS row and
// COD 0. A memorial that is not in the file is refused (Recusar_Gravacao) with kMemorialAusente.
void Inserir_Sugestao(dao::Database& banco, qint32 nmuncp, double nseqnc, const QString& texto);
// Replaces and deletes the comment of a company name; return the rows changed. None found is
// refused (Recusar_Gravacao): «Registro não encontrado. Nada foi alterado.».
long Atualizar_Sugestao(dao::Database& banco, const QString& razaoSocial, const QString& texto);
long Apagar_Sugestao(dao::Database& banco, const QString& razaoSocial);

// The key filter of the comment: an apostrophe becomes a backquote, a vertical bar is dropped.
void Filtrar_Sugestao(int& KeyAscii);

} // namespace home
