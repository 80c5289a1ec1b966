// The orientation guide's pages: their blocks, line breaks and size.
#include "home/orientacao.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// Line breaks after a block: 0 nothing, 1 one line break, 2 a blank line, 3 two blank lines.
struct Bloco {
    // Only the opening words of the block, as UTF-8 bytes; the rest of its text is not compared
    // with the table.
    const char* inicio;
    // Matched exactly, so one line break too many fails just as one missing does.
    int quebras;
};

// Counts the CR LF pairs from the end backwards, stopping at the first two characters that are not
// such a pair. For "abc\r\n\r\n" (7 characters) it reads positions 5 and 3 as pairs, then finds
// "bc" at 1 and returns 2. The size check comes first so that the position never goes below zero.
// A lone "\n" counts as nothing.
int quebrasNoFim(const QString& s) {
    int n = 0;
    while (s.size() >= 2 * (n + 1) && s.mid(s.size() - 2 * (n + 1), 2) == QLatin1String("\r\n")) ++n;
    return n;
}

TEST(Orientacao, EveryPageHasItsBlocksInOrderWithTheirLineBreaks) {
    // One entry for each page, in page order, with page 1 at index 0. A count of 0 stands only on
    // the last block of a page, so two blocks of the same page are always parted by at least one
    // line break.
    const QList<QList<Bloco>> paginas = {
        {{"ORIENTAÇÕES GERAIS", 3}, {"DOSSIVAR - VTQ", 3}, {"I.INTRODUÇÃO", 2},
         {"O Decreto Estadual nº 47.397/2002 introduziu modificações significativas no", 0}},
        {{"Ao determinar que a LO seja objeto de renovação periódica, o Decreto nº 47.397/2002 possibilita a", 2},
         {"· a implementação de ações por parte da KESTRO para estimular as empresas a rever", 2},
         {"· a atualização periódica das informações a respeito dos empreendimentos,", 2},
         {"A convocação das empresas para a obtenção da Licença de Operação é feita mediante", 2},
         {"Este CD contém:", 2}},
        {{"- orientações sobre a formalização do pedido de renovação de Licença de Operação;", 1},
         {"- o Dossivar - VTQ, por meio do qual o", 2},
         {"II. ORIENTAÇÕES SOBRE RENOVAÇÃO DE LICENÇA DE OPERAÇÃO", 2},
         {"As empresas convocadas para a obtenção da Licença de Operação deverão solicitar", 2},
         {"Para a formalização do pedido de Licença de Operação deverão ser apresentados os", 2},
         {"- formulário \"Solicitação de\", devidamente preenchido;", 1},
         {"- documento de procuração assinado pelo responsável da empresa, quando for", 0}},
        {{"- comprovante de depósito do preço da licença, com a devida autenticação mecânica;", 1},
         {"- cópia do contrato social em que constem a razão social cadastrada na KESTRO e a", 1},
         {"- Dossivar - VTQ, em meio magnético (disquete),", 2},
         {"Juntamente com este CD está sendo encaminhado um formulário do comprovante de", 1},
         {"Caso o preço da licença não tenha sido recolhido antes de protocolizada a solicitação", 2}},
        {{"A solicitação da Licença de Operação só estará completa com a apresentação das", 2},
         {"Outras informações relativas à Licença de Operação, incluindo uma estimativa do valor a", 2},
         {"III. PREENCHIMENTO DO FORMULÁRIO \"SOLICITAÇÃO DE\"", 2}},
        {{"A empresa convocada deverá preencher, à máquina ou em letra legível, os seguintes", 1},
         {"- Objeto: Renovação de Licença de Operação", 2},
         {"- Finalidade: Não preencher", 2},
         {"- Identificação do Empreendimento:", 1},
         {"- Nome: informar a atual razão social da empresa;", 1},
         {"- Cadastro na KESTRO: copiar o número KESTRO que consta na parte superior da", 1},
         {"- Logradouro/Número/Complemento/Bairro/CEP/Município/Telefone: informar o endereço e o", 2},
         {"- Identificação do Responsável pelo empreendimento: informar os dados do responsável", 2}},
        {{"- Autorização (Funcionário do empreendimento): Esses campos devem ser preenchidos", 2},
         {"- Declaração: O responsável pelo empreendimento deve assinar nesse campo,", 2},
         {"Os demais campos do formulário 'Solicitação De' não devem ser preenchidos.", 2},
         {"IV. DOSSIVAR - VTQ", 2},
         {"Este programa do Dossivar - VTQ reúne, em", 2}},
        {{"O programa pode ser utilizado para a solicitação de todas as licenças emitidas pela", 1},
         {"- Licença Prévia;", 1},
         {"- Licença de Instalação;", 1},
         {"- Licença de Operação; e", 1},
         {"- Renovação de Licença de Operação (antiga Licença de Funcionamento)", 2},
         {"O programa é composto de uma seqüência de telas organizadas por assunto:", 1},
         {"· Situação do Preenchimento do VTQ", 1},
         {"· Motivo da Solicitação", 1},
         {"· Questionário sobre operações e características do empreendimento;", 1},
         {"· Informações Cadastrais do empreendimento;", 1},
         {"· Matérias-primas;", 1},
         {"· Produtos;", 1},
         {"· Máquinas e Equipamentos, e", 1},
         {"· planilhas complementares relativas a: Combustíveis, Fontes de Poluição do Ar,", 0}},
        {{"Balanço Hídrico e Fontes de Poluição da Água - Efluentes Líqüidos. Essas planilhas", 2},
         {"Em cada tela são apresentados diversos campos, sendo alguns deles de preenchimento", 2},
         {"O programa possui um manual de preenchimento detalhado, que pode ser acionado pela", 1},
         {"Para se deslocar de um campo para outro, o usuário poderá utilizar o mouse ou a", 2},
         {"Na parte inferior de cada tela, encontram-se botões de controle que permitem a", 0}},
    };
    // Fatal, because the loop below indexes the table by page number: with more pages than entries
    // it would read past the end.
    ASSERT_EQ(paginas.size(), home::kPaginasOrientacao);
    for (int n = 1; n <= home::kPaginasOrientacao; ++n) {
        const QStringList pedacos = home::Pedacos_Pagina(n);
        const QList<Bloco>& esperado = paginas[n - 1];
        // Also fatal: the inner loop walks the program's blocks and uses the same index in the
        // expected ones. A mismatch ends the whole test, so later pages go unchecked.
        ASSERT_EQ(pedacos.size(), esperado.size()) << "page " << n;
        for (int b = 0; b < pedacos.size(); ++b) {
            // Names the page and block, both counted from 1, in the message of a check that fails
            // inside this loop.
            SCOPED_TRACE(QStringLiteral("page %1 block %2").arg(n).arg(b + 1).toStdString());
            EXPECT_TRUE(pedacos[b].startsWith(QString::fromUtf8(esperado[b].inicio))) << pedacos[b].toStdString();
            EXPECT_EQ(quebrasNoFim(pedacos[b]), esperado[b].quebras);
            // Line breaks stand only at the ends of blocks.
            EXPECT_FALSE(pedacos[b].trimmed().contains(QLatin1Char('\n')));
        }
        // Joined with no separator, since each block already carries its own line breaks.
        EXPECT_EQ(home::Texto_Pagina(n), pedacos.join(QString()));
    }
    // 0 and 10 are the numbers just outside the nine pages; a page out of range gives an empty
    // list. The 10 is written out, so it has to move if a page is added.
    EXPECT_TRUE(home::Pedacos_Pagina(0).isEmpty());
    EXPECT_TRUE(home::Pedacos_Pagina(10).isEmpty());
    // The Tab-key sentence leaves three blanks before its full stop, right before the picture.
    EXPECT_TRUE(home::Pedacos_Pagina(9)[home::kPedacosAntesDaTecla - 1].contains("tecla TAB ou   ."));
    EXPECT_TRUE(home::Pedacos_Pagina(9).last().endsWith("OK / cancelar / fechar ou de voltar / continuar."));
}

// Wraps each paragraph at the box's inner width, counts the resulting lines over the page and
// compares their total height with the inner height.
TEST(Orientacao, EveryPageFitsTheTextBoxWithoutScrolling) {
    // The box: 7635 x 4020 twips, Arial 9 point bold, the editor's 4-pixel document margin.
    QFont fonte(QStringLiteral("Arial"));
    // At 96 dpi, 9 points are 12 pixels, the same scale as the 15 twips per pixel used for the box
    // below.
    fonte.setPointSize(9);
    // Set before the metrics are taken, as they describe the font as it is at that moment.
    fonte.setBold(true);
    const QFontMetricsF medidas(fonte);
    // 7635 / 15 = 509 pixels, less a margin on both sides: 501.
    const qreal largura = 7635 / 15.0 - 2 * 4;
    // 4020 / 15 = 268 pixels, less both margins: 260.
    const qreal altura = 4020 / 15.0 - 2 * 4;
    for (int n = 1; n <= home::kPaginasOrientacao; ++n) {
        int linhas = 0;
        // The split keeps empty parts, so blank lines take up height too: "a\r\n\r\nb" gives three
        // paragraphs. Line breaks at the end of the page count as well.
        for (const QString& paragrafo : home::Texto_Pagina(n).split(QStringLiteral("\r\n"))) {
            QTextLayout layout(paragrafo, fonte);
            layout.beginLayout();
            // An empty paragraph still yields one valid line, which is what makes a blank line
            // count.
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                // The width decides how much text this line takes, and the next one starts where
                // it stops.
                l.setLineWidth(largura);
                ++linhas;
            }
            layout.endLayout();
        }
        // With a line spacing of 14 pixels, for example, 18 lines (252) fit in 260 and 19 (266) do
        // not.
        EXPECT_LE(linhas * medidas.lineSpacing(), altura) << "page " << n << ": " << linhas << " lines";
    }
}

TEST(Orientacao, TabKeyPictureIsDrawnWithATransparentBackground) {
    const QImage figura = home::Figura_Tecla_Tab().toImage();
    EXPECT_EQ(figura.size(), QSize(34, 25));
    // The top right corner of the 34-pixel-wide picture; an image without an alpha channel would
    // give 255 here.
    EXPECT_EQ(qAlpha(figura.pixel(33, 0)), 0);
    EXPECT_GT(qAlpha(figura.pixel(3, 6)), 0); // the bar of the upper arrow
}

} // namespace
