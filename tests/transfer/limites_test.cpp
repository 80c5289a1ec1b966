// A box's messages and its declared rule say the same bound. Every number a declared box's
// messages state («Valor tem de ser inferior a 100000», «Vazão Máxima Permitida: 99999999,99»,
// «no máximo 30 caracteres», «Digitar apenas 2 casas decimais», «deve ser 2 ou 3») is read out of
// the message and held against the declaration's minimo, maximo, decimais or list, and the box's
// own check (Conferir) is asked at the bound the message names: a declaration that drifts from
// its own message, or a message that states a number no reading here understands, fails.
#include "core/caixas.h"
#include "platform/runtime.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using caixas::Caixa;
using caixas::Tipo;

// A number as a message writes it: digits, with a decimal comma.
double lerNumero(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

// The decimals a number written with a comma has ("99,99" 2).
int decimaisDe(const QString& s) {
    const qsizetype i = s.indexOf(QLatin1Char(','));
    return i < 0 ? 0 : int(s.size() - i - 1);
}

// The number as the box would be typed it, in the program's notation.
QString texto(double v) {
    return rt::numberText(v);
}

std::string nome(const Caixa& c) {
    return QStringLiteral("%1.%2 (%3, \"%4\")")
        .arg(QLatin1String(c.tabela), QLatin1String(c.coluna), QString::fromUtf8(c.janela),
             QString::fromUtf8(c.rotulo))
        .toStdString();
}

// What a message's bound says of the box, checked against its declaration; the statements that
// matched are erased from `resto`, so that a number left over is a bound no reading understood.
void conferirMensagem(const Caixa& c, const QString& mensagem, QString& resto) {
    static const QString num = QStringLiteral("(\\d+(?:,\\d+)?)");
    // A bound below zero ("entre -9 e 99").
    static const QString comSinal = QStringLiteral("(-?\\d+(?:,\\d+)?)");
    const auto achar = [&](const QString& padrao, auto&& conferir) {
        const QRegularExpression re(padrao, QRegularExpression::CaseInsensitiveOption);
        for (auto it = re.globalMatch(mensagem); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            SCOPED_TRACE(m.captured(0).toStdString());
            conferir(m);
            resto.replace(m.captured(0), QString());
        }
    };
    const auto faixa = [&](const QString& t) {
        const std::optional<QString> r = caixas::Conferir(c, t);
        return r && *r == QString::fromUtf8(c.mFaixa);
    };

    // "inferior a N": the box takes every value below N its decimals can write, and refuses N;
    // its maximum is N less one unit of its last decimal (99999,9999 at 4 decimals, N - 1 at 0).
    // The program writes a number at 15 significant digits (the box shown again, the transfer
    // file), so below 100000000 a box of 10 decimals writes 7 of them: 99999999,9999999.
    achar(QStringLiteral("inferior a ") + num, [&](const QRegularExpressionMatch& m) {
        const double n = lerNumero(m.captured(1));
        EXPECT_EQ(c.tipo, Tipo::Numero);
        const int inteiros = int(texto(std::floor(n - 0.5)).size());
        const double unidade = std::pow(10.0, -std::min(c.decimais, std::max(0, 15 - inteiros)));
        const double ultimo = n - unidade;
        EXPECT_NEAR(c.maximo, ultimo, unidade / 2) << "o maior valor abaixo de " << texto(n).toStdString();
        EXPECT_TRUE(faixa(texto(n))) << "a caixa aceita " << texto(n).toStdString();
        EXPECT_FALSE(faixa(texto(ultimo))) << "a caixa recusa " << texto(ultimo).toStdString();
    });
    // "Superior a X", "Máxima Permitida: X": the box takes X and nothing above it.
    achar(QStringLiteral("(?:superior a|m[aá]xima permitida:) ") + num, [&](const QRegularExpressionMatch& m) {
        const double x = lerNumero(m.captured(1));
        EXPECT_EQ(c.tipo, Tipo::Numero);
        EXPECT_EQ(c.maximo, x);
        EXPECT_GE(c.decimais, decimaisDe(m.captured(1)));
        EXPECT_FALSE(faixa(texto(x))) << "a caixa recusa " << texto(x).toStdString();
        EXPECT_TRUE(faixa(texto(x + 1))) << "a caixa aceita " << texto(x + 1).toStdString();
    });
    // "entre X e Y": the box takes X and Y, and nothing beyond them.
    achar(QStringLiteral("entre ") + comSinal + QStringLiteral(" e ") + comSinal, [&](const QRegularExpressionMatch& m) {
        const double x = lerNumero(m.captured(1)), y = lerNumero(m.captured(2));
        EXPECT_EQ(c.minimo, x);
        EXPECT_EQ(c.maximo, y);
        for (double v : {x, y})
            EXPECT_FALSE(faixa(texto(v))) << "a caixa recusa " << texto(v).toStdString();
        for (double v : {x - 1, y + 1})
            EXPECT_TRUE(faixa(texto(v))) << "a caixa aceita " << texto(v).toStdString();
    });
    // "no máximo N caracteres", "mais de N caracteres": a text of N characters, not N + 1.
    achar(QStringLiteral("(?:no m[aá]ximo|mais de) ") + num + QStringLiteral(" caracteres"),
          [&](const QRegularExpressionMatch& m) {
              const int n = m.captured(1).toInt();
              EXPECT_EQ(c.tipo, Tipo::Texto);
              EXPECT_EQ(c.maximo, n);
              EXPECT_FALSE(faixa(QString(n, QLatin1Char('A'))));
              EXPECT_TRUE(faixa(QString(n + 1, QLatin1Char('A'))));
          });
    // "Digitar apenas N casas decimais".
    achar(QStringLiteral("apenas ") + num + QStringLiteral(" casas decimais"), [&](const QRegularExpressionMatch& m) {
        const int n = m.captured(1).toInt();
        EXPECT_EQ(c.decimais, n);
        const QString mais = QStringLiteral("1") + rt::numberText(0.5).mid(1, 1) + QString(n + 1, QLatin1Char('1'));
        EXPECT_EQ(caixas::Conferir(c, mais).value_or(QString()), mensagem) << mais.toStdString();
    });
    // "Utilize 1, 2, 3 ou 4": the numbers a box picked from a list takes, those and no others: a
    // list's values, or every whole number of a number box's range.
    achar(QStringLiteral("utilize:? (") + num + QStringLiteral("(?:, ") + num + QStringLiteral(")* ou ") + num +
              QStringLiteral(")"),
          [&](const QRegularExpressionMatch& m) {
              QString nomeados = m.captured(1);
              nomeados.replace(QStringLiteral(" ou "), QStringLiteral(", "));
              const QStringList valores = nomeados.split(QStringLiteral(", "));
              if (c.tipo == Tipo::Lista) {
                  EXPECT_EQ(valores.join(QLatin1Char('|')).toStdString(), std::string(c.valores));
              } else {
                  EXPECT_EQ(c.tipo, Tipo::Numero);
                  EXPECT_EQ(c.decimais, 0);
                  QStringList faixaInteira;
                  for (double v = c.minimo; v <= c.maximo; ++v)
                      faixaInteira << texto(v);
                  EXPECT_EQ(valores, faixaInteira);
                  EXPECT_TRUE(faixa(texto(c.minimo - 1))) << "a caixa aceita " << texto(c.minimo - 1).toStdString();
                  EXPECT_TRUE(faixa(texto(c.maximo + 1))) << "a caixa aceita " << texto(c.maximo + 1).toStdString();
              }
              for (const QString& v : valores)
                  EXPECT_FALSE(faixa(v)) << "a caixa recusa " << v.toStdString();
          });
    // The names the messages spell with digits: the river's reference low flow, "Q7,10" (the
    // lowest flow of seven days in ten years), a name and no bound.
    achar(QStringLiteral("\\bQ7,10\\b"), [](const QRegularExpressionMatch&) {});
    // "diferente de 0", "não pode ser 0": the box refuses 0 in these very words.
    achar(QStringLiteral("(?:diferente de|n[aã]o pode ser) 0\\b"), [&](const QRegularExpressionMatch&) {
        EXPECT_TRUE(c.zeroRecusado);
        EXPECT_EQ(caixas::Conferir(c, QStringLiteral("0")).value_or(QString()), mensagem);
    });
    // "deve ser A ou B": those values and no others.
    achar(QStringLiteral("deve ser ") + num + QStringLiteral(" ou ") + num, [&](const QRegularExpressionMatch& m) {
        const double a = lerNumero(m.captured(1)), b = lerNumero(m.captured(2));
        if (c.tipo == Tipo::Lista) {
            EXPECT_EQ(QString::fromUtf8(c.valores).toStdString(), (m.captured(1) + QLatin1Char('|') + m.captured(2)).toStdString());
        } else {
            EXPECT_EQ(c.minimo, a);
            EXPECT_EQ(c.maximo, b);
        }
        for (double v : {a, b})
            EXPECT_FALSE(faixa(texto(v))) << texto(v).toStdString();
        for (double v : {a - 1, b + 1})
            EXPECT_TRUE(faixa(texto(v))) << texto(v).toStdString();
    });
}

TEST(LimitesTest, EveryBoundAMessageStatesIsTheDeclaredOne) {
    int lidas = 0;
    for (const Caixa& c : caixas::Todas()) {
        SCOPED_TRACE(nome(c));
        for (const char* m : {c.mFaixa, c.mDecimais, c.mIncorreto, c.mZero, c.mObrigatorio}) {
            if (!m) continue;
            const QString mensagem = QString::fromUtf8(m);
            SCOPED_TRACE(mensagem.toStdString());
            QString resto = mensagem;
            conferirMensagem(c, mensagem, resto);
            if (resto != mensagem) ++lidas;
            EXPECT_FALSE(resto.contains(QRegularExpression(QStringLiteral("\\d"))))
                << "a mensagem diz um número que nenhuma leitura entende: " << resto.toStdString();
        }
        // A list's message that names the values it takes names the declared ones.
        if (c.tipo == Tipo::Lista && c.mFaixa) {
            static const QRegularExpression utilize(QStringLiteral("Utilize: (.*)$"));
            const QRegularExpressionMatch m = utilize.match(QString::fromUtf8(c.mFaixa));
            if (m.hasMatch()) {
                QString nomeados = m.captured(1);
                nomeados.replace(QStringLiteral(" ou "), QStringLiteral(", "));
                EXPECT_EQ(nomeados.split(QStringLiteral(", ")).join(QLatin1Char('|')).toStdString(), std::string(c.valores));
            }
        }
    }
    // The readings above are in use (the declarations state their bounds in these words).
    EXPECT_GT(lidas, 20);
}

} // namespace
