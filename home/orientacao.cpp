/*
 * Holds the nine pages of the user's guide and draws the small Tab key picture that goes with the
 * last one. Pedacos_Pagina is the single source of the wording: it returns a page as a list of
 * pieces that carry their own line breaks, and Texto_Pagina merely joins them. The agency's web
 * host is read from the settings while a page is being built, so the pages are put together anew
 * at each call. Lacuna_Tecla_Tab supplies the phrase with a gap that page 9 contains, and
 * Figura_Tecla_Tab paints two opposed arrows on a transparent ground.
 */
#include "home/orientacao.h"

#include "platform/system.h"

#include <QPainter>
#include <QPainterPath>

namespace home {

namespace {

// Adding this default-constructed string leaves a piece unchanged. It marks the ends of pages 3
// and 8, where a list is cut and goes on at the top of the next page.
const QString kNada;
// The names count the empty lines that show, not the breaks: kLinha only ends a line, kBranco has
// two breaks and leaves one empty line, kDoisBrancos has three and leaves two.
const QString kLinha = QStringLiteral("\r\n");
const QString kBranco = QStringLiteral("\r\n\r\n");
const QString kDoisBrancos = QStringLiteral("\r\n\r\n\r\n");

// Names the guide gives: the agency's full company name and the state bank that receives the fee.
const QString kEmpresa = QStringLiteral("Companhia de Controle Ambiental do Estado - KESTRO");
// Stands after "do" on pages 2 and 4, so another name must fit that masculine article.
const QString kBanco = QStringLiteral("Banco Estadual Vereda");

// A function and not a constant like the names above, because a constant at this level would ask
// for the setting during static initialisation, before main has started.
QString site() {
    return sys::agencyWebHost();
}

} // namespace

// The three blanks between "ou" and the full stop are the gap: they take positions 12 to 14 of the
// 16 characters, counted from 0. Page 9 inserts this very return value, so searching its text for
// the phrase finds it; changing the number of blanks changes the width left open there.
QString Lacuna_Tecla_Tab() {
    return QStringLiteral("tecla TAB ou   .");
}

// In these lists a comma starts a new piece while a plus sign extends the current one, so swapping
// them changes the number of pieces though the joined text stays the same. Each piece ends with
// the break it needs, and whoever strings pieces together must add none. Adjacent literals are
// merged by the compiler without a blank, so the space between two words has to stand at the end
// of one source line or at the start of the next.
QStringList Pedacos_Pagina(int n) {
    switch (n) {
    // The last piece has no closing break. Joining this page directly to page 2 would therefore
    // run the sentences together as "renovável.Ao determinar".
    case 1:
        return {QStringLiteral("ORIENTAÇÕES GERAIS") + kDoisBrancos,
                QStringLiteral("DOSSIVAR - VTQ") + kDoisBrancos,
                QStringLiteral("I.INTRODUÇÃO") + kBranco,
                QStringLiteral("O Decreto Estadual nº 47.397/2002 introduziu modificações significativas no"
                               " licenciamento ambiental, dando nova redação ao Título V do Regulamento da Lei "
                               "Estadual nº 997/76, aprovado pelo Decreto Estadual Nº8468/76. Entre as alterações, "
                               "destacam-se a fixação de prazos de validade para as Licenças de Operação e a "
                               "obrigatoriedade de todos os empreendimentos e instituições do Estado sujeitos ao "
                               "licenciamento pela ") +
                    kEmpresa +
                    QStringLiteral(" se regularizarem, solicitando a Licença de Operação renovável.")};
    // Ends with the line that announces the contents of the CD, while the items themselves open
    // page 3; text moved between the two pages has to keep that order.
    case 2:
        return {QStringLiteral("Ao determinar que a LO seja objeto de renovação periódica, o Decreto nº 47.397/2002 "
                               "possibilita a obtenção de ganhos para a gestão pública do meio ambiente no Estado, "
                               "pois cria oportunidades para:") +
                    kBranco,
                QStringLiteral("· a implementação de ações por parte da KESTRO para estimular as empresas a rever"
                               " seus procedimentos e melhorar continuamente seu desempenho ambiental;") +
                    kBranco,
                QStringLiteral("· a atualização periódica das informações a respeito dos empreendimentos,"
                               " o que torna viável um inventário das fontes de poluição.") +
                    kBranco,
                QStringLiteral("A convocação das empresas para a obtenção da Licença de Operação é feita mediante"
                               " carta, que encaminha o formulário \"Solicitação de\", o CD com o programa do "
                               "Dossivar - VTQ e a guia de depósito do ") +
                    kBanco + QStringLiteral(", que recebe o preço da licença.") + kBranco,
                QStringLiteral("Este CD contém:") + kBranco};
    // The first two items complete the list announced on page 2. The list of required documents
    // begins at the bottom and is cut after its second item, so the page closes with kNada and
    // page 4 starts with the third.
    case 3:
        return {QStringLiteral("- orientações sobre a formalização do pedido de renovação de Licença de Operação;") +
                    kLinha,
                QStringLiteral("- o Dossivar - VTQ, por meio do qual o requerente fornece à KESTRO as informações "
                               "necessárias à análise das licenças solicitadas.") +
                    kBranco,
                QStringLiteral("II. ORIENTAÇÕES SOBRE RENOVAÇÃO DE LICENÇA DE OPERAÇÃO") + kBranco,
                QStringLiteral("As empresas convocadas para a obtenção da Licença de Operação deverão solicitar"
                               " a licença na Agência Ambiental da KESTRO de sua região, no prazo fixado na carta "
                               "convocatória.") +
                    kBranco,
                QStringLiteral("Para a formalização do pedido de Licença de Operação deverão ser apresentados os"
                               " seguintes documentos:") +
                    kBranco,
                QStringLiteral("- formulário \"Solicitação de\", devidamente preenchido;") + kLinha,
                QStringLiteral("- documento de procuração assinado pelo responsável da empresa, quando for"
                               " representada por terceiros;") +
                    kNada};
    // Opens with the rest of the document list from page 3; the kBranco after the diskette item is
    // what closes that list.
    case 4:
        return {QStringLiteral("- comprovante de depósito do preço da licença, com a devida autenticação mecânica;") +
                    kLinha,
                QStringLiteral("- cópia do contrato social em que constem a razão social cadastrada na KESTRO e a"
                               " atual, quando houver alteração;") +
                    kLinha,
                QStringLiteral("- Dossivar - VTQ, em meio magnético (disquete), gerado pelo programa fornecido.") +
                    kBranco,
                QStringLiteral("Juntamente com este CD está sendo encaminhado um formulário do comprovante de"
                               " depósito do ") +
                    kBanco +
                    QStringLiteral(", para que a empresa recolha o preço da licença antes de protocolizar o pedido "
                                   "de renovação, agilizando o licenciamento. O preço da licença é calculado pelo "
                                   "programa e apresentado em sua última tela.") +
                    kLinha,
                QStringLiteral("Caso o preço da licença não tenha sido recolhido antes de protocolizada a solicitação"
                               ", a Agência Ambiental da KESTRO preencherá o comprovante com o qual o requerente "
                               "efetuará o pagamento em uma agência do ") +
                    kBanco + QStringLiteral(".") + kBranco};
    // The host appears twice and comes from the settings both times, so a changed host needs no
    // edit here. The page closes with heading III, whose text begins on page 6.
    case 5:
        return {QStringLiteral("A solicitação da Licença de Operação só estará completa com a apresentação das"
                               " publicações do pedido no Diário Oficial do Estado e em periódico local, conforme "
                               "exigem as Resoluções CONAMA Nos 6/1986 e 281/2001. Mais informações no site da "
                               "KESTRO (") +
                    site() +
                    QStringLiteral(") ou na Agência Ambiental de sua região. Observe-se que depois de emitida a "
                                   "Licença de Operação deverão ser feitas novas publicações, do seu recebimento, "
                                   "no Diário Oficial do Estado e em periódico local.") +
                    kBranco,
                QStringLiteral("Outras informações relativas à Licença de Operação, incluindo uma estimativa do valor a"
                               " ser pago, estão no site da KESTRO (") +
                    site() + QStringLiteral(") ou na Agência Ambiental de sua região.") + kBranco,
                QStringLiteral("III. PREENCHIMENTO DO FORMULÁRIO \"SOLICITAÇÃO DE\"") + kBranco};
    // The description of the form's fields runs on into page 7, which opens with its last two
    // items.
    case 6:
        return {QStringLiteral("A empresa convocada deverá preencher, à máquina ou em letra legível, os seguintes"
                               " campos do formulário \"Solicitação de\" enviado com a carta convocatória:") +
                    kLinha,
                QStringLiteral("- Objeto: Renovação de Licença de Operação") + kBranco,
                QStringLiteral("- Finalidade: Não preencher") + kBranco,
                QStringLiteral("- Identificação do Empreendimento:") + kLinha,
                QStringLiteral("- Nome: informar a atual razão social da empresa;") + kLinha,
                QStringLiteral("- Cadastro na KESTRO: copiar o número KESTRO que consta na parte superior da"
                               " etiqueta da carta convocatória;") +
                    kLinha,
                QStringLiteral("- Logradouro/Número/Complemento/Bairro/CEP/Município/Telefone: informar o endereço e o"
                               " telefone atuais da empresa;") +
                    kBranco,
                QStringLiteral("- Identificação do Responsável pelo empreendimento: informar os dados do responsável"
                               " pelo empreendimento;") +
                    kBranco};
    // Heading IV starts here and its text goes on through pages 8 and 9, so a page inserted after
    // this one would split that section.
    case 7:
        return {QStringLiteral("- Autorização (Funcionário do empreendimento): Esses campos devem ser preenchidos"
                               " somente quando a empresa designar um funcionário para representá-la junto à "
                               "KESTRO; o funcionário designado e o responsável pela empresa assinam nos campos a "
                               "eles destinados; e") +
                    kBranco,
                QStringLiteral("- Declaração: O responsável pelo empreendimento deve assinar nesse campo,"
                               " responsabilizando-se pelas informações prestadas.") +
                    kBranco,
                QStringLiteral("Os demais campos do formulário 'Solicitação De' não devem ser preenchidos.") + kBranco,
                QStringLiteral("IV. DOSSIVAR - VTQ") + kBranco,
                QStringLiteral("Este programa do Dossivar - VTQ reúne, em meio magnético, as informações necessárias "
                               "à análise da solicitação de licenciamento da empresa.") +
                    kBranco};
    // The closing sentence is cut after a comma: "Fontes de Poluição do Ar," is followed by
    // "Balanço Hídrico" as the first words of page 9. Rewording either end means checking the
    // other.
    case 8:
        return {QStringLiteral("O programa pode ser utilizado para a solicitação de todas as licenças emitidas pela"
                               " KESTRO:") +
                    kLinha,
                QStringLiteral("- Licença Prévia;") + kLinha,
                QStringLiteral("- Licença de Instalação;") + kLinha,
                QStringLiteral("- Licença de Operação; e") + kLinha,
                QStringLiteral("- Renovação de Licença de Operação (antiga Licença de Funcionamento)") + kBranco,
                QStringLiteral("O programa é composto de uma seqüência de telas organizadas por assunto:") + kLinha,
                QStringLiteral("· Situação do Preenchimento do VTQ") + kLinha,
                QStringLiteral("· Motivo da Solicitação") + kLinha,
                QStringLiteral("· Questionário sobre operações e características do empreendimento;") + kLinha,
                QStringLiteral("· Informações Cadastrais do empreendimento;") + kLinha,
                QStringLiteral("· Matérias-primas;") + kLinha,
                QStringLiteral("· Produtos;") + kLinha,
                QStringLiteral("· Máquinas e Equipamentos, e") + kLinha,
                QStringLiteral("· planilhas complementares relativas a: Combustíveis, Fontes de Poluição do Ar,") +
                    kNada};
    // The Tab phrase is taken from Lacuna_Tecla_Tab instead of being typed here, so that the page
    // and a search for the phrase cannot drift apart.
    case 9:
        return {QStringLiteral("Balanço Hídrico e Fontes de Poluição da Água - Efluentes Líqüidos. Essas planilhas"
                               " são oferecidas automaticamente, de acordo com as respostas ao questionário.") +
                    kBranco,
                QStringLiteral("Em cada tela são apresentados diversos campos, sendo alguns deles de preenchimento"
                               " obrigatório; o próprio programa avisa quando um deles não foi preenchido.") +
                    kBranco,
                QStringLiteral("O programa possui um manual de preenchimento detalhado, que pode ser acionado pela"
                               " tecla F1. Ele também pode ser consultado antes do preenchimento do memorial, a "
                               "partir da tela inicial.") +
                    kLinha,
                QStringLiteral("Para se deslocar de um campo para outro, o usuário poderá utilizar o mouse ou a ") +
                    Lacuna_Tecla_Tab() + kBranco,
                QStringLiteral("Na parte inferior de cada tela, encontram-se botões de controle que permitem a"
                               " inclusão, a exclusão e o deslocamento entre as telas: à esquerda, os de incluir / "
                               "alterar / excluir e, à direita, os de OK / cancelar / fechar ou de voltar / "
                               "continuar.")};
    // A number outside 1 to 9 gives an empty list and so an empty text from Texto_Pagina, not an
    // error. A tenth page needs its own case above.
    default:
        return {};
    }
}

// Joins with an empty separator because the breaks are already inside the pieces; any other
// separator would double them.
QString Texto_Pagina(int n) {
    return Pedacos_Pagina(n).join(QString());
}

// The lower arrow is the upper one mirrored and moved down: x becomes 34 - x and y becomes y + 12,
// so the tip at (4, 6.5) returns at (30, 18.5). A change to one arrow has to be carried over to
// the other by that rule. As with any QPixmap, the GUI application object must exist before the
// call.
QPixmap Figura_Tecla_Tab() {
    QPixmap p(34, 25);
    // A new pixmap has undefined content, so it must be filled before painting; transparent lets
    // the page's background show around the arrows.
    p.fill(Qt::transparent);
    QPainter g(&p);
    // The sloping sides of the heads and the half-pixel coordinates would come out jagged without
    // smoothing.
    g.setRenderHint(QPainter::Antialiasing);
    // The pen reaches 1 pixel to each side of a line, so the strokes span x from 2 to 32 and y
    // from 1 to 24 and stay inside the 34 by 25 picture.
    g.setPen(QPen(Qt::black, 2));
    g.setBrush(Qt::black);
    // Upper arrow: pointing left against a bar.
    g.drawLine(QPointF(3, 2), QPointF(3, 11));
    // Starts at x = 6, inside the head that covers 4 to 11, so no gap shows between shaft and
    // head.
    g.drawLine(QPointF(6, 6.5), QPointF(31, 6.5));
    QPainterPath esquerda;
    esquerda.moveTo(4, 6.5);
    esquerda.lineTo(11, 2.5);
    esquerda.lineTo(11, 10.5);
    // Filling would close the triangle by itself, but the outline would lack its third side
    // without this.
    esquerda.closeSubpath();
    g.drawPath(esquerda);
    // Lower arrow: pointing right against a bar.
    g.drawLine(QPointF(31, 14), QPointF(31, 23));
    // Stops at x = 28, within the head that spans 23 to 30, for the same unbroken join as above.
    g.drawLine(QPointF(3, 18.5), QPointF(28, 18.5));
    QPainterPath direita;
    direita.moveTo(30, 18.5);
    direita.lineTo(23, 14.5);
    direita.lineTo(23, 22.5);
    direita.closeSubpath();
    g.drawPath(direita);
    return p;
}

} // namespace home
