#pragma once
// List type-ahead, the dictionary keyword search and the registration of the user's own items.
//
// The keyword search serves four entry windows, chosen by gTipoPesquisa. Each window passes its
// search box and result list; the registration step reaches the window's other controls by name
// (ui::Form::control), so each window carries them under these names:
//   "MatriPrima"  frmMateriaPrima: txtPesquisa, lstdMatriPrima2 (passed); txtcMatriprima,
//                 txtdMatriPrima, lblMsgMatriPrima, lstdMatriPrima, fraPesquisa, fraMatriPrima,
//                 fraMatriPrima1, cmdOk, cmdCancelar, cmdfechar
//   "MaqnsEqupm"  frmMaqnsEqptos: txtdMaqEquConsl, lstdMaqEqu (passed); txtcFonte, txtnFonteIdent,
//                 txtdFonte, lblMsgMaqnaEqupm, fraPesquisa, FrameIdDescr, cmdOk, cmdCancelar, cmdfechar
//   "Combs"       frmCombustivel: txtPesquisa, lstdcombs2 (passed); txtnCombs, txtnCombsIdent,
//                 txtdCombs, lblMsgCombs, lstdCombs, fraPesquisa, fraCombs, fraCombs1, cmdOk,
//                 cmdCancelar, cmdfechar
//   "Fontes"      frmFontesPolucAr: txtdProces, lstdProces2 (passed); txtnprocs, txtnprocsident,
//                 txtdprocs, lblMsgGeral, lblProcs, lstdProces, fraPesquisa, fraProces, cmdOk,
//                 cmdCancelar, cmdfechar
// Text boxes are ui::TextBox, lists ui::ListBox; the others any widget. A missing control raises
// error 424 naming it.
//
// Call it from the search box's focus-loss handler inside a trap step:
//     trap([&] { Pesquisar_Dicionario(txtPesquisa, lstdMatriPrima2); });
// A database error then reaches Tratar_Erro and stops the handler.
#include "platform/entrylist.h"
#include "platform/value.h"

#include <QString>
#include <optional>

namespace dao {
class Recordset;
class RowReader;
} // namespace dao
namespace ui {
class TextBox;
class ListBox;
} // namespace ui

// Appends field `campo` of the row being read to `lote`, as an entry with data `dado`, without a
// string per row; an empty text (or null) is left out unless `vazios`.
void Juntar_Campo(ui::EntryBatch& lote, const dao::RowReader& linha, int campo, qint64 dado, bool vazios);

// The rows (code, description) of a UNION query as entries (description, code), in the order of
// ORDER BY 2 COLLATE PTBR with equal descriptions by code, as SQLite orders a UNION: sorted here on
// one key per row instead of the collation per pair in the query.
ui::EntryBatch Ler_Uniao(const QString& sql, const QList<vtq::Value>& params = {});

// The entries a query gives a list: field `texto` as each entry's text, field `dado` as its data.
QList<ui::ListEntry> Ler_Lista(dao::Recordset& rs, int texto, int dado);
// Fills a list from a query, as Ler_Lista reads it, in one go: nothing else runs meanwhile, so
// the window it fills cannot close under it.
void Encher_Lista(ui::ListBox* lista, dao::Recordset& rs, int texto, int dado);

// Selects the first entry of the list that begins with the box's text (letter case ignored,
// accents kept); an empty box selects the first entry; no match leaves the selection as it was.
void Procurar_Lista(ui::TextBox* texto, ui::ListBox* lista);

// Type-ahead completion from a key press: extends the typed beginning with the key (Backspace
// takes back one typed character), selects the matching entry and shows its text with the
// completed tail selected. Consumes the key (KeyAscii = 0) unless it is a Backspace that the
// box handles itself.
void Completar_Texto(int& KeyAscii, ui::TextBox* texto, ui::ListBox* lista);

// Keyword search of the kind in gTipoPesquisa: fills the result list with the dictionary entries
// and the user's own items (of every memorial) whose description contains the search box's text,
// letter case ignored, one entry per description and code, ordered by description, the code as
// item data, the first entry selected. When nothing is found the search box is emptied and the
// user is offered to register the item as one of their own (the window then switches to entry).
// A failing query raises to the caller's trap.
void Pesquisar_Dicionario(ui::TextBox* pesquisa, ui::ListBox* lista);

// The kinds of the keyword search.
struct TipoItemProprio {
    QString tipo;   // the gTipoPesquisa value
    QString tabela; // table of the memorial rows that hold the user's own items
    QString coluna; // code column
    qint64 limite;  // own codes lie above this bound
    qint64 ultimo;  // last code of the range
};
// The kind for a gTipoPesquisa value, or nothing for a value without a keyword search.
std::optional<TipoItemProprio> Tipo_Item_Proprio(const QString& tipo);

// The next free own code of a kind over the whole database file (gBanco): 1 + the largest code
// above the bound, or the first code of the range when there is none. Nothing when the range is
// used up. Raises on a database error.
std::optional<qint64> Proximo_Codigo(const QString& tipo);

// The registration question of a kind ("MatriPrima" words it by gImatriprimaprodt).
QString Pergunta_Cadastro(const QString& tipo);
