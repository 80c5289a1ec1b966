#include "printout/paginas.h"

#include "core/unidade.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "printout/motor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <vector>

namespace printout {

namespace {

// Why a page file could not be written, naming the temporary folder its build writes in: the
// build stops with these words, once.
QString falhaPagina(const QString& caminho, const std::exception& e, const QString& motivo) {
    // The folder the user knows and can free: the temporary folder holding the build's own.
    const QString pasta =
        QLatin1Char('"') + QDir::toNativeSeparators(QFileInfo(QFileInfo(caminho).absolutePath()).absolutePath()) +
        QLatin1Char('"');
    const auto* r = dynamic_cast<const rt::RuntimeError*>(&e);
    const bool cheio = r && r->number == rt::errDiskFull;
    const QString texto =
        cheio ? QStringLiteral("Não há espaço no disco da pasta temporária %1, onde as páginas do memorial são "
                               "gravadas.")
                    .arg(pasta)
              : QStringLiteral("Uma página do memorial não pôde ser gravada na pasta temporária %1. %2")
                    .arg(pasta, motivo);
    return texto + QStringLiteral("\n\nA montagem das páginas foi interrompida. Nada foi impresso.");
}
// The words of the first page file the disk refused since the build began.
QString& falhaPaginas() {
    static QString f;
    return f;
}
} // namespace

int gContPagina = 0;
QString gArquivoPagina;
bool gPaginando = false;
QString gMarcaInicio;
QString gMarcaFim;
QString gSeparadorPaginador;
int gLinhasPorPagina = 1;
QString gLinhasAcumuladas;
int gPaginasPaginador = 0;

namespace {

const QString kFimLinha = QStringLiteral("</TR>");

std::function<void()>& ganchoCeder() {
    static std::function<void()> f;
    return f;
}

std::function<void(const QString&)>& ganchoPagina() {
    static std::function<void(const QString&)> hook;
    return hook;
}

QString& pastaAtual() {
    static QString pasta;
    return pasta;
}

QStringList& pastasRetidas() {
    static QStringList pastas;
    return pastas;
}

QString marca(const QString& nome) {
    return QStringLiteral("<!--imp nome=\"") + nome + QStringLiteral("\"-->");
}

// The table structure open at each point of the collected rows, read as the HTML view reads it
// (a row closes the open cell and row, a cell the open cell, a closing tag everything opened
// after its element). A page that continues the rows reopens the tables they stand in, each
// with its heading rows (<thead>), and closes at its end what its rows left open.
class Estrutura {
  public:
    struct Elemento {
        QString tag;             // lower case
        QString abertura;        // the opening tag as written
        bool base = false;       // opened by the page's head and separator: open on every page
        qsizetype inicio = -1;   // where it opens in the rows
        qsizetype cabecaDe = -1; // a table's heading rows (its <thead>) in the rows
        qsizetype cabecaAte = -1;
    };

    // What the head and the separator leave open.
    explicit Estrutura(const QString& base) {
        ler(base, base.size(), true);
        pos_ = 0;
    }

    // Reads the rows on up to `ate` (the tags that begin before it).
    void avancar(const QString& linhas, qsizetype ate) { ler(linhas, ate, false); }

    // The text that reopens, at the row end at `de`, the tables its rows stand in. `inicio`
    // receives where the page's rows begin: after that row end when it closes a row of an
    // earlier page.
    QString reabrir(const QString& linhas, qsizetype de, qsizetype& inicio) const {
        inicio = de;
        int linha = int(pilha_.size()) - 1;
        while (linha >= 0 && pilha_[linha].tag != QLatin1String("tr"))
            --linha;
        if (linha < 0 || pilha_[linha].base) return {};
        const qsizetype depois = de + kFimLinha.size();
        inicio = depois;
        QString r;
        for (int i = 0; i < linha; ++i) {
            const Elemento& e = pilha_[i];
            if (e.base) continue;
            if (e.tag == QLatin1String("thead")) {
                // Cut inside the heading rows: they are given again up to the cut.
                r += QStringView(linhas).mid(e.inicio, depois - e.inicio);
                break;
            }
            r += e.abertura;
            // The heading rows, when the table has rows on this page (a table whose last row
            // closed the previous page is only opened to be closed again).
            if (e.cabecaDe >= 0 && e.cabecaAte >= 0 && temLinha(linhas, depois, i, linha))
                r += QStringView(linhas).mid(e.cabecaDe, e.cabecaAte - e.cabecaDe);
        }
        return r;
    }

    // Whether the row end at `fim` closes a row of a table's heading rows (inside its <thead>).
    bool naCabeca(const QString& linhas, qsizetype fim) const {
        Estrutura e = *this;
        e.avancar(linhas, fim);
        return std::any_of(e.pilha_.begin(), e.pilha_.end(),
                           [](const Elemento& el) { return !el.base && el.tag == QLatin1String("thead"); });
    }

    // The text that closes what the rows opened and left open.
    QString fechar() const {
        QString r;
        for (int i = int(pilha_.size()) - 1; i >= 0 && !pilha_[i].base; --i)
            r += QStringLiteral("</") + pilha_[i].tag + QLatin1Char('>');
        return r;
    }

  private:
    void ler(const QString& t, qsizetype ate, bool base) {
        while (pos_ < ate)
            passo(t, ate, base);
    }
    // Reads the next tag before `ate` (or moves to `ate` when there is none).
    void passo(const QString& t, qsizetype ate, bool base) {
        const qsizetype lt = t.indexOf(QLatin1Char('<'), pos_);
        if (lt < 0 || lt >= ate) {
            pos_ = ate;
            return;
        }
        if (QStringView(t).mid(lt, 4) == QLatin1String("<!--")) {
            const qsizetype fim = t.indexOf(QLatin1String("-->"), lt + 4);
            pos_ = fim < 0 ? t.size() : fim + 3;
            return;
        }
        const qsizetype gt = t.indexOf(QLatin1Char('>'), lt);
        if (gt < 0) {
            pos_ = t.size();
            return;
        }
        pos_ = gt + 1;
        const bool fecha = lt + 1 < t.size() && t.at(lt + 1) == QLatin1Char('/');
        const qsizetype n = lt + (fecha ? 2 : 1);
        qsizetype fimNome = n;
        while (fimNome < gt && t.at(fimNome).isLetterOrNumber())
            ++fimNome;
        const QString tag = t.mid(n, fimNome - n).toLower();
        if (!kTags.contains(tag)) return;
        if (fecha) {
            const int j = acima(QStringList{tag});
            if (j >= 0) tirar(j, tag == QLatin1String("thead") ? gt + 1 : lt);
            return;
        }
        if (tag == QLatin1String("tr"))
            desempilhar({QStringLiteral("table"), QStringLiteral("thead"), QStringLiteral("tbody"),
                         QStringLiteral("tfoot")},
                        lt);
        else if (tag == QLatin1String("td") || tag == QLatin1String("th"))
            desempilhar({QStringLiteral("tr")}, lt);
        else if (tag == QLatin1String("thead") || tag == QLatin1String("tbody") ||
                 tag == QLatin1String("tfoot")) {
            desempilhar({QStringLiteral("table")}, lt);
            if (tag == QLatin1String("thead") && !base && !pilha_.empty() &&
                pilha_.back().tag == QLatin1String("table"))
                pilha_.back().cabecaDe = lt;
        }
        pilha_.push_back({tag, t.mid(lt, gt + 1 - lt), base, base ? -1 : lt});
    }
    // Whether the table at `tabela` of the stack gets a row of its own from `de` on, before it
    // closes; `linha` is the row that the row end at the page's start closed.
    bool temLinha(const QString& linhas, qsizetype de, int tabela, int linha) const {
        Estrutura e = *this;
        e.pilha_.resize(linha);
        e.pos_ = de;
        while (e.pos_ < linhas.size()) {
            e.passo(linhas, linhas.size(), false);
            if (int(e.pilha_.size()) <= tabela) return false;
            for (int j = tabela + 1; j < int(e.pilha_.size()) && e.pilha_[j].tag != QLatin1String("table");
                 ++j)
                if (e.pilha_[j].tag == QLatin1String("tr")) return true;
        }
        return false;
    }
    // The nearest open element with one of these tags, -1 when none.
    int acima(const QStringList& tags) const {
        for (int i = int(pilha_.size()) - 1; i >= 0; --i)
            if (tags.contains(pilha_[i].tag)) return i;
        return -1;
    }
    // Closes what is open above the nearest of these elements.
    void desempilhar(const QStringList& tags, qsizetype pos) {
        const int j = acima(tags);
        if (j >= 0) tirar(j + 1, pos);
    }
    // Closes the elements from `j` up; a heading closed ends its table's heading rows.
    void tirar(int j, qsizetype pos) {
        for (int i = int(pilha_.size()) - 1; i >= j; --i)
            if (pilha_[i].tag == QLatin1String("thead") && i > 0 && pilha_[i - 1].cabecaAte < 0)
                pilha_[i - 1].cabecaAte = pos;
        pilha_.resize(j);
    }

    inline static const QStringList kTags = {
        QStringLiteral("table"), QStringLiteral("thead"), QStringLiteral("tbody"),
        QStringLiteral("tfoot"), QStringLiteral("tr"),    QStringLiteral("td"),
        QStringLiteral("th"),    QStringLiteral("div"),   QStringLiteral("center")};
    std::vector<Elemento> pilha_;
    qsizetype pos_ = 0;
};

} // namespace

void Ligar_Paginacao(const QString& inicio, const QString& fim, const QString& separador, int linhas) {
    gMarcaInicio = inicio;
    gMarcaFim = fim;
    gSeparadorPaginador = separador;
    gLinhasPorPagina = linhas;
    gPaginando = true;
}

void Desligar_Paginacao() {
    gPaginando = false;
}

void Acumular_Linhas() {
    const QString& t = gTextoPagina();
    const QString mi = marca(gMarcaInicio), mf = marca(gMarcaFim);
    const qsizetype i = t.indexOf(mi);
    const qsizetype f = t.indexOf(mf);
    // Without both markers, the start one first, there is no stretch to collect.
    if (i < 0 || f < 0 || f < i + mi.size()) return;
    gLinhasAcumuladas += QStringView(t).mid(i + mi.size(), f - i - mi.size());
}

void Paginar_Linhas() {
    QString& t = gTextoPagina();
    const QString mi = marca(gMarcaInicio), mf = marca(gMarcaFim);
    const qsizetype i = t.indexOf(mi);
    if (i < 0) return;
    const qsizetype f = t.indexOf(mf);
    if (f < i + mi.size()) return; // no end marker after the start one: the page stays whole
    const QString cabeca = t.left(i);
    const QString cauda = t.mid(f + mf.size());

    const QString& a = gLinhasAcumuladas;
    std::vector<qsizetype> fins;
    for (qsizetype p = a.indexOf(kFimLinha, 1, Qt::CaseInsensitive); p >= 0;
         p = a.indexOf(kFimLinha, p + 1, Qt::CaseInsensitive))
        fins.push_back(p);
    const qsizetype n = qsizetype(fins.size());
    const int L = gLinhasPorPagina < 1 ? 1 : gLinhasPorPagina;

    // Each page's rows stand in the tables they stood in when collected: the page reopens them
    // after the separator and closes them before the tail.
    Estrutura estrutura(cabeca + gSeparadorPaginador);
    const auto pagina = [&](qsizetype de, qsizetype ate) {
        estrutura.avancar(a, de);
        qsizetype inicio = de;
        const QString abre = estrutura.reabrir(a, de, inicio);
        estrutura.avancar(a, ate);
        return cabeca + gSeparadorPaginador + abre + a.mid(inicio, ate - inicio) + estrutura.fechar() + cauda;
    };

    qsizetype k = 1; // 1-based, as the row ends are counted
    gPaginasPaginador = 0;
    while (k + L < n) {
        const qsizetype de = fins[k - 1];
        // The page is cut at its L-th row end, or, when that one closes a heading row, at the
        // last row end before the table's headings: a table's title and headings never end a
        // page, they go to the next one with the table's first row (unless they are all the
        // page holds).
        qsizetype corte = k + L - 1;
        estrutura.avancar(a, de);
        for (qsizetype c = corte; c >= k; --c)
            if (!estrutura.naCabeca(a, fins[c])) {
                corte = c;
                break;
            }
        const qsizetype ate = fins[corte] - 1; // exclusive: the character before that row end is left out
        Gravar_Pagina(pagina(de, ate));
        ++gPaginasPaginador;
        k = corte + 1;
    }
    const QString resto = n > 0 ? a.mid(fins[k - 1]) : QString();
    if (Tem_Texto(resto)) {
        t = pagina(fins[k - 1], a.size());
    } else if (gPaginasPaginador > 0) {
        // The remainder shows nothing: the last cut page is the section's last page.
        --gPaginasPaginador;
    }
    // With no page cut and nothing left to show, the merged page itself is written whole as the
    // section's only page, so the count stays 0 (that page is the "+ 1").
}

void Gravar_Pagina(const QString& texto) {
    gArquivoPagina = Escrever_Pagina(texto + CRLF);
    if (ganchoPagina()) ganchoPagina()(gArquivoPagina);
    gTextoPagina().clear();
    Ceder();
}

bool Tem_Texto(const QString& fragmento) {
    QString s = fragmento;
    s.remove(CRLF);
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    qsizetype p = 0;
    for (;;) {
        const qsizetype gt = s.indexOf(QLatin1Char('>'), p);
        if (gt < 0) return false;
        const qsizetype lt = s.indexOf(QLatin1Char('<'), gt + 1);
        if (lt < 0) return false;
        if (!QStringView(s).mid(gt + 1, lt - gt - 1).trimmed().isEmpty()) return true;
        p = lt + 1;
    }
}

QString Escrever_Pagina(const QString& texto) {
    if (pastaAtual().isEmpty()) Nova_Pasta_Paginas();
    const QString caminho = QDir(pastaAtual()).filePath(QStringLiteral("~tmp%1.html").arg(gContPagina));
    // After a page the disk refused, the build stops: no other page is tried.
    if (!falhaPaginas().isEmpty()) return caminho;
    try {
        // A page file is deleted once printed: it need not reach the disk.
        sys::writeTemporaryFile(caminho, texto.toUtf8());
    } catch (const std::exception& e) {
        const QString mensagem = Mensagem_Unidade(e);
        if (mensagem.isEmpty()) throw;
        Registrar_Falha_Paginas(falhaPagina(caminho, e, mensagem));
        return caminho;
    }
    // Only a page on the disk counts as made.
    ++gContPagina;
    return caminho;
}

QString Falha_Paginas() {
    return falhaPaginas();
}

void Registrar_Falha_Paginas(const QString& mensagem) {
    if (falhaPaginas().isEmpty()) falhaPaginas() = mensagem;
}

QString Pasta_Paginas() {
    return pastaAtual();
}

void Nova_Pasta_Paginas() {
    // Named as every provisional print file, so that it is removed however the program ends.
    QTemporaryDir dir(sys::provisionalPrintTemplate());
    dir.setAutoRemove(false);
    if (!dir.isValid()) throw sys::fileError(75);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    pastaAtual() = dir.path();
}

void Apagar_Pasta(const QString& pasta) {
    if (pasta.isEmpty()) return;
    QDir d(pasta);
    if (!d.exists()) return;
    const QStringList arquivos = d.entryList({QStringLiteral("~tmp*.*")}, QDir::Files | QDir::Hidden);
    for (const QString& a : arquivos) d.remove(a);
    QDir().rmdir(pasta); // only once empty
}

void Apagar_Temporarios() {
    const QString pasta = pastaAtual();
    if (pasta.isEmpty()) return;
    if (!Pasta_Retida(pasta)) Apagar_Pasta(pasta);
    pastaAtual().clear();
}

void Reter_Pasta(const QString& pasta) {
    if (!pasta.isEmpty() && !pastasRetidas().contains(pasta)) pastasRetidas().append(pasta);
}

void Liberar_Pasta(const QString& pasta) {
    if (!pastasRetidas().removeAll(pasta)) return;
    if (pasta != pastaAtual()) Apagar_Pasta(pasta);
}

bool Pasta_Retida(const QString& pasta) {
    return pastasRetidas().contains(pasta);
}

void Reiniciar_Paginas() {
    gContPagina = 0;
    falhaPaginas().clear();
    gArquivoPagina.clear();
    gPaginando = false;
    gMarcaInicio.clear();
    gMarcaFim.clear();
    gSeparadorPaginador.clear();
    gLinhasPorPagina = 1;
    gLinhasAcumuladas.clear();
    gPaginasPaginador = 0;
}

void setPaginaGravada(std::function<void(const QString&)> hook) {
    ganchoPagina() = std::move(hook);
}

void Ceder() {
    if (ganchoCeder()) ganchoCeder()();
}

void setCeder(std::function<void()> hook) {
    ganchoCeder() = std::move(hook);
}

} // namespace printout
