#include "transfer/exportacao.h"

#include "core/globals.h"
#include "platform/apppath.h"
#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "transfer/formato.h"

#include <QDir>
#include <QSet>

namespace transfer {

namespace {

const QString kTitulo = QStringLiteral("VTQ");

QString aspas(const QString& nome) {
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// The table's primary-key columns, in key order.
QStringList chave(dao::Database& banco, const QString& tabela) {
    QStringList cols;
    dao::Recordset rs =
        banco.OpenRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"),
                            {tabela}, dao::dbOpenForwardOnly);
    for (; !rs.EOF_(); rs.MoveNext())
        cols << rs.Fields(0).rawText();
    return cols;
}

} // namespace

void Anexar_Tabela(dao::Database& banco, const QString& tabela, qint64 nmuncp, double nseqnc,
                   QString& arquivo) {
    const dao::TableDef def = banco.GetTableDef(tabela);
    QStringList colunas;
    bool temChave = false;
    for (const dao::FieldDef& f : def.fields) {
        colunas << aspas(f.name);
        if (f.name == QLatin1String("NMUNCP")) temChave = true;
    }
    QStringList ordem;
    for (const QString& c : chave(banco, def.name))
        ordem << aspas(c);
    if (ordem.isEmpty()) ordem << QStringLiteral("rowid");
    QString sql = QStringLiteral("SELECT ") + colunas.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                  aspas(def.name);
    dao::Params params;
    if (temChave) {
        sql += QStringLiteral(" WHERE NMUNCP = ? AND NSEQNC = ?");
        params << Value(nmuncp) << Value(nseqnc);
    }
    sql += QStringLiteral(" ORDER BY ") + ordem.join(QLatin1Char(','));
    dao::Recordset rs = banco.OpenRecordset(sql, params, dao::dbOpenForwardOnly);

    arquivo += QLatin1Char('[') + tabela + QStringLiteral("]\r\n");
    const int n = int(def.fields.size());
    for (; !rs.EOF_(); rs.MoveNext()) {
        for (int i = 0; i < n; ++i) {
            const auto texto = textoValor(rs.Fields(i));
            if (!texto) throw CaractereInvalido(tabela, def.fields[i].name);
            arquivo += *texto;
            arquivo += kSeparador;
        }
        arquivo += QStringLiteral("\r\n");
    }
}

QByteArray Conteudo_Arquivo(dao::Database& banco, qint64 nmuncp, double nseqnc,
                            const std::function<void()>& progresso) {
    QSet<QString> existentes;
    for (const dao::TableDef& t : banco.TableDefs())
        existentes.insert(t.name);
    QString arquivo;
    for (const QString& tabela : tabelas()) {
        if (!existentes.contains(tabela)) continue; // exact name: another spelling is another table
        Anexar_Tabela(banco, tabela, nmuncp, nseqnc, arquivo);
        if (progresso) progresso();
    }
    return sys::toCp1252(arquivo);
}

namespace {

// Writes the file and marks the memorial exported, all or nothing.
void Concluir_Exportacao(dao::Database& banco, const QString& caminho, const QByteArray& conteudo,
                         qint64 nmuncp, double nseqnc) {
    dao::Engine& motor = dao::DBEngine();
    motor.BeginTrans();
    try {
        const long linhas =
            banco.Execute(QStringLiteral("UPDATE EMPRS SET CSITCA = 2 WHERE NMUNCP = ? AND NSEQNC = ?"),
                          {Value(nmuncp), Value(nseqnc)}, dao::dbFailOnError);
        if (linhas != 1) throw dao::DaoError(dao::errNoCurrentRecord, QStringLiteral("No current record."));
        sys::writeWholeFile(caminho, conteudo);
        motor.CommitTrans();
    } catch (...) {
        motor.Rollback();
        throw;
    }
}

} // namespace

bool Exportar_Dados(const QString& pasta, ui::ProgressBar* barra,
                    const std::function<void()>& atualizarPasta) {
    auto avancar = [barra] {
        if (barra && barra->Value() < 33) barra->setValue(barra->Value() + 1);
    };
    std::shared_ptr<dao::Database> banco;
    bool concluida = false;
    try {
        const qint64 nmuncp = rt::CLng(Value(gNmuncpExp.toString()));
        const double nseqnc = rt::CDbl(Value(gNseqncExp.toString()));
        banco = dao::Database::Open(QDir(sys::AppPath()).filePath(QStringLiteral("vtq.MDB")));
        const QByteArray conteudo = Conteudo_Arquivo(*banco, nmuncp, nseqnc, avancar);
        const QString nome = nomeArquivo(gVersao.toString(), gDrazaosocilExp.toString(),
                                         gNmuncpExp.toString(), gNseqncExp.toString());
        Concluir_Exportacao(*banco, QDir(pasta).filePath(nome), conteudo, nmuncp, nseqnc);
        concluida = true;
    } catch (const CaractereInvalido& e) {
        ui::setMousePointer(ui::vbDefault);
        ui::MsgBox(e.description, ui::vbCritical | ui::vbOKOnly, kTitulo);
    } catch (const vtq::Error& e) {
        ui::setMousePointer(ui::vbDefault);
        switch (e.number) {
        case rt::errDiskNotReady:
            ui::MsgBox(QStringLiteral("Disquete não está na unidade especificada."),
                       ui::vbCritical | ui::vbOKOnly, kTitulo);
            break;
        case rt::errDiskFull:
            if (barra) barra->setValue(0);
            ui::MsgBox(QStringLiteral("Espaço na unidade especificada como destino é insuficiente."),
                       ui::vbCritical | ui::vbOKOnly, kTitulo);
            break;
        case rt::errPermissionDenied:
            ui::MsgBox(QStringLiteral("Disquete protegido contra gravação."), ui::vbCritical | ui::vbOKOnly,
                       kTitulo);
            break;
        default:
            // The number with the blank that stands for its sign.
            ui::MsgBox(
                QStringLiteral("Durante a emissão ocorreu um erro com o seguinte código: ") +
                    (e.number < 0 ? QString::number(e.number) : QLatin1Char(' ') + QString::number(e.number)),
                ui::vbOKOnly);
            break;
        }
    } catch (const std::exception& e) {
        ui::setMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("Durante a emissão ocorreu um erro com o seguinte código: ") +
                       QStringLiteral(" 0"),
                   ui::vbOKOnly);
    }
    if (banco) banco->Close();
    if (!concluida) return false;
    if (atualizarPasta) atualizarPasta();
    ui::setMousePointer(ui::vbDefault);
    avancar();
    ui::MsgBox(QStringLiteral("Exportação Concluída."), ui::vbOKOnly, kTitulo);
    return true;
}

} // namespace transfer
