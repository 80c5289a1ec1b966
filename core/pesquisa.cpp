#include "core/pesquisa.h"

#include "core/globals.h"
#include "core/proprios.h"
#include "core/referencias.h"
#include "platform/controls.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"

#include <array>

namespace {

const QString kVTQ = QStringLiteral("VTQ");

// ---------------------------------------------------------------- type-ahead

// The capital of each Latin-1 character that stays one character in capitals (0 for "ß", which
// becomes two).
const std::array<char16_t, 256>& maiusculasLatin1() {
    static const std::array<char16_t, 256> tabela = [] {
        std::array<char16_t, 256> t{};
        for (char16_t c = 0; c < 256; ++c) {
            const QString m = rt::UCase(QString(QChar(c)));
            t[c] = m.size() == 1 ? m.at(0).unicode() : 0;
        }
        return t;
    }();
    return tabela;
}

// The first entry that begins with `texto`, letter case ignored (UCase of the entry's first as
// many characters as `texto` has equals UCase of `texto`), or -1. The entries are read where the
// list keeps them; a character of an entry that is not Latin-1, or whose capital is not one
// character, sends that entry through the rule as written, so that a dictionary of tens of
// thousands of entries is searched at typing speed without a copy of it in capitals.
int primeira(const ui::EntryList& entradas, const QString& texto) {
    const QString procurado = rt::UCase(texto);
    const qsizetype n = texto.size();
    const bool umAUm = procurado.size() == n; // each typed character one capital
    const auto& maiuscula = maiusculasLatin1();
    for (int i = 0; i < entradas.count(); ++i) {
        const QStringView entrada = entradas.view(i);
        bool regra = !umAUm;
        bool igual = true;
        for (qsizetype k = 0; k < n && !regra; ++k) {
            if (k >= entrada.size()) {
                regra = true;
                break;
            }
            const char16_t c = entrada.at(k).unicode();
            const char16_t m = c < 256 ? maiuscula[c] : 0;
            if (!m) {
                regra = true;
            } else if (m != procurado.at(k).unicode()) {
                igual = false;
                break;
            }
        }
        if (regra) igual = rt::UCase(entrada.left(n).toString()) == procurado;
        if (igual) return i;
    }
    return -1;
}

void selecionar(ui::ListBox* lista, int indice) {
    lista->setListIndex(indice);
    if (indice >= 0 && indice < lista->ListCount()) lista->scrollTo(lista->Entries().index(indice));
}

QString caractere(int codigo) {
    const char32_t c = static_cast<char32_t>(codigo);
    return QString::fromUcs4(&c, 1);
}

// ---------------------------------------------------------------- the kinds

struct Tipo {
    TipoItemProprio item;
    QString dicionario;       // dictionary table
    QString descricao;        // description column (dictionary and memorial rows alike)
    QString filtroDicionario; // extra condition on the dictionary rows, or ""
};

const QList<Tipo>& tipos() {
    static const QList<Tipo> t = {
        {{QStringLiteral("MatriPrima"), QStringLiteral("MATRIPRIMAPRODT"), QStringLiteral("CMATRIPRIMA"),
          proprios::kMateriais.limite, proprios::kMateriais.ultimo},
         QStringLiteral("DICNRMATRIPRIMA"),
         QStringLiteral("DMATRIPRIMA"),
         QString()},
        {{QStringLiteral("MaqnsEqupm"), QStringLiteral("MAQNAEQUPM"), QStringLiteral("CFONTE"),
          proprios::kMaquinas.limite, proprios::kMaquinas.ultimo},
         QStringLiteral("DICNRFONTE"),
         QStringLiteral("DFONTE"),
         QStringLiteral(" AND SFONTE = 'E'")},
        {{QStringLiteral("Combs"), QStringLiteral("COMBS"), QStringLiteral("NCOMBS"),
          proprios::kCombustiveis.limite, proprios::kCombustiveis.ultimo},
         QStringLiteral("DICNRCOMBS"),
         QStringLiteral("DCOMBS"),
         QString()},
        {{QStringLiteral("Fontes"), QStringLiteral("AR"), QStringLiteral("NPROCS"),
          proprios::kProcessos.limite, proprios::kProcessos.ultimo},
         QStringLiteral("DICNRPROCS"),
         QStringLiteral("DPROCS"),
         QString()},
        {{QStringLiteral("Despejos"), QStringLiteral("AGUA"), QStringLiteral("NPROCS"),
          proprios::kDespejos.limite, proprios::kDespejos.ultimo},
         QStringLiteral("DICNRDESPJ"),
         QStringLiteral("DDESPJ"),
         QString()},
    };
    return t;
}

bool usaRecordsetCompartilhado(const QString& tipo) {
    return tipo == QLatin1String("MatriPrima") || tipo == QLatin1String("MaqnsEqupm");
}

const Tipo* tipoDe(const QString& nome) {
    for (const Tipo& t : tipos())
        if (t.item.tipo == nome) return &t;
    return nullptr;
}

// ---------------------------------------------------------------- the calling window

ui::Form* janelaDe(QWidget* w) {
    for (QObject* p = w; p; p = p->parent())
        if (auto* f = qobject_cast<ui::Form*>(p)) return f;
    return nullptr;
}

template <class T> T* controle(ui::Form* janela, const char* nome) {
    T* c = janela ? janela->control<T>(QLatin1String(nome)) : nullptr;
    if (!c) throw rt::RuntimeError(424, QStringLiteral("Object required: ") + QLatin1String(nome));
    return c;
}

void esconder(ui::Form* j, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes)
        controle<QWidget>(j, n)->setVisible(false);
}

void habilitar(ui::Form* j, std::initializer_list<const char*> nomes, bool sim = true) {
    for (const char* n : nomes)
        controle<QWidget>(j, n)->setEnabled(sim);
}

void focoSeHabilitado(QWidget* w) {
    if (w->isEnabled()) w->setFocus();
}

// The item's description box of each kind, and the word of its entity in the messages.
const char* caixaDescricao(const QString& tipo) {
    if (tipo == QLatin1String("MatriPrima")) return "txtdMatriPrima";
    if (tipo == QLatin1String("MaqnsEqupm")) return "txtdFonte";
    if (tipo == QLatin1String("Combs")) return "txtdCombs";
    return "txtdprocs";
}

QString nomeItem(const QString& tipo) {
    if (tipo == QLatin1String("MatriPrima"))
        return gImatriprimaprodt == QLatin1String("M") ? QStringLiteral("Matéria Prima")
                                                       : QStringLiteral("Produto");
    if (tipo == QLatin1String("MaqnsEqupm")) return QStringLiteral("Equipamento");
    if (tipo == QLatin1String("Combs")) return QStringLiteral("Combustível");
    return QStringLiteral("Processo");
}

// Answer No (or a range used up): the description box is emptied and the focus goes back to
// the search box (machines leave it where it is).
void desistir(ui::Form* janela, const QString& tipo, ui::TextBox* pesquisa) {
    controle<ui::TextBox>(janela, caixaDescricao(tipo))->setText(QString());
    if (tipo == QLatin1String("MaqnsEqupm")) return;
    if (tipo == QLatin1String("Fontes"))
        focoSeHabilitado(pesquisa);
    else
        pesquisa->setFocus();
}

// Turns the window from searching to entering the new item under its code.
void prepararJanela(ui::Form* j, const QString& tipo, const QString& codigo) {
    if (tipo == QLatin1String("MatriPrima")) {
        controle<ui::TextBox>(j, "txtcMatriprima")->setText(codigo);
        esconder(j, {"txtPesquisa", "lblMsgMatriPrima", "lstdMatriPrima", "lstdMatriPrima2", "fraPesquisa"});
        auto* descricao = controle<ui::TextBox>(j, "txtdMatriPrima");
        descricao->setLocked(false);
        habilitar(j, {"fraMatriPrima", "fraMatriPrima1"});
        descricao->setFocus();
        habilitar(j, {"cmdOk", "cmdCancelar"});
        habilitar(j, {"cmdfechar"}, false);
    } else if (tipo == QLatin1String("Combs")) {
        controle<ui::TextBox>(j, "txtnCombs")->setText(codigo);
        habilitar(j, {"fraCombs"});
        auto* ident = controle<ui::TextBox>(j, "txtnCombsIdent");
        ident->setText(QStringLiteral("1"));
        ident->setLocked(true);
        auto* descricao = controle<ui::TextBox>(j, "txtdCombs");
        descricao->setLocked(false);
        descricao->setFocus();
        esconder(j, {"txtPesquisa", "lblMsgCombs", "lstdCombs", "lstdcombs2", "fraPesquisa"});
        habilitar(j, {"fraCombs1"});
        descricao->setFocus();
        habilitar(j, {"cmdOk", "cmdCancelar"});
        habilitar(j, {"cmdfechar"}, false);
    } else if (tipo == QLatin1String("MaqnsEqupm")) {
        controle<ui::TextBox>(j, "txtcFonte")->setText(codigo);
        controle<ui::TextBox>(j, "txtnFonteIdent")->setText(QStringLiteral("1"));
        habilitar(j, {"FrameIdDescr"});
        habilitar(j, {"cmdCancelar", "cmdOk"});
        habilitar(j, {"cmdfechar"}, false);
        esconder(j, {"lblMsgMaqnaEqupm", "txtdMaqEquConsl", "lstdMaqEqu", "fraPesquisa"});
        controle<ui::TextBox>(j, "txtdFonte")->setFocus();
    } else { // "Fontes"
        controle<ui::TextBox>(j, "txtnprocs")->setText(codigo);
        habilitar(j, {"fraProces"});
        auto* ident = controle<ui::TextBox>(j, "txtnprocsident");
        ident->setText(QStringLiteral("1"));
        ident->setLocked(true);
        auto* descricao = controle<ui::TextBox>(j, "txtdprocs");
        descricao->setLocked(false);
        focoSeHabilitado(descricao);
        esconder(j, {"txtdProces", "lblMsgGeral", "lstdProces", "lstdProces2", "lblProcs", "fraPesquisa"});
        focoSeHabilitado(descricao);
        habilitar(j, {"cmdOk", "cmdCancelar"});
        habilitar(j, {"cmdfechar"}, false);
    }
}

// Nothing was found: offers to register the item as one of the user's own.
void registrarItem(const QString& tipo, ui::TextBox* pesquisa) {
    ui::Form* janela = janelaDe(pesquisa);
    const int resposta = ui::MsgBox(Pergunta_Cadastro(tipo), ui::vbYesNo + ui::vbQuestion, kVTQ);
    if (resposta != ui::vbYes) {
        desistir(janela, tipo, pesquisa);
        return;
    }
    const std::optional<qint64> codigo = Proximo_Codigo(tipo);
    if (!codigo) {
        const TipoItemProprio item = *Tipo_Item_Proprio(tipo);
        ui::MsgBox(QStringLiteral("Não é possível cadastrar mais um item deste tipo (") + nomeItem(tipo) +
                       QStringLiteral("): todos os códigos reservados aos itens próprios, de ") +
                       QString::number(item.limite + 1) + QStringLiteral(" a ") +
                       QString::number(item.ultimo) + QStringLiteral(", já estão em uso."),
                   ui::vbExclamation, kVTQ);
        desistir(janela, tipo, pesquisa);
        return;
    }
    prepararJanela(janela, tipo, QString::number(*codigo));
    gNovoItem = -1;
}

} // namespace

// ---------------------------------------------------------------- type-ahead

void Procurar_Lista(ui::TextBox* texto, ui::ListBox* lista) {
    const QString t = texto->Text();
    if (t.isEmpty()) {
        if (lista->ListCount() > 0) selecionar(lista, 0);
        return;
    }
    if (const int i = primeira(lista->Entries(), t); i >= 0) selecionar(lista, i);
}

void Completar_Texto(int& KeyAscii, ui::TextBox* texto, ui::ListBox* lista) {
    const QString atual = texto->Text();
    const int digitado = int(atual.size()) - texto->SelLength();
    if (KeyAscii == 8) {
        if (digitado <= 1) return; // an ordinary Backspace
        texto->setText(atual.left(digitado - 1));
    } else {
        texto->setText(atual.left(digitado) + caractere(KeyAscii));
    }
    const int inicio = int(texto->Text().size()) - texto->SelLength();
    KeyAscii = 0;

    Procurar_Lista(texto, lista);
    texto->setText(lista->Text());
    texto->setSelStart(std::min(inicio, int(texto->Text().size())));
    texto->setSelLength(int(texto->Text().size()) - texto->SelStart());
    texto->setFocus();
}

// ---------------------------------------------------------------- keyword search

std::optional<TipoItemProprio> Tipo_Item_Proprio(const QString& tipo) {
    if (const Tipo* t = tipoDe(tipo)) return t->item;
    return std::nullopt;
}

QString Pergunta_Cadastro(const QString& tipo) {
    if (tipo == QLatin1String("MatriPrima"))
        return gImatriprimaprodt == QLatin1String("M")
                   ? QStringLiteral("Matéria Prima Inexistente Para Esta Procura. Cadastrar Matéria Prima?")
                   : QStringLiteral("Produto Inexistente Para Esta Procura. Cadastrar Produto?");
    if (tipo == QLatin1String("Combs"))
        return QStringLiteral("Combustível Inexistente Para Esta Procura. Cadastrar Combustível?");
    if (tipo == QLatin1String("MaqnsEqupm"))
        return QStringLiteral("Equipamento Inexistente para esta procura. Cadastrar Equipamento?");
    if (tipo == QLatin1String("Fontes"))
        return QStringLiteral("Processo Inexistente Para Esta Procura. Cadastrar Processo?");
    return QString();
}

std::optional<qint64> Proximo_Codigo(const QString& tipo) {
    const Tipo* t = tipoDe(tipo);
    if (!t) return std::nullopt;
    const TipoItemProprio& item = t->item;
    // The largest own code any row holds or names (core/referencias): a code a row still names is
    // never given to a new item, also once the row that held it is gone.
    const referencias::Consulta emUso = referencias::Codigos_Em_Uso(item.tabela, item.coluna);
    gSql = QStringLiteral("SELECT MAX(CODIGO) AS MaxCodigo FROM (%1)").arg(emUso.sql);
    dao::Params limites;
    for (int i = 0; i < emUso.ramos; ++i)
        limites << Value(item.limite) << Value(item.ultimo);
    if (!gBanco) throw dao::DaoError(3420, QStringLiteral("Object invalid or no longer set."));
    // Materials and machines use the shared recordset; fuels and processes one of their own.
    dao::Recordset proprio;
    dao::Recordset& rs = usaRecordsetCompartilhado(tipo) ? gRsDicionario : proprio;
    rs = gBanco->OpenRecordset(gSql, limites, dao::dbOpenSnapshot);
    const Value maior = rs.Fields(0);
    rs.Close();
    if (maior.isEmptyOrNull()) return item.limite + 1;
    const qint64 m = maior.toLongLong();
    if (m >= item.ultimo) return std::nullopt;
    return m + 1;
}

void Pesquisar_Dicionario(ui::TextBox* pesquisa, ui::ListBox* lista) {
    const QString tipo = gTipoPesquisa.toString();
    const Tipo* t = tipoDe(tipo);
    if (!t) return;
    const QString palavra = pesquisa->Text();
    if (palavra.isEmpty()) return;

    // Dictionary rows and the user's own items of every memorial whose description contains the
    // word, letter case ignored; UNION keeps one row per description and code.
    gSql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE INSTR(UCASE(%1), UCASE(?)) > 0%4 "
                          "UNION SELECT %1, %2 FROM %5 WHERE %2 > ? AND INSTR(UCASE(%1), UCASE(?)) > 0 "
                          "ORDER BY 1 COLLATE PTBR, 2")
               .arg(t->descricao, t->item.coluna, t->dicionario, t->filtroDicionario, t->item.tabela);
    if (!gBanco) throw dao::DaoError(3420, QStringLiteral("Object invalid or no longer set."));
    // Materials and machines replace the shared recordset (which their windows also use); fuels
    // and processes leave it alone. The rows are read before the list is touched: a failing
    // query leaves it as it was.
    dao::Recordset proprio;
    dao::Recordset& rs = usaRecordsetCompartilhado(tipo) ? gRsPesquisa : proprio;
    rs = gBanco->OpenRecordset(gSql, {Value(palavra), Value(t->item.limite), Value(palavra)}, dao::dbOpenSnapshot);
    QList<ui::ListEntry> achados;
    for (; !rs.EOF_(); rs.MoveNext())
        achados.append({rs.Fields(0).toString(), rs.Fields(1).toLongLong()});
    rs.Close();
    lista->Clear();
    lista->AddItems(achados);

    if (lista->ListCount() > 0) {
        lista->setListIndex(0);
        return;
    }
    pesquisa->setText(QString());
    registrarItem(tipo, pesquisa);
}

void Juntar_Campo(ui::EntryBatch& lote, const dao::RowReader& linha, int campo, qint64 dado, bool vazios) {
    QByteArrayView utf8;
    if (linha.Utf8(campo, utf8)) {
        if (vazios || !utf8.isEmpty()) lote.appendUtf8(utf8, dado);
    } else if (const QString texto = linha.Field(campo).toString(); vazios || !texto.isEmpty()) {
        lote.append(texto, dado);
    }
}

ui::EntryBatch Ler_Uniao(const QString& sql, const QList<vtq::Value>& params) {
    ui::EntryBatch lote;
    gBanco->ForEachRow(sql, params, [&](const dao::RowReader& linha) { Juntar_Campo(lote, linha, 1, linha.LongLong(0), true); });
    lote.sortByData();
    ui::sortAsPtbr(lote);
    return lote;
}

QList<ui::ListEntry> Ler_Lista(dao::Recordset& rs, int texto, int dado) {
    QList<ui::ListEntry> entradas;
    for (; !rs.EOF_(); rs.MoveNext())
        entradas.append({rs.Fields(texto).toString(), rs.Fields(dado).toLongLong()});
    return entradas;
}

void Encher_Lista(ui::ListBox* lista, dao::Recordset& rs, int texto, int dado) {
    lista->AddItems(Ler_Lista(rs, texto, dado));
}
