#pragma once
// The import's progress window: its bar spans the run's files, and reads one accepted transfer
// file into the database.
#include "platform/form.h"
#include "transfer/importacao.h"

namespace ui {
class Label;
class ProgressBar;
} // namespace ui

class frmImportacaoBar : public ui::Form {
    Q_OBJECT
  public:
    frmImportacaoBar();
    // Steps of the bar for each file: a large file moves the bar while it is read and inserted.
    static constexpr int kPassos = 100;
    // The bar spans `arquivos` files, from the first.
    void Preparar(int arquivos);
    // The bar at file `arquivo` (from 0) done to `fracao` (0 to 1); it never moves back.
    void Avancar(int arquivo, double fracao);
    // Inserts the file's rows through the import's statements, telling `progresso` how far they
    // have come. Errors pass on to the caller, which rolls the file back.
    void Importar(const transfer::ArquivoLido& arquivo, transfer::Insercao& insercao,
                  const transfer::Progresso& progresso = {});

    ui::ProgressBar* pBar1;
    ui::Label* Label1;
};
