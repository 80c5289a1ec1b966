#pragma once
// The template engine of the printed memorial.
//
// A page is made by registering named fields (Imp_Campo) and named tables with their cells
// (Imp_Tabela, Imp_Celula, Imp_Atributo) and then merging them into the header, body and footer
// templates with Montar_Pagina. A template marks the place of a field or a table with an HTML
// comment, <!--imp nome="NOME"-->; the value goes in front of the marker, which stays in the page.
// Field names are looked up exactly (letter case included) and placed in the first marker of that
// name in any letter case; table names are upper-cased. Fields go in before tables, so a field may
// carry table markers of its own. Texts are placed as they are given: callers escape database
// values (HtmlEscapar).
//
// The registers are program-wide and hold one page at a time: Montar_Pagina empties the field
// names and the tables it rendered. Errors (a template that cannot be read or is larger than any
// template, 4 MB; a cell out of range) are raised to the caller; nothing here traps. Templates and
// page files are UTF-8, lines joined with CR LF.
#include "platform/value.h"

#include <QString>

namespace printout {

using vtq::Value;

inline constexpr int kSlots = 101;      // fields 0..100, tables 0..100
inline constexpr int kTabelasComCelulas = 21; // cell storage for table slots 0..20
inline constexpr int kColunas = 50;     // columns 0..50 (column 0 is never rendered)
inline constexpr int kLinhas = 1000;    // rows 0..1000

extern const QString CRLF;

// Registration of one page.
void Imp_Campo(const QString& nome, const Value& valor);
void Imp_Tabela(const QString& nome, int colunas);
void Imp_Celula(const QString& nome, const Value& valor, int coluna, int linha);
void Imp_Atributo(const QString& nome, const Value& atributo, int coluna, int linha);
// Merges the registered values into the templates (full paths; header and footer may be "") and
// writes the page file (paginas.h), or collects its rows while pagination is on. A template that
// cannot be read writes nothing: its failure, naming it in the user's words, waits in
// Falha_Paginas for the build to stop and tell it once.
void Montar_Pagina(const QString& cabecalho, const QString& corpo, const QString& rodape = QString());

// The steps of Montar_Pagina, for the pagination and for tests.
void Trocar_Marca(const QString& nome, const QString& valor);
void Montar_Linhas(int tabela, QString& texto);
int Achar_Campo(const QString& nome);       // -1 when the register is full
int Achar_Tabela(const QString& nome, int colunas); // -1 when the register is full

// The text of the page being assembled.
QString& gTextoPagina();
// Empties every register (fields, tables, cells, page text). Each build starts so.
void Reiniciar_Motor();
// What a field slot and a table slot hold (tests).
QString Nome_Campo(int slot);
QString Valor_Campo(int slot);
QString Nome_Tabela(int slot);
QString Celula(int tabela, int coluna, int linha);

// HTML text functions.
QString Centralizar(const Value& texto);
QString Alinhar_Esquerda(const Value& texto);
QString Aplicar_Fonte(const Value& texto, const Value& tamanho, const Value& face);
QString Negritar(const Value& texto);
QString Capitalizar(const Value& texto);             // Null raises 94
QString Sublinhar(Value& texto, int largura);        // pads the caller's text; Null raises 94
QString Quebrar_Texto(QString& texto, int& largura); // changes the caller's text and width
QString Contar_Linhas(const QString& texto);
// The text with &, <, > and " written as HTML entities (for database values).
QString HtmlEscapar(const QString& texto);

} // namespace printout
