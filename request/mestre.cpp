/*
 * Saves a memorial's request, company and inventory rows, which share one two-part key, and keeps
 * what a window last read of them. Creating and altering each pass a lambda to Gravar_Memorial and
 * run their statements inside it. Creation looks for company and inventory rows only when told
 * that the key is that of the memorial being altered, and then updates the rows it finds and
 * inserts the others. The two EMPRSQUEST statements take their values from the same list, so
 * column order matters across functions.
 */
#include "request/mestre.h"

#include "core/errors.h"
#include "core/globals.h"
#include "core/linhas_lidas.h"
#include "core/situacao.h"
#include "platform/runtime.h"

namespace request {

namespace {

// Every statement binds its values; the key is always the last two parameters.
dao::Params comChave(dao::Params p, const Solicitacao& s) {
    // p is a copy, so the caller's list is not changed. With an empty list the result is the key
    // alone, which is what the two existence checks pass.
    p << Value(qint64(s.nmuncp)) << Value(s.nseqnc);
    return p;
}

// The activity code as the number column CIBGE keeps it; Null when no code was chosen.
Value numeroAtividade(const QString& codigo) {
    bool ok = false;
    // Empty text, text that is no number and a number too large all clear ok and end as Null.
    // Leading zeros do not survive: "0012345678" is stored as 12345678. Ten digits fit a double
    // exactly.
    const qint64 n = codigo.toLongLong(&ok);
    return ok ? Value(double(n)) : Value::null();
}

// For EMPRS.SMICROEMPRS, which keeps the flag as text; EMPRSQUEST.SMICROEPP is bound as a boolean
// in finalidades.
QString simNao(bool sim) {
    return sim ? QStringLiteral("S") : QStringLiteral("N");
}

// The nine values stand in the order DOBJTO to SENDRCALTRD, which both the insert and the update
// of EMPRSQUEST follow; moving one means changing both statements. A chosen purpose is stored as
// its own number and an unchosen one as 0: reforma alone gives 0, 0, 0, 4, 0.
dao::Params finalidades(const Solicitacao& s) {
    return {Value(s.objeto),
            Value(s.edifcConstruir ? 1 : 0),
            Value(s.edifcExistente ? 2 : 0),
            Value(s.ampliacao ? 3 : 0),
            Value(s.reforma ? 4 : 0),
            Value(s.equipamentos ? 5 : 0),
            Value(int(s.situacao)),
            Value(s.microEpp),
            Value(s.alteracaoEndereco)};
}

// Whether the company row of the key exists, and the date it was registered on.
bool temEmpresa(const Solicitacao& s, QDate& cadastro) {
    gSql = QStringLiteral("SELECT ACADST FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?");
    dao::Recordset rs = gBanco->OpenRecordset(gSql, comChave({}, s));
    const bool tem = !rs.EOF_();
    // Without a row, cadastro keeps the value the caller gave it.
    if (tem) cadastro = rs.Fields(QStringLiteral("ACADST")).toDate();
    rs.Close();
    return tem;
}

bool temInventario(const Solicitacao& s) {
    gSql = QStringLiteral("SELECT NMUNCP FROM EMPRSINVNT WHERE NMUNCP=? AND NSEQNC=?");
    dao::Recordset rs = gBanco->OpenRecordset(gSql, comChave({}, s));
    const bool tem = !rs.EOF_();
    rs.Close();
    return tem;
}

// Name, street and ACADST are left alone, so a company row kept during creation retains its
// registration data.
void atualizarEmpresa(const Solicitacao& s) {
    Executar_Exigido(QStringLiteral("UPDATE EMPRS SET CIBGE=?, DATIVD=?, SMICROEMPRS=? WHERE NMUNCP=? AND NSEQNC=?"),
             comChave({numeroAtividade(s.atividade), Value(s.dativd), Value(simNao(s.microEpp))}, s));
}

void atualizarInventario(const Solicitacao& s) {
    Executar_Exigido(QStringLiteral("UPDATE EMPRSINVNT SET CCLASFKESTRO=? WHERE NMUNCP=? AND NSEQNC=?"),
             comChave({Value(int(s.situacao))}, s));
}

} // namespace

QString Razao_Social_Provisoria() {
    // Character 160 is the no-break space: the column gets a text that is not empty but looks
    // blank.
    return QString(QChar(0xA0));
}

bool Incluir_Solicitacao(const Solicitacao& s, bool chaveDoMemorialAlterado) {
    return Gravar_Memorial(s.nmuncp, s.nseqnc, [&] {
        QDate data = rt::Date();
        bool empresa = false, inventario = false;
        // When the flag is false nothing is looked up, both answers stay false and all three rows
        // are inserted with today's date.
        if (chaveDoMemorialAlterado) {
            QDate cadastro;
            empresa = temEmpresa(s, cadastro);
            inventario = temInventario(s);
            // The memorial being altered is not in the file at all (another copy put in its
            // place, or removed meanwhile): nothing of it is made anew.
            if (!empresa) Recusar_Gravacao();
            // The request row is found by the date the memorial was registered on.
            if (cadastro.isValid()) data = cadastro;
        }

        dao::Params quest{Value(qint64(s.nmuncp)), Value(s.nseqnc)};
        // Twelve values for twelve placeholders: the key, the nine of finalidades and the date.
        // IPOTNCPOLDR and ISITCA are written into the statement as 3 and Null and take no value.
        quest << finalidades(s) << Value(data);
        Executar(
            QStringLiteral("INSERT INTO EMPRSQUEST (NMUNCP, NSEQNC, IPOTNCPOLDR, DOBJTO, NESTBLNOVO, "
                           "NEDIFCEXIST, NAMPLC, NREFRMMODFC, NEQUPMNOVO, NSITCA, SMICROEPP, SENDRCALTRD, "
                           "ISITCA, AINFRM) values (?, ?, 3, ?, ?, ?, ?, ?, ?, ?, ?, ?, Null, ?)"),
            quest);

        if (empresa) {
            atualizarEmpresa(s);
        } else {
            Executar(
                QStringLiteral("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, DLOGRD, CCEP, ACADST, "
                               "SMICROEMPRS, CIBGE, DATIVD) values (?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                {Value(qint64(s.nmuncp)), Value(s.nseqnc), Value(Razao_Social_Provisoria()),
                 Value(Razao_Social_Provisoria()), Value(data), Value(simNao(s.microEpp)),
                 numeroAtividade(s.atividade), Value(s.dativd)});
            // A new memorial starts incomplete, never without a status.
            Escrever_Situacao(s.nmuncp, s.nseqnc, kIncompleto);
        }

        if (inventario) {
            // Only the situation is written to a kept inventory row; its quantities, hours and
            // AINFRM stay as they were.
            atualizarInventario(s);
        } else {
            Executar(QStringLiteral(
                         "INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC, QAREATERRN, QFUNCNADMNS, QFUNCNPRODT, "
                         "HINICIPRODT, HTERMNPRODT, NPRODTMES, NPRODTDIA, CCLASFKESTRO, AINFRM) "
                         "values (?, ?, 0, 0, 0, 0, 0, 0, 0, ?, ?)"),
                     {Value(qint64(s.nmuncp)), Value(s.nseqnc), Value(int(s.situacao)), Value(data)});
        }
    });
}

bool Alterar_Solicitacao(const Solicitacao& s) {
    return Gravar_Memorial(s.nmuncp, s.nseqnc, [&] {
        Executar_Exigido(QStringLiteral("UPDATE EMPRSQUEST SET DOBJTO=?, NESTBLNOVO=?, NEDIFCEXIST=?, NAMPLC=?, "
                                        "NREFRMMODFC=?, NEQUPMNOVO=?, NSITCA=?, SMICROEPP=?, SENDRCALTRD=? "
                                        "WHERE NMUNCP=? AND NSEQNC=?"),
                         comChave(finalidades(s), s));
        atualizarEmpresa(s);
        atualizarInventario(s);
    });
}

void Guardar_Solicitacao_Lida(const QObject* janela) {
    // These three lists repeat the SET columns of Alterar_Solicitacao and its two helpers. A
    // column added to an update has to be added here too, or it is saved without having been kept.
    Guardar_Linha_Lida(janela, QStringLiteral("EMPRSQUEST"), {},
                       {QStringLiteral("DOBJTO"), QStringLiteral("NESTBLNOVO"), QStringLiteral("NEDIFCEXIST"),
                        QStringLiteral("NAMPLC"), QStringLiteral("NREFRMMODFC"), QStringLiteral("NEQUPMNOVO"),
                        QStringLiteral("NSITCA"), QStringLiteral("SMICROEPP"), QStringLiteral("SENDRCALTRD")});
    Guardar_Linha_Lida(janela, QStringLiteral("EMPRS"), {},
                       {QStringLiteral("CIBGE"), QStringLiteral("DATIVD"), QStringLiteral("SMICROEMPRS")});
    Guardar_Linha_Lida(janela, QStringLiteral("EMPRSINVNT"), {}, {QStringLiteral("CCLASFKESTRO")});
}

} // namespace request
