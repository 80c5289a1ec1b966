// The words of a file larger than its kind may be: sizes that tell the file from its limit, and a
// write refused told as a write.
#include "core/unidade.h"

#include "platform/system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file of `tamanho` bytes (sparse: nothing is written but its last byte).
QString arquivoDe(const QTemporaryDir& dir, const QString& nome, qint64 tamanho) {
    const QString caminho = dir.filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(f.resize(tamanho));
    return caminho;
}

QString mensagemDaLeitura(const QString& caminho, qint64 limite) {
    try {
        sys::readWholeFile(caminho, limite);
        return QStringLiteral("lido");
    } catch (const std::exception& e) {
        return Mensagem_Unidade(e);
    }
}

TEST(TamanhoNasMensagens, AFileOverItsLimitIsToldWithSizesThatDiffer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qint64 mb = qint64(1) << 20;
    const struct {
        const char* nome;
        qint64 tamanho, limite;
        QString tem, ate; // the file's size and the limit, as the message says them
    } casos[] = {
        {"transfer file, one byte over", 8 * mb + 1, 8 * mb, QStringLiteral("8.388.609 bytes"),
         QStringLiteral("8.388.608 bytes")},
        {"print template, one byte over", 4 * mb + 1, 4 * mb, QStringLiteral("4.194.305 bytes"),
         QStringLiteral("4.194.304 bytes")},
        {"settings file, one byte over", mb + 1, mb, QStringLiteral("1.048.577 bytes"),
         QStringLiteral("1.048.576 bytes")},
        {"a few kilobytes over", 8 * mb + 40000, 8 * mb, QStringLiteral("8.428.608 bytes"),
         QStringLiteral("8.388.608 bytes")},
        {"clearly larger", 9 * mb, 8 * mb, QStringLiteral("9,0 MB"), QStringLiteral("8,0 MB")},
        {"2 GB", qint64(2) << 30, 8 * mb, QStringLiteral("2,0 GB"), QStringLiteral("8,0 MB")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = arquivoDe(dir, QStringLiteral("grande.txt"), c.tamanho);
        EXPECT_EQ(
            mensagemDaLeitura(caminho, c.limite).toStdString(),
            QStringLiteral("O arquivo \"%1\" não foi lido: tem %2, mais do que um arquivo desse tipo pode "
                           "ter (até %3).")
                .arg(caminho, c.tem, c.ate)
                .toStdString());
    }
}

// A settings file whose new content would pass the most a settings file may weigh is not written,
// and the message says so; the file stays as it was.
TEST(TamanhoNasMensagens, ASettingsFileTooLargeToWriteIsToldAsNotWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString conf = dir.filePath(QStringLiteral("VTQ.conf"));
    const QString ini = dir.filePath(QStringLiteral("win.ini"));
    sys::setSettingsFile(conf);
    sys::setIniFile(ini);
    // A value that leaves each file just under its limit, then one more key.
    const QString grande(int(sys::kSettingsFileLimit) - 200, QLatin1Char('x'));
    sys::setSetting(QStringLiteral("Grande"), grande);
    sys::setIniValue(QStringLiteral("Outros"), QStringLiteral("Grande"), grande);
    const QByteArray confAntes = [&] {
        QFile f(conf);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_LE(QFileInfo(conf).size(), sys::kSettingsFileLimit);
    ASSERT_LE(QFileInfo(ini).size(), sys::kSettingsFileLimit);

    const QString mais(400, QLatin1Char('y'));
    const struct {
        const char* nome;
        QString arquivo;
        std::function<void()> gravar;
    } casos[] = {
        {"VTQ.conf", conf, [&] { sys::setSetting(QStringLiteral("Mais"), mais); }},
        {"win.ini", ini, [&] { sys::setIniValue(QStringLiteral("Outros"), QStringLiteral("Mais"), mais); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 antes = QFileInfo(c.arquivo).size();
        QString visto;
        try {
            c.gravar();
            visto = QStringLiteral("gravado");
        } catch (const std::exception& e) {
            visto = Mensagem_Unidade(e);
        }
        EXPECT_TRUE(
            visto.startsWith(QStringLiteral("O arquivo \"%1\" não foi gravado: teria ").arg(c.arquivo)))
            << visto.toStdString();
        EXPECT_TRUE(visto.endsWith(
            QStringLiteral(" bytes, mais do que um arquivo desse tipo pode ter (até 1.048.576 bytes).")))
            << visto.toStdString();
        EXPECT_EQ(QFileInfo(c.arquivo).size(), antes);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".vtq-").isEmpty());
    }
    QFile f(conf);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), confAntes);
    sys::setSettingsFile(QString());
    sys::setIniFile(QString());
}

} // namespace
