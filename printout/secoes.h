#pragma once
// The steps of a printout build, in their fixed order.
//
// frmImpVtq's load builds the printout: its start, then these twelve steps in this order, then
// its end. Each step is empty until a page of the printout is installed with Definir_Passo; an
// empty step makes no page. A step receives the window and the build's trap: it runs each
// statement that may fail as trap([&] { ... }), so that an error is reported and the build goes
// on with the next statement or ends, as the user chooses.
//
// What a section step has at hand (frmImpVtq): Mostrar_Carregando (the loading page),
// Modelo("x.html") (a template's path), Campos_Cabecalho (the four header fields of "cab.html"),
// Adicionar_Pagina (list the page just written), Nova_Pagina (a page cut when a section's row
// budget is passed), Avisar_Codigo (a code missing from its dictionary), Fim_Secao (the end of a
// section with data: page count, last-page number, its last page); paginaAtual, paginasExtras,
// linhaAtual, the last-page numbers fim*, the section boxes ck, the lists lisf/lisff (first and
// last page of each section, "-1" until the index fills them) and ord (the index and the cover
// replace its entries 1 and 0 with ord->setList). Data comes from printout::Impressao() (contexto.h): the build's own connection, the
// memorial's key (Chave()), and the date and company name the company page leaves there.
// The engine (motor.h) and the pagination (paginas.h) make the pages.
#include <functional>

class frmImpVtq;
class Trap;

namespace printout {

enum Passo {
    PassoEmpresa,        // page 1, section box 0
    PassoMateriaPrima,   // box 1
    PassoProdutos,       // box 2
    PassoMaquinas,       // box 3
    PassoResiduos,       // box 4
    PassoCombustivel,    // box 5
    PassoProcessos,      // box 6 (paginated)
    PassoBalancoHidrico, // box 7
    PassoFontesAgua,     // box 8 (paginated)
    PassoEntrega,        // box 9
    PassoIndice,         // replaces ord entry 1
    PassoCapa,           // replaces ord entry 0
    kPassos
};

using PassoConstrucao = std::function<void(frmImpVtq&, Trap&)>;

void Definir_Passo(Passo passo, PassoConstrucao executar);
const PassoConstrucao& Passo_Construcao(int passo);
// Empties every step (tests).
void Limpar_Passos();

} // namespace printout
