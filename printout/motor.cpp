#include "printout/motor.h"

#include "core/unidade.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "printout/paginas.h"

#include <array>
#include <QDir>
#include <cerrno>
#include <vector>

namespace printout {

const QString CRLF = QStringLiteral("\r\n");

namespace {

const QString kPrefixo = QStringLiteral("<!--imp nome=\"");
const QString kFecho = QStringLiteral("\"-->");
const QString kNbsp = QStringLiteral("&nbsp;");

struct CelulaMotor {
    QString texto;
    QString atributo;
};

struct Tabela {
    QString nome;
    int colunas = 0;
    // rows[linha][coluna], grown as cells are set (slots 0..20 only).
    std::vector<std::array<CelulaMotor, kColunas + 1>> linhas;
};

struct Registros {
    std::array<QString, kSlots> nomesCampos;
    std::array<QString, kSlots> valoresCampos;
    std::array<Tabela, kSlots> tabelas;
    QString textoPagina;
};

Registros& reg() {
    static Registros r;
    return r;
}

[[noreturn]] void foraDoIntervalo() {
    throw rt::RuntimeError(9, QStringLiteral("Subscript out of range"));
}

[[noreturn]] void usoInvalidoDeNulo() {
    throw rt::RuntimeError(94, QStringLiteral("Invalid use of Null"));
}

CelulaMotor& celula(int tabela, int coluna, int linha) {
    if (tabela < 0 || tabela >= kTabelasComCelulas || coluna < 0 || coluna > kColunas || linha < 0 || linha > kLinhas)
        foraDoIntervalo();
    auto& linhas = reg().tabelas[tabela].linhas;
    if (linha >= int(linhas.size())) linhas.resize(linha + 1);
    return linhas[linha][coluna];
}

// The cell text without growing the storage ("" when never set).
const QString& textoCelula(const Tabela& t, int coluna, int linha) {
    static const QString vazio;
    if (linha < 0 || linha >= int(t.linhas.size())) return vazio;
    return t.linhas[linha][coluna].texto;
}

// The most a template may weigh. The templates are some kilobytes of HTML; 4 MB is far beyond any
// of them, and what it becomes (the page text, the page file) still fits in memory at once.
constexpr qint64 kLimiteModelo = qint64(4) << 20;

// Why a template could not be read, naming it: the build stops with these words, once.
QString falhaModelo(const QString& caminho, const sys::FileError& e) {
    const QString modelo = QLatin1Char('"') + QDir::toNativeSeparators(caminho) + QLatin1Char('"');
    const QString motivo = e.systemError == ENOENT ? QString() : Mensagem_Unidade(e);
    QString texto = QStringLiteral("O modelo da impressão %1, um arquivo do próprio programa, ").arg(modelo);
    texto += motivo.isEmpty() ? QStringLiteral("não foi encontrado.")
                              : QStringLiteral("não pôde ser lido. ") + motivo;
    return texto + QStringLiteral("\n\nA montagem das páginas foi interrompida. Nada foi impresso.");
}

// Reads a template line by line, each line followed by CR LF, into the page text. A template
// that cannot be read leaves its failure for the build to tell (Falha_Paginas) and adds nothing;
// returns whether it was read.
bool lerModelo(const QString& caminho) {
    // Read without ever waiting: a pipe or a device at the name is refused in words naming it, as
    // is a file larger than any template.
    QByteArray bytes;
    try {
        bytes = sys::readWholeFile(caminho, kLimiteModelo);
    } catch (const sys::FileError& e) {
        Registrar_Falha_Paginas(falhaModelo(caminho, e));
        return false;
    }
    const QString texto = QString::fromUtf8(bytes);
    QString& pagina = reg().textoPagina;
    pagina.reserve(pagina.size() + texto.size() + 256);
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        qsizetype fim = texto.indexOf(QLatin1Char('\n'), inicio);
        const bool ultima = fim < 0;
        if (ultima) fim = texto.size();
        qsizetype corte = fim;
        if (corte > inicio && texto.at(corte - 1) == QLatin1Char('\r')) --corte;
        pagina += QStringView(texto).mid(inicio, corte - inicio);
        pagina += CRLF;
        inicio = fim + 1;
    }
    return true;
}

QString textoDe(const Value& v) {
    return v.isEmptyOrNull() ? QString() : v.toString();
}

} // namespace

QString& gTextoPagina() {
    return reg().textoPagina;
}

void Reiniciar_Motor() {
    reg() = Registros();
}

int Achar_Campo(const QString& nome) {
    auto& nomes = reg().nomesCampos;
    for (int i = 0; i < kSlots; ++i)
        if (!nomes[i].isEmpty() && nomes[i] == nome) return i;
    for (int i = 0; i < kSlots; ++i)
        if (nomes[i].isEmpty()) {
            nomes[i] = nome;
            return i;
        }
    ui::MsgBox(QStringLiteral("Limite de campos!"), ui::vbOKOnly);
    return -1;
}

int Achar_Tabela(const QString& nome, int colunas) {
    auto& tabelas = reg().tabelas;
    for (int i = 0; i < kSlots; ++i)
        if (!tabelas[i].nome.isEmpty() && tabelas[i].nome == nome) return i;
    for (int i = 0; i < kSlots; ++i)
        if (tabelas[i].nome.isEmpty()) {
            tabelas[i].nome = nome;
            tabelas[i].colunas = colunas;
            return i;
        }
    ui::MsgBox(QStringLiteral("Limite de campos!"), ui::vbOKOnly);
    return -1;
}

void Imp_Campo(const QString& nome, const Value& valor) {
    const int i = Achar_Campo(nome);
    if (i < 0) return;
    const QString texto = textoDe(valor);
    reg().valoresCampos[i] = texto.isEmpty() ? kNbsp : texto;
}

void Imp_Tabela(const QString& nome, int colunas) {
    if (colunas < 0 || colunas > kColunas) foraDoIntervalo();
    Achar_Tabela(nome.toUpper(), colunas);
}

void Imp_Celula(const QString& nome, const Value& valor, int coluna, int linha) {
    const int i = Achar_Tabela(nome.toUpper(), 0);
    if (i < 0) return;
    celula(i, coluna, linha).texto = valor.isNull() ? QStringLiteral(" ") : textoDe(valor);
}

void Imp_Atributo(const QString& nome, const Value& atributo, int coluna, int linha) {
    const int i = Achar_Tabela(nome.toUpper(), 0);
    if (i < 0) return;
    celula(i, coluna, linha).atributo = atributo.isNull() ? QStringLiteral(" ") : textoDe(atributo);
}

void Trocar_Marca(const QString& nome, const QString& valor) {
    if (nome.isEmpty()) return;
    QString& t = reg().textoPagina;
    qsizetype pos = 0; // 0-based: the scan position 1
    for (;;) {
        if (!(pos + 1 < t.size())) {
            ui::MsgBox(QStringLiteral("Erro!!!"), ui::vbOKOnly);
            return;
        }
        // Markers that start after the scan position.
        const qsizetype inicio = t.indexOf(kPrefixo, pos + 1);
        if (inicio < 0) return;
        // Its closing quote: the first one after the prefix, so that a marker skipped at the very
        // first character does not lend its end to the next one.
        const qsizetype nomeInicio = inicio + kPrefixo.size();
        const qsizetype fecho = t.indexOf(kFecho, nomeInicio);
        if (fecho < 0) return; // an unclosed marker: outside the format
        const QStringView achado = QStringView(t).mid(nomeInicio, fecho - nomeInicio);
        if (achado.compare(nome, Qt::CaseInsensitive) == 0) {
            QString novo;
            novo.reserve(t.size() + valor.size() + 2);
            novo += QStringView(t).left(inicio);
            novo += valor;
            novo += QLatin1Char(' ');
            novo += QStringView(t).mid(inicio, fecho + kFecho.size() - inicio);
            novo += QLatin1Char(' ');
            novo += QStringView(t).mid(fecho + kFecho.size());
            t = std::move(novo);
            return;
        }
        pos = fecho;
    }
}

void Montar_Linhas(int tabela, QString& texto) {
    texto.clear();
    if (tabela < 0 || tabela >= kSlots) foraDoIntervalo();
    Tabela& t = reg().tabelas[tabela];
    const bool comCelulas = tabela < kTabelasComCelulas;
    int linha = 0;
    for (;;) {
        if (!comCelulas) break; // no cell storage: every first cell reads empty
        if (textoCelula(t, 1, linha).isEmpty()) {
            ++linha;
            if (textoCelula(t, 1, linha).isEmpty()) break;
        }
        texto += QStringLiteral("<TR>");
        texto += CRLF;
        for (int c = 1; c <= t.colunas; ++c) {
            CelulaMotor& cel = t.linhas[linha][c];
            texto += QStringLiteral("<TD ");
            texto += cel.atributo;
            texto += QStringLiteral(" >");
            texto += cel.texto;
            texto += QStringLiteral("</TD>");
            texto += CRLF;
            cel.texto.clear();
            cel.atributo.clear();
        }
        texto += QStringLiteral("</TR>");
        texto += CRLF;
        ++linha;
        if (linha > kLinhas) break;
    }
}

void Montar_Pagina(const QString& cabecalho, const QString& corpo, const QString& rodape) {
    Ceder();
    Registros& r = reg();
    r.textoPagina.clear();
    // Without its templates there is no page: none is written, and the build stops and says why.
    if ((!cabecalho.isEmpty() && !lerModelo(cabecalho)) || !lerModelo(corpo) ||
        (!rodape.isEmpty() && !lerModelo(rodape))) {
        gArquivoPagina.clear();
        return;
    }

    for (int i = 0; i < kSlots; ++i)
        if (!r.nomesCampos[i].isEmpty()) Trocar_Marca(r.nomesCampos[i], r.valoresCampos[i]);
    for (auto& n : r.nomesCampos) n.clear();

    QString linhas;
    for (int i = 0; i < kSlots; ++i) {
        if (r.tabelas[i].nome.isEmpty()) continue;
        Montar_Linhas(i, linhas);
        Trocar_Marca(r.tabelas[i].nome, linhas);
        r.tabelas[i].nome.clear();
        r.tabelas[i].colunas = 0;
    }

    if (gPaginando) {
        Acumular_Linhas();
        return;
    }
    if (!gMarcaInicio.isEmpty() && !gMarcaFim.isEmpty()) {
        Paginar_Linhas();
        gMarcaInicio.clear();
        gMarcaFim.clear();
        gLinhasAcumuladas.clear();
    }
    if (r.textoPagina.isEmpty()) {
        gArquivoPagina.clear();
        return;
    }
    gArquivoPagina = Escrever_Pagina(r.textoPagina + CRLF);
    r.textoPagina.clear();
}

QString Nome_Campo(int slot) {
    return reg().nomesCampos.at(slot);
}

QString Valor_Campo(int slot) {
    return reg().valoresCampos.at(slot);
}

QString Nome_Tabela(int slot) {
    return reg().tabelas.at(slot).nome;
}

QString Celula(int tabela, int coluna, int linha) {
    return textoCelula(reg().tabelas.at(tabela), coluna, linha);
}

// ---- HTML text functions

QString Centralizar(const Value& texto) {
    return QStringLiteral("<center>") + textoDe(texto) + QStringLiteral("</center>");
}

QString Alinhar_Esquerda(const Value& texto) {
    return QStringLiteral("<p align=\"left\">") + textoDe(texto) + QStringLiteral("</p>");
}

QString Aplicar_Fonte(const Value& texto, const Value& tamanho, const Value& face) {
    return QStringLiteral("<font size=") + textoDe(tamanho) + QStringLiteral(" face=\"") + textoDe(face) +
           QStringLiteral("\" >") + textoDe(texto) + QStringLiteral("</font>");
}

QString Negritar(const Value& texto) {
    return QStringLiteral("<b>") + textoDe(texto) + QStringLiteral("</b>");
}

QString Capitalizar(const Value& texto) {
    if (texto.isNull()) usoInvalidoDeNulo();
    const QString t = textoDe(texto);
    if (t.isEmpty()) return t;
    return t.left(1).toUpper() + t.mid(1).toLower();
}

QString Sublinhar(Value& texto, int largura) {
    if (texto.isNull()) usoInvalidoDeNulo();
    QString t = textoDe(texto);
    const int n = largura - int(t.trimmed().size());
    if (n >= 0) {
        for (int i = 0; i <= n; ++i) t += kNbsp;
        texto = Value(t);
    }
    return QStringLiteral("<u>") + t + QStringLiteral("</u>");
}

QString Quebrar_Texto(QString& texto, int& largura) {
    texto.replace(CRLF, QStringLiteral(" "));
    const int passo = largura;
    if (texto.size() < largura) return texto;
    for (;;) {
        // A blank at or after the position equal to the width (1-based).
        if (largura < 1 || texto.indexOf(QLatin1Char(' '), largura - 1) < 0) return texto;
        // The last blank before that position; none: the text stays unbroken from here on.
        const qsizetype antes = largura >= 2 ? texto.lastIndexOf(QLatin1Char(' '), largura - 2) : -1;
        if (antes < 0) return texto;
        texto.replace(antes, 1, QStringLiteral("<br>") + CRLF);
        largura += passo;
        if (passo <= 0) return texto;
    }
}

QString Contar_Linhas(const QString& texto) {
    int n = 0;
    for (qsizetype p = texto.indexOf(CRLF, 1); p >= 0; p = texto.indexOf(CRLF, p + 1)) ++n;
    return QString::number(n + 1);
}

QString HtmlEscapar(const QString& texto) {
    return texto.toHtmlEscaped();
}

} // namespace printout
