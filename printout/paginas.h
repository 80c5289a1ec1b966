#pragma once
// Page files and the pagination of long tables.
//
// Every page of a printout is a file "~tmp<n>.html" (n from 0 in the order the pages are made)
// in a private folder of its build, never the program's folder. Apagar_Temporarios deletes
// those files only.
//
// Pagination: between Ligar_Paginacao and Desligar_Paginacao each Montar_Pagina collects the
// rows between the start and end markers instead of writing a file; the next Montar_Pagina cuts
// the collected rows into pages of gLinhasPorPagina row ends ("</TR>", any letter case), each
// made of the text before the start marker, the separator, the rows and the text after the end
// marker. A page whose last row end would close one of a table's heading rows (its <thead>: a
// title row, the column headings) ends instead before those headings, so that they open the next
// page with the table's rows. Rows that continue a table of an earlier page stand in that table again: the page
// reopens, after the separator, the tables the rows stood in when collected (each with its
// heading rows, a <thead>, when it has rows on the page) and closes them before the text after
// the end marker. After the cut the section has gPaginasPaginador + 1 pages: the page files it
// wrote.
#include <QString>
#include <functional>

namespace printout {

// Page files.
extern int gContPagina;         // page files written by this build
extern QString gArquivoPagina;  // the last page file written ("" when the last page wrote none)

// Pagination state.
extern bool gPaginando;
extern QString gMarcaInicio;
extern QString gMarcaFim;
extern QString gSeparadorPaginador;
extern int gLinhasPorPagina;
extern QString gLinhasAcumuladas;
extern int gPaginasPaginador;

void Ligar_Paginacao(const QString& inicio, const QString& fim, const QString& separador, int linhas);
void Desligar_Paginacao();
void Acumular_Linhas();
void Paginar_Linhas();
// Writes the text as the next page file, shows it and lists it in the printout window (the
// hook below), and empties the page text.
void Gravar_Pagina(const QString& texto);
// Whether an HTML fragment shows any text between its tags.
bool Tem_Texto(const QString& fragmento);

// Writes the text as the next page file and returns its path (counts it in gContPagina). A
// page the disk or its folder refused raises nothing and is not counted: its failure, in the
// user's words (naming the temporary folder, saying that nothing was printed), waits in
// Falha_Paginas for the build to stop and tell it once. Any other failure is raised.
QString Escrever_Pagina(const QString& texto);
// The words of the first page file that could not be written, or template that could not be read,
// since the build began ("" when there was none); Reiniciar_Paginas forgets it.
QString Falha_Paginas();
// Keeps `mensagem` as the build's failure, unless one is kept already.
void Registrar_Falha_Paginas(const QString& mensagem);

// The folder of the current build's page files. Novo_Pasta_Paginas makes a fresh private one.
QString Pasta_Paginas();
void Nova_Pasta_Paginas();
// Deletes the page files of the current build (and their folder once empty); never reports an
// error. A folder still being printed is handed to the printing (Reter_Pasta) and deleted when
// it ends (Liberar_Pasta).
void Apagar_Temporarios();
void Apagar_Pasta(const QString& pasta);
void Reter_Pasta(const QString& pasta);
void Liberar_Pasta(const QString& pasta);
bool Pasta_Retida(const QString& pasta);

// Puts pagination, counter and last page back to their start (each build starts so).
void Reiniciar_Paginas();

// Called by Gravar_Pagina with every page it writes (the printout window lists it).
void setPaginaGravada(std::function<void(const QString&)> hook);

// A point where a long build may let events in (every page merged or written, every row
// collected): calls the hook installed by the printout window while it builds; nothing without one.
void Ceder();
void setCeder(std::function<void()> hook);

} // namespace printout
