#pragma once
// What the benchmarks share: a program folder whose database holds 1 000 memorials with rows in
// every memorial table, and a message-box handler that answers every box.
#include "core/globals.h"
#include "platform/apppath.h"
#include "platform/msgbox.h"
#include "tests/menu/memoriais.h"

#include <QFile>
#include <QTemporaryDir>

namespace bench {

constexpr int kMemoriais = 1000;

// Answers every box: OK, or the chosen answer to a Yes/No question.
class Respostas : public ui::MsgBoxHandler {
  public:
    Respostas() { previous_ = ui::setMsgBoxHandler(this); }
    ~Respostas() override { ui::setMsgBoxHandler(previous_); }
    int msgBox(const QString&, int style, const QString&) override {
        ++boxes;
        return (style & 7) == ui::vbYesNo ? simNao : ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int simNao = ui::vbNo;
    int boxes = 0;

  private:
    ui::MsgBoxHandler* previous_;
};

inline int municipio(int i) {
    return 1 + i / 100;
}
inline int sequencia(int i) {
    return 1 + i % 100;
}

// Every section required (mask 7), each memorial with rows in all twenty-six tables; every tenth
// lacks its delivery row.
class Pasta {
  public:
    Pasta() {
        QFile::copy(QStringLiteral(VTQ_TEMPLATE_DB), dir_.filePath(QStringLiteral("VTQ.MDB")));
        QFile::setPermissions(dir_.filePath(QStringLiteral("VTQ.MDB")), QFile::ReadOwner | QFile::WriteOwner);
        sys::setAppPath(dir_.path());
        auto banco = dao::Database::Open(dir_.filePath(QStringLiteral("VTQ.MDB")));
        testsupport::Memoriais db(banco);
        dao::DBEngine().BeginTrans();
        db.limparPerguntas();
        db.pergunta(2, true, false, false);
        db.pergunta(3, false, true, false);
        db.pergunta(4, false, false, true);
        for (int i = 0; i < kMemoriais; ++i)
            inserir(db, i);
        dao::DBEngine().CommitTrans();
        banco->Close();
    }
    static void inserir(testsupport::Memoriais& db, int i) {
        const int n = municipio(i), s = sequencia(i);
        db.completo(n, s, QStringLiteral("Empresa %1 Indústria e Comércio Ltda").arg(i), i % 3);
        db.exec(QStringLiteral(
                    "UPDATE EMPRSQUEST SET SQUEST02=1, SQUEST03=1, SQUEST04=1 WHERE NMUNCP=? AND NSEQNC=?"),
                {n, s});
        if (i % 10 == 9) db.exec(QStringLiteral("DELETE FROM ENTRG WHERE NMUNCP=? AND NSEQNC=?"), {n, s});
    }
    QString path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
};

} // namespace bench
