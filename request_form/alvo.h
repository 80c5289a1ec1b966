#pragma once
// The drawing target of the request form: the printer, the preview picture, or a recorder for
// tests. Coordinates are millimetres from the target's top-left corner (on the printer the corner
// of the page's printable area).
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

#include <QPrinter>

namespace request_form {

constexpr long kPreto = 0;
constexpr long kCinza = 12632256; // RGB 192, 192, 192

// One drawing step with the target's state it was drawn in.
struct Passo {
    enum Tipo { Texto, Caixa } tipo;
    double x, y;       // target millimetres
    double w = 0, h = 0;
    QString texto;
    double tamanho = 0;
    bool negrito = false, italico = false;
    long cor = kPreto;
    QString fonte;
    int largura = 0; // pen width of boxes
};

class AlvoDesenho {
  public:
    virtual ~AlvoDesenho() = default;

    int ScaleMode = 6; // millimetres
    int DrawWidth = 1; // pen width of boxes and lines, in device pixels
    QString FontName = QStringLiteral("Arial");
    double FontSize = 8;
    bool FontBold = false;
    bool FontItalic = false;
    long ForeColor = kPreto;
    double CurrentX = 0;
    double CurrentY = 0;

    // Starts a drawing pass (a print document on the printer; a clean white picture on the
    // preview). Raises when the target cannot start.
    virtual void Iniciar() = 0;
    // Draws a text with the top-left corner of its cell at the current position; "" draws nothing.
    void Print(const QString& texto);
    // The outline of the rectangle from the current position to w mm right and h mm down, in
    // black, never filled; with w or h 0 a straight line.
    void Line(double w, double h);
    // Ends the print document; raises on a target that has none.
    virtual void EndDoc();
    // Gives up a pass that failed half-way (the printer discards the document).
    virtual void Abandonar() {}

  protected:
    // Takes one drawing step of Print or Line, in the state it was asked in: draws it, or
    // records it.
    virtual void tracar(const Passo& p) = 0;

  private:
    // The step of a text (w, h 0) or of a box in the current state.
    Passo passo(Passo::Tipo tipo, const QString& texto, double w = 0, double h = 0) const;
};

// Draws with a painter on a device whose resolution is given in dots per inch.
class AlvoPintor : public AlvoDesenho {
  protected:
    void tracar(const Passo& p) override { desenhar(p); }
    QPainter pintor_;
    double dpi_ = 96;
    QPointF dispositivo(double xmm, double ymm) const;
    // Draws a recorded step as it was drawn.
    void desenhar(const Passo& p);
    // Where a recorded step puts ink, in device pixels (at least every pixel it marks).
    QRectF tinta(const Passo& p) const;
};

// The preview: an off-screen white image that keeps the drawing between repaints.
class AlvoImagem : public AlvoPintor {
  public:
    explicit AlvoImagem(QImage* imagem) : imagem_(imagem) {}
    void Iniciar() override;
    // The image is complete: the painter lets it go.
    void Concluir();

  private:
    QImage* imagem_;
};

// The user declined the print ("Cancelar" in the PDF dialog): nothing is printed, and that is no
// failure to tell.
struct ImpressaoCancelada {};

// Where print documents go: the system's default printer as it is set up (no dialog, no page
// setting changed), or a PDF file when the system has no printer. Returns nullptr when no
// printer can be had; raises ImpressaoCancelada when the user declined the PDF file. Tests
// replace it.
using FabricaImpressora = std::function<std::unique_ptr<QPrinter>()>;
// What the user's "Cancelar" looks like while a print waits for the print server (its start, its
// hand-over); a print cancelled so raises ImpressaoCancelada. Empty: none.
void setCancelamento(std::function<bool()> cancelado);
FabricaImpressora setFabricaImpressora(FabricaImpressora fabrica);
std::unique_ptr<QPrinter> Nova_Impressora();

// The printer: one print document per pass. The drawing goes on the sheet when the document
// ends: from the printer's printable corner, as the form is drawn, unless some of its ink would
// fall where the printer cannot print or within a quarter inch of the paper's edge
// (sys::printableArea); then it is moved, and made smaller by the same factor across and down
// where it is larger than that area, as little as keeps all of it inside.
class AlvoImpressora : public AlvoPintor {
  public:
    AlvoImpressora() = default;
    ~AlvoImpressora() override;
    // Takes a printer and starts its document; raises when there is none or it cannot start
    // (ImpressaoCancelada when the user declined it).
    void Iniciar() override;
    void EndDoc() override;
    void Abandonar() override;

  protected:
    void tracar(const Passo& p) override { passos_ << p; } // drawn when the document ends

  private:
    std::unique_ptr<QPrinter> impressora_;
    QPointF canto_; // the printer's printable corner, device pixels from the paper's
    QList<Passo> passos_;
    // Puts the recorded drawing on the sheet.
    void Assentar();
};

// Records every step, for tests.
class AlvoGravador : public AlvoDesenho {
  public:
    void Iniciar() override { ++iniciados; }
    void EndDoc() override { ++encerrados; }
    void Abandonar() override { ++abandonados; }
    QList<Passo> passos;
    int iniciados = 0, encerrados = 0, abandonados = 0;

  protected:
    void tracar(const Passo& p) override { passos << p; }
};

} // namespace request_form
