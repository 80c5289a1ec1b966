#pragma once
// "Impressão do Dossivar - VTQ": builds the printed memorial of the memorial chosen in the main
// menu's print list (gNmuncpImp, gNseqncImp) when it loads, shows its pages one at a time with
// page navigation, and prints the page shown or the cover and index and the checked sections
// through the print manager (frmImpVtqGere). Closing it deletes the page files and gives the
// main menu back.
//
// The build runs as long work (ui::BusyWork): at every page, and every row a paginated section
// collects, the window is redrawn with its progress (the section being made and the pages so far,
// lmontagem) and the window manager answered; keys and clicks given meanwhile, and until the window
// is usable again (enabled with its pages, or a box up), are dropped. The print manager, printing
// meanwhile, answers its user all along. Closed
// meanwhile, the build stops at its next page and the window goes; the pages being queued for a
// print are queued whole first. A build that does not complete (a template missing, a page the
// disk refused, an error the user chose to stop at) leaves nothing to print: after the one box
// that says why, its pages are deleted, every way to print or to see a page is off, and the window
// offers "Tentar de novo" (cmdrefazer) or "Fechar". A page the disk refused stops the build at once:
// the progress counts only the pages written. "Tentar de novo" on a memorial deleted since says so and
// gives the main menu back, as the first build does.
//
// The page list ord holds the page files: the cover at entry 0, the index at entry 1, page n at
// entry n + 1. The build's steps are installed in secoes.h.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/htmlview.h"
#include "platform/value.h"

#include <QStringList>

#include <array>
#include <functional>

class Trap;
namespace ui {
class BusyWork;
}

class frmImpVtq : public ui::Form {
    Q_OBJECT
  public:
    frmImpVtq();
    ~frmImpVtq() override;

    void Form_Load() override;
    void Form_QueryUnload(int& cancel) override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;

    // ---- the build
    void Construir();
    bool Construindo() const { return mConstruindo; }
    // Whether the pages of a completed build are there to be seen and printed.
    bool Paginas_Prontas() const { return mProntas; }
    // Lets events in during the build or while pages are queued (see the header); nothing
    // otherwise.
    void Ceder();
    // Common steps of the sections.
    QString Modelo(const QString& arquivo) const; // a template, beside the installed program
    void Mostrar_Carregando();
    // The header fields "NMUNCP", "NSEQNC", "data" and, unless left out, "rs".
    void Campos_Cabecalho(bool comRazaoSocial = true);
    // Lists the page just written (gArquivoPagina) in ord and selects it; nothing when none.
    void Adicionar_Pagina();
    // A page cut within a section: writes the page so far from the body template, lists it,
    // registers the section's tables (registrar) and the header fields again for the next page,
    // counts it in paginasExtras and starts linhaAtual at 0.
    void Nova_Pagina(const QString& corpo, const std::function<void()>& registrar = {});
    // A code its dictionary lacks: the fixed text (ending in " = ") and the code, OK only; told
    // once a page making for each text.
    void Avisar_Codigo(const QString& texto, const vtq::Value& codigo);
    // The end of a section with data: counts its pages (paginasExtras + 1 unless given), keeps the
    // last page number in *ultimaPagina, writes the last page from the body template and lists it.
    void Fim_Secao(const QString& corpo, int* ultimaPagina = nullptr, int paginas = -1);

    int paginaAtual = 0;
    int paginasExtras = 0;
    int linhaAtual = 0;
    int fimMateriaPrima = 0, fimProdutos = 0, fimMaquinas = 0, fimResiduos = 0, fimCombustivel = 0,
        fimFontesAgua = 0;
    vtq::Value fimProcessos; // empty at the start, which counts as 0

    // ---- the viewer
    void Atu_pag();
    void ck_todos();
    void padrao_tecla(int& KeyCode);
    // Shows the page at position p of ord; buttons = false leaves the two navigation buttons.
    void Mostrar_Posicao(int p, bool botoes = true);

    void cmdproximo_Click();
    void cmdanterior_Click();
    void bver_Click(int index);
    void bverindice_Click();
    void birpara_Click();
    void chtodos_Click();
    void ccapin_Click();
    void ck_Click(int index);
    void cmdop_Click();
    void cmdfechar_Click();
    void cmdfechr_Click();
    void cmdrefazer_Click();
    void tira_foc_Timer();
    void web_GotFocus();

    // ---- printing (the queue of the print manager)
    void coloca_pagina(int posicao);
    void imp_numero_pag(int posicao);
    void imp_par(const vtq::Value& primeira, const vtq::Value& ultima);
    void Command1_Click();
    void Command3_Click();

    ui::HtmlView* web;
    ui::PictureBox* SSPanel1;
    ui::CommandButton *cmdop, *Command1, *cmdanterior, *cmdproximo, *cmdfechr;
    ui::Label *Label2, *Npag_atu;
    ui::Label* lmontagem;          // the build's progress, in the bar while it runs
    ui::CommandButton* cmdrefazer; // "Tentar de novo", after a build that did not complete
    ui::Frame* fr;
    ui::CheckBox* ccapin;
    ui::CommandButton* bverindice;
    std::array<ui::CheckBox*, 10> ck;
    std::array<ui::CommandButton*, 10> bver;
    ui::CheckBox* chtodos;
    ui::Label* Label1;
    ui::ComboBox* txtnvia;
    ui::CommandButton *Command3, *birpara, *cmdfechar;
    ui::Label *lx, *ly;
    ui::Timer* tira_foc;
    ui::ListBox *ord, *lisf, *lisff;
    ui::Label* npag;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    // The build's outcome told and the window made usable, the work's input dropped until then.
    void Terminar_Construcao(ui::BusyWork& trabalho, Trap& trap, bool ausente);
    void Fim_Construcao(Trap& trap);
    // The build did not complete: see the header.
    void Interromper_Construcao();
    // Every control that shows or prints pages on (a build completed) or off.
    void Habilitar_Paginas(bool sim);
    void Mostrar_Progresso();
    // The progress in the bar in the place of the page buttons and the page count, or these back.
    void Mostrar_Montagem(bool sim);
    // The first and last page of every section as before the index fills them ("-1").
    void Limpar_Indice();
    // Every section box, "Capa e Índice" and "Todos" unchecked, without their handlers' effects.
    void Desmarcar_Secoes();
    ui::BusyWork* mTrabalho = nullptr; // the long work under way, if any
    Trap* mTrap = nullptr;             // the build's, while it runs
    QStringList mAvisados;             // the kinds of missing code told in this page making
    QString mSecao;                    // the section being made
    bool mProntas = false;
    bool mExistia = false; // the memorial was there when a build of this window began
    // Work that lets events in (a print queued): a close asked meanwhile waits for its end.
    void Ocupar() { ++mOcupada; }
    void Desocupar();
    void Entregar_Ao_Gerenciador(ui::BusyWork& trabalho, Trap& trap);
    bool mConstruindo = false;
    int mOcupada = 0;
    bool mFecharPedido = false; // closed while the window worked
    bool mArrastando = false;
};

// 1 while a check-box handler changes other check boxes.
extern int gMarcando;
