#pragma once
// "Gerenciador de impressão ": prints the queued page files one per tick of its 100 ms timer,
// each on one sheet with its footer, in one print job per queue, showing the progress; "Cancelar"
// stops between pages, or ends a wait for the print server, the window saying it is cancelling
// meanwhile. It unloads itself when the queue is done or cancelled; pages queued after "Cancelar"
// are a print of their own, started once the cancelled one ended. Only a queue printed to its end
// is printed: cancelled, stopped by an error (a page file that cannot be read) or closed, the job
// is abandoned and nothing of it reaches the printer or a PDF file. A tick lets events in while it
// works (to draw its progress, to keep "Cancelar" answering while the print server is waited for):
// the window closed meanwhile is "Cancelar", and goes once the tick has ended. It is independent of
// other long work (ui::BusyWork): while pages of another memorial are made, or an export or an
// import runs, "Cancelar" and its close act at once; only the queueing of its own pages holds them.
// While an export or an import holds the database (Banco_Retido) its ticks print nothing: no box
// and no wait for the print server inside that work; the print goes on once it has ended. A tick
// never takes the user's input for another window: what the user gives while it lays out a page
// waits for the tick's end (the manager's "Cancelar" and close too: they are taken before the next
// page), and while the print server is waited for only the manager and a box it shows answer (the
// other windows drop it, as busy windows do), so that no other work (an export clicked) runs
// inside it.
//
// The queue is fila (page files) and fila_pag (their footers), always appended in pairs; a
// footer beginning with "&b" prints the text after it centred below the page.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/htmlview.h"
#include "platform/printer.h"

class frmImpVtqGere : public ui::Form {
    Q_OBJECT
  public:
    frmImpVtqGere();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;

    void tempo_imp_Timer();
    void bcancel_Click();
    void web_DocumentComplete();
    // Keeps the page files of this folder until the printing ends.
    void Reter(const QString& pasta);
    // The print job of the queue (its last sheet's layout).
    const sys::HtmlPrintJob& Trabalho() const { return mTrabalho; }

    ui::Label *Label1, *lest;
    ui::ProgressBar* por;
    ui::CommandButton* bcancel;
    ui::Timer* tempo_imp;
    ui::HtmlView* web;
    ui::Label *CNL, *webC, *lsair;
    ui::ListBox *fila, *fila_pag;

  signals:
    // After each printed page, with the number of pages printed so far.
    void paginaImpressa(int impressas);

  private:
    sys::HtmlPrintJob mTrabalho;
    QStringList mPastas;
    bool mNoTique = false;
    bool mEntradaRetida = false; // the tick let events in without the user's input
    bool mEncerrando = false;   // the window unloads itself
    bool mFecharPedido = false; // closed while a tick ran: unloaded once it ends
    bool mConcluida = false; // every page of the queue is on the job
    int mCorte = 0;          // the pages queued when "Cancelar" was pressed
    // One tick: prints the next page, or ends the print.
    void Tique();
    // Unloads the window by its own decision (the print ended, was cancelled or stopped).
    void Encerrar();
    // After "Cancelar": starts the pages queued since as a print of their own; false when none.
    bool Recomecar();
    // A page file that cannot be read: told, naming the page and its file; the print stops.
    void Pagina_Ilegivel(int i, const QString& arquivo);
};
