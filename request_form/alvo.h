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
    virtual void Print(const QString& texto) = 0;
    // The outline of the rectangle from the current position to w mm right and h mm down, in
    // black, never filled; with w or h 0 a straight line.
    virtual void Line(double w, double h) = 0;
    // Ends the print document; raises on a target that has none.
    virtual void EndDoc();
    // Gives up a pass that failed half-way (the printer discards the document).
    virtual void Abandonar() {}
};

// Draws with a painter on a device whose resolution is given in dots per inch.
class AlvoPintor : public AlvoDesenho {
  public:
    void Print(const QString& texto) override;
    void Line(double w, double h) override;

  protected:
    QPainter pintor_;
    double dpi_ = 96;
    QPointF dispositivo(double xmm, double ymm) const;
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

// Where print documents go: the system's default printer as it is set up (no dialog, no page
// setting changed), or a PDF file when the system has no printer. Returns nullptr when no
// printer can be had (the user gave no file name). Tests replace it.
using FabricaImpressora = std::function<std::unique_ptr<QPrinter>()>;
FabricaImpressora setFabricaImpressora(FabricaImpressora fabrica);
std::unique_ptr<QPrinter> Nova_Impressora();

// The printer: one print document per pass.
class AlvoImpressora : public AlvoPintor {
  public:
    AlvoImpressora() = default;
    ~AlvoImpressora() override;
    // Takes a printer and starts its document; raises when there is none or it cannot start.
    void Iniciar() override;
    void EndDoc() override;
    void Abandonar() override;

  private:
    std::unique_ptr<QPrinter> impressora_;
};

// Records every step, for tests.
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

class AlvoGravador : public AlvoDesenho {
  public:
    void Iniciar() override { ++iniciados; }
    void Print(const QString& texto) override;
    void Line(double w, double h) override;
    void EndDoc() override { ++encerrados; }
    void Abandonar() override { ++abandonados; }
    QList<Passo> passos;
    int iniciados = 0, encerrados = 0, abandonados = 0;
};

} // namespace request_form
