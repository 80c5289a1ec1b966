// A list window of the data-entry sequence opened over a database file that cannot be read as the
// program's (emptied in place, damaged, removed from its folder) says what became of the file, in
// the program's words with its folder, under the program's title: never a bare "Erro", never an
// empty list the user would take for rows lost.
#include "app/forms.h"
#include "core/globals.h"
#include "platform/dao.h"
#include "platform/form.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"
#include "tests/menu/memoriais.h"
#include "tests/storage/memorial_na_pasta.h"
#include "tests/support/events.h"
#include "tests/support/maos.h"
#include "tests/support/percurso.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::botao;
using testsupport::continuar;
using namespace testsupport::maos;

// Every box shown, answered OK (No to a question).
class Caixas : public ui::MsgBoxHandler {
  public:
    Caixas() { anterior_ = ui::setMsgBoxHandler(this); }
    ~Caixas() override { ui::setMsgBoxHandler(anterior_); }
    int msgBox(const QString& prompt, int style, const QString& title) override {
        vistas << QStringLiteral("[%1] %2").arg(title, prompt);
        const int botoes = style & 0x7;
        return botoes == ui::vbYesNo || botoes == ui::vbYesNoCancel ? ui::vbNo : ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return QString(); }
    QStringList vistas;

  private:
    ui::MsgBoxHandler* anterior_ = nullptr;
};

struct Janela {
    const char* nome;
    int continuar; // "&Continuar" pressed from the chooser to open it
};

// Every list window of the sequence, as "&Continuar" opens it.
const Janela kJanelas[] = {
    {"RawMaterials", 1}, {"Products", 2}, {"Machines", 3}, {"Wastes", 4},
    {"Fuels", 5},        {"AirSources", 6}, {"Effluents", 8},
};

enum class Estado { Esvaziado, Danificado, Removido };

struct Caso {
    Janela janela;
    Estado estado;
};

std::string nomeDe(const Caso& c) {
    static const char* const estados[] = {"Emptied", "Damaged", "Removed"};
    return std::string(c.janela.nome) + "_" + estados[int(c.estado)];
}

void PrintTo(const Caso& c, std::ostream* os) {
    *os << nomeDe(c);
}

class Leitura : public storagetest::MemorialNaPasta, public ::testing::WithParamInterface<Caso> {
  protected:
    // The program started on the chooser, `passos` pressed; the findings when it could not.
    QString pressionar(const QStringList& passos) {
        for (const QString& passo : passos) {
            ui::Form* f = ui::Forms::activeChild();
            QAbstractButton* b = f ? botao(f, passo) : nullptr;
            if (!b || !b->isEnabled()) return QStringLiteral("sem o botão %1").arg(passo);
            clicar(b);
            QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
            eventos();
        }
        return QString();
    }
};

TEST_P(Leitura, TheListSaysWhatBecameOfTheFileWithItsFolder) {
    const Caso& c = GetParam();
    ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
    eventos();
    QApplication::setActiveWindow(ui::Forms::get(QStringLiteral("MDIForm1")));
    eventos();
    ASSERT_TRUE(gBanco && gBanco->isOpen());
    Caixas caixas;
    ASSERT_EQ(pressionar(continuar(c.janela.continuar - 1, {})).toStdString(), "");
    ASSERT_EQ(caixas.vistas.join(QStringLiteral(" | ")).toStdString(), "");

    const QString arquivo = pasta.databasePath();
    const QString pastaNativa = QDir::toNativeSeparators(pasta.path());
    QString esperada;
    switch (c.estado) {
    case Estado::Esvaziado:
        ASSERT_TRUE(QFile::resize(arquivo, 0));
        break;
    case Estado::Danificado: {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(0);
        f.write(QByteArray(100, 'x')); // its header, the change counter with it
        break;
    }
    case Estado::Removido:
        ASSERT_TRUE(QFile::remove(arquivo));
        break;
    }
    esperada = c.estado == Estado::Removido
                   ? QStringLiteral("[VTQ] O arquivo VTQ.MDB, o banco de dados deste programa, não foi encontrado na "
                                    "pasta %1. Coloque nessa pasta uma cópia do VTQ.MDB em bom estado (de uma cópia "
                                    "de segurança, por exemplo).")
                   : QStringLiteral("[VTQ] O arquivo VTQ.MDB da pasta %1 está danificado ou não é o banco de dados "
                                    "deste programa. Nada será gravado nele. Coloque nessa pasta uma cópia do VTQ.MDB "
                                    "em bom estado (de uma cópia de segurança, por exemplo).");
    esperada = esperada.arg(pastaNativa);

    ASSERT_EQ(pressionar({QStringLiteral("&Continuar")}).toStdString(), "");

    // Said once, in the file's words; nothing else.
    EXPECT_EQ(caixas.vistas.join(QStringLiteral(" | ")).toStdString(), esperada.toStdString());
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
}

std::vector<Caso> casos() {
    std::vector<Caso> r;
    for (const Janela& j : kJanelas)
        for (const Estado e : {Estado::Esvaziado, Estado::Danificado, Estado::Removido})
            r.push_back({j, e});
    return r;
}

INSTANTIATE_TEST_SUITE_P(EveryList, Leitura, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) { return nomeDe(info.param); });

} // namespace
