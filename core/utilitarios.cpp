#include "core/utilitarios.h"

#include "core/banco.h"
#include "core/globals.h"
#include "platform/apppath.h"
#include "platform/runtime.h"
#include "platform/system.h"

#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QPointer>
#include <functional>

namespace {

// The window's controls of a kind, each followed in case it is destroyed.
template <class T> QList<QPointer<T>> controles(const QWidget* janela) {
    QList<QPointer<T>> c;
    for (T* w : janela->findChildren<T*>())
        c.append(w);
    return c;
}

} // namespace

void Limpar_Campos() {
    ui::Form* janela = ui::Forms::activeChild();
    if (!janela) janela = qobject_cast<ui::Form*>(QApplication::activeWindow());
    Limpar_Campos(janela);
}

void Mostrar_Guardado(ui::ComboBox* lista, const QString& texto, std::optional<qint64> codigo) {
    if (!lista) return;
    int achada = -1;
    for (int i = 0; i < lista->ListCount() && achada < 0; ++i)
        if (codigo ? lista->ItemData(i) == *codigo : lista->List(i).compare(texto, Qt::CaseInsensitive) == 0)
            achada = i;
    if (achada < 0) {
        lista->AddItem(texto);
        achada = lista->NewIndex();
        if (codigo) lista->setItemData(achada, *codigo);
    }
    lista->setListIndex(achada);
}

QString Codigo_Memorial() {
    return rt::Format(vtq::Value(qint64(gNmuncp)), QStringLiteral("000")) +
           rt::Format(vtq::Value(gNseqnc), QStringLiteral("000"));
}

void Definir_Ajuda(ui::Form* janela, const QString& topico) {
    sys::setHelpFile(sys::InstallPath() + QStringLiteral("/") + topico);
    if (janela) janela->setHelpTopic(topico);
}

void Limpar_Campos(ui::Form* janela, const QWidget* manter) {
    if (!janela) return;
    const auto limpar = [manter](const QWidget* w) { return w && (!manter || !manter->isAncestorOf(w)); };
    // Each pass takes the controls as they are when it starts: a Change handler that creates
    // controls does not change it, and a control one destroys is passed over. The passes run in
    // one go, without the event loop: a close the user asks for meanwhile waits until they end.
    for (const QPointer<ui::TextBox>& t : controles<ui::TextBox>(janela))
        if (limpar(t)) t->setText(QString());
    for (const QPointer<ui::MultiLineTextBox>& t : controles<ui::MultiLineTextBox>(janela))
        if (limpar(t)) t->setText(QString());
    for (const QPointer<ui::ComboBox>& c : controles<ui::ComboBox>(janela))
        if (limpar(c)) c->setListIndex(-1);
}

void Carregar_Grade(const std::shared_ptr<dao::Database>& banco, ui::FlexGrid* grade, const QString& sql,
                    int colunas, const dao::Params& params) {
    // Every step reports its own error with "Erro" and the filling goes on with the next one. A
    // read the file's state stops (gone, emptied, damaged) is told in the file's words instead: an
    // empty list is never left as if the rows were gone.
    auto passo = [](const std::function<void()>& f) {
        try {
            f();
            return true;
        } catch (const dao::DaoError& e) {
            const QString estado = Mensagem_Leitura_Banco({e.number, e.source, e.description});
            if (estado.isEmpty()) {
                ui::MsgBox(QStringLiteral("Erro"), ui::vbOKOnly);
            } else if (!Estado_Banco_Ja_Dito(estado)) {
                ui::MsgBox(estado, ui::vbExclamation + ui::vbOKOnly, QStringLiteral("VTQ"));
            }
            return false;
        } catch (...) {
            ui::MsgBox(QStringLiteral("Erro"), ui::vbOKOnly);
            return false;
        }
    };

    ui::RedrawGuard pintura(grade); // painting resumes however the fill ends
    const sys::IniSnapshot separadores; // every number of the list read with the same separators
    passo([&] { grade->setCols(colunas); });
    dao::Recordset rs;
    const bool aberto = passo([&] {
        if (!banco) throw dao::DaoError(3420, QStringLiteral("Object invalid or no longer set."));
        Exigir_Legivel(*banco);
        rs = banco->OpenRecordset(sql, params, dao::dbOpenSnapshot);
    });

    int linha = 1;
    if (aberto) {
        // The grid grows to the rows read at once, not a row at a time.
        passo([&] {
            if (grade->Rows() < linha + rs.RecordCount()) grade->setRows(linha + rs.RecordCount());
        });
        while (!rs.EOF_()) {
            if (grade->Rows() <= linha) passo([&] { grade->setRows(linha + 1); });
            for (int i = 0; i != grade->Cols(); ++i) {
                QString texto;
                passo([&] { texto = rs.Fields(i).toString(); });
                passo([&] { grade->setTextMatrix(linha, i, texto); });
            }
            ++linha;
            rs.MoveNext();
        }
        rs.Close();
    }
    passo([&] { grade->setRows(linha); });
}
