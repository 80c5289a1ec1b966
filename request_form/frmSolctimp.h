#pragma once
// "Impressão do Formulário 'Solicitação de' ": the preview of the request form of the memorial
// just exported, redrawn every second, printed in one or two copies. The window draws nothing
// itself: the main menu installs the drawing (its Solicitacaode) with setDesenhoSolicitacao.
#include "platform/controls.h"
#include "platform/form.h"
#include "request_form/alvo.h"

#include <QImage>
#include <QPointer>
#include <functional>

namespace request_form {
using Desenho = std::function<void(AlvoDesenho&)>;
void setDesenhoSolicitacao(Desenho desenho);
} // namespace request_form

// The preview picture: paints its off-screen image, which keeps the last drawing.
class ImagemFormulario : public ui::PictureBox {
    Q_OBJECT
  public:
    using ui::PictureBox::PictureBox;
    QImage imagem;
    // Gives the image the picture's size, keeping what was drawn.
    void ajustarImagem();

  protected:
    void paintEvent(QPaintEvent* e) override;
};

class frmSolctimp : public ui::Form {
    Q_OBJECT
  public:
    frmSolctimp();

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;

    void Timer1_Timer();
    void bimp1_Click();
    void bimp2_Click();
    void cmdfechr_Click();
    void barraLateral_Change();

    // One printed copy; false when it could not be printed (after saying so) or the user declined
    // it ("Cancelar" in the PDF dialog, which is told nothing).
    bool Imprimir_Copia();

    // Whether a print is under way (the print server may be waited for meanwhile, the window
    // responsive): its buttons are off, the wait is shown as the print manager shows it, with
    // "Cancelar", and a close asked meanwhile closes the window once the print ends.
    bool Imprimindo() const { return mImprimindo; }

    ImagemFormulario* ImgImp;
    ui::VScrollBar* barraLateral;
    ui::Timer* Timer1;
    ui::PictureBox* pnlopcao;
    ui::CommandButton *bimp1, *bimp2, *cmdfechr;

  private:
    // Prints the copies, one after the other; a copy not printed stops the rest.
    void Imprimir(int copias);
    bool mImprimindo = false;
    bool mCancelado = false;    // "Cancelar" pressed in the wait
    bool mFecharPedido = false; // closed while printing
    QPointer<QWidget> mEspera;  // the wait's window
};

void registerRequestFormForms();
