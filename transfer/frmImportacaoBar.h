#pragma once
// The import's progress window: reads one accepted transfer file into the database.
#include "platform/form.h"

namespace ui {
class Label;
class ProgressBar;
} // namespace ui

namespace transfer {
struct ArquivoLido;
class Insercao;
} // namespace transfer

class frmImportacaoBar : public ui::Form {
    Q_OBJECT
  public:
    frmImportacaoBar();
    // Inserts the file's rows through the import's statements; the bar advances by one file.
    // Errors pass on to the caller, which rolls the file back.
    void Importar(const transfer::ArquivoLido& arquivo, transfer::Insercao& insercao);

    ui::ProgressBar* pBar1;
    ui::Label* Label1;
};
