#include "printout/paginas.h"

#include "platform/system.h"
#include "printout/motor.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <vector>

namespace printout {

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

    qsizetype k = 1; // 1-based, as the row ends are counted
    gPaginasPaginador = 0;
    while (k + L < n) {
        const qsizetype de = fins[k - 1];
        const qsizetype ate = fins[k + L - 1] - 1; // exclusive: the character before that row end is left out
        Gravar_Pagina(cabeca + gSeparadorPaginador + a.mid(de, ate - de) + cauda);
        ++gPaginasPaginador;
        k += L;
    }
    const QString resto = n > 0 ? a.mid(fins[k - 1]) : QString();
    if (Tem_Texto(resto)) {
        t = cabeca + gSeparadorPaginador + resto + cauda;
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
    ++gContPagina;
    QFile f(caminho);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw sys::fileError(sys::fileErrorNumber(f.error(), errno));
    const QByteArray dados = texto.toUtf8();
    if (f.write(dados) != dados.size() || !f.flush()) {
        const int e = errno;
        f.close();
        throw sys::fileError(sys::fileErrorNumber(f.error(), e));
    }
    f.close();
    return caminho;
}

QString Pasta_Paginas() {
    return pastaAtual();
}

void Nova_Pasta_Paginas() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (base.isEmpty()) base = QDir::tempPath();
    QTemporaryDir dir(QDir(base).filePath(QStringLiteral("vtq-impressao-XXXXXX")));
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

} // namespace printout
